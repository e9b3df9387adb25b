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
    const QString root = QStringLiteral(ZANTOR_FIXTURES "/demo");
    demo_ = std::make_unique<DemoServer>(root);
    demo_->install(http_);
    const int httpPort = http_.bind_to_any_port("127.0.0.1");
    https_ = std::make_unique<httplib::SSLServer>(ZANTOR_FIXTURES "/tls/server.pem",
                                                  ZANTOR_FIXTURES "/tls/server.key");
    rest_ = std::make_unique<DemoRest>(root);
    rest_->install(*https_);
    const int restPort = https_->bind_to_any_port("127.0.0.1");
    demo_->setRestHost(QStringLiteral("127.0.0.1:%1").arg(restPort));
    threads_.emplace_back([this] { http_.listen_after_bind(); });
    threads_.emplace_back([this] { https_->listen_after_bind(); });
    host_ = QStringLiteral("127.0.0.1:%1").arg(httpPort);

    // A workstation that has been set up once: report folder, the test CA.
    saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), reports_.path());
    saveSetting(QStringLiteral("Options"), QStringLiteral("CAFile"),
                QStringLiteral(ZANTOR_FIXTURES "/tls/ca.pem"));

    haupt_ = std::make_unique<Haupt>();
    registerEveryWindow();
}

EveryWindowWorld::~EveryWindowWorld() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != haupt_.get() && !w->parentWidget())
            w->deleteLater();
    haupt_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows::clearRegistry();
    session() = Session();
    http_.stop();
    https_->stop();
    for (std::thread &t : threads_)
        t.join();
}

bool EveryWindowWorld::logIn(QString *why) {
    // The login dialog offers the demo server, as with "./dev run".
    qputenv("ZANTOR_DEMO_SERVER", host_.toUtf8());
    haupt_->load(QString());
    qunsetenv("ZANTOR_DEMO_SERVER");
    login *dialog = login::existingInstance();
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
    if (session().mandantName.isEmpty()) {
        *why = QStringLiteral("the demo user was not logged in");
        return false;
    }
    return true;
}
