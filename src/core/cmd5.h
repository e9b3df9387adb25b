#pragma once

#include <QString>

// MD5 (RFC 1321) of a text, as 32 lower-case hex digits. Each UTF-16 code
// unit contributes exactly its low byte: no code page, no UTF-8, U+0000
// counts like any other unit. The password hash of the session is made here.
class CMD5 {
public:
    QString MD5(const QString &text) const;
};
