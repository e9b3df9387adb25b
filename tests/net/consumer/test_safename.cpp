/*
 * Checks that a file name from outside is reduced to its last component with harmless characters,
 * and that joining it keeps it in the given folder.
 */
#include "net/safename.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

TEST(SafeNameTest, NamesFromOutsideBecomePlainNamesInTheirFolder) {
    // ".." becomes "_" before leading dots are dropped, so "..." ends as "_." and not as
    // "download".
    struct Case {
        const char *given;
        const char *base;
    } cases[] = {
        {"Reservierungsbestätigung_17.pdf", "Reservierungsbestätigung_17.pdf"},
        {"Übergabe Protokoll.pdf", "Übergabe_Protokoll.pdf"},
        {"../../etc/passwd", "passwd"},
        {"..\\boot.ini", "boot.ini"},
        {"a..b.pdf", "a_b.pdf"},
        {".versteckt", "versteckt"},
        {"x\u202Efdp.exe", "x_fdp.exe"}, // a direction mark is no letter
        {"Rechnung:5?*.pdf", "Rechnung_5__.pdf"},
        {"", "download"},
        {"...", "_."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(safeBaseName(QString::fromUtf8(c.given)).toStdString(), c.base) << c.given;
    EXPECT_EQ(safeBaseName(QString(200, u'a')).size(), 120);
    EXPECT_EQ(joinSafely(QStringLiteral("/tmp/z"), QStringLiteral("../b.pdf")), "/tmp/z/b.pdf");
    // Without a folder there is no path.
    EXPECT_EQ(joinSafely(QString(), QStringLiteral("b.pdf")), QString());
}

} // namespace
