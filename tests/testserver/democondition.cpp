/*
 * Decides whether a record meets a textual condition, without building a syntax tree. The text is
 * first cut into tokens, then a recursive reader walks them once and works out the truth value as
 * it goes, with one method for "or", one for "and" and one for a single test. An empty optional
 * means malformed text and is passed up through each level, so it stays distinct from a condition
 * that is merely false. The reader's position is the one state the methods share: each leaves it
 * behind what it has consumed.
 */
#include "democondition.h"

#include <QRegularExpression>

namespace {

// Text holds the content without its quotes, already undoubled. End closes the list, so the reader
// can look ahead without testing the length.
struct Token {
    enum Kind { Word, Text, Number, Symbol, End } kind = End;
    QString text;
};

// Words, quoted texts (' and \ doubled), numbers, operators and brackets.
std::optional<std::vector<Token>> tokens(const QString &in) {
    std::vector<Token> out;
    qsizetype i = 0;
    while (i < in.size()) {
        const QChar c = in[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'') {
            // Runs to the closing quote; text that ends before it makes the whole condition
            // invalid.
            QString text;
            ++i;
            for (;;) {
                if (i >= in.size())
                    return std::nullopt;
                // The doubled case must be tested before the closing quote, otherwise 'O''Brien'
                // would end after the O. Here it yields O'Brien.
                if ((in[i] == u'\'' || in[i] == u'\\') && i + 1 < in.size() && in[i + 1] == in[i]) {
                    text += in[i];
                    i += 2;
                } else if (in[i] == u'\'') {
                    ++i;
                    break;
                } else if (in[i] == u'\\') {
                    // A single backslash is refused, as a writer of such texts has to double it.
                    return std::nullopt;
                } else {
                    text += in[i++];
                }
            }
            out.push_back({Token::Text, text});
        } else if (c.isDigit() || (c == u'-' && i + 1 < in.size() && in[i + 1].isDigit())) {
            // The first character, a digit or a minus, is already accepted. Dots are taken
            // wherever they stand, so 1.2.3 is one token, which compare() then treats as text.
            qsizetype j = i + 1;
            while (j < in.size() && (in[j].isDigit() || in[j] == u'.'))
                ++j;
            out.push_back({Token::Number, in.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == u'_') {
            // Dots belong to the word, so "table.name" stays one token and operand() splits it.
            qsizetype j = i;
            while (j < in.size() && (in[j].isLetterOrNumber() || in[j] == u'_' || in[j] == u'.'))
                ++j;
            out.push_back({Token::Word, in.mid(i, j - i)});
            i = j;
        } else if (in.mid(i, 2) == u"<>" || in.mid(i, 2) == u"<=" || in.mid(i, 2) == u">=") {
            // Two-character operators are tried before the single ones; otherwise "<=" would fall
            // apart into "<" and "=".
            out.push_back({Token::Symbol, in.mid(i, 2)});
            i += 2;
        } else if (QStringLiteral("=<>(),").contains(c)) {
            out.push_back({Token::Symbol, QString(c)});
            ++i;
        } else {
            return std::nullopt;
        }
    }
    out.push_back({Token::End, {}});
    return out;
}

// Keeps the record by reference, so the record must outlive the reader. One reader serves one
// evaluation, since the position is not reset.
class Reader {
public:
    Reader(std::vector<Token> t, const Record &r)
        : tokens_(std::move(t))
        , record_(r) {}

    // Succeeds only if the test ends at the End token, so left-over words, as in "a = 1 b", make
    // the text invalid.
    std::optional<bool> all() {
        if (word(u"where"))
            ++at_;
        const auto result = anyOf();
        return result && peek().kind == Token::End ? result : std::nullopt;
    }

private:
    // The index is held at the last token, which is End, because tokens() appends it to each list
    // it returns.
    const Token &peek() const { return tokens_[std::min(at_, tokens_.size() - 1)]; }
    bool word(QStringView w) const {
        return peek().kind == Token::Word && peek().text.compare(w, Qt::CaseInsensitive) == 0;
    }
    bool symbol(QStringView s) const { return peek().kind == Token::Symbol && peek().text == s; }

    // Each operand is a whole "and" chain, which gives "and" the stronger binding: a = 1 or b = 2
    // and c = 3 groups the last two.
    std::optional<bool> anyOf() {
        auto result = allOf();
        while (result && word(u"or")) {
            ++at_;
            // The right side is read even if the left already decides the result, because its
            // tokens must be consumed and its errors found.
            const auto next = allOf();
            if (!next)
                return std::nullopt;
            result = *result || *next;
        }
        return result;
    }
    std::optional<bool> allOf() {
        auto result = single();
        while (result && word(u"and")) {
            ++at_;
            const auto next = single();
            if (!next)
                return std::nullopt;
            result = *result && *next;
        }
        return result;
    }
    std::optional<bool> single() {
        // Brackets start again at the weakest level, so they may hold a full condition and nest.
        if (symbol(u"(")) {
            ++at_;
            const auto inner = anyOf();
            if (!inner || !symbol(u")"))
                return std::nullopt;
            ++at_;
            return inner;
        }
        const std::optional<QString> value = operand();
        if (!value)
            return std::nullopt;
        // Decides what counts as null for the tests below. Blank text counts too.
        const bool null = value->trimmed().isEmpty() || *value == u"0000-00-00";
        if (word(u"is")) {
            ++at_;
            const bool negated = word(u"not");
            if (negated)
                ++at_;
            if (!word(u"null"))
                return std::nullopt;
            ++at_;
            return negated ? !null : null;
        }
        if (word(u"like")) {
            ++at_;
            const auto pattern = literal();
            if (!pattern)
                return std::nullopt;
            // "escape '!'": the character after "!" stands for itself.
            std::optional<QChar> escape;
            if (word(u"escape")) {
                ++at_;
                // The escape must be exactly one character after undoubling, so '\\' is accepted
                // as one backslash.
                const auto e = literal();
                if (!e || e->size() != 1)
                    return std::nullopt;
                escape = e->at(0);
            }
            // Translates the pattern into a regular expression. With escape '!', the pattern a!_b%
            // becomes a_b.* between anchors, so the underscore is literal. An escape character at
            // the very end has nothing to stand for and is refused.
            QString re;
            for (qsizetype i = 0; i < pattern->size(); ++i) {
                const QChar c = pattern->at(i);
                if (escape && c == *escape) {
                    if (++i == pattern->size())
                        return std::nullopt;
                    re += QRegularExpression::escape(QString(pattern->at(i)));
                    continue;
                }
                re += c == u'%'   ? QStringLiteral(".*")
                      : c == u'_' ? QStringLiteral(".")
                                  : QRegularExpression::escape(QString(c));
            }
            // The anchors make the pattern cover the whole value, and a null value matches
            // nothing, not even '%'.
            return !null && QRegularExpression(u'^' + re + u'$',
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption)
                                .match(*value)
                                .hasMatch();
        }
        if (word(u"between")) {
            ++at_;
            const auto low = literal();
            if (!low || !word(u"and"))
                return std::nullopt;
            // This "and" belongs to between and is consumed here, so allOf() does not take it for
            // a link between tests. Both bounds are inclusive.
            ++at_;
            const auto high = literal();
            if (!high)
                return std::nullopt;
            return !null && compare(*value, *low) >= 0 && compare(*value, *high) <= 0;
        }
        if (word(u"in")) {
            ++at_;
            if (!symbol(u"("))
                return std::nullopt;
            ++at_;
            bool found = false;
            for (;;) {
                const auto one = literal();
                if (!one)
                    return std::nullopt;
                // The loop goes on after a hit so that the rest of the list is still checked and
                // consumed. An empty list or a trailing comma is refused, since a literal must
                // follow.
                found = found || (!null && compare(*value, *one) == 0);
                if (symbol(u")"))
                    break;
                if (!symbol(u","))
                    return std::nullopt;
                ++at_;
            }
            ++at_;
            return found;
        }
        if (peek().kind != Token::Symbol)
            return std::nullopt;
        const QString op = peek().text;
        ++at_;
        const auto other = literal();
        // The literal is read first so that a missing one is an error even for a null value. With
        // a literal present, a null value fails the comparison, "<>" included.
        if (!other || null)
            return other ? std::optional<bool>(false) : std::nullopt;
        const int c = compare(*value, *other);
        if (op == u"=")
            return c == 0;
        if (op == u"<>")
            return c != 0;
        if (op == u"<")
            return c < 0;
        if (op == u">")
            return c > 0;
        if (op == u"<=")
            return c <= 0;
        if (op == u">=")
            return c >= 0;
        return std::nullopt;
    }
    // A field's value: "name", "table.name" or "year(<field>)".
    std::optional<QString> operand() {
        if (peek().kind != Token::Word)
            return std::nullopt;
        const QString name = peek().text;
        ++at_;
        // Without the bracket, "year" is an ordinary field name. With it, the first ten characters
        // are read as a date, so "2024-05-17 08:00" gives 2024; an invalid date gives an empty
        // text, which counts as null.
        if (name.compare(QLatin1String("year"), Qt::CaseInsensitive) == 0 && symbol(u"(")) {
            ++at_;
            const auto inner = operand();
            if (!inner || !symbol(u")"))
                return std::nullopt;
            ++at_;
            const QDate d = dateOf(inner->left(10));
            return d.isValid() ? QString::number(d.year()) : QString();
        }
        // Keeps the part after the last dot; the table name plays no role.
        return field(record_, name.section(u'.', -1));
    }
    std::optional<QString> literal() {
        if (peek().kind != Token::Text && peek().kind != Token::Number)
            return std::nullopt;
        return tokens_[at_++].text;
    }
    // If both sides parse as numbers they compare by value, so "10" is above "9" and "007" equals
    // "7". Otherwise they compare as text, which puts dates written year-month-day in calendar
    // order.
    static int compare(const QString &a, const QString &b) {
        bool okA = false, okB = false;
        const double x = a.trimmed().toDouble(&okA);
        const double y = b.trimmed().toDouble(&okB);
        if (okA && okB)
            return x < y ? -1 : (y < x ? 1 : 0);
        return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive);
    }

    std::vector<Token> tokens_;
    const Record &record_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<bool> conditionHolds(const QString &condition, const Record &record) {
    if (condition.trimmed().isEmpty())
        return true;
    auto t = tokens(condition);
    if (!t)
        return std::nullopt;
    return Reader(std::move(*t), record).all();
}
