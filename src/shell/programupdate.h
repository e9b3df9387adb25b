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
    // the client was closed. While the user works, the open windows are
    // asked first, as when the program ends; keeping one stops the update.
    // On any failure the user gets the message and the setup page opens in
    // the browser; the main window and its windows stay, and from the login
    // the login dialog is shown again. A downloaded file that failed the
    // check is deleted, never started.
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
