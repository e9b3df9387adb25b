/*
 * Pins the registry that opens windows and runs their operations by name. Callbacks are registered
 * first and then found by names that ignore letter case; open() and call() return whether one was
 * run. The ArgKind given at registration decides which arguments reach the callback.
 */
#include "core/windows.h"

#include <gtest/gtest.h>

namespace {

class WindowRegistry : public ::testing::Test {
protected:
    // The registry outlives a test while its callbacks refer to that test's local variables, so it
    // must be empty before the next test.
    void TearDown() override { windows::clearRegistry(); }
};

TEST_F(WindowRegistry, OpensRegisteredWindowsOnly) {
    int opened = 0;
    windows::registerOpener("Mietverwaltung", [&] { ++opened; });
    EXPECT_TRUE(windows::open("mietverwaltung"));
    EXPECT_FALSE(windows::open("Unbekannt"));
    EXPECT_EQ(opened, 1);
}

TEST_F(WindowRegistry, IdArgumentsMustBePositiveIntegers) {
    QList<qint64> seen;
    windows::registerOperation("Mietverwaltung", "showmietvertrag", windows::ArgKind::Id,
                               [&](const Variant &arg) { seen << arg.toInt64(); });
    struct Case {
        Variant arg;
        bool called;
    } cases[] = {{"42", true},      {" 7 ", true}, {qint64(9), true},
                 {"0", false},      {"-3", false}, {"4;drop", false},
                 {"1e3", false},    {"", false},   {"99999999999999999999", false},
                 {Variant(), false}};
    // Blanks around the digits are dropped, so " 7 " arrives as 7. Zero, signs, exponents,
    // trailing text and numbers beyond 64 bits are refused without running the callback.
    for (const Case &c : cases)
        EXPECT_EQ(windows::call("MIETVERWALTUNG", "showMietvertrag", c.arg), c.called)
            << c.arg.toString().toStdString();
    EXPECT_EQ(seen, QList<qint64>({42, 7, 9}));
    EXPECT_FALSE(windows::call("Mietverwaltung", "deleteAll", "1"));
}

TEST_F(WindowRegistry, TextAndNoneArguments) {
    QStringList seen;
    windows::registerOperation("W", "t", windows::ArgKind::Text,
                               [&](const Variant &arg) { seen << arg.toString(); });
    windows::registerOperation("W", "n", windows::ArgKind::None,
                               [&](const Variant &arg) { seen << (arg.isEmpty() ? "-" : "?"); });
    EXPECT_TRUE(windows::call("W", "t", "a b"));
    // The call succeeds, but the callback gets an empty Variant in place of the text.
    EXPECT_TRUE(windows::call("W", "n", "ignored"));
    EXPECT_EQ(seen, QStringList({"a b", "-"}));
    EXPECT_EQ(windows::operationKind("w", "T"), windows::ArgKind::Text);
    // An unknown operation gives no kind at all.
    EXPECT_FALSE(windows::operationKind("w", "x").has_value());
}

} // namespace
