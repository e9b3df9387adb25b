#pragma once

// Reading the reply fields of the contract forms: a field the reply does not
// carry reads as the empty text, and logical values are "true" or a
// non-zero number.

#include "core/module4_amounts.h"
#include "net/ztconsumer.h"

#include <QString>

namespace rentalcontracts {

inline QString replyText(const ZTConsumer &reply, const QString &name) {
    return reply.dataset && reply.dataset->hasCurrent() && reply.dataset->hasField(name)
               ? reply.dataset->text(name)
               : QString();
}
inline QString replyText(const ZTConsumer &reply, const char *name) {
    return replyText(reply, QLatin1String(name));
}

inline bool isTrueText(const QString &value) {
    return value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           Module4::leadingNumber(value) != 0;
}

} // namespace rentalcontracts
