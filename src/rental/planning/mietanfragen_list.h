#pragma once

// The rental request list: searches the requests by number, customer,
// company, postcode, state and year, and opens each in a request window of
// its own.
//
//     windows::open("mietanfragen_list");   // the shared list
//
// The state filter sends the entry's index (the list's own filter values),
// not the request's state code; "Alle" sends none.

#include "shell/ztwindow.h"

class QComboBox;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class mietanfragen_list : public ZTWindow {
    Q_OBJECT
public:
    static mietanfragen_list *instance();

    // "suchen" searches, "new" opens a new request; other keys do nothing.
    void toolbarClick(const QString &key);
    void anfragenSuchen();

protected:
    void onLoad() override;

private:
    mietanfragen_list();
    friend class ZTWindow;

    void open(QTreeWidgetItem *item);

    QToolBar *toolbar_ = nullptr;
    QComboBox *status_ = nullptr;
    QComboBox *year_ = nullptr;
    QTreeWidget *list_ = nullptr;
};
