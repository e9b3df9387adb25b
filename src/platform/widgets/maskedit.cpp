#include "platform/widgets/maskedit.h"

#include "platform/widgets/inputguard.h"

namespace {

QChar blank(const QLineEdit &box) {
    const QString mask = box.inputMask();
    const qsizetype semicolon = mask.lastIndexOf(u';');
    return semicolon >= 0 && semicolon + 1 < mask.size() ? mask.at(semicolon + 1) : QChar(u' ');
}

// Typed character by character into a copy: a character the mask neither
// takes nor skips as its own separator refuses the whole text.
std::optional<InputGuard::Result> throughMask(const QLineEdit &box, const QString &inserted) {
    QLineEdit scratch;
    scratch.setInputMask(box.inputMask());
    InputGuard::copyEditState(box, scratch);
    for (const QChar c : inserted) {
        const QString before = scratch.text();
        const int at = scratch.cursorPosition();
        scratch.insert(QString(c));
        // A separator the mask writes itself ("/", ":") may stand in the text.
        const bool separator =
            !c.isLetterOrNumber() && c != blank(box) && scratch.displayText().contains(c);
        if (scratch.text() == before && scratch.cursorPosition() == at && !separator)
            return std::nullopt;
    }
    return InputGuard::Result{scratch.text(), scratch.cursorPosition()};
}

void guard(MaskEdit *box) {
    QLineEdit empty;
    empty.setInputMask(box->inputMask());
    InputGuard::install(box, throughMask,
                        QStringLiteral("Dieses Feld nimmt nur Text in seinem Format an (%1).")
                            .arg(empty.displayText()));
}

} // namespace

MaskEdit::MaskEdit(QWidget *parent)
    : QLineEdit(parent) {
    guard(this);
}

MaskEdit::MaskEdit(const QString &mask, QWidget *parent)
    : QLineEdit(parent) {
    setInputMask(mask);
    guard(this);
}
