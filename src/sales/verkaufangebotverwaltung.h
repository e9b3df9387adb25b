#pragma once

// The sales offer list: finds offers by year, number, registration, vehicle
// number and customer within one of three tenant scopes; a double-click
// opens one in a window of its own, "new" starts one.
//
//     windows::call("verkaufAngebotVerwaltung", "doShow");  // shown, centred, no search
//
// Header clicks: the sort column again flips the order, another column
// takes the order over.

#include "shell/ztwindow.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

class verkaufAngebotVerwaltung : public ZTWindow {
    Q_OBJECT
public:
    static verkaufAngebotVerwaltung *instance();

    void doShow();
    void angeboteSuchen();

protected:
    void onLoad() override;

private:
    verkaufAngebotVerwaltung();
    friend class ZTWindow;

    void buildControls();
    void open(QTreeWidgetItem *item);
    void newOffer();
    QString text(const char *name) const;

    QButtonGroup *filter_ = nullptr;
    QCheckBox *zeitraum_ = nullptr;
    QComboBox *yearselect_ = nullptr;
    QTreeWidget *list_ = nullptr;
};
