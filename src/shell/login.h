#pragma once

// The login dialog: server list, user name and password, the seven
// interface languages, the chosen server's login page, and the login
// exchange that sets the session up and hands over to the start-up.

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class WebView;
struct ServerEntry;

class login : public QDialog {
    Q_OBJECT
public:
    // The dialog's one instance, made anew after it was closed.
    static login *instance();
    static login *existingInstance();
    // Registers the opener "login" and the operation ("login",
    // "processLogin") for the layers below (the web modules' re-login).
    static void registerWindows();

    // One login attempt. The caller has set serverHost to serverFQDN and
    // passwordHash to the MD5 of the password. Without selectedServerEntry
    // (re-login from a web page) the server list is left alone.
    void processLogin(const QString &strUser, const QString &strPassword, const QString &serverFQDN,
                      std::optional<int> selectedServerEntry = std::nullopt);
    // Reads the settings into the controls again (also after the server list
    // dialog saved).
    void Form_Load();
    // An empty note hides the status line.
    void setStatus(const QString &note);

    // Captions of the given language index; the window caption too.
    void applyCaptions(int language);

    // Shows the password page (module "MitarbeiterController") modally and
    // returns when it is closed. Tests replace it; an empty hook restores it.
    using PasswordPageHook = std::function<void(const QString &module, const QString &action,
                                                const QString &params, const QString &title)>;
    static PasswordPageHook setPasswordPageHook(PasswordPageHook hook);

    WebView *browser() const { return WebBrowser1; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    login();
    void buildControls();
    void fitToCaptions();
    void serverChosen(int entry, bool integrated);
    void showLoginPage(const QString &address, bool integrated);
    void hideBrowser();
    void anmelden();
    void openServerList();
    void offerDemoServer(const QList<ServerEntry> &list);
    // The address of entry n of the chooser; empty for none.
    QString entryAddress(int entry) const;

    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label1[4] = {};
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QComboBox *servs = nullptr;
    QComboBox *selLanguage = nullptr;
    QCheckBox *Check1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command3 = nullptr;
    QFrame *Frame1 = nullptr;
    WebView *WebBrowser1 = nullptr; // made when a login page is first shown
    QLabel *statustext = nullptr;
    int demoEntry_ = -1; // the demo server's entry of this run, not in the list
    QString demoAddress_;
    bool loading_ = false;
    bool loggingIn_ = false; // the exchange lets events run: no second Anmelden meanwhile
};
