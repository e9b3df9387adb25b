#pragma once

// Rules every window of the program follows, whoever made it, installed once
// on the application by the main window:
// - a sub-window opens inside the MDI area's visible part, a dialog or tool
//   window inside the main window (one that is not modal keeps the menu bar
//   clear), shrunk to it when larger, and wide enough for its whole title;
// - a list's column titles show whole when it is first shown;
// - a tool window that is no QDialog closes on Escape, as dialogs do;
// - Enter on a row of a list does what a double click on it does;
// - Down in the search box of a dialog with one list moves into the list.
//
//   windowrules::install(); // in the main window's constructor

namespace windowrules {

void install();

} // namespace windowrules
