// The marketplace export: what it sends, what it says about the reply, and
// what it remembers (never the password).

#include "vehicles/vehiclefixture.h"

#include "core/kalender.h"
#include "core/today.h"
#include "shell/haupt_services.h"
#include "support/layoutcheck.h"
#include "support/recorded.h"
#include "vehicles/internetexport.h"
#include "vehicles/registration.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Runs the export window against a scripted service that answers OK unless a test replaces the
// reply. Tests fill the form through widget names, start the export, then compare the parameters
// of the last request, the boxes asked or the web pages caught by the hook.
class ExportTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        vehicles::registerWindows();
        service.on("InternetExport", "doExport", ztreply::rows({{{"status", "OK"}}}));
        // Page requests are recorded instead of shown. The lambda holds this, so TearDown has to
        // remove it before the fixture is gone.
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            pagesShown.push_back(r);
            return QString();
        });
    }
    void TearDown() override {
        shell::setWebModuleHookForTests({});
        // Set by the calendar test alone, but cleared after each test so that no hook reaches the
        // next one.
        Kalender::setShowHook({});
        VehicleTest::TearDown();
    }
    internetexport *open() {
        EXPECT_TRUE(windows::open(QStringLiteral("internetexport")));
        return ZTWindow::sharedIfOpen<internetexport>();
    }
    template <class T> static T *child(internetexport *w, const char *name) {
        T *c = w->findChild<T *>(QLatin1String(name));
        // A missing or renamed widget is reported by name, which the crash that follows in the
        // caller would not tell.
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The export's own parameters, without request and identity parts.
    QStringList sent() const {
        QStringList out;
        // Parts keep the order in which they were sent, so the comparisons below check order as
        // well as content.
        for (const ClientPart &p : service.last().parts)
            if (!QStringList({"module", "action", "__ZT_VERSION", "mitarbeiterid", "md5pass",
                              "_ZTlanguage_"})
                     .contains(p.name))
                out << p.name + u'=' + p.text();
        return out;
    }
    std::vector<shell::WebModuleRequest> pagesShown;
};

TEST_F(ExportTest, TheExportSendsTheAccountAndTheTickedFilters) {
    // Half a year is 182 days here: 2026-12-19 less 182 days is 2026-06-20, while six calendar
    // months would give 2026-06-19.
    TodayForTests pin(QDate(2026, 12, 19));
    struct Case {
        bool ez;
        int scrolledTo; // the row the user scrolled to the top, -1: untouched
        bool own;
        QStringList extra;
    };
    // Row 0 stands for "<", row 2 for ">" and row 3 for "<>". The last case scrolls to row 1 with
    // filter_ez off, which shows that neither the date nor the condition is sent without that
    // tick.
    const Case cases[] = {
        {false, -1, false, {}},
        {true, -1, false, {"erstzulassung=2026-06-20", "ezcondition=<"}},
        {true, 3, true, {"erstzulassung=2026-06-20", "ezcondition=<>", "filter_mandant=1"}},
        {true, 2, false, {"erstzulassung=2026-06-20", "ezcondition=>"}},
        {false, 1, true, {"filter_mandant=1"}},
    };
    // One window serves all cases, so each case sets both boxes and the scroll position again;
    // otherwise the previous case would show through.
    internetexport *w = open();
    child<QLineEdit>(w, "Text2(0)")->setText(QStringLiteral("haendler7"));
    child<QLineEdit>(w, "Text2(1)")->setText(QStringLiteral("geheim;1"));
    for (const Case &c : cases) {
        child<QCheckBox>(w, "filter_ez")->setChecked(c.ez);
        child<QCheckBox>(w, "filter_mandant")->setChecked(c.own);
        auto *list = child<QListWidget>(w, "List1");
        // The condition follows the row at the top of the list, not a selected one, so the test
        // scrolls and selects nothing. -1 scrolls back to row 0, the state of a fresh window.
        list->scrollToItem(list->item(c.scrolledTo < 0 ? 0 : c.scrolledTo),
                           QAbstractItemView::PositionAtTop);
        answers.push(ZTBox::vbOK);
        w->startExport();
        // Account and password come first, then the date with its condition, then filter_mandant.
        // The semicolon in the password has to arrive unchanged.
        EXPECT_EQ(sent(), QStringList({"benutzername=haendler7", "passwort=geheim;1"}) + c.extra)
            << c.ez << " " << c.scrolledTo << " " << c.own;
    }
    EXPECT_EQ(service.last().module(), "InternetExport");
    EXPECT_EQ(service.last().action(), "doExport");
}

// Boxes are collected over all runs and checked at the end: 0 is the plain success, 1 the success
// with a stored marketplace name, 2 the refused login and 3 the reply without a record.
TEST_F(ExportTest, OkIsReportedAndAnyOtherStatusIsAnError) {
    internetexport *w = open();
    answers.push(ZTBox::vbOK);
    w->startExport();
    // Stored while the window is already open, so the name must be read when the message is built.
    // Without this setting the message says "Fahrzeugbörse".
    saveSetting(QStringLiteral("Options"), QStringLiteral("marketplaceName"),
                QStringLiteral("Nutzfahrzeugmarkt Nord"));
    answers.push(ZTBox::vbOK);
    w->startExport();
    service.on("InternetExport", "doExport", ztreply::rows({{{"status", "LOGIN_FAILED"}}}));
    answers.push(ZTBox::vbOK);
    w->startExport();
    // An error or a broken answer: the request layer has said what went wrong.
    for (const std::string &reply :
         {ztreply::error(5, QStringLiteral("Zugang gesperrt")), ztreply::noData()}) {
        service.on("InternetExport", "doExport", reply);
        // No box answer is queued in this loop: the failure must add exactly one entry to
        // shown.errors and no box of the window's own, or the count of four below would not hold.
        const size_t errorsBefore = shown.errors.size();
        w->startExport();
        EXPECT_EQ(shown.errors.size(), errorsBefore + 1);
    }
    // An answer without a record and without an error is no export either.
    service.on("InternetExport", "doExport", ztreply::emptyData());
    answers.push(ZTBox::vbOK);
    w->startExport();

    const std::vector<ZTBoxRequest> asked = answers.asked();
    // Six exports were started, but the two with a failed request ask nothing, which leaves four.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[3].text, "Der Server hat den Export nicht bestätigt.");
    EXPECT_EQ(asked[3].title, "Fehler");
    EXPECT_EQ(asked[0].text, "Die Daten wurden erfolgreich an Fahrzeugbörse übertragen.");
    EXPECT_EQ(asked[0].title, "Hinweis");
    EXPECT_EQ(asked[1].text, "Die Daten wurden erfolgreich an Nutzfahrzeugmarkt Nord übertragen.");
    EXPECT_EQ(asked[2].text, "Der Export wurde nicht ausgeführt: LOGIN_FAILED");
    EXPECT_EQ(asked[2].title, "Fehler");
}

TEST_F(ExportTest, ClosingRemembersUserAndFiltersButNeverThePassword) {
    internetexport *w = open();
    child<QLineEdit>(w, "Text2(0)")->setText(QStringLiteral("Händler-Süß 7"));
    child<QLineEdit>(w, "Text2(1)")->setText(QStringLiteral("Sehr-Geheim-77"));
    EXPECT_EQ(child<QLineEdit>(w, "Text2(1)")->echoMode(), QLineEdit::Password);
    child<QCheckBox>(w, "filter_mandant")->setChecked(true);
    child<QCheckBox>(w, "filter_ez")->setChecked(false);
    ASSERT_TRUE(w->closeWindow());
    // Lets the closed window really go, so that the next open() builds a new one from the stored
    // settings instead of finding the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(getSetting("Options", "farvioUser"), "Händler-Süß 7");
    EXPECT_EQ(getSetting("Options", "farvioFilterMandant"), "1");
    EXPECT_EQ(getSetting("Options", "farvioFilterEZ"), "0");
    // Goes through every stored option, not just the expected keys, so the password would also be
    // found under a new key or inside a longer value.
    for (const auto &[key, value] : getAllSettings(QStringLiteral("Options")))
        EXPECT_FALSE(value.contains(QStringLiteral("Sehr-Geheim"))) << key.toStdString();

    // The next opening starts from them; the password box is empty.
    w = open();
    EXPECT_EQ(child<QLineEdit>(w, "Text2(0)")->text(), "Händler-Süß 7");
    EXPECT_EQ(child<QLineEdit>(w, "Text2(1)")->text(), "");
    EXPECT_TRUE(child<QCheckBox>(w, "filter_mandant")->isChecked());
    // Disabled because the restored filter_mandant tick already applies when the window opens.
    EXPECT_FALSE(child<QPushButton>(w, "Command4")->isEnabled());
}

TEST_F(ExportTest, TheForeignVehicleFilterFollowsOwnVehiclesAndTheRight) {
    struct Case {
        const char *setting; // nullptr: none stored
        bool own;
        bool enabled;
    };
    // Just "1" ticks the box. "2" counts as not ticked, like "0" or a missing setting, and the
    // button is enabled exactly when the box is not ticked.
    const Case cases[] = {
        {nullptr, false, true}, {"1", true, false}, {"0", false, true}, {"2", false, true}};
    setRights({"10100"});
    for (const Case &c : cases) {
        // Closing the window stores the filter, so the previous round would otherwise decide the
        // start of this one, above all in a case with no stored value.
        deleteSetting(QStringLiteral("Options"));
        if (c.setting)
            saveSetting(QStringLiteral("Options"), QStringLiteral("farvioFilterMandant"),
                        QString::fromLatin1(c.setting));
        internetexport *w = open();
        auto *button = child<QPushButton>(w, "Command4");
        EXPECT_EQ(child<QCheckBox>(w, "filter_mandant")->isChecked(), c.own)
            << (c.setting ? c.setting : "-");
        EXPECT_EQ(button->isEnabled(), c.enabled) << (c.setting ? c.setting : "-");
        EXPECT_FALSE(button->isHidden());
        // The click flips the box, and the button must follow at once, without reopening the
        // window.
        QTest::mouseClick(child<QCheckBox>(w, "filter_mandant"), Qt::LeftButton);
        EXPECT_EQ(button->isEnabled(), !c.enabled);
        w->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    setRights({});
    // The last round closed its window, so this one is built after the right was taken away.
    // Without the right the button is hidden, not just disabled.
    internetexport *w = open();
    EXPECT_TRUE(child<QPushButton>(w, "Command4")->isHidden()) << "without right 10100";
}

TEST_F(ExportTest, TheForeignVehicleFilterPageIsTheSharedModalOne) {
    setRights({"10100"});
    internetexport *w = open();
    QTest::mouseClick(child<QPushButton>(w, "Command4"), Qt::LeftButton);
    // Size first, since the checks below read element 0.
    ASSERT_EQ(pagesShown.size(), 1u);
    EXPECT_EQ(recorded::at(pagesShown, 0).module, "InternetExport");
    EXPECT_EQ(recorded::at(pagesShown, 0).action, "showPreSelectForm");
    EXPECT_EQ(recorded::at(pagesShown, 0).params, "");
    EXPECT_EQ(recorded::at(pagesShown, 0).title, "Export einschränken");
    EXPECT_TRUE(recorded::at(pagesShown, 0).modal);
    EXPECT_TRUE(recorded::at(pagesShown, 0).sharedWindow);
}

TEST_F(ExportTest, TheDateStartsHalfAYearBackAndOnlyTheCalendarChangesIt) {
    // 2026-03-01 less 182 days is 2025-08-31: 1 day in March, 28 in February, 31 each in January
    // and December, 30 in November, 31 in October and 30 in September.
    TodayForTests pin(QDate(2026, 3, 1));
    internetexport *w = open();
    auto *date = child<QLineEdit>(w, "Text1");
    EXPECT_EQ(date->text(), "2025-08-31");
    EXPECT_FALSE(date->isEnabled());
    // The hook has to be in place before the click, as it gets the calendar when that is shown and
    // presses a button in the user's stead. Command2 cancels, Command1 in the next hook accepts.
    Kalender::setShowHook([](Kalender &k) {
        QTest::mouseClick(k.findChild<QToolButton *>("Command2"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(date->text(), "2025-08-31") << "cancelled: the old date stays";
    Kalender::setShowHook([](Kalender &k) {
        QTest::mouseClick(k.findChild<QToolButton *>("Command1"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
    // The calendar's own date comes from the system clock, so it is compared with currentDate()
    // and not with the pinned day.
    EXPECT_EQ(date->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

// Goes through key and mouse events where the other export tests call setText(), setChecked() and
// startExport(), so it also covers the wiring of Command2.
TEST_F(ExportTest, QTestAUserFillsTheFormAndStartsTheExport) {
    setRights({"10100"});
    internetexport *w = open();
    EXPECT_TRUE(layoutProblems(w->frame()).empty());
    QTest::keyClicks(child<QLineEdit>(w, "Text2(0)"), QStringLiteral("haendler7"));
    QTest::keyClicks(child<QLineEdit>(w, "Text2(1)"), QStringLiteral("pw"));
    QTest::mouseClick(child<QCheckBox>(w, "filter_ez"), Qt::LeftButton);
    answers.push(ZTBox::vbOK);
    QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);
    // Just the first two parameters are compared in full: today is not pinned here, so the date
    // after them changes from day to day.
    EXPECT_EQ(sent().mid(0, 2), QStringList({"benutzername=haendler7", "passwort=pw"}));
    EXPECT_TRUE(sent().contains("ezcondition=<"));
    ASSERT_EQ(answers.asked().size(), 1u);
}

} // namespace
