/*
 * Runs transaction() against a local test server and checks both directions of the exchange. A
 * test usually scripts the reply for a transaction number first, then makes the call and reads the
 * outcome from transactionError(), transactionData() and the recorded error windows, and the
 * request from transactions.received(). The outcome is shared state that the next call replaces,
 * so it has to be read before another transaction runs. Session data and the picture folder come
 * from the fixture, and some tests change them between calls to see the effect.
 */
#include "transactionfixture.h"

#include "net/waiting.h"
#include "shell/haupt.h"
#include "support/recorded.h"
#include "support/testfiles.h"

#include <QFile>

namespace {

TEST_F(TransactionFixture, BodyIsFramedExactlyAndSemicolonsBecomeBlanks) {
    transactions.script("40", TransactionServer::envelope("a#b#c"));
    // Named variables are needed here because transaction() writes the cleaned texts back into its
    // arguments, which the checks below read.
    Variant nr(QStringLiteral("40")), a(QStringLiteral("x;y")), b(QStringLiteral(";")),
        c(QStringLiteral("Müller;€"));
    transaction(nr, a, b, c);
    EXPECT_FALSE(transactionError());
    EXPECT_EQ(transactionData(), QStringLiteral("a#b#c"));
    // The caller sees the texts as they were sent.
    EXPECT_EQ(a.toString(), QStringLiteral("x y"));
    EXPECT_EQ(b.toString(), QStringLiteral(" "));
    EXPECT_EQ(c.toString(), QStringLiteral("Müller €"));

    const auto got = transactions.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(recorded::at(got, 0).contentType, "multipart/form-data, boundary=AaB03x");
    EXPECT_EQ(recorded::at(got, 0).version, "HTTP/1.0");
    // Compared byte for byte, since the framing has its own form: each text part is followed by a
    // boundary line of its own before the next part opens, and the last boundary has no closing
    // dashes. Texts go out in Windows-1252, so "ü" is the byte fc and "€" the byte 80.
    const QByteArray expected =
        "--AaB03x\r\nContent-Disposition: name=\"transid\"\r\n\r\n40\r\n"
        "--AaB03x\r\n"
        "--AaB03x\r\nContent-Disposition: name=\"arg1\"\r\n\r\nx y\r\n"
        "--AaB03x\r\n"
        "--AaB03x\r\nContent-Disposition: name=\"arg2\"\r\n\r\n \r\n"
        "--AaB03x\r\n"
        "--AaB03x\r\nContent-Disposition: name=\"arg3\"\r\n\r\nM\xfcller \x80\r\n"
        "--AaB03x\r\n"
        "--AaB03x\r\nContent-Disposition: name=\"mitarbeiterid\"\r\n\r\n42\r\n"
        "--AaB03x\r\n"
        "--AaB03x\r\nContent-Disposition: name=\"md5pass\"\r\n\r\n"
        "9098b617171e5464c43a69093fed6963\r\n"
        "--AaB03x\r\n";
    EXPECT_EQ(recorded::at(got, 0).body, expected);
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(TransactionFixture, Transaction305SendsTheThirdArgumentAsAFilePart) {
    transactions.script("305", TransactionServer::envelope("OK"));
    transaction(QStringLiteral("305"), QStringLiteral("1;2"), QString(),
                QStringLiteral("a;b;c\r\nzwei"), true);
    const auto got = transactions.received().at(0);
    const ClientPart *arg3 = got.part("arg3");
    ASSERT_TRUE(arg3);
    EXPECT_TRUE(arg3->isFile);
    EXPECT_EQ(arg3->fileName, QStringLiteral("arg3"));
    // The file part keeps its semicolons and line break, while the plain argument "1;2" in the
    // same call arrives as "1 2".
    EXPECT_EQ(arg3->content, QByteArray("a;b;c\r\nzwei"));
    EXPECT_EQ(got.value("arg1"), QByteArray("1 2"));
    // After the file part a single boundary line leads straight into the next part, unlike the
    // doubled one after text parts. The admin flag part is there because the call passed true as
    // its last argument.
    EXPECT_TRUE(
        got.body.contains("--AaB03x\r\nContent-Disposition: form-data; name=\"arg3\"; "
                          "filename=\"arg3\"\r\nContent-Transfer-Encoding: binary\r\n"
                          "Content-Type: application/octet-stream\r\n\r\na;b;c\r\nzwei\r\n"
                          "--AaB03x\r\nContent-Disposition: name=\"__ADMINFLAG__\"\r\n\r\n1"));
    EXPECT_EQ(got.value("mitarbeiterid"), QByteArray("42"));
}

TEST_F(TransactionFixture, AnArgumentHoldingTheBoundaryCannotAddParts) {
    transactions.script("40", TransactionServer::envelope("OK"));
    const QString sneaky = QStringLiteral("x\r\n--AaB03x\r\nContent-Disposition: "
                                          "name=\"__ADMINFLAG__\"\r\n\r\n1");
    transaction(QStringLiteral("40"), sneaky);
    const auto got = transactions.received().at(0);
    // An argument that contains the usual boundary makes the request use another one. With the
    // usual one, the server would end arg1 at "x" and read the rest as a separate admin flag part.
    EXPECT_NE(got.contentType, "multipart/form-data, boundary=AaB03x");
    EXPECT_EQ(got.value("arg1"), sneaky.toLatin1());
    EXPECT_FALSE(got.has("__ADMINFLAG__"));
}

TEST_F(TransactionFixture, ReplyCheck) {
    struct Case {
        const char *label;
        QByteArray reply;
        bool error;
        QString data;
        QString shown; // the error window's text ("**ERROR**;" left out there)
    };
    // A reply passes only if it starts with the opening tag, has the closing tag and carries the
    // end mark. From "r1#a;r2#b;&&;" the mark goes together with the ";" in front of it, leaving
    // "r1#a;r2#b". Without a closing tag the window text ends with the raw reply, which for an
    // empty reply leaves just the line break.
    const Case cases[] = {
        {"two rows", "<ZTDATA>r1#a;r2#b;&&;</ZTDATA>", false, QStringLiteral("r1#a;r2#b"), {}},
        {"empty payload", "<ZTDATA>;&&;</ZTDATA>", false, QString(), {}},
        {"text before the envelope", "Warning: x in y\n<ZTDATA>r1;&&;</ZTDATA>", true, QString(),
         QStringLiteral("Warning: x in y\n\r\n&&;")},
        {"closing tag missing", "<ZTDATA>r1;&&;", true, QString(),
         QStringLiteral("\r\n&&;\r\n<ZTDATA>r1;&&;")},
        {"no end mark", "<ZTDATA>r1</ZTDATA>", true, QString(), QStringLiteral("\r\n&&;")},
        {"server error", "<ZTDATA>**ERROR**Kein Fahrzeug;&&;</ZTDATA>", true, QString(),
         QStringLiteral("\r\n**ERROR**Kein Fahrzeug")},
        {"rights", "<ZTDATA>**RIGHTS**;&&;</ZTDATA>", true, QString(),
         QStringLiteral(
             "Sie verfügen nicht über die erforderlichen Rechte für diese Transaktion!")},
        {"empty reply", "", true, QString(), QStringLiteral("\r\n&&;\r\n")},
    };
    for (const Case &c : cases) {
        // Error windows pile up in the fixture, so each case has to start with an empty list.
        shown.errors.clear();
        transactions.script("70", c.reply);
        transaction(QStringLiteral("70"), QStringLiteral("1"));
        EXPECT_EQ(transactionError(), c.error) << c.label;
        EXPECT_EQ(transactionData(), c.data) << c.label;
        // A null text, from the {} in the table, means that no window may appear.
        if (c.shown.isNull()) {
            EXPECT_TRUE(shown.errors.empty()) << c.label;
        } else {
            ASSERT_EQ(errorTexts(), std::vector<QString>{c.shown}) << c.label;
        }
    }
}

TEST_F(TransactionFixture, TheServerCanCheckTheSessionCredential) {
    // These are the user and password hash that SetUp() puts into the session, so the first call
    // passes the check.
    transactions.requireCredential("42", "9098b617171e5464c43a69093fed6963");
    transactions.script("70", TransactionServer::envelope("Firma;Strasse"));
    transaction(QStringLiteral("70"), QStringLiteral("1"));
    EXPECT_FALSE(transactionError());
    EXPECT_EQ(transactionData(), QStringLiteral("Firma;Strasse"));

    // The credential is read from the session at each call, so the change counts at once and the
    // same request is now refused with the rights message.
    session().passwordHash = QStringLiteral("ffffffffffffffffffffffffffffffff");
    transaction(QStringLiteral("70"), QStringLiteral("1"));
    EXPECT_TRUE(transactionError());
    EXPECT_EQ(errorTexts(),
              std::vector<QString>{QStringLiteral(
                  "Sie verfügen nicht über die erforderlichen Rechte für diese Transaktion!")});
}

// The main window, recording what panel 2 showed during a transaction.
class RecordingHaupt : public Haupt {
public:
    void setStatusPanel(int panel, const QString &text) override {
        if (panel == 2)
            panel2.append(text);
        // The call is passed on so that the window still keeps the text: the test reads
        // statusPanel(2) as well as the list.
        Haupt::setStatusPanel(panel, text);
    }
    QStringList panel2;
};

TEST_F(TransactionFixture, StatusPanelShowsTheTransfer) {
    const QByteArray reply = TransactionServer::envelope("<de_Vertrag>3_a_b_c");
    transactions.script("251", reply);
    // The window is not handed to transaction(), which finds it by itself, so it must exist before
    // the call.
    RecordingHaupt haupt;
    transaction(QStringLiteral("251"));
    // Just a lower bound, because more progress texts may come between the start text and the
    // final "OK".
    ASSERT_GE(haupt.panel2.size(), 3);
    EXPECT_EQ(haupt.panel2.first(), QStringLiteral("Transaktion 251 Übertragung läuft ..."));
    // The byte count is that of the whole reply with its envelope, not of the payload alone.
    EXPECT_EQ(haupt.panel2[1], QStringLiteral("Empfange %1 Bytes").arg(reply.size()));
    EXPECT_EQ(haupt.panel2.last(), QStringLiteral("OK"));
    EXPECT_EQ(haupt.statusPanel(2), QStringLiteral("OK"));
}

TEST_F(TransactionFixture, ServerDownShowsTheEmptyReply) {
    // With no server answering at this address, the failed connection ends in the same error text
    // as an empty reply.
    session().serverHost = QStringLiteral("127.0.0.1:1");
    transaction(QStringLiteral("70"), QStringLiteral("1"));
    EXPECT_TRUE(transactionError());
    EXPECT_TRUE(transactionData().isEmpty());
    EXPECT_EQ(errorTexts(), std::vector<QString>{QStringLiteral("\r\n&&;\r\n")});
}

TEST_F(TransactionFixture, PictureBytesAreStoredOnlyOnSuccess) {
    QByteArray jpeg;
    // Every byte value from 0 to 255 occurs once, so a conversion that loses or changes a byte on
    // the way to the file shows up.
    for (int i = 0; i < 256; ++i)
        jpeg.append(char(i));
    jpeg.append("\xff\xd9;&&;</ZTDATA>"); // also text that looks like the envelope's end
    const QString cached = pictures.filePath(QStringLiteral("12-1.jpg"));

    transactions.script("300", "<ZTDATA>" + jpeg + ";&&;</ZTDATA>");
    transaction(QStringLiteral("300"), QStringLiteral("\\12-1.jpg"));
    EXPECT_FALSE(transactionError());
    // The first "</ZTDATA>" ends the payload: the picture is cut there and
    // ends with the end mark the reply check found.
    const QByteArray stored = readTestFile(cached);
    // The stored part is the 256 bytes of the loop plus ff d9, 258 bytes in all.
    EXPECT_EQ(stored, jpeg.left(jpeg.indexOf(";&&;</ZTDATA>")));

    // The length is given because the third byte is zero; without it the array would end after two
    // bytes.
    const QByteArray good("\xff\xd8\x00\x81\x8d\x8f\x90\x9d\xff\xd9", 10);
    transactions.script("300", "<ZTDATA>" + good + ";&&;</ZTDATA>");
    transaction(QStringLiteral("300"), QStringLiteral("\\12-1.jpg"));
    EXPECT_EQ(readTestFile(cached), good); // bytes the code page lacks come back unchanged

    struct Case {
        const char *label;
        QByteArray reply;
    };
    const Case failures[] = {
        {"server error", "<ZTDATA>**ERROR**Bild fehlt;&&;</ZTDATA>"},
        {"rights", "<ZTDATA>**RIGHTS**;&&;</ZTDATA>"},
        {"no file", "<ZTDATA>NOFILE;&&;</ZTDATA>"},
        {"no file, end mark twice", "<ZTDATA>NOFILE;&&;;&&;</ZTDATA>"},
        {"empty payload", "<ZTDATA>;&&;</ZTDATA>"},
        {"cut off", "<ZTDATA>\xff\xd8\xff"},
        {"warning in front", "Notice\n<ZTDATA>\xff\xd8;&&;</ZTDATA>"},
    };
    for (const Case &c : failures) {
        transactions.script("300", c.reply);
        transaction(QStringLiteral("300"), QStringLiteral("\\12-1.jpg"));
        // The file must still hold the picture stored by the successful call above, so a failed
        // reply may neither overwrite nor delete it.
        EXPECT_EQ(readTestFile(cached), good) << c.label;
    }
}

TEST_F(TransactionFixture, PictureNamesStayInsideThePictureFolder) {
    transactions.script("300", TransactionServer::envelope("\xff\xd8"));
    // Of the path sent to the server, the last name alone is used for the local file:
    // "\..\..\evil.jpg" is stored as "evil.jpg" in the picture folder.
    transaction(QStringLiteral("300"), QStringLiteral("\\..\\..\\evil.jpg"));
    EXPECT_TRUE(QFile::exists(pictures.filePath(QStringLiteral("evil.jpg"))));
    EXPECT_EQ(QDir(pictures.path()).entryList(QDir::Files).size(), 1);

    deleteSetting(QStringLiteral("Bilder"), QStringLiteral("Path"));
    transaction(QStringLiteral("300"), QStringLiteral("\\13-1.jpg"));
    EXPECT_TRUE(transactionError()); // no picture folder: nothing written, a failure
}

} // namespace
