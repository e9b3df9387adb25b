// Saving a repair order and the toolbar's commands on a saved one.

#include "workflow/reparatur.h"

#include "core/ztbox.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "print/druckmodul.h"
#include "shell/haupt_services.h"
#include "workflow/ordersave.h"

#include <QAction>
#include <QLineEdit>

namespace {

// Every request here goes to this controller: save() passes it to saveOrder and command() to
// askServer.
const QString kModule = QStringLiteral("ReparaturauftragController");

// A command on the order; true when the server reported no error.
bool command(const QString &action, const QString &id,
             std::vector<std::pair<QString, QString>> more = {}) {
    // The order id is put in front, so callers pass only what a command needs beyond it: doMail
    // sends id_auftrag, then withCosts.
    more.insert(more.begin(), {QStringLiteral("id_auftrag"), id});
    // Only hasError counts. An answer without an error is a success even when it carries no data,
    // and the reply is dropped here.
    return !askServer(kModule, action, more)->hasError;
}

} // namespace

// Checks the required boxes, saves through workflow::saveOrder and then takes over the id that
// came back. Each early return leaves orderId_ and the tools as they are.
void reparatur::save() {
    struct Check {
        const char *control;
        const char *message;
        const char *title;
    };
    // The order of the rows is the order of the questions: with supplier and order number both
    // empty, only the supplier is asked for, and the number comes up on the next attempt.
    static const Check checks[] = {
        {"lieferantenid", "Bitte erfassen Sie den Lieferanten.", "Lieferant?"},
        {"id_kunde", "Bitte erfassen Sie den Rechnungsempfänger.", "Lieferant?"},
        {"auftragsnr", "Bitte erfassen Sie die Auftragsnummer", "Auftragsnummer"},
        {"title", "Bitte erfassen Sie eine Kurzbeschreibung", "Auftragsbeschreibung"},
    };
    for (const Check &c : checks)
        if (text(c.control).isEmpty()) {
            // The texts are plain char pointers holding umlauts, so they have to be read as UTF-8.
            ZTBox().show(QString::fromUtf8(c.message), ZTBox::vbOKOnly, QString::fromUtf8(c.title));
            return;
        }

    // Must be read before the id box is filled further down; after that a first save could not be
    // told from a later one.
    const bool isNew = text("id").isEmpty();
    const auto saved = workflow::saveOrder(
        this, web_, kModule, QStringLiteral("saveAuftrag"),
        QStringLiteral("Der Reparaturauftrag wurde nicht gespeichert: die Antwort des "
                       "Servers enthält keine Nummer."));
    if (!saved)
        return;
    // orderId_ and the id box must hold the same number, because the commands below send the text
    // of the box, not the member.
    orderId_ = saved->id;
    if (isNew)
        showWorkPage(orderId_);
    box("id")->setText(QString::number(saved->id));
    // Comes after the id box is set, since the toolbar commands read their order id from it.
    enableTools(true, true);
}

// Asks, sends doDone and only then changes the window. The new state is written into the boxes
// directly, without loading the order again.
void reparatur::markDone() {
    if (ZTBox().show(QStringLiteral("Soll der Auftrag als erledigt abgelegt werden?"),
                     ZTBox::vbOKCancel, QStringLiteral("Auftag erledigt?")) != ZTBox::vbOK)
        return;
    if (!command(QStringLiteral("doDone"), text("id")))
        return;
    status_->setText(QStringLiteral("3"));
    // The keys have to match those in tools_: value() gives a null pointer for an unknown key, and
    // it is used at once. With "Speichern" disabled the finished order can't be saved from the
    // toolbar either.
    for (const char *key : {"storno", "done", "Speichern"})
        tools_.value(QLatin1String(key))->setEnabled(false);
}

// Runs like markDone, with doStorno as the command and 10 as the status. A refused question or a
// server error leaves status and buttons untouched.
void reparatur::cancelOrder() {
    if (ZTBox().show(QStringLiteral("Soll der Auftrag wirklich storniert werden?"),
                     ZTBox::vbOKCancel, QStringLiteral("Auftag stornieren?")) != ZTBox::vbOK)
        return;
    if (!command(QStringLiteral("doStorno"), text("id")))
        return;
    status_->setText(QStringLiteral("10"));
    for (const char *key : {"storno", "done", "Speichern"})
        tools_.value(QLatin1String(key))->setEnabled(false);
}

// Two questions come before the request: the first decides whether to send at all, the second what
// the mail contains. Cancel in the second one still stops the sending.
void reparatur::mailOrder() {
    if (ZTBox().show(QStringLiteral("Soll der Auftrag direkt als E-Mail versendet werden?"),
                     ZTBox::vbYesNo, QStringLiteral("E-Mail Versand?")) != ZTBox::vbYes)
        return;
    const int costs = ZTBox().show(
        QStringLiteral("Soll der maximal freigegebene Betrag mit in der Auftragsfreigabe gedruckt "
                       "werden?"),
        ZTBox::vbYesNoCancel, QStringLiteral("E-Mail Versand mit maximalen Kosten?"));
    if (costs == ZTBox::vbCancel)
        return;
    // Cancel has already returned, so two answers remain: Yes gives "1", No gives "0". The
    // parameter is sent in both cases.
    const QString withCosts = costs == ZTBox::vbYes ? QStringLiteral("1") : QStringLiteral("0");
    if (!command(QStringLiteral("doMail"), text("id"), {{QStringLiteral("withCosts"), withCosts}}))
        return;
    ZTBox().show(QStringLiteral("Der Reparaturauftrag wurde erfolgreich versandt"), ZTBox::vbOKOnly,
                 QStringLiteral("Auftragsfreigabe erfolgreich versandt"));
}

void reparatur::printOrder() {
    // The print routine asks itself whether to print the maximum costs.
    Druckmodul::druckBestellung(Variant(text("id")), Variant(0), QString(), text("auftragsnr"));
}

// One routine serves both buttons; the flag picks the controller and the title, while the
// parameters stay the same. The order is identified by the id box, so it has to be saved before.
void reparatur::showNotes(bool documents) {
    shell::showWebModule(
        {.module = documents ? QStringLiteral("DocumentsController")
                             : QStringLiteral("NoticesController"),
         .action = QStringLiteral("doShow"),
         .modal = true,
         .params = QStringLiteral("object=reparatur&object_id=") + text("id"),
         .title = shell::translate(documents ? QStringLiteral("Dokumente zu Reparaturauftrag")
                                             : QStringLiteral("Notizen zu Reparaturauftrag")) +
                  u' ' + text("auftragsnr"),
         .sharedWindow = true});
}

// Unlike showNotes, this module takes the order as id_object rather than object_id, and the title
// shows the id instead of the order number. The size is meant in pixels, 500 by 500, and is
// converted because the fields expect twips.
void reparatur::showReminder() {
    shell::showWebModule({.module = QStringLiteral("MerklisteController"),
                          .action = QStringLiteral("doEdit"),
                          .modal = true,
                          .params = QStringLiteral("object=reparatur&id_object=") + text("id"),
                          .title = shell::translate(QStringLiteral("Merkzettel Reparaturauftrag")) +
                                   u' ' + text("id"),
                          .widthTwips = Module4::pixelToTwipsX(500),
                          .heightTwips = Module4::pixelToTwipsY(500)});
}
