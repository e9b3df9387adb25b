/*
 * Shows one JSON configuration as number inputs and a two-column table and posts the edited whole
 * back to the path it was read from. The constructor builds the controls and keeps both buttons
 * locked; onLoad stores the answer in config_, lets fill copy it into the controls and only then
 * unlocks them. save runs the other way: it writes the controls into config_, sends it and takes
 * the answer as the new config_. The tag of a term input is also its JSON member name, so the same
 * lists of inputs serve for reading and writing.
 */
#include "distribution/sales/vertriebkonfiguration.h"

#include "core/betraganzeige.h"
#include "core/eingabeart.h"
#include "core/jsonbag.h"
#include "distribution/resttree.h"
#include "distribution/sales/amountgrid.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/numberedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Each term is at once a column heading and a JSON member name, so "36" here leads to the member
// "swap.36". The two lists cannot share a header row: 84 to 120 occur only here, while 30, 42, 54
// and 66 occur only among the surcharges.
const QStringList kSwapTerms = {"12", "24", "36", "48", "60", "72", "84", "96", "108", "120"};
const QStringList kSurchargeTerms = {"12", "24", "30", "36", "42", "48", "54", "60", "66", "72"};
const QString kPath = QStringLiteral("qfleet/finance/configuration");

// With limited set to false, minimum and maximum are ignored, so a caller may pass any two numbers
// for them.
NumberEdit *numberInput(QWidget *parent, const QString &name, int minimum, int maximum,
                        bool limited = true) {
    auto *e = new NumberEdit(parent);
    e->setObjectName(name);
    if (limited)
        resttree::limitRange(e, minimum, maximum);
    return e;
}

// A term row: the row label, then one input per term, each with its term in its tag.
void termRow(QGridLayout *grid, int row, const QString &label, const QString &name,
             const QStringList &terms, std::vector<NumberEdit *> &out) {
    // The grid must already be installed on a widget, because that widget becomes the parent of
    // the label and the inputs.
    QWidget *parent = grid->parentWidget();
    grid->addWidget(new QLabel(label, parent), row, 0);
    for (int i = 0; i < terms.size(); ++i) {
        // For the swap row, i = 2 gives an input named "swap(2)" with the tag "36" in grid column
        // 3; column 0 holds the row label. fill and save go by the tag, not by the index.
        NumberEdit *e = numberInput(parent, QStringLiteral("%1(%2)").arg(name).arg(i), -100, 100);
        setControlTag(e, terms[i]);
        // The width is measured on the lowest permitted number with three decimals, so it follows
        // the font.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-100,000")) + 12);
        grid->addWidget(e, row, i + 1);
        // The vector only refers to the input; the parent widget owns it.
        out.push_back(e);
    }
}

// Needs the same term list as the rows below it. Both put term i into column i + 1, and a
// different list would set headings over the wrong inputs.
void termHeader(QGridLayout *grid, int row, const QStringList &terms) {
    QWidget *parent = grid->parentWidget();
    grid->addWidget(new QLabel(QStringLiteral("Laufzeit Monate"), parent), row, 0);
    for (int i = 0; i < terms.size(); ++i) {
        auto *l = new QLabel(terms[i], parent);
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, row, i + 1);
    }
}

void put(NumberEdit *box, const Variant &v) {
    // Anything but a number leaves the input empty.
    box->setText(resttree::numberText(v));
}

// The way back from put: an input without a readable number becomes null and not 0, so a figure
// that was never set is not sent as zero.
Variant valueOf(const NumberEdit *box) {
    const auto n = Module4::lies(box).betrag();
    return n ? Variant::currency(*n) : Variant::null();
}

} // namespace

VertriebKonfiguration::VertriebKonfiguration()
    : ZTWindow(QStringLiteral("VertriebKonfiguration"), {12600, 7200}) {
    setWindowTitle(QStringLiteral("Konfiguration"));
    setTranslateOnLoad(false);
    setFixedBorder(true);
    auto *outer = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("TabStrip1"));
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Finanzierung"));
    auto *pageLayout = new QVBoxLayout(page);

    auto *swapFrame = new QGroupBox(page);
    auto *swapGrid = new QGridLayout(swapFrame);
    termHeader(swapGrid, 0, kSwapTerms);
    termRow(swapGrid, 1, QStringLiteral("aktueller SWAP-Satz"), QStringLiteral("swap"), kSwapTerms,
            swap_);
    pageLayout->addWidget(swapFrame);

    auto *surchargeFrame = new QGroupBox(page);
    auto *surchargeGrid = new QGridLayout(surchargeFrame);
    termHeader(surchargeGrid, 0, kSurchargeTerms);
    termRow(surchargeGrid, 1, QStringLiteral("Zinsaufschlag Leasing"),
            QStringLiteral("interestSurchargeLeasing"), kSurchargeTerms, leasing_);
    termRow(surchargeGrid, 2, QStringLiteral("Zinsaufschlag Mietkauf"),
            QStringLiteral("interestSurchargeRenttoown"), kSurchargeTerms, renttoown_);
    pageLayout->addWidget(surchargeFrame);

    auto *lower = new QHBoxLayout;
    auto *single = new QGridLayout;
    // The row number is read once, before anything is added. Adding the label raises rowCount(),
    // so asking again for the input or the unit would put it one row lower.
    const auto singleRow = [&](const QString &label, NumberEdit *box, const QString &unit) {
        const int row = single->rowCount();
        auto *l = new QLabel(label, page);
        l->setBuddy(box);
        single->addWidget(l, row, 0);
        single->addWidget(box, row, 1);
        single->addWidget(new QLabel(unit, page), row, 2);
    };
    yvf_ = numberInput(page, QStringLiteral("interestSurchargeYvf"), -100, 100);
    // An amount in euro, not a percentage, hence no limits; the two zeros have no effect.
    subsidy_ = numberInput(page, QStringLiteral("subsidy"), 0, 0, false);
    maxResidualValue_ = numberInput(page, QStringLiteral("maxResidualValue"), 0, 100);
    singleRow(QStringLiteral("Zinsaufschlag YVF"), yvf_, QStringLiteral("%"));
    singleRow(QStringLiteral("Subvention YVF"), subsidy_, QStringLiteral("€"));
    singleRow(QStringLiteral("max. Restwert Mietkauf"), maxResidualValue_, QStringLiteral("%"));
    // The empty row after the last one takes the spare height and keeps the three inputs together
    // at the top.
    single->setRowStretch(single->rowCount(), 1);
    lower->addLayout(single);

    auto *residual = new QVBoxLayout;
    auto *residualHead = new QHBoxLayout;
    residualHead->addWidget(new QLabel(QStringLiteral("Restwert Anpassungen"), page), 1);
    plus_ = new QPushButton(QStringLiteral("+"), page);
    plus_->setObjectName(QStringLiteral("Command2"));
    residualHead->addWidget(plus_);
    residual->addLayout(residualHead);
    residualValues_ = new QTableWidget(page);
    residualValues_->setObjectName(QStringLiteral("residualValues"));
    residualValues_->setColumnCount(2);
    residualValues_->setHorizontalHeaderLabels(
        {QStringLiteral("Teile-Code"), QStringLiteral("Restwert-Anpassung")});
    residualValues_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    residualValues_->verticalHeader()->hide();
    // Only the amount column gets the delegate; the part code in column 0 is edited as ordinary
    // text.
    residualValues_->setItemDelegateForColumn(1, new AmountDelegate(residualValues_));
    residual->addWidget(residualValues_, 1);
    lower->addLayout(residual, 1);
    pageLayout->addLayout(lower, 1);
    outer->addWidget(tabs, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    saveButton_ = new QPushButton(QStringLiteral("Speichern"), this);
    saveButton_->setObjectName(QStringLiteral("Command1"));
    buttons->addWidget(saveButton_);
    outer->addLayout(buttons);
    // Without a read configuration there is nothing to send back.
    saveButton_->setEnabled(false);
    // A row added before the first fill would be lost, as fill starts by emptying the table.
    plus_->setEnabled(false);

    connect(saveButton_, &QPushButton::clicked, this, &VertriebKonfiguration::save);
    connect(plus_, &QPushButton::clicked, this, &VertriebKonfiguration::addRow);
}

namespace {

// Turns down a missing answer, an array and an object without members. Loading and saving both use
// it, so config_ is never replaced by one of these.
bool isConfiguration(const std::shared_ptr<jsonBag> &answer) {
    return answer && !answer->IsArray() && answer->Count() > 0;
}

} // namespace

void VertriebKonfiguration::onLoad() {
    ZTNetConsumer net;
    net.request(kPath);
    // Leaves config_ null and both buttons locked, which is also the state after an answer that is
    // no configuration.
    if (!net.hasData())
        return;
    if (!isConfiguration(net.getJson())) {
        resttree::reportNoRecord(QStringLiteral("Die Konfiguration"));
        return;
    }
    // Has to precede fill, which reads from config_ and not from the answer.
    config_ = net.getJson();
    fill();
    saveButton_->setEnabled(true);
    plus_->setEnabled(true);
}

void VertriebKonfiguration::fill() {
    using resttree::value;
    // The path and the tag are joined by a dot: "interestSurcharge.leasing" and the tag "30" read
    // "interestSurcharge.leasing.30".
    const auto terms = [this](const std::vector<NumberEdit *> &boxes, const QString &path) {
        for (NumberEdit *box : boxes)
            put(box, value(config_, path + u'.' + controlTag(box)));
    };
    terms(leasing_, QStringLiteral("interestSurcharge.leasing"));
    terms(renttoown_, QStringLiteral("interestSurcharge.renttoown"));
    terms(swap_, QStringLiteral("swap"));
    put(subsidy_, value(config_, QStringLiteral("subsidy")));
    put(yvf_, value(config_, QStringLiteral("interestSurcharge.yvf")));
    // The member is called differently from the input, so the object name cannot serve as the path
    // here.
    put(maxResidualValue_, value(config_, QStringLiteral("maxCustomResidualValue")));

    // fill also runs after each successful save; without this the adjustments would be appended a
    // second time.
    residualValues_->setRowCount(0);
    if (const auto updates = resttree::object(config_, QStringLiteral("residualUpdates"))) {
        for (const Variant &name : updates->ItemNames()) {
            const int row = residualValues_->rowCount();
            residualValues_->insertRow(row);
            residualValues_->setItem(row, 0, new QTableWidgetItem(name.toString()));
            auto *amount = new QTableWidgetItem;
            amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            amountgrid::setAmount(amount, resttree::amountOf(updates->Item(name.toString())));
            residualValues_->setItem(row, 1, amount);
        }
    }
}

// Both cells get an item at once, aligned as in fill. A row whose code stays empty does no harm,
// since save passes over it.
void VertriebKonfiguration::addRow() {
    const int row = residualValues_->rowCount();
    residualValues_->insertRow(row);
    residualValues_->setItem(row, 0, new QTableWidgetItem);
    auto *amount = new QTableWidgetItem;
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    residualValues_->setItem(row, 1, amount);
}

// Both checks come before the first write, so a save stopped here leaves config_ unchanged.
bool VertriebKonfiguration::save() {
    if (!config_ || !Module4::betragsfelderLesbar(this))
        return false;
    // A reference to the object config_ holds, not a copy: the typed figures are in config_ even
    // when the request fails afterwards. Repeating the save writes every input again.
    jsonBag &bag = *config_;
    // The swap terms are the inputs' alone; the surcharge objects keep terms no input names.
    auto swap = bag.AddNewObject(QStringLiteral("swap"));
    for (NumberEdit *box : swap_)
        swap->setItem(controlTag(box), valueOf(box));
    for (NumberEdit *box : leasing_)
        resttree::setValue(bag, QStringLiteral("interestSurcharge.leasing.") + controlTag(box),
                           valueOf(box));
    for (NumberEdit *box : renttoown_)
        resttree::setValue(bag, QStringLiteral("interestSurcharge.renttoown.") + controlTag(box),
                           valueOf(box));
    resttree::setValue(bag, QStringLiteral("subsidy"), valueOf(subsidy_));
    resttree::setValue(bag, QStringLiteral("maxCustomResidualValue"), valueOf(maxResidualValue_));
    resttree::setValue(bag, QStringLiteral("interestSurcharge.yvf"), valueOf(yvf_));
    auto updates = bag.AddNewObject(QStringLiteral("residualUpdates"));
    // A row without a code is dropped, and an empty amount counts as 0, unlike the inputs above,
    // which send null. The rows ("A", 5), ("", 7) and ("B", empty) become A = 5 and B = 0.
    for (int row = 0; row < residualValues_->rowCount(); ++row) {
        const QTableWidgetItem *code = residualValues_->item(row, 0);
        if (!code || code->text().isEmpty())
            continue;
        const auto amount = amountgrid::amount(residualValues_->item(row, 1));
        updates->setItem(code->text(), resttree::amountValue(amount.value_or(0)));
    }

    ZTNetConsumer net;
    net.setMethod(QStringLiteral("POST"));
    net.setJsonBody(bag);
    net.request(kPath);
    if (!net.Success())
        return false;
    // The typed figures stay when the answer holds no configuration.
    if (!isConfiguration(net.getJson())) {
        resttree::reportNoRecord(QStringLiteral("Die Konfiguration"), resttree::Answer::Write);
        return false;
    }
    // From here on bag may refer to a destroyed object and must not be used. The refill shows the
    // figures as the server returned them.
    config_ = net.getJson();
    fill();
    return true;
}
