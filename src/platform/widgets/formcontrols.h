#pragma once

#include <QList>

class QWidget;

// The controls of a form in the form's order (depth first, children in
// creation order). Qt's own inner widgets (a spin box's line edit, a combo
// box's view, a calendar's buttons, a tab widget's bar, scroll bars) are not
// controls and are not listed; separate windows (dialogs, popup menus) are
// not walked into. The form itself is not in the list.
QList<QWidget *> formControls(QWidget *form);

// Widgets that Qt creates inside a composite widget carry names beginning
// with "qt_".
bool isQtInternal(const QWidget *widget);
