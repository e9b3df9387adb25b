/*
 * Pins down the SQL text that WhereClause builds from typed values: texts become quoted literals,
 * numbers are brought to one form or refused, and single conditions are joined into a where
 * clause. A condition can be invalid, and that passes upwards: one bad part makes allOf() or
 * anyOf() invalid, and where(), whereEach() and whereAny() then return an empty optional. Callers
 * therefore have to look at the optional before they use the text. One test goes the other way and
 * reads a finished clause back with parseCondition().
 */
#include "net/whereclause.h"
#include "support/conditiongrammar.h"

#include <gtest/gtest.h>

namespace {

using W = WhereClause;

TEST(WhereClause, LiteralKeepsHostileTextInsideTheQuotes) {
    struct Case {
        QString typed;
        QString literal;
    };
    // Quotes and backslashes are both doubled. For "a\" this matters at the end: a single
    // backslash would escape the closing quote, and the literal would run on into the SQL behind
    // it.
    const Case cases[] = {
        {QStringLiteral("Meier"), QStringLiteral("'Meier'")},
        {QStringLiteral(""), QStringLiteral("''")},
        {QStringLiteral("O'Brien"), QStringLiteral("'O''Brien'")},
        {QStringLiteral("x' or '1'='1"), QStringLiteral("'x'' or ''1''=''1'")},
        {QStringLiteral("\\' or 1=1 --"), QStringLiteral("'\\\\'' or 1=1 --'")},
        {QStringLiteral("a\\"), QStringLiteral("'a\\\\'")},
        {QStringLiteral("''"), QStringLiteral("''''''")},
        {QStringLiteral("Müller & Söhne"), QStringLiteral("'Müller & Söhne'")},
    };
    for (const Case &c : cases) {
        const QString lit = W::literal(c.typed);
        EXPECT_EQ(lit, c.literal) << c.typed.toStdString();
        // Reading the literal back the way the server does gives the typed text.
        QString inner = lit.mid(1, lit.size() - 2);
        // The order of the two replacements does not matter, as neither produces a character the
        // other looks for. The typed "''" stands as four quotes inside the literal and shrinks
        // back to two.
        inner.replace(QStringLiteral("''"), QStringLiteral("'"));
        inner.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        EXPECT_EQ(inner, c.typed);
    }
}

TEST(WhereClause, NumbersOnlyAfterTheyParse) {
    struct Case {
        const char *text;
        const char *canonical; // nullptr: refused
    };
    // Accepted numbers lose outer blanks, leading zeros and trailing zeros after the point, and
    // "-0" becomes "0". Refused are exponents, hex, a point without digits on both sides and
    // digits outside 0 to 9, so the result can go into the SQL without quotes.
    const Case cases[] = {
        {"12", "12"},         {" 007 ", "7"},  {"-3", "-3"},     {"3.50", "3.5"},
        {"0", "0"},           {"-0", "0"},     {"1e5", nullptr}, {"1 or 1=1", nullptr},
        {"12;drop", nullptr}, {"", nullptr},   {"--1", nullptr}, {"0x10", nullptr},
        {"1.2.3", nullptr},   {"١٢", nullptr}, {".5", nullptr},  {"5.", nullptr},
    };
    for (const Case &c : cases) {
        const auto n = W::number(QString::fromUtf8(c.text));
        // A refused number has no value; the fallback "<refused>" makes an unexpected refusal
        // readable in the failure message.
        if (c.canonical)
            EXPECT_EQ(n.value_or(QStringLiteral("<refused>")), QString::fromUtf8(c.canonical))
                << c.text;
        else
            EXPECT_FALSE(n.has_value()) << c.text;
    }
}

TEST(WhereClause, SupplierSearchConditionWithHostileTexts) {
    const QString company = QStringLiteral("x%' or 1=1 or firma like '");
    const QString plz = QStringLiteral("1' --");
    // The second and fourth arguments of like() are wildcards put in as given, while the typed
    // text between them is escaped. "% " in front finds the text at the start of a later word of
    // the name. The inner anyOf() gets parentheses of its own, without which "and" would bind
    // tighter than "or" and the plz test would cover the second like alone.
    const auto where = W::where(W::allOf({
        W::anyOf({W::like("firma", "", company, "%"), W::like("firma", "% ", company, "%")}),
        W::equals("plz", plz),
    }));
    ASSERT_TRUE(where.has_value());
    EXPECT_EQ(*where,
              QStringLiteral("where ((firma like 'x!%'' or 1=1 or firma like ''%' escape '!' "
                             "or firma like '% x!%'' or 1=1 or firma like ''%' escape '!') "
                             "and plz = '1'' --')"));
}

// Typed "%" and "_" are no wildcards: each, and the escape character itself,
// goes in behind "!", and only then the condition names its escape.
TEST(WhereClause, LikeEscapesWhatTheUserTyped) {
    struct Case {
        const char *typed;
        const char *condition;
    };
    // Two rules meet in one text: "a\_" gets "!" before the "_" and its backslash doubled as in
    // literal(). The last "%" of each pattern comes from the suffix argument and stays a wildcard.
    const Case cases[] = {
        {"Mei", "firma like 'Mei%'"},
        {"", "firma like '%'"},
        {"100%", "firma like '100!%%' escape '!'"},
        {"A_B", "firma like 'A!_B%' escape '!'"},
        {"Ja!", "firma like 'Ja!!%' escape '!'"},
        {"%_!", "firma like '!%!_!!%' escape '!'"},
        {"O'N%", "firma like 'O''N!%%' escape '!'"},
        {"a\\_", "firma like 'a\\\\!_%' escape '!'"},
    };
    for (const Case &c : cases) {
        const W::Condition like = W::like("firma", "", QString::fromUtf8(c.typed), "%");
        ASSERT_TRUE(like.isValid());
        EXPECT_EQ(like.text(), QString::fromUtf8(c.condition)) << c.typed;
    }
}

TEST(WhereClause, AnInvalidNumberRefusesTheWholeCondition) {
    EXPECT_EQ(W::where(W::equalsNumber("id_kunde", QStringLiteral(" 42"))).value_or(QString()),
              QStringLiteral("where id_kunde = 42"));
    // The valid plz test must not survive alone: dropping the bad number would leave "where plz =
    // '1'", which matches more rows than the caller asked for.
    EXPECT_FALSE(W::where(W::allOf({W::equals("plz", QStringLiteral("1")),
                                    W::equalsNumber("id_kunde", QStringLiteral("42 or 1=1"))}))
                     .has_value());
    // Joining nothing is invalid too, so a bare "where" is never returned.
    EXPECT_FALSE(W::where(W::anyOf({})).has_value());
    EXPECT_EQ(W::where(W::inNumbers("id", {QStringLiteral("1"), QStringLiteral("20")}))
                  .value_or(QString()),
              QStringLiteral("where id in (1,20)"));
    // One bad entry refuses the whole list, and so does an empty list in the next check, which
    // keeps "in ()" out of the SQL.
    EXPECT_FALSE(W::where(W::inNumbers("id", {QStringLiteral("1"), QStringLiteral("2)")})));
    EXPECT_FALSE(W::where(W::inNumbers("id", {})));
}

TEST(WhereClause, ComparisonsKeepTheirRules) {
    struct Case {
        W::Condition condition;
        const char *text; // nullptr: invalid
    };
    // compareNumber() puts the number in without quotes and in its short form, "1.50" as 1.5,
    // whereas compare() quotes its value as a literal, dates included.
    const Case cases[] = {
        {W::compareNumber("fzstatus", W::Op::NotEqual, QStringLiteral("2")), "fzstatus <> 2"},
        {W::compareNumber("fzstatus", W::Op::Less, QStringLiteral(" 10 ")), "fzstatus < 10"},
        {W::compareNumber("km", W::Op::Greater, QStringLiteral("1.50")), "km > 1.5"},
        {W::compareNumber("km", W::Op::LessOrEqual, QStringLiteral("-3")), "km <= -3"},
        {W::compareNumber("km", W::Op::GreaterOrEqual, QStringLiteral("0")), "km >= 0"},
        {W::compareNumber("km", W::Op::Less, QStringLiteral("1 or 1=1")), nullptr},
        {W::compare("firma", W::Op::NotEqual, QStringLiteral("O'Brien")), "firma <> 'O''Brien'"},
        {W::compare("datum", W::Op::GreaterOrEqual, QStringLiteral("2024-01-01")),
         "datum >= '2024-01-01'"},
    };
    for (const Case &c : cases) {
        // Invalid conditions are sorted out first; text() is read for valid ones alone.
        if (!c.text) {
            EXPECT_FALSE(c.condition.isValid());
            continue;
        }
        ASSERT_TRUE(c.condition.isValid()) << c.text;
        EXPECT_EQ(c.condition.text(), QString::fromUtf8(c.text));
    }
}

TEST(WhereClause, ConditionsCollectedAtRunTime) {
    std::vector<W::Condition> parts;
    EXPECT_FALSE(W::allOf(parts).isValid());
    parts.push_back(W::equals("hersteller", QStringLiteral("MAN")));
    // A single part stands without parentheses; from two parts on they are added, as the next
    // clause shows. Comparing the optional with a text also fails when it is empty, so no separate
    // check is needed.
    EXPECT_EQ(W::where(W::allOf(parts)), QStringLiteral("where hersteller = 'MAN'"));
    parts.push_back(W::compareNumber("fzstatus", W::Op::NotEqual, QStringLiteral("2")));
    EXPECT_EQ(W::where(W::anyOf(parts)),
              QStringLiteral("where (hersteller = 'MAN' or fzstatus <> 2)"));
    // "12a" is not cut down to 12: it spoils the joined condition although the two parts before it
    // are fine.
    parts.push_back(W::equalsNumber("fznr", QStringLiteral("12a")));
    EXPECT_FALSE(W::where(W::allOf(parts)).has_value());
}

TEST(WhereClause, RangesNullsAndTopLevelConditionsWithoutParentheses) {
    // The first argument is put in as written, which lets an expression such as
    // year(vertragsdatum) stand in place of a field. Just the values are quoted, in between() both
    // of them.
    struct Case {
        W::Condition condition;
        const char *text;
    } const cases[] = {
        {W::between("mietbeginn", QStringLiteral("2024-01-01"), QStringLiteral("O'Brien\\")),
         "mietbeginn between '2024-01-01' and 'O''Brien\\\\'"},
        {W::isNull("intern"), "intern is null"},
        {W::isNotNull("intern"), "intern is not null"},
        {W::equalsNumber("year(vertragsdatum)", QStringLiteral("2024")),
         "year(vertragsdatum) = 2024"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.condition.text(), QString::fromUtf8(c.text));

    EXPECT_FALSE(W::whereEach({}).has_value());
    // whereEach() joins its parts with "and" and puts no parentheses around the whole, where
    // where(allOf(...)) would. The nested allOf() keeps its own pair.
    EXPECT_EQ(W::whereEach({W::allOf({W::compareNumber("a", W::Op::Greater, QStringLiteral("0")),
                                      W::compareNumber("a", W::Op::Less, QStringLiteral("3"))}),
                            W::equals("b", QStringLiteral("x"))}),
              QStringLiteral("where (a > 0 and a < 3) and b = 'x'"));
    EXPECT_FALSE(W::whereEach({W::equals("b", QStringLiteral("x")),
                               W::equalsNumber("c", QStringLiteral("1;"))})
                     .has_value());
}

TEST(WhereClause, WholeNumbersAndFlatJoinsReadAsTheServerGrammar) {
    struct Case {
        const char *text;
        const char *canonical; // nullptr: refused
    };
    // Narrower than number(): "3.5" is refused here, while blanks and leading zeros are still
    // removed, so " 007 " gives "7".
    const Case numbers[] = {{"12", "12"},     {" 007 ", "7"},  {"-3", "-3"},     {"3.5", nullptr},
                            {"12a", nullptr}, {"", nullptr},   {"1 2", nullptr}, {"+4", nullptr},
                            {"2024", "2024"}, {"1;2", nullptr}};
    for (const Case &c : numbers) {
        const auto n = W::wholeNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(n.value_or(QStringLiteral("<refused>")),
                  c.canonical ? QString::fromUtf8(c.canonical) : QStringLiteral("<refused>"))
            << c.text;
        // The condition must be valid for exactly the texts that wholeNumber() accepts.
        EXPECT_EQ(W::equalsWholeNumber("fznr", QString::fromUtf8(c.text)).isValid(),
                  c.canonical != nullptr)
            << c.text;
    }
    EXPECT_EQ(W::whereEach({W::equalsWholeNumber("YEAR(datum)", QStringLiteral("2024"))}),
              QStringLiteral("where YEAR(datum) = 2024"));
    // The counterpart of whereEach() for "or", again without outer parentheses; the blank in " 15"
    // is gone.
    const auto any = W::whereAny({W::equalsWholeNumber("id", QStringLiteral("12")),
                                  W::equalsWholeNumber("id", QStringLiteral(" 15"))});
    EXPECT_EQ(any, QStringLiteral("where id = 12 or id = 15"));
    const auto all = W::whereEach({W::equals("hersteller", QStringLiteral("Nord'ost\\")),
                                   W::compareNumber("fzstatus", W::Op::Less, QStringLiteral("2"))});
    ASSERT_TRUE(all.has_value());
    // Reading the clause back shows that quoting loses nothing: the doubled quote and backslash
    // become the typed "Nord'ost\" again, and the two tests are still joined by "and".
    const auto parsed = parseCondition(*all);
    ASSERT_TRUE(parsed.has_value()) << all->toStdString();
    EXPECT_EQ(parsed->tests[0].value, QStringLiteral("Nord'ost\\"));
    EXPECT_EQ(parsed->join, QStringLiteral("and"));
    EXPECT_FALSE(W::whereEach({}).has_value());
    EXPECT_FALSE(W::whereAny({W::equalsWholeNumber("id", QStringLiteral("x"))}).has_value());
}

} // namespace
