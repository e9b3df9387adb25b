// The running costs: their sum, and the conversion of all eight amounts when
// the user switches the period they are stated for.

#include "inputfixture.h"

#include <QKeyEvent>

namespace {

const char *const kAmounts[] = {"kalk_lfd_fzg",          "kalk_lfd_aufbau",  "kalk_lfd_steuer",
                                "kalk_lfd_versicherung", "kalk_lfd_wartung", "kalk_lfd_wartungkalk",
                                "kalk_lfd_reifen",       "kalk_lfd_fix"};

class RunningCosts : public VehicleInputTest {
protected:
    QComboBox *period() const { return control<QComboBox>(w, "kalk_lfd_zeitraum"); }
    QString sum() const { return control<QLabel>(w, "kalkKosten")->text(); }
    // Loads a vehicle whose costs stand in that period: the load converts nothing.
    void loadWith(int index, const ztreply::Row &amounts) {
        ztreply::Row row = amounts;
        row.emplace_back("kalk_lfd_zeitraum", QString::number(index));
        serveVehicle(vehicle("12", row));
        w->loadFahrzeug(12);
        ASSERT_EQ(period()->currentIndex(), index);
    }
    // The user puts the focus on the list and picks another period.
    void switchTo(int index) {
        focusList();
        period()->setCurrentIndex(index);
    }
    void focusList() {
        box("farbe")->setFocus();
        QCoreApplication::processEvents();
        period()->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(period()->hasFocus());
    }
    void keyUp() {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(period(), &up);
    }
};

TEST_F(RunningCosts, SwitchingThePeriodConvertsEveryAmount) {
    struct Case {
        int from;
        const char *amount;
        int to;
        const char *converted;
        const char *back; // after switching back to `from`
    };
    const Case cases[] = {
        {0, "100", 1, "300", "100"},
        // The rounding loses what it cut.
        {1, "100", 0, "33,33", "99,99"},
        {3, "100", 0, "8,33", "99,96"},
        {2, "100", 3, "200", "100"},
        {0, "2,5", 3, "30", "2,5"},
        {1, "", 2, "0", "0"},
        // Typed as a German user writes it: converted with its value.
        {0, "1.234,50", 1, "3703,5", "1234,5"},
    };
    for (const Case &c : cases) {
        ztreply::Row amounts;
        for (const char *name : kAmounts)
            amounts.emplace_back(name, "");
        amounts[0].second = QString::fromUtf8(c.amount);
        amounts[7].second = QString::fromUtf8(c.amount);
        loadWith(c.from, amounts);
        switchTo(c.to);
        EXPECT_EQ(text("kalk_lfd_fzg"), QString::fromUtf8(c.converted))
            << c.from << " " << c.amount << " -> " << c.to;
        EXPECT_EQ(text("kalk_lfd_fix"), QString::fromUtf8(c.converted));
        EXPECT_EQ(text("kalk_lfd_steuer"), "0") << "an empty amount becomes 0";
        period()->setCurrentIndex(c.from);
        EXPECT_EQ(text("kalk_lfd_fzg"), QString::fromUtf8(c.back))
            << c.from << " " << c.amount << " -> " << c.to << " -> " << c.from;
    }
}

TEST_F(RunningCosts, TheSamePeriodAgainRoundsToTheEvenCent) {
    loadWith(1, {{"kalk_lfd_fzg", "0,125"}, {"kalk_lfd_aufbau", "0,135"}, {"kalk_lfd_fix", ""}});
    focusList();
    keyUp();
    EXPECT_EQ(text("kalk_lfd_fzg"), "0,12");
    EXPECT_EQ(text("kalk_lfd_aufbau"), "0,14");
    EXPECT_EQ(text("kalk_lfd_fix"), "0");
    EXPECT_EQ(sum(), "0,26");
}

TEST_F(RunningCosts, PeriodsSwitchedInARowChain) {
    loadWith(0, {{"kalk_lfd_fzg", "100"}});
    switchTo(3);
    EXPECT_EQ(text("kalk_lfd_fzg"), "1200");
    // Jahr to Quartal is a quarter, from where the amounts stand now.
    period()->setCurrentIndex(1);
    EXPECT_EQ(text("kalk_lfd_fzg"), "300");
    EXPECT_EQ(sum(), "300,00");
}

TEST_F(RunningCosts, ALoadConvertsNothingUntilTheListHasTheFocus) {
    loadWith(0, {{"kalk_lfd_fzg", "100"}});
    // Program code changes the period before the user came near the list.
    period()->setCurrentIndex(3);
    EXPECT_EQ(text("kalk_lfd_fzg"), "100");
    EXPECT_EQ(w->lastZeitraum(), -1);
    // The first switch converts from the period the list showed on focus.
    switchTo(0);
    EXPECT_EQ(text("kalk_lfd_fzg"), "8,33");
}

TEST_F(RunningCosts, TheSumFollowsEveryAmount) {
    for (const char *name : kAmounts)
        box(name)->setText(QStringLiteral("0"));
    EXPECT_EQ(sum(), "0,00");
    box("kalk_lfd_fzg")->setText(QStringLiteral("1000"));
    box("kalk_lfd_wartungkalk")->setText(QStringLiteral("234,5"));
    EXPECT_EQ(sum(), "1234,50");
    box("kalk_lfd_fix")->setText(QStringLiteral("0.005"));
    EXPECT_EQ(sum(), "1234,51") << "half a cent rounds away from zero";
    // An emptied box becomes 0 again, and text that is no number counts 0.
    box("kalk_lfd_fix")->clear();
    EXPECT_EQ(text("kalk_lfd_fix"), "0");
    box("kalk_lfd_reifen")->setText(QStringLiteral(","));
    EXPECT_EQ(sum(), "1234,50");
    // Typed with its thousands point, the amount counts as the save reads it.
    box("kalk_lfd_reifen")->clear();
    box("kalk_lfd_reifen")->selectAll();
    QTest::keyClicks(box("kalk_lfd_reifen"), QStringLiteral("1.000,50"));
    EXPECT_EQ(sum(), "2235,00");
}

TEST_F(RunningCosts, AnAmountThatIsNoNumberIsLeftAsItIs) {
    loadWith(0, {{"kalk_lfd_fzg", "100"}, {"kalk_lfd_steuer", ","}});
    switchTo(1);
    EXPECT_EQ(text("kalk_lfd_fzg"), "300");
    EXPECT_EQ(text("kalk_lfd_steuer"), ",");
    EXPECT_EQ(sum(), "300,00");
}

TEST_F(RunningCosts, QTestSwitchingThePeriodWithTheKeyboard) {
    box("kalk_lfd_fzg")->setText(QStringLiteral("50"));
    focusList();
    QTest::keyClick(period(), Qt::Key_Down);
    EXPECT_EQ(period()->currentIndex(), 1);
    EXPECT_EQ(text("kalk_lfd_fzg"), "150");
    EXPECT_EQ(sum(), "150,00");
}

} // namespace
