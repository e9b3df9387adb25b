/*
 * Triggers menu entries by name and checks the one effect each should have: a page request in
 * webRequests, a window opened through the registry in windows, an address handed to a hook, or a
 * message box. Tests register lambdas under the registry names the entries use, so a call is noted
 * without building the real window. Registrations and hooks have to be in place before trigger,
 * and entries look up the rights and the registry when they are chosen, not when the menu is
 * built.
 */
#include "haupt_fixture.h"

#include "shell/mainmenu.h"
#include "support/clientservice.h"
#include "support/recorded.h"
#include "support/shownwindows.h"
#include "support/standin_server.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace {

using MenuTest = HauptTest;

TEST_F(MenuTest, TopLevelMenusInOrderWithTheirHiddenEntries) {
    QStringList captions;
    // actions() also returns hidden menus, so the captions do not depend on what is visible.
    for (QAction *a : haupt->menuBar()->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Fahrzeugstamm", "Vermietung", "Verkauf", "Q-Fleet",
                                     "Verwaltung", "Buchhaltung", "WorkFlow", "Stammdaten",
                                     "Statistik", "News", "Services", "Programm", "Fenster", "?"}));
    QStringList hidden;
    // Walks all known entries instead of checking the four expected ones, so an entry hidden by
    // mistake shows up as well. The list keeps the order of entryNames(), and the comparison is
    // strict about it.
    for (const QString &name : MainMenu::entryNames())
        if (!haupt->menuItem(name)->isVisible())
            hidden << name;
    EXPECT_EQ(hidden, (QStringList{"menu_ext_farvio_neufahrzeuge", "mietangallg",
                                   "menu_vertrieb_neu", "menu_services"}));
    haupt->setMenuVisible(QStringLiteral("menu_services"), true);
    EXPECT_TRUE(haupt->menuItem(QStringLiteral("menu_services"))->isVisible());
}

TEST_F(MenuTest, GlobalConfigIsForAdministratorsOnly) {
    // Kept for both halves of the test: the count of 1 after the second trigger shows that the
    // administrator got no further box.
    ZTBoxAnswers answers;
    trigger("globalConfig");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(
        answers.asked()[0].text,
        QStringLiteral("Sie verfügen nicht über die benötigte Berechtigung für diese Aktion"));
    EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Fehlende Berechtigung"));
    EXPECT_EQ(answers.asked()[0].buttons, int(ZTBox::vbOKOnly | ZTBox::vbCritical));
    EXPECT_TRUE(webRequests.isEmpty());

    // Changed on the same window, after the menu exists: the right is read at the moment the entry
    // is chosen.
    session().isAdmin = true;
    trigger("globalConfig");
    EXPECT_EQ(answers.asked().size(), 1u);
    ASSERT_EQ(webRequests.size(), 1);
    EXPECT_EQ(recorded::at(webRequests, 0).module, QStringLiteral("AdminController"));
    EXPECT_EQ(recorded::at(webRequests, 0).action, QStringLiteral("doShow"));
    EXPECT_TRUE(recorded::at(webRequests, 0).modal);
    EXPECT_EQ(recorded::at(webRequests, 0).title, QStringLiteral("Globale Administration"));
}

TEST_F(MenuTest, DispatchCalendarSizeFollowsTheMainWindow) {
    haupt->show();
    // The window's outer size counts, frame included.
    const QSize margins = haupt->frameGeometry().size() - haupt->size();
    haupt->resize(QSize(800, 600) - margins);
    const QSize frame = haupt->frameGeometry().size();
    trigger("DispoKalender");
    ASSERT_EQ(webRequests.size(), 1);
    EXPECT_EQ(recorded::at(webRequests, 0).module, QStringLiteral("DispositionController"));
    EXPECT_EQ(recorded::at(webRequests, 0).action, QStringLiteral("doShowWebcalendar"));
    EXPECT_FALSE(recorded::at(webRequests, 0).modal);
    EXPECT_EQ(recorded::at(webRequests, 0).title, QStringLiteral("Dispositionskalender"));
    // 12000 by 9000 twips at 96 dpi.
    ASSERT_EQ(frame, QSize(800, 600));
    // These two checks are conditions for the fixed numbers below: at another resolution or frame
    // size they would not apply.
    ASSERT_EQ(shell::pixelToTwipsX(800), 12000);
    // The calendar is smaller than the main window by a fixed amount: 800 pixels are 12000 twips,
    // less 1000 gives 11000; 600 pixels are 9000, less 1500 gives 7500.
    EXPECT_EQ(recorded::at(webRequests, 0).widthTwips, 11000);
    EXPECT_EQ(recorded::at(webRequests, 0).heightTwips, 7500);
}

TEST_F(MenuTest, WebModuleEntriesAskForTheirPages) {
    // One row for each entry that does nothing but request a page. modal and shared are separate
    // choices: importTollCollect is modal without using the shared window.
    struct Case {
        const char *entry;
        const char *module;
        const char *action;
        bool modal;
        bool shared;
        const char *title;
    } cases[] = {
        {"checkWartungen", "WartungscheckController", "doCheck", false, false, "Fällige Wartungen"},
        {"wartungAssistent", "WartungscheckController", "doFormular", false, false,
         "Assistent Anschreiben Wartungsfälligkeit"},
        {"menu_geplante_rechnungen", "RechnungController", "listGeplanteRechnungen", true, true,
         "Geplante Rechnungen"},
        {"importTollCollect", "MautController", "doImport", true, false,
         "Einzelfahrtennachweis importieren"},
        {"statOnline", "StatisticController", "doListModule", false, false, "Statistik Module"},
        {"curNews", "news", "doDisplayList", false, false, "News"},
        {"menu_services", "ServicesController", "showMenu", true, true, "Services"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // Requests add up in the list, so without this the size check would fail from the second
        // row on.
        webRequests.clear();
        trigger(c.entry);
        ASSERT_EQ(webRequests.size(), 1);
        const shell::WebModuleRequest &r = recorded::at(webRequests, 0);
        EXPECT_EQ(r.module, QString::fromUtf8(c.module));
        EXPECT_EQ(r.action, QString::fromUtf8(c.action));
        EXPECT_EQ(r.modal, c.modal);
        EXPECT_EQ(r.sharedWindow, c.shared);
        EXPECT_EQ(r.title, QString::fromUtf8(c.title));
        // Common to all rows: these entries send no parameters and leave the width at 0, unlike
        // the calendar above, which computes its size.
        EXPECT_EQ(r.params, QString());
        EXPECT_EQ(r.widthTwips, 0);
    }
}

TEST_F(MenuTest, EntriesReachTheirWindowsThroughTheRegistry) {
    // Takes the calls in the order they happen, which matters for entries that make two.
    QStringList seen;
    const auto opener = [&](const char *name) {
        // The opener runs after this lambda has returned, so name is captured by value; it points
        // to a string literal and stays valid.
        windows::registerOpener(QString::fromUtf8(name), [&seen, name] { seen << name; });
    };
    // Notes a call as window, dot, operation, and adds the argument if there is one:
    // setFahrzeugpool with 2 becomes "Fahrzeugverwaltung.setFahrzeugpool 2".
    const auto operation = [&](const char *window, const char *op, windows::ArgKind kind) {
        const QString call = QString::fromUtf8(window) + u'.' + QString::fromUtf8(op);
        windows::registerOperation(QString::fromUtf8(window), QString::fromUtf8(op), kind,
                                   [&seen, call](const Variant &arg) {
                                       seen
                                           << (arg.isEmpty() ? call : call + u' ' + arg.toString());
                                   });
    };
    // The prefixes "load:" and "new:" are part of the registered name, so "new:Reservierung" and a
    // plain "Reservierung" would be two different entries.
    opener("Mietverwaltung");
    opener("load:Kaufverwaltung");
    opener("new:VertriebTrucksListe");
    opener("Fahrzeugverwaltung");
    opener("new:Reservierung");
    opener("Mietneu");
    // What the page links, the hand-off and the vehicle window call with a
    // vehicle id; the menu's new records without one must not end up here
    // and be refused.
    operation("new:Reservierung", "res_neu", windows::ArgKind::Id);
    operation("Mietneu", "makemietvertrag", windows::ArgKind::Id);
    operation("Fahrzeugverwaltung", "setFahrzeugpool", windows::ArgKind::Text);
    operation("Rechnungen", "rechverwaltung", windows::ArgKind::Text);
    operation("new:Kaufneu", "makeKaufvertrag", windows::ArgKind::None);

    // The whole list of calls is compared, so an extra call fails as well as a missing one.
    // vermietung makes two, the pool first and then the window. rechverwaltung and proformaver
    // share one operation and differ in its argument, 0 and 20.
    const struct {
        const char *entry;
        QStringList calls;
    } cases[] = {
        {"mvverwaltung", {"Mietverwaltung"}},
        {"Kaufvertragverwaltung", {"load:Kaufverwaltung"}},
        {"menu_vertrieb_fahrzeuge", {"new:VertriebTrucksListe"}},
        {"resneu", {"new:Reservierung"}},
        {"mvneu", {"Mietneu"}},
        {"kaufvertragneu", {"new:Kaufneu.makeKaufvertrag"}},
        {"verkauf", {"Fahrzeugverwaltung.setFahrzeugpool 2"}},
        {"vermietung", {"Fahrzeugverwaltung.setFahrzeugpool 1", "Fahrzeugverwaltung"}},
        {"firmen_fz", {"Fahrzeugverwaltung.setFahrzeugpool 3"}},
        {"verkaufefz", {"Fahrzeugverwaltung.setFahrzeugpool 4"}},
        {"rechverwaltung", {"Rechnungen.rechverwaltung 0"}},
        {"proformaver", {"Rechnungen.rechverwaltung 20"}},
    };
    ZTBoxAnswers answers;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        // Emptied in place, because the registered lambdas hold a reference to this list.
        seen.clear();
        trigger(c.entry);
        EXPECT_EQ(seen, c.calls);
    }
    // Each entry found its target, so none fell back to the box that says a function is not
    // available.
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(MenuTest, AnEntryWhoseWindowIsNotBuiltSaysSoUntilItRegisters) {
    // Nothing is registered yet under the names these two entries look for, so each trigger has to
    // end in a box instead of doing nothing.
    ZTBoxAnswers answers;
    trigger("kunden");
    trigger("rechneu");
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_TRUE(answers.asked()[0].text.startsWith(
        QStringLiteral("Diese Funktion ist noch nicht verfügbar.")));
    // The entry as the user found it, not the window's registry name.
    EXPECT_TRUE(answers.asked()[0].text.endsWith(QStringLiteral("\r\nStammdaten › Kunden")))
        << answers.asked()[0].text.toStdString();
    // The path follows submenus too: here it has three steps, joined by the same sign.
    EXPECT_TRUE(
        answers.asked()[1].text.endsWith(QStringLiteral("\r\nBuchhaltung › Rechnungen › neu")))
        << answers.asked()[1].text.toStdString();

    int opened = 0;
    // The entry looks in the registry each time it is chosen, so a window registered later works
    // without building the menu again. The box count staying at 2 shows that the message is gone.
    windows::registerOpener(QStringLiteral("kundenform"), [&] { ++opened; });
    trigger("kunden");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(answers.asked().size(), 2u);
}

TEST_F(MenuTest, ManualOpensOnTheServerWithoutScheme) {
    QStringList shown;
    // Receives the address as plain text, which lets the test see that nothing was put in front of
    // the host.
    shell::setExternHookForTests([&](const QString &address) { shown << address; });
    trigger("dokuOnline");
    EXPECT_EQ(shown, QStringList{QStringLiteral("zantor.example/zantor/doc/zantor.pdf")});
}

TEST_F(MenuTest, FinanceDashboardOpensOnlyWebAddressesFromTheServer) {
    StandInServer server;
    server.start();
    ClientService service(server);
    ShownWindows shown;
    session().serverHost = server.hostPort();
    QList<QUrl> opened;
    shell::setOpenUrlHookForTests([&](const QUrl &url) { opened << url; });

    // The address comes from the server's reply, so its scheme decides: http and https are opened,
    // while file, javascript and an empty text lead to a box. A reply without data opens nothing
    // and brings no box here.
    const struct {
        const char *login; // nullptr: a reply without data
        bool opens;
        bool complains;
    } cases[] = {
        {"https://finanz.example/dashboard?token=a1", true, false},
        {"http://finanz.example/", true, false},
        {"file:///etc/passwd", false, true},
        {"javascript:alert(1)", false, true},
        {"", false, true},
        {nullptr, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.login ? c.login : "no data");
        opened.clear();
        // Sets the reply for the coming request, so it has to stand before trigger.
        service.on("VerkaufsangebotController", "getExternalFinanceDashboardUrl",
                   c.login ? ztreply::rows({{{"login", QString::fromUtf8(c.login)}}})
                           : ztreply::emptyData());
        ZTBoxAnswers answers;
        trigger("menu_external_finance");
        // Shows that the server was asked, also in the rows where nothing opens; otherwise those
        // would pass without any request.
        EXPECT_EQ(service.last().module(), QStringLiteral("VerkaufsangebotController"));
        // Guards opened[0] in the next check.
        ASSERT_EQ(opened.size(), c.opens ? 1 : 0);
        if (c.opens)
            EXPECT_EQ(opened[0].toString(), QString::fromUtf8(c.login));
        EXPECT_EQ(answers.asked().size(), c.complains ? 1u : 0u);
    }
    // Error windows are caught apart from the message boxes, and none is expected in any row, not
    // even for the reply without data.
    for (const auto &e : shown.errors)
        ADD_FAILURE() << e.caption.toStdString() << ": " << e.text.toStdString();
    // The hook refers to opened, a local of this test, so it is taken out before that list goes
    // away.
    shell::setOpenUrlHookForTests({});
}

TEST_F(MenuTest, WindowMenuListsAndActivatesChildWindows) {
    haupt->show();
    auto *first = haupt->mdiArea()->addSubWindow(new QWidget);
    first->setWindowTitle(QStringLiteral("Kunden"));
    first->show();
    auto *second = haupt->mdiArea()->addSubWindow(new QWidget);
    second->setWindowTitle(QStringLiteral("Miete & Kauf"));
    second->show();
    // Sets the active window explicitly, since the check mark below depends on it.
    haupt->mdiArea()->setActiveSubWindow(second);
    // A window that is not shown (yet) is not listed.
    auto *hidden = haupt->mdiArea()->addSubWindow(new QWidget);
    hidden->setWindowTitle(QStringLiteral("lädt noch"));

    QMenu *menu = haupt->mainMenu()->windowMenu();
    // Emitting the signal fills the menu without opening it on screen. If the second round kept
    // the old entries, there would be four instead of two.
    emit menu->aboutToShow();
    emit menu->aboutToShow(); // every time it opens, filled afresh
    ASSERT_EQ(menu->actions().size(), 2);
    // A single "&" in an action's text marks the shortcut letter and is not shown, so the title's
    // "&" has to be doubled.
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Miete && Kauf"));
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    // second was active until now, so first can become active only through this entry.
    menu->actions()[0]->trigger();
    EXPECT_EQ(haupt->mdiArea()->activeSubWindow(), first);
}

TEST_F(MenuTest, OptionsAndAboutAreOpenedByTheShellItself) {
    // The test registers nothing itself: both openers must be there once the main window exists.
    EXPECT_TRUE(windows::hasOpener(QStringLiteral("options")));
    EXPECT_TRUE(windows::hasOpener(QStringLiteral("Information")));
    ZTBoxAnswers answers;
    trigger("about");
    // The window is looked up among the top-level widgets by object name. That it can be found
    // after trigger has returned shows that opening it does not wait for it to be closed.
    QWidget *about = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"Information" && w->isVisible())
            about = w;
    ASSERT_NE(about, nullptr);
    // Closed here so that it does not stay open after the test.
    about->close();
    EXPECT_TRUE(answers.asked().empty());
}

} // namespace
