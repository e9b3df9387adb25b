/*
 * Shows a modal pick list with a live text filter and hands the outcome back as one Variant.
 * showRows builds a window for the call, and fill puts the accepted rows into all_, from which
 * applyFilter rebuilds the visible list at each change of the filter. Enter, a double click or the
 * delete button writes answer_ before accept(); a window closed otherwise leaves answer_ empty,
 * which showRows turns into the "nothing" result. The static SelectionArray functions read such
 * results, and a MenuResponsePair as well.
 */
#include "core/dialog.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/zttranslator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// The static is built at first use, so the hook can be set at any time; returning a reference lets
// setShowHook exchange it in place.
Dialog::ShowHook &showHook() {
    static Dialog::ShowHook hook;
    return hook;
}

// Form positions are in twips; 15 twips are one pixel at 96 dpi.
int px(int twips) {
    // Adding 7 before the integer division rounds to the nearest pixel: 300 twips give 307 / 15 =
    // 20, 3150 give 210.
    return (twips + 7) / 15;
}

// A whole number; ids are 64-bit, a larger one is no id.
std::optional<qint64> itemNumber(const Variant &value) {
    bool ok = false;
    qint64 n = 0;
    if (value.isText()) {
        n = value.toString().trimmed().toLongLong(&ok);
    } else if (value.kind() == Variant::Kind::Integer) {
        n = value.toInt64(&ok);
    } else if (value.isNumber()) {
        const double d = value.toDouble(&ok);
        // The bound lies just below 2^63, so the cast to qint64 is defined; it is tested first,
        // and NaN fails it too. 12.0 passes as 12, while 12.5 does not survive the round trip and
        // gives no id.
        ok = ok && std::abs(d) < 9.2e18 && d == double(qint64(d));
        n = ok ? qint64(d) : 0;
    }
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace

bool SelectionArray::isChosen(const Variant &result) {
    // An upper bound of at least 1 means that both slot 0 (the id) and slot 1 (the label) exist.
    if (const auto a = result.objectAs<SelectionArray>())
        return a->UBound() >= 1;
    return bool(result.objectAs<MenuResponsePair>());
}

// Only a Variant holding the boolean false counts, which is what deleteClicked stores; a number 0
// or an empty value does not.
bool SelectionArray::isClear(const Variant &result) {
    return result.isBool() && !result.toBool();
}

Variant SelectionArray::id(const Variant &result) {
    if (const auto a = result.objectAs<SelectionArray>())
        return a->at(0);
    if (const auto p = result.objectAs<MenuResponsePair>())
        return Variant(p->id);
    return Variant();
}

QString SelectionArray::label(const Variant &result) {
    if (const auto a = result.objectAs<SelectionArray>())
        return a->at(1).toString();
    if (const auto p = result.objectAs<MenuResponsePair>())
        return p->label;
    return QString();
}

// Returns the previous hook so that the caller can put it back; an empty hook makes showRows use
// exec() again.
Dialog::ShowHook Dialog::setShowHook(ShowHook hook) {
    return std::exchange(showHook(), std::move(hook));
}

Dialog::Dialog(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("Auswahl"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(pal);

    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("Text1"));
    filter_->installEventFilter(this);
    // Typed, pasted, dropped or cleared: the list follows every change.
    connect(filter_, &QLineEdit::textChanged, this, &Dialog::applyFilter);

    auto *hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("Image1"));
    hint->setFixedSize(px(300), px(300));
    hint->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(px(300)));
    hint->setScaledContents(true);
    hint->setToolTip(
        QStringLiteral("Dieses Feld kann im Suchmodus als Suchkriterium verwendet werden"));

    delete_ = new QToolButton(this);
    delete_->setObjectName(QStringLiteral("btnDelete"));
    delete_->setFixedSize(px(300), px(300));
    delete_->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    delete_->setAutoRaise(true);
    delete_->setToolTip(QStringLiteral("Eintrag aus Feld löschen"));
    delete_->hide();
    connect(delete_, &QToolButton::clicked, this, &Dialog::deleteClicked);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->installEventFilter(this);
    // Mouse events of an item view arrive at its viewport and key events at the list itself, so
    // eventFilter has to watch both.
    list_->viewport()->installEventFilter(this);

    // The filter with its hint and the delete image on top, the list below.
    auto *top = new QHBoxLayout;
    top->setSpacing(px(60));
    top->addWidget(filter_, 1);
    top->addWidget(hint);
    top->addWidget(delete_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(60));
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    setTabOrder(filter_, list_);

    if (const auto &t = session().translator)
        t->translateForm(this);
    // The minimum size is taken after translation, since translated texts may need more room; the
    // window is 210 by 364 pixels or larger where the layout demands it.
    layout->activate();
    setFixedSize(QSize(px(3150), px(5460)).expandedTo(layout->totalMinimumSize()));
}

Variant Dialog::showRows(const std::optional<std::vector<Row>> &rows, bool hasIdField,
                         const std::optional<QList<Variant>> &ignoreIds, bool showDelete,
                         QWidget *owner) {
    if (!owner)
        if (HauptInterface *haupt = mainWindow())
            owner = haupt->widget();
    // A fresh, freshly translated window per call; it ends with the call.
    auto dialog = std::unique_ptr<Dialog>(new Dialog(owner));
    dialog->answer_.reset();
    if (showDelete)
        dialog->delete_->show();
    dialog->fill(rows, hasIdField, ignoreIds.value_or(QList<Variant>()));

    // With a hook set, open() returns at once and the hook drives the window instead of a user. A
    // window still visible afterwards is rejected, which leaves answer_ as it was.
    if (showHook()) {
        QPointer<Dialog> open = dialog.get();
        dialog->open();
        showHook()(*dialog);
        if (open && open->isVisible())
            open->reject();
    } else {
        dialog->exec();
    }
    return dialog->answer_ ? *dialog->answer_ : SelectionArray::nothing();
}

void Dialog::fill(const std::optional<std::vector<Row>> &rows, bool hasIdField,
                  const QList<Variant> &ignoreIds) {
    list_->clear();
    // all_ must be empty before the filter is cleared: clearing a non-empty filter runs
    // applyFilter, which would refill the list with the old rows.
    all_.clear();
    filter_->clear();
    if (!rows)
        return;

    QStringList ignored;
    for (const Variant &id : ignoreIds)
        ignored << id.toString();
    // Blanks around every id make the search match whole ids only: 3 and 14 give " 3 14 ", which
    // contains " 14 " but not " 4 ".
    const QString skip = u' ' + ignored.join(u' ') + u' ';

    qint64 counter = 0; // no row limit
    for (const Row &row : *rows) {
        const QString label = row.label.toString(); // no value: an empty label
        // Without an id field the row's position, counted from 0, serves as its number, and the
        // ignore list is not consulted.
        if (!hasIdField) {
            all_.append({label, counter++});
            continue;
        }
        if (skip.contains(u' ' + row.id.toString() + u' '))
            continue;
        // A row without a whole-number id cannot be handed back: leave it out.
        const std::optional<qint64> id = itemNumber(row.id);
        if (!id)
            continue;
        all_.append({label, *id});
        ++counter;
    }
    for (const auto &[text, number] : all_) {
        auto *item = new QListWidgetItem(text, list_);
        item->setData(Qt::UserRole, qlonglong(number));
    }
}

// Rebuilds the list from all_, so deleting filter text brings entries back in their original
// order. The rebuild also drops the selection, so an entry must be selected again before choose
// can return it.
void Dialog::applyFilter() {
    const QString text = filter_->text();
    list_->clear();
    for (const auto &[label, number] : all_) {
        if (text.isEmpty() || label.contains(text, Qt::CaseInsensitive)) {
            auto *item = new QListWidgetItem(label, list_);
            item->setData(Qt::UserRole, qlonglong(number));
        }
    }
}

// Closes the window even when nothing is selected; the answer is then "nothing". The number comes
// from the item's user data, so equal labels stay distinct.
void Dialog::choose() {
    const QList<QListWidgetItem *> selected = list_->selectedItems();
    if (selected.isEmpty())
        answer_ = SelectionArray::nothing();
    else
        answer_ = SelectionArray::chosen(
            Variant(qint64(selected.first()->data(Qt::UserRole).toLongLong())),
            selected.first()->text());
    accept();
}

void Dialog::deleteClicked() {
    answer_ = Variant(false);
    accept();
}

// Reads the list widget and not all_, so entries hidden by the filter are missing from the result.
QList<std::pair<QString, qint64>> Dialog::visibleEntries() const {
    QList<std::pair<QString, qint64>> entries;
    for (int i = 0; i < list_->count(); ++i)
        entries.append(
            {list_->item(i)->text(), qint64(list_->item(i)->data(Qt::UserRole).toLongLong())});
    return entries;
}

bool Dialog::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == filter_ && key == Qt::Key_Down && list_->count() > 0) {
            // From the filter into the list, on its first entry.
            if (!list_->currentItem())
                list_->setCurrentRow(0);
            list_->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (watched == list_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (QListWidgetItem *current = list_->currentItem()) {
                // choose looks at the selection, not at the current entry, so the current one is
                // selected first. With no current entry the key is swallowed and the window stays
                // open.
                current->setSelected(true);
                choose();
            }
            return true;
        }
    } else if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Also below the last entry: the selection decides, not the spot.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
