/*
 * Builds the search window for warranty claims and runs its requests. The constructor creates the
 * controls, onLoad fills the years and partners, and addFilter turns the controls into request
 * parameters for both search and export. A successful search passes its answer to showAnswer,
 * which fills the list and the totals from the same reply. Ticked partners are stored in the
 * settings by a search and ticked again by the next onLoad. A double-click marks a row and opens
 * its claim through the id kept in the row's tag.
 */
#include "distribution/aftersales/vertriebgarantieliste.h"

#include "core/bigarray.h"
#include "core/jsonbag.h"
#include "core/today.h"
#include "core/windows.h"
#include "distribution/aftersales/listfiles.h"
#include "distribution/resttree.h"
#include "net/binding.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/ztnetconsumer.h"
#include "platform/registry/registry.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One check box of a filter group. The index becomes part of the object name, as in "status(4)",
// and the key in the group's map, so it must be unique within a group but may have gaps. The tag
// is the value sent to the server; addBoxValues would split a tag with commas into several values.
struct Box {
    int index;
    const char *caption;
    const char *tag;
    bool checked;
};
// Open, inquired and in-progress claims are ticked at the start, so a first search leaves out the
// claims already decided.
constexpr Box kStatus[] = {{0, "Offen", "pending", true},
                           {1, "Antrag abgelehnt", "rejected", false},
                           {2, "Antrag teilweise genehmigt", "partly_approved", false},
                           {4, "Rückfrage", "inquire", true},
                           {5, "Antrag genehmigt", "approved", false},
                           {6, "In Bearbeitung", "in_progress", true}};
constexpr Box kCases[] = {{0, "Service Contract", "service_contract", true},
                          {3, "Warranty Pre Approval", "warranty_pre_approval", true},
                          {7, "Warranty", "warranty", true},
                          {8, "Good Will", "gw", true},
                          {9, "FSA", "fsa", true},
                          {10, "Spare Parts Warranty", "spare_parts_warranty", true},
                          {11, "RSA", "rsa", true}};
// "rejected" is also a claim status; the two do not mix because the groups are sent under
// different parameter names.
constexpr Box kPayments[] = {{0, "Nicht erhalten", "notsettled", true},
                             {1, "in Prüfung", "invoiced", true},
                             {2, "Bezahlt", "payed", true},
                             {3, "Nicht freigegeben", "notreleased", true},
                             {4, "Freigegeben", "released", true},
                             {5, "Abgelehnt", "rejected", true}};

// Adds the parameter once per value, so two ticked boxes give two entries of the same name. A
// group with nothing ticked adds no parameter. The map yields the boxes in order of their index,
// and empty parts of a tag are dropped.
void addBoxValues(ZTNetConsumer &net, const char *parameter,
                  const std::map<int, QCheckBox *> &boxes) {
    for (const auto &[index, box] : boxes)
        if (box->isChecked())
            for (const QString &v : controlTag(box).split(u',', Qt::SkipEmptyParts))
                net.addParam(QString::fromLatin1(parameter), v);
}

} // namespace

// Creates and connects the controls without loading data; the partner list and the years stay
// empty until onLoad.
VertriebGarantieListe::VertriebGarantieListe()
    : ZTWindow(QStringLiteral("VertriebGarantieListe"), {16000, 9000}) {
    setWindowTitle(QStringLiteral("Garantieanträge"));
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(aftersales::toolAction(bar, "search", "Suchen", "search", "Garantieantrag suchen"),
            &QAction::triggered, this, &VertriebGarantieListe::search);
    connect(aftersales::toolAction(bar, "export", "Exportieren", "excel",
                                   "Liste nach Excel exportieren"),
            &QAction::triggered, this, &VertriebGarantieListe::exportList);
    outer->addWidget(bar);

    auto *filters = new QHBoxLayout;
    // Creates a framed group from one of the tables above and records its boxes in the given map,
    // which addFilter reads later.
    const auto group = [this, filters](const char *caption, const char *name, const auto &specs,
                                       std::map<int, QCheckBox *> &out, int perColumn) {
        QGroupBox *frame = forms::groupFrame(this, QString::fromUtf8(caption));
        auto *g = new QGridLayout(frame);
        int i = 0;
        for (const Box &b : specs) {
            QCheckBox *box = forms::checkBox(
                frame, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(b.index),
                QString::fromUtf8(b.caption));
            setControlTag(box, QLatin1String(b.tag));
            box->setChecked(b.checked);
            // Fills downwards first, then starts a new column: with six per column, a seventh box
            // would land in row 0 of column 1. The calls below pass the size of their table, so
            // each group is a single column.
            g->addWidget(box, i % perColumn, i / perColumn);
            out[b.index] = box;
            ++i;
        }
        filters->addWidget(frame);
    };
    group("Status", "status", kStatus, status_, 6);
    group("Antragsart", "warrantyCase", kCases, warrantyCase_, 7);
    group("Rechnungsstatus", "paymentStatus", kPayments, paymentStatus_, 6);

    partnerList_ = aftersales::reportList(this, QStringLiteral("partnerList"), {{"Partner", 2500}});
    // A click on the header has no function here.
    partnerList_->header()->setSectionsClickable(false);
    // A partner's name is as long as a company's.
    partnerList_->setMinimumWidth(28 * partnerList_->fontMetrics().averageCharWidth());
    filters->addWidget(partnerList_, 1);

    QGroupBox *texts = forms::groupFrame(this, QStringLiteral("Suche"));
    auto *tg = new QGridLayout(texts);
    ewClaimNumber_ = forms::lineBox(texts, QStringLiteral("ew_claim_number"), forms::Look::Free);
    number_ = forms::lineBox(texts, QStringLiteral("number"), forms::Look::Free);
    zip_ = forms::lineBox(texts, QStringLiteral("zip"), forms::Look::Free);
    vin_ = forms::lineBox(texts, QStringLiteral("vin"), forms::Look::Free);
    partnerTransactionNumber_ =
        forms::lineBox(texts, QStringLiteral("partnerTransactionNumber"), forms::Look::Free);
    // Room to see what is typed: a chassis number, the others a little shorter.
    for (QLineEdit *box : {ewClaimNumber_, number_, zip_, vin_, partnerTransactionNumber_})
        box->setMinimumWidth((box == vin_ ? 18 : 10) * box->fontMetrics().averageCharWidth());
    forms::addRow(tg, QStringLiteral("EW Claim Number"), ewClaimNumber_);
    forms::addRow(tg, QStringLiteral("Antrag Nummer"), number_);
    forms::addRow(tg, QStringLiteral("Partner PLZ"), zip_);
    forms::addRow(tg, QStringLiteral("Fahrgestellnummer"), vin_);
    forms::addRow(tg, QStringLiteral("Vorgang Partner"), partnerTransactionNumber_);
    filters->addWidget(texts, 1);

    QGroupBox *period = forms::groupFrame(this, QStringLiteral("Zeitraum"));
    auto *pg = new QGridLayout(period);
    zeitraum_ = forms::checkBox(period, QStringLiteral("zeitraum"), QStringLiteral("Jahr"));
    yearselect_ = new QComboBox(period);
    yearselect_->setObjectName(QStringLiteral("yearselect"));
    // Editable, so a year outside the listed ones can be typed; addFilter sends the current text,
    // not the chosen index.
    yearselect_->setEditable(true);
    pg->addWidget(zeitraum_, 0, 0);
    pg->addWidget(yearselect_, 0, 1);
    // Builds a date field with a picker button beside it and stores the field in the member passed
    // by reference.
    const auto dateRow = [this, period, pg](const char *name, const char *label,
                                            QLineEdit *&field) {
        field = forms::lineBox(period, QLatin1String(name), forms::Look::Free);
        // Wide enough for a date written as year, month and day with hyphens, plus a little room
        // for the frame.
        field->setMinimumWidth(
            field->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 12);
        auto *row = new QWidget(period);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        // The field was created in the period box and moves into the row, so that it shares a
        // layout and a parent with its button.
        field->setParent(row);
        auto *b = new QToolButton(row);
        b->setObjectName(QStringLiteral("btn_") + QLatin1String(name));
        b->setText(QStringLiteral("..."));
        h->addWidget(field, 1);
        h->addWidget(b);
        forms::addRow(pg, QString::fromUtf8(label), row);
        // The click comes long after this lambda has returned, so the handler keeps a copy of the
        // pointer and no reference to the parameter.
        QLineEdit *target = field;
        connect(b, &QToolButton::clicked, this,
                [target] { Module4::pickDateToTextBox(target, true, false); });
    };
    dateRow("dateFrom", "Datum ab", dateFrom_);
    dateRow("dateTo", "Datum bis", dateTo_);
    filters->addWidget(period);
    outer->addLayout(filters);

    // The ten columns must stay in the same order and number as the field list in showAnswer,
    // which fills them by position.
    list_ = aftersales::reportList(this, QStringLiteral("ListView1"),
                                   {{"", 500},
                                    {"VIN", 2200},
                                    {"Antragsnummer", 1200},
                                    {"Antragsart", 1300},
                                    {"Mandant", 2300},
                                    {"Datum", 1800},
                                    {"Status", 1800},
                                    {"Rechnungs-Status", 1800},
                                    {"€ genehmigt", 1800},
                                    {"€ beantragt", 1800}});
    outer->addWidget(list_, 1);
    // The clicked item and column are not passed on; openRow works with the current item, which
    // the double-click has already set.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &VertriebGarantieListe::openRow);

    auto *totals = new QHBoxLayout;
    // Locked boxes for results; showAnswer writes them after a successful search.
    const auto total = [this, totals](const char *name, const char *label) {
        auto *g = new QGridLayout;
        QLineEdit *box = forms::lineBox(this, QLatin1String(name), forms::Look::Locked);
        forms::addRow(g, QString::fromUtf8(label), box);
        totals->addLayout(g);
        return box;
    };
    cntClaims_ = total("cntClaims", "Anzahl Anträge");
    sumAmount_ = total("sumAmount", "Summe Freigabe");
    sumTotal_ = total("sumTotal", "Summe Total");
    totals->addStretch(1);
    outer->addLayout(totals);
}

// Fills the year box and the partner list, clearing both first, so that a repeated call does not
// add entries twice.
void VertriebGarantieListe::onLoad() {
    const int year = today().year();
    yearselect_->clear();
    for (int y = year - 5; y <= year; ++y)
        yearselect_->addItem(QString::number(y));
    // The loop adds six years, from five years back to the current one, so index 5 is the current
    // year. It has an effect on the search once the year box is ticked.
    yearselect_->setCurrentIndex(5);
    QList<Variant> remembered;
    // The stored text has a comma after each id, so "3,7," splits into "3", "7" and an empty last
    // entry.
    for (const QString &id :
         getSetting(QStringLiteral("WarrantyClaimsFilter"), QStringLiteral("Partner")).split(u','))
        remembered << Variant(id);
    partnerList_->clear();
    // Without a tenant list the partner list stays empty, and addFilter then sends no partner.
    if (const std::shared_ptr<Recordset> tenants = Module4::getMandantList()) {
        for (; !tenants->eof(); tenants->MoveNext()) {
            auto *item = new QTreeWidgetItem(partnerList_);
            item->setText(0, tenants->value(QStringLiteral("mandant")).toString());
            const QString id = tenants->value(QStringLiteral("mandantid")).toString();
            // The id is kept in the tag because the visible text is just the name; addFilter sends
            // and remembers the tag.
            setItemTag(item, id);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Module4::inArray(Variant(id), remembered) ? Qt::Checked
                                                                             : Qt::Unchecked);
        }
    }
    // Has to follow the loop, as the width depends on the names just added.
    widenToContents(partnerList_);
}

// Adds the set filters to the request and returns the ticked partner ids, each followed by a
// comma, in the form onLoad splits again. Controls that are empty or not ticked add nothing.
// Storing the returned text is left to the caller.
QString VertriebGarantieListe::addFilter(ZTNetConsumer &net, bool withZip) const {
    addBoxValues(net, "filter[status][]", status_);
    addBoxValues(net, "filter[warrantyCase][]", warrantyCase_);
    addBoxValues(net, "filter[paymentStatus][]", paymentStatus_);
    QString memory;
    for (int i = 0; i < partnerList_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = partnerList_->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        net.addParam(QStringLiteral("filter[idMandant][]"), itemTag(item));
        memory += itemTag(item) + u',';
    }
    const std::pair<const char *, QLineEdit *> texts[] = {
        {"filter[ewClaimNumber]", ewClaimNumber_},
        {"filter[number]", number_},
        {"filter[zip]", zip_},
        {"filter[vin]", vin_},
        {"filter[partnerTransactionNumber]", partnerTransactionNumber_}};
    for (const auto &[parameter, box] : texts) {
        // Export passes false here, so a typed postcode narrows the list on screen but not the
        // exported file.
        if (!withZip && box == zip_)
            continue;
        // Text goes out as typed, without trimming or checking.
        if (!box->text().isEmpty())
            net.addParam(QString::fromLatin1(parameter), box->text());
    }
    // The year and the two dates are independent of each other; when both are filled in, both are
    // sent.
    if (zeitraum_->isChecked())
        net.addParam(QStringLiteral("filter[year]"), yearselect_->currentText());
    if (!dateFrom_->text().isEmpty())
        net.addParam(QStringLiteral("filter[startDate]"), dateFrom_->text());
    if (!dateTo_->text().isEmpty())
        net.addParam(QStringLiteral("filter[endDate]"), dateTo_->text());
    return memory;
}

// The partner ticks are saved before the request, so they are remembered even when it fails. A
// failed request leaves the previous rows and totals on screen.
void VertriebGarantieListe::search() {
    ZTNetConsumer net;
    const QString memory = addFilter(net, true);
    saveSetting(QStringLiteral("WarrantyClaimsFilter"), QStringLiteral("Partner"), memory);
    net.request(QStringLiteral("qfleet/warranty/claim"));
    if (!net.Success())
        return;
    showAnswer(net);
}

void VertriebGarantieListe::showAnswer(ZTNetConsumer &net) {
    BigArray translate;
    // The keys are field names from the column list below; the values name the translations for
    // their codes. A new coded column needs an entry here as well.
    translate.set(QStringLiteral("status"), QStringLiteral("QFleetWarrantyClaimStatus"));
    translate.set(QStringLiteral("paymentStatus"), QStringLiteral("PaymentStatus"));
    translate.set(QStringLiteral("warrantyCase"), QStringLiteral("QFleetWarrantyCase"));
    // Fields are matched to the columns of the list by position. The "id" field is passed
    // separately, as openRow needs it in the row's tag to find the claim.
    net.fillListView(
        list_,
        {QStringLiteral("::rowcount"), QStringLiteral("vehicleVin"), QStringLiteral("number"),
         QStringLiteral("warrantyCase"), QStringLiteral("mandant.label"), QStringLiteral("date"),
         QStringLiteral("status"), QStringLiteral("paymentStatus"),
         QStringLiteral("releasedAmount__WAEHRUNG__"), QStringLiteral("totalAmount__WAEHRUNG__")},
        QStringLiteral("id"), true, translate);
    const std::shared_ptr<jsonBag> reply = net.getJson();
    // Sums are kept as scaled integers, so adding many amounts brings no floating-point drift.
    qint64 released = 0;
    qint64 requested = 0;
    int count = 0;
    // A missing reply or one that is not an array shows a count and sums of zero.
    if (reply && reply->IsArray()) {
        // This counts the entries of the reply, including one that is not a record and is skipped
        // in the sums below.
        count = reply->Count();
        for (const Variant &v : reply->NewEnum()) {
            const auto row = jsonBag::fromVariant(v);
            if (!row)
                continue;
            // An amount that cannot be read adds 0 instead of stopping the sum.
            released += resttree::amountOf(row->Item("releasedAmount")).value_or(0);
            requested += resttree::amountOf(row->Item("totalAmount")).value_or(0);
        }
    }
    cntClaims_->setText(QString::number(count));
    sumAmount_->setText(resttree::plainAmount(released));
    sumTotal_->setText(resttree::plainAmount(requested));
}

void VertriebGarantieListe::exportList() {
    // An empty name ends the export before a request is made.
    QString file = aftersales::askExportFile(this);
    if (file.isEmpty())
        return;
    ZTNetConsumer net;
    // The returned partner ids are dropped, so an export does not change what the settings
    // remember. The filters are read afresh from the controls and may differ from those behind the
    // rows on screen.
    addFilter(net, false);
    // Asks the same address as the search for a spreadsheet instead of the data for the list.
    net.accept(QStringLiteral("xlsx"));
    net.download(QStringLiteral("qfleet/warranty/claim"), file, false);
}

// Does nothing without a current row. The row is marked before the claim is opened, so the mark
// tells that opening was tried, not that it succeeded.
void VertriebGarantieListe::openRow() {
    QTreeWidgetItem *item = list_->currentItem();
    if (!item || list_->topLevelItemCount() == 0)
        return;
    // The row shows that it was opened.
    for (int c = 0; c < list_->columnCount(); ++c) {
        // Starts from the cell's own font, so that other font settings of the column survive.
        QFont font = item->font(c);
        font.setBold(true);
        item->setFont(c, font);
    }
    item->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
    // The tag holds the claim's id.
    resttree::openRecord(QStringLiteral("new:VertriebGarantie"), QStringLiteral("showClaim"),
                         Variant(itemTag(item)), windowTitle());
}
