// zantor-testserver [--port N] [--rest-port N] [--host ADDRESS] <fixture folder>
// Serves the demo replies until it is ended; port 0 takes a free one. The
// REST side listens with TLS on the next port (a free one with port 0), its
// certificate from the fixture folder's sibling "tls". The first line on
// standard output names both addresses.

#include "demorest.h"
#include "demoserver.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {
// A signal handler gets nothing but the signal number, so it reaches the two servers through these
// pointers. They point at locals of main and are set only once both ports are bound, before the
// handlers are installed.
httplib::Server *g_server = nullptr;
httplib::Server *g_rest = nullptr;

// Stopping a server makes its listen_after_bind return. That lets main run on past its blocking
// call, join the REST thread and leave with 0.
void stop(int) {
    if (g_server)
        g_server->stop();
    if (g_rest)
        g_rest->stop();
}
} // namespace

int main(int argc, char *argv[]) {
    // The documents need fonts, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    int port = 18080;
    // -1 means the option was not given and the port is derived from the other one further down.
    // An explicit 0 stays 0 and takes a free port.
    int restPort = -1;
    QString host = QStringLiteral("127.0.0.1");
    QString root;
    // An option counts only with a value after it. A trailing "--port" falls through to the
    // folder, fails the directory check below and ends in the usage text.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--port" && i + 1 < args.size())
            port = args[++i].toInt();
        else if (args[i] == u"--rest-port" && i + 1 < args.size())
            restPort = args[++i].toInt();
        else if (args[i] == u"--host" && i + 1 < args.size())
            host = args[++i];
        else
            root = args[i];
    }
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        std::fprintf(stderr, "usage: zantor-testserver [--port N] [--rest-port N] [--host ADDRESS] "
                             "<fixture folder>\n");
        return 2;
    }

    httplib::Server server;
    DemoServer demo(QDir(root).absolutePath());
    demo.install(server);
    const std::string address = host.toStdString();
    // Both ways of binding are brought to one form: the port really bound, or a value of 0 or less
    // on failure.
    const int bound = port == 0 ? server.bind_to_any_port(address)
                                : (server.bind_to_port(address, port) ? port : -1);
    if (bound <= 0) {
        std::fprintf(stderr, "zantor-testserver: cannot listen on %s:%d\n", address.c_str(), port);
        return 1;
    }
    const QString tls = QDir(root).absoluteFilePath(QStringLiteral("../tls"));
    httplib::SSLServer rest(QFile::encodeName(tls + QStringLiteral("/server.pem")).constData(),
                            QFile::encodeName(tls + QStringLiteral("/server.key")).constData());
    DemoRest demoRest(QDir(root).absolutePath());
    demoRest.install(rest);
    // With the default 18080 the REST side gets 18081.
    if (restPort < 0)
        restPort = port == 0 ? 0 : port + 1;
    // A server whose certificate or key did not load is not valid, and binding is then not tried.
    const int restBound = !rest.is_valid() ? -1
                          : restPort == 0  ? rest.bind_to_any_port(address)
                                           : (rest.bind_to_port(address, restPort) ? restPort : -1);
    if (restBound <= 0) {
        std::fprintf(stderr, "zantor-testserver: cannot listen with TLS on %s:%d\n",
                     address.c_str(), restPort);
        return 1;
    }
    // Passes on the port really bound, which with port 0 is known only now. It has to happen
    // before either server begins to answer.
    demo.setRestHost(host + u':' + QString::number(restBound));
    g_server = &server;
    g_rest = &rest;
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    std::printf("zantor-testserver: listening on %s:%d (REST %s:%d)\n", address.c_str(), bound,
                address.c_str(), restBound);
    // Output to a pipe is buffered, so without the flush a program waiting for this line would not
    // see it while the server runs.
    std::fflush(stdout);
    // Each listen call blocks, so the REST side gets a thread and the client service keeps this
    // one. When the latter returns, for whatever reason, the REST side is stopped too. The join
    // must come before the locals go, as the thread uses rest and destroying a joinable thread
    // ends the process.
    std::thread restThread([&rest] { rest.listen_after_bind(); });
    server.listen_after_bind();
    rest.stop();
    restThread.join();
    return 0;
}
