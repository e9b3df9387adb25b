/*
 * Turns amounts held as integers of value times 10000 into localized text and back. setBetrag
 * writes the formatted text into a cell together with a pair of exact value and shown text;
 * betragOf returns that value while the cell still shows the same text, and otherwise parses the
 * text with readEingabe. readEingabe ends with an amount, with empty, with no amount or with an
 * ambiguous one, and melde tells the user about the last two. Form boxes go through the same
 * parser, both for the check before a save and for the text that is sent.
 */
#include "core/betraganzeige.h"

#include "core/keyfilter.h"
#include "core/module4_amounts.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/numberedit.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>
#include <QVariantList>

namespace Module4 {

namespace {

QString decimalMark() {
    return QLocale().decimalPoint();
}

QString groupMark() {
    return QLocale().groupSeparator();
}

bool isSpaceLike(const QString &mark) {
    return mark == u" " || mark == u"\u00a0" || mark == u"\u202f";
}

// An empty text passes too, so "5," gets through readEingabe with an empty fraction; readPlain
// refuses when both sides are empty.
bool allDigits(QStringView s) {
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "1", "12", "1.234", "12.345.678": a first group of one to three digits
// without a leading zero, then groups of exactly three.
bool isGrouped(const QStringList &groups) {
    if (groups.size() < 2)
        return false;
    const QString &first = groups.front();
    // The leading zero matters: in German "0.500" is therefore no grouping, and readEingabe takes
    // it as a half instead of calling it ambiguous.
    if (first.isEmpty() || first.size() > 3 || first.startsWith(u'0') || !allDigits(first))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3 || !allDigits(groups[i]))
            return false;
    return true;
}

Eingabe refused(const QString &text) {
    Eingabe e;
    e.status = Eingabe::Status::KeinBetrag;
    e.text = text;
    return e;
}

// Reads "digits[.digits]" with the sign; nullopt on overflow.
std::optional<qint64> readPlain(bool negative, const QString &whole, const QString &fraction) {
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Rebuilds the number with a point as decimal mark, whatever the session language uses:
    // "1.234,5" arrives here in parts and goes to readDecimal as "1234.5". The 4 is the number of
    // decimals a scaled amount carries.
    const QString plain = (negative ? QStringLiteral("-") : QString()) + whole +
                          (fraction.isEmpty() ? QString() : u'.' + fraction);
    return readDecimal(plain, 4);
}

// Accepts two shapes of stored data. A pair from keep() counts only while its text equals what the
// cell shows, so an edit by the user voids the old value and the text is parsed instead. A bare
// number, as a model may answer it, is taken without comparing it with the text. Whatever fits
// neither shape falls through to readEingabe.
Eingabe kept(const QVariant &keptValue, const QString &shown) {
    if (keptValue.typeId() == QMetaType::QVariantList) {
        const QVariantList pair = keptValue.toList();
        if (pair.size() == 2 && pair[1].toString() == shown) {
            Eingabe e;
            e.status = Eingabe::Status::Betrag;
            e.scaled = pair[0].toLongLong();
            e.text = shown;
            return e;
        }
    } else if (keptValue.isValid()) {
        bool ok = false;
        const qlonglong scaled = keptValue.toLongLong(&ok);
        if (ok) {
            Eingabe e;
            e.status = Eingabe::Status::Betrag;
            e.scaled = scaled;
            e.text = shown;
            return e;
        }
    }
    return readEingabe(shown);
}

// Value first, text second: kept() relies on this order and on exactly two elements.
QVariant keep(qint64 scaled, const QString &shown) {
    return QVariantList{qlonglong(scaled), shown};
}

} // namespace

// Cuts the four stored decimals down to the wanted number, rounds, then groups the whole part. For
// 12345000 with two decimals, unit is 100 and (12345000 + 50) / 100 gives 123450, which splits
// into 1234 and 50 and shows as "1.234,50" in German.
QString betragAnzeige(qint64 scaled, int decimals) {
    decimals = std::clamp(decimals, 0, 4);
    qint64 unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic also works for the smallest qint64, whose positive
    // counterpart does not fit a signed value.
    quint64 magnitude = negative ? quint64(0) - quint64(scaled) : quint64(scaled);
    // Half away from zero, as the amounts are shown everywhere else.
    magnitude = (magnitude + quint64(unit) / 2) / quint64(unit);
    quint64 decimalUnit = 1;
    for (int i = 0; i < decimals; ++i)
        decimalUnit *= 10;
    const QString whole = QString::number(magnitude / decimalUnit);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A mark goes before a digit when the count of digits from it to the end is a multiple of
        // three: in "1234" that is the 2.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += groupMark();
        grouped += whole[i];
    }
    if (decimals > 0)
        grouped +=
            decimalMark() + QString::number(magnitude % decimalUnit).rightJustified(decimals, u'0');
    // The sign is decided after rounding, so -49 with two decimals shows "0,00" and not "-0,00".
    return negative && magnitude != 0 ? u'-' + grouped : grouped;
}

std::optional<qint64> Eingabe::betrag() const {
    return ok() ? std::optional<qint64>(scaled) : std::nullopt;
}

namespace {

QString untranslatedFehler(Eingabe::Status status) {
    switch (status) {
    case Eingabe::Status::KeinBetrag:
        return QStringLiteral("Dies ist kein gültiger Betrag.");
    case Eingabe::Status::Mehrdeutig:
        return QStringLiteral("Dieser Betrag ist nicht eindeutig. Bitte geben Sie die "
                              "Nachkommastellen mit Dezimalkomma an oder lassen Sie den "
                              "Tausenderpunkt weg.");
    default:
        return {};
    }
}

} // namespace

QString Eingabe::fehler() const {
    const QString text = untranslatedFehler(status);
    return text.isEmpty() ? text : translateText(text);
}

QString Eingabe::hinweis() const {
    const QString quoted = u'\u201e' + text.trimmed() + u'\u201c';
    if (status == Status::KeinBetrag)
        return quoted;
    if (status != Status::Mehrdeutig)
        return {};
    // The decimal reading shows the three decimals that were typed.
    return quoted + QStringLiteral(": ") + betragAnzeige(scaled, 2) + u' ' +
           translateText(QStringLiteral("oder")) + u' ' + betragAnzeige(zweite, 3);
}

// The result is true exactly when a message was shown, so callers can use it as their condition to
// stop, as betragsfelderLesbar does.
bool Eingabe::melde(const QString &title) const {
    if (status != Status::KeinBetrag && status != Status::Mehrdeutig)
        return false;
    ZTBox().show(untranslatedFehler(status), ZTBox::vbExclamation,
                 title.isEmpty() ? QStringLiteral("Betrag") : title, hinweis());
    return true;
}

// Normalizes blanks and sign first, then lets the marks decide. Without a decimal mark, a lone
// group mark may group thousands or stand for a decimal point. In German "1.234" fits both and
// becomes Mehrdeutig with 12340000 and 12340, "12.50" fits only the decimal reading and
// "1.234.567" only the grouped one.
Eingabe readEingabe(const QString &input) {
    QString text = input.trimmed();
    Eingabe out;
    out.text = input;
    if (text.isEmpty())
        return out;
    const QString decimal = decimalMark();
    const QString group = groupMark();
    // A blank between digits groups them in every language ("1 234,50"); it
    // is never a decimal mark, so a grouping with blanks is certain.
    bool spaced = isSpaceLike(group);
    // Blanks become the group mark, so the checks below deal with a single mark. The flag
    // remembers them: "12 50" is refused as a bad grouping, while "12.50" may still be read as a
    // decimal.
    for (const QChar space : {u' ', u'\u00a0', u'\u202f'}) {
        if (text.contains(space)) {
            spaced = true;
            text.replace(space, group);
        }
    }

    bool negative = false;
    // Just one sign is removed; a second one stays in the text and fails the digit checks.
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    if (text.count(decimal) > 1)
        return refused(input);
    if (text.contains(decimal)) {
        const qsizetype at = text.indexOf(decimal);
        QString whole = text.left(at);
        const QString fraction = text.mid(at + decimal.size());
        // This also refuses a group mark behind the decimal mark, such as "1,234.50" typed in
        // German.
        if (!allDigits(fraction))
            return refused(input);
        // Grouping is optional, but once a group mark appears the groups have to fit: "1.23,50" is
        // refused.
        if (whole.contains(group)) {
            const QStringList groups = whole.split(group);
            if (!isGrouped(groups))
                return refused(input);
            whole = groups.join(QString());
        } else if (!allDigits(whole)) {
            return refused(input);
        }
        const std::optional<qint64> v = readPlain(negative, whole, fraction);
        if (!v)
            return refused(input);
        out.status = Eingabe::Status::Betrag;
        out.scaled = *v;
        return out;
    }
    const QStringList groups = text.split(group);
    for (const QString &g : groups)
        if (!allDigits(g))
            return refused(input);
    std::optional<qint64> v;
    if (groups.size() == 1) {
        v = readPlain(negative, text, {});
    } else if (isGrouped(groups)) {
        v = readPlain(negative, groups.join(QString()), {});
        if (v && groups.size() == 2 && !spaced) {
            // "1.234": a thousands point or a decimal mark in the server's form.
            const std::optional<qint64> other = readPlain(negative, groups[0], groups[1]);
            if (other) {
                out.status = Eingabe::Status::Mehrdeutig;
                out.scaled = *v;
                out.zweite = *other;
                return out;
            }
        }
    } else if (groups.size() == 2 && !spaced) {
        // "12.50" is no grouping: the mark is the decimal one of the server's form.
        v = readPlain(negative, groups[0], groups[1]);
    }
    // Still empty when the marks fit neither reading, as in "1.2.3", or when readPlain could not
    // read the number.
    if (!v)
        return refused(input);
    out.status = Eingabe::Status::Betrag;
    out.scaled = *v;
    return out;
}

std::optional<qint64> askEingabe(const QString &text, std::optional<qint64> leer) {
    const Eingabe e = readEingabe(text);
    if (e.status == Eingabe::Status::Leer)
        return leer;
    // Shows nothing for a good amount; after a refusal betrag() is nullopt, which tells the caller
    // to stop.
    e.melde();
    return e.betrag();
}

// The same string goes into the cell and into the pair. If the two differed, betragOf would parse
// the rounded text and lose the exact value.
void setBetrag(QTableWidgetItem *item, qint64 scaled, int decimals) {
    const QString shown = betragAnzeige(scaled, decimals);
    item->setText(shown);
    item->setData(BetragRole, keep(scaled, shown));
}

void setBetrag(QTreeWidgetItem *item, int column, qint64 scaled, int decimals) {
    const QString shown = betragAnzeige(scaled, decimals);
    item->setText(column, shown);
    item->setData(column, BetragRole, keep(scaled, shown));
}

void setBetrag(QAbstractItemModel *model, const QModelIndex &index, qint64 scaled, int decimals) {
    const QString shown = betragAnzeige(scaled, decimals);
    model->setData(index, shown, Qt::DisplayRole);
    model->setData(index, keep(scaled, shown), BetragRole);
}

// A missing item reads like an empty cell: status Leer, which is not ok().
Eingabe betragOf(const QTableWidgetItem *item) {
    if (!item)
        return readEingabe({});
    return kept(item->data(BetragRole), item->text());
}

Eingabe betragOf(const QTreeWidgetItem *item, int column) {
    if (!item)
        return readEingabe({});
    return kept(item->data(column, BetragRole), item->text(column));
}

Eingabe betragOf(const QModelIndex &index) {
    return kept(index.data(BetragRole), index.data(Qt::DisplayRole).toString());
}

namespace {
constexpr char kBetragsfeld[] = "zt_betragsfeld";
} // namespace

// Meant for a QLineEdit: betragsfelderLesbar casts a marked box to that type without a check.
void setBetragsfeld(QWidget *box) {
    box->setProperty(kBetragsfeld, true);
}

// Strips blanks and group marks, reads the result again and keeps it only if the amount is
// unchanged. "1.234,50" becomes "1234,50"; "12.50" would become "1250", a hundred times as much,
// so the typed text stays.
QString betragsfeldText(const QString &typed) {
    const Eingabe e = readEingabe(typed);
    if (!e.ok())
        return typed;
    QString plain = typed.trimmed();
    for (const QChar mark : {QChar(u' '), QChar(u'\u00a0'), QChar(u'\u202f')})
        plain.remove(mark);
    plain.remove(groupMark());
    // "12.50" is no grouping: without its point it would be another amount.
    const Eingabe ungrouped = readEingabe(plain);
    return plain != typed.trimmed() && ungrouped.ok() && ungrouped.scaled == e.scaled ? plain
                                                                                      : typed;
}

bool istBetragsfeld(const QWidget *box) {
    if (qobject_cast<const NumberEdit *>(box) || (box && box->property(kBetragsfeld).toBool()))
        return true;
    if (!qobject_cast<const QLineEdit *>(box))
        return false;
    // The filter has no meta object of its own, so it is found by its type.
    for (const QObject *child : box->children())
        if (const auto *filter = dynamic_cast<const KeyFilter *>(child);
            filter && (filter->kind() == u"waehrung" || filter->kind() == u"1"))
            return true;
    return false;
}

// Stops at the first unreadable box, so the user gets one message at a time and can type over the
// selected text. A null form passes, and so do empty boxes.
bool betragsfelderLesbar(QWidget *form) {
    if (!form)
        return true;
    for (QWidget *w : formControls(form)) {
        if (!istBetragsfeld(w))
            continue;
        auto *box = static_cast<QLineEdit *>(w);
        if (readEingabe(box->text()).melde()) {
            box->setFocus();
            box->selectAll();
            return false;
        }
    }
    return true;
}

} // namespace Module4
