#pragma once

// The REST side of the stand-in server: HTTPS with the test CA, a token
// resource at /api/login_check and scripted resources under /api/ that demand
// a valid bearer token. Tokens expire when the test says so.

#include "support/standin_server.h"

#include <QByteArray>
#include <QString>

#include <set>
#include <string>
#include <utility>
#include <vector>

class RestServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        std::vector<std::pair<std::string, std::string>> headers;
    };

    RestServer();

    StandInServer &server() { return server_; }
    QString hostPort() const { return server_.hostPort(); }

    // The account /api/login_check accepts; other bodies get 401.
    void setAccount(const std::string &user, const std::string &password);
    // Every token handed out so far is answered "Expired JWT Token" from now on.
    void expireTokens();
    // Every token, also the ones still to come, is expired at once.
    void setTokensExpireAtOnce(bool on);
    // Answer the token resource with this reply instead (status, body).
    void setTokenReply(const Reply &reply);
    // A resource (path below /api/, with its leading slash: "/api/kunden").
    // Requests with a valid token get the reply, others 401.
    void script(const std::string &method, const std::string &path, const Reply &reply);
    // The same resource without any token check.
    void scriptOpen(const std::string &method, const std::string &path, const Reply &reply);

    int tokenRequests() const;
    std::vector<RecordedRequest> requestsTo(const std::string &path) const;
    // The last token handed out ("tok-1", "tok-2", ...).
    std::string lastToken() const;

    // Error-header replies as the server builds them.
    static Reply
    validationErrors(const std::vector<std::pair<std::string, std::vector<std::string>>> &fields,
                     int status = 200);
    static Reply invalidErrors(const std::vector<std::string> &messages, int status = 200);

private:
    bool authorised(const httplib::Request &req, httplib::Response &res);

    StandInServer server_;
    mutable std::mutex mutex_;
    std::string user_ = "u";
    std::string password_ = "p";
    std::set<std::string> valid_;
    std::set<std::string> expired_;
    bool expireAtOnce_ = false;
    bool tokenReplyScripted_ = false;
    Reply tokenReply_;
    int issued_ = 0;
    int tokenRequests_ = 0;
};

// One part of a multipart body as the server reads it.
struct MultipartPart {
    std::string headers; // the header lines as sent, CR LF separated
    std::string name;
    std::string filename; // empty for a text part
    QByteArray value;
};

// Reads a REST multipart body whose every part ends with "--boundary--"
// (a conforming parser would stop after the first part).
// The boundary comes from boundaryOf() of the client-service helpers.
std::vector<MultipartPart> parseRestMultipart(const QByteArray &body, const QByteArray &boundary);
