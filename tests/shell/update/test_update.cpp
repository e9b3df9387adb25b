#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/waiting.h"
#include "shell/haupt.h"
#include "shell/haupt_services.h"
#include "shell/mainmenu.h"
#include "shell/programupdate.h"
#include "shell/ztwindow.h"
#include "support/standin_server.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

// A window with input that may keep itself open when it is closed, as a
// window with unsaved input does.
class Notepad : public ZTWindow {
public:
    // The size is in twips: at 96 dpi 15 twips make a pixel, so 4500 by 3000 is 300 by 200 pixels.
    Notepad()
        : ZTWindow(QStringLiteral("Notepad"), {4500, 3000}) {
        auto *layout = new QVBoxLayout(this);
        text = new QLineEdit(this);
        layout->addWidget(text);
    }
    QLineEdit *text = nullptr;
    bool keepOpen = false;
    int asked = 0;

protected:
    // Counts before it answers, so a refused close is counted too and a test can tell "not asked"
    // from "asked and agreed".
    bool queryClose() override {
        ++asked;
        return !keepOpen;
    }
};

// Every download of the test lands in a temporary folder of its own, so the
// test can see whether a setup file was left behind.
class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousTmp_ = qgetenv("TMPDIR");
        // Qt takes its temporary path from TMPDIR on Unix, so this has to be set before the update
        // creates its download folder.
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        server.start();
        Session &s = session();
        s.serverHost = server.hostPort();
        s.mandantName = QStringLiteral("Muster GmbH");
        s.quitRequested = false;
        settingsStore().Clear();
        // This version comes back in the query of the download request that the tests compare.
        settingsStore().set(QStringLiteral("Version"), QStringLiteral("7.20.0"));
        shell::setOpenUrlHookForTests([this](const QUrl &u) { opened.append(u.toString()); });
        // Reports a successful start without running anything. The path is recorded and the
        // arguments are dropped.
        ProgramUpdate::setStarterForTests([this](const QString &p, const QStringList &) {
            started.append(p);
            return true;
        });
        windows::registerOpener(QStringLiteral("login"), [this] { ++loginShown; });
        haupt = std::make_unique<Haupt>();
        haupt->show();
    }
    void TearDown() override {
        // The main window goes first, while the registry and the hooks still work. The hooks
        // capture the fixture and must be emptied before it is destroyed.
        haupt.reset();
        windows::clearRegistry();
        shell::setOpenUrlHookForTests({});
        ProgramUpdate::setStarterForTests({});
        session().quitRequested = false;
        session().mandantName.clear();
        settingsStore().Clear();
        qputenv("TMPDIR", previousTmp_);
    }

    // Searches subfolders because the update puts the setup program into a folder of its own below
    // the temporary path. The full paths can be compared directly with those the starter recorded.
    QStringList setupFilesLeft() const {
        QStringList found;
        QDirIterator it(tmp.path(), {QStringLiteral("ztsetup.exe")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    QTemporaryDir tmp;
    StandInServer server;
    // Answers the message boxes in place of a user and records each one's text and title.
    ZTBoxAnswers answers;
    std::unique_ptr<Haupt> haupt;
    QStringList opened;
    QStringList started;
    int loginShown = 0;

private:
    QByteArray previousTmp_;
};

// Holds UTF-8 text, so it is read with fromUtf8. In the box a CR LF and a description line with
// the reason follow it.
const char *kMessage = "Es trat ein Fehler beim Start der Update-Software auf. Bitte prüfen Sie "
                       "Ihre Antiviren-Programme und Berechtigungen.";

} // namespace

// A failed update starts nothing. From the login the login dialog comes back;
// a user at work keeps the session and every window with what was typed.
TEST_F(UpdateTest, FailedDownloadOrSignatureStartsNothingAndKeepsTheSession) {
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        const char *reason; // part of the description line
    };
    const auto fixture = [](const char *name) {
        QFile f(QStringLiteral(ZANTOR_FIXTURES "/update/") + QString::fromLatin1(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const Case cases[] = {
        {"server without the file", 404, "not found", "heruntergeladen"},
        {"unsigned setup program", 200, fixture("unsigned_setup.exe"), "Signatur"},
        // A valid signature, but by a CA the workstation does not trust.
        {"signed by an unknown CA", 200, fixture("signed_setup.exe"), "Signatur"},
    };
    // Three failures, each from the menu and from the login, make six runs within one fixture.
    for (const Case &c : cases)
        for (const bool atWork : {true, false}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(atWork ? "from the menu" : "from the login");
            server.reply("GET", ProgramUpdate::SetupPath, c.body.toStdString(), c.status,
                         "application/octet-stream");
            // The recorders carry over between runs; without clearing, the second run would count
            // two requests and two boxes.
            server.clearRequests();
            answers.clear();
            opened.clear();
            loginShown = 0;
            // Turns null when the window is destroyed, so the later check on it proves that the
            // window survived.
            QPointer<Notepad> notepad;
            if (atWork) {
                haupt->show();
                notepad = ZTWindow::fresh<Notepad>();
                notepad->showWindow();
                QTest::keyClicks(notepad->text, QStringLiteral("Angebot Nord 12"));
            } else {
                haupt->hide(); // the login hides the main window
            }

            EXPECT_FALSE(ProgramUpdate::runUpdate());

            // Exactly one request: a failed download is not tried again.
            ASSERT_EQ(server.requestCount(), 1u);
            EXPECT_EQ(server.lastRequest().rawTarget,
                      "/zantor/update/client/ztsetup.exe?version=7.20.0");
            // Has to stop the test on failure, since the next lines read the first entry.
            ASSERT_EQ(answers.asked().size(), 1u);
            const QString text = answers.asked()[0].text;
            EXPECT_TRUE(text.startsWith(QString::fromUtf8(kMessage) + QStringLiteral("\r\n")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.toStdString();
            EXPECT_FALSE(text.contains(QLatin1String("manuell")));
            EXPECT_FALSE(text.contains(QLatin1String("ztsetup")));
            EXPECT_EQ(answers.asked()[0].title, "Hinweis");
            EXPECT_FALSE(answers.asked()[0].translated);
            // After a failure the web setup page is opened once, on the same server that was asked
            // for the file.
            EXPECT_EQ(opened,
                      QStringList{"http://" + server.hostPort() + "/zantor/zantweb/setup.html"});
            EXPECT_EQ(loginShown, atWork ? 0 : 1);
            EXPECT_EQ(haupt->isVisible(), atWork);
            EXPECT_EQ(session().mandantName, "Muster GmbH");
            if (atWork) {
                ASSERT_TRUE(notepad);
                EXPECT_TRUE(notepad->frame()->isVisible());
                EXPECT_EQ(notepad->text->text(), "Angebot Nord 12");
                EXPECT_EQ(notepad->asked, 0) << "nothing was closed";
                notepad->keepOpen = false;
                // Closed so that the next run does not start with this window still open.
                notepad->closeWindow();
            }
            EXPECT_FALSE(session().quitRequested);
            EXPECT_TRUE(started.isEmpty());
            EXPECT_TRUE(setupFilesLeft().isEmpty()) << setupFilesLeft().join(", ").toStdString();
        }
}

// Chosen from the menu while windows are open, the update asks as the end
// of the program does; whoever wants to stay keeps it from starting.
TEST_F(UpdateTest, FromTheMenuOpenWindowsAreAskedFirst) {
    QFile signedSetup(QStringLiteral(ZANTOR_FIXTURES "/update/signed_setup.exe"));
    ASSERT_TRUE(signedSetup.open(QIODevice::ReadOnly));
    server.reply("GET", ProgramUpdate::SetupPath, signedSetup.readAll().toStdString(), 200,
                 "application/octet-stream");
    // With this CA the same signed file that counts as untrusted in the failure test is accepted.
    // The previous bundle is kept to be put back at the end.
    const QString previous = ProgramUpdate::setCaBundleForTests(
        QStringLiteral(ZANTOR_FIXTURES "/update/codesign_ca.pem"));
    ProgramUpdate::registerOperation();
    struct Case {
        const char *name;
        int answer;    // to "Wollen Sie Zantor wirklich beenden?"
        bool keepOpen; // the window's own answer
        bool updates;
    };
    const Case cases[] = {
        {"the user cancels", ZTBox::vbCancel, false, false},
        {"the window keeps itself open", ZTBox::vbOK, true, false},
        {"the user and the window agree", ZTBox::vbOK, false, true},
    };
    // The agreeing case has to come last: it sets quitRequested, which the loop does not reset, so
    // a case after it that expects false would fail.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        haupt->show();
        QPointer<Notepad> notepad = ZTWindow::fresh<Notepad>();
        notepad->showWindow();
        QTest::keyClicks(notepad->text, QStringLiteral("Angebot Nord 12"));
        notepad->keepOpen = c.keepOpen;
        answers.clear();
        // Queued before the trigger, because the question is asked and answered while trigger() is
        // still running.
        answers.push(c.answer);
        started.clear();

        QAction *entry = haupt->menuItem(QStringLiteral("runUpdate"));
        ASSERT_NE(entry, nullptr);
        entry->trigger();

        // The close question is the one box shown. A window that then refuses to close does not
        // lead to a failure message.
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, "Wollen Sie Zantor wirklich beenden?");
        EXPECT_EQ(answers.asked()[0].title, "Beenden");
        // Cancelling ends the matter before the window is asked, so 0 is expected; after OK it is
        // asked once. A window already destroyed counts as asked, which fits the agreeing case and
        // would fail the cancelled one.
        EXPECT_EQ(notepad ? notepad->asked : 1, c.answer == ZTBox::vbOK ? 1 : 0);
        EXPECT_EQ(started.size(), c.updates ? 1 : 0);
        EXPECT_EQ(session().quitRequested, c.updates);
        EXPECT_EQ(haupt->isVisible(), !c.updates);
        if (c.updates) {
            // No event loop runs here, so deferred deletions are delivered by hand before the
            // window is checked.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(notepad.isNull() || !notepad->frame()->isVisible());
            // One file remains, and it is the one that was started: the setup program must still
            // be on disk when it runs.
            EXPECT_EQ(setupFilesLeft(), started);
        } else {
            ASSERT_TRUE(notepad);
            EXPECT_TRUE(notepad->frame()->isVisible());
            EXPECT_EQ(notepad->text->text(), "Angebot Nord 12");
            EXPECT_TRUE(setupFilesLeft().isEmpty()) << "a setup that will not run is not kept";
            // In the second case the window still refuses to close, so it has to be made willing
            // first.
            notepad->keepOpen = false;
            notepad->closeWindow();
        }
    }
    ProgramUpdate::setCaBundleForTests(previous);
}

TEST_F(UpdateTest, AddressCarriesTheOfferedVersionEncoded) {
    EXPECT_EQ(ProgramUpdate::setupAddress(QStringLiteral("zantor.example"), QString()),
              "http://zantor.example/zantor/update/client/ztsetup.exe?version=");
    // A given scheme and port are kept. The & becomes %26 and the = becomes %3D, so "7.20&x=1"
    // stays one value instead of adding a parameter x.
    EXPECT_EQ(ProgramUpdate::setupAddress(QStringLiteral("https://zantor.example:8443"),
                                          QStringLiteral("7.20&x=1")),
              "https://zantor.example:8443/zantor/update/client/ztsetup.exe?version=7.20%26x%3D1");
}

TEST_F(UpdateTest, VerifiedSetupStartsAndEveryWindowCloses) {
    QFile signedSetup(QStringLiteral(ZANTOR_FIXTURES "/update/signed_setup.exe"));
    ASSERT_TRUE(signedSetup.open(QIODevice::ReadOnly));
    server.reply("GET", ProgramUpdate::SetupPath, signedSetup.readAll().toStdString(), 200,
                 "application/octet-stream");
    const QString previous = ProgramUpdate::setCaBundleForTests(
        QStringLiteral(ZANTOR_FIXTURES "/update/codesign_ca.pem"));
    // The transfer window must be gone by the time the setup program runs.
    QPointer<Waiting> waiting = Waiting::instance();
    bool waitingGoneAtStart = false;
    // Replaces the fixture's starter and captures locals by reference, so it may be called only
    // while this test body runs.
    ProgramUpdate::setStarterForTests([&](const QString &p, const QStringList &) {
        waitingGoneAtStart = waiting.isNull();
        started.append(p);
        return true;
    });

    // Called directly, not from the menu, so the close question is not asked.
    EXPECT_TRUE(ProgramUpdate::runUpdate());
    ProgramUpdate::setCaBundleForTests(previous);
    EXPECT_TRUE(waitingGoneAtStart);

    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(setupFilesLeft(), started);
    EXPECT_TRUE(QFileInfo(started[0]).absolutePath().startsWith(tmp.path() + "/zantor_"));
    EXPECT_TRUE(session().quitRequested);
    EXPECT_FALSE(haupt->isVisible());
    EXPECT_TRUE(answers.asked().empty()); // no close question, no failure
    EXPECT_EQ(loginShown, 0);
    EXPECT_TRUE(opened.isEmpty());
}
