#include "core/systempfade.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
    const QString path = QDir(tmp.path()).canonicalPath();
    for (const QString &given : {path, path + u'/', path + QStringLiteral("//")}) {
        TempDirEnv env(QFile::encodeName(given));
        EXPECT_EQ(SystemPfade::tempPfad(), path + u'/') << given.toStdString();
    }
}

TEST(SystemPfade, SpecialFoldersByIdWithoutTrailingSeparator) {
    const QString data = SystemPfade::spezialOrdnerPfad(SystemPfade::LocalAppData);
    EXPECT_EQ(data, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    EXPECT_EQ(SystemPfade::spezialOrdnerPfad(28), data);
    EXPECT_EQ(SystemPfade::spezialOrdnerPfad(5),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    for (qint32 id : {28, 5}) {
        const QString p = SystemPfade::spezialOrdnerPfad(id);
        EXPECT_FALSE(p.isEmpty()) << id;
        EXPECT_FALSE(p.endsWith(u'/')) << id;
    }
}

TEST(SystemPfade, UnknownFolderIdGivesEmptyText) {
    for (qint32 id : {0, -1, 26, 35, 0x8000, 2147483647})
        EXPECT_TRUE(SystemPfade::spezialOrdnerPfad(id).isEmpty()) << id;
}

} // namespace
