#pragma once

// Splits the payload of the last numbered transaction: into row texts
// (rows separated by ";") or into a record set whose fields the payload names
// ("<name>value" cells, field names from the first row).

#include <QString>
#include <QStringList>

#include <memory>

class Recordset;

// Fills the row table from transactionData(). The table grows with the
// payload; there is no row limit.
void splitDatenteile();
// The rows of the last split, index 0 first.
const QStringList &datenteileRows();
// One row; the empty text for an index beyond the last split.
QString datenteileRow(qsizetype index);
// Index of the last row of the last split (0 when the payload had no ";").
qsizetype datenteileCount();
// True when the payload held any character other than ";".
bool datenteileFound();

// A new record set built from transactionData(); without fields when the
// payload is empty. Its current record is the last one added.
std::shared_ptr<Recordset> datenteileRecordset();

// The same two splits of a given payload (the transaction result stays as
// it is).
void splitDatenteile(const QString &payload);
std::shared_ptr<Recordset> datenteileRecordset(const QString &payload);
