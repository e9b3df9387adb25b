#pragma once

// The margins of a truck configuration, computed exactly: amounts are fixed
// point (value * 10000), nothing is rounded.
//
//   MargenRechnung::Eingaben in;
//   in.zeilen = {{800000000, 900000000, 1000000000}};   // EK, VK Partner, VK Endkunde
//   in.nachlassHersteller = 20000000;
//   MargenRechnung::Ergebnis r = MargenRechnung::berechne(in);   // r.marge1 == 120000000
//
// Easy to get wrong: under the own-tenant rule the partner sum shown stays the
// sum of the partner column, but the computation uses the end-customer sum.

#include <QtGlobal>

#include <optional>
#include <vector>

class MargenRechnung {
public:
    struct Zeile {
        std::optional<qint64> ek;
        std::optional<qint64> vkPartner;
        std::optional<qint64> vkEndkunde;
    };
    struct Eingaben {
        std::vector<Zeile> zeilen;
        std::optional<qint64> nachlassHersteller;
        std::optional<qint64> subventionService;
        std::optional<qint64> subventionLeasing;
        std::optional<qint64> rabattPartner;
        // One input in the offer, two in the order; empty ones count 0.
        std::vector<std::optional<qint64>> aufwendungen;
        // The house sells to the end customer itself.
        bool eigenerMandant = false;
    };
    struct Ergebnis {
        qint64 summeEk = 0;
        qint64 summeVk = 0; // the partner column, also under the own-tenant rule
        qint64 summeEndkunde = 0;
        qint64 marge1 = 0;
        qint64 marge1Partner = 0;
        qint64 subventionen = 0;
        qint64 aufwendungen = 0;
        qint64 ertrag = 0;
        qint64 ertragPartner = 0;
    };

    static Ergebnis berechne(const Eingaben &in);
};
