#pragma once

// The language of what Qt itself shows: dates and numbers (the default
// locale) and the texts of Qt's own dialogs and buttons (Debian
// qt6-translations-l10n). The program's own texts come from the server's
// dictionary, not from here.
//
//   uilanguage::apply(QStringLiteral("de")); // "19.12.2026", "Abbrechen"
//
// Widgets learn of the change through QEvent::LanguageChange.

#include <QDate>
#include <QString>

namespace uilanguage {

// A two-letter code ("de", "it", "fr", "en", "nl", "pl", "lv").
void apply(const QString &code);
// The code last applied; empty before the first.
QString current();
// The short date of the default locale with the year in four digits.
QString shortDate(const QDate &date);

} // namespace uilanguage
