#pragma once

// The services of the lower layers that the main window, its menus and
// dialogs use, each behind one call site.

#include <QString>

#include <functional>

class QUrl;
class QWidget;
class Variant;

namespace shell {

// The translation of a text shown to the user.
QString translate(const QString &text);
void translateForm(QWidget *window);

// The message box: returns the button pressed (1 OK, 2 Cancel, 6 Yes, 7 No).
int box(const QString &prompt, int buttons = 0, const QString &title = QStringLiteral("Hinweis"));

// The message for a menu entry or command whose window is not built yet;
// caption is what the user chose, as shown ("Vermietung › Mietvertrag › neu").
void notAvailable(const QString &caption);
// Calls the operation of another window through the registry; a window
// not built yet says so (notAvailable with the caption) and false comes
// back.
bool callIfAvailable(const QString &window, const QString &operation, const Variant &arg,
                     const QString &caption);

// Opens a record through the window registry with an id from a list or a
// reply: only a positive whole number goes (anything else does nothing); a
// window not built yet says so.
void openById(const QString &window, const QString &operation, const QString &id);

// One server web module in a web-module window.
struct WebModuleRequest {
    QString module;
    QString action;
    bool modal = false;
    QString params;
    QString title;      // already translated
    int widthTwips = 0; // 0: the window's default size
    int heightTwips = 0;
    bool sharedWindow = false; // the single shared window instead of a new one
};
// Returns the modal window's result text.
QString showWebModule(const WebModuleRequest &request);
// The user's notepad page, from the status bar and from the to-do list.
void showNotepad();
// A web-module window showing the address ("Zantor Online").
void showExtern(const QString &address);
// Opens an http or https address in the default browser; anything else is
// refused.
bool openExternalUrl(const QUrl &url);

// The finance dashboard: the address the server names, in the default browser.
void openFinanceDashboard();

// Tests see the requests instead of real web-module windows and browsers.
void setWebModuleHookForTests(std::function<QString(const WebModuleRequest &)> hook);
void setExternHookForTests(std::function<void(const QString &address)> hook);
void setOpenUrlHookForTests(std::function<void(const QUrl &)> hook);

// Twips of the screen the main window is on (15 per pixel at 96 dpi).
int pixelToTwipsX(int pixels);
int pixelToTwipsY(int pixels);

} // namespace shell
