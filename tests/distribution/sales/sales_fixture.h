#pragma once

// A logged-in session of the distribution edition in a real main window:
// the REST API on the stand-in server (TLS with the test CA, tokens), the
// client service for the pickers, every message box, file dialog, selection
// dialog and calendar answered by the test, and the web modules and the
// calls of other windows recorded instead of shown.

#include "core/bigarray.h"
#include "core/credentials.h"
#include "core/dialog.h"
#include "core/filedialog.h"
#include "core/haupt_iface.h"
#include "core/kalender.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "distribution/sales/registration.h"
#include "net/ztconsumer.h"
#include "net/ztnetconsumer.h"
#include "platform/registry/registry.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt.h"
#include "shell/haupt_services.h"
#include "shell/ztwindow.h"
#include "support/clientservice.h"
#include "support/dialogdriver.h"
#include "support/layoutcheck.h"
#include "support/restserver.h"
#include "support/shownwindows.h"
#include "support/standin_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// googletest finds this overload through the argument's namespace and uses it in failure messages,
// which then show the text as UTF-8 instead of a list of characters.
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

using Query = std::vector<std::pair<QString, QString>>;

class SalesTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        // Amounts and dates as a German workstation shows them.
        Session &s = session();
        // Assigned as a whole before the single fields are set, so nothing from an earlier test
        // survives; s still refers to the same global object.
        s = Session();
        s.serverHost = server.hostPort();
        s.userId = QStringLiteral("4711");
        s.passwordHash = QStringLiteral("0123abcd");
        s.mandantName = QStringLiteral("Demo Nutzfahrzeuge GmbH");
        s.idMandant = 1;
        // A new store for each test keeps settings written by one test out of the next.
        s.settingsStore = std::make_shared<BigArray>();
        saveSetting(QStringLiteral("Options"), QStringLiteral("CAFile"), StandInServer::caFile());
        settingsStore().set(QStringLiteral("Server.Net"), rest.hostPort());
        settingsStore().set(QStringLiteral("User:Anmeldename"), QStringLiteral("u"));
        settingsStore().set(QStringLiteral("Mandant:mandantid"), QStringLiteral("1"));
        credentials().setPassword(QStringLiteral("p"));
        ZTConsumer::setTimeouts(http::Timeouts{});
        ZTNetConsumer::setTimeouts();
        // This hook and the next capture the fixture, so TearDown() must take them out before the
        // fixture is gone.
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            webModules.push_back(r);
            return QString();
        });
        filedialog::setTestHook([this](const FileDialogRequest &r) -> std::optional<QStringList> {
            fileDialogs.push_back(r);
            // No prepared answer counts as a cancelled dialog, the same as a prepared nullopt. The
            // request is recorded in both cases.
            if (fileAnswers.empty())
                return std::nullopt;
            // Copied before erase(), which would leave a reference to the front element dangling.
            const std::optional<QString> a = fileAnswers.front();
            fileAnswers.erase(fileAnswers.begin());
            return a ? std::optional<QStringList>(QStringList{*a}) : std::nullopt;
        });
        haupt = std::make_unique<Haupt>();
        haupt->resize(1500, 1000);
        haupt->show();
        // Comes last in SetUp(), so a test that registers an operation or opener under one of
        // these names does so afterwards.
        distsales::registerWindows();
    }
    void TearDown() override {
        // The hooks go first, so that nothing opened or closed during the clean-up calls back into
        // the test.
        Dialog::setShowHook({});
        Kalender::setShowHook({});
        filedialog::setTestHook({});
        shell::setWebModuleHookForTests({});
        if (QMdiArea *area = haupt->findChild<QMdiArea *>())
            area->closeAllSubWindows();
        // deleteLater() only posts an event and no event loop runs here, so the deletions are sent
        // by hand. This first pass destroys the closed windows while the main window still exists;
        // the second one takes what the main window's own destruction has queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        haupt.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The operations made by record() hold references into recorded, which dies with the
        // fixture, so they must not stay registered.
        windows::clearRegistry();
        credentials().clear();
        deleteSetting(QStringLiteral("Options"));
        session() = Session();
    }

    // Records the calls of another window's operation instead of opening it.
    std::vector<QString> &record(const char *window, const char *operation,
                                 windows::ArgKind kind = windows::ArgKind::Id) {
        // A std::map never moves its elements, so the reference held by the lambda and the one
        // returned both stay valid when further operations are recorded.
        auto &calls = recorded[std::string(window) + "." + operation];
        windows::registerOperation(QLatin1String(window), QLatin1String(operation), kind,
                                   [&calls](const Variant &v) { calls.push_back(v.toString()); });
        return calls;
    }

    void reply(const std::string &method, const std::string &path, const std::string &json,
               int status = 200) {
        // Paths are given without the common prefix: "qfleet/offers/501" is scripted as
        // "/api/qfleet/offers/501". requestsTo() adds the same prefix.
        rest.script(method, "/api/" + path, {status, json, "application/json", {}});
    }
    std::vector<RecordedRequest> requestsTo(const std::string &path) const {
        return rest.requestsTo("/api/" + path);
    }
    // The query of a request as sent, pairs in order, decoded.
    static Query query(const RecordedRequest &r) {
        Query out;
        const std::string &target = r.rawTarget;
        const size_t q = target.find('?');
        if (q == std::string::npos)
            return out;
        for (const QString &pair :
             QString::fromStdString(target.substr(q + 1)).split(u'&', Qt::SkipEmptyParts)) {
            // Split before decoding, so an encoded separator stays inside its value: "a=b%3Dc"
            // gives the pair a and "b=c". Only percent codes are decoded; a plus sign stays a plus
            // sign.
            const qsizetype eq = pair.indexOf(u'=');
            out.emplace_back(QUrl::fromPercentEncoding(pair.left(eq).toUtf8()),
                             QUrl::fromPercentEncoding(pair.mid(eq + 1).toUtf8()));
        }
        return out;
    }
    static QJsonObject body(const RecordedRequest &r) {
        // A body that is no JSON object, such as an array or broken text, gives an empty object,
        // so a test on a missing key should also check that the body has others.
        return QJsonDocument::fromJson(r.body).object();
    }
    // The keys of an object in the order they were sent.
    static QStringList keysInOrder(const QByteArray &json, const QString &objectKey = QString());

    // The rights answer of the start-up: these object rights set to 1.
    void grantRights(const std::vector<QString> &rights) {
        // One row holds all rights as columns. A right that is not listed is absent from the row
        // and not sent as 0.
        ztreply::Row row{{QStringLiteral("id_1"), QStringLiteral("0")}};
        for (const QString &r : rights)
            row.emplace_back(r, QStringLiteral("1"));
        service.on(QStringLiteral("RechteController"), QStringLiteral("getUserClientRechte"),
                   ztreply::rows({row}));
        // The answer is fetched through a real consumer and not built by hand, so the rights reach
        // the session in the form the windows read.
        auto c = std::make_shared<ZTConsumer>();
        c->initializeAction(session().serverHost, QStringLiteral("RechteController"),
                            QStringLiteral("getUserClientRechte"));
        c->process();
        session().rightsConsumer = c;
    }

    // The calendar answers with that date (nullopt: closed without a choice).
    static void calendarAnswers(std::optional<QDate> date) {
        // The date is captured by value because the hook runs after this function has returned. It
        // stays installed for later calendars until it is replaced or TearDown() clears it.
        Kalender::setShowHook([date](Kalender &k) {
            if (!date) {
                k.close();
                return;
            }
            k.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))->setSelectedDate(*date);
            k.findChild<QToolButton *>(QStringLiteral("Command1"))->click();
        });
    }

    template <class T> static T *control(QWidget *w, const QString &name) {
        T *c = w->findChild<T *>(name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
        // function that returns one. The caller still gets the null pointer.
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Destroys windows that were closed with deleteLater(), so that a later findChildren() no
    // longer returns them.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Must be declared before service, which is constructed from it.
    StandInServer server;
    ClientService service{server};
    RestServer rest;
    ShownWindows shown;
    ZTBoxAnswers answers;
    std::unique_ptr<Haupt> haupt;
    std::vector<shell::WebModuleRequest> webModules;
    std::vector<FileDialogRequest> fileDialogs;
    // Answers are used up from the front, one per dialog; nullopt stands for a cancel.
    std::vector<std::optional<QString>> fileAnswers;
    std::map<std::string, std::vector<QString>> recorded;
};

// Returns the keys of the outermost object, or of the object under objectKey. For
// {"a":{"b":1},"c":2} that is a and c without an objectKey, and b with the objectKey "a".
inline QStringList SalesTest::keysInOrder(const QByteArray &json, const QString &objectKey) {
    // A small scan of the top level (or of one nested object) that keeps the
    // order, which QJsonObject does not.
    QStringList keys;
    const QString text = QString::fromUtf8(json);
    int depth = 0;
    bool inString = false;
    int wantDepth = 1;
    qsizetype start = 0;
    if (!objectKey.isEmpty()) {
        // Matches only compact JSON with no space around the colon, and takes the first object of
        // that name at any depth. If there is none, the list is empty.
        start = text.indexOf(u'"' + objectKey + QStringLiteral("\":{"));
        if (start < 0)
            return keys;
        start = text.indexOf(u'{', start);
        depth = 0;
    }
    QString current;
    bool readingKey = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            if (c == u'\\') {
                // The character after a backslash is taken as it is, so an escaped quote does not
                // end the string.
                current += text[++i];
                continue;
            }
            if (c == u'"') {
                inString = false;
                // A string is a key only if a colon follows at once. Depth 1 is right for both
                // uses, since the scan of a nested object starts at its own brace with depth 0.
                if (readingKey && depth == wantDepth && i + 1 < text.size() && text[i + 1] == u':')
                    keys << current;
                readingKey = false;
                continue;
            }
            current += c;
            continue;
        }
        if (c == u'"') {
            inString = true;
            readingKey = true;
            current.clear();
        } else if (c == u'{' || c == u'[') {
            // Arrays count as a level too, which keeps the keys of objects inside them out of the
            // result.
            ++depth;
        } else if (c == u'}' || c == u']') {
            --depth;
            // Stops at the end of the nested object; otherwise the keys of a later sibling object
            // would reach depth 1 and be added.
            if (!objectKey.isEmpty() && depth == 0)
                break;
        }
    }
    return keys;
}
