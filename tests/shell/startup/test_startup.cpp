#include "core/bigarray.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "platform/registry/registry.h"
#include "shell/haupt.h"
#include "shell/haupt_services.h"
#include "shell/reportsync.h"
#include "shell/startup.h"
#include "support/clientservice.h"
#include "support/recorded.h"
#include "support/shownwindows.h"
#include "support/transactionserver.h"
#include "support/updateservice.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// The real main window, with the calls of the start-up recorded in order.
class RecordingMain : public HauptInterface {
public:
    // The window is borrowed, not owned; it has to live longer than this object.
    explicit RecordingMain(Haupt *h)
        : h_(h) {}
    // Holds "menu", "label" and "timer" in the order of the calls, so a test can check what came
    // last. The texts of the labels are kept apart in labels.
    QStringList calls;
    QStringList labels;

    QWidget *widget() override { return h_; }
    void setStatusPanel(int p, const QString &t) override { h_->setStatusPanel(p, t); }
    QString statusPanel(int p) const override { return h_->statusPanel(p); }
    QString tag() const override { return h_->tag(); }
    void setTag(const QString &t) override { h_->setTag(t); }
    void ChildModal(QWidget *c, bool m, bool n, bool a) override { h_->ChildModal(c, m, n, a); }
    bool childModalActive() const override { return h_->childModalActive(); }
    void setMenuResponse(const Variant &r) override { h_->setMenuResponse(r); }
    Variant getMenuResponse() const override { return h_->getMenuResponse(); }
    void setSelectorEntries(const QList<QPair<QString, QString>> &e) override {
        h_->setSelectorEntries(e);
    }
    QMenu *popupMenu(const QString &n) const override { return h_->popupMenu(n); }
    void showPopupMenu(const QString &n) override { h_->showPopupMenu(n); }
    QAction *menuItem(const QString &n) const override { return h_->menuItem(n); }
    // Noted before it is passed on, as in the two other recorded calls. The real window still
    // changes, so a test can check both the order and the visible result.
    void setMenuVisible(const QString &n, bool v) override {
        calls << QStringLiteral("menu");
        h_->setMenuVisible(n, v);
    }
    void setInitProcess(const QString &t) override {
        calls << QStringLiteral("label");
        labels << t;
        h_->setInitProcess(t);
    }
    void setStartPanelVisible(bool v) override { h_->setStartPanelVisible(v); }
    void startExternalListener() override {
        calls << QStringLiteral("timer");
        h_->startExternalListener();
    }
    void setMousePointer(int p) override { h_->setMousePointer(p); }
    QIcon imageListIcon(const QString &k) const override { return h_->imageListIcon(k); }

private:
    Haupt *h_;
};

class StartUpTest : public ::testing::Test {
protected:
    // The order matters: the session's password hash is set before completeProfile() copies it,
    // and the store is cleared before the profile is filled in. The window is made last, when the
    // server replies, the operations and the page hook are in place.
    void SetUp() override {
        server.start();
        Session &s = session();
        s.serverHost = server.hostPort();
        s.userId = QStringLiteral("42");
        s.passwordHash = QStringLiteral("0123456789abcdef0123456789abcdef");
        s.idMandant = 3;
        s.isAdmin = false;
        s.mandantName.clear();
        // Emptied so that a consumer found after init() must come from that run.
        s.rightsConsumer.reset();
        settingsStore().Clear();
        completeProfile();
        deleteSetting(QStringLiteral("Options"));
        deleteSetting(QStringLiteral("StartUp"));
        // With online set to "1" and init("0") no news page opens, so tests on other subjects find
        // pages empty.
        saveSetting(QStringLiteral("Options"), QStringLiteral("online"), QStringLiteral("1"));
        saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), reports.path());

        tx.script("251", TransactionServer::envelope(
                             "<deRechnung>2_rechnung.lst_checklist.lst_ueberlassung.lst"));
        tx.script("70", TransactionServer::envelope("Muster GmbH;Weg 1;12345;Ort;1;2;m@x.de"));
        // A right is a column named id_ plus its number: id_10301 with "1" is what makes
        // hasRight(10301) true later.
        service.on("RechteController", "getUserClientRechte", ztreply::rows({{{"id_10301", "1"}}}));
        service.on("WorkflowController", "getToDoList",
                   ztreply::rows({{{"id", "1"}, {"betreff", "Rückruf"}},
                                  {{"id", "2"}, {"betreff", "Vertrag"}}}));

        // These handlers stand in for the windows that init() calls by name. They capture the
        // fixture, so the registry has to be cleared before the fixture goes away.
        windows::registerOperation("login", "setStatus", windows::ArgKind::Text,
                                   [this](const Variant &t) { statuses << t.toString(); });
        windows::registerOperation("messages", "addMessages", windows::ArgKind::Text,
                                   [this](const Variant &rs) { todo = rs.objectAs<Recordset>(); });
        windows::registerOperation("EinkaufModule", "initMenus", windows::ArgKind::None,
                                   [this](const Variant &) { ++einkaufMenus; });
        // Page requests are collected, and the empty string is the answer given back to the
        // caller.
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            pages.append(r);
            return QString();
        });

        haupt = std::make_unique<Haupt>();
        main = std::make_unique<RecordingMain>(haupt.get());
        // The recorder, not the window, is registered, so that the calls of the sequence pass
        // through it.
        setMainWindow(main.get());
    }
    // Taken down from the outside in: first the global pointer to the recorder, then the recorder,
    // then the window it points to. The registry and the page hook follow because their lambdas
    // capture the fixture.
    void TearDown() override {
        setMainWindow(nullptr);
        main.reset();
        haupt.reset();
        windows::clearRegistry();
        shell::setWebModuleHookForTests({});
        ReportSync::setFolderChooserForTests({});
        deleteSetting(QStringLiteral("Options"));
        deleteSetting(QStringLiteral("StartUp"));
        deleteSetting(QStringLiteral("Reports"));
        settingsStore().Clear();
        session().rightsConsumer.reset();
        session().isAdmin = false;
        session().mandantName.clear();
    }

    // Values the profile check accepts, some of them barely: "Eva" passes where "Ev" opens the
    // editor. Called again between rounds to restore a field that a test has spoiled.
    void completeProfile() {
        BigArray &store = settingsStore();
        store.set("User:telefon", QStringLiteral("030"));
        store.set("User:email", QStringLiteral("a@b.de"));
        store.set("User:Passwort", session().passwordHash);
        store.set("User:Vorname", QStringLiteral("Eva"));
        store.set("User:Name", QStringLiteral("Lang"));
        store.set("User:mitarbeiterid", QStringLiteral("42"));
    }
    bool visible(const char *name) const {
        QAction *a = haupt->menuItem(QString::fromLatin1(name));
        // EXPECT is used because ASSERT cannot return from a function with a result. An unknown
        // name is reported as a failure and then counts as not visible, without touching the null
        // pointer.
        EXPECT_NE(a, nullptr) << name;
        return a && a->isVisible();
    }
    QStringList pageActions() const {
        QStringList out;
        for (const auto &p : pages)
            out << p.module + u'/' + p.action;
        return out;
    }

    QTemporaryDir reports;
    StandInServer server;
    TransactionServer tx{server};
    ClientService service{server};
    UpdateService updates{server, QStringLiteral(ZANTOR_FIXTURES "/reports")};
    ZTBoxAnswers answers;
    ShownWindows shown;
    // Declared before main, so that even without TearDown the recorder is destroyed before the
    // window.
    std::unique_ptr<Haupt> haupt;
    std::unique_ptr<RecordingMain> main;
    QStringList statuses;
    QList<shell::WebModuleRequest> pages;
    std::shared_ptr<Recordset> todo;
    int einkaufMenus = 0;
};

} // namespace

TEST_F(StartUpTest, FullSequenceShowsItsStepsInOrderAndStartsTheTimerLast) {
    // The switches are read during init(), so they have to be in the store before it runs.
    settingsStore().set("Ext:farvio:Neuwagen", QStringLiteral("1"));
    settingsStore().set("Ext:Finanzierung", QStringLiteral("1"));
    settingsStore().set("additionalmenu", QStringLiteral("0"));
    // Hidden beforehand, so the visible entry found after the run is the work of init().
    ASSERT_FALSE(visible("menu_ext_farvio_neufahrzeuge"));

    StartUp::init(QStringLiteral("0"));

    // The three file names between the steps come from the version reply scripted in SetUp; a
    // changed list there changes these labels.
    EXPECT_EQ(main->labels,
              QStringList({"Überprüfe auf neue Programm-Bibliotheken",
                           "Überprüfe auf aktualisierte Druckvorlagen", "Aktualisiere rechnung.lst",
                           "Aktualisiere checklist.lst", "Aktualisiere ueberlassung.lst",
                           "Aktualisiere Standort-Daten", "Aktualisiere Benutzer-Rechte",
                           "Aktualisiere Ihren WorkFlow"}));
    // The same texts without the first: the check for program libraries reaches the main window
    // but not the login window.
    EXPECT_EQ(statuses,
              QStringList({"Überprüfe auf aktualisierte Druckvorlagen", "Aktualisiere rechnung.lst",
                           "Aktualisiere checklist.lst", "Aktualisiere ueberlassung.lst",
                           "Aktualisiere Standort-Daten", "Aktualisiere Benutzer-Rechte",
                           "Aktualisiere Ihren WorkFlow"}));
    ASSERT_FALSE(main->calls.isEmpty());
    // The timer starts after the last label and menu change, and once.
    EXPECT_EQ(main->calls.last(), "timer");
    EXPECT_EQ(main->calls.count("timer"), 1);
    EXPECT_TRUE(haupt->externalListenerTimer()->isActive());

    // The order matters: it matches the language list, where index 2 is "Französisch" (fr) and
    // index 6 "Lettisch" (lv).
    EXPECT_EQ(session().languageCodes, QStringList({"de", "it", "fr", "en", "nl", "pl", "lv"}));
    EXPECT_EQ(updates.requested().size(), 3);
    ASSERT_TRUE(session().rightsConsumer);
    EXPECT_TRUE(Module4::hasRight(Variant(10301)));
    EXPECT_EQ(einkaufMenus, 1);

    // Extension switches and a missing right.
    EXPECT_TRUE(visible("menu_ext_farvio_neufahrzeuge"));
    EXPECT_TRUE(visible("menu_external_finance"));
    EXPECT_FALSE(visible("menu_services"));
    // The user is no administrator, and the reply grants 10301, not 10300.
    EXPECT_FALSE(visible("stammintern"));
    EXPECT_FALSE(visible("Administration"));

    // The to-do list gets the reply's rows as they are.
    ASSERT_TRUE(todo);
    EXPECT_EQ(todo->RecordCount(), 2);
    // Looks the request up by its action because the rights request went to the same service. If
    // there is none, the empty ClientRequest makes the next expectations fail without a crash.
    const ClientRequest todoRequest = [this] {
        for (const ClientRequest &r : service.requests())
            if (r.action() == u"getToDoList")
                return r;
        return ClientRequest{};
    }();
    EXPECT_EQ(todoRequest.module(), "WorkflowController");
    // SetUp deleted the StartUp settings, and without a Workflow setting "0" is sent.
    EXPECT_EQ(todoRequest.param("complete"), "0");

    EXPECT_TRUE(pages.isEmpty());
    // The store was cleared in SetUp, so this history list was created by the run.
    EXPECT_TRUE(settingsStore().value("Fahrzeuge:History").objectAs<BigArray>());
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(StartUpTest, BrowserEmulationIsWrittenAsANumberUnderTheProgramsName) {
    StartUp::init(QStringLiteral("0"));
    const QVariant value = registryValue(
        RegistryHive::CurrentUser,
        QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
                       "FEATURE_BROWSER_EMULATION"),
        QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // The type is checked separately because toUInt() would also turn the text "9999" into the
    // number.
    EXPECT_EQ(value.typeId(), QMetaType::UInt);
    EXPECT_EQ(value.toUInt(), 9999u);
}

TEST_F(StartUpTest, MenusFollowTheAdministratorFlagAndRight10300) {
    struct Case {
        const char *name;
        bool admin;
        const char *right;
        std::vector<const char *> shown;
        std::vector<const char *> hidden;
    };
    const std::vector<const char *> intern = {
        "mandanten", "ma", "standortmenu", "leasingmenu", "insurancemenu", "Kategorienmenu"};
    // The administrator flag opens the entries without any right. Right 10300 opens the parent
    // menu stammintern and just two of the listed entries below it.
    const Case cases[] = {
        {"administrator without the right",
         true,
         "id_1",
         {"stammintern", "Administration", "mandanten", "ma", "standortmenu", "leasingmenu",
          "insurancemenu", "verwasltungfzg", "herstellermenu", "Kategorienmenu"},
         {}},
        {"user with right 10300",
         false,
         "id_10300",
         {"stammintern", "verwasltungfzg", "herstellermenu"},
         {"Administration", "mandanten", "ma", "standortmenu", "leasingmenu", "insurancemenu",
          "Kategorienmenu"}},
        {"user without it", false, "id_1", {}, {"stammintern", "Administration"}},
        // A later administrator login in the same window gets every entry back.
        {"administrator again", true, "id_1", {"stammintern", "Administration", "mandanten"}, {}},
    };
    // The rounds share one window on purpose: the last case has to bring back what the two before
    // it had hidden, so the order of the cases matters.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        session().isAdmin = c.admin;
        // Replaces the reply of the round before; init() asks for the rights anew on each run.
        service.on("RechteController", "getUserClientRechte",
                   ztreply::rows({{{QString::fromLatin1(c.right), "1"}}}));
        StartUp::init(QStringLiteral("0"));
        for (const char *n : c.shown)
            EXPECT_TRUE(visible(n)) << n;
        for (const char *n : c.hidden)
            EXPECT_FALSE(visible(n)) << n;
    }
}

TEST_F(StartUpTest, FailedRightsRequestGrantsNothing) {
    service.on("RechteController", "getUserClientRechte", ztreply::error(3, QStringLiteral("x")));
    StartUp::init(QStringLiteral("0"));
    // A consumer exists even after the error, so hasRight() has something to ask and answers no.
    ASSERT_TRUE(session().rightsConsumer);
    EXPECT_FALSE(Module4::hasRight(Variant(10300)));
    EXPECT_FALSE(visible("stammintern"));
    // Without the extension switches their entries stay hidden.
    EXPECT_FALSE(visible("menu_external_finance"));
    EXPECT_FALSE(visible("menu_ext_farvio_neufahrzeuge"));
    // A failed rights request does not end the sequence; it still gets as far as the timer.
    EXPECT_TRUE(haupt->externalListenerTimer()->isActive());
}

TEST_F(StartUpTest, NewsPageOpensByTheOnlineSettingAndTheLastShownId) {
    struct Case {
        const char *name;
        const char *online; // nullptr: never saved
        const char *lastnews;
        const char *latest;
        bool opens;
    };
    // With online "1" the page opens when the ids differ: "5" and "6" open it, "5" and "5" do not.
    // With "0" it opens for the same id too, but not for the latest id "0". Without an online
    // value it opens even then.
    const Case cases[] = {
        {"options never saved", nullptr, "5", "5", true},
        {"options never saved, no news id", nullptr, "", "0", true},
        {"online, same id", "1", "5", "5", false},
        {"online, newer id", "1", "5", "6", true},
        {"not online, same id", "0", "5", "5", true},
        {"no news", "0", "", "0", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pages.clear();
        statuses.clear();
        // Removes the online value left by SetUp or by the round before. The Options section is
        // not empty in the first two cases, since lastnews is saved below; what they lack is
        // online.
        deleteSetting(QStringLiteral("Options"));
        if (c.online)
            saveSetting(QStringLiteral("Options"), QStringLiteral("online"),
                        QString::fromLatin1(c.online));
        saveSetting(QStringLiteral("Options"), QStringLiteral("lastnews"),
                    QString::fromLatin1(c.lastnews));
        StartUp::init(QString::fromLatin1(c.latest));
        if (!c.opens) {
            EXPECT_TRUE(pages.isEmpty());
            // When no page opens, the stored id must stay as it was.
            EXPECT_EQ(getSetting("Options", "lastnews"), c.lastnews);
            continue;
        }
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pageActions(), QStringList{"news/doDisplayLatest"});
        // Unlike the profile editor, the news page does not block the main window.
        EXPECT_FALSE(recorded::at(pages, 0).modal);
        EXPECT_EQ(recorded::at(pages, 0).params, "");
        EXPECT_EQ(recorded::at(pages, 0).title, "News");
        EXPECT_EQ(statuses.last(), "Lade aktuelle News");
        // The id is stored once the page has been requested, so that the next online start with
        // the same id stays quiet.
        EXPECT_EQ(getSetting("Options", "lastnews"), c.latest);
    }
}

TEST_F(StartUpTest, WorkflowSettingChoosesCompleteOnlyForExactlyOne) {
    // The setting is matched as text: " 1" with a leading blank gives "0", although it could be
    // read as the number 1.
    const std::pair<const char *, const char *> cases[] = {
        {"1", "1"}, {"0", "0"}, {"2", "0"}, {"", "0"}, {" 1", "0"}};
    for (const auto &[setting, complete] : cases) {
        SCOPED_TRACE(setting);
        saveSetting(QStringLiteral("StartUp"), QStringLiteral("Workflow"),
                    QString::fromLatin1(setting));
        StartUp::init(QStringLiteral("0"));
        // The to-do request is the last one init() sends to this service, so last() finds it
        // without a search.
        EXPECT_EQ(service.last().action(), "getToDoList");
        EXPECT_EQ(service.last().param("complete"), complete);
    }
}

TEST_F(StartUpTest, IncompleteProfileOpensTheProfileEditorModally) {
    // One field is spoiled per round and the others stay good, so a round shows that this field
    // alone opens the editor. The null entry leaves the profile complete and must open nothing.
    const std::pair<const char *, const char *> cases[] = {
        {"User:telefon", "1"}, {"User:Passwort", "12345"}, {"User:Vorname", "Ev"},
        {"User:Name", "La"},   {"User:email", ""},         {nullptr, nullptr}};
    for (const auto &[key, value] : cases) {
        SCOPED_TRACE(key ? key : "complete");
        // Undoes the field spoiled in the round before; without it the faults would add up and the
        // last round could not pass.
        completeProfile();
        pages.clear();
        if (key)
            settingsStore().set(QString::fromLatin1(key), QString::fromLatin1(value));
        StartUp::init(QStringLiteral("0"));
        if (!key) {
            EXPECT_TRUE(pages.isEmpty());
            continue;
        }
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pageActions(), QStringList{"MitarbeiterController/doUserEdit"});
        EXPECT_TRUE(recorded::at(pages, 0).modal);
        // 42 is both the session's user id from SetUp and the mitarbeiterid that completeProfile()
        // stores.
        EXPECT_EQ(recorded::at(pages, 0).params, "error=1&mitarbeiterid=42");
        EXPECT_EQ(recorded::at(pages, 0).title, "Benutzerkonto bearbeiten");
    }
}

TEST_F(StartUpTest, TrainingServerMarksTheCaption) {
    // Read before the first run, so the comparison does not depend on the wording of the title.
    const QString caption = haupt->windowTitle();
    StartUp::init(QStringLiteral("0"));
    EXPECT_EQ(haupt->windowTitle(), caption);

    // The key holds the address of the training server. Here it is set to the address the session
    // already uses, and that match adds the suffix; in the run before, without the setting, the
    // title stayed as it was.
    saveSetting(QStringLiteral("Options"), QString::fromLatin1(StartUp::TrainingServerKey),
                server.hostPort());
    StartUp::init(QStringLiteral("0"));
    EXPECT_EQ(haupt->windowTitle(), caption + " SCHULUNGSSYSTEM");
}

TEST_F(StartUpTest, CancelledReportFolderEndsTheSequence) {
    deleteSetting(QStringLiteral("Reports"));
    // An empty answer means the dialog was cancelled. With no Reports setting left, init() has to
    // ask for the folder.
    ReportSync::setFolderChooserForTests([](const QString &) { return QString(); });
    // Shown first, so that isVisible() being false afterwards proves that the window was closed.
    haupt->show();
    // News id "5" would open the news page if the sequence went on, as no id has been stored yet;
    // the empty pages list below therefore means something.
    StartUp::init(QStringLiteral("5"));
    EXPECT_FALSE(haupt->isVisible());
    EXPECT_EQ(service.count(), 0u);
    // Not even the version query was sent: the folder is checked before the first transaction.
    EXPECT_TRUE(tx.received().empty());
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_FALSE(haupt->externalListenerTimer()->isActive());
    EXPECT_FALSE(main->calls.contains("timer"));
}

TEST(StartUpLanguages, ListHoldsTheSevenLanguagesAndSelectsTheStoredOne) {
    // The stored text is an index from 0 to 6. "3" selects entry 3; an empty text, "9" beyond the
    // end and "x", which is no number, fall back to 0.
    const std::pair<const char *, int> cases[] = {{"", 0}, {"3", 3}, {"9", 0}, {"x", 0}};
    for (const auto &[stored, index] : cases) {
        SCOPED_TRACE(stored);
        saveSetting(QStringLiteral("Options"), QStringLiteral("mv_language"),
                    QString::fromLatin1(stored));
        // A new box per round, so the count of 7 is the work of a single fill.
        QComboBox combo;
        StartUp::fillLanguages(&combo);
        ASSERT_EQ(combo.count(), 7);
        EXPECT_EQ(combo.itemText(0), "Deutsch");
        EXPECT_EQ(combo.itemText(2), "Französisch");
        EXPECT_EQ(combo.itemText(6), "Lettisch");
        EXPECT_EQ(combo.currentIndex(), index);
    }
    // No fixture cleans up after this test, so the stored language is removed here.
    deleteSetting(QStringLiteral("Options"));
}

TEST(StartUpRegistry, LoginAndMenuReachTheSequenceAndTheUpdate) {
    // Cleared first, so that entries left by another test cannot satisfy the checks.
    windows::clearRegistry();
    StartUp::registerOperations();
    // init takes a text, the latest news id, while runUpdate takes no argument. A caller that goes
    // by the registered name relies on these kinds.
    EXPECT_EQ(windows::operationKind("StartUp", "init"), windows::ArgKind::Text);
    EXPECT_EQ(windows::operationKind("Module1", "runUpdate"), windows::ArgKind::None);
    windows::clearRegistry();
}
