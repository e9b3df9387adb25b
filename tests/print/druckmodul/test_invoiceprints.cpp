/*
 * Checks the printing of invoices: local batches through the report engine, the designer, the
 * server's print page and the server's PDFs. For a local print the rows come from the client
 * service by invoice id and the accounts from transaction 800, and both are needed before a job is
 * run. The scripted invoices are looked up at the time of each request, so a test can change or
 * remove one between two prints. A flag passed by pointer carries the accepted printer choice from
 * one call to the next.
 */
#include "druckmodulfixture.h"

#include "support/recorded.h"
#include "support/transactionserver.h"

#include <QPointer>

#include <map>

namespace {

// Invoices come row by row from the client service; their accounts from
// transaction 800; their PDFs by form post.
class InvoicePrints : public DruckmodulFixture {
protected:
    void SetUp() override {
        DruckmodulFixture::SetUp();
        setInvoice(QStringLiteral("12"), QStringLiteral("0"));
        setInvoice(QStringLiteral("13"), QStringLiteral("0"));
        // The designer asks for the whole list, the form designer for 0.
        setInvoice(QStringLiteral("12;13"), QStringLiteral("0"));
        setInvoice(QStringLiteral("0"), QStringLiteral("0"));
        service.on(QStringLiteral("RechnungController"), QStringLiteral("getRechnungDruckDaten"),
                   [this](const ClientRequest &r) {
                       // An id that is not in the map answers with an empty data block, so erasing
                       // an invoice is enough to play one without print data.
                       const auto it = invoices.find(r.param(QStringLiteral("id_rechnung")));
                       return it == invoices.end() ? ztreply::emptyData()
                                                   : ztreply::rows(it->second);
                   });
        // The second and third field turn up in the header test as Sachkontennr 4400 and
        // Debitorennr D-10001.
        transactions.script("800", TransactionServer::envelope("R;4400;D-10001"));
        posts.on(QStringLiteral("RechnungController"), QStringLiteral("printRechnung"),
                 makePdf(QStringLiteral("Rechnung")));
        posts.on(QStringLiteral("RechnungController"), QStringLiteral("printProFormaRechnung"),
                 makePdf(QStringLiteral("Proforma")));
    }
    void TearDown() override { DruckmodulFixture::TearDown(); }

    // Writes an invoice of three rows or replaces it. All rows get the same printed mark, and the
    // id in the first text tells the invoices apart.
    void setInvoice(const QString &id, const QString &isPrinted) {
        invoices[id] = {
            {{"Position", "1"}, {"Bezeichnung", "Miete " + id}, {"is_printed", isPrinted}},
            {{"Position", "2"}, {"Bezeichnung", "Maut"}, {"is_printed", isPrinted}},
            {{"Position", "3"}, {"Bezeichnung", "Reinigung"}, {"is_printed", isPrinted}}};
    }
    // The job's frame: start, dialog, configuration, documents and end, with
    // the project folder left out.
    QStringList jobSteps() const {
        // The empty file name leaves the folder with its closing backslash, so removing it turns a
        // full path into "kaufrechnung.lst".
        const QString folder = projectPath(QStringLiteral("de"), QString());
        QStringList out;
        for (QString step : engineSteps()) {
            // How many pages and rows are sent depends on the data; without them the list shows
            // the order of the job alone.
            if (step.startsWith(u"printPage") || step.startsWith(u"printRow") ||
                step.startsWith(u"printTableEnd") || step.startsWith(u"setEngineOption"))
                continue;
            out << step.replace(folder, QString());
        }
        return out;
    }
    // Keeps the order of the requests and leaves out those with another action.
    QStringList invoiceRequests() const {
        QStringList out;
        for (const ClientRequest &r : service.requests())
            if (r.action() == u"getRechnungDruckDaten")
                out << r.param(QStringLiteral("id_rechnung"));
        return out;
    }
    // Compares the bytes of a multipart field: its name, an empty line, the value and a line end.
    // The closing line end matters, since without it "12" would also be found in "12;13".
    static bool posted(const RecordedRequest &r, const QByteArray &name, const QByteArray &value) {
        return r.body.contains("name=\"" + name + "\"\r\n\r\n" + value + "\r\n");
    }

    std::map<QString, std::vector<ztreply::Row>> invoices;
    TransactionServer transactions{server};
    PdfService posts{server, true};
};

const QString kStartWithDialog =
    QStringLiteral("startPrintWithBox(2,kaufrechnung.lst,2048,2,0,Rechnung)");
const QString kEnd[] = {QStringLiteral("endPrint(0)"),
                        QStringLiteral("showPreview(kaufrechnung.lst)"),
                        QStringLiteral("deletePreviewFiles(kaufrechnung.lst)")};

// Takes the list by value and adds the three closing steps that a job runs once its dialog is
// accepted.
QStringList withEnd(QStringList steps) {
    for (const QString &s : kEnd)
        steps << s;
    return steps;
}

} // namespace

// The flag decides how a job starts. While it is false the job opens with the box and the dialog
// and then saves the configuration with 1; when it is already true the job starts without a dialog
// and restores the configuration with 2.
TEST_F(InvoicePrints, BatchKeepsThePrinterChoiceOfItsFirstJob) {
    struct Case {
        const char *name;
        const char *ids;
        bool flagBefore;
        QList<int> dialog;
        bool secondHasData;
        QStringList steps;
        bool result;
        bool flagAfter;
        QStringList requested;
    };
    const QString save = QStringLiteral("copyPrinterConfiguration(curconfig.~~~,1)");
    const QString restore = QStringLiteral("copyPrinterConfiguration(curconfig.~~~,2)");
    const QString dialog = QStringLiteral("printOptionsDialog()");
    const QString next = QStringLiteral("nextDocument()");
    // Two ids record nextDocument() twice and a single id not at all. When the second invoice has
    // no data the result is false, yet the flag ends true and the job is still closed and shown,
    // because the printer had been chosen by then. A cancelled dialog leaves the flag false and
    // the second invoice is never requested.
    const Case cases[] = {
        {"two invoices start a batch",
         "12;13",
         false,
         {},
         true,
         withEnd({kStartWithDialog, dialog, save, next, next}),
         true,
         true,
         {"12", "13"}},
        {"the batch goes on",
         "12;13",
         true,
         {},
         true,
         withEnd({"startPrint(2,kaufrechnung.lst,256)", restore, next, next}),
         true,
         true,
         {"12", "13"}},
        {"one invoice",
         "12",
         false,
         {},
         true,
         withEnd({kStartWithDialog, dialog, save}),
         true,
         true,
         {"12"}},
        {"empty list", "", false, {}, true, {}, false, false, {}},
        {"dialog cancelled",
         "12;13",
         false,
         {ReportEngine::Cancelled},
         true,
         {kStartWithDialog, dialog},
         false,
         false,
         {"12"}},
        {"second invoice without data",
         "12;13",
         false,
         {},
         false,
         withEnd({kStartWithDialog, dialog, save, next}),
         false,
         true,
         {"12", "13"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The map lives through all cases, so invoice 13 is put back or taken out each time and
        // the order of the cases does not matter.
        if (c.secondHasData)
            setInvoice(QStringLiteral("13"), QStringLiteral("0"));
        else
            invoices.erase(QStringLiteral("13"));
        engine->calls.clear();
        answers.clear();
        const size_t before = service.count();
        scriptedEngine->optionsResults = c.dialog;
        // Passed by pointer and read again afterwards: it is both the input that picks the start
        // of the job and the output for the next call.
        bool flag = c.flagBefore;
        const bool result =
            Druckmodul::druckRechnung(QString::fromLatin1(c.ids), 0, QString(), &flag);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(flag, c.flagAfter);
        EXPECT_EQ(jobSteps(), c.steps);
        // The count of all service requests is used to cut a list of invoice requests. The two
        // match only as long as this test sends the service nothing else.
        EXPECT_EQ(invoiceRequests().mid(qsizetype(before)), c.requested);
        // The configuration is saved only once the dialog was accepted.
        EXPECT_EQ(
            engine->callsStartingWith(QStringLiteral("copyPrinterConfiguration(curconfig.~~~,1)"))
                .size(),
            c.flagBefore || !c.dialog.isEmpty() || c.steps.isEmpty() ? 0u : 1u);
        // An invoice without print data is said; the batch stops there.
        EXPECT_EQ(
            answers.texts(),
            std::vector<QString>(
                c.secondHasData ? 0 : 1,
                QStringLiteral("Der Server hat für diesen Beleg keine Druckdaten geliefert.")));
    }
}

TEST_F(InvoicePrints, HeaderHoldsTheAccountsOfTransaction800) {
    Druckmodul::druckRechnung(QStringLiteral("12"), 0);
    const std::vector<ReceivedTransaction> sent = transactions.received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(recorded::at(sent, 0).value("transid"), "800");
    // The transaction gets the invoice id as its first argument and an empty second one.
    EXPECT_EQ(recorded::at(sent, 0).value("arg1"), "12");
    EXPECT_EQ(recorded::at(sent, 0).value("arg2"), "");
    const QString root = Module4::getReportPath();
    // The account numbers reach the engine as variables, separate from the fields of the rows.
    for (const QString &declared :
         {QStringLiteral("defineVariable(Debitorennr|D-10001|0x10000000)"),
          QStringLiteral("defineVariable(Sachkontennr|4400|0x10000000)"),
          QStringLiteral("defineVariable(reportpfad|%1|0x10000000)").arg(root)})
        EXPECT_TRUE(engine->calls.contains(declared)) << declared.toStdString();
    // Rows are the server's; a long text stays whole.
    const auto rows = printState().printPositionsRecordset;
    ASSERT_TRUE(rows);
    // The three rows stay three. The checklist's recordset, in contrast, gains a copy of its first
    // row.
    EXPECT_EQ(rows->RecordCount(), 3);

    // An error reply ends the print before the job starts. The routine itself asks nothing here,
    // otherwise the user would see two messages for one error.
    transactions.script("800", "**ERROR**Konto fehlt");
    engine->calls.clear();
    EXPECT_FALSE(Druckmodul::druckRechnung(QStringLiteral("12"), 0));
    EXPECT_TRUE(jobSteps().isEmpty()) << "no job without the accounts";
    EXPECT_TRUE(answers.asked().empty()) << "the transaction layer has shown the error";

    // Accounts the server does not send are said.
    transactions.script("800", TransactionServer::envelope(""));
    engine->calls.clear();
    EXPECT_FALSE(Druckmodul::druckRechnung(QStringLiteral("12"), 0));
    EXPECT_TRUE(jobSteps().isEmpty());
    // The answers were empty after the failed transaction and were not cleared since, so this one
    // text belongs to the last call alone.
    EXPECT_EQ(answers.texts(), std::vector<QString>{QStringLiteral(
                                   "Der Server hat für diesen Beleg keine Druckdaten geliefert.")});
}

// A copy flag of 6 wants a copy, 7 does not, and -1 leaves it to the user. The question comes only
// when the invoice is marked as printed and the flag is -1. An invoice that is not marked stays at
// "0" even with 6, so a first print can never become a copy.
TEST_F(InvoicePrints, CopyMarkOfEveryRow) {
    struct Case {
        const char *name;
        const char *isPrinted;
        int copyFlag;
        QList<int> answers;
        size_t questions;
        const char *mark;
    };
    const Case cases[] = {
        {"marked, ask, yes", "1", -1, {ZTBox::vbYes}, 1, "1"},
        {"marked, ask, no", "1", -1, {ZTBox::vbNo}, 1, "0"},
        {"marked, copy wanted", "1", 6, {}, 0, "1"},
        {"marked, no copy", "1", 7, {}, 0, "0"},
        {"not marked, ask", "0", -1, {}, 0, "0"},
        {"not marked, copy wanted", "0", 6, {}, 0, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the rows, so a mark that an earlier case wrote cannot be taken for the server's
        // value.
        setInvoice(QStringLiteral("12"), QString::fromLatin1(c.isPrinted));
        answers.clear();
        for (int a : c.answers)
            answers.push(a);
        engine->calls.clear();
        bool flag = false;
        EXPECT_TRUE(
            Druckmodul::druckRechnung(QStringLiteral("12"), 0, QString(), &flag, c.copyFlag));
        // Asserted before the entries are read by index, because with no question the list is
        // empty.
        ASSERT_EQ(answers.asked().size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(answers.asked()[0].title, "Bereits gedruckt");
            EXPECT_EQ(answers.asked()[0].text,
                      "Diese Rechnung wurde als gedruckt markiert. Soll die Rechnung als Kopie "
                      "gedruckt werden?");
            EXPECT_EQ(answers.asked()[0].buttons, int(ZTBox::vbYesNo));
        }
        // The mark is checked twice, in the recordset and in what the engine was given. The field
        // is defined four times for three rows, one more than there are rows.
        const auto rows = printState().printPositionsRecordset;
        ASSERT_TRUE(rows);
        for (int r = 0; r < rows->RecordCount(); ++r)
            EXPECT_EQ(rows->valueAt(r, rows->fieldIndex("is_printed")).toString(),
                      QString::fromLatin1(c.mark))
                << "row " << r;
        // Each pushed row carries the mark.
        EXPECT_EQ(
            engine->callsStartingWith(QStringLiteral("defineField(is_printed|%1|").arg(c.mark))
                .size(),
            4u);
    }
}

// The order is fixed: Kaufrechnung "1" opens the print page whatever Rechnung and the mode say,
// then Rechnung "2" fetches the PDF, and only then does the mode count. Mode 1 is the designer,
// while 0 and 2 both print locally. Kaufrechnung "2" and Rechnung "1" divert nothing.
TEST_F(InvoicePrints, OutputSettingsComeBeforeTheMode) {
    enum Out { Page, Pdf, Design, Local };
    struct Case {
        const char *kaufrechnung;
        const char *rechnung;
        int mode;
        Out out;
    };
    const Case cases[] = {
        {"1", nullptr, 1, Page},       {"1", "2", 0, Page},      {nullptr, "2", 1, Pdf},
        {"2", nullptr, 0, Local},      {nullptr, "1", 0, Local}, {nullptr, nullptr, 2, Local},
        {nullptr, nullptr, 1, Design},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("Kaufrechnung ") + (c.kaufrechnung ? c.kaufrechnung : "-") +
                     ", Rechnung " + (c.rechnung ? c.rechnung : "-") + ", mode " +
                     std::to_string(c.mode));
        // The store is kept between the cases, so a setting that is not given is overwritten with
        // an empty value; skipping it would leave the one from the case before.
        settingsStore().set(QStringLiteral("Formulare:Kaufrechnung:asPDF"),
                            c.kaufrechnung ? Variant(c.kaufrechnung) : Variant());
        settingsStore().set(QStringLiteral("Formulare:Rechnung:asPDF"),
                            c.rechnung ? Variant(c.rechnung) : Variant());
        engine->calls.clear();
        const size_t pagesBefore = pages.size();
        const size_t pdfsBefore = posts.count();
        bool flag = false;
        const bool result =
            Druckmodul::druckRechnung(QStringLiteral("12;13"), c.mode, QString(), &flag, 6);
        // Of the four ways only the local print returns true. A caller cannot tell from false
        // whether a page, a PDF or the designer was opened or the print failed.
        EXPECT_EQ(result, c.out == Local);
        EXPECT_EQ(pages.size(), pagesBefore + (c.out == Page ? 1 : 0));
        // Both invoices go out in a single post, so the count rises by one and not by two.
        EXPECT_EQ(posts.count(), pdfsBefore + (c.out == Pdf ? 1 : 0));
        EXPECT_EQ(engine->callsStartingWith(QStringLiteral("openLayoutDesigner")).size(),
                  c.out == Design ? 1u : 0u);
        EXPECT_EQ(engine->callsStartingWith(QStringLiteral("startPrintWithBox")).size(),
                  c.out == Local ? 1u : 0u);
        if (c.out == Page) {
            // The comparison ends at "_tst_=", which leaves the value after it open.
            EXPECT_EQ(recorded::last(pages).text(), "RechnungController/printRechnung [Rechnung]");
            EXPECT_TRUE(
                recorded::last(pages).params.startsWith(u"ids=12;13&_printLanguage=de&_tst_="));
        }
        if (c.out == Pdf) {
            const RecordedRequest r = posts.last();
            // The call passes the copy flag 6, which reaches the server as label 1.
            EXPECT_EQ(r.queryValue("printCopyLabel"), "1");
            EXPECT_TRUE(posted(r, "id_rechnungen", "12;13"));
            // The semicolon between the ids becomes an underscore in the file name: "12;13" gives
            // Rechnung_12_13.pdf.
            EXPECT_EQ(pdfWindows().back()->storedFileName(), "Rechnung_12_13.pdf");
        }
    }
}

TEST_F(InvoicePrints, DesignerShowsExampleValues) {
    Druckmodul::druckRechnung(0, 1, QStringLiteral("en"));
    EXPECT_EQ(service.last().param(QStringLiteral("id_rechnung")), "0");
    const auto rows = printState().printPositionsRecordset;
    ASSERT_TRUE(rows);
    // The served text of this row is "Miete 0", so the example value has replaced it. The second
    // row keeps "Maut": only the first row is shown to be changed.
    EXPECT_EQ(rows->valueAt(0, rows->fieldIndex("Bezeichnung")).toString(), "Beispiel-Bezeichnung");
    EXPECT_EQ(rows->valueAt(1, rows->fieldIndex("Bezeichnung")).toString(), "Maut");
    EXPECT_TRUE(engine->calls.contains("defineVariable(Debitorennr|D-10001|0x10000000)"));
    // The designer opens after the declarations, and the language picks its folder although the
    // data request is the same.
    EXPECT_EQ(engineSteps().last(),
              "openLayoutDesigner(Rechnung,2," +
                  projectPath(QStringLiteral("en"), QStringLiteral("kaufrechnung.lst")) + ")");

    // The designer needs the accounts as much as a print does; without them not even an option is
    // set.
    transactions.script("800", TransactionServer::envelope(""));
    engine->calls.clear();
    Druckmodul::druckRechnung(0, 1);
    EXPECT_TRUE(engineSteps().isEmpty()) << "no accounts, no designer";
}

TEST_F(InvoicePrints, ServerPdfsOfInvoicesAndProformas) {
    struct Case {
        const char *name;
        std::function<void()> print;
        const char *action;
        const char *copyLabel;
        const char *file;
        bool letterheadShown;
    };
    // This key belongs to Rechnung, so it hides the letterhead for the three invoice cases while
    // the pro-forma still shows it.
    settingsStore().set(QStringLiteral("Formulare:Rechnung:Briefpapier"), QStringLiteral("0"));
    // Without a number the file is plainly Rechnung.pdf, even for two ids; a number given by the
    // caller is appended, as in Rechnung_R-17.pdf. This differs from the PDF reached through
    // druckRechnung(), whose name carries the ids.
    const Case cases[] = {
        {"invoice", [] { Druckmodul::druckRechnungPdf(QStringLiteral("12;13")); }, "printRechnung",
         "0", "Rechnung.pdf", false},
        {"invoice as copy with number",
         [] { Druckmodul::druckRechnungPdf(QStringLiteral("12"), 0, {}, {}, {}, 6, "R-17"); },
         "printRechnung", "1", "Rechnung_R-17.pdf", false},
        {"forwarded", [] { Druckmodul::druckRechnungPdfAufruf(0, 1, QString(), 1); },
         "printRechnung", "0", "Rechnung.pdf", false},
        {"pro-forma", [] { Druckmodul::druckProforma(QStringLiteral("12"), 0, {}, 6, "P-3"); },
         "printProFormaRechnung", "1", "ProformaRechnung_P-3.pdf", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.print();
        const RecordedRequest r = posts.last();
        EXPECT_EQ(r.queryValue("action"), c.action);
        EXPECT_EQ(r.queryValue("printCopyLabel"), c.copyLabel);
        // Windows of earlier cases stay open, so the last child found is taken as the one of this
        // print.
        EXPECT_EQ(pdfWindows().back()->storedFileName(), QString::fromLatin1(c.file));
        EXPECT_EQ(pdfWindows().back()->letterheadShown(), c.letterheadShown);
    }
    // The first post came from the first case, and both ids stand in one field.
    EXPECT_TRUE(posted(recorded::first(posts.requests()), "id_rechnungen", "12;13"));
    // The server builds these PDFs itself, so no rows are fetched through the client service.
    EXPECT_EQ(service.count(), 0u);
}

// Invoice ids come from lists of the server's rows: one that is no id stops
// the print before anything is asked or fetched, and the user is told which.
TEST_F(InvoicePrints, AnIdThatIsNoIdStopsEveryInvoicePrint) {
    struct Case {
        const char *name;
        std::function<void()> print;
        const char *refused;
    };
    // The value "1" does not divert to a PDF, so the batch case goes the local way and has to be
    // stopped there too.
    settingsStore().set(QStringLiteral("Formulare:Rechnung:asPDF"), QStringLiteral("1"));
    // In "12;13x" and "12;0" the first id is good, so the whole list has to be checked before the
    // work begins. A 0 is refused in a list to print, although the designer uses 0 by itself for
    // its example.
    const Case cases[] = {
        {"one PDF", [] { Druckmodul::druckRechnungPdf(QStringLiteral("12;13x")); }, "13x"},
        {"pro-forma", [] { Druckmodul::druckProforma(QStringLiteral("-4")); }, "-4"},
        {"batch", [] { Druckmodul::druckRechnung(QStringLiteral("12;0"), 0); }, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        c.print();
        ASSERT_EQ(answers.asked().size(), 1u);
        // The message ends with the refused id in quotes; for "12;13x" that is "13x" and not the
        // whole list.
        EXPECT_TRUE(answers.asked()[0].text.endsWith(u'"' + QString::fromLatin1(c.refused) + u'"'))
            << answers.asked()[0].text.toStdString();
    }
    // Checked once after all cases: no request, page, window or transaction may have come from any
    // of them, not even for the good id 12.
    EXPECT_EQ(posts.count(), 0u);
    EXPECT_EQ(service.count(), 0u);
    EXPECT_TRUE(pdfWindows().empty());
    EXPECT_TRUE(pages.empty());
    EXPECT_TRUE(transactions.received().empty());
}

TEST_F(InvoicePrints, InvoicePdfSaysWhetherItArrived) {
    EXPECT_TRUE(Druckmodul::druckRechnungPdf(QStringLiteral("12")));
    // Registering the same action again has to take the place of the PDF scripted in SetUp(). The
    // reply is then a 404 with HTML, and the routine must report false instead of showing it as a
    // document.
    posts.on(QStringLiteral("RechnungController"), QStringLiteral("printRechnung"),
             PdfService::Document{404, "text/html", "nicht gefunden"});
    EXPECT_FALSE(Druckmodul::druckRechnungPdf(QStringLiteral("13")));
}
