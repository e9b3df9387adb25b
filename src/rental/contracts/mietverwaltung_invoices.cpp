// The invoice list of the shown contract and the period its invoices cover.

#include "rental/contracts/mietverwaltung.h"

#include "rental/contracts/contractcalls.h"
#include "rental/contracts/contractrules.h"

#include "core/betraganzeige.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/ztconsumer.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <QDate>
#include <QLineEdit>
#include <QTreeWidget>

// Builds the invoice list of the shown contract and works out the earliest start and latest end
// over its rows, kept in Text3. mietrechnungErstellen later reads Text3[1] as the day billed so
// far, so the list has to be refreshed for the contract before a rent invoice is made. Both
// invoice methods follow one path: invoiceCanStart checks, invoiceArguments gathers the mask,
// factorableComponents asks the server for components, and windows::call passes the head and then
// the positions to the editor named by kEditor.
void Mietverwaltung::rechupdate() {
    const QString nr = vertragsnr->text();
    if (nr.isEmpty())
        return;
    // Emptied before the request, so that an answer without data does not leave the invoices of
    // another contract on show.
    ListView2->clear();
    Text3[0]->clear();
    Text3[1]->clear();
    ZTConsumer c;
    c.request(QStringLiteral("Mietvertrag"), QStringLiteral("doGetInvoiceList"),
              QStringList{QStringLiteral("id_mietvertrag")}, {nr});
    if (!c.hasData)
        return;
    // Stands for a period not known yet. It stays if no row has a readable start, and the end
    // keeps it while no dated row has an end.
    Text3[0]->setText(QStringLiteral("---"));
    Text3[1]->setText(QStringLiteral("---"));
    c.fillListView(ListView2,
                   {QStringLiteral("rechnungnr_frei"), QStringLiteral("art"),
                    QStringLiteral("endbetrag"), QStringLiteral("ab"), QStringLiteral("bis"),
                    QStringLiteral("datum"), QStringLiteral("mandant")},
                   QStringLiteral("rechnungsnr"), false);
    // Column 5 is datum. The loop below takes a minimum and a maximum, so its result does not
    // depend on this order.
    ListView2->sortItems(5, Qt::AscendingOrder);
    for (int i = 0; i < ListView2->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ListView2->topLevelItem(i);
        const auto from = contractDate(row->text(3));
        // A row without a readable start is left out completely, even if its end is readable.
        if (!from)
            continue;
        const auto to = contractDate(row->text(4));
        const auto shownFrom = contractDate(Text3[0]->text());
        const auto shownTo = contractDate(Text3[1]->text());
        // The first dated row sets the period; later ones can only widen it. Invoices for
        // 2024-01-01 to 2024-01-31 and 2024-03-01 to 2024-03-31 give 2024-01-01 and 2024-03-31,
        // and the gap in February does not show.
        if (!shownFrom) {
            Text3[0]->setText(row->text(3));
            if (to)
                Text3[1]->setText(row->text(4));
            continue;
        }
        if (*from < *shownFrom)
            Text3[0]->setText(row->text(3));
        if (to && (!shownTo || *shownTo < *to))
            Text3[1]->setText(row->text(4));
    }
}

// --- rent and additional invoices --------------------------------------------------

namespace {

const QString kEditor = QStringLiteral("showrechnung");

// Carries no count, unlike a single position. Callers use it after the mietrechnung call, which
// hands over the invoice the position belongs to.
void addPeriodPosition(const QString &text, const QString &price, const QString &typeId) {
    auto p = std::make_shared<RechnungPositionZeitraumArgs>();
    p->Text = Variant(text);
    p->betrag = Variant(price);
    p->typ_id = Variant(typeId);
    windows::call(kEditor, QStringLiteral("addRechnungPositionZeitraum"), Variant(p));
}

void addSinglePosition(const Variant &count, const QString &unit, const QString &text,
                       const QString &price, const QString &typeId) {
    auto p = std::make_shared<RechnungPositionEinzelArgs>();
    p->anzahl = count;
    p->artikel = Variant(unit);
    p->Text = Variant(text);
    p->betrag = Variant(price);
    p->typ_id = Variant(typeId);
    windows::call(kEditor, QStringLiteral("addRechnungPositionEinzel"), Variant(p));
}

} // namespace

// Reads the mask without changing it. abrechnungab and abrechnungbis are not set here; both
// callers fill them in before the editor gets the object. kind is 0 or 1 for a rent invoice and 2
// for an additional one.
std::shared_ptr<MietrechnungArgs> Mietverwaltung::invoiceArguments(int kind) const {
    auto a = std::make_shared<MietrechnungArgs>();
    a->rechnungsart = Variant(kind);
    // The amounts as the save sends them: "1.234,50" typed is 1234,50.
    a->mietgeld = Variant(Module4::betragsfeldText(mietpreis->text()));
    a->zeitraum = Variant(zeitraumIndex());
    // With unlimited kilometres the included kilometres and the extra price go out as "0",
    // whatever the two fields still hold.
    const bool unlimited = kmbegr_ja_nein[0]->isChecked();
    a->km = Variant(unlimited ? 1 : 0);
    a->kmenthalten = Variant(unlimited ? QStringLiteral("0") : inclkm->text());
    a->kmgeld =
        Variant(unlimited ? QStringLiteral("0") : Module4::betragsfeldText(kmextra->text()));
    a->haftung = Variant(0);
    a->haftunggeld = Variant(QString());
    a->vertragsnr = Variant(vertragsnr->text());
    // One flag picks name, address and customer numbers together, so that these do not mix the
    // tenant with a different recipient.
    const bool recipient = mv_kd_abweichend->isChecked();
    a->kunde = Variant(recipient ? mv_rechnungan_firma->toPlainText() : firma->toPlainText());
    // The distance needs both readings: 12000 out and 12850 back give 850. If either is blank, as
    // before the return, it is 0.
    const bool odometers =
        !kmueber->text().trimmed().isEmpty() && !kmrueck->text().trimmed().isEmpty();
    a->kmgefahren = Variant(odometers ? Module4::leadingNumber(kmrueck->text()) -
                                            Module4::leadingNumber(kmueber->text())
                                      : 0.0);
    a->tachoueber = Variant(kmueber->text());
    a->tachorueck = Variant(kmrueck->text());
    a->anfang = Variant(mietbeginn->text());
    a->stra = Variant(recipient ? mv_rechnungan_strasse->text() : strasse->text());
    a->pl = Variant(recipient ? mv_rechnungan_plz->text() : plz->text());
    a->ort = Variant(recipient ? mv_rechnungan_ort->text() : ort->text());
    a->miettext = Variant(hersteller->text() + u' ' + modell->text() + u' ' + typ->text() +
                          QStringLiteral(" / Kennzeichen: ") + kennzeichen->text());
    a->kd1 = Variant(recipient ? mv_kdnr_abweichend->text() : kundennr->text());
    a->kd2 = Variant(recipient ? mv_rechnungan_freiekdnr->text() : freiekdnr->text());
    a->zahlweise = Variant(zahlungsweiseIndex());
    a->Auftraggeber = Variant(vertretendurch->text());
    a->bestellnr = Variant(bestellnr->text());
    a->vermerk = Variant(vermerk->toPlainText());
    return a;
}

// Gives null, without a request, when the contract data is not loaded or has no factorable
// component. Otherwise the consumer comes back already processed, and the caller must still check
// hasData.
std::shared_ptr<ZTConsumer> Mietverwaltung::factorableComponents(bool each) const {
    if (!vertragsDaten || !vertragsDaten->dataset ||
        !Variant(vertragsDaten->dataset->text(QStringLiteral("hasFactorableBaustein"))).toBool())
        return nullptr;
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("Mietvertrag"),
                        QStringLiteral("doGetFactorableBausteine"));
    c->addParameter(QStringLiteral("id_vertrag"), vertragsnr->text());
    // The indices are fixed, not counted: with each false the list starts at type[1]. At status 2
    // with each true, 0 is each, 1 is begin and 2 is end.
    if (each)
        c->addParameter(QStringLiteral("type[0]"), QStringLiteral("each"));
    c->addParameter(QStringLiteral("type[1]"), QStringLiteral("begin"));
    if (Module4::leadingNumber(vertragsDaten->dataset->text(QStringLiteral("status"))) > 1)
        c->addParameter(QStringLiteral("type[2]"), QStringLiteral("end"));
    c->process();
    return c;
}

// Both invoices need a shown contract, the invoice editor, and the rent and
// km price readable as shown (the invoice is built from them).
bool Mietverwaltung::invoiceCanStart() {
    if (vertragsnr->text().isEmpty())
        return false;
    // Asked before anything is gathered, so a missing editor ends in a message rather than in a
    // half-prepared invoice.
    if (!windows::hasOperation(kEditor, QStringLiteral("mietrechnung"))) {
        shell::notAvailable(QStringLiteral("Rechnung"));
        return false;
    }
    return Module4::betragsfelderLesbar(this);
}

void Mietverwaltung::mietrechnungErstellen() {
    if (!invoiceCanStart())
        return;
    // Kind 1 is for status 2, zurück; it requires a return date and later adds the positions
    // stored for the contract. Any other status gives 0.
    const int kind = statusIndex() == 2 ? 1 : 0;
    if (kind == 1 && !contractDate(rueckdatum->text())) {
        ZTBox().show(Variant(QStringLiteral("Bitte geben Sie ein korrektes Rücknahmedatum ein!")),
                     ZTBox::vbExclamation, QStringLiteral("Rücknahmedatum?"));
        return;
    }
    // Bookings that contradict the contract would bill days that make no
    // sense; the user corrects them first or says so.
    const QStringList contradictions =
        bookingContradictions({mietbeginn->text(), ueberdatum->text(), rueckdatum->text(),
                               kmueber->text(), kmrueck->text()});
    // vbDefaultButton2 makes No the preset answer, and anything but Yes stops before a request or
    // an editor call is made. The single contradictions go along as lines of detail.
    if (!contradictions.isEmpty() &&
        ZTBox().show(Variant(QStringLiteral("Die Übergabe- und Rücknahmedaten widersprechen dem "
                                            "Mietvertrag. Bitte korrigieren Sie sie, bevor Sie die "
                                            "Rechnung erstellen. Soll die Rechnung trotzdem "
                                            "erstellt werden?")),
                     ZTBox::vbYesNo | ZTBox::vbExclamation | ZTBox::vbDefaultButton2,
                     QStringLiteral("Widersprüchliche Daten"),
                     contradictions.join(QStringLiteral("\r\n"))) != ZTBox::vbYes)
        return;
    BillingInput in;
    in.mietbeginn = mietbeginn->text();
    in.mietende = mietende->text();
    in.rueckdatum = rueckdatum->text();
    // May still be "---" or empty if no earlier invoice has a readable end.
    in.billedUntil = Text3[1]->text();
    in.today = QDate::currentDate();
    in.kind = kind;
    in.monthly = teilrech_ja_nein[1]->isChecked();
    in.keinMonatsabschluss = rechnung_monatsende->isChecked();
    in.rueckwirkend = rechnung_rueckwirkend->isChecked();
    const BillingPeriod period = billingPeriod(in);
    std::shared_ptr<MietrechnungArgs> args = invoiceArguments(kind);
    args->abrechnungab = Variant(period.from);
    args->abrechnungbis = Variant(period.to);
    const std::shared_ptr<ZTConsumer> components = factorableComponents(true);
    // The head goes first; the positions added below belong to it.
    windows::call(kEditor, QStringLiteral("mietrechnung"), Variant(args));

    QString hints;
    if (components && components->hasData) {
        Recordset &rs = *components->dataset;
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
            const QString type = rs.text(QStringLiteral("Type")).trimmed();
            const QString label = rs.text(QStringLiteral("label"));
            const QString price = rs.text(QStringLiteral("Value"));
            const QString id = rs.text(QStringLiteral("id_mietvertrag_baustein"));
            // Type 3 is billed over the period and has no count; the other types become single
            // positions.
            if (type == u"3") {
                addPeriodPosition(label, price, id);
                continue;
            }
            // Type 4 starts at 0 because the number of units is not known here; the hint below
            // asks the user to enter it. Other types count once.
            addSinglePosition(Variant(type == u"4" ? 0 : 1),
                              rs.text(QStringLiteral("invoice_article")), label, price, id);
            if (type == u"4")
                hints += QStringLiteral("\r\n") + label + u':' +
                         translateText(QStringLiteral(
                             "Bitte erfassen Sie die Anzahl der abzurechnenden Einheiten"));
        }
    }
    // These stored positions go only onto an invoice of kind 1. The count of a single one comes
    // from its record instead of being 0 or 1.
    if (kind == 1) {
        ZTConsumer positions;
        positions.request(QStringLiteral("Mietvertrag"), QStringLiteral("doGetInvoicePositions"),
                          QStringList{QStringLiteral("id_vertrag")}, {vertragsnr->text()});
        if (positions.hasData) {
            Recordset &rs = *positions.dataset;
            for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
                const QString label = rs.text(QStringLiteral("label"));
                const QString price = rs.text(QStringLiteral("netto"));
                const QString id = rs.text(QStringLiteral("id_position"));
                if (Variant(rs.text(QStringLiteral("periodical"))).toBool())
                    addPeriodPosition(label, price, id);
                else
                    addSinglePosition(Variant(rs.text(QStringLiteral("number_articles"))),
                                      rs.text(QStringLiteral("invoice_article")), label, price, id);
                const QString hint = rs.text(QStringLiteral("hint"));
                if (!hint.isEmpty())
                    hints += QStringLiteral("\r\n") + hint;
            }
        }
    }
    // Opened after the positions are in; the collected hints follow in one message instead of one
    // for each position.
    windows::open(kEditor);
    if (!hints.isEmpty())
        ZTBox().show(Variant(QStringLiteral("Bitte beachten Sie die Hinweise zu den "
                                            "hinzugefügten Rechnungspositionen")),
                     ZTBox::vbOKOnly, QStringLiteral("Bitte prüfen"), hints);
}

// A shorter path than the rent invoice: no return date, no contradiction check and an empty
// billing period.
void Mietverwaltung::zusatzrechnungErstellen() {
    if (!invoiceCanStart())
        return;
    std::shared_ptr<MietrechnungArgs> args = invoiceArguments(2);
    args->abrechnungab = Variant(QString());
    args->abrechnungbis = Variant(QString());
    // false leaves out the components of type each; begin is asked for, and end once the status is
    // above 1.
    const std::shared_ptr<ZTConsumer> components = factorableComponents(false);
    windows::call(kEditor, QStringLiteral("mietrechnung"), Variant(args));
    if (!components || !components->hasData)
        return;
    Recordset &rs = *components->dataset;
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
        addSinglePosition(Variant(rs.text(QStringLiteral("Type")).trimmed() == u"4" ? 0 : 1),
                          rs.text(QStringLiteral("invoice_article")),
                          rs.text(QStringLiteral("label")), rs.text(QStringLiteral("Value")),
                          rs.text(QStringLiteral("id_mietvertrag_baustein")));
}
