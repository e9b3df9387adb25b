// The toolbar keys: the form's own commands, the windows of other areas for
// the shown vehicle, the server pages about it and the data sheet.

#include "vehicles/fahrzeugverwaltung.h"

#include "core/windows.h"
#include "print/druckmodul.h"
#include "shell/haupt_services.h"

#include <QLineEdit>

namespace {

enum class Act {
    Own,    // an operation of the form
    Window, // a window of another area through the registry
    Page,   // a server web module
    Print,  // the vehicle data sheet
};

// What the key needs before it does anything.
enum class Guard { None, Id, Number };

struct KeyAction {
    const char *key;
    Act act;
    Guard guard = Guard::None;
    // Window: registry name and operation. Page: module and action.
    const char *target = "";
    const char *operation = "";
    // Page: parameter text before the id, title, and how it is shown.
    const char *params = "";
    const char *title = "";
    bool titleWithNumber = true;
    bool modal = true;
    bool sharedWindow = true;
};

// One row per key; keys without a row ("schadentool", "Suchenbox",
// "Suchenbox2") do nothing.
const KeyAction kKeyActions[] = {
    {.key = "Suchen", .act = Act::Own},
    {.key = "Neu", .act = Act::Own},
    {.key = "Speichern", .act = Act::Own},
    {.key = "Maske_löschen", .act = Act::Own},
    {.key = "Kopieren", .act = Act::Own},
    {.key = "Löschen", .act = Act::Own},
    {.key = "Angebot", .act = Act::Own},
    {.key = "Kaufvertrag", .act = Act::Own},
    {.key = "reptool", .act = Act::Window, .target = "reparatur", .operation = "addNewRepair"},
    {.key = "reserv", .act = Act::Window, .target = "Reservierung", .operation = "res_neu"},
    {.key = "disposition", .act = Act::Window, .target = "Disposition", .operation = "change_car"},
    {.key = "mietvertrag",
     .act = Act::Window,
     .guard = Guard::Number,
     .target = "Mietneu",
     .operation = "makemietvertrag"},
    {.key = "mietangebot",
     .act = Act::Window,
     .guard = Guard::Number,
     .target = "new:Mietangebot",
     .operation = "createMietangebot"},
    {.key = "mietpreise",
     .act = Act::Page,
     .target = "MietpreiseController",
     .operation = "doShow",
     .params = "id_fahrzeug=",
     .title = "Mietpreise zu Fahrzeug",
     .modal = false},
    {.key = "fzcheck",
     .act = Act::Page,
     .guard = Guard::Id,
     .target = "fahrzeuge",
     .operation = "doGetChecklistForm",
     .params = "id_fahrzeug=",
     .title = "Fahrzeug-Checkliste",
     .titleWithNumber = false},
    {.key = "toolbar_telematik",
     .act = Act::Page,
     .target = "TelematicController",
     .operation = "showDaten",
     .params = "id_fahrzeug=",
     .title = "Telematik-Daten Fahrzeug",
     .sharedWindow = false},
    {.key = "notices",
     .act = Act::Page,
     .guard = Guard::Id,
     .target = "NoticesController",
     .operation = "doShow",
     .params = "object=fahrzeuge&object_id=",
     .title = "Notizen zu Fahrzeug"},
    {.key = "documents",
     .act = Act::Page,
     .guard = Guard::Id,
     .target = "DocumentsController",
     .operation = "doShow",
     .params = "object=fahrzeuge&object_id=",
     .title = "Dokumente zu Fahrzeug"},
    {.key = "admin",
     .act = Act::Page,
     .target = "Fahrzeuge",
     .operation = "doAdminFunctions",
     .params = "id=",
     .title = "Erweiterte Funktionen zu Fahrzeug",
     .sharedWindow = false},
    {.key = "Drucken", .act = Act::Print, .guard = Guard::Id},
};

} // namespace

void Fahrzeugverwaltung::toolbarClick(const QString &key) {
    const KeyAction *row = nullptr;
    for (const KeyAction &k : kKeyActions)
        if (key == QString::fromUtf8(k.key))
            row = &k;
    if (!row)
        return;
    const QString id = id_->text();
    if ((row->guard == Guard::Id && id.isEmpty()) ||
        (row->guard == Guard::Number && fznr_->text().isEmpty()))
        return;
    // The id goes into addresses and requests only as an id; an empty one
    // is sent as it is.
    const std::optional<qint64> parsed = windows::parseId(Variant(id.trimmed()));
    if (!id.isEmpty() && !parsed && row->act != Act::Own)
        return;
    const QString idText = parsed ? QString::number(*parsed) : QString();

    switch (row->act) {
    case Act::Own:
        runOwnKey(key);
        break;
    case Act::Window:
        callWindow(QString::fromUtf8(row->target), QString::fromUtf8(row->operation),
                   Variant(idText), toolbarKey(key)->toolTip());
        break;
    case Act::Page: {
        QString title = shell::translate(QString::fromUtf8(row->title));
        if (row->titleWithNumber)
            title += u' ' + fznr_->text();
        shell::showWebModule({.module = QString::fromUtf8(row->target),
                              .action = QString::fromUtf8(row->operation),
                              .modal = row->modal,
                              .params = QString::fromUtf8(row->params) + idText,
                              .title = title,
                              .sharedWindow = row->sharedWindow});
        break;
    }
    case Act::Print:
        Druckmodul::druckFahrzeugkarte(Variant(*parsed), Variant(0));
        break;
    }
}

void Fahrzeugverwaltung::runOwnKey(const QString &key) {
    if (key == u"Suchen")
        searchVehicles();
    else if (key == u"Neu")
        newVehicle();
    else if (key == u"Speichern")
        saveVehicle();
    else if (key == u"Maske_löschen")
        clearVehicleMask();
    else if (key == u"Kopieren")
        copyVehicle();
    else if (key == u"Löschen")
        deleteVehicle();
    else if (key == u"Angebot")
        openSalesOffer();
    else if (key == u"Kaufvertrag")
        openPurchaseContract();
}

void Fahrzeugverwaltung::toolbarMenuClick(const QString &key) {
    if (key == u"addFromDAT")
        importFromDat();
}
