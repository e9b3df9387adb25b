#include "invoice_fixture.h"

#include "core/dialog.h"
#include "core/kalender.h"
#include "core/kundenformnotifier.h"
#include "invoice/positionrow.h"
#include "textblocks/registration.h"
#include "textblocks/textbausteine.h"

#include <QCalendarWidget>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

// Adds to the invoice fixture the answers for the calendar, clicks by button name and a log of the
// calls that reach other windows.
class Header : public InvoiceTest {
protected:
    // The hooks are static, so they outlive the test object. Some hold references to locals of a
    // test body, such as the list of offered kinds, and would write into a dead object if a later
    // test opened a dialog. An empty function removes them.
    void TearDown() override {
        Dialog::setShowHook({});
        Kalender::setShowHook({});
        InvoiceTest::TearDown();
    }
    // The calendar answers with that date (nullopt: closed without a choice).
    void calendarAnswers(std::optional<QDate> date) {
        // The date is captured by value because the hook runs later, when this method has already
        // returned.
        Kalender::setShowHook([date](Kalender &k) {
            if (!date) {
                k.close();
                return;
            }
            // The date is selected first, so that the click on Command1 finds it.
            k.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))->setSelectedDate(*date);
            k.findChild<QToolButton *>(QStringLiteral("Command1"))->click();
        });
    }
    void click(showrechnung *w, const char *button) {
        control<QPushButton>(w, QLatin1String(button))->click();
    }
    // Records the calls of a registry operation of another window.
    std::vector<QString> &record(const char *window, const char *operation,
                                 windows::ArgKind kind = windows::ArgKind::Id) {
        // The key joins both names, for instance "kundenform.showClient". A second call with the
        // same pair returns the same vector, with the earlier calls still in it.
        auto &calls = recorded[std::string(window) + "." + operation];
        windows::registerOperation(
            QLatin1String(window), QLatin1String(operation), kind,
            [&calls](const Variant &arg) { calls.push_back(arg.toString()); });
        return calls;
    }
    // References to elements of a std::map stay valid when further elements are added. The
    // registered lambdas and the references returned by record() rely on this, as one test records
    // four operations side by side.
    std::map<std::string, std::vector<QString>> recorded;
};

// Tabs 1 to 3 give frames 0 to 2 for all kinds. The fourth depends on the kind in Text1(3): 20
// gives frame 4, 15 gives frame 5, and the others, "abc" included, give frame 3. The margin data
// is varied to show that it has no say in this.
TEST_F(Header, TabChoosesTheFrame) {
    struct Case {
        const char *kind;
        const char *differenzDaten;
        std::array<int, 4> frames; // for tabs 1 to 4
    };
    const Case cases[] = {{"5", "1", {0, 1, 2, 3}},  {"0", "1", {0, 1, 2, 3}},
                          {"20", "1", {0, 1, 2, 4}}, {"20", "", {0, 1, 2, 4}},
                          {"15", "", {0, 1, 2, 5}},  {"15", "|*|19|*|10000", {0, 1, 2, 5}},
                          {"abc", "1", {0, 1, 2, 3}}};
    for (const Case &c : cases) {
        showrechnung *w = editor();
        w->setBoxText(QStringLiteral("Text1(3)"), QLatin1String(c.kind));
        w->state.differenzDaten = QLatin1String(c.differenzDaten);
        // The caption is the same in all cases, so the frame cannot have been chosen by it.
        w->setFourthTab(QStringLiteral("Mietzeitraum"));
        auto *tabs = control<QTabBar>(w, "TabStrip1");
        // Going down from 3 makes the step to index 0 a real change. QTabBar emits no
        // currentChanged when the index it is given is already current, which would matter if the
        // strip started on 0.
        for (int tab : {3, 2, 1, 0}) {
            tabs->setCurrentIndex(tab);
            EXPECT_EQ(w->currentFrame(), c.frames[tab]) << c.kind << " tab " << tab + 1;
        }
    }
}

// The totals include 19 % VAT: 10,00 gives 11,90, and with the second position 15,00 gives 17,85.
TEST_F(Header, TotalsTabRecomputesOnEveryClick) {
    showrechnung *w = editor();
    w->showWindow();
    auto *tabs = control<QTabBar>(w, "TabStrip1");
    auto *list = control<QTreeWidget>(w, "ListView1");
    appendPosition(list, {"1", "Stück", "A", "10,00", "10,00"});
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_EQ(text(w, "Text1(21)"), u"11,90");
    appendPosition(list, {"1", "Stück", "B", "5,00", "5,00"});
    // The tab is already the current one here, so no currentChanged is emitted. The new total can
    // appear only if the click itself recomputes.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(text(w, "Text1(21)"), u"17,85");
}

// A reference number in Text1(4) takes Kaufrechnung and Zusatzrechnung out of the list; without
// one all five kinds are offered.
TEST_F(Header, KindPickerHidesKindsByReferenceNumber) {
    struct Case {
        const char *reference;
        QStringList offered;
    };
    const Case cases[] = {
        {"",
         {"Mietrechnung", "Mautrechnung", "Sonstige Rechnung", "Kaufrechnung", "Zusatzrechnung"}},
        {"MV-815", {"Mietrechnung", "Mautrechnung", "Sonstige Rechnung"}},
    };
    for (const Case &c : cases) {
        showrechnung *w = editor();
        w->setBoxText(QStringLiteral("Text1(4)"), QLatin1String(c.reference));
        QStringList offered;
        // The hook refers to the list of this pass of the loop and is therefore set anew in each
        // pass.
        Dialog::setShowHook([&offered](Dialog &d) {
            auto *list = d.findChild<QListWidget *>(QStringLiteral("List1"));
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            // Row 1 is Mautrechnung in both lists. The kind written is 3, so it comes from the
            // entry and not from its row.
            const QPoint at = list->visualItemRect(list->item(1)).center();
            // The single click makes the row current before the double click takes it.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        click(w, "btn_rechnungsart");
        EXPECT_EQ(offered, c.offered) << c.reference;
        EXPECT_EQ(text(w, "Text1(3)"), u"3");
        EXPECT_EQ(text(w, "rechnungsart__label"), u"Mautrechnung");
    }
}

// Starts from a loaded invoice, so that there is a kind and a label which closing the picker could
// wrongly clear.
TEST_F(Header, CancelledKindPickerKeepsKindAndLabel) {
    showrechnung *w = load({invoiceRow()});
    Dialog::setShowHook([](Dialog &d) { d.close(); });
    click(w, "btn_rechnungsart");
    EXPECT_EQ(text(w, "Text1(3)"), u"5");
    EXPECT_EQ(text(w, "rechnungsart__label"), u"Sonstige Rechnung");
}

// With a total of zero or more, or an empty one, any choice ends at index 0. With a negative
// total, index 0 turns into 1, while 1 and 2 stay: "-5,00" with 0 chosen gives 1, with 2 chosen it
// stays 2.
TEST_F(Header, InvoiceTypeFollowsTheSignOfTheTotal) {
    struct Case {
        const char *total;
        int chosen;
        int result;
    };
    // A total as the user types it, grouped, counts with its sign too.
    const Case cases[] = {{"0,00", 2, 0},      {"0,00", 1, 0},     {"", 2, 0},      {"-5,00", 0, 1},
                          {"-5,00", 2, 2},     {"-5,00", 1, 1},    {"12,00", 2, 0}, {"12,00", 0, 0},
                          {"-1.234,50", 0, 1}, {"1.234,50", 2, 0}, {"-1.234", 0, 1}};
    for (const Case &c : cases) {
        showrechnung *w = editor();
        auto *typ = control<QComboBox>(w, "id_rechnungstyp");
        // Index -1 makes the later choice a real change, even when 0 is chosen, since QComboBox
        // does not report an unchanged index. The signals are blocked so that this preparation
        // does not set off the correction under test.
        typ->blockSignals(true);
        typ->setCurrentIndex(-1);
        typ->blockSignals(false);
        // The total must be in the box before the choice, which is judged by its sign.
        w->setBoxText(QStringLiteral("Text1(21)"), QLatin1String(c.total));
        typ->setCurrentIndex(c.chosen);
        EXPECT_EQ(typ->currentIndex(), c.result) << c.total << " " << c.chosen;
    }
}

// Releasing a key applies a narrower rule than changing the index: at "0,00" index 2 stays, while
// the change of index in the test above turns it back to 0. At "3,00" both end at 0.
TEST_F(Header, KeyUpTurnsOnlyAPositiveTotalBack) {
    for (const auto &[total, result] : {std::pair{"0,00", 2}, std::pair{"3,00", 0}}) {
        showrechnung *w = editor();
        auto *typ = control<QComboBox>(w, "id_rechnungstyp");
        w->setBoxText(QStringLiteral("Text1(21)"), QLatin1String(total));
        // Without the block, the correction on a change of index would already have replaced the 2
        // before the key is released.
        typ->blockSignals(true);
        typ->setCurrentIndex(2);
        typ->blockSignals(false);
        QTest::keyRelease(typ, Qt::Key_Down);
        EXPECT_EQ(typ->currentIndex(), result) << total;
    }
}

// With kind 0 the chosen end is compared with the start of the period in Text3(0), with kind 1
// with the start of the contract. In both, an end that is too early becomes the start of the
// period: for kind 1, 2024-02-20 lies before the contract start 2024-03-01 and turns into
// 2024-03-10. 2024-03-05 lies after the contract start and stays, although the period starts
// later.
TEST_F(Header, RentPeriodEndIsCorrected) {
    struct Case {
        const char *what;
        int rechnungsart;
        const char *anfang;
        QDate chosen;
        const char *end;
    };
    const Case cases[] = {
        {"kind 0, end before start", 0, "2024-03-01", {2024, 3, 5}, "2024-03-10"},
        {"no contract start", 0, "", {2024, 3, 5}, "2024-03-10"},
        {"kind 0, end after start", 0, "2024-03-01", {2024, 3, 20}, "2024-03-20"},
        {"kind 1, end before start stays", 1, "2024-03-01", {2024, 3, 5}, "2024-03-05"},
        {"kind 1, end before the contract", 1, "2024-03-01", {2024, 2, 20}, "2024-03-10"},
    };
    for (const Case &c : cases) {
        showrechnung *w = editor();
        w->state.mietKontext.rechnungsart = c.rechnungsart;
        w->state.mietKontext.anfang = QLatin1String(c.anfang);
        w->setBoxText(QStringLiteral("Text3(0)"), QStringLiteral("2024-03-10"));
        // No case expects this end, so a click that wrote nothing would be noticed.
        w->setBoxText(QStringLiteral("Text3(1)"), QStringLiteral("2024-03-31"));
        calendarAnswers(c.chosen);
        click(w, "Command1");
        EXPECT_EQ(text(w, "Text3(1)"), QLatin1String(c.end)) << c.what;
    }
}

// Command2 drops the end in the box and takes abrechnungbis from the rental context.
TEST_F(Header, ResetTakesTheBuiltEnd) {
    showrechnung *w = editor();
    w->state.mietKontext.abrechnungbis = QStringLiteral("2024-03-31");
    w->setBoxText(QStringLiteral("Text3(1)"), QStringLiteral("2024-03-12"));
    click(w, "Command2");
    EXPECT_EQ(text(w, "Text3(1)"), u"2024-03-31");
}

TEST_F(Header, DateButtonsWriteTheChoiceAndCancelKeepsTheBox) {
    struct Case {
        const char *button;
        const char *box;
    };
    const Case cases[] = {{"Command22", "Text1(1)"},
                          {"btnLeistungsdatum", "leistungsdatum"},
                          {"Command24", "date_zahlfrist"}};
    for (const Case &c : cases) {
        showrechnung *w = editor();
        // Emptied first, so that a cancel which wrote some date would show.
        w->setBoxText(QLatin1String(c.box), QString());
        calendarAnswers(std::nullopt);
        click(w, c.button);
        EXPECT_EQ(text(w, QLatin1String(c.box)), u"") << c.button;
        // Replaces the hook that closed the calendar, so the second click on the same button gets
        // a date.
        calendarAnswers(QDate(2025, 6, 1));
        click(w, c.button);
        EXPECT_EQ(text(w, QLatin1String(c.box)), u"2025-06-01") << c.button;
    }
}

TEST_F(Header, CustomerPickerFillsTheBlock) {
    service.on(QStringLiteral("KundenController"), QStringLiteral("getKunde"),
               ztreply::rows({{{"firma", "Bau Süd"}, {"strasse", "Ring 1"}}}));
    QString answer;
    // The picker hands its choice over in the tag of the main window. The answer is captured by
    // reference, so the test can change it between clicks without registering again.
    windows::registerOpener(QStringLiteral("Kundenauswahl"),
                            [&answer] { mainWindow()->setTag(answer); });
    showrechnung *w = editor();
    // An empty tag and the word "False" both mean that nobody was chosen, and no customer may be
    // requested then.
    for (const char *nothing : {"", "False"}) {
        answer = QLatin1String(nothing);
        click(w, "Command9");
        EXPECT_EQ(service.count(), 0u) << nothing;
    }
    // The part before the # is the customer number. It goes into the request as id_kunde and into
    // Text1(12).
    answer = QStringLiteral("10077#Bau Süd");
    click(w, "Command9");
    EXPECT_EQ(service.last().param(QStringLiteral("id_kunde")), u"10077");
    EXPECT_EQ(text(w, "Text1(12)"), u"10077");
    EXPECT_EQ(text(w, "Text1(2)"), u"Bau Süd");
}

TEST_F(Header, NewCustomerIsTakenOnceSaved) {
    service.on(QStringLiteral("KundenController"), QStringLiteral("getKunde"),
               ztreply::rows({{{"firma", "Neu GmbH"}}}));
    windows::registerOpener(QStringLiteral("kundenform"), [] {});
    windows::registerOperation(QStringLiteral("kundenform"), QStringLiteral("neu_kunde"),
                               windows::ArgKind::None, [](const Variant &) {
                                   KundenformNotifier::instance().announceSaved(
                                       QStringLiteral("10078"));
                               });
    showrechnung *w = editor();
    click(w, "Command10");
    EXPECT_EQ(service.last().param(QStringLiteral("id_kunde")), u"10078");
    EXPECT_EQ(text(w, "Text1(2)"), u"Neu GmbH");
}

// The first click runs while showClient is not registered and gets the message that the function
// is not available yet.
TEST_F(Header, ShowCustomerOnlyForANumber) {
    showrechnung *w = editor();
    w->setBoxText(QStringLiteral("Text1(12)"), QStringLiteral("10023"));
    click(w, "Command23");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE(answers.asked()[0].text.startsWith(u"Diese Funktion ist noch nicht verfügbar."));

    // Registered only after that first click, as the earlier message depends on the operation
    // being absent.
    auto &calls = record("kundenform", "showClient");
    answers.clear();
    // Blank, "abc" and empty are stopped with a message titled Kunde; 10023 alone reaches the
    // window.
    for (const char *number : {" ", "abc", "", "10023"}) {
        w->setBoxText(QStringLiteral("Text1(12)"), QLatin1String(number));
        click(w, "Command23");
    }
    EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("10023")});
    // Each number that shows nobody says so.
    ASSERT_EQ(answers.asked().size(), 3u);
    for (const ZTBoxRequest &r : answers.asked())
        EXPECT_EQ(r.title, u"Kunde");
}

// The word in object chooses window and operation, and object_id is passed on as the argument.
// While the operation is not registered, the message names the target, here Kaufneu.showvertrag.
TEST_F(Header, OriginButtonOpensTheWindowOfItsWord) {
    showrechnung *w = editor();
    w->setBoxText(QStringLiteral("object"), QStringLiteral("kaufvertrag"));
    w->setBoxText(QStringLiteral("object_id"), QStringLiteral("77"));
    click(w, "showBezug");
    ASSERT_EQ(answers.asked().size(), 1u); // not built yet
    EXPECT_TRUE(answers.asked()[0].text.contains(u"Kaufneu.showvertrag"));

    auto &mv = record("Mietverwaltung", "showmietvertrag");
    auto &kv = record("Kaufneu", "showvertrag");
    auto &order = record("VertriebBestellung", "showOrder");
    auto &part = record("VertriebErsatzteilBestellung", "showOrder");
    struct Case {
        const char *object;
        const char *id;
    };
    // The word must match exactly: a capital M or a trailing blank already makes it unknown. "abc"
    // belongs to a known word and fails only at the id, hence the different title Öffnen among the
    // Bezug messages.
    const Case cases[] = {{"mietvertrag", "815"},
                          {"kaufvertrag", "77"},
                          {"qfleet_order", "9"},
                          {"qfleet_spare_part_order", "10"},
                          {"Mietvertrag", "1"},
                          {"rechnung", "2"},
                          {"", "3"},
                          {"mietvertrag", "abc"},
                          {"mietvertrag ", "4"}};
    for (const Case &c : cases) {
        w->setBoxText(QStringLiteral("object"), QLatin1String(c.object));
        w->setBoxText(QStringLiteral("object_id"), QLatin1String(c.id));
        click(w, "showBezug");
    }
    EXPECT_EQ(mv, std::vector<QString>{QStringLiteral("815")});
    EXPECT_EQ(kv, std::vector<QString>{QStringLiteral("77")});
    EXPECT_EQ(order, std::vector<QString>{QStringLiteral("9")});
    EXPECT_EQ(part, std::vector<QString>{QStringLiteral("10")});
    // A word that names no window, and an id the window refuses, say so.
    QStringList titles;
    // Entry 0 is the message from the click before the operations were registered, as answers is
    // not cleared in this test.
    for (size_t i = 1; i < answers.asked().size(); ++i)
        titles << answers.asked()[i].title;
    EXPECT_EQ(titles, QStringList({"Bezug", "Bezug", "Bezug", "Öffnen", "Bezug"}));
}

TEST_F(Header, TextBlockReplacesTheBoxAndCancelKeepsIt) {
    // The real text-block window: without a context it offers the user's own
    // blocks and asks the server for no list.
    textblocks::registerWindows();
    service.on(QStringLiteral("MitarbeiterController"), QStringLiteral("getUserSetting"),
               ztreply::rows({{{"text", "Zahlbar ohne Abzug."}}, {{"text", "Danke."}}}));
    // The hook holds a reference to this flag, so one hook serves both the choosing and the
    // cancelling pass.
    bool choose = true;
    Textbausteine::setShowHook([&choose](Textbausteine &t) {
        if (choose)
            QTest::mouseDClick(t.row(1)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::mouseClick(t.findChild<QPushButton *>(QStringLiteral("Command1")),
                              Qt::LeftButton);
    });
    showrechnung *w = editor();
    struct Case {
        const char *button;
        const char *box;
    };
    for (const Case &c : {Case{"Command3", "Text1(14)"}, Case{"Command4", "Text1(5)"}}) {
        // The old text must be gone afterwards, which shows that the block replaces the content
        // and is not appended to it.
        w->setBoxText(QLatin1String(c.box), QStringLiteral("alt"));
        choose = true;
        click(w, c.button);
        EXPECT_EQ(text(w, QLatin1String(c.box)), u"Danke.") << c.button;
        choose = false;
        click(w, c.button);
        EXPECT_EQ(text(w, QLatin1String(c.box)), u"Danke.") << c.button;
    }
    // TearDown() does not reset this hook, and it refers to a local of this test.
    Textbausteine::setShowHook({});
    // Two buttons, each opened once to choose and once to cancel.
    EXPECT_EQ(service.count(), 4u); // the own blocks, once per opening
    for (const ClientRequest &r : service.requests())
        EXPECT_NE(r.action(), u"getList");
}

// A whole number is used as the index, and one without an entry, such as 7, leaves nothing
// selected (-1). "EUR", "1.5" and an empty setting fall back to 0. The box is enabled by "1" and
// by "true" in either case.
TEST_F(Header, CurrencyFromTheSettings) {
    struct Case {
        const char *waehrung;
        const char *multiple;
        int index;
        bool enabled;
    };
    const Case cases[] = {{"1", "1", 1, true},      {"0", "", 0, false},
                          {"EUR", "0", 0, false},   {"7", "true", -1, true},
                          {"1.5", "TRUE", 0, true}, {"", "false", 0, false}};
    for (const Case &c : cases) {
        settingsStore().set(QStringLiteral("WAEHRUNG"), Variant(c.waehrung));
        settingsStore().set(QStringLiteral("ENABLE_MULTIPLE_CURRENCIES"), Variant(c.multiple));
        showrechnung *w = editor();
        w->waehrungEinstellen();
        auto *currency = control<QComboBox>(w, "id_currency");
        EXPECT_EQ(currency->currentIndex(), c.index) << c.waehrung;
        EXPECT_EQ(currency->isEnabled(), c.enabled) << c.multiple;
    }
}

} // namespace
