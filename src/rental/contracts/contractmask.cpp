/*
 * Builds the groups of a rental contract mask that two kinds of window share, and checks the
 * filled mask around a save. management() picks the variant wherever the two differ in locking,
 * order or layout, while the widgets go into the same members in both. Most builders return a
 * finished group for the caller to place; some return an empty grid or bare widgets.
 * firstFailedContractCheck() reads those members, so the groups must exist before it is called.
 * confirmContractSave() comes after a save request and repeats it when the user agrees to a
 * warning.
 */
#include "rental/contracts/contractmask.h"

#include "common/replyfields.h"
#include "common/termchecks.h"
#include "core/betraganzeige.h"
#include "core/haupt_iface.h"
#include "core/imagelist.h"
#include "core/kalender.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/forms.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace forms;

namespace {

// Only whether the text can be read counts here; the value itself is dropped.
bool isNumber(const QString &text) {
    return Module4::readDecimal(text, 4).has_value();
}

// An amount as the user writes it ("1.234,50", "500,00", "12.50"); one that
// could be two is an amount here and named by the amount check of the save.
bool isAmount(const QString &text) {
    const Module4::Eingabe e = Module4::readEingabe(text);
    return e.ok() || e.status == Module4::Eingabe::Status::Mehrdeutig;
}

// Null entries are skipped, and an empty group counts as nothing chosen, so a required choice is
// then refused.
bool anyChosen(const QList<QRadioButton *> &group) {
    for (QRadioButton *r : group)
        if (r && r->isChecked())
            return true;
    return false;
}

} // namespace

// The checks run in a fixed order and stop at the first failure, so the user gets one message at a
// time. Later checks build on earlier ones: the dates are known to be filled in before they are
// parsed, and a km option is known to be chosen before its index is read. An empty result means
// that every check passed.
std::optional<ContractMask::Refusal> ContractMask::firstFailedContractCheck() const {
    const auto refused = [](const char *message, const char *title) {
        return std::optional<Refusal>(
            Refusal{QString::fromUtf8(message), QString::fromUtf8(title)});
    };
    // The management window's dates go through Kalender::readDate(), while the form's have to be
    // in the form yyyy-MM-dd. A text like 2024-02-30 has the right shape but names no day, so it
    // gives an empty result as well.
    const auto date = [this](const QString &text) -> std::optional<QDate> {
        if (management())
            return Kalender::readDate(Variant(text));
        const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    };
    if (kundennr->text().isEmpty())
        return refused("Bitte wählen Sie erst einen Kunden aus!", "Kunde auswählen!");
    if (internefznr->text().isEmpty())
        return refused("Bitte wählen Sie erst ein Fahrzeug aus!", "Fahrzeug auswählen!");
    if (mietbeginn->text().isEmpty())
        return refused("Bitte geben Sie erst den Mietbeginn ein!", "Mietbeginn?");
    if (mietende->text().isEmpty())
        return refused("Bitte geben Sie erst das Mietende ein!", "Mietende?");
    // Equal dates pass, so a contract may begin and end on 2024-05-01. The test for missing dates
    // comes before the comparison, which would otherwise read an empty optional.
    const std::optional<QDate> begin = date(mietbeginn->text());
    const std::optional<QDate> end = date(mietende->text());
    // A text that is no date cannot make a sound period either.
    if (!begin || !end || *begin > *end)
        return refused("Ihr eingegebenes Mietende liegt vor dem Mietanfang. Bitte überprüfen Sie "
                       "ihren Mietzeitraum!",
                       "Unlogischer Mietzeitraum!");
    if (!anyChosen(zeitraum))
        return refused("Bitte wählen Sie erst den Abrechnungszeitraum aus!",
                       "Abrechnungszeitraum?");
    // In the management window the tag counts, so a tariff name without a tag is treated as not
    // chosen. The form goes by the text in the box.
    if ((management() ? controlTag(id_tarif) : id_tarif->text()).isEmpty())
        return refused("Bitte wählen Sie erst den Miettarif aus!", "Miettarif?");
    if (!anyChosen(kmbegr_ja_nein))
        return refused("Bitte wählen Sie erst aus, ob die km unbegrenzt sind oder die km "
                       "abgerechnet werden sollen!",
                       "Abrechnungszeitraum?");
    // Index 1 is "km-Abrechnung", the second caption in kmGroup(). With unlimited km the two km
    // boxes may be empty or hold no number; only the check for negative terms below still receives
    // them.
    const bool kmBilled = kmbegr_ja_nein[1]->isChecked();
    if (kmBilled && !isNumber(inclkm->text()))
        return refused("Bitte geben Sie eine gültige km-Angabe ein, die festlegt, wieviel km mit "
                       "dem Mietzins bereits abgedeckt sind!",
                       "km?");
    if (kmBilled && !isAmount(kmextra->text()))
        return refused("Bitte geben Sie einen gültigen Betrag für die km-Abrechnung ein",
                       "km extra?");
    // Unlike the km amounts, the rent is required whatever options are chosen.
    if (!isAmount(mietpreis->text()))
        return refused("Geben Sie einen gültigen Betrag für die Miete ein!", "Miete?");
    if (!anyChosen(teilrech_ja_nein))
        return refused("Bitte wählen Sie die Art der Rechnungsstellung aus!", "Rechnungsstellung?");
    if (!anyChosen(lastschrift_ja_nein))
        return refused("Bitte wählen Sie die Zahlungsweise aus!", "Zahlungsweise?");
    // Comes last and also covers boxes that have no check of their own above, such as the deposit
    // and the replacement value.
    if (const auto negative = rentalcontracts::negativeTerm(
            {inclkm, kmextra, mietpreis, sb_kasko, sb_haftpflicht, kaution, wbw}))
        return Refusal{negative->message, negative->title};
    return std::nullopt;
}

// Works on the reply to a save that has already been sent. Each warning flag in it leads to a
// question, and a yes adds the matching confirmation and sends the request again, so afterwards
// save holds the latest reply. False means that the user declined or the repeated request failed.
// True is no proof of a saved contract, only that nothing stopped the process here.
bool ContractMask::confirmContractSave(ZTConsumer &save) {
    using rentalcontracts::isTrueText;
    using rentalcontracts::replyText;
    const auto confirm = [&save](const char *field, const QString &question, const QString &title,
                                 const char *confirmation) {
        // A flag that is not set passes without a question and without another request.
        if (!isTrueText(replyText(save, field)))
            return true;
        if (ZTBox().show(question, ZTBox::vbOKCancel, title) != ZTBox::vbOK)
            return false;
        save.addParameter(QLatin1String(confirmation), QStringLiteral("1"));
        save.process();
        // An answer without a record goes on to the caller's own check.
        return !save.failureShown;
    };
    // The order matters: the second flag is read only after the first question is settled, and
    // from the new reply if there was one. With both flags set, the user answers the credit limit,
    // the request is repeated, and only if that reply reports an internal contract does the second
    // question appear. Cancelling the first skips the second altogether.
    return confirm("creditLimitReached",
                   QStringLiteral("Mit diesem Mietvertrag wird das interne Kredit-Limit für "
                                  "diesen Kunden überschritten. Trotzdem anlegen?"),
                   QStringLiteral("Kredit-Limit erreicht"), "confirm_credit_limit") &&
           confirm("internalContractExists",
                   QStringLiteral("Für den externen Mietvertrag besteht bereits ein internen "
                                  "Mietvertrag. Trotzdem anlegen?"),
                   QStringLiteral("Interner Mietvertrag bereits vorhanden"),
                   "confirm_internal_contract");
}

// Gives null for a group whose layout is not a grid, such as the horizontal row of
// billingPeriodGroup(), or that has no layout yet.
QGridLayout *ContractMask::gridOf(QGroupBox *group) {
    return qobject_cast<QGridLayout *>(group->layout());
}

// Without extra widgets the field gets the cell to itself. With them, field and extras share the
// cell, and the field takes all the spare width while the buttons keep theirs.
void ContractMask::addRow(QGridLayout *g, int row, QWidget *parent, const char *caption,
                          QWidget *field, std::initializer_list<QWidget *> extra) {
    g->addWidget(label(parent, QString::fromUtf8(caption)), row, 0);
    if (extra.size() == 0) {
        g->addWidget(field, row, 1);
        return;
    }
    auto *h = new QHBoxLayout;
    h->addWidget(field, 1);
    for (QWidget *w : extra)
        h->addWidget(w);
    g->addLayout(h, row, 1);
}

// The management window puts box and button together in one cell beside the caption, whereas the
// form hands caption, box and button to addCells() as three items.
void ContractMask::boxRows(QGridLayout *g, QWidget *parent,
                           std::initializer_list<BoxRow> rows) const {
    // Rows are counted from 0 on every call, so the grid passed in should have nothing in its top
    // rows yet.
    int row = 0;
    for (const BoxRow &r : rows) {
        if (management())
            addRow(g, row, parent, r.caption, r.box, {r.button});
        else
            addCells(g, row, {label(parent, QString::fromUtf8(r.caption)), r.box, r.button});
        ++row;
    }
}

// Fills four rows, from row to row + 3, with postcode and town sharing one. recipientGroup()
// starts at 2 and so uses rows 2 to 5, which is why its last check box stands in row 6; another
// row here would have to move that one too.
void ContractMask::addressRows(QGridLayout *g, int row, QWidget *parent, QWidget *company,
                               QWidget *street, QWidget *postcode, QWidget *town,
                               QWidget *country) {
    // Aligned to the top so that the caption stands beside the first line when the company box is
    // several lines high.
    g->addWidget(label(parent, QString::fromUtf8("Firma")), row, 0, Qt::AlignTop);
    g->addWidget(company, row, 1);
    addRow(g, row + 1, parent, "Strasse", street);
    g->addWidget(label(parent, QString::fromUtf8("PLZ Ort")), row + 2, 0);
    // The town gets three times the postcode's share of the spare width.
    auto *plzOrt = new QHBoxLayout;
    plzOrt->addWidget(postcode, 1);
    plzOrt->addWidget(town, 3);
    g->addLayout(plzOrt, row + 2, 1);
    addRow(g, row + 3, parent, "Land", country);
}

// Creates the boxes but places none of them; the new grid is empty when the group is returned.
// afterNumbers may be empty. When given, it runs between the number boxes and the address boxes,
// so widgets it creates fall between them in Qt's default tab order, which follows creation.
QGroupBox *ContractMask::tenantGroup(QWidget *page,
                                     const std::function<void(QGroupBox *)> &afterNumbers) {
    QGroupBox *mieter = groupFrame(page, QString::fromUtf8("Mieter"));
    new QGridLayout(mieter);
    // The management window's address boxes take typing; the form's are
    // filled by the customer picker only.
    const bool fromRecord = !management();
    // Locked in both windows. firstFailedContractCheck() takes an empty customer number to mean
    // that no customer has been chosen.
    kundennr = lineBox(mieter, "kundennr", forms::Look::Locked);
    freiekdnr = lineBox(mieter, "freiekdnr", fromRecord ? forms::Look::Locked : forms::Look::Edit);
    if (afterNumbers)
        afterNumbers(mieter);
    firma = linesBox(mieter, "firma", 2, 0, true);
    strasse = lineBox(mieter, "strasse", fromRecord ? forms::Look::Locked : forms::Look::Edit);
    plz = lineBox(mieter, "plz", fromRecord ? forms::Look::Locked : forms::Look::Edit);
    ort = lineBox(mieter, "ort", fromRecord ? forms::Look::Locked : forms::Look::Edit);
    land = lineBox(mieter, "land", fromRecord ? forms::Look::Locked : forms::Look::Edit);
    return mieter;
}

// The address callback must return at least six widgets in this order: one to stand beside the
// customer number, then company, street, postcode, town and country. They are taken by index
// without a count check. It runs after the number box is made and before the toll check box, which
// again settles the tab order.
QGroupBox *
ContractMask::recipientGroup(QWidget *page,
                             const std::function<QList<QWidget *>(QGroupBox *)> &address) {
    QGroupBox *empfaenger =
        groupFrame(page, management() ? QString::fromUtf8("Rechnungsempfänger")
                                      : QString::fromUtf8("Rechnungsempfänger  "));
    auto *g = new QGridLayout(empfaenger);
    mv_kd_abweichend = new QCheckBox(QString::fromUtf8("abweichend"), empfaenger);
    mv_kd_abweichend->setObjectName(QStringLiteral("mv_kd_abweichend"));
    mv_kdnr_abweichend = lineBox(empfaenger, "mv_kdnr_abweichend", forms::Look::Locked);
    const QList<QWidget *> boxes = address(empfaenger);
    mv_maut_abweichend =
        new QCheckBox(QString::fromUtf8("auch Mautrechnungen an diesen Debitor"), empfaenger);
    mv_maut_abweichend->setObjectName(QStringLiteral("mv_maut_abweichend"));
    if (!management())
        mv_maut_abweichend->setToolTip(QString::fromUtf8(
            "Markieren Sie dieses Feld, wenn Mautabrechnungen nicht an den Endkunden, sondern "
            "an den Rechnungsempfänger gestellt werden sollen."));
    // Starts disabled, matching mv_kd_abweichend, which is unchecked when created: without a
    // different recipient there is nowhere else to send toll invoices.
    mv_maut_abweichend->setEnabled(false);
    g->addWidget(mv_kd_abweichend, 0, 0, 1, 2);
    g->addWidget(label(empfaenger, QString::fromUtf8("Kundennr.:")), 1, 0);
    auto *nr = new QHBoxLayout;
    // In the management window the number box fills the width left by its neighbour; in the form
    // it gets no share of the stretch.
    nr->addWidget(mv_kdnr_abweichend, management() ? 1 : 0);
    nr->addWidget(boxes[0]);
    g->addLayout(nr, 1, 1);
    addressRows(g, 2, empfaenger, boxes[1], boxes[2], boxes[3], boxes[4], boxes[5]);
    g->addWidget(mv_maut_abweichend, 6, 0, 1, 2);
    return empfaenger;
}

QGroupBox *ContractMask::debtorGroup(QWidget *page) {
    QGroupBox *debitor = groupFrame(page, QString::fromUtf8("Debitoren-Informationen"));
    auto *g = new QGridLayout(debitor);
    vertretendurch = lineBox(debitor, "vertretendurch", forms::Look::Edit, management() ? 0 : 70);
    bestellnr = lineBox(debitor, "bestellnr", forms::Look::Edit, 50);
    vermerk = linesBox(debitor, "vermerk", 2, 120);
    addRow(g, 0, debitor, "Auftraggeber", vertretendurch);
    addRow(g, 1, debitor, "Bestellnummer", bestellnr);
    // The note box has several lines, so its caption is held at the top and not centred beside it.
    g->addWidget(label(debitor, QString::fromUtf8("Vermerk")), 2, 0, Qt::AlignTop);
    g->addWidget(vermerk, 2, 1);
    return debitor;
}

// The captions tell what the boxes hold: konto takes the IBAN and blz the BIC. Code that reads or
// sends these members should go by that and not by their names.
QGroupBox *ContractMask::bankGroup(QWidget *page) {
    frame_bank = groupFrame(page, QString::fromUtf8("Bankverbindung"), "frame_bank");
    auto *g = new QGridLayout(frame_bank);
    bank = lineBox(frame_bank, "bank", forms::Look::Edit, 50);
    konto = lineBox(frame_bank, "konto", forms::Look::Edit, 50);
    blz = lineBox(frame_bank, "blz", forms::Look::Edit, 50);
    addRow(g, 0, frame_bank, "Bank", bank);
    addRow(g, 1, frame_bank, "IBAN", konto);
    addRow(g, 2, frame_bank, "BIC", blz);
    return frame_bank;
}

QGroupBox *ContractMask::cardGroup(QWidget *page) {
    frame_kreditkarte = groupFrame(page, QString::fromUtf8("Kreditkarte"), "frame_kreditkarte");
    auto *g = new QGridLayout(frame_kreditkarte);
    cc_typ = new QComboBox(frame_kreditkarte);
    cc_typ->setObjectName(QStringLiteral("cc_typ"));
    cc_typ->addItems({QString::fromUtf8("MasterCard"), QString::fromUtf8("Visa"),
                      QString::fromUtf8("American Express"),
                      QString::fromUtf8("Diners Club International"),
                      QString::fromUtf8("EC-Karte")});
    // A combo box selects its first entry as soon as it is filled. Without this line MasterCard
    // would look like the user's choice on every new contract.
    cc_typ->setCurrentIndex(-1);
    cc_nummer = lineBox(frame_kreditkarte, "cc_nummer", forms::Look::Edit, 50);
    cc_valid = lineBox(frame_kreditkarte, "cc_valid", forms::Look::Edit, 50);
    addRow(g, 0, frame_kreditkarte, "Kartentyp", cc_typ);
    addRow(g, 1, frame_kreditkarte, "Nummer", cc_nummer);
    addRow(g, 2, frame_kreditkarte, "Gültig bis", cc_valid);
    // The card frame starts hidden while the bank frame is left visible. Both frames are kept in
    // members so that they can be switched later.
    frame_kreditkarte->setVisible(false);
    return frame_kreditkarte;
}

// Each date has a locked text box and a calendar beside it. The checks read the text boxes and not
// the calendars, so whatever handles a calendar has to write the chosen date into its box. The
// text must be in the form that the window's date check expects.
QGroupBox *ContractMask::rentalPeriodGroup(QWidget *page) {
    QGroupBox *periode = groupFrame(page, QString::fromUtf8("Mietzeitraum"));
    auto *g = new QGridLayout(periode);
    mietbeginn = lineBox(periode, "mietbeginn", forms::Look::Locked);
    mietende = lineBox(periode, "mietende", forms::Look::Locked);
    Calendar1 = new DateEdit(periode);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar2 = new DateEdit(periode);
    Calendar2->setObjectName(QStringLiteral("Calendar2"));
    if (!management())
        for (DateEdit *c : {Calendar1, Calendar2})
            c->setKeyboardTracking(false); // a typed date counts once it is complete
    boxRows(g, periode, {{"Mietbeginn", mietbeginn, Calendar1}, {"Mietende", mietende, Calendar2}});
    return periode;
}

// The caption order fixes the indexes: 0 daily, 1 weekly, 2 monthly. MietrechnungArgs::zeitraum
// uses the same numbers, so a new period belongs at the end.
QGroupBox *ContractMask::billingPeriodGroup(QWidget *page) {
    QGroupBox *berechnung = groupFrame(page, QString::fromUtf8("Berechnungszeitraum"));
    auto *h = new QHBoxLayout(berechnung);
    zeitraum = optionGroup(berechnung, "zeitraum",
                           {QString::fromUtf8("täglich"), QString::fromUtf8("wöchentlich"),
                            QString::fromUtf8("monatlich")});
    for (QRadioButton *r : zeitraum)
        h->addWidget(r);
    return berechnung;
}

// field and picker are references to pointers, so the new widgets are stored straight into the
// variables the caller names; tariffGroup() passes id_tarif and btn_tarif this way. The field is
// locked, which leaves the picker button as the way to fill it.
QGroupBox *ContractMask::pickerGroup(QWidget *page, const char *title, QLineEdit *&field,
                                     const char *fieldName, QToolButton *&picker,
                                     const char *pickerName, const QString &pickerText) {
    QGroupBox *frame = groupFrame(page, QString::fromUtf8(title));
    auto *h = new QHBoxLayout(frame);
    field = lineBox(frame, fieldName, forms::Look::Locked);
    picker = toolButton(frame, pickerName, pickerText);
    h->addWidget(field, 1);
    h->addWidget(picker);
    return frame;
}

QGroupBox *ContractMask::tariffGroup(QWidget *page) {
    return pickerGroup(page, "Miettarif", id_tarif, "id_tarif", btn_tarif, "btn_tarif",
                       QStringLiteral("..."));
}

// The "pro" label comes back through per, with an object name of the caller's choosing, while the
// amount box and the net label go into the shared members.
QGroupBox *ContractMask::priceGroup(QWidget *page, const char *perName, QLabel *&per) {
    QGroupBox *preis = groupFrame(page, QString::fromUtf8("Mietpreis"));
    auto *h = new QHBoxLayout(preis);
    mietpreis = lineBox(preis, "mietpreis");
    per = label(preis, QString::fromUtf8("pro"), perName);
    labelNetto = label(preis, QString::fromUtf8("(netto)"), "labelNetto");
    h->addWidget(mietpreis, 1);
    h->addWidget(per);
    h->addWidget(labelNetto);
    return preis;
}

// The lower rows read as phrases around their boxes: "incl. [inclkm] km pro" for the distance
// covered by the rent, and "zzgl. [kmextra] jeder weitere km" for the price of each km beyond it.
QGroupBox *ContractMask::kmGroup(QWidget *page) {
    QGroupBox *km = groupFrame(page, QString::fromUtf8("km-Preis"));
    auto *g = new QGridLayout(km);
    // Index 0 stands for unlimited km and 1 for billing by km. firstFailedContractCheck() relies
    // on index 1 to decide whether the two boxes below must be filled.
    kmbegr_ja_nein =
        optionGroup(km, "kmbegr_ja_nein",
                    {QString::fromUtf8("km unbegrenzt"), QString::fromUtf8("km-Abrechnung")});
    Label9 = label(km, QString::fromUtf8("incl."), "Label9");
    inclkm = lineBox(km, "inclkm");
    Label11 = label(km, QString::fromUtf8("km"), "Label11");
    Label8 = label(km, QString::fromUtf8("pro"), "Label8");
    Label12 = label(km, QString::fromUtf8("zzgl."), "Label12");
    kmextra = lineBox(km, "kmextra");
    Label10 = label(km, QString::fromUtf8("jeder weitere km"), "Label10");
    g->addWidget(kmbegr_ja_nein[0], 0, 0, 1, 2);
    // Covers columns 2 to 4 in the management window and 2 to 3 in the form. The rows below use
    // columns 0 to 3, so column 4 is left free by this method.
    g->addWidget(kmbegr_ja_nein[1], 0, 2, 1, management() ? 3 : 2);
    g->addWidget(Label9, 1, 0);
    g->addWidget(inclkm, 1, 1);
    g->addWidget(Label11, 1, 2);
    g->addWidget(Label8, 1, 3);
    g->addWidget(Label12, 2, 0);
    g->addWidget(kmextra, 2, 1);
    g->addWidget(Label10, 2, 2, 1, 2);
    g->setColumnStretch(1, 1);
    return km;
}

// As in tenantGroup(), the widgets are made but not placed, and the grid is returned empty. The
// two excess amounts need not be filled in for the contract check, but they are among the terms
// tested for negative values.
QGroupBox *ContractMask::insuranceGroup(QWidget *page) {
    QGroupBox *versicherung = groupFrame(page, QString::fromUtf8("Versicherung"));
    new QGridLayout(versicherung);
    versicherung_ja_nein =
        optionGroup(versicherung, "versicherung_ja_nein",
                    {QString::fromUtf8("durch Mieter"), QString::fromUtf8("durch Vermieter")});
    sb_kasko = lineBox(versicherung, "sb_kasko");
    sb_haftpflicht = lineBox(versicherung, "sb_haftpflicht");
    return versicherung;
}

// Stores the picker button through the reference, because each caller supplies its own button and
// object name. The cancellation terms are locked and always stand in the first row.
QGroupBox *ContractMask::otherTermsGroup(QWidget *page, const char *pickerName,
                                         QToolButton *&picker) {
    QGroupBox *sonst = groupFrame(page, QString::fromUtf8("Sonstiges"));
    auto *g = new QGridLayout(sonst);
    id_stornobedingungen = lineBox(sonst, "id_stornobedingungen", forms::Look::Locked);
    picker = toolButton(sonst, pickerName, QStringLiteral("..."));
    // The form asks the deposit first, the management window the
    // replacement value; each sends them in that order.
    if (management()) {
        wbw = lineBox(sonst, "wbw");
        kaution = lineBox(sonst, "kaution");
    } else {
        kaution = lineBox(sonst, "kaution");
        wbw = lineBox(sonst, "wbw");
    }
    addRow(g, 0, sonst, "Stornobedingungen", id_stornobedingungen, {picker});
    const std::pair<const char *, QLineEdit *> rows[] = {{"Kaution", kaution},
                                                         {"Wiederbeschaffungswert", wbw}};
    // The flag is used as an index, with false as 0 and true as 1. In the management window
    // rows[1], the replacement value, comes first and rows[0] second; in the form it is the other
    // way round. The visible order thus agrees with the creation order above, and with it the tab
    // order.
    const bool valueFirst = management();
    addRow(g, 1, sonst, rows[valueFirst].first, rows[valueFirst].second);
    addRow(g, 2, sonst, rows[!valueFirst].first, rows[!valueFirst].second);
    return sonst;
}

QGroupBox *ContractMask::agreementsGroup(QWidget *page) {
    QGroupBox *weitere = groupFrame(page, QString::fromUtf8("Weitere Vereinbarungen"));
    auto *v = new QVBoxLayout(weitere);
    sonstiges = linesBox(weitere, "sonstiges", management() ? 3 : 4, 250);
    v->addWidget(sonstiges);
    return weitere;
}

// The position of a caption is the index of its payment method, from 0 for transfer through 4 for
// credit card to 6 for SEPA B2B, and it is the same in both windows. Only the arrangement of the
// buttons differs, so a new method should be added at the end.
QGroupBox *ContractMask::paymentGroup(QWidget *page) {
    QGroupBox *zahlung = groupFrame(page, QString::fromUtf8("Zahlungsweise"));
    const QStringList captions = {QString::fromUtf8("per Überweisung"),
                                  QString::fromUtf8("SEPA Basis Lastschrift"),
                                  QString::fromUtf8("bar"),
                                  QString::fromUtf8("Factoring"),
                                  QString::fromUtf8("Kreditkarte"),
                                  QString::fromUtf8("Vorauskasse"),
                                  QString::fromUtf8("SEPA B2B Lastschrift")};
    if (management()) {
        auto *g = new QGridLayout(zahlung);
        lastschrift_ja_nein = optionGroup(zahlung, "lastschrift_ja_nein", captions);
        // Fills two columns row by row: index 5 goes to row 2, column 1. The seven methods take
        // four rows, the last one standing alone on the left.
        for (int i = 0; i < lastschrift_ja_nein.size(); ++i)
            g->addWidget(lastschrift_ja_nein[i], i / 2, i % 2);
        return zahlung;
    }
    auto *v = new QVBoxLayout(zahlung);
    lastschrift_ja_nein = optionGroup(zahlung, "lastschrift_ja_nein", captions);
    for (QRadioButton *r : lastschrift_ja_nein)
        v->addWidget(r);
    return zahlung;
}

// Both places are locked boxes with a picker button each. They are optional as far as
// firstFailedContractCheck() is concerned, which does not look at them.
QGroupBox *ContractMask::plannedPlacesGroup(QWidget *page) {
    QGroupBox *orte = groupFrame(page, QString::fromUtf8("geplanter Übergabe / Rücknahme-Ort"));
    auto *g = new QGridLayout(orte);
    id_standort_out_geplant = lineBox(orte, "id_standort_out_geplant", forms::Look::Locked);
    btn_id_standort_out_geplant =
        toolButton(orte, "btn_id_standort_out_geplant", QStringLiteral("..."));
    id_standort_in_geplant = lineBox(orte, "id_standort_in_geplant", forms::Look::Locked);
    btn_id_standort_in_geplant =
        toolButton(orte, "btn_id_standort_in_geplant", QStringLiteral("..."));
    boxRows(g, orte,
            {{"Übergabe", id_standort_out_geplant, btn_id_standort_out_geplant},
             {"Rücknahme", id_standort_in_geplant, btn_id_standort_in_geplant}});
    // In the form the boxes are cells of their own, so their column has to be told to take the
    // spare width. In the management window addRow() already lets each box stretch inside its
    // cell.
    if (!management())
        g->setColumnStretch(1, 1);
    return orte;
}

QGroupBox *ContractMask::languageGroup(QWidget *page) {
    QGroupBox *sprache = groupFrame(page, QString::fromUtf8("Vertragssprache und Währung"));
    auto *h = new QHBoxLayout(sprache);
    mv_language = new QComboBox(sprache);
    mv_language->setObjectName(QStringLiteral("mv_language"));
    // The same four languages in both windows: a contract keeps its language
    // whichever window saves it.
    mv_language->addItems({QString::fromUtf8("Deutsch"), QString::fromUtf8("Italienisch"),
                           QString::fromUtf8("Französisch"), QString::fromUtf8("Englisch")});
    // No selection is set for either list, so both begin on their first entry: Deutsch and Euro.
    mv_waehrung = new QComboBox(sprache);
    mv_waehrung->setObjectName(QStringLiteral("mv_waehrung"));
    mv_waehrung->addItems({QString::fromUtf8("Euro"), QString::fromUtf8("SFr")});
    // In the management window the two lists share the width equally. In the form they keep their
    // natural size, and the stretch added at the end pushes them to the left.
    const int stretch = management() ? 1 : 0;
    h->addWidget(mv_language, stretch);
    h->addWidget(mv_waehrung, stretch);
    if (!management())
        h->addStretch(1);
    return sprache;
}

// This and the other make methods for invoicing only create widgets under the given parent and
// place them in no layout; that is left to the caller. The contract check demands that one of the
// two options be chosen.
void ContractMask::makeInvoicingOptions(QWidget *parent) {
    teilrech_ja_nein =
        optionGroup(parent, "teilrech_ja_nein",
                    {QString::fromUtf8("Gesamtrechnung"), QString::fromUtf8("Monatlich")});
}

// The day is locked against typing and starts at 1, so it is filled in from the beginning.
void ContractMask::makeInvoiceDay(QWidget *parent) {
    rechnung_tag = lineBox(parent, "rechnung_tag", forms::Look::Locked);
    rechnung_tag->setText(QStringLiteral("1"));
    // The width is measured in the box's own font, so larger fonts still fit. With digits 7 pixels
    // wide the limit is 4 * 7 + 12 = 40 in the management window and 3 * 7 + 16 = 37 in the form.
    const int width =
        management() ? rechnung_tag->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12
                     : rechnung_tag->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16;
    rechnung_tag->setMaximumWidth(width);
}

// Checked means no cut at the end of the month, so the member's name and its meaning run in
// opposite directions. Code that reads or sets it has to go by the caption.
void ContractMask::makeMonthEnd(QWidget *parent) {
    rechnung_monatsende = new QCheckBox(QString::fromUtf8("kein Monatsabschluss"), parent);
    rechnung_monatsende->setObjectName(QStringLiteral("rechnung_monatsende"));
    rechnung_monatsende->setToolTip(
        QString::fromUtf8("Makieren Sie diese Option wenn Rechnungen immer über "
                          "einen ganzen Monat erstellt werden sollen "));
}

void ContractMask::makeInArrears(QWidget *parent) {
    rechnung_rueckwirkend = new QCheckBox(QString::fromUtf8("Rechnung rückwirkend"), parent);
    rechnung_rueckwirkend->setObjectName(QStringLiteral("rechnung_rueckwirkend"));
    rechnung_rueckwirkend->setToolTip(QString::fromUtf8(
        "Markieren Sie diese Option wenn Rechnungen über den zurückliegenden Zeitraum und "
        "nicht im Vorraus erstellt werden sollen"));
}

void ContractMask::makeExcludeFromRun(QWidget *parent) {
    exclude_billing_run =
        new QCheckBox(QString::fromUtf8("In Rechnungslauf nicht berücksichtigen"), parent);
    exclude_billing_run->setObjectName(QStringLiteral("exclude_billing_run"));
    // The form leaves this box without a tooltip; its caption is the same in both windows.
    if (management())
        exclude_billing_run->setToolTip(QString::fromUtf8(
            "Markieren Sie diese Option wenn Rechnungen nicht automatisch im Rechnungslauf "
            "erzeugt werden sollen"));
}

// The page is created without a parent, so the caller must put it into a layout, tab or similar
// container that takes ownership. The button and the web view are its children and go with it.
QWidget *ContractMask::componentsPage(const char *frameName) {
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(frameName));
    auto *v = new QVBoxLayout(page);
    btn_add_mietbaustein =
        toolButton(page, "btn_add_mietbaustein", QString::fromUtf8("Mietbaustein hinzufügen"));
    web_mietbausteine = new WebView(page);
    web_mietbausteine->setObjectName(QStringLiteral("web_mietbausteine"));
    // Keeps the management window's layout from squeezing the web view below a usable height; in
    // the form the stretch below is all that sizes it.
    if (management())
        web_mietbausteine->setMinimumHeight(300);
    v->addWidget(btn_add_mietbaustein, 0, Qt::AlignLeft);
    v->addWidget(web_mietbausteine, 1);
    return page;
}

// The caption is returned and the text box stays in its member. Neither is placed, so the caller
// can set the caption above or beside the box.
QLabel *ContractMask::makeAdditionalAgreements(QWidget *parent) {
    QLabel *caption = label(parent, QString::fromUtf8("Zusatzvereinbarungen"));
    caption->setToolTip(QString::fromUtf8("Dieses Feld steht Ihnen als Extra-Druckmodul "
                                          "\"Zusatzvereinbarungen\" zum Ausdruck zur Verfügung"));
    zusatzvereinbarungen = linesBox(parent, "zusatzvereinbarungen", management() ? 12 : 5);
    return caption;
}

// Has to run before addTool(), the two methods built on it and makeReportLanguage(), all of which
// use Toolbar1.
void ContractMask::makeToolbar(QWidget *owner, bool textUnderIcon) {
    Toolbar1 = new QToolBar(owner);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(textUnderIcon ? Qt::ToolButtonTextUnderIcon
                                               : Qt::ToolButtonTextBesideIcon);
}

// image and tooltip may be null, which gives a button with an empty icon or an empty tooltip. The
// key identifies the button, so it should be unique within the toolbar.
QAction *ContractMask::addTool(const char *key, const char *caption, const char *tooltip,
                               const char *image) {
    return forms::addButton(Toolbar1, QLatin1String(key), QString::fromUtf8(caption),
                            image ? imageListIcon(QLatin1String(image)) : QIcon(),
                            tooltip ? QString::fromUtf8(tooltip) : QString());
}

// Kept apart from addPrintingTool() so that a window can add its own buttons between the two; the
// order of the calls is the order on the toolbar.
void ContractMask::addBookmarkTool() {
    actionMerkliste = addTool("merkliste", "Wiedervorlage", nullptr, "bookmark");
}

void ContractMask::addPrintingTool() {
    actionPrinting = addTool("printing", "     Formulardruck  ", "Mietvertrag drucken", "print");
}

// The toolbar is only the parent here. The list gets its place through a later addWidget() on the
// toolbar, and it is still empty, so the caller has to fill it with languages as well.
void ContractMask::makeReportLanguage() {
    ReportLanguage = new QComboBox(Toolbar1);
    ReportLanguage->setObjectName(QStringLiteral("ReportLanguage"));
}
