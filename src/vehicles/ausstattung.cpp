/*
 * Converts between the "*"-separated equipment text and the struct. The reader splits the text,
 * sends each used position through the number parser and lets a value in only below its control's
 * limit. The writer puts the same positions out in the same order, so a change to one side needs
 * the same change on the other.
 */
#include "vehicles/ausstattung.h"

#include <QStringList>

namespace {

constexpr int kPositions = 23;
// Positions 0 to 6 hold the flag, the zeros and the groups, so the boxes are at 7 to 22.
constexpr int kFirstCheck = 7;

} // namespace

std::optional<int> ausstattungNumber(const QString &position) {
    qsizetype i = 0;
    while (i < position.size() && position[i] == u' ')
        ++i;
    qint64 value = 0;
    for (; i < position.size() && position[i].isDigit() && position[i].unicode() < 0x80; ++i) {
        value = value * 10 + (position[i].unicode() - u'0');
        // Checked after each digit, so a long run of digits cannot overflow: "1000" passes, "1001"
        // gives nothing.
        if (value > 1000)
            return std::nullopt;
    }
    return int(value);
}

Ausstattung readAusstattung(const QString &text, const Ausstattung &shown) {
    Ausstattung a = shown;
    a.checks.fill(0);
    // Splitting an empty text would give one empty position and reset the marketplace flag alone;
    // this branch resets the three groups as well.
    if (text.isEmpty()) {
        a.marketplace = 0;
        a.klima = a.ahk = a.schaltung = 0;
        return a;
    }
    const QStringList positions = text.split(u'*');
    // Each position on its own: a missing or unusable one leaves its control.
    const auto take = [&positions](int index, int limit, int &target) {
        if (index >= positions.size())
            return;
        const std::optional<int> v = ausstattungNumber(positions[index]);
        // The limit is exclusive: with 3, "2" is taken and "3" keeps the target. "-1" reads as 0,
        // because the sign ends the number.
        if (v && *v < limit)
            target = *v;
    };
    take(0, 3, a.marketplace);
    take(4, Ausstattung::kKlimaButtons, a.klima);
    take(5, Ausstattung::kAhkButtons, a.ahk);
    take(6, Ausstattung::kSchaltungButtons, a.schaltung);
    for (int i = 0; i < Ausstattung::kChecks; ++i)
        take(kFirstCheck + i, 3, a.checks[size_t(i)]);
    return a;
}

QString writeAusstattung(const Ausstattung &a) {
    QString out;
    out.reserve(kPositions * 3);
    out += u' ' + QString::number(a.marketplace) + u'*';
    out += QStringLiteral("0*0*0*");
    out += QString::number(a.klima) + u'*';
    out += QString::number(a.ahk) + u'*';
    out += QString::number(a.schaltung) + u'*';
    for (int value : a.checks)
        out += u' ' + QString::number(value) + u'*';
    return out;
}
