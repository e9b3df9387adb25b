#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QObject;
class QTreeWidgetItem;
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

// A member of a control array carries its index in its name: "zahlart(2)".
struct ControlName {
    QString base;
    std::optional<int> index;
};
ControlName parseControlName(const QString &objectName);

// The free text "tag" that the forms set on a control when they are designed
// ("itemdata", "listvalue", the id of an "id_" box). Kept in the dynamic
// property "tag".
QString controlTag(const QObject *control);
void setControlTag(QObject *control, const QString &tag);

// The tag of a list item (the record's id): data of column 0, Qt::UserRole.
QString itemTag(const QTreeWidgetItem *item);
void setItemTag(QTreeWidgetItem *item, const QString &tag);

// The text of a text box, single-line (QLineEdit) or multi-line
// (QPlainTextEdit); other widgets read as empty and ignore a new text.
QString boxText(const QWidget *box);
void setBoxText(QWidget *box, const QString &text);
