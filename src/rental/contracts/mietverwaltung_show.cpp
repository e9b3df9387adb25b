// Showing one contract in the management window.

#include "rental/contracts/mietverwaltung.h"

#include "platform/widgets/forms.h"
#include "rental/contracts/mietneu.h"

#include "core/jsonbag.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProxyStyle>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Hidden card data reads "*" for every character.
class StarEchoStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        // Only the password character is answered here; every other hint goes on to the base
        // style.
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The style is installed once per box: the cast finds it on later calls, so repeated masking does
// not stack new ones. QWidget::setStyle takes no ownership, hence the box is made its parent and
// deletes it. Unmasking leaves the style in place, since normal echo does not use the password
// character.
void maskCard(QLineEdit *box, bool masked) {
    if (masked && !dynamic_cast<StarEchoStyle *>(box->style())) {
        auto *style = new StarEchoStyle;
        style->setParent(box);
        box->setStyle(style);
    }
    box->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

} // namespace

// Works from the mask as it stands, so the status buttons, mandant and eigenerVertrag must already
// belong to the shown contract.
ContractActions Mietverwaltung::allowedActions() const {
    const bool ownTenant = session().mandantName == mandant->text();
    return contractActions(statusIndex(), eigenerVertrag, session().isAdmin, ownTenant);
}

// Each action is set either way, on or off, so no state from the contract shown before survives.
// The three invoice buttons share one flag.
void Mietverwaltung::applyActions(const ContractActions &a) {
    actionPrinting->setEnabled(a.printing);
    actionNotices->setEnabled(a.notices);
    actionDocuments->setEnabled(a.documents);
    actionMerkliste->setEnabled(a.merkliste);
    actionAdmin->setEnabled(a.admin);
    actionNewedit->setEnabled(a.newedit);
    actionStornieren->setEnabled(a.stornieren);
    actionDate->setEnabled(a.verlaengern);
    actionSpeichern->setEnabled(a.speichern);
    actionAbschluss->setEnabled(a.abschluss);
    actionDocheck->setEnabled(a.docheck);
    actionTransfer->setEnabled(a.transfer);
    for (QToolButton *b : {Command3, Command4, btnMakeMautRechnung})
        b->setEnabled(a.invoices);
}

// Loads a contract in a fixed order: clear the mask, fetch the record, settle the rights, and only
// then fill the fields and derive captions, actions and lists from them. An unknown number or a
// refused contract ends with a message, a cleared mask and its actions disabled.
void Mietverwaltung::showmietvertrag(const QString &nr, bool showFocus) {
    maskeLeeren();
    const std::optional<qint64> id = windows::parseId(Variant(nr.trimmed()));
    // Shared, because the reply outlives this call in vertragsDaten once the contract may be
    // shown.
    auto reply = std::make_shared<ZTConsumer>();
    if (id)
        reply->request(QStringLiteral("Mietvertrag"), QStringLiteral("doGetContract"),
                       QStringList{QStringLiteral("vertragsnummer")}, {QString::number(*id)});
    if (!id || !reply->hasData) {
        // The cleared mask offers no action of the contract shown before: a
        // save would send the empty mask.
        disableContractActions();
        ZTBox().show(Variant(QStringLiteral("Unter dieser Nummer wurde kein Mietvertrag gefunden")),
                     ZTBox::vbOKOnly, QStringLiteral("Kein Mietvertrag gefunden"));
        return;
    }
    // From here on handlers such as kdAbweichendClick hold still. Every way out must reset the
    // flag: refuse() does so for a refused contract, the end of the loading for the others. A new
    // early return would need the same.
    wirdGeladen = true;
    Recordset &record = *reply->dataset;
    if (record.text(QStringLiteral("status")).trimmed() == u"-1") {
        ZTBox().show(
            Variant(QStringLiteral(
                "Der zu diesem internen Mietvertrag gehörende externe Mietvertrag wurde durch "
                "den Vermieter storniert. Dieser Mietvertrag wird auf nicht übergeben gesetzt. "
                "Sie sollten diesen internen Mietvertrag ebenfalls stornieren.")),
            ZTBox::vbCritical, QStringLiteral("STORNO liegt vor"));
        // Changed in the loaded record only, so the code below sees status 0 and picks the
        // matching button and actions.
        record.setValue(QStringLiteral("status"), Variant(QStringLiteral("0")));
    }

    // Whose contract it is is decided before anything is bound: a refused
    // contract's bank and card data never reach the screen.
    const QString lessor = record.text(QStringLiteral("mandant"));
    // The server's right to act for the lessor is asked only if the lessor is not the user's own.
    eigenerVertrag = settingsStore().text(QStringLiteral("Mandant:mandant")) == lessor ||
                     Module4::hasVertretungsberechtigung(Variant(lessor));
    const Variant disallow =
        settingsStore().value(QStringLiteral("disallowExternalContractAccess"));
    // A missing, empty or zero setting lets foreign contracts be shown; any other number refuses
    // them.
    if (!eigenerVertrag && !disallow.isEmptyOrNull() && disallow.toDouble() != 0) {
        refuse();
        return;
    }

    reply->fillForm(this);
    bool ok = false;
    const QString statusText = record.text(QStringLiteral("status")).trimmed();
    const int state = statusText.isEmpty() ? 0 : statusText.toInt(&ok);
    // toInt reports failure for empty text, so that case is let through separately and counts as
    // 0. Text such as "abc", a number beyond the list or an index without a button leaves no
    // status chosen.
    if ((ok || statusText.isEmpty()) && state >= 0 && state < status.size() && status[state]) {
        status[state]->setEnabled(true);
        status[state]->setChecked(true);
    } else {
        forms::clearChoice(status);
    }
    vertragsDaten = reply;

    // showEmployee reads this tag as the employee's id.
    setControlTag(sachbearbeiter, record.text(QStringLiteral("Mitarbeiter")));
    const QString internValue = record.text(QStringLiteral("intern")).trimmed();
    // Anything but "0" or "1" gives row -1, and the selection is cleared too, because saving looks
    // at the selection.
    intern->setCurrentRow(internValue == u"0" ? 0 : internValue == u"1" ? 1 : -1);
    if (intern->currentRow() < 0)
        intern->clearSelection();
    Mietneu::setCalendar(Calendar1, mietbeginn->text());
    Mietneu::setCalendar(Calendar2, mietende->text());
    const bool byLessor = versicherung_ja_nein[1]->isChecked();
    sb_kasko->setEnabled(byLessor);
    sb_haftpflicht->setEnabled(byLessor);
    const QString period = record.text(QStringLiteral("zeitraum")).trimmed();
    // Other values leave the captions as they are, and so does an empty one.
    if (period == u"0" || period == u"1" || period == u"2")
        periodCaptions(period.toInt(), false);
    // The labels are greyed only if the first button is chosen; with neither chosen they stay
    // enabled.
    const bool kmBilled = !kmbegr_ja_nein[0]->isChecked();
    for (QLabel *l : {Label8, Label9, Label10, Label11, Label12})
        l->setEnabled(kmBilled);

    // Comes after the fields, the status and eigenerVertrag are set, since allowedActions reads
    // all three.
    applyActions(allowedActions());
    // Set for each contract in both directions, because the same boxes may have been masked for
    // the one before.
    maskCard(cc_nummer, !eigenerVertrag);
    maskCard(cc_valid, !eigenerVertrag);
    if (showFocus) {
        showWindow();
        setFocus();
    }
    num_notices->setText(record.text(QStringLiteral("num_notices")));
    num_documents->setText(record.text(QStringLiteral("num_documents")));
    sharedConsumer().getInstance()->displayWeb(web_mietbausteine, QStringLiteral("Mietvertrag"),
                                               QStringLiteral("getBausteineTab"),
                                               QStringLiteral("id=%1&readonly=1").arg(*id));
    wirdGeladen = false;
    btn_add_mietbaustein->setEnabled(true);
    fillStandzeiten(*reply);
    // Compares the filled fields with the external contract, so it has to follow fillForm, and it
    // applies only to row 1 of intern.
    if (intern->currentRow() == 1)
        internalContractCheck();
    // A list page in front shows the new contract's rows, not the last one's.
    const int tab = TabStrip1->currentIndex();
    if (tab == 1 || tab == 6 || tab == 7)
        tabClicked(tab);
}

void Mietverwaltung::refuse() {
    maskeLeeren();
    // What the clearing leaves set goes too: nothing of the refused record stays.
    forms::clearChoice(kmbegr_ja_nein);
    forms::clearChoice(versicherung_ja_nein);
    // Boxes whose names start with "search_" belong to the search filter and keep the user's
    // choice. The others are unticked with signals blocked, so no handler acts on the clearing.
    for (QCheckBox *c : findChildren<QCheckBox *>())
        if (!c->objectName().startsWith(u"search_")) {
            const QSignalBlocker quiet(c);
            c->setChecked(false);
        }
    cc_typ->setCurrentIndex(-1);
    intern->setCurrentRow(-1);
    intern->clearSelection();
    standzeiten->clear();
    disableContractActions();
    // Reset before the message box, which runs its own event loop, so the mask is not stuck in
    // loading while it is open.
    wirdGeladen = false;
    ZTBox().show(Variant(QStringLiteral("Sie besitzen nicht die nötigen Rechte um diesen "
                                        "Vertrag anzuzeigen")),
                 ZTBox::vbCritical, QStringLiteral("Nicht berechtigt"));
}

// Starts from an empty list, so a contract with no periods, or with text that is not a JSON array,
// shows none instead of the previous rows.
void Mietverwaltung::fillStandzeiten(const ZTConsumer &reply) {
    standzeiten->clear();
    const QString text = reply.getValue(QStringLiteral("standzeiten")).toString();
    if (text.trimmed().isEmpty())
        return;
    jsonBag bag;
    try {
        bag.setJSON(text);
    } catch (const JsonBagError &) {
        return; // a malformed list shows none
    }
    if (!bag.IsArray())
        return;
    QList<QTreeWidgetItem *> rows;
    // Entries are counted from 1 to Count() inclusive. One that is not an object is skipped
    // without ending the list.
    for (int i = 1; i <= bag.Count(); ++i) {
        const std::shared_ptr<jsonBag> period = bag.bag(JsonKey(qint64(i)));
        if (!period || period->IsArray())
            continue;
        const auto field = [&](const char *name) {
            const QString key = QLatin1String(name);
            // A missing key yields an empty cell, so an incomplete period still gets its row.
            return period->Exists(JsonKey(key)) ? period->Item(JsonKey(key)).toString() : QString();
        };
        auto *row =
            new QTreeWidgetItem(QStringList{field("date_from"), field("date_to"), field("notice")});
        // The id has no column of its own and travels in the tag of the row.
        setItemTag(row, field("id"));
        rows << row;
    }
    standzeiten->addTopLevelItems(rows);
}

// Only warns and changes neither contract. The three comparisons are independent, so up to three
// messages can follow one another.
void Mietverwaltung::internalContractCheck() {
    ZTConsumer c;
    c.request(QStringLiteral("Mietvertrag"), QStringLiteral("getCorrespondingContract"),
              QStringList{QStringLiteral("id_mietvertrag")}, {vertragsnr->text()});
    if (!c.hasData)
        return;
    const auto field = [&c](const char *name) {
        return c.getValue(Variant(QString::fromLatin1(name))).toString();
    };
    // Empty or non-numeric text converts to 0, so this also covers a reply that names no external
    // contract.
    if (field("vertragsnummer").trimmed().toLongLong() <= 0)
        return;
    const auto warn = [](const char *text) {
        ZTBox().show(Variant(QString::fromUtf8(text)), ZTBox::vbOKOnly, QStringLiteral("Warnung"));
    };
    if (internefznr->text() != field("id_fahrzeug"))
        warn("In dem zugehörigen externen Mietvertrag wurde das Fahrzeug getauscht. Bitte prüfen "
             "Sie den Vorgang. Evtl. muss dieser interne Mietvertrag storniert werden.");
    // The dates are compared as text, and one differing end is enough for the single warning about
    // both.
    if (mietende->text() != field("mietende") || mietbeginn->text() != field("mietbeginn"))
        warn("Mietbeginn und Mietende des externen Vertrages weichen vom internen Vertrag ab. "
             "Bitte prüfen.");
    bool numeric = false;
    const int period = field("zeitraum").trimmed().toInt(&numeric);
    // Without the numeric test, unreadable text would count as period 0 and could raise a warning
    // about a difference nobody entered.
    if (numeric && period != zeitraumIndex())
        warn("Die Tarifoption Zeitraum des externen Vertrages weicht vom internen Vertrag ab. "
             "Bitte prüfen.");
}
