/*
 * Tests how the program notices another running instance of itself, and how it raises and centres
 * windows. The first part depends on the name of the running executable, so expectChildSees()
 * starts this same test binary under a random name, with a filter that picks the one child test.
 * The expected answer travels in an environment variable and the verdict comes back as the exit
 * code. startSecond() supplies the other instance, a copy of sleep under a chosen name. The later
 * tests call the process list and window functions directly.
 */
#include "core/processmodule.h"
#include "platform/process/processlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// "1" makes the child expect another instance, a different value none. Unset means an ordinary
// run, in which the child test skips itself.
const char kExpectEnv[] = "ZT_EXPECT_OTHER_INSTANCE";

// Only runs inside the child that the tests below start under a name of
// their own; there it reports what the program sees.
TEST(ProcessChild, ReportsOtherInstance) {
    if (!qEnvironmentVariableIsSet(kExpectEnv))
        GTEST_SKIP() << "runs only as a child";
    EXPECT_EQ(ProcessModule::otherInstanceRunning(), qEnvironmentVariable(kExpectEnv) == "1");
}

// A hard link keeps the name it was started under in /proc/<pid>/exe, so
// this test program can run as a copy with a name no other run shares.
bool placeProgram(const QString &from, const QString &to) {
    // link() gives 0 on success. It fails where the file system has no hard links; the fallback
    // then copies the file and makes sure its owner may run it.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::permissions(to) | QFile::ExeOwner);
}

// Each test gets its own folder and random name, so test runs going on at the same time do not
// count each other's processes.
class OtherInstance : public ::testing::Test {
protected:
    void SetUp() override {
        // Next to the test program, so that a hard link works.
        dir = std::make_unique<QTemporaryDir>(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/proc-XXXXXX"));
        ASSERT_TRUE(dir->isValid());
        // Eight hex digits padded with zeros: 0x1a2b gives "ztproc00001a2b". The name is all lower
        // case, so toUpper() later yields a different spelling.
        name = QStringLiteral("ztproc%1")
                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        sleepProgram = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        ASSERT_FALSE(sleepProgram.isEmpty());
    }
    void TearDown() override {
        // This also runs after a failed check. The sleeping process would otherwise go on for up
        // to ten minutes.
        if (second.state() != QProcess::NotRunning) {
            second.kill();
            second.waitForFinished();
        }
    }

    // A second process (a copy of sleep) under the given file name, in a
    // folder of its own so that it may share the child's name.
    void startSecond(const QString &fileName) {
        // From the second call on the folder exists and mkdir() merely returns false. A failed
        // ASSERT in this helper leaves the helper only; the calling test goes on.
        QDir(dir->path()).mkdir(QStringLiteral("second"));
        const QString path = dir->filePath(QStringLiteral("second/") + fileName);
        ASSERT_TRUE(QFile::copy(sleepProgram, path));
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        second.start(path, {QStringLiteral("600")});
        ASSERT_TRUE(second.waitForStarted());
    }

    // Runs this test program as `name` and lets it check the answer.
    void expectChildSees(bool expected, const char *what) {
        const QString path = dir->filePath(name);
        // The program is placed once per test; later calls, as in a loop over cases, start the
        // same file again.
        if (!QFile::exists(path)) {
            ASSERT_TRUE(placeProgram(QCoreApplication::applicationFilePath(), path));
        }
        QProcess child;
        // setProcessEnvironment() replaces the whole environment, so the child starts from a copy
        // of the parent's to keep settings such as PATH and the display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kExpectEnv), expected ? "1" : "0");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(path, {QStringLiteral("--gtest_filter=ProcessChild.ReportsOtherInstance")});
        // -1 turns off the default limit of 30 seconds.
        ASSERT_TRUE(child.waitForFinished(-1));
        // The exit code means something only after a normal exit. It is 0 when the child's check
        // held; otherwise the merged output is shown with the failure.
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(child.exitCode(), 0) << what << "\n" << child.readAll().toStdString();
    }

    // Members are destroyed in reverse order, so the folder goes last, after the process that runs
    // a file from it.
    std::unique_ptr<QTemporaryDir> dir;
    QString name;
    QString sleepProgram;
    QProcess second;
};

TEST_F(OtherInstance, OwnProcessNeverCounts) {
    expectChildSees(false, "alone");
}

TEST_F(OtherInstance, SecondCopyCountsByLowerCasedSubstring) {
    struct Case {
        QString secondName;
        bool counts;
    };
    const QString n = name;
    // Text before the name and a dot ending after it still count, in either letter case. A name
    // cut short by one character, or carried on by "-testserver" or "2", does not.
    const QList<Case> cases = {
        {n, true},
        {n.toUpper(), true},
        {QStringLiteral("Alt-") + n.toUpper() + QStringLiteral(".bak"), true},
        {n.left(n.size() - 1), false},
        {n + QStringLiteral(".old"), true},
        // Our own helper programs (the stand-in server) share the name as a prefix.
        {n + QStringLiteral("-testserver"), false},
        {n + QStringLiteral("2"), false},
    };
    for (const Case &c : cases) {
        startSecond(c.secondName);
        expectChildSees(c.counts, qPrintable(c.secondName));
        // The process must be gone before the next case starts, or its name could still be found
        // there.
        second.kill();
        second.waitForFinished();
        QFile::remove(dir->filePath(QStringLiteral("second/") + c.secondName));
    }
}

TEST_F(OtherInstance, OnlyThisUsersProcessesOtherThanTheAskingOneCount) {
    startSecond(name);
    const qint64 pid = second.processId();
    EXPECT_EQ(processExecutableName(pid), name);
    // The last argument is the process to leave out. Another user id finds nothing, and leaving
    // out the second process itself leaves no match either.
    EXPECT_TRUE(otherProcessRunning(name, ::getuid(), ::getpid()));
    EXPECT_FALSE(otherProcessRunning(name, ::getuid() + 1, ::getpid()));
    EXPECT_FALSE(otherProcessRunning(name, ::getuid(), pid));
}

TEST(ProcessList, ExecutableNameOfAProcessThatIsGoneIsEmpty) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("true")), {});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_TRUE(processExecutableName(p.processId()).isEmpty());
    EXPECT_TRUE(processExecutableName(-5).isEmpty());
}

TEST(ProcessModule, BringToFrontShowsTheWindowMaximised) {
    // One round starts from a minimised window, the other from one that was never shown.
    for (bool minimised : {true, false}) {
        QWidget window;
        if (minimised)
            window.showMinimized();
        ProcessModule::bringToFront(&window);
        EXPECT_TRUE(window.isVisible()) << minimised;
        EXPECT_TRUE(window.isMaximized()) << minimised;
        EXPECT_FALSE(window.isMinimized()) << minimised;
    }
    // A null window must be accepted without a crash.
    ProcessModule::bringToFront(nullptr);
}

TEST(ProcessModule, CenterFormHalvesTheFreeSpaceAndKeepsTheSize) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The odd size checks the rounding of the halves. The last size is 10 larger than the screen
    // each way, so the form must land at (-5, -5), partly outside.
    for (const QSize size : {QSize(200, 100), QSize(201, 101), screen + QSize(10, 10)}) {
        QWidget form;
        form.resize(size);
        form.move(3, 4);
        ProcessModule::centerForm(&form);
        EXPECT_EQ(form.pos(), QPoint((screen.width() - size.width()) / 2,
                                     (screen.height() - size.height()) / 2))
            << size.width();
        EXPECT_EQ(form.size(), size);
    }
}

TEST(ProcessModule, CenterFormMovesTheSubWindowOfAnMdiForm) {
    QMdiArea area;
    // addSubWindow() wraps the form in a sub window that becomes its parent, and the area owns
    // both. Centring must therefore move the wrapper, and it is measured against the screen, not
    // the area.
    auto *form = new QWidget;
    QMdiSubWindow *sub = area.addSubWindow(form);
    sub->resize(300, 200);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    ProcessModule::centerForm(form);
    EXPECT_EQ(sub->pos(), QPoint((screen.width() - 300) / 2, (screen.height() - 200) / 2));
}

} // namespace
