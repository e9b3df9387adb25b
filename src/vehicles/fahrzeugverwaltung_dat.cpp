// A new vehicle prefilled from the DAT vehicle data the server relays.

#include "vehicles/fahrzeugverwaltung.h"

#include "core/jsonbag.h"
#include "core/ztbox.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QUrl>

namespace {

// Pairs a member of the reply with the object name of the box that shows it. One more row is
// enough for a value that needs no conversion.
struct TextMember {
    const char *member;
    const char *control;
};

// In the order they are written.
constexpr TextMember kTexts[] = {
    {"equipment", "ausstattung"},
    {"OriginalPrice", "netto"},
    {"WheelBase", "radstand"},
    {"Length", "lang"},
    {"Width", "breit"},
    {"Height", "hoch"},
    {"PowerHp", "ps"},
    {"PowerKw", "kw"},
    {"Capacity", "hubraum"},
    {"NrOfGears", "gangzahl"},
    {"PermissableTotalWeight", "gesgew"},
    {"UnloadedWeight", "leergew"},
    {"Payload", "nutzlast"},
    {"TankVolume", "tankvolumen"},
    {"ConstructionTime", "bj"},
    {"color", "farbe"},
    {"TrailerLoadBraked", "ahgebr"},
    {"TrailerLoadUnbraked", "ahungebr"},
};

// Pairs a yes/no member with a check box or option button; setChoice finds out which of the two it
// is.
struct Flag {
    const char *member;
    const char *control;
};

// In this order: both air conditioners leave the automatic one chosen.
constexpr Flag kFlags[] = {
    {"immobilizer", "Check8(6)"},
    {"metallic", "Check8(2)"},
    {"airConditioner", "klima(1)"},
    {"automaticAirConditioner", "klima(2)"},
    {"trailerHitch", "ahk(3)"},
    {"leather", "Check8(5)"},
    {"esp", "Check8(3)"},
    {"gps", "Check8(7)"},
    {"sunroof", "Check8(8)"},
    {"centralLocking", "Check8(9)"},
    {"electricWindows", "Check8(0)"},
    {"tempomat", "Check8(1)"},
    {"auxiliaryHeater", "Check8(10)"},
    {"intarder", "Check8(13)"},
    {"abs", "Check8(4)"},
};

// A member as the text a box shows: texts as they are, numbers in the
// user's notation; anything else (a flag, an object) is no text.
std::optional<QString> memberText(const jsonBag &reply, const QString &member) {
    // The two kinds of "nothing" differ for the callers: an empty or null member gives an empty
    // text, which clears the box, while nullopt leaves the box alone.
    const Variant v = reply.Item(member);
    if (v.isEmptyOrNull())
        return QString();
    if (v.isText())
        return v.toString();
    if (v.isNumber() && !v.isBool()) {
        // With a decimal comma 12.5 becomes "12,5". Only true numbers get here; a text "12.5" was
        // returned unchanged above.
        QString text = v.toString();
        return text.replace(u'.', QLocale().decimalPoint());
    }
    return std::nullopt;
}

// The axle count; a missing or unreadable one counts as none.
int axleCount(const jsonBag &reply) {
    // A fraction is cut off, so 2.9 counts as two axles.
    bool ok = false;
    const double c = reply.Item(QStringLiteral("CountOfAxles")).toDouble(&ok);
    return ok ? int(c) : 0;
}

} // namespace

// The form is reset before the question is asked, so a cancelled or failed import still leaves an
// empty new vehicle on screen. Nothing is saved here; the values only fill the form.
void Fahrzeugverwaltung::importFromDat() {
    newVehicle();
    const QString vin = ZTBox().Dialog(
        QStringLiteral("Bitte geben Sie die Fahrgestellnummer ein, um Daten von DAT abzurufen"),
        QStringLiteral("Fahrgestellnummer"), QString());
    // Written before the request, so the typed number stays in its box when the request fails.
    control<QLineEdit>(QStringLiteral("idnr"))->setText(vin);
    if (vin.isEmpty())
        return;

    // The third argument of toPercentEncoding names characters it would otherwise leave as they
    // are; with the dot among them, ".." is sent as "%2E%2E" and cannot act as a path step.
    ZTNetConsumer rest;
    // One path segment whatever was typed: "/", "?", "#" and dots are encoded.
    rest.request(QStringLiteral("dat/vehicle/") +
                 QString::fromLatin1(QUrl::toPercentEncoding(vin, {}, "-._~")));
    if (!rest.Success()) {
        ZTBox().show(QStringLiteral("Beim Abruf der Daten von DAT trat ein Fehler auf"),
                     ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        return;
    }
    // The steps below read named members, so a reply that is missing or a list ends the import
    // without a message.
    const std::shared_ptr<jsonBag> reply = rest.getJson();
    if (!reply || reply->IsArray())
        return;
    showDatTexts(*reply);
    showDatAxles(*reply);
    showDatGearbox(*reply);
    // Only a real boolean true has an effect. False, a missing member or a text such as "true"
    // leaves the control as the reset form has it.
    for (const Flag &f : kFlags)
        if (const Variant v = reply->Item(QString::fromLatin1(f.member)); v.isBool() && v.toBool())
            setChoice(QString::fromLatin1(f.control), true);
    if (const Variant fuel = reply->Item(QStringLiteral("FuelMethod"));
        fuel.isText() && fuel.toString() == u"Diesel")
        setChoice(QStringLiteral("kraftstoff(0)"), true);
}

// Works on the reply's top level except for the make, whose label lies in an object of its own.
void Fahrzeugverwaltung::showDatTexts(const jsonBag &reply) {
    // Looked up as a plain QWidget because the targets are of more than one kind, single-line
    // boxes as well as text areas.
    const auto write = [this](const char *name, const QString &text) {
        ::setBoxText(control<QWidget>(QString::fromLatin1(name)), text);
    };
    for (const TextMember &t : kTexts)
        if (const auto text = memberText(reply, QString::fromLatin1(t.member)))
            write(t.control, *text);
    // A missing make leaves the box alone.
    if (const std::shared_ptr<jsonBag> make = reply.bag(QStringLiteral("make"));
        make && !make->IsArray())
        if (const auto text = memberText(*make, QStringLiteral("label")))
            write("hersteller", *text);
    // Drops the prefix the box does not carry: "EU6" is shown as "6". The text is not const
    // because remove changes it in place.
    if (auto text = memberText(reply, QStringLiteral("EmissionClass")))
        write("skl", text->remove(QLatin1String("EU")));
    if (const auto text = memberText(reply, QStringLiteral("VehicleDoors")))
        write("anzahltueren", *text);
}

// Every position is first marked "-", then the axles present overwrite theirs. With no usable axle
// count all twenty keep the mark, which the mandatory check accepts as filled.
void Fahrzeugverwaltung::showDatAxles(const jsonBag &reply) {
    for (const char *axle : {"va1", "va2", "ha1", "ha2", "ha3"})
        for (const char *wheel : {"l1", "l2", "r1", "r2"})
            control<QLineEdit>(
                QStringLiteral("reifen_%1_%2").arg(QLatin1String(axle), QLatin1String(wheel)))
                ->setText(QStringLiteral("-"));
    const int count = axleCount(reply);
    // A size that is no text becomes an empty one, so a size box is always rewritten once its axle
    // exists.
    const auto size = [&reply](int axle) {
        return memberText(reply, QStringLiteral("OriginalTireSizeAxle%1").arg(axle))
            .value_or(QString());
    };
    const auto tread = [this](std::initializer_list<const char *> boxes) {
        for (const char *b : boxes)
            control<QLineEdit>(QString::fromLatin1(b))->setText(QStringLiteral("100"));
    };
    const auto sizes = [this, &size](std::initializer_list<std::pair<const char *, int>> boxes) {
        for (const auto &[box, axle] : boxes)
            control<QLineEdit>(QString::fromLatin1(box))->setText(size(axle));
    };
    // Row by row: with four axles and more the sizes of axles 1 to 4 stand
    // in a1 to a4.
    if (count > 0) {
        // The conditions build on each other: a vehicle with three axles runs this block and the
        // next two. The order must stay ascending, because later blocks replace sizes that earlier
        // ones wrote.
        tread({"reifen_va1_l1", "reifen_va1_r1"});
        sizes({{"reifengr_a1", 1}});
    }
    if (count > 1) {
        tread({"reifen_ha1_l2", "reifen_ha1_r1"});
        sizes({{"reifengr_a3", 2}});
    }
    // For three axles the sizes of axles 1, 2 and 3 end in a1, a3 and a4, and a2 is not written.
    if (count > 2) {
        tread({"reifen_ha2_l2", "reifen_ha2_r1"});
        sizes({{"reifengr_a1", 1}, {"reifengr_a3", 2}, {"reifengr_a4", 3}});
    }
    // The fourth axle shifts the sizes: a3 held axle 2 and now takes axle 3, a4 held axle 3 and
    // now takes axle 4, and axle 2 moves to a2.
    if (count > 3) {
        tread({"reifen_va2_l1", "reifen_va2_r1"});
        sizes({{"reifengr_a1", 1}, {"reifengr_a2", 2}, {"reifengr_a3", 3}, {"reifengr_a4", 4}});
    }
    // The fifth size has a box of its own, so a1 to a4 keep what the block for four axles wrote.
    if (count > 4) {
        tread({"reifen_ha3_l1", "reifen_ha3_r1"});
        sizes({{"reifen_ha3_groesse", 5}});
    }
}

// Sets the text and the option together, except for an empty or null type, which only chooses
// option 3 and leaves the text as it was. A flag or an object changes neither.
void Fahrzeugverwaltung::showDatGearbox(const jsonBag &reply) {
    const std::optional<QString> type = memberText(reply, QStringLiteral("GearboxType"));
    if (!type)
        return;
    auto *gearbox = control<QLineEdit>(QStringLiteral("getriebeart"));
    // Exact words only: "Manual" is some other gearbox.
    if (*type == u"manual") {
        gearbox->setText(shell::translate(QStringLiteral("Manuell")));
        setChoice(QStringLiteral("Schaltung(0)"), true);
    } else if (*type == u"automatic") {
        gearbox->setText(shell::translate(QStringLiteral("Automatik")));
        setChoice(QStringLiteral("Schaltung(1)"), true);
    } else if (!type->isEmpty()) {
        // An unknown word is shown itself, passed through the translation, under option 2.
        gearbox->setText(shell::translate(*type));
        setChoice(QStringLiteral("Schaltung(2)"), true);
    } else {
        setChoice(QStringLiteral("Schaltung(3)"), true);
    }
}

// The check box is tried first, then the option button; a name that fits neither is ignored
// without notice.
void Fahrzeugverwaltung::setChoice(const QString &name, bool on) {
    if (auto *box = control<QCheckBox>(name))
        box->setChecked(on);
    else if (auto *option = control<QRadioButton>(name))
        option->setChecked(on);
}
