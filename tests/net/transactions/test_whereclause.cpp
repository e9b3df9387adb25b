#include "net/whereclause.h"

#include <gtest/gtest.h>

namespace {

using W = WhereClause;

TEST(WhereClause, LiteralKeepsHostileTextInsideTheQuotes) {
    struct Case {
        QString typed;
        QString literal;
    };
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
    const Case cases[] = {
        {"12", "12"},         {" 007 ", "7"},  {"-3", "-3"},     {"3.50", "3.5"},
        {"0", "0"},           {"-0", "0"},     {"1e5", nullptr}, {"1 or 1=1", nullptr},
        {"12;drop", nullptr}, {"", nullptr},   {"--1", nullptr}, {"0x10", nullptr},
        {"1.2.3", nullptr},   {"١٢", nullptr}, {".5", nullptr},  {"5.", nullptr},
    };
    for (const Case &c : cases) {
        const auto n = W::number(QString::fromUtf8(c.text));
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
    const auto where = W::where(W::allOf({
        W::anyOf({W::like("firma", "", company, "%"), W::like("firma", "% ", company, "%")}),
        W::equals("plz", plz),
    }));
    ASSERT_TRUE(where.has_value());
    EXPECT_EQ(*where, QStringLiteral("where ((firma like 'x%'' or 1=1 or firma like ''%' or "
                                     "firma like '% x%'' or 1=1 or firma like ''%') and "
                                     "plz = '1'' --')"));
}

TEST(WhereClause, AnInvalidNumberRefusesTheWholeCondition) {
    EXPECT_EQ(W::where(W::equalsNumber("id_kunde", QStringLiteral(" 42"))).value_or(QString()),
              QStringLiteral("where id_kunde = 42"));
    EXPECT_FALSE(W::where(W::allOf({W::equals("plz", QStringLiteral("1")),
                                    W::equalsNumber("id_kunde", QStringLiteral("42 or 1=1"))}))
                     .has_value());
    EXPECT_FALSE(W::where(W::anyOf({})).has_value());
    EXPECT_EQ(W::where(W::inNumbers("id", {QStringLiteral("1"), QStringLiteral("20")}))
                  .value_or(QString()),
              QStringLiteral("where id in (1,20)"));
    EXPECT_FALSE(W::where(W::inNumbers("id", {QStringLiteral("1"), QStringLiteral("2)")})));
    EXPECT_FALSE(W::where(W::inNumbers("id", {})));
}

} // namespace
