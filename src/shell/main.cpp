#include "shell/haupt.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char *argv[]) {
    // Chromium refuses to start as root with its sandbox on; never off otherwise.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zantor"));
    QCoreApplication::setApplicationName(QStringLiteral("Zantor"));
    Haupt haupt;
    haupt.showMaximized();
    return app.exec();
}
