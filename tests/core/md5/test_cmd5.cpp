/*
 * Compares CMD5's hex digest with the fixed digests of RFC 1321 and with QCryptographicHash run
 * over bytes that the cases spell out or build themselves. The text goes in as a QString, so
 * besides the hash the cases pin how UTF-16 code units become bytes: each unit gives its low byte,
 * with no UTF-8 step. md5() builds a new object per call, while the last test keeps one object to
 * show that no state carries over.
 */
#include "core/cmd5.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

std::string md5(const QString &text) {
    return CMD5().MD5(text).toStdString();
}

// An independent reference over explicit bytes.
std::string reference(const QByteArray &bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
}

TEST(CMD5, Rfc1321TestSuite) {
    struct Case {
        const char *input;
        const char *digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(md5(QString::fromLatin1(c.input)), c.digest) << c.input;
}

// The length field moves to a second block from 56 bytes on; 64 fills a block
// exactly; long texts cross many blocks with a tail.
TEST(CMD5, LengthsAroundTheBlockBorders) {
    // 55 bytes are the most that fit one block together with the 0x80 mark and the 8-byte length
    // (55 + 1 + 8 = 64); 119 is the same limit for two blocks.
    for (int length : {1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4099}) {
        QByteArray bytes(length, Qt::Uninitialized);
        // 7 and 95 share no factor, so the pattern repeats only after 95 bytes and no two
        // neighbouring blocks are alike. The values stay within 0x20 to 0x7E.
        for (int i = 0; i < length; ++i)
            bytes[i] = char(0x20 + (i * 7) % 95);
        EXPECT_EQ(md5(QString::fromLatin1(bytes)), reference(bytes)) << length;
    }
}

// U+1F600 is stored as the pair D83D DE00, hence the low bytes 3D 00. The byte arrays with a zero
// inside need their length given, as the constructor would otherwise stop at that zero.
TEST(CMD5, EachCodeUnitGivesItsLowByte) {
    struct Case {
        const char *what;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"a-umlaut is E4, not UTF-8", QStringLiteral(u"M\u00e4rz"), QByteArray("M\xe4rz")},
        {"euro sign gives AC", QStringLiteral(u"5 \u20ac"), QByteArray("5 \xac")},
        {"surrogate pair gives 3D 00", QStringLiteral(u"x\U0001F600y"),
         QByteArray("x\x3d\x00y", 4)},
        {"embedded U+0000 ends nothing", QStringLiteral(u"ab") + QChar(0) + QStringLiteral(u"cd"),
         QByteArray("ab\0cd", 5)},
        {"high byte dropped", QStringLiteral(u"\u0141\u0441"), QByteArray("\x41\x41")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(md5(c.text), reference(c.bytes)) << c.what;

    // UTF-8 would write the a-umlaut as C3 A4 instead of E4.
    EXPECT_NE(md5(QStringLiteral(u"M\u00e4rz")), reference(QStringLiteral(u"M\u00e4rz").toUtf8()));
    // Both units end in AC, so two different texts share one digest.
    EXPECT_EQ(md5(QStringLiteral(u"\u20ac")), md5(QStringLiteral(u"\u00ac")));
    EXPECT_NE(md5(QStringLiteral(u"ab") + QChar(0)), md5(QStringLiteral(u"ab")));
}

TEST(CMD5, DigestIsAlwaysThirtyTwoLowerCaseDigits) {
    const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    // The second byte of this digest is 0x01: its leading zero must be written.
    EXPECT_EQ(md5(QStringLiteral("abc")).substr(0, 4), "9001");
    QString text;
    for (int i = 0; i < 300; ++i) {
        // The units run from 0x0100 to 0x2C37 and stay below the surrogates, while the text grows
        // from 1 to 300 units.
        text.append(QChar(char16_t(0x0100 + i * 37)));
        EXPECT_TRUE(form.match(CMD5().MD5(text)).hasMatch()) << i;
    }
}

TEST(CMD5, SameObjectGivesTheSameDigestAgain) {
    const CMD5 m;
    const QString first = m.MD5(QStringLiteral("geheim"));
    EXPECT_EQ(m.MD5(QStringLiteral("anderes")).toStdString(), reference("anderes"));
    EXPECT_EQ(m.MD5(QStringLiteral("geheim")), first);
}

} // namespace
