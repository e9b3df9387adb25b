#pragma once

// The web-module window inside the main window: server pages, outside
// addresses and warning pages, optionally as a modal wait for a result the
// page sets.

#include "net/web/webmodulebase.h"

#include <QPointer>

class QMdiSubWindow;

class OnlineModul : public WebModuleBase {
    Q_OBJECT
public:
    // The shared window, created on first use and gone when it is closed.
    static OnlineModul *instance();
    // A window for one call; it deletes itself when closed.
    static OnlineModul *create();

    // The Result text after a modal wait, an empty value otherwise.
    Variant showWebModule(const QString &module, const QString &action, bool modal,
                          const QString &params, const QString &title, const Variant &width = {},
                          const Variant &height = {}, const Variant &postData = {});
    void showWebModulePostData(const QString &module, const QString &action,
                               const QString &getParams, const QString &postParams,
                               const QString &title, const Variant &width, const Variant &height);
    // In the user's own browser (http and https only); this window stays hidden.
    void openExternalUrl(const Variant &address);

protected:
    void showWindow() override;
    void hideWindow() override;
    QWidget *frameWidget() override;

private:
    OnlineModul();
    // Inside the main window's MDI area when there is one, else a window of
    // its own with a close box.
    void embed();

    QPointer<QMdiSubWindow> sub_;
};
