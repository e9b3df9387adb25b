#pragma once

// The web-module window of its own: it can show while the main window is
// hidden (the login's password dialogs) and as a borderless popup at a screen
// position that closes when it loses the focus.

#include "net/web/webmodulebase.h"

class WebModul : public WebModuleBase {
    Q_OBJECT
public:
    static WebModul *instance();
    static WebModul *create();
    ~WebModul() override;

    // hideBorder true: a popup, never modal. top and left in twips.
    Variant showWebModule(const QString &module, const QString &action, bool modal,
                          const QString &params, const QString &title, const Variant &width = {},
                          const Variant &height = {}, const Variant &postData = {},
                          const Variant &hideBorder = {}, const Variant &top = {},
                          const Variant &left = {});
    void showWebModulePostData(const QString &module, const QString &action,
                               const QString &getParams, const QString &postParams,
                               const QString &title, const Variant &width, const Variant &height);

    bool isPopup() const { return popup_; }

protected:
    void showWindow() override;
    void hideWindow() override;
    QWidget *frameWidget() override { return this; }
    bool event(QEvent *event) override;

private:
    WebModul();
    // The ordinary sizable frame with its buttons, or none for a popup.
    void setFrame(bool borderless);
    void closeIfPopupLostFocus(QWidget *now);
};
