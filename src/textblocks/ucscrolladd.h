#pragma once

// A scroll container a window places on itself to make the widgets of a
// target (the window itself, or a frame on it) scroll:
//
//     auto *scroll = new ucScrollAdd(this);        // named "ucScrollAdd1"
//     ... place the rows with their positions ...
//     scroll->AddScroll(this);                      // rows move into the content box
//
// AddScroll moves the target's direct child widgets, positions kept, into a
// content box that is as large as they reach (lowest bottom + 15 px, the
// rightmost edge), adds a vertical and a horizontal bar and a corner cover,
// and from then on watches the target's window: a resize or maximising lays
// the bars out again. Scrolling moves the whole box (bar value = minus its
// top or left). Everything is in pixels. Easy to get wrong: a second
// AddScroll only lays the bars out again; widgets added to the target later
// are neither moved nor measured. Widgets inside a frame on the target move
// with the frame and are not measured on their own.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QScrollBar>

class ucScrollAdd : public QWidget {
    Q_OBJECT
public:
    explicit ucScrollAdd(QWidget *parent, const QString &name = QStringLiteral("ucScrollAdd1"));
    ~ucScrollAdd() override;

    // 0: each bar when needed; 1: never a horizontal bar; 2: never a vertical
    // bar; any other value acts as 0. Setting it lays nothing out.
    int AutoScrollbars = 0;
    // Thickness of both bars and edge of the cover.
    int ScrollBarSizePX = 15;
    int ScrollBarSize() const { return ScrollBarSizePX; }

    // The content box's size, 0 while there is none. Setting it applies the
    // minimum, then the maximum (the maximum wins when they cross; -1 is no
    // limit), and lays the bars out when the size changed.
    int ContainerW() const;
    int ContainerH() const;
    void setContainerW(int value);
    void setContainerH(int value);
    int ContainerMinW() const { return minW_; }
    int ContainerMaxW() const { return maxW_; }
    int ContainerMinH() const { return minH_; }
    int ContainerMaxH() const { return maxH_; }
    void setContainerMinW(int value);
    void setContainerMaxW(int value);
    void setContainerMinH(int value);
    void setContainerMaxH(int value);

    void AddScroll(QWidget *target);
    void AdjustScrollBars();
    // Raises maxBottom and maxRight to the lowest bottom (+ 15 px) and the
    // rightmost edge of the target's widgets; with changeContainer they move
    // into the content box.
    void CalcContainerContentSize(int &maxBottom, int &maxRight, bool changeContainer);

    // The form's smallest and largest size, imposed only when both minimums
    // (and, for the largest, both maximums) are 0 or more; starts the watch.
    void ResizeWindowLimit(int MinWidthPX, int MinHeightPX, int MaxWidthPX, int MaxHeightPX);
    // With both paddings 0 or more, a target that is not the form is stretched
    // to the form's inner edges on every resize; starts the watch.
    void ResizeTargetOnFormResize(int PaddingBotPX, int PaddingRightPX);
    // 1: wheel turns over the target move the vertical bar; 2: over the
    // horizontal bar's parent, the horizontal one; anything else stops it.
    void TrackMouseWheel(int lTrackingDir);
    // Puts the widgets back onto the form, in front.
    void RemoveFromContainer(const QList<QWidget *> &controls);
    // The window that holds the object.
    static QWidget *pFindFormObj(QWidget *object);

    void StartSubclassing();
    void StopSubclassing();

    QWidget *content() const { return container_; }
    QScrollBar *verticalBar() const { return scrollV_; }
    QScrollBar *horizontalBar() const { return scrollH_; }
    QWidget *cover() const { return cover_; }

signals:
    void ScrollV(int value);
    void ScrollH(int value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();
    void applyWindowLimits();
    void formResized();
    static void configureBar(QScrollBar *bar, int range, int view, int box);

    QString displayName_;
    QPointer<QWidget> target_;
    QPointer<QWidget> form_;
    QPointer<QWidget> container_;
    QPointer<QScrollBar> scrollV_;
    QPointer<QScrollBar> scrollH_;
    QPointer<QWidget> cover_;
    QPointer<QWidget> wheelWidget_;

    int minW_ = -1;
    int minH_ = -1;
    int maxW_ = -1;
    int maxH_ = -1;
    int minWidthPX_ = -1;
    int minHeightPX_ = -1;
    int maxWidthPX_ = -1;
    int maxHeightPX_ = -1;
    int paddingBotPX_ = -1;
    int paddingRightPX_ = -1;
    bool hookStarted_ = false;
    bool watching_ = false;
    bool barsAdjusted_ = false;
    int wheelDir_ = 0;
};
