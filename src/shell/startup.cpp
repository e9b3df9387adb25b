/*
 * Runs the steps that follow a login, one after another on the calling thread, and leaves the main
 * window ready for use. The order matters: rights are fetched before the menus are set from them,
 * and the external listener starts at the end. Steps share their results through the session and
 * the settings store, while other windows are reached by name through the registry and skipped
 * when they have not registered. Only a missing main window or a refused report folder ends the
 * sequence early.
 */
#include "shell/startup.h"

#include "core/bigarray.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/zttranslator.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/registry/registry.h"
#include "shell/haupt_services.h"
#include "shell/programupdate.h"
#include "shell/reportsync.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include <memory>

namespace {

const QString kOptions = QStringLiteral("Options");

void setLoginStatus(const QString &text) {
    // The login dialog need not exist at this point; without its operation the text is simply
    // dropped.
    if (windows::hasOperation(QStringLiteral("login"), QStringLiteral("setStatus")))
        windows::call(QStringLiteral("login"), QStringLiteral("setStatus"), Variant(text));
}

void setMenu(HauptInterface *main, const char *name, bool visible) {
    main->setMenuVisible(QString::fromLatin1(name), visible);
}

// A value that does not convert to a number counts as 0, which hides the menus that depend on it.
double storeNumber(const QString &key) {
    bool ok = false;
    const double n = settingsStore().value(key).toDouble(&ok);
    return ok ? n : 0;
}

// Step 13. Every listed entry gets its state explicitly, so that a second
// login in the same main window does not keep the previous user's menus.
void applyRightsMenus(HauptInterface *main) {
    const bool admin = session().isAdmin;
    // For an administrator this is false without the right being looked up, so the six menus below
    // stay visible. A user with right 10300 sees "stammintern" but not those six; a user without
    // it sees the six but not "stammintern".
    const bool right10300 = !admin && Module4::hasRight(Variant(10300));
    setMenu(main, "stammintern", admin || right10300);
    setMenu(main, "Administration", admin);
    for (const char *name :
         {"mandanten", "ma", "standortmenu", "leasingmenu", "insurancemenu", "Kategorienmenu"})
        setMenu(main, name, !right10300);
    setMenu(main, "verwasltungfzg", true);
    setMenu(main, "herstellermenu", true);
}

bool profileIncomplete() {
    const BigArray &store = settingsStore();
    const auto shorter = [&store](const char *key, int limit) {
        return store.text(QString::fromLatin1(key)).size() < limit;
    };
    // One short field is enough to report the profile as incomplete. The limits are minimum
    // lengths, so a first name of two characters fails and one of three passes.
    return shorter("User:telefon", 2) || shorter("User:email", 2) || shorter("User:Passwort", 6) ||
           shorter("User:Vorname", 3) || shorter("User:Name", 3);
}

// Decides whether the news page opens. With "17" as the latest news, "17" stored and "online" at 1
// it stays closed; another stored value or "online" at 0 opens it. An unusable "online" value is
// decided first, so the page then opens even when latestNews is empty.
bool newsDue(const QString &latestNews) {
    bool onlineOk = false;
    const double online =
        getSetting(kOptions, QStringLiteral("online")).trimmed().toDouble(&onlineOk);
    // Without a usable "online" value the condition cannot be evaluated,
    // and the page opens.
    if (!onlineOk)
        return true;
    bool ok = false;
    const double latest = latestNews.trimmed().toDouble(&ok);
    if (!ok || latest <= 0)
        return false;
    // The number was needed only for the range check; the comparison uses the untrimmed text, so
    // "17" and "17.0" count as different news.
    return latestNews != getSetting(kOptions, QStringLiteral("lastnews")) || online != 1;
}

} // namespace

const QStringList &StartUp::documentLanguageCodes() {
    // The position in this list is the language index, so the order must match the names that
    // fillLanguages adds.
    static const QStringList codes = {
        QStringLiteral("de"), QStringLiteral("it"), QStringLiteral("fr"), QStringLiteral("en"),
        QStringLiteral("nl"), QStringLiteral("pl"), QStringLiteral("lv")};
    return codes;
}

void StartUp::fillLanguages(QComboBox *combo) {
    if (!combo)
        return;
    // Items are appended and the stored index counts from the top, so the combo box has to arrive
    // empty.
    for (const char *name : {"Deutsch", "Italienisch", "Französisch", "Englisch", "Niederländisch",
                             "Polnisch", "Lettisch"})
        combo->addItem(translateText(QString::fromUtf8(name)));
    bool ok = false;
    const int stored = getSetting(kOptions, QStringLiteral("mv_language")).trimmed().toInt(&ok);
    // Text that is no whole number and values outside 0 to 6 select the first language; a stored
    // "7" therefore gives German.
    combo->setCurrentIndex(ok && stored >= 0 && stored < 7 ? stored : 0);
}

void StartUp::progress(const QString &label, const QString &loginStatus) {
    if (HauptInterface *main = mainWindow())
        main->setInitProcess(label);
    setLoginStatus(loginStatus);
    // This delivers all pending events, not only repaints, so handlers of other windows can run
    // between two steps of init.
    QCoreApplication::processEvents();
}

void StartUp::registerOperations() {
    windows::registerOperation(QStringLiteral("StartUp"), QStringLiteral("init"),
                               windows::ArgKind::Text,
                               [](const Variant &latestNews) { init(latestNews.toString()); });
    ProgramUpdate::registerOperation();
}

// Expects the main window to exist already; without it the call returns before the session is
// touched.
void StartUp::init(const QString &latestNews) {
    HauptInterface *main = mainWindow();
    if (!main)
        return;
    Session &s = session();

    // 1.
    main->setInitProcess(QStringLiteral("Überprüfe auf neue Programm-Bibliotheken"));
    main->setStartPanelVisible(false);
    QCoreApplication::processEvents();

    // 2. No Windows version to ask for: the modern platform's paths count.
    s.windowsVersion = 1000;

    // 3.
    s.languageCodes = documentLanguageCodes();

    // 4. The login status gets this one untranslated.
    const QString reportsText = QStringLiteral("Überprüfe auf aktualisierte Druckvorlagen");
    progress(reportsText, reportsText);
    // Leaving here skips all later steps, so neither the rights request nor the external listener
    // is started.
    if (!ReportSync::checkReportFolder())
        return;
    ReportSync::synchronise();

    // 5.
    ReportSync::loadLocationData();

    // 6.
    const QString training = getSetting(kOptions, QString::fromLatin1(TrainingServerKey)).trimmed();
    // Host names are compared without regard to case or outer spaces. The check on the title's end
    // keeps a second login in the same window from adding the suffix twice.
    if (!training.isEmpty() && s.serverHost.trimmed().compare(training, Qt::CaseInsensitive) == 0 &&
        !main->widget()->windowTitle().endsWith(QLatin1String(" SCHULUNGSSYSTEM")))
        main->widget()->setWindowTitle(main->widget()->windowTitle() +
                                       QStringLiteral(" SCHULUNGSSYSTEM"));

    // 7. Kept whatever the outcome: a failed request leaves no right granted.
    progress(QStringLiteral("Aktualisiere Benutzer-Rechte"),
             translateText(QStringLiteral("Aktualisiere Benutzer-Rechte")));
    // Held by a shared pointer because the session keeps the consumer after init returns; a later
    // login puts a new one in its place.
    auto rights = std::make_shared<ZTConsumer>();
    rights->initializeAction(s.serverHost, QStringLiteral("RechteController"),
                             QStringLiteral("getUserClientRechte"));
    rights->process();
    s.rightsConsumer = rights;

    // 8.
    if (windows::hasOperation(QStringLiteral("EinkaufModule"), QStringLiteral("initMenus")))
        windows::call(QStringLiteral("EinkaufModule"), QStringLiteral("initMenus"));

    // 9.
    main->setMenuVisible(QStringLiteral("menu_external_finance"),
                         storeNumber(QStringLiteral("Ext:Finanzierung")) != 0);

    // 10.
    if (s.translator)
        s.translator->translateForm(main->widget(), false);

    // 11.
    progress(QStringLiteral("Aktualisiere Ihren WorkFlow"),
             translateText(QStringLiteral("Aktualisiere Ihren WorkFlow")));
    ZTConsumer todo;
    todo.initializeAction(s.serverHost, QStringLiteral("WorkflowController"),
                          QStringLiteral("getToDoList"));
    // Only the exact setting "1" asks for the complete list; an empty or different value sends
    // "0".
    todo.addParameter(QStringLiteral("complete"),
                      getSetting(QStringLiteral("StartUp"), QStringLiteral("Workflow")) == u"1"
                          ? QStringLiteral("1")
                          : QStringLiteral("0"),
                      0);
    todo.process();
    // The request goes out in any case; only the hand-over depends on a reply with data and on a
    // registered receiver.
    if (todo.hasData && todo.dataset &&
        windows::hasOperation(QStringLiteral("messages"), QStringLiteral("addMessages")))
        windows::call(QStringLiteral("messages"), QStringLiteral("addMessages"),
                      Variant(todo.dataset));

    // 12.
    if (newsDue(latestNews)) {
        setLoginStatus(translateText(QStringLiteral("Lade aktuelle News")));
        // Lets the new status text appear before the page is opened.
        QCoreApplication::processEvents();
        shell::WebModuleRequest news;
        news.module = QStringLiteral("news");
        news.action = QStringLiteral("doDisplayLatest");
        news.title = translateText(QStringLiteral("News"));
        shell::showWebModule(news);
        // Stored exactly as received, since newsDue compares the raw text. With the same news and
        // "online" at 1, the next login does not open the page again.
        saveSetting(kOptions, QStringLiteral("lastnews"), latestNews);
    }

    // 13.
    applyRightsMenus(main);

    // 14. Kept for the settings of the embedded browser; nothing reads it on
    // this platform yet.
    setRegistryValue(RegistryHive::CurrentUser,
                     QStringLiteral("Software\\Microsoft\\Internet "
                                    "Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION"),
                     QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                     QVariant(int(9999)), QVariant(false));

    // 15.
    main->setStartPanelVisible(false);

    // 16. Only a well-formed id goes into the page's parameters.
    if (profileIncomplete()) {
        // An incomplete profile without a usable id opens no page, and the start-up goes on.
        if (const auto id =
                windows::parseId(settingsStore().value(QStringLiteral("User:mitarbeiterid")))) {
            shell::WebModuleRequest profile;
            profile.module = QStringLiteral("MitarbeiterController");
            profile.action = QStringLiteral("doUserEdit");
            profile.modal = true;
            profile.params = QStringLiteral("error=1&mitarbeiterid=") + QString::number(*id);
            profile.title = translateText(QStringLiteral("Benutzerkonto bearbeiten"));
            shell::showWebModule(profile);
        }
    }

    // 17., 18.
    main->setMenuVisible(QStringLiteral("menu_services"),
                         storeNumber(QStringLiteral("additionalmenu")) > 0);
    // This menu and the one before it need a value above zero, while step 9 accepts any value
    // other than zero: -1 hides these two but would show the finance menu.
    main->setMenuVisible(QStringLiteral("menu_ext_farvio_neufahrzeuge"),
                         storeNumber(QStringLiteral("Ext:farvio:Neuwagen")) > 0);

    // 19.
    settingsStore().set(QStringLiteral("Fahrzeuge:History"), Variant(std::make_shared<BigArray>()));

    // 20. Last, so that no hand-off command runs before the session is ready.
    main->startExternalListener();
}
