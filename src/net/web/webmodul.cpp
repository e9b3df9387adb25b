/*
 * Shows server pages in a top-level window, either framed or as a borderless popup. A call sets
 * the frame, hides the window, loads the page, applies position and size, and then shows the
 * window or waits for it modally. The popup flag is shared with the focus handlers, which close a
 * popup once the user turns to another window.
 */
#include "net/web/webmodul.h"

#include <QApplication>
#include <QPointer>

namespace {
// Null again once the window has been closed and deleted, so instance() then makes a new one.
QPointer<WebModul> &shared() {
    static QPointer<WebModul> window;
    return window;
}
int pixels(double twips) {
    // 15 twips make a pixel at 96 dpi: 4000 twips give 267 pixels.
    return qRound(twips / 15.0);
}
} // namespace

WebModul::WebModul()
    : WebModuleBase(Variety::TopLevel) {
    setObjectName(QStringLiteral("WebModul"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrame(false);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { closeIfPopupLostFocus(now); });
}

WebModul::~WebModul() = default;

WebModul *WebModul::instance() {
    if (!shared())
        shared() = new WebModul();
    return shared();
}

WebModul *WebModul::create() {
    return new WebModul();
}

Variant WebModul::showWebModule(const QString &module, const QString &action, bool modal,
                                const QString &params, const QString &title, const Variant &width,
                                const Variant &height, const Variant &postData,
                                const Variant &hideBorder, const Variant &top,
                                const Variant &left) {
    // Tells after the load whether this window still exists, since closing deletes it; if it is
    // gone, no member may be touched.
    QPointer<WebModul> self(this);
    popup_ = !hideBorder.isEmptyOrNull() && hideBorder.toBool();
    // Before the load: new flags make a new native window, and a page that
    // loaded into the old one stays grey.
    setFrame(popup_);
    hideWindow();
    loadModule(module, action, params, postData);
    if (!self)
        return {};
    // Without a position the window system places it.
    if (!top.isEmptyOrNull() || !left.isEmptyOrNull()) {
        // Starts from the current position, so a call that gives only top or only left keeps the
        // other coordinate.
        QPoint pos = this->pos();
        if (!top.isEmptyOrNull())
            pos.setY(pixels(top.toDouble()));
        if (!left.isEmptyOrNull())
            pos.setX(pixels(left.toDouble()));
        move(pos);
    }
    applySize(width, height, !popup_, 40, 50);
    if (popup_)
        browserTwips_.rwidth() -= 200;
    // The popup wins over modal: a borderless window is shown without waiting and returns an empty
    // value even when modal is true.
    if (popup_ || !modal) {
        setModal(false);
        showWindow();
        repaint();
        setWindowTitle(title);
        return {};
    }
    setWindowTitle(title);
    return Variant(waitModal());
}

// Changing the flags of a window hides it and makes a new native window, so they are set only when
// they differ.
void WebModul::setFrame(bool borderless) {
    const Qt::WindowFlags flags =
        borderless ? Qt::Window | Qt::FramelessWindowHint
                   : Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    // Qt adds hints of its own: compare only what we set.
    if ((windowFlags() & flags) != flags ||
        windowFlags().testFlag(Qt::FramelessWindowHint) != borderless)
        setWindowFlags(flags);
}

void WebModul::showWebModulePostData(const QString &module, const QString &action,
                                     const QString &getParams, const QString &postParams,
                                     const QString &title, const Variant &width,
                                     const Variant &height) {
    // A height below 50 is replaced by the last window height plus 10: with 4000 stored, 30
    // becomes 4010.
    const Variant h = height.toDouble() < 50 ? Variant(windowTwips_.height() + 10) : height;
    showWebModule(module, action, false, getParams, title, width, h, Variant(postParams));
}

void WebModul::showWindow() {
    applyGeometry();
    show();
    raise();
    activateWindow();
}

void WebModul::hideWindow() {
    hide();
}

bool WebModul::event(QEvent *event) {
    if (event->type() == QEvent::WindowDeactivate && popup_ && isVisible()) {
        // The base class sees the event before close(), which sets off the window's deletion.
        const bool handled = QWidget::event(event);
        close();
        return handled;
    }
    return QWidget::event(event);
}

// Focus moving within the popup has this window as its window() and is ignored, as is a null
// widget. The visibility test keeps a popup hidden for loading from being closed.
void WebModul::closeIfPopupLostFocus(QWidget *now) {
    if (popup_ && isVisible() && now && now->window() != this)
        close();
}
