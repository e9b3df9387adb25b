/*
 * Types into the input boxes of a showrechnung window and checks them at three moments: which keys
 * a box accepts, what a change rewrites or recomputes, and what is refused when the box is left.
 * For the last, focus() brings up the tab of the box and puts the focus into it, and clickTab()
 * then tries to leave by mouse. A refused value shows as one message in answers, an unchanged tab
 * and the focus still in the box. These tests need an active window, because a widget in an
 * inactive one does not report the focus.
 */
#include "invoice_fixture.h"

#include "invoice/positionrow.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Provides an editor in an active window and the two moves the leave checks are made of: entering
// a box and trying to get away from it.
class Inputs : public InvoiceTest {
protected:
    showrechnung *shownEditor() {
        showrechnung *w = editor();
        w->showWindow();
        // Activation is up to the window system and may take a moment, so the next line waits for
        // it. Without it hasFocus() would stay false.
        haupt->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
        return w;
    }
    // Shows the frame of the box and puts the focus into it.
    QLineEdit *focus(showrechnung *w, const QString &name) {
        auto *tabs = control<QTabBar>(w, "TabStrip1");
        if (name.startsWith(u"Text2")) {
            // Happens on each call for a Text2 box, so margin data found later was built from the
            // boxes and not left over.
            w->state.differenzDaten.clear();
            w->setFourthTab(QStringLiteral("Differenzbesteuerung"));
            tabs->setCurrentIndex(3);
        } else {
            // The date box is on the first tab; the other boxes passed in here are on the third. A
            // box from another tab needs its own branch, since a hidden widget cannot take the
            // focus.
            tabs->setCurrentIndex(name == u"Text1(1)" ? 0 : 2);
        }
        auto *box = control(w, name);
        box->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(box->hasFocus()) << qPrintable(name);
        return box;
    }
    void clickTab(showrechnung *w, int index) {
        auto *tabs = control<QTabBar>(w, "TabStrip1");
        // Clicks with the mouse, as setCurrentIndex() would switch the tab without any click that
        // could be refused.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QApplication::processEvents(); // the refusal comes from the event loop
    }
};

// Traced through "-1a2.5.3,": the minus is taken at the start, the letter is dropped, the first
// point turns into a comma, and the second point and the last comma are dropped, leaving "-12,53".
// A minus is typeable, so negative values have to be caught later, on leaving the box.
TEST_F(Inputs, PercentBoxesTakeOneCommaAndDigits) {
    showrechnung *w = shownEditor();
    for (const char *name : {"Text1(19)", "Text4", "Text7(0)"}) {
        auto *box = control(w, QLatin1String(name));
        box->clear();
        QTest::keyClicks(box, QStringLiteral("-1a2.5.3,"));
        EXPECT_EQ(box->text(), u"-12,53") << name;
        // Puts the cursor between the digits, where a further minus must be ignored.
        box->setCursorPosition(2);
        QTest::keyClicks(box, QStringLiteral("-"));
        EXPECT_EQ(box->text(), u"-12,53") << name;
    }
    // The margin boxes filter no key; their checks come on leaving them.
    for (const char *name : {"Text2(0)", "Text2(3)"}) {
        auto *box = control(w, QLatin1String(name));
        box->clear();
        QTest::keyClicks(box, QStringLiteral("1a2.5"));
        EXPECT_EQ(box->text(), u"1a2.5") << name;
    }
}

// Letter, minus, point, comma and blank are all dropped, so not even a separator survives.
TEST_F(Inputs, FreeInvoiceNumberTakesDigitsOnly) {
    showrechnung *w = shownEditor();
    auto *box = control(w, "rechnungnr_frei");
    QTest::keyClicks(box, QStringLiteral("12a-3.4,5 "));
    EXPECT_EQ(box->text(), u"12345");
}

// The loaded invoice has a net sum of 100,00. A discount of 10 % leaves 90,00, and VAT is taken
// from that: 19 % gives 107,10, and 7 % gives 6,30 and 96,30.
TEST_F(Inputs, TypingDiscountOrVatRecomputes) {
    showrechnung *w = load({invoiceRow()});
    control<QTabBar>(w, "TabStrip1")->setCurrentIndex(2);
    auto *rabatt = control(w, "Text1(19)");
    rabatt->clear();
    QTest::keyClicks(rabatt, QStringLiteral("10"));
    EXPECT_EQ(text(w, "Text1(20)"), u"10,00");
    EXPECT_EQ(text(w, "Text1(21)"), u"107,10");
    // An empty VAT box is refilled at once, so a new rate is typed over the old.
    auto *mwst = control(w, "Text4");
    mwst->selectAll();
    QTest::keyClicks(mwst, QStringLiteral("7"));
    EXPECT_EQ(text(w, "Text1(7)"), u"6,30");
    EXPECT_EQ(text(w, "Text1(21)"), u"96,30");
}

// A discount another control sets with a point is rewritten with the comma
// the box types, and the totals follow it.
TEST_F(Inputs, ADiscountSetWithAPointIsRewrittenWithTheComma) {
    showrechnung *w = load({invoiceRow()});
    // setText() sends no keys, so the point gets past the key filter and has to be handled when
    // the text changes.
    control(w, "Text1(19)")->setText(QStringLiteral("12.5"));
    EXPECT_EQ(text(w, "Text1(19)"), u"12,5");
    EXPECT_EQ(text(w, "Text1(20)"), u"12,50");
}

// The financing share is taken from the net sum and taxed with it: 2 % of 100,00 is 2,00, and
// 102,00 plus 19 % is 121,38. Switching it off hides the boxes again and sets the amount back to
// 0.
TEST_F(Inputs, PreFinancingSwitchShowsItsBoxes) {
    showrechnung *w = load({invoiceRow()});
    auto *check = control<QCheckBox>(w, "Check3");
    control<QTabBar>(w, "TabStrip1")->setCurrentIndex(2);
    // isVisibleTo() tells whether the box would be seen within w, whether or not w itself is on
    // the screen.
    EXPECT_FALSE(control(w, "Text7(0)")->isVisibleTo(w));
    check->setChecked(true);
    EXPECT_TRUE(control(w, "Text7(0)")->isVisibleTo(w));
    EXPECT_EQ(text(w, "Text7(0)"), u"0");
    // The box starts with 0, which the typed digit has to replace.
    control(w, "Text7(0)")->selectAll();
    QTest::keyClicks(control(w, "Text7(0)"), QStringLiteral("2"));
    EXPECT_EQ(text(w, "Text7(2)"), u"2,00");
    EXPECT_EQ(text(w, "Text1(21)"), u"121,38");
    check->setChecked(false);
    EXPECT_EQ(text(w, "Text7(2)"), u"0");
    EXPECT_FALSE(control(w, "Text7(0)")->isVisibleTo(w));
}

// A date typed day first is turned into year-month-day as soon as its year has four digits:
// "1.2.2025" becomes 2025-02-01, with the day before the month.
TEST_F(Inputs, DatesAreRewrittenOnceComplete) {
    showrechnung *w = shownEditor();
    auto *datum = focus(w, "Text1(1)");
    datum->clear();
    QTest::keyClicks(datum, QStringLiteral("05.03.2024"));
    EXPECT_EQ(datum->text(), u"2024-03-05");
    datum->clear();
    QTest::keyClicks(datum, QStringLiteral("1.2.2025"));
    EXPECT_EQ(datum->text(), u"2025-02-01");
    // A two-digit year may still grow: rewritten when the box is left.
    datum->clear();
    QTest::keyClicks(datum, QStringLiteral("1.2.25"));
    EXPECT_EQ(datum->text(), u"1.2.25");
    // Tab leaves the box, which settles the short year: 25 becomes 2025.
    QTest::keyClick(datum, Qt::Key_Tab);
    EXPECT_EQ(datum->text(), u"2025-02-01");
    // Typed year first, key by key, into every date box: the day's first
    // digit is not taken for the whole day.
    for (const char *name : {"Text1(1)", "Text3(0)", "Text3(1)"}) {
        auto *box = control(w, QLatin1String(name));
        box->clear();
        QTest::keyClicks(box, QStringLiteral("2026-12-18"));
        EXPECT_EQ(box->text(), u"2026-12-18") << name;
        box->clear();
        // Were the text completed to 2026-12-01 at this point, the 8 of an 18 typed next would
        // land behind a finished date. It therefore stays as typed until Return confirms it.
        QTest::keyClicks(box, QStringLiteral("2026-12-1"));
        EXPECT_EQ(box->text(), u"2026-12-1") << name;
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->text(), u"2026-12-01") << name;
    }
}

TEST_F(Inputs, LeaveChecksRefuseWithTheirTexts) {
    struct Case {
        const char *box;
        const char *bad;
        const char *good;
        const char *prompt;
        const char *title;
    };
    // An empty box is judged box by box: it is refused for the date, the discount and the margin
    // VAT rate, but accepted for the purchase price Text2(0).
    const Case cases[] = {
        {"Text1(1)", "32.13.2024", "2024-03-05",
         "Bitte geben Sie ein gültiges Datum im Format TT.MM.JJJJ ein", "Ungültiges Datumsformat!"},
        {"Text1(1)", "", "05.03.2024",
         "Bitte geben Sie ein gültiges Datum im Format TT.MM.JJJJ ein", "Ungültiges Datumsformat!"},
        {"Text1(19)", "", "5", "Bitte geben Sie einen gültigen Prozentsatz für den Rabatt ein!",
         "Ungültiges Rabatt-Format!"},
        {"Text4", "abc", "19",
         "Bitte geben Sie einen gültigen Prozentsatz für die "
         "Mehrwertsteuer ein!",
         "Ungültiges MwSt-Format!"},
        {"Text2(0)", "x", "", "Bitte geben Sie einen gültigen EK an!", "Falsches Format!"},
        {"Text2(3)", "", "19", "Bitte geben Sie einen gültigen Mehrwertsteuersatz an!",
         "Falsches Format!"},
    };
    for (const Case &c : cases) {
        showrechnung *w = shownEditor();
        QLineEdit *box = focus(w, QLatin1String(c.box));
        // The boxes lie on tabs 0, 2 and 3. The click goes to tab 1, so both staying and leaving
        // can be told from the index.
        const int tab = control<QTabBar>(w, "TabStrip1")->currentIndex();
        // setText() goes around the key filter, which would not let "abc" into the VAT box.
        box->setText(QString::fromUtf8(c.bad));
        answers.clear();
        clickTab(w, 1);
        ASSERT_EQ(answers.asked().size(), 1u) << c.box << " " << c.bad;
        EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.prompt));
        EXPECT_EQ(answers.asked()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(control<QTabBar>(w, "TabStrip1")->currentIndex(), tab) << c.box;
        EXPECT_TRUE(box->hasFocus()) << c.box;

        // The corrected value must let the same click through without a further message, so the
        // count stays at 1.
        box->setText(QString::fromUtf8(c.good));
        clickTab(w, 1);
        EXPECT_EQ(answers.asked().size(), 1u) << c.box << " " << c.good;
        EXPECT_EQ(control<QTabBar>(w, "TabStrip1")->currentIndex(), 1) << c.box;
    }
}

// A discount outside 0 to 100 %, a negative VAT rate, financing percentage
// or number of days is refused on leaving the box and before a save; the
// bounds themselves pass.
TEST_F(Inputs, PercentagesAndDaysOutsideTheirRangeAreRefused) {
    struct Case {
        const char *box;
        const char *bad;
        const char *good;
        const char *prompt;
    };
    // Discount and VAT are bounded on both sides: 100,5 and 101 are refused, while 0 and 100 pass
    // for the discount and 100 for the VAT. For the financing percentage and the days the cases
    // test the lower side.
    const Case cases[] = {
        {"Text1(19)", "-5", "0", "Der Rabatt muss zwischen 0 und 100 % liegen."},
        {"Text1(19)", "100,5", "100", "Der Rabatt muss zwischen 0 und 100 % liegen."},
        {"Text4", "-7", "7", "Der Mehrwertsteuersatz muss zwischen 0 und 100 % liegen."},
        {"Text4", "101", "100", "Der Mehrwertsteuersatz muss zwischen 0 und 100 % liegen."},
        {"Text7(0)", "-2", "2,5", "Der Prozentsatz der Vorfinanzierung kann nicht negativ sein."},
        {"Text7(1)", "-30", "30", "Die Tage nach Rechnungsstellung können nicht negativ sein."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.bad);
        // The row has pre-financing switched on, as the Text7 boxes are hidden otherwise and could
        // not take the focus.
        showrechnung *w = load({invoiceRow({{"finanz", "1"}})});
        haupt->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
        QLineEdit *box = focus(w, QLatin1String(c.box));
        box->setText(QString::fromUtf8(c.bad));
        answers.clear();
        clickTab(w, 1);
        ASSERT_EQ(answers.asked().size(), 1u) << box->text().toStdString();
        EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.prompt));
        EXPECT_EQ(control<QTabBar>(w, "TabStrip1")->currentIndex(), 2);

        // A save by the toolbar, the focus elsewhere: refused as well.
        const size_t saves = sent("doSaveRechnung").size();
        answers.clear();
        box->setText(QString::fromUtf8(c.bad));
        // Calls the toolbar handler directly, without a mouse click that leaving the box could
        // hold back. The save itself has to check the value.
        w->toolbarClick(QStringLiteral("Speichern"));
        EXPECT_EQ(sent("doSaveRechnung").size(), saves);
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.prompt));

        box->setText(QString::fromUtf8(c.good));
        answers.clear();
        clickTab(w, 1);
        EXPECT_TRUE(answers.asked().empty());
        EXPECT_EQ(control<QTabBar>(w, "TabStrip1")->currentIndex(), 1);
    }
}

// The margin data holds the VAT rate and then the purchase price, each behind a "|*|". Leaving the
// rate box stores the 19 with no price yet, and leaving the price box completes it to
// "|*|19|*|10000".
TEST_F(Inputs, AcceptedMarginInputsBecomeTheMarginData) {
    showrechnung *w = shownEditor();
    appendPosition(control<QTreeWidget>(w, "ListView1"),
                   {"1", "Fahrzeug", "Sattelzug", "10000,00", "10000,00"});
    focus(w, "Text2(3)")->setText(QStringLiteral("19"));
    QLineEdit *ek = control(w, "Text2(0)");
    // The click moves the focus out of the rate box, and that is what makes its 19 count.
    QTest::mouseClick(ek, Qt::LeftButton);
    EXPECT_TRUE(ek->hasFocus());
    EXPECT_EQ(w->state.differenzDaten, u"|*|19|*|");
    EXPECT_EQ(ek->text(), u"0");
    ek->setText(QStringLiteral("10000"));
    clickTab(w, 0);
    EXPECT_EQ(w->state.differenzDaten, u"|*|19|*|10000");
    // The position of 10000,00 plus 19 % is 11900,00. The margin over the purchase price is
    // 1900,00, and the VAT contained in it is 1900 * 19 / 119 = 303,36.
    EXPECT_EQ(text(w, "Text2(1)"), u"11900,00");
    EXPECT_EQ(text(w, "Text2(4)"), u"303,36");
    EXPECT_TRUE(answers.asked().empty());
}

// A purchase price typed as a German user writes it is taken with its value
// and kept without its thousands point; one that could be two amounts is
// named with both readings and keeps the focus.
TEST_F(Inputs, APurchasePriceIsReadAsTyped) {
    showrechnung *w = shownEditor();
    appendPosition(control<QTreeWidget>(w, "ListView1"),
                   {"1", "Fahrzeug", "Sattelzug", "10000,00", "10000,00"});
    focus(w, "Text2(3)")->setText(QStringLiteral("19"));
    QLineEdit *ek = focus(w, "Text2(0)");
    // Selected so that the typed price replaces what is already in the box.
    ek->selectAll();
    QTest::keyClicks(ek, QStringLiteral("10.000,00"));
    clickTab(w, 0);
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(ek->text(), u"10000,00");
    EXPECT_EQ(w->state.differenzDaten, u"|*|19|*|10000,00");
    // The margin is 11900,00 less 10000,00, which shows that the thousands point was read as
    // grouping.
    EXPECT_EQ(text(w, "Text2(2)"), u"1900,00");

    ek = focus(w, "Text2(0)");
    ek->selectAll();
    // Without decimals the point is ambiguous: ten thousand, or ten with three decimals. The
    // message offers both readings and the tab change is held back.
    QTest::keyClicks(ek, QStringLiteral("10.000"));
    clickTab(w, 0);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE(answers.asked()[0].text.contains(u"10.000,00 oder 10,000"))
        << answers.asked()[0].text.toStdString();
    EXPECT_TRUE(ek->hasFocus());
}

// A value refused on leaving must also swallow the click that caused it: the toolbar action does
// not fire and the tab does not change.
TEST_F(Inputs, RefusedVatKeepsTabsAndToolbarFromRunning) {
    showrechnung *w = load({invoiceRow()});
    haupt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
    QLineEdit *mwst = focus(w, "Text4");
    mwst->setText(QStringLiteral("abc"));
    QAction *save = w->toolbarButton(QStringLiteral("Drucken"));
    // A disabled action would not fire either, and the count of 0 below would then prove nothing.
    ASSERT_TRUE(save->isEnabled());
    QSignalSpy triggered(save, &QAction::triggered);
    // The click goes to the button widget the toolbar made for the action, since triggering the
    // action directly would not involve leaving the box.
    auto *button = qobject_cast<QToolButton *>(
        w->findChild<QToolBar *>(QStringLiteral("Toolbar1"))->widgetForAction(save));
    answers.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(triggered.count(), 0);
    clickTab(w, 0);
    // One message for the toolbar click and one for the tab click: the value is checked again at
    // each attempt.
    EXPECT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(control<QTabBar>(w, "TabStrip1")->currentIndex(), 2);
    EXPECT_TRUE(mwst->hasFocus());
}

} // namespace
