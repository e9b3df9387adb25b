/*
 * Makes a widget scrollable by moving its direct children into a container and sliding that
 * container under two scroll bars. AddScroll() has to come first: it finds the form and builds the
 * container, the bars and the corner cover that the other methods work on. The size setters clamp
 * their value, resize the container and call AdjustScrollBars(), which decides the ranges and
 * visibility of the bars. An event filter then keeps this current: resizes lead back to
 * AdjustScrollBars(), state changes to a new layout or the window limits, wheel turns to one bar.
 */
#include "textblocks/ucscrolladd.h"

#include "net/module4_rights.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

// Halves go to the even number.
int roundHalfEven(double value) {
    // 2.5 gives 2 and 3.5 gives 4 under the default rounding mode, which std::nearbyint follows.
    return int(std::nearbyint(value));
}

} // namespace

ucScrollAdd::ucScrollAdd(QWidget *parent, const QString &name)
    : QWidget(parent) {
    setObjectName(name);
    setFixedSize(Module4::twipsToPixelX(645), Module4::twipsToPixelY(240));
    // Only the container's work shows; its own face is a design-time marker.
    hide();
}

ucScrollAdd::~ucScrollAdd() {
    TrackMouseWheel(0);
    StopSubclassing();
}

// Returns the widget inside the MDI frame, not the frame. A widget without a parent is a window,
// so only a null object yields nullptr.
QWidget *ucScrollAdd::pFindFormObj(QWidget *object) {
    // A child window of the main window is a form of its own inside its frame.
    for (QWidget *w = object; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    return nullptr;
}

namespace {

// The widget that carries the form's window state: its MDI frame, or itself.
QWidget *frameOf(QWidget *form) {
    if (form)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
            return sub;
    return form;
}

} // namespace

int ucScrollAdd::ContainerW() const {
    return container_ ? container_->width() : 0;
}

int ucScrollAdd::ContainerH() const {
    return container_ ? container_->height() : 0;
}

// The maximum is applied last and wins over a larger minimum: 400 and 300 give 300. -1 means no
// limit. An unchanged width skips AdjustScrollBars(), which relayout() allows for.
void ucScrollAdd::setContainerW(int value) {
    if (!container_)
        return;
    if (minW_ != -1)
        value = qMax(value, minW_);
    if (maxW_ != -1)
        value = qMin(value, maxW_);
    if (value != container_->width()) {
        container_->resize(value, container_->height());
        AdjustScrollBars();
    }
}

void ucScrollAdd::setContainerH(int value) {
    if (!container_)
        return;
    if (minH_ != -1)
        value = qMax(value, minH_);
    if (maxH_ != -1)
        value = qMin(value, maxH_);
    if (value != container_->height()) {
        container_->resize(container_->width(), value);
        AdjustScrollBars();
    }
}

// Lowering the maximum shrinks the box at once; raising it leaves the width as it is.
void ucScrollAdd::setContainerMaxW(int value) {
    maxW_ = value;
    if (value != -1 && value < ContainerW())
        setContainerW(value);
}

// Widens a narrower box at once; a smaller minimum counts from the next setContainerW(). Before
// AddScroll() the value is just stored.
void ucScrollAdd::setContainerMinW(int value) {
    minW_ = value;
    if (ContainerW() < value)
        setContainerW(value);
}

void ucScrollAdd::setContainerMaxH(int value) {
    maxH_ = value;
    if (value != -1 && value < ContainerH())
        setContainerH(value);
}

void ucScrollAdd::setContainerMinH(int value) {
    minH_ = value;
    if (ContainerH() < value)
        setContainerH(value);
}

void ucScrollAdd::AddScroll(QWidget *target) {
    if (!target)
        return;
    displayName_ = objectName();
    target_ = target;
    form_ = pFindFormObj(target);
    const QString boxName = QStringLiteral("_pbScrollContainer") + displayName_;
    // A repeated call finds its box by name and only refreshes the bars. Several helpers on one
    // target therefore need different object names.
    if (target->findChild<QWidget *>(boxName, Qt::FindDirectChildrenOnly)) {
        AdjustScrollBars();
        return;
    }

    container_ = new QWidget(target);
    container_->setObjectName(boxName);
    int maxBottom = 0;
    int maxRight = 0;
    // The container must exist before this call, which moves the children into it. The bars are
    // created afterwards and so stay direct children of the target.
    CalcContainerContentSize(maxBottom, maxRight, true);
    container_->setAutoFillBackground(true);
    container_->setPalette(target->palette());
    container_->setGeometry(0, 0, maxRight, maxBottom);
    container_->show();

    scrollV_ = new QScrollBar(Qt::Vertical, target);
    scrollV_->setObjectName(QStringLiteral("_ScrollV") + displayName_);
    scrollV_->hide();
    scrollH_ = new QScrollBar(Qt::Horizontal, target);
    scrollH_->setObjectName(QStringLiteral("_ScrollH") + displayName_);
    scrollH_->hide();
    // A bar value of 120 puts the container at y -120. Qt also emits valueChanged when a shorter
    // range clamps the value, so the box follows then too.
    connect(scrollV_, &QScrollBar::valueChanged, this, [this](int value) {
        if (container_)
            container_->move(container_->x(), -value);
        emit ScrollV(value);
    });
    connect(scrollH_, &QScrollBar::valueChanged, this, [this](int value) {
        if (container_)
            container_->move(-value, container_->y());
        emit ScrollH(value);
    });

    // Unless a minimum was set before, the content's extent becomes it, so relayout() cannot
    // squeeze the box below its controls.
    if (minH_ == -1)
        setContainerMinH(maxBottom);
    if (minW_ == -1)
        setContainerMinW(maxRight);

    cover_ = new QWidget(target);
    cover_->setObjectName(QStringLiteral("_pbCover") + displayName_);
    cover_->setAutoFillBackground(true);
    cover_->hide();

    // The last raise() wins: the bars lie above the box, the cover above the bars.
    scrollV_->raise();
    scrollH_->raise();
    cover_->raise();
    AdjustScrollBars();
    // A target that is the form has no separate size to follow; this starts the watching and sets
    // both paddings to 0.
    if (target == form_)
        ResizeTargetOnFormResize(0, 0);
}

// Raises the two values passed in, so callers start them at 0. A control at (20, 100) of 200 x 30
// gives a right edge of 220 and a bottom of 100 + 30 + 15 = 145.
void ucScrollAdd::CalcContainerContentSize(int &maxBottom, int &maxRight, bool changeContainer) {
    if (!target_)
        return;
    // The list is taken before the first move, so reparenting does not disturb the loop.
    const QList<QWidget *> widgets = target_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : widgets) {
        // Separate windows (dialogs, menus) are not controls of the target.
        if (w->isWindow() || w == container_ || w == this || w == scrollV_ || w == scrollH_ ||
            w == cover_)
            continue;
        if (changeContainer && container_) {
            // setParent() hides a widget and resets its position, so both are read before it and
            // restored after.
            const QPoint at = w->pos();
            const bool hidden = w->isHidden();
            w->setParent(container_);
            w->move(at);
            w->setVisible(!hidden);
        }
        maxBottom = qMax(maxBottom, w->y() + w->height() + 15);
        maxRight = qMax(maxRight, w->x() + w->width());
    }
}

// range is the number of pixels out of view, so a bar value is a pixel offset. A view of 400 on a
// box of 500 has range 100, page 0.8 * 100 = 80 and step 8.
void ucScrollAdd::configureBar(QScrollBar *bar, int range, int view, int box) {
    bar->setMinimum(0);
    bar->setMaximum(range);
    int large = box > 0 ? roundHalfEven(double(view) / double(box) * range) : 0;
    if (large == 0)
        large = 1;
    bar->setPageStep(large);
    bar->setSingleStep(roundHalfEven(bar->pageStep() / 10.0));
    bar->show();
}

void ucScrollAdd::AdjustScrollBars() {
    if (!scrollV_ || !scrollH_ || !container_ || !target_)
        return;
    // A minimised frame, or a target under 25 x 45, leaves the bars and the scroll position as
    // they were.
    if (form_ && frameOf(form_)->isMinimized())
        return;
    const int innerW = target_->width();
    const int innerH = target_->height();
    if (innerW < 25 || innerH < 45)
        return;
    barsAdjusted_ = true;
    const int bar = ScrollBarSize();

    // Scrolled down and the view grew: the content's lower edge meets the
    // view's lower edge again.
    if (container_->y() < 0) {
        const int d = -container_->y() + innerH - container_->height();
        if (d > 0)
            container_->move(container_->x(), container_->y() + d);
    }

    // Padding keeps the bars off the edges: with a bar of 16, a bottom padding of 10 and a height
    // of 400, the horizontal bar sits at y 374.
    int pb = bar;
    int pr = bar;
    if (paddingBotPX_ > 0 || paddingRightPX_ > 0) {
        pb = paddingBotPX_ + bar;
        pr = paddingRightPX_ + bar;
    }
    // Laid out as if both bars showed, with the corner free; a bar that ends up alone is stretched
    // below.
    scrollH_->setGeometry(0, innerH - pb, innerW - pr, bar);
    scrollV_->setGeometry(innerW - pr, 0, bar, innerH - pb);

    const int boxW = container_->width();
    const int boxH = container_->height();
    int v = boxH - innerH;
    const bool verticalAllowed = AutoScrollbars != 2;
    const bool horizontalAllowed = AutoScrollbars != 1;
    if (v < 1 || !verticalAllowed) {
        v = 0;
        scrollV_->hide();
    } else {
        configureBar(scrollV_, v, innerH, boxH);
    }
    // The vertical bar is decided first because it takes width. With a bar of 16, a box 290 wide
    // fits a view of 300, but beside a vertical bar h is 290 + 16 - 300 = 6 and the horizontal bar
    // opens.
    int h = scrollV_->isHidden() ? boxW - innerW : boxW + bar - innerW;
    if (h < 1 || !horizontalAllowed) {
        h = 0;
        scrollH_->hide();
    } else {
        configureBar(scrollH_, h, innerW, boxW);
        // The horizontal bar covers the view's lowest strip: content there
        // needs the vertical bar after all.
        if (scrollV_->isHidden() && verticalAllowed && boxH + bar + 5 > innerH) {
            // With a bar of 16, a box of 320 x 390 in a view of 300 x 400 first gets h = 20 and no
            // vertical bar. As 390 + 16 + 5 exceeds 400, v becomes 11 and h grows to 36.
            v = boxH + bar + 5 - innerH;
            configureBar(scrollV_, v, innerH, boxH);
            h = boxW + bar - innerW;
            configureBar(scrollH_, h, innerW, boxW);
        }
    }

    // isHidden() tells what was set on the bar itself. isVisible() would be false for both while
    // the window is not shown yet, as during AddScroll() from a load.
    if (!scrollV_->isHidden() && scrollH_->isHidden())
        scrollV_->resize(bar, innerH);
    if (scrollV_->isHidden() && !scrollH_->isHidden())
        scrollH_->resize(innerW, bar);

    if (h >= 2 && v >= 2) {
        cover_->setGeometry(scrollV_->x(), scrollH_->y(), bar, bar);
        cover_->show();
        cover_->raise();
    } else {
        cover_->hide();
    }
}

void ucScrollAdd::ResizeWindowLimit(int MinWidthPX, int MinHeightPX, int MaxWidthPX,
                                    int MaxHeightPX) {
    minWidthPX_ = MinWidthPX;
    minHeightPX_ = MinHeightPX;
    maxWidthPX_ = MaxWidthPX;
    maxHeightPX_ = MaxHeightPX;
    StartSubclassing();
    applyWindowLimits();
}

// Paddings of 0 or more let formResized() stretch the target. The watching can start only once
// AddScroll() has found the form.
void ucScrollAdd::ResizeTargetOnFormResize(int PaddingBotPX, int PaddingRightPX) {
    paddingBotPX_ = PaddingBotPX;
    paddingRightPX_ = PaddingRightPX;
    StartSubclassing();
}

// A negative minimum skips both limits, a negative maximum only the upper one. Limits already set
// on the form are not lifted.
void ucScrollAdd::applyWindowLimits() {
    if (!form_ || minWidthPX_ < 0 || minHeightPX_ < 0)
        return;
    // The limits wait in these states; the event filter calls again on a state change.
    if (frameOf(form_)->windowState() &
        (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    form_->setMinimumSize(minWidthPX_, minHeightPX_);
    if (maxWidthPX_ >= 0 && maxHeightPX_ >= 0)
        form_->setMaximumSize(maxWidthPX_, maxHeightPX_);
}

// The form is watched for its size, its MDI frame for the window state, the target for a size of
// its own. hookStarted_ lets this run once, and StopSubclassing() does not reset it.
void ucScrollAdd::StartSubclassing() {
    if (hookStarted_ || !form_)
        return;
    hookStarted_ = true;
    watching_ = true;
    form_->installEventFilter(this);
    if (frameOf(form_) != form_)
        frameOf(form_)->installEventFilter(this);
    if (target_ && target_ != form_)
        target_->installEventFilter(this);
}

void ucScrollAdd::StopSubclassing() {
    if (!watching_)
        return;
    watching_ = false;
    if (form_) {
        form_->removeEventFilter(this);
        frameOf(form_)->removeEventFilter(this);
    }
    if (target_)
        target_->removeEventFilter(this);
}

// Stretches the target from its position to the form's lower right corner: at (10, 50) in a form
// of 800 x 600 it becomes 790 x 550.
void ucScrollAdd::formResized() {
    if (paddingBotPX_ >= 0 && paddingRightPX_ >= 0 && target_ && form_ && target_ != form_)
        target_->resize(form_->width() - target_->x(), form_->height() - target_->y());
    relayout();
}

// setContainerW() calls AdjustScrollBars() only if the width changed. The flag shows whether that
// happened, so the bars are adjusted here in the other case, such as a change of height alone.
void ucScrollAdd::relayout() {
    barsAdjusted_ = false;
    if (form_)
        setContainerW(form_->width() - ScrollBarSize());
    if (!barsAdjusted_)
        AdjustScrollBars();
}

// 1 turns the wheel to the vertical bar, 2 to the horizontal one, 0 switches it off. The target
// and bars must exist already.
void ucScrollAdd::TrackMouseWheel(int lTrackingDir) {
    // Form and target share this filter with the resize watching; removing it there would end that
    // too.
    if (wheelWidget_ && wheelWidget_ != form_ && wheelWidget_ != target_)
        wheelWidget_->removeEventFilter(this);
    wheelWidget_ = nullptr;
    if (lTrackingDir == 1 && target_)
        wheelWidget_ = target_;
    else if (lTrackingDir == 2 && scrollH_)
        wheelWidget_ = scrollH_->parentWidget();
    // Qt keeps one entry per filter object, so installing it again does not deliver events twice.
    if (wheelWidget_)
        wheelWidget_->installEventFilter(this);
    wheelDir_ = lTrackingDir;
}

// Keeps each control where it appears now, scroll offset included: at y 200 in a box moved to -120
// it lands at 80 in a form that is the target. It no longer scrolls, and the box keeps its size.
void ucScrollAdd::RemoveFromContainer(const QList<QWidget *> &controls) {
    if (!form_)
        return;
    for (QWidget *w : controls) {
        if (!w)
            continue;
        const QPoint at = w->mapTo(form_, QPoint(0, 0));
        const bool hidden = w->isHidden();
        w->setParent(form_);
        w->move(at);
        w->setVisible(!hidden);
        w->raise();
    }
    // Raised again because the controls just placed on top could cover the bars.
    if (scrollH_)
        scrollH_->raise();
    if (scrollV_)
        scrollV_->raise();
}

bool ucScrollAdd::eventFilter(QObject *watched, QEvent *event) {
    // Wheel turns that a control inside leaves unused climb to the target and arrive here, whether
    // or not resizes are watched. With the chosen bar hidden, the turn passes on.
    if (event->type() == QEvent::Wheel && watched == wheelWidget_ && wheelDir_ != 0) {
        QScrollBar *bar = wheelDir_ == 1 ? scrollV_.data() : scrollH_.data();
        if (bar && !bar->isHidden()) {
            auto *wheel = static_cast<QWheelEvent *>(event);
            // The bar scrolls by the deltas, so the copy carries no position.
            QWheelEvent copy(QPointF(), QPointF(), wheel->pixelDelta(), wheel->angleDelta(),
                             wheel->buttons(), wheel->modifiers(), wheel->phase(),
                             wheel->inverted());
            QApplication::sendEvent(bar, &copy);
            return true;
        }
    }
    if (!watching_)
        return false;
    if (watched == form_ && event->type() == QEvent::Resize) {
        formResized();
    } else if (form_ && watched == frameOf(form_) && event->type() == QEvent::WindowStateChange) {
        // Limits are skipped while maximised and return with the normal state.
        if (frameOf(form_)->windowState() & Qt::WindowMaximized)
            relayout();
        else
            applyWindowLimits();
    } else if (watched == target_ && event->type() == QEvent::Resize) {
        // A target in the form's layout gets its new size after the form's.
        AdjustScrollBars();
    }
    // False lets the watched widgets handle their own events as well.
    return false;
}
