/*
 * Drives the web-module windows against scripted server pages and checks their modal results,
 * sizes, frames, focus behaviour and lifetime. Modal tests block inside showWebModule, so whatever
 * ends the wait must be arranged beforehand: onServerPage queues an action for the moment the
 * page's links are hooked, and the notepad test uses a polling timer instead. Windows are deleted
 * through deferred deletes, which the tests flush by hand before they look at guards or sub-window
 * lists. Tests that build a Haupt get their windows as MDI children, the others get top-level
 * windows.
 */
#include "net/web/onlinemodul.h"
#include "net/web/webmodul.h"

#include "net/consumer.h"
#include "platform/webview/webview.h"
#include "shell/haupt.h"
#include "support/clientservice.h"
#include "support/layoutcheck.h"
#include "webtestsupport.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <functional>

namespace {

// Runs the action once the window has hooked the links of a server page,
// inside the modal wait.
void onServerPage(WebModuleBase *window, std::function<void()> action) {
    // On the heap because the lambda must disconnect itself: the handle is only known once connect
    // has returned, and it has to outlive this function.
    auto *connection = new QMetaObject::Connection;
    *connection = QObject::connect(
        window, &WebModuleBase::clientLinksHooked, window, [window, action, connection] {
            // One shot: a later page load in the same window must not run the action again.
            QObject::disconnect(*connection);
            delete connection;
            // Queued, so the action runs from the event loop after the signal has been fully
            // delivered. A direct call could close the window while it is still emitting.
            QMetaObject::invokeMethod(window, action, Qt::QueuedConnection);
        });
}

// Clicking this link calls the window's close method with the result 1, which a modal call then
// returns as the text "1".
const char *const kCloseLink =
    R"(<a id="ok" class="zantor_client_link" data-object="window" data-method="close" )"
    R"(data-result="1" href="#">OK</a>)";

using WebModuleWindow = WebSessionTest;

// The consumer opens the window by itself, so the test has to search the visible top-level widgets
// for it. Comparing with instance() proves that the shared window was left alone.
TEST_F(WebModuleWindow, WarningReplyOpensAFreshWebModuleWindow) {
    ClientService service(server);
    service.on(
        "Kunden", "doSave",
        ztreply::warning(QStringLiteral("Achtung"), QStringLiteral("<p>Kunde gesperrt</p>")));
    ZTConsumer consumer;
    consumer.initializeAction(server.hostPort(), QStringLiteral("Kunden"),
                              QStringLiteral("doSave"));
    consumer.process();
    OnlineModul *shown = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<OnlineModul *>(w); window && window->isVisible())
            shown = window;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Achtung"));
    EXPECT_TRUE(shown->web()->bodyHtml().contains(QStringLiteral("Kunde gesperrt")));
    EXPECT_NE(shown, OnlineModul::instance()) << "a fresh window, not the shared one";
}

TEST_F(WebModuleWindow, ModalCallReturnsThePageResultAfterThePageClosesIt) {
    pages.set("doEdit", kCloseLink);
    OnlineModul *window = OnlineModul::create();
    // Turns null when the window is destroyed, so the deletion can be checked without touching a
    // dangling pointer.
    QPointer<OnlineModul> guard(window);
    onServerPage(window, [window] {
        window->web()->page()->runJavaScript("document.getElementById('ok').click();");
    });
    const Variant result =
        window->showWebModule("MitarbeiterController", "doEdit", true, "", "Bearbeiten");
    EXPECT_TRUE(result.isText());
    EXPECT_EQ(result.toString(), "1");
    // Deferred deletes posted at this level are not handled without a running event loop, so they
    // are delivered explicitly before the guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()); // closed after the wait

    // A fresh window starts with an empty result.
    EXPECT_EQ(OnlineModul::create()->Result(), "");
}

TEST_F(WebModuleWindow, ModalCallEndedByTheCloseBoxReturnsTheEmptyText) {
    pages.set("doEdit", "<p>ohne Link</p>");
    // Both window classes must behave alike. The casts are needed because showWebModule is called
    // through the concrete class, while the hook and the guard work on the base.
    for (bool popupWindow : {false, true}) {
        WebModuleBase *window =
            popupWindow ? static_cast<WebModuleBase *>(WebModul::create()) : OnlineModul::create();
        QPointer<WebModuleBase> guard(window);
        onServerPage(window, [window] { window->close(); });
        const Variant result =
            popupWindow
                ? static_cast<WebModul *>(window)->showWebModule("M", "doEdit", true, "", "T")
                : static_cast<OnlineModul *>(window)->showWebModule("M", "doEdit", true, "", "T");
        // An aborted modal call yields a text that is empty, unlike a non-modal call, which yields
        // an empty value. Callers can tell the two apart by isText and isEmpty.
        EXPECT_TRUE(result.isText()) << popupWindow;
        EXPECT_EQ(result.toString(), "") << popupWindow;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull()) << popupWindow;
    }
}

// The page offers a result link, but nobody clicks it and the call does not wait. The window
// therefore stays open and the return value carries nothing.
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

// A size counts only above 50 twips, otherwise that side takes its default of 12000 or 10000. A
// given side loses 10, and the browser is another 90 narrower and 400 lower: 6000 x 4500 gives a
// window of 5990 x 4490 and a browser of 5900 x 4090. One given side is enough to make the frame
// sizable. The sides are judged separately, so 51 gives 41 and a browser width of -49, which is
// expected as it stands.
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
        // The same window is reused for every case, so a size or sizable flag left over from the
        // case before would show up here.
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
    // The last two numbers are top and left in twips, in that order: at 15 twips per pixel, 1500
    // and 3000 become the point (200, 100). The borderless browser loses 240 in width and 50 in
    // height, so 3490 x 3490 leaves 3250 x 3440.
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
    // The popup must really have been active first, otherwise there is no focus to lose and the
    // check below would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));

    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome counts as closed: the object may already be deleted or merely hidden.
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

// Counterpart to the popup test: without the popup arguments the same class keeps its frame and
// must survive the change of focus.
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
    // Capturing locals by reference works because the action runs while showWebModule is still
    // waiting below. The states are stored and checked afterwards, since they only hold during the
    // wait.
    onServerPage(window, [&] {
        otherDisabled = !otherSub->isEnabled();
        insideMdi = qobject_cast<QMdiSubWindow *>(window->parentWidget()) != nullptr;
        window->web()->page()->runJavaScript("document.getElementById('ok').click();");
    });
    EXPECT_EQ(window->showWebModule("M", "doEdit", true, "", "T").toString(), "1");
    EXPECT_TRUE(insideMdi);
    EXPECT_TRUE(otherDisabled);
    // The other window is usable again as soon as the call has returned, even before the closed
    // child is deleted.
    EXPECT_TRUE(otherSub->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only the unrelated sub-window is left; the modal child took its own frame with it.
    EXPECT_EQ(haupt.mdiArea()->subWindowList().size(), 1);
}

} // namespace

namespace {

// Nobody clicks the link here: the 5 comes from the page's markup. Closing the frame must hand
// over that result and not the empty text of an aborted call.
TEST_F(WebModuleWindow, ModalChildClosedByItsFrameReturnsTheResultThePageSet) {
    Haupt haupt;
    haupt.resize(1200, 900);
    haupt.show();
    pages.set("doEdit", R"(<a class="zantor_client_process" data-result="5">x</a>)");
    OnlineModul *window = OnlineModul::create();
    onServerPage(window, [window] {
        // What the sub-window's close box does.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            sub->close();
    });
    const Variant result = window->showWebModule("M", "doEdit", true, "", "T");
    EXPECT_TRUE(result.isText());
    EXPECT_EQ(result.toString(), "5");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(haupt.mdiArea()->subWindowList().isEmpty());
}

} // namespace

namespace {

// Counts the times a widget was hidden.
class HideCounter : public QObject {
public:
    explicit HideCounter(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Hide)
            ++hides;
        // Only watches; returning false lets the widget handle the event as usual.
        return false;
    }
    int hides = 0;
};

TEST_F(WebModuleWindow, SharedWindowReloadsHiddenAndResizedButAnOutsideAddressKeepsIt) {
    Haupt haupt;
    haupt.resize(1200, 900);
    haupt.show();
    pages.set("a", "<p>eins</p>");
    pages.set("b", "<p>zwei</p>");
    OnlineModul *window = OnlineModul::instance();
    window->showWebModule("M", "a", false, "", "Eins", 6000.0, 4500);
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_TRUE(sub);
    // 6000 x 4500 twips become 5990 x 4490, and divided by 15 and cut off that is 399 x 299
    // pixels. The second call gives 7490 x 5990, hence 499 x 399.
    EXPECT_EQ(sub->size(), QSize(399, 299));

    // Watches the frame, not the module window, because inside the main window the frame is what
    // the user sees vanish.
    HideCounter counter(sub);
    window->showWebModule("M", "b", false, "", "Zwei", 7500.0, 6000);
    EXPECT_EQ(OnlineModul::instance(), window);
    EXPECT_EQ(window->parentWidget(), sub);
    // Exactly one hide, followed by a show: the old page disappears while the window is reloaded
    // and resized, and the same frame is used again.
    EXPECT_EQ(counter.hides, 1);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->size(), QSize(499, 399));
    EXPECT_EQ(window->windowTitle(), "Zwei");

    // The user made it bigger; an outside address neither hides nor resizes it.
    sub->resize(600, 450);
    counter.hides = 0;
    window->showExtern(server.baseUrl() + "/karte");
    EXPECT_EQ(counter.hides, 0);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->size(), QSize(600, 450));
    EXPECT_EQ(window->windowTitle(), "Zantor Online");
}

TEST_F(WebModuleWindow, OutsideAddressKeepsAWindowWithoutMainWindowShown) {
    pages.set("a", "<p>eins</p>");
    OnlineModul *window = OnlineModul::create();
    window->showWebModule("M", "a", false, "", "Eins");
    // Without a main window there is no frame around the module, so the counter sits on the window
    // itself.
    HideCounter counter(window);
    window->showExtern(server.baseUrl() + "/karte");
    window->showPage("hilfe");
    EXPECT_EQ(counter.hides, 0);
    EXPECT_TRUE(window->isVisible());
    window->close();
}

TEST_F(WebModuleWindow, ModalPasswordDialogStaysWhenItLosesTheFocus) {
    pages.set("doUserEdit", "<p>Passwort</p>");
    QWidget elsewhere;
    // Set before show, because changing the flags of a visible widget hides it.
    elsewhere.setWindowFlags(Qt::Tool);
    elsewhere.show();
    WebModul *window = WebModul::create();
    bool elsewhereActive = false;
    bool stayed = false;
    // The whole focus change has to happen inside the modal wait, so the outcome is kept in
    // locals. The final close ends the wait with the empty text.
    onServerPage(window, [&] {
        window->activateWindow();
        QTest::qWaitForWindowActive(window);
        elsewhere.activateWindow();
        elsewhereActive = QTest::qWaitForWindowActive(&elsewhere);
        stayed = window->isVisible();
        window->close();
    });
    const Variant result =
        window->showWebModule("MitarbeiterController", "doUserEdit", true, "error=1", "Passwort");
    EXPECT_TRUE(elsewhereActive);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result.toString(), "");
}

TEST_F(WebModuleWindow, TopLevelWindowKeepsTheSystemPlacementUnlessAPositionIsGiven) {
    pages.set("doUserEdit", "<p>Passwort</p>");
    WebModul *window = WebModul::create();
    window->showWebModule("MitarbeiterController", "doUserEdit", false, "error=1", "Passwort");
    // Qt sets this attribute once a widget is moved explicitly, so an unset one shows that the
    // placement was left to the window system.
    EXPECT_FALSE(window->testAttribute(Qt::WA_Moved));
    EXPECT_EQ(window->windowTitle(), "Passwort");
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    window->close();
}

} // namespace

namespace {

// The notepad is a modal page inside the main window: its frame can close it,
// Escape closes it as well, and afterwards every menu works again.
TEST_F(WebModuleWindow, EscapeClosesTheModalNotepadAndTheMenusComeBack) {
    Haupt haupt;
    haupt.resize(1200, 900);
    haupt.show();
    pages.set("doEdit", "<p>Notizen</p>");
    QAction *options = haupt.menuItem(QStringLiteral("optionen"));
    ASSERT_NE(options, nullptr);

    bool closable = false, menusOffWhileOpen = false, escaped = false, seen = false;
    // Escape goes to the page until the notepad is gone: a test that waits
    // for a load signal it may have missed would hang in the modal wait.
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(20);
    // The click on the panel blocks until the notepad is gone, so this timer does the work from
    // within the nested event loop. Each tick looks the notepad up again, because it may have been
    // deleted since the last one.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        OnlineModul *notepad = haupt.findChild<OnlineModul *>();
        if (!notepad)
            return;
        auto *sub = qobject_cast<QMdiSubWindow *>(notepad->parentWidget());
        if (!sub || !sub->isVisible())
            return; // not shown yet
        // Frame and menu state are recorded once, on the first tick that finds the notepad
        // visible, before any Escape is sent.
        if (!seen) {
            seen = true;
            closable = sub && hasCloseButton(sub);
            menusOffWhileOpen = !options->isEnabled();
        }
        if (clock.elapsed() > 30000) { // never hang the suite
            poll.stop();
            ADD_FAILURE() << "Escape did not close the notepad";
            sub->close();
            return;
        }
        // The web view passes its keyboard focus to an inner widget, which is the one that has to
        // receive the key. The view itself is the fallback while there is none.
        QWidget *view = notepad->web()->focusProxy();
        QTest::keyClick(view ? view : notepad->web(), Qt::Key_Escape);
        escaped = true;
    });
    poll.start();
    auto *panel = haupt.findChild<QLabel *>(QStringLiteral("StatusBar1_Panel5"));
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel, Qt::LeftButton); // returns when the modal wait ends
    EXPECT_TRUE(escaped);
    EXPECT_TRUE(closable);
    EXPECT_TRUE(menusOffWhileOpen);
    EXPECT_TRUE(options->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(haupt.mdiArea()->subWindowList().isEmpty());
}

// Every web-module frame can be closed by the user: the child window, the
// window of its own and the modal password dialog.
TEST_F(WebModuleWindow, FramesHaveTheirCloseBox) {
    Haupt haupt;
    haupt.resize(1200, 900);
    haupt.show();
    pages.set("a", "<p>eins</p>");
    OnlineModul *child = OnlineModul::create();
    child->showWebModule("M", "a", false, "", "Eins");
    auto *sub = qobject_cast<QMdiSubWindow *>(child->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(hasCloseButton(sub));
    EXPECT_GE(sub->pos().y(), 0) << "the title bar stays in reach";
    // The default of 12000 x 10000 twips would be about 800 x 666 pixels; the frame must still fit
    // into the visible MDI area.
    EXPECT_LE(sub->height(), haupt.mdiArea()->viewport()->height());
    // A page with a size of its own has a sizable frame: the browser fills
    // it, also after the user made it larger.
    child->showWebModule("M", "a", false, "", "Eins", 6000.0, 4500);
    const QSize before = child->web()->size();
    sub->resize(sub->width() + 120, sub->height() + 80);
    // Lets pending layout work finish, so the browser has its new size before it is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(child->web()->size(), before + QSize(120, 80));
    EXPECT_EQ(child->web()->size(), child->size());
    sub->close();

    WebModul *own = WebModul::create();
    own->showWebModule("M", "a", false, "", "Eigenes Fenster");
    EXPECT_TRUE(hasCloseButton(own));
    own->close();
}

} // namespace
