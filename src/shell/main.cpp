#include "net/translationreport.h"
#include "print/pdfprinter.h"
#include "shell/haupt.h"
#include "shell/login.h"
#include "shell/startup.h"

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

    // The whole text behind the program name is one hand-off command.
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    Haupt haupt;
    StartUp::registerOperations();
    login::registerWindows();
    PDFPrinter::registerOperations();
    // Terms the dictionary lacks go to the server, from every translator.
    installTranslationReporter();
    if (!haupt.load(args.join(u' ')))
        return 0;
    return app.exec();
}
