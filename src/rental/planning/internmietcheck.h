#pragma once

// The vehicles other tenants rented out externally, for which the user's
// tenant has to create an internal contract: create it from a row, or take
// the rental off the watch list.
//
//     windows::open("internmietcheck");
//     windows::call("internmietcheck", "removeEntry", "4711");  // after the save
//
// removeEntry acts only on an open window; it never opens one.

#include "shell/ztwindow.h"

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class internmietcheck : public ZTWindow {
    Q_OBJECT
public:
    static internmietcheck *instance();

    void mietcheckDurchfuehren();
    // The selected row's internal contract, in the shared contract form.
    void makeintern();
    void ueberwachungEntfernen();
    // Drops the first row of that external contract number.
    void removeEntry(const QString &vertrag);
    // The popup menu at a point of the list, its items enabled by the rows.
    void showPopup(const QPoint &globalPos);

    QMenu *popup() const { return menu_; }

protected:
    void onLoad() override;

private:
    internmietcheck();
    friend class ZTWindow;

    QTreeWidget *list_ = nullptr;
    QMenu *menu_ = nullptr;
    QAction *makeintern_{}, *delcheck_{};
};
