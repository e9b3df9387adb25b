#pragma once

// Amounts of money: read from text boxes, list cells and reply fields, shown
// as amount text. An amount is fixed point with four decimals (value * 10000,
// the Variant's currency kind).
//
// Reading is strict on every locale: optional blanks around, an optional sign,
// digits with at most one "." or "," as the decimal mark, no group separators
// and no exponent. So "12.50" and "12,50" are both twelve and a half, and
// "1.234,5" is refused rather than guessed.

#include "core/variant.h"

#include <QString>

#include <optional>

namespace Module4 {

// The number a text stands for, times 10^scale, rounded half away from zero;
// nullopt when the text is no number or the result overflows.
std::optional<qint64> readDecimal(const QString &text, int scale);

// Computed amounts (the invoice's rows): one order for every builder. An
// amount times a quantity is taken exactly to the four-decimal amount, then
// to the row's decimals, each step with an exact half to the even digit.
//
//     betragMalMenge(1000000, 65, 30, 2);   // 100 x 65/30 = 216.67
//
// A four-decimal amount rounded to 0..4 decimals, half to even, still scaled
// by 10^4 (0.125 -> 0.12, 1.135 -> 1.14).
qint64 rundeBetrag(qint64 scaled, int decimals);
// amount x zaehler / nenner (nenner > 0) at `decimals`; nullopt on overflow.
std::optional<qint64> betragMalMenge(qint64 scaled, qint64 zaehler, qint64 nenner,
                                     int decimals);
// The plain text of an amount: no trailing zeros, the locale's decimal
// separator ("12,5", "150", "-0,25").
QString plainBetragText(qint64 scaled);

// The amount a value stands for: numbers directly, anything else by its text.
// Empty and null read as 0.
std::optional<qint64> readBetrag(const Variant &value);

// "##########0.00#": no group separators, two decimals and a third when it is
// not zero, the locale's decimal separator.
QString betragText(qint64 scaled);

// The amount text of a value, which becomes the amount itself (0 when it was
// empty). On a value that is no number the variable keeps its content and the
// result is nullopt.
std::optional<QString> formatBetrag(Variant &value);

// The amount (a currency Variant) of a value; an empty variable becomes the
// number 0, any other keeps its content. nullopt when the value is no number.
std::optional<Variant> toBetrag(Variant &value);

// "###0.00" of a number written as text, as the amount columns of lists show
// it; nullopt when the text is no number.
std::optional<QString> formatTwoDecimals(const QString &text);

// The number at the start of a text, a point as decimal mark, as the forms
// read codes and flags from boxes and replies ("12abc" is 12); 0 when the
// text starts with none.
double leadingNumber(const QString &text);

} // namespace Module4
