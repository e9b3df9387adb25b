/*
 * Drives the real rental windows through their own controls, as two runs registered with
 * LoginAutomation. The first fills and saves the contract form. The second takes the contract
 * number from that same shared form, so the form must still be open with a saved contract in it.
 * It then books the contract out and back through book(), where each booking starts the next step
 * from its callback, and reads the resulting state in the management window. A step that cannot go
 * on ends its run with done(false).
 */
#include "rental/contracts/contractscenario.h"

#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "platform/webview/webview.h"
#include "rental/contracts/checkinout.h"
#include "platform/widgets/dateedit.h"
#include "rental/contracts/mietneu.h"
#include "rental/contracts/mietverwaltung.h"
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
#include <QTreeWidget>

namespace rentalcontracts {

namespace {

// The customer the customer form shows (the one its scenario saved), else
// a customer of the demo.
QString shownCustomer() {
    // The form is found by its object name alone, so its class need not be known here. One whose
    // number is still empty is passed over and the search goes on.
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == u"kundenform")
            if (const auto *number = w->findChild<QLineEdit *>(QStringLiteral("kdnr")))
                if (!number->text().isEmpty())
                    return number->text();
    return QStringLiteral("10001");
}

// One booking in the hand-over and return window as a user makes it: the
// menu entry, the contract searched by its number and opened, the kilometre
// reading typed into the server's page, saved. next runs once the page's
// answer has loaded.
void book(const QString &entry, const QString &number, const QString &km,
          std::function<void(bool)> next) {
    HauptInterface *main = mainWindow();
    QAction *action = main ? main->menuItem(entry) : nullptr;
    if (!action) {
        next(false);
        return;
    }
    action->trigger();
    // Looked up right after the trigger, so the menu entry has to open the window before trigger()
    // returns.
    Checkinout *w = ZTWindow::sharedIfOpen<Checkinout>();
    if (!w) {
        next(false);
        return;
    }
    w->search_vertragsnummer->setText(number);
    w->Command1->click();
    // An exact match in column 0, so a search for "12" does not open contract "120". The rows must
    // be in the list by the time click() returns.
    const QList<QTreeWidgetItem *> found =
        w->ListView1->findItems(number, Qt::MatchExactly, 0);
    if (found.isEmpty()) {
        LoginAutomation::say(QStringLiteral("%1: contract %2 not found").arg(entry, number));
        next(false);
        return;
    }
    w->ListView1->setCurrentItem(found.front());
    // Selecting a row emits no double-click, so the signal that opens the contract is sent by
    // hand.
    emit w->ListView1->itemDoubleClicked(found.front(), 0);
    bool ok = false;
    // The order matters: the script runs only on a page that is shown and loaded. It ends in
    // "true" because the assignment itself would yield the reading; without a km_stand element it
    // throws and the result is not true.
    if (!w->showsPage() || !w->web->waitForLoad() ||
        w->web->evaluate(QStringLiteral("document.getElementById('km_stand').value = '%1'; true")
                             .arg(km),
                         WebView::kDefaultTimeoutMs, &ok) != QVariant(true) ||
        !ok) {
        LoginAutomation::say(QStringLiteral("%1: no page for contract %2").arg(entry, number));
        next(false);
        return;
    }
    // The answer page of the post ends the booking; the form page's own
    // signal may still be on its way.
    auto once = std::make_shared<QMetaObject::Connection>();
    // Shared by the copies of end that the load signal and the timer hold: the first to arrive
    // calls next, the other finds the flag set and returns. The connection is shared too, since
    // end is made before the connection exists.
    auto finished = std::make_shared<bool>(false);
    const auto end = [once, finished, next](bool result) {
        if (*finished)
            return;
        *finished = true;
        QObject::disconnect(*once);
        next(result);
    };
    *once = QObject::connect(w->web, &WebView::documentLoaded, w, [w, end](bool loaded) {
        // Only an address containing "doSave", in upper or lower case, counts as the answer; other
        // page loads leave the booking waiting.
        if (w->web->url().toString().contains(QLatin1String("doSave"), Qt::CaseInsensitive))
            end(loaded);
    });
    // Ends the booking as failed when no answer page arrives within three default timeouts.
    QTimer::singleShot(WebView::kDefaultTimeoutMs * 3, w, [end] { end(false); });
    // Triggered last, once listener and timer are in place, so even a quick answer is noticed.
    w->actionSpeichern->trigger();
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
        // setDate emits dateChanged, unlike Mietneu::setCalendar, so calendarChosen runs as for a
        // user: it writes mietende and, with today as the start, finds 7 days and chooses period
        // option 1.
        form->Calendar2->setDate(QDate::currentDate().addDays(7));
        // The first tariff, picked with a double-click as a user does.
        const Dialog::ShowHook previous = Dialog::setShowHook([](Dialog &d) {
            // A dialog without a filled List1 is left as it is.
            auto *list = d.findChild<QListWidget *>(QStringLiteral("List1"));
            if (!list || list->count() == 0)
                return;
            list->setCurrentRow(0);
            // The list receives its mouse events on the viewport, so the position is in viewport
            // coordinates; the centre of row 0 makes the list resolve the click to that item.
            const QPointF at = list->visualItemRect(list->item(0)).center();
            QMouseEvent click(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &click);
        });
        form->btn_tarif->click();
        // Put back straight after the click, so dialogs shown later, for instance while saving,
        // are not clicked by this hook.
        Dialog::setShowHook(previous);
        // A choice already made stays. Otherwise the click switches option 0 on, which runs
        // lastschriftClick(0).
        if (!Mietneu::chosenOption(form->lastschrift_ja_nein))
            form->lastschrift_ja_nein[0]->click();
        form->actionSave->trigger();
        // Read directly after the save: an empty number means nothing was saved, and that decides
        // the result of the run.
        const QString number = form->vertragsnr->text();
        LoginAutomation::say(QStringLiteral("contract saved: %1 for customer %2, rent %3")
                                 .arg(number, form->kundennr->text(), form->mietpreis->text()));
        // The picture follows: the saved form is drawn first.
        form->TabStrip2->setCurrentIndex(0);
        form->frame()->repaint();
        // The result is fixed now; the wait only gives the event loop time to draw the form before
        // the run goes on.
        QTimer::singleShot(500, form, [done, ok = !number.isEmpty()] { done(ok); });
    });

    // The contract the form shows goes out and comes back with kilometre
    // readings, then the management window shows it as returned.
    LoginAutomation::registerScenario(QStringLiteral("uebergabe"), [](auto done) {
        Mietneu *form = ZTWindow::sharedIfOpen<Mietneu>();
        const QString number = form ? form->vertragsnr->text().trimmed() : QString();
        if (number.isEmpty()) {
            LoginAutomation::say(QStringLiteral("no saved contract"));
            done(false);
            return;
        }
        // The readings have to rise: 48310 going out and 49125 coming back make 815 km. A lower
        // return reading would contradict the hand-over.
        book(QStringLiteral("vermietenmenu"), number, QStringLiteral("48310"),
             [done, number](bool out) {
                 if (!out) {
                     done(false);
                     return;
                 }
                 LoginAutomation::say(QStringLiteral("contract handed over: ") + number);
                 // Nested in the callback because the return can only be booked once the answer to
                 // the hand-over has loaded.
                 book(QStringLiteral("back"), number, QStringLiteral("49125"),
                      [done, number](bool back) {
                          if (!back) {
                              done(false);
                              return;
                          }
                          LoginAutomation::say(QStringLiteral("contract returned: ") + number);
                          HauptInterface *main = mainWindow();
                          if (QAction *entry =
                                  main ? main->menuItem(QStringLiteral("mvverwaltung")) : nullptr)
                              entry->trigger();
                          Mietverwaltung *w = ZTWindow::sharedIfOpen<Mietverwaltung>();
                          if (!w) {
                              done(false);
                              return;
                          }
                          w->showmietvertrag(number);
                          // Stays -1 when no state is chosen. The list may have gaps, so each
                          // entry is tested for null; the run succeeds only with state 2.
                          int state = -1;
                          for (int i = 0; i < w->status.size(); ++i)
                              if (w->status[i] && w->status[i]->isChecked())
                                  state = i;
                          LoginAutomation::say(
                              QStringLiteral("contract %1 shown: status %2, km %3 to %4")
                                  .arg(number)
                                  .arg(state)
                                  .arg(w->kmueber->text(), w->kmrueck->text()));
                          QTimer::singleShot(500, w, [done, state] { done(state == 2); });
                      });
             });
    });
}

} // namespace rentalcontracts
