#pragma once

// Reading the reply fields of the contract forms: a field the reply does not
// carry reads as the empty text, and logical values are "true" or a
// non-zero number.

#include "core/module4_amounts.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"

#include <QString>

#include <optional>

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

// The number a save answered in that field, when it is a positive whole
// number. Otherwise the record is not shown as saved and the message (its
// title, the stop icon) tells the user so instead of ending silently.
inline std::optional<QString> savedNumber(const ZTConsumer &reply, const char *field,
                                          const QString &message, const QString &title) {
    if (const std::optional<qint64> nr =
            windows::parseId(Variant(replyText(reply, field).trimmed())))
        return QString::number(*nr);
    ZTBox().show(message, ZTBox::vbCritical, title);
    return std::nullopt;
}

// A record the server did not answer: the request's own failure has been
// shown already; an answer without the record says so with the number.
inline void reportNotFound(const ZTConsumer &reply, const QString &message, const QString &title,
                           const std::optional<QString> &number = std::nullopt,
                           int icon = ZTBox::vbExclamation) {
    if (!reply.failureShown)
        ZTBox().show(message, icon, title, number);
}

} // namespace rentalcontracts
