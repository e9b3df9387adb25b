#pragma once

// The client service on the stand-in server: it reads the client's multipart
// bodies (leniently: the client's framing, not RFC 7578), answers by module
// and action (letter case ignored) with scripted <ZTDATA> replies, and keeps
// every parsed request for the test to read.
//
//     StandInServer server; server.start();
//     ClientService service(server);
//     service.on("Kategorien", "doGetList", ztreply::rows({{{"id", "7"}}}));
//     ... client request against server.hostPort() ...
//     EXPECT_EQ(service.last().param("id"), "7");

#include "support/standin_server.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

struct ClientPart {
    QString name;
    QString fileName;
    bool isFile = false; // a part with "form-data; … filename="
    QByteArray content;  // the bytes as sent
    // Text parts decoded from Windows-1252 and their entities, as the server
    // reads them; file parts decoded only.
    QString text() const;
};

// The parts of a body framed with that boundary, in order; empty parts
// (two boundary lines in a row) are skipped.
std::vector<ClientPart> parseClientBody(const QByteArray &body, const QByteArray &boundary);
// The boundary of a Content-Type header ("…, boundary=x" or "…; boundary=x").
QByteArray boundaryOf(const std::string &contentType);

struct ClientRequest {
    RecordedRequest http;
    std::vector<ClientPart> parts;

    // The last part of that name wins, as the server takes it; "" when none.
    QString param(const QString &name) const;
    bool has(const QString &name) const;
    // Every part's value of that name, in order.
    QStringList values(const QString &name) const;
    QStringList names() const;
    QString module() const { return param(QStringLiteral("module")); }
    QString action() const { return param(QStringLiteral("action")); }
    const ClientPart *file(const QString &name) const;
};

// Reply builders: the texts the server sends, as Windows-1252 bytes.
namespace ztreply {
using Row = std::vector<std::pair<QString, QString>>; // field name, plain value

// Code 1 with these rows; values are entity-encoded.
std::string rows(const std::vector<Row> &rows);
// Code 1 with an empty data block, and without any.
std::string emptyData();
std::string noData();
// Any other code, with or without an <ERROR> text (taken literally).
std::string error(int code, const std::optional<QString> &text = std::nullopt);
// Code 25: a warning page (both texts entity-encoded).
std::string warning(const QString &headline, const QString &html);
// The server's question of the confirmation exchange.
std::string confirmation(const QString &key, const QString &question);
// "<ZTDATA>" + inner + "</ZTDATA>", for hand-made and broken replies.
std::string envelope(const QString &inner);
std::string encode(const QString &text);
} // namespace ztreply

class ClientService {
public:
    using Handler = std::function<std::string(const ClientRequest &)>;

    // Takes over POST /zantor/zantserv/clientservice.php of the server. An
    // unscripted module/action gets code 99 with "not scripted: m/a".
    explicit ClientService(StandInServer &server);

    void on(const QString &module, const QString &action, std::string reply);
    void on(const QString &module, const QString &action, Handler handler);
    // The confirmation exchange: without "confirm_<key>" = 1 the reply asks
    // the question, with it the final reply comes.
    void onConfirmed(const QString &module, const QString &action, const QString &key,
                     const QString &question, std::string finalReply);

    std::vector<ClientRequest> requests() const;
    // The requests of one module and action (letter case ignored), in order.
    std::vector<ClientRequest> requestsOf(const QString &module, const QString &action) const;
    // The last request; none sent fails the test and gives an empty one.
    ClientRequest last(std::source_location where = std::source_location::current()) const;
    // The last request of that module and action, checked the same way.
    ClientRequest lastOf(const QString &module, const QString &action,
                         std::source_location where = std::source_location::current()) const;
    size_t count() const;

private:
    static std::string key(const QString &module, const QString &action);
    void handle(const httplib::Request &req, httplib::Response &res);

    StandInServer &server_;
    mutable std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::vector<ClientRequest> requests_;
};
