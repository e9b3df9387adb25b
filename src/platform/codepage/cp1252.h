#pragma once

// Windows-1252, the code page of the client-service wire: text goes out as
// these bytes and replies come back in them.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string>

namespace cp1252 {

// A character the code page lacks becomes "?" (one per character, also for
// a surrogate pair).
QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);
// The character of one byte; the five undefined bytes give the control
// character of the same number.
char16_t toUnicode(unsigned char byte);
// Appends the UTF-8 form of the decoded bytes.
void appendUtf8(std::string &out, QByteArrayView bytes);

} // namespace cp1252
