/*
 * Holds typed, composed and pasted text to a length limit by asking room() before anything is
 * inserted. The document keeps line feeds only, and setText() and text() convert on the way in and
 * out, so a line break counts as one character even where text() returns it as two.
 */
#include "platform/widgets/plaintextedit.h"

#include "platform/widgets/inputguard.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <limits>

PlainTextEdit::PlainTextEdit(QWidget *parent)
    : QPlainTextEdit(parent) {}

QString PlainTextEdit::text() const {
    QString t = toPlainText();
    if (lineBreak_ != u"\n")
        t.replace(u'\n', lineBreak_);
    return t;
}

void PlainTextEdit::setText(const QString &text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(t);
}

qsizetype PlainTextEdit::room() const {
    if (maxLength_ <= 0)
        return std::numeric_limits<qsizetype>::max();
    const QTextCursor cursor = textCursor();
    const qsizetype kept = toPlainText().size() - (cursor.selectionEnd() - cursor.selectionStart());
    // Negative when code has set too much: 12 characters under a limit of 10 leave -2, or 1 with
    // three of them selected.
    return maxLength_ - kept;
}

void PlainTextEdit::keyPressEvent(QKeyEvent *event) {
    const QString text = event->text();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool typed = enter || (!text.isEmpty() && text[0] >= u' ' && text[0] != u'\x7f' &&
                                 !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)));
    // Enter adds one line break whatever its event text; another key may bring two UTF-16 units,
    // as an emoji does.
    if (typed && room() < (enter ? 1 : text.size())) {
        event->accept();
        InputGuard::report(this, text, tooLong(maxLength_));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PlainTextEdit::inputMethodEvent(QInputMethodEvent *event) {
    // Composition without a commit adds nothing yet and passes even in a full box.
    if (!event->commitString().isEmpty() && room() < event->commitString().size()) {
        event->accept();
        InputGuard::report(this, event->commitString(), tooLong(maxLength_));
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void PlainTextEdit::insertFromMimeData(const QMimeData *source) {
    // Without a limit the base class handles the paste alone.
    if (!source || !source->hasText() || maxLength_ <= 0) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // A text that does not fit is refused whole, never cut.
    const QString text = source->text();
    if (text.size() > room())
        InputGuard::report(this, text, tooLong(maxLength_));
    else
        insertPlainText(text);
}
