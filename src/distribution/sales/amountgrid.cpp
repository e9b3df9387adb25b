/*
 * Formats, stores and edits the amounts of table cells. The exact amount under Qt::UserRole is
 * what the code calculates with; the cell's text is a rounded picture of it and is never read
 * back. The delegate fills its editor from the exact amount and afterwards writes both roles, so
 * that they stay in step.
 */
#include "distribution/sales/amountgrid.h"

#include "core/eingabeart.h"

#include "distribution/resttree.h"
#include "platform/widgets/inputguard.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QTableWidgetItem>

namespace amountgrid {

QString euroText(qint64 scaled) {
    // Two decimals, a half away from zero, as the grids' format rounds.
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic also works for the smallest qint64, whose positive value
    // does not fit into the signed type.
    quint64 m = negative ? quint64(0) - quint64(scaled) : quint64(scaled);
    // From here m counts cents: 12345650 becomes 123457, shown in German as "€1.234,57".
    m = (m + 50) / 100;
    QString whole = QString::number(m / 100);
    const QString cents = QString::number(m % 100).rightJustified(2, u'0');
    const QLocale locale;
    // Working from the right keeps the positions still to come valid: "1234567" gets its
    // separators at 4, then at 1.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, locale.groupSeparator());
    // What rounds to nothing has no sign.
    return (negative && m != 0 ? QStringLiteral("-€") : QStringLiteral("€")) + whole +
           locale.decimalPoint() + cents;
}

void setAmount(QTableWidgetItem *item, std::optional<qint64> scaled) {
    if (!item)
        return;
    // An invalid QVariant marks an empty cell, which keeps it apart from an amount of 0.
    item->setData(Qt::UserRole, scaled ? QVariant(*scaled) : QVariant());
    item->setText(scaled ? euroText(*scaled) : QString());
}

std::optional<qint64> amount(const QTableWidgetItem *item) {
    if (!item)
        return std::nullopt;
    const QVariant v = item->data(Qt::UserRole);
    if (!v.isValid())
        return std::nullopt;
    return v.toLongLong();
}

void applyInputMask(QLineEdit *editor) {
    // Every part is optional, so an empty box and a lone "-" pass. Only one mark fits: "1234,50"
    // is accepted, "1.234,50" is not.
    static const QRegularExpression mask(QStringLiteral(R"(\s*-?[0-9]{0,6}([.,][0-9]{0,2})?\s*)"));
    editor->setValidator(new QRegularExpressionValidator(mask, editor));
    guardValidator(editor, QStringLiteral("Dieses Feld nimmt nur einen Betrag mit höchstens "
                                          "sechs Stellen und zwei Nachkommastellen an."));
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace amountgrid

QWidget *AmountDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                      const QModelIndex &) const {
    auto *editor = new QLineEdit(parent);
    amountgrid::applyInputMask(editor);
    return editor;
}

void AmountDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    // The editor starts from the stored amount, because the cell's text carries a euro sign that
    // the input mask refuses.
    const QVariant v = index.data(Qt::UserRole);
    static_cast<QLineEdit *>(editor)->setText(v.isValid() ? resttree::plainAmount(v.toLongLong())
                                                          : QString());
}

void AmountDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                  const QModelIndex &index) const {
    // Text that yields no amount empties both roles; the cell does not fall back to its former
    // amount.
    const std::optional<qint64> a = Module4::lies(static_cast<QLineEdit *>(editor)).betrag();
    model->setData(index, a ? QVariant(*a) : QVariant(), Qt::UserRole);
    model->setData(index, a ? amountgrid::euroText(*a) : QString(), Qt::DisplayRole);
}
