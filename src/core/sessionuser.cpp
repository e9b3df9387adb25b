/*
 * Prefers the settings store and falls back to the session. An id of blanks alone counts as
 * missing, but a name is passed over only when it is completely empty.
 */
#include "core/sessionuser.h"

#include "core/bigarray.h"
#include "core/session.h"

QString sessionUserId() {
    const BigArray &store = settingsStore();
    for (const char *key : {"user:id", "User:mitarbeiterid"}) {
        const QString id = store.text(QString::fromLatin1(key)).trimmed();
        if (!id.isEmpty())
            return id;
    }
    return session().userId;
}

QString sessionUserName() {
    const QString name = settingsStore().text(QStringLiteral("user:name"));
    return name.isEmpty() ? session().userFullName : name;
}
