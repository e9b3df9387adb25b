/*
 * Drives one window with two panels in the same place, a contract search and an embedded web page,
 * where mode_ (0 or 1) decides the status searched for, the page requested and the protocol
 * printed. search() fills the list from a server reply, a double-clicked row goes through
 * openPage(), and its number is kept in vertragsnr_ for print(). The save and print buttons are
 * enabled only while a contract's page is up. The constructor builds the widgets before it
 * connects them, because the connections use the member pointers; presets and list contents follow
 * in onLoad().
 */
#include "rental/contracts/checkinout.h"

#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "print/druckmodul.h"
#include "shell/startup.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// &H00C0FFFF: the read-only boxes that only pickers fill.
const QColor kReadOnlyBackground(255, 255, 192);

// Decodes literals as UTF-8, which umlauts in captions such as "Übergabe buchen" need; the plain
// ASCII names, keys and parameter names go through QLatin1String instead.
QString u8(const char *text) {
    return QString::fromUtf8(text);
}

QLineEdit *searchBox(QWidget *parent, const char *name, const char *tooltip = nullptr) {
    QLineEdit *e = forms::lineBox(parent, QLatin1String(name));
    if (tooltip)
        e->setToolTip(u8(tooltip));
    return e;
}

// Read-only stops typing but not setText() or clear(), so the pickers, onLoad() and the clear
// buttons can still change the box.
QLineEdit *readOnlyBox(QWidget *parent, const char *name) {
    QLineEdit *e = searchBox(parent, name);
    e->setReadOnly(true);
    // The palette is copied, changed in one role and set back, which leaves the other colours as
    // the box had them.
    QPalette p = e->palette();
    p.setColor(QPalette::Base, kReadOnlyBackground);
    e->setPalette(p);
    return e;
}

// SP_CustomBase serves as the mark for "no icon". The text is used only in that case, so a caller
// that gives an icon can pass {} for it.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &text,
                        QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    if (icon != QStyle::SP_CustomBase) {
        b->setIcon(b->style()->standardIcon(icon));
        b->setIconSize(QSize(16, 16));
    } else {
        b->setText(text);
    }
    return b;
}

// The list's columns: caption, width in twips (0: the list's default) and
// the reply field.
struct Column {
    const char *caption;
    int width;
    const char *field;
};
// Headers, widths and the reply fields handed to fillListView() are all taken from this table by
// position, so a column is moved or added here and nowhere else. The contract number has to stay
// first, because openSelected() reads it from column 0.
constexpr Column kColumns[] = {
    {"Nr.", 1200, "vertragsnr"}, {"Fahrzeug", 1200, "fznr"},        {"Hersteller", 0, "Hersteller"},
    {"Modell", 0, "Modell"},     {"Kennzeichen", 0, "Kennzeichen"}, {"Mieter", 0, "firma"},
    {"Vermieter", 0, "mandant"}, {"Mietbeginn", 0, "mietbeginn"},   {"Mietende", 0, "mietende"}};

QString isoDate(const QDate &d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

Checkinout::Checkinout()
    : ZTWindow(QStringLiteral("Checkinout"), {14400, 8400}) {
    // Provisional title; showCaption() replaces it with the one for the mode.
    setWindowTitle(u8("Fahrzeug vermieten"));
    setFixedBorder(true);
    buildControls();
    connectHandlers();
}

Checkinout *Checkinout::instance() {
    Checkinout *w = ZTWindow::shared<Checkinout>();
    w->ensureLoaded();
    return w;
}

Checkinout *Checkinout::create() {
    Checkinout *w = ZTWindow::fresh<Checkinout>();
    w->ensureLoaded();
    return w;
}

// Creates every widget the handlers use. The member pointers have no initial value, so nothing may
// touch them before this has run.
void Checkinout::buildControls() {
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    // Both panels stand in one place; one of them shows.
    auto *panels = new QGridLayout;

    Frame2 = new QGroupBox(u8("Mietvertrag suchen"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *search = new QVBoxLayout(Frame2);
    auto *fields = new QGridLayout;
    search_vertragsnummer =
        searchBox(Frame2, "search_vertragsnummer", "Vertragsnummer des Mietvertrages");
    search_kundennummer = searchBox(Frame2, "search_kundennummer", "Kundennummer des Mieters");
    search_plz = searchBox(Frame2, "search_plz", "PLZ des Mieters");
    search_kunde = searchBox(Frame2, "search_kunde", "Firmenname des Mieters");
    search_fahrzeugnummer = searchBox(Frame2, "search_fahrzeugnummer", "Fahrzeugnummer");
    search_kennzeichen = searchBox(Frame2, "search_kennzeichen", "Kennzeichen");
    search_mandant = readOnlyBox(Frame2, "search_mandant");
    btn_mandant = toolButton(Frame2, "btn_mandant", QStringLiteral("..."));
    Command2 = toolButton(Frame2, "Command2", {}, QStyle::SP_DialogDiscardButton);
    id_standort = readOnlyBox(Frame2, "id_standort");
    btn_standort = toolButton(Frame2, "btn_standort", QStringLiteral("..."));
    Command3 = toolButton(Frame2, "Command3", {}, QStyle::SP_DialogDiscardButton);
    search_datum = readOnlyBox(Frame2, "search_datum");
    btn_date = toolButton(Frame2, "btn_date", QStringLiteral("..."));
    Command4 = toolButton(Frame2, "Command4", {}, QStyle::SP_DialogDiscardButton);
    Command1 = toolButton(Frame2, "Command1", {}, QStyle::SP_FileDialogContentsView);
    Command1->setIconSize(QSize(24, 24));

    // Each logical column takes two grid columns, the caption and then the box with its buttons:
    // addField(2, 1, ...) puts the caption in grid column 2 and the box in grid column 3.
    const auto addField = [&](int row, int column, const char *caption, QLineEdit *box,
                              QToolButton *picker = nullptr, QToolButton *clear = nullptr) {
        auto *l = new QLabel(u8(caption), Frame2);
        l->setBuddy(box);
        fields->addWidget(l, row, column * 2);
        auto *h = new QHBoxLayout;
        h->addWidget(box, 1);
        if (picker)
            h->addWidget(picker);
        if (clear)
            h->addWidget(clear);
        fields->addLayout(h, row, column * 2 + 1);
    };
    addField(0, 0, "Vertragsnr.:", search_vertragsnummer);
    addField(1, 0, "Kundennr.:", search_kundennummer);
    addField(2, 0, "PLZ", search_plz);
    addField(3, 0, "Kunde", search_kunde);
    addField(0, 1, "Fahrzeugnummer", search_fahrzeugnummer);
    addField(1, 1, "Kennzeichen", search_kennzeichen);
    addField(2, 1, "Vermieter", search_mandant, btn_mandant, Command2);
    addField(3, 1, "Standort", id_standort, btn_standort, Command3);
    addField(4, 1, "Datum bis", search_datum, btn_date, Command4);
    fields->addWidget(Command1, 4, 3, Qt::AlignRight);
    // Only the two box columns stretch, so the captions keep their natural width when the window
    // grows.
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    search->addLayout(fields);

    ListView1 = new QTreeWidget(Frame2);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    QStringList headers;
    for (const Column &c : kColumns)
        headers << u8(c.caption);
    ListView1->setHeaderLabels(headers);
    // A width of 0 is skipped and leaves the section as the header made it. A twip is 1/1440 inch,
    // so 1200 twips come to about 80 pixels at 96 dpi.
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        if (kColumns[i].width > 0)
            ListView1->header()->resizeSection(i, Module4::twipsToPixelX(kColumns[i].width));
    search->addWidget(ListView1, 1);

    Frame1 = new QGroupBox(u8("Daten erfassen"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *page = new QVBoxLayout(Frame1);
    web = new WebView(Frame1);
    web->setObjectName(QStringLiteral("web"));
    page->addWidget(web);

    panels->addWidget(Frame2, 0, 0);
    panels->addWidget(Frame1, 0, 0);
    // The search panel is the one showing at the start; from here on showPagePanel() switches the
    // two.
    Frame1->setVisible(false);

    // Upright at the right edge, from top to bottom.
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setOrientation(Qt::Vertical);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The click handler dispatches by the action's object name, so the key given here has to match
    // the text compared in toolbarClick().
    const auto add = [&](const char *key, const QString &caption, const QString &tooltip,
                         const char *image) {
        return forms::addButton(Toolbar1, QLatin1String(key), caption,
                                imageListIcon(QLatin1String(image)), tooltip);
    };
    actionSpeichern = add("Speichern", u8("Speichern"), u8("Übergabe buchen"), "save");
    actionAbbrechen = add("Abbrechen", u8("Abbrechen"), {}, "cancel");
    ReportSelect = new QComboBox(Toolbar1);
    ReportSelect->setObjectName(QStringLiteral("ReportSelect"));
    // print() switches on the position in this list, from 0 for Protokoll to 6 for Checkliste. An
    // entry inserted or moved here without the same change there would print the wrong paper.
    ReportSelect->addItems({u8("Protokoll"), u8("Nutzungshinweise"), u8("Mietvertrag"), u8("AGB"),
                            u8("Zession"), u8("LSVA"), u8("Checkliste")});
    ReportLanguage = new QComboBox(Toolbar1);
    // Stays empty until onLoad() fills it; print() turns its position into a language code.
    ReportLanguage->setObjectName(QStringLiteral("ReportLanguage"));
    Toolbar1->addWidget(ReportSelect);
    Toolbar1->addWidget(ReportLanguage);
    actionPrinting =
        add("printing", u8("     Formulardruck     "), u8("Übergabeschein drucken"), "print");
    // Both act on an open contract page, so openSelected() and showForVertrag() enable them once
    // there is one.
    actionSpeichern->setEnabled(false);
    actionPrinting->setEnabled(false);

    outer->addLayout(panels, 1);
    outer->addWidget(Toolbar1);
}

void Checkinout::connectHandlers() {
    connect(Command1, &QToolButton::clicked, this, &Checkinout::search);
    // Return in one of these boxes starts the search through eventFilter(). The read-only boxes
    // are not watched, since nobody types there.
    for (QLineEdit *box : {search_vertragsnummer, search_kundennummer, search_plz, search_kunde,
                           search_fahrzeugnummer, search_kennzeichen})
        box->installEventFilter(this);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &Checkinout::openSelected);
    // One connection serves all the buttons, including those added to the toolbar later.
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction *a) { toolbarClick(a->objectName()); });

    // The picker runs with this window as its parent, and takeChoice() gets the result together
    // with the box it is meant for.
    const auto pickInto = [this](QLineEdit *target, Variant (*picker)(QWidget *)) {
        Module4::takeChoice(target, picker(this));
    };
    // pickInto is captured by value because it is a local of this method and no longer exists when
    // the click arrives.
    connect(btn_mandant, &QToolButton::clicked, this,
            [this, pickInto] { pickInto(search_mandant, &Module4::selectMandant); });
    connect(btn_standort, &QToolButton::clicked, this,
            [this, pickInto] { pickInto(id_standort, &Module4::selectStandort); });
    // A cancelled calendar leaves the field as it was, an empty one too.
    connect(btn_date, &QToolButton::clicked, this,
            [this] { Module4::pickDateToTextBox(search_datum, true, false); });
    // Clearing empties the text; the tag stays, and the search ignores it.
    connect(Command2, &QToolButton::clicked, search_mandant, &QLineEdit::clear);
    connect(Command3, &QToolButton::clicked, id_standort, &QLineEdit::clear);
    connect(Command4, &QToolButton::clicked, search_datum, &QLineEdit::clear);
}

// Presets the search: contracts up to three days ahead, so on 30 March the box reads 2 April, and
// the user's own location. The location's label goes into the box and its id into the tag; the two
// belong together, because search() tests the label but sends the id.
void Checkinout::onLoad() {
    search_datum->setText(isoDate(QDate::currentDate().addDays(3)));
    id_standort->setText(settingsStore().text(QStringLiteral("user:standort_label")));
    setControlTag(id_standort, settingsStore().text(QStringLiteral("user:id_standort")));
    StartUp::fillLanguages(ReportLanguage);
    web->navigate(QUrl(QStringLiteral("about:blank")));
    ListView1->clear();
    ReportSelect->setCurrentIndex(0);
    showCaption();
}

// Sees the key presses of the watched boxes before they do. Qt reports the main key as Key_Return
// and the one on the number pad as Key_Enter, so both are tested. The cast to QKeyEvent is valid
// only after the type check.
bool Checkinout::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The box gets the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            search();
    }
    return ZTWindow::eventFilter(watched, event);
}

// --- modes -----------------------------------------------------------------------

void Checkinout::checkout() {
    showWindow();
    enterSearchView(0);
}

void Checkinout::checkin() {
    showWindow();
    enterSearchView(1);
}

// mode_ is set first because showCaption() reads it. The list is emptied since its rows were
// fetched with a status that may belong to the other mode. vertragsnr_ is left alone, so
// contractNumber() goes on returning the last contract opened.
void Checkinout::enterSearchView(int mode) {
    mode_ = mode;
    showPagePanel(false);
    showCaption();
    actionSpeichern->setEnabled(false);
    actionPrinting->setEnabled(false);
    ListView1->clear();
}

void Checkinout::showCaption() {
    setWindowTitle(translateText(mode_ == 1 ? u8("Fahrzeug Rücknahme") : u8("Fahrzeug Übergabe")));
}

// Both panels are set from one flag, so one is shown exactly when the other is hidden.
void Checkinout::showPagePanel(bool page) {
    Frame2->setVisible(!page);
    Frame1->setVisible(page);
}

// isVisibleTo() tells whether the panel would show if the window did. The answer therefore holds
// while the window itself is hidden, where isVisible() would be false for either panel.
bool Checkinout::showsPage() const {
    return Frame1->isVisibleTo(const_cast<Checkinout *>(this));
}

// Any modus other than 1 counts as 0, so a 2 opens the hand-over page. mode_ must be set before
// openPage(), which chooses the page by it. The number is stored up front and taken back if no
// page can be opened.
void Checkinout::showForVertrag(const QString &vertragsnr, int modus) {
    mode_ = modus == 1 ? 1 : 0;
    vertragsnr_ = vertragsnr;
    if (openPage(vertragsnr)) {
        showCaption();
        showPagePanel(true);
        actionSpeichern->setEnabled(true);
        actionPrinting->setEnabled(true);
    } else {
        // No page for a number that is no id: the search of that mode.
        vertragsnr_.clear();
        enterSearchView(mode_);
    }
    // Shown last, when the right panel, caption and buttons are already in place.
    showWindow();
}

// --- search and pages --------------------------------------------------------------

void Checkinout::search() {
    // The old rows go before the request, so a failed or empty reply leaves an empty list and not
    // the hits of an earlier search.
    ListView1->clear();
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("mietvertrag"),
                        QStringLiteral("doGetContractList"));
    // The mode doubles as the status: 0 when searching for a hand-over, 1 for a return.
    c->addParameter(QStringLiteral("status"), QString::number(mode_));
    c->addParameter(QStringLiteral("intern"), QStringLiteral("0"));
    const std::pair<const char *, QLineEdit *> free[] = {{"vertragsnummer", search_vertragsnummer},
                                                         {"kundennummer", search_kundennummer},
                                                         {"fahrzeugnummer", search_fahrzeugnummer},
                                                         {"kennzeichen", search_kennzeichen},
                                                         {"kunde", search_kunde},
                                                         {"plz", search_plz}};
    // An empty box adds no parameter at all, so the server is not asked to match an empty text.
    for (const auto &[name, box] : free)
        if (!box->text().isEmpty())
            c->addParameter(QLatin1String(name), box->text());
    if (!search_datum->text().isEmpty())
        c->addParameter(QStringLiteral("search_check_datum"), search_datum->text());
    if (!search_mandant->text().isEmpty())
        c->addParameter(QStringLiteral("mandant"), search_mandant->text());
    // The visible label only decides whether to filter; what is sent is the id from the tag.
    if (!id_standort->text().isEmpty())
        c->addParameter(QStringLiteral("id_check_standort"), controlTag(id_standort));
    c->process();
    if (!c->hasData) {
        // Nothing found is said; a failed request has said so itself.
        if (!c->failureShown)
            ZTBox().show(Variant(QStringLiteral("Kein Mietvertrag gefunden!")));
        return;
    }
    QStringList names;
    // The field names go out in the order of the headers, so each value lands under its own
    // caption.
    for (const Column &col : kColumns)
        names << QLatin1String(col.field);
    c->fillListView(ListView1, names);
}

// Does nothing without a current row. If openPage() turns the number down, the search stays up and
// vertragsnr_ and the buttons are unchanged, because they are set only afterwards.
void Checkinout::openSelected() {
    if (ListView1->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *item = ListView1->currentItem();
    if (!item)
        return;
    const QString number = item->text(0);
    if (!openPage(number))
        return;
    vertragsnr_ = number;
    showPagePanel(true);
    actionSpeichern->setEnabled(true);
    actionPrinting->setEnabled(true);
}

// Trims and parses the number, then builds the query from the parsed value: " 4711 " is sent as
// vertragsnummer=4711. True means that the number was an id and the page was requested; how the
// loading went is not looked at here.
bool Checkinout::openPage(const QString &vertragsnr) {
    // The number comes from the list or a caller: only an id reaches the address.
    const std::optional<qint64> id = windows::parseId(Variant(vertragsnr.trimmed()));
    if (!id)
        return false;
    // Mode 0 selects both the checkout module and its form action; the two have to change
    // together.
    const bool checkout = mode_ == 0;
    sharedConsumer().getInstance()->displayWeb(
        web, checkout ? QStringLiteral("checkout") : QStringLiteral("checkin"),
        checkout ? QStringLiteral("doShowCheckoutForm") : QStringLiteral("doShowCheckinForm"),
        QStringLiteral("vertragsnummer=") + QString::number(*id));
    return true;
}

// --- toolbar -------------------------------------------------------------------------

void Checkinout::toolbarClick(const QString &key) {
    if (key == u"Speichern")
        save();
    else if (key == u"Abbrechen") {
        // On a hand-over page: the page goes unsaved, the search and its
        // list come back as they were. On the search: the window closes.
        if (!showsPage()) {
            closeWindow();
            return;
        }
        // enterSearchView() is not used here because it would empty the list that has to come
        // back.
        web->navigate(QUrl(QStringLiteral("about:blank")));
        showPagePanel(false);
        actionSpeichern->setEnabled(false);
        actionPrinting->setEnabled(false);
    } else if (key == u"printing")
        print();
}

void Checkinout::save() {
    // The page saves itself; a page still loading is waited for first.
    if (!web->waitForLoad())
        return;
    // submitForm() is a function of the page, so it can be called only once the page has loaded.
    web->evaluate(QStringLiteral("submitForm();"));
}

void Checkinout::print() {
    // Without a contract number that parses as an id there is nothing to print, and the method
    // ends quietly.
    const std::optional<qint64> id = windows::parseId(Variant(vertragsnr_));
    if (!id)
        return;
    const Variant nr(QString::number(*id));
    const Variant mode(0);
    const QStringList &codes = StartUp::documentLanguageCodes();
    // currentIndex() is -1 when nothing is selected, and value() returns its second argument for a
    // position outside the list. The first language is the fallback then, or an empty text if
    // there are no codes at all.
    const QString language = codes.value(ReportLanguage->currentIndex(), codes.value(0));
    // The cases follow the order of the entries in buildControls(). Only the protocol has two
    // versions, chosen by mode_; the other papers are the same for hand-over and return.
    switch (ReportSelect->currentIndex()) {
    case 0:
        if (mode_ == 1)
            Druckmodul::druckCheckin(nr, mode, language);
        else
            Druckmodul::druckCheckout(nr, mode, language);
        break;
    case 1:
        Druckmodul::druckHinweise(nr, mode, language);
        break;
    case 2:
        Druckmodul::druckMietvertrag(nr, mode, language);
        break;
    case 3:
        Druckmodul::druckAgb(nr, mode, language);
        break;
    case 4:
        Druckmodul::druckZession(nr, mode, language);
        break;
    case 5:
        Druckmodul::druckLsva(nr, mode, language);
        break;
    case 6:
        Druckmodul::druckCheckliste(nr, mode, language);
        break;
    default:
        break;
    }
}
