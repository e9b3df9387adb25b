#pragma once

// The REST side of the demo server ("/api/…" over HTTPS); demoserver.h
// describes its fixture files and directives.

#include "demowire.h"

#include <httplib.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class jsonBag;

class DemoRest {
public:
    // root: the demo fixture folder (its rest/ folder answers, its
    // login/doLogin.txt names the account of /api/login_check).
    explicit DemoRest(QString root);
    void install(httplib::Server &server);
    // Every call is also written to the wire (none: not written).
    void setWire(DemoWire *wire) { wire_ = wire; }

private:
    struct Resolved {
        QString folder;  // the fixture folder of the path, empty when none
        QStringList ids; // the segments that "{id}" folders matched
        QString key;     // the path as the memory keeps it ("qfleet/trucks/7")
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray type = "application/json";
    };

    void serve(const httplib::Request &req, httplib::Response &res);
    void loginCheck(const httplib::Request &req, httplib::Response &res);
    bool authorised(const httplib::Request &req);
    Resolved resolve(const QString &path) const;
    Reply get(const Resolved &where, const httplib::Request &req);
    Reply write(const QString &method, const Resolved &where, const httplib::Request &req);
    Reply remove(const Resolved &where);
    // The record view of a path: its GET file with what the run kept merged
    // over it; nullptr when there is neither.
    std::shared_ptr<jsonBag> recordView(const Resolved &where);

    QString root_;
    DemoWire *wire_ = nullptr;
    std::mutex mutex_;
    std::set<QString> tokens_;
    int issued_ = 0;
    // What POST, PATCH and PUT sent, by path, merged one over the other.
    std::map<QString, std::shared_ptr<jsonBag>> kept_;
    // Records created by "@create": their paths, by the list path, in order.
    std::map<QString, std::vector<QString>> created_;
    std::set<QString> deleted_;
};
