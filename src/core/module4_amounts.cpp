/*
 * Reads, rounds and prints amounts held as integers scaled by 10^4. Text is parsed by readDecimal,
 * while readBetrag scales numeric values directly; formatBetrag and toBetrag build on readBetrag
 * and pass its refusal on. Printing goes through fixedText, which cuts decimals and leaves the
 * rounding to its callers. Computed amounts round an exact half to the even digit, but read and
 * shown amounts round it away from zero, so the two families are not interchangeable.
 */
#include "core/module4_amounts.h"

#include "core/festkomma.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Module4 {

namespace {

using festkomma::divHalfEven;
using festkomma::Wide;

bool isEmptyValue(const Variant &v) {
    return v.isEmptyOrNull() || (v.isText() && v.toString().isEmpty());
}

// Appends one digit to acc. After a false result acc holds a wrapped number, so the caller must
// give up.
bool mulAdd(qint64 &acc, int digit) {
    return !__builtin_mul_overflow(acc, qint64(10), &acc) &&
           !__builtin_add_overflow(acc, qint64(digit), &acc);
}

// Integer part, the separator and exactly `decimals` decimals.
QString fixedText(qint64 scaled, int decimals, int shown) {
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic also gives the lowest qint64 its magnitude, which a signed
    // negation could not.
    const quint64 magnitude = negative ? quint64(0) - quint64(scaled) : quint64(scaled);
    quint64 unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    // The padding keeps leading zeros of the fraction: 10050 with four decimals splits into 1 and
    // "0050".
    QString frac = QString::number(magnitude % unit).rightJustified(decimals, u'0');
    frac.truncate(shown);
    QString text = QString::number(magnitude / unit) + QLocale().decimalPoint() + frac;
    return negative && magnitude != 0 ? u'-' + text : text;
}

// Rounds a value scaled by 10^from to 10^to decimals, half away from zero.
qint64 roundScaled(qint64 scaled, int from, int to) {
    qint64 unit = 1;
    for (int i = to; i < from; ++i)
        unit *= 10;
    // Division truncates toward zero and the remainder keeps the sign, so a half moves outward:
    // 12345 from 4 to 3 decimals gives 1235, and -12345 gives -1235.
    const qint64 q = scaled / unit;
    const qint64 r = scaled % unit;
    if (2 * (r < 0 ? -r : r) >= unit)
        return scaled < 0 ? q - 1 : q + 1;
    return q;
}

bool fits(Wide v) {
    return v <= Wide(std::numeric_limits<qint64>::max()) &&
           v >= Wide(std::numeric_limits<qint64>::min());
}

// The step to round to within four decimals: 100 for two decimals, 1 for four. Other counts are
// clamped to 0..4.
Wide unitOf(int decimals) {
    return festkomma::pow10(4 - std::clamp(decimals, 0, 4));
}

} // namespace

qint64 rundeBetrag(qint64 scaled, int decimals) {
    const Wide unit = unitOf(decimals);
    const Wide rounded = divHalfEven(scaled, unit) * unit;
    // Rounding up near the limit can leave the 64-bit range; the amount then comes back unrounded.
    return fits(rounded) ? qint64(rounded) : scaled;
}

std::optional<qint64> betragMalMenge(qint64 scaled, qint64 zaehler, qint64 nenner, int decimals) {
    if (nenner <= 0)
        return std::nullopt;
    // 1000000 x 65 / 30 becomes 2166667 here and 2166700 after the step to two decimals. Both
    // steps matter: 0.13496 turns into 0.1350 and then 0.14, where a single rounding would give
    // 0.13.
    const Wide amount4 = divHalfEven(Wide(scaled) * zaehler, nenner);
    const Wide unit = unitOf(decimals);
    const Wide rounded = divHalfEven(amount4, unit) * unit;
    if (!fits(rounded))
        return std::nullopt;
    return qint64(rounded);
}

QString plainBetragText(qint64 scaled) {
    QString text = fixedText(scaled, 4, 4);
    const QChar point = QLocale().decimalPoint().at(0);
    // The decimal mark stops the loop, so zeros of the integer part stay: "150,0000" shrinks to
    // "150," and then to "150".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(point))
        text.chop(1);
    return text;
}

std::optional<qint64> readDecimal(const QString &input, int scale) {
    const QString text = input.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    int digits = 0;
    int decimals = -1; // -1: before the decimal mark
    bool roundUp = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' || c == u',') {
            if (decimals >= 0)
                return std::nullopt;
            decimals = 0;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        ++digits;
        const int d = c.unicode() - u'0';
        // Digits beyond the scale are still checked but not stored. With scale 2, "1,005" stores
        // 100, and the dropped 5 raises it to 101.
        if (decimals >= 0 && decimals >= scale) {
            // Only the first dropped digit decides the rounding.
            if (decimals == scale)
                roundUp = d >= 5;
            ++decimals;
            continue;
        }
        if (!mulAdd(value, d))
            return std::nullopt;
        if (decimals >= 0)
            ++decimals;
    }
    // Refuses an empty text, a lone sign and a lone decimal mark; ",5" and "5," pass.
    if (digits == 0)
        return std::nullopt;
    // Fills up the missing decimals: "12,5" at scale 4 has stored 125 and gets three zeros,
    // 125000.
    for (int k = decimals < 0 ? 0 : std::min(decimals, scale); k < scale; ++k)
        if (!mulAdd(value, 0))
            return std::nullopt;
    if (roundUp && __builtin_add_overflow(value, qint64(1), &value))
        return std::nullopt;
    // The sign comes last, so rounding up has moved a negative number away from zero as well. The
    // value is never negative before this, so negating it cannot overflow.
    return negative ? -value : value;
}

std::optional<qint64> readBetrag(const Variant &value) {
    if (isEmptyValue(value))
        return 0;
    switch (value.kind()) {
    case Variant::Kind::Currency:
        return value.currencyScaled();
    case Variant::Kind::Integer: {
        qint64 out = 0;
        if (__builtin_mul_overflow(value.toInt64(), qint64(10000), &out))
            return std::nullopt;
        return out;
    }
    case Variant::Kind::Double: {
        // NaN, infinity and anything from 9.2e18 on are refused before the cast, because
        // converting a double outside the qint64 range is undefined.
        const double scaled = std::round(value.toDouble() * 10000.0);
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
            return std::nullopt;
        return qint64(scaled);
    }
    default:
        return readDecimal(value.toString(), 4);
    }
}

QString betragText(qint64 scaled) {
    // Rounding comes before the choice of two or three decimals: 12345 becomes 1235 and shows
    // three, while 12300 becomes 1230 and shows two.
    const qint64 thousandths = roundScaled(scaled, 4, 3);
    const bool third = thousandths % 10 != 0;
    return fixedText(thousandths, 3, third ? 3 : 2);
}

std::optional<QString> formatBetrag(Variant &value) {
    if (isEmptyValue(value))
        value = Variant(0);
    const std::optional<qint64> amount = readBetrag(value);
    if (!amount)
        return std::nullopt;
    // The variable is replaced only once reading has succeeded, so a refused value stays as it
    // was.
    value = Variant::currency(*amount);
    return betragText(*amount);
}

std::optional<Variant> toBetrag(Variant &value) {
    if (isEmptyValue(value))
        value = Variant(0);
    const std::optional<qint64> amount = readBetrag(value);
    if (!amount)
        return std::nullopt;
    return Variant::currency(*amount);
}

std::optional<QString> formatTwoDecimals(const QString &text) {
    // Rounds while reading, so a third decimal is never shown: "1,005" ends as 101 hundredths.
    const std::optional<qint64> hundredths = readDecimal(text, 2);
    if (!hundredths)
        return std::nullopt;
    return fixedText(*hundredths, 2, 2);
}

double leadingNumber(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    // A comma ends the number, so "12,5" gives 12. Every point is taken, so "1.2.3" fails to
    // convert as a whole and gives 0.
    while (i < text.size() && (text[i].isDigit() || text[i] == u'.'))
        ++i;
    bool ok = false;
    const double d = text.mid(start, i - start).toDouble(&ok);
    return ok ? d : 0;
}

} // namespace Module4
