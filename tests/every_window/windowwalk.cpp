/*
 * Drives one case at a time: lists what is shown, runs the opener, takes what is new as the case's
 * windows, inspects each and closes them all. Code that blocks in a modal dialog is served from
 * inside its event loop by modalTimer_, whose tick inspects the dialog and ends it; ZTBox requests
 * come through the hook and are answered without blocking. setSize() has to come before the first
 * case, since it sets the size the cases are held to and creates the picture folder. Findings and
 * notes carry case_ and size_, which therefore must be current before anything is inspected.
 */
#include "windowwalk.h"

#include "windowfront.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

// The walk needs an MDI area in the main window and takes the first one found.
QMdiArea *areaOf(QMainWindow *main) {
    return main->findChild<QMdiArea *>();
}

// A window the user answers and dismisses: a dialog, a tool window.
bool dialogLike(const QWidget *w) {
    const Qt::WindowType type = w->windowType();
    return qobject_cast<const QDialog *>(w) || type == Qt::Dialog || type == Qt::Tool ||
           type == Qt::Sheet;
}

// A QPointer whose widget died is null and matches nothing, so a new widget at a reused address is
// not taken for the old one.
bool contains(const QList<QPointer<QWidget>> &list, const QWidget *w) {
    return std::any_of(list.begin(), list.end(),
                       [w](const QPointer<QWidget> &p) { return p && p.data() == w; });
}

// Each run of other characters becomes one underscore, umlauts included: "Fahrzeugverwaltung
// loadFahrzeug 1" gives "Fahrzeugverwaltung_loadFahrzeug_1", "Schließen" gives "Schlie_en".
QString fileNamePart(QString text) {
    text.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    return text.left(60);
}

} // namespace

WindowWalk::WindowWalk(QMainWindow *main, QString pictures)
    : main_(main)
    , pictures_(std::move(pictures)) {
    modalTimer_.setInterval(40);
    QObject::connect(&modalTimer_, &QTimer::timeout, main_, [this] { modalTick(); });
    // The hook holds this object, so the destructor has to put the previous one back.
    previousHook_ = ZTBox::setTestHook([this](const ZTBoxRequest &r) { return messageBox(r); });
}

WindowWalk::~WindowWalk() {
    ZTBox::setTestHook(std::move(previousHook_));
}

void WindowWalk::setSize(QSize size) {
    size_ = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    mainSize_ = size;
    main_->showNormal();
    main_->move(0, 0);
    main_->resize(size);
    settle();
    // Dialogs reached through pickers get their full inspection again at the new size.
    pickersSeen_.clear();
    QDir().mkpath(pictures_ + u'/' + size_);
}

WindowCheck WindowWalk::check() const {
    WindowCheck c;
    c.area = main_->frameGeometry();
    if (QMenuBar *bar = main_->menuBar())
        c.keepClear = QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    return c;
}

void WindowWalk::run(const QString &caseName, const std::function<void()> &open) {
    walk(caseName, open, false);
}

void WindowWalk::runOnShown(const QString &caseName) {
    walk(caseName, {}, true);
}

void WindowWalk::walk(const QString &caseName, const std::function<void()> &open, bool takeShown) {
    // Every case meets the main window at the size of the run, whatever
    // the case before did to it.
    if (main_->isMaximized() || main_->isFullScreen() || main_->size() != mainSize_) {
        // case_ still names the case before, the one that left the window like this; it is set to
        // the new case only below.
        notes << QStringLiteral("%1 (%2): the main window was left %3x%4%5")
                     .arg(case_, size_)
                     .arg(main_->width())
                     .arg(main_->height())
                     .arg(main_->isMaximized() ? QStringLiteral(", maximised") : QString());
        main_->showNormal();
        main_->move(0, 0);
        main_->resize(mainSize_);
        settle();
    }
    case_ = caseName;
    QMdiArea *area = areaOf(main_);
    QList<QMdiSubWindow *> subsBefore;
    QList<QPointer<QWidget>> before;
    // With takeShown both lists stay empty, so everything visible except the main window counts as
    // opened by the case.
    if (!takeShown) {
        subsBefore = area->subWindowList();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before << w;
    }
    modalsSeen_.clear();
    // Started before open(), which may not return until a modal dialog is answered; the ticks then
    // arrive in the dialog's own event loop.
    modalTimer_.start();
    if (open)
        open();
    settle();
    modalTimer_.stop();

    QList<QMdiSubWindow *> subs;
    for (QMdiSubWindow *sub : area->subWindowList())
        if (!subsBefore.contains(sub) && sub->isVisible() && sub->widget())
            subs << sub;
    QList<QPointer<QWidget>> tops;
    // Dialogs in modalsSeen_ were inspected while they waited, and menus are no windows of the
    // case.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != main_ && !contains(before, w) && !qobject_cast<QMenu *>(w) &&
            !contains(modalsSeen_, w))
            tops << w;
    // Before anything is raised or clicked: where the case left them.
    if (!takeShown)
        checkFront(subs, tops);
    checkOnceEach(subs);
    // Holds bare button addresses, which a later case's buttons may reuse.
    probed_.clear();

    // Inspecting one window may close another (Escape, a close handler).
    QList<QPointer<QWidget>> opened;
    for (QMdiSubWindow *sub : subs)
        opened << sub;
    for (const QPointer<QWidget> &w : tops)
        opened << w;
    for (const QPointer<QWidget> &w : opened) {
        if (!w || !w->isVisible())
            continue;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w.data()))
            inspect(sub, sub->widget(), false);
        else
            inspect(w, w, true);
    }
    // Message and input boxes are not in modalsSeen_, so a case that shows nothing else gets this
    // note as well.
    if (opened.isEmpty() && modalsSeen_.isEmpty())
        notes << QStringLiteral("%1 (%2): no window opened").arg(case_, size_);
    closeAll(opened);
}

void WindowWalk::closeAll(const QList<QPointer<QWidget>> &opened) {
    for (const QPointer<QWidget> &w : opened)
        if (w && w->isVisible())
            w->close();
    settle();
    // A close handler may refuse. Such a window is deleted, or it would still stand there in the
    // next case; its name is taken while it lives.
    for (const QPointer<QWidget> &w : opened)
        if (w && w->isVisible()) {
            notes << QStringLiteral("%1 (%2): %3 refused to close; deleted")
                         .arg(case_, size_, WindowCheck::nameOf(w));
            delete w.data();
        }
    settle();
}

// The order matters: the opening size is read before anything can change it, the checks and the
// picture come before pages and pickers are clicked, and the attempt to close comes last. Each
// step that clicks may destroy the frame, hence the guard.
void WindowWalk::inspect(QWidget *frame, QWidget *content, bool topLevel) {
    ++windowsSeen;
    QPointer<QWidget> guard(frame);
    auto *sub = qobject_cast<QMdiSubWindow *>(frame);
    if (sub)
        checkOpeningSize(sub, content);
    frame->raise();
    settle();
    if (visit) {
        QPointer<QWidget> guard(frame);
        visit(frame, content);
        settle();
        if (!guard)
            return;
    }
    const WindowCheck c = check();
    std::vector<WindowFinding> found = c.run(frame, content);
    if (auto *files = qobject_cast<QFileDialog *>(frame))
        for (const WindowFinding &f : fileDialogLanguage(files, c.language))
            found.push_back(f);
    for (const WindowFinding &f : c.checkGrown(frame, content))
        found.push_back(f);
    note(found);
    picture(frame, WindowCheck::nameOf(content));
    // Read now, because the page visits may destroy the frame. A modal window that is not
    // dialog-like gets neither closing test; modalTick() ends it.
    const bool modal = topLevel && frame->windowModality() != Qt::NonModal;
    visitPages(frame, content);
    if (guard && sub && probePickers_) {
        probePickers(sub, content);
        if (guard)
            comeBack(sub, content);
    }
    if (!guard)
        return;
    if (topLevel && dialogLike(frame)) {
        if (!closesOnEscape(frame))
            finding(content, QStringLiteral("Escape"), QStringLiteral("escape"),
                    QStringLiteral("the dialog stays open on Escape"));
    } else if (!modal) {
        probeCloseButton(frame, content);
    }
}

// Does one thing a tick: a popup closed now may uncover a dialog, which the next tick finds 40 ms
// later.
void WindowWalk::modalTick() {
    // A picker's choice list is a popup menu; a page that waits for its
    // answer is no modal dialog: both give way as a user's Escape would.
    if (probing_)
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal && probing_)
        closeNew();
    // Boxes marked zt_measured belong to inspectBox(), which looks at them itself.
    if (!modal || !modal->isVisible() || contains(modalsSeen_, modal) ||
        modal->property("zt_measured").toBool())
        return;
    modalsSeen_ << modal;
    // Inspecting runs events, and a tick among them would enter this method again.
    modalTimer_.stop();
    QPointer<QWidget> guard(modal);
    const QString why = whyDialogNotInFront(modal);
    if (!why.isEmpty())
        finding(modal, QStringLiteral("frame"), QStringLiteral("front"), why);
    // A picker of many windows is looked at in full once at a size.
    const bool probing = std::exchange(probing_, false);
    // Outside a picker every dialog is inspected. Inside one, a dialog that five buttons open is
    // checked five times for being in front, but in full only the first time.
    if (!probing || !pickersSeen_.contains(WindowCheck::nameOf(modal))) {
        pickersSeen_.insert(WindowCheck::nameOf(modal));
        inspect(modal, modal, true);
    }
    probing_ = probing;
    // What Escape did not close, the close box does; a dialog that still
    // waits is ended.
    if (guard && guard->isVisible())
        guard->close();
    // close() can be refused too. The opener's call returns only when the dialog's loop ends, so
    // reject() or hide() ends it.
    if (guard && guard->isVisible()) {
        if (auto *dialog = qobject_cast<QDialog *>(guard.data()))
            dialog->reject();
        else
            guard->hide();
    }
    modalTimer_.start();
}

void WindowWalk::inspectBox(QWidget *box, const QString &name) {
    // Set before show(), because settle() may let modalTick() run while the box is visible.
    box->setProperty("zt_measured", true);
    box->show();
    settle();
    ++windowsSeen;
    // probeCloseButton() compares this count to learn whether a click made the program speak up.
    ++boxesShown_;
    std::vector<WindowFinding> found = check().run(box, box);
    const QString why = whyDialogNotInFront(box);
    if (!why.isEmpty())
        found.push_back({name, QStringLiteral("frame"), QStringLiteral("front"), why});
    // Boxes are told apart by their title, not by the widget's name.
    for (WindowFinding &f : found)
        f.window = name;
    picture(box, name);
    box->hide();
    note(found);
}

// Shows the box only to measure it and answers at once, so the caller goes on as if the user had
// clicked. An input box is cancelled without a text.
ZTBoxAnswer WindowWalk::messageBox(const ZTBoxRequest &request) {
    if (request.kind == ZTBoxRequest::Kind::Input) {
        inspectBox(ZTBox::makeInputBox(request, ZTBox::ownerWindow()).get(),
                   QStringLiteral("input box '%1'").arg(request.title));
        notes << QStringLiteral("%1 (%2): input box '%3': %4")
                     .arg(case_, size_, request.title, request.text);
        return {ZTBox::vbCancel, std::nullopt};
    }
    inspectBox(ZTBox::makeBox(request, ZTBox::ownerWindow()).get(),
               QStringLiteral("message box '%1'").arg(request.title));
    notes << QStringLiteral("%1 (%2): message box '%3': %4")
                 .arg(case_, size_, request.title,
                      QString(request.text).replace(QLatin1String("\r\n"), QLatin1String(" ")));
    // A question on the way out does not save: No where there is one.
    const std::vector<int> set = ZTBox::buttonSet(request.buttons);
    // Yes/No/Cancel gives No; a set without No gives its default answer.
    if (std::find(set.begin(), set.end(), int(ZTBox::vbNo)) != set.end())
        return {ZTBox::vbNo, std::nullopt};
    return {ZTBox::defaultAnswer(request.buttons), std::nullopt};
}

void WindowWalk::note(const std::vector<WindowFinding> &found) {
    for (const WindowFinding &f : found) {
        // The detail is not compared: the same kind of finding on the same control is kept once
        // per case and size, with the text it had first, even if a later tab page adds its own
        // name.
        const bool again = std::any_of(findings.begin(), findings.end(), [&](const SeenFinding &s) {
            return s.size == size_ && s.caseName == case_ && s.finding.window == f.window &&
                   s.finding.control == f.control && s.finding.kind == f.kind;
        });
        if (!again)
            findings.push_back({f, size_, case_});
    }
}

void WindowWalk::finding(const QWidget *content, const QString &control, const QString &kind,
                         const QString &detail) {
    note({{WindowCheck::nameOf(content), control, kind, detail}});
}

// The number runs on over all cases and sizes, padded to three digits (7 gives 007), so the files
// sort in the order of the walk. grab() renders the widget itself, so windows lying over it do not
// show.
void WindowWalk::picture(QWidget *frame, const QString &name) {
    const QString file = QStringLiteral("%1/%2/%3-%4-%5.png")
                             .arg(pictures_, size_)
                             .arg(++pictureNumber_, 3, 10, QChar(u'0'))
                             .arg(fileNamePart(case_), fileNamePart(name));
    frame->grab().save(file);
}
