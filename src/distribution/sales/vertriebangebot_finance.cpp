// The offer's finance calculations: their list and the overlay in which one
// of them is recalculated and saved by the server.

#include "distribution/sales/vertriebangebot.h"

#include "core/betraganzeige.h"
#include "core/eingabeart.h"
#include "core/jsonbag.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "distribution/resttree.h"
#include "net/module4_rights.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/numberedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using resttree::value;

namespace {

// Name of the dynamic property that ties an input box to its key in financeBag_. showFinance and
// readFinanceInputs find their boxes through it, so a new field needs no member of its own.
const char *kDataField = "dataField";

// The inputs in the order readFinanceInputs takes them; financeAmount is
// dropped after the first four.
const char *const kInputsBefore[] = {"swap", "term", "mileage", "amount"};
// The keys financeAmount and annuity stand in neither list: their boxes are locked and only show
// what the server computed, so they are never read back. A new editable field must be added to one
// of the lists, or its typed value is not sent.
const char *const kInputsAfter[] = {
    "residualValue",       "deposit",          "subsidy",
    "subsidyPartner",      "provisionPartner", "interestSurchargeLeasing",
    "interestSurchargeYvf"};

} // namespace

// Puts the list and the overlay into one stack, of which one is visible at a time: openFinance
// brings the overlay to the front, closeFinance the list. The page starts with the list.
QWidget *VertriebAngebot::buildFinancePage(QWidget *page) {
    auto *layout = new QVBoxLayout(page);
    financeStack_ = new QStackedWidget(page);
    financeTable_ = new QTreeWidget(financeStack_);
    financeTable_->setObjectName(QStringLiteral("financeTable"));
    financeTable_->setRootIsDecorated(false);
    const QStringList captions = {
        QStringLiteral("Vertragsart"), QStringLiteral("Auftragswert"),
        QStringLiteral("Anzahlung"),   QStringLiteral("Finanzierungsbetrag"),
        QStringLiteral("Laufzeit"),    QStringLiteral("Laufleistung p.a."),
        QStringLiteral("Restwert"),    QStringLiteral("Rate mtl.")};
    financeTable_->setHeaderLabels(captions);
    // One width in twips per caption. Captions, widths, this loop and the keys in fillFinanceList
    // all have to keep the same eight columns in the same order.
    const int widths[] = {1500, 1200, 1200, 1200, 1000, 1000, 1000, 1000};
    for (int c = 0; c < 8; ++c)
        financeTable_->setColumnWidth(c, Module4::twipsToPixelX(widths[c]));
    financeStack_->addWidget(financeTable_);

    // The overlay takes exactly the list's place.
    financeOverlay_ = forms::groupFrame(financeStack_, QStringLiteral("Finanzierung"));
    financeOverlay_->setObjectName(QStringLiteral("financeOverlay"));
    auto *ov = new QVBoxLayout(financeOverlay_);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    closeFinance_ = new QPushButton(QStringLiteral("Schließen"), financeOverlay_);
    closeFinance_->setObjectName(QStringLiteral("closeFinance"));
    top->addWidget(closeFinance_);
    top->addSpacing(Module4::twipsToPixelX(270));
    ov->addLayout(top);

    // Makes a box that carries both an object name and its record key. The parent may be a group
    // inside the overlay, because the later searches with findChildren go down through nested
    // widgets too.
    const auto input = [this](QWidget *parent, const char *name, const char *key) {
        auto *box = new NumberEdit(parent);
        box->setObjectName(QString::fromLatin1(name));
        box->setProperty(kDataField, QString::fromLatin1(key));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return box;
    };
    auto *columns = new QHBoxLayout;
    auto *main = new QGridLayout;
    financeContract_ =
        forms::lineBox(financeOverlay_, QStringLiteral("financeContract"), forms::Look::Locked);
    forms::addRow(main, QStringLiteral("Vertragsart"), financeContract_);
    // Object name and record key differ, and two of them are easily mixed up: the box named
    // "financeAmount" shows the key "amount", while the key "financeAmount" belongs to the box
    // "financeFinanceAmount".
    const std::pair<const char *, std::pair<const char *, const char *>> fields[] = {
        {"Auftragswert", {"financeAmount", "amount"}},
        {"Anzahlung", {"financeDeposit", "deposit"}},
        {"Finanzierungsbetrag", {"financeFinanceAmount", "financeAmount"}},
        {"Laufzeit", {"financeTerm", "term"}},
        {"Laufleistung", {"financeMileage", "mileage"}},
        {"Restwert", {"financeResidualValue", "residualValue"}},
        {"Subvention", {"financeSubsidy", "subsidy"}},
        {"Zinsaufschlag", {"financeInterestSurchargeYvf", "interestSurchargeYvf"}},
        {"Zinsaufschlag Leasing", {"financeInterestSurchargeLeasing", "interestSurchargeLeasing"}},
        {"SWAP", {"financeSwap", "swap"}}};
    for (const auto &[caption, names] : fields) {
        NumberEdit *box = input(financeOverlay_, names.first, names.second);
        forms::addRow(main, QString::fromUtf8(caption), box);
    }
    // The server's result, not an input.
    forms::setLocked(
        financeOverlay_->findChild<NumberEdit *>(QStringLiteral("financeFinanceAmount")), true);
    main->setRowStretch(main->rowCount(), 1);
    columns->addLayout(main, 1);

    auto *right = new QVBoxLayout;
    QGroupBox *partner = forms::groupFrame(financeOverlay_, QStringLiteral("Partner"));
    auto *pg = new QGridLayout(partner);
    forms::addRow(pg, QStringLiteral("Provision"),
                  input(partner, "financeProvisionPartner", "provisionPartner"));
    forms::addRow(pg, QStringLiteral("Subvention"),
                  input(partner, "financeSubsidyPartner", "subsidyPartner"));
    right->addWidget(partner);
    QGroupBox *result = forms::groupFrame(financeOverlay_, QStringLiteral("Ergebnis"));
    auto *rg = new QGridLayout(result);
    NumberEdit *annuity = input(result, "financeAnnuity", "annuity");
    forms::setLocked(annuity, true);
    forms::addRow(rg, QStringLiteral("Annuität"), annuity);
    right->addWidget(result);
    auto *buttons = new QHBoxLayout;
    auto *calculate = new QPushButton(QStringLiteral("Neu berechnen"), financeOverlay_);
    calculate->setObjectName(QStringLiteral("btnFinanceCalculation"));
    auto *save = new QPushButton(QStringLiteral("Speichern"), financeOverlay_);
    save->setObjectName(QStringLiteral("btnSaveFinance"));
    buttons->addWidget(calculate);
    buttons->addWidget(save);
    right->addLayout(buttons);
    right->addStretch(1);
    columns->addLayout(right, 1);
    ov->addLayout(columns, 1);
    financeStack_->addWidget(financeOverlay_);
    financeStack_->setCurrentWidget(financeTable_);
    layout->addWidget(financeStack_);

    // The id travels as text in the user data of column 0, where fillFinanceList puts it. A text
    // that does not parse as an id opens nothing.
    connect(financeTable_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        if (const auto id = windows::parseId(Variant(item->data(0, Qt::UserRole).toString())))
            openFinance(*id);
    });
    connect(calculate, &QPushButton::clicked, this, &VertriebAngebot::calculateFinance);
    connect(save, &QPushButton::clicked, this, &VertriebAngebot::saveFinance);
    connect(closeFinance_, &QPushButton::clicked, this, &VertriebAngebot::closeFinance);
    return financeStack_;
}

// Rebuilds the list from "financings" in the offer. The table is cleared first, so an offer
// without that key ends with an empty list instead of the previous rows. Entries that are not
// objects are skipped.
void VertriebAngebot::fillFinanceList() {
    financeTable_->clear();
    const auto list = jsonBag::fromVariant(value(offerBag_, QStringLiteral("financings")));
    if (!list)
        return;
    const char *const keys[] = {"contract", "amount",  "deposit",       "financeAmount",
                                "term",     "mileage", "residualValue", "annuity"};
    for (const Variant &v : list->NewEnum()) {
        const auto entry = jsonBag::fromVariant(v);
        if (!entry || entry->IsArray())
            continue;
        // Passing the table as parent appends the item at once and makes the table its owner;
        // clear() deletes it later.
        auto *item = new QTreeWidgetItem(financeTable_);
        for (int c = 0; c < 8; ++c)
            item->setText(c, resttree::shownText(value(entry, QString::fromLatin1(keys[c]))));
        item->setData(0, Qt::UserRole, resttree::shownText(value(entry, QStringLiteral("id"))));
    }
}

// Loads one calculation and shows it in the overlay. financeBag_ is replaced only after a
// successful load, so a failure leaves the current record and the visible page as they were. The
// assignment must come before showFinance, which reads the bag.
bool VertriebAngebot::openFinance(qint64 id) {
    // An answer without a record would open an overlay that cannot calculate or save.
    const std::shared_ptr<jsonBag> record = resttree::loadRecord(
        QStringLiteral("qfleet/finance/%1").arg(id), QStringLiteral("Die Finanzierung %1").arg(id));
    if (!record)
        return false;
    financeBag_ = record;
    financeStack_->setCurrentWidget(financeOverlay_);
    showFinance();
    return true;
}

// Writes financeBag_ into the boxes, overwriting what was typed. A key whose value is an object or
// a boolean leaves the text of its box unchanged.
void VertriebAngebot::showFinance() {
    for (NumberEdit *box : financeOverlay_->findChildren<NumberEdit *>()) {
        const QString key = box->property(kDataField).toString();
        if (key.isEmpty())
            continue;
        const Variant v = value(financeBag_, key);
        if (v.isObject() || v.isBool())
            continue;
        box->setText(resttree::displayText(v));
    }
    // Only the exact value "leasing" gives "Leasing"; any other one, a missing contract included,
    // is shown as "Mietkauf".
    financeContract_->setText(resttree::shownText(value(financeBag_, QStringLiteral("contract"))) ==
                                      u"leasing"
                                  ? QStringLiteral("Leasing")
                                  : QStringLiteral("Mietkauf"));
}

// Carries the typed values into financeBag_ in two passes: the first parses all boxes into a local
// list, the second writes that list. At the first invalid box it shows a message, sets the focus
// there and returns false with the bag untouched.
bool VertriebAngebot::readFinanceInputs() {
    const auto boxFor = [this](const char *key) -> NumberEdit * {
        for (NumberEdit *box : financeOverlay_->findChildren<NumberEdit *>())
            if (box->property(kDataField).toString() == QLatin1String(key))
                return box;
        return nullptr;
    };
    // Checked first, so a refused input changes nothing.
    std::vector<std::pair<QString, Variant>> values;
    const auto read = [&](const char *key) {
        NumberEdit *box = boxFor(key);
        // A key without a box is passed over, and the value the bag already holds for it stays.
        if (!box)
            return true;
        // An empty box is stored as null, not as zero, so the server can tell "no value" from 0.
        if (box->isNull()) {
            values.emplace_back(QString::fromLatin1(key), Variant::null());
            return true;
        }
        const Module4::Eingabe n = Module4::lies(box);
        if (!n.ok()) {
            // A text that could be two amounts names both; any other keeps its message.
            if (n.status != Module4::Eingabe::Status::Mehrdeutig || !n.melde())
                ZTBox().show(QStringLiteral("Bitte geben Sie eine gültige Zahl ein."),
                             ZTBox::vbOKOnly | ZTBox::vbExclamation);
            box->setFocus();
            return false;
        }
        values.emplace_back(QString::fromLatin1(key), Variant::currency(n.scaled));
        return true;
    };
    for (const char *key : kInputsBefore)
        if (!read(key))
            return false;
    // Marks where the second list begins. With a box for each of the first four keys, before is 4,
    // and financeAmount is removed just before values[4], the residual value, is written.
    const size_t before = values.size();
    for (const char *key : kInputsAfter)
        if (!read(key))
            return false;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i == before)
            financeBag_->Remove(QStringLiteral("financeAmount"));
        financeBag_->setItem(values[i].first, values[i].second);
    }
    // When the second list contributed nothing, the loop ends before i reaches this position, so
    // the removal is made up here. This also covers an entirely empty list, where both counts are
    // 0.
    if (before == values.size())
        financeBag_->Remove(QStringLiteral("financeAmount"));
    return true;
}

// Sends the whole record with the typed values to the server and takes over the result. It does
// nothing when no record is loaded or an input is refused. The record is not stored by this
// method; that is left to saveFinance.
bool VertriebAngebot::calculateFinance() {
    if (!financeBag_ || financeBag_->Count() == 0 || !readFinanceInputs())
        return false;
    ZTNetConsumer net;
    net.setMethod(QStringLiteral("POST"));
    net.setJsonBody(*financeBag_);
    net.request(QStringLiteral("qfleet/finance/calculate"));
    if (!net.Success()) {
        // The typed values stay, the finance amount shows empty.
        showFinance();
        return false;
    }
    // The answer is merged key by key instead of replacing the bag. Keys it does not contain, such
    // as an id it leaves out, therefore survive for saveFinance to use.
    const auto answer = net.getJson();
    if (!answer->IsArray())
        for (const Variant &name : answer->ItemNames())
            financeBag_->setItem(name.toString(), answer->CloneItem(name.toString()));
    showFinance();
    return true;
}

// Recalculates first, so the record that is stored holds the typed inputs together with the
// results that belong to them. One click on save thus causes two requests, the calculation and
// then the write.
bool VertriebAngebot::saveFinance() {
    // A failed calculation stops here: the save would send a record without
    // its finance amount and with a stale annuity.
    if (!calculateFinance())
        return false;
    // The id is read after the calculation, from the merged bag. Without one there is no address
    // to save to.
    const auto id = resttree::recordId(financeBag_);
    if (!id)
        return false;
    ZTNetConsumer net;
    net.setMethod(QStringLiteral("POST"));
    net.setJsonBody(*financeBag_);
    net.request(QStringLiteral("qfleet/finance/%1").arg(*id));
    if (!net.Success())
        return false;
    // The bag is exchanged for the record the server wrote. If the answer yields none, the method
    // returns false and the calculated values stay in the bag and on screen.
    const std::shared_ptr<jsonBag> saved =
        resttree::writtenRecord(net.getJson(), QStringLiteral("Die Finanzierung %1").arg(*id));
    if (!saved)
        return false;
    financeBag_ = saved;
    showFinance();
    return true;
}

// Just switches back to the list. financeBag_ and the boxes keep their contents, and typed values
// that were not saved are replaced when openFinance next loads a record.
void VertriebAngebot::closeFinance() {
    financeStack_->setCurrentWidget(financeTable_);
}
