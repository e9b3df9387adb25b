#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class Haupt;
class QAction;
class QMenu;

// The menu bar of the main window, built from one table of entries. Every
// entry's QAction carries the control name as its objectName.
class MainMenu : public QObject {
    Q_OBJECT
public:
    explicit MainMenu(Haupt *haupt);

    // An entry by control name (submenus answer with their menu action).
    QAction *item(const QString &name) const;
    // Every entry of every level, submenus included.
    QList<QAction *> allItems() const { return items_; }
    // The Windows menu ("Fenster") with the open child windows.
    QMenu *windowMenu() const { return windowMenu_; }

    // The entries the table names, for docs and tests.
    static QStringList entryNames();

    struct Entry;

private:
    void run(const Entry &entry);
    // The entry as the user finds it: "Vermietung › Mietvertrag › neu".
    QString menuPath(const Entry &entry) const;
    void fillWindowMenu();

    Haupt *haupt_;
    QHash<QString, QAction *> byName_; // case-folded control name
    QList<QAction *> items_;
    QMenu *windowMenu_ = nullptr;
};
