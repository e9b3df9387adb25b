// The login exchange: the reply of "login" / "doLogin" tested case by case,
// the session taken over, the settings store filled, then the start-up.

#include "shell/login.h"

#include "core/credentials.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/versioncompare.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/codepagecheck.h"
#include "net/consumer.h"
#include "net/web/webmodul.h"
#include "platform/registry/registry.h"
#include "platform/ui/uilanguage.h"
#include "shell/serverlist.h"
#include "shell/startup.h"
#include "shell/translationcache.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace {

const QString kFailedTitle = QStringLiteral("Anmeldung fehlgeschlagen!");

struct PasswordState {
    const char16_t *value;
    const char16_t *message;
    const char16_t *action;
    const char16_t *title;
};

const PasswordState kPasswordStates[] = {
    {u"ZT_PASSWORD_COMPLEXITY",
     u"Ihr Passwort entspricht nicht den Anforderungen. Bitte ändern Sie das Passwort im "
     u"folgenden Dialog.",
     u"doUserEdit", u"Benutzerkonto bearbeiten"},
    {u"ZT_PASSWORD_CHANGE",
     u"Ihr Passwort muss geändert werden. Bitte ändern Sie das Passwort im folgenden Dialog.",
     u"doUserEdit", u"Benutzerkonto bearbeiten"},
    {u"ZT_PASSWORD_MAIL",
     u"Ihr Passwort wurde zurückgesetzt. Bitte fordern Sie das Passwort im folgenden Dialog per "
     u"E-Mail an",
     u"showPasswordReset", u"Passwort Reset"},
};

bool hasScheme(const QString &address) {
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString schemeOf(const QString &address) {
    return hasScheme(address) ? address.left(address.indexOf(QLatin1String("://")) + 3) : QString();
}

// The workstation's entry decides the scheme, not the server: an entry that
// asked for TLS keeps it, so the new address never falls back to plain HTTP.
QString withSchemeOf(const QString &host, const QString &loginAddress) {
    if (host.isEmpty())
        return host;
    const QString bare = hasScheme(host) ? host.mid(host.indexOf(QLatin1String("://")) + 3) : host;
    return schemeOf(loginAddress) + bare;
}

// A message that must not pass the translator: the session's translator is
// set aside while it shows.
void showUntranslated(const QString &text, int buttons, const QString &title) {
    auto translator = std::move(session().translator);
    ZTBox().show(text, buttons, title);
    session().translator = std::move(translator);
}

login::PasswordPageHook &passwordPageHook() {
    static login::PasswordPageHook hook;
    return hook;
}

// A window of its own: the main window is still hidden.
void showPasswordPage(const QString &module, const QString &action, const QString &params,
                      const QString &title) {
    WebModul::create()->showWebModule(module, action, true, params, title);
}

} // namespace

login::PasswordPageHook login::setPasswordPageHook(PasswordPageHook hook) {
    std::swap(passwordPageHook(), hook);
    return hook;
}

void login::processLogin(const QString &strUser, const QString &strPassword,
                         const QString &serverFQDN, std::optional<int> selectedServerEntry) {
    // The terms the dictionary lacks go to the server once the login is
    // done, in one report, not from the event passes that show its progress.
    const ZTTranslator::HoldReports holdReports;
    Session &s = session();
    // 1. Translator and settings of an earlier login are dropped.
    const int language = std::max(selLanguage->currentIndex(), 0);
    auto translator = std::make_shared<ZTTranslator>();
    translator->setLanguage(qint16(language));
    // Dates and Qt's own dialogs in the session language as well.
    uilanguage::apply(StartUp::documentLanguageCodes().value(language));
    s.translator = translator;
    s.settingsStore = std::make_shared<BigArray>();
    credentials().clear();
    const ZTBox box;
    const auto stop = [&s] { s.mandantName.clear(); };
    const auto tr = [](const char *text) { return translateText(QString::fromUtf8(text)); };

    // 2.
    setStatus(QStringLiteral("Checking Credentials"));
    ZTConsumer consumer;
    consumer.initializeAction(s.serverHost, QStringLiteral("login"), QStringLiteral("doLogin"));
    consumer.addParameter(QStringLiteral("user"), strUser);
    consumer.addParameter(QStringLiteral("password"), strPassword);
    consumer.addParameter(QStringLiteral("version"), clientVersion());
    consumer.process();
    setStatus(QString());

    // 3.
    const std::shared_ptr<Recordset> rs = consumer.dataset;
    if (!consumer.hasData || !rs) {
        // Nothing was sent when the user declined the characters the server
        // cannot store: there is no server failure to tell.
        if (consumer.errorMessage == CodePageCheck::refusal())
            return;
        // After the request object's own report of a failed exchange.
        box.show(QStringLiteral("Der Server antwortet nicht!"), ZTBox::vbOKOnly,
                 QStringLiteral("Server-Fehler!"));
        return;
    }
    rs->MoveFirst();
    const auto field = [&rs](const QString &name) { return rs->text(name); };
    // 4.
    if (field(QStringLiteral("status")) != u"OK") {
        box.show(QStringLiteral("Benutzername / Passwortkombination ungültig!"), ZTBox::vbOKOnly,
                 kFailedTitle);
        return;
    }

    // 5. The answer read once; its values are taken over step by step.
    Session answer;
    answer.serverHost = s.serverHost;
    applyLoginAnswer(answer, field);
    s.passwordHash = answer.passwordHash;
    s.mandantName = answer.mandantName;
    s.standortName = answer.standortName;
    s.userId = answer.userId;
    s.userFullName = answer.userFullName;
    s.idMandant = answer.idMandant;

    // 6.
    bool ok = false;
    const qint64 userNumber = s.userId.trimmed().toLongLong(&ok);
    if (s.idMandant <= 0 || !ok || userNumber <= 0) {
        box.show(QStringLiteral("Bei der Anmeldung trat ein Fehler auf. Bitte wenden Sie sich an "
                                "Ihren Administrator."),
                 ZTBox::vbOKOnly, kFailedTitle);
        stop();
        return;
    }

    // 7.
    const QString passwordState = field(QStringLiteral("User:Password:Change"));
    if (!passwordState.isEmpty()) {
        for (const PasswordState &p : kPasswordStates) {
            if (passwordState != QString::fromUtf16(p.value))
                continue;
            box.show(QString::fromUtf16(p.message), ZTBox::vbOKOnly,
                     QStringLiteral("Passwort ändern"));
            const QString module = QStringLiteral("MitarbeiterController");
            const QString action = QString::fromUtf16(p.action);
            const QString title = translateText(QString::fromUtf16(p.title));
            if (const PasswordPageHook &hook = passwordPageHook(); hook)
                hook(module, action, QStringLiteral("error=1"), title);
            else
                showPasswordPage(module, action, QStringLiteral("error=1"), title);
            Text2->clear();
            stop();
            return;
        }
    }

    // 8.
    TranslationCache::load(*translator, s.serverHost,
                           [this](const QString &note) { setStatus(note); });

    // 9.
    setStatus(QString());
    if (s.mandantName.isEmpty() || s.standortName.isEmpty() || s.userId.isEmpty()) {
        box.show(QStringLiteral("Das System konnte keine Identifizierung vornehmen! \r\nSollte "
                                "dieser Fehler erneut auftreten, wenden Sie sich an Ihren "
                                "Systemadministrator"),
                 ZTBox::vbOKOnly, kFailedTitle);
        stop();
        return;
    }

    // 10. An empty or malformed host from the server keeps the old one.
    const QString replyServer = withSchemeOf(answer.serverHost, serverFQDN);
    const bool serverChanged = isValidServerHost(replyServer) && replyServer != serverFQDN;
    const QString oldReportPath = Module4::getReportPath();
    if (isValidServerHost(replyServer))
        s.serverHost = replyServer;
    const QString newReportPath = Module4::getReportPath();

    // 11.
    saveSetting(QStringLiteral("Options"), QStringLiteral("mwst"), field(QStringLiteral("vat")));
    saveSetting(QStringLiteral("Options"), QStringLiteral("Installdir"),
                QCoreApplication::applicationDirPath());

    // 12.
    if (field(QStringLiteral("Message")) == u"1")
        box.show(field(QStringLiteral("message_text")), ZTBox::vbOKOnly,
                 QStringLiteral("Mitteilung Ihres Administrators!"));

    // 13. Versions compare part by part as numbers.
    const QString offered = field(QStringLiteral("Version"));
    const double conflict = field(QStringLiteral("versionskonflikt")).trimmed().toDouble(&ok);
    bool update = false;
    if (ok && conflict == 1.0) {
        box.show(QStringLiteral("Ein Software-Update ist notwendig. Die Update-Software wird "
                                "aufgerufen und die notwendigen Anpassungen vorgenommen."),
                 ZTBox::vbOKOnly, QStringLiteral("Versions-Konflikt"));
        update = true;
    } else if (!offered.trimmed().isEmpty() && isNewerVersion(offered, clientVersion())) {
        update = box.show(QStringLiteral("Es liegt eine neuere Software-Version vor. Dies ist "
                                         "kein Pflicht-Update. Sie können das Update auch zu "
                                         "einem späteren Zeitpunkt durchführen. Möchten Sie das "
                                         "Update jetzt durchführen?"),
                          ZTBox::vbYesNo, QStringLiteral("Update durchführen?")) == ZTBox::vbYes;
    }
    if (update) {
        settingsStore().setFieldValue({QStringLiteral("Version")}, Variant(offered));
        setStatus(tr("Aktualisiere Update-Software"));
        // Ends the program once the setup program runs; returns on failure.
        windows::call(QStringLiteral("Module1"), QStringLiteral("runUpdate"));
        stop();
        return;
    }

    // 14. The server list follows the server's own name.
    if (selectedServerEntry) {
        const int entry = *selectedServerEntry;
        if (serverChanged) {
            if (!oldReportPath.isEmpty() && !newReportPath.isEmpty() &&
                oldReportPath != newReportPath && QFileInfo(oldReportPath).isDir() &&
                !QFileInfo::exists(newReportPath))
                QDir().rename(oldReportPath, newReportPath);
            ServerList::writeAddress(entry, replyServer);
            setStatus(QString());
            showUntranslated(QStringLiteral("Der FQDN des Servers hat sich geändert. Bitte melden "
                                            "Sie sich erneut an!"),
                             ZTBox::vbOKOnly | ZTBox::vbInformation, QStringLiteral("Hinweis"));
            stop();
            return;
        }
        ServerList::writeName(entry, field(QStringLiteral("servername")));
    }

    // 15.
    s.isAdmin = answer.isAdmin;
    s.vatInclusive = answer.vatInclusive;
    setStatus(tr("Übernehme Konfiguration"));
    s.paymentDays = answer.paymentDays;

    // 16. Every field under its own name; the typed password stays out of
    // the store, in the credential holder only.
    BigArray &store = settingsStore();
    for (const QString &name : rs->fieldNames())
        store.setFieldValue({name}, rs->value(name));
    store.setFieldValue({QStringLiteral("user:id")}, Variant(s.userId));
    store.setFieldValue({QStringLiteral("user:name")}, Variant(s.userFullName));
    credentials().setPassword(strPassword);

    // 17.
    if (HauptInterface *main = mainWindow()) {
        main->widget()->setEnabled(true);
        main->setStatusPanel(
            3, tr("Benutzer") + u' ' + s.userFullName + u' ' + tr("auf Server") + u' ' +
                   field(QStringLiteral("servername")) + QStringLiteral(", ") + tr("Standort") +
                   u' ' + store.text(QStringLiteral("User:Standort")) + QStringLiteral(", ") +
                   tr("Mandant") + u' ' + store.text(QStringLiteral("User:Mandant")));
    }

    // 18., 19.
    setStatus(tr("Lade Zantor"));
    const QString latestNews = field(QStringLiteral("latestNews"));
    if (windows::hasOperation(QStringLiteral("StartUp"), QStringLiteral("init")))
        windows::call(QStringLiteral("StartUp"), QStringLiteral("init"), Variant(latestNews));

    // 20.
    close();
}
