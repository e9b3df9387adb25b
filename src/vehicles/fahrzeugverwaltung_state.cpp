// Availability display, the field locks and the toolbar states.

#include "vehicles/fahrzeugverwaltung.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The grey is also a marker: setBoxLocked recognises a box it has greyed by comparing the base
// colour with this value. Do not give a box this exact colour for another purpose, or unlocking
// will reset it.
const QColor kLockedGrey(249, 249, 249);

// One availability state: the code as it stands in the control tag, the text shown for it before
// translation, and the colour behind that text.
struct Availability {
    const char *code;
    const char *text;
    QColor background;
};

// Codes are compared as exact text. A code without a row here leaves the text and the colour of
// the box as they were.
const Availability kAvailability[] = {
    {"0", "siehe Disposition", QColor(0, 255, 0)}, {"1", "vermietet", QColor(0, 0, 255)},
    {"2", "im Zulauf", QColor(255, 255, 255)},     {"3", "nicht verfügbar", QColor(255, 0, 0)},
    {"4", "Abgang geplant", QColor(255, 128, 0)},
};

// Asks for the application's palette for this kind of widget, not the palette of the box itself,
// so the answer stays the same after setBase has coloured the box.
QColor systemBase(const QWidget *box) {
    return QApplication::palette(box).color(QPalette::Base);
}

// Changes a copy of the palette in one role, so the other colours of the box are kept.
void setBase(QWidget *box, const QColor &colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

// Line and multi-line edits have no common read-only call, hence the two casts. A widget of
// another type passes through unchanged.
void setReadOnly(QWidget *box, bool readOnly) {
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setReadOnly(readOnly);
    else if (auto *area = qobject_cast<QPlainTextEdit *>(box))
        area->setReadOnly(readOnly);
}

// The code read as a number, as the display compares it ("2", " 2").
bool codeIsInZulauf(const QString &code) {
    // An empty or non-numeric code leaves ok false and counts as no match, so "" and "2x" give
    // false while "2" and "2.0" give true.
    bool ok = false;
    const double v = code.trimmed().toDouble(&ok);
    return ok && v == 2;
}

} // namespace

// Works from the control tag, not from the visible text, so the tag must be set before this runs.
// Tag "2" gives a white box with "im Zulauf" and shows the date box, its label and its calendar
// button; tag "1" gives blue with "vermietet" and hides those three.
void Fahrzeugverwaltung::showAvailability() {
    // Writing the text runs this again through textChanged: once is enough.
    if (showingAvailability_)
        return;
    // The flag is reset by hand on the last line. A return added in between would leave it set,
    // and later calls would then stop at the check above.
    showingAvailability_ = true;
    const QString code = controlTag(verfuegbarkeit_);
    for (const Availability &a : kAvailability) {
        if (code != QLatin1String(a.code))
            continue;
        setBase(verfuegbarkeit_, a.background);
        verfuegbarkeit_->setText(shell::translate(QString::fromUtf8(a.text)));
    }
    const bool expected = codeIsInZulauf(code);
    verfuegbarAb_->setVisible(expected);
    verfuegbarAbLabel_->setVisible(expected);
    calendarVerfuegbarAb_->setVisible(expected);
    showingAvailability_ = false;
}

// Read-only is applied in either case, but the colour moves only between the system base and the
// locked grey. A second call with the same value therefore changes nothing, and a yellow box stays
// yellow through lock and unlock.
void Fahrzeugverwaltung::setBoxLocked(QWidget *box, bool locked) {
    setReadOnly(box, locked);
    const QColor base = box->palette().color(QPalette::Base);
    // Boxes with a colour of their own (the yellow picker boxes) keep it.
    if (locked && base == systemBase(box))
        setBase(box, kLockedGrey);
    else if (!locked && base == kLockedGrey)
        setBase(box, systemBase(box));
}

// Holders of right 10000 are exempt: the function then returns without touching a field, so the
// fields keep the state they had and are not unlocked here.
void Fahrzeugverwaltung::lockVehicleFields() {
    if (Module4::hasRight(QStringLiteral("10000")))
        return;
    for (const Lockable &l : std::as_const(lockables_)) {
        if (l.lockSkipped)
            continue;
        // Boxes become read-only instead of disabled, so their text can still be selected and
        // copied. Other widgets have no such state and are disabled.
        if (l.kind == Lockable::Box)
            setBoxLocked(l.widget, true);
        else
            l.widget->setEnabled(false);
    }
}

// Checks no right itself; applyToolbarState decides when it may be called. The lockSkipped mark
// plays no part here, and unlockSkipped is looked at for boxes only.
void Fahrzeugverwaltung::unlockVehicleFields() {
    for (const Lockable &l : std::as_const(lockables_)) {
        if (l.kind == Lockable::Box) {
            if (!l.unlockSkipped)
                setBoxLocked(l.widget, false);
        } else {
            l.widget->setEnabled(true);
        }
    }
}

bool Fahrzeugverwaltung::isInertKey(const QString &key) {
    // Keys without an action: a click on them would change and say nothing.
    return key == u"schadentool" || key == u"Suchenbox" || key == u"Suchenbox2";
}

// A key missing from keys_ yields null and is skipped. Inert keys end up disabled even when true
// is passed: enabling "reptool" and "schadentool" together turns on only the first.
void Fahrzeugverwaltung::setKeys(const QStringList &keys, bool enabled) {
    for (const QString &k : keys)
        if (QAction *a = keys_.value(k))
            a->setEnabled(enabled && !isInertKey(k));
}

// The image name is kept as a property even when there is no main window to supply the icon.
void Fahrzeugverwaltung::setBookmark(bool enabled) {
    const QString image = enabled ? QStringLiteral("bookmark") : QStringLiteral("bookmark_greyed");
    bookmark_->setEnabled(enabled);
    bookmark_->setProperty("image", image);
    if (HauptInterface *main = mainWindow())
        bookmark_->setIcon(main->imageListIcon(image));
}

// The first step sets keys and fields only; loading the web pages is left to the second, so states
// can be refreshed without a page request.
void Fahrzeugverwaltung::setToolbarState() {
    applyToolbarState();
    showRecordPages();
}

// Three cases are told apart: a vehicle number is shown, neither number nor id is present, or
// there is an id without a number. Within a case later calls override earlier ones, so the order
// of the blocks matters.
void Fahrzeugverwaltung::applyToolbarState() {
    const bool vehicleShown = !fznr_->text().isEmpty();
    const bool hasId = !id_->text().isEmpty();
    const QString code = controlTag(verfuegbarkeit_);
    auto *sollkonto = control<QLineEdit>(QStringLiteral("sollkonto"));
    auto *habenkonto = control<QLineEdit>(QStringLiteral("habenkonto"));
    auto *tenantPicker = control<QPushButton>(QStringLiteral("Command7"));
    auto *availabilityMenu = control<QPushButton>(QStringLiteral("Command18"));
    auto *rentalCategory = control<QPushButton>(QStringLiteral("btn_mietkategorie_select"));
    auto *locationPicker = control<QPushButton>(QStringLiteral("Command6"));
    auto *marketplace = control<QPushButton>(QStringLiteral("config(0)"));

    if (vehicleShown) {
        setKeys({QStringLiteral("Kopieren"), QStringLiteral("Löschen"), QStringLiteral("Drucken"),
                 QStringLiteral("Speichern"), QStringLiteral("notices"),
                 QStringLiteral("documents"), QStringLiteral("Maske_löschen"),
                 QStringLiteral("Neu"), QStringLiteral("disposition"), QStringLiteral("reserv")},
                true);
        setKeys({QStringLiteral("Suchen")}, false);
        setBookmark(true);
        // The rental keys follow the second status button and the sales keys below follow the
        // first, so a shown vehicle offers only the business its status allows.
        setKeys({QStringLiteral("mietpreise"), QStringLiteral("fzcheck"),
                 QStringLiteral("mietangebot"), QStringLiteral("mietvertrag")},
                fzstatus_[1]->isChecked());
        setKeys({QStringLiteral("Angebot"), QStringLiteral("Kaufvertrag")},
                fzstatus_[0]->isChecked());

        const Session &s = session();
        // Editing is open to the vehicle's own tenant, to administrators and to users who may act
        // for that tenant. The tenant is compared by its displayed name, so the box must be filled
        // before this runs.
        editFlag_ = mandant_->text() == s.mandantName || s.isAdmin ||
                    Module4::hasVertretungsberechtigung(mandant_->text());
        if (editFlag_) {
            // Right 10010 takes abilities away instead of granting them. A user who also holds
            // 10000 is passed over by lockVehicleFields, yet the two account boxes and the picker
            // buttons below are still restricted, because they are set here directly.
            const bool restricted = Module4::hasRight(QStringLiteral("10010"));
            if (restricted)
                lockVehicleFields();
            else
                unlockVehicleFields();
            setBoxLocked(sollkonto, restricted);
            setBoxLocked(habenkonto, restricted);
            tenantPicker->setVisible(!restricted);
            availabilityMenu->setVisible(!restricted);
            rentalCategory->setVisible(!restricted);
            dispoberechtigung_->setEnabled(!restricted);
            marketplace->setVisible(!restricted);
            if (restricted)
                calendarVerfuegbarAb_->hide();
            // A receiving inspection once done cannot be undone.
            if (receivingInspection_->isChecked())
                receivingInspection_->setEnabled(false);
            kalkulationFrame_->show();
            setKeys({QStringLiteral("reptool"), QStringLiteral("admin"),
                     QStringLiteral("schadentool"), QStringLiteral("toolbar_telematik")},
                    true);
            locationPicker->show();
            calendarVerfuegbarAb_->setVisible(codeIsInZulauf(code));
        } else {
            // The account boxes are locked separately below because this call does nothing for
            // holders of right 10000.
            lockVehicleFields();
            kalkulationFrame_->hide();
            setKeys({QStringLiteral("reptool"), QStringLiteral("schadentool")}, false);
            setBoxLocked(sollkonto, true);
            setBoxLocked(habenkonto, true);
            tenantPicker->hide();
            availabilityMenu->hide();
            rentalCategory->hide();
            calendarVerfuegbarAb_->hide();
            marketplace->hide();
            dispoberechtigung_->setEnabled(false);
        }
        // Must stay after the blocks above, since it takes back what they enabled: "Speichern" was
        // switched on for the shown number and goes off again for a history record. Notes and
        // documents remain usable.
        if (inHistory_) {
            setKeys({QStringLiteral("Angebot"), QStringLiteral("Kaufvertrag"),
                     QStringLiteral("mietpreise"), QStringLiteral("fzcheck"),
                     QStringLiteral("mietangebot"), QStringLiteral("mietvertrag"),
                     QStringLiteral("reserv"), QStringLiteral("Kopieren"),
                     QStringLiteral("Löschen"), QStringLiteral("Speichern"),
                     QStringLiteral("reptool"), QStringLiteral("schadentool")},
                    false);
            setKeys({QStringLiteral("notices"), QStringLiteral("documents")}, true);
        }
    } else if (!hasId) {
        // Blank form: only searching, clearing and starting a new vehicle make sense, as the other
        // keys need a vehicle.
        setKeys({QStringLiteral("Suchen"), QStringLiteral("Maske_löschen"), QStringLiteral("Neu")},
                true);
        setKeys(
            {QStringLiteral("Angebot"), QStringLiteral("Kaufvertrag"), QStringLiteral("Kopieren"),
             QStringLiteral("Löschen"), QStringLiteral("Drucken"), QStringLiteral("Speichern"),
             QStringLiteral("notices"), QStringLiteral("documents"), QStringLiteral("mietangebot"),
             QStringLiteral("mietvertrag"), QStringLiteral("reserv"), QStringLiteral("disposition"),
             QStringLiteral("mietpreise"), QStringLiteral("fzcheck"), QStringLiteral("reptool"),
             QStringLiteral("schadentool"), QStringLiteral("admin"),
             QStringLiteral("toolbar_telematik")},
            false);
        setBookmark(false);
        marketplace->hide();
    } else {
        // Id without a number: what works by id, such as printing, notes and documents, stays
        // available, while saving, copying, deleting and the contract keys are off. Searching is
        // possible here too, unlike with a number shown.
        setKeys({QStringLiteral("Drucken"), QStringLiteral("notices"), QStringLiteral("documents"),
                 QStringLiteral("Suchen"), QStringLiteral("Maske_löschen"), QStringLiteral("Neu"),
                 QStringLiteral("disposition"), QStringLiteral("admin"),
                 QStringLiteral("toolbar_telematik")},
                true);
        setKeys({QStringLiteral("Angebot"), QStringLiteral("Kaufvertrag"),
                 QStringLiteral("Kopieren"), QStringLiteral("Löschen"), QStringLiteral("Speichern"),
                 QStringLiteral("mietangebot"), QStringLiteral("mietvertrag"),
                 QStringLiteral("reserv"), QStringLiteral("mietpreise"), QStringLiteral("fzcheck"),
                 QStringLiteral("reptool"), QStringLiteral("schadentool")},
                false);
        setBookmark(true);
    }
    // The number can be typed only for a vehicle without id.
    fznr_->setReadOnly(hasId);
}

// With id 12 both pages are asked for with "id=12". An empty or malformed id requests only the
// image page, with id=0.
void Fahrzeugverwaltung::showRecordPages() {
    ZTConsumer pages;
    // Only a well-formed id goes into the pages' addresses.
    const std::optional<qint64> id = windows::parseId(Variant(id_->text()));
    if (!id_->text().isEmpty() && id) {
        const QString param = QStringLiteral("id=") + QString::number(*id);
        pages.displayWeb(webWartungen_, QStringLiteral("fahrzeuge"),
                         QStringLiteral("getWartungsTab"), param);
        pages.displayWeb(webImage_, QStringLiteral("fahrzeuge"),
                         QStringLiteral("displayTeaserImage"), param);
    } else {
        pages.displayWeb(webImage_, QStringLiteral("fahrzeuge"),
                         QStringLiteral("displayTeaserImage"), QStringLiteral("id=0"));
    }
}
