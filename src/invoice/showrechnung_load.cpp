// Loading a stored invoice (rechshow) and the customer block from the
// customer master (ladeKundendaten).

#include "invoice/showrechnung.h"

#include "common/replyrecords.h"
#include "core/eingabeart.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/today.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "invoice/positionrow.h"
#include "invoice/summen.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "net/ztdaorechnungsarten.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// Decides how rechshow formats a value: Text goes into the box as it is, the other two through a
// number format.
enum class Kind { Text, Amount, Percent };

// Header controls and the reply fields they load from.
struct HeaderField {
    const char *control;
    const char *field;
    Kind kind = Kind::Text;
};
// A control appears here under its object name, so the names must match those given when the
// window was built. Tax rate, footer, check boxes and lists are not in the table; rechshow sets
// them one by one.
constexpr HeaderField kHeader[] = {
    {"rechnungnr_frei", "rechnungnr_frei"},
    {"Text1(0)", "rechnungsnr"},
    {"Text1(1)", "datum"},
    {"Text1(15)", "bearbeiter"},
    {"Text1(12)", "kundennr"},
    {"Text1(13)", "freiekdnr"},
    {"Text1(2)", "kunde"},
    {"Text1(9)", "strasse"},
    {"Text1(10)", "plz"},
    {"Text1(11)", "ort"},
    {"Text1(16)", "land"},
    {"Text1(14)", "kopfzeile"},
    {"Text1(4)", "vertragsnr"},
    {"debitor(0)", "besteller"},
    {"debitor(1)", "bestellnr"},
    {"debitor(2)", "vermerk"},
    {"object", "object"},
    {"object_id", "object_id"},
    {"Text3(0)", "ab"},
    {"Text3(1)", "bis"},
    {"Text1(3)", "rechnungsart"},
    {"Text1(19)", "rabattpro", Kind::Percent},
    {"Text1(20)", "rabattabs", Kind::Amount},
    {"Text7(0)", "finanzprozent", Kind::Percent},
    {"Text7(1)", "finanztag"},
    {"Text7(2)", "finanzbetrag"},
    {"Text1(21)", "endbetrag", Kind::Amount},
    {"Text1(17)", "zahlungsbedingungen"},
    {"Text1(18)", "lieferart"},
    {"leistungsdatum", "leistungsdatum"},
};

// A reply value as a box shows it: blanks only and "0000-00-00" are no value.
QString shown(const Recordset &rs, const char *field) {
    // Trimming serves only the test for blanks. A value with content is returned with its outer
    // spaces intact.
    const QString value = rs.text(QLatin1String(field));
    if (value.trimmed().isEmpty() || value == u"0000-00-00")
        return {};
    return value;
}

QString amountShown(const QString &value) {
    Variant v(value);
    // Text that cannot be formatted as an amount is shown unchanged, so nothing from the reply
    // disappears.
    return Module4::formatBetrag(v).value_or(value);
}

int number(const QString &text) {
    return int(Module4::leadingNumber(text));
}

// Step 5: the caption by the kind.
QString captionOf(int kind) {
    // The order matters only for the reader, since the tests do not overlap. Everything below 3,
    // including 0, counts as a rental invoice, while a kind such as 16 falls through to the plain
    // title.
    if (kind == 20)
        return QStringLiteral("Rechnungsassistent Pro-Forma-Rechnung");
    if (kind < 3)
        return QStringLiteral("Rechnungsassistent Mietrechnungen");
    if (kind == 3)
        return QStringLiteral("Rechnungsassistent Mautrechnung");
    if (kind == 15)
        return QStringLiteral("Rechnungsassistent Kaufrechnung");
    return QStringLiteral("Rechnungsassistent");
}

void setIndex(QComboBox *list, int index) {
    // An index outside the list clears the choice instead of keeping the previous one. In the
    // currency list with its two entries, 2 becomes -1.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

} // namespace

// Gives the first record or null when there is none. The pointer refers into the answer's dataset,
// so the caller has to keep the answer alive while using it. The cursor is moved as a side effect.
const Recordset *showrechnung::ersterDatensatz(const std::shared_ptr<ZTConsumer> &answer) {
    if (!answer || !answer->hasData || !answer->dataset || answer->dataset->RecordCount() == 0)
        return nullptr;
    answer->dataset->MoveFirst();
    return answer->dataset.get();
}

// First clears what the previous invoice left, then fetches the reply, fills the header from its
// first record, adds one position per record, recomputes the sums and finally sets buttons and
// tabs.
void showrechnung::rechshow(const Variant &nr, const Variant &prof) {
    state.geplanteRechnungAktiv = false;
    // What belonged to the invoice shown before: its toll trips, its rent
    // period and the follow-ups its save left pending would otherwise go
    // with the save of this one.
    state.mautFahrten.reset();
    state.mietKontext = MietKontext{};
    state.mautLinkOffen = false;
    state.geplantOffen = false;
    state.bearbeiteteZeile = 0;
    state.stammPositionen = 0;
    stornoBackground_->hide();
    positionsBefehleSchalten(true);
    enableKeys({QStringLiteral("erweitert"), QStringLiteral("printmaut")}, false);

    showWindow();
    setText1(0, QString());
    listView1_->clear();

    // Any number other than 0 asks for a pro forma invoice, which has its own action on the
    // server.
    const bool proForma = prof.toDouble() != 0;
    const std::optional<qint64> id = windows::parseId(nr);
    // Without a usable id no request is sent. The message then shows the value as it was passed
    // in.
    if (!id) {
        nichtGeladen(nr.toString(), true);
        return;
    }
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("RechnungController"),
                              proForma ? QStringLiteral("getProFormaRechnung")
                                       : QStringLiteral("getRechnung"));
    request->addParameter(QStringLiteral("id_rechnung"), QString::number(*id));
    request->process();
    if (!request->hasData || !request->dataset || request->dataset->RecordCount() == 0) {
        // If the request has already shown an error, the user does not get a second message.
        nichtGeladen(QString::number(*id), !request->failureShown);
        return;
    }
    Recordset &rs = *request->dataset;
    rs.MoveFirst();

    // An empty amount stays empty and is not sent through the formatter. This loop must run before
    // text1(3) and text1(12) are read below, as it is what fills them.
    for (const HeaderField &h : kHeader) {
        const QString value = shown(rs, h.field);
        if (h.kind == Kind::Percent)
            setBoxText(QLatin1String(h.control), Module4::anzeige(Module4::Art::Prozent, value));
        else
            setBoxText(QLatin1String(h.control),
                       h.kind == Kind::Amount && !value.isEmpty() ? amountShown(value) : value);
    }
    check1_->setChecked(Module4::leadingNumber(rs.text(QStringLiteral("letztertag"))) != 0);
    check3_->setChecked(Module4::leadingNumber(rs.text(QStringLiteral("finanz"))) != 0);
    isPrinted_->setChecked(number(rs.text(QStringLiteral("is_printed"))) != 0);
    isMailed_->setChecked(number(rs.text(QStringLiteral("is_mailed"))) != 0);
    // A blank id is handled apart from the numbers, so that it cannot pass for a currency.
    setIndex(currency_, rs.text(QStringLiteral("id_currency")).trimmed().isEmpty()
                            ? -1
                            : number(rs.text(QStringLiteral("id_currency"))));
    state.kundeEmailRechnung = rs.value(QStringLiteral("invoice_mail")).toBool();
    state.differenzDaten = rs.text(QStringLiteral("gedruckt"));

    // Read back from the hidden box that the header loop has just filled.
    const int kind = number(text1(3));
    setWindowTitle(captionOf(kind));
    // Sending needs both the customer's consent flag and the client-wide setting. The test for
    // null covers a toolbar without this button.
    if (QAction *e = toolbarButton(QStringLiteral("eInvoice")))
        e->setEnabled(state.kundeEmailRechnung &&
                      settingsStore().value(QStringLiteral("Mandant:invoice_mail")).toBool());
    rechnungsartLabel_->setText(ZTDAORechnungsarten().getLabelById(text1(3)));

    // Payment method and due date are passed over when the reply lacks them.
    if (rs.hasField(QStringLiteral("id_zahlart"))) {
        // Stricter than setIndex: a text that is not entirely a number, or a number outside the
        // list, leaves the choice as it is.
        const QString z = rs.text(QStringLiteral("id_zahlart")).trimmed();
        bool ok = false;
        const int index = z.toInt(&ok);
        if (ok && index >= 0 && index < zahlart_->count())
            zahlart_->setCurrentIndex(index);
    }
    if (rs.hasField(QStringLiteral("date_zahlfrist")))
        zahlfrist_->setText(shown(rs, "date_zahlfrist"));

    // After loading, the box is never quite empty. Code that asks whether there is a customer has
    // to trim the text first.
    if (text1(12).isEmpty())
        setText1(12, QStringLiteral(" "));
    text4_->setText(Module4::anzeige(Module4::Art::Prozent, shown(rs, "mwstsatz")));
    setText1(5, shown(rs, "anmerkung"));

    // The reply repeats the header in each record, and every record is one position. The loop
    // therefore starts again at the first record, the one the header came from.
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
        appendPosition(listView1_,
                       {rs.text(QStringLiteral("anzahl")), rs.text(QStringLiteral("stueckelung")),
                        rs.text(QStringLiteral("beschreibung")),
                        amountShown(rs.text(QStringLiteral("ep"))),
                        amountShown(rs.text(QStringLiteral("gp")))});

    // Needs the positions, the discount and the tax rate in place, hence its position after all of
    // them.
    summenBerechnen();
    // The loop above ran past the last record. Without going back, the invoice type and the
    // deletion mark below would be read with no current record.
    rs.MoveFirst();
    const QString typ = rs.text(QStringLiteral("id_rechnungstyp")).trimmed();
    setIndex(rechnungstyp_, typ.isEmpty() ? -1 : number(typ));

    enableKeys({QStringLiteral("storno"), QStringLiteral("Drucken"), QStringLiteral("gutschrift"),
                QStringLiteral("notices"), QStringLiteral("documents"),
                QStringLiteral("erweitert")},
               true);
    enableKeys({QStringLiteral("printmaut")}, false);
    command21_->setEnabled(true);

    // An extra tab from the invoice before goes first, so that there is never more than one. Data
    // that splits into anything but one piece counts as margin tax data.
    removeFourthTab();
    if (differenzPieces(state.differenzDaten) != 1)
        setFourthTab(QStringLiteral("Differenzbesteuerung"));
    tabs_->setCurrentIndex(0);

    if (kind == 3)
        enableKeys({QStringLiteral("printmaut")}, true);
    // Comes after the buttons were enabled, so that nothing above overrides what the cancelled
    // state sets.
    if (number(rs.text(QStringLiteral("is_deleted"))) == 1)
        stornoAnzeigen();
    // The kind can be changed only while no rental start is entered and the kind is not one of the
    // four listed. Kind 2 without a start date shows the button, kind 1 never does.
    btnRechnungsart_->setVisible(!(kind == 1 || kind == 15 || kind == 16 || kind == 20) &&
                                 text3_[0]->text().isEmpty());
}

// The common way out when loading fails. The second argument is false when the user has already
// been told.
void showrechnung::nichtGeladen(const QString &nr, bool melden) {
    if (melden)
        ZTBox().show(QStringLiteral("Die Rechnung konnte nicht geladen werden."),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Rechnung"), nr);
    // Half of the invoice shown before must not be saved or printed as this one.
    neuBeginnen();
    onlyKeys({});
    isPrinted_->setChecked(false);
    isMailed_->setChecked(false);
}

// Returns the request in either case, so the caller can tell from it whether data came. Without a
// current record it leaves all fields untouched.
std::shared_ptr<ZTConsumer> showrechnung::ladeKundendaten(const QString &kdnr) {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("KundenController"),
                              QStringLiteral("getKunde"));
    request->addParameter(QStringLiteral("id_kunde"), kdnr);
    request->process();
    if (!request->hasData || !request->dataset || !request->dataset->hasCurrent())
        return request;
    const Recordset &rs = *request->dataset;
    const auto field = [&rs](const char *name) { return rs.text(QLatin1String(name)).trimmed(); };

    // A differing billing address replaces the customer's own as a whole. Parts missing from it
    // become empty and are not filled from the main address.
    if (Module4::leadingNumber(field("rechnung_abweichend")) == 1) {
        setText1(2, field("rechnung_firma"));
        setText1(9, field("rechnung_strasse"));
        setText1(10, field("rechnung_plz"));
        setText1(11, field("rechnung_ort"));
        setText1(16, field("rechnung_land"));
    } else {
        // The customer's own address, read as every window reads it.
        const customers::Customer c = customers::fromRecord(rs);
        setText1(2, c.firma.trimmed());
        setText1(9, c.street.trimmed());
        setText1(10, c.plz.trimmed());
        setText1(11, c.ort.trimmed());
        setText1(16, c.land.trimmed());
    }
    setText1(13, field("freiekdnr"));

    bool termOk = false;
    // Text that is not a whole number, including an empty one, fails to convert and leads to the
    // default due date. "14" passes 14 on.
    const qint64 term = field("zahlungsziel").toLongLong(&termOk);
    zahlfrist_->setText(termOk ? zahlungszielDatum(term) : zahlungszielDatum());

    const int steuertyp = number(field("id_steuertyp"));
    // Type 2 is exempt without further conditions, type 1 only with a VAT id on record. A customer
    // of type 1 without one is treated as liable.
    const bool exempt = steuertyp == 2 || (steuertyp == 1 && !field("ustidnr").isEmpty());
    if (exempt) {
        text4_->setText(QStringLiteral("0"));
    } else if (Module4::readDecimal(text4_->text(), 4).value_or(0) == 0 &&
               differenzPieces(state.differenzDaten) == 1) {
        // A liable customer after an exempt one: the "0" must not stay. A
        // margin-taxed invoice keeps its 0.
        text4_->setText(settingsStore().text(QStringLiteral("VAT")));
    }
    // Set only after a successful lookup, so a failed one does not leave a new number above the
    // old address.
    setText1(12, kdnr);
    state.kundeEmailRechnung = rs.value(QStringLiteral("invoice_mail")).toBool();
    return request;
}
