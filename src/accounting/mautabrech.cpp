/*
 * Runs the window for single toll trips: it searches them on the server, shows them in a sortable
 * coloured table and sends commands for the selected rows. A search fills the model, which derives
 * colour and tooltip of each trip from its contract and invoice numbers. Row commands take the
 * selection, send the trip ids through one shared helper and change the table only after the
 * server has answered with data. Trips already invoiced are locked against changes of their
 * contract. The automatic assignment runs on the server and is followed by a new search.
 */
#include "accounting/mautabrech.h"

#include "core/eingabeart.h"
#include "core/haupt_iface.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/widgets/forms.h"
#include "print/druckmodul.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Server field per table column. The position is the column number, so this list, the captions
// below and the column constants of the model must be changed together.
constexpr const char *kFelder[EinzelfahrtenModel::kSpalten] = {
    "tcnummer",   "kennzeichen", "datum",      "start",          "buchungsnr",       "art",
    "teilfahrt",  "auffahrt",    "ueber",      "abfahrt",        "kostenstelle",     "tarifversion",
    "ortsklasse", "zeitklasse",  "achsklasse", "gewichtsklasse", "schadstoffklasse", "betreiberid",
    "verfahren",  "km",          "euro",       "id_mietvertrag", "id_rechnung",      "anmerkung"};
constexpr const char *kKoepfe[EinzelfahrtenModel::kSpalten] = {"Nr",
                                                               "Kfz-Kennzeichen",
                                                               "Datum",
                                                               "Start",
                                                               "Buchungsnr",
                                                               "Art",
                                                               "Teilfahrt",
                                                               "Auffahrt",
                                                               "über",
                                                               "Abfahrt",
                                                               "Kostenstelle",
                                                               "Tarifversion",
                                                               "Ortsklasse",
                                                               "Zeitklasse",
                                                               "Achsklasse",
                                                               "Gewichtsklasse",
                                                               "Schadstoffklasse",
                                                               "Betreiber-ID",
                                                               "Verfahren",
                                                               "km",
                                                               "Euro",
                                                               "Vertragsnr",
                                                               "Rechnungsnr",
                                                               "Anmerkung"};

// Shared by the rows and the legend of the window, so a colour changed here changes in both.
const QColor kRot(255, 0, 0);
const QColor kGruen(0, 255, 0);
const QColor kSchwarz(0, 0, 0);
const QColor kBlau(0, 0, 255);
const QColor kBraun(192, 64, 0);

// A code read as a number; nullopt for empty text or no number.
std::optional<qint64> code(const QString &text) {
    // Blanks around the number are ignored. Empty text gives nullopt and not 0, though the callers
    // here treat both alike.
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The placeholder takes the verb for what must be done in the contract first; both commands that
// change a contract assignment fill it in.
const QString kSperre = QStringLiteral(
    "Ihre Auswahl enthält bereits abgerechnete Einzelfahrten. Sie müssen die entsprechenden "
    "Positionen erst im Mietvertrag %1, bevor eine Neuzuordnung möglich ist!");

void fehler(const QString &prompt) {
    ZTBox().show(prompt, ZTBox::vbOKOnly | ZTBox::vbCritical, QStringLiteral("Fehler!"));
}

} // namespace

std::pair<QColor, QString> EinzelfahrtenModel::zustand(const QString &vertrag,
                                                       const QString &rechnung) {
    // The invoice is looked at first, so a trip with contract 5 and invoice 7 is green, not black.
    // Without an invoice the contract decides: 5 is black, -1 blue and -10 brown. Empty, 0,
    // unreadable text or another negative number ends in red.
    const auto r = code(rechnung);
    const auto v = code(vertrag);
    if (r && *r > 0)
        return {kGruen, QStringLiteral("Zugeordnet und abgerechnet")};
    if (v && *v > 0)
        return {kSchwarz, QStringLiteral("Zugeordnet")};
    if (v && *v == -1)
        return {kBlau, QStringLiteral("Eigenbedarf")};
    if (v && *v == -10)
        return {kBraun, QStringLiteral(
                            "Konflikt bei der Zuordnung. Überführung und MIetvertrag vorhanden.")};
    return {kRot, QStringLiteral("Nicht zugeordnet")};
}

void EinzelfahrtenModel::fill(Recordset &rs) {
    beginResetModel();
    fahrten_.clear();
    // A negative count turned into size_t would ask for a huge amount of memory, so it is raised
    // to 0 first.
    fahrten_.reserve(size_t(std::max(0, rs.RecordCount())));
    std::array<int, kSpalten> spalten{};
    // The columns are looked up once before the rows are read. A field the answer lacks has a
    // negative index and leaves its cells empty.
    for (int c = 0; c < kSpalten; ++c)
        spalten[size_t(c)] = rs.fieldIndex(QLatin1String(kFelder[c]));
    const int idSpalte = rs.fieldIndex(QStringLiteral("id"));
    // Each state text translated once, not once a row.
    std::map<QString, QString> uebersetzt;
    for (int row = 0; row < rs.RecordCount(); ++row) {
        Fahrt f;
        f.id = idSpalte < 0 ? QString() : rs.valueAt(row, idSpalte).toString();
        for (int c = 0; c < kSpalten; ++c)
            if (spalten[size_t(c)] >= 0)
                f.zellen[size_t(c)] = rs.valueAt(row, spalten[size_t(c)]).toString();
        // The state is worked out from the cells just read and stored with the row, so painting
        // does not parse the numbers again. setZelle() does not repeat this step.
        auto [farbe, text] = zustand(f.zellen[kVertrag], f.zellen[kRechnung]);
        // The German text is the key of the cache, so shell::translate() runs at most once per
        // state, five times in one fill.
        auto it = uebersetzt.find(text);
        if (it == uebersetzt.end())
            it = uebersetzt.emplace(text, shell::translate(text)).first;
        f.farbe = farbe;
        f.tooltip = it->second;
        fahrten_.push_back(std::move(f));
    }
    endResetModel();
}

void EinzelfahrtenModel::uebersetzeKoepfe() {
    // Starts from the source captions again, so a repeated call does not translate a translation.
    // Until the first call headerData() shows the source captions.
    koepfe_.clear();
    for (const char *k : kKoepfe)
        koepfe_ << shell::translate(QString::fromUtf8(k));
    emit headerDataChanged(Qt::Horizontal, 0, kSpalten - 1);
}

void EinzelfahrtenModel::clear() {
    beginResetModel();
    fahrten_.clear();
    endResetModel();
}

int EinzelfahrtenModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(fahrten_.size());
}

int EinzelfahrtenModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : kSpalten;
}

QVariant EinzelfahrtenModel::data(const QModelIndex &index, int role) const {
    // Only the row is checked against the data; the column of a valid index already lies within
    // columnCount().
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Fahrt &f = fahrten_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return f.zellen[size_t(index.column())];
    case Qt::ForegroundRole:
        return f.farbe;
    case Qt::ToolTipRole:
        return f.tooltip;
    default:
        return {};
    }
}

QVariant EinzelfahrtenModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kSpalten)
        return {};
    // The fallback covers the time before uebersetzeKoepfe() has run, when koepfe_ is still empty.
    return koepfe_.value(section, QString::fromUtf8(kKoepfe[section]));
}

void EinzelfahrtenModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kSpalten)
        return;
    emit layoutAboutToBeChanged();
    const size_t c = size_t(column);
    // Cells are compared as texts, so "10" comes before "9" and a date sorts by its first
    // characters. Descending order uses its own comparison instead of reversing the result, so
    // rows with equal texts keep their order in both directions.
    std::stable_sort(fahrten_.begin(), fahrten_.end(), [c, order](const Fahrt &a, const Fahrt &b) {
        const int cmp = a.zellen[c].compare(b.zellen[c]);
        return order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
    });
    emit layoutChanged();
}

void EinzelfahrtenModel::setZelle(int row, int column, const QString &text) {
    // The row is not checked, so callers must pass one that exists now, such as those from
    // auswahl(). The row keeps its place even if the changed column is the sorted one, and its
    // colour must be set separately.
    fahrten_[size_t(row)].zellen[size_t(column)] = text;
    emit dataChanged(index(row, column), index(row, column));
}

void EinzelfahrtenModel::setFarbe(int row, const QColor &farbe) {
    fahrten_[size_t(row)].farbe = farbe;
    // The colour belongs to the whole row, so the change is reported for all columns, limited to
    // the one role the view must read again.
    emit dataChanged(index(row, 0), index(row, kSpalten - 1), {Qt::ForegroundRole});
}

Mautabrech::Mautabrech()
    : ZTWindow(QStringLiteral("Mautabrech"), {14850, 9015}) {
    setWindowTitle(QStringLiteral("Einzelfahrten bearbeiten"));
    setFixedBorder(true);
    buildControls();
}

void Mautabrech::buildControls() {
    auto *root = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    // The keys come back in toolbarClick(), which compares them literally; a key renamed here must
    // be renamed there and in the search that enables the print button.
    const std::tuple<const char *, const char *, QStyle::StandardPixmap> buttons[] = {
        {"Suchen", "Einzelfahrten suchen", QStyle::SP_FileDialogContentsView},
        {"zuordnung", "Automatische Vertragszuordnung starten", QStyle::SP_BrowserReload},
        {"Drucken", "Einzelverbindungsnachweis drucken", QStyle::SP_DialogSaveButton}};
    for (const auto &[key, tip, icon] : buttons) {
        forms::addButton(toolbar_, QLatin1String(key), QString(), style()->standardIcon(icon),
                         QString::fromUtf8(tip));
    }
    forms::dispatchKeys(toolbar_, [this](const QString &key) { toolbarClick(key); });
    // Printing needs trips in the list, so its button starts disabled; searchTrips() enables it
    // after a search that found some. This line relies on the print button being the last one.
    toolbar_->actions().last()->setEnabled(false);
    root->addWidget(toolbar_);

    auto *filters = new QGridLayout;
    const auto label = [this](const char *text) {
        return new QLabel(QString::fromUtf8(text), this);
    };
    const auto box = [this](const char *name) {
        QLineEdit *e = forms::lineBox(this, QLatin1String(name));
        return e;
    };
    // The position of an entry is what the search sends: 0 for not assigned, 1 assigned, 2 own
    // use, 3 all. Reordering the texts would change the meaning of the request; the same holds for
    // the invoice state in the next box.
    status_ = forms::comboBox(this, QStringLiteral("status"),
                              {QStringLiteral("nicht zugeordnet"), QStringLiteral("zugeordnet"),
                               QStringLiteral("Eigenbedarf"), QStringLiteral("Alle")});
    faktura_ = forms::comboBox(
        this, QStringLiteral("faktura"),
        {QStringLiteral("nicht berechnet"), QStringLiteral("berechnet"), QStringLiteral("alle")});
    vertragsnummer_ = box("vertragsnummer");
    rechnungsnummer_ = box("rechnungsnummer");
    tcnummer_ = box("tcnummer");
    kennzeichen_ = box("kennzeichen");
    checkDatum_ = new QCheckBox(QStringLiteral("Einzelfahrten bis"), this);
    checkDatum_->setObjectName(QStringLiteral("check_datum"));
    mautDatum_ = box("maut_datum");
    // Typing is blocked, so the date comes only from the picker behind the button next to it.
    mautDatum_->setReadOnly(true);
    mautDatum_->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    auto *datumButton = new QPushButton(this);
    datumButton->setObjectName(QStringLiteral("Command1"));
    datumButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // D11: a cancelled picker keeps the date.
    connect(datumButton, &QPushButton::clicked, this, [this] {
        const QString chosen = Module4::pickDate();
        if (!chosen.isEmpty())
            mautDatum_->setText(chosen);
    });
    onlyClosed_ = new QCheckBox(QStringLiteral("Einzelfahrten für beendete Mietverträge"), this);
    onlyClosed_->setObjectName(QStringLiteral("only_closed"));
    onlyClosed_->setToolTip(QStringLiteral(
        "Zeige nur Einzelfahrten, die einem beendeten Mietvertrag zugeordnet sind und die Summe "
        "der nicht berechneten Einzelfahrten dieses Vertrages nicht größer als folgender Wert "
        "ist"));
    connect(onlyClosed_, &QCheckBox::toggled, this, [this](bool on) {
        // Ticking the box sets the two filters that fit it, assigned and not invoiced. Unticking
        // leaves them as they are, and the user may still change them while the box is ticked.
        if (on) {
            status_->setCurrentIndex(1);
            faktura_->setCurrentIndex(0);
        }
    });
    mvSum_ = box("mv_sum");
    // Marks the box as an amount, which searchTrips() later reads and sends through Module4
    // instead of taking the raw text.
    Module4::setArt(mvSum_, Module4::Art::Betragstext);
    mvSum_->setText(QStringLiteral("2"));

    // Caption and field side by side.
    const struct {
        // The place of the caption; the field goes one column to its right. The caption at 0, 4
        // has its field at 0, 5, and the date controls then take columns 6 and 7.
        int row, column;
        const char *caption;
        QWidget *field;
    } captioned[] = {
        {0, 0, "Zuordnung", status_},
        {0, 2, "Vertragsnummer", vertragsnummer_},
        {0, 4, "Kennzeichen", kennzeichen_},
        {1, 0, "Faktura", faktura_},
        {1, 2, "Rechnungsnummer", rechnungsnummer_},
        {1, 4, "TolCollect-Nummer", tcnummer_},
        {1, 8, "max. Summe", mvSum_},
    };
    for (const auto &c : captioned) {
        filters->addWidget(label(c.caption), c.row, c.column);
        filters->addWidget(c.field, c.row, c.column + 1);
    }
    filters->addWidget(checkDatum_, 0, 6, 1, 2);
    filters->addWidget(mautDatum_, 1, 6);
    filters->addWidget(datumButton, 1, 7);
    filters->addWidget(onlyClosed_, 0, 8, 1, 2);
    root->addLayout(filters);

    model_ = new EinzelfahrtenModel(this);
    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("ListView1"));
    list_->setModel(model_);
    list_->setRootIsDecorated(false);
    // Equal heights spare the view measuring each row, which counts when a search brings many
    // trips.
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    // Several trips can be marked at once, in whole rows; the row commands and the printing work
    // on that selection.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->header()->setSectionsMovable(false);
    list_->header()->setSectionsClickable(true);
    // The header reports the clicked column, which is the model's column number and is passed on
    // as it is. Sorting is done by the window, not by the view's own sorting, so the chosen order
    // can be applied again after a search.
    connect(list_->header(), &QHeaderView::sectionClicked, this, &Mautabrech::sortieren);
    // An item view receives its mouse events at the viewport, so a filter on the view itself would
    // miss the right click.
    list_->viewport()->installEventFilter(this);
    root->addWidget(list_, 1);

    auto *legende = new QFrame(this);
    legende->setObjectName(QStringLiteral("Frame1"));
    auto *lg = new QHBoxLayout(legende);
    // One entry per state that zustand() can return, with the same colour constants.
    const std::pair<QColor, const char *> eintraege[] = {
        {kRot, "nicht zugeordnet"},
        {kSchwarz, "Zugeordnet"},
        {kGruen, "Zugeordnet und Berechnet"},
        {kBlau, "Eigenbedarf"},
        {kBraun, "Überführung und Mietvertrag - Konflikt"}};
    for (const auto &[farbe, text] : eintraege) {
        auto *quadrat = new QLabel(legende);
        quadrat->setFixedSize(12, 12);
        quadrat->setStyleSheet(QStringLiteral("background-color: %1;").arg(farbe.name()));
        lg->addWidget(quadrat);
        lg->addWidget(new QLabel(QString::fromUtf8(text), legende));
        lg->addSpacing(12);
    }
    lg->addStretch(1);
    root->addWidget(legende);
}

void Mautabrech::onLoad() {
    // The window opens with the narrowest view: trips not assigned and not invoiced. The headers
    // are translated here, when the window is loaded, not while the controls are built.
    status_->setCurrentIndex(0);
    faktura_->setCurrentIndex(0);
    model_->uebersetzeKoepfe();
    for (int c : {0, 1})
        list_->header()->resizeSection(c, Module4::twipsToPixelX(500));
}

void Mautabrech::toolbarClick(const QString &key) {
    if (key == u"Suchen")
        searchTrips();
    else if (key == u"zuordnung")
        automatischeZuordnung();
    else if (key == u"Drucken")
        drucken();
}

void Mautabrech::searchTrips() {
    // The sum goes as an amount; one the reader refuses is told, nothing is asked.
    if (onlyClosed_->isChecked() && Module4::lies(mvSum_).melde(QStringLiteral("max. Summe"))) {
        // The cursor goes to the refused sum, so the user can correct it at once. The sum is
        // checked only while its box is ticked, since it is not sent otherwise.
        mvSum_->setFocus();
        return;
    }
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("MautController"),
                              QStringLiteral("getEinzelfahrten"));
    request->addParameter(QStringLiteral("status"), QString::number(status_->currentIndex()));
    request->addParameter(QStringLiteral("faktura"), QString::number(faktura_->currentIndex()));
    // Set when at least one of the four text boxes narrows the search. The date and the box for
    // ended contracts do not count as narrowing.
    bool eingegrenzt = false;
    const std::pair<const char *, QLineEdit *> boxes[] = {{"id_mietvertrag", vertragsnummer_},
                                                          {"id_rechnung", rechnungsnummer_},
                                                          {"tcnummer", tcnummer_},
                                                          {"kennzeichen", kennzeichen_}};
    for (const auto &[name, box] : boxes)
        if (!box->text().isEmpty()) {
            request->addParameter(QLatin1String(name), box->text());
            eingegrenzt = true;
        }
    // The box and the date must both be set; a ticked box without a date searches without a limit.
    if (checkDatum_->isChecked() && !mautDatum_->text().isEmpty())
        request->addParameter(QStringLiteral("mautdatum"), mautDatum_->text());
    if (onlyClosed_->isChecked()) {
        request->addParameter(QStringLiteral("onlyClosedContracts"), QStringLiteral("1"));
        request->addParameter(QStringLiteral("sumPerContract"), Module4::sendetext(mvSum_));
    }
    // A search over assigned or all trips that also takes in invoiced ones can be large. With
    // status 3, invoice state 2 and empty text boxes the user is asked first; a licence plate in
    // its box skips the question.
    const bool langsam = !eingegrenzt &&
                         (status_->currentIndex() == 1 || status_->currentIndex() == 3) &&
                         (faktura_->currentIndex() == 1 || faktura_->currentIndex() == 2);
    if (langsam &&
        ZTBox().show(QStringLiteral("Die Abfrage wird voraussichtlich einige Zeit in Anspruch "
                                    "nehmen. Fortfahren?"),
                     ZTBox::vbOKCancel, QStringLiteral("Abfrage durchführen?")) != ZTBox::vbOK)
        return;
    // Nothing has been sent up to here, so a cancelled question leaves both server and list
    // untouched.
    request->process();
    if (!request->hasData || !request->dataset || request->dataset->RecordCount() == 0) {
        // No data and no rows are treated alike: the old trips are removed, so the list does not
        // show the result of an earlier search.
        model_->clear();
        return;
    }
    model_->fill(*request->dataset);
    // A fill brings the rows in the order of the server, so the order chosen last is applied
    // again.
    model_->sort(sortColumn_, order_);
    for (QAction *a : toolbar_->actions())
        if (a->objectName() == u"Drucken")
            a->setEnabled(true);
}

// The same column flips the direction, another keeps it.
void Mautabrech::sortieren(int column) {
    if (column == sortColumn_)
        order_ = order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // Remembered for searchTrips(), which sorts the next result in the same way.
    sortColumn_ = column;
    model_->sort(sortColumn_, order_);
}

std::vector<int> Mautabrech::auswahl() const {
    std::vector<int> rows;
    for (const QModelIndex &i : list_->selectionModel()->selectedRows())
        rows.push_back(i.row());
    // The selection model lists rows in no promised order, so they are sorted to follow the list
    // from top to bottom. That is also the order of the ids when printing and in the commands.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool Mautabrech::gesperrt(const std::vector<int> &rows) const {
    // One invoiced trip is enough to lock the whole selection. The test is the one by which
    // zustand() chooses green: an invoice number above 0.
    for (int row : rows) {
        const auto r = code(model_->fahrt(row).zellen[EinzelfahrtenModel::kRechnung]);
        if (r && *r > 0)
            return true;
    }
    return false;
}

void Mautabrech::drucken() {
    QString ids;
    // Builds the list of ids with a semicolon after each one, so trips 12 and 15 give "12;15;".
    // One unusable id stops the printing of the whole selection instead of leaving that trip out
    // unnoticed.
    for (int row : auswahl()) {
        const std::optional<qint64> id = windows::parseId(Variant(model_->fahrt(row).id));
        if (!id) {
            // A trip id from the server that is none prints nothing.
            Druckmodul::refuseId(model_->fahrt(row).id);
            return;
        }
        ids += QString::number(*id) + u';';
    }
    // Nothing selected prints nothing (an empty id list is no trip list): the
    // user is told so.
    if (ids.isEmpty()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie die Fahrten aus, die gedruckt werden "
                                    "sollen."),
                     ZTBox::vbOKOnly, QStringLiteral("Einzelfahrten drucken"));
        return;
    }
    Druckmodul::druckEinzelfahrten(Variant(ids), Variant(0));
}

// Sends one command for a set of trips; before and after hold extra parameters that must stand in
// front of or behind the ids. The result is true only if the server answers with at least one row,
// and the callers change the table only then. The caller must make sure that rows is not empty.
bool Mautabrech::zeilenBefehl(const char *action, const std::vector<int> &rows,
                              const std::vector<std::pair<const char *, QString>> &before,
                              const std::vector<std::pair<const char *, QString>> &after) {
    QStringList ids;
    // All ids are read before a request is made, so one unusable id means that nothing is sent,
    // not a command for a part of the selection.
    for (int row : rows) {
        const std::optional<qint64> id = windows::parseId(Variant(model_->fahrt(row).id));
        if (!id)
            return false;
        ids << QString::number(*id);
    }
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("MautController"),
                              QLatin1String(action));
    for (const auto &[name, value] : before)
        request->addParameter(QLatin1String(name), value);
    // Each trip adds a parameter of the same name, so two trips send it twice.
    for (const QString &id : ids)
        request->addParameter(QStringLiteral("id_einzelfahrt[]"), id);
    for (const auto &[name, value] : after)
        request->addParameter(QLatin1String(name), value);
    request->process();
    return request->hasData && request->dataset && request->dataset->RecordCount() > 0;
}

// Without a selection a row command sends nothing: a server that reads "no
// ids" as "all" would change every trip.
static bool keineAuswahl(const std::vector<int> &rows) {
    if (!rows.empty())
        return false;
    ZTBox().show(QStringLiteral("Bitte wählen Sie zuerst Einzelfahrten aus."), ZTBox::vbOKOnly,
                 QStringLiteral("Keine Auswahl"));
    return true;
}

void Mautabrech::addNotices() {
    const std::vector<int> rows = auswahl();
    if (keineAuswahl(rows))
        return;
    const QString note = ZTBox().DialogPlain(QStringLiteral("Bitte geben Sie Ihre Anmerkung ein:"),
                                             QStringLiteral("Anmerkung"), QString());
    // An empty note ends the command before a request, so notes already stored cannot be cleared
    // this way.
    if (note.isEmpty())
        return;
    if (!zeilenBefehl("doAddNotice", rows, {{"notice", note}}))
        return;
    // The note is put into the rows on screen without a new search, which keeps selection and
    // scroll position.
    for (int row : rows)
        model_->setZelle(row, EinzelfahrtenModel::kAnmerkung, note);
}

void Mautabrech::manuelleVertragszuordnung() {
    const std::vector<int> rows = auswahl();
    if (keineAuswahl(rows))
        return;
    const QString nr =
        ZTBox().DialogPlain(QStringLiteral("Bitte geben Sie die zugehörige Vertragsnummer ein."),
                            QStringLiteral("Vertragsnummer"), QString());
    if (nr.isEmpty())
        return;
    // The number is checked before the lock and the request, so a typing error costs no call to
    // the server.
    if (!Module4::ganzeZahl(nr)) {
        fehler(QStringLiteral("Bitte geben Sie eine gültige Vertragsnummer ein!"));
        return;
    }
    // An invoiced trip must keep its contract, so the command is refused for the whole selection
    // and not carried out for the rest.
    if (gesperrt(rows)) {
        fehler(kSperre.arg(QStringLiteral("stonrieren")));
        return;
    }
    if (!zeilenBefehl("doVertragZuordnung", rows, {}, {{"id_mietvertrag", nr}}))
        return;
    for (int row : rows) {
        model_->setZelle(row, EinzelfahrtenModel::kVertrag, nr);
        // Black is what zustand() gives a trip with a contract and no invoice; gesperrt() has
        // already ruled out an invoice.
        model_->setFarbe(row, kSchwarz);
    }
}

// Does the common work of removing an assignment and marking trips as own use; the two commands
// differ only in the server action and the new colour.
void Mautabrech::zuordnungAufheben(const char *action, const QColor &farbe) {
    const std::vector<int> rows = auswahl();
    if (keineAuswahl(rows))
        return;
    if (gesperrt(rows)) {
        fehler(kSperre.arg(QStringLiteral("stornieren")));
        return;
    }
    if (!zeilenBefehl(action, rows))
        return;
    for (int row : rows) {
        // The contract cell is emptied for both commands. The colour is passed in because it
        // cannot be worked out from the empty cell: zustand() would answer red for own use too.
        model_->setZelle(row, EinzelfahrtenModel::kVertrag, QString());
        model_->setFarbe(row, farbe);
    }
}

void Mautabrech::deleteZuordnung() {
    // Red, as the trips have no contract from now on.
    zuordnungAufheben("deleteVertragZuordnung", kRot);
}

void Mautabrech::setEigenbedarf() {
    // Blue, the colour that zustand() gives the contract code -1.
    zuordnungAufheben("doSetEigenbedarf", kBlau);
}

void Mautabrech::automatischeZuordnung() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("MautController"),
                              QStringLiteral("autoVertragsZuordnung"));
    // The question appears only when the date box is ticked and a date is set. Answering no does
    // not cancel: the assignment then runs without a date limit.
    if (checkDatum_->isChecked() && !mautDatum_->text().isEmpty() &&
        ZTBox().show(QStringLiteral("Soll die automatische Vertragszuordnung nur bis zum "
                                    "ausgewählten Datum erfolgen?"),
                     ZTBox::vbYesNo, QStringLiteral("Datum berücksichtigen?")) == ZTBox::vbYes)
        request->addParameter(QStringLiteral("mautdatum"), mautDatum_->text());
    request->process();
    // Without an answer there is no count to report, so neither a message nor a new search
    // follows.
    if (!request->hasData || !request->dataset || request->dataset->RecordCount() == 0)
        return;
    request->dataset->MoveFirst();
    const QString zugeordnet = request->dataset->text(QStringLiteral("zugeordnet"));
    // The count comes as text and is read by its leading number; the message itself shows the text
    // as the server sent it.
    if (Module4::leadingNumber(zugeordnet) > 0)
        ZTBox().show(QStringLiteral("Anzahl der zugeordneten Einzelfahrten"), ZTBox::vbOKOnly,
                     QStringLiteral("Zuodnung durchgeführt!"), zugeordnet);
    else
        ZTBox().show(
            QStringLiteral("Es konnten keine automatischen Zuordnungen vorgenommen werden."),
            ZTBox::vbOKOnly, QStringLiteral("Keine Zuordnung möglich!"));
    // Runs after both messages, with the filters as they stand, so the list shows the new
    // assignments. As a normal search it may ask its question about a long query again.
    searchTrips();
}

bool Mautabrech::eventFilter(QObject *watched, QEvent *event) {
    // Reacts when the right button is released over a list that has trips; an empty list opens no
    // menu. Returning true ends the handling of the event here, while other events go on to the
    // base class.
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton && model_->rowCount() > 0) {
        // The main window builds the menu, so without one the click is taken and nothing opens.
        if (HauptInterface *haupt = mainWindow())
            haupt->showPopupMenu(QStringLiteral("mautmenu1"));
        return true;
    }
    return ZTWindow::eventFilter(watched, event);
}
