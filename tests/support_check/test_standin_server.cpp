/*
 * Runs the test server against a real HTTP client, once plain and once over TLS. In each test the
 * server is started before its port is read, and a route is scripted before the client asks for
 * it.
 */
#include "support/recorded.h"
#include "support/standin_server.h"

#include <gtest/gtest.h>

namespace {

TEST(StandInServer, RecordsRequestsAndAnswersScriptedRoutes) {
    StandInServer server;
    server.start();
    server.reply("POST", "/echo", "pong", 200, "text/plain");

    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Post("/echo?a=1&b=x", httplib::Headers{{"X-Test", "yes"}}, "raw\r\nbody",
                           "application/octet-stream");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "pong");

    auto missing = client.Get("/nothing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);

    // The request without a scripted route is answered with 404 but recorded all the same, hence
    // two.
    ASSERT_EQ(server.requestCount(), 2u);
    const RecordedRequest first = recorded::first(server.requests());
    EXPECT_EQ(first.method, "POST");
    // The path is stored without its query, whose values are read by key; header names are found
    // whatever their case.
    EXPECT_EQ(first.path, "/echo");
    EXPECT_EQ(first.queryValue("b"), "x");
    EXPECT_EQ(first.header("x-test"), "yes");
    EXPECT_EQ(first.body, QByteArray("raw\r\nbody"));
}

TEST(StandInServer, ServesTlsWithTheTestCa) {
    StandInServer server(StandInServer::Tls::On);
    server.start();
    server.reply("GET", "/", "secure");
    httplib::SSLClient client("127.0.0.1", server.port());
    // With verification on and the test CA as the trust source, the request succeeds only if the
    // server's certificate was issued by that CA.
    client.set_ca_cert_path(StandInServer::caFile().toStdString().c_str());
    client.enable_server_certificate_verification(true);
    auto res = client.Get("/");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "secure");
}

} // namespace
