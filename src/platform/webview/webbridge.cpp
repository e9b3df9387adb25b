/*
 * Turns the page script's call into a signal, arguments unchanged.
 */
#include "platform/webview/webbridge.h"

void WebBridge::clicked(const QString &tag, int index, const QString &snapshotJson) {
    emit elementClicked(tag, index, snapshotJson);
}
