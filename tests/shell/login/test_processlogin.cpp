/*
 * Calls the login exchange directly and checks where each answer of the server leads. Most tests
 * change a few fields of the good answer, run the login and look at the boxes, the session, the
 * settings and the recorded follow-up calls. An answer either stops the login, which leaves
 * mandantName empty and startUps without a new entry, or goes through, which fills the session and
 * hands the latest news to the start-up. The follow-up recorders keep counting within a test, so
 * later checks build on earlier runs.
 */
#include "loginfixture.h"

#include "core/versioncompare.h"
#include "core/zttranslator.h"
#include "net/module4_rights.h"
#include "net/translationreport.h"
#include "net/web/linkarguments.h"
#include "shell/haupt.h"
#include "shell/serverlist.h"
#include "support/recorded.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// One answer that must stop the login, written as changes to the good row.
struct StopCase {
    const char *name;
    std::map<QString, std::optional<QString>> changes;
    // Null stands for the long identification text, which two cases share.
    const char *text;
    const char *title;
};

} // namespace

// Each stop of the exchange: its message, nobody logged in, nothing stored,
// no start-up.
TEST_F(LoginTest, EveryStopShowsItsMessageAndLeavesNobodyLoggedIn) {
    const QString identification = QStringLiteral(
        "Das System konnte keine Identifizierung vornehmen! \r\nSollte dieser Fehler erneut "
        "auftreten, wenden Sie sich an Ihren Systemadministrator");
    // The status has to be exactly "OK", both ids have to be numbers other than 0, and tenant and
    // location must not be empty. Each case breaks one of these rules and leaves the rest of the
    // row good.
    const std::vector<StopCase> cases = {
        {"lower-case ok",
         {{"status", "ok"}},
         "Benutzername / Passwortkombination ungültig!",
         "Anmeldung fehlgeschlagen!"},
        {"status missing",
         {{"status", std::nullopt}},
         "Benutzername / Passwortkombination ungültig!",
         "Anmeldung fehlgeschlagen!"},
        {"tenant id 0",
         {{"id_mandant", "0"}},
         "Bei der Anmeldung trat ein Fehler auf. Bitte wenden Sie sich an Ihren Administrator.",
         "Anmeldung fehlgeschlagen!"},
        {"user id not a number",
         {{"userid", "zwölf"}},
         "Bei der Anmeldung trat ein Fehler auf. Bitte wenden Sie sich an Ihren Administrator.",
         "Anmeldung fehlgeschlagen!"},
        {"location empty", {{"standort", ""}}, nullptr, "Anmeldung fehlgeschlagen!"},
        {"tenant empty", {{"mandant", ""}}, nullptr, "Anmeldung fehlgeschlagen!"},
    };
    for (const StopCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Answers and boxes of the previous case are dropped, so exactly one box belongs to this
        // one.
        answers.clear();
        answerLogin(c.changes);
        runLogin();
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, c.text ? QString::fromUtf8(c.text) : identification);
        EXPECT_EQ(answers.asked()[0].title, QString::fromUtf8(c.title));
        // The session is shared by the cases, so one that slipped through would also show in those
        // after it.
        EXPECT_TRUE(session().mandantName.isEmpty());
        // The status field arrives with the answer, so its absence shows that the row was not
        // copied into the store.
        EXPECT_FALSE(settingsStore().Exists({QStringLiteral("status")}));
        EXPECT_FALSE(credentials().password().has_value());
        EXPECT_TRUE(startUps.isEmpty());
    }
}

// A failed exchange: the request object's own report of it first (the error
// window with the reply, or the unreachable server), then the login's "does
// not answer".
TEST_F(LoginTest, NoAnswerShowsTheFailureThenSaysTheServerDoesNotAnswer) {
    struct Case {
        const char *what;
        // The case without a server stops it for good, so it has to stay last.
        std::string reply; // empty: no server at all
        // A well-formed reply that merely has no rows opens no error window; the other failures
        // open one each.
        size_t errorWindows;
    } cases[] = {
        {"a reply without rows", ztreply::emptyData(), 0},
        {"a reply without data block", ztreply::noData(), 1},
        {"an unreadable reply", "kein Umschlag", 1},
        {"no server", "", 1},
    };
    // How many boxes had been asked when each error window appeared.
    std::vector<size_t> boxesBeforeError;
    // Notes how many boxes had been asked at the moment an error window opens, which is what
    // proves the order.
    Errorhandle::setTestHook(
        [&](Errorhandle &) { boxesBeforeError.push_back(answers.asked().size()); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answers.clear();
        boxesBeforeError.clear();
        if (c.reply.empty())
            server.stop();
        else
            service.on(QStringLiteral("login"), QStringLiteral("doLogin"), c.reply);
        runLogin();
        // Expects as many zeros as error windows. One window before the box gives {0}; had the box
        // come first, it would be {1}.
        EXPECT_EQ(boxesBeforeError, std::vector<size_t>(c.errorWindows, 0));
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, QStringLiteral("Der Server antwortet nicht!"));
        EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Server-Fehler!"));
        EXPECT_TRUE(startUps.isEmpty());
        EXPECT_TRUE(session().mandantName.isEmpty());
    }
}

// A password the server's code page cannot carry goes out only when the
// user agrees; declined, nothing is sent and no server failure is told.
TEST_F(LoginTest, DecliningCharactersTheServerCannotStoreSendsNothing) {
    answerLogin();
    // The box is asked while runLogin is working, so its answer has to be queued beforehand.
    answers.push(ZTBox::vbNo);
    // The ł is the character that brings up the question.
    runLogin(0, QStringLiteral("Hasło"));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Zeichen nicht speicherbar"));
    EXPECT_EQ(requestsFor("doLogin"), 0u);
    EXPECT_TRUE(shown.errors.empty());
    EXPECT_TRUE(session().mandantName.isEmpty());
}

TEST_F(LoginTest, LoginRequestCarriesUserPasswordAndVersion) {
    answerLogin();
    runLogin();
    // Takes the first request, since a successful login sends more after it.
    const ClientRequest r = recorded::first(service.requests());
    EXPECT_EQ(r.module(), QStringLiteral("login"));
    EXPECT_EQ(r.action(), QStringLiteral("doLogin"));
    EXPECT_EQ(r.param(QStringLiteral("user")), QStringLiteral("erika"));
    // The password arrives with its # and ! intact, so it is encoded properly on the way.
    EXPECT_EQ(r.param(QStringLiteral("password")), kPassword);
    EXPECT_EQ(r.param(QStringLiteral("version")), clientVersion());
}

TEST_F(LoginTest, PasswordStatesOpenTheirPageAndEmptyThePasswordBox) {
    struct Case {
        const char *state;
        const char *message;
        const char *action;
        const char *title;
    };
    const Case cases[] = {
        {"ZT_PASSWORD_COMPLEXITY",
         "Ihr Passwort entspricht nicht den Anforderungen. Bitte ändern Sie das Passwort im "
         "folgenden Dialog.",
         "doUserEdit", "Benutzerkonto bearbeiten"},
        {"ZT_PASSWORD_CHANGE",
         "Ihr Passwort muss geändert werden. Bitte ändern Sie das Passwort im folgenden Dialog.",
         "doUserEdit", "Benutzerkonto bearbeiten"},
        {"ZT_PASSWORD_MAIL",
         "Ihr Passwort wurde zurückgesetzt. Bitte fordern Sie das Passwort im folgenden Dialog "
         "per E-Mail an",
         "showPasswordReset", "Passwort Reset"},
    };
    // Looked up once: these stops leave the dialog open, so the pointer stays valid for the loop.
    auto *password = login::instance()->findChild<QLineEdit *>(QStringLiteral("Text2"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        answers.clear();
        passwordPages.clear();
        // Filled again in each round, because the check for an empty box would otherwise pass on
        // what the previous round left.
        password->setText(kPassword);
        answerLogin({{"User:Password:Change", QString::fromUtf8(c.state)}});
        runLogin();
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Passwort ändern"));
        ASSERT_EQ(passwordPages.size(), 1u);
        EXPECT_EQ(passwordPages[0].module, QStringLiteral("MitarbeiterController"));
        EXPECT_EQ(passwordPages[0].action, QString::fromUtf8(c.action));
        EXPECT_EQ(passwordPages[0].params, QStringLiteral("error=1"));
        EXPECT_EQ(passwordPages[0].title, QString::fromUtf8(c.title));
        // The page works with the answer's identity.
        EXPECT_EQ(session().userId, QStringLiteral("12"));
        EXPECT_EQ(session().passwordHash, QStringLiteral("9aba14a16b0e662877ad6d8a787ff4d1"));
        EXPECT_TRUE(password->text().isEmpty());
        // The user id is already set for the page, but without a tenant name nobody counts as
        // logged in.
        EXPECT_TRUE(session().mandantName.isEmpty());
        EXPECT_TRUE(startUps.isEmpty());
    }
    // Another text is no password state: the login goes through.
    answers.clear();
    // The last state left a recorded page behind, which would spoil the check for none.
    passwordPages.clear();
    answerLogin({{"User:Password:Change", "ZT_PASSWORD_OK"}});
    runLogin();
    EXPECT_TRUE(passwordPages.empty());
    // One entry in total, so the three password states above started nothing.
    EXPECT_EQ(startUps, QStringList{QStringLiteral("77")});
}

TEST_F(LoginTest, SuccessFillsSessionAndSettingsStoreButKeepsThePasswordOut) {
    // Built but not shown: that it is visible at the end is the work of the login.
    Haupt haupt;
    login::instance()->show();
    answerLogin();
    runLogin();
    ASSERT_EQ(startUps, QStringList{QStringLiteral("77")});
    EXPECT_TRUE(answers.asked().empty());

    const Session &s = session();
    EXPECT_EQ(s.mandantName, QStringLiteral("Muster GmbH"));
    EXPECT_EQ(s.standortName, QStringLiteral("Hamburg"));
    EXPECT_EQ(s.userId, QStringLiteral("12"));
    // Put together from vorname and nachname with a blank between them.
    EXPECT_EQ(s.userFullName, QStringLiteral("Erika Muster"));
    EXPECT_EQ(s.idMandant, 3);
    EXPECT_EQ(s.passwordHash, QStringLiteral("9aba14a16b0e662877ad6d8a787ff4d1"));
    EXPECT_TRUE(s.isAdmin);       // "1.0" is numerically 1
    EXPECT_FALSE(s.vatInclusive); // only exactly "true"
    EXPECT_EQ(s.paymentDays, 14);

    BigArray &store = settingsStore();
    // Every field of the answer must be found as written, in upper case and in lower case:
    // "User:Standort" also as "USER:STANDORT" and "user:standort".
    for (const auto &[name, value] : loginRow()) {
        SCOPED_TRACE(name.toStdString());
        for (const QString &key : {name, name.toUpper(), name.toLower()})
            EXPECT_EQ(store.text(key), value);
    }
    // Report fields must exist even where the answer does not carry them.
    for (const QString &location : Recordset::reportFieldNames())
        EXPECT_TRUE(store.Exists({location.toUpper()})) << location.toStdString();
    EXPECT_EQ(store.text(QStringLiteral("USER:ID")), QStringLiteral("12"));
    EXPECT_EQ(store.text(QStringLiteral("user:Name")), QStringLiteral("Erika Muster"));
    // The password may be neither under a key of its own nor inside another value, so the loop
    // goes through the whole store. It is kept in credentials() alone.
    EXPECT_FALSE(store.Exists({QStringLiteral("user:password:clear")}));
    for (const Variant &v : store.NewEnum())
        EXPECT_FALSE(v.toString().contains(kPassword));
    EXPECT_EQ(credentials().password(), kPassword);

    // The vat field of the answer is stored under another name, mwst.
    EXPECT_EQ(getSetting(QStringLiteral("Options"), QStringLiteral("mwst")), QStringLiteral("19"));
    EXPECT_FALSE(getSetting(QStringLiteral("Options"), QStringLiteral("Installdir")).isEmpty());
    // The servername field replaces the display name "Zentrale" that SetUp wrote for entry 0.
    EXPECT_EQ(getSetting(QStringLiteral("Server"), QStringLiteral("server_name")),
              QStringLiteral("Zentrale Hamburg"));
    // Translated through the dictionary loaded on the way.
    EXPECT_EQ(haupt.statusPanel(3), QStringLiteral("User Erika Muster auf Server Zentrale Hamburg, "
                                                   "Standort Hamburg-Nord, Tenant Muster "
                                                   "Vermietung"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(login::existingInstance(), nullptr) << "the dialog closes after the hand-over";
    EXPECT_TRUE(haupt.isVisible());
    EXPECT_TRUE(haupt.isEnabled());
}

TEST_F(LoginTest, TermsTheDictionaryLacksGoInOneReportWhenTheLoginIsDone) {
    // The translator remembers what it has reported across tests. Forgetting it here lets the
    // terms count as new, and doing so again at the end keeps this test from affecting others.
    ZTTranslator::forgetReportedTerms();
    // The former reporter is kept, so it can be put back once the report has gone out.
    const auto previous = ZTTranslator::setMissingTermReporter(&reportMissingTerms);
    Haupt haupt;
    login::instance()->show();
    answerLogin();
    runLogin();
    ASSERT_EQ(startUps, QStringList{QStringLiteral("77")});
    // Nothing may be sent during the login itself; the terms are collected until events are
    // handled again.
    EXPECT_EQ(requestsFor("setMissingTranslation"), 0u);

    QCoreApplication::processEvents();
    ZTTranslator::setMissingTermReporter(previous);
    ASSERT_EQ(requestsFor("setMissingTranslation"), 1u);
    ClientRequest report;
    for (const ClientRequest &r : service.requests())
        if (r.action() == QLatin1String("setMissingTranslation"))
            report = r;
    // The terms travel as numbered parameters beside others, so they are picked out by their
    // prefix.
    QStringList terms;
    for (const QString &name : report.names())
        if (name.startsWith(QLatin1String("term[")))
            terms << report.param(name);
    EXPECT_FALSE(terms.isEmpty());
    // Each term once; a key is the text without its outer blanks, in any case.
    QStringList keys;
    // Brings the terms to the form in which they are compared: " Kunde" and "kunde" would become
    // the same key.
    for (const QString &t : terms)
        keys << t.trimmed().toCaseFolded();
    keys.removeDuplicates();
    // Equal sizes mean that removing duplicates removed nothing. On failure the terms are listed.
    EXPECT_EQ(keys.size(), terms.size()) << terms.join(u'|').toStdString();
    EXPECT_FALSE(terms.contains(QStringLiteral("Benutzer"))); // in the dictionary
    ZTTranslator::forgetReportedTerms();
}

TEST_F(LoginTest, AdministratorMessageComesBeforeTheMandatoryUpdate) {
    answerLogin({{"Message", "1"},
                 {"message_text", "Wartung heute ab 18 Uhr"},
                 {"versionskonflikt", "1"},
                 {"Version", "7.20.0"}});
    runLogin();
    // The order of the two boxes matters: the message has to be read before the update takes over.
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[0].text, QStringLiteral("Wartung heute ab 18 Uhr"));
    EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Mitteilung Ihres Administrators!"));
    EXPECT_EQ(answers.asked()[1].text,
              QStringLiteral("Ein Software-Update ist notwendig. Die Update-Software wird "
                             "aufgerufen und die notwendigen Anpassungen vorgenommen."));
    EXPECT_EQ(answers.asked()[1].title, QStringLiteral("Versions-Konflikt"));
    // No answer was queued, since a mandatory update leaves the user no choice.
    EXPECT_EQ(updates, 1);
    // Unlike a refused login, this stop has already filled the store, so the new version can be
    // read from it.
    EXPECT_EQ(settingsStore().text(QStringLiteral("Version")), QStringLiteral("7.20.0"));
    EXPECT_TRUE(session().mandantName.isEmpty());
    EXPECT_TRUE(startUps.isEmpty());
}

// Needs no fixture, since the comparison works on its two arguments alone.
TEST(VersionCompare, PartsCompareAsNumbers) {
    // As text "10" would sort before "9"; as numbers 10 is greater.
    EXPECT_GT(compareVersions(QStringLiteral("2.5.10"), QStringLiteral("2.5.9")), 0);
    EXPECT_LT(compareVersions(QStringLiteral("2.5.9"), QStringLiteral("2.5.10")), 0);
    // A missing part counts as 0.
    EXPECT_EQ(compareVersions(QStringLiteral("2.5"), QStringLiteral("2.5.0")), 0);
    // The first parts decide, 2 against 10, and the larger later parts no longer matter.
    EXPECT_LT(compareVersions(QStringLiteral("2.5.9"), QStringLiteral("10.0.0")), 0);
}

// The own version is 7.19.1: "7.19.10" is newer, "7.9.10" older although it
// sorts after "7.19.1" as text.
TEST_F(LoginTest, OptionalUpdateIsOfferedOnlyForANewerVersion) {
    const QString question = QStringLiteral(
        "Es liegt eine neuere Software-Version vor. Dies ist kein Pflicht-Update. Sie können das "
        "Update auch zu einem späteren Zeitpunkt durchführen. Möchten Sie das Update jetzt "
        "durchführen?");
    // The versions below are chosen around this one, so the test stops here if it changes.
    ASSERT_EQ(clientVersion(), QStringLiteral("7.19.1"));

    answerLogin({{"Version", "7.19.10"}});
    answers.push(ZTBox::vbYes);
    runLogin();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, question);
    EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Update durchführen?"));
    // Yes and No only; there is no Cancel that would need a third way on.
    EXPECT_EQ(ZTBox::buttonSet(answers.asked()[0].buttons),
              (std::vector<int>{ZTBox::vbYes, ZTBox::vbNo}));
    EXPECT_EQ(updates, 1);
    // Accepting the update ends this login, so the start-up has to wait for the next one.
    EXPECT_TRUE(startUps.isEmpty());

    answers.clear();
    answerLogin({{"Version", "7.19.10"}});
    answers.push(ZTBox::vbNo);
    runLogin();
    EXPECT_EQ(answers.asked().size(), 1u);
    // The counter runs on through the test: still 1 means that No started no second update.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(startUps.size(), 1) << "No goes on with the login";

    answers.clear();
    // The second parts decide: 9 is less than 19, so nothing is offered.
    answerLogin({{"Version", "7.9.10"}});
    runLogin();
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(startUps.size(), 2);
}

// Entry 2 of three; its report folder moves along with the new name.
TEST_F(LoginTest, ChangedServerNameIsStoredAndAsksForANewLogin) {
    QTemporaryDir reports;
    saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), reports.path());
    ServerList::writeAll({{QStringLiteral("A"), QStringLiteral("a.example")},
                          {QStringLiteral("B"), QStringLiteral("b.example")},
                          {QStringLiteral("Zentrale"), server.hostPort()}});
    // The report folder follows the host of the session. The path is therefore read before the
    // login and again after it.
    const QString oldFolder = Module4::getReportPath();
    // The subfolder is a marker: finding it under the new path shows that the folder was moved and
    // not just created.
    ASSERT_TRUE(QDir().mkpath(oldFolder + QStringLiteral("/de")));

    // The new name includes a port, which has to survive in the entry and in the session.
    answerLogin({{"Server", "zantor.muster.example:8443"}});
    runLogin(2);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              QStringLiteral("Der FQDN des Servers hat sich geändert. Bitte melden Sie sich "
                             "erneut an!"));
    EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Hinweis"));
    // The value holds the button set and the icon together; the mask leaves the icon bits, where
    // vbInformation is 0x40.
    EXPECT_EQ(answers.asked()[0].buttons & 0x70, int(ZTBox::vbInformation));
    EXPECT_EQ(ServerList::address(2), QStringLiteral("zantor.muster.example:8443"));
    // The answer also carries a servername, but the login stops before that is stored.
    EXPECT_EQ(getSetting(QStringLiteral("Server"), QStringLiteral("server2")),
              QStringLiteral("Zentrale"))
        << "the display name stays";
    // An entry other than the one used for the login keeps its address.
    EXPECT_EQ(ServerList::address(0), QStringLiteral("a.example"));
    EXPECT_EQ(session().serverHost, QStringLiteral("zantor.muster.example:8443"));
    const QString newFolder = Module4::getReportPath();
    EXPECT_FALSE(QFileInfo::exists(oldFolder));
    EXPECT_TRUE(QFileInfo::exists(newFolder + QStringLiteral("/de")));
    EXPECT_TRUE(session().mandantName.isEmpty());
    EXPECT_TRUE(startUps.isEmpty());
}

TEST_F(LoginTest, ChangedServerNameDoesNotRenameOverAnExistingFolder) {
    QTemporaryDir reports;
    saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), reports.path());
    const QString oldFolder = Module4::getReportPath();
    ASSERT_TRUE(QDir().mkpath(oldFolder));
    const QString newFolder = reports.path() + QStringLiteral("/neu.example");
    // Both folders exist now, so a move would have to overwrite or merge the second one.
    ASSERT_TRUE(QDir().mkpath(newFolder));

    answerLogin({{"Server", "neu.example"}});
    runLogin(0);
    EXPECT_TRUE(QFileInfo::exists(oldFolder));
    EXPECT_TRUE(QFileInfo::exists(newFolder));
    // The new address is stored even though the folder stays where it was.
    EXPECT_EQ(getSetting(QStringLiteral("Server"), QStringLiteral("server_ip")),
              QStringLiteral("neu.example"));
}

// A host name that could reach a path or is empty is no new name: the
// entry, the folder and the session keep the old one and the login goes on.
TEST_F(LoginTest, UnsafeOrEmptyServerNameIsRefused) {
    QTemporaryDir reports;
    saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), reports.path());
    // A path upwards, a host followed by a path, no text at all and a name with a blank.
    for (const char *bad : {"../../etc", "evil.example/zantor", "", "host name"}) {
        SCOPED_TRACE(bad);
        answers.clear();
        answerLogin({{"Server", QString::fromUtf8(bad)}});
        runLogin(0);
        EXPECT_TRUE(answers.asked().empty());
        EXPECT_EQ(ServerList::address(0), server.hostPort());
        // Refusing the address does not hold back the display name, which comes from a field of
        // its own.
        EXPECT_EQ(getSetting(QStringLiteral("Server"), QStringLiteral("server_name")),
                  QStringLiteral("Zentrale Hamburg"));
        EXPECT_EQ(session().serverHost, server.hostPort());
        // Without NoDotAndDotDot the entries "." and ".." would be counted and the size would not
        // be 0.
        EXPECT_EQ(QDir(reports.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
                  0);
        EXPECT_FALSE(session().mandantName.isEmpty());
    }
}

// The re-login of the web modules passes no entry: the session follows the
// server, the list is left alone.
TEST_F(LoginTest, ReloginWithoutEntryFollowsTheServerSilently) {
    // The display name is changed as well, so the checks below cover both parts of the entry.
    answerLogin({{"Server", "zantor.muster.example"}, {"servername", "Anders"}});
    runLogin(std::nullopt);
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(ServerList::address(0), server.hostPort());
    EXPECT_EQ(getSetting(QStringLiteral("Server"), QStringLiteral("server_name")),
              QStringLiteral("Zentrale"));
    EXPECT_EQ(session().serverHost, QStringLiteral("zantor.muster.example"));
    // With an entry the same change would have stopped and asked for a new login; here the login
    // is completed.
    EXPECT_EQ(startUps.size(), 1);
}

// An entry that asked for TLS keeps it when the server gives its bare name.
TEST_F(LoginTest, ServerNameWithoutSchemeKeepsTheEntrysTls) {
    // Called without runLogin below, because that passes the plain address and the scheme of the
    // entry would be lost.
    const QString tlsEntry = QStringLiteral("https://") + server.hostPort();
    saveSetting(QStringLiteral("Server"), QStringLiteral("server_ip"), tlsEntry);
    answerLogin({{"Server", "zantor.muster.example"}});
    // The exchange itself is answered over plain HTTP by the stand-in.
    session().serverHost = server.hostPort();
    login::instance()->processLogin(QStringLiteral("erika"), kPassword, tlsEntry, 0);
    // The scheme is taken from the entry and the host from the answer.
    EXPECT_EQ(ServerList::address(0), QStringLiteral("https://zantor.muster.example"));
    EXPECT_EQ(session().serverHost, QStringLiteral("https://zantor.muster.example"));

    // Nor does a scheme the server names itself.
    answers.clear();
    // The run above has stored the new name, so the entry is set back before the next answer.
    saveSetting(QStringLiteral("Server"), QStringLiteral("server_ip"), tlsEntry);
    answerLogin({{"Server", "http://zantor.muster.example"}});
    session().serverHost = server.hostPort();
    login::instance()->processLogin(QStringLiteral("erika"), kPassword, tlsEntry, 0);
    EXPECT_EQ(ServerList::address(0), QStringLiteral("https://zantor.muster.example"));

    answers.clear();
    saveSetting(QStringLiteral("Server"), QStringLiteral("server_ip"), tlsEntry);
    // Host and port equal those of the entry and just the scheme is absent, so this is no change
    // of server.
    answerLogin({{"Server", server.hostPort()}});
    session().serverHost = server.hostPort();
    login::instance()->processLogin(QStringLiteral("erika"), kPassword, tlsEntry, 0);
    EXPECT_TRUE(answers.asked().empty()) << "the same server under its TLS entry";
    EXPECT_EQ(ServerList::address(0), tlsEntry);
    // The exchange began with the plain address; afterwards the session uses the entry with its
    // scheme.
    EXPECT_EQ(session().serverHost, tlsEntry);
}

// A web page asks for a new login: the same exchange without a server entry.
TEST_F(LoginTest, ReloginThroughTheWindowRegistry) {
    // SetUp registers just the recorders, so the login's own operations are added here. TearDown
    // clears them with the rest.
    login::registerWindows();
    answerLogin();
    // The arguments are held by a shared pointer, the form in which the Variant hands them to the
    // operation.
    auto args = std::make_shared<LinkArguments>();
    args->set(QStringLiteral("user"), QStringLiteral("erika"));
    args->set(QStringLiteral("password"), kPassword);
    args->set(QStringLiteral("serverHost"), server.hostPort());
    // True says that the operation was found, not that a login took place, since the wrong
    // argument further down gives true as well. The count of requests shows the difference.
    EXPECT_TRUE(
        windows::call(QStringLiteral("login"), QStringLiteral("processLogin"), Variant(args)));
    ASSERT_EQ(requestsFor("doLogin"), 1u);
    EXPECT_EQ(recorded::first(service.requests()).param(QStringLiteral("password")), kPassword);
    EXPECT_EQ(startUps.size(), 1);
    EXPECT_EQ(getSetting(QStringLiteral("Server"), QStringLiteral("server_name")),
              QStringLiteral("Zentrale"))
        << "no entry: the list stays";
    EXPECT_EQ(credentials().password(), kPassword);

    // Anything but the page's arguments is ignored.
    EXPECT_TRUE(windows::call(QStringLiteral("login"), QStringLiteral("processLogin"),
                              Variant(QStringLiteral("erika"))));
    // Still the one request from before, so the plain text argument started no exchange.
    EXPECT_EQ(requestsFor("doLogin"), 1u);
}
