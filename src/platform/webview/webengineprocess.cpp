#include "platform/webview/webengineprocess.h"

#include <QCoreApplication>

#include <unistd.h>

void prepareWebEngineProcess() {
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
