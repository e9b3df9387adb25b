#pragma once

// The program's look on top of the platform style: the keyboard reaches the
// menu bar with Alt alone (then the arrow keys), as in every desktop program,
// a button of a few characters ("...", "?") is as wide as they need, and
// every toolbar has the program's light blue background. A window opened
// again finds the pictures of its controls and icons in Qt's pixmap cache.
//
//   uistyle::install(); // once, after the QApplication

namespace uistyle {

void install();

} // namespace uistyle
