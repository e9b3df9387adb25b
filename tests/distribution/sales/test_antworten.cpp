// Answers the windows cannot use: a load or a save answered with no record is
// reported, and no command of the window acts on the record that is not there.

#include "distribution/sales/vertriebkonfiguration.h"
#include "distribution/sales/vertriebtruck.h"
#include "offer_fixture.h"
#include "order_fixture.h"
#include "platform/widgets/numberedit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

// Answers that are no record: empty, a list, an id that is none.
const char *const kNoRecord[] = {"{}", "[]", R"({"id":0,"vin":"X"})", R"({"id":"x"})"};

// Scripts the load answer of a truck, offer or order window with id 7, opens the window and
// collects what a user could still click in it. The test runs each bad answer through all three
// windows, so the rule is checked the same way for each.
class AnswerTest : public OrderTest {
protected:
    // The window opened with that answer and the actions a user could click.
    struct Opened {
        QWidget *window;
        std::vector<QAction *> commands;
    };
    // The reply is scripted before the window is called, because the call itself starts the load.
    // Any kind other than "truck" and "offer" is taken as an order, so a misspelt kind opens the
    // order window without complaint.
    Opened open(const char *kind, const char *answer) {
        const std::string k = kind;
        const std::string path = k == "truck"   ? "qfleet/trucks/7"
                                 : k == "offer" ? "qfleet/offers/7"
                                                : "qfleet/orders/7";
        reply("GET", path, answer);
        const char *window = k == "truck"   ? "new:VertriebTruck"
                             : k == "offer" ? "new:VertriebAngebot"
                                            : "new:VertriebBestellung";
        const char *operation = k == "truck"   ? "showTruck"
                                : k == "offer" ? "showOffer"
                                               : "showOrder";
        EXPECT_TRUE(windows::call(window, operation, Variant(qint64(7))));
        // The casts to QWidget give the three branches one common type. last() takes the last
        // window of that type under haupt, so windows of earlier rounds should be closed before
        // the next call.
        QWidget *w =
            k == "truck" ? static_cast<QWidget *>(haupt->findChildren<VertriebTruck *>().last())
            : k == "offer"
                ? static_cast<QWidget *>(haupt->findChildren<VertriebAngebot *>().last())
                : static_cast<QWidget *>(haupt->findChildren<VertriebBestellung *>().last());
        std::vector<QAction *> commands;
        // Actions without an object name are left out, as are hidden and disabled ones. The list
        // is taken once, right after the load, and does not follow later changes.
        for (QAction *a : w->findChildren<QAction *>())
            if (!a->objectName().isEmpty() && a->isVisible() && a->isEnabled())
                commands.push_back(a);
        return {w, commands};
    }
    // The named buttons a user could click in the window, on any of its pages.
    static std::vector<std::string> clickableButtons(QWidget *w) {
        std::vector<std::string> out;
        // isHidden() is true only for a button that was itself hidden, so a button on a page that
        // is not in front still counts. Check boxes are abstract buttons too and are taken out by
        // the cast; the window() comparison drops buttons that live in another top-level window.
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (!b->objectName().isEmpty() && !qobject_cast<QCheckBox *>(b) && !b->isHidden() &&
                b->isEnabled() && b->window() == w->window())
                out.push_back(b->objectName().toStdString());
        return out;
    }
};

TEST_F(AnswerTest, ARecordThatDoesNotComeIsReportedAndOffersNoCommand) {
    const struct {
        const char *kind, *named;
    } windowsOf[] = {
        {"truck", "Das Fahrzeug 7"}, {"offer", "Das Angebot 7"}, {"order", "Die Bestellung 7"}};
    for (const auto &k : windowsOf) {
        for (const char *answer : kNoRecord) {
            SCOPED_TRACE(std::string(k.kind) + " " + answer);
            // Messages of the previous round would break the count of exactly one below.
            answers.clear();
            const Opened o = open(k.kind, answer);
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text,
                      QString::fromLatin1(k.named) +
                          " konnte nicht geladen werden: Der Server hat keinen Datensatz "
                          "geliefert.");
            EXPECT_EQ(answers.asked()[0].title, "Fehler");
            std::vector<std::string> open;
            for (QAction *a : o.commands)
                open.push_back(a->objectName().toStdString());
            EXPECT_THAT(open, ::testing::IsEmpty());
            EXPECT_THAT(clickableButtons(o.window), ::testing::IsEmpty());
            // Requests made while opening are dropped, so the loop below judges only what the
            // actions send.
            rest.server().clearRequests();
            // This goes further than the commands list: hidden and unnamed actions are triggered
            // as well. Reading from the server is allowed, writing is not.
            for (QAction *a : o.window->findChildren<QAction *>())
                a->trigger();
            for (const RecordedRequest &r : rest.server().requests())
                EXPECT_EQ(r.method, "GET") << r.path;
            qobject_cast<ZTWindow *>(o.window)->closeWindow();
            settle();
        }
    }
}

class FinanceAnswerTest : public OfferTest {};

// Checks two states of the finance overlay. With no record loaded, the table must stay in front;
// with record 801 loaded, an unusable answer to a save must leave the figures and the id alone.
TEST_F(FinanceAnswerTest, AFinanceRecordThatDoesNotComeKeepsTheOverlayClosedOrAsItWas) {
    VertriebAngebot *w = openOffer();
    auto *list = control<QTreeWidget>(w, "financeTable");
    // The table is itself a page of the stacked widget, so "overlay closed" can be read as the
    // table being the current page.
    auto *stack = qobject_cast<QStackedWidget *>(list->parentWidget());
    for (const char *answer : kNoRecord) {
        SCOPED_TRACE(answer);
        answers.clear();
        reply("GET", "qfleet/finance/801", answer);
        emit list->itemDoubleClicked(list->topLevelItem(0), 0);
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, "Die Finanzierung 801 konnte nicht geladen werden: "
                                           "Der Server hat keinen Datensatz geliefert.");
        EXPECT_EQ(stack->currentWidget(), list);
    }
    // A save answered with no record keeps the calculated figures on screen.
    reply("GET", "qfleet/finance/801", R"({"id":801,"contract":"leasing","amount":100000})");
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    reply("POST", "qfleet/finance/calculate", R"({"financeAmount":90000,"annuity":1650.4})");
    for (const char *answer : kNoRecord) {
        SCOPED_TRACE(answer);
        answers.clear();
        reply("POST", "qfleet/finance/801", answer);
        // The save counts as failed although the request went out, and the message says that it
        // was sent.
        EXPECT_FALSE(w->saveFinance());
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_TRUE(answers.asked()[0].text.startsWith(
            "Die Finanzierung 801 wurde gesendet, aber die Antwort des Servers enthält keinen "
            "Datensatz."));
        // 1650.4 from the calculate answer is shown with a decimal comma. The same value must
        // survive all four bad answers, since the loop runs on one window without loading again.
        EXPECT_EQ(control<NumberEdit>(w, "financeAnnuity")->text(), "1650,4");
        EXPECT_EQ(w->financeBag()->Item("id").toString(), "801");
    }
}

class ConfigAnswerTest : public SalesTest {
protected:
    // Scripts the answer first, since opening the window loads the configuration. A status other
    // than 200 stands for a failed request.
    VertriebKonfiguration *openConfig(const char *json, int status = 200) {
        reply("GET", "qfleet/finance/configuration", json, status);
        EXPECT_TRUE(windows::open("VertriebKonfiguration"));
        return haupt->findChildren<VertriebKonfiguration *>().last();
    }
};

// Three loads that give no configuration must leave both buttons disabled; after a good load, a
// save answered with a list must keep the typed value and the configuration held.
TEST_F(ConfigAnswerTest, SaveIsOfferedOnlyForAReadConfigurationAndKeepsItAgainstAnEmptyAnswer) {
    const struct {
        const char *answer;
        int status;
        bool reported; // here; a failed request reports itself
    } unread[] = {{R"({"message":"nein"})", 500, false}, {"[]", 200, true}, {"{}", 200, true}};
    for (const auto &c : unread) {
        SCOPED_TRACE(c.answer);
        answers.clear();
        VertriebKonfiguration *w = openConfig(c.answer, c.status);
        EXPECT_FALSE(control<QPushButton>(w, "Command1")->isEnabled());
        EXPECT_FALSE(control<QPushButton>(w, "Command2")->isEnabled());
        if (c.reported) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text, "Die Konfiguration konnte nicht geladen werden: "
                                               "Der Server hat keinen Datensatz geliefert.");
        }
        w->closeWindow();
        settle();
    }
    VertriebKonfiguration *w = openConfig(R"({"swap":{"12":2.85},"subsidy":1500})");
    EXPECT_TRUE(control<QPushButton>(w, "Command1")->isEnabled());
    // The typed 1750 differs from the loaded 1500, so the check after the save can tell a kept
    // entry from a reload of the old value.
    control<NumberEdit>(w, "subsidy")->setText("1750");
    answers.clear();
    reply("POST", "qfleet/finance/configuration", "[]");
    control<QPushButton>(w, "Command1")->click();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE(answers.asked()[0].text.startsWith("Die Konfiguration wurde gesendet"));
    EXPECT_EQ(control<NumberEdit>(w, "subsidy")->text(), "1750");
    // The answer "[]" must not have taken the place of the configuration the window holds.
    EXPECT_FALSE(w->configuration()->IsArray());
}

} // namespace
