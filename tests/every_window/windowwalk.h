#pragma once

// Opens windows one after the other as a user would and looks at each: the
// sub-windows and top-level windows it brings up, the modal dialogs while
// they wait for the user (Escape must close them), the message boxes shown
// through ZTBox's hook. Every window leaves a picture.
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

class QMainWindow;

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
    void note(const std::vector<WindowFinding> &found);
    void picture(QWidget *frame, const QString &name);
    void closeAll(const QList<QPointer<QWidget>> &opened);
    WindowCheck check() const;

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
};
