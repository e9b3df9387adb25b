#pragma once

// The sales windows against zantor-testserver's own demo data: the client
// service over HTTP, the REST side over HTTPS with the test CA. What a save
// sends is kept for the test, so a record saved can be opened again.

#include "demorest.h"
#include "demoserver.h"
#include "sales_fixture.h"

#include <QTreeWidget>

#include <memory>
#include <thread>
#include <vector>

// The windows against zantor-testserver's own demo data: the client service
// over HTTP, the REST side over HTTPS with the test CA.
class DemoTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        demo = std::make_unique<DemoServer>(QStringLiteral(ZANTOR_FIXTURES "/demo"));
        demo->install(http);
        const int httpPort = http.bind_to_any_port("127.0.0.1");
        https = std::make_unique<httplib::SSLServer>(ZANTOR_FIXTURES "/tls/server.pem",
                                                     ZANTOR_FIXTURES "/tls/server.key");
        demoRest = std::make_unique<DemoRest>(QStringLiteral(ZANTOR_FIXTURES "/demo"));
        demoRest->install(*https);
        const int restPort = https->bind_to_any_port("127.0.0.1");
        threads.emplace_back([this] { http.listen_after_bind(); });
        threads.emplace_back([this] { https->listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(httpPort);
        settingsStore().set(QStringLiteral("Server.Net"),
                            QStringLiteral("127.0.0.1:%1").arg(restPort));
        settingsStore().set(QStringLiteral("User:Anmeldename"), QStringLiteral("demo"));
        credentials().setPassword(QStringLiteral("demo"));
    }
    void TearDown() override {
        SalesTest::TearDown();
        http.stop();
        https->stop();
        for (std::thread &t : threads)
            t.join();
    }
    static QStringList column(QTreeWidget *list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }

    httplib::Server http;
    std::unique_ptr<httplib::SSLServer> https;
    std::unique_ptr<DemoServer> demo;
    std::unique_ptr<DemoRest> demoRest;
    std::vector<std::thread> threads;
};
