/*
 * Fetches icons through the main window and falls back to an empty icon.
 */
#include "core/imagelist.h"

#include "core/haupt_iface.h"
#include "core/session.h"

QIcon imageListIcon(const QString &key) {
    HauptInterface *main = mainWindow();
    return main ? main->imageListIcon(key) : QIcon();
}
