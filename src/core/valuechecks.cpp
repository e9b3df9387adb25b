/*
 * Refuses negative entries in a form: the text check goes by sign and digits alone, and the guard
 * stops at the first offending box, so one message appears per attempt.
 */
#include "core/valuechecks.h"

#include "core/ztbox.h"

#include <QLineEdit>

namespace Module4 {

bool isNegativeText(const QString &text) {
    const QString t = text.trimmed();
    // Pasted text can carry the typographic minus U+2212 in place of the hyphen.
    if (!t.startsWith(u'-') && !t.startsWith(QChar(0x2212)))
        return false;
    for (const QChar c : t)
        if (c.isDigit() && c != u'0')
            return true;
    return false;
}

bool noNegatives(std::initializer_list<NonNegative> boxes) {
    for (const NonNegative &b : boxes) {
        if (!b.box || !isNegativeText(b.box->text()))
            continue;
        ZTBox().show(QString::fromUtf8(b.message), ZTBox::vbOKOnly | ZTBox::vbExclamation,
                     QStringLiteral("Negativer Wert"));
        b.box->setFocus();
        return false;
    }
    return true;
}

} // namespace Module4
