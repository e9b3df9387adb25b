// The small handlers of the contract mask: pickers, the "?" buttons, the
// billing recipient, the invoice day, the calendars and the placement.

#include "rental/contracts/mietverwaltung.h"

#include "rental/contracts/mietneu.h"

#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "net/datenteile.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/transaction.h"
#include "net/web/webmodul.h"
#include "platform/webview/webview.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// Wires the buttons, the check box and the calendars of the contract mask to small handlers that
// read the fields at the moment of the click. Pickers hand their result to a line edit through
// this helper, while the "?" buttons pass a record number on to another window. The billing
// recipient takes the longest path: the main window's tag carries the choice back, a server
// transaction fetches the address, and its rows fill the mask. That handler does nothing while
// wirdGeladen is set.
void pickInto(QWidget *caller, QLineEdit *field, Variant (*picker)(QWidget *)) {
    Module4::takeChoice(field, picker(caller));
}

// A shared window of another subsystem by its registry name.
void showRecord(const char *window, const char *operation, const QString &id, const char *caption) {
    // A field that holds no id, for instance an empty one, ends here silently; a valid id whose
    // window has no such operation gets a message instead.
    if (!windows::parseId(Variant(id.trimmed())))
        return;
    if (!windows::hasOperation(QLatin1String(window), QLatin1String(operation))) {
        shell::notAvailable(QString::fromUtf8(caption));
        return;
    }
    windows::call(QLatin1String(window), QLatin1String(operation), Variant(id.trimmed()));
}

} // namespace

// Meant to run once per mask: a second call would connect the lambdas again, and each click on a
// day button would then step twice.
void Mietverwaltung::connectMask() {
    connect(btn_getmandant_standort, &QToolButton::clicked, this,
            [this] { pickInto(this, id_standort, &Module4::selectUserStandort); });
    connect(btn_id_standort_out_geplant, &QToolButton::clicked, this,
            [this] { pickInto(this, id_standort_out_geplant, &Module4::selectStandort); });
    connect(btn_id_standort_in_geplant, &QToolButton::clicked, this,
            [this] { pickInto(this, id_standort_in_geplant, &Module4::selectStandort); });
    connect(btn_storbo_select, &QToolButton::clicked, this,
            [this] { pickInto(this, id_stornobedingungen, &Module4::selectStornoOption); });
    connect(btn_tarif, &QToolButton::clicked, this,
            [this] { pickInto(this, id_tarif, &Module4::selectMiettarif); });
    connect(Command1, &QToolButton::clicked, this, &Mietverwaltung::showEmployee);
    connect(Command5, &QToolButton::clicked, this, [this] {
        showRecord("Fahrzeugverwaltung", "showFz", internefznr->text(), "Fahrzeug");
    });
    connect(Command6, &QToolButton::clicked, this,
            [this] { showRecord("kundenform", "showClient", kundennr->text(), "Kunde"); });
    // QCheckBox::clicked comes from the user's click and not from setChecked, so filling the mask
    // in code does not open the customer picker.
    connect(mv_kd_abweichend, &QCheckBox::clicked, this, &Mietverwaltung::kdAbweichendClick);
    connect(Command8, &QToolButton::clicked, this, [this] { rechnungTagStep(-1); });
    connect(Command9, &QToolButton::clicked, this, [this] { rechnungTagStep(1); });
    // The calendars only show the period.
    for (DateEdit *calendar : {Calendar1, Calendar2})
        connect(calendar, &QDateEdit::dateChanged, this, [this, calendar] {
            // A changed date is answered by setting the calendar again from its text field,
            // mietbeginn for Calendar1 and mietende for Calendar2, so the text fields stay the
            // source.
            Mietneu::setCalendar(calendar, (calendar == Calendar1 ? mietbeginn : mietende)->text());
        });
    connect(btn_add_mietbaustein, &QToolButton::clicked, this, [this] {
        // The script calls a function of the loaded page, so it is sent only once the wait reports
        // success.
        if (web_mietbausteine->waitForLoad())
            web_mietbausteine->evaluate(QStringLiteral("showBausteinSelector();"));
    });
}

// The id comes from the tag of sachbearbeiter, which showmietvertrag sets from the record, and not
// from the visible text.
void Mietverwaltung::showEmployee() {
    const std::optional<qint64> id = windows::parseId(Variant(controlTag(sachbearbeiter)));
    if (!id)
        return;
    // The cursor position is in screen pixels; it is converted to twips below, and y is passed
    // before x.
    const QPoint at = QCursor::pos();
    WebModul::instance()->showWebModule(
        QStringLiteral("MitarbeiterController"), QStringLiteral("showInfo"), false,
        QStringLiteral("id_mitarbeiter=") + QString::number(*id), QStringLiteral("Mitarbeiter"),
        Variant(3500), Variant(3500), Variant(), Variant(true),
        Variant(Module4::pixelToTwipsY(at.y())), Variant(Module4::pixelToTwipsX(at.x())));
}

void Mietverwaltung::rechnungTagStep(int delta) {
    bool ok = false;
    int day = rechnung_tag->text().trimmed().toInt(&ok);
    if (!ok) {
        // An empty day (or no number) starts at the end it steps towards.
        rechnung_tag->setText(delta < 0 ? QStringLiteral("31") : QStringLiteral("1"));
        return;
    }
    // The day runs in a circle: 31 plus 1 gives 32 and becomes 1, 1 minus 1 gives 0 and becomes
    // 31. The tests match exactly 0 and 32, which suits steps of one from a day between 1 and 31.
    day += delta;
    if (day == 0)
        day = 31;
    else if (day == 32)
        day = 1;
    rechnung_tag->setText(QString::number(day));
}

void Mietverwaltung::kdAbweichendClick(bool checked) {
    if (wirdGeladen)
        return;
    if (!checked) {
        kdAbweichendClicked(false);
        return;
    }
    // A recipient number already in the mask is kept, and no picker opens.
    if (!mv_kdnr_abweichend->text().isEmpty())
        return;
    HauptInterface *haupt = mainWindow();
    // The tag is the return channel of the picker. It is emptied first, because an old value left
    // in it would be read below as a fresh choice.
    if (haupt)
        haupt->setTag(QString());
    windows::open(QStringLiteral("Kundenauswahl"));
    const QString picked = haupt ? haupt->tag() : QString();
    // Without a recipient, chosen or read, the box claims none.
    const auto noRecipient = [this] {
        kdAbweichendClicked(false);
        // The box is reset with its signals blocked, so nothing connected to it reacts a second
        // time.
        const QSignalBlocker quiet(mv_kd_abweichend);
        mv_kd_abweichend->setChecked(false);
    };
    if (picked.isEmpty()) {
        noRecipient();
        return;
    }
    // Only the part before the first "#" is sent as the number: "12#Name" gives "12".
    transaction(QStringLiteral("150"), picked.section(u'#', 0, 0), QString(), QString());
    if (transactionError()) {
        noRecipient();
        return;
    }
    if (haupt)
        haupt->setMousePointer(0);
    // The rows read below exist only after this split, and each is found by its position in the
    // reply, so the numbers must follow the server's order.
    splitDatenteile();
    mv_rechnungan_firma->setPlainText(datenteileRow(0));
    mv_rechnungan_strasse->setText(datenteileRow(1));
    mv_rechnungan_plz->setText(datenteileRow(2));
    mv_rechnungan_ort->setText(datenteileRow(3));
    mv_rechnungan_land->setText(datenteileRow(7));
    mv_kdnr_abweichend->setText(datenteileRow(16));
    mv_rechnungan_freiekdnr->setText(datenteileRow(22));
    mv_maut_abweichend->setEnabled(true);
    mv_maut_abweichend->setChecked(true);
}

void Mietverwaltung::placeOnShow() {
    QWidget *f = frame();
    // The frame goes back to its normal size first, because the centring below works with its
    // width and height.
    if (f->isMaximized() || f->isMinimized())
        f->showNormal();
    HauptInterface *haupt = mainWindow();
    QWidget *area = f->parentWidget() ? f->parentWidget() : (haupt ? haupt->widget() : nullptr);
    if (!area)
        return;
    // 250 twips at 1440 to the inch, in whole pixels: at 96 dpi this gives 16. An area 1000 high
    // and a frame 600 high then give a top of 500 - 16 - 300 = 184, and qMax stops a larger frame
    // from starting at a negative position.
    const int above = 250 * logicalDpiY() / 1440;
    f->move(qMax(0, area->width() / 2 - f->width() / 2),
            qMax(0, area->height() / 2 - above - f->height() / 2));
}
