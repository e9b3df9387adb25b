#pragma once

#include "platform/report/reportpage.h"
#include "platform/report/reportproject.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QTextEdit;

// The designer: the project's template as text, the declared variables and
// fields to insert, and a live preview of one page with the example record.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    ReportDesigner(const QString &projectPath, const QString &title, int projectKind,
                   const ReportValues &variables, const ReportValues &fields,
                   std::function<QString(const QString &)> translate,
                   const QStringList &hiddenNames, QWidget *parent = nullptr);

    QString templateText() const;
    void setTemplateText(const QString &text);
    QString statusText() const;
    QString previewHtml() const;
    bool isModified() const { return modified_; }
    // Writes the template through QSaveFile; a template with errors is refused.
    bool save();
    // Inserts the tag of a listed name at the cursor.
    void insertName(const QString &name);

protected:
    void done(int result) override;

private:
    void updatePreview();
    QString translated(const char *text) const;

    QString path_, title_;
    ReportValues variables_, fields_;
    std::function<QString(const QString &)> translate_;
    QStringList hidden_;
    bool modified_ = false;
    bool closing_ = false;
    ReportProject::Source loadedFrom_ = ReportProject::Source::Missing;

    QListWidget *names_{};
    QPlainTextEdit *editor_{};
    QTextEdit *preview_{};
    QLabel *status_{};
};
