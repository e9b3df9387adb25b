#pragma once

// One new-truck order of the distribution edition, loaded from
// "qfleet/orders/<id>" into orderBag: dealer, configuration, production,
// delivery, the calculation panel in order mode and the invoices. The save
// sends one PATCH of the few fields edited here, then the calculation rows;
// the toolbar offers exactly the status steps of the order's status, each a
// PATCH followed by a reload. Fresh windows through ("new:VertriebBestellung",
// "showOrder"), the shared one through ("VertriebBestellung", "showOrder").
//
// The window's Tag is "qfleet_order": after saving an invoice of an order the
// invoice editor finds it by getDataValue("id") and calls
// updateRechnungen(true).
//
// Easy to get wrong: every load starts from cleared controls (nothing of the
// previous order stays); an unknown payment status is kept unless the user
// picks one; without a loaded order only a disabled "save" is shown.

#include "core/variant.h"
#include "distribution/vertriebfields.h"
#include "shell/ztwindow.h"

#include <memory>
#include <optional>

class jsonBag;
class KalkulationPanel;
class NumberEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;

class VertriebBestellung : public ZTWindow {
    Q_OBJECT
public:
    void showOrder(qint64 id);
    // The loaded item of that key as text (a nested tree as its JSON);
    // empty when absent or nothing was loaded.
    Q_INVOKABLE QString getDataValue(const QString &key) const;
    // The same item as it is: a value or a nested tree.
    Variant dataValue(const QString &key) const;
    Q_INVOKABLE void updateRechnungen(bool updateStatus);
    void exportOrder();
    bool saveOrder();

    // The status workflow.
    void updateToolbar();
    bool confirmOrder();
    bool completeOrder();
    bool rejectOrder();
    bool stornoOrder();
    bool grantHandoverPermission();
    bool enterZuvNumbers();

    // Invoices and documents.
    void makeInvoice();
    void printConfirmation();
    void showNotes();
    void showDocuments();
    void showReminder();

    // Buttons of the pages.
    void pickDeliveryDate();
    void pickCustomClearanceDate();
    void pickPaymentCondition();
    void openOffer();
    void openTruck();

    const std::shared_ptr<jsonBag> &orderBag() const { return orderBag_; }
    KalkulationPanel *kalkulation() const { return kalkulation_; }
    QAction *button(const QString &key) const;

private:
    VertriebBestellung();
    friend class ZTWindow;
    void buildLayout();
    QWidget *buildDetailsPage(QWidget *page);
    QWidget *buildDeliveryPage(QWidget *page);
    void initDeliveryGrid();
    void initInvoiceList();
    void clearForLoad();
    void fillControls();
    void fillGrids();
    std::optional<qint64> orderId() const;
    // "notsettled", "invoiced", "payed" and the drop-down's entries.
    static int paymentStatusIndex(const Variant &status);
    static QString paymentStatusKey(int index);
    QString orderNumber() const;
    // A status step: PATCH of path (below the order) with body (none when
    // null), then the reload.
    bool patchAndReload(const QString &path, const std::shared_ptr<jsonBag> &body);
    // The answer of the note dialog as the body of a status change; nullptr
    // when the dialog was cancelled.
    std::shared_ptr<jsonBag> takeNote(const QString &subject);
    bool confirmLike(const QString &question, const QString &title, const QString &subject,
                     const QString &status);
    bool rejectLike(const QString &subject, const QString &question, const QString &title,
                    const QString &status);

    std::shared_ptr<jsonBag> orderBag_;
    bool recordLoaded_ = false;

    QTabWidget *tabs_ = nullptr;
    // The header: order, dealer and vehicle.
    QLineEdit *orderNumber_{}, *date_{}, *clerk_{}, *clerkEmail_{}, *status_{}, *orderMandant_{},
        *dealerStreet_{}, *dealerZip_{}, *dealerCity_{}, *model_{};
    QToolButton *btnTruck_ = nullptr;

    // The details page with the end customer, the note and the leasing.
    QComboBox *use_{}, *salutation_{};
    NumberEdit *sellingPrice_{}, *paymentGuarantee_{};
    QLineEdit *pricePartner_ = nullptr;
    QGroupBox *frmEndkunde_ = nullptr;
    vertriebfields::CustomerBoxes customer_;
    QPlainTextEdit *notice_ = nullptr;
    QCheckBox *isLeasing_ = nullptr;
    QLineEdit *leasingBank_{}, *leasingDate_{};

    NumberEdit *guaranteeMonths_ = nullptr;
    QTableWidget *truckConfig_ = nullptr;

    QLineEdit *makeOfferNumber_{}, *makeOrderNumber_{};

    // The delivery page.
    QLineEdit *plannedDeliveryLocation_{}, *plannedDeliveryDate_{}, *handoverPermission_{},
        *customClearance_{}, *customClearanceDate_{}, *deliveryDate_{}, *deliveryStatus_{};
    QToolButton *btnCustomClearanceDate_{}, *btnDeliveryDate_{};
    QTableWidget *deliveryPositions_ = nullptr;

    KalkulationPanel *kalkulation_ = nullptr;
    QToolButton *btnShowOffer_ = nullptr;

    QLineEdit *paymentCondition_ = nullptr;
    QComboBox *paymentStatus_ = nullptr;
    QTreeWidget *invoiceList_ = nullptr;
};
