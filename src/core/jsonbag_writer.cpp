#include "core/jsonbag.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Characters written as \uXXXX beyond the control characters: invisible or
// line-breaking ones that would confuse readers of the text.
inline bool needsUnicodeEscape(char16_t c) {
    if (c < 0x7F)
        return false; // decided by the caller
    return c <= 0x9F || c == 0x34F || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || c == 0x2060 || (c >= 0xFE01 && c <= 0xFE0F) ||
           c == 0xFEFF || c == 0xFFFD || (c >= 0xD800 && c <= 0xDFFF);
}

// ASCII characters written as they are: the printable ones but the double
// quote and the backslash.
constexpr auto PlainAscii = [] {
    std::array<bool, 128> t{};
    for (int c = 0x20; c < 0x7F; ++c)
        t[size_t(c)] = c != '"' && c != '\\';
    return t;
}();

inline bool plain(char16_t c) {
    return c < 128 ? PlainAscii[c] : !needsUnicodeEscape(c);
}

// Index of the first unit from k that is not written as it is, or n. Runs of
// printable ASCII are checked eight units at a time.
inline qsizetype plainEnd(const char16_t *s, qsizetype k, qsizetype n) {
    while (k < n) {
#if defined(__SSE2__)
        if (n - k < 8) {
            while (k < n && plain(s[k]))
                ++k;
            return k;
        }
        const __m128i quote = _mm_set1_epi16(u'"');
        const __m128i backslash = _mm_set1_epi16(u'\\');
        const __m128i control = _mm_set1_epi16(0x1F);
        const __m128i tilde = _mm_set1_epi16(0x7E);
        const __m128i zero = _mm_setzero_si128();
        for (; k + 8 <= n; k += 8) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + k));
            const __m128i special =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(c, quote), _mm_cmpeq_epi16(c, backslash)),
                             _mm_cmpeq_epi16(_mm_subs_epu16(c, control), zero));
            const __m128i ascii = _mm_cmpeq_epi16(_mm_subs_epu16(c, tilde), zero);
            const int mask = _mm_movemask_epi8(special) | (~_mm_movemask_epi8(ascii) & 0xFFFF);
            if (mask) {
                k += __builtin_ctz(unsigned(mask)) / 2;
                break;
            }
        }
#endif
        if (k >= n || !plain(s[k]))
            return k;
        ++k;
    }
    return k;
}

// Two decimals or fewer, below 1e13: the digits of the exact hundredths are
// the shortest text that reads back. Writes nothing and answers 0 otherwise.
int formatHundredths(double d, char *out) {
    if (!(std::fabs(d) < 1e13) || d == 0)
        return 0;
    const long long m = std::llround(d * 100.0);
    if (double(m) / 100.0 != d)
        return 0;
    char *o = out;
    unsigned long long a = m < 0 ? 0ULL - (unsigned long long)m : (unsigned long long)m;
    if (m < 0)
        *o++ = '-';
    o = std::to_chars(o, o + 24, a / 100).ptr;
    const unsigned cents = unsigned(a % 100);
    if (cents) {
        *o++ = '.';
        *o++ = char('0' + cents / 10);
        if (cents % 10)
            *o++ = char('0' + cents % 10);
    }
    return int(o - out);
}

// Shortest text that reads back to the same double; fixed notation from 1e-4
// up to 15 integer digits, otherwise d.ddde+XX, as the platform prints.
int formatDouble(double d, char *out) {
    char sci[40];
    const auto r = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
    *r.ptr = 0;
    char *p = sci;
    char *o = out;
    if (*p == '-') {
        *o++ = *p++;
    }
    char digits[24];
    int nd = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits[nd++] = *p;
    int exp10 = 0;
    const bool negativeExp = p[1] == '-';
    for (p += 2; *p; ++p)
        exp10 = exp10 * 10 + (*p - '0');
    if (negativeExp)
        exp10 = -exp10;
    if (nd == 1 && digits[0] == '0') {
        *o++ = '0';
        return int(o - out);
    }
    if (exp10 >= -4 && exp10 < 15) {
        if (exp10 < 0) {
            *o++ = '0';
            *o++ = '.';
            for (int k = 0; k < -exp10 - 1; ++k)
                *o++ = '0';
            std::memcpy(o, digits, size_t(nd));
            o += nd;
        } else {
            for (int k = 0; k <= exp10; ++k)
                *o++ = k < nd ? digits[k] : '0';
            if (nd > exp10 + 1) {
                *o++ = '.';
                std::memcpy(o, digits + exp10 + 1, size_t(nd - exp10 - 1));
                o += nd - exp10 - 1;
            }
        }
        return int(o - out);
    }
    *o++ = digits[0];
    if (nd > 1) {
        *o++ = '.';
        std::memcpy(o, digits + 1, size_t(nd - 1));
        o += nd - 1;
    }
    *o++ = 'e';
    *o++ = exp10 < 0 ? '-' : '+';
    const int a = std::abs(exp10);
    if (a >= 100)
        *o++ = char('0' + a / 100);
    *o++ = char('0' + a / 10 % 10);
    *o++ = char('0' + a % 10);
    return int(o - out);
}

// UTF-8 of a run the escaping leaves as it is (it holds no surrogates: those
// are written as \uXXXX). ASCII goes eight units at a time.
char *encodeRun(const char16_t *s, qsizetype n, char *o) {
    qsizetype k = 0;
    while (k < n) {
#if defined(__SSE2__)
        for (; k + 8 <= n; k += 8) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + k));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_srli_epi16(c, 7), _mm_setzero_si128())) !=
                0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(o), _mm_packus_epi16(c, c));
            o += 8;
        }
        if (k >= n)
            break;
#endif
        const char16_t c = s[k++];
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    return o;
}

// The nested bag an object is, or nullptr. Bags are never derived from, so
// the type's identity answers at once; the cast stays for anything else.
inline const jsonBag *asBag(const VariantObject *o) {
    if (o && typeid(*o) == typeid(jsonBag))
        return static_cast<const jsonBag *>(o);
    return dynamic_cast<const jsonBag *>(o);
}

} // namespace

// Writes UTF-16 (Unit char16_t, into a QString) or UTF-8 (Unit char, into a
// QByteArray) in one pass; both give the same text.
template <typename Unit>
struct jsonBag::Writer {
    static constexpr bool Utf8 = std::is_same_v<Unit, char>;
    std::conditional_t<Utf8, QByteArray, QString> buf;
    Unit *d = nullptr;
    qsizetype pos = 0;

    void reserve(qsizetype extra) {
        if (pos + extra <= buf.size())
            return;
        buf.resize(std::max(buf.size() * 2, pos + extra + 512));
        d = reinterpret_cast<Unit *>(buf.data());
    }
    // An ASCII character of the syntax.
    void put(char16_t c) {
        reserve(1);
        d[pos++] = Unit(c);
    }
    // Text of a setting or a number's own writing, converted as a whole.
    void put(const QString &s) {
        if constexpr (Utf8) {
            const QByteArray bytes = s.toUtf8();
            reserve(bytes.size());
            std::memcpy(d + pos, bytes.constData(), size_t(bytes.size()));
            pos += bytes.size();
        } else {
            reserve(s.size());
            std::memcpy(d + pos, s.constData(), size_t(s.size()) * sizeof(char16_t));
            pos += s.size();
        }
    }
    void putAscii(const char *p, qsizetype len) {
        reserve(len);
        for (qsizetype k = 0; k < len; ++k)
            d[pos++] = Unit(p[k]);
    }
    void spaces(qsizetype count) {
        reserve(count);
        for (qsizetype k = 0; k < count; ++k)
            d[pos++] = Unit(' ');
    }

    void escaped(const QString &text) {
        static const char hex[] = "0123456789ABCDEF";
        const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
        const qsizetype n = text.size();
        // Room for the worst case (every unit escaped, six units; in UTF-8 a
        // unit written as it is takes three bytes at most) once, then no checks.
        reserve(6 * n + 2);
        Unit *o = d + pos;
        *o++ = Unit('"');
        qsizetype k = 0;
        while (k < n) {
            const qsizetype run = k;
            k = plainEnd(s, k, n);
            const qsizetype len = k - run;
            if constexpr (Utf8) {
                o = encodeRun(s + run, len, o);
            } else if (len > 8) {
                std::memcpy(o, s + run, size_t(len) * sizeof(char16_t));
                o += len;
            } else {
                for (qsizetype j = run; j < k; ++j)
                    *o++ = s[j];
            }
            if (k >= n)
                break;
            const char16_t c = s[k++];
            *o++ = Unit('\\');
            switch (c) {
            case u'"':
                *o++ = Unit('"');
                break;
            case u'\\':
                *o++ = Unit('\\');
                break;
            case 8:
                *o++ = Unit('b');
                break;
            case 12:
                *o++ = Unit('f');
                break;
            case 10:
                *o++ = Unit('n');
                break;
            case 13:
                *o++ = Unit('r');
                break;
            case 9:
                *o++ = Unit('t');
                break;
            default:
                *o++ = Unit('u');
                *o++ = Unit(hex[(c >> 12) & 15]);
                *o++ = Unit(hex[(c >> 8) & 15]);
                *o++ = Unit(hex[(c >> 4) & 15]);
                *o++ = Unit(hex[c & 15]);
            }
        }
        *o++ = Unit('"');
        pos = o - d;
    }

    void value(const jsonBag &owner, const Variant &v, const QString *name, int level) {
        if (owner.whitespace_)
            spaces(qsizetype(level) * owner.indent_);
        if (name) {
            escaped(*name);
            put(u':');
        }
        switch (v.kind()) {
        case Variant::Kind::Empty:
        case Variant::Kind::Null:
            putAscii("null", 4);
            return;
        case Variant::Kind::Boolean:
            if (v.toBool())
                putAscii("true", 4);
            else
                putAscii("false", 5);
            return;
        case Variant::Kind::Integer: {
            char b[24];
            const auto r = std::to_chars(b, b + sizeof b, v.toInt64());
            putAscii(b, r.ptr - b);
            return;
        }
        case Variant::Kind::Double: {
            const double x = v.toDouble();
            if (!std::isfinite(x))
                throw JsonBagError(JsonBagError::SerializeFailed,
                                   QStringLiteral("Item \"") + (name ? *name : QString()) +
                                       QStringLiteral("\" value ") + QString::number(x) +
                                       QStringLiteral(" failed to serialize"));
            char b[40];
            int len = formatHundredths(x, b);
            if (!len)
                len = formatDouble(x, b);
            putAscii(b, len);
            return;
        }
        case Variant::Kind::Currency:
        case Variant::Kind::Decimal:
            put(v.toString().toLower());
            return;
        case Variant::Kind::Text:
            escaped(*v.textPtr());
            return;
        case Variant::Kind::Object:
            if (const auto *nested = asBag(v.objectPtr())) {
                bag(*nested, level);
                return;
            }
            break;
        default:
            break;
        }
        throw JsonBagError(JsonBagError::UnsupportedType,
                           QStringLiteral("\"Item ") + (name ? *name : QString()) +
                               QStringLiteral("\" unknown/unsupported type = ") +
                               QString::number(v.typeCode()));
    }

    // About the length of the text: texts and names as they are, other values
    // a few units each. Reserved at once, the buffer is not grown and copied
    // again and again for a large bag; escapes and long numbers still grow it.
    static qsizetype sizeHint(const jsonBag &b, int level) {
        qsizetype n = 2;
        const qsizetype layout =
            b.whitespace_ ? b.newLine_.size() + qsizetype(level + 1) * b.indent_ : 0;
        for (const Entry &e : b.entries_) {
            if (!e.live)
                continue;
            n += 1 + layout + (b.isArray_ ? 0 : e.name.size() + 3);
            if (const QString *text = e.value.textPtr())
                n += text->size() + 2;
            else if (const jsonBag *nested = asBag(e.value.objectPtr()))
                n += sizeHint(*nested, level + 1);
            else
                n += 8;
        }
        return n;
    }

    void write(const jsonBag &b) {
        const qsizetype hint = sizeHint(b, 0);
        reserve(hint + hint / 8);
        bag(b, 0);
        buf.truncate(pos);
    }

    void bag(const jsonBag &b, int level) {
        const bool array = b.isArray_;
        if (b.Count() == 0) {
            putAscii(array ? "[]" : "{}", 2);
            return;
        }
        put(array ? u'[' : u'{');
        if (b.whitespace_)
            put(b.newLine_);
        bool first = true;
        for (const Entry &e : b.entries_) {
            if (!e.live)
                continue;
            if (!first) {
                put(u',');
                if (b.whitespace_)
                    put(b.newLine_);
            }
            first = false;
            value(b, e.value, array ? nullptr : &e.name, level + 1);
        }
        if (b.whitespace_) {
            put(b.newLine_);
            spaces(qsizetype(level) * b.indent_);
        }
        put(array ? u']' : u'}');
    }
};

QString jsonBag::JSON() const {
    Writer<char16_t> w;
    w.write(*this);
    return std::move(w.buf);
}

QByteArray jsonBag::JSONUtf8() const {
    Writer<char> w;
    w.write(*this);
    return std::move(w.buf);
}
