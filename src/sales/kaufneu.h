#pragma once

// The purchase contract: the sale of one vehicle to one customer by one
// tenant, with its terms, its prints and its invoices.
//
//     Kaufneu::create()->makeKaufvertrag(77);      // new, with vehicle 77
//     windows::call("Kaufneu", "showvertrag", "4711");
//
// The contract is the window's named controls (fillForm/addParameterFromForm),
// created in the order the save sends them, the print chooser last. The
// window's tag "kaufvertrag" and its box `vertragsnr` let the invoice editor
// find it after saving an invoice of this contract (it calls rechupdate).

#include "shell/ztwindow.h"

#include <optional>

class QAction;
class Recordset;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class Kaufneu : public ZTWindow {
    Q_OBJECT
public:
    // A fresh window, loaded, not yet shown.
    static Kaufneu *create();
    static Kaufneu *instance();

    // Reloads the invoice list; the number is not used.
    Q_INVOKABLE void rechupdate(const QString &nr);
    void makeKaufvertrag(std::optional<qint64> idfahrzeug = std::nullopt);
    void showvertrag(const QString &nr);
    void updateRechnungen();

    // The toolbar button of that key ("Speichern", "storno", "Drucken"...).
    QAction *button(const QString &key) const;

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Kaufneu();
    friend class ZTWindow;

    // layout and record (kaufneu.cpp)
    void buildControls();
    QToolBar *buildToolbar();
    void takeVehicle(const Recordset &vehicle);
    void pickMandant();
    void pickKunde();
    void pickFahrzeug();
    void showKunde();
    void showTruck();
    void pickTextBlock(const char *context, const char *target);
    void setButtons(std::initializer_list<const char *> keys, bool enabled);

    // commands (kaufneu_commands.cpp)
    void kaufvertragSpeichern();
    void stornieren();
    void drucken();
    void notizen();
    void rechnung();
    void zusatzrechnung();
    void proforma();
    void openInvoice(QTreeWidgetItem *item);

    QLineEdit *box(const char *name) const;
    QString text(const char *name) const;
    // The contract's number as an id; none while unsaved.
    std::optional<qint64> contractId() const;
    bool ownTenant() const;

    QToolBar *toolbar_{};
    QComboBox *printReport_{};
    QTreeWidget *invoices_{};
    QPushButton *pickKunde_{}, *pickFahrzeug_{}, *pickMandant_{}, *showKunde_{}, *showTruck_{};
};
