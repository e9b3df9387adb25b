// The vehicle window's pages "Verwaltung", "Details" and "Aufbau".

#include "vehicles/fahrzeugverwaltung.h"

#include "platform/widgets/formcontrols.h"
#include "platform/widgets/numberedit.h"
#include "platform/widgets/plaintextedit.h"
#include "vehicles/vehicleform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace vehicles::form;

namespace {

QGroupBox *groupFrame(QWidget *parent, const QString &title) {
    return new QGroupBox(title, parent);
}

} // namespace

QWidget *Fahrzeugverwaltung::pageVerwaltung() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    auto *owner = groupFrame(page, QString());
    Rows o(owner);
    mandant_ = fixed(owner, QStringLiteral("mandant"));
    o.add(QStringLiteral("Mandant"),
          {mandant_, button(owner, QStringLiteral("Command7")),
           button(owner, QStringLiteral("btnMandantInfo"), "i"), marker(owner, 7)});
    o.add(QStringLiteral("Standort"),
          {fixed(owner, QStringLiteral("standort")), button(owner, QStringLiteral("Command6")),
           button(owner, QStringLiteral("btnStandortInfo"), "i"), marker(owner, 8)});
    grid->addWidget(owner, 0, 0);

    auto *wkz = groupFrame(page, QStringLiteral("WKZ"));
    (new QHBoxLayout(wkz))->addWidget(text(wkz, QStringLiteral("wkz_promotion")));
    grid->addWidget(wkz, 1, 0);

    auto *commission = groupFrame(page, QString());
    Rows c(commission);
    c.add(QString(), {check(commission, QStringLiteral("is_kommission"),
                            QStringLiteral("Kommissionsfahrzeug")),
                      text(commission, QStringLiteral("kommission_von"))});
    grid->addWidget(commission, 2, 0);

    auto *inspection = groupFrame(page, QStringLiteral("Funktionsprüfung"));
    receivingInspection_ =
        check(inspection, QStringLiteral("receiving_inspection"),
              QStringLiteral("Optische und technische Begutachtung durchgeführt"));
    (new QHBoxLayout(inspection))->addWidget(receivingInspection_);
    grid->addWidget(inspection, 3, 0);

    auto *registration = groupFrame(page, QStringLiteral("Zulassung"));
    auto *r = new QHBoxLayout(registration);
    r->addWidget(
        check(registration, QStringLiteral("zulassung_steuerfrei"), QStringLiteral("steuerfrei")));
    r->addWidget(check(registration, QStringLiteral("anhaengerzuschlag"),
                       QStringLiteral("mit Anhängerzuschlag")));
    grid->addWidget(registration, 4, 0);

    auto *previous = groupFrame(page, QString());
    Rows p(previous);
    p.add(QStringLiteral("Vorbesitzer"), {text(previous, QStringLiteral("herkunft")),
                                          new QLabel(QStringLiteral("Anzahl"), previous),
                                          text(previous, QStringLiteral("anzahlvb"), 2)});
    grid->addWidget(previous, 5, 0);

    auto *telematics = groupFrame(page, QStringLiteral("Telematik"));
    (new QHBoxLayout(telematics))
        ->addWidget(check(telematics, QStringLiteral("has_telematik"), QStringLiteral("ja")));
    grid->addWidget(telematics, 6, 0);

    auto *insurance = groupFrame(page, QStringLiteral("Versicherung"));
    Rows i(insurance);
    i.add(QStringLiteral("bei"),
          {fixed(insurance, QStringLiteral("id_versicherung"), 50),
           button(insurance, QStringLiteral("Command12")), marker(insurance, 17)});
    i.add(QStringLiteral("Nummer"),
          {text(insurance, QStringLiteral("versicherungsnr"), 50), marker(insurance, 19)});
    grid->addWidget(insurance, 0, 1);

    auto *order = groupFrame(page, QStringLiteral("Bestellung"));
    Rows b(order);
    b.add(QStringLiteral("Vorgangsnummer"),
          {text(order, QStringLiteral("vorgangsnr")), marker(order, 13)});
    QLineEdit *delivery = designReadOnly(order, QStringLiteral("deliverydate"));
    delivery->setToolTip(QStringLiteral("Lieferung ab Werk"));
    b.add(QStringLiteral("Lieferdatum Hersteller"),
          {delivery, button(order, QStringLiteral("Command13"))});
    grid->addWidget(order, 1, 1, 2, 1);

    auto *use = groupFrame(page, QStringLiteral("Fahrzeug frei für"));
    auto *u = new QHBoxLayout(use);
    fzstatus_[0] = check(use, QStringLiteral("fzstatus(0)"), QStringLiteral("Verkauf"));
    fzstatus_[1] = check(use, QStringLiteral("fzstatus(1)"), QStringLiteral("Vermietung"));
    u->addWidget(fzstatus_[0]);
    u->addWidget(fzstatus_[1]);
    u->addWidget(check(use, QStringLiteral("firmenfahrzeug"), QStringLiteral("Firmenfahrzeug")));
    grid->addWidget(use, 3, 1);

    auto *leasing = groupFrame(page, QStringLiteral("Leasing"));
    Rows l(leasing);
    l.add(QString(),
          {check(leasing, QStringLiteral("leasing_ja_nein"), QStringLiteral("Leasingfahrzeug"))});
    l.add(QStringLiteral("Leasing-Gesellschaft"), {fixed(leasing, QStringLiteral("leasing_bank")),
                                                   button(leasing, QStringLiteral("Command1"))});
    QLineEdit *contract = text(leasing, QStringLiteral("leasing_vorlauf"));
    contract->setToolTip(QStringLiteral("Vertragsnummer / Aktenzeichen"));
    l.add(QStringLiteral("Vertragsnr."), {contract, marker(leasing, 20)});
    QLineEdit *end = fixed(leasing, QStringLiteral("leasing_end_date"));
    end->setToolTip(QStringLiteral("Geben Sie hier das Ende des Leasingvertrages an."));
    l.add(QStringLiteral("läuft aus"), {end, button(leasing, QStringLiteral("Command8"))});
    grid->addWidget(leasing, 4, 1, 2, 1);

    auto *letter = groupFrame(page, QStringLiteral("Brief"));
    Rows d(letter);
    d.add(QStringLiteral("Nummer"),
          {text(letter, QStringLiteral("briefnr"), 50), marker(letter, 10)});
    d.add(QStringLiteral("hinterlegt bei"), {text(letter, QStringLiteral("briefbei"), 50)});
    grid->addWidget(letter, 6, 1);

    grid->setRowStretch(7, 1);
    return page;
}

QWidget *Fahrzeugverwaltung::pageDetails() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    auto *tyres = groupFrame(page, QStringLiteral("Bereifung"));
    auto *t = new QGridLayout(tyres);
    t->addWidget(
        combo(tyres, QStringLiteral("reifenformel"),
              {QString(), QStringLiteral("4x2"), QStringLiteral("4x4"), QStringLiteral("6x2"),
               QStringLiteral("6x4"), QStringLiteral("6x6"), QStringLiteral("8x2"),
               QStringLiteral("8x4"), QStringLiteral("8x6"), QStringLiteral("8x8")},
              QStringLiteral("listvalue")),
        0, 0, 1, 2);
    const QString treadTip = QStringLiteral(
        "Bitte erfassen Sie das Reifenlayout in % des Profils, x für Zustand unbekannt, - für "
        "nicht belegt");
    const char *axles[] = {"va1", "va2", "ha1", "ha2", "ha3"};
    const char *sizes[] = {"reifengr_a1", "reifengr_a2", "reifengr_a3", "reifengr_a4",
                           "reifen_ha3_groesse"};
    const auto tread = [&](const QString &name) {
        QLineEdit *box = text(tyres, name, 3);
        box->setToolTip(treadTip);
        // Room for "100" with frame and margins, also when the page is narrow:
        // a squeezed box showed nothing of what was typed.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        return box;
    };
    for (int a = 0; a < 5; ++a) {
        const QString axle = QString::fromLatin1(axles[a]);
        t->addWidget(new QLabel(axle.toUpper(), tyres), a + 1, 0);
        int column = 1;
        for (const char *wheel : {"l1", "l2", "r1", "r2"})
            t->addWidget(tread(QStringLiteral("reifen_%1_%2").arg(axle, QLatin1String(wheel))),
                         a + 1, column++);
        // The first size has no limit in the design.
        t->addWidget(text(tyres, QString::fromLatin1(sizes[a]), a == 0 ? 0 : 50), a + 1, column);
    }
    t->addWidget(new QLabel(QStringLiteral("Reserve"), tyres), 6, 0);
    t->addWidget(tread(QStringLiteral("reifen_reserve1")), 6, 1);
    t->addWidget(text(tyres, QStringLiteral("rfg_reserve1"), 50), 6, 5);
    t->addWidget(check(tyres, QStringLiteral("reserverad"), QStringLiteral("Reserverad")), 7, 0, 1,
                 3);
    grid->addWidget(tyres, 0, 0);

    auto *fuel = groupFrame(page, QStringLiteral("Kraftstoff"));
    auto *f = new QVBoxLayout(fuel);
    f->addWidget(options(fuel, QStringLiteral("kraftstoff"), QString(),
                         {{0, QStringLiteral("Diesel")},
                          {1, QStringLiteral("Benzin")},
                          {2, QStringLiteral("ohne")},
                          {3, QStringLiteral("Elektro")},
                          {4, QStringLiteral("Hybrid")}},
                         false));
    auto *fuelFields = new QWidget(fuel);
    Rows fr(fuelFields);
    auto *battery = new NumberEdit(fuelFields);
    battery->setObjectName(QStringLiteral("battery_capacity"));
    fr.add(QStringLiteral("Batteriekapazität"),
           {battery, new QLabel(QStringLiteral("kWh"), fuelFields)});
    fr.add(QStringLiteral("Tankvolumen"), {text(fuelFields, QStringLiteral("tankvolumen"))});
    fr.add(QStringLiteral("AdBlue"), {text(fuelFields, QStringLiteral("tankvolumen_adblue"))});
    f->addWidget(fuelFields);
    grid->addWidget(fuel, 1, 0);

    auto *technical = groupFrame(page, QStringLiteral("Technische Daten"));
    Rows d(technical);
    const auto add = [&](const char *name, const char *label, int maxLength = 0) {
        d.add(QString::fromUtf8(label), {text(technical, QString::fromLatin1(name), maxLength)});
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
    d.add(QStringLiteral("Fahrerhaustyp"), {fixed(technical, QStringLiteral("id_cab"), 50),
                                            button(technical, QStringLiteral("Command11"))});
    grid->addWidget(technical, 0, 1, 2, 1);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget *Fahrzeugverwaltung::pageAufbau() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    auto *body = new QWidget(page);
    body->setObjectName(QStringLiteral("aufbauFields"));
    Rows b(body);
    QLabel *maker = b.add(QStringLiteral("Hersteller"),
                          {designReadOnly(body, QStringLiteral("id_bodymanufacturer")),
                           button(body, QStringLiteral("btnAufbauHersteller"))});
    maker->setObjectName(QStringLiteral("lblAufbauHersteller"));
    b.add(QStringLiteral("Bezeichnung"), {text(body, QStringLiteral("assembly_label"))});
    b.add(QStringLiteral("Seriennr."), {text(body, QStringLiteral("aufbau_idnr"))});
    b.add(QStringLiteral("L x B x H"),
          {text(body, QStringLiteral("aufbaulang")), text(body, QStringLiteral("aufbaubreit")),
           text(body, QStringLiteral("aufbauhoch"))});
    b.add(QStringLiteral("Baujahr"), {text(body, QStringLiteral("aufbau_baujahr"))});
    b.add(QStringLiteral("Beschreibung"), {area(body, QStringLiteral("aufbaubeschreibung"), 1500)});
    b.add(QString(), {check(body, QStringLiteral("plane"), QStringLiteral("Plane"))});
    b.addWide(options(body, QStringLiteral("assembly_ex_works"), QString(),
                      {{1, QStringLiteral("Aufbau ab Werk")}, {0, QStringLiteral("Aufbau extern")}},
                      false));
    grid->addWidget(body, 0, 0);

    auto *unit = groupFrame(page, QStringLiteral("Zusatz- / Kühlaggregat"));
    unit->setObjectName(QStringLiteral("frameAggregat"));
    Rows u(unit);
    u.add(QStringLiteral("Typ"), {text(unit, QStringLiteral("kuehlmaschine_typ"))});
    u.add(QStringLiteral("Seriennr."), {text(unit, QStringLiteral("kuehlmaschine_seriennummer"))});
    u.add(QStringLiteral("Datenschreiber"),
          {text(unit, QStringLiteral("aggregat_datenschreiber"))});
    u.add(QStringLiteral("Datenschreiber-SN"),
          {text(unit, QStringLiteral("aggregat_datenschreiber_sn"))});
    const auto hours = [&](const char *label, const char *name, const char *date, int button_) {
        // Each button names its date box in its tag.
        QPushButton *calendar = button(unit, QStringLiteral("Command19(%1)").arg(button_));
        setControlTag(calendar, QString::fromLatin1(date));
        u.add(QString::fromUtf8(label), {text(unit, QString::fromLatin1(name)),
                                         fixed(unit, QString::fromLatin1(date)), calendar});
    };
    hours("Betriebsstunden Gesamt", "aggregat_betriebsstunden", "betrieb_gesamt_datum", 3);
    hours("Betriebsstunden Diesel", "aggregat_betrieb_diesel", "betrieb_diesel_datum", 2);
    hours("Betriebsstunden Elektro", "aggregat_betrieb_elektro", "betrieb_elektro_datum", 1);
    grid->addWidget(unit, 0, 1);
    grid->setRowStretch(1, 1);
    return page;
}
