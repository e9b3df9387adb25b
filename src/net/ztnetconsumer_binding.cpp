// Filling lists and forms from a REST reply.

#include "net/ztnetconsumer.h"

#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/zttranslator.h"
#include "net/binding.h"
#include "platform/widgets/formcontrols.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

// A dotted path through nested objects; a path that ends at an object or
// runs through a simple value shows nothing.
Variant pathValue(const std::shared_ptr<jsonBag> &row, const QString &path) {
    // With "customer.city" the first turn fetches the object "customer" and the second its simple
    // value "city". If "customer" is plain text, fromVariant() gives no bag and the check at the
    // top of the next turn ends the walk.
    const QStringList names = path.split(u'.');
    std::shared_ptr<jsonBag> object = row;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!object || object->IsArray())
            return {};
        const Variant item = object->Item(names[i]);
        if (i == names.size() - 1)
            return item.isObject() ? Variant() : item;
        object = jsonBag::fromVariant(item);
    }
    return {};
}

// Only real numbers are formatted as amounts; an amount sent as text appears unchanged, as does a
// number the formatter cannot handle.
QString cellText(const Variant &value, bool amount) {
    if (value.isEmptyOrNull() || value.isObject())
        return {};
    if (amount && value.isNumber())
        return Module4::formatTwoDecimals(value.toString()).value_or(value.toString());
    return value.toString();
}

} // namespace

// Rebuilds the list from the reply, one item per object row and one column per entry of fields. An
// entry is a plain field name, a dotted path or "::rowcount", and may end in kWaehrungSuffix to be
// shown as an amount. An empty reply leaves the list empty and its sorting as it was.
void ZTNetConsumer::fillListView(QTreeWidget *List, const QStringList &fields,
                                 const QString &identifier, bool sorted,
                                 const BigArray &translateColumns) {
    if (!List)
        return;
    // As with client-service lists: ascending until the form or the user chose
    // an order (Qt's header starts out descending).
    QHeaderView *header = List->header();
    // Must be read before sorting is switched off below, or an order the user chose would be lost.
    const bool orderChosen = List->isSortingEnabled() || header->isSortIndicatorShown();
    List->clear();
    if (!reply_ || reply_->Count() == 0)
        return;
    // With sorting on, the tree would sort again while rows are being added.
    List->setSortingEnabled(false);
    const QList<Variant> rows = reply_->NewEnum();
    // Row numbers are padded to the width of the row count, so that they also sort correctly as
    // text: among 120 rows the seventh is "007".
    const int digits = int(QString::number(rows.size()).size());
    int r = 0;
    for (const Variant &rowValue : rows) {
        const auto row = jsonBag::fromVariant(rowValue);
        if (row && !row->IsArray()) {
            auto *item = new QTreeWidgetItem();
            for (int c = 0; c < fields.size(); ++c) {
                QString name = fields[c];
                // The suffix is removed before the lookup, so translateColumns must name the
                // column without it.
                const bool amount = name.endsWith(kWaehrungSuffix);
                if (amount)
                    name.chop(kWaehrungSuffix.size());
                Variant value;
                if (name == u"::rowcount")
                    value = QStringLiteral("%1").arg(r + 1, digits, 10, QChar(u'0'));
                else if (name.contains(u'.'))
                    value = pathValue(row, name);
                else
                    value = row->Item(name);
                QString text = cellText(value, amount);
                if (translateColumns.Exists({name}) && session().translator)
                    text = session()
                               .translator
                               ->translate(Variant(text), false, translateColumns.text(name))
                               .toString();
                item->setText(c, text);
            }
            // The tag lets a form find the record behind a selected row without showing its id in
            // a column.
            if (!identifier.isEmpty())
                setItemTag(item, row->Item(identifier).toString());
            List->addTopLevelItem(item);
        }
        // Counts skipped rows too, so "::rowcount" gives the position in the reply and may have
        // gaps.
        ++r;
    }
    // Set before sorting is enabled, because enabling it sorts at once by the indicator's column
    // and direction.
    if (sorted && !orderChosen)
        header->setSortIndicator(header->sortIndicatorSection(), Qt::AscendingOrder);
    List->setSortingEnabled(sorted);
    List->viewport()->update();
}

// Matches controls to reply fields by object name. A control without a field, or whose field is
// null or an object, keeps its content, and so does a control of another kind than the two handled
// below.
void ZTNetConsumer::fillForm(QWidget *editForm) {
    if (!editForm || !reply_ || reply_->IsArray())
        return;
    for (QWidget *control : formControls(editForm)) {
        const QString name = control->objectName();
        if (name.isEmpty() || !reply_->Exists(name))
            continue;
        const Variant value = reply_->Item(name);
        if (value.isNull() || value.isObject())
            continue;
        const QString text = value.toString();
        // Text boxes, masked and number inputs are line edits here; a
        // multi-line text box is a plain-text edit.
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(text);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
            plain->setPlainText(text);
    }
}
