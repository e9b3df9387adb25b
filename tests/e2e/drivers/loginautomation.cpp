/*
 * Drives the program without a user, from the login dialog to the exit code, steered by
 * environment variables. An event filter notices the login dialog, fills it in and clicks it;
 * after that come the first picture, the optional menu entry and the scenarios, each stage started
 * by the callback of the one before. Scenarios are kept by name in one table and have to be
 * registered before the login is through. Between stages the code waits on timers, so the event
 * loop must be running.
 */
#include "loginautomation.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "platform/registry/registry.h"
#include "platform/webview/webview.h"
#include "shell/login.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Pages paint a little after their load has finished.
constexpr int kSettleMs = 1500;
constexpr int kPollMs = 100;
// After this long the wait ends even if a page is still loading, so a hanging page costs time but
// does not stop the run.
constexpr int kMaxWaitMs = 25000;

void say(const QString &text) {
    LoginAutomation::say(text);
}

// The table is built on first use, so registering needs no set-up call.
QHash<QString, LoginAutomation::Scenario> &scenarios() {
    static QHash<QString, LoginAutomation::Scenario> all;
    return all;
}

bool pagesLoading() {
    for (QWidget *top : QApplication::topLevelWidgets())
        for (WebView *view : top->findChildren<WebView *>())
            if (view->isVisible() && view->isLoading())
                return true;
    return false;
}

// Calls done once no visible page has been loading for a while.
void whenPagesSettled(std::function<void()> done) {
    // Two clocks: clock measures the whole wait, quiet the time since a page was last seen
    // loading. They are shared because the timer's lambda outlives this function. A page last seen
    // loading at 2000 ms lets done run at about 3500 ms; with no page loading at all, it still
    // takes 1500 ms.
    auto clock = std::make_shared<QElapsedTimer>();
    auto quiet = std::make_shared<QElapsedTimer>();
    clock->start();
    quiet->start();
    auto *timer = new QTimer(qApp);
    timer->setInterval(kPollMs);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, clock, quiet, done] {
        if (pagesLoading())
            quiet->restart();
        if (quiet->elapsed() < kSettleMs && clock->elapsed() < kMaxWaitMs)
            return;
        // Stopped before done runs, since another tick during done would call it a second time.
        // The timer is in the middle of its own signal here, hence deleteLater.
        timer->stop();
        timer->deleteLater();
        done();
    });
    timer->start();
}

// What the user sees of the main window, pages included.
bool savePicture(const QString &path) {
    HauptInterface *main = mainWindow();
    if (!main)
        return false;
    QWidget *w = main->widget();
    QPixmap picture;
    if (QScreen *screen = w->screen())
        picture = screen->grabWindow(w->winId());
    // A platform without screen capture gives a null picture; the widget then draws itself
    // instead.
    if (picture.isNull())
        picture = w->grab();
    const bool saved = picture.save(path);
    say(saved ? QStringLiteral("main window saved to ") + path
              : QStringLiteral("main window not saved"));
    return saved;
}

void reportMainWindow() {
    HauptInterface *main = mainWindow();
    auto *window = main ? qobject_cast<QMainWindow *>(main->widget()) : nullptr;
    if (!window)
        return;
    QStringList menus;
    for (QAction *a : window->menuBar()->actions())
        if (a->isVisible() && !a->text().isEmpty())
            menus << a->text();
    say(QStringLiteral("menus: ") + menus.join(u'|'));
    say(QStringLiteral("user line: ") + main->statusPanel(3));
}

void finish(bool ok) {
    // Each way to the end after a successful login passes here, so this setting holds the program
    // open after failures too. A failed login exits with 2 directly and is not held.
    if (qEnvironmentVariable("ZANTOR_E2E_STAY") == u"1") {
        say(QStringLiteral("still running; close the main window or stop the program to end"));
        return;
    }
    QCoreApplication::exit(ok ? 0 : 3);
}

// The picture's file name with "-<suffix>" before ".png".
QString picturePath(QString shot, const QString &suffix) {
    // "run.png" with "kunde" becomes "run-kunde.png". The ending is matched with its case:
    // "run.PNG" becomes "run.PNG-kunde.png".
    if (shot.endsWith(QLatin1String(".png")))
        shot.chop(4);
    return shot + u'-' + suffix + QStringLiteral(".png");
}

// The scenarios one after the other, each with its picture; the first that
// fails ends the run.
void runScenarios(const QString &shot, QStringList names) {
    // An empty list is a success, so a run without scenarios ends with exit code 0 after its
    // pictures.
    if (names.isEmpty()) {
        finish(true);
        return;
    }
    const QString name = names.takeFirst();
    const LoginAutomation::Scenario scenario = scenarios().value(name);
    // An unknown name gives an empty function from the table, which tests as false.
    if (!scenario) {
        say(QStringLiteral("no scenario ") + name);
        finish(false);
        return;
    }
    say(QStringLiteral("scenario ") + name);
    scenario([shot, name, names](bool ok) {
        say(QStringLiteral("scenario %1 %2")
                .arg(name, ok ? QStringLiteral("done") : QStringLiteral("failed")));
        // The scenario's last steps have not been painted yet, and their
        // pages may still be on their way.
        whenPagesSettled([shot, name, names, ok] {
            // The picture is taken before ok is looked at, so a failed scenario leaves one as
            // well.
            if (!savePicture(picturePath(shot, name)) || !ok) {
                finish(false);
                return;
            }
            runScenarios(shot, names);
        });
    });
}

void runScenario(const QString &shot) {
    // Empty parts are dropped: "kunde,,fahrzeug" runs two scenarios, and an unset variable gives
    // none.
    runScenarios(shot, qEnvironmentVariable("ZANTOR_E2E_SCENARIO").split(u',', Qt::SkipEmptyParts));
}

void pictures(const QString &shot) {
    whenPagesSettled([shot] {
        reportMainWindow();
        if (!savePicture(shot)) {
            finish(false);
            return;
        }
        const QString entry = qEnvironmentVariable("ZANTOR_E2E_MENU");
        HauptInterface *main = mainWindow();
        QAction *action = main && !entry.isEmpty() ? main->menuItem(entry) : nullptr;
        // Without an action, be it that no entry was named or that the menu has none to give, the
        // run goes straight on to the scenarios and does not fail.
        if (!action) {
            runScenario(shot);
            return;
        }
        say(QStringLiteral("menu ") + entry);
        action->trigger();
        whenPagesSettled([shot, entry] {
            if (!savePicture(picturePath(shot, entry))) {
                finish(false);
                return;
            }
            runScenario(shot);
        });
    });
}

void attach(login *dialog) {
    // Set before the click on the login button, so that boxes raised during the login are answered
    // too.
    ZTBox::setTestHook([](const ZTBoxRequest &r) {
        say(QStringLiteral("box \"%1\": %2").arg(r.title, r.text));
        return ZTBoxAnswer{ZTBox::defaultAnswer(r.buttons), r.defaultText};
    });
    // Nobody is there to choose the report folder.
    const QString reports = qEnvironmentVariable("ZANTOR_E2E_REPORTS");
    // A report folder that is already set and exists is kept.
    if (!reports.isEmpty() &&
        !QFileInfo(getSetting(QStringLiteral("Reports"), QStringLiteral("Path"))).isDir())
        saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), reports);
    const QString credentials = qEnvironmentVariable("ZANTOR_E2E_LOGIN");
    // Split at the first colon, so the password may contain more of them: "a:b:c" is user "a" with
    // password "b:c". Without a colon the password is empty.
    const qsizetype colon = credentials.indexOf(u':');
    const QString user = colon < 0 ? credentials : credentials.left(colon);
    const QString password = colon < 0 ? QString() : credentials.mid(colon + 1);
    // attach is called from the event filter, before the dialog has handled its own show event.
    // The zero timer puts the typing off until that is over, and is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, dialog, [dialog, user, password] {
        dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(user);
        dialog->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(password);
        // The login runs to its end inside the click.
        dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        // The client name in the session is the sign of success; it is still empty when the login
        // did not go through.
        if (session().mandantName.isEmpty()) {
            say(QStringLiteral("login failed"));
            QCoreApplication::exit(2);
            return;
        }
        const QString shot = qEnvironmentVariable("ZANTOR_E2E_SCREENSHOT");
        // Without a picture file neither the menu entry nor the scenarios are run, and the program
        // stays open.
        if (shot.isEmpty()) {
            reportMainWindow();
            return;
        }
        pictures(shot);
    });
}

// Notices each login dialog the program opens, when it is first shown.
class LoginWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<login *>(watched); dialog && dialog != attached_) {
                // Remembered first, so that the same dialog shown again is not worked twice. The
                // pointer clears itself when the dialog is destroyed, so a later dialog counts as
                // new even at the same address.
                attached_ = dialog;
                attach(dialog);
            }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<login> attached_;
};

} // namespace

void LoginAutomation::say(const QString &text) {
    std::fprintf(stderr, "zantor: %s\n", qUtf8Printable(text));
}

void LoginAutomation::registerScenario(const QString &name, Scenario scenario) {
    scenarios().insert(name, std::move(scenario));
}

bool LoginAutomation::active() {
    return qEnvironmentVariableIsSet("ZANTOR_E2E_LOGIN");
}

void LoginAutomation::install() {
    // A filter on the application sees the events of its widgets, whichever window opens them. The
    // application owns the watcher, so it has to exist before this call.
    if (active())
        qApp->installEventFilter(new LoginWatcher(qApp));
}
