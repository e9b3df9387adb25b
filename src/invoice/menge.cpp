/*
 * Turns typed quantity text into an exact, reduced fraction and multiplies such a fraction by a
 * unit price. mengeAuswerten normalises the text, then tries a plain decimal and after that a
 * fraction with an optional whole part. Both paths end in store, the one place that writes zaehler
 * and nenner. Text that fits neither path comes back with valid false and the value 0/1, but keeps
 * its normalised form.
 */
#include "invoice/menge.h"

#include "core/festkomma.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

using festkomma::magnitude;
using festkomma::pow10;
using festkomma::Wide;

// A decimal number read exactly: mantissa / 10^scale.
struct Decimal {
    Wide mantissa = 0;
    int scale = 0;
};

constexpr int kMaxDigits = 18; // a quantity with more digits is no quantity

// Sign, digits, at most one point; nothing else.
std::optional<Decimal> readExact(const QString &text) {
    Decimal d;
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        ++i;
    bool point = false;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        // Leading zeros count as digits too. Refusing the 19th digit before it is added keeps the
        // mantissa below 10^18.
        if (c < u'0' || c > u'9' || ++digits > kMaxDigits)
            return std::nullopt;
        d.mantissa = d.mantissa * 10 + (c.unicode() - u'0');
        if (point)
            ++d.scale;
    }
    if (negative)
        d.mantissa = -d.mantissa;
    return d;
}

// The longest beginning of the text that is a decimal number (sign, digits,
// point and digits); 0 when there is none.
Decimal leadingNumber(const QString &text) {
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?\d+(?:\.\d+)?)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    // A number refused for its length becomes 0, the same as no match.
    return readExact(m.captured(0)).value_or(Decimal{});
}

// Euclid on the magnitudes; 0 and 0 give 1, so the caller can divide by the result.
Wide gcd(Wide a, Wide b) {
    a = magnitude(a);
    b = magnitude(b);
    while (b != 0) {
        const Wide t = a % b;
        a = b;
        b = t;
    }
    return a == 0 ? 1 : a;
}

// num / den as the quantity, reduced; false when it does not fit.
bool store(Menge &m, Wide num, Wide den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const Wide g = gcd(num, den);
    num /= g;
    den /= g;
    // Checked after reducing, so large products whose common factor cancels still fit. On false, m
    // keeps 0/1.
    if (!festkomma::fitsInt64(num) || !festkomma::fitsInt64(den))
        return false;
    m.zaehler = qint64(num);
    m.nenner = qint64(den);
    return true;
}

} // namespace

Menge mengeAuswerten(const QString &typed) {
    Menge m;
    m.text = typed.trimmed();
    m.text.replace(u',', u'.');
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    m.text.replace(blanks, QStringLiteral(" "));

    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)$)"));
    // "2,50" arrives as "2.50", is read as 250 with scale 2 and stored as 5/2.
    if (decimal.match(m.text).hasMatch()) {
        const auto d = readExact(m.text);
        m.valid = d && store(m, d->mantissa, pow10(d->scale));
        return m;
    }
    if (m.text.isEmpty())
        return m;

    const QStringList words = m.text.split(u' ');
    qsizetype fraction = -1;
    for (qsizetype i = 0; i < words.size(); ++i)
        if (words[i].count(u'/') == 1) {
            fraction = i;
            break;
        }
    // The fraction must be the last word with at most one word before it: "1 1/2" passes, "1/2 x"
    // and "1 2 1/2" do not.
    if (fraction < 0 || fraction != words.size() - 1 || fraction >= 2)
        return m;

    const QString &word = words[fraction];
    const qsizetype slash = word.indexOf(u'/');
    const Decimal n = leadingNumber(word.left(slash));
    const Decimal d = leadingNumber(word.mid(slash + 1));
    // Catches a zero divisor and also a missing one, as in "1/" or "1/x".
    if (d.mantissa == 0)
        return m;
    // n / d with both scales: (n.m / 10^n.s) / (d.m / 10^d.s)
    const Wide fracNum = n.mantissa * pow10(d.scale);
    // "1.5/2" gives 15 * 1 over 2 * 10, which store reduces to 3/4.
    const Wide fracDen = d.mantissa * pow10(n.scale);
    if (fraction == 0) {
        m.valid = store(m, fracNum, fracDen);
        return m;
    }
    const Decimal w = leadingNumber(words[0]);
    const Wide wDen = pow10(w.scale);
    if (w.mantissa >= 0 && n.mantissa >= 0) {
        m.valid = store(m, w.mantissa * fracDen + fracNum * wDen, wDen * fracDen);
    } else {
        // -1 3/4 is -(1 + 3/4)
        const Wide absDen = magnitude(fracDen);
        m.valid =
            store(m, -(magnitude(w.mantissa) * absDen + magnitude(fracNum) * wDen), wDen * absDen);
    }
    return m;
}

// 5/2 at 0.0100 is 5 * 100 / (2 * 100) = 2.5 cents, which rounds to the even 2 and returns 200. A
// quantity that mengeAuswerten found invalid still holds 0/1, so its total is 0.
std::optional<qint64> positionTotal(const Menge &menge, qint64 unitPrice4) {
    // zaehler * price4 / (nenner * 100) is the total in cents.
    const Wide cents =
        festkomma::divHalfEven(Wide(menge.zaehler) * unitPrice4, Wide(menge.nenner) * 100);
    if (!festkomma::fitsInt64(cents * 100))
        return std::nullopt;
    return qint64(cents * 100);
}
