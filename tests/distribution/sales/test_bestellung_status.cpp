/*
 * Drives an order window through its status workflow and checks what it sends, what it asks and
 * which controls it then offers. Queued message box answers and show hooks on the two dialogs play
 * the user, while canned replies play the server. A step test sets these up first, calls the step
 * on the window, then reads the recorded requests and the window's state. The hooks are set
 * through static functions and the cases of a loop share one fixture, so leftovers must be cleared
 * before they can count for the next case.
 */
#include "distribution/sales/vertriebzuvdialog.h"
#include "order_fixture.h"
#include "support/recorded.h"
#include "workflow/crmnotice.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <set>

namespace {

// The tools whose visibility depends on the status. The tools "notes", "documents", "remind" and
// "export" are left out because they stay visible in each status and are checked separately;
// listing one here would break every expected set below.
const char *const kSteps[] = {"save",  "new",  "confirm", "reject", "storno",
                              "close", "keys", "zuv",     "print",  "invoice"};

class StatusTest : public OrderTest {
protected:
    // The hook set by noteAnswers captures this fixture, so it has to be removed before the
    // fixture is destroyed; a note dialog opened later would otherwise write into dead vectors.
    void TearDown() override {
        crmNotice::setShowHook({});
        VertriebZuvDialog::setShowHook({});
        OrderTest::TearDown();
    }
    // Returns the keys as std::string in a set, so comparisons go by content, not by pointer, and
    // the expected steps can be written in any order.
    std::set<std::string> shownSteps(VertriebBestellung *w) {
        std::set<std::string> out;
        for (const char *key : kSteps)
            if (tool(w, key)->isVisible())
                out.insert(key);
        return out;
    }
    // The note dialog: typed and confirmed, or cancelled (nullopt). Records
    // the subject it was opened with.
    void noteAnswers(std::optional<QString> note) {
        // The note is captured by value because the dialog opens only after noteAnswers has
        // returned. The hook stays installed, so one call serves several openings of the dialog.
        crmNotice::setShowHook([this, note](crmNotice &d) {
            auto *subject = d.findChild<QLineEdit *>("subject");
            subjects.push_back(subject->text());
            // Read-only and disabled both count as locked, so the tests don't depend on which of
            // the two the dialog uses.
            locked.push_back(subject->isReadOnly() || !subject->isEnabled());
            // Has to be read before the hook types anything; only then does it show what the
            // dialog started with.
            notesShown.push_back(d.findChild<QPlainTextEdit *>("crmnote")->toPlainText());
            if (!note) {
                d.findChild<QPushButton *>("Command2")->click();
                return;
            }
            d.findChild<QPlainTextEdit *>("crmnote")->setPlainText(*note);
            d.findChild<QPushButton *>("Command1")->click();
        });
    }
    // Answers the status PATCH and the reload with that status.
    void stepAnswers(const std::string &path, const char *newStatus) {
        // The path is appended to the order's address: "/status/confirmed" gives
        // qfleet/orders/3001/status/confirmed. The PATCH answer carries no status, only the GET
        // answer does, so the new status arrives with the reload.
        reply("PATCH", "qfleet/orders/3001" + path, "{}");
        reply("GET", "qfleet/orders/3001", orderWith({{"status", newStatus}}));
    }
    std::vector<RecordedRequest> statusPatches(const std::string &status) const {
        return requestsTo("qfleet/orders/3001/status/" + status);
    }
    // Each opening of the note dialog adds one entry to all three vectors. Tests that loop clear
    // only this one between cases, so its size counts the openings of the current case, while the
    // other two are read with back().
    std::vector<QString> subjects;
    std::vector<bool> locked;
    std::vector<QString> notesShown;
};

TEST_F(StatusTest, TheToolbarOffersTheStepsOfTheStatus) {
    using S = std::set<std::string>;
    // Holds no "keys" itself; the loop adds it while the permission is not granted. Production
    // with false therefore expects save, close, print, invoice and keys, with true only the first
    // four.
    const S keysAndAfter = {"save", "close", "print", "invoice"};
    struct Case {
        const char *status;
        S shown; // without "keys"
        // Also decides, through moving below, whether the two date buttons show and the customs
        // clearance field can be edited.
        bool keysWhileNotGranted;
    } const cases[] = {
        {"new", {"save", "confirm", "reject"}, false},
        {"confirmed", {"save", "storno", "zuv", "print", "invoice"}, false},
        {"ordered", {"save", "storno", "zuv", "print", "invoice"}, false},
        {"production", keysAndAfter, true},
        {"terminals", keysAndAfter, true},
        {"delivery", keysAndAfter, true},
        {"completed", {"save", "print", "invoice"}, true},
        {"rejected", {"save", "invoice"}, false},
        {"storno", {"save", "invoice"}, false},
    };
    VertriebBestellung *w = openOrder();
    for (const Case &c : cases) {
        // The third value is JSON null, which has to count as not granted just like false. With
        // nine statuses this makes 27 combinations.
        for (const QJsonValue granted : {QJsonValue(true), QJsonValue(false), QJsonValue()}) {
            SCOPED_TRACE(::testing::Message()
                         << c.status << " granted "
                         << QJsonDocument(QJsonArray{granted}).toJson().toStdString());
            reply("GET", "qfleet/orders/3001",
                  orderWith({{"status", c.status}, {"handoverPermission", granted}}));
            // The same window is used for all combinations, so each load must also take back what
            // the previous status showed. Going from "completed" without permission to "rejected",
            // for example, has to hide keys and print again.
            w->showOrder(3001);
            S expected = c.shown;
            if (c.keysWhileNotGranted && granted != QJsonValue(true))
                expected.insert("keys");
            EXPECT_EQ(shownSteps(w), expected);
            for (const char *key : {"notes", "documents", "remind", "export"})
                EXPECT_TRUE(tool(w, key)->isVisible()) << key;
            const bool moving = c.keysWhileNotGranted;
            // isHidden looks only at the widget's own flag, whereas isVisible also needs every
            // parent to be shown. The check therefore holds even if the button sits on a page that
            // is not in front.
            EXPECT_EQ(!control<QToolButton>(w, "btnCustomClearanceDate")->isHidden(), moving);
            EXPECT_EQ(!control<QToolButton>(w, "btnDeliveryDate")->isHidden(), moving);
            EXPECT_EQ(edit(w, "customClearance")->isReadOnly(), !moving);
            // The three amounts can be edited only while the order is new; from "confirmed" on
            // they are read-only.
            const bool isNew = QLatin1String(c.status) == u"new";
            for (const char *amount : {"calcSubService", "calcSubLeasing", "partnerDiscount"})
                EXPECT_EQ(edit(w, amount)->isReadOnly(), !isNew) << amount;
            EXPECT_TRUE(!control<QToolButton>(w, "btnTruck")->isHidden());
            EXPECT_TRUE(!control<QToolButton>(w, "btnShowOffer")->isHidden());
        }
    }
}

TEST_F(StatusTest, TruckAndOfferButtonsNeedTheirIdsAndAnUnknownStatusChangesOnlySave) {
    // A null truckId and an offerId of 0 both count as missing. Production normally shows both
    // date buttons, yet here the one for the delivery date goes away too, while the one for
    // customs clearance stays.
    VertriebBestellung *w =
        openOrder(orderWith({{"status", "production"}, {"truckId", QJsonValue()}, {"offerId", 0}}));
    EXPECT_TRUE(!control<QToolButton>(w, "btnCustomClearanceDate")->isHidden());
    EXPECT_FALSE(!control<QToolButton>(w, "btnDeliveryDate")->isHidden());
    EXPECT_FALSE(!control<QToolButton>(w, "btnTruck")->isHidden());
    EXPECT_FALSE(!control<QToolButton>(w, "btnShowOffer")->isHidden());

    const auto before = shownSteps(w);
    // The steps were collected before save is hidden by hand, so the comparison below succeeds
    // only if updateToolbar turns save on again and leaves the other steps as they were.
    tool(w, "save")->setVisible(false);
    // Puts a status that the toolbar table above does not contain straight into the window's data,
    // without a server reply.
    w->orderBag()->setItem("status", QStringLiteral("unterwegs"));
    w->updateToolbar();
    EXPECT_EQ(shownSteps(w), before);
    EXPECT_TRUE(!control<QToolButton>(w, "btnCustomClearanceDate")->isHidden());
}

TEST_F(StatusTest, ConfirmAsksTwiceAndSendsANoteOnlyWhenOneWasTaken) {
    struct Case {
        const char *name;
        // Used up in order: the first answers whether to confirm at all, the second whether to add
        // a note. After a No to the first there is no second question, so that case queues one
        // answer.
        std::vector<int> answers;
        std::optional<QString> note;
        bool sent;
        bool withBody;
    } const cases[] = {
        {"No to the question", {ZTBox::vbNo}, std::nullopt, false, false},
        {"Cancel to the note question",
         {ZTBox::vbYes, ZTBox::vbCancel},
         std::nullopt,
         false,
         false},
        {"No note", {ZTBox::vbYes, ZTBox::vbNo}, std::nullopt, true, false},
        {"Note dialog cancelled", {ZTBox::vbYes, ZTBox::vbYes}, std::nullopt, true, false},
        {"With a note",
         {ZTBox::vbYes, ZTBox::vbYes},
         QStringLiteral("Bestätigt nach Rücksprache mit dem Händler."),
         true,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rest.server().clearRequests();
        // Empties the record of questions as well as the queue, so asked()[0] below is the first
        // question of this case and not of an earlier one.
        answers.clear();
        subjects.clear();
        VertriebBestellung *w = openOrder();
        for (int a : c.answers)
            answers.push(a);
        noteAnswers(c.note);
        // Set up for the unsent cases too; a PATCH sent by mistake then shows as a count of 1
        // where 0 is expected.
        stepAnswers("/status/confirmed", "confirmed");
        EXPECT_EQ(w->confirmOrder(), c.sent);
        const auto sent = statusPatches("confirmed");
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (!c.sent)
            continue;
        EXPECT_EQ(answers.asked()[0].text, "Soll dieser Auftrag wirklich bestätigt werden?");
        EXPECT_EQ(answers.asked()[0].title, "Auftrag bestätigen");
        if (c.withBody) {
            // The order of keys is read from the raw body because QJsonObject sorts its keys and
            // would give isPublic, message, title.
            EXPECT_EQ(keysInOrder(recorded::at(sent, 0).body),
                      (QStringList{"message", "title", "isPublic"}));
            const QJsonObject b = body(recorded::at(sent, 0));
            EXPECT_EQ(b["message"].toString(), *c.note);
            EXPECT_EQ(b["title"].toString(), "Auftrag bestätigen");
            EXPECT_TRUE(b["isPublic"].toBool());
            ASSERT_EQ(subjects.size(), 1u);
            EXPECT_TRUE(locked.back()) << "the subject is locked";
            EXPECT_EQ(notesShown.back(), QString()) << "the note starts empty";
        } else {
            // Declining the note and cancelling its dialog end the same way: the order is still
            // confirmed, with an empty body rather than an empty JSON object.
            EXPECT_TRUE(recorded::at(sent, 0).body.isEmpty());
        }
        EXPECT_EQ(text(w, "status"), "confirmed") << "reloaded";
        EXPECT_EQ(shownSteps(w),
                  (std::set<std::string>{"save", "storno", "zuv", "print", "invoice"}));
    }
}

// The order of the dialogs is the reverse of confirmOrder: the note comes first and is required,
// the question follows. Cancelling either one leaves the status alone.
TEST_F(StatusTest, RejectAndStornoNeedTheNoteFirst) {
    struct Case {
        const char *status;
        const char *startStatus;
        const char *subject;
        const char *question;
        bool (VertriebBestellung::*step)();
    } const cases[] = {
        {"rejected", "new", "Bestellung abgelehnt",
         "Soll diese Bestellung wirklich abgelehnt werden?", &VertriebBestellung::rejectOrder},
        {"storno", "confirmed", "Bestellung stornieren",
         "Soll diese Bestellung wirklich storniert werden?", &VertriebBestellung::stornoOrder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        answers.clear();
        subjects.clear();
        VertriebBestellung *w = openOrder(orderWith({{"status", c.startStatus}}));
        noteAnswers(std::nullopt);
        EXPECT_FALSE((w->*c.step)());
        EXPECT_TRUE(answers.asked().empty()) << "no question after a cancelled note";
        EXPECT_TRUE(statusPatches(c.status).empty());

        // This hook remains for both calls below, so the note dialog is filled in again after the
        // question was cancelled the first time.
        noteAnswers(QStringLiteral("Kunde hat den Auftrag zurückgezogen."));
        answers.push(ZTBox::vbCancel);
        EXPECT_FALSE((w->*c.step)());
        EXPECT_TRUE(statusPatches(c.status).empty());

        answers.push(ZTBox::vbOK);
        stepAnswers(std::string("/status/") + c.status, c.status);
        EXPECT_TRUE((w->*c.step)());
        const auto sent = statusPatches(c.status);
        // The recorded requests are not cleared between the cases. The count still comes to 1
        // because each case has an address of its own, ending in rejected or storno.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(body(recorded::at(sent, 0))["title"].toString(), c.subject);
        EXPECT_EQ(answers.asked().back().text, c.question);
        EXPECT_EQ(subjects.back(), c.subject);
        EXPECT_EQ(shownSteps(w), (std::set<std::string>{"save", "invoice"}));
    }
}

TEST_F(StatusTest, HandoverSendsTheDeliveryStatusUnlessCompleted) {
    // Sending the status along would set a completed order back to "delivery", so for that one
    // only the permission goes out.
    for (const auto &[status, keys] :
         {std::pair{"completed", QStringList{"handoverPermission"}},
          std::pair{"delivery", QStringList{"handoverPermission", "status"}}}) {
        SCOPED_TRACE(status);
        rest.server().clearRequests();
        VertriebBestellung *w = openOrder(orderWith({{"status", status}}));
        answers.push(ZTBox::vbOK);
        reply("PATCH", "qfleet/orders/3001", "{}");
        EXPECT_TRUE(w->grantHandoverPermission());
        const auto sent = patches();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(keysInOrder(recorded::at(sent, 0).body), keys);
        EXPECT_TRUE(body(recorded::at(sent, 0))["handoverPermission"].toBool());
        if (keys.size() == 2)
            EXPECT_EQ(body(recorded::at(sent, 0))["status"].toString(), "delivery");
        EXPECT_EQ(answers.asked().back().title, "Abholberechtigung erteilen");
        EXPECT_EQ(recorded::last(requestsTo("qfleet/orders/3001")).method, "GET") << "reloaded";
    }
    VertriebBestellung *w = openOrder(orderWith({{"status", "delivery"}}));
    // Cleared after openOrder, so only what the cancelled step itself sends could be found below.
    rest.server().clearRequests();
    answers.push(ZTBox::vbCancel);
    EXPECT_FALSE(w->grantHandoverPermission());
    EXPECT_TRUE(patches().empty());
}

TEST_F(StatusTest, ZuvNumbersFromTheDialog) {
    struct Case {
        const char *name;
        QString offer, order;
        // An order number without an offer number is refused. Leaving both empty is accepted, is
        // sent, and still moves the order to "ordered".
        bool sent;
    } const cases[] = {
        {"only the order number", "", "ZUV-1", false},
        {"both empty", "", "", true},
        {"both", "ZA-9", "ZUV-9", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rest.server().clearRequests();
        answers.clear();
        VertriebBestellung *w =
            openOrder(orderWith({{"status", "confirmed"}, {"makeOfferNumber", "ZA-1"}}));
        QStringList prefilled;
        // Captures prefilled and the case by reference, so the hook is good only within this pass
        // of the loop. The next pass, or the cancel hook after the loop, replaces it before the
        // dialog opens again.
        VertriebZuvDialog::setShowHook([&](VertriebZuvDialog &d) {
            prefilled << d.findChild<QLineEdit *>("offerId")->text()
                      << d.findChild<QLineEdit *>("orderId")->text();
            EXPECT_EQ(d.windowTitle(), "ZUV Angebots- und Bestellnummer bearbeiten");
            EXPECT_THAT(layoutProblems(&d), ::testing::IsEmpty());
            EXPECT_TRUE(hasCloseButton(&d));
            d.findChild<QLineEdit *>("offerId")->setText(c.offer);
            d.findChild<QLineEdit *>("orderId")->setText(c.order);
            d.findChild<QPushButton *>("cmdOK")->click();
        });
        reply("PATCH", "qfleet/orders/3001", "{}");
        EXPECT_EQ(w->enterZuvNumbers(), c.sent);
        EXPECT_EQ(prefilled, (QStringList{"ZA-1", ""})) << "null shows empty";
        const auto sent = patches();
        if (!c.sent) {
            EXPECT_TRUE(sent.empty());
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text, "Bitte erfassen sie die Angebots-Nummer");
            EXPECT_EQ(answers.asked()[0].title, "Angebotsnummer fehlt");
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(keysInOrder(recorded::at(sent, 0).body),
                  (QStringList{"status", "makeOfferNumber", "makeOrderNumber"}));
        EXPECT_EQ(body(recorded::at(sent, 0))["status"].toString(), "ordered");
        // The default "x" is returned when the value is not a string. An empty field must
        // therefore go out as "": null or a missing key would read as "x" and fail.
        EXPECT_EQ(body(recorded::at(sent, 0))["makeOfferNumber"].toString("x"), c.offer);
        EXPECT_EQ(body(recorded::at(sent, 0))["makeOrderNumber"].toString("x"), c.order);
    }
    // Cancelled, by its button or by Escape: nothing.
    rest.server().clearRequests();
    VertriebBestellung *w = haupt->findChildren<VertriebBestellung *>().last();
    VertriebZuvDialog::setShowHook(
        [](VertriebZuvDialog &d) { d.findChild<QPushButton *>("cmdCancel")->click(); });
    EXPECT_FALSE(w->enterZuvNumbers());
    VertriebZuvDialog::setShowHook([](VertriebZuvDialog &d) {
        // Something is typed before Escape so that the test shows the edit being discarded, not
        // merely an unchanged dialog being closed.
        d.findChild<QLineEdit *>("offerId")->setText(QStringLiteral("ZA-2"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(w->enterZuvNumbers());
    EXPECT_TRUE(patches().empty());
}

TEST_F(StatusTest, AFailedStepKeepsTheOrderAndAFailedReloadLeavesOnlySave) {
    VertriebBestellung *w = openOrder();
    answers.push(ZTBox::vbYes);
    answers.push(ZTBox::vbNo);
    // The server refuses the step with 409. confirmOrder returns false and the window keeps the
    // status "new" with confirm on offer, so the user can try again.
    reply("PATCH", "qfleet/orders/3001/status/confirmed", R"({"message":"nein"})", 409);
    EXPECT_FALSE(w->confirmOrder());
    EXPECT_EQ(text(w, "status"), "new");
    EXPECT_TRUE(tool(w, "confirm")->isVisible());

    answers.push(ZTBox::vbYes);
    answers.push(ZTBox::vbNo);
    reply("PATCH", "qfleet/orders/3001/status/confirmed", "{}");
    // This time the PATCH succeeds and only the reload fails. The window then no longer has an
    // order to act on: save is the one step left, and it is disabled.
    reply("GET", "qfleet/orders/3001", R"({"message":"weg"})", 500);
    EXPECT_FALSE(w->isHidden());
    w->confirmOrder();
    EXPECT_EQ(shownSteps(w), (std::set<std::string>{"save"}));
    EXPECT_FALSE(tool(w, "save")->isEnabled());
    // Clears the requests of the step above, so an empty list afterwards proves that neither call
    // reached the server without a loaded order.
    rest.server().clearRequests();
    EXPECT_FALSE(w->stornoOrder());
    EXPECT_FALSE(w->grantHandoverPermission());
    EXPECT_TRUE(rest.server().requests().empty()) << "no PATCH of qfleet/orders//status";
}

} // namespace
