#include "platform/widgets/numberedit.h"

#include "platform/widgets/inputguard.h"

#include <QRegularExpressionValidator>

NumberEdit::NumberEdit(QWidget *parent)
    : QLineEdit(parent) {
    static const QRegularExpression number(QStringLiteral(R"(\s*[+-]?[0-9]*[.,]?[0-9]*\s*)"));
    setValidator(new QRegularExpressionValidator(number, this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    guardValidator(this, QStringLiteral("Dieses Feld nimmt nur eine Zahl an: Ziffern, ein "
                                        "Vorzeichen und höchstens ein Dezimalzeichen."));
}

void guardValidator(QLineEdit *box, const QString &description) {
    // The box would drop a paste its validator refuses without a word.
    InputGuard::install(
        box,
        [](const QLineEdit &b, const QString &inserted) -> std::optional<InputGuard::Result> {
            InputGuard::Result r = InputGuard::plainInsert(b, inserted);
            if (b.maxLength() < r.text.size())
                return std::nullopt;
            if (const QValidator *v = b.validator()) {
                int pos = r.cursor;
                QString candidate = r.text;
                if (v->validate(candidate, pos) == QValidator::Invalid)
                    return std::nullopt;
            }
            return r;
        },
        description);
}
