// A new customer, saving and deleting.

#include "masterdata/kundenform.h"

#include "core/haupt_iface.h"
#include "core/kundenformnotifier.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/limitedtextedit.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// The mandatory boxes in the order they are checked; the last empty one
// names the message.
struct Check {
    const char *control;
    const char *message;
    bool invoiceAddress; // only while the deviating invoice address is ticked
};

// Since missingInput keeps the last hit, the later rows win: with firma and ort both empty, the
// user is asked for the Ort first. The order of the rows therefore decides which message appears.
constexpr Check kChecks[] = {
    {"firma", "Bitte geben Sie den Firmennamen an", false},
    {"strasse", "Bitte geben Sie die die Strasse an", false},
    {"hausnummer", "Bitte geben Sie die die Hausnummer an", false},
    {"plz", "Bitte geben Sie die PLZ an", false},
    {"ort", "Bitte geben Sie den Ort an", false},
    {"rechnung_firma", "Bitte geben Sie den Firmennamen der Rechnungsanschrift an", true},
    {"rechnung_strasse", "Bitte geben Sie die die Strasse der Rechnungsanschrift an", true},
    {"rechnung_plz", "Bitte geben Sie die PLZ der Rechnungsanschrift an", true},
    {"rechnung_ort", "Bitte geben Sie den Ort der Rechnungsanschrift an", true},
};

// Adds one parameter for each selected row, all under the same name, with the value kept in the
// row's Qt::UserRole and not its visible text. Two selected rows give two parameters; with no
// selection the name is not added at all.
void addMarked(ZTConsumer &request, const QString &name, const QListWidget *list) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            request.addParameter(name, list->item(i)->data(Qt::UserRole).toString());
}

} // namespace

// Every control as a freshly opened window shows it, so that a new customer
// takes nothing over from the one shown before.
void kundenform::resetControls() {
    // The loop handles combo boxes, check boxes and lists; other kinds of control pass through it
    // untouched. Index -1 means no entry is chosen, not even the first.
    for (QWidget *w : formControls(this)) {
        if (auto *c = qobject_cast<QComboBox *>(w))
            c->setCurrentIndex(-1);
        else if (auto *b = qobject_cast<QCheckBox *>(w))
            b->setChecked(false);
        else if (auto *l = qobject_cast<QListWidget *>(w))
            l->clearSelection();
    }
    // An exclusive QButtonGroup refuses to uncheck its checked button, so exclusivity is lifted
    // while all buttons are cleared and restored afterwards. Without this the previous customer's
    // choice would stay.
    isPrivate_->setExclusive(false);
    for (QAbstractButton *b : isPrivate_->buttons())
        b->setChecked(false);
    isPrivate_->setExclusive(true);
    // These two are emptied, not just deselected, because their rows belong to the customer shown
    // before.
    listMietvertrag_->clear();
    crmNotes_->clear();
}

// Clears first and fills the defaults afterwards; the other way round resetControls would untick
// the toll box again.
void kundenform::neu_kunde() {
    resetControls();
    maskeLeeren();
    bonitaetsAmpel();
    sensibleFelderFreigeben(true);
    zahltMaut_->setChecked(true);
    box(QStringLiteral("maut_betrag_1"))->setText(QStringLiteral("5"));
    box(QStringLiteral("maut_betrag_2"))->setText(QStringLiteral("10"));
    box(QStringLiteral("maut_betrag_3"))->setText(QStringLiteral("20"));
    // A customer not yet saved has no number, so the keys that work on an existing one stay off
    // until kundeSpeichern enables them.
    enableOnly({QStringLiteral("Neu"), QStringLiteral("Speichern")});
    showWindow();
}

// Returns the message to show, or an empty string when every box that applies is filled. Only
// really empty text counts as missing; a box holding just a space passes.
QString kundenform::missingInput() const {
    QString message;
    for (const Check &c : kChecks) {
        if (c.invoiceAddress && !rechnungAbweichend_->isChecked())
            continue;
        if (text(QString::fromLatin1(c.control)).isEmpty())
            message = QString::fromUtf8(c.message);
    }
    return message;
}

void kundenform::kundeSpeichern() {
    if (const QString message = missingInput(); !message.isEmpty()) {
        ZTBox().show(Variant(message));
        return;
    }
    // The tag is brought in line with the visible text before addParameterFromForm goes through
    // the form, so the two agree when the request is built.
    QLineEdit *recipient = box(QStringLiteral("id_rechnungsempfaenger"));
    setControlTag(recipient, recipient->text());

    auto save = sharedConsumer().getInstance();
    save->initializeAction(session().serverHost, QStringLiteral("KundenController"),
                           QStringLiteral("saveKunde"));
    save->addParameterFromForm(this);
    // The selections of the two lists are added by hand, each row as its own entry of a "[]"
    // parameter.
    addMarked(*save, QStringLiteral("branchen[]"), branchen_);
    addMarked(*save, QStringLiteral("kategorien[]"), kategorien_);
    save->process();
    // A reply without a record, or one whose number is no number, saved nothing.
    if (!save->hasData || save->hasError)
        return;
    // The reply's id is trimmed and parsed before anything in the form changes, so a refused save
    // leaves the entries, the number and the keys as they were.
    const std::optional<qint64> id =
        windows::parseId(Variant(save->getValue(Variant("id")).toString().trimmed()));
    if (!id)
        return;

    // Built from the parsed value, so the box, the main window and the notifier all get the same
    // plain digits.
    const QString number = QString::number(*id);
    box(QStringLiteral("kdnr"))->setText(number);
    box(QStringLiteral("debitornr"))->setText(save->getValue(Variant("debitornr")).toString());
    QStringList all = keys_.keys();
    // All keys go on now that a customer number exists; enableOnly still leaves "Drucken" to
    // updatePrintKey.
    enableOnly(all);
    bonitaetsAmpel();
    if (HauptInterface *haupt = mainWindow())
        haupt->setTag(number);
    // Announced last, when the form already shows the new number and listeners find it complete.
    KundenformNotifier::instance().announceSaved(number);
}

// Does nothing without a number in kdnr, so a new, unsaved customer never gets as far as the
// question.
void kundenform::kundeLoeschen() {
    const QString number = text(QStringLiteral("kdnr"));
    if (number.isEmpty())
        return;
    // Anything but OK, closing the box included, leaves customer and form alone.
    if (ZTBox().show(Variant(QStringLiteral("Wollen Sie diesen Kunden unwiderruflich löschen?")),
                     ZTBox::vbOKCancel, QStringLiteral("Löschen ?")) != ZTBox::vbOK)
        return;
    if (const std::optional<qint64> id = windows::parseId(Variant(number.trimmed()))) {
        auto remove = sharedConsumer().getInstance();
        remove->initializeAction(session().serverHost, QStringLiteral("KundenController"),
                                 QStringLiteral("deleteKunde"));
        remove->addParameter(QStringLiteral("id_kunde"), QString::number(*id));
        remove->process();
    }
    // Cleared whatever the server answered.
    maskeLeeren();
    listView1_->clear();
    enableOnly({QStringLiteral("Neu")});
    // Needed after the list is cleared, because enableOnly skips "Drucken" and the key would
    // otherwise stay on over an empty list.
    updatePrintKey();
}
