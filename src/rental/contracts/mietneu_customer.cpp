// The renter and the deviating billing recipient of a contract.

#include "rental/contracts/mietneu.h"

#include "common/customerreply.h"
#include "common/replyfields.h"
#include "common/replyrecords.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

using rentalcontracts::isTrueText;
QString field(const ZTConsumer &c, const char *name) {
    return rentalcontracts::replyText(c, name);
}

// The kdrech boxes are of two kinds, single-line and multi-line, so the type is asked at run time.
// A null pointer or another kind of widget is passed over without effect.
void setText(QWidget *box, const QString &text) {
    if (auto *e = qobject_cast<QLineEdit *>(box))
        e->setText(text);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        p->setPlainText(text);
}

// The reply is returned whether or not a customer came back. Callers test hasData before they
// dereference dataset.
std::shared_ptr<ZTConsumer> getKunde(const QString &kdnr) {
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("KundenController"),
                        QStringLiteral("getKunde"));
    c->addParameter(QStringLiteral("id_kunde"), kdnr);
    c->process();
    return c;
}

// The customer picker's answer "number#company"; nullopt when cancelled.
std::optional<QString> pickedCustomer(const QString &answer) {
    // Both an empty answer and the text "False" mean that nothing was picked. Otherwise
    // "1042#Muster" gives "1042", and an answer without "#" is returned whole.
    if (answer.isEmpty() || answer == u"False")
        return std::nullopt;
    return answer.section(u'#', 0, 0);
}

} // namespace

// Fills the renter from the server's reply and then, if the record names one, the deviating
// billing recipient. kdAbweichendToggled passes the second argument when the box is unticked, so
// that the stored recipient is not put straight back.
void Mietneu::addKunde(const QString &kdnr, std::optional<bool> ignoreOtherRechnung) {
    const std::shared_ptr<ZTConsumer> c = getKunde(kdnr);
    // Nothing on the form has been written yet, so an unknown number leaves the previous renter in
    // place.
    if (!c->hasData) {
        rentalcontracts::reportNotFound(
            *c, QStringLiteral("Unter dieser Nummer wurde kein Kunde gefunden"),
            QStringLiteral("Kein Kunde gefunden"), kdnr);
        return;
    }
    const customers::Customer renter = customers::fromRecord(*c->dataset);
    kundennr->setText(renter.kdnr);
    freiekdnr->setText(renter.freiekdnr);
    firma->setPlainText(renter.firma);
    strasse->setText(renter.street);
    plz->setText(renter.plz);
    ort->setText(renter.ort);
    land->setText(renter.land);
    // This comes before the recipient is loaded: rechnungsempfaengerLaden calls the same method,
    // and the recipient's bank and card data must win over the renter's.
    takePaymentAndCards(*c);
    creditWarnings(*c, true);
    takeInvoicingInArrears(*c);
    if (!quellAngebot) {
        // The tariff is chosen again for this customer.
        id_tarif->clear();
        // The tag carries the tariff's id and the box only its label, so both have to be emptied
        // together.
        setControlTag(id_tarif, QString());
    }
    if (isTrueText(field(*c, "use_other_bill_account")) && !ignoreOtherRechnung) {
        // The caller's own loading state stays: an opener that set it must
        // not see prices fetched halfway through its filling.
        const bool wasLoading = isLoading;
        // While this is set, kdAbweichendToggled returns at once. Without it, ticking the box
        // below would open the customer picker in the middle of the filling.
        isLoading = true;
        mv_kd_abweichend->setChecked(true);
        // A stored recipient the server does not answer is none.
        if (!rechnungsempfaengerLaden(field(*c, "id_rechnungsempfaenger")))
            mv_kd_abweichend->setChecked(false);
        isLoading = wasLoading;
    }
}

// The recipient reads as the renter does: the street with its house number.
void Mietneu::showRecipient(const Recordset &customer) {
    const customers::Customer recipient = customers::fromRecord(customer);
    setText(kdrech[1], recipient.freiekdnr);
    setText(kdrech[2], recipient.firma);
    setText(kdrech[3], recipient.street);
    setText(kdrech[4], recipient.plz);
    setText(kdrech[5], recipient.ort);
    setText(kdrech[6], recipient.land);
}

// Runs for the renter and again for a billing recipient, and each run overwrites what the one
// before wrote.
void Mietneu::takePaymentAndCards(const ZTConsumer &c) {
    bank->setText(field(c, "bank"));
    konto->setText(field(c, "bank_iban"));
    blz->setText(field(c, "bank_bic"));
    cc_nummer->setText(field(c, "cc_nummer"));
    cc_valid->setText(field(c, "cc_valid"));
    // A code beyond the lists chooses nothing rather than keep the previous
    // customer's choice.
    const double card = Module4::leadingNumber(field(c, "cc_typ"));
    // The code is used as the list index and must be a whole number within the list. With four
    // entries, 3 selects the last one, while 4, -1 and 2.5 all give -1, no selection.
    cc_typ->setCurrentIndex(card >= 0 && card < cc_typ->count() && card == int(card) ? int(card)
                                                                                     : -1);
    const double payment = Module4::leadingNumber(field(c, "id_zahlungsweise"));
    if (payment >= 0 && payment < lastschrift_ja_nein.size() && payment == int(payment))
        chooseOption(lastschrift_ja_nein, int(payment));
    else
        clearOptions(lastschrift_ja_nein);
}

// Works in one direction: a value other than 1 leaves the check box and the day as they are, so a
// recipient without the mark does not undo what the renter's record set.
void Mietneu::takeInvoicingInArrears(const ZTConsumer &c) {
    if (Module4::leadingNumber(field(c, "rechnung_nachlauf")) != 1)
        return;
    rechnung_rueckwirkend->setChecked(true);
    rechnung_tag->setText(QStringLiteral("31"));
}

// The rating comes first, and a warning there ends the check. The index part is for the renter
// only, as rechnungsempfaengerLaden passes false, and it also needs an external contract and the
// notice setting at 1.
void Mietneu::creditWarnings(const ZTConsumer &c, bool indexWarnings) {
    const QString title = QStringLiteral("Bitte Bonität prüfen");
    if (rentalcontracts::creditRatingWarning(*c.dataset))
        return;
    if (!indexWarnings || intern->text() == u"1" ||
        Module4::leadingNumber(
            settingsStore().text(QStringLiteral("Auskunft:ContractMissingNotice"))) != 1)
        return;
    // Only the date part is parsed: "2024-03-15 08:30:00" is cut to "2024-03-15". An empty or
    // unreadable value gives an invalid date, which is reported as no index at all.
    const QDate since =
        QDate::fromString(field(c, "auskunft_von").left(10), QStringLiteral("yyyy-MM-dd"));
    if (!since.isValid()) {
        ZTBox().show(QStringLiteral("Es liegt kein Bonitätsindex vor."), ZTBox::vbInformation,
                     title);
        return;
    }
    const double maxAge =
        Module4::leadingNumber(settingsStore().text(QStringLiteral("Auskunft:MaxAge")));
    // The limit itself still passes: with a maximum of 90, an index 90 days old is accepted and
    // one of 91 days is reported.
    if (since.daysTo(QDate::currentDate()) > maxAge)
        ZTBox().show(QStringLiteral("Es liegt nur ein veralteter Bonitätsindex vor."),
                     ZTBox::vbInformation, title);
}

// Returns false before any control is changed, so the caller decides what becomes of the check
// box. On success the recipient's payment data replaces the renter's.
bool Mietneu::rechnungsempfaengerLaden(const QString &kdnr) {
    const std::shared_ptr<ZTConsumer> c = getKunde(kdnr);
    if (!c->hasData)
        return false;
    mv_kdnr_abweichend->setText(kdnr);
    showRecipient(*c->dataset);
    takePaymentAndCards(*c);
    creditWarnings(*c, false);
    takeInvoicingInArrears(*c);
    mv_maut_abweichend->setChecked(true);
    preiseLaden();
    return true;
}

// Ticking asks for a recipient and unticking removes it. Changes made by code while a record is
// loading, or by this method itself, are ignored through the two flags.
void Mietneu::kdAbweichendToggled(bool checked) {
    if (isLoading || kdAbweichendBusy_)
        return;
    // Counting starts at 1 because kdrech[0] is a null placeholder.
    const auto emptyRecipient = [this] {
        for (int i = 1; i <= 6; ++i)
            setText(kdrech[i], QString());
        mv_kdnr_abweichend->clear();
        mv_maut_abweichend->setChecked(false);
        mv_maut_abweichend->setEnabled(false);
    };
    if (checked) {
        mv_maut_abweichend->setEnabled(true);
        const std::optional<QString> chosen =
            pickedCustomer(Module4::selectKunde(false).value.toString());
        // A chosen recipient the server does not answer counts as none.
        if (chosen && rechnungsempfaengerLaden(*chosen))
            return;
        emptyRecipient();
        // Unticking the box calls this method again. The flag stops that nested call, which would
        // otherwise reload the renter with the stored recipient ignored.
        kdAbweichendBusy_ = true;
        mv_kd_abweichend->setChecked(false);
        kdAbweichendBusy_ = false;
        // A recipient stored with the renter comes back.
        if (!kundennr->text().isEmpty())
            addKunde(kundennr->text());
        return;
    }
    emptyRecipient();
    // Reloading the renter brings back the bank and card data that the recipient had overwritten.
    if (!kundennr->text().isEmpty())
        addKunde(kundennr->text(), true);
}

void Mietneu::btnSelectKundeClick() {
    const QString answer = Module4::selectKunde(false).value.toString();
    // An empty answer and "False" part ways here: only the empty one offers the button for a new
    // customer, while "False" passes on to pickedCustomer and changes nothing.
    if (answer.isEmpty()) {
        // A new customer only after a search that found nothing.
        btn_add_kunde->setVisible(true);
        labelNeuanlage->setVisible(false);
        return;
    }
    if (const std::optional<QString> chosen = pickedCustomer(answer))
        addKunde(*chosen);
}

void Mietneu::btnAddKundeClick() {
    const QString created = Module4::selectOrNewKunde();
    if (!created.isEmpty())
        addKunde(created);
}
