/*
 * Turns a server reply into an outcome: a warning, an error or a record set. One template serves
 * byte replies in code page 1252 and UTF-16 replies; it checks the outer envelope, reads the
 * return code and only then looks at the part that code calls for. For data, the first row settles
 * the columns, and then each row is scanned again and its values are decoded straight into the
 * record set's UTF-8 pool. Until that point the pieces are views into the caller's reply, so
 * nothing is copied just to cut it up.
 */
#include "net/replyparser.h"

#include "platform/codepage/cp1252.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

namespace {

template <typename Ch> using View = std::basic_string_view<Ch>;
constexpr std::size_t npos = std::string_view::npos;

// The markers of the envelope, in the reply's character type.
template <typename Ch> struct Needles {
    // Widens plain ASCII character by character, which gives the same marker in both character
    // types.
    static std::basic_string<Ch> make(const char *ascii) {
        std::basic_string<Ch> s;
        for (; *ascii; ++ascii)
            s.push_back(Ch(*ascii));
        return s;
    }
    const std::basic_string<Ch> open = make("<ZTDATA>"), close = make("</ZTDATA>"),
                                ret = make("</RET>"), data = make("<DATA>"),
                                dataEnd = make("</DATA>"), row = make("<ROW>"),
                                rowEnd = make("</ROW>"), error = make("<ERROR>"),
                                errorEnd = make("</ERROR>"), headline = make("<HEADLINE>"),
                                headlineEnd = make("</HEADLINE>"), message = make("<MESSAGE>"),
                                messageEnd = make("</MESSAGE>");
};

QString toQString(View<char> v) {
    return cp1252::decode(QByteArrayView(v.data(), v.size()));
}
QString toQString(View<char16_t> v) {
    return QString(reinterpret_cast<const QChar *>(v.data()), qsizetype(v.size()));
}

// Appends text to a UTF-8 buffer.
void appendUtf8(std::string &out, View<char> v) {
    // ASCII bytes are the same in code page 1252 and UTF-8, so runs of them are copied whole; only
    // the other bytes are converted, one at a time.
    std::size_t i = 0;
    while (i < v.size()) {
        std::size_t run = i;
        while (run < v.size() && static_cast<unsigned char>(v[run]) < 0x80)
            ++run;
        out.append(v.data() + i, run - i);
        if (run == v.size())
            break;
        cp1252::appendUtf8(out, QByteArrayView(v.data() + run, 1));
        i = run + 1;
    }
}

// Writes one code point in one to four UTF-8 bytes. For example 0xE4 takes the second branch: 0xE4
// >> 6 is 3, giving 0xC3, and the low six bits 0x24 give 0xA4.
void appendCodePoint(std::string &out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Joins surrogate pairs into one code point. A lone surrogate becomes U+FFFD, because it has no
// valid UTF-8 form and the pool is later read as UTF-8.
void appendUtf8(std::string &out, View<char16_t> v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char16_t c = v[i];
        if (QChar::isHighSurrogate(c) && i + 1 < v.size() && QChar::isLowSurrogate(v[i + 1])) {
            appendCodePoint(out, QChar::surrogateToUcs4(c, v[i + 1]));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            appendCodePoint(out, 0xFFFD);
        } else {
            appendCodePoint(out, c);
        }
    }
}

// The five entities, matched at an "&"; returns the character and the
// length of the entity, or 0.
template <typename Ch> std::size_t matchEntity(View<Ch> v, std::size_t amp, char &decoded) {
    static const struct {
        const char *name;
        char ch;
    } entities[] = {
        {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    for (const auto &e : entities) {
        const std::size_t len = std::char_traits<char>::length(e.name);
        if (amp + len > v.size())
            continue;
        bool same = true;
        // Starts at 1 because the caller has already found the "&". Letter case counts, so "&AMP;"
        // is not an entity.
        for (std::size_t k = 1; k < len && same; ++k)
            same = v[amp + k] == Ch(e.name[k]);
        if (same) {
            decoded = e.ch;
            return len;
        }
    }
    return 0;
}

// Decodes the entities of v in one pass into UTF-8. Runs of plain ASCII are
// appended whole.
template <typename Ch> void appendDecoded(std::string &out, View<Ch> v) {
    std::size_t i = 0;
    while (i < v.size()) {
        std::size_t run = i;
        // The unsigned cast matters where char is signed: a byte such as 0xE4 would be negative
        // there and pass as ASCII.
        while (run < v.size() && v[run] != Ch('&') && std::make_unsigned_t<Ch>(v[run]) < 0x80)
            ++run;
        if (run > i) {
            if constexpr (sizeof(Ch) == 1) {
                out.append(v.data() + i, run - i);
            } else {
                for (std::size_t k = i; k < run; ++k)
                    out.push_back(char(v[k]));
            }
        }
        if (run == v.size())
            return;
        // Text outside ASCII goes on as one stretch up to the next "&". Cutting only there keeps
        // the two halves of a surrogate pair together.
        if (v[run] != Ch('&')) {
            const std::size_t amp = v.find(Ch('&'), run);
            const std::size_t end = amp == npos ? v.size() : amp;
            appendUtf8(out, v.substr(run, end - run));
            i = end;
            continue;
        }
        // Decoded output is never looked at again: "&amp;lt;" gives "&" for its first five
        // characters, then "lt;" follows as plain text, so the result is "&lt;" and not "<".
        char decoded = 0;
        if (const std::size_t len = matchEntity(v, run, decoded)) {
            out.push_back(decoded);
            i = run + len;
        } else {
            // An "&" that starts no known entity stays as it is, and reading goes on right behind
            // it.
            out.push_back('&');
            i = run + 1;
        }
    }
}

// Where needle stands in text from `from` on, or npos. Byte replies are
// searched sixteen places at a time for the needle's first and last byte
// together; only such places are compared whole.
inline std::size_t findText(View<char> text, const std::string &needle, std::size_t from = 0) {
    const std::size_t n = text.size();
    const std::size_t m = needle.size();
    // The order of the two tests matters: n - from is unsigned and would wrap round if from were
    // greater than n.
    if (from > n || n - from < m)
        return npos;
    if (m == 0)
        return from;
    const char *t = text.data();
    const auto matchesAt = [&](std::size_t i) {
        // The first and last characters were compared by the caller, so only those between them
        // are left.
        for (std::size_t k = 1; k + 1 < m; ++k)
            if (t[i + k] != needle[k])
                return false;
        return true;
    };
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[m - 1]);
    // The second load reads up to t[i + m + 14], hence the bound. With n = 40 and m = 6 the blocks
    // at 0 and 16 are read; at 32 the bound gives 53, so the plain loop takes over from there.
    for (; i + m - 1 + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i + m - 1));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        // Bit k of the mask stands for place i + k. Taking the lowest bit first makes the earliest
        // match win.
        while (mask) {
            const std::size_t at = i + std::size_t(__builtin_ctz(mask));
            if (matchesAt(at))
                return at;
            // Clears the lowest set bit, the place that was just rejected.
            mask &= mask - 1;
        }
    }
#endif
    // Covers the places left over from the blocks, or the whole text where SSE2 is not available.
    for (; i + m <= n; ++i)
        if (t[i] == needle[0] && t[i + m - 1] == needle[m - 1] && matchesAt(i))
            return i;
    return npos;
}
inline std::size_t findText(View<char16_t> text, const std::u16string &needle,
                            std::size_t from = 0) {
    return text.find(needle, from);
}

// The first ch from `from` on, or npos. Field tags and values are short: a
// plain loop beats a library call; long values go to the library's search.
template <typename Ch> inline std::size_t findChar(View<Ch> text, Ch ch, std::size_t from) {
    const std::size_t n = text.size();
    // Callers pass a start no greater than the size, so a start at the very end gives an empty
    // loop and npos.
    const std::size_t quick = std::min(n, from + 32);
    for (std::size_t i = from; i < quick; ++i)
        if (text[i] == ch)
            return i;
    return quick < n ? text.find(ch, quick) : npos;
}

// The text between the first opening marker and the first closing one after it. Without a closing
// marker it runs to the end of the text. An empty result can mean an empty element or a missing
// one; found tells the two apart.
template <typename Ch>
View<Ch> between(View<Ch> text, const std::basic_string<Ch> &open,
                 const std::basic_string<Ch> &close, bool *found = nullptr) {
    const std::size_t p = findText(text, open);
    if (found)
        *found = p != npos;
    if (p == npos)
        return {};
    const std::size_t start = p + open.size();
    const std::size_t end = findText(text, close, start);
    return text.substr(start, end == npos ? npos : end - start);
}

// The content of a row piece: from its first "<ROW>" to the next one or the
// piece's end; false when the piece has no "<ROW>".
template <typename Ch> bool rowContent(View<Ch> piece, const Needles<Ch> &nd, View<Ch> &content) {
    const std::size_t r = findText(piece, nd.row);
    if (r == npos)
        return false;
    const std::size_t start = r + nd.row.size();
    // A second opening marker before the row's end cuts the content off there, so only the fields
    // of the first one are read.
    const std::size_t next = findText(piece, nd.row, start);
    content = piece.substr(start, next == npos ? npos : next - start);
    return true;
}

// Calls f(name, value) for each complete field element of a row: the name
// is everything up to ">" except "<", the value runs to the next "<", and
// the closing tag to the next ">" is skipped unread.
template <typename Ch, typename F> void scanRow(View<Ch> content, F &&f) {
    std::size_t pos = 0;
    std::basic_string<Ch> name; // only for names that hold a stray "<"
    const std::size_t n = content.size();
    while (pos < n) {
        // The name runs to the first ">"; it nearly always holds just the
        // opening "<", so the view serves without a copy.
        std::size_t gt = pos;
        std::size_t opens = 0;
        while (gt < n && content[gt] != Ch('>')) {
            opens += content[gt] == Ch('<');
            ++gt;
        }
        if (gt >= n)
            return;
        const std::size_t lt = findChar(content, Ch('<'), gt + 1);
        if (lt == npos)
            return;
        const std::size_t close = findChar(content, Ch('>'), lt + 1);
        if (close == npos)
            return;
        View<Ch> fieldName;
        if (opens == 0) {
            fieldName = content.substr(pos, gt - pos);
        } else if (opens == 1 && content[pos] == Ch('<')) {
            fieldName = content.substr(pos + 1, gt - pos - 1);
        } else {
            // Text in front of the "<" belongs to the name too: "x<a" is read as "xa".
            name.clear();
            for (std::size_t i = pos; i < gt; ++i)
                if (content[i] != Ch('<'))
                    name.push_back(content[i]);
            fieldName = View<Ch>(name);
        }
        f(fieldName, content.substr(gt + 1, lt - gt - 1));
        pos = close + 1;
    }
}

// Compares exactly, including letter case. Names that differ only in case go on to the record
// set's own lookup, which ignores it.
template <typename Ch> inline bool sameText(View<Ch> a, View<Ch> b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

template <typename Ch> std::size_t countOf(View<Ch> text, const std::basic_string<Ch> &needle) {
    std::size_t n = 0;
    for (std::size_t p = findText(text, needle); p != npos;
         p = findText(text, needle, p + needle.size()))
        ++n;
    return n;
}

} // namespace

// Builds the record set with direct access to its storage, so a large reply
// is read in one pass without a text object per cell.
class ReplyParser::Builder {
public:
    explicit Builder(Recordset &rs)
        : rs_(rs) {}

    // The length is taken from the growth of the pool, since decoding changes it: "&amp;" is five
    // characters but adds one byte. If the pool grows past the limit of the 32-bit offsets, the
    // text is taken off again and the cell is null.
    template <typename Ch> Recordset::Cell storeDecoded(View<Ch> value) {
        const std::size_t offset = rs_.pool_.size();
        appendDecoded(rs_.pool_, value);
        const std::size_t length = rs_.pool_.size() - offset;
        if (rs_.pool_.size() > Recordset::kMaxPool) {
            rs_.pool_.resize(offset);
            return {};
        }
        return {std::uint32_t(offset), std::int32_t(length)};
    }
    Recordset::Cell storeText(const QString &text) {
        const QByteArray utf8 = text.toUtf8();
        return rs_.store(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    }
    // Needs the final columns, because the cell count is rows times fields. The pool size is an
    // estimate; characters outside ASCII can take more bytes in UTF-8 than in the reply, and the
    // pool then grows as usual.
    void reserve(std::size_t poolBytes, std::size_t rows) {
        rs_.pool_.reserve(poolBytes);
        rs_.cells_.reserve(rows * std::size_t(rs_.fieldCount()));
    }
    // Values that every row starts with, in the first columns; stored once.
    void setLeading(const QStringList &values, int count) {
        leading_.clear();
        for (int i = 0; i < count && i < rs_.fieldCount(); ++i)
            leading_.push_back(storeText(values.value(i)));
    }
    // AddNew makes the new row current, which is what set() relies on. Fields the row does not
    // carry stay null.
    void addRow() {
        rs_.AddNew();
        for (std::size_t c = 0; c < leading_.size(); ++c)
            rs_.cell(rs_.physical(rs_.current_), int(c)) = leading_[c];
    }
    // The column is not checked here, so callers must pass a valid one. When a row names a field
    // twice, the later value stays; a field with the name of a leading column replaces that
    // column's value.
    void set(int column, Recordset::Cell cell) {
        rs_.cell(rs_.physical(rs_.current_), column) = cell;
    }

private:
    Recordset &rs_;
    std::vector<Recordset::Cell> leading_;
};

namespace {

template <typename Ch> ReplyOutcome parseReply(View<Ch> t, const QStringList &reportValues) {
    ReplyOutcome out;
    const Needles<Ch> nd;
    // The size test comes first, so that the two markers cannot overlap and the substrings stay in
    // range. They must stand at the very start and end; even a line break after the closing marker
    // sends the reply to be shown as text.
    const std::size_t frame = nd.open.size() + nd.close.size();
    if (t.size() < frame || t.substr(0, nd.open.size()) != View<Ch>(nd.open) ||
        t.substr(t.size() - nd.close.size()) != View<Ch>(nd.close)) {
        out.showReplyText = true;
        return out;
    }
    const View<Ch> inner = t.substr(nd.open.size(), t.size() - frame);
    const std::size_t ret = findText(inner, nd.ret);
    if (ret == npos)
        return out;
    // The first five characters, as many as the opening RET marker has, are dropped without being
    // compared. The min keeps substr from throwing when fewer stand there.
    const View<Ch> codeText = inner.substr(0, ret);
    out.code = toQString(codeText.substr(std::min<std::size_t>(5, codeText.size())));
    const View<Ch> rest = inner.substr(ret + nd.ret.size());

    bool isNumber = false;
    // The code is compared as a number, so " 1 " and "1.0" both count as 1, while out.code keeps
    // the text as it was sent.
    const double code = out.code.trimmed().toDouble(&isNumber);
    if (!isNumber) {
        out.showReplyText = true;
        return out;
    }
    if (code == 25) {
        out.kind = ReplyOutcome::Kind::Warning;
        // Entities are decoded only after the element is cut out; otherwise a decoded "<" in the
        // text could be taken for part of a marker.
        out.headline =
            ReplyParser::decodeEntities(toQString(between(rest, nd.headline, nd.headlineEnd)));
        out.message =
            ReplyParser::decodeEntities(toQString(between(rest, nd.message, nd.messageEnd)));
        return out;
    }
    if (code != 1) {
        out.kind = ReplyOutcome::Kind::Error;
        // hasErrorText separates an empty error element from a missing one, as errorText is empty
        // in both cases.
        out.errorText = toQString(between(rest, nd.error, nd.errorEnd, &out.hasErrorText));
        return out;
    }

    bool hasData = false;
    const View<Ch> data = between(rest, nd.data, nd.dataEnd, &hasData);
    if (!hasData)
        return out;
    out.kind = ReplyOutcome::Kind::Data;
    out.dataset = std::make_shared<Recordset>();
    Recordset &rs = *out.dataset;
    // These names must go in before those of the reply, because setLeading fills the first columns
    // by number. They take columns 0 to 8.
    for (const QString &name : Recordset::reportFieldNames())
        rs.appendField(name);

    std::size_t rowEnd = findText(data, nd.rowEnd);
    // Data without a finished row still counts as data: the record set has the report columns and
    // no rows.
    if (rowEnd == npos)
        return out;

    View<Ch> content;
    if (!rowContent(data.substr(0, rowEnd), nd, content))
        return out;
    // The first row alone decides which columns exist. They are added before any row is, so the
    // cell list never has to be laid out anew, and reserve knows the full width.
    scanRow(content, [&](View<Ch> name, View<Ch>) { rs.appendField(toQString(name)); });

    ReplyParser::Builder build(rs);
    build.reserve(data.size(), countOf(data, nd.rowEnd));
    build.setLeading(reportValues, int(Recordset::reportFieldNames().size()));

    // Rows nearly always repeat the first row's names in its order: compare
    // against the name seen at the same place before looking one up.
    std::vector<std::pair<std::basic_string<Ch>, int>> seenAt;
    // Each piece runs from behind the last row end to the next one. Text after the final row end
    // is not read.
    std::size_t pieceStart = 0;
    bool complete = true;
    for (; rowEnd != npos; rowEnd = findText(data, nd.rowEnd, pieceStart)) {
        if (!rowContent(data.substr(pieceStart, rowEnd - pieceStart), nd, content)) {
            // Reading stops at a piece without an opening row marker. The rows before it stay in
            // the record set, but out.rows is reported as 0.
            complete = false;
            break;
        }
        build.addRow();
        std::size_t k = 0;
        scanRow(content, [&](View<Ch> name, View<Ch> value) {
            int column;
            if (k < seenAt.size() && sameText(View<Ch>(seenAt[k].first), name)) {
                column = seenAt[k].second;
            } else {
                // A name unknown from the first row gives -1, and its value is dropped below. The
                // -1 is remembered as well. After a row a, b, c, a row a, c looks up c at place 1
                // and stores it there; the next full row then looks up only b again.
                column = rs.fieldIndex(toQString(name));
                if (k < seenAt.size())
                    seenAt[k] = {std::basic_string<Ch>(name), column};
                else
                    seenAt.emplace_back(std::basic_string<Ch>(name), column);
            }
            ++k;
            if (column >= 0)
                build.set(column, build.storeDecoded(value));
        });
        pieceStart = rowEnd + nd.rowEnd.size();
    }
    // Adding rows left the last one current, while readers expect to start at the first.
    rs.MoveFirst();
    out.complete = complete;
    out.rows = complete ? rs.RecordCount() : 0;
    return out;
}

} // namespace

// The reply must stay in place only during the call, since the outcome holds its own copies of the
// texts.
ReplyOutcome ReplyParser::parse(QByteArrayView cp1252Reply, const QStringList &reportValues) {
    return parseReply(View<char>(cp1252Reply.data(), std::size_t(cp1252Reply.size())),
                      reportValues);
}

ReplyOutcome ReplyParser::parse(QStringView reply, const QStringList &reportValues) {
    return parseReply(View<char16_t>(reply.utf16(), std::size_t(reply.size())), reportValues);
}

// Goes through UTF-8 because that is what the shared decoder writes, so a lone surrogate comes
// back as U+FFFD.
QString ReplyParser::decodeEntities(QStringView text) {
    std::string utf8;
    appendDecoded(utf8, View<char16_t>(text.utf16(), std::size_t(text.size())));
    return QString::fromStdString(utf8);
}

// Looks at each input character once, so the "&" of an inserted entity is not encoded again: "<"
// becomes "&lt;". Text that already holds "&lt;" becomes "&amp;lt;", which decodeEntities turns
// back into "&lt;".
QString ReplyParser::encodeEntities(QStringView text) {
    static constexpr std::pair<char16_t, const char *> kEntities[] = {
        {u'&', "&amp;"}, {u'"', "&quot;"}, {u'\'', "&apos;"}, {u'<', "&lt;"}, {u'>', "&gt;"}};
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const auto *entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                          [c](const auto &e) { return e.first == c.unicode(); });
        if (entity != std::end(kEntities))
            out += QLatin1String(entity->second);
        else
            out += c;
    }
    return out;
}
