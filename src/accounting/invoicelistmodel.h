#pragma once

// A read-only list of server rows for views that may hold a year's invoices:
// one text per column, a key per row (the original list item's Tag) and an
// optional hidden value, filled from a record set like fillListView and
// sorted by the texts of a column.
//
//     model->fill(*dataset, {"Rechnungsnummer_frei", "Datum"}, "rechnungsnummer");
//     model->sortByText(0);

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class Recordset;

class InvoiceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Headers as the form designs them; they are translated here, because
    // the window's translation walks only list widgets.
    explicit InvoiceListModel(const QStringList &headers, QObject *parent = nullptr);

    // Replaces the rows by the record set's rows from its first one on; a
    // field the reply lacks gives an empty cell. hidden names a field kept
    // per row without a column of its own.
    void fill(Recordset &rows, const QStringList &fields, const QString &keyField,
              const QString &hidden = {});
    void clear();
    // Ascending by the column's texts, as the lists of the original compare.
    void sortByText(int column);

    // Empty for a row that is not there.
    QString key(int row) const;
    QString hidden(int row) const;
    QString text(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        QStringList texts;
        QString key;
        QString hidden;
    };
    QStringList headers_;
    std::vector<Row> rows_;
};
