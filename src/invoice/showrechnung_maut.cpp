// The toll invoice of a rental contract: the contract's open toll trips as
// one position, the handling fee as a second, and the trips kept for the
// save, which links them to the new invoice.

#include "invoice/showrechnung.h"

#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/today.h"
#include "core/ztbox.h"
#include "invoice/positionrow.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "net/ztdaorechnungsarten.h"
#include "platform/widgets/formcontrols.h"
#include "print/druckmodul.h"
#include "rental/contracts/contractcalls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// A setting or a reply value as an amount; empty and no number are 0.
qint64 zahl(const QString &text) {
    // The result is scaled by 10000, so an amount of 12.50 comes back as 125000.
    return Module4::readBetrag(Variant(text)).value_or(0);
}

QString formatiert(qint64 scaled) {
    Variant v = Variant::currency(scaled);
    return Module4::formatBetrag(v).value_or(QString());
}

} // namespace

// The fee of an open toll sum: a percentage of it, capped, or the
// customer's amount of the sum's step. Empty when there is none.
QString showrechnung::mautGebuehr(qint64 summe, const Recordset *kunde, qint64 staffel1,
                                  qint64 staffel2) {
    // The percentage setting takes precedence over the customer's steps: in this mode neither
    // kunde nor the two limits are looked at.
    if (settingsStore().value(QStringLiteral("Mandant:maut_ba_prozentual")).toBool()) {
        // Both factors carry the scale of 10000, so the divisor is 100 for the percent times 10000
        // for one surplus scale. A sum of 200.00 at 5 percent is 2000000 x 50000 / 1000000 =
        // 100000, which is 10.00. A product that cannot be computed counts as 0 and so gives no
        // fee.
        const qint64 prozent =
            zahl(settingsStore().text(QStringLiteral("Mandant:maut_ba_prozent")));
        // sum / 100 x percent, both four-decimal amounts.
        qint64 gebuehr = Module4::betragMalMenge(summe, prozent, 100 * 10000, 2).value_or(0);
        // An empty maximum is no cap.
        const QString max = settingsStore().text(QStringLiteral("Mandant:maut_ba_max")).trimmed();
        // A maximum of 0, or one that is no number, reads as 0 here and brings the fee down to
        // nothing, unlike an empty one.
        if (!max.isEmpty())
            gebuehr = std::min(gebuehr, zahl(max));
        // An empty text is the sign for "no fee"; make_maut_rech then leaves out the fee row
        // instead of writing one with 0.
        return gebuehr > 0 ? formatiert(gebuehr) : QString();
    }
    if (summe == 0 || !kunde)
        return {};
    // The limits belong to the upper step. With 10.00 and 25.00, a sum of 9.99 takes the first
    // amount, 10.00 the second and 25.00 the third.
    const char *feld = summe < staffel1   ? "maut_betrag_1"
                       : summe < staffel2 ? "maut_betrag_2"
                                          : "maut_betrag_3";
    // The customer's text is returned as it stands; reading it as a number serves just to drop
    // empty, zero and negative amounts.
    const QString gebuehr = kunde->text(QLatin1String(feld));
    return zahl(gebuehr) > 0 ? gebuehr : QString();
}

void showrechnung::make_maut_rech(const MautRechnungArgs &a) {
    ensureLoaded();
    neuBeginnen();
    showWindow();
    btnRechnungsart_->hide();
    zahlfrist_->setText(zahlungszielDatum());
    rechnungnrFrei_->clear();

    const QString kdnr = a.kdnr.toString().trimmed();
    // Declared outside the if because kunde is a plain pointer taken from this reply and is read
    // until the fee is computed. A number that is no valid id loads nothing.
    std::shared_ptr<ZTConsumer> kundeAnfrage;
    if (windows::parseId(Variant(kdnr)))
        kundeAnfrage = ladeKundendaten(kdnr);
    const Recordset *kunde = ersterDatensatz(kundeAnfrage);

    const QString vertragsnr = a.vertragsnr.toString().trimmed();
    setText1(4, vertragsnr);
    setText1(3, QStringLiteral("3"));
    rechnungsartLabel_->setText(ZTDAORechnungsarten().getLabelById(Variant(3)));
    setText1(15, session().userFullName);
    ::setBoxText(debitor_[0], a.besteller.toString());
    ::setBoxText(debitor_[1], a.bestellnr.toString());
    ::setBoxText(debitor_[2], a.vermerk.toString());

    bool ok = false;
    const int zahlweise = a.zahlweise.toString().trimmed().toInt(&ok);
    // The value is also the index in the payment box, and 2 is cash. The message does not stop the
    // build: the value is still selected below, and a text that is no number skips both steps.
    if (ok && zahlweise == 2)
        // A warning: OK only, since no answer changes the build.
        ZTBox().show(
            QStringLiteral("Die im Vertrag hinterlegte Zahlungsweise ist bar. Bitte prüfen "
                           "Sie die Zahlungsweise für die Mautrechnung."),
            ZTBox::vbOKOnly, QStringLiteral("Zahlungsweise prüfen"));
    // Outside the box's entries the current selection stays.
    if (ok && zahlweise >= 0 && zahlweise < zahlart_->count())
        zahlart_->setCurrentIndex(zahlweise);
    listView1_->clear();

    // This flag controls the fee alone. The toll position itself is written for a customer without
    // it too.
    const bool zahltMaut =
        kunde && Module4::leadingNumber(kunde->text(QStringLiteral("zahlt_maut"))) == 1;
    // Limits of 10.00 and 25.00 apply when the server sends no record.
    qint64 staffel1 = 10 * 10000;
    qint64 staffel2 = 25 * 10000;
    if (zahltMaut) {
        const auto staffel = askServer(QStringLiteral("OptionenController"),
                                       QStringLiteral("getMautStaffelung"), {});
        if (const Recordset *s = ersterDatensatz(staffel)) {
            staffel1 = zahl(s->text(QStringLiteral("staffel1")));
            staffel2 = zahl(s->text(QStringLiteral("staffel2")));
        }
    }

    // Without a contract number there is no contract to ask for: an empty
    // id would name every open trip, and the save would link them all.
    qint64 summe = 0;
    QString von;
    QString bis;
    if (!vertragsnr.isEmpty()) {
        // The reply stays in the state beyond this method, because the save needs the trips
        // themselves and not just their sum.
        state.mautFahrten = askServer(QStringLiteral("MautController"),
                                      QStringLiteral("getOpenPositionsForContract"),
                                      {{QStringLiteral("id_mietvertrag"), vertragsnr}});
        // The sum is read from the first record; nothing is added up here. Without a record it
        // stays 0 and the toll row is still written.
        if (const Recordset *offen = ersterDatensatz(state.mautFahrten))
            summe = zahl(offen->text(QStringLiteral("summe")));
        const auto zeitraum =
            askServer(QStringLiteral("MautController"), QStringLiteral("getOpenDateRange"),
                      {{QStringLiteral("id_mietvertrag"), vertragsnr}});
        if (const Recordset *z = ersterDatensatz(zeitraum)) {
            von = z->text(QStringLiteral("von"));
            bis = z->text(QStringLiteral("bis"));
        }
    }
    // With no contract or no open range this is empty, which also replaces the end date of an
    // earlier invoice.
    state.mietKontext.abrechnungbis = bis;

    // The quantity is 1, so the same text serves as unit price and as row total.
    const QString summeText = formatiert(summe);
    appendPosition(listView1_,
                   {QStringLiteral("1"), QStringLiteral("Maut"),
                    QStringLiteral("Mautabrechnung vom ") + von + QStringLiteral(" bis ") + bis +
                        QStringLiteral("\r\nAufstellung lt. Einzelfahrtennachweis TollCollect zu "
                                       "Kennzeichen ") +
                        a.kennzeichen.toString(),
                    summeText, summeText});
    if (zahltMaut) {
        const QString gebuehr = mautGebuehr(summe, kunde, staffel1, staffel2);
        if (!gebuehr.isEmpty()) {
            QString einheit = settingsStore().text(QStringLiteral("Mandant:maut_ba_einheit"));
            if (einheit.isEmpty())
                einheit = QStringLiteral("Pauschal");
            appendPosition(listView1_, {QStringLiteral("1"), einheit,
                                        QStringLiteral("Bearbeitungsgebühr für Mautabrechnung"),
                                        gebuehr, gebuehr});
        }
    }

    state.bearbeiteteZeile = 0;
    state.differenzDaten = QStringLiteral("1");
    removeFourthTab();
    setText1(1, today().toString(QStringLiteral("yyyy-MM-dd")));
    setText1(0, QString());
    command21_->setEnabled(false);
    text3_[0]->clear();
    text3_[1]->clear();
    // A VAT rate already in the field is kept; the setting just fills an empty one.
    if (text4_->text().isEmpty())
        text4_->setText(settingsStore().text(QStringLiteral("VAT")));
    setWindowTitle(QStringLiteral("Rechnungsassistent Mautrechnung"));
    // Object type and object id are filled together or left empty together, so the type does not
    // stand without an id.
    object_->setText(vertragsnr.isEmpty() ? QString() : QStringLiteral("mietvertrag"));
    objectId_->setText(vertragsnr);
    // The totals come after the last row has been appended, so that they include the fee.
    summenBerechnen();
    setModuleState(QStringLiteral("new"));
}

// Both numbers are read from the form at the moment of printing. make_maut_rech empties both
// fields, so they say nothing about a new invoice until they are filled again.
void showrechnung::mautlisteDrucken() {
    Druckmodul::druckRechnungEinzelfahrten(Variant(text1(0)), Variant(rechnungnrFrei_->text()));
}
