// The bodies of uploads as the server reads them: PHP's own multipart parser
// (the server is PHP, and both framings rely on how PHP reads them) must find
// every file byte for byte and every text value whole, for client-service
// and REST bodies and for files before, between and after the values.

#include "phpserver.h"

#include "net/rest/restfixture.h"
#include "net/ztconsumer.h"
#include "net/ztnetconsumer.h"
#include "platform/codepage/cp1252.h"
#include "platform/http/httpclient.h"
#include "support/recorded.h"
#include "support/shownwindows.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// A text field to send. The text is held as Unicode here and compared later in its cp1252 bytes,
// the form in which PHP must report it.
struct Value {
    const char *name;
    QString text;
};
// A file to send: part is the form field it goes under, fileName both its name in the temporary
// directory and the name PHP must report.
struct File {
    const char *part;
    const char *fileName;
    QByteArray bytes;
};

// Content made to upset a parser: the bytes 0 to 255 in order, NUL, CR, LF and quotes among them,
// then a line that looks like a multipart delimiter. That makes 256 + 9 = 265 bytes, and a reader
// that stops at the false delimiter returns fewer.
QByteArray everyByte() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes + "\r\n--AaB\r\n";
}

// The values in the order in which the T marks of a layout use them up. They cover characters that
// cp1252 has and Latin-1 lacks (dash, euro), a line break at the very end, and length: 18
// characters times 167 give 3006, cut to 3000.
const std::vector<Value> &values() {
    static const std::vector<Value> v = {
        {"ort", QStringLiteral("Köln – Müllerstraße 7, € 12,50")},
        {"notiz", QStringLiteral("Zeile eins\r\nZeile zwei\r\n")},
        {"lang", QStringLiteral("Übergabeprotokoll ").repeated(167).left(3000)},
    };
    return v;
}

// The second file ends in CRLF, the same bytes that precede a delimiter, so a parser taking one
// line break too many shortens it.
const std::vector<File> &files() {
    static const std::vector<File> f = {
        {"bild", "alle_bytes.bin", everyByte()},
        {"anhang", "notiz.txt", QByteArray("endet mit einem Zeilenumbruch\r\n")},
    };
    return f;
}

// Where the files go among the values: "F" a file, "T" a value.
const char *const kLayouts[] = {"TTTFF", "FFTTT", "FTFTT", "TFTFT"};

class MultipartAsPhpReadsIt : public RestFixture {
protected:
    void SetUp() override {
        RestFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a machine without php
        // reports the reason once.
        ASSERT_TRUE(php.start()) << php.error().toStdString();
        for (const File &f : files())
            writeTestFile(dir.filePath(QString::fromLatin1(f.fileName)), f.bytes);
    }
    QString path(const File &f) const { return dir.filePath(QString::fromLatin1(f.fileName)); }

    // Every file and value of the layout, as PHP reported it.
    void expectWhole(const std::vector<PhpServer::Part> &read, const char *layout) {
        for (const File &f : files()) {
            // Parts are looked up by name and kind, not by position, so the order in which PHP
            // lists them does not matter.
            const auto it = std::find_if(read.begin(), read.end(), [&f](const auto &p) {
                return p.file && p.name == f.part;
            });
            ASSERT_NE(it, read.end()) << f.part;
            EXPECT_EQ(it->fileName, QByteArray(f.fileName));
            EXPECT_EQ(it->bytes.size(), f.bytes.size()) << f.part;
            EXPECT_EQ(it->bytes, f.bytes) << f.part;
        }
        for (const Value &v : values()) {
            const auto it = std::find_if(read.begin(), read.end(), [&v](const auto &p) {
                return !p.file && p.name == v.name;
            });
            ASSERT_NE(it, read.end()) << v.name;
            // Compared as bytes in the code page: the euro sign must arrive as the single byte
            // 0x80, not as three bytes of UTF-8.
            EXPECT_EQ(it->bytes, cp1252::encode(v.text)) << v.name;
        }
        // Catches a file reported twice or a value taken for a file; further text parts are not
        // counted.
        EXPECT_EQ(std::count_if(read.begin(), read.end(), [](const auto &p) { return p.file; }),
                  qsizetype(files().size()))
            << layout;
    }

    PhpServer php;
    // Must stay declared before dir, whose initializer reads its path.
    QTemporaryDir tmp;
    QDir dir{tmp.path()};
    ShownWindows shown;
};

TEST_F(MultipartAsPhpReadsIt, ClientServiceBody) {
    for (const char *layout : kLayouts) {
        SCOPED_TRACE(layout);
        ZTConsumer c;
        c.initializeAction(php.hostPort(), QStringLiteral("Upload"), QStringLiteral("doSave"));
        // Indexes of the next file and value. They stay in range because each layout has exactly
        // two F and three T.
        size_t file = 0, value = 0;
        for (const char *k = layout; *k; ++k) {
            if (*k == 'F') {
                const File &f = files()[file++];
                c.addFile(Variant(path(f)), Variant(QString::fromLatin1(f.part)));
            } else {
                const Value &v = values()[value++];
                c.addParameter(QString::fromLatin1(v.name), v.text);
            }
        }
        c.process();
        ASSERT_TRUE(c.hasData) << c.errorMessage.toStdString();
        expectWhole(PhpServer::parts(c.getRawResponse()), layout);
    }
    EXPECT_TRUE(shown.errors.empty());
}

// What went over the wire to the REST stand-in, handed to PHP unchanged.
TEST_F(MultipartAsPhpReadsIt, RestBody) {
    rest.script("POST", "/api/uploads", {200, "{}"});
    for (const char *layout : kLayouts) {
        SCOPED_TRACE(layout);
        ZTNetConsumer c;
        size_t file = 0, value = 0;
        for (const char *k = layout; *k; ++k) {
            if (*k == 'F') {
                const File &f = files()[file++];
                c.addFile(path(f), QString::fromLatin1(f.part));
            } else {
                const Value &v = values()[value++];
                c.addFormParam(QString::fromLatin1(v.name), v.text);
            }
        }
        c.request(QStringLiteral("uploads"));
        ASSERT_TRUE(c.Success());
        const std::vector<RecordedRequest> sent = rest.requestsTo("/api/uploads");
        ASSERT_FALSE(sent.empty());
        http::Request forward;
        forward.method = "POST";
        forward.url = QStringLiteral("http://") + php.hostPort() + QStringLiteral("/api/uploads");
        // The header carries the boundary, and without the one the client chose PHP could not
        // split the body.
        forward.headers << "Content-Type: " + QByteArray::fromStdString(
                                                  recorded::last(sent).header("Content-Type"));
        forward.body = recorded::last(sent).body;
        const http::Response read = http::perform(forward);
        ASSERT_TRUE(read.ok()) << read.errorText.toStdString();
        // Latin-1 maps each byte to one character, so the reply becomes a string without loss.
        expectWhole(PhpServer::parts(QString::fromLatin1(read.body)), layout);
    }
}

} // namespace
