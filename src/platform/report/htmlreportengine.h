/*
 * Declares a report engine that is driven either step by step, from a start call through pages and
 * rows to endPrint, or in one call by printProject. Declared values, exporter parameters and the
 * last output settings belong to the engine, while pages and layout belong to the current job. A
 * finished preview moves from the job into members of the engine, where it stays until it is
 * deleted or another preview job ends. Handlers for status, translation and mail are optional and
 * are best set before a job starts.
 */
#pragma once

#include "platform/report/reportengine.h"
#include "platform/report/reportoutput.h"
#include "platform/report/reportpage.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

// Only declared here, so code that deletes these types has to sit where they are complete. That is
// why the constructor and destructor are defined in the source file.
class QTemporaryDir;
class ReportLayout;

// Our report engine: projects are Mustache HTML templates, laid out with
// QTextDocument and written to a PDF (preview, export), a printer or HTML.
// Values declared stay in force until the job that uses them has ended.
class HtmlReportEngine : public ReportEngine {
public:
    // Gets the exported file and the mail body; true when the mail was handed on.
    using MailHandler =
        std::function<bool(const QString &file, const QString &body, bool showDialog)>;

    HtmlReportEngine();
    ~HtmlReportEngine() override;

    // What the default layout says in place of a project goes here (status bar).
    void setStatusHandler(std::function<void(const QString &)> handler) {
        status_ = std::move(handler);
    }
    void setTranslator(std::function<QString(const QString &)> translate) {
        translate_ = std::move(translate);
    }
    // An export that asks for mailing fails when no handler is set.
    void setMailHandler(MailHandler handler) { mail_ = std::move(handler); }
    // Names the default layout does not list ("_*" is a prefix).
    void setDefaultLayoutHiddenNames(const QStringList &names) { hidden_ = names; }
    // Where saved printer configurations live.
    void setConfigurationFolder(const QString &folder) { configFolder_ = folder; }

    bool jobActive() const { return bool(job_); }
    int jobPageCount() const;
    QString exporterParameter(const QString &exporter, const QString &key) const;
    // These refer to the live lists, which are emptied when a job ends, is cancelled or a designer
    // closes. Copy them to keep the values longer.
    const ReportValues &declaredVariables() const { return variables_; }
    const ReportValues &declaredFields() const { return fields_; }
    // The file the last export wrote, and the preview file of the last job.
    QString lastOutputFile() const { return lastOutput_; }
    // Empty when no preview is held, also after deletePreviewFiles.
    QString previewFile() const;
    QString lastError() const { return lastError_; }
    ReportOutput output() const;

    int setEngineOption(int option, int value) override;
    int defineVariable(const QString &name, const QString &text, qint64 type) override;
    int defineField(const QString &name, const QString &text, qint64 type) override;
    int designProject(int userData, QWidget *window, const QString &title, int projectKind,
                      const QString &projectPath, int options) override;
    int openLayoutDesigner(QWidget *window, const QString &title, int projectKind,
                           const QString &projectPath) override;
    int printProject(int userData, int projectKind, const QString &projectPath, int reserved,
                     int targetFlags, int reserved2, QWidget *window, const QString &title,
                     int boxType, const QString &tempFolder) override;
    int startPrintWithBox(int projectKind, const QString &projectPath, int targetFlags, int boxType,
                          QWidget *window, const QString &title) override;
    int startPrint(int projectKind, const QString &projectPath, int targetFlags) override;
    int printOptionsDialog(QWidget *window, const QString &text) override;
    int copyPrinterConfiguration(const QString &fileName, int mode) override;
    // printPage and printRow need a running job and give NoJob without one. Rows may be printed
    // without calling printPage first, as the first row opens a page.
    int printPage() override;
    int printRow() override;
    int printTableEnd() override;
    int endPrint(int options) override;
    int showPreview(const QString &projectPath, const QString &reserved, QWidget *window) override;
    int deletePreviewFiles(const QString &projectPath, const QString &reserved) override;
    int nextDocument() override;
    int setExportTarget(int mode, const QString &exporter) override;
    int setExporterParameter(int mode, const QString &exporter, const QString &key,
                             const QString &value) override;

private:
    // Defined in the source file, so a change to the job state does not touch users of this
    // header.
    struct Job;
    static void declare(ReportValues &values, QHash<QString, int> &index, const QString &name,
                        const QString &text, qint64 type);
    void beginJob(int projectKind, const QString &projectPath, const QString &title,
                  QWidget *window);
    void abortJob();
    void clearDeclarations();
    void openPage();
    int finishExport(Job &job);
    bool printPages(const ReportLayout &layout, const QList<ReportPage> &pages,
                    const ReportOutput &output, QWidget *parent, bool askPrinter);
    int openDesigner(QWidget *window, const QString &title, int projectKind,
                     const QString &projectPath);
    QString configurationFile(const QString &name) const;
    QString translated(const QString &text) const;
    void report(const QString &text);

    // Null between jobs; endPrint empties it before producing any output.
    std::unique_ptr<Job> job_;
    ReportValues variables_;
    ReportValues fields_;
    // Position of each name in the matching list, to be cleared together with it.
    QHash<QString, int> variableIndex_;
    QHash<QString, int> fieldIndex_;
    // Only ever grows; its change during an event matters, not its value.
    int declarations_ = 0;
    // By exporter name in upper case, then by parameter key.
    QHash<QString, QHash<QString, QString>> exporterParameters_;
    QHash<int, int> options_;
    ReportOutput lastOutputSettings_;

    // The folder, layout, pages and settings of one preview belong together: endPrint fills them,
    // and showPreview needs at least the folder and the layout.
    std::unique_ptr<QTemporaryDir> previewDir_;
    std::unique_ptr<ReportLayout> previewLayout_;
    QList<ReportPage> previewPages_;
    ReportOutput previewOutput_;

    std::function<void(const QString &)> status_;
    std::function<QString(const QString &)> translate_;
    MailHandler mail_;
    // Reaches a job only when it falls back to the default layout; a template of its own is not
    // affected.
    QStringList hidden_;
    QString configFolder_;
    QString lastOutput_;
    QString lastError_;
};
