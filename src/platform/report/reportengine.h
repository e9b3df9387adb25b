#pragma once

#include <QString>

#include <functional>

class QWidget;

// The report engine as the print routines drive it: values are declared by
// name, a job is started on a project file, pages, rows and the table end are
// pushed (or pulled through the two define events), and the job ends in a
// preview, on a printer or in an export file. Window arguments may be null.
class ReportEngine {
public:
    // Results the callers look at.
    static constexpr int Ok = 0;
    static constexpr int NoJob = -1;
    static constexpr int Failed = -2;
    static constexpr int Cancelled = -99;
    static constexpr int RepeatData = -998;

    // Types of a declared value.
    static constexpr qint64 TypeText = 0x10000000;
    static constexpr qint64 TypeNumber = 0x8000000;
    static constexpr qint64 TypeDate = 0x4000002; // day number since 30 Dec 1899
    static constexpr qint64 TypeBoolean = 0x2000000;
    static constexpr qint64 TypeHtml = 0x800000;

    // Project kinds.
    static constexpr int ProjectList = 2;
    static constexpr int ProjectCard = 3;

    // Output flags of a job start.
    static constexpr int TargetPreview = 256;
    static constexpr int TargetUserSelect = 2048;

    static constexpr int SaveConfiguration = 1;
    static constexpr int RestoreConfiguration = 2;

    // Both events: the handler declares the current record, moves on and sets
    // pbLastRec to 1 after the last one. The first record each event hands
    // over serves only to learn the names.
    using DefineEvent =
        std::function<void(int nUserData, bool bDummy, int &nProgressInPerc, int &pbLastRec)>;

    virtual ~ReportEngine();

    void setCmndDefineVariables(DefineEvent handler) { defineVariables_ = std::move(handler); }
    void setCmndDefineFields(DefineEvent handler) { defineFields_ = std::move(handler); }

    virtual int setEngineOption(int option, int value) = 0;
    virtual int defineVariable(const QString &name, const QString &text, qint64 type) = 0;
    virtual int defineField(const QString &name, const QString &text, qint64 type) = 0;

    // Opens the designer on the project after asking the events for the names.
    virtual int designProject(int userData, QWidget *window, const QString &title, int projectKind,
                              const QString &projectPath, int options) = 0;
    // Opens the designer with the values declared so far.
    virtual int openLayoutDesigner(QWidget *window, const QString &title, int projectKind,
                                   const QString &projectPath) = 0;
    // A whole job whose records the engine pulls through the events.
    virtual int printProject(int userData, int projectKind, const QString &projectPath,
                             int reserved, int targetFlags, int reserved2, QWidget *window,
                             const QString &title, int boxType, const QString &tempFolder) = 0;

    virtual int startPrintWithBox(int projectKind, const QString &projectPath, int targetFlags,
                                  int boxType, QWidget *window, const QString &title) = 0;
    virtual int startPrint(int projectKind, const QString &projectPath, int targetFlags) = 0;
    // Cancelled (-99) ends the job: no page of it is output.
    virtual int printOptionsDialog(QWidget *window, const QString &text) = 0;
    virtual int copyPrinterConfiguration(const QString &fileName, int mode) = 0;
    virtual int printPage() = 0;
    virtual int printRow() = 0;
    virtual int printTableEnd() = 0;
    virtual int endPrint(int options) = 0;
    virtual int showPreview(const QString &projectPath, const QString &reserved,
                            QWidget *window) = 0;
    virtual int deletePreviewFiles(const QString &projectPath, const QString &reserved) = 0;
    virtual int nextDocument() = 0;
    virtual int setExportTarget(int mode, const QString &exporter) = 0;
    virtual int setExporterParameter(int mode, const QString &exporter, const QString &key,
                                     const QString &value) = 0;

protected:
    // Without a handler there is nothing to pull: the last record is reached.
    void raiseDefineVariables(int userData, int progress, int &lastRec);
    void raiseDefineFields(int userData, int progress, int &lastRec);

private:
    DefineEvent defineVariables_;
    DefineEvent defineFields_;
};
