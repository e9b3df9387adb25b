/*
 * Checks how ZTWindow windows live inside the main window: how they are made, shared, translated,
 * loaded, sized, focused, closed and opened by name. Small window classes record their hooks or
 * ask for awkward sizes, and the fixture supplies a main window of 800 by 600 and a translator
 * with one entry. Closing a window destroys it through a deferred delete, so a test that counts
 * destroyed windows has to call settle() first. The last test drops the main window to check the
 * same class as a top-level window.
 */
#include "core/session.h"
#include "core/windows.h"
#include "core/zttranslator.h"
#include "shell/haupt.h"
#include "shell/ztwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// A window that records its hooks; its label shows whether the translation
// ran before onLoad.
class Probe : public ZTWindow {
public:
    Probe()
        : ZTWindow(QStringLiteral("Probe"), {6000, 3000}) {
        auto *layout = new QVBoxLayout(this);
        label = new QLabel(QStringLiteral("Kunde"), this);
        label->setObjectName(QStringLiteral("Label1"));
        layout->addWidget(label);
        ++created;
    }
    ~Probe() override { ++destroyed; }

    QLabel *label;
    QString textAtLoad;
    int loads = 0;
    bool allowClose = true;
    // These counters are static because they are read after the window itself is gone. SetUp sets
    // them back to zero, while loads belongs to one window.
    static inline int created = 0;
    static inline int destroyed = 0;
    static inline int unloads = 0;

protected:
    void onLoad() override {
        ++loads;
        // Keeps the text as it was during loading; reading the label later could not show whether
        // translation came first.
        textAtLoad = label->text();
    }
    bool queryClose() override { return allowClose; }
    void onUnload() override { ++unloads; }
};

// Asks for more room than its twips give.
class Wide : public ZTWindow {
public:
    // 1500 by 600 twips are 100 by 40 pixels at 96 dpi, too narrow for a button with forty wide
    // letters, so the layout's minimum has to win.
    Wide()
        : ZTWindow(QStringLiteral("Wide"), {1500, 600}) {
        auto *layout = new QVBoxLayout(this);
        auto *button = new QPushButton(QString(40, u'W'), this);
        layout->addWidget(button);
    }
};

// Larger than any main window of the tests.
class Huge : public ZTWindow {
public:
    // 60000 twips are 4000 pixels at 96 dpi, far more than the 800 by 600 main window offers.
    Huge()
        : ZTWindow(QStringLiteral("Huge"), {60000, 60000}) {}
};

class ZTWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::created = Probe::destroyed = Probe::unloads = 0;
        auto translator = std::make_shared<ZTTranslator>();
        translator->setTranslations({{QStringLiteral("Kunde"), QStringLiteral("Customer")}});
        // Set before any window is made, so the first showWindow() already finds it.
        session().translator = translator;
        haupt = std::make_unique<Haupt>();
        haupt->resize(800, 600);
        haupt->show();
    }
    void TearDown() override {
        haupt.reset();
        // Windows still waiting for deletion are destroyed here, while the registry and the
        // translator exist, and do not reach into the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows::clearRegistry();
        session().translator.reset();
    }
    int subWindows() const { return int(haupt->mdiArea()->subWindowList().size()); }
    // Delivers pending deletions, which would otherwise wait for an event loop that does not run
    // in the test.
    static void settle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<Haupt> haupt;
};

TEST_F(ZTWindowTest, SharedWindowIsReusedUntilClosedThenMadeAgain) {
    Probe *first = ZTWindow::shared<Probe>();
    // A second request gives the same window even though it has not been shown yet.
    EXPECT_EQ(ZTWindow::shared<Probe>(), first);
    first->showWindow();
    EXPECT_EQ(subWindows(), 1);
    EXPECT_TRUE(first->closeWindow());
    settle();
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(Probe::unloads, 1);
    // Looks without creating. If it made a window, the count at the end would be 3 instead of 2.
    EXPECT_EQ(ZTWindow::sharedIfOpen<Probe>(), nullptr);
    EXPECT_EQ(subWindows(), 0);
    ZTWindow::shared<Probe>()->showWindow();
    EXPECT_EQ(Probe::created, 2);
}

TEST_F(ZTWindowTest, TranslatesOnceBeforeTheLoadSteps) {
    Probe *w = ZTWindow::fresh<Probe>();
    w->showWindow();
    // Shown a second time on purpose: the load steps must not run again.
    w->showWindow();
    EXPECT_EQ(w->loads, 1);
    EXPECT_EQ(w->textAtLoad, QStringLiteral("Customer"));
    // Qt makes the frame a child of the area's viewport, so the area is two parents up.
    EXPECT_EQ(w->subWindow()->parentWidget()->parentWidget(), haupt->mdiArea());
}

TEST_F(ZTWindowTest, RefusedCloseKeepsTheWindow) {
    Probe *w = ZTWindow::shared<Probe>();
    w->showWindow();
    w->allowClose = false;
    // Closes through the frame, as its close button does, and must still reach the window's own
    // queryClose().
    EXPECT_FALSE(w->subWindow()->close());
    // Without this the next check would also pass after an accepted close, since the deletion
    // would still be pending.
    settle();
    EXPECT_EQ(Probe::destroyed, 0);
    EXPECT_EQ(ZTWindow::sharedIfOpen<Probe>(), w);
    w->allowClose = true;
    EXPECT_TRUE(w->subWindow()->close());
}

TEST_F(ZTWindowTest, OpenersByNameKind) {
    int ran = 0;
    // The prefix of the name picks the behaviour for one and the same class: the plain name reuses
    // the shared window, "new:" makes another, and "load:" leaves an open one where it is.
    ZTWindow::registerOpener<Probe>(QStringLiteral("Probe"));
    ZTWindow::registerOpener<Probe>(QStringLiteral("new:Probe"));
    ZTWindow::registerOpener<Probe>(QStringLiteral("load:Probe"));
    // The callback gets a window that is loaded but not yet shown, hence loads is 1 before
    // showWindow(). The Id kind lets "40000" through and turns "abc" down before the callback
    // runs, so ran stays at 1.
    ZTWindow::registerOperation<Probe>(QStringLiteral("new:Probe"), QStringLiteral("show"),
                                       windows::ArgKind::Id, [&ran](Probe *w, const Variant &id) {
                                           EXPECT_EQ(w->loads, 1);
                                           EXPECT_EQ(id.toString(), QStringLiteral("40000"));
                                           ++ran;
                                           w->showWindow(); // the main window owns it
                                       });

    EXPECT_TRUE(windows::open(QStringLiteral("Probe")));
    EXPECT_TRUE(windows::open(QStringLiteral("Probe")));
    EXPECT_EQ(subWindows(), 1);
    EXPECT_TRUE(windows::open(QStringLiteral("new:Probe")));
    EXPECT_EQ(subWindows(), 2);
    // This is the window "new:" just opened. The shared one behind it is already open, so "load:"
    // must neither add a window nor bring that one forward.
    QMdiSubWindow *active = haupt->mdiArea()->activeSubWindow();
    EXPECT_TRUE(windows::open(QStringLiteral("load:Probe")));
    EXPECT_EQ(subWindows(), 2);
    EXPECT_EQ(haupt->mdiArea()->activeSubWindow(), active);

    EXPECT_TRUE(windows::call(QStringLiteral("new:Probe"), QStringLiteral("show"),
                              Variant(QStringLiteral("40000"))));
    EXPECT_FALSE(windows::call(QStringLiteral("new:Probe"), QStringLiteral("show"),
                               Variant(QStringLiteral("abc"))));
    EXPECT_EQ(ran, 1);
}

TEST_F(ZTWindowTest, LoadOpenerOpensAClosedWindowInFrontAndLeavesAnOpenOneBehind) {
    ZTWindow::registerOpener<Probe>(QStringLiteral("load:Probe"));
    // Another window is in front first, so the probe can only be on top because the opener put it
    // there.
    ZTWindow::fresh<Wide>()->showWindow();
    EXPECT_TRUE(windows::open(QStringLiteral("load:Probe")));
    Probe *probe = ZTWindow::sharedIfOpen<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->subWindow()->isVisible());
    EXPECT_EQ(haupt->mdiArea()->activeSubWindow(), probe->subWindow());
    // The stacking order runs from bottom to top, so the last entry is the frontmost window.
    EXPECT_EQ(haupt->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), probe->subWindow());

    Wide *other = ZTWindow::fresh<Wide>();
    other->showWindow();
    EXPECT_TRUE(windows::open(QStringLiteral("load:Probe")));
    EXPECT_EQ(haupt->mdiArea()->activeSubWindow(), other->subWindow());
}

TEST_F(ZTWindowTest, SizeFromTwipsGrowsToTheLayoutAndStaysInsideTheArea) {
    Probe *probe = ZTWindow::fresh<Probe>();
    probe->showWindow();
    // 6000 / 1440 * 96 = 400; the width applies to the frame, not to the window inside it.
    EXPECT_EQ(probe->subWindow()->width(), 400); // 6000 twips at 96 dpi

    Wide *wide = ZTWindow::fresh<Wide>();
    wide->showWindow();
    EXPECT_GE(wide->width(), wide->layout()->totalMinimumSize().width());

    Huge *huge = ZTWindow::fresh<Huge>();
    huge->showWindow();
    // Frames are placed in the viewport, so its size is the room they have.
    const QSize area = haupt->mdiArea()->viewport()->size();
    EXPECT_LE(huge->subWindow()->width(), area.width());
    EXPECT_LE(huge->subWindow()->height(), area.height());
    EXPECT_GE(huge->subWindow()->x(), 0);
    EXPECT_GE(huge->subWindow()->y(), 0);
}

TEST_F(ZTWindowTest, GrowsWhenItsControlsNeedMoreRoomAfterItOpened) {
    Probe *w = ZTWindow::fresh<Probe>();
    w->showWindow();
    QMdiSubWindow *sub = w->subWindow();
    // Taken before the text changes, as the mark the grown frame has to exceed.
    const QSize opened = sub->size();
    // The window's own steps fill in a long text once it is open.
    w->label->setText(QString(50, u'W'));
    // A new text only posts a layout request, so nothing grows until events run. The second pass
    // handles what the first one posted.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GT(sub->width(), opened.width());
    EXPECT_GE(w->width(), w->layout()->totalMinimumSize().width());
    const QRect visible(QPoint(0, 0), haupt->mdiArea()->viewport()->size());
    // Growing must not push the frame over the edge either, so position and size are checked
    // together.
    EXPECT_TRUE(visible.contains(sub->geometry()))
        << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height();
}

TEST_F(ZTWindowTest, TheShownWindowHasTheFocusAlsoWhenTheControlThatHadItIsGone) {
    Probe *w = ZTWindow::fresh<Probe>();
    auto *first = new QLineEdit(w);
    // Follows the first field in the tab order, which makes it the next place for the focus.
    auto *second = new QLineEdit(w);
    w->layout()->addWidget(first);
    w->layout()->addWidget(second);
    // Qt reports a focus widget only for an active window.
    haupt->activateWindow();
    QApplication::processEvents();
    // The operation that shows it builds its rows anew right after.
    w->showWindow();
    first->setFocus();
    // Deleted at once while it is meant to hold the focus, as rows are when they are rebuilt. The
    // focus has to move on to the second field instead of getting lost.
    delete first;
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST_F(ZTWindowTest, WithoutMainWindowItIsATopLevelWindowThatCanBeClosed) {
    // Dropped before the window is made, so there is no area to put it in. TearDown resets the
    // empty pointer again without effect.
    haupt.reset();
    Probe *w = ZTWindow::fresh<Probe>();
    w->showWindow();
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    // There is no frame here, so the window itself is closed, and it has to be destroyed just as
    // inside the area.
    EXPECT_TRUE(w->close());
    settle();
    EXPECT_EQ(Probe::destroyed, 1);
}

} // namespace
