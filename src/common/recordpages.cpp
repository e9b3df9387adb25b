/*
 * Opens a server page through the shell; object enters the query text as it stands, so it must
 * contain no "&" or "=".
 */
#include "common/recordpages.h"

#include "shell/haupt_services.h"

void showRecordPage(const char *module, const char *object, qint64 id, const QString &title) {
    shell::showWebModule(
        {.module = QString::fromLatin1(module),
         .action = QStringLiteral("doShow"),
         .modal = true,
         .params =
             QStringLiteral("object=%1&object_id=%2").arg(QString::fromLatin1(object)).arg(id),
         .title = title,
         .sharedWindow = true});
}
