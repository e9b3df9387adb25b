/*
 * Checks INIDat::readIni and writeIni on real files in a temporary folder. The fixture puts raw
 * bytes down, calls the functions and compares either the value read or the whole file byte for
 * byte, so encoding and line ends count too. Writes are judged on three points: only the wanted
 * line changes, an equal value leaves the file alone, and a failed write keeps the former content.
 */
#include "platform/registry/inidat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

namespace {

class IniFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString file(const char *name = "reports.ini") const {
        return dir.filePath(QString::fromLatin1(name));
    }
    void put(const QByteArray &bytes, const char *name = "reports.ini") const {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty here, so an empty result does not tell a missing
    // file from an empty one.
    QByteArray bytes(const char *name = "reports.ini") const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::string read(const char *section, const char *key) const {
        return INIDat::readIni(file(), QString::fromUtf8(section), QString::fromUtf8(key))
            .toStdString();
    }

    QTemporaryDir dir;
};

TEST_F(IniFile, ReadsByProfileStringRules) {
    // The bytes are Windows-1252, where \xf6 is an o with umlaut and \x80 the euro sign; the
    // expected values below are UTF-8.
    put("; Kommentar\r\n"
        "[Reports]\r\n"
        "  Version = 7.19 \r\n"
        "quoted=\"  mit Blanks  \"\r\n"
        "single='x'\r\n"
        "half=\"x\r\n"
        "empty=\r\n"
        "dup=first\r\n"
        "DUP=second\r\n"
        "Ort=K\xf6ln \x80\r\n"
        "gleich=a=b\r\n"
        ";Version=commented\r\n"
        "[reports]\r\n"
        "late=only in the second section of that name\r\n"
        "[ Niederlassung ]\r\n"
        "www=http://a.example/\r\n");
    // Names match without letter case, blanks around names and values are dropped, and one
    // matching pair of quotes is removed, so blanks inside it survive while half keeps its lone
    // quote. The first of two equal keys wins. Only the first section of a name is searched, which
    // is why late comes back empty.
    struct Case {
        const char *section, *key, *value;
    } cases[] = {
        {"Reports", "Version", "7.19"},
        {"REPORTS", "version", "7.19"},
        {"Reports", "quoted", "  mit Blanks  "},
        {"Reports", "single", "x"},
        {"Reports", "half", "\"x"},
        {"Reports", "empty", ""},
        {"Reports", "dup", "first"},
        {"Reports", "Ort", "K\u00f6ln \u20ac"},
        {"Reports", "gleich", "a=b"},
        {"reports", "late", ""},
        {"niederlassung", "WWW", "http://a.example/"},
        {"Reports", "missing", ""},
        {"Missing", "Version", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST_F(IniFile, MissingFileReadsEmpty) {
    EXPECT_EQ(INIDat::readIni(file("none.ini"), "Reports", "Version"), QString());
}

TEST_F(IniFile, LongValueIsCutTo254Characters) {
    const QByteArray value(300, 'v');
    put("[Niederlassung]\r\nwww=" + value + "\r\n");
    // Of 300 characters 254 come back, and nothing in the result tells the caller that the rest
    // was cut.
    EXPECT_EQ(read("Niederlassung", "www"), std::string(254, 'v'));
}

TEST_F(IniFile, WriteCreatesFileSectionAndKey) {
    EXPECT_TRUE(INIDat::writeIni(file(), "Reports", "Version", QStringLiteral(u"7.19 \u20ac")));
    EXPECT_EQ(bytes(), QByteArray("[Reports]\r\nVersion=7.19 \x80\r\n"));
    EXPECT_TRUE(INIDat::writeIni(file(), "Niederlassung", "Ort", QStringLiteral(u"K\u00f6ln")));
    // A missing section is appended at the end together with its key, and the first section stays
    // byte for byte as it was.
    EXPECT_EQ(bytes(),
              QByteArray("[Reports]\r\nVersion=7.19 \x80\r\n[Niederlassung]\r\nOrt=K\xf6ln\r\n"));
    EXPECT_EQ(read("niederlassung", "ort"), "K\u00f6ln");
}

TEST_F(IniFile, WriteChangesOneLineAndKeepsTheRest) {
    put("; von Hand\r\n"
        "[reports]\r\n"
        "VERSION=1\r\n"
        "other=\x81\x8d\r\n"
        "\r\n"
        "[Niederlassung]\r\n"
        "www=x\r\n");
    EXPECT_TRUE(INIDat::writeIni(file(), "Reports", "Version", "2"));
    EXPECT_TRUE(INIDat::writeIni(file(), "Reports", "Neu", "3"));
    // The line found keeps its spelling VERSION and only the value changes. The new key goes
    // behind the last entry of its section, before the empty line. The bytes \x81 and \x8d, which
    // have no character in Windows-1252, must come through unchanged.
    EXPECT_EQ(bytes(), QByteArray("; von Hand\r\n"
                                  "[reports]\r\n"
                                  "VERSION=2\r\n"
                                  "other=\x81\x8d\r\n"
                                  "Neu=3\r\n"
                                  "\r\n"
                                  "[Niederlassung]\r\n"
                                  "www=x\r\n"));
}

TEST_F(IniFile, TheValueTheFileHoldsIsNotWrittenAgainAnyOtherIs) {
    // Tells whether the file was replaced: a new file put in place of the old one has another
    // inode number, an untouched file keeps its own. Zero stands for a failed stat.
    const auto inode = [this] {
        struct stat st {};
        return ::stat(QFile::encodeName(file()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    put("[Niederlassung]\r\nOrt=Hamburg\r\n");
    const ino_t before = inode();
    ASSERT_NE(before, ino_t(0));
    EXPECT_TRUE(INIDat::writeIni(file(), "niederlassung", "ORT", "Hamburg"));
    EXPECT_EQ(inode(), before) << "the same value rewrote the file";
    EXPECT_TRUE(INIDat::writeIni(file(), "Niederlassung", "Ort", "Kiel"));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(bytes(), QByteArray("[Niederlassung]\r\nOrt=Kiel\r\n"));
}

TEST_F(IniFile, FileWithUnixLineEndsKeepsThem) {
    // The last line has no line end, so the writer must add one before the new key, and it takes
    // \n from the file instead of \r\n.
    put("[A]\nk=1");
    EXPECT_TRUE(INIDat::writeIni(file(), "A", "j", "2"));
    EXPECT_EQ(bytes(), QByteArray("[A]\nk=1\nj=2\n"));
}

TEST_F(IniFile, LineBreakInValueCannotAddEntries) {
    // The \r\n and the single \n each become one blank, so the whole text stays on one line and
    // neither a section nor a key can come out of it.
    EXPECT_TRUE(INIDat::writeIni(file(), "Niederlassung", "strasse",
                                 QStringLiteral("Hafenweg 1\r\n[Reports]\nVersion=999")));
    EXPECT_EQ(read("Niederlassung", "strasse"), "Hafenweg 1 [Reports] Version=999");
    EXPECT_EQ(read("Reports", "Version"), "");
}

TEST_F(IniFile, FailedWriteGivesFalseAndLeavesTheFile) {
    EXPECT_FALSE(INIDat::writeIni(dir.filePath("no/such/folder/reports.ini"), "A", "k", "v"));
    // The write needs folders that do not exist; it has to fail without creating them on the way.
    EXPECT_FALSE(QDir(dir.filePath("no")).exists());
    // A folder already has this name, so no file can be put there.
    QDir(dir.path()).mkdir("taken.ini");
    EXPECT_FALSE(INIDat::writeIni(file("taken.ini"), "A", "k", "v"));
}

// A disk that fills up while the file is written (here: the file-size limit) must not leave a
// cut-off file in place of the good one, nor report the write as done.
TEST_F(IniFile, WriteCutOffByAFullDiskKeepsTheOldFile) {
    put("[Reports]\r\nVersion=7\r\n");
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Beyond the size limit the system sends SIGXFSZ, which ends the process by default. With the
    // signal ignored the write call fails instead, and writeIni meets it as an ordinary error.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered, so the former value can be set again without special rights.
    // The new value of 12000 characters is sure to cross 4096 bytes.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written =
        INIDat::writeIni(file(), QStringLiteral("Reports"), QStringLiteral("Notiz"),
                         QString(12000, u'x'));
    // Limit and signal handler hold for the whole process, so both go back before the first check;
    // otherwise they would also apply to the tests that follow.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(written);
    EXPECT_EQ(bytes(), QByteArray("[Reports]\r\nVersion=7\r\n"));
}

} // namespace
