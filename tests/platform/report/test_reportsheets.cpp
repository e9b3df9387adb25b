// Whole prints against their recorded output: page breaks, the text of every
// sheet and where each line of it stands, headers and footers per sheet with
// their page numbers. A change to how the engine lays out must leave these
// prints as they were.
//
// ZANTOR_WRITE_PRINTS=1 records the output anew (after a deliberate change
// of the layout only).

#include "platform/report/htmlreportengine.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportproject.h"
#include "reporttestutil.h"

#include <gtest/gtest.h>

#include <QPdfDocument>
#include <QTemporaryDir>

namespace {

const QString recordedFolder = QStringLiteral(ZANTOR_FIXTURES "/report-prints/");

// Rounds to tenths so that finer differences don't reach the recorded text: 12.34 becomes 123,
// then "12.3". A whole number keeps its decimal, 595 gives "595.0", and since qRound returns an
// int, -0.04 gives "0.0" and not "-0.0".
QString number(qreal v) {
    return QString::number(qRound(v * 10) / 10.0, 'f', 1);
}

// Every sheet: its lines of text, each with the rectangle it covers.
QString sheetsOf(const QString &pdfFile) {
    QPdfDocument pdf;
    // A PDF that can't be loaded yields a text of its own, so the comparison fails where the sheet
    // count should stand.
    if (pdf.load(pdfFile) != QPdfDocument::Error::None)
        return QStringLiteral("unreadable PDF\n");
    QString out = QStringLiteral("sheets %1\n").arg(pdf.pageCount());
    for (int page = 0; page < pdf.pageCount(); ++page) {
        const QSizeF size = pdf.pagePointSize(page);
        out += QStringLiteral("== sheet %1 (%2 x %3)\n")
                   .arg(page + 1)
                   .arg(number(size.width()), number(size.height()));
        const QString text = pdf.getAllText(page).text();
        qsizetype start = 0;
        // The lines are cut by hand because the rectangle is asked for by position in the page's
        // whole text, which a plain split would lose.
        while (start < text.size()) {
            qsizetype end = text.indexOf(u'\n', start);
            if (end < 0)
                end = text.size();
            qsizetype length = end - start;
            // A line may end in "\r\n". With "Ab\r\nC" the newline is at 3, so the length 3
            // shrinks to 2 and the next line starts at 4.
            if (length > 0 && text.at(start + length - 1) == u'\r')
                --length;
            if (length > 0) {
                const QRectF r =
                    pdf.getSelectionAtIndex(page, int(start), int(length)).boundingRectangle();
                // One arg() call with all five strings fills the places in a single pass, so a
                // "%1" within the printed text is left as it stands.
                out += QStringLiteral("%1 %2 %3 %4 | %5\n")
                           .arg(number(r.x()), number(r.y()), number(r.width()), number(r.height()),
                                text.mid(start, length));
            }
            start = end + 1;
        }
    }
    return out;
}

// Each test gets an engine and a temporary folder of its own. The order is the same throughout:
// define variables, start the print, push rows or pages, then export, which ends the job.
class ReportSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Returns texts untranslated, so the recorded prints don't depend on a language.
        engine.setTranslator([](const QString &t) { return t; });
    }

    QString project(const QString &name, const QByteArray &content) {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(writeFile(file, content));
        return file;
    }

    // Ends the running print and returns the path of the exported file. Rows and pages must be
    // pushed before, and a further export needs a new startPrint. The parameters and the target
    // are set first because endPrint is called last.
    QString exportAs(const QString &exporter, const QString &name) {
        engine.setExporterParameter(1, exporter, QStringLiteral("Export.File"), name);
        engine.setExporterParameter(1, exporter, QStringLiteral("Export.Path"), dir.path());
        engine.setExporterParameter(1, exporter, QStringLiteral("Export.Quiet"),
                                    QStringLiteral("1"));
        EXPECT_EQ(engine.setExportTarget(2, exporter), ReportEngine::Ok);
        EXPECT_EQ(engine.endPrint(0), ReportEngine::Ok) << engine.lastError().toStdString();
        return dir.filePath(name);
    }

    using Row = QList<QPair<QString, QString>>;
    // The print routines' loop: rows until the table end; a full page gets the
    // variables of the next one before it begins.
    QString pushRows(const QList<Row> &rows, const std::function<void(int)> &nextPage = {}) {
        // Returns two lines that head the recorded output: the 1-based numbers of the rows that
        // asked for a new page, then the page count. If the row at index 24 is refused, " 25" is
        // added.
        QString breaks = QStringLiteral("breaks before rows:");
        engine.printPage();
        // Counts the page just begun, so the first break hands 2 to nextPage.
        int pages = 1;
        for (int i = 0; i < rows.size(); ++i) {
            for (const auto &[name, value] : rows[i])
                engine.defineField(name, value, ReportEngine::TypeText);
            // RepeatData means the row has to be pushed again. Its fields were defined before this
            // loop and are not defined again, so nextPage must not change them.
            while (engine.printRow() == ReportEngine::RepeatData) {
                breaks += u' ' + QString::number(i + 1);
                if (nextPage)
                    nextPage(++pages);
                engine.printPage();
            }
        }
        while (engine.printTableEnd() == ReportEngine::RepeatData)
            breaks += QStringLiteral(" end");
        // The page count is read here, while the job is still open; the callers export afterwards.
        return breaks + QStringLiteral("\npages %1\n").arg(engine.jobPageCount());
    }

    // The assertions in here leave just this method and not the test that called it, so the tests
    // call it as their last step.
    void expectRecorded(const QString &name, const QString &output) {
        const QString file = recordedFolder + name;
        // When recording, the output replaces the file and nothing is compared.
        if (qEnvironmentVariableIntValue("ZANTOR_WRITE_PRINTS") == 1) {
            ASSERT_TRUE(writeFile(file, output.toUtf8()));
            return;
        }
        const QStringList want = fileText(file).split(u'\n');
        const QStringList got = output.split(u'\n');
        // An empty text splits into one empty string, so an empty record stops here with its file
        // name instead of failing on the first line below.
        ASSERT_FALSE(want.value(0).isEmpty()) << "no recorded print " << file.toStdString();
        // The first differing line says where the print moved.
        for (qsizetype i = 0; i < qMax(want.size(), got.size()); ++i)
            ASSERT_EQ(got.value(i).toStdString(), want.value(i).toStdString())
                << name.toStdString() << " line " << i + 1;
    }

    void define(const char *name, const QString &value) {
        engine.defineVariable(QString::fromLatin1(name), value, ReportEngine::TypeText);
    }

    // Declared before the engine and so destroyed after it: the folder still exists while the
    // engine is torn down.
    QTemporaryDir dir;
    HtmlReportEngine engine;
};

TEST_F(ReportSheetsTest, InvoiceOfManyRowsKeepsItsSheets) {
    define("___NiederlassungFirma", QStringLiteral("Demo Nutzfahrzeuge GmbH"));
    define("___NiederlassungStrasse", QStringLiteral("Hafenstraße 12"));
    define("___NiederlassungPLZ", QStringLiteral("20457"));
    define("___NiederlassungOrt", QStringLiteral("Hamburg"));
    define("___NiederlassungTelefon", QStringLiteral("040 123456"));
    define("Kunde_Name", QStringLiteral("Nordbau Transporte GmbH"));
    define("Rechnungsnummer", QStringLiteral("R-4711"));
    define("Debitorennr", QStringLiteral("10001"));
    define("Summe_Brutto", QStringLiteral("123.456,78 €"));
    engine.startPrint(ReportEngine::ProjectList,
                      QStringLiteral(ZANTOR_FIXTURES "/demo/reports/de/kaufrechnung.lst"), 256);
    QList<Row> rows;
    for (int i = 1; i <= 160; ++i) {
        // Now and then a text that wraps, and numbers that grow a digit.
        QString text = QStringLiteral("Miete Sattelzug HH-DN %1").arg(i * 7);
        if (i % 23 == 0)
            text += QStringLiteral(", Zeitraum 15.12.–31.12.2026, mit Anhänger, Kühlaufbau und "
                                   "Ladebordwand, Kilometer frei bis 5000");
        // The figures are chosen for their widths and don't add up: row 23 has quantity 7, price
        // 123,00 € and total 23000,00 €. Totals grow from four digits to six, and the long text
        // comes in six rows, 23 to 138.
        rows << Row{{QStringLiteral("Position"), QString::number(i)},
                    {QStringLiteral("Bezeichnung"), text},
                    {QStringLiteral("Menge"), QString::number(i % 17 + 1)},
                    {QStringLiteral("Einzelpreis"), QStringLiteral("%1,00 €").arg(100 + i % 900)},
                    {QStringLiteral("Gesamtpreis"), QStringLiteral("%1,00 €").arg(i * 1000)}};
    }
    // Kept as a statement of its own because exportAs ends the print; within one expression the
    // order of the two calls would not be certain.
    const QString breaks = pushRows(rows);
    expectRecorded(QStringLiteral("invoice.txt"),
                   breaks + sheetsOf(exportAs(QStringLiteral("PDF"), QStringLiteral("r.pdf"))));
}

TEST_F(ReportSheetsTest, ContractListKeepsItsSheets) {
    define("_NiederlassungFirma", QStringLiteral("Demo Nutzfahrzeuge GmbH"));
    define("_UserVorname", QStringLiteral("Erika"));
    // Holds for the first page. The callback given to pushRows sets "Muster 2" before the second
    // page begins, "Muster 3" before the third, and so on.
    define("_UserNachname", QStringLiteral("Muster"));
    define("Kriterien", QStringLiteral("Mietbeginn ab 01.12.2026"));
    engine.startPrint(ReportEngine::ProjectList,
                      QStringLiteral(ZANTOR_FIXTURES "/demo/reports/de/mvlisteliste.lst"), 256);
    QList<Row> rows;
    // The long model name comes at i = 5, 36 and so on to 191, seven rows in all. The sum is
    // filled in the last row, 219, and is empty before it.
    for (int i = 0; i < 220; ++i) {
        rows << Row{
            {QStringLiteral("Vertragsnrsnr"), QString::number(4711 + i)},
            {QStringLiteral("Fahrzeugnr"), QStringLiteral("M-%1").arg(1000 + i % 90)},
            {QStringLiteral("Hersteller"), QStringLiteral("MAN")},
            {QStringLiteral("Modell"), i % 31 == 5 ? QStringLiteral("TGX 18.510 4x2 BLS "
                                                                    "Sattelzugmaschine")
                                                   : QStringLiteral("TGX")},
            {QStringLiteral("Kennzeichen"), QStringLiteral("HH-ZT %1").arg(i % 900)},
            {QStringLiteral("Mieter"), QStringLiteral("Nordbau Transporte GmbH")},
            {QStringLiteral("Vermieter"), QStringLiteral("Demo Nutzfahrzeuge GmbH")},
            {QStringLiteral("von"), QStringLiteral("01.12.2026")},
            {QStringLiteral("bis"), QStringLiteral("14.12.2026")},
            {QStringLiteral("Umsatz"), QStringLiteral("%1.00 €").arg(i * 13 % 3000)},
            {QStringLiteral("Summe"), i == 219 ? QStringLiteral("7500000.00 €") : QString()}};
    }
    // A variable that changes per page shows on its own page only.
    const QString breaks = pushRows(
        rows, [this](int page) { define("_UserNachname", QStringLiteral("Muster %1").arg(page)); });
    expectRecorded(QStringLiteral("contract-list.txt"),
                   breaks + sheetsOf(exportAs(QStringLiteral("PDF"), QStringLiteral("l.pdf"))));
}

// Cards whose body runs over several sheets: header and footer on every
// sheet, numbers counted per card, the last sheet of each card marked; the
// HTML export numbers its pages alike.
TEST_F(ReportSheetsTest, CardsOverSeveralSheetsNumberTheirSheetsPerCard) {
    const QString file = project(
        QStringLiteral("karte.crd"),
        "<!-- zantor-report 1 page=A5 margin=10 -->\n<!-- header -->\n"
        "<p>Karte {{Name}} · Seite {{_page}} von {{_pages}}{{#_firstPage}} · erste{{/_firstPage}}"
        "</p>\n<!-- body -->\n{{#_variables}}<p>{{name}}: {{value}}</p>\n{{/_variables}}"
        "{{Text}}\n<!-- footer -->\n<p>Fuß {{Name}}{{#_lastPage}} · Ende{{/_lastPage}}</p>\n");
    // Runs the same job from the start, since each export ends the print it belongs to. PDF and
    // HTML thus get the same three cards, of 3, 70 and 130 paragraphs.
    const auto cards = [&] {
        engine.startPrint(ReportEngine::ProjectCard, file, 256);
        for (int card = 1; card <= 3; ++card) {
            define("Name", QStringLiteral("K%1").arg(card));
            QString text;
            for (int p = 1; p <= (card == 1 ? 3 : card == 2 ? 70 : 130); ++p)
                text += QStringLiteral("<p>Absatz %1 der Karte %2</p>").arg(p).arg(card);
            // Name and Text are set anew before each printPage, which prints the card without any
            // printRow. TypeHtml goes with a value that carries its own paragraph tags.
            engine.defineVariable(QStringLiteral("Text"), text, ReportEngine::TypeHtml);
            engine.printPage();
        }
    };
    cards();
    const QString pdf = sheetsOf(exportAs(QStringLiteral("PDF"), QStringLiteral("k.pdf")));
    cards();
    const QString html = fileText(exportAs(QStringLiteral("HTML"), QStringLiteral("k.html")));
    expectRecorded(QStringLiteral("cards.txt"), pdf + QStringLiteral("== html\n") + html);
}

// Rows of every length, short and wrapping, words and digits: the engine
// breaks its pages exactly where laying out every single row would.
TEST_F(ReportSheetsTest, PagesBreakWhereAnExactLayoutOfEveryRowWould) {
    // Hides the fixture's method of the same name within this test.
    const QString project = QStringLiteral(ZANTOR_FIXTURES "/demo/reports/de/kaufrechnung.lst");
    QList<Row> rows;
    quint32 seed = 4711;
    const auto next = [&seed](int below) {
        // A generator with a fixed seed gives the same rows on every run and platform; the
        // unsigned product wraps by definition. The upper 16 bits are used because the low ones
        // repeat quickly. The first call gives 26701, and modulo 6 that is 1. The argument must be
        // above zero.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(below));
    };
    const QStringList words = {QStringLiteral("Miete"),
                               QStringLiteral("Sattelzug"),
                               QStringLiteral("WWW"),
                               QStringLiteral("iii"),
                               QStringLiteral("Kühlaufbau"),
                               QStringLiteral("18.510"),
                               QStringLiteral("Ladebordwand–Service")};
    for (int i = 1; i <= 400; ++i) {
        QString text;
        // Counts down to zero inclusive, so a drawn 1 gives two words. Rows have 1 to 6 words,
        // every ninth one 1 to 30.
        for (int w = next(i % 9 == 0 ? 30 : 6); w >= 0; --w)
            text += words.at(next(int(words.size()))) + u' ';
        rows << Row{{QStringLiteral("Position"), QString::number(i)},
                    {QStringLiteral("Bezeichnung"), text.trimmed()},
                    {QStringLiteral("Menge"), QString::number(next(2000))}};
    }
    engine.startPrint(ReportEngine::ProjectList, project, 256);
    const QString breaks = pushRows(rows);
    engine.endPrint(0);

    // Works out the breaks a second time from the same project, without the engine's row loop.
    ReportLayout layout(ReportProject::load(project), QString());
    QString exact = QStringLiteral("breaks before rows:");
    QList<ReportPage> pages(1);
    for (int i = 0; i < rows.size(); ++i) {
        ReportValues row;
        for (const auto &[name, value] : rows[i])
            row.append({name, value, ReportEngine::TypeText});
        pages.last().rows.append(row);
        // The row is added first and then the whole page measured. A row alone on its page stays
        // even if it doesn't fit, as moving it would leave an empty page behind.
        if (!layout.measure(pages.last()).fits && pages.last().rows.size() > 1) {
            // Written in the same form as in pushRows, so that the two strings can be compared
            // directly.
            exact += u' ' + QString::number(i + 1);
            pages.last().rows.removeLast();
            ReportPage page;
            page.fields = row; // the row that did not fit begins the next page
            page.rows.append(row);
            pages.append(page);
        }
    }
    // Makes sure the rows filled more than five pages; with few breaks the comparison would prove
    // little.
    ASSERT_GT(pages.size(), 5);
    // The table end may take a page of its own; the rows' pages are compared.
    EXPECT_EQ(breaks.section(u'\n', 0, 0).remove(QStringLiteral(" end")).toStdString(),
              exact.toStdString());
}

} // namespace
