/*
 * Builds the lists, labels and buttons of the accounting windows and opens other windows by name.
 * Each list row carries its key as the item tag, which checkedKeys reads by tick and selectedKey
 * by selection. Such a key can go to callWindow, which tells a missing operation from a refused
 * argument and reports either to the user.
 */
#include "accounting/accountingui.h"

#include "core/windows.h"
#include "core/ztbox.h"
#include "net/binding.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace accounting {

QTreeWidget *makeList(QWidget *parent, const char *name, const QStringList &headers) {
    QTreeWidget *list = forms::reportList(parent, QString::fromLatin1(name));
    list->setHeaderLabels(headers);
    // The check boxes sit in column 0, so a fixed order keeps them at the left edge.
    list->header()->setSectionsMovable(false);
    return list;
}

// Setting the state is also what gives a row its box, so rows added later have none until this
// runs again.
void checkAll(QTreeWidget *list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, Qt::Checked);
    // The boxes take room beside the texts of the first column.
    widenToContents(list);
}

// A row that never got a check state counts as unchecked and is left out.
QStringList checkedKeys(const QTreeWidget *list) {
    QStringList keys;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem *item = list->topLevelItem(i); item->checkState(0) == Qt::Checked)
            keys << itemTag(item);
    return keys;
}

QString selectedKey(const QTreeWidget *list) {
    if (list->topLevelItemCount() == 0)
        return {};
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return {};
    // If several rows are selected, only the first one Qt returns counts.
    return itemTag(selected.front());
}

QLabel *wrappedLabel(QWidget *parent, const char *text) {
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setWordWrap(true);
    return label;
}

// The name is read as Latin-1 but the text as UTF-8, so umlauts belong in the text only.
QPushButton *pushButton(QWidget *parent, const char *name, const char *text) {
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

void callWindow(const QString &window, const QString &operation, const Variant &arg) {
    // Asked first, so that a false from the call below can be taken as a refused argument.
    if (!windows::hasOperation(window, operation)) {
        shell::notAvailable(window);
        return;
    }
    if (!windows::call(window, operation, arg))
        refuseOpen(arg.toString());
}

// The quotes keep an empty key visible, as a bare pair of them.
void refuseOpen(const QString &key) {
    ZTBox().show(QStringLiteral("Dieser Eintrag nennt keine gültige Nummer und kann nicht "
                                "geöffnet werden."),
                 ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Öffnen"),
                 QStringLiteral("\"") + key + u'"');
}

} // namespace accounting
