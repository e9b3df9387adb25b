/*
 * Checks that a typed quantity is parsed into tidied text, a validity flag and a value, and that
 * quantity times price is rounded to whole cents.
 */
#include "invoice/menge.h"

#include <gtest/gtest.h>

namespace {

TEST(Menge, ReadsDecimalsAndFractions) {
    struct Case {
        const char *typed;
        const char *text;
        bool valid;
        double value;
    };
    // Commas become points and runs of blanks collapse. A minus on either part covers the whole
    // mixed number, so 1 -3/4 is -1.75. Refused input still returns its tidied text.
    const Case cases[] = {
        {"2,5", "2.5", true, 2.5},
        {"  1   1/2 ", "1 1/2", true, 1.5},
        {"1/2", "1/2", true, 0.5},
        {"-1 3/4", "-1 3/4", true, -1.75},
        {"1 -3/4", "1 -3/4", true, -1.75},
        {"3", "3", true, 3},
        {"-0.5", "-0.5", true, -0.5},
        {"1/3", "1/3", true, 1.0 / 3},
        {"1,5/2", "1.5/2", true, 0.75},
        {"3/0", "3/0", false, 0},
        {"1 2 3/4", "1 2 3/4", false, 0},
        {"3/4 1", "3/4 1", false, 0},
        {"1/2/3", "1/2/3", false, 0},
        {"abc", "abc", false, 0},
        {"", "", false, 0},
        {"   ", "", false, 0},
        {"99999999999999999999", "99999999999999999999", false, 0},
    };
    for (const Case &c : cases) {
        const Menge m = mengeAuswerten(QString::fromUtf8(c.typed));
        EXPECT_EQ(m.text, QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(m.valid, c.valid) << c.typed;
        if (c.valid)
            EXPECT_DOUBLE_EQ(m.value(), c.value) << c.typed;
    }
}

TEST(Menge, TotalIsRoundedHalfToEven) {
    struct Case {
        const char *menge;
        qint64 price4;
        qint64 total4;
    };
    // Prices and totals count ten-thousandths. 3 times 1250 is 3750, or 37.5 cents, which round to
    // the even 38 and give 3800; 2.5 times 100 is 2.5 cents and gives 200.
    const Case cases[] = {{"3", 1250, 3800},    {"1", 1250, 1200},     {"1/3", 10000, 3300},
                          {"2/3", 10000, 6700}, {"-1 1/2", 100, -200}, {"1.5", 100, 200},
                          {"2.5", 100, 200},    {"3.5", 100, 400}};
    for (const Case &c : cases) {
        const auto total = positionTotal(mengeAuswerten(QLatin1String(c.menge)), c.price4);
        ASSERT_TRUE(total.has_value()) << c.menge;
        EXPECT_EQ(*total, c.total4) << c.menge;
    }
}

} // namespace
