#include "core/session.h"
#include "core/ztbox.h"
#include "net/module4_rights.h"
#include "platform/registry/inidat.h"
#include "platform/registry/registry.h"
#include "shell/haupt.h"
#include "shell/reportsync.h"
#include "support/recorded.h"
#include "support/shownwindows.h"
#include "support/testfiles.h"
#include "support/transactionserver.h"
#include "support/updateservice.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString kFixtures = QStringLiteral(ZANTOR_FIXTURES "/reports");
const char *kWriteError = "Fehler beim Schreiben des Updates. Überprüfen Sie die Pfadangaben in "
                          "den Programmoptionen. Evtl überprüfen Sie ihre Berechtigung.";

class ReportSyncTest : public ::testing::Test {
protected:
    // The server starts first because hostPort() is needed for the session. The settings are
    // cleared before the path is saved, and folder() follows that path, so mkpath() comes last.
    void SetUp() override {
        server.start();
        Session &s = session();
        s.serverHost = server.hostPort();
        s.userId = QStringLiteral("7");
        s.idMandant = 3;
        s.languageCodes.clear();
        settingsStore().Clear();
        saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), root.path());
        QDir().mkpath(folder());
    }
    // The chooser is reset because a test installs a lambda that refers to its own local
    // variables; it must not outlive that test.
    void TearDown() override {
        ReportSync::setFolderChooserForTests({});
        deleteSetting(QStringLiteral("Reports"));
        settingsStore().Clear();
    }

    static QString folder() { return Module4::getReportPath(); }
    static QString ini() { return ReportSync::iniPath(); }
    static QString version(const QString &group) {
        return INIDat::readIni(ini(), group, QStringLiteral("Version"));
    }
    // The scripted reply stays in force for later requests: a test may call synchronise() twice
    // after one call of this.
    void versions(const QByteArray &payload) {
        tx.script("251", TransactionServer::envelope(payload));
    }
    // Titles of the boxes whose text is exactly the write error. Boxes with other texts are left
    // out here but still count in answers.asked().
    std::vector<QString> writeErrors() const {
        std::vector<QString> out;
        for (const ZTBoxRequest &r : answers.asked())
            if (r.text == QString::fromUtf8(kWriteError))
                out.push_back(r.title);
        return out;
    }

    QTemporaryDir root;
    // tx and updates are built on this server, so it has to be declared before them and is
    // destroyed after them.
    StandInServer server;
    TransactionServer tx{server};
    UpdateService updates{server, kFixtures};
    ZTBoxAnswers answers;
    ShownWindows shown;
};

} // namespace

TEST_F(ReportSyncTest, NewServerFetchesEveryChangedGroupAndRecordsItsVersion) {
    // A group reads <name>version_file_file_file. "<deRechnung>3_rechnung.lst_..." gives group
    // deRechnung, version 3 and three files; the leading "de" selects the folder, hence the
    // requests for Reports/de/.
    versions("<deRechnung>3_rechnung.lst_checklist.lst_ueberlassung.lst"
             "<enRechnung>0_rechnung.lst_a.lst_b.lst");
    ReportSync::synchronise();

    EXPECT_EQ(updates.requested(),
              QStringList({"Reports/de/rechnung.lst", "Reports/de/checklist.lst",
                           "Reports/de/ueberlassung.lst"}));
    for (const char *f : {"rechnung.lst", "checklist.lst", "ueberlassung.lst"})
        EXPECT_EQ(readTestFile(folder() + "/de/" + f), readTestFile(kFixtures + "/de/" + f)) << f;
    EXPECT_EQ(version("deRechnung"), "3");
    // Version "0": never fetched, its section not written.
    EXPECT_FALSE(QFile::exists(folder() + "/en"));
    EXPECT_FALSE(readTestFile(ini()).contains("enRechnung"));
    EXPECT_TRUE(answers.asked().empty());

    const RecordedRequest first = updates.requests().at(0);
    EXPECT_EQ(first.version, "HTTP/1.0");
    EXPECT_EQ(first.header("Content-Type"), "multipart/form-data, boundary=AaB03x");
    // The body is pinned byte for byte: "bild" carries the bare file name and "remotePath" the
    // folder with its trailing slash. Between the two parts the boundary line appears twice, once
    // to end the first and once to begin the second.
    EXPECT_EQ(first.body, QByteArray("--AaB03x\r\nContent-Disposition: name=\"bild\"\r\n\r\n"
                                     "rechnung.lst\r\n--AaB03x\r\n"
                                     "--AaB03x\r\nContent-Disposition: name=\"remotePath\"\r\n\r\n"
                                     "Reports/de/\r\n--AaB03x\r\n"));
}

TEST_F(ReportSyncTest, EqualVersionSendsNothing) {
    // Recorded version 3 equals the offered version 3, so the file list is not acted on.
    INIDat::writeIni(ini(), QStringLiteral("deRechnung"), QStringLiteral("Version"),
                     QStringLiteral("3"));
    versions("<deRechnung>3_rechnung.lst_checklist.lst_ueberlassung.lst");
    ReportSync::synchronise();
    EXPECT_TRUE(updates.requested().isEmpty());
    EXPECT_TRUE(answers.asked().empty());
    // The one transaction is the version query itself; it is needed to learn that nothing changed.
    EXPECT_EQ(tx.received().size(), 1u);
}

TEST_F(ReportSyncTest, MissingFileGivesTheMessageOnceFetchesTheOthersAndRecordsNoVersion) {
    updates.withhold(QStringLiteral("checklist.lst"));
    versions("<deRechnung>4_rechnung.lst_checklist.lst_ueberlassung.lst");
    ReportSync::synchronise();

    // The failure of the second file does not stop the third from being requested.
    EXPECT_EQ(updates.requested().size(), 3);
    EXPECT_EQ(writeErrors(), std::vector<QString>{"Hinweis"});
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbCritical);
    EXPECT_TRUE(QFile::exists(folder() + "/de/rechnung.lst"));
    EXPECT_TRUE(QFile::exists(folder() + "/de/ueberlassung.lst"));
    EXPECT_FALSE(QFile::exists(folder() + "/de/checklist.lst"));
    // Recording 4 now would make the next run see equal versions, and checklist.lst would not be
    // asked for again.
    EXPECT_EQ(version("deRechnung"), "");

    // The next start asks again, and records the version once all arrived.
    updates.override(QStringLiteral("checklist.lst"), "checklist project");
    answers.clear();
    ReportSync::synchronise();
    // The count runs on from the first call: 3 + 3 = 6. The two files that had already arrived are
    // fetched again with the rest of their group.
    EXPECT_EQ(updates.requested().size(), 6);
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(version("deRechnung"), "4");
}

TEST_F(ReportSyncTest, FailedOrEmptyAnswersNeverReplaceAProject) {
    struct Case {
        const char *name;
        QByteArray bytes;
        int status;
    };
    // Two of the answers come with status 200, so the status alone does not tell whether a project
    // file arrived; the content has to be judged too.
    const Case cases[] = {
        {"error page", "<html>Internal Server Error</html>", 500},
        {"empty answer", "", 200},
        {"no-file answer", "NOFILE;&&;", 200},
    };
    // downloadUpdateFile() is called directly here, so the target folder is made by the test.
    QDir().mkpath(folder() + "/de");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile good(folder() + "/de/rechnung.lst");
        ASSERT_TRUE(good.open(QIODevice::WriteOnly));
        good.write("good project");
        good.close();
        answers.clear();
        updates.override(QStringLiteral("rechnung.lst"), c.bytes, c.status);
        EXPECT_FALSE(ReportSync::downloadUpdateFile(
            QStringLiteral("rechnung.lst"), folder() + "/de", QStringLiteral("Reports/de/")));
        // The old content must survive, so the target may not be truncated before the answer has
        // been accepted.
        EXPECT_EQ(readTestFile(folder() + "/de/rechnung.lst"), "good project");
        EXPECT_EQ(writeErrors().size(), 1u);
    }
}

TEST_F(ReportSyncTest, UnsafeNamesAndUnknownCodesFromTheServerAreRefused) {
    // One broken rule per payload: a parent path, a backslash, an absolute path, a leading dot, a
    // path in the group name, an unknown language code and too few file names.
    const char *payloads[] = {
        "<deRechnung>5_../x_checklist.lst_ueberlassung.lst",
        "<deRechnung>5_rechnung.lst_..\\x.lst_ueberlassung.lst",
        "<deRechnung>5_rechnung.lst_/etc/passwd_ueberlassung.lst",
        "<deRechnung>5_rechnung.lst_.hidden_ueberlassung.lst",
        "<../Rechnung>5_rechnung.lst_checklist.lst_ueberlassung.lst",
        "<xxRechnung>5_rechnung.lst_checklist.lst_ueberlassung.lst",
        "<deRechnung>5_rechnung.lst",
    };
    for (const char *payload : payloads) {
        SCOPED_TRACE(payload);
        answers.clear();
        versions(payload);
        ReportSync::synchronise();
        // The valid names beside a refused one are not fetched either: the group is dropped as a
        // whole, with one message.
        EXPECT_TRUE(updates.requested().isEmpty());
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_FALSE(readTestFile(ini()).contains("Version"));
    }
    // Nothing was written anywhere below the report root but the folder itself.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // The streamed text is evaluated just when the expectation fails, and then next() has an entry
    // to return.
    EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
}

TEST_F(ReportSyncTest, FailedVersionTransactionFetchesNothing) {
    // A reply that begins with **ERROR** counts as a failed transaction and is shown as an error,
    // which ShownWindows records, not ZTBoxAnswers.
    tx.script("251", TransactionServer::envelope("**ERROR**kaputt"));
    ReportSync::synchronise();
    EXPECT_TRUE(updates.requested().isEmpty());
    EXPECT_EQ(shown.errors.size(), 1u);
}

TEST_F(ReportSyncTest, LocationDataOnlyWhenTheLoginBroughtNoneAndNeverBlanked) {
    // The fields are matched by position, from Firma as the first to email as the seventh. The
    // eighth, "extra", must not disturb them.
    tx.script("70", TransactionServer::envelope(
                        "Muster GmbH;Hauptstr. 1;12345;Berlin;030 1;030 2;info@muster.de;extra"));
    ReportSync::loadLocationData();
    ASSERT_EQ(tx.received().size(), 1u);
    EXPECT_EQ(recorded::at(tx.received(), 0).value("transid"), "70");
    // The argument is the idMandant that SetUp put into the session.
    EXPECT_EQ(recorded::at(tx.received(), 0).value("arg1"), "3");
    const std::pair<const char *, const char *> expected[] = {
        {"Firma", "Muster GmbH"},   {"Strasse", "Hauptstr. 1"}, {"PLZ", "12345"},
        {"Ort", "Berlin"},          {"Telefon", "030 1"},       {"Fax", "030 2"},
        {"email", "info@muster.de"}};
    for (const auto &[key, value] : expected)
        EXPECT_EQ(INIDat::readIni(ini(), "Niederlassung", key), value) << key;

    // A failed request keeps what is there.
    tx.script("70", TransactionServer::envelope("**ERROR**weg"));
    ReportSync::loadLocationData();
    EXPECT_EQ(INIDat::readIni(ini(), "Niederlassung", "Firma"), "Muster GmbH");

    // The login reply had the location: no request at all.
    settingsStore().set(QStringLiteral("User:standort_firma"), QStringLiteral("Muster GmbH"));
    ReportSync::loadLocationData();
    // Still 2, the successful and the failed request; the third call sent nothing.
    EXPECT_EQ(tx.received().size(), 2u);
}

TEST_F(ReportSyncTest, MissingReportRootAsksForAFolderAndCancelClosesTheMainWindow) {
    session().mandantName.clear(); // no close question
    auto haupt = std::make_unique<Haupt>();
    haupt->show();
    QStringList titles;
    // The chooser reads this by reference at the time of the call. An empty string stands for a
    // cancelled dialog.
    QString choice;
    ReportSync::setFolderChooserForTests([&](const QString &title) {
        titles << title;
        return choice;
    });
    const QString chosen = root.path() + "/chosen";
    QDir().mkpath(chosen);

    // An empty setting and a path whose folder does not exist must lead to the same question.
    for (const QString &rootSetting : {QString(), root.path() + "/deleted since"}) {
        SCOPED_TRACE(rootSetting.toStdString());
        saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), rootSetting);
        answers.clear();
        titles.clear();
        // The cancel in the round before closed the window, so it is shown again; otherwise
        // isVisible() would be false from the start.
        haupt->show();
        choice.clear();
        EXPECT_FALSE(ReportSync::checkReportFolder());
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text,
                  "Es ist kein Speicherort für die Druckvorlagen hinterlegt. Bitte wählen Sie den "
                  "Ordner, in dem sich die Druckvorlagen befinden!");
        EXPECT_EQ(answers.asked()[0].title, "Pfad wählen");
        EXPECT_EQ(answers.asked()[0].buttons, 16);
        EXPECT_EQ(titles, QStringList{"Ordner für Druckvorlagen auswählen"});
        EXPECT_FALSE(haupt->isVisible());
    }

    haupt = std::make_unique<Haupt>();
    choice = chosen;
    EXPECT_TRUE(ReportSync::checkReportFolder());
    EXPECT_EQ(getSetting(QStringLiteral("Reports"), QStringLiteral("Path")), chosen);
    // The test made just the chosen folder, so the report folder below it was created by the
    // check.
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_TRUE(folder().startsWith(chosen + u'/'));
}
