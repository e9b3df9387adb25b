#pragma once

// The demo server on threads of this process: the client service over HTTP and
// the REST side over HTTPS with the test certificate, as "./dev run" serves
// them. For programs that link zantor_demoserver (the window walk, the
// window-open benchmark).

#include "demorest.h"
#include "demoserver.h"

#include <QString>

#include <memory>
#include <thread>
#include <vector>

class DemoWorld {
public:
    DemoWorld() {
        const QString root = QStringLiteral(ZANTOR_FIXTURES "/demo");
        demo_ = std::make_unique<DemoServer>(root);
        demo_->install(http_);
        demo_->setWire(&wire_);
        const int httpPort = http_.bind_to_any_port("127.0.0.1");
        https_ = std::make_unique<httplib::SSLServer>(ZANTOR_FIXTURES "/tls/server.pem",
                                                      ZANTOR_FIXTURES "/tls/server.key");
        rest_ = std::make_unique<DemoRest>(root);
        rest_->install(*https_);
        rest_->setWire(&wire_);
        const int restPort = https_->bind_to_any_port("127.0.0.1");
        demo_->setRestHost(QStringLiteral("127.0.0.1:%1").arg(restPort));
        threads_.emplace_back([this] { http_.listen_after_bind(); });
        threads_.emplace_back([this] { https_->listen_after_bind(); });
        host_ = QStringLiteral("127.0.0.1:%1").arg(httpPort);
    }
    ~DemoWorld() {
        http_.stop();
        https_->stop();
        for (std::thread &t : threads_)
            t.join();
    }
    DemoWorld(const DemoWorld &) = delete;
    DemoWorld &operator=(const DemoWorld &) = delete;

    // "127.0.0.1:<port>" of the client service.
    QString host() const { return host_; }
    // What the client sent, in order.
    DemoWire &wire() { return wire_; }

private:
    DemoWire wire_;
    httplib::Server http_;
    std::unique_ptr<httplib::SSLServer> https_;
    std::unique_ptr<DemoServer> demo_;
    std::unique_ptr<DemoRest> rest_;
    std::vector<std::thread> threads_;
    QString host_;
};
