/*
 * Builds the customer form: a toolbar above a scrolling body, with the search on the left, master
 * data and contact at the upper right and five tab pages below them. Each build function creates
 * one part, stores the widgets needed later in members and returns the part for its caller to
 * place. Line edits made by edit are also entered in boxes_ under their object names, where box
 * and text look them up; the toolbar's actions are kept in keys_ in the same way. The window size
 * is worked out from the finished body, so it comes after all parts.
 */
#include "masterdata/kundenform.h"

#include "common/reportlist.h"

#include "core/haupt_iface.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "net/module4_rights.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/limitedtextedit.h"
#include "platform/widgets/listsort.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor kPaleYellow(255, 255, 192);
// The stronger yellow is passed for auskunft_von and the two SEPA validity boxes; other boxes
// locked through readOnly get the pale default.
const QColor kLockYellow(255, 255, 128);

// Works on a copy of the palette and sets it again, so the other colours stay. Base is the role
// that text fields paint their background with.
void setBackground(QWidget *w, const QColor &colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// The flag blocks typing only; the program can still set the text. A widget that is neither kind
// of text field gets the colour and nothing else.
void readOnly(QWidget *w, const QColor &colour = kPaleYellow) {
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(true);
    else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        t->setReadOnly(true);
    setBackground(w, colour);
}

// The buddy ties the label to its field: a shortcut letter in the caption would move the focus
// there.
QLabel *label(QWidget *parent, const char *text, QWidget *buddy = nullptr) {
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QGroupBox *groupBox(QWidget *parent, const char *caption, const char *tooltip = nullptr) {
    auto *g = new QGroupBox(QString::fromUtf8(caption), parent);
    if (tooltip)
        g->setToolTip(QString::fromUtf8(tooltip));
    return g;
}

// The layout starts without a parent; the caller adds it to another layout, which takes it over
// and gives the widgets their place. Zero margins keep such a row in line with single fields in
// the same grid.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets) {
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        h->addWidget(w);
    return h;
}

QFrame *shape(QWidget *parent, const char *name) {
    auto *s = new QFrame(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setFrameShape(QFrame::Box);
    s->setLineWidth(1);
    // Without this the frame would not paint its own background, and a colour set in its palette
    // would not show.
    s->setAutoFillBackground(true);
    s->setFixedSize(18, 18);
    return s;
}

QToolButton *pictureButton(QWidget *parent, const char *name, const QIcon &icon,
                           const char *tooltip = nullptr) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(icon);
    if (tooltip)
        b->setToolTip(QString::fromUtf8(tooltip));
    return b;
}

} // namespace

// The order matters: the toolbar and the body come first, then the size taken from both, and at
// the end the handlers, which need the finished widgets.
kundenform::kundenform()
    : ZTWindow(QStringLiteral("kundenform"), {15345, 9660}) {
    setWindowTitle(QStringLiteral("Kunden"));

    auto *outer = new QVBoxLayout(this);
    buildToolbar();
    outer->addWidget(toolbar_);

    // A main window smaller than the form scrolls it instead of squeezing it.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body grows with the window, but does not shrink below its minimum size; from there on
    // the scroll bars appear.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll, 1);
    // Has to exist before the build functions are called, because buildSearch, buildMaster,
    // buildContact and buildTabs create their widgets as children of body_.
    body_ = new QWidget(scroll->viewport());
    auto *body = new QHBoxLayout(body_);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(buildSearch(), 2);

    auto *right = new QVBoxLayout;
    // Together with the 2 given to the search this splits the width 2 to 5: of 1400 pixels the
    // search gets about 400 and the right side about 1000, as far as the minimum sizes allow.
    body->addLayout(right, 5);
    auto *top = new QHBoxLayout;
    right->addLayout(top);
    top->addWidget(buildMaster(), 3);
    top->addWidget(buildContact(), 2);
    right->addWidget(buildTabs(), 1);
    // Called once the body has its layout, as QScrollArea requires; the scroll area owns the body
    // from here on.
    scroll->setWidget(body_);

    // Adds the toolbar's height, the outer margins on both sides and one spacing to the body's
    // wish. With a body of 1000 x 600, a toolbar 50 high, margins of 9 and a spacing of 6 this
    // gives 1018 x 674.
    const QSize needed = body_->sizeHint() + QSize(0, toolbar_->sizeHint().height()) +
                         QSize(2 * outer->contentsMargins().left(),
                               2 * outer->contentsMargins().top() + outer->spacing());
    // The window takes its size in twips, like the pair given to the base class, so each direction
    // is converted on its own.
    setTwipsSize({Module4::pixelToTwipsX(needed.width()), Module4::pixelToTwipsY(needed.height())});

    // By now the build functions have set the members and filled boxes_ and keys_.
    connectEvents();
    connectFieldHandlers();
    enableOnly({QStringLiteral("Neu")});
    updatePrintKey();
}

kundenform *kundenform::create() {
    return ZTWindow::fresh<kundenform>();
}

// A limit of 0 or less sets no maximum length. Names have to be unique within the form, because a
// second box with the same name would push the first one out of boxes_.
QLineEdit *kundenform::edit(QWidget *parent, const char *name, int limit) {
    QLineEdit *e = forms::lineBox(parent, QString::fromLatin1(name));
    if (limit > 0)
        forms::setMaxLength(e, limit);
    boxes_.insert(e->objectName(), e);
    return e;
}

// Not entered in boxes_, which holds line edits only. box therefore gives null for such a field,
// while text finds it by searching the form's children.
LimitedTextEdit *kundenform::multiLine(QWidget *parent, const char *name, int limit, int lines) {
    auto *e = new LimitedTextEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(limit);
    e->setVisibleLines(lines);
    return e;
}

QComboBox *kundenform::combo(QWidget *parent, const char *name, const QStringList &items) {
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    // A combo box selects its first entry when items are added; going back to -1 shows it empty,
    // so an unset field does not look like a choice.
    c->setCurrentIndex(-1);
    return c;
}

QCheckBox *kundenform::check(QWidget *parent, const char *name, const char *caption) {
    auto *c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QLineEdit *kundenform::box(const QString &name) const {
    // Gives null for a name that edit has not registered, so a caller has to check the result or
    // be sure of the name.
    return boxes_.value(name);
}

// Looks in boxes_ first and then among the multi-line fields: "plz" comes from the map, "firma"
// from findChild. An unknown name gives the same empty text as an empty field, so the two cannot
// be told apart by the result.
QString kundenform::text(const QString &name) const {
    if (QLineEdit *e = box(name))
        return e->text();
    if (auto *t = findChild<QPlainTextEdit *>(name))
        return t->toPlainText();
    return {};
}

void kundenform::buildToolbar() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Key {
        const char *key;
        const char *caption;
        const char *tooltip;
        const char *image;
        bool separatorBefore;
    };
    // The order here is the order on the bar. The first entry of each row is the key passed to
    // toolbarClicked; the end-to-end scenario also finds "Neu" and "Speichern" by these names, so
    // a changed key has to be changed there as well.
    static constexpr Key kKeys[] = {
        {"Neu", "Neu", "Neu", "add_person", false},
        {"Speichern", "Speichern", "Speichern", "save", false},
        {"copy", "Kopieren", "In Zwischenablage kopieren", "copy", false},
        {"mietpreise", "Mietpreise", nullptr, nullptr, true},
        {"btn_opos", "OPOS", "OPOS", nullptr, true},
        {"notices", "Notizen", nullptr, "notices", true},
        {"documents", "Dokumente", nullptr, "documents", false},
        {"delete", "Kunde löschen", "Kunde aus Kundenstamm löschen", "close", true},
        {"admin", "Erweitert", nullptr, "settings", true},
        {"Drucken", "Liste drucken", nullptr, "print", true},
        {"merkliste", "Wiedervorlage", nullptr, "bookmark", false},
    };
    for (const Key &k : kKeys) {
        if (k.separatorBefore)
            toolbar_->addSeparator();
        const QString key = QString::fromLatin1(k.key);
        // A missing image or tooltip is turned into an empty icon or text before addButton gets
        // it. The action is kept under its key, so that single buttons can be reached later.
        keys_.insert(key,
                     forms::addButton(toolbar_, key, QString::fromUtf8(k.caption),
                                      k.image ? imageListIcon(QLatin1String(k.image)) : QIcon(),
                                      k.tooltip ? QString::fromUtf8(k.tooltip) : QString()));
    }
    // One handler serves the whole bar and tells the buttons apart by key.
    forms::dispatchKeys(toolbar_, [this](const QString &key) { toolbarClicked(key); });
}

QWidget *kundenform::buildSearch() {
    auto *g = groupBox(body_, "Suche");
    auto *v = new QVBoxLayout(g);
    suche_ = edit(g, "suche");
    suche_->setToolTip(QStringLiteral(
        "Geben Sie hier die Firma ein, nach der Sie suchen. Abkürzungen sind möglich"));
    // The style's own picture is used where the icon theme has no "edit-find".
    sucheKunde_ =
        pictureButton(g, "suchekunde",
                      QIcon::fromTheme(QStringLiteral("edit-find"),
                                       style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    v->addLayout(row({suche_, sucheKunde_}));
    showDeleted_ = check(g, "show_deleted", "Gelöschte anzeigen");
    v->addWidget(showDeleted_);
    // Has the same columns in the same order as the list of the customer picker.
    listView1_ =
        reportList(g, "ListView1",
                   {QStringLiteral("Nr"), QStringLiteral("Firma"), QStringLiteral("Strasse"),
                    QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Telefon"),
                    QStringLiteral("Fax"), QStringLiteral("email")});
    setColumnTwips(listView1_, 0, 500);
    installHeaderSortRule(listView1_);
    v->addWidget(listView1_, 1);
    return g;
}

// Fills a grid of five columns, 0 to 4, from top to bottom. r is the current row and is moved on
// by hand after each finished row, so an added row needs its own ++r or it lands on top of the
// next one.
QWidget *kundenform::buildMaster() {
    auto *page = new QWidget(body_);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    int r = 0;
    // Captures r by reference and so writes into whichever row is current. "Fax" with column 2 and
    // span 2 gets its caption in column 2 and its box in columns 3 and 4.
    const auto pair = [&](const char *caption, QWidget *field, int column = 0, int span = 1) {
        grid->addWidget(label(page, caption, field), r, column);
        grid->addWidget(field, r, column + 1, 1, span);
    };

    QLineEdit *kdnr = edit(page, "kdnr");
    // Set directly and not through readOnly, so this box is locked but keeps its normal
    // background. The end-to-end scenario reads the new customer's number from it after saving.
    kdnr->setReadOnly(true);
    kdnr->setToolTip(QStringLiteral("automatisch zugewiesene Nummer"));
    pair("Kundenr.:", kdnr);
    QLineEdit *freiekdnr = edit(page, "freiekdnr", 50);
    freiekdnr->setToolTip(QStringLiteral("Freie Kundennummer"));
    pair("Matchcode", freiekdnr, 2);
    // Column 4 is free in this row, because the "Matchcode" box has a span of 1 and ends at column
    // 3.
    shapes_[1] = shape(page, "Shape1(1)");
    grid->addWidget(shapes_[1], r, 4, Qt::AlignRight | Qt::AlignTop);
    ++r;

    QLineEdit *mandant = edit(page, "id_mandant");
    readOnly(mandant);
    btnMandant_ = new QToolButton(page);
    btnMandant_->setObjectName(QStringLiteral("btn_mandant"));
    btnMandant_->setText(QStringLiteral("..."));
    grid->addWidget(label(page, "Betreuender Mandant", mandant), r, 0);
    // Box and button share one cell that spans columns 1 to 4. The box itself takes no typing.
    grid->addLayout(row({mandant, btnMandant_}), r, 1, 1, 4);
    ++r;

    QLineEdit *debitornr = edit(page, "debitornr");
    debitornr->setToolTip(QStringLiteral("automatisch zugewiesene Nummer"));
    pair("Debitorennr.", debitornr);
    isPrivate_ = new QButtonGroup(page);
    auto *options = new QHBoxLayout;
    // Serves as the button's id in the group and as the number in its name: "Firma" is 0 and
    // is_private(0), "Privat" is 1 and is_private(1). The name has to be set before addButton
    // moves the index on. Neither button is checked at the start.
    int index = 0;
    for (const char *caption : {"Firma", "Privat"}) {
        auto *b = new QRadioButton(QString::fromUtf8(caption), page);
        b->setObjectName(QStringLiteral("is_private(%1)").arg(index));
        isPrivate_->addButton(b, index++);
        options->addWidget(b);
    }
    options->addStretch();
    grid->addLayout(options, r, 2, 1, 3);
    ++r;

    firma_ = multiLine(page, "firma", 100, 2);
    pair("Firma", firma_, 0, 4);
    ++r;
    QLineEdit *strasse = edit(page, "strasse", 100);
    QLineEdit *hausnummer = edit(page, "hausnummer", 50);
    hausnummer->setToolTip(QStringLiteral("Freie Kundennummer"));
    grid->addWidget(label(page, "Strasse", strasse), r, 0);
    grid->addLayout(row({strasse, hausnummer}), r, 1, 1, 4);
    ++r;
    QLineEdit *plz = edit(page, "plz", 50);
    QLineEdit *ort = edit(page, "ort", 100);
    grid->addWidget(label(page, "PLZ Ort", plz), r, 0);
    auto *plzOrt = row({plz, ort});
    // The postcode keeps a stretch of 0, so the spare width goes to the town.
    plzOrt->setStretch(1, 3);
    grid->addLayout(plzOrt, r, 1, 1, 4);
    ++r;
    pair("Land", edit(page, "land", 50));
    ++r;
    pair("Telefon", edit(page, "tel", 50));
    pair("Fax", edit(page, "fax", 50), 2, 2);
    ++r;
    pair("email", edit(page, "email", 50));
    QLineEdit *www = edit(page, "www", 50);
    // A web address is as long as a mail address.
    www->setMinimumWidth(22 * www->fontMetrics().averageCharWidth());
    pair("www", www, 2, 2);
    ++r;
    // The prompt is an entry of its own at index 0, so the legal forms start at 1 and "GmbH" is 7.
    // An entry put in between shifts the indices of those after it.
    rechtsform_ = combo(page, "id_rechtsform",
                        {QStringLiteral("-- Bitte wählen --"), QStringLiteral("Einzelunternehmen"),
                         QStringLiteral("Einzelunternehmen (e.K.)"),
                         QStringLiteral("offene Handelsgesellschaft (OHG)"), QStringLiteral("KG"),
                         QStringLiteral("GbR"), QStringLiteral("UG (haftungsbeschränkt)"),
                         QStringLiteral("GmbH"), QStringLiteral("GmbH & Co KG"),
                         QStringLiteral("AG"), QStringLiteral("KGaA"),
                         QStringLiteral("Genossenschaft"), QStringLiteral("öffentliche Hand")});
    pair("Rechtsform", rechtsform_);
    // There is no prompt entry here: index 0 is already a real tax type, and only -1 means that
    // nothing is chosen.
    steuertyp_ = combo(page, "id_steuertyp",
                       {QStringLiteral("Steuerinländer"), QStringLiteral("EU-Ausland"),
                        QStringLiteral("Ausland")});
    pair("Steuertyp", steuertyp_, 2, 2);
    ++r;
    anmerkungen_ = multiLine(page, "anmerkungen", 250, 3);
    anmerkungen_->setToolTip(QStringLiteral("Freie Kundennummer"));
    pair("Anmerkungen", anmerkungen_, 0, 4);
    // Columns 1 and 3 hold the fields and share the spare width; the captions in 0 and 2 stay as
    // narrow as their text.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget *kundenform::buildContact() {
    auto *page = new QWidget(body_);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    // Fills a group box with one captioned line edit per entry, from top to bottom. The first
    // string of a pair is the object name under which the box enters boxes_, the second the
    // visible caption.
    const auto fields = [this](QGroupBox *g,
                               std::initializer_list<std::pair<const char *, const char *>> rows,
                               int limit) {
        auto *grid = new QGridLayout(g);
        int r = 0;
        for (const auto &[name, caption] : rows) {
            // The founding date has no limit; every other box 50.
            QLineEdit *e = edit(g, name, QLatin1String(name) == "gruendungsdatum" ? 0 : limit);
            // A mail address is the longest value of these rows.
            const bool mail = QLatin1String(name) == "anemail";
            // The widths follow the font: with an average character of 7 pixels a box is at least
            // 84 wide, and the mail box at least 210.
            e->setMinimumWidth((mail ? 30 : 12) * e->fontMetrics().averageCharWidth());
            grid->addWidget(label(g, caption, e), r, 0);
            grid->addWidget(e, r++, 1);
        }
        grid->setColumnStretch(1, 1);
    };
    QGroupBox *contact = groupBox(page, "Ansprechpartner");
    fields(contact,
           {{"anname", "Name"},
            {"anvorname", "Vorname"},
            {"antelefon", "Telefon"},
            {"anhandy", "Handy"},
            {"anemail", "E-Mail"}},
           50);
    v->addWidget(contact);
    QGroupBox *infos = groupBox(page, "Infos");
    fields(infos,
           {{"gruendungsdatum", "Gründungsdatum"},
            {"geschfuehrer", "Ge.-Führer"},
            {"ustidnr", "USt.-ID-Nr."},
            {"hrb", "HRB"},
            {"hrbbei", "bei"}},
           50);
    v->addWidget(infos);
    // Keeps both groups at the top when the master data beside them is taller.
    v->addStretch();
    return page;
}

// Tab strip and page stack are two separate widgets that belong together by index alone. Captions
// and frames therefore have to keep the same order: "CRM" is tab 3, and the page from buildCrm is
// frame 3.
QWidget *kundenform::buildTabs() {
    auto *page = new QWidget(body_);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    tabStrip_ = new QTabBar(page);
    tabStrip_->setObjectName(QStringLiteral("TabStrip1"));
    tabStrip_->setExpanding(false);
    for (const char *caption : {"Faktura", "Bonität", "Zahlungsweisen", "CRM", "Branche"})
        tabStrip_->addTab(QString::fromUtf8(caption));
    v->addWidget(tabStrip_);
    // Has to be created before the pages are built, because each of them takes tabFrames_ as its
    // parent.
    tabFrames_ = new QStackedWidget(page);
    tabFrames_->setFrameShape(QFrame::StyledPanel);
    v->addWidget(tabFrames_, 1);

    // The entries of a braced list are evaluated from left to right, so the pages are created in
    // the order of their tabs.
    const QList<QWidget *> frames = {buildBilling(), buildCredit(), buildPayment(), buildCrm(),
                                     buildIndustry()};
    for (qsizetype i = 0; i < frames.size(); ++i) {
        // Gives each page a name that ends in its index, from TabFrame(0) to TabFrame(4).
        frames[i]->setObjectName(QStringLiteral("TabFrame(%1)").arg(i));
        tabFrames_->addWidget(frames[i]);
    }
    return page;
}

// A tab frame: created with the stack as parent so that its controls follow
// the form's order.
QWidget *kundenform::buildBilling() {
    // The page has two columns of equal width: discount, toll and payment terms on the left, the
    // invoice address, recipient and mail on the right. Each column ends in a stretch, which keeps
    // its groups at the top.
    auto *page = new QWidget(tabFrames_);
    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    QGroupBox *faktura = groupBox(page, "Faktura");
    auto *fg = new QGridLayout(faktura);
    // Created without entries, unlike the other combo boxes built here, which have fixed lists.
    rabattgruppe_ = combo(faktura, "rabattgruppe", {});
    rabattgruppe_->setToolTip(QStringLiteral("Rabattgruppe des Kunden"));
    fg->addWidget(label(faktura, "Rabattgruppe", rabattgruppe_), 0, 0);
    fg->addWidget(rabattgruppe_, 0, 1);
    nachlauf_ = check(faktura, "rechnung_nachlauf", "Mietrechnungen Nachlauf");
    nachlauf_->setToolTip(
        QStringLiteral("Teilrechnungen nach dem zu berechnendenn Mietzeitraum stellen."));
    fg->addWidget(nachlauf_, 1, 0, 1, 2);
    fg->setColumnStretch(1, 1);
    left->addWidget(faktura);

    QGroupBox *maut = groupBox(page, "Maut");
    auto *mg = new QGridLayout(maut);
    zahltMaut_ = check(maut, "zahlt_maut", "Maut - Bearbeitungsgebühr");
    zahltMaut_->setToolTip(QStringLiteral("Wird Bearbeitungsgebühr bei Mautabrechnungen erhoben?"));
    mg->addWidget(zahltMaut_, 0, 0, 1, 7);
    const QString tierTip = QStringLiteral(
        "Gebühr für Mautabrechnungen für Abrechnungen bis zum Schwellenwert %1 (definiert in "
        "Systemstammdaten)");
    // Tier i uses columns 2i and 2i + 1: label and box stand in the first, "Euro" in the second.
    // For i = 2 these are columns 4 and 5. The label names count from 0 and the box names from 1,
    // so staffel_2_label stands above maut_betrag_3.
    for (int i = 0; i < 3; ++i) {
        staffelLabels_[i] = new QLabel(QStringLiteral("Staffel %1").arg(i + 1), maut);
        staffelLabels_[i]->setObjectName(QStringLiteral("staffel_%1_label").arg(i));
        mg->addWidget(staffelLabels_[i], 1, 2 * i);
        // edit takes a plain character pointer, so the bytes are held in a variable until it has
        // copied them into the object name.
        const QByteArray name = "maut_betrag_" + QByteArray::number(i + 1);
        QLineEdit *tier = edit(maut, name.constData());
        tier->setToolTip(tierTip.arg(i + 1));
        mg->addWidget(tier, 2, 2 * i);
        mg->addWidget(label(maut, "Euro"), 2, 2 * i + 1);
    }
    auto *from = label(maut, "Bearbeitungsgebühr ab");
    from->setToolTip(QStringLiteral(
        "Ab welchem Mindest-Rechnungsbetrag soll eine Bearbeitungsgebühr erhoben werden?"));
    QLineEdit *minimum = edit(maut, "min_maut_betrag");
    minimum->setToolTip(tierTip.arg(3));
    // The label is created before its box, so the buddy can only be set now.
    from->setBuddy(minimum);
    mg->addWidget(from, 3, 0, 1, 2);
    mg->addWidget(minimum, 3, 2, 1, 3);
    mg->addWidget(label(maut, "Euro"), 3, 5);
    left->addWidget(maut);

    QGroupBox *terms = groupBox(page, "Zahlungsbedingungen");
    auto *tg = new QGridLayout(terms);
    // The position in this list is the entry's index, from "Rechnung" at 0 to "SEPA
    // Firmenlastschrift" at 6. Adding a new one at the end leaves the existing indices as they
    // are.
    zahlungsweise_ = combo(terms, "id_zahlungsweise",
                           {QStringLiteral("Rechnung"), QStringLiteral("SEPA Basis Lastschrift"),
                            QStringLiteral("Bar"), QStringLiteral("DVB Factoring"),
                            QStringLiteral("Kreditkarte"), QStringLiteral("Vorauskasse"),
                            QStringLiteral("SEPA Firmenlastschrift")});
    tg->addWidget(label(terms, "Zahlungsweise", zahlungsweise_), 0, 0);
    tg->addWidget(zahlungsweise_, 0, 1, 1, 2);
    QLineEdit *ziel = edit(terms, "zahlungsziel");
    tg->addWidget(label(terms, "Zahlungsziel", ziel), 1, 0);
    tg->addWidget(ziel, 1, 1);
    tg->addWidget(label(terms, "in Tagen"), 1, 2);
    tg->setColumnStretch(1, 1);
    left->addWidget(terms);
    left->addStretch();

    // The switch stands in the frame's caption line.
    auto *address = new QGroupBox(page);
    auto *ag = new QGridLayout(address);
    rechnungAbweichend_ = check(address, "rechnung_abweichend", "Abweichende Rechnungsadresse");
    btnSearchVon_ =
        pictureButton(address, "btn_search_von",
                      QIcon::fromTheme(QStringLiteral("edit-find"),
                                       style()->standardIcon(QStyle::SP_FileDialogContentsView)),
                      "Lieferanten suchen");
    ag->addWidget(rechnungAbweichend_, 0, 0, 1, 2);
    ag->addWidget(btnSearchVon_, 0, 2, Qt::AlignRight);
    rechnungFirma_ = multiLine(address, "rechnung_firma", 100, 2);
    ag->addWidget(label(address, "Firma", rechnungFirma_), 1, 0);
    ag->addWidget(rechnungFirma_, 1, 1, 1, 2);
    QLineEdit *street = edit(address, "rechnung_strasse", 100);
    ag->addWidget(label(address, "Strasse", street), 2, 0);
    ag->addWidget(street, 2, 1, 1, 2);
    QLineEdit *postcode = edit(address, "rechnung_plz", 50);
    QLineEdit *town = edit(address, "rechnung_ort", 100);
    ag->addWidget(label(address, "PLZ Ort", postcode), 3, 0);
    ag->addWidget(postcode, 3, 1);
    ag->addWidget(town, 3, 2);
    QLineEdit *country = edit(address, "rechnung_land", 50);
    ag->addWidget(label(address, "Land", country), 4, 0);
    ag->addWidget(country, 4, 1, 1, 2);
    // The town in column 2 grows twice as fast as the postcode in column 1; boxes that span both
    // columns take the sum.
    ag->setColumnStretch(2, 2);
    ag->setColumnStretch(1, 1);
    right->addWidget(address);

    // Names another customer as the recipient of the invoice. Unlike the address group above,
    // whose boxes accept typing, number, company and address are locked here and show only what
    // the program puts in; the check box is the one control to operate.
    auto *recipient = new QGroupBox(page);
    auto *rg = new QGridLayout(recipient);
    otherBillAccount_ =
        check(recipient, "use_other_bill_account", "Abweichender Rechnungsempfänger");
    rg->addWidget(otherBillAccount_, 0, 0, 1, 3);
    QLineEdit *number = edit(recipient, "id_rechnungsempfaenger", 100);
    readOnly(number);
    rg->addWidget(label(recipient, "Kundennr.-", number), 1, 0);
    rg->addWidget(number, 1, 1, 1, 2);
    abweichendFirma_ = multiLine(recipient, "abweichend_firma", 100, 2);
    readOnly(abweichendFirma_);
    rg->addWidget(label(recipient, "Firma", abweichendFirma_), 2, 0);
    rg->addWidget(abweichendFirma_, 2, 1, 1, 2);
    QLineEdit *rStreet = edit(recipient, "abweichend_strasse", 100);
    readOnly(rStreet);
    rg->addWidget(label(recipient, "Strasse", rStreet), 3, 0);
    rg->addWidget(rStreet, 3, 1, 1, 2);
    QLineEdit *rPostcode = edit(recipient, "abweichend_plz", 50);
    QLineEdit *rTown = edit(recipient, "abweichend_ort", 100);
    readOnly(rPostcode);
    readOnly(rTown);
    rg->addWidget(label(recipient, "PLZ Ort", rPostcode), 4, 0);
    rg->addWidget(rPostcode, 4, 1);
    rg->addWidget(rTown, 4, 2);
    rg->setColumnStretch(2, 2);
    rg->setColumnStretch(1, 1);
    right->addWidget(recipient);

    auto *mail = new QGroupBox(page);
    auto *ig = new QGridLayout(mail);
    invoiceMail_ = check(mail, "invoice_mail", "Rechnungsversand per E-Mail");
    ig->addWidget(invoiceMail_, 0, 0, 1, 2);
    QLineEdit *to = edit(mail, "invoice_mail_address");
    ig->addWidget(label(mail, "E-Mail", to), 1, 0);
    ig->addWidget(to, 1, 1);
    QLineEdit *cc = edit(mail, "invoice_mail_address_cc");
    ig->addWidget(label(mail, "CC", cc), 2, 0);
    ig->addWidget(cc, 2, 1);
    excludeAttachments_ = check(mail, "exclude_attachments", "Rechnungsversand ohne Anhang");
    excludeAttachments_->setToolTip(QStringLiteral(
        "Er werden keine zusätzlichen Anhänge (z.B. EFN ) mit der Rechnung versendet"));
    ig->addWidget(excludeAttachments_, 3, 0, 1, 2);
    right->addWidget(mail);
    right->addStretch();
    return page;
}

// Arranges the page in three columns: internal rating above agency data, the figures in the
// middle, and the active contracts on the right over the full height of three rows. The agency
// group spans rows 1 and 2, next to the OPOS group and the single box below it.
QWidget *kundenform::buildCredit() {
    auto *page = new QGroupBox(QStringLiteral("Bonitäts Informationen"), tabFrames_);
    auto *grid = new QGridLayout(page);

    QGroupBox *intern =
        groupBox(page, "Bonität intern",
                 "Überschiietet die  KMU monatlich das interne Kreditlimit ist eine "
                 "Vemrietung nur nach Bestätigung möglich");
    auto *ig = new QGridLayout(intern);
    bonitaet_ =
        combo(intern, "bonitaet",
              {QStringLiteral("sehr gut"), QStringLiteral("gut"), QStringLiteral("ausreichend"),
               QStringLiteral("nur bar"), QStringLiteral("nicht bedienen")});
    ig->addWidget(bonitaet_, 0, 0, 1, 2);
    // The amounts are plain digits without separators, so the text of an entry can be read as a
    // number. The dashes at index 0 cannot, and need a case of their own wherever the text is
    // converted.
    kreditLimitIntern_ =
        combo(intern, "kredit_limit_intern",
              {QStringLiteral("-----"), QStringLiteral("1000"), QStringLiteral("2500"),
               QStringLiteral("5000"), QStringLiteral("10000"), QStringLiteral("25000"),
               QStringLiteral("50000"), QStringLiteral("100000"), QStringLiteral("250000"),
               QStringLiteral("500000"), QStringLiteral("1000000")});
    setControlTag(kreditLimitIntern_, QStringLiteral("listvalue"));
    ig->addWidget(label(intern, "Limit", kreditLimitIntern_), 1, 0);
    ig->addWidget(kreditLimitIntern_, 1, 1);
    ig->setColumnStretch(1, 1);
    grid->addWidget(intern, 0, 0);

    QGroupBox *agency = groupBox(page, "Bonität laut Auskunftei");
    auto *ag = new QGridLayout(agency);
    QLineEdit *index = edit(agency, "auskunft_index", 3);
    QLineEdit *firm = edit(agency, "auskunft_firma", 50);
    ag->addWidget(label(agency, "Index", index), 0, 0);
    ag->addWidget(label(agency, "von Wirtschaftsauskunft", firm), 0, 1, 1, 2);
    ag->addWidget(index, 1, 0);
    ag->addWidget(firm, 1, 1, 1, 2);
    QLineEdit *from = edit(agency, "auskunft_von");
    readOnly(from, kLockYellow);
    // The master page has shapes_[1] and this page shapes_[0]. The master page is built first, so
    // the array is complete only after the tabs are done.
    shapes_[0] = shape(agency, "Shape1(0)");
    ag->addLayout(row({from, shapes_[0]}), 2, 0);
    QLineEdit *limit = edit(agency, "kredit_limit");
    ag->addWidget(label(agency, "Limit", limit), 3, 0);
    ag->addWidget(limit, 3, 1, 1, 2);
    QLineEdit *status = edit(agency, "kredit_status");
    ag->addWidget(label(agency, "Status", status), 4, 0);
    ag->addWidget(status, 4, 1, 1, 2);
    ag->setColumnStretch(2, 1);
    grid->addWidget(agency, 1, 0, 2, 1);

    // Makes a column of locked boxes for values that are displayed and not entered. They are
    // aligned to the right, so that the digits of the figures stand below each other.
    const auto figures = [this](QGroupBox *g,
                                std::initializer_list<std::pair<const char *, const char *>> rows) {
        auto *fg = new QGridLayout(g);
        int r = 0;
        for (const auto &[name, caption] : rows) {
            QLineEdit *e = edit(g, name);
            readOnly(e);
            e->setAlignment(Qt::AlignRight);
            fg->addWidget(label(g, caption, e), r, 0);
            fg->addWidget(e, r++, 1);
        }
    };
    QGroupBox *keyFigures = groupBox(page, "Kennzahlen");
    figures(keyFigures,
            {{"limit_used_monthly", "KMU monatlich"}, {"limit_used_total", "KMU total"}});
    grid->addWidget(keyFigures, 0, 1);
    QGroupBox *opos = groupBox(page, "OPOS", "OPOS mandantenspezifisch");
    figures(opos, {{"opos_total", "OPOS total"},
                   {"opos_due", "OPOS fällig"},
                   {"opos_date", "Aktualisiert am"}});
    grid->addWidget(opos, 1, 1);

    QGroupBox *contracts = groupBox(page, "Aktive Mietverträge");
    auto *cv = new QVBoxLayout(contracts);
    listMietvertrag_ =
        reportList(contracts, "ListMietvertrag",
                   {QStringLiteral("Nr"), QStringLiteral("Vermieter"), QStringLiteral("Fahrzeug"),
                    QStringLiteral("Mietbeginn"), QStringLiteral("Mietende"),
                    QStringLiteral("Mietpreis"), QStringLiteral("Zeitraum")});
    setColumnTwips(listMietvertrag_, 0, 500);
    // Columns 1 to 6 get the same width, which makes 500 + 6 * 1100 = 7100 twips in all. The bound
    // has to follow the header list above when a column is added or removed.
    for (int c = 1; c < 7; ++c)
        setColumnTwips(listMietvertrag_, c, 1100);
    cv->addWidget(listMietvertrag_);
    grid->addWidget(contracts, 0, 2, 3, 1);
    // A line edit of its own without a caption, registered as "rechtsform"; the combo box on the
    // master page is "id_rechtsform".
    grid->addWidget(edit(page, "rechtsform"), 2, 1);
    grid->setColumnStretch(2, 2);
    return page;
}

QWidget *kundenform::buildPayment() {
    auto *page = new QWidget(tabFrames_);
    auto *h = new QHBoxLayout(page);

    QGroupBox *bank = groupBox(page, "Bankverbindung");
    auto *bg = new QGridLayout(bank);
    int r = 0;
    // Only the first entry spells out std::pair: the element type is deduced from it, and the
    // braces of the others are converted to that type. Whichever entry comes first has to keep it.
    for (const auto &[name, caption] : {std::pair{"bank", "Bank"},
                                        {"blz", "BLZ"},
                                        {"ktnr", "Konto-Nr."},
                                        {"bank_bic", "BIC"},
                                        {"bank_iban", "IBAN"}}) {
        QLineEdit *e = edit(bank, name, 50);
        bg->addWidget(label(bank, caption, e), r, 0);
        bg->addWidget(e, r++, 1);
    }
    // r now stands one past the last box, at 5; the stretch on that empty row holds the fields at
    // the top.
    bg->setRowStretch(r, 1);
    h->addWidget(bank, 1);

    QGroupBox *sepa = groupBox(page, "SEPA");
    auto *sg = new QGridLayout(sepa);
    QLineEdit *reference = edit(sepa, "separeferenz");
    sg->addWidget(label(sepa, "Mandatsreferenz", reference), 0, 0);
    sg->addWidget(reference, 0, 1, 1, 2);
    QLineEdit *validFrom = edit(sepa, "sepa_gueltig_ab");
    // Both validity boxes are locked against typing and have a "..." button beside them in column
    // 2.
    readOnly(validFrom, kLockYellow);
    command9_ = new QToolButton(sepa);
    command9_->setObjectName(QStringLiteral("Command9"));
    command9_->setText(QStringLiteral("..."));
    sg->addWidget(label(sepa, "Gültig ab", validFrom), 1, 0);
    sg->addWidget(validFrom, 1, 1);
    sg->addWidget(command9_, 1, 2);
    QLineEdit *validTo = edit(sepa, "sepa_gueltig_bis");
    readOnly(validTo, kLockYellow);
    command1_ = new QToolButton(sepa);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setText(QStringLiteral("..."));
    sg->addWidget(label(sepa, "Gültig bis", validTo), 2, 0);
    sg->addWidget(validTo, 2, 1);
    sg->addWidget(command1_, 2, 2);
    sg->setRowStretch(3, 1);
    h->addWidget(sepa, 1);

    QGroupBox *card = groupBox(page, "Kreditkarte");
    auto *cg = new QGridLayout(card);
    ccTyp_ = combo(card, "cc_typ",
                   {QStringLiteral("MasterCard"), QStringLiteral("Visa"),
                    QStringLiteral("American Express"), QStringLiteral("Diners Club International"),
                    QStringLiteral("EC-Karte")});
    cg->addWidget(label(card, "Kartentyp", ccTyp_), 0, 0);
    cg->addWidget(ccTyp_, 0, 1);
    // A card number shows only while it is being typed.
    QLineEdit *number = edit(card, "cc_nummer", 50);
    // The echo mode changes the display alone; text("cc_nummer") still returns the characters that
    // were entered.
    number->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    cg->addWidget(label(card, "Nummer", number), 1, 0);
    cg->addWidget(number, 1, 1);
    QLineEdit *valid = edit(card, "cc_valid", 50);
    cg->addWidget(label(card, "Gültig bis", valid), 2, 0);
    cg->addWidget(valid, 2, 1);
    cg->setRowStretch(3, 1);
    h->addWidget(card, 1);
    return page;
}

QWidget *kundenform::buildCrm() {
    auto *page = new QWidget(tabFrames_);
    auto *v = new QVBoxLayout(page);
    // Stands above the list and keeps its own height, while the list below takes the rest of the
    // page.
    showCrmIntern_ = check(page, "show_crm_intern", "Interne Anmerkungen anzeigen");
    v->addWidget(showCrmIntern_);
    crmNotes_ =
        reportList(page, "crmNotes",
                   {QStringLiteral("Datum"), QStringLiteral("Titel"), QStringLiteral("Notiz"),
                    QStringLiteral("Vorgang"), QStringLiteral("Nummer")});
    setColumnTwips(crmNotes_, 0, 1000);
    v->addWidget(crmNotes_, 1);
    return page;
}

QWidget *kundenform::buildIndustry() {
    auto *page = new QWidget(tabFrames_);
    auto *grid = new QGridLayout(page);
    // "Keine Angabe" at index 0 is an entry that can be chosen, which differs from the empty box
    // at index -1.
    fleetSize_ =
        combo(page, "fleet_size",
              {QStringLiteral("Keine Angabe"), QStringLiteral("Klein (1-5 LKW)"),
               QStringLiteral("Kleiner (6 - 19 LKW)"), QStringLiteral("Mittel (20 - 49 LKW)"),
               QStringLiteral("Groß (50 -100 LKW)"), QStringLiteral("XXL ( > 100 LKW)")});
    grid->addWidget(label(page, "Flottengröße", fleetSize_), 0, 0);
    grid->addWidget(fleetSize_, 0, 1);
    // Makes an empty list in which each click switches one row on or off without touching the
    // others, so several categories or industries can be marked without holding a key.
    const auto multiSelect = [page](const char *name) {
        auto *list = new QListWidget(page);
        list->setObjectName(QString::fromLatin1(name));
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        return list;
    };
    kategorien_ = multiSelect("kategorien");
    grid->addWidget(label(page, "Fahrzeugkategorien", kategorien_), 1, 0, Qt::AlignTop);
    grid->addWidget(kategorien_, 1, 1);
    branchen_ = multiSelect("branchen");
    grid->addWidget(label(page, "Branchen", branchen_), 1, 2, Qt::AlignTop);
    grid->addWidget(branchen_, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The two lists share the spare height as well as the width, and the fleet size above them
    // stays one line high.
    grid->setRowStretch(1, 1);
    return page;
}
