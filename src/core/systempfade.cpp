/*
 * Adjusts the platform's folder paths to one rule for the trailing slash, passing failure on as an
 * empty text.
 */
#include "core/systempfade.h"

#include "platform/folders/folders.h"

namespace SystemPfade {

QString tempPfad() {
    QString path = systemTempFolder();
    if (path.isEmpty())
        return {};
    if (!path.endsWith(u'/'))
        path.append(u'/');
    return path;
}

QString spezialOrdnerPfad(qint32 folderId) {
    QString path;
    switch (folderId) {
    case Personal:
        path = documentsFolder();
        break;
    case LocalAppData:
        path = localAppDataFolder();
        break;
    default:
        return {};
    }
    // The root "/" becomes empty here, so a caller's join still gives "/name".
    if (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace SystemPfade
