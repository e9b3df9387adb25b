#pragma once

// PHP's built-in web server on 127.0.0.1 with the reporting script of
// tests/fixtures/php: what the server's own multipart parser reads is the
// reference for the bodies the client sends.

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <vector>

class PhpServer {
public:
    PhpServer();
    ~PhpServer();
    PhpServer(const PhpServer &) = delete;
    PhpServer &operator=(const PhpServer &) = delete;

    // False (with the reason in error()) when php cannot be started.
    bool start();
    QString error() const { return error_; }
    // "127.0.0.1:port", a server entry of the client.
    QString hostPort() const;

    // One text value or file as PHP read it.
    struct Part {
        bool file = false;
        QByteArray name;
        QByteArray fileName;
        QByteArray bytes;
    };
    // The report in a reply of the script (the client-service envelope).
    static std::vector<Part> parts(const QString &reply);

private:
    QProcess php_;
    int port_ = 0;
    QString error_;
};
