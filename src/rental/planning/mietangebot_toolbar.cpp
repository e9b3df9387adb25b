// The toolbar of the rental offer window: save, copy, contract, notes,
// reminder, print and mail.

#include "rental/planning/mietangebot.h"

#include "common/recordpages.h"

#include "core/windows.h"
#include "core/zttranslator.h"
#include "net/module4_rights.h"
#include "platform/widgets/forms.h"
#include "print/druckmodul.h"
#include "shell/haupt_services.h"
#include "shell/startup.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include <functional>

using namespace forms;

// The keys are compared exactly, upper and lower case included, so they must match those of the
// toolbar buttons. A key that is not in the table does nothing.
void Mietangebot::toolbarClick(const QString &key) {
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"Speichern", [this] { mietangebotSpeichern(); }},
        {"copy", [this] { mietangebotKopieren(); }},
        {"notices", [this] { openNotices(); }},
        {"do_mietvertrag", [this] { openContract(); }},
        {"merkliste", [this] { openMerkliste(); }},
        {"Drucken", [this] { mietangebotDrucken(0); }},
        {"email", [this] { mietangebotDrucken(2); }},
    };
    for (const auto &[name, run] : actions)
        if (key == QLatin1String(name)) {
            run();
            return;
        }
}

// Turns the offer shown into a new one in the same window. Nothing is saved here, that waits for
// the user.
void Mietangebot::mietangebotKopieren() {
    setWindowTitle(translateText(QStringLiteral("Neues Mietangebot")));
    setToolbarState(false);
    for (const char *name : {"mietpreis", "kmextra", "inclkm"})
        box(name)->setEnabled(true);
    setCurrentUser();
    // While this is set, tarifClicked and zeitraumClicked return at once, so a copy of a locked
    // offer could not be given other prices.
    angebotGesperrt_ = false;
    // The empty number makes the next mietangebotSpeichern a first save.
    setText("vertragsnr", QString());
    // Asks about deviating deductibles; the copy keeps its prices.
    preiseLaden();
    setPickButtonsVisible(true);
}

// An offer not yet saved has no number, and the click then does nothing. The same test opens the
// methods for notes, reminder and print.
void Mietangebot::openContract() {
    const auto nr = windows::parseId(Variant(text("vertragsnr")));
    if (!nr)
        return;
    // The contract window is reached by name, not by type. If the call reports false, the user is
    // told that it is not available.
    if (!windows::call(QStringLiteral("new:Mietneu"), QStringLiteral("makeFromAngebot"),
                       Variant(QString::number(*nr))))
        shell::notAvailable(QStringLiteral("new:Mietneu"));
}

void Mietangebot::openNotices() {
    const auto nr = windows::parseId(Variant(text("vertragsnr")));
    if (!nr)
        return;
    showRecordPage("NoticesController", "mietangebot", *nr,
                   translateText(QStringLiteral("Notizen zu Mietangebot")) + u' ' +
                       QString::number(*nr));
}

// For offer 17 the page gets "object=mietangebot&id_object=17". The window size is meant as 500 by
// 500 pixels and converted, because the fields expect twips.
void Mietangebot::openMerkliste() {
    const auto nr = windows::parseId(Variant(text("vertragsnr")));
    if (!nr)
        return;
    shell::showWebModule(
        {.module = QStringLiteral("MerklisteController"),
         .action = QStringLiteral("doEdit"),
         .modal = true,
         .params = QStringLiteral("object=mietangebot&id_object=") + QString::number(*nr),
         .title =
             translateText(QStringLiteral("Merkzettel Mietangebot")) + u' ' + QString::number(*nr),
         .widthTwips = Module4::pixelToTwipsX(500),
         .heightTwips = Module4::pixelToTwipsY(500)});
}

// The mode is passed on unchanged: 0 comes from the print button, 2 from the mail button.
void Mietangebot::mietangebotDrucken(int mode) {
    const auto nr = windows::parseId(Variant(text("vertragsnr")));
    if (!nr)
        return;
    // The entries of the box must stand in the same order as the language codes. Without a
    // selection the index is -1, and value() then gives an empty code instead of reading outside
    // the list.
    const QString language =
        StartUp::documentLanguageCodes().value(reportLanguage_->currentIndex());
    Druckmodul::druckMietangebot(Variant(QString::number(*nr)), Variant(mode), language);
}
