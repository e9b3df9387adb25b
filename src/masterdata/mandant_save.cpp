// Saving a tenant, a new tenant and the letterhead upload.

#include "masterdata/mandant.h"

#include "core/betraganzeige.h"
#include "core/eingabeart.h"
#include "core/filedialog.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/numberedit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Ties the object name of a text box to the message shown when that box is empty. missingInput()
// looks the box up by this name, so an entry has to be spelled like the control.
struct Check {
    const char *box;
    const char *message;
};

// The order decides which message is shown: missingInput() walks the whole table and keeps the
// last hit. With strasse and ort both empty the user reads about the Ort, and about the Strasse
// only after that was filled in.
constexpr Check kRequired[] = {
    {"mandant", "Bitte geben Sie den Namen des Mandanten ein!"},
    {"mandant_firma", "Bitte geben Sie die Firmenbezeichnung ein!"},
    {"strasse", "Bitte geben Sie die Strasse ein!"},
    {"plz", "Bitte geben Sie die PLZ ein!"},
    {"ort", "Bitte geben Sie den Ort ein!"},
    {"kundennr", "Bitte geben Sie die Kundennr ein!"},
};

// In bytes, as QFileInfo::size() counts them. A file of exactly 1000000 bytes still goes through,
// one of 1000001 is refused.
constexpr qint64 kLetterheadLimit = 1000000;

// uploadLetterhead() compares the whole answer with this text, character by character. An
// additional field or a line break in the answer therefore counts as a failed upload.
const char *const kLetterheadSuccess =
    "<ZTDATA><RET>1</RET><DATA><ROW><status>OK</status></ROW></DATA></ZTDATA>";

} // namespace

// Returns the one message to show, or an empty string when the input may be saved. Nothing returns
// early, so a later check replaces the message of an earlier one.
QString mandant::missingInput() const {
    QString message;
    for (const Check &c : kRequired)
        if (text(QString::fromLatin1(c.box)).isEmpty())
            message = QString::fromUtf8(c.message);
    // The token is optional, and only one that was typed is measured: 24 characters are refused,
    // 25 pass. As the last check it wins over each empty required box.
    const QString token = text(QStringLiteral("api_token"));
    if (!token.isEmpty() && token.size() < 25)
        message = QStringLiteral("Der API Token muss mindestens 25 Zeichen beinhalten");
    return message;
}

// Checks the mask, sends it and takes over the number the server answers with. Every early return
// leaves the keys and the letterhead button as they were, so the user can correct the input and
// save again.
void mandant::saveTenant() {
    if (const QString message = missingInput(); !message.isEmpty()) {
        ZTBox().show(Variant(message), ZTBox::vbOKOnly, QStringLiteral("Pflichtfelder ausfüllen!"));
        return;
    }
    if (!Module4::betragsfelderLesbar(this))
        return;
    auto save = sharedConsumer().getInstance();
    save->initializeAction(session().serverHost, QStringLiteral("mandant"),
                           QStringLiteral("doSave"));
    save->addParameterFromForm(this);
    // Without a type listed there is no type id to send.
    if (idType_->currentIndex() >= 0)
        save->addParameter(QStringLiteral("id_type"), idType_->currentData().toString());
    // The position in the combo box is sent, not its text, so the order of the entries is part of
    // what the server gets. With nothing chosen the value is -1.
    save->addParameter(QStringLiteral("id_datev_format"),
                       QString::number(datevFormat_->currentIndex()));
    // The rate once more with a decimal point, whatever the workstation writes.
    if (const std::optional<qint64> rate = Module4::lies(hourlyRate_).betrag())
        save->addParameter(QStringLiteral("hourly_rate"),
                           Variant::currency(*rate).toString().replace(u',', u'.'));
    save->process();
    if (!save->hasData || save->hasError)
        return;
    // The number comes back as text and is trimmed before it is parsed. Without a usable number
    // the mask is not switched over to a saved tenant.
    const std::optional<qint64> id =
        windows::parseId(Variant(save->getValue(Variant("mandantid")).toString().trimmed()));
    if (!id)
        return;
    lockKeys(true);
    // Has to stand before saveChildren(), which reads the number back from this box and sends
    // nothing while it is empty.
    box(QStringLiteral("mandantid"))->setText(QString::number(*id));
    letterhead_->setEnabled(true);
    saveChildren();
}

// Only a saved tenant of a master type has children to store; sending the
// list otherwise would wipe the children the server keeps.
void mandant::saveChildren() {
    if (!session().isAdmin || !selectedTypeIsMaster())
        return;
    const QString id = text(QStringLiteral("mandantid"));
    if (id.isEmpty())
        return;
    // A request of its own, separate from the one that stored the tenant, because it goes to
    // another controller.
    auto childs = sharedConsumer().getInstance();
    childs->initializeAction(session().serverHost, QStringLiteral("MandantGroupController"),
                             QStringLiteral("doSaveChilds"));
    childs->addParameter(QStringLiteral("id_master"), id);
    // The same parameter name is added once per selected row: with rows one and three of three
    // selected, two id_child[] values go out. With no row selected only id_master is sent, which
    // stands for a master without children.
    for (int i = 0; i < children_->count(); ++i)
        if (children_->item(i)->isSelected())
            childs->addParameter(QStringLiteral("id_child[]"),
                                 children_->item(i)->data(Qt::UserRole).toString());
    childs->process();
}

// Every control as the opened form has it, so a new tenant takes nothing
// over from the one shown before.
void mandant::resetControls() {
    // The type box is left out of the first branch and matches none of the others, so the loop
    // does not touch it. It gets its own start value below.
    for (QWidget *w : formControls(this)) {
        if (auto *c = qobject_cast<QComboBox *>(w); c && c != idType_)
            c->setCurrentIndex(-1);
        else if (auto *b = qobject_cast<QCheckBox *>(w))
            b->setChecked(false);
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            setControlTag(e, QString());
    }
    // A new tenant starts with the first type listed; -1 covers a list without types.
    idType_->setCurrentIndex(idType_->count() > 0 ? 0 : -1);
    hourlyRate_->clear();
}

void mandant::newTenant() {
    // The controls are reset first, so that typeChanged() runs with the start type selected and
    // not with the type of the tenant shown before.
    resetControls();
    clear_maske();
    typeChanged();
    save_->setEnabled(true);
    QLineEdit *name = box(QStringLiteral("mandant"));
    name->setEnabled(true);
    // The counterpart to lockKeys(true) in saveTenant(): the keys can be typed until the new
    // tenant has been stored.
    lockKeys(false);
    box(QStringLiteral("kundennr"))->setEnabled(true);
    // No tenant to hang a letterhead on until it was saved.
    letterhead_->setEnabled(false);
}

// Asks, lets the user pick a PDF, checks it and sends it. A missing number, a "no" and a cancelled
// dialog end it silently, while a file that can't be used is reported.
void mandant::uploadLetterhead() {
    // Never a request for a tenant without a number.
    const std::optional<qint64> id =
        windows::parseId(Variant(text(QStringLiteral("mandantid")).trimmed()));
    if (!id)
        return;
    ZTBox box;
    if (box.show(Variant(QStringLiteral(
                     "Möchten Sie ein neues Briefpapier für den Mandanten hinterlegen?")),
                 ZTBox::vbYesNo, QStringLiteral("Briefpapier"),
                 text(QStringLiteral("mandant"))) != ZTBox::vbYes)
        return;
    filedialog dialog;
    dialog.Filter1Text(QStringLiteral("Pdf-Dateien"));
    dialog.Filter1Suffix(QStringLiteral("*.pdf"));
    const QString path = dialog.ShowOpen();
    if (path.isEmpty())
        return;
    // isFile() is false for a folder as well as for a path that does not exist, so both end in the
    // same message.
    const QFileInfo file(path);
    if (!file.isFile()) {
        box.show(Variant(QStringLiteral("Die Datei konnte nicht eingelesen werden")),
                 ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        return;
    }
    if (file.size() > kLetterheadLimit) {
        box.show(Variant(QStringLiteral("Die maximal erlaubte Dateigröße der Datei beträgt 1 MB. "
                                        "Bitte prüfen Sie Ihre Datei.")));
        return;
    }
    ZTConsumer upload;
    upload.initializeAction(session().serverHost, QStringLiteral("mandant"),
                            QStringLiteral("addLetterhead"));
    upload.addParameter(QStringLiteral("id_mandant"), QString::number(*id));
    upload.addFile(Variant(path));
    if (upload.sendBinaryForm() == QLatin1String(kLetterheadSuccess))
        box.show(Variant(QStringLiteral("Das Briefpapier wurde erfolgreich aktualisiert")),
                 ZTBox::vbOKOnly, QStringLiteral("Erfolgreich"));
    else
        box.show(Variant(QStringLiteral(
                     "Die hochgeladene Datei konnte nicht verarbeitet werden. Evtl. wurde die "
                     "Datei mit einem nicht unterstützten Kompressionsverfahren erstellt.")),
                 ZTBox::vbOKOnly, QStringLiteral("Fehler"));
}
