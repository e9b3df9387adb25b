/*
 * Logs in through the dialog's own controls when the environment asks for it. attach() installs an
 * answering hook for message boxes and then queues the fill-and-click step; if a picture is
 * wanted, that step queues a second one to report the menus and grab the main window. Both steps
 * hang on zero-delay timers, so neither runs before an event loop does.
 */
#include "shell/loginautomation.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "shell/login.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

bool LoginAutomation::active() {
    return qEnvironmentVariableIsSet("ZANTOR_E2E_LOGIN");
}

void LoginAutomation::attach(login *dialog) {
    if (!active() || !dialog)
        return;
    ZTBox::setTestHook([](const ZTBoxRequest &r) {
        std::fprintf(stderr, "zantor: box \"%s\": %s\n", qUtf8Printable(r.title),
                     qUtf8Printable(r.text));
        return ZTBoxAnswer{ZTBox::defaultAnswer(r.buttons), r.defaultText};
    });
    const QString credentials = qEnvironmentVariable("ZANTOR_E2E_LOGIN");
    // Only the first colon separates, so a password may contain colons: "anna:a:b" gives user
    // "anna" and password "a:b". Without a colon the whole value is the user name.
    const qsizetype colon = credentials.indexOf(u':');
    const QString user = colon < 0 ? credentials : credentials.left(colon);
    const QString password = colon < 0 ? QString() : credentials.mid(colon + 1);
    QTimer::singleShot(0, dialog, [dialog, user, password] {
        dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(user);
        dialog->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(password);
        // The login runs to its end inside the click.
        dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        // The click returns no result, so success is read from the session: an empty mandantName
        // counts as a failed login.
        if (session().mandantName.isEmpty()) {
            std::fprintf(stderr, "zantor: login failed\n");
            QCoreApplication::exit(2);
            return;
        }
        const QString shot = qEnvironmentVariable("ZANTOR_E2E_SCREENSHOT");
        if (shot.isEmpty())
            return;
        // Bound to the application instead of the dialog, so the step still runs if the dialog is
        // gone by then.
        QTimer::singleShot(0, qApp, [shot] {
            HauptInterface *main = mainWindow();
            if (auto *window = main ? qobject_cast<QMainWindow *>(main->widget()) : nullptr) {
                QStringList menus;
                for (QAction *a : window->menuBar()->actions())
                    if (a->isVisible() && !a->text().isEmpty())
                        menus << a->text();
                std::fprintf(stderr, "zantor: menus: %s\n", qUtf8Printable(menus.join(u'|')));
                std::fprintf(stderr, "zantor: user line: %s\n",
                             qUtf8Printable(main->statusPanel(3)));
            }
            // Without a main window the grab is skipped and the run counts as not saved, which
            // ends in exit code 3.
            const bool saved = main && main->widget()->grab().save(shot);
            std::fprintf(stderr, "zantor: main window %s\n", saved ? "saved" : "not saved");
            QCoreApplication::exit(saved ? 0 : 3);
        });
    });
}
