#pragma once

// The invoice-run wizard: the server proposes what is due (rental contracts,
// toll trips, spare-part orders), the user keeps or unchecks rows, the server
// creates the invoices of the checked rows, and the results list them.
//
//     windows::open("Rechnungslauf");                         // the menu's window
//     windows::call("new:Rechnungslauf", "makeMautrechnungForContract", nr);
//
// The steps only go forward: the choice (2) leads to a run (0 rental, 3 toll,
// 4 spare parts) and every run ends in the results (1). A creating request
// with no row checked is never sent: a server may read "no ids" as "all".

#include "shell/ztwindow.h"

#include <QStringList>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class ZTConsumer;

class Rechnungslauf : public ZTWindow {
    Q_OBJECT
public:
    static constexpr int kRentalStep = 0;
    static constexpr int kResultStep = 1;
    static constexpr int kChoiceStep = 2;
    static constexpr int kTollStep = 3;
    static constexpr int kSparePartStep = 4;

    // Starts on the toll step with the proposal of that one contract.
    void makeMautrechnungForContract(const QString &contractNumber);
    int currentStep() const;

protected:
    void onLoad() override;

private:
    Rechnungslauf();
    friend class ZTWindow;

    void buildControls();
    QWidget *buildRentalStep();
    QWidget *buildResultStep();
    QWidget *buildChoiceStep();
    QWidget *buildTollStep();
    QWidget *buildSparePartStep();
    void showStep(int step);
    // Says so and answers false when no row of the list is checked.
    bool somethingChecked(const QTreeWidget *list) const;
    // The checked rows' keys once the user confirmed their count.
    std::optional<QStringList> confirmedKeys(const QTreeWidget *list) const;
    void fillResults(ZTConsumer &answer);
    void openContract(const QTreeWidget *list);

    // The rental run (rechnungslauf_miete.cpp).
    void rentalProposal();
    void createRentalInvoices();
    // The toll run (rechnungslauf_maut.cpp).
    void tollProposal();
    void fillTollProposal(ZTConsumer &answer);
    void createTollInvoices();
    void endDateChanged();
    // The spare-part run (rechnungslauf_ersatzteile.cpp).
    void sparePartProposal();
    void createSparePartInvoices();
    bool sparePartsOffered() const;

    QStackedWidget *steps_{};
    // The steps in their order: rental run, results, choice, toll, spare parts.
    QButtonGroup *daterange_{};
    QComboBox *backwardDay_{}, *nextMonthTo_{};
    QTreeWidget *rentalList_{};
    QPushButton *startTransaction_{}, *startRechnungen_{};
    QTreeWidget *results_{};
    QToolButton *dispatch_{};
    QPushButton *btnSpareParts_{};
    QLineEdit *minimum_{}, *endDate_{};
    QToolButton *endDatePicker_{};
    QCheckBox *invoiceDate_{};
    QTreeWidget *tollList_{};
    QPushButton *tollProposalButton_{}, *tollCreateButton_{};
    QLineEdit *sparePartsTo_{};
    QCheckBox *partial_{};
    QTreeWidget *sparePartList_{};
    QPushButton *sparePartCreateButton_{};
};
