// The rent, final and additional invoice of a rental contract (mietrechnung)
// and the recompute of its period-bound rows when the period changes
// (insertmz). The build writes its amounts with two or three decimals
// ("150,00"), the recompute as plain text ("150"): the same amounts.

#include "invoice/showrechnung.h"

#include "core/kalender.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/today.h"
#include "core/ztbox.h"
#include "invoice/positionrow.h"
#include "net/ztdaorechnungsarten.h"
#include "platform/widgets/formcontrols.h"
#include "rental/contracts/contractcalls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include <cstdlib>

namespace {

const QString kTitel = QStringLiteral("Mietrechnung");

// An unreadable text gives no value. Callers that dereference the result directly rely on
// mietrechnungPruefen having read the same text before.
std::optional<QDate> datum(const QString &text) {
    return Kalender::readDate(Variant(text.trimmed()));
}

QString iso(QDate d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A four-decimal amount of a text; empty is 0.
std::optional<qint64> betrag(const QString &text) {
    // Text that is no number stays distinguishable from 0, which lets mietrechnungPruefen refuse
    // it.
    return Module4::readBetrag(Variant(text));
}

// The build's format, with fixed decimals; insertmz writes through plainBetragText instead.
QString gebautText(qint64 scaled) {
    Variant v = Variant::currency(scaled);
    return Module4::formatBetrag(v).value_or(QString());
}

// The template of that key with every placeholder replaced, exact case.
QString vorlage(const char *key, const std::vector<std::pair<const char *, QString>> &werte) {
    QString text = settingsStore().text(QStringLiteral("Rechnung:Texte:") + QLatin1String(key));
    // The replacements run one after another, so a later placeholder is also found inside a value
    // inserted earlier. The rent and liability lists put the vehicle text last, so its content is
    // not searched again.
    for (const auto &[platzhalter, wert] : werte)
        text.replace(QLatin1String(platzhalter), wert, Qt::CaseSensitive);
    return text;
}

// The template of the sign: "Miete", "NullMiete", "NegativMiete".
QString vorlageNachVorzeichen(const char *stamm, int vorzeichen,
                              const std::vector<std::pair<const char *, QString>> &werte) {
    // The sign picks the prefix: a quantity of 0 turns "Haftung" into "NullHaftung", a negative
    // one into "NegativHaftung".
    const QByteArray key = QByteArray(vorzeichen > 0    ? ""
                                      : vorzeichen == 0 ? "Null"
                                                        : "Negativ") +
                           stamm;
    return vorlage(key.constData(), werte);
}

// Mixed units: frei counts whole kilometres, while the other two numbers are scaled by 10000 and
// must not be combined with it unscaled.
struct Km {
    qint64 frei = 0;    // whole kilometres
    qint64 mehr4 = 0;   // extra kilometres, four decimals
    qint64 gesamt4 = 0; // the row's total
    QString text;
};

// The kilometre row: free kilometres from the run's quantity, the rest
// billed at kmgeld, the total at two decimals.
std::optional<Km> kilometer(const MietKontext &k, QDate bis, MietModus modus) {
    // The free kilometres run from the start of the contract, not from the start of the billed
    // period, because the driven kilometres are those of the whole rental. One unreadable input
    // gives no row.
    const auto anfang = datum(k.anfang);
    const auto enthalten = betrag(k.kmenthalten);
    const auto gefahren = betrag(k.kmgefahren);
    const auto preis = betrag(k.kmgeld);
    if (!anfang || !enthalten || !gefahren || !preis)
        return std::nullopt;
    const MietMenge q = mietMengeBerechnen(*anfang, bis, k.zeitraum, modus);
    // The quantity is the fraction zaehler / nenner, and the division comes last so that no part
    // is lost early. With 5/2 and 33 included kilometres, 5 x 330000 / (2 x 10000) is 82.5 and
    // becomes 82; with -5/2 it becomes -82.
    Km km;
    // q x kmenthalten, the fraction dropped towards zero.
    km.frei = (q.zaehler * *enthalten) / (q.nenner * 10000);
    // The size of frei is subtracted even when it is negative, so a reversed period does not add
    // kilometres. 500 driven and 300 free leave 2000000, which is 200 km; fewer driven than free
    // leaves 0.
    km.mehr4 = std::max<qint64>(0, *gefahren - std::llabs(km.frei) * 10000);
    // Two scaled factors, so one scale is divided out: 0.25 for 200 km is 2500 x 2000000 / 10000 =
    // 500000, which is 50.00.
    km.gesamt4 = Module4::betragMalMenge(*preis, km.mehr4, 10000, 2).value_or(0);
    // A price of 0 changes just the wording. The extra kilometres still appear as the row's
    // quantity, with a total of 0.
    const bool unbegrenzt = *preis == 0;
    km.text = vorlage("km", {{"<km-Beginn>", k.tachoueber},
                             {"<km-Ende>", k.tachorueck},
                             {"<km-frei>", unbegrenzt ? QStringLiteral("unbegrenzt")
                                                      : QString::number(km.frei)}});
    return km;
}

// Columns beyond the given cells keep their content, so a five-cell update leaves the mark in
// column 5 alone.
void setRow(QTreeWidgetItem *row, const QStringList &cells) {
    for (int i = 0; i < cells.size(); ++i)
        row->setText(i, cells[i]);
}

} // namespace

// What the contract window passed must be usable before anything changes.
bool showrechnung::mietrechnungPruefen(const MietrechnungArgs &a) {
    // Returns false so that a check can show its message and leave in one statement; the detail
    // text names the argument and its value.
    const auto refuse = [](const char *prompt, const char *name, const Variant &value) {
        ZTBox().show(QString::fromUtf8(prompt), ZTBox::vbOKOnly | ZTBox::vbExclamation, kTitel,
                     QLatin1String(name) + QStringLiteral(" = ") + value.toString());
        return false;
    };
    // An empty text counts as 0 and is accepted, while a negative number, one above max or other
    // text gives no value.
    const auto ganz = [](const Variant &v, int max) -> std::optional<int> {
        const QString t = v.toString().trimmed();
        bool ok = false;
        const int n = t.isEmpty() ? 0 : t.toInt(&ok);
        if (!t.isEmpty() && !ok)
            return std::nullopt;
        return n >= 0 && n <= max ? std::optional<int>(n) : std::nullopt;
    };
    const auto art = ganz(a.rechnungsart, 2);
    if (!art)
        return refuse("Die Rechnungsart der Mietrechnung ist unbekannt.", "rechnungsart",
                      a.rechnungsart);
    if (!ganz(a.zeitraum, 2))
        return refuse("Der Abrechnungszeitraum der Mietrechnung ist unbekannt.", "zeitraum",
                      a.zeitraum);
    // The upper limit is the last entry of the payment box, since mietrechnung uses the number as
    // its index without a further check. The form must therefore be loaded before this runs.
    if (!ganz(a.zahlweise, zahlart_->count() - 1))
        return refuse("Die Zahlungsweise der Mietrechnung ist unbekannt.", "zahlweise",
                      a.zahlweise);
    const std::pair<const char *, const Variant *> betraege[] = {{"mietgeld", &a.mietgeld},
                                                                 {"haftunggeld", &a.haftunggeld},
                                                                 {"kmgeld", &a.kmgeld},
                                                                 {"kmenthalten", &a.kmenthalten},
                                                                 {"kmgefahren", &a.kmgefahren}};
    // Empty amounts pass as 0. The build and insertmz dereference betrag on these texts without
    // asking again, so a new amount used that way belongs in this list.
    for (const auto &[name, value] : betraege)
        if (!betrag(value->toString()))
            return refuse("Ein Betrag der Mietrechnung ist keine Zahl.", name, *value);
    // Type 2 builds no period rows, so its dates are not examined.
    if (*art < 2) {
        const std::pair<const char *, const Variant *> daten[] = {
            {"abrechnungab", &a.abrechnungab}, {"abrechnungbis", &a.abrechnungbis}};
        for (const auto &[name, value] : daten)
            if (!datum(value->toString()))
                return refuse("Ein Datum der Mietrechnung ist ungültig.", name, *value);
        // The same condition decides in mietrechnung whether the kilometre row is built. The two
        // must stay alike, because the build dereferences the result of kilometer, which has no
        // value without a readable contract start.
        const bool kmZeile = *art == 1 && Module4::leadingNumber(a.km.toString()) == 0;
        if ((kmZeile || !a.anfang.toString().trimmed().isEmpty()) && !datum(a.anfang.toString()))
            return refuse("Ein Datum der Mietrechnung ist ungültig.", "anfang", a.anfang);
    }
    return true;
}

void showrechnung::mietrechnung(const MietrechnungArgs &a) {
    ensureLoaded();
    // A refusal returns before the form is reset, so the invoice shown before stays as it was.
    if (!mietrechnungPruefen(a))
        return;
    const int art = a.rechnungsart.toString().trimmed().toInt();
    // Set before the first field is filled and cleared after the state is "new". Nothing returns
    // in between; an added early return would have to clear it.
    inAufbau_ = true;
    neuBeginnen();
    showWindow();
    btnRechnungsart_->setVisible(art == 2);
    ::setBoxText(debitor_[0], a.Auftraggeber.toString());
    ::setBoxText(debitor_[1], a.bestellnr.toString());
    ::setBoxText(debitor_[2], a.vermerk.toString());
    rechnungnrFrei_->clear();
    setText1(0, QString());
    state.bearbeiteteZeile = 0;
    state.differenzDaten = QStringLiteral("1");
    activateWindow();
    zahlart_->setCurrentIndex(a.zahlweise.toString().trimmed().toInt());
    zahlfrist_->setText(zahlungszielDatum());
    text4_->setText(settingsStore().text(QStringLiteral("VAT")));

    state.stammPositionen = 0;
    MietKontext &k = state.mietKontext;
    // k refers to the context in the state, so this wipes the previous invoice's values, including
    // gebaut and the row numbers.
    k = MietKontext{};
    k.abrechnungbis = a.abrechnungbis.toString();
    k.rechnungsart = art;
    // The amounts are kept as texts and parsed at each use, so insertmz later computes from the
    // contract's values and not from edited cells.
    k.mietgeld = a.mietgeld.toString();
    k.zeitraum = a.zeitraum.toString().trimmed().toInt();
    k.kmenthalten = a.kmenthalten.toString();
    k.kmgeld = a.kmgeld.toString();
    k.haftunggeld = a.haftunggeld.toString();
    k.anfang = a.anfang.toString();
    k.tachoueber = a.tachoueber.toString();
    k.tachorueck = a.tachorueck.toString();
    k.kmgefahren = a.kmgefahren.toString();
    k.miettext = a.miettext.toString();

    setFourthTab(QStringLiteral("Mietzeitraum"));
    command21_->setEnabled(false);
    text3_[0]->setText(a.abrechnungab.toString());
    text3_[1]->setText(a.abrechnungbis.toString());
    setText1(1, iso(today()));
    // Empty stays empty: a blank would pass the save's customer check with
    // the address of the invoice shown before.
    const QString kd1 = a.kd1.toString().trimmed();
    setText1(12, kd1);
    setText1(15, session().userFullName);
    setText1(13, a.kd2.toString());
    if (!kd1.isEmpty())
        ladeKundendaten(kd1);

    const QString vertragsnr = a.vertragsnr.toString();
    setText1(4, vertragsnr);
    setText1(3, QString::number(art));
    object_->setText(QStringLiteral("mietvertrag"));
    objectId_->setText(vertragsnr);
    rechnungsartLabel_->setText(ZTDAORechnungsarten().getLabelById(Variant(art)));
    listView1_->clear();
    // With this setting a type 2 invoice starts without a type in the form. The context keeps 2,
    // so the later decisions here are unaffected.
    if (art > 1 &&
        settingsStore().value(QStringLiteral("Mandant:force_invoice_type_select")).toBool()) {
        setText1(3, QString());
        rechnungsartLabel_->clear();
    }
    if (art == 2) {
        text3_[0]->clear();
        text3_[1]->clear();
        setText1(0, QString());
        removeFourthTab();
    }
    // For the final invoice the start date is hidden but still filled, and the quantity is
    // computed from it.
    text3_[0]->setVisible(art != 1);
    labelVon_->setText(art == 1 ? QStringLiteral("Abschlussrechnung") : QStringLiteral("Von"));

    const bool miete = art < 2;
    // Row numbers count from 1 and -1 means the row is absent. The rent is row 1, so liability can
    // only be row 2.
    k.zeileHaftung = miete && Module4::leadingNumber(a.haftung.toString()) == 1 ? 2 : -1;
    // The kilometre row follows liability if there is one: row 3 with it, row 2 without. The
    // appends below must keep this order, because insertmz finds the rows by these numbers.
    k.zeileKm = art == 1 && Module4::leadingNumber(a.km.toString()) == 0
                    ? (k.zeileHaftung == 2 ? 3 : 2)
                    : -1;
    // A final invoice with liability and kilometres has 1 + 1 + 1 = 3 fixed rows, a type 2 invoice
    // has 0.
    state.stammPositionen = int(miete) + int(k.zeileHaftung != -1) + int(k.zeileKm != -1);

    if (miete) {
        // Dereferenced without a test because mietrechnungPruefen has read both dates for types 0
        // and 1.
        const QDate von = *datum(text3_[0]->text());
        const QDate bis = *datum(text3_[1]->text());
        k.menge = mietMengeBerechnen(von, bis, k.zeitraum, MietModus::BuilderMiete);
        // The shifted start must reach the field before the placeholder values are collected, or
        // the row text would name a different start from the one shown.
        if (k.menge.verschobenerStart)
            text3_[0]->setText(iso(*k.menge.verschobenerStart));
        // From here on insertmz recomputes the rows and mietWidersprueche examines them; without
        // it both leave them alone.
        k.gebaut = true;
        const std::vector<std::pair<const char *, QString>> werte = {
            {"<Mietbeginn>", text3_[0]->text()},
            {"<Mietende>", text3_[1]->text()},
            {"<Fahrzeugdaten>", k.miettext}};
        // Price times fraction, rounded to two decimals: 150.00 at 5/2 gives 375.00. The cells are
        // quantity, unit, text, price and total.
        const qint64 mietgeld = *betrag(k.mietgeld);
        appendPosition(
            listView1_,
            {k.menge.text, k.einheit(), vorlageNachVorzeichen("Miete", k.menge.vorzeichen(), werte),
             gebautText(mietgeld),
             gebautText(Module4::betragMalMenge(mietgeld, k.menge.zaehler, k.menge.nenner, 2)
                            .value_or(0))});
        if (k.zeileHaftung != -1) {
            const qint64 haftung = *betrag(k.haftunggeld);
            appendPosition(
                listView1_,
                {k.menge.text, k.einheit(),
                 vorlageNachVorzeichen("Haftung", k.menge.vorzeichen(), werte), gebautText(haftung),
                 gebautText(Module4::betragMalMenge(haftung, k.menge.zaehler, k.menge.nenner, 2)
                                .value_or(0))});
        }
        if (k.zeileKm != -1) {
            if (k.kmgeld.trimmed().isEmpty())
                k.kmgeld = QStringLiteral("0");
            const std::optional<Km> km = kilometer(k, bis, MietModus::BuilderKm);
            appendPosition(listView1_,
                           {Module4::plainBetragText(km->mehr4), QStringLiteral("km"), km->text,
                            gebautText(*betrag(k.kmgeld)), gebautText(km->gesamt4)});
        }
        // Comes after the fixed rows so that they keep their places at the top of the list.
        standzeitenEinfuegen();
    }
    summenBerechnen();
    // Type 0 opens on the period tab. An empty type, as left by the forced selection, does not
    // switch, since that tab has been removed for type 2.
    if (!text1(3).isEmpty() && Module4::leadingNumber(text1(3)) < 1)
        tabs_->setCurrentIndex(3);
    setWindowTitle(QStringLiteral("Rechnungsassistent Mietrechnung"));
    setModuleState(QStringLiteral("new"));
    inAufbau_ = false;
    // The warning comes once the form is complete and blocks nothing; mietWiderspruchBestaetigt
    // asks the question that can stop a save.
    if (const QStringList widersprueche = mietWidersprueche(); !widersprueche.isEmpty())
        ZTBox().show(QStringLiteral("Die Mietrechnung widerspricht den Daten des Mietvertrags. "
                                    "Gespeichert wird sie erst, wenn Sie den Abrechnungszeitraum "
                                    "korrigiert oder die Abweichung beim Speichern bestätigt "
                                    "haben."),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, kTitel,
                     widersprueche.join(QStringLiteral("\r\n")));
}

// Dates are read from the fields at each call, so a corrected period clears its message. The sign
// of the quantity, however, comes from the last build or recompute.
QStringList showrechnung::mietWidersprueche() const {
    const MietKontext &k = state.mietKontext;
    QStringList found;
    if (!k.gebaut || k.rechnungsart > 1)
        return found;
    const auto von = datum(text3_[0]->text());
    const auto bis = datum(text3_[1]->text());
    const auto anfang = datum(k.anfang);
    const auto deutsch = [](QDate d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    // A reversed period inside the contract is accepted. With a contract from 1 March, a period
    // from 20 March to 10 March is not reported, but one ending on 25 February is. Without a
    // readable contract start, a negative quantity is reported too.
    if (von && bis && k.menge.zaehler < 0 && !(anfang && *bis >= *anfang && *von > *anfang))
        found << QStringLiteral("Der Abrechnungszeitraum endet am %1 vor seinem Beginn am %2.")
                     .arg(deutsch(*bis), deutsch(*von));
    if (const auto gefahren = betrag(k.kmgefahren); gefahren && *gefahren < 0)
        found << QStringLiteral("Die gefahrenen Kilometer sind negativ (%1 km).")
                     .arg(Module4::plainBetragText(*gefahren));
    // Uses the end date as shown and the build's mode, also after a recompute, where insertmz may
    // have taken a day off.
    if (k.zeileKm != -1 && bis)
        if (const std::optional<Km> km = kilometer(k, *bis, MietModus::BuilderKm);
            km && km->frei < 0)
            found << QStringLiteral("Die freien Kilometer sind negativ (%1 km): das "
                                    "Abrechnungsende liegt vor dem Mietbeginn.")
                         .arg(km->frei);
    return found;
}

bool showrechnung::mietWiderspruchBestaetigt() {
    const QStringList widersprueche = mietWidersprueche();
    // The confirmation holds for exactly these messages. They contain the dates and kilometres, so
    // a change to one of those asks again.
    if (widersprueche.isEmpty() || widersprueche == state.bestaetigteWidersprueche)
        return true;
    // No is the default button, so pressing Enter does not confirm.
    if (ZTBox().show(QStringLiteral("Die Mietrechnung widerspricht den Daten des Mietvertrags. "
                                    "Soll sie trotzdem so gespeichert werden?"),
                     ZTBox::vbYesNo | ZTBox::vbExclamation | ZTBox::vbDefaultButton2,
                     QStringLiteral("Widersprüchliche Mietrechnung"),
                     widersprueche.join(QStringLiteral("\r\n"))) != ZTBox::vbYes)
        return false;
    state.bestaetigteWidersprueche = widersprueche;
    return true;
}

void showrechnung::insertmz() {
    MietKontext &k = state.mietKontext;
    // Invoices without built rent rows, such as type 2, just get new totals.
    if (!k.gebaut) {
        summenBerechnen();
        return;
    }
    const auto von = datum(text3_[0]->text());
    auto bis = datum(text3_[1]->text());
    // Both dates are checked before a row is touched, so a half-typed date leaves the old rows and
    // totals standing. If both are unreadable, the start is the one shown.
    if (!von || !bis) {
        ZTBox().show(QStringLiteral("Der Abrechnungszeitraum ist kein gültiges Datum."),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, kTitel,
                     (von ? text3_[1] : text3_[0])->text());
        return;
    }
    // Without the check mark the last day is not billed: an end on the 10th is computed as the
    // 9th. The row text still names the 10th, because it takes the date from the field.
    if (!check1_->isChecked())
        bis = bis->addDays(-1);
    // Stored in the context and not just used here, since mietWidersprueche judges the sign of
    // this quantity.
    k.menge = mietMengeBerechnen(*von, *bis, k.zeitraum, MietModus::NeuberechnungMiete);
    const MietMenge &m = k.menge;
    const std::vector<std::pair<const char *, QString>> werte = {
        {"<Mietbeginn>", text3_[0]->text()},
        {"<Mietende>", text3_[1]->text()},
        {"<Fahrzeugdaten>", k.miettext}};
    const auto periode = [&m](qint64 preis) {
        return Module4::plainBetragText(
            Module4::betragMalMenge(preis, m.zaehler, m.nenner, 2).value_or(0));
    };

    if (QTreeWidgetItem *row = listView1_->topLevelItem(0)) {
        const qint64 mietgeld = *betrag(k.mietgeld);
        setRow(row, {m.text, k.einheit(), vorlageNachVorzeichen("Miete", m.vorzeichen(), werte),
                     Module4::plainBetragText(mietgeld), periode(mietgeld)});
    }
    // Rows marked "1" in column 5 also depend on the period. They keep their text and price and
    // get the new quantity and total, computed from the price in the row; an unreadable price
    // gives a total of 0.
    for (int i = 0; i < listView1_->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = listView1_->topLevelItem(i);
        if (subItemCount(row) <= 4 || row->text(5) != u"1")
            continue;
        row->setText(0, m.text);
        row->setText(4, periode(betrag(row->text(3)).value_or(0)));
    }
    // The stored number counts from 1, the list from 0. A row that no longer exists gives a null
    // item and is passed over.
    if (k.zeileHaftung != -1)
        if (QTreeWidgetItem *row = listView1_->topLevelItem(k.zeileHaftung - 1)) {
            const qint64 haftung = *betrag(k.haftunggeld);
            setRow(row,
                   {m.text, k.einheit(), vorlageNachVorzeichen("Haftung", m.vorzeichen(), werte),
                    Module4::plainBetragText(haftung), periode(haftung)});
        }
    // The quantity here is the extra kilometres, not the period, so the row is computed anew from
    // the contract start to the possibly shortened end. If kilometer gives no value, the old row
    // stays.
    if (k.zeileKm != -1)
        if (QTreeWidgetItem *row = listView1_->topLevelItem(k.zeileKm - 1))
            if (const std::optional<Km> km = kilometer(k, *bis, MietModus::NeuberechnungKm))
                setRow(row, {Module4::plainBetragText(km->mehr4), QStringLiteral("km"), km->text,
                             Module4::plainBetragText(*betrag(k.kmgeld)),
                             Module4::plainBetragText(km->gesamt4)});
    // Runs after the recompute and before the totals, in the same order as in the build.
    standzeitenEinfuegen();
    summenBerechnen();
}
