/*
 * Checks which caption and background an error code gives and how the message text is cleaned and
 * laid out. ShownWindows records the result of each show_error call for the first test, while the
 * second uses a hook that hands it the window, so that it can read the text box inside.
 */
#include "net/errorhandle.h"
#include "support/shownwindows.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

// The code is compared as a number, so the text 100.0 equals 100. Null, unset and non-numeric
// codes count as transaction errors.
TEST(Errorhandle, CaptionAndBackgroundFollowTheCode) {
    const struct {
        Variant code;
        const char *caption;
        QColor background;
    } cases[] = {
        {Variant(QString("100")), "Fehler", QColor(0xFF, 0xFF, 0xFF)},
        {Variant(100), "Fehler", QColor(0xFF, 0xFF, 0xFF)},
        {Variant(QString("100.0")), "Fehler", QColor(0xFF, 0xFF, 0xFF)},
        {Variant(QString("2")), "Transaktionsfehler", QColor(0xE0, 0xE0, 0xE0)},
        // Only 100 itself: a code above it is a transaction error again.
        {Variant(QString("101")), "Transaktionsfehler", QColor(0xE0, 0xE0, 0xE0)},
        {Variant(250), "Transaktionsfehler", QColor(0xE0, 0xE0, 0xE0)},
        {Variant::null(), "Transaktionsfehler", QColor(0xE0, 0xE0, 0xE0)},
        {Variant(), "Transaktionsfehler", QColor(0xE0, 0xE0, 0xE0)},
        {Variant(QString("abc")), "Transaktionsfehler", QColor(0xE0, 0xE0, 0xE0)},
    };
    ShownWindows shown;
    for (const auto &c : cases)
        Errorhandle::show_error("x", c.code);
    // Windows are recorded in call order, so entry i belongs to case i; equal sizes are required
    // before indexing.
    ASSERT_EQ(shown.errors.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(shown.errors[i].caption, cases[i].caption) << i;
        EXPECT_EQ(shown.errors[i].background, cases[i].background) << i;
    }
}

TEST(Errorhandle, DropsTheLegacyErrorMarkAndShowsLinesReadOnly) {
    QString text;
    bool readOnly = false;
    int lines = 0;
    Errorhandle::setTestHook([&](Errorhandle &w) {
        text = w.text();
        auto *box = w.findChild<QPlainTextEdit *>("Text1");
        readOnly = box->isReadOnly();
        lines = box->document()->blockCount();
    });
    Errorhandle::show_error("**ERROR**;Datensatz gesperrt\r\nvon Meyer**ERROR**;");
    // The hook holds references to locals of this test and must be gone before they are.
    Errorhandle::setTestHook({});
    EXPECT_EQ(text, "Datensatz gesperrt\r\nvon Meyer");
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(lines, 2);
}

} // namespace
