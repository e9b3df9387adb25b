#include "core/versioncompare.h"

#include <gtest/gtest.h>

TEST(VersionCompare, PartsCompareAsNumbers) {
    struct Case {
        const char *a;
        const char *b;
        int expected;
    };
    const Case cases[] = {
        {"2.5.10", "2.5.9", 1},
        {"2.5.9", "2.5.10", -1},
        {"2.5.10", "2.5.10", 0},
        {"10.0", "9.9.9", 1},
        {"2.5", "2.5.0", 0},
        {"2.5.0.1", "2.5", 1},
        {"02.05", "2.5", 0},
        {" 7.19.1 ", "7.19.1", 0},
        {"", "0", 0},
        {"", "1", -1},
        {"2.5.10b", "2.5.10", 1},
        {"2.5.10b", "2.5.10a", 1},
        {"2.5.9b", "2.5.10", -1},
        {"99999999999999999999.1", "99999999999999999998.9", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected);
        EXPECT_EQ(compareVersions(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.expected);
    }
    EXPECT_TRUE(isNewerVersion(QStringLiteral("2.5.10"), QStringLiteral("2.5.9")));
    EXPECT_FALSE(isNewerVersion(QStringLiteral("2.5.9"), QStringLiteral("2.5.10")));
}
