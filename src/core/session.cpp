/*
 * Holds the one session and the pointer to the main window, and fills the session from a login
 * answer. Answer fields are taken over as text or converted; a number that cannot be read falls
 * back to a default, while an unusable host leaves the old one in place.
 */
#include "core/session.h"

#include <QRegularExpression>

#include <cmath>

namespace {
HauptInterface *g_mainWindow = nullptr;
}

Session &session() {
    static Session s;
    return s;
}

BigArray &settingsStore() {
    // The reference belongs to the store held at this moment; do not keep it across a replacement
    // of settingsStore.
    Session &s = session();
    if (!s.settingsStore)
        s.settingsStore = std::make_shared<BigArray>();
    return *s.settingsStore;
}

void applyLoginAnswer(Session &s, const std::function<QString(const QString &)> &field) {
    s.passwordHash = field(QStringLiteral("User:Passwort"));
    s.mandantName = field(QStringLiteral("mandant"));
    s.standortName = field(QStringLiteral("standort"));
    s.userId = field(QStringLiteral("userid"));
    s.userFullName = field(QStringLiteral("vorname")) + u' ' + field(QStringLiteral("nachname"));
    s.idMandant = field(QStringLiteral("id_mandant")).trimmed().toLongLong();
    // A host name from the server reaches paths and URLs: keep the old one
    // unless it is a plain host[:port].
    const QString host = field(QStringLiteral("Server")).trimmed();
    // An empty answer fails the check too and so keeps the old host.
    if (isValidServerHost(host))
        s.serverHost = host;
    bool ok = false;
    const double admin = field(QStringLiteral("is_admin")).trimmed().toDouble(&ok);
    s.isAdmin = ok && admin == 1.0;
    s.vatInclusive = field(QStringLiteral("vat_inclusive")) == u"true";
    // A number with decimals ("30.0") counts by its whole days.
    const double days = std::trunc(field(QStringLiteral("zahlungsziel")).trimmed().toDouble(&ok));
    // "45.9" counts as 45. Text that is no number, or a value outside qint16, gives 0; the range
    // is tested before the cast, which would otherwise be undefined.
    s.paymentDays = (ok && days >= -32768 && days <= 32767) ? qint16(days) : 0;
}

bool isValidServerHost(const QString &host) {
    static const QRegularExpression re(
        QStringLiteral(R"(^(https?://)?[A-Za-z0-9](?:[A-Za-z0-9.-]{0,252})(:[0-9]{1,5})?$)"));
    // The pattern lets single dots through, so ".." needs its own test.
    return re.match(host).hasMatch() && !host.contains(QStringLiteral(".."));
}

HauptInterface *mainWindow() {
    return g_mainWindow;
}
void setMainWindow(HauptInterface *window) {
    // The pointer is not owned. Reset it to null before the window is destroyed, since callers can
    // only test for null.
    g_mainWindow = window;
}
