/*
 * Turns field names and values into SQL conditions, each carried as a Condition with its text and
 * a valid flag. Text values pass through literal(), numbers through number() or wholeNumber(), and
 * a number that fails to parse gives an invalid Condition with empty text. join() combines
 * conditions and hands invalidity on; where() and whereJoined() finish the clause or return
 * nothing. Apart from the compiled patterns no state is kept, so the calls depend on no earlier
 * ones.
 */
#include "net/whereclause.h"

#include <QRegularExpression>

// O'Neil becomes 'O''Neil'; an empty text becomes '', still a complete literal. The result already
// has its outer quotes, so callers must add none, and passing it through twice would double the
// quotes again.
QString WhereClause::literal(const QString &text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'\'';
    for (const QChar c : text) {
        if (c == u'\'' || c == u'\\')
            out += c;
        out += c;
    }
    out += u'\'';
    return out;
}

std::optional<QString> WhereClause::number(const QString &text) {
    // The greedy 0* drops leading zeros but must leave one digit for the second group: "007" gives
    // "7", "000" gives "0". A point needs digits on both sides, so ".5" and "5." fail, as do a
    // plus sign, a comma and an exponent.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(-?)0*([0-9]+?)(?:\.([0-9]+))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(2);
    QString fraction = m.captured(3);
    // Trailing zeros go, so "3.50" gives "3.5"; "3.00" loses its whole fraction and, with it, the
    // point.
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString out = digits;
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    // Tested after trimming, so that "-0.00" comes out as "0" and not "-0", while "-0.50" keeps
    // its sign as "-0.5".
    if (!m.captured(1).isEmpty() && out != u"0")
        out.prepend(u'-');
    return out;
}

std::optional<QString> WhereClause::wholeNumber(const QString &text) {
    // The spelling decides, not the value: "3.0" is refused here although number() would turn it
    // into "3".
    static const QRegularExpression re(QStringLiteral(R"(^\s*-?[0-9]+\s*$)"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    return number(text);
}

QString WhereClause::opText(Op op) {
    switch (op) {
    case Op::Equal:
        return QStringLiteral(" = ");
    case Op::NotEqual:
        return QStringLiteral(" <> ");
    case Op::Less:
        return QStringLiteral(" < ");
    case Op::Greater:
        return QStringLiteral(" > ");
    case Op::LessOrEqual:
        return QStringLiteral(" <= ");
    case Op::GreaterOrEqual:
        return QStringLiteral(" >= ");
    }
    // Reached only by a value outside the enumeration. With no default in the switch, a compiler
    // can warn when a new Op lacks its case.
    return QStringLiteral(" = ");
}

WhereClause::Condition WhereClause::equals(Constant field, const QString &text) {
    return compare(field, Op::Equal, text);
}

WhereClause::Condition WhereClause::compare(Constant field, Op op, const QString &text) {
    return {field.toString() + opText(op) + literal(text), true};
}

// The number goes out unquoted, in the form number() gives it: " 007 " with Op::Less ends in " <
// 7".
WhereClause::Condition WhereClause::compareNumber(Constant field, Op op, const QString &value) {
    const auto n = number(value);
    if (!n)
        return {QString(), false};
    return {field.toString() + opText(op) + *n, true};
}

WhereClause::Condition WhereClause::equalsNumber(Constant field, const QString &value) {
    return compareNumber(field, Op::Equal, value);
}

WhereClause::Condition WhereClause::equalsWholeNumber(Constant field, const QString &value) {
    const auto n = wholeNumber(value);
    if (!n)
        return {QString(), false};
    return {field.toString() + opText(Op::Equal) + *n, true};
}

QString WhereClause::likeText(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The escape character must be escaped too, or a typed "!" would act on the character
        // after it: "a_b!" becomes "a!_b!!".
        if (c == u'%' || c == u'_' || c == kLikeEscape)
            out += kLikeEscape;
        out += c;
    }
    return out;
}

WhereClause::Condition WhereClause::like(Constant field, Constant before, const QString &text,
                                         Constant after) {
    // Only the user's text is escaped, before the fixed pieces join it, so their wildcards keep
    // working. With "%" on both sides, "50%" gives like '%50!%%' escape '!'. Quotes are doubled
    // last, over the whole pattern.
    const QString escaped = likeText(text);
    QString condition = field.toString() + QStringLiteral(" like ") +
                        literal(before.toString() + escaped + after.toString());
    // Only a text with something to escape needs the clause; the others go
    // out as they always did.
    if (escaped.size() != text.size())
        condition += QStringLiteral(" escape ") + literal(QString(kLikeEscape));
    return {condition, true};
}

// Both ends are quoted as text, and their order is neither checked nor swapped.
WhereClause::Condition WhereClause::between(Constant field, const QString &from,
                                            const QString &to) {
    return {field.toString() + QStringLiteral(" between ") + literal(from) +
                QStringLiteral(" and ") + literal(to),
            true};
}

WhereClause::Condition WhereClause::isNull(Constant field) {
    return {field.toString() + QStringLiteral(" is null"), true};
}

WhereClause::Condition WhereClause::isNotNull(Constant field) {
    return {field.toString() + QStringLiteral(" is not null"), true};
}

WhereClause::Condition WhereClause::inNumbers(Constant field, const QStringList &numbers) {
    // SQL has no empty "in ()", so an empty list can't be written as a condition.
    if (numbers.isEmpty())
        return {QString(), false};
    QStringList parsed;
    for (const QString &value : numbers) {
        const auto n = number(value);
        // One bad entry invalidates the whole list; dropping it would quietly change which rows
        // match.
        if (!n)
            return {QString(), false};
        parsed << *n;
    }
    return {field.toString() + QStringLiteral(" in (") + parsed.join(u',') + u')', true};
}

WhereClause::Condition WhereClause::join(const std::vector<Condition> &parts, const char *op) {
    QStringList texts;
    for (const Condition &c : parts) {
        if (!c.isValid())
            return {QString(), false};
        texts << c.text();
    }
    if (texts.isEmpty())
        return {QString(), false};
    // A single condition stays bare. Two or more get parentheses, so an "or" group nested in an
    // "and" keeps its meaning: a and (b or c).
    if (texts.size() == 1)
        return {texts.first(), true};
    return {u'(' + texts.join(QString::fromLatin1(op)) + u')', true};
}

WhereClause::Condition WhereClause::allOf(std::initializer_list<Condition> parts) {
    return join(std::vector<Condition>(parts), " and ");
}

WhereClause::Condition WhereClause::anyOf(std::initializer_list<Condition> parts) {
    return join(std::vector<Condition>(parts), " or ");
}

WhereClause::Condition WhereClause::allOf(const std::vector<Condition> &parts) {
    return join(parts, " and ");
}

WhereClause::Condition WhereClause::anyOf(const std::vector<Condition> &parts) {
    return join(parts, " or ");
}

std::optional<QString> WhereClause::where(const Condition &condition) {
    if (!condition.isValid())
        return std::nullopt;
    return QStringLiteral("where ") + condition.text();
}

// Unlike where(allOf(...)), this leaves the outermost list without parentheses. Groups made by
// join() bring their own, so mixing them in is still unambiguous.
std::optional<QString> WhereClause::whereJoined(const std::vector<Condition> &conditions,
                                                const char *op) {
    QStringList texts;
    for (const Condition &c : conditions) {
        if (!c.isValid())
            return std::nullopt;
        texts << c.text();
    }
    if (texts.isEmpty())
        return std::nullopt;
    return QStringLiteral("where ") + texts.join(QString::fromLatin1(op));
}

std::optional<QString> WhereClause::whereEach(const std::vector<Condition> &conditions) {
    return whereJoined(conditions, " and ");
}

std::optional<QString> WhereClause::whereAny(const std::vector<Condition> &conditions) {
    return whereJoined(conditions, " or ");
}
