#pragma once

// The program's look on top of the platform style: the keyboard reaches the
// menu bar with Alt alone (then the arrow keys), as in every desktop program,
// a button of a few characters ("...", "?") is as wide as they need, and
// every toolbar has the program's light blue background. A window opened
// again finds the pictures of its controls and icons in Qt's pixmap cache.
//
//   uistyle::install(); // once, after the QApplication

class QString;
class QWidget;

namespace uistyle {

void install();

// The outer width a desktop title bar needs to show a window's whole title:
// the title in the bold title font (desktops draw it larger than the
// program's own font), the window icon and the frame's buttons.
int titleBarWidth(const QWidget *window, const QString &title);

} // namespace uistyle
