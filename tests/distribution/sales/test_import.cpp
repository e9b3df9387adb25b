/*
 * Drives the order import window from the file dialog to the upload and back to the boxes that
 * show the result. A test queues the dialog's answer and the server's reply before it starts the
 * import, because both are consumed while the import runs. Afterwards it reads the recorded
 * dialogs, message boxes and requests. The last folder is kept in a setting and links one import
 * to the next.
 */
#include "distribution/sales/vertriebimportbestellungen.h"
#include "platform/widgets/plaintextedit.h"
#include "sales_fixture.h"
#include "support/testfiles.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class ImportTest : public SalesTest {
protected:
    VertriebImportBestellungen *openImport() {
        // The new window is taken as the last child of the main window, so it must have opened; on
        // an empty list the access to the last element would be invalid.
        EXPECT_TRUE(windows::open("new:VertriebImportBestellungen"));
        return haupt->findChildren<VertriebImportBestellungen *>().last();
    }
    QString xlsx(const char *name, const QByteArray &content = "PK\x03\x04 order export") {
        // The default content starts with the bytes 03 and 04 after "PK", which lets the upload
        // check notice any text conversion on the way. It holds no zero byte, which would end the
        // array early here.
        const QString path = dir.filePath(QString::fromLatin1(name));
        writeTestFile(path, content);
        return path;
    }
    static QString folderSetting() {
        return getSetting(QStringLiteral("Options"), QStringLiteral("PathZUVImport"));
    }
    QTemporaryDir dir;
};

TEST_F(ImportTest, NotesAndErrorsStandNewestFirstWithCrLf) {
    reply("POST", "qfleet/import/manufacturer",
          R"({"recordsets":14,"updates":3,"messages":["eins","zwei","drei"],"errors":[]})");
    VertriebImportBestellungen *w = openImport();
    EXPECT_EQ(w->windowTitle(), "Import von Bestellinformationen");
    const QString file = xlsx("bestellungen.xlsx");
    // One queued answer serves one dialog, so each import in these tests needs its own entry.
    fileAnswers.push_back(file);
    control<QPushButton>(w, "btn_import_zuv")->click();

    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(fileDialogs[0].kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(fileDialogs[0].title, "ZUV Export Bestellungen");
    EXPECT_EQ(fileDialogs[0].initialFolder, QDir::homePath()) << "home before any import";
    EXPECT_EQ(fileDialogs[0].filters.value(0).second, "*.xlsx");
    EXPECT_EQ(folderSetting(), dir.path());

    EXPECT_EQ(control<QLineEdit>(w, "recordsetCnt")->text(), "14");
    EXPECT_EQ(control<QLineEdit>(w, "updateCnt")->text(), "3");
    // The reply lists eins, zwei, drei; each line is put in front of the earlier ones and ends
    // with its own line break, so the last one has a trailing CR LF too.
    EXPECT_EQ(control<PlainTextEdit>(w, "messages")->text(), "drei\r\nzwei\r\neins\r\n");
    EXPECT_EQ(control<PlainTextEdit>(w, "importErrors")->text(), QString());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Der Import wurde erfolgreich durchgeführt.");
    EXPECT_EQ(answers.asked()[0].title, "Import durchgeführt");

    // The file goes whole as the part "file".
    const RecordedRequest r = requestsTo("qfleet/import/manufacturer").at(0);
    const auto parts = parseRestMultipart(r.body, boundaryOf(r.header("Content-Type")));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "file");
    EXPECT_EQ(parts[0].filename, "bestellungen.xlsx");
    EXPECT_EQ(parts[0].value, QByteArray("PK\x03\x04 order export"));

    // A second import replaces what the first showed; errors are reported.
    reply("POST", "qfleet/import/manufacturer",
          R"({"recordsets":2,"updates":0,"errors":["Zeile 2: unbekannt","Zeile 5: leer"]})");
    fileAnswers.push_back(file);
    answers.clear();
    // Errors listed in a successful reply still count as a completed import: the call returns true
    // and just the message differs. This reply has no "messages" member, and the box must then
    // become empty instead of keeping the three old lines.
    EXPECT_TRUE(w->importFile());
    EXPECT_EQ(fileDialogs[1].initialFolder, dir.path()) << "the last folder";
    EXPECT_EQ(control<PlainTextEdit>(w, "messages")->text(), QString());
    EXPECT_EQ(control<PlainTextEdit>(w, "importErrors")->text(),
              "Zeile 5: leer\r\nZeile 2: unbekannt\r\n");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Der Import wurde mit Fehlern durchgeführt.\r\nBitte prüfen "
                                       "und beheben Sie die angegebenen Fehler im Fehlerbericht");
}

TEST_F(ImportTest, CancelAndUnreadableFilesSendNothing) {
    saveSetting(QStringLiteral("Options"), QStringLiteral("PathZUVImport"), dir.path());
    VertriebImportBestellungen *w = openImport();
    // The 7 is a marker. An import that fails at any of the three stages below must leave it
    // standing, which shows that the boxes are not emptied in advance.
    control<QLineEdit>(w, "recordsetCnt")->setText("7");
    // An empty answer stands for a cancelled dialog: no message appears, and the remembered folder
    // stays.
    fileAnswers.push_back(std::nullopt);
    EXPECT_FALSE(w->importFile());
    EXPECT_EQ(folderSetting(), dir.path());
    EXPECT_EQ(control<QLineEdit>(w, "recordsetCnt")->text(), "7");
    EXPECT_TRUE(answers.asked().empty());

    // A file that cannot be read: the message, and no upload without it.
    fileAnswers.push_back(dir.filePath("gone/fehlt.xlsx"));
    EXPECT_FALSE(w->importFile());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Beim Zugriff auf die Datei trat ein Fehler auf");
    EXPECT_EQ(answers.asked()[0].title, "Fehler Dateiupload");
    EXPECT_TRUE(requestsTo("qfleet/import/manufacturer").empty());
    EXPECT_EQ(control<QLineEdit>(w, "recordsetCnt")->text(), "7");

    // A refused upload keeps the boxes as they were.
    reply("POST", "qfleet/import/manufacturer", R"({"message":"Datei abgelehnt"})", 422);
    fileAnswers.push_back(xlsx("falsch.xlsx"));
    answers.clear();
    EXPECT_FALSE(w->importFile());
    EXPECT_EQ(control<QLineEdit>(w, "recordsetCnt")->text(), "7");
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));
}

} // namespace
