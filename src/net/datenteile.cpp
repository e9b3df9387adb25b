/*
 * Turns a transaction payload into row texts or into a record set. The row texts live in one table
 * shared by the whole process, so each split replaces the rows that the datenteileRow family
 * reads. Record sets are built fresh from the payload and leave that table alone.
 */
#include "net/datenteile.h"

#include "net/recordset.h"
#include "net/transaction.h"

namespace {

struct RowTable {
    // One empty row from the start keeps datenteileCount at 0 before the first split.
    QStringList rows{QString()};
    bool found = false;
};

RowTable &table() {
    static RowTable t;
    return t;
}

} // namespace

void splitDatenteile() {
    splitDatenteile(transactionData());
}

void splitDatenteile(const QString &payload) {
    RowTable &t = table();
    t.found = false;
    t.rows = payload.split(u';');
    for (const QString &row : std::as_const(t.rows)) {
        if (!row.isEmpty()) {
            t.found = true;
            break;
        }
    }
}

const QStringList &datenteileRows() {
    return table().rows;
}

QString datenteileRow(qsizetype index) {
    const QStringList &rows = table().rows;
    return index >= 0 && index < rows.size() ? rows[index] : QString();
}

qsizetype datenteileCount() {
    return table().rows.size() - 1;
}

bool datenteileFound() {
    return table().found;
}

std::shared_ptr<Recordset> datenteileRecordset() {
    return datenteileRecordset(transactionData());
}

std::shared_ptr<Recordset> datenteileRecordset(const QString &payload) {
    auto rs = std::make_shared<Recordset>();
    if (payload.isEmpty())
        return rs;
    const QStringList rows = payload.split(u';');

    const QStringList firstCells = rows.first().split(u'<');
    // Index 0 is the text before the first "<", so cells start at 1.
    for (qsizetype i = 1; i < firstCells.size(); ++i) {
        const QString name = firstCells[i].section(u'>', 0, 0);
        if (!name.isEmpty())
            rs->appendField(name);
    }

    for (const QString &row : rows) {
        rs->AddNew();
        // Cells the row leaves out stay as empty text.
        for (int c = 0; c < rs->fieldCount(); ++c)
            rs->setValue(c, QString());
        const QStringList cells = row.split(u'<');
        for (qsizetype i = 1; i < cells.size(); ++i) {
            const QString &cell = cells[i];
            const qsizetype open = cell.indexOf(u'>');
            if (open < 0)
                continue;
            const qsizetype close = cell.indexOf(u'>', open + 1);
            // The value ends at a second ">" or else at the end of the cell: "A>12>x" and "A>12"
            // both give 12.
            const QString value = cell.mid(open + 1, close < 0 ? -1 : close - open - 1);
            // A name the first row lacks is dropped.
            rs->setValue(cell.left(open), value);
        }
    }
    return rs;
}
