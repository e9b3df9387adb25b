/*
 * Drives the main window through Qt calls and mouse clicks and checks what the user would meet:
 * the question on closing, what a modal child window disables, what clicks on the status bar
 * request, and how often a status text is painted. An answer is queued in ZTBoxAnswers before the
 * action, and the boxes that came up are read back from it afterwards. Web pages asked for are
 * read from webRequests. session() and settingsStore() hold state that the window reads while it
 * acts, so a test sets them before the action, and several tests put a value back when they are
 * done.
 */
#include "haupt_fixture.h"

#include "core/zttranslator.h"
#include "net/translationreport.h"
#include "net/ztconsumer.h"
#include "support/clientservice.h"
#include "support/recorded.h"
#include "support/shownwindows.h"
#include "support/standin_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

TEST_F(HauptTest, CaptionCarriesTheVersionAndTheTimerStartsOff) {
    EXPECT_EQ(haupt->windowTitle(), QStringLiteral("Zantor 7.19.1"));
    EXPECT_FALSE(haupt->externalListenerTimer()->isActive());
    // The interval of 1000 ms is set before the timer runs; startExternalListener only has to
    // start it.
    EXPECT_EQ(haupt->externalListenerTimer()->interval(), 1000);
    haupt->startExternalListener();
    EXPECT_TRUE(haupt->externalListenerTimer()->isActive());
    EXPECT_EQ(mainWindow(), haupt.get());
}

TEST_F(HauptTest, CloseQuestionAndWhenItIsSkipped) {
    // The question depends on three inputs: a quit already requested, a mandant being logged in,
    // and the TerminalMode setting. Of the setting's values tried here, "1" skips the question,
    // while "0" and the non-numeric "ja" count as off.
    struct Case {
        const char *what;
        bool quitRequested;
        const char *mandant;
        const char *terminalMode; // nullptr: not set
        // Queued in each row, also where no box is expected. Those rows use vbCancel, so a
        // question asked by mistake would also keep the window open and break the check on closed.
        int answer;
        bool asked;
        bool closed;
    } cases[] = {
        {"update ends the program", true, "Muster GmbH", nullptr, ZTBox::vbCancel, false, true},
        {"nobody logged in", false, "", nullptr, ZTBox::vbCancel, false, true},
        {"terminal mode", false, "Muster GmbH", "1", ZTBox::vbCancel, false, true},
        {"terminal mode 0", false, "Muster GmbH", "0", ZTBox::vbOK, true, true},
        {"terminal mode not numeric", false, "Muster GmbH", "ja", ZTBox::vbOK, true, true},
        {"user cancels", false, "Muster GmbH", nullptr, ZTBox::vbCancel, true, false},
        {"user confirms", false, "Muster GmbH", nullptr, ZTBox::vbOK, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each row, because a closed one would carry its state into the next
        // case.
        Haupt window;
        window.show();
        session().quitRequested = c.quitRequested;
        session().mandantName = QString::fromUtf8(c.mandant);
        // A row without a value has to delete the setting, otherwise "ja" from the row before
        // would still be stored when "user cancels" runs.
        if (c.terminalMode)
            saveSetting(QStringLiteral("Options"), QStringLiteral("TerminalMode"),
                        QString::fromUtf8(c.terminalMode));
        else
            deleteSetting(QStringLiteral("Options"), QStringLiteral("TerminalMode"));
        // Created anew in each row, so asked() counts the boxes of this row alone.
        ZTBoxAnswers answers;
        answers.push(c.answer);

        EXPECT_EQ(window.close(), c.closed);
        // Has to be an ASSERT: the lines below index asked()[0], which does not exist when no box
        // came up.
        ASSERT_EQ(answers.asked().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(answers.asked()[0].text,
                      QStringLiteral("Wollen Sie Zantor wirklich beenden?"));
            EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Beenden"));
            EXPECT_EQ(answers.asked()[0].buttons, int(ZTBox::vbOKCancel));
        }
        // A completed close leaves the flag set, also when the user confirmed and it was false
        // before. A cancelled close leaves it false, so the next attempt asks again.
        EXPECT_EQ(session().quitRequested, c.closed);
        EXPECT_EQ(window.isVisible(), !c.closed);
        // The rows set the flag themselves at the top; this reset matters after the last one,
        // which ends with a completed close and so with the flag set.
        session().quitRequested = false;
    }
}

TEST_F(HauptTest, AMainWindowShownAgainAfterItClosedAsksAgain) {
    // The login shows the main window again after a failed update.
    haupt->show();
    // With the flag set, the first close goes through without a question, as in the first row of
    // the table above.
    session().quitRequested = true;
    ASSERT_TRUE(haupt->close());
    // If the flag stayed set, the second close would skip the question for that reason and the
    // test would say nothing about the window shown again.
    session().quitRequested = false;
    haupt->show();

    ZTBoxAnswers answers;
    answers.push(ZTBox::vbCancel);
    EXPECT_FALSE(haupt->close());
    EXPECT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE(haupt->isVisible());
}

TEST_F(HauptTest, ClosingGoesOnToEveryOtherWindow) {
    haupt->show();
    auto *child = new QWidget;
    child->setAttribute(Qt::WA_DeleteOnClose);
    haupt->mdiArea()->addSubWindow(child)->show();
    // Has no parent and is not in the MDI area, so the close has to reach it as a separate
    // top-level window. It lives on the stack and therefore must not get WA_DeleteOnClose as child
    // does; it is hidden, not deleted.
    QWidget loose;
    loose.show();
    ZTBoxAnswers answers;
    answers.push(ZTBox::vbOK);
    EXPECT_TRUE(haupt->close());
    EXPECT_TRUE(haupt->mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(loose.isVisible());
    EXPECT_TRUE(session().quitRequested);
}

// Puts two child windows into the MDI area and a separate top-level window beside them, so that a
// test can tell which of the three a modal child locks.
class ChildModalTest : public HauptTest {
protected:
    void SetUp() override {
        // Googletest calls just this override, so the base set-up runs because it is called here,
        // and it comes before haupt is used.
        HauptTest::SetUp();
        haupt->show();
        child = new QWidget;
        other = new QWidget;
        childSub = haupt->mdiArea()->addSubWindow(child);
        otherSub = haupt->mdiArea()->addSubWindow(other);
        childSub->show();
        otherSub->show();
        dialog.show();
    }
    // addSubWindow puts child and other under sub-windows of the MDI area, which then own them;
    // these pointers are for looking, not for deleting.
    QWidget *child = nullptr;
    QWidget *other = nullptr;
    QMdiSubWindow *childSub = nullptr;
    QMdiSubWindow *otherSub = nullptr;
    QWidget dialog; // a window of its own above the main window
};

TEST_F(ChildModalTest, AppModalDisablesMenusAndOtherWindowsAndEndsForAll) {
    // A mix on purpose: entries of the menu bar together with items of the popup menus picmenu,
    // Selector and mautmenu1. All are found through menuItem, and the lock has to cover them all.
    const char *items[] = {"verwaltung", "kunden",           "globalConfig", "fenster",
                           "pic_delete", "SelectBoxMenu(0)", "owner"};
    haupt->ChildModal(child, true, true, true);
    EXPECT_TRUE(haupt->childModalActive());
    for (const char *name : items)
        EXPECT_FALSE(haupt->menuItem(QString::fromUtf8(name))->isEnabled()) << name;
    EXPECT_TRUE(childSub->isEnabled());
    EXPECT_TRUE(child->isEnabled());
    EXPECT_FALSE(otherSub->isEnabled());
    EXPECT_FALSE(dialog.isEnabled());
    // The main window itself must stay enabled, because Qt disables the children of a disabled
    // widget and the modal child would be locked along with the rest.
    EXPECT_TRUE(haupt->isEnabled());
    // otherSub was shown after childSub, so this checks that ChildModal itself activates the modal
    // window.
    EXPECT_EQ(haupt->mdiArea()->activeSubWindow(), childSub);

    // A menu entry does nothing while the child is modal.
    int opened = 0;
    windows::registerOpener(QStringLiteral("kundenform"), [&] { ++opened; });
    trigger("kunden");
    EXPECT_EQ(opened, 0);

    haupt->ChildModal(child, false, true, true);
    EXPECT_FALSE(haupt->childModalActive());
    for (const char *name : items)
        EXPECT_TRUE(haupt->menuItem(QString::fromUtf8(name))->isEnabled()) << name;
    // Also an entry that was disabled before ("nicht verfügbar", once shown).
    QAction *nv = haupt->menuItem(QStringLiteral("nv"));
    // Qt reports a hidden action as disabled, so the entry has to be visible before its enabled
    // state tells anything.
    nv->setVisible(true);
    EXPECT_TRUE(nv->isEnabled());
    EXPECT_TRUE(otherSub->isEnabled());
    EXPECT_TRUE(dialog.isEnabled());
    // The same opener now runs, which shows that the zero above came from the lock and not from a
    // missing registration.
    trigger("kunden");
    EXPECT_EQ(opened, 1);
}

TEST_F(ChildModalTest, WithoutAppModalOnlyOtherChildWindowsAreDisabled) {
    // The second argument switches the mode on or off, and the last one extends it to the whole
    // program. With false there, the lock stays inside the MDI area: menus and separate windows
    // remain usable.
    haupt->ChildModal(child, true, true, false);
    EXPECT_FALSE(otherSub->isEnabled());
    EXPECT_TRUE(childSub->isEnabled());
    EXPECT_TRUE(haupt->menuItem(QStringLiteral("kunden"))->isEnabled());
    EXPECT_TRUE(dialog.isEnabled());
    haupt->ChildModal(child, false, true, false);
    EXPECT_TRUE(otherSub->isEnabled());
}

TEST_F(HauptTest, StatusPanelClicksOpenNotepadAndUserAccount) {
    settingsStore().set(QStringLiteral("User:mitarbeiterid"), QStringLiteral("17"));
    haupt->show();
    // A failed ASSERT in here leaves the lambda, not the test; the checks on the number of
    // requests then catch the missing click.
    const auto click = [&](int panel) {
        auto *label = haupt->findChild<QLabel *>(QStringLiteral("StatusBar1_Panel%1").arg(panel));
        ASSERT_NE(label, nullptr);
        QTest::mouseClick(label, Qt::LeftButton);
    };
    // Panels 1, 2 and 4 have no action of their own, so clicking them must leave the list of
    // requests empty.
    click(1);
    click(2);
    click(4);
    EXPECT_TRUE(webRequests.isEmpty());

    click(5);
    ASSERT_EQ(webRequests.size(), 1);
    EXPECT_EQ(recorded::at(webRequests, 0).module, QStringLiteral("MerklisteController"));
    EXPECT_EQ(recorded::at(webRequests, 0).action, QStringLiteral("doEdit"));
    EXPECT_TRUE(recorded::at(webRequests, 0).modal);
    EXPECT_EQ(recorded::at(webRequests, 0).params, QStringLiteral("object=notizblock&id_object=1"));
    EXPECT_EQ(recorded::at(webRequests, 0).title, QStringLiteral("Notizblock"));
    // 500 pixels are 7500 twips at 96 dpi, 15 to the pixel. The expected value goes through the
    // same conversion, so the check does not depend on the screen.
    EXPECT_EQ(recorded::at(webRequests, 0).widthTwips, shell::pixelToTwipsX(500));
    EXPECT_EQ(recorded::at(webRequests, 0).heightTwips, shell::pixelToTwipsY(500));

    click(3);
    ASSERT_EQ(webRequests.size(), 2);
    EXPECT_EQ(recorded::at(webRequests, 1).module, QStringLiteral("MitarbeiterController"));
    EXPECT_EQ(recorded::at(webRequests, 1).action, QStringLiteral("doUserEdit"));
    EXPECT_FALSE(recorded::at(webRequests, 1).modal);
    EXPECT_EQ(recorded::at(webRequests, 1).params,
              QStringLiteral("enableMandant=1&mitarbeiterid=17"));
    EXPECT_EQ(recorded::at(webRequests, 1).title, QStringLiteral("Benutzerkonto bearbeiten"));
    EXPECT_EQ(recorded::at(webRequests, 1).widthTwips, 0);
    settingsStore().set(QStringLiteral("User:mitarbeiterid"), Variant());
}

TEST_F(HauptTest, UserAccountPanelOpensOnlyForAWellFormedEmployeeId) {
    haupt->show();
    auto *label = haupt->findChild<QLabel *>(QStringLiteral("StatusBar1_Panel3"));
    ASSERT_NE(label, nullptr);
    // The id becomes part of a query string, where "17&enableMandant=0" would add a second
    // parameter. It therefore has to be a whole number above zero; blanks around it are dropped,
    // so " 17 " gives 17.
    const struct {
        const char *id;
        const char *params; // nullptr: nothing opens
    } cases[] = {
        {"17", "enableMandant=1&mitarbeiterid=17"},
        {" 17 ", "enableMandant=1&mitarbeiterid=17"},
        {"17&enableMandant=0", nullptr},
        {"", nullptr},
        {"0", nullptr},
        {"-3", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        // Emptied for each row, so that index 0 below is the request of this click.
        webRequests.clear();
        settingsStore().set(QStringLiteral("User:mitarbeiterid"), QString::fromUtf8(c.id));
        QTest::mouseClick(label, Qt::LeftButton);
        ASSERT_EQ(webRequests.size(), c.params ? 1 : 0);
        if (c.params)
            EXPECT_EQ(recorded::at(webRequests, 0).params, QString::fromUtf8(c.params));
    }
    settingsStore().set(QStringLiteral("User:mitarbeiterid"), Variant());
}

TEST_F(HauptTest, StartTextsAreCentred) {
    haupt->show();
    auto *label = haupt->findChild<QLabel *>(QStringLiteral("initProcessLabel"));
    auto *step = haupt->findChild<QLabel *>(QStringLiteral("initProcess"));
    haupt->resize(1000, 700);
    // Lets pending resize and layout events run before the positions are read.
    QApplication::processEvents();
    EXPECT_EQ(label->x(), haupt->width() / 2 - label->width() / 2);
    // The second label takes over the left edge of the first and is not centred by its own width.
    EXPECT_EQ(step->x(), label->x());
    EXPECT_EQ(label->text(), QStringLiteral("Bitte warten..."));
}

} // namespace

namespace {

TEST_F(HauptTest, SharedIconsByKey) {
    for (const char *key : {"bookmark", "bookmark_greyed", "print", "calender_delete", "car_add"})
        EXPECT_FALSE(haupt->imageListIcon(QString::fromUtf8(key)).isNull()) << key;
    // A key without a picture gives a null icon, even if it begins like a known one.
    EXPECT_TRUE(haupt->imageListIcon(QStringLiteral("Bookmark_unbekannt")).isNull());
}

} // namespace

namespace {

TEST_F(HauptTest, EveryToolbarGetsTheProgramBackground) {
    ASSERT_TRUE(haupt->load(QString()));
    // A window unrelated to haupt, so the colour can reach its toolbar only if the background
    // applies to the whole program. It is created after load, which has to succeed first.
    QWidget window;
    auto *bar = new QToolBar(&window);
    bar->resize(200, 30);
    window.resize(200, 30);
    window.show();
    const QImage image = bar->grab().toImage();
    // The middle of the 200 by 30 bar, away from borders and the handle.
    EXPECT_EQ(image.pixelColor(100, 15), QColor(220, 235, 252));
}

} // namespace

namespace {

// Closing with the server down: the terms the dictionary lacks cannot be
// reported, and that is no reason for a box before the question.
TEST_F(HauptTest, ServerDownAtCloseAsksOnlyTheQuestion) {
    StandInServer gone;
    // Started just to get a host and port, and stopped before use, so that requests go to an
    // address where this server no longer answers.
    gone.start();
    session().serverHost = gone.hostPort();
    gone.stop();
    auto translator = std::make_shared<ZTTranslator>();
    // Knows a single term, which leaves the other texts of the window as missing terms to report.
    ASSERT_TRUE(translator->setTranslations(
        {{Variant(QStringLiteral("Benutzer")), Variant(QStringLiteral("Benutzer"))}}));
    session().translator = translator;
    // Swapped in after the ASSERT above and put back before the one below, so a failing ASSERT
    // cannot leave the test with the reporter still installed.
    const auto previous = ZTTranslator::setMissingTermReporter(&reportMissingTerms);
    ShownWindows shown;
    ZTBoxAnswers answers;
    answers.push(ZTBox::vbCancel);
    haupt->show();
    EXPECT_FALSE(haupt->close());
    ZTTranslator::setMissingTermReporter(previous);
    session().translator.reset();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(shown.errors.empty()) << shown.errors.front().text.toStdString();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, QStringLiteral("Wollen Sie Zantor wirklich beenden?"));
}

} // namespace

namespace {

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so a counter on the stack
    // needs no removal.
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget is still painted while it is being counted.
        return false;
    }
    int paints = 0;
};

TEST_F(HauptTest, StatusTransferTextPaintsOncePerChangeNotPerRequestPhase) {
    StandInServer server;
    server.start();
    ClientService service(server);
    service.on("KundenController", "doList", ztreply::rows({{{"id", "1"}}}));
    session().serverHost = server.hostPort();
    haupt->show();
    // Before the window is exposed no regular painting takes place, and the first paints would
    // fall into the measurement.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(haupt.get()));
    auto *panel = haupt->findChild<QLabel *>(QStringLiteral("StatusBar1_Panel2"));
    ASSERT_TRUE(panel);
    // A quiet moment: nothing painted the bar for a while.
    QTest::qWait(300);
    PaintCounter counter(panel);

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 3; ++i) {
        ZTConsumer c;
        c.initializeAction(session().serverHost, "KundenController", "doList");
        c.process();
        ASSERT_TRUE(c.hasData);
    }
    // Three requests of three phases each: the first change shows at once,
    // the rest wait for the event loop (one more paint for every quarter
    // second the requests took, so that a long transfer shows progress).
    EXPECT_GE(counter.paints, 1);
    // Integer division: 100 ms allow 1 paint, 600 ms allow 1 + 2 = 3. Slow machines thus get a
    // higher limit instead of a failure.
    EXPECT_LE(counter.paints, 1 + int(clock.elapsed() / 250));
    EXPECT_EQ(haupt->statusPanel(2), QStringLiteral("OK"));

    const int before = counter.paints;
    QApplication::processEvents();
    // However many changes were held back, the event loop turns them into one paint at most.
    EXPECT_LE(counter.paints, before + 1);
    // The same text again changes nothing on screen.
    const int settled = counter.paints;
    haupt->setStatusPanel(2, QStringLiteral("OK"));
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, settled);
    session().serverHost.clear();
}

} // namespace
