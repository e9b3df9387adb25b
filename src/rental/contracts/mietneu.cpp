/*
 * Sets up the contract form and handles its option groups, calendars and components page. The
 * constructor builds the controls before it connects them; onLoad fills in the defaults later, so
 * the options it chooses already run their rules. A date chosen in a calendar goes into mietbeginn
 * or mietende, and the days between the two choose the period option, whose rule follows in turn.
 * Dates set by code through setCalendar stay out of that path.
 */
#include "rental/contracts/mietneu.h"

#include "core/betraganzeige.h"
#include "core/dialog.h"
#include "core/eingabeart.h"
#include "core/session.h"
#include "core/zttranslator.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/registry/registry.h"
#include "platform/webview/webview.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"
#include "shell/startup.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// A stored list index; anything that is no entry of the list selects entry 0.
int storedIndex(const QString &key, int count) {
    bool ok = false;
    // With three entries, "2" gives 2, while "3", "-1", "abc" and an empty setting give 0.
    const int i = getSetting(QStringLiteral("Options"), key).trimmed().toInt(&ok);
    return ok && i >= 0 && i < count ? i : 0;
}

} // namespace

Mietneu::Mietneu()
    : ZTWindow(QStringLiteral("Mietneu"), {16500, 11500})
    , ContractMask(Look::NewContract) {
    setWindowTitle(QString::fromUtf8("Neuer Mietvertrag"));
    keepFreshState();
    buildControls();
    ListView3->setHeaderLabels({QStringLiteral("Mietbeginn"), QStringLiteral("Mietende"),
                                QStringLiteral("Mieter"), QStringLiteral("Vermieter"),
                                QStringLiteral("Nr")});
    ListView3->header()->resizeSection(4, Module4::twipsToPixelX(500));
    connectHandlers();
}

Mietneu::~Mietneu() = default;

void Mietneu::connectHandlers() {
    // Connected to toggled, not clicked, so a choice made by code runs the rule as well. The
    // button that goes off signals too, hence the test of "on"; choosing an option that is already
    // on signals nothing and runs no rule.
    const auto onChoice = [this](const QList<QRadioButton *> &group, void (Mietneu::*rule)(int)) {
        for (int i = 0; i < group.size(); ++i)
            connect(group[i], &QRadioButton::toggled, this, [this, rule, i](bool on) {
                if (on)
                    (this->*rule)(i);
            });
    };
    onChoice(zeitraum, &Mietneu::zeitraumClick);
    onChoice(kmbegr_ja_nein, &Mietneu::kmbegrClick);
    onChoice(teilrech_ja_nein, &Mietneu::teilrechClick);
    onChoice(lastschrift_ja_nein, &Mietneu::lastschriftClick);
    onChoice(versicherung_ja_nein, &Mietneu::versicherungClick);

    connect(TabStrip2, &QTabBar::currentChanged, this, &Mietneu::tabClicked);
    for (QLineEdit *field : {mietpreis, inclkm, kmextra})
        field->installEventFilter(this);
    // Deductibles are amounts as in the offer: a digits-only box dropped a
    // typed decimal comma, so "500,00" went out as 50000.
    Module4::setArt(sb_kasko, Module4::Art::Waehrung);
    Module4::setArt(sb_haftpflicht, Module4::Art::Waehrung);
    // Amounts typed as a German user writes them ("1.234,50"); "1.234" could
    // be two and is refused before the save.
    for (QLineEdit *amount : {mietpreis, kmextra, kaution, wbw})
        Module4::setBetragsfeld(amount);

    connect(Command13, &QToolButton::clicked, this, [this] { rechnungTagStep(-1); });
    connect(Command16, &QToolButton::clicked, this, [this] { rechnungTagStep(1); });
    connect(Command1, &QToolButton::clicked, this, &Mietneu::vertragsdatumPick);
    connect(Command2, &QToolButton::clicked, this, &Mietneu::stornoPick);
    connect(btn_tarif, &QToolButton::clicked, this, &Mietneu::btnTarifClick);
    connect(btn_select_kunde, &QToolButton::clicked, this, &Mietneu::btnSelectKundeClick);
    connect(btn_add_kunde, &QToolButton::clicked, this, &Mietneu::btnAddKundeClick);
    connect(mv_kd_abweichend, &QCheckBox::toggled, this, &Mietneu::kdAbweichendToggled);
    connect(btn_add_mietbaustein, &QToolButton::clicked, this, &Mietneu::addMietbaustein);
    connect(select_truck, &QToolButton::clicked, this, &Mietneu::selectTruckClick);
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction *a) { toolbarClick(a->objectName()); });

    for (DateEdit *calendar : {Calendar1, Calendar2})
        connect(calendar, &QDateEdit::dateChanged, this,
                [this, calendar] { calendarChosen(calendar); });

    connect(btnVermieterSelect, &QToolButton::clicked, this, [this] {
        // When nothing was chosen, the lessor shown stays.
        const Variant chosen = Module4::selectUserMandant(this);
        if (SelectionArray::isChosen(chosen))
            mandant->setText(SelectionArray::label(chosen));
    });
    // Captured by copy in the connections below, because this local lambda is gone when the method
    // returns while the clicks come later.
    const auto pickInto = [this](QLineEdit *target, Variant (*picker)(QWidget *)) {
        Module4::takeChoice(target, picker(this));
    };
    connect(btn_getmandant_standort, &QToolButton::clicked, this,
            [this, pickInto] { pickInto(id_standort, &Module4::selectUserStandort); });
    connect(btn_id_standort_out_geplant, &QToolButton::clicked, this,
            [this, pickInto] { pickInto(id_standort_out_geplant, &Module4::selectStandort); });
    connect(btn_id_standort_in_geplant, &QToolButton::clicked, this,
            [this, pickInto] { pickInto(id_standort_in_geplant, &Module4::selectStandort); });
}

void Mietneu::onLoad() {
    // The dictionary has run over the form already; texts set here pass it
    // one by one.
    labelNetto->setText(translateText(session().vatInclusive ? QStringLiteral("(brutto)")
                                                             : QStringLiteral("(netto)")));
    showBausteine(QStringLiteral("id=0"));
    StartUp::fillLanguages(ReportLanguage);
    ReportSelect->setCurrentIndex(0);
    mv_waehrung->setCurrentIndex(storedIndex(QStringLiteral("Waehrung"), mv_waehrung->count()));
    mv_language->setCurrentIndex(storedIndex(QStringLiteral("mv_language"), mv_language->count()));
    // The calendars are set silently, so calendarChosen does not copy the date: mietbeginn is
    // written separately below, and mietende is not filled here.
    setCalendar(Calendar1, today());
    setCalendar(Calendar2, today());
    chooseOption(versicherung_ja_nein, 1);
    mietbeginn->setText(today());
    mandant->setText(session().mandantName);
    // The tag carries the location's id, the text its label; the two describe the same location
    // and must be changed together.
    setControlTag(id_standort, settingsStore().text(QStringLiteral("User:id_standort")));
    id_standort->setText(settingsStore().text(QStringLiteral("User:standort_label")));
    vertragsdatum->setText(today());
    chooseOption(teilrech_ja_nein, 1);
    TabStrip2->setCurrentIndex(0);
}

void Mietneu::placeOnShow() {
    QWidget *f = frame();
    // A maximized or minimized frame goes back to normal size first, so that the move places the
    // normal window.
    if (f->isMaximized() || f->isMinimized())
        f->showNormal();
    f->move(0, 0);
}

// --- option groups -----------------------------------------------------------

void Mietneu::chooseOption(const QList<QRadioButton *> &group, int index) {
    // An index outside the group changes nothing; the present choice stays.
    if (index >= 0 && index < group.size())
        group[index]->setChecked(true);
}

void Mietneu::clearOptions(const QList<QRadioButton *> &group) {
    if (group.isEmpty())
        return;
    // The first button's group is taken for the whole list, and entries are used without a null
    // test, so the list must have no gaps.
    QButtonGroup *buttons = group.first()->group();
    const bool exclusive = buttons && buttons->exclusive();
    if (buttons)
        buttons->setExclusive(false);
    // No rule runs here: the handlers connected to the groups ignore a button that goes off.
    for (QRadioButton *r : group)
        r->setChecked(false);
    if (buttons)
        buttons->setExclusive(exclusive);
}

std::optional<int> Mietneu::chosenOption(const QList<QRadioButton *> &group) {
    // Option 0 is a real choice, so callers test whether there is a value, not whether it is 0.
    for (int i = 0; i < group.size(); ++i)
        if (group[i]->isChecked())
            return i;
    return std::nullopt;
}

// --- calendars -----------------------------------------------------------------

void Mietneu::setCalendar(DateEdit *calendar, const QString &isoDate) {
    // Blocks dateChanged until the method returns; otherwise setValue would run calendarChosen and
    // overwrite the contract's dates and period.
    const QSignalBlocker quiet(calendar);
    // Only the first ten characters count, so a time after the date is dropped. Empty or
    // unreadable text empties the calendar.
    const QDate d = QDate::fromString(isoDate.left(10), QStringLiteral("yyyy-MM-dd"));
    calendar->setValue(d.isValid() ? std::optional<QDate>(d) : std::nullopt);
}

void Mietneu::calendarChosen(DateEdit *calendar) {
    const std::optional<QDate> chosen = calendar->value();
    if (!chosen)
        return;
    const QString text = chosen->toString(QStringLiteral("yyyy-MM-dd"));
    if (calendar == Calendar1) {
        mietbeginn->setText(text);
        // Without an end there is no length yet, so the period option stays until one is chosen.
        if (mietende->text().isEmpty())
            return;
    } else {
        mietende->setText(text);
    }
    // Both dates are read from the text fields, which hold the contract's values even where a
    // calendar was not used. If either is not a full date, the period stays as it is.
    const QDate begin = QDate::fromString(mietbeginn->text(), QStringLiteral("yyyy-MM-dd"));
    const QDate end = QDate::fromString(mietende->text(), QStringLiteral("yyyy-MM-dd"));
    if (!begin.isValid() || !end.isValid())
        return;
    const qint64 days = begin.daysTo(end);
    // From the 1st to the 8th of a month is 7 days and gives option 1; 6 days give 0, 30 still
    // give 1 and 31 give 2. An end before the start is negative and gives 0.
    chooseOption(zeitraum, days > 30 ? 2 : days > 6 ? 1 : 0);
}

// --- header pickers and the components page ------------------------------------

void Mietneu::vertragsdatumPick() {
    Module4::pickDateToTextBox(vertragsdatum);
}

void Mietneu::stornoPick() {
    Module4::takeChoice(id_stornobedingungen, Module4::selectStornoOption(this));
}

void Mietneu::showBausteine(const QString &params) {
    sharedConsumer().getInstance()->displayWeb(web_mietbausteine, QStringLiteral("Mietvertrag"),
                                               QStringLiteral("getBausteineTab"), params);
}

void Mietneu::addMietbaustein() {
    // The function called belongs to the page that showBausteine loads, so that page has to be
    // there first.
    web_mietbausteine->evaluate(QStringLiteral("showBausteinSelector();"));
}

bool Mietneu::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn &&
        (watched == mietpreis || watched == inclkm || watched == kmextra)) {
        // From the event loop: a box shown inside the focus change would
        // hand the focus back to the field and ask again.
        QPointer<QWidget> field = static_cast<QWidget *>(watched);
        // The field is held in a QPointer because it may be destroyed before the timer fires; with
        // the form as context, the call is dropped when the form itself goes.
        QTimer::singleShot(0, this, [this, field] {
            if (field)
                priceFieldEntered(field);
        });
    }
    // The focus event is passed on, not consumed, so the field still takes the focus normally.
    return ZTWindow::eventFilter(watched, event);
}
