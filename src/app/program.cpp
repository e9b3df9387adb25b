#include "app/program.h"

#include "accounting/registration.h"
#include "distribution/aftersales/registration.h"
#include "distribution/sales/registration.h"
#include "invoice/registration.h"
#include "masterdata/registration.h"
#include "net/translationreport.h"
#include "platform/webview/webengineprocess.h"
#include "print/registration.h"
#include "rental/contracts/registration.h"
#include "rental/planning/registration.h"
#include "sales/registration.h"
#include "shell/haupt.h"
#include "shell/login.h"
#include "shell/startup.h"
#include "textblocks/registration.h"
#include "vehicles/registration.h"
#include "workflow/registration.h"

#include <QApplication>


void registerEveryWindow() {
    StartUp::registerOperations();
    login::registerWindows();
    print::registerWindows();
    masterdata::registerWindows();
    vehicles::registerWindows();
    rentalcontracts::registerWindows();
    rentalplanning::registerWindows();
    invoice::registerWindows();
    sales::registerWindows();
    accounting::registerWindows();
    workflow::registerWindows();
    distsales::registerWindows();
    aftersales::registerWindows();
    textblocks::registerWindows();
}

int runProgram(int argc, char *argv[], const std::function<void()> &beforeLoad) {
    prepareWebEngineProcess();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zantor"));
    QCoreApplication::setApplicationName(QStringLiteral("Zantor"));

    // The whole text behind the program name is one hand-off command.
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    // A start without a hand-off shows the login page next: the engine
    // starts now, the font database read while it waits for its helper.
    if (args.isEmpty())
        startWebEngine();
    Haupt haupt;
    registerEveryWindow();
    // Terms the dictionary lacks go to the server, from every translator.
    installTranslationReporter();
    if (beforeLoad)
        beforeLoad();
    if (!haupt.load(args.join(u' ')))
        return 0;
    return app.exec();
}
