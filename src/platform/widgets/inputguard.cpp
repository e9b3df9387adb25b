/*
 * Watches a line edit through an event filter and tries incoming text against the box's rules
 * before the box takes it. Keys go to typed(), and pastes and drops to offer(); both ask judge()
 * for the resulting text, as the composed-text case does directly. A refusal goes to one reporter
 * shared by the whole process, and is silent while none is set. The rules work from the box's
 * current text, cursor and selection, so these must be in place before judging and stay unchanged
 * until the insert.
 */
#include "platform/widgets/inputguard.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

#include <algorithm>

namespace {

// A function-local static exists from the first call on, whatever order the globals of different
// files are initialised in.
InputGuard::Reporter &reporter() {
    static InputGuard::Reporter r;
    return r;
}

// Copied line ends and spaces around a number are no part of it.
QString pastedText(QClipboard::Mode mode) {
    return QGuiApplication::clipboard()->text(mode).trimmed();
}

} // namespace

QString tooLong(int maxLength) {
    return QStringLiteral("Dieses Feld nimmt höchstens %1 Zeichen auf.").arg(maxLength);
}

InputGuard::InputGuard(QLineEdit *box)
    : QObject(box)
    , box_(box) {}

InputGuard *InputGuard::of(const QLineEdit *box) {
    if (!box)
        return nullptr;
    // The class has no Q_OBJECT macro, so qobject_cast cannot look for it. The direct children are
    // enough, since the constructor makes the box the guard's parent.
    for (QObject *child : box->children())
        if (auto *guard = dynamic_cast<InputGuard *>(child))
            return guard;
    return nullptr;
}

// The box must not be null here, although of() accepts that. The filter is installed together with
// the one guard, so a further rule does not make events arrive twice.
InputGuard *InputGuard::ensure(QLineEdit *box) {
    InputGuard *guard = of(box);
    if (!guard) {
        guard = new InputGuard(box);
        box->installEventFilter(guard);
    }
    return guard;
}

// Rules are judged in the order of installation, and the order matters: the first one supplies the
// resulting text. An empty rule stands for a plain insert.
InputGuard *InputGuard::install(QLineEdit *box, Rule rule, QString description, Keys keys) {
    InputGuard *guard = ensure(box);
    guard->rules_.push_back({std::move(rule), std::move(description), keys});
    return guard;
}

void InputGuard::setReporter(Reporter r) {
    reporter() = std::move(r);
}

void InputGuard::report(QWidget *box, const QString &refused, const QString &description) {
    if (reporter())
        reporter()(box, refused, description);
}

InputGuard::Result InputGuard::plainInsert(const QLineEdit &box, const QString &inserted) {
    QString text = box.text();
    int at = box.cursorPosition();
    // The cursor may stand at either end of a selection, so its start counts. With "23" selected
    // in "1234", inserting "9" gives "194" and cursor 2.
    if (box.hasSelectedText()) {
        at = box.selectionStart();
        text.remove(at, box.selectedText().size());
    }
    text.insert(at, inserted);
    return {text, at + int(inserted.size())};
}

void InputGuard::copyEditState(const QLineEdit &box, QLineEdit &scratch) {
    // setText() moves the cursor to the end and drops the selection, so it has to come before
    // either is restored.
    scratch.setText(box.text());
    if (box.hasSelectedText())
        scratch.setSelection(box.selectionStart(), int(box.selectedText().size()));
    else
        scratch.setCursorPosition(box.cursorPosition());
}

InputGuard::Judgement InputGuard::judge(const QString &inserted) const {
    std::optional<Result> made;
    for (const Entry &entry : rules_) {
        std::optional<Result> r =
            entry.rule ? entry.rule(*box_, inserted) : plainInsert(*box_, inserted);
        if (!r)
            return {std::nullopt, entry.description};
        // The first rule's text is kept. Later rules are given the same raw insertion, not that
        // text, and can only refuse it.
        if (!made)
            made = std::move(r);
    }
    if (!made)
        made = plainInsert(*box_, inserted);
    // The box would cut what passes its limit without a word.
    if (made->text.size() > box_->maxLength())
        return {std::nullopt, tooLong(box_->maxLength())};
    return {made, QString()};
}

bool InputGuard::offer(const QString &inserted) {
    // Nothing to insert and nothing selected counts as success. With a selection, an empty text
    // would delete it, so the rules are still asked.
    if (inserted.isEmpty() && !box_->hasSelectedText())
        return true;
    const Judgement j = judge(inserted);
    if (!j.result) {
        report(box_, inserted, j.refusedBecause);
        return false;
    }
    if (j.result->text == plainInsert(*box_, inserted).text) {
        // The box's own insert keeps undo.
        box_->insert(inserted);
    } else {
        // setText() puts the cursor at the end and clears the modified flag, so both are set
        // afterwards.
        box_->setText(j.result->text);
        box_->setCursorPosition(j.result->cursor);
        box_->setModified(true);
    }
    return true;
}

// True means the key is dealt with, whether refused or written here; false lets the box handle the
// event.
bool InputGuard::typed(const QString &text) {
    const Judgement j = judge(text);
    if (!j.result) {
        report(box_, text, j.refusedBecause);
        return true;
    }
    const bool ruled = std::any_of(rules_.begin(), rules_.end(),
                                   [](const Entry &e) { return e.keys == Keys::AsRuled; });
    // If a rule turns "." into ",", typing "." after "1" gives "1," instead of "1.", so the text
    // is written here. Without an AsRuled entry the rules only say yes or no, and the box inserts
    // the key in its own way, as a masked box needs.
    if (!ruled || j.result->text == plainInsert(*box_, text).text)
        return false; // the box types it itself
    box_->setText(j.result->text);
    box_->setCursorPosition(j.result->cursor);
    box_->setModified(true);
    return true;
}

void InputGuard::showMenu(const QPoint &globalPos) {
    QMenu *menu = box_->createStandardContextMenu();
    if (!menu)
        return;
    // The entry carries the line edit's own translated text, its shortcut after a tab.
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) != paste)
            continue;
        // The standard connection would paste straight into the box, past the rules, so it is cut
        // before offer() takes its place.
        disconnect(action, &QAction::triggered, box_, nullptr);
        connect(action, &QAction::triggered, this,
                [this] { offer(pastedText(QClipboard::Clipboard)); });
    }
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

bool InputGuard::drop(QDropEvent *event) {
    // Text moved inside the box is its own and already passed the rule.
    if (event->source() == box_ || !event->mimeData()->hasText())
        return false;
    // offer() works at the cursor and replaces a selection. The old state is therefore saved and
    // the selection cleared, so that the text lands at the drop point and a refusal can be undone.
    const int oldCursor = box_->cursorPosition();
    const int selStart = box_->selectionStart();
    const int selLength = int(box_->selectedText().size());
    box_->deselect();
    int at = box_->cursorPositionAt(event->position().toPoint());
    if (const QString mask = box_->inputMask(); !mask.isEmpty()) {
        // A masked box fills from its first gap, as typing does.
        const qsizetype semicolon = mask.lastIndexOf(u';');
        // The blank is the character after the mask's last semicolon, "_" in "99.99;_", or else a
        // space. With "12.__" shown, a drop at position 5 moves back to 3.
        const QChar blank =
            semicolon >= 0 && semicolon + 1 < mask.size() ? mask.at(semicolon + 1) : QChar(u' ');
        const qsizetype gap = box_->displayText().indexOf(blank);
        if (gap >= 0 && gap < at)
            at = int(gap);
    }
    box_->setCursorPosition(at);
    if (offer(event->mimeData()->text().trimmed())) {
        event->acceptProposedAction();
        return true;
    }
    // selectionStart() is -1 when nothing was selected.
    if (selStart >= 0)
        box_->setSelection(selStart, selLength);
    else
        box_->setCursorPosition(oldCursor);
    // IgnoreAction tells the drag source that nothing was taken, so a move gives it no reason to
    // remove its text.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    return true;
}

bool InputGuard::eventFilter(QObject *watched, QEvent *event) {
    // A box being destroyed still gets events (its focus going) as a plain widget.
    const QEvent::Type type = event->type();
    const bool ways = type == QEvent::KeyPress || type == QEvent::ContextMenu ||
                      type == QEvent::Drop || type == QEvent::MouseButtonRelease ||
                      type == QEvent::InputMethod;
    // isReadOnly() is asked last, so that only the listed input events reach this QLineEdit call.
    if (watched != box_ || !ways || box_->isReadOnly())
        return false;
    switch (type) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Has to come before the modifier check below, which would leave Ctrl+V to the box.
        if (key->matches(QKeySequence::Paste)) {
            offer(pastedText(QClipboard::Clipboard));
            return true;
        }
        // Control keys (Enter, Backspace, Ctrl+C) are no typed characters.
        const QString text = key->text();
        if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        for (const QChar c : text)
            if (c < u' ' || c == u'\x7f')
                return false;
        return typed(text);
    }
    case QEvent::ContextMenu:
        showMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::Drop:
        return drop(static_cast<QDropEvent *>(event));
    case QEvent::MouseButtonRelease:
        // Only a platform with a selection clipboard pastes by middle button; elsewhere the box
        // gets the release.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection()) {
            offer(pastedText(QClipboard::Selection));
            return true;
        }
        return false;
    case QEvent::InputMethod: {
        auto *input = static_cast<QInputMethodEvent *>(event);
        // While text is still being composed there is nothing to commit, and the box shows the
        // preview itself.
        if (input->commitString().isEmpty())
            return false;
        // A composed text is typed text: it goes in only as it stands.
        const Judgement j = judge(input->commitString());
        if (j.result && j.result->text == plainInsert(*box_, input->commitString()).text)
            return false;
        // Rules that rewrite a typed key (there is one when it went in otherwise).
        report(box_, input->commitString(),
               j.result ? rules_.front().description : j.refusedBecause);
        return true;
    }
    default:
        return false;
    }
}

void guardValidator(QLineEdit *box, const QString &description) {
    // The box would drop a key or a paste its validator refuses without a word.
    InputGuard::install(
        box,
        [](const QLineEdit &b, const QString &inserted) -> std::optional<InputGuard::Result> {
            InputGuard::Result r = InputGuard::plainInsert(b, inserted);
            // Looked up at each insertion, so a validator set or exchanged later counts. Only
            // Invalid refuses; Intermediate passes, or a value could not be typed step by step.
            if (const QValidator *v = b.validator()) {
                // validate() may change both arguments, so it gets copies and the result stays the
                // plain insert.
                int pos = r.cursor;
                QString candidate = r.text;
                if (v->validate(candidate, pos) == QValidator::Invalid)
                    return std::nullopt;
            }
            return r;
        },
        description);
}
