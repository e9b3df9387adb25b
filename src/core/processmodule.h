#pragma once

class QWidget;

// Single instance, bringing the main window forward, centring a window.
namespace ProcessModule {

// True when another process of this program runs for the same user: its
// executable name contains ours (letter case ignored), followed by the end of
// the name or a ".", and it is not this process. Other users' copies and
// programs that only begin with our name never count.
bool otherInstanceRunning();

// Shows the main window maximised, then maximises, shows and raises window
// and asks for the focus (a window manager may refuse it).
void bringToFront(QWidget *window);

// Moves form, keeping its size, to the middle of its screen. A form inside an
// MDI area moves its sub-window, by the same screen-based formula.
void centerForm(QWidget *form);

} // namespace ProcessModule
