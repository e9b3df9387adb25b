// zantor-testserver [--port N] [--host ADDRESS] <fixture folder>
// Serves the demo replies until it is ended; port 0 takes a free one. The
// first line on standard output names the address it listens on.

#include "demoserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <csignal>
#include <cstdio>

namespace {
httplib::Server *g_server = nullptr;

void stop(int) {
    if (g_server)
        g_server->stop();
}
} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    int port = 18080;
    QString host = QStringLiteral("127.0.0.1");
    QString root;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--port" && i + 1 < args.size())
            port = args[++i].toInt();
        else if (args[i] == u"--host" && i + 1 < args.size())
            host = args[++i];
        else
            root = args[i];
    }
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        std::fprintf(stderr,
                     "usage: zantor-testserver [--port N] [--host ADDRESS] <fixture folder>\n");
        return 2;
    }

    httplib::Server server;
    DemoServer demo(QDir(root).absolutePath());
    demo.install(server);
    const std::string address = host.toStdString();
    const int bound = port == 0 ? server.bind_to_any_port(address)
                                : (server.bind_to_port(address, port) ? port : -1);
    if (bound <= 0) {
        std::fprintf(stderr, "zantor-testserver: cannot listen on %s:%d\n", address.c_str(), port);
        return 1;
    }
    g_server = &server;
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    std::printf("zantor-testserver: listening on %s:%d\n", address.c_str(), bound);
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}
