/*
 * Describes the insurers window purely as data: the constructor hands the table to
 * MasterTableWindow, and no behaviour is added here.
 */
#include "masterdata/versicherungen.h"

namespace {

// The names under checks and listFields repeat field names from left and right, apart from "id",
// so a renamed field must change everywhere.
const MasterTableWindow::Table kInsurers = {
    .window = "Versicherungen",
    .caption = "Versicherungen",
    .module = "Versicherungen",
    .loadAction = "doGetVersicherung",
    .saveAction = "doSaveVersicherung",
    .left = {{"label", "Kurzbezeichnung"},
             {"firma", "Firma"},
             {"strasse", "Strasse"},
             {"plz", "PLZ Ort"},
             {"ort", nullptr}},
    .right = {{"telefon", "Telefon"},
              {"fax", "Fax"},
              {"email", "Email"},
              {"ansprechpartner", "Ansprechpartner"}},
    .checks = {{"label", "Bitte geben Sie eine Kurzbezeichnung an."},
               {"firma", "Bitte geben Sie eine Firma an."}},
    .listFields = {"id", "label", "firma", "plz", "ort"},
    .refillAfterSave = true,
};

} // namespace

Versicherungen::Versicherungen()
    : MasterTableWindow(kInsurers) {}
