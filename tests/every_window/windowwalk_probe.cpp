// What the walk does inside a window: where it stands after opening, each
// tab page, each picker, the user's coming back to it, its own close button.

#include "windowwalk.h"

#include "windowfront.h"

#include "print/pdfprinter.h"
#include "shell/ztwindow.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <functional>

namespace {

// A frame of 300 by 200 at 10,20 reads "10,20 300x200".
QString geometryText(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Drops the mnemonic mark, so "&Abbrechen" compares equal to "Abbrechen".
QString caption(const QAbstractButton *button) {
    return QString(button->text()).remove(u'&').trimmed();
}

// A button that opens a picker: the "..." beside a box, or a picture button
// whose tooltip asks to choose ("Datum wählen", "Kunden suchen").
bool isPickerButton(const QAbstractButton *button) {
    const QWidget *parent = button->parentWidget();
    // Leaves out toggles and the buttons Qt puts into its own controls, such as the scroll arrows
    // of a tab bar. Only the direct parent is looked at.
    if (button->isCheckable() || button->objectName().startsWith(QLatin1String("qt_")) ||
        qobject_cast<const QToolBar *>(parent) || qobject_cast<const QTabBar *>(parent) ||
        qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent))
        return false;
    const QString text = caption(button);
    if (text == u"..." || text == u"…")
        return true;
    // The verb must end the tooltip and follow a space: "Datum wählen" matches, "wählen" alone
    // does not.
    static const QRegularExpression asks(QStringLiteral("\\s(wählen|suchen)$"));
    return text.isEmpty() && !button->icon().isNull() && asks.match(button->toolTip()).hasMatch();
}

// isVisibleTo() rules out controls on tab pages not shown now; the comparison of windows rules out
// those in a child dialog, which findChildren() returns as well.
bool shownIn(const QWidget *w, const QWidget *content) {
    return w->isVisibleTo(content) && w->isEnabled() && w->window() == content->window();
}

} // namespace

void WindowWalk::checkOnceEach(const QList<QMdiSubWindow *> &subs) {
    QSet<QString> seen;
    for (QMdiSubWindow *sub : subs) {
        // Two records of one form differ in their title and may both be open; the same object name
        // with the same title is a second copy. walk() passes only sub-windows that have a widget.
        const QString key = sub->widget()->objectName() + u'|' + sub->windowTitle();
        if (seen.contains(key))
            finding(sub->widget(), QStringLiteral("frame"), QStringLiteral("front"),
                    QStringLiteral("opened twice ('%1')").arg(sub->windowTitle()));
        seen.insert(key);
    }
}

// Top-level windows take precedence: if the case opened a non-modal one, one of these must be
// active and the sub-windows are not judged. Must run before inspect(), which raises each frame.
void WindowWalk::checkFront(const QList<QMdiSubWindow *> &subs,
                            const QList<QPointer<QWidget>> &tops) {
    QWidget *active = QApplication::activeWindow();
    QList<QWidget *> shownTops;
    for (const QPointer<QWidget> &w : tops)
        if (w && w->windowModality() == Qt::NonModal)
            shownTops << w;
    if (!shownTops.isEmpty()) {
        if (!shownTops.contains(active))
            finding(shownTops.last(), QStringLiteral("frame"), QStringLiteral("front"),
                    QStringLiteral("opened behind: the active window is %1")
                        .arg(active ? WindowCheck::nameOf(active) : QStringLiteral("none")));
        return;
    }
    if (subs.isEmpty())
        return;
    QMdiSubWindow *current = subs.first()->mdiArea()->activeSubWindow();
    // If the case opened several sub-windows, any of them may be the active one. If none is, the
    // last stands for them and the reason names the window that is active instead.
    QMdiSubWindow *opened = subs.contains(current) ? current : subs.last();
    const QString why = whyNotInFront(opened);
    if (!why.isEmpty())
        finding(opened->widget(), QStringLiteral("frame"), QStringLiteral("front"),
                QStringLiteral("after opening: ") + why);
}

void WindowWalk::checkOpeningSize(QMdiSubWindow *sub, QWidget *content) {
    QSize designed;
    if (auto *window = qobject_cast<ZTWindow *>(content))
        designed = window->openingSize();
    else if (qobject_cast<PDFPrinter *>(content))
        designed = PDFPrinter::openingSize();
    // Content of another type has no designed size and leaves the QSize invalid; a maximised
    // window has the size of the area.
    if (!designed.isValid() || sub->isMaximized())
        return;
    const QSize room = sub->mdiArea()->viewport()->size();
    // The smaller value in each direction: 900x700 designed in a room of 1200x600 must open at
    // 900x600 or more. A larger frame is accepted.
    const QSize fits = designed.boundedTo(room);
    if (sub->width() < fits.width() || sub->height() < fits.height())
        finding(content, QStringLiteral("frame"), QStringLiteral("placement"),
                QStringLiteral("opened at %1x%2, designed %3x%4 in an area of %5x%6")
                    .arg(sub->width())
                    .arg(sub->height())
                    .arg(designed.width())
                    .arg(designed.height())
                    .arg(room.width())
                    .arg(room.height()));
}

// Clicks through the tabs of every bar shown and runs the check on each page. The page open at the
// start is skipped, since inspect() has checked it already.
void WindowWalk::visitPages(QWidget *frame, QWidget *content) {
    QPointer<QWidget> guard(frame);
    auto *sub = qobject_cast<QMdiSubWindow *>(frame);
    // Shared by all depths: a bar outside the pages is found again from each of them but is walked
    // only once.
    QSet<QTabBar *> visited;
    // Tab bars shown on a page are visited from it, two levels deep.
    std::function<void(int)> visit = [&](int depth) {
        for (QTabBar *bar : content->findChildren<QTabBar *>()) {
            if (!guard || visited.contains(bar) || !shownIn(bar, content) || bar->count() < 2)
                continue;
            visited.insert(bar);
            QPointer<QTabBar> tabs(bar);
            const int start = bar->currentIndex();
            for (int i = 0; i < bar->count(); ++i) {
                if (!guard || !tabs)
                    return;
                if (i == start || !bar->isTabEnabled(i) || !bar->isTabVisible(i))
                    continue;
                // A mouse click rather than setCurrentIndex(), so the page changes the way it does
                // for the user. The handlers it runs may destroy the bar or the window, which is
                // tested again after settle().
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
                settle();
                if (!guard || !tabs)
                    return;
                std::vector<WindowFinding> found = check().run(frame, content);
                for (WindowFinding &f : found)
                    f.detail += QStringLiteral(" (page '%1')").arg(bar->tabText(i));
                note(found);
                // Only now are this page's pickers visible; probed_ keeps those outside the pages
                // from being opened again for every tab.
                if (sub && probePickers_)
                    probePickers(sub, content);
                // The call starts at depth 0, so bars at depths 0, 1 and 2 are walked and nothing
                // below.
                if (depth < 2)
                    visit(depth + 1);
            }
            // Back to the first page: inspect() goes on to probe its pickers and looks for the
            // close button among the controls shown.
            if (guard && tabs && tabs->currentIndex() != start) {
                QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
                                  tabs->tabRect(start).center());
                settle();
            }
        }
    };
    visit(0);
}

void WindowWalk::probePickers(QMdiSubWindow *sub, QWidget *content) {
    QPointer<QMdiSubWindow> guard(sub);
    const QList<QAbstractButton *> buttons = content->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (!guard)
            return;
        if (probed_.contains(b) || !shownIn(b, content) || !isPickerButton(b))
            continue;
        // Entered before the click, so a picker is tried once in a case whatever comes of it.
        probed_.insert(b);
        probePicker(sub, content, b);
    }
}

// Opens one picker, has it closed again and compares the window with its state before. Geometry,
// state and the button's name are taken first, because the click may change or destroy what they
// come from.
void WindowWalk::probePicker(QMdiSubWindow *sub, QWidget *content, QAbstractButton *button) {
    QPointer<QMdiSubWindow> guard(sub);
    const QRect where = sub->geometry();
    // Activation changes during the probe by design, so that flag is masked; what is left shows
    // whether the window was maximised or minimised.
    const Qt::WindowStates state = sub->windowState() & ~Qt::WindowActive;
    const QString control = WindowCheck::nameOf(button);
    sub->mdiArea()->setActiveSubWindow(sub);
    settle();
    // Has to come before the click: closeNew() closes whatever is missing from this list.
    rememberShown();
    probing_ = true;
    // The click may block in the picker's event loop. With the timer running and probing_ set,
    // modalTick() closes what appears there, so the click returns.
    modalTimer_.start();
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    modalTimer_.stop();
    probing_ = false;
    // Takes away what the button opened without waiting for an answer.
    closeNew();
    settle();
    if (!guard) {
        notes << QStringLiteral("%1 (%2): %3 of %4 closed its window")
                     .arg(case_, size_, control, WindowCheck::nameOf(content));
        return;
    }
    // The frame must be exactly where it was: a shift of one pixel is reported.
    if (guard->geometry() != where || (guard->windowState() & ~Qt::WindowActive) != state)
        finding(content, control, QStringLiteral("moved"),
                QStringLiteral("after its picker the frame is at %1, it was at %2")
                    .arg(geometryText(guard->geometry()), geometryText(where)));
    const QString why = whyNotInFront(guard);
    if (!why.isEmpty())
        finding(content, control, QStringLiteral("front"),
                QStringLiteral("after its picker: ") + why);
}

void WindowWalk::comeBack(QMdiSubWindow *sub, QWidget *content) {
    QMdiArea *area = sub->mdiArea();
    const QRect where = sub->geometry();
    const Qt::WindowStates state = sub->windowState() & ~Qt::WindowActive;
    // The user works in another window a while and comes back.
    area->setActiveSubWindow(nullptr);
    settle();
    area->setActiveSubWindow(sub);
    settle();
    if (sub->geometry() != where || (sub->windowState() & ~Qt::WindowActive) != state)
        finding(content, QStringLiteral("frame"), QStringLiteral("moved"),
                QStringLiteral("activated again the frame is at %1, it was at %2")
                    .arg(geometryText(sub->geometry()), geometryText(where)));
}

void WindowWalk::probeCloseButton(QWidget *frame, QWidget *content) {
    static const QStringList closers = {QStringLiteral("Abbrechen"), QStringLiteral("Schließen"),
                                        QStringLiteral("Beenden")};
    QAbstractButton *button = nullptr;
    // Takes the first match in the order of the child list; a window without such a button is not
    // tested.
    for (QAbstractButton *b : content->findChildren<QAbstractButton *>())
        if (shownIn(b, content) && closers.contains(caption(b))) {
            button = b;
            break;
        }
    if (!button)
        return;
    QPointer<QWidget> guard(frame);
    // Copied before the click, which may delete the button along with its window.
    const QString control = WindowCheck::nameOf(button);
    const QString text = caption(button);
    // Counts before the click; a rise in either means the program showed a box or a dialog.
    const int boxes = boxesShown_;
    const qsizetype dialogs = modalsSeen_.size();
    rememberShown();
    modalTimer_.start();
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    modalTimer_.stop();
    const bool told = boxesShown_ != boxes || modalsSeen_.size() != dialogs;
    // Staying open is accepted if something was shown, such as a question the hook answered with
    // No. Only a click without any visible result is a finding.
    if (guard && guard->isVisible() && !told)
        finding(content, control, QStringLiteral("close"),
                QStringLiteral("'%1' neither closes the window nor says why").arg(text));
    closeNew();
}

void WindowWalk::rememberShown() {
    shownBefore_.clear();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shownBefore_ << w;
    // topLevelWidgets() does not list sub-windows, so they are gathered from the area.
    if (QMdiArea *area = main_->findChild<QMdiArea *>())
        for (QMdiSubWindow *sub : area->subWindowList())
            if (sub->isVisible())
                shownBefore_ << sub;
}

// Called after a click, and by modalTick() while a picker still waits in its own loop; closing the
// window it waits for lets that loop end.
void WindowWalk::closeNew() {
    const auto known = [this](const QWidget *w) {
        return std::any_of(shownBefore_.begin(), shownBefore_.end(),
                           [w](const QPointer<QWidget> &p) { return p.data() == w; });
    };
    // Collected first and closed afterwards, because closing changes the lists; one window may
    // take another with it, so each is tested again before its turn.
    QList<QPointer<QWidget>> fresh;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !known(w) && !qobject_cast<QMenu *>(w))
            fresh << w;
    if (QMdiArea *area = main_->findChild<QMdiArea *>())
        for (QMdiSubWindow *sub : area->subWindowList())
            if (sub->isVisible() && !known(sub))
                fresh << sub;
    for (const QPointer<QWidget> &w : fresh)
        if (w && w->isVisible())
            w->close();
}
