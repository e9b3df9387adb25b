#pragma once

// Everything a user would find unfinished in one shown window, as findings
// that name the window, the control and the kind of fault:
//
//   WindowCheck check;
//   check.area = mainWindowArea;       // where the window must stay
//   for (const WindowFinding &f : check.run(frame, content)) ...
//
// Kinds: "cut" (a text gets less room than it needs: label, button, check and
// radio box, group box title, tab, column header, list cell, line edit value,
// window title), "overlap", "placement" (outside the area, larger than it,
// content left in a corner of a larger frame), "band" (a toolbar control
// with neither text nor picture, a toolbar or button band without controls),
// "language" (a calendar that does not speak the session language), "close"
// (no close button). The Escape check needs the event loop: see
// closesOnEscape().

#include <QRect>
#include <QString>

#include <vector>

class QFileDialog;
class QMessageBox;
class QWidget;

struct WindowFinding {
    QString window;  // the window's name
    QString control; // the control's name, its class and text when it has none
    QString kind;
    QString detail; // what was measured, for the reader
};

class WindowCheck {
public:
    // Global rectangle the window's frame must stay inside; empty: not checked.
    QRect area;
    // Global rectangle a window that is not modal must not cover (the menu bar).
    QRect keepClear;
    // Two-letter code of the session language ("de").
    QString language = QStringLiteral("de");

    // frame: what the user moves (the sub-window, or the top-level window);
    // content: the window's own widget inside it (the same for a dialog).
    std::vector<WindowFinding> run(QWidget *frame, QWidget *content) const;

    // A message box as it is shown: its title and text.
    std::vector<WindowFinding> runMessageBox(QMessageBox *box) const;

    // Maximises a sub-window or grows a top-level window and looks whether
    // its controls follow; the frame is put back as it was.
    std::vector<WindowFinding> checkGrown(QWidget *frame, QWidget *content) const;

    // The name a finding uses for a widget.
    static QString nameOf(const QWidget *w);
};

// Sends Escape to the window's focus widget as a user would press it and
// tells whether the window closed (is hidden or gone) afterwards.
bool closesOnEscape(QWidget *window);

// Every calendar of the window (date edits with a popup included) in the
// language of the code: month and day names compared with that locale's.
std::vector<WindowFinding> calendarLanguage(QWidget *window, const QString &language);

// The file dialog in the language of the code: its labels as Qt's own
// catalogue of that language words them, its date column in that locale.
std::vector<WindowFinding> fileDialogLanguage(QFileDialog *dialog, const QString &language);
