/*
 * Runs the login against a server inside the test process and records what the login sets off.
 * SetUp starts the server, points the settings and the session at it and registers recorders in
 * place of the real follow-up steps. A test lays the reply with answerLogin, starts the exchange
 * with runLogin and then reads the requests, the boxes and the recorded calls. The reply has to be
 * laid first, because the exchange is finished when runLogin returns. Settings, session,
 * credentials and the window registry belong to the process, so they are reset around each test.
 */
#pragma once

// A workstation with one server entry pointing at the stand-in server, the
// password page, start-up and update recorded instead of run, and every box
// answered from a queue.

#include "core/credentials.h"
#include "core/session.h"
#include "core/systempfade.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/consumer.h"
#include "platform/registry/registry.h"
#include "shell/login.h"
#include "support/clientservice.h"
#include "support/shownwindows.h"
#include "support/standin_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QStringList>

#include <map>
#include <optional>

// One call of the password page hook. Calls are kept in order, so a test can count the pages as
// well as compare their arguments.
struct PasswordPageCall {
    QString module, action, params, title;
};

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *section : {"Server", "Login", "Options", "Reports"})
            deleteSetting(QString::fromLatin1(section));
        // Files left under this folder by an earlier test could otherwise influence the next one.
        QDir(SystemPfade::spezialOrdnerPfad(SystemPfade::LocalAppData) + QStringLiteral("/Zantor"))
            .removeRecursively();
        // The server starts first because its host and port go into the settings and the session
        // below.
        server.start();
        saveSetting(QStringLiteral("Server"), QStringLiteral("server_name"),
                    QStringLiteral("Zentrale"));
        saveSetting(QStringLiteral("Server"), QStringLiteral("server_ip"), server.hostPort());
        session() = Session();
        session().serverHost = server.hostPort();
        credentials().clear();
        // The hook and the two operations below capture this fixture, so TearDown has to remove
        // them before it is destroyed.
        login::setPasswordPageHook([this](const QString &module, const QString &action,
                                          const QString &params, const QString &title) {
            passwordPages.push_back({module, action, params, title});
        });
        // The text received is the latestNews field of the answer: with loginRow unchanged,
        // startUps becomes {"77"}.
        windows::registerOperation(QStringLiteral("StartUp"), QStringLiteral("init"),
                                   windows::ArgKind::Text,
                                   [this](const Variant &news) { startUps << news.toString(); });
        windows::registerOperation(QStringLiteral("Module1"), QStringLiteral("runUpdate"),
                                   windows::ArgKind::None, [this](const Variant &) { ++updates; });
        // A dictionary of just two terms. "Benutzer" and "Mandant" come out translated, while
        // other captions stay German and count as missing.
        service.on(QStringLiteral("Login"), QStringLiteral("getTranslation"),
                   ztreply::rows({{{QStringLiteral("Text"), QStringLiteral("Benutzer")},
                                   {QStringLiteral("trans"), QStringLiteral("User")}},
                                  {{QStringLiteral("Text"), QStringLiteral("Mandant")},
                                   {QStringLiteral("trans"), QStringLiteral("Tenant")}}}));
    }
    void TearDown() override {
        if (login *w = login::existingInstance())
            w->close();
        // Destroys the closed dialog while the hook and the registry are still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        login::setPasswordPageHook({});
        windows::clearRegistry();
        credentials().clear();
        session() = Session();
    }

    // A good answer of "login"/"doLogin"; a value std::nullopt drops the field.
    ztreply::Row loginRow(const std::map<QString, std::optional<QString>> &changes = {}) const {
        // The defaults lead straight to a finished login: Version equals the client's own, so no
        // update is offered, and Server equals the address in use, so no new login is asked for.
        // "1.0" and "True" are there to test how the flags are read.
        ztreply::Row row = {
            {QStringLiteral("status"), QStringLiteral("OK")},
            {QStringLiteral("User:Passwort"), QStringLiteral("9aba14a16b0e662877ad6d8a787ff4d1")},
            {QStringLiteral("mandant"), QStringLiteral("Muster GmbH")},
            {QStringLiteral("standort"), QStringLiteral("Hamburg")},
            {QStringLiteral("userid"), QStringLiteral("12")},
            {QStringLiteral("vorname"), QStringLiteral("Erika")},
            {QStringLiteral("nachname"), QStringLiteral("Muster")},
            {QStringLiteral("id_mandant"), QStringLiteral("3")},
            {QStringLiteral("User:Password:Change"), QString()},
            {QStringLiteral("Server"), server.hostPort()},
            {QStringLiteral("servername"), QStringLiteral("Zentrale Hamburg")},
            {QStringLiteral("vat"), QStringLiteral("19")},
            {QStringLiteral("Message"), QStringLiteral("0")},
            {QStringLiteral("message_text"), QString()},
            {QStringLiteral("versionskonflikt"), QStringLiteral("0")},
            {QStringLiteral("Version"), clientVersion()},
            {QStringLiteral("is_admin"), QStringLiteral("1.0")},
            {QStringLiteral("vat_inclusive"), QStringLiteral("True")},
            {QStringLiteral("zahlungsziel"), QStringLiteral("14")},
            {QStringLiteral("latestNews"), QStringLiteral("77")},
            {QStringLiteral("User:Standort"), QStringLiteral("Hamburg-Nord")},
            {QStringLiteral("User:Mandant"), QStringLiteral("Muster Vermietung")},
            {QStringLiteral("Server.Net"), QStringLiteral("api.zantor.example")},
            {QStringLiteral("Formulare:Rechnung:asPDF"), QStringLiteral("2")},
        };
        // A known field is erased for std::nullopt and otherwise replaced; an unknown one is
        // appended if it has a value. {"status", std::nullopt} removes the field, while
        // {"standort", ""} keeps it with empty text.
        for (const auto &[name, value] : changes) {
            auto it = std::find_if(row.begin(), row.end(),
                                   [&name](const auto &f) { return f.first == name; });
            if (it != row.end() && !value)
                row.erase(it);
            else if (it != row.end())
                it->second = *value;
            else if (value)
                row.emplace_back(name, *value);
        }
        return row;
    }
    void answerLogin(const std::map<QString, std::optional<QString>> &changes = {}) {
        service.on(QStringLiteral("login"), QStringLiteral("doLogin"),
                   ztreply::rows({loginRow(changes)}));
    }
    // As Anmelden calls it for server entry `entry`.
    void runLogin(std::optional<int> entry = 0, const QString &password = kPassword) {
        // An earlier run may have moved the session to another host, so it is pointed back at the
        // test server first.
        session().serverHost = server.hostPort();
        login::instance()->processLogin(QStringLiteral("erika"), password, server.hostPort(),
                                        entry);
    }
    // Adds up the comparisons as 0 or 1. The case of the action is ignored and the module is not
    // looked at.
    size_t requestsFor(const char *action) const {
        size_t n = 0;
        for (const ClientRequest &r : service.requests())
            n += r.action().compare(QLatin1String(action), Qt::CaseInsensitive) == 0;
        return n;
    }

    static inline const QString kPassword = QStringLiteral("Geheim#2026!");

    // Declared before service, which holds on to it: members are built in this order and destroyed
    // in reverse.
    StandInServer server;
    ClientService service{server};
    ZTBoxAnswers answers;
    ShownWindows shown;
    std::vector<PasswordPageCall> passwordPages;
    QStringList startUps;
    int updates = 0;
};
