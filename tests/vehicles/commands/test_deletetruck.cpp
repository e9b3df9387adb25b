// The deletion dialog: what "Löschen" sends and answers, the hand-over to a
// purchase contract, and the close box.

#include "vehicles/vehiclefixture.h"

#include "support/layoutcheck.h"
#include "vehicles/deletetruck.h"

#include <gmock/gmock.h>

#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Drives the dialog through its show hook: run() installs a function that acts as the user on the
// open form, and returns the text the dialog answers with.
class DeleteTruck : public VehicleTest {
protected:
    void TearDown() override {
        // The hook is static and outlives the test, while the functions put into it may refer to
        // the test's local variables.
        deleteTruck::setShowHook({});
        VehicleTest::TearDown();
    }
    QString run(qint64 nr, const QString &datum, std::function<void(deleteTruck::Form &)> fn) {
        deleteTruck::setShowHook(std::move(fn));
        return deleteTruck::deleteTruck(nr, 1001, datum);
    }
    // Sends a real mouse click, so the button's own signal path is tested and not just its
    // handler.
    static void click(deleteTruck::Form &d, const char *name) {
        QTest::mouseClick(d.findChild<QToolButton *>(name), Qt::LeftButton);
    }
};

// A reply without rows counts as success just like an "OK" row; an error reply alone gives
// "False". The dialog closes in all three cases, the failed one included.
TEST_F(DeleteTruck, DeleteSendsIdAndDateAndAnswersTrueOnlyWithoutError) {
    struct Case {
        const char *datum;
        std::string reply;
        const char *answer;
    };
    const Case cases[] = {
        {"2026-12-01", ztreply::rows({{{"status", "OK"}}}), "True"},
        {"", ztreply::emptyData(), "True"},
        {"2026-12-01", ztreply::error(3, QStringLiteral("Fahrzeug ist vermietet")), "False"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.datum);
        service.on("fahrzeuge", "doDeleteTruck", c.reply);
        bool hidden = false;
        EXPECT_EQ(run(4711, c.datum,
                      [&hidden](deleteTruck::Form &d) {
                          click(d, "Command2");
                          // Read inside the hook, right after the click, while the form is still
                          // at hand.
                          hidden = !d.isVisible();
                      }),
                  c.answer);
        EXPECT_TRUE(hidden);
        const ClientRequest r = service.last();
        EXPECT_EQ(r.param("id_fahrzeug"), "4711");
        // Sent also when empty.
        ASSERT_TRUE(r.has("stillegung"));
        EXPECT_EQ(r.param("stillegung"), c.datum);
    }
}

TEST_F(DeleteTruck, PurchaseContractAnswersTrueAtOnceAndEmptiesTheTag) {
    QStringList calls;
    // The handler refers to the local list calls and stays registered until clearRegistry() below,
    // which runs before the list goes away.
    windows::registerOperation("new:Kaufneu", "makeKaufvertrag", windows::ArgKind::Text,
                               [&calls, this](const Variant &id) {
                                   calls << id.toString();
                                   // Gives the tag a text first, so the empty tag checked below
                                   // proves that the dialog cleared it after the hand-over.
                                   haupt->setTag("von Kaufneu");
                               });
    EXPECT_EQ(run(4711, "", [](deleteTruck::Form &d) { click(d, "Command1"); }), "True");
    EXPECT_EQ(calls, QStringList{"4711"});
    EXPECT_EQ(haupt->tag(), "");
    // The hand-over itself deletes nothing: no request goes to the service.
    EXPECT_EQ(service.count(), 0u);

    // Without the contract window nothing was handed over.
    windows::clearRegistry();
    EXPECT_EQ(run(4711, "", [](deleteTruck::Form &d) { click(d, "Command1"); }), "False");
    // One message in total, so the successful hand-over before it asked nothing.
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text.section("\r\n", 0, 0),
              "Diese Funktion ist noch nicht verfügbar.");
}

// An empty answer means the dialog was closed without a choice, which callers can tell from
// "False". The "True" of one call must not survive into the next.
TEST_F(DeleteTruck, CloseBoxAndEscapeAnswerNothingAndTheNextCallStartsAfresh) {
    service.on("fahrzeuge", "doDeleteTruck", ztreply::rows({{{"status", "OK"}}}));
    EXPECT_EQ(run(1, "", [](deleteTruck::Form &d) { d.close(); }), "");
    EXPECT_EQ(run(1, "", [](deleteTruck::Form &d) { QTest::keyClick(&d, Qt::Key_Escape); }), "");
    // A hidden dialog comes back with "False" until something is done.
    EXPECT_EQ(run(2, "", [](deleteTruck::Form &d) { click(d, "Command2"); }), "True");
    EXPECT_EQ(run(3, "",
                  [](deleteTruck::Form &d) {
                      // The previous call ended with "True", so "False" here shows that the tag is
                      // set anew for each call.
                      EXPECT_EQ(d.tag(), "False");
                      d.hide();
                  }),
              "False");
    // Of the four calls just the one that clicked Command2 reached the service.
    EXPECT_EQ(service.count(), 1u);
}

TEST_F(DeleteTruck, ASmallFixedToolWindowWithTwoPictureButtons) {
    // The checks run inside the hook because that is where the test gets hold of the form.
    run(1, "", [](deleteTruck::Form &d) {
        EXPECT_EQ(d.windowTitle(), "Fahrzeug löschen");
        EXPECT_TRUE(d.windowFlags().testFlag(Qt::Tool));
        EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
        EXPECT_TRUE(hasCloseButton(&d));
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        EXPECT_THAT(layoutProblems(&d), ::testing::IsEmpty());
        auto *contract = d.findChild<QToolButton *>("Command1");
        auto *remove = d.findChild<QToolButton *>("Command2");
        EXPECT_EQ(contract->text(), "Kaufvertrag");
        EXPECT_EQ(remove->text(), "Löschen");
        EXPECT_LT(contract->x(), remove->x());
        EXPECT_EQ(contract->width(), contract->height());
        EXPECT_FALSE(contract->icon().isNull());
    });
}

} // namespace
