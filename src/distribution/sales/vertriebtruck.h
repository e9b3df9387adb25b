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
#include "distribution/vertriebfields.h"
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

    // Above the tabs, then the dates with their pickers.
    QLineEdit *model_{}, *vin_{}, *makeOrderNumber_{}, *mandant_{};
    QLineEdit *firstRegistration_{}, *deliveryDate_{}, *customerDeliveryDate_{},
        *guaranteeEndDate_{};
    QTabWidget *tabs_ = nullptr;
    QTableWidget *truckConfig_ = nullptr;
    QComboBox *use_ = nullptr;
    NumberEdit *sellingPrice_ = nullptr;
    QPlainTextEdit *notice_ = nullptr;
    QCheckBox *isLeasing_ = nullptr;
    QLineEdit *leasingBank_{}, *leasingDate_{};
    vertriebfields::CustomerBoxes customer_;
    QComboBox *salutation_ = nullptr;
    NumberEdit *paymentGuarantee_ = nullptr;

    QAction *save_{}, *order_{}, *notes_{}, *documents_{}, *remind_{};
};
