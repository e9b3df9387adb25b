/*
 * Checks the helpers that build and colour form boxes: the read-only state, base colour and length
 * limit of a line box, and locking of single-line and multi-line boxes. The boxes are children of
 * a local QWidget, which deletes them when the test ends.
 */
#include "platform/widgets/forms.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

namespace {

// What every window's boxes look like comes from one table: read-only or
// not, and the base colour the designs give them.
TEST(FormKitTest, LooksOfALineBox) {
    QWidget form;
    // Read from a fresh box, since the system's palette decides this colour and a fixed value
    // would fail under another theme.
    const QColor systemBase = QLineEdit().palette().color(QPalette::Base);
    struct Case {
        forms::Look look;
        bool readOnly;
        QColor base;
    };
    const Case cases[] = {
        {forms::Look::Edit, false, systemBase},
        {forms::Look::Free, false, QColor(255, 255, 255)},
        {forms::Look::ReadOnly, true, systemBase},
        {forms::Look::Locked, true, QColor(255, 255, 192)},
        {forms::Look::Data, true, QColor(255, 255, 128)},
    };
    for (const Case &c : cases) {
        QLineEdit *box = forms::lineBox(&form, QStringLiteral("feld"), c.look);
        EXPECT_EQ(box->objectName(), "feld");
        EXPECT_EQ(box->isReadOnly(), c.readOnly) << int(c.look);
        EXPECT_EQ(box->palette().color(QPalette::Base), c.base) << int(c.look);
    }
    // The same two yellows exist as a BGR number and as a colour. In BGR the red and blue bytes
    // change places, so this keeps the pairs in step.
    EXPECT_EQ(forms::fromBgr(forms::kLightYellowBgr), forms::kLightYellow);
    EXPECT_EQ(forms::fromBgr(forms::kDataYellowBgr), forms::kDataYellow);
}

// A record's text is never cut by the box; a typing limit stays a limit.
TEST(FormKitTest, LineBoxKeepsLongServerTextsWhole) {
    QWidget form;
    QLineEdit *unlimited = forms::lineBox(&form, QStringLiteral("bemerkung"));
    // 40000 is more than the 32767 characters a QLineEdit takes by default, so an untouched box
    // would cut this text.
    const QString longText(40000, u'x');
    unlimited->setText(longText);
    EXPECT_EQ(unlimited->text().size(), longText.size());
    // With a limit of 5, typing seven digits keeps the first five and drops "6" and "7".
    QLineEdit *limited = forms::lineBox(&form, QStringLiteral("plz"), forms::Look::Edit, 5);
    limited->show();
    QTest::keyClicks(limited, QStringLiteral("1234567"));
    EXPECT_EQ(limited->text(), "12345");
}

TEST(FormKitTest, LockingAMultiLineBoxAsALineBox) {
    QWidget form;
    auto *line = new QLineEdit(&form);
    auto *text = new QPlainTextEdit(&form);
    // Both boxes are passed as plain QWidget pointers, so the helpers have to tell the two kinds
    // apart themselves.
    for (QWidget *box : {static_cast<QWidget *>(line), static_cast<QWidget *>(text)}) {
        forms::setLocked(box, true);
        EXPECT_EQ(forms::background(box), forms::kLightYellow);
        forms::setLocked(box, false);
        // Unlocking sets white; it does not bring back the colour from before the lock.
        EXPECT_EQ(forms::background(box), forms::kWhite);
    }
    EXPECT_FALSE(line->isReadOnly());
    EXPECT_FALSE(text->isReadOnly());
}

} // namespace
