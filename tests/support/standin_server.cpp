/*
 * Runs an httplib server on its own thread and hands its requests to one function, dispatch(),
 * instead of registering scripted paths with httplib. dispatch() records the request, picks the
 * handler for its method and path, or else the fallback, and calls it. Routes, fallback and
 * recorded requests are shared between server threads and the test under mutex_, so a test can
 * change or read them while the server runs. The port is known only after start().
 */
#include "support/standin_server.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Carries the real content type from the pre-routing handler to dispatch(), which removes it
// before the request is recorded.
const char *const kHiddenContentType = "X-StandIn-Multipart-Type";
}

// Absent and empty both give ""; hasHeader() tells them apart. For a repeated header this is just
// one of its values.
std::string RecordedRequest::header(const std::string &name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

std::string RecordedRequest::queryValue(const std::string &name) const {
    const auto it = query.find(name);
    return it == query.end() ? std::string() : it->second;
}

StandInServer::StandInServer(Tls tls)
    : tls_(tls) {
    if (tls_ == Tls::On) {
        const std::string dir = std::string(ZANTOR_FIXTURES) + "/tls/";
        server_ = std::make_unique<httplib::SSLServer>((dir + "server.pem").c_str(),
                                                       (dir + "server.key").c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // An SSLServer is invalid when its certificate or key could not be loaded, so missing fixtures
    // show up here and not as failed connections later.
    if (!server_->is_valid())
        throw std::runtime_error("stand-in server: cannot set up");
    const auto handler = [this](const httplib::Request &req, httplib::Response &res) {
        dispatch(req, res);
    };
    // The patterns match any path, so httplib's own table stays fixed and later route() calls need
    // no change to it.
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Patch(".*", handler);
    server_->Delete(".*", handler);
    server_->Options(".*", handler);
    // One request per connection: the server closes it after the reply, so a client has to connect
    // anew for the next request.
    server_->set_keep_alive_max_count(1);
    // The Zantor multipart framing is not RFC 7578, and httplib refuses such a
    // body before any handler runs. Hide the type until the raw body is read;
    // dispatch() puts it back.
    server_->set_pre_routing_handler([](const httplib::Request &req, httplib::Response &) {
        auto &r = const_cast<httplib::Request &>(req);
        const auto it = r.headers.find("Content-Type");
        if (it != r.headers.end() && it->second.rfind("multipart/form-data", 0) == 0) {
            // Copied before erase(), which invalidates the iterator.
            const std::string type = it->second;
            r.headers.erase(it);
            r.headers.emplace("Content-Type", "application/octet-stream");
            r.headers.emplace(kHiddenContentType, type);
        }
        // Unhandled lets httplib go on to read the body and call the handler registered above.
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

StandInServer::~StandInServer() {
    // Destroying a thread that is still joinable would end the program, so the listener is stopped
    // and joined first.
    stop();
}

void StandInServer::start() {
    // A second start() on a running server does nothing and keeps the port.
    if (thread_.joinable())
        return;
    // Binding happens on the caller's thread, so port_ is set, or the failure thrown, before
    // start() returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("stand-in server: cannot bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Connections queue in the bound socket's backlog until the loop runs;
    // wait anyway so a test's first request does not race the start.
    for (int i = 0; i < 500 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void StandInServer::stop() {
    // Makes repeated calls harmless, such as an explicit stop() followed by the destructor.
    // Recorded requests stay readable afterwards.
    if (!thread_.joinable())
        return;
    server_->stop();
    thread_.join();
}

QString StandInServer::hostPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QString StandInServer::baseUrl() const {
    return (tls_ == Tls::On ? QStringLiteral("https://") : QStringLiteral("http://")) + hostPort();
}

QString StandInServer::caFile() {
    return QStringLiteral(ZANTOR_FIXTURES "/tls/ca.pem");
}

void StandInServer::route(const std::string &method, const std::string &path, Handler handler) {
    std::lock_guard lock(mutex_);
    // Takes effect with the next lookup; a request already being handled keeps the copy dispatch()
    // made for it.
    routes_[{method, path}] = std::move(handler);
}

StandInServer::Handler StandInServer::routed(const std::string &method,
                                             const std::string &path) const {
    std::lock_guard lock(mutex_);
    const auto it = routes_.find({method, path});
    // Returns a copy, which stays usable after the route is replaced.
    return it == routes_.end() ? Handler() : it->second;
}

void StandInServer::fallback(Handler handler) {
    std::lock_guard lock(mutex_);
    // An empty handler brings back the 404 answer.
    fallback_ = std::move(handler);
}

void StandInServer::reply(const std::string &method, const std::string &path,
                          const std::string &body, int status, const std::string &contentType) {
    route(method, path,
          [body, status, contentType](const httplib::Request &, httplib::Response &res) {
              res.status = status;
              res.set_content(body, contentType.c_str());
          });
}

void StandInServer::dispatch(const httplib::Request &req, httplib::Response &res) {
    // Puts the multipart type back before the headers are recorded and the handler runs, as both
    // need the original value with its boundary.
    if (const auto hidden = req.headers.find(kHiddenContentType); hidden != req.headers.end()) {
        auto &r = const_cast<httplib::Request &>(req);
        const std::string type = hidden->second;
        r.headers.erase(hidden);
        r.headers.erase("Content-Type");
        r.headers.emplace("Content-Type", type);
    }
    RecordedRequest rec;
    rec.method = req.method;
    rec.path = req.path;
    rec.rawTarget = req.target;
    rec.query.insert(req.params.begin(), req.params.end());
    rec.headers = req.headers;
    rec.body = QByteArray(req.body.data(), qsizetype(req.body.size()));
    rec.version = req.version;

    Handler handler;
    {
        // Recording and lookup share one lock, and the request is stored before it is answered. A
        // client that has its reply can therefore count on finding the request in requests().
        std::lock_guard lock(mutex_);
        requests_.push_back(rec);
        const auto it = routes_.find({req.method, req.path});
        if (it != routes_.end())
            handler = it->second;
        else
            handler = fallback_;
    }
    cv_.notify_all();
    // Called on a copy and without the lock, so a handler may itself call route() or requests();
    // with the non-recursive mutex held, that would deadlock.
    if (handler) {
        handler(req, res);
    } else {
        res.status = 404;
        res.set_content("not scripted: " + req.method + " " + req.path, "text/plain");
    }
}

std::vector<RecordedRequest> StandInServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

RecordedRequest StandInServer::lastRequest(std::source_location where) const {
    std::lock_guard lock(mutex_);
    if (!requests_.empty())
        return requests_.back();
    // Reported at the caller's line through the default argument. The failure is not fatal, so the
    // test goes on with the empty request.
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "the last HTTP request was read, but none was sent";
    return {};
}

size_t StandInServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void StandInServer::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// Counts what is recorded since the last clearRequests(), not since this call: with 2 already
// stored, waiting for 2 returns at once. The lock is released while waiting so that dispatch() can
// add requests. False means the timeout passed first.
bool StandInServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}
