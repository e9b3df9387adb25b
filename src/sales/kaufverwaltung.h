#pragma once

// The purchase contract list: finds contracts of a year by number, company,
// customer, vehicle or number plate; a double-click opens one in a window
// of its own.
//
//     windows::open("load:Kaufverwaltung");   // loaded, no search yet

#include "shell/ztwindow.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class Kaufverwaltung : public ZTWindow {
    Q_OBJECT
public:
    static Kaufverwaltung *instance();

    void kaufvertragSuchen();
    QAction *button(const QString &key) const;

protected:
    void onLoad() override;

private:
    Kaufverwaltung();
    friend class ZTWindow;

    void buildControls();
    void stepYear(int delta);
    void open(QTreeWidgetItem *item);
    QString text(const char *name) const;

    QCheckBox *storno_{};
    QLineEdit *year_{};
    QTreeWidget *list_{};
    QAction *search_{};
};
