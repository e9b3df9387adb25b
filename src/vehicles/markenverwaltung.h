#pragma once

// The make, model and type tree: the server's list of makes with their
// models and types, and a right-click on the selected node adds a make, a
// model of the make or a type of the model.
//
//     windows::open("Markenverwaltung"); // an open window comes to the front
//
// Nodes are found by key through a hash, never by scanning the tree. Easy to
// get wrong: the keys of loaded models and types carry the parent's index
// and a counter, those added by the user do not.

#include "shell/ztwindow.h"

#include <QHash>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class Recordset;

// The tree of makes, models and types in a QTreeWidget.
class TypenTree {
public:
    explicit TypenTree(QTreeWidget *tree);

    // The root "Marken" and one walk over the records (hersteller, Modelle,
    // Typen), grouped as the server sends them.
    void build(Recordset &records);
    // A node under parent; nullptr when the key is taken.
    QTreeWidgetItem *add(QTreeWidgetItem *parent, const QString &key, const QString &text);
    // A node the user adds: its key is prefix + text, made unique by a
    // number when the same name stands under another parent.
    QTreeWidgetItem *addNamed(QTreeWidgetItem *parent, const QString &prefix, const QString &text);
    // The child of parent with exactly that text (names are unique per parent).
    static QTreeWidgetItem *child(const QTreeWidgetItem *parent, const QString &text);
    QTreeWidgetItem *node(const QString &key) const { return keys_.value(key); }
    static QString keyOf(const QTreeWidgetItem *item);
    void clear();

private:
    QTreeWidget *tree_;
    QHash<QString, QTreeWidgetItem *> keys_;
    int created_ = 0;
};

class Markenverwaltung : public ZTWindow {
    Q_OBJECT
public:
    // The right-click: adds below the selected node, after asking.
    void addEntry();
    QTreeWidget *tree() const { return fzg_; }

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ZTWindow;
    Markenverwaltung();

    void addMake();
    void addModel(QTreeWidgetItem *make);
    void addType(QTreeWidgetItem *model);
    // The name typed into the input box; empty after a cancel, and after a
    // name the parent has already (which the user is told).
    static QString askName(QTreeWidgetItem *parent, const QString &question, const QString &title,
                           const QString &detail, const QString &prompt, const QString &inputTitle,
                           const QString &taken);

    QTreeWidget *fzg_ = nullptr;
    TypenTree typen_;
};
