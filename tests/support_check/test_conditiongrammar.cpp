/*
 * Pins down which condition texts parseCondition accepts and what it returns for them, using a
 * table of inputs run through one loop. Accepted texts must come back as their single comparisons
 * and the word that joins them; the others must give no result at all.
 */
#include "support/conditiongrammar.h"

#include <gtest/gtest.h>

namespace {

TEST(ConditionGrammar, ReadsExactlyTheAgreedForm) {
    // Parentheses, a mix of "and" with "or", a trailing space and missing spaces around the
    // operator are all refused. An empty join goes with a single comparison.
    struct Case {
        const char *text;
        std::vector<const char *> tests; // empty: refused
        const char *join;
    } cases[] = {
        {"where YEAR(datum) = 2024", {"YEAR(datum) = 2024"}, ""},
        {"where id = 12 or id = 15", {"id = 12", "id = 15"}, "or"},
        {"where hersteller = 'Werk Nord' and typ = 'Typ 18' and fzstatus < 2",
         {"hersteller = 'Werk Nord'", "typ = 'Typ 18'", "fzstatus < 2"},
         "and"},
        {"where a = 'O''Brien'", {"a = 'O''Brien'"}, ""},
        {"where a = 'x\\\\y'", {"a = 'x\\\\y'"}, ""},
        {"where a = -3.5", {"a = -3.5"}, ""},
        {"where (id = 12 or id = 15)", {}, ""},
        {"where a = 1 and b = 2 or c = 3", {}, ""},
        {"where a = 'x' or '1'='1'", {}, ""},
        {"where a = 'x\\' or 1=1 --'", {}, ""},
        {"where a = 'open", {}, ""},
        {"where a = 12a", {}, ""},
        {"where a = 1 ", {}, ""},
        {"a = 1", {}, ""},
        {"where ", {}, ""},
        {"where a=1", {}, ""},
    };
    for (const Case &c : cases) {
        const auto parsed = parseCondition(QString::fromUtf8(c.text));
        if (c.tests.empty()) {
            EXPECT_FALSE(parsed.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << c.text;
        QStringList expected;
        for (const char *t : c.tests)
            expected << QString::fromUtf8(t);
        EXPECT_EQ(parsed->texts(), expected) << c.text;
        EXPECT_EQ(parsed->join, QString::fromLatin1(c.join)) << c.text;
    }
    // texts() keeps the written form, while value holds the decoded one: a doubled quote becomes
    // one quote, and two backslashes become one.
    EXPECT_EQ(parseCondition("where a = 'O''Brien'")->tests[0].value, "O'Brien");
    EXPECT_EQ(parseCondition("where a = 'x\\\\y'")->tests[0].value, "x\\y");
}

} // namespace
