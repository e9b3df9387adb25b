#include "net/recordset.h"

#include <gtest/gtest.h>

namespace {

TEST(Recordset, FieldsByNameInAnyCaseAndCellsKeepTheirWholeText) {
    Recordset rs;
    EXPECT_EQ(rs.appendField("Kdnr"), 0);
    EXPECT_EQ(rs.appendField("Firma"), 1);
    EXPECT_EQ(rs.appendField("FIRMA"), 1);
    EXPECT_EQ(rs.fieldCount(), 2);
    EXPECT_EQ(rs.fieldName(1), "Firma");

    const QString longText = QString(5000, QChar(u'\u00e4')) + "end";
    rs.AddNew();
    EXPECT_TRUE(rs.setValue("kdnr", "7"));
    EXPECT_TRUE(rs.setValue("firma", longText));
    rs.AddNew();
    EXPECT_TRUE(rs.setValue("KDNR", Variant(8)));
    EXPECT_FALSE(rs.setValue("missing", "x"));

    rs.MoveFirst();
    EXPECT_EQ(rs.text("KDNR"), "7");
    EXPECT_EQ(rs.value("Firma").toString(), longText);
    rs.MoveNext();
    EXPECT_EQ(rs.text("kdnr"), "8");
    EXPECT_TRUE(rs.isNull("Firma"));
    EXPECT_EQ(rs.text("Firma"), "");
    EXPECT_TRUE(rs.value("missing").isEmpty());

    // A column added late is null in the rows that exist.
    EXPECT_EQ(rs.appendField("ort"), 2);
    EXPECT_TRUE(rs.isNull("ort"));
    EXPECT_EQ(rs.text("kdnr"), "8");
    EXPECT_EQ(rs.valueAt(0, 1).toString(), longText);
}

TEST(Recordset, MovesBetweenBeginningAndEnd) {
    Recordset empty;
    empty.MoveFirst();
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.value(0).isEmpty());

    Recordset rs;
    rs.appendField("n");
    for (const char *v : {"a", "b", "c"}) {
        rs.AddNew();
        rs.setValue("n", v);
    }
    EXPECT_EQ(rs.RecordCount(), 3);
    QString seen;
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
        seen += rs.text("n");
    EXPECT_EQ(seen, "abc");
    rs.MoveNext(); // stays after the end
    EXPECT_EQ(rs.position(), 3);
    EXPECT_FALSE(rs.setValue("n", "x"));
    rs.MoveLast();
    EXPECT_EQ(rs.text("n"), "c");
    rs.MovePrevious();
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_TRUE(rs.value("n").isEmpty());
}

} // namespace
