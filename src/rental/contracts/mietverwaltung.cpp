/*
 * Wires up the contract management window, guards its tab changes, applies the rules behind its
 * option groups and empties the form. A tab click goes to tabClicked, which switches the page and
 * then loads its data or sends the user back to the first page. An empty vertragsnr means that no
 * contract is shown. Two flags steer the handlers: tabGuardActive_ marks a page change made by
 * code, and wirdGeladen a contract being filled in, during which some option rules hold back. The
 * controls must be built before connectHandlers runs, as it uses them at once.
 */
#include "rental/contracts/mietverwaltung.h"

#include "platform/widgets/forms.h"
#include "rental/contracts/mietneu.h"
#include "rental/contracts/standzeit.h"

#include "core/betraganzeige.h"
#include "core/dialog.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"
#include "shell/startup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// &H00E0E0E0 and &H0000FF00.
const QColor kCounterZero(224, 224, 224);
const QColor kCounterSet(0, 255, 0);

// A key that is missing or empty counts as off, tested before the conversion to bool.
bool settingOn(const QString &key) {
    const Variant v = settingsStore().value(key);
    return !v.isEmptyOrNull() && v.toBool();
}

void showMessage(const QString &text, const QString &title, int buttons = ZTBox::vbOKOnly) {
    ZTBox().show(Variant(text), buttons, title);
}

} // namespace

Mietverwaltung::Mietverwaltung()
    : ZTWindow(QStringLiteral("Mietverwaltung"), {16800, 11400})
    , ContractMask(Look::Management) {
    setWindowTitle(QString::fromUtf8("Mietvertrag Verwaltung"));
    setProperty("tag", QStringLiteral("mietvertrag"));
    buildControls();
    connectHandlers();
}

Mietverwaltung::~Mietverwaltung() = default;

Mietverwaltung *Mietverwaltung::instance() {
    Mietverwaltung *w = ZTWindow::shared<Mietverwaltung>();
    w->ensureLoaded();
    return w;
}

Mietverwaltung *Mietverwaltung::create() {
    Mietverwaltung *w = ZTWindow::fresh<Mietverwaltung>();
    w->ensureLoaded();
    return w;
}

void Mietverwaltung::connectHandlers() {
    connectToolbar();
    connectMask();
    // Amounts typed as a German user writes them ("1.234,50"); "1.234" could
    // be two and is refused before the save.
    for (QLineEdit *amount : {mietpreis, kmextra, sb_kasko, sb_haftpflicht, kaution, wbw})
        Module4::setBetragsfeld(amount);
    // currentChanged also fires when code switches the tab; selectTab raises a guard for that
    // case.
    connect(TabStrip1, &QTabBar::currentChanged, this, &Mietverwaltung::tabClicked);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &Mietverwaltung::sortColumn);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &Mietverwaltung::openContractRow);
    connect(ListView2, &QTreeWidget::itemDoubleClicked, this, &Mietverwaltung::openInvoiceRow);
    connect(standzeiten, &QTreeWidget::itemDoubleClicked, this, &Mietverwaltung::openStandzeitRow);
    connect(lstTransfers, &QTreeWidget::itemDoubleClicked, this, &Mietverwaltung::openTransferRow);
    connect(btn_standzeit_add, &QToolButton::clicked, this, &Mietverwaltung::addStandzeit);
    connect(btnMakeMautRechnung, &QToolButton::clicked, this, &Mietverwaltung::makeMautRechnung);
    connect(Command3, &QToolButton::clicked, this, &Mietverwaltung::mietrechnungErstellen);
    connect(Command4, &QToolButton::clicked, this, &Mietverwaltung::zusatzrechnungErstellen);
    // Their tooltip promises sorting by a header click.
    for (QTreeWidget *list : {listEFN, lstTransfers}) {
        list->setToolTip(QString::fromUtf8(
            "Klicken Sie auf die Spaltenüberschriften, um die Liste neu anzuordnen"));
        // A header sends sectionClicked only while its sections are clickable, so without this the
        // handler below would not run.
        list->header()->setSectionsClickable(true);
        connect(list->header(), &QHeaderView::sectionClicked, list, [list](int column) {
            // The header's sort indicator, which sortItems updates, holds the state here: a second
            // click on an ascending column turns it to descending, and a click on another column
            // starts ascending.
            const bool same = list->sortColumn() == column;
            const Qt::SortOrder order =
                same && list->header()->sortIndicatorOrder() == Qt::AscendingOrder
                    ? Qt::DescendingOrder
                    : Qt::AscendingOrder;
            list->sortItems(column, order);
        });
    }
    for (QLineEdit *counter : {num_notices, num_documents}) {
        connect(counter, &QLineEdit::textChanged, this,
                [this, counter] { setCounterColour(counter); });
        // textChanged has not fired yet, so the colour for the initial text is set by hand.
        setCounterColour(counter);
    }
    for (int i = 0; i < Command2.size(); ++i)
        connect(Command2[i], &QToolButton::clicked, this, [this, i] { search(i); });
    // The list is indexed by control number and has gaps, hence the null check.
    for (QLineEdit *box : Text2)
        if (box)
            box->installEventFilter(this);
    // The tenant filter keeps only the name; the location filter its id as tag.
    connect(btn_search_vermieter, &QToolButton::clicked, this, [this] {
        // If nothing was chosen, the filter keeps its present text.
        const Variant chosen = Module4::selectMandant(this);
        if (SelectionArray::isChosen(chosen))
            search_vermieter->setText(SelectionArray::label(chosen));
    });
    connect(btn_search_standort, &QToolButton::clicked, this,
            [this] { Module4::takeChoice(search_standort, Module4::selectUserStandort(this)); });
    connect(btn_search_vermieter_delete, &QToolButton::clicked, search_vermieter,
            &QLineEdit::clear);
    connect(btn_search_standort_delete, &QToolButton::clicked, search_standort, &QLineEdit::clear);

    // Option rules run also when code chooses (D20); the insurance rule
    // zeroes the deductibles only for the user's click.
    const auto onChoice = [this](const QList<QRadioButton *> &group,
                                 void (Mietverwaltung::*rule)(int)) {
        // A change of choice toggles two buttons, the old one off and the new one on; testing for
        // on runs the rule once, with the index of the new choice.
        for (int i = 0; i < group.size(); ++i)
            connect(group[i], &QRadioButton::toggled, this, [this, rule, i](bool on) {
                if (on)
                    (this->*rule)(i);
            });
    };
    onChoice(zeitraum, &Mietverwaltung::zeitraumClick);
    onChoice(kmbegr_ja_nein, &Mietverwaltung::kmbegrClick);
    onChoice(lastschrift_ja_nein, &Mietverwaltung::lastschriftClick);
    for (int i = 0; i < versicherung_ja_nein.size(); ++i) {
        // toggled fires for code and user alike, so a loaded contract also gets its deductible
        // boxes enabled or locked to match; option 1 is the one that enables them.
        connect(versicherung_ja_nein[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                sb_kasko->setEnabled(i == 1), sb_haftpflicht->setEnabled(i == 1);
        });
        // clicked does not fire on setChecked, which keeps the zeroing in versicherungClick away
        // from choices made by code.
        connect(versicherung_ja_nein[i], &QRadioButton::clicked, this,
                [this, i] { versicherungClick(i); });
    }
}

void Mietverwaltung::onLoad() {
    labelNetto->setText(session().vatInclusive ? QString::fromUtf8("(brutto)")
                                               : QString::fromUtf8("(netto)"));
    web->navigate(QUrl(QStringLiteral("about:blank")));
    StartUp::fillLanguages(ReportLanguage);
    ReportSelect->setCurrentIndex(0);
    // Goes through selectTab so that the start page comes up without the checks of tabClicked.
    selectTab(0);
    const bool tkm = settingOn(QStringLiteral("MAUT_TKM"));
    for (QWidget *w :
         std::initializer_list<QWidget *>{mv_tkm_out, mv_tkm_in, labelTkmOut, labelTkmIn})
        w->setVisible(tkm);
    // Label and id are set together, because the filter shows the one and carries the other as its
    // tag.
    if (settingOn(QStringLiteral("User:Settings:Mietvertrag:Verwaltung:PrefillStandort"))) {
        search_standort->setText(settingsStore().text(QStringLiteral("User:standort_label")));
        setControlTag(search_standort, settingsStore().text(QStringLiteral("User:id_standort")));
    }
    // Nothing is shown yet: no contract action.
    disableContractActions();
}

// Enter in one of the Text2 boxes starts the same search as button 0, the one for all letters. The
// event is not consumed but handed on to the base class.
bool Mietverwaltung::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The box gets the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            search(0);
    }
    return ZTWindow::eventFilter(watched, event);
}

// --- tabs ------------------------------------------------------------------------

void Mietverwaltung::selectTab(int index) {
    // setCurrentIndex calls tabClicked before it returns, so the guard has to be up around it;
    // tabClicked then switches the page and stops. This also lets tabClicked itself call
    // selectTab(0) without starting its checks again.
    tabGuardActive_ = true;
    TabStrip1->setCurrentIndex(index);
    // Set here as well, because the tab bar sends no signal when the index is already current, and
    // the page must match in that case too.
    pages->setCurrentIndex(index);
    tabGuardActive_ = false;
}

void Mietverwaltung::tabClicked(int index) {
    // Comes before the guard test, so the page follows the tab for code and user alike.
    pages->setCurrentIndex(index);
    if (tabGuardActive_)
        return;
    const bool shown = !vertragsnr->text().isEmpty();
    const auto noContract = [this] {
        showMessage(QString::fromUtf8("Bitte wählen Sie erst einen Mietvertrag aus!"),
                    QString::fromUtf8("Mietvertrag?"));
        selectTab(0);
    };
    // Tab indexes count from 0. Pages 1, 5, 6 and 7 need a contract and load their data on each
    // visit; the others are just switched to.
    switch (index) {
    case 1:
        if (!shown) {
            noContract();
            return;
        }
        // Invoices need more than a shown contract: it must also belong to the tenant at work,
        // otherwise the user goes back to the first page before any list is loaded.
        if (!eigenerVertrag) {
            showMessage(QString::fromUtf8(
                            "Mietrechnungen können nur von dem Mandanten bearbeitet werden, der "
                            "den Mietvertrag angelegt hat!"),
                        QString::fromUtf8("Keine Berechtigung!"));
            selectTab(0);
            return;
        }
        rechupdate();
        // The status decides about the invoice button: 3 hides it, 2 makes it create the final
        // invoice, and the rest leave it as an ordinary rental invoice.
        Command3->setVisible(statusIndex() != 3);
        Command3->setText(translateText(statusIndex() == 2
                                            ? QString::fromUtf8("Abschlussrechnung erstellen")
                                            : QString::fromUtf8("Mietrechnung erstellen")));
        break;
    case 5:
        if (!shown) {
            // Blanks the view first, so that details of an earlier contract do not stay in it.
            web->navigate(QUrl(QStringLiteral("about:blank")));
            noContract();
            return;
        }
        // The number is parsed and written out again, so " 4711 " is sent as 4711; a text that is
        // no id requests nothing.
        if (const auto nr = windows::parseId(Variant(vertragsnr->text().trimmed())))
            sharedConsumer().getInstance()->displayWeb(
                web, QStringLiteral("mietvertrag"), QStringLiteral("doShowDetailsForm"),
                QStringLiteral("vertragsnummer=") + QString::number(*nr));
        break;
    case 6:
        if (!shown) {
            noContract();
            return;
        }
        ueberfuehrungenLaden();
        break;
    case 7:
        if (!shown) {
            noContract();
            return;
        }
        einzelfahrtenLaden();
        break;
    default:
        break;
    }
}

// --- lists -----------------------------------------------------------------------

void Mietverwaltung::sortColumn(int column) {
    // Another column keeps the current direction; only a repeated click turns it. Since the key
    // starts at 0, a first click on column 0 already sorts descending; a click on column 3 then
    // stays descending, and a second one there sorts ascending.
    if (column == sortKey_)
        sortOrder_ = sortOrder_ == 1 ? 0 : 1;
    else
        sortKey_ = column;
    ListView1->sortItems(sortKey_, sortOrder_ == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void Mietverwaltung::openContractRow() {
    if (ListView1->topLevelItemCount() == 0 || !ListView1->currentItem())
        return;
    // Column 0 holds the contract number, so moving the columns in the layout would break this
    // call.
    showmietvertrag(ListView1->currentItem()->text(0), true);
}

void Mietverwaltung::openInvoiceRow() {
    if (ListView2->topLevelItemCount() == 0 || !ListView2->currentItem())
        return;
    // The invoice is identified by the row's tag, not by a visible column.
    shell::callIfAvailable(QStringLiteral("new:showrechnung"), QStringLiteral("rechshow"),
                           Variant(itemTag(ListView2->currentItem())),
                           QString::fromUtf8("Rechnung"));
}

void Mietverwaltung::openStandzeitRow() {
    QTreeWidgetItem *row = standzeiten->currentItem();
    // A row can be current without being selected, for instance after the selection was cleared;
    // such a row does not open.
    if (!row || !row->isSelected())
        return;
    Standzeit::create()->load(itemTag(row));
}

void Mietverwaltung::openTransferRow() {
    QTreeWidgetItem *row = lstTransfers->currentItem();
    if (lstTransfers->topLevelItemCount() == 0 || !row)
        return;
    shell::callIfAvailable(QStringLiteral("new:UeberfuehrungenDetail"),
                           QStringLiteral("showUeberfuehrung"), Variant(itemTag(row)),
                           QString::fromUtf8("Überführung"));
}

void Mietverwaltung::addStandzeit() {
    // A standing time belongs to a contract, so without a shown one the button does nothing.
    if (vertragsnr->text().isEmpty())
        return;
    Standzeit::create()->add(vertragsnr->text());
}

void Mietverwaltung::setCounterColour(QLineEdit *counter) {
    QPalette p = counter->palette();
    // Compares text, not a number: "0" gives grey, "3" green. Just the base colour is replaced in
    // the copied palette, so the other colours stay.
    p.setColor(QPalette::Base, counter->text() == u"0" ? kCounterZero : kCounterSet);
    counter->setPalette(p);
}

// --- options ---------------------------------------------------------------------

void Mietverwaltung::periodCaptions(int index, bool translated) {
    static const char *const captions[] = {"pro Tag", "pro Woche", "pro Monat"};
    // Both labels get the same caption: index 1 gives "pro Woche". An index outside 0 to 2 leaves
    // them as they are.
    if (index < 0 || index > 2)
        return;
    const QString text = QString::fromUtf8(captions[index]);
    Label14->setText(translated ? translateText(text) : text);
    Label8->setText(translated ? translateText(text) : text);
}

// Also called when code chooses the period, but while a contract is being filled in the captions
// are left alone.
void Mietverwaltung::zeitraumClick(int index) {
    if (!wirdGeladen)
        periodCaptions(index, true);
}

void Mietverwaltung::kmbegrClick(int index) {
    // Option 1 enables the kilometre labels, any other greys them; no value is changed, so the
    // rule may run during a display.
    for (QLabel *l : {Label8, Label9, Label10, Label11, Label12})
        l->setEnabled(index == 1);
}

void Mietverwaltung::versicherungClick(int index) {
    // Only the user's click: a loaded contract keeps its deductibles.
    if (wirdGeladen)
        return;
    sb_kasko->setEnabled(index == 1);
    sb_haftpflicht->setEnabled(index == 1);
    // Zeroed for either choice, so no amount entered under the former one stays behind.
    sb_kasko->setText(QStringLiteral("0"));
    sb_haftpflicht->setText(QStringLiteral("0"));
}

void Mietverwaltung::lastschriftClick(int index) {
    // Option 4 shows the credit card frame in place of the bank frame. There is no wirdGeladen
    // test, so a loaded contract gets the matching frame too.
    frame_kreditkarte->setVisible(index == 4);
    frame_bank->setVisible(index != 4);
}

namespace {

// Returns the highest checked index, and 0 when none is checked, so callers cannot tell an empty
// group from option 0. Gaps in the list are skipped: with 0 to 3 and 10 present, a checked 10
// still returns 10.
int lastChosen(const QList<QRadioButton *> &group) {
    int index = 0;
    for (int i = 0; i < group.size(); ++i)
        if (group[i] && group[i]->isChecked())
            index = i;
    return index;
}

} // namespace

int Mietverwaltung::statusIndex() const {
    return lastChosen(status);
}

int Mietverwaltung::zeitraumIndex() const {
    return lastChosen(zeitraum);
}

int Mietverwaltung::zahlungsweiseIndex() const {
    return lastChosen(lastschrift_ja_nein);
}

// --- clearing ----------------------------------------------------------------------

void Mietverwaltung::maskeLeeren() {
    // Read before anything is cleared, as the box is unticked further down and its old state
    // decides whether the recipient rule runs.
    const bool recipientWasSet = mv_kd_abweichend->isChecked();
    for (QWidget *w : formControls(this)) {
        // The search filters survive, so the user can go on with the same search after the form
        // was emptied. The "(" in the prefix ties it to the indexed boxes, such as "Text2(3)".
        const QString name = w->objectName();
        if (name.startsWith(u"search_") || name.startsWith(u"Text2("))
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
            t->clear();
    }
    {
        // The blocker keeps setChecked from running a connected handler; the rule is called by
        // hand below, under its own condition.
        const QSignalBlocker quiet(mv_kd_abweichend);
        mv_kd_abweichend->setChecked(false);
    }
    // Needed only if another recipient was set, and left out while a contract is being filled in.
    if (recipientWasSet && !wirdGeladen)
        kdAbweichendClicked(false);
    mv_kdnr_abweichend->clear();
    mv_waehrung->setCurrentIndex(0);
    mv_language->setCurrentIndex(0);
    mv_maut_abweichend->setChecked(false);
    // These two start from "0" instead of empty, so they must be set after the loop that clears
    // the text boxes.
    mv_tkm_out->setText(QStringLiteral("0"));
    mv_tkm_in->setText(QStringLiteral("0"));
    for (QRadioButton *r : status)
        if (r)
            r->setEnabled(false);
    // Qt keeps one button of an exclusive group checked, so a plain setChecked(false) would not
    // empty it. With nothing checked, statusIndex, zeitraumIndex and zahlungsweiseIndex return 0.
    forms::clearChoice(status);
    forms::clearChoice(teilrech_ja_nein);
    forms::clearChoice(zeitraum);
    forms::clearChoice(lastschrift_ja_nein);
    // The tag is separate from the text, and clearing the text alone would leave the old tariff id
    // behind.
    setControlTag(id_tarif, QString());
    id_tarif->clear();
    // Reloads the components page with id 0, so that it no longer shows those of the contract
    // before.
    sharedConsumer().getInstance()->displayWeb(web_mietbausteine, QStringLiteral("Mietvertrag"),
                                               QStringLiteral("getBausteineTab"),
                                               QStringLiteral("id=0"));
}

// Ticking changes nothing here; unticking empties the other recipient's number and address, so
// they are not left for a later save.
void Mietverwaltung::kdAbweichendClicked(bool checked) {
    if (checked)
        return;
    for (QLineEdit *e : {mv_kdnr_abweichend, mv_rechnungan_freiekdnr, mv_rechnungan_strasse,
                         mv_rechnungan_plz, mv_rechnungan_ort, mv_rechnungan_land})
        e->clear();
    // A multi-line box of another class, so it cannot join the list above.
    mv_rechnungan_firma->clear();
    // Sending the toll to the other recipient makes sense only while there is one, so the option
    // is both unticked and locked.
    mv_maut_abweichend->setChecked(false);
    mv_maut_abweichend->setEnabled(false);
}
