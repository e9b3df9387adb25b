/*
 * Registers the scenario "kunde", which works the real widgets by object name: it triggers the
 * menu entry, fills and saves the customer form, then lets the picker run under a temporary show
 * hook. The number read from the form after saving is the key the picker's answer is checked
 * against, so the save has to come first. The result goes out through the done callback, once on
 * each path.
 */
#include "masterdata/customerscenario.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "masterdata/kundenauswahl.h"
#include "masterdata/kundenform.h"
#include "net/module4_pickers.h"
#include "shell/loginautomation.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace masterdata {

void registerCustomerScenario() {
    LoginAutomation::registerScenario(QStringLiteral("kunde"), [](auto done) {
        HauptInterface *main = mainWindow();
        QAction *entry = main ? main->menuItem(QStringLiteral("kunden")) : nullptr;
        if (!entry) {
            done(false);
            return;
        }
        entry->trigger();
        kundenform *form = ZTWindow::sharedIfOpen<kundenform>();
        if (!form) {
            LoginAutomation::say(QStringLiteral("no customer form"));
            done(false);
            return;
        }
        form->findChild<QAction *>(QStringLiteral("Neu"))->trigger();
        form->findChild<QPlainTextEdit *>(QStringLiteral("firma"))
            ->setPlainText(QStringLiteral("Fjord Frachten GmbH"));
        const std::pair<const char *, const char *> fields[] = {
            {"strasse", "Kaistraße"}, {"hausnummer", "9"}, {"plz", "24937"}, {"ort", "Flensburg"}};
        // The values pass through fromUtf8 because of the "ß" in the street; the object names are
        // plain ASCII.
        for (const auto &[name, value] : fields)
            form->findChild<QLineEdit *>(QString::fromLatin1(name))
                ->setText(QString::fromUtf8(value));
        form->findChild<QAction *>(QStringLiteral("Speichern"))->trigger();
        const QString number = form->findChild<QLineEdit *>(QStringLiteral("kdnr"))->text();
        LoginAutomation::say(QStringLiteral("customer saved: ") + number);

        // The hook has to be in place before selectKunde opens the picker. It takes the first row
        // found.
        const Kundenauswahl::ShowHook previous =
            Kundenauswahl::setShowHook([](Kundenauswahl &picker) {
                picker.findChild<QLineEdit *>(QStringLiteral("search_ort"))
                    ->setText(QStringLiteral("Flensburg"));
                picker.search();
                auto *list = picker.findChild<QTreeWidget *>(QStringLiteral("ListView1"));
                if (list->topLevelItemCount() > 0)
                    picker.choose(list->topLevelItem(0));
            });
        const QString picked = Module4::selectKunde().value.toString();
        Kundenauswahl::setShowHook(previous);
        LoginAutomation::say(QStringLiteral("customer picked: ") + picked);
        form->showWindow();
        // With number 4711 the picker has to answer "4711#Fjord Frachten GmbH"; an empty number
        // fails the run.
        done(!number.isEmpty() && picked == number + QStringLiteral("#Fjord Frachten GmbH"));
    });
}

} // namespace masterdata
