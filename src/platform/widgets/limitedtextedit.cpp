/*
 * Checks typed keys and inserted clipboard text against the room left under the limit before the
 * document changes, and derives the box's height from a line count. Both checks use room(), which
 * treats the selection as free because new text replaces it.
 */
#include "platform/widgets/limitedtextedit.h"

#include "platform/widgets/inputguard.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include <limits>

LimitedTextEdit::LimitedTextEdit(QWidget *parent)
    : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LimitedTextEdit::setVisibleLines(int lines) {
    lines_ = qMax(1, lines);
    // Up to two lines the height stays fixed in a layout; from three on the box takes spare
    // height.
    setSizePolicy(QSizePolicy::Expanding, lines_ > 2 ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    updateGeometry();
}

QSize LimitedTextEdit::sizeHint() const {
    const int frame = 2 * frameWidth() + int(2 * document()->documentMargin());
    return {QPlainTextEdit::sizeHint().width(), lines_ * fontMetrics().lineSpacing() + frame};
}

QSize LimitedTextEdit::minimumSizeHint() const {
    return {QPlainTextEdit::minimumSizeHint().width(), sizeHint().height()};
}

int LimitedTextEdit::room() const {
    if (maxLength_ <= 0)
        return std::numeric_limits<int>::max();
    const int selected = int(textCursor().selectedText().size());
    // With a limit of 10, 8 characters and 3 of them selected, 5 fit. The floor of 0 covers longer
    // text set by the program.
    return qMax(0, maxLength_ - int(toPlainText().size()) + selected);
}

void LimitedTextEdit::keyPressEvent(QKeyEvent *event) {
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Backspace and arrow keys carry no printable text, so they still work in a full box.
    const bool typed = newLine || (!event->text().isEmpty() && event->text().at(0).isPrint());
    if (typed && room() < 1) {
        event->accept();
        InputGuard::report(this, event->text(), tooLong(maxLength_));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData *source) {
    if (!source || !source->hasText())
        return;
    // A text that does not fit is refused whole, never cut.
    const QString text = source->text();
    if (text.size() > room())
        InputGuard::report(this, text, tooLong(maxLength_));
    else
        insertPlainText(text);
}
