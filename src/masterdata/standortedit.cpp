/*
 * Describes the locations window as a table of fields, checks and server actions for
 * MasterTableWindow, and adds the choice of a tenant. The tenant box shows a name while its
 * control tag holds the id, so picking, dropping and loading must keep the two in step.
 */
#include "masterdata/standortedit.h"

#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "net/module4_pickers.h"
#include "platform/widgets/formcontrols.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

// standort_ort has no caption of its own; "PLZ Ort" before it names both. Each field under checks
// has the message for when it is missing.
const MasterTableWindow::Table kLocations = {
    .window = "StandortEdit",
    .caption = "Standorte",
    .module = "Standort",
    .loadAction = "doGetStandort",
    .saveAction = "saveStandort",
    .left = {{"standorte", "Kurzbezeichnung", 50},
             {"standort_firma", "Firma"},
             {"standort_strasse", "Strasse"},
             {"standort_plz", "PLZ Ort"},
             {"standort_ort", nullptr},
             {"standort_land", "Land"}},
    .right = {{"standort_ansprechpartner", "Ansprechpartner"},
              {"standort_email", "Email"},
              {"id_mandant", "Niederlassung des Mandanten"}},
    .checks = {{"standorte", "Bitte geben Sie eine Kurzbezeichnung an."},
               {"standort_firma", "Bitte geben Sie eine Firma an."},
               {"standort_strasse", "Bitte geben Sie eine Strasse an."},
               {"standort_plz", "Bitte geben Sie eine PLZ an."},
               {"standort_ort", "Bitte geben Sie einen Ort an."},
               {"standort_email", "Bitte geben Sie eine Email-Adresse an."}},
    .listFields = {"id", "standorte", "standort_firma", "standort_plz", "standort_ort"},
    .refillAfterSave = false,
};

} // namespace

StandortEdit::StandortEdit()
    : MasterTableWindow(kLocations) {
    QLineEdit *tenant = box(QStringLiteral("id_mandant"));
    // Typing would change the text but not the id in the tag, so the tenant changes only through
    // the two buttons.
    tenant->setReadOnly(true);
    QPalette p = tenant->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 192));
    tenant->setPalette(p);
    auto *pick = new QToolButton(this);
    pick->setObjectName(QStringLiteral("btnVermieterSelect"));
    pick->setText(QStringLiteral("..."));
    auto *drop = new QToolButton(this);
    drop->setObjectName(QStringLiteral("Command1"));
    if (HauptInterface *haupt = mainWindow())
        drop->setIcon(haupt->imageListIcon(QStringLiteral("cancel")));
    // Without a main window or a "cancel" icon the button would be blank.
    if (drop->icon().isNull())
        drop->setText(QStringLiteral("X"));
    addBeside(tenant, {pick, drop});
    connect(pick, &QToolButton::clicked, this, &StandortEdit::pickMandant);
    connect(drop, &QToolButton::clicked, this, &StandortEdit::dropMandant);
}

void StandortEdit::afterLoad() {
    QLineEdit *tenant = box(QStringLiteral("id_mandant"));
    bool ok = false;
    // A tag of "0", an empty one and one that is no number all convert to 0, and the box is
    // emptied.
    if (controlTag(tenant).trimmed().toLongLong(&ok) == 0)
        tenant->clear(); // no tenant
}

void StandortEdit::pickMandant() {
    Module4::takeChoice(box(QStringLiteral("id_mandant")), Module4::selectMandant(this));
}

void StandortEdit::dropMandant() {
    QLineEdit *tenant = box(QStringLiteral("id_mandant"));
    tenant->clear();
    // The tag has to go to "0" as well: form parameters take an id_ box's value from its tag, so
    // clearing the text alone would still send the old tenant.
    setControlTag(tenant, QStringLiteral("0"));
}
