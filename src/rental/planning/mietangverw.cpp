/*
 * Searches the rental offers by filter and opens the one that is double-clicked. buildControls
 * creates the boxes under numbered object names, and mietangeboteSuchen finds them again by these
 * numbers, so both have to agree. onLoad then fills years, captions and the preselected scope. A
 * search sends the filters that are set and fills the list in the order of kFields. The offer
 * number in the first column is what open hands to a new offer window.
 */
#include "rental/planning/mietangverw.h"

#include "rental/planning/planninglists.h"

#include "core/dialog.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "rental/planning/mietangebot.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace forms;

namespace {

// Captions and fields belong together by position, nine of each. A column added or moved here
// needs the same change in kFields, or values stand under the wrong caption.
const char *const kColumns[] = {"Nr.",   "Fahrzeug",  "Hersteller",    "Modell",    "Kennzeichen",
                                "Kunde", "Vermieter", "Angebotsdatum", "Mietbeginn"};
// The offer number has to stay first, since open reads it from column 0.
const char *const kFields[] = {"vertragsnr", "fznr",    "Hersteller",    "modell",    "kennzeichen",
                               "firma",      "mandant", "vertragsdatum", "mietbeginn"};
// The position is the month number sent to the server: "Alle" is 0, "März" is 3, "Dezember" is 12.
const char *const kMonths[] = {"Alle",    "Januar",   "Februar", "März",   "April",
                               "Mai",     "Juni",     "Juli",    "August", "September",
                               "Oktober", "November", "Dezember"};

} // namespace

// ensureLoaded runs before the window is handed out, on repeated calls too.
mietangverw *mietangverw::instance() {
    mietangverw *w = ZTWindow::shared<mietangverw>();
    w->ensureLoaded();
    return w;
}

// Only builds the controls. Values that depend on the date or the settings are left to onLoad.
mietangverw::mietangverw()
    : ZTWindow(QStringLiteral("mietangverw"), {12000, 7200}) {
    setWindowTitle(QStringLiteral("Mietangebote Verwalten"));
    buildControls();
}

void mietangverw::buildControls() {
    auto *root = new QVBoxLayout(this);
    QToolBar *toolbar =
        rentalplanning::keyToolbar(this, {{"suchen", nullptr, nullptr, "Mietangebot suchen"}},
                                   [this](const QString &key) { toolbarClick(key); });
    // Takes the first action because the toolbar has just this one key. If the desktop theme has
    // no such icon, the one of the widget style is used.
    toolbar->actions().constFirst()->setIcon(QIcon::fromTheme(
        QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    root->addWidget(toolbar);

    auto *filters = new QGridLayout;
    // The number becomes part of the object name, by which text2 finds the box later. Enter in a
    // filter box starts the same search as the toolbar.
    const auto textBox = [this](int index) {
        QLineEdit *e = forms::lineBox(this, QStringLiteral("Text2(%1)").arg(index));
        connect(e, &QLineEdit::returnPressed, this, &mietangverw::mietangeboteSuchen);
        return e;
    };
    const auto caption = [this](const char *text) {
        return new QLabel(QString::fromUtf8(text), this);
    };
    filters->addWidget(caption("Angebotsnr.:"), 0, 0);
    filters->addWidget(textBox(10), 0, 1, 1, 2);
    // Two boxes share this caption: 6 is sent as kundennr, 2 as freiekdnr.
    addCells(filters, 1, {caption("Kundennr.:"), textBox(6), textBox(2)});
    filters->addWidget(caption("Firma"), 2, 0);
    filters->addWidget(textBox(3), 2, 1, 1, 2);
    filters->addWidget(caption("PLZ"), 3, 0);
    filters->addWidget(textBox(4), 3, 1, 1, 2);
    filters->addWidget(caption("Fahrzeugnr.:"), 0, 3);
    filters->addWidget(textBox(5), 0, 4);
    filters->addWidget(caption("Kennzeichen"), 1, 3);
    filters->addWidget(textBox(9), 1, 4);

    auto *scope = new QGroupBox(QStringLiteral("Mandant und Standort"), this);
    auto *scopeGrid = new QGridLayout(scope);
    mandant_ = new QButtonGroup(scope);
    // The button numbers carry meaning: 0 limits the search to own offers, 1 does not. onLoad and
    // mietangeboteSuchen use the same numbers.
    for (int i = 0; i < 2; ++i) {
        auto *b =
            new QRadioButton(i == 0 ? QStringLiteral("Eigene") : QStringLiteral("Alle"), scope);
        b->setObjectName(QStringLiteral("mandant(%1)").arg(i));
        mandant_->addButton(b, i);
        scopeGrid->addWidget(b, 0, i);
    }
    // Read-only because the search sends the id in the tag of this box. Typed text would have no
    // id behind it, so the location comes from the picker.
    standort_ = new QLineEdit(scope);
    standort_->setObjectName(QStringLiteral("id_standort"));
    standort_->setReadOnly(true);
    auto *standortButton = new QPushButton(QStringLiteral("..."), scope);
    standortButton->setObjectName(QStringLiteral("btn_getmandant_standort"));
    connect(standortButton, &QPushButton::clicked, this, &mietangverw::standortClicked);
    scopeGrid->addWidget(new QLabel(QStringLiteral("Standort"), scope), 1, 0);
    scopeGrid->addWidget(standort_, 1, 1);
    scopeGrid->addWidget(standortButton, 1, 2);
    scopeGrid->setColumnStretch(1, 1);

    auto *period = new QGroupBox(QStringLiteral("Zeitraum"), this);
    auto *periodGrid = new QGridLayout(period);
    zeitraum_ = new QCheckBox(QStringLiteral("Nur Angebote aus dem Jahr"), period);
    zeitraum_->setObjectName(QStringLiteral("zeitraum"));
    // Checked from the start, so the first search covers one year and not the whole stock of
    // offers.
    zeitraum_->setChecked(true);
    year_ = new QComboBox(period);
    year_->setObjectName(QStringLiteral("Combo1"));
    // Editable, so that a year outside the filled range can be typed. The search sends the text as
    // it stands.
    year_->setEditable(true);
    monat_ = new QComboBox(period);
    monat_->setObjectName(QStringLiteral("monat"));
    for (const char *m : kMonths)
        monat_->addItem(QString::fromUtf8(m));
    periodGrid->addWidget(zeitraum_, 0, 0);
    periodGrid->addWidget(year_, 0, 1);
    periodGrid->addWidget(new QLabel(QStringLiteral("aus Monat"), period), 1, 0);
    periodGrid->addWidget(monat_, 1, 1);

    filters->addWidget(scope, 2, 3, 2, 2);
    filters->addWidget(period, 0, 5, 4, 1);
    filters->setColumnStretch(1, 1);
    filters->setColumnStretch(4, 1);
    root->addLayout(filters);

    list_ = resultList(this);
    // The signal also carries the column, which the lambda leaves out: a double click opens the
    // offer wherever in the row it lands.
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { open(item); });
    root->addWidget(list_, 1);
}

// Gives null for a number that buildControls has not created. The search uses the result without a
// test, so it may ask for 2, 3, 4, 5, 6, 9 and 10 only.
QLineEdit *mietangverw::text2(int index) const {
    return findChild<QLineEdit *>(QStringLiteral("Text2(%1)").arg(index));
}

void mietangverw::onLoad() {
    const int year = QDate::currentDate().year();
    rentalplanning::fillYearsAround(year_, year);
    // The captions come before the widths, as they give the list its columns and a width needs an
    // existing one.
    list_->setHeaderLabels(rentalplanning::translatedCaptions(kColumns));
    list_->header()->resizeSection(0, Module4::twipsToPixelX(1200));
    list_->header()->resizeSection(1, Module4::twipsToPixelX(1200));

    // Any text in this setting counts as yes, even "0". Only an empty one preselects all offers.
    const bool own =
        !settingsStore().text(QStringLiteral("Fahrzeugstamm:Mandant:Preselect")).isEmpty();
    choose(mandant_, own ? 0 : 1);
    monat_->setCurrentIndex(0);
}

void mietangverw::toolbarClick(const QString &key) {
    if (key == u"suchen")
        mietangeboteSuchen();
}

// Builds the request from the filters that are set, so a filter left empty is not sent at all.
// Enter in a box and the toolbar both end up here.
void mietangverw::mietangeboteSuchen() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("MietangebotController"),
                              QStringLiteral("getMietangebotListe"));
    // The offer number is sent only if it consists of digits: " 123 " goes out as "123", while
    // "12a" is left out and the search runs with the other filters.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString number = text2(10)->text().trimmed();
    if (digits.match(number).hasMatch())
        request->addParameter(QStringLiteral("vertragsnr"), number);
    const std::pair<const char *, int> boxes[] = {{"kundennr", 6}, {"freiekdnr", 2},
                                                  {"firma", 3},    {"plz", 4},
                                                  {"fznr", 5},     {"kennzeichen", 9}};
    for (const auto &[name, index] : boxes)
        if (const QString t = text2(index)->text(); !t.isEmpty())
            request->addParameter(QString::fromLatin1(name), t);
    // The location narrows own offers only. With "Alle" chosen it is not sent, even if the box
    // still shows one.
    if (chosen(mandant_) == 0) {
        request->addParameter(QStringLiteral("onlyownangebote"), QStringLiteral("1"));
        if (!standort_->text().isEmpty())
            request->addParameter(QStringLiteral("id_standort"), controlTag(standort_));
    }
    if (zeitraum_->isChecked()) {
        request->addParameter(QStringLiteral("year"), year_->currentText());
        // An index of -1, when no month is selected, becomes 0 and so means the same as "Alle".
        // The month counts only together with the year, under the same check box.
        request->addParameter(QStringLiteral("month"),
                              QString::number(qMax(0, monat_->currentIndex())));
    }
    request->process();
    if (!request->hasData) {
        if (request->hasError)
            return; // the request has shown its error; the rows stay
        // Rows of another search would stand under the message as its result.
        list_->clear();
        ZTBox().show(QStringLiteral("Es wurde kein Mietangebot gefunden."));
        return;
    }
    // The order of kFields decides which column a value lands in.
    QStringList fields;
    for (const char *f : kFields)
        fields << QString::fromLatin1(f);
    request->fillListView(list_, fields, QStringLiteral("vertragsnr"));
}

// The picker's choice lands in the box together with its id, which the next search reads. No
// search is started here.
void mietangverw::standortClicked() {
    Module4::takeChoice(standort_, Module4::selectUserStandort(this));
}

// Creates an offer window for each call, so several offers can be open side by side. The list
// stays as it is.
void mietangverw::open(QTreeWidgetItem *item) {
    if (list_->topLevelItemCount() == 0 || !item)
        return;
    Mietangebot::create()->showAngebot(item->text(0));
}
