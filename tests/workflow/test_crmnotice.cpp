/*
 * Works the CRM note dialog without a user. A hook set before the call is handed the dialog, fills
 * its widgets and presses a button, and the test then checks what the call returned. Dialog gives
 * back a dictionary with the note and its title. noticeDialog also sends the note to
 * NoticesController, so those tests script the reply first and read the recorded request
 * afterwards. The hook outlives a single dialog, so the fixture takes it out after each test.
 */
#include "workflow/crmnotice.h"
#include "workflow_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using Params = std::vector<std::pair<QString, QString>>;

class CrmNoticeTest : public WorkflowTest {
protected:
    void TearDown() override {
        // The hooks capture locals of the test by reference. An empty function replaces the last
        // one, so that no later dialog runs it after those locals are gone.
        crmNotice::setShowHook({});
        WorkflowTest::TearDown();
    }
    // The next dialogs are worked by fn.
    static void drive(std::function<void(crmNotice &)> fn) {
        crmNotice::setShowHook(std::move(fn));
    }
    // findChild matches the object name and the class W together, so asking for QWidget finds a
    // control whatever its concrete class is. The name goes into the failure message.
    template <class W> static W *control(crmNotice &d, const char *name) {
        W *w = d.findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void type(crmNotice &d, const QString &note) {
        control<QPlainTextEdit>(d, "crmnote")->setPlainText(note);
    }
    // click() runs the connected slots before it returns, so a hook can look at the state of the
    // dialog on the very next line.
    static void ok(crmNotice &d) { control<QPushButton>(d, "Command1")->click(); }
    static void cancel(crmNotice &d) { control<QPushButton>(d, "Command2")->click(); }
};

// The limit lies between the first three rows: 19 characters are refused, 20 are accepted. Ticking
// send_mail changes only the wording of the refusal, from "Anmerkung" to "Nachricht". With the
// optional flag even an empty note passes and comes back as an empty string, which is not the same
// as false.
TEST_F(CrmNoticeTest, ShortNotesAreRefusedWithTheTextOfTheMailState) {
    struct Case {
        int length;
        bool sendMail;
        bool optional;
        const char *refusal; // nullptr: accepted
    } const cases[] = {
        {19, false, false, "Bitte geben Sie eine Anmerkung ein"},
        {19, true, false, "Bitte geben Sie eine Nachricht ein"},
        {20, false, false, nullptr},
        {0, false, true, nullptr},
        {5, false, true, nullptr},
    };
    for (const Case &c : cases) {
        // The answers are shared by all cases. The count below is meant per case, so the second
        // refusal must not find the first one still recorded.
        answers.clear();
        const QString note(c.length, u'x');
        bool stillOpen = false;
        drive([&](crmNotice &d) {
            type(d, note);
            control<QCheckBox>(d, "send_mail")->setChecked(c.sendMail);
            ok(d);
            // Read right after the click, while the hook still holds the dialog: a refused OK must
            // leave it on screen for the user to go on typing.
            stillOpen = d.isVisible();
        });
        // The sixth argument makes the note optional; the empty braces before it leave the other
        // arguments unset.
        const auto answer = crmNotice::Dialog(Variant("qfleet_order"), Variant("Betreff"), {}, {},
                                              {}, Variant(c.optional));
        if (c.refusal) {
            ASSERT_EQ(answers.asked().size(), 1u) << c.length;
            EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(answers.asked()[0].title, QStringLiteral("Fehler"));
            EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbOKOnly);
            EXPECT_TRUE(stillOpen);
            // Nobody presses Cancel after the refusal. The hook simply returns, and a dialog left
            // that way also answers with false.
            EXPECT_EQ(answer->value("note"), Variant(false));
        } else {
            EXPECT_TRUE(answers.asked().empty()) << c.length;
            EXPECT_EQ(answer->value("note"), Variant(note)) << c.length;
            EXPECT_EQ(answer->value("title"), Variant("Betreff"));
        }
    }
}

// The typed note has 30 characters and would pass the length check, so false can only come from
// the way the dialog ended. The title is missing, not empty, so a caller has to look at the note
// or ask Exists first.
TEST_F(CrmNoticeTest, CancelAndCloseBoxGiveNoteFalseAndNoTitle) {
    const std::function<void(crmNotice &)> endings[] = {
        [](crmNotice &d) { cancel(d); },
        [](crmNotice &d) { d.close(); },
        [](crmNotice &d) { QTest::keyClick(&d, Qt::Key_Escape); },
    };
    for (const auto &end : endings) {
        drive([&](crmNotice &d) {
            type(d, QString(30, u'n'));
            end(d);
        });
        const auto answer = crmNotice::Dialog(Variant("kaufanfragen"), Variant("Titel"));
        EXPECT_EQ(answer->value("note"), Variant(false));
        EXPECT_FALSE(answer->Exists({Variant("title")}));
    }
}

// The fourth argument locks the subject. isVisibleTo asks whether the check box would show once
// its dialog does, so the result does not depend on the dialog being on screen.
TEST_F(CrmNoticeTest, LockedSubjectIsReadOnlyOnLightYellowAndComesBackUnchanged) {
    drive([](crmNotice &d) {
        auto *subject = control<QLineEdit>(d, "subject");
        EXPECT_TRUE(subject->isReadOnly());
        EXPECT_EQ(subject->palette().color(QPalette::Base), QColor(255, 255, 128));
        EXPECT_FALSE(control<QWidget>(d, "send_mail")->isVisibleTo(&d));
        type(d, QString(25, u'a'));
        ok(d);
    });
    const auto answer =
        crmNotice::Dialog(Variant("qfleet_order"), Variant("Storno"), {}, Variant(true));
    EXPECT_EQ(answer->text("title"), QStringLiteral("Storno"));
}

// Params is a vector of pairs, so the comparison covers the order as well as the values. An unset
// state is sent as "16", a given one as it is: 512 becomes "512".
TEST_F(CrmNoticeTest, NoticeIsStoredWithItsParametersInOrder) {
    service.on("NoticesController", "addCrmNotice", ztreply::rows({{{"id", "9"}}}));
    struct Case {
        Variant state;
        QString sentState;
    } const cases[] = {{Variant(), "16"}, {Variant(512), "512"}};
    // With 34 characters the note is long enough for OK without typing. The umlaut and the
    // ampersand must reach the request unchanged.
    const QString note = QStringLiteral("Kunde hat zurückgerufen & zugesagt");
    for (const Case &c : cases) {
        drive([](crmNotice &d) {
            EXPECT_TRUE(control<QWidget>(d, "send_mail")->isVisibleTo(&d));
            EXPECT_FALSE(control<QCheckBox>(d, "send_mail")->isChecked());
            ok(d);
        });
        const Variant result = crmNotice::noticeDialog(
            Variant("kaufanfragen"), Variant("77"), Variant(note), Variant(false),
            Variant("kunde@example.com"), Variant("Rückruf"), c.state);
        // The caller gets the note text back, not the id "9" from the reply.
        EXPECT_EQ(result, Variant(note));
        EXPECT_EQ(service.last().action(), QStringLiteral("addCrmNotice"));
        EXPECT_EQ(sent(service.last()), (Params{{"object", "kaufanfragen"},
                                                {"object_id", "77"},
                                                {"as_mail", "0"},
                                                {"notice", note},
                                                {"subject", "Rückruf"},
                                                {"reciever", "kunde@example.com"},
                                                {"crm_status", c.sentState}}));
    }
}

TEST_F(CrmNoticeTest, NoticeWithMailTickedSendsAsMailAndEachCallStartsEmpty) {
    service.on("NoticesController", "addCrmNotice", ztreply::rows({{{"id", "9"}}}));
    drive([](crmNotice &d) {
        EXPECT_TRUE(control<QCheckBox>(d, "send_mail")->isChecked());
        type(d, QString(20, u'm'));
        ok(d);
    });
    crmNotice::noticeDialog(Variant("mietanfrage"), Variant("5"), {}, Variant(true),
                            Variant("a@b.example"));
    EXPECT_EQ(service.last().param("as_mail"), QStringLiteral("1"));

    // This hook replaces the first one. The second call passes only the object and its id, so text
    // found in a field here would be left over from the dialog before.
    drive([](crmNotice &d) {
        EXPECT_TRUE(control<QPlainTextEdit>(d, "crmnote")->toPlainText().isEmpty());
        EXPECT_TRUE(control<QLineEdit>(d, "reciever")->text().isEmpty());
        EXPECT_TRUE(control<QLineEdit>(d, "subject")->text().isEmpty());
        cancel(d);
    });
    EXPECT_EQ(crmNotice::noticeDialog(Variant("mietanfrage"), Variant("5")), Variant(false));
    // Still the one request of the first call: cancelling sends nothing.
    EXPECT_EQ(service.count(), 1u);
}

// The request does go out, as the count of 1 shows, but a reply without data turns the result into
// false. So false alone does not tell a caller that nothing was sent.
TEST_F(CrmNoticeTest, NoticeWithoutDataInTheAnswerIsFalse) {
    service.on("NoticesController", "addCrmNotice", ztreply::emptyData());
    drive([](crmNotice &d) {
        type(d, QString(20, u'e'));
        ok(d);
    });
    EXPECT_EQ(crmNotice::noticeDialog(Variant("kaufanfragen"), Variant("1")), Variant(false));
    EXPECT_EQ(service.count(), 1u);
}

TEST_F(CrmNoticeTest, TextBlockReplacesTheNoteAndACancelledOneLeavesIt) {
    QString block;
    QString context;
    windows::registerOperation("Textbausteine", "show", windows::ArgKind::Text,
                               [&](const Variant &arg) {
                                   context = arg.toString();
                                   // The main window's tag carries the chosen text back: the stub
                                   // writes it there and the dialog picks it up after the call. An
                                   // empty tag stands for a cancelled choice and leaves the typed
                                   // note alone.
                                   haupt->setTag(block);
                               });
    struct Case {
        QString block;
        QString expected;
    } const cases[] = {{"Vielen Dank für Ihre Anfrage.", "Vielen Dank für Ihre Anfrage."},
                       {"", "schon getippter Text der Anmerkung"}};
    for (const Case &c : cases) {
        block = c.block;
        QString shown;
        drive([&](crmNotice &d) {
            type(d, "schon getippter Text der Anmerkung");
            control<QToolButton>(d, "Picture1")->click();
            // Taken inside the hook, because the dialog is cancelled next and its answer then
            // holds false in place of the text.
            shown = control<QPlainTextEdit>(d, "crmnote")->toPlainText();
            cancel(d);
        });
        crmNotice::Dialog(Variant("qfleet_warranty_claim"));
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(context, QStringLiteral("qfleet_warranty_claim"));
    }
}

// Goes through real key and mouse events where the other tests set the text directly. The typed
// note has 28 characters, enough for OK to accept it.
TEST_F(CrmNoticeTest, UserTypesANoteAndConfirms) {
    service.on("NoticesController", "addCrmNotice", ztreply::rows({{{"id", "3"}}}));
    drive([](crmNotice &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("CRM - Anmerkung"));
        auto *note = control<QPlainTextEdit>(d, "crmnote");
        note->setFocus();
        QTest::keyClicks(note, QStringLiteral("Angebot telefonisch zugesagt"));
        QTest::keyClicks(control<QLineEdit>(d, "subject"), QStringLiteral("Telefonat"));
        QTest::mouseClick(control<QPushButton>(d, "Command1"), Qt::LeftButton);
    });
    EXPECT_EQ(crmNotice::noticeDialog(Variant("kaufanfragen"), Variant("12")),
              Variant("Angebot telefonisch zugesagt"));
    EXPECT_EQ(service.last().param("notice"), QStringLiteral("Angebot telefonisch zugesagt"));
    EXPECT_EQ(service.last().param("subject"), QStringLiteral("Telefonat"));
}

} // namespace
