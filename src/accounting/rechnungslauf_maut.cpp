/*
 * Runs the toll part of the invoice run, from the proposal to the created invoices. There are two
 * ways to a proposal: tollProposal asks with the minimum and end date of the step, while
 * makeMautrechnungForContract asks for one contract and then locks those inputs. Both hand the
 * reply to fillTollProposal, so the list's order, checks and create button follow the same rules
 * either way. createTollInvoices then sends the checked contract numbers and shows the reply in
 * the results step.
 */
#include "accounting/accountingui.h"
#include "accounting/rechnungslauf.h"
#include "core/eingabeart.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

// Creates the toll controls and wires them; the number in the frame's object name is that of
// kTollStep. Proposal, picker and minimum are kept as members because makeMautrechnungForContract
// locks them later.
QWidget *Rechnungslauf::buildTollStep() {
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("stepFrame(3)"));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Mindestumsatz  für Rechnungsstellung"), frame), 0,
                    0);
    minimum_ = new QLineEdit(QStringLiteral("0"), frame);
    minimum_->setObjectName(QStringLiteral("maut_mindestumsatz"));
    // Makes this an amount box, which is why tollProposal reads it through lies and sendetext and
    // not through its plain text.
    Module4::setArt(minimum_, Module4::Art::Betragstext);
    grid->addWidget(minimum_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Einzelfahrten berücksichtigen bis"), frame), 1, 0);
    endDate_ = new QLineEdit(frame);
    endDate_->setObjectName(QStringLiteral("enddatum"));
    endDate_->setReadOnly(true);
    grid->addWidget(endDate_, 1, 1);
    endDatePicker_ = new QToolButton(frame);
    endDatePicker_->setObjectName(QStringLiteral("post_date_select"));
    endDatePicker_->setText(QStringLiteral("..."));
    grid->addWidget(endDatePicker_, 1, 2);
    invoiceDate_ = new QCheckBox(QStringLiteral("Auch als Rechnungsdatum verwenden"), frame);
    invoiceDate_->setObjectName(QStringLiteral("chk_invoice_date"));
    grid->addWidget(invoiceDate_, 2, 1, 1, 2);
    tollList_ = accounting::makeList(
        frame, "mautrechnungen",
        {QStringLiteral("Nr."), QStringLiteral("Firma"), QStringLiteral("Betrag"),
         QStringLiteral("Bearbeitungsgebühr"), QStringLiteral("Von"), QStringLiteral("Bis")});
    grid->addWidget(tollList_, 3, 0, 1, 3);
    tollProposalButton_ = accounting::pushButton(frame, "btnListeMautrechnungen",
                                                 "Vorschlagsliste für Mautrechnungen erstellen");
    tollCreateButton_ =
        accounting::pushButton(frame, "btnMakeMautrechnungen", "Mautrechnungen erstellen");
    tollCreateButton_->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(tollProposalButton_);
    buttons->addWidget(tollCreateButton_);
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    connect(endDatePicker_, &QToolButton::clicked, this,
            [this] { Module4::pickDateToTextBox(endDate_, true); });
    // textChanged also fires when code sets the text. That is needed here, as the box is read-only
    // and gets its date from the picker.
    connect(endDate_, &QLineEdit::textChanged, this, &Rechnungslauf::endDateChanged);
    connect(tollProposalButton_, &QPushButton::clicked, this, &Rechnungslauf::tollProposal);
    connect(tollCreateButton_, &QPushButton::clicked, this, &Rechnungslauf::createTollInvoices);
    connect(tollList_, &QTreeWidget::itemDoubleClicked, this, [this] { openContract(tollList_); });
    return frame;
}

// Keeps the rule that the end date can serve as invoice date only while there is one.
void Rechnungslauf::endDateChanged() {
    const bool date = !endDate_->text().isEmpty();
    invoiceDate_->setEnabled(date);
    // Disabling alone would keep the check mark, and it would count again as soon as another date
    // was picked.
    if (!date)
        invoiceDate_->setChecked(false);
}

void Rechnungslauf::tollProposal() {
    // The minimum goes as an amount; one the reader refuses is told, nothing is asked.
    if (Module4::lies(minimum_).melde(QStringLiteral("Mindestumsatz"))) {
        // Returning here leaves the earlier list and the state of the create button untouched.
        minimum_->setFocus();
        return;
    }
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("RechnungslaufController"),
                              QStringLiteral("getContractsForTollBills"));
    request->addParameter(QStringLiteral("minimal"), Module4::sendetext(minimum_));
    // An empty box means no end date, so the parameter is left out and not sent blank.
    if (!endDate_->text().isEmpty())
        request->addParameter(QStringLiteral("bis"), endDate_->text());
    request->process();
    fillTollProposal(*request);
}

// The contract number is both the first column and the row key, so the number the user sees is the
// one createTollInvoices sends.
void Rechnungslauf::fillTollProposal(ZTConsumer &answer) {
    answer.fillListView(tollList_,
                        {QStringLiteral("vertragsnr"), QStringLiteral("rechnungan_firma"),
                         QStringLiteral("betrag"), QStringLiteral("bearbeitung"),
                         QStringLiteral("ab"), QStringLiteral("bis")},
                        QStringLiteral("vertragsnr"), false);
    tollList_->sortItems(0, Qt::AscendingOrder);
    accounting::checkAll(tollList_);
    // Counted after the fill, so a proposal without rows also switches off a button that an
    // earlier one had enabled.
    tollCreateButton_->setEnabled(tollList_->topLevelItemCount() > 0);
}

// Asks with a minimum of 0, whatever the box holds, so that the minimum does not stand in the way
// of the one contract asked for. The list is filled before the window is shown.
void Rechnungslauf::makeMautrechnungForContract(const QString &contractNumber) {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("RechnungslaufController"),
                              QStringLiteral("getContractsForTollBills"));
    request->addParameter(QStringLiteral("minimal"), QStringLiteral("0"));
    request->addParameter(QStringLiteral("id_contract"), contractNumber);
    request->process();
    fillTollProposal(*request);
    // From here on the step belongs to this contract: with the proposal button off, a general
    // proposal can't replace the list. The minimum is set to the 0 that was sent, so the box
    // agrees with the rows.
    tollProposalButton_->setEnabled(false);
    endDatePicker_->hide();
    minimum_->setText(QStringLiteral("0"));
    minimum_->setReadOnly(true);
    showStep(kTollStep);
    showWindow();
}

// Two checks come before any request: at least one checked row, then the user's OK.
void Rechnungslauf::createTollInvoices() {
    if (!somethingChecked(tollList_))
        return;
    if (ZTBox().show(
            QStringLiteral("Es werden die gewählten Maut-Rechnungen erstellt. Fortfahren?"),
            ZTBox::vbOKCancel, QStringLiteral("Rechnungen erstellen?")) != ZTBox::vbOK)
        return;
    // Stays off until the reply has been handled. No path below returns early, so the last line
    // always turns it on again.
    tollCreateButton_->setEnabled(false);
    showStep(kResultStep);
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("RechnungslaufController"),
                              QStringLiteral("generateTollBills"));
    request->addParameter(QStringLiteral("processBills"), QStringLiteral("1"));
    // asInvoiceDate travels only together with bis, as it refers to that date; the unchecked box
    // is sent as an explicit "0".
    if (!endDate_->text().isEmpty()) {
        request->addParameter(QStringLiteral("bis"), endDate_->text());
        request->addParameter(QStringLiteral("asInvoiceDate"), invoiceDate_->isChecked()
                                                                   ? QStringLiteral("1")
                                                                   : QStringLiteral("0"));
    }
    // Contract 1001 becomes id_vertrag[1001]=1001, one distinct parameter for each checked row.
    for (const QString &contract : accounting::checkedKeys(tollList_))
        request->addParameter(QStringLiteral("id_vertrag[") + contract + u']', contract);
    request->process();
    fillResults(*request);
    tollCreateButton_->setEnabled(true);
}
