// The reactions of single fields: the caring tenant, the invoice address and
// recipient, the toll fee switch, the SEPA dates and the key filters. Each
// is silent while a customer is being loaded.

#include "masterdata/kundenform.h"

#include "common/replyrecords.h"
#include "core/dialog.h"
#include "core/eingabeart.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "net/module4_pickers.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/limitedtextedit.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Holds the one address search that every kundenform window shares, created on first use. It comes
// back by reference so that setAddressSearch can replace it. Until then it is an empty
// std::function, which tests false, and searchInvoiceAddress relies on that.
kundenform::AddressSearch &addressSearch() {
    static kundenform::AddressSearch search;
    return search;
}

} // namespace

void kundenform::setAddressSearch(AddressSearch search) {
    addressSearch() = std::move(search);
}

// Needs the controls to be built already, and must run once per window: a second call would
// connect each handler twice, so one tick of the recipient box would ask for a customer twice.
void kundenform::connectFieldHandlers() {
    connect(btnMandant_, &QToolButton::clicked, this, &kundenform::pickMandant);
    connect(btnSearchVon_, &QToolButton::clicked, this, &kundenform::searchInvoiceAddress);
    // The address search fills the deviating invoice address: on while it is ticked.
    btnSearchVon_->setEnabled(rechnungAbweichend_->isChecked());
    connect(rechnungAbweichend_, &QCheckBox::toggled, btnSearchVon_, &QToolButton::setEnabled);
    connect(otherBillAccount_, &QCheckBox::toggled, this, &kundenform::recipientToggled);
    connect(zahltMaut_, &QCheckBox::toggled, this, &kundenform::tollFeeToggled);
    connect(command9_, &QToolButton::clicked, this,
            [this] { Module4::pickDateToTextBox(box(QStringLiteral("sepa_gueltig_ab")), true); });
    connect(command1_, &QToolButton::clicked, this,
            [this] { Module4::pickDateToTextBox(box(QStringLiteral("sepa_gueltig_bis")), true); });
    for (const char *name : {"kredit_limit", "zahlungsziel"})
        Module4::setArt(box(QString::fromLatin1(name)), Module4::Art::Ziffern);
    for (const char *name : {"maut_betrag_1", "maut_betrag_2", "maut_betrag_3"})
        Module4::setArt(box(QString::fromLatin1(name)), Module4::Art::Ziffern);
}

void kundenform::pickMandant() {
    Module4::takeChoice(box(QStringLiteral("id_mandant")), Module4::selectMandant(this));
}

void kundenform::searchInvoiceAddress() {
    // The button is off while the box is unticked; the check keeps the same rule for a call that
    // does not come from the button.
    if (!rechnungAbweichend_->isChecked())
        return;
    if (!addressSearch()) {
        shell::notAvailable(QStringLiteral("Adressen.getAdresse"));
        return;
    }
    // The first pair of brackets fetches the stored function, the second runs it. A null result
    // leaves the address as it is.
    if (std::shared_ptr<ZTConsumer> search = addressSearch()())
        takeInvoiceAddress(*search);
}

void kundenform::takeInvoiceAddress(ZTConsumer &request) {
    if (!request.hasData || !request.dataset || !request.dataset->hasCurrent())
        return;
    const Recordset &rs = *request.dataset;
    rechnungFirma_->setPlainText(rs.text(QStringLiteral("firma")));
    box(QStringLiteral("rechnung_strasse"))->setText(rs.text(QStringLiteral("strasse")));
    box(QStringLiteral("rechnung_plz"))->setText(rs.text(QStringLiteral("plz")));
    box(QStringLiteral("rechnung_ort"))->setText(rs.text(QStringLiteral("ort")));
}

void kundenform::recipientToggled(bool ticked) {
    // A tick set while a customer is being filled in must not open the selection window;
    // showRecipient handles the recipient then.
    if (loading_)
        return;
    if (!ticked) {
        clearRecipient();
        return;
    }
    // The choice comes back through the main window's tag. It is emptied first, so that a number
    // left there earlier is not taken for the answer, and read as soon as open returns.
    HauptInterface *haupt = mainWindow();
    if (haupt)
        haupt->setTag(QString());
    windows::open(QStringLiteral("Kundenauswahl"));
    const QString answer = haupt ? haupt->tag() : QString();
    if (answer.isEmpty()) {
        clearRecipient();
        // This fires toggled again and re-enters this method with ticked false, which clears the
        // already empty boxes once more and ends there.
        otherBillAccount_->setChecked(false);
        return;
    }
    // Only the part before the first '#' is the number: "4711#Muster" gives 4711, and an answer
    // without '#' is used whole.
    const std::optional<qint64> id = windows::parseId(Variant(answer.section(u'#', 0, 0)));
    if (!id)
        return;
    auto customer = sharedConsumer().getInstance();
    customer->initializeAction(session().serverHost, QStringLiteral("KundenController"),
                               QStringLiteral("getKunde"));
    customer->addParameter(QStringLiteral("id_kunde"), QString::number(*id));
    customer->process();
    if (!customer->hasData)
        return;
    fillRecipient(*customer);
}

// Shared by recipientToggled, after a choice, and showRecipient, while loading. Without a current
// record the boxes keep their contents.
void kundenform::fillRecipient(const ZTConsumer &recipient) {
    if (!recipient.dataset || !recipient.dataset->hasCurrent())
        return;
    const customers::Customer c = customers::fromRecord(*recipient.dataset);
    box(QStringLiteral("id_rechnungsempfaenger"))->setText(c.kdnr);
    abweichendFirma_->setPlainText(c.firma);
    box(QStringLiteral("abweichend_strasse"))->setText(c.street);
    box(QStringLiteral("abweichend_plz"))->setText(c.plz);
    box(QStringLiteral("abweichend_ort"))->setText(c.ort);
}

void kundenform::tollFeeToggled(bool ticked) {
    // Without this check, a tick set during loading would overwrite the customer's stored amounts
    // with "0".
    if (loading_)
        return;
    // Both directions reset the amounts: a tier of "5" becomes "0" on ticking as well as on
    // unticking, and only the enabled state differs.
    for (const char *name : {"maut_betrag_1", "maut_betrag_2", "maut_betrag_3"}) {
        QLineEdit *tier = box(QString::fromLatin1(name));
        tier->setText(QStringLiteral("0"));
        tier->setEnabled(ticked);
    }
}
