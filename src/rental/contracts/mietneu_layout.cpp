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
    Frame6 << buildCustomerVehicleTab() << buildTermsTab() << componentsPage("Frame6(2)")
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

    QGroupBox *mieter = tenantGroup(page);
    {
        QGridLayout *g = gridOf(mieter);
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
        addressRows(g, 1, mieter, firma, strasse, plz, ort, land);
        g->addWidget(labelNeuanlage, 5, 0, 1, 2);
    }
    left->addWidget(mieter);
    left->addWidget(debtorGroup(page));
    left->addWidget(recipientGroup(page, [this](QGroupBox *empfaenger) {
        kdrech << nullptr;
        kdrech << box(empfaenger, "kdrech(1)", true);
        kdrech << multiLine(empfaenger, "kdrech(2)", 2, 0, true);
        for (int i = 3; i <= 6; ++i)
            kdrech << box(empfaenger, QStringLiteral("kdrech(%1)").arg(i).toLatin1().constData(),
                          true);
        return kdrech.mid(1);
    }));
    left->addWidget(bankGroup(page));
    cardGroup(page);
    // A card number is shown only while it is being typed.
    cc_nummer->setEchoMode(QLineEdit::PasswordEchoOnEdit);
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

    left->addWidget(rentalPeriodGroup(page));
    left->addWidget(billingPeriodGroup(page));
    left->addWidget(tariffGroup(page));
    left->addWidget(priceGroup(page, "Label6", Label6));
    mietpreis->setEnabled(false);
    left->addWidget(kmGroup(page));
    left->addStretch(1);

    QGroupBox *versicherung = insuranceGroup(page);
    {
        QGridLayout *g = gridOf(versicherung);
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

    middle->addWidget(otherTermsGroup(page, "Command2", Command2));
    middle->addWidget(agreementsGroup(page));
    middle->addStretch(1);

    right->addWidget(paymentGroup(page));

    QGroupBox *rechnung = group(page, u8("Rechnungsstellung"));
    {
        auto *g = new QGridLayout(rechnung);
        makeInvoicingOptions(rechnung);
        makeInvoiceDay(rechnung);
        Command13 = button(rechnung, "Command13", QStringLiteral("<"));
        Command16 = button(rechnung, "Command16", QStringLiteral(">"));
        Label13 = label(rechnung, u8(". des Monats"), "Label13");
        makeMonthEnd(rechnung);
        makeInArrears(rechnung);
        makeExcludeFromRun(rechnung);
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

    right->addWidget(plannedPlacesGroup(page));
    right->addStretch(1);

    intern = box(page, "intern");
    intern->setText(QStringLiteral("0"));
    intern->setVisible(false);
    vn_extern = box(page, "vn_extern");
    vn_extern->setText(QStringLiteral("0"));
    vn_extern->setVisible(false);
    return page;
}

QWidget *Mietneu::buildNotesTab() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame6(3)"));
    auto *g = new QGridLayout(page);

    QGroupBox *sprache = languageGroup(page);
    g->addWidget(sprache, 0, 0, 1, 3);

    QLabel *zusatzLabel = makeAdditionalAgreements(page);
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
    makeToolbar(this, false);
    actionSave = addTool("save", "Speichern", "Änderungen speichern", "save");
    addBookmarkTool();
    addPrintingTool();
    // Printing and the bookmark want a saved contract.
    actionPrinting->setEnabled(false);
    actionMerkliste->setEnabled(false);
    makeReportLanguage();
    ReportSelect = new QComboBox(Toolbar1);
    ReportSelect->setObjectName(QStringLiteral("ReportSelect"));
    ReportSelect->addItems({u8("Mietvertrag"), u8("Zusatzvereinbarungen"),
                            u8("Überlassungsvertrag"), u8("Nutzungshinweise"), u8("AGB"),
                            u8("CH: Zession"), u8("CH: LSVA"), u8("CH: F178 Eintrag"),
                            u8("CH: F178 Löschung")});
    Toolbar1->addWidget(ReportLanguage);
    Toolbar1->addWidget(ReportSelect);
}
