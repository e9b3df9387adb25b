// Lists the server makes as PDFs (invoices, toll trips, booking pre-runs),
// and the two lists printed as their windows show them.

#include "print/druckmodul.h"

#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/recordset.h"
#include "platform/report/reportengine.h"
#include "platform/widgets/formcontrols.h"
#include "print/listenquellen.h"
#include "print/pdfprinter.h"
#include "print/printstate.h"

#include <QApplication>
#include <QLocale>
#include <QTreeWidget>

namespace {

// The four server-made lists below pass through here to a PDFPrinter. The file name is made safe
// at this one place, so callers may build it from translated words and row values. The params and
// post strings are handed on unchanged, so a caller must put in only ids it has already parsed.
// The language goes along as an argument of its own, whether or not params names it too.
void openListPdf(const QString &module, const QString &action, const QString &params,
                 const QString &fileName, const Variant &letterhead, const QString &language,
                 const QString &post) {
    PDFPrinter::create()->openControllerActionPdf(module, action, params,
                                                  Druckmodul::safeFileName(fileName), letterhead,
                                                  language, false, post);
}

// The text starts without "&". A caller that puts another parameter in front must add the
// separator itself, as druckRechnungEinzelfahrten does with "id_rechnung=12&_printLanguage=...".
QString languageAndRandom(const QString &language) {
    return QStringLiteral("_printLanguage=") + language + QStringLiteral("&_tst_=") +
           Druckmodul::randomText();
}

// The invoice list window's list, when that window is open.
const QTreeWidget *invoiceListView() {
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->objectName() != u"Rechnungen")
            continue;
        // A widget of that name without such a tree is passed over and the search goes on.
        if (auto *list = w->findChild<QTreeWidget *>(QStringLiteral("ListView1")))
            return list;
    }
    return nullptr;
}

} // namespace

// Joins the row tags with ";". If at least one row is selected, only selected rows count,
// otherwise all rows do: tags 11, 12 and 13 give "12" when the second row is selected and
// "11;12;13" when none is. A null list gives an empty string, which callers must tell apart from
// nullopt: nullopt means that a tag was no id and the whole list was given up.
std::optional<QString> Druckmodul::invoiceIds(const QTreeWidget *list, QString *refused) {
    if (!list)
        return QString();
    const int rows = list->topLevelItemCount();
    // This has to be settled before the first id is collected, because a selection in the last row
    // decides whether the first row counts.
    bool anySelected = false;
    for (int i = 0; i < rows && !anySelected; ++i)
        anySelected = list->topLevelItem(i)->isSelected();
    QStringList ids;
    for (int i = 0; i < rows; ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        if (anySelected && !item->isSelected())
            continue;
        // Tags come from the server's rows: only ids go into the request.
        const std::optional<qint64> id = windows::parseId(Variant(itemTag(item)));
        if (!id) {
            // The caller may pass null when it does not need the offending value. Otherwise it
            // gets the raw tag, for refuseId to show.
            if (refused)
                *refused = itemTag(item);
            return std::nullopt;
        }
        ids << QString::number(*id);
    }
    return ids.join(u';');
}

// Parses each piece of a ";"-list and writes the number back, so the result holds only digits, a
// possible sign and separators. The first piece that is no id ends the work with nullopt, and the
// pieces already parsed are dropped.
std::optional<QString> Druckmodul::checkedIdList(const QString &ids, QString *refused) {
    QStringList out;
    for (const QString &piece : ids.split(u';')) {
        if (piece.trimmed().isEmpty()) {
            // Blank pieces keep their place instead of being refused: "5; ;7" becomes "5;;7", and
            // an empty list stays an empty string. A caller that needs real ids must skip the
            // empty parts itself.
            out << QString();
            continue;
        }
        const std::optional<qint64> id = windows::parseId(Variant(piece));
        if (!id) {
            if (refused)
                *refused = piece;
            return std::nullopt;
        }
        out << QString::number(*id);
    }
    return out.join(u';');
}

// This only tells the user. The caller has to return afterwards, since nothing here stops the
// print.
void Druckmodul::refuseId(const QString &value) {
    ZTBox().show(QStringLiteral("Die Nummer des gewählten Eintrags ist ungültig. Es wird nichts "
                                "gedruckt."),
                 ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Drucken"),
                 QStringLiteral("\"") + value + u'"');
}

// The two unnamed arguments are ignored, as the ids come from the open invoice window. Without
// that window the request still goes out, with an empty id_rechnungen.
void Druckmodul::druckRechnungsliste(const Variant &, const Variant &, const QString &language) {
    QString refused;
    const std::optional<QString> ids = invoiceIds(invoiceListView(), &refused);
    if (!ids) {
        refuseId(refused);
        return;
    }
    const QString lang = languageOrDefault(language);
    openListPdf(QStringLiteral("RechnungController"), QStringLiteral("doPrintRechnungslist"),
                languageAndRandom(lang),
                identifierWord(QStringLiteral("Rechnungsliste")) + QStringLiteral(".pdf"),
                Variant(0), lang, QStringLiteral("id_rechnungen=") + *ids);
}

// The ids arrive as one ";"-list and travel in the post text, while params carries only the
// language and the random text.
void Druckmodul::druckEinzelfahrten(const Variant &tripIds, const Variant &,
                                    const QString &language) {
    QString refused;
    const std::optional<QString> ids = checkedIdList(tripIds.toString(), &refused);
    if (!ids) {
        refuseId(refused);
        return;
    }
    const QString lang = languageOrDefault(language);
    openListPdf(QStringLiteral("MautController"), QStringLiteral("doPrintEinzelfahrten"),
                languageAndRandom(lang),
                identifierWord(QStringLiteral("Einzelfahrten")) + QStringLiteral(".pdf"),
                Variant(0), lang, QStringLiteral("id_einzelfahrten=") + *ids);
}

// The single invoice id travels in params and the post text stays empty. The invoice number is
// used for the file name alone and is not parsed as an id.
void Druckmodul::druckRechnungEinzelfahrten(const Variant &invoiceId, const Variant &invoiceNumber,
                                            const QString &language) {
    const std::optional<qint64> id = windows::parseId(invoiceId);
    if (!id) {
        refuseId(invoiceId.toString());
        return;
    }
    const QString lang = languageOrDefault(language);
    // The file name is reduced to a safe name as a whole, the translated
    // first word included.
    const QString fileName = translateText(QStringLiteral("Einzelfahrten")) + u'_' +
                             identifierWord(QStringLiteral("Rechnung")) + u'_' +
                             invoiceNumber.toString() + QStringLiteral(".pdf");
    openListPdf(QStringLiteral("MautController"), QStringLiteral("doPrintRechnungEinzelfahrten"),
                QStringLiteral("id_rechnung=") + QString::number(*id) + u'&' +
                    languageAndRandom(lang),
                fileName, Variant(0), lang, QString());
}

// Only a Variant of kind Integer with the value 0 takes the short way; the text "0" goes through
// parseId like other input. The language is not part of params here and reaches the PDF window
// only as an argument.
void Druckmodul::druckBuchungsvorlauf(const Variant &batchId, const Variant &,
                                      const QString &language) {
    // 0 is the form designer's example run; anything else must be an id.
    const std::optional<qint64> id =
        batchId.kind() == Variant::Kind::Integer && batchId.toInt64() == 0
            ? std::optional<qint64>(0)
            : windows::parseId(batchId);
    if (!id) {
        refuseId(batchId.toString());
        return;
    }
    const QString lang = languageOrDefault(language);
    openListPdf(QStringLiteral("BuchhaltungController"), QStringLiteral("doPrintBuchungsVorlauf"),
                QStringLiteral("id=") + QString::number(*id),
                pdfFileName(QStringLiteral("Vorlauf"), Variant(*id)), Variant(2), lang, QString());
}

namespace {

// The order matters, because addRecord fills fields by position. The first ten take a row's text
// and its sub-items 1 to 9, the last two the filter summary and the total. A change here needs the
// same change in druckMietvertragsliste.
constexpr const char *kContractListFields[] = {
    "Vertragsnrsnr", "Fahrzeugnr", "Hersteller", "Modell", "Kennzeichen", "Mieter",
    "Vermieter",     "von",        "bis",        "Umsatz", "Kriterien",   "Summe"};
constexpr const char *kVehicleListFields[] = {
    "Hersteller", "Modell",          "Typ",        "Kategorie",     "Kennzeichen",
    "Standort",   "Kategoriedetail", "interne_ID", "Fahrgestellnr", "Bj",
    "EZ",         "Fahrzeugnummer",  "Kriterien"};

// The array is taken by reference, so its length is deduced and a name added to a table needs no
// count elsewhere. The recordset comes back with fields but no record.
template <size_t N> std::shared_ptr<Recordset> listRecordset(const char *const (&fields)[N]) {
    auto rs = std::make_shared<Recordset>();
    for (const char *f : fields)
        rs->appendField(QString::fromLatin1(f));
    return rs;
}

// Values go in by position up to the shorter of the two lengths: surplus values are dropped, and
// fields without a value are not set.
void addRecord(Recordset &rs, const QStringList &values) {
    rs.AddNew();
    for (int c = 0; c < values.size() && c < rs.fieldCount(); ++c)
        rs.setValue(c, Variant(values.at(c)));
}

// Gives the first count fields a text made from their names, such as "Beispiel-Modell". Callers
// append the values of the remaining fields themselves, so count must not exceed the number of
// fields.
QStringList examples(const Recordset &rs, int count) {
    QStringList values;
    for (int c = 0; c < count; ++c)
        values << QStringLiteral("Beispiel-") + rs.fieldName(c);
    return values;
}

// A fresh print state for a list the engine pulls: a header of one name and
// no record, and the given rows.
void setListState(const QString &headerField, const std::shared_ptr<Recordset> &rows) {
    PrintState &state = printState();
    auto header = std::make_shared<Recordset>();
    header->appendField(headerField);
    state.printHeaderRecordset = header;
    // The state shares this recordset with the caller and does not copy it. That is why the list
    // methods can add their rows after this call and the engine still finds them.
    state.printPositionsRecordset = rows;
    state.printHasPositions = true;
}

} // namespace

// The parts come in a fixed order, each closed by a bar. Lessor and contract kind are always
// named, the other parts only when their filter is set. With only the year filter 2024, all
// lessors and kind 1 the text is "Filter:Vertragsdatum 2024 | Vermieter alle | Verträge nur extern
// | ".
QString Druckmodul::mietvertragslisteKriterien(const MietvertragslisteQuelle &q) {
    const QString bar = QStringLiteral(" | ");
    QString text = QStringLiteral("Filter:");
    if (q.periodFilter)
        text += QStringLiteral("Mietzeitraum ") + q.periodFrom + u'-' + q.periodTo + bar;
    if (q.yearFilter)
        text += QStringLiteral("Vertragsdatum ") + q.year + bar;
    if (q.customerFilter)
        text += QStringLiteral("Kunde ") + q.customer + bar;
    text += q.currentTenant ? QStringLiteral("Vermieter ") + session().mandantName + bar
                            : QStringLiteral("Vermieter alle | ");
    text += q.contractKind == 0   ? QStringLiteral("Verträge extern&intern | ")
            : q.contractKind == 1 ? QStringLiteral("Verträge nur extern | ")
                                  : QStringLiteral("Verträge nur intern | ");
    if (q.vehicleFilter)
        text += QStringLiteral("Fahrzeug ") + q.vehicle + bar;
    return text;
}

// With print false the two dates are fixed sample texts and the source's period is not read. With
// print true they take the short format of the application's default locale. The category comes
// from the source in both cases.
QString Druckmodul::vormietfzKriterien(const VormietfzQuelle &q, bool print) {
    const QLocale locale;
    const QString from =
        print ? locale.toString(q.from, QLocale::ShortFormat) : QStringLiteral("01.01.99");
    const QString to =
        print ? locale.toString(q.to, QLocale::ShortFormat) : QStringLiteral("01.01.00");
    return QStringLiteral("Verfügbare Fahrzeuge für den Zeitraum:") + from + QStringLiteral(" - ") +
           to + QStringLiteral(" der Kategorie ") + q.category;
}

void Druckmodul::druckMietvertragsliste(const Variant &, const Variant &printMode,
                                        const QString &language) {
    druckMietvertragsliste(MietvertragslisteQuelle::current(), printMode, language);
}

// Takes the rows as a parameter, so it works without reading the window; the overload above
// supplies the current ones. Mode 1 opens the designer, mode 0 prints, and other modes end with
// the print state filled and no output started.
void Druckmodul::druckMietvertragsliste(const MietvertragslisteQuelle &source,
                                        const Variant &printMode, const QString &language) {
    const QString path =
        reportProjectPath(languageOrDefault(language), QStringLiteral("mvlisteliste.lst"));
    const QString title = QStringLiteral("Mietvertragsliste");
    const QString summary = mietvertragslisteKriterien(source);
    auto rows = listRecordset(kContractListFields);
    // Ten example values plus the summary and a sample total make up the twelve fields.
    addRecord(*rows, examples(*rows, 10) << summary << QStringLiteral("00.00 €"));
    setListState(QStringLiteral("mietvertragsliste"), rows);
    const qint64 mode = modeOf(printMode);
    if (mode == 1) {
        // The designer branch returns before the source rows are added, so it works on example
        // data alone.
        rows->MoveFirst();
        designSequence(title, ReportEngine::ProjectList, path);
        return;
    }
    for (const ListRow &row : source.rows) {
        QStringList values{row.text};
        for (int n = 1; n <= 9; ++n)
            values << row.subItem(n);
        // Summary and total are repeated in each record, as they are ordinary fields of the row
        // here and not header variables.
        addRecord(*rows, values << summary << source.total);
    }
    rows->MoveFirst();
    if (mode == 0)
        listPrintSequence(title, path);
}

void Druckmodul::druckVormietfz(const Variant &, const Variant &printMode,
                                const QString &language) {
    druckVormietfz(VormietfzQuelle::current(), printMode, language);
}

void Druckmodul::druckVormietfz(const VormietfzQuelle &source, const Variant &printMode,
                                const QString &language) {
    const QString path =
        reportProjectPath(languageOrDefault(language), QStringLiteral("vormietfz.lst"));
    const qint64 mode = modeOf(printMode);
    auto rows = listRecordset(kVehicleListFields);
    // Twelve examples and the criteria text fill the thirteen fields. The real period appears in
    // that text only for mode 0.
    addRecord(*rows, examples(*rows, 12) << vormietfzKriterien(source, mode == 0));
    setListState(QStringLiteral("Vormietfzliste"), rows);
    if (mode == 1) {
        rows->MoveFirst();
        designSequence(QStringLiteral("Verfügbare Mietfahrzeuge"), ReportEngine::ProjectList, path);
        return;
    }
    // The search window's sub-items 7 to 12 are ez, fzid, standort, bj, ez,
    // fznr: the last five fields take them by meaning; the search carries no
    // chassis number.
    for (const ListRow &row : source.rows) {
        // The row's text and sub-items 1 to 6 fill the first seven fields, Hersteller to
        // Kategoriedetail, in window order.
        QStringList values{row.text};
        for (int n = 1; n <= 6; ++n)
            values << row.subItem(n);
        // These six values complete the thirteen fields. The empty second one holds the place of
        // Fahrgestellnr; without it Bj, EZ and Fahrzeugnummer would each move one field to the
        // left.
        values << row.subItem(8) << QString() << row.subItem(10) << row.subItem(7)
               << row.subItem(12) << QString();
        addRecord(*rows, values);
    }
    rows->MoveFirst();
    if (mode == 0)
        listPrintSequence(QStringLiteral("Vorhandene Mietfahrzeuge"), path);
}

// Prints a table of any width: the headings become the field names and Kriterien is added as the
// last field. The title also serves as the name of the header field.
void Druckmodul::druckTabelle(const QString &title, const QString &criteria,
                              const QStringList &headings, const QList<ListRow> &rows,
                              const Variant &printMode, const QString &language) {
    // No such project ships: the report layer prints its default layout.
    const QString path =
        reportProjectPath(languageOrDefault(language), QStringLiteral("tabelle.lst"));
    auto records = std::make_shared<Recordset>();
    for (const QString &h : headings)
        records->appendField(h);
    records->appendField(QStringLiteral("Kriterien"));
    setListState(title, records);
    const qint64 mode = modeOf(printMode);
    if (mode == 1) {
        // Example values are made only for the designer; in the other modes the records are the
        // given rows alone.
        addRecord(*records, examples(*records, int(headings.size())) << criteria);
        records->MoveFirst();
        designSequence(title, ReportEngine::ProjectList, path);
        return;
    }
    for (const ListRow &row : rows) {
        QStringList values{row.text};
        // The row's text is column 0, so sub-items start at 1. With three headings a record takes
        // the text, sub-items 1 and 2, and then the criteria as its fourth value.
        for (int n = 1; n < headings.size(); ++n)
            values << row.subItem(n);
        addRecord(*records, values << criteria);
    }
    records->MoveFirst();
    if (mode == 0)
        listPrintSequence(title, path);
}
