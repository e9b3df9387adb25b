#pragma once

// The fonts the forms were designed with. Arial and MS Sans Serif are not on
// Linux; Liberation Sans (Debian fonts-liberation2) has Arial's metrics, so
// texts keep the widths the forms were laid out for.
//
//   uifonts::install();                 // once, after the QApplication
//   label->setFont(uifonts::arial(36)); // a font the form names

#include <QFont>

namespace uifonts {

// Maps Arial and MS Sans Serif to Liberation Sans and makes it the program's
// own font (at the platform's point size). Does nothing when it is missing.
void install();
// The family installed fonts resolve to ("Liberation Sans" when present).
QString sansFamily();
QFont arial(int pointSize, int weight = QFont::Normal);
// Verdana, or the sans-serif family that stands in for it.
QFont verdana(int pointSize);

} // namespace uifonts
