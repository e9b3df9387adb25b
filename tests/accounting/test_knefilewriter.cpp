/*
 * Drives KneFileWriter from outside: records go in through open, beginRecord, setField,
 * writeRecord, nextBooking and close, and the results are compared as bytes on disk, entries in
 * the error list and result codes. Most tests push the same small batch, in places with a field
 * changed, through one driver. A small parser of its own reads files back, so the writer is not
 * checked against itself. Two kinds of trouble are kept apart: bad values are listed while the
 * file is still written, whereas wrong calls or a failing disk give a non-zero code.
 */
#include "accounting/knefilewriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <vector>

namespace {

using Fields = std::vector<std::pair<QString, QString>>;
// Fields are a vector of pairs, so equality includes their order: the same fields in another order
// compare unequal.
struct Rec {
    QString type;
    Fields fields;
    bool operator==(const Rec &) const = default;
};

const QString kHeader = QStringLiteral("Datev-FBOP-Vollvorlauf-KNE");
const QString kBooking = QStringLiteral("Datev-FBOP-Buchungssatz-KNE");

// Tests address these records by index: 0 header, 1 version, 2 and 3 bookings, 4 sum, 5 end. The
// values depend on each other: the sum 7450 is 10000 - 2550, and the two period dates give the
// file its name. Change one and the expectations below have to follow.
std::vector<Rec> sampleBatch() {
    return {
        {kHeader,
         {{"Datentraegernummer", "A01"},
          {"DFV-Kennzeichen", "HA"},
          {"Berater", "1234567"},
          {"Mandant", "12345"},
          {"Abrechnungsnummer", "000124"},
          {"Datum-von", "010224"},
          {"Datum-bis", "290224"},
          {"PN-Seite", "001"}}},
        {"Datev-FBOP-Versionssatz", {{"Versionskennzeichen", "1,4,4,SELF"}}},
        {kBooking,
         {{"Umsatz", "10000"},
          {"BU-Schluessel", "03"},
          {"Gegenkonto", "10000"},
          {"Belegfeld1", "RE-1"},
          {"Datum", "503"},
          {"Konto", "8400"},
          {"Text", "Miete; März"},
          {"Waehrungskennung", "EUR"},
          {"Kost1", "HH"},
          {"Kost2", ""},
          {"Steuersatz", "19"}}},
        {kBooking,
         {{"Umsatz", "-2550"},
          {"Gegenkonto", "10001"},
          {"Belegfeld1", "GS-2"},
          {"Datum", "2902"},
          {"Konto", "8400"},
          {"Text", "Gutschrift \"Maut\" a=b"},
          {"Waehrungskennung", "EUR"},
          {"Kost1", "HH"},
          {"Kost2", "MIETE"},
          {"Steuersatz", "19.00"}}},
        {"Datev-FIBU-KNE-Gruppensumme", {{"Summe", "7450"}}},
        {"Datev-Mandantenende", {}},
    };
}

// Drives the writer as the export does: one booking record begun, each
// further one through nextBooking. The first failing code, or 0.
quint16 drive(KneFileWriter &w, const QString &folder, const std::vector<Rec> &records,
              qint32 &errors) {
    quint16 code = w.open(QStringLiteral("Datev-FBOP-BW-KNE"), QString(), folder, 2, 99999);
    bool inBookings = false;
    for (const Rec &r : records) {
        if (code)
            return code;
        // The flag drops back to false at a record of another type, so nextBooking is called only
        // straight after a booking. With the sample, record 2 is begun, record 3 comes through
        // nextBooking and record 4 is begun again.
        if (r.type == kBooking && inBookings) {
            code = w.nextBooking();
        } else {
            code = w.beginRecord(r.type);
            inBookings = r.type == kBooking;
        }
        for (const auto &[name, value] : r.fields)
            if (!code)
                code = w.setField(name, value, errors);
        if (!code)
            code = w.writeRecord(errors);
    }
    // After a failure close is not called and the writer stays as the failing call left it.
    return code ? code : w.close();
}

// A file that cannot be opened reads as a marker text, so it is not mistaken for an empty one.
QByteArray read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Reads the file back without the writer: the layout line, then records.
std::optional<std::vector<Rec>> readBack(const QByteArray &bytes) {
    const QString text = QString::fromLatin1(bytes);
    // The last line needs its line end too. Chopping it off before the split keeps an empty string
    // from turning up as a last record.
    if (!text.endsWith(QLatin1String("\r\n")))
        return std::nullopt;
    QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    if (lines.takeFirst() != QLatin1String("KNE-Textformat;Version=2"))
        return std::nullopt;
    std::vector<Rec> out;
    for (const QString &line : lines) {
        QStringList parts;
        QString part;
        bool quoted = false;
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            // Within quotes a doubled quote stands for one, so this check must come before the
            // branch that toggles the state. One quote is added, ++i steps over the second, and
            // the text stays quoted.
            if (quoted && c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                part += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = !quoted;
            } else if (c == u';' && !quoted) {
                parts << part;
                part.clear();
            } else {
                part += c;
            }
        }
        // The last part has no semicolon behind it and is added here. A line without fields, such
        // as the end record, gives a single part, its type.
        parts << part;
        Rec r{parts.takeFirst(), {}};
        for (const QString &p : parts) {
            // The first equals sign ends the name and later ones belong to the value, so a text
            // ending in a=b comes back whole.
            const qsizetype eq = p.indexOf(u'=');
            if (eq < 0)
                return std::nullopt;
            r.fields.emplace_back(p.left(eq), p.mid(eq + 1));
        }
        out.push_back(r);
    }
    return out;
}

// One entry of the error list, as the tests compare it.
struct Entry {
    // The record number counts from 1, so index 2 of the batch is record 3. In the expected lists
    // category 1 goes with corrected 0 and an empty correctedValue, category 2 with corrected 1
    // and the value used instead.
    qint32 number, record, category, corrected;
    QString field, value, correctedValue;
    bool operator==(const Entry &) const = default;
    // GoogleTest finds this function through argument-dependent lookup and uses it in failure
    // messages. Category and the corrected flag are compared but not printed.
    friend void PrintTo(const Entry &e, std::ostream *os) {
        *os << e.number << " rec " << e.record << ' ' << e.field.toStdString() << '='
            << e.value.toStdString() << " -> " << e.correctedValue.toStdString();
    }
};

class KneFile : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // GoogleTest builds a new fixture for each test, so each starts with an empty folder, which
    // QTemporaryDir removes afterwards, and an unused writer.
    QTemporaryDir dir;
    KneFileWriter writer;
    qint32 errors = 0;
};

TEST_F(KneFile, ASmallBatchGivesTheDocumentedFile) {
    ASSERT_EQ(drive(writer, dir.path(), sampleBatch(), errors), 0);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(writer.fileName(), "KNE_010224_290224.txt");
    // The bytes pin down the layout: a value with a semicolon or quotes is quoted and its inner
    // quotes doubled, commas alone need no quotes, the umlaut is the single byte E4, and an empty
    // field stays as "Kost2=". The escape \xe4 ends by itself because r is no hex digit.
    EXPECT_EQ(read(path("KNE_010224_290224.txt")),
              QByteArray("KNE-Textformat;Version=2\r\n"
                         "Datev-FBOP-Vollvorlauf-KNE;Datentraegernummer=A01;DFV-Kennzeichen=HA;"
                         "Berater=1234567;Mandant=12345;Abrechnungsnummer=000124;"
                         "Datum-von=010224;Datum-bis=290224;PN-Seite=001\r\n"
                         "Datev-FBOP-Versionssatz;Versionskennzeichen=1,4,4,SELF\r\n"
                         "Datev-FBOP-Buchungssatz-KNE;Umsatz=10000;BU-Schluessel=03;"
                         "Gegenkonto=10000;Belegfeld1=RE-1;Datum=503;Konto=8400;"
                         "Text=\"Miete; M\xe4rz\";Waehrungskennung=EUR;Kost1=HH;Kost2=;"
                         "Steuersatz=19\r\n"
                         "Datev-FBOP-Buchungssatz-KNE;Umsatz=-2550;Gegenkonto=10001;"
                         "Belegfeld1=GS-2;Datum=2902;Konto=8400;"
                         "Text=\"Gutschrift \"\"Maut\"\" a=b\";Waehrungskennung=EUR;Kost1=HH;"
                         "Kost2=MIETE;Steuersatz=19.00\r\n"
                         "Datev-FIBU-KNE-Gruppensumme;Summe=7450\r\n"
                         "Datev-Mandantenende\r\n"));
    // Starting at -1 proves that the 0 expected below was set by the call.
    qint32 count = -1;
    EXPECT_EQ(writer.getErrorCount(count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(KneFile, AReaderOfItsOwnGetsTheBookingsBack) {
    std::vector<Rec> batch = sampleBatch();
    // Index 6 is the Text of the first booking; in the second, which has no BU-Schluessel, Text is
    // index 5. The value begins and ends with quotes and holds both separators, the hardest mix
    // for the quoting.
    batch[2].fields[6].second = QStringLiteral("\"\";=;\"");
    batch[3].fields[5].second = QStringLiteral("Über Nacht");
    ASSERT_EQ(drive(writer, dir.path(), batch, errors), 0);
    ASSERT_EQ(errors, 0);
    // readBack gives nullopt for a broken layout, which is unequal to any batch, so that fails
    // here too.
    EXPECT_EQ(readBack(read(path(writer.fileName()))), batch);
}

TEST_F(KneFile, OutOfFormatValuesAreListedWithTheirRecord) {
    struct Case {
        const char *name;
        int record; // index into the sample batch
        QString field;
        std::optional<QString> value; // nullopt: the field is left out
        std::vector<Entry> expected;
    };
    // This text has 40 characters and is expected back cut to 30. The other cuts below are to 8
    // characters for Kost1 and 12 for Belegfeld1.
    const QString longText = QStringLiteral("Miete MAN TGX 18.440 Januar 2026 Hamburg");
    // Each case spoils one field of a valid batch. The expected entries show the error numbers at
    // work: 1 for a missing field, 2 for a wrong format, 3 for a cut, 4 for replaced characters, 5
    // for a sum that does not match. The amount "100.5" brings two entries, because the unchanged
    // sum 7450 then disagrees with the bookings. A line break of two characters becomes two
    // spaces.
    const Case cases[] = {
        {"account longer than k + 1",
         2,
         "Gegenkonto",
         "810000",
         {{2, 3, 1, 0, "Gegenkonto", "810000", ""}}},
        {"account with a letter", 3, "Konto", "84A0", {{2, 4, 1, 0, "Konto", "84A0", ""}}},
        {"amount with decimals",
         2,
         "Umsatz",
         "100.5",
         {{2, 3, 1, 0, "Umsatz", "100.5", ""}, {5, 5, 1, 0, "Summe", "7450", ""}}},
        {"31 February", 2, "Datum", "3102", {{2, 3, 1, 0, "Datum", "3102", ""}}},
        {"date with a leading zero", 2, "Datum", "0503", {{2, 3, 1, 0, "Datum", "0503", ""}}},
        {"one-digit booking key",
         2,
         "BU-Schluessel",
         "3",
         {{2, 3, 1, 0, "BU-Schluessel", "3", ""}}},
        {"accountant number of 8 digits",
         0,
         "Berater",
         "12345678",
         {{2, 1, 1, 0, "Berater", "12345678", ""}}},
        {"client number missing", 0, "Mandant", std::nullopt, {{1, 1, 1, 0, "Mandant", "", ""}}},
        {"period start no date",
         0,
         "Datum-von",
         "310224",
         {{2, 1, 1, 0, "Datum-von", "310224", ""}}},
        {"booking text too long",
         2,
         "Text",
         longText,
         {{3, 3, 2, 1, "Text", longText, longText.left(30)}}},
        {"cost centre too long",
         3,
         "Kost1",
         "KOSTENSTELLE",
         {{3, 4, 2, 1, "Kost1", "KOSTENSTELLE", "KOSTENST"}}},
        {"document number too long",
         2,
         "Belegfeld1",
         "RE-2026-000123",
         {{3, 3, 2, 1, "Belegfeld1", "RE-2026-000123", "RE-2026-0001"}}},
        {"character outside the code page",
         2,
         "Text",
         "Tür ☃",
         {{4, 3, 2, 1, "Text", "Tür ☃", "Tür ?"}}},
        {"line break",
         3,
         "Text",
         "Zeile\r\nzwei",
         {{4, 4, 2, 1, "Text", "Zeile\r\nzwei", "Zeile  zwei"}}},
        {"version with two lengths",
         1,
         "Versionskennzeichen",
         "1,4,5,SELF",
         {{2, 2, 1, 0, "Versionskennzeichen", "1,4,5,SELF", ""}}},
        {"account missing", 3, "Konto", std::nullopt, {{1, 4, 1, 0, "Konto", "", ""}}},
        {"wrong sum", 4, "Summe", "7451", {{5, 5, 1, 0, "Summe", "7451", ""}}},
        {"rate with a sign", 2, "Steuersatz", "19%", {{2, 3, 1, 0, "Steuersatz", "19%", ""}}},
        {"currency in small letters",
         3,
         "Waehrungskennung",
         "eur",
         {{2, 4, 1, 0, "Waehrungskennung", "eur", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Rec> batch = sampleBatch();
        Fields &fields = batch[std::size_t(c.record)].fields;
        const auto at = std::find_if(fields.begin(), fields.end(),
                                     [&](const auto &f) { return f.first == c.field; });
        // A field name missing from the record would make the code below write through or erase
        // the end iterator, so the test stops here.
        ASSERT_NE(at, fields.end());
        if (c.value)
            at->second = *c.value;
        else
            fields.erase(at);
        // A writer per case keeps the lists apart, since the entries are read from the writer
        // after the run.
        KneFileWriter w;
        qint32 count = 0;
        ASSERT_EQ(drive(w, dir.path(), batch, count), 0) << "problems are no failures";
        std::vector<Entry> found;
        qint32 listed = -1;
        EXPECT_EQ(w.getErrorCount(listed), 0);
        for (qint32 i = 0; i < listed; ++i) {
            KneError e;
            ASSERT_EQ(w.getError(i, e), 0);
            EXPECT_FALSE(e.description.isEmpty());
            found.push_back(
                {e.number, e.record, e.category, e.corrected, e.field, e.value, e.correctedValue});
        }
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(count, qint32(c.expected.size())) << "the count passed by reference";
        // Only the layout is checked here, not the values, because corrected values differ from
        // those passed in.
        EXPECT_TRUE(readBack(read(path(w.fileName())))) << "the file is still whole";
    }
}

// Calls are wrapped as steps so that a case can be written as a list of them. The last step has to
// return the expected code; an earlier one that fails stops the test, so a code from the wrong
// call cannot pass.
TEST_F(KneFile, CallOrderFaultsAndUnusableFoldersAreResultCodes) {
    using Step = std::function<quint16(KneFileWriter &)>;
    const QString folder = dir.path();
    const Step open = [folder](KneFileWriter &w) {
        return w.open(QStringLiteral("Datev-FBOP-BW-KNE"), QString(), folder, 2, 99999);
    };
    auto begin = [](const char *type) {
        return Step([type](KneFileWriter &w) { return w.beginRecord(QString::fromLatin1(type)); });
    };
    auto field = [](const char *name, const char *value) {
        return Step([name, value](KneFileWriter &w) {
            qint32 e = 0;
            return w.setField(QString::fromLatin1(name), QString::fromUtf8(value), e);
        });
    };
    const Step write = [](KneFileWriter &w) {
        qint32 e = 0;
        return w.writeRecord(e);
    };
    const Step next = [](KneFileWriter &w) { return w.nextBooking(); };
    const Step close = [](KneFileWriter &w) { return w.close(); };
    // Runs the steps until one fails.
    auto steps = [](std::vector<Step> all) {
        // The vector is captured by value because the returned step outlives the argument. A group
        // counts as one step and gives the first non-zero code inside it.
        return Step([all](KneFileWriter &w) {
            for (const Step &s : all)
                if (const quint16 code = s(w))
                    return code;
            return quint16(0);
        });
    };
    // These records are written without any fields and still have to return 0: missing values are
    // matters for the error list, not for the result code.
    const Step header = steps({begin("Datev-FBOP-Vollvorlauf-KNE"), write});
    const Step version = steps({begin("Datev-FBOP-Versionssatz"), write});
    // This file serves twice: as a path that exists but is no folder, and as the one file the
    // count after the loop expects.
    QFile plain(dir.filePath("datei"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    struct Case {
        const char *name;
        std::vector<Step> steps; // every step but the last must succeed
        quint16 code;
    };
    const Case cases[] = {
        {"other format",
         {[&](KneFileWriter &w) { return w.open("Datev-KNE", QString(), folder, 2, 99999); }},
         KneFileWriter::UnknownFormat},
        {"missing folder",
         {[&](KneFileWriter &w) {
             return w.open("Datev-FBOP-BW-KNE", QString(), folder + "/fehlt", 2, 99999);
         }},
         KneFileWriter::FolderUnusable},
        {"a file as folder",
         {[&](KneFileWriter &w) {
             return w.open("Datev-FBOP-BW-KNE", QString(), plain.fileName(), 2, 99999);
         }},
         KneFileWriter::FolderUnusable},
        {"other version",
         {[&](KneFileWriter &w) {
             return w.open("Datev-FBOP-BW-KNE", QString(), folder, 3, 99999);
         }},
         KneFileWriter::UnsupportedVersion},
        {"no booking limit",
         {[&](KneFileWriter &w) { return w.open("Datev-FBOP-BW-KNE", QString(), folder, 2, 0); }},
         KneFileWriter::BadBookingLimit},
        {"open twice", {open, open}, KneFileWriter::AlreadyOpen},
        {"record before open", {begin("Datev-FBOP-Vollvorlauf-KNE")}, KneFileWriter::NotOpen},
        {"unknown record", {open, begin("Datev-Anfang")}, KneFileWriter::UnknownRecord},
        {"version first",
         {open, begin("Datev-FBOP-Versionssatz")},
         KneFileWriter::RecordOutOfOrder},
        {"booking without version",
         {open, header, begin("Datev-FBOP-Buchungssatz-KNE")},
         KneFileWriter::RecordOutOfOrder},
        {"end without sum",
         {open, header, version, begin("Datev-Mandantenende")},
         KneFileWriter::RecordOutOfOrder},
        {"new record over a filled one",
         {open, begin("Datev-FBOP-Vollvorlauf-KNE"), field("Berater", "1"),
          begin("Datev-FBOP-Vollvorlauf-KNE")},
         KneFileWriter::RecordOutOfOrder},
        {"field without record", {open, field("Berater", "1")}, KneFileWriter::NoRecord},
        {"write without record", {open, write}, KneFileWriter::NoRecord},
        {"field of another record",
         {open, begin("Datev-FBOP-Vollvorlauf-KNE"), field("Umsatz", "1")},
         KneFileWriter::UnknownField},
        {"field twice",
         {open, begin("Datev-FBOP-Vollvorlauf-KNE"), field("Berater", "1"), field("Berater", "2")},
         KneFileWriter::FieldTwice},
        {"next booking after the header", {open, header, next}, KneFileWriter::NoBookingWritten},
        {"close before the end", {open, header, version, close}, KneFileWriter::NotFinished},
        {"close before open", {close}, KneFileWriter::NotOpen},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KneFileWriter w;
        for (std::size_t i = 0; i + 1 < c.steps.size(); ++i)
            ASSERT_EQ(c.steps[i](w), 0) << "step " << i;
        EXPECT_EQ(c.steps.back()(w), c.code);
    }
    // No case gets as far as a successful close, so "datei" has to be alone in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1) << "nothing written";

    KneFileWriter limited;
    qint32 e = 0;
    ASSERT_EQ(limited.open("Datev-FBOP-BW-KNE", QString(), folder, 2, 1), 0);
    ASSERT_EQ(steps({header, version, begin("Datev-FBOP-Buchungssatz-KNE"), write, next})(limited),
              0);
    // With a limit of 1, nextBooking still succeeds for the second booking; the limit is reported
    // when that booking is written.
    EXPECT_EQ(limited.writeRecord(e), KneFileWriter::TooManyBookings);
    KneError none;
    qint32 listed = 0;
    ASSERT_EQ(limited.getErrorCount(listed), 0);
    // Valid indices run from 0 to listed - 1, so the count itself and -1 are the nearest ones
    // outside.
    EXPECT_EQ(limited.getError(listed, none), KneFileWriter::NoSuchError);
    EXPECT_EQ(limited.getError(-1, none), KneFileWriter::NoSuchError);
}

TEST_F(KneFile, AFailedWriteLeavesTheOlderFileWhole) {
    const QString target = path("KNE_010224_290224.txt");
    {
        // The inner block closes the file, so its text is on disk before the size limit applies.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alte Datei");
    }
    // Files may grow to 64 bytes only while the batch is written.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the writer can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // The layout line alone takes 26 of the 64 bytes, so the batch cannot fit. Only the soft limit
    // is lowered, which allows it to be raised again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The code is kept and checked after limit and signal are restored; an ASSERT in between would
    // return early and leave both in force for later tests.
    const quint16 code = drive(writer, dir.path(), sampleBatch(), errors);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(code, KneFileWriter::WriteFailed);
    EXPECT_EQ(read(target), "alte Datei");
    // The old file has to be the only entry, so a partly written file left beside it would fail
    // the test as well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"KNE_010224_290224.txt"});

    // Written again, the new file replaces the old one.
    KneFileWriter again;
    ASSERT_EQ(drive(again, dir.path(), sampleBatch(), errors), 0);
    EXPECT_TRUE(read(target).startsWith("KNE-Textformat;Version=2\r\n"));
}

} // namespace
