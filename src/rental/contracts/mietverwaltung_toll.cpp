// The toll trips of the shown contract and its toll invoice.

#include "rental/contracts/mietverwaltung.h"

#include "rental/contracts/contractcalls.h"

#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

// The number at the start of a text (decimal point), four decimals; 0 when
// the text starts with none.
qint64 leadingAmount(const QString &text) {
    // The match accepts a sign, digits with or without decimals, or a bare fraction, and ignores
    // what follows: "12.50 EUR" yields "12.50", ".5 km" yields ".5". A text such as "n/a" does not
    // match and counts as 0, so one unreadable cell cannot spoil a sum.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    // The result is a whole number with four implied decimals, so "12.5" becomes 125000. Sums and
    // comparisons with 0 stay exact that way, and a number readDecimal refuses also counts as 0.
    return Module4::readDecimal(m.captured(0).trimmed(), 4).value_or(0);
}

// The sign is kept on purpose: tripColour tells negative contract ids from positive ones.
qint64 idOf(const QString &text) {
    return qint64(Module4::leadingNumber(text));
}

} // namespace

// The order of the tests is the rule: an invoice wins over whatever the contract column says.
// Invoice 17 with contract -1 is green; without an invoice, contract 204 is black, contract -1
// blue and contract 0 red.
QColor Mietverwaltung::tripColour(const QString &idRechnung, const QString &idMietvertrag) {
    if (idOf(idRechnung) > 0)
        return QColor(0, 255, 0);
    const qint64 contract = idOf(idMietvertrag);
    if (contract > 0)
        return QColor(0, 0, 0);
    if (contract < 0)
        return QColor(0, 0, 255);
    return QColor(255, 0, 0);
}

// The totals and the list are emptied before the request goes out, so the trips of a contract
// shown earlier do not stand beside the new number while the server answers.
void Mietverwaltung::einzelfahrtenLaden() {
    efn_maut_km->setText(QStringLiteral("0"));
    efn_maut_betrag->setText(QStringLiteral("0"));
    listEFN->clear();
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("MautController"),
                        QStringLiteral("getEinzelfahrten"));
    // The filter belongs between initializeAction, which names the call, and process, which runs
    // it. Contract number and mandant are read from the window at this moment, so both fields must
    // be filled before this method is called.
    c->addParameter(QStringLiteral("status"), QStringLiteral("3"));
    c->addParameter(QStringLiteral("faktura"), QStringLiteral("2"));
    c->addParameter(QStringLiteral("id_mietvertrag"), vertragsnr->text());
    c->addParameter(QStringLiteral("mandant"), mandant->text());
    c->process();
    // An answer without data is passed on too; showTrips then leaves zero totals and an empty
    // list.
    showTrips(*c);
}

void Mietverwaltung::showTrips(ZTConsumer &reply) {
    efn_maut_km->setText(QStringLiteral("0"));
    efn_maut_betrag->setText(QStringLiteral("0"));
    listEFN->clear();
    if (!reply.hasData)
        return;
    // The order here fixes the column numbers used further down: 19 is km, 20 euro, 21
    // id_mietvertrag and 22 id_rechnung. A field inserted before these shifts them, and the
    // colours and totals would then read the wrong cells.
    static const QStringList fields = {"tcnummer",
                                       "kennzeichen",
                                       "datum",
                                       "start",
                                       "buchungsnr",
                                       "art",
                                       "teilfahrt",
                                       "auffahrt",
                                       "ueber",
                                       "abfahrt",
                                       "kostenstelle",
                                       "tarifversion",
                                       "ortsklasse",
                                       "zeitklasse",
                                       "achsklasse",
                                       "gewichtsklasse",
                                       "schadstoffklasse",
                                       "betreiberid",
                                       "verfahren",
                                       "km",
                                       "euro",
                                       "id_mietvertrag",
                                       "id_rechnung",
                                       "anmerkung"};
    listEFN->setUpdatesEnabled(false);
    reply.fillListView(listEFN, fields, QStringLiteral("id"));
    // Both totals are in the four-decimal whole numbers of leadingAmount: 10.1 and 0.2 add up to
    // 101000 + 2000 = 103000, without the rounding drift of floating point.
    qint64 km = 0;
    qint64 euro = 0;
    {
        // Colours change no row: the model need not tell the view cell by cell.
        const QSignalBlocker quiet(listEFN->model());
        // Each row counts towards the totals, invoiced trips as well; the colour has no influence
        // on the sums.
        for (int i = 0; i < listEFN->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = listEFN->topLevelItem(i);
            const QColor colour = tripColour(row->text(22), row->text(21));
            for (int column = 0; column < fields.size(); ++column)
                row->setForeground(column, colour);
            km += leadingAmount(row->text(19));
            euro += leadingAmount(row->text(20));
        }
    }
    listEFN->viewport()->update();
    // Has to follow every setUpdatesEnabled(false), or the list stays frozen. Switching updates on
    // again makes Qt repaint it, which the blocked model signals could not prompt.
    listEFN->setUpdatesEnabled(true);
    efn_maut_km->setText(Module4::plainBetragText(km));
    efn_maut_betrag->setText(Module4::plainBetragText(euro));
}

// The open toll sum decides the way: with a sum the contract goes to the invoice run, without one
// the user is told so and gets the invoice editor, filled from the window's fields. Exactly one of
// the two can open in a call.
void Mietverwaltung::makeMautRechnung() {
    const QString runWindow = QStringLiteral("new:Rechnungslauf");
    const QString runOperation = QStringLiteral("makeMautrechnungForContract");
    const QString editor = QStringLiteral("showrechnung");
    const QString editorOperation = QStringLiteral("make_maut_rech");
    ZTConsumer c;
    c.request(QStringLiteral("MautController"), QStringLiteral("getOpenSumForContract"),
              QStringList{QStringLiteral("id_mietvertrag")}, {vertragsnr->text()});
    if (!c.hasData) {
        // Without the open sum neither the run nor the invoice can be chosen.
        if (!c.failureShown)
            ZTBox().show(QStringLiteral("Die offene Mautsumme des Mietvertrags konnte nicht "
                                        "ermittelt werden: Der Server hat keine Daten geliefert."),
                         ZTBox::vbExclamation, QStringLiteral("Mautrechnung"));
        return;
    }
    // "0.00" reads as 0 and leads to the editor, "12.40" reads as 124000 and leads to the run. A
    // negative sum counts as open as well.
    if (leadingAmount(c.getValue(QStringLiteral("summe")).toString()) != 0) {
        // The target is asked for before the call, so that a missing window ends in a notice to
        // the user.
        if (!windows::hasOperation(runWindow, runOperation)) {
            shell::notAvailable(QStringLiteral("Rechnungslauf"));
            return;
        }
        windows::call(runWindow, runOperation, Variant(vertragsnr->text()));
        return;
    }
    // This message does not end the method: the invoice editor still follows.
    ZTBox().show(Variant(QStringLiteral(
                     "Es liegen aktuell keine nicht berechneten Einzelfahrtennachweise vor.")),
                 ZTBox::vbInformation, QStringLiteral("Keine Daten!"));
    if (!windows::hasOperation(editor, editorOperation)) {
        shell::notAvailable(QStringLiteral("Mautrechnung"));
        return;
    }
    auto args = std::make_shared<MautRechnungArgs>();
    // Both boxes must be ticked for the invoice to go to the differing recipient. With just one of
    // them the contract's own customer number is used.
    const bool toRecipient = mv_kd_abweichend->isChecked() && mv_maut_abweichend->isChecked();
    args->kdnr = Variant(toRecipient ? mv_kdnr_abweichend->text() : kundennr->text());
    args->vertragsnr = Variant(vertragsnr->text());
    args->intern = Variant(0);
    args->besteller = Variant(vertretendurch->text());
    args->bestellnr = Variant(bestellnr->text());
    args->vermerk = Variant(vermerk->toPlainText());
    args->kennzeichen = Variant(kennzeichen->text());
    args->zahlweise = Variant(zahlungsweiseIndex());
    windows::call(editor, editorOperation, Variant(std::shared_ptr<VariantObject>(args)));
}
