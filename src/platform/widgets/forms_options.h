#pragma once

// Option groups: buttons that share one name and carry their index in it,
// "zahlart(0)", "zahlart(1)", ... (the binding sends the chosen one's index).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class QButtonGroup;
class QGroupBox;
class QRadioButton;
class QWidget;

namespace forms {

// "name(index)".
QString optionName(const QString &name, int index);

// A frame titled `title` holding the buttons name(index) with their
// captions, in the order given, one under the other (or side by side); the
// first one is chosen.
QGroupBox *optionFrame(QWidget *parent, const QString &name, const QString &title,
                       const QList<QPair<int, QString>> &buttons, bool vertical = true);
// Buttons name(0), name(1), ... in one QButtonGroup (ids the indices),
// none chosen; the caller places them.
QList<QRadioButton *> optionGroup(QWidget *parent, const QString &name,
                                  const QStringList &captions);

// The index of the chosen button, none when none is.
std::optional<int> chosen(const QButtonGroup *group);
// Chooses the button with that id; the group's handlers run as on a click.
void choose(QButtonGroup *group, int id);
// No button chosen (an exclusive group never lets its last button go by
// itself); no rule runs, as no button is chosen. Gaps in the list allowed.
void clearChoice(QButtonGroup *group);
void clearChoice(const QList<QRadioButton *> &buttons);

} // namespace forms
