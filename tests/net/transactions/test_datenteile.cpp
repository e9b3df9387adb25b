/*
 * Checks how a transaction payload is cut into rows at ";" and how rows of "<name>value" cells
 * become a record set. The row tests go through shared state: setTransactionResult() stores the
 * payload, splitDatenteile() cuts it, and the datenteile getters read what the last split left.
 * datenteileRecordset() is handed its text directly and returns a set of its own.
 */
#include "net/datenteile.h"
#include "net/recordset.h"
#include "net/transaction.h"

#include <gtest/gtest.h>

namespace {

TEST(Datenteile, SplitRows) {
    struct Case {
        QString payload;
        QStringList rows;
        bool found;
    };
    const Case cases[] = {
        {QStringLiteral("a#b"), {QStringLiteral("a#b")}, true},
        {QStringLiteral("a;"), {QStringLiteral("a"), QString()}, true},
        {QStringLiteral(";"), {QString(), QString()}, false},
        {QString(), {QString()}, false},
        {QStringLiteral(";;x"), {QString(), QString(), QStringLiteral("x")}, true},
    };
    for (const Case &c : cases) {
        setTransactionResult(c.payload, false);
        splitDatenteile();
        EXPECT_EQ(datenteileRows(), c.rows) << c.payload.toStdString();
        // The count is the index of the last row, not the number of rows: "a;" gives two rows and
        // a count of 1.
        EXPECT_EQ(datenteileCount(), c.rows.size() - 1);
        // Found needs a row with text in it, so ";" with its two empty rows is not found while
        // ";;x" is.
        EXPECT_EQ(datenteileFound(), c.found);
    }
    // Rows of an earlier, longer payload do not shine through.
    setTransactionResult(QStringLiteral("a;b;c"), false);
    splitDatenteile();
    setTransactionResult(QStringLiteral("z"), false);
    splitDatenteile();
    EXPECT_EQ(datenteileRow(0), QStringLiteral("z"));
    EXPECT_EQ(datenteileRow(2), QString());
    EXPECT_EQ(datenteileRow(-1), QString());
    // Clears the shared result so that later tests do not start with "z".
    setTransactionResult(QString(), false);
}

TEST(Datenteile, RecordSetFromNamedCells) {
    const QString longValue(5000, u'x');
    const auto rs = datenteileRecordset(QStringLiteral("<id>1<name>Alpha<preis>10;") +
                                        QStringLiteral("<name>Be>ta<id>2<extra>weg;") +
                                        QStringLiteral("<id>3<name>") + longValue +
                                        QStringLiteral("<kaputt;;"));
    // The first row fixes the fields; "extra" from the second row is dropped.
    ASSERT_EQ(rs->fieldNames(), (QStringList{"id", "name", "preis"}));
    // Four ";" make five rows: the unfinished "<kaputt" adds no cell, and the two empty rows at
    // the end still become records.
    ASSERT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(rs->position(), 4); // the last record added is current
    rs->MoveFirst();
    EXPECT_EQ(rs->text("name"), QStringLiteral("Alpha"));
    EXPECT_EQ(rs->text("preis"), QStringLiteral("10"));
    rs->MoveNext();
    EXPECT_EQ(rs->text("id"), QStringLiteral("2"));    // cells in another order
    EXPECT_EQ(rs->text("name"), QStringLiteral("Be")); // ">" ends a value
    EXPECT_EQ(rs->text("preis"), QString());
    EXPECT_FALSE(rs->hasField(QStringLiteral("extra")));
    rs->MoveNext();
    EXPECT_EQ(rs->text("name"), longValue); // kept whole
    rs->MoveNext();
    for (const QString &f : rs->fieldNames())
        EXPECT_EQ(rs->value(f), Variant(QString())); // an empty row: every field empty

    const auto none = datenteileRecordset(QString());
    EXPECT_EQ(none->fieldCount(), 0);
    EXPECT_EQ(none->RecordCount(), 0);
}

TEST(Datenteile, PayloadsBeyondAHundredThousandRows) {
    const int n = 150000;
    QString payload;
    // The longest row, "<nr>149999<v>w", has 14 characters plus one ";", so 16 per row is enough.
    payload.reserve(n * 16);
    for (int i = 0; i < n; ++i) {
        if (i)
            payload += u';';
        payload += QStringLiteral("<nr>") + QString::number(i) + QStringLiteral("<v>w");
    }
    splitDatenteile(payload);
    EXPECT_EQ(datenteileCount(), n - 1);
    EXPECT_EQ(datenteileRow(n - 1), QStringLiteral("<nr>149999<v>w"));

    const auto rs = datenteileRecordset(payload);
    ASSERT_EQ(rs->RecordCount(), n);
    EXPECT_EQ(rs->text("nr"), QStringLiteral("149999"));
}

} // namespace
