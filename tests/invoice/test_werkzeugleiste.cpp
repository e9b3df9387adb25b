/*
 * Exercises the invoice editor as a whole: which toolbar buttons each state enables, what the
 * buttons open, how other windows append positions, how idle times are fetched and how
 * neuBeginnen() clears the window. The tests act on the editor through load(), toolbarClick(),
 * setModuleState() and direct calls, then read back its widgets, its state and the recorded
 * requests. Server replies and the web module hook must be set up before the action that uses
 * them. editor() and load() work on the same window within a test, so its rows and values carry
 * over until something clears them.
 */
#include "invoice_fixture.h"

#include "invoice/positionrow.h"
#include "rental/contracts/contractcalls.h"
#include "shell/haupt_services.h"
#include "support/recorded.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QToolBar>

namespace {

using ztreply::Row;

// enabledKeys() reports in this order, so expected lists must be written in it too.
const QStringList kKeys = {"Speichern", "Drucken",    "eInvoice",  "notices",  "documents",
                           "storno",    "gutschrift", "printmaut", "erweitert"};

class Werkzeugleiste : public InvoiceTest {
protected:
    void TearDown() override {
        // The hook is set outside the fixture object and its lambda captures this, so it must be
        // removed before the fixture is destroyed.
        shell::setWebModuleHookForTests({});
        InvoiceTest::TearDown();
    }
    QStringList enabledKeys(showrechnung *w) {
        QStringList out;
        for (const QString &key : kKeys)
            if (w->toolbarButton(key)->isEnabled())
                out << key;
        return out;
    }
    QTreeWidget *list(showrechnung *w) { return control<QTreeWidget>(w, "ListView1"); }
    // Requests in the order of the clicks; it is not emptied between the steps of a test.
    std::vector<shell::WebModuleRequest> webModules;
    void recordWebModules() {
        // Copies the request, since the reference is not kept beyond the call.
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            webModules.push_back(r);
            return QString();
        });
    }
};

// Each state of the editor offers its own buttons.
TEST_F(Werkzeugleiste, StatesOfferTheirButtons) {
    // The case that saves needs this reply; it has to be in place before its click on Speichern.
    service.on(QStringLiteral("RechnungController"), QStringLiteral("doSaveRechnung"),
               ztreply::rows({{{"rechnungsnummer", "4712"}, {"rechnungnr_frei", "20240018"}}}));
    struct Case {
        const char *what;
        // Brings the editor into the state. The functions that call load() may ignore their
        // argument because load() fills the same editor that is checked afterwards.
        std::function<void(showrechnung *)> run;
        QStringList enabled;
    };
    // Hides the shown that records error messages in other tests. eInvoice is in no expected list:
    // none of these states enables it.
    const QStringList shown = {"Drucken", "notices",    "documents",
                               "storno",  "gutschrift", "erweitert"};
    // Toll print separates the cases: a loaded invoice of kind 5 lacks it, one of rechnungsart 3
    // has it, and after saving kind 5 has it as well. A changed invoice loses print, notes,
    // documents, cancellation and the extended functions until it is saved.
    const Case cases[] = {
        {"shown, kind 5", [this](showrechnung *) { load({invoiceRow()}); },
         QStringList{"Speichern"} + shown},
        {"shown, toll invoice",
         [this](showrechnung *) {
             load({invoiceRow({{"rechnungsart", "3"}})});
         },
         QStringList{"Speichern", "Drucken", "notices", "documents", "storno", "gutschrift",
                     "printmaut", "erweitert"}},
        {"new",
         [](showrechnung *w) {
             // The id is emptied before the state is set, so the editor holds an unsaved invoice
             // when the buttons are worked out.
             w->setBoxText(QStringLiteral("Text1(0)"), QString());
             w->setModuleState(QStringLiteral("new"));
         },
         {"Speichern"}},
        {"saved, kind 5: toll print too",
         [this](showrechnung *w) {
             load({invoiceRow()});
             w->toolbarClick(QStringLiteral("Speichern"));
         },
         {"Speichern", "Drucken", "notices", "documents", "storno", "gutschrift", "printmaut",
          "erweitert"}},
        {"changed toll invoice",
         [this](showrechnung *w) {
             load({invoiceRow({{"rechnungsart", "3"}})});
             // The click on Command5 needs a position to work on, so the first row is made current
             // beforehand.
             list(w)->setCurrentItem(list(w)->topLevelItem(0));
             control<QPushButton>(w, "Command5")->click();
         },
         {"Speichern", "gutschrift", "printmaut"}},
        {"cancelled",
         [this](showrechnung *) {
             load({invoiceRow({{"is_deleted", "1"}})});
         },
         {"notices", "documents"}},
    };
    for (const Case &c : cases) {
        showrechnung *w = editor();
        c.run(w);
        EXPECT_EQ(enabledKeys(w), c.enabled) << c.what;
        // "edit" and any other text leave everything as it is.
        for (const char *status : {"edit", "New", ""}) {
            // Read before the call because the state "new" clears this box; an unwanted match
            // would show up here as well as in the buttons.
            const bool printed = control<QCheckBox>(w, "is_printed")->isChecked();
            w->setModuleState(QLatin1String(status));
            EXPECT_EQ(enabledKeys(w), c.enabled) << c.what << " " << status;
            EXPECT_EQ(control<QCheckBox>(w, "is_printed")->isChecked(), printed);
        }
    }
}

// The buttons in their order, the separators between their groups, and the
// tooltips a user reads.
TEST_F(Werkzeugleiste, ButtonsSeparatorsAndTooltips) {
    showrechnung *w = editor();
    QStringList order;
    QStringList tips;
    for (QAction *a : control<QToolBar>(w, "Toolbar1")->actions()) {
        // Actions that are neither separators nor named are skipped, so the check boxes after the
        // last separator do not appear in the order.
        if (a->isSeparator())
            order << QStringLiteral("|");
        else if (!a->objectName().isEmpty()) {
            order << a->objectName();
            tips << a->toolTip();
        }
    }
    // The last separator stands before the two check boxes.
    EXPECT_EQ(order, QStringList({"Speichern", "|", "Drucken", "eInvoice", "|", "notices",
                                  "documents", "|", "storno", "|", "gutschrift", "|", "printmaut",
                                  "|", "erweitert", "|"}));
    // The blank at the end of "Einzelfahrtnachweis drucken " is part of the expected tooltip.
    EXPECT_EQ(
        tips,
        QStringList({"Rechnung speichern", "Rechnung drucken", "Als eRechnung per E-Mail versenden",
                     "Notizen zur Rechnung", "Dokumente zur Rechnung", "Stornieren", "Gutschrift",
                     "Einzelfahrtnachweis drucken ", "Erweiterte Funktionen anzeigen"}));
}

// As a user: load, edit a position, then a builder's end state.
TEST_F(Werkzeugleiste, LoadEditAndNewAsTheUserSeesThem) {
    showrechnung *w = load({invoiceRow(
        {{"rechnungsart", "3"}, {"is_printed", "1"}, {"is_mailed", "1"}, {"is_deleted", "0"}})});
    haupt->activateWindow();
    // ASSERT ends the test here if the window does not become active, before any mouse step could
    // fail for that reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
    // The tab is switched before the row's rectangle is taken, so that the click meets a list that
    // is on display.
    control<QTabBar>(w, "TabStrip1")->setCurrentIndex(1);
    EXPECT_EQ(enabledKeys(w), QStringList({"Speichern", "Drucken", "notices", "documents", "storno",
                                           "gutschrift", "printmaut", "erweitert"}));
    QTreeWidget *positions = list(w);
    const QRect first = positions->visualItemRect(positions->topLevelItem(0));
    // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not to
    // the tree widget, whose frame and header would shift it.
    QTest::mouseClick(positions->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseClick(control<QPushButton>(w, "Command5"), Qt::LeftButton);
    EXPECT_EQ(enabledKeys(w), QStringList({"Speichern", "gutschrift", "printmaut"}));

    w->setBoxText(QStringLiteral("Text1(0)"), QString());
    w->setModuleState(QStringLiteral("new"));
    EXPECT_EQ(enabledKeys(w), QStringList({"Speichern"}));
    // Both flags were loaded as 1, so an unchecked box proves that the new state cleared them.
    EXPECT_FALSE(control<QCheckBox>(w, "is_printed")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(w, "is_mailed")->isChecked());
    // Every button and separator is off but the save.
    for (QAction *a : control<QToolBar>(w, "Toolbar1")->actions())
        if (a->isSeparator())
            EXPECT_FALSE(a->isEnabled());
}

// A cancelled invoice offers no position command either; the next invoice
// loaded, or built, does again.
TEST_F(Werkzeugleiste, CancelledInvoiceKeepsItsPositions) {
    // Collects the names instead of testing each button, so a failure shows exactly which ones are
    // on.
    const auto positionButtons = [this](showrechnung *w) {
        QStringList on;
        for (const char *name : {"Command5", "Command6", "Command7", "Command8"})
            if (control<QPushButton>(w, QLatin1String(name))->isEnabled())
                on << QLatin1String(name);
        return on;
    };
    const QStringList all = {"Command5", "Command6", "Command7", "Command8"};
    showrechnung *w = load({invoiceRow({{"is_deleted", "1"}})});
    EXPECT_EQ(positionButtons(w), QStringList());
    // Loads into the window w already points to; the buttons must recover without a new editor.
    load({invoiceRow()});
    EXPECT_EQ(positionButtons(w), all);
    load({invoiceRow({{"is_deleted", "1"}})});
    // neuBeginnen() first drops the cancelled invoice, then the state "new" sets the buttons; here
    // the second cancelled invoice is left by way of a builder and not by another load.
    w->neuBeginnen();
    w->setModuleState(QStringLiteral("new"));
    EXPECT_EQ(positionButtons(w), all);
}

TEST_F(Werkzeugleiste, NewStateRemovesTheCancelledBand) {
    showrechnung *w = load({invoiceRow({{"is_deleted", "1"}})});
    // isVisibleTo() asks whether the label would show if w did, so the result does not depend on
    // the window being on screen. The ASSERT makes sure there is a band to remove.
    ASSERT_TRUE(control<QLabel>(w, "stornoLabel")->isVisibleTo(w));
    w->neuBeginnen();
    w->setModuleState(QStringLiteral("new"));
    EXPECT_FALSE(control<QLabel>(w, "stornoLabel")->isVisibleTo(w));
    EXPECT_FALSE(control<QFrame>(w, "stornoBackground")->isVisibleTo(w));
    EXPECT_EQ(enabledKeys(w), QStringList({"Speichern"}));
    // Working out the toolbar once more must give the same result: nothing of the cancelled
    // invoice may still influence it.
    w->toolbarZustand();
    EXPECT_EQ(enabledKeys(w), QStringList({"Speichern"}));
}

TEST_F(Werkzeugleiste, WebModulesOfTheInvoice) {
    recordWebModules();
    // Number shown and id differ on purpose.
    showrechnung *w =
        load({invoiceRow({{"rechnungsnr", "4711"}, {"rechnungnr_frei", "2024-0017"}})});
    for (const char *key : {"notices", "documents", "erweitert"})
        w->toolbarClick(QLatin1String(key));
    // ASSERT because the loop below reads three entries by index.
    ASSERT_EQ(webModules.size(), 3u);
    struct Expected {
        const char *module, *action, *params, *title;
        int width, height;
    };
    // The id 4711 goes into the parameters, while the titles of notes and documents carry the
    // number the user sees, 2024-0017. Mixing them up would fail in both columns.
    const Expected expected[] = {
        {"NoticesController", "doShow", "object=rechnungen&object_id=4711",
         "Notizen zu Rechnung 2024-0017", 0, 0},
        {"DocumentsController", "doShow", "object=rechnungen&object_id=4711",
         "Dokumente zu Rechnung 2024-0017", 0, 0},
        {"RechnungController", "showActions", "id=4711", "Erweiterte Funktionen", 6000, 2400},
    };
    for (size_t i = 0; i < 3; ++i) {
        const shell::WebModuleRequest &r = recorded::at(webModules, i);
        EXPECT_EQ(r.module, QLatin1String(expected[i].module));
        EXPECT_EQ(r.action, QLatin1String(expected[i].action));
        EXPECT_EQ(r.params, QLatin1String(expected[i].params));
        EXPECT_EQ(r.title, QLatin1String(expected[i].title));
        EXPECT_TRUE(r.modal);
        EXPECT_EQ(r.widthTwips, expected[i].width);
        EXPECT_EQ(r.heightTwips, expected[i].height);
    }
    // No id, or one that is no positive number: nothing opens.
    for (const char *id : {"", "abc", "-3", "4711&x=1"}) {
        w->setBoxText(QStringLiteral("Text1(0)"), QLatin1String(id));
        for (const char *key : {"notices", "documents", "erweitert"}) {
            // Enabled by force: a disabled button runs nothing, and the id check would then never
            // be reached.
            w->toolbarButton(QLatin1String(key))->setEnabled(true);
            w->toolbarClick(QLatin1String(key));
        }
    }
    // Twelve clicks, four ids times three buttons, have added nothing to the first three requests.
    EXPECT_EQ(webModules.size(), 3u);
    // A disabled button runs nothing.
    w->setBoxText(QStringLiteral("Text1(0)"), QStringLiteral("4711"));
    // The valid id is back in the box, so the disabled button is the only reason left for nothing
    // to open.
    w->toolbarButton(QStringLiteral("notices"))->setEnabled(false);
    w->toolbarClick(QStringLiteral("notices"));
    // A key without a button is ignored.
    w->toolbarClick(QStringLiteral("unbekannt"));
    EXPECT_EQ(webModules.size(), 3u);
}

TEST_F(Werkzeugleiste, DueDateCountsFromToday) {
    // A named object, so that it lives through all three calls; an unnamed one would be destroyed
    // at the end of its own statement.
    TodayForTests pin(QDate(2024, 1, 15));
    // From 15 January 16 days lead to the 31st, and the other 14 end on 14 February.
    EXPECT_EQ(zahlungszielDatum(30), u"2024-02-14");
    EXPECT_EQ(zahlungszielDatum(0), u"2024-01-15");
    EXPECT_EQ(zahlungszielDatum(), u"2024-01-29"); // the login's 14 days
}

// Rows other windows append: six sub-items, plain amounts, totals after each.
TEST_F(Werkzeugleiste, PositionsAppendedByOtherWindows) {
    showrechnung *w = editor();
    // A reference into the editor's state: changes to k, also the one near the end, take effect in
    // the window at once.
    MietKontext &k = w->state.mietKontext;
    k.gebaut = true;
    k.zeitraum = 1;
    // 1 to 21 March are 21 days with both ends counted, which makes three weeks. The period rows
    // below take their quantity 3 from here.
    k.menge = mietMengeBerechnen(QDate(2024, 3, 1), QDate(2024, 3, 21), 1, MietModus::BuilderMiete);
    ASSERT_EQ(k.menge.text, u"3");

    struct Case {
        const char *what;
        std::function<bool()> add;
        // Quantity, unit, text, price, line total, a mark that is 0 for single and 1 for period
        // positions, and the type id.
        QStringList row;
    };
    const Case cases[] = {
        {"quantity 0",
         [w] {
             return w->addRechnungPositionEinzel(Variant(0), Variant("Stück"), Variant("Reifen"),
                                                 Variant("50"), Variant("12"));
         },
         {"0", "Stück", "Reifen", "50", "0", "0", "12"}},
        {"empty price",
         [w] {
             return w->addRechnungPositionEinzel(Variant("2"), Variant("Stück"), Variant("Kette"),
                                                 Variant(""), Variant("13"));
         },
         {"2", "Stück", "Kette", "0", "0", "0", "13"}},
        {"decimal comma price",
         [w] {
             // The comma in a text price is read as the decimal sign: 3 * 12,5 = 37,5.
             return w->addRechnungPositionEinzel(Variant("3"), Variant("Stück"), Variant("Keil"),
                                                 Variant("12,5"), Variant(14));
         },
         {"3", "Stück", "Keil", "12,5", "37,5", "0", "14"}},
        {"three weeks",
         [w] {
             return w->addRechnungPositionZeitraum(Variant("Navi"), Variant(40), Variant("15"));
         },
         {"3", "Woche", "Navi", "40", "120", "1", "15"}},
        {"period price rounded half to even",
         [w] {
             // The price is rounded before it is multiplied: 1.125 becomes 1,12, and 3 * 1,12 =
             // 3,36. Rounding only the product 3,375 would give 3,38.
             return w->addRechnungPositionZeitraum(Variant("Box"), Variant("1.125"), Variant("16"));
         },
         {"3", "Woche", "Box", "1,12", "3,36", "1", "16"}},
    };
    int rows = 0;
    for (const Case &c : cases) {
        const QString before = text(w, "Text1(6)");
        EXPECT_TRUE(c.add()) << c.what;
        // Counts up with each case, so every call must append exactly one row; rows - 1 is then
        // the index of the new one.
        ASSERT_EQ(list(w)->topLevelItemCount(), ++rows) << c.what;
        EXPECT_EQ(cells(w, rows - 1), c.row) << c.what;
        // A line total of 0 cannot move the sum, so the first two cases are left out.
        if (c.row[4] != u"0")
            EXPECT_NE(text(w, "Text1(6)"), before) << c.what;
    }
    // 0 + 0 + 37,5 + 120 + 3,36 = 160,86.
    EXPECT_EQ(text(w, "Text1(6)"), u"160,86");
    // No box so far, so the three counted at the end belong to the three refused calls.
    EXPECT_TRUE(answers.asked().empty());

    // Refused with a message, nothing appended.
    EXPECT_FALSE(w->addRechnungPositionEinzel(Variant("zwei"), Variant("Stück"), Variant("X"),
                                              Variant("1"), Variant("1")));
    EXPECT_FALSE(w->addRechnungPositionEinzel(Variant("1"), Variant("Stück"), Variant("X"),
                                              Variant("1,2,3"), Variant("1")));
    // Without a built rental context there is no quantity for a period position, so even valid
    // arguments are refused.
    k.gebaut = false;
    EXPECT_FALSE(w->addRechnungPositionZeitraum(Variant("X"), Variant("1"), Variant("1")));
    EXPECT_EQ(list(w)->topLevelItemCount(), rows);
    EXPECT_EQ(answers.asked().size(), 3u);
}

TEST_F(Werkzeugleiste, ContractWindowsAppendThroughTheRegistry) {
    // The arguments travel as one shared object inside a Variant; the receiver has to find this
    // type in it to accept the call.
    auto einzel = std::make_shared<RechnungPositionEinzelArgs>();
    einzel->anzahl = Variant(1);
    einzel->artikel = Variant("Stück");
    einzel->Text = Variant("Reinigung");
    einzel->betrag = Variant("80");
    einzel->typ_id = Variant("501");
    windows::call(QStringLiteral("showrechnung"), QStringLiteral("addRechnungPositionEinzel"),
                  Variant(einzel));
    // Plain text is no call.
    windows::call(QStringLiteral("showrechnung"), QStringLiteral("addRechnungPositionZeitraum"),
                  Variant("Reinigung"));
    showrechnung *w = editor();
    // Exactly one row: the first call arrived by window name alone, and the second, with a text in
    // place of the argument object, was ignored.
    ASSERT_EQ(list(w)->topLevelItemCount(), 1);
    EXPECT_EQ(cells(w, 0), QStringList({"1", "Stück", "Reinigung", "80", "80", "0", "501"}));
}

// Adds a server that answers with idle times and an invoice with rows of other origin, so the
// tests can tell which rows standzeitenEinfuegen() replaces.
class Standzeiten : public Werkzeugleiste {
protected:
    void SetUp() override {
        // The base sets up the service, so it must run before a reply can be registered.
        Werkzeugleiste::SetUp();
        answerIdleTimes(ztreply::rows({{{"Days", "3"},
                                        {"unit", "Tag"},
                                        {"Description", "Standzeit Werkstatt"},
                                        {"price", "20"}},
                                       {{"Days", "2"},
                                        {"unit", "Tag"},
                                        {"Description", "Standzeit Hof"},
                                        {"price", "12,5"}}}));
    }
    // A later call replaces the earlier reply; the tests use this to change the answer between two
    // insertions.
    void answerIdleTimes(std::string reply) {
        service.on(QStringLiteral("StandzeitenController"),
                   QStringLiteral("getStandzeitenForContract"), std::move(reply));
    }
    // A rent invoice with a user row and a component row.
    showrechnung *rentInvoice() {
        showrechnung *w = editor();
        // This box supplies id_mietvertrag of the request, the two Text3 boxes its from and to.
        w->setBoxText(QStringLiteral("Text1(4)"), QStringLiteral("815"));
        w->setBoxText(QStringLiteral("Text3(0)"), QStringLiteral("2024-01-15"));
        w->setBoxText(QStringLiteral("Text3(1)"), QStringLiteral("2024-03-20"));
        // Checked, the end date itself counts and is sent unchanged; unchecked, the day before is
        // sent.
        control<QCheckBox>(w, "Check1")->setChecked(true);
        // Five cells and no type id, as opposed to the next row with the id 77. Neither carries
        // the mark standzeit, so both must survive each insertion.
        appendPosition(list(w), {"1", "Tag", "Eigene Zeile", "10,00", "10,00"});
        appendPosition(list(w), {"1", "Stück", "Navi", "5", "5", "0", "77"});
        return w;
    }
    QStringList descriptions(showrechnung *w) {
        QStringList out;
        // Column 2 holds the description.
        for (int i = 0; i < list(w)->topLevelItemCount(); ++i)
            out << list(w)->topLevelItem(i)->text(2);
        return out;
    }
};

TEST_F(Standzeiten, TwiceGivesOneSetAfterTheOtherRows) {
    showrechnung *w = rentInvoice();
    w->standzeitenEinfuegen();
    w->standzeitenEinfuegen();
    EXPECT_EQ(descriptions(w),
              QStringList({"Eigene Zeile", "Navi", "Standzeit Werkstatt", "Standzeit Hof"}));
    // The last cell, standzeit, marks the row as an idle time. The line total is 2 * 12,5 = 25.
    EXPECT_EQ(cells(w, 3),
              QStringList({"2", "Tag", "Standzeit Hof", "12,5", "25", "0", "standzeit"}));
    const auto requests = sent("getStandzeitenForContract");
    // Two calls ask twice, yet leave one set of rows: the second replaces what the first inserted.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(parameters(recorded::at(requests, 0)), QStringList({"id_mietvertrag", "from", "to"}));
    EXPECT_EQ(recorded::at(requests, 0).param(QStringLiteral("id_mietvertrag")), u"815");
    EXPECT_EQ(recorded::at(requests, 0).param(QStringLiteral("from")), u"2024-01-15");
    EXPECT_EQ(recorded::at(requests, 0).param(QStringLiteral("to")), u"2024-03-20");
}

TEST_F(Standzeiten, PeriodEndFollowsTheLastDayBox) {
    showrechnung *w = rentInvoice();
    control<QCheckBox>(w, "Check1")->setChecked(false);
    w->standzeitenEinfuegen();
    ASSERT_EQ(sent("getStandzeitenForContract").size(), 1u);
    // 2024-03-20 without its last day ends on 2024-03-19.
    EXPECT_EQ(recorded::at(sent("getStandzeitenForContract"), 0).param(QStringLiteral("to")),
              u"2024-03-19");
}

// The three ends are one that is too short, an empty one, and one with ten characters but month
// 13, so the length alone does not make a period valid.
TEST_F(Standzeiten, ShortOrBadPeriodAsksAndRemovesNothing) {
    // A date the box can read is rewritten to ten characters: these stay.
    for (const char *end : {"2024-03-x", "", "2024-13-45"}) {
        showrechnung *w = rentInvoice();
        // A first run with a valid period puts idle rows in place, which the second run could
        // wrongly remove.
        w->standzeitenEinfuegen();
        // Requests of earlier rounds are still recorded, so the comparison is with the count just
        // before the bad date.
        const size_t before = sent("getStandzeitenForContract").size();
        w->setBoxText(QStringLiteral("Text3(1)"), QLatin1String(end));
        w->standzeitenEinfuegen();
        EXPECT_EQ(sent("getStandzeitenForContract").size(), before) << end;
        // Exactly 1: the old row was neither removed nor added a second time.
        EXPECT_EQ(descriptions(w).count(QStringLiteral("Standzeit Hof")), 1) << end;
        // rentInvoice() appends to the same editor in the next round, so the list must be emptied.
        list(w)->clear();
    }
}

TEST_F(Standzeiten, EmptyOrFailedAnswerRemovesOnlyOldIdleRows) {
    struct Case {
        const char *what;
        std::string reply;
        size_t errors;
    };
    const Case cases[] = {{"empty", ztreply::emptyData(), 0},
                          {"failed", ztreply::error(5, QStringLiteral("Datenbankfehler")), 1}};
    for (const Case &c : cases) {
        showrechnung *w = rentInvoice();
        // Replaces the two default rows from SetUp() by one with a description of its own, so an
        // old row can be recognised.
        answerIdleTimes(ztreply::rows(
            {{{"Days", "1"}, {"unit", "Tag"}, {"Description", "Standzeit alt"}, {"price", "9"}}}));
        w->standzeitenEinfuegen();
        ASSERT_EQ(descriptions(w).count(QStringLiteral("Standzeit alt")), 1);
        answerIdleTimes(c.reply);
        // Errors add up over the cases, so only the difference belongs to this call.
        const size_t errors = shown.errors.size();
        w->standzeitenEinfuegen();
        // The old idle rows go even when the request fails, whereas a bad period leaves them
        // alone.
        EXPECT_EQ(descriptions(w), QStringList({"Eigene Zeile", "Navi"})) << c.what;
        EXPECT_EQ(shown.errors.size() - errors, c.errors) << c.what;
        list(w)->clear();
    }
}

// Whatever the invoice shown before held, a builder starts from a new
// editor's values.
TEST_F(Werkzeugleiste, FreshStartForgetsTheInvoiceShownBefore) {
    showrechnung *w = editor();
    const QStringList boxes = {"debitor(0)", "debitor(1)", "debitor(2)", "Text1(19)",
                               "Text1(20)",  "Text4",      "Text1(14)",  "Text1(5)",
                               "Text1(17)",  "Text1(18)",  "Text7(0)",   "Text1(4)",
                               "object",     "object_id",  "Text3(0)",   "Text3(1)"};
    // What a builder leaves in a window that never showed an invoice.
    w->neuBeginnen();
    // Taken from a cleared window and not written down as constants, so the comparison below
    // follows the editor's own starting values.
    std::map<QString, QString> initial;
    for (const QString &b : boxes)
        initial[b] = text(w, b);
    // Fixed points for the recorded values. Text4 must be empty: berechneSummen replaces an empty
    // VAT rate by the setting, while a leftover 0 would count as a rate.
    EXPECT_EQ(initial["debitor(2)"], u"");
    EXPECT_EQ(initial["Text4"], u"");
    const int currency = control<QComboBox>(w, "id_currency")->currentIndex();

    // The values are chosen to differ from a new editor's, among them a VAT rate of 0, a cleared
    // last day and margin data.
    load({invoiceRow({{"vermerk", "Alt"},
                      {"bestellnr", "B-77"},
                      {"besteller", "Herr Ost"},
                      {"rabattpro", "10"},
                      {"mwstsatz", "0"},
                      {"letztertag", "0"},
                      {"finanz", "1"},
                      {"finanzprozent", "3"},
                      {"id_currency", "1"},
                      {"gedruckt", "|*|19|*|10000"},
                      {"ab", "2024-01-01"},
                      {"bis", "2024-01-31"},
                      {"is_deleted", "1"}})});
    // These fields are set by hand to stand for leftovers of other builders, which also have to
    // go.
    w->state.geplanteRechnungAktiv = true;
    w->state.geplanteRechnungId = 40000;
    w->state.mautFahrten = sharedConsumer().getInstance();
    w->state.mietKontext.gebaut = true;
    // Proves that the load has really changed the boxes; otherwise the comparison after
    // neuBeginnen() would say nothing.
    ASSERT_EQ(text(w, "debitor(2)"), u"Alt");
    ASSERT_EQ(text(w, "Text4"), u"0");

    w->neuBeginnen();
    for (const QString &b : boxes)
        EXPECT_EQ(text(w, b), initial[b]) << qPrintable(b);
    // Loaded with letztertag 0; a fresh editor counts the last day again.
    EXPECT_TRUE(control<QCheckBox>(w, "Check1")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(w, "Check3")->isChecked());
    EXPECT_EQ(control<QComboBox>(w, "id_currency")->currentIndex(), currency);
    EXPECT_EQ(list(w)->topLevelItemCount(), 0);
    EXPECT_EQ(w->tabCount(), 3);
    EXPECT_FALSE(control<QLabel>(w, "stornoLabel")->isVisibleTo(w));
    EXPECT_FALSE(w->state.geplanteRechnungAktiv);
    EXPECT_EQ(w->state.geplanteRechnungId, 0);
    EXPECT_FALSE(w->state.mautFahrten);
    EXPECT_FALSE(w->state.mietKontext.gebaut);
    // Leftover margin data would make the next invoice a margin-taxed one.
    EXPECT_EQ(w->state.differenzDaten, QString());
    EXPECT_TRUE(w->state.standzeitenAnfrage);
}

} // namespace
