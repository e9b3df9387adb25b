#pragma once

#include <QLineEdit>

// The number input of the forms: a line edit that takes digits, a sign,
// thousands marks and one decimal mark of the session language, so
// "1.234,50" can be typed as it is written; the readers of the amount decide
// what it means.
// Empty means no value. The binding reads and writes it as an amount. What
// it does not take is refused with a message when pasted or dropped, as when
// typed.
class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget *parent = nullptr);

    bool isNull() const { return text().trimmed().isEmpty(); }
};
