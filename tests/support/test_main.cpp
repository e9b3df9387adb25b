#include "platform/ui/uifonts.h"
#include "platform/ui/uilanguage.h"
#include "platform/webview/webengineprocess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>


// Every test program gets one QApplication (offscreen) and isolated settings,
// so no test touches the developer's own configuration.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // A home of its own per test program: settings, data and caches land
    // there, and test programs running side by side never share a file.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(var, (home.path() + u'/' + QString::fromLatin1(var)).toLocal8Bit());
    prepareWebEngineProcess();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zantor"));
    QCoreApplication::setApplicationName(QStringLiteral("Zantor"));
    // The fonts the program uses, so that layouts measure as they show.
    uifonts::install();
    // The users' language: dates, amounts and Qt's own texts as a German user
    // meets them. A case that tests another language says so and sets it.
    uilanguage::apply(QStringLiteral("de"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
