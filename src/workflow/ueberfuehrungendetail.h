#pragma once

// The vehicle transfer order: a vehicle of the own stock or an outside one
// moved on a date from a pick-up to a delivery address, by the own company
// or a transfer company. Always a window of its own:
//   ("new:UeberfuehrungenDetail", "createUeberfuehrung", UeberfuehrungArgs)
//   ("new:UeberfuehrungenDetail", "showUeberfuehrung", order id)
// The supplier list calls setLieferant back by name. The controls are the
// record (bound by name); the window shows its designed German texts, only
// its messages and the titles of what it opens are translated.

#include "shell/ztwindow.h"

#include <QHash>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class UeberfuehrungenDetail : public ZTWindow {
    Q_OBJECT
public:
    // Every argument may be empty.
    void createUeberfuehrung(const Variant &vehicle = {}, const Variant &contract = {},
                             const Variant &deliverTo = {}, const Variant &collectFrom = {});
    void showUeberfuehrung(qint64 id);
    // The supplier list's answer; ids of 0 or less change nothing.
    Q_INVOKABLE void setLieferant(const QString &id);

    // The top buttons: "Dokumente", "Notizen", "Drucken", "Stornieren", "Speichern".
    QToolButton *button(const QString &caption) const { return buttons_.value(caption); }

    void save();
    void storno();
    void print();
    void showNotes(bool documents);
    void pickVehicle();
    void pickDate();
    void pickAddress(bool from);
    void pickSupplier();

private:
    UeberfuehrungenDetail();
    friend class ZTWindow;

    void build();
    void vehicleKindChosen(int kind);
    void companyKindChosen(int kind);
    void showCompany();
    void showCounter(QLineEdit *counter);
    void fillAddress(const QString &prefix, const class Recordset &rs);
    // The vehicle's id (tag too) and its fields into the "fahrzeug_" boxes.
    void showVehicle(const class Recordset &rs);
    void setOwnCompany();
    void setWorkButtons(bool visible);
    QLineEdit *box(const QString &name) const;
    QString text(const QString &name) const;
    bool isExternalVehicle() const;
    bool isExternalCompany() const;
    bool mayWork() const;

    QHash<QString, QToolButton *> buttons_;
    QList<QRadioButton *> truckExtern_;
    QList<QRadioButton *> isIntern_;
    QCheckBox *isOpen_ = nullptr;
    QGroupBox *company_ = nullptr;
    QPushButton *supplierButton_ = nullptr;
    QPushButton *vehicleButton_ = nullptr;
    bool storedOrder_ = false; // shows a stored order
    bool mayWork_ = true;      // own tenant or representation right
};
