/*
 * Prints documents end to end against a demo server running in the test process and reads the text
 * back from the resulting PDF. The fixture starts the server on its own thread, points session and
 * settings at it, synchronises the report projects into a temporary directory and answers dialogs
 * through hooks. Most tests walk a table: delete the old PDF, print, extract the text, look for
 * expected and sometimes forbidden phrases. The last test opens the form designer and presses its
 * enabled buttons instead.
 */
#include "core/windows.h"
#include "core/ztbox.h"
#include "demoserver.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/http/httpclient.h"
#include "platform/report/reportdesigner.h"
#include "platform/report/reportoptionsdialog.h"
#include "print/druckmodul.h"
#include "print/formulardesign.h"
#include "print/listenquellen.h"
#include "print/pdfprinter.h"
#include "print/registration.h"
#include "print/report/printfixture.h"
#include "shell/reportsync.h"
#include "support/shownwindows.h"

#include <QDir>
#include <QPdfDocument>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <thread>

namespace {

using Print = std::function<void()>;

// zantor-testserver's fixtures: the report projects arrive through the
// start-up's synchronisation, every document prints with its own layout.
class DemoPrints : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        // Comes after the base SetUp(), so these null values are the ones in force while the test
        // runs.
        setReportEngine(nullptr);
        engine = nullptr;
        // The routes are in place before the server listens. Binding picks a free port and returns
        // it at once, so the session can be given the address below; listening blocks and
        // therefore gets its own thread.
        demo.install(http);
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        session().mandantName = QStringLiteral("Demo Nutzfahrzeuge GmbH");
        // This text has to turn up in the transfer agreement, so it shows that the print reads the
        // user's settings.
        settingsStore().set(QStringLiteral("User:standort_firma"),
                            QStringLiteral("Demo Nutzfahrzeuge GmbH, Standort Hamburg"));
        // Both paths are set before the synchronisation and the prints, so projects and pictures
        // land in this test's temporary directories.
        saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), reports.path());
        saveSetting(QStringLiteral("Bilder"), QStringLiteral("Path"), pictures.path());
        QDir().mkpath(Module4::getReportPath());
        ReportSync::synchronise();
        // Dialogs are answered without being shown. The options dialog is first switched to PDF
        // output, then each dialog counts as accepted, so a print runs through without a user.
        ReportDialogs::setExecHook([](QDialog &dialog) {
            if (auto *options = qobject_cast<ReportOptionsDialog *>(&dialog))
                options->setTarget(ReportOutput::Target::PdfFile);
            return int(QDialog::Accepted);
        });
        // Whatever name or filter the file dialog is asked with, the answer is the one file that
        // printed() reads.
        ReportDialogs::setFileHook([this](const QString &, const QString &) { return out(); });
        haupt->show();
    }
    void TearDown() override {
        // stop() makes the blocking listen call return, so join() can finish. The order matters:
        // joining first would wait forever, and destroying a thread that is still joinable ends
        // the program.
        http.stop();
        thread.join();
        session().mandantName.clear();
        // The two paths point into temporary directories that vanish with the fixture, so they are
        // taken out of the settings.
        deleteSetting(QStringLiteral("Bilder"));
        deleteSetting(QStringLiteral("Reports"));
        PrintFixture::TearDown();
    }
    // One fixed name for all prints, which is why the tests delete the file before each case.
    QString out() const { return QDir(reports.path()).filePath(QStringLiteral("out.pdf")); }
    // Joins the text of all pages, with a line break after each. If the PDF cannot be loaded, the
    // marker text comes back instead; it holds none of the expected phrases, so the check fails
    // and prints the marker.
    QString printed() {
        QPdfDocument pdf;
        if (pdf.load(out()) != QPdfDocument::Error::None)
            return QStringLiteral("<no pdf>");
        QString text;
        for (int page = 0; page < pdf.pageCount(); ++page)
            text += pdf.getAllText(page).text() + u'\n';
        return text;
    }

    QTemporaryDir reports;
    QTemporaryDir pictures;
    // Declared before the HTTP server it is installed in, so it is destroyed after it.
    DemoServer demo{QStringLiteral(ZANTOR_FIXTURES "/demo")};
    httplib::Server http;
    std::thread thread;
    int port = 0;
    ShownWindows shown;
};

} // namespace

TEST_F(DemoPrints, RentalPapersPrintWithTheirLayouts) {
    struct Case {
        const char *name;
        Print print;
        QStringList texts;
    };
    // The rental papers are asked for by key 42, while the contract number they print is 4711, so
    // the two must not be confused. The first two rows use the same call; the last argument, 1,
    // turns the contract into the transfer agreement.
    const Case cases[] = {
        {"contract",
         [] { Druckmodul::druckMietvertrag(42, 0); },
         {"Mietvertrag Nr. 4711", "WMA06XZZ0PM012345", "ZB-4471123", "346 kW / 470 PS"}},
        {"transfer agreement",
         [] { Druckmodul::druckMietvertrag(42, 0, {}, 1); },
         {"Überlassungsvertrag", "Demo Nutzfahrzeuge GmbH, Standort Hamburg", "HH-ZT 101"}},
        {"hand-over protocol",
         [] { Druckmodul::druckCheckout(42, 0); },
         {"Übergabeprotokoll", "48.250 km", "Kratzer an der Beifahrertür"}},
        {"return protocol",
         [] { Druckmodul::druckCheckin(42, 0); },
         {"Rücknahmeprotokoll", "61.930 km", "wird nachberechnet"}},
        {"rental terms",
         [] { Druckmodul::druckAgb(42, 0); },
         {"Allgemeine Mietbedingungen", "Hafenstraße"}},
        {"insurance assignment",
         [] { Druckmodul::druckZession(42, 0); },
         {"Abtretung von Versicherungsansprüchen", "Nordbau Transporte GmbH"}},
        {"LSVA form", [] { Druckmodul::druckLsva(42, 0); }, {"LSVA-Formular", "WMA06XZZ0PM012345"}},
        {"usage hints",
         [] { Druckmodul::druckHinweise(42, 0); },
         {"Nutzungshinweise", "Fahrerkarte"}},
        {"rental offer",
         [] { Druckmodul::druckMietangebot(7, 0); },
         {"Mietangebot Nr. MA-2026-0007", "2.950,00 €"}},
    };
    // Set before the loop because the rental terms must print this street.
    settingsStore().set(QStringLiteral("User:standort_strasse"), QStringLiteral("Hafenstraße 1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a print that produced nothing would leave the previous document in place
        // and its text would be judged instead.
        QFile::remove(out());
        // Emptied for each case, so the check for "Standardlayout" below sees only what this print
        // reported. That word there means the document did not get its own layout.
        haupt->setStatusPanel(2, QString());
        c.print();
        const QString text = printed();
        for (const QString &t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(haupt->statusPanel(2).contains(QStringLiteral("Standardlayout")))
            << haupt->statusPanel(2).toStdString();
    }
    // The offer's card fetched its vehicle picture.
    EXPECT_TRUE(QFileInfo::exists(QDir(pictures.path()).filePath(QStringLiteral("1-1.jpg"))));
    EXPECT_TRUE(shown.errors.empty());
}

// A contract made and booked in the run prints its own parties, vehicle,
// dates and readings through the report projects, as "./dev run" prints it.
TEST_F(DemoPrints, AContractOfTheRunPrintsItsOwnPapers) {
    // The contract is saved through the same client call the program uses, then handed over,
    // returned and printed. Each step needs the number that the first one yields.
    ZTConsumer save;
    save.initializeAction(session().serverHost, QStringLiteral("Mietvertrag"),
                          QStringLiteral("saveClientMietvertrag"));
    // The contract number is sent empty and read back from the reply, so the server assigns it.
    // Names are converted as Latin-1 and values as UTF-8, which keeps umlauts in values intact.
    const std::pair<const char *, const char *> fields[] = {{"vertragsnr", ""},
                                                            {"mandant", "Demo Nutzfahrzeuge GmbH"},
                                                            {"id_standort", "1"},
                                                            {"kundennr", "10001"},
                                                            {"firma", "Nordbau Transporte GmbH"},
                                                            {"strasse", "Am Kai 12"},
                                                            {"plz", "20457"},
                                                            {"ort", "Hamburg"},
                                                            {"internefznr", "1"},
                                                            {"fznr", "1001"},
                                                            {"hersteller", "MAN"},
                                                            {"modell", "TGX"},
                                                            {"kennzeichen", "HH-ZT 101"},
                                                            {"mietbeginn", "2026-11-02"},
                                                            {"mietende", "2026-11-08"},
                                                            {"zeitraum", "0"},
                                                            {"mietpreis", "185.00"},
                                                            {"intern", "0"}};
    for (const auto &[name, value] : fields)
        save.addParameter(QString::fromLatin1(name), QString::fromUtf8(value));
    save.process();
    // The number is read through the dataset, so the test stops here if the reply brought none.
    ASSERT_TRUE(save.dataset);
    const QString number = save.dataset->text(QStringLiteral("vertragsnr"));
    ASSERT_FALSE(number.isEmpty());
    // The hand-over and return pages post as the browser posts them.
    const auto book = [this, &number](const char *module, const char *action, const char *date,
                                      const char *km, const char *tank) {
        http::Request req;
        req.method = "GET";
        // The port fills %1 first; the seven texts then fill %2 to %8 in a single call. That
        // matters because the values are percent-encoded: "3/4" becomes "3%2F4", and with one
        // arg() call per value the "%2" in it could be taken for a placeholder.
        req.url = QStringLiteral("http://127.0.0.1:%1/zantor/zantserv/clientservice.php?"
                                 "webmodule=1&module=%2&action=%3&vertragsnummer=%4&datum=%5"
                                 "&km_stand=%6&tank=%7&fahrer=%8")
                      .arg(port)
                      .arg(QLatin1String(module), QLatin1String(action), number,
                           QLatin1String(date), QLatin1String(km),
                           QString::fromLatin1(QUrl::toPercentEncoding(QLatin1String(tank))),
                           QString::fromLatin1(
                               QUrl::toPercentEncoding(QStringLiteral("Björn Jörgensen"))));
        return QString::fromUtf8(http::perform(req).body);
    };
    ASSERT_TRUE(book("checkout", "doSaveCheckout", "2026-11-02", "184300", "voll")
                    .contains(QStringLiteral("gebucht")));
    // The return follows the hand-over and closes the distance: 185175 - 184300 = 875, the
    // kilometres the return protocol must print.
    ASSERT_TRUE(book("checkin", "doSaveCheckin", "2026-11-08", "185175", "3/4")
                    .contains(QStringLiteral("gebucht")));
    struct Case {
        const char *name;
        Print print;
        QStringList texts;
    };
    // Here the assigned number itself is the key for printing, unlike the fixture contract, which
    // is printed by 42.
    const Variant contract(number);
    // The expected texts are the values sent above in printed form: 2026-11-02 becomes 02.11.2026
    // and 184300 becomes 184.300 km. The vehicle's identification number was not sent, so it has
    // to come from the server's own vehicle data.
    const Case cases[] = {
        {"contract",
         [&] { Druckmodul::druckMietvertrag(contract, 0); },
         {"Mietvertrag Nr. " + number, "Nordbau Transporte GmbH", "Am Kai 12", "02.11.2026",
          "08.11.2026", "WMA06XZZ0PM012345", "HH-ZT 101"}},
        {"hand-over protocol",
         [&] { Druckmodul::druckCheckout(contract, 0); },
         {"Übergabeprotokoll", "Vertrag " + number, "Nordbau Transporte GmbH", "HH-ZT 101",
          "02.11.2026", "184.300 km", "voll", "Björn Jörgensen"}},
        {"return protocol",
         [&] { Druckmodul::druckCheckin(contract, 0); },
         {"Rücknahmeprotokoll", "Nordbau Transporte GmbH", "08.11.2026", "185.175 km",
          "875 km gefahren", "3/4", "wird nachberechnet"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(out());
        c.print();
        const QString text = printed();
        for (const QString &t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        // Nothing of the fixtures' contract 4711.
        EXPECT_FALSE(text.contains(QStringLiteral("48.250 km"))) << text.toStdString();
    }
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(DemoPrints, InvoiceRepairOrderAndDataSheetPrintWithTheirLayouts) {
    struct Case {
        const char *name;
        Print print;
        // The button with which the one expected question is answered.
        int answer; // 0: no question
        QStringList texts;
        // Phrases that must not appear. They show that an answer changes the document, which the
        // expected texts alone would not.
        QStringList absent;
    };
    // Shared by both invoice rows through a pointer; each of them must still ask its question.
    bool batch = false;
    // Invoice and repair order are each printed twice with opposite answers. "KOPIE" appears only
    // after yes, and so does the approved amount of 1.500,00. For the data sheet, "<li>" must be
    // absent: the list markup has to be rendered and not printed as text.
    const Case cases[] = {
        {"invoice as copy",
         [&] { Druckmodul::druckRechnung(17, 0, {}, &batch); },
         ZTBox::vbYes,
         {"KOPIE – Rechnung RE-2026-0017", "Debitor: 10001", "Sachkonto: 8400", "3.308,20 €"},
         {}},
        {"invoice, no copy",
         [&] { Druckmodul::druckRechnung(17, 0, {}, &batch); },
         ZTBox::vbNo,
         {"Rechnung RE-2026-0017", "Mehrkilometer"},
         {"KOPIE"}},
        {"repair order with costs",
         [] { Druckmodul::druckBestellung(31, 0); },
         ZTBox::vbYes,
         {"Auftragsfreigabe Nr. RA-2026-0031", "Bremsbeläge vorne prüfen",
          "Maximal freigegebener Betrag: 1.500,00 €"},
         {}},
        {"repair order without costs",
         [] { Druckmodul::druckBestellung(31, 0); },
         ZTBox::vbNo,
         {"Motoröl 10W-40"},
         {"1.500,00"}},
        {"data sheet",
         [] { Druckmodul::druckFahrzeugkarte(1, 0); },
         0,
         {"MAN TGX 18.470 4x2 BLS", "WMA06XZZ0PM012345", "Retarder", "89.900,00 €"},
         {"<li>"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so asked() counts only the questions of this print.
        ZTBoxAnswers answers;
        if (c.answer)
            answers.push(c.answer);
        QFile::remove(out());
        haupt->setStatusPanel(2, QString());
        c.print();
        // Exactly one question where an answer is queued and none otherwise, so a repeated or
        // unexpected question fails the case.
        EXPECT_EQ(answers.asked().size(), c.answer ? 1u : 0u);
        const QString text = printed();
        for (const QString &t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        for (const QString &t : c.absent)
            EXPECT_FALSE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(haupt->statusPanel(2).contains(QStringLiteral("Standardlayout")))
            << haupt->statusPanel(2).toStdString();
    }
    // Checked once after the loop, because all cases share the picture directory and nothing
    // clears it in between.
    for (const char *picture : {"1-1.jpg", "1-2.jpg"})
        EXPECT_TRUE(QFileInfo::exists(QDir(pictures.path()).filePath(QString::fromLatin1(picture))))
            << picture;
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(DemoPrints, ListsAndTheFreeOfferPrintWithTheirLayouts) {
    // Both list sources start from initial() and get their rows by hand, so the printed values are
    // known without a window having filled them.
    MietvertragslisteQuelle contracts = MietvertragslisteQuelle::initial();
    // The second row leaves its last two cells empty and still has to be printed: its customer
    // name is among the expected texts.
    contracts.rows = {ListRow{"4711",
                              {"1001", "MAN", "TGX", "HH-ZT 101", "Nordbau Transporte GmbH",
                               "Demo Nutzfahrzeuge GmbH", "01.12.2026", "14.12.2026", "2030.00 €"}},
                      ListRow{"4716",
                              {"1001", "MAN", "TGX", "HH-ZT 101", "Elbe Logistik KG",
                               "Demo Logistik Nord GmbH", "04.01.2027", "", ""}}};
    // Passed as finished text and printed unchanged. It stays "2030.00 €" and is not reformatted
    // to "2.030,00 €".
    contracts.total = QStringLiteral("2030.00 €");
    VormietfzQuelle vehicles = VormietfzQuelle::initial();
    vehicles.category = QStringLiteral("Sattelzugmaschine");
    // The leading text of a row is kept apart from its cells, yet the print must show it side by
    // side with the first cell.
    vehicles.rows = {
        ListRow{"Mercedes-Benz",
                {"Actros", "1845 LS", "Sattelzugmaschine", "HH-ZT 102", "Hamburg", "Standard",
                 "20.06.2023", "2", "Hamburg", "2023", "20.06.2023", "1002"}}};
    struct Case {
        const char *name;
        Print print;
        QStringList texts;
    };
    const Case cases[] = {
        {"contract list",
         [&] { Druckmodul::druckMietvertragsliste(contracts, 0); },
         {"Mietverträge", "Filter:Vermieter Demo Nutzfahrzeuge GmbH | Verträge extern&intern |",
          "Elbe Logistik KG", "Umsatz gesamt: 2030.00 €"}},
        {"available vehicles",
         [&] { Druckmodul::druckVormietfz(vehicles, 0); },
         {"Vorhandene Mietfahrzeuge", "1002", "Mercedes-Benz Actros",
          "der Kategorie Sattelzugmaschine"}},
        {"free offer",
         [] { Druckmodul::druckNewsangebot(5, 0); },
         {"Sattelzugmaschinen sofort verfügbar", "79.900,00 € netto", "89.500,00 € netto"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(out());
        haupt->setStatusPanel(2, QString());
        c.print();
        const QString text = printed();
        for (const QString &t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Beispiel-")))
            << "the example row is not printed";
        EXPECT_FALSE(haupt->statusPanel(2).contains(QStringLiteral("Standardlayout")))
            << haupt->statusPanel(2).toStdString();
    }
    // The file names begin with 1 or 2, two pictures for each, and all four must have been fetched
    // by the prints above.
    for (const char *picture : {"1-1.jpg", "1-2.jpg", "2-1.jpg", "2-2.jpg"})
        EXPECT_TRUE(QFileInfo::exists(QDir(pictures.path()).filePath(QString::fromLatin1(picture))))
            << picture;
}

// Every button of the form designer that has a document reaches the
// designer on its demo project or a PDF window showing the server's document.
TEST_F(DemoPrints, FormDesignerReachesEveryDocument) {
    // The window registry is shared by the whole program, so it is emptied before the print
    // windows are registered and again at the end; otherwise registrations would pass from one
    // test to another.
    windows::clearRegistry();
    print::registerWindows();
    session().isAdmin = true;
    ZTBoxAnswers answers;
    QStringList designed;
    // Takes the place of the fixture's hook. A designer's title and status are noted before the
    // dialog is rejected, so it closes without anyone accepting changes.
    ReportDialogs::setExecHook([&](QDialog &dialog) {
        if (auto *designer = qobject_cast<ReportDesigner *>(&dialog))
            designed << designer->windowTitle() + QStringLiteral(" | ") + designer->statusText();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(windows::open(QStringLiteral("Formulardesign")));
    // A QPointer becomes null by itself if the window is deleted, whereas a plain pointer would
    // dangle.
    QPointer<Formulardesign> w = haupt->findChild<Formulardesign *>();
    ASSERT_TRUE(w);
    // Button numbers can have gaps, and a button without a document may be disabled; both are
    // passed over.
    for (int i = 0; i <= 30; ++i) {
        QPushButton *button = w->button(i);
        if (!button || !button->isEnabled())
            continue;
        SCOPED_TRACE(button->text().toStdString());
        // Emptied for each button, so the count of 1 below belongs to this click alone.
        designed.clear();
        // Telling the two outcomes apart needs the count from before the click: one PDF window
        // more means the server's document was shown. New children are appended, so the last one
        // found is the new window, and it must have a file.
        const auto before = haupt->findChildren<PDFPrinter *>().size();
        w->commandClick(i);
        const auto pdfs = haupt->findChildren<PDFPrinter *>();
        if (pdfs.size() > before) {
            EXPECT_FALSE(pdfs.back()->shownFile().isEmpty());
            continue;
        }
        // With no new PDF window, exactly one designer must have opened. The assertion also guards
        // front() below, which needs a non-empty list.
        ASSERT_EQ(designed.size(), 1);
        EXPECT_FALSE(designed.front().contains(QStringLiteral("Standardlayout")))
            << designed.front().toStdString();
    }
    EXPECT_TRUE(shown.errors.empty());
    w->closeWindow();
    windows::clearRegistry();
}
