#include "net/webaddress.h"

#include "core/zttranslator.h"
#include "platform/webview/webview.h"
#include "webtestsupport.h"

#include <future>

namespace {

TEST(WebAddress, ExactAddressOfTheReservationPrintWithEmptyParametersAndBeforeLogin) {
    Session &s = session();
    s.serverHost = "zantor.example";
    s.userId = "12";
    s.passwordHash = "0123abcd";
    s.translator.reset(); // before the login: language 0
    const QString head = "http://zantor.example/zantor/zantserv/clientservice.php?webmodule=1"
                         "&mitarbeiterid=12&md5pass=0123abcd&module=ReservierungController"
                         "&action=doPrintReservierung&_ZTlanguage_=";
    EXPECT_EQ(getWebUrl("ReservierungController", "doPrintReservierung", "id=5&print=1"),
              head + "0&id=5&print=1");
    EXPECT_EQ(getWebUrl("ReservierungController", "doPrintReservierung", ""), head + "0&");

    s.translator = std::make_shared<ZTTranslator>();
    s.translator->setLanguage(3);
    EXPECT_EQ(getWebUrl("ReservierungController", "doPrintReservierung", "id=5 x"),
              head + "3&id=5 x"); // nothing encoded
    s.serverHost = "https://zantor.example:8443";
    EXPECT_TRUE(
        getWebUrl("M", "a", "")
            .startsWith(
                "https://zantor.example:8443/zantor/zantserv/clientservice.php?webmodule=1&"));
    session() = Session();
}

TEST(WebAddress, URLEncodeWritesTwoHexDigitsOfTheCodePage) {
    struct Case {
        QString text;
        bool plus;
        QString encoded;
    } cases[] = {
        {"a b&c", false, "a%20b%26c"},
        {"a b&c", true, "a+b%26c"},
        {"Zeile\n1", false, "Zeile%0A1"}, // not "%A1", which reads back as another character
        {"M\u00FCller \u00E4", false, "M%FCller%20%E4"},
        {"5\u20AC", false, "5%80"},
        {"\u03A9", false, "%3F"}, // outside the code page
        {"AZaz09-_.~", false, "AZaz09%2D%5F%2E%7E"},
        {"", false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(URLEncode(c.text, c.plus), c.encoded) << c.text.toStdString();
}

TEST(WebAddress, OnlyHttpAddressesReachTheBrowser) {
    session().serverHost = "zantor.example";
    QList<QUrl> opened;
    const auto previous = setOpenInBrowserHook([&](const QUrl &url) { opened << url; });
    OpenUrl("zantweb/setup.html");
    EXPECT_TRUE(openInBrowser(QUrl("https://maps.example/?q=Berlin")));
    for (const char *refused :
         {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.example", "/tmp/x", ""})
        EXPECT_FALSE(openInBrowser(QUrl(refused))) << refused;
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl("http://zantor.example/zantor/zantweb/setup.html"));
    setOpenInBrowserHook(previous);
    session() = Session();
}

class DisplayWeb : public WebSessionTest {
protected:
    // The browser may ask for a favicon after the page: look past it.
    RecordedRequest lastServiceRequest() const {
        const std::vector<RecordedRequest> all = server.requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->path == "/zantor/zantserv/clientservice.php")
                return *it;
        return {};
    }
    WebView view;
};

TEST_F(DisplayWeb, GetLoadsTheAddressAndPostSendsTheIdentityInTheBody) {
    pages.set("doList", "Liste");
    displayWeb(&view, "KundenController", "doList", "id=7", true);
    ASSERT_TRUE(view.waitForLoad());
    RecordedRequest req = lastServiceRequest();
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(
        req.rawTarget,
        getWebUrl("KundenController", "doList", "id=7").mid(server.baseUrl().size()).toStdString());
    EXPECT_EQ(view.bodyHtml(), "Liste");

    server.route("POST", "/zantor/zantserv/clientservice.php",
                 [](const httplib::Request &, httplib::Response &res) {
                     res.set_content("<html><body>gesendet</body></html>", "text/html");
                 });
    displayWeb(&view, "KundenController", "doSave", "id=7", true, QString("name=M\u00FCller"));
    ASSERT_TRUE(view.waitForLoad());
    req = lastServiceRequest();
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.path, "/zantor/zantserv/clientservice.php");
    EXPECT_EQ(req.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(req.body, QByteArray("?webmodule=1&mitarbeiterid=12&md5pass=0123abcd"
                                   "&module=KundenController&action=doSave&_ZTlanguage_=0"
                                   "&id=7&name=M\xFCller"));
}

TEST_F(DisplayWeb, WaitingPageShowsOnlyForWholeWindowPages) {
    // The server holds its answer until the test has looked at the view.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.route("GET", "/zantor/zantserv/clientservice.php",
                 [released](const httplib::Request &, httplib::Response &res) {
                     released.wait();
                     res.set_content("<html><body>fertig</body></html>", "text/html");
                 });
    session().translator = std::make_shared<ZTTranslator>();

    displayWeb(&view, "M", "a", "");
    EXPECT_TRUE(view.bodyHtml().contains("Bitte warten..."));
    release.set_value();
    ASSERT_TRUE(view.waitForLoad());
    EXPECT_EQ(view.bodyHtml(), "fertig");

    // Integrated: the old page stays until the new one arrives.
    std::promise<void> release2;
    std::shared_future<void> released2 = release2.get_future().share();
    server.route("GET", "/zantor/zantserv/clientservice.php",
                 [released2](const httplib::Request &, httplib::Response &res) {
                     released2.wait();
                     res.set_content("<html><body>zweite</body></html>", "text/html");
                 });
    displayWeb(&view, "M", "a", "", true);
    EXPECT_FALSE(view.bodyHtml().contains("Bitte warten"));
    release2.set_value();
    ASSERT_TRUE(view.waitForLoad());
    EXPECT_EQ(view.bodyHtml(), "zweite");
}

TEST(WaitingPage, HasNoTextBeforeTheLogin) {
    session().translator.reset();
    EXPECT_FALSE(waitingPageHtml().contains("Bitte warten"));
    session().translator = std::make_shared<ZTTranslator>();
    EXPECT_TRUE(waitingPageHtml().contains(">Bitte warten...</div>"));
    session() = Session();
}

} // namespace
