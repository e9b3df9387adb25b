#pragma once

// The stand-in server as a program: answers the client from a folder of
// canned replies (tests/fixtures/demo) so the client can be tried by hand.
//
//   clientservice/<module>/<action>.txt   client-service rows ("name=value"
//                                          lines, rows split by "---")
//   pages/<module>/<action>.html          web modules (webmodule=1)
//   transactions/<transid>.txt            numbered transactions (payload)
//   reports/<code>/<file>                 the update service's report projects
//
// Module and action names compare without letter case. "${HOST}" in a reply
// becomes the host and port the client asked for. The login checks the
// lines "@user <name>" and "@password <text>" of login/doLogin.txt.

#include <httplib.h>

#include <QString>

class DemoServer {
public:
    explicit DemoServer(QString root);
    void install(httplib::Server &server);

private:
    void clientService(const httplib::Request &req, httplib::Response &res);
    void webModule(const httplib::Request &req, httplib::Response &res);
    void transaction(const httplib::Request &req, httplib::Response &res);
    void updateService(const httplib::Request &req, httplib::Response &res);
    QString fixture(const QString &folder, const QString &module, const QString &action,
                    const QString &suffix) const;

    QString root_;
};
