#pragma once

// Opens windows one after the other as a user would and looks at each: the
// sub-windows and top-level windows it brings up, the modal dialogs while
// they wait for the user (Escape must close them), the message and input
// boxes shown through ZTBox's hook. What the user opened must be in front
// with the focus, a dialog in front of its owner. In every window the walk
// clicks each tab and looks at every page, opens and closes each picker
// (every "..." button, the calendar buttons) and finds the window where it
// was and in front again, comes back to it from another window, and at last
// presses its own "Abbrechen", "Schließen" or "Beenden", which must close
// it or say why not. Every window leaves a picture.
//
//   WindowWalk walk(mainWindow, picturesFolder);
//   walk.setSize({1280, 800});
//   walk.run("Lieferanten", [] { windows::open("Lieferanten"); });
//   walk.findings   // everything found, with the case and size

#include "core/ztbox.h"
#include "support/windowcheck.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class QAbstractButton;
class QMainWindow;
class QMdiSubWindow;

struct SeenFinding {
    WindowFinding finding;
    QString size;     // "1280x800"
    QString caseName; // what was opened
};

class WindowWalk {
public:
    WindowWalk(QMainWindow *main, QString pictures);
    ~WindowWalk();

    // Puts the main window at the screen's top left with this frame size.
    void setSize(QSize size);
    // Whether the pickers are opened at this size (they do not depend on it).
    void setProbePickers(bool probe) { probePickers_ = probe; }
    // Runs open, inspects what it showed and closes it again.
    void run(const QString &caseName, const std::function<void()> &open);
    // Inspects and closes what is already open (the start-up's windows).
    void runOnShown(const QString &caseName);

    // Runs on each window before it is looked at and closed (a walk over
    // its boxes, say); the window is shown and in front.
    std::function<void(QWidget *frame, QWidget *content)> visit;

    std::vector<SeenFinding> findings;
    // Windows seen per case, and what else a reader should know (error
    // windows, a window that would not close).
    QStringList notes;
    int windowsSeen = 0;

private:
    void walk(const QString &caseName, const std::function<void()> &open, bool takeShown);
    void inspect(QWidget *frame, QWidget *content, bool topLevel);
    void modalTick();
    ZTBoxAnswer messageBox(const ZTBoxRequest &request);
    void inspectBox(QWidget *box, const QString &name);
    void note(const std::vector<WindowFinding> &found);
    void finding(const QWidget *content, const QString &control, const QString &kind,
                 const QString &detail);
    void picture(QWidget *frame, const QString &name);
    void closeAll(const QList<QPointer<QWidget>> &opened);
    WindowCheck check() const;

    // windowwalk_probe.cpp: what the walk does in a window.
    void checkFront(const QList<QMdiSubWindow *> &subs, const QList<QPointer<QWidget>> &tops);
    void checkOnceEach(const QList<QMdiSubWindow *> &subs);
    void checkOpeningSize(QMdiSubWindow *sub, QWidget *content);
    void visitPages(QWidget *frame, QWidget *content);
    void probePickers(QMdiSubWindow *sub, QWidget *content);
    void probePicker(QMdiSubWindow *sub, QWidget *content, QAbstractButton *button);
    void comeBack(QMdiSubWindow *sub, QWidget *content);
    void probeCloseButton(QWidget *frame, QWidget *content);
    // Remembers the windows shown now; closeNew() closes any shown since.
    void rememberShown();
    void closeNew();

    QMainWindow *main_;
    QString pictures_;
    QString size_;
    QSize mainSize_;
    QString case_;
    int pictureNumber_ = 0;
    QTimer modalTimer_;
    QSet<QWidget *> handled_;
    QList<QPointer<QWidget>> modalsSeen_;
    ZTBox::TestHook previousHook_;
    int boxesShown_ = 0;
    bool probePickers_ = true;
    // While a picker is open: the windows that were there before it, and
    // the dialogs already looked at in full (once each at a size).
    bool probing_ = false;
    QList<QPointer<QWidget>> shownBefore_;
    QSet<QString> pickersSeen_;
    QSet<QAbstractButton *> probed_;
};
