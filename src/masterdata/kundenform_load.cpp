// Opening, clearing and showing a customer; the search and the two lists
// of a shown customer.

#include "masterdata/kundenform.h"

#include "common/replyrecords.h"
#include "core/haupt_iface.h"
#include "core/jsonbag.h"
#include "core/kundenformnotifier.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "masterdata/serverrequest.h"
#include "masterdata/ztdaobranchen.h"
#include "masterdata/ztdaokategorien.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/limitedtextedit.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The controls that only a user who may act for the caring tenant edits;
// the first eight are text boxes.
const char *const kSensitive[] = {
    "bank",          "blz",           "ktnr",          "bank_iban",           "bank_bic",
    "maut_betrag_1", "maut_betrag_2", "maut_betrag_3", "kredit_limit_intern", "zahlt_maut"};

// The number a text starts with, 0 when it starts with none.
double leadingNumber(const QString &text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    // Takes the longest run of digits and dots after an optional sign: "250 Punkte" gives 250 and
    // "-12.5x" gives -12.5. A comma ends the run, so "3,5" gives 3.
    while (end < t.size() && (t[end].isDigit() || t[end] == u'.'))
        ++end;
    bool ok = false;
    const double n = t.left(end).toDouble(&ok);
    // An empty run, a lone sign or a run such as "1.2.3" does not convert and counts as 0.
    return ok ? n : 0;
}

// A deletion date after the zero date; the time of day does not count, so
// "0000-00-00 00:00:00" is no deletion.
bool isDeletedAt(const QString &deletedAt) {
    // Dates written year first sort as text in date order, so no parsing is needed: "2024-03-01
    // 10:00:00" is cut to "2024-03-01" and lies after the zero date. An empty text sorts before it
    // and means not deleted.
    return deletedAt.trimmed().left(10) > QLatin1String("0000-00-00");
}

using masterdata::request;

// Reads from the record set's current position to its end, leaving it at the end. The id goes into
// Qt::UserRole, where markEntries looks for it. Creating an item with the list as parent also
// appends it and hands over ownership.
void fillList(QListWidget *list, Recordset &rs, const char *textField) {
    list->clear();
    for (; !rs.eof(); rs.MoveNext()) {
        auto *item = new QListWidgetItem(rs.text(QString::fromLatin1(textField)), list);
        item->setData(Qt::UserRole, rs.text(QStringLiteral("id")));
    }
}

} // namespace

void kundenform::onLoad() {
    fillLookupLists();
    rabattgruppe_->clear();
    // The groups 0 to 9 are added in order, so an entry's position equals its group number.
    for (int group = 0; group < 10; ++group)
        rabattgruppe_->addItem(QString::number(group));
    // A combo box selects its first entry by itself when it is filled from empty; this returns it
    // to no choice, so that group 0 does not look chosen.
    rabattgruppe_->setCurrentIndex(-1);
    btnMandant_->setVisible(settingsStore().value(QStringLiteral("User:is_admin")).toDouble() != 0);
    tabStrip_->setCurrentIndex(0);
    // Set directly as well, because the tab bar sends no currentChanged when tab 0 is already
    // current, and tabClicked would then not move the pages.
    tabFrames_->setCurrentIndex(0);

    const QString first = settingsStore().text(QStringLiteral("Maut:Bearbeitung:Staffel:0"));
    const QString second = settingsStore().text(QStringLiteral("Maut:Bearbeitung:Staffel:1"));
    // With thresholds 10 and 20 the three labels read "< 10 €", "< 20 €" and ">= 20 €".
    staffelLabels_[0]->setText(QStringLiteral("< ") + first + QStringLiteral(" €"));
    staffelLabels_[1]->setText(QStringLiteral("< ") + second + QStringLiteral(" €"));
    // The third tier starts at the second threshold.
    staffelLabels_[2]->setText(QStringLiteral(">= ") + second + QStringLiteral(" €"));
}

void kundenform::fillLookupLists() {
    // The temporary DAO lives until the end of the statement, so it still exists while fillList
    // walks its dataset. Keeping the reference for a later statement would lose that guarantee.
    fillList(branchen_, *ZTDaoBranchen().getDataset(), "label");
    fillList(kategorien_, *ZTDAOKategorien().getDataset(), "kategorie");
}

void kundenform::onActivate() {
    shell::translateForm(this);
    loading_ = false;
}

void kundenform::onUnload() {
    // With no customer on screen the number is empty, and both the tag and the notifier get the
    // empty text. The announcement goes out even when there is no main window.
    const QString number = text(QStringLiteral("kdnr"));
    if (HauptInterface *haupt = mainWindow())
        haupt->setTag(number);
    KundenformNotifier::instance().announceClosed(number);
}

void kundenform::maskeLeeren() {
    for (QWidget *w : formControls(this)) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
            t->clear();
    }
    // Clearing a box changes only its text; the tag kept beside it has to be emptied separately,
    // or the previous customer's value would stay attached.
    setControlTag(box(QStringLiteral("id_mandant")), QString());
    setControlTag(box(QStringLiteral("id_rechnungsempfaenger")), QString());
    invoiceMail_->setChecked(false);
    fleetSize_->setCurrentIndex(-1);
    // Has to follow the loop above, which would otherwise wipe the default again.
    box(QStringLiteral("auskunft_firma"))
        ->setText(settingsStore().text(QStringLiteral("Auskunft:Standard")));
    enableOnly({QStringLiteral("Neu")});
}

void kundenform::sensibleFelderFreigeben(bool frei) {
    for (const char *name : kSensitive) {
        // Each name in kSensitive must belong to a control that is already built, since the
        // pointer is used unchecked.
        auto *w = findChild<QWidget *>(QString::fromLatin1(name));
        w->setEnabled(frei);
        // Only text boxes change colour: white when editable, light yellow when locked. The other
        // controls are just enabled or disabled.
        if (qobject_cast<QLineEdit *>(w)) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, frei ? QColor(255, 255, 255) : QColor(255, 255, 128));
            w->setPalette(p);
        }
    }
}

QColor kundenform::ampelFarbe(const QString &auskunftIndex, int bonitaet) {
    // An index below 100, or a text without a number, gives white whatever the rating is. After
    // that the strictest colour is tested first and either value alone can trigger it: "150" with
    // rating 4 is red, "250" with rating 1 yellow, "190" with rating 1 dark green, and "150" with
    // rating 1 bright green. The limits are exclusive, so exactly 300 is still yellow when the
    // rating is 3 or lower.
    const double n = leadingNumber(auskunftIndex);
    if (n < 100)
        return {255, 255, 255};
    if (bonitaet > 3 || n > 300)
        return {255, 0, 0};
    if (bonitaet == 3 || n > 210)
        return {255, 255, 0};
    if (bonitaet == 2 || n > 180)
        return {0, 128, 0};
    return {0, 255, 0};
}

void kundenform::bonitaetsAmpel() {
    const QColor colour =
        ampelFarbe(text(QStringLiteral("auskunft_index")), bonitaet_->currentIndex());
    for (QFrame *s : shapes_) {
        QPalette p = s->palette();
        p.setColor(QPalette::Window, colour);
        p.setColor(QPalette::WindowText, colour);
        s->setPalette(p);
        s->update();
    }
}

void kundenform::showClient(const Variant &idkd) {
    const std::optional<qint64> id = windows::parseId(idkd);
    if (!id)
        return;
    // Comes after the number check, so a refused number leaves the shown customer alone, and
    // before the request, so a failed one leaves an empty mask instead of the previous customer's
    // data.
    maskeLeeren();
    auto customer = request("KundenController", "getKunde");
    customer->addParameter(QStringLiteral("id_kunde"), QString::number(*id));
    customer->process();

    // Must be set before fillForm: a tick set by the binding would otherwise run recipientToggled,
    // which opens the selection window, or tollFeeToggled, which zeroes the amounts. Each way out
    // below has to reset it, or the field reactions would stay silent.
    loading_ = true;
    kreditLimitIntern_->setCurrentIndex(0);
    if (!customer->hasData || customer->hasError) {
        // The window stays empty; a failed request has said why, an empty
        // answer is said here.
        loading_ = false;
        if (!customer->failureShown)
            ZTBox().show(Variant(QStringLiteral("Der Kunde %1 wurde nicht gefunden.").arg(*id)));
        showWindow();
        return;
    }
    customer->fillForm(this);
    // A customer without internal limit shows "-----", not an empty choice.
    if (kreditLimitIntern_->currentIndex() < 0)
        kreditLimitIntern_->setCurrentIndex(0);

    const QString tenant = customer->getValue(Variant("id_mandant")).toString().trimmed();
    // An empty tenant, "0" or a text without a leading number all count as no caring tenant. The
    // box is then emptied instead of showing 0, and the sensitive fields are open to every user.
    const bool noTenant = leadingNumber(tenant) == 0;
    if (noTenant)
        box(QStringLiteral("id_mandant"))->clear();
    const bool mayAct = Module4::hasVertretungsberechtigung(
        settingsStore().value(QStringLiteral("Mandant:Mandant")),
        settingsStore().value(QStringLiteral("Mandant:mandantid")));
    sensibleFelderFreigeben(mayAct || noTenant);
    // Reads the index and the rating from the controls, so it has to follow fillForm.
    bonitaetsAmpel();
    // Changing the tab runs tabClicked, which moves the page along. Since tab 3 is left this way,
    // picking it again fetches the notes of the new customer.
    tabStrip_->setCurrentIndex(1);

    showRecipient(*customer);
    markEntries(kategorien_, customer->getValue(Variant("categories")).toString());
    markEntries(branchen_, customer->getValue(Variant("branchen")).toString());
    // Takes the customer number from the kdnr box, so it too depends on fillForm having run.
    ladeVertraege();

    enableOnly({QStringLiteral("Neu"), QStringLiteral("notices"), QStringLiteral("documents"),
                QStringLiteral("Speichern"), QStringLiteral("admin"), QStringLiteral("merkliste"),
                QStringLiteral("mietpreise"), QStringLiteral("copy"), QStringLiteral("btn_opos"),
                QStringLiteral("delete")});
    // Must follow enableOnly, which has just switched the delete button on; for a customer already
    // marked as deleted it goes off again.
    keys_.value(QStringLiteral("delete"))
        ->setEnabled(!isDeletedAt(customer->getValue(Variant("deleted_at")).toString()));
    loading_ = false;
    showWindow();
}

void kundenform::showRecipient(const ZTConsumer &customer) {
    const bool useOther =
        customer.getValue(Variant("use_other_bill_account")).toString().trimmed() == u"1";
    const std::optional<qint64> id = windows::parseId(
        Variant(customer.getValue(Variant("id_rechnungsempfaenger")).toString().trimmed()));
    // The tick counts only together with a usable number. If either is missing, the box is
    // unticked and whatever the binding put into the recipient boxes is removed.
    if (!useOther || !id) {
        otherBillAccount_->setChecked(false);
        clearRecipient();
        return;
    }
    // The recipient is a customer too, so its address comes from a second getKunde request under
    // its own number.
    auto recipient = request("KundenController", "getKunde");
    recipient->addParameter(QStringLiteral("id_kunde"), QString::number(*id));
    recipient->process();
    if (!recipient->hasData)
        return; // the boxes keep what the binding put there
    fillRecipient(*recipient);
}

void kundenform::clearRecipient() {
    box(QStringLiteral("id_rechnungsempfaenger"))->clear();
    abweichendFirma_->clear();
    for (const char *name : {"abweichend_strasse", "abweichend_plz", "abweichend_ort"})
        box(QString::fromLatin1(name))->clear();
}

// Marks the entries whose id is a member name of the JSON object.
void kundenform::markEntries(QListWidget *list, const QString &json) {
    jsonBag bag;
    try {
        bag.setJSON(json);
    } catch (const JsonBagError &) {
        // What was read before the fault still counts.
    }
    // Every entry is set either way, so marks of the previously shown customer disappear. An
    // object with the member names "3" and "7" selects exactly the entries with these ids; a JSON
    // array selects none.
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        const QString id = item->data(Qt::UserRole).toString().trimmed();
        bool isNumber = false;
        const qint64 n = id.toLongLong(&isNumber);
        // Numeric ids are brought to their plain form before the lookup, so "007" is looked up as
        // "7"; other ids are compared as they stand.
        const QString name = isNumber ? QString::number(n) : id;
        item->setSelected(!bag.IsArray() && bag.Exists(JsonKey(name)));
    }
}

void kundenform::kundenSuche() {
    // Emptied before the request, so a search without a hit does not leave the old rows standing
    // beside the new criteria.
    listView1_->clear();
    auto search = request("KundenController", "doGetList");
    if (!suche_->text().isEmpty())
        search->addParameter(QStringLiteral("suche"), suche_->text());
    if (showDeleted_->isChecked())
        search->addParameter(QStringLiteral("show_deleted"), QStringLiteral("1"));
    search->process();
    // Recorded even when nothing is found, so that the criteria describe the latest search.
    listCriteria_ = translateText(QStringLiteral("Suche")) + QStringLiteral(": ") + suche_->text();
    if (showDeleted_->isChecked())
        listCriteria_ += QStringLiteral(", ") + translateText(QStringLiteral("Gelöschte anzeigen"));
    if (!search->hasData) {
        updatePrintKey();
        ZTBox().show(Variant(QStringLiteral("Kein Kunde gefunden!")));
        return;
    }
    // Works on the dataset itself and therefore has to run before fillListView reads the rows from
    // it.
    customers::completeList(*search->dataset);
    // The customer number must stay the first column: the double click in connectEvents passes the
    // text of column 0 to showClient.
    search->fillListView(listView1_,
                         {QStringLiteral("kdnr"), QStringLiteral("firma"),
                          QStringLiteral("strasse"), QStringLiteral("plz"), QStringLiteral("ort"),
                          QStringLiteral("tel"), QStringLiteral("fax"), QStringLiteral("email")},
                         QStringLiteral("kdnr"), true);
    updatePrintKey();
}

void kundenform::ladeVertraege() {
    auto contracts = request("Mietvertrag", "doGetContractList");
    contracts->addParameter(QStringLiteral("kundennummer"), text(QStringLiteral("kdnr")));
    contracts->addParameter(QStringLiteral("status"), QStringLiteral("0,1"));
    contracts->process();
    // The contract number is handed over as the key field as well as a column; a double click
    // reads the item's tag and passes it to openContract.
    contracts->fillListView(listMietvertrag_,
                            {QStringLiteral("vertragsnr"), QStringLiteral("mandant"),
                             QStringLiteral("vehicle"), QStringLiteral("mietbeginn"),
                             QStringLiteral("mietende"), QStringLiteral("mietpreis"),
                             QStringLiteral("zeitraumLabel")},
                            QStringLiteral("vertragsnr"), false);
}

void kundenform::ladeCrmNotizen() {
    const QString number = text(QStringLiteral("kdnr"));
    if (number.isEmpty()) {
        // Nobody's notes: nothing to ask the server for.
        crmNotes_->clear();
        return;
    }
    auto notes = request("KundenController", "getCrmNotes");
    notes->addParameter(QStringLiteral("id_customer"), number);
    notes->addParameter(QStringLiteral("show_intern"),
                        showCrmIntern_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    notes->process();
    notes->fillListView(crmNotes_,
                        {QStringLiteral("created_at"), QStringLiteral("title"),
                         QStringLiteral("notiz"), QStringLiteral("linktabelle"),
                         QStringLiteral("id_linktabelle")},
                        QStringLiteral("id_linktabelle"), false);
}

void kundenform::connectEvents() {
    connect(suche_, &QLineEdit::returnPressed, this, &kundenform::kundenSuche);
    connect(sucheKunde_, &QToolButton::clicked, this, &kundenform::kundenSuche);
    connect(listView1_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { showClient(Variant(item->text(0))); });
    connect(listMietvertrag_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { openContract(itemTag(item)); });
    // Switching the box asks the server again, because the filter for internal notes is a request
    // parameter and not applied to the rows already shown.
    connect(showCrmIntern_, &QCheckBox::toggled, this, &kundenform::ladeCrmNotizen);
    connect(tabStrip_, &QTabBar::currentChanged, this, &kundenform::tabClicked);
}

void kundenform::tabClicked(int index) {
    tabFrames_->setCurrentIndex(index);
    // Notes are fetched only when their tab is opened, which spares the request for customers
    // whose notes nobody looks at.
    if (index == 3 && !text(QStringLiteral("kdnr")).isEmpty())
        ladeCrmNotizen();
}

void kundenform::openContract(const QString &number) {
    const QString window = QStringLiteral("new:Mietverwaltung");
    const QString operation = QStringLiteral("showmietvertrag");
    // The last argument joins both names to "new:Mietverwaltung.showmietvertrag".
    shell::callIfAvailable(window, operation, Variant(number), window + u'.' + operation);
}
