#pragma once

// The kind of value a box takes. A box is given its kind once, where the
// form makes it, and the kind decides all of it: which keys the box takes
// and the hint at the box for every key, paste or drop it refuses; how its
// text is read for the save, for live sums and for checks (one reader per
// kind, the session language's form first); the text the save sends; and
// whether it may be negative. No window reads such a box's text itself.
//
//     QLineEdit *km = Module4::artBox(page, "km", Module4::Art::Ziffern);
//     ...
//     const Module4::Eingabe v = Module4::lies(km);
//     if (!v.ok()) { v.melde(); return; }
//
// Number inputs (NumberEdit) are amounts with a sign; a line edit with the
// key filter of a kind ("numeric", "waehrung", …) is of that kind.

#include "core/betraganzeige.h"
#include "platform/widgets/forms_looks.h"

#include <QString>

#include <optional>

class QLineEdit;
class QWidget;

namespace Module4 {

enum class Art {
    Ziffern,         // "numeric": digits only (km, numbers, counts of the vehicle form)
    Waehrung,        // "waehrung": an amount without sign ("1.234,50")
    Betrag,          // a number input: an amount, a sign allowed
    Betragstext,     // an amount in a box whose form filters no key
    Prozent,         // "prozent": a percentage, one decimal comma, a minus in front
    MonatJahr,       // "mmyy": month and year or a date
    Reifenlayout,    // "reifenlayout": a number, "x" or "-"
    Emissionsklasse, // "skl": 0 to 6, after 6 also "c" or "d"
};

// Makes a line edit a box of the kind (its filter and hint for every way in).
void setArt(QLineEdit *box, Art art);
// A line box of the kind (forms::lineBox plus setArt).
QLineEdit *artBox(QWidget *parent, const QString &name, Art art,
                  forms::Look look = forms::Look::Edit, int maxLength = 0);
// The kind of a box; nullopt for free text and for what is no line edit.
std::optional<Art> artOf(const QWidget *box);
// The kinds whose text is a number.
bool liestZahl(Art art);
// Whether a value of the kind may be negative.
bool darfNegativSein(Art art);

// A text as a box of the kind holds it, read as its number (value * 10000)
// in the session language's form ("1.234,50"; a percentage's point is its
// decimal comma).
Eingabe lies(Art art, const QString &text);
// The box's text read by its kind (a box without a number kind as an amount).
Eingabe lies(const QLineEdit *box);
// A whole number typed as digits (a year, a month, a contract number), as
// the digits' kind reads it: blanks around it go, anything else is none.
std::optional<qint64> ganzeZahl(const QString &text);

// The box's number, or nullopt after telling the user why it has none; an
// empty box gives `leer` without a message.
std::optional<qint64> frage(const QLineEdit *box, std::optional<qint64> leer = 0);

// A value as a box of the kind shows it, from the server or set by another
// control: a percentage with the decimal comma its filter types ("10.5" ->
// "10,5"); everything else as it stands.
QString anzeige(Art art, const QString &value);

// The text a save sends for the box: amounts without their thousands marks
// ("1.234,50" -> "1234,50"), percentages as the box shows them, everything
// else as it stands.
QString sendetext(const QLineEdit *box);

} // namespace Module4
