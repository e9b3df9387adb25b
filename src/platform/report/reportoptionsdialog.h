#pragma once

#include "platform/report/reportoutput.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QSpinBox;

// The print options dialog: target, printer and copies of one job.
class ReportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    ReportOptionsDialog(const ReportOutput &output, const QString &title,
                        const std::function<QString(const QString &)> &translate,
                        QWidget *parent = nullptr);

    ReportOutput output() const;
    // For tests and callers that preset a choice.
    void setTarget(ReportOutput::Target target);

private:
    QComboBox *target_ = nullptr;
    QComboBox *printer_ = nullptr;
    QSpinBox *copies_ = nullptr;
};
