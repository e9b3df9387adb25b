#pragma once

// Values that cannot be negative (kilometres, deductibles, discounts,
// prices, costs) are refused before a save sends them: the first box that
// holds one is named in a message and gets the focus.
//
//     if (!Module4::noNegatives({{discount, "Der Rabatt darf nicht negativ sein."}}))
//         return false;

#include <QString>

#include <initializer_list>

class QLineEdit;

namespace Module4 {

// True for a text whose sign stands before a digit other than 0 ("-0,50",
// "-1.234"; "-0" and "" are not negative). Whether it is a number at all is
// the reader's check.
bool isNegativeText(const QString &text);

struct NonNegative {
    QLineEdit *box;      // nullptr: the form has no such box
    const char *message; // "Der Rabatt darf nicht negativ sein."
};

// False, after the message, when a box holds a negative value.
bool noNegatives(std::initializer_list<NonNegative> boxes);

} // namespace Module4
