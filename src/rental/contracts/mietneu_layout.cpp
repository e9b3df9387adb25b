// The controls of the contract form, created in the order in which the save
// sends them.

#include "rental/contracts/maskwidgets.h"
#include "rental/contracts/mietneu.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "platform/webview/webview.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/limitedtextedit.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace maskwidgets;

void Mietneu::buildControls() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    buildHeader(this);

    // A tab bar over frames that are shown and hidden, never raised: the
    // frames keep their order, and so does the save's body.
    TabStrip2 = new QTabBar(this);
    TabStrip2->setObjectName(QStringLiteral("TabStrip2"));
    TabStrip2->setExpanding(false);
    auto *pages = new QFrame(this);
    pages->setFrameShape(QFrame::StyledPanel);
    auto *stack = new QGridLayout(pages);
    stack->setContentsMargins(4, 4, 4, 4);
    Frame6 << buildCustomerVehicleTab() << buildTermsTab() << buildComponentsTab()
           << buildNotesTab();
    const char *captions[] = {"Kunde und Fahrzeug", "Mietbedingungen", "Mietbausteine",
                              "Weitere Vereinbarungen und Vermerke"};
    // Each frame scrolls inside its page, so that a small main window never
    // squeezes one control over another.
    QList<QScrollArea *> scrolls;
    for (int i = 0; i < Frame6.size(); ++i) {
        TabStrip2->addTab(u8(captions[i]));
        auto *scroll = new QScrollArea(pages);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(Frame6[i]);
        QSizePolicy policy = scroll->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        scroll->setSizePolicy(policy);
        scroll->setVisible(i == 0);
        stack->addWidget(scroll, 0, 0);
        scrolls << scroll;
    }
    connect(TabStrip2, &QTabBar::currentChanged, this, [scrolls](int index) {
        for (int i = 0; i < scrolls.size(); ++i)
            scrolls[i]->setVisible(i == index);
    });

    buildToolbar();

    auto *header = new QGridLayout;
    header->addWidget(label(this, u8("Vertragsnr.:")), 0, 0);
    header->addWidget(vertragsnr, 0, 1);
    header->addWidget(label(this, u8("Vertragsdatum.:")), 0, 2);
    auto *datum = new QHBoxLayout;
    datum->addWidget(vertragsdatum);
    datum->addWidget(Command1);
    header->addLayout(datum, 0, 3);
    header->addWidget(label(this, u8("Vermieter")), 1, 0);
    auto *vermieter = new QHBoxLayout;
    vermieter->addWidget(mandant);
    vermieter->addWidget(btnVermieterSelect);
    header->addLayout(vermieter, 1, 1);
    header->addWidget(label(this, u8("Standort")), 1, 2);
    auto *standort = new QHBoxLayout;
    standort->addWidget(id_standort);
    standort->addWidget(btn_getmandant_standort);
    header->addLayout(standort, 1, 3);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);

    outer->addWidget(Toolbar1);
    outer->addLayout(header);
    outer->addWidget(TabStrip2);
    outer->addWidget(pages, 1);
}

void Mietneu::buildHeader(QWidget *parent) {
    vertragsnr = box(parent, "vertragsnr", true);
    vertragsdatum = box(parent, "vertragsdatum", true);
    Command1 = button(parent, "Command1", {}, {}, QStyle::SP_FileDialogDetailedView);
    mandant = box(parent, "mandant", true);
    btnVermieterSelect = button(parent, "btnVermieterSelect", QStringLiteral("..."));
    id_standort = box(parent, "id_standort", true);
    btn_getmandant_standort = button(parent, "btn_getmandant_standort", QStringLiteral("..."));
}

QWidget *Mietneu::buildCustomerVehicleTab() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame6(0)"));
    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    QGroupBox *mieter = group(page, u8("Mieter"));
    {
        auto *g = new QGridLayout(mieter);
        kundennr = box(mieter, "kundennr", true);
        freiekdnr = box(mieter, "freiekdnr", true);
        firma = multiLine(mieter, "firma", 2, 0, true);
        strasse = box(mieter, "strasse", true);
        plz = box(mieter, "plz", true);
        ort = box(mieter, "ort", true);
        land = box(mieter, "land", true);
        btn_select_kunde = button(mieter, "btn_select_kunde", {}, u8("Kunden suchen"),
                                  QStyle::SP_FileDialogContentsView);
        btn_add_kunde = button(mieter, "btn_add_kunde", {}, u8("Neuen Kunden anlegen"),
                               QStyle::SP_FileDialogNewFolder);
        btn_add_kunde->setVisible(false);
        labelNeuanlage = label(
            mieter,
            u8("Bitte prüfen Sie vor Neuanlage ob der Kunde im Kundenstamm vorhanden ist. "
               "Neuanlage von Kunden steht Ihnen nach Aufruf der Kundenauswahl zur Verfügung. "),
            "labelNeuanlage");
        labelNeuanlage->setWordWrap(true);
        g->addWidget(label(mieter, u8("Kundennr.:")), 0, 0);
        auto *nr = new QHBoxLayout;
        nr->addWidget(kundennr);
        nr->addWidget(freiekdnr);
        nr->addWidget(btn_select_kunde);
        nr->addWidget(btn_add_kunde);
        g->addLayout(nr, 0, 1);
        g->addWidget(label(mieter, u8("Firma")), 1, 0, Qt::AlignTop);
        g->addWidget(firma, 1, 1);
        g->addWidget(label(mieter, u8("Strasse")), 2, 0);
        g->addWidget(strasse, 2, 1);
        g->addWidget(label(mieter, u8("PLZ Ort")), 3, 0);
        auto *plzOrt = new QHBoxLayout;
        plzOrt->addWidget(plz, 1);
        plzOrt->addWidget(ort, 3);
        g->addLayout(plzOrt, 3, 1);
        g->addWidget(label(mieter, u8("Land")), 4, 0);
        g->addWidget(land, 4, 1);
        g->addWidget(labelNeuanlage, 5, 0, 1, 2);
    }
    left->addWidget(mieter);

    QGroupBox *debitor = group(page, u8("Debitoren-Informationen"));
    {
        auto *g = new QGridLayout(debitor);
        vertretendurch = box(debitor, "vertretendurch", false, 70);
        bestellnr = box(debitor, "bestellnr", false, 50);
        vermerk = multiLine(debitor, "vermerk", 2, 120);
        g->addWidget(label(debitor, u8("Auftraggeber")), 0, 0);
        g->addWidget(vertretendurch, 0, 1);
        g->addWidget(label(debitor, u8("Bestellnummer")), 1, 0);
        g->addWidget(bestellnr, 1, 1);
        g->addWidget(label(debitor, u8("Vermerk")), 2, 0, Qt::AlignTop);
        g->addWidget(vermerk, 2, 1);
    }
    left->addWidget(debitor);

    QGroupBox *empfaenger = group(page, u8("Rechnungsempfänger  "));
    {
        auto *g = new QGridLayout(empfaenger);
        mv_kd_abweichend = new QCheckBox(u8("abweichend"), empfaenger);
        mv_kd_abweichend->setObjectName(QStringLiteral("mv_kd_abweichend"));
        mv_kdnr_abweichend = box(empfaenger, "mv_kdnr_abweichend", true);
        kdrech << nullptr;
        kdrech << box(empfaenger, "kdrech(1)", true);
        kdrech << multiLine(empfaenger, "kdrech(2)", 2, 0, true);
        for (int i = 3; i <= 6; ++i)
            kdrech << box(empfaenger, QStringLiteral("kdrech(%1)").arg(i).toLatin1().constData(),
                          true);
        mv_maut_abweichend = new QCheckBox(u8("auch Mautrechnungen an diesen Debitor"), empfaenger);
        mv_maut_abweichend->setObjectName(QStringLiteral("mv_maut_abweichend"));
        mv_maut_abweichend->setToolTip(
            u8("Markieren Sie dieses Feld, wenn Mautabrechnungen nicht an den Endkunden, sondern "
               "an den Rechnungsempfänger gestellt werden sollen."));
        mv_maut_abweichend->setEnabled(false);
        g->addWidget(mv_kd_abweichend, 0, 0, 1, 2);
        g->addWidget(label(empfaenger, u8("Kundennr.:")), 1, 0);
        auto *nr = new QHBoxLayout;
        nr->addWidget(mv_kdnr_abweichend);
        nr->addWidget(kdrech[1]);
        g->addLayout(nr, 1, 1);
        g->addWidget(label(empfaenger, u8("Firma")), 2, 0, Qt::AlignTop);
        g->addWidget(kdrech[2], 2, 1);
        g->addWidget(label(empfaenger, u8("Strasse")), 3, 0);
        g->addWidget(kdrech[3], 3, 1);
        g->addWidget(label(empfaenger, u8("PLZ Ort")), 4, 0);
        auto *plzOrt = new QHBoxLayout;
        plzOrt->addWidget(kdrech[4], 1);
        plzOrt->addWidget(kdrech[5], 3);
        g->addLayout(plzOrt, 4, 1);
        g->addWidget(label(empfaenger, u8("Land")), 5, 0);
        g->addWidget(kdrech[6], 5, 1);
        g->addWidget(mv_maut_abweichend, 6, 0, 1, 2);
    }
    left->addWidget(empfaenger);

    frame_bank = group(page, u8("Bankverbindung"), "frame_bank");
    {
        auto *g = new QGridLayout(frame_bank);
        bank = box(frame_bank, "bank", false, 50);
        konto = box(frame_bank, "konto", false, 50);
        blz = box(frame_bank, "blz", false, 50);
        g->addWidget(label(frame_bank, u8("Bank")), 0, 0);
        g->addWidget(bank, 0, 1);
        g->addWidget(label(frame_bank, u8("IBAN")), 1, 0);
        g->addWidget(konto, 1, 1);
        g->addWidget(label(frame_bank, u8("BIC")), 2, 0);
        g->addWidget(blz, 2, 1);
    }
    left->addWidget(frame_bank);

    frame_kreditkarte = group(page, u8("Kreditkarte"), "frame_kreditkarte");
    {
        auto *g = new QGridLayout(frame_kreditkarte);
        cc_typ = new QComboBox(frame_kreditkarte);
        cc_typ->setObjectName(QStringLiteral("cc_typ"));
        cc_typ->addItems({u8("MasterCard"), u8("Visa"), u8("American Express"),
                          u8("Diners Club International"), u8("EC-Karte")});
        cc_typ->setCurrentIndex(-1);
        cc_nummer = box(frame_kreditkarte, "cc_nummer", false, 50);
        // A card number is shown only while it is being typed.
        cc_nummer->setEchoMode(QLineEdit::PasswordEchoOnEdit);
        cc_valid = box(frame_kreditkarte, "cc_valid", false, 50);
        g->addWidget(label(frame_kreditkarte, u8("Kartentyp")), 0, 0);
        g->addWidget(cc_typ, 0, 1);
        g->addWidget(label(frame_kreditkarte, u8("Nummer")), 1, 0);
        g->addWidget(cc_nummer, 1, 1);
        g->addWidget(label(frame_kreditkarte, u8("Gültig bis")), 2, 0);
        g->addWidget(cc_valid, 2, 1);
    }
    frame_kreditkarte->setVisible(false);
    left->addWidget(frame_kreditkarte);
    left->addStretch(1);

    QGroupBox *daten = group(page, u8("Daten"));
    {
        auto *g = new QGridLayout(daten);
        fznr = box(daten, "fznr", true);
        freiefznr = box(daten, "freiefznr", true);
        hersteller = box(daten, "hersteller", true);
        modell = box(daten, "modell", true);
        typ = box(daten, "typ", true);
        kategorie = box(daten, "kategorie", true);
        kategoriedetail = box(daten, "kategoriedetail", true);
        kennzeichen = box(daten, "kennzeichen", true);
        fgnr = box(daten, "fgnr", true);
        internefznr = box(daten, "internefznr");
        internefznr->setVisible(false);
        select_truck = button(daten, "select_truck", {}, u8("Fahrzeug suchen"),
                              QStyle::SP_FileDialogContentsView);
        g->addWidget(label(daten, u8("Fahrzeugnr.")), 0, 0);
        auto *nr = new QHBoxLayout;
        nr->addWidget(fznr);
        nr->addWidget(freiefznr);
        nr->addWidget(select_truck);
        g->addLayout(nr, 0, 1);
        const std::pair<const char *, QLineEdit *> rows[] = {
            {"Hersteller", hersteller}, {"Modell", modell},          {"Typ", typ},
            {"Kategorie", kategorie},   {"Detail", kategoriedetail}, {"Kennzeichen", kennzeichen},
            {"Fahrgestellnr.", fgnr}};
        int row = 1;
        for (const auto &[caption, edit] : rows) {
            g->addWidget(label(daten, u8(caption)), row, 0);
            g->addWidget(edit, row++, 1);
        }
    }
    right->addWidget(daten);

    QGroupBox *vertraege = group(page, u8("geplante und laufende Mietverträge"));
    {
        auto *v = new QVBoxLayout(vertraege);
        ListView3 = new QTreeWidget(vertraege);
        ListView3->setObjectName(QStringLiteral("ListView3"));
        ListView3->setRootIsDecorated(false);
        ListView3->setToolTip(u8("Hier werden Mietverträge angezeigt, die für dieses Fahrzeug "
                                 "bereits abgeschlossen wurden und noch nicht beendet sind."));
        v->addWidget(ListView3);
    }
    right->addWidget(vertraege, 1);
    return page;
}

QWidget *Mietneu::buildTermsTab() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame6(1)"));
    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *middle = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(middle, 1);
    columns->addLayout(right, 1);

    QGroupBox *periode = group(page, u8("Mietzeitraum"));
    {
        auto *g = new QGridLayout(periode);
        mietbeginn = box(periode, "mietbeginn", true);
        mietende = box(periode, "mietende", true);
        Calendar1 = new DateEdit(periode);
        Calendar1->setObjectName(QStringLiteral("Calendar1"));
        Calendar2 = new DateEdit(periode);
        Calendar2->setObjectName(QStringLiteral("Calendar2"));
        for (DateEdit *c : {Calendar1, Calendar2})
            c->setKeyboardTracking(false); // a typed date counts once it is complete
        g->addWidget(label(periode, u8("Mietbeginn")), 0, 0);
        g->addWidget(mietbeginn, 0, 1);
        g->addWidget(Calendar1, 0, 2);
        g->addWidget(label(periode, u8("Mietende")), 1, 0);
        g->addWidget(mietende, 1, 1);
        g->addWidget(Calendar2, 1, 2);
    }
    left->addWidget(periode);

    QGroupBox *berechnung = group(page, u8("Berechnungszeitraum"));
    {
        auto *h = new QHBoxLayout(berechnung);
        zeitraum =
            options(berechnung, "zeitraum", {u8("täglich"), u8("wöchentlich"), u8("monatlich")});
        for (QRadioButton *r : zeitraum)
            h->addWidget(r);
    }
    left->addWidget(berechnung);

    QGroupBox *tarif = group(page, u8("Miettarif"));
    {
        auto *h = new QHBoxLayout(tarif);
        id_tarif = box(tarif, "id_tarif", true);
        btn_tarif = button(tarif, "btn_tarif", QStringLiteral("..."));
        h->addWidget(id_tarif, 1);
        h->addWidget(btn_tarif);
    }
    left->addWidget(tarif);

    QGroupBox *preis = group(page, u8("Mietpreis"));
    {
        auto *h = new QHBoxLayout(preis);
        mietpreis = box(preis, "mietpreis");
        mietpreis->setEnabled(false);
        Label6 = label(preis, u8("pro"), "Label6");
        labelNetto = label(preis, u8("(netto)"), "labelNetto");
        h->addWidget(mietpreis, 1);
        h->addWidget(Label6);
        h->addWidget(labelNetto);
    }
    left->addWidget(preis);

    QGroupBox *km = group(page, u8("km-Preis"));
    {
        auto *g = new QGridLayout(km);
        kmbegr_ja_nein = options(km, "kmbegr_ja_nein", {u8("km unbegrenzt"), u8("km-Abrechnung")});
        Label9 = label(km, u8("incl."), "Label9");
        inclkm = box(km, "inclkm");
        Label11 = label(km, u8("km"), "Label11");
        Label8 = label(km, u8("pro"), "Label8");
        Label12 = label(km, u8("zzgl."), "Label12");
        kmextra = box(km, "kmextra");
        Label10 = label(km, u8("jeder weitere km"), "Label10");
        g->addWidget(kmbegr_ja_nein[0], 0, 0, 1, 2);
        g->addWidget(kmbegr_ja_nein[1], 0, 2, 1, 2);
        g->addWidget(Label9, 1, 0);
        g->addWidget(inclkm, 1, 1);
        g->addWidget(Label11, 1, 2);
        g->addWidget(Label8, 1, 3);
        g->addWidget(Label12, 2, 0);
        g->addWidget(kmextra, 2, 1);
        g->addWidget(Label10, 2, 2, 1, 2);
        g->setColumnStretch(1, 1);
    }
    left->addWidget(km);
    left->addStretch(1);

    QGroupBox *versicherung = group(page, u8("Versicherung"));
    {
        auto *g = new QGridLayout(versicherung);
        versicherung_ja_nein = options(versicherung, "versicherung_ja_nein",
                                       {u8("durch Mieter"), u8("durch Vermieter")});
        sb_kasko = box(versicherung, "sb_kasko");
        sb_haftpflicht = box(versicherung, "sb_haftpflicht");
        zulassung = new QCheckBox(u8("Zulassung"), versicherung);
        zulassung->setObjectName(QStringLiteral("zulassung"));
        g->addWidget(versicherung_ja_nein[0], 0, 0, 1, 2);
        g->addWidget(versicherung_ja_nein[1], 1, 0, 1, 2);
        g->addWidget(label(versicherung, u8("Selbstbeteiligung bei")), 2, 0, 1, 2);
        g->addWidget(label(versicherung, u8("Kasko")), 3, 0);
        g->addWidget(sb_kasko, 3, 1);
        g->addWidget(label(versicherung, u8("Haftpflicht")), 4, 0);
        g->addWidget(sb_haftpflicht, 4, 1);
        g->addWidget(zulassung, 5, 0, 1, 2);
    }
    middle->addWidget(versicherung);

    QGroupBox *sonst = group(page, u8("Sonstiges"));
    {
        auto *g = new QGridLayout(sonst);
        id_stornobedingungen = box(sonst, "id_stornobedingungen", true);
        Command2 = button(sonst, "Command2", QStringLiteral("..."));
        kaution = box(sonst, "kaution");
        wbw = box(sonst, "wbw");
        g->addWidget(label(sonst, u8("Stornobedingungen")), 0, 0);
        auto *storno = new QHBoxLayout;
        storno->addWidget(id_stornobedingungen, 1);
        storno->addWidget(Command2);
        g->addLayout(storno, 0, 1);
        g->addWidget(label(sonst, u8("Kaution")), 1, 0);
        g->addWidget(kaution, 1, 1);
        g->addWidget(label(sonst, u8("Wiederbeschaffungswert")), 2, 0);
        g->addWidget(wbw, 2, 1);
    }
    middle->addWidget(sonst);

    QGroupBox *weitere = group(page, u8("Weitere Vereinbarungen"));
    {
        auto *v = new QVBoxLayout(weitere);
        sonstiges = multiLine(weitere, "sonstiges", 4, 250);
        v->addWidget(sonstiges);
    }
    middle->addWidget(weitere);
    middle->addStretch(1);

    QGroupBox *zahlung = group(page, u8("Zahlungsweise"));
    {
        auto *v = new QVBoxLayout(zahlung);
        lastschrift_ja_nein = options(zahlung, "lastschrift_ja_nein",
                                      {u8("per Überweisung"), u8("SEPA Basis Lastschrift"),
                                       u8("bar"), u8("Factoring"), u8("Kreditkarte"),
                                       u8("Vorauskasse"), u8("SEPA B2B Lastschrift")});
        for (QRadioButton *r : lastschrift_ja_nein)
            v->addWidget(r);
    }
    right->addWidget(zahlung);

    QGroupBox *rechnung = group(page, u8("Rechnungsstellung"));
    {
        auto *g = new QGridLayout(rechnung);
        teilrech_ja_nein =
            options(rechnung, "teilrech_ja_nein", {u8("Gesamtrechnung"), u8("Monatlich")});
        rechnung_tag = box(rechnung, "rechnung_tag", true);
        rechnung_tag->setText(QStringLiteral("1"));
        rechnung_tag->setMaximumWidth(rechnung_tag->fontMetrics().horizontalAdvance(u8("000")) +
                                      16);
        Command13 = button(rechnung, "Command13", QStringLiteral("<"));
        Command16 = button(rechnung, "Command16", QStringLiteral(">"));
        Label13 = label(rechnung, u8(". des Monats"), "Label13");
        rechnung_monatsende = new QCheckBox(u8("kein Monatsabschluss"), rechnung);
        rechnung_monatsende->setObjectName(QStringLiteral("rechnung_monatsende"));
        rechnung_monatsende->setToolTip(u8("Makieren Sie diese Option wenn Rechnungen immer über "
                                           "einen ganzen Monat erstellt werden sollen "));
        rechnung_rueckwirkend = new QCheckBox(u8("Rechnung rückwirkend"), rechnung);
        rechnung_rueckwirkend->setObjectName(QStringLiteral("rechnung_rueckwirkend"));
        rechnung_rueckwirkend->setToolTip(
            u8("Markieren Sie diese Option wenn Rechnungen über den zurückliegenden Zeitraum und "
               "nicht im Vorraus erstellt werden sollen"));
        exclude_billing_run = new QCheckBox(u8("In Rechnungslauf nicht berücksichtigen"), rechnung);
        exclude_billing_run->setObjectName(QStringLiteral("exclude_billing_run"));
        g->addWidget(teilrech_ja_nein[0], 0, 0);
        g->addWidget(teilrech_ja_nein[1], 0, 1);
        auto *tag = new QHBoxLayout;
        tag->addWidget(label(rechnung, u8("Rechnungsstellung zum")));
        tag->addWidget(Command13);
        tag->addWidget(rechnung_tag);
        tag->addWidget(Command16);
        tag->addWidget(Label13);
        tag->addStretch(1);
        g->addLayout(tag, 1, 0, 1, 2);
        g->addWidget(rechnung_monatsende, 2, 0, 1, 2);
        g->addWidget(rechnung_rueckwirkend, 3, 0, 1, 2);
        g->addWidget(exclude_billing_run, 4, 0, 1, 2);
    }
    right->addWidget(rechnung);

    QGroupBox *orte = group(page, u8("geplanter Übergabe / Rücknahme-Ort"));
    {
        auto *g = new QGridLayout(orte);
        id_standort_out_geplant = box(orte, "id_standort_out_geplant", true);
        btn_id_standort_out_geplant =
            button(orte, "btn_id_standort_out_geplant", QStringLiteral("..."));
        id_standort_in_geplant = box(orte, "id_standort_in_geplant", true);
        btn_id_standort_in_geplant =
            button(orte, "btn_id_standort_in_geplant", QStringLiteral("..."));
        g->addWidget(label(orte, u8("Übergabe")), 0, 0);
        g->addWidget(id_standort_out_geplant, 0, 1);
        g->addWidget(btn_id_standort_out_geplant, 0, 2);
        g->addWidget(label(orte, u8("Rücknahme")), 1, 0);
        g->addWidget(id_standort_in_geplant, 1, 1);
        g->addWidget(btn_id_standort_in_geplant, 1, 2);
        g->setColumnStretch(1, 1);
    }
    right->addWidget(orte);
    right->addStretch(1);

    intern = box(page, "intern");
    intern->setText(QStringLiteral("0"));
    intern->setVisible(false);
    vn_extern = box(page, "vn_extern");
    vn_extern->setText(QStringLiteral("0"));
    vn_extern->setVisible(false);
    return page;
}

QWidget *Mietneu::buildComponentsTab() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame6(2)"));
    auto *v = new QVBoxLayout(page);
    btn_add_mietbaustein = new QToolButton(page);
    btn_add_mietbaustein->setObjectName(QStringLiteral("btn_add_mietbaustein"));
    btn_add_mietbaustein->setText(u8("Mietbaustein hinzufügen"));
    web_mietbausteine = new WebView(page);
    web_mietbausteine->setObjectName(QStringLiteral("web_mietbausteine"));
    v->addWidget(btn_add_mietbaustein, 0, Qt::AlignLeft);
    v->addWidget(web_mietbausteine, 1);
    return page;
}

QWidget *Mietneu::buildNotesTab() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame6(3)"));
    auto *g = new QGridLayout(page);

    QGroupBox *sprache = group(page, u8("Vertragssprache und Währung"));
    {
        auto *h = new QHBoxLayout(sprache);
        mv_language = new QComboBox(sprache);
        mv_language->setObjectName(QStringLiteral("mv_language"));
        mv_language->addItems(
            {u8("Deutsch"), u8("Italienisch"), u8("Französisch"), u8("Englisch")});
        mv_waehrung = new QComboBox(sprache);
        mv_waehrung->setObjectName(QStringLiteral("mv_waehrung"));
        mv_waehrung->addItems({u8("Euro"), u8("SFr")});
        h->addWidget(mv_language);
        h->addWidget(mv_waehrung);
        h->addStretch(1);
    }
    g->addWidget(sprache, 0, 0, 1, 3);

    QLabel *zusatzLabel = label(page, u8("Zusatzvereinbarungen"));
    zusatzvereinbarungen = multiLine(page, "zusatzvereinbarungen", 5);
    zusatzLabel->setToolTip(u8("Dieses Feld steht Ihnen als Extra-Druckmodul "
                               "\"Zusatzvereinbarungen\" zum Ausdruck zur Verfügung"));
    g->addWidget(zusatzLabel, 1, 0, 1, 3);
    g->addWidget(zusatzvereinbarungen, 2, 0, 1, 3);

    const auto notes = [&](const QString &title, const char *notiz, const char *todo, int column,
                           QPlainTextEdit *&notizEdit, QPlainTextEdit *&todoEdit) {
        QGroupBox *frame = group(page, title);
        auto *v = new QVBoxLayout(frame);
        notizEdit = multiLine(frame, notiz, 4, 250);
        todoEdit = multiLine(frame, todo, 4, 250);
        v->addWidget(label(frame, u8("Notiz")));
        v->addWidget(notizEdit);
        v->addWidget(label(frame, u8("To-Do")));
        v->addWidget(todoEdit);
        g->addWidget(frame, 3, column);
    };
    notes(u8("Übergabe "), "uebernotiz", "uebertodo", 0, uebernotiz, uebertodo);
    notes(u8("Rücknahme"), "ruecknotiz", "ruecktodo", 1, ruecknotiz, ruecktodo);
    notes(u8("Abrechnung"), "abrechnotiz", "abrechtodo", 2, abrechnotiz, abrechtodo);
    g->setRowStretch(4, 1);
    return page;
}

void Mietneu::buildToolbar() {
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    HauptInterface *main = mainWindow();
    const auto add = [&](const char *key, const QString &caption, const QString &tooltip,
                         const char *image) {
        QAction *a = Toolbar1->addAction(main ? main->imageListIcon(QLatin1String(image)) : QIcon(),
                                         caption);
        a->setObjectName(QLatin1String(key));
        if (!tooltip.isEmpty())
            a->setToolTip(tooltip);
        return a;
    };
    actionSave = add("save", u8("Speichern"), u8("Änderungen speichern"), "save");
    actionMerkliste = add("merkliste", u8("Wiedervorlage"), {}, "bookmark");
    actionPrinting =
        add("printing", u8("     Formulardruck  "), u8("Mietvertrag drucken"), "print");
    // Printing and the bookmark want a saved contract.
    actionPrinting->setEnabled(false);
    actionMerkliste->setEnabled(false);
    ReportLanguage = new QComboBox(Toolbar1);
    ReportLanguage->setObjectName(QStringLiteral("ReportLanguage"));
    ReportSelect = new QComboBox(Toolbar1);
    ReportSelect->setObjectName(QStringLiteral("ReportSelect"));
    ReportSelect->addItems({u8("Mietvertrag"), u8("Zusatzvereinbarungen"),
                            u8("Überlassungsvertrag"), u8("Nutzungshinweise"), u8("AGB"),
                            u8("CH: Zession"), u8("CH: LSVA"), u8("CH: F178 Eintrag"),
                            u8("CH: F178 Löschung")});
    Toolbar1->addWidget(ReportLanguage);
    Toolbar1->addWidget(ReportSelect);
}
