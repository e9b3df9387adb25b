#include "shell/haupt.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zantor"));
    QCoreApplication::setApplicationName(QStringLiteral("Zantor"));
    Haupt haupt;
    haupt.showMaximized();
    return app.exec();
}
