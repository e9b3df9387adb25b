#pragma once

// One spare-part order: a new one for an end customer or as a partner, or a
// stored one whose positions may change while it is open. The window holds
// the order as the server sent it and sends back only what its state allows:
//
//   auto *w = ZTWindow::fresh<VertriebErsatzteilBestellung>();
//   w->showOrder(4711);   // or w->addNew();
//
// Save and the commands stay disabled until a load succeeded or a new order
// was started, so an order whose load failed is never sent as a new one.

#include "shell/ztwindow.h"

#include <map>
#include <memory>

class jsonBag;
class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTableWidgetItem;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class ZTConsumer;
class GridCellDelegate;

class VertriebErsatzteilBestellung : public ZTWindow {
    Q_OBJECT
public:
    enum Column { Plovex, Bezeichnung, Lager, Anzahl, Preis, Status, Berechnet, PositionId };

    void showOrder(qint64 id);
    void addNew();
    void updateRechnungen();

    // The toolbar commands by key ("save", "finish", "storno", ...).
    void runCommand(const QString &key);
    // True when the order was sent and shown again.
    bool saveOrder();
    void chooseCustomer();
    void choosePartner();
    void addPosition();
    void copySelection();

    // The order as held (status "new" for a new order).
    std::shared_ptr<jsonBag> order() const { return order_; }
    bool cellEditable(int row, int column) const;
    bool cellEditorOpen() const;

protected:
    VertriebErsatzteilBestellung();
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildHeader();
    QWidget *buildPositions(QWidget *parent);
    void loadShippingMethods();
    void fillFromOrder();
    void clearHeader();
    void setNewState(bool isNew);
    void setToolbarState();
    void disableCommands();
    void takeOverCustomer(const ZTConsumer &customer);
    void addGridRow(const std::shared_ptr<jsonBag> &position, bool open);
    void setEditable(QTableWidgetItem *item, bool editable);
    // Ends an open cell edit so checks and body see the typed value.
    void commitOpenEdit();
    // The first failed save check's text, or empty.
    QString saveCheck() const;
    // Every quantity and price reads as an amount; else the first that does
    // not is named to the user and gets the cursor.
    bool amountsReadable();
    std::shared_ptr<jsonBag> buildBody();
    void statusCommand(const QString &title, const QString &prompt, const QString &ending);
    void inquire();
    void showWebPage(const QString &key);
    void exportOrder();
    void createInvoice();
    void openInvoice();
    qint64 orderId() const;
    QString statusKey() const;

    std::shared_ptr<jsonBag> order_;
    std::shared_ptr<jsonBag> shippingMethods_;
    // Rows added in the window, with the part chosen for each.
    std::map<const QTableWidgetItem *, std::shared_ptr<jsonBag>> addedParts_;
    bool usable_ = false;

    QAction *save_{}, *exportOrder_{}, *inquire_{}, *finish_{}, *storno_{}, *edit_{}, *invoice_{},
        *notes_{}, *documents_{}, *remind_{};

    QLineEdit *orderNumber_{}, *date_{};
    QComboBox *shippingMethod_ = nullptr;
    QLineEdit *vin_{}, *status_{}, *idMandant_{};
    QToolButton *btnMandantSelect_ = nullptr;
    QLineEdit *customerId_ = nullptr;
    QToolButton *btnCustomerSelect_ = nullptr;
    QLineEdit *customerDebitor_{}, *customerCompany_{}, *customerStreet_{}, *customerZip_{},
        *customerCity_{}, *customerCountry_{};
    QPlainTextEdit *company_ = nullptr;
    QLineEdit *street_{}, *zip_{}, *city_{}, *country_{}, *clerk_{}, *clerkEmail_{},
        *customerReference_{};
    QPlainTextEdit *note_ = nullptr;

    QTabWidget *tabs_ = nullptr;
    QToolButton *btnAddSparepart_ = nullptr;
    QTableWidget *table_ = nullptr;
    GridCellDelegate *delegate_ = nullptr;
    QTreeWidget *invoiceList_ = nullptr;

    friend class ZTWindow;
};
