#include "net/webaddress.h"

#include "core/zttranslator.h"
#include "platform/webview/webview.h"
#include "webtestsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <atomic>
#include <functional>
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
    // Serves the module pages with body(); the one of this action only once
    // the promise returned is kept (or dropped).
    std::promise<void> holdAction(const std::string &action,
                                  std::function<std::string(const httplib::Request &)> body) {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        server.route("GET", "/zantor/zantserv/clientservice.php",
                     [=](const httplib::Request &req, httplib::Response &res) {
                         if (req.get_param_value("action") == action)
                             released.wait();
                         res.set_content(body(req), "text/html");
                     });
        return release;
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

// The document as the engine holds it now, without waiting for a page on its way.
QString htmlNow(WebView &view) {
    QString html;
    bool done = false;
    QEventLoop loop;
    view.page()->toHtml([&](const QString &text) {
        html = text;
        done = true;
        loop.quit();
    });
    if (!done)
        loop.exec();
    return html;
}

// Whether the program's own scripts run in the document the engine holds now.
bool helpersPresent(WebView &view) {
    QString type;
    QEventLoop loop;
    view.page()->runJavaScript(QStringLiteral("typeof window.__zt"),
                               QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
                                   type = v.toString();
                                   loop.quit();
                               });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    if (type.isEmpty())
        loop.exec();
    return type == u"object";
}

// Dispatches events until the engine shows a document holding that text.
bool showsSoon(WebView &view, const QString &text) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        if (htmlNow(view).contains(text))
            return true;
        QTest::qWait(10);
    }
    return false;
}

// The waiting box over the view, when there is one.
QLabel *waitingBox(WebView &view) {
    return view.findChild<QLabel *>(QStringLiteral("zantorWaiting"), Qt::FindDirectChildrenOnly);
}

bool boxShown(WebView &view) {
    QLabel *box = waitingBox(view);
    return box && box->isVisibleTo(&view);
}

TEST_F(DisplayWeb, CallerGoesOnAtOnceWhileTheWaitingBoxAndThenThePageShow) {
    // The server holds its answer until the test lets it go.
    std::atomic<int> asked{0};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.route("GET", "/zantor/zantserv/clientservice.php",
                 [released, &asked](const httplib::Request &, httplib::Response &res) {
                     ++asked;
                     released.wait();
                     res.set_content("<html><body>fertig</body></html>", "text/html");
                 });
    session().translator = std::make_shared<ZTTranslator>();
    view.resize(400, 300);

    // displayWeb runs no event loop: a timer due at once has not fired; the
    // waiting box shows already.
    bool eventLoopRan = false;
    QTimer::singleShot(0, [&] { eventLoopRan = true; });
    displayWeb(&view, "M", "a", "");
    EXPECT_FALSE(eventLoopRan);
    EXPECT_TRUE(view.isLoading());
    ASSERT_TRUE(boxShown(view));
    EXPECT_EQ(waitingBox(view)->text(), "Bitte warten...");
    EXPECT_EQ(waitingBox(view)->geometry(), view.rect());

    // The page is asked for while the box shows, not after a page of its own.
    QElapsedTimer clock;
    clock.start();
    while (asked == 0 && clock.elapsed() < 10000)
        QTest::qWait(10);
    ASSERT_EQ(asked, 1);
    QTest::qWait(100);
    EXPECT_TRUE(boxShown(view));
    // Shown only now, as a window shows after asking for its pages: the box
    // stays above the engine's surface and shows the colours of a notice,
    // the top of its shading, its border, its text colour.
    view.show();
    QTest::qWait(50);
    const QPoint middle = view.rect().center();
    EXPECT_EQ(view.childAt(middle), waitingBox(view));
    const QImage seen = view.grab().toImage();
    EXPECT_EQ(seen.pixelColor(middle.x(), 2), QColor(0xd9, 0xed, 0xf7));
    EXPECT_EQ(seen.pixelColor(middle.x(), 0), QColor(0x9a, 0xcf, 0xea));
    // The text from 47 % of the width and height on, in its dark blue.
    int nearest = 255 * 3;
    for (int y = 135; y < 165; ++y)
        for (int x = 180; x < 280; ++x) {
            const QColor c = seen.pixelColor(x, y);
            nearest = std::min(nearest, std::abs(c.red() - 0x31) + std::abs(c.green() - 0x70) +
                                            std::abs(c.blue() - 0x8f));
        }
    EXPECT_LT(nearest, 40);
    EXPECT_GT(seen.pixelColor(middle.x() / 2, middle.y() / 2).lightness(), 200);

    // A read waits for the page it was given; then the box has given way.
    QTimer::singleShot(50, [&] { release.set_value(); });
    EXPECT_EQ(view.bodyHtml(), "fertig");
    EXPECT_FALSE(view.isLoading());
    EXPECT_FALSE(boxShown(view));
    EXPECT_TRUE(helpersPresent(view));
    EXPECT_EQ(asked, 1);
}

TEST_F(DisplayWeb, TheWaitingBoxCoversTheOldPageAtOnceAndGivesWayToAFailedLoad) {
    pages.set("a", "alt");
    displayWeb(&view, "M", "a", "");
    ASSERT_EQ(view.bodyHtml(), "alt");
    ASSERT_FALSE(boxShown(view));
    // A new module covers the page before it: nothing of it can be clicked.
    session().serverHost = QStringLiteral("http://127.0.0.1:1");
    displayWeb(&view, "M", "b", "");
    EXPECT_TRUE(boxShown(view));
    // A page that cannot be loaded ends the wait too, with our own message.
    EXPECT_TRUE(view.waitForLoad(8000));
    EXPECT_FALSE(boxShown(view));
    EXPECT_TRUE(showsSoon(view, "konnte nicht geladen werden"));
}

TEST_F(DisplayWeb, KeysTypedWhileTheWaitingBoxShowsGoToItNotToThePageUnderIt) {
    std::promise<void> release = holdAction("b", [](const httplib::Request &) {
        return std::string("<html><body><input autofocus></body></html>");
    });
    // A window with a field after its view.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *web = new WebView;
    layout->addWidget(web);
    auto *field = new QLineEdit;
    layout->addWidget(field);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    web->setFocus();
    displayWeb(web, "M", "a", "", true);
    ASSERT_TRUE(web->waitForLoad());
    // The engine's surface has the keyboard, for the page's field.
    QWidget *surface = QApplication::focusWidget();
    ASSERT_TRUE(surface && web->isAncestorOf(surface));

    int fieldFocused = 0;
    QObject::connect(qApp, &QApplication::focusChanged, &window,
                     [&](QWidget *, QWidget *now) { fieldFocused += now == field; });
    displayWeb(web, "M", "b", "");
    EXPECT_EQ(QApplication::focusWidget(), waitingBox(*web));
    release.set_value();
    ASSERT_TRUE(web->waitForLoad());
    // Then the view has it again, not some other control of its window.
    EXPECT_FALSE(boxShown(*web));
    EXPECT_TRUE(web->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(fieldFocused, 0);
}

TEST_F(DisplayWeb, APageOfAServerWithItsDefaultPortEndsTheWait) {
    // The engine leaves a default port out of the address it reports; the
    // view does not stay "loading" (whether the page arrives does not
    // matter here).
    session().serverHost = QStringLiteral("http://127.0.0.1:80");
    displayWeb(&view, "M", "a", "");
    EXPECT_TRUE(view.waitForLoad(8000));
    EXPECT_FALSE(view.isLoading());
}

TEST_F(DisplayWeb, IntegratedPagesShowNoWaitingPage) {
    std::promise<void> release = holdAction("b", [](const httplib::Request &req) {
        return "<html><body>" + req.get_param_value("action") + "</body></html>";
    });
    session().translator = std::make_shared<ZTTranslator>();
    displayWeb(&view, "M", "a", "", true);
    ASSERT_EQ(view.bodyHtml(), "a");

    // The old page stays until the new one arrives.
    displayWeb(&view, "M", "b", "", true);
    EXPECT_TRUE(view.isLoading());
    QTest::qWait(100);
    EXPECT_FALSE(boxShown(view));
    EXPECT_TRUE(htmlNow(view).contains(">a<"));
    release.set_value();
    EXPECT_EQ(view.bodyHtml(), "b");
}

TEST_F(DisplayWeb, APageAskedForAgainBeforeItArrivedLoadsOnce) {
    std::atomic<int> held{0};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server.route("GET", "/zantor/zantserv/clientservice.php",
                 [released, &held](const httplib::Request &req, httplib::Response &res) {
                     if (req.get_param_value("id") == "2") {
                         ++held;
                         released.wait();
                     }
                     res.set_content("<html><body>" + req.get_param_value("id") + "</body></html>",
                                     "text/html");
                 });
    const auto loadsOf = [this](const std::string &id) {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.path == "/zantor/zantserv/clientservice.php" && r.queryValue("id") == id;
        return n;
    };
    // A window that shows its empty pages and then the record's, while it
    // opens: only the record's page is fetched, once.
    displayWeb(&view, "fahrzeuge", "getWartungsTab", "");
    displayWeb(&view, "fahrzeuge", "getWartungsTab", "id=1");
    displayWeb(&view, "fahrzeuge", "getWartungsTab", "id=1");
    ASSERT_EQ(view.bodyHtml(), "1");
    EXPECT_EQ(loadsOf("1"), 1);
    EXPECT_EQ(loadsOf(""), 0);

    // Asked again while it is on its way: not fetched again.
    displayWeb(&view, "fahrzeuge", "getWartungsTab", "id=2");
    QElapsedTimer clock;
    clock.start();
    while (held == 0 && clock.elapsed() < 10000)
        QTest::qWait(10);
    ASSERT_EQ(held, 1);
    displayWeb(&view, "fahrzeuge", "getWartungsTab", "id=2");
    release.set_value();
    EXPECT_EQ(view.bodyHtml(), "2");
    EXPECT_EQ(loadsOf("2"), 1);

    // Once it is there, asking again loads it again (a refresh).
    displayWeb(&view, "fahrzeuge", "getWartungsTab", "id=2");
    EXPECT_EQ(view.bodyHtml(), "2");
    EXPECT_EQ(loadsOf("2"), 2);
}

TEST(WaitingBox, HasNoTextBeforeTheLogin) {
    session().translator.reset();
    EXPECT_EQ(waitingText(), QString());
    session().translator = std::make_shared<ZTTranslator>();
    EXPECT_EQ(waitingText(), "Bitte warten...");
    session() = Session();
}

} // namespace
