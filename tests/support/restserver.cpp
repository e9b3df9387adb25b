/*
 * Answers HTTPS requests as a token-protected JSON API for tests. A login with the right account
 * gets a numbered token; resources set up with script() send each request through authorised(),
 * which looks its bearer token up among the issued and expired ones before answer() sends the
 * stored reply. Handlers run on server threads while the test changes account and token state from
 * its own, so that state sits behind mutex_. The remaining functions build error replies with a
 * count header and take multipart bodies apart.
 */
#include "support/restserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

RestServer::RestServer()
    : server_(StandInServer::Tls::On) {
    server_.route("POST", "/api/login_check",
                  [this](const httplib::Request &req, httplib::Response &res) {
                      std::lock_guard lock(mutex_);
                      // Counted before anything is decided, so refused logins and scripted replies
                      // count as well.
                      ++tokenRequests_;
                      // A scripted reply wins over the account check and issues no token. Its
                      // status, body and content type are sent, its headers are not.
                      if (tokenReplyScripted_) {
                          res.status = tokenReply_.status;
                          res.set_content(tokenReply_.body, tokenReply_.contentType.c_str());
                          return;
                      }
                      // A body that is not a JSON object parses to an empty object, so it ends in
                      // the 401 below.
                      const QJsonObject o =
                          QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
                      // toString() turns a missing or non-string value into "". Without the
                      // isString() tests, an account with an empty user and password would accept
                      // a body without those fields.
                      if (o.value("username").toString().toStdString() != user_ ||
                          o.value("password").toString().toStdString() != password_ ||
                          !o.value("username").isString() || !o.value("password").isString()) {
                          res.status = 401;
                          res.set_content(R"({"code":401,"message":"Invalid credentials."})",
                                          "application/json");
                          return;
                      }
                      const std::string token = "tok-" + std::to_string(++issued_);
                      // The token goes into valid_ even when it expires at once, because
                      // authorised() says "Expired" only for tokens it finds in both sets.
                      valid_.insert(token);
                      if (expireAtOnce_)
                          expired_.insert(token);
                      res.status = 200;
                      res.set_content(R"({"token":")" + token + R"("})", "application/json");
                  });
    // Started last, so the login route is in place before the first request can arrive. Resources
    // may still be scripted later, since routes are looked up per request.
    server_.start();
}

void RestServer::setAccount(const std::string &user, const std::string &password) {
    std::lock_guard lock(mutex_);
    user_ = user;
    password_ = password;
}

void RestServer::expireTokens() {
    std::lock_guard lock(mutex_);
    // The tokens stay in valid_ too, which keeps an expired token apart from an unknown one.
    // Tokens issued after this call are not affected.
    expired_.insert(valid_.begin(), valid_.end());
}

// Switching this on also expires the tokens already issued. Switching it off only affects later
// tokens; expired ones stay expired.
void RestServer::setTokensExpireAtOnce(bool on) {
    std::lock_guard lock(mutex_);
    expireAtOnce_ = on;
    if (on)
        expired_.insert(valid_.begin(), valid_.end());
}

void RestServer::setTokenReply(const Reply &reply) {
    std::lock_guard lock(mutex_);
    tokenReplyScripted_ = true;
    tokenReply_ = reply;
}

// Returns true and leaves the response alone when the token is good; on false the 401 is already
// filled in and the caller must add nothing. The lock ends with this call, so the reply is written
// without it.
bool RestServer::authorised(const httplib::Request &req, httplib::Response &res) {
    std::lock_guard lock(mutex_);
    const std::string auth = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // rfind(prefix, 0) == 0 is a starts-with test, so "Bearer tok-1" gives "tok-1". A missing
    // header or another scheme gives "", which is in neither set because issued tokens start with
    // "tok-".
    const std::string token = auth.rfind(prefix, 0) == 0 ? auth.substr(prefix.size()) : "";
    if (valid_.count(token) && expired_.count(token)) {
        res.status = 401;
        res.set_content(R"({"code":401,"message":"Expired JWT Token"})", "application/json");
        return false;
    }
    if (!valid_.count(token)) {
        res.status = 401;
        res.set_content(R"({"code":401,"message":"JWT Token not found"})", "application/json");
        return false;
    }
    return true;
}

static void answer(const RestServer::Reply &reply, httplib::Response &res) {
    res.status = reply.status;
    for (const auto &[name, value] : reply.headers)
        res.set_header(name, value);
    res.set_content(reply.body, reply.contentType.c_str());
}

void RestServer::script(const std::string &method, const std::string &path, const Reply &reply) {
    // The reply is captured by value, so the caller's object may go away. The token is checked on
    // each request, so expireTokens() also affects resources scripted before it.
    server_.route(method, path, [this, reply](const httplib::Request &req, httplib::Response &res) {
        if (authorised(req, res))
            answer(reply, res);
    });
}

void RestServer::scriptOpen(const std::string &method, const std::string &path,
                            const Reply &reply) {
    server_.route(method, path, [reply](const httplib::Request &, httplib::Response &res) {
        answer(reply, res);
    });
}

int RestServer::tokenRequests() const {
    std::lock_guard lock(mutex_);
    return tokenRequests_;
}

std::string RestServer::lastToken() const {
    std::lock_guard lock(mutex_);
    // Rebuilt from the counter, which only successful logins raise; before the first one the
    // result is empty.
    return issued_ ? "tok-" + std::to_string(issued_) : std::string();
}

std::vector<RecordedRequest> RestServer::requestsTo(const std::string &path) const {
    std::vector<RecordedRequest> out;
    // Compares the path alone: requests of any method are listed in order of arrival, including
    // those answered with 401.
    for (const RecordedRequest &r : server_.requests())
        if (r.path == path)
            out.push_back(r);
    return out;
}

// Gives the string as a quoted, escaped JSON literal. QJsonDocument takes only an array or object
// at the top, so the string is wrapped in an array and the brackets are cut off: a"b becomes
// ["a\"b"] and then "a\"b".
static std::string jsonString(const std::string &s) {
    return QJsonDocument(QJsonArray{QString::fromStdString(s)})
        .toJson(QJsonDocument::Compact)
        .mid(1)
        .chopped(1)
        .toStdString();
}

// The header counts messages, not fields: name with "a" and "b" plus ort with "c" gives
// {"errors":{"name":["a","b"],"ort":["c"]}} and a count of 3. A field without messages still
// appears, with an empty array.
RestServer::Reply RestServer::validationErrors(
    const std::vector<std::pair<std::string, std::vector<std::string>>> &fields, int status) {
    std::string body = R"({"errors":{)";
    size_t count = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        body += (i ? "," : "") + jsonString(fields[i].first) + ":[";
        for (size_t j = 0; j < fields[i].second.size(); ++j) {
            body += (j ? "," : "") + jsonString(fields[i].second[j]);
            ++count;
        }
        body += "]";
    }
    body += "}}";
    return {status, body, "application/json", {{"X-ZT-VALIDATION-ERRORS", std::to_string(count)}}};
}

// Here the errors are a plain array without field names. An empty list gives {"errors":[]} and a
// count of 0.
RestServer::Reply RestServer::invalidErrors(const std::vector<std::string> &messages, int status) {
    std::string body = R"({"errors":[)";
    for (size_t i = 0; i < messages.size(); ++i)
        body += (i ? "," : "") + jsonString(messages[i]);
    body += "]}";
    return {status,
            body,
            "application/json",
            {{"X-ZT-INVALID-ERRORS", std::to_string(messages.size())}}};
}

// Returns the quoted value that follows key=, up to the next quote and without unescaping. A
// missing key or closing quote gives an empty string, so the caller cannot tell either from an
// empty value.
static std::string headerParam(const std::string &headers, const std::string &key) {
    const std::string needle = key + "=\"";
    size_t at = 0;
    // Whole-word match: "name" must not match the tail of "filename".
    while ((at = headers.find(needle, at)) != std::string::npos) {
        if (at == 0 || headers[at - 1] == ' ' || headers[at - 1] == ';')
            break;
        // Goes on behind the rejected match; otherwise find() would return the same position
        // forever.
        at += needle.size();
    }
    if (at == std::string::npos)
        return {};
    const size_t start = at + needle.size();
    const size_t end = headers.find('"', start);
    return end == std::string::npos ? std::string() : headers.substr(start, end - start);
}

std::vector<MultipartPart> parseRestMultipart(const QByteArray &body, const QByteArray &boundary) {
    std::vector<MultipartPart> parts;
    // A part opens with the boundary line and runs to the closing form with the trailing dashes. A
    // plain boundary line inside a value therefore does not end it.
    const QByteArray open = "--" + boundary + "\r\n";
    const QByteArray close = "\r\n--" + boundary + "--";
    qsizetype pos = 0;
    while ((pos = body.indexOf(open, pos)) >= 0) {
        const qsizetype headStart = pos + open.size();
        const qsizetype headEnd = body.indexOf("\r\n\r\n", headStart);
        // A part without a blank line after its headers, or without its closing boundary, ends the
        // reading; the parts before it are still returned.
        if (headEnd < 0)
            break;
        const qsizetype valueEnd = body.indexOf(close, headEnd + 4);
        if (valueEnd < 0)
            break;
        MultipartPart part;
        part.headers = body.mid(headStart, headEnd - headStart).toStdString();
        part.name = headerParam(part.headers, "name");
        part.filename = headerParam(part.headers, "filename");
        // With boundary B and the body "--B\r\nH\r\n\r\nv\r\n--B--", headStart is 5, headEnd 6 and
        // valueEnd 11, so the value is the one byte at 10. The search goes on at 18, behind the 7
        // bytes of the closing boundary.
        part.value = body.mid(headEnd + 4, valueEnd - headEnd - 4);
        parts.push_back(std::move(part));
        pos = valueEnd + close.size();
    }
    return parts;
}
