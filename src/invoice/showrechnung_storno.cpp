// Cancelling a saved invoice and turning one into a credit note.

#include "invoice/showrechnung.h"

#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/today.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"

#include <QLineEdit>

// Takes back a saved invoice in two ways. Cancelling refuses pro-forma and id-less invoices, asks
// the user, then sends the invoice request; only a confirmed one is followed by the toll request
// with the same id and the cancelled look. The credit note sends nothing: it turns the loaded
// window into a new, unsaved invoice by emptying its id and number, and leaves the positions as
// they are.
void showrechnung::rechnungStornieren() {
    if (Module4::leadingNumber(text1(3)) == 20) {
        ZTBox().show(QStringLiteral("Pro-Forma-Rechnungen können nicht storniert werden!"),
                     ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        return;
    }
    // Only a real invoice id reaches the server.
    const std::optional<qint64> id = rechnungsId();
    if (!id) {
        ZTBox().show(QStringLiteral("Diese Rechnung hat keine gültige Nummer und kann nicht "
                                    "storniert werden."),
                     ZTBox::vbOKOnly, QStringLiteral("Rechnung stornieren"), text1(0));
        return;
    }
    if (ZTBox().show(QStringLiteral("Wollen Sie diese Rechnung wirklich stornieren?"),
                     ZTBox::vbOKCancel, QStringLiteral("Rechnung stornieren?")) != ZTBox::vbOK)
        return;
    auto storno = sharedConsumer().getInstance();
    storno->initializeAction(session().serverHost, QStringLiteral("RechnungController"),
                             QStringLiteral("doStornoRechnung"));
    storno->addParameter(QStringLiteral("id_rechnung"), QString::number(*id));
    storno->addParameter(QStringLiteral("mandant"),
                         settingsStore().text(QStringLiteral("User:Mandant")));
    storno->process();
    // hasData is the confirmation. Returning here keeps the window uncancelled and the toll
    // request unsent; failureShown avoids a second message for the same failure.
    if (!storno->hasData) {
        if (!storno->failureShown)
            ZTBox().show(QStringLiteral("Der Server hat die Stornierung nicht bestätigt. Die "
                                        "Rechnung ist nicht storniert."),
                         ZTBox::vbOKOnly, QStringLiteral("Rechnung stornieren"));
        return;
    }
    auto maut = sharedConsumer().getInstance();
    maut->initializeAction(session().serverHost, QStringLiteral("MautController"),
                           QStringLiteral("stornoRechnung"));
    maut->addParameter(QStringLiteral("id_rechnung"), QString::number(*id));
    maut->process();
    stornoAnzeigen();
}

void showrechnung::gutschriftErstellen() {
    state.geplanteRechnungAktiv = false;
    state.geplantOffen = false;
    // The toll trips of an invoice saved before would be linked again.
    state.mautFahrten.reset();
    state.mautLinkOffen = false;
    setText1(0, QString());
    // The note quotes the old number, so it is built before rechnungnrFrei_ is cleared. A box
    // holding "A" and number 4711 give "A", a line break and "Gutschrift zu Rechnung 4711" in the
    // untranslated wording.
    QString vermerk = ::boxText(debitor_[2]);
    if (!vermerk.isEmpty())
        vermerk += QStringLiteral("\r\n");
    vermerk +=
        shell::translate(QStringLiteral("Gutschrift zu Rechnung")) + u' ' + rechnungnrFrei_->text();
    ::setBoxText(debitor_[2], vermerk);
    rechnungnrFrei_->clear();
    setText1(15, session().userFullName);
    setText1(1, today().toString(QStringLiteral("yyyy-MM-dd")));
    // Leaves only saving enabled and clears the printed and mailed marks of the old invoice.
    setModuleState(QStringLiteral("new"));
}
