#pragma once

// A small master table on the server as a mask above the list of all its
// records: "Neu" and "speichern" in the toolbar, a double-click loads a
// record. The insurer and the location window are two tables of data for it.
//
// Easy to get wrong: a record's short name can be typed only for a new
// record; it is read-only once a record was loaded or saved.

#include "shell/ztwindow.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

class QGridLayout;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class MasterTableWindow : public ZTWindow {
    Q_OBJECT
public:
    struct Box {
        const char *name;
        const char *label; // nullptr: beside the box before it (postcode, town)
        int limit = 0;
    };
    struct Check {
        const char *box;
        const char *message;
    };
    struct Table {
        const char *window;
        const char *caption;
        const char *module;
        const char *loadAction;
        const char *saveAction;
        std::vector<Box> left, right; // the mask's two columns; left[0] is the short name
        std::vector<Check> checks;    // stops at the first empty one
        QStringList listFields;       // the five columns
        bool refillAfterSave;
    };

    void neu();
    void speichern();
    void loadRow(QTreeWidgetItem *row);
    void fillList();
    QLineEdit *box(const QString &name) const;

protected:
    MasterTableWindow(const Table &table);
    void onLoad() override;
    // After a record was filled into the mask.
    virtual void afterLoad() {}
    // Puts buttons of one window only to the right of a box of its right column.
    void addBeside(QLineEdit *box, std::initializer_list<QWidget *> widgets);

private:
    void setShortNameLocked(bool locked);

    const Table &table_;
    QLineEdit *shortName_ = nullptr;
    QLineEdit *id_ = nullptr;
    QGridLayout *right_ = nullptr;
    QTreeWidget *list_ = nullptr;
};
