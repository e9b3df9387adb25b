#pragma once

// The program update: fetch the server's setup program, start it only when
// its code signature is valid and trusted, and end the client.

#include <QString>
#include <QStringList>

#include <functional>

class ProgramUpdate {
public:
    static constexpr const char *SetupPath = "/zantor/update/client/ztsetup.exe";
    static constexpr const char *SetupPage = "/zantor/zantweb/setup.html";

    // True when the verified setup program was started and every window of
    // the client was closed. On any failure the user gets the message, the
    // setup page opens in the browser, and the login dialog is shown again;
    // a downloaded file that failed the check is deleted, never started.
    static bool runUpdate();

    // The address of the setup program for the offered version.
    static QString setupAddress(const QString &serverHost, const QString &version);

    // The menu entry "Update durchführen" reaches runUpdate through the
    // window registry ("Module1" / "runUpdate").
    static void registerOperation();

    // Tests: the CA bundle of the check (empty: the system store) and the
    // start of the setup program. Each returns the value it replaced.
    static QString setCaBundleForTests(const QString &bundle);
    using Starter = std::function<bool(const QString &program, const QStringList &args)>;
    static Starter setStarterForTests(Starter starter);
};
