#include "demoserver.h"
#include "sales/kaufanfrage.h"
#include "sales/kaufanfragen_list.h"
#include "sales/kaufneu.h"
#include "sales/kaufverwaltung.h"
#include "sales/newsangebotver.h"
#include "sales/registration.h"
#include "sales/sales_fixture.h"
#include "sales/verkaufangebot.h"
#include "sales/verkaufangebotverwaltung.h"

#include <QComboBox>

#include <thread>

namespace {

// The sales windows against zantor-testserver's fixtures; saves are kept for the test.
class SalesDemoTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        demo = std::make_unique<DemoServer>(QStringLiteral(ZANTOR_FIXTURES "/demo"));
        demo->install(http);
        const int port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        session().idMandant = 1;
        session().mandantName = QStringLiteral("Demo Nutzfahrzeuge GmbH");
        for (const auto &[key, value] : {std::pair{"Mandant:mandantid", "1"},
                                         {"Mandant:mandant", "Demo Nutzfahrzeuge GmbH"},
                                         {"User:mitarbeiterid", "1"},
                                         {"User:Name", "Demo"}})
            settingsStore().set(QString::fromLatin1(key), Variant(QString::fromUtf8(value)));
        sales::registerWindows();
    }
    void TearDown() override {
        SalesTest::TearDown();
        http.stop();
        thread.join();
    }
    static QStringList column(QTreeWidget *list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }

    httplib::Server http;
    std::unique_ptr<DemoServer> demo;
    std::thread thread;
};

TEST_F(SalesDemoTest, ASavedOfferIsListedAndOpensWithItsRows) {
    QPointer<verkaufAngebot> w = verkaufAngebot::create();
    w->newAngebot(1);
    ASSERT_EQ(text(w, "truck_id(0)"), "1");
    customerAnswer = QStringLiteral("10001#Nordbau Transporte GmbH");
    button(w, "btn_select_kunde")->click();
    vehicleAnswer = QStringLiteral("M-1003#Schmitz Cargobull#3");
    button(w, "select_truck")->click();
    edit(w, "truck_price(1)")->setText("44000");
    button(w, "btn_save")->click();
    const QString number = text(w, "angebotsnr");
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(w->mode(), "edit");
    EXPECT_FALSE(text(w, "angebot_detail_id(1)").isEmpty());

    ASSERT_TRUE(
        windows::call(QStringLiteral("verkaufAngebotVerwaltung"), QStringLiteral("doShow")));
    auto *list = haupt->findChild<verkaufAngebotVerwaltung *>();
    ASSERT_NE(list, nullptr);
    list->angeboteSuchen();
    auto *rows = list->findChild<QTreeWidget *>("lstAngebote");
    EXPECT_TRUE(column(rows, 0).contains(number));
    EXPECT_TRUE(column(rows, 2).contains("Nordbau Transporte GmbH"));

    QPointer<verkaufAngebot> again = verkaufAngebot::create();
    ASSERT_TRUE(again->showAngebot(number));
    EXPECT_EQ(text(again, "kunde"), "Nordbau Transporte GmbH");
    EXPECT_EQ(text(again, "id_mandant"), "Demo Nutzfahrzeuge GmbH");
    EXPECT_EQ(again->visibleRows().size(), 2u);
    EXPECT_EQ(text(again, "truck_id(1)"), "3");
    EXPECT_EQ(text(again, "truck_price(1)"), "44000");

    QPointer<verkaufAngebot> fixture = verkaufAngebot::create();
    ASSERT_TRUE(fixture->showAngebot("5001"));
    EXPECT_EQ(fixture->visibleRows().size(), 3u);
    EXPECT_EQ(text(fixture, "truck_modell(2)"), "Schmitz Cargobull S.KO COOL SCB*S3B");
    EXPECT_EQ(text(fixture, "num_notices"), "2");
}

TEST_F(SalesDemoTest, ASavedRequestIsListedAndOpensAgain) {
    QPointer<Kaufanfrage> w = Kaufanfrage::create();
    w->createKaufanfrage();
    customerAnswer = QStringLiteral("10001#Nordbau Transporte GmbH");
    button(w, "Command2")->click();
    w->findChild<QComboBox *>("id_type")->setCurrentIndex(1);
    w->button("save")->trigger();
    const QString id = text(w, "id");
    ASSERT_FALSE(id.isEmpty());

    ASSERT_TRUE(windows::open(QStringLiteral("kaufanfragen_list")));
    auto *list = haupt->findChild<kaufanfragen_list *>();
    ASSERT_NE(list, nullptr);
    list->anfragenSuchen();
    auto *rows = list->findChild<QTreeWidget *>("ListView1");
    EXPECT_TRUE(column(rows, 0).contains(id));
    EXPECT_TRUE(column(rows, 0).contains("502"));

    QPointer<Kaufanfrage> again = Kaufanfrage::create();
    again->showAnfrage(Variant(id));
    EXPECT_EQ(text(again, "firma"), "Nordbau Transporte GmbH");
    EXPECT_EQ(text(again, "id_mandant"), "Demo Nutzfahrzeuge GmbH");
    EXPECT_EQ(text(again, "id_kunde"), "10001");

    QPointer<Kaufanfrage> fixture = Kaufanfrage::create();
    fixture->showAnfrage(Variant("502"));
    EXPECT_EQ(fixture->findChild<QComboBox *>("crm_status")->currentIndex(), 1);
    EXPECT_EQ(text(fixture, "id_fahrzeug"), "");
    EXPECT_EQ(text(fixture, "id_mitarbeiter"), "Björn Krüger");
}

TEST_F(SalesDemoTest, FreeOffersOfAYearOpenWithTheirPrices) {
    ASSERT_TRUE(windows::open(QStringLiteral("newsAngebotver")));
    auto *w = haupt->findChild<newsAngebotver *>();
    ASSERT_NE(w, nullptr);
    edit(w, "zeitraum")->setText("2026");
    button(w, "Command2")->click();
    auto *offers = w->findChild<QTreeWidget *>("ListView3");
    EXPECT_EQ(column(offers, 0), (QStringList{"7001", "7002", "7003"}));
    EXPECT_EQ(column(offers, 2).value(0), "M-1001,M-1002,M-1003");
    offers->setCurrentItem(offers->topLevelItem(0));
    offers->itemDoubleClicked(offers->currentItem(), 0);
    auto *vehicles = w->findChild<QTreeWidget *>("ListView4");
    EXPECT_EQ(column(vehicles, 0), (QStringList{"M-1001", "M-1002", "M-1003"}));
    EXPECT_EQ(column(vehicles, newsAngebotver::kPriceColumn),
              (QStringList{"96500", "101000", "45500"}));
    EXPECT_EQ(column(vehicles, 4).value(2), "Kühlkoffer");
    EXPECT_TRUE(w->printKey()->isEnabled());
    edit(w, "Text1(15)")->setText("MAN");
    button(w, "Command3")->click();
    EXPECT_GT(w->findChild<QTreeWidget *>("ListView1")->topLevelItemCount(), 0);
}

TEST_F(SalesDemoTest, ASavedContractIsListedAndShownWithItsInvoices) {
    ASSERT_TRUE(windows::call(QStringLiteral("new:Kaufneu"), QStringLiteral("makeKaufvertrag"),
                              Variant("1")));
    QPointer<Kaufneu> w = haupt->findChild<Kaufneu *>();
    ASSERT_TRUE(w);
    EXPECT_EQ(text(w, "fznr"), "M-1001");
    customerAnswer = QStringLiteral("10001#Nordbau Transporte GmbH");
    button(w, "Command2")->click();
    w->button("Speichern")->trigger();
    const QString number = text(w, "vertragsnr");
    ASSERT_FALSE(number.isEmpty());
    EXPECT_TRUE(w->button("Rechnung")->isEnabled());

    ASSERT_TRUE(windows::open(QStringLiteral("load:Kaufverwaltung")));
    auto *list = haupt->findChild<Kaufverwaltung *>();
    ASSERT_NE(list, nullptr);
    list->kaufvertragSuchen();
    auto *rows = list->findChild<QTreeWidget *>("ListView2");
    EXPECT_TRUE(column(rows, 0).contains(number));
    EXPECT_TRUE(column(rows, 0).contains("4003"));

    ASSERT_TRUE(
        windows::call(QStringLiteral("Kaufneu"), QStringLiteral("showvertrag"), Variant("4001")));
    Kaufneu *shared = nullptr;
    for (Kaufneu *k : haupt->findChildren<Kaufneu *>())
        if (k->findChild<QLineEdit *>("vertragsnr")->text() == u"4001")
            shared = k;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->findChild<QTreeWidget *>("ListView2")->topLevelItemCount(), 2);
    EXPECT_TRUE(shared->button("storno")->isEnabled());
    shared->showvertrag(QStringLiteral("4003"));
    EXPECT_FALSE(shared->button("Drucken")->isEnabled()) << "4003 is cancelled";
    EXPECT_TRUE(shared->button("Notizen")->isEnabled());
}

} // namespace
