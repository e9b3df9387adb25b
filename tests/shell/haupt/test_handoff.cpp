#include "haupt_fixture.h"

#include <QTimer>

namespace {

const QString kExternal = QStringLiteral("External");
const QString kShow = QStringLiteral("Show");

class HandoffTest : public HauptTest {
protected:
    void SetUp() override {
        HauptTest::SetUp();
        const struct {
            const char *window;
            const char *operation;
        } targets[] = {{"new:Mietverwaltung", "showmietvertrag"},
                       {"new:Reservierung", "show_res"},
                       {"Fahrzeugverwaltung", "loadFahrzeug"},
                       {"new:Disposition", "change_car"},
                       {"new:Reservierung", "res_neu"}};
        for (const auto &t : targets) {
            const QString call =
                QString::fromUtf8(t.window) + u'.' + QString::fromUtf8(t.operation);
            // The lambda copies call but refers to this fixture, so it must not outlive it; the
            // base TearDown clears the registry in time.
            windows::registerOperation(
                QString::fromUtf8(t.window), QString::fromUtf8(t.operation), windows::ArgKind::Id,
                [this, call](const Variant &id) { calls << call + u' ' + id.toString(); });
        }
    }
    QStringList calls;
};

TEST_F(HandoffTest, EachCommandOpensItsTargetOnceAndBadOnesNothing) {
    // Matching is case-sensitive and wants one space followed by a positive decimal number and
    // nothing else. 3000000000 exceeds 32 bits and still passes, while 99999999999999999999
    // exceeds 64 bits and is refused. A suffix as in mietvertragX is tolerated, but the shortened
    // fahrzeu is not.
    struct Case {
        const char *value;
        const char *call; // nullptr: nothing is called
    } cases[] = {
        {"zt:show:mietvertrag 7", "new:Mietverwaltung.showmietvertrag 7"},
        {"zt:show:mietvertragX 7", "new:Mietverwaltung.showmietvertrag 7"},
        {"zt:show:reservierung 12", "new:Reservierung.show_res 12"},
        {"zt:show:fahrzeug 42", "Fahrzeugverwaltung.loadFahrzeug 42"},
        {"zt:show:fahrzeug 40000", "Fahrzeugverwaltung.loadFahrzeug 40000"},
        {"zt:show:disposition 3", "new:Disposition.change_car 3"},
        {"zt:create:reservierung 5", "new:Reservierung.res_neu 5"},
        {"zt:show:mietvertrag 3000000000", "new:Mietverwaltung.showmietvertrag 3000000000"},
        {"ZT:SHOW:FAHRZEUG 42", nullptr},
        {"zt:Show:fahrzeug 42", nullptr},
        {"zt:show:fahrzeug", nullptr},
        {"zt:show:fahrzeug ", nullptr},
        {"zt:show:fahrzeug  42", nullptr},
        {"zt:show:fahrzeug 42 43", nullptr},
        {"zt:show:fahrzeug 4x", nullptr},
        {"zt:show:fahrzeug 42;drop", nullptr},
        {"zt:show:fahrzeug 1e3", nullptr},
        {"zt:show:fahrzeug 0", nullptr},
        {"zt:show:fahrzeug -1", nullptr},
        {"zt:show:fahrzeug 99999999999999999999", nullptr},
        {"zt:show:fahrzeu 42", nullptr},
        {"zt:show:auftrag 42", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // All cases share one fixture, so the calls of the previous case must go first.
        calls.clear();
        saveSetting(kExternal, kShow, QString::fromUtf8(c.value));
        haupt->externalListenerTick();
        EXPECT_EQ(calls, c.call ? QStringList{QString::fromUtf8(c.call)} : QStringList{});
        // The value is cleared for refused commands too, so a bad one is not tried again on the
        // next tick.
        EXPECT_EQ(getSetting(kExternal, kShow), QString());
        // Each command runs once.
        haupt->externalListenerTick();
        // A value left in place would make this 2 for an accepted command.
        EXPECT_EQ(calls.size(), c.call ? 1 : 0);
    }
}

TEST_F(HandoffTest, TickBringsTheMainWindowToTheFront) {
    saveSetting(kExternal, kShow, QStringLiteral("zt:show:fahrzeug 42"));
    haupt->externalListenerTick();
    EXPECT_TRUE(haupt->isVisible());
    EXPECT_TRUE(haupt->windowState() & Qt::WindowMaximized);
}

// The setting holds a single value, not a queue: the second write replaces fahrzeug 1 before a
// tick has read it.
TEST_F(HandoffTest, OnlyTheLaterOfTwoWritesBetweenTicksRuns) {
    saveSetting(kExternal, kShow, QStringLiteral("zt:show:fahrzeug 1"));
    saveSetting(kExternal, kShow, QStringLiteral("zt:show:mietvertrag 2"));
    haupt->externalListenerTick();
    EXPECT_EQ(calls, QStringList{QStringLiteral("new:Mietverwaltung.showmietvertrag 2")});
}

TEST_F(HandoffTest, ATargetNotBuiltYetSaysSo) {
    // Drops the operations registered in SetUp, so a well-formed command finds no target and the
    // user gets a message naming the function.
    windows::clearRegistry();
    ZTBoxAnswers answers;
    saveSetting(kExternal, kShow, QStringLiteral("zt:show:disposition 9"));
    haupt->externalListenerTick();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              QStringLiteral("Diese Funktion ist noch nicht verfügbar.\r\nDisposition anzeigen"));
}

TEST_F(HandoffTest, AnEmptyCommandLineNeverTouchesTheValueNorAsksForOthers) {
    int asked = 0;
    Haupt::setInstanceCheckForTests([&] {
        ++asked;
        return true;
    });
    saveSetting(kExternal, kShow, QStringLiteral("zt:show:fahrzeug 9"));
    // A second Haupt in the same process plays the newly started program; both share the settings
    // and the registry.
    Haupt starting;
    EXPECT_TRUE(starting.load(QString()));
    EXPECT_EQ(asked, 0);
    // A command still pending from elsewhere must survive a plain start.
    EXPECT_EQ(getSetting(kExternal, kShow), QStringLiteral("zt:show:fahrzeug 9"));
}

TEST_F(HandoffTest, ACommandReachesTheRunningInstanceAndTheNewOneEnds) {
    haupt->startExternalListener(); // the running instance, logged in
    Haupt::setInstanceCheckForTests([] { return true; });
    {
        Haupt starting;
        // False tells the caller to end this instance. load() only stores the command; the running
        // one executes it at its next tick.
        EXPECT_FALSE(starting.load(QStringLiteral("zt:show:fahrzeug 42")));
        EXPECT_FALSE(starting.isVisible());
    }
    EXPECT_EQ(getSetting(kExternal, kShow), QStringLiteral("zt:show:fahrzeug 42"));
    haupt->externalListenerTick();
    EXPECT_EQ(calls, QStringList{QStringLiteral("Fahrzeugverwaltung.loadFahrzeug 42")});
}

TEST_F(HandoffTest, WithoutAnotherInstanceTheCommandWaitsForTheOwnTimer) {
    Haupt::setInstanceCheckForTests([] { return false; });
    Haupt starting;
    // With no other instance load() returns true and startup goes on. The command stays stored and
    // the timer idle, so nothing is dispatched until this window's own listener ticks.
    EXPECT_TRUE(starting.load(QStringLiteral("zt:show:reservierung 8")));
    EXPECT_FALSE(starting.externalListenerTimer()->isActive());
    EXPECT_EQ(getSetting(kExternal, kShow), QStringLiteral("zt:show:reservierung 8"));
    starting.externalListenerTick();
    EXPECT_EQ(calls, QStringList{QStringLiteral("new:Reservierung.show_res 8")});
}

} // namespace
