// Saving a vehicle: the mandatory check, the documents of a creation
// report, the request with the server's confirmation questions, and the
// report itself.

#include "vehicles/fahrzeugverwaltung.h"

#include "core/betraganzeige.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"
#include "vehicles/creationreport.h"
#include "vehicles/qdm_fahrzeuganlage.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>

// A report is due when the chosen availability is not "2" and the vehicle is either new or was
// last loaded or saved with "2". Changing "2" to "1" makes it due once: saving stores "1" in
// loadedAvailability_, so the next save is not due.
bool Fahrzeugverwaltung::creationReportDue() const {
    const QString code = controlTag(verfuegbarkeit_);
    if (!qdmEnabled() || code == u"2")
        return false;
    return id_->text().isEmpty() || loadedAvailability_ == u"2";
}

QString Fahrzeugverwaltung::useCode() const {
    // Only a ticked box counts, a grey one does not.
    const bool sale = fzstatus_[0]->checkState() == Qt::Checked;
    const bool rent = fzstatus_[1]->checkState() == Qt::Checked;
    // Sale alone gives 0, sale and rent 1, rent alone 2, neither 3.
    return QString::number(sale ? (rent ? 1 : 0) : (rent ? 2 : 3));
}

// Returns true only after the server has answered with data and the form has taken over the new
// values. The checks and the documents come before the request, so a failure there leaves the
// server's record unchanged.
bool Fahrzeugverwaltung::saveVehicle() {
    // Decided once at the start, because id_ and loadedAvailability_, on which the answer depends,
    // are overwritten at the end.
    const bool report = creationReportDue();
    const QString missing = checkMandatoryFields(report);
    if (!missing.isEmpty()) {
        // The entries are translated one by one already.
        ZTBox().showPlain(missing, ZTBox::vbOKOnly,
                          shell::translate(QStringLiteral("Bitte Pflichtfelder ausfüllen")));
        return false;
    }
    if (!Module4::betragsfelderLesbar(this))
        return false;
    const QString equipment = writeAusstattung(shownEquipment());
    const QString use = useCode();

    // Stays empty when no report is due; reportCreation then ignores both paths.
    QDM_Fahrzeuganlage::Result documents;
    if (report) {
        documents =
            QDM_Fahrzeuganlage::createVehicle(control<QLineEdit>(QStringLiteral("idnr"))->text());
        if (!documents.ok)
            return false;
        if (!QFileInfo::exists(documents.registration)) {
            ZTBox().show(
                QStringLiteral("Die Zulassungsbecheinigung Teil I konnte nicht eingelesen werden"),
                ZTBox::vbOKOnly, QStringLiteral("Fehler"));
            return false;
        }
        if (!QFileInfo::exists(documents.telvar)) {
            ZTBox().show(QStringLiteral("Die TELVAR-Datei konnte nicht eingelesen werden"),
                         ZTBox::vbOKOnly, QStringLiteral("Fehler"));
            return false;
        }
    }

    const QString code = controlTag(verfuegbarkeit_);
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("fahrzeuge"),
                        QStringLiteral("doSaveFahrzeug"));
    c->addParameterFromForm(this);
    c->addParameter(QStringLiteral("farvio"), equipment);
    c->addParameter(QStringLiteral("fzstatus"), use);
    c->addParameter(QStringLiteral("id_fahrzeug"), id_->text());
    c->addParameter(QStringLiteral("verfuegbarkeit"), code);
    c->addParameter(QStringLiteral("kategorie"),
                    control<QLineEdit>(QStringLiteral("id_kategorie"))->text());
    c->addParametersFromWebForm(webWartungen_);
    for (int i = 0; i < lstKategorien_->topLevelItemCount(); ++i) {
        const QString id = itemTag(lstKategorien_->topLevelItem(i));
        // The id is both key and value: category 7 is sent as subcategories[7] = 7. An empty list
        // adds no such parameter.
        c->addParameter(QStringLiteral("subcategories[") + id + u']', id);
    }

    // The same request again with every confirmed question; the body grows.
    for (;;) {
        // Leaves the loop when the answer carries no confirmation field. Agreeing to a question
        // with the key abc adds confirm_abc = 1, which stays in the request, so two questions take
        // three calls. Any reply but OK gives up the save with the form unchanged.
        c->process();
        if (!c->hasData || !c->dataset->hasField(QStringLiteral("confirmation")))
            break;
        if (ZTBox().show(c->dataset->text(QStringLiteral("confirmation")), ZTBox::vbOKCancel,
                         QStringLiteral("Bitte bestätigen")) != ZTBox::vbOK)
            return false;
        c->addParameter(QStringLiteral("confirm_") + c->dataset->text(QStringLiteral("key")),
                        QStringLiteral("1"));
    }
    // An error or an empty answer: not saved, and nothing on the form says so.
    if (!c->hasData)
        return false;

    const QString savedId = c->dataset->text(QStringLiteral("id"));
    // Uses the id from the answer, as id_ is still empty for a new vehicle. The outcome of the
    // report does not affect the result: the vehicle is already saved.
    reportCreation(savedId, report, documents.registration, documents.telvar);
    id_->setText(savedId);
    fznr_->setText(c->dataset->text(QStringLiteral("fznr")));
    control<QLineEdit>(QStringLiteral("km_datum"))
        ->setText(c->dataset->text(QStringLiteral("km_datum")));
    // Stores the code that was sent rather than reading the control again, so creationReportDue
    // later compares with what was saved.
    loadedAvailability_ = code;
    setToolbarState();
    return true;
}

// Sends the report for this save, or one left over from an earlier save even if none is due now.
// With neither, it ends without sending.
void Fahrzeugverwaltung::reportCreation(const QString &savedId, bool due,
                                        const QString &registration, const QString &telvar) {
    // The id goes into REST paths: only a positive whole number.
    const std::optional<qint64> id = windows::parseId(Variant(savedId.trimmed()));
    if (!id)
        return;
    std::optional<vehicles::CreationReport> steps = vehicles::takePendingReport(*id);
    // A fresh report replaces the leftover one completely, so the older document paths are not
    // sent again.
    if (due)
        steps = vehicles::CreationReport{registration, telvar, true};
    if (!steps)
        return;
    const vehicles::CreationReport failed = vehicles::sendCreationReport(*id, *steps);
    if (failed.isEmpty())
        return;
    // Keeps just the steps that failed, under the vehicle's id, so the next save does not repeat
    // those already delivered.
    vehicles::keepPendingReport(*id, failed);
    ZTBox().show(QStringLiteral("Die Meldung an den Hersteller konnte nicht vollständig gesendet "
                                "werden; sie wird beim nächsten Speichern dieses Fahrzeugs "
                                "wiederholt."));
}
