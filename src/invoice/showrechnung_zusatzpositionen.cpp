// Positions other windows append (a contract's components and open
// positions, an order's parts) and the idle-time positions of a rent
// invoice. Their rows carry the period flag and the type id.

#include "invoice/showrechnung.h"

#include "core/kalender.h"
#include "core/module4_amounts.h"
#include "core/ztbox.h"
#include "invoice/menge.h"
#include "invoice/positionrow.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// Appends priced rows to the position list, with a quantity given by the caller, taken from the
// rent period or fetched as idle times from the server. Both add methods check their input,
// compute the total in scaled integers, append a row of seven texts and refresh the totals; on bad
// input they show a message and return false with the list unchanged. The idle-time rows go
// through the first of them and carry this type id, by which the next run finds and replaces them.
const QString kStandzeit = QStringLiteral("standzeit");

void ungueltig(const char *prompt, const QString &value) {
    ZTBox().show(QString::fromUtf8(prompt), ZTBox::vbOKOnly | ZTBox::vbExclamation,
                 QStringLiteral("Position"), value);
}

} // namespace

bool showrechnung::addRechnungPositionEinzel(const Variant &anzahl, const Variant &artikel,
                                             const Variant &text, const Variant &betrag,
                                             const Variant &typId) {
    const QString menge = anzahl.toString();
    const Menge m = mengeAuswerten(menge);
    Variant preisWert = betrag;
    const std::optional<Variant> preis = Module4::toBetrag(preisWert);
    if (!m.valid) {
        ungueltig("Die Menge der Position ist keine Zahl.", menge);
        return false;
    }
    if (!preis) {
        ungueltig("Der Preis der Position ist kein Betrag.", betrag.toString());
        return false;
    }
    const qint64 einzel = preis->currencyScaled();
    // The quantity enters as a fraction, so 2,5 pieces at 10,00 are 10,00 x 5 / 2 = 25,00 without
    // binary floating point. No value means the total is too large, and this is caught before a
    // row exists.
    const std::optional<qint64> gesamt = Module4::betragMalMenge(einzel, m.zaehler, m.nenner, 4);
    if (!gesamt) {
        ungueltig("Der Gesamtpreis der Position ist zu groß.", menge);
        return false;
    }
    // The column order is a contract: the fifth text is the total that the invoice sum reads, the
    // sixth the period flag ("0" here, "1" for a rent period), the seventh the type id.
    appendPosition(listView1_, {menge, artikel.toString(), text.toString(),
                                Module4::plainBetragText(einzel),
                                Module4::plainBetragText(*gesamt), QStringLiteral("0"),
                                typId.toString()});
    summenBerechnen();
    return true;
}

bool showrechnung::addRechnungPositionZeitraum(const Variant &text, const Variant &betrag,
                                               const Variant &typId) {
    const MietKontext &k = state.mietKontext;
    // Quantity and unit come from the rent context and not from the caller, so it must have been
    // built before a period row can be priced.
    if (!k.gebaut) {
        ZTBox().show(QStringLiteral("Diese Rechnung hat keinen Mietzeitraum."),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Position"));
        return false;
    }
    Variant preisWert = betrag;
    const std::optional<Variant> preis = Module4::toBetrag(preisWert);
    if (!preis) {
        ungueltig("Der Preis der Position ist kein Betrag.", betrag.toString());
        return false;
    }
    // The unit price is rounded to cents before multiplying, so that the row agrees with itself:
    // 33,3333 for 3 units becomes 33,33 and 99,99, where the unrounded price would give 100,00.
    const qint64 einzel = Module4::rundeBetrag(preis->currencyScaled(), 2);
    const std::optional<qint64> gesamt =
        Module4::betragMalMenge(einzel, k.menge.zaehler, k.menge.nenner, 2);
    if (!gesamt) {
        ungueltig("Der Gesamtpreis der Position ist zu groß.", k.menge.text);
        return false;
    }
    appendPosition(listView1_, {k.menge.text, k.einheit(), text.toString(),
                                Module4::plainBetragText(einzel),
                                Module4::plainBetragText(*gesamt), QStringLiteral("1"),
                                typId.toString()});
    summenBerechnen();
    return true;
}

void showrechnung::standzeitenEinfuegen() {
    const QString von = text3_[0]->text();
    const QString bis = text3_[1]->text();
    // Ten characters are the length of a full yyyy-MM-dd date; a shorter text in either box sends
    // no request.
    if (von.size() < 10 || bis.size() < 10)
        return;
    // An end that is no date asks nothing and keeps the rows it has.
    std::optional<QDate> ende = Kalender::readDate(Variant(bis));
    if (!ende)
        return;
    // Unless the box is ticked, the end day itself does not count: an end of 2026-03-10 asks up to
    // 2026-03-09.
    if (check1_->checkState() != Qt::Checked)
        ende = ende->addDays(-1);

    ZTConsumer &anfrage = *state.standzeitenAnfrage;
    anfrage.request(QStringLiteral("StandzeitenController"),
                    QStringLiteral("getStandzeitenForContract"),
                    QStringList{QStringLiteral("id_mietvertrag"), QStringLiteral("from"),
                                QStringLiteral("to")},
                    {text1(4), von, ende->toString(QStringLiteral("yyyy-MM-dd"))});

    // Runs backwards because taking a row out shifts the ones after it. takeTopLevelItem hands the
    // row over to the caller, hence the delete.
    for (int i = listView1_->topLevelItemCount() - 1; i >= 0; --i) {
        const QTreeWidgetItem *row = listView1_->topLevelItem(i);
        if (subItemCount(row) > 5 && row->text(6) == kStandzeit)
            delete listView1_->takeTopLevelItem(i);
    }
    if (anfrage.hasData && anfrage.dataset) {
        Recordset &rs = *anfrage.dataset;
        // A row with an unusable quantity or price shows its message and is left out, while the
        // loop goes on with the next.
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
            addRechnungPositionEinzel(
                rs.value(QStringLiteral("Days")), rs.value(QStringLiteral("unit")),
                rs.value(QStringLiteral("Description")), rs.value(QStringLiteral("price")),
                Variant(kStandzeit));
    }
    // Still needed when no row was added, since the removed ones must leave the totals too.
    summenBerechnen();
}
