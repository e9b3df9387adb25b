#pragma once

// The translator's link to the client service: the missing-term report and
// loading the dictionary from the login's record set.

#include "core/variant.h"
#include "core/zttranslator.h"

#include <QString>

#include <optional>
#include <vector>

class Recordset;

// Reports the terms in one request (module "Login", action
// "setMissingTranslation"): term i as "term[i]", its context, when it has one,
// as "context[i]", so that the server reads both as lists that stay paired.
// The answer's rows give the "translation" of the term named in their field
// "term", or, without that field, of the term in the same position; a term
// without a row, or an answer without data, gets nullopt.
std::vector<std::optional<Variant>>
reportMissingTerms(const std::vector<ZTTranslator::MissingTerm> &terms);

// Makes every translator report through reportMissingTerms; called once at
// start-up.
void installTranslationReporter();

// Loads the rows' "Text" -> "trans" into the translator; an empty "trans" is
// first set to "Text" in the record set itself. False when there is no row.
bool setTranslations(ZTTranslator &translator, Recordset &records);
