#pragma once

// The stand-in Zantor server of the tests: a real HTTP(S) server on 127.0.0.1
// with an ephemeral port, scripted per test, recording every request.

#include <httplib.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <source_location>
#include <string>
#include <thread>
#include <vector>

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string rawTarget; // path and query as sent
    std::multimap<std::string, std::string> query;
    httplib::Headers headers; // names compare case-insensitively
    QByteArray body;
    std::string version; // "HTTP/1.0" or "HTTP/1.1"

    std::string header(const std::string &name) const;
    bool hasHeader(const std::string &name) const { return headers.count(name) > 0; }
    std::string queryValue(const std::string &name) const;
};

class StandInServer {
public:
    enum class Tls { Off, On };
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;

    explicit StandInServer(Tls tls = Tls::Off);
    ~StandInServer();
    StandInServer(const StandInServer &) = delete;
    StandInServer &operator=(const StandInServer &) = delete;

    void start();
    void stop();

    int port() const { return port_; }
    // "127.0.0.1:port", as a server entry of the settings holds it.
    QString hostPort() const;
    // "http://127.0.0.1:port" or "https://…".
    QString baseUrl() const;
    // The CA that signed the TLS certificate, for the client's CAFile setting.
    static QString caFile();

    // Exact method and path ("POST", "/zantor/zantserv/clientservice.php").
    // A later route for the same pair replaces the earlier one.
    void route(const std::string &method, const std::string &path, Handler handler);
    // The handler routed for that pair, or an empty one.
    Handler routed(const std::string &method, const std::string &path) const;
    // Called when no route matches; the default answers 404.
    void fallback(Handler handler);
    // Shorthand: always answer this body with this status and content type.
    void reply(const std::string &method, const std::string &path, const std::string &body,
               int status = 200, const std::string &contentType = "text/html");

    std::vector<RecordedRequest> requests() const;
    // The last request; none recorded fails the test and gives an empty one.
    RecordedRequest lastRequest(std::source_location where = std::source_location::current()) const;
    size_t requestCount() const;
    void clearRequests();
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;

private:
    void dispatch(const httplib::Request &req, httplib::Response &res);

    std::unique_ptr<httplib::Server> server_;
    Tls tls_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    Handler fallback_;
    std::vector<RecordedRequest> requests_;
};
