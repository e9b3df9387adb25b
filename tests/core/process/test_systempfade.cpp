/*
 * Pins the folder lookups of SystemPfade: the temp folder ends with one separator, special folders
 * with none, and unknown ids give an empty text. The results follow TMPDIR and XDG_DATA_HOME,
 * which the tests change for the whole process and set again afterwards.
 */
#include "core/systempfade.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets TMPDIR for one scope; the destructor writes back the value read before, also when the scope
// is left early.
class TempDirEnv {
public:
    explicit TempDirEnv(const QByteArray &value)
        : old_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", value);
    }
    ~TempDirEnv() { qputenv("TMPDIR", old_); }

private:
    QByteArray old_;
};

TEST(SystemPfade, TempFolderEndsWithExactlyOneSeparator) {
    QTemporaryDir tmp;
    // canonicalPath() has no trailing separator, so it serves as the stem of both the inputs and
    // the expected value.
    const QString path = QDir(tmp.path()).canonicalPath();
    for (const QString &given : {path, path + u'/', path + QStringLiteral("//")}) {
        TempDirEnv env(QFile::encodeName(given));
        EXPECT_EQ(SystemPfade::tempPfad(), path + u'/') << given.toStdString();
    }
}

TEST(SystemPfade, SpecialFoldersByIdWithoutTrailingSeparator) {
    const QString data = SystemPfade::spezialOrdnerPfad(SystemPfade::LocalAppData);
    EXPECT_EQ(data, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // The plain number 28 must lead to the same folder as the named constant.
    EXPECT_EQ(SystemPfade::spezialOrdnerPfad(28), data);
    EXPECT_EQ(SystemPfade::spezialOrdnerPfad(5),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    for (qint32 id : {28, 5}) {
        const QString p = SystemPfade::spezialOrdnerPfad(id);
        EXPECT_FALSE(p.isEmpty()) << id;
        EXPECT_FALSE(p.endsWith(u'/')) << id;
    }
}

// The counterpart of a drive root ("C:" without its backslash) is the root
// without its "/": callers join "/" and a name themselves.
TEST(SystemPfade, FolderAtTheRootLosesItsSeparator) {
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    QTemporaryDir tmp;
    const QString path = QDir(tmp.path()).canonicalPath();
    // If the root kept its "/", a caller that joins "/" and a name would get "//name".
    struct Case {
        QString dataHome;
        QString expected;
    } cases[] = {{QStringLiteral("/"), QString()}, {path + u'/', path}, {path, path}};
    for (const Case &c : cases) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(c.dataHome));
        EXPECT_EQ(SystemPfade::spezialOrdnerPfad(SystemPfade::LocalAppData), c.expected)
            << c.dataHome.toStdString();
    }
    qputenv("XDG_DATA_HOME", old);
}

TEST(SystemPfade, UnknownFolderIdGivesEmptyText) {
    // The ids cover zero, a negative number and the largest qint32.
    for (qint32 id : {0, -1, 26, 35, 0x8000, 2147483647})
        EXPECT_TRUE(SystemPfade::spezialOrdnerPfad(id).isEmpty()) << id;
}

} // namespace
