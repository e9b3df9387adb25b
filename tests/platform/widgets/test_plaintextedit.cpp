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
    box.clear();
    QApplication::clipboard()->setText(QStringLiteral("1234567"));
    {
        ZTBoxAnswers told;
        box.paste();
        EXPECT_EQ(box.toPlainText(), u"12345");
        // Cut short, and told what was left out.
        ASSERT_EQ(told.asked().size(), 1u);
        EXPECT_EQ(told.asked()[0].text,
                  QStringLiteral("Dieses Feld nimmt höchstens 5 Zeichen auf; der Rest des "
                                 "eingefügten Textes wurde nicht übernommen.\r\n\"67\""));
    }
    // A selection makes room for what replaces it.
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("xy"));
    EXPECT_EQ(box.toPlainText(), u"xy");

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
    box.setLineBreak(QStringLiteral("\r\n"));
    EXPECT_EQ(boxText(&box), u"a\r\nb\r\n");
    box.show();
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, QStringLiteral("c"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(boxText(&box), u"a\r\nb\r\nc\r\n");
}

} // namespace
