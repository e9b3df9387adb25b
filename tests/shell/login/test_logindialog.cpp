/*
 * Drives the login dialog and the server list dialog through their controls and checks what ends
 * up in the settings, the requests and the windows. A test writes the settings first, because
 * load() makes the form read them, and lays the server's answer before it presses a button.
 * Controls are looked up by object name in the current dialog. A close merely posts the deletion,
 * so tests that need a fresh dialog deliver the deferred deletions themselves.
 */
#include "loginfixture.h"

#include "net/waiting.h"
#include "shell/haupt.h"
#include "shell/server.h"
#include "shell/serverlist.h"
#include "support/recorded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// Starts from an empty server list, so a test sees just the entries it writes with setServer.
class LoginDialogTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // No server answers the login page in these tests unless one asks.
        deleteSetting(QStringLiteral("Server"));
    }
    // May be called again while the dialog is open: the same instance then reads the changed
    // settings anew.
    login *load() {
        login *w = login::instance();
        w->show();
        w->Form_Load();
        return w;
    }
    // Asks for the instance on every call, so after a close and a new load the control belongs to
    // the new dialog. A missing control is reported with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    template <class T> T *control(const char *name) {
        T *c = login::instance()->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The captions in list order; an entry without a name appears as an empty string.
    QStringList serverItems() {
        QStringList items;
        auto *servs = control<QComboBox>("servs");
        for (int i = 0; i < servs->count(); ++i)
            items << servs->itemText(i);
        return items;
    }
    // The browser asks the stand-in server for the login page.
    bool loginPageRequested() {
        // The browser loads on its own time, so the loop keeps handling events in slices of up to
        // 50 ms and returns at the first match. The 30 seconds are reached only when no such
        // request arrives.
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            for (const RecordedRequest &r : server.requests())
                if (r.method == "GET" && r.queryValue("module") == "login" &&
                    r.queryValue("action") == "showLoginScreen" && r.queryValue("webmodule") == "1")
                    return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return false;
    }
    // Goes through ServerList because the keys are not uniform: entry 0 is kept as server_name and
    // server_ip, entry 2 as server2 and server2ip.
    void setServer(int entry, const QString &name, const QString &address) {
        ServerList::writeName(entry, name);
        ServerList::writeAddress(entry, address);
    }
};

TEST_F(LoginDialogTest, ServerListEndsAtTheFirstEntryWithoutAddress) {
    // Entry 1 has an address but no name and still counts. Entry 2 has a name but no address and
    // ends the list, so entry 3 is not reached. The box shows two items, "Null" and an empty one.
    setServer(0, QStringLiteral("Null"), QStringLiteral("null.example"));
    setServer(1, QString(), QStringLiteral("eins.example"));
    setServer(2, QStringLiteral("Zwei"), QString());
    setServer(3, QStringLiteral("Drei"), QStringLiteral("drei.example"));
    // A browser is not wanted here: the second entry is chosen at the last login.
    saveSetting(QStringLiteral("Server"), QStringLiteral("lastserver"), QStringLiteral("7"));
    load();
    EXPECT_EQ(serverItems(), (QStringList{QStringLiteral("Null"), QString()}));
    EXPECT_EQ(control<QComboBox>("servs")->currentIndex(), -1) << "lastserver past the end";
    // With no entry chosen there is no login page to show, so the frame stays hidden.
    EXPECT_FALSE(control<QFrame>("Frame1")->isVisible());

    // Anmelden without a chosen entry says why it does nothing, in the
    // dialog's language, by the button and by Enter in a box alike.
    const struct {
        int language;
        const char *text, *title;
    } cases[] = {{0, "Bitte wählen Sie einen Server aus.", "Zantor Anmeldung"},
                 {3, "Please choose a server.", "Zantor Login"},
                 {6, "Izvēlieties serveri.", "Zantor Login"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        control<QComboBox>("selLanguage")->setCurrentIndex(c.language);
        // Drops the boxes of the previous language, so the two counted below are the click and the
        // Enter key of this round.
        answers.clear();
        control<QPushButton>("Command1")->click();
        QTest::keyClick(control<QLineEdit>("Text2"), Qt::Key_Return);
        ASSERT_EQ(answers.asked().size(), 2u);
        for (const ZTBoxRequest &box : answers.asked()) {
            EXPECT_EQ(box.text, QString::fromUtf8(c.text));
            EXPECT_EQ(box.title, QString::fromUtf8(c.title));
        }
    }
    // The refusal happens before anything is sent, so not even the dictionary is requested.
    EXPECT_EQ(service.count(), 0u);
    // The language was switched three times, yet it is not stored: that takes an attempt with a
    // chosen server.
    EXPECT_TRUE(getSetting(QStringLiteral("Login"), QStringLiteral("language")).isEmpty());
}

TEST_F(LoginDialogTest, RememberedNameAndTheSaveBox) {
    saveSetting(QStringLiteral("Login"), QStringLiteral("name"), QStringLiteral("erika"));
    // Index 0 is a valid entry, so load() chooses it and shows its login page, which the frame and
    // the request below confirm.
    saveSetting(QStringLiteral("Server"), QStringLiteral("lastserver"), QStringLiteral("0"));
    setServer(0, QStringLiteral("Zentrale"), server.hostPort());
    load();
    EXPECT_EQ(control<QLineEdit>("Text1")->text(), QStringLiteral("erika"));
    // Nothing stores the state of the box itself; here it follows from the remembered name.
    EXPECT_TRUE(control<QCheckBox>("Check1")->isChecked());
    EXPECT_TRUE(control<QFrame>("Frame1")->isVisible());
    EXPECT_TRUE(loginPageRequested());

    // Unchecked: the name is forgotten, the last server stays.
    answerLogin({{"status", "FALSCH"}});
    // The answer laid above refuses the login, so the changes in the settings come from pressing
    // the button and not from a successful login.
    control<QCheckBox>("Check1")->setChecked(false);
    control<QLineEdit>("Text2")->setText(QStringLiteral("x"));
    control<QPushButton>("Command1")->click();
    EXPECT_EQ(requestsFor("doLogin"), 1u);
    EXPECT_TRUE(getSetting(QStringLiteral("Login"), QStringLiteral("name")).isEmpty());
    EXPECT_EQ(getSetting(QStringLiteral("Server"), QStringLiteral("lastserver")),
              QStringLiteral("0"));
    // The language is stored even with the save box unchecked.
    EXPECT_EQ(getSetting(QStringLiteral("Login"), QStringLiteral("language")), QStringLiteral("0"));
}

TEST_F(LoginDialogTest, AnmeldenSetsHostAndHashAndRemembersWhenChecked) {
    setServer(0, QStringLiteral("Alt"), QStringLiteral("alt.invalid"));
    setServer(1, QStringLiteral("Zentrale"), server.hostPort());
    // Index 9 lies past the two entries, so load() chooses none and does not try to open a page
    // from the first address.
    saveSetting(QStringLiteral("Server"), QStringLiteral("lastserver"), QStringLiteral("9"));
    load();
    // Index 3 has to turn up twice below, in the request and in the settings.
    control<QComboBox>("selLanguage")->setCurrentIndex(3);
    {
        // Choosing the entry shows its login page; only the settings matter here.
        QSignalBlocker block(control<QComboBox>("servs"));
        control<QComboBox>("servs")->setCurrentIndex(1);
    }
    control<QLineEdit>("Text1")->setText(QStringLiteral("erika"));
    control<QCheckBox>("Check1")->setChecked(true);
    control<QLineEdit>("Text2")->setText(QStringLiteral("password"));
    answerLogin({{"status", "FALSCH"}});
    // Enter in the password box logs in like the button.
    QTest::keyClick(control<QLineEdit>("Text2"), Qt::Key_Return);
    ASSERT_EQ(requestsFor("doLogin"), 1u);
    EXPECT_EQ(service.last().param(QStringLiteral("password")), QStringLiteral("password"));
    // The MD5 of the password typed above, in lower-case hex. It travels beside the plain text.
    EXPECT_EQ(service.last().param(QStringLiteral("md5pass")),
              QStringLiteral("5f4dcc3b5aa765d61d8327deb882cf99"));
    EXPECT_EQ(service.last().param(QStringLiteral("_ZTlanguage_")), QStringLiteral("3"));
    // Name and server are remembered although this login is refused; lastserver moves from 9 to 1.
    EXPECT_EQ(getSetting(QStringLiteral("Login"), QStringLiteral("name")), QStringLiteral("erika"));
    EXPECT_EQ(getSetting(QStringLiteral("Server"), QStringLiteral("lastserver")),
              QStringLiteral("1"));
    EXPECT_EQ(getSetting(QStringLiteral("Login"), QStringLiteral("language")), QStringLiteral("3"));
}

TEST_F(LoginDialogTest, TerminalModeHidesSaveBoxAndServerButton) {
    // Just the exact text "1" switches the mode on. It comes first and the dialog stays open, so
    // the later rounds also show that load() brings hidden controls back.
    for (const char *mode : {"1", "0", "", "ja"}) {
        SCOPED_TRACE(mode);
        saveSetting(QStringLiteral("Options"), QStringLiteral("TerminalMode"),
                    QString::fromLatin1(mode));
        load();
        // QByteArray compares the characters; comparing the bare pointers would not.
        const bool terminal = QByteArray(mode) == "1";
        EXPECT_EQ(control<QCheckBox>("Check1")->isVisible(), !terminal);
        EXPECT_EQ(control<QPushButton>("Command3")->isVisible(), !terminal);
    }
}

TEST_F(LoginDialogTest, StoredLanguageChoosesTheCaptions) {
    // The stored value is the index in the language box, and 6 is the last of its seven entries.
    saveSetting(QStringLiteral("Login"), QStringLiteral("language"), QStringLiteral("6"));
    login *w = load();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Zantor Login"));
    EXPECT_EQ(control<QLabel>("Label1(0)")->text(), QStringLiteral("Lietotāji"));
    EXPECT_EQ(control<QLabel>("Label1(3)")->text(), QStringLiteral("Valoda"));
    EXPECT_EQ(control<QPushButton>("Command1")->text(), QStringLiteral("Piesakieties"));
    EXPECT_EQ(control<QLabel>("Label3")->text(),
              QStringLiteral("Programmatūra komerciālo transportlīdzekļu nomai un pārdošanai"));
    w->close();
    // Destroys the first dialog, so the next load() starts from a new one and not from captions
    // already set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Index 9 does not exist. The box then shows no choice while the captions fall back to those
    // of language 0.
    saveSetting(QStringLiteral("Login"), QStringLiteral("language"), QStringLiteral("9"));
    w = load();
    EXPECT_EQ(control<QComboBox>("selLanguage")->currentIndex(), -1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Zantor Anmeldung"));
    EXPECT_EQ(control<QLabel>("Label1(0)")->text(), QStringLiteral("Benutzername"));
    EXPECT_EQ(control<QCheckBox>("Check1")->text(),
              QStringLiteral("Anmeldeinformationen speichern"));
    EXPECT_EQ(control<QLabel>("Label5")->text(), QStringLiteral("Version ") + clientVersion());

    // Choosing a language replaces the captions at once, without another load.
    control<QComboBox>("selLanguage")->setCurrentIndex(2);
    EXPECT_EQ(control<QLabel>("Label1(1)")->text(), QStringLiteral("Mot de passe"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Zantor Login"));
}

// Closing the dialog while nobody is logged in ends the program: the main
// window closes without a question.
TEST_F(LoginDialogTest, ClosingBeforeALoginClosesTheMainWindow) {
    // The main window has to exist and be visible before load(), or there would be nothing for the
    // dialog to hide.
    Haupt haupt;
    haupt.show();
    login *w = load();
    EXPECT_FALSE(haupt.isVisible()) << "the dialog hides the main window";
    // Tenant id 0 stops the login with a message, so the dialog is closed after a failed attempt
    // with nobody logged in.
    answerLogin({{"id_mandant", "0"}});
    runLogin();
    w->close();
    // Gives anything that the close has posted to the main window a chance to run before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(haupt.isVisible());
    EXPECT_TRUE(session().quitRequested);
    EXPECT_EQ(answers.asked().size(), 1u) << "only the login's own message";
}

TEST_F(LoginDialogTest, ClosingUnloadsTheTransferWindow) {
    // Counts by object name among the existing widgets, because asking Waiting::instance() could
    // create the very window whose absence is checked.
    const auto transferWindows = [] {
        int n = 0;
        for (QWidget *w : QApplication::allWidgets())
            n += w->objectName() == u"waiting";
        return n;
    };
    // Called for its effect: the window has to exist before the login can unload it.
    Waiting::instance();
    ASSERT_EQ(transferWindows(), 1);
    login *w = load();
    w->close();
    // No deferred deletions are delivered in between, so the window must be gone by the time
    // close() returns.
    EXPECT_EQ(transferWindows(), 0);
}

TEST_F(LoginDialogTest, ServerListDialogSavesAndTheLoginReloads) {
    setServer(0, QStringLiteral("A"), QStringLiteral("a.example"));
    setServer(1, QStringLiteral("B"), QStringLiteral("b.example"));
    setServer(2, QStringLiteral("C"), QStringLiteral("c.example"));
    // Index 5 lies past the three entries, so no entry is chosen and no login page is requested.
    saveSetting(QStringLiteral("Server"), QStringLiteral("lastserver"), QStringLiteral("5"));
    load();
    control<QPushButton>("Command3")->click();
    // The click returns with the dialog still open, which is why it can be found as a child and
    // operated from here.
    auto *dialog = login::instance()->findChild<Server *>(QStringLiteral("Server"));
    ASSERT_NE(dialog, nullptr);
    QTableWidget *grid = dialog->serverlist();
    ASSERT_EQ(grid->rowCount(), 4) << "three entries and the row for a new one";
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("b.example"));

    // Delete entry B, rename C, add D in the new row.
    grid->selectRow(1);
    QTest::keyClick(grid, Qt::Key_Delete);
    // With B gone the rows have moved up: row 1 is now C and row 2 is the blank one.
    grid->item(1, 0)->setText(QStringLiteral("C neu"));
    grid->item(2, 0)->setText(QStringLiteral("D"));
    grid->item(2, 1)->setText(QStringLiteral("d.example"));
    // Four rows less the deleted one make three; filling the blank row adds a new blank one, which
    // makes four again.
    EXPECT_EQ(grid->rowCount(), 4);
    dialog->findChild<QPushButton *>(QStringLiteral("Command2"))->click();

    // Read back from the settings and not from the grid, so this shows what was really saved.
    const QList<ServerEntry> list = ServerList::read();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[1].name, QStringLiteral("C neu"));
    EXPECT_EQ(list[2].address, QStringLiteral("d.example"));
    EXPECT_EQ(serverItems(),
              (QStringList{QStringLiteral("A"), QStringLiteral("C neu"), QStringLiteral("D")}));

    // Fewer rows than entries: the deleted ones do not come back.
    control<QPushButton>("Command3")->click();
    dialog = login::instance()->findChild<Server *>(QStringLiteral("Server"));
    ASSERT_NE(dialog, nullptr);
    // Row 2 is D, the last entry, so saving has to shorten the stored list.
    dialog->serverlist()->selectRow(2);
    QTest::keyClick(dialog->serverlist(), Qt::Key_Delete);
    dialog->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    EXPECT_EQ(serverItems(), (QStringList{QStringLiteral("A"), QStringLiteral("C neu")}));
    // Writing just the two remaining entries would leave these keys behind, and the next read
    // would find D again.
    EXPECT_TRUE(getSetting(QStringLiteral("Server"), QStringLiteral("server2ip")).isEmpty());
    EXPECT_TRUE(getSetting(QStringLiteral("Server"), QStringLiteral("server2")).isEmpty());
}

TEST_F(LoginDialogTest, ServerListDialogEdgeCases) {
    // An empty list: the first row added becomes entry 0.
    {
        // Not shown or closed, so it can live on the stack; save() is called directly in place of
        // the button.
        Server dialog;
        ASSERT_EQ(dialog.serverlist()->rowCount(), 1);
        dialog.serverlist()->item(0, 0)->setText(QStringLiteral("Erster"));
        dialog.serverlist()->item(0, 1)->setText(QStringLiteral("erster.example"));
        dialog.save();
    }
    // The new row went to the keys of entry 0, which carry no number.
    EXPECT_EQ(getSetting(QStringLiteral("Server"), QStringLiteral("server_name")),
              QStringLiteral("Erster"));
    EXPECT_EQ(ServerList::address(0), QStringLiteral("erster.example"));

    // Abbrechen after editing writes nothing.
    {
        // On the heap, because the button closes the dialog and the deletion that follows would
        // not suit a stack object.
        auto *dialog = new Server;
        dialog->show();
        dialog->serverlist()->item(0, 1)->setText(QStringLiteral("anders.example"));
        dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(ServerList::address(0), QStringLiteral("erster.example"));

    // A row saved with an empty address ends the list there, though the
    // rows after it stay in the settings.
    setServer(1, QStringLiteral("Zwei"), QStringLiteral("zwei.example"));
    setServer(2, QStringLiteral("Drei"), QStringLiteral("drei.example"));
    {
        Server dialog;
        // Three stored entries and the blank row.
        ASSERT_EQ(dialog.serverlist()->rowCount(), 4);
        dialog.serverlist()->item(1, 1)->setText(QString());
        dialog.save();
    }
    EXPECT_EQ(ServerList::read().size(), 1);
    // Clearing an address differs from deleting a row: the row is still in the grid, so the entry
    // behind it is written again.
    EXPECT_EQ(getSetting(QStringLiteral("Server"), QStringLiteral("server2ip")),
              QStringLiteral("drei.example"));
}

// "./dev run" names its stand-in server; the login offers and chooses it for
// that run and leaves the workstation's list and remembered login alone.
TEST_F(LoginDialogTest, DemoServerFromTheEnvironmentIsOfferedForThisRunOnly) {
    setServer(0, QStringLiteral("Alt"), QStringLiteral("alt.invalid"));
    saveSetting(QStringLiteral("Server"), QStringLiteral("lastserver"), QStringLiteral("0"));
    saveSetting(QStringLiteral("Login"), QStringLiteral("name"), QStringLiteral("erika"));
    qputenv("ZANTOR_DEMO_SERVER", server.hostPort().toUtf8());
    load();
    // load() has already read the variable. Removing it at once keeps it out of the later loads,
    // which run in the same process.
    qunsetenv("ZANTOR_DEMO_SERVER");
    EXPECT_EQ(serverItems(), (QStringList{QStringLiteral("Alt"), QStringLiteral("Zantor Demo")}));
    // The demo entry is chosen although lastserver says 0.
    EXPECT_EQ(control<QComboBox>("servs")->currentIndex(), 1);
    EXPECT_EQ(session().serverHost, server.hostPort());
    EXPECT_EQ(ServerList::read().size(), 1) << "the demo entry is written nowhere";

    // A login through it, with the save box checked, remembers nothing of it.
    answerLogin({{"Server", "umgezogen.example"}});
    // Checked because a name is stored. Without the box an unchanged name would prove nothing,
    // hence the ASSERT. The answer also names another server, which for an entry of the
    // workstation would be written to the list.
    ASSERT_TRUE(control<QCheckBox>("Check1")->isChecked());
    control<QLineEdit>("Text1")->setText(QStringLiteral("demo"));
    control<QLineEdit>("Text2")->setText(QStringLiteral("demo"));
    control<QPushButton>("Command1")->click();
    ASSERT_EQ(requestsFor("doLogin"), 1u);
    // The first request is the login itself; others may follow once it has succeeded.
    EXPECT_EQ(recorded::first(service.requests()).param(QStringLiteral("user")),
              QStringLiteral("demo"));
    EXPECT_EQ(getSetting(QStringLiteral("Server"), QStringLiteral("lastserver")),
              QStringLiteral("0"));
    EXPECT_EQ(getSetting(QStringLiteral("Login"), QStringLiteral("name")), QStringLiteral("erika"));
    EXPECT_EQ(ServerList::read().size(), 1);
    EXPECT_EQ(getSetting(QStringLiteral("Server"), QStringLiteral("server_name")),
              QStringLiteral("Alt"));
    // The demo entry stood at index 1, so this is the key a saved copy would have used.
    EXPECT_TRUE(getSetting(QStringLiteral("Server"), QStringLiteral("server1")).isEmpty());
    // A finished login may already have closed the dialog, so it is asked for without creating
    // one.
    if (login *w = login::existingInstance())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Without the variable the list and the choice are the workstation's own.
    load();
    EXPECT_EQ(serverItems(), QStringList{QStringLiteral("Alt")});
    EXPECT_EQ(control<QComboBox>("servs")->currentIndex(), 0);

    // An entry of the workstation with the demo's address is chosen for the run.
    setServer(1, QStringLiteral("Meine Demo"), server.hostPort());
    qputenv("ZANTOR_DEMO_SERVER", server.hostPort().toUtf8());
    load();
    qunsetenv("ZANTOR_DEMO_SERVER");
    // The address matches entry 1, so no third item is added and the entry keeps its own name.
    EXPECT_EQ(serverItems(), (QStringList{QStringLiteral("Alt"), QStringLiteral("Meine Demo")}));
    EXPECT_EQ(control<QComboBox>("servs")->currentIndex(), 1);
    // Being chosen for the run does not make it the remembered server.
    EXPECT_EQ(getSetting(QStringLiteral("Server"), QStringLiteral("lastserver")),
              QStringLiteral("0"));
}

TEST_F(LoginDialogTest, EnterOnTheFocusedButtonLogsInOnceAndEscapeCloses) {
    setServer(0, QStringLiteral("Zentrale"), server.hostPort());
    answerLogin();
    login *w = load();
    control<QLineEdit>("Text1")->setText(QStringLiteral("erika"));
    control<QLineEdit>("Text2")->setText(kPassword);
    auto *button = control<QPushButton>("Command1");
    // With the focus on the button, both the button and the dialog's own handling of Enter could
    // react to the key, which would send two logins.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(requestsFor("doLogin"), 1u) << "like a click, and only once";
    EXPECT_EQ(startUps.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(login::existingInstance(), nullptr) << "closed after the login";

    // Escape closes the dialog as its close box does.
    w = load();
    // After the deletion w would dangle; the QPointer turns null and can still be asked.
    QPointer<login> guard(w);
    QTest::keyClick(control<QLineEdit>("Text1"), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(LoginDialogTest, ServerListButtonSaysWhatItDoes) {
    load();
    auto *languages = control<QComboBox>("selLanguage");
    // Set explicitly, so the tooltip is checked after a change in the running dialog and not just
    // as first loaded.
    languages->setCurrentIndex(0);
    EXPECT_EQ(control<QPushButton>("Command3")->toolTip(),
              QStringLiteral("Serverliste bearbeiten"));
    languages->setCurrentIndex(3);
    EXPECT_EQ(control<QPushButton>("Command3")->toolTip(), QStringLiteral("Edit server list"));
}

// Boxes of the login stand over the dialog, not over the hidden main window.
TEST_F(LoginDialogTest, BoxesDuringTheLoginBelongToTheDialog) {
    // Both windows are needed: a box could belong to either, and the check is about which one is
    // picked.
    Haupt haupt;
    haupt.show();
    login *w = load();
    ASSERT_FALSE(haupt.isVisible());
    EXPECT_EQ(ZTBox::ownerWindow(), w);
}

// Dates and Qt's own buttons speak the session language.
TEST_F(LoginDialogTest, SessionLanguageSetsDatesAndQtTexts) {
    // The languages run 0, 3, 0. The return to 0 shows that the English texts are taken away
    // again. The fifth of March 2026 would read 05.03.2026 in language 0 and 3/5/2026 in language
    // 3.
    struct Case {
        int language;
        QString date;
        QString cancel;
    } cases[] = {
        {0, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
         QStringLiteral("Abbrechen")},
        {3, QDate::currentDate().toString(QStringLiteral("M/d/yyyy")), QStringLiteral("Cancel")},
        {0, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
         QStringLiteral("Abbrechen")},
    };
    Haupt haupt;
    haupt.show();
    setServer(0, QStringLiteral("Zentrale"), server.hostPort());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        answerLogin();
        load();
        // Chosen before the button is pressed, because the login carries the language over into
        // the session.
        control<QComboBox>("selLanguage")->setCurrentIndex(c.language);
        control<QLineEdit>("Text1")->setText(QStringLiteral("erika"));
        control<QLineEdit>("Text2")->setText(kPassword);
        control<QPushButton>("Command1")->click();
        QCoreApplication::processEvents(); // the language change reaches the windows
        EXPECT_EQ(haupt.statusPanel(4), c.date);
        // Built anew in each round, after the language change, so its caption comes from the Qt
        // texts loaded at that moment.
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), c.cancel);
        // The finished login has closed its dialog; destroying it here gives the next round a
        // fresh one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
