/*
 * Tests mail printing of cards at two levels. MailPrintTest runs maildruck on the recording engine
 * and compares the order of the calls, while MailPrintEngineTest uses the real engine and reads
 * the PDF that comes out. Both put a record set into printState() before the print starts; its
 * first record only names the values, and each later one gives a card. The print leaves the record
 * set at its end, so a further print needs a new one. Exported PDFs land in the temporary folder
 * outside the fixture's own, so the tests remove those folders themselves.
 */
#include "../../platform/report/reporttestutil.h"
#include "net/filedownload.h"
#include "platform/report/htmlreportengine.h"
#include "platform/report/reportoptionsdialog.h"
#include "print/reportvariables.h"
#include "printfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The recording engine opens no file, so the path need not exist. It has to reach
// startPrintWithBox unchanged, backslashes included.
const QString cardPath = QStringLiteral("\\reports\\de\\Mietangebot.crd");

class MailPrintTest : public PrintFixture {
protected:
    QStringList exporterCalls() const {
        return engine->callsStartingWith(QStringLiteral("setExporterParameter"));
    }
};

// The record set ends with a copy of its first record. The first one is used up for defining the
// names, so two equal rows give one card, and the copy makes sure that the first record is printed
// too.
TEST_F(MailPrintTest, FirstRecordAndItsCopyMailExactlyOneCard) {
    printState().printHeaderRecordset = makeRecordset(
        {QStringLiteral("Nr"), QStringLiteral("Kunde")}, {{"7", "Huber"}, {"7", "Huber"}});
    settingsStore().set(QStringLiteral("Texte:email"), Variant("Guten Tag"));
    MailPrint::maildruck(cardPath);

    const QStringList calls = engine->calls;
    EXPECT_EQ(engine->callsStartingWith(QStringLiteral("printPage")).size(), 1);
    // The names come from the first record, before anything else.
    EXPECT_EQ(calls.mid(0, 2),
              (QStringList{QStringLiteral("defineVariable(Nr|7|0x10000000)"),
                           QStringLiteral("defineVariable(Kunde|Huber|0x10000000)")}));
    const QStringList params = exporterCalls();
    // Eight parameters are set before the print and seven are cleared after it. The count is
    // asserted because the lines below index into the list.
    ASSERT_EQ(params.size(), 15);
    // The folder differs in each run, so it is cut out of the recorded line: section(',', 3)
    // returns everything after the third comma, and chopped(1) drops the closing bracket.
    const QString path = params[1].section(u',', 3).chopped(1);
    EXPECT_TRUE(path.startsWith(QDir::tempPath() + QStringLiteral("/zantor_")))
        << path.toStdString();
    EXPECT_TRUE(path.endsWith(u'/'));
    EXPECT_EQ(params.mid(0, 8),
              (QStringList{QStringLiteral("setExporterParameter(1,PDF,Export.File,Zantor.pdf)"),
                           QStringLiteral("setExporterParameter(1,PDF,Export.Path,") + path +
                               QLatin1Char(')'),
                           QStringLiteral("setExporterParameter(1,PDF,Export.Quiet,1)"),
                           QStringLiteral("setExporterParameter(1,PDF,Export.SendAsMail,1)"),
                           QStringLiteral("setExporterParameter(1,PDF,Export.Mail.ShowDialog,1)"),
                           QStringLiteral("setExporterParameter(1,PDF,Resolution,300)"),
                           QStringLiteral("setExporterParameter(1,PDF,Picture.BitsPerPixel,24)"),
                           QStringLiteral("setExporterParameter(1,PDF,Export.Mail.Body,") +
                               MailPrint::mailBody() + QLatin1Char(')')}));
    // The same parameters in the same order, now with empty values, so that they do not stay set
    // in the engine. The mail body is the one that is not cleared.
    EXPECT_EQ(params.mid(8),
              (QStringList{QStringLiteral("setExporterParameter(1,PDF,Export.File,)"),
                           QStringLiteral("setExporterParameter(1,PDF,Export.Path,)"),
                           QStringLiteral("setExporterParameter(1,PDF,Export.Quiet,)"),
                           QStringLiteral("setExporterParameter(1,PDF,Export.SendAsMail,)"),
                           QStringLiteral("setExporterParameter(1,PDF,Export.Mail.ShowDialog,)"),
                           QStringLiteral("setExporterParameter(1,PDF,Resolution,)"),
                           QStringLiteral("setExporterParameter(1,PDF,Picture.BitsPerPixel,)")}));
    // indexOf returns -1 for a missing line, so this assertion fails both when the job was not
    // started and when it started before the mail body was set.
    const qsizetype start = calls.indexOf(QStringLiteral("startPrintWithBox(3,%1,2048,1,window,%2)")
                                              .arg(cardPath, MailPrint::jobTitle()));
    ASSERT_GT(start, calls.indexOf(params[7]));
    // The values are defined a second time inside the job, now from the second record, directly
    // before its page is printed.
    EXPECT_EQ(calls.mid(start + 1, 5),
              (QStringList{QStringLiteral("setExportTarget(2,PDF)"),
                           QStringLiteral("defineVariable(Nr|7|0x10000000)"),
                           QStringLiteral("defineVariable(Kunde|Huber|0x10000000)"),
                           QStringLiteral("printPage()"), QStringLiteral("endPrint(0)")}));
    EXPECT_TRUE(printState().printHeaderRecordset->eof());
    QDir(path).removeRecursively();
}

// The stored text is put directly in front of a fixed tail that contains the two addresses from
// the settings. Without a stored text the body is the tail alone.
TEST_F(MailPrintTest, MailBodyBeginsWithTheStoredText) {
    const QString tail =
        QStringLiteral("\r\r\r\nHinweis: Um die Anlage öffnen zu können, benötigen Sie den Adobe "
                       "Acrobat Reader. Sollte dieser nicht auf ihrem System installiert sein, "
                       "können Sie Ihn unter https://reader.example/ kostenlos herunterladen. \r\n"
                       "Zantor - Die Software für Nutzfahrzeughandel und Vermietung\r\n"
                       "https://zantor.example/");
    saveSetting(QStringLiteral("Options"), QStringLiteral("mail_reader_url"),
                QStringLiteral("https://reader.example/"));
    saveSetting(QStringLiteral("Options"), QStringLiteral("mail_product_url"),
                QStringLiteral("https://zantor.example/"));
    EXPECT_EQ(MailPrint::mailBody(), tail);
    settingsStore().set(QStringLiteral("Texte:email"), Variant("Sehr geehrte Damen und Herren,"));
    EXPECT_EQ(MailPrint::mailBody(), QStringLiteral("Sehr geehrte Damen und Herren,") + tail);
    // The fixture's SetUp deletes only the groups "Bilder" and "Reports", so these entries would
    // otherwise remain for later tests.
    deleteSetting(QStringLiteral("Options"), QStringLiteral("mail_reader_url"));
    deleteSetting(QStringLiteral("Options"), QStringLiteral("mail_product_url"));
}

// Four records would give three cards. The first page returns -5, so no further page is tried, yet
// endPrint still runs once and all 15 parameter calls are made, including the seven that clear.
// The failure shows in the result of maildruck.
TEST_F(MailPrintTest, PageFailureStopsTheCardsButTheJobStillEnds) {
    printState().printHeaderRecordset =
        makeRecordset({QStringLiteral("Nr")}, {{"1"}, {"2"}, {"3"}, {"1"}});
    engine->printPageResults = {-5};
    EXPECT_FALSE(MailPrint::maildruck(cardPath));
    EXPECT_EQ(engine->callsStartingWith(QStringLiteral("printPage")).size(), 1);
    EXPECT_EQ(engine->callsStartingWith(QStringLiteral("endPrint")).size(), 1);
    EXPECT_EQ(exporterCalls().size(), 15);
    QDir(exporterCalls()[1].section(u',', 3).chopped(1)).removeRecursively();
}

// The real engine from here on, as the program makes it.
class MailPrintEngineTest : public PrintFixture {
protected:
    // The base SetUp has to run first, because it stores the previous engine that TearDown puts
    // back. Setting nullptr then replaces the recording engine; the returned owner is dropped and
    // the recorder is destroyed with it, so the raw pointer is set to null as well.
    void SetUp() override {
        PrintFixture::SetUp();
        setReportEngine(nullptr);
        engine = nullptr;
    }
    QString project(const QString &name, const QByteArray &content) {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(writeFile(file, content));
        return file;
    }
    QTemporaryDir dir;
};

TEST_F(MailPrintEngineTest, MailedCardsAreOnePdfInAFreshFolder) {
    // The comment in the first line marks the file as a project of this engine. Without it the
    // default layout is printed, as the test with the foreign project shows.
    const QString file = project(QStringLiteral("Mietangebot.crd"),
                                 "<!-- zantor-report 1 -->\n<p>Angebot {{Nr}} für {{Kunde}}</p>\n");
    // cards lists the expected pages in order. The rows 1, 2, 1 give "Angebot 2" and then "Angebot
    // 1", as two pages of a single PDF.
    struct Case {
        std::initializer_list<QStringList> rows;
        QStringList cards;
    } cases[] = {
        {{{"1", "Huber"}, {"1", "Huber"}}, {QStringLiteral("Angebot 1 für Huber")}},
        {{{"1", "Huber"}, {"2", "Meier"}, {"1", "Huber"}},
         {QStringLiteral("Angebot 2 für Meier"), QStringLiteral("Angebot 1 für Huber")}},
    };
    for (const Case &c : cases) {
        QStringList mailed;
        QString subject;
        QByteArray pdfBytes;
        // The PDF is checked inside the sender, at the moment it is handed over. These checks
        // would be skipped silently if the sender were not called, which is why mailed is asserted
        // to hold one entry afterwards. The lambda refers to locals of this round, and the next
        // round replaces it.
        MailPrint::setMailSender([&](const QString &pdf, const QString &s, const QString &body) {
            mailed << pdf;
            subject = s;
            EXPECT_EQ(body, MailPrint::mailBody());
            for (int page = 0; page < pdfPageCount(pdf); ++page)
                EXPECT_TRUE(pdfPageText(pdf, page).contains(c.cards.at(page)));
            EXPECT_EQ(pdfPageCount(pdf), c.cards.size());
            return true;
        });
        printState().printHeaderRecordset =
            makeRecordset({QStringLiteral("Nr"), QStringLiteral("Kunde")}, c.rows);
        // The path is passed with backslashes, so the engine has to find the file on a system that
        // uses slashes too.
        EXPECT_TRUE(MailPrint::maildruck(QString(file).replace(u'/', u'\\')));
        ASSERT_EQ(mailed.size(), 1);
        const QFileInfo pdf(mailed.first());
        EXPECT_EQ(pdf.fileName(), QStringLiteral("Zantor.pdf"));
        EXPECT_TRUE(pdf.absolutePath().startsWith(QDir::tempPath() + QStringLiteral("/zantor_")));
        // The subject is the name of the project file without its ending.
        EXPECT_EQ(subject, QStringLiteral("Mietangebot"));
        HtmlReportEngine *html = htmlReportEngine();
        ASSERT_NE(html, nullptr);
        // Confirms on the real engine what the recorded calls show: the file name is cleared after
        // the print, but the mail body stays.
        EXPECT_EQ(html->exporterParameter(QStringLiteral("PDF"), QStringLiteral("Export.File")),
                  QString());
        EXPECT_EQ(
            html->exporterParameter(QStringLiteral("PDF"), QStringLiteral("Export.Mail.Body")),
            MailPrint::mailBody());
        QDir(pdf.absolutePath()).removeRecursively();
    }
}

// No mail sender is set here, so the PDF goes to the mail program through FileDownload. The first
// run starts one. In the second, neither a program starts nor can a file be opened, so maildruck
// returns false and the status bar says so.
TEST_F(MailPrintEngineTest, PdfGoesToTheMailProgramAndAFailedHandOffIsAFailure) {
    const QString file =
        project(QStringLiteral("Karte.crd"), "<!-- zantor-report 1 -->\n<p>{{Nr}}</p>\n");
    QStringList started;
    bool starts = true;
    // The previous hooks are kept and put back at the end, because the fixture's TearDown does not
    // reset those of FileDownload.
    const auto oldStarter = FileDownload::setProgramStarterForTests(
        [&](const QString &program, const QStringList &args) {
            started << program + QLatin1Char(' ') + args.join(u' ');
            return starts;
        });
    const auto oldOpener =
        FileDownload::setFileOpenerForTests([](const QString &) { return false; });

    printState().printHeaderRecordset = makeRecordset({QStringLiteral("Nr")}, {{"1"}, {"1"}});
    EXPECT_TRUE(MailPrint::maildruck(file));
    const QString pdf = htmlReportEngine()->lastOutputFile();
    ASSERT_FALSE(started.isEmpty());
    EXPECT_TRUE(started.first().startsWith(QStringLiteral("outlook")));
    EXPECT_TRUE(started.first().contains(pdf));
    QDir(QFileInfo(pdf).absolutePath()).removeRecursively();

    starts = false;
    // The first print ran to the end of its record set, so the second needs a fresh one.
    printState().printHeaderRecordset = makeRecordset({QStringLiteral("Nr")}, {{"1"}, {"1"}});
    EXPECT_FALSE(MailPrint::maildruck(file));
    EXPECT_EQ(haupt->statusPanel(2), QStringLiteral("Die Datei konnte nicht gemailt werden."));
    QDir(QFileInfo(htmlReportEngine()->lastOutputFile()).absolutePath()).removeRecursively();
    FileDownload::setProgramStarterForTests(oldStarter);
    FileDownload::setFileOpenerForTests(oldOpener);
}

TEST_F(MailPrintEngineTest, ForeignProjectPrintsTheDefaultLayoutAndSaysSo) {
    // The length is given because the content starts with a zero byte, at which a plain C string
    // would end: 3 control bytes and 21 characters make 24.
    const QString file = project(QStringLiteral("Kaufvertrag.crd"),
                                 QByteArray("\x00\x01\x02 foreign project file", 24));
    // Three records give two cards, "Meier" and the copy of "Huber". The column "___Bildpfad" and
    // the setting below are there to prove that their values do not appear on the page.
    printState().printHeaderRecordset =
        makeRecordset({QStringLiteral("Kunde"), QStringLiteral("___Bildpfad")},
                      {{"Huber", "/srv"}, {"Meier", "/srv"}, {"Huber", "/srv"}});
    settingsStore().set(QStringLiteral("User:standort_firma"), Variant("Versteckt GmbH"));
    const QString out = dir.filePath(QStringLiteral("karten.pdf"));
    // The hooks answer in place of the user: the options dialog is set to a PDF file and accepted,
    // and the file dialog returns the output path. The cast relies on the options dialog being the
    // one that is shown. TearDown clears both hooks.
    ReportDialogs::setExecHook([](QDialog &dialog) {
        static_cast<ReportOptionsDialog &>(dialog).setTarget(ReportOutput::Target::PdfFile);
        return int(QDialog::Accepted);
    });
    ReportDialogs::setFileHook([&](const QString &, const QString &) { return out; });
    // Calls the engine directly instead of maildruck, so the options dialog decides the target and
    // no mail is involved.
    EXPECT_EQ(reportEngine().printProject(0, ReportEngine::ProjectCard, file, 0, 2048, 0, nullptr,
                                          QStringLiteral("Kaufvertrag"), -1, QString()),
              ReportEngine::Ok);
    EXPECT_EQ(haupt->statusPanel(2),
              QStringLiteral("Druckvorlage in fremdem Format, Standardlayout: ") + file);
    // The first record named the values; the cards are the second and the copy.
    ASSERT_EQ(pdfPageCount(out), 2);
    // The default layout has no template to follow, so the page has to show the title and both the
    // column name and its value.
    const QString first = pdfPageText(out, 0);
    EXPECT_TRUE(first.contains(QStringLiteral("Kaufvertrag"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Kunde")));
    EXPECT_TRUE(first.contains(QStringLiteral("Meier")));
    EXPECT_FALSE(first.contains(QStringLiteral("Versteckt GmbH")));
    EXPECT_FALSE(first.contains(QStringLiteral("/srv")));
    EXPECT_TRUE(pdfPageText(out, 1).contains(QStringLiteral("Huber")));
}

} // namespace
