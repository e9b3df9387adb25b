/*
 * Drives a WebView against a local HTTP server and checks what comes back: element data, script
 * results, a posted body, click reports, marks and failure pages. The fixture serves /page and
 * /post and starts its server before each test; load() navigates and blocks until the load is
 * done, so the queries after it see the new document. Click reports and failure pages can arrive
 * later through the event loop, so those tests wait or pump events before they compare.
 */
#include "platform/webview/webview.h"

#include "support/standin_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>

namespace {

// The tests rely on counts and positions here: link 0 has a class and a data-id, link 1 has
// neither, and the text input comes before the checkbox. Both links point to "#", so a click
// changes only the fragment and the document stays loaded.
const char *const kPage = R"(<html><body>
<a id="one" class="marked" data-id="17" href="#">Eins</a>
<a id="two" href="#">Zwei</a>
<input name="n" value="v1"><input type="checkbox" name="c" checked>
<script>function answer() { return 6 * 7; }</script>
</body></html>)";

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.reply("GET", "/page", kPage);
        server.route("POST", "/post", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><body>posted</body></html>", "text/html");
        });
        server.start();
    }
    QUrl url(const char *path) const { return QUrl(server.baseUrl() + QString::fromUtf8(path)); }
    // ASSERT_TRUE returns from this helper only. After a failed load the failure is recorded, but
    // the calling test goes on with its next line.
    void load(const char *path) {
        view.navigate(url(path));
        ASSERT_TRUE(view.waitForLoad());
    }

    // Declared before the view, so the view is destroyed first and its server outlives it.
    StandInServer server;
    WebView view;
};

TEST_F(WebViewTest, ReadsElementsAndEvaluatesPageScripts) {
    load("/page");
    EXPECT_EQ(view.readyState(), "complete");
    EXPECT_TRUE(view.isHtmlDocument());

    const QList<WebElement> links = view.elements("a");
    ASSERT_EQ(links.size(), 2);
    EXPECT_TRUE(links[0].outerHtml.startsWith(R"(<a id="one" class="marked")"));
    // Attribute names are matched without regard to case. An attribute the element lacks gives an
    // empty optional, not an empty string.
    EXPECT_EQ(links[0].attribute("DATA-ID"), QString("17"));
    EXPECT_FALSE(links[1].attribute("data-id").has_value());

    const QList<WebElement> inputs = view.elements("input");
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_EQ(inputs[0].name, "n");
    EXPECT_EQ(inputs[0].value, "v1");
    EXPECT_EQ(inputs[1].type, "checkbox");
    EXPECT_TRUE(inputs[1].checked);

    // Starts as false, so the true checked below can only come from evaluate() itself.
    bool ok = false;
    EXPECT_EQ(view.evaluate("answer();", WebView::kDefaultTimeoutMs, &ok).toInt(), 42);
    EXPECT_TRUE(ok);
    view.setBodyHtml("<p>neu</p>");
    EXPECT_EQ(view.bodyHtml(), "<p>neu</p>");
}

TEST_F(WebViewTest, PostsTheBodyWithItsContentType) {
    // The leading "?" and the escape "%E4" belong to the body here: they have to reach the server
    // byte for byte, neither stripped nor decoded.
    view.navigatePost(url("/post"), "?a=1&b=%E4", "application/x-www-form-urlencoded");
    ASSERT_TRUE(view.waitForLoad());
    // The browser may ask for a favicon after the page: look for the post itself.
    RecordedRequest req;
    for (const RecordedRequest &r : server.requests())
        if (r.path == "/post")
            req = r;
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.body, QByteArray("?a=1&b=%E4"));
    EXPECT_EQ(req.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(view.bodyHtml(), "posted");
}

TEST_F(WebViewTest, HookedElementsReportClicksOnceEachAndPageScriptsCannotForgeThem) {
    load("/page");
    // The spy has to exist before the script clicks, because a report sent earlier would not be
    // counted.
    QSignalSpy clicks(&view, &WebView::elementClicked);
    ASSERT_TRUE(clicks.isValid());
    view.hookClicks("a", {0});
    view.hookClicks("a", {0}); // a second hook replaces the first
    // The page's own scripts cannot reach the bridge of the isolated world.
    EXPECT_TRUE(view.evaluate("typeof window.__zt === 'undefined'").toBool());
    // Link "two" is not hooked and is clicked first. Were it reported, its entry would stand ahead
    // of the one for link 0 and the index check would fail.
    view.evaluate(
        "document.getElementById('two').click(); document.getElementById('one').click();");
    // The report may already have come in while the script ran.
    ASSERT_TRUE(!clicks.isEmpty() || clicks.wait());
    ASSERT_EQ(clicks.size(), 1);
    const auto element = clicks[0][0].value<WebElement>();
    EXPECT_EQ(element.index, 0);
    EXPECT_EQ(element.attribute("data-id"), QString("17"));
    // The click on "#" may add a fragment to the address, so it is removed before comparing.
    EXPECT_EQ(clicks[0][1].toUrl().adjusted(QUrl::RemoveFragment), url("/page"));
}

TEST_F(WebViewTest, MarksAreTakenOncePerDocument) {
    load("/page");
    EXPECT_EQ(view.markOnce("a", {0, 1}, "run"), QList<int>({0, 1}));
    EXPECT_EQ(view.markOnce("a", {0, 1}, "run"), QList<int>());
    // Loading the same address again makes a new document without marks, so index 1 can be taken a
    // second time.
    load("/page");
    EXPECT_EQ(view.markOnce("a", {1}, "run"), QList<int>({1}));
}

} // namespace

namespace {

// The engine's own English error pages give way to our page; a server's own
// page for an error stays.
TEST_F(WebViewTest, FailedLoadsShowOurPageInsteadOfTheEngines) {
    // This 404 has no body, which is what separates it from /gone below: there is no server page
    // to keep.
    server.route("GET", "/missing",
                 [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
    server.route("GET", "/gone", [](const httplib::Request &, httplib::Response &res) {
        res.status = 404;
        res.set_content("<html><body>Seite des Servers: nicht gefunden</body></html>", "text/html");
    });
    // Starting and stopping a second server gives a well-formed address where this test no longer
    // has anything listening.
    StandInServer closed;
    closed.start();
    const QString unreachable = closed.baseUrl() + QStringLiteral("/page");
    closed.stop();
    // The raw "&" has to show up as "&amp;" in the body's HTML, which proves that the text is
    // escaped and not inserted as markup.
    WebView::setFailureText([] { return QStringLiteral("Nicht geladen & nicht da"); });
    struct Case {
        const char *what;
        QUrl url;
        QString shows;
    } cases[] = {
        {"empty 404", url("/missing"), QStringLiteral("Nicht geladen &amp; nicht da")},
        {"server not there", QUrl(unreachable), QStringLiteral("Nicht geladen &amp; nicht da")},
        {"404 with the server's page", url("/gone"),
         QStringLiteral("Seite des Servers: nicht gefunden")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        view.navigate(c.url);
        QString body;
        // The failure page can appear after waitForLoad() has returned, and some of these loads
        // are meant to fail. So its result is ignored and the body is polled for up to 15 seconds.
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            view.waitForLoad(1000);
            body = view.bodyHtml();
            if (body.contains(c.shows))
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        EXPECT_TRUE(body.contains(c.shows)) << body.toStdString();
    }
    // The text is set through a static call and would outlast this test, so it is reset to an
    // empty function.
    WebView::setFailureText({});
}

} // namespace
