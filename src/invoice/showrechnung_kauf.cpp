// The builders of invoices users write from a purchase contract or by hand:
// the sales invoice (kaufrechnung), the blank invoice (makerechneu) and the
// pro-forma invoice (makeproforma). The contract is read before anything on
// screen changes, so a contract that cannot be read leaves the editor as it
// was.

#include "invoice/showrechnung.h"

#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/today.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "invoice/positionrow.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "net/ztdaorechnungsarten.h"
#include "shell/haupt_services.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeWidget>

#include <map>

namespace {

// Each name is both the field read from the record and the word between braces in the text
// template, so renaming one changes which templates work.
constexpr const char *kVertragsPlatzhalter[] = {"hersteller", "modell", "typ", "km",
                                                "ez",         "bj",     "idnr"};
constexpr const char *kFahrzeugPlatzhalter[] = {"kategorie", "fzaufbau", "bodymanufacturer_label",
                                                "aufbaubeschreibung"};

// "{name}" of the known fields, exact case, every occurrence, in one pass:
// a value that itself holds a placeholder stays as it is.
QString platzhalterErsetzen(const QString &vorlage, const std::map<QString, QString> &werte) {
    // The name may not contain braces itself, so in "{{km}}" only the inner "{km}" matches and the
    // outer braces stay.
    static const QRegularExpression platzhalter(QStringLiteral("\\{([^{}]*)\\}"));
    QString out;
    qsizetype pos = 0;
    for (auto it = platzhalter.globalMatch(vorlage); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the plain text between the previous match and this one. With typ = "A {km}" and
        // km = "500", the template "{typ}, {km} km, {foo}" becomes "A {km}, 500 km, {foo}":
        // inserted values are not searched again and unknown names keep their braces.
        out += vorlage.mid(pos, m.capturedStart() - pos);
        const auto w = werte.find(m.captured(1));
        out += w != werte.end() ? w->second : m.captured(0);
        pos = m.capturedEnd();
    }
    // The rest after the last match; without any match pos is still 0 and the whole template comes
    // back.
    return out + vorlage.mid(pos);
}

std::map<QString, QString> vertragsWerte(const Recordset &vertrag) {
    std::map<QString, QString> werte;
    // Runs before the chassis number is handled, so that "fgnr", where the record has it, replaces
    // the value stored here under "idnr".
    for (const char *n : kVertragsPlatzhalter)
        werte[QLatin1String(n)] = vertrag.text(QLatin1String(n));
    // The contract keeps the vehicle's chassis number "idnr" as "fgnr".
    if (vertrag.hasField(QStringLiteral("fgnr")))
        werte[QStringLiteral("idnr")] = vertrag.text(QStringLiteral("fgnr"));
    return werte;
}

// The contract's net price as the builders write it ("1500,00"); nullopt
// with a message when it is no amount.
std::optional<QString> vertragsPreis(const Recordset &vertrag) {
    // Both callers ask for the price before neuBeginnen, so returning nullopt stops them while the
    // editor still shows its old content.
    Variant preis(vertrag.text(QStringLiteral("preisnetto")));
    if (const std::optional<QString> text = Module4::formatBetrag(preis))
        return text;
    ZTBox().show(QStringLiteral("Der Nettopreis des Kaufvertrags ist kein Betrag."),
                 ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Kaufvertrag"),
                 vertrag.text(QStringLiteral("preisnetto")));
    return std::nullopt;
}

QString heute() {
    return today().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Everything that can stop the build, the contract and its price, comes before neuBeginnen. New
// checks that may return early belong above that call too.
void showrechnung::kaufrechnung(const Variant &vertragsnr) {
    const QString nr = vertragsnr.toString().trimmed();
    // vertrag below is a bare pointer to a record of this answer, so the request object has to
    // stay in scope until the last field has been read.
    const auto vertragsAnfrage =
        askServer(QStringLiteral("KaufvertragController"), QStringLiteral("doGetKaufvertrag"),
                  {{QStringLiteral("id_vertrag"), nr}});
    const Recordset *vertrag = ersterDatensatz(vertragsAnfrage);
    if (!vertrag)
        return;
    const std::optional<QString> preis = vertragsPreis(*vertrag);
    if (!preis)
        return;
    // The vehicle is optional. Without a valid id no request is sent, and without a record the
    // four vehicle placeholders remain in the text as written, while the invoice is still built.
    std::shared_ptr<ZTConsumer> fahrzeugAnfrage;
    if (const auto id = windows::parseId(Variant(vertrag->text(QStringLiteral("fzinternid")))))
        fahrzeugAnfrage = askServer(QStringLiteral("Fahrzeuge"), QStringLiteral("doGetFahrzeug"),
                                    {{QStringLiteral("id_fahrzeug"), QString::number(*id)}});

    neuBeginnen();
    showWindow();
    rechnungnrFrei_->clear();
    // Box 0 holds the id that the print methods pass on; a new invoice has none yet.
    setText1(0, QString());
    zahlart_->setCurrentIndex(0);
    zahlfrist_->setText(zahlungszielDatum());

    std::map<QString, QString> werte = vertragsWerte(*vertrag);
    if (const Recordset *fahrzeug = ersterDatensatz(fahrzeugAnfrage))
        for (const char *n : kFahrzeugPlatzhalter)
            werte[QLatin1String(n)] = fahrzeug->text(QLatin1String(n));
    const QString text =
        platzhalterErsetzen(settingsStore().text(QStringLiteral("Rechnung:Texte:Verkauf")), werte);

    state.bearbeiteteZeile = 0;
    // Clears away a tab left from an earlier invoice before the contract decides further down
    // whether a fourth tab is wanted.
    removeFourthTab();
    listView1_->clear();
    // The quantity is 1, so the single price and the row total are the same text, for instance
    // "1500,00" twice.
    appendPosition(listView1_,
                   {QStringLiteral("1"), QStringLiteral("Stück"), text, *preis, *preis});

    // The contract holds a yes/no mark, not a rate: 1 takes the rate from the setting "VAT",
    // anything else gives "0".
    const bool mitMwst = Module4::leadingNumber(vertrag->text(QStringLiteral("mwst"))) == 1;
    const QString mwst =
        mitMwst ? settingsStore().text(QStringLiteral("VAT")) : QStringLiteral("0");
    // frameChoice later counts the pieces of this text to decide which frame the fourth tab shows,
    // so it has to be set for each new invoice.
    state.differenzDaten = mitMwst ? QStringLiteral("1") : QString();
    if (Module4::leadingNumber(vertrag->text(QStringLiteral("differenzbesteuert"))) == 1)
        setFourthTab(QStringLiteral("Differenzbesteuerung"));
    text4_->setText(mwst);

    ladeKundendaten(vertrag->text(QStringLiteral("kdnr")).trimmed());

    // The contract number from the record goes here, while objectId_ below gets the id the method
    // was called with, which is the one bezugZeigen needs to open the contract.
    setText1(4, vertrag->text(QStringLiteral("vertragsnr")));
    setText1(0, QString());
    // Number and label are separate inputs and must be set together. rechnungDrucken also reads
    // the number: only kind 15 can reach druckRechnung.
    setText1(3, QStringLiteral("15"));
    rechnungsartLabel_->setText(ZTDAORechnungsarten().getLabelById(QStringLiteral("15")));
    setText1(1, heute());
    state.stammPositionen = 1;
    setText1(12, vertrag->text(QStringLiteral("kdnr")));
    setText1(13, vertrag->text(QStringLiteral("freiekdnr")));
    setText1(15, session().userFullName);
    setText1(16, vertrag->text(QStringLiteral("land")));

    activateWindow();
    // Comes after the position and the tax rate have been entered, so that the totals are worked
    // out for this contract.
    summenBerechnen();
    btnRechnungsart_->hide();
    // This button prints by the id in box 0, which is still empty.
    command21_->setEnabled(false);
    // bezugZeigen compares this word exactly with its table of origins; another spelling would end
    // in its message instead of the contract.
    object_->setText(QStringLiteral("kaufvertrag"));
    objectId_->setText(nr);
    setWindowTitle(QStringLiteral("Rechnungsassistent Kaufrechnung"));
    setModuleState(QStringLiteral("new"));
}

void showrechnung::makerechneu(const Variant &kundennummer, const Variant &rechnungsart,
                               const Variant &bezugsnummer, const Variant &strObject,
                               const Variant &strObjectId) {
    // An argument of blanks counts as not given, just like an empty one.
    const auto gegeben = [](const Variant &v) { return !v.toString().trimmed().isEmpty(); };
    neuBeginnen();
    showWindow();
    zahlfrist_->setText(zahlungszielDatum());
    // Only a customer number that is one reaches the request.
    if (gegeben(kundennummer))
        if (const auto kdnr = windows::parseId(Variant(kundennummer.toString().trimmed())))
            ladeKundendaten(QString::number(*kdnr));

    const bool artGegeben = gegeben(rechnungsart);
    // Kind 5 is the default when the caller names none. art keeps it even if the kind is blanked
    // on screen below, and the type lookup further down still works with it.
    const QString art = artGegeben ? rechnungsart.toString().trimmed() : QStringLiteral("5");
    const QString bezug = gegeben(bezugsnummer) ? bezugsnummer.toString().trimmed() : QString();

    activateWindow();
    state.bearbeiteteZeile = 0;
    // With 0, letzterTagGeklickt does not call insertmz when the last-day box is toggled.
    state.stammPositionen = 0;
    state.differenzDaten = QStringLiteral("1");
    removeFourthTab();

    rechnungnrFrei_->clear();
    const ZTDAORechnungsarten arten;
    setText1(3, art);
    rechnungsartLabel_->setText(arten.getLabelById(art));
    // The setting forces a choice by the user only where the caller left the kind open; a given
    // kind is kept.
    if (!artGegeben &&
        settingsStore().value(QStringLiteral("Mandant:force_invoice_type_select")).toBool()) {
        setText1(3, QString());
        rechnungsartLabel_->clear();
    }
    setText1(1, heute());
    setText1(4, bezug);
    setText1(0, QString());
    setText1(15, session().userFullName);

    listView1_->clear();
    command21_->setEnabled(false);
    text3_[0]->clear();
    text3_[1]->clear();
    // A rate that is already in the box is kept; the setting only fills an empty one.
    if (text4_->text().isEmpty())
        text4_->setText(settingsStore().text(QStringLiteral("VAT")));

    setWindowTitle(QStringLiteral("Rechnungsassistent"));
    zahlart_->setCurrentIndex(0);
    // The other two builders hide this button, so it has to be shown again when the window is used
    // for a blank invoice.
    btnRechnungsart_->show();
    object_->clear();
    objectId_->clear();

    // A type that is no number becomes 0 and matches neither branch, so no origin is derived from
    // it.
    const int typ = arten.getTypById(Variant(art)).trimmed().toInt();
    if (typ == 2) {
        btnRechnungsart_->hide();
        if (!bezug.isEmpty()) {
            object_->setText(QStringLiteral("kaufvertrag"));
            objectId_->setText(bezug);
        }
    } else if (typ == 1 && !bezug.isEmpty()) {
        object_->setText(QStringLiteral("mietvertrag"));
        objectId_->setText(bezug);
    }
    // Given values replace the derived ones, each on its own. Type 1 with reference "812" yields
    // "mietvertrag" and "812"; if only strObjectId "40" is passed as well, the result is
    // "mietvertrag" and "40".
    if (gegeben(strObject))
        object_->setText(strObject.toString().trimmed());
    if (gegeben(strObjectId))
        objectId_->setText(strObjectId.toString().trimmed());
    setModuleState(QStringLiteral("new"));
}

void showrechnung::makeproforma(const Variant &vtnr) {
    const QString nr = vtnr.toString().trimmed();
    // Declared outside the block because vertrag points into this answer and is still read at the
    // end of the method. An empty number leaves all three unset and leads to a pro-forma invoice
    // without a position.
    std::shared_ptr<ZTConsumer> vertragsAnfrage;
    const Recordset *vertrag = nullptr;
    std::optional<QString> preis;
    if (!nr.isEmpty()) {
        vertragsAnfrage =
            askServer(QStringLiteral("KaufvertragController"), QStringLiteral("doGetKaufvertrag"),
                      {{QStringLiteral("id_vertrag"), nr}});
        vertrag = ersterDatensatz(vertragsAnfrage);
        if (!vertrag)
            return;
        preis = vertragsPreis(*vertrag);
        if (!preis)
            return;
    }

    neuBeginnen();
    btnRechnungsart_->hide();
    showWindow();
    activateWindow();
    rechnungnrFrei_->clear();
    state.differenzDaten = QStringLiteral("1");
    state.bearbeiteteZeile = 0;
    state.stammPositionen = 0;
    // Offers the vehicle search for an invoice without a contract; the contract branch removes the
    // tab again because its vehicle is already the position.
    setFourthTab(QStringLiteral("Fahrzeugposition hinzufügen"));

    // Kind 20 makes frameChoice show the vehicle search on the fourth tab and rechnungDrucken use
    // druckProforma.
    setText1(3, QStringLiteral("20"));
    rechnungsartLabel_->setText(ZTDAORechnungsarten().getLabelById(QStringLiteral("20")));
    setText1(1, heute());
    // Stands for an invoice without a contract; with one, the number replaces it below.
    setText1(4, QStringLiteral("0"));
    setText1(0, QString());
    setText1(15, session().userFullName);
    zahlart_->setCurrentIndex(0);
    zahlfrist_->setText(zahlungszielDatum());

    listView1_->clear();
    command21_->setEnabled(false);
    text3_[0]->clear();
    text3_[1]->clear();
    text4_->setText(QStringLiteral("0"));
    setWindowTitle(QStringLiteral("Rechnungsassistent Pro-Forma-Rechnung"));

    if (!vertrag) {
        object_->clear();
        objectId_->clear();
    } else {
        setText1(4, nr);
        const auto feld = [vertrag](const char *n) { return vertrag->text(QLatin1String(n)); };
        // Customer number and address come straight from the contract record here, without a call
        // of ladeKundendaten.
        setText1(12, feld("kdnr"));
        setText1(13, feld("freiekdnr"));
        setText1(2, feld("firma"));
        setText1(9, feld("strasse"));
        setText1(10, feld("plz"));
        setText1(11, feld("ort"));
        setText1(16, feld("land"));
        // Hits of an earlier vehicle search would otherwise stay in the list although its tab is
        // removed.
        listView2_->clear();
        const QString text =
            platzhalterErsetzen(settingsStore().text(QStringLiteral("Rechnung:Texte:Verkauf")),
                                vertragsWerte(*vertrag));
        removeFourthTab();
        listView1_->clear();
        appendPosition(listView1_,
                       {QStringLiteral("1"), QStringLiteral("Stück"), text, *preis, *preis});
        summenBerechnen();
        // Opens the tab that fahrzeugUebernehmen also switches to, here with the contract's
        // position already entered.
        tabs_->setCurrentIndex(1);
        object_->setText(QStringLiteral("kaufvertrag"));
        objectId_->setText(nr);
    }
    setModuleState(QStringLiteral("new"));
}
