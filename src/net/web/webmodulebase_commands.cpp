// The command table of the page-to-client link protocol.

#include "net/web/webmodulebase.h"

#include "core/cmd5.h"
#include "core/credentials.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/safename.h"
#include "net/web/linkarguments.h"
#include "platform/webview/webview.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>

#include <memory>

namespace {

// One row of the whitelist: HTML_Click matches the object first, then the method, and only then
// uses the window name.
struct OpenCommand {
    const char *object;     // data-object
    const char *window;     // registry name
    QStringList methods;    // the operations a page may name
    QStringList optionalId; // without an id these open the window's own opener
};

// The windows a page may open and the one-argument operations it may call
// on them: nothing outside this table runs. Every link opens a fresh window.
const std::vector<OpenCommand> &openCommands() {
    static const std::vector<OpenCommand> table = {
        {"showrechnung",
         "new:showrechnung",
         {"rechshow", "kaufrechnung", "makeproforma", "makeMonatsrechnung",
          "makeQfleetSalesInvoice", "makeQfleetSparepartInvoice"},
         {}},
        {"fahrzeug", "new:Fahrzeugverwaltung", {"showFz", "loadFahrzeug"}, {}},
        {"reservierung",
         "new:Reservierung",
         {"show_res", "res_neu", "doMail", "setLieferant"},
         {"res_neu"}},
        {"mietneu",
         "new:Mietneu",
         {"copyVertrag", "makeintern", "makeFromAngebot", "addKunde", "makemietvertrag"},
         {"makemietvertrag"}},
        {"mietverwaltung", "new:Mietverwaltung", {"showmietvertrag"}, {}},
        {"dispo", "new:Disposition", {"change_car", "fzdispo"}, {}},
    };
    return table;
}

// Open windows of a kind that show the record with this id.
QList<QWidget *> openWindowsShowing(const QString &kind, const QString &field, const QString &id) {
    // Searches all widgets, not just top-level ones, because windows inside the MDI area are
    // children. The comparison is textual: " 42 " matches "42", "042" does not.
    QList<QWidget *> out;
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->objectName() != kind)
            continue;
        const auto *box = w->findChild<QLineEdit *>(field);
        if (box && box->text().trimmed() == id)
            out << w;
    }
    return out;
}

void closeAllWindowsButMain(QWidget *keep) {
    HauptInterface *haupt = mainWindow();
    QWidget *main = haupt ? haupt->widget() : nullptr;
    // Targets are gathered before the first close, since closing one window can destroy others;
    // the guarded pointers then turn null and are skipped.
    QList<QPointer<QWidget>> targets;
    if (main)
        for (QMdiSubWindow *sub : main->findChildren<QMdiSubWindow *>())
            targets << sub;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible())
            targets << w;
    for (const QPointer<QWidget> &w : targets)
        if (w && w != keep)
            w->close(); // hides it first
}

} // namespace

// Takes the first rule whose object matches and stops there, so an unknown method on a known
// object does nothing. The order of the rules matters where two share an object name.
void WebModuleBase::HTML_Click(const WebElement &element) {
    const std::optional<QString> object = element.attribute(QStringLiteral("data-object"));
    // Stored before any command runs, so a closing link can carry the result that waitModal reads
    // afterwards. A link with nothing but data-result sets it too.
    if (const auto result = element.attribute(QStringLiteral("data-result")))
        result_ = *result;
    if (!object)
        return;
    const QString method = element.attribute(QStringLiteral("data-method")).value_or(QString());
    const std::optional<QString> idText = element.attribute(QStringLiteral("data-id"));
    // Ids are positive: 0 stands for none (no attribute, or not an id).
    const qint64 id = idText ? windows::parseId(*idText).value_or(0) : 0;
    const bool popupVariant = variety_ == Variety::TopLevel;

    // Must stand before the table: its fahrzeug row does not list refresh and would end the search
    // there.
    if (*object == u"fahrzeug" && method == u"refresh") {
        if (id > 0)
            refreshVehicles(QString::number(id));
        return;
    }
    for (const OpenCommand &cmd : openCommands()) {
        if (*object != QLatin1String(cmd.object))
            continue;
        if (!cmd.methods.contains(method))
            return;
        // With data-id "17" the method is called with 17. Without the attribute, res_neu opens an
        // empty window; with "0" or unreadable text nothing happens, since an id was given but is
        // no use.
        if (id > 0)
            windows::call(QLatin1String(cmd.window), method, Variant(id));
        else if (!idText && cmd.optionalId.contains(method))
            windows::open(QLatin1String(cmd.window));
        return;
    }
    if (*object == u"window") {
        if (method == u"close") {
            // In a modal wait it is enough to end the loop, as waitModal reads the result and
            // closes the window itself.
            if (modal_)
                setModal(false);
            else
                frameWidget()->close();
        }
        return;
    }
    // For a top-level window this rule is passed over and no later one matches, so the link has no
    // effect.
    if (*object == u"statistik" && !popupVariant) {
        if (method == u"mietvertragUmsatz")
            windows::open(QStringLiteral("mvliste"));
        if (method == u"fahrzeugeDisposition")
            windows::open(QStringLiteral("mietliste"));
        return;
    }
    if (*object == u"mietvertrag") {
        if (method == u"refresh" && id > 0)
            refreshContracts(QString::number(id));
        // Uses the shared contract window, whereas the mietneu row of the table opens a fresh one.
        if (method == u"copy" && id > 0 && !popupVariant)
            windows::call(QStringLiteral("Mietneu"), QStringLiteral("copyVertrag"), Variant(id));
        return;
    }
    if (*object == u"mitarbeiter") {
        // For this object data-id holds text rather than a number, so its presence is tested
        // instead of the parsed id.
        if (method == u"setPassword" && idText)
            setPassword(*idText);
        if (method == u"renewLogin" && idText)
            renewLogin(element.attribute(QStringLiteral("data-user")).value_or(QString()), *idText);
        return;
    }
    if (*object == u"printer" && method == u"openControllerActionPdf")
        printControllerActionPdf(element);
}

void WebModuleBase::setPassword(const QString &password) {
    // Only the hash reaches the settings store; the password as typed lives in
    // the credential holder for the REST token, whose old token is dropped.
    const QString hash = CMD5().MD5(password);
    settingsStore().set(QStringLiteral("User:Passwort"), hash);
    // The session copy must change as well, because getWebUrl builds the following addresses from
    // it.
    session().passwordHash = hash;
    credentials().setPassword(password);
    settingsStore().set(QStringLiteral("netApiToken"), Variant());
}

void WebModuleBase::refreshVehicles(const QString &id) {
    // The window is called by method name, so its class need not be known here; the argument must
    // stay a QString to match the signature.
    for (QWidget *w :
         openWindowsShowing(QStringLiteral("Fahrzeugverwaltung"), QStringLiteral("id"), id))
        QMetaObject::invokeMethod(w, "showFz", Q_ARG(QString, id));
}

// Reloads the open contract windows that show this id. During a modal wait they are disabled, so
// each is enabled for the call and locked again, and the focus returns to this window.
void WebModuleBase::refreshContracts(const QString &id) {
    QPointer<WebModuleBase> self(this);
    const bool modal = modal_;
    for (QWidget *w :
         openWindowsShowing(QStringLiteral("Mietverwaltung"), QStringLiteral("vertragsnr"), id)) {
        QPointer<QWidget> target(w);
        w->setEnabled(true);
        QMetaObject::invokeMethod(w, "showmietvertrag", Q_ARG(QString, id), Q_ARG(bool, !modal));
        // The call may close the contract window or this one; neither may be touched after that.
        if (!target || !self)
            continue;
        target->setFocus();
        target->activateWindow();
        if (modal) {
            target->setEnabled(false);
            activateWindow();
            setFocus();
        }
    }
}

// Stores the new password, takes down the open windows and logs in again. The order counts: the
// values still needed are copied first, and the login opens after the sweep that would otherwise
// close it.
void WebModuleBase::renewLogin(const QString &user, const QString &password) {
    setPassword(password);
    const bool child = variety_ == Variety::Child;
    if (child) {
        // Hidden first so that the message box does not compete with this window.
        hideWindow();
        ZTBox().show(QStringLiteral("Sie haben den Mandanten gewechselt. Es werden alle Fenster "
                                    "geschlossen und Sie werden neu angemeldet."),
                     ZTBox::vbOKOnly, QStringLiteral("Neue Anmeldung erforderlich"));
    }
    // This window goes too, which ends a modal wait; after a modal wait the
    // waiting call removes it.
    const QString host = session().serverHost;
    // Read before setModal clears it: it decides whether this method or the returning waitModal
    // deletes the frame.
    const bool wasModal = modal_;
    setModal(false);
    web_->cancelWaits();
    QWidget *frame = frameWidget();
    frame->hide();
    if (!wasModal)
        frame->deleteLater();
    // The frame is left out because it is already hidden and its deletion is arranged.
    closeAllWindowsButMain(frame);

    windows::open(QStringLiteral("login"));
    // A child window also fills the visible login fields; in both cases the values travel again as
    // arguments to processLogin.
    if (child) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != u"login")
                continue;
            if (auto *box = w->findChild<QLineEdit *>(QStringLiteral("Text1")))
                box->setText(user);
            if (auto *box = w->findChild<QLineEdit *>(QStringLiteral("Text2")))
                box->setText(password);
        }
    }
    // Looked up again, as there may be no main window at this point.
    if (HauptInterface *haupt = mainWindow())
        haupt->widget()->hide();
    auto args = std::make_shared<LinkArguments>();
    args->set(QStringLiteral("user"), user);
    args->set(QStringLiteral("password"), password);
    args->set(QStringLiteral("serverHost"), host);
    windows::call(QStringLiteral("login"), QStringLiteral("processLogin"), Variant(args));
}

void WebModuleBase::printControllerActionPdf(const WebElement &element) {
    const auto caption = element.attribute(QStringLiteral("data-caption"));
    // Without a caption there is no file name, so nothing is printed.
    if (!caption)
        return;
    // A missing attribute becomes an empty Variant, while one present but blank is passed on as a
    // string.
    auto value = [&element](const char *name) {
        const auto v = element.attribute(QLatin1String(name));
        return v ? Variant(*v) : Variant();
    };
    // The caption names a file: it must stay a plain name in our folder.
    QString name = *caption;
    // A caption "Rechnung 12" reaches safeBaseName as "Rechnung_12.pdf".
    name.replace(u' ', u'_');
    auto args = std::make_shared<LinkArguments>();
    args->set(QStringLiteral("module"), value("data-module"));
    args->set(QStringLiteral("action"), value("data-action"));
    args->set(QStringLiteral("params"), value("data-params"));
    args->set(QStringLiteral("fileName"),
              safeBaseName(name + QStringLiteral(".pdf"), QStringLiteral("dokument.pdf")));
    args->set(QStringLiteral("briefpapier"), value("data-briefpapier"));
    windows::call(QStringLiteral("PDFPrinter"), QStringLiteral("openControllerActionPdf"),
                  Variant(args));
}
