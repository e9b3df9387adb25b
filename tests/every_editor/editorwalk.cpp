/*
 * Drives an editor with key presses, clicks and set values, and reports what does not survive
 * saving and reopening. run() takes one row through opening, filling, a snapshot, the save, the
 * reopening and a second snapshot to compare; checkNew() compares the parameters of two saves. The
 * free functions find windows and controls by object name and work them. editor_ is the key for
 * findings and notes, messages_ holds the box texts since it was last cleared, and wire_ the sent
 * requests. The constructor's hooks answer dialogs until the destructor removes them, so the walk
 * must outlive the windows' use.
 */
#include "editorwalk.h"

#include "core/betraganzeige.h"
#include "core/dialog.h"
#include "core/kalender.h"
#include "masterdata/kundenauswahl.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"
#include "shell/popupmenus.h"
#include "shell/ztwindow.h"
#include "vehicles/fzauswahl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <QScopeGuard>

#include <cstdio>
#include <optional>
#include <set>

namespace {

void settle() {
    // Handling an event can post further ones, which the next pass picks up. Timers that are not
    // yet due are not waited for.
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
}

// Types over what the box holds, one key per character; umlauts and "ß"
// arrive as a keyboard layout sends them.
void typeText(QWidget *box, const QString &text) {
    box->setFocus();
    // The old text is selected so that the Delete below removes it in one stroke. Another kind of
    // widget gets the focus and the keys but nothing selected, so its old text would stay.
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->selectAll();
    else if (auto *rich = qobject_cast<QTextEdit *>(box))
        rich->selectAll();
    // Sent even when the text to type is empty, which makes an empty text clear the box.
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text) {
        // Characters from 0x20 up to 0x7F go out as ordinary key clicks. Others, such as "ü" with
        // 0xFC, have no key QTest could name by a char, so they are sent as an event that carries
        // the text itself. A line break, 0x0A, takes that way too.
        if (c.unicode() < 0x80 && c.unicode() >= 0x20)
            QTest::keyClick(box, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

bool shownIn(QWidget *control, QWidget *editor) {
    // isHidden() asks whether a widget itself was hidden, not whether it is on screen. The parents
    // are therefore walked one by one, and the editor is left out, so its own state does not
    // count.
    for (QWidget *w = control; w && w != editor; w = w->parentWidget())
        if (w->isHidden())
            return false;
    return true;
}

// A page the window shows and hides by a tab bar of its own: each tab
// tried as the user clicks through them.
bool reachByTabs(QWidget *control, QWidget *editor) {
    for (QTabBar *bar : editor->findChildren<QTabBar *>()) {
        if (isQtInternal(bar) || !bar->isVisibleTo(editor))
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabEnabled(i))
                continue;
            // The bar stays on the tab that brought the control out. If none does, it is left on
            // the last enabled tab that was tried, not on the one it had before.
            bar->setCurrentIndex(i);
            settle();
            if (shownIn(control, editor))
                return true;
        }
    }
    return false;
}

// Brings the tab page holding the control to the front, as the user clicks
// its tab; false when the control is out of the user's reach.
bool reach(QWidget *control, QWidget *editor) {
    // Filled from the inside out: the page nearest to the control comes first.
    std::vector<std::pair<QStackedWidget *, QWidget *>> pages;
    for (QWidget *w = control; w && w != editor; w = w->parentWidget()) {
        // A page in the background of a stack is hidden as a matter of course, so it is noted for
        // switching and not taken as out of reach. A hidden widget elsewhere ends the walk, and
        // the tab bars are tried only if no stack lies between it and the control.
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (stack)
            pages.emplace_back(stack, w);
        else if (w->isHidden() && !w->isWindow())
            return pages.empty() && reachByTabs(control, editor);
    }
    // Outermost page first, since the tabs of an inner stack can be used only when the page around
    // them is in front.
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        auto [stack, page] = *it;
        if (stack->currentWidget() == page)
            continue;
        const int index = stack->indexOf(page);
        // The stack inside a QTabWidget has its pages in the order of the tabs, so one index
        // serves both.
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget())) {
            if (!tabs->isTabEnabled(index))
                return false;
            tabs->setCurrentIndex(index);
        } else {
            // A bar of the window's own beside its stack of pages.
            QTabBar *bar = nullptr;
            // Nothing ties such a bar to its stack except the number of tabs. With several matches
            // the last one found is used.
            for (QTabBar *b : editor->findChildren<QTabBar *>())
                if (!isQtInternal(b) && b->count() == stack->count())
                    bar = b;
            if (!bar || !bar->isTabEnabled(index))
                return false;
            bar->setCurrentIndex(index);
        }
        settle();
        // The window may refuse the change or turn back to another page, so the result is checked
        // and not assumed.
        if (stack->currentWidget() != page)
            return false;
    }
    // The first test also holds while the editor itself is not on screen; the second accepts a
    // control that lies in a window of its own.
    return control->isVisibleTo(editor) || control->isVisible();
}

// The picker button beside a box: the next button in its row whose caption
// is the picker's "...".
QAbstractButton *pickerOf(QLineEdit *box) {
    QWidget *row = box->parentWidget();
    if (!row)
        return nullptr;
    bool after = false;
    // The order is that of the parent's list of children, not of the places on screen. Buttons
    // before the box are passed over.
    for (QObject *o : row->children()) {
        if (o == box) {
            after = true;
            continue;
        }
        auto *b = qobject_cast<QAbstractButton *>(o);
        // The first push button after the box decides. If its caption is, say, "Neu", the answer
        // is null even if a "..." follows later; check boxes and radio buttons do not count.
        if (after && b && !qobject_cast<QCheckBox *>(b) && !qobject_cast<QRadioButton *>(b)) {
            // The picker's "..." or a picture button (a calendar) beside it.
            const QString caption = b->text().trimmed();
            const bool picture = caption.isEmpty() && !b->icon().isNull();
            return caption == u"..." || caption == QStringLiteral("…") || picture ? b : nullptr;
        }
    }
    return nullptr;
}

bool isDateText(const QString &t, QDate *date) {
    for (const char *format : {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy"}) {
        // Ten characters are enough for a full date in these forms, so a time behind it is cut off
        // and the text still counts as a date. When no form fits, *date stays untouched.
        const QDate d = QDate::fromString(t.trimmed().left(10), QLatin1String(format));
        if (d.isValid()) {
            *date = d;
            return true;
        }
    }
    return false;
}

// What a value means, for comparing what was typed with what came back: a
// date as a date, an amount as an amount, else the text.
QString meaning(const QString &text) {
    // The first form is the typed one, with dots between thousands and a decimal comma; the second
    // is the server's, with one decimal point.
    static const QRegularExpression amount(QStringLiteral(R"(^-?[0-9][0-9.]*(,[0-9]+)?$)"));
    static const QRegularExpression serverAmount(QStringLiteral(R"(^-?[0-9]+\.[0-9]+$)"));
    QDate d;
    // The length is checked because isDateText() ignores what follows the tenth character. Without
    // it, a text with a date and a time would lose its time here, and a different time would go
    // unnoticed.
    if (isDateText(text, &d) && text.trimmed().size() <= 10)
        return d.toString(Qt::ISODate);
    // A leading zero keeps a postcode such as "01067" a text; as an amount it would equal "1067".
    if (amount.match(text.trimmed()).hasMatch() && !text.startsWith(u'0')) {
        const Module4::Eingabe e = Module4::readEingabe(text);
        if (e.ok())
            return QStringLiteral("amount ") + QString::number(e.scaled);
    }
    // Reached by what the typed form did not settle. "0.50" starts with a zero, passes the branch
    // above and becomes 0.5 * 10000, so "amount 5000". Rounding keeps the inexact double from
    // ending one unit off.
    if (serverAmount.match(text.trimmed()).hasMatch())
        return QStringLiteral("amount ") +
               QString::number(qRound64(text.trimmed().toDouble() * 10000));
    return text;
}

QString treeText(const QTreeWidget *t) {
    QStringList rows;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = t->topLevelItem(i);
        QStringList cells;
        // The role holds a value only if the row has a check mark. Such rows count when marked,
        // rows without one count as they are, so the result of a choice list is its choices.
        const bool checkable = item->data(0, Qt::CheckStateRole).isValid();
        if (checkable && item->checkState(0) == Qt::Unchecked)
            continue;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << meaning(item->text(c));
        rows << cells.join(u'|');
    }
    return rows.join(QStringLiteral(" / "));
}

QString shownValue(const QWidget *w) {
    if (auto *d = qobject_cast<const DateTimePicker *>(w))
        return d->value() ? d->text() : QString();
    if (auto *d = qobject_cast<const DateEdit *>(w))
        return d->value() ? d->value()->toString(Qt::ISODate) : QString();
    if (auto *line = qobject_cast<const QLineEdit *>(w)) {
        // A box named "id_..." shows a text and keeps the record's id in its tag. "Meier" with the
        // tag 7 becomes "Meier #7", so two records of the same name still differ; an empty tag or
        // "0" adds nothing.
        const QString tag = controlTag(line);
        if (line->objectName().startsWith(QLatin1String("id_")) && !tag.isEmpty() && tag != u"0")
            return meaning(line->text()) + QStringLiteral(" #") + tag;
        return meaning(line->text());
    }
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<const QTextEdit *>(w))
        return rich->toPlainText();
    // The state as a number: 0 for unchecked, 1 for partly checked, 2 for checked.
    if (auto *check = qobject_cast<const QCheckBox *>(w))
        return QString::number(int(check->checkState()));
    if (auto *option = qobject_cast<const QRadioButton *>(w))
        return option->isChecked() ? QStringLiteral("chosen") : QString();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    if (auto *list = qobject_cast<const QListWidget *>(w)) {
        QStringList marked;
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem *item = list->item(i);
            const bool checkable = item->data(Qt::CheckStateRole).isValid();
            // With check marks the mark decides, and a partly checked entry counts as marked.
            // Without them the selection decides.
            if (checkable ? item->checkState() != Qt::Unchecked : item->isSelected())
                marked << item->text();
        }
        return marked.join(QStringLiteral(" / "));
    }
    if (auto *tree = qobject_cast<const QTreeWidget *>(w))
        return treeText(tree);
    if (auto *grid = qobject_cast<const QTableWidget *>(w)) {
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            bool any = false;
            for (int c = 0; c < grid->columnCount(); ++c) {
                const QTableWidgetItem *item = grid->item(r, c);
                cells << (item ? meaning(item->text()) : QString());
                any = any || (item && !item->text().isEmpty());
            }
            // A row without any text is dropped, so an empty entry row at the end makes no
            // difference between two snapshots.
            if (any)
                rows << cells.join(u'|');
        }
        return rows.join(QStringLiteral(" / "));
    }
    // The mark for a control of an unknown kind; snapshot() looks for exactly this text and leaves
    // the control out.
    return QStringLiteral("?");
}

QString ofWire(const std::vector<std::pair<QString, QString>> &params, const QString &name) {
    // Several parameters of one name are joined in the order sent. A name that was not sent gives
    // the same empty text as one sent empty, so a comparison built on this does not tell the two
    // apart.
    QStringList values;
    for (const auto &[k, v] : params)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            values << v;
    return values.join(u',');
}

QString fileNamePart(QString text) {
    // A run of other characters becomes a single "_", so "Text1(0)" turns into "Text1_0_". Names
    // that differ only in such characters or after 60 places share one file name.
    text.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    return text.left(60);
}

} // namespace

namespace editorsteps {

// The leading "::" leads to the function at the top of the file. Without it the name would mean
// this very function, which would call itself without end.
void typeText(QWidget *box, const QString &text) {
    ::typeText(box, text);
}

// The first action of that name decides, as each way through the loop returns. Its visible toolbar
// button is clicked if it has one; otherwise the action is triggered directly. False means missing
// or disabled, not that the action failed.
bool clickKey(QWidget *window, const QString &key) {
    for (QAction *a : window->findChildren<QAction *>(key)) {
        if (!a->isEnabled())
            return false;
        for (QToolBar *bar : window->findChildren<QToolBar *>())
            if (QWidget *button = bar->widgetForAction(a); button && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                settle();
                return true;
            }
        a->trigger();
        settle();
        return true;
    }
    return false;
}

// A button that is not on screen, on a tab in the background for instance, cannot take a mouse
// click and is pressed by click() instead. A disabled one counts as not pressed, since neither way
// would run its handler.
bool clickButton(QWidget *window, const QString &name) {
    auto *b = window->findChild<QAbstractButton *>(name);
    if (!b || !b->isEnabled())
        return false;
    if (b->isVisible())
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    else
        b->click();
    settle();
    return true;
}

QString box(QWidget *window, const QString &name) {
    return boxText(window->findChild<QWidget *>(name));
}

void type(QWidget *window, const QString &name, const QString &text) {
    if (QWidget *b = window->findChild<QWidget *>(name)) {
        // The result of reach() is not used: the text is typed even if the box could not be
        // brought to the front. A name the window lacks is passed over without a finding.
        reach(b, window);
        typeText(b, text);
    }
}

void typeAll(QWidget *window, std::initializer_list<std::pair<const char *, const char *>> values) {
    // The names are read as Latin-1, the values as UTF-8, so umlauts work in values and do not
    // work in names given here.
    for (const auto &[name, value] : values)
        type(window, QString::fromLatin1(name), QString::fromUtf8(value));
}

bool openRow(QWidget *window, const QString &list, const QString &key, int column) {
    auto *rows = window->findChild<QTreeWidget *>(list);
    if (!rows)
        return false;
    // Searches the top-level rows for the whole text of one cell. More than one hit is refused
    // instead of guessing, so a key that stands twice in the column opens nothing.
    const QList<QTreeWidgetItem *> hits = rows->findItems(key, Qt::MatchExactly, column);
    if (hits.size() != 1)
        return false;
    // First the scrolling, then the position: visualItemRect() is measured in the viewport, so a
    // place worked out before would no longer be right.
    rows->scrollToItem(hits[0]);
    // Ten pixels from the left edge, in the middle of the row's height.
    const QPoint at(10, rows->visualItemRect(hits[0]).center().y());
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
    settle();
    return true;
}

void setDate(QWidget *window, const QString &name, const QDate &date) {
    if (auto *d = window->findChild<DateEdit *>(name)) {
        reach(d, window);
        d->setFocus();
        // The value is set directly and not typed. The focus was given first, so the box the user
        // was in before has been left by then.
        d->setValue(date);
        settle();
    }
}

void choose(QWidget *window, const QString &name, int index) {
    auto *combo = window->findChild<QComboBox *>(name);
    if (!combo)
        return;
    reach(combo, window);
    combo->setFocus();
    // Home is needed when the current entry lies beyond the wanted one, or when none is current.
    // From entry 3 to entry 1 it goes Home to 0 and then Down once.
    if (combo->currentIndex() > index || combo->currentIndex() < 0)
        QTest::keyClick(combo, Qt::Key_Home);
    while (combo->currentIndex() < index) {
        const int was = combo->currentIndex();
        QTest::keyClick(combo, Qt::Key_Down);
        // A key that moves nothing, as at the end of the list, would otherwise repeat for ever. An
        // index past the end thus stops at the last entry that can be reached.
        if (combo->currentIndex() == was)
            break;
    }
    settle();
}

bool openRowWithKey(QWidget *window, const QString &key) {
    // The row's id first, then its first cell, then any: a number may stand
    // in another row's column (a vehicle number 1001 beside order 1001).
    for (int pass = 0; pass < 3; ++pass)
        for (QTreeWidget *rows : window->findChildren<QTreeWidget *>()) {
            // Lists on pages in the background are ignored, even if they hold the row.
            if (!rows->isVisible())
                continue;
            for (int i = 0; i < rows->topLevelItemCount(); ++i) {
                QTreeWidgetItem *item = rows->topLevelItem(i);
                // The passes are the outermost loop, so a matching id in the last list beats a
                // matching cell in the first. The inner loop over the other columns runs in the
                // third pass only.
                bool hit = pass == 0 ? itemTag(item) == key : item->text(0).trimmed() == key;
                for (int c = 1; pass == 2 && c < rows->columnCount() && !hit; ++c)
                    hit = item->text(c).trimmed() == key;
                if (!hit)
                    continue;
                rows->scrollToItem(item);
                const QPoint at(10, rows->visualItemRect(item).center().y());
                QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
                settle();
                // True says that the row was double-clicked, not that a window opened from it;
                // opens() finds that out.
                return true;
            }
        }
    return false;
}

QWidget *opens(const QString &name, const std::function<void()> &step) {
    // Guarded pointers, because the step may delete a window. Such an entry turns null, so a new
    // window at the same address is not mistaken for the old one.
    QList<QPointer<ZTWindow>> before;
    for (QWidget *top : QApplication::topLevelWidgets())
        for (ZTWindow *w : top->findChildren<ZTWindow *>(name))
            before << w;
    step();
    settle();
    // For windows that are used again: if the step made no new one, the last visible window of
    // that name is returned. A new visible window wins at once, and null means that none is on
    // screen.
    QWidget *again = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        for (ZTWindow *w : top->findChildren<ZTWindow *>(name)) {
            if (!w->isVisible())
                continue;
            if (!before.contains(w))
                return w;
            again = w;
        }
    return again;
}

bool pressSave(QWidget *window) {
    // The first name that exists settles it. If that key is disabled the answer is false, and no
    // button is tried in its place.
    for (const char *key : {"Speichern", "speichern", "save"})
        if (!window->findChildren<QAction *>(QLatin1String(key)).isEmpty())
            return clickKey(window, QLatin1String(key));
    for (const char *name : {"btn_save", "btnSpeichern", "Speichern", "save"})
        if (window->findChild<QAbstractButton *>(QLatin1String(name)))
            return clickButton(window, QLatin1String(name));
    return false;
}

bool pressNew(QWidget *window) {
    for (const char *key : {"Neu", "neu"})
        if (!window->findChildren<QAction *>(QLatin1String(key)).isEmpty())
            return clickKey(window, QLatin1String(key));
    // Reached only if neither key exists; a disabled key has already returned false above.
    return clickButton(window, QStringLiteral("btn_new"));
}

void close(QWidget *window) {
    if (!window)
        return;
    QPointer<QWidget> guard(window);
    QWidget *frame = window;
    // Inside an MDI area the editor is the content of a subwindow. That frame is closed, so it
    // does not stay behind empty.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame = sub;
    frame->close();
    settle();
    // processEvents() may leave deletions asked for by deleteLater() waiting. They are carried out
    // here, so the pointer passed in may be dead afterwards and must not be used again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget *window(const QString &name) {
    // With several visible windows of one name the last one found is returned; hidden ones never
    // are.
    QWidget *found = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        for (ZTWindow *w : top->findChildren<ZTWindow *>(name))
            if (w->isVisible())
                found = w;
    return found;
}

} // namespace editorsteps

EditorWalk::EditorWalk(DemoWire &wire, QString pictures)
    : wire_(wire)
    , pictures_(std::move(pictures)) {
    // Deletes the folder with all it holds, so the path must belong to the pictures of this walk
    // alone.
    QDir(pictures_).removeRecursively();
    QDir().mkpath(pictures_);
    // The hook keeps a pointer to this object, and the one set before is stored for the destructor
    // to put back.
    previousHook_ = ZTBox::setTestHook([this](const ZTBoxRequest &r) { return answer(r); });
    // Ten times a second. A modal dialog runs an event loop of its own, in which this timer still
    // fires while the step that opened the dialog is waiting.
    modalTimer_.setInterval(100);
    QObject::connect(&modalTimer_, &QTimer::timeout, [this] { modalTick(); });
    // Pickers answer as a user would: the second entry of a list (the first
    // is often what a new record shows), a date of its own in a calendar.
    Dialog::setShowHook([](Dialog &d) {
        auto *list = d.findChild<QListWidget *>(QStringLiteral("List1"));
        if (!list || list->count() == 0)
            return;
        // With a single entry row 0 is taken, with two or more row 1.
        const int row = list->count() > 1 ? 1 : 0;
        list->setCurrentRow(row);
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    Kundenauswahl::setShowHook([](Kundenauswahl &picker) {
        // The picker is searched first, since its list is read right afterwards; with no hits
        // nothing is chosen and the picker is left as it is.
        picker.search();
        auto *list = picker.findChild<QTreeWidget *>(QStringLiteral("ListView1"));
        if (list && list->topLevelItemCount() > 0)
            picker.choose(list->topLevelItem(list->topLevelItemCount() > 1 ? 1 : 0));
    });
    // Menus that pop up beside a box are dismissed; a row chooses where it
    // needs an entry.
    PopupMenus::setPopupHookForTests([](QMenu *) -> QAction * { return nullptr; });
    fzauswahl::setShowHook([](fzauswahl &picker) {
        picker.search();
        auto *list = picker.findChild<QTreeWidget *>(QStringLiteral("ListView1"));
        if (list && list->topLevelItemCount() > 0)
            picker.choose(list->topLevelItem(list->topLevelItemCount() > 1 ? 1 : 0));
    });
    Kalender::setShowHook([](Kalender &k) {
        if (auto *calendar = k.findChild<QCalendarWidget *>())
            calendar->setSelectedDate(QDate::currentDate());
        // The date has to be selected before this button is clicked, which stands for the user's
        // confirmation.
        if (auto *ok = k.findChild<QToolButton *>(QStringLiteral("Command1")))
            QTest::mouseClick(ok, Qt::LeftButton);
    });
}

EditorWalk::~EditorWalk() {
    Dialog::setShowHook({});
    Kalender::setShowHook({});
    Kundenauswahl::setShowHook({});
    fzauswahl::setShowHook({});
    PopupMenus::setPopupHookForTests({});
    // Only the message box gets its former hook back; the others are set to none above. Until then
    // a message would call into this object.
    ZTBox::setTestHook(std::move(previousHook_));
}

ZTBoxAnswer EditorWalk::answer(const ZTBoxRequest &request) {
    // Recorded before the answer, for findings to quote. simplified() folds line breaks and runs
    // of blanks, so a message stays on one line.
    messages_ << (request.title + QStringLiteral(": ") + request.text.simplified());
    if (request.kind == ZTBoxRequest::Kind::Input)
        return {ZTBox::vbOK, request.defaultText};
    // The first button of the set is the answer, whatever the question. The set must hold at least
    // one, as front() on an empty one is undefined.
    return {ZTBox::buttonSet(request.buttons).front(), std::nullopt};
}

// A dialog no step answers would wait for a person: it is closed and named.
void EditorWalk::modalTick() {
    // A menu can lie over a dialog, so it goes first, and one thing is closed per tick. If
    // something is still open, the next tick deals with it.
    if (QWidget *popup = QApplication::activePopupWidget()) {
        find(QStringLiteral("a menu waited for the user and was closed: %1")
                 .arg(popup->objectName()));
        popup->close();
        return;
    }
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    find(QStringLiteral("a dialog waited for the user and was closed: %1 (%2)")
             .arg(modal->objectName(), modal->windowTitle()));
    modal->close();
}

void EditorWalk::find(const QString &what) {
    // Filed under the editor being walked, so run() has to set editor_ before anything can be
    // reported.
    findings[editor_] << what;
}

void EditorWalk::picture(QWidget *editor, const QString &step) {
    if (!editor)
        return;
    QWidget *frame = editor;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(editor->parentWidget()))
        frame = sub;
    // The frame is grabbed where there is one, so the picture shows the title too. For the row
    // "kundenform" and the step "1-filled" the file is "kundenform-1-filled.png"; a later picture
    // of the same step replaces it.
    frame->grab().save(pictures_ + u'/' + fileNamePart(editor_) + u'-' + step +
                       QStringLiteral(".png"));
}

void EditorWalk::fillEveryField(QWidget *editor, const EditorRow &row) {
    // Counts the controls that can be reached, including those skipped further down, and makes
    // typed texts differ. filled lists those that were really worked on.
    int n = 0;
    QStringList filled;
    std::set<QString> groups;
    for (QWidget *c : formControls(editor)) {
        const QString name = c->objectName();
        const ControlName parsed = parseControlName(name);
        if (name.isEmpty() || row.leftAlone.contains(name) || row.leftAlone.contains(parsed.base))
            continue;
        // Asked again after reach(), because turning to another tab can disable the control.
        if (!c->isEnabled() || !reach(c, editor) || !c->isEnabled())
            continue;
        ++n;
        if (auto *d = qobject_cast<DateTimePicker *>(c)) {
            d->setValue(QDateTime(QDate::currentDate(), QTime(9, 30), Qt::UTC));
        } else if (auto *d = qobject_cast<DateEdit *>(c)) {
            // A day of its own, so that the control's change runs.
            const QDate today = QDate::currentDate();
            d->setFocus();
            d->setValue(d->value() == today ? today.addDays(1) : today);
        } else if (auto *line = qobject_cast<QLineEdit *>(c)) {
            if (line->isReadOnly()) {
                // A read-only box cannot be typed into, so its picker is used and the hooks choose
                // an entry. Without a picker it is left as it is and does not count as filled.
                if (QAbstractButton *picker = pickerOf(line); picker && picker->isEnabled()) {
                    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
                    settle();
                } else {
                    continue;
                }
            } else {
                // A text with umlauts first; a box of another kind refuses
                // it and gets a number, a date.
                // A box that holds a date by its name or by what it shows
                // gets a date, as the user writes it in the server's form.
                static const QRegularExpression dateName(
                    QStringLiteral("datum|date|beginn|ende$|ablauf|gueltig|_von|_bis|^von|^bis"),
                    QRegularExpression::CaseInsensitiveOption);
                QDate shown;
                const bool dateBox =
                    dateName.match(name).hasMatch() || isDateText(line->text(), &shown);
                // Tried in turn until the box keeps one unchanged. For n = 12 these are "Grüße
                // 12", "Ä2", "52" and "2"; a box for two characters cuts the first and takes the
                // second.
                QStringList tries = {QStringLiteral("Grüße %1").arg(n),
                                     QStringLiteral("Ä%1").arg(n % 10), QString::number(40 + n),
                                     QString::number(n % 10)};
                // A box that means a number by its name, whatever it lets in.
                static const QRegularExpression numberName(
                    QStringLiteral(
                        "km|preis|price|betrag|kaution|^sb_|wbw|menge|anzahl|summe|netto|"
                        "brutto|rabatt|prozent|gewicht|kosten"),
                    QRegularExpression::CaseInsensitiveOption);
                // The date is asked about first, so "km_datum", which fits both patterns, gets a
                // date. A number by its name gets 1500 + n, 1512 for n = 12. The general texts
                // stay behind it as further attempts.
                if (dateBox)
                    tries.prepend(QDate::currentDate().toString(Qt::ISODate));
                else if (numberName.match(name).hasMatch())
                    tries.prepend(QString::number(1500 + n));
                if (row.typed.contains(name))
                    tries = {row.typed[name]};
                bool took = false;
                for (const QString &text : tries) {
                    typeText(line, text);
                    // Both tests are needed: the first notices a text that was cut or altered, the
                    // second one that is complete to the eye but not accepted by the validator or
                    // the mask.
                    if (line->text() == text && line->hasAcceptableInput()) {
                        took = true;
                        break;
                    }
                }
                if (!took)
                    line->clear();
                // Leaving the box runs its rules, as the user's next click does.
                editor->setFocus();
                settle();
            }
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(c)) {
            if (plain->isReadOnly())
                continue;
            typeText(plain, QStringLiteral("Zeile %1 mit Ümlaut und ß").arg(n));
        } else if (auto *rich = qobject_cast<QTextEdit *>(c)) {
            if (rich->isReadOnly())
                continue;
            typeText(rich, QStringLiteral("Text %1 für Öl").arg(n));
        } else if (auto *check = qobject_cast<QCheckBox *>(c)) {
            // A box already checked is not clicked, as that would clear it. The click goes to the
            // left edge, onto the mark itself, because the space beside a short caption does not
            // react.
            if (check->checkState() == Qt::Unchecked)
                QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        } else if (auto *option = qobject_cast<QRadioButton *>(c)) {
            // The last button of each group: most often not the one a new
            // record shows.
            if (groups.count(parsed.base))
                continue;
            // Starts with the button at hand and moves on to the last enabled one with the same
            // base name, so there is always one to click.
            QRadioButton *last = option;
            for (QWidget *o : formControls(editor))
                if (auto *r = qobject_cast<QRadioButton *>(o);
                    r && parseControlName(r->objectName()).base == parsed.base && r->isEnabled())
                    last = r;
            groups.insert(parsed.base);
            // The chosen button may lie on another tab than the one that led here.
            reach(last, editor);
            QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(4, last->height() / 2));
        } else if (auto *list = qobject_cast<QListWidget *>(c)) {
            // A list of choices (rights, tenants, industries): the second
            // and the last entry marked, as the user clicks them.
            if (list->count() < 2 || list->selectionMode() == QAbstractItemView::NoSelection)
                continue;
            // In an extended selection a plain click drops the rest, so Ctrl is held there; in a
            // multi-selection each click toggles by itself. A list for one choice stops after the
            // second entry.
            const bool several = list->selectionMode() == QAbstractItemView::MultiSelection ||
                                 list->selectionMode() == QAbstractItemView::ExtendedSelection;
            for (int i : {1, list->count() - 1}) {
                QListWidgetItem *item = list->item(i);
                list->scrollToItem(item);
                const QRect at = list->visualItemRect(item);
                if (item->data(Qt::CheckStateRole).isValid())
                    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked
                                                                          : Qt::Checked);
                else
                    QTest::mouseClick(list->viewport(), Qt::LeftButton,
                                      several && list->selectionMode() ==
                                                     QAbstractItemView::ExtendedSelection
                                          ? Qt::ControlModifier
                                          : Qt::KeyboardModifiers(),
                                      at.center());
                if (!several)
                    break;
            }
        } else if (auto *tree = qobject_cast<QTreeWidget *>(c)) {
            // Rows with a check mark are choices; other lists are no input.
            bool checkable = false;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                if (tree->topLevelItem(i)->data(0, Qt::CheckStateRole).isValid()) {
                    // Rows with an odd index are marked, the others keep their state: of four rows
                    // the second and the fourth. The mark is set directly, without a click.
                    tree->topLevelItem(i)->setCheckState(
                        0, i % 2 ? Qt::Checked : tree->topLevelItem(i)->checkState(0));
                    checkable = true;
                }
            if (!checkable)
                continue;
        } else if (auto *combo = qobject_cast<QComboBox *>(c)) {
            if (combo->count() < 2 && !combo->isEditable())
                continue;
            // With nothing to choose from, an editable combo is typed into. One with entries is
            // moved by keys towards the last, even if it is editable.
            if (combo->isEditable() && combo->count() == 0) {
                typeText(combo->lineEdit(), QStringLiteral("Wahl %1").arg(n));
            } else {
                combo->setFocus();
                const int target = combo->count() - 1;
                while (combo->currentIndex() < target) {
                    const int was = combo->currentIndex();
                    QTest::keyClick(combo, Qt::Key_Down);
                    // Stops where Down no longer moves the entry, which would otherwise loop
                    // without end.
                    if (combo->currentIndex() == was)
                        break;
                }
            }
        } else {
            continue;
        }
        settle();
        filled << name;
        if (qEnvironmentVariableIsSet("ZANTOR_EDITOR_DEBUG"))
            std::fprintf(stderr, "every editor: filled %s: %s\n", qPrintable(name),
                         qPrintable(shownValue(c)));
    }
    notes[editor_] << QStringLiteral("filled %1 controls").arg(filled.size());
}

EditorWalk::Shown EditorWalk::snapshot(QWidget *editor, const EditorRow &row) const {
    Shown out;
    for (QWidget *c : formControls(editor)) {
        const QString name = c->objectName();
        // A box the window keeps hidden is no field the user sees (its
        // tag goes with the save, which the check of "Neu" watches).
        if (name.isEmpty() || c->isHidden() || row.notCompared.contains(name) ||
            row.notCompared.contains(parseControlName(name).base))
            continue;
        // Read through shownValue(), which brings dates and amounts to one form, so two snapshots
        // can be compared as plain text.
        const QString value = shownValue(c);
        if (value != u"?")
            out.emplace_back(name, value);
    }
    return out;
}

std::optional<std::vector<std::pair<QString, QString>>>
EditorWalk::saveAndListen(QWidget *editor, const EditorRow &row, const QString &step) {
    // Empties the record of sent requests, so that what take() returns after the save belongs to
    // this save. The messages are cleared for the same reason.
    wire_.take();
    messages_.clear();
    const bool saved = row.save ? row.save(editor) : editorsteps::pressSave(editor);
    settle();
    std::optional<std::vector<std::pair<QString, QString>>> params;
    // If the request went out several times, the parameters of the last one are kept.
    for (const DemoSent &s : wire_.take())
        if (s.name.compare(row.saveRequest, Qt::CaseInsensitive) == 0)
            params = s.params;
    // Two different failures share this finding: the key was not pressed, or it was pressed and
    // the expected request is missing. The messages shown meanwhile are added, as they often say
    // why.
    if (!saved || !params)
        find(QStringLiteral("%1: the save %2 (%3)")
                 .arg(step,
                      saved ? QStringLiteral("sent no ") + row.saveRequest
                            : QStringLiteral("did not go through"),
                      messages_.join(u"; ")));
    return saved ? params : std::nullopt;
}

void EditorWalk::run(const EditorRow &row) {
    editor_ = row.name;
    std::fprintf(stderr, "every editor: %s\n", qPrintable(editor_));
    // Creates an empty entry, so an editor without findings still appears in the result.
    findings[editor_];
    modalTimer_.start();
    // Stops the timer on each of the returns below. The guard needs its name: an unnamed one would
    // be destroyed at once and stop the timer right here.
    const auto done = qScopeGuard([this] { modalTimer_.stop(); });

    QWidget *editor = row.openNew();
    if (!editor) {
        find(QStringLiteral("the editor did not open for a new record"));
        return;
    }
    settle();
    messages_.clear();
    // first runs before the general filling and fill after it, so what fill types replaces the
    // general texts.
    if (row.first)
        row.first(editor);
    fillEveryField(editor, row);
    if (row.fill)
        row.fill(editor);
    settle();
    // Taken before the save, since the window may show the server's values afterwards. This is
    // what the user entered, and the reopened record is held against it.
    const Shown before = snapshot(editor, row);
    picture(editor, QStringLiteral("1-filled"));
    const auto sent = saveAndListen(editor, row, QStringLiteral("new record"));
    if (!sent) {
        picture(editor, QStringLiteral("1-not-saved"));
        editorsteps::close(editor);
        return;
    }
    const QString id = row.savedId(editor);
    // Without a number there is nothing to look for, so the walk ends here for this editor.
    if (id.isEmpty()) {
        find(QStringLiteral("the saved record shows no number: %1").arg(messages_.join(u"; ")));
        editorsteps::close(editor);
        return;
    }
    notes[editor_] << QStringLiteral("saved as %1 with %2 parameters").arg(id).arg(sent->size());
    if (!row.noNew.isEmpty())
        notes[editor_] << QStringLiteral("no \"Neu\" to check: %1").arg(row.noNew);
    // In this case checkNew() closes the window itself. Either way the editor is closed before the
    // record is opened again, so the values have to come from the load.
    if (row.newOnSaved && row.noNew.isEmpty())
        checkNew(editor, row);
    else
        editorsteps::close(editor);

    messages_.clear();
    QWidget *again = row.reopen(id);
    settle();
    if (!again) {
        find(QStringLiteral("the saved record %1 was not found again: %2")
                 .arg(id, messages_.join(u"; ")));
        return;
    }
    picture(again, QStringLiteral("2-reopened"));
    // Reopening a record should need no message, so one that appears is reported, though the
    // comparison still goes on.
    if (!messages_.isEmpty())
        find(QStringLiteral("reopening showed: %1").arg(messages_.join(u"; ")));
    const Shown after = snapshot(again, row);
    int compared = 0;
    for (const auto &[name, value] : before) {
        // Controls are matched by name, and one missing from the reopened window is not an error;
        // the count in the notes shows how many were really compared.
        const auto it = std::find_if(after.begin(), after.end(),
                                     [&](const auto &a) { return a.first == name; });
        if (it == after.end())
            continue;
        ++compared;
        // A tag that appears only after the load is cut off: with "Meier" before and "Meier #7"
        // now, "Meier" is left and the two are equal.
        QString back = it->second;
        // An id box's tag counts where the filling gave one.
        if (!value.contains(QStringLiteral(" #")))
            back = back.section(QStringLiteral(" #"), 0, 0);
        if (back == value)
            continue;
        // Who dropped it: the save that did not send it, or the load.
        const QString wire = ofWire(*sent, parseControlName(name).base);
        find(QStringLiteral("%1: filled \"%2\", reopened \"%3\" (the save sent \"%4\")")
                 .arg(name, value, back, wire));
    }
    notes[editor_] << QStringLiteral("compared %1 controls").arg(compared);

    // Here "Neu" has been checked already or cannot be checked, so the window is merely closed.
    if (row.newOnSaved || !row.noNew.isEmpty())
        editorsteps::close(again);
    else
        checkNew(again, row);
}

// "Neu" on a window that shows a record, then what a save needs: the save
// must send what the same steps on a new window send.
void EditorWalk::checkNew(QWidget *shown, const EditorRow &row) {
    // A row's own way has no result to check. The general one returns false when no key or button
    // was found or it was disabled, and the steps below go on even then.
    if (row.pressNew)
        row.pressNew(shown);
    else if (!editorsteps::pressNew(shown))
        find(QStringLiteral("the record shown has no \"Neu\""));
    settle();
    if (row.minimal)
        row.minimal(shown);
    picture(shown, QStringLiteral("3-new-after-record"));
    const auto afterNew = saveAndListen(shown, row, QStringLiteral("\"Neu\" after the record"));
    // Closed before the fresh one is asked for, as an editor that shares one window would
    // otherwise hand back the same window with its values.
    editorsteps::close(shown);
    QWidget *fresh = row.openNew();
    if (!fresh || !afterNew)
        return;
    if (row.minimal)
        row.minimal(fresh);
    const auto ofFresh = saveAndListen(fresh, row, QStringLiteral("a new window"));
    editorsteps::close(fresh);
    if (!ofFresh)
        return;
    // Names from both saves, in small letters like the comparison in ofWire(), so a parameter sent
    // by one save alone is looked at too.
    std::set<QString> names;
    for (const auto &[k, v] : *afterNew)
        names.insert(k.toLower());
    for (const auto &[k, v] : *ofFresh)
        names.insert(k.toLower());
    for (const QString &name : names) {
        if (row.varies.contains(name, Qt::CaseInsensitive))
            continue;
        // A value left over from the shown record appears in the first and not in the second. For
        // a name one save did not send, that side is empty, so only a value that is not empty
        // counts as a difference.
        const QString carried = ofWire(*afterNew, name), clean = ofWire(*ofFresh, name);
        if (carried != clean)
            find(QStringLiteral("after \"Neu\" the save sent %1=\"%2\", a new window's \"%3\"")
                     .arg(name, carried, clean));
    }
}
