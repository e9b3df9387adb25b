/*
 * Leads the user through sending invoices, first by e-mail and then by post. Both steps are built
 * on buildStep and filled by loadList; what sets their lists apart is the start date and the
 * versand state asked for. The date boxes have to be filled before a list is loaded, which onLoad
 * does with a common start date. Checked rows go to the server for mailing or to Druckmodul for
 * printing. The post list is fetched on the way to its step, not when the wizard opens.
 */
#include "accounting/rechnungversandassistent.h"

#include "accounting/accountingui.h"
#include "accounting/invoicegroups.h"
#include "core/session.h"
#include "core/today.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/listsort.h"
#include "print/druckmodul.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The lists' columns: caption and the reply field they show.
struct Column {
    const char *caption, *field;
};
// Captions and reply fields are both drawn from this table, so a header can't drift away from its
// values. The order still matters elsewhere: loadList sorts the mail list by the first column and
// right-aligns the one at accounting::Brutto, so moving a column means checking those too.
constexpr Column kColumns[] = {
    {"Nr.", "rechnungnr_frei"},
    {"Datum", "datum"},
    {"Kunde", "kunde"},
    {"Kunden-Nr.", "kundennr"},
    {"freie Kunden-Nr.", "freiekdnr"},
    {"Strasse", "strasse"},
    {"PLZ", "plz"},
    {"Ort", "ort"},
    {"brutto €", "endbetrag__WAEHRUNG__"},
};

// The member pointer picks which half of the table to return: &Column::caption gives "Nr.",
// "Datum" and so on, &Column::field gives "rechnungnr_frei", "datum" and so on.
QStringList columnTexts(const char *Column::*part) {
    QStringList texts;
    // Decoded as UTF-8 because of the euro sign in the last caption.
    for (const Column &c : kColumns)
        texts << QString::fromUtf8(c.*part);
    return texts;
}

// The steps' frames: title, text, the date box and its picker.
struct StepTexts {
    const char *title, *text, *fromName, *pickerName;
};
// The position here is the index passed to buildStep and also the page in steps_: 0 for mail, 1
// for post.
constexpr StepTexts kSteps[] = {
    {"1. Versand per E-Mail",
     "Die Liste enthält alle Rechungen, für die ein E-Mail Versand möglich ist, die aber noch "
     "nicht versand wurden. Optional können Sie einzelne Rechnungen abwählen.",
     "rechnungen_ab", "Command4(1)"},
    {"2. Versand per Post",
     "Die Liste enthält alle Rechungen, für die kein E-Mail Versand möglich ist und die noch "
     "nicht gedruckt wurden. Optional können Sie einzelne Rechnungen abwählen.",
     "post_invoice_ab", "post_date_select"},
};

using accounting::pushButton;
using accounting::wrappedLabel;

QToolButton *pickerButton(QWidget *parent, const char *name) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    return b;
}

// The tenant prints every dispatch as one document.
bool printsAsOneDocument() {
    // The setting may arrive as a bool or as text; as text only "1" counts, so "true" would not.
    const Variant mail = settingsStore().value(QStringLiteral("Mandant:invoice_mail"));
    const bool mailFlag = mail.isBool() ? mail.toBool() : mail.toString().trimmed() == u"1";
    // Either setting is enough on its own.
    return mailFlag || Druckmodul::outputSetting(QStringLiteral("Rechnung")) == 2;
}

} // namespace

RechnungVersandAssistent::RechnungVersandAssistent()
    : ZTWindow(QStringLiteral("RechnungVersandAssistent"), {12600, 7800}) {
    setWindowTitle(QStringLiteral("Assistent Rechnungsversand"));
    setFixedBorder(true);
    auto *root = new QVBoxLayout(this);
    steps_ = new QStackedWidget(this);
    // Pages are numbered in the order they are added, and process and toPost select them by the
    // fixed indexes 0 and 1.
    steps_->addWidget(buildMailStep());
    steps_->addWidget(buildPostStep());
    root->addWidget(steps_);
}

// Builds what both steps share. The from parameter is a reference to the caller's member pointer,
// so mailFrom_ or postFrom_ is set in here. Grid rows 0 and 1 are used up and the callers continue
// at row 2. The picker comes back unconnected, since each step reloads a different list.
RechnungVersandAssistent::Step RechnungVersandAssistent::buildStep(int index, QLineEdit *&from) {
    const auto &[title, text, fromName, pickerName] = kSteps[index];
    auto *frame = new QGroupBox(QString::fromUtf8(title), this);
    frame->setObjectName(QStringLiteral("Steps(%1)").arg(index));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(wrappedLabel(frame, text), 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Rechnungsdatum ab"), frame), 1, 0);
    from = new QLineEdit(frame);
    from->setObjectName(QString::fromLatin1(fromName));
    from->setReadOnly(true);
    grid->addWidget(from, 1, 1);
    QToolButton *picker = pickerButton(frame, pickerName);
    grid->addWidget(picker, 1, 2);
    return {frame, grid, picker};
}

QWidget *RechnungVersandAssistent::buildMailStep() {
    auto [frame, grid, picker] = buildStep(0, mailFrom_);
    mailFromPicker_ = picker;
    printedInvoice_ =
        new QCheckBox(QStringLiteral("bereits gedruckte Rechnungen ignorieren"), frame);
    printedInvoice_->setObjectName(QStringLiteral("printed_invoice"));
    grid->addWidget(printedInvoice_, 2, 1, 1, 3);
    mailList_ = accounting::makeList(frame, "ListView1", columnTexts(&Column::caption));
    grid->addWidget(mailList_, 3, 0, 1, 4);
    btnMail_ = pushButton(frame, "btnMail", "E-Mail-Versand durchführen");
    btnPrintMailCopy_ = pushButton(frame, "btnPrintMailCopy", " Rechnungen drucken");
    btnPrintMailCopy_->setToolTip(
        QStringLiteral("Druckt die per E-Mail versendeten Rechnungen aus"));
    // Appears only once mailVersand has succeeded, as it prints copies of what was mailed.
    btnPrintMailCopy_->hide();
    btnPost_ = pushButton(frame, "btnPost", "Weiter zum Post-Versand");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnMail_);
    buttons->addWidget(btnPrintMailCopy_);
    buttons->addStretch(1);
    buttons->addWidget(btnPost_);
    grid->addLayout(buttons, 4, 0, 1, 4);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(3, 1);

    connect(mailFromPicker_, &QToolButton::clicked, this,
            [this] { pickDate(mailFrom_, &RechnungVersandAssistent::ladeMailListe); });
    // The slot ignores the signal's bool; ladeMailListe reads the checkbox itself, so it can serve
    // the picker and process as well.
    connect(printedInvoice_, &QCheckBox::toggled, this, &RechnungVersandAssistent::ladeMailListe);
    connect(btnMail_, &QPushButton::clicked, this, &RechnungVersandAssistent::mailVersand);
    connect(btnPrintMailCopy_, &QPushButton::clicked, this,
            [this] { rechnungenDrucken(mailList_); });
    connect(btnPost_, &QPushButton::clicked, this, &RechnungVersandAssistent::toPost);
    connect(mailList_, &QTreeWidget::itemDoubleClicked, this, [this] { openInvoice(mailList_); });
    return frame;
}

QWidget *RechnungVersandAssistent::buildPostStep() {
    auto [frame, grid, picker] = buildStep(1, postFrom_);
    postList_ = accounting::makeList(frame, "ListView2", columnTexts(&Column::caption));
    // Belongs with clickSorted in loadList, which leaves the order of this list to the clicked
    // header.
    installHeaderSortRule(postList_);
    grid->addWidget(postList_, 2, 0, 1, 4);
    QPushButton *print = pushButton(frame, "post_print_invoice", " Rechnungen drucken");
    print->setToolTip(QStringLiteral("Druckt die per E-Mail versendeten Rechnungen aus"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 4);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);

    // The picker isn't kept as a member, because setMailControlsEnabled locks only the controls of
    // the mail step.
    connect(picker, &QToolButton::clicked, this,
            [this] { pickDate(postFrom_, &RechnungVersandAssistent::ladePostListe); });
    connect(print, &QPushButton::clicked, this, [this] { rechnungenDrucken(postList_); });
    connect(postList_, &QTreeWidget::itemDoubleClicked, this, [this] { openInvoice(postList_); });
    return frame;
}

void RechnungVersandAssistent::onLoad() {
    const QDate now = today();
    // The first day of the same month one year back: 29 February leads to 1 February of the year
    // before. Keeping the day could give a date that doesn't exist.
    const QString start = QDate(now.year() - 1, now.month(), 1).toString(Qt::ISODate);
    mailFrom_->setText(start);
    postFrom_->setText(start);
}

void RechnungVersandAssistent::process() {
    steps_->setCurrentIndex(0);
    showWindow();
    // Loads from the date in mailFrom_, so that box must be filled by now.
    ladeMailListe();
}

int RechnungVersandAssistent::currentStep() const {
    return steps_->currentIndex();
}

// The checkbox chooses the versand state: checked sends versand[5]=ZT_IS_NOT_PRINTED_AND_MAILED,
// unchecked sends versand[3]=ZT_IS_NOT_MAILED. Number and name form a pair and have to be changed
// together.
void RechnungVersandAssistent::ladeMailListe() {
    if (printedInvoice_->isChecked())
        loadList(mailList_, mailFrom_->text(), QStringLiteral("5"),
                 QStringLiteral("ZT_IS_NOT_PRINTED_AND_MAILED"));
    else
        loadList(mailList_, mailFrom_->text(), QStringLiteral("3"),
                 QStringLiteral("ZT_IS_NOT_MAILED"));
}

void RechnungVersandAssistent::ladePostListe() {
    loadList(postList_, postFrom_->text(), QStringLiteral("6"),
             QStringLiteral("ZT_IS_NOT_PRINTED_AND_MAIL_UNPOSSIBLE"));
}

// Fetches the invoices from the start date on in one versand state and replaces the user's view of
// the list with them, sorted, aligned and checked.
void RechnungVersandAssistent::loadList(QTreeWidget *list, const QString &start,
                                        const QString &state, const QString &stateName) {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("RechnungController"),
                              QStringLiteral("getList"));
    request->addParameter(QStringLiteral("start"), start);
    request->addParameter(QStringLiteral("versand[") + state + u']', stateName);
    request->process();
    // Only the post list sorts by a clicked header; the mail list keeps column 0.
    const bool clickSorted = list == postList_;
    // The row key is rechnungsnr, while the first column shows rechnungnr_frei. Mailing, printing
    // and opening an invoice all work with the key, not with the number on screen.
    request->fillListView(list, columnTexts(&Column::field), QStringLiteral("rechnungsnr"),
                          clickSorted);
    if (!clickSorted)
        list->sortItems(0, Qt::AscendingOrder);
    // Alignment is a property of the single items, so it has to be set again after each fill.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setTextAlignment(accounting::Brutto,
                                                Qt::AlignRight | Qt::AlignVCenter);
    list->headerItem()->setTextAlignment(accounting::Brutto, Qt::AlignRight | Qt::AlignVCenter);
    // Each load checks the rows afresh, so rows the user had unchecked don't stay so after a new
    // date or a toggled checkbox.
    accounting::checkAll(list);
}

void RechnungVersandAssistent::pickDate(QLineEdit *box,
                                        void (RechnungVersandAssistent::*reload)()) {
    // A cancelled picker keeps the date and the list as they were.
    if (Module4::pickDateToTextBox(box, true))
        (this->*reload)();
}

// Covers what could change the mail list or its check marks; the buttons are handled separately.
void RechnungVersandAssistent::setMailControlsEnabled(bool enabled) {
    mailList_->setEnabled(enabled);
    mailFromPicker_->setEnabled(enabled);
    printedInvoice_->setEnabled(enabled);
}

// Sends the checked invoices in one request. On success the list stays locked with its check
// marks, because the print-copy button later takes its rows from exactly those marks.
void RechnungVersandAssistent::mailVersand() {
    const QStringList keys = accounting::checkedKeys(mailList_);
    if (keys.isEmpty()) {
        ZTBox().show(QStringLiteral("Es ist keine Rechnung ausgewählt."), ZTBox::vbExclamation,
                     QStringLiteral("Rechnungsversand"));
        return;
    }
    // Locked before the request, so the marks still match the keys already collected in case it
    // succeeds.
    setMailControlsEnabled(false);
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("RechnungController"),
                              QStringLiteral("sendRechnungen"));
    // All keys share one parameter: 12 and 15 are sent as "12;15".
    request->addParameter(QStringLiteral("rechnung_ids"), keys.join(u';'));
    request->process();
    // Success is judged by data in the reply, not just by the absence of an error. The message
    // below is limited to the case where no error was flagged either.
    if (!request->hasData) {
        // Nothing confirmed: the step stays as it was, to try again.
        if (!request->hasError)
            ZTBox().show(QStringLiteral("Der E-Mail-Versand wurde vom Server nicht bestätigt."),
                         ZTBox::vbExclamation, QStringLiteral("Rechnungsversand"));
        setMailControlsEnabled(true);
        return;
    }
    ZTBox().show(QStringLiteral("Anzahl der erfolgreich per E-Mail versandten Rechnungen"),
                 ZTBox::vbOKOnly, QStringLiteral("Rechnungsversand"),
                 request->getValue(QStringLiteral("Send")).toString());
    mailed_ = true;
    btnPrintMailCopy_->show();
    // Stays off after a success, so the same list can't be mailed a second time from this step.
    btnMail_->setEnabled(false);
}

// Doesn't depend on the mailing having taken place. The list is loaded at this point, so it
// reflects the server's state after any mailing.
void RechnungVersandAssistent::toPost() {
    steps_->setCurrentIndex(1);
    ladePostListe();
}

// Prints the checked rows of either list, with one call to Druckmodul for each group of keys.
void RechnungVersandAssistent::rechnungenDrucken(QTreeWidget *list) {
    const QString language = Druckmodul::languageOrDefault(QString());
    const QList<accounting::DispatchRow> rows = accounting::checkedDispatchRows(list);
    if (rows.isEmpty()) {
        ZTBox().show(QStringLiteral("Es ist keine Rechnung ausgewählt."), ZTBox::vbExclamation,
                     QStringLiteral("Rechnungsversand"));
        return;
    }
    // Each inner list becomes one print call. With rows 11, 12 and 13, printing as one document
    // gives a single call with "11;12;13"; otherwise letterGroups decides the split, and groups of
    // 11 and 12 and of 13 would give "11;12" and "13".
    QList<QStringList> letters;
    if (printsAsOneDocument()) {
        QStringList all;
        for (const accounting::DispatchRow &row : rows)
            all << row.key;
        letters.append(all);
    } else {
        letters = accounting::letterGroups(rows);
    }
    for (const QStringList &keys : letters)
        Druckmodul::druckRechnungPdf(Variant(keys.join(u';')), Variant(), language);
}

void RechnungVersandAssistent::openInvoice(const QTreeWidget *list) {
    // Without a selected row the key is empty and no window is opened.
    if (const QString key = accounting::selectedKey(list); !key.isEmpty())
        accounting::callWindow(QStringLiteral("new:showrechnung"), QStringLiteral("rechshow"),
                               Variant(key));
}
