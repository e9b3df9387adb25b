#pragma once

// Which window the user looks at: the active sub-window, in front of the
// others, with the focus; a dialog that stands in front of its owner. Each
// check returns what is wrong, or the empty text.
//
//   EXPECT_EQ(whyNotInFront(sub), QString());
//   EXPECT_EQ(windowInFront(area), "Kaufverwaltung");

#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Runs what is pending: posted events, timers due now, deferred deletes.
void settle();

// The name of the window in front: the active sub-window when it is also the
// topmost shown; otherwise what stands where.
QString windowInFront(QMdiArea *area);

// The sub-window is the active one, the topmost shown, inside the active
// main window, and the focus is in it.
QString whyNotInFront(QMdiSubWindow *sub);

// The dialog is the active window (within a moment: a large one takes a
// while to show) and has an owner it stays above.
QString whyDialogNotInFront(QWidget *dialog);

// A click on the sub-window's close box, where its title bar draws it.
void clickCloseBox(QMdiSubWindow *sub);
