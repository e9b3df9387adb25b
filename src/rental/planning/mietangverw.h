#pragma once

// The rental offer list: searches the offers by number, customer, vehicle,
// tenant scope, location and period, and opens one in a window of its own.
//
//     windows::open("mietangverw");   // the shared list
//
// The list sorts by the clicked column: the same column again flips the
// order, another one keeps it.

#include "shell/ztwindow.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class mietangverw : public ZTWindow {
    Q_OBJECT
public:
    static mietangverw *instance();

    // The toolbar's buttons by key; only "suchen" does something.
    void toolbarClick(const QString &key);
    void mietangeboteSuchen();

protected:
    void onLoad() override;

private:
    mietangverw();
    friend class ZTWindow;

    void buildControls();
    void standortClicked();
    void open(QTreeWidgetItem *item);
    QLineEdit *text2(int index) const;

    QButtonGroup *mandant_ = nullptr;
    QLineEdit *standort_ = nullptr;
    QCheckBox *zeitraum_ = nullptr;
    QComboBox *year_{}, *monat_{};
    QTreeWidget *list_ = nullptr;
};
