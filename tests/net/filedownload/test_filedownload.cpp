/*
 * Checks downloads, form posts and mailing of files against a local server and the real file
 * system. A download returns the path it wrote, or an empty string on failure with an existing
 * target untouched. Mailing tries the mail programs in turn and, if none starts, writes an unsent
 * message to a file and opens that. The mail tests replace the program starter and the file opener
 * with recording hooks, so nothing is launched. Files made outside the fixture's scratch folder
 * are removed by the tests themselves.
 */
#include "net/filedownload.h"

#include "support/clientservice.h"
#include "support/standin_server.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class FileDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server starts before any test calls url(), which takes the address from the running
        // server.
        server.start();
        server.reply("GET", "/doc.pdf", "%PDF-1.4 body", 200, "application/pdf");
        server.reply("GET", "/missing.pdf", "not here", 404);
    }
    QString url(const char *path) const { return server.baseUrl() + QString::fromLatin1(path); }

    StandInServer server;
    // Deleted with the fixture. Results of tempFolder and of downloads without a target lie
    // elsewhere and are not covered by it.
    QTemporaryDir scratch;
};

} // namespace

TEST_F(FileDownloadTest, TempFoldersAreFreshPrivateAndUnderTheTempFolder) {
    const QString a = FileDownload::tempFolder();
    const QString b = FileDownload::tempFolder();
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    for (const QString &f : {a, b}) {
        const QFileInfo info(f);
        EXPECT_TRUE(info.isDir());
        // absolutePath() is the parent, so equality means directly below the temporary folder and
        // not just somewhere inside it.
        EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_TRUE(info.fileName().startsWith(u"zantor_")) << f.toStdString();
        EXPECT_FALSE(f.endsWith(u'/'));
        EXPECT_TRUE(QDir(f).isEmpty());
        // Masks out the three bits and compares with the empty set, so one of them being set is
        // enough to fail.
        EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
        QDir(f).removeRecursively();
    }
    // A prefix cannot lead out of the temporary folder.
    const QString c = FileDownload::tempFolder(QStringLiteral("../../etc/x"));
    EXPECT_EQ(QFileInfo(c).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QDir(c).removeRecursively();
}

TEST_F(FileDownloadTest, DownloadsIntoOwnFoldersKeepEveryFile) {
    // The last argument asks for a fresh folder, and the second one is then only a file name. That
    // is why two downloads with the same name do not overwrite each other.
    const QString first = FileDownload::downloadFile(url("/doc.pdf"), "Rechnung_17.pdf", true);
    const QString second = FileDownload::downloadFile(url("/doc.pdf"), "Rechnung_17.pdf", true);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(QFileInfo(first).absolutePath(), QFileInfo(second).absolutePath());
    EXPECT_EQ(QFileInfo(first).fileName(), "Rechnung_17.pdf");
    EXPECT_EQ(readTestFile(first), "%PDF-1.4 body");
    EXPECT_EQ(readTestFile(second), "%PDF-1.4 body");

    // A name from outside stays inside the fresh folder.
    const QString escaped = FileDownload::downloadFile(url("/doc.pdf"), "../../x.pdf", true);
    ASSERT_FALSE(escaped.isEmpty());
    EXPECT_TRUE(QFileInfo(escaped).absolutePath().startsWith(QDir::tempPath()));
    EXPECT_TRUE(QFileInfo(escaped).fileName().endsWith(u"x.pdf"));
    EXPECT_FALSE(QFileInfo(escaped).fileName().contains(u'/'));
    // Removes the parent folders, not just the files, since each download made its own.
    for (const QString &f : {first, second, escaped})
        QDir(QFileInfo(f).absolutePath()).removeRecursively();
}

TEST_F(FileDownloadTest, DownloadWithoutTargetFillsANewTempFile) {
    const QString path = FileDownload::downloadFile(url("/doc.pdf"));
    ASSERT_FALSE(path.isEmpty());
    // With no target given, the name is made up and only its start is fixed.
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(u"zan"));
    EXPECT_EQ(readTestFile(path), "%PDF-1.4 body");
    QFile::remove(path);
}

TEST_F(FileDownloadTest, FailedDownloadGivesNothingAndKeepsTheOldFile) {
    const QString target = scratch.filePath("keep.pdf");
    writeTestFile(target, "good old file");
    EXPECT_EQ(FileDownload::downloadFile(url("/missing.pdf"), target), "");
    EXPECT_EQ(readTestFile(target), "good old file");
    // The first failure is an error status from a server that answers, this one a connection that
    // cannot be made. Both must leave the target alone.
    EXPECT_EQ(FileDownload::downloadFile(QStringLiteral("http://127.0.0.1:1/x"), target), "");
    EXPECT_EQ(readTestFile(target), "good old file");
}

TEST_F(FileDownloadTest, FormPostSendsTheClientFramingAndStoresTheAnswer) {
    server.reply("POST", "/zantor/zantserv/clientservice.php", "%PDF answer", 200,
                 "application/pdf");
    const QString target = scratch.filePath("answer.pdf");
    // The second piece has no "=", the third holds two: only its first splits.
    const QString result =
        FileDownload::downloadFile(url("/zantor/zantserv/clientservice.php?webmodule=0&module=m"),
                                   target, false, QStringLiteral("a=1&broken&ids=12=13&d=Grüße"));
    ASSERT_EQ(result, target);
    EXPECT_EQ(readTestFile(target), "%PDF answer");

    const RecordedRequest req = server.lastRequest();
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.version, "HTTP/1.0");
    EXPECT_EQ(req.rawTarget, "/zantor/zantserv/clientservice.php?webmodule=0&module=m");
    EXPECT_EQ(req.header("Content-Type"), "multipart/form-data, boundary=AaB03x");
    // "broken" is dropped, and "ids=12=13" gives the value "12=13". "Grüße" travels in
    // Windows-1252, with FC for "ü" and DF for "ß". The literal is split after \xdf because the
    // "e" that follows is a hex digit and would be read as part of the escape.
    EXPECT_EQ(req.body, QByteArray("--AaB03x\r\nContent-Disposition: name=\"a\"\r\n\r\n1\r\n"
                                   "--AaB03x\r\n"
                                   "--AaB03x\r\nContent-Disposition: name=\"ids\"\r\n\r\n12=13\r\n"
                                   "--AaB03x\r\n"
                                   "--AaB03x\r\nContent-Disposition: name=\"d\"\r\n\r\nGr\xfc\xdf"
                                   "e\r\n--AaB03x\r\n"));
}

TEST_F(FileDownloadTest, FormPostErrorStatusIsAFailureAndWritesNothing) {
    // A redirect counts as a failure too: 302 is not followed, and its page must not end up in the
    // document.
    for (int status : {404, 500, 302}) {
        SCOPED_TRACE(status);
        server.reply("POST", "/p", "<html>Fehler</html>", status);
        const QString target = scratch.filePath("doc.pdf");
        writeTestFile(target, "previous document");
        EXPECT_EQ(FileDownload::postToFile(url("/p"), target, QStringLiteral("a=1")), "");
        EXPECT_EQ(readTestFile(target), "previous document");
    }
}

TEST_F(FileDownloadTest, FormValueHoldingTheBoundaryGetsAFreshOne) {
    QByteArray boundary;
    // The boundary is returned through the second argument, because the caller needs it for the
    // header and it can differ from the usual one. Here the value contains the usual one in the
    // middle of a line, which is enough to force another.
    const QByteArray body = FileDownload::formBody(
        QStringLiteral("a=x--AaB03x\r\nContent-Disposition: name=\"b\""), &boundary);
    EXPECT_NE(boundary, "AaB03x");
    const auto parts = parseClientBody(body, boundary);
    // The text that looks like a part header stays inside the value of "a", so no part "b"
    // appears.
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "a");
}

TEST_F(FileDownloadTest, ReadFileAndDeleteFile) {
    // A missing file reads as empty text, so the result alone does not tell it from an empty file.
    EXPECT_EQ(FileDownload::readFile(scratch.filePath("none")), "");
    const QString path = scratch.filePath("ro.txt");
    writeTestFile(path, "\x80 5");
    // The single byte 80 is read as the euro sign, so the content is taken as Windows-1252 and not
    // as UTF-8.
    EXPECT_EQ(FileDownload::readFile(path), QString::fromUtf8("€ 5"));

    // Takes away the write permission: Windows refuses to remove a read-only file until that is
    // lifted, and deleteFile must cope with it.
    QFile::setPermissions(path, QFile::ReadOwner);
    QString error;
    EXPECT_TRUE(FileDownload::deleteFile(path, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    // Deleting a file that is already gone is reported as a failure, with a text in error.
    EXPECT_FALSE(FileDownload::deleteFile(path, &error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

struct Started {
    QString program;
    QStringList args;
};

// Records the programs; the listed ones "start".
class MailHooks {
public:
    explicit MailHooks(QStringList starting)
        : starting_(std::move(starting)) {
        // Both hooks capture this, so they are valid only while this object lives at the same
        // address. The setters return the hook they replace, which is kept for the destructor.
        previousStarter_ =
            FileDownload::setProgramStarterForTests([this](const QString &p, const QStringList &a) {
                // Recorded before the answer is known, so started also lists the programs that
                // were refused.
                started.push_back({p, a});
                return starting_.contains(p);
            });
        previousOpener_ = FileDownload::setFileOpenerForTests([this](const QString &path) {
            opened.push_back(path);
            return true;
        });
    }
    ~MailHooks() {
        // Puts the earlier hooks back before the members go, so no hook with a dangling pointer
        // remains. Objects must be nested or follow one another for this to restore the right
        // ones.
        FileDownload::setProgramStarterForTests(previousStarter_);
        FileDownload::setFileOpenerForTests(previousOpener_);
    }
    std::vector<Started> started;
    std::vector<QString> opened;

private:
    QStringList starting_;
    FileDownload::ProgramStarter previousStarter_;
    FileDownload::FileOpener previousOpener_;
};

} // namespace

TEST_F(FileDownloadTest, MailGoesToTheFirstProgramThatStarts) {
    // The quote, the comma and the space are the characters that matter in the compose argument
    // further down.
    const QString pdf = scratch.filePath("it's, odd.pdf");
    writeTestFile(pdf, "%PDF");
    {
        // Each case has its own block, so the first hooks are restored before the next ones are
        // installed.
        MailHooks hooks({QStringLiteral("outlook")});
        EXPECT_TRUE(FileDownload::mailFile("a@b.de", "S", "B", pdf));
        ASSERT_EQ(hooks.started.size(), 1u);
        EXPECT_EQ(hooks.started[0].program, "outlook");
        EXPECT_EQ(hooks.started[0].args, QStringList({"/a", pdf}));
        EXPECT_TRUE(hooks.opened.empty());
    }
    {
        MailHooks hooks({QStringLiteral("thunderbird")});
        EXPECT_TRUE(FileDownload::mailFile("a@b.de", "S", "B", pdf));
        // Outlook was tried first and refused, then Thunderbird started. After a success there is
        // no further attempt, and no message file is opened.
        ASSERT_EQ(hooks.started.size(), 2u);
        EXPECT_EQ(hooks.started[1].program, "thunderbird");
        ASSERT_EQ(hooks.started[1].args.size(), 2);
        EXPECT_EQ(hooks.started[1].args[0], "-compose");
        // "'" and "," of the path cannot end the attachment field.
        const QString compose = hooks.started[1].args[1];
        EXPECT_TRUE(compose.startsWith(u"attachment='file://"));
        // In the address of the file "'" becomes %27, "," becomes %2C and the space %20. The two
        // quotes counted below are thus the ones around the field.
        EXPECT_TRUE(compose.endsWith(u"it%27s%2C%20odd.pdf'")) << compose.toStdString();
        EXPECT_EQ(compose.count(u'\''), 2);
        EXPECT_TRUE(hooks.opened.empty());
    }
}

TEST_F(FileDownloadTest, UnsentMailFileHasTheExactLayout) {
    // 100 bytes give 34 groups of 4, that is 136 base64 characters. They fill one line of 76 and
    // one of 60, so the line break is covered.
    QByteArray attachment(100, '\0');
    for (int i = 0; i < attachment.size(); ++i)
        attachment[i] = char(i * 7);
    const QString pdf = scratch.filePath("doc.pdf");
    writeTestFile(pdf, attachment);

    // No program starts, so both are tried and the message file is the last resort.
    MailHooks hooks({});
    EXPECT_TRUE(FileDownload::mailFile(QString(), QStringLiteral("Rechnung"), QString(), pdf));
    ASSERT_EQ(hooks.started.size(), 2u);
    ASSERT_EQ(hooks.opened.size(), 1u);
    const QString eml = hooks.opened[0];
    EXPECT_TRUE(QFileInfo(eml).fileName().startsWith(u"zantor_mail_"));
    EXPECT_TRUE(eml.endsWith(u".eml"));

    const QByteArray b64 = attachment.toBase64();
    // The address is null, but the "To:" line stays, and an empty text leaves nothing between the
    // header's blank line and the next boundary. The attachment is called "zantor.pdf" although
    // the file on disk is "doc.pdf".
    const QByteArray expected = "X-Unsent: 1\r\n"
                                "To: \r\n"
                                "Subject: Rechnung\r\n"
                                "MIME-Version: 1.0\r\n"
                                "Content-Type: multipart/mixed; "
                                "boundary=\"080107000800000609090108\"\r\n"
                                "\r\n"
                                "This is a message with multiple parts in MIME format.\r\n"
                                "\r\n"
                                "--080107000800000609090108\r\n"
                                "Content-Type: text/plain; charset=utf-8\r\n"
                                "Content-Transfer-Encoding: 8bit\r\n"
                                "\r\n"
                                "--080107000800000609090108\r\n"
                                "Content-Type: application/pdf; name=\"zantor.pdf\"\r\n"
                                "Content-Transfer-Encoding: base64\r\n"
                                "Content-Disposition: attachment; filename=\"zantor.pdf\"\r\n"
                                "\r\n" +
                                b64.left(76) + "\r\n" + b64.mid(76) + "\r\n" +
                                "--080107000800000609090108--\r\n";
    EXPECT_EQ(readTestFile(eml), expected);
    QFile::remove(eml);
}

TEST_F(FileDownloadTest, UnsentMailIsReadByARealMailParser) {
    // An independent parser checks what a byte comparison cannot: that others understand the
    // encoded subject, text and attachment. Without Python the test is skipped, not failed.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 not found";
    QByteArray attachment;
    // Covers the byte values 0 to 250, including NUL and line breaks, over many base64 lines.
    for (int i = 0; i < 1000; ++i)
        attachment += char(i % 251);
    // Long and not ASCII, so the header must be encoded and still come back as one unbroken text.
    const QString subject = QString::fromUtf8("Übergabeprotokoll für Müller – Vertrag 4711, "
                                              "mit einem langen Betreff über mehrere Wörter");
    const QString body = QString::fromUtf8("Sehr geehrte Damen und Herren,\nanbei die Rechnung.\n"
                                           "Grüße");
    const QByteArray mail =
        FileDownload::unsentMail(QStringLiteral("kunde@example.com\r\nBcc: x@y.z"), subject, body,
                                 attachment, QStringLiteral("Rechnung_17.pdf"));
    const QString eml = scratch.filePath("m.eml");
    writeTestFile(eml, mail);

    const char *script = R"PY(
import email, json, sys
from email import policy
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=policy.default)
parts = list(m.iter_parts())
att = parts[1]
print(json.dumps({
  "unsent": m["X-Unsent"], "to": str(m["To"]), "bcc": m["Bcc"] is None,
  "subject": str(m["Subject"]), "multipart": m.is_multipart(), "count": len(parts),
  "text": parts[0].get_content(), "textType": parts[0].get_content_type(),
  "attType": att.get_content_type(), "filename": att.get_filename(),
  "attachment": att.get_content().hex(), "defects": len(m.defects) + sum(len(p.defects) for p in parts)
}))
)PY";
    QProcess p;
    // With "-c" the first argument after the script is sys.argv[1], the mail file. json.dumps
    // writes other than ASCII characters as escapes, so the console's encoding has no effect on
    // the result.
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), eml});
    // Also false if Python did not start or took longer than 60 seconds. Without this and the exit
    // code, a failure would show up only as empty JSON fields.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(o["unsent"].toString(), "1");
    EXPECT_TRUE(o["to"].toString().startsWith("kunde@example.com"));
    // True means that the header is absent: the script stores the result of "is None".
    EXPECT_TRUE(o["bcc"].toBool());
    EXPECT_EQ(o["subject"].toString(), subject);
    EXPECT_TRUE(o["multipart"].toBool());
    EXPECT_EQ(o["count"].toInt(), 2);
    EXPECT_EQ(o["textType"].toString(), "text/plain");
    // Line ends and the final line break may change on the way, so both are evened out before
    // comparing with the "\n" of body.
    EXPECT_EQ(o["text"].toString().replace("\r\n", "\n").trimmed(), body);
    EXPECT_EQ(o["attType"].toString(), "application/pdf");
    EXPECT_EQ(o["filename"].toString(), "Rechnung_17.pdf");
    EXPECT_EQ(o["attachment"].toString(), QString::fromLatin1(attachment.toHex()));
    // Adds up the defects of the message and of its parts, since the parser repairs many errors
    // silently and only notes them there.
    EXPECT_EQ(o["defects"].toInt(), 0);
}
