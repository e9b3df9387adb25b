// The vehicle and the customer of a rental offer, and their pickers.

#include "rental/planning/mietangebot.h"

#include "common/customerreply.h"
#include "common/replyfields.h"
#include "common/replyrecords.h"
#include "core/dialog.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/forms.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace forms;
using rentalcontracts::creditRatingWarning;

// Fills the vehicle boxes from one reply, empties the terms agreed for the vehicle before, then
// loads the components page, the contract list and the prices. A vehicle that is not found returns
// before a box is touched, so the offer keeps the one it had.
void Mietangebot::fahrzeugLaden(const QString &id) {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("fahrzeuge"),
                              QStringLiteral("doGetFahrzeug"));
    request->addParameter(QStringLiteral("id_fahrzeug"), id);
    request->process();
    if (!request->hasData) {
        rentalcontracts::reportNotFound(
            *request, QStringLiteral("Unter dieser Nummer wurde kein Fahrzeug gefunden"),
            QStringLiteral("Kein Fahrzeug gefunden"), id);
        return;
    }
    const Recordset &rs = *request->dataset;
    // The id of the reply goes into the box first, because showComponents, the contract list and
    // preiseLaden below take the vehicle from this box and not from the argument.
    setText("internefznr", rs.text(QStringLiteral("id")));
    for (const char *field : {"fznr", "hersteller", "modell", "typ", "kennzeichen", "kategorie",
                              "fzaufbau", "fznr2", "idnr"})
        setText(field, rs.text(QString::fromLatin1(field)));
    for (const char *name : {"mietpreis", "mietende", "inclkm", "kmextra"})
        setText(name, QString());
    // The replacement value reads as in the contract: the insured value, else
    // the net price.
    const QString insured = rs.text(QStringLiteral("versicherungswert")).trimmed();
    // A value of blanks counts as empty because it was trimmed: "  " gives the net price, while
    // "45000" wins over any net price.
    setText("wbw", insured.isEmpty() ? rs.text(QStringLiteral("netto")) : insured);
    // Period, tariff and km terms belong to the vehicle before. With the tariff emptied here,
    // tarifId() has nothing to give and preiseLaden below sends an empty id_tarif.
    clearChoice(zeitraum_);
    setIdBox(box("id_tarif"), QString(), QString());
    clearChoice(kmbegr_);

    showComponents(QStringLiteral("id=0&id_fahrzeug=") + text("internefznr"));

    // mietangebotSpeichern reads this list by position: column 0 is the start, column 1 the end
    // and column 4 the number named in the overlap question. Another order of the fields below
    // would break that check.
    auto contracts = sharedConsumer().getInstance();
    contracts->initializeAction(session().serverHost, QStringLiteral("mietvertrag"),
                                QStringLiteral("doGetContractList"));
    contracts->addParameter(QStringLiteral("id_fahrzeug"), text("internefznr"));
    contracts->addParameter(QStringLiteral("status"), QStringLiteral("0,1"));
    contracts->process();
    // A failed list shows no contracts of the vehicle chosen before.
    contracts->fillListView(listView3_,
                            {QStringLiteral("mietbeginn"), QStringLiteral("mietende"),
                             QStringLiteral("firma"), QStringLiteral("mandant"),
                             QStringLiteral("vertragsnr")},
                            QStringLiteral("ID"));

    // preiseSetzen works on the reply that preiseLaden stores, so the order counts: the other way
    // round it would read the prices of the vehicle before.
    preiseLaden();
    preiseSetzen();
}

// Shared by both customer buttons. Text without a usable number ends here without a request or a
// message, and a customer that is not found leaves the boxes as they were.
void Mietangebot::addKunde(const QString &kdnr) {
    const auto id = windows::parseId(Variant(kdnr.trimmed()));
    if (!id)
        return;
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("KundenController"),
                              QStringLiteral("getKunde"));
    request->addParameter(QStringLiteral("id_kunde"), QString::number(*id));
    request->process();
    if (!request->hasData) {
        rentalcontracts::reportNotFound(
            *request, QStringLiteral("Unter dieser Nummer wurde kein Kunde gefunden"),
            QStringLiteral("Kein Kunde gefunden"), QString::number(*id));
        return;
    }
    const Recordset &rs = *request->dataset;
    // The boxes are filled from the members of Customer, which keeps the field names of the reply
    // out of this method. The rating check at the end still needs the record itself.
    const customers::Customer customer = customers::fromRecord(rs);
    setText("kundennr", customer.kdnr);
    setText("freiekdnr", customer.freiekdnr);
    setText("firma", customer.firma);
    setText("strasse", customer.street);
    setText("plz", customer.plz);
    setText("ort", customer.ort);
    setText("land", customer.land);
    setText("kunde_telefon", customer.phone);
    setText("kunde_fax", customer.fax);
    setText("kunde_email", customer.email);
    // The customer stays in the offer whatever the rating.
    creditRatingWarning(rs);
}

// A picker closed without an id leaves the vehicle and its prices alone, since fahrzeugLaden is
// called for a real id only.
void Mietangebot::selectTruckClicked() {
    // Rental vehicles, also those not available now; the answer is the id.
    const Module4::PickResult pick =
        Module4::selectFahrzeug(false, Variant(1), Variant(false), true);
    if (const auto id = windows::parseId(pick.value))
        fahrzeugLaden(QString::number(*id));
}

// The picker answers with one text whose first part, up to the "#", is the customer number:
// "12#Muster" is cut to "12" before it is parsed.
void Mietangebot::selectKundeClicked() {
    const QString answer = Module4::selectKunde(false).value.toString();
    if (answer.isEmpty())
        return;
    // The close box answers "False": no customer number, nothing taken.
    const auto id = windows::parseId(Variant(answer.section(u'#', 0, 0)));
    if (!id)
        return;
    // Hidden before the load, so the button is gone even when addKunde then finds no customer.
    btnAddKunde_->setVisible(false);
    addKunde(QString::number(*id));
}

// Here the answer is the bare number, without a "#" part to cut off, and addKunde does the
// parsing. Empty text means that nothing was picked or created.
void Mietangebot::addKundeClicked() {
    const QString number = Module4::selectOrNewKunde();
    if (number.isEmpty())
        return;
    addKunde(number);
    btnAddKunde_->setVisible(false);
}

void Mietangebot::standortClicked() {
    Module4::takeChoice(box("id_standort"), Module4::selectUserStandort(this));
}
