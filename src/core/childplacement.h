#pragma once

// Where a window goes inside the main window's MDI area: centred in the
// visible area, shrunk to it when larger (a fixed frame keeps its size unless
// asked), never at a negative position that would put its title bar out of
// reach. A window the program placed elsewhere is brought back the same way.
//
//   sub->resize(startSize);
//   childplacement::centreInArea(sub, childplacement::Shrink::UnlessFixed);

class QMdiSubWindow;
class QRect;
class QWidget;

namespace childplacement {

enum class Shrink {
    Never,
    UnlessFixed, // a sizable frame is shrunk, a fixed one keeps its size
    Always       // also a fixed frame, which stays fixed at the smaller size
};

void centreInArea(QMdiSubWindow *sub, Shrink shrink);

// A sub-window that lies outside its area's visible part (or is larger) is
// centred in it as above; one inside stays where it is.
void keepInArea(QMdiSubWindow *sub);

// The same for a top-level window and a rectangle of the screen (the main
// window): a window outside it, or larger, is centred on it and shrunk to it
// unless its size is fixed; its title bar never leaves the rectangle.
void keepInside(QWidget *window, const QRect &area);

// The owner of the modal dialogs: the main window, nullptr before there is one.
QWidget *mainWidget();
// A modal dialog centred on the main window's screen (before there is a main
// window, on the primary screen).
void centreOnMainScreen(QWidget *dialog);

} // namespace childplacement
