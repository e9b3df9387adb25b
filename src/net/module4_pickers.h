#pragma once

// The shared pickers: server lists in the selection dialog, two popup lists
// in the main window's "Selector" menu, the date pickers on the calendar,
// and the pickers that open another window and read its answer from the
// main window's Tag (the picker mailbox).
//
// List pickers return a selection result (core/dialog.h): a SelectionArray
// (id, label) or one without elements, and for emission classes also the
// Boolean false (clear the field). Popup pickers return the main window's
// MenuResponsePair (tag text, caption) or an empty Variant. The calling
// window's window state (normal, minimised, maximised) is the same afterwards.
//
// Windows of higher layers are reached through the window registry
// (core/windows.h); their owners register:
//   call("fzauswahl", "getFahrzeugAuswahl", FahrzeugAuswahlArgs)  Text kind;
//        shows the vehicle search modally, answer in Tag
//   open("Kundenauswahl")          the customer search, modal, answer in Tag
//   call("Textbausteine", "show", context)  Text kind; the text blocks of
//        that context, modal, answer in Tag
//   open("kundenform"), call("kundenform", "neu_kunde") None kind; the
//        form's widget has objectName "kundenform" and it announces saving
//        and closing through core/kundenformnotifier.h
//   call("Dirselect", "selectDirectory", start folder)  (the shell's)

#include "core/variant.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QLineEdit;
class QWidget;
class Recordset;
class ZTConsumer;

namespace Module4 {

// The three settings the vehicle search takes with it.
struct FahrzeugAuswahlArgs : VariantObject {
    Variant fzstamm;         // vehicle pool, sent as "fahrzeugpool" when not empty
    Variant nichtVerfuegbar; // false: only available vehicles
    bool doreturnID = false; // true: the choice is the vehicle id alone
};

// What a window picker hands back: its text (or the Boolean false) when not
// loading; when loading a request object, sent only when something was
// chosen (test its hasData).
struct PickResult {
    Variant value;
    std::shared_ptr<ZTConsumer> request;
};

// The selection dialog over a record set (nullptr: the request brought none).
Variant ShowSelect(const std::shared_ptr<Recordset> &rs, const QString &LabelField,
                   const Variant &IdField = Variant(),
                   const std::optional<QList<Variant>> &ignoreIds = std::nullopt,
                   bool showDelete = false);

Variant selectMandant(QWidget *caller);
Variant selectUserMandant(QWidget *caller);
Variant selectUserStandort(QWidget *caller);
Variant selectLeasingBank(QWidget *caller);
Variant selectHersteller(QWidget *caller);
// Where the callers put make and model from their text boxes just before
// they hand them to selectModell and selectTyp.
inline QString herstellerArg;
inline QString modellArg;

Variant selectModell(const QString &hersteller, QWidget *caller);
Variant selectTyp(const QString &hersteller, const QString &modell, QWidget *caller);
Variant selectSchadstoffklasse(QWidget *caller);
Variant selectStandort(QWidget *caller);
Variant selectStornoOption(QWidget *caller);
Variant selectMiettarif(QWidget *caller);
// ignoreIds absent: the kinds 1 and 20 are left out.
Variant selectRechnungsart(QWidget *caller,
                           const std::optional<QList<Variant>> &ignoreIds = std::nullopt);
Variant selectFahrerhaus(QWidget *caller);
Variant selectAufbauhersteller(QWidget *caller);
Variant selectVersicherung(QWidget *caller);
Variant selectMietpreisKategorie(QWidget *caller);
// The tenant is sent as "mandant" only when given.
Variant selectMitarbeiter(QWidget *caller, const Variant &mandant = Variant());
Variant selectKategorie(QWidget *caller);

// An id box takes a list picker's choice: its label as text, its id as tag.
// False, and the box as it was, when nothing was chosen.
bool takeChoice(QLineEdit *box, const Variant &chosen);

Variant selectChecklistCategory(QWidget *caller);
Variant selectChecklist(QWidget *caller);

// The shared calendar from today: "YYYY-MM-DD", or the empty text when cancelled.
QString pickDate();
// A fresh calendar on the box's date. A chosen date is written as
// "YYYY-MM-DD", clearing empties the box (or writes "-" with dashOnClear);
// cancelling or closing leaves the box as it was. True when the user chose a
// date or cleared the box.
bool pickDateToTextBox(QLineEdit *textBox, bool canDelete = false, bool dashOnClear = false);
// A fresh calendar with that title: the chosen date as "YYYY-MM-DD"; after
// cancelling the start date as "YYYY-MM-DD" (the empty text when the start
// was no date); after clearing the empty text (or "-" with dashOnClear).
QString pickDateValue(const Variant &title, const Variant &startDate, bool canDelete = false,
                      bool dashOnClear = false);

// Not loading: the Tag text, or with doreturnID the vehicle id (its last "#"
// part) or the Boolean false when cancelled. Loading: "Fahrzeuge" /
// "doGetFahrzeug" for the chosen vehicle's id.
PickResult selectFahrzeug(bool load = false, const Variant &pool = Variant(),
                          const Variant &nichtVerfuegbar = Variant(true), bool doreturnID = false);
// The chosen text block, the empty text when cancelled.
QString selectTextbaustein(const Variant &context = Variant());
// Not loading: "number#company", the empty text after cancel, "False" after
// the close box. Loading: "KundenController" / "getKunde" for that number.
PickResult selectKunde(bool load = false);
// An empty customer form for a new customer, every other window disabled
// until the form announces a save (its number is returned, the form stays
// open) or its closing (the number shown, empty when never saved).
QString selectOrNewKunde();
// The chosen folder, the empty text when cancelled; no start folder: home.
QString selectDirectory(const Variant &start = Variant());

} // namespace Module4
