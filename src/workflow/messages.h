#pragma once

// The to-do list ("Workflow"): the open workflow items of the user or of the
// whole company, one row per item; a double-click opens the record behind
// it through the window registry. Opener "messages" (menu "Agenda");
// ("messages", "addMessages") hands in the start-up's record set, which is
// then shown without a request of its own.

#include "shell/ztwindow.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class Recordset;

class messages : public ZTWindow {
    Q_OBJECT
public:
    // A record set is shown as it is; anything else fetches the list.
    void addMessages(const Variant &rsMessages);
    void refresh();
    // Shows the window; the first time at its place in the main window.
    void showPlaced();
    void fetch();
    // The scope list's index: 0 own items, 1 the whole company.
    int scope() const;
    // Opens the record of the item by the dispatch table.
    void openItem(QTreeWidgetItem *item);

protected:
    void onLoad() override;

private:
    messages();
    friend class ZTWindow;
    void fill(Recordset &rs);
    void pickLocation();

    QComboBox *scope_ = nullptr;
    QLineEdit *location_ = nullptr;
    QTreeWidget *list_ = nullptr;
    QList<QIcon> priorities_;
    bool handedIn_ = false; // belongs to this window object: a new window fetches again
};
