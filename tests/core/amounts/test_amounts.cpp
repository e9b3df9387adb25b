/*
 * Runs tables of inputs through the Module4 functions that read, format and round amounts, and
 * through the filter that decides which typed keys a line edit takes. Amounts are compared as
 * whole ten-thousandths, so 12.5 is 125000 and the comparison is exact. Reading and formatting
 * share one table: formatBetrag also writes the amount back to its argument, while toBetrag hands
 * it out separately. Since the decimal sign in the text comes from the default QLocale, those
 * tests set it for their own duration.
 */
#include "core/keyfilter.h"
#include "core/module4_amounts.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

// Sets the process-wide default locale and puts the former one back on leaving the block, also
// when an ASSERT returns early. saved_ is initialised before setDefault runs; the other way round
// the new locale would be saved.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale &l)
        : saved_(QLocale()) {
        QLocale::setDefault(l);
    }
    ~LocaleScope() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

const QLocale german(QLocale::German, QLocale::Germany);
const QLocale english(QLocale::English, QLocale::UnitedStates);

// A failing input has nullptr in both text columns; ToBetragLeavesTheVariableAlone looks at german
// alone and takes it for either locale.
struct AmountCase {
    Variant in;
    const char *german; // nullptr: the reading fails
    const char *english;
    qint64 scaled;
};

const AmountCase amountCases[] = {
    {Variant(""), "0,00", "0.00", 0},
    {Variant(), "0,00", "0.00", 0},
    {Variant::null(), "0,00", "0.00", 0},
    {Variant("12.5"), "12,50", "12.50", 125000},
    {Variant("12,5"), "12,50", "12.50", 125000},
    {Variant("12,50"), "12,50", "12.50", 125000}, // never 1250 on a decimal-point locale
    {Variant("1234,567"), "1234,567", "1234.567", 12345670},
    {Variant("0.1234"), "0,123", "0.123", 1234},
    {Variant("0.1235"), "0,124", "0.124", 1235},
    {Variant("0,12345"), "0,124", "0.124", 1235}, // the amount is rounded to 0.1235 first
    {Variant(12345.8), "12345,80", "12345.80", 123458000},
    {Variant(7), "7,00", "7.00", 70000},
    {Variant::currency(-5000), "-0,50", "-0.50", -5000},
    {Variant("-7,5"), "-7,50", "-7.50", -75000},
    {Variant(" 3 "), "3,00", "3.00", 30000},
    {Variant(",5"), "0,50", "0.50", 5000},
    {Variant("5."), "5,00", "5.00", 50000},
    {Variant("-0,00004"), "0,00", "0.00", 0},
    {Variant("922337203685477"), "922337203685477,00", "922337203685477.00", 9223372036854770000},
    {Variant("."), nullptr, nullptr, 0},
    {Variant("abc"), nullptr, nullptr, 0},
    {Variant("1.234,5"), nullptr, nullptr, 0},
    {Variant("1,234,567"), nullptr, nullptr, 0},
    {Variant("1e3"), nullptr, nullptr, 0},
    {Variant("12 345"), nullptr, nullptr, 0},
    {Variant("--1"), nullptr, nullptr, 0},
    {Variant("   "), nullptr, nullptr, 0},
    {Variant("9999999999999999"), nullptr, nullptr, 0},
    {Variant(true), nullptr, nullptr, 0},
};

TEST(Amounts, FormatBetragUnderBothLocales) {
    for (bool isGerman : {true, false}) {
        LocaleScope scope(isGerman ? german : english);
        for (const AmountCase &c : amountCases) {
            const char *want = isGerman ? c.german : c.english;
            Variant v = c.in;
            const std::optional<QString> got = Module4::formatBetrag(v);
            const std::string label = c.in.toString().toStdString() + (isGerman ? " de" : " en");
            if (!want) {
                EXPECT_FALSE(got.has_value()) << label;
                EXPECT_EQ(v, c.in) << label; // the variable keeps its text
                continue;
            }
            ASSERT_TRUE(got.has_value()) << label;
            EXPECT_EQ(got->toStdString(), want) << label;
            EXPECT_EQ(v, Variant::currency(c.scaled)) << label;
        }
    }
}

TEST(Amounts, ToBetragLeavesTheVariableAlone) {
    for (const QLocale &l : {german, english}) {
        LocaleScope scope(l);
        for (const AmountCase &c : amountCases) {
            Variant v = c.in;
            const std::optional<Variant> got = Module4::toBetrag(v);
            const std::string label = c.in.toString().toStdString();
            if (!c.german) {
                EXPECT_FALSE(got.has_value()) << label;
                continue;
            }
            ASSERT_TRUE(got.has_value()) << label;
            EXPECT_EQ(*got, Variant::currency(c.scaled)) << label;
            // The exception to the test's name: an empty or null input, or an empty text, is set
            // to 0 by the call.
            const bool wasEmpty = c.in.isEmptyOrNull() || c.in == Variant("");
            EXPECT_EQ(v, wasEmpty ? Variant(0) : c.in) << label;
        }
    }
}

// Two decimals without grouping, and a half goes away from zero: -0.005 gives -0,01, where half to
// even would give 0. Empty text fails here, while formatBetrag counts it as zero.
TEST(Amounts, TwoDecimalListCells) {
    LocaleScope scope(german);
    struct {
        const char *in;
        const char *out;
    } cases[] = {{"12.5", "12,50"}, {"1234.567", "1234,57"},   {"-0.005", "-0,01"},
                 {"0", "0,00"},     {"1000000", "1000000,00"}, {"0.004", "0,00"}};
    for (const auto &c : cases)
        EXPECT_EQ(Module4::formatTwoDecimals(c.in).value_or("?").toStdString(), c.out) << c.in;
    EXPECT_FALSE(Module4::formatTwoDecimals("n/a").has_value());
    EXPECT_FALSE(Module4::formatTwoDecimals("").has_value());
}

struct KeyCase {
    const char *kind;
    const char *before;
    char16_t key; // 8 is backspace
    const char *after;
};

// In mmyy a minus replaces the whole text, and a second point is refused after 12.2 but taken
// after 12.05. In reifenlayout x and - stand alone: either replaces 205, and a 5 typed after x
// replaces the x. In skl a small c or d may follow 6 but not 5. The kind integer lets even letters
// through.
const KeyCase keyCases[] = {
    {"numeric", "1", u'2', "12"},
    {"numeric", "1", u'.', "1"},
    {"numeric", "1", u'-', "1"},
    {"numeric", "1", u'a', "1"},
    {"numeric", "12", 8, "1"},
    {"0", "1", u',', "1"},
    {"0", "1", u'5', "15"},
    {"waehrung", "12", u',', "12,"},
    {"waehrung", "12", u'.', "12."},
    {"waehrung", "12,", u'.', "12,"},
    {"waehrung", "12.", u',', "12."},
    {"waehrung", "12,5", u'0', "12,50"},
    {"waehrung", "12", u'-', "12"},
    {"waehrung", "12", u'ä', "12"},
    // A point only where it can still group thousands, a comma only where it
    // can still be the decimal comma: the readers take what the box holds.
    {"waehrung", "1.2", u'.', "1.2"},
    {"waehrung", "1.", u'.', "1."},
    {"waehrung", "12.5", u',', "12.5"},
    {"waehrung", "1.234", u',', "1.234,"},
    {"waehrung", "1.234", u'.', "1.234."},
    {"waehrung", "1234", u'.', "1234"},
    {"waehrung", "0", u'.', "0"},
    {"waehrung", "1.234,5", u'.', "1.234,5"},
    {"1", "3", u',', "3,"},
    {"1", "3,", u',', "3,"},
    {"mmyy", "1", u'2', "12"},
    {"mmyy", "12", u'3', "12"},
    {"mmyy", "12", u'.', "12."},
    {"mmyy", "12", u',', "12"},
    {"mmyy", "12.", u'2', "12.2"},
    {"mmyy", "12.2", u'.', "12.2"},
    {"mmyy", "12.05", u'.', "12.05."},
    {"mmyy", "12.2024", u'1', "12.2024"},
    {"mmyy", "12.05.", u'2', "12.05.2"},
    {"mmyy", "12.05.2", u'0', "12.05.20"},
    {"mmyy", "12.05.2024", u'1', "12.05.2024"},
    {"mmyy", "12.05.2024", u'-', "-"},
    {"mmyy", "1234567", u'8', "1234567"}, // 7 characters and no "." from the 4th on
    {"mmyy", "12.05.2024", 8, "12.05.202"},
    {"reifenlayout", "205", u'x', "x"},
    {"reifenlayout", "205", u'-', "-"},
    {"reifenlayout", "205", u'X', "205"},
    {"reifenlayout", "205", u'.', "205"},
    {"reifenlayout", "", u'x', "x"},
    {"reifenlayout", "", u'-', "-"},
    {"reifenlayout", "x", u'5', "5"},
    {"reifenlayout", "-", u'5', "5"},
    {"reifenlayout", "x", u'x', "x"},
    {"reifenlayout", "20", u'5', "205"},
    {"skl", "", u'6', "6"},
    {"skl", "6", u'c', "6c"},
    {"skl", "6", u'd', "6d"},
    {"skl", "5", u'c', "5"},
    {"skl", "6", u'C', "6"},
    {"skl", "", u'7', ""},
    {"skl", "5", u'1', "5"},
    {"skl", "6c", 8, "6"},
    {"skl", "6c", u'd', "6c"},
    {"skl", "6d", u'c', "6d"},
    {"skl", "6c", u'x', "6c"},
    {"integer", "12", u'a', "12a"},
    {"integer", "12", u'é', "12é"},
    {"", "12", u'-', "12-"},
};

TEST(KeyFilters, TypedKeysByKind) {
    for (const KeyCase &c : keyCases) {
        // A new box for each case, so no filter from the case before is still installed. setText
        // leaves the cursor at the end, where the key then arrives.
        QLineEdit box;
        KeyFilter::install(&box, QString::fromUtf8(c.kind));
        box.setText(QString::fromUtf8(c.before));
        // Backspace has a key of its own. The other characters travel as the event's text with
        // Key_unknown, which also works for ä and é.
        if (c.key == 8)
            QTest::keyClick(&box, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::KeyAction::Click, &box, Qt::Key_unknown, QChar(c.key),
                                Qt::NoModifier);
        EXPECT_EQ(box.text().toStdString(), c.after)
            << c.kind << " '" << c.before << "' + " << QString(QChar(c.key)).toStdString();
    }
}

// keyFilter reports twice, as its result and through code, which becomes 0 when the key is
// refused; hence code is set anew after a refusal. With 5 in the box skl refuses 7 and q but lets
// backspace, 8, through.
TEST(KeyFilters, FunctionReportsTheRemainingKeyCode) {
    QLineEdit box;
    box.setText("5");
    int code = '7';
    EXPECT_EQ(Module4::keyFilter("skl", code, &box), 0);
    EXPECT_EQ(code, 0);
    code = 'q';
    EXPECT_EQ(Module4::keyFilter("skl", code, &box), 0);
    code = 'q';
    EXPECT_EQ(Module4::keyFilter("integer", code, &box), 'q');
    code = 8;
    EXPECT_EQ(Module4::keyFilter("skl", code, &box), 8);
}

// The filter may swallow refused characters but not editing keys: Return still emits
// returnPressed, and Home followed by Delete removes the 1 of 12.
TEST(KeyFilters, ControlKeysStillReachTheBox) {
    QLineEdit box;
    KeyFilter::install(&box, "numeric");
    QSignalSpy returns(&box, &QLineEdit::returnPressed);
    box.setText("12");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), "2");
}

// Amounts the invoice computes: exact product, four decimals, then the row's
// decimals, each half to even.
TEST(ComputedAmounts, ProductAndRoundingHalfToEven) {
    // amount and result are in ten-thousandths whatever decimals says: 216.67 at two decimals is
    // 2166700. The factor is zaehler / nenner.
    struct Case {
        qint64 amount;
        qint64 zaehler;
        qint64 nenner;
        int decimals;
        qint64 result;
    };
    // The first row in steps: 1000000 x 65 / 30 is 2166666.67, which becomes 2166667 at four
    // decimals and then 2166700 at two. In a tie the even neighbour wins: 1250 lies midway between
    // 1200 and 1300 and goes to 1200, while 11350 goes to 11400.
    const Case cases[] = {
        {1000000, 65, 30, 2, 2166700},     // 100 x 65/30 = 216.666.. -> 216.67
        {1250, 1, 1, 2, 1200},             // 0.125 -> 0.12
        {11250, 1, 1, 2, 11200},           // 1.125 -> 1.12
        {11350, 1, 1, 2, 11400},           // 1.135 -> 1.14
        {-11250, 1, 1, 2, -11200},         // -1.125 -> -1.12
        {333333, 3, 1, 2, 1000000},        // 33.3333 x 3 = 99.9999 -> 100.00
        {12, 10288, 1, 3, 123460},         // 0.0012 x 10288 = 12.3456 -> 12.346
        {12, 10288, 1, 2, 123500},         // -> 12.35
        {1000000, 22, 30, 4, 733333},      // 100 x 22/30 at the amount's own 4
        {15000000, -69, 30, 2, -34500000}, // 1500 x -2.3
        {400000, 3, 1, 2, 1200000},        // 3 weeks at 40
    };
    for (const Case &c : cases)
        EXPECT_EQ(Module4::betragMalMenge(c.amount, c.zaehler, c.nenner, c.decimals), c.result)
            << c.amount << " x " << c.zaehler << "/" << c.nenner;
    EXPECT_EQ(Module4::rundeBetrag(1250, 2), 1200);
    EXPECT_EQ(Module4::rundeBetrag(123456, 3), 123460);
    // A product too large for qint64 and a zero divisor both give no value, instead of a wrapped
    // number.
    EXPECT_EQ(Module4::betragMalMenge(std::numeric_limits<qint64>::max(), 2, 1, 2), std::nullopt);
    EXPECT_EQ(Module4::betragMalMenge(10000, 1, 0, 2), std::nullopt);
}

TEST(ComputedAmounts, PlainTextHasNoTrailingZeros) {
    LocaleScope scope(german);
    EXPECT_EQ(Module4::plainBetragText(125000), "12,5");
    EXPECT_EQ(Module4::plainBetragText(1500000), "150");
    EXPECT_EQ(Module4::plainBetragText(-2500), "-0,25");
    EXPECT_EQ(Module4::plainBetragText(0), "0");
    EXPECT_EQ(Module4::plainBetragText(123456), "12,3456");
    // The whole number 150 means 150 units, not 150 ten-thousandths. formatBetrag pads it to
    // 150,00 where plainBetragText stops at 150.
    Variant v(150);
    EXPECT_EQ(Module4::formatBetrag(v), QStringLiteral("150,00"));
    // Nested inside scope: the two are destroyed in reverse order, so c puts german back first and
    // scope then restores the locale from before the test.
    LocaleScope c(QLocale::c());
    EXPECT_EQ(Module4::plainBetragText(125000), "12.5");
}

} // namespace
