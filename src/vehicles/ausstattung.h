#pragma once

// The equipment string of a vehicle (server field "farvio"): 23 positions,
// each followed by "*": the marketplace flag, three reserved zeros, the
// indices of the air-conditioning, trailer-coupling and gearbox groups and
// the sixteen equipment check boxes.
//
//     Ausstattung a = readAusstattung(reply, shownOnForm);
//     QString text = writeAusstattung(a); // " 1*0*0*0*1*2*1* 1* 0*..."
//
// Reading applies the text on top of what the form shows: a position that
// is missing or holds no valid state of its control keeps the shown value,
// except the sixteen boxes, which are cleared first.

#include <QString>

#include <array>
#include <optional>

struct Ausstattung {
    static constexpr int kChecks = 16;
    // Buttons of the three option groups.
    static constexpr int kKlimaButtons = 3;     // keine Klima, Klima, Klimaautomatik
    static constexpr int kAhkButtons = 5;       // keine AHK, 40mm, 50mm, Kugelkopf, Tiefkoppel
    static constexpr int kSchaltungButtons = 4; // Schalter, Autom., Halbautomatik, keine Schaltung

    int marketplace = 0; // check box value 0, 1 or 2 (grey)
    int klima = 0;
    int ahk = 0;
    int schaltung = 0;
    std::array<int, kChecks> checks{};

    bool operator==(const Ausstattung &) const = default;
};

// The leading whole number of a position: blanks skipped, then the digits up
// to the first other character; no digits read as 0. Nothing for a number
// too large to be any control's state.
std::optional<int> ausstattungNumber(const QString &position);

Ausstattung readAusstattung(const QString &text, const Ausstattung &shown);
QString writeAusstattung(const Ausstattung &equipment);
