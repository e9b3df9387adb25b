/*
 * Gathers the boxes and grids a user can reach in a window, then drives them with key events and
 * clipboard pastes while a message hook and a timer deal with whatever the typing opens. walk()
 * sets the names the findings carry and passes each box to walkBox(), which compares the line's
 * state before and after an input and reports a mismatch through note(). The hook raises
 * messages_, and signsAt() adds the hint counts to it, so a refusal is recognised by a rise
 * between two readings and not by an absolute number.
 */
#include "boxwalk.h"

#include "core/cltooltips.h"
#include "core/eingabeart.h"
#include "core/ztbox.h"
#include "platform/widgets/inputguard.h"
#include "support/windowcheck.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

// A box a user types into: a line edit of its own, the text of an editable
// combo box, or a spin or date edit (which takes the keys for its line edit).
struct Box {
    // Both pointers turn null when a key handler deletes the widget, so they are tested again
    // after events and not only once at the start.
    QPointer<QWidget> control; // where the keys go
    QPointer<QLineEdit> line;  // whose text the user sees
    bool sectioned = false;    // a spin or date edit, or a masked box: its own form
};

namespace {

// processEvents() leaves deleteLater() requests made at this loop level pending. They are
// delivered by hand, or a closed cell editor could still turn up among the viewport's children.
void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Up to 40 characters stay whole. The input of 10000 characters becomes its first 20 followed by
// "…(10000 Zeichen)".
QString shortened(const QString &text) {
    return text.size() > 40 ? text.left(20) + QStringLiteral("…(%1 Zeichen)").arg(text.size())
                            : text;
}

// An empty result means the widget is not walked as a box. Combo boxes are represented by their
// inner line edit, while spin and date edits get the keys themselves.
std::optional<Box> boxOf(QWidget *w) {
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (!combo->isEditable() || !combo->lineEdit())
            return std::nullopt;
        return Box{combo->lineEdit(), combo->lineEdit(), false};
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
        if (spin->isReadOnly())
            return std::nullopt;
        // QAbstractSpinBox::lineEdit() is protected, so the inner edit is looked up among the
        // children.
        auto *line = spin->findChild<QLineEdit *>();
        return line ? std::optional<Box>(Box{spin, line, true}) : std::nullopt;
    }
    auto *line = qobject_cast<QLineEdit *>(w);
    if (!line || line->isReadOnly())
        return std::nullopt;
    // The line edits of combo and spin boxes are walked through their owner.
    if (qobject_cast<QComboBox *>(line->parentWidget()) ||
        qobject_cast<QAbstractSpinBox *>(line->parentWidget()))
        return std::nullopt;
    // An input mask puts separators and blanks of its own into the line, so a plain insert cannot
    // predict the result. Such a line is judged like a spin box.
    return Box{line, line, !line->inputMask().isEmpty()};
}

// Shown, or on a page of a tab the user can bring up.
bool reachable(const QWidget *w, const QWidget *window) {
    if (!w->isEnabled())
        return false;
    // isVisible() would be false for everything on a tab page at the back. isHidden() tells the
    // state of each level by itself, and a hidden page passes when its parent is a QStackedWidget,
    // which is where QTabWidget keeps its pages.
    for (const QWidget *p = w; p && p != window; p = p->parentWidget())
        if (p->isHidden() && !qobject_cast<const QStackedWidget *>(p->parentWidget()))
            return false;
    return true;
}

QString nameOf(const QWidget *w) {
    if (!w->objectName().isEmpty())
        return w->objectName();
    const QWidget *named = w;
    while (named && named->objectName().isEmpty())
        named = named->parentWidget();
    // An unnamed widget is described by its class and its nearest named ancestor, as in "QLineEdit
    // in Frame1".
    return QStringLiteral("%1 in %2")
        .arg(QString::fromLatin1(w->metaObject()->className()),
             named ? named->objectName() : QStringLiteral("?"));
}

struct State {
    QString text;
    int cursor = 0;
    // -1 is what QLineEdit reports when nothing is selected.
    int selectionStart = -1;
    int selectionLength = 0;
};

State stateOf(const QLineEdit &line) {
    return {line.text(), line.cursorPosition(), line.selectionStart(),
            int(line.selectedText().size())};
}

// The text as the box itself would take the insert, without any rule.
QString plainInsert(const State &s, const QString &inserted) {
    // A selection is replaced from its start, wherever the cursor stands: "500,00" fully selected
    // plus "1" gives "1", while "12" with the cursor at 2 plus "3" gives "123".
    QString text = s.text;
    int at = s.cursor;
    if (s.selectionStart >= 0 && s.selectionLength > 0) {
        at = s.selectionStart;
        text.remove(at, s.selectionLength);
    }
    return text.insert(at, inserted);
}

// Whether the box's kind reads both texts as one value.
bool sameValue(const QLineEdit *line, const QString &a, const QString &b) {
    // A line of no known kind, or of one that does not read numbers, gives false and leaves the
    // decision to the exact text. Two texts that both fail to read do not count as equal either.
    const std::optional<Module4::Art> art = Module4::artOf(line);
    if (!art || !Module4::liestZahl(*art))
        return false;
    const Module4::Eingabe ea = Module4::lies(*art, a);
    const Module4::Eingabe eb = Module4::lies(*art, b);
    return ea.ok() && eb.ok() && ea.scaled == eb.scaled;
}

} // namespace

QStringList BoxWalk::inputs() {
    // German number forms stand beside a date that does not exist, letters outside Latin-1, quotes
    // with markup, and a text long enough to meet a maxLength() that a box sets for itself.
    return {QStringLiteral("1.234,50"), QStringLiteral("1234,50"),
            QStringLiteral("1.234"),    QStringLiteral("-5"),
            QStringLiteral("500,00"),   QStringLiteral("12,5%"),
            QStringLiteral("abc"),      QStringLiteral("31.02.2026"),
            QString::fromUtf8("Łódź"),  QStringLiteral("O'Brien \"x\" <script>"),
            QString(10000, u'x')};
}

namespace {

// The cells of a grid's last row that take typing: the row a grid adds for
// new entries, and otherwise one of its rows like any other. Escape leaves
// them as they were.
std::vector<QModelIndex> lastRowCells(const QAbstractItemView *view) {
    const QAbstractItemModel *model = view->model();
    // edit() called from code opens an editor even in a view without edit triggers, so grids
    // closed to the user have to be ruled out here.
    if (!model || model->rowCount() == 0 ||
        view->editTriggers() == QAbstractItemView::NoEditTriggers)
        return {};
    std::vector<QModelIndex> cells;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QModelIndex index = model->index(model->rowCount() - 1, c);
        if (model->flags(index) & Qt::ItemIsEditable)
            cells.push_back(index);
    }
    return cells;
}

// Declines wherever it can: an input box is cancelled, and a question offering both No and Cancel
// gets No. Only a box without No receives its default answer.
ZTBoxAnswer answerOf(const ZTBoxRequest &r) {
    if (r.kind == ZTBoxRequest::Kind::Input)
        return {ZTBox::vbCancel, std::nullopt};
    const std::vector<int> set = ZTBox::buttonSet(r.buttons);
    if (std::find(set.begin(), set.end(), int(ZTBox::vbNo)) != set.end())
        return {ZTBox::vbNo, std::nullopt};
    return {ZTBox::defaultAnswer(r.buttons), std::nullopt};
}

} // namespace

void BoxWalk::walk(const QString &caseName, QWidget *window) {
    // note() and the dialog timer read these names, so they are set before any box is touched.
    case_ = caseName;
    window_ = WindowCheck::nameOf(window);
    // The list is complete before the first key is sent, because typing may create or delete
    // widgets while the walk is under way.
    std::vector<Box> boxes;
    std::vector<QPointer<QAbstractItemView>> grids;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!reachable(w, window))
            continue;
        if (const std::optional<Box> b = boxOf(w))
            boxes.push_back(*b);
        else if (auto *view = qobject_cast<QAbstractItemView *>(w))
            grids.push_back(view);
    }

    // The hook captures this object, so the previous one has to be put back before walk() returns.
    const ZTBox::TestHook previous = ZTBox::setTestHook([this](const ZTBoxRequest &r) {
        ++messages_;
        return answerOf(r);
    });
    // A dialog that typing opens would wait for a person: it is closed.
    QTimer dialogs;
    // A key that starts a dialog's exec() does not return until the dialog ends. The timer still
    // fires in that nested event loop and is what lets walkBox() go on.
    dialogs.setInterval(50);
    QObject::connect(&dialogs, &QTimer::timeout, window, [this, window] {
        QWidget *modal = QApplication::activeModalWidget();
        // The walked window may itself be modal, or lie inside a modal one; neither may be closed
        // here.
        if (!modal || modal == window || modal->isAncestorOf(window))
            return;
        notes << QStringLiteral("%1: typing opened %2; closed").arg(case_, modal->objectName());
        if (auto *d = qobject_cast<QDialog *>(modal))
            d->reject();
        else
            modal->close();
    });
    dialogs.start();

    for (const Box &b : boxes)
        if (b.control && b.line && window->isVisible())
            walkBox(b);
    // The cells of the grids, through the editors they open.
    for (const QPointer<QAbstractItemView> &view : grids) {
        if (!view || !window->isVisible())
            continue;
        for (const QModelIndex &index : lastRowCells(view)) {
            view->scrollTo(index);
            view->setCurrentIndex(index);
            view->edit(index);
            settle();
            QLineEdit *editor = nullptr;
            // Cell editors are children of the viewport. The search also goes into nested widgets,
            // and the last visible, writable line edit wins. A cell that opens none is skipped.
            for (QLineEdit *e : view->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible() && !e->isReadOnly())
                    editor = e;
            if (!editor)
                continue;
            walkBox(Box{editor, editor, !editor->inputMask().isEmpty()});
            if (editor && view)
                QTest::keyClick(editor, Qt::Key_Escape);
            settle();
        }
    }
    dialogs.stop();
    ZTBox::setTestHook(previous);
}

int BoxWalk::signsAt(const Box &b) const {
    // In a plain line edit control and line are the same widget, so its hints count twice; this
    // does not matter, as callers only compare two readings. The parent is included because a
    // combo box's hint may sit on the combo and not on its inner edit.
    int n = messages_;
    for (const QWidget *w : {b.control.data(), static_cast<QWidget *>(b.line.data())})
        if (w)
            n += inputHintOf(w).count;
    if (b.control && b.control->parentWidget())
        n += inputHintOf(b.control->parentWidget()).count;
    return n;
}

void BoxWalk::note(const Box &b, const QString &input, const char *how, const QString &detail) {
    findings.push_back(
        {case_, window_, nameOf(b.control), shortened(input), QString::fromLatin1(how), detail});
}

// Each input starts from the box's original value and yields at most one "typed" and one "pasted"
// finding.
void BoxWalk::walkBox(const Box &b) {
    ++boxesSeen;
    // As a user types: into the box that has the focus.
    b.control->window()->activateWindow();
    b.control->setFocus(Qt::MouseFocusReason);
    // A box that refuses the focus is counted and still walked, since the key events are sent
    // straight to the widget.
    if (!b.control->hasFocus())
        ++withoutFocus;
    auto *spin = qobject_cast<QAbstractSpinBox *>(b.control.data());
    // The user property is the value of a number box and the date of a date edit, so either can be
    // saved and put back without knowing which it is.
    const QMetaProperty user = spin ? spin->metaObject()->userProperty() : QMetaProperty();
    const QVariant originalValue = spin ? user.read(spin) : QVariant();
    const QString original = b.line->text();
    // Ends with everything selected, so the first key replaces the old value: "500,00" followed by
    // the keys of "-5" becomes "-" and then "-5".
    const auto restore = [&] {
        if (!b.control || !b.line)
            return;
        if (spin)
            user.write(spin, originalValue);
        else if (b.line->text() != original)
            b.line->setText(original);
        if (spin)
            spin->selectAll();
        else
            b.line->selectAll();
    };
    for (const QString &input : inputs()) {
        // Key by key; of the long input only as many keys as show the limit.
        restore();
        // Putting the value back can itself run handlers that remove the box.
        if (!b.control || !b.line)
            break;
        const int limit = b.line->maxLength();
        // With a maxLength() of 50 this gives 51 keys, one past the limit. With QLineEdit's
        // default of 32767 it stops at 201, and the limit is not reached by typing.
        const qsizetype keys = input.size() > 1000
                                   ? std::min<qsizetype>(input.size(), std::min(limit, 200) + 1)
                                   : input.size();
        for (qsizetype i = 0; i < keys && b.control && b.line; ++i) {
            const QChar c = input.at(i);
            // Text and signs are both read before the key; the checks below depend on the
            // difference it makes.
            const State before = stateOf(*b.line);
            const int told = signsAt(b);
            // The character travels as the event's text, because QTest::keyClick() with a char
            // covers Latin-1 only and could not send "Ł".
            QTest::sendKeyEvent(QTest::KeyAction::Click, b.control.data(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
            if (!b.line)
                break;
            const QString after = b.line->text();
            const QString plain = plainInsert(before, QString(c));
            // Spin and date edits reformat their text and step over separators, so any change of
            // text or cursor counts as taken. Other boxes need the exact text or one of equal
            // value.
            const bool asTyped =
                b.sectioned ? after != before.text || b.line->cursorPosition() != before.cursor
                            : after == plain || sameValue(b.line, after, plain);
            // A kind whose key stands for the whole text ("-" clears a month box).
            const bool marker = after == QString(c);
            // The 51st key in a box limited to 50 leaves the text as it was, which is accepted
            // only if a hint or message appeared with it.
            const bool refusedWithASign = after == before.text && signsAt(b) > told;
            if (asTyped || marker || refusedWithASign)
                continue;
            note(b, input, "typed",
                 QStringLiteral("'%1' + '%2' gave '%3'%4")
                     .arg(shortened(before.text), QString(c), shortened(after),
                          after == before.text ? QStringLiteral(" without a word") : QString()));
            // Further keys would build on a text that is already wrong. Only the typing stops; the
            // paste of the same input still follows.
            break;
        }
        // Pasted whole.
        restore();
        if (!b.control || !b.line)
            break;
        const State before = stateOf(*b.line);
        const int told = signsAt(b);
        QApplication::clipboard()->setText(input);
        // Ctrl+V takes the user's way through the box's key handling, which QLineEdit::insert()
        // would go around.
        QTest::keyClick(b.control.data(), Qt::Key_V, Qt::ControlModifier);
        if (!b.line)
            break;
        const QString after = b.line->text();
        const QString whole = plainInsert(before, input);
        const QString trimmed = plainInsert(before, input.trimmed());
        const bool asPasted =
            b.sectioned ? after != before.text
                        : after == whole || after == trimmed || sameValue(b.line, after, whole);
        // A refusal must leave the old text in place. A paste cut down to the box's limit has
        // changed the text, so it is a finding even when a hint was shown.
        const bool refusedWithASign = after == before.text && signsAt(b) > told;
        if (!asPasted && !refusedWithASign)
            note(b, input, "pasted",
                 QStringLiteral("gave '%1'%2")
                     .arg(shortened(after),
                          after == before.text ? QStringLiteral(" without a word") : QString()));
    }
    restore();
    // A completer or drop-down list left open would catch the keys meant for the next box.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    settle();
}
