/*
 * Runs a step-by-step assistant that leads from a choice of run to a proposal list and on to the
 * invoices created. The steps are pages of one stacked widget, built once by the constructor;
 * onLoad then sets the starting values and shows the choice page. Moving between steps goes
 * through showStep. The shared helpers at the end guard the creation of invoices: rows must be
 * checked and their number confirmed before keys are handed out.
 */
#include "accounting/rechnungslauf.h"

#include "accounting/accountingui.h"
#include "core/session.h"
#include "core/today.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/widgets/listsort.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Converts UTF-8 literals into a list of column headings, so that umlauts in them come out right.
QStringList headers(std::initializer_list<const char *> texts) {
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

using accounting::pushButton;
using accounting::wrappedLabel;

// "nie" or "Alle", then the days "1." to "31.": an entry's index is its day.
QComboBox *dayBox(QWidget *parent, const char *name, const char *none) {
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItem(QString::fromUtf8(none));
    for (int day = 1; day <= 31; ++day)
        box->addItem(QString::number(day) + u'.');
    return box;
}

} // namespace

Rechnungslauf::Rechnungslauf()
    : ZTWindow(QStringLiteral("Rechnungslauf"), {10800, 7200}) {
    setWindowTitle(QStringLiteral("Automatischer Mietrechnungslauf"));
    setFixedBorder(true);
    buildControls();
}

// Creates all pages at once, so the controls of a step exist before it is first shown and onLoad
// can preset them.
void Rechnungslauf::buildControls() {
    auto *root = new QVBoxLayout(this);
    root->addWidget(
        wrappedLabel(this, "Dieser Assistent unterstützt Sie bei der Erstellung von Rechnungen."));
    steps_ = new QStackedWidget(this);
    // Index order is the step number.
    steps_->addWidget(buildRentalStep());
    steps_->addWidget(buildResultStep());
    steps_->addWidget(buildChoiceStep());
    steps_->addWidget(buildTollStep());
    steps_->addWidget(buildSparePartStep());
    root->addWidget(steps_, 1);
}

// Builds the page for rental invoices: period and day limits on top, the proposal list in the
// middle and below it one button for the proposal and one for creating the invoices. The buttons
// are separate so that the list can be looked over in between.
QWidget *Rechnungslauf::buildRentalStep() {
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("stepFrame(0)"));
    auto *grid = new QGridLayout(frame);
    daterange_ = new QButtonGroup(frame);
    const char *periods[] = {"für aktuellen Monat", "für Folgemonat"};
    for (int i = 0; i < 2; ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(periods[i]), frame);
        option->setObjectName(QStringLiteral("daterange(%1)").arg(i));
        // The button id equals the position, 0 for the current month and 1 for the next. onLoad
        // picks its default by this id.
        daterange_->addButton(option, i);
        grid->addWidget(option, 0, i);
    }
    grid->addWidget(wrappedLabel(frame, "Mietverträge mit nachlaufender Rechnungsstellung "
                                        "berücksichtigen ab diesem Tag des aktuellen "
                                        "Berechnungszeitraums"),
                    1, 0, 1, 2);
    backwardDay_ = dayBox(frame, "backward_day", "nie");
    grid->addWidget(backwardDay_, 1, 2);
    grid->addWidget(wrappedLabel(frame,
                                 "Bei Abrechnung des Folgemonats nur Rechnungen deren "
                                 "Abrechnungszeitraum vor diesem Tag des Folgemonats beginnt"),
                    2, 0, 1, 2);
    nextMonthTo_ = dayBox(frame, "nextmonth_to", "Alle");
    grid->addWidget(nextMonthTo_, 2, 2);
    rentalList_ = accounting::makeList(frame, "ListView1",
                                       headers({"Nr.", "Firma", "Betrag", "Von", "Bis", "Monate"}));
    installHeaderSortRule(rentalList_);
    grid->addWidget(rentalList_, 3, 0, 1, 3);
    startTransaction_ = pushButton(frame, "startTransaction", "Vorschlagsliste erstellen");
    startRechnungen_ = pushButton(frame, "startRechnungen", "Rechnungen erstellen");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(startTransaction_);
    buttons->addWidget(startRechnungen_);
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    connect(startTransaction_, &QPushButton::clicked, this, &Rechnungslauf::rentalProposal);
    connect(startRechnungen_, &QPushButton::clicked, this, &Rechnungslauf::createRentalInvoices);
    // A lambda is needed because openContract takes the list to read from, which the double-click
    // signal does not supply.
    connect(rentalList_, &QTreeWidget::itemDoubleClicked, this,
            [this] { openContract(rentalList_); });
    return frame;
}

// Builds the page that lists the created invoices, filled by fillResults. Its three headings must
// stay in the order of the fields named there.
QWidget *Rechnungslauf::buildResultStep() {
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("stepFrame(1)"));
    auto *layout = new QVBoxLayout(frame);
    results_ = accounting::makeList(frame, "ListView2", headers({"Nummer", "Firma", "Betrag"}));
    installHeaderSortRule(results_);
    layout->addWidget(results_, 1);
    dispatch_ = new QToolButton(frame);
    dispatch_->setObjectName(QStringLiteral("Command1"));
    // The icon comes from the desktop's theme; where the theme has no such icon, the style's
    // forward arrow is used.
    dispatch_->setIcon(QIcon::fromTheme(QStringLiteral("mail-send"),
                                        style()->standardIcon(QStyle::SP_ArrowForward)));
    dispatch_->setIconSize({32, 32});
    dispatch_->setToolTip(
        QStringLiteral("Rechnungen versenden (E-Mail wenn möglich, sonst Druck)"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(dispatch_);
    layout->addLayout(row);

    // Opens the selected invoice in the editor. An empty key means there is nothing to open, and
    // no window is called.
    connect(results_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (const QString key = accounting::selectedKey(results_); !key.isEmpty())
            accounting::callWindow(QStringLiteral("showrechnung"), QStringLiteral("rechshow"),
                                   Variant(key));
    });
    // The dispatch assistant is called without any keys, so the selection in the result list does
    // not affect it.
    connect(dispatch_, &QToolButton::clicked, this, [] {
        accounting::callWindow(QStringLiteral("new:RechnungVersandAssistent"),
                               QStringLiteral("process"));
    });
    return frame;
}

QWidget *Rechnungslauf::buildChoiceStep() {
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("stepFrame(2)"));
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(wrappedLabel(frame, "Welche Rechnungen wollen Sie erstellen?"));
    // Each entry pairs a button with the page it leads to. The step constants have to agree with
    // the order in which buildControls adds the pages.
    const struct {
        const char *name, *text;
        int step;
    } runs[] = {{"Command2", "Mietrechnungen", kRentalStep},
                {"Command3", "Mautrechnungen", kTollStep},
                {"btnSpareParts", "Ersatzteil-Bestellungen", kSparePartStep}};
    for (const auto &run : runs) {
        QPushButton *b = pushButton(frame, run.name, run.text);
        // Copied into a local so that the click handler holds the number itself; the table is gone
        // once this method returns.
        const int step = run.step;
        connect(b, &QPushButton::clicked, this, [this, step] { showStep(step); });
        layout->addWidget(b);
        // This button is remembered because onLoad hides it when spare-part orders are not
        // offered.
        if (step == kSparePartStep)
            btnSpareParts_ = b;
    }
    layout->addStretch(1);
    return frame;
}

// Puts the controls into their starting state. It relies on the constructor having built all
// steps, as it reaches into several of them without checking pointers.
void Rechnungslauf::onLoad() {
    // The toll step as the menu's window offers it; one contract locks it later.
    endDatePicker_->show();
    minimum_->setReadOnly(false);
    showStep(kChoiceStep);
    invoiceDate_->setChecked(false);
    invoiceDate_->setEnabled(false);
    // Proposes the date ten days before today in ISO form: on 2024-03-05 the box shows 2024-02-24.
    sparePartsTo_->setText(today().addDays(-10).toString(Qt::ISODate));
    btnSpareParts_->setVisible(sparePartsOffered());
    // Index and day agree in these boxes because entry 0 is the word for no limit: 27 selects
    // "27." and 5 selects "5.".
    backwardDay_->setCurrentIndex(27);
    nextMonthTo_->setCurrentIndex(5);
    daterange_->button(0)->setChecked(true);
    // Nothing has been proposed yet, so there are no rows from which invoices could be created.
    startRechnungen_->setEnabled(false);
}

void Rechnungslauf::showStep(int step) {
    steps_->setCurrentIndex(step);
}

int Rechnungslauf::currentStep() const {
    return steps_->currentIndex();
}

// Tells whether at least one row is checked and, if not, informs the user itself. Callers can
// simply stop on false without a message of their own.
bool Rechnungslauf::somethingChecked(const QTreeWidget *list) const {
    if (!accounting::checkedKeys(list).isEmpty())
        return true;
    ZTBox().show(QStringLiteral("Es ist keine Zeile der Vorschlagsliste ausgewählt. "
                                "Es werden keine Rechnungen erstellt."),
                 ZTBox::vbExclamation, QStringLiteral("Rechnungen erstellen?"));
    return false;
}

// Returns the keys of the checked rows once the user has agreed to their number. No value means
// stop, either because nothing is checked or because the question was not answered with OK; a list
// that is returned has at least one key.
std::optional<QStringList> Rechnungslauf::confirmedKeys(const QTreeWidget *list) const {
    if (!somethingChecked(list))
        return std::nullopt;
    const QStringList keys = accounting::checkedKeys(list);
    // The count is of the rows that go out, not of every row listed.
    if (ZTBox().show(QStringLiteral("Es wird die folgende Anzahl an Rechnungen erstellt. "
                                    "Fortfahren?"),
                     ZTBox::vbOKCancel, QStringLiteral("Rechnungen erstellen?"),
                     QString::number(keys.size())) != ZTBox::vbOK)
        return std::nullopt;
    return keys;
}

// Shows the created invoices on the result page. The number shown is rechnungnr_frei, while
// rechnungsnr is passed separately as the key field, so the two must not be swapped.
void Rechnungslauf::fillResults(ZTConsumer &answer) {
    answer.fillListView(
        results_,
        {QStringLiteral("rechnungnr_frei"), QStringLiteral("Kunde"), QStringLiteral("Endbetrag")},
        QStringLiteral("rechnungsnr"));
}

// Opens the rental contract of the selected row in a new window. The list is a parameter so that
// any list whose keys are contract numbers can use it; without a selected key nothing happens.
void Rechnungslauf::openContract(const QTreeWidget *list) {
    if (const QString key = accounting::selectedKey(list); !key.isEmpty())
        accounting::callWindow(QStringLiteral("new:Mietverwaltung"),
                               QStringLiteral("showmietvertrag"), Variant(key));
}
