/*
 * Checks how jsonBag reads JSON text into a tree and writes a tree back as text. The reading tests
 * feed setJSON good, sloppy and broken texts and look at the resulting items, or at the code,
 * position and message of the JsonBagError. The writing tests build bags by hand, compare JSON()
 * with an expected text and often hold JSONUtf8() against it, so that the two writers stay in
 * step. Random inputs use fixed seeds, so a failing run can be repeated.
 */
#include "core/jsonbag.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

namespace {

// Parses with a fresh bag and writes again. That bag keeps the default layout, so the result is
// compact whatever spacing the input had.
QString readBack(const QString &text, bool decimal = false) {
    jsonBag b;
    b.setDecimalMode(decimal);
    b.setJSON(text);
    return b.JSON();
}

TEST(JsonBagText, MalformedTextRaisesCodeAndPosition) {
    // Positions count from 1, but not every error names the offending character. Empty value
    // reports one less: in [1,,2] the second comma is character 4 and the table expects 3. A
    // number that cannot be converted reports its first character, so [ 1e400] gives 3. A text
    // that ends too early reports one past its length: [12 has three characters and gives 4.
    struct Case {
        const char *text;
        quint32 code;
        qsizetype position;
        const char *message;
    } cases[] = {
        {"[,1]", 0x80049920u, 1, "Empty value at character 1"},
        {"[1,,2]", 0x80049920u, 3, "Empty value at character 3"},
        {R"({"a":1,})", 0x80049920u, 7, "Empty value at character 7"},
        {R"({"a":1, })", 0x80049920u, 8, "Empty value at character 8"},
        {"{,}", 0x80049920u, 1, "Empty value at character 1"},
        {"[1.2.3]", 0x80049924u, 5, "Second decimal point at character 5"},
        {"[-.5]", 0x80049928u, 3, "Digit expected at character 3"},
        {"[1e+-2]", 0x8004992Cu, 5, "Second exponent sign at character 5"},
        {"[12", 0x80049930u, 4, "Ran off end of JSON text while parsing a number"},
        {"[-]", 0x80049934u, 2, "Number overflow or parse error at character 2"},
        {"[1e]", 0x80049934u, 2, "Number overflow or parse error at character 2"},
        {"[ 1e400]", 0x80049934u, 3, "Number overflow or parse error at character 3"},
        {"[1e5-]", 0x80049934u, 2, "Number overflow or parse error at character 2"},
        {"[\"a\tb\"]", 0x80049938u, 4, "Invalid string character at 4"},
        {"[\"\\x\"]", 0x800499B0u, 4, "Bad string character escape at character 4"},
        {"[\"\\u12G4\"]", 0x800499B0u, 5, "Bad string character escape at character 5"},
        {"[\"\\u12\"]", 0x800499B0u, 5, "Bad string character escape at character 5"},
        {"[\"\\", 0x800499B0u, 4, "Bad string character escape at character 4"},
        {"[+1]", 0x8004993Cu, 2, "Bad value at character 2"},
        {"[.5]", 0x8004993Cu, 2, "Bad value at character 2"},
        {"[nul]", 0x8004993Cu, 2, "Bad value at character 2"},
        {R"({"a":})", 0x8004993Cu, 6, "Bad value at character 6"},
        {"[:]", 0x800499C0u, 2, "Unexpected \":\" at character 2"},
        {R"({"a"::})", 0x800499C0u, 6, "Unexpected \":\" at character 6"},
        // The places left open: a stray word or an unquoted name inside an
        // object, and the end of the text inside an object or array.
        {R"({"a":1 b})", 0x8004994Cu, 8,
         "Member name, comma or closing brace expected at character 8"},
        {"{'a':1}", 0x8004994Cu, 2, "Member name, comma or closing brace expected at character 2"},
        {"{a:1}", 0x8004994Cu, 2, "Member name, comma or closing brace expected at character 2"},
        {"{", 0x80049948u, 2, "Ran off end of JSON text"},
        {"[1 ", 0x80049948u, 4, "Ran off end of JSON text"},
        {R"({"a":true)", 0x80049948u, 10, "Ran off end of JSON text"},
        {R"({"a)", 0x80049948u, 4, "Ran off end of JSON text"},
        {R"(["abc)", 0x80049948u, 6, "Ran off end of JSON text"},
        {R"({"a":)", 0x80049948u, 6, "Ran off end of JSON text"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        jsonBag b;
        try {
            b.setJSON(QString::fromUtf8(c.text));
            ADD_FAILURE() << "no error";
        } catch (const JsonBagError &e) {
            EXPECT_EQ(e.code(), c.code) << std::hex << e.code();
            EXPECT_EQ(e.position(), c.position);
            EXPECT_EQ(e.description(), QString::fromUtf8(c.message));
        }
    }
}

TEST(JsonBagText, NestingDepthIsLimited) {
    // One level more than allowed, with the outermost bracket counted as a level. For a limit of 3
    // this would be [[[[]]]], while [[[]]] must still pass.
    const int depth = jsonBag::MaxDepth + 1;
    const QString deep = QString(depth, u'[') + QString(depth, u']');
    jsonBag b;
    try {
        b.setJSON(deep);
        ADD_FAILURE() << "no error";
    } catch (const JsonBagError &e) {
        EXPECT_EQ(e.code(), quint32(JsonBagError::TooDeep));
    }
    const QString fine = QString(depth - 1, u'[') + QString(depth - 1, u']');
    EXPECT_EQ(readBack(fine), fine);
}

TEST(JsonBagText, AcceptedTexts) {
    // What the reader forgives, and how it is written afterwards. A text without any bracket gives
    // an empty object, not an error, and text behind the closing bracket is ignored. Missing or
    // trailing commas, = for a colon and other letter cases of true, false and null are accepted.
    // A repeated name keeps its last value and moves to the end, so a, b, a gives b, a. Numbers
    // lose their spelling: 007 becomes 7, and 1e-400, too small for a double, becomes 0.
    struct Case {
        const char *text;
        const char *written;
    } cases[] = {
        {"{}", "{}"},
        {"[]", "[]"},
        {"", "{}"},
        {" \t\r\n", "{}"},
        {"<html><body>Fehler</body></html>", "{}"},
        {"null", "{}"},
        {" \n [1]", "[1]"},
        {"[1,2,]", "[1,2]"},
        {"[1 2]", "[1,2]"},
        {R"({"a":1 "b":2})", R"({"a":1,"b":2})"},
        {R"({"a"=1})", R"({"a":1})"},
        {R"({ "a" : 1 , "b" : [ ] })", R"({"a":1,"b":[]})"},
        {"[NULL,True,FALSE]", "[null,true,false]"},
        {"[nulltrue]", "[null,true]"},
        {R"({"a":1}trailing {)", R"({"a":1})"},
        {R"({"a":1,"b":2,"a":3})", R"({"b":2,"a":3})"},
        {R"(["\u00e9","\N","\/","\B\F\T","\"\\"])",
         "[\"é\",\"\\n\",\"/\",\"\\b\\f\\t\",\"\\\"\\\\\"]"},
        {R"(["\ud83d\ude00"])", R"(["\uD83D\uDE00"])"},
        {"[007,-0.5,1e+20,1E2,2.5e-3,-0]", "[7,-0.5,1e+20,100,0.0025,-0]"},
        {"[1e-400]", "[0]"},
        {R"({"":{"":[{}]}})", R"({"":{"":[{}]}})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readBack(QString::fromUtf8(c.text)), QString::fromUtf8(c.written));
    }
    // A text without JSON resets the kind too: the bag that was just an array must become an
    // object.
    jsonBag b;
    b.setJSON(QStringLiteral("[]"));
    EXPECT_TRUE(b.IsArray());
    b.setJSON(QStringLiteral("<html>"));
    EXPECT_FALSE(b.IsArray());
}

TEST(JsonBagText, ReaderKeepsWhatWasCompleteBeforeAnError) {
    jsonBag b;
    // The old item shows that setJSON discards the previous contents even when it then fails. A
    // member is stored once its value is complete, so a survives, while b is lost because the text
    // ends inside its array.
    b.setItem("old", 1);
    EXPECT_THROW(b.setJSON(QStringLiteral(R"({"a":1,"b":[1,2)")), JsonBagError);
    EXPECT_EQ(b.JSON(), QStringLiteral(R"({"a":1})"));

    // A nested bag counts as one value: k was read correctly, but its object was never finished,
    // so the array ends after x.
    EXPECT_THROW(b.setJSON(QStringLiteral(R"([1,"x",{"k":2,"j":tru}])")), JsonBagError);
    EXPECT_EQ(b.JSON(), QStringLiteral(R"([1,"x"])"));
}

TEST(JsonBagText, ReaderMakesTheKindsOfTheTable) {
    jsonBag b;
    b.setJSON(QStringLiteral(R"({"n":12,"s":"x","t":true,"z":null,"o":{},"a":[]})"));
    EXPECT_EQ(b.Item("n").kind(), Variant::Kind::Double);
    EXPECT_EQ(b.Item("s").kind(), Variant::Kind::Text);
    EXPECT_EQ(b.Item("t").kind(), Variant::Kind::Boolean);
    // A JSON null is a stored value with its own kind, unlike the empty Variant that a missing
    // name reads as.
    EXPECT_EQ(b.Item("z").kind(), Variant::Kind::Null);
    EXPECT_TRUE(b.ItemIsJSON("o"));
    EXPECT_TRUE(b.bag("a")->IsArray());
    EXPECT_FALSE(b.bag("o")->IsArray());
}

TEST(JsonBagText, Utf8Bytes) {
    jsonBag b;
    b.setJSON(QByteArray(R"({"name":"Müller €"})"));
    EXPECT_EQ(b.Item("name").toString(), QString::fromUtf8("Müller €"));
}

TEST(JsonBagText, NestedBagsTakeTheReadersSettings) {
    jsonBag b;
    // The settings must be in place before setJSON. Bags created while reading take them over, and
    // decimal mode decides at that moment whether 0.1 is kept as Decimal or Double.
    b.setDecimalMode(true);
    b.setWhitespace(true);
    b.setWhitespaceIndent(3);
    b.setJSON(QStringLiteral(R"({"o":{"a":[0.1]}})"));
    auto inner = b.bag("o")->bag("a");
    EXPECT_TRUE(inner->DecimalMode());
    EXPECT_TRUE(inner->Whitespace());
    EXPECT_EQ(inner->WhitespaceIndent(), 3);
    EXPECT_EQ(inner->Item(1).kind(), Variant::Kind::Decimal);
}

// The short-number path must give exactly what a full conversion gives.
TEST(JsonBagText, NumbersReadAsTheNearestDouble) {
    std::mt19937_64 rng(42);
    for (int n = 0; n < 20000; ++n) {
        std::string text = (rng() & 1) ? "-" : "";
        // At most 9 digits before the point and 8 after it. The integer part is cut from the front
        // of a random number: with 3 digits wanted, 7654321098 gives 765. A count of zero gives a
        // single 0, because a leading point is not accepted.
        const int intDigits = int(rng() % 10);
        const int fracDigits = int(rng() % 9);
        text += intDigits == 0 ? "0" : std::to_string(rng() % 10000000000ull).substr(0, intDigits);
        if (fracDigits) {
            text += '.';
            for (int k = 0; k < fracDigits; ++k)
                text += char('0' + rng() % 10);
        }
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        jsonBag b;
        b.setJSON(QString::fromStdString("[" + text + "]"));
        const double got = b.Item(1).toDouble();
        // Bytes are compared because == treats -0 and 0 as equal, and -0 is among the texts this
        // loop can build.
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
    }
}

TEST(JsonBagText, DecimalMode) {
    // Decimals keep up to 28 places and round the rest: 6e-29 becomes 1 in the last place, 1e-29
    // becomes 0. Large values leave less room, so the number ending in 567.895 comes back ending
    // in 567.9. The 29-digit row is the largest value that fits; one more raises in the loop
    // below. The sign of -0 is dropped, though double mode keeps it.
    struct Case {
        const char *number;
        const char *decimal;
    } cases[] = {
        {"0.1", "0.1"},
        {"1.50", "1.5"},
        {"-0", "0"},
        {"0012", "12"},
        {"1e5", "100000"},
        {"2.5E-3", "0.0025"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"0.12345678901234567890123456789012", "0.1234567890123456789012345679"},
        {"1e-29", "0"},
        {"6e-29", "0.0000000000000000000000000001"},
        {"-123456789012345678901234567.895", "-123456789012345678901234567.9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        jsonBag b;
        b.setDecimalMode(true);
        b.setJSON(QStringLiteral("[%1]").arg(QLatin1String(c.number)));
        EXPECT_EQ(b.Item(1).kind(), Variant::Kind::Decimal);
        EXPECT_EQ(b.Item(1).toString(), QLatin1String(c.decimal));
        EXPECT_EQ(b.JSON(), QStringLiteral("[%1]").arg(QLatin1String(c.decimal)));
    }
    for (const char *bad : {"79228162514264337593543950336", "1e29", "1e+", "-"}) {
        SCOPED_TRACE(bad);
        jsonBag b;
        b.setDecimalMode(true);
        try {
            b.setJSON(QStringLiteral("[%1]").arg(QLatin1String(bad)));
            ADD_FAILURE() << "no error";
        } catch (const JsonBagError &e) {
            EXPECT_EQ(e.code(), 0x80049934u);
        }
    }
}

TEST(JsonBagText, WriterEscapes) {
    struct Case {
        QString text;
        std::string written;
    };
    // Every unit of a range written as an escape.
    const auto escapedRange = [](char16_t from, char16_t to) {
        Case c{QString(), "\""};
        // The loop ends because to is below 0xFFFF; with that value u would wrap to 0 and go on.
        for (char16_t u = from; u <= to; ++u) {
            c.text += QChar(u);
            // There is no zero padding, so a range has to start at 0x1000 or above to give four
            // digits.
            c.written += "\\u" + QString::number(int(u), 16).toUpper().toStdString();
        }
        c.written += '"';
        return c;
    };
    // Rows sit at the edges of the escaped ranges: 0x200F is escaped but 0x2010 is not, 0xFE01 is
    // but 0xFE00 is not. A character outside the basic plane becomes two escapes, one for each
    // surrogate.
    const Case cases[] = {
        escapedRange(0x200B, 0x200F),
        escapedRange(0x2028, 0x202E),
        escapedRange(0xFE01, 0xFE0F),
        {QStringLiteral("\"\\\r"), R"("\"\\\r")"},
        {QStringLiteral("a/b ~"), R"("a/b ~")"},
        {QString(QChar(0x2028)), R"("\u2028")"},
        {QString(QChar(1)) + QChar(0x1F) + QChar(0x7F) + QChar(0x9F),
         R"("\u0001\u001F\u007F\u009F")"},
        {QStringLiteral("\b\f\n\t"), R"("\b\f\n\t")"},
        {QString::fromUtf8("äé€"), "\"äé€\""},
        {QString(QChar(0x034F)) + QChar(0x200B) + QChar(0x202E) + QChar(0x2060) + QChar(0xFE01) +
             QChar(0xFEFF) + QChar(0xFFFD),
         R"("\u034F\u200B\u202E\u2060\uFE01\uFEFF\uFFFD")"},
        {QString(QChar(0x2010)) + QChar(0xFE00), "\"\u2010\uFE00\""},
        {QString::fromUtf8("😀"), R"("\uD83D\uDE00")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        jsonBag b;
        b.setIsArray(true);
        b.append(c.text);
        EXPECT_EQ(b.JSON(), u'[' + QString::fromStdString(c.written) + u']');
        // Names are escaped the same way.
        jsonBag o;
        o.setItem(c.text, 1);
        EXPECT_EQ(o.JSON(), u'{' + QString::fromStdString(c.written) + QStringLiteral(":1}"));
        EXPECT_EQ(readBack(b.JSON()), b.JSON());
        EXPECT_EQ(b.JSONUtf8(), b.JSON().toUtf8());
        EXPECT_EQ(o.JSONUtf8(), o.JSON().toUtf8());
    }
}

TEST(JsonBagText, WriterNumberForms) {
    // The rows show where a double changes to the exponent form: 123456789012345 is written out
    // but 1e15 is not, and 0.0001 is but 0.00001 becomes 1e-05. The largest qint64 must keep all
    // its digits, which a detour through double would lose. Currency counts ten-thousandths, so
    // 125000 is 12.5. Empty and null Variants both become null, so reading back cannot tell them
    // apart.
    struct Case {
        Variant value;
        const char *written;
    } cases[] = {
        {1e20, "1e+20"},
        {12.0, "12"},
        {-0.5, "-0.5"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1e+15"},
        {1.5e-300, "1.5e-300"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.0, "0"},
        {qint64(9223372036854775807LL), "9223372036854775807"},
        {-42, "-42"},
        {true, "true"},
        {false, "false"},
        {Variant::currency(125000), "12.5"},
        {Variant::decimal("-0.25"), "-0.25"},
        {Variant(), "null"},
        {Variant::null(), "null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        jsonBag b;
        b.setIsArray(true);
        b.append(c.value);
        EXPECT_EQ(b.JSON(), QStringLiteral("[%1]").arg(QLatin1String(c.written)));
        EXPECT_EQ(b.JSONUtf8(), QByteArray("[") + c.written + ']');
    }
    std::mt19937_64 rng(7);
    for (int n = 0; n < 5000; ++n) {
        // Random bits rather than random values reach tiny, huge and subnormal numbers alike.
        // Infinity and NaN are skipped, having no JSON form.
        const quint64 bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d))
            continue;
        jsonBag b;
        b.setIsArray(true);
        b.append(d);
        jsonBag back;
        back.setJSON(b.JSON());
        ASSERT_EQ(back.Item(1).toDouble(), d) << b.JSON().toStdString();
    }
}

TEST(JsonBagText, WriterRefusesWhatItCannotWrite) {
    jsonBag b;
    b.setItem("d", Variant(QDateTime(QDate(2024, 1, 2), QTime(3, 4))));
    try {
        (void)b.JSON();
        ADD_FAILURE() << "no error";
    } catch (const JsonBagError &e) {
        EXPECT_EQ(e.code(), 0x80049944u);
        EXPECT_EQ(e.description(), QStringLiteral("\"Item d\" unknown/unsupported type = 7"));
    }
    EXPECT_THROW((void)b.JSONUtf8(), JsonBagError);
    jsonBag a;
    a.setIsArray(true);
    // Storing the NaN succeeds and only writing raises, from one level down. An array item has no
    // name, hence the empty quotes in the message.
    a.AddNewArray()->append(std::nan(""));
    try {
        (void)a.JSON();
        ADD_FAILURE() << "no error";
    } catch (const JsonBagError &e) {
        EXPECT_EQ(e.code(), 0x80049940u);
        EXPECT_EQ(e.description(), QStringLiteral("Item \"\" value nan failed to serialize"));
    }
}

TEST(JsonBagText, WhitespaceLayout) {
    jsonBag b;
    b.setItem("a", 1);
    auto arr = b.AddNewArray("b");
    arr->append(1);
    arr->append(2);
    b.AddNewObject("c");
    EXPECT_EQ(b.JSON(), QStringLiteral(R"({"a":1,"b":[1,2],"c":{}})"));

    // Turning the layout on after the tree is built must reach the nested bags too. Empty bags
    // stay on one line, and no blank follows the colon.
    b.setWhitespace(true);
    EXPECT_EQ(b.JSON(), QStringLiteral("{\r\n"
                                       "    \"a\":1,\r\n"
                                       "    \"b\":[\r\n"
                                       "        1,\r\n"
                                       "        2\r\n"
                                       "    ],\r\n"
                                       "    \"c\":{}\r\n"
                                       "}"));
    b.setWhitespaceIndent(2);
    b.setWhitespaceNewLine("\n");
    EXPECT_EQ(b.JSON(),
              QStringLiteral("{\n  \"a\":1,\n  \"b\":[\n    1,\n    2\n  ],\n  \"c\":{}\n}"));
    EXPECT_EQ(b.JSONUtf8(), b.JSON().toUtf8());
    EXPECT_EQ(readBack(b.JSON()), QStringLiteral(R"({"a":1,"b":[1,2],"c":{}})"));
    // A line break setting of any characters is written in UTF-8 too.
    b.setWhitespaceNewLine(QString::fromUtf8("\n§ "));
    // The § makes the text invalid as JSON, so the two writers are compared with each other and
    // nothing is read back.
    EXPECT_EQ(b.JSONUtf8(), b.JSON().toUtf8());
}

} // namespace

// Texts are scanned in blocks of units: a unit that must be escaped is found
// at every place of a block and of the short rest behind it.
TEST(JsonBagText, EscapesAreFoundAtEveryPlaceOfAText) {
    const char16_t specials[] = {u'"', u'\\', u'\n', 0x1F, 0x7F, 0x2028, 0xFEFF};
    const auto expected = [](const QString &text) {
        QString out = QStringLiteral("[\"");
        for (QChar c : text) {
            if (c == u'"')
                out += QStringLiteral("\\\"");
            else if (c == u'\\')
                out += QStringLiteral("\\\\");
            else if (c == u'\n')
                out += QStringLiteral("\\n");
            else if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() != u'ä'))
                out += QStringLiteral("\\u%1")
                           .arg(c.unicode(), 4, 16, QChar(u'0'))
                           .toUpper()
                           .replace(QStringLiteral("\\U"), QStringLiteral("\\u"));
            else
                out += c;
        }
        return out + QStringLiteral("\"]");
    };
    // Lengths up to 26 give texts of zero to three full blocks of eight, with a rest of every size
    // from 0 to 7.
    for (int length = 1; length <= 26; ++length) {
        for (int at = 0; at < length; ++at) {
            for (char16_t special : specials) {
                QString text(length, u'a');
                text[at] = QChar(special);
                if (at + 1 < length)
                    text[length - 1] = u'ä'; // written as it is, but not ASCII
                jsonBag b;
                b.setIsArray(true);
                b.append(text);
                const QString written = b.JSON();
                ASSERT_EQ(written, expected(text)) << length << " " << at << " " << int(special);
                ASSERT_EQ(b.JSONUtf8(), written.toUtf8()) << length << " " << at;
                jsonBag back;
                back.setJSON(written);
                ASSERT_EQ(back.Item(1).toString(), text) << length << " " << at;
            }
        }
    }
}

// Amounts with up to two decimals take a short way to their text; it must be
// the shortest text that reads back, as for every other number.
TEST(JsonBagText, HundredthsWriteAsTheirShortestText) {
    std::mt19937_64 rng(11);
    std::vector<long long> cents = {
        1, 5, 10, 99, 100, 101, 1050, -1, -123450, 30, 999999999999999LL};
    for (int n = 0; n < 5000; ++n)
        cents.push_back(static_cast<long long>(rng() % 2000000000000000ULL) - 1000000000000000LL);
    for (long long m : cents) {
        // The counts stay below 2^53, so the conversion is exact and the division rounds just
        // once, to the double nearest the amount.
        const double d = double(m) / 100.0;
        char shortest[64];
        // Without fixed, to_chars would write a round amount such as 100000 as 1e+05. It adds no
        // terminator, so the length comes from r.ptr.
        const auto r =
            std::to_chars(shortest, shortest + sizeof shortest, d, std::chars_format::fixed);
        jsonBag b;
        b.setIsArray(true);
        b.append(d);
        ASSERT_EQ(b.JSON(), QStringLiteral("[%1]").arg(QLatin1String(shortest, r.ptr - shortest)))
            << m;
    }
}

// The UTF-8 writer writes the text the UTF-16 writer does, byte for byte:
// texts of ASCII, two- and three-byte characters, characters outside the
// basic plane, lone surrogates and control characters, in runs of every
// length around the eight-unit blocks.
TEST(JsonBagText, Utf8WriterWritesTheSameText) {
    const char16_t alphabet[] = {u'a',   u'Z',  u' ', u'~', 0xE4,   0x20AC, 0xD83D, 0xDE00, 0xDC00,
                                 0xD800, u'\n', u'"', 0x7F, 0x2028, 0xFFFF, 0x7FF,  0x800};
    std::mt19937 rng(3);
    for (int n = 0; n < 3000; ++n) {
        const int length = int(rng() % 40);
        QString text;
        // At least three picks in four are one of the four leading ASCII characters, which gives
        // runs long enough to fill whole blocks.
        for (int k = 0; k < length; ++k)
            text += QChar(rng() % 4 ? alphabet[rng() % 4] : alphabet[rng() % std::size(alphabet)]);
        jsonBag b;
        // The text may be empty and must still work as a name. It cannot equal x, which the
        // alphabet lacks, so the array added next does not replace it.
        b.setItem(text, text);
        b.AddNewArray(QStringLiteral("x"))->append(text);
        ASSERT_EQ(b.JSONUtf8(), b.JSON().toUtf8()) << n;
        jsonBag back;
        back.setJSON(b.JSONUtf8());
        // UTF-8 has no form for a lone surrogate, so this holds only if the writer put it out as
        // an escape.
        ASSERT_EQ(back.Item(text).toString(), text) << n;
    }
}
