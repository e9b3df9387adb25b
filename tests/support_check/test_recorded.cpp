/*
 * Tests the helpers that read back recorded requests, above all that a read of a request never
 * sent fails the test with a clear message and still returns an empty request. The first two tests
 * use hand-made lists; the last sends a real request through the server.
 */
#include "support/clientservice.h"
#include "support/recorded.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QList>

namespace {

// Builds a request from just the two parts by which it is later found, with no server involved.
ClientRequest request(const char *module, const char *action) {
    ClientRequest r;
    r.parts.push_back({QStringLiteral("module"), {}, false, module});
    r.parts.push_back({QStringLiteral("action"), {}, false, action});
    return r;
}

TEST(Recorded, ReadsWhatWasSent) {
    const std::vector<ClientRequest> sent = {request("A", "one"), request("B", "two")};
    EXPECT_EQ(recorded::first(sent).module(), "A");
    EXPECT_EQ(recorded::last(sent).module(), "B");
    EXPECT_EQ(recorded::at(sent, 1).action(), "two");
    const QList<RecordedRequest> raw = {RecordedRequest{"GET", "/a"}, RecordedRequest{"GET", "/b"}};
    EXPECT_EQ(recorded::last(raw).path, "/b");
}

// A read past the recorded requests fails the test with a message and goes
// on with an empty request, so the tests after it still run.
TEST(Recorded, AReadOfARequestNeverSentFailsTheTest) {
    static const std::vector<ClientRequest> none;
    static const std::vector<ClientRequest> one = {request("A", "one")};
    // The macro accepts exactly one failure containing the given text. The EXPECT_TRUE inside must
    // therefore pass: a returned request with parts would add a second failure.
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(recorded::last(none).parts.empty()),
                            "the last request was read, but none was sent");
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(recorded::first(none).parts.empty()),
                            "request #1 was read, but 0 requests were sent");
    // Indexes start at 0 but messages count from 1, so index 2 is reported as request #3.
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(recorded::at(one, 2).parts.empty()),
                            "request #3 was read, but 1 request was sent");
}

TEST(Recorded, TheClientServiceNamesWhatWasSentInstead) {
    StandInServer server;
    server.start();
    static ClientService *service = nullptr;
    ClientService scripted(server);
    service = &scripted;
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(service->last().parts.empty()),
                            "the last client-service request was read, but none was sent");

    // The form body is written out by hand, so the parts and their order are known exactly.
    httplib::Client client("127.0.0.1", server.port());
    const std::string body = "--b\r\nContent-Disposition: form-data; name=\"module\"\r\n\r\nKunden"
                             "\r\n--b\r\nContent-Disposition: form-data; name=\"action\"\r\n\r\n"
                             "getKunde\r\n--b--\r\n";
    ASSERT_TRUE(
        client.Post("/zantor/zantserv/clientservice.php", body, "multipart/form-data; boundary=b"));
    // Module and action are matched without regard to case, while the stored request keeps the
    // spelling that was sent.
    EXPECT_EQ(service->lastOf("kunden", "GETKUNDE").module(), "Kunden");
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(service->lastOf("Kunden", "doSave").parts.empty()),
                            "no Kunden/doSave request was sent; sent were: Kunden/getKunde");
    // The static pointer outlives the local service, so it is cleared before that object goes
    // away.
    service = nullptr;
}

} // namespace
