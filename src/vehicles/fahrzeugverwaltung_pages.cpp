// The vehicle window's pages "Verwaltung", "Details" and "Aufbau".

#include "vehicles/fahrzeugverwaltung.h"

#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/numberedit.h"
#include "platform/widgets/plaintextedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace forms;

// The names given to boxes and buttons are the ones installLookups searches for, so a control
// renamed here must be renamed there too. Seven frames fill the left column and five the right;
// two of the right ones span two rows so that both columns end at row 6.
QWidget *Fahrzeugverwaltung::pageVerwaltung() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    // Both boxes are locked and get their text from the pickers behind Command7 and Command6.
    // Their names are also what the two "i" buttons pass to showInfoPage.
    auto *owner = groupFrame(page, QString());
    Rows o(owner);
    mandant_ = lineBox(owner, QStringLiteral("mandant"), Look::Locked);
    o.add(QStringLiteral("Mandant"),
          {mandant_, pushButton(owner, QStringLiteral("Command7")),
           pushButton(owner, QStringLiteral("btnMandantInfo"), "i"), searchMarker(owner, 7)});
    o.add(QStringLiteral("Standort"),
          {lineBox(owner, QStringLiteral("standort"), Look::Locked),
           pushButton(owner, QStringLiteral("Command6")),
           pushButton(owner, QStringLiteral("btnStandortInfo"), "i"), searchMarker(owner, 8)});
    grid->addWidget(owner, 0, 0);

    // A layout constructed with a widget installs itself there and is owned by it, so a frame with
    // a single control needs no variable for its layout.
    auto *wkz = groupFrame(page, QStringLiteral("WKZ"));
    (new QHBoxLayout(wkz))->addWidget(lineBox(wkz, QStringLiteral("wkz_promotion")));
    grid->addWidget(wkz, 1, 0);

    auto *commission = groupFrame(page, QString());
    Rows c(commission);
    c.add(QString(), {checkBox(commission, QStringLiteral("is_kommission"),
                               QStringLiteral("Kommissionsfahrzeug")),
                      lineBox(commission, QStringLiteral("kommission_von"))});
    grid->addWidget(commission, 2, 0);

    auto *inspection = groupFrame(page, QStringLiteral("Funktionsprüfung"));
    // Kept as a member because chooseAvailability reads this box and may tick it when the
    // availability changes from "2" to "0".
    receivingInspection_ =
        checkBox(inspection, QStringLiteral("receiving_inspection"),
                 QStringLiteral("Optische und technische Begutachtung durchgeführt"));
    (new QHBoxLayout(inspection))->addWidget(receivingInspection_);
    grid->addWidget(inspection, 3, 0);

    auto *registration = groupFrame(page, QStringLiteral("Zulassung"));
    auto *r = new QHBoxLayout(registration);
    r->addWidget(checkBox(registration, QStringLiteral("zulassung_steuerfrei"),
                          QStringLiteral("steuerfrei")));
    r->addWidget(checkBox(registration, QStringLiteral("anhaengerzuschlag"),
                          QStringLiteral("mit Anhängerzuschlag")));
    grid->addWidget(registration, 4, 0);

    auto *previous = groupFrame(page, QString());
    Rows p(previous);
    p.add(QStringLiteral("Vorbesitzer"),
          {lineBox(previous, QStringLiteral("herkunft")),
           new QLabel(QStringLiteral("Anzahl"), previous),
           lineBox(previous, QStringLiteral("anzahlvb"), Look::Edit, 2)});
    grid->addWidget(previous, 5, 0);

    auto *telematics = groupFrame(page, QStringLiteral("Telematik"));
    (new QHBoxLayout(telematics))
        ->addWidget(checkBox(telematics, QStringLiteral("has_telematik"), QStringLiteral("ja")));
    grid->addWidget(telematics, 6, 0);

    // id_versicherung shows the insurer's label, not an id. The text comes from the picker behind
    // Command12, which also sets the tag, or from versicherung_label when a vehicle is loaded.
    auto *insurance = groupFrame(page, QStringLiteral("Versicherung"));
    Rows i(insurance);
    i.add(QStringLiteral("bei"),
          {lineBox(insurance, QStringLiteral("id_versicherung"), Look::Locked, 50),
           pushButton(insurance, QStringLiteral("Command12")), searchMarker(insurance, 17)});
    i.add(QStringLiteral("Nummer"),
          {lineBox(insurance, QStringLiteral("versicherungsnr"), Look::Edit, 50),
           searchMarker(insurance, 19)});
    grid->addWidget(insurance, 0, 1);

    auto *order = groupFrame(page, QStringLiteral("Bestellung"));
    Rows b(order);
    b.add(QStringLiteral("Vorgangsnummer"),
          {lineBox(order, QStringLiteral("vorgangsnr")), searchMarker(order, 13)});
    // The date comes from the calendar behind Command13, one of those allowed to clear its box.
    QLineEdit *delivery = lineBox(order, QStringLiteral("deliverydate"), Look::ReadOnly);
    delivery->setToolTip(QStringLiteral("Lieferung ab Werk"));
    b.add(QStringLiteral("Lieferdatum Hersteller"),
          {delivery, pushButton(order, QStringLiteral("Command13"))});
    // Spans rows 1 and 2, level with the WKZ and commission frames on the left; the next frame on
    // this side therefore starts at row 3.
    grid->addWidget(order, 1, 1, 2, 1);

    auto *use = groupFrame(page, QStringLiteral("Fahrzeug frei für"));
    auto *u = new QHBoxLayout(use);
    // The two boxes together show one status code, and applyUse addresses them by index: "0" ticks
    // the first, "2" the second, "1" both, and any other code neither. Swapping the indices would
    // exchange sale and rental.
    fzstatus_[0] = checkBox(use, QStringLiteral("fzstatus(0)"), QStringLiteral("Verkauf"));
    fzstatus_[1] = checkBox(use, QStringLiteral("fzstatus(1)"), QStringLiteral("Vermietung"));
    u->addWidget(fzstatus_[0]);
    u->addWidget(fzstatus_[1]);
    // Not kept in fzstatus_, so applyUse does not change it.
    u->addWidget(checkBox(use, QStringLiteral("firmenfahrzeug"), QStringLiteral("Firmenfahrzeug")));
    grid->addWidget(use, 3, 1);

    // Bank and tick depend on each other: choosing a bank sets the tick, and removing the tick
    // empties the bank, contract number and end date.
    auto *leasing = groupFrame(page, QStringLiteral("Leasing"));
    Rows l(leasing);
    l.add(QString(), {checkBox(leasing, QStringLiteral("leasing_ja_nein"),
                               QStringLiteral("Leasingfahrzeug"))});
    l.add(QStringLiteral("Leasing-Gesellschaft"),
          {lineBox(leasing, QStringLiteral("leasing_bank"), Look::Locked),
           pushButton(leasing, QStringLiteral("Command1"))});
    // Despite its name, leasing_vorlauf holds the contract or file number, as label and tooltip
    // say.
    QLineEdit *contract = lineBox(leasing, QStringLiteral("leasing_vorlauf"));
    contract->setToolTip(QStringLiteral("Vertragsnummer / Aktenzeichen"));
    l.add(QStringLiteral("Vertragsnr."), {contract, searchMarker(leasing, 20)});
    // Locked against typing; the calendar behind Command8 fills it, and removing the leasing tick
    // empties it.
    QLineEdit *end = lineBox(leasing, QStringLiteral("leasing_end_date"), Look::Locked);
    end->setToolTip(QStringLiteral("Geben Sie hier das Ende des Leasingvertrages an."));
    l.add(QStringLiteral("läuft aus"), {end, pushButton(leasing, QStringLiteral("Command8"))});
    grid->addWidget(leasing, 4, 1, 2, 1);

    auto *letter = groupFrame(page, QStringLiteral("Brief"));
    Rows d(letter);
    d.add(QStringLiteral("Nummer"),
          {lineBox(letter, QStringLiteral("briefnr"), Look::Edit, 50), searchMarker(letter, 10)});
    d.add(QStringLiteral("hinterlegt bei"),
          {lineBox(letter, QStringLiteral("briefbei"), Look::Edit, 50)});
    grid->addWidget(letter, 6, 1);

    // The empty row 7 takes all spare height, so the frames stay together at the top when the
    // window grows.
    grid->setRowStretch(7, 1);
    return page;
}

// Tyres and fuel stand one above the other on the left, the technical data beside both. The tyre
// boxes are built in a loop from name parts, so a search for a full name such as "reifen_va1_l1"
// finds nothing here.
QWidget *Fahrzeugverwaltung::pageDetails() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    auto *tyres = groupFrame(page, QStringLiteral("Bereifung"));
    auto *t = new QGridLayout(tyres);
    // The empty first entry lets a vehicle have no wheel formula.
    t->addWidget(
        comboBox(tyres, QStringLiteral("reifenformel"),
                 {QString(), QStringLiteral("4x2"), QStringLiteral("4x4"), QStringLiteral("6x2"),
                  QStringLiteral("6x4"), QStringLiteral("6x6"), QStringLiteral("8x2"),
                  QStringLiteral("8x4"), QStringLiteral("8x6"), QStringLiteral("8x8")},
                 QStringLiteral("listvalue")),
        0, 0, 1, 2);
    // One text for every tread box, since all take the same kinds of value: a percentage, "x" or
    // "-".
    const QString treadTip = QStringLiteral(
        "Bitte erfassen Sie das Reifenlayout in % des Profils, x für Zustand unbekannt, - für "
        "nicht belegt");
    // Parallel to sizes: entry a of both lists describes the same axle, so they must keep the same
    // order and length. The size names are listed in full because the last one,
    // reifen_ha3_groesse, does not follow the pattern of the others.
    const char *axles[] = {"va1", "va2", "ha1", "ha2", "ha3"};
    const char *sizes[] = {"reifengr_a1", "reifengr_a2", "reifengr_a3", "reifengr_a4",
                           "reifen_ha3_groesse"};
    // Three characters are enough for the longest value the tooltip allows, "100".
    const auto tread = [&](const QString &name) {
        QLineEdit *box = lineBox(tyres, name, Look::Edit, 3);
        box->setToolTip(treadTip);
        // Room for "100" with frame and margins, also when the page is narrow:
        // a squeezed box showed nothing of what was typed.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        return box;
    };
    // Each pass fills one grid row below the wheel formula. For a = 2 the axle is "ha1": row 3
    // gets the label "HA 1", the boxes reifen_ha1_l1 to reifen_ha1_r2 and the size box
    // reifengr_a3.
    for (int a = 0; a < 5; ++a) {
        const QString axle = QString::fromLatin1(axles[a]);
        // "VA 1" … "HA 3"
        t->addWidget(new QLabel(axle.left(2).toUpper() + u' ' + axle.mid(2), tyres), a + 1, 0);
        // Column 0 holds the axle label. The four wheels take columns 1 to 4 and leave column at
        // 5, which is where the size box goes.
        int column = 1;
        for (const char *wheel : {"l1", "l2", "r1", "r2"})
            t->addWidget(tread(QStringLiteral("reifen_%1_%2").arg(axle, QLatin1String(wheel))),
                         a + 1, column++);
        // The first size has no limit in the design.
        t->addWidget(lineBox(tyres, QString::fromLatin1(sizes[a]), Look::Edit, a == 0 ? 0 : 50),
                     a + 1, column);
    }
    // Row 6 follows the five axle rows. The spare has a single tread box in column 1, and its size
    // sits in column 5 to line up with the sizes above.
    t->addWidget(new QLabel(QStringLiteral("Reserve"), tyres), 6, 0);
    t->addWidget(tread(QStringLiteral("reifen_reserve1")), 6, 1);
    t->addWidget(lineBox(tyres, QStringLiteral("rfg_reserve1"), Look::Edit, 50), 6, 5);
    t->addWidget(checkBox(tyres, QStringLiteral("reserverad"), QStringLiteral("Reserverad")), 7, 0,
                 1, 3);
    grid->addWidget(tyres, 0, 0);

    auto *fuel = groupFrame(page, QStringLiteral("Kraftstoff"));
    auto *f = new QVBoxLayout(fuel);
    // The numbers are the stored meaning of each option, so a new fuel needs a new number;
    // renumbering would change what existing values select.
    f->addWidget(optionFrame(fuel, QStringLiteral("kraftstoff"), QString(),
                             {{0, QStringLiteral("Diesel")},
                              {1, QStringLiteral("Benzin")},
                              {2, QStringLiteral("ohne")},
                              {3, QStringLiteral("Elektro")},
                              {4, QStringLiteral("Hybrid")}},
                             false));
    // The frame already has its vertical layout, and a widget can hold only one, so the labelled
    // rows get a widget of their own inside it.
    auto *fuelFields = new QWidget(fuel);
    Rows fr(fuelFields);
    // Built directly and not by a form helper, so its object name has to be set by hand for the
    // box to be found by name.
    auto *battery = new NumberEdit(fuelFields);
    battery->setObjectName(QStringLiteral("battery_capacity"));
    fr.add(QStringLiteral("Batteriekapazität"),
           {battery, new QLabel(QStringLiteral("kWh"), fuelFields)});
    fr.add(QStringLiteral("Tankvolumen"), {lineBox(fuelFields, QStringLiteral("tankvolumen"))});
    fr.add(QStringLiteral("AdBlue"), {lineBox(fuelFields, QStringLiteral("tankvolumen_adblue"))});
    f->addWidget(fuelFields);
    grid->addWidget(fuel, 1, 0);

    auto *technical = groupFrame(page, QStringLiteral("Technische Daten"));
    Rows d(technical);
    // The default of 0 means no length limit, as with the first tyre size. Labels are decoded as
    // UTF-8 because some contain umlauts ("Länge"); the names are plain ASCII, for which Latin-1
    // is enough.
    const auto add = [&](const char *name, const char *label, int maxLength = 0) {
        d.add(QString::fromUtf8(label),
              {lineBox(technical, QString::fromLatin1(name), Look::Edit, maxLength)});
    };
    add("hubraum", "Hubraum");
    add("gesgew", "Zul. Ges.gew.");
    add("leergew", "Leergewicht");
    add("nutzlast", "Nutzlast");
    add("lang", "Länge");
    add("breit", "Breite");
    add("hoch", "Höhe");
    add("radstand", "Radstand");
    add("achslastvo", "Achslast vorne");
    add("achslasthin", "Achslast hinten");
    d.column();
    add("ahgebr", "AH-Last gebr.");
    add("ahungebr", "AH-Last ungebr.");
    add("anzahltueren", "Anzahl Türen", 2);
    add("motornr", "Motornr.");
    add("tauschaggr", "Tauschaggr.");
    add("getriebeart", "Getriebeart");
    add("gangzahl", "Gangzahl");
    add("federung", "Federung");
    add("fahrerhaus", "Fahrerhaus");
    // A separate field from the free text fahrerhaus above: id_cab is locked, gets label and tag
    // from the picker behind Command11, and is filled from fahrerhaus_label on loading.
    d.add(QStringLiteral("Fahrerhaustyp"),
          {lineBox(technical, QStringLiteral("id_cab"), Look::Locked, 50),
           pushButton(technical, QStringLiteral("Command11"))});
    // Spans both rows so that it stands beside the tyre frame and the fuel frame together.
    grid->addWidget(technical, 0, 1, 2, 1);
    grid->setRowStretch(2, 1);
    return page;
}

// Body data on the left, the additional or cooling unit on the right. Two controls here steer
// others: the ex-works option can change the body maker, and each calendar button of the unit
// names its own date box.
QWidget *Fahrzeugverwaltung::pageAufbau() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    auto *body = new QWidget(page);
    body->setObjectName(QStringLiteral("aufbauFields"));
    Rows b(body);
    // The maker box cannot be typed into. Its text and tag change together, either through the
    // picker or through bodyFromFactory, which compares the tag, not the text, with the configured
    // factory id.
    QLabel *maker = b.add(QStringLiteral("Hersteller"),
                          {lineBox(body, QStringLiteral("id_bodymanufacturer"), Look::ReadOnly),
                           pushButton(body, QStringLiteral("btnAufbauHersteller"))});
    maker->setObjectName(QStringLiteral("lblAufbauHersteller"));
    b.add(QStringLiteral("Bezeichnung"), {lineBox(body, QStringLiteral("assembly_label"))});
    b.add(QStringLiteral("Seriennr."), {lineBox(body, QStringLiteral("aufbau_idnr"))});
    // The order of the three boxes has to match the label: length, width, height.
    b.add(QStringLiteral("L x B x H"), {lineBox(body, QStringLiteral("aufbaulang")),
                                        lineBox(body, QStringLiteral("aufbaubreit")),
                                        lineBox(body, QStringLiteral("aufbauhoch"))});
    b.add(QStringLiteral("Baujahr"), {lineBox(body, QStringLiteral("aufbau_baujahr"))});
    b.add(QStringLiteral("Beschreibung"),
          {limitedTextBox(body, QStringLiteral("aufbaubeschreibung"), 1500)});
    b.add(QString(), {checkBox(body, QStringLiteral("plane"), QStringLiteral("Plane"))});
    // The number, not the position, identifies an option: "Aufbau ab Werk" is listed first but is
    // assembly_ex_works(1). installLookups relies on this when it treats index 1 as ex works.
    b.addWide(optionFrame(
        body, QStringLiteral("assembly_ex_works"), QString(),
        {{1, QStringLiteral("Aufbau ab Werk")}, {0, QStringLiteral("Aufbau extern")}}, false));
    grid->addWidget(body, 0, 0);

    auto *unit = groupFrame(page, QStringLiteral("Zusatz- / Kühlaggregat"));
    unit->setObjectName(QStringLiteral("frameAggregat"));
    Rows u(unit);
    u.add(QStringLiteral("Typ"), {lineBox(unit, QStringLiteral("kuehlmaschine_typ"))});
    u.add(QStringLiteral("Seriennr."),
          {lineBox(unit, QStringLiteral("kuehlmaschine_seriennummer"))});
    u.add(QStringLiteral("Datenschreiber"),
          {lineBox(unit, QStringLiteral("aggregat_datenschreiber"))});
    u.add(QStringLiteral("Datenschreiber-SN"),
          {lineBox(unit, QStringLiteral("aggregat_datenschreiber_sn"))});
    // Builds one row with the hours, the date of the reading and its calendar button. The date box
    // is locked, so the button is the way for the user to fill it.
    const auto hours = [&](const char *label, const char *name, const char *date, int button_) {
        // Each button names its date box in its tag.
        QPushButton *calendar = pushButton(unit, QStringLiteral("Command19(%1)").arg(button_));
        // The table of date buttons has no box name for these buttons, so the click handler
        // depends on this tag. For Command19(3) it reads "betrieb_gesamt_datum" and passes that
        // box to the calendar.
        setControlTag(calendar, QString::fromLatin1(date));
        u.add(QString::fromUtf8(label),
              {lineBox(unit, QString::fromLatin1(name)),
               lineBox(unit, QString::fromLatin1(date), Look::Locked), calendar});
    };
    // The button numbers run from 3 down to 1 while the rows run downwards. That does no harm,
    // because the number only names the button and the tag decides which date is filled; the
    // numbers must still be ones listed in kDateButtons, or the click is not connected.
    hours("Betriebsstunden Gesamt", "aggregat_betriebsstunden", "betrieb_gesamt_datum", 3);
    hours("Betriebsstunden Diesel", "aggregat_betrieb_diesel", "betrieb_diesel_datum", 2);
    hours("Betriebsstunden Elektro", "aggregat_betrieb_elektro", "betrieb_elektro_datum", 1);
    grid->addWidget(unit, 0, 1);
    // Spare height goes to the empty row 1, which keeps both blocks at the top.
    grid->setRowStretch(1, 1);
    return page;
}
