/*
 * Takes a snapshot of what a list window shows, as plain values a print can use without touching
 * the widgets again. Each current() looks the window up by object name and goes on to
 * fromWindow(), or to initial() when there is none. The helpers find controls by name and test
 * their type at run time, so a missing or differently typed control yields empty text, an
 * unchecked state or a given date instead of a failure. Renaming a control in one of the windows
 * thus silently empties its value here.
 */
#include "print/listenquellen.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// Searches all widgets of the application, hidden ones included, and takes the first match, so the
// object name should be unique.
const QWidget *openWindow(const QString &name) {
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// Searches the whole tree below the window, not just direct children; the window itself must not
// be null.
const QWidget *control(const QWidget *window, const QString &name) {
    return window->findChild<const QWidget *>(name);
}

// The text a control shows, whatever kind of control it is.
QString textOf(const QWidget *window, const QString &name) {
    // May be null; qobject_cast passes null through, so a missing control falls to the empty
    // result at the end.
    const QWidget *w = control(window, name);
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    return {};
}

// QAbstractButton covers check boxes and radio buttons alike, which lets the option groups use
// this too.
bool isChecked(const QWidget *window, const QString &name) {
    const auto *button = qobject_cast<const QAbstractButton *>(control(window, name));
    return button && button->isChecked();
}

QDate dateOf(const QWidget *window, const QString &name, const QDate &otherwise) {
    const QWidget *w = control(window, name);
    if (const auto *calendar = qobject_cast<const QCalendarWidget *>(w))
        return calendar->selectedDate();
    const auto *edit = qobject_cast<const QDateEdit *>(w);
    return edit ? edit->date() : otherwise;
}

QList<ListRow> rowsOf(const QWidget *window) {
    QList<ListRow> rows;
    const QWidget *view = control(window, QStringLiteral("ListView1"));
    const auto *list = qobject_cast<const QTreeWidget *>(view);
    // A QTreeWidget is an item view as well, so it is tested first and only other views take the
    // model path.
    if (!list) {
        // A view over a model (long lists): its rows as displayed.
        const auto *table = qobject_cast<const QAbstractItemView *>(view);
        const QAbstractItemModel *model = table ? table->model() : nullptr;
        if (!model)
            return rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            // Column 0 becomes the text and the others the sub-items: cells A, B, C give text A
            // and subItem(1) = B, the same shape as the tree path below.
            ListRow row{model->index(r, 0).data().toString(), {}};
            for (int c = 1; c < model->columnCount(); ++c)
                row.subItems << model->index(r, c).data().toString();
            rows << row;
        }
        return rows;
    }
    // Only top-level items count as rows; children of an item are not read.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        ListRow row{item->text(0), {}};
        for (int c = 1; c < item->columnCount(); ++c)
            row.subItems << item->text(c);
        rows << row;
    }
    return rows;
}

} // namespace

MietvertragslisteQuelle MietvertragslisteQuelle::current() {
    const QWidget *window = openWindow(QStringLiteral("mvliste"));
    return window ? fromWindow(window) : initial();
}

// The period spans the current calendar year as ISO text, in 2024 from "2024-01-01" to
// "2024-12-31". The filters stay off and the remaining fields keep their defaults from the class.
MietvertragslisteQuelle MietvertragslisteQuelle::initial() {
    MietvertragslisteQuelle q;
    const int year = QDate::currentDate().year();
    q.periodFrom = QDate(year, 1, 1).toString(Qt::ISODate);
    q.periodTo = QDate(year, 12, 31).toString(Qt::ISODate);
    return q;
}

MietvertragslisteQuelle MietvertragslisteQuelle::fromWindow(const QWidget *w) {
    MietvertragslisteQuelle q;
    q.rows = rowsOf(w);
    q.total = textOf(w, QStringLiteral("Text3"));
    q.periodFilter = isChecked(w, QStringLiteral("Check1"));
    q.periodFrom = textOf(w, QStringLiteral("Text5(0)"));
    q.periodTo = textOf(w, QStringLiteral("Text5(1)"));
    q.yearFilter = isChecked(w, QStringLiteral("Check3"));
    q.year = textOf(w, QStringLiteral("Combo2"));
    q.customerFilter = isChecked(w, QStringLiteral("Check2"));
    q.customer = textOf(w, QStringLiteral("Text1(0)"));
    q.currentTenant = isChecked(w, QStringLiteral("Option1(0)"));
    // Replaces the class default 0, so that "none chosen" can be told from option 0. The loop ends
    // at the first checked option: with Option2(1) set, i = 0 changes nothing and i = 1 stores 1.
    q.contractKind = -1;
    for (int i = 0; i < 3 && q.contractKind < 0; ++i)
        if (isChecked(w, QStringLiteral("Option2(%1)").arg(i)))
            q.contractKind = i;
    q.vehicleFilter = isChecked(w, QStringLiteral("Check4"));
    q.vehicle = textOf(w, QStringLiteral("Text2"));
    return q;
}

VormietfzQuelle VormietfzQuelle::current() {
    const QWidget *window = openWindow(QStringLiteral("suchmietfz"));
    return window ? fromWindow(window) : initial();
}

// Both ends are today, a span of one day.
VormietfzQuelle VormietfzQuelle::initial() {
    VormietfzQuelle q;
    q.from = q.to = QDate::currentDate();
    return q;
}

VormietfzQuelle VormietfzQuelle::fromWindow(const QWidget *w) {
    VormietfzQuelle q;
    // Read once, so both fallbacks name the same day even if midnight passes in between.
    const QDate today = QDate::currentDate();
    q.rows = rowsOf(w);
    q.from = dateOf(w, QStringLiteral("Calendar1"), today);
    q.to = dateOf(w, QStringLiteral("Calendar2"), today);
    q.category = textOf(w, QStringLiteral("Text1"));
    return q;
}
