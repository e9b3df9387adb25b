/*
 * Sets process-wide switches ahead of the application object, and later loads engine and fonts
 * side by side.
 */
#include "platform/webview/webengineprocess.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QWebEngineProfile>

#include <thread>

#include <unistd.h>

void prepareWebEngineProcess() {
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void startWebEngine() {
    // The font database may be read from any thread.
    std::thread fonts([] { QFontDatabase::families(); });
    QWebEngineProfile::defaultProfile();
    // Needed on return: destroying a std::thread that is still joinable terminates the process.
    fonts.join();
}
