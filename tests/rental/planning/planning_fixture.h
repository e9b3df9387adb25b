#pragma once

// A logged-in session in a main window against the stand-in server: the
// client service (scripted per test), the server's pages (one per action,
// every GET recorded), the vehicle and customer searches standing in under
// their registry names and answering into Tag, and the selection dialog
// driven by the test.

#include "core/bigarray.h"
#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/kalender.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "rental/replyrows.h"
#include "shell/haupt.h"
#include "shell/haupt_services.h"
#include "support/clientservice.h"
#include "support/dialogdriver.h"
#include "support/shownwindows.h"
#include "support/standin_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

// The server's web pages by action; the page of an unknown action is empty.
class ServerPages {
public:
    explicit ServerPages(StandInServer &server) {
        server.route(
            "GET", ZTConsumer::kPath, [this](const httplib::Request &req, httplib::Response &res) {
                std::lock_guard lock(mutex_);
                const auto it = pages_.find(req.get_param_value("action"));
                res.set_content(it == pages_.end() ? "<html><body></body></html>" : it->second,
                                "text/html; charset=utf-8");
            });
    }
    void set(const std::string &action, const std::string &html) {
        std::lock_guard lock(mutex_);
        pages_[action] = html;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> pages_;
};

// The components page with the protocol the offer window relies on.
inline const char *kComponentsPage = R"(<html><head><script>
var validation_error = '';
var selectorShown = 0;
function client_validate() { validation_error = document.getElementById('fehler').value; }
function showBausteinSelector() { selectorShown++; }
</script></head><body>
<input id="fehler" type="hidden" value="">
<input class="zt_input" type="checkbox" name="baustein_12" checked>
<input class="zt_input" name="baustein_menge" value="2">
</body></html>)";

class PlanningTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        Session &s = session();
        s = Session();
        s.serverHost = server.hostPort();
        s.userId = QStringLiteral("4711");
        s.passwordHash = QStringLiteral("0123abcd");
        s.mandantName = QStringLiteral("Muster Vermietung GmbH");
        s.idMandant = 3;
        s.userFullName = QStringLiteral("Dora Demo");
        s.settingsStore = std::make_shared<BigArray>();
        BigArray &store = *s.settingsStore;
        store.set(QStringLiteral("User:mitarbeiterid"), Variant("4711"));
        store.set(QStringLiteral("User:Name"), Variant("Dora Demo"));
        store.set(QStringLiteral("User:id_standort"), Variant("5"));
        store.set(QStringLiteral("User:standort_label"), Variant("Hamburg"));
        ZTConsumer::setTimeouts(http::Timeouts{});
        pages.set("getBausteineTab", kComponentsPage);
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            webModules.push_back(r);
            return QString();
        });
        windows::registerOperation(
            QStringLiteral("fzauswahl"), QStringLiteral("getFahrzeugAuswahl"),
            windows::ArgKind::Text, [this](const Variant &args) {
                vehicleSearch = args.objectAs<Module4::FahrzeugAuswahlArgs>();
                if (vehicleAnswer)
                    mainWindow()->setTag(*vehicleAnswer);
            });
        windows::registerOpener(QStringLiteral("Kundenauswahl"), [this] {
            if (customerAnswer)
                mainWindow()->setTag(*customerAnswer);
        });
        haupt = std::make_unique<Haupt>();
        haupt->resize(1400, 1000);
        haupt->show();
    }
    void TearDown() override {
        Dialog::setShowHook({});
        Kalender::setShowHook({});
        shell::setWebModuleHookForTests({});
        if (QMdiArea *area = haupt->findChild<QMdiArea *>())
            area->closeAllSubWindows();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != haupt.get())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        haupt.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows::clearRegistry();
        session() = Session();
    }

    // Requests of one module/action, in order.
    std::vector<ClientRequest> requestsOf(const QString &module, const QString &action) const {
        std::vector<ClientRequest> out;
        for (const ClientRequest &r : service.requests())
            if (r.module().compare(module, Qt::CaseInsensitive) == 0 &&
                r.action().compare(action, Qt::CaseInsensitive) == 0)
                out.push_back(r);
        return out;
    }
    // The queries of the page requests for one action, in order.
    std::vector<RecordedRequest> pageRequests(const std::string &action) const {
        std::vector<RecordedRequest> out;
        for (const RecordedRequest &r : server.requests())
            if (r.method == "GET" && r.queryValue("action") == action)
                out.push_back(r);
        return out;
    }
    // Every parameter of the request that the caller added (no identity).
    static QStringList callerParams(const ClientRequest &r) {
        static const QStringList identity = {"module",        "action",  "__ZT_VERSION",
                                             "mitarbeiterid", "md5pass", "_ZTlanguage_"};
        QStringList out;
        for (const ClientPart &p : r.parts)
            if (!identity.contains(p.name))
                out << p.name;
        return out;
    }

    static QString text(QWidget *w, const char *name) {
        auto *e = w->findChild<QLineEdit *>(QString::fromLatin1(name));
        return e ? e->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    }
    static QLineEdit *edit(QWidget *w, const char *name) {
        return w->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    static QRadioButton *option(QWidget *w, const char *name, int i) {
        return w->findChild<QRadioButton *>(
            QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(i));
    }
    // The chosen index of an option array, -1 for none.
    static int chosenOption(QWidget *w, const char *name) {
        for (int i = 0; i < 5; ++i)
            if (QRadioButton *b = option(w, name, i); b && b->isChecked())
                return i;
        return -1;
    }

    // A server that does not answer: the next requests fail to connect.
    void serverGone() { session().serverHost = QStringLiteral("127.0.0.1:1"); }

    StandInServer server;
    ClientService service{server};
    ServerPages pages{server};
    ShownWindows shown;
    // No box ever waits for a person; tests that read boxes use their own.
    ZTBoxAnswers unexpectedBoxes;
    std::unique_ptr<Haupt> haupt;
    std::vector<shell::WebModuleRequest> webModules;
    std::optional<QString> vehicleAnswer;
    std::optional<QString> customerAnswer;
    std::shared_ptr<Module4::FahrzeugAuswahlArgs> vehicleSearch;
};
