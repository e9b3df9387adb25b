/*
 * Sends ZTNetConsumer requests to the scripted server and checks both ends: what arrived there,
 * and which messages the user was shown, as recorded in answers. The access token sits in the
 * settings under netApiToken; when it is empty or the server calls it expired, the consumer posts
 * to /api/login_check before sending or repeating the request. Tests therefore count requests to
 * tell one renewal from none or from a loop. Where a test runs through several cases, it clears
 * the recorded messages or requests on each pass so that the counts belong to that case alone.
 */
#include "restfixture.h"

#include "core/zttranslator.h"
#include "support/recorded.h"

#include <condition_variable>
#include <mutex>

namespace {

using Reply = RestServer::Reply;

TEST_F(RestFixture, QueryTextAsSent) {
    struct Case {
        const char *label;
        std::vector<std::pair<QString, QString>> params;
        std::string target;
    };
    // The question mark is sent even without parameters, and each pair ends in an ampersand. One
    // name with two values keeps both, as filter[status] shows. A pair that matches an earlier
    // one, ignoring letter case, removes the earlier one and is appended: a=1, b=2, a=1 becomes
    // b=2&a=1&, and q=abc followed by Q=ABC leaves Q=ABC& alone.
    const Case cases[] = {
        {"none", {}, "/api/kunden?"},
        {"two", {{"a", "1"}, {"b", "2"}}, "/api/kunden?a=1&b=2&"},
        {"brackets",
         {{"filter[status]", "1"}, {"filter[status]", "2"}},
         "/api/kunden?filter[status]=1&filter[status]=2&"},
        {"same pair moves to its later place",
         {{"a", "1"}, {"b", "2"}, {"a", "1"}},
         "/api/kunden?b=2&a=1&"},
        {"letter case replaces", {{"q", "abc"}, {"Q", "ABC"}}, "/api/kunden?Q=ABC&"},
        {"encoded", {{"name", "A&B #1 Müller"}}, "/api/kunden?name=A%26B%20%231%20M%C3%BCller&"},
    };
    rest.script("GET", "/api/kunden", {200, "[]"});
    for (const Case &c : cases) {
        rest.server().clearRequests();
        ZTNetConsumer net;
        for (const auto &[n, v] : c.params)
            net.addParam(n, v);
        net.request(QStringLiteral("kunden"));
        EXPECT_TRUE(net.Success()) << c.label;
        // Filtering by path leaves out the login request that the first pass also causes.
        const auto reqs = rest.requestsTo("/api/kunden");
        ASSERT_EQ(reqs.size(), 1u) << c.label;
        EXPECT_EQ(recorded::at(reqs, 0).rawTarget, c.target) << c.label;
    }
}

TEST_F(RestFixture, HostileNamesAndValuesArriveIntact) {
    rest.script("GET", "/api/suche", {200, "{}"});
    const QString name = QStringLiteral("na me&x=1");
    // The plus sign and the literal %20 are the traps: unless + and % are escaped themselves, a
    // decoder may turn either into a blank. The quotes, the slashes and the multi-byte characters
    // must come back unchanged too.
    const QString value = QStringLiteral("a&b=c#d e+f%20 äöü € 日本 ?/\\'\"");
    ZTNetConsumer net;
    net.addParam(name, value);
    net.addParam(QStringLiteral("plain"), QStringLiteral("1"));
    net.request(QStringLiteral("suche"));
    ASSERT_TRUE(net.Success());
    const RecordedRequest r = rest.requestsTo("/api/suche").at(0);
    ASSERT_EQ(r.query.size(), 2u);
    EXPECT_EQ(r.queryValue(name.toStdString()), value.toStdString());
    EXPECT_EQ(r.queryValue("plain"), "1");
}

TEST_F(RestFixture, FirstRequestFetchesTheTokenAndSendsTheHeaders) {
    rest.script("GET", "/api/fahrzeuge/7", {200, R"({"id":7,"name":"Kipper"})"});
    ZTNetConsumer net;
    net.setBody(QStringLiteral("{\"ignored\":true}"));
    const auto bag = net.request(QStringLiteral("fahrzeuge/7"));
    ASSERT_TRUE(net.Success());
    ASSERT_TRUE(bag);
    EXPECT_EQ(net.getJson(QStringLiteral("name")).toString(), QStringLiteral("Kipper"));
    EXPECT_EQ(settingsStore().text(QStringLiteral("netApiToken")), QStringLiteral("tok-1"));

    const auto all = rest.server().requests();
    // No token is stored yet, so the login precedes the actual request.
    ASSERT_EQ(all.size(), 2u);
    const RecordedRequest &token = recorded::at(all, 0);
    EXPECT_EQ(token.method, "POST");
    EXPECT_EQ(token.rawTarget, "/api/login_check");
    EXPECT_EQ(token.body, QByteArray(R"({"username":"u","password":"p"})"));
    EXPECT_EQ(token.header("Content-Type"), "application/json");
    // There is no token to present at login, and the accept header belongs to the API request
    // only.
    EXPECT_FALSE(token.hasHeader("Authorization"));
    EXPECT_FALSE(token.hasHeader("accept"));

    const RecordedRequest &get = recorded::at(all, 1);
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(get.header("Content-Type"), "application/json");
    EXPECT_EQ(get.header("accept"), "application/json");
    EXPECT_TRUE(get.body.isEmpty()); // a GET sends no body, even when one was set
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(RestFixture, TokenBodyWritesNullForAbsentCredentials) {
    // An absent user name and a cleared password must appear as JSON null, not as empty strings.
    // The login with them brings no usable token, so the request fails and the user sees a single
    // message.
    settingsStore().set(QStringLiteral("User:Anmeldename"), Variant());
    credentials().clear();
    rest.script("GET", "/api/x", {200, "{}"});
    ZTNetConsumer net;
    net.request(QStringLiteral("x"));
    EXPECT_EQ(rest.requestsTo("/api/login_check").at(0).body,
              QByteArray(R"({"username":null,"password":null})"));
    EXPECT_FALSE(net.Success());
    EXPECT_EQ(titles(), std::vector<QString>{QStringLiteral("Fehlende Berechtigung")});
}

TEST_F(RestFixture, ExpiredTokenRenewsOnceAndRetriesOnce) {
    rest.script("POST", "/api/kunden", {201, R"({"id":12})"});
    {
        // A first request stores tok-1, so that the second consumer starts with a token that was
        // valid once.
        ZTNetConsumer first;
        first.setMethod(QStringLiteral("POST"));
        first.request(QStringLiteral("kunden"));
        ASSERT_TRUE(first.Success());
    }
    // Drops the warm-up traffic; otherwise the count of three below would include it.
    rest.server().clearRequests();
    rest.expireTokens();

    ZTNetConsumer net;
    net.setMethod(QStringLiteral("POST")).setBody(QStringLiteral(R"({"firma":"Meier"})"));
    net.addParam(QStringLiteral("a"), QStringLiteral("1"));
    const auto bag = net.request(QStringLiteral("kunden"));
    ASSERT_TRUE(net.Success());
    EXPECT_EQ(bag->Item(QStringLiteral("id")).toInt64(), 12);
    const auto all = rest.server().requests();
    // The three are the refused request, the login and the repetition.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(recorded::at(all, 0).header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(recorded::at(all, 1).path, "/api/login_check");
    // The repetition is the same request with the new token.
    EXPECT_EQ(recorded::at(all, 2).header("Authorization"), "Bearer tok-2");
    // Equal targets show that the parameter was not appended a second time when the request was
    // rebuilt: both read /api/kunden?a=1&.
    EXPECT_EQ(recorded::at(all, 2).rawTarget, recorded::at(all, 0).rawTarget);
    EXPECT_EQ(recorded::at(all, 2).body, recorded::at(all, 0).body);
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(RestFixture, ASecondExpiredAnswerShowsOneMessageAndDoesNotLoop) {
    // Each token is expired as soon as it is issued, so renewing can never help and only a limit
    // on repetitions ends the exchange.
    rest.setTokensExpireAtOnce(true);
    rest.script("GET", "/api/kunden", {200, "[]"});
    ZTNetConsumer net;
    const auto bag = net.request(QStringLiteral("kunden"));
    EXPECT_FALSE(bag);
    EXPECT_FALSE(net.Success());
    EXPECT_EQ(rest.tokenRequests(), 2); // none stored, then expired
    // The original and one repetition. The second expired answer goes to the user instead of
    // starting another renewal.
    EXPECT_EQ(rest.requestsTo("/api/kunden").size(), 2u);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Fehlende Berechtigung"));
    EXPECT_EQ(answers.asked()[0].text,
              QStringLiteral("Sie sind nicht authorisiert diesen Vorgang durchzuführen"));
}

TEST_F(RestFixture, ARenewalWithoutTokenIsNotFetchedAgainOnTheRepetition) {
    rest.script("GET", "/api/kunden", {200, "[]"});
    {
        ZTNetConsumer warmup;
        warmup.request(QStringLiteral("kunden"));
    }
    rest.expireTokens();
    // The login now succeeds with status 200 but names no token, so the renewal yields nothing to
    // repeat the request with.
    rest.setTokenReply({200, R"({"refresh":"x"})"});
    ZTNetConsumer net;
    net.request(QStringLiteral("kunden"));
    EXPECT_FALSE(net.Success());
    // One login from the warm-up and one renewal. If the repetition treated the missing token as a
    // reason to log in again, this would be 3.
    EXPECT_EQ(rest.tokenRequests(), 2);
    // The warm-up, the refused request and its repetition, which is sent although the renewal
    // brought no token.
    EXPECT_EQ(rest.requestsTo("/api/kunden").size(), 3u);
    EXPECT_EQ(titles(), std::vector<QString>{QStringLiteral("Fehlende Berechtigung")});
}

TEST_F(RestFixture, OtherUnauthorisedAnswersFetchNoToken) {
    // With a token stored there is no login up front, so any login counted at the end would have
    // to come from one of the 401 answers.
    settingsStore().set(QStringLiteral("netApiToken"), QStringLiteral("old"));
    // A 401 status alone does not mean an expired token. A different message, an empty body and a
    // body that is not JSON must each go straight to the user.
    for (const char *body : {R"({"code":401,"message":"Access denied"})", "", "<html>no</html>"}) {
        answers.clear();
        rest.scriptOpen("GET", "/api/geheim", {401, body});
        ZTNetConsumer net;
        net.request(QStringLiteral("geheim"));
        EXPECT_FALSE(net.Success());
        EXPECT_EQ(titles(), std::vector<QString>{QStringLiteral("Fehlende Berechtigung")}) << body;
    }
    EXPECT_EQ(rest.tokenRequests(), 0);
}

TEST_F(RestFixture, RefusedTokenLeavesItEmptyAndTheNextRequestFetchesAgain) {
    // The server now expects another password than the one the consumer sends, so the login is
    // refused.
    rest.setAccount("u", "other");
    rest.script("GET", "/api/x", {200, "{}"});
    ZTNetConsumer first;
    first.request(QStringLiteral("x"));
    EXPECT_FALSE(first.Success());
    // The token stays empty, which is what makes the second consumer log in again once the account
    // matches.
    EXPECT_TRUE(settingsStore().text(QStringLiteral("netApiToken")).isEmpty());
    // (the server trims the blank after "Bearer")
    EXPECT_EQ(rest.requestsTo("/api/x").at(0).header("Authorization"), "Bearer");

    rest.setAccount("u", "p");
    ZTNetConsumer second;
    second.request(QStringLiteral("x"));
    EXPECT_TRUE(second.Success());
    // One login for each consumer: the refusal of /api/x did not set off a further one.
    EXPECT_EQ(rest.tokenRequests(), 2);
}

TEST_F(RestFixture, ErrorRepliesAreFailuresWithTheirMessages) {
    struct Case {
        const char *label;
        Reply reply;
        QString text;
        QString title;
    };
    // A count in one of the two error headers makes even a 200, 201 or 204 a failure, titled as an
    // input error. The messages in the body are joined, each followed by \r\n, so "Firma fehlt"
    // and "Zu kurz" become "Firma fehlt\r\nZu kurz\r\n". Without such messages the status decides:
    // a 200 shows its raw body under the same title, while a 500 is reported as an ordinary error
    // with its own message. A 200 whose JSON cannot be parsed also counts as an error.
    const Case cases[] = {
        {"validation errors on 200",
         RestServer::validationErrors({{"firma", {"Firma fehlt"}}, {"plz", {"Zu kurz"}}}),
         QStringLiteral("Firma fehlt\r\nZu kurz\r\n"),
         QStringLiteral("Bitte prüfen Sie Ihre Eingabe")},
        {"invalid errors on 201", RestServer::invalidErrors({"Nicht erlaubt", "Gesperrt"}, 201),
         QStringLiteral("Nicht erlaubt\r\nGesperrt\r\n"),
         QStringLiteral("Bitte prüfen Sie Ihre Eingabe")},
        {"both headers on 422",
         [] {
             // Two messages under one field are listed just like messages from two fields, and a
             // second header with a count of 0 changes nothing.
             Reply r{422,
                     R"({"errors":{"a":["eins","zwei"]}})",
                     "application/json",
                     {{"X-ZT-VALIDATION-ERRORS", "2"}, {"X-ZT-INVALID-ERRORS", "0"}}};
             return r;
         }(),
         QStringLiteral("eins\r\nzwei\r\n"), QStringLiteral("Bitte prüfen Sie Ihre Eingabe")},
        {"a count without messages is still a refusal",
         Reply{200, R"({"ok":true})", "application/json", {{"X-ZT-INVALID-ERRORS", "3"}}},
         QStringLiteral(R"({"ok":true})"), QStringLiteral("Bitte prüfen Sie Ihre Eingabe")},
        {"a count without messages on an error status is that error",
         Reply{500,
               R"({"message":"Datenbank weg"})",
               "application/json",
               {{"X-ZT-VALIDATION-ERRORS", "1"}}},
         QStringLiteral("Datenbank weg"), QStringLiteral("Es ist ein Fehler aufgetreten")},
        {"a count on 204 without any body",
         Reply{204, "", "application/json", {{"X-ZT-INVALID-ERRORS", "1"}}}, QString(),
         QStringLiteral("Bitte prüfen Sie Ihre Eingabe")},
        {"500 with JSON", Reply{500, R"({"code":500,"message":"Datenbank weg"})"},
         QStringLiteral("Datenbank weg"), QStringLiteral("Es ist ein Fehler aufgetreten")},
        {"500 with HTML", Reply{500, "<html><body>Fatal error</body></html>", "text/html"},
         QStringLiteral("<html><body>Fatal error</body></html>"),
         QStringLiteral("Es ist ein Fehler aufgetreten")},
        {"404 without body", Reply{404, "", "text/plain"}, QString(),
         QStringLiteral("Es ist ein Fehler aufgetreten")},
        {"200 that is no JSON", Reply{200, "[1,2", "application/json"}, QString(),
         QStringLiteral("Es ist ein Fehler aufgetreten")},
    };
    for (const Case &c : cases) {
        answers.clear();
        // Scripting the same path again replaces the reply of the previous case.
        rest.script("PUT", "/api/kunden/5", c.reply);
        ZTNetConsumer net;
        net.setMethod(QStringLiteral("PUT"));
        EXPECT_FALSE(net.request(QStringLiteral("kunden/5"))) << c.label;
        EXPECT_FALSE(net.Success()) << c.label;
        // A failed reply leaves no data behind, even where its body was valid JSON.
        EXPECT_FALSE(net.hasData()) << c.label;
        ASSERT_EQ(answers.asked().size(), 1u) << c.label;
        // An empty expected text means that the wording is not compared; for those cases only the
        // title and the single message count.
        if (!c.text.isEmpty())
            EXPECT_EQ(answers.asked()[0].text, c.text) << c.label;
        EXPECT_EQ(answers.asked()[0].title, c.title) << c.label;
    }
}

TEST_F(RestFixture, SendFailuresShowOneMessage) {
    // A server that answers only once the test lets it: the client gives up
    // first. The gate outlives the test body, the handler may still hold it.
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        bool released = false;
    };
    const auto gate = std::make_shared<Gate>();
    rest.server().route(
        "GET", "/api/langsam", [gate](const httplib::Request &, httplib::Response &res) {
            std::unique_lock lock(gate->m);
            // The predicate covers a release that happens before the handler starts waiting, as
            // well as spurious wake-ups. The limit of 20 seconds lets the server thread finish
            // even if nobody opens the gate.
            gate->cv.wait_for(lock, std::chrono::seconds(20), [&] { return gate->released; });
            res.set_content("{}", "application/json");
        });
    // A stored token avoids the login, so the slow route is the first thing the consumer calls.
    settingsStore().set(QStringLiteral("netApiToken"), QStringLiteral("t"));
    http::Timeouts quick;
    // 300 ms is far below the gate's 20 seconds, so it is the client that gives up.
    quick.totalMs = 300;
    // The timeouts are static, so they have to be set before the request and are not tied to one
    // consumer.
    ZTNetConsumer::setTimeouts(quick, quick);
    {
        ZTNetConsumer net;
        net.request(QStringLiteral("langsam"));
        EXPECT_FALSE(net.Success());
    }
    {
        std::lock_guard lock(gate->m);
        // Set under the mutex, because otherwise the handler could test the flag, miss the change
        // and go to sleep after the notification.
        gate->released = true;
    }
    gate->cv.notify_all();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Zeitüberschreitung"));
    EXPECT_EQ(answers.asked()[0].text,
              QStringLiteral("Es trat eine Zeitüberschreitung während der Kommunikation mit dem "
                             "Zantor-Server auf. Bitte probieren Sie es später noch einmal."));
}

TEST_F(RestFixture, UnreachableOrRefusedAddresses) {
    struct Case {
        QString serverNet;
        QString title;
    };
    // The title separates two kinds of failure: an address that is rejected outright, and a usable
    // address where the connection attempt fails. Only the first entry is of the second kind.
    const Case cases[] = {
        // Nobody listening: the platform's text and the error number.
        {QStringLiteral("127.0.0.1:1"), QStringLiteral("Es trat ein Verbindungsfehler auf")},
        {QString(), QStringLiteral("Verbindungsfehler")},
        {QStringLiteral("host/../x"), QStringLiteral("Verbindungsfehler")},
        // Never plain HTTP for the API, whatever the login reply says.
        {QStringLiteral("http://") + rest.hostPort(), QStringLiteral("Verbindungsfehler")},
    };
    for (const Case &c : cases) {
        answers.clear();
        rest.server().clearRequests();
        settingsStore().set(QStringLiteral("Server.Net"), c.serverNet);
        ZTNetConsumer net;
        net.request(QStringLiteral("kunden"));
        EXPECT_FALSE(net.Success());
        EXPECT_EQ(titles(), std::vector<QString>{c.title}) << c.serverNet.toStdString();
        EXPECT_EQ(rest.server().requestCount(), 0u);
        // This is the case that got as far as connecting, so its text ends with an error number.
        // The part before it comes from the platform and is not compared.
        if (c.serverNet == u"127.0.0.1:1")
            EXPECT_TRUE(answers.asked().back().text.endsWith(
                QStringLiteral("\r\nFehlernummer -2147012867\r\n\r\n"
                               "Bitte prüfen Sie Ihre Netzwerkverbindung.")))
                << answers.asked().back().text.toStdString();
    }
    // Runs after the loop, so it sees the message of the last case, an address that was rejected.
    EXPECT_EQ(answers.asked().back().text,
              QStringLiteral("Der Zantor-Server konnte nicht erreicht werden. Bitte prüfen Sie "
                             "Ihre Netzwerkverbindung."));
}

TEST_F(RestFixture, SendFailuresAreNeverTranslated) {
    const QString unreachable = QStringLiteral("Der Zantor-Server konnte nicht erreicht werden. "
                                               "Bitte prüfen Sie Ihre Netzwerkverbindung.");
    auto translator = std::make_shared<ZTTranslator>();
    // The translator knows the exact texts and titles these failures use. Had they been passed
    // through it, "Error" or "Server unreachable." would show up instead of the German originals.
    translator->setTranslations(
        {{unreachable, QStringLiteral("Server unreachable.")},
         {QStringLiteral("Verbindungsfehler"), QStringLiteral("Error")},
         {QStringLiteral("Es trat ein Verbindungsfehler auf"), QStringLiteral("Error")}});
    session().translator = translator;
    struct Case {
        const char *label;
        QString serverNet;
        bool trusted;
        QString title;
    };
    // The untrusted case has to stay last: it deletes the CAFile setting, and the loop does not
    // put it back for a later case.
    const Case cases[] = {
        {"invalid address", QStringLiteral("host/../x"), true, QStringLiteral("Verbindungsfehler")},
        {"nobody listening", QStringLiteral("127.0.0.1:1"), true,
         QStringLiteral("Es trat ein Verbindungsfehler auf")},
        {"certificate not trusted", rest.hostPort(), false,
         QStringLiteral("Es trat ein Verbindungsfehler auf")},
    };
    rest.script("GET", "/api/kunden", {200, "[]"});
    for (const Case &c : cases) {
        answers.clear();
        settingsStore().set(QStringLiteral("Server.Net"), c.serverNet);
        if (!c.trusted)
            deleteSetting(QStringLiteral("Options"), QStringLiteral("CAFile"));
        ZTNetConsumer net;
        net.request(QStringLiteral("kunden"));
        ASSERT_EQ(answers.asked().size(), 1u) << c.label;
        // Checks the flag as well as the text, since a message without a matching translation
        // would look the same either way.
        EXPECT_FALSE(answers.asked()[0].translated) << c.label;
        EXPECT_EQ(answers.asked()[0].title, c.title) << c.label;
        // The wording is fixed only for a rejected address. The other messages contain platform
        // text, so just their closing sentence is compared.
        if (c.title == u"Verbindungsfehler")
            EXPECT_EQ(answers.asked()[0].text, unreachable) << c.label;
        else
            EXPECT_TRUE(answers.asked()[0].text.endsWith(
                QStringLiteral("Bitte prüfen Sie Ihre Netzwerkverbindung.")))
                << c.label;
    }
    session().translator.reset();
}

TEST_F(RestFixture, ACertificateWithoutTrustIsRefused) {
    // Without the CAFile setting nothing vouches for the test server's certificate, so the TLS
    // handshake has to fail.
    deleteSetting(QStringLiteral("Options"), QStringLiteral("CAFile"));
    rest.script("GET", "/api/kunden", {200, "[]"});
    ZTNetConsumer net;
    net.request(QStringLiteral("kunden"));
    EXPECT_FALSE(net.Success());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Es trat ein Verbindungsfehler auf"));
    EXPECT_TRUE(answers.asked()[0].text.contains(
        QStringLiteral("\r\nFehlernummer -2147012721\r\n\r\n"
                       "Bitte prüfen Sie Ihre Netzwerkverbindung.")));
    // The request never reached its route, and the empty token below shows that no login succeeded
    // over the untrusted connection either.
    EXPECT_TRUE(rest.requestsTo("/api/kunden").empty());
    EXPECT_TRUE(settingsStore().text(QStringLiteral("netApiToken")).isEmpty());
}

TEST_F(RestFixture, RawRepliesAndAcceptType) {
    const std::string json = R"({"a": 1,  "b":"ü"})";
    rest.script("GET", "/api/export", {200, json});
    ZTNetConsumer net;
    // The type name is case-sensitive: "XLSX" is not recognised and falls back to
    // application/json, while "xlsx" further down selects the spreadsheet type.
    net.accept(QStringLiteral("XLSX"));
    // Compared byte for byte: the irregular blanks in the reply would be lost if it were parsed
    // and written out again.
    EXPECT_EQ(net.requestBytes(QStringLiteral("export")), QByteArray::fromStdString(json));
    EXPECT_TRUE(net.Success());
    // Raw requests leave the reply unparsed, so the JSON bag stays empty although the body is
    // valid JSON.
    EXPECT_EQ(net.getJson()->Count(), 0);
    EXPECT_EQ(recorded::last(rest.requestsTo("/api/export")).header("accept"), "application/json");

    // The same consumer is used again, so a new accept type has to apply to the next request.
    net.accept(QStringLiteral("xlsx"));
    net.requestBytes(QStringLiteral("export"));
    EXPECT_EQ(recorded::last(rest.requestsTo("/api/export")).header("accept"),
              "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
}

TEST_F(RestFixture, JsonBodiesGoOutAsUtf8) {
    rest.script("PATCH", "/api/kunden/3", {200, "{}"});
    jsonBag body;
    // The umlauts and the euro sign take several bytes in UTF-8, so a body sent in a single-byte
    // encoding would differ here.
    body.setItem(QStringLiteral("firma"), QStringLiteral("Müller & Söhne €"));
    // The number must go out without quotes, and the keys in the order in which they were set.
    body.setItem(QStringLiteral("n"), 2);
    ZTNetConsumer net;
    net.setMethod(QStringLiteral("PATCH")).setJsonBody(body);
    net.request(QStringLiteral("kunden/3"));
    EXPECT_TRUE(net.Success());
    EXPECT_EQ(rest.requestsTo("/api/kunden/3").at(0).body,
              QStringLiteral(R"({"firma":"Müller & Söhne €","n":2})").toUtf8());
}

} // namespace

namespace {

// A token fetch that brings no token leaves the one the session had: the
// repeated request goes out with it and the user is told once.
TEST_F(RestFixture, FailedTokenFetchKeepsThePreviousToken) {
    const RestServer::Reply replies[] = {
        {.status = 500, .body = R"({"message":"kaputt"})", .headers = {}},
        {.status = 401, .body = R"({"code":401,"message":"Invalid credentials."})", .headers = {}},
        // A failed reply's body is not read, even when it names a token.
        {.status = 403, .body = R"({"token":"falsch"})", .headers = {}},
        {.status = 503, .body = R"({"message":"Wartung","token":"falsch"})", .headers = {}},
    };
    // The original and the repetition get the same expired answer, so each pass goes through the
    // renewal and still ends in a failure.
    rest.scriptOpen(
        "GET", "/api/kunden",
        {.status = 401, .body = R"({"code":401,"message":"Expired JWT Token"})", .headers = {}});
    for (const RestServer::Reply &reply : replies) {
        // Names the status of the login reply in a failure, since the assertions are identical for
        // all four.
        SCOPED_TRACE(reply.status);
        answers.clear();
        rest.server().clearRequests();
        // Stored anew on each pass, so that a token changed by one login reply cannot affect the
        // next case.
        settingsStore().set(QStringLiteral("netApiToken"), QStringLiteral("alt"));
        rest.setTokenReply(reply);
        ZTNetConsumer net;
        net.request(QStringLiteral("kunden"));
        EXPECT_FALSE(net.Success());
        EXPECT_EQ(settingsStore().text(QStringLiteral("netApiToken")), QStringLiteral("alt"));
        const std::vector<RecordedRequest> sent = rest.requestsTo("/api/kunden");
        // An ASSERT, because last() below needs at least one recorded request.
        ASSERT_EQ(sent.size(), 2u) << "one repetition";
        EXPECT_EQ(recorded::last(sent).header("Authorization"), "Bearer alt");
        EXPECT_EQ(titles(), std::vector<QString>{QStringLiteral("Fehlende Berechtigung")});
    }
}

} // namespace
