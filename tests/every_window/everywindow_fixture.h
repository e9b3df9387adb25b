#pragma once

// The program as a user meets it: the demo server's fixtures (client
// service over HTTP, REST over HTTPS with the test CA), the main window with
// every window folder registered, and a login as the demo user through the
// login dialog, which runs the start-up. Set up once for the whole program.

#include "demorest.h"
#include "demoserver.h"
#include "shell/haupt.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <thread>
#include <vector>

class EveryWindowWorld {
public:
    EveryWindowWorld();
    ~EveryWindowWorld();

    // False with the reason when the demo user could not log in.
    bool logIn(QString *why);
    Haupt *main() const { return haupt_.get(); }

private:
    httplib::Server http_;
    std::unique_ptr<httplib::SSLServer> https_;
    std::unique_ptr<DemoServer> demo_;
    std::unique_ptr<DemoRest> rest_;
    std::vector<std::thread> threads_;
    QString host_;
    QTemporaryDir reports_;
    std::unique_ptr<Haupt> haupt_;
};
