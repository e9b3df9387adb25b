/*
 * Reads a condition text from left to right with one cursor and turns it into a list of tests plus
 * the word that joins them. parseCondition alternates between Reader::test and the joining words
 * until the cursor stands at the end. A step that does not match ends the whole parse with an
 * empty optional, so no half-read condition gets out. The text functions go the other way and
 * write tests back with their quoting.
 */
#include "support/conditiongrammar.h"

#include <QRegularExpression>

QString ConditionTest::text() const {
    if (!quoted)
        return field + u' ' + op + u' ' + value;
    QString v = value;
    // The value is held unescaped, so both special characters are doubled again here: Nord'ost
    // comes out as 'Nord''ost'.
    v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("''"));
    return field + u' ' + op + QStringLiteral(" '") + v + u'\'';
}

QStringList ParsedCondition::texts() const {
    QStringList out;
    for (const ConditionTest &t : tests)
        out << t.text();
    return out;
}

namespace {

class Reader {
public:
    explicit Reader(const QString &text)
        : s_(text) {}

    // The cursor moves only on a match, so a caller can try one word after another at the same
    // place.
    bool literal(const QString &word) {
        if (!s_.mid(pos_).startsWith(word))
            return false;
        pos_ += word.size();
        return true;
    }
    bool atEnd() const { return pos_ == s_.size(); }

    std::optional<ConditionTest> test() {
        // \G ties each match to the cursor, and the space belongs to the field and operator
        // patterns, so exactly one space must follow each of them.
        static const QRegularExpression field(
            QStringLiteral(R"(\G(?:[A-Za-z_][A-Za-z0-9_]*|YEAR\([A-Za-z_][A-Za-z0-9_]*\)) )"));
        static const QRegularExpression op(QStringLiteral(R"(\G(<=|>=|<>|=|<|>) )"));
        static const QRegularExpression number(QStringLiteral(R"(\G-?[0-9]+(?:\.[0-9]+)?)"));
        ConditionTest t;
        auto m = field.match(s_, pos_);
        if (!m.hasMatch())
            return std::nullopt;
        t.field = m.captured(0).trimmed();
        pos_ = m.capturedEnd();
        m = op.match(s_, pos_);
        if (!m.hasMatch())
            return std::nullopt;
        t.op = m.captured(1);
        pos_ = m.capturedEnd();
        if (pos_ < s_.size() && s_[pos_] == u'\'') {
            t.quoted = true;
            ++pos_;
            for (;;) {
                if (pos_ >= s_.size())
                    return std::nullopt; // unterminated
                const QChar c = s_[pos_];
                if (c == u'\'') {
                    // Two quotes in a row stand for one and the literal goes on; a single quote
                    // ends it.
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == u'\'') {
                        t.value += c;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                if (c == u'\\') {
                    if (pos_ + 1 >= s_.size() || s_[pos_ + 1] != u'\\')
                        return std::nullopt; // an escape the server would read
                    t.value += c;
                    pos_ += 2;
                    continue;
                }
                t.value += c;
                ++pos_;
            }
            return t;
        }
        // What follows the number is not looked at here: "2x" gives 2 and leaves "x", which
        // parseCondition refuses because it is neither the end nor a joining word.
        m = number.match(s_, pos_);
        if (!m.hasMatch())
            return std::nullopt;
        t.value = m.captured(0);
        pos_ = m.capturedEnd();
        return t;
    }

private:
    const QString s_;
    qsizetype pos_ = 0;
};

} // namespace

std::optional<ParsedCondition> parseCondition(const QString &text) {
    Reader r(text);
    if (!r.literal(QStringLiteral("where ")))
        return std::nullopt;
    ParsedCondition out;
    for (;;) {
        const auto t = r.test();
        if (!t)
            return std::nullopt;
        out.tests.push_back(*t);
        // The end counts only straight after a test, so a text that stops after " and " fails in
        // the next test().
        if (r.atEnd())
            return out;
        QString join;
        if (r.literal(QStringLiteral(" and ")))
            join = QStringLiteral("and");
        else if (r.literal(QStringLiteral(" or ")))
            join = QStringLiteral("or");
        else
            return std::nullopt;
        // The first joining word settles the one for the whole condition; a different one later is
        // refused.
        if (!out.join.isEmpty() && out.join != join)
            return std::nullopt;
        out.join = join;
    }
}
