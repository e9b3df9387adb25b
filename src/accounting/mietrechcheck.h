#pragma once

// The rental-invoice check ("Rechnungslauf ToDo-Liste"): asks the server
// which rental contracts and planned monthly invoices are due, lists them
// coloured by their state and opens one on a double-click.
//
//     windows::open("mietrechcheck");   // the shared window, to front
//
// Easy to get wrong: a row whose "Rech.-Stellung" is 2 names a plan, not a
// contract; its number goes to the invoice editor's monthly builder.

#include "shell/ztwindow.h"

class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class mietrechcheck : public ZTWindow {
    Q_OBJECT
public:
    // Runs the check ("Überprüfung beginnen").
    void ueberpruefen();
    // Header click: that column becomes the sort column, the direction flips.
    void sortieren(int column);
    // Double-click: marks the row and opens the contract or the plan.
    void oeffnen(QTreeWidgetItem *item);

protected:
    void onLoad() override;

private:
    mietrechcheck();
    friend class ZTWindow;

    void buildControls();
    void standortWaehlen();
    void standortLeeren();

    QLineEdit *standort_ = nullptr;
    QCheckBox *ausgeschlossene_ = nullptr;
    QTreeWidget *list_ = nullptr;
    Qt::SortOrder order_ = Qt::AscendingOrder;
    int sortColumn_ = 0;
};
