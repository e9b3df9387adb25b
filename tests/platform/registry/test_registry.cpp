/*
 * Checks two stores: setRegistryValue and registryValue, which keep typed values by hive, key and
 * name, and the program settings by section and key behind saveSetting, getSetting, getAllSettings
 * and deleteSetting. A global environment points QSettings at a temporary folder before the first
 * test runs. That folder is shared by the whole run, so the settings tests delete the sections
 * they used.
 */
#include "platform/registry/registry.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// In Qt's test mode every test program of this user shares ~/.qttest/config;
// these tests delete whole sections, so they get a settings folder of their own.
class OwnSettingsFolder : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // setPath works for one format at a time and only for QSettings objects created
        // afterwards, so both formats are redirected before a test creates one.
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, dir_.path());
    }

private:
    QTemporaryDir dir_;
};
// The initialiser runs before main, so the environment is registered in time for the test run.
// GoogleTest takes ownership of the object and deletes it.
const auto *const ownSettingsFolder = ::testing::AddGlobalTestEnvironment(new OwnSettingsFolder);

const QString kEmulation =
    QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
                   "FEATURE_BROWSER_EMULATION");

TEST(ForeignRegistry, ValueKindsFollowAsString) {
    // Only a Boolean false as asString asks for a number, which is stored as 32 bits without sign,
    // so -1 becomes 0xffffffff. When asString is missing, true or not a Boolean, as with the
    // integer 0, the value is stored as text. Text or a 64-bit number together with false is
    // refused and nothing is stored.
    struct Case {
        const char *what;
        QVariant value;
        QVariant asString;
        qint32 result;
        QVariant stored;
    } cases[] = {
        {"number as DWORD", 9999, false, RegistryOk, QVariant::fromValue(quint32(9999))},
        {"16-bit number", QVariant::fromValue(short(7)), false, RegistryOk,
         QVariant::fromValue(quint32(7))},
        {"negative number", -1, false, RegistryOk, QVariant::fromValue(quint32(0xffffffff))},
        {"text not as text", QStringLiteral("9999"), false, RegistryWrongType, {}},
        {"64-bit not as text", QVariant::fromValue(qint64(5)), false, RegistryWrongType, {}},
        {"text, asString missing", QStringLiteral("abc"), {}, RegistryOk, QStringLiteral("abc")},
        {"number, asString missing", 9999, {}, RegistryOk, QStringLiteral("9999")},
        {"asString not a Boolean", 9999, 0, RegistryOk, QStringLiteral("9999")},
        {"asString true", 12, true, RegistryOk, QStringLiteral("12")},
        {"Boolean as text", true, {}, RegistryOk, QStringLiteral("True")},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets a name of its own, so a refused write cannot find the value of an earlier
        // case.
        const QString name = QStringLiteral("value%1").arg(n++);
        EXPECT_EQ(
            setRegistryValue(RegistryHive::CurrentUser, kEmulation, name, c.value, c.asString),
            c.result)
            << c.what;
        const QVariant got = registryValue(RegistryHive::CurrentUser, kEmulation, name);
        // QVariant compares numbers of different types by value, so int 9999 would equal quint32
        // 9999; the type needs a check of its own.
        EXPECT_EQ(got.typeId(), c.stored.typeId()) << c.what;
        EXPECT_EQ(got, c.stored) << c.what;
    }
}

TEST(ForeignRegistry, KeysAreMatchedWithoutLetterCaseAndPerHive) {
    ASSERT_EQ(setRegistryValue(RegistryHive::CurrentUser, kEmulation, "zantor", 9999, false),
              RegistryOk);
    // Key and name are spelled differently but hit the same entry: 9999 is replaced by 1, which a
    // third spelling then reads.
    EXPECT_EQ(setRegistryValue(RegistryHive::CurrentUser, kEmulation.toUpper(), "ZANTOR", 1, false),
              RegistryOk);
    EXPECT_EQ(registryValue(RegistryHive::CurrentUser, kEmulation.toLower(), "Zantor"),
              QVariant::fromValue(quint32(1)));
    EXPECT_FALSE(registryValue(RegistryHive::LocalMachine, kEmulation, "zantor").isValid());
    EXPECT_FALSE(registryValue(RegistryHive::CurrentUser, "Software\\Other", "zantor").isValid());
}

TEST(ForeignRegistry, UnknownHiveWritesNothing) {
    // A value outside the enumerators gives an error code on writing and an invalid QVariant on
    // reading.
    const auto bogus = static_cast<RegistryHive>(0x12345678);
    EXPECT_EQ(setRegistryValue(bogus, "Software", "x", "y"), RegistryInvalidHandle);
    EXPECT_FALSE(registryValue(bogus, "Software", "x").isValid());
}

TEST(ProgramSettings, SectionAndKeyIgnoreLetterCase) {
    // Guards the user's real settings: the test goes on only if the redirection took effect,
    // because whole sections are deleted from here on.
    ASSERT_TRUE(QSettings(QStringLiteral("Zantor"), QStringLiteral("Zantor"))
                    .fileName()
                    .startsWith(QDir::tempPath()));
    deleteSetting("Options");
    EXPECT_EQ(getSetting("Options", "TerminalMode"), QString());
    EXPECT_EQ(getSetting("Options", "TerminalMode", "0"), QStringLiteral("0"));

    saveSetting("Options", "TerminalMode", "1");
    EXPECT_EQ(getSetting("OPTIONS", "terminalmode"), QStringLiteral("1"));
    saveSetting("options", "TERMINALMODE", "2");
    // Both spellings ended in one entry, which keeps the name of the first write, TerminalMode,
    // and the value of the last one, 2.
    const auto all = getAllSettings("Options");
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().first, QStringLiteral("TerminalMode"));
    EXPECT_EQ(all.first().second, QStringLiteral("2"));

    saveSetting("Options", "lastnews", "17");
    // With a key only that entry goes and TerminalMode stays; without a key, as further down, the
    // whole section goes.
    deleteSetting("OPTIONS", "LastNews");
    EXPECT_EQ(getSetting("Options", "lastnews"), QString());
    EXPECT_EQ(getSetting("Options", "TerminalMode"), QStringLiteral("2"));
    deleteSetting("oPtIoNs");
    EXPECT_TRUE(getAllSettings("Options").isEmpty());
}

TEST(ProgramSettings, TheValueItHoldsIsNotWrittenAgainAnyOtherIs) {
    const QString file = QSettings(QStringLiteral("Zantor"), QStringLiteral("Zantor")).fileName();
    // The number changes when a new file takes the place of the old one, so an equal number means
    // that no rewrite took place.
    const auto inode = [&file] {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    deleteSetting("Login");
    // An empty value is stored, not left out: the default no longer shows.
    saveSetting("Login", "name", "");
    EXPECT_EQ(getSetting("Login", "name", "default"), QString());

    saveSetting("Login", "name", "Demo");
    const ino_t written = inode();
    ASSERT_NE(written, ino_t(0));
    saveSetting("LOGIN", "Name", "Demo");
    EXPECT_EQ(inode(), written) << "the same value rewrote the file";
    // Letter case is ignored in names but not in values: Demo and demo differ, so this has to be
    // written.
    saveSetting("Login", "name", "demo");
    EXPECT_EQ(getSetting("Login", "name"), QStringLiteral("demo"));
    // The inode is read straight after the call, so saveSetting has to bring the change to disk
    // before it returns.
    EXPECT_NE(inode(), written);
    deleteSetting("Login");
}

TEST(ProgramSettings, AValueOnlyASharedFileHoldsIsStillWrittenToTheProgramsOwn) {
    // Without an application name this is the file for the whole organisation, which QSettings
    // falls back to when the program's own file lacks a key.
    QSettings shared(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zantor"));
    shared.setValue(QStringLiteral("Login/server"), QStringLiteral("demo.example"));
    shared.sync();
    ASSERT_EQ(getSetting("Login", "server"), QStringLiteral("demo.example"));

    saveSetting("Login", "server", "demo.example");
    QSettings own(QStringLiteral("Zantor"), QStringLiteral("Zantor"));
    // Without fallbacks only the program's own file answers; otherwise the shared value would hide
    // that nothing was written.
    own.setFallbacksEnabled(false);
    EXPECT_EQ(own.value(QStringLiteral("Login/server")).toString(), QStringLiteral("demo.example"));

    // Both files are cleared, since an entry left in the shared one would show through in later
    // reads.
    shared.remove(QStringLiteral("Login"));
    deleteSetting("Login");
}

} // namespace
