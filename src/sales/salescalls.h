#pragma once

// Argument objects of the purchase contract's calls on the invoice editor
// (registry names in docs/architecture.md). They travel as Text in a
// Variant, like the rental contract's (rental/contracts/contractcalls.h).

#include "core/variant.h"

// ("showrechnung", "makerechneuArgs"): a new invoice with its customer,
// kind, reference number and origin.
struct RechnungNeuArgs : VariantObject {
    Variant kdnr;
    Variant rechnungsart;
    Variant bezugsnummer;
    Variant object;
    Variant objectId;
};

// ("showrechnung", "rechshowArgs"): an invoice, as a pro-forma one when prof is 1.
struct RechshowArgs : VariantObject {
    Variant nr;
    Variant prof;
};
