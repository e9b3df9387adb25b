#pragma once

// The pages the server keeps about a record (its notes "NoticesController",
// its documents "DocumentsController"), opened alike from every window that
// shows such a record: "doShow", modal, in the shared web window.
//
//     showRecordPage("NoticesController", "kaufvertrag", id, title);

#include <QString>

// title: as shown, already translated.
void showRecordPage(const char *module, const char *object, qint64 id, const QString &title);
