// Loading the main window and the hand-off of commands between instances.

#include "shell/haupt.h"

#include "core/processmodule.h"
#include "core/session.h"
#include "core/windows.h"
#include "platform/registry/registry.h"
#include "shell/dirselect.h"
#include "shell/haupt_services.h"
#include "shell/information.h"
#include "shell/options.h"

#include <QApplication>
#include <QTimer>

namespace {

// Kept in a function so the static is built on first use. While it holds no function, load() asks
// the real process list.
std::function<bool()> &instanceCheck() {
    static std::function<bool()> check;
    return check;
}

// Plain UTF-16 pointers let the table below be constexpr; parseHandoff() makes QStrings from them
// when it runs.
struct HandoffKeyword {
    const char16_t *keyword;
    const char16_t *window;
    const char16_t *operation;
    const char16_t *caption; // what the user asked for, in a message
};

// Compared in this order, each over exactly its own length.
constexpr HandoffKeyword kHandoff[] = {
    {u"zt:show:mietvertrag", u"new:Mietverwaltung", u"showmietvertrag", u"Mietvertrag anzeigen"},
    {u"zt:show:reservierung", u"new:Reservierung", u"show_res", u"Reservierung anzeigen"},
    {u"zt:show:fahrzeug", u"Fahrzeugverwaltung", u"loadFahrzeug", u"Fahrzeug anzeigen"},
    {u"zt:show:disposition", u"new:Disposition", u"change_car", u"Disposition anzeigen"},
    {u"zt:create:reservierung", u"new:Reservierung", u"res_neu", u"Neue Reservierung"},
};

// Section and key of the one setting that carries a command between instances: load() writes it,
// externalListenerTick() reads and empties it.
const QString kExternal = QStringLiteral("External");
const QString kShow = QStringLiteral("Show");

} // namespace

// Passing an empty function brings the real process check back.
void Haupt::setInstanceCheckForTests(std::function<bool()> check) {
    instanceCheck() = std::move(check);
}

bool Haupt::load(const QString &commandLine) {
    if (!commandLine.isEmpty()) {
        // Stored before looking for another instance, so the command is already in place when this
        // one gives up and the running one ticks. If no other instance runs, the value stays there
        // for this window's own tick.
        saveSetting(kExternal, kShow, commandLine);
        const bool otherRunning =
            instanceCheck() ? instanceCheck()() : ProcessModule::otherInstanceRunning();
        if (otherRunning) {
            closing_ = true;
            return false;
        }
    }
    setWindowTitle(QStringLiteral("Zantor ") + versionText());

    // When the login window does not open, the main window is shown at once; otherwise showing it
    // is not done here.
    if (!windows::open(QStringLiteral("login")))
        showMaximized();
    centreStartTexts();
    return true;
}

// The first keyword that matches decides the result. "zt:show:fahrzeug 42" splits into two parts
// and gives Fahrzeugverwaltung, loadFahrzeug and id 42; "zt:show:fahrzeug" alone gives BadNumber,
// with window, operation and caption already filled.
HandoffCommand Haupt::parseHandoff(const QString &value) {
    HandoffCommand cmd;
    for (const HandoffKeyword &k : kHandoff) {
        const QString keyword = QString::fromUtf16(k.keyword);
        if (!value.startsWith(keyword, Qt::CaseSensitive))
            continue;
        cmd.window = QString::fromUtf16(k.window);
        cmd.operation = QString::fromUtf16(k.operation);
        cmd.caption = QString::fromUtf16(k.caption);
        // Empty parts are kept, so a second space before the number makes three parts and ends as
        // BadNumber.
        const QStringList parts = value.split(u' ');
        // Exactly "keyword number": anything else is not a command we trust.
        std::optional<qint64> id;
        if (parts.size() == 2)
            id = windows::parseId(Variant(parts[1]));
        if (!id) {
            cmd.result = HandoffCommand::Result::BadNumber;
            return cmd;
        }
        cmd.result = HandoffCommand::Result::Ok;
        cmd.id = *id;
        return cmd;
    }
    return cmd;
}

void Haupt::bringToFront() {
    ProcessModule::bringToFront(this);
}

void Haupt::externalListenerTick() {
    const QString value = getSetting(kExternal, kShow);
    if (value.isEmpty())
        return;
    // Emptied before the command is carried out: a message or window opened below may keep the
    // event loop running, and the next tick would otherwise repeat the same command.
    saveSetting(kExternal, kShow, QString());
    bringToFront();

    const HandoffCommand cmd = parseHandoff(value);
    switch (cmd.result) {
    case HandoffCommand::Result::NoMatch:
        return;
    case HandoffCommand::Result::BadNumber:
        // Cut to 80 characters because the text comes from outside and has no length limit of its
        // own.
        setStatusPanel(2, shell::translate(QStringLiteral("Ungültiger Aufruf")) +
                              QStringLiteral(": ") + value.left(80));
        return;
    case HandoffCommand::Result::Ok:
        if (!windows::hasOperation(cmd.window, cmd.operation)) {
            shell::notAvailable(shell::translate(cmd.caption));
            return;
        }
        windows::call(cmd.window, cmd.operation, Variant(cmd.id));
        return;
    }
}

void Haupt::registerShellWindows() {
    // The opener keeps this pointer, so it must not be called after the main window is gone.
    // exec() holds the caller until the dialog closes, which is why a local object is enough.
    windows::registerOpener(QStringLiteral("options"), [this] {
        options dialog(this);
        dialog.exec();
    });
    windows::registerOpener(QStringLiteral("Information"),
                            [this] { Information::instance(this)->showToFront(); });
    // The folder dialog for the layers below: start folder in, choice in Tag.
    windows::registerOperation(
        QStringLiteral("Dirselect"), QStringLiteral("selectDirectory"), windows::ArgKind::Text,
        [](const Variant &defaultPath) { Dirselect::selectDirectory(defaultPath.toString()); });
}
