#include "platform/folders/folders.h"

#include <QDir>
#include <QStandardPaths>

QString systemTempFolder() {
    return QDir::tempPath();
}

// Generic, not the application's own data location: callers add the "Zantor"
// folder themselves, as they do under local application data.
QString localAppDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
