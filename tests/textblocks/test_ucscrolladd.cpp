/*
 * Checks how ucScrollAdd turns a form or frame into a scrolled view with 15 px bars. AddScroll
 * measures the target's direct widgets, moves them into a content box and lays out two bars and a
 * corner cover; the tests then read geometry and ranges back. Later changes arrive through bar
 * values, limit setters or events of the form, so the tests that resize the form show it and
 * process events before looking.
 */
#include "textblocks/ucscrolladd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>

#include <memory>

namespace {

// A form of the given inner size with one widget of the given geometry.
struct Form {
    // The label and the container are both children of form, which deletes them with itself.
    // AddScroll is left to the test, which may first set options or look at the state without a
    // box.
    Form(QSize size, QRect content) {
        form.resize(size);
        auto *w = new QLabel(QStringLiteral("Inhalt"), &form);
        w->setGeometry(content);
        scroll = new ucScrollAdd(&form);
    }
    QWidget form;
    ucScrollAdd *scroll;
    // Asks isHidden() and not isVisible(), because a child of a form that was never shown is not
    // visible even when it is switched on. A null pointer counts as not shown.
    bool shows(QWidget *w) const { return w && !w->isHidden(); }
};

TEST(ScrollMaths, BarsFollowTheContentExtent) {
    struct Case {
        const char *name;
        QSize view;
        QRect content;
        int autoBars;
        bool vertical, horizontal, cover;
        int vMax, vLarge, vSmall;
        int hMax, hLarge, hSmall;
    } const cases[] = {
        // box 100 x 75 in 300 x 200
        {"fits", {300, 200}, {10, 10, 90, 50}, 0, false, false, false, 0, 0, 0, 0, 0, 0},
        // box 100 x 201: one pixel taller than the view
        {"1 px taller", {300, 200}, {0, 0, 100, 186}, 0, true, false, false, 1, 1, 0, 0, 0, 0},
        // box 400 x 415: v = 215, h = 400 + 15 - 300
        {"both", {300, 200}, {0, 0, 400, 400}, 0, true, true, true, 215, 104, 10, 115, 86, 9},
        // no vertical bar: h without the bar size
        {"AutoScrollbars 2",
         {300, 200},
         {0, 0, 400, 400},
         2,
         false,
         true,
         false,
         0,
         0,
         0,
         100,
         75,
         8},
        // no horizontal bar
        {"AutoScrollbars 1",
         {300, 200},
         {0, 0, 400, 400},
         1,
         true,
         false,
         false,
         215,
         104,
         10,
         0,
         0,
         0},
        // large change 25: the small change 2.5 goes to the even 2
        {"half to even", {300, 50}, {0, 0, 100, 85}, 0, true, false, false, 50, 25, 2, 0, 0, 0},
        // the horizontal bar hides the lowest strip: the vertical one shows after all
        {"strip under the bar",
         {300, 200},
         {0, 0, 400, 180},
         0,
         true,
         true,
         true,
         15,
         15,
         2,
         115,
         86,
         9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Form f(c.view, c.content);
        // Has to be in place before AddScroll, which lays the bars out. In the table 1 suppresses
        // the horizontal bar and 2 the vertical one.
        f.scroll->AutoScrollbars = c.autoBars;
        f.scroll->AddScroll(&f.form);
        QScrollBar *v = f.scroll->verticalBar();
        QScrollBar *h = f.scroll->horizontalBar();
        EXPECT_EQ(f.scroll->content()->pos(), QPoint(0, 0));
        EXPECT_EQ(f.shows(v), c.vertical);
        EXPECT_EQ(f.shows(h), c.horizontal);
        EXPECT_EQ(f.shows(f.scroll->cover()), c.cover);
        if (c.vertical) {
            EXPECT_EQ(v->maximum(), c.vMax);
            EXPECT_EQ(v->pageStep(), c.vLarge);
            EXPECT_EQ(v->singleStep(), c.vSmall);
            // The vertical bar gives up 15 px to a horizontal one: in the "both" case it stands at
            // x = 285 and is 185 high.
            EXPECT_EQ(v->geometry(), QRect(c.view.width() - 15, 0, 15,
                                           c.horizontal ? c.view.height() - 15 : c.view.height()));
        }
        if (c.horizontal) {
            EXPECT_EQ(h->maximum(), c.hMax);
            EXPECT_EQ(h->pageStep(), c.hLarge);
            EXPECT_EQ(h->singleStep(), c.hSmall);
        }
        if (c.cover) {
            EXPECT_EQ(f.scroll->cover()->geometry(),
                      QRect(c.view.width() - 15, c.view.height() - 15, 15, 15));
        }
    }
}

TEST(ScrollMaths, ContentBoxTakesTheTargetsWidgetsWithTheirPositions) {
    QWidget form;
    form.resize(300, 200);
    auto *label = new QLabel(QStringLiteral("Name"), &form);
    label->setGeometry(20, 30, 60, 20);
    auto *frame = new QFrame(&form);
    frame->setGeometry(10, 60, 100, 50);
    // Reaches far below its frame: moves with it, never measured.
    auto *inFrame = new QLabel(QStringLiteral("tief"), frame);
    inFrame->setGeometry(0, 500, 50, 50);
    auto *scroll = new ucScrollAdd(&form);
    scroll->AddScroll(&form);

    QWidget *box = scroll->content();
    EXPECT_EQ(box->objectName(), "_pbScrollContainerucScrollAdd1");
    EXPECT_EQ(scroll->verticalBar()->objectName(), "_ScrollVucScrollAdd1");
    EXPECT_EQ(scroll->horizontalBar()->objectName(), "_ScrollHucScrollAdd1");
    EXPECT_EQ(scroll->cover()->objectName(), "_pbCoverucScrollAdd1");
    EXPECT_EQ(label->parentWidget(), box);
    EXPECT_EQ(label->pos(), QPoint(20, 30));
    EXPECT_EQ(frame->parentWidget(), box);
    EXPECT_EQ(inFrame->parentWidget(), frame);
    EXPECT_EQ(scroll->parentWidget(), &form); // the container stays where it was put
    // The width is the frame's right edge, 10 + 100; the height is its bottom edge, 110, plus 15.
    // inFrame ends at 60 + 500 + 50 = 610 and would show here if nested widgets were measured.
    EXPECT_EQ(box->geometry(), QRect(0, 0, 110, 125));
    EXPECT_EQ(scroll->ContainerMinW(), 110);
    EXPECT_EQ(scroll->ContainerMinH(), 125);

    // A second call only lays the bars out: a new widget stays on the form.
    auto *late = new QLabel(QStringLiteral("spät"), &form);
    // Big enough to change the box if the second call measured again.
    late->setGeometry(0, 0, 900, 900);
    scroll->AddScroll(&form);
    EXPECT_EQ(late->parentWidget(), &form);
    EXPECT_EQ(box->size(), QSize(110, 125));
}

TEST(ScrollMaths, BarValuesMoveTheBoxAndAGrownViewPullsItDown) {
    Form f({300, 200}, {0, 0, 100, 400}); // box 100 x 415
    f.form.show();
    f.scroll->AddScroll(&f.form);
    // Outside the bar's range, so the 215 below can come from the signal alone.
    int reported = -1;
    QObject::connect(f.scroll, &ucScrollAdd::ScrollV, [&](int value) { reported = value; });
    f.scroll->verticalBar()->setValue(215);
    EXPECT_EQ(f.scroll->content()->y(), -215);
    EXPECT_EQ(reported, 215);

    // The box stands at its end, y = -215. With 300 px of view the range shrinks to 415 - 300 =
    // 115; a box left at -215 would end at 200 and leave a gap of 100 px.
    f.form.resize(300, 300);
    QApplication::processEvents();
    // Stops if the window did not get this height, since the numbers below hold for 300 alone.
    ASSERT_EQ(f.form.height(), 300);
    EXPECT_EQ(f.scroll->content()->y(), -115);
    EXPECT_EQ(f.scroll->verticalBar()->maximum(), 115);
    EXPECT_EQ(f.scroll->verticalBar()->value(), 115);
}

TEST(ScrollMaths, ContainerWidthLimits) {
    Form f({300, 200}, {0, 0, 100, 50});
    EXPECT_EQ(f.scroll->ContainerW(), 0); // no box yet
    // Without a box the 500 is dropped and not kept for later: after AddScroll the measured 100
    // counts.
    f.scroll->setContainerW(500);
    EXPECT_EQ(f.scroll->ContainerW(), 0);
    f.scroll->AddScroll(&f.form);
    EXPECT_EQ(f.scroll->ContainerW(), 100);

    f.scroll->setContainerW(60); // below the measured minimum
    EXPECT_EQ(f.scroll->ContainerW(), 100);
    f.scroll->setContainerMinW(500);
    EXPECT_EQ(f.scroll->ContainerW(), 500);
    EXPECT_FALSE(f.scroll->horizontalBar()->isHidden()); // laid out anew
    f.scroll->setContainerMaxW(300);                     // crosses the minimum: the maximum wins
    EXPECT_EQ(f.scroll->ContainerW(), 300);
    f.scroll->setContainerW(800);
    EXPECT_EQ(f.scroll->ContainerW(), 300);
    // A maximum of -1 leaves the current width alone; it does not spring back to the minimum of
    // 500.
    f.scroll->setContainerMaxW(-1);
    EXPECT_EQ(f.scroll->ContainerW(), 300);
    f.scroll->setContainerMinH(400);
    EXPECT_EQ(f.scroll->ContainerH(), 400);
}

TEST(ScrollWatch, ResizeAndMaximiseLayTheBarsOutAgain) {
    Form f({300, 200}, {0, 0, 400, 400});
    f.form.show();
    f.scroll->AddScroll(&f.form);
    QScrollBar *v = f.scroll->verticalBar();

    // A wrong geometry on purpose: the check cannot pass on what AddScroll left behind, a new
    // layout has to replace it.
    v->setGeometry(0, 0, 1, 1);
    f.form.resize(320, 240);
    QApplication::processEvents();
    EXPECT_EQ(v->geometry(), QRect(305, 0, 15, 225));
    EXPECT_EQ(f.scroll->ContainerW(), 400); // the form's width less the bar, raised to the minimum

    v->setGeometry(0, 0, 1, 1);
    // The state change arrives before any resize that maximising brings.
    f.form.setWindowState(Qt::WindowMaximized);
    // Checked without processing events first, so the layout must be done by the time
    // setWindowState returns.
    EXPECT_EQ(v->geometry().width(), 15);
    EXPECT_EQ(v->x(), f.form.width() - 15);
}

// In the first row a minimum width of -1 blocks all four limits, the given maximum included. In
// the second a maximum width of -1 drops the maximum height too but keeps the minimum.
// QWIDGETSIZE_MAX is Qt's value for no maximum.
TEST(ScrollWatch, WindowLimitsNeedBothMinimums) {
    struct Case {
        int minW, minH, maxW, maxH;
        QSize min, max;
    } const cases[] = {
        {-1, 300, 800, 600, {0, 0}, {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}},
        {200, 150, -1, 600, {200, 150}, {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}},
        {200, 150, 800, 600, {200, 150}, {800, 600}},
    };
    for (const Case &c : cases) {
        Form f({300, 200}, {0, 0, 50, 50});
        f.scroll->AddScroll(&f.form);
        f.scroll->ResizeWindowLimit(c.minW, c.minH, c.maxW, c.maxH);
        EXPECT_EQ(f.form.minimumSize(), c.min) << c.minW;
        EXPECT_EQ(f.form.maximumSize(), c.max) << c.minW;
    }
}

TEST(ScrollWatch, FrameTargetIsStretchedToTheFormWithPaddings) {
    QWidget form;
    form.resize(300, 200);
    auto *frame = new QFrame(&form);
    frame->setGeometry(10, 20, 100, 100);
    auto *w = new QLabel(QStringLiteral("x"), frame);
    w->setGeometry(0, 0, 50, 300);
    auto *scroll = new ucScrollAdd(&form);
    scroll->AddScroll(frame);
    EXPECT_TRUE(scroll->verticalBar()->parentWidget() == frame);
    scroll->ResizeTargetOnFormResize(0, 0);
    form.show();
    form.resize(400, 300);
    QApplication::processEvents();
    // The frame keeps its corner at (10, 20) and grows to the form's edges: 400 - 10 and 300 - 20,
    // with both paddings 0.
    EXPECT_EQ(frame->size(), QSize(390, 280));
    // Counted inside the frame, which is the bar's parent: 390 - 15 = 375 and 280 - 15 = 265.
    EXPECT_EQ(scroll->verticalBar()->geometry(), QRect(375, 0, 15, 265));
}

} // namespace
