// The records of the way: a new customer, found again through the picker and
// the form's own search; a new vehicle, found again by part of its plate; a
// rental contract for both over the last seven days.

#include "story.h"

#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "loginautomation.h"
#include "masterdata/kundenauswahl.h"
#include "masterdata/kundenform.h"
#include "net/module4_pickers.h"
#include "platform/webview/webview.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"
#include "rental/contracts/mietneu.h"
#include "vehicles/fahrzeugverwaltung.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace story {

namespace {

// The picker is searched with "fjord" and the form with "Frachten", so both words have to stay
// part of this name.
const QString kCustomer = QStringLiteral("Fjord Frachten GmbH");
const QString kPhone = QStringLiteral("0461 9988770");
// The vehicle search uses the first five characters in lower case, "hh-nc".
const QString kPlate = QStringLiteral("HH-NC 76");
const QString kOdometer = QStringLiteral("12500");

bool menu(const char *entry) {
    HauptInterface *main = mainWindow();
    QAction *action = main ? main->menuItem(QString::fromLatin1(entry)) : nullptr;
    if (action)
        action->trigger();
    // True means that the entry was there and was triggered, not that a window opened; callers
    // check for the window themselves.
    return action != nullptr;
}

template <class W> QString boxOf(W *w, const char *box) {
    auto *line = w->template findChild<QLineEdit *>(QString::fromLatin1(box));
    // A missing box reads like an empty one, so a number that could not be read fails the step's
    // check for empty.
    return line ? line->text() : QString();
}

void doubleClick(QAbstractItemView *list, const QModelIndex &index) {
    // Item views take mouse events on their viewport and in its coordinates, so the middle of the
    // row is worked out there. sendEvent delivers at once: the double click has been handled when
    // this function returns.
    const QPointF at = list->visualRect(index).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &click);
}

// Runs next once the window's pages have loaded (or after a few seconds),
// so that its picture shows them rather than their waiting text.
void whenPagesLoaded(QWidget *window, int tries, std::function<void()> next) {
    // Collected afresh on each try, so a page that the window adds meanwhile is waited for as
    // well.
    const QList<WebView *> views = window->findChildren<WebView *>();
    const bool loading =
        std::any_of(views.begin(), views.end(), [](const WebView *v) { return v->isLoading(); });
    // When the tries are used up, next runs although a page is still loading; the wait serves the
    // picture and decides nothing.
    if (!loading || tries <= 0)
        return next();
    QTimer::singleShot(100, window,
                       [window, tries, next] { whenPagesLoaded(window, tries - 1, next); });
}

void customer(const Done &done) {
    // The step makes the customer, then looks it up by two separate ways. Only the picker's result
    // and the number decide whether it passes; what the reloaded form shows is written out for the
    // test to compare.
    if (!menu("kunden"))
        return fail(done, QStringLiteral("no customer menu"));
    kundenform *form = ZTWindow::sharedIfOpen<kundenform>();
    if (!form)
        return fail(done, QStringLiteral("no customer form"));
    form->findChild<QAction *>(QStringLiteral("Neu"))->trigger();
    form->findChild<QPlainTextEdit *>(QStringLiteral("firma"))->setPlainText(kCustomer);
    const std::pair<const char *, const char *> fields[] = {
        {"strasse", "Kaistraße"}, {"hausnummer", "9"},    {"plz", "24937"},
        {"ort", "Flensburg"},     {"anvorname", "Maren"}, {"anname", "Lorenzen"}};
    // The values are UTF-8 bytes, so "Kaistraße" needs fromUtf8 to keep its ß.
    for (const auto &[name, value] : fields)
        type(form, name, QString::fromUtf8(value));
    type(form, "tel", kPhone);
    form->findChild<QAction *>(QStringLiteral("Speichern"))->trigger();
    // The number is not typed in by this step but read back after the save; the contract step
    // needs it later.
    way().customer = boxOf(form, "kdnr");
    way().customerName = kCustomer;
    say(QStringLiteral("customer saved"), way().customer);

    // The picker finds it by part of its name, with the telephone saved.
    QString phone;
    // The hook works the picker during the selectKunde call, so it has to be set before. It writes
    // to the local phone by reference and must not outlive this function, which is why the
    // previous hook is put back straight after the call.
    const Kundenauswahl::ShowHook previous =
        Kundenauswahl::setShowHook([&phone](Kundenauswahl &picker) {
            type(&picker, "search_kunde", QStringLiteral("fjord"));
            picker.search();
            auto *list = picker.findChild<QTreeWidget *>(QStringLiteral("ListView1"));
            // Only a single match is chosen; with none or several, phone stays empty in the
            // report.
            if (list->topLevelItemCount() == 1) {
                phone = list->topLevelItem(0)->text(5);
                picker.choose(list->topLevelItem(0));
            }
        });
    const QString picked = Module4::selectKunde().value.toString();
    Kundenauswahl::setShowHook(previous);
    say(QStringLiteral("customer picked"), picked + QStringLiteral(", telefon ") + phone);

    // The form's own search by part of the name opens it again, numbered.
    form->maskeLeeren();
    type(form, "suche", QStringLiteral("Frachten"));
    form->kundenSuche();
    auto *list = form->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    // The search must find just this customer. If the data already holds another one with
    // "Frachten" in its name, two rows are listed and the step ends here.
    if (list->topLevelItemCount() != 1)
        return fail(done,
                    QStringLiteral("customer search lists %1 rows").arg(list->topLevelItemCount()));
    // The row is made current before the signal goes out, so the current item and the signal's
    // item are the same.
    list->setCurrentItem(list->topLevelItem(0));
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    say(QStringLiteral("customer reloaded"), boxOf(form, "kdnr") + QStringLiteral(", debitor ") +
                                                 boxOf(form, "debitornr") +
                                                 QStringLiteral(", telefon ") + boxOf(form, "tel"));
    // The picker returns number and name joined by "#": customer 1042 has to come back as
    // "1042#Fjord Frachten GmbH".
    done(!way().customer.isEmpty() && picked == way().customer + u'#' + kCustomer);
}

void vehicle(const Done &done) {
    // The vehicle is typed into the shared window, while the search further down gets a window of
    // its own, so what it shows cannot be left over from the typing.
    Fahrzeugverwaltung *entry = ZTWindow::shared<Fahrzeugverwaltung>();
    entry->showWindow();
    // What a picker would have chosen, and what a user types.
    auto *category = entry->findChild<QLineEdit *>(QStringLiteral("id_kategorie"));
    category->setText(QStringLiteral("Sattelzugmaschine"));
    // A picked value has two parts, the text on view and the tag behind it. Setting the text does
    // not set the tag, so both are given.
    setControlTag(category, QStringLiteral("1"));
    auto *cab = entry->findChild<QLineEdit *>(QStringLiteral("id_cab"));
    cab->setText(QStringLiteral("L-Fahrerhaus"));
    setControlTag(cab, QStringLiteral("4"));
    const std::pair<const char *, QString> fields[] = {
        {"hersteller", QStringLiteral("MAN")},
        {"modell", QStringLiteral("TGS")},
        {"typ", QStringLiteral("26.440 6x4")},
        {"kennzeichen", kPlate},
        {"idnr", QStringLiteral("WMA26XZZ5NP007676")},
        {"netto", QStringLiteral("87000,00")},
        {"mandant", QStringLiteral("Demo Nutzfahrzeuge GmbH")},
        {"standort", QStringLiteral("Hamburg")},
        {"eingang", QStringLiteral("2026-12-01")},
        {"tankvolumen", QStringLiteral("600")},
        {"km", kOdometer}};
    // type passes over a name that has no line box, so a misspelt field raises no error and shows
    // only in the saved record.
    for (const auto &[name, value] : fields)
        type(entry, name, value);
    // Comes after the typing, because it completes and saves what the window holds. The id and
    // number read next exist only once that has worked.
    saveNewVehicle(entry);
    way().vehicle = boxOf(entry, "id");
    way().vehicleNumber = boxOf(entry, "fznr");
    if (way().vehicle.isEmpty())
        return fail(done, QStringLiteral("vehicle not saved"));
    say(QStringLiteral("vehicle saved"), way().vehicleNumber + QStringLiteral(", id ") +
                                             way().vehicle + QStringLiteral(", km ") +
                                             boxOf(entry, "km"));

    // A second window finds it by the beginning of its plate.
    Fahrzeugverwaltung *search = Fahrzeugverwaltung::create();
    search->showWindow();
    // Typed as "hh-nc" for the plate "HH-NC 76", so the search has to match a beginning and ignore
    // case.
    type(search, "kennzeichen", kPlate.left(5).toLower());
    search->toolbarKey(QStringLiteral("Suchen"))->trigger();
    say(QStringLiteral("vehicle found"),
        boxOf(search, "fznr") + u' ' + boxOf(search, "kennzeichen"));
    // Settled before the wait, which is there only for the picture. Fifty tries of 100 ms give the
    // pages about five seconds.
    const bool found = boxOf(search, "fznr") == way().vehicleNumber;
    whenPagesLoaded(search, 50, [done, found] { done(found); });
}

// A week's rental from six days ago to today at the first tariff.
void contract(const Done &done) {
    if (!menu("mvneu"))
        return fail(done, QStringLiteral("no contract menu"));
    Mietneu *form = ZTWindow::sharedIfOpen<Mietneu>();
    if (!form)
        return fail(done, QStringLiteral("no contract form"));
    // Customer and vehicle come from the two steps before, so "kunde" and "fahrzeug" have to run
    // earlier in the same program; otherwise both are empty here.
    form->addKunde(way().customer);
    form->fahrzeugLaden(way().vehicle);
    form->TabStrip2->setCurrentIndex(1);
    // Read once, so that the dates still fit together when midnight passes during the step. Both
    // end days count: from the 4th to the 10th is six days' difference and seven days' rental.
    const QDate today = QDate::currentDate();
    form->Calendar1->setDate(today.addDays(-6));
    // The end calendar already shows today: the user moves it and back.
    form->Calendar2->setDate(today.addDays(1));
    form->Calendar2->setDate(today);
    // Set before the click, since the hook has to choose the tariff while the dialog is being
    // shown.
    const Dialog::ShowHook previous = Dialog::setShowHook([](Dialog &d) {
        auto *list = d.findChild<QListWidget *>(QStringLiteral("List1"));
        // The hook may meet a dialog without such a list, or with an empty one, and leaves it
        // alone.
        if (!list || list->count() == 0)
            return;
        list->setCurrentRow(0);
        doubleClick(list, list->model()->index(0, 0));
    });
    form->btn_tarif->click();
    // Put back at once, so that dialogs raised by the save are not worked as tariff lists.
    Dialog::setShowHook(previous);
    // A choice already made in the form is kept; the first option is clicked only when none is
    // set.
    if (!Mietneu::chosenOption(form->lastschrift_ja_nein))
        form->lastschrift_ja_nein[0]->click();
    form->actionSave->trigger();
    // Read after the save and trimmed, so that a number of mere blanks counts as empty and fails
    // the step.
    way().contract = form->vertragsnr->text().trimmed();
    say(QStringLiteral("contract saved"),
        QStringLiteral("%1 for customer %2, vehicle %3, from %4 to %5, rent %6")
            .arg(way().contract, form->kundennr->text(), form->internefznr->text(),
                 form->mietbeginn->text(), form->mietende->text(), form->mietpreis->text()));
    form->TabStrip2->setCurrentIndex(0);
    // repaint draws at once instead of waiting for the event loop; the half second after it lets
    // the rest of the window catch up before the picture.
    form->frame()->repaint();
    QTimer::singleShot(500, form, [done] { done(!way().contract.isEmpty()); });
}

} // namespace

void registerRecords() {
    // Registering runs nothing. The order of the steps is that of the names in
    // ZANTOR_E2E_SCENARIO, not the order here.
    LoginAutomation::registerScenario(QStringLiteral("kunde"), customer);
    LoginAutomation::registerScenario(QStringLiteral("fahrzeug"), vehicle);
    LoginAutomation::registerScenario(QStringLiteral("mietvertrag"), contract);
}

} // namespace story
