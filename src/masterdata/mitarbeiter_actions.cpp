// Searching, showing, saving, new and copied employees, deactivating and
// the server pages about an employee.

#include "masterdata/mitarbeiter.h"

#include "common/recordpages.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "masterdata/serverrequest.h"
#include "net/datenteile.h"
#include "net/recordset.h"
#include "net/transaction.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// Fixes the controller, so the methods below name only their action; the rights (transactions 781
// and 782) and getMandanten take other ways to the server.
std::shared_ptr<ZTConsumer> request(const char *action) {
    return masterdata::request("MitarbeiterController", action);
}

} // namespace

// The checks run one after another without returning, so each failure replaces the message before
// it. On an empty form name, street, password and login all fail while the confirmations match,
// and the login message is what remains. A new check placed at the end therefore takes precedence
// over all above it.
QString Mitarbeiter::missingInput() const {
    const QString password = text("passwort");
    const QString login = text("anmeldename");
    QString message;
    if (text("name").isEmpty())
        message = QStringLiteral("Bitte geben Sie den Namen ein!");
    if (text("strasse").isEmpty())
        message = QStringLiteral("Bitte geben Sie die Strasse ein!");
    if (password.size() < 6)
        message = QStringLiteral("Das Passwort muss mindestens 6 Zeichen lang sein!");
    if (login.size() < 6)
        message = QStringLiteral("Der Anmeldename muss mindestens 6 Zeichen lang sein!");
    if (password != text("confirm_passwort"))
        message = QStringLiteral("Passwort und Passwortbestätigung stimmen nicht überein! Bitte "
                                 "überprüfen Sie Ihre Eingabe!");
    if (login != text("confirm_anmeldename"))
        message = QStringLiteral("Anmeldename und Anmeldename-Bestätigung stimmen nicht überein! "
                                 "Bitte überprüfen Sie Ihre Eingabe!");
    return message;
}

void Mitarbeiter::searchEmployees() {
    // The selections stay: they belong to the employee shown, not to the search.
    auto search = request("getList");
    search->addParameter(QStringLiteral("name"), text("name"));
    search->addParameter(QStringLiteral("mandant"), text("mandandt"));
    search->addParameter(QStringLiteral("show_inactive"),
                         showInactive_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    search->process();
    if (search->hasData) {
        search->fillListView(list_,
                             {QStringLiteral("mitarbeiterid"), QStringLiteral("Mandandt"),
                              QStringLiteral("Name"), QStringLiteral("Vorname"),
                              QStringLiteral("Telefon"), QStringLiteral("Fax"),
                              QStringLiteral("email"), QStringLiteral("Position")},
                             QString(), true);
        return;
    }
    // No data and no error means a search without hits. After an error this method adds no message
    // of its own.
    if (!search->hasError)
        ZTBox().show(Variant(QStringLiteral("Kein Mitarbeiter gefunden!")), ZTBox::vbOKOnly,
                     QStringLiteral("Fehler"));
}

// Loads in three steps: the employee's fields, then for administrators the rights and the tenants.
// rightsOf_ is emptied first and set only at the very end, so every early return in between leaves
// it without a value and saveEmployee will not send a half-loaded selection. An id that parseId
// rejects changes nothing on screen.
void Mitarbeiter::showMitarbeiter(const Variant &idValue) {
    const std::optional<qint64> id = windows::parseId(Variant(idValue.toString().trimmed()));
    if (!id)
        return;
    const QString number = QString::number(*id);
    // Whatever was on screen no longer describes the employee being shown.
    rightsOf_.reset();
    tenants_->clearSelection();
    auto user = request("getUser");
    user->addParameter(QStringLiteral("id_mitarbeiter"), number);
    user->process();
    if (!user->hasData) {
        // The form keeps what it showed; an empty answer is said here.
        if (!user->failureShown)
            ZTBox().show(
                Variant(QStringLiteral("Der Mitarbeiter %1 wurde nicht gefunden.").arg(number)));
        return;
    }
    user->fillForm(this);
    id_->setText(user->getValue(Variant("mitarbeiterid")).toString());
    // missingInput compares both confirmations, so they take the loaded values; an employee saved
    // without changes then passes those two checks.
    findChild<QLineEdit *>(QStringLiteral("confirm_anmeldename"))->setText(text("anmeldename"));
    findChild<QLineEdit *>(QStringLiteral("confirm_passwort"))->setText(text("passwort"));
    bool own = false;
    const qint64 me =
        settingsStore().text(QStringLiteral("user:mitarbeiterid")).trimmed().toLongLong(&own);
    // The frame shows for administrators and on the user's own record. own stays false when the
    // stored id is no number, so the 0 of a failed conversion never counts as a match.
    adminFrame_->setVisible(session().isAdmin || (own && me == *id));
    if (!session().isAdmin)
        return;

    // The loop below only adds selections, so those of the employee shown before must go first.
    rights_->clearSelection();
    transaction(QStringLiteral("781"), number);
    if (transactionError())
        return;
    if (HauptInterface *haupt = mainWindow())
        haupt->setMousePointer(0);
    splitDatenteile();
    for (const QString &row : datenteileRows()) {
        bool flagIsNumber = false;
        // A row reads "id#flag": "12#1" selects right 12, while "12#0" and rows with an unreadable
        // flag are skipped.
        if (row.section(u'#', 1, 1).trimmed().toDouble(&flagIsNumber) != 1 || !flagIsNumber)
            continue;
        bool idIsNumber = false;
        const double right = row.section(u'#', 0, 0).trimmed().toDouble(&idIsNumber);
        if (!idIsNumber)
            continue;
        // rightIds_ and rights_ run in parallel: entry i of the hidden list holds the id of the
        // right shown at i. Anything that sorts or fills one must do the same to the other. The
        // ids compare as numbers, and ok keeps an unreadable entry, which converts to 0, from
        // matching a right 0.
        for (int i = 0; i < rightIds_->count() && i < rights_->count(); ++i) {
            bool ok = false;
            if (rightIds_->item(i)->text().trimmed().toDouble(&ok) == right && ok) {
                rights_->item(i)->setSelected(true);
                break;
            }
        }
    }

    ZTConsumer &access = sharedConsumer().request(
        Variant("MitarbeiterController"), Variant("getMandanten"),
        QStringList{QStringLiteral("id_mitarbeiter")}, QStringList{number});
    // An error leaves rightsOf_ empty, although the rights themselves are already selected. An
    // answer without data and without error counts as loaded: the employee has no tenants.
    if (access.hasError)
        return;
    if (access.hasData)
        for (Recordset &rs = *access.dataset; !rs.eof(); rs.MoveNext()) {
            const QString tenant = rs.text(QStringLiteral("id_mandant")).trimmed();
            // Unlike the rights, tenant ids compare as trimmed text, so "07" would not find "7".
            for (int i = 0; i < tenants_->count(); ++i)
                if (tenants_->item(i)->data(Qt::UserRole).toString().trimmed() == tenant) {
                    tenants_->item(i)->setSelected(true);
                    break;
                }
        }
    // Taken from the id field itself, because saveEmployee compares it with that field's text.
    rightsOf_ = id_->text();
}

// Saves the employee first, since a new one gets its id only from that answer, and the rights and
// tenants need the id. Both follow for administrators only. A failed check or an answer without a
// usable id ends the save before anything else is sent.
void Mitarbeiter::saveEmployee() {
    if (const QString message = missingInput(); !message.isEmpty()) {
        ZTBox().show(Variant(message), ZTBox::vbOKOnly, QStringLiteral("Pflichtfelder ausfüllen!"));
        return;
    }
    // Read before the server's id replaces it: for a new employee both this and rightsOf_ are "",
    // and comparing with the new number would drop the rights begun for them.
    const QString before = id_->text();
    auto save = request("saveMitarbeiter");
    save->addParameterFromForm(this);
    save->process();
    if (!save->hasData || save->hasError)
        return;
    const std::optional<qint64> id =
        windows::parseId(Variant(save->getValue(Variant("mitarbeiterid")).toString().trimmed()));
    if (!id)
        return;
    const QString number = QString::number(*id);
    id_->setText(number);

    bool complete = true;
    // Rights go out only when they are this employee's (or begun for a new one).
    if (session().isAdmin && rightsOf_ && *rightsOf_ == before) {
        transaction(QStringLiteral("782"), number, rightsText());
        complete = !transactionError();
        // The tenants are sent even when the rights failed; complete remembers either failure for
        // the message at the end.
        auto access = request("saveMandanten");
        access->addParameter(QStringLiteral("id_mitarbeiter"), number);
        for (int i = 0; i < tenants_->count(); ++i)
            if (tenants_->item(i)->isSelected()) {
                // Tenant 3 travels as "mandanten[3]" with the value "3". With nothing selected
                // only the employee's id is sent.
                const QString tenant = tenants_->item(i)->data(Qt::UserRole).toString();
                access->addParameter(QStringLiteral("mandanten[") + tenant + u']', tenant);
            }
        access->process();
        complete = complete && !access->hasError;
        // The selection on screen now belongs to the saved number, even after a failure here, so
        // saving again sends rights and tenants once more.
        rightsOf_ = number;
    }
    // complete is also true when no rights were due to be sent, as for users who are not
    // administrators.
    if (complete)
        ZTBox().show(Variant(QStringLiteral("Die Daten wurden erfolgreich gespeichert")),
                     ZTBox::vbOKOnly, QStringLiteral("Erfolg"));
    else
        ZTBox().show(Variant(QStringLiteral("Die Mitarbeiterdaten wurden gespeichert, die Rechte "
                                            "oder der Mandantenzugriff jedoch nicht.")),
                     ZTBox::vbOKOnly, QStringLiteral("Fehler"));
}

// Empties text fields and check boxes only; of the combo boxes just passwordState_ is set.
void Mitarbeiter::newEmployee() {
    for (QWidget *w : formControls(this)) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        else if (auto *c = qobject_cast<QCheckBox *>(w))
            c->setChecked(false);
    }
    tenants_->clearSelection();
    // A new employee starts without rights, never with those last shown.
    rights_->clearSelection();
    passwordState_->setCurrentIndex(1);
    // An optional holding an empty text, not an empty optional: the first says the selection was
    // begun for an unsaved employee and may be sent, the second forbids sending it.
    rightsOf_ = QString();
}

void Mitarbeiter::copyEmployee() {
    if (id_->text().isEmpty())
        return;
    // Only the id goes, everything else stays as typed or loaded. The next save then sends no
    // employee number from this field.
    id_->clear();
    // The copy takes the rights on screen with it, when they were loaded whole.
    if (rightsOf_)
        rightsOf_ = QString();
}

// Asks before it acts, and only for an employee not yet marked as deleted. delete_mitarbeiter
// itself asks nothing, so code calling it directly skips the question.
void Mitarbeiter::deactivate() {
    if (isDeleted_->isChecked() || !employeeId())
        return;
    if (ZTBox().show(Variant(QStringLiteral("Soll dieser Mitarbeiter wirklich gelöscht werden?")),
                     ZTBox::vbOKCancel, QStringLiteral("Löschen")) == ZTBox::vbOK)
        delete_mitarbeiter();
}

// The counterpart of deactivate, for employees marked as deleted. Whether the id is a usable
// number is left to setUserActive.
void Mitarbeiter::activate() {
    if (id_->text().isEmpty() || !isDeleted_->isChecked())
        return;
    if (ZTBox().show(Variant(QStringLiteral("Soll dieser Mitarbeiter wirklich aktiviert werden?")),
                     ZTBox::vbOKCancel, QStringLiteral("Löschen")) == ZTBox::vbOK)
        activate_user();
}

// Both directions share this path and differ only in action and message. Data in the answer is the
// confirmation; without it the form stays as it is.
void Mitarbeiter::setUserActive(bool active) {
    const std::optional<qint64> id = employeeId();
    if (!id)
        return;
    auto change = request(active ? "activateMitarbeiter" : "deleteMitarbeiter");
    change->addParameter(QStringLiteral("id_user"), QString::number(*id));
    change->process();
    if (!change->hasData) {
        // A failure already reported is not reported twice.
        if (!change->failureShown)
            ZTBox().show(Variant(QStringLiteral("Der Server hat die Änderung nicht bestätigt. Der "
                                                "Benutzer ist unverändert.")),
                         ZTBox::vbExclamation, QStringLiteral("Fehler"));
        return;
    }
    // Loads the employee again so that the deleted mark and the other fields show the server's
    // state. Unsaved input in those fields is replaced, and the rights are fetched anew for an
    // administrator.
    showMitarbeiter(Variant(QString::number(*id)));
    ZTBox().show(Variant(active ? QStringLiteral("Der Benutzer wurde aktiviert")
                                : QStringLiteral("Der Benutzer wurde deaktiviert")),
                 ZTBox::vbOKOnly, QStringLiteral("Erfolg"));
}

void Mitarbeiter::delete_mitarbeiter() {
    setUserActive(false);
}

void Mitarbeiter::activate_user() {
    setUserActive(true);
}

void Mitarbeiter::showUsage() {
    const std::optional<qint64> id = employeeId();
    if (!id)
        return;
    // For employee 12 the parameters read "id_user=12".
    shell::showWebModule({.module = QStringLiteral("MitarbeiterController"),
                          .action = QStringLiteral("showUsage"),
                          .params = QStringLiteral("id_user=") + QString::number(*id),
                          .title = shell::translate(QStringLiteral("Nutzungsdauer Mitarbeiter"))});
}

void Mitarbeiter::showDocuments() {
    showObjectPage("DocumentsController", "Dokumente zu Mitarbeiter");
}

void Mitarbeiter::showNotes() {
    showObjectPage("NoticesController", "Notizen zu Mitarbeiter");
}

// A page about the employee in the shared window, modal.
void Mitarbeiter::showObjectPage(const char *module, const char *title) {
    const std::optional<qint64> id = employeeId();
    if (!id)
        return;
    // The number is added after translating, so one translated title serves every employee, as in
    // "Dokumente zu Mitarbeiter 12".
    showRecordPage(module, "mitarbeiter", *id,
                   shell::translate(QString::fromUtf8(title)) + u' ' + QString::number(*id));
}
