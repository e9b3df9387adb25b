// The controls of the management window, created in the order in which a
// save sends them.

#include "rental/contracts/mietverwaltung.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "platform/webview/webview.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/forms.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace forms;

namespace {

// Creates the window's controls and puts them on eight tab pages under a toolbar. buildControls
// drives the rest: a page builder makes its page, stores the controls in members and returns the
// page for Frame2, whose index is also the tab index. Creation and placement are separate matters,
// since the order of creation counts for the save while the layouts decide what is seen where.
// Helpers fill members that the layout code uses next, so a helper must run before its controls
// are placed.
QPlainTextEdit *noteBox(QWidget *parent, const char *name) {
    return linesBox(parent, name, 3, 250);
}

} // namespace

// Meant to run once: the builders append to Frame2, Text3 and Command2, so a second run would add
// another set of pages and buttons.
void Mietverwaltung::buildControls() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    buildToolbar();
    outer->addWidget(Toolbar1);

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setExpanding(false);
    pages = new QStackedWidget(this);
    // The operands of << are evaluated from left to right since C++17, so the pages are built in
    // tab order and their controls are created in that order too. Moving a page changes its index
    // in Frame2, its tab and the creation order at once.
    Frame2 << buildContractPage() << buildInvoicesPage() << buildTermsPage()
           << componentsPage("Frame2(3)") << buildAgreementsPage() << buildDetailsPage()
           << buildTransfersPage() << buildTollPage();
    // Matched to Frame2 by position: captions[3] names componentsPage. A page added above needs a
    // caption at the same place, or the loop below reads past the end of this array.
    const char *captions[] = {"Mietvertrag",
                              "Rechnungen und Bearbeitungsvermerke",
                              "Mietbedingungen",
                              "Mietbausteine",
                              "weitere Vereinbarungen",
                              "Checkin / Checkout Details",
                              "Überführungen",
                              "Maut"};
    for (int i = 0; i < Frame2.size(); ++i) {
        TabStrip1->addTab(QString::fromUtf8(captions[i]));
        // A page scrolls inside the window, so that nothing is squeezed.
        auto *scroll = new QScrollArea(pages);
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the page grow with the window; otherwise it would keep its own size inside the
        // scroll area.
        scroll->setWidgetResizable(true);
        // The builders create their pages without a parent; setWidget gives the page to its scroll
        // area, which then owns it.
        scroll->setWidget(Frame2[i]);
        pages->addWidget(scroll);
    }
    outer->addWidget(TabStrip1);
    outer->addWidget(pages, 1);
}

// Search and list sit on top, the contract below in two columns: on the left number, location,
// vehicle, people and tenant, on the right status, handover, return and payment.
QWidget *Mietverwaltung::buildContractPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame2(0)"));
    auto *v = new QVBoxLayout(page);

    // The search.
    QGroupBox *suche = groupFrame(page, QString::fromUtf8("Mietvertrag suchen"));
    {
        auto *g = new QGridLayout(suche);
        // The size follows from the highest index used, 10. The table below fills 10, 6, 2, 4, 5
        // and 9, and index 3 follows in the row of letters. 0, 1, 7 and 8 stay null here, so a
        // loop over Text2 must allow for that.
        Text2.resize(11);
        // The number is the slot in Text2 and part of the object name, not the place on screen:
        // index 10 stands in column 0, index 6 in column 1.
        const std::pair<int, const char *> fields[] = {{10, "Vertragsnr.:"}, {6, "Kundennr.:"},
                                                       {2, "Matchcode"},     {4, "PLZ"},
                                                       {5, "Fahrzeugnr.:"},  {9, "Kennzeichen"}};
        int column = 0;
        for (const auto &[index, caption] : fields) {
            QLineEdit *e = forms::lineBox(suche, QStringLiteral("Text2(%1)").arg(index));
            Text2[index] = e;
            g->addWidget(label(suche, QString::fromUtf8(caption)), 0, column);
            g->addWidget(e, 1, column);
            ++column;
        }
        search_vermieter = lineBox(suche, "search_vermieter", forms::Look::Locked, 49);
        btn_search_vermieter = toolButton(suche, "btn_search_vermieter", QStringLiteral("..."));
        btn_search_vermieter_delete =
            toolButton(suche, "btn_search_vermieter_delete", QStringLiteral("X"));
        search_standort = lineBox(suche, "search_standort", forms::Look::Locked);
        btn_search_standort = toolButton(suche, "btn_search_standort", QStringLiteral("..."));
        btn_search_standort_delete =
            toolButton(suche, "btn_search_standort_delete", QStringLiteral("X"));
        g->addWidget(label(suche, QString::fromUtf8("Mandant")), 2, 0);
        auto *m = new QHBoxLayout;
        m->addWidget(search_vermieter, 1);
        m->addWidget(btn_search_vermieter);
        m->addWidget(btn_search_vermieter_delete);
        // Row 2, from column 1, one row high and two columns wide. With its label in 0 and the
        // location in 3 to 5, the row fills the same six columns as the fields above.
        g->addLayout(m, 2, 1, 1, 2);
        g->addWidget(label(suche, QString::fromUtf8("Standort")), 2, 3);
        auto *s = new QHBoxLayout;
        s->addWidget(search_standort, 1);
        s->addWidget(btn_search_standort);
        s->addWidget(btn_search_standort_delete);
        g->addLayout(s, 2, 4, 1, 2);

        QGroupBox *statusFrame = groupFrame(suche, QString::fromUtf8("Mietvertrag-Status"));
        auto *sh = new QHBoxLayout(statusFrame);
        search_aktiv = new QCheckBox(QString::fromUtf8("aktiv"), statusFrame);
        search_aktiv->setObjectName(QStringLiteral("search_aktiv"));
        search_aktiv->setChecked(true);
        search_history = new QCheckBox(QString::fromUtf8("History"), statusFrame);
        search_history->setObjectName(QStringLiteral("search_history"));
        search_storno = new QCheckBox(QString::fromUtf8("Storno"), statusFrame);
        search_storno->setObjectName(QStringLiteral("search_storno"));
        sh->addWidget(search_aktiv);
        sh->addWidget(search_history);
        sh->addWidget(search_storno);
        g->addWidget(statusFrame, 3, 0, 1, 3);
        QGroupBox *vertraege = groupFrame(suche, QString::fromUtf8("Verträge"));
        auto *vh = new QHBoxLayout(vertraege);
        Option2 = optionGroup(vertraege, "Option2",
                              {QString::fromUtf8("extern"), QString::fromUtf8("intern")});
        Option2[0]->setChecked(true);
        for (QRadioButton *r : Option2)
            vh->addWidget(r);
        g->addWidget(vertraege, 3, 3, 1, 3);

        auto *letters = new QHBoxLayout;
        letters->setSpacing(1);
        letters->addWidget(label(
            suche, QString::fromUtf8("Suche nach Mietvertrag für Firma mit Anfangsbuchstaben")));
        // Index 0 stands for all firms, 1 to 26 for the letters: 1 gives A, since 'A' + 1 - 1 is
        // 'A', and 26 gives Z. The same index goes into the object name, so name and letter stay
        // tied together.
        for (int i = 0; i <= 26; ++i) {
            const QString caption =
                i == 0 ? QString::fromUtf8("alle") : QString(QChar(u'A' + i - 1));
            QToolButton *b = toolButton(
                suche, "", caption, i == 0 ? QString::fromUtf8("Alle Kunden anzeigen") : QString());
            b->setObjectName(QStringLiteral("Command2(%1)").arg(i));
            Command2 << b;
        }
        letters->addWidget(Command2[0]);
        for (int i = 1; i <= 26; ++i)
            letters->addWidget(Command2[i]);
        QLineEdit *t3 = forms::lineBox(suche, QStringLiteral("Text2(3)"));
        Text2[3] = t3;
        letters->addWidget(t3, 1);
        g->addLayout(letters, 4, 0, 1, 6);
        for (int c = 0; c < 6; ++c)
            g->setColumnStretch(c, 1);
    }
    v->addWidget(suche);

    // Column 0 must stay the contract number: mietvertragStornieren compares it with vertragsnr to
    // find the row of a cancelled contract.
    ListView1 = reportList(page, "ListView1",
                           {{"Nr.", 1200},
                            {"Fahrzeug", 0},
                            {"Hersteller", 0},
                            {"Modell", 0},
                            {"Kennzeichen", 0},
                            {"Mieter", 0},
                            {"Vermieter", 0},
                            {"Mietbeginn", 0},
                            {"Mietende", 0},
                            {"Übergabe", 0},
                            {"Rücknahme", 0}});
    ListView1->setMinimumHeight(120);
    v->addWidget(ListView1, 1);

    // The contract.
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    v->addLayout(columns);

    auto *head = new QHBoxLayout;
    QGroupBox *nr = groupFrame(page, QString::fromUtf8("Vertragsnummer"));
    (new QVBoxLayout(nr))->addWidget(vertragsnr = lineBox(nr, "vertragsnr", forms::Look::Locked));
    head->addWidget(nr);
    QGroupBox *datum = groupFrame(page, QString::fromUtf8("Vertragsdatum"));
    (new QVBoxLayout(datum))
        ->addWidget(vertragsdatum = lineBox(datum, "vertragsdatum", forms::Look::Locked));
    head->addWidget(datum);
    QGroupBox *art = groupFrame(page, QString::fromUtf8("Vertragsart"));
    {
        auto *h = new QHBoxLayout(art);
        // A list used as a display: row 0 is extern, row 1 intern, as in Option2 above. It is
        // disabled, so the user cannot change the kind of contract here.
        intern = new QListWidget(art);
        intern->setObjectName(QStringLiteral("intern"));
        intern->addItems({QString::fromUtf8("extern"), QString::fromUtf8("intern")});
        intern->setEnabled(false);
        // Just high enough for both rows: the row height twice, the frame above and below, and 2
        // pixels to spare. Rows of 17 and a frame of 1 give 34 + 2 + 2 = 38. The items have to be
        // in the list first, because sizeHintForRow(0) is -1 for an empty one.
        intern->setMaximumHeight(intern->sizeHintForRow(0) * 2 + 2 * intern->frameWidth() + 2);
        Command7 = toolButton(art, "Command7", QStringLiteral("..."),
                              QString::fromUtf8("Zeige korrespondierenden Vertrag"));
        h->addWidget(intern, 1);
        h->addWidget(Command7);
    }
    head->addWidget(art);
    left->addLayout(head);

    QGroupBox *standort =
        pickerGroup(page, "bearbeitender Standort", id_standort, "id_standort",
                    btn_getmandant_standort, "btn_getmandant_standort", QStringLiteral("..."));
    left->addWidget(standort);

    QGroupBox *fahrzeug = groupFrame(page, QString::fromUtf8("Fahrzeug"));
    {
        auto *g = new QGridLayout(fahrzeug);
        // Hidden, but it must exist: mietvertragStornieren does nothing while it is empty.
        internefznr = lineBox(fahrzeug, "internefznr", forms::Look::Locked);
        internefznr->hide();
        fznr = lineBox(fahrzeug, "fznr", forms::Look::Locked);
        hersteller = lineBox(fahrzeug, "hersteller", forms::Look::Locked);
        modell = lineBox(fahrzeug, "modell", forms::Look::Locked);
        typ = lineBox(fahrzeug, "typ", forms::Look::Locked);
        kennzeichen = lineBox(fahrzeug, "kennzeichen", forms::Look::Locked);
        Command5 = toolButton(fahrzeug, "Command5", QStringLiteral("?"));
        addRow(g, 0, fahrzeug, "Fahrzeugnr.:", fznr, {Command5});
        addRow(g, 1, fahrzeug, "Hersteller", hersteller);
        addRow(g, 2, fahrzeug, "Modell", modell);
        addRow(g, 3, fahrzeug, "Typ", typ);
        addRow(g, 4, fahrzeug, "Kennzeich.", kennzeichen);
    }
    left->addWidget(fahrzeug);

    auto *people = new QHBoxLayout;
    QGroupBox *sb = pickerGroup(page, "Sachbearbeiter", sachbearbeiter, "sachbearbeiter", Command1,
                                "Command1", QStringLiteral("?"));
    people->addWidget(sb);
    QGroupBox *vermieter = groupFrame(page, QString::fromUtf8("Vermieter"));
    (new QVBoxLayout(vermieter))
        ->addWidget(mandant = lineBox(vermieter, "mandant", forms::Look::Locked));
    people->addWidget(vermieter);
    left->addLayout(people);

    // tenantGroup makes the tenant fields, and the callback adds this window's own button to the
    // same group. The rows below use those members, so this call has to come first.
    QGroupBox *mieter = tenantGroup(
        page, [this](QGroupBox *m) { Command6 = toolButton(m, "Command6", QStringLiteral("?")); });
    {
        QGridLayout *g = gridOf(mieter);
        addRow(g, 0, mieter, "Kundennr.:", kundennr, {freiekdnr, Command6});
        addressRows(g, 1, mieter, firma, strasse, plz, ort, land);
    }
    left->addWidget(mieter);
    left->addStretch(1);

    QGroupBox *statusBox = groupFrame(page, QString::fromUtf8("Status"));
    {
        auto *h = new QHBoxLayout(statusBox);
        auto *buttons = new QButtonGroup(statusBox);
        // The index is the status code itself, so Storno at 10 forces 11 slots. 4 to 9 stay null;
        // code that walks the array must test for that.
        status.resize(11);
        const std::pair<int, const char *> states[] = {{0, "noch nicht übergeben"},
                                                       {1, "Vermietung läuft"},
                                                       {2, "zurück"},
                                                       {3, "abgeschlossen"},
                                                       {10, "Storno"}};
        for (const auto &[code, caption] : states) {
            auto *r = new QRadioButton(QString::fromUtf8(caption), statusBox);
            r->setObjectName(QStringLiteral("status(%1)").arg(code));
            // The group makes the buttons exclusive, and the id equals the code, so its checkedId
            // is the status, or -1 while none is checked.
            buttons->addButton(r, code);
            status[code] = r;
            h->addWidget(r);
        }
    }
    right->addWidget(statusBox);

    // Builds one frame of labelled boxes, used for handover and for return. names and captions run
    // in step without a length check, so both lists need the same number of entries. The boxes go
    // into out in the order of names, and the code below assigns them to members by index.
    const auto handData = [&](const char *title, std::initializer_list<const char *> names,
                              std::initializer_list<const char *> captions,
                              std::vector<QLineEdit *> &out, QLabel *&tkmLabel) {
        QGroupBox *frame = groupFrame(page, QString::fromUtf8(title));
        auto *g = new QGridLayout(frame);
        auto caption = captions.begin();
        int i = 0;
        for (const char *name : names) {
            QLineEdit *e = lineBox(frame, name, forms::Look::Locked);
            out.push_back(e);
            QLabel *l = label(frame, QString::fromUtf8(*caption++));
            // Two pairs to a row: for i = 5 the label lands in row 2, column 2, and its box in
            // column 3.
            g->addWidget(l, i / 2, (i % 2) * 2);
            g->addWidget(e, i / 2, (i % 2) * 2 + 1);
            // Overwritten on each pass, so only the last label survives. An entry added after t-km
            // would take its place.
            tkmLabel = l; // the last one is "t-km"
            ++i;
        }
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        right->addWidget(frame);
    };
    std::vector<QLineEdit *> out, in;
    handData("Übergabedaten",
             {"ueberdatum", "ueberzeit", "kmueber", "tankinhalt", "mv_standort_out", "mv_mid_out",
              "mv_adblue_out", "mv_tkm_out"},
             {"Datum", "Uhrzeit", "km-Stand", "Tankinhalt %", "Übergabe in", "durch", "AdBlue %",
              "t-km"},
             out, labelTkmOut);
    handData(
        "Rücknahmedaten",
        {"rueckdatum", "rueckzeit", "kmrueck", "ruecktank", "rueckmandant", "mv_mid_in",
         "mv_adblue_in", "mv_tkm_in"},
        {"Datum", "Uhrzeit", "km-Stand", "Tankinhalt %", "zurück in", "durch", "AdBlue %", "t-km"},
        in, labelTkmIn);
    // These indices follow the lists of names above: kmueber is the third name and so out[2]. A
    // change in a list has to be repeated here, or a box ends up in the wrong member without any
    // error.
    ueberdatum = out[0], ueberzeit = out[1], kmueber = out[2], tankinhalt = out[3];
    mv_standort_out = out[4], mv_mid_out = out[5], mv_adblue_out = out[6], mv_tkm_out = out[7];
    rueckdatum = in[0], rueckzeit = in[1], kmrueck = in[2], ruecktank = in[3];
    rueckmandant = in[4], mv_mid_in = in[5], mv_adblue_in = in[6], mv_tkm_in = in[7];

    // Bank and card share one place; the payment method shows one of them.
    auto *payment = new QGridLayout;
    bankGroup(page);
    cardGroup(page);
    payment->addWidget(frame_bank, 0, 0);
    payment->addWidget(frame_kreditkarte, 0, 0);
    right->addLayout(payment);
    right->addStretch(1);
    return page;
}

QWidget *Mietverwaltung::buildInvoicesPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame2(1)"));
    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    QGroupBox *rechnungen =
        groupFrame(page, QString::fromUtf8("Bereits erstellte Rechnungen für diesen Mietvertrag"));
    {
        auto *g = new QVBoxLayout(rechnungen);
        // The order of columns is shared with rechupdate, which fills seven fields in this order,
        // sorts by 5 (Datum) and reads the period from 3 (Von) and 4 (Bis). A column put in
        // between would shift those numbers.
        ListView2 = reportList(rechnungen, "ListView2",
                               {{"Rechnungsnr", 1200},
                                {"Art", 0},
                                {"Betrag", 1200},
                                {"Von", 0},
                                {"Bis", 0},
                                {"Datum", 0},
                                {"Mandant", 0}});
        g->addWidget(ListView2, 1);
        auto *period = new QHBoxLayout;
        period->addWidget(label(rechnungen, QString::fromUtf8("Gesamter abgerechneter Zeitraum:")));
        // Text3[0] is the start and Text3[1] the end of the billed period. rechupdate writes both,
        // and mietrechnungErstellen takes the end from here, so these boxes are more than display.
        for (int i = 0; i < 2; ++i) {
            QLineEdit *e = lineBox(rechnungen, "", forms::Look::Locked);
            e->setObjectName(QStringLiteral("Text3(%1)").arg(i));
            Text3 << e;
            period->addWidget(e);
            if (i == 0)
                period->addWidget(label(rechnungen, QStringLiteral("-")));
        }
        g->addLayout(period);
        auto *buttons = new QHBoxLayout;
        Command3 = toolButton(rechnungen, "Command3", QString::fromUtf8("Mietrechnung erstellen"));
        Command4 =
            toolButton(rechnungen, "Command4", QString::fromUtf8("Zusatzrechnung erstellen"));
        btnMakeMautRechnung = toolButton(rechnungen, "btnMakeMautRechnung",
                                         QString::fromUtf8("Mautrechnung erstellen"));
        buttons->addWidget(Command3);
        buttons->addWidget(Command4);
        buttons->addWidget(btnMakeMautRechnung);
        buttons->addStretch(1);
        g->addLayout(buttons);
    }
    left->addWidget(rechnungen, 1);

    // The callback creates the boxes for a recipient other than the tenant and returns them as a
    // list to the helper. invoiceArguments takes the address from them instead of from the
    // tenant's fields while mv_kd_abweichend is ticked.
    QGroupBox *empfaenger = recipientGroup(page, [this](QGroupBox *e) {
        mv_rechnungan_freiekdnr = lineBox(e, "mv_rechnungan_freiekdnr", forms::Look::Locked);
        mv_rechnungan_firma = linesBox(e, "mv_rechnungan_firma", 2, 0, true);
        mv_rechnungan_strasse = lineBox(e, "mv_rechnungan_strasse", forms::Look::Locked);
        mv_rechnungan_plz = lineBox(e, "mv_rechnungan_plz", forms::Look::Locked);
        mv_rechnungan_ort = lineBox(e, "mv_rechnungan_ort", forms::Look::Locked);
        mv_rechnungan_land = lineBox(e, "mv_rechnungan_land", forms::Look::Locked);
        return QList<QWidget *>{mv_rechnungan_freiekdnr, mv_rechnungan_firma, mv_rechnungan_strasse,
                                mv_rechnungan_plz,       mv_rechnungan_ort,   mv_rechnungan_land};
    });
    left->addWidget(empfaenger);

    QGroupBox *debitor = debtorGroup(page);
    right->addWidget(debitor);

    const auto notes = [&](const char *title, QPlainTextEdit *&todo, const char *todoName,
                           QPlainTextEdit *&note, const char *noteName) {
        QGroupBox *frame = groupFrame(page, QString::fromUtf8(title));
        auto *g = new QGridLayout(frame);
        todo = noteBox(frame, todoName);
        note = noteBox(frame, noteName);
        g->addWidget(label(frame, QString::fromUtf8("To-Do")), 0, 0);
        g->addWidget(label(frame, QString::fromUtf8("Notiz")), 0, 1);
        g->addWidget(todo, 1, 0);
        g->addWidget(note, 1, 1);
        right->addWidget(frame);
    };
    notes("Übergabe ", uebertodo, "uebertodo", uebernotiz, "uebernotiz");
    notes("Rücknahme", ruecktodo, "ruecktodo", ruecknotiz, "ruecknotiz");
    notes("Abrechnung", abrechtodo, "abrechtodo", abrechnotiz, "abrechnotiz");

    QGroupBox *idle = groupFrame(page, QString::fromUtf8("Standzeiten"));
    {
        auto *g = new QVBoxLayout(idle);
        standzeiten =
            reportList(idle, "standzeiten", {{"Von", 1200}, {"Bis", 1200}, {"Notiz", 3000}});
        standzeiten->setMinimumHeight(80);
        btn_standzeit_add = toolButton(idle, "btn_standzeit_add", QString::fromUtf8("Neu"));
        g->addWidget(standzeiten, 1);
        g->addWidget(btn_standzeit_add, 0, Qt::AlignLeft);
    }
    right->addWidget(idle, 1);
    return page;
}

// The groups come from helpers; only insurance and invoicing are arranged here. The columns fill
// from top to bottom in the order of the calls, and a closing stretch keeps the groups at the top.
QWidget *Mietverwaltung::buildTermsPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame2(2)"));
    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    QGroupBox *orte = plannedPlacesGroup(page);
    left->addWidget(orte);

    QGroupBox *sprache = languageGroup(page);
    left->addWidget(sprache);

    left->addWidget(billingPeriodGroup(page));
    left->addWidget(rentalPeriodGroup(page));
    left->addWidget(tariffGroup(page));
    left->addWidget(priceGroup(page, "Label14", Label14));
    left->addWidget(kmGroup(page));

    // insuranceGroup creates the buttons and the boxes for the Selbstbeteiligung; the lines below
    // only place them. The grid has four columns: a button takes two, and the boxes stand in 1 and
    // 3 beside their labels.
    QGroupBox *versicherung = insuranceGroup(page);
    {
        QGridLayout *g = gridOf(versicherung);
        g->addWidget(versicherung_ja_nein[0], 0, 0, 1, 2);
        g->addWidget(versicherung_ja_nein[1], 0, 2, 1, 2);
        g->addWidget(label(versicherung, QString::fromUtf8("Selbstbeteiligung bei")), 1, 0, 1, 4);
        g->addWidget(label(versicherung, QString::fromUtf8("Kasko")), 2, 0);
        g->addWidget(sb_kasko, 2, 1);
        g->addWidget(label(versicherung, QString::fromUtf8("Haftpflicht")), 2, 2);
        g->addWidget(sb_haftpflicht, 2, 3);
    }
    left->addWidget(versicherung);
    left->addStretch(1);

    right->addWidget(otherTermsGroup(page, "btn_storbo_select(27)", btn_storbo_select));

    QGroupBox *rechnung = groupFrame(page, QString::fromUtf8("Rechnungsstellung"));
    {
        auto *g = new QGridLayout(rechnung);
        // These calls create the controls in their fixed order; the addWidget lines then decide
        // where they appear. To move a control on screen, change its grid cell and leave this
        // order alone.
        makeExcludeFromRun(rechnung);
        makeInArrears(rechnung);
        makeMonthEnd(rechnung);
        makeInvoicingOptions(rechnung);
        makeInvoiceDay(rechnung);
        Command8 = toolButton(rechnung, "Command8", QStringLiteral("<"));
        Command9 = toolButton(rechnung, "Command9", QStringLiteral(">"));
        g->addWidget(exclude_billing_run, 0, 0, 1, 2);
        // mietrechnungErstellen reads this switch, rechnung_monatsende and teilrech_ja_nein[1] for
        // the billing period; the last one, when checked, means monthly billing.
        g->addWidget(rechnung_rueckwirkend, 1, 0, 1, 2);
        g->addWidget(rechnung_monatsende, 2, 0, 1, 2);
        g->addWidget(teilrech_ja_nein[0], 3, 0);
        g->addWidget(teilrech_ja_nein[1], 3, 1);
        auto *day = new QHBoxLayout;
        day->addWidget(label(rechnung, QString::fromUtf8("Rechnungsstellung zum")));
        day->addWidget(Command8);
        day->addWidget(rechnung_tag);
        day->addWidget(Command9);
        day->addWidget(label(rechnung, QString::fromUtf8(". des Monats")));
        day->addStretch(1);
        g->addLayout(day, 4, 0, 1, 2);
    }
    right->addWidget(rechnung);

    right->addWidget(agreementsGroup(page));
    right->addWidget(paymentGroup(page));
    right->addStretch(1);
    return page;
}

// makeAdditionalAgreements returns the label and also sets zusatzvereinbarungen, so it must run
// before that box is placed.
QWidget *Mietverwaltung::buildAgreementsPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame2(4)"));
    auto *v = new QVBoxLayout(page);
    QLabel *l = makeAdditionalAgreements(page);
    v->addWidget(l);
    v->addWidget(zusatzvereinbarungen, 1);
    return page;
}

// Sets up the web view only; no content is loaded here. The minimum height makes the scroll area
// scroll, rather than squeeze the view, when the window is low.
QWidget *Mietverwaltung::buildDetailsPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame2(5)"));
    auto *v = new QVBoxLayout(page);
    web = new WebView(page);
    web->setObjectName(QStringLiteral("web"));
    web->setMinimumHeight(300);
    v->addWidget(web, 1);
    return page;
}

QWidget *Mietverwaltung::buildTransfersPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame2(6)"));
    auto *v = new QVBoxLayout(page);
    v->addWidget(label(page, QString::fromUtf8("Geplante Überführungen für diesen Mietvertrag")));
    lstTransfers = reportList(page, "lstTransfers",
                              {{"Nr.", 800},
                               {"Überführung am", 1200},
                               {"Von", 3200},
                               {"Nach", 3200},
                               {"Überführer", 3000},
                               {"Mandant", 2000},
                               {"Fahrzeug Nr.", 600},
                               {"Fahrzeug", 2200},
                               {"Kennzeichen", 1500}});
    v->addWidget(lstTransfers, 1);
    return page;
}

// The toll entries take the spare height, with their totals and the switch against automatic
// assignment below. The two totals are not worked out here.
QWidget *Mietverwaltung::buildTollPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame2(7)"));
    auto *v = new QVBoxLayout(page);
    // Counted from 0, km is column 19 and Euro column 20. Code that reads rows by number depends
    // on such positions, so a new column does least harm at the end.
    listEFN = reportList(page, "listEFN",
                         {{"Nr", 500},
                          {"Kfz-Kennzeichen", 500},
                          {"Datum", 0},
                          {"Start", 0},
                          {"Buchungsnr", 0},
                          {"Art", 0},
                          {"Teilfahrt", 0},
                          {"Auffahrt", 0},
                          {"über", 0},
                          {"Abfahrt", 0},
                          {"Kostenstelle", 0},
                          {"Tarifversion", 0},
                          {"Ortsklasse", 0},
                          {"Zeitklasse", 0},
                          {"Achsklasse", 0},
                          {"Gewichtsklasse", 0},
                          {"Schadstoffklasse", 0},
                          {"Betreiber-ID", 0},
                          {"Verfahren", 0},
                          {"km", 0},
                          {"Euro", 0},
                          {"Vertragsnr", 0},
                          {"Rechnungsnr", 0},
                          {"Anmerkung", 0}});
    v->addWidget(listEFN, 1);
    auto *sums = new QHBoxLayout;
    efn_maut_km = lineBox(page, "efn_maut_km", forms::Look::Locked);
    efn_maut_betrag = lineBox(page, "efn_maut_betrag", forms::Look::Locked);
    sums->addWidget(label(page, QString::fromUtf8("Maut km")));
    sums->addWidget(efn_maut_km);
    sums->addWidget(label(page, QString::fromUtf8("Maut Betrag")));
    sums->addWidget(efn_maut_betrag);
    sums->addStretch(1);
    v->addLayout(sums);
    exclude_toll_automatic = new QCheckBox(
        QString::fromUtf8("keine automatische Mautzuordnung für diesen Mietvertrag durchführen"),
        page);
    exclude_toll_automatic->setObjectName(QStringLiteral("exclude_toll_automatic"));
    v->addWidget(exclude_toll_automatic);
    return page;
}

// Tools appear in the order in which they are added, apart from the two counters, which are
// slotted in front of a tool that must exist first.
void Mietverwaltung::buildToolbar() {
    makeToolbar(this, true);
    actionStornieren = addTool("Stornieren", "Stornieren", "Mietvertrag stornieren", "cancel");
    actionDate = addTool("Date", "Verlängern", "Mietvertrag verlängern", "calendar_add");
    actionSpeichern = addTool("Speichern", "Speichern", "Änderungen speichern", "save");
    actionAbschluss =
        addTool("abschluss", "Abschliessen",
                "Mietvertrag als abgeschlossen in die History übernehmen", "erledigt");
    actionNewedit = addTool("newedit", "Bearbeiten", "Mietvertrag bearbeiten", "edit");
    actionNotices = addTool("notices", "Notizen", "Notizen anzeigen / bearbeiten", "notices");
    num_notices = lineBox(Toolbar1, "num_notices", forms::Look::Locked);
    num_notices->setToolTip(QString::fromUtf8("Anzahl hinterlegter Notizen"));
    actionDocuments = addTool("documents", "Dokumente", "Dokumente zum Mietvertrag", "documents");
    num_documents = lineBox(Toolbar1, "num_documents", forms::Look::Locked);
    num_documents->setToolTip(QString::fromUtf8("Anzahl hinterlegter Dokumente"));
    // Both counters begin at 0 and get a fixed width for five digits plus 8 pixels, so that the
    // bar does not shift as the numbers change. If "00000" measures 35 pixels, the box is 43 wide.
    for (QLineEdit *counter : {num_notices, num_documents}) {
        counter->setText(QStringLiteral("0"));
        counter->setAlignment(Qt::AlignCenter);
        counter->setFixedWidth(counter->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                               8);
    }
    // insertWidget places a widget in front of the given action, so the number of notices ends up
    // between Notizen and Dokumente. The document counter gets its place after Dokumente in the
    // same way.
    Toolbar1->insertWidget(actionDocuments, num_notices);
    actionDocheck = addTool("docheck", "Checkin/out", nullptr, "inout");
    actionDocheck->setStatusTip(QString::fromUtf8("Übergabe oder Rücknahme buchen"));
    Toolbar1->insertWidget(actionDocheck, num_documents);
    actionTransfer = addTool("btnTransfer", "Überführung", "Überführung anlegen", nullptr);
    actionTransfer->setStatusTip(QString::fromUtf8("Überführung"));
    // The window is the parent because setMenu does not take ownership. No member keeps the two
    // entries, so their object names are the means to tell them apart.
    auto *transferMenu = new QMenu(this);
    transferMenu->setObjectName(QStringLiteral("btnTransferMenu"));
    transferMenu->addAction(QString::fromUtf8("zum Kunden"))
        ->setObjectName(QStringLiteral("transferTo"));
    transferMenu->addAction(QString::fromUtf8("vom Kunden"))
        ->setObjectName(QStringLiteral("transferFrom"));
    actionTransfer->setMenu(transferMenu);
    addBookmarkTool();
    actionAdmin = addTool("admin", "Erweitert", "Erweiterte Funktionen anzeigen", "admin");
    ReportSelect = new QComboBox(Toolbar1);
    ReportSelect->setObjectName(QStringLiteral("ReportSelect"));
    // The entries carry no data of their own, so they are known only by position or text. A new
    // report in the middle shifts those after it, for example Übergabe from 5 to 6.
    ReportSelect->addItems(
        {QString::fromUtf8("Mietvertrag"), QString::fromUtf8("Bericht"),
         QString::fromUtf8("Zusatzvereinbarungen"), QString::fromUtf8("Überlassungsvertrag"),
         QString::fromUtf8("Nutzungshinweise"), QString::fromUtf8("Übergabe"),
         QString::fromUtf8("Rücknahme"), QString::fromUtf8("AGB"), QString::fromUtf8("CH: Zession"),
         QString::fromUtf8("CH: LSVA"), QString::fromUtf8("CH: F178 Eintrag"),
         QString::fromUtf8("CH: F178 Löschung")});
    // Creates ReportLanguage, which is added two lines below. printLanguage later uses its index
    // to look up the language code.
    makeReportLanguage();
    Toolbar1->addWidget(ReportSelect);
    Toolbar1->addWidget(ReportLanguage);
    addPrintingTool();
    // Has to wait until the action is in the bar, because its button exists only then.
    // MenuButtonPopup splits the button: a click triggers the action, the arrow opens the menu.
    // The cast gives null for another kind of widget, and the mode is then left alone.
    if (auto *b = qobject_cast<QToolButton *>(Toolbar1->widgetForAction(actionTransfer)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
}
