#pragma once

// The spreadsheet export of one offer or order, made by the server: a save
// dialog in the folder of the last export of that kind (the documents folder
// at first), then the record's resource fetched as xlsx into the chosen file.
// Offers and orders remember their folders apart.
//
//   vertriebexport::exportRecord(this, offerBag_, vertriebexport::Art::Angebot);

#include "core/variant.h"

#include <QString>

#include <memory>

class jsonBag;
class QWidget;

namespace vertriebexport {

enum class Art { Angebot, Bestellung };

// The number as text with ".xlsx", reduced to a safe file name ("12" for the
// JSON number 12 as for the text "12").
QString proposedName(const Variant &number, Art art);
// The file written to, or empty (cancelled, no loaded record, failed).
QString exportRecord(QWidget *owner, const std::shared_ptr<jsonBag> &record, Art art);

} // namespace vertriebexport
