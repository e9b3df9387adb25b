#pragma once

// Rules of a shown rental contract that depend on nothing but their inputs.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// A contract date as the server writes it ("YYYY-MM-DD", blanks around it
// allowed); anything else is no date.
std::optional<QDate> contractDate(const QString &text);

// Which contract actions the management window offers, from the contract's
// state s, whether it belongs to the user's tenant or one the user may act
// for (E), whether the user is an administrator (A) and whether the lessor
// is the session's own tenant (T).
struct ContractActions {
    bool printing = true, notices = true, documents = true, merkliste = true, admin = true;
    bool newedit = false;
    bool stornieren = false;
    bool verlaengern = false;
    bool speichern = false;
    bool abschluss = false;
    bool docheck = false;
    bool transfer = false;
    bool invoices = false; // the rent, additional and toll invoice buttons

    bool operator==(const ContractActions &) const = default;
};

constexpr ContractActions contractActions(int s, bool E, bool A, bool T) {
    ContractActions a;
    const bool live = s != 10;
    a.newedit = s == 0 && E;
    a.stornieren = live && (E || A);
    a.verlaengern = live && E;
    a.speichern = live && E;
    a.abschluss = s == 2 && E;
    a.docheck = s == 0 || s == 1;
    a.transfer = (s == 0 || s == 1) && T;
    a.invoices = T;
    return a;
}

// The billing period of a rent invoice, both days inclusive, as
// "YYYY-MM-DD" texts. From may lie after to (everything billed already);
// both go to the invoice editor unchanged.
struct BillingInput {
    QString mietbeginn;               // B
    QString mietende;                 // E
    QString rueckdatum;               // R
    QString billedUntil;              // L: the end of the period earlier invoices cover
    QDate today;                      // T
    int kind = 0;                     // 0 rent, 1 final rent invoice
    bool monthly = false;             // "Monatlich" rather than one invoice
    bool keinMonatsabschluss = false; // a month from the start day on
    bool rueckwirkend = false;        // up to the end of the previous month
};
struct BillingPeriod {
    QString from, to;
    bool operator==(const BillingPeriod &) const = default;
};
BillingPeriod billingPeriod(const BillingInput &in);

// What the hand-over and return recorded for a contract that cannot be: a
// booking before the contract's first day, a return before the hand-over,
// fewer kilometres at the return than at the hand-over. One German
// sentence each; empty when the bookings fit the contract. Texts that are
// not dates or numbers are not judged here.
struct BookingData {
    QString mietbeginn;
    QString ueberdatum, rueckdatum;
    QString kmueber, kmrueck;
};
QStringList bookingContradictions(const BookingData &in);
