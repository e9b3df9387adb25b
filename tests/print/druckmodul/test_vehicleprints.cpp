/*
 * Follows the repair order, the vehicle data sheet and the sales list from the print call to what
 * the engine, the pages, the PDF windows and the server recorded. A repair order first asks about
 * the costs, then fetches its rows with transaction 797 and after them the order itself through
 * getAuftrag. The asPDF setting of each form chooses between a local print and a PDF window, and
 * for the repair order also a page. Answers and replies must be in place before the print call,
 * because it uses them while it runs. Cases share one fixture and therefore compare against counts
 * taken just before the print.
 */
#include "druckmodulfixture.h"

#include "support/recorded.h"
#include "support/testfiles.h"
#include "support/transactionserver.h"

#include <QDir>

namespace {

class VehiclePrints : public DruckmodulFixture {
protected:
    void SetUp() override {
        DruckmodulFixture::SetUp();
        saveSetting(QStringLiteral("Bilder"), QStringLiteral("Path"), pictures.path());
        service.on(QStringLiteral("fahrzeuge"), QStringLiteral("doGetFahrzeugPrintData"),
                   ztreply::rows({{{"fznr", "815"}, {"hersteller", "MAN"}}}));
        // The order number RA-9 belongs to this default reply. The designer test replaces it with
        // RA-3, so a match there cannot come from here.
        service.on(QStringLiteral("ReparaturauftragController"), QStringLiteral("getAuftrag"),
                   ztreply::rows({{{"auftragsnr", "RA-9"}, {"max_kosten", "1.500,00"}}}));
        // Two order rows separated by a semicolon, enough for a local repair order print. Tests
        // for missing rows script this transaction again.
        transactions.script(
            "797", TransactionServer::envelope("<pos>1<text>Bremsen prüfen;<pos>2<text>Ölwechsel"));
        // NOFILE must leave no file behind: the data sheet cases request 815-2.jpg in one pass and
        // expect it to be requested again in the next, without removing it in between.
        transactions.script("300", TransactionServer::envelope("NOFILE"));
        pdfs.on(QStringLiteral("ReparaturauftragController"), QStringLiteral("doPrint"),
                makePdf(QStringLiteral("Bestellung")));
        pdfs.on(QStringLiteral("Fahrzeuge"), QStringLiteral("popupPrintFahrzeugkarte"),
                makePdf(QStringLiteral("Karte")));
        pdfs.on(QStringLiteral("VerkaufController"), QStringLiteral("printListe"),
                makePdf(QStringLiteral("Liste")));
    }
    void TearDown() override {
        deleteSetting(QStringLiteral("Bilder"));
        DruckmodulFixture::TearDown();
    }
    // Lists the pictures asked for since request number from, in sending order, so that a pass can
    // be compared with its own expectation although the server keeps all earlier requests.
    QStringList pictureRequests(size_t from) const {
        QStringList out;
        const auto sent = transactions.received();
        for (size_t i = from; i < sent.size(); ++i)
            if (recorded::at(sent, i).value("transid") == "300")
                out << QString::fromLatin1(recorded::at(sent, i).value("arg1"));
        return out;
    }
    // Path of picture n of vehicle 815 in the temporary folder. If picture(1), the file 815-1.jpg,
    // exists, the request for \815-1.jpg is expected to be left out.
    QString picture(int n) const {
        return QDir(pictures.path()).filePath(QStringLiteral("815-%1.jpg").arg(n));
    }

    TransactionServer transactions{server};
    QTemporaryDir pictures;
};

} // namespace

TEST_F(VehiclePrints, RepairOrderAsksForTheCostsFirst) {
    struct Case {
        const char *name;
        const char *setting;
        int mode;
        int answer;
        const char *withCosts; // nullptr: nothing sent
    };
    // Setting "1" leads to a page and "2" to a PDF window whatever the mode, which is why both run
    // with mode 0 and mode 1. Without a setting, mode 0 prints locally and mode 1 opens the
    // designer. Cancel is tried on a local and on a page case, since the question comes before
    // that choice.
    const Case cases[] = {
        {"page, yes", "1", 0, ZTBox::vbYes, "1"},
        {"page, no", "1", 1, ZTBox::vbNo, "0"},
        {"pdf, yes", "2", 1, ZTBox::vbYes, "1"},
        {"pdf, no", "2", 0, ZTBox::vbNo, "0"},
        {"local print, no", nullptr, 0, ZTBox::vbNo, "0"},
        {"local design, yes", nullptr, 1, ZTBox::vbYes, "1"},
        {"cancel in design", nullptr, 1, ZTBox::vbCancel, nullptr},
        {"cancel before the page", "1", 0, ZTBox::vbCancel, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The empty Variant removes the choice of the previous pass; otherwise a local case would
        // follow the page or PDF path.
        settingsStore().set(QStringLiteral("Formulare:Bestellung:asPDF"),
                            c.setting ? Variant(c.setting) : Variant());
        // Forgets the questions of earlier passes, so that exactly one is expected below.
        answers.clear();
        answers.push(c.answer);
        engine->calls.clear();
        const size_t requests = server.requestCount();
        const size_t pagesBefore = pages.size();
        // The order number is passed with blanks around it on purpose: the PDF file name must come
        // out as Bestellung_RA-9.pdf.
        Druckmodul::druckBestellung(QStringLiteral("77"), c.mode, QString(),
                                    QStringLiteral(" RA-9 "));

        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].title, "Druck mit maximalen Kosten?");
        EXPECT_EQ(answers.asked()[0].buttons, int(ZTBox::vbYesNoCancel));
        // Cancel ends the print before anything happens: no request of any kind reaches the
        // server, no page opens and the engine gets no step.
        if (!c.withCosts) {
            EXPECT_EQ(server.requestCount(), requests);
            EXPECT_EQ(pages.size(), pagesBefore);
            EXPECT_TRUE(engineSteps().isEmpty());
            continue;
        }
        const QString costs = QString::fromLatin1(c.withCosts);
        if (c.setting && QByteArray(c.setting) == "1") {
            ASSERT_EQ(pages.size(), pagesBefore + 1);
            EXPECT_EQ(recorded::last(pages).title, "Bestellung 77");
            // Compares the start of the parameters only, because what follows _tst_= is not fixed.
            // A yes in the page case gives id=77&withCosts=1&_printLanguage=de&_tst_=.
            EXPECT_TRUE(recorded::last(pages).params.startsWith("id=77&withCosts=" + costs +
                                                                "&_printLanguage=de&_tst_="))
                << recorded::last(pages).params.toStdString();
        } else if (c.setting) {
            EXPECT_EQ(pdfs.last().queryValue("id"), "77");
            EXPECT_EQ(QString::fromStdString(pdfs.last().queryValue("withCosts")), costs);
            EXPECT_EQ(pdfWindows().back()->storedFileName(), "Bestellung_RA-9.pdf");
        } else {
            // The local project gets the answer as a header variable.
            EXPECT_TRUE(
                engine->calls.contains("defineVariable(withCosts|" + costs + "|0x10000000)"));
            // The designer shows the example order 3, whatever id it was given.
            const char *order = c.mode == 1 ? "3" : "77";
            // The rows and the order must be fetched for the same id, so both requests are
            // checked: 77 when printing, 3 in the designer.
            EXPECT_EQ(recorded::last(transactions.received()).value("arg1"), order);
            EXPECT_EQ(service.last().param(QStringLiteral("id_auftrag")), order);
            const QString path =
                projectPath(QStringLiteral("de"), QStringLiteral("bestellung.lst"));
            // The final step shows that the run got to its end: a print finishes by deleting its
            // preview files, a design run by opening the layout designer.
            EXPECT_EQ(engineSteps().last(), c.mode == 1
                                                ? "openLayoutDesigner(Bestellung,2," + path + ")"
                                                : "deletePreviewFiles(" + path + ")");
            if (c.mode == 0) {
                EXPECT_TRUE(engine->calls.contains("printOptionsDialog()"));
            }
        }
    }
}

TEST_F(VehiclePrints, RepairOrderStopsWithoutItsRowsAndPrintsNothingInOtherModes) {
    // Mode 2 gets past the question and fetches its data, the last service request being
    // getAuftrag, but hands nothing to the engine.
    answers.push(ZTBox::vbYes);
    Druckmodul::druckBestellung(5, 2);
    EXPECT_EQ(engineSteps(), QStringList()) << "mode 2 fetches and prints nothing";
    EXPECT_EQ(service.last().action(), "getAuftrag");

    struct Case {
        const char *name;
        QByteArray reply;
        size_t errors;
    };
    // Both replies stop a print with mode 0 before its first engine step. They differ in the
    // report: the error reaches shown.errors, while the empty reply adds a second message box
    // after the question.
    const Case cases[] = {{"error", "**ERROR**Auftrag gesperrt", 1},
                          {"no rows", TransactionServer::envelope(""), 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        transactions.script("797", c.reply);
        shown.errors.clear();
        // The order is requested after the rows, so an unchanged service count proves that the
        // print stopped between the two.
        const size_t before = service.count();
        answers.push(ZTBox::vbYes);
        answers.clear();
        engine->calls.clear();
        Druckmodul::druckBestellung(5, 0);
        EXPECT_TRUE(engineSteps().isEmpty());
        EXPECT_EQ(service.count(), before) << "no order request after the rows failed";
        EXPECT_EQ(shown.errors.size(), c.errors);
        // After the costs question: the missing rows are said, an error was shown.
        ASSERT_EQ(answers.texts().size(), c.errors ? 1u : 2u);
        if (!c.errors) {
            EXPECT_EQ(answers.texts().back(),
                      "Der Server hat für diesen Beleg keine Druckdaten geliefert.");
        }
    }
}

// The form designer's button passes 0: the designer opens on order 3, and
// without that order's data still opens, so the click is never lost.
TEST_F(VehiclePrints, RepairOrderDesignerAlwaysOpens) {
    const QString path = projectPath(QStringLiteral("de"), QStringLiteral("bestellung.lst"));
    const QString designer = "openLayoutDesigner(Bestellung,2," + path + ")";
    struct Case {
        const char *name;
        QByteArray rows;
        bool orderFound;
        bool headerVariable;
    };
    // The header variable appears only if both the rows and the order arrived. If either is
    // missing, the designer still opens but knows no auftragsnr.
    const Case cases[] = {
        {"example order", TransactionServer::envelope("<pos>1<text>Bremsen"), true, true},
        {"no rows", TransactionServer::envelope(""), true, false},
        {"rows failed", "**ERROR**Auftrag gesperrt", true, false},
        {"no order", TransactionServer::envelope("<pos>1<text>Bremsen"), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        transactions.script("797", c.rows);
        // Set again in each pass, because the reply of the pass before would otherwise stay in
        // force and the last case would still find its order.
        service.on(QStringLiteral("ReparaturauftragController"), QStringLiteral("getAuftrag"),
                   c.orderFound ? ztreply::rows({{{"auftragsnr", "RA-3"}}}) : ztreply::emptyData());
        // The designer asks about the costs as well, so each pass needs an answer of its own.
        answers.push(ZTBox::vbNo);
        engine->calls.clear();
        const size_t before = transactions.received().size();
        Druckmodul::druckBestellung(0, 1);
        // Id 0 is replaced before the request is sent: a single transaction goes out, and it asks
        // for order 3. The missing rows do not cause a second try.
        ASSERT_EQ(transactions.received().size(), before + 1);
        EXPECT_EQ(recorded::last(transactions.received()).value("arg1"), "3");
        EXPECT_EQ(engineSteps(), QStringList{designer});
        EXPECT_EQ(engine->calls.contains("defineVariable(auftragsnr|RA-3|0x10000000)"),
                  c.headerVariable);
    }
}

TEST_F(VehiclePrints, DataSheetFetchesOnlyMissingPicturesAndOnlyWhenPrinting) {
    struct Case {
        const char *name;
        const char *id;
        int mode;
        bool firstCached;
        QStringList fetched;
        const char *step;
    };
    // Only mode 0 fetches pictures, and only for a numeric id. Blanks around the id do not matter
    // for the picture names, so " 815 " still finds 815-1.jpg in the cache and asks for the second
    // picture alone.
    const Case cases[] = {
        {"print, both missing", "815", 0, false, {"\\815-1.jpg", "\\815-2.jpg"}, "printProject"},
        {"print, first cached", " 815 ", 0, true, {"\\815-2.jpg"}, "printProject"},
        {"design", "815", 1, false, {}, "designProject"},
        {"mail", "815", 2, false, {}, "setExportTarget"},
        {"id is no number", "x", 0, false, {}, "printProject"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the picture a previous pass may have written, so that firstCached alone decides
        // whether it exists.
        QFile::remove(picture(1));
        if (c.firstCached)
            writeTestFile(picture(1), "jpeg");
        const size_t before = transactions.received().size();
        engine->calls.clear();
        Druckmodul::druckFahrzeugkarte(QString::fromLatin1(c.id), c.mode);
        EXPECT_EQ(pictureRequests(before), c.fetched);
        // Looks for the step by its beginning, since the arguments do not matter here, and demands
        // it exactly once. A data sheet is thus printed, designed or mailed even if no picture was
        // found.
        EXPECT_EQ(engine->callsStartingWith(QString::fromLatin1(c.step)).size(), 1u);
        // The service receives the id exactly as the caller passed it, blanks included.
        EXPECT_EQ(service.last().param(QStringLiteral("id")), QString::fromLatin1(c.id));
    }
    // The first record goes twice: the engine learns the names from it.
    const auto header = printState().printHeaderRecordset;
    ASSERT_TRUE(header);
    // The service delivers one record, so the repeated first record makes two.
    EXPECT_EQ(header->RecordCount(), 2);
}

TEST_F(VehiclePrints, DataSheetAndSalesListBySettingAndLanguage) {
    struct Case {
        const char *name;
        // Each case carries its own call, because the two print functions are tried with different
        // ids and with or without a language.
        std::function<void()> print;
        const char *settingsWord;
        const char *setting;
        const char *expected;
    };
    const QString card = projectPath(QStringLiteral("de"), QStringLiteral("fzkarte.crd"));
    const QString list = projectPath(QStringLiteral("de"), QStringLiteral("Verkaufsliste.lst"));
    // These two forms have no page, so "1" ends in the local designer just like no setting, and
    // only "2" opens a PDF window. The file names use the trimmed id: " 9 " gives
    // Fahrzeugkarte_9.pdf and "0 " gives Fahrzeugverkauf_0.pdf. An empty language falls back to
    // the projects under de. CARD and LIST stand for the two project paths.
    const Case cases[] = {
        {"sheet, 1 prints locally", [] { Druckmodul::druckFahrzeugkarte(0, 1, QString()); },
         "Fahrzeugkarte", "1", "designProject(Fahrzeugkarte,3,CARD)"},
        {"sheet, 2 in design", [] { Druckmodul::druckFahrzeugkarte(QStringLiteral(" 9 "), 1); },
         "Fahrzeugkarte", "2", "pdf Fahrzeuge/popupPrintFahrzeugkarte Fahrzeugkarte_9.pdf"},
        {"list, empty language", [] { Druckmodul::druckVerkaufsliste(0, 1, QString()); },
         "Verkaufsliste", nullptr, "designProject(Verkaufsliste,2,LIST)"},
        {"list, 1 stays local", [] { Druckmodul::druckVerkaufsliste(0, 1); }, "Verkaufsliste", "1",
         "designProject(Verkaufsliste,2,LIST)"},
        {"list, 2", [] { Druckmodul::druckVerkaufsliste(QStringLiteral("0 "), 1); },
         "Verkaufsliste", "2", "pdf VerkaufController/printListe Fahrzeugverkauf_0.pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The word completes the key, for example Formulare:Fahrzeugkarte:asPDF, so a case changes
        // the setting of its own form.
        settingsStore().set(QStringLiteral("Formulare:%1:asPDF").arg(c.settingsWord),
                            c.setting ? Variant(c.setting) : Variant());
        engine->calls.clear();
        const size_t before = pdfWindows().size();
        c.print();
        QString outcome;
        // A new window means the PDF path, and its request tells which module and action were
        // used. Otherwise the first engine step is the outcome, with the real paths turned back
        // into the placeholders.
        if (pdfWindows().size() > before)
            outcome = QStringLiteral("pdf %1/%2 %3")
                          .arg(QString::fromStdString(pdfs.last().queryValue("module")),
                               QString::fromStdString(pdfs.last().queryValue("action")),
                               pdfWindows().back()->storedFileName());
        else
            outcome = engineSteps()
                          .value(0)
                          .replace(card, QStringLiteral("CARD"))
                          .replace(list, QStringLiteral("LIST"));
        EXPECT_EQ(outcome, QString::fromLatin1(c.expected));
    }
}

TEST_F(VehiclePrints, SalesListDesignsOneExampleRow) {
    Druckmodul::druckVerkaufsliste(0, 1);
    // The order counts: the names are compared as a whole list, and the loop below pairs each
    // column with the name at the same index.
    const QStringList fields = {"Fahrzeugnummer",
                                "Hersteller",
                                "Modell",
                                "Typ",
                                "Detail",
                                "Baujahr",
                                "Erstzulassung",
                                "Kategorie",
                                "Farbe",
                                "Unfall",
                                "Sonstiges",
                                "Ausstattung",
                                "Nutzlast",
                                "Radstand",
                                "Fahrerhaus",
                                "Aufbaubeschreibung",
                                "Aufbau_lang",
                                "Aufbau_breit",
                                "Aufbau_hoch",
                                "VKnetto",
                                "KW",
                                "PS",
                                "km",
                                "Kennzeichen",
                                "Verfuegbarkeit",
                                "Standort",
                                "Fahrgestellnr"};
    const auto rows = printState().printPositionsRecordset;
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->fieldNames(), fields);
    // The loop reads row 0, so the test stops here if the example row is missing.
    ASSERT_EQ(rows->RecordCount(), 1);
    for (int c = 0; c < rows->fieldCount(); ++c)
        EXPECT_EQ(rows->valueAt(0, c).toString(), "Beispiel-" + fields.at(c));
    EXPECT_TRUE(printState().printHasPositions);

    // The designer's pass declares the header's one name with no value.
    engine->calls.clear();
    // The callbacks report through this variable that nothing more follows. One call is enough for
    // the variables, so it must change from 0 to 1.
    int last = 0;
    engine->variablesEvent(-1, last);
    EXPECT_EQ(last, 1);
    // Guards front(), which must not be called on an empty list.
    ASSERT_FALSE(engine->calls.isEmpty());
    EXPECT_EQ(engine->calls.front(), "defineVariable(Verkaufsliste||0x10000000)");
    EXPECT_EQ(engine->callsStartingWith(QStringLiteral("defineVariable(Verkaufsliste")).size(), 1u);
    // Back to 0, because the variables pass has left a 1 in it.
    last = 0;
    engine->calls.clear();
    engine->fieldsEvent(-1, last);
    // Position columns are declared as fields and carry their example value, unlike the header
    // name above, which is declared as a variable without one.
    EXPECT_EQ(engine->calls.front(),
              "defineField(Fahrzeugnummer|Beispiel-Fahrzeugnummer|0x10000000)");
}
