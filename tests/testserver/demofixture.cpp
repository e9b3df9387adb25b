/*
 * Reads the text of a reply file into a Fixture, filters rows by a request's parameters, and
 * converts amounts and dates between text and values. parseRows gives each line to the first form
 * it fits, so special directives are tested before the general "@" form. applySearches then works
 * on a vector of rows in place, reading values through field and comparing them through passes.
 * Ranges use dateOf and numberOf, so both ways of writing a date or a decimal mark compare by
 * value. Money is held as whole cents, read by centsOf and written by germanAmount and
 * serverAmount.
 */
#include "demofixture.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

QString field(const Record &row, const QString &name) {
    // A record is an ordered list of pairs, so the first matching name wins. An empty result can
    // mean a missing field or an empty value; hasField tells the two apart.
    for (const auto &[key, value] : row)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool hasField(const Record &row, const QString &name) {
    return std::any_of(row.begin(), row.end(), [&name](const auto &kv) {
        return kv.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void setField(Record &row, const QString &name, const QString &value) {
    for (auto &[key, old] : row)
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            // Only the first match is replaced, and it keeps its place and the spelling of its
            // name.
            old = value;
            return;
        }
    row.emplace_back(name, value);
}

QString readText(const QString &path) {
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool plainName(const QString &name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    // The pattern alone would accept "a..b", so two dots in a row need their own test.
    return re.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

namespace {

const std::pair<const char *, Search::Kind> kSearches[] = {
    {"match", Search::Equal}, {"contains", Search::Contains}, {"prefix", Search::Prefix},
    {"in", Search::OneOf},    {"from", Search::From},         {"to", Search::To},
};

// "@contains kunde firma ort": parameter, then the fields.
std::optional<Search> searchOf(const QString &line) {
    for (const auto &[name, kind] : kSearches) {
        // The blank belongs to the head, so "@into x" is not taken for "@in".
        const QString head = u'@' + QLatin1String(name) + u' ';
        if (!line.startsWith(head))
            continue;
        QStringList words = line.mid(head.size()).split(u' ', Qt::SkipEmptyParts);
        // Without a field this is no search; parseRows then keeps the line as a plain directive,
        // "@match kunde" as match: kunde.
        if (words.size() < 2)
            return std::nullopt;
        Search s;
        s.kind = kind;
        s.parameter = words.takeFirst();
        s.fields = words;
        return s;
    }
    return std::nullopt;
}

// Numbers as numbers, dates as dates, the rest as text without letter case.
int compare(const QString &a, const QString &b) {
    // Both sides must read as the same type, or the next comparison is tried. "19.12.2026" equals
    // "2026-12-19" as a date and "1.234,50" equals "1234.5" as a number, though their texts
    // differ.
    const QDate da = dateOf(a), db = dateOf(b);
    if (da.isValid() && db.isValid())
        return da < db ? -1 : (db < da ? 1 : 0);
    const auto na = numberOf(a), nb = numberOf(b);
    if (na && nb)
        return *na < *nb ? -1 : (*nb < *na ? 1 : 0);
    return a.compare(b, Qt::CaseInsensitive);
}

bool passes(const Search &s, const QString &wanted, const QString &value) {
    switch (s.kind) {
    case Search::Equal:
        return value.trimmed().compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
    case Search::Contains:
        return value.contains(wanted.trimmed(), Qt::CaseInsensitive);
    case Search::Prefix:
        return value.trimmed().startsWith(wanted.trimmed(), Qt::CaseInsensitive);
    case Search::OneOf:
        for (const QString &one : wanted.split(u',', Qt::SkipEmptyParts))
            if (value.trimmed().compare(one.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    // Both bounds are inclusive. An empty value fails them, as text comparison would otherwise put
    // it below every bound and let it pass To.
    case Search::From:
        return !value.trimmed().isEmpty() && compare(value.trimmed(), wanted.trimmed()) >= 0;
    case Search::To:
        return !value.trimmed().isEmpty() && compare(value.trimmed(), wanted.trimmed()) <= 0;
    }
    return true;
}

} // namespace

Fixture parseRows(const QString &text, const QString &host, const QString &restHost) {
    Fixture f;
    Record row;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        // Each separator closes a row, even one without fields.
        if (line.trimmed() == u"---") {
            f.rows.push_back(row);
            row.clear();
            continue;
        }
        if (const auto search = searchOf(line)) {
            f.searches.push_back(*search);
            continue;
        }
        if (line.startsWith(QLatin1String("@set "))) {
            const QString rest = line.mid(5).trimmed();
            const qsizetype blank = rest.indexOf(u' ');
            // Without a blank, left(-1) yields the whole rest, so "@set status" sets status to an
            // empty value.
            f.sets.emplace_back(rest.left(blank), blank < 0 ? QString() : rest.mid(blank + 1));
            continue;
        }
        if (line.startsWith(QLatin1String("@default "))) {
            const QString rest = line.mid(9).trimmed();
            const qsizetype blank = rest.indexOf(u' ');
            // A default without a text is dropped, unlike a @set without a value.
            if (blank > 0)
                f.defaults.emplace_back(rest.left(blank), rest.mid(blank + 1).trimmed());
            continue;
        }
        if (line.startsWith(QLatin1String("@label ")) || line.startsWith(QLatin1String("@json ")) ||
            line.startsWith(QLatin1String("@join "))) {
            QStringList words = line.split(u' ', Qt::SkipEmptyParts);
            const QString kind = words.takeFirst();
            (kind == u"@label" ? f.labels : kind == u"@json" ? f.jsons : f.joins).push_back(words);
            continue;
        }
        if (line.startsWith(u'@')) {
            const qsizetype blank = line.indexOf(u' ');
            // For "@user demo" the blank is at 5, so four characters from 1 give "user". A
            // directive given twice keeps its last value.
            f.directives[line.mid(1, blank - 1)] = blank < 0 ? QString() : line.mid(blank + 1);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines with no "=" or no name before it are skipped. Only the first "=" splits, so a
        // value may contain more of them.
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1);
        value.replace(QLatin1String("${HOST}"), host);
        value.replace(QLatin1String("${RESTHOST}"), restHost.isEmpty() ? host : restHost);
        row.emplace_back(line.left(eq), value);
    }
    // The last row needs no separator after it.
    if (!row.empty())
        f.rows.push_back(row);
    return f;
}

void applySearches(const std::vector<Search> &searches,
                   const std::function<QString(const QString &)> &param,
                   std::vector<Record> &rows) {
    for (const Search &s : searches) {
        const QString wanted = param(s.parameter);
        if (wanted.trimmed().isEmpty())
            continue;
        std::erase_if(rows, [&](const Record &row) {
            // Fields are alternatives, while the searches of the outer loop must all pass. A
            // missing field reads as empty and so fails, since wanted is not empty here.
            return std::none_of(s.fields.begin(), s.fields.end(), [&](const QString &name) {
                return passes(s, wanted, field(row, name));
            });
        });
    }
}

std::optional<double> numberOf(const QString &text) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A comma is the German decimal mark; points before it group thousands.
    if (t.contains(u','))
        t = t.remove(u'.').replace(u',', u'.');
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<qint64> centsOf(const QString &text) {
    QString t = text.trimmed();
    if (t.contains(u','))
        t = t.remove(u'.').replace(u',', u'.');
    static const QRegularExpression amount(QStringLiteral("^(-?)(\\d*)(?:\\.(\\d*))?$"));
    const auto m = amount.match(t);
    // The pattern lets both digit groups be empty, so "-" and "." are turned away here, while ".5"
    // and "12." count as amounts.
    if (t.isEmpty() || !m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    const QString decimals = m.captured(3);
    // One decimal is padded to two: "1234.5" gives 123400 + 50.
    qint64 cents =
        m.captured(2).toLongLong() * 100 + decimals.left(2).leftJustified(2, u'0').toLongLong();
    // The rest beyond the cent: an exact half goes to the even cent.
    const QString rest = decimals.mid(2);
    if (!rest.isEmpty()) {
        // Half means a 5 followed by nothing but zeros. "0.125" stays at 12 cents, "0.135" goes
        // from 13 to 14, and "0.1251" is above half and gives 13. The sign is applied last, so
        // negative amounts round alike.
        const bool half = rest.startsWith(u'5') && rest.mid(1).count(u'0') == rest.size() - 1;
        if (rest[0] > u'5' || (rest[0] == u'5' && !half) || (half && cents % 2 == 1))
            ++cents;
    }
    return m.captured(1).isEmpty() ? cents : -cents;
}

namespace {

QString amountText(qint64 cents, QChar decimal, QChar group) {
    const QString digits = QString::number(qAbs(cents) / 100);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Groups are counted from the right: in "1234" three digits remain at index 1, giving
        // "1.234". A null group character switches grouping off.
        if (i > 0 && (digits.size() - i) % 3 == 0 && !group.isNull())
            grouped += group;
        grouped += digits[i];
    }
    // The sign comes from the cents, so -5 still shows as "-0,05" though its whole part is 0.
    return (cents < 0 ? QStringLiteral("-") : QString()) + grouped + decimal +
           QString::number(qAbs(cents) % 100).rightJustified(2, u'0');
}

} // namespace

QString germanAmount(qint64 cents) {
    return amountText(cents, u',', u'.');
}

QString serverAmount(qint64 cents) {
    return amountText(cents, u'.', QChar());
}

QDate dateOf(const QString &text) {
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    return d;
}
