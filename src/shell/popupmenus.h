#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class Haupt;
class QAction;
class QMenu;

// The hidden top-level menus of the main window that other windows pop up:
// the choice list "Selector", the availability menu "zustand", the picture
// menu "picmenu" and the toll-trip menu "mautmenu1". A menu's own tag text is
// its property "Tag".
class PopupMenus : public QObject {
    Q_OBJECT
public:
    explicit PopupMenus(Haupt *haupt);

    QMenu *menu(const QString &name) const;
    QAction *item(const QString &name) const;
    QList<QAction *> allItems() const;

    // Item 0 takes the first entry; items 1.. are created for the others and
    // every item beyond the list is removed.
    void setSelectorEntries(const QList<QPair<QString, QString>> &entries);
    // Pops the menu up at the mouse and returns when it has closed.
    void popUp(const QString &name);

    // Tests answer a popup instead of the user: the hook returns the item to
    // choose, or nullptr to dismiss the menu.
    using PopupHook = std::function<QAction *(QMenu *)>;
    static void setPopupHookForTests(PopupHook hook);

private:
    QMenu *addMenu(const QString &name, const QString &title);
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption);
    void selectorItemChosen(QAction *item);

    Haupt *haupt_;
    QHash<QString, QMenu *> menus_;   // case-folded name
    QHash<QString, QAction *> items_; // case-folded name
    QList<QAction *> selectorItems_;  // SelectBoxMenu(0), (1), ...
    bool selectorEmpty_ = true;
};
