/*
 * Prints the records of the shared print header into a PDF set up to go out by mail, and supplies
 * the subject, the body and the sending itself. maildruck() needs
 * printState().printHeaderRecordset to be set beforehand; it configures the PDF exporter, runs the
 * print job and then resets most of the exporter settings. For the length of the job it notes the
 * project file, from which sendMail() derives the subject, so sendMail() depends on being called
 * while a job runs.
 */
#include "print/mailprint.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "net/filedownload.h"
#include "net/recordset.h"
#include "platform/registry/registry.h"
#include "platform/report/reportengine.h"
#include "platform/report/reportproject.h"
#include "print/printstate.h"

#include <QFileInfo>

namespace {

const QString pdf = QStringLiteral("PDF");

// Empty until setMailSender() installs one; the function-local static exists from the first call
// on, whoever makes it.
MailPrint::MailSender &sender() {
    static MailPrint::MailSender s;
    return s;
}

// The subject of the mail: the project's name ("Mietangebot" for "Mietangebot.crd").
QString subjectFor(const QString &project) {
    return QFileInfo(ReportProject::normalizedPath(project)).completeBaseName();
}

// Shared by maildruck(), which sets and clears it, and sendMail(), which reads it; empty outside a
// job.
QString &currentProject() {
    static QString project;
    return project;
}

// Hands over the values of the current record as text, so it has to run again after each move of
// the cursor.
void declareCurrentRecord(ReportEngine &engine, const Recordset &header) {
    for (int c = 0; c < header.fieldCount(); ++c)
        engine.defineVariable(header.fieldName(c), header.value(c).toString(),
                              ReportEngine::TypeText);
}

} // namespace

// Returns the previous sender, so a caller can put it back later. An empty one restores the
// default way through FileDownload.
MailPrint::MailSender MailPrint::setMailSender(MailSender s) {
    MailSender old = std::move(sender());
    sender() = std::move(s);
    return old;
}

bool MailPrint::sendMail(const QString &file, const QString &body) {
    const QString subject = subjectFor(currentProject());
    if (sender())
        return sender()(file, subject, body);
    return FileDownload::mailFile(QString(), subject, body, file, QFileInfo(file).fileName());
}

// Both addresses can be replaced in the Options settings; the literals are used when no setting
// exists.
QString MailPrint::mailBody() {
    const QString readerUrl =
        getSetting(QStringLiteral("Options"), QStringLiteral("mail_reader_url"),
                   QStringLiteral("https://get.adobe.com/reader/"));
    const QString productUrl =
        getSetting(QStringLiteral("Options"), QStringLiteral("mail_product_url"),
                   QStringLiteral("https://www.zantor.example/"));
    const QString crlf = QStringLiteral("\r\n");
    return settingsStore().text(QStringLiteral("Texte:email")) + QStringLiteral("\r\r") + crlf +
           QStringLiteral("Hinweis: Um die Anlage öffnen zu können, benötigen Sie den Adobe "
                          "Acrobat Reader. Sollte dieser nicht auf ihrem System installiert sein, "
                          "können Sie Ihn unter ") +
           readerUrl + QStringLiteral(" kostenlos herunterladen.") + QLatin1Char(' ') + crlf +
           QStringLiteral("Zantor - Die Software für Nutzfahrzeughandel und Vermietung") + crlf +
           productUrl;
}

bool MailPrint::maildruck(const QString &file) {
    // A copy of the shared pointer keeps the records alive for the whole job, even if the print
    // state gets another header meanwhile.
    const std::shared_ptr<Recordset> header = printState().printHeaderRecordset;
    if (!header)
        return false;
    // A fresh folder of our own instead of a fixed name in the shared
    // temporary folder; it stays, since the mail program reads the file later.
    const QString folder = FileDownload::tempFolder();
    if (folder.isEmpty())
        return false;

    ReportEngine &engine = reportEngine();
    declareCurrentRecord(engine, *header);
    header->MoveFirst();
    // Printing starts at the second record. Callers such as druckNewsangebot add a copy of the
    // first one beforehand: three rows become four records and give three pages. A single record
    // without a copy gives no page, and the result is false.
    header->MoveNext();

    // The mail body must stay the last entry: the loop after the print resets all but the last,
    // here seven of eight.
    const QList<QPair<QString, QString>> parameters = {
        {QStringLiteral("Export.File"), QStringLiteral("Zantor.pdf")},
        {QStringLiteral("Export.Path"), folder + QLatin1Char('/')},
        {QStringLiteral("Export.Quiet"), QStringLiteral("1")},
        {QStringLiteral("Export.SendAsMail"), QStringLiteral("1")},
        {QStringLiteral("Export.Mail.ShowDialog"), QStringLiteral("1")},
        {QStringLiteral("Resolution"), QStringLiteral("300")},
        {QStringLiteral("Picture.BitsPerPixel"), QStringLiteral("24")},
        {QStringLiteral("Export.Mail.Body"), mailBody()},
    };
    for (const auto &[key, value] : parameters)
        engine.setExporterParameter(1, pdf, key, value);

    HauptInterface *main = mainWindow();
    // Set before the job starts and cleared after endPrint(), so the subject is available
    // throughout.
    currentProject() = file;
    engine.startPrintWithBox(ReportEngine::ProjectCard, file, ReportEngine::TargetUserSelect, 1,
                             main ? main->widget() : nullptr, jobTitle());
    engine.setExportTarget(2, pdf);
    int result = ReportEngine::Ok;
    int cards = 0;
    // The first page that fails ends the loop and is not counted.
    while (result == ReportEngine::Ok && !header->eof()) {
        declareCurrentRecord(engine, *header);
        result = engine.printPage();
        if (result == ReportEngine::Ok)
            ++cards;
        header->MoveNext();
    }
    // Called after a failed page too, so the job is closed either way.
    const int ended = engine.endPrint(0);
    currentProject().clear();

    // The body stays; the rest goes, so that a later print goes to the printer.
    for (qsizetype i = 0; i + 1 < parameters.size(); ++i)
        engine.setExporterParameter(1, pdf, parameters[i].first, QString());
    // Success takes at least one printed page, no failed page and a job that ended without error.
    return cards > 0 && result == ReportEngine::Ok && ended == ReportEngine::Ok;
}
