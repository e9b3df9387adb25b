/*
 * Runs PHP's built-in web server as a child process, so that the upload tests can post to a real
 * PHP and see which parts arrived. start() has to return true before hostPort() is of use;
 * otherwise error_ holds the reason. parts() turns the reply of the report script into a list, and
 * the destructor ends the process.
 */
#include "phpserver.h"

#include "net/ztconsumer.h"

#include <QStandardPaths>
#include <QTcpServer>

PhpServer::PhpServer() = default;

PhpServer::~PhpServer() {
    // Asks php to end first and kills it after three seconds; the last wait collects the killed
    // process.
    if (php_.state() != QProcess::NotRunning) {
        php_.terminate();
        if (!php_.waitForFinished(3000))
            php_.kill();
        php_.waitForFinished(3000);
    }
}

bool PhpServer::start() {
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    if (php.isEmpty()) {
        error_ = QStringLiteral("php not found: the upload tests need Debian's php-cli "
                                "(./dev installs it)");
        return false;
    }
    // A free port: taken from the system, then handed to php.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        error_ = probe.errorString();
        return false;
    }
    port_ = probe.serverPort();
    // The probe has to let go of the port before php can listen on it.
    probe.close();
    php_.setProgram(php);
    // "-n" ignores any php.ini, so local settings cannot change the result; the script given last
    // handles the requests.
    php_.setArguments({QStringLiteral("-n"), QStringLiteral("-S"),
                       QStringLiteral("127.0.0.1:%1").arg(port_),
                       QStringLiteral(ZANTOR_FIXTURES "/php/multipart_report.php")});
    // Merged so that readAll() sees the start message on whichever channel php writes it.
    php_.setProcessChannelMode(QProcess::MergedChannels);
    php_.start();
    if (!php_.waitForStarted(5000)) {
        error_ = php_.errorString();
        return false;
    }
    // php says when it listens: "Development Server (http://...) started".
    QByteArray said;
    // Output is collected because "started" may arrive in pieces; the five seconds count for each
    // wait, not for the whole loop.
    while (!said.contains("started") && php_.waitForReadyRead(5000))
        said += php_.readAll();
    if (said.contains("started"))
        return true;
    error_ = QStringLiteral("php -S did not start: ") + QString::fromUtf8(said + php_.readAll());
    return false;
}

QString PhpServer::hostPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

std::vector<PhpServer::Part> PhpServer::parts(const QString &reply) {
    ZTConsumer c;
    c.setResponse(reply);
    std::vector<Part> out;
    if (!c.hasData)
        return out;
    for (c.dataset->MoveFirst(); !c.dataset->eof(); c.dataset->MoveNext()) {
        // Names and contents travel as hex digits, so any byte survives the text reply: "4d"
        // becomes "M".
        const auto hex = [&c](const char *field) {
            return QByteArray::fromHex(c.dataset->text(QString::fromLatin1(field)).toLatin1());
        };
        out.push_back({c.dataset->text(QStringLiteral("kind")) == u"file", hex("name"),
                       hex("filename"), hex("bytes")});
    }
    return out;
}
