#pragma once

// One reply file of the demo server: its rows and directives (the file
// format is described in demoserver.h), the field helpers every part of the
// demo uses, and the search directives that filter rows as a server's
// search does.

#include "support/clientservice.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

using Record = ztreply::Row;

// A field of a row, its name compared without letter case; empty when none.
QString field(const Record &row, const QString &name);
bool hasField(const Record &row, const QString &name);
void setField(Record &row, const QString &name, const QString &value);

QString readText(const QString &path);
// A file or folder name without separators, dots first or "..".
bool plainName(const QString &name);

// The search directives of a file; each is left out when the request does
// not send its parameter or sends it empty.
struct Search {
    enum Kind { Equal, Contains, Prefix, OneOf, From, To };
    Kind kind = Equal;
    QString parameter;
    QStringList fields; // a row passes when one of them passes
};

struct Fixture {
    std::vector<Record> rows;
    std::map<QString, QString> directives;             // "@user demo" -> user: demo
    std::vector<Search> searches;                      // @match, @contains, ...
    std::vector<std::pair<QString, QString>> sets;     // @set field value
    std::vector<std::pair<QString, QString>> defaults; // @default field, text
    std::vector<QStringList> labels;                   // @label words
    std::vector<QStringList> jsons;                    // @json words
    std::vector<QStringList> joins;                    // @join words
};

// "${HOST}" in a value becomes host, "${RESTHOST}" restHost (host when empty).
Fixture parseRows(const QString &text, const QString &host = QString(),
                  const QString &restHost = QString());

// The rows that pass every search of the file for these parameters.
void applySearches(const std::vector<Search> &searches,
                   const std::function<QString(const QString &)> &param, std::vector<Record> &rows);

// Amounts and dates as the client and the fixtures write them: "1.234,50",
// "1234.5", "-12", "2026-12-19", "19.12.2026".
std::optional<double> numberOf(const QString &text);
// An amount in cents, an exact half to the even cent.
std::optional<qint64> centsOf(const QString &text);
// "1.234,50" (German), "1234.50" (the server's form).
QString germanAmount(qint64 cents);
QString serverAmount(qint64 cents);
QDate dateOf(const QString &text);
