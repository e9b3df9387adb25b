#pragma once

// The vehicle categories: the list, one category's name, new categories.
// Modal; each opening is a fresh window.
//
// Categories are created only in the default interface language (their
// names are the dictionary's source texts); a loaded one can be saved in
// any language.

#include <QDialog>

#include <functional>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class kategorien : public QDialog {
    Q_OBJECT
public:
    explicit kategorien(QWidget *parent = nullptr);

    static void showModal();
    // Tests drive the window: the hook gets it shown, not blocking.
    using ShowHook = std::function<void(kategorien &)>;
    static ShowHook setShowHook(ShowHook hook);

    void neu();
    void save();
    void loadRow(QTreeWidgetItem *row);

private:
    void load();
    void fillList();
    void setNameLocked(bool locked);
    bool refuseInThisLanguage() const;

    QTreeWidget *list_ = nullptr;
    QLineEdit *name_ = nullptr;
    QLineEdit *id_ = nullptr;
};
