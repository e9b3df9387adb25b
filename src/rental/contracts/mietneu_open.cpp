// The ways the contract form is opened: new, copied, internal, edited and
// taken over from a rental offer. Each changes only what its steps name; the
// rest of an open form stays as it was.

#include "rental/contracts/mietneu.h"

#include "common/replyfields.h"
#include "common/tariffprices.h"
#include "core/kalender.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/ztconsumer.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

using rentalcontracts::isTrueText;
using rentalcontracts::replyText;

namespace {

std::optional<QDate> givenDate(const QString &value) {
    if (value.trimmed().isEmpty())
        return std::nullopt;
    return Kalender::readDate(Variant(value));
}

// A number of a reply written back as whole text ("" and "abc" give "0").
QString wholeNumber(const QString &text) {
    return QString::number(qint64(Module4::leadingNumber(text)));
}

} // namespace

Mietneu *Mietneu::instance() {
    Mietneu *w = ZTWindow::shared<Mietneu>();
    w->ensureLoaded();
    return w;
}

Mietneu *Mietneu::create() {
    Mietneu *w = ZTWindow::fresh<Mietneu>();
    w->ensureLoaded();
    return w;
}

void Mietneu::showNewContractLook() {
    actionPrinting->setEnabled(false);
    actionMerkliste->setEnabled(false);
    setWindowTitle(translateText(QStringLiteral("Neuer Mietvertrag")));
    btn_select_kunde->setVisible(true);
    select_truck->setVisible(true);
    btn_add_kunde->setVisible(false);
    intern->setText(QStringLiteral("0"));
    vn_extern->setText(QStringLiteral("0"));
}

void Mietneu::takeSessionDefaults() {
    mandant->setText(session().mandantName);
    setControlTag(id_standort, settingsStore().text(QStringLiteral("User:id_standort")));
    id_standort->setText(settingsStore().text(QStringLiteral("User:standort_label")));
    setControlTag(id_stornobedingungen,
                  settingsStore().text(QStringLiteral("Mandant:id_stornobedingungen_extern")));
    id_stornobedingungen->setText(
        settingsStore().text(QStringLiteral("Mandant:stornobedingungen_extern_label")));
}

// A record an opener cannot load leaves the form as it was: a form that has
// shown nothing yet goes again rather than stand open empty with its
// commands on. A failed request has said so itself.
void Mietneu::notLoaded(const ZTConsumer &reply, const QString &message, const QString &title) {
    rentalcontracts::reportNotFound(reply, message, title, std::nullopt, ZTBox::vbOKOnly);
    if (!frame()->isVisible())
        deleteLater();
}

void Mietneu::showUnlessOpen() {
    if (!frame()->isVisible())
        showWindow();
}

void Mietneu::bindRecord(const ZTConsumer &reply) {
    // The calendars show what the record brings; a bound date is no choice.
    const QSignalBlocker quiet1(Calendar1);
    const QSignalBlocker quiet2(Calendar2);
    reply.fillForm(this);
}

void Mietneu::showRecordTerms(const ZTConsumer &reply, bool translatedCaptions) {
    setCalendar(Calendar1, mietbeginn->text());
    setCalendar(Calendar2, mietende->text());
    const bool byLessor = Module4::leadingNumber(replyText(reply, "versicherung_ja_nein")) == 1;
    sb_kasko->setEnabled(byLessor);
    sb_haftpflicht->setEnabled(byLessor);
    const double period = Module4::leadingNumber(replyText(reply, "zeitraum"));
    if (period >= 0 && period <= 2)
        periodCaptions(int(period), translatedCaptions);
    const bool kmBilled = chosenOption(kmbegr_ja_nein) != 0;
    for (QWidget *w : std::initializer_list<QWidget *>{Label8, Label9, Label10, Label11, Label12})
        w->setEnabled(kmBilled);
}

void Mietneu::reloadRecipient(const ZTConsumer &reply) {
    if (Module4::leadingNumber(replyText(reply, "mv_kd_abweichend")) != 1)
        return;
    const auto recipient =
        askServer(QStringLiteral("KundenController"), QStringLiteral("getKunde"),
                  {{QStringLiteral("id_kunde"), replyText(reply, "mv_kdnr_abweichend")}});
    if (!recipient->hasData)
        return;
    mv_kdnr_abweichend->setText(replyText(*recipient, "kdnr"));
    showRecipient(*recipient->dataset);
}

void Mietneu::fetchVehicleOwner() {
    // The save compares the owner with the own tenant: never a previous
    // vehicle's owner, never none when the vehicle has one.
    fahrzeugMandant.clear();
    if (internefznr->text().isEmpty())
        return;
    const auto vehicle = askServer(QStringLiteral("fahrzeuge"), QStringLiteral("doGetFahrzeug"),
                                   {{QStringLiteral("id_fahrzeug"), internefznr->text()}});
    if (vehicle->hasData)
        fahrzeugMandant = replyText(*vehicle, "mandant");
}

void Mietneu::showContractComponents(const QString &nr) {
    if (const std::optional<qint64> id = windows::parseId(Variant(nr)))
        showBausteine(QStringLiteral("id=") + QString::number(*id));
}

void Mietneu::makemietvertrag(const QString &nr, const QString &startDatum,
                              const QString &endeDatum) {
    showWindow();
    // A new contract starts from what the opened window showed: nothing of
    // the contract shown before is saved with it.
    restoreFreshState();
    vertragsnr->clear();
    quellAngebot.reset();
    showNewContractLook();
    if (!nr.isEmpty())
        fahrzeugLaden(nr);
    // Given dates count as chosen by the user: the period follows them.
    if (const std::optional<QDate> start = givenDate(startDatum)) {
        setCalendar(Calendar1, start->toString(QStringLiteral("yyyy-MM-dd")));
        calendarChosen(Calendar1);
    }
    if (const std::optional<QDate> end = givenDate(endeDatum)) {
        setCalendar(Calendar2, end->toString(QStringLiteral("yyyy-MM-dd")));
        calendarChosen(Calendar2);
    }
    showWindow();
    vertragsnr->clear();
    takeSessionDefaults();
    showBausteine(QStringLiteral("id=0"));
}

void Mietneu::copyVertrag(const QString &nr) {
    auto contract = sharedConsumer().getInstance();
    contract->request(QStringLiteral("Mietvertrag"), QStringLiteral("doGetContract"),
                      QStringList{QStringLiteral("vertragsnummer")}, {nr});
    // Nothing of the shown contract changes before the source is there: a
    // number emptied for a copy that never came would make the next save a
    // second contract.
    if (!contract->hasData) {
        notLoaded(*contract, QStringLiteral("Unter dieser Nummer wurde kein Mietvertrag gefunden"),
                  QStringLiteral("Kein Mietvertrag gefunden"));
        return;
    }
    showWindow();
    isLoading = true;
    // What the copied contract's answer does not carry is what a new
    // window shows, never the contract shown before.
    restoreFreshState();
    vertragsnr->clear();
    quellAngebot.reset();
    showNewContractLook();
    vertragsnr->clear();
    takeSessionDefaults();
    bindRecord(*contract);
    // A copy is always a new external contract of today.
    intern->setText(QStringLiteral("0"));
    vn_extern->setText(QStringLiteral("0"));
    vertragsnr->clear();
    vertragsdatum->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    showContractComponents(nr);
    showRecordTerms(*contract, false);
    actionPrinting->setEnabled(false);
    actionSave->setEnabled(true);
    actionMerkliste->setEnabled(false);
    reloadRecipient(*contract);
    fetchVehicleOwner();
    isLoading = false;
    preiseLaden();
}

void Mietneu::makeintern(const QString &vertrag_extern) {
    const auto external = askServer(QStringLiteral("Mietvertrag"), QStringLiteral("doGetPrintData"),
                                    {{QStringLiteral("vertragsnummer"), vertrag_extern}});
    if (!external->hasData) {
        notLoaded(*external,
                  QStringLiteral("Unter dieser Nummer wurde kein externer Mietvertrag gefunden"),
                  QStringLiteral("Hinweis"));
        return;
    }
    showUnlessOpen();
    // What the external contract does not give is what a new window shows
    // (its tenant, location and date), never the contract shown before.
    restoreFreshState();
    showBausteine(QStringLiteral("id=0"));
    quellAngebot.reset();
    isEdit = false;
    isLoading = true;
    vertragsnr->clear();
    internefznr->clear();
    actionPrinting->setEnabled(false);
    actionMerkliste->setEnabled(false);
    setWindowTitle(translateText(QStringLiteral("Neuer Mietvertrag (intern)")));
    btn_select_kunde->setVisible(false);
    btn_add_kunde->setVisible(false);
    select_truck->setVisible(false);
    intern->setText(QStringLiteral("1"));
    vn_extern->setText(vertrag_extern);

    const auto field = [&](const char *name) { return replyText(*external, name); };
    fahrzeugLaden(field("internefznr"));
    addKunde(field("vermieter_kundennummer"));
    chooseOption(zeitraum, int(Module4::leadingNumber(field("zeitraum"))));
    setControlTag(id_tarif, wholeNumber(field("tarif")));
    id_tarif->setText(field("tarif_label"));
    chooseOption(kmbegr_ja_nein, int(Module4::leadingNumber(field("kmbegr_ja_nein"))));
    chooseOption(teilrech_ja_nein, 1);
    chooseOption(lastschrift_ja_nein, 0);
    mietbeginn->setText(field("mietbeginn"));
    mietende->setText(field("mietende"));
    setCalendar(Calendar1, mietbeginn->text());
    setCalendar(Calendar2, mietende->text());
    const QString externalRent = field("mietpreis");
    mietpreis->setText(externalRent);
    inclkm->setText(field("inclkm"));
    kmextra->setText(field("kmextra"));
    id_standort_out_geplant->setText(field("standort_vermietung_out_standorte"));
    setControlTag(id_standort_out_geplant, field("id_standort_out_geplant"));
    id_standort_in_geplant->setText(field("standort_vermietung_in_standorte"));
    setControlTag(id_standort_in_geplant, field("id_standort_in_geplant"));
    sonstiges->setPlainText(field("sonstigeVereinbarungen"));
    const std::pair<QPlainTextEdit *, const char *> notes[] = {
        {uebertodo, "uebertodo"},   {uebernotiz, "uebernotiz"}, {ruecktodo, "ruecktodo"},
        {ruecknotiz, "ruecknotiz"}, {abrechtodo, "abrechtodo"}, {abrechnotiz, "abrechnotiz"}};
    for (const auto &[box, name] : notes)
        box->setPlainText(field(name));
    bestellnr->setText(field("bestellnr"));
    vertretendurch->setText(field("vertretendurch"));
    QString remark = field("vermerk");
    if (remark.isEmpty()) {
        QString customer = field("firma");
        customer.replace(QLatin1String("\r\n"), QLatin1String(" "));
        customer.replace(u'\n', u' ').replace(u'\r', u' ');
        remark = translateText(QStringLiteral("Kunde")) + u' ' + customer;
    }
    vermerk->setPlainText(remark);
    showRecordTerms(*external, true);
    vorgabeSbHaftpflicht = sb_haftpflicht->text();
    vorgabeSbKasko = sb_kasko->text();

    isLoading = false;
    preiseLaden();
    // One rule for the internal price: a period without one (empty or 0)
    // keeps the external values and says so; otherwise they are replaced.
    const std::optional<rentalcontracts::PeriodPrices> internal =
        preisAntwort && preisAntwort->hasData
            ? rentalcontracts::periodPrices(*preisAntwort, zeitraumIndex())
            : std::nullopt;
    if (!internal || Module4::leadingNumber(internal->mietpreis) == 0) {
        ZTBox().show(QStringLiteral("Es wurde kein interner Miettarif gefunden. Es werden die "
                                    "Preise des externen Vertrages verwendet!"),
                     ZTBox::vbCritical, QStringLiteral("Kein interner Tarif hinterlegt"));
    } else {
        preiseSetzen(true);
    }
    const double rent = Module4::leadingNumber(mietpreis->text());
    if (rent > 0 && rent > Module4::leadingNumber(externalRent))
        ZTBox().show(QStringLiteral("Der externe Mietpreis scheint unter dem internen Mietpreis "
                                    "zu liegen. Bitte prüfen Sie die Vertragsbedingungen."),
                     ZTBox::vbInformation, QStringLiteral("Information"));
    setControlTag(id_stornobedingungen,
                  settingsStore().text(QStringLiteral("Mandant:id_stornobedingungen_intern")));
    id_stornobedingungen->setText(
        settingsStore().text(QStringLiteral("Mandant:stornobedingungen_intern_label")));
}

void Mietneu::editVertrag(const QString &nr, QWidget *caller) {
    const auto contract = askServer(QStringLiteral("Mietvertrag"), QStringLiteral("doGetContract"),
                                    {{QStringLiteral("vertragsnummer"), nr}});
    if (!contract->hasData) {
        notLoaded(*contract, QStringLiteral("Unter dieser Nummer wurde kein Mietvertrag gefunden"),
                  QStringLiteral("Kein Mietvertrag gefunden"));
        return;
    }
    showUnlessOpen();
    btn_select_kunde->setVisible(false);
    quellAngebot.reset();
    setWindowTitle(translateText(QStringLiteral("Mietvertrag bearbeiten")));
    isEdit = Module4::leadingNumber(nr) != 0;
    editCaller = caller;
    isLoading = true;
    bindRecord(*contract);
    showContractComponents(nr);
    intern->setText(replyText(*contract, "intern"));
    showRecordTerms(*contract, false);
    actionPrinting->setEnabled(true);
    actionSave->setEnabled(true);
    actionMerkliste->setEnabled(true);
    reloadRecipient(*contract);
    fetchVehicleOwner();
    isLoading = false;
    preiseLaden();
    if (isTrueText(intern->text())) {
        btn_add_kunde->setVisible(false);
        select_truck->setVisible(false);
    }
}

// What the offer keeps under names of its own means the same in the
// contract: its insurance option with the deductibles that go with it, the
// second vehicle number, the body and the chassis number.
void Mietneu::takeOfferTerms(const ZTConsumer &offer) {
    const std::pair<QLineEdit *, const char *> renamed[] = {
        {freiefznr, "fznr2"}, {kategoriedetail, "fzaufbau"}, {fgnr, "idnr"}};
    for (const auto &[box, name] : renamed)
        box->setText(replyText(offer, name));
    const QString insurance = replyText(offer, "versicherung").trimmed();
    if (insurance.isEmpty())
        return;
    const bool byLessor = Module4::leadingNumber(insurance) == 1;
    // The offer's deductibles stay: the option's rule would put others in.
    const bool wasLoading = isLoading;
    isLoading = true;
    chooseOption(versicherung_ja_nein, byLessor ? 1 : 0);
    isLoading = wasLoading;
    sb_kasko->setEnabled(byLessor);
    sb_haftpflicht->setEnabled(byLessor);
}

void Mietneu::makeFromAngebot(const QString &angebotnr) {
    const auto offer =
        askServer(QStringLiteral("MietangebotController"), QStringLiteral("doGetMietangebot"),
                  {{QStringLiteral("id_mietangebot"), angebotnr}});
    if (!offer->hasData) {
        notLoaded(*offer, QStringLiteral("Unter dieser Nummer wurde kein Mietangebot gefunden"),
                  QStringLiteral("Kein Mietangebot gefunden"));
        return;
    }
    showUnlessOpen();
    quellAngebot = angebotnr;
    // Bound options run their rules: this filling is no loading.
    bindRecord(*offer);
    setCalendar(Calendar1, mietbeginn->text());
    setCalendar(Calendar2, mietende->text());
    takeOfferTerms(*offer);
    vertragsnr->clear();
    intern->setText(QStringLiteral("0"));
    vn_extern->setText(QStringLiteral("0"));
    mandant->setText(session().mandantName);
    setControlTag(id_standort, settingsStore().text(QStringLiteral("User:id_standort")));
    id_standort->setText(settingsStore().text(QStringLiteral("User:standort_label")));
    const QString customer = replyText(*offer, "kundennr");
    if (!customer.isEmpty()) {
        addKunde(customer);
    } else {
        for (QLineEdit *box : {kundennr, freiekdnr, strasse, plz, ort, land})
            box->clear();
        firma->clear();
    }
    // The offer window reads the tariff from "id_tarif"; "tarif" names it
    // too where the answer has it. Either way the same tariff comes over.
    const QString tariff = replyText(*offer, "tarif").trimmed();
    setControlTag(id_tarif, wholeNumber(tariff.isEmpty() ? replyText(*offer, "id_tarif") : tariff));
    id_tarif->setText(replyText(*offer, "tarif_label"));
    if (!internefznr->text().isEmpty()) {
        const auto vehicle = askServer(QStringLiteral("fahrzeuge"), QStringLiteral("doGetFahrzeug"),
                                       {{QStringLiteral("id_fahrzeug"), internefznr->text()}});
        if (!vehicle->hasData)
            return;
        fahrzeugMandant = replyText(*vehicle, "mandant");
    }
    mietpreis->setEnabled(true);
    preiseLaden();
}
