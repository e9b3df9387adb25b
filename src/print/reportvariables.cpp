/*
 * Answers the report engine's two define events from the record sets in printState(). Each pass
 * declares the columns of the current record under their field names, adds the extra values, moves
 * to the next record and reports when none is left. Without positions the header records drive the
 * print; with them the position rows do, and the header is declared only on calls with a progress
 * of -1. The two methods at the end declare one record and leave the record set where it is.
 */
#include "print/reportvariables.h"

#include "core/session.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "platform/registry/inidat.h"
#include "platform/registry/registry.h"
#include "platform/report/reportengine.h"
#include "print/printstate.h"

#include <QLocale>

#include <functional>

namespace {

constexpr int adVarWChar = 200;

// A value given as text is read in the forms the server and the client write.
QDateTime toDateTime(const Variant &value) {
    if (value.kind() == Variant::Kind::Date)
        return value.toDateTime();
    const QString text = value.toString().trimmed();
    // The first format that fits the whole text wins. Forms with a time come first, those with a
    // date alone follow below and give midnight.
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",
                               "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm"}) {
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    for (const char *format : {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(text, QLatin1String(format));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    // An invalid value tells engineText to pass the original text on.
    return {};
}

void declareVariable(const QString &name, const QString &text, qint64 type) {
    reportEngine().defineVariable(name, text, type);
}

void declareField(const QString &name, const QString &text, qint64 type) {
    reportEngine().defineField(name, text, type);
}

// The case counts: "Text_HTML" qualifies, "Text_html" does not.
bool isHtmlName(const QString &name) {
    return name.endsWith(QLatin1String("_HTML"), Qt::CaseSensitive);
}

} // namespace

// Built anew for each pass, so changed settings take effect at once. Without a report folder,
// _NiederlassungWWW is still in the list with an empty text, so the set of names stays the same.
QList<QPair<QString, QString>> ReportVariables::extraValues() {
    const BigArray &store = settingsStore();
    QString www;
    const QString folder = Module4::getReportPath();
    if (!folder.isEmpty())
        www = INIDat::readIni(folder + QStringLiteral("/reports.ini"),
                              QStringLiteral("Niederlassung"), QStringLiteral("www"));
    return {
        {QStringLiteral("Bildpfad"), getSetting(QStringLiteral("Bilder"), QStringLiteral("Path"))},
        {QStringLiteral("_NiederlassungFirma"), store.text(QStringLiteral("User:standort_firma"))},
        {QStringLiteral("_NiederlassungStrasse"),
         store.text(QStringLiteral("User:standort_strasse"))},
        {QStringLiteral("_NiederlassungPLZ"), store.text(QStringLiteral("User:standort_plz"))},
        {QStringLiteral("_NiederlassungOrt"), store.text(QStringLiteral("User:standort_ort"))},
        {QStringLiteral("_NiederlassungTelefon"), store.text(QStringLiteral("User:Telefon"))},
        {QStringLiteral("_NiederlassungFax"), store.text(QStringLiteral("User:Fax"))},
        {QStringLiteral("_NiederlassungEmail"), store.text(QStringLiteral("User:standort_email"))},
        {QStringLiteral("_NiederlassungWWW"), www},
        {QStringLiteral("_UserVorname"), store.text(QStringLiteral("User:Vorname"))},
        {QStringLiteral("_UserNachname"), store.text(QStringLiteral("nachname"))},
        {QStringLiteral("_UserName"), store.text(QStringLiteral("User:Name"))},
    };
}

// Codes without a case of their own count as text.
qint64 ReportVariables::engineType(int columnTypeCode) {
    switch (columnTypeCode) {
    case 1:
        return ReportEngine::TypeBoolean;
    case 3:
    case 4:
    case 6:
    case 7:
        return ReportEngine::TypeNumber;
    case 8:
        return ReportEngine::TypeDate;
    default:
        return ReportEngine::TypeText;
    }
}

QString ReportVariables::dateSerialText(const QDateTime &when) {
    if (!when.isValid())
        return {};
    // Day 0 is 30 December 1899, and the time of day is added as a fraction: noon on 1 January
    // 1900 gives 2 + 43200000 / 86400000 = 2.5.
    const qint64 days = QDate(1899, 12, 30).daysTo(when.date());
    const double serial = double(days) + when.time().msecsSinceStartOfDay() / 86400000.0;
    QLocale locale;
    // Without this a locale that groups digits could write 45000 as "45.000".
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // Single precision and seven digits limit the result: 45000.123 comes out as 45000.12, with
    // the locale's decimal sign. Times only minutes apart can therefore give the same text.
    return locale.toString(double(float(serial)), 'g', 7);
}

QString ReportVariables::engineText(int columnTypeCode, const Variant &value) {
    if (columnTypeCode != 8)
        return value.toString();
    const QDateTime when = toDateTime(value);
    // A text that is no date is handed over as it stands.
    return when.isValid() ? dateSerialText(when) : value.toString();
}

// The same code for every column. engineType turns it into text and engineText leaves the value
// unconverted, so the position fields reach the engine as text.
int ReportVariables::columnTypeCode(const Recordset &recordset, int column) {
    Q_UNUSED(recordset);
    Q_UNUSED(column);
    return adVarWChar;
}

namespace {

using Declare = void (*)(const QString &name, const QString &text, qint64 type);
// The text and type of one column of the current record.
using Cell = std::function<QPair<QString, qint64>(const Recordset &, int column)>;

// One pass of a define event: the current record's columns (only their names,
// empty, without a current record), the extra values, then on to the next
// record, reporting the last one. Without a record the pass ends.
void declarePass(Recordset *rs, Declare declare, const Cell &cell, int &lastRec) {
    // Read before the loop, because the end of the pass has to know whether there was a record to
    // move on from.
    const bool current = rs && rs->hasCurrent();
    for (int c = 0; rs && c < rs->fieldCount(); ++c) {
        // The cell is worked out even without a current record, since its type is still declared;
        // only the text is dropped.
        const auto [text, type] = cell(*rs, c);
        declare(rs->fieldName(c), current ? text : QString(), type);
    }
    for (const auto &[name, value] : ReportVariables::extraValues())
        declare(name, value, ReportEngine::TypeText);
    // Covers a missing record set as well as one with no record left. Setting the flag here ends
    // the run after the names have been declared once.
    if (!current) {
        lastRec = 1;
        return;
    }
    rs->MoveNext();
    // The flag is set in the pass that declares the last record, so three records take three
    // passes. It is never set back to 0 here; the caller has to supply the starting value.
    if (rs->eof())
        lastRec = 1;
}

} // namespace

void ReportVariables::CmndDefineVariables(int nUserData, bool bDummy, int &nProgressInPerc,
                                          int &pbLastRec) {
    Q_UNUSED(nUserData);
    Q_UNUSED(bDummy);
    const PrintState &state = printState();
    // While positions are printed, the header must not move on with every row, so calls with any
    // progress other than -1 leave it and the last-record flag untouched.
    if (nProgressInPerc != -1 && state.printHasPositions)
        return;
    declarePass(
        state.printHeaderRecordset.get(), &declareVariable,
        [](const Recordset &rs, int c) {
            return qMakePair(rs.value(c).toString(), isHtmlName(rs.fieldName(c))
                                                         ? ReportEngine::TypeHtml
                                                         : ReportEngine::TypeText);
        },
        pbLastRec);
}

void ReportVariables::CmndDefineFields(int nUserData, bool bDummy, int &nProgressInPerc,
                                       int &pbLastRec) {
    Q_UNUSED(nUserData);
    Q_UNUSED(bDummy);
    Q_UNUSED(nProgressInPerc);
    const PrintState &state = printState();
    // Without positions nothing is declared and pbLastRec keeps its value; the header event then
    // decides when the print ends.
    if (!state.printHasPositions)
        return;
    declarePass(
        state.printPositionsRecordset.get(), &declareField,
        [](const Recordset &rs, int c) {
            const int code = columnTypeCode(rs, c);
            return qMakePair(engineText(code, rs.value(c)), engineType(code));
        },
        pbLastRec);
}

// Does not call MoveNext, so walking the header records is up to the caller. At the end of the set
// nothing is declared.
void ReportVariables::defineVariablesFromRecordset() {
    Recordset *header = printState().printHeaderRecordset.get();
    if (!header || header->eof())
        return;
    for (int c = 0; c < header->fieldCount(); ++c)
        declareVariable(header->fieldName(c), header->value(c).toString(), ReportEngine::TypeText);
}

// Only a missing record set ends this early. There is no test for the end of the rows, so the
// column names are declared for an empty set too.
void ReportVariables::defineFieldsFromRecordset() {
    Recordset *rows = printState().printPositionsRecordset.get();
    if (!rows)
        return;
    for (int c = 0; c < rows->fieldCount(); ++c) {
        const int code = columnTypeCode(*rows, c);
        declareField(rows->fieldName(c), engineText(code, rows->value(c)), engineType(code));
    }
}
