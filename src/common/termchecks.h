#pragma once

// Checks of the rental terms that every form saving them makes alike (the
// contract form, the management window and the rental offer): kilometres,
// prices, deductibles, deposit and replacement value are never negative.

#include <QString>

#include <optional>

class QLineEdit;

namespace rentalcontracts {

// The term boxes of one form; a box a form does not have is nullptr.
struct TermBoxes {
    QLineEdit *inclkm = nullptr, *kmextra = nullptr, *mietpreis = nullptr;
    QLineEdit *sbKasko = nullptr, *sbHaftpflicht = nullptr;
    QLineEdit *kaution = nullptr, *wbw = nullptr;
};

struct TermRefusal {
    QString message, title;
    QLineEdit *box = nullptr;
};

// The first box, in the order above, that holds a negative value.
std::optional<TermRefusal> negativeTerm(const TermBoxes &boxes);

} // namespace rentalcontracts
