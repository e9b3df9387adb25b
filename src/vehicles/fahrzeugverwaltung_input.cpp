// What the vehicle form lets users type: key filters, Enter as search, kW
// and PS filling each other, the net-price check, the tyre grid's shading
// and the running costs with their period conversion.

#include "vehicles/fahrzeugverwaltung.h"

#include "core/betraganzeige.h"
#include "core/eingabeart.h"
#include "core/module4_amounts.h"
#include "core/ztbox.h"
#include "platform/widgets/focusguard.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>

#include <cmath>
#include <limits>

namespace {

struct Filter {
    const char *box;
    Module4::Art kind;
};

const Filter kFilters[] = {
    {"fznr", Module4::Art::Ziffern},
    {"km", Module4::Art::Ziffern},
    {"kw", Module4::Art::Ziffern},
    {"ps", Module4::Art::Ziffern},
    {"skl", Module4::Art::Emissionsklasse},
    {"anzahlvb", Module4::Art::Ziffern},
    {"tankvolumen", Module4::Art::Ziffern},
    {"tankvolumen_adblue", Module4::Art::Ziffern},
    {"aggregat_betriebsstunden", Module4::Art::Ziffern},
    {"aggregat_betrieb_diesel", Module4::Art::Ziffern},
    {"aggregat_betrieb_elektro", Module4::Art::Ziffern},
    {"sollkonto", Module4::Art::Ziffern},
    {"habenkonto", Module4::Art::Ziffern},
    {"netto", Module4::Art::Waehrung},
    {"ek", Module4::Art::Waehrung},
    {"vkhandel", Module4::Art::Waehrung},
    {"kalk_ek_fzg", Module4::Art::Waehrung},
    {"kalk_ek_aufbau", Module4::Art::Waehrung},
    {"kalk_ek_montage", Module4::Art::Waehrung},
    {"ueberfuehrung", Module4::Art::Waehrung},
    {"sonstkosten", Module4::Art::Waehrung},
    {"gesamtek", Module4::Art::Waehrung},
    {"kalk_restwert", Module4::Art::Waehrung},
};

const char *const kSearchFields[] = {"fznr", "fznr2",   "fzaufbau",   "kennzeichen",
                                     "idnr", "briefnr", "vorgangsnr", "kostenstelle"};

const char *const kRunningCosts[] = {
    "kalk_lfd_fzg",     "kalk_lfd_aufbau",      "kalk_lfd_steuer", "kalk_lfd_versicherung",
    "kalk_lfd_wartung", "kalk_lfd_wartungkalk", "kalk_lfd_reifen", "kalk_lfd_fix"};

// The twenty tyre positions and the spare wheel.
QStringList tyreBoxes() {
    QStringList names;
    for (const char *axle : {"va1", "va2", "ha1", "ha2", "ha3"})
        for (const char *wheel : {"l1", "l2", "r1", "r2"})
            names << QStringLiteral("reifen_%1_%2").arg(QLatin1String(axle), QLatin1String(wheel));
    names << QStringLiteral("reifen_reserve1");
    return names;
}

// A power box's number as its kind reads it ("75,5" as a load may bring it),
// rounded to a whole number with ties to the even one; none beyond 32 bits.
std::optional<qint32> powerValue(const QLineEdit *box) {
    const std::optional<qint64> scaled = Module4::lies(box).betrag();
    if (!scaled)
        return std::nullopt;
    const double whole = std::nearbyint(double(*scaled) / 10000.0);
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(whole);
}

// A decimal of our own: mantissa and the count of decimals, exact.
struct Decimal {
    __int128 mantissa = 0;
    int scale = 0;
};

__int128 power10(int n) {
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// 1 / n with 15 significant digits (n from 2 to 99), rounded half up.
Decimal reciprocal(int n) {
    const int scale = n < 10 ? 15 : 16;
    return {(power10(scale) * 2 / n + 1) / 2, scale};
}

// The product rounded to hundredths, ties to the even digit.
qint64 hundredthsHalfEven(const Decimal &d) {
    if (d.scale <= 2)
        return qint64(d.mantissa * power10(2 - d.scale));
    const __int128 unit = power10(d.scale - 2);
    const bool negative = d.mantissa < 0;
    const __int128 m = negative ? -d.mantissa : d.mantissa;
    __int128 q = m / unit;
    const __int128 rest = m % unit;
    if (rest * 2 > unit || (rest * 2 == unit && q % 2 == 1))
        ++q;
    return qint64(negative ? -q : q);
}

// Plain number text without trailing zeros, the locale's decimal sign.
QString hundredthsText(qint64 h) {
    const bool negative = h < 0;
    const quint64 a = negative ? quint64(0) - quint64(h) : quint64(h);
    QString text = QString::number(a / 100);
    const quint64 cents = a % 100;
    if (cents != 0) {
        QString decimals = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        if (decimals.endsWith(u'0'))
            decimals.chop(1);
        text += QLocale().decimalPoint() + decimals;
    }
    return negative ? u'-' + text : text;
}

// The net price as the box keeps it: "48500,5" for "48.500,50" typed; the
// decimals as typed (a trailing zero stays), none beyond two.
std::optional<QString> nettoText(const Module4::Eingabe &typed) {
    if (!typed.ok())
        return std::nullopt;
    const QString text = typed.text.trimmed();
    const QString comma = QLocale().decimalPoint();
    int decimals = 0;
    if (const qsizetype at = text.lastIndexOf(comma); at >= 0) {
        decimals = int(text.size() - at - comma.size());
    } else if (const qsizetype dot = text.lastIndexOf(u'.'); dot >= 0) {
        // A point the reader took as decimal mark ("12.50"), not as grouping.
        bool whole = false;
        const qint64 grouped = QString(text).remove(u'.').remove(u' ').toLongLong(&whole);
        if (!whole || grouped * 10000 != typed.scaled)
            decimals = int(text.size() - dot - 1);
    }
    if (decimals > 2)
        return std::nullopt;
    const bool negative = typed.scaled < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(typed.scaled) : quint64(typed.scaled);
    QString out = QString::number(magnitude / 10000);
    if (decimals > 0)
        out += comma + QString::number(magnitude % 10000).rightJustified(4, u'0').left(decimals);
    return negative ? u'-' + out : out;
}

// The whole number of a period change (from and to 0..3, different).
int periodFactor(int from, int to) {
    static const int kFactors[4][4] = {{1, 3, 6, 12}, {3, 1, 2, 4}, {6, 2, 1, 2}, {12, 4, 2, 1}};
    return kFactors[from][to];
}

// The amounts of the boxes, as their kind reads them: value * 10^4.
constexpr int kAmountScale = 4;

} // namespace

void Fahrzeugverwaltung::installInputRules() {
    for (const Filter &f : kFilters)
        Module4::setArt(control<QLineEdit>(QLatin1String(f.box)), f.kind);
    for (const char *name : kRunningCosts)
        Module4::setArt(control<QLineEdit>(QLatin1String(name)), Module4::Art::Waehrung);
    const QStringList tyres = tyreBoxes();
    for (const QString &name : tyres) {
        auto *box = control<QLineEdit>(name);
        if (name != u"reifen_reserve1")
            Module4::setArt(box, Module4::Art::Reifenlayout);
        connect(box, &QLineEdit::textChanged, this, [this] { shadeReifenLayout(); });
    }
    shadeReifenLayout();

    // Enter searches only while "Suchen" may; otherwise the key goes on as
    // typed (into fznr's filter, which swallows it).
    for (const char *name : kSearchFields)
        connect(control<QLineEdit>(QLatin1String(name)), &QLineEdit::returnPressed, this, [this] {
            if (QAction *search = toolbarKey(QStringLiteral("Suchen")); search->isEnabled())
                searchVehicles();
        });

    for (const char *name : {"kw", "ps"})
        control<QLineEdit>(QLatin1String(name))->installEventFilter(this);

    // The net price is read as typed ("48.500,00", "48500,00", "48500.00")
    // with at most the two decimals its message asks for, so a date typed
    // into it ("31.02.2026") is refused instead of saved as 31,02; it is
    // written back without thousands marks and with the decimal comma.
    auto *netto = control<QLineEdit>(QStringLiteral("netto"));
    FocusGuard::install(
        netto, this,
        [netto] {
            const Module4::Eingabe typed = Module4::lies(netto);
            if (typed.status == Module4::Eingabe::Status::Leer)
                return true;
            const std::optional<QString> plain = nettoText(typed);
            if (!plain)
                return false;
            if (*plain != netto->text())
                netto->setText(*plain);
            return true;
        },
        [netto] {
            const Module4::Eingabe typed = Module4::lies(netto);
            if (typed.status != Module4::Eingabe::Status::Mehrdeutig || !typed.melde())
                ZTBox().show(QStringLiteral("Bitte geben Sie einen Betrag im Format XXX,XX  ein!"),
                             ZTBox::vbOKOnly, QStringLiteral("Format Fehler"));
        });

    // The sum follows every amount, also those that code writes.
    for (const char *name : kRunningCosts)
        connect(control<QLineEdit>(QLatin1String(name)), &QLineEdit::textChanged, this,
                [this] { sumLfdKosten(); });
    auto *period = control<QComboBox>(QStringLiteral("kalk_lfd_zeitraum"));
    connect(period, &QComboBox::currentIndexChanged, this, [this] { convertLfdKosten(); });
    period->installEventFilter(this);
}

bool Fahrzeugverwaltung::eventFilter(QObject *watched, QEvent *event) {
    const QString name = watched->objectName();
    if (event->type() == QEvent::FocusOut && (name == u"kw" || name == u"ps")) {
        convertPower(name == u"kw");
    } else if (name == u"Image5(0)" && event->type() == QEvent::MouseButtonRelease) {
        showHistoryMenu();
        return true;
    } else if (name == u"kalk_lfd_zeitraum") {
        if (event->type() == QEvent::FocusIn)
            lastZeitraum_ = control<QComboBox>(name)->currentIndex();
        else if (event->type() == QEvent::KeyRelease)
            convertLfdKosten();
    }
    return ZTWindow::eventFilter(watched, event);
}

void Fahrzeugverwaltung::convertPower(bool kwToPs) {
    auto *from = control<QLineEdit>(kwToPs ? QStringLiteral("kw") : QStringLiteral("ps"));
    auto *to = control<QLineEdit>(kwToPs ? QStringLiteral("ps") : QStringLiteral("kw"));
    const std::optional<qint32> value = powerValue(from);
    if (!value)
        return;
    const double converted = kwToPs ? double(*value) * 1.36 : double(*value) / 1.36;
    to->setText(QString::number(qint64(std::nearbyint(converted))));
}

void Fahrzeugverwaltung::shadeReifenLayout() {
    for (const QString &name : tyreBoxes()) {
        auto *box = control<QLineEdit>(name);
        // A position without tyre ("-") shows as a framed button face, any
        // other as dark grey without a frame; the text stays white.
        const bool noTyre = box->text().trimmed() == u"-";
        QPalette p = box->palette();
        p.setColor(QPalette::Base, noTyre ? palette().color(QPalette::Button) : QColor(64, 64, 64));
        p.setColor(QPalette::Text, Qt::white);
        box->setPalette(p);
        box->setFrame(noTyre);
    }
}

void Fahrzeugverwaltung::sumLfdKosten() {
    if (summingCosts_)
        return;
    summingCosts_ = true;
    qint64 total = 0;
    for (const char *name : kRunningCosts) {
        auto *box = control<QLineEdit>(QLatin1String(name));
        if (box->text().isEmpty())
            box->setText(QStringLiteral("0"));
        // Read as the save reads it ("1.234,50"); a box that holds no amount counts as 0.
        total += Module4::lies(box).betrag().value_or(0);
    }
    summingCosts_ = false;
    const qint64 whole = total / 10000;
    const qint64 part = (total < 0 ? -total : total) % 10000;
    const QString exact = QStringLiteral("%1%2.%3")
                              .arg(total < 0 && whole == 0 ? QStringLiteral("-") : QString())
                              .arg(whole)
                              .arg(part, 4, 10, QLatin1Char('0'));
    control<QLabel>(QStringLiteral("kalkKosten"))
        ->setText(Module4::formatTwoDecimals(exact).value_or(QStringLiteral("0")));
}

void Fahrzeugverwaltung::convertLfdKosten() {
    if (lastZeitraum_ == -1)
        return;
    const int to = control<QComboBox>(QStringLiteral("kalk_lfd_zeitraum"))->currentIndex();
    // No period shown, or one the table does not know: nothing to convert.
    if (to < 0 || to > 3 || lastZeitraum_ < 0 || lastZeitraum_ > 3)
        return;
    Decimal factor{1, 0};
    if (to > lastZeitraum_)
        factor = {periodFactor(lastZeitraum_, to), 0};
    else if (to < lastZeitraum_)
        factor = reciprocal(periodFactor(lastZeitraum_, to));

    for (const char *name : kRunningCosts)
        if (auto *box = control<QLineEdit>(QLatin1String(name)); box->text().isEmpty())
            box->setText(QStringLiteral("0"));
    for (const char *name : kRunningCosts) {
        auto *box = control<QLineEdit>(QLatin1String(name));
        const std::optional<qint64> amount = Module4::lies(box).betrag();
        if (!amount)
            continue; // no number: left as typed
        const Decimal product{__int128(*amount) * factor.mantissa, kAmountScale + factor.scale};
        box->setText(hundredthsText(hundredthsHalfEven(product)));
    }
    lastZeitraum_ = to;
}
