/*
 * Builds a search window for purchase requests, turns its filters into one server query and fills
 * the list from the reply. The object names given to the controls are also the lookup keys and,
 * for the four text filters, the parameter names, so a box renamed here drops out of the query
 * unless the search is changed with it. Loading puts the filters at their starting values before
 * the window is handed out, but sends no query. A double-click takes the id from the row's tag and
 * passes it to a new request window.
 */
#include "sales/kaufanfragen_list.h"

#include "core/dialog.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/today.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "sales/kaufanfrage.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// In column order: "firma" stands third here and "Firma" is the third header in buildControls. A
// column added or moved there needs the same change here.
const char *const kFields[] = {"id", "datum", "firma", "strasse", "plz", "ort"};
// The position is the status sent to the server: "In Bearbeitung" goes out as 1, "Abgeschlossen
// ohne Kaufabschluss" as 3. Reordering the captions changes what is searched for.
const char *const kStates[] = {"Neu", "In Bearbeitung", "Abgeschlossen mit Kaufabschluss",
                               "Abgeschlossen ohne Kaufabschluss", "Alle"};
// Position of "Alle" in kStates, which the search recognises by index. It must move along when a
// state is inserted before it.
constexpr int kAll = 4;

} // namespace

kaufanfragen_list *kaufanfragen_list::instance() {
    auto *w = ZTWindow::shared<kaufanfragen_list>();
    w->ensureLoaded();
    return w;
}

kaufanfragen_list::kaufanfragen_list()
    : ZTWindow(QStringLiteral("kaufanfragen_list"), {9105, 6780}) {
    setWindowTitle(QStringLiteral("Kaufanfragen verwalten"));
    setFixedBorder(true);
    buildControls();
}

void kaufanfragen_list::buildControls() {
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    QAction *search = forms::addButton(toolbar, "suchen", QString(), imageListIcon("search"),
                                       QStringLiteral("Suchen"));
    QAction *create = forms::addButton(toolbar, "new", QString(), imageListIcon("new"),
                                       QStringLiteral("Neue Kaufanfrage erfassen"));
    // Without a picture a key still needs something to show.
    for (QAction *a : {search, create})
        if (a->icon().isNull())
            a->setText(a->toolTip());
    root->addWidget(toolbar);

    auto *filters = new QGridLayout;
    filters->setContentsMargins(Module4::twipsToPixelX(120), Module4::twipsToPixelY(60),
                                Module4::twipsToPixelX(120), 0);
    // Return in one of these boxes starts the same search as the toolbar button.
    const auto line = [this](const char *name) {
        QLineEdit *e = forms::lineBox(this, QString::fromLatin1(name));
        connect(e, &QLineEdit::returnPressed, this, &kaufanfragen_list::anfragenSuchen);
        return e;
    };
    // The second name of each pair is the object name and the parameter name; anfragenSuchen
    // repeats these four.
    const std::pair<const char *, const char *> boxes[] = {
        {"Nummer", "id"}, {"Kundennr.:", "id_kunde"}, {"Firma", "firma"}, {"PLZ", "plz"}};
    int r = 0;
    for (const auto &[caption, name] : boxes) {
        filters->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        filters->addWidget(line(name), r, 1);
        ++r;
    }

    auto *statusFrame = new QGroupBox(QStringLiteral("Status"), this);
    auto *statusLayout = new QVBoxLayout(statusFrame);
    status_ = new QComboBox(statusFrame);
    status_->setObjectName(QStringLiteral("Combo2"));
    for (const char *s : kStates)
        status_->addItem(QString::fromUtf8(s));
    statusLayout->addWidget(status_);
    auto *yearFrame = new QGroupBox(QStringLiteral("Zeitraum"), this);
    auto *yearLayout = new QVBoxLayout(yearFrame);
    years_ = new QComboBox(yearFrame);
    years_->setObjectName(QStringLiteral("Combo1"));
    // Editable, so a year outside the five offered can be typed; the search sends the text and not
    // the index.
    years_->setEditable(true);
    yearLayout->addWidget(years_);
    auto *tenantFrame = new QGroupBox(QStringLiteral("Mandant"), this);
    auto *tenantLayout = new QHBoxLayout(tenantFrame);
    mandant_ = new QLineEdit(tenantFrame);
    mandant_->setObjectName(QStringLiteral("mandant"));
    // Blocks typing only. Code can still set or clear the box, which is how the two buttons beside
    // it work.
    mandant_->setReadOnly(true);
    forms::setPaletteColour(mandant_, forms::kLightYellow);
    auto *select = new QPushButton(QStringLiteral("..."), tenantFrame);
    select->setObjectName(QStringLiteral("btnMandantSelect"));
    auto *remove = new QPushButton(QStringLiteral("x"), tenantFrame);
    remove->setObjectName(QStringLiteral("btn_removeMandant"));
    for (QPushButton *b : {select, remove}) {
        // The fixed policy keeps the row from stretching the buttons, and the minimum leaves 16
        // pixels beside the caption.
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    }
    removeMandant_ = remove;
    tenantLayout->addWidget(mandant_, 1);
    tenantLayout->addWidget(select);
    tenantLayout->addWidget(remove);
    // The status and year frames span rows 0 and 1, the tenant frame rows 2 and 3 across both
    // their columns, level with the four filter rows.
    filters->addWidget(statusFrame, 0, 2, 2, 1);
    filters->addWidget(yearFrame, 0, 3, 2, 1);
    filters->addWidget(tenantFrame, 2, 2, 2, 2);
    filters->setColumnStretch(1, 1);
    filters->setColumnStretch(2, 1);
    filters->setColumnStretch(3, 1);
    root->addLayout(filters);

    list_ = forms::reportList(this, QStringLiteral("ListView1"),
                              {{QStringLiteral("Nr."), 1200},
                               {QStringLiteral("Datum")},
                               {QStringLiteral("Firma")},
                               {QStringLiteral("Strasse")},
                               {QStringLiteral("PLZ")},
                               {QStringLiteral("Ort")}});
    root->addWidget(list_, 1);

    connect(search, &QAction::triggered, this, &kaufanfragen_list::anfragenSuchen);
    connect(create, &QAction::triggered, this, [] { Kaufanfrage::create()->createKaufanfrage(); });
    connect(select, &QPushButton::clicked, this, [this] {
        const Variant choice = Module4::selectUserMandant(this);
        // A cancelled choice leaves the tenant as it was.
        if (SelectionArray::isChosen(choice))
            mandant_->setText(SelectionArray::label(choice));
    });
    connect(remove, &QPushButton::clicked, mandant_, &QLineEdit::clear);
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { open(item); });
}

void kaufanfragen_list::onLoad() {
    status_->setCurrentIndex(0);
    const int year = today().year();
    // Emptied first, so a repeated load does not list the years twice. The loop then offers five
    // years, two on each side of the current one.
    years_->clear();
    for (int y = year - 2; y <= year + 2; ++y)
        years_->addItem(QString::number(y));
    years_->setCurrentText(QString::number(year));
    const bool admin = session().isAdmin;
    // An administrator starts with no tenant and can clear the box again; others start with the
    // tenant from their settings and do not see the clear button.
    mandant_->setText(admin ? QString() : settingsStore().text(QStringLiteral("user:mandant")));
    removeMandant_->setVisible(admin);
}

QAction *kaufanfragen_list::button(const QString &key) const {
    return findChild<QAction *>(key);
}

QString kaufanfragen_list::text(const char *name) const {
    // A name without a line box reads as empty, so the search leaves it out.
    const auto *e = findChild<QLineEdit *>(QString::fromLatin1(name));
    return e ? e->text() : QString();
}

void kaufanfragen_list::anfragenSuchen() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("KaufanfrageController"),
                              QStringLiteral("doGetList"));
    // Emptied before the query goes out, so a search without a hit leaves no rows of the previous
    // one.
    list_->clear();
    // Empty boxes send no parameter, whereas year and tenant below are sent even when empty.
    for (const char *name : {"id", "id_kunde", "firma", "plz"})
        if (const QString t = text(name); !t.isEmpty())
            request->addParameter(QString::fromLatin1(name), t);
    // "Alle" sends no status at all; with "Neu" the parameter is 0, which is a real filter value.
    if (status_->currentIndex() != kAll)
        request->addParameter(QStringLiteral("status"), QString::number(status_->currentIndex()));
    request->addParameter(QStringLiteral("zeitraum"), years_->currentText());
    request->addParameter(QStringLiteral("mandant"), mandant_->text());
    request->process();
    if (!request->hasData) {
        ZTBox().show(QStringLiteral("Keine Anfrage gefunden!"), 0, QStringLiteral("Hinweis"));
        return;
    }
    QStringList fields;
    for (const char *f : kFields)
        fields << QString::fromLatin1(f);
    request->fillListView(list_, fields, QStringLiteral("id"));
    // Sorted after each search, never by a header click.
    list_->header()->setSectionsClickable(false);
}

void kaufanfragen_list::open(QTreeWidgetItem *item) {
    if (!item || list_->topLevelItemCount() == 0)
        return;
    // A row whose tag holds no readable id opens nothing.
    const auto id = windows::parseId(Variant(itemTag(item).trimmed()));
    if (!id)
        return;
    // Each call creates another window, so several requests can be open side by side.
    Kaufanfrage::create()->showAnfrage(Variant(QString::number(*id)));
}
