#pragma once

#include <QString>

// One key of an INI file ("reports.ini"), with the profile-string rules of the
// Windows clients that share these files: Windows-1252 text, section and key
// names compared without regard to letter case, the first matching section and
// key win, blanks around names and values are dropped and one pair of matching
// quotes around a value is removed on reading.
namespace INIDat {

// The value of key in section of file, at most 254 characters (the rest is
// cut); the empty text for a missing file, section or key.
QString readIni(const QString &file, const QString &section, const QString &key);

// Writes key=value into section of file, creating the file, the section or
// the key as needed and keeping every other line as it was; an existing key
// keeps its spelling. The file is replaced atomically. A line break in value
// would start a new line of the file, so it is written as a blank. False when
// the file cannot be written (its folder is not created).
bool writeIni(const QString &file, const QString &section, const QString &key,
              const QString &value);

} // namespace INIDat
