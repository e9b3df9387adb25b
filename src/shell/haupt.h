#pragma once

#include "core/bigarray.h"
#include "core/haupt_iface.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <functional>
#include <vector>

class MainMenu;
class PopupMenus;
class QLabel;
class QMdiArea;
class QTimer;

// A command handed over by a later start of the program ("zt:show:fahrzeug 42").
struct HandoffCommand {
    enum class Result {
        NoMatch,   // no keyword matches: nothing opens
        BadNumber, // a keyword matches but the number is missing or not a positive id
        Ok
    };
    Result result = Result::NoMatch;
    QString window;    // registry name of the target window
    QString operation; // registry operation on it
    QString caption;   // what it does, as a message names it
    qint64 id = 0;
};

// The main window: the parent of every other window of the program.
class Haupt : public QMainWindow, public HauptInterface {
    Q_OBJECT
public:
    explicit Haupt(QWidget *parent = nullptr);
    ~Haupt() override;

    // The load steps that need the command line. False: another instance
    // took the command over and this one must end at once.
    bool load(const QString &commandLine);

    static QString versionText();
    static HandoffCommand parseHandoff(const QString &value);

    QMdiArea *mdiArea() const { return mdi_; }
    QTimer *externalListenerTimer() const { return listener_; }
    MainMenu *mainMenu() const { return menu_; }
    // One tick of the hand-off timer.
    void externalListenerTick();
    // Closes every other window as the end of the program does, after the
    // program's close question when one is open; each window may still keep
    // itself open. False when the user or a window kept one open. The main
    // window and the session stay.
    bool closeOtherWindows();

    // Tests stand in for the process list.
    static void setInstanceCheckForTests(std::function<bool()> check);

    QWidget *widget() override { return this; }
    void setStatusPanel(int panel, const QString &text) override;
    QString statusPanel(int panel) const override;
    QString tag() const override { return tag_; }
    void setTag(const QString &text) override { tag_ = text; }

    void ChildModal(QWidget *child, bool modal, bool notifyMdiMain = true,
                    bool appModal = true) override;
    bool childModalActive() const override { return childModal_; }

    void setMenuResponse(const Variant &responseArray) override;
    Variant getMenuResponse() const override;
    void setSelectorEntries(const QList<QPair<QString, QString>> &entries) override;
    QMenu *popupMenu(const QString &name) const override;
    void showPopupMenu(const QString &name) override;

    QAction *menuItem(const QString &name) const override;
    void setMenuVisible(const QString &name, bool visible) override;

    void setInitProcess(const QString &text) override;
    void setStartPanelVisible(bool visible) override;
    void startExternalListener() override;
    void setMousePointer(int pointer) override;
    QIcon imageListIcon(const QString &key) const override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStartPanel();
    void buildStatusBar();
    void showDate();
    void centreStartTexts();
    void statusPanelClicked(int panel);
    bool closeWithoutQuestion() const;
    void closeEverything();
    void bringToFront();
    void registerShellWindows();

    QMdiArea *mdi_ = nullptr;
    QWidget *initZantor_ = nullptr;
    QLabel *initProcessLabel_ = nullptr;
    QLabel *initProcess_ = nullptr;
    std::vector<QLabel *> panels_;
    static constexpr int kStatusRepaintMs = 250;
    QElapsedTimer statusPainted_; // since a status panel was last painted
    QTimer *listener_ = nullptr;
    MainMenu *menu_ = nullptr;
    PopupMenus *popups_ = nullptr;
    QString tag_;
    BigArray menuResponse_; // one value, under the empty key
    bool childModal_ = false;
    bool closing_ = false;
};
