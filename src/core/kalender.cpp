/*
 * Shows a calendar dialog that exchanges its date as text with the main window's tag. The
 * constructor takes the start text from the tag and empties it, Init() can then replace the start,
 * and showModal() runs the window. A button sets result_ and ending_ before closing, and done()
 * writes result_ back to the tag. One shared window at a time is handed out by instance(), and it
 * deletes itself on closing.
 */
#include "core/kalender.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/zttranslator.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

Kalender::ShowHook &showHook() {
    static Kalender::ShowHook hook;
    return hook;
}

// The QPointer turns null by itself when the window is destroyed, so instance() never hands out a
// dead one.
QPointer<Kalender> &shared() {
    static QPointer<Kalender> window;
    return window;
}

// 15 twips make one pixel at 96 dpi; adding 7 rounds to the nearest for sizes from zero up: 645
// gives 43, 652 still 43, 653 gives 44.
int px(int twips) {
    return (twips + 7) / 15;
}

QString mainTag() {
    HauptInterface *haupt = mainWindow();
    return haupt ? haupt->tag() : QString();
}

void setMainTag(const QString &text) {
    if (HauptInterface *haupt = mainWindow())
        haupt->setTag(text);
}

// "-" is what the clear button returns, so a cleared field counts as having no date. A false
// answer guarantees that readDate() yields a value, which setStart() relies on.
bool noStart(const Variant &value) {
    const QString text = value.toString().trimmed();
    return text.isEmpty() || text == u'-' || !Kalender::readDate(value);
}

QWidget *ownerWidget() {
    HauptInterface *haupt = mainWindow();
    return haupt ? haupt->widget() : nullptr;
}

} // namespace

// Hands back the previous hook, so that a caller can restore it.
Kalender::ShowHook Kalender::setShowHook(ShowHook hook) {
    return std::exchange(showHook(), std::move(hook));
}

// The first pattern that fits decides: "31.02.2024" has the German shape but is no day, so the
// answer is empty and the locale formats are not tried.
std::optional<QDate> Kalender::readDate(const Variant &value) {
    if (value.kind() == Variant::Kind::Date) {
        const QDate d = value.toDateTime().date();
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    if (!value.isText())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;

    // Year, month and day, optionally followed by a time.
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    // German day, month and year; a two-digit year below 30 is 20xx.
    static const QRegularExpression german(QStringLiteral(
        "^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})(?: \\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    if (const auto m = iso.match(text); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    if (const auto m = german.match(text); m.hasMatch()) {
        int year = m.captured(3).toInt();
        // Judged by the digits written, not the value: "29" becomes 2029 and "30" becomes 1930,
        // while "0029" stays year 29.
        if (m.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900;
        const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    const QLocale locale;
    for (const auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        QDate d = locale.toDate(text, format);
        if (!d.isValid())
            continue;
        // Two-digit years read as 19xx; below 30 they are meant as 20xx.
        if (!locale.dateFormat(format).contains(QStringLiteral("yyyy")) && d.year() < 1930)
            d = d.addYears(100);
        return d;
    }
    return std::nullopt;
}

Kalender::Kalender(QWidget *parent)
    : QDialog(parent ? parent : ownerWidget(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                   Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Kalender"));
    setWindowTitle(QStringLiteral("Kalender"));
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("Calendar1"));
    calendar_->setGridVisible(true);

    struct ButtonSpec {
        const char *name;
        int left, width;
        const char *tip;
        QStyle::StandardPixmap icon;
    };
    // The order is the one on screen and the one the indexes into buttons below depend on; the
    // names do not follow it, as Command4 comes before Command3.
    const ButtonSpec specs[] = {
        {"Command1", 120, 645, "OK", QStyle::SP_DialogOkButton},
        {"Command2", 960, 735, "Abbrechen", QStyle::SP_DialogCancelButton},
        {"Command4", 1920, 645, "Heutiges Datum", QStyle::SP_BrowserReload},
        {"Command3", 2880, 645, "Datumsfeld leeren", QStyle::SP_DialogDiscardButton},
    };
    // The calendar on top, the four buttons in a row under it.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(px(120), 0, 0, 0);
    row->setSpacing(px(195));
    QToolButton *buttons[4] = {};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(specs[i].name));
        b->setMinimumSize(px(specs[i].width), px(465));
        b->setIcon(style()->standardIcon(specs[i].icon));
        b->setToolTip(QString::fromUtf8(specs[i].tip));
        row->addWidget(b);
        buttons[i] = b;
    }
    row->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(30), 0, 0, px(90));
    layout->setSpacing(px(90));
    layout->addWidget(calendar_, 1);
    layout->addLayout(row);
    clear_ = buttons[3];
    connect(buttons[0], &QToolButton::clicked, this, [this] {
        // ISO text reads back through readDate() under any locale. It must be set before accept(),
        // which runs done() and so passes result_ on.
        result_ = calendar_->selectedDate().toString(QStringLiteral("yyyy-MM-dd"));
        ending_ = Ending::Chosen;
        accept();
    });
    // Enter (or a double click) on a day takes it, as OK does.
    connect(calendar_, &QCalendarWidget::activated, buttons[0], &QToolButton::click);
    // Leaves result_ and ending_ alone: the start text goes back, and done() records the
    // cancelling.
    connect(buttons[1], &QToolButton::clicked, this, &Kalender::reject);
    connect(buttons[2], &QToolButton::clicked, this,
            [this] { calendar_->setSelectedDate(QDate::currentDate()); });
    connect(clear_, &QToolButton::clicked, this, [this] {
        result_ = QStringLiteral("-");
        ending_ = Ending::Cleared;
        accept();
    });

    if (const auto &t = session().translator)
        t->translateForm(this);
    layout->activate();
    // 293 by 246 pixels, or more where the layout needs it. Measured after the translation, whose
    // texts may need other room.
    setFixedSize(QSize(px(4395), px(3690)).expandedTo(layout->totalMinimumSize()));

    // Read before the tag is emptied below; kept in result_ too, so cancelling restores it.
    const QString start = mainTag();
    clear_->hide();
    setStart(Variant(start));
    result_ = start;
    setMainTag(QString());
}

// Ask for the window anew for each use: after closing, an old pointer is no longer valid.
Kalender *Kalender::instance() {
    if (!shared()) {
        shared() = new Kalender;
        shared()->setAttribute(Qt::WA_DeleteOnClose);
    }
    return shared();
}

void Kalender::setStart(const Variant &start) {
    calendar_->setSelectedDate(noStart(start) ? QDate::currentDate() : *readDate(start));
}

// Without a usable start, the caller's own variable is overwritten with today in the locale's
// short format; hence the copy taken first.
void Kalender::Init(Variant &datum, bool canDelete, const QString &title) {
    setWindowTitle(translateText(title));
    clear_->setVisible(canDelete);
    const Variant given = datum;
    if (noStart(datum)) {
        datum = Variant(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        calendar_->setSelectedDate(QDate::currentDate());
    } else {
        setStart(datum);
    }
    // Cancel hands back what the caller gave, never the replacement.
    result_ = given.toString();
    setMainTag(QString());
}

QDate Kalender::date() const {
    return calendar_->selectedDate();
}

bool Kalender::clearOffered() const {
    // isVisible() would also be false while the dialog itself is not yet shown; isHidden() tells
    // only whether the button was hidden.
    return !clear_->isHidden();
}

// With a hook set, open() returns at once and the hook drives the window, which it may close or
// even destroy; self notices that. Otherwise exec() blocks until the end. A window from instance()
// may be gone on return, so read the result from the main window's tag.
void Kalender::showModal() {
    if (showHook()) {
        QPointer<Kalender> self = this;
        open();
        showHook()(*this);
        if (self && self->isVisible())
            self->reject();
        return;
    }
    exec();
}

// OK, clearing and cancelling all end here.
void Kalender::done(int r) {
    // The next use of the shared window loads afresh, even before this one
    // is gone.
    if (shared() == this)
        shared() = nullptr;
    if (ending_ == Ending::Open)
        ending_ = Ending::Cancelled;
    // Set before the base class ends the dialog, so that whoever waits for the end already finds
    // the result.
    setMainTag(result_);
    QDialog::done(r);
}
