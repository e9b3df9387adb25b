/*
 * Measures the span between two dates in days, weeks or months of 30 parts, and writes it as text
 * in the two rent modes. mietMengeBerechnen counts the days first and returns early for days and
 * weeks; other values of zeitraum go to the month search. That search counts each step from the
 * same start date, so a short month does not shift the steps after it.
 */
#include "invoice/mietkontext.h"

namespace {

// The target month's day of `von`, and whether that day exists there.
struct Kandidat {
    QDate datum;
    bool exakt = true;
};

// By hand: QDate::addMonths clamps without saying so.
Kandidat kandidat(QDate von, int k) {
    int monat = von.month() - 1 + k;
    int jahr = von.year() + monat / 12;
    monat %= 12;
    // January 2024 with k = -1 gives monat -1 and an unchanged year, since the division truncates;
    // this turns it into December 2023.
    if (monat < 0) {
        monat += 12;
        jahr -= 1;
    }
    const QDate erster(jahr, monat + 1, 1);
    if (von.day() <= erster.daysInMonth())
        return {QDate(jahr, monat + 1, von.day()), true};
    return {QDate(jahr, monat + 1, erster.daysInMonth()), false};
}

qint64 zurNull(qint64 a, qint64 b) {
    return a / b; // C++ divides towards zero
}

qint64 abgerundet(qint64 a, qint64 b) {
    // -8 / 7 truncates to -1 with a remainder, so the result becomes -2.
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        q -= 1;
    return q;
}

QString bruchText(qint64 ganz, qint64 rest, int nenner) {
    QString text = QString::number(ganz);
    if (rest != 0)
        text += u' ' + QString::number(rest) + u'/' + QString::number(nenner);
    return text;
}

bool istMiete(MietModus m) {
    return m == MietModus::BuilderMiete || m == MietModus::NeuberechnungMiete;
}

} // namespace

QDate monatsEnde(QDate von, int k) {
    const Kandidat c = kandidat(von, k);
    return c.exakt ? c.datum.addDays(-1) : c.datum;
}

MietMenge mietMengeBerechnen(QDate von, QDate bis, int zeitraum, MietModus modus) {
    MietMenge m;
    const bool miete = istMiete(modus);
    bool verschoben = false;
    // Moving the start replaces the + 1 of inclusive counting: 10 May to 8 May becomes 9 May to 8
    // May, -1 day either way.
    if (modus == MietModus::BuilderMiete && von > bis) {
        von = von.addDays(-1);
        m.verschobenerStart = von;
        verschoben = true;
        m.tage = von.daysTo(bis);
    } else {
        m.tage = von.daysTo(bis) + 1;
    }

    if (zeitraum == 0) {
        m.zaehler = m.tage;
        m.nenner = 1;
        if (miete)
            m.text = QString::number(m.tage);
        return m;
    }
    if (zeitraum == 1) {
        const qint64 w = miete ? zurNull(m.tage, 7) : abgerundet(m.tage, 7);
        const qint64 r = m.tage - 7 * w;
        m.zaehler = m.tage;
        m.nenner = 7;
        if (miete)
            m.text = bruchText(w, r, 7);
        return m;
    }

    qint64 n = 0;
    qint64 r = 0;
    // In the kilometre modes an end before the start lands here too: the loop does not run, n
    // stays 0 and r takes the whole negative span.
    if (bis >= von || !miete) {
        QDate c = von;
        // 1 January to 6 March: the steps end on 31 January, the last of February and 31 March.
        // The third overshoots and is taken back, leaving n = 2, r = 6 and 66/30.
        while (bis > c) {
            c = monatsEnde(von, int(n + 1));
            ++n;
            if (bis < c) {
                --n;
                break;
            }
        }
        const Kandidat e = kandidat(von, int(n));
        // The builder's rent mode keeps the last day of an exact month end
        // when it moved the start.
        const bool minusEins = e.exakt && !(modus == MietModus::BuilderMiete && verschoben);
        const QDate ende = minusEins ? e.datum.addDays(-1) : e.datum;
        r = ende.daysTo(bis);
    } else {
        QDate c = von;
        while (bis < c) {
            c = monatsEnde(von, int(-(n + 1)));
            ++n;
            if (bis > c) {
                --n;
                break;
            }
        }
        const Kandidat e = kandidat(von, int(-n));
        const bool minusEins = e.exakt && modus == MietModus::NeuberechnungMiete;
        const QDate ende = minusEins ? e.datum.addDays(-1) : e.datum;
        r = ende.daysTo(bis);
        n = -n;
    }
    m.zaehler = 30 * n + r;
    m.nenner = 30;
    // The whole part carries the minus: n = -1 and r = -5 read "-1 5/30". With n = 0 the rest
    // keeps its own sign.
    if (miete)
        m.text = bruchText(n, n < 0 ? -r : r, 30);
    return m;
}
