/*
 * Builds the tenant form's controls and wires them; nothing here loads or saves a record. The
 * constructor makes the toolbar, the tenant list and a tab strip over a stack of pages, and each
 * page comes from its own build method. Those methods share edit() and check(), which give a
 * control the name of its record field, and box() and text() find line boxes again by that name.
 * Renaming a control therefore cuts it off from its field. The build methods also set member
 * pointers, so they have to run before the signals are connected at the end of the constructor.
 */
#include "masterdata/mandant.h"
#include "common/reportlist.h"

#include "core/eingabeart.h"
#include "core/haupt_iface.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "net/module4_rights.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"
#include "platform/widgets/numberedit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Marks boxes the user cannot type into; lockKeys() in mandant_load.cpp uses the same three
// values.
const QColor kLightYellow(255, 255, 192);

void paleYellow(QLineEdit *e) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base, kLightYellow);
    e->setPalette(p);
}

// Fixed entries, nothing chosen at first. addItems() on an empty box makes entry 0 current, which
// would look like a real choice, hence the -1 afterwards.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items) {
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

// A page: a grid of labelled rows that keeps to the top.
QGridLayout *pageGrid(QWidget *page) {
    auto *grid = new QGridLayout(page);
    // Spare width goes to column 1, the inputs; the labels in column 0 stay as narrow as their
    // text.
    grid->setColumnStretch(1, 1);
    return grid;
}

// Call it last: rowCount() is one past the last used row, and that empty row takes the spare
// height. The print page fills rows 0 to 4, so row 5 gets the stretch.
void finish(QGridLayout *grid) {
    grid->setRowStretch(grid->rowCount(), 1);
}

} // namespace

mandant::mandant()
    : ZTWindow(QStringLiteral("mandant"), {12000, 9000}) {
    setWindowTitle(QStringLiteral("Mandanten"));
    auto *outer = new QVBoxLayout(this);
    buildToolbar();

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll, 1);
    auto *body = new QWidget(scroll->viewport());
    auto *columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);

    list_ = reportList(body, "ListView1", {});
    // The eight columns stand in the order of the field list in listTenants(), so "Nr" shows
    // mandantid; change both together.
    list_->setHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Mandant"),
                            QStringLiteral("Strasse"), QStringLiteral("PLZ"), QStringLiteral("Ort"),
                            QStringLiteral("Telefon"), QStringLiteral("Fax"),
                            QStringLiteral("email")});
    setColumnTwips(list_, 0, 500);
    installHeaderSortRule(list_);
    columns->addWidget(list_, 2);

    auto *right = new QVBoxLayout;
    columns->addLayout(right, 3);
    tabStrip_ = new QTabBar(body);
    tabStrip_->setObjectName(QStringLiteral("TabStrip1"));
    tabStrip_->setExpanding(false);
    const char *const tabs[][2] = {{"Stammdaten", "mandantstamm"},
                                   {"Buchhaltung", "datev_stamm"},
                                   {"Optionen", "mandant_optionen"},
                                   {"Druck", ""},
                                   {"Erweiterungen", "interfaces"}};
    for (const auto &tab : tabs) {
        const int index = tabStrip_->addTab(QString::fromUtf8(tab[0]));
        tabStrip_->setTabData(index, QString::fromLatin1(tab[1]));
    }
    right->addWidget(tabStrip_);
    pages_ = new QStackedWidget(body);
    pages_->setFrameShape(QFrame::StyledPanel);
    right->addWidget(pages_, 1);
    // pages_ must exist by now, as the builders use it as parent. The order is the tab order: tab
    // i shows page i, so "Druck" (3) shows the page of buildPrint(). The sixth page has no tab and
    // must stay last.
    const QList<QWidget *> frames = {buildMaster(), buildAccounting(), buildOptions(),
                                     buildPrint(),  buildInterfaces(), buildHierarchy()};
    for (qsizetype i = 0; i < frames.size(); ++i) {
        frames[i]->setObjectName(QStringLiteral("TabFrame(%1)").arg(i));
        pages_->addWidget(frames[i]);
    }
    scroll->setWidget(body);
    // buildToolbar() only made the toolbar a child of the window; position 0 puts it above the
    // scroll area.
    outer->insertWidget(0, findChild<QToolBar *>(QStringLiteral("Toolbar1")));

    // Measured once all pages are in, since the size hint comes from their contents, plus 24
    // pixels across and 80 down. The sum is in pixels, so both sides are converted to twips.
    const QSize needed = body->sizeHint() + QSize(24, 80);
    setTwipsSize({Module4::pixelToTwipsX(needed.width()), Module4::pixelToTwipsY(needed.height())});

    // Connected only now, because the first tab added to a bar becomes current and would signal
    // while the form is half built.
    connect(tabStrip_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    connect(interfaceTabs_, &QTabBar::currentChanged, this, &mandant::interfaceTabClicked);
    connect(idType_, &QComboBox::currentIndexChanged, this, &mandant::typeChanged);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &mandant::loadTenant);
    for (const char *name : {"kundennr", "sb_haftpflicht", "sb_kasko"})
        Module4::setArt(box(QString::fromLatin1(name)), Module4::Art::Ziffern);
}

// Makes the four keys from one table and then fetches their actions by key. The three actions kept
// as members are those whose state changes later.
void mandant::buildToolbar() {
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Key {
        const char *key, *caption, *tooltip, *image;
    };
    static constexpr Key kKeys[] = {
        {"Liste", "Suchen", "Liste aller Mandanten anzeigen", "bookmark_folder"},
        {"Speichern", "Speichern", "Änderungen speichern", "save"},
        {"neu", "Neu", "Neuen Mandanten anlegen", "add_person"},
        {"letterhead", "Briefpapier", nullptr, "documents"},
    };
    for (const Key &k : kKeys)
        forms::addButton(toolbar, QLatin1String(k.key), QString::fromUtf8(k.caption),
                         imageListIcon(QLatin1String(k.image)),
                         k.tooltip ? QString::fromUtf8(k.tooltip) : QString());
    // Relies on addButton() naming each action after its key, so a key renamed in the table has to
    // be renamed here too.
    save_ = toolbar->findChild<QAction *>(QStringLiteral("Speichern"));
    new_ = toolbar->findChild<QAction *>(QStringLiteral("neu"));
    letterhead_ = toolbar->findChild<QAction *>(QStringLiteral("letterhead"));
    connect(toolbar->findChild<QAction *>(QStringLiteral("Liste")), &QAction::triggered, this,
            &mandant::listTenants);
    connect(save_, &QAction::triggered, this, &mandant::saveTenant);
    connect(new_, &QAction::triggered, this, &mandant::newTenant);
    connect(letterhead_, &QAction::triggered, this, &mandant::uploadLetterhead);
    // No tenant is shown yet. loadTenant() turns both on when the user may change the loaded
    // tenant, the letterhead only if the tenant has an id.
    save_->setEnabled(false);
    letterhead_->setEnabled(false);
}

// Makes a line box named after its record field and puts it in column 1 of the row, with its label
// in column 0. The row counter belongs to the caller. A limit of 0 sets no maximum length; a null
// label leaves column 0 free.
QLineEdit *mandant::edit(QWidget *parent, QGridLayout *grid, int row, const char *name,
                         const char *label, int limit) {
    QLineEdit *e = forms::lineBox(parent, QString::fromLatin1(name));
    if (limit > 0)
        forms::setMaxLength(e, limit);
    if (label) {
        auto *l = new QLabel(QString::fromUtf8(label), parent);
        l->setBuddy(e);
        grid->addWidget(l, row, 0);
    }
    grid->addWidget(e, row, 1);
    return e;
}

QCheckBox *mandant::check(QWidget *parent, QGridLayout *grid, int row, const char *name,
                          const char *caption) {
    auto *c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    grid->addWidget(c, row, 0, 1, 2);
    return c;
}

// Searches the whole window, nested pages and group boxes included, so names must be unique across
// all pages. Null when no line box has the name: "is_node" is a check box and gives null.
QLineEdit *mandant::box(const QString &name) const {
    return findChild<QLineEdit *>(name);
}

QString mandant::text(const QString &name) const {
    const QLineEdit *e = box(name);
    return e ? e->text() : QString();
}

QWidget *mandant::buildMaster() {
    auto *page = new QWidget(pages_);
    QGridLayout *grid = pageGrid(page);
    int r = 0;
    QLineEdit *name = edit(page, grid, r++, "mandant", "Mand.", 49);
    paleYellow(name);
    name->setReadOnly(true);
    edit(page, grid, r++, "mandant_firma", "Firma", 49);
    edit(page, grid, r++, "strasse", "Strasse", 49);
    QLineEdit *plz = edit(page, grid, r, "plz", "PLZ Ort", 49);
    QLineEdit *ort = forms::lineBox(page, QStringLiteral("ort"));
    forms::setMaxLength(ort, 49);
    // edit() put plz alone into column 1. It is taken out so that one line with plz and ort can
    // use that cell; it stays a child of the page. r moves on only with addLayout(), so the label
    // "PLZ Ort" and the line share a row.
    grid->removeWidget(plz);
    auto *place = new QHBoxLayout;
    place->addWidget(plz, 1);
    place->addWidget(ort, 2);
    grid->addLayout(place, r++, 1);
    // The first entry names std::pair because a list of bare braces has no type to deduce; the
    // others are converted to it.
    for (const auto &[field, label] : {std::pair{"telefon", "Tel."},
                                       {"fax", "Fax"},
                                       {"email", "email"},
                                       {"land", "Land"},
                                       {"www", "www"},
                                       {"ustidnr", "USt.-ID-Nr."}})
        edit(page, grid, r++, field, label, 49);
    auto *bank = new QGroupBox(QStringLiteral("Bankverbindung"), page);
    QGridLayout *bankGrid = pageGrid(bank);
    int b = 0;
    for (const auto &[field, label] :
         {std::pair{"bank", "Bank"}, {"blz", "BLZ"}, {"ktnr", "Konto-Nr."}})
        edit(bank, bankGrid, b++, field, label, 49);
    grid->addWidget(bank, r++, 0, 1, 2);
    edit(page, grid, r++, "hrb", "HRB", 49);
    edit(page, grid, r++, "hrbbei", "bei", 49);
    edit(page, grid, r++, "geschfuehrer", "Ge.-Führer", 250);
    QLineEdit *id = edit(page, grid, r++, "mandantid", "Mandant-ID", 10);
    id->setReadOnly(true);
    paleYellow(id);
    QLineEdit *customer = edit(page, grid, r++, "kundennr", "Kundennr.", 10);
    customer->setReadOnly(true);
    paleYellow(customer);
    finish(grid);
    return page;
}

QWidget *mandant::buildAccounting() {
    auto *page = new QWidget(pages_);
    QGridLayout *grid = pageGrid(page);
    int r = 0;
    // The binding goes by list position, so the order of the entries is part of what is saved: the
    // prompt is 0 and "Rechnung kumuliert" is 2. A new entry in the middle would shift those after
    // it.
    QComboBox *model = combo(
        page, "id_buchungsmodell",
        {QStringLiteral("--- Bitte wählen ---"), QStringLiteral("Rechnungspositionen (einzeln)"),
         QStringLiteral("Rechnung kumuliert"), QStringLiteral("Verrechnungskonto")});
    grid->addWidget(new QLabel(QStringLiteral("Buchungsmodell"), page), r, 0);
    grid->addWidget(model, r++, 1);
    datevFormat_ =
        combo(page, "id_datev_format",
              {QStringLiteral("Postversand-Format"), QStringLiteral("DATEV-Format"),
               QStringLiteral("SAP (ManageWEGOS)"),
               QStringLiteral("Dracar+ (Standardschnittstelle)"), QStringLiteral("ABACUS")});
    grid->addWidget(new QLabel(QStringLiteral("Buchaltung Format"), page), r, 0);
    grid->addWidget(datevFormat_, r++, 1);
    edit(page, grid, r++, "sepa_ident_nr", "SEPA Gläubiger-ID");
    edit(page, grid, r++, "verrechnungskonto", "Verrechnungskonto");
    edit(page, grid, r++, "verkaufkonto", "Konto Fahrzeugverkauf");
    edit(page, grid, r++, "kontenlaenge", "Kontenstellen");
    edit(page, grid, r++, "mautkonto", "Mautkonto");
    check(page, grid, r++, "maut_extra", "Maut auf dieses Konto buchen");
    edit(page, grid, r++, "konto_erloes", "Erlöskonto allgemein");
    check(page, grid, r++, "fzg_unterkonten", "oder fahrzeugspezifische Unterkonten");
    edit(page, grid, r++, "konto_eigenfzg", "Konto Eigenfahrzeuge");
    edit(page, grid, r++, "konto_fremdfzg", "Konto Fremdfahrzeuge");
    edit(page, grid, r++, "mandantennr", "Datev-Mandantennr");
    edit(page, grid, r++, "beraternr", "Datev-Beraternummer");
    check(page, grid, r++, "use_kostenstellen", "Kostenstellen exportieren");
    finish(grid);
    return page;
}

QWidget *mandant::buildOptions() {
    auto *page = new QWidget(pages_);
    QGridLayout *grid = pageGrid(page);
    int r = 0;
    edit(page, grid, r++, "maut_ba_prozent", "Bearbeitungsgebühr %");
    edit(page, grid, r++, "maut_ba_einheit", "Bearbeitungsgebühr Einheit");
    edit(page, grid, r++, "maut_ba_max", "Bearbeitungsgebühr maximal");
    check(page, grid, r++, "maut_ba_prozentual", "Maut-Bearbeitungsgebühr prozentual abrechnen");
    for (const auto &[field, label, button] :
         {std::tuple{"id_stornobedingungen_intern", "Standard Stornobedingungen intern",
                     "btn_stornobedingungen_intern"},
          {"id_stornobedingungen_extern", "Standard Stornobedingungen extern",
           "btn_stornobedingungen_extern"}}) {
        // The box shows only the label of the terms, while pickStorno() keeps their id in the
        // control tag. Typing would part the two, hence read-only.
        QLineEdit *terms = edit(page, grid, r, field, label);
        terms->setReadOnly(true);
        paleYellow(terms);
        auto *pick = new QToolButton(page);
        pick->setObjectName(QString::fromLatin1(button));
        pick->setText(QStringLiteral("..."));
        grid->removeWidget(terms);
        auto *line = new QHBoxLayout;
        line->addWidget(terms, 1);
        line->addWidget(pick);
        grid->addLayout(line, r++, 1);
        // The pointer is captured by value, so each button keeps its own box after the loop has
        // ended. With this as context the connection ends with the window.
        connect(pick, &QToolButton::clicked, this, [this, terms] { pickStorno(terms); });
    }
    check(page, grid, r++, "invoice_mail", "Freigabe für Rechnungsversand per E-Mail");
    edit(page, grid, r++, "invoice_mail_address_out", "E-Mail-Adresse Reply-To Rechnungsversand");
    check(page, grid, r++, "invoice_mail_address_as_sender",
          "Reply-To-Adresse als Versandadresse verwenden");
    check(page, grid, r++, "invoice_read_confirmation",
          "Lesebestätigung bei Rechnungsversand anfordern");
    check(page, grid, r++, "force_invoice_type_select", "Auswahl der Rechnungsart erzwingen");
    check(page, grid, r++, "get_externe_kaufanfrage",
          "Automatische Zuordnung externer Kaufanfragen");
    check(page, grid, r++, "get_externe_anfragen", "Automatische Zuordnung externer Mietanfragen");
    // Kept as a member because loadTenant() shows it to administrators only.
    getMietanfragen_ =
        check(page, grid, r++, "get_mietanfragen", "Freigabe für Bearbeitung von Mietanfragen");
    check(page, grid, r++, "zulassung", "Standard Vermietung excl. Zulassung");
    check(page, grid, r++, "versicherung", "Standard Vermietung excl. Versicherung");
    edit(page, grid, r++, "sb_haftpflicht", "Standard- Selbstbeteiligung bei Haftpflicht-Schäden");
    edit(page, grid, r++, "sb_kasko", "Standard- Selbstbeteiligung bei Kasko-Schäden");
    edit(page, grid, r++, "adac_kundennummer", "Kundennummer ADAC");
    // Kept as a member because onLoad() hides it from users who are not administrators.
    makesNoFaktura_ =
        check(page, grid, r++, "makes_no_faktura", "keine Nutzung des Faktura-Moduls");
    finish(grid);
    return page;
}

QWidget *mandant::buildPrint() {
    auto *page = new QWidget(pages_);
    QGridLayout *grid = pageGrid(page);
    int r = 0;
    edit(page, grid, r++, "print_address_x", "Versatz Adress-Block x in mm");
    edit(page, grid, r++, "print_address_y", "Versatz Adress-Block y in mm");
    check(page, grid, r++, "print_senderrow", "Absender-Adresszeile drucken");
    check(page, grid, r++, "print_barcode", "Barcode auf Ausdrucken");
    check(page, grid, r++, "print_postbox", "Druck über E-Postbusiness-Box");
    finish(grid);
    return page;
}

// Tabs and panels are joined by the key in the tab data, not by position, because
// dropInterfaceTabs() may remove tabs. With the "Fahrzeugbörse" tab gone, "API" is tab 0 but its
// panel is still 1.
QWidget *mandant::buildInterfaces() {
    auto *page = new QWidget(pages_);
    auto *v = new QVBoxLayout(page);
    interfaceTabs_ = new QTabBar(page);
    interfaceTabs_->setObjectName(QStringLiteral("TabsInterfaces"));
    interfaceTabs_->setExpanding(false);
    v->addWidget(interfaceTabs_);
    interfaces_ = new QStackedWidget(page);
    v->addWidget(interfaces_, 1);
    // The index goes into the object name only; the place in the stack comes from the order of the
    // calls. Calling panel() for 0 to 4 in turn keeps both equal to the numbers in
    // kInterfacePanels.
    const auto panel = [this](int index) {
        auto *f = new QWidget(interfaces_);
        f->setObjectName(QStringLiteral("frm_interface(%1)").arg(index));
        interfaces_->addWidget(f);
        return f;
    };
    // Changes the display only: text() still returns what was typed. Returns the box so that it
    // can wrap an edit() call.
    const auto secret = [](QLineEdit *e) {
        // Passwords and tokens are never shown.
        e->setEchoMode(QLineEdit::Password);
        return e;
    };

    QWidget *farvio = panel(0);
    QGridLayout *fg = pageGrid(farvio);
    check(farvio, fg, 0, "farvio_import_new_active", "Neufahrzeuge importieren");
    edit(farvio, fg, 1, "farvio_import_new_user", "Search API Benutzer");
    secret(edit(farvio, fg, 2, "farvio_import_new_password", "Search API Passwort"));
    edit(farvio, fg, 3, "farvio_customernumber", "Kundennr.", 100);
    finish(fg);

    QWidget *api = panel(1);
    QGridLayout *ag = pageGrid(api);
    secret(edit(api, ag, 0, "api_token", "API Token", 50));
    finish(ag);

    QWidget *dat = panel(2);
    QGridLayout *dg = pageGrid(dat);
    datEnabled_ = check(dat, dg, 0, "dat_enabled", "DAT Schnittstelle");
    edit(dat, dg, 1, "dat_customernumber", "DAT Kundennummer");
    edit(dat, dg, 2, "dat_username", "DAT Benutzer");
    secret(edit(dat, dg, 3, "dat_password", "DAT Passwort"));
    finish(dg);

    QWidget *qfleet = panel(3);
    QGridLayout *qg = pageGrid(qfleet);
    hourlyRate_ = new NumberEdit(qfleet);
    hourlyRate_->setObjectName(QStringLiteral("hourly_rate"));
    auto *rateLabel = new QLabel(QStringLiteral("Stundensatz"), qfleet);
    rateLabel->setBuddy(hourlyRate_);
    qg->addWidget(rateLabel, 0, 0);
    qg->addWidget(hourlyRate_, 0, 1);
    finish(qg);

    QWidget *qdm = panel(4);
    QGridLayout *mg = pageGrid(qdm);
    edit(qdm, mg, 0, "dealer_number", "Händler-Nummer", 50);
    edit(qdm, mg, 1, "dealer_wpb", "WPB", 50);
    finish(mg);

    // Each key must match one in kInterfacePanels, or a click on the tab leaves the old panel in
    // place.
    const char *const tabs[][2] = {{"Fahrzeugbörse", "options_farvio"},
                                   {"API", "options_api"},
                                   {"DAT", "options_dat"},
                                   {"Q-Fleet", "options_qfleet"},
                                   {"QDM", "options_qdm"}};
    for (const auto &tab : tabs) {
        const int index = interfaceTabs_->addTab(QString::fromUtf8(tab[0]));
        interfaceTabs_->setTabData(index, QString::fromLatin1(tab[1]));
    }
    return page;
}

// Makes the type box and the child list empty; loadTypes() and loadHierarchyTenants() fill them
// when the window loads. Without finish() the spare height goes to the list.
QWidget *mandant::buildHierarchy() {
    auto *page = new QWidget(pages_);
    QGridLayout *grid = pageGrid(page);
    idType_ = new QComboBox(page);
    idType_->setObjectName(QStringLiteral("id_type"));
    grid->addWidget(idType_, 0, 0, 1, 2);
    isNode_ = check(page, grid, 1, "is_node", "nur Knotenpunkt");
    children_ = new QListWidget(page);
    children_->setObjectName(QStringLiteral("List3"));
    // Several children can be chosen, each click turning one row on or off; loadTenant() also
    // relies on this to select more than one.
    children_->setSelectionMode(QAbstractItemView::MultiSelection);
    grid->addWidget(children_, 2, 1);
    // The text says "rechts", so the list has to stay in the column to its right.
    auto *hint = new QLabel(QStringLiteral("Wählen Sie rechts die untergeordneten Mandanten. Die "
                                           "Mandantenstruktur wird nach oben vererbt."),
                            page);
    hint->setWordWrap(true);
    grid->addWidget(hint, 2, 0, Qt::AlignTop);
    return page;
}
