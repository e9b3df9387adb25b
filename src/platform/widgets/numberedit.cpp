#include "platform/widgets/numberedit.h"

#include "platform/widgets/inputguard.h"

#include <QRegularExpressionValidator>

NumberEdit::NumberEdit(QWidget *parent)
    : QLineEdit(parent) {
    static const QRegularExpression number(QStringLiteral(R"(\s*[+-]?[0-9., \x{00a0}]*)"));
    setValidator(new QRegularExpressionValidator(number, this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    guardValidator(this, QStringLiteral("Dieses Feld nimmt nur einen Betrag an: Ziffern, ein "
                                        "Vorzeichen, Dezimal- und Tausenderzeichen."));
}
