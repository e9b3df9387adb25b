#pragma once

// Amounts for the eye and back. One pair for the whole program: a cell shows
// "1.234,50" (the session language's grouping and decimal mark) and keeps the
// exact value beside the text; reading the cell gives that value, never a
// parse of its own display.
//
//     Module4::setBetrag(item, 12345000);             // shows "1.234,50"
//     const Module4::Eingabe v = Module4::betragOf(item);
//     if (!v.ok()) { v.melde(); return; }             // the user edited it badly
//     send(*v.betrag());                              // 12345000
//
// What a user types is read by readEingabe in the session language's form:
// in German "48.500,00", "48500,00" and "48500" are one amount (points before
// the comma group thousands, in groups of three) and "12.50" is twelve and a
// half; blanks group thousands too ("1 234,50"). A text that could mean two amounts ("1.234": 1234
// or 1,234) is refused, never guessed; its message names both readings. A cell edited by the user
// (its text no longer the one shown) is read the same way.
//
// Values as the server writes them ("48500.00") are read with readDecimal /
// readBetrag (module4_amounts.h), never with readEingabe.

#include <qnamespace.h>
#include <QString>

#include <optional>

class QAbstractItemModel;
class QModelIndex;
class QTableWidgetItem;
class QTreeWidgetItem;
class QWidget;

namespace Module4 {

// The item-data role that keeps the exact amount (value * 10000) of a cell.
// A model of our own answers it with a qint64.
constexpr int BetragRole = Qt::UserRole + 0x4254;

// "1.234,50", "-0,25", "1.234.567,89": grouped, `decimals` decimals
// (0..4, half away from zero), the session language's marks.
QString betragAnzeige(qint64 scaled, int decimals = 2);

// What a typed text holds as an amount.
struct Eingabe {
    enum class Status { Betrag, Leer, KeinBetrag, Mehrdeutig };
    Status status = Status::Leer;
    qint64 scaled = 0; // Betrag: the amount; Mehrdeutig: the grouped reading
    qint64 zweite = 0; // Mehrdeutig: the reading with a decimal mark
    QString text;      // the text as read

    bool ok() const { return status == Status::Betrag; }
    // The amount, nullopt unless ok().
    std::optional<qint64> betrag() const;
    // Why the text is refused (translated), empty for Betrag and Leer.
    QString fehler() const;
    // The text and, for Mehrdeutig, both readings ("„1.234“: 1.234,00 oder 1,234").
    QString hinweis() const;
    // Shows the refusal through ZTBox (title "Betrag" unless given, both
    // untranslated); false and nothing shown for Betrag and Leer.
    bool melde(const QString &title = {}) const;
};

// Reads a typed amount in the session language's form (see above).
Eingabe readEingabe(const QString &text);

// A typed amount, or nullopt after telling the user why it is none. An empty
// text gives `leer` without a message.
std::optional<qint64> askEingabe(const QString &text, std::optional<qint64> leer = 0);

// Shows the amount in a cell and keeps the exact value beside it.
void setBetrag(QTableWidgetItem *item, qint64 scaled, int decimals = 2);
void setBetrag(QTreeWidgetItem *item, int column, qint64 scaled, int decimals = 2);
void setBetrag(QAbstractItemModel *model, const QModelIndex &index, qint64 scaled,
               int decimals = 2);

// The amount of a cell: the kept value while the cell still shows the text it
// was given, else its text read as typed (readEingabe).
Eingabe betragOf(const QTableWidgetItem *item);
Eingabe betragOf(const QTreeWidgetItem *item, int column);
Eingabe betragOf(const QModelIndex &index);

// The boxes of a form where a user types an amount: its number inputs, the
// line edits with the amount key filter and those marked as amount boxes.
bool istBetragsfeld(const QWidget *box);
// Marks a plain line edit as an amount box: the save check reads it, and the
// binding sends "1.234,50" typed there as "1234,50".
void setBetragsfeld(QWidget *box);
// The text of an amount box as the binding sends it: without the thousands
// marks when the text is grouped ("1.234,50" -> "1234,50"), else as typed
// ("12.50", "500,00" and what is no amount stay).
QString betragsfeldText(const QString &typed);
// Each amount box of the form holds an amount or nothing; else the first
// that does not is named to the user (melde), gets the focus, and the result
// is false. A save asks this before it builds anything.
bool betragsfelderLesbar(QWidget *form);

} // namespace Module4
