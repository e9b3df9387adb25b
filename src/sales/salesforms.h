#pragma once

// Small builders the sales windows share: named boxes in the designs'
// looks, captions, image buttons with the main window's pictures, twips at
// the widget edge and the fonts the designs name.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace salesforms {

// Twips of the design in pixels of this screen.
int twipsX(int twips);
int twipsY(int twips);

enum class Look {
    Edit,     // free input on white
    ReadOnly, // read-only on white
    Data      // read-only data on light yellow
};
QLineEdit *lineBox(QWidget *parent, const char *name, Look look);
QLabel *caption(QWidget *parent, const char *text);
// A button showing a picture of the main window's image list (else the
// icon theme's picture of that name), with its tool tip.
QPushButton *imageButton(QWidget *parent, const char *name, const char *image,
                         const QString &tooltip);

void setBackground(QWidget *w, const QColor &colour, QPalette::ColorRole role);
QColor background(const QWidget *w, QPalette::ColorRole role = QPalette::Base);
QFont verdana(int points);

} // namespace salesforms
