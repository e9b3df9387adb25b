#include "shell/programupdate.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/filedownload.h"
#include "net/waiting.h"
#include "platform/http/httpclient.h"
#include "platform/signature/signature.h"
#include "shell/haupt.h"
#include "shell/haupt_services.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QWidget>

namespace {

QString &caBundle() {
    static QString bundle;
    return bundle;
}

ProgramUpdate::Starter &starter() {
    static ProgramUpdate::Starter s;
    return s;
}

bool startSetup(const QString &path) {
    if (starter())
        return starter()(path, {});
    return QProcess::startDetached(path, {});
}

// Closes the top-level windows of that name (the login).
void closeTopLevel(const QString &name) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            w->close();
}

// Removes the rejected file and the fresh folder it was downloaded into.
void discard(const QString &path) {
    FileDownload::deleteFile(path);
    QDir folder = QFileInfo(path).absoluteDir();
    if (folder.dirName().startsWith(QLatin1String(FileDownload::DefaultPrefix)) && folder.isEmpty())
        folder.rmdir(folder.absolutePath());
}

// A user at work: the update came from the menu (or a login while the main
// window shows), not from the login that hides it.
bool working() {
    HauptInterface *main = mainWindow();
    return main && main->widget()->isVisible();
}

void failure(const QString &description, bool atWork) {
    // No path and no advice to run a file by hand: an unverified setup
    // program must not be started at all. Plain: the session's translator
    // may be the very thing the update replaces.
    ZTBox().showPlain(QStringLiteral("Es trat ein Fehler beim Start der Update-Software auf. Bitte "
                                     "prüfen Sie Ihre Antiviren-Programme und Berechtigungen.") +
                          QStringLiteral("\r\n") + description,
                      ZTBox::vbOKOnly, ZTBox::defaultTitle());
    const QString page =
        http::serverUrl(session().serverHost, QString::fromLatin1(ProgramUpdate::SetupPage));
    if (!page.isEmpty())
        shell::openExternalUrl(QUrl(page));
    // An update that did not happen costs no one their session or what they
    // typed: the main window and its windows stay. From the login, the login
    // dialog is where the user goes on.
    if (!atWork)
        windows::open(QStringLiteral("login"));
}

} // namespace

QString ProgramUpdate::setupAddress(const QString &serverHost, const QString &version) {
    return http::serverUrl(serverHost, QString::fromLatin1(SetupPath) +
                                           QStringLiteral("?version=") +
                                           QString::fromLatin1(QUrl::toPercentEncoding(version)));
}

bool ProgramUpdate::runUpdate() {
    const bool atWork = working();
    const QString address =
        setupAddress(session().serverHost, settingsStore().text(QStringLiteral("Version")));
    if (address.isEmpty()) {
        failure(QStringLiteral("Ungültige Serveradresse"), atWork);
        return false;
    }
    const QString path =
        FileDownload::downloadFile(address, QStringLiteral("ztsetup.exe"), /*ownFolder=*/true);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        failure(QStringLiteral("Das Setup-Programm konnte nicht heruntergeladen werden."), atWork);
        return false;
    }
    const signature::Verdict verdict = signature::verifyAuthenticode(path, caBundle());
    if (!verdict.trusted) {
        discard(path);
        failure(QStringLiteral("Die Signatur des Setup-Programms ist ungültig: ") + verdict.reason,
                atWork);
        return false;
    }
    // The open windows are asked as at the end of the program before the
    // setup replaces it; whoever wants to stay keeps the update from running.
    if (auto *main = dynamic_cast<Haupt *>(mainWindow());
        atWork && main && !main->closeOtherWindows()) {
        discard(path);
        return false;
    }
    // The transfer window goes before the setup runs; the main window only
    // once it has started, so that a setup that cannot start leaves the user
    // with the session.
    Waiting::unload();
    if (!startSetup(path)) {
        failure(QStringLiteral("Das Setup-Programm konnte nicht gestartet werden."), atWork);
        return false;
    }
    session().quitRequested = true;
    if (HauptInterface *main = mainWindow())
        main->widget()->close();
    closeTopLevel(QStringLiteral("login"));
    return true;
}

void ProgramUpdate::registerOperation() {
    windows::registerOperation(QStringLiteral("Module1"), QStringLiteral("runUpdate"),
                               windows::ArgKind::None, [](const Variant &) { runUpdate(); });
}

QString ProgramUpdate::setCaBundleForTests(const QString &bundle) {
    return std::exchange(caBundle(), bundle);
}

ProgramUpdate::Starter ProgramUpdate::setStarterForTests(Starter s) {
    return std::exchange(starter(), std::move(s));
}
