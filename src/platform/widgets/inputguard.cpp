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

namespace {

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
    return QStringLiteral("Dieses Feld nimmt höchstens %1 Zeichen auf; der Rest des eingefügten "
                          "Textes wurde nicht übernommen.")
        .arg(maxLength);
}

InputGuard::InputGuard(QLineEdit *box, Rule rule, QString description)
    : QObject(box)
    , box_(box)
    , rule_(std::move(rule))
    , description_(std::move(description)) {}

InputGuard *InputGuard::install(QLineEdit *box, Rule rule, QString description) {
    auto *guard = new InputGuard(box, std::move(rule), std::move(description));
    box->installEventFilter(guard);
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
    if (box.hasSelectedText()) {
        at = box.selectionStart();
        text.remove(at, box.selectedText().size());
    }
    text.insert(at, inserted);
    return {text, at + int(inserted.size())};
}

void InputGuard::copyEditState(const QLineEdit &box, QLineEdit &scratch) {
    scratch.setText(box.text());
    if (box.hasSelectedText())
        scratch.setSelection(box.selectionStart(), int(box.selectedText().size()));
    else
        scratch.setCursorPosition(box.cursorPosition());
}

bool InputGuard::offer(const QString &inserted) {
    if (inserted.isEmpty() && !box_->hasSelectedText())
        return true;
    const std::optional<Result> result = rule_(*box_, inserted);
    if (!result) {
        report(box_, inserted, description_);
        return false;
    }
    if (result->text == plainInsert(*box_, inserted).text) {
        // The box's own insert keeps undo and tells textEdited.
        box_->insert(inserted);
    } else {
        box_->setText(result->text);
        box_->setCursorPosition(result->cursor);
        box_->setModified(true);
    }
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
        disconnect(action, &QAction::triggered, box_, nullptr);
        connect(action, &QAction::triggered, this,
                [this] { offer(pastedText(QClipboard::Clipboard)); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

bool InputGuard::drop(QDropEvent *event) {
    // Text moved inside the box is its own and already passed the rule.
    if (event->source() == box_ || !event->mimeData()->hasText())
        return false;
    const int oldCursor = box_->cursorPosition();
    const int selStart = box_->selectionStart();
    const int selLength = int(box_->selectedText().size());
    box_->deselect();
    int at = box_->cursorPositionAt(event->position().toPoint());
    if (const QString mask = box_->inputMask(); !mask.isEmpty()) {
        // A masked box fills from its first gap, as typing does.
        const qsizetype semicolon = mask.lastIndexOf(u';');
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
    if (selStart >= 0)
        box_->setSelection(selStart, selLength);
    else
        box_->setCursorPosition(oldCursor);
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    return true;
}

bool InputGuard::eventFilter(QObject *watched, QEvent *event) {
    if (watched != box_ || box_->isReadOnly())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
            offer(pastedText(QClipboard::Clipboard));
            return true;
        }
        return false;
    case QEvent::ContextMenu:
        showMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::Drop:
        return drop(static_cast<QDropEvent *>(event));
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection()) {
            offer(pastedText(QClipboard::Selection));
            return true;
        }
        return false;
    case QEvent::InputMethod: {
        auto *input = static_cast<QInputMethodEvent *>(event);
        if (input->commitString().isEmpty())
            return false;
        // A composed text is typed text: it goes in only as it stands.
        const auto result = rule_(*box_, input->commitString());
        if (result && result->text == plainInsert(*box_, input->commitString()).text)
            return false;
        report(box_, input->commitString(), description_);
        return true;
    }
    default:
        return false;
    }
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
