/*
 * Turns declared values into pages and, once the job ends, into a preview PDF, a print, a saved
 * file or an export. Starting a job loads the template and creates the job state. Calls for pages,
 * rows and the table end then copy the variables and fields in force into its page list, and
 * RepeatData tells the caller to offer the same row or table end again on a new page. endPrint
 * takes the job out of the engine, clears the declared values and picks the output. printProject
 * drives these same steps itself, getting its values by raising the define events.
 */
#include "platform/report/htmlreportengine.h"

#include "platform/folders/savefile.h"
#include "platform/report/reportdesigner.h"
#include "platform/report/reportdialogs.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportoptionsdialog.h"
#include "platform/report/reportpreviewdialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A name from outside becomes a bare file name that stays in its folder.
QString safeBaseName(const QString &name, const QString &fallback) {
    // Letters outside A-Z, path separators and blanks each become "_", so "a/b ä" gives "a_b__".
    // The fallback is returned as it is, without this cleaning, so callers pass one that is
    // already fit for a file name.
    QString out;
    for (const QChar c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.';
        out += plain ? c : QChar(u'_');
    }
    // Separators are gone by now, so "../x" has become ".._x" and ends as "_x". A name of dots
    // alone ends empty and takes the fallback.
    while (out.startsWith(u'.'))
        out.remove(0, 1);
    out.replace(QStringLiteral(".."), QStringLiteral("_"));
    // The cut comes last and counts a suffix that is already in the name. A caller that must keep
    // its suffix appends it to the result instead.
    out = out.left(120);
    return out.isEmpty() ? fallback : out;
}

// Gives a new folder with a unique name, or null when it cannot be created, which callers have to
// check. The folder is deleted together with the returned object unless auto-remove is switched
// off.
std::unique_ptr<QTemporaryDir> freshFolder() {
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zantor_XXXXXX"));
    if (!dir->isValid())
        return nullptr;
    return dir;
}

// What the exact layouts of the open page told, so that most rows need no
// layout of their own. A row like those measured (no text longer) surely
// fits while three tallest rows would still fit after it. Right after a
// layout the page as it stands is known to fit, and the row measured last on
// its own tells one row's height: a next row with no text longer than that
// one's surely fits while half a row's room would be left, and a row like
// the measured ones (no text longer or shorter) surely does not once even
// the lowest row measured on its own overruns the sheet by half its height.
// Everything in between is laid out exactly.
struct PageFit {
    // Both heights are those of the last layout. Rows accepted since then are not in them and are
    // only counted in unmeasured.
    qreal used = 0;
    qreal available = 0;
    qreal tallest = 0;                                       // per row, over the rows of a layout
    qreal lowest = 0;                                        // of the rows measured on their own
    qreal lastRow = 0;                                       // the last row measured on its own
    int unmeasured = 0;                                      // rows taken since the last layout
    QHash<QString, std::pair<qsizetype, qsizetype>> lengths; // per field: shortest, longest
    QHash<QString, qsizetype> lastLengths;                   // of the last row measured on its own

    // False until a row height is known. With shorter set, the texts must lie within the measured
    // range on both sides, because a shorter text could make a lower row that still fits.
    bool like(const ReportValues &row, bool shorter) const {
        if (tallest <= 0)
            return false;
        for (const ReportValue &f : row) {
            const auto it = lengths.constFind(f.name);
            // A longer text could widen its column and every row with it.
            if (it == lengths.constEnd() || f.text.contains(u'\n') || f.text.size() > it->second ||
                (shorter && f.text.size() < it->first))
                return false;
        }
        return true;
    }
    bool noLongerThanLast(const ReportValues &row) const {
        if (lastRow <= 0 || row.size() != lastLengths.size())
            return false;
        for (const ReportValue &f : row) {
            // A field the last row did not have yields -1, which even an empty text exceeds, so a
            // row with other names is refused.
            if (f.text.contains(u'\n') || f.text.size() > lastLengths.value(f.name, -1))
                return false;
        }
        return true;
    }
    bool surelyFits(const ReportValues &row) const {
        // With 1000 available, 700 used and a tallest row of 50, the first unmeasured row leaves
        // 250, more than 150, and is taken. With two rows already unmeasured 150 is left, which is
        // not more than 150, so the page is laid out.
        if (like(row, false) && available - used - (unmeasured + 1) * tallest > 3 * tallest)
            return true;
        // Reaches closer to the page end than the test above: with 1000 available and a last row
        // of 40, a row is still taken at 940 used. It needs a fresh layout, as guessed heights
        // would use up that small margin.
        return unmeasured == 0 && noLongerThanLast(row) && like(row, false) &&
               used + lastRow <= available - lastRow / 2;
    }
    bool surelyFull(const ReportValues &row) const {
        // With 1000 available and a lowest row of 40, a page at 985 used would overrun by 25, more
        // than 20, and is full. At 975 the overrun is 15 and the exact layout decides.
        return unmeasured == 0 && lowest > 0 && like(row, true) &&
               used + lowest - available > lowest / 2;
    }
    // Takes over the result of a layout whose last row is the given one. Call it only for a row
    // that stays on the page, or the heights would count a row that is not there.
    void measured(const ReportValues &row, qreal nowUsed, qreal nowAvailable, int rows) {
        // The first row has no earlier layout to subtract, so it only sets the base. Later the
        // growth is shared among the new rows: from 300 to 420 with two unmeasured rows before
        // this one gives 120 / 3 = 40.
        if (rows > 1) {
            const qreal height = (nowUsed - used) / (unmeasured + 1);
            tallest = qMax(tallest, height);
            // Only a row laid out directly after another layout has a height of its own. An
            // average over several rows would be wrong for lastRow and lowest.
            if (unmeasured == 0) {
                lastRow = height;
                lowest = lowest > 0 ? qMin(lowest, height) : height;
                lastLengths.clear();
                for (const ReportValue &f : row)
                    lastLengths.insert(f.name, f.text.size());
            }
        }
        used = nowUsed;
        available = nowAvailable;
        unmeasured = 0;
        for (const ReportValue &f : row) {
            auto it = lengths.find(f.name);
            if (it == lengths.end())
                lengths.insert(f.name, {f.text.size(), f.text.size()});
            else
                *it = {qMin(it->first, f.text.size()), qMax(it->second, f.text.size())};
        }
    }
};

} // namespace

// Everything that belongs to one running job. It starts with the output settings used last, and
// changes to its target stay within the job unless the options dialog or a restored configuration
// sets both.
struct HtmlReportEngine::Job {
    int kind = ReportEngine::ProjectList;
    QString path;
    QString title;
    QWidget *window = nullptr;
    std::unique_ptr<ReportLayout> layout;
    ReportOutput output;
    QString exporter; // set: the job goes to this exporter
    QList<ReportPage> pages;
    // False makes the next row or table end open a page first.
    bool pageOpen = false;
    // Copied into each page as it is opened, so it has to be raised before openPage.
    int document = 0;
    PageFit fit;
};

HtmlReportEngine::HtmlReportEngine()
    : configFolder_(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                    QStringLiteral("/report")) {}

HtmlReportEngine::~HtmlReportEngine() = default;

QString HtmlReportEngine::translated(const QString &text) const {
    return translate_ ? translate_(text) : text;
}

void HtmlReportEngine::report(const QString &text) {
    if (status_)
        status_(text);
}

int HtmlReportEngine::jobPageCount() const {
    return job_ ? int(job_->pages.size()) : 0;
}

// Exporter names are looked up in upper case, as they are stored; keys must match exactly. A
// missing entry gives an empty text and is not created by the lookup.
QString HtmlReportEngine::exporterParameter(const QString &exporter, const QString &key) const {
    return exporterParameters_.value(exporter.toUpper()).value(key);
}

QString HtmlReportEngine::previewFile() const {
    return previewDir_ ? previewDir_->filePath(QStringLiteral("preview.pdf")) : QString();
}

// While a job runs these are its own settings, otherwise the ones the next job will start with.
ReportOutput HtmlReportEngine::output() const {
    return job_ ? job_->output : lastOutputSettings_;
}

int HtmlReportEngine::setEngineOption(int option, int value) {
    options_[option] = value;
    return Ok;
}

// Declaring a name again replaces its value in place, so the order of first declaration holds: A,
// B, then A again leaves A at position 0. The index stores positions in the list, so the two must
// change together.
void HtmlReportEngine::declare(ReportValues &values, QHash<QString, int> &index,
                               const QString &name, const QString &text, qint64 type) {
    const auto it = index.constFind(name);
    if (it != index.constEnd()) {
        values[*it] = {name, text, type};
        return;
    }
    index.insert(name, int(values.size()));
    values.append({name, text, type});
}

int HtmlReportEngine::defineVariable(const QString &name, const QString &text, qint64 type) {
    declare(variables_, variableIndex_, name, text, type);
    // Counts repeated declarations too. printProject compares the count before and after an event,
    // which the size of the list could not tell it once all names are known.
    ++declarations_;
    return Ok;
}

int HtmlReportEngine::defineField(const QString &name, const QString &text, qint64 type) {
    declare(fields_, fieldIndex_, name, text, type);
    ++declarations_;
    return Ok;
}

// The indexes go with the lists, since a position left behind would point past the end of the
// emptied list.
void HtmlReportEngine::clearDeclarations() {
    variables_.clear();
    fields_.clear();
    variableIndex_.clear();
    fieldIndex_.clear();
}

// Replaces a job that is still running but keeps the declared values, so a caller may declare them
// before the start. A template that cannot be used is no error: the status handler is told and the
// job goes on with the default layout.
void HtmlReportEngine::beginJob(int projectKind, const QString &projectPath, const QString &title,
                                QWidget *window) {
    job_ = std::make_unique<Job>();
    job_->kind = projectKind;
    job_->path = projectPath;
    job_->title = title;
    job_->window = window;
    job_->output = lastOutputSettings_;
    // The error of a job stays readable after its end, until the next job starts here.
    lastError_.clear();

    const ReportProject project = ReportProject::load(projectPath);
    const QString file = project.path();
    switch (project.source()) {
    case ReportProject::Source::Missing:
        report(translated(QStringLiteral("Druckvorlage nicht gefunden, Standardlayout:")) +
               QLatin1Char(' ') + file);
        break;
    case ReportProject::Source::Foreign:
        report(translated(QStringLiteral("Druckvorlage in fremdem Format, Standardlayout:")) +
               QLatin1Char(' ') + file);
        break;
    case ReportProject::Source::Broken:
        report(translated(QStringLiteral("Druckvorlage fehlerhaft, Standardlayout:")) +
               QLatin1Char(' ') + file + QStringLiteral(" (") + project.errorText() +
               QLatin1Char(')'));
        break;
    default:
        break;
    }
    job_->layout = std::make_unique<ReportLayout>(project, title);
    job_->layout->setTranslator(translate_);
    if (project.isDefaultLayout())
        job_->layout->setHiddenNames(hidden_);
}

void HtmlReportEngine::abortJob() {
    job_.reset();
    clearDeclarations();
}

// The page gets copies of the values as they are now, and later declarations do not change it. The
// fit starts anew because its heights belong to the page before.
void HtmlReportEngine::openPage() {
    ReportPage page;
    page.variables = variables_;
    page.fields = fields_;
    page.document = job_->document;
    job_->pages.append(std::move(page));
    job_->pageOpen = true;
    job_->fit = PageFit();
}

int HtmlReportEngine::startPrintWithBox(int projectKind, const QString &projectPath,
                                        int targetFlags, int boxType, QWidget *window,
                                        const QString &title) {
    Q_UNUSED(boxType); // no progress box: a job is laid out in one go
    beginJob(projectKind, projectPath, title, window);
    // The job has inherited the target used last, which could be a printer. Only the job is
    // changed here, so the next options dialog can still start from the earlier choice.
    if (!(targetFlags & TargetUserSelect))
        job_->output.target = ReportOutput::Target::Preview;
    return Ok;
}

int HtmlReportEngine::startPrint(int projectKind, const QString &projectPath, int targetFlags) {
    beginJob(projectKind, projectPath, QString(), nullptr);
    // Without the user's choice the job goes to the preview, unless a saved
    // printer configuration is restored.
    if (!(targetFlags & TargetUserSelect))
        job_->output.target = ReportOutput::Target::Preview;
    return Ok;
}

int HtmlReportEngine::printOptionsDialog(QWidget *window, const QString &text) {
    if (!job_)
        return NoJob;
    ReportOptionsDialog dialog(job_->output, text.isEmpty() ? job_->title : text, translate_,
                               window ? window : job_->window);
    if (ReportDialogs::exec(dialog) != QDialog::Accepted) {
        // A cancelled job is over: nothing of it is output.
        abortJob();
        return Cancelled;
    }
    job_->output = dialog.output();
    // endPrint looks at the exporter before the target, so one set earlier would override what the
    // user has just chosen. An export target therefore has to be set after this dialog.
    job_->exporter.clear();
    // The accepted choice also becomes the start value of later jobs.
    lastOutputSettings_ = job_->output;
    return Ok;
}

QString HtmlReportEngine::configurationFile(const QString &name) const {
    return QDir(configFolder_).filePath(safeBaseName(name, QStringLiteral("printer.cfg")));
}

int HtmlReportEngine::copyPrinterConfiguration(const QString &fileName, int mode) {
    const QString file = configurationFile(fileName);
    if (mode == SaveConfiguration) {
        const ReportOutput out = output();
        QSaveFile f(file);
        // The folder must exist before the file is opened. QSaveFile writes to a temporary file
        // first, so an earlier configuration stays in place if a step before the commit fails.
        if (!QDir().mkpath(configFolder_) || !f.open(QIODevice::WriteOnly) ||
            f.write(out.toText().toUtf8()) < 0 || !platform::commitWhole(f)) {
            lastError_ = f.errorString();
            return Failed;
        }
        return Ok;
    }
    if (mode == RestoreConfiguration) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return Failed;
        lastOutputSettings_ = ReportOutput::fromText(QString::fromUtf8(f.read(4096)));
        // A running job takes the restored settings at once. This is how a job started without
        // user selection gets away from the preview target.
        if (job_) {
            job_->output = lastOutputSettings_;
            job_->exporter.clear();
        }
        return Ok;
    }
    return Failed;
}

int HtmlReportEngine::printPage() {
    if (!job_)
        return NoJob;
    job_->pageOpen = false;
    // Every card is a document of its own: its pages count from 1.
    if (job_->kind == ProjectCard && !job_->pages.isEmpty())
        ++job_->document;
    openPage();
    return Ok;
}

// Adds the declared fields as a row of the open page. On RepeatData the row was not taken: the
// caller has to call printPage and then printRow again with the fields unchanged. Without
// printPage the row would meet the same full page once more.
int HtmlReportEngine::printRow() {
    if (!job_)
        return NoJob;
    if (!job_->pageOpen)
        openPage();
    ReportPage &page = job_->pages.last();
    PageFit &fit = job_->fit;
    // Refuses without a layout, but never the first row of a page, which is what lets a repeat
    // loop end.
    if (page.rows.size() > 0 && fit.surelyFull(fields_))
        return RepeatData;
    page.rows.append(fields_);
    if (fit.surelyFits(fields_)) {
        ++fit.unmeasured;
        // The sheet count of the last layout no longer covers this row, so it is reset rather than
        // left outdated.
        page.sheets = 0;
        return Ok;
    }
    // The layout covers the whole page with all rows so far, including those accepted unmeasured.
    // That cost is why the estimates are tried first.
    const ReportLayout::Fit now = job_->layout->measure(page);
    // A row that does not fit even on an empty page is printed all the same,
    // so that a caller's repeat loop always ends.
    if (!now.fits && page.rows.size() > 1) {
        page.rows.removeLast();
        return RepeatData;
    }
    page.sheets = now.sheets;
    fit.measured(fields_, now.used, now.available, int(page.rows.size()));
    return Ok;
}

// Closes the table on the current page; a second call for the same page changes nothing. On
// RepeatData the new page is already open, so the caller just calls again, without printPage.
int HtmlReportEngine::printTableEnd() {
    if (!job_)
        return NoJob;
    if (!job_->pageOpen)
        openPage();
    ReportPage &page = job_->pages.last();
    if (page.tableEnd)
        return Ok;
    page.tableEnd = true;
    page.sheets = 0;
    // A page without rows is accepted without a layout. The page opened after an overflow has
    // none, so one repeat is enough.
    if (page.rows.isEmpty())
        return Ok;
    const ReportLayout::Fit now = job_->layout->measure(page);
    if (!now.fits) {
        // The page is changed before openPage appends to the list, as appending may move the pages
        // and leave this reference dangling.
        page.tableEnd = false;
        job_->pageOpen = false;
        openPage();
        return RepeatData;
    }
    page.sheets = now.sheets;
    return Ok;
}

// Opens no page itself; the next row or table end does so and takes the new document number.
int HtmlReportEngine::nextDocument() {
    if (!job_)
        return NoJob;
    job_->pageOpen = false;
    ++job_->document;
    return Ok;
}

int HtmlReportEngine::setExportTarget(int mode, const QString &exporter) {
    Q_UNUSED(mode);
    if (!job_)
        return NoJob;
    const QString name = exporter.toUpper();
    // An unknown exporter leaves the job's earlier output choice as it was. The comparison is on
    // upper case, so "pdf" is accepted.
    if (name != QLatin1String("PDF") && name != QLatin1String("HTML"))
        return Failed;
    job_->exporter = name;
    return Ok;
}

int HtmlReportEngine::setExporterParameter(int mode, const QString &exporter, const QString &key,
                                           const QString &value) {
    Q_UNUSED(mode);
    // Needs no job and is not cleared by one: a parameter stays in force for later exports until
    // it is overwritten.
    exporterParameters_[exporter.toUpper()][key] = value;
    return Ok;
}

bool HtmlReportEngine::printPages(const ReportLayout &layout, const QList<ReportPage> &pages,
                                  const ReportOutput &output, QWidget *parent, bool askPrinter) {
    QPrinter printer(QPrinter::HighResolution);
    // A saved printer that is no longer installed is passed over, and QPrinter keeps the system's
    // default printer.
    if (!output.printerName.isEmpty() &&
        QPrinterInfo::availablePrinterNames().contains(output.printerName))
        printer.setPrinterName(output.printerName);
    printer.setCopyCount(output.copies);
    printer.setFullPage(true);
    if (askPrinter) {
        QPrintDialog dialog(&printer, parent);
        // Cancelling returns false without setting an error text. endPrint calls with askPrinter
        // false, so there a false result comes with an error.
        if (ReportDialogs::exec(dialog) != QDialog::Accepted)
            return false;
    }
    if (!printer.isValid()) {
        lastError_ = translated(QStringLiteral("Es ist kein Drucker verfügbar."));
        report(lastError_);
        return false;
    }
    QString error;
    if (!layout.paint(printer, pages, &error)) {
        lastError_ = error;
        report(error);
        return false;
    }
    return true;
}

// Writes the pages with the exporter chosen for the job, and mails the file if asked to. Gives
// Cancelled when the user names no file, and Failed with lastError_ set when a step goes wrong.
int HtmlReportEngine::finishExport(Job &job) {
    const QHash<QString, QString> params = exporterParameters_.value(job.exporter);
    const bool pdf = job.exporter == QLatin1String("PDF");
    const QString suffix = pdf ? QStringLiteral(".pdf") : QStringLiteral(".html");
    // Without a file name the job title serves, and "Zantor" when that is empty too. The suffix is
    // added after the title has been shortened, so it is kept.
    const QString file = safeBaseName(params.value(QStringLiteral("Export.File")),
                                      safeBaseName(job.title, QStringLiteral("Zantor")) + suffix);
    QString folder = ReportProject::normalizedPath(params.value(QStringLiteral("Export.Path")));
    QString target;
    // Only the text "1" switches the dialog off; a missing parameter means the user is asked.
    if (params.value(QStringLiteral("Export.Quiet")) == QLatin1String("1")) {
        if (folder.isEmpty()) {
            // Never a fixed name in the shared temporary folder.
            auto fresh = freshFolder();
            if (!fresh) {
                lastError_ = translated(QStringLiteral("Kein temporärer Ordner verfügbar."));
                return Failed;
            }
            fresh->setAutoRemove(false); // the mail program reads it later
            folder = fresh->path();
        }
        target = QDir(folder).filePath(file);
    } else {
        target = ReportDialogs::saveFileName(
            job.window, translated(QStringLiteral("Export speichern unter")),
            QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(file),
            pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("HTML (*.html *.htm)"));
        if (target.isEmpty())
            return Cancelled;
    }
    QString error;
    const bool written = pdf ? job.layout->writePdf(job.pages, target, &error)
                             : job.layout->writeHtml(job.pages, target, &error);
    if (!written) {
        lastError_ = error;
        report(translated(QStringLiteral("Export fehlgeschlagen:")) + QLatin1Char(' ') + error);
        return Failed;
    }
    // Set before mailing, so the written file can still be found when handing it to the mail
    // program fails.
    lastOutput_ = target;
    if (params.value(QStringLiteral("Export.SendAsMail")) == QLatin1String("1")) {
        const bool showDialog =
            params.value(QStringLiteral("Export.Mail.ShowDialog")) == QLatin1String("1");
        // Without a mail handler the export counts as failed, although the file has been written.
        if (!mail_ ||
            !mail_(target, params.value(QStringLiteral("Export.Mail.Body")), showDialog)) {
            lastError_ = translated(QStringLiteral("Die Datei konnte nicht gemailt werden."));
            report(lastError_);
            return Failed;
        }
    }
    return Ok;
}

int HtmlReportEngine::endPrint(int options) {
    Q_UNUSED(options);
    if (!job_)
        return NoJob;
    // Taking the job out first means that every way out of this function leaves the engine without
    // a job, also after a failure or a cancelled dialog.
    std::unique_ptr<Job> job = std::move(job_);
    clearDeclarations();
    job->pageOpen = false;

    if (!job->exporter.isEmpty())
        return finishExport(*job);

    switch (job->output.target) {
    case ReportOutput::Target::Preview: {
        // Replacing the folder deletes the one of an earlier preview with its PDF. Layout and
        // pages go too, so that a failure below leaves nothing for showPreview to open.
        previewDir_ = freshFolder();
        previewLayout_.reset();
        previewPages_.clear();
        if (!previewDir_) {
            lastError_ = translated(QStringLiteral("Kein temporärer Ordner verfügbar."));
            return Failed;
        }
        QString error;
        if (!job->layout->writePdf(job->pages, previewFile(), &error)) {
            lastError_ = error;
            report(error);
            previewDir_.reset();
            return Failed;
        }
        // Layout and pages are kept because the preview dialog prints from them, not from the PDF.
        // They are moved only after writePdf has used them.
        previewLayout_ = std::move(job->layout);
        previewPages_ = std::move(job->pages);
        previewOutput_ = job->output;
        return Ok;
    }
    case ReportOutput::Target::Printer:
        return printPages(*job->layout, job->pages, job->output, job->window, false) ? Ok : Failed;
    case ReportOutput::Target::PdfFile:
    case ReportOutput::Target::HtmlFile: {
        const bool pdf = job->output.target == ReportOutput::Target::PdfFile;
        const QString suggestion =
            QDir::home().filePath(safeBaseName(job->title, QStringLiteral("Zantor")) +
                                  (pdf ? QStringLiteral(".pdf") : QStringLiteral(".html")));
        const QString target = ReportDialogs::saveFileName(
            job->window, translated(QStringLiteral("Speichern unter")), suggestion,
            pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("HTML (*.html *.htm)"));
        if (target.isEmpty())
            return Cancelled;
        QString error;
        const bool written = pdf ? job->layout->writePdf(job->pages, target, &error)
                                 : job->layout->writeHtml(job->pages, target, &error);
        if (!written) {
            lastError_ = error;
            report(translated(QStringLiteral("Speichern fehlgeschlagen:")) + QLatin1Char(' ') +
                   error);
            return Failed;
        }
        lastOutput_ = target;
        return Ok;
    }
    }
    return Failed;
}

// Shows the preview kept by endPrint; the project path plays no part. Printing from the dialog
// asks for a printer first.
int HtmlReportEngine::showPreview(const QString &projectPath, const QString &reserved,
                                  QWidget *window) {
    Q_UNUSED(projectPath);
    Q_UNUSED(reserved);
    // A job that went to the printer or a file has nothing to preview.
    if (!previewDir_ || !previewLayout_)
        return Ok;
    // The print callback holds this plain pointer, so previewLayout_ must not be replaced or reset
    // while the dialog is open.
    const ReportLayout *layout = previewLayout_.get();
    const QList<ReportPage> pages = previewPages_;
    const ReportOutput out = previewOutput_;
    ReportPreviewDialog dialog(
        previewFile(),
        layout->project().path().isEmpty() ? QString()
                                           : QFileInfo(layout->project().path()).completeBaseName(),
        translate_,
        [this, layout, pages, out](QWidget *parent) {
            printPages(*layout, pages, out, parent, true);
        },
        window);
    ReportDialogs::exec(dialog);
    return Ok;
}

// Dropping the folder object deletes the PDF on disk. Call it after the dialog has closed; without
// a preview it does nothing.
int HtmlReportEngine::deletePreviewFiles(const QString &projectPath, const QString &reserved) {
    Q_UNUSED(projectPath);
    Q_UNUSED(reserved);
    previewLayout_.reset();
    previewPages_.clear();
    previewDir_.reset();
    return Ok;
}

// The designer is given the values declared so far, so they must be declared before the call. They
// are cleared afterwards and do not reach the next job.
int HtmlReportEngine::openDesigner(QWidget *window, const QString &title, int projectKind,
                                   const QString &projectPath) {
    ReportDesigner designer(projectPath, title, projectKind, variables_, fields_, translate_,
                            hidden_, window);
    ReportDialogs::exec(designer);
    clearDeclarations();
    return Ok;
}

int HtmlReportEngine::designProject(int userData, QWidget *window, const QString &title,
                                    int projectKind, const QString &projectPath, int options) {
    Q_UNUSED(options);
    int last = 0;
    // Progress -1 asks the handlers for names rather than a record. Fields are asked for only with
    // a list, since a card is filled from variables alone.
    raiseDefineVariables(userData, -1, last);
    if (projectKind == ProjectList) {
        last = 0;
        raiseDefineFields(userData, -1, last);
    }
    return openDesigner(window, title, projectKind, projectPath);
}

int HtmlReportEngine::openLayoutDesigner(QWidget *window, const QString &title, int projectKind,
                                         const QString &projectPath) {
    return openDesigner(window, title, projectKind, projectPath);
}

int HtmlReportEngine::printProject(int userData, int projectKind, const QString &projectPath,
                                   int reserved, int targetFlags, int reserved2, QWidget *window,
                                   const QString &title, int boxType, const QString &tempFolder) {
    Q_UNUSED(reserved);
    Q_UNUSED(reserved2);
    Q_UNUSED(boxType);
    Q_UNUSED(tempFolder); // previews live in a fresh folder of their own
    beginJob(projectKind, projectPath, title, window);
    if (!(targetFlags & TargetUserSelect))
        job_->output.target = ReportOutput::Target::Preview;
    if (targetFlags & TargetUserSelect) {
        // On a cancel the dialog call has already ended the job and cleared the values, so there
        // is nothing left to undo here.
        const int chosen = printOptionsDialog(window, title);
        if (chosen != Ok)
            return chosen;
    }
    // The first record of each event only names the values; a handler that
    // declares nothing has no records to give.
    auto pull = [this, userData](bool fields, int progress, int &last) {
        const int before = declarations_;
        if (fields)
            raiseDefineFields(userData, progress, last);
        else
            raiseDefineVariables(userData, progress, last);
        if (declarations_ != before)
            return true;
        // Ends the loop even if the handler never sets last itself, which would otherwise run
        // forever.
        last = 1;
        return false;
    };
    int last = 0;
    pull(false, -1, last);
    if (projectKind == ProjectCard) {
        // For a card, last still comes from the names call above, so a handler that declared
        // nothing prints no card. A record that sets last is itself still printed.
        while (!last) {
            if (pull(false, 0, last))
                printPage();
        }
    } else {
        // The page begins with the names row's values in force, as a later
        // page begins with the row that did not fit.
        last = 0;
        pull(true, -1, last);
        printPage();
        while (!last) {
            // Without new declarations the fields still hold the previous row, which would be
            // printed twice.
            if (!pull(true, 0, last))
                break;
            // On a full page the variables are asked for again, so the new page can carry its own,
            // while the fields stay untouched for the repeated row. pageLast is separate so that
            // this event cannot end the row loop.
            while (printRow() == RepeatData) {
                int pageLast = 0;
                raiseDefineVariables(userData, 0, pageLast);
                printPage();
            }
        }
        while (printTableEnd() == RepeatData) {
        }
    }
    // Has to be worked out before endPrint, which takes job_ away.
    const bool preview =
        job_->exporter.isEmpty() && job_->output.target == ReportOutput::Target::Preview;
    const int result = endPrint(0);
    if (result == Ok && preview) {
        showPreview(projectPath, QString(), window);
        deletePreviewFiles(projectPath, QString());
    }
    return result;
}
