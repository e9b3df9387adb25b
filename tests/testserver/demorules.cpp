/*
 * Keeps the rules that compute answers in hash tables and holds the text helpers those rules
 * share. Registration and lookup of answers, pages and documents build the same folded key, so
 * both sides agree whatever the letter case; transactions are found by their id exactly as given.
 * A lookup returns a pointer into the table, or nullptr when nothing is registered, so the pointer
 * holds only until the next registration. Registering the same key again replaces the earlier
 * rule.
 */
#include "demorules.h"

#include <QRegularExpression>

QString DemoAsk::param(const QString &name) const {
    for (auto it = params.rbegin(); it != params.rend(); ++it)
        if (it->first == name)
            return it->second;
    return {};
}

QStringList DemoAsk::values(const QString &name) const {
    QStringList out;
    for (const auto &[key, value] : params)
        if (key == name)
            out << value;
    return out;
}

QString filledPage(QString page, const std::vector<std::pair<QString, QString>> &values,
                   const QStringList &markup) {
    for (const auto &[name, value] : values)
        page.replace(QStringLiteral("${") + name + u'}',
                     markup.contains(name) ? value : value.toHtmlEscaped());
    // Runs after the filling, so what still matches had no value. The name must be letters, digits
    // or underscores; "${a:b}" stays in the page.
    static const QRegularExpression unfilled(QStringLiteral("\\$\\{\\w+\\}"));
    return page.remove(unfilled);
}

QString DemoRules::key(const QString &module, const QString &action) {
    return (module + u'/' + action).toLower();
}

void DemoRules::answer(const QString &module, const QString &action, Answer rule) {
    answers_.insert(key(module, action), std::move(rule));
}

void DemoRules::page(const QString &module, const QString &action, Page rule) {
    pages_.insert(key(module, action), std::move(rule));
}

void DemoRules::document(const QString &module, const QString &action, Document rule) {
    documents_.insert(key(module, action), std::move(rule));
}

const DemoRules::Answer *DemoRules::answerFor(const QString &module, const QString &action) const {
    const auto it = answers_.constFind(key(module, action));
    return it == answers_.constEnd() ? nullptr : &*it;
}

const DemoRules::Page *DemoRules::pageFor(const QString &module, const QString &action) const {
    const auto it = pages_.constFind(key(module, action));
    return it == pages_.constEnd() ? nullptr : &*it;
}

const DemoRules::Document *DemoRules::documentFor(const QString &module,
                                                  const QString &action) const {
    const auto it = documents_.constFind(key(module, action));
    return it == documents_.constEnd() ? nullptr : &*it;
}

QString germanDate(const QString &iso) {
    // The whole text must be a date: one with a time behind it does not parse and comes back as it
    // was given.
    const QDate d = QDate::fromString(iso.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : iso;
}

QString isoDate(QDate date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString labelOf(DemoData &data, const QString &module, const QString &action,
                const QString &idField, const QString &id, const QString &labelField) {
    if (id.trimmed().isEmpty())
        return {};
    for (const Record &r : data.listRows(module, action)) {
        if (field(r, idField) != id.trimmed())
            continue;
        // An empty field leaves two blanks in a row; simplified() makes them one, so "Anna", ""
        // and "Berg" give "Anna Berg".
        QStringList parts;
        for (const QString &name : labelField.split(u'+'))
            parts << field(r, name);
        return parts.join(u' ').simplified();
    }
    return {};
}

std::optional<qint64> wholeNumber(const QString &text) {
    QString t = text.trimmed();
    if (t.endsWith(QLatin1String("km")))
        t.chop(2);
    // Dots count as thousands separators: "48.310 km" loses its unit, then dot and blank, and
    // becomes 48310. An empty text fails the conversion and a negative number is refused, so both
    // give nullopt.
    t.remove(u'.').remove(u' ');
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok && n >= 0 ? std::optional<qint64>(n) : std::nullopt;
}

void DemoRules::transaction(const QString &transid, Transaction rule) {
    transactions_.insert(transid, std::move(rule));
}

const DemoRules::Transaction *DemoRules::transactionFor(const QString &transid) const {
    const auto it = transactions_.constFind(transid);
    return it == transactions_.constEnd() ? nullptr : &*it;
}
