#pragma once

// The base of every child window of the main window.
//
//   class Lieferanten : public ZTWindow {
//       Lieferanten() : ZTWindow("Lieferanten", {10905, 4125}) { build controls; }
//       void onLoad() override { the window's load steps }
//       friend class ZTWindow;
//   };
//   ZTWindow::shared<Lieferanten>()->showWindow();  // created on first use
//   ZTWindow::fresh<Lieferanten>()->showWindow();   // a window of its own
//
// The widget lives in a QMdiSubWindow of the main window (a top-level window
// when there is none, as in some tests) and is deleted when it closes. The
// dictionary translates it once, right before onLoad(); call ensureLoaded()
// from an operation that fills the window before showing it. Easy to get
// wrong: the subclass constructor must not show anything, and a pointer kept
// past a close must be a QPointer.

#include "core/variant.h"
#include "core/windows.h"
#include "platform/widgets/forms_clear.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <map>
#include <typeindex>

class ZTWindow : public QWidget {
    Q_OBJECT
public:
    // The single shared window of type W: the open one, or a new one.
    template <class W> static W *shared() {
        QPointer<ZTWindow> &slot = sharedSlot(typeid(W));
        if (!slot)
            slot = new W();
        return static_cast<W *>(slot.data());
    }
    // The shared window of type W if one is open, else nullptr.
    template <class W> static W *sharedIfOpen() {
        return static_cast<W *>(sharedSlot(typeid(W)).data());
    }
    // A window of its own each call.
    template <class W> static W *fresh() { return new W(); }

    // Translates and runs onLoad() the first time; later calls do nothing.
    void ensureLoaded();
    bool loaded() const { return loaded_; }

    // Loads, shows inside the main window, raises and activates.
    void showWindow();
    // "load:X": a closed window opens as showWindow() opens it; an open one
    // is left as it is, not activated.
    void loadWindow();
    // Closes the window as its close box does (queryClose may refuse).
    bool closeWindow() { return frame()->close(); }
    // The frame that is shown and moved: the sub-window, or this widget.
    QWidget *frame();
    QMdiSubWindow *subWindow() const { return sub_.data(); }

    // Starting size in twips (15 per pixel at 96 dpi); the layout may ask
    // for more, never less.
    QSize twipsSize() const { return twips_; }
    // The frame's size when it opens, before the area shrinks it to fit:
    // the twips size grown to what the layout and the frame need.
    QSize openingSize() const;
    void setTwipsSize(QSize twips);
    // A window whose border the user may not drag.
    void setFixedBorder(bool fixed) { fixedBorder_ = fixed; }
    // A window that shows its designed texts: its load skips the translation.
    void setTranslateOnLoad(bool translate) { translateOnLoad_ = translate; }

    // Registers an opener or operation under a name of the window contract.
    // "new:X" makes a fresh W for every call, any other name uses the shared W
    // ("load:X" leaves an open one as it is). fn runs after the window was
    // loaded; with no fn, the opener only shows it.
    template <class W>
    static void registerOpener(const QString &name, std::function<void(W *)> fn = {}) {
        const bool isFresh = name.startsWith(QLatin1String("new:"));
        const bool load = name.startsWith(QLatin1String("load:"));
        windows::registerOpener(name, [isFresh, load, fn] {
            if (load && sharedIfOpen<W>())
                return;
            W *w = isFresh ? fresh<W>() : shared<W>();
            w->ensureLoaded();
            if (fn)
                fn(w);
            else if (load)
                w->loadWindow();
            else
                w->showWindow();
        });
    }
    template <class W>
    static void registerOperation(const QString &name, const QString &operation,
                                  windows::ArgKind kind,
                                  std::function<void(W *, const Variant &)> fn) {
        const bool isFresh = name.startsWith(QLatin1String("new:"));
        windows::registerOperation(name, operation, kind, [isFresh, fn](const Variant &arg) {
            W *w = isFresh ? fresh<W>() : shared<W>();
            w->ensureLoaded();
            fn(w, arg);
        });
    }

signals:
    // After the window was closed for good (its widget is deleted next).
    void closed();

protected:
    // objectName is the window's name in the window contract.
    ZTWindow(const QString &objectName, QSize twips, QWidget *parent = nullptr);

    // The window's load steps, after the translation.
    virtual void onLoad() {}
    // Each time the window becomes the active one. It moves nothing: a window
    // the user comes back to, or that a closed picker hands back, stays
    // where and as it was.
    virtual void onActivate() {}
    // Each time the program shows the window (showWindow): where the
    // window's own rules put it. It is kept whole inside the area afterwards.
    virtual void placeOnShow() {}
    // The window keeps a picture of its controls right after its load...
    void keepFreshState() { keepsFresh_ = true; }
    // ... and "Neu" returns every control to it (the defaults its load
    // set stay, nothing of a record shown since).
    void restoreFreshState(const QList<QWidget *> &leave = {}) { fresh_.restore(this, leave); }
    // Asked before closing; false keeps the window open.
    virtual bool queryClose() { return true; }
    // The window is closing; it is deleted right after.
    virtual void onUnload() {}

    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    static QPointer<ZTWindow> &sharedSlot(std::type_index type);
    void embed();
    // The focus into the shown window when it is nowhere in it.
    void keepFocus();
    QSize neededSize() const;
    void growToLayout();

    QPointer<QMdiSubWindow> sub_;
    QSize twips_;
    bool loaded_ = false;
    bool embedded_ = false;
    bool growPending_ = false;
    bool fixedBorder_ = false;
    bool translateOnLoad_ = true;
    bool keepsFresh_ = false;
    forms::FreshState fresh_;
};
