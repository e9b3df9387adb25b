#pragma once

// One new-truck offer of the distribution edition, loaded from
// "qfleet/offers/<id>" into offerBag: header, configuration, priced options,
// end customer, the orders made from it, its finance calculations (an
// overlay over their list) and the calculation panel. Only the calculation
// and the finance records are sent back. Always a fresh window:
// ("new:VertriebAngebot", "showOffer") with the offer's id.
//
// Easy to get wrong: each load step stands on its own (a missing or null key
// skips only its step); "save" appears only once a load succeeded; a failed
// finance calculation stops the finance save.

#include "core/variant.h"
#include "distribution/vertriebfields.h"
#include "shell/ztwindow.h"

#include <memory>

class jsonBag;
class KalkulationPanel;
class NumberEdit;
class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTabWidget;
class QTreeWidget;

class VertriebAngebot : public ZTWindow {
    Q_OBJECT
public:
    void showOffer(qint64 id);
    // The loaded item of that key (a value or a nested tree); empty when
    // absent or nothing was loaded.
    Variant getDataValue(const QString &key) const;
    void exportOffer();
    bool saveOffer();
    void openOrderRow(int row);

    // The finance overlay.
    bool openFinance(qint64 id);
    void showFinance();
    bool readFinanceInputs();
    bool calculateFinance();
    bool saveFinance();
    void closeFinance();

    const std::shared_ptr<jsonBag> &offerBag() const { return offerBag_; }
    const std::shared_ptr<jsonBag> &financeBag() const { return financeBag_; }
    KalkulationPanel *kalkulation() const { return kalkulation_; }

private:
    VertriebAngebot();
    friend class ZTWindow;
    void buildLayout();
    QWidget *buildFinancePage(QWidget *page);
    void initTruckConfigGrid();
    void fillHeader();
    void fillOptions();
    void fillCustom();
    void fillOrders();
    void fillFinanceList();

    std::shared_ptr<jsonBag> offerBag_;
    std::shared_ptr<jsonBag> financeBag_;
    bool recordLoaded_ = false;

    // The header.
    QLineEdit *number_{}, *label_{}, *date_{}, *clerk_{}, *mandant_{}, *model_{};
    QTabWidget *tabs_ = nullptr;
    QTableWidget *truckConfig_{}, *truckTable_{}, *customTable_{};
    // The sums beside the offer's positions.
    QLineEdit *sumTruck_{}, *sumCustom_{}, *rabatt_{}, *priceCustomer_{}, *pricePartner_{},
        *vehicles_{};
    QComboBox *salutation_ = nullptr;
    vertriebfields::CustomerBoxes customer_;
    QTableWidget *orderTable_ = nullptr;
    KalkulationPanel *kalkulation_ = nullptr;

    QStackedWidget *financeStack_ = nullptr;
    QTreeWidget *financeTable_ = nullptr;
    QGroupBox *financeOverlay_ = nullptr;
    QLineEdit *financeContract_ = nullptr;
    QPushButton *closeFinance_ = nullptr;

    QAction *save_{}, *export_{}, *notes_{}, *documents_{}, *remind_{};
};
