#pragma once

// The tab "Kalkulation" of the offer and the order editor: the grid of
// configuration rows priced as EK, VK Partner and VK Endkunde, the amounts
// typed in by the user and the margins of house and partner computed from
// them (MargenRechnung) after every change.
//
//   auto *panel = new KalkulationPanel(KalkulationPanel::Mode::Angebot, page);
//   panel->setRecord(status, tenantId);
//   panel->fillInputs(offerBag);
//   panel->initCalcTable();
//   for (item : items) panel->addRow(item);
//   panel->updateMargins();
//
// Easy to get wrong: an editor opens only on Enter or a mouse press, only in
// status "new" and only in the columns "EK" and "VK Partner"; the partner sum
// sent as `pricePartner` is the column's sum, never read back from its text.

#include "core/variant.h"
#include "distribution/sales/margenrechnung.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class jsonBag;
class NumberEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

class KalkulationPanel;

// The configuration of a record into the configuration grid and the panel:
// both grids set up anew, one row each per item of
// `truckConfiguration.items` (none when it is null), then the margins.
void fillConfiguration(const std::shared_ptr<jsonBag> &record, QTableWidget *configGrid,
                       KalkulationPanel *panel);

class KalkulationPanel : public QWidget {
    Q_OBJECT
public:
    // The order's copy: two cost inputs, status colours in the grid, locked
    // amounts and the own-tenant look of the result fields.
    enum class Mode { Angebot, Bestellung };
    enum Column { ColCode, ColLabel, ColEk, ColVkPartner, ColVkCustomer, ColId, ColumnCount };

    explicit KalkulationPanel(Mode mode, QWidget *parent = nullptr);

    // The record's status (only "new" is editable) and its tenant id.
    void setRecord(const QString &status, const Variant &tenantId);
    bool isOwnTenant() const { return ownTenant_; }

    void initCalcTable();
    void addRow(const std::shared_ptr<jsonBag> &item);
    // Each input from its key of the record; null or missing leaves it empty.
    void fillInputs(const std::shared_ptr<jsonBag> &record);
    void updateMargins();
    MargenRechnung::Ergebnis ergebnis() const;

    // The input keys in their order with the inputs' values (null when
    // empty); false with a message when an input holds no number.
    bool writeAmounts(jsonBag &body) const;
    // The partner column's sum as a JSON number.
    Variant partnerSum() const;
    // {"truckConfiguration": [{ekNetto, vkPartner, id}, ...]} in grid order.
    std::shared_ptr<jsonBag> calculationBody() const;

    // Order: "Ertrag Endkundengeschäft" and grey partner fields, or "Ertrag"
    // and light yellow.
    void showOwnTenant(bool own);
    // Order: the three partner amounts editable on white, or locked.
    void setAmountsEditable(bool editable);

    QTableWidget *grid() const { return grid_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Input {
        NumberEdit *box;
        const char *key;
    };
    void buildLayout();
    bool canEdit(int row, int column) const;
    void copySelection() const;
    std::optional<qint64> inputAmount(const NumberEdit *box) const;

    Mode mode_;
    QString status_;
    bool ownTenant_ = false;
    bool updating_ = false;

    QTableWidget *grid_ = nullptr;
    NumberEdit *discountMake_{}, *subService_{}, *subLeasing_{}, *partnerDiscount_{}, *costs_{},
        *costsInitialPackage_{}, *costsConversion_{};
    std::vector<Input> inputs_;
    std::vector<Variant> ids_; // the rows' ids as loaded

    QLineEdit *sumEk_{}, *sumVk_{}, *sumCustomer_{}, *marge1_{}, *marge1Partner_{}, *sumDiscount_{},
        *sumCosts_{}, *final_{}, *finalPartner_{};
    QLabel *labelErtrag_ = nullptr;
};
