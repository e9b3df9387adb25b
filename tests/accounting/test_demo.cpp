#include "accounting_fixture.h"

#include "accounting/mautabrech.h"
#include "accounting/mietrechcheck.h"
#include "accounting/rechnungen.h"
#include "accounting/rechnungslauf.h"
#include "accounting/rechnungversandassistent.h"
#include "accounting/tagesabschluss.h"
#include "core/today.h"
#include "demoserver.h"
#include "net/ztdaorechnungsarten.h"
#include "shell/dirselect.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <memory>
#include <thread>

namespace {

// The accounting windows against zantor-testserver's fixtures, as "./dev run"
// serves them.
class AccountingDemo : public AccountingTest {
protected:
    void SetUp() override {
        AccountingTest::SetUp();
        demo = std::make_unique<DemoServer>(QStringLiteral(ZANTOR_FIXTURES "/demo"));
        demo->install(http);
        const int port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
    }
    void TearDown() override {
        AccountingTest::TearDown();
        http.stop();
        thread.join();
    }

    httplib::Server http;
    std::unique_ptr<DemoServer> demo;
    std::thread thread;
};

TEST_F(AccountingDemo, InvoiceRunsProposeAndCreate) {
    ASSERT_TRUE(windows::open(QStringLiteral("Rechnungslauf")));
    Rechnungslauf *w = ZTWindow::sharedIfOpen<Rechnungslauf>();
    click(w, "Command2");
    click(w, "startTransaction");
    EXPECT_EQ(keys(child<QTreeWidget>(w, "ListView1")), (QStringList{"4711", "4712", "4730"}));
    answers.push(ZTBox::vbOK);
    click(w, "startRechnungen");
    EXPECT_EQ(column(child<QTreeWidget>(w, "ListView2"), 0),
              (QStringList{"RE-2026-0017", "RE-2026-0018"}));

    ASSERT_TRUE(windows::call(QStringLiteral("new:Rechnungslauf"),
                              QStringLiteral("makeMautrechnungForContract"), Variant("4730")));
    const auto runs = haupt->findChildren<Rechnungslauf *>();
    Rechnungslauf *toll = runs.back() == w ? runs.front() : runs.back();
    EXPECT_EQ(keys(child<QTreeWidget>(toll, "mautrechnungen")), QStringList{"4730"});
    EXPECT_TRUE(shown.errors.empty());
    EXPECT_EQ(ZTDAORechnungsarten().getLabelById(3), "Mautrechnung");
}

TEST_F(AccountingDemo, DispatchMailsThenPrintsOneLetterPerCustomer) {
    ASSERT_TRUE(
        windows::call(QStringLiteral("new:RechnungVersandAssistent"), QStringLiteral("process")));
    auto *w = haupt->findChild<RechnungVersandAssistent *>();
    ASSERT_NE(w, nullptr);
    auto *mail = child<QTreeWidget>(w, "ListView1");
    EXPECT_EQ(keys(mail), (QStringList{"17", "21"}));
    child<QCheckBox>(w, "printed_invoice")->click();
    EXPECT_EQ(keys(mail), QStringList{"17"});
    click(w, "btnMail");
    EXPECT_TRUE(w->mailed());
    click(w, "btnPost");
    EXPECT_EQ(keys(child<QTreeWidget>(w, "ListView2")), (QStringList{"18", "22", "23"}));
    click(w, "post_print_invoice");
    EXPECT_EQ(haupt->findChildren<PDFPrinter *>().size(), 2) << "Köln (18, 22) and Berlin (23)";
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(AccountingDemo, DailyClosingChecksAYearAndExportsBatches) {
    // The settings the demo login stores.
    settingsStore().set(QStringLiteral("Mandant:mandantid"), Variant("1"));
    settingsStore().set(QStringLiteral("Mandant:id_datev_format"), Variant("1"));
    QTemporaryDir folder;
    Dirselect::setTestHook([&](const QString &) { return folder.path(); });
    TodayForTests pin(QDate(2026, 12, 19));
    ASSERT_TRUE(windows::open(QStringLiteral("Tagesabschluss")));
    auto *w = ZTWindow::sharedIfOpen<Tagesabschluss>();
    click(w, "pruefen");
    EXPECT_EQ(child<QLineEdit>(w, "anzahl_ok")->text(), "32");
    EXPECT_EQ(child<QLineEdit>(w, "anzahl_error")->text(), "5");
    EXPECT_EQ(child<QTreeView>(w, "rechnungen_error")->model()->rowCount(), 5);
    EXPECT_EQ(child<QLineEdit>(w, "monat")->text(), "01");
    click(w, "exportieren");
    EXPECT_TRUE(QFile::exists(folder.filePath("EXTF_Buchungsstapel_1001.csv")));

    w->showPage(Tagesabschluss::kHistoryPage);
    EXPECT_EQ(keys(child<QTreeWidget>(w, "vorlauf_list")), (QStringList{"2", "1", "1001"}));
    EXPECT_EQ(child<QTreeWidget>(w, "vorlauf_daten")->topLevelItemCount(), 2);
    click(w, "btnExportBelege");
    QFile zip(folder.filePath("Belege_2.zip"));
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    EXPECT_TRUE(zip.readAll().startsWith("PK\x03\x04"));
    EXPECT_TRUE(shown.errors.empty());
    Dirselect::setTestHook({});
}

TEST_F(AccountingDemo, ATenantWithoutServerFormatWritesTheLocalFile) {
    settingsStore().set(QStringLiteral("Mandant:mandantid"), Variant("1"));
    settingsStore().set(QStringLiteral("Mandant:MandantId"), Variant("1"));
    settingsStore().set(QStringLiteral("Mandant:id_datev_format"), Variant("0"));
    QTemporaryDir folder;
    Dirselect::setTestHook([&](const QString &) { return folder.path(); });
    TodayForTests pin(QDate(2026, 12, 19));
    ASSERT_TRUE(windows::open(QStringLiteral("Tagesabschluss")));
    auto *w = ZTWindow::sharedIfOpen<Tagesabschluss>();
    w->showPage(Tagesabschluss::kHistoryPage);
    auto *batches = child<QTreeWidget>(w, "vorlauf_list");
    ASSERT_EQ(keys(batches).value(1), "1");
    batches->setCurrentItem(batches->topLevelItem(1));
    click(w, "btnExportBuchungen");
    // Batch 1 holds January's bookings, whatever the month box shows.
    QFile kne(folder.filePath("KNE_010126_310126.txt"));
    ASSERT_TRUE(kne.open(QIODevice::ReadOnly));
    const QByteArray written = kne.readAll();
    EXPECT_TRUE(written.contains("Berater=4711;Mandant=10001;")) << written.toStdString();
    EXPECT_TRUE(written.contains("Umsatz=-11900;BU-Schluessel=03;Gegenkonto=10004;"));
    EXPECT_TRUE(written.contains("Summe=385560\r\n"));
    EXPECT_FALSE(QFile::exists(folder.filePath("Error.txt")));
    EXPECT_EQ(answers.asked().back().text, "Der Export wurde erfolgreich durchgeführt");
    EXPECT_TRUE(shown.errors.empty());
    Dirselect::setTestHook({});
}

// The invoice list, the rental-invoice check and the toll trips on the
// demo fixtures: each opens filled.
TEST_F(AccountingDemo, InvoiceListCheckAndTollTripsOpenFilled) {
    // The list asks for the invoices of this month, as the demo data has them.
    TodayForTests pin(QDate(2026, 12, 19));
    ASSERT_TRUE(windows::call(QStringLiteral("Rechnungen"), QStringLiteral("rechverwaltung"),
                              Variant("0")));
    Rechnungen *invoices = ZTWindow::sharedIfOpen<Rechnungen>();
    invoices->toolbarClick(QStringLiteral("search"));
    EXPECT_GE(child<QTreeWidget>(invoices, "ListView1")->topLevelItemCount(), 12);

    ASSERT_TRUE(windows::open(QStringLiteral("mietrechcheck")));
    mietrechcheck *check = ZTWindow::sharedIfOpen<mietrechcheck>();
    click(check, "Command2");
    EXPECT_EQ(child<QTreeWidget>(check, "ListView1")->topLevelItemCount(), 5);

    ASSERT_TRUE(windows::open(QStringLiteral("Mautabrech")));
    Mautabrech *toll = ZTWindow::sharedIfOpen<Mautabrech>();
    toll->toolbarClick(QStringLiteral("Suchen"));
    EXPECT_EQ(toll->model()->rowCount(), 4);
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace
