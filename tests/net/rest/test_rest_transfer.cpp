/*
 * Checks file transfer in both directions: multipart uploads are compared with the body the server
 * received, and downloads are read back from disk. Upload parts are collected with addFormParam
 * and addFile before request sends them. A download returns the path it wrote, or an empty string
 * on failure, and takes the file name by reference because it can replace it with the full path.
 * Binary samples contain zero bytes on purpose, so that any handling as a C string would cut them
 * short.
 */
#include "restfixture.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST_F(RestFixture, MultipartBodyIsFramedExactly) {
    QTemporaryDir dir;
    // The length is passed explicitly because the data holds a zero byte; without it the array
    // would end after 10 of its 20 bytes.
    const QByteArray pdf("%PDF-1.4\r\n\x00\x01\xff binary", 20);
    writeTestFile(dir.filePath("x.pdf"), pdf);
    rest.script("POST", "/api/dokumente", {201, R"({"id":3})", "application/json", {}});

    ZTNetConsumer net;
    net.addFormParam(QStringLiteral("typ"), QStringLiteral("3"));
    net.addFile(dir.filePath("x.pdf"));
    // No method is set: the presence of form parts is enough to make this a POST.
    net.request(QStringLiteral("dokumente"));
    ASSERT_TRUE(net.Success());

    const RecordedRequest r = rest.requestsTo("/api/dokumente").at(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.header("Content-Type"),
              "multipart/form-data; boundary=3fbd04f5-b1ed-4060-99b9-fca7ff59c113");
    const QByteArray b = "3fbd04f5-b1ed-4060-99b9-fca7ff59c113";
    // Spelled out by hand so that each line break counts. The file bytes go in unencoded, and
    // nothing follows the final delimiter.
    const QByteArray expected =
        "--" + b + "\r\n" +
        "Content-Disposition: form-data; name=\"typ\";\r\n"
        "Content-Type: text/plain\r\n"
        "\r\n"
        "3\r\n"
        "--" +
        b + "--" +
        "\r\n"
        "--" +
        b + "\r\n" +
        "Content-Disposition: form-data; name=\"file\"; filename=\"x.pdf\"\r\n"
        "Content-Type: application/octet-stream\r\n"
        "\r\n" +
        pdf + "\r\n" + "--" + b + "--";
    EXPECT_EQ(r.body, expected);
    const auto parts = parseRestMultipart(r.body, boundaryOf(r.header("Content-Type")));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].filename, "x.pdf");
    EXPECT_EQ(parts[1].value, pdf);
}

TEST_F(RestFixture, AValueHoldingTheBoundaryGetsAFreshOne) {
    rest.script("POST", "/api/import", {200, "{}"});
    // The value imitates a delimiter and a complete further part. Under the default boundary a
    // reader would split it and find an extra field named admin.
    const QString sneaky =
        QStringLiteral("a\r\n--3fbd04f5-b1ed-4060-99b9-fca7ff59c113--\r\n"
                       "--3fbd04f5-b1ed-4060-99b9-fca7ff59c113\r\n"
                       "Content-Disposition: form-data; name=\"admin\";\r\n\r\n1");
    ZTNetConsumer net;
    net.addFormParam(QStringLiteral("notiz"), sneaky);
    net.addFormParam(QStringLiteral("ort"), QStringLiteral("Köln"));
    net.request(QStringLiteral("import"));
    ASSERT_TRUE(net.Success());
    const RecordedRequest r = rest.requestsTo("/api/import").at(0);
    const QByteArray boundary = boundaryOf(r.header("Content-Type"));
    // The sender has to notice the clash and choose another boundary, which the header must then
    // announce.
    EXPECT_NE(boundary, QByteArray(ZTNetConsumer::Boundary));
    EXPECT_FALSE(boundary.isEmpty());
    const auto parts = parseRestMultipart(r.body, boundary);
    ASSERT_EQ(parts.size(), 2u);
    // toLatin1 is exact here because this value is pure ASCII.
    EXPECT_EQ(parts[0].value, sneaky.toLatin1());
    EXPECT_EQ(parts[1].name, "ort");
    // The umlaut is the single byte F6; in UTF-8 it would take two.
    EXPECT_EQ(parts[1].value, QByteArray("K\xf6ln")); // Windows-1252
}

TEST_F(RestFixture, AMissingUploadFileIsReportedAndAddsNoPart) {
    rest.script("POST", "/api/dokumente", {200, "{}"});
    ZTNetConsumer net;
    net.addFile(QStringLiteral("/nonexistent/x.pdf"));
    // The failure is already visible after addFile, before any request is sent.
    EXPECT_FALSE(net.Success());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              QStringLiteral("Beim Zugriff auf die Datei trat ein Fehler auf"));
    EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Fehler Dateiupload"));
    EXPECT_TRUE(net.multipartBody().isEmpty());
    net.request(QStringLiteral("dokumente"));
    const RecordedRequest r = rest.requestsTo("/api/dokumente").at(0);
    // The attempt to add a file still makes the request a multipart POST, even though no part was
    // added.
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
}

TEST_F(RestFixture, DownloadIntoAFreshTempFolder) {
    // Again an explicit length, since the fifth of the nine bytes is zero.
    const QByteArray pdf("%PDF\x00\r\n\x80\xff", 9);
    rest.script("GET", "/api/rechnungen/4/pdf", {200, pdf.toStdString(), "application/pdf", {}});
    ZTNetConsumer net;
    QString local = QStringLiteral("Rechnung 4.pdf");
    const QString path = net.download(QStringLiteral("rechnungen/4/pdf"), local, true);
    ASSERT_FALSE(path.isEmpty());
    // The name passed in is replaced by the full path of the file written.
    EXPECT_EQ(local, path);
    const QFileInfo info(path);
    // The blank in the suggested name becomes an underscore.
    EXPECT_EQ(info.fileName(), QStringLiteral("Rechnung_4.pdf"));
    EXPECT_TRUE(info.absolutePath().startsWith(QDir::tempPath() + QStringLiteral("/zantor_")));
    EXPECT_EQ(readTestFile(path), pdf);
    // The folder outlives the download, so the test has to remove it.
    QDir(info.absolutePath()).removeRecursively();

    // A name from outside cannot leave the fresh folder.
    QString hostile = QStringLiteral("../../.bashrc");
    const QString inside = net.download(QStringLiteral("rechnungen/4/pdf"), hostile, true);
    ASSERT_FALSE(inside.isEmpty());
    EXPECT_TRUE(QFileInfo(inside).absolutePath().startsWith(QDir::tempPath() + "/zantor_"));
    // Both the parent steps and the leading dot are gone: "../../.bashrc" is stored as "bashrc".
    EXPECT_EQ(QFileInfo(inside).fileName(), QStringLiteral("bashrc"));
    QDir(QFileInfo(inside).absolutePath()).removeRecursively();
}

TEST_F(RestFixture, DownloadReplacesWhollyAndOnlyOnSuccess) {
    QTemporaryDir dir;
    const QString target = dir.filePath("liste.xlsx");
    // Much longer than the five bytes that replace it, so any remainder of the old content would
    // show.
    writeTestFile(target, QByteArray(1000, 'x'));
    rest.script("GET", "/api/export/1", {200, "short"});
    ZTNetConsumer net;
    QString local = target;
    EXPECT_EQ(net.download(QStringLiteral("export/1"), local), target);
    EXPECT_EQ(readTestFile(target), QByteArray("short"));

    rest.script("GET", "/api/export/1", {500, R"({"message":"kaputt"})"});
    ZTNetConsumer failing;
    EXPECT_TRUE(failing.download(QStringLiteral("export/1"), local).isEmpty());
    // The error reply must neither empty the existing file nor end up in it.
    EXPECT_EQ(readTestFile(target), QByteArray("short"));
    EXPECT_EQ(titles(), std::vector<QString>{QStringLiteral("Es ist ein Fehler aufgetreten")});

    answers.clear();
    rest.script("GET", "/api/export/1", {200, "new"});
    // The request itself succeeds here; writing fails because the folder does not exist, hence a
    // different title.
    QString unwritable = dir.filePath("no/such/folder/x.xlsx");
    EXPECT_TRUE(net.download(QStringLiteral("export/1"), unwritable).isEmpty());
    EXPECT_EQ(titles(), std::vector<QString>{QStringLiteral("Download-Fehler")});
}

TEST_F(RestFixture, DownloadAfterAnExpiredTokenStillDeliversTheBytes) {
    rest.script("GET", "/api/datei/9",
                {200, std::string("\x01\x02\x00\x03", 4), "application/octet-stream"});
    {
        ZTNetConsumer warmup;
        // Fetches and stores a first token, which is then made to expire.
        warmup.requestBytes(QStringLiteral("datei/9"));
    }
    rest.expireTokens();
    QTemporaryDir dir;
    QString local = dir.filePath("d.bin");
    ZTNetConsumer net;
    EXPECT_EQ(net.download(QStringLiteral("datei/9"), local), local);
    // The refused first answer also had a body; only the bytes of the repetition may reach the
    // file.
    EXPECT_EQ(readTestFile(local), QByteArray("\x01\x02\x00\x03", 4));
    // One login from the warm-up and one renewal, which the user is not told about.
    EXPECT_EQ(rest.tokenRequests(), 2);
    EXPECT_TRUE(answers.asked().empty());
}

} // namespace
