// The sales offer's save and its header commands: customer, date, print,
// notes and documents.

#include "sales/verkaufangebot.h"

#include "common/recordpages.h"
#include "common/replyrecords.h"
#include "core/eingabeart.h"
#include "core/session.h"
#include "core/valuechecks.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/plaintextedit.h"
#include "print/druckmodul.h"
#include "shell/haupt_services.h"

#include <QLineEdit>

namespace {

// The header as the save sends it, in this order; id boxes send their tag.
const char *const kHeader[] = {
    "angebotsnr", "datum",          "kdnr",     "ansprechpartner", "anmerkung",
    "id_mandant", "id_mitarbeiter", "kunde",    "strasse",         "plz",
    "ort",        "land",           "freiekdnr"};

} // namespace

void verkaufAngebot::save() {
    if (text("kdnr").isEmpty()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie einen Kunden aus."), 0,
                     QStringLiteral("Bitte Kunde wählen."));
        return;
    }
    // A template row that never got a vehicle would store an empty vehicle.
    std::vector<const Row *> rows;
    for (const int index : visibleRows())
        if (!rows_.at(index)->truckId->text().isEmpty())
            rows.push_back(rows_.at(index).get());
    if (rows.empty()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie mindestens ein Fahrzeug aus."), 0,
                     QStringLiteral("Bitte Fahrzeug wählen."));
        return;
    }

    // A price that could be two amounts ("39.900") is named with both
    // readings before anything is sent.
    for (const Row *r : rows) {
        if (Module4::lies(r->price).melde(QStringLiteral("Preis"))) {
            r->price->setFocus();
            return;
        }
        if (!Module4::noNegatives({{r->price, "Der Preis darf nicht negativ sein."}}))
            return;
    }

    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("VerkaufsangebotController"),
                              QStringLiteral("doSaveVerkaufsangebot"));
    for (const char *name : kHeader) {
        const QString n = QString::fromLatin1(name);
        if (n == u"anmerkung")
            request->addParameter(n, anmerkung_->text());
        else if (n.startsWith(u"id_"))
            request->addParameter(n, controlTag(box(name)));
        else
            request->addParameter(n, text(name));
    }
    for (const Row *r : rows) {
        const QString i = QString::number(r->index);
        request->addParameter(QStringLiteral("id_angebot_detail[%1]").arg(i), r->detailId->text());
        request->addParameter(QStringLiteral("id_truck[%1]").arg(i), r->truckId->text());
        request->addParameter(QStringLiteral("price[%1]").arg(i), Module4::sendetext(r->price));
        request->addParameter(QStringLiteral("notice[%1]").arg(i), r->notice->text());
    }
    request->process();
    if (request->hasError)
        return; // shown by the request; the window keeps its input and mode

    Recordset *reply = request->hasData ? request->dataset.get() : nullptr;
    if (reply)
        reply->MoveFirst();
    const QString number = reply ? reply->text(QStringLiteral("angebotsnr")).trimmed() : QString();
    if (number.isEmpty()) {
        // Without its number the offer could not be printed or saved again.
        ZTBox().show(QStringLiteral("Das Angebot wurde nicht gespeichert: die Antwort des Servers "
                                    "enthält keine Angebotsnummer."),
                     0, QStringLiteral("Fehler"));
        return;
    }
    box("angebotsnr")->setText(number);
    for (reply->MoveFirst(); !reply->eof(); reply->MoveNext()) {
        bool ok = false;
        const int index = reply->text(QStringLiteral("index")).trimmed().toInt(&ok);
        const auto it = ok ? rows_.find(index) : rows_.end();
        if (it != rows_.end())
            it->second->detailId->setText(reply->text(QStringLiteral("id_detail")));
    }
    setMode(QStringLiteral("edit"));
}

void verkaufAngebot::selectKunde() {
    if (const std::optional<customers::Customer> k = customers::pick()) {
        customers::showAddress(this, *k);
        box("kunde")->setText(k->firma);
    }
}

// A cancelled calendar keeps the date.
void verkaufAngebot::selectDate() {
    const QString date = Module4::pickDate();
    if (!date.isEmpty())
        box("datum")->setText(date);
}

void verkaufAngebot::print() {
    if (const auto id = offerId())
        Druckmodul::druckVerkaufsangebot(Variant(QString::number(*id)), Variant(false));
}

void verkaufAngebot::openPage(const char *module, const char *title) {
    const auto id = offerId();
    if (!id)
        return;
    showRecordPage(module, "verkaufsangebot", *id,
                   shell::translate(QString::fromUtf8(title)) + u' ' + text("angebotsnr"));
}
