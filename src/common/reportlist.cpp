/*
 * Sets up single-selection report lists, sizes their columns and lets Enter act on the current
 * row. Headers are given at creation because setColumnTwips measures their text.
 */
#include "common/reportlist.h"

#include "net/module4_rights.h"
#include "platform/widgets/forms_lists.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

namespace {

// Owned by the list it watches, so it is deleted with it; whatever take captures must live as long
// as the list.
class EnterFilter : public QObject {
public:
    EnterFilter(QTreeWidget *list, std::function<void(QTreeWidgetItem *)> take)
        : QObject(list)
        , list_(list)
        , take_(std::move(take)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (QTreeWidgetItem *item = list_->currentItem())
            take_(item);
        // Swallowed even when no row is current, so Enter in an empty list does nothing.
        return true;
    }

private:
    QTreeWidget *list_;
    std::function<void(QTreeWidgetItem *)> take_;
};

} // namespace

QTreeWidget *reportList(QWidget *parent, const char *name, const QStringList &headers) {
    QTreeWidget *list = forms::reportList(parent, QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels(headers);
    return list;
}

void setColumnTwips(QTreeWidget *list, int column, int twips) {
    // The 24 extra pixels are room beside the text: a 60 pixel header keeps its column at 84 or
    // wider.
    const int header =
        list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(column)) + 24;
    list->setColumnWidth(column, qMax(Module4::twipsToPixelX(twips), header));
}

// Qt asks the newest filter first and this one consumes the key, so a second call on a list
// replaces the first action in effect.
void onEnter(QTreeWidget *list, std::function<void(QTreeWidgetItem *)> take) {
    list->installEventFilter(new EnterFilter(list, std::move(take)));
}
