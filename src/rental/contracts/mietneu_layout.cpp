// The controls of the contract form, created in the order in which the save
// sends them.

#include "rental/contracts/mietneu.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "platform/webview/webview.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/forms.h"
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

using namespace forms;

// Creates the controls first and arranges them afterwards. The header fields are made before the
// tabs and the toolbar after them, yet the toolbar is placed on top: the position on screen comes
// from the layouts at the end, so a control can be moved there without touching the creation
// order.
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
    // The operands of << are evaluated from left to right, so the pages are built in this order.
    // Their position in Frame6 is also their tab index and matches the number in their object
    // names, as in "Frame6(3)" for the notes.
    Frame6 << buildCustomerVehicleTab() << buildTermsTab() << componentsPage("Frame6(2)")
           << buildNotesTab();
    // Runs parallel to Frame6: the loop reads one caption for each frame, so a further page needs
    // a further caption at the same position.
    const char *captions[] = {"Kunde und Fahrzeug", "Mietbedingungen", "Mietbausteine",
                              "Weitere Vereinbarungen und Vermerke"};
    // Each frame scrolls inside its page, so that a small main window never
    // squeezes one control over another.
    QList<QScrollArea *> scrolls;
    for (int i = 0; i < Frame6.size(); ++i) {
        TabStrip2->addTab(QString::fromUtf8(captions[i]));
        auto *scroll = new QScrollArea(pages);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        // The pages built here start without a parent, and the scroll area takes ownership of them
        // at this point.
        scroll->setWidget(Frame6[i]);
        QSizePolicy policy = scroll->sizePolicy();
        // A hidden page still claims its space in the shared grid cell, so the area keeps its size
        // when the user changes tabs.
        policy.setRetainSizeWhenHidden(true);
        scroll->setSizePolicy(policy);
        // The first page is shown explicitly, since the handler for tab changes is not connected
        // yet when the first tab becomes current.
        scroll->setVisible(i == 0);
        stack->addWidget(scroll, 0, 0);
        scrolls << scroll;
    }
    // The lambda holds its own copy of the list, taken at this moment. Connecting before the loop
    // has finished would leave it with missing pages.
    connect(TabStrip2, &QTabBar::currentChanged, this, [scrolls](int index) {
        for (int i = 0; i < scrolls.size(); ++i)
            scrolls[i]->setVisible(i == index);
    });

    // Toolbar1 has to exist before it is added to the outer layout below.
    buildToolbar();

    auto *header = new QGridLayout;
    header->addWidget(label(this, QString::fromUtf8("Vertragsnr.:")), 0, 0);
    header->addWidget(vertragsnr, 0, 1);
    header->addWidget(label(this, QString::fromUtf8("Vertragsdatum.:")), 0, 2);
    auto *datum = new QHBoxLayout;
    datum->addWidget(vertragsdatum);
    datum->addWidget(Command1);
    header->addLayout(datum, 0, 3);
    header->addWidget(label(this, QString::fromUtf8("Vermieter")), 1, 0);
    auto *vermieter = new QHBoxLayout;
    vermieter->addWidget(mandant);
    vermieter->addWidget(btnVermieterSelect);
    header->addLayout(vermieter, 1, 1);
    header->addWidget(label(this, QString::fromUtf8("Standort")), 1, 2);
    auto *standort = new QHBoxLayout;
    standort->addWidget(id_standort);
    standort->addWidget(btn_getmandant_standort);
    header->addLayout(standort, 1, 3);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);

    outer->addWidget(Toolbar1);
    outer->addLayout(header);
    outer->addWidget(TabStrip2);
    // The stretch gives all spare height to the pages, while toolbar, header and tab bar keep
    // their own.
    outer->addWidget(pages, 1);
}

// Only creates the controls; buildControls places them in a grid after the tabs are built. The
// locked boxes are filled by code, for example by takeSessionDefaults with the tenant and the
// location.
void Mietneu::buildHeader(QWidget *parent) {
    vertragsnr = lineBox(parent, "vertragsnr", forms::Look::Locked);
    vertragsdatum = lineBox(parent, "vertragsdatum", forms::Look::Locked);
    Command1 = toolButton(parent, "Command1", {}, {}, QStyle::SP_FileDialogDetailedView);
    mandant = lineBox(parent, "mandant", forms::Look::Locked);
    btnVermieterSelect = toolButton(parent, "btnVermieterSelect", QStringLiteral("..."));
    id_standort = lineBox(parent, "id_standort", forms::Look::Locked);
    btn_getmandant_standort = toolButton(parent, "btn_getmandant_standort", QStringLiteral("..."));
}

// Builds the first page, with the renter, billing recipient and payment data on the left and the
// vehicle with its contracts on the right. The page is returned without a parent, and
// buildControls hands it to a scroll area.
QWidget *Mietneu::buildCustomerVehicleTab() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame6(0)"));
    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // Must come before the rows below, which place kundennr, freiekdnr and the address boxes
    // without creating them.
    QGroupBox *mieter = tenantGroup(page);
    {
        QGridLayout *g = gridOf(mieter);
        btn_select_kunde =
            toolButton(mieter, "btn_select_kunde", {}, QString::fromUtf8("Kunden suchen"),
                       QStyle::SP_FileDialogContentsView);
        btn_add_kunde =
            toolButton(mieter, "btn_add_kunde", {}, QString::fromUtf8("Neuen Kunden anlegen"),
                       QStyle::SP_FileDialogNewFolder);
        // Stays hidden until btnSelectKundeClick gets an empty answer from the search. The hint
        // labelNeuanlage then disappears in exchange.
        btn_add_kunde->setVisible(false);
        labelNeuanlage = label(
            mieter,
            QString::fromUtf8(
                "Bitte prüfen Sie vor Neuanlage ob der Kunde im Kundenstamm vorhanden ist. "
                "Neuanlage von Kunden steht Ihnen nach Aufruf der Kundenauswahl zur Verfügung. "),
            "labelNeuanlage");
        labelNeuanlage->setWordWrap(true);
        g->addWidget(label(mieter, QString::fromUtf8("Kundennr.:")), 0, 0);
        auto *nr = new QHBoxLayout;
        nr->addWidget(kundennr);
        nr->addWidget(freiekdnr);
        nr->addWidget(btn_select_kunde);
        nr->addWidget(btn_add_kunde);
        g->addLayout(nr, 0, 1);
        addressRows(g, 1, mieter, firma, strasse, plz, ort, land);
        // The address rows start at row 1 and the hint stands in row 5, so the address may take up
        // four rows at most.
        g->addWidget(labelNeuanlage, 5, 0, 1, 2);
    }
    left->addWidget(mieter);
    left->addWidget(debtorGroup(page));
    // The group calls this function with its own box as parent for the recipient's fields. It runs
    // while the tab is being built, between the debtor group and the bank group.
    left->addWidget(recipientGroup(page, [this](QGroupBox *empfaenger) {
        // The null entry makes the list index equal to the number in the object name: kdrech[3] is
        // "kdrech(3)". Entries are appended, so the list must be empty when this runs.
        kdrech << nullptr;
        kdrech << lineBox(empfaenger, "kdrech(1)", forms::Look::Locked);
        // The company name can take several lines, which makes this the one multi-line box among
        // the six; the helper setText in the customer code tells the two kinds apart.
        kdrech << linesBox(empfaenger, "kdrech(2)", 2, 0, true);
        for (int i = 3; i <= 6; ++i)
            kdrech << lineBox(empfaenger,
                              QStringLiteral("kdrech(%1)").arg(i).toLatin1().constData(),
                              forms::Look::Locked);
        // Leaves out the null placeholder, so that the group receives the six real boxes.
        return kdrech.mid(1);
    }));
    left->addWidget(bankGroup(page));
    // Has to run before the next lines, which use cc_nummer and frame_kreditkarte.
    cardGroup(page);
    // A card number is shown only while it is being typed.
    cc_nummer->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    left->addWidget(frame_kreditkarte);
    left->addStretch(1);

    QGroupBox *daten = groupFrame(page, QString::fromUtf8("Daten"));
    {
        auto *g = new QGridLayout(daten);
        fznr = lineBox(daten, "fznr", forms::Look::Locked);
        freiefznr = lineBox(daten, "freiefznr", forms::Look::Locked);
        hersteller = lineBox(daten, "hersteller", forms::Look::Locked);
        modell = lineBox(daten, "modell", forms::Look::Locked);
        typ = lineBox(daten, "typ", forms::Look::Locked);
        kategorie = lineBox(daten, "kategorie", forms::Look::Locked);
        kategoriedetail = lineBox(daten, "kategoriedetail", forms::Look::Locked);
        kennzeichen = lineBox(daten, "kennzeichen", forms::Look::Locked);
        fgnr = lineBox(daten, "fgnr", forms::Look::Locked);
        // Never shown to the user, but it holds the id with which the openers ask the server for
        // the vehicle and its owner. The visible numbers are fznr and freiefznr.
        internefznr = lineBox(daten, "internefznr");
        internefznr->setVisible(false);
        select_truck = toolButton(daten, "select_truck", {}, QString::fromUtf8("Fahrzeug suchen"),
                                  QStyle::SP_FileDialogContentsView);
        g->addWidget(label(daten, QString::fromUtf8("Fahrzeugnr.")), 0, 0);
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
        // Row 0 is taken by the vehicle number, so counting starts at 1. The row goes up only when
        // the edit is placed, which keeps caption and box side by side: "Hersteller" lands in row
        // 1 and "Fahrgestellnr." in row 7.
        for (const auto &[caption, edit] : rows) {
            g->addWidget(label(daten, QString::fromUtf8(caption)), row, 0);
            g->addWidget(edit, row++, 1);
        }
    }
    right->addWidget(daten);

    QGroupBox *vertraege =
        groupFrame(page, QString::fromUtf8("geplante und laufende Mietverträge"));
    {
        auto *v = new QVBoxLayout(vertraege);
        ListView3 = new QTreeWidget(vertraege);
        ListView3->setObjectName(QStringLiteral("ListView3"));
        ListView3->setRootIsDecorated(false);
        ListView3->setToolTip(
            QString::fromUtf8("Hier werden Mietverträge angezeigt, die für dieses Fahrzeug "
                              "bereits abgeschlossen wurden und noch nicht beendet sind."));
        v->addWidget(ListView3);
    }
    // The contract list takes the spare height of the right column.
    right->addWidget(vertraege, 1);
    return page;
}

// Builds the second page in three columns. Most groups come complete from helpers; insurance and
// invoicing are laid out here, because their arrangement belongs to this form.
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
    // The price starts locked; makeFromAngebot unlocks it for a contract taken over from an offer.
    mietpreis->setEnabled(false);
    left->addWidget(kmGroup(page));
    left->addStretch(1);

    QGroupBox *versicherung = insuranceGroup(page);
    {
        QGridLayout *g = gridOf(versicherung);
        zulassung = new QCheckBox(QString::fromUtf8("Zulassung"), versicherung);
        zulassung->setObjectName(QStringLiteral("zulassung"));
        // Option 1 stands for insurance by the lessor. showRecordTerms and takeOfferTerms enable
        // the two deductible boxes below for that option and disable them otherwise.
        g->addWidget(versicherung_ja_nein[0], 0, 0, 1, 2);
        g->addWidget(versicherung_ja_nein[1], 1, 0, 1, 2);
        g->addWidget(label(versicherung, QString::fromUtf8("Selbstbeteiligung bei")), 2, 0, 1, 2);
        g->addWidget(label(versicherung, QString::fromUtf8("Kasko")), 3, 0);
        g->addWidget(sb_kasko, 3, 1);
        g->addWidget(label(versicherung, QString::fromUtf8("Haftpflicht")), 4, 0);
        g->addWidget(sb_haftpflicht, 4, 1);
        g->addWidget(zulassung, 5, 0, 1, 2);
    }
    middle->addWidget(versicherung);

    middle->addWidget(otherTermsGroup(page, "Command2", Command2));
    middle->addWidget(agreementsGroup(page));
    middle->addStretch(1);

    right->addWidget(paymentGroup(page));

    QGroupBox *rechnung = groupFrame(page, QString::fromUtf8("Rechnungsstellung"));
    {
        auto *g = new QGridLayout(rechnung);
        // The controls are created in one run and placed only afterwards, as the two orders
        // differ: rechnung_tag is created before Command13 but stands to its right.
        makeInvoicingOptions(rechnung);
        makeInvoiceDay(rechnung);
        Command13 = toolButton(rechnung, "Command13", QStringLiteral("<"));
        Command16 = toolButton(rechnung, "Command16", QStringLiteral(">"));
        Label13 = label(rechnung, QString::fromUtf8(". des Monats"), "Label13");
        makeMonthEnd(rechnung);
        makeInArrears(rechnung);
        makeExcludeFromRun(rechnung);
        g->addWidget(teilrech_ja_nein[0], 0, 0);
        g->addWidget(teilrech_ja_nein[1], 0, 1);
        // The row reads as one sentence around the day, for instance "Rechnungsstellung zum < 31 >
        // . des Monats", with the two buttons on either side of the number.
        auto *tag = new QHBoxLayout;
        tag->addWidget(label(rechnung, QString::fromUtf8("Rechnungsstellung zum")));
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

    // These two boxes are in no layout and stay hidden; they carry the kind of contract. "0" in
    // both means an external contract. makeintern writes "1" here and the external contract's
    // number into vn_extern, and creditWarnings reads this box to skip the index check for
    // internal contracts.
    intern = lineBox(page, "intern");
    intern->setText(QStringLiteral("0"));
    intern->setVisible(false);
    vn_extern = lineBox(page, "vn_extern");
    vn_extern->setText(QStringLiteral("0"));
    vn_extern->setVisible(false);
    return page;
}

// Builds the fourth page on a grid of three columns: language and additional agreements span the
// full width, and the three note groups share the row below.
QWidget *Mietneu::buildNotesTab() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Frame6(3)"));
    auto *g = new QGridLayout(page);

    QGroupBox *sprache = languageGroup(page);
    g->addWidget(sprache, 0, 0, 1, 3);

    // Also creates zusatzvereinbarungen, so it must run before that box is placed.
    QLabel *zusatzLabel = makeAdditionalAgreements(page);
    g->addWidget(zusatzLabel, 1, 0, 1, 3);
    g->addWidget(zusatzvereinbarungen, 2, 0, 1, 3);

    // The last two parameters are references to the member pointers, so each call stores the new
    // boxes in the form itself. Passed by value, uebernotiz and the others would stay unset and
    // the openers could not fill them.
    const auto notes = [&](const QString &title, const char *notiz, const char *todo, int column,
                           QPlainTextEdit *&notizEdit, QPlainTextEdit *&todoEdit) {
        QGroupBox *frame = groupFrame(page, title);
        auto *v = new QVBoxLayout(frame);
        notizEdit = linesBox(frame, notiz, 4, 250);
        todoEdit = linesBox(frame, todo, 4, 250);
        v->addWidget(label(frame, QString::fromUtf8("Notiz")));
        v->addWidget(notizEdit);
        v->addWidget(label(frame, QString::fromUtf8("To-Do")));
        v->addWidget(todoEdit);
        g->addWidget(frame, 3, column);
    };
    notes(QString::fromUtf8("Übergabe "), "uebernotiz", "uebertodo", 0, uebernotiz, uebertodo);
    notes(QString::fromUtf8("Rücknahme"), "ruecknotiz", "ruecktodo", 1, ruecknotiz, ruecktodo);
    notes(QString::fromUtf8("Abrechnung"), "abrechnotiz", "abrechtodo", 2, abrechnotiz, abrechtodo);
    // Row 4 is empty and takes the spare height, which keeps the groups at the top.
    g->setRowStretch(4, 1);
    return page;
}

// makeToolbar comes first, since the tools and the two combo boxes need Toolbar1. The actions are
// made before they are switched off.
void Mietneu::buildToolbar() {
    makeToolbar(this, false);
    actionSave = addTool("save", "Speichern", "Änderungen speichern", "save");
    addBookmarkTool();
    addPrintingTool();
    // Printing and the bookmark want a saved contract.
    actionPrinting->setEnabled(false);
    // This is only the starting state. editVertrag enables both actions once a contract has been
    // loaded, and showNewContractLook disables them again when the window is reused for a new one.
    actionMerkliste->setEnabled(false);
    makeReportLanguage();
    ReportSelect = new QComboBox(Toolbar1);
    ReportSelect->setObjectName(QStringLiteral("ReportSelect"));
    ReportSelect->addItems(
        {QString::fromUtf8("Mietvertrag"), QString::fromUtf8("Zusatzvereinbarungen"),
         QString::fromUtf8("Überlassungsvertrag"), QString::fromUtf8("Nutzungshinweise"),
         QString::fromUtf8("AGB"), QString::fromUtf8("CH: Zession"), QString::fromUtf8("CH: LSVA"),
         QString::fromUtf8("CH: F178 Eintrag"), QString::fromUtf8("CH: F178 Löschung")});
    // The toolbar shows widgets in the order they are added, so the language stands to the left of
    // the report.
    Toolbar1->addWidget(ReportLanguage);
    Toolbar1->addWidget(ReportSelect);
}
