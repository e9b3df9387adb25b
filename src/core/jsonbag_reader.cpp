/*
 * Fills a bag from JSON text in one pass. setJSON clears the bag, opens a Reader on the text and
 * hands it the outermost object or array; readObject and readArray ask readValue for their values,
 * which comes back to them through readNested for inner brackets. They all move the one cursor i
 * forward and leave it just past what they read. Errors leave as JsonBagError exceptions, so an
 * unfinished inner bag never reaches its parent. The functions above the Reader find the end of
 * character runs and settle the number cases that a plain conversion cannot decide.
 */
#include "core/jsonbag.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Index of the first unit from `from` that ends a plain run of string text (a
// quote, a backslash or a control character), or n.
inline qsizetype plainRunEnd(const char16_t *s, qsizetype from, qsizetype n) {
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i backslash = _mm_set1_epi16(u'\\');
    const __m128i below32 = _mm_set1_epi16(31);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        // Eight units are tested at a time. The saturating subtraction of 31 gives 0 exactly for
        // units up to 31, which finds the control characters although SSE2 has no unsigned
        // compare.
        const __m128i stop =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(c, quote), _mm_cmpeq_epi16(c, backslash)),
                         _mm_cmpeq_epi16(_mm_subs_epu16(c, below32), zero));
        // The mask has two bits for each 16-bit unit: a quote in unit 3 sets bits 6 and 7, and 6 /
        // 2 gives 3 again.
        if (const int mask = _mm_movemask_epi8(stop))
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    while (i < n && s[i] != u'"' && s[i] != u'\\' && s[i] >= 32)
        ++i;
    return i;
}

// Powers of ten up to 1e22 are exact in a double, which the single division in readNumber depends
// on.
constexpr double Pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
inline bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
inline char16_t lower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

inline int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    c = lower(c);
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// The decimal's canonical text for a number text, or a null string when it
// does not fit the 96-bit mantissa with at most 28 decimals.
QString decimalText(const std::string &token) {
    // The number is held as digits times ten to the power of exponent, without a point. For
    // -12.50e1 the digits are 1250 and the exponent is -2 + 1 = -1; dropping the trailing zero
    // makes that 125 and 0, written as -125.
    bool negative = false;
    size_t i = 0;
    if (i < token.size() && token[i] == '-') {
        negative = true;
        ++i;
    }
    std::string digits;
    long long exponent = 0;
    bool any = false;
    bool point = false;
    for (; i < token.size() && token[i] != 'e'; ++i) {
        if (token[i] == '.') {
            point = true;
            continue;
        }
        any = true;
        digits += token[i];
        if (point)
            --exponent;
    }
    if (!any)
        return {};
    if (i < token.size()) {
        ++i;
        int sign = 1;
        bool expDigits = false;
        long long e = 0;
        for (; i < token.size(); ++i) {
            const char c = token[i];
            if (c == '+' || c == '-') {
                if (expDigits)
                    return {}; // a sign after the exponent's digits
                sign = c == '-' ? -1 : 1;
            } else {
                expDigits = true;
                // The exponent stops growing once it has six digits, so a long run of digits
                // cannot overflow it.
                if (e < 100000)
                    e = e * 10 + (c - '0');
            }
        }
        if (!expDigits)
            return {};
        exponent += sign * e;
    }
    const size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return QStringLiteral("0");
    digits.erase(0, firstNonZero);
    // Trailing zeros only move the exponent.
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    static const std::string Max = "79228162514264337593543950335";
    // Without leading zeros, digit strings of equal length compare as text in the order of their
    // values.
    const auto fits = [](const std::string &d) {
        return d.size() < Max.size() || (d.size() == Max.size() && d <= Max);
    };
    if (exponent > 0) {
        // The length is tested before the zeros are appended, so a huge exponent builds no huge
        // string. 7e28 has 29 digits and fits; 8e28 has 29 as well but lies above Max.
        if (digits.size() + size_t(exponent) > Max.size())
            return {};
        digits.append(size_t(exponent), '0');
        exponent = 0;
        if (!fits(digits))
            return {};
    } else {
        // Round away decimals (half to even) until the scale and the mantissa fit.
        long long drop = std::max<long long>(0, -exponent - 28);
        // The first pass drops what lies beyond 28 decimals. Each further pass rounds again from
        // the full digits with one more dropped, so no digit is rounded twice.
        while (true) {
            if (drop >= (long long)digits.size()) {
                // Everything falls below the smallest decimal; only a value of
                // at least half of it rounds up.
                const bool up = drop == (long long)digits.size() &&
                                (digits[0] > '5' || (digits[0] == '5' && digits.size() > 1));
                // For 6e-29 the only digit is dropped and rounds up to 1e-28; 5e-29 is exactly
                // half and goes to the even 0.
                digits.assign(1, up ? '1' : '0');
                exponent = up ? -28 : 0;
                break;
            }
            std::string kept = digits.substr(0, digits.size() - size_t(drop));
            if (drop > 0) {
                const std::string rest = digits.substr(kept.size());
                // The rest is exactly half only as a 5 with nothing but zeros behind it. Then the
                // last kept digit decides: 12 with rest 5 stays 12, 13 with rest 5 becomes 14.
                const bool half =
                    rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
                const bool up = rest[0] > '5' || (rest[0] == '5' && !half) ||
                                (half && ((kept.back() - '0') % 2 == 1));
                if (up) {
                    // Carries over trailing nines: 199 becomes 200, while 99 runs out of digits
                    // and gets a leading 1, giving 100.
                    int k = int(kept.size()) - 1;
                    while (k >= 0 && kept[size_t(k)] == '9')
                        kept[size_t(k--)] = '0';
                    if (k < 0)
                        kept.insert(kept.begin(), '1');
                    else
                        ++kept[size_t(k)];
                }
            }
            if (fits(kept)) {
                const long long newExponent = exponent + drop;
                digits = kept;
                exponent = newExponent;
                // Rounding can leave new zeros at the end: 200 with exponent -2 shrinks to 2 with
                // exponent 0.
                while (exponent < 0 && digits.size() > 1 && digits.back() == '0') {
                    digits.pop_back();
                    ++exponent;
                }
                if (exponent > 0) {
                    digits.append(size_t(exponent), '0');
                    exponent = 0;
                    if (!fits(digits))
                        return {};
                }
                break;
            }
            // No decimals are left to give up, so the whole part itself is too large.
            if (exponent + drop >= 0)
                return {};
            ++drop;
        }
    }
    if (digits == "0")
        return QStringLiteral("0");
    std::string out;
    if (exponent < 0) {
        const size_t scale = size_t(-exponent);
        // Zeros go in front until one digit stands before the point: 5 with scale 3 becomes 0005
        // and then 0.005.
        if (digits.size() <= scale)
            digits.insert(0, scale - digits.size() + 1, '0');
        out = digits.substr(0, digits.size() - scale) + '.' + digits.substr(digits.size() - scale);
    } else {
        out = digits;
    }
    if (negative)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out);
}

// Underflow reads as zero; overflow is an error. Decides by the number's
// decimal magnitude, which from_chars does not report.
bool isUnderflow(const std::string &token) {
    // magnitude counts the digits before the point, or the zeros behind it as a negative number,
    // plus the exponent. 0.001e-400 gives -2 - 400 = -402, an underflow; 1e400 gives 1 + 400 =
    // 401, an overflow. The sign is enough because readNumber asks only about numbers already
    // outside a double's range.
    long long magnitude = 0;
    size_t i = token[0] == '-' ? 1 : 0;
    bool leading = true;
    bool point = false;
    for (; i < token.size() && token[i] != 'e'; ++i) {
        if (token[i] == '.') {
            point = true;
        } else if (leading && token[i] == '0') {
            if (point)
                --magnitude;
        } else {
            if (leading && point)
                break;
            leading = false;
            if (!point)
                ++magnitude;
        }
    }
    const size_t e = token.find('e');
    if (e != std::string::npos) {
        long long v = 0;
        int sign = 1;
        for (size_t k = e + 1; k < token.size(); ++k) {
            if (token[k] == '-')
                sign = -1;
            else if (token[k] != '+' && v < 1000000)
                v = v * 10 + (token[k] - '0');
        }
        magnitude += sign * v;
    }
    return magnitude < 0;
}

} // namespace

// One Reader serves one setJSON call. It points into the text and the top bag, so both must
// outlive it. After an exception it is not used again, which is why depth is not restored on
// errors.
struct jsonBag::Reader {
    Reader(const QString &text, const jsonBag *top)
        : s(reinterpret_cast<const char16_t *>(text.constData()))
        , n(text.size())
        , root(top) {}

    const char16_t *s;
    qsizetype n;
    const jsonBag *root;
    qsizetype i = 0; // 0-based; messages report i + 1
    int depth = 1;
    // Records in an array tend to have one shape: a new bag reserves the size
    // of the last bag completed at its depth.
    std::vector<quint16> sizeHint = std::vector<quint16>(MaxDepth + 1, 0);
    // Names and short values repeat throughout a document; sharing one copy
    // saves an allocation for each repetition.
    static constexpr qsizetype ShortText = 24;
    std::array<QString, 512> recent;

    // The message is the prefix followed by the position.
    [[noreturn]] void fail(quint32 code, const char *prefix, qsizetype position) {
        throw JsonBagError(code, QLatin1String(prefix) + QString::number(position), position);
    }
    [[noreturn]] void endOfText() {
        throw JsonBagError(JsonBagError::EndOfText, QStringLiteral("Ran off end of JSON text"),
                           n + 1);
    }

    void skipSpace() {
        while (i < n && isSpace(s[i]))
            ++i;
    }

    // Members of a small object being read: a repeated name is rare, so the
    // names are compared by a scan and the name index is left to the first
    // lookup.
    static constexpr size_t ScanUpTo = 32;
    static void store(jsonBag &bag, QString &&name, Variant &&v) {
        auto &entries = bag.entries_;
        // An existing index must learn of each new entry, so an indexed bag stays with storeNamed
        // even if compacting has made it small.
        if (bag.indexed_ || entries.size() >= ScanUpTo) {
            bag.storeNamed(std::move(name), std::move(v));
            return;
        }
        const qsizetype len = name.size();
        const QChar *p = name.constData();
        for (size_t k = 0; k < entries.size(); ++k) {
            const QString &other = entries[k].name;
            // Short names from recent often share their data, so equal pointers settle the compare
            // at once. The test for length 0 has to come before p[0] is read.
            if (other.size() == len && entries[k].live &&
                (other.constData() == p || len == 0 ||
                 (other.constData()[0] == p[0] &&
                  std::memcmp(other.constData(), p, size_t(len) * sizeof(QChar)) == 0))) {
                // The earlier value gives way and the name moves to the end, as in storeNamed.
                // Live names are unique, so one hit ends the search.
                bag.killSlot(qsizetype(k));
                break;
            }
        }
        entries.push_back({std::move(name), std::move(v), true});
    }

    void readObject(jsonBag &bag) {
        // value tells whether a member was read since the last comma, afterComma whether a comma
        // was the last thing read. So {,} and a comma before the closing brace fail, while {}
        // passes.
        bool value = false;
        bool afterComma = false;
        while (true) {
            skipSpace();
            if (i >= n)
                endOfText();
            const char16_t c = s[i];
            if (c == u'"') {
                ++i;
                QString name = readString();
                skipSpace();
                // At the end of the text this moves i to n + 1; the test i >= n in readValue still
                // catches it.
                ++i; // the colon, or whatever stands in its place
                Variant v = readValue();
                // Stored only once the whole value is read, so an error inside the value leaves no
                // half member.
                store(bag, std::move(name), std::move(v));
                value = true;
                afterComma = false;
            } else if (c == u',') {
                if (!value)
                    fail(JsonBagError::EmptyValue, "Empty value at character ", i);
                value = false;
                afterComma = true;
                ++i;
            } else if (c == u'}') {
                if (afterComma)
                    fail(JsonBagError::EmptyValue, "Empty value at character ", i);
                ++i;
                return;
            } else {
                fail(JsonBagError::MemberExpected,
                     "Member name, comma or closing brace expected at character ", i + 1);
            }
        }
    }

    void readArray(jsonBag &bag) {
        // No afterComma is kept here: [1,] reads as one item, while [,1] fails on the missing
        // first value.
        bool value = false;
        while (true) {
            skipSpace();
            if (i >= n)
                endOfText();
            const char16_t c = s[i];
            if (c == u',') {
                if (!value)
                    fail(JsonBagError::EmptyValue, "Empty value at character ", i);
                value = false;
                ++i;
            } else if (c == u']') {
                ++i;
                return;
            } else {
                Variant v = readValue();
                bag.entries_.push_back({QString(), std::move(v), true});
                value = true;
            }
        }
    }

    Variant readNested(bool array) {
        // The outermost bracket counts as level 1, so 999 more may open inside it. The limit also
        // keeps depth a valid index into sizeHint.
        if (depth >= MaxDepth)
            fail(JsonBagError::TooDeep, "JSON nested too deeply at character ", i + 1);
        ++i;
        ++depth;
        // Every bag of the tree ends up with the settings of the bag being
        // read, as if they had been passed down after reading.
        auto child = std::make_shared<jsonBag>();
        root->copySettingsTo(*child);
        child->isArray_ = array;
        if (sizeHint[depth])
            child->entries_.reserve(sizeHint[depth]);
        if (array)
            readArray(*child);
        else
            readObject(*child);
        // Capped at 64, so one large bag does not make later ones at this depth reserve as much;
        // the cap also fits a quint16.
        sizeHint[depth] = quint16(std::min<size_t>(child->entries_.size(), 64));
        --depth;
        return Variant(std::move(child));
    }

    // The text may be in either case, but word must be lower case. What follows the word is left
    // for the caller to judge.
    bool literal(const char16_t *word, qsizetype len) const {
        if (n - i < len)
            return false;
        for (qsizetype k = 0; k < len; ++k)
            if (lower(s[i + k]) != word[k])
                return false;
        return true;
    }

    Variant readValue() {
        skipSpace();
        if (i >= n)
            endOfText();
        const char16_t c = s[i];
        if (c == u'-' || isDigit(c))
            return readNumber(root->decimalMode_);
        switch (c) {
        case u'"':
            ++i;
            return Variant(readString());
        case u'{':
            return readNested(false);
        case u'[':
            return readNested(true);
        case u':':
            fail(JsonBagError::UnexpectedColon, "Unexpected \":\" at character ", i + 1);
        default:
            break;
        }
        if (literal(u"null", 4)) {
            i += 4;
            return Variant::null();
        }
        if (literal(u"true", 4)) {
            i += 4;
            return Variant(true);
        }
        if (literal(u"false", 5)) {
            i += 5;
            return Variant(false);
        }
        fail(JsonBagError::BadValue, "Bad value at character ", i + 1);
    }

    Variant readNumber(bool decimal) {
        const qsizetype start = i++;
        bool point = false;
        qsizetype pointAt = -1;
        while (i < n && (isDigit(s[i]) || s[i] == u'.')) {
            if (s[i] == u'.') {
                if (point)
                    fail(JsonBagError::SecondDecimalPoint, "Second decimal point at character ",
                         i + 1);
                // Refuses -.5; no other number can begin with a point, because readValue starts
                // numbers at a digit or a minus.
                if (i == start + 1 && s[start] == u'-')
                    fail(JsonBagError::DigitExpected, "Digit expected at character ", i + 1);
                point = true;
                pointAt = i;
            }
            ++i;
        }
        const qsizetype mantissaEnd = i;
        bool exponent = false;
        if (i < n && (s[i] == u'e' || s[i] == u'E')) {
            exponent = true;
            ++i;
            bool sign = false;
            // One sign is taken anywhere in the exponent; 1e5-3 passes here and fails in the
            // conversion below.
            while (i < n && (isDigit(s[i]) || s[i] == u'+' || s[i] == u'-')) {
                if (s[i] == u'+' || s[i] == u'-') {
                    if (sign)
                        fail(JsonBagError::SecondExponentSign, "Second exponent sign at character ",
                             i + 1);
                    sign = true;
                }
                ++i;
            }
        }
        // A number sits inside an object or array, so at least a closing bracket has to follow it.
        if (i >= n)
            throw JsonBagError(JsonBagError::NumberAtEnd,
                               QStringLiteral("Ran off end of JSON text while parsing a number"),
                               i + 1);

        if (!decimal && !exponent) {
            // Up to 15 digits convert exactly; one division by an exact power
            // of ten then rounds correctly.
            const bool negative = s[start] == u'-';
            const qsizetype first = negative ? start + 1 : start;
            // The count leaves out sign and point. 12.5 has three digits: m becomes 125, one digit
            // follows the point, and 125 / 10 gives 12.5.
            const qsizetype digits = mantissaEnd - first - (point ? 1 : 0);
            if (digits >= 1 && digits <= 15) {
                qint64 m = 0;
                for (qsizetype k = first; k < mantissaEnd; ++k)
                    if (s[k] != u'.')
                        m = m * 10 + (s[k] - u'0');
                double d = double(m);
                if (point)
                    d /= Pow10[mantissaEnd - pointAt - 1];
                // Negated as a double, so -0 keeps its sign, which the integer m could not hold.
                return Variant(negative ? -d : d);
            }
        }

        // The loops above let only ASCII through, so each unit fits a char. E becomes e because
        // decimalText and isUnderflow look for e alone.
        std::string token;
        token.resize(size_t(i - start));
        for (qsizetype k = start; k < i; ++k)
            token[size_t(k - start)] = s[k] == u'E' ? 'e' : char(s[k]);
        const auto parseError = [&]() {
            fail(JsonBagError::NumberParse, "Number overflow or parse error at character ",
                 start + 1);
        };
        if (decimal) {
            QString text = decimalText(token);
            if (text.isNull())
                parseError();
            return Variant::decimal(text);
        }
        double d = 0;
        const char *b = token.data();
        const char *e = b + token.size();
        const auto r = std::from_chars(b, e, d);
        // Stopping early means something was left that does not convert: in 1e nothing follows the
        // e, and a lone minus has no digits.
        if (r.ptr != e)
            parseError();
        if (r.ec == std::errc::result_out_of_range) {
            if (!isUnderflow(token))
                parseError();
            // from_chars leaves d unchanged when the value is out of range, so the zero is set
            // here with the number's sign.
            d = token[0] == '-' ? -0.0 : 0.0;
        } else if (r.ec != std::errc()) {
            parseError();
        }
        return Variant(d);
    }

    QString text(qsizetype begin, qsizetype len) {
        const QChar *p = reinterpret_cast<const QChar *>(s + begin);
        if (len > ShortText)
            return QString(p, len);
        // The slot is picked by the length and the first and last units; a
        // collision only costs a copy, the compare below decides.
        quint32 h = 2166136261u ^ quint32(len);
        if (len > 0) {
            h = (h ^ s[begin]) * 16777619u;
            h = (h ^ s[begin + len - 1]) * 16777619u;
            h = (h ^ s[begin + len / 2]) * 16777619u;
            // rowId and rawId agree at both ends and in the middle; the unit at 5 / 3 = 1 sets
            // them apart.
            h = (h ^ s[begin + len / 3]) * 16777619u;
        }
        // The array size is a power of two, so the mask keeps the slot number between 0 and 511.
        QString &slot = recent[(h ^ (h >> 15)) & (recent.size() - 1)];
        if (slot.size() != len || std::memcmp(slot.constData(), p, size_t(len) * 2) != 0)
            slot = QString(p, len);
        return slot;
    }

    QString readString() {
        // The cursor comes in just behind the opening quote and leaves just behind the closing
        // one.
        const qsizetype begin = i;
        // The common case: no escape, one copy.
        i = plainRunEnd(s, i, n);
        if (i < n) {
            const char16_t c = s[i];
            if (c == u'"') {
                ++i;
                return text(begin, i - 1 - begin);
            }
            if (c < 32)
                fail(JsonBagError::InvalidStringChar, "Invalid string character at ", i + 1);
        }
        // Escapes only shorten the text: the output never outgrows the input
        // read so far, and is written in place.
        QString out(std::max<qsizetype>(2 * (i - begin), 64), Qt::Uninitialized);
        char16_t *o = reinterpret_cast<char16_t *>(out.data());
        qsizetype len = 0;
        const auto room = [&](qsizetype need) {
            // Resizing may move the buffer, so o is taken again. putRun and putUnit call this
            // before they write.
            if (need > out.size()) {
                out.resize(std::max(need, 2 * out.size()));
                o = reinterpret_cast<char16_t *>(out.data());
            }
        };
        const auto putRun = [&](qsizetype from, qsizetype count) {
            room(len + count);
            std::memcpy(o + len, s + from, size_t(count) * sizeof(char16_t));
            len += count;
        };
        const auto putUnit = [&](char16_t unit) {
            room(len + 1);
            o[len++] = unit;
        };
        // Copies the part before the first backslash. i stays on that backslash, so the first run
        // in the loop is empty.
        putRun(begin, i - begin);
        while (i < n) {
            const qsizetype run = i;
            i = plainRunEnd(s, i, n);
            putRun(run, i - run);
            if (i >= n)
                break;
            const char16_t c = s[i];
            if (c == u'"') {
                ++i;
                out.truncate(len);
                return out;
            }
            if (c < 32)
                fail(JsonBagError::InvalidStringChar, "Invalid string character at ", i + 1);
            ++i; // the backslash; i now stands on the escape letter
            const qsizetype letterAt = i;
            // Escape letters count in either case. At the end of the text letter is 0, which
            // reaches the default case and fails.
            const char16_t letter = i < n ? lower(s[i]) : 0;
            switch (letter) {
            case u'"':
            case u'\\':
            case u'/':
                putUnit(letter);
                break;
            case u'b':
                putUnit(8);
                break;
            case u'f':
                putUnit(12);
                break;
            case u'n':
                putUnit(10);
                break;
            case u'r':
                putUnit(13);
                break;
            case u't':
                putUnit(9);
                break;
            case u'u': {
                int unit = 0;
                for (qsizetype k = 1; k <= 4; ++k) {
                    const int h = i + k < n ? hexValue(s[i + k]) : -1;
                    // The position is the first place behind the u, whichever digit is bad.
                    if (h < 0)
                        fail(JsonBagError::BadEscape, "Bad string character escape at character ",
                             letterAt + 2);
                    unit = unit * 16 + h;
                }
                putUnit(char16_t(unit));
                // This leaves i on the last hex digit; the shared step after the switch moves past
                // it.
                i += 4;
                break;
            }
            default:
                fail(JsonBagError::BadEscape, "Bad string character escape at character ",
                     letterAt + 1);
            }
            ++i;
        }
        out.truncate(len);
        return out; // the text ended first; the caller meets the end of the text
    }
};

void jsonBag::setJSON(const QString &text) {
    // Clear keeps the settings, which the Reader copies to the nested bags, and makes the bag an
    // object, the result for a text without a bracket.
    Clear();
    Reader r(text, this);
    r.skipSpace();
    if (r.i >= r.n)
        return;
    const char16_t first = r.s[r.i];
    if (first != u'{' && first != u'[')
        return;
    ++r.i;
    // Settled before the first item is stored, since findName finds no names in a bag marked as an
    // array. Text behind the matching bracket is not looked at.
    isArray_ = first == u'[';
    if (isArray_)
        r.readArray(*this);
    else
        r.readObject(*this);
}
