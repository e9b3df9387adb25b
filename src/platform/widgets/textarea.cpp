#include "platform/widgets/textarea.h"

#include <QTextCursor>

TextArea::TextArea(QWidget *parent)
    : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &TextArea::enforceLimit);
}

void TextArea::setMaxLength(int length) {
    maxLength_ = qMax(0, length);
    enforceLimit();
}

void TextArea::enforceLimit() {
    if (cutting_ || maxLength_ == 0)
        return;
    const QString text = toPlainText();
    if (text.size() <= maxLength_)
        return;
    cutting_ = true;
    // Typed or pasted text ends at the cursor: its surplus goes, as a
    // one-line box refuses the characters beyond its limit. Text set as a
    // whole (cursor at the start) loses its end.
    const int surplus = int(text.size()) - maxLength_;
    const int position = textCursor().position();
    QTextCursor cut(document());
    if (position >= surplus) {
        cut.setPosition(position - surplus);
        cut.setPosition(position, QTextCursor::KeepAnchor);
    } else {
        cut.setPosition(maxLength_);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    cut.removeSelectedText();
    cutting_ = false;
}
