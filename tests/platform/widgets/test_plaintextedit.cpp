/*
 * Checks the multi-line box's length limit and its line breaks. The limit binds typing and pasting
 * but not text set by code, and each refusal raises a hint count at the box, which the tests
 * follow step by step. Line breaks are turned into the box's chosen form when the text is read.
 */
#include "core/cltooltips.h"
#include "core/ztbox.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/plaintextedit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

namespace {

TEST(PlainTextEditTest, LimitStopsTypingAndPastingButNotCode) {
    PlainTextEdit box;
    box.setMaxLength(5);
    box.show();
    QTest::keyClicks(&box, QStringLiteral("abcdefg"));
    EXPECT_EQ(box.toPlainText(), u"abcde");
    EXPECT_EQ(inputHintOf(&box).count, 2); // the two keys past the limit
    box.clear();
    QApplication::clipboard()->setText(QStringLiteral("1234567"));
    {
        // Collects message boxes while it lives; an empty asked() shows that the refusal came as a
        // hint and not as a question.
        ZTBoxAnswers told;
        box.paste();
        // Refused whole, never cut, and told at the box.
        EXPECT_EQ(box.toPlainText(), u"");
        EXPECT_TRUE(told.asked().empty());
        // A refused paste counts once, whatever its length: 2 keys before plus 1 paste make 3.
        EXPECT_EQ(inputHintOf(&box).count, 3);
        EXPECT_EQ(inputHintOf(&box).text,
                  QStringLiteral("Dieses Feld nimmt höchstens 5 Zeichen auf."));
        QApplication::clipboard()->setText(QStringLiteral("12345"));
        box.paste();
        EXPECT_EQ(box.toPlainText(), u"12345");
    }
    // A selection makes room for what replaces it.
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("xy"));
    EXPECT_EQ(box.toPlainText(), u"xy");

    // Code may put 8 characters into a box limited to 5. Typing is then refused, but Backspace
    // still works and leaves 7, so an overlong text can be shortened in steps.
    setBoxText(&box, QString(8, u'z'));
    EXPECT_EQ(boxText(&box), QString(8, u'z'));
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, QStringLiteral("!"));
    EXPECT_EQ(boxText(&box), QString(8, u'z'));
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(boxText(&box), QString(7, u'z'));
}

TEST(PlainTextEditTest, LineBreaksComeBackAsTheBoxKeepsThem) {
    PlainTextEdit box;
    setBoxText(&box, QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(boxText(&box), u"a\nb\n");
    // The content is not set again: only the form in which boxText() returns the breaks changes,
    // from "\n" to "\r\n".
    box.setLineBreak(QStringLiteral("\r\n"));
    EXPECT_EQ(boxText(&box), u"a\r\nb\r\n");
    box.show();
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, QStringLiteral("c"));
    // A break typed by the user comes back in the chosen form too, just like those set by code.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(boxText(&box), u"a\r\nb\r\nc\r\n");
}

} // namespace
