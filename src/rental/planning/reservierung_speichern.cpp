// Saving a reservation, changing its vehicle, extending, ending, cancelling
// and turning it into a rental contract.

#include "rental/planning/reservierung.h"

#include "common/replyfields.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "rental/contracts/mietneu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace forms;

namespace {

// Prepares a request to the reservation controller without sending it. The caller adds its
// parameters and then calls process(), after which the same object holds the reply and the error
// flags.
std::shared_ptr<ZTConsumer> reservationRequest(const char *action) {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("ReservierungController"),
                              QString::fromLatin1(action));
    return request;
}

// True only for OK, so every other way out of the box counts as a refusal and the caller stops.
bool ask(const char *prompt, const char *title) {
    return ZTBox().show(QString::fromUtf8(prompt), ZTBox::vbOKCancel, QString::fromUtf8(title)) ==
           ZTBox::vbOK;
}

} // namespace

// The sentence speaks of "the following tenant"; the name itself comes from the mandant box and is
// passed as the last argument.
void Reservierung::ownerMessage() {
    ZTBox().show(QStringLiteral("Diese Reservierung kann nur durch einen Mitarbeiter oder "
                                "Vertretungsberechtigten des folgenden Mandanten geändert werden"),
                 ZTBox::vbCritical, QStringLiteral("Fehler!"), text("mandant"));
}

// Checks reason, tenant, period and vehicle in that order and stops at the first that fails,
// before anything is sent. True is returned only after the server has given a number; until then
// the id and expiry boxes are not written, which fahrzeugWechseln relies on when it restores the
// window.
bool Reservierung::reservierungSpeichern() {
    if (grund_->currentIndex() < 0) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie den Reservierungsgrund aus!"),
                     ZTBox::vbOKOnly, QStringLiteral("Reservierungsgrund?"));
        return false;
    }
    // An empty id marks a new reservation, which has no owner yet, so the tenant check applies to
    // existing ones only.
    if (!text("id").isEmpty() && !eigenerMandant_) {
        ownerMessage();
        return false;
    }
    // The days only: a start and end on one day may have any times.
    const std::optional<QDate> start = von_->value(), end = bis_->value();
    // An end on the 9th with a start on the 10th is refused, while the 10th to the 10th passes.
    // With an open end the end date is not compared, and a missing date does not fail here either.
    if (!noend_->isChecked() && start && end && *start > *end) {
        ZTBox().show(QStringLiteral("Das Reservierungsende liegt vor dem Reservierungsanfang"),
                     ZTBox::vbOKOnly, QStringLiteral("Syntax Fehler"));
        return false;
    }
    if (!windows::parseId(Variant(text("fzintern").trimmed()))) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie ein Fahrzeug"), ZTBox::vbOKOnly,
                     QStringLiteral("Syntax Fehler"));
        return false;
    }
    // Takes the focus from the field being edited before the form is read, so whatever that
    // control does on losing focus comes first.
    box("id")->setFocus();

    auto save = reservationRequest("doSaveReservierung");
    // The request is filled from the window's controls, so a value to be saved must already stand
    // in its control.
    save->addParameterFromForm(this);
    save->process();
    // An answer without a record is said with the missing number below; a
    // failure the request has shown ends here.
    if (save->failureShown)
        return false;
    // Only a reservation number makes the booking saved.
    const std::optional<QString> id = rentalcontracts::savedNumber(
        *save, "id",
        QStringLiteral("Der Server hat keine Reservierungsnummer zurückgegeben. Die Reservierung "
                       "wurde nicht gespeichert."),
        QStringLiteral("Reservierung"));
    if (!id)
        return false;
    // Must run before the id box is filled, as the empty box is the only sign that this was a new
    // booking. A new booking belongs to the current tenant, who may then change it.
    if (text("id").isEmpty())
        eigenerMandant_ = true;
    setText("id", *id);
    // The expiry date shown is the one in the server's reply, which may differ from what was sent.
    setText("ablauf", save->dataset->text(QStringLiteral("ablauf")));
    setState(State::Saved);
    return true;
}

// Without a vehicle or without a saved number there is no booking to cancel, so the plain vehicle
// search is enough. Otherwise the tenant is checked here, because fahrzeugWechseln does not check
// it again.
void Reservierung::fahrzeugWaehlen() {
    if (!windows::parseId(Variant(text("fzintern").trimmed())) || text("id").isEmpty()) {
        make_res();
        return;
    }
    if (!eigenerMandant_) {
        ownerMessage();
        return;
    }
    fahrzeugWechseln();
}

// The new vehicle is booked first and the old booking cancelled only then:
// whatever fails before that leaves the old reservation and the window as
// they were.
void Reservierung::fahrzeugWechseln() {
    if (!ask("Wenn Sie das Fahrzeug einer bestehenden Reservierung ändern wird die bisherige "
             "Reservierung storniert und für das neue Fahrzeug angelegt.",
             "Bestehende Reservierung stornieren?"))
        return;
    const Module4::PickResult pick =
        Module4::selectFahrzeug(false, Variant(1), Variant(false), true);
    // A picker left without a choice gives no valid id and ends the change with nothing touched.
    const auto vehicle = windows::parseId(pick.value);
    if (!vehicle)
        return;
    // The vehicle's data is fetched before any box is overwritten, so an unknown vehicle needs no
    // restoring.
    auto fetch = sharedConsumer().getInstance();
    fetch->initializeAction(session().serverHost, QStringLiteral("fahrzeuge"),
                            QStringLiteral("doGetFahrzeug"));
    fetch->addParameter(QStringLiteral("id_fahrzeug"), QString::number(*vehicle));
    fetch->process();
    if (!fetch->hasData) {
        rentalcontracts::reportNotFound(
            *fetch, QStringLiteral("Unter dieser Nummer wurde kein Fahrzeug gefunden"),
            QStringLiteral("Kein Fahrzeug gefunden"), QString::number(*vehicle));
        return;
    }

    // The boxes put back when the save fails. A box that the steps below change but that is
    // missing here would keep the new vehicle's value beside the old reservation.
    const char *const kept[] = {"id",
                                "fzintern",
                                "kmstand",
                                "fahrzeug_nummer",
                                "fahrzeug_hersteller",
                                "fahrzeug_modell",
                                "fahrzeug_typ",
                                "fahrzeug_kennzeichen",
                                "fahrzeug_kategorie",
                                "ablauf"};
    QStringList before;
    for (const char *name : kept)
        before << text(name);
    // Has to be read before the id box is emptied; the cancellation at the end needs it.
    const QString oldNumber = text("id");

    setVehicle(*fetch->dataset);
    setText("kmstand", fetch->dataset->text(QStringLiteral("km")));
    setText("fzintern", QString::number(*vehicle));
    // The empty id makes reservierungSpeichern treat the booking as a new one instead of changing
    // the old one.
    setText("id", QString());
    if (!reservierungSpeichern()) {
        // The values were stored in the order of the names, so index i means the same box in both
        // lists.
        for (size_t i = 0; i < std::size(kept); ++i)
            setText(kept[i], before[int(i)]);
        return;
    }
    // reservierungStornieren cannot be used here: it takes the number from the window, which by
    // now is that of the new booking, and it would also reset the window. If this request fails,
    // both bookings exist and the message carries the old number.
    auto cancel = reservationRequest("doStornoReservierung");
    cancel->addParameter(QStringLiteral("id"), oldNumber);
    cancel->process();
    if (cancel->hasError)
        ZTBox().show(cancelFailedText(), ZTBox::vbCritical, QStringLiteral("Stornieren"),
                     oldNumber);
}

// Changes only the expiry date, by a request of its own; other edits in the window are not sent
// along.
void Reservierung::reservierungVerlaengern() {
    const QString nr = number();
    if (nr.isEmpty())
        return;
    if (!eigenerMandant_) {
        ownerMessage();
        return;
    }
    const QString chosen = Module4::pickDateValue(
        Variant(QStringLiteral("Gültigkeitszeitraum auswählen")), Variant(text("ablauf")), false);
    // Both an empty text and a lone "-" mean that no date was picked.
    if (chosen.isEmpty() || chosen == u"-")
        return;
    auto request = reservationRequest("doLongerReservierung");
    request->addParameter(QStringLiteral("ablauf"), chosen);
    request->addParameter(QStringLiteral("id"), nr);
    request->process();
    // Only the server's date makes the reservation longer; without one the
    // date shown stays.
    if (!request->hasData || request->dataset->text(QStringLiteral("ablauf")).isEmpty()) {
        rentalcontracts::reportNotFound(
            *request,
            QStringLiteral("Der Server hat die Verlängerung nicht "
                           "bestätigt. Die Reservierung ist unverändert."),
            QStringLiteral("Verlängern"));
        return;
    }
    setText("ablauf", request->dataset->text(QStringLiteral("ablauf")));
    // The box already holds the server's date, so this compares the user's choice with what was
    // accepted. If the 31st was chosen and the server answered with the 30th, the box shows the
    // 30th and the user is told.
    if (chosen != text("ablauf"))
        ZTBox().show(
            QStringLiteral("Das gewählte Gültigkeitsdatum war ungültig und wurde korrigiert."),
            ZTBox::vbOKOnly, QStringLiteral("Ungültig"));
}

// Sends only the number; the new end date is set on the server's side.
void Reservierung::reservierungBeenden() {
    const QString nr = number();
    if (nr.isEmpty())
        return;
    if (!ask("Soll diese Reservierung wirklich beendet werden? Das Ende der Reservierung wird auf "
             "heute gesetzt und das Fahrzeug ist ab sofort wieder disponierbar.",
             "Beenden"))
        return;
    auto request = reservationRequest("doStopReservierung");
    request->addParameter(QStringLiteral("id"), nr);
    request->process();
    if (request->hasError)
        return;
    // Loads the reservation again, since the window still shows the end date from before.
    show_res(nr);
}

// Called without a value it asks the user and sends mietvertrag as 0; called with a value it skips
// the question and sends that value. False means refused, failed or no number, and the window then
// stays as it was.
bool Reservierung::reservierungStornieren(std::optional<int> mietvertrag) {
    const QString nr = number();
    if (nr.isEmpty())
        return false;
    if (!mietvertrag) {
        mietvertrag = 0;
        if (!ask("Soll diese Reservierung wirklich storniert werden?", "Stornieren"))
            return false;
    }
    auto request = reservationRequest("doStornoReservierung");
    request->addParameter(QStringLiteral("id"), nr);
    request->addParameter(QStringLiteral("mietvertrag"), QString::number(*mietvertrag));
    request->process();
    if (request->hasError)
        return false;
    // Resets the window to a new reservation without a vehicle, so a caller must take what it
    // needs from the controls beforehand.
    res_neu(0);
    return true;
}

// Gathers vehicle, customer and period, cancels the reservation and hands the values to the
// contract window. The order is fixed, because the cancellation resets the controls.
void Reservierung::inMietvertragUmwandeln() {
    const auto vehicle = windows::parseId(Variant(text("fzintern").trimmed()));
    if (text("fzintern").isEmpty())
        return;
    if (!ask("Soll diese Reservierung storniert und in einen Mietvertrag umgewandelt werden?",
             "In Mietvertrag umwandeln"))
        return;
    // The customer's number is the box's id; its text may be a label.
    QLineEdit *customerBox = box("id_kunde");
    // The tag is tried first and the visible text only when the tag holds no number. If neither
    // parses, the contract is opened without a customer.
    std::optional<qint64> customer = windows::parseId(Variant(controlTag(customerBox).trimmed()));
    if (!customer)
        customer = windows::parseId(Variant(customerBox->text().trimmed()));
    // Read now because the period may no longer be in the controls after the cancellation.
    const std::optional<QDate> start = von_->value(), end = bis_->value();
    const bool openEnd = noend_->isChecked();
    // A booking that could not be cancelled is not turned into a contract.
    if (!reservierungStornieren(1))
        return;
    Mietneu *contract = Mietneu::instance();
    // Missing values go over as empty strings. An open end wins over a date still standing in the
    // end field, so that date is not passed on.
    contract->makemietvertrag(vehicle ? QString::number(*vehicle) : QString(),
                              start ? isoDate(*start) : QString(),
                              openEnd || !end ? QString() : isoDate(*end));
    contract->showWindow();
    if (customer)
        contract->addKunde(QString::number(*customer));
    closeWindow();
}
