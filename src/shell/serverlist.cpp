/*
 * Maps the numbered server entries to keys in one settings section and back. Reading, single
 * writes and the clean-up in writeAll rely on the same numbering, so the two key functions and the
 * pattern in writeAll must change together.
 */
#include "shell/serverlist.h"

#include "platform/registry/registry.h"

#include <QRegularExpression>

namespace {
const QString kSection = QStringLiteral("Server");
}

QString ServerList::nameKey(int entry) {
    return entry == 0 ? QStringLiteral("server_name") : QStringLiteral("server%1").arg(entry);
}

QString ServerList::addressKey(int entry) {
    return entry == 0 ? QStringLiteral("server_ip") : QStringLiteral("server%1ip").arg(entry);
}

QList<ServerEntry> ServerList::read() {
    QList<ServerEntry> list;
    // The address alone ends the list; an entry with an address but an empty name is still
    // returned.
    for (int n = 0;; ++n) {
        const QString address = getSetting(kSection, addressKey(n));
        if (address.isEmpty())
            break;
        list.append({getSetting(kSection, nameKey(n)), address});
    }
    return list;
}

QString ServerList::address(int entry) {
    return entry < 0 ? QString() : getSetting(kSection, addressKey(entry));
}

void ServerList::writeName(int entry, const QString &name) {
    saveSetting(kSection, nameKey(entry), name);
}

void ServerList::writeAddress(int entry, const QString &address) {
    saveSetting(kSection, addressKey(entry), address);
}

void ServerList::writeAll(const QList<ServerEntry> &entries) {
    for (int i = 0; i < entries.size(); ++i) {
        writeName(i, entries[i].name);
        writeAddress(i, entries[i].address);
    }
    // Entries past the table would otherwise come back at the next load.
    static const QRegularExpression entryKey(QStringLiteral("^server(?:_name|_ip|(\\d+)(?:ip)?)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const auto &[key, value] : getAllSettings(kSection)) {
        const auto m = entryKey.match(key);
        if (!m.hasMatch())
            continue;
        // The first entry's keys carry no digits, so the capture is empty and counts as 0; they
        // are removed only when the list is empty. With three entries, "server2" stays and
        // "server3ip" goes.
        const int n = m.captured(1).isEmpty() ? 0 : m.captured(1).toInt();
        if (n >= entries.size())
            deleteSetting(kSection, key);
    }
}
