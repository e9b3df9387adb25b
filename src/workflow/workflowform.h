#pragma once

// Small builders and helpers the workflow windows share: named controls,
// the light-yellow read-only look and the emptied form a new record starts
// from.

#include <QColor>
#include <QString>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QWidget;

namespace workflowform {

inline const QColor kLocked(255, 255, 192); // read-only box holding an accepted value
inline const QColor kWhite(255, 255, 255);
inline const QColor kGreen(0, 255, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kGrey(224, 224, 224);

QLineEdit *lineBox(QWidget *parent, const QString &name, bool locked = false);
QPlainTextEdit *textBox(QWidget *parent, const QString &name, int lines);
QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption);
QGroupBox *groupFrame(QWidget *parent, const QString &caption);
// A label and its field in the next row of a two-column grid.
void addRow(QGridLayout *grid, const QString &label, QWidget *field);

// The base colour of a box (QPalette::Base), or of a label's background.
void setBackground(QWidget *w, const QColor &colour);
QColor background(const QWidget *w);
// Shows a box read-only on light yellow (locked) or editable on white.
void setLocked(QLineEdit *box, bool locked);

// The lists' column-click rule: a click on the sort column reverses the
// order, a click on another column sorts by it in the current direction;
// sorting goes by the shown texts and starts ascending.
void followColumnClicks(QTreeWidget *list);

// Every bound control of the form back to what a new form shows: boxes
// empty (tags too), check boxes unticked, lists without a choice, dates
// without a value.
void clearControls(QWidget *form);

} // namespace workflowform
