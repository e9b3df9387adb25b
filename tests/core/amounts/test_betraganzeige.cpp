/*
 * Checks how amounts, held as qint64 in ten-thousandths, are parsed from typed text, formatted for
 * display, kept in cells and refused with a message box. Tables of cases drive most of the tests,
 * and expectRead compares one typed text with the Eingabe it yields. The results depend on Qt's
 * default locale, a process-wide setting, so the tests put a LocaleScope in place before they
 * parse or format. Parsing and formatting are also tied together: displayed text must read back as
 * the same amount.
 */
#include "core/betraganzeige.h"
#include "core/ztbox.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStandardItemModel>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

#include <limits>

namespace {

using Module4::Eingabe;
using Status = Module4::Eingabe::Status;

// A default-constructed QLocale takes on the current default, so saved_ has to be filled before
// setDefault runs. The destructor puts it back, also when an ASSERT leaves the test early.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale &l)
        : saved_(QLocale()) {
        QLocale::setDefault(l);
    }
    ~LocaleScope() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

const QLocale german(QLocale::German, QLocale::Germany);
const QLocale english(QLocale::English, QLocale::UnitedStates);

// One typed text with its expected reading. Amounts carry four implied decimals: 48.500,00 becomes
// 48500 * 10000 = 485000000. In rows with Leer or KeinBetrag the two numbers are fillers that
// expectRead does not compare.
struct TypedCase {
    const char *typed;
    Status status;
    qint64 scaled; // Betrag: the amount; Mehrdeutig: the grouped reading
    qint64 zweite; // Mehrdeutig: the reading with a decimal mark
};

// German as a user types it, as the program shows it and as the server writes it.
const TypedCase germanCases[] = {
    {"48.500,00", Status::Betrag, 485000000, 0},
    {"48500,00", Status::Betrag, 485000000, 0},
    {"48500", Status::Betrag, 485000000, 0},
    {"48500.00", Status::Betrag, 485000000, 0}, // the server's form
    {"1.234,50", Status::Betrag, 12345000, 0},
    {"1234,5", Status::Betrag, 12345000, 0},
    {"1.234.567,89", Status::Betrag, 12345678900, 0},
    {"1234567,89", Status::Betrag, 12345678900, 0},
    {"1.234.567", Status::Betrag, 12345670000, 0}, // two points can only be groups
    {"-1.234,5", Status::Betrag, -12345000, 0},
    {"+7", Status::Betrag, 70000, 0},
    {" 12,5 ", Status::Betrag, 125000, 0},
    {"12.50", Status::Betrag, 125000, 0}, // no group of three: a decimal point
    {"1234.567", Status::Betrag, 12345670, 0},
    {"0.500", Status::Betrag, 5000, 0}, // a group never starts with 0
    {",5", Status::Betrag, 5000, 0},
    {"5,", Status::Betrag, 50000, 0},
    {"0,12345", Status::Betrag, 1235, 0}, // four decimals, half away from zero
    {"1 234,50", Status::Betrag, 12345000, 0},
    {"1 234 567,89", Status::Betrag, 12345678900, 0},
    {"1 234", Status::Betrag, 12340000, 0}, // a blank is never a decimal mark
    {"1 23", Status::KeinBetrag, 0, 0},
    {"1.234", Status::Mehrdeutig, 12340000, 12340},
    {"-12.345", Status::Mehrdeutig, -123450000, -123450},
    {"", Status::Leer, 0, 0},
    {"   ", Status::Leer, 0, 0},
    {"1.23,5", Status::KeinBetrag, 0, 0},     // a group of two
    {"1.2345,5", Status::KeinBetrag, 0, 0},   // a group of four
    {"1,234.50", Status::KeinBetrag, 0, 0},   // the English form
    {"1.2345.678", Status::KeinBetrag, 0, 0}, // groups of four
    {"12,5,0", Status::KeinBetrag, 0, 0},     // two decimal commas
    {"31.02.2026", Status::KeinBetrag, 0, 0}, // a date
    {"31,022026x", Status::KeinBetrag, 0, 0},
    {"abc", Status::KeinBetrag, 0, 0},
    {"12 €", Status::KeinBetrag, 0, 0},
    {"--1", Status::KeinBetrag, 0, 0},
    {",", Status::KeinBetrag, 0, 0},
    {"1e5", Status::KeinBetrag, 0, 0},
    {"99999999999999999999", Status::KeinBetrag, 0, 0}, // no 64-bit amount
};

// The same rules with the two separators swapped. 1,234 may be a group of three (12340000) or a
// decimal (12340), while 12,50 cannot be a group and is read as 12.5, giving 125000.
const TypedCase englishCases[] = {
    {"1,234.50", Status::Betrag, 12345000, 0},
    {"1234.5", Status::Betrag, 12345000, 0},
    {"1,234,567.89", Status::Betrag, 12345678900, 0},
    {"48500.00", Status::Betrag, 485000000, 0},
    {"12,50", Status::Betrag, 125000, 0},
    {"1,234", Status::Mehrdeutig, 12340000, 12340},
    {"1.234,50", Status::KeinBetrag, 0, 0},
};

void expectRead(const TypedCase &c) {
    const Eingabe e = Module4::readEingabe(QString::fromUtf8(c.typed));
    EXPECT_EQ(e.status, c.status) << c.typed;
    if (c.status == Status::Betrag || c.status == Status::Mehrdeutig)
        EXPECT_EQ(e.scaled, c.scaled) << c.typed;
    if (c.status == Status::Mehrdeutig)
        EXPECT_EQ(e.zweite, c.zweite) << c.typed;
    // An ambiguous text yields no amount here, so a caller that looks at betrag() alone cannot
    // pick one of the readings by accident.
    EXPECT_EQ(e.betrag().has_value(), c.status == Status::Betrag) << c.typed;
    // Empty input has neither an amount nor an error text; what it means is left to the caller.
    EXPECT_EQ(e.fehler().isEmpty(), c.status == Status::Betrag || c.status == Status::Leer)
        << c.typed;
}

TEST(Eingabe, ReadsWhatAUserTypesInTheSessionLanguage) {
    {
        // The inner block ends the German scope before the English one starts, so the second one
        // saves the original default and not German.
        LocaleScope scope(german);
        for (const TypedCase &c : germanCases)
            expectRead(c);
    }
    LocaleScope scope(english);
    for (const TypedCase &c : englishCases)
        expectRead(c);
}

// 12345000 is 1234.5, so without decimals it becomes 1.235 in German. -40 is -0.0040, which rounds
// to zero and must lose its sign. The smallest qint64 is included because it has no positive
// counterpart in 64 bits, so simply negating it would overflow.
TEST(BetragAnzeige, GroupsThousandsAndRoundsHalfAwayFromZero) {
    struct Case {
        qint64 scaled;
        int decimals;
        const char *german;
        const char *english;
    };
    const Case cases[] = {
        {12345000, 2, "1.234,50", "1,234.50"},
        {12345678900, 2, "1.234.567,89", "1,234,567.89"},
        {0, 2, "0,00", "0.00"},
        {-2500, 2, "-0,25", "-0.25"},
        {-40, 2, "0,00", "0.00"}, // no negative zero
        {9999, 2, "1,00", "1.00"},
        {12345000, 0, "1.235", "1,235"},
        {12340, 3, "1,234", "1.234"},
        {10000000, 4, "1.000,0000", "1,000.0000"},
        {std::numeric_limits<qint64>::max(), 2, "922.337.203.685.477,58", "922,337,203,685,477.58"},
        {std::numeric_limits<qint64>::min(), 2, "-922.337.203.685.477,58",
         "-922,337,203,685,477.58"},
    };
    for (const Case &c : cases) {
        {
            LocaleScope scope(german);
            EXPECT_EQ(Module4::betragAnzeige(c.scaled, c.decimals), QString::fromUtf8(c.german));
        }
        LocaleScope scope(english);
        EXPECT_EQ(Module4::betragAnzeige(c.scaled, c.decimals), QString::fromUtf8(c.english));
    }
}

// What the program shows with decimals is read back as the same amount.
TEST(BetragAnzeige, ItsTextReadsBackAsTheSameAmount) {
    // All are multiples of 100, so two decimals lose nothing. An amount such as 12344999 would
    // come back as 12345000.
    const qint64 amounts[] = {12345000, 12345678900, 100, -12345000, 1000000000, 9990000};
    for (const QLocale &locale : {german, english}) {
        LocaleScope scope(locale);
        for (qint64 a : amounts)
            EXPECT_EQ(Module4::readEingabe(Module4::betragAnzeige(a, 2)).betrag(), a)
                << Module4::betragAnzeige(a, 2).toStdString();
    }
}

// A cell keeps its exact value beside the text; once the user changes the
// text, the text is what counts, read as typed.
TEST(BetragCell, KeepsTheExactValueUntilTheTextChanges) {
    LocaleScope scope(german);
    QTableWidgetItem tableItem;
    QTreeWidgetItem treeItem;
    QStandardItemModel model(1, 1);
    // Puts one amount into three kinds of cell, so that the overloads are held to the same
    // behaviour. The tree item uses column 1, which shows that the column argument is honoured.
    const auto set = [&](qint64 scaled, int decimals) {
        Module4::setBetrag(&tableItem, scaled, decimals);
        Module4::setBetrag(&treeItem, 1, scaled, decimals);
        Module4::setBetrag(&model, model.index(0, 0), scaled, decimals);
    };
    // Goes through Qt's plain setters and not through setBetrag, so betragOf has to notice by
    // itself that the text no longer belongs to the stored amount.
    const auto edit = [&](const QString &text) {
        tableItem.setText(text);
        treeItem.setText(1, text);
        model.setData(model.index(0, 0), text);
    };
    const auto read = [&]() {
        std::vector<Eingabe> out = {Module4::betragOf(&tableItem), Module4::betragOf(&treeItem, 1),
                                    Module4::betragOf(model.index(0, 0))};
        return out;
    };

    set(12344999, 0); // shows "1.234", which as typed text could mean two amounts
    EXPECT_EQ(tableItem.text(), "1.234");
    EXPECT_EQ(model.index(0, 0).data().toString(), "1.234");
    for (const Eingabe &e : read())
        EXPECT_EQ(e.betrag(), 12344999);

    set(12345678900, 2);
    EXPECT_EQ(treeItem.text(1), "1.234.567,89");
    for (const Eingabe &e : read())
        EXPECT_EQ(e.betrag(), 12345678900);

    edit(QStringLiteral("2.000,5"));
    for (const Eingabe &e : read())
        EXPECT_EQ(e.betrag(), 20005000);
    // The amount stored earlier, 12345678900, must not serve as a fallback, neither for an
    // ambiguous text nor for one that is no amount.
    edit(QStringLiteral("2.000"));
    for (const Eingabe &e : read())
        EXPECT_EQ(e.status, Status::Mehrdeutig);
    edit(QStringLiteral("zwei"));
    for (const Eingabe &e : read())
        EXPECT_EQ(e.status, Status::KeinBetrag);

    EXPECT_EQ(Module4::betragOf(static_cast<QTableWidgetItem *>(nullptr)).status, Status::Leer);
}

// A model of our own answers the role with the amount itself.
TEST(BetragCell, AModelMayAnswerTheRoleWithTheAmount) {
    LocaleScope scope(german);
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("1.234"));
    // Written directly and after the text, without setBetrag. The text alone would be Mehrdeutig;
    // the number under BetragRole settles it as 1234,00.
    model.setData(model.index(0, 0), qlonglong(12340000), Module4::BetragRole);
    EXPECT_EQ(Module4::betragOf(model.index(0, 0)).betrag(), 12340000);
}

// No value comes back for refused text, and none for empty text when leer has no value either. The
// number of boxes shown is what tells the two apart.
TEST(Eingabe, ARefusalNamesTheTextAndBothReadings) {
    LocaleScope scope(german);
    struct Case {
        const char *typed;
        // What empty input stands for: with 0 it yields 0, with no value it yields none, and
        // neither case shows a box.
        std::optional<qint64> leer;
        std::optional<qint64> read;
        const char *message; // nullptr: no box
    };
    const Case cases[] = {
        {"1.234", 0, std::nullopt,
         "Dieser Betrag ist nicht eindeutig. Bitte geben Sie die Nachkommastellen mit "
         "Dezimalkomma an oder lassen Sie den Tausenderpunkt weg.\r\n„1.234“: 1.234,00 oder 1,234"},
        {"1,234.50", 0, std::nullopt, "Dies ist kein gültiger Betrag.\r\n„1,234.50“"},
        {"1.234,50", 0, 12345000, nullptr},
        {"", 0, 0, nullptr},
        {"", std::nullopt, std::nullopt, nullptr},
    };
    for (const Case &c : cases) {
        ZTBoxAnswers answers;
        EXPECT_EQ(Module4::askEingabe(QString::fromUtf8(c.typed), c.leer), c.read) << c.typed;
        if (!c.message) {
            EXPECT_TRUE(answers.asked().empty()) << c.typed;
            continue;
        }
        // ASSERT stops the test if no box was shown, since asked()[0] would then read past the
        // end.
        ASSERT_EQ(answers.asked().size(), 1u) << c.typed;
        EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(answers.asked()[0].title, "Betrag");
        EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbExclamation);
    }
}

} // namespace
