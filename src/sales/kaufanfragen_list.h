#pragma once

// The purchase request list: finds requests by number, customer, firm,
// postcode, status, year and handling tenant; a double-click opens one in a
// window of its own, "new" starts one.
//
//     windows::open("kaufanfragen_list");   // shown, no search yet
//
// Only administrators may empty the tenant filter and so search across all
// tenants; everyone else searches one of their own tenants.

#include "shell/ztwindow.h"

class QAction;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class kaufanfragen_list : public ZTWindow {
    Q_OBJECT
public:
    static kaufanfragen_list *instance();

    void anfragenSuchen();
    QAction *button(const QString &key) const;

protected:
    void onLoad() override;

private:
    kaufanfragen_list();
    friend class ZTWindow;

    void buildControls();
    void open(QTreeWidgetItem *item);
    QString text(const char *name) const;

    QComboBox *status_{}, *years_{};
    QLineEdit *mandant_{};
    QWidget *removeMandant_{};
    QTreeWidget *list_{};
};
