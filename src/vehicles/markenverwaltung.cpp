#include "vehicles/markenverwaltung.h"

#include "core/session.h"
#include "core/ztbox.h"
#include "net/recordset.h"
#include "net/transaction.h"
#include "net/ztconsumer.h"
#include "shell/haupt_services.h"

#include <charconv>

#include <QEvent>
#include <QLatin1StringView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A node keeps its key and number itself: kept as item data they would
// grow each node's value list twice, 30,000 times for a full tree.
class TypenNode : public QTreeWidgetItem {
public:
    TypenNode(const QString &key, const QString &text, int index)
        : key(key)
        , index(index) {
        setText(0, text);
    }
    const QString key;
    const int index; // creation order from 1 for makes and models, 0 for types
};

const QString kRoot = QStringLiteral("Marken");
const QString kMakePrefix = QStringLiteral("Marken_");
const QString kModelPrefix = QStringLiteral("Modell_");
const QString kTypePrefix = QStringLiteral("Typ_");

} // namespace

TypenTree::TypenTree(QTreeWidget *tree)
    : tree_(tree) {}

QString TypenTree::keyOf(const QTreeWidgetItem *item) {
    const auto *node = dynamic_cast<const TypenNode *>(item);
    return node ? node->key : QString();
}

void TypenTree::clear() {
    keys_.clear();
    tree_->clear();
    created_ = 0;
}

QTreeWidgetItem *TypenTree::add(QTreeWidgetItem *parent, const QString &key, const QString &text) {
    QTreeWidgetItem *&slot = keys_[key];
    if (slot)
        return nullptr;
    // Filled before it joins the tree, so the model announces it once.
    // Only makes and models lend their number to their children's keys.
    ++created_;
    auto *item = new TypenNode(key, text, key.startsWith(kTypePrefix) ? 0 : created_);
    if (parent)
        parent->addChild(item);
    else
        tree_->addTopLevelItem(item);
    slot = item;
    return item;
}

QTreeWidgetItem *TypenTree::addNamed(QTreeWidgetItem *parent, const QString &prefix,
                                     const QString &text) {
    QTreeWidgetItem *item = add(parent, prefix + text, text);
    for (int n = 2; !item; ++n)
        item = add(parent, prefix + text + u'_' + QString::number(n), text);
    return item;
}

QTreeWidgetItem *TypenTree::child(const QTreeWidgetItem *parent, const QString &text) {
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

void TypenTree::build(Recordset &records) {
    clear();
    keys_.reserve(records.RecordCount() + 1); // about one type per record
    // The tree grows apart from the view and joins it whole: one insertion
    // for the view to announce, not one per node.
    QTreeWidgetItem *root = add(nullptr, kRoot, kRoot);
    tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(root));
    const int makeColumn = records.fieldIndex(QStringLiteral("hersteller"));
    const int modelColumn = records.fieldIndex(QStringLiteral("Modelle"));
    const int typeColumn = records.fieldIndex(QStringLiteral("Typen"));
    const auto cell = [&records](int row, int column) {
        return column < 0 ? QString() : records.valueAt(row, column).toString();
    };
    const auto indexOf = [](const QTreeWidgetItem *item) {
        return QString::number(static_cast<const TypenNode *>(item)->index);
    };
    QString make, model, type;
    QTreeWidgetItem *makeNode = nullptr;
    QTreeWidgetItem *modelNode = nullptr;
    // The model's part of its types' keys, read again only when the model changes.
    const QTreeWidgetItem *indexed = nullptr;
    QString modelIndex;
    QHash<QPair<const QTreeWidgetItem *, QString>, QTreeWidgetItem *> modelsOf;
    int models = 0;
    int types = 0;
    for (int row = 0; row < records.RecordCount(); ++row) {
        const QString recordMake = cell(row, makeColumn);
        const QString recordModel = cell(row, modelColumn);
        const QString recordType = cell(row, typeColumn);
        if (recordMake != make) {
            make = recordMake;
            model.clear();
            // A make the server sends again later keeps its one node.
            const QString key = kMakePrefix + make;
            makeNode = node(key);
            if (!makeNode)
                makeNode = add(root, key, make);
            modelNode = makeNode && makeNode->childCount() > 0
                            ? makeNode->child(makeNode->childCount() - 1)
                            : nullptr;
        }
        if (!makeNode)
            continue;
        if (!recordModel.isEmpty() && recordModel != model) {
            model = recordModel;
            type.clear();
            // A model the server sends again further down keeps its node too.
            modelNode = modelsOf.value({makeNode, model});
            if (!modelNode) {
                modelNode =
                    add(makeNode,
                        kModelPrefix + indexOf(makeNode) + QString::number(models) + model, model);
                modelsOf.insert({makeNode, model}, modelNode);
                ++models;
            }
        }
        // A type before any model of its make has nowhere to go.
        if (!modelNode)
            continue;
        if (!recordType.isEmpty() && recordType != type) {
            type = recordType;
            if (modelNode != indexed) {
                indexed = modelNode;
                modelIndex = indexOf(modelNode);
            }
            // Types are the bulk of the tree: the key is written in one go.
            char digits[24];
            const char *end = std::to_chars(digits, digits + sizeof digits, types).ptr;
            QString key;
            key.reserve(kTypePrefix.size() + modelIndex.size() + (end - digits) + type.size());
            key.append(kTypePrefix)
                .append(modelIndex)
                .append(QLatin1StringView(digits, end - digits))
                .append(type);
            add(modelNode, key, type);
            ++types;
        }
    }
    tree_->addTopLevelItem(root);
}

Markenverwaltung::Markenverwaltung()
    : ZTWindow(QStringLiteral("Markenverwaltung"), {5000, 7000})
    , fzg_(new QTreeWidget(this))
    , typen_(fzg_) {
    setWindowTitle(QStringLiteral("Markenverwaltung"));
    // An empty list leaves the window untranslated: the load translates.
    setTranslateOnLoad(false);
    fzg_->setObjectName(QStringLiteral("fzg"));
    fzg_->setHeaderHidden(true);
    fzg_->setColumnCount(1);
    fzg_->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fzg_);
}

void Markenverwaltung::onLoad() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("Typen"),
                              QStringLiteral("getAllTypen"));
    request->process();
    if (!request->hasData || !request->dataset || request->dataset->RecordCount() == 0)
        return;
    typen_.build(*request->dataset);
    fzg_->topLevelItem(0)->setExpanded(true);
    shell::translateForm(this);
}

bool Markenverwaltung::eventFilter(QObject *watched, QEvent *event) {
    // The right button acts on the selected node and leaves the selection
    // where it was.
    if (watched == fzg_->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        addEntry();
        return true;
    }
    return ZTWindow::eventFilter(watched, event);
}

void Markenverwaltung::addEntry() {
    const QList<QTreeWidgetItem *> selected = fzg_->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *item = selected.front();
    const QString key = TypenTree::keyOf(item);
    if (key == kRoot)
        addMake();
    else if (key.startsWith(kMakePrefix))
        addModel(item);
    else if (key.startsWith(kModelPrefix))
        addType(item);
}

QString Markenverwaltung::askName(QTreeWidgetItem *parent, const QString &question,
                                  const QString &title, const QString &detail,
                                  const QString &prompt, const QString &inputTitle,
                                  const QString &taken) {
    const std::optional<QString> hint = detail.isNull() ? std::nullopt : std::optional(detail);
    if (ZTBox().show(question, ZTBox::vbOKCancel | ZTBox::vbQuestion, title, hint) != ZTBox::vbOK)
        return {};
    const QString name = ZTBox().DialogPlain(prompt, inputTitle, QString());
    // The same name may stand under another make or model, never twice here.
    if (!name.isEmpty() && TypenTree::child(parent, name)) {
        ZTBox().show(taken, ZTBox::vbOKOnly | ZTBox::vbExclamation,
                     QStringLiteral("Bereits vorhanden"), name);
        return {};
    }
    return name;
}

void Markenverwaltung::addMake() {
    QTreeWidgetItem *root = typen_.node(kRoot);
    const QString name = askName(
        root, QStringLiteral("Möchten Sie einen neuen Hersteller anlegen?"),
        QStringLiteral("Neuer Hersteller?"), QString(), QStringLiteral("Herstellerbezeichnung"),
        QStringLiteral("Neuer Hersteller"), QStringLiteral("Diesen Hersteller gibt es bereits."));
    if (name.isEmpty())
        return;
    transaction(QStringLiteral("3"), name, QString(), QString());
    // Only what the server stored appears in the tree.
    if (!transactionError())
        typen_.addNamed(root, kMakePrefix, name);
}

void Markenverwaltung::addModel(QTreeWidgetItem *make) {
    const QString name = askName(
        make, QStringLiteral("Möchten Sie ein neues Modell des folgenden Herstellers anlegen?"),
        QStringLiteral("Neues Modell?"), make->text(0), QStringLiteral("Modellbezeichnung"),
        QStringLiteral("Neues Modell"),
        QStringLiteral("Dieses Modell gibt es bei diesem Hersteller bereits."));
    if (name.isEmpty())
        return;
    transaction(QStringLiteral("5"), name, make->text(0), QString());
    if (!transactionError())
        typen_.addNamed(make, kModelPrefix, name);
}

void Markenverwaltung::addType(QTreeWidgetItem *model) {
    const QString name =
        askName(model, QStringLiteral("Möchten Sie einen neuen Typ des folgenden Modells anlegen?"),
                QStringLiteral("Neuer Typ?"), model->text(0), QStringLiteral("Typbezeichnung"),
                QStringLiteral("Neuer Typ"),
                QStringLiteral("Diesen Typ gibt es bei diesem Modell bereits."));
    if (name.isEmpty())
        return;
    transaction(QStringLiteral("7"), model->parent()->text(0), model->text(0), name);
    if (!transactionError())
        typen_.addNamed(model, kTypePrefix, name);
}
