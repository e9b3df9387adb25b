#include "platform/widgets/numberedit.h"

#include "platform/widgets/inputguard.h"

#include <QLocale>
#include <QRegularExpression>
#include <QValidator>

namespace {

// Where the decimal mark is the comma: digits with thousands points or
// blanks and one decimal comma, digits only after it ("1.234,50"; "12.50" in
// the server's form too). Elsewhere digits and one mark, "." or ",". Which
// amount a text is, the readers decide.
class AmountValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override {
        static const QRegularExpression grouped(QRegularExpression::anchoredPattern(
            QStringLiteral(R"(\s*[+-]?[0-9. \x{00a0}]*(,[0-9]*)?\s*)")));
        static const QRegularExpression plain(
            QRegularExpression::anchoredPattern(QStringLiteral(R"(\s*[+-]?[0-9]*[.,]?[0-9]*\s*)")));
        const bool comma = QLocale().decimalPoint() == u",";
        return (comma ? grouped : plain).match(input).hasMatch() ? Acceptable : Invalid;
    }
};

} // namespace

NumberEdit::NumberEdit(QWidget *parent)
    : QLineEdit(parent) {
    setValidator(new AmountValidator(this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    guardValidator(this, QStringLiteral("Dieses Feld nimmt nur einen Betrag an: Ziffern, ein "
                                        "Vorzeichen, Tausenderpunkte und höchstens ein "
                                        "Dezimalzeichen."));
}
