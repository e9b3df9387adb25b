#pragma once

#include <QDialog>

#include <functional>

class QPdfDocument;

// The preview of a finished job: its PDF on screen, with printing from there.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(const QString &pdfFile, const QString &title,
                        const std::function<QString(const QString &)> &translate,
                        std::function<void(QWidget *)> print, QWidget *parent = nullptr);

    QString pdfFile() const { return file_; }
    int pageCount() const;
    // What the print button does.
    void print();

private:
    QString file_;
    QPdfDocument *document_ = nullptr;
    std::function<void(QWidget *)> print_;
};
