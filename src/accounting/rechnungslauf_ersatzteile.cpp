/*
 * Builds the spare-part step of the invoice run and sends its two requests to the
 * RechnungslaufController. The proposal fills the list with rows keyed by the reply's id, and the
 * creating request sends back the keys of the rows still checked and hands its reply to
 * fillResults. The create button links the two: it starts disabled and then follows whether the
 * latest proposal left rows in the list. sparePartsOffered works from the settings alone and needs
 * neither the list nor the server.
 */
#include "accounting/accountingui.h"
#include "accounting/rechnungslauf.h"
#include "core/session.h"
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

// Sets the member pointers that both requests read, so it has to run before either of them. The
// number in the frame's object name is that of kSparePartStep.
QWidget *Rechnungslauf::buildSparePartStep() {
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("stepFrame(4)"));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Bestellungen berücksichtigen bis"), frame), 0, 0);
    sparePartsTo_ = new QLineEdit(frame);
    sparePartsTo_->setObjectName(QStringLiteral("sparePartOrdersTo"));
    // Read-only because sparePartProposal sends the box's text as enddate just as it stands,
    // without checking it.
    sparePartsTo_->setReadOnly(true);
    grid->addWidget(sparePartsTo_, 0, 1);
    auto *picker = new QToolButton(frame);
    picker->setObjectName(QStringLiteral("Command6"));
    picker->setText(QStringLiteral("..."));
    grid->addWidget(picker, 0, 2);
    partial_ = new QCheckBox(QStringLiteral("Auch Teillieferungen abrechnen"), frame);
    partial_->setObjectName(QStringLiteral("chkPartialDelivery"));
    grid->addWidget(partial_, 1, 1, 1, 2);
    sparePartList_ = accounting::makeList(frame, "sparepartsList",
                                          {QStringLiteral("Nr."), QStringLiteral("Firma"),
                                           QStringLiteral("Betrag"), QStringLiteral("Status")});
    grid->addWidget(sparePartList_, 2, 0, 1, 3);
    QPushButton *proposal = accounting::pushButton(frame, "Command4", "Vorschlagsliste erstellen");
    sparePartCreateButton_ =
        accounting::pushButton(frame, "btnMakeSparepart", "Rechnungen erstellen");
    sparePartCreateButton_->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(proposal);
    buttons->addWidget(sparePartCreateButton_);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    // The box always holds a date: a cancelled or closed picker leaves it.
    connect(picker, &QToolButton::clicked, this,
            [this] { Module4::pickDateToTextBox(sparePartsTo_); });
    connect(proposal, &QPushButton::clicked, this, &Rechnungslauf::sparePartProposal);
    connect(sparePartCreateButton_, &QPushButton::clicked, this,
            &Rechnungslauf::createSparePartInvoices);
    return frame;
}

bool Rechnungslauf::sparePartsOffered() const {
    const QString tenant =
        settingsStore().text(QStringLiteral("Extensions:Einkauf:id_mandant")).trimmed();
    // The test for an empty id matters: two empty ids would compare equal and offer the run. With
    // enabled "1", " 7 " and "7" do match, since the texts are trimmed first.
    return settingsStore().text(QStringLiteral("Extensions:Einkauf:enabled")).trimmed() == u"1" &&
           !tenant.isEmpty() &&
           tenant == settingsStore().text(QStringLiteral("Mandant:mandantid")).trimmed();
}

void Rechnungslauf::sparePartProposal() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("RechnungslaufController"),
                              QStringLiteral("getOrdersForSpareparts"));
    // An unchecked box sends no partial parameter at all, not a "0".
    if (partial_->isChecked())
        request->addParameter(QStringLiteral("partial"), QStringLiteral("1"));
    request->addParameter(QStringLiteral("enddate"), sparePartsTo_->text());
    request->process();
    request->fillListView(sparePartList_,
                          {QStringLiteral("orderNumber"), QStringLiteral("company"),
                           QStringLiteral("amount"), QStringLiteral("status")},
                          QStringLiteral("id"), false);
    sparePartList_->sortItems(0, Qt::AscendingOrder);
    accounting::checkAll(sparePartList_);
    sparePartCreateButton_->setEnabled(sparePartList_->topLevelItemCount() > 0);
}

void Rechnungslauf::createSparePartInvoices() {
    // Without a value nothing is sent, and the step stays as it was.
    const std::optional<QStringList> orders = confirmedKeys(sparePartList_);
    if (!orders)
        return;
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("RechnungslaufController"),
                              QStringLiteral("generateSparepartBills"));
    // The key goes into both the name and the value, so order 17 becomes id_order[17]=17 and each
    // order has a parameter name of its own.
    for (const QString &order : *orders)
        request->addParameter(QStringLiteral("id_order[") + order + u']', order);
    request->process();
    if (request->hasError)
        return; // the step and its list stay for another try
    // The step changes only after a reply without error, because the results follow from that same
    // reply.
    showStep(kResultStep);
    fillResults(*request);
}
