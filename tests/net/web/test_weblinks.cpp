/*
 * Tests the links by which a server page gives commands to the program: anchors with a marker and
 * data attributes turn into calls of registered window operations. A test registers handlers that
 * record their calls, serves a page, shows it in an OnlineModul or a WebModul and compares what
 * was recorded once the links have been hooked. Handlers have to be registered before the page is
 * shown, because process links run on loading without a click. The window registry, the settings,
 * the session and the credentials are shared by the whole process, so some tests reset them by
 * hand.
 */
#include "net/web/linkarguments.h"
#include "net/web/onlinemodul.h"
#include "net/web/webmodul.h"

#include "core/cmd5.h"
#include "core/credentials.h"
#include "core/ztbox.h"
#include "platform/webview/webview.h"
#include "webtestsupport.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// A link that runs when the page has loaded.
std::string processLink(const std::string &attributes) {
    // The attributes go into the tag as they are, so callers write their own quotes.
    return "<a class=\"zantor_client_process\" " + attributes + ">x</a>";
}

// Records what the registered operations of the target windows received.
class Calls {
public:
    // The handler keeps a pointer to this object, which therefore has to outlive the registration
    // or at least its last call. A call is noted as window.operation(argument), for example
    // new:Disposition.fzdispo(1).
    void record(const QString &window, const QString &operation, windows::ArgKind kind) {
        windows::registerOperation(
            window, operation, kind, [this, window, operation](const Variant &arg) {
                seen << window + u'.' + operation + u'(' + arg.toString() + u')';
                // The Variant itself is kept because an argument may be an object, whose fields
                // cannot be checked from its text.
                last = arg;
            });
    }
    // Tests let their openers write here too, so one list shows the order of openings and calls.
    QStringList seen;
    Variant last;
};

// A contract or vehicle window as the link protocol finds it among the open
// windows.
class RecordWindow : public QWidget {
    Q_OBJECT
public:
    // The object name gives the kind of window, and a child field named after the key holds the id
    // of the record shown. The refresh tests rely on both to tell a matching window from another.
    RecordWindow(const QString &kind, const QString &field, const QString &id) {
        setObjectName(kind);
        auto *box = new QLineEdit(this);
        box->setObjectName(field);
        box->setText(id);
    }
    // Q_INVOKABLE makes the methods callable by name through Qt's meta-object system, so name and
    // parameter types are part of what is tested.
    Q_INVOKABLE void showFz(const QString &id) { calls << "showFz(" + id + ")"; }
    Q_INVOKABLE void showmietvertrag(const QString &id, bool showFocus) {
        calls << "showmietvertrag(" + id + "," + (showFocus ? "true" : "false") + ")";
    }
    // Kept per window, so a test sees which of two windows of the same kind was reloaded.
    QStringList calls;
};

class LinkProtocol : public WebSessionTest {
protected:
    // Loads the page into a non-modal window and waits until its links ran.
    void show(WebModuleBase *window, const std::string &body) {
        // The page must be in place before the window asks for it. The same name is used each
        // time, so a later call replaces the earlier body.
        pages.set("page", body);
        // Set up before loading starts, so that it is connected when the signal comes.
        QSignalSpy hooked(window, &WebModuleBase::clientLinksHooked);
        // showWebModule is called on the concrete class. Whatever is not an OnlineModul is taken
        // for a WebModul without a check, so a third kind of window would need its own branch.
        if (auto *online = qobject_cast<OnlineModul *>(window))
            online->showWebModule("M", "page", false, "", "T");
        else
            static_cast<WebModul *>(window)->showWebModule("M", "page", false, "", "T");
        // wait() counts signals emitted after it was called and gives up after five seconds by
        // default. The assertion leaves this helper only; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(hooked.wait());
    }
    OnlineModul *online() { return OnlineModul::create(); }

    Calls calls;
};

// Follows commands from their names in the page to the registered names, such as fahrzeug to
// new:Fahrzeugverwaltung. The commands must run in page order.
TEST_F(LinkProtocol, ProcessLinkOpensTheRegisteredTargetWithItsArgument) {
    calls.record("new:Mietverwaltung", "showmietvertrag", windows::ArgKind::Id);
    calls.record("new:Fahrzeugverwaltung", "loadFahrzeug", windows::ArgKind::Id);
    calls.record("new:Reservierung", "res_neu", windows::ArgKind::Id);
    calls.record("new:Mietneu", "makemietvertrag", windows::ArgKind::Id);
    // Without an id the new record comes from the fresh window's opener.
    for (const char *name : {"new:Reservierung", "new:Mietneu"})
        windows::registerOpener(name, [this, name] { calls.seen << QString(name) + " opened"; });
    // The id 5000000000 is above 2147483647, so it would be damaged if it passed through a 32-bit
    // integer. The operation res_neu appears without and with an id, to show that the first opens
    // the window and the second calls the operation.
    show(online(),
         processLink(
             R"(data-object="mietverwaltung" data-method="showmietvertrag" data-id="4711")") +
             processLink(
                 R"(data-object="fahrzeug" data-method="loadFahrzeug" data-id="5000000000")") +
             processLink(R"(data-object="reservierung" data-method="res_neu")") +
             processLink(R"(data-object="reservierung" data-method="res_neu" data-id="7")") +
             processLink(R"(data-object="mietneu" data-method="makemietvertrag")"));
    EXPECT_EQ(calls.seen, QStringList({"new:Mietverwaltung.showmietvertrag(4711)",
                                       "new:Fahrzeugverwaltung.loadFahrzeug(5000000000)",
                                       "new:Reservierung opened", "new:Reservierung.res_neu(7)",
                                       "new:Mietneu opened"}));
}

TEST_F(LinkProtocol, MarkerCountsAnywhereInTheAnchorsMarkup) {
    calls.record("new:Disposition", "fzdispo", windows::ArgKind::Id);
    // The marker stands in the link text, in the title and inside a longer class name; none of the
    // three anchors has it as a class of its own.
    const char *anchors[] = {
        R"(<a data-object="dispo" data-method="fzdispo" data-id="1">zantor_client_process</a>)",
        R"(<a title="zantor_client_process" data-object="dispo" data-method="fzdispo" )"
        R"(data-id="2">x</a>)",
        R"(<a id="p" class="x zantor_client_process_y" data-object="dispo" data-method="fzdispo" )"
        R"(data-id="3">x</a>)",
    };
    std::string body;
    for (const char *a : anchors)
        body += a;
    // All three share one page, so the result also shows that they run in document order.
    show(online(), body);
    EXPECT_EQ(calls.seen, QStringList({"new:Disposition.fzdispo(1)", "new:Disposition.fzdispo(2)",
                                       "new:Disposition.fzdispo(3)"}));
}

TEST_F(LinkProtocol, ClickLinkRunsItsCommandOnClick) {
    calls.record("new:showrechnung", "rechshow", windows::ArgKind::Id);
    OnlineModul *window = online();
    show(window, R"(<a id="r" class="zantor_client_link" data-object="showrechnung" )"
                 R"(data-method="rechshow" data-id="12" href="#">Rechnung</a>)");
    // Loading and hooking alone must not run a link that has just the click marker.
    EXPECT_TRUE(calls.seen.isEmpty());
    window->web()->evaluate("document.getElementById('r').click();");
    // The click report comes through the page's channel, in its own time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !calls.seen.isEmpty(); }));
    EXPECT_EQ(calls.seen, QStringList({"new:showrechnung.rechshow(12)"}));
}

TEST_F(LinkProtocol, CommandsOutsideTheTableDoNothing) {
    // With a real handler behind the name, a command accepted by mistake leaves a trace instead of
    // vanishing.
    calls.record("new:Mietverwaltung", "showmietvertrag", windows::ArgKind::Id);
    // Registered, but no page may call it.
    calls.record("new:Mietverwaltung", "deleteAll", windows::ArgKind::Text);
    // A link that lacks the id its operation needs opens no window either.
    for (const char *name : {"new:showrechnung", "new:Fahrzeugverwaltung", "new:Reservierung",
                             "new:Mietneu", "new:Mietverwaltung", "new:Disposition"})
        windows::registerOpener(name, [this, name] { calls.seen << QString(name) + " opened"; });
    // The cases fall into groups: a missing or empty id, an id that is not a plain number (keine,
    // 4;drop, -5), names in other letter case, an operation that is registered but not offered to
    // pages, and an unknown or absent object. The ids differ where they can, so the failure text
    // tells which link ran.
    const char *links[] = {
        R"(data-object="showrechnung" data-method="rechshow")",
        R"(data-object="fahrzeug" data-method="showFz")",
        R"(data-object="fahrzeug" data-method="loadFahrzeug")",
        R"(data-object="reservierung" data-method="show_res")",
        R"(data-object="reservierung" data-method="res_neu" data-id="keine")",
        R"(data-object="mietneu" data-method="copyVertrag")",
        R"(data-object="mietneu" data-method="makemietvertrag" data-id="")",
        R"(data-object="dispo" data-method="fzdispo")",
        R"(data-object="mietvertrag" data-method="copy")",
        R"(data-object="mietvertrag" data-method="refresh")",
        R"(data-object="fahrzeug" data-method="refresh")",
        R"(data-object="Mietverwaltung" data-method="showmietvertrag" data-id="1")", // letter case
        R"(data-object="mietverwaltung" data-method="deleteAll" data-id="2")",
        R"(data-object="mietverwaltung" data-method="ShowMietvertrag" data-id="3")",
        R"(data-object="mietverwaltung" data-method="showmietvertrag" data-id="4;drop")",
        R"(data-object="mietverwaltung" data-method="showmietvertrag" data-id="-5")",
        R"(data-object="mietverwaltung" data-method="showmietvertrag")",
        R"(data-object="unbekannt" data-method="showmietvertrag" data-id="6")",
        R"(data-method="showmietvertrag" data-id="7")",
    };
    std::string body;
    for (const char *attrs : links)
        body += processLink(attrs);
    // Markers count only in their exact letter case and only on anchors.
    body += R"(<a class="ZANTOR_CLIENT_PROCESS" data-object="mietverwaltung" )"
            R"(data-method="showmietvertrag" data-id="8">x</a>)";
    body += R"(<button class="zantor_client_process" data-object="mietverwaltung" )"
            R"(data-method="showmietvertrag" data-id="9">x</button>)";
    OnlineModul *window = online();
    show(window, body);
    // On failure the message lists the calls that got through, since all links share one page.
    EXPECT_TRUE(calls.seen.isEmpty()) << calls.seen.join(' ').toStdString();
    // None of the links may have closed the window that shows them.
    EXPECT_TRUE(window->isVisible());
}

TEST_F(LinkProtocol, PageOfAnotherOriginGetsNoBridge) {
    calls.record("new:Mietverwaltung", "showmietvertrag", windows::ArgKind::Id);
    // A second server counts as another origin even on the same machine, because an origin
    // includes the port.
    StandInServer foreign;
    // The page tries three ways in: a command on loading, a command on click, and closing the
    // window that shows it.
    const std::string page =
        "<html><body>" +
        processLink(R"(data-object="mietverwaltung" data-method="showmietvertrag" data-id="1")") +
        R"(<a id="c" class="zantor_client_link" data-object="mietverwaltung" )"
        R"(data-method="showmietvertrag" data-id="2" href="#">c</a>)" +
        processLink(R"(data-object="window" data-method="close")") + "</body></html>";
    foreign.reply("GET", "/karte", page);
    foreign.start();

    // The page's own close link could take the window: a failure must be a
    // failed assertion, not a crash.
    QPointer<OnlineModul> window = online();
    // Waits for the document rather than for hooked links, so the test does not depend on the
    // foreign page being hooked at all.
    QSignalSpy loaded(window->web(), &WebView::documentLoaded);
    window->showExtern(foreign.baseUrl() + "/karte");
    ASSERT_TRUE(loaded.wait());
    ASSERT_TRUE(window) << "the foreign page closed the window";
    // A click report would arrive later through the event loop, so the outcome is judged after the
    // next page and not here.
    window->web()->evaluate("document.getElementById('c').click();");
    ASSERT_TRUE(window) << "the foreign page closed the window";
    // A server page afterwards: once its link has run, anything the foreign
    // page could have set off would have run too.
    calls.record("new:Disposition", "change_car", windows::ArgKind::Id);
    show(window.data(), processLink(R"(data-object="dispo" data-method="change_car" data-id="9")"));
    // Just the 9 of the server's own page may appear; a 1 or a 2 would come from the foreign page.
    EXPECT_EQ(calls.seen, QStringList({"new:Disposition.change_car(9)"}));
    ASSERT_TRUE(window) << "the foreign page closed the window";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Result(), "");
}

// Counts calls through the life of a page: one for loading, still one after a second hooking, two
// after a click, three after a reload.
TEST_F(LinkProtocol, ProcessLinkRunsOncePerPageLoad) {
    calls.record("new:Disposition", "change_car", windows::ArgKind::Id);
    OnlineModul *window = online();
    // Both markers: bound for clicks and run at once.
    show(window,
         R"(<a id="d" class="zantor_client_link zantor_client_process" data-object="dispo" )"
         R"(data-method="change_car" data-id="3" href="#">d</a>)");
    EXPECT_EQ(calls.seen.size(), 1);
    // The spy inside show() is gone by now, so the second hooking needs its own.
    QSignalSpy hooked(window, &WebModuleBase::clientLinksHooked);
    window->hookClientLinks(); // a second load-finished of the same page
    ASSERT_TRUE(hooked.wait());
    EXPECT_EQ(calls.seen.size(), 1);
    window->web()->evaluate("document.getElementById('d').click();");
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.seen.size() >= 2; }));
    // A link bound again by the second hooking would report the click twice. If the extra call
    // came late, it would still spoil the final count of three.
    EXPECT_EQ(calls.seen.size(), 2);
    hooked.clear();
    // A reload makes a new document, so the process link is due again, unlike after the repeated
    // hooking above.
    window->web()->reload();
    ASSERT_TRUE(hooked.wait());
    EXPECT_EQ(calls.seen.size(), 3);
}

TEST_F(LinkProtocol, CloseLinkUnloadsANonModalWindow) {
    for (bool child : {true, false}) {
        // The first pass uses an OnlineModul, the second a WebModul; the cast gives both branches
        // one type.
        WebModuleBase *window = child ? static_cast<WebModuleBase *>(online()) : WebModul::create();
        QPointer<WebModuleBase> guard(window);
        show(window, processLink(R"(data-object="window" data-method="close")"));
        // An object released with deleteLater() is destroyed when its deferred event is delivered.
        // Sending those events now lets the guard show the result without running a loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Deleted or merely hidden both count as unloaded. The null test comes first because the
        // guard may no longer point to a window.
        EXPECT_TRUE(guard.isNull() || !guard->isVisible()) << child;
    }
}

TEST_F(LinkProtocol, ResultIsSetForEveryLinkThatCarriesOne) {
    OnlineModul *window = online();
    // The command has a capital letter in its object and no id, so the result is expected whether
    // or not a command runs.
    show(window, processLink(R"(data-object="Fahrzeug" data-method="showFz" data-result="7")"));
    EXPECT_EQ(window->Result(), "7");
    // A link with no command at all still sets the result, and an empty value replaces the 7 left
    // by the page before.
    show(window, processLink(R"(data-result="")"));
    EXPECT_EQ(window->Result(), "");
}

TEST_F(LinkProtocol, RefreshReloadsOnlyTheOpenWindowsShowingThatRecord) {
    // Two windows of each kind with different ids show that the record is compared, not just the
    // kind of window. No window holds the vehicle id 9, so that link must pass without effect.
    RecordWindow contract77("Mietverwaltung", "vertragsnr", "77");
    RecordWindow contract78("Mietverwaltung", "vertragsnr", "78");
    RecordWindow vehicle5("Fahrzeugverwaltung", "id", "5");
    RecordWindow vehicle6("Fahrzeugverwaltung", "id", "6");
    show(online(), processLink(R"(data-object="mietvertrag" data-method="refresh" data-id="77")") +
                       processLink(R"(data-object="fahrzeug" data-method="refresh" data-id="6")") +
                       processLink(R"(data-object="fahrzeug" data-method="refresh" data-id="9")"));
    // The second argument is true here, where the page is in a non-modal window; the modal case
    // below expects false.
    EXPECT_EQ(contract77.calls, QStringList({"showmietvertrag(77,true)"}));
    EXPECT_TRUE(contract78.calls.isEmpty());
    EXPECT_TRUE(vehicle5.calls.isEmpty());
    EXPECT_EQ(vehicle6.calls, QStringList({"showFz(6)"}));
}

TEST_F(LinkProtocol, RefreshFromAModalWindowKeepsTheContractWindowBehindIt) {
    RecordWindow contract("Mietverwaltung", "vertragsnr", "77");
    contract.setWindowFlags(Qt::Tool); // see RenewLogin: offscreen windows cannot be raised
    contract.show();
    // Set by hand because show() loads without the modal wait this test is about. The refresh link
    // comes before the close link, which then ends the wait.
    pages.set("page", processLink(R"(data-object="mietvertrag" data-method="refresh" )"
                                  R"(data-id="77")") +
                          processLink(R"(data-object="window" data-method="close")"));
    bool disabledDuringWait = false;
    OnlineModul *window = online();
    // The state has to be read while the wait is running, since showWebModule returns only after
    // it. This signal arrives in between.
    QObject::connect(window, &WebModuleBase::clientLinksHooked, &contract,
                     [&] { disabledDuringWait = !contract.isEnabled(); });
    window->showWebModule("M", "page", true, "", "T");
    // The false tells the contract window to reload without taking the focus.
    EXPECT_EQ(contract.calls, QStringList({"showmietvertrag(77,false)"}));
    EXPECT_TRUE(disabledDuringWait);
    EXPECT_TRUE(contract.isEnabled()); // the end of the wait enables it again
}

TEST_F(LinkProtocol, ListsAndContractCopyOnlyInTheChildWindow) {
    QStringList opened;
    // These openers refer to a local list, so they must not be called once the test is over.
    windows::registerOpener("mvliste", [&] { opened << "mvliste"; });
    windows::registerOpener("mietliste", [&] { opened << "mietliste"; });
    // Registered without the new: prefix used in other tests, so the copy goes to a target of its
    // own and not to new:Mietneu.
    calls.record("Mietneu", "copyVertrag", windows::ArgKind::Id);
    const std::string body =
        processLink(R"(data-object="statistik" data-method="mietvertragUmsatz" data-result="s")") +
        processLink(R"(data-object="statistik" data-method="fahrzeugeDisposition")") +
        processLink(R"(data-object="mietvertrag" data-method="copy" data-id="31")");
    WebModul *popupWindow = WebModul::create();
    // The same body is shown in both kinds of window, popup first. Anything it opened would be
    // seen before the OnlineModul gets its turn.
    show(popupWindow, body);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(calls.seen.isEmpty());
    EXPECT_EQ(popupWindow->Result(), "s"); // the result is still taken
    show(online(), body);
    // The order follows the links: mietvertragUmsatz opens mvliste, fahrzeugeDisposition opens
    // mietliste.
    EXPECT_EQ(opened, QStringList({"mvliste", "mietliste"}));
    EXPECT_EQ(calls.seen, QStringList({"Mietneu.copyVertrag(31)"}));
}

TEST_F(LinkProtocol, ServerPdfGetsASafeFileName) {
    calls.record("PDFPrinter", "openControllerActionPdf", windows::ArgKind::Text);
    // A blank in the caption becomes an underscore. Of a caption that looks like a path only the
    // last piece is left, so ../../etc/passwd gives passwd.pdf.
    struct Case {
        const char *caption;
        QString fileName;
    } cases[] = {{"Rechnung 12", "Rechnung_12.pdf"}, {"../../etc/passwd", "passwd.pdf"}};
    for (const Case &c : cases) {
        calls.seen.clear();
        show(online(),
             processLink(
                 std::string(R"(data-object="printer" data-method="openControllerActionPdf" )"
                             R"(data-module="RechnungController" data-action="doPrint" )"
                             R"(data-params="id=12" data-briefpapier="2" data-caption=")") +
                 c.caption + "\""));
        ASSERT_EQ(calls.seen.size(), 1) << c.caption;
        // The operation is registered as text but receives the link's attributes as an object,
        // hence the look at the kept Variant. The assertion guards the reads below against an
        // argument of another type.
        const auto args = calls.last.objectAs<LinkArguments>();
        ASSERT_TRUE(args);
        EXPECT_EQ(args->text("module"), "RechnungController");
        EXPECT_EQ(args->text("action"), "doPrint");
        EXPECT_EQ(args->text("params"), "id=12");
        EXPECT_EQ(args->text("briefpapier"), "2");
        EXPECT_EQ(args->text("fileName"), c.fileName);
    }
    calls.seen.clear();
    show(online(),
         processLink(
             R"(data-object="printer" data-method="openControllerActionPdf" data-module="M")"));
    EXPECT_TRUE(calls.seen.isEmpty()); // no caption, no PDF
}

// Here data-id carries a password instead of a number. Its hash goes to the settings and the
// session, the typed text just to the credentials.
TEST_F(LinkProtocol, SetPasswordKeepsTheTypedPasswordOnlyInMemory) {
    for (bool child : {true, false}) {
        // Each pass starts with an old token and without a clear password, so the second kind of
        // window cannot pass on what the first left behind.
        settingsStore().set("netApiToken", "alt");
        settingsStore().set("User:Password:clear", Variant());
        credentials().clear();
        show(child ? static_cast<WebModuleBase *>(online()) : WebModul::create(),
             processLink(
                 R"(data-object="mitarbeiter" data-method="setPassword" data-id="Neu#2024")"));
        const QString hash = CMD5().MD5("Neu#2024");
        EXPECT_EQ(settingsStore().text("User:Passwort"), hash) << child;
        EXPECT_EQ(session().passwordHash, hash) << child;
        EXPECT_FALSE(settingsStore().Exists({"User:Password:clear"})) << child;
        EXPECT_EQ(credentials().password(), QString("Neu#2024")) << child;
        EXPECT_FALSE(settingsStore().Exists({"netApiToken"}))
            << child; // next REST call fetches anew
    }
    // The credentials outlive the test, so the password is taken out again for those that follow.
    credentials().clear();
}

class LoginDouble : public QWidget {
public:
    // Stands in for the login window: the object names login, Text1 and Text2 are what the window
    // and its two fields can be found by.
    LoginDouble() {
        setObjectName("login");
        user = new QLineEdit(this);
        user->setObjectName("Text1");
        password = new QLineEdit(this);
        password->setObjectName("Text2");
    }
    QLineEdit *user;
    QLineEdit *password;
};

// Goes through the whole change of login for both kinds of window. Both end the wait, close the
// windows and pass the new login on, but only the OnlineModul shows a notice and fills in the
// fields.
TEST_F(LinkProtocol, RenewLoginEndsTheModalWaitClosesTheWindowsAndLogsInAnew) {
    for (bool child : {true, false}) {
        SCOPED_TRACE(child);
        // Made before the page is shown, because the message box comes up during the modal call
        // and has to be answered there.
        ZTBoxAnswers answers;
        auto *login = new LoginDouble;
        QPointer<LoginDouble> loginGuard(login);
        // Like the handler of processed, this refers to variables of the current pass. That is why
        // the registry is cleared at its end.
        windows::registerOpener("login", [&] { login->show(); });
        Calls processed;
        processed.record("login", "processLogin", windows::ArgKind::Text);
        QWidget other;
        // The offscreen platform cannot raise windows: a plain window shown
        // first would stay above the web window and starve its page.
        other.setWindowFlags(Qt::Tool);
        other.show();

        pages.set("doUserEdit", processLink(R"(data-object="mitarbeiter" data-method="renewLogin" )"
                                            R"(data-id="geheim" data-user="anna")"));
        WebModuleBase *window = child ? static_cast<WebModuleBase *>(online()) : WebModul::create();
        QPointer<WebModuleBase> guard(window);
        // Modal, so the call comes back only when the renewLogin link has ended the wait; the page
        // has no close link.
        const Variant result =
            child ? static_cast<OnlineModul *>(window)->showWebModule(
                        "MitarbeiterController", "doUserEdit", true, "error=1", "Passwort")
                  : static_cast<WebModul *>(window)->showWebModule(
                        "MitarbeiterController", "doUserEdit", true, "error=1", "Passwort");
        EXPECT_TRUE(result.isText());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Stricter than for a plain close link: the window must be destroyed, not just hidden.
        EXPECT_TRUE(guard.isNull());
        // An unrelated window of the program has to be closed as well.
        EXPECT_FALSE(other.isVisible());
        EXPECT_EQ(session().passwordHash, CMD5().MD5("geheim"));
        EXPECT_EQ(credentials().password(), QString("geheim"));

        // The login must be handed on exactly once, with the user and password of the link and the
        // server already in use.
        ASSERT_EQ(processed.seen.size(), 1);
        const auto args = processed.last.objectAs<LinkArguments>();
        ASSERT_TRUE(args);
        EXPECT_EQ(args->text("user"), "anna");
        EXPECT_EQ(args->text("password"), "geheim");
        EXPECT_EQ(args->text("serverHost"), server.hostPort());
        // The login window must survive the closing of the others; the check comes before the
        // pointer is used again.
        ASSERT_TRUE(loginGuard);
        EXPECT_TRUE(login->isVisible());
        if (child) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].title, "Neue Anmeldung erforderlich");
            EXPECT_EQ(answers.asked()[0].text,
                      "Sie haben den Mandanten gewechselt. Es werden alle Fenster geschlossen und "
                      "Sie werden neu angemeldet.");
            EXPECT_EQ(login->user->text(), "anna");
            EXPECT_EQ(login->password->text(), "geheim");
        } else {
            EXPECT_TRUE(answers.asked().empty());
            EXPECT_EQ(login->user->text(), "");
        }
        delete login;
        // Drops the handlers that refer to this pass's login and processed before those go out of
        // scope.
        windows::clearRegistry();
    }
    credentials().clear();
}

TEST_F(LinkProtocol, WarningPageLinksUseTheBridge) {
    calls.record("new:Mietverwaltung", "showmietvertrag", windows::ArgKind::Id);
    OnlineModul *window = online();
    // The page is handed over as HTML and not through show(), so the test needs its own spy, made
    // before the page is set.
    QSignalSpy hooked(window, &WebModuleBase::clientLinksHooked);
    window->displayWarning(
        "Hinweis",
        "<p>Vertrag offen</p>" +
            QString::fromStdString(processLink(
                R"(data-object="mietverwaltung" data-method="showmietvertrag" data-id="5")")) +
            R"(<a id="w" class="zantor_client_link" data-object="mietverwaltung" )"
            R"(data-method="showmietvertrag" data-id="6" href="#">Vertrag</a>)",
        4000, 4000);
    ASSERT_TRUE(hooked.wait());
    // After loading only the process link with id 5 has run; id 6 waits for its click.
    EXPECT_EQ(calls.seen, QStringList({"new:Mietverwaltung.showmietvertrag(5)"}));
    window->web()->evaluate("document.getElementById('w').click();");
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.seen.size() >= 2; }));
    EXPECT_EQ(calls.seen.value(1), "new:Mietverwaltung.showmietvertrag(6)");
    EXPECT_EQ(window->windowTitle(), "Hinweis");
    // Sizes are in twips and come out in whole pixels: at 15 twips each, 4000 holds 266 pixels,
    // and 266 times 15 is 3990. The browser area is 40 twips narrower and 50 lower than that.
    EXPECT_EQ(window->windowTwips(), QSize(3990, 3990));
    EXPECT_EQ(window->browserTwips(), QSize(3950, 3940));
    EXPECT_TRUE(window->isVisible());
}

} // namespace

#include "test_weblinks.moc"
