#pragma once

// The quantity of an invoice position as users type it: a decimal number
// ("2,5"), a fraction ("1/2") or a whole part and a fraction ("1 1/2",
// "-1 3/4"). The value is kept exact as a fraction, so a third stays a third
// until the total is rounded.

#include <QString>

#include <optional>

struct Menge {
    QString text; // trimmed, "," as ".", one blank between words
    bool valid = false;
    qint64 zaehler = 0; // the value is zaehler / nenner
    qint64 nenner = 1;  // > 0

    double value() const { return double(zaehler) / double(nenner); }
};

Menge mengeAuswerten(const QString &typed);

// Quantity x unit price (an amount with four decimals), rounded half to even
// to cents, as a four-decimal amount; nullopt when it overflows.
std::optional<qint64> positionTotal(const Menge &menge, qint64 unitPrice4);
