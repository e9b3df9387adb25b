#include "core/windowrules.h"

#include "core/childplacement.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "platform/ui/uistyle.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace windowrules {
namespace {

const char *const kEscapeAction = "zt_closeOnEscape";

QMainWindow *mainFrame() {
    HauptInterface *main = mainWindow();
    return main ? qobject_cast<QMainWindow *>(main->widget()) : nullptr;
}

// A window the user answers and dismisses: a dialog or a tool window.
bool dialogLike(const QWidget *w) {
    const Qt::WindowType type = w->windowType();
    return qobject_cast<const QDialog *>(w) || type == Qt::Dialog || type == Qt::Tool;
}

// Where a window may stand: a modal one anywhere over the main window, one
// that is not modal below its menu bar, over the MDI area.
QRect roomFor(const QWidget *window, QMainWindow *main) {
    if (window->windowModality() != Qt::NonModal)
        return main->frameGeometry();
    auto *area = main->findChild<QMdiArea *>();
    if (!area || !area->isVisible())
        return main->frameGeometry();
    return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
}

// The desktop's title bar shows the whole title: a bold title beside the
// icon and the frame's buttons. A narrower window grows, a fixed one too.
void fitTitle(QWidget *window) {
    // A message box sizes itself on every layout pass; ZTBox widens it.
    if (window->windowTitle().isEmpty() || window->isMaximized() ||
        qobject_cast<QMessageBox *>(window))
        return;
    const int decoration = window->frameGeometry().width() - window->width();
    const int needed = uistyle::titleBarWidth(window, window->windowTitle()) - decoration;
    if (window->width() >= needed)
        return;
    if (window->minimumWidth() == window->maximumWidth())
        window->setFixedWidth(needed);
    else if (window->maximumWidth() >= needed)
        window->resize(needed, window->height());
}

// A list's column titles show whole: a column narrower than its title grows
// when the list is first shown; none shrinks.
void fitTitles(QHeaderView *header) {
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    for (int i = 0; i < header->count(); ++i)
        if (!header->isSectionHidden(i) && header->sectionSize(i) > 0 &&
            header->sectionResizeMode(i) == QHeaderView::Interactive &&
            header->sectionSize(i) < header->sectionSizeHint(i))
            header->resizeSection(i, header->sectionSizeHint(i));
}

void placeLater(QWidget *w) {
    // After the show has run to its end: the caller may still move it.
    QTimer::singleShot(0, w, [window = QPointer<QWidget>(w)] {
        if (!window || !window->isVisible())
            return;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window.data())) {
            childplacement::keepInArea(sub);
            return;
        }
        fitTitle(window);
        QMainWindow *main = mainFrame();
        if (main && main->isVisible() && window != main)
            childplacement::keepInside(window, roomFor(window, main));
    });
}

void closeOnEscape(QWidget *window) {
    if (window->findChild<QAction *>(QString::fromLatin1(kEscapeAction),
                                     Qt::FindDirectChildrenOnly))
        return;
    auto *escape = new QAction(window);
    escape->setObjectName(QString::fromLatin1(kEscapeAction));
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(escape, &QAction::triggered, window, &QWidget::close);
    window->addAction(escape);
}

// Enter on a list row: the same press, release and double click a mouse
// gives at the row, so every handler of the double click runs.
bool enterAsDoubleClick(QAbstractItemView *view) {
    const QModelIndex current = view->currentIndex();
    // An open editor has the keys itself; the view gets them only between edits.
    if (!current.isValid())
        return false;
    // A list filled a moment ago lays out its rows only when it next paints.
    if (view->visualRect(current).isEmpty())
        view->doItemsLayout();
    view->scrollTo(current);
    const QRect row = view->visualRect(current);
    if (row.isEmpty())
        return false;
    QWidget *viewport = view->viewport();
    const QPoint at = row.center();
    const QPoint global = viewport->mapToGlobal(at);
    QPointer<QWidget> alive(viewport);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        if (!alive)
            break;
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    return true;
}

// Down in a dialog's search box: into the one list the dialog shows.
bool downIntoList(QLineEdit *edit) {
    if (qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) ||
        qobject_cast<QComboBox *>(edit->parentWidget()) ||
        (edit->completer() && edit->completer()->popup() &&
         edit->completer()->popup()->isVisible()))
        return false;
    QWidget *window = edit->window();
    if (!qobject_cast<QDialog *>(window))
        return false;
    QAbstractItemView *list = nullptr;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (!view->isVisibleTo(window) || view->window() != window ||
            qobject_cast<QHeaderView *>(view) ||
            view->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (list)
            return false;
        list = view;
    }
    if (!list || !list->model() || list->model()->rowCount() == 0)
        return false;
    list->setFocus(Qt::TabFocusReason);
    if (!list->currentIndex().isValid())
        list->setCurrentIndex(list->model()->index(0, 0));
    return true;
}

// A modal window stands in front of the window that asked: the desktop keeps
// it above that window (one made without an owner could go behind the main
// window) and it has the keys. When it goes, it hands the asker back its
// activation: the desktop does not always, and without it the next key or
// click reaches nothing.
class ModalInFront : public QObject {
public:
    ModalInFront(QWidget *modal, QWidget *asker)
        : QObject(modal)
        , modal_(modal)
        , asker_(asker) {
        setObjectName(name());
        modal->installEventFilter(this);
    }
    static QString name() { return QStringLiteral("zt_modalInFront"); }

    // At its show event, before the desktop maps it.
    static void watch(QWidget *modal) {
        if (modal->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly))
            return;
        // Shown while nothing is active (one modal right after another): the
        // main window asked.
        QWidget *asker = QApplication::activeWindow();
        if (!asker || asker == modal || !asker->isVisible())
            asker = mainFrame() && mainFrame()->isVisible() ? mainFrame() : nullptr;
        if (QWindow *handle = modal->windowHandle();
            handle && !handle->transientParent() && asker && asker != modal)
            handle->setTransientParent(asker->windowHandle());
        auto *self = new ModalInFront(modal, asker);
        QTimer::singleShot(0, self, [self] { self->activate(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Hide || watched != parent())
            return false;
        QTimer::singleShot(0, qApp, [asker = asker_] {
            // Unless something else took it, or another modal waits.
            const QWidget *active = QApplication::activeWindow();
            if (asker && asker->isVisible() && !QApplication::activeModalWidget() &&
                (!active || !active->isVisible()))
                asker->activateWindow();
        });
        deleteLater();
        return false;
    }

private:
    void activate() {
        if (modal_ && modal_->isVisible() && QApplication::activeModalWidget() == modal_ &&
            QApplication::activeWindow() != modal_) {
            modal_->raise();
            modal_->activateWindow();
        }
    }

    QPointer<QWidget> modal_;
    QPointer<QWidget> asker_;
};

class Rules : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Show:
            if (auto *w = qobject_cast<QWidget *>(watched))
                shown(w);
            break;
        case QEvent::KeyPress:
            return keyPressed(watched, static_cast<QKeyEvent *>(event));
        default:
            break;
        }
        return false;
    }

private:
    static void shown(QWidget *w) {
        if (auto *header = qobject_cast<QHeaderView *>(w)) {
            fitTitles(header);
            return;
        }
        if (qobject_cast<QMdiSubWindow *>(w)) {
            placeLater(w);
            return;
        }
        if (!w->isWindow() || !dialogLike(w) || w == mainFrame())
            return;
        if (w->windowModality() != Qt::NonModal)
            ModalInFront::watch(w);
        placeLater(w);
        if (!qobject_cast<QDialog *>(w))
            closeOnEscape(w);
    }

    static bool keyPressed(QObject *watched, QKeyEvent *key) {
        if ((key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier)
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            auto *view = qobject_cast<QAbstractItemView *>(watched);
            return view && !view->objectName().startsWith(QLatin1String("qt_")) &&
                   enterAsDoubleClick(view);
        }
        if (key->key() == Qt::Key_Down)
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                return downIntoList(edit);
        return false;
    }
};

} // namespace

void install() {
    static QPointer<Rules> rules;
    if (rules || !qApp)
        return;
    rules = new Rules(qApp);
    qApp->installEventFilter(rules);
    uistyle::install();
}

} // namespace windowrules
