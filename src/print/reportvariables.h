#pragma once

#include "core/variant.h"

#include <QList>
#include <QPair>
#include <QString>

class Recordset;

// The answers to the report engine's two define events, and the two routines
// that declare the current record on the print routines' own initiative.
class ReportVariables {
public:
    // Declares the current header record, the twelve extra values, moves on
    // and sets pbLastRec after the last record. During a list print whose rows
    // the engine pulls, only the call with nProgressInPerc -1 declares.
    static void CmndDefineVariables(int nUserData, bool bDummy, int &nProgressInPerc,
                                    int &pbLastRec);
    // The same for the current positions row, while printHasPositions is set.
    static void CmndDefineFields(int nUserData, bool bDummy, int &nProgressInPerc, int &pbLastRec);

    // The current header record as text variables; nothing at its end.
    static void defineVariablesFromRecordset();
    // The current positions row as typed fields.
    static void defineFieldsFromRecordset();

    // Location and session values declared after every record, in order.
    static QList<QPair<QString, QString>> extraValues();

    // Engine type and text of a value by its record-set column type code.
    static qint64 engineType(int columnTypeCode);
    static QString engineText(int columnTypeCode, const Variant &value);
    // Our record sets hold texts only: every column is variable-width text.
    static int columnTypeCode(const Recordset &recordset, int column);
    // Days since 30 December 1899 with the time as fraction, in single
    // precision, with the locale's decimal separator; empty for no date.
    static QString dateSerialText(const QDateTime &when);
};
