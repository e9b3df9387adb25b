/*
 * Collects the characters Windows-1252 lacks and lets the user decide whether they go out as "?".
 * Each text passes through add first; confirmed then asks about the whole list and keeps the
 * answer in agreed_. A newly noted character withdraws an earlier yes, and clear resets both list
 * and answer.
 */
#include "net/codepagecheck.h"

#include "core/ztbox.h"
#include "platform/codepage/cp1252.h"

void CodePageCheck::add(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QStringView one = text.mid(i, length);
        i += length - 1;
        // A real question mark passes first, since it encodes to the same "?" that marks a
        // character without a code.
        if (one == u"?" || cp1252::encode(one) != "?")
            continue;
        if (!missing_.contains(one)) {
            missing_ << one.toString();
            agreed_ = false;
        }
    }
}

bool CodePageCheck::confirmed() {
    if (missing_.isEmpty() || agreed_)
        return true;
    const QString named = u'"' + missing_.join(QStringLiteral("\", \"")) + u'"';
    // The second button, No, is the default.
    agreed_ = ZTBox().show(QStringLiteral("Diese Zeichen kann der Server nicht speichern; sie "
                                          "kämen dort als \"?\" an. Trotzdem senden?"),
                           ZTBox::vbYesNo | ZTBox::vbExclamation | ZTBox::vbDefaultButton2,
                           QStringLiteral("Zeichen nicht speicherbar"), named) == ZTBox::vbYes;
    return agreed_;
}

void CodePageCheck::clear() {
    missing_.clear();
    agreed_ = false;
}

const QString &CodePageCheck::refusal() {
    static const QString text =
        QStringLiteral("Nicht gesendet: Zeichen, die der Server nicht speichern kann.");
    return text;
}
