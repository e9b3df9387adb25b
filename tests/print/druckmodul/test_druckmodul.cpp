/*
 * Checks how the print routines for contracts, checklists and sales offers choose between the
 * local report engine and a PDF from the server, and what each way leaves behind. The tests script
 * the data or PDF reply, call a routine with an id and a mode, and compare the engine steps, the
 * requests and the PDF windows. Mode 0 prints and mode 1 opens the designer, but an output setting
 * that asks for the server's PDF comes before both. The last test drives the preview loop directly
 * with scripted engine answers.
 */
#include "druckmodulfixture.h"
#include "support/recorded.h"

#include <QCheckBox>
#include <QTreeWidget>

namespace {

const std::vector<ztreply::Row> contractRows = {
    {{"Kaeufer", "Meyer"}, {"Preis", "1000"}},
    {{"Kaeufer", "Schulz"}, {"Preis", "2000"}},
};

} // namespace

// The same number means different things per document: "1" is a print page for Mietangebot and
// Kaufrechnung, a server PDF for Checklist and AGB, and the report engine for Kaufvertrag and
// Rechnung. A value that is no number, such as "ja", ends at the report engine just as a missing
// setting does.
TEST(DruckmodulOutput, ChoiceByEachDocumentsRule) {
    struct Case {
        const char *word;
        const char *value; // nullptr: no setting
        Druckmodul::Output expected;
    };
    using O = Druckmodul::Output;
    const Case cases[] = {
        {"Mietangebot", nullptr, O::ReportEngine},
        {"Mietangebot", "1", O::PrintPage},
        {"Mietangebot", "2", O::ServerPdf},
        {"Mietangebot", "3", O::ReportEngine},
        {"Kaufvertrag", "1", O::ReportEngine},
        {"Kaufvertrag", "2", O::ServerPdf},
        {"Checklist", "1", O::ServerPdf},
        {"Checklist", "5", O::ServerPdf},
        {"Checklist", "0", O::ReportEngine},
        {"Checklist", "-1", O::ReportEngine},
        {"AGB", "1", O::ServerPdf},
        {"Kaufrechnung", "1", O::PrintPage},
        {"Kaufrechnung", "2", O::ReportEngine},
        {"Rechnung", "1", O::ReportEngine},
        {"Rechnung", "2", O::ServerPdf},
        {"Hinweise", "2", O::ReportEngine},
        {"Mietangebot", "ja", O::ReportEngine},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.word) + "=" + (c.value ? c.value : "(none)"));
        // A new store for each case, so that the nullptr case finds no key at all and no value of
        // an earlier case is left over.
        session().settingsStore = std::make_shared<BigArray>();
        if (c.value)
            settingsStore().set(QStringLiteral("Formulare:") + QString::fromLatin1(c.word) +
                                    QStringLiteral(":asPDF"),
                                QString::fromLatin1(c.value));
        EXPECT_EQ(Druckmodul::outputChoice(QString::fromLatin1(c.word)), c.expected);
    }
    // This test runs without the fixture, so it leaves an empty store behind itself instead of the
    // last case's value.
    session().settingsStore = std::make_shared<BigArray>();
}

// The purchase contract counts only 2, the checklist anything above 0: the
// same setting sends one to the server and prints the other locally.
TEST_F(DruckmodulFixture, ModeByOutputSettingForTwoRules) {
    struct Case {
        const char *value;
        bool contractPdf;
        bool checklistPdf;
    };
    // With "1" the contract still goes to the engine while the checklist is already fetched as a
    // PDF; with "2" both are fetched.
    const Case cases[] = {{nullptr, false, false}, {"1", false, true}, {"2", true, true}};
    pdfs.on(QStringLiteral("KaufvertragController"), QStringLiteral("printKaufvertrag"),
            makePdf(QStringLiteral("KV")));
    pdfs.on(QStringLiteral("Fahrzeuge"), QStringLiteral("doPrintChecklist"),
            makePdf(QStringLiteral("CL")));
    service.on(QStringLiteral("KaufvertragController"), QStringLiteral("getDruckdaten"),
               ztreply::rows(contractRows));
    service.on(QStringLiteral("checkout"), QStringLiteral("doGetCheckOutList"),
               ztreply::rows({{{"punkt", "Reifen"}}}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        session().settingsStore = std::make_shared<BigArray>();
        if (c.value) {
            settingsStore().set(QStringLiteral("Formulare:Kaufvertrag:asPDF"), c.value);
            settingsStore().set(QStringLiteral("Formulare:Checklist:asPDF"), c.value);
        }
        for (const bool contract : {true, false}) {
            engine->calls.clear();
            // Both counters run on through all cases, so each call is measured against the count
            // taken just before it.
            const size_t pdfBefore = pdfs.count();
            const size_t dataBefore = service.count();
            if (contract)
                Druckmodul::druckKaufvertrag(0, 1);
            else
                Druckmodul::druckCheckliste(-1, 1);
            // Both routines are called in designer mode. Exactly one way may be taken: either one
            // PDF request and no designer, or one data request and one designProject call.
            const bool pdf = contract ? c.contractPdf : c.checklistPdf;
            EXPECT_EQ(pdfs.count(), pdfBefore + (pdf ? 1 : 0)) << contract;
            EXPECT_EQ(service.count(), dataBefore + (pdf ? 0 : 1)) << contract;
            EXPECT_EQ(engine->callsStartingWith("designProject").size(), pdf ? 0 : 1) << contract;
        }
    }
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(DruckmodulFixture, PurchaseContractLocally) {
    service.on(QStringLiteral("KaufvertragController"), QStringLiteral("getDruckdaten"),
               ztreply::rows(contractRows));
    Druckmodul::druckKaufvertrag(QStringLiteral(" 5 "), 1);

    const ClientRequest r = service.last();
    // The id goes out with its blanks. Trimming it here would change the request; only the file
    // name of a PDF is trimmed.
    EXPECT_EQ(r.param("id_kaufvertrag"), " 5 ") << "the request keeps the id as given";
    EXPECT_EQ(r.param("orderFor"), "PDA");
    const QString path = projectPath(QStringLiteral("de"), QStringLiteral("Kaufvertrag.crd"));
    EXPECT_EQ(engineSteps(),
              (QStringList{"setEngineOption(10,-1)", "designProject(Kaufvertrag,3," + path + ")"}));
    // The first record is appended once more, for the engine's names pass.
    const auto header = printState().printHeaderRecordset;
    ASSERT_TRUE(header);
    // Two rows were served, so the copy makes three: Meyer, Schulz, Meyer. The position must be
    // back at 0, or the engine would begin with a later record.
    ASSERT_EQ(header->RecordCount(), 3);
    EXPECT_EQ(header->valueAt(2, header->fieldIndex("Kaeufer")).toString(), "Meyer");
    EXPECT_EQ(header->position(), 0);
    // The contract keeps its data in the header recordset and has no positions; the checklist does
    // it the other way round.
    EXPECT_FALSE(printState().printHasPositions);

    // Mode 0 replaces designProject by printProject, and the language "en" changes the folder of
    // the project while its file name stays the same.
    engine->calls.clear();
    Druckmodul::druckKaufvertrag(5, 0, QStringLiteral("en"));
    EXPECT_EQ(engineSteps(), (QStringList{"setEngineOption(10,-1)",
                                          "printProject(3," +
                                              projectPath(QStringLiteral("en"),
                                                          QStringLiteral("Kaufvertrag.crd")) +
                                              ",2048,Kaufvertrag)"}));
}

// Print data without a record print nothing, and say so.
TEST_F(DruckmodulFixture, NoDataIsSaid) {
    struct Case {
        const char *name;
        std::string reply;
    };
    const Case cases[] = {{"empty data block", ztreply::emptyData()},
                          {"no rows", ztreply::rows({})}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.on(QStringLiteral("KaufvertragController"), QStringLiteral("getDruckdaten"),
                   c.reply);
        service.on(QStringLiteral("checkout"), QStringLiteral("doGetCheckOutList"), c.reply);
        // The missing data must be noticed both when printing and when designing, so each reply is
        // tried in both modes.
        for (const int mode : {0, 1}) {
            engine->calls.clear();
            answers.clear();
            Druckmodul::druckKaufvertrag(0, mode);
            Druckmodul::druckCheckliste(-1, mode);
            // The single option call belongs to the contract, which sets it before it knows
            // whether there is data. The checklist sets no option, so two routines leave just one
            // step.
            EXPECT_EQ(engineSteps(), QStringList{"setEngineOption(10,-1)"});
            // Two routines ran, hence the same text twice, one box for each.
            EXPECT_EQ(answers.texts(),
                      std::vector<QString>(
                          2, QStringLiteral(
                                 "Der Server hat für diesen Beleg keine Druckdaten geliefert.")));
            for (const ZTBoxRequest &box : answers.asked())
                EXPECT_EQ(box.title, "Drucken");
        }
        // The checklist ran last, so this is its request: the id -1 is sent to the server as it is
        // and not held back.
        EXPECT_EQ(service.last().param("vertragsnummer"), "-1");
    }
    EXPECT_TRUE(shown.errors.empty());
    EXPECT_TRUE(pdfWindows().empty());
}

// With the id " 5 " the query keeps both blanks while the file becomes Kaufvertrag_5.pdf.
TEST_F(DruckmodulFixture, IdWithBlanksIsTrimmedInTheFileNameOnly) {
    settingsStore().set(QStringLiteral("Formulare:Kaufvertrag:asPDF"), QStringLiteral("2"));
    settingsStore().set(QStringLiteral("Formulare:Kaufvertrag:Briefpapier"), QStringLiteral("2"));
    pdfs.on(QStringLiteral("KaufvertragController"), QStringLiteral("printKaufvertrag"),
            makePdf(QStringLiteral("KV")));
    Druckmodul::druckKaufvertrag(QStringLiteral(" 5 "), 1, QStringLiteral("it"));

    ASSERT_EQ(pdfs.count(), 1u);
    EXPECT_EQ(pdfs.last().queryValue("id"), " 5 ");
    EXPECT_EQ(pdfs.last().queryValue("_printLanguage"), "1");
    EXPECT_EQ(pdfs.last().queryValue("_printBriefpapier"), "1");
    ASSERT_EQ(pdfWindows().size(), 1u);
    PDFPrinter *w = pdfWindows().front();
    EXPECT_EQ(w->storedFileName(), "Kaufvertrag_5.pdf");
    EXPECT_EQ(QFileInfo(w->shownFile()).fileName(), "Kaufvertrag_5.pdf");
    // Mode 1 would open the designer, but the setting "2" wins. The option is set even on this
    // way, so the list is not empty.
    EXPECT_EQ(engineSteps(), QStringList{"setEngineOption(10,-1)"}) << "no designer";
    EXPECT_EQ(service.count(), 0u);
}

// The id becomes part of the file name, so characters that would form a path have to be replaced:
// "etc/x y" must end as "etc_x_y.pdf". What stands between the prefix and that ending is left
// open; the checks just demand that it holds no slash and no two dots in a row.
TEST_F(DruckmodulFixture, FileNamesFromOutsideStayPlainNames) {
    settingsStore().set(QStringLiteral("Formulare:Kaufvertrag:asPDF"), QStringLiteral("2"));
    pdfs.on(QStringLiteral("KaufvertragController"), QStringLiteral("printKaufvertrag"),
            makePdf(QStringLiteral("KV")));
    Druckmodul::druckKaufvertrag(QStringLiteral("../../etc/x y"), 0);
    ASSERT_EQ(pdfWindows().size(), 1u);
    // The shown file is checked rather than the stored name, since this is the path on disk.
    const QString shownFile = pdfWindows().front()->shownFile();
    EXPECT_TRUE(QFileInfo(shownFile).fileName().startsWith(u"Kaufvertrag_"));
    EXPECT_TRUE(QFileInfo(shownFile).fileName().endsWith(u"etc_x_y.pdf"));
    EXPECT_FALSE(QFileInfo(shownFile).fileName().contains(u'/'));
    EXPECT_FALSE(QFileInfo(shownFile).fileName().contains(QStringLiteral("..")));
    EXPECT_TRUE(QFileInfo(shownFile).absolutePath().contains(QStringLiteral("zantor_")));
}

TEST_F(DruckmodulFixture, SalesOfferIsAlwaysTheServerPdf) {
    pdfs.on(QStringLiteral("VerkaufsangebotController"), QStringLiteral("popupPrintAngebot"),
            makePdf(QStringLiteral("VA")));
    // No output setting is made here, and the modes include a boolean and a 3. Each of the four
    // calls must still lead to one PDF request.
    for (const Variant &mode : {Variant(false), Variant(0), Variant(1), Variant(3)})
        Druckmodul::druckVerkaufsangebot(QStringLiteral("A-7 "), mode);
    ASSERT_EQ(pdfs.count(), 4u);
    for (const RecordedRequest &r : pdfs.requests())
        EXPECT_EQ(r.queryValue("id"), "A-7 ");
    for (PDFPrinter *w : pdfWindows())
        EXPECT_EQ(w->storedFileName(), "Fahrzeugangebot_A-7.pdf");
    // The full call list is checked instead of engineSteps(), so even a declaration would make
    // this fail.
    EXPECT_TRUE(engine->calls.isEmpty());
}

TEST_F(DruckmodulFixture, ChecklistLocally) {
    service.on(QStringLiteral("checkout"), QStringLiteral("doGetCheckOutList"),
               ztreply::rows({{{"punkt", "Reifen"}}, {{"punkt", "Licht"}}}));
    const QString path = projectPath(QStringLiteral("de"), QStringLiteral("checklist.lst"));

    Druckmodul::druckCheckliste(QStringLiteral("MV-12"), 1);
    EXPECT_EQ(service.last().param("vertragsnummer"), "MV-12");
    EXPECT_EQ(service.last().param("orderFor"), "PDA");
    EXPECT_EQ(engineSteps(), QStringList{"designProject(Checkliste,2," + path + ")"});
    // Nothing may be left in the header recordset, because the rows are positions and the flag
    // below tells the engine side to use them.
    EXPECT_FALSE(printState().printHeaderRecordset);
    EXPECT_TRUE(printState().printHasPositions);

    engine->calls.clear();
    Druckmodul::druckCheckliste(QStringLiteral("MV-12"), 0);
    EXPECT_EQ(engineSteps(), QStringList{"printProject(2," + path + ",2048,Checkliste)"});
    // The row the engine uses for the names goes ahead: both rows print.
    const auto rows = printState().printPositionsRecordset;
    ASSERT_TRUE(rows);
    // Two rows served become three: Reifen, Reifen, Licht. Here the extra row is a copy of the
    // first and stands in front, while the contract appends its copy at the end; code that relies
    // on row numbers has to know which of the two it reads.
    ASSERT_EQ(rows->RecordCount(), 3);
    const int col = rows->fieldIndex("punkt");
    EXPECT_EQ(rows->valueAt(0, col).toString(), "Reifen");
    EXPECT_EQ(rows->valueAt(1, col).toString(), "Reifen");
    EXPECT_EQ(rows->valueAt(2, col).toString(), "Licht");
    EXPECT_EQ(rows->position(), 0);

    engine->calls.clear();
    // Only 0 and 1 are tried as working modes above; 2 must leave the engine without a step.
    Druckmodul::druckCheckliste(QStringLiteral("MV-12"), 2);
    EXPECT_TRUE(engineSteps().isEmpty()) << "another mode prints nothing";
}

TEST_F(DruckmodulFixture, ChecklistPdfHasOneNameForEveryContract) {
    settingsStore().set(QStringLiteral("Formulare:Checklist:asPDF"), QStringLiteral("1"));
    settingsStore().set(QStringLiteral("Formulare:Checklist:Briefpapier"), QStringLiteral("1"));
    pdfs.on(QStringLiteral("Fahrzeuge"), QStringLiteral("doPrintChecklist"),
            makePdf(QStringLiteral("CL")));
    // One call prints and one designs, yet both fetch a PDF, because for the checklist the setting
    // "1" is enough.
    Druckmodul::druckCheckliste(QStringLiteral("MV-12"), 0);
    Druckmodul::druckCheckliste(QStringLiteral("MV-13"), 1);
    ASSERT_EQ(pdfs.count(), 2u);
    EXPECT_EQ(recorded::at(pdfs.requests(), 0).queryValue("id"), "MV-12");
    EXPECT_EQ(recorded::at(pdfs.requests(), 1).queryValue("id"), "MV-13");
    for (PDFPrinter *w : pdfWindows()) {
        // Both windows store the same name, so unlike the contract's file it does not show which
        // id was printed.
        EXPECT_EQ(w->storedFileName(), "Checkliste.pdf");
        EXPECT_TRUE(w->letterheadShown());
        // With Briefpapier set to "1" the letterhead choice is offered but not ticked.
        EXPECT_FALSE(w->briefpapier()->isChecked());
    }
    EXPECT_EQ(service.count(), 0u);
}

TEST_F(DruckmodulFixture, PreviewLoop) {
    printState().printHeaderRecordset = makeRecordset({"Titel"}, {{"Liste"}});
    const QString path = QStringLiteral("p.lst");
    struct Case {
        const char *name;
        QList<int> options, rows, tableEnd;
        QStringList steps;
    };
    const QString start = "startPrintWithBox(2,p.lst,2048,2,0,T)";
    // In the second case row 1 gets 0 and row 2 RepeatData, so a new page is started and row 2 is
    // sent again before row 3: four printRow calls for three rows. The table end answers
    // RepeatData once and is therefore called twice. After a cancelled dialog nothing follows, not
    // even endPrint.
    const Case cases[] = {
        {"rows fit one page",
         {},
         {},
         {},
         {start, "printOptionsDialog(T)", "printPage()", "printRow()", "printRow()", "printRow()",
          "printTableEnd()", "endPrint(0)", "showPreview(p.lst)", "deletePreviewFiles(p.lst)"}},
        {"page full on the second row, table end needs a page",
         {},
         {0, ReportEngine::RepeatData},
         {ReportEngine::RepeatData},
         {start, "printOptionsDialog(T)", "printPage()", "printRow()", "printRow()", "printPage()",
          "printRow()", "printRow()", "printTableEnd()", "printTableEnd()", "endPrint(0)",
          "showPreview(p.lst)", "deletePreviewFiles(p.lst)"}},
        {"cancelled", {ReportEngine::Cancelled}, {}, {}, {start, "printOptionsDialog(T)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The loop walks through the recordset, so each case gets a new one that starts at its
        // first row.
        printState().printPositionsRecordset = makeRecordset({"pos"}, {{"1"}, {"2"}, {"3"}});
        engine->calls.clear();
        scriptedEngine->optionsResults = c.options;
        scriptedEngine->rowResults = c.rows;
        scriptedEngine->tableEndResults = c.tableEnd;
        // Only the cancelled case scripts a dialog answer, so an empty options list doubles as the
        // expected result true. A new case that scripts an accepted dialog would need a result
        // field of its own.
        EXPECT_EQ(Druckmodul::previewLoop(QStringLiteral("T"), path), c.options.isEmpty());
        EXPECT_EQ(engineSteps(), c.steps);
    }
}
