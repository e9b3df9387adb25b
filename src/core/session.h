#pragma once

// The logged-in user's session: the program-wide variables and shared
// service objects that every window reads.

#include "core/bigarray.h"
#include "core/variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ZTTranslator;
class ZTBox;
class ZTConsumer;
class Recordset;
class HauptInterface;

struct Session {
    QString serverHost;
    QString userId;
    QString passwordHash; // password-equivalent: never shown, logged or put into a file name
    QString mandantName;  // empty: nobody is logged in
    QString standortName;
    qint64 idMandant = 0;
    QString userFullName;
    bool isAdmin = false;
    bool vatInclusive = false;
    qint16 paymentDays = 0;
    bool quitRequested = false;
    QStringList languageCodes;
    int windowsVersion = 0;

    std::shared_ptr<BigArray> settingsStore;
    std::shared_ptr<ZTTranslator> translator;
    std::shared_ptr<ZTBox> messageBox;
    std::shared_ptr<ZTConsumer> rightsConsumer;
    std::shared_ptr<Recordset> mandantListCache;
};

// The one session of the program.
Session &session();

// Shorthand for the settings store; a fresh empty store before the first login.
BigArray &settingsStore();

// Sets the session variables from the first row of a successful login answer
// (field name -> text). The settings store itself is filled by the login.
void applyLoginAnswer(Session &s, const std::function<QString(const QString &)> &field);

// host[:port], optionally with an http:// or https:// scheme (the server
// entries of the settings may carry one).
bool isValidServerHost(const QString &host);

// The main window, reached from below the shell.
HauptInterface *mainWindow();
void setMainWindow(HauptInterface *window);
