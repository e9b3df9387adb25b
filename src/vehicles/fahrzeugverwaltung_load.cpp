// Opening a vehicle: the load steps, the use boxes, the equipment string,
// the sub-categories, the record history and the tab handler.

#include "vehicles/fahrzeugverwaltung.h"

#include "core/jsonbag.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "vehicles/fahrzeughistory.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

namespace {

QCheckBox *equipmentBox(const QWidget *form, int i) {
    return form->findChild<QCheckBox *>(QStringLiteral("Check8(%1)").arg(i));
}

int checkValue(const QCheckBox *box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void setCheckValue(QCheckBox *box, int value) {
    box->setTristate(value == 2 || box->isTristate());
    box->setCheckState(value == 1   ? Qt::Checked
                       : value == 2 ? Qt::PartiallyChecked
                                    : Qt::Unchecked);
}

// The index of the chosen button of an option group (0 when none is).
int chosenOption(const QWidget *form, const QString &group, int buttons) {
    for (int i = 0; i < buttons; ++i)
        if (auto *b = form->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(group).arg(i));
            b && b->isChecked())
            return i;
    return 0;
}

void chooseOption(const QWidget *form, const QString &group, int index) {
    if (auto *b = form->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(group).arg(index)))
        b->setChecked(true);
}

} // namespace

void Fahrzeugverwaltung::loadFahrzeug(qint64 id) {
    showWindow();
    if (!confirmLeavingEntry())
        return;
    lstKategorien_->clear();

    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("fahrzeuge"),
                        QStringLiteral("doGetFahrzeug"));
    c->addParameter(QStringLiteral("id_fahrzeug"), QString::number(id));
    c->process();
    if (!c->hasData) {
        // A failure the request object has shown needs no second word; an
        // empty answer says nothing by itself.
        if (!c->failureShown)
            ZTBox().show(QStringLiteral("Kein Fahrzeug gefunden!"));
        return;
    }

    lastZeitraum_ = -1;
    c->fillForm(this);
    // The window shows the vehicle asked for, also when the reply leaves
    // its id out: a later save must never reach another vehicle.
    id_->setText(QString::number(id));
    const QString code = c->dataset->text(QStringLiteral("verfuegbarkeit"));
    setControlTag(verfuegbarkeit_, code);
    loadedAvailability_ = code;
    showAvailability();

    applyUse(c->dataset->text(QStringLiteral("fzstatus")));

    const struct {
        const char *box;
        const char *field;
    } kLabels[] = {{"id_cab", "fahrerhaus_label"},
                   {"id_versicherung", "versicherung_label"},
                   {"id_mietkategorie", "mietkategorie_label"},
                   {"id_kategorie", "kategorie"}};
    for (const auto &l : kLabels)
        if (c->dataset->hasField(QString::fromLatin1(l.field)))
            control<QLineEdit>(QString::fromLatin1(l.box))
                ->setText(c->dataset->text(QString::fromLatin1(l.field)));

    showEquipment(readAusstattung(c->dataset->text(QStringLiteral("farvio")), shownEquipment()));
    fillSubCategories(c->dataset->text(QStringLiteral("subCategories")));

    selectTab(kMaintenanceTab);
    fznr_->setReadOnly(true);
    setToolbarState();
    vehicles::recordHistory(QString::number(id), fznr_->text() + u' ' + kennzeichen_->text());
}

bool Fahrzeugverwaltung::confirmLeavingEntry() {
    // A new vehicle is being entered: its number is empty and locked.
    if (leavingConfirmed_ || !fznr_->text().isEmpty() || !fznr_->isReadOnly() || inHistory_)
        return true;
    return ZTBox().show(QStringLiteral("Sie befinden sich gerade im Erfassungsmodus. Soll der "
                                       "Erfassungsmodus abgebrochen und das Fahrzeug angezeigt "
                                       "werden?"),
                        ZTBox::vbOKCancel,
                        QStringLiteral("Fahrzeugerfassung abbrechen?")) != ZTBox::vbCancel;
}

void Fahrzeugverwaltung::applyUse(const QString &fzstatus) {
    const QString code = fzstatus.trimmed();
    // 0 sale only, 1 sale and rent, 2 rent only, anything else neither.
    fzstatus_[0]->setChecked(code == u"0" || code == u"1");
    fzstatus_[1]->setChecked(code == u"1" || code == u"2");
    inHistory_ = code == u"10";
}

Ausstattung Fahrzeugverwaltung::shownEquipment() const {
    Ausstattung a;
    a.marketplace = checkValue(control<QCheckBox>(QStringLiteral("chkfarvio")));
    a.klima = chosenOption(this, QStringLiteral("klima"), Ausstattung::kKlimaButtons);
    a.ahk = chosenOption(this, QStringLiteral("ahk"), Ausstattung::kAhkButtons);
    a.schaltung = chosenOption(this, QStringLiteral("Schaltung"), Ausstattung::kSchaltungButtons);
    for (int i = 0; i < Ausstattung::kChecks; ++i)
        a.checks[size_t(i)] = checkValue(equipmentBox(this, i));
    return a;
}

void Fahrzeugverwaltung::showEquipment(const Ausstattung &a) {
    setCheckValue(control<QCheckBox>(QStringLiteral("chkfarvio")), a.marketplace);
    chooseOption(this, QStringLiteral("klima"), a.klima);
    chooseOption(this, QStringLiteral("ahk"), a.ahk);
    chooseOption(this, QStringLiteral("Schaltung"), a.schaltung);
    for (int i = 0; i < Ausstattung::kChecks; ++i)
        setCheckValue(equipmentBox(this, i), a.checks[size_t(i)]);
}

void Fahrzeugverwaltung::fillSubCategories(const QString &json) {
    jsonBag bag;
    try {
        bag.setJSON(json);
    } catch (const JsonBagError &) {
        // What was read before the fault stays; no message.
    }
    try {
        const std::shared_ptr<jsonBag> list = bag.bag(QStringLiteral("subcategories"));
        if (!list)
            return;
        for (const Variant &element : list->NewEnum()) {
            const auto entry = element.objectAs<jsonBag>();
            if (!entry || entry->IsArray())
                continue;
            auto *row = new QTreeWidgetItem(lstKategorien_);
            row->setText(0, entry->Item(QStringLiteral("label")).toString());
            setItemTag(row, entry->Item(QStringLiteral("id")).toString());
        }
    } catch (const JsonBagError &) {
        // Not the shape the server sends (an array at the top): no rows.
    }
}

void Fahrzeugverwaltung::openSelectedVehicle() {
    if (listView1_->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *row = listView1_->currentItem();
    if (!row)
        row = listView1_->topLevelItem(0);
    // Nothing of the form changes before the entry guard has answered: the
    // load writes the id. The tag is the server's id: anything else opens
    // nothing.
    if (const std::optional<qint64> id = windows::parseId(Variant(itemTag(row))))
        loadFahrzeug(*id);
}
