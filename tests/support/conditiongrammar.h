#pragma once

// The condition texts numbered transactions carry, read as the stand-in
// server reads them: exactly
//
//     where <test> { and <test> }      or      where <test> { or <test> }
//     <test>  := <field> <op> <value>
//     <field> := a name, or YEAR(<name>)
//     <op>    := = | <> | < | > | <= | >=
//     <value> := a whole or decimal number | '<text>' with ' and \ doubled
//
// Anything else (brackets, a stray quote, a lone backslash, text after a
// literal, mixed and/or) is refused, so a test fails on a text the server
// would read otherwise.
//
//     const auto c = parseCondition("where hersteller = 'Nord''ost' and fzstatus < 2");
//     c->tests[0].value == "Nord'ost"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct ConditionTest {
    QString field;
    QString op;
    QString value; // a literal read back, a number as written
    bool quoted = false;
    // "hersteller = 'x'" as the test reads, for readable expectations.
    QString text() const;
};

struct ParsedCondition {
    std::vector<ConditionTest> tests;
    QString join; // "and", "or", or empty for a single test
    QStringList texts() const;
};

std::optional<ParsedCondition> parseCondition(const QString &text);
