/*
 * Turns the ticked filters of a form into one server request and lists the invoices that come
 * back. The flag proForma_ picks the server action, the editor call behind "Neu" and the mode
 * given to the editor, so rechverwaltung empties the list when it sets the flag. Opening and
 * printing work on the listed rows and take the invoice id from a row's tag, not from the number
 * shown. Whenever the list is filled or emptied druckSchalten has to follow, or the print buttons
 * keep a stale state. The tables below feed both controls and request, so their order and codes
 * matter.
 */
#include "accounting/rechnungen.h"

#include "core/dialog.h"
#include "core/kalender.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/today.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "invoice/showrechnung.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "print/druckmodul.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One column of the result list: its heading, its width in twips, converted to pixels in onLoad,
// and whether the heading is right-aligned. The cells get their alignment separately after each
// search.
struct Spalte {
    const char *caption;
    int twips;
    bool rechts;
};
// The position here is the column number used elsewhere: 8 and 9 are right-aligned in
// rechnungenSuchen, and 1, 5 and 6 form the address group in auswahlDrucken. Inserting a column
// means changing those numbers and kFelder as well.
constexpr Spalte kSpalten[] = {
    {"Nr.", 800, false},
    {"Datum", 1000, false},
    {"Kunde", 1800, false},
    {"Kunden-Nr.", 1000, false},
    {"freie Kunden-Nr.", 1400, false},
    {"Strasse", 2000, false},
    {"PLZ", 700, false},
    {"Ort", 2000, false},
    {"Netto", 1100, true},
    {"Währung", 450, true},
    {"Kennzeichen", 700, false},
    {"Rechnungstext", 1100, false},
};

// The key ties a button to its action: toolbarClick compares it to choose what runs, and
// druckSchalten finds the print buttons by the same text as object name. Renaming a key here alone
// would leave its button without effect.
struct Werkzeug {
    const char *key;
    const char *caption;
    const char *tooltip;
};
constexpr Werkzeug kWerkzeuge[] = {
    {"search", "Suchen", "Rechnungen suchen"},
    {"print_list", "Liste", "Rechnungsliste drucken"},
    {"print_invoice", "Rechnungen", "Ausgewählte Rechnungen drucken"},
    {"mail", "Versand", "Ausgewählte Rechnungen per E-Mail versenden"},
    {"add_invoice", "Neu", "Neue Rechnung erstellen"},
};

// The code is used three ways: as the index into recharten_, as the bracketed number of the
// request parameter and as its value. A new code must therefore stay below the size of recharten_,
// which is 11 for the highest code, 10.
struct Art {
    int code;
    const char *caption;
};
constexpr Art kArten[] = {{0, "Standard"},
                          {1, "Mietrechnungen"},
                          {2, "Verkaufsrechnungen"},
                          {5, "Mautrechnungen"},
                          {10, "Zusatzrechnungen"}};

// The index is both the slot in versand_ and the bracketed number of the request parameter, while
// the value is the word sent. Index 5 is not used, so versand_[5] stays null; loop over kVersand
// rather than over the array.
struct Versand {
    int index;
    const char *caption;
    const char *value;
};
constexpr Versand kVersand[] = {
    {0, "Bereits gedruckt", "ZT_IS_PRINTED"},
    {1, "Noch nicht gedruckt", "ZT_IS_NOT_PRINTED"},
    {2, "Mail-Versand durchgeführt", "ZT_IS_MAILED"},
    {3, "Mail-Versand offen", "ZT_IS_NOT_MAILED"},
    {4, "Kein Mail-Versand möglich", "ZT_MAIL_UNPOSSIBLE"},
    {6, "Post-Versand offen", "ZT_IS_NOT_PRINTED_AND_MAIL_UNPOSSIBLE"},
};

// The position of an entry is sent as id_zahlart, so "Bar" goes out as 3. Entries must not be
// sorted or removed from the middle, and "Alle" has to stay first because onLoad selects index 0.
constexpr const char *kZahlungsweisen[] = {
    "Alle",        "Rechnung",    "SEPA Basis Lastschrift", "Bar", "DVB Factoring",
    "Kreditkarte", "Vorauskasse", "SEPA Firmenlastschrift"};

// The answer's fields in the order of the first ten entries of kSpalten. The last two columns,
// Kennzeichen and Rechnungstext, get their fields in rechnungenSuchen when details are asked for.
constexpr const char *kFelder[] = {"rechnungnr_frei",   "datum",   "kunde", "kundennr",
                                   "freiekdnr",         "strasse", "plz",   "ort",
                                   "netto__WAEHRUNG__", "currency"};

// The number at the start of a box ("12abc" is 12, "" is 0).
QString fuehrendeZahl(const QLineEdit *box) {
    return QString::number(Module4::leadingNumber(box->text()));
}

QLineEdit *zeile(QWidget *parent, const QString &name, bool readOnly = false) {
    return forms::lineBox(parent, name, readOnly ? forms::Look::ReadOnly : forms::Look::Edit);
}

// Builds the object name of one member of a group of controls: "Check1" and 2 give "Check1(2)".
QString indexed(const char *stem, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(stem)).arg(index);
}

} // namespace

Rechnungen::Rechnungen()
    : ZTWindow(QStringLiteral("Rechnungen"), {15600, 9000}) {
    setWindowTitle(QStringLiteral("Rechnungsverwaltung"));
    buildControls();
}

// Creates the controls from top to bottom: toolbar, filter groups, list. The pointers kept in
// members are used unchecked by the other methods, so each must be set here before the window
// loads or a signal can fire.
void Rechnungen::buildControls() {
    auto *root = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const Werkzeug &w : kWerkzeuge) {
        forms::addButton(toolbar_, QLatin1String(w.key), QString::fromUtf8(w.caption), QIcon(),
                         QString::fromUtf8(w.tooltip));
    }
    // Clicks arrive as the key of the button, so one handler serves the whole toolbar.
    forms::dispatchKeys(toolbar_, [this](const QString &key) { toolbarClick(key); });
    root->addWidget(toolbar_);

    auto *filters = new QGridLayout;
    const auto group = [this](const char *caption) {
        return new QGroupBox(QString::fromUtf8(caption), this);
    };
    // The caption may be left out: the boxes that switch a whole group carry none, as the group's
    // frame already names it.
    const auto check = [](QWidget *parent, const QString &name, const QString &caption = {}) {
        auto *c = new QCheckBox(caption, parent);
        c->setObjectName(name);
        return c;
    };

    // Period, customer, number: each switched by its box of Check1.
    QGroupBox *zeitraum = group("Zeitraum");
    auto *zg = new QGridLayout(zeitraum);
    check1_[0] = check(zeitraum, indexed("Check1", 0));
    zg->addWidget(check1_[0], 0, 0);
    for (int i = 0; i < 2; ++i) {
        // Read-only, so a date gets in through onLoad or the picker and is not typed by hand.
        text3_[i] = zeile(zeitraum, indexed("Text3", i), true);
        // A whole date in the server's form, frame and margins included.
        text3_[i]->setMinimumWidth(
            text3_[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 16);
        auto *b = new QPushButton(QStringLiteral("..."), zeitraum);
        b->setObjectName(indexed("Command4", i));
        // The index is captured by value; a reference to the loop variable would be dead by the
        // time of the click.
        connect(b, &QPushButton::clicked, this, [this, i] { datumWaehlen(i); });
        zg->addWidget(new QLabel(i == 0 ? QStringLiteral("von") : QStringLiteral("bis"), zeitraum),
                      i, 1);
        zg->addWidget(text3_[i], i, 2);
        zg->addWidget(b, i, 3);
    }

    QGroupBox *kunde = group("Kunde");
    auto *kg = new QGridLayout(kunde);
    check1_[1] = check(kunde, indexed("Check1", 1));
    kg->addWidget(check1_[1], 0, 0);
    const char *kundeCaptions[] = {"Firma", "Kundennr."};
    for (int i = 0; i < 2; ++i) {
        text1_[i] = zeile(kunde, indexed("Text1", i));
        kundeLabels_[i] = new QLabel(QString::fromUtf8(kundeCaptions[i]), kunde);
        kg->addWidget(kundeLabels_[i], i, 1);
        kg->addWidget(text1_[i], i, 2);
        // The event filter lets Enter in this box start the search; the two number boxes below get
        // the same.
        text1_[i]->installEventFilter(this);
    }
    kundeButton_ = new QPushButton(QStringLiteral("..."), kunde);
    kundeButton_->setObjectName(QStringLiteral("Command3"));
    connect(kundeButton_, &QPushButton::clicked, this, &Rechnungen::kundeWaehlen);
    kg->addWidget(kundeButton_, 1, 3);

    QGroupBox *nummer = group("Rechnungsnummer");
    auto *ng = new QGridLayout(nummer);
    check1_[2] = check(nummer, indexed("Check1", 2));
    ng->addWidget(check1_[2], 0, 0);
    for (int i = 0; i < 2; ++i) {
        text2_[i] = zeile(nummer, indexed("Text2", i));
        nummerLabels_[i] =
            new QLabel(i == 0 ? QStringLiteral("von") : QStringLiteral("bis"), nummer);
        ng->addWidget(nummerLabels_[i], i, 1);
        ng->addWidget(text2_[i], i, 2);
        text2_[i]->installEventFilter(this);
    }
    // The three boxes share one slot that sets all three groups anew, so it need not know which
    // box was toggled.
    for (QCheckBox *c : check1_)
        connect(c, &QCheckBox::toggled, this, &Rechnungen::gruppenSchalten);

    QGroupBox *arten = group("Rechnungsart");
    auto *ag = new QVBoxLayout(arten);
    rechart_ = check(arten, QStringLiteral("rechart"));
    ag->addWidget(rechart_);
    // Fills just the slots of recharten_ whose codes occur in kArten: 0, 1, 2, 5 and 10. The
    // others stay null and must not be touched.
    for (const Art &a : kArten) {
        recharten_[a.code] =
            check(arten, indexed("recharten", a.code), QString::fromUtf8(a.caption));
        setControlTag(recharten_[a.code], QString::number(a.code));
        ag->addWidget(recharten_[a.code]);
    }

    QGroupBox *versand = group("Versand");
    auto *vg = new QVBoxLayout(versand);
    versandFilter_ = check(versand, QStringLiteral("versand_filter"));
    vg->addWidget(versandFilter_);
    for (const Versand &v : kVersand) {
        versand_[v.index] =
            check(versand, indexed("versand", v.index), QString::fromUtf8(v.caption));
        vg->addWidget(versand_[v.index]);
    }
    versand_[6]->setToolTip(QStringLiteral("Noch nicht gedruckt und Mail-Versand nicht möglich"));

    QGroupBox *texte = group("Rechnungstexte");
    auto *tg = new QVBoxLayout(texte);
    showDetail_ = check(texte, QStringLiteral("show_detail"), QStringLiteral("Details anzeigen"));
    searchDetail_ = zeile(texte, QStringLiteral("search_detail"));
    tg->addWidget(showDetail_);
    tg->addWidget(searchDetail_);
    tg->addStretch(1);

    QGroupBox *filter = group("Filter");
    auto *fg = new QGridLayout(filter);
    kennzeichen_ = check(filter, QStringLiteral("Kennzeichen"), QStringLiteral("Kennzeichen"));
    txtKennzeichen_ = zeile(filter, QStringLiteral("txt_kennzeichen"));
    standort_ = check(filter, QStringLiteral("Standort"), QStringLiteral("Standort"));
    // Read-only because the name shown belongs to an id kept in the box's tag; typed text would
    // have no id to go with it.
    searchStandort_ = zeile(filter, QStringLiteral("search_standort"), true);
    searchStandort_->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    // A location's name shows whole beside its buttons.
    searchStandort_->setMinimumWidth(20 * searchStandort_->fontMetrics().averageCharWidth());
    auto *standortWahl = new QPushButton(QStringLiteral("..."), filter);
    standortWahl->setObjectName(QStringLiteral("btn_search_standort"));
    auto *standortWeg = new QPushButton(QStringLiteral("X"), filter);
    standortWeg->setObjectName(QStringLiteral("btn_search_standort_delete"));
    connect(standortWahl, &QPushButton::clicked, this, &Rechnungen::standortWaehlen);
    // Clearing the text is enough to drop the filter: the search leaves the location out when the
    // box is empty, whatever its tag still holds.
    connect(standortWeg, &QPushButton::clicked, this, [this] {
        searchStandort_->clear();
        searchStandort_->setToolTip(QString());
    });
    storno_ = check(filter, QStringLiteral("chk_storno"), QStringLiteral("Storno-Rechnung"));
    bezug_ = check(filter, QStringLiteral("chk_bezug"), QStringLiteral("Bezugsnr."));
    bezugsnr_ = zeile(filter, QStringLiteral("bezugsnr"));
    fg->addWidget(kennzeichen_, 0, 0);
    fg->addWidget(txtKennzeichen_, 0, 1, 1, 3);
    fg->addWidget(standort_, 1, 0);
    fg->addWidget(searchStandort_, 1, 1);
    fg->addWidget(standortWahl, 1, 2);
    fg->addWidget(standortWeg, 1, 3);
    fg->addWidget(storno_, 2, 0);
    fg->addWidget(bezug_, 3, 0);
    fg->addWidget(bezugsnr_, 3, 1, 1, 3);
    fg->setColumnStretch(1, 1);

    QGroupBox *zahlung = group("Zahlungsweise");
    auto *zl = new QVBoxLayout(zahlung);
    zahlungsweise_ = new QComboBox(zahlung);
    zahlungsweise_->setObjectName(QStringLiteral("Zahlungsweise"));
    for (const char *z : kZahlungsweisen)
        zahlungsweise_->addItem(QString::fromUtf8(z));
    zl->addWidget(zahlungsweise_);
    zl->addStretch(1);

    filters->addWidget(zeitraum, 0, 0);
    filters->addWidget(kunde, 1, 0);
    filters->addWidget(nummer, 2, 0);
    filters->addWidget(arten, 0, 1, 3, 1);
    filters->addWidget(versand, 0, 2, 3, 1);
    filters->addWidget(texte, 0, 3);
    filters->addWidget(filter, 1, 3, 2, 1);
    filters->addWidget(zahlung, 0, 4);
    filters->setColumnStretch(3, 1);
    root->addLayout(filters);

    list_ = forms::resultList(this);
    // Several rows can be selected at once, which auswahlDrucken relies on.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QStringList headers;
    for (const Spalte &s : kSpalten)
        headers << QString::fromUtf8(s.caption);
    list_->setHeaderLabels(headers);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &Rechnungen::oeffnen);
    root->addWidget(list_, 1);
    // Must come last, as it reads both toolbar_ and list_. The list is still empty, so both print
    // buttons start disabled.
    druckSchalten();
}

// Sets column widths and the starting filter, which is the current month. No search runs here, so
// the list stays empty until the user asks for one.
void Rechnungen::onLoad() {
    for (int i = 0; i < int(std::size(kSpalten)); ++i) {
        list_->header()->resizeSection(i, Module4::twipsToPixelX(kSpalten[i].twips));
        if (kSpalten[i].rechts)
            list_->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    const QDate heute = today();
    // The last day is taken from the length of the month, so leap years come out right: in
    // February 2024 the range is 2024-02-01 to 2024-02-29.
    const QDate erster(heute.year(), heute.month(), 1);
    text3_[0]->setText(erster.toString(QStringLiteral("yyyy-MM-dd")));
    text3_[1]->setText(QDate(heute.year(), heute.month(), erster.daysInMonth())
                           .toString(QStringLiteral("yyyy-MM-dd")));
    check1_[0]->setChecked(true);
    // Called directly as well, because setChecked sends no toggled signal when the box is already
    // ticked, and the groups must match their boxes either way.
    gruppenSchalten();
    zahlungsweise_->setCurrentIndex(0);
}

// Brings the enabled state of the three groups in line with Check1: 0 is the period, 1 the
// customer, 2 the invoice number. It reads the boxes afresh and keeps no state, so it can be
// called at any time.
void Rechnungen::gruppenSchalten() {
    for (int i = 0; i < 2; ++i) {
        text1_[i]->setEnabled(check1_[1]->isChecked());
        kundeLabels_[i]->setEnabled(check1_[1]->isChecked());
        text2_[i]->setEnabled(check1_[2]->isChecked());
        nummerLabels_[i]->setEnabled(check1_[2]->isChecked());
        text3_[i]->setEnabled(check1_[0]->isChecked());
    }
    kundeButton_->setEnabled(check1_[1]->isChecked());
}

void Rechnungen::rechverwaltung(const Variant &kind) {
    showWindow();
    // Surrounding blanks are ignored, so " 20 " also means pro-forma. The value is compared as
    // text: "020" would select invoice mode.
    proForma_ = kind.toString().trimmed() == u"20";
    // Set as it stands: the caption is not translated.
    setWindowTitle(proForma_ ? QStringLiteral("Rechnungsverwaltung Pro-Forma-Rechnungen")
                             : QStringLiteral("Rechnungsverwaltung"));
    // Rows of the former mode must not stay: oeffnen passes the current proForma_ along with the
    // row's id, so an old row would be opened in the wrong mode.
    list_->clear();
    druckSchalten();
}

// Makes Enter, on the main keyboard or the number pad, start the search from the customer and
// number boxes. The key is then consumed by returning true; every other event goes on to the base
// class.
bool Rechnungen::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool box = watched == text1_[0] || watched == text1_[1] || watched == text2_[0] ||
                         watched == text2_[1];
        if (box && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            rechnungenSuchen();
            return true;
        }
    }
    return ZTWindow::eventFilter(watched, event);
}

void Rechnungen::placeOnShow() {
    // The list window comes up at the same place of the main window each time.
    if (QMdiSubWindow *sub = subWindow())
        sub->move(Module4::twipsToPixelX(200), Module4::twipsToPixelY(200));
}

void Rechnungen::druckSchalten() {
    const bool rows = list_->topLevelItemCount() > 0;
    // The actions are found by object name, which matches the keys in kWerkzeuge; the remaining
    // buttons are left as they are.
    for (QAction *a : toolbar_->actions())
        if (a->objectName() == u"print_list" || a->objectName() == u"print_invoice")
            a->setEnabled(rows);
}

// Runs the action for a toolbar key. It is public and can be called without a click, so it checks
// for itself that the button is enabled. A key that matches none of the branches does nothing.
void Rechnungen::toolbarClick(const QString &key) {
    for (const QAction *a : toolbar_->actions())
        if (a->objectName() == key && !a->isEnabled())
            return;
    if (key == u"search") {
        rechnungenSuchen();
    } else if (key == u"print_list") {
        if (list_->topLevelItemCount() > 0)
            Druckmodul::druckRechnungsliste();
    } else if (key == u"print_invoice") {
        if (list_->topLevelItemCount() > 0)
            auswahlDrucken();
    } else if (key == u"mail") {
        // The dispatch window is reached by name; when the call reports failure the user is told
        // that the function is not available instead of seeing nothing happen.
        if (!windows::call(QStringLiteral("new:RechnungVersandAssistent"),
                           QStringLiteral("process")))
            shell::notAvailable(QStringLiteral("Rechnungsverwaltung › Versand"));
    } else if (key == u"add_invoice") {
        windows::call(QStringLiteral("showrechnung"),
                      proForma_ ? QStringLiteral("makeproforma") : QStringLiteral("makerechneu"));
    }
}

void Rechnungen::datumWaehlen(int index) {
    // A cancelled picker keeps the date.
    const QString chosen = Module4::pickDate();
    if (!chosen.isEmpty())
        text3_[index]->setText(chosen);
}

// The picker answers with number and name joined by "#": "4711#Muster GmbH" puts 4711 into the
// number box and the name into the company box. An answer that is empty or has no "#" leaves both
// boxes alone.
void Rechnungen::kundeWaehlen() {
    const QString answer = Module4::selectKunde().value.toString();
    if (answer.isEmpty() || !answer.contains(u'#'))
        return;
    text1_[1]->setText(answer.section(u'#', 0, 0));
    // Takes everything after the first "#", so a name that contains a "#" itself is kept whole.
    text1_[0]->setText(answer.section(u'#', 1));
}

void Rechnungen::standortWaehlen() {
    const Variant choice = Module4::selectUserStandort(this);
    if (!SelectionArray::isChosen(choice))
        return;
    searchStandort_->setText(SelectionArray::label(choice));
    searchStandort_->setToolTip(SelectionArray::label(choice));
    // The tag holds the id that the search sends; text and tooltip are for the user. Text and tag
    // have to be set together, or the search would filter by another location than the one shown.
    setControlTag(searchStandort_, SelectionArray::id(choice).toString());
}

// Collects the ticked filters as request parameters, sends them and fills the list from the
// answer. A filter whose box is not ticked is left out of the request altogether, except the
// payment method, which is sent each time.
void Rechnungen::rechnungenSuchen() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("RechnungController"),
                              proForma_ ? QStringLiteral("getProFormaList")
                                        : QStringLiteral("getList"));
    // Emptied before the filters are checked, so after a rejected date or an empty answer no rows
    // of an earlier search remain that could be printed or opened.
    list_->clear();
    druckSchalten();
    const auto add = [&request](const QString &name, const QString &value) {
        request->addParameter(name, value);
    };
    if (check1_[0]->isChecked()) {
        if (!Kalender::readDate(Variant(text3_[0]->text()))) {
            ZTBox().show(QStringLiteral("Geben Sie bitte ein gültiges Anfangsdatum ein!"),
                         ZTBox::vbOKOnly, QStringLiteral("Formatfehler!"));
            return;
        }
        add(QStringLiteral("start"), text3_[0]->text());
        add(QStringLiteral("ende"), text3_[1]->text());
    }
    // The number wins over the name: with both filled in, the name is not sent. With the group
    // ticked but both boxes empty, the search is not narrowed by customer.
    if (check1_[1]->isChecked()) {
        if (!text1_[1]->text().isEmpty())
            add(QStringLiteral("kundennr"), text1_[1]->text());
        else if (!text1_[0]->text().isEmpty())
            add(QStringLiteral("kundenname"), text1_[0]->text());
    }
    // The lower bound is sent even when its box is empty, and then as 0, while an empty upper box
    // sends no upper bound. "100a" to "250" becomes 100 and 250.
    if (check1_[2]->isChecked()) {
        add(QStringLiteral("id_rechnung_frei"), fuehrendeZahl(text2_[0]));
        if (!text2_[1]->text().isEmpty())
            add(QStringLiteral("id_rechnung_frei_max"), fuehrendeZahl(text2_[1]));
    }
    // Sends one parameter per ticked kind, such as rechnungstyp[5] with the value 5. If the group
    // is switched on but no kind is ticked, nothing is sent for it.
    if (rechart_->isChecked())
        for (const Art &a : kArten)
            if (recharten_[a.code]->isChecked())
                add(QStringLiteral("rechnungstyp[%1]").arg(a.code), QString::number(a.code));
    if (versandFilter_->isChecked())
        for (const Versand &v : kVersand)
            if (versand_[v.index]->isChecked())
                add(QStringLiteral("versand[%1]").arg(v.index), QLatin1String(v.value));
    const bool details = showDetail_->isChecked();
    if (details) {
        add(QStringLiteral("show_detail"), QStringLiteral("1"));
        if (!searchDetail_->text().isEmpty())
            add(QStringLiteral("search_detail"), searchDetail_->text());
    }
    if (kennzeichen_->isChecked() && !txtKennzeichen_->text().isEmpty())
        add(QStringLiteral("kennzeichen"), txtKennzeichen_->text());
    // The text decides whether the filter applies, the tag supplies the id. Testing the tag
    // instead would bring back a location that the user has cleared.
    if (standort_->isChecked() && !searchStandort_->text().isEmpty())
        add(QStringLiteral("id_standort"), controlTag(searchStandort_));
    if (storno_->isChecked())
        add(QStringLiteral("show_storno"), QStringLiteral("1"));
    if (bezug_->isChecked())
        add(QStringLiteral("bezugsnr"), bezugsnr_->text());
    // A combo box without a selection reports -1; qMax turns that into 0, the entry "Alle".
    add(QStringLiteral("id_zahlart"), QString::number(qMax(0, zahlungsweise_->currentIndex())));
    request->process();
    // The order matters: the dataset pointer is tested before its record count is read.
    if (!request->hasData || !request->dataset || request->dataset->RecordCount() == 0) {
        ZTBox().show(QStringLiteral("Keine Rechnungen gefunden!"), ZTBox::vbOKOnly,
                     QStringLiteral("Hinweis"));
        return;
    }
    QStringList fields;
    for (const char *f : kFelder)
        fields << QLatin1String(f);
    // Without details the last two columns stay empty. With them the fields must be appended in
    // this order to land under Kennzeichen and Rechnungstext.
    if (details)
        fields << QStringLiteral("kennzeichen") << QStringLiteral("rechnungsdetail");
    // Repainting is held back while the rows are filled and aligned. The early returns all lie
    // above this line, so updates are switched on again at the end.
    list_->setUpdatesEnabled(false);
    request->fillListView(list_, fields, QStringLiteral("rechnungsnr"));
    druckSchalten();
    // Alignment belongs to the single item in a QTreeWidget, so it has to be set again for the new
    // rows of each search.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        for (int c : {8, 9})
            list_->topLevelItem(i)->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    list_->setUpdatesEnabled(true);
}

void Rechnungen::auswahlDrucken() {
    QList<QTreeWidgetItem *> gewaehlt;
    // Walks the list instead of using selectedItems(), whose order Qt does not promise: the
    // invoices are printed in the order shown, and the first row is well defined.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->isSelected())
            gewaehlt << list_->topLevelItem(i);
    // Nothing selected prints nothing (one PDF of no ids is no print): the
    // user is told so before any question.
    if (gewaehlt.isEmpty()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie die Rechnungen aus, die gedruckt werden "
                                    "sollen."),
                     ZTBox::vbOKOnly, QStringLiteral("Rechnungen drucken"));
        return;
    }
    const QString sprache = Druckmodul::languageOrDefault(QString());
    // The button code of the answer is handed on to the print call unchanged, as its last
    // argument. It is asked once per call, for all invoices printed by it.
    const int kopie = ZTBox().show(
        QStringLiteral("Sollen bereits gedruckte Rechnungen als Kopie gedruckt werden?"),
        ZTBox::vbYesNo, QStringLiteral("Kopie-Druck"));
    // Either setting alone is enough to put the whole selection into one PDF.
    const bool einPdf =
        Druckmodul::outputSetting(QStringLiteral("Rechnung")) == 2 ||
        Module4::leadingNumber(settingsStore().text(QStringLiteral("Mandant:invoice_mail"))) != 0;
    QList<QTreeWidgetItem *> druck;
    if (einPdf) {
        druck = gewaehlt;
    } else {
        // Keeps the rows that match the first one in date, street and postcode. With A and B at
        // one address and C at another, all of the same date, the first call prints A and B and
        // the next one prints C.
        const QTreeWidgetItem *erste = gewaehlt.first();
        for (QTreeWidgetItem *row : gewaehlt)
            if (row->text(1) == erste->text(1) && row->text(5) == erste->text(5) &&
                row->text(6) == erste->text(6))
                druck << row;
    }
    // All ids are checked before anything is printed or deselected: one unusable row stops the
    // whole print and leaves the selection as it was.
    QStringList ids;
    for (QTreeWidgetItem *row : druck) {
        const std::optional<qint64> id = windows::parseId(Variant(itemTag(row)));
        if (!id) {
            // A row of the server's that names no invoice prints nothing.
            Druckmodul::refuseId(itemTag(row));
            return;
        }
        ids << QString::number(*id);
    }
    // The rows of this group are deselected, so the rest stays selected and the next call goes on
    // with the next group.
    if (!einPdf)
        for (QTreeWidgetItem *row : druck)
            row->setSelected(false);
    // The ids go out as one text separated by semicolons, for example "101;102".
    Druckmodul::druckRechnungPdf(Variant(ids.join(u';')), Variant(), sprache, Variant(), Variant(),
                                 Variant(kopie));
}

// Opens the current row in a new editor window. Without a current row nothing happens; a tag that
// is no valid id is shown to the user in a message instead of being passed on.
void Rechnungen::oeffnen() {
    const QTreeWidgetItem *row = list_->currentItem();
    if (!row)
        return;
    const std::optional<qint64> id = windows::parseId(Variant(itemTag(row)));
    if (!id) {
        ZTBox().show(QStringLiteral("Diese Zeile nennt keine Rechnung, die geöffnet werden kann."),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Rechnung öffnen"),
                     QStringLiteral("\"") + itemTag(row) + u'"');
        return;
    }
    showrechnung *editor = ZTWindow::fresh<showrechnung>();
    // The editor is loaded before it is told which invoice to show; the 1 or 0 passed with the id
    // carries this window's mode.
    editor->ensureLoaded();
    editor->rechshow(Variant(QString::number(*id)), Variant(proForma_ ? 1 : 0));
}
