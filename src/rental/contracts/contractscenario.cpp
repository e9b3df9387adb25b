#include "rental/contracts/contractscenario.h"

#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "platform/widgets/dateedit.h"
#include "rental/contracts/mietneu.h"
#include "shell/loginautomation.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace rentalcontracts {

namespace {

// The customer the customer form shows (the one its scenario saved), else
// a customer of the demo.
QString shownCustomer() {
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == u"kundenform")
            if (const auto *number = w->findChild<QLineEdit *>(QStringLiteral("kdnr")))
                if (!number->text().isEmpty())
                    return number->text();
    return QStringLiteral("10001");
}

} // namespace

void registerContractScenario() {
    // A new contract from the menu for a customer and a vehicle, a week's
    // rental at the first tariff, saved.
    LoginAutomation::registerScenario(QStringLiteral("mietvertrag"), [](auto done) {
        HauptInterface *main = mainWindow();
        QAction *entry = main ? main->menuItem(QStringLiteral("mvneu")) : nullptr;
        if (!entry) {
            done(false);
            return;
        }
        entry->trigger();
        Mietneu *form = ZTWindow::sharedIfOpen<Mietneu>();
        if (!form) {
            LoginAutomation::say(QStringLiteral("no contract form"));
            done(false);
            return;
        }
        form->addKunde(shownCustomer());
        form->fahrzeugLaden(QStringLiteral("1"));
        form->TabStrip2->setCurrentIndex(1);
        form->Calendar2->setDate(QDate::currentDate().addDays(7));
        // The first tariff, picked with a double-click as a user does.
        const Dialog::ShowHook previous = Dialog::setShowHook([](Dialog &d) {
            auto *list = d.findChild<QListWidget *>(QStringLiteral("List1"));
            if (!list || list->count() == 0)
                return;
            list->setCurrentRow(0);
            const QPointF at = list->visualItemRect(list->item(0)).center();
            QMouseEvent click(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &click);
        });
        form->btn_tarif->click();
        Dialog::setShowHook(previous);
        if (!Mietneu::chosenOption(form->lastschrift_ja_nein))
            form->lastschrift_ja_nein[0]->click();
        form->actionSave->trigger();
        const QString number = form->vertragsnr->text();
        LoginAutomation::say(QStringLiteral("contract saved: %1 for customer %2, rent %3")
                                 .arg(number, form->kundennr->text(), form->mietpreis->text()));
        // The picture follows: the saved form is drawn first.
        form->TabStrip2->setCurrentIndex(0);
        form->frame()->repaint();
        QTimer::singleShot(500, form, [done, ok = !number.isEmpty()] { done(ok); });
    });
}

} // namespace rentalcontracts
