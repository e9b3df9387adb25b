/*
 * Runs HtmlReportEngine through whole print jobs and checks the finished PDF or HTML. In a pushed
 * job the test calls startPrint, printPage, printRow and printTableEnd itself and reacts to
 * RepeatData; in a pulled job printProject fetches the records through the define events. Hooks in
 * ReportDialogs answer the options dialog, the preview and the question for a file; they are
 * shared, so the fixture clears them around each test. exportPdf ends a pushed job as a PDF in the
 * temporary folder, where the helpers read its pages back.
 */
#include "platform/report/htmlreportengine.h"
#include "platform/report/reportdialogs.h"
#include "platform/report/reportoptionsdialog.h"
#include "platform/report/reportpreviewdialog.h"
#include "reporttestutil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// The macro has to be a string literal, because the compiler joins it with the path that follows.
const QString invoiceProject = QStringLiteral(ZANTOR_FIXTURES "/demo/reports/de/kaufrechnung.lst");

class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReportDialogs::clearHooks();
        // Collects the engine's messages. A fallback to the default layout is reported here, so an
        // empty list shows that the project itself was used.
        engine.setStatusHandler([this](const QString &text) { status << text; });
        // Saved printer configurations land below the temporary folder and disappear with it.
        engine.setConfigurationFolder(dir.filePath(QStringLiteral("config")));
    }
    void TearDown() override { ReportDialogs::clearHooks(); }

    QString project(const QString &name, const QByteArray &content) {
        const QString file = dir.filePath(name);
        // EXPECT is used because the function returns a value; the ASSERT macros compile only in
        // functions that return void.
        EXPECT_TRUE(writeFile(file, content));
        return file;
    }

    // Ends the running job as a quiet PDF export into the test folder.
    QString exportPdf(const QString &name) {
        // File, folder and quiet mode have to be set before endPrint, because that call writes the
        // PDF.
        engine.setExporterParameter(1, QStringLiteral("PDF"), QStringLiteral("Export.File"), name);
        engine.setExporterParameter(1, QStringLiteral("PDF"), QStringLiteral("Export.Path"),
                                    dir.path());
        engine.setExporterParameter(1, QStringLiteral("PDF"), QStringLiteral("Export.Quiet"),
                                    QStringLiteral("1"));
        EXPECT_EQ(engine.setExportTarget(2, QStringLiteral("PDF")), ReportEngine::Ok);
        EXPECT_EQ(engine.endPrint(0), ReportEngine::Ok) << engine.lastError().toStdString();
        return dir.filePath(name);
    }

    // The preview loop of the print routines: declare, page, rows, table end.
    int pushRows(int count, const QString &prefix = QStringLiteral("Artikel")) {
        int pageBreaks = 0;
        engine.printPage();
        for (int i = 1; i <= count; ++i) {
            engine.defineField(QStringLiteral("Position"), QString::number(i),
                               ReportEngine::TypeText);
            engine.defineField(QStringLiteral("Bezeichnung"), prefix + QString::number(i),
                               ReportEngine::TypeText);
            engine.defineField(QStringLiteral("Menge"), QStringLiteral("1"),
                               ReportEngine::TypeNumber);
            // RepeatData means that the row did not fit and was not printed. The fields keep their
            // values, so after a new page the same row is offered again; without this loop one row
            // would be lost at each page break.
            while (engine.printRow() == ReportEngine::RepeatData) {
                ++pageBreaks;
                engine.printPage();
            }
        }
        // The table end is repeated in the same way but without printPage(), because here the
        // engine moves to the new page itself.
        while (engine.printTableEnd() == ReportEngine::RepeatData)
            ++pageBreaks;
        return pageBreaks;
    }

    // Declared before the engine and so destroyed after it, which keeps the folder in place for as
    // long as the engine exists.
    QTemporaryDir dir;
    HtmlReportEngine engine;
    QStringList status;
};

TEST_F(ReportEngineTest, TwoPageInvoiceRepeatsHeaderAndNumbersPages) {
    engine.defineVariable(QStringLiteral("Debitorennr"), QStringLiteral("D-4711"),
                          ReportEngine::TypeText);
    engine.defineVariable(QStringLiteral("___NiederlassungFirma"),
                          QStringLiteral("Demo Nutzfahrzeuge GmbH"), ReportEngine::TypeText);
    engine.defineField(QStringLiteral("Rechnungsnummer"), QStringLiteral("R-17"),
                       ReportEngine::TypeText);
    ASSERT_EQ(engine.startPrintWithBox(ReportEngine::ProjectList, invoiceProject, 2048, 2, nullptr,
                                       QStringLiteral("Rechnung")),
              ReportEngine::Ok);
    // The 50 rows fill more than one page but not more than two, so exactly one call asks for a
    // repeat.
    EXPECT_EQ(pushRows(50), 1);
    EXPECT_EQ(engine.jobPageCount(), 2);
    const QString pdf = exportPdf(QStringLiteral("rechnung.pdf"));
    EXPECT_TRUE(status.isEmpty()) << status.join(u'\n').toStdString();

    ASSERT_EQ(pdfPageCount(pdf), 2);
    const QString first = pdfPageText(pdf, 0);
    const QString second = pdfPageText(pdf, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Debitor: D-4711"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Artikel1")));
    EXPECT_FALSE(first.contains(QStringLiteral("Artikel50")));
    // Page 1 shows the total number of pages, which is known only when the last row and the table
    // end are placed, so it cannot be filled in while the rows are being pushed.
    EXPECT_TRUE(first.contains(QStringLiteral("Seite 1 von 2")));
    // Page 2: the page header with a variable, the repeated table header, the
    // last row, the table end and its number.
    EXPECT_TRUE(second.contains(QStringLiteral("Demo Nutzfahrzeuge GmbH"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Bezeichnung")));
    EXPECT_TRUE(second.contains(QStringLiteral("Artikel50")));
    EXPECT_TRUE(second.contains(QStringLiteral("Rechnungsbetrag")));
    EXPECT_TRUE(second.contains(QStringLiteral("Seite 2 von 2")));
    // The customer block belongs to the first page alone and must not come back with the page
    // header.
    EXPECT_FALSE(second.contains(QStringLiteral("Debitor: D-4711")));
}

TEST_F(ReportEngineTest, RowsThatFitOnePageNeedNoSecondPage) {
    engine.startPrintWithBox(ReportEngine::ProjectList, invoiceProject, 2048, 2, nullptr,
                             QStringLiteral("Rechnung"));
    EXPECT_EQ(pushRows(3), 0);
    EXPECT_EQ(pdfPageCount(exportPdf(QStringLiteral("kurz.pdf"))), 1);
}

TEST_F(ReportEngineTest, TableEndThatDoesNotFitMovesToANewPage) {
    // The 25 paragraphs are too tall for the space below a full table but still fit on a page of
    // their own, which is what the two calls of printTableEnd below depend on.
    QByteArray tallEnd;
    for (int i = 0; i < 25; ++i)
        tallEnd += "<p>Summenzeile " + QByteArray::number(i) + "</p>\n";
    const QString file = project(
        QStringLiteral("ende.lst"),
        "<!-- zantor-report 1 -->\n<table width=\"100%\" border=\"1\">"
        "<thead><tr><th>Bezeichnung</th></tr></thead>{{#_rows}}<tr><td>{{Bezeichnung}}</td></tr>"
        "{{/_rows}}</table>\n{{#_tableEnd}}" +
            tallEnd + "{{/_tableEnd}}\n");

    // How many rows fill the first page exactly.
    engine.startPrint(ReportEngine::ProjectList, file, 256);
    engine.printPage();
    int capacity = 0;
    // Counts the rows accepted before the first RepeatData. The refused row is not counted, since
    // break leaves the loop before ++capacity runs.
    for (;; ++capacity) {
        engine.defineField(QStringLiteral("Bezeichnung"), QStringLiteral("Zeile"),
                           ReportEngine::TypeText);
        if (engine.printRow() == ReportEngine::RepeatData)
            break;
    }
    ASSERT_GT(capacity, 5);

    // Starting again drops the measuring job, which was never ended. The same rows are then
    // replayed up to the measured number, so none of them may ask for a new page.
    engine.startPrint(ReportEngine::ProjectList, file, 256);
    engine.printPage();
    for (int i = 0; i < capacity; ++i) {
        engine.defineField(QStringLiteral("Bezeichnung"), QStringLiteral("Zeile"),
                           ReportEngine::TypeText);
        ASSERT_EQ(engine.printRow(), ReportEngine::Ok);
    }
    // The first call finds no room and asks for a repeat; the second one places the block on page
    // 2. It moves as a whole, so not even Summenzeile 0 may be left on page 1.
    EXPECT_EQ(engine.printTableEnd(), ReportEngine::RepeatData);
    EXPECT_EQ(engine.printTableEnd(), ReportEngine::Ok);
    const QString pdf = exportPdf(QStringLiteral("ende.pdf"));
    ASSERT_EQ(pdfPageCount(pdf), 2);
    EXPECT_FALSE(pdfPageText(pdf, 0).contains(QStringLiteral("Summenzeile 0")));
    EXPECT_TRUE(pdfPageText(pdf, 1).contains(QStringLiteral("Summenzeile 24")));
}

TEST_F(ReportEngineTest, DataIsShownAsTextNeverAsMarkupOrTemplateCode) {
    // Puts the data in each kind of place: double and triple braces, a row field, a variable
    // declared as HTML, and the tag {{> Notiz}}, which in Mustache syntax includes another
    // template by name.
    const QString file =
        project(QStringLiteral("text.crd"),
                "<!-- zantor-report 1 -->\n<p>A:{{Notiz}}</p>\n<p>B:{{{Notiz}}}</p>\n"
                "{{#_rows}}<p>R:{{Text}}</p>{{/_rows}}\n<p>H:{{Info_HTML}}</p>\n"
                "{{> Notiz}}\n");
    // In these cases the shown text equals the value: markup and braces have to reach the page as
    // visible characters, even through the triple braces, which in Mustache switch escaping off.
    struct Case {
        const char *value;
        const char *shown;
    } cases[] = {
        {"<b>fett</b>", "<b>fett</b>"},
        {"{{x}}", "{{x}}"},
        {"{{{x}}} & {{#x}}y{{/x}}", "{{{x}}} & {{#x}}y{{/x}}"},
        {"</p><h1>gross</h1>", "</p><h1>gross</h1>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const QString value = QString::fromUtf8(c.value);
        // Reveals a second rendering pass: if the engine treated a filled-in value as template
        // code, the {{x}} inside it would turn into GEHEIM, which the page must not contain.
        engine.defineVariable(QStringLiteral("x"), QStringLiteral("GEHEIM"),
                              ReportEngine::TypeText);
        engine.defineVariable(QStringLiteral("Notiz"), value, ReportEngine::TypeText);
        engine.defineVariable(QStringLiteral("Info_HTML"),
                              QStringLiteral("<b>fett</b><script>alert(1)</script><img "
                                             "src=\"/etc/passwd\"> {{x}}"),
                              ReportEngine::TypeHtml);
        engine.startPrint(ReportEngine::ProjectCard, file, 256);
        engine.printPage();
        engine.defineField(QStringLiteral("Text"), value, ReportEngine::TypeText);
        engine.printRow();
        const QString pdf = exportPdf(QStringLiteral("text.pdf"));
        const QString text = pdfPageText(pdf, 0);
        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_TRUE(text.contains(QStringLiteral("A:") + shown)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("B:") + shown));
        EXPECT_TRUE(text.contains(QStringLiteral("R:") + shown));
        EXPECT_FALSE(text.contains(QStringLiteral("GEHEIM")));
        // A value declared as HTML keeps its formatting and nothing else.
        EXPECT_TRUE(text.contains(QStringLiteral("H:fett {{x}}")));
        // The script element has to go together with its content. Removing only the tags would
        // leave alert(1) behind as text.
        EXPECT_FALSE(text.contains(QStringLiteral("alert")));
    }
}

// A server flag "0" keeps a section out like an empty value; the value itself
// still shows as it came, in the header as in a row.
TEST_F(ReportEngineTest, SectionsOverAFlagZeroStayOut) {
    // The inverted section is written with blanks, as {{^ kopie }} and {{/ kopie }}, and has to
    // refer to the same name as {{kopie}}.
    const QString file = project(
        QStringLiteral("flag.lst"),
        "<!-- zantor-report 1 -->\n<p>{{#flag}}JA{{/flag}}{{^flag}}NEIN{{/flag}} "
        "Wert:{{flag}}</p>\n"
        "{{#_rows}}<p>R{{#kopie}}KOPIE{{/kopie}}{{^ kopie }}ORIGINAL{{/ kopie }}:{{kopie}}</p>"
        "{{/_rows}}\n");
    // Only the empty value and exactly 0 count as off. The value is compared as text and not as a
    // number, so 00 shows the section: the header reads JA Wert:00.
    struct Case {
        const char *value;
        const char *header;
        const char *row;
    } cases[] = {
        {"1", "JA Wert:1", "RKOPIE:1"},
        {"0", "NEIN Wert:0", "RORIGINAL:0"},
        {"", "NEIN Wert:", "RORIGINAL:"},
        {"00", "JA Wert:00", "RKOPIE:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // flag is a variable declared before the job, while kopie is a field declared after the
        // page has begun, so the rule is checked for both kinds of data.
        engine.defineVariable(QStringLiteral("flag"), QString::fromLatin1(c.value),
                              ReportEngine::TypeText);
        engine.startPrint(ReportEngine::ProjectList, file, 256);
        engine.printPage();
        engine.defineField(QStringLiteral("kopie"), QString::fromLatin1(c.value),
                           ReportEngine::TypeText);
        engine.printRow();
        const QString text = pdfPageText(exportPdf(QStringLiteral("flag.pdf")), 0);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.header))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.row))) << text.toStdString();
        EXPECT_TRUE(status.isEmpty()) << status.join(u'\n').toStdString();
    }
}

TEST_F(ReportEngineTest, CancelInTheOptionsDialogEndsTheJob) {
    int shown = 0;
    // Returning Rejected acts as a user's cancel. The cast checks that the dialog shown really is
    // the options dialog.
    ReportDialogs::setExecHook([&](QDialog &dialog) {
        ++shown;
        EXPECT_NE(qobject_cast<ReportOptionsDialog *>(&dialog), nullptr);
        return int(QDialog::Rejected);
    });
    engine.defineVariable(QStringLiteral("Titel"), QStringLiteral("x"), ReportEngine::TypeText);
    engine.startPrintWithBox(ReportEngine::ProjectList, invoiceProject, 2048, 2, nullptr,
                             QStringLiteral("Rechnung"));
    EXPECT_EQ(engine.printOptionsDialog(nullptr, QStringLiteral("Rechnung")),
              ReportEngine::Cancelled);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(engine.jobActive());
    // A cancel also clears the declared variables, so a later job cannot pick up Titel from this
    // one.
    EXPECT_TRUE(engine.declaredVariables().isEmpty());
    // With the job gone the print calls answer NoJob and not RepeatData, so a print loop like the
    // one in pushRows comes to an end.
    EXPECT_EQ(engine.printPage(), ReportEngine::NoJob);
    EXPECT_EQ(engine.endPrint(0), ReportEngine::NoJob);
    EXPECT_TRUE(engine.previewFile().isEmpty());

    // The pulling job asks no record after a cancel.
    int events = 0;
    engine.setCmndDefineVariables([&](int, bool, int &, int &) { ++events; });
    // The hook from above is still set and cancels the dialog that printProject opens. That dialog
    // comes before the first event, which is why the count stays at 0.
    EXPECT_EQ(engine.printProject(0, ReportEngine::ProjectCard, invoiceProject, 0, 2048, 0, nullptr,
                                  QStringLiteral("Karte"), -1, QString()),
              ReportEngine::Cancelled);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(engine.jobActive());
}

TEST_F(ReportEngineTest, PulledCardsUseTheFirstRecordOnlyForTheNames) {
    const QString file =
        project(QStringLiteral("karte.crd"), "<!-- zantor-report 1 -->\n<p>Karte {{Name}}</p>\n");
    // Four records give three cards. The first call, with progress -1, takes r1 for the names
    // only; the calls after it deliver r2, r3 and the second r1, and these are the pages printed.
    const QStringList records = {QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3"),
                                 QStringLiteral("r1")};
    int current = 0;
    QList<int> progress;
    engine.setCmndDefineVariables([&](int, bool, int &nProgressInPerc, int &pbLastRec) {
        progress << nProgressInPerc;
        engine.defineVariable(QStringLiteral("Name"), records.at(current), ReportEngine::TypeText);
        // The flag is set together with the last record and not one call later. Another call would
        // read records.at(4), beyond the end of the list.
        if (++current == records.size())
            pbLastRec = 1;
    });
    ReportDialogs::setExecHook([](QDialog &dialog) {
        // The cast relies on the options dialog being the one that printProject opens. The target
        // is chosen before the hook returns Accepted, as a user would do it.
        static_cast<ReportOptionsDialog &>(dialog).setTarget(ReportOutput::Target::PdfFile);
        return int(QDialog::Accepted);
    });
    const QString out = dir.filePath(QStringLiteral("karten.pdf"));
    // Answers the question for the output file; the engine writes the PDF to the path returned
    // here.
    ReportDialogs::setFileHook([&](const QString &, const QString &) { return out; });
    EXPECT_EQ(engine.printProject(0, ReportEngine::ProjectCard, file, 0, 2048, 0, nullptr,
                                  QStringLiteral("Karte"), -1, QString()),
              ReportEngine::Ok);
    EXPECT_EQ(progress.first(), -1);
    ASSERT_EQ(pdfPageCount(out), 3);
    EXPECT_TRUE(pdfPageText(out, 0).contains(QStringLiteral("Karte r2")));
    EXPECT_TRUE(pdfPageText(out, 1).contains(QStringLiteral("Karte r3")));
    EXPECT_TRUE(pdfPageText(out, 2).contains(QStringLiteral("Karte r1")));
}

TEST_F(ReportEngineTest, PulledListsSkipTheExampleRowAndDeclareTheHeaderOnce) {
    const QString file =
        project(QStringLiteral("liste.lst"),
                "<!-- zantor-report 1 -->\n<p>Kopf {{Kunde}} Spalte {{Text}}</p>\n"
                "{{#_rows}}<p>Zeile {{Text}}</p>{{/_rows}}\n"
                "{{#_tableEnd}}{{#_lastRow}}<p>Ende {{Text}}</p>{{/_lastRow}}{{/_tableEnd}}\n");
    // The first entry only supplies names and is not printed as a row, so three entries give the
    // two lines a and b.
    const QStringList rows = {QStringLiteral("Beispiel"), QStringLiteral("a"), QStringLiteral("b")};
    int row = 0;
    int headerEvents = 0;
    engine.setCmndDefineVariables([&](int, bool, int &nProgressInPerc, int &) {
        // Only the names call declares the customer. Kunde has to keep that value until the page
        // is printed, since the other calls leave it alone.
        if (nProgressInPerc != -1)
            return;
        ++headerEvents;
        engine.defineVariable(QStringLiteral("Kunde"), QStringLiteral("Huber"),
                              ReportEngine::TypeText);
    });
    engine.setCmndDefineFields([&](int, bool, int &, int &pbLastRec) {
        engine.defineField(QStringLiteral("Text"), rows.at(row), ReportEngine::TypeText);
        // Reports the end along with the last row, so rows.at(row) is not asked for a fourth
        // entry.
        if (++row == rows.size())
            pbLastRec = 1;
    });
    ReportDialogs::setExecHook([](QDialog &dialog) {
        static_cast<ReportOptionsDialog &>(dialog).setTarget(ReportOutput::Target::HtmlFile);
        return int(QDialog::Accepted);
    });
    const QString out = dir.filePath(QStringLiteral("liste.html"));
    ReportDialogs::setFileHook([&](const QString &, const QString &) { return out; });
    EXPECT_EQ(engine.printProject(0, ReportEngine::ProjectList, file, 0, 2048, 0, nullptr,
                                  QStringLiteral("Liste"), -1, QString()),
              ReportEngine::Ok);
    const QString html = fileText(out);
    EXPECT_EQ(headerEvents, 1);
    EXPECT_TRUE(html.contains(QStringLiteral("Kopf Huber")));
    EXPECT_FALSE(html.contains(QStringLiteral("Zeile Beispiel")));
    EXPECT_TRUE(html.contains(QStringLiteral("Zeile a")));
    EXPECT_TRUE(html.contains(QStringLiteral("Zeile b")));
    // The page begins with the names row's values in force; the last row is
    // there for totals at the table end.
    EXPECT_TRUE(html.contains(QStringLiteral("Spalte Beispiel")));
    EXPECT_TRUE(html.contains(QStringLiteral("Ende b")));
}

TEST_F(ReportEngineTest, ProjectsThatAreNotOursPrintWithTheDefaultLayout) {
    // A missing file, foreign bytes, a marker with another version and an unclosed section each
    // lead to the default layout with one message. Version 2 counts as a foreign format, although
    // the rest of that text is an ordinary template.
    struct Case {
        const char *name;
        QByteArray content; // empty: no file
        const char *status;
    } cases[] = {
        {"fehlt.lst", {}, "Druckvorlage nicht gefunden, Standardlayout:"},
        {"fremd.lst", QByteArray("\x00\x17LST\x01\x02 binary project", 22),
         "Druckvorlage in fremdem Format, Standardlayout:"},
        {"alt.lst", "<!-- zantor-report 2 -->\n<p>{{Kunde}}</p>",
         "Druckvorlage in fremdem Format, Standardlayout:"},
        {"kaputt.lst", "<!-- zantor-report 1 -->\n{{#_rows}}<p>{{Text}}</p>",
         "Druckvorlage fehlerhaft, Standardlayout:"},
    };
    // The default layout puts declared names on the page by itself. This pattern takes out those
    // that begin with an underscore, so the value of _NiederlassungOrt must not appear.
    engine.setDefaultLayoutHiddenNames({QStringLiteral("_*")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The handler keeps appending to the same list, so it is emptied for each case; otherwise
        // the count of one message would hold only for the first.
        status.clear();
        const QString file = c.content.isEmpty() ? dir.filePath(QString::fromUtf8(c.name))
                                                 : project(QString::fromUtf8(c.name), c.content);
        engine.defineVariable(QStringLiteral("Kunde"), QStringLiteral("Huber & Söhne"),
                              ReportEngine::TypeText);
        engine.defineVariable(QStringLiteral("_NiederlassungOrt"), QStringLiteral("Versteckt"),
                              ReportEngine::TypeText);
        engine.startPrintWithBox(ReportEngine::ProjectList, file, 2048, 2, nullptr,
                                 QStringLiteral("Mietvertrag"));
        // The message is there as soon as the job has started, before a page is printed, and it
        // names the file concerned.
        ASSERT_EQ(status.size(), 1);
        EXPECT_TRUE(status.first().startsWith(QString::fromUtf8(c.status)))
            << status.first().toStdString();
        EXPECT_TRUE(status.first().contains(QString::fromUtf8(c.name)));
        engine.printPage();
        engine.defineField(QStringLiteral("Kennzeichen"), QStringLiteral("M-ZT 42"),
                           ReportEngine::TypeText);
        engine.printRow();
        engine.printTableEnd();
        const QString text = pdfPageText(exportPdf(QStringLiteral("standard.pdf")), 0);
        // Without a template nothing says where the data belongs, so the default layout shows the
        // job title and the names as well as the values. The ampersand has to arrive as a plain
        // character.
        EXPECT_TRUE(text.contains(QStringLiteral("Mietvertrag"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Kunde")));
        EXPECT_TRUE(text.contains(QStringLiteral("Huber & Söhne")));
        EXPECT_TRUE(text.contains(QStringLiteral("Kennzeichen")));
        EXPECT_TRUE(text.contains(QStringLiteral("M-ZT 42")));
        EXPECT_FALSE(text.contains(QStringLiteral("Versteckt")));
    }
}

TEST_F(ReportEngineTest, PreviewShowsTheJobAndItsFilesGoAfterwards) {
    engine.startPrintWithBox(ReportEngine::ProjectList, invoiceProject, 2048, 2, nullptr,
                             QStringLiteral("Rechnung"));
    pushRows(50);
    // No export target was set, so the job ends as a preview file, whose path the engine then
    // gives out.
    ASSERT_EQ(engine.endPrint(0), ReportEngine::Ok);
    const QString file = engine.previewFile();
    ASSERT_TRUE(QFile::exists(file));
    // Stays 0 if the hook is not called, so a preview that does not open fails the check below.
    int pages = 0;
    ReportDialogs::setExecHook([&](QDialog &dialog) {
        auto *preview = qobject_cast<ReportPreviewDialog *>(&dialog);
        // EXPECT records the failure but goes on, so the pointer is tested once more before it is
        // used.
        EXPECT_NE(preview, nullptr);
        if (preview)
            pages = preview->pageCount();
        return int(QDialog::Rejected);
    });
    engine.showPreview(invoiceProject, QString(), nullptr);
    EXPECT_EQ(pages, 2);
    // The preview file remains on disk until this call, which is given the same project as
    // showPreview.
    engine.deletePreviewFiles(invoiceProject, QString());
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ReportEngineTest, SavedPrinterConfigurationCarriesTheChoiceToTheNextJob) {
    ReportDialogs::setExecHook([](QDialog &dialog) {
        static_cast<ReportOptionsDialog &>(dialog).setTarget(ReportOutput::Target::HtmlFile);
        return int(QDialog::Accepted);
    });
    engine.startPrintWithBox(ReportEngine::ProjectList, invoiceProject, 2048, 2, nullptr,
                             QStringLiteral("Rechnung"));
    ASSERT_EQ(engine.printOptionsDialog(nullptr, QString()), ReportEngine::Ok);
    // Saves the target that the dialog has just set, before the next startPrint puts it back to
    // the preview. In the file name each ~ becomes _, so curconfig.~~~ is stored as curconfig.___.
    ASSERT_EQ(engine.copyPrinterConfiguration(QStringLiteral("curconfig.~~~"),
                                              ReportEngine::SaveConfiguration),
              ReportEngine::Ok);
    // The name stays inside the configuration folder.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("config"))).entryList(QDir::Files),
              QStringList{QStringLiteral("curconfig.___")});

    // A job without the dialog goes to the preview until the choice is restored.
    engine.startPrint(ReportEngine::ProjectList, invoiceProject, 256);
    EXPECT_EQ(engine.output().target, ReportOutput::Target::Preview);

    // The second engine shares nothing with the first but the folder, so a target that comes back
    // must have been read from the saved file.
    HtmlReportEngine next;
    next.setConfigurationFolder(dir.filePath(QStringLiteral("config")));
    next.startPrint(ReportEngine::ProjectList, invoiceProject, 256);
    // startPrint alone restores nothing. Only the explicit restore after it changes the target
    // from the preview to the HTML file.
    EXPECT_EQ(next.output().target, ReportOutput::Target::Preview);
    EXPECT_EQ(next.copyPrinterConfiguration(QStringLiteral("curconfig.~~~"),
                                            ReportEngine::RestoreConfiguration),
              ReportEngine::Ok);
    EXPECT_EQ(next.output().target, ReportOutput::Target::HtmlFile);
    // Nothing was saved under this name, so the restore reports Failed.
    EXPECT_EQ(next.copyPrinterConfiguration(QStringLiteral("../../fehlt"),
                                            ReportEngine::RestoreConfiguration),
              ReportEngine::Failed);
}

} // namespace
