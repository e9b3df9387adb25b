/*
 * Proposes the rental contracts to invoice and has the invoices of the kept rows created.
 * rentalProposal turns the step's choices into request parameters and fills the list, keyed by
 * contract number; createRentalInvoices sends the confirmed keys back and passes the reply to
 * fillResults.
 */
#include "accounting/accountingui.h"
#include "accounting/rechnungslauf.h"
#include "core/session.h"
#include "net/ztconsumer.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

void Rechnungslauf::rentalProposal() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("RechnungslaufController"),
                              QStringLiteral("getContractsForBills"));
    // The entry's position is sent, not its text: the third entry gives 2. With nothing selected
    // the index is -1, which qMax raises to 0.
    request->addParameter(QStringLiteral("backward_day"),
                          QString::number(qMax(0, backwardDay_->currentIndex())));
    // Both next_month parameters depend on the button with id 1; for another choice they are left
    // out together.
    if (daterange_->checkedId() == 1) {
        request->addParameter(QStringLiteral("next_month"), QStringLiteral("1"));
        request->addParameter(QStringLiteral("next_month_to"),
                              QString::number(qMax(0, nextMonthTo_->currentIndex())));
    }
    request->process();
    request->fillListView(rentalList_,
                          {QStringLiteral("vertragsnr"), QStringLiteral("rechnungan_firma"),
                           QStringLiteral("betrag"), QStringLiteral("ab"), QStringLiteral("bis"),
                           QStringLiteral("tage")},
                          QStringLiteral("vertragsnr"));
    accounting::checkAll(rentalList_);
    startRechnungen_->setEnabled(rentalList_->topLevelItemCount() > 0);
}

void Rechnungslauf::createRentalInvoices() {
    const std::optional<QStringList> contracts = confirmedKeys(rentalList_);
    if (!contracts)
        return;
    // The results step is already showing when the request goes out, unlike in the spare-part run.
    showStep(kResultStep);
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("RechnungslaufController"),
                              QStringLiteral("generateBills"));
    request->addParameter(QStringLiteral("backward"), QStringLiteral("1"));
    request->addParameter(QStringLiteral("processBills"), QStringLiteral("1"));
    for (const QString &contract : *contracts)
        request->addParameter(QStringLiteral("id_vertrag[") + contract + u']', contract);
    request->process();
    fillResults(*request);
}
