#pragma once

// The translator's link to the client service: the missing-term report and
// loading the dictionary from the login's record set.

#include "core/variant.h"

#include <QString>

#include <optional>

class Recordset;
class ZTTranslator;

// Reports one term (module "Login", action "setMissingTranslation") and gives
// the answer's "translation" field, or nullopt when the answer has no data.
std::optional<Variant> reportMissingTerm(const QString &term,
                                         const std::optional<QString> &context);

// Makes every translator report through reportMissingTerm; called once at
// start-up.
void installTranslationReporter();

// Loads the rows' "Text" -> "trans" into the translator; an empty "trans" is
// first set to "Text" in the record set itself. False when there is no row.
bool setTranslations(ZTTranslator &translator, Recordset &records);
