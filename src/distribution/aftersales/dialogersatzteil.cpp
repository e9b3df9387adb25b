/*
 * Lets the user search spare parts on the server and hands the chosen record back to the caller.
 * selectSparePart() runs one shared modal dialog; search() keeps the reply in lastReply_ and fills
 * the list, and choose() finds the marked row's record there again and leaves it in choice_, where
 * selectSparePart() picks it up. Choosing only hides the dialog, so text and rows survive to the
 * next call, while reject() deletes it and the next call builds a new one.
 */
#include "distribution/aftersales/dialogersatzteil.h"

#include "core/cltooltips.h"
#include "core/haupt_iface.h"
#include "core/jsonbag.h"
#include "core/session.h"
#include "distribution/aftersales/listfiles.h"
#include "net/module4_rights.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/listsort.h"
#include "platform/widgets/modalrun.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The QPointer turns null by itself once reject() has had the dialog deleted, which is how
// selectSparePart() knows to create a new one.
QPointer<DialogErsatzteil> &sharedDialog() {
    static QPointer<DialogErsatzteil> dialog;
    return dialog;
}

DialogErsatzteil::ShowHook &showHook() {
    static DialogErsatzteil::ShowHook hook;
    return hook;
}

} // namespace

DialogErsatzteil::DialogErsatzteil()
    : QDialog(mainWindow() ? mainWindow()->widget() : nullptr) {
    setObjectName(QStringLiteral("DialogErsatzteil"));
    setWindowTitle(QStringLiteral("Ersatzteil-Auswahl"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Suchbegriff"), this);
    label->setObjectName(QStringLiteral("Label1"));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("search"));
    search_->setToolTip(QStringLiteral("Geben Sie mindestens 5 Zeichen ein um nach einem "
                                       "Ersatzteil zu suchen"));
    label->setBuddy(search_);
    list_ = aftersales::reportList(
        this, QStringLiteral("ListView1"),
        {{"Plovex", 1200}, {"Teil", 2500}, {"Bezeichnung", 3500}, {"Bestand", 2500}});
    v->addWidget(label);
    v->addWidget(search_);
    v->addWidget(list_, 1);
    resize(Module4::twipsToPixelX(10200), Module4::twipsToPixelY(5400));

    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.size() > 4)
            search();
    });
    // Enter repeats the search for an unchanged text, which textChanged would not report.
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        if (search_->text().size() > 4)
            search();
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &DialogErsatzteil::choose);
    list_->installEventFilter(this);

    clToolTips tips;
    tips.NewSetUp(this);
    tips.DoAllToolTips();
}

DialogErsatzteil::ShowHook DialogErsatzteil::setShowHook(ShowHook hook) {
    ShowHook old = std::move(showHook());
    showHook() = std::move(hook);
    return old;
}

std::shared_ptr<jsonBag> DialogErsatzteil::selectSparePart() {
    QPointer<DialogErsatzteil> &slot = sharedDialog();
    if (!slot)
        slot = new DialogErsatzteil();
    // A second guarded pointer is needed because the dialog may be deleted while it runs; the
    // return below then yields nullptr instead of reading a dead object.
    QPointer<DialogErsatzteil> dialog = slot;
    // The dialog outlives a choice, so without this a cancelled call could return the part of the
    // call before.
    dialog->choice_.reset();
    runModal<DialogErsatzteil>(*dialog, showHook());
    return dialog ? dialog->choice_ : nullptr;
}

std::optional<QString> DialogErsatzteil::totalStock(const jsonBag &record) {
    if (record.IsArray() || !record.Exists("sparePartStocks"))
        return std::nullopt;
    QString summary;
    const std::shared_ptr<jsonBag> entries = record.bag("sparePartStocks");
    if (!entries)
        return summary;
    for (const Variant &v : entries->NewEnum()) {
        const std::shared_ptr<jsonBag> entry = jsonBag::fromVariant(v);
        if (!entry || entry->IsArray())
            continue;
        const std::shared_ptr<jsonBag> warehouse = entry->bag("warehouse");
        const Variant inventory = entry->Item("inventory");
        // An inventory of 0 counts, since only a missing or null value falls back to stock: label
        // "Nord" with inventory 0 and stock 7 gives "Nord:0  ".
        const Variant count =
            entry->Exists("inventory") && !inventory.isNull() ? inventory : entry->Item("stock");
        summary += (warehouse ? warehouse->Item("label").toString() : QString()) + u':' +
                   count.toString() + QStringLiteral("  ");
    }
    return summary;
}

void DialogErsatzteil::search() {
    ZTNetConsumer net;
    net.addParam(QStringLiteral("filter[search]"), search_->text());
    net.request(QStringLiteral("qfleet/spareparts"));
    lastReply_ = net.getJson();
    if (net.Success() && lastReply_->IsArray()) {
        for (const Variant &v : lastReply_->NewEnum()) {
            const std::shared_ptr<jsonBag> record = jsonBag::fromVariant(v);
            if (!record)
                continue;
            // The summary goes into the record itself, before fillListView() asks for it as the
            // fourth column; a record without stock data stays unchanged.
            if (const std::optional<QString> summary = totalStock(*record))
                record->setItem("totalStock", *summary);
        }
    }
    net.fillListView(list_,
                     {QStringLiteral("plovex"), QStringLiteral("part"), QStringLiteral("label"),
                      QStringLiteral("totalStock")},
                     QStringLiteral("id"));
}

void DialogErsatzteil::choose() {
    QTreeWidgetItem *item = list_->currentItem();
    if (!item || list_->topLevelItemCount() == 0)
        return;
    const QString id = itemTag(item);
    if (lastReply_ && lastReply_->IsArray()) {
        for (const Variant &v : lastReply_->NewEnum()) {
            const std::shared_ptr<jsonBag> record = jsonBag::fromVariant(v);
            // The row is matched by id, not by position, because header clicks can reorder the
            // list.
            if (record && !record->IsArray() && record->Item("id").toString() == id) {
                choice_ = record;
                break;
            }
        }
    }
    // This also happens when no record matched; choice_ is then still empty and the caller gets
    // nullptr.
    hide();
}

bool DialogErsatzteil::eventFilter(QObject *watched, QEvent *event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DialogErsatzteil::reject() {
    // Escape and the close box unload the dialog: the next call starts empty.
    QDialog::reject();
    // Deletion waits for the event loop, as the dialog is still running its own code here.
    deleteLater();
}
