#pragma once

// Colours and looks of the forms' boxes. Colours in the designs are given as
// 0x00BBGGRR; fromBgr turns them into a QColor.

#include <QColor>
#include <QPalette>

class QLineEdit;
class QWidget;

namespace forms {

QColor fromBgr(unsigned bgr);

// Read-only boxes that a picker, a loader or an accepted value fills.
inline constexpr unsigned kLightYellowBgr = 0xC0FFFF;
// Read-only boxes that show data of the record (a year, a locked name).
inline constexpr unsigned kDataYellowBgr = 0x80FFFF;
inline const QColor kLightYellow(255, 255, 192);
inline const QColor kDataYellow(255, 255, 128);
inline const QColor kWhite(255, 255, 255);
inline const QColor kGreen(0, 255, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kGrey(224, 224, 224);

enum class Look {
    Edit,     // free input, in the system colours
    Free,     // free input on white: a box that is locked at times, while free
    ReadOnly, // read-only as designed, in the system colour
    Locked,   // read-only on light yellow
    Data      // read-only on data yellow
};
void setLook(QLineEdit *box, Look look);

// Shows a box read-only on light yellow (locked) or editable on white.
void setLocked(QWidget *box, bool locked);

// One colour role of a widget's palette (the design's BackColor is Base for
// boxes, Window for frames, WindowText for a caption's ForeColor).
void setPaletteColour(QWidget *w, const QColor &colour, QPalette::ColorRole role = QPalette::Base);
QColor paletteColour(const QWidget *w, QPalette::ColorRole role = QPalette::Base);

// The background of a box (Base) or of a label (Window, filled).
void setBackground(QWidget *w, const QColor &colour);
QColor background(const QWidget *w);

} // namespace forms
