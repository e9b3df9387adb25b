#pragma once

// The modal vehicle picker. Callers hand it the pool, whether unavailable
// vehicles count and whether they want the id alone, then read the main
// window's Tag:
//
//     fzauswahl::getFahrzeugAuswahl(Variant(1), Variant(false), false);
//     const QString choice = mainWindow()->tag(); // "1001#MAN#...#1"
//
// A choice leaves the id (doreturnID) or the ten parts of transaction 40
// joined by "#", the id last; cancel, Escape and the close box leave the
// empty text. The three settings outlive the dialog: a direct opening
// (showModal) uses those of the last call. Each opening is a fresh dialog.

#include "core/variant.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class fzauswahl : public QDialog {
    Q_OBJECT
public:
    explicit fzauswahl(QWidget *parent = nullptr);

    static void getFahrzeugAuswahl(const Variant &fzstamm, const Variant &nichtVerfuegbar,
                                   const Variant &doreturnID);
    // The dialog with the settings as they stand.
    static void showModal();

    // Tests drive the dialog instead of a person: the hook gets it shown
    // (not blocking); a dialog still open afterwards is closed by its close box.
    using ShowHook = std::function<void(fzauswahl &)>;
    static ShowHook setShowHook(ShowHook hook);

    void search();
    void clearCriteria();
    // The row into the Tag and close; an empty list or a failed transaction
    // keeps the dialog open.
    void choose(QTreeWidgetItem *row);
    void cancel();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();
    QLineEdit *criterion(int index) const;
    void pickHersteller();
    void pickModell();
    void pickTyp();
    void pickKategorie();
    void pickMandant();
    void pickStandort();
    void pickMietkategorie();

    QLineEdit *mietkategorie_ = nullptr;
    QTreeWidget *list_ = nullptr;
};
