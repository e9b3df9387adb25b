#pragma once

// The reservation list: reservations by scope (all, booked by the user's
// tenant, for the tenant's vehicles) and filters; a double-click opens one
// in the shared reservation window.
//
//     windows::open("reslist");
//
// Opening searches nothing: the list fills on "show".

#include "shell/ztwindow.h"

#include <Qt>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class reslist : public ZTWindow {
    Q_OBJECT
public:
    static reslist *instance();

    // "show" and "close"; other keys do nothing.
    void toolbarClick(const QString &key);
    void reservierungenAnzeigen();

    // The list's name of a reason code; a code it has no name for shows as
    // it came.
    static QString reasonName(const QString &code);

protected:
    void onLoad() override;

private:
    reslist();
    friend class ZTWindow;

    void standortClicked();
    void open(QTreeWidgetItem *item);
    QLineEdit *box(const char *name) const;

    QButtonGroup *scope_ = nullptr;
    QCheckBox *stornos_{}, *onlyActive_{};
    QToolBar *toolbar_ = nullptr;
    QTreeWidget *list_ = nullptr;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
