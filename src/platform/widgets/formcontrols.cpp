/*
 * Walks a form's widget tree and keeps the conventions by which its controls are named, tagged and
 * filled. The recursive descent appends to one shared list, so a container comes before its
 * contents, and a null form gives an empty list. Nothing is cached here: tags live on the widget
 * or item itself, and the box functions pick their access by the widget's runtime type.
 */
#include "platform/widgets/formcontrols.h"

#include "platform/widgets/plaintextedit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWidget>

namespace {

// Composite widgets whose children are all Qt's own.
bool isLeaf(const QWidget *w) {
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QCalendarWidget *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w) ||
           qobject_cast<const QScrollBar *>(w) || qobject_cast<const QMenuBar *>(w) ||
           qobject_cast<const QMenu *>(w);
}

void walk(QWidget *parent, QList<QWidget *> &out) {
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;
        // A tab widget's page stack is internal, its pages are not.
        if (!isQtInternal(w))
            out.append(w);
        // Listing and descending are separate decisions: a spin box is listed but not entered,
        // while a tab widget's "qt_" stack is entered but not listed.
        if (!isLeaf(w))
            walk(w, out);
    }
}

} // namespace

bool isQtInternal(const QWidget *widget) {
    return widget->objectName().startsWith(QLatin1String("qt_"));
}

QList<QWidget *> formControls(QWidget *form) {
    QList<QWidget *> out;
    if (form)
        walk(form, out);
    return out;
}

// "zahlart(2)" has its bracket at 7 and size 10, so mid(8, 1) yields "2" and the base is
// "zahlart". Names such as "(2)", "a()" or "a(-1)" come back whole, without an index.
ControlName parseControlName(const QString &objectName) {
    if (objectName.endsWith(u')')) {
        const qsizetype open = objectName.lastIndexOf(u'(');
        if (open > 0) {
            bool ok = false;
            const int index = objectName.mid(open + 1, objectName.size() - open - 2).toInt(&ok);
            if (ok && index >= 0)
                return {objectName.left(open), index};
        }
    }
    return {objectName, std::nullopt};
}

// A control that was never tagged reads as an empty string.
QString controlTag(const QObject *control) {
    return control->property("tag").toString();
}

void setControlTag(QObject *control, const QString &tag) {
    control->setProperty("tag", tag);
}

QString itemTag(const QTreeWidgetItem *item) {
    return item->data(0, Qt::UserRole).toString();
}

void setItemTag(QTreeWidgetItem *item, const QString &tag) {
    item->setData(0, Qt::UserRole, tag);
}

QString boxText(const QWidget *box) {
    if (auto *e = qobject_cast<const QLineEdit *>(box))
        return e->text();
    // Tested before QPlainTextEdit so that the class's own text() is used for a box matching both;
    // setBoxText keeps the same order.
    if (auto *p = qobject_cast<const PlainTextEdit *>(box))
        return p->text();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(box))
        return p->toPlainText();
    return QString();
}

void setBoxText(QWidget *box, const QString &text) {
    if (auto *e = qobject_cast<QLineEdit *>(box))
        e->setText(text);
    else if (auto *p = qobject_cast<PlainTextEdit *>(box))
        p->setText(text);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        p->setPlainText(text);
}
