/*
 * Tests the invoice management window in its two modes, invoices and pro forma invoices, from the
 * filter widgets through the request to the list, and from the selection to the prints. The
 * fixture builds on AccountingTest and answers both list actions from one vector of rows, which a
 * test may change between searches. Today's date is pinned, so the default period is known.
 * Questions that appear during a click need their answers queued beforehand, and a window must be
 * closed and deleted before a test can start with untouched filters.
 */
#include "accounting_fixture.h"

#include "accounting/rechnungen.h"
#include "core/dialog.h"
#include "core/kalender.h"
#include "support/dialogdriver.h"
#include "support/recorded.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

using ztreply::Row;

// Only id, number, date and address vary; customer and amount are the same in each row. Street and
// postcode matter most, because printing groups the rows by address.
Row invoice(const char *id, const char *nr, const char *datum, const char *strasse,
            const char *plz) {
    return {{"rechnungsnr", id},
            {"rechnungnr_frei", nr},
            {"datum", datum},
            {"kunde", "Nordbau"},
            {"kundennr", "10001"},
            {"freiekdnr", "K-1"},
            {"strasse", strasse},
            {"plz", plz},
            {"ort", "Hamburg"},
            {"netto", "100.5"},
            {"currency", "EUR"},
            {"kennzeichen", "HH-ZT 1"},
            {"rechnungsdetail", "Miete"}};
}

class RechnungenTest : public AccountingTest {
protected:
    // The base class prepares its parts first. Rows 11 and 12 share the address Kai 1, row 13 goes
    // to Elbe 9, which gives two print groups.
    void SetUp() override {
        AccountingTest::SetUp();
        rows = {invoice("11", "R-1", "2024-02-01", "Kai 1", "20457"),
                invoice("12", "R-2", "2024-02-01", "Kai 1", "20457"),
                invoice("13", "R-3", "2024-02-01", "Elbe 9", "20457")};
        // The callback reads rows when a request arrives, not now, so a test can change or clear
        // the vector without registering a new reply.
        for (const char *action : {"getList", "getProFormaList"})
            service.on(QStringLiteral("RechnungController"), QLatin1String(action),
                       [this](const ClientRequest &) { return ztreply::rows(rows); });
    }
    // The hooks are static and would otherwise act on dialogs of the next test. They go before the
    // base class takes down the rest.
    void TearDown() override {
        Kalender::setShowHook({});
        Dialog::setShowHook({});
        AccountingTest::TearDown();
    }
    // Kind 0 stands for invoices and 20 for pro forma invoices. If the window is already open, the
    // same one is switched to the other mode and keeps its filters.
    Rechnungen *open(const char *kind = "0") {
        EXPECT_TRUE(windows::call(QStringLiteral("Rechnungen"), QStringLiteral("rechverwaltung"),
                                  Variant(kind)));
        return ZTWindow::sharedIfOpen<Rechnungen>();
    }
    QTreeWidget *list(Rechnungen *w) { return child<QTreeWidget>(w, "ListView1"); }
    QCheckBox *box(Rechnungen *w, const char *name) {
        return child<QCheckBox>(w, QLatin1String(name));
    }
    QLineEdit *edit(Rechnungen *w, const char *name) {
        return child<QLineEdit>(w, QLatin1String(name));
    }
    // Reads the latest request, whoever caused it. Where a search may send nothing, use
    // toolbarClick and the request count instead, or an older request would be compared.
    Params search(Rechnungen *w) {
        w->toolbarClick(QStringLiteral("search"));
        return params(service.last());
    }
    std::vector<Row> rows;
    // February 2024 has 29 days, so the default period runs from 2024-02-01 to 2024-02-29.
    TodayForTests pinned{QDate(2024, 2, 15)};
};

using P = std::pair<QString, QString>;

TEST_F(RechnungenTest, SearchParametersInTheirOrder) {
    struct Case {
        const char *what;
        std::function<void(Rechnungen *)> set;
        Params expected; // after start, ende (period on) and before id_zahlart
        bool period = true;
    };
    const Case cases[] = {
        {"defaults", [](Rechnungen *) {}, {}},
        {"both customer boxes",
         [this](Rechnungen *w) {
             // With name and number both filled in, the number wins and the name is not sent.
             box(w, "Check1(1)")->setChecked(true);
             edit(w, "Text1(0)")->setText("Nordbau");
             edit(w, "Text1(1)")->setText("10001");
         },
         {P{"kundennr", "10001"}}},
        {"firm only",
         [this](Rechnungen *w) {
             box(w, "Check1(1)")->setChecked(true);
             edit(w, "Text1(0)")->setText("Nordbau");
         },
         {P{"kundenname", "Nordbau"}}},
        {"number from 100",
         [this](Rechnungen *w) {
             box(w, "Check1(2)")->setChecked(true);
             edit(w, "Text2(0)")->setText("100");
         },
         {P{"id_rechnung_frei", "100"}}},
        {"number to 200",
         [this](Rechnungen *w) {
             // An upper limit alone still needs a lower one, so 0 is sent for the empty field.
             box(w, "Check1(2)")->setChecked(true);
             edit(w, "Text2(1)")->setText("200");
         },
         {P{"id_rechnung_frei", "0"}, P{"id_rechnung_frei_max", "200"}}},
        {"leading number",
         [this](Rechnungen *w) {
             // The digits at the start count and the rest is dropped: 12abc is sent as 12.
             box(w, "Check1(2)")->setChecked(true);
             edit(w, "Text2(0)")->setText("12abc");
         },
         {P{"id_rechnung_frei", "12"}}},
        {"kinds 1 and 10",
         [this](Rechnungen *w) {
             // Ticked as 10 before 1 but expected as 1 before 10: the request follows the index,
             // not the order of the clicks.
             box(w, "rechart")->setChecked(true);
             box(w, "recharten(10)")->setChecked(true);
             box(w, "recharten(1)")->setChecked(true);
         },
         {P{"rechnungstyp[1]", "1"}, P{"rechnungstyp[10]", "10"}}},
        {"every dispatch box",
         [this](Rechnungen *w) {
             box(w, "versand_filter")->setChecked(true);
             // Ticked from the highest index down, to show again that the order of clicks has no
             // effect. There is no index 5 in this list, and the keys sent keep that gap.
             for (int i : {6, 4, 3, 2, 1, 0})
                 box(w, QStringLiteral("versand(%1)").arg(i).toLatin1().constData())
                     ->setChecked(true);
         },
         {P{"versand[0]", "ZT_IS_PRINTED"}, P{"versand[1]", "ZT_IS_NOT_PRINTED"},
          P{"versand[2]", "ZT_IS_MAILED"}, P{"versand[3]", "ZT_IS_NOT_MAILED"},
          P{"versand[4]", "ZT_MAIL_UNPOSSIBLE"},
          P{"versand[6]", "ZT_IS_NOT_PRINTED_AND_MAIL_UNPOSSIBLE"}}},
        {"details with text",
         [this](Rechnungen *w) {
             box(w, "show_detail")->setChecked(true);
             edit(w, "search_detail")->setText("ab");
         },
         {P{"show_detail", "1"}, P{"search_detail", "ab"}}},
        {"details off with text",
         [this](Rechnungen *w) { edit(w, "search_detail")->setText("ab"); },
         {}},
        {"reference on, empty; cancelled on",
         [this](Rechnungen *w) {
             // A ticked reference box sends its field even when empty. The cancelled flag comes
             // before it in the request, although it was ticked later.
             box(w, "chk_bezug")->setChecked(true);
             box(w, "chk_storno")->setChecked(true);
         },
         {P{"show_storno", "1"}, P{"bezugsnr", ""}}},
        {"groups switched off",
         [this](Rechnungen *w) {
             // Fills fields and ticks inner boxes while the boxes that switch their groups stay
             // off. Setting them from code works even on disabled widgets, so this proves that the
             // group box decides what is sent.
             edit(w, "Text1(1)")->setText("10001");
             edit(w, "Text2(0)")->setText("5");
             box(w, "recharten(1)")->setChecked(true);
             box(w, "versand(0)")->setChecked(true);
             edit(w, "txt_kennzeichen")->setText("HH");
         },
         {}},
        {"plate and payment",
         [this](Rechnungen *w) {
             box(w, "Kennzeichen")->setChecked(true);
             edit(w, "txt_kennzeichen")->setText("HH");
             // Index 3 shows up as id_zahlart=3 at the very end, after kennzeichen.
             child<QComboBox>(w, "Zahlungsweise")->setCurrentIndex(3);
         },
         {P{"kennzeichen", "HH"}}},
        {"period off",
         [this](Rechnungen *w) { box(w, "Check1(0)")->setChecked(false); },
         {},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Rechnungen *w = open();
        c.set(w);
        // The full order is start, ende, the parameters of the case, then id_zahlart. For \"firm
        // only\" that gives 2024-02-01, 2024-02-29, Nordbau and the payment index.
        Params expected;
        if (c.period)
            expected = {P{"start", "2024-02-01"}, P{"ende", "2024-02-29"}};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        expected.push_back(
            P{"id_zahlart", QString::number(child<QComboBox>(w, "Zahlungsweise")->currentIndex())});
        EXPECT_EQ(search(w), expected);
        EXPECT_EQ(service.last().action(), u"getList");
        // Closing alone leaves the deletion pending. Running it here makes the next open() build a
        // new window instead of finding one with the filters of this case.
        w->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RechnungenTest, BadStartSendsNothing) {
    Rechnungen *w = open();
    // February 30 does not exist even in a leap year. The field is read-only for the user, but
    // setText gets past that.
    edit(w, "Text3(0)")->setText("2024-02-30");
    const size_t before = service.count();
    w->toolbarClick(QStringLiteral("search"));
    EXPECT_EQ(service.count(), before);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, u"Geben Sie bitte ein gültiges Anfangsdatum ein!");
    EXPECT_EQ(answers.asked()[0].title, u"Formatfehler!");
    EXPECT_EQ(list(w)->topLevelItemCount(), 0);
}

TEST_F(RechnungenTest, PeriodDefaultsAndDateButtons) {
    // Takes the place of the pinned February date within this test; April has 30 days, hence the
    // end date below.
    TodayForTests april(QDate(2025, 4, 10));
    Rechnungen *w = open();
    EXPECT_EQ(edit(w, "Text3(0)")->text(), u"2025-04-01");
    EXPECT_EQ(edit(w, "Text3(1)")->text(), u"2025-04-30");
    EXPECT_TRUE(edit(w, "Text3(0)")->isReadOnly());
    EXPECT_FALSE(edit(w, "Text1(0)")->isEnabled());
    box(w, "Check1(1)")->setChecked(true);
    EXPECT_TRUE(edit(w, "Text1(0)")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(w, "Command3")->isEnabled());
    // A cancelled date picker keeps the box.
    Kalender::setShowHook([](Kalender &k) { k.close(); });
    click(w, "Command4(1)");
    EXPECT_EQ(edit(w, "Text3(1)")->text(), u"2025-04-30");
    // Replaces the hook above: it picks a day and then confirms with Command1, as selecting alone
    // does not finish the picker.
    Kalender::setShowHook([](Kalender &k) {
        k.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))->setSelectedDate({2025, 5, 3});
        k.findChild<QToolButton *>(QStringLiteral("Command1"))->click();
    });
    click(w, "Command4(1)");
    EXPECT_EQ(edit(w, "Text3(1)")->text(), u"2025-05-03");
}

TEST_F(RechnungenTest, ModesListsAndDoubleClick) {
    service.on(QStringLiteral("RechnungController"), QStringLiteral("getProFormaRechnung"),
               ztreply::emptyData());
    Rechnungen *w = open("20");
    EXPECT_EQ(w->windowTitle(), u"Rechnungsverwaltung Pro-Forma-Rechnungen");
    search(w);
    EXPECT_EQ(service.last().action(), u"getProFormaList");
    ASSERT_EQ(list(w)->topLevelItemCount(), 3);
    EXPECT_EQ(keys(list(w)), QStringList({"11", "12", "13"}));
    // The server sends 100.5 with a point. The expected text comes from the same default locale as
    // the display, so the test does not depend on the machine's settings.
    EXPECT_EQ(list(w)->topLevelItem(0)->text(8), QLocale().toString(100.5, 'f', 2));
    // The rows do carry the detail Miete, but show_detail is off.
    EXPECT_EQ(list(w)->topLevelItem(0)->text(10), u""); // no details
    // The row needs a place on screen before it can be clicked.
    w->showWindow();
    const QPoint at = list(w)->visualItemRect(list(w)->topLevelItem(1)).center();
    QTest::mouseClick(list(w)->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list(w)->viewport(), Qt::LeftButton, {}, at);
    // Exactly one request, with the id of the second row, shows that the click before the double
    // click opened nothing by itself.
    ASSERT_EQ(sent(QStringLiteral("getProFormaRechnung")).size(), 1u);
    EXPECT_EQ(recorded::at(sent(QStringLiteral("getProFormaRechnung")), 0)
                  .param(QStringLiteral("id_rechnung")),
              u"12");

    // The same window in invoice mode: an empty list, the filters kept.
    edit(w, "search_detail")->setText("ab");
    // The window is open already, so this only switches its mode: the pro forma rows must go,
    // while the search text stays.
    w = open("0");
    EXPECT_EQ(w->windowTitle(), u"Rechnungsverwaltung");
    EXPECT_EQ(list(w)->topLevelItemCount(), 0);
    EXPECT_EQ(edit(w, "search_detail")->text(), u"ab");
    box(w, "show_detail")->setChecked(true);
    search(w);
    EXPECT_EQ(service.last().action(), u"getList");
    EXPECT_EQ(list(w)->topLevelItem(0)->text(11), u"Miete");
}

TEST_F(RechnungenTest, NothingFoundAndNoServer) {
    Rechnungen *w = open();
    // The server still answers, now with no rows.
    rows.clear();
    search(w);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, u"Keine Rechnungen gefunden!");
    box(w, "show_detail")->setChecked(true);
    serverGone();
    // Not search(), since no new request reaches the service and there is nothing to read back.
    w->toolbarClick(QStringLiteral("search"));
    EXPECT_EQ(shown.errors.size(), 1u);
    // The user gets the error and the same message as for an empty result; the filter stays ticked
    // for another try.
    EXPECT_EQ(answers.asked().back().text, u"Keine Rechnungen gefunden!");
    EXPECT_TRUE(box(w, "show_detail")->isChecked());
    EXPECT_EQ(list(w)->topLevelItemCount(), 0);
}

TEST_F(RechnungenTest, PrintSelectedByAddressGroup) {
    struct Case {
        const char *what;
        const char *asPdf;
        int answer;
        QStringList printed;
        const char *copyLabel;
    };
    // Each case prints twice. In groups the first print takes 11;12 and leaves 13 selected for the
    // second. With asPDF set to 2 all three go into one print and stay selected, so the second
    // repeats them. The answer to the copy question becomes the label, 1 for yes and 0 for no.
    const Case cases[] = {
        {"groups", "", ZTBox::vbYes, {"11;12", "13"}, "1"},
        {"one PDF", "2", ZTBox::vbNo, {"11;12;13", "11;12;13"}, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        settingsStore().set(QStringLiteral("Formulare:Rechnung:asPDF"), Variant(c.asPdf));
        Rechnungen *w = open();
        search(w);
        list(w)->selectAll();
        // The printed invoices add up over both cases, so only those after this position belong to
        // this one.
        const qsizetype before = printedInvoices().size();
        // One answer for each click, queued before it, because the question comes up during the
        // print.
        answers.push(c.answer);
        w->toolbarClick(QStringLiteral("print_invoice"));
        answers.push(c.answer);
        w->toolbarClick(QStringLiteral("print_invoice"));
        EXPECT_EQ(printedInvoices().mid(before), c.printed);
        EXPECT_EQ(posts.last().queryValue("printCopyLabel"), std::string(c.copyLabel));
        w->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Nothing selected: no copy question and no print, but the user is told.
    Rechnungen *w = open();
    search(w);
    const size_t asked = answers.asked().size();
    const size_t printed = posts.count();
    w->toolbarClick(QStringLiteral("print_invoice"));
    ASSERT_EQ(answers.asked().size(), asked + 1);
    EXPECT_EQ(answers.asked().back().text,
              u"Bitte wählen Sie die Rechnungen aus, die gedruckt werden sollen.");
    EXPECT_EQ(posts.count(), printed);
}

// A row whose id is no number neither prints nor opens, and says so; the
// list print refuses the whole list for it.
TEST_F(RechnungenTest, RowsWithoutAnIdSayWhyNothingHappens) {
    // Unlike the number filter, which takes 12 from 12abc, an id with a trailing letter is refused
    // as a whole.
    rows[1] = invoice("12x", "R-2", "2024-02-01", "Kai 1", "20457");
    settingsStore().set(QStringLiteral("Formulare:Rechnung:asPDF"), Variant("2"));
    Rechnungen *w = open();
    w->showWindow();
    search(w);
    QTreeWidget *l = list(w);
    l->selectAll();
    answers.push(ZTBox::vbNo);
    const size_t printed = posts.count();
    auto *bar = child<QToolBar>(w, "Toolbar1");
    for (const char *key : {"print_invoice", "print_list"}) {
        SCOPED_TRACE(key);
        answers.clear();
        QAction *a = nullptr;
        for (QAction *action : bar->actions())
            if (action->objectName() == QLatin1String(key))
                a = action;
        // Stops here if the button is missing, before the null action would be used.
        ASSERT_TRUE(a);
        // Clicks the button widget itself, so the path from the toolbar button to the message is
        // tested too, which a direct toolbarClick would skip.
        QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
        ASSERT_FALSE(answers.asked().empty());
        EXPECT_TRUE(answers.asked().back().text.startsWith(
            u"Die Nummer des gewählten Eintrags ist ungültig."));
        EXPECT_TRUE(answers.asked().back().text.endsWith(u"\"12x\""));
    }
    // Rows 11 and 13 are valid and selected as well, yet nothing was posted for them either.
    EXPECT_EQ(posts.count(), printed);

    answers.clear();
    // A single message is expected from opening the row, with a title that tells it from the print
    // messages.
    const QRect second = l->visualItemRect(l->topLevelItem(1));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, u"Rechnung öffnen");
}

// The prints are on only while the list has rows.
TEST_F(RechnungenTest, PrintsAreOnOnlyWithRows) {
    Rechnungen *w = open();
    // ADD_FAILURE does not leave the function, so a return value is still needed for an unknown
    // key. The message then names the key instead of leaving a bare false.
    const auto enabled = [w, this](const char *key) {
        for (QAction *a : child<QToolBar>(w, "Toolbar1")->actions())
            if (a->objectName() == QLatin1String(key))
                return a->isEnabled();
        ADD_FAILURE() << key;
        return false;
    };
    EXPECT_FALSE(enabled("print_list"));
    EXPECT_FALSE(enabled("print_invoice"));
    search(w);
    EXPECT_TRUE(enabled("print_list"));
    EXPECT_TRUE(enabled("print_invoice"));
    rows.clear();
    search(w);
    EXPECT_FALSE(enabled("print_list"));
    EXPECT_FALSE(enabled("print_invoice"));
    rows = {invoice("11", "R-1", "2024-02-01", "Kai 1", "20457")};
    search(w);
    ASSERT_TRUE(enabled("print_list"));
    // Returns the same window, so the lambda, which holds w, sees the new state. The prints go off
    // without a new search; the buttons that need no rows stay on.
    open("20");
    EXPECT_FALSE(enabled("print_list")) << "switching the mode empties the list";
    EXPECT_TRUE(enabled("search"));
    EXPECT_TRUE(enabled("mail"));
    EXPECT_TRUE(enabled("add_invoice"));
}

TEST_F(RechnungenTest, OtherToolbarButtons) {
    std::vector<QString> made;
    // op is copied into the callback because the loop variable changes, while made is a reference
    // to the local list and must outlive the clicks.
    for (const char *op : {"makerechneu", "makeproforma"})
        windows::registerOperation(
            QStringLiteral("showrechnung"), QLatin1String(op), windows::ArgKind::Text,
            [&made, op](const Variant &) { made.push_back(QLatin1String(op)); });
    Rechnungen *w = open();
    w->toolbarClick(QStringLiteral("add_invoice"));
    // The same button leads to another operation once the window is in pro forma mode.
    open("20")->toolbarClick(QStringLiteral("add_invoice"));
    EXPECT_EQ(made, (std::vector<QString>{"makerechneu", "makeproforma"}));
    // The dispatch wizard opens fresh.
    bool process = false;
    windows::registerOperation(QStringLiteral("new:RechnungVersandAssistent"),
                               QStringLiteral("process"), windows::ArgKind::None,
                               [&process](const Variant &) { process = true; });
    w->toolbarClick(QStringLiteral("mail"));
    EXPECT_TRUE(process);
    // Empty list: the list print does nothing.
    const size_t before = posts.count();
    w->toolbarClick(QStringLiteral("print_list"));
    EXPECT_EQ(posts.count(), before);
}

// As the user: filters, search, a selection, print.
TEST_F(RechnungenTest, FilterSearchSelectPrint) {
    Rechnungen *w = open();
    w->showWindow();
    // Ticked before typing, since a disabled field would not take the keys.
    QTest::mouseClick(box(w, "Check1(2)"), Qt::LeftButton);
    QTest::keyClicks(edit(w, "Text2(0)"), "100");
    // Return in the field starts the search; no toolbar button is used.
    QTest::keyClick(edit(w, "Text2(0)"), Qt::Key_Return);
    // Position 2 follows start and ende, which are sent because the period is on by default.
    EXPECT_EQ(params(service.last())[2], P("id_rechnung_frei", "100"));
    ASSERT_EQ(list(w)->topLevelItemCount(), 3);
    QTreeWidget *l = list(w);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                      l->visualItemRect(l->topLevelItem(0)).center());
    // Control adds the third row to the selection, which now holds 11 and 13 with two different
    // addresses.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      l->visualItemRect(l->topLevelItem(2)).center());
    // Answering no refuses only the copy label; the print itself still goes ahead.
    answers.push(ZTBox::vbNo);
    w->toolbarClick(QStringLiteral("print_invoice"));
    // Only the first address is printed. Its row loses the selection and 13 keeps it, so another
    // click would print the next group.
    EXPECT_EQ(printedInvoices().last(), u"11");
    EXPECT_TRUE(l->topLevelItem(2)->isSelected());
    EXPECT_FALSE(l->topLevelItem(0)->isSelected());
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
}

} // namespace
