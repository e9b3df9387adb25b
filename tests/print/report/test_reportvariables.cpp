/*
 * Checks what ReportVariables hands to the print engine. Each test puts settings and recordsets
 * into the shared print state, calls a routine and compares the calls the engine recorded, as text
 * of the form defineVariable(name|value|type). The header recordset becomes variables and the
 * positions recordset becomes fields. The Cmnd routines add the extra values behind a record's
 * columns, move the recordset on and report the end through last, so the order of calls within a
 * test matters.
 */
#include "platform/registry/inidat.h"
#include "print/reportvariables.h"
#include "printfixture.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// The extra values in the order in which extraValues() must return them. Tests below reach into
// that list by position, such as 1 for _NiederlassungFirma, 8 for _NiederlassungWWW and 10 for
// _UserNachname, so an insertion shifts those indices and also the count of 12 expected for list
// rows.
const QStringList extraNames = {QStringLiteral("Bildpfad"),
                                QStringLiteral("_NiederlassungFirma"),
                                QStringLiteral("_NiederlassungStrasse"),
                                QStringLiteral("_NiederlassungPLZ"),
                                QStringLiteral("_NiederlassungOrt"),
                                QStringLiteral("_NiederlassungTelefon"),
                                QStringLiteral("_NiederlassungFax"),
                                QStringLiteral("_NiederlassungEmail"),
                                QStringLiteral("_NiederlassungWWW"),
                                QStringLiteral("_UserVorname"),
                                QStringLiteral("_UserNachname"),
                                QStringLiteral("_UserName")};

// Builds the expected calls from extraValues() at the moment it runs, so the settings must still
// be those the tested routine saw. It shows that the extras are declared in order and as
// 0x10000000, but not that their values are right; the tests that read extraValues() directly do
// that.
QStringList extraDeclarations(const QString &kind) {
    QStringList out;
    // The three-argument arg() substitutes in a single pass, so a value that itself holds a
    // percent marker stays as it is.
    for (const auto &[name, value] : ReportVariables::extraValues())
        out << QStringLiteral("%1(%2|%3|0x10000000)").arg(kind, name, value);
    return out;
}

using ReportVariablesTest = PrintFixture;

// Pins the type for each column type code and then the conversion of values to text, which takes
// the same codes: 8 turns a readable date into a day number, while 1 and 3 pass on the value's
// text.
TEST_F(ReportVariablesTest, TypeTableByColumnTypeCode) {
    struct Case {
        int code;
        qint64 type;
    } cases[] = {{1, 0x2000000},    {2, 0x10000000}, {5, 0x10000000},  {129, 0x10000000},
                 {200, 0x10000000}, {3, 0x8000000},  {4, 0x8000000},   {6, 0x8000000},
                 {7, 0x8000000},    {8, 0x4000002},  {11, 0x10000000}, {0, 0x10000000}};
    for (const Case &c : cases)
        EXPECT_EQ(ReportVariables::engineType(c.code), c.type) << c.code;

    // Dates go over as their day number; other kinds as their text.
    EXPECT_EQ(ReportVariables::engineText(8, Variant(QStringLiteral("2024-01-01"))),
              QStringLiteral("45292"));
    // Year first or day first, the same day must give the same number.
    EXPECT_EQ(ReportVariables::engineText(8, Variant(QStringLiteral("01.01.2024"))),
              QStringLiteral("45292"));
    // Day 0 is 1899-12-30, so 1899-12-31 gives 1. Midnight adds no fraction, and no separator is
    // written.
    EXPECT_EQ(ReportVariables::engineText(8, Variant(QDateTime(QDate(1899, 12, 31), QTime(0, 0)))),
              QStringLiteral("1"));
    // Text that can't be read as a date passes through unchanged instead of becoming empty or 0.
    EXPECT_EQ(ReportVariables::engineText(8, Variant(QStringLiteral("kein Datum"))),
              QStringLiteral("kein Datum"));
    EXPECT_EQ(ReportVariables::engineText(1, Variant(true)), QStringLiteral("True"));
    EXPECT_EQ(ReportVariables::engineText(3, Variant(QStringLiteral("12.5"))),
              QStringLiteral("12.5"));

    // The time is the fraction, with the locale's decimal separator and
    // single precision.
    const QLocale before;
    // The default locale belongs to the whole process, so the old one is kept in before and set
    // again at the end. The checks are EXPECT, which carry on after a failure, so the restoring
    // line is still reached.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ReportVariables::dateSerialText(QDateTime(QDate(2024, 1, 1), QTime(12, 0))),
              QStringLiteral("45292,5"));
    // 08:00 is a third of a day, 45292.333..., and single precision leaves about seven significant
    // digits, hence two decimals.
    EXPECT_EQ(ReportVariables::dateSerialText(QDateTime(QDate(2024, 1, 1), QTime(8, 0))),
              QStringLiteral("45292,33"));
    // An English session writes the point.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ReportVariables::dateSerialText(QDateTime(QDate(2024, 1, 1), QTime(12, 0))),
              QStringLiteral("45292.5"));
    QLocale::setDefault(before);
}

TEST_F(ReportVariablesTest, HeaderOfOneRecordIsDeclaredWithTheExtraValuesAndEnds) {
    saveSetting(QStringLiteral("Bilder"), QStringLiteral("Path"), QStringLiteral("/srv/bilder"));
    settingsStore().set(QStringLiteral("User:standort_firma"), Variant("Demo GmbH"));
    settingsStore().set(QStringLiteral("nachname"), Variant("Meier"));
    // The columns tell the HTML rule apart: the suffix _HTML, in capitals and with its underscore,
    // gives 0x800000. Text_HTML and the bare _HTML qualify, while Notiz_html and HTML go out as
    // 0x10000000.
    printState().printHeaderRecordset = makeRecordset(
        {QStringLiteral("Kunde"), QStringLiteral("Text_HTML"), QStringLiteral("Notiz_html"),
         QStringLiteral("HTML"), QStringLiteral("_HTML")},
        {{"Huber", "<b>x</b>", "y", "z", "w"}});
    int progress = 0;
    int last = 0;
    ReportVariables::CmndDefineVariables(0, false, progress, last);
    EXPECT_EQ(last, 1);
    const QStringList expected =
        QStringList{QStringLiteral("defineVariable(Kunde|Huber|0x10000000)"),
                    QStringLiteral("defineVariable(Text_HTML|<b>x</b>|0x800000)"),
                    QStringLiteral("defineVariable(Notiz_html|y|0x10000000)"),
                    QStringLiteral("defineVariable(HTML|z|0x10000000)"),
                    QStringLiteral("defineVariable(_HTML|w|0x800000)")} +
        extraDeclarations(QStringLiteral("defineVariable"));
    EXPECT_EQ(engine->calls, expected);

    const auto extras = ReportVariables::extraValues();
    QStringList names;
    for (const auto &e : extras)
        names << e.first;
    EXPECT_EQ(names, extraNames);
    EXPECT_EQ(extras[0].second, QStringLiteral("/srv/bilder"));
    EXPECT_EQ(extras[1].second, QStringLiteral("Demo GmbH"));
    EXPECT_EQ(extras[10].second, QStringLiteral("Meier"));
    deleteSetting(QStringLiteral("Bilder"), QStringLiteral("Path"));
    // Read again after the deletion: the value follows the current setting, and a missing setting
    // gives an empty text.
    EXPECT_EQ(ReportVariables::extraValues()[0].second, QString());
}

TEST_F(ReportVariablesTest, HeaderOfThreeRecordsEndsAfterTheThird) {
    printState().printHeaderRecordset =
        makeRecordset({QStringLiteral("Nr")}, {{"1"}, {"2"}, {"3"}});
    QList<int> lastAfter;
    QStringList declared;
    for (int i = 0; i < 3; ++i) {
        int progress = 0;
        int last = 0;
        // Cleared on each pass so that first() is the current record's column; the extras of the
        // same call come behind it.
        engine->calls.clear();
        ReportVariables::CmndDefineVariables(0, false, progress, last);
        lastAfter << last;
        declared << engine->calls.first();
    }
    // The end is reported by the call that declares the third record, not by a further call that
    // finds nothing.
    EXPECT_EQ(lastAfter, (QList<int>{0, 0, 1}));
    EXPECT_EQ(declared, (QStringList{QStringLiteral("defineVariable(Nr|1|0x10000000)"),
                                     QStringLiteral("defineVariable(Nr|2|0x10000000)"),
                                     QStringLiteral("defineVariable(Nr|3|0x10000000)")}));
    EXPECT_TRUE(printState().printHeaderRecordset->eof());
}

// With printHasPositions set, the incoming progress decides about the header: 40 declares nothing
// and leaves the recordset at 0, while -1 declares the record and moves on to 1.
TEST_F(ReportVariablesTest, ListPrintDeclaresTheHeaderOnlyOnTheNamesPass) {
    printState().printHasPositions = true;
    printState().printHeaderRecordset = makeRecordset({QStringLiteral("Nr")}, {{"1"}, {"1"}});
    int progress = 40;
    int last = 0;
    ReportVariables::CmndDefineVariables(0, false, progress, last);
    EXPECT_TRUE(engine->calls.isEmpty());
    EXPECT_EQ(printState().printHeaderRecordset->position(), 0);
    progress = -1;
    ReportVariables::CmndDefineVariables(0, false, progress, last);
    EXPECT_EQ(engine->calls.first(), QStringLiteral("defineVariable(Nr|1|0x10000000)"));
    EXPECT_EQ(printState().printHeaderRecordset->position(), 1);
    EXPECT_EQ(last, 0);
}

// An empty source still gives the engine a complete declaration: without a recordset just the
// extras, with columns but no records each name with an empty text. Either way last is 1 at once.
TEST_F(ReportVariablesTest, MissingHeaderOrRecordDeclaresNamesAndExtrasAndEnds) {
    struct Case {
        const char *what;
        std::shared_ptr<Recordset> header;
        QStringList own;
    } cases[] = {
        {"no header", nullptr, {}},
        {"no record",
         makeRecordset({QStringLiteral("Kunde"), QStringLiteral("Ort")}, {}),
         {QStringLiteral("defineVariable(Kunde||0x10000000)"),
          QStringLiteral("defineVariable(Ort||0x10000000)")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        engine->calls.clear();
        printState().printHeaderRecordset = c.header;
        int progress = -1;
        int last = 0;
        ReportVariables::CmndDefineVariables(0, false, progress, last);
        EXPECT_EQ(last, 1);
        EXPECT_EQ(engine->calls, c.own + extraDeclarations(QStringLiteral("defineVariable")));
    }
    // The same for the rows of a list.
    printState().printHasPositions = true;
    for (const auto &rows :
         {std::shared_ptr<Recordset>(), makeRecordset({QStringLiteral("Pos")}, {})}) {
        engine->calls.clear();
        printState().printPositionsRecordset = rows;
        int progress = 0;
        int last = 0;
        ReportVariables::CmndDefineFields(0, false, progress, last);
        EXPECT_EQ(last, 1);
        // Twelve extras, plus the column Pos when there is a recordset.
        EXPECT_EQ(engine->calls.size(), (rows ? 1 : 0) + 12);
    }
}

TEST_F(ReportVariablesTest, FieldsAreDeclaredOnlyWhileTheEnginePullsRows) {
    printState().printPositionsRecordset =
        makeRecordset({QStringLiteral("Pos"), QStringLiteral("Text")}, {{"1", "a"}, {"2", "b"}});
    int progress = 0;
    int last = 0;
    ReportVariables::CmndDefineFields(0, false, progress, last);
    EXPECT_TRUE(engine->calls.isEmpty());
    EXPECT_EQ(last, 0);

    // The call without the flag must not have used up a row, so Pos 1 is still the first to be
    // declared.
    printState().printHasPositions = true;
    ReportVariables::CmndDefineFields(0, false, progress, last);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(engine->calls.mid(0, 2),
              (QStringList{QStringLiteral("defineField(Pos|1|0x10000000)"),
                           QStringLiteral("defineField(Text|a|0x10000000)")}));
    EXPECT_EQ(engine->calls.mid(2), extraDeclarations(QStringLiteral("defineField")));
    engine->calls.clear();
    ReportVariables::CmndDefineFields(0, false, progress, last);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(engine->calls.first(), QStringLiteral("defineField(Pos|2|0x10000000)"));
}

// The routines without the Cmnd prefix declare the current record's columns and nothing else. They
// also make no HTML distinction: Info_HTML goes out as 0x10000000, where CmndDefineVariables gives
// Text_HTML 0x800000.
TEST_F(ReportVariablesTest, DeclaringRoutinesAddNoExtrasAndDoNotMove) {
    printState().printHeaderRecordset =
        makeRecordset({QStringLiteral("Info_HTML")}, {{"<i>x</i>"}});
    printState().printPositionsRecordset = makeRecordset({QStringLiteral("Pos")}, {{"7"}});
    ReportVariables::defineVariablesFromRecordset();
    ReportVariables::defineFieldsFromRecordset();
    EXPECT_EQ(engine->calls,
              (QStringList{QStringLiteral("defineVariable(Info_HTML|<i>x</i>|0x10000000)"),
                           QStringLiteral("defineField(Pos|7|0x10000000)")}));
    EXPECT_EQ(printState().printHeaderRecordset->position(), 0);
    EXPECT_EQ(printState().printPositionsRecordset->position(), 0);

    engine->calls.clear();
    // Moves past the sole record. At the end this routine declares nothing, unlike
    // CmndDefineVariables, which sends the names with empty texts for a header without records.
    printState().printHeaderRecordset->MoveNext();
    ReportVariables::defineVariablesFromRecordset();
    EXPECT_TRUE(engine->calls.isEmpty());
}

TEST_F(ReportVariablesTest, LocationWebAddressComesFromTheReportFolder) {
    QTemporaryDir root;
    session().serverHost = QStringLiteral("demo.example");
    // The leading space must not become part of the path; the file is found only if it is trimmed
    // off. Below the folder, the session's server host names the subfolder that holds reports.ini.
    saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"),
                QStringLiteral(" ") + root.path());
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("demo.example"))));
    ASSERT_TRUE(INIDat::writeIni(root.filePath(QStringLiteral("demo.example/reports.ini")),
                                 QStringLiteral("Niederlassung"), QStringLiteral("www"),
                                 QStringLiteral("www.demo.example")));
    EXPECT_EQ(ReportVariables::extraValues()[8].second, QStringLiteral("www.demo.example"));
    deleteSetting(QStringLiteral("Reports"));
    // Without the Reports setting the address is empty, although the file still exists until root
    // is destroyed.
    EXPECT_EQ(ReportVariables::extraValues()[8].second, QString());
    session().serverHost.clear();
}

} // namespace
