// A box's kind reads its text as a German user writes it, shows a loaded
// value in the box's form and gives the text a save sends.

#include "core/eingabeart.h"
#include "core/keyfilter.h"
#include "platform/widgets/numberedit.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Module4::Art;
using Status = Module4::Eingabe::Status;

struct ReadCase {
    Art art;
    const char *text;
    Status status;
    // The amount in ten-thousandths: "1.234,50" is 1234.5 and gives 12345000. It is compared for
    // Mehrdeutig as well.
    qint64 scaled; // for Betrag
};

// The same text can differ by kind: "1.234" as Waehrung is 1234 and flagged Mehrdeutig, as Prozent
// it is 1.234 and scales to 12340.
const ReadCase kReads[] = {
    {Art::Waehrung, "1.234,50", Status::Betrag, 12345000},
    {Art::Waehrung, "1234,50", Status::Betrag, 12345000},
    {Art::Waehrung, "1.234", Status::Mehrdeutig, 12340000},
    {Art::Waehrung, "", Status::Leer, 0},
    {Art::Betrag, "-5", Status::Betrag, -50000},
    {Art::Betragstext, "39.900,00", Status::Betrag, 399000000},
    {Art::Betragstext, "12,5%", Status::KeinBetrag, 0},
    // A percentage has no thousands: its point is the decimal comma.
    {Art::Prozent, "1.234", Status::Betrag, 12340},
    {Art::Prozent, "10.5", Status::Betrag, 105000},
    {Art::Prozent, "-3", Status::Betrag, -30000},
    {Art::Ziffern, "00420", Status::Betrag, 4200000},
    {Art::Ziffern, "abc", Status::KeinBetrag, 0},
};

TEST(Eingabeart, EachKindReadsItsTextInTheGermanForm) {
    for (const ReadCase &c : kReads) {
        const Module4::Eingabe e = Module4::lies(c.art, QString::fromUtf8(c.text));
        EXPECT_EQ(e.status, c.status) << int(c.art) << " " << c.text;
        // The other statuses carry no amount, so the zeros in their rows are fillers and are not
        // compared.
        if (c.status == Status::Betrag || c.status == Status::Mehrdeutig)
            EXPECT_EQ(e.scaled, c.scaled) << int(c.art) << " " << c.text;
    }
}

TEST(Eingabeart, TheBoxKnowsItsKindHowEverItWasMade) {
    // Three ways to a kind: set directly, implied by the key filter's name, or given by the
    // NumberEdit class. A plain line edit has none, and artOf says so with nullopt.
    QLineEdit byKind, byFilter, plain;
    Module4::setArt(&byKind, Art::Prozent);
    KeyFilter::install(&byFilter, QStringLiteral("waehrung"));
    NumberEdit number;
    EXPECT_EQ(Module4::artOf(&byKind), Art::Prozent);
    EXPECT_EQ(Module4::artOf(&byFilter), Art::Waehrung);
    EXPECT_EQ(Module4::artOf(&number), Art::Betrag);
    EXPECT_EQ(Module4::artOf(&plain), std::nullopt);
    EXPECT_FALSE(Module4::darfNegativSein(Art::Waehrung));
    EXPECT_TRUE(Module4::darfNegativSein(Art::Betrag));
}

// Waehrung loses its thousands points and Prozent turns its point into a comma, while Betragstext
// goes out exactly as typed. Ziffern keeps leading zeros, so "0042" is not shortened to 42.
TEST(Eingabeart, ASaveSendsOneFormWhateverWasTyped) {
    struct Case {
        Art art;
        const char *text;
        const char *sent;
    } cases[] = {
        {Art::Waehrung, "1.234,50", "1234,50"}, {Art::Waehrung, "1234,50", "1234,50"},
        {Art::Betragstext, "1.234", "1.234"},   {Art::Betragstext, "48500.00", "48500.00"},
        {Art::Prozent, "10.5", "10,5"},         {Art::Prozent, "10,5", "10,5"},
        {Art::Ziffern, "0042", "0042"},         {Art::Reifenlayout, "x", "x"},
    };
    for (const Case &c : cases) {
        QLineEdit box;
        Module4::setArt(&box, c.art);
        box.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(Module4::sendetext(&box), QString::fromUtf8(c.sent)) << c.text;
    }
    EXPECT_EQ(Module4::anzeige(Art::Prozent, QStringLiteral("19.5")), "19,5");
    // Text that is no number is shown unchanged; its point does not become a comma.
    EXPECT_EQ(Module4::anzeige(Art::Prozent, QStringLiteral("abc.")), "abc.");
    EXPECT_EQ(Module4::anzeige(Art::Waehrung, QStringLiteral("48500.00")), "48500.00");
}

// Blanks at the ends and leading zeros are accepted, signs and separators are not. The last text
// in the list is all digits but exceeds a signed 64-bit integer, and it must give nullopt instead
// of a wrapped value.
TEST(Eingabeart, WholeNumbersAreDigitsOnly) {
    EXPECT_EQ(Module4::ganzeZahl(QStringLiteral(" 2026 ")), 2026);
    EXPECT_EQ(Module4::ganzeZahl(QStringLiteral("05")), 5);
    for (const char *no : {"", "12a", "1.000", "-3", "1,5", "9999999999999999999"})
        EXPECT_EQ(Module4::ganzeZahl(QString::fromUtf8(no)), std::nullopt) << no;
}

} // namespace
