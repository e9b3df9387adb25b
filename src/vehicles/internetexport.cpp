/*
 * Holds the export form from load to unload and turns whatever its controls show into one server
 * request when the run button is clicked. The constructor creates and connects the widgets, onLoad
 * fills them from the stored settings, and onUnload writes most of that state back. No separate
 * model exists: startExport and comparison read the widgets directly. The date filter is spread
 * over a check box, the scroll position of a small list and a date field, and it reaches the
 * server only while its box is checked. Success is judged by the status text in the first record
 * of the answer.
 */
#include "vehicles/internetexport.h"

#include "core/session.h"
#include "core/today.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/registry/registry.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"
#include "vehicles/marketplace.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Loading and saving must name the same section and keys, otherwise a stored value is not found
// again.
const QString kSection = QStringLiteral("Options");

} // namespace

internetexport::internetexport()
    : ZTWindow(QStringLiteral("internetexport"), {5400, 4200}) {
    using namespace forms;
    setWindowTitle(QStringLiteral("Export für Internetbörsen"));
    auto *outer = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("Optionen"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    outer->addWidget(frame);
    auto *grid = new QGridLayout(frame);

    user_ = lineBox(frame, QStringLiteral("Text2(0)"));
    password_ = lineBox(frame, QStringLiteral("Text2(1)"));
    password_->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(QStringLiteral("Benutzername"), frame), 0, 0);
    grid->addWidget(user_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Passwort"), frame), 1, 0);
    grid->addWidget(password_, 1, 1, 1, 3);
    auto *line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 2, 0, 1, 4);

    filterEz_ = checkBox(frame, QStringLiteral("filter_ez"), QStringLiteral("Erstzulassung"));
    condition_ = new QListWidget(frame);
    condition_->setObjectName(QStringLiteral("List1"));
    condition_->addItems(
        {QStringLiteral("<"), QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<>")});
    // One row high: the user scrolls it, the row at the top counts.
    condition_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Makes the scroll bar count rows instead of pixels, which comparison() relies on when it uses
    // the value as a row index. Counted in pixels, a value of 17 would be clamped to row 3 and
    // read as "<>".
    condition_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Needs the entries added above, since an empty list has no row to measure. The frame counts
    // twice, for the top and bottom edge: a row of 18 with a frame of 1 gives a height of 20.
    const int row = condition_->sizeHintForRow(0);
    condition_->setFixedHeight(row + 2 * condition_->frameWidth());
    condition_->setFixedWidth(condition_->fontMetrics().horizontalAdvance(QStringLiteral("<>")) +
                              condition_->verticalScrollBar()->sizeHint().width() + 24);
    // Locked and disabled, so the text changes only through onLoad and pickDate. A disabled field
    // still returns its text to startExport.
    date_ = lineBox(frame, QStringLiteral("Text1"), Look::Locked);
    date_->setEnabled(false);
    auto *dateButton = new QPushButton(frame);
    dateButton->setObjectName(QStringLiteral("Command1"));
    dateButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    dateButton->setToolTip(QStringLiteral("Datum wählen"));
    auto *ez = new QHBoxLayout;
    ez->addWidget(condition_);
    ez->addWidget(date_, 1);
    ez->addWidget(dateButton);
    grid->addWidget(filterEz_, 3, 0);
    grid->addLayout(ez, 3, 1, 1, 3);

    filterMandant_ =
        checkBox(frame, QStringLiteral("filter_mandant"), QStringLiteral("Nur eigene Fahrzeuge"));
    preselect_ =
        pushButton(frame, QStringLiteral("Command4"), QStringLiteral("Fremdfahrzeuge filtern"));
    grid->addWidget(filterMandant_, 4, 0, 1, 2);
    grid->addWidget(preselect_, 4, 2, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *run = pushButton(this, QStringLiteral("Command2"), QStringLiteral("Export starten"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    outer->addLayout(buttons);
    outer->addStretch();

    // Own vehicles only and the filter for other vehicles exclude each other. The signal comes
    // only when the state changes, so onLoad sets the button itself as well.
    connect(filterMandant_, &QCheckBox::toggled, this,
            [this](bool own) { preselect_->setEnabled(!own); });
    connect(dateButton, &QPushButton::clicked, this, &internetexport::pickDate);
    connect(preselect_, &QPushButton::clicked, this, &internetexport::showPreselection);
    connect(run, &QPushButton::clicked, this, &internetexport::startExport);
}

// Runs on the finished widgets. The password field is left as it was built.
void internetexport::onLoad() {
    user_->setText(getSetting(kSection, QStringLiteral("farvioUser")));
    // An empty text counts as nothing stored and leaves the box as built. Otherwise "1" checks it
    // and every other text unchecks it.
    const QString own = getSetting(kSection, QStringLiteral("farvioFilterMandant"));
    if (!own.isEmpty()) {
        filterMandant_->setChecked(own == u"1");
        preselect_->setEnabled(own != u"1");
    }
    const QString ez = getSetting(kSection, QStringLiteral("farvioFilterEZ"));
    if (!ez.isEmpty())
        filterEz_->setChecked(ez == u"1");
    // The date starts 182 days, about half a year, before today on each load, because it is not
    // among the saved settings. On day 200 of a year it falls on day 18.
    date_->setText(today().addDays(-182).toString(QStringLiteral("yyyy-MM-dd")));
    // Hiding is independent of enabling, so a later toggle of the check box cannot bring the
    // button back for a user without this right.
    if (!Module4::hasRight(Variant(QStringLiteral("10100"))))
        preselect_->hide();
}

// Both filters are written as "1" or "0", never as an empty text, so the next load finds a
// definite state. Date and comparison are not kept.
void internetexport::onUnload() {
    saveSetting(kSection, QStringLiteral("farvioUser"), user_->text());
    saveSetting(kSection, QStringLiteral("farvioFilterMandant"),
                filterMandant_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    saveSetting(kSection, QStringLiteral("farvioFilterEZ"),
                filterEz_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// The selection plays no part here. Clamping to 0..3 keeps item() from returning null; scrolled
// down by two rows, the value 2 gives ">".
QString internetexport::comparison() const {
    // Scrolled by whole rows: the scroll position is the top row.
    const int top = qBound(0, condition_->verticalScrollBar()->value(), condition_->count() - 1);
    return condition_->item(top)->text();
}

// An empty result leaves the earlier date standing, so the field is never blanked from here.
void internetexport::pickDate() {
    const QString chosen = Module4::pickDate();
    if (!chosen.isEmpty())
        date_->setText(chosen);
}

// Nothing comes back to this window from the form it opens, and startExport adds no parameter for
// it.
void internetexport::showPreselection() {
    shell::showWebModule({.module = QStringLiteral("InternetExport"),
                          .action = QStringLiteral("showPreSelectForm"),
                          .modal = true,
                          .title = shell::translate(QStringLiteral("Export einschränken")),
                          .sharedWindow = true});
}

// The request is named first, then given its parameters, then processed; its result is read
// straight afterwards. It ends in one of three ways: no record, status "OK", or another status
// shown to the user.
void internetexport::startExport() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("InternetExport"),
                              QStringLiteral("doExport"));
    request->addParameter(QStringLiteral("benutzername"), user_->text());
    request->addParameter(QStringLiteral("passwort"), password_->text());
    // Date and comparison travel together or not at all, as neither means anything to the filter
    // alone.
    if (filterEz_->isChecked()) {
        request->addParameter(QStringLiteral("erstzulassung"), date_->text());
        request->addParameter(QStringLiteral("ezcondition"), comparison());
    }
    // Unchecked is expressed by leaving the parameter out, not by sending "0".
    if (filterMandant_->isChecked())
        request->addParameter(QStringLiteral("filter_mandant"), QStringLiteral("1"));
    request->process();
    if (!request->hasData || !request->dataset || request->dataset->RecordCount() == 0) {
        // A failure the request object has shown needs no second word.
        if (!request->failureShown)
            ZTBox().show(QStringLiteral("Der Server hat den Export nicht bestätigt."),
                         ZTBox::vbOKOnly | ZTBox::vbCritical, QStringLiteral("Fehler"));
        // Without a record there is no status to read below.
        return;
    }
    request->dataset->MoveFirst();
    // The match is exact: an empty status or "ok" in small letters counts as refused, and the text
    // is appended to the message.
    const QString status = request->dataset->text(QStringLiteral("status"));
    // A refused export is reported, not passed over in silence.
    if (status == u"OK")
        ZTBox().show(QStringLiteral("Die Daten wurden erfolgreich an ") +
                     vehicles::marketplaceName() + QStringLiteral(" übertragen."));
    else
        ZTBox().show(QStringLiteral("Der Export wurde nicht ausgeführt: ") + status,
                     ZTBox::vbOKOnly | ZTBox::vbCritical, QStringLiteral("Fehler"));
}
