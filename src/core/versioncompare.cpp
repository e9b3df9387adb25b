/*
 * Splits both versions at the dots and each part into a digit string and a rest; the first
 * difference from the left decides.
 */
#include "core/versioncompare.h"

#include <QStringList>

namespace {

struct VersionPart {
    QString digits; // without leading zeros
    QString rest;
};

VersionPart splitPart(const QString &part) {
    qsizetype n = 0;
    // isDigit also accepts digits of other scripts; the limit leaves those in the rest.
    while (n < part.size() && part[n].isDigit() && part[n].unicode() < 128)
        ++n;
    QString digits = part.left(n);
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    // A missing part, or one that starts with a letter, gets the number 0.
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    return {digits, part.mid(n)};
}

// Digit strings of any length, without overflow.
int compareNumbers(const QString &a, const QString &b) {
    // Relies on splitPart having cut the leading zeros: the longer string is then the larger
    // number, so "10" beats "9", and equal lengths compare digit by digit.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

int compareVersions(const QString &a, const QString &b) {
    const QStringList pa = a.trimmed().split(u'.');
    const QStringList pb = b.trimmed().split(u'.');
    const qsizetype n = qMax(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const VersionPart x = splitPart(i < pa.size() ? pa[i] : QString());
        const VersionPart y = splitPart(i < pb.size() ? pb[i] : QString());
        if (const int c = compareNumbers(x.digits, y.digits))
            return c < 0 ? -1 : 1;
        if (const int c = x.rest.compare(y.rest))
            return c < 0 ? -1 : 1;
    }
    return 0;
}
