// The commands on the form as a whole: clear, new vehicle, copy, delete and
// the hand-over to a purchase contract or a sales offer.

#include "vehicles/fahrzeugverwaltung.h"

#include "common/fahrzeugbilder.h"
#include "core/session.h"
#include "core/today.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/registry/registry.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/numberedit.h"
#include "shell/haupt_services.h"
#include "vehicles/deletetruck.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Empties the page's own inputs that the save sends (those marked zt_input).
void clearPageInputs(WebView *page) {
    if (!page->waitForLoad())
        return;
    page->evaluate(
        QStringLiteral("(function () {"
                       " var all = document.querySelectorAll('input, textarea');"
                       " for (var i = 0; i < all.length; ++i) {"
                       "  var e = all[i];"
                       "  if (e.outerHTML.indexOf('zt_input') < 0) continue;"
                       "  if (e.type === 'checkbox' || e.type === 'radio') e.checked = false;"
                       "  else e.value = '';"
                       " }"
                       " return true; })()"));
}

} // namespace

void Fahrzeugverwaltung::clearVehicleMask() {
    // Every box, tag, choice and list as the opened window showed them: a
    // tag that stayed would be saved with the next vehicle while its box
    // shows nothing. Texts run their change handling.
    restoreFreshState();
    QList<QPointer<WebView>> pages;
    for (QWidget *w : formControls(this))
        if (auto *page = qobject_cast<WebView *>(w))
            pages << page;
    for (int n = 1; n <= vehicles::kPictures; ++n)
        clearPicture(n);
    loadedAvailability_.clear();
    // Last: waiting for a page runs the event loop, which may replace a
    // browser's inner widgets.
    for (const QPointer<WebView> &page : pages)
        if (page)
            clearPageInputs(page);
    numNotices_->setText(QStringLiteral("0"));
    numDocuments_->setText(QStringLiteral("0"));
    unlockVehicleFields();
    listView1_->clear();
    fznr_->setReadOnly(false);
    control<QLineEdit>(QStringLiteral("kostenstelle"))->setReadOnly(false);
    setToolbarState();
    control<QPushButton>(QStringLiteral("Command7"))->show();
    control<QPushButton>(QStringLiteral("Command18"))->show();
    dispoberechtigung_->setEnabled(true);
    calendarVerfuegbarAb_->hide();
    setBoxLocked(control<QLineEdit>(QStringLiteral("sollkonto")), false);
    setBoxLocked(control<QLineEdit>(QStringLiteral("habenkonto")), false);
    auto *rentalCategory = control<QLineEdit>(QStringLiteral("id_mietkategorie"));
    rentalCategory->clear();
    setControlTag(rentalCategory, QString());
    lstKategorien_->clear();
    control<QRadioButton>(QStringLiteral("kraftstoff(0)"))->setChecked(true);
}

void Fahrzeugverwaltung::newVehicle() {
    unlockVehicleFields();
    clearVehicleMask();
    kalkulationFrame_->show();
    setToolbarState();
    setKeys({QStringLiteral("Speichern")}, true);
    setKeys({QStringLiteral("Neu"), QStringLiteral("Suchen")}, false);
    control<QPushButton>(QStringLiteral("Command7"))->show();
    control<QPushButton>(QStringLiteral("Command18"))->show();
    dispoberechtigung_->setEnabled(true);
    calendarVerfuegbarAb_->show();
    setBoxLocked(control<QLineEdit>(QStringLiteral("sollkonto")), false);
    setBoxLocked(control<QLineEdit>(QStringLiteral("habenkonto")), false);
    control<QCheckBox>(QStringLiteral("mwst"))->setChecked(true);
    // The server numbers a new vehicle when it is saved.
    fznr_->setReadOnly(true);
    fzstatus_[0]->setChecked(false);
    fzstatus_[1]->setChecked(false);
    control<QCheckBox>(QStringLiteral("firmenfahrzeug"))->setChecked(false);
    // The code first, then its display: the label and colour are those of
    // "0", never the last vehicle's.
    setControlTag(verfuegbarkeit_, QStringLiteral("0"));
    showAvailability();
    id_->clear();

    auto *currency = control<QComboBox>(QStringLiteral("waehrung"));
    const int index = getSetting(QStringLiteral("Options"), QStringLiteral("Waehrung")).toInt();
    currency->setCurrentIndex(index >= 0 && index < currency->count() ? index : 0);
    control<QLineEdit>(QStringLiteral("preis_vom"))->setText(today().toString(Qt::ISODate));
    if (!settingsStore().text(QStringLiteral("Fahrzeugstamm:Mandant:Preselect")).isEmpty())
        mandant_->setText(settingsStore().text(QStringLiteral("User:Mandant")));
    control<QLineEdit>(QStringLiteral("wkz_promotion"))
        ->setText(settingsStore().text(QStringLiteral("module:fahrzeuge:defaults:wkz_promotion")));
    ZTConsumer().displayWeb(webWartungen_, QStringLiteral("fahrzeuge"),
                            QStringLiteral("getWartungsTab"), QStringLiteral("id=0"));
}

void Fahrzeugverwaltung::copyVehicle() {
    if (ZTBox().show(QStringLiteral("Wollen Sie ein neues Fahrzeug mit den Daten dieses "
                                    "Fahrzeugs anlegen?\rDas neue Fahrzeug wird erst "
                                    "übernommen, wenn Sie die neuen Daten abgespeichert haben."),
                     ZTBox::vbOKCancel, QStringLiteral("Kopieren?")) != ZTBox::vbOK)
        return;
    // The identity, the numbers and dates of this one vehicle go; its data stays.
    for (const char *name :
         {"fznr", "id", "kostenstelle", "ez", "km", "eingang", "stillegung", "mandant", "sollkonto",
          "habenkonto", "anlagevermoegen", "leasing_bank", "versicherungsnr", "vorgangsnr", "idnr",
          "fahrgestellnr_kurz"})
        control<QLineEdit>(QString::fromLatin1(name))->clear();
    setControlTag(control<QLineEdit>(QStringLiteral("leasing_bank")), QStringLiteral("0"));
    auto *insurer = control<QLineEdit>(QStringLiteral("id_versicherung"));
    setControlTag(insurer, QStringLiteral("0"));
    insurer->clear();
    control<QPlainTextEdit>(QStringLiteral("anmerkung_buchhaltung"))->clear();
    receivingInspection_->setChecked(false);
    ZTConsumer().displayWeb(webWartungen_, QStringLiteral("fahrzeuge"),
                            QStringLiteral("getWartungsTab"), QStringLiteral("id=0"));
    unlockVehicleFields();
    // The copy has no id yet: what needs a stored vehicle waits for the save.
    setKeys({QStringLiteral("Löschen"), QStringLiteral("Drucken"), QStringLiteral("notices"),
             QStringLiteral("documents"), QStringLiteral("disposition"), QStringLiteral("reserv"),
             QStringLiteral("mietpreise"), QStringLiteral("fzcheck"), QStringLiteral("mietangebot"),
             QStringLiteral("mietvertrag"), QStringLiteral("Angebot"),
             QStringLiteral("Kaufvertrag"), QStringLiteral("reptool"), QStringLiteral("admin"),
             QStringLiteral("toolbar_telematik")},
            false);
    setBookmark(false);
    control<QPushButton>(QStringLiteral("config(0)"))->hide();
}

void Fahrzeugverwaltung::deleteVehicle() {
    // Only a stored vehicle can be deleted (after a copy the key may still
    // be on).
    const std::optional<qint64> id = windows::parseId(Variant(id_->text().trimmed()));
    if (!id)
        return;
    const qint64 number = windows::parseId(Variant(fznr_->text().trimmed())).value_or(0);
    const QString datum = control<QLineEdit>(QStringLiteral("stillegung"))->text();
    if (deleteTruck::deleteTruck(*id, number, datum) == u"True")
        clearVehicleMask();
}

void Fahrzeugverwaltung::openPurchaseContract() {
    callWindow(QStringLiteral("new:Kaufneu"), QStringLiteral("makeKaufvertrag"),
               Variant(id_->text()), toolbarKey(QStringLiteral("Kaufvertrag"))->toolTip());
}

void Fahrzeugverwaltung::openSalesOffer() {
    if (id_->text().isEmpty())
        return;
    callWindow(QStringLiteral("new:verkaufAngebot"), QStringLiteral("newAngebot"),
               Variant(id_->text()), toolbarKey(QStringLiteral("Angebot"))->toolTip());
}

void Fahrzeugverwaltung::callWindow(const QString &window, const QString &operation,
                                    const Variant &arg, const QString &caption) {
    if (!windows::hasOperation(window, operation)) {
        shell::notAvailable(caption);
        return;
    }
    windows::call(window, operation, arg);
}
