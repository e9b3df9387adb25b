/*
 * Computes the invoice totals in one pass: sum, discount, net, financing, VAT and end total, then
 * the margin and the invoice type. The stages must keep this order, because later ones read
 * earlier results back from their texts and so calculate with the figures the window shows.
 * Nothing is kept between calls.
 */
#include "invoice/summen.h"

#include "core/module4_amounts.h"
#include "core/festkomma.h"

namespace {

using festkomma::divHalfEven;
using festkomma::pow10;
using festkomma::rescale;
using festkomma::Wide;

// At this scale 1,15 is held as 11500.
constexpr int kAmount = 4;   // decimals of an amount
constexpr int kQuotient = 8; // decimals kept of a quotient

// A box as a number at that scale; no number counts as 0.
Wide readAt(const QString &text, int scale) {
    return Module4::readDecimal(text, scale).value_or(0);
}

Wide amountOf(const QString &text) {
    return readAt(text, kAmount);
}

QString amountText(Wide scaled4) {
    return Module4::betragText(qint64(scaled4));
}

// Rounds to two decimals but returns four, so the result can be added to other amounts: 0,115 is
// 1150, becomes 12 cents and comes back as 1200.
Wide cents(Wide value, int scale) {
    return rescale(rescale(value, scale, 2), 2, kAmount);
}

} // namespace

int differenzPieces(const QString &differenzDaten) {
    return differenzDaten.isEmpty() ? 0 : int(differenzDaten.split(QStringLiteral("|*|")).size());
}

SummenErgebnis berechneSummen(const SummenEingabe &in) {
    SummenErgebnis out;
    out.labelProzent =
        in.brutto ? QStringLiteral("% der Bruttosumme") : QStringLiteral("% der Nettosumme");
    out.labelNetto = in.brutto ? QStringLiteral("Brutto") : QStringLiteral("Netto");

    Wide sum = 0;
    for (const QString &total : in.positionTotals)
        sum += amountOf(total);

    out.rabatt = in.rabatt.isEmpty() ? QStringLiteral("0") : in.rabatt;
    out.mwst = in.mwst.isEmpty() ? in.vatSetting : in.mwst;
    out.finanzProzent = in.finanzProzent;

    out.summe = amountText(sum);
    const Wide subtotal = amountOf(out.summe);

    // discount % x (subtotal / 100)
    const Wide rabattPct = readAt(out.rabatt, kQuotient);
    // Taking the eight-decimal subtotal as a ten-decimal one divides it by 100. For 1,15 this
    // gives 0,0115; times 10 % that is 0,115, and cents makes it 0,12.
    const Wide perCent = rescale(subtotal * pow10(kQuotient - kAmount), kQuotient + 2, kQuotient);
    const Wide rabatt = cents(rabattPct * perCent, 2 * kQuotient);
    out.rabattBetrag = amountText(rabatt);

    const Wide netto = cents(subtotal - amountOf(out.rabattBetrag), kAmount);
    out.netto = amountText(netto);

    Wide finanz = 0;
    if (in.finanzierung) {
        if (out.finanzProzent.isEmpty())
            out.finanzProzent = QStringLiteral("0");
        // net x % / 100
        finanz = cents(netto * readAt(out.finanzProzent, kQuotient), kAmount + kQuotient + 2);
        out.finanzKosten = amountText(finanz);
    } else {
        // Set even without financing, so that the base below adds 0 and the box does not keep an
        // old cost.
        out.finanzKosten = QStringLiteral("0");
    }

    const Wide rate = amountOf(out.mwst);
    const Wide base = amountOf(out.netto) + amountOf(out.finanzKosten);
    if (in.brutto) {
        const Wide total = cents(base, kAmount);
        out.endbetrag = amountText(total);
        // With gross prices the VAT is taken out of the total: 119,00 at 19 % gives 119 / 119 = 1,
        // times 19 = 19,00. A rate of -100 would make the divisor zero, which yields 0.
        const Wide divisor = rate + 100 * pow10(kAmount);
        // rate x (total / (rate + 100)), the quotient kept to eight places
        const Wide quotient =
            divisor == 0 ? 0 : divHalfEven(amountOf(out.endbetrag) * pow10(kQuotient), divisor);
        out.mwstBetrag = amountText(cents(rate * quotient, kAmount + kQuotient));
    } else {
        // rate x (base / 100), first as a four-decimal amount, then to cents
        const Wide vat4 = rescale(rate * base, 2 * kAmount + 2, kAmount);
        // The two roundings can differ from a single one: 5,5 % of 1,91 is 0,10505, first 0,1050
        // and then 0,10, not 0,11.
        const Wide vat = cents(vat4, kAmount);
        out.mwstBetrag = amountText(vat);
        out.endbetrag =
            amountText(amountOf(out.netto) + amountOf(out.mwstBetrag) + amountOf(out.finanzKosten));
    }

    if (differenzPieces(in.differenzDaten) >= 2) {
        // "|*|19|*|12500,00" splits into an empty piece, the rate and the purchase price. With
        // only two pieces value(2) is empty and the price becomes "0".
        const QStringList pieces = in.differenzDaten.split(QStringLiteral("|*|"));
        out.marge = true;
        out.margeSatz = pieces.value(1);
        out.einkaufspreis = pieces.value(2);
        if (out.einkaufspreis.isEmpty())
            out.einkaufspreis = QStringLiteral("0");
        out.verkaufspreis = out.endbetrag;
        const Wide p = amountOf(out.einkaufspreis);
        const Wide v = amountOf(out.verkaufspreis);
        out.differenz = amountText(v - p);
        const Wide r = amountOf(out.margeSatz);
        const Wide divisor = r + 100 * pow10(kAmount);
        // The VAT is contained in the margin alone: sold at 13690,00 and bought at 12500,00 leaves
        // 1190,00, of which 190,00 is VAT at 19 %.
        const Wide quotient = divisor == 0 ? 0 : divHalfEven((v - p) * pow10(kQuotient), divisor);
        out.margeMwst = amountText(cents(r * quotient, kAmount + kQuotient));
        out.differenzNetto = amountText(amountOf(out.differenz) - amountOf(out.margeMwst));
    }

    const Wide t = amountOf(out.endbetrag);
    out.typIndex = in.typIndex;
    // A total of zero or more forces index 0. A negative one moves only index 0 to 1 and keeps any
    // other choice.
    if (t >= 0)
        out.typIndex = 0;
    else if (in.typIndex == 0)
        out.typIndex = 1;
    return out;
}
