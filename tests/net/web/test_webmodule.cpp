#include "net/web/onlinemodul.h"
#include "net/web/webmodul.h"

#include "platform/webview/webview.h"
#include "shell/haupt.h"
#include "webtestsupport.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include <functional>

namespace {

// Runs the action once the window has hooked the links of a server page,
// inside the modal wait.
void onServerPage(WebModuleBase *window, std::function<void()> action) {
    auto *connection = new QMetaObject::Connection;
    *connection = QObject::connect(
        window, &WebModuleBase::clientLinksHooked, window, [window, action, connection] {
            QObject::disconnect(*connection);
            delete connection;
            QMetaObject::invokeMethod(window, action, Qt::QueuedConnection);
        });
}

const char *const kCloseLink =
    R"(<a id="ok" class="zantor_client_link" data-object="window" data-method="close" )"
    R"(data-result="1" href="#">OK</a>)";

using WebModuleWindow = WebSessionTest;

TEST_F(WebModuleWindow, ModalCallReturnsThePageResultAfterThePageClosesIt) {
    pages.set("doEdit", kCloseLink);
    OnlineModul *window = OnlineModul::create();
    QPointer<OnlineModul> guard(window);
    onServerPage(window, [window] {
        window->web()->page()->runJavaScript("document.getElementById('ok').click();");
    });
    const Variant result =
        window->showWebModule("MitarbeiterController", "doEdit", true, "", "Bearbeiten");
    EXPECT_TRUE(result.isText());
    EXPECT_EQ(result.toString(), "1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()); // closed after the wait

    // A fresh window starts with an empty result.
    EXPECT_EQ(OnlineModul::create()->Result(), "");
}

TEST_F(WebModuleWindow, ModalCallEndedByTheCloseBoxReturnsTheEmptyText) {
    pages.set("doEdit", "<p>ohne Link</p>");
    for (bool popupWindow : {false, true}) {
        WebModuleBase *window =
            popupWindow ? static_cast<WebModuleBase *>(WebModul::create()) : OnlineModul::create();
        QPointer<WebModuleBase> guard(window);
        onServerPage(window, [window] { window->close(); });
        const Variant result =
            popupWindow
                ? static_cast<WebModul *>(window)->showWebModule("M", "doEdit", true, "", "T")
                : static_cast<OnlineModul *>(window)->showWebModule("M", "doEdit", true, "", "T");
        EXPECT_TRUE(result.isText()) << popupWindow;
        EXPECT_EQ(result.toString(), "") << popupWindow;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull()) << popupWindow;
    }
}

TEST_F(WebModuleWindow, NonModalCallReturnsAnEmptyValueAtOnce) {
    pages.set("doList", kCloseLink);
    OnlineModul *window = OnlineModul::instance();
    EXPECT_EQ(OnlineModul::instance(), window);
    const Variant result = window->showWebModule("M", "doList", false, "", "Liste");
    EXPECT_TRUE(result.isEmpty());
    EXPECT_FALSE(window->Modal());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Liste");
}

TEST_F(WebModuleWindow, SizesFromTwips) {
    struct Case {
        Variant width, height;
        QSize window, browser;
        bool sizable;
    } cases[] = {
        {Variant(), Variant(), {12000, 10000}, {11910, 9600}, false},
        {50.0, 50, {12000, 10000}, {11910, 9600}, false},
        {51.0, Variant(), {41, 10000}, {-49, 9600}, true},
        {Variant(), 51, {12000, 41}, {11910, -359}, true},
        {6000.0, 4500, {5990, 4490}, {5900, 4090}, true},
    };
    pages.set("a", "");
    OnlineModul *window = OnlineModul::create();
    for (const Case &c : cases) {
        window->showWebModule("M", "a", false, "", "T", c.width, c.height);
        EXPECT_EQ(window->windowTwips(), c.window) << c.width.toString().toStdString();
        EXPECT_EQ(window->browserTwips(), c.browser) << c.width.toString().toStdString();
        EXPECT_EQ(window->isSizable(), c.sizable) << c.width.toString().toStdString();
    }
    window->close();
}

TEST_F(WebModuleWindow, EmployeePopupIsBorderlessAndClosesWhenItLosesTheFocus) {
    pages.set("showInfo", "<p>Mitarbeiter</p>");
    QWidget elsewhere;
    elsewhere.show();

    WebModul *popup = WebModul::instance();
    QPointer<WebModul> guard(popup);
    const Variant result =
        popup->showWebModule("MitarbeiterController", "showInfo", false, "id_mitarbeiter=5",
                             "Mitarbeiter", 3500.0, 3500, {}, true, 1500, 3000);
    EXPECT_TRUE(result.isEmpty());
    EXPECT_TRUE(popup->isPopup());
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(popup->windowTwips(), QSize(3490, 3490));
    EXPECT_EQ(popup->browserTwips(), QSize(3250, 3440));
    EXPECT_EQ(popup->pos(), QPoint(200, 100));
    EXPECT_FALSE(popup->isSizable());
    popup->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));

    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

TEST_F(WebModuleWindow, FramedWindowStaysWhenItLosesTheFocus) {
    pages.set("doUserEdit", "<p>Passwort</p>");
    QWidget elsewhere;
    elsewhere.show();
    WebModul *window = WebModul::create();
    window->showWebModule("MitarbeiterController", "doUserEdit", false, "error=1", "Passwort");
    EXPECT_FALSE(window->isPopup());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_TRUE(window->isVisible());
    window->close();
}

} // namespace

namespace {

TEST_F(WebModuleWindow, ModalChildInsideTheMainWindowDisablesTheOtherWindows) {
    Haupt haupt;
    haupt.resize(1200, 900);
    haupt.show();
    QWidget *other = new QWidget;
    QMdiSubWindow *otherSub = haupt.mdiArea()->addSubWindow(other);
    otherSub->show();

    pages.set("doEdit", kCloseLink);
    OnlineModul *window = OnlineModul::create();
    bool otherDisabled = false;
    bool insideMdi = false;
    onServerPage(window, [&] {
        otherDisabled = !otherSub->isEnabled();
        insideMdi = qobject_cast<QMdiSubWindow *>(window->parentWidget()) != nullptr;
        window->web()->page()->runJavaScript("document.getElementById('ok').click();");
    });
    EXPECT_EQ(window->showWebModule("M", "doEdit", true, "", "T").toString(), "1");
    EXPECT_TRUE(insideMdi);
    EXPECT_TRUE(otherDisabled);
    EXPECT_TRUE(otherSub->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
}

} // namespace
