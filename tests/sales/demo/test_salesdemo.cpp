/*
 * Runs the windows for sales offers, purchase requests, free offers and purchase contracts against
 * the demo server. The first four tests save or load records and look at selected values. The last
 * three fill in a window, take a snapshot, save, delete the window, open the record again from its
 * list and compare it with the snapshot. Fields that the server assigns or words differently are
 * left out of the snapshot, and some of them are checked on their own. Search answers and calendar
 * hooks have to be set before the click that needs them.
 */
#include "core/kalender.h"
#include "masterdata/demorun.h"
#include "masterdata/roundtrip.h"
#include "sales/kaufanfrage.h"
#include "sales/kaufanfragen_list.h"
#include "sales/kaufneu.h"
#include "sales/kaufverwaltung.h"
#include "sales/newsangebotver.h"
#include "sales/registration.h"
#include "sales/sales_fixture.h"
#include "sales/verkaufangebot.h"
#include "sales/verkaufangebotverwaltung.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>

#include <optional>

namespace {

using typing::clickMark;
using typing::expectSame;
using typing::openRow;
using typing::snapshot;
using typing::typeInto;

// The sales windows against zantor-testserver's fixtures; saves are kept for the test.
class SalesDemoTest : public SalesTest {
protected:
    // The base class goes first, so that the session and settings written here are not overwritten
    // by its own. The server is started before a window can send a request.
    void SetUp() override {
        SalesTest::SetUp();
        demo.emplace();
        // The client is entered twice, in the session and in the Mandant settings below, and the
        // two have to agree. Tests expect this name in id_mandant.
        session().idMandant = 1;
        session().mandantName = QStringLiteral("Demo Nutzfahrzeuge GmbH");
        for (const auto &[key, value] : {std::pair{"Mandant:mandantid", "1"},
                                         {"Mandant:mandant", "Demo Nutzfahrzeuge GmbH"},
                                         {"User:mitarbeiterid", "1"},
                                         {"User:Name", "Demo"}})
            settingsStore().set(QString::fromLatin1(key), Variant(QString::fromUtf8(value)));
        // Needed for windows::open and windows::call, which find their windows by name.
        sales::registerWindows();
    }
    // The reverse of SetUp: the server goes last, so a request sent while the base class cleans up
    // still finds it running.
    void TearDown() override {
        SalesTest::TearDown();
        demo.reset();
    }
    // Reads the top-level rows from top to bottom. A comparison with a whole list therefore checks
    // the order of the rows too, while contains() does not.
    static QStringList column(QTreeWidget *list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }

    // Delivers the pending deletion at once, because a window that is merely closed could still be
    // found by a later findChild and be taken for the reopened one. The cast is unchecked, so w
    // has to be a ZTWindow.
    static void closeForGood(QWidget *w) {
        static_cast<ZTWindow *>(w)->closeWindow();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Only installs the hook; the date is chosen when a later click opens the calendar. The date
    // is captured by value because this function has returned by then. The hook stays in force
    // until another one replaces it.
    static void pickCalendarDate(const QDate &date) {
        Kalender::setShowHook([date](Kalender &k) {
            k.findChild<QCalendarWidget *>()->setSelectedDate(date);
            QTest::mouseClick(k.findChild<QToolButton *>(QStringLiteral("Command1")),
                              Qt::LeftButton);
        });
    }
    // The list has to be taken just before the step that opens the window. Returns the first
    // window that is not in it, or null if none was added, so callers must check the result.
    template <class W> W *newestWindow(const QList<W *> &before) {
        for (W *w : haupt->findChildren<W *>())
            if (!before.contains(w))
                return w;
        return nullptr;
    }

    // Optional, so that the server starts in SetUp after the base class and stops in TearDown, not
    // with the construction and destruction of the fixture object.
    std::optional<DemoRun> demo;
};

TEST_F(SalesDemoTest, ASavedOfferIsListedAndOpensWithItsRows) {
    QPointer<verkaufAngebot> w = verkaufAngebot::create();
    // The argument is the vehicle the offer starts with; it takes row 0.
    w->newAngebot(1);
    ASSERT_EQ(text(w, "truck_id(0)"), "1");
    customerAnswer = QStringLiteral("10001#Nordbau Transporte GmbH");
    button(w, "btn_select_kunde")->click();
    // The last field is the vehicle's id: the reopened offer has to show 3 in truck_id(1), since
    // the search result is added as the second row.
    vehicleAnswer = QStringLiteral("1003#Schmitz Cargobull#3");
    button(w, "select_truck")->click();
    edit(w, "truck_price(1)")->setText("44000");
    button(w, "btn_save")->click();
    const QString number = text(w, "angebotsnr");
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(w->mode(), "edit");
    // The id of the stored row can only be there after the save, so this shows that the reply
    // reached the second row and not just the header.
    EXPECT_FALSE(text(w, "angebot_detail_id(1)").isEmpty());

    ASSERT_TRUE(
        windows::call(QStringLiteral("verkaufAngebotVerwaltung"), QStringLiteral("doShow")));
    auto *list = haupt->findChild<verkaufAngebotVerwaltung *>();
    ASSERT_NE(list, nullptr);
    list->angeboteSuchen();
    auto *rows = list->findChild<QTreeWidget *>("lstAngebote");
    // The list also holds the demo's own offers, so the test asks whether the number is in it and
    // does not compare the whole column.
    EXPECT_TRUE(column(rows, 0).contains(number));
    EXPECT_TRUE(column(rows, 2).contains("Nordbau Transporte GmbH"));

    // A second window, so its values have to come from the server and not from what was entered in
    // the first.
    QPointer<verkaufAngebot> again = verkaufAngebot::create();
    ASSERT_TRUE(again->showAngebot(number));
    EXPECT_EQ(text(again, "kunde"), "Nordbau Transporte GmbH");
    EXPECT_EQ(text(again, "id_mandant"), "Demo Nutzfahrzeuge GmbH");
    EXPECT_EQ(again->visibleRows().size(), 2u);
    EXPECT_EQ(text(again, "truck_id(1)"), "3");
    EXPECT_EQ(text(again, "truck_price(1)"), "44000");

    // A record of the demo data, with three rows and two notes, shows that loading also works for
    // an offer this test did not save.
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
    // The number comes with the save; without it neither the list nor the reopening could be
    // checked.
    const QString id = text(w, "id");
    ASSERT_FALSE(id.isEmpty());

    ASSERT_TRUE(windows::open(QStringLiteral("kaufanfragen_list")));
    auto *list = haupt->findChild<kaufanfragen_list *>();
    ASSERT_NE(list, nullptr);
    list->anfragenSuchen();
    auto *rows = list->findChild<QTreeWidget *>("ListView1");
    // The new request and the demo's 502 have to be listed together.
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
    // Request 502 has no vehicle, and the field has to stay empty instead of showing some
    // placeholder such as 0.
    EXPECT_EQ(text(fixture, "id_fahrzeug"), "");
    EXPECT_EQ(text(fixture, "id_mitarbeiter"), "Björn Krüger");
}

TEST_F(SalesDemoTest, FreeOffersOfAYearOpenWithTheirPrices) {
    ASSERT_TRUE(windows::open(QStringLiteral("newsAngebotver")));
    auto *w = haupt->findChild<newsAngebotver *>();
    ASSERT_NE(w, nullptr);
    // The year limits the search, which is why the complete list of numbers can be compared below.
    edit(w, "zeitraum")->setText("2026");
    button(w, "Command2")->click();
    auto *offers = w->findChild<QTreeWidget *>("ListView3");
    EXPECT_EQ(column(offers, 0), (QStringList{"7001", "7002", "7003"}));
    // value(0) gives an empty text for an empty list, so a search without result fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(column(offers, 2).value(0), "1001,1002,1003");
    // The row is made current first, as a real double-click would do, and then the signal is
    // emitted directly without a mouse event.
    offers->setCurrentItem(offers->topLevelItem(0));
    offers->itemDoubleClicked(offers->currentItem(), 0);
    auto *vehicles = w->findChild<QTreeWidget *>("ListView4");
    // The same three vehicles that column 2 named for offer 7001, now one to a row and in the same
    // order.
    EXPECT_EQ(column(vehicles, 0), (QStringList{"1001", "1002", "1003"}));
    EXPECT_EQ(column(vehicles, newsAngebotver::kPriceColumn),
              (QStringList{"96500", "101000", "45500"}));
    EXPECT_EQ(column(vehicles, 4).value(2), "Kühlkoffer");
    EXPECT_TRUE(w->printKey()->isEnabled());
    edit(w, "Text1(15)")->setText("MAN");
    button(w, "Command3")->click();
    // A loose check: the search for MAN has to find something, but how many vehicles match is left
    // to the demo data.
    EXPECT_GT(w->findChild<QTreeWidget *>("ListView1")->topLevelItemCount(), 0);
}

TEST_F(SalesDemoTest, ASavedContractIsListedAndShownWithItsInvoices) {
    // The argument is the vehicle's id. Vehicle 1 shows the number 1001 in fznr.
    ASSERT_TRUE(windows::call(QStringLiteral("new:Kaufneu"), QStringLiteral("makeKaufvertrag"),
                              Variant("1")));
    // No other contract window is open yet, so the first one found is the right one.
    QPointer<Kaufneu> w = haupt->findChild<Kaufneu *>();
    ASSERT_TRUE(w);
    EXPECT_EQ(text(w, "fznr"), "1001");
    customerAnswer = QStringLiteral("10001#Nordbau Transporte GmbH");
    button(w, "Command2")->click();
    w->button("Speichern")->trigger();
    const QString number = text(w, "vertragsnr");
    ASSERT_FALSE(number.isEmpty());
    // Checked after the save, when the contract has the number an invoice can refer to.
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
    // The window of the contract saved above is still open, so findChild could return either of
    // the two. The contract number tells them apart.
    Kaufneu *shared = nullptr;
    for (Kaufneu *k : haupt->findChildren<Kaufneu *>())
        if (k->findChild<QLineEdit *>("vertragsnr")->text() == u"4001")
            shared = k;
    ASSERT_NE(shared, nullptr);
    // Contract 4001 of the demo data has two rows here. This ListView2 belongs to the contract
    // window; the one read above belongs to the list window and only shares its name.
    EXPECT_EQ(shared->findChild<QTreeWidget *>("ListView2")->topLevelItemCount(), 2);
    EXPECT_TRUE(shared->button("storno")->isEnabled());
    // Loads 4003 into the window that showed 4001, so the state of the buttons has to follow the
    // new contract: printing is off, while notes can still be opened.
    shared->showvertrag(QStringLiteral("4003"));
    EXPECT_FALSE(shared->button("Drucken")->isEnabled()) << "4003 is cancelled";
    EXPECT_TRUE(shared->button("Notizen")->isEnabled());
}

// --- round trips: what a user enters comes back after save, close and reopen ---

TEST_F(SalesDemoTest, PurchaseContractKeepsEveryFieldThroughSaveAndReopen) {
    ASSERT_TRUE(windows::call(QStringLiteral("new:Kaufneu"), QStringLiteral("makeKaufvertrag"),
                              Variant("1")));
    QPointer<Kaufneu> w = haupt->findChild<Kaufneu *>();
    ASSERT_TRUE(w);
    customerAnswer = QStringLiteral("10001#Nordbau Transporte GmbH");
    button(w, "Command2")->click();
    // A date of this year: the list searches the year shown.
    const QDate date(QDate::currentDate().year(), 3, 14);
    // Has to come before the click on Command1, which opens the calendar and returns with the date
    // already chosen.
    pickCalendarDate(date);
    button(w, "Command1")->click();
    ASSERT_EQ(text(w, "kaufvertrag_datum"), date.toString(Qt::ISODate));

    // The texts contain umlauts, a percent sign, a semicolon and a line break, so an error in
    // encoding or separating them on the way to the server and back would show.
    const std::pair<const char *, const char *> texts[] = {
        {"preisnetto", "86500"},
        {"preisworte", "sechsundachtzigtausendfünfhundert Euro"},
        {"anzahlung", "5000"},
        {"zahlungsbedingungen_text", "Rest bei Übergabe, Skonto 2 %"},
        {"lieferbedingungen", "Übergabe auf dem Hof in Hamburg\nmit Tankfüllung"},
        {"ruecktrittsbedingungen", "Rücktritt binnen 14 Tagen schriftlich"},
        {"verkauf_zubehoer", "Zwei Schlüssel, Fahrtenschreiber, Warndreieck"},
        {"gewaehrleistung_monate", "12"},
        {"garantie_monate", "24"},
        {"garantiebedingungen", "Garantie auf Motor und Getriebe, nicht auf Verschleiß"},
        {"kaufvertrag_weitere_Vereinbarungen", "Überführung durch den Käufer; Maße geprüft"},
    };
    for (const auto &[name, value] : texts)
        typeInto(w->findChild<QWidget *>(QString::fromLatin1(name)), QString::fromUtf8(value));
    // This box takes free text, so the condition is typed like the other texts instead of being
    // chosen by index.
    typeInto(w->findChild<QComboBox *>("zahlungsbedingung"), QStringLiteral("Leasing über Bank"));
    for (const char *name : {"mwst", "differenzbesteuert", "gewaehrleistung", "garantie"}) {
        auto *box = w->findChild<QCheckBox *>(QString::fromLatin1(name));
        // A click toggles the mark, so a box that starts out checked would be cleared by it.
        // Afterwards the four are checked whatever their defaults were.
        if (!box->isChecked())
            clickMark(box);
    }
    clickMark(w->findChild<QRadioButton *>("lieferbedingungen_verbindlich(1)"));
    w->findChild<QComboBox *>("print_report")->setCurrentIndex(1);

    // The print chooser is no part of the contract; the number comes with the save.
    const auto before = snapshot(w, {"print_report", "vertragsnr"});
    // The snapshot above was taken before this save. It holds what was entered, so a value changed
    // by the server's reply cannot slip into the expectation.
    w->button("Speichern")->trigger();
    const QString number = text(w, "vertragsnr");
    ASSERT_FALSE(number.isEmpty());
    closeForGood(w);

    // Reopened as a user does: from the contract list, by a double-click.
    ASSERT_TRUE(windows::open(QStringLiteral("load:Kaufverwaltung")));
    auto *list = haupt->findChild<Kaufverwaltung *>();
    ASSERT_NE(list, nullptr);
    list->kaufvertragSuchen();
    auto *rows = list->findChild<QTreeWidget *>("ListView2");
    // The number is needed to find the row, since the list also holds other contracts.
    openRow(rows, number);
    // This can be the reopened window only because closeForGood has deleted the first one.
    QPointer<Kaufneu> again = haupt->findChild<Kaufneu *>();
    ASSERT_TRUE(again);
    // Compared on its own, because the snapshot leaves the number out.
    EXPECT_EQ(text(again, "vertragsnr"), number);
    expectSame(again, before);
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(SalesDemoTest, SalesOfferKeepsHeaderAndRowsThroughSaveAndReopen) {
    QPointer<verkaufAngebot> w = verkaufAngebot::create();
    w->newAngebot(1);
    customerAnswer = QStringLiteral("10001#Nordbau Transporte GmbH");
    button(w, "btn_select_kunde")->click();
    vehicleAnswer = QStringLiteral("1003#Schmitz Cargobull#3");
    button(w, "select_truck")->click();
    // Row 0 is the vehicle passed to newAngebot, row 1 the one from the search. The names ending
    // in (0) and (1) below rely on this.
    ASSERT_EQ(w->visibleRows(), (std::vector<int>{0, 1}));
    // A day in the current year, as in the contract test, so that it fits a list that shows one
    // year.
    pickCalendarDate(QDate(QDate::currentDate().year(), 5, 2));
    button(w, "bntDateSelect")->click();
    typeInto(w->findChild<QWidget *>("ansprechpartner"), QStringLiteral("Frau Jürgens"));
    typeInto(w->findChild<QWidget *>("anmerkung"),
             QStringLiteral("Angebot gültig bis Monatsende\nÜberführung inklusive"));
    // Prices and remarks differ between the rows, so rows that were swapped or saved twice would
    // not match.
    typeInto(w->findChild<QWidget *>("truck_price(0)"), QStringLiteral("96500"));
    typeInto(w->findChild<QWidget *>("truck_notice(0)"), QStringLiteral("Reifen neu, TÜV frisch"));
    typeInto(w->findChild<QWidget *>("truck_price(1)"), QStringLiteral("45500"));
    typeInto(w->findChild<QWidget *>("truck_notice(1)"), QStringLiteral("Kühlaggregat geprüft"));

    // The badges and the hidden detail ids are the server's; the number comes with the save.
    // A new offer shows the user's surname as the clerk; the server names the
    // clerk of a stored one with the whole name.
    QStringList leftOut = {"angebotsnr",     "num_notices",          "num_documents",
                           "id_mitarbeiter", "angebot_detail_id(0)", "angebot_detail_id(1)"};
    // The demo server answers a saved offer's rows with what was sent only (vehicle id,
    // price, remark), not with the vehicle's own fields; asked for on the board.
    for (int row = 0; row < 2; ++row)
        for (const char *field : {"truck_fznr", "truck_freiefznr", "truck_kennzeichen",
                                  "truck_modell", "truck_kategorie"})
            leftOut << arrayName(field, row);
    // Leaves out 16 names: the six listed above and five vehicle fields for each of the two rows.
    // The vehicle ids, prices and remarks of the rows are not among them.
    const auto before = snapshot(w, leftOut);
    button(w, "btn_save")->click();
    const QString number = text(w, "angebotsnr");
    ASSERT_FALSE(number.isEmpty());
    closeForGood(w);

    ASSERT_TRUE(
        windows::call(QStringLiteral("verkaufAngebotVerwaltung"), QStringLiteral("doShow")));
    auto *list = haupt->findChild<verkaufAngebotVerwaltung *>();
    ASSERT_NE(list, nullptr);
    list->angeboteSuchen();
    // Taken after the first window is gone and before the double-click, so the reopened window is
    // the one missing from it.
    const auto open = haupt->findChildren<verkaufAngebot *>();
    openRow(list->findChild<QTreeWidget *>("lstAngebote"), number);
    QPointer<verkaufAngebot> again = newestWindow(open);
    ASSERT_TRUE(again);
    // Opening from the list shows the offer, unlike the window that has just saved one, which is
    // in the mode "edit".
    EXPECT_EQ(again->mode(), "show");
    EXPECT_EQ(again->visibleRows(), (std::vector<int>{0, 1}));
    expectSame(again, before);
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(SalesDemoTest, PurchaseRequestKeepsEveryFieldThroughSaveAndReopen) {
    QPointer<Kaufanfrage> w = Kaufanfrage::create();
    w->createKaufanfrage();
    customerAnswer = QStringLiteral("10001#Nordbau Transporte GmbH");
    button(w, "Command2")->click();
    vehicleAnswer = QStringLiteral("1003#Schmitz Cargobull#3");
    button(w, "Command4")->click();
    // The hook makes the choice when the next click opens its dialog, so each picker gets its row
    // right before its button. The hook is cleared after the last one.
    chooseDialogRow(1);
    button(w, "Command3")->click();
    chooseDialogRow(0);
    button(w, "Command5")->click();
    Dialog::setShowHook({});
    // If a picker had filled in nothing, the comparison of the ids at the end could match empty
    // with empty and prove nothing.
    for (const char *name : {"id_fahrzeug", "id_kategorie", "id_mitarbeiter"})
        ASSERT_FALSE(text(w, name).isEmpty()) << name;
    const std::pair<const char *, const char *> texts[] = {
        {"kontakt", "Herr Müßig"},
        {"telefon", "040 556677"},
        {"fax", "040 556678"},
        {"email", "einkauf@nordbau.example"},
        {"spezifikation", "Sattelzugmaschine, 480 PS, Baujahr ab 2020\nmit Retarder"},
        {"anfrage", "Bitte ein Angebot über zwei Fahrzeuge; Lieferung nach Lübeck"},
    };
    for (const auto &[name, value] : texts)
        typeInto(w->findChild<QWidget *>(QString::fromLatin1(name)), QString::fromUtf8(value));
    // Both choices are set by index and compared through the snapshot, as they are not among the
    // names left out.
    w->findChild<QComboBox *>("id_type")->setCurrentIndex(3);
    w->findChild<QComboBox *>("crm_status")->setCurrentIndex(1);

    // Number and dates come from the server. The demo server does not yet answer
    // the labels of the three picked ids (they come back as the ids); asked for
    // on the board, their ids are compared instead.
    const QStringList labelled = {"id_mitarbeiter", "id_fahrzeug", "id_kategorie"};
    // The ids are read before the save, while this window still exists, and held against the tags
    // of the reopened one.
    std::vector<std::pair<QString, QString>> ids;
    for (const QString &name : labelled)
        ids.emplace_back(name, controlTag(w->findChild<QWidget *>(name)));
    // Leaves out six names: the number, the two dates and the three picked fields.
    const auto before = snapshot(w, QStringList{"id", "datum", "crm_crdate"} + labelled);
    w->button("save")->trigger();
    const QString id = text(w, "id");
    ASSERT_FALSE(id.isEmpty());
    closeForGood(w);

    ASSERT_TRUE(windows::open(QStringLiteral("kaufanfragen_list")));
    auto *list = haupt->findChild<kaufanfragen_list *>();
    ASSERT_NE(list, nullptr);
    // Set before the search, so that the new request is listed whatever status it was saved with.
    list->findChild<QComboBox *>("Combo2")->setCurrentIndex(4); // "Alle"
    list->anfragenSuchen();
    // Taken before the double-click; newestWindow compares against it to find the window that was
    // added.
    const auto open = haupt->findChildren<Kaufanfrage *>();
    openRow(list->findChild<QTreeWidget *>("ListView1"), id);
    QPointer<Kaufanfrage> again = newestWindow(open);
    ASSERT_TRUE(again);
    EXPECT_EQ(text(again, "id"), id);
    expectSame(again, before);
    // The shown labels may differ after reopening, but the ids behind them have to be the ones
    // that were picked.
    for (const auto &[name, tag] : ids)
        EXPECT_EQ(controlTag(again->findChild<QWidget *>(name)), tag) << qPrintable(name);
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace
