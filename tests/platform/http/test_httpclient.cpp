/*
 * Runs http::perform against a local server and checks how each outcome is classified: success,
 * error status, no connection, timeout, cut reply, abort by a callback, TLS refusal and bad URL. A
 * typical test starts a server, registers a route, fills an http::Request and compares the
 * response with what the server sent or recorded. Gate keeps a handler blocked without a sleep.
 * The TLS test also changes the CAFile setting, which perform takes into account although it is
 * not part of the request.
 */
#include "platform/http/httpclient.h"
#include "platform/registry/registry.h"
#include "support/standin_server.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// Holds a handler until the test is over, so a "hanging" server needs no sleep.
class Gate {
public:
    // Blocks until open() has run. The predicate covers spurious wake-ups and also an open() that
    // came first, in which case the call returns at once.
    void wait() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return open_; });
    }
    void open() {
        {
            // The flag changes under the mutex, otherwise a waiter could test open_, miss the
            // notification and then sleep for good. The lock ends before notify_all() so that the
            // woken thread does not run into it.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

http::Request post(const QString &url, const QByteArray &body) {
    http::Request r;
    r.method = "POST";
    r.url = url;
    r.body = body;
    return r;
}

TEST(HttpClient, PostsTheBodyAndHeadersAndReadsTheAnswer) {
    StandInServer server;
    server.start();
    server.route("POST", "/p", [](const httplib::Request &, httplib::Response &res) {
        res.status = 201;
        res.set_header("X-Answer", "42");
        res.set_content("reply\r\nbytes", "text/plain");
    });
    // The explicit length of 4 keeps the null byte in the body; without it QByteArray would stop
    // at the first null and hold only "a".
    http::Request r = post(server.baseUrl() + "/p", QByteArray("a\0b\xff", 4));
    r.headers = {"Content-Type: multipart/form-data, boundary=AaB03x",
                 "Pragma: deny-all, no-cache"};
    r.http10 = true;
    r.userAgent = "zantor";
    QList<QByteArray> chunks;
    // Returning true keeps the transfer going. The view is copied into a QByteArray because the
    // chunks are joined only after perform has returned.
    r.onChunk = [&](QByteArrayView c) {
        chunks.append(c.toByteArray());
        return true;
    };

    const http::Response res = http::perform(r);
    EXPECT_EQ(res.failure, http::Failure::None);
    EXPECT_TRUE(res.ok());
    EXPECT_EQ(res.status, 201);
    EXPECT_EQ(res.body, QByteArray("reply\r\nbytes"));
    // The server sent X-Answer, so the lookup in small letters also shows that header names are
    // matched without letter case.
    EXPECT_EQ(res.header("x-answer"), QByteArray("42"));
    EXPECT_EQ(chunks.join(), res.body);

    const RecordedRequest rec = server.lastRequest();
    EXPECT_EQ(rec.version, "HTTP/1.0");
    EXPECT_EQ(rec.body, QByteArray("a\0b\xff", 4));
    EXPECT_EQ(rec.header("Content-Type"), "multipart/form-data, boundary=AaB03x");
    EXPECT_EQ(rec.header("Pragma"), "deny-all, no-cache");
    EXPECT_EQ(rec.header("User-Agent"), "zantor");
    // An Expect header would ask the server for an interim answer before the body follows; the
    // request has to go out without one.
    EXPECT_FALSE(rec.hasHeader("Expect"));
}

TEST(HttpClient, ReportsStatusFailuresWithTheirBody) {
    StandInServer server;
    server.start();
    server.reply("GET", "/err", "broken", 500, "text/plain");
    http::Request r;
    r.url = server.baseUrl() + "/err";
    const http::Response res = http::perform(r);
    // An error status counts as a failure, yet status and body stay filled, so a caller can still
    // show what the server answered.
    EXPECT_EQ(res.failure, http::Failure::HttpStatus);
    EXPECT_EQ(res.status, 500);
    EXPECT_EQ(res.body, QByteArray("broken"));
}

TEST(HttpClient, DownloadReplacesTheFileOnlyOnSuccess) {
    StandInServer server;
    server.start();
    server.reply("GET", "/good", "new content", 200, "application/octet-stream");
    server.reply("GET", "/bad", "error page", 404, "text/plain");
    QTemporaryDir dir;
    // The folder sub does not exist yet, so the download has to create it.
    const QString path = dir.filePath("sub/file.bin");

    http::Request r;
    r.url = server.baseUrl() + "/good";
    r.outputFile = path;
    qint64 lastProgress = -1;
    r.onProgress = [&](qint64 now, qint64) { lastProgress = now; };
    http::Response res = http::perform(r);
    ASSERT_TRUE(res.ok());
    // With an output file the content goes to disk and the body stays empty. The last progress
    // value is the full length, 11 bytes for "new content".
    EXPECT_TRUE(res.body.isEmpty());
    EXPECT_EQ(lastProgress, 11);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new content"));
    f.close();

    // The same request, with the same output file, now meets a 404. The error page must not take
    // the place of the content from the first download.
    r.url = server.baseUrl() + "/bad";
    res = http::perform(r);
    EXPECT_EQ(res.failure, http::Failure::HttpStatus);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new content"));
}

TEST(HttpClient, NoServerListeningIsNoConnection) {
    int port = 0;
    {
        // The server is destroyed at the end of this block, which leaves a port number where
        // nothing is expected to listen any more.
        StandInServer server;
        server.start();
        port = server.port();
    }
    http::Request r;
    r.url = QStringLiteral("http://127.0.0.1:%1/x").arg(port);
    const http::Response res = http::perform(r);
    EXPECT_EQ(res.failure, http::Failure::NoConnection);
    EXPECT_FALSE(res.errorText.isEmpty());
}

TEST(HttpClient, HangingServerRunsIntoTheTimeout) {
    // Declared before the server and so destroyed after it, because the handler holds a reference
    // to the gate.
    Gate gate;
    StandInServer server;
    server.start();
    server.route("POST", "/hang", [&](const httplib::Request &, httplib::Response &res) {
        gate.wait();
        res.set_content("late", "text/plain");
    });
    http::Request r = post(server.baseUrl() + "/hang", "x");
    r.timeouts.totalMs = 200;
    const http::Response res = http::perform(r);
    // Nothing else opens the gate, so without this call the handler would stay blocked after the
    // client has given up at 200 ms.
    gate.open();
    EXPECT_EQ(res.failure, http::Failure::Timeout);
}

TEST(HttpClient, ConnectionClosedMidReplyIsInterrupted) {
    StandInServer server;
    server.start();
    server.route("GET", "/cut", [](const httplib::Request &, httplib::Response &res) {
        // Announces 1000 bytes but delivers 14: the first call, at offset 0, writes them, and the
        // next one, at offset 14, returns false and ends the connection. The client keeps the part
        // it received.
        res.set_content_provider(1000, "text/plain",
                                 [](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset > 0)
                                         return false; // drop the connection
                                     sink.write("<ZTDATA><RET>1", 14);
                                     return true;
                                 });
    });
    http::Request r;
    r.url = server.baseUrl() + "/cut";
    const http::Response res = http::perform(r);
    EXPECT_EQ(res.failure, http::Failure::Interrupted);
    EXPECT_EQ(res.body, QByteArray("<ZTDATA><RET>1"));
}

TEST(HttpClient, CallbackCanStopTheTransfer) {
    StandInServer server;
    server.start();
    server.reply("GET", "/big", std::string(100000, 'x'), 200, "text/plain");
    http::Request r;
    r.url = server.baseUrl() + "/big";
    // Refusing the first chunk is enough to end the transfer, and the result is Aborted, not
    // Interrupted as for a lost connection.
    r.onChunk = [](QByteArrayView) { return false; };
    EXPECT_EQ(http::perform(r).failure, http::Failure::Aborted);
}

TEST(HttpClient, TlsVerifiesAgainstTheConfiguredCa) {
    StandInServer server(StandInServer::Tls::On);
    server.start();
    server.reply("GET", "/", "secure");
    http::Request r;
    r.url = server.baseUrl() + "/";

    // The CAFile setting of section Options names the extra bundle.
    saveSetting("Options", "CAFile", StandInServer::caFile());
    http::Response res = http::perform(r);
    EXPECT_TRUE(res.ok()) << res.errorText.toStdString();
    EXPECT_EQ(res.body, QByteArray("secure"));

    // The system store alone does not know the test CA: refused, never
    // retried over plain HTTP.
    saveSetting("Options", "CAFile", "");
    res = http::perform(r);
    EXPECT_EQ(res.failure, http::Failure::Tls);
    r.caFile = "/nonexistent/ca.pem";
    EXPECT_EQ(http::perform(r).failure, http::Failure::Tls);
    // Of the three calls only the first got as far as sending a request; the two refused ones must
    // not show up in the count.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST(HttpClient, ServerUrlFollowsTheEntrysScheme) {
    const struct {
        const char *host;
        const char *url;
    } cases[] = {
        {"server.example", "http://server.example/zantor/x.php"},
        {"127.0.0.1:8080", "http://127.0.0.1:8080/zantor/x.php"},
        {"http://host", "http://host/zantor/x.php"},
        {"https://host:8443", "https://host:8443/zantor/x.php"},
        {" https://host ", "https://host/zantor/x.php"},
        {"ftp://host", ""},
        {"host/evil?x=", ""},
        {"user@host", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(http::serverUrl(c.host, "/zantor/x.php"), QString(c.url)) << c.host;
    // A request without a URL ends as BadUrl, so the empty result for a rejected entry can be
    // passed on to perform and still gives a clear failure.
    EXPECT_EQ(http::perform(http::Request{}).failure, http::Failure::BadUrl);
}

} // namespace
