#pragma once

// One truck of the distribution edition: loaded from "qfleet/trucks/<id>"
// into truckBag, shown control by control, saved back whole with one PATCH
// (keys the window does not show travel unchanged). Always a fresh window:
// ("new:VertriebTruck", "showTruck") with the truck's id.
//
// Easy to get wrong: the tenant button changes truckBag at once, every other
// edit reaches it only when saving; a use outside the five known keys is kept
// unless the user picks an entry.

#include "core/variant.h"
#include "shell/ztwindow.h"

#include <memory>

class jsonBag;
class NumberEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;

class VertriebTruck : public ZTWindow {
    Q_OBJECT
public:
    void showTruck(qint64 id);
    // The loaded value under a top-level key; empty when absent.
    Variant getDataValue(const QString &key) const;

    // The toolbar and the buttons of the form.
    bool saveTruck();
    void pickMandant();
    void pickKunde();
    void pickDateInto(QLineEdit *box);
    void openOrder();
    void showNotes();
    void showDocuments();
    void showReminder();

    const std::shared_ptr<jsonBag> &truckBag() const { return truckBag_; }

private:
    VertriebTruck();
    friend class ZTWindow;
    void buildLayout();
    void fillControls();
    void initTruckConfigGrid();
    void updateToolbar();
    QString vinText() const;

    std::shared_ptr<jsonBag> truckBag_;
    bool loadedOk_ = false;

    QLineEdit *model_ = nullptr;
    QLineEdit *vin_ = nullptr;
    QLineEdit *makeOrderNumber_ = nullptr;
    QLineEdit *mandant_ = nullptr;
    QLineEdit *firstRegistration_ = nullptr;
    QLineEdit *deliveryDate_ = nullptr;
    QLineEdit *customerDeliveryDate_ = nullptr;
    QLineEdit *guaranteeEndDate_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QTableWidget *truckConfig_ = nullptr;
    QComboBox *use_ = nullptr;
    NumberEdit *sellingPrice_ = nullptr;
    QPlainTextEdit *notice_ = nullptr;
    QCheckBox *isLeasing_ = nullptr;
    QLineEdit *leasingBank_ = nullptr;
    QLineEdit *leasingDate_ = nullptr;
    QLineEdit *customerId_ = nullptr;
    QComboBox *salutation_ = nullptr;
    QLineEdit *company_ = nullptr;
    QLineEdit *street_ = nullptr;
    QLineEdit *address_ = nullptr;
    QLineEdit *zip_ = nullptr;
    QLineEdit *city_ = nullptr;
    QLineEdit *contact_ = nullptr;
    QLineEdit *telephone_ = nullptr;
    QLineEdit *email_ = nullptr;
    NumberEdit *paymentGuarantee_ = nullptr;

    QAction *save_ = nullptr;
    QAction *order_ = nullptr;
    QAction *notes_ = nullptr;
    QAction *documents_ = nullptr;
    QAction *remind_ = nullptr;
};
