#pragma once

// The workstation's server list in section "Server" of the program
// settings: entry 0 under "server_name" / "server_ip", entry n under
// "server<n>" / "server<n>ip". A reader stops at the first entry without an
// address.

#include <QList>
#include <QString>

struct ServerEntry {
    QString name;
    QString address;
};

class ServerList {
public:
    static QString nameKey(int entry);
    static QString addressKey(int entry);

    // Entries from 0 up to the first one whose address is empty.
    static QList<ServerEntry> read();
    static QString address(int entry);
    static void writeName(int entry, const QString &name);
    static void writeAddress(int entry, const QString &address);
    // Writes entries 0 … k-1 (name before address) and removes every entry
    // numbered k or higher, so that servers deleted in the list stay deleted.
    static void writeAll(const QList<ServerEntry> &entries);
};
