/*
 * Checks the cp1252 functions with fixed pairs of text and bytes, then sends all 256 byte values
 * through decode, encode and appendUtf8, so that the three have to agree with each other.
 */
#include "platform/codepage/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, EncodesTheWesternCharactersAndReplacesTheRest) {
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"abc", "abc"},
        {QString::fromUtf8("\xE2\x82\xAC"), "\x80"}, // euro sign
        {QString::fromUtf8("\xC3\xA4\xC3\x9F\xC3\xBF"), "\xE4\xDF\xFF"},
        {QString::fromUtf8("\xE2\x80\x9E\xE2\x80\x9C"), "\x84\x93"}, // German quotes
        {QString::fromUtf8("\xC5\x93\xC5\xB8"), "\x9C\x9F"},
        {QString::fromUtf8("\xD0\x96"), "?"},             // Cyrillic
        {QString::fromUtf8("a\xF0\x9F\x98\x80z"), "a?z"}, // one "?" for a pair
        {QString(QChar(0x81)), "\x81"},                   // undefined byte kept
        {QString(QChar(0)), QByteArray(1, '\0')},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cp1252::encode(c.text), c.bytes) << c.text.toStdString();
}

TEST(Cp1252, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = cp1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    // Windows-1252 assigns no character to these five bytes. decode gives each the code point of
    // the same number, so 0x81 becomes U+0081 and the encode below can turn it back into the same
    // byte.
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text[undefined], QChar(undefined));
    EXPECT_EQ(cp1252::encode(text), all);

    std::string utf8;
    // The UTF-8 path has to give the same text as decode, undefined bytes included.
    cp1252::appendUtf8(utf8, all);
    EXPECT_EQ(QString::fromStdString(utf8), text);
}

} // namespace
