#include "dailyclosing_fixture.h"

#include "accounting/knewriter.h"
#include "support/recorded.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <map>

namespace {

// What the export asked of the writer, one text per call; a call whose text
// starts with a key of failOn answers that code.
struct Recording {
    QStringList calls;
    std::map<QString, quint16> failOn;
    std::vector<KneError> errors;
    int made = 0;
};

class RecordingWriter : public KneWriter {
public:
    explicit RecordingWriter(Recording &r)
        : r_(r) {}
    quint16 open(const QString &format, const QString &second, const QString &folder,
                 qint32 version, qint32 maxBookings) override {
        return log(QStringLiteral("open %1|%2|%3|%4|%5")
                       .arg(format, second, folder)
                       .arg(version)
                       .arg(maxBookings));
    }
    quint16 close() override { return log(QStringLiteral("close")); }
    quint16 beginRecord(const QString &type) override { return log("begin " + type); }
    quint16 writeRecord(qint32 &) override { return log(QStringLiteral("write")); }
    quint16 setField(const QString &name, const QString &value, qint32 &) override {
        return log(name + u'=' + value);
    }
    quint16 getError(qint32 index, KneError &error) override {
        const quint16 code = log(QStringLiteral("getError %1").arg(index));
        if (!code && index < qint32(r_.errors.size()))
            error = r_.errors[std::size_t(index)];
        return code;
    }
    quint16 getErrorCount(qint32 &count) override {
        count = qint32(r_.errors.size());
        return log(QStringLiteral("getErrorCount"));
    }
    quint16 nextBooking() override { return log(QStringLiteral("next")); }

private:
    quint16 log(const QString &call) {
        r_.calls << call;
        for (const auto &[prefix, code] : r_.failOn)
            if (call.startsWith(prefix))
                return code;
        return 0;
    }
    Recording &r_;
};

Row booking(const char *betrag, const char *soll, const char *datum, const char *nr = "RE-1") {
    return {{"rechnungsnr", nr},    {"sollkonto", soll},   {"habenkonto", "8400"},
            {"betrag", betrag},     {"datum", datum},      {"belegtext", "Miete"},
            {"kostenstelle", "HH"}, {"kostenstelle2", ""}, {"mwstsatz", "19"}};
}

class LocalExport : public DailyClosing {
protected:
    void SetUp() override {
        DailyClosing::SetUp();
        settingsStore().set(QStringLiteral("Mandant:id_datev_format"), Variant("0"));
        answerRows();
        KneWriter::setFactoryForTests([this]() -> std::unique_ptr<KneWriter> {
            ++rec.made;
            if (noWriter)
                return nullptr;
            return std::make_unique<RecordingWriter>(rec);
        });
    }
    void TearDown() override {
        KneWriter::setFactoryForTests({});
        DailyClosing::TearDown();
    }
    void answerRows() {
        service.on("BuchhaltungController", "doGetBuchungsVorlauf",
                   [this](const ClientRequest &) { return ztreply::rows(rows); });
    }
    void setYear(int year) {
        while (text("jahr").toInt() > year)
            click(window(), "jahr_zurueck");
        while (text("jahr").toInt() < year)
            click(window(), "jahr_vor");
    }
    // A new batch of the month typed, in the year shown.
    void exportNew(const char *month) {
        child<QLineEdit>(window(), "monat")->setText(QString::fromLatin1(month));
        child<QPushButton>(window(), "exportieren")->setEnabled(true);
        click(window(), "exportieren");
    }
    QStringList values(const QString &field) const {
        QStringList out;
        for (const QString &c : rec.calls)
            if (c.startsWith(field + u'='))
                out << c.mid(field.size() + 1);
        return out;
    }
    bool checkedAfterwards() const {
        const QStringList all = actions();
        return all.lastIndexOf("doRechnungslauf") > all.lastIndexOf("doGetBuchungsVorlauf");
    }
    QString lastMessage() const {
        return answers.asked().empty() ? QString() : answers.asked().back().text;
    }

    std::vector<Row> rows = {booking("100.00", "810000", "2024-02-05")};
    Recording rec;
    bool noWriter = false;
};

TEST_F(LocalExport, ANewBatchDrivesTheWriterStepByStep) {
    TodayForTests pin(QDate(2024, 3, 1));
    exportNew("2");
    EXPECT_EQ(params(recorded::last(sent("doGetBuchungsVorlauf"))),
              (Params{{"id_abschluss", "23"}}));
    EXPECT_EQ(rec.calls, (QStringList{"open Datev-FBOP-BW-KNE||" + exportFolder() + "/|2|99999",
                                      "begin Datev-FBOP-Vollvorlauf-KNE",
                                      "Datentraegernummer=A01",
                                      "DFV-Kennzeichen=HA",
                                      "Berater=1234567",
                                      "Mandant=12345",
                                      "Abrechnungsnummer=000124",
                                      "Datum-von=010224",
                                      "Datum-bis=290224",
                                      "PN-Seite=001",
                                      "write",
                                      "begin Datev-FBOP-Versionssatz",
                                      "Versionskennzeichen=1,4,4,SELF",
                                      "write",
                                      "begin Datev-FBOP-Buchungssatz-KNE",
                                      "Umsatz=10000",
                                      "BU-Schluessel=03",
                                      "Gegenkonto=10000",
                                      "Belegfeld1=RE-1",
                                      "Datum=502",
                                      "Konto=8400",
                                      "Text=Miete",
                                      "Waehrungskennung=EUR",
                                      "Kost1=HH",
                                      "Kost2=",
                                      "Steuersatz=19",
                                      "write",
                                      "next",
                                      "begin Datev-FIBU-KNE-Gruppensumme",
                                      "Summe=10000",
                                      "write",
                                      "begin Datev-Mandantenende",
                                      "write",
                                      "close",
                                      "getErrorCount"}));
    EXPECT_EQ(rec.made, 1);
    EXPECT_EQ(folderStarts, QStringList{QDir::homePath()}) << "starts at home";
    EXPECT_TRUE(
        getSetting(QStringLiteral("Options"), QStringLiteral("PathInvoiceExport")).isEmpty())
        << "the choice is not remembered";
    EXPECT_EQ(lastMessage(), "Der Export wurde erfolgreich durchgeführt");
    EXPECT_EQ(answers.asked().back().title, "Export durchgeführt");
    EXPECT_TRUE(checkedAfterwards());
    EXPECT_FALSE(QFile::exists(file("Error.txt")));
}

TEST_F(LocalExport, ValuesAsTheBookingsAndBoxesGiveThem) {
    struct Case {
        const char *name;
        int year;
        const char *month;
        const char *kontenlaenge;
        std::vector<Row> rows;
        std::map<QString, QStringList> expected;
    };
    const Case cases[] = {
        {"leap February",
         2024,
         "2",
         "4",
         {booking("1", "10000", "2024-02-01")},
         {{"Datum-von", {"010224"}}, {"Datum-bis", {"290224"}}, {"Abrechnungsnummer", {"000124"}}}},
        {"December, month as typed with zero",
         2026,
         "12",
         "4",
         {booking("1", "10000", "2026-12-01")},
         {{"Datum-von", {"011226"}}, {"Datum-bis", {"311226"}}}},
        {"account one digit too long and one that fits",
         2026,
         "3",
         "4",
         {booking("1", "810000", "2026-03-01"), booking("2", "10000", "2026-03-01")},
         {{"Gegenkonto", {"10000", "10000"}},
          {"BU-Schluessel", {"03"}},
          {"Versionskennzeichen", {"1,4,4,SELF"}}}},
        {"longer accounts",
         2026,
         "3",
         "5",
         {booking("1", "810000", "2026-03-01")},
         {{"Gegenkonto", {"810000"}},
          {"BU-Schluessel", {}},
          {"Versionskennzeichen", {"1,5,5,SELF"}}}},
        {"zero rows are skipped",
         2026,
         "3",
         "4",
         {booking("100.00", "10000", "2026-03-01"), booking("0.00", "10000", "2026-03-02", "RE-0"),
          booking("-25.50", "10000", "2026-03-03", "GS-1")},
         {{"Umsatz", {"10000", "-2550"}}, {"Summe", {"7450"}}, {"Belegfeld1", {"RE-1", "GS-1"}}}},
        {"whole cents half away from zero",
         2026,
         "3",
         "4",
         {booking("12.345", "10000", "2026-03-01"), booking("-0,005", "10000", "2026-03-01"),
          booking("7,1", "10000", "2026-03-01")},
         {{"Umsatz", {"1235", "-1", "710"}}, {"Summe", {"1944"}}}},
        {"booking dates without leading zero",
         2026,
         "3",
         "4",
         {booking("1", "10000", "2026-03-05"), booking("1", "10000", "15.03.2026"),
          booking("1", "10000", "kein Datum")},
         {{"Datum", {"503", "1503", "kein Datum"}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setYear(c.year);
        rows = c.rows;
        service.on(
            "Mandant", "doGetMandant",
            ztreply::rows(
                {{{"beraternr", "1"}, {"mandantennr", "2"}, {"kontenlaenge", c.kontenlaenge}}}));
        rec = Recording{};
        exportNew(c.month);
        for (const auto &[field, expected] : c.expected)
            EXPECT_EQ(values(field), expected) << qPrintable(field);
        EXPECT_EQ(rec.calls.value(rec.calls.size() - 1), "getErrorCount");
    }
}

TEST_F(LocalExport, AFailingStepStopsOnlyWhereItMust) {
    rows = {booking("100.00", "810000", "2024-02-05"), booking("5.00", "10000", "2024-02-06")};
    struct Case {
        const char *call;
        bool stops;
    };
    const Case cases[] = {
        {"open", true},
        {"write", true},
        {"Datentraegernummer=", true},
        {"Umsatz=", true},
        {"next", true},
        {"Summe=", true},
        {"close", true},
        {"getErrorCount", true},
        {"begin Datev-Mandantenende", true},
        {"DFV-Kennzeichen=", false},
        {"Datum-bis=", false},
        {"Gegenkonto=", false},
        {"Steuersatz=", false},
        {"BU-Schluessel", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        rec = Recording{};
        rec.failOn[QString::fromLatin1(c.call)] = 7;
        const qsizetype before = actions().size();
        exportNew("2");
        const bool checked = actions().mid(before).contains("doRechnungslauf");
        if (c.stops) {
            ASSERT_FALSE(rec.calls.isEmpty());
            EXPECT_TRUE(rec.calls.last().startsWith(QString::fromLatin1(c.call)))
                << "nothing after";
            EXPECT_EQ(lastMessage(), "Es ist ein Fehler aufgetreten Nr.: 7");
            EXPECT_FALSE(checked);
        } else {
            EXPECT_EQ(rec.calls.last(), "getErrorCount");
            EXPECT_EQ(lastMessage(), "Der Export wurde erfolgreich durchgeführt");
            EXPECT_TRUE(checked);
        }
    }
}

TEST_F(LocalExport, TheErrorListGoesToErrorTxt) {
    const QByteArray block0 = "Fehlerindex: 0\r\nFehlernummer: 2\r\nSatznummer: 3\r\n"
                              "Kategorie: 1\r\nKorrigiert: 0\r\n\r\nFeldname: Gegenkonto\r\n"
                              "Beschreibung: Erwartet: h\xf6"
                              "chstens 5 Ziffern\r\n"
                              "Wert: 81A000\r\nWert korrigiert: \r\n" +
                              QByteArray(62, '-') + "\r\n\r\n";
    const QByteArray block1 = "Fehlerindex: 1\r\nFehlernummer: 3\r\nSatznummer: 4\r\n"
                              "Kategorie: 2\r\nKorrigiert: 1\r\n\r\nFeldname: Text\r\n"
                              "Beschreibung: Text gek\xfcrzt\r\nWert: Miete f\xfcr M\xe4rz\r\n"
                              "Wert korrigiert: Miete\r\n" +
                              QByteArray(62, '-') + "\r\n\r\n";
    rec.errors = {{2, 3, 1, 0, "Gegenkonto", "Erwartet: höchstens 5 Ziffern", "81A000", ""},
                  {3, 4, 2, 1, "Text", "Text gekürzt", "Miete für März", "Miete"}};
    {
        QFile old(file("Error.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(2000, 'x'));
    }
    exportNew("2");
    EXPECT_EQ(read(file("Error.txt")), block0 + block1) << "the older file replaced";
    EXPECT_TRUE(lastMessage().contains("Error.txt")) << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains("2 Fehler"));
    EXPECT_TRUE(checkedAfterwards());

    // A list that cannot be read to its end keeps what was read.
    rec.calls.clear();
    rec.failOn["getError 1"] = 5;
    const qsizetype before = actions().size();
    exportNew("2");
    EXPECT_EQ(read(file("Error.txt")), block0);
    EXPECT_EQ(lastMessage(), "Es ist ein Fehler aufgetreten Nr.: 5");
    EXPECT_FALSE(actions().mid(before).contains("doRechnungslauf"));
}

TEST_F(LocalExport, AListedBatchIsCheckedForItsMonthAndTakesItsBookingsPeriod) {
    TodayForTests pin(QDate(2023, 6, 1));
    struct Case {
        const char *name;
        const char *month;
        std::vector<Row> rows;
        const char *from, *to, *number; // nullptr: nothing sent
    };
    const Case cases[] = {
        {"month 13", "13", {booking("1", "10000", "2026-03-05")}, nullptr, nullptr, nullptr},
        {"month ab", "ab", {booking("1", "10000", "2026-03-05")}, nullptr, nullptr, nullptr},
        {"bookings of one month",
         "11",
         {booking("1", "10000", "2026-03-05"), booking("1", "10000", "31.03.2026"),
          booking("0", "10000", "2026-04-01")},
         "010326",
         "310326",
         "000126"},
        {"bookings of two months",
         "11",
         {booking("1", "10000", "2026-03-05"), booking("1", "10000", "2026-04-01")},
         "011123",
         "301123",
         "000123"},
        {"a booking without date",
         "11",
         {booking("1", "10000", "2026-03-05"), booking("1", "10000", "")},
         "011123",
         "301123",
         "000123"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rows = c.rows;
        rec = Recording{};
        child<QLineEdit>(window(), "monat")->setText(QString::fromLatin1(c.month));
        window()->showPage(Tagesabschluss::kHistoryPage);
        const qsizetype before = actions().size();
        click(window(), "btnExportBuchungen");
        if (!c.from) {
            EXPECT_EQ(answers.asked().back().title, "Formatfehler");
            EXPECT_EQ(actions().mid(before), QStringList{}) << "nothing sent";
            EXPECT_TRUE(rec.calls.isEmpty());
            continue;
        }
        EXPECT_EQ(params(recorded::last(sent("doGetBuchungsVorlauf"))),
                  (Params{{"id_abschluss", "17"}}));
        EXPECT_EQ(values("Datum-von"), QStringList{c.from});
        EXPECT_EQ(values("Datum-bis"), QStringList{c.to});
        EXPECT_EQ(values("Abrechnungsnummer"), QStringList{c.number});
    }
    EXPECT_TRUE(sent("doProcessBuchungen").empty()) << "no new batch";
}

TEST_F(LocalExport, StopsBeforeTheWriter) {
    struct Case {
        const char *name;
        std::function<void()> set;
        const char *message; // nullptr: silent
        int made;            // writers asked for
    };
    const Case cases[] = {
        {"no booking rows", [this] { rows.clear(); }, nullptr, 0},
        {"an amount that is no number",
         [this] {
             rows = {booking("1", "10000", "2024-02-01"),
                     booking("zwölf", "10000", "2024-02-01", "RE-9")};
         },
         "Der Betrag \"zwölf\" der Buchung zu Rechnung RE-9 ist keine Zahl. Es wurde nichts "
         "exportiert.",
         0},
        {"an account length that is no number",
         [this] {
             service.on(
                 "Mandant", "doGetMandant",
                 ztreply::rows(
                     {{{"beraternr", "1"}, {"mandantennr", "2"}, {"kontenlaenge", "vier"}}}));
         },
         "Bitte erfassen Sie die DATEV-Grundsatzdaten im Mandantenstamm!", 0},
        {"no writer", [this] { noWriter = true; }, "Es trat ein Fehler beim Export auf", 1},
        {"cancelled folder", [this] { folderAnswer.clear(); }, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rows = {booking("1", "10000", "2024-02-01")};
        rec = Recording{};
        SetUpAnswers();
        answerRows();
        c.set();
        const size_t asked = answers.asked().size();
        exportNew("2");
        EXPECT_EQ(answers.asked().size(), asked + (c.message ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(lastMessage(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(rec.made, c.made);
        EXPECT_TRUE(rec.calls.isEmpty());
        noWriter = false;
    }
}

TEST_F(LocalExport, ANewBatchWrittenThroughTheWindowIsFound) {
    KneWriter::setFactoryForTests({});
    TodayForTests pin(QDate(2024, 3, 1));
    rows = {booking("100.00", "810000", "2024-02-05"), booking("-25.50", "10000", "2024-02-29")};
    Tagesabschluss *w = window();
    checkAnswer = ztreply::rows({invoice("4", "2024-02-05")});
    QTest::mouseClick(child<QPushButton>(w, "pruefen"), Qt::LeftButton);
    ASSERT_EQ(text("monat"), "02");
    QTest::mouseClick(child<QPushButton>(w, "exportieren"), Qt::LeftButton);
    const QByteArray written = read(file("KNE_010224_290224.txt"));
    EXPECT_TRUE(written.contains("Umsatz=10000;BU-Schluessel=03;Gegenkonto=10000;"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("Summe=7450\r\n"));
    EXPECT_FALSE(QFile::exists(file("Error.txt")));
    EXPECT_EQ(lastMessage(), "Der Export wurde erfolgreich durchgeführt");
    EXPECT_TRUE(child<QPushButton>(w, "exportieren")->isEnabled()) << "the check ran again";
}

} // namespace
