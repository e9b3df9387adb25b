/*
 * Exercises Recordset in memory, without a server. One current row links its calls: AddNew makes
 * the new row current, setValue writes to it, the Move calls and Find shift it, and value, text
 * and isNull read from it. Rows count from 0, with -1 before the first and the row count as the
 * place after the last. A filter changes which rows these calls see, not which rows exist.
 */
#include "net/recordset.h"

#include <gtest/gtest.h>

namespace {

TEST(Recordset, FieldsByNameInAnyCaseAndCellsKeepTheirWholeText) {
    Recordset rs;
    EXPECT_EQ(rs.appendField("Kdnr"), 0);
    EXPECT_EQ(rs.appendField("Firma"), 1);
    // A name that differs only in case adds no column: the existing index comes back and the first
    // spelling stays.
    EXPECT_EQ(rs.appendField("FIRMA"), 1);
    EXPECT_EQ(rs.fieldCount(), 2);
    EXPECT_EQ(rs.fieldName(1), "Firma");

    const QString longText = QString(5000, QChar(u'\u00e4')) + "end";
    rs.AddNew();
    EXPECT_TRUE(rs.setValue("kdnr", "7"));
    EXPECT_TRUE(rs.setValue("firma", longText));
    rs.AddNew();
    EXPECT_TRUE(rs.setValue("KDNR", Variant(8)));
    // An unknown field is refused, not created; the next new column below still gets index 2.
    EXPECT_FALSE(rs.setValue("missing", "x"));

    rs.MoveFirst();
    EXPECT_EQ(rs.text("KDNR"), "7");
    EXPECT_EQ(rs.value("Firma").toString(), longText);
    rs.MoveNext();
    EXPECT_EQ(rs.text("kdnr"), "8");
    // Firma was never set in this row, so it is null, which text() turns into an empty string.
    EXPECT_TRUE(rs.isNull("Firma"));
    EXPECT_EQ(rs.text("Firma"), "");
    EXPECT_TRUE(rs.value("missing").isEmpty());

    // A column added late is null in the rows that exist.
    EXPECT_EQ(rs.appendField("ort"), 2);
    EXPECT_TRUE(rs.isNull("ort"));
    EXPECT_EQ(rs.text("kdnr"), "8");
    // valueAt takes row and field numbers and reads row 0 here although row 1 is current.
    EXPECT_EQ(rs.valueAt(0, 1).toString(), longText);
}

TEST(Recordset, MovesBetweenBeginningAndEnd) {
    Recordset empty;
    empty.MoveFirst();
    EXPECT_TRUE(empty.bof());
    // With no rows, both ends are reported at once.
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
    // There is no row to write to after the end, so the call is refused.
    EXPECT_FALSE(rs.setValue("n", "x"));
    rs.MoveLast();
    EXPECT_EQ(rs.text("n"), "c");
    // Three steps back from row 2 pass rows 1 and 0 and end before the first row, where reading
    // gives an empty value.
    rs.MovePrevious();
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_TRUE(rs.value("n").isEmpty());
}

} // namespace

namespace {

TEST(Recordset, FindSearchesForwardFromTheCurrentRowAndStopsAtTheEnd) {
    Recordset rs;
    rs.appendField("id");
    rs.appendField("label");
    for (const char *id : {"3", "5", "7", "5"}) {
        rs.AddNew();
        rs.setValue("id", id);
        // AddNew has made the new row current, so the labels run from "Art 3 in 0" to "Art 5 in 3"
        // and tell the two rows with id 5 apart.
        rs.setValue("label", QStringLiteral("Art %1 in %2").arg(id).arg(rs.position()));
    }
    rs.AddNew(); // a row of nulls is never found
    rs.MoveFirst();
    EXPECT_TRUE(rs.Find("ID", "5"));
    EXPECT_EQ(rs.text("label"), "Art 5 in 1");
    // Find also looks at the current row. Without this step it would return row 1 again instead of
    // going on to row 3.
    rs.MoveNext();
    EXPECT_TRUE(rs.Find("id", "5")) << "from the current row on";
    EXPECT_EQ(rs.position(), 3);
    EXPECT_FALSE(rs.Find("id", "3")) << "not backwards";
    EXPECT_TRUE(rs.eof());
    rs.setPosition(-1);
    EXPECT_TRUE(rs.Find("id", "3")) << "before the first row means from the first";
    EXPECT_FALSE(rs.Find("id", "")) << "a null cell is no empty text";
    EXPECT_FALSE(rs.Find("missing", "3"));
    EXPECT_TRUE(rs.eof());
}

} // namespace

namespace {

TEST(Recordset, AFilterOnOneFieldHidesRowsAndACopyStandsAlone) {
    Recordset rs;
    rs.appendField("nr");
    rs.appendField("fehler");
    const std::pair<const char *, const char *> rows[] = {
        {"1", ""}, {"2", "Debitorenkonto fehlt"}, {"3", nullptr}, {"4", "Konto"}};
    for (const auto &[nr, fehler] : rows) {
        rs.AddNew();
        rs.setValue("nr", nr);
        rs.setValue("fehler", fehler ? Variant(fehler) : Variant::null());
    }
    // Copied before either filter is set, so each set starts with all four rows and takes its own.
    const auto copy = rs.copy();
    copy->Filter("FEHLER", Recordset::FieldFilter::Empty);
    rs.Filter("fehler", Recordset::FieldFilter::NotEmpty);

    // Leaves the set after its last visible row, which is why later steps call MoveFirst again.
    const auto numbers = [](Recordset &r) {
        QStringList out;
        for (r.MoveFirst(); !r.eof(); r.MoveNext())
            out << r.text("nr");
        return out;
    };
    EXPECT_EQ(copy->RecordCount(), 2);
    EXPECT_EQ(numbers(*copy), (QStringList{"1", "3"})) << "null counts as empty";
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(numbers(rs), (QStringList{"2", "4"}));
    EXPECT_EQ(rs.valueAt(1, 0).toString(), "4") << "row numbers count visible rows";
    rs.MoveFirst();
    EXPECT_FALSE(rs.Find("nr", "3")) << "a hidden row is not found";
    rs.MoveFirst();
    rs.MoveNext();
    // The second visible row is the stored row 4, and the edit goes there: 4b is still present
    // once the filter is lifted.
    rs.setValue("nr", "4b");
    // Its fehler is null, which NotEmpty would otherwise hide.
    rs.AddNew(); // a new row shows under the filter
    rs.setValue("nr", "5");
    EXPECT_EQ(numbers(rs), (QStringList{"2", "4b", "5"}));
    EXPECT_EQ(numbers(*copy), (QStringList{"1", "3"})) << "the copy keeps its own rows";

    rs.Filter(QString(), Recordset::FieldFilter::None);
    EXPECT_EQ(numbers(rs), (QStringList{"1", "2", "3", "4b", "5"}));
    // A field that does not exist counts as empty in each row, so NotEmpty hides all five rows and
    // Empty shows them all.
    rs.Filter("missing", Recordset::FieldFilter::NotEmpty);
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    rs.Filter("missing", Recordset::FieldFilter::Empty);
    EXPECT_EQ(rs.RecordCount(), 5);
}

} // namespace
