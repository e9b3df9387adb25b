#pragma once

// What a user would find wrong with a shown window: a text cut because its
// label, button or tab gets less room than the text needs, or a window that
// cannot be closed from its frame.
//
//   dialog.show();
//   EXPECT_THAT(layoutProblems(&dialog), ::testing::IsEmpty());
//
// Only widgets visible in the window count; for a child window of the main
// window pass the widget inside the QMdiSubWindow, its frame is checked too.

#include <QString>

#include <string>
#include <vector>

class QWidget;

// One problem with the widget it was found on: text is the text that does not
// fit (or the other widget's name for an overlap), line the readable line.
struct LayoutProblem {
    const QWidget *widget;
    QString text;
    QString line;
    bool overlap;
};

// Each problem as one readable line ("Label1(0) 'Benutzername' needs 84 px,
// has 80"); empty when there is none. Lets pending layout requests run first.
std::vector<std::string> layoutProblems(QWidget *window);
// The same text and overlap problems (not the close button), by widget.
std::vector<LayoutProblem> layoutProblemsOf(QWidget *window);

// A frame the user can close: close box and system menu; for a top-level
// window also a title bar (no popup frame).
bool hasCloseButton(const QWidget *frame);
