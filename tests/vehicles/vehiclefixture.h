/*
 * Builds the surroundings of a vehicle test and takes them down again. The server starts first,
 * because its address goes into the session, and the session is complete before the main window is
 * built. Tests then script a reply, open a window and reach its controls by object name. Session,
 * registry and stored options are shared by the whole process, so TearDown() resets them after the
 * windows are gone; otherwise one test would leak into the next.
 */
#pragma once

// A logged-in session with a main window against the stand-in server: the
// client service answers the vehicle requests, the two pages of the vehicle
// window come by GET, and message boxes and error windows are recorded.

#include "core/bigarray.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/registry/registry.h"
#include "shell/haupt.h"
#include "support/clientservice.h"
#include "support/shownwindows.h"
#include "support/standin_server.h"
#include "vehicles/fahrzeugverwaltung.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <memory>
#include <mutex>

// The server pages (GET of the client service), by action.
class VehiclePages {
public:
    // The route keeps a pointer to this object, so the object has to exist for as long as requests
    // can come in.
    explicit VehiclePages(StandInServer &server) {
        server.route(
            "GET", ZTConsumer::kPath, [this](const httplib::Request &req, httplib::Response &res) {
                // Requests are handled on the server's threads while set() is called from the
                // test, so both take the lock.
                std::lock_guard lock(mutex_);
                const auto it = pages_.find(req.get_param_value("action"));
                // An action without a page gets an empty document and not an error, so a test only
                // sets the pages it looks at.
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

class VehicleTest : public ::testing::Test {
public:
    // A vehicle of the user's own tenant; fields replace or join the defaults.
    static ztreply::Row vehicle(const QString &id, const ztreply::Row &fields = {});

protected:
    void SetUp() override {
        deleteSetting(QStringLiteral("Options"));
        server.start();
        Session &s = session();
        // Starts from a blank session, so nothing set by an earlier test remains.
        s = Session();
        s.serverHost = server.hostPort();
        s.userId = QStringLiteral("42");
        s.passwordHash = QStringLiteral("feedfacefeedfacefeedfacefeedface");
        // The same name as "mandant" in vehicle(), which makes the served vehicles the user's own.
        s.mandantName = QStringLiteral("Demo Nutzfahrzeuge GmbH");
        s.settingsStore = std::make_shared<BigArray>();
        s.settingsStore->set(QStringLiteral("Fahrzeuge:History"),
                             Variant(std::make_shared<BigArray>()));
        setRights({});
        haupt = std::make_unique<Haupt>();
        haupt->resize(1400, 1000);
        haupt->show();
    }
    void TearDown() override {
        // Closes windows that stand on their own; those inside the main window go with it in the
        // reset below.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != haupt.get())
                w->close();
        haupt.reset();
        // Carries out pending deferred deletes now, while registry and session are still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows::clearRegistry();
        deleteSetting(QStringLiteral("Options"));
        session() = Session();
    }

    // The numeric rights the user holds.
    static void setRights(const QStringList &rights) {
        // The row begins with "id_1" set to "0", so it is never empty, even without rights.
        // setRights({"7"}) gives id_1 = 0 and id_7 = 1.
        ztreply::Row row{{QStringLiteral("id_1"), QStringLiteral("0")}};
        for (const QString &r : rights)
            row.emplace_back(QStringLiteral("id_") + r, QStringLiteral("1"));
        auto consumer = std::make_shared<ZTConsumer>();
        consumer->setResponse(QString::fromStdString(ztreply::rows({row})));
        session().rightsConsumer = consumer;
    }

    void serveVehicle(const ztreply::Row &row) {
        // The same row is answered whatever id is asked for; a test that cares checks the
        // request's "id_fahrzeug".
        service.on("fahrzeuge", "doGetFahrzeug", ztreply::rows({row}));
    }
    // A loaded fresh window (it is deleted with the main window's children).
    Fahrzeugverwaltung *openWindow() {
        Fahrzeugverwaltung *w = Fahrzeugverwaltung::create();
        w->showWindow();
        // Held as a QPointer, which turns null when the main window deletes its children.
        windowsOpened.push_back(w);
        return w;
    }
    template <class T> static T *control(Fahrzeugverwaltung *w, const QString &name) {
        T *c = w->findChild<T *>(name);
        // EXPECT and not ASSERT, because gtest's ASSERT can only leave a function that returns
        // void. The name is reported before the null pointer goes back to the caller.
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    size_t requestsOf(const QString &action) const {
        size_t n = 0;
        for (const ClientRequest &r : service.requests())
            n += r.action() == action;
        return n;
    }

    // Declared first because the service and the pages take it in their constructors.
    StandInServer server;
    ClientService service{server};
    VehiclePages pages{server};
    ShownWindows shown;
    ZTBoxAnswers answers;
    std::unique_ptr<Haupt> haupt;
    std::vector<QPointer<Fahrzeugverwaltung>> windowsOpened;
};

// vehicle("12", {{"fzstatus", "2"}, {"eingang", "2026-01-10"}}) gives "F12" and "HH-ZT 12", puts
// "2" in the place of the default status and appends "eingang" at the end. Names are compared
// exactly, including case.
inline ztreply::Row VehicleTest::vehicle(const QString &id, const ztreply::Row &fields) {
    ztreply::Row row = {
        {"id", id},
        {"fznr", "F" + id},
        {"fznr2", "Z" + id},
        {"freiefznr", "Z" + id},
        {"kennzeichen", "HH-ZT " + id},
        {"hersteller", "Mercedes-Benz"},
        {"modell", "Actros"},
        {"typ", "1845 LS"},
        {"id_kategorie", "3"},
        {"kategorie", "Sattelzugmaschine"},
        {"mandant", "Demo Nutzfahrzeuge GmbH"},
        {"standort", "Hamburg"},
        {"km", "120000"},
        {"verfuegbarkeit", "0"},
        {"fzstatus", "1"},
        {"farvio", " 0*0*0*0*0*0*0*"},
        {"subCategories", ""},
    };
    for (const auto &[name, value] : fields) {
        bool replaced = false;
        for (auto &[key, old] : row)
            if (key == name) {
                old = value;
                replaced = true;
            }
        if (!replaced)
            row.emplace_back(name, value);
    }
    return row;
}
