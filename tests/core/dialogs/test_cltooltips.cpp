/*
 * Tests the tooltip helper in two layers: static text and number rules that need no window, and
 * balloons attached to real widgets. NewSetUp lists a form and its controls and has to come before
 * SetToolTip or DoAllToolTips, which act on what was listed. A balloon then lives with its control
 * and not with the clToolTips object, so the tests look it up through the static balloonOf. The
 * Windows version in the shared session steers icons and activation.
 */
#include "core/cltooltips.h"
#include "core/session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

const QString crlf = QStringLiteral("\r\n");

// At length 10, "aaaa bbbb cccc" breaks after nine characters and the blank at the break is
// dropped. A blank just past the limit counts too, so "abcd efgh" at 4 breaks between the words.
// Without a blank the cut is hard: 12 letters at 5 give 5, 5 and 2. An existing line break starts
// a new count, and a length of zero or less turns wrapping off.
TEST(ToolTipRules, WrapsAtTheLastBlankOrCutsAtTheLength) {
    struct Case {
        int length;
        QString text, wrapped;
    } cases[] = {
        {10, "aaaa bbbb cccc", "aaaa bbbb" + crlf + "cccc"},
        {5, "abcdefghijkl", "abcde" + crlf + "fghij" + crlf + "kl"},
        {4, "abcd efgh", "abcd" + crlf + "efgh"},
        {10, "kurz" + crlf + "eine lange zweite Zeile",
         "kurz" + crlf + "eine lange" + crlf + "zweite" + crlf + "Zeile"},
        {10, "genau zehn", "genau zehn"},
        {0, "aaaa bbbb cccc dddd", "aaaa bbbb cccc dddd"},
        {-3, "aaaa bbbb cccc dddd", "aaaa bbbb cccc dddd"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clToolTips::wrapText(c.text, c.length), c.wrapped)
            << c.length << " " << c.text.toStdString();
}

TEST(ToolTipRules, LineBreakMarkerKindWidthAndIcon) {
    EXPECT_EQ(clToolTips::DelimText(QStringLiteral("Fahrzeug``Nummer")),
              "Fahrzeug" + crlf + "Nummer");
    // Pairs are taken from the left, so the third mark stays in the text.
    EXPECT_EQ(clToolTips::DelimText(QStringLiteral("a```b")), "a" + crlf + "`b");

    EXPECT_EQ(clToolTips::tipKind(QStringLiteral("Siehe <A HREF=\"x\">hier</A>")), 2);
    EXPECT_EQ(clToolTips::tipKind(QStringLiteral("a < b")), 1);

    EXPECT_EQ(clToolTips::maxTipWidth(1920, 0.3f), 576);
    // 1366 * 0.3 is 409.8 and goes up to 410, while 1024 * 0.3 is 307.2 and goes down to 307.
    EXPECT_EQ(clToolTips::maxTipWidth(1366, 0.3f), 410);
    EXPECT_EQ(clToolTips::maxTipWidth(1024, 0.3f), 307);
    EXPECT_EQ(clToolTips::maxTipWidth(5, 0.5f), 2); // halves go to even
    EXPECT_EQ(clToolTips::maxTipWidth(7, 0.5f), 4);

    // Icon 5 is replaced by 2 under version 501 and kept under 601; icon 7 passes unchanged under
    // 501 too.
    EXPECT_EQ(clToolTips::titleIcon(5, 501), 2);
    EXPECT_EQ(clToolTips::titleIcon(5, 601), 5);
    EXPECT_EQ(clToolTips::titleIcon(7, 501), 7);
}

// The form owns the three controls, so the raw pointers are valid as long as form is. The session
// outlives the test, which is why TearDown sets the version back to 0.
class ToolTipForm : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("Fahrzeugverwaltung"));
        edit = new QLineEdit(form.get());
        edit->setObjectName(QStringLiteral("aufbaubeschreibung"));
        label = new QLabel(form.get());
        label->setObjectName(QStringLiteral("Label1"));
        button = new QPushButton(form.get());
        button->setObjectName(QStringLiteral("Command1"));
        session().windowsVersion = 601;
        // A QLineEdit has child objects of its own. Counting them before a balloon exists gives
        // balloonsOn its baseline, which fits edit and not necessarily other widgets.
        editChildren = int(edit->children().size());
    }
    void TearDown() override { session().windowsVersion = 0; }
    // Objects the control owns beyond its own: the balloons.
    int balloonsOn(QWidget *w) const { return int(w->children().size()) - editChildren; }
    std::unique_ptr<QWidget> form;
    QLineEdit *edit = nullptr;
    QLabel *label = nullptr;
    QPushButton *button = nullptr;
    int editChildren = 0;
};

// The form takes position 0 and its controls follow in the order they were created. NewSetUp also
// resets TTWrapTextLength, so a wrap length has to be set after it.
TEST_F(ToolTipForm, SetUpListsTheFormAndItsControls) {
    clToolTips tips;
    tips.TTWrapTextLength = 7;
    tips.NewSetUp(form.get());
    EXPECT_EQ(tips.TTWrapTextLength, 0);
    ASSERT_EQ(tips.entryCount(), 4);
    EXPECT_EQ(tips.entryControl(0), form.get());
    EXPECT_EQ(tips.entryControl(1), edit);
    EXPECT_EQ(tips.entryControl(3), button);

    QWidget empty;
    // A second call replaces the list. A form without controls leaves one entry that points to
    // nothing, not even to the form.
    tips.NewSetUp(&empty);
    EXPECT_EQ(tips.entryCount(), 1);
    EXPECT_EQ(tips.entryControl(0), nullptr);
}

TEST(ToolTipSetUp, ALargeFormListsEveryControlAtItsPositionPlusOne) {
    QWidget form;
    std::vector<QLineEdit *> controls;
    for (int i = 0; i < 300; ++i) {
        controls.push_back(new QLineEdit(&form));
        controls.back()->setObjectName(QStringLiteral("Text%1").arg(i));
    }
    clToolTips tips;
    tips.NewSetUp(&form);
    ASSERT_EQ(tips.entryCount(), 301);
    EXPECT_EQ(tips.entryControl(0), &form);
    // The form at entry 0 shifts the controls by one, so index 4 is found at entry 5 and index 299
    // at entry 300.
    EXPECT_EQ(tips.entryControl(5), controls[4]);
    EXPECT_EQ(tips.entryControl(300), controls[299]);
}

TEST_F(ToolTipForm, TitleLineOnlyWithATitleOrAnIcon) {
    struct Case {
        const char *title;
        int icon;
        bool titleLine, image;
    } cases[] = {
        {"Umbau", 0, true, false},
        {"", 0, false, false},
        {"", 2, true, true},
        {"Achtung", 3, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.icon));
        clToolTips tips;
        tips.NewSetUp(form.get());
        QString text = QStringLiteral("Text");
        tips.SetToolTip(edit, text, c.icon, QString::fromUtf8(c.title));
        const auto b = clToolTips::balloonOf(edit);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->icon, c.icon);
        // The text is a single line, so a line break in the html can come only from the title
        // line.
        EXPECT_EQ(b->html.contains(QStringLiteral("<br>")), c.titleLine);
        EXPECT_EQ(b->html.contains(QStringLiteral("<img")), c.image);
        if (*c.title)
            EXPECT_TRUE(b->html.contains(QStringLiteral("<b>%1</b>").arg(c.title)));
        // Empty text removes the balloon. Otherwise it would survive into the next case, where the
        // unchanged text would leave the old title and icon in place.
        QString none;
        tips.SetToolTip(edit, none, 0, QString());
    }
}

TEST_F(ToolTipForm, AllToolTipsMoveIntoBalloonsThatOutliveTheObject) {
    edit->setToolTip(QStringLiteral("Branche``Ausstattung"));
    label->setToolTip(QStringLiteral("Hinweis"));
    {
        clToolTips tips;
        tips.NewSetUp(form.get());
        tips.DoAllToolTips();
    }
    EXPECT_TRUE(edit->toolTip().isEmpty());
    EXPECT_TRUE(label->toolTip().isEmpty());
    ASSERT_TRUE(clToolTips::balloonOf(edit));
    EXPECT_EQ(clToolTips::balloonOf(edit)->text, "Branche" + crlf + "Ausstattung");
    EXPECT_TRUE(
        clToolTips::balloonOf(edit)->html.contains(QStringLiteral("Branche<br>Ausstattung")));
    // A label has no window of its own: no balloon, and its own tip is gone.
    EXPECT_FALSE(clToolTips::balloonOf(label));
    EXPECT_FALSE(clToolTips::balloonOf(button));

    // The balloon answers the control's tooltip event with Qt's one tip window.
    form->show();
    // The event carries the position within the control and on the screen, so the form is shown
    // first to give mapToGlobal a real place.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(edit, &help);
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Ausstattung")));
    // The tip window is shared by the whole process; hiding it keeps its text out of later tests.
    QToolTip::hideText();
}

// serial identifies a balloon: it stays while the text is updated and changes when a new balloon
// is made, as happens here when a link moves the kind from 1 to 2. The empty title and icon 0
// passed with the new plain text do not clear the title given at the start.
TEST_F(ToolTipForm, SetToolTipUpdatesRemakesOrRemovesTheBalloon) {
    clToolTips tips;
    tips.NewSetUp(form.get());
    QString text = QStringLiteral("Branche, Ausstattung");
    tips.SetToolTip(edit, text, 1, QStringLiteral("Umbau"));
    const auto first = clToolTips::balloonOf(edit);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, QStringLiteral("Umbau"));
    EXPECT_EQ(first->icon, 1);
    EXPECT_EQ(first->kind, 1);

    tips.SetToolTip(edit, text, 0, QString()); // same text: nothing changes
    EXPECT_EQ(clToolTips::balloonOf(edit)->serial, first->serial);
    EXPECT_EQ(clToolTips::balloonOf(edit)->title, QStringLiteral("Umbau"));

    QString other = QStringLiteral("Nur Branche");
    tips.SetToolTip(edit, other, 0, QString()); // new text, same balloon and options
    EXPECT_EQ(clToolTips::balloonOf(edit)->serial, first->serial);
    EXPECT_EQ(clToolTips::balloonOf(edit)->text, QStringLiteral("Nur Branche"));
    EXPECT_TRUE(clToolTips::balloonOf(edit)->html.contains(QStringLiteral("Umbau")));

    QString link = QStringLiteral("Mehr <A href=\"x\">hier</A>");
    tips.SetToolTip(edit, link, 0, QString()); // another kind: a new balloon, the old one gone
    EXPECT_NE(clToolTips::balloonOf(edit)->serial, first->serial);
    EXPECT_EQ(clToolTips::balloonOf(edit)->kind, 2);
    EXPECT_EQ(balloonsOn(edit), 1);

    QString none;
    tips.SetToolTip(edit, none, 0, QString());
    EXPECT_FALSE(clToolTips::balloonOf(edit));
    EXPECT_EQ(balloonsOn(edit), 0);

    QWidget stranger;
    QString t = QStringLiteral("x");
    // The stranger was not listed by NewSetUp, and the next call names no control; both must pass
    // without effect.
    tips.SetToolTip(&stranger, t, 0, QString());
    tips.SetToolTip(nullptr, t, 0, QString());
    EXPECT_FALSE(clToolTips::balloonOf(&stranger));
}

TEST_F(ToolTipForm, WrappingIsWrittenBackAndWideTipsAreLimited) {
    clToolTips tips;
    tips.NewSetUp(form.get());
    tips.TTWrapTextLength = 10;
    // SetToolTip writes the wrapped form back into the caller's variable, so a named QString is
    // passed and not a temporary.
    QString text = QStringLiteral("aaaa bbbb cccc");
    tips.SetToolTip(edit, text, 0, QString());
    EXPECT_EQ(text, "aaaa bbbb" + crlf + "cccc");

    // With wrapping still on, the 400 letters would be cut into lines of ten and would no longer
    // be wide.
    tips.TTWrapTextLength = 0;
    QString wide(400, u'w');
    tips.SetToolTip(button, wide, 0, QString());
    const auto b = clToolTips::balloonOf(button);
    ASSERT_TRUE(b);
    EXPECT_GT(b->maxWidth, 0);
    EXPECT_TRUE(b->html.contains(QStringLiteral("width=%1").arg(b->maxWidth)));
    EXPECT_FALSE(clToolTips::balloonOf(edit)->html.contains(QStringLiteral("width=")));

    // The limit belongs to the balloon: a wide text given later is held to it,
    // and a short one after that is not stretched to it.
    const quint64 serial = clToolTips::balloonOf(edit)->serial;
    tips.SetToolTip(edit, wide, 0, QString());
    ASSERT_EQ(clToolTips::balloonOf(edit)->serial, serial);
    EXPECT_TRUE(
        clToolTips::balloonOf(edit)->html.contains(QStringLiteral("width=%1").arg(b->maxWidth)));
    QString shortAgain = QStringLiteral("kurz");
    tips.SetToolTip(edit, shortAgain, 0, QString());
    EXPECT_FALSE(clToolTips::balloonOf(edit)->html.contains(QStringLiteral("width=")));
}

// The version is looked up at the time of the call, so one object can go from 501 to 601 within a
// test. The balloon made on edit under 501 can be switched off and on once the version is 601.
TEST_F(ToolTipForm, ActivateAndIconsFollowTheWindowsVersion) {
    clToolTips tips;
    tips.NewSetUp(form.get());
    QString text = QStringLiteral("Info");
    session().windowsVersion = 501;
    tips.SetToolTip(edit, text, 5, QString());
    EXPECT_EQ(clToolTips::balloonOf(edit)->icon, 2);
    tips.ActivateOrNot(edit, false); // does nothing before 600
    EXPECT_TRUE(clToolTips::balloonOf(edit)->active);

    session().windowsVersion = 601;
    QString other = QStringLiteral("Warnung");
    tips.SetToolTip(button, other, 5, QString());
    EXPECT_EQ(clToolTips::balloonOf(button)->icon, 5);
    tips.ActivateOrNot(edit, false);
    EXPECT_FALSE(clToolTips::balloonOf(edit)->active);
    tips.ActivateOrNot(edit, true);
    EXPECT_TRUE(clToolTips::balloonOf(edit)->active);
}

} // namespace
