#include "vehicles/ausstattung.h"

#include <gtest/gtest.h>

namespace {

// What the form shows before a load: every group off its first button, some
// boxes ticked, so the cases see which positions changed it.
Ausstattung shownBefore() {
    Ausstattung a;
    a.marketplace = 0;
    a.klima = 1;
    a.ahk = 3;
    a.schaltung = 2;
    a.checks.fill(1);
    return a;
}

Ausstattung with(std::initializer_list<std::pair<const char *, int>> values,
                 std::initializer_list<std::pair<int, int>> checks = {}) {
    Ausstattung a;
    for (const auto &[name, v] : values) {
        const std::string n(name);
        if (n == "marketplace")
            a.marketplace = v;
        else if (n == "klima")
            a.klima = v;
        else if (n == "ahk")
            a.ahk = v;
        else if (n == "schaltung")
            a.schaltung = v;
    }
    for (const auto &[i, v] : checks)
        a.checks[size_t(i)] = v;
    return a;
}

TEST(Ausstattung, ReadsEachPositionOnItsOwn) {
    const struct Case {
        const char *text;
        Ausstattung expected;
    } cases[] = {
        // Empty: marketplace off, every group on its first button, boxes clear.
        {"", Ausstattung()},
        {" 1*0*0*0*2*4*3*", with({{"marketplace", 1}, {"klima", 2}, {"ahk", 4}, {"schaltung", 3}})},
        // One position: the groups keep what was shown, the boxes are cleared.
        {"1", with({{"marketplace", 1}, {"klima", 1}, {"ahk", 3}, {"schaltung", 2}})},
        // 9 is no button of the trailer coupling: it stays.
        {" 0*0*0*0*1*9*0*", with({{"klima", 1}, {"ahk", 3}})},
        // 2 greys the first equipment box.
        {" 0*0*0*0*0*0*0* 2*", with({}, {{0, 2}})},
        {" 0*0*0*0*0*0*0* 1* 0* 0* 0* 1*", with({}, {{0, 1}, {4, 1}})},
        // Leading numbers only: "2x" is 2, text without digits is 0, a sign is no digit.
        {"1x*0*0*0*2x*abc*-1*", with({{"marketplace", 1}, {"klima", 2}})},
        // A number too large for any state leaves the control.
        {" 0*0*0*0*99999999999*1*1*", with({{"klima", 1}, {"ahk", 1}, {"schaltung", 1}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readAusstattung(QString::fromUtf8(c.text), shownBefore()), c.expected);
    }
}

TEST(Ausstattung, WritesTwentyThreePositionsEachEndedByAStar) {
    // Marketplace on, "Klima", "50mm", "Autom.", "el. Fensterheber" and "ABS".
    const Ausstattung example =
        with({{"marketplace", 1}, {"klima", 1}, {"ahk", 2}, {"schaltung", 1}}, {{0, 1}, {4, 1}});
    EXPECT_EQ(writeAusstattung(example),
              " 1*0*0*0*1*2*1* 1* 0* 0* 0* 1* 0* 0* 0* 0* 0* 0* 0* 0* 0* 0* 0*");
    // An untouched equipment page of a window that showed no vehicle.
    EXPECT_EQ(writeAusstattung(Ausstattung()),
              " 0*0*0*0*0*0*0* 0* 0* 0* 0* 0* 0* 0* 0* 0* 0* 0* 0* 0* 0* 0* 0*");
    // Writing and reading again gives the same equipment.
    EXPECT_EQ(readAusstattung(writeAusstattung(example), shownBefore()), example);
}

} // namespace
