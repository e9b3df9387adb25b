#pragma once

// The tenant form ("Mandanten"): the tenant list and one tenant on five
// pages (master data, accounting, options, print, interfaces) plus the
// hierarchy panel, which no tab shows but which is filled and sent.
//
//     windows::open("load:mandant");
//
// The record travels by control name (net/binding.h). Easy to get wrong:
// the save sends "id_type" twice (the binding's list position, then the
// type id), and "hourly_rate" twice when it is set (the binding's value,
// then with a decimal point).

#include "shell/ztwindow.h"

#include <QString>
#include <QStringList>

#include <vector>

class NumberEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class mandant : public ZTWindow {
    Q_OBJECT
public:
    void clear_maske();
    void listTenants();
    void loadTenant(QTreeWidgetItem *row);
    void saveTenant();
    void newTenant();
    void uploadLetterhead();

    // The message of the last failing check, empty when the tenant may be saved.
    QString missingInput() const;
    bool selectedTypeIsMaster() const;

protected:
    void onLoad() override;

private:
    mandant();
    friend class ZTWindow;

    // Building (mandant.cpp).
    QWidget *buildMaster();
    QWidget *buildAccounting();
    QWidget *buildOptions();
    QWidget *buildPrint();
    QWidget *buildInterfaces();
    QWidget *buildHierarchy();
    QLineEdit *edit(QWidget *parent, QGridLayout *grid, int row, const char *name,
                    const char *label, int limit = 0);
    QCheckBox *check(QWidget *parent, QGridLayout *grid, int row, const char *name,
                     const char *caption);
    void buildToolbar();

    // Reactions (mandant_load.cpp).
    void typeChanged();
    void interfaceTabClicked(int index);
    void pickStorno(QLineEdit *box);
    void lockKeys(bool locked);
    void loadTypes();
    void loadHierarchyTenants();
    void dropInterfaceTabs();

    // Saving (mandant_save.cpp).
    void resetControls();
    void saveChildren();

    QLineEdit *box(const QString &name) const;
    QString text(const QString &name) const;

    std::vector<bool> tenantTypeIsMaster_;

    QTabBar *tabStrip_ = nullptr;
    QStackedWidget *pages_ = nullptr;
    QTabBar *interfaceTabs_ = nullptr;
    QStackedWidget *interfaces_ = nullptr;
    QTreeWidget *list_ = nullptr;
    QComboBox *idType_ = nullptr;
    QCheckBox *isNode_ = nullptr;
    QListWidget *children_ = nullptr;
    NumberEdit *hourlyRate_ = nullptr;
    QCheckBox *datEnabled_ = nullptr;
    QCheckBox *makesNoFaktura_ = nullptr;
    QCheckBox *getMietanfragen_ = nullptr;
    QComboBox *datevFormat_ = nullptr;
    QAction *save_ = nullptr;
    QAction *new_ = nullptr;
    QAction *letterhead_ = nullptr;
};
