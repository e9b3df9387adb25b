#pragma once

// The argument objects the contract windows hand to other windows through
// the window registry. Each travels as the single argument of an operation
// registered with ArgKind::Text, wrapped in a Variant:
//
//     auto args = std::make_shared<MietrechnungArgs>();
//     args->vertragsnr = vertragsnr;  ...
//     windows::call("showrechnung", "mietrechnung", Variant(args));
//
// The receiver takes it back with arg.objectAs<MietrechnungArgs>() and must
// expect nullptr (a caller that passed plain text). Members keep the names
// and the order of the operation's parameters; a value the caller has not
// got stays an empty Variant.

#include "core/variant.h"

// ("showrechnung", "mietrechnung"): rent, final or additional invoice of a
// contract on the shared invoice editor; 26 values.
struct MietrechnungArgs : VariantObject {
    Variant abrechnungab;
    Variant abrechnungbis;
    Variant rechnungsart; // 0 rent, 1 final rent, 2 additional invoice
    Variant mietgeld;
    Variant zeitraum; // 0 day, 1 week, 2 month
    Variant km;       // the contract's kmbegr_ja_nein
    Variant kmenthalten;
    Variant kmgeld;
    Variant haftung; // 1: a liability position
    Variant haftunggeld;
    Variant vertragsnr;
    Variant kunde;
    Variant kmgefahren;
    Variant tachoueber;
    Variant tachorueck;
    Variant anfang;
    Variant stra;
    Variant pl;
    Variant ort;
    Variant miettext;
    Variant kd1; // customer number
    Variant kd2; // free customer number
    Variant zahlweise;
    Variant Auftraggeber;
    Variant bestellnr;
    Variant vermerk;
};

// ("showrechnung", "addRechnungPositionEinzel"): one position with its own
// quantity.
struct RechnungPositionEinzelArgs : VariantObject {
    Variant anzahl;
    Variant artikel;
    Variant Text;
    Variant betrag;
    Variant typ_id;
};

// ("showrechnung", "addRechnungPositionZeitraum"): one position whose
// quantity is the rent period of the invoice being built.
struct RechnungPositionZeitraumArgs : VariantObject {
    Variant Text;
    Variant betrag;
    Variant typ_id;
};

// ("showrechnung", "make_maut_rech"): the toll invoice of a contract; 8 values.
struct MautRechnungArgs : VariantObject {
    Variant kdnr;
    Variant vertragsnr;
    Variant intern;
    Variant besteller;
    Variant bestellnr;
    Variant vermerk;
    Variant kennzeichen;
    Variant zahlweise;
};

// ("new:UeberfuehrungenDetail", "createUeberfuehrung"): a new transfer
// order; every value but the vehicle may be empty.
struct UeberfuehrungArgs : VariantObject {
    Variant idFahrzeug;
    Variant vertragsnr;
    Variant idKundeTo;   // destination customer
    Variant idKundeFrom; // origin customer
};
