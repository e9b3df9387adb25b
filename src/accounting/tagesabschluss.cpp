/*
 * Builds the closing window with its three pages and runs the check of a year's invoices. The
 * first page turns on that check: it fills the two models, sets the counts, proposes the month and
 * turns the export button on, while a change of year clears the models and turns the button off.
 * Double-clicks lead from a listed invoice to the window where it can be mended. The second page
 * hands a listed batch's id to the same export that the first page calls with 0 for a new batch.
 */
#include "accounting/tagesabschluss.h"

#include "accounting/accountingui.h"
#include "accounting/invoicecheck.h"
#include "accounting/invoicelistmodel.h"
#include "core/eingabeart.h"
#include "core/session.h"
#include "core/today.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "platform/widgets/forms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

using accounting::pushButton;

namespace {

// The view does not own the model; the window does, as the models are created with it as parent.
// Uniform row heights spare the view from measuring each row, which counts with a long year of
// invoices. Whole rows are selected, since the double-click handlers look at the row alone.
QTreeView *invoiceView(QWidget *parent, const char *name, InvoiceListModel *model) {
    auto *view = new QTreeView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->header()->setSectionsMovable(false);
    return view;
}

QLineEdit *countBox(QWidget *parent, const char *name) {
    QLineEdit *box = forms::lineBox(parent, QString::fromLatin1(name), forms::Look::ReadOnly);
    box->setMaximumWidth(120);
    return box;
}

} // namespace

Tagesabschluss::Tagesabschluss()
    : ZTWindow(QStringLiteral("Tagesabschluss"), {12600, 8700}) {
    setWindowTitle(QStringLiteral("Buchhaltungs-Export & Import"));
    setFixedBorder(true);
    auto *root = new QVBoxLayout(this);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    const struct {
        const char *caption, *key;
    } tabs[] = {{"neuer Vorlauf", "new_vorlauf"},
                {"Vorlauf History", "vorlauf_history"},
                {"OPOS Import", "opos_import"}};
    // Tab index and page index are one number: the table follows kNewBatchPage, kHistoryPage and
    // kImportPage, and the pages are added below in the same order. A tab moved here without its
    // page would show another page's content.
    for (const auto &t : tabs) {
        const int i = tabs_->addTab(QString::fromUtf8(t.caption));
        tabs_->setTabData(i, QString::fromLatin1(t.key));
    }
    pages_ = new QStackedWidget(this);
    pages_->addWidget(buildNewBatchPage());
    pages_->addWidget(buildHistoryPage());
    pages_->addWidget(buildImportPage());
    root->addWidget(tabs_);
    root->addWidget(pages_, 1);
    // A click on the history tab loads the batch list each time, also when
    // the tab is already the current one.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
        // Qt reports -1 for a click beside the tabs.
        if (index >= 0)
            showPage(index);
    });
}

QWidget *Tagesabschluss::buildNewBatchPage() {
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("new_vorlauf"));
    auto *layout = new QVBoxLayout(page);

    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("Jahr"), page));
    QPushButton *back = pushButton(page, "jahr_zurueck", "<");
    year_ = new QLineEdit(page);
    year_->setObjectName(QStringLiteral("jahr"));
    year_->setReadOnly(true);
    year_->setAlignment(Qt::AlignCenter);
    year_->setMaximumWidth(80);
    QPushButton *forward = pushButton(page, "jahr_vor", ">");
    QPushButton *check = pushButton(page, "pruefen", "überprüfen");
    for (QWidget *w : {static_cast<QWidget *>(back), static_cast<QWidget *>(year_),
                       static_cast<QWidget *>(forward), static_cast<QWidget *>(check)})
        yearRow->addWidget(w);
    yearRow->addStretch(1);
    layout->addLayout(yearRow);

    // Both models must exist before the groups table below, which copies their pointers. The boxes
    // and views are made only in its loop, so the table holds the addresses of those members
    // instead.
    okModel_ = new InvoiceListModel({QStringLiteral("Nr."), QStringLiteral("Datum"),
                                     QStringLiteral("Kundennr."), QStringLiteral("Kunde"),
                                     QStringLiteral("Kennzeichen")},
                                    this);
    // The same columns plus the error text, which openFaulty finds by its fixed column number; a
    // column put in before it would shift it.
    errorModel_ = new InvoiceListModel({QStringLiteral("Nr."), QStringLiteral("Datum"),
                                        QStringLiteral("Kundennr."), QStringLiteral("Kunde"),
                                        QStringLiteral("Kennzeichen"), QStringLiteral("Fehler")},
                                       this);
    const struct {
        const char *title, *count, *list;
        InvoiceListModel *model;
        QLineEdit **countBox;
        QTreeView **view;
    } groups[] = {
        {"Fehlerfreie Datensätze", "anzahl_ok", "rechnungen_ok", okModel_, &okCount_, &okList_},
        {"Fehlerhafte Datensätze", "anzahl_error", "rechnungen_error", errorModel_, &errorCount_,
         &errorList_}};
    for (const auto &g : groups) {
        auto *box = new QGroupBox(QString::fromUtf8(g.title), page);
        auto *grid = new QGridLayout(box);
        *g.countBox = countBox(box, g.count);
        grid->addWidget(new QLabel(QStringLiteral("Anzahl"), box), 0, 0);
        grid->addWidget(*g.countBox, 0, 1);
        grid->setColumnStretch(2, 1);
        *g.view = invoiceView(box, g.list, g.model);
        grid->addWidget(*g.view, 1, 0, 1, 3);
        layout->addWidget(box, 1);
    }

    auto *batch = new QGroupBox(QStringLiteral("Vorlauf"), page);
    auto *batchRow = new QHBoxLayout(batch);
    batchRow->addWidget(new QLabel(QStringLiteral("für Monat"), batch));
    month_ = new QLineEdit(batch);
    month_->setObjectName(QStringLiteral("monat"));
    forms::setMaxLength(month_, 2);
    month_->setMaximumWidth(50);
    batchRow->addWidget(month_);
    export_ = pushButton(batch, "exportieren", "exportieren");
    batchRow->addWidget(export_);
    batchRow->addStretch(1);
    layout->addWidget(batch);

    connect(back, &QPushButton::clicked, this, [this] { changeYear(-1); });
    connect(forward, &QPushButton::clicked, this, [this] { changeYear(1); });
    connect(check, &QPushButton::clicked, this, &Tagesabschluss::checkInvoices);
    // 0 stands for no batch yet: the export then makes one from the year and month shown.
    connect(export_, &QPushButton::clicked, this, [this] { writeDatevKne(0); });
    connect(okList_, &QTreeView::doubleClicked, this, &Tagesabschluss::openFaultless);
    connect(errorList_, &QTreeView::doubleClicked, this, &Tagesabschluss::openFaulty);
    return page;
}

QWidget *Tagesabschluss::buildHistoryPage() {
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("vorlauf_history"));
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("exportierte Vorläufe"), page), 0, 0);
    batches_ = accounting::makeList(
        page, "vorlauf_list",
        {QStringLiteral("Nr."), QStringLiteral("Datum"), QStringLiteral("Erstellt durch")});
    grid->addWidget(batches_, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Vorlaufdaten"), page), 2, 0);
    batchRows_ = accounting::makeList(page, "vorlauf_daten",
                                      {QStringLiteral("Rechnungsnr"), QStringLiteral("Sollkonto"),
                                       QStringLiteral("Habenkonto"), QStringLiteral("Betrag"),
                                       QStringLiteral("Datum"), QStringLiteral("Kostenstelle"),
                                       QStringLiteral("Kostenstelle 2")});
    grid->addWidget(batchRows_, 3, 0);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(3, 2);

    // The loop keeps this order in made, and the code after it relies on it: 0 prints, 1 exports
    // the bookings, 2 exports the documents.
    const struct {
        const char *name, *tip;
        QStyle::StandardPixmap icon;
        const char *theme;
    } buttons[] = {
        {"btnPrintVorlauf", "Vorlaufdaten drucken", QStyle::SP_FileDialogDetailedView,
         "document-print"},
        {"btnExportBuchungen", "Buchungen exportieren", QStyle::SP_DialogSaveButton,
         "document-export"},
        {"btnExportBelege", "Belege exportieren", QStyle::SP_DirOpenIcon, "folder-download"}};
    auto *column = new QVBoxLayout;
    QToolButton *made[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QToolButton(page);
        b->setObjectName(QString::fromLatin1(buttons[i].name));
        b->setToolTip(QString::fromUtf8(buttons[i].tip));
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(buttons[i].theme),
                                    style()->standardIcon(buttons[i].icon)));
        b->setIconSize({32, 32});
        column->addWidget(b);
        made[i] = b;
    }
    column->addStretch(1);
    // The button column starts beside the batch list in row 1 and spans three rows, down to the
    // booking rows in row 3.
    grid->addLayout(column, 1, 1, 3, 1);
    printButton_ = made[0];
    exportButtons_ = {made[1], made[2]};

    // Uses the silent selectedBatch, so a double-click without a selected batch does nothing; the
    // buttons use chosenBatch, which tells the user what is missing.
    connect(batches_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (const QString id = selectedBatch(); !id.isEmpty())
            showBatchRows(id);
    });
    connect(made[0], &QToolButton::clicked, this, &Tagesabschluss::printBatch);
    connect(made[1], &QToolButton::clicked, this, [this] {
        if (const auto id = chosenBatch())
            writeDatevKne(*id);
    });
    connect(made[2], &QToolButton::clicked, this, [this] {
        if (const auto id = chosenBatch())
            exportBatchDocuments(*id);
    });
    return page;
}

QWidget *Tagesabschluss::buildImportPage() {
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("opos_import"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    import_ = new WebView(page);
    import_->setObjectName(QStringLiteral("WebBrowser1"));
    layout->addWidget(import_);
    return page;
}

// Sets the start state: the current year, the first page and an export button that stays off until
// a check finds faultless invoices. January is just a start value, which such a check replaces
// with the earliest month it finds.
void Tagesabschluss::onLoad() {
    year_->setText(QString::number(today().year()));
    showPage(kNewBatchPage);
    month_->setText(QStringLiteral("01"));
    export_->setEnabled(false);
    // The import page loads once, when the window opens.
    ZTConsumer().displayWeb(import_, QStringLiteral("BuchhaltungController"),
                            QStringLiteral("doImport"), QStringLiteral("False"));
}

int Tagesabschluss::currentPage() const {
    return pages_->currentIndex();
}

// The single way to change pages. Setting the tab from here does not come back through the
// constructor's handler, as Qt emits tabBarClicked for clicks alone. The history is fetched on
// each call, so calling this again for the page already shown refreshes the list.
void Tagesabschluss::showPage(int page) {
    if (tabs_->currentIndex() != page)
        tabs_->setCurrentIndex(page);
    pages_->setCurrentIndex(page);
    if (page == kHistoryPage)
        loadHistory();
}

// Steps the year by the given amount, so 2024 with -1 becomes 2023; a text that is no number
// counts as 0. The listed invoices belong to the year left behind, so they go, and the export
// stays off until the new year is checked. Without that, a batch could be made for a year nobody
// has checked.
void Tagesabschluss::changeYear(int by) {
    year_->setText(QString::number(Module4::ganzeZahl(year_->text()).value_or(0) + by));
    export_->setEnabled(false);
    okModel_->clear();
    errorModel_->clear();
}

// Asks the server about the year shown and splits its reply into the two lists. This is the one
// place that turns the export on, and only when at least one invoice is faultless. The local
// export calls it again when it is through, so that the lists show the state after the export.
void Tagesabschluss::checkInvoices() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("BuchhaltungController"),
                              QStringLiteral("doRechnungslauf"));
    request->addParameter(QStringLiteral("year"), year_->text());
    request->process();
    if (request->hasError) {
        okCount_->setText(QStringLiteral("0"));
        return;
    }
    if (!request->hasData || !request->dataset) {
        okCount_->setText(QStringLiteral("0"));
        errorCount_->setText(QStringLiteral("0"));
        return;
    }
    const accounting::InvoiceCheck result =
        accounting::splitInvoiceCheck(*request->dataset, *okModel_, *errorModel_);
    okCount_->setText(QString::number(result.faultless));
    errorCount_->setText(QString::number(result.faulty));
    if (result.faultless > 0) {
        // Padded to the two digits the box shows: month 3 becomes "03". A month the user typed
        // before the check is replaced.
        month_->setText(QStringLiteral("%1").arg(result.earliestMonth, 2, 10, QLatin1Char('0')));
        export_->setEnabled(true);
    }
}

void Tagesabschluss::openFaultless(const QModelIndex &index) {
    if (!index.isValid() || okModel_->rowCount() == 0)
        return;
    accounting::callWindow(QStringLiteral("showrechnung"), QStringLiteral("rechshow"),
                           Variant(okModel_->key(index.row())));
}

// Where the fault is mended decides which window opens. A missing debtor account leads to the
// invoice, by the row's key. For other errors the hidden value names a vehicle: " 42 " is trimmed
// and opens vehicle 42, while a value that is no valid id goes to refuseOpen as it stands. The
// test compares the whole error text, so a changed wording would send such rows to the vehicle
// branch.
void Tagesabschluss::openFaulty(const QModelIndex &index) {
    if (!index.isValid() || errorModel_->rowCount() == 0)
        return;
    const int row = index.row();
    if (errorModel_->text(row, accounting::kErrorColumn) == u"Debitorenkonto fehlt") {
        accounting::callWindow(QStringLiteral("showrechnung"), QStringLiteral("rechshow"),
                               Variant(errorModel_->key(row)));
        return;
    }
    if (const auto vehicle = windows::parseId(Variant(errorModel_->hidden(row).trimmed())))
        accounting::callWindow(QStringLiteral("Fahrzeugverwaltung"), QStringLiteral("showFz"),
                               Variant(QString::number(*vehicle)));
    else
        accounting::refuseOpen(errorModel_->hidden(row));
}
