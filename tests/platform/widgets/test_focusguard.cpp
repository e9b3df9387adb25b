/*
 * Checks that a guarded line edit keeps the focus while its value is refused, and lets go once it
 * is accepted. The fixture puts the box in a window with three click targets, installs the guard
 * with an acceptance test and a refusal callback, and focuses the box. Each test then sends mouse
 * or key events and compares what the targets received with the number of refusals.
 */
#include "platform/widgets/focusguard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A window with a guarded box that accepts only "ok", and what a click can
// reach: a button, a tab bar, another box.
class FocusGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        box = new QLineEdit(window.get());
        other = new QLineEdit(window.get());
        button = new QPushButton(QStringLiteral("Los"), window.get());
        tabs = new QTabBar(window.get());
        tabs->addTab(QStringLiteral("A"));
        tabs->addTab(QStringLiteral("B"));
        // The casts give the braced list one element type; four different pointer types would not
        // deduce.
        for (QWidget *w : {static_cast<QWidget *>(box), static_cast<QWidget *>(other),
                           static_cast<QWidget *>(button), static_cast<QWidget *>(tabs)})
            layout->addWidget(w);
        // Both lambdas read the fixture when they are called, so a test can change the text after
        // installation and the guard judges the new value.
        guard = FocusGuard::install(
            box, window.get(), [this] { return box->text() == u"ok"; }, [this] { ++refusals; });
        window->show();
        window->activateWindow();
        // A widget gets the keyboard focus only in an active window, so the wait comes before
        // setFocus().
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        box->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
    }
    // Runs queued events, so whatever a click or key has deferred is done before the next step.
    void settle() { QApplication::processEvents(); }

    std::unique_ptr<QWidget> window;
    QLineEdit *box = nullptr;
    QLineEdit *other = nullptr;
    QPushButton *button = nullptr;
    QTabBar *tabs = nullptr;
    FocusGuard *guard = nullptr;
    int refusals = 0;
};

TEST_F(FocusGuardTest, RefusedValueDropsClicksAndKeepsTheFocus) {
    box->setText(QStringLiteral("bad"));
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    // Aims at the second tab, because a click on tab 0 would leave the index at 0 even if it got
    // through.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    settle();
    QTest::mouseClick(other, Qt::LeftButton);
    settle();
    QTest::keyClick(box, Qt::Key_Tab);
    settle();
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(box->hasFocus());
    // One refusal per attempt: button, tab bar, other box and Tab key make 4, so no attempt is
    // reported twice.
    EXPECT_EQ(refusals, 4);
}

TEST_F(FocusGuardTest, AcceptedValueLetsTheClickThrough) {
    box->setText(QStringLiteral("ok"));
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(refusals, 0);
    // Once left, the box no longer guards clicks elsewhere.
    box->setText(QStringLiteral("bad"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(refusals, 0);
}

TEST_F(FocusGuardTest, ClicksInOtherWindowsAreNotChecked) {
    box->setText(QStringLiteral("bad"));
    // A top-level window apart from the one passed to install(): its click goes through although
    // the box still holds a refused value.
    QWidget elsewhere;
    auto *far = new QPushButton(QStringLiteral("Fern"), &elsewhere);
    elsewhere.show();
    QSignalSpy clicked(far, &QPushButton::clicked);
    QTest::mouseClick(far, Qt::LeftButton);
    settle();
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(refusals, 0);
}

} // namespace
