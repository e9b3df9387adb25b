#pragma once

// Builds the conditions some numbered transactions carry in an argument
// ("where firma like 'Mei%' and plz = '12345'"). The server runs them in its
// query language, so user text only ever appears inside a quoted literal,
// numbers only after they parsed as numbers, and field names only from
// constants written into the program.

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <vector>

class WhereClause {
public:
    // A field name or a fixed piece of pattern: only a string literal of the
    // program converts to it (consteval), never text from outside.
    class Constant {
    public:
        template <std::size_t N>
        consteval Constant(const char (&text)[N])
            : text_(text) {
            for (std::size_t i = 0; i + 1 < N; ++i) {
                const char c = text[i];
                if (c == '\'' || c == '\\' || c == ';')
                    throw "a constant may not hold quotes, backslashes or semicolons";
            }
        }
        QString toString() const { return QString::fromLatin1(text_); }

    private:
        const char *text_;
    };

    // One condition; invalid when a number did not parse. Invalid parts make
    // every condition built from them invalid.
    class Condition {
    public:
        bool isValid() const { return valid_; }
        const QString &text() const { return text_; }

    private:
        friend class WhereClause;
        Condition(QString text, bool valid)
            : text_(std::move(text))
            , valid_(valid) {}
        QString text_;
        bool valid_;
    };

    // 'text' with every ' and \ doubled.
    static QString literal(const QString &text);
    // The canonical text of a decimal number ("-12", "3.5"), or nothing.
    static std::optional<QString> number(const QString &text);
    // The canonical text of a whole decimal number ("-12", " 007 " gives
    // "7"), or nothing ("3.5", "12a").
    static std::optional<QString> wholeNumber(const QString &text);

    // The comparisons a condition may use.
    enum class Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

    static Condition equals(Constant field, const QString &text);
    // field <op> 'text'
    static Condition compare(Constant field, Op op, const QString &text);
    // field <op> number; invalid when the number does not parse
    static Condition compareNumber(Constant field, Op op, const QString &number);
    static Condition equalsNumber(Constant field, const QString &number);
    // field = n; invalid unless the text is a whole number
    static Condition equalsWholeNumber(Constant field, const QString &number);
    // field like '<before><text><after>': before and after are the program's
    // own wildcards ("%", "% "); the user's text goes in as a literal part,
    // its "%", "_" and "!" escaped with "!" (then "... escape '!'" follows), so
    // a typed "%" finds a "%" instead of everything.
    static Condition like(Constant field, Constant before, const QString &text, Constant after);
    // The text with "%", "_" and the escape character each led by the escape character.
    static QString likeText(const QString &text);
    static constexpr QChar kLikeEscape{u'!'};
    // field between 'from' and 'to' (both ends included)
    static Condition between(Constant field, const QString &from, const QString &to);
    // field is null / field is not null
    static Condition isNull(Constant field);
    static Condition isNotNull(Constant field);
    // field in (n1,n2,...); invalid when any entry is no number or the list is empty.
    static Condition inNumbers(Constant field, const QStringList &numbers);
    static Condition allOf(std::initializer_list<Condition> parts);
    static Condition anyOf(std::initializer_list<Condition> parts);
    // The same for conditions collected at run time.
    static Condition allOf(const std::vector<Condition> &parts);
    static Condition anyOf(const std::vector<Condition> &parts);

    // "where " + the condition, or nothing when it is invalid: the caller then
    // sends no request.
    static std::optional<QString> where(const Condition &condition);
    // "where " + the conditions joined with and, without parentheses around
    // the whole; nothing when one is invalid or there is none.
    static std::optional<QString> whereEach(const std::vector<Condition> &conditions);
    // The same joined with or ("where id = 12 or id = 15").
    static std::optional<QString> whereAny(const std::vector<Condition> &conditions);

private:
    static Condition join(const std::vector<Condition> &parts, const char *op);
    static std::optional<QString> whereJoined(const std::vector<Condition> &conditions,
                                              const char *op);
    static QString opText(Op op);
};
