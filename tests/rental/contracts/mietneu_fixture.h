#pragma once

// A logged-in session against the stand-in server for the contract form:
// the client service, the components page (its requests recorded), the real
// main window for the picker mailbox, and every message box answered.

#include "core/dialog.h"
#include "core/kalender.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "rental/contracts/mietneu.h"
#include "rental/replyrows.h"
#include "shell/haupt.h"
#include "support/clientservice.h"
#include "support/dialogdriver.h"
#include "support/shownwindows.h"
#include "support/standin_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MietneuTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        server.route("GET", ZTConsumer::kPath,
                     [this](const httplib::Request &req, httplib::Response &res) {
                         {
                             std::lock_guard lock(pagesMutex);
                             pageRequests.push_back(req.params);
                         }
                         res.set_content(page, "text/html; charset=windows-1252");
                     });
        Session &s = session();
        s = Session();
        s.serverHost = server.hostPort();
        s.userId = QStringLiteral("4711");
        s.passwordHash = QStringLiteral("0123abcd");
        s.mandantName = QStringLiteral("Demo Nutzfahrzeuge GmbH");
        s.settingsStore = std::make_shared<BigArray>();
        setting("User:id_standort", "1");
        setting("User:standort_label", "Hamburg");
        ZTConsumer::setTimeouts(http::Timeouts{});
        haupt = std::make_unique<Haupt>();
        haupt->resize(1400, 1000);
        haupt->show();
    }
    void TearDown() override {
        Dialog::setShowHook({});
        Kalender::setShowHook({});
        windows::clearRegistry();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != haupt.get())
                w->close();
        haupt.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session() = Session();
    }

    static void setting(const char *key, const QString &value) {
        settingsStore().set(QString::fromLatin1(key), value);
    }

    // A fresh, loaded and shown form.
    Mietneu *openForm() {
        Mietneu *w = ZTWindow::fresh<Mietneu>();
        w->showWindow();
        return w;
    }

    // Until the components page has arrived.
    static void waitForPage(Mietneu *w) { ASSERT_TRUE(w->web_mietbausteine->waitForLoad()); }

    // The query of the last components page the form asked for ("" when none).
    std::string lastPageQuery(const std::string &name) {
        std::lock_guard lock(pagesMutex);
        for (auto it = pageRequests.rbegin(); it != pageRequests.rend(); ++it)
            if (param(*it, "action") == "getBausteineTab")
                return param(*it, name);
        return {};
    }
    static std::string param(const httplib::Params &params, const std::string &name) {
        const auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    }
    size_t pageCount() {
        std::lock_guard lock(pagesMutex);
        return pageRequests.size();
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

    // The next selection dialogs double-click row n (n < 0: closed).
    static void chooseRow(int n) { chooseDialogRow(n); }

    // The customer picker answers with this text in the main window's Tag.
    void customerPickerAnswers(const QString &answer) {
        windows::registerOpener(QStringLiteral("Kundenauswahl"),
                                [this, answer] { haupt->setTag(answer); });
    }

    static QString tagOf(const QObject *o) { return controlTag(o); }

    // Everything the save checks, filled in: customer, vehicle of the own
    // tenant, period, tariff, km, rent, invoicing, payment and locations.
    static void fillComplete(Mietneu *w) {
        w->kundennr->setText("10001");
        w->internefznr->setText("77");
        w->fahrzeugMandant = session().mandantName;
        w->mietbeginn->setText("2024-01-01");
        w->mietende->setText("2024-01-10");
        Mietneu::chooseOption(w->zeitraum, 1);
        w->id_tarif->setText("Standard");
        setControlTag(w->id_tarif, "3");
        Mietneu::chooseOption(w->kmbegr_ja_nein, 1);
        w->inclkm->setText("1500");
        w->kmextra->setText("0.25");
        w->mietpreis->setText("520.00");
        Mietneu::chooseOption(w->teilrech_ja_nein, 1);
        Mietneu::chooseOption(w->lastschrift_ja_nein, 0);
        for (QLineEdit *location : {w->id_standort_out_geplant, w->id_standort_in_geplant}) {
            location->setText("Hamburg");
            setControlTag(location, "1");
        }
    }

    StandInServer server;
    ClientService service{server};
    ShownWindows shown;
    ZTBoxAnswers answers;
    std::unique_ptr<Haupt> haupt;
    std::string page = "<html><body><script>var validation_error='';"
                       "function client_validate(){} function showBausteinSelector(){"
                       "document.body.setAttribute('data-selector','1');}</script>"
                       "<input class='zt_input' name='baustein_km' value='12'></body></html>";
    std::mutex pagesMutex;
    std::vector<httplib::Params> pageRequests;
};

// Reply rows of one record.
inline std::string row(const ztreply::Row &fields) {
    return ztreply::rows({fields});
}
