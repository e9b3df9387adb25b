// Saving the invoice (rechnungSpeichern): the checks, the request with its
// position arrays, the answer, the follow-ups of a new invoice and the
// refresh of the window the invoice was made from.

#include "invoice/showrechnung.h"

#include "core/eingabeart.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "invoice/positionrow.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>

namespace {

// An amount box as the workstation writes plain numbers: its decimal
// separator, no grouping, no fixed decimals ("15,00" is "15").
QString plainAmount(const QString &text) {
    Variant v(text);
    // Text that is no amount is returned as typed, so the server gets what the box shows.
    const std::optional<Variant> amount = Module4::toBetrag(v);
    if (!amount)
        return text;
    // The Variant writes a point; where the locale uses a comma, 12.5 is sent as "12,5".
    return amount->toString().replace(u'.', QLocale().decimalPoint());
}

// A partly checked box counts as checked, since only Unchecked gives "0".
QString checkValue(const QCheckBox *box) {
    return box->checkState() == Qt::Unchecked ? QStringLiteral("0") : QStringLiteral("1");
}

// "-5" and "abc" are no invoice id: the next save would overwrite another one.
std::optional<qint64> invoiceId(const QString &text) {
    return windows::parseId(Variant(text.trimmed()));
}

// The number at the start of the text without its sign, as plain digits.
QString absoluteDigits(const QString &text) {
    // For "-1234" this gives "1234", and a fraction is cut off. The step through qint64 avoids the
    // exponent form in which a large double would be written.
    const double n = std::fabs(Module4::leadingNumber(text));
    return QString::number(qint64(n));
}

// Looks at the error flag only: the follow-up requests need no data in their answer, unlike the
// save itself.
bool sent(const std::shared_ptr<ZTConsumer> &request) {
    return !request->hasError;
}

} // namespace

// Checks, request, answer and follow-ups run in this order. Each failure returns before box 0 is
// written, so a new invoice that failed is still new at the next attempt and its inputs are kept.
void showrechnung::rechnungSpeichern() {
    // The discount amount and final amount are sent from their boxes, so they must be brought up
    // to date with the list first.
    summenBerechnen();
    if (listView1_->topLevelItemCount() == 0) {
        shell::box(QStringLiteral("Sie müssen mindestens eine Position hinterlegen!"),
                   ZTBox::vbOKOnly, QStringLiteral("Kein Inhalt!"));
        return;
    }
    if (text1(12).isEmpty()) {
        shell::box(QStringLiteral("Bitte wählen Sie einen Kunden aus!"), ZTBox::vbOKOnly,
                   QStringLiteral("Kein Kunde!"));
        return;
    }
    if (text1(3).isEmpty()) {
        shell::box(QStringLiteral("Bitte wählen Sie die Rechnungsart aus."), ZTBox::vbOKOnly,
                   QStringLiteral("Rechnungsart"));
        return;
    }
    // The second check runs only if the first one passes, so the user is not asked to confirm a
    // rental contradiction while a range is still wrong.
    if (!bereichePruefen() || !mietWiderspruchBestaetigt())
        return;
    // Must be read before the answer fills box 0; after that every invoice would look like an
    // existing one and the follow-ups would never be marked.
    const bool neu = text1(0).isEmpty();

    auto save = sharedConsumer().getInstance();
    // Kind 20 goes to its own server action; the parameters below are the same for both.
    save->initializeAction(session().serverHost, QStringLiteral("RechnungController"),
                           text1(3).trimmed() == u"20" ? QStringLiteral("doSaveProFormaRechnung")
                                                       : QStringLiteral("doSaveRechnung"));
    const auto add = [&save](const char *name, const QString &value) {
        save->addParameter(QLatin1String(name), value);
    };
    add("rechnungnr_frei", rechnungnrFrei_->text());
    add("bezugsnummer", text1(4));
    add("rechnungsart", text1(3));
    add("mietbeginn", text3_[0]->text());
    add("mietende", text3_[1]->text());
    add("gedruckt", state.differenzDaten);
    add("firma", text1(2));
    add("datum", text1(1));
    add("leistungsdatum", leistungsdatum_->text());
    add("fusszeile", text1(5));
    add("mwst", Module4::sendetext(text4_));
    add("strasse", text1(9));
    add("plz", text1(10));
    add("ort", text1(11));
    add("kopfzeile", text1(14));
    add("id_kunde", text1(12));
    add("freiekdnr", text1(13));
    add("sachbearbeiter", text1(15));
    add("land", text1(16));
    add("zahlungsbedingungen", text1(17));
    add("lieferart", text1(18));
    add("rabatt", Module4::sendetext(static_cast<QLineEdit *>(text1_[19])));
    add("rabattbetrag", plainAmount(text1(20)));
    add("endbetrag", plainAmount(text1(21)));
    add("letztertag", checkValue(check1_));
    add("use_finanzierung", checkValue(check3_));
    add("finanzierung_prozent", Module4::sendetext(text7_[0]));
    add("finanzierung_tage", text7_[1]->text());
    add("finanzierung_kosten", text7_[2]->text());
    add("auftraggeber", ::boxText(debitor_[0]));
    add("bestellnr", ::boxText(debitor_[1]));
    add("vermerk", ::boxText(debitor_[2]));
    // The index itself is sent, here and for the type and the currency, so the order of the
    // entries in these boxes matters to the server. With nothing chosen it is -1.
    add("id_zahlart", QString::number(zahlart_->currentIndex()));
    add("date_zahlfrist", zahlfrist_->text());
    add("id_rechnungstyp", QString::number(rechnungstyp_->currentIndex()));
    add("id_currency", QString::number(currency_->currentIndex()));
    add("object", object_->text());
    // Invoices without a source record send no object_id at all instead of an empty one.
    if (!objectId_->text().isEmpty())
        add("object_id", objectId_->text());
    // Only an invoice that already has a number sends it; its absence marks the invoice as new.
    if (!neu)
        add("id_rechnung", text1(0));
    // The position fields travel as six parallel arrays, matched by their order. Each row has to
    // add exactly one value to each of them, or the values of later rows would shift to the wrong
    // position.
    for (int i = 0; i < listView1_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = listView1_->topLevelItem(i);
        add("posAnzahl[]", row->text(0));
        add("posStueckelung[]", row->text(1));
        add("posBeschreibung[]", row->text(2));
        add("posEinzelpreis[]", row->text(3));
        add("posGesamtpreis[]", row->text(4));
        // A row without this extra column sends "0", which keeps the array as long as the other
        // five.
        add("posMietvertragBaustein[]", subItemCount(row) > 4 ? row->text(6) : QStringLiteral("0"));
    }
    save->process();
    if (!save->hasData || !save->dataset || !save->dataset->hasCurrent()) {
        // An answer without the invoice is no save; unless the request has
        // shown its failure, the user would think it saved.
        if (!save->failureShown)
            shell::box(QStringLiteral("Der Server hat das Speichern nicht bestätigt. Die Rechnung "
                                      "ist nicht gespeichert."),
                       ZTBox::vbOKOnly, QStringLiteral("Speichern"));
        return;
    }
    const Recordset &answer = *save->dataset;
    // Without a valid number nothing below runs: box 0 keeps its value and no follow-up is sent.
    const std::optional<qint64> id = invoiceId(answer.text(QStringLiteral("rechnungsnummer")));
    if (!id) {
        shell::box(QStringLiteral("Der Server hat keine gültige Rechnungsnummer gemeldet."),
                   ZTBox::vbOKOnly, QStringLiteral("Speichern"));
        return;
    }
    // The next save now sends this number as id_rechnung. It has to be set before
    // folgeauftraegeSenden, which reads box 0 for the links.
    setText1(0, QString::number(*id));
    rechnungnrFrei_->setText(absoluteDigits(answer.text(QStringLiteral("rechnungnr_frei"))));
    leistungsdatum_->setText(answer.text(QStringLiteral("leistungsdatum")));

    // The flags are set only for a new invoice. Saving an existing one leaves them alone, so a
    // follow-up that failed earlier is still marked and gets its next try.
    if (neu) {
        // Only kind 3 with toll trips loaded has trips to link. The dataset is tested here because
        // folgeauftraegeSenden uses it without testing again.
        state.mautLinkOffen = int(Module4::leadingNumber(text1(3))) == 3 && state.mautFahrten &&
                              state.mautFahrten->dataset;
        state.geplantOffen = state.geplanteRechnungAktiv;
    }
    // Called for existing invoices too, since this is where an open follow-up is repeated.
    folgeauftraegeSenden();

    // Lifts the lock set by positionenSperren, now that the list and the saved invoice agree, and
    // also enables the credit note and the toll print.
    enableKeys({QStringLiteral("Drucken"), QStringLiteral("storno"), QStringLiteral("notices"),
                QStringLiteral("documents"), QStringLiteral("erweitert"),
                QStringLiteral("gutschrift"), QStringLiteral("printmaut")},
               true);
    // Sending by e-mail needs both the customer's flag and the tenant's setting.
    if (QAction *e = toolbarButton(QStringLiteral("eInvoice")))
        e->setEnabled(state.kundeEmailRechnung &&
                      settingsStore().value(QStringLiteral("Mandant:invoice_mail")).toBool());
    command21_->setEnabled(true);
    herkunftAktualisieren();
}

// The toll-trip link and the planned-invoice update of a new invoice. The
// original sent them once without looking: a lost link bills the trips again
// or repeats the monthly invoice. One that fails waits for the next save.
void showrechnung::folgeauftraegeSenden() {
    // The two follow-ups are independent: if the toll link fails, the plan is still updated, and
    // each keeps its own flag.
    if (state.mautLinkOffen) {
        auto link = sharedConsumer().getInstance();
        link->initializeAction(session().serverHost, QStringLiteral("MautController"),
                               QStringLiteral("setRechnungForEinzelfahrten"));
        Recordset &trips = *state.mautFahrten->dataset;
        // One id_einzelfahrt[] entry is added per trip, so a single request links them all to the
        // invoice.
        for (int row = 0; row < trips.RecordCount(); ++row)
            link->addParameter(
                QStringLiteral("id_einzelfahrt[]"),
                trips.valueAt(row, trips.fieldIndex(QStringLiteral("id"))).toString());
        link->addParameter(QStringLiteral("id_rechnung"), text1(0));
        // Box 4, which the save sends as bezugsnummer, serves as the rental contract's id here.
        link->addParameter(QStringLiteral("id_mietvertrag"), text1(4));
        link->process();
        // Stays true after an error, so the next successful save tries the link again with the
        // same trips.
        state.mautLinkOffen = !sent(link);
        // Linked: a later invoice of this window must not link them again.
        if (!state.mautLinkOffen)
            state.mautFahrten.reset();
    }
    if (state.geplantOffen) {
        auto plan = sharedConsumer().getInstance();
        plan->initializeAction(session().serverHost, QStringLiteral("RechnungController"),
                               QStringLiteral("setGeplanteRechnung"));
        // The id and the month come from makeMonatsrechnung, which stored them when it filled the
        // editor; datum_letzte is still in its "YY-MM" form.
        plan->addParameter(QStringLiteral("id"), QString::number(state.geplanteRechnungId));
        plan->addParameter(QStringLiteral("datum_letzte"), state.geplanteDatumLetzte);
        plan->addParameter(QStringLiteral("id_neu"), text1(0));
        plan->process();
        // Cleared once the request went through, so saving this invoice again does not update the
        // plan twice.
        state.geplantOffen = !sent(plan);
    }
}

// The window of the record the invoice was made from shows the new invoice.
void showrechnung::herkunftAktualisieren() {
    // The source word chooses the way: a rental contract is refreshed through windows::call, a
    // purchase contract or sales order by searching the open windows. Other words, such as
    // qfleet_spare_part_order, refresh nothing.
    const QString word = object_->text();
    const QString id = objectId_->text().trimmed();
    if (word == u"mietvertrag") {
        windows::call(QStringLiteral("Mietverwaltung"), QStringLiteral("rechupdate"), Variant(id));
        return;
    }
    const bool kauf = word == u"kaufvertrag";
    if (!kauf && word != u"qfleet_order")
        return;
    // Every open window of that kind is looked at.
    QList<QPointer<QWidget>> targets;
    // The windows are collected before the first one is called, because a refresh may open or
    // close widgets. The QPointer turns null if a window is destroyed meanwhile, and the loop
    // below skips it.
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == (kauf ? u"Kaufneu" : u"VertriebBestellung"))
            targets << w;
    for (const QPointer<QWidget> &w : targets) {
        if (!w)
            continue;
        if (kauf) {
            // Only the window showing this contract number is refreshed; one without the field is
            // passed over.
            const auto *number = w->findChild<QLineEdit *>(QStringLiteral("vertragsnr"));
            if (number && number->text().trimmed() == id)
                QMetaObject::invokeMethod(w, "rechupdate", Q_ARG(QString, QStringLiteral("0")));
            continue;
        }
        QString value;
        // The window is asked for its id by method name. invokeMethod returns false if it has no
        // such method, and then the window is skipped like one with another id.
        if (QMetaObject::invokeMethod(w, "getDataValue", Q_RETURN_ARG(QString, value),
                                      Q_ARG(QString, QStringLiteral("id"))) &&
            value.trimmed() == id)
            QMetaObject::invokeMethod(w, "updateRechnungen", Q_ARG(bool, true));
    }
}
