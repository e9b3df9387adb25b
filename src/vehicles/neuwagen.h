#pragma once

// The marketplace's new vehicles of the tenants: a fresh window per call,
// whose list loads with the window; a double-click shows one vehicle's page.
//
//     windows::call("new:Neuwagen", "showNeuwagen");

#include "shell/ztwindow.h"

class QTreeWidget;

class Neuwagen : public ZTWindow {
    Q_OBJECT
public:
    // The server module of the list and of a vehicle's page.
    static const QString kModule;

    void showNeuwagen();
    // The list again from the server (also the search picture).
    void loadList();
    // The selected row's page, modal in a new web-module window.
    void showSelected();

protected:
    void onLoad() override;

private:
    friend class ZTWindow;
    Neuwagen();

    QTreeWidget *list_ = nullptr;
};
