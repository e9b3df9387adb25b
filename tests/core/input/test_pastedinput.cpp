// Key filters, number boxes and length limits hold for every way in: a typed
// key, text that is pasted (Ctrl+V, Shift+Insert, the context menu's
// "Einfügen"), dropped or composed. What the box does not take leaves it as
// it was and shows, at the box, a hint naming what it takes; no message box.

#include "core/cltooltips.h"
#include "core/keyfilter.h"
#include "core/valuechecks.h"
#include "core/ztbox.h"
#include "platform/widgets/forms_boxes.h"
#include "platform/widgets/forms_looks.h"
#include "platform/widgets/maskedit.h"
#include "platform/widgets/numberedit.h"
#include "support/pasting.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

void composed(QLineEdit &box, const QString &text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(&box, &event);
}

std::unique_ptr<QLineEdit> filteredBox(const char *kind) {
    if (QLatin1String(kind) == u"NumberEdit")
        return std::make_unique<NumberEdit>();
    if (QLatin1String(kind) == u"TypingLimit") {
        auto box = std::make_unique<QLineEdit>();
        TypingLimit::install(box.get(), 5);
        return box;
    }
    if (QLatin1String(kind) == u"MaskEdit")
        return std::make_unique<MaskEdit>(QStringLiteral("99/9999;_"));
    auto box = std::make_unique<QLineEdit>();
    KeyFilter::install(box.get(), QString::fromLatin1(kind));
    return box;
}

struct Case {
    const char *kind;
    const char *before;
    const char *pasted;
    const char *after; // nullptr: refused, the box keeps "before"
};

// Pasted at the end of the text, as typed there.
const Case kCases[] = {
    {"numeric", "12", "345", "12345"},
    {"numeric", "", " 4711\n", "4711"}, // copied with its line end
    {"numeric", "12", "3a", nullptr},
    {"numeric", "", "-5", nullptr},
    {"numeric", "", "1,5", nullptr},
    {"0", "", "1x", nullptr},
    {"waehrung", "", "500,00", "500,00"},
    {"waehrung", "", "1.234,50", "1.234,50"},
    {"waehrung", "", "1,234,50", nullptr}, // a second comma is never typed
    {"waehrung", "", "1.234,5.0", nullptr},
    {"waehrung", "12,5", "0", "12,50"},
    {"waehrung", "12,5", ",3", nullptr},
    {"waehrung", "", "abc", nullptr},
    {"1", "", "12€", nullptr},
    {"prozent", "", "12.5", "12,5"}, // the point goes in as a comma, as typed
    {"prozent", "", "-3", "-3"},
    {"prozent", "1", "-3", nullptr},
    {"skl", "", "6d", "6d"},
    {"skl", "", "7", nullptr},
    {"skl", "6", "x", nullptr},
    {"reifenlayout", "", "22", "22"},
    {"reifenlayout", "", "2a", nullptr},
    {"mmyy", "", "12.2026", "12.2026"},
    {"mmyy", "", "12/26", nullptr},
    {"NumberEdit", "", "-12,5", "-12,5"},
    {"NumberEdit", "1", "2.3", "12.3"},
    {"NumberEdit", "", "12a", nullptr},
    {"NumberEdit", "1,5", ",5", nullptr},
    {"TypingLimit", "123", "45", "12345"},
    {"TypingLimit", "123", "456", nullptr},
    {"MaskEdit", "", "12/2026", "12/2026"},
    {"MaskEdit", "", "122026", "12/2026"},
    {"MaskEdit", "", "Dez 2026", nullptr},
    {"MaskEdit", "", "12.2026", nullptr},
};

TEST(PastedInput, EveryWayInHoldsTheFilterOfTheKind) {
    for (const pasting::Way &way : pasting::kWays) {
        for (const Case &c : kCases) {
            ZTBoxAnswers answers;
            auto box = filteredBox(c.kind);
            box->resize(200, 24);
            box->setText(QString::fromUtf8(c.before));
            box->setCursorPosition(box->inputMask().isEmpty() ? int(box->text().size()) : 0);
            const QString was = box->text();
            way.put(*box, QString::fromUtf8(c.pasted));
            const QString expected = c.after ? QString::fromUtf8(c.after) : was;
            const std::string what =
                std::string(way.name) + " " + c.kind + " '" + c.before + "' + '" + c.pasted + "'";
            EXPECT_EQ(box->text(), expected) << what;
            EXPECT_TRUE(answers.asked().empty()) << what << ": no message box";
            const InputHint hint = inputHintOf(box.get());
            if (c.after) {
                EXPECT_EQ(hint.count, 0) << what;
                continue;
            }
            EXPECT_EQ(hint.count, 1) << what << ": refused without a word";
            EXPECT_TRUE(hint.visible) << what;
            EXPECT_TRUE(hint.text.startsWith(u"Dieses Feld nimmt ")) << what;
        }
    }
}

TEST(PastedInput, APasteReplacesTheSelectionAsTypingWould) {
    ZTBoxAnswers answers;
    QLineEdit box;
    KeyFilter::install(&box, "waehrung");
    box.setText("12,50");
    box.setSelection(0, 2); // "12"
    pasting::ctrlV(box, "3");
    EXPECT_EQ(box.text(), "3,50");
    box.selectAll();
    pasting::ctrlV(box, "7,5"); // the selected comma goes away with the selection
    EXPECT_EQ(box.text(), "7,5");
    EXPECT_TRUE(answers.asked().empty());
}

TEST(PastedInput, ComposedTextGoesInOnlyAsTyped) {
    ZTBoxAnswers answers;
    QLineEdit box;
    KeyFilter::install(&box, "numeric");
    box.setText("1");
    box.setCursorPosition(1);
    composed(box, "23");
    EXPECT_EQ(box.text(), "123");
    composed(box, "4ä");
    EXPECT_EQ(box.text(), "123");
    EXPECT_EQ(inputHintOf(&box).count, 1);
    EXPECT_TRUE(answers.asked().empty());
}

// Typed key by key: each key the box does not take leaves it as it was and
// shows the hint at once; the keys it takes go in.
TEST(TypedInput, ARefusedKeyShowsTheHintAndChangesNothing) {
    struct TypedCase {
        const char *kind;
        const char *typed;
        const char *after;
        int hints;
    } cases[] = {
        {"numeric", "500,00", "50000", 1}, // the comma is refused, not dropped silently
        {"numeric", "-120", "120", 1},
        {"numeric", "31.02.2026", "31022026", 2},
        {"waehrung", "-500,00", "500,00", 1},
        {"prozent", "31.02.2026", "31,022026", 1},
        {"skl", "6c", "6c", 0},
        {"skl", "5c", "5", 1},
        {"TypingLimit", "1234567", "12345", 2},
        {"NumberEdit", "12a,5", "12,5", 1},
        {"MaskEdit", "1a2", "12/", 1},
    };
    for (const TypedCase &c : cases) {
        const std::string what = std::string(c.kind) + " '" + c.typed + "'";
        ZTBoxAnswers answers;
        auto box = filteredBox(c.kind);
        box->show();
        box->setFocus();
        box->setCursorPosition(0);
        QTest::keyClicks(box.get(), QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.after)) << what;
        const InputHint hint = inputHintOf(box.get());
        EXPECT_EQ(hint.count, c.hints) << what;
        if (c.hints > 0) {
            EXPECT_TRUE(hint.visible) << what;
            EXPECT_TRUE(hint.text.startsWith(u"Dieses Feld nimmt ")) << what;
        }
        EXPECT_TRUE(answers.asked().empty()) << what << ": no message box for a key";
    }
}

// A box's own length limit cuts nothing without a word: a key at the limit
// and a paste or drop that would pass it are refused whole, with the hint.
TEST(TypedInput, ALengthLimitRefusesWithAHint) {
    for (const pasting::Way &way : pasting::kWays) {
        ZTBoxAnswers answers;
        QLineEdit *box =
            forms::lineBox(nullptr, QStringLiteral("vertretendurch"), forms::Look::Edit, 70);
        std::unique_ptr<QLineEdit> owner(box);
        box->resize(200, 24);
        box->setText(QStringLiteral("Meier"));
        box->setCursorPosition(5);
        way.put(*box, QString(10000, u'x'));
        EXPECT_EQ(box->text(), "Meier") << way.name;
        EXPECT_EQ(inputHintOf(box).count, 1) << way.name;
        EXPECT_EQ(inputHintOf(box).text, "Dieses Feld nimmt höchstens 70 Zeichen auf.");
        way.put(*box, QStringLiteral("-Bau"));
        EXPECT_EQ(box->text(), "Meier-Bau") << way.name;
        EXPECT_TRUE(answers.asked().empty());
    }
    QLineEdit *box = forms::lineBox(nullptr, QStringLiteral("plz"), forms::Look::Edit, 5);
    std::unique_ptr<QLineEdit> owner(box);
    box->show();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("1234567"));
    EXPECT_EQ(box->text(), "12345");
    EXPECT_EQ(inputHintOf(box).count, 2);
    // A selection makes room for what replaces it.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("9"));
    EXPECT_EQ(box->text(), "9");
    EXPECT_EQ(inputHintOf(box).count, 2);
}

// A key is judged against the text as it is once it replaced the selection.
TEST(TypedInput, AKeyReplacesTheSelectionBeforeTheFilterJudgesIt) {
    struct SelectedCase {
        const char *kind;
        const char *before;
        const char *typed;
        const char *after;
    } cases[] = {
        {"mmyy", "12.2024", "01.2025", "01.2025"},
        {"skl", "5", "6", "6"},
        {"skl", "6c", "6d", "6d"},
        {"waehrung", "12,50", "7,5", "7,5"},
        {"reifenlayout", "x", "12", "12"},
    };
    for (const SelectedCase &c : cases) {
        const std::string what = std::string(c.kind) + " '" + c.before + "' <- '" + c.typed + "'";
        ZTBoxAnswers answers;
        auto box = filteredBox(c.kind);
        box->show();
        box->setFocus();
        box->setText(QString::fromUtf8(c.before));
        box->selectAll();
        QTest::keyClicks(box.get(), QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.after)) << what;
        EXPECT_EQ(inputHintOf(box.get()).count, 0) << what;
    }
}

TEST(PastedInput, BoxesWithoutAFilterTakeWhatIsPasted) {
    ZTBoxAnswers answers;
    QLineEdit box;
    KeyFilter::install(&box, "frei");
    pasting::ctrlV(box, "Łódź 1a");
    EXPECT_EQ(box.text(), "Łódź 1a");
    EXPECT_TRUE(answers.asked().empty());
}

} // namespace

namespace {

// What cannot be negative is refused naming the first box that is.
TEST(NonNegativeValues, TheFirstNegativeBoxIsNamed) {
    struct Case {
        const char *first, *second;
        const char *message; // nullptr: accepted
    } cases[] = {
        {"12", "0,50", nullptr},
        {"", "-0", nullptr},
        {"-0,00", "0", nullptr},
        {"-1", "5", "Die Kosten dürfen nicht negativ sein."},
        {" -1.234,50", "5", "Die Kosten dürfen nicht negativ sein."},
        {"\u2212"
         "3",
         "5", "Die Kosten dürfen nicht negativ sein."},
        {"3", "-0,01", "Der Rabatt darf nicht negativ sein."},
        {"-3", "-1", "Die Kosten dürfen nicht negativ sein."}, // in order, one message
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        QLineEdit costs(QString::fromUtf8(c.first));
        QLineEdit discount(QString::fromUtf8(c.second));
        ZTBoxAnswers told;
        const bool ok = Module4::noNegatives({{&costs, "Die Kosten dürfen nicht negativ sein."},
                                              {nullptr, "x"},
                                              {&discount, "Der Rabatt darf nicht negativ sein."}});
        EXPECT_EQ(ok, c.message == nullptr);
        if (!c.message) {
            EXPECT_TRUE(told.asked().empty());
            continue;
        }
        ASSERT_EQ(told.asked().size(), 1u);
        EXPECT_EQ(told.asked()[0].text, QString::fromUtf8(c.message));
    }
}

} // namespace
