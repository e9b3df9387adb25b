/*
 * Builds the program inside the test process and takes it down again. The constructor writes the
 * settings before it creates the main window, logIn() then loads that window and works the login
 * dialog through its control names, and the destructor removes the windows before it clears the
 * registry and the session. Those two are shared by the whole process, so a second world would
 * otherwise inherit them.
 */
#include "everywindow_fixture.h"

#include "app/program.h"
#include "core/session.h"
#include "core/windows.h"
#include "platform/registry/registry.h"
#include "shell/login.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

EveryWindowWorld::EveryWindowWorld() {
    // A workstation that has been set up once: report folder, the test CA.
    saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), reports_.path());
    saveSetting(QStringLiteral("Options"), QStringLiteral("CAFile"),
                QStringLiteral(ZANTOR_FIXTURES "/tls/ca.pem"));

    haupt_ = std::make_unique<Haupt>();
    registerEveryWindow();
}

EveryWindowWorld::~EveryWindowWorld() {
    // The main window is left out because haupt_ owns it, and widgets with a parent go with that
    // parent.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != haupt_.get() && !w->parentWidget())
            w->deleteLater();
    haupt_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows::clearRegistry();
    session() = Session();
}

bool EveryWindowWorld::logIn(QString *why) {
    // The login dialog offers the demo server, as with "./dev run".
    qputenv("ZANTOR_DEMO_SERVER", demo_.host().toUtf8());
    haupt_->load(QString());
    qunsetenv("ZANTOR_DEMO_SERVER");
    login *dialog = login::existingInstance();
    // why is written without a test on each failure, so callers must pass a valid pointer.
    if (!dialog) {
        *why = QStringLiteral("no login dialog");
        return false;
    }
    auto *user = dialog->findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("Text2"));
    auto *button = dialog->findChild<QPushButton *>(QStringLiteral("Command1"));
    if (!user || !password || !button) {
        *why = QStringLiteral("the login dialog lacks its controls");
        return false;
    }
    user->setText(QStringLiteral("demo"));
    password->setText(QStringLiteral("demo"));
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    // The session decides, not the dialog: an empty mandantName counts as a failed login.
    if (session().mandantName.isEmpty()) {
        *why = QStringLiteral("the demo user was not logged in");
        return false;
    }
    return true;
}
