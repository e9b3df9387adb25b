/*
 * Drives the dialog that edits a vehicle's rental prices, against a scripted transaction server
 * where transaction 320 loads the sheet and 330 saves it. The dialog is reached through a show
 * hook: the hook gets the dialog while it is shown, runs the test's steps on it, and the call that
 * opened it then returns. Tests therefore script the answers first, act inside the hook and
 * inspect the received transactions afterwards. Most checks compare the text of the save request,
 * since a value in the wrong place there would change another price.
 */
#include "core/cltooltips.h"
#include "rental/contracts/mietneu_fixture.h"

#include "rental/contracts/mietpreisform.h"
#include "rental/contracts/registration.h"
#include "support/layoutcheck.h"
#include "support/pasting.h"
#include "support/recorded.h"
#include "support/transactionserver.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

namespace {

// A set has fifteen values in three groups of five, the day's first: rent, liability, unlimited
// flag and two km values. Here 95#0#0#250#0,30 is the day, and the flag is set in the last group
// alone.
const QString kStandard = "95#0#0#250#0,30#550#0#0#1500#0,25#1900#0#1#0#0";
// Day km unlimited, yet km values stored: they stay as they are.
const QString kRepair = "80#5#1#900#0,40#400#6#0#1200#0,35#1500#7#0#5000#0,15";
// The twelve box values are all different and the flags are 0, so two swapped boxes would show in
// the saved text.
const QString kAccident = "1#2#0#3#4#5#6#0#7#8#9#10#0#11#12";

class MietpreisFormTest : public MietneuTest {
protected:
    void SetUp() override {
        MietneuTest::SetUp();
        // The last part of the tag chooses the first tab and counts from 1, so this one opens tab
        // 0.
        haupt->setTag("FZ-17;42;1");
        // The load answer ends each set with ";" and holds three of the four sets, which leaves
        // the fourth sheet empty.
        transactions.script("320",
                            TransactionServer::envelope(
                                (kStandard + ";" + kRepair + ";" + kAccident + ";").toUtf8()));
        transactions.script("330", TransactionServer::envelope("OK"));
    }
    void TearDown() override {
        // The hooks set by the tests capture local variables by reference, so none may stay behind
        // when a test ends.
        mietpreisForm::setShowHook({});
        MietneuTest::TearDown();
    }
    // Opens the dialog and runs fn on it while it is shown; true when it
    // closed itself.
    bool withDialog(bool allowEdit, const std::function<void(mietpreisForm &)> &fn) {
        // Stays false if the hook does not run, as when the sheet cannot be loaded and no dialog
        // opens.
        bool closedByItself = false;
        mietpreisForm::setShowHook([&](mietpreisForm &d) {
            fn(d);
            closedByItself = !d.isVisible();
        });
        mietpreisForm::showMietpreise(QStringLiteral("42"), allowEdit);
        return closedByItself;
    }
    // Collects the transactions with this number since the start of the test, in the order
    // received. Tests that save repeatedly compare the count with an earlier one.
    std::vector<ReceivedTransaction> sent(const char *number) const {
        std::vector<ReceivedTransaction> out;
        for (const ReceivedTransaction &t : transactions.received())
            if (t.value("transid") == number)
                out.push_back(t);
        return out;
    }

    // Attaches to the base fixture's server, which exists by then because base classes are
    // constructed before members.
    TransactionServer transactions{server};
};

TEST_F(MietpreisFormTest, TheSheetComesBackAsItWasLoaded) {
    const bool closed = withDialog(true, [](mietpreisForm &d) {
        EXPECT_EQ(d.windowTitle(), "Mietpreise für Fahrzeug Nr.: FZ-17");
        EXPECT_EQ(d.Text2->text(), "42");
        EXPECT_EQ(d.Text1[0]->text(), "95");
        EXPECT_EQ(d.Text1[2]->text(), "250");
        EXPECT_EQ(d.Text1[3]->text(), "0,30");
        EXPECT_FALSE(d.Text1[1]->isVisible()); // the liability row
        EXPECT_TRUE(d.Check1[2]->isChecked());
        // Each set has twelve boxes and three flags, four boxes to a group. Box 10 is the first km
        // box of the third group, whose flag Check1[2] is set.
        EXPECT_FALSE(d.Text1[10]->isVisible());
        // Set 2: the day flag hides its km boxes, which keep their values.
        EXPECT_TRUE(d.Check1[3]->isChecked());
        EXPECT_EQ(d.Text1[14]->text(), "900");
        EXPECT_EQ(d.Text1[15]->text(), "0,40");
        EXPECT_EQ(d.Text1[13]->text(), "5");
        EXPECT_EQ(d.setValues(1).join('#'), kRepair);
        // The second sheet has to be the current one before visibility is checked: on a covered
        // sheet box 14 would count as invisible whatever its flag says. Box 18 belongs to the next
        // group, whose flag is 0, and so it shows.
        d.TabStrip1->setCurrentIndex(1);
        EXPECT_EQ(d.frames->currentWidget(), d.Frame1[1]);
        EXPECT_FALSE(d.Text1[14]->isVisible());
        EXPECT_TRUE(d.Text1[18]->isVisible());
        EXPECT_THAT(layoutProblems(&d), ::testing::IsEmpty());
        EXPECT_TRUE(hasCloseButton(&d));
        d.Command1->click();
    });
    EXPECT_TRUE(closed);
    const auto loads = sent("320");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(recorded::at(loads, 0).value("arg1"), "42");
    const auto saves = sent("330");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(recorded::at(saves, 0).value("arg1"), "42");
    // Saving joins the four sets with "<". The fourth was not loaded: its twelve boxes go out
    // empty and its three flags as 0.
    EXPECT_EQ(recorded::at(saves, 0).value("arg2").toStdString(),
              (kStandard + "<" + kRepair + "<" + kAccident + "<##0#####0#####0##").toStdString());
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(MietpreisFormTest, TheTagChoosesTheFirstTab) {
    // The numbers 3 and 4 give tabs 2 and 3. Zero, a number past the last tab, a letter and a
    // missing part all fall back to tab 0.
    const std::pair<const char *, int> cases[] = {{"FZ-17;42;3", 2}, {"FZ-17;42;4", 3},
                                                  {"FZ-17;42;0", 0}, {"FZ-17;42;9", 0},
                                                  {"FZ-17;42;x", 0}, {"FZ-17;42", 0}};
    for (const auto &[tag, tab] : cases) {
        SCOPED_TRACE(tag);
        haupt->setTag(tag);
        // The init-capture makes a plain copy, because before C++20 a lambda cannot capture a
        // structured binding by name.
        withDialog(true, [tab = tab](mietpreisForm &d) {
            EXPECT_EQ(d.TabStrip1->currentIndex(), tab);
            EXPECT_EQ(d.frames->currentWidget(), d.Frame1[tab]);
        });
    }
    haupt->setTag("FZ-17;42;3");
    withDialog(true, [](mietpreisForm &d) {
        EXPECT_EQ(d.TabStrip1->tabText(d.TabStrip1->currentIndex()), "Unfallersatz");
    });
}

TEST_F(MietpreisFormTest, TickingAFlagZeroesAndHidesItsKmBoxes) {
    withDialog(true, [](mietpreisForm &d) {
        // Clicks near the left edge at half height, where the check mark sits; a point further
        // right may lie outside the part that reacts.
        QTest::mouseClick(d.Check1[0], Qt::LeftButton, {}, QPoint(4, d.Check1[0]->height() / 2));
        EXPECT_TRUE(d.Check1[0]->isChecked());
        EXPECT_EQ(d.Text1[2]->text(), "0");
        EXPECT_EQ(d.Text1[3]->text(), "0");
        EXPECT_FALSE(d.Text1[2]->isVisible());
        d.Check1[0]->click();
        EXPECT_FALSE(d.Check1[0]->isChecked());
        EXPECT_TRUE(d.Text1[2]->isVisible());
        EXPECT_EQ(d.Text1[2]->text(), "0"); // not restored
        // The day group was loaded as 95#0#0#250#0,30. After ticking and unticking, the rent is
        // intact and both km values are 0.
        EXPECT_EQ(d.setValues(0).mid(0, 5).join('#'), "95#0#0#0#0");
    });
}

TEST_F(MietpreisFormTest, TheKeyFilterLetsOneDotAndOneCommaThrough) {
    // The dot and the comma are counted separately: "1.2" still takes a comma but no second dot. A
    // refused key leaves the text as it was.
    struct Case {
        const char *before;
        Qt::Key key;
        const char *after;
    } cases[] = {
        {"12", Qt::Key_5, "125"},       {"12", Qt::Key_Period, "12."},
        {"1.2", Qt::Key_Period, "1.2"}, {"1.2", Qt::Key_Comma, "1.2,"},
        {"1,2", Qt::Key_Comma, "1,2"},  {"12", Qt::Key_Minus, "12"},
        {"12", Qt::Key_A, "12"},        {"12", Qt::Key_Semicolon, "12"},
        {"12", Qt::Key_Space, "12"},    {"12", Qt::Key_Backspace, "1"},
    };
    withDialog(true, [&](mietpreisForm &d) {
        QLineEdit *box = d.Text1[0];
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.before) + " + key " + std::to_string(c.key));
            // Setting the text in code does not pass through the key filter, so each case can
            // start from any text.
            box->setText(QString::fromLatin1(c.before));
            box->setFocus();
            // Puts the cursor at the end with nothing selected, so the key appends, or Backspace
            // removes the last character, instead of replacing the whole text.
            box->end(false);
            QTest::keyClick(box, c.key);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
        }
    });
}

// A pasted or dropped negative or lettered value is refused like the keys:
// the sheet saves the km the box kept.
TEST_F(MietpreisFormTest, PastedKmTheSheetRefusesAreToldAndNotSaved) {
    withDialog(true, [&](mietpreisForm &d) {
        QLineEdit *included = d.Text1[2]; // "km enthalten" of the day
        for (const pasting::Way &way : pasting::kWays) {
            for (const char *pasted : {"-100", "100 km", "1.000.5"}) {
                SCOPED_TRACE(std::string(way.name) + " " + pasted);
                // A new recorder for each attempt: a refusal must show as an input hint at the
                // field and not open a message box.
                ZTBoxAnswers told;
                included->setFocus();
                // With everything selected, a paste that got through would replace 250, so the
                // unchanged text proves the refusal.
                included->selectAll();
                const int hints = inputHintOf(included).count;
                way.put(*included, QString::fromUtf8(pasted));
                EXPECT_EQ(included->text(), "250");
                EXPECT_TRUE(told.asked().empty());
                EXPECT_EQ(inputHintOf(included).count, hints + 1);
                EXPECT_TRUE(
                    inputHintOf(included).text.startsWith(u"Dieses Feld nimmt nur Ziffern"));
            }
        }
        // A valid number pasted the same way is taken, and the save below carries 300 in place of
        // 250.
        included->selectAll();
        pasting::ctrlV(*included, "300");
        d.Command1->click();
    });
    ASSERT_EQ(sent("330").size(), 1u);
    EXPECT_TRUE(
        QString::fromLatin1(recorded::at(sent("330"), 0).value("arg2")).startsWith("95#0#0#300#"));
}

// Prices typed as a German user writes them go to the server with their
// value; "1.234" on the second sheet could be two amounts: named with both
// readings on its own sheet, nothing sent.
TEST_F(MietpreisFormTest, PricesFromAThousandUpKeepTheirValue) {
    // Thousands separators, dot or space, are dropped and the decimal comma stays: "1.234.567,89"
    // is sent as "1234567,89".
    const std::pair<const char *, const char *> typed[] = {
        {"1.234,50", "1234,50"},        {"1 234,50", "1234,50"},      {"1234,50", "1234,50"},
        {"1.234.567,89", "1234567,89"}, {"1234567,89", "1234567,89"}, {"0,30", "0,30"},
    };
    for (const auto &[text, expected] : typed) {
        SCOPED_TRACE(text);
        const size_t before = sent("330").size();
        withDialog(true, [&](mietpreisForm &d) {
            d.Text1[0]->setText(QString::fromUtf8(text));
            d.Command1->click();
        });
        const auto saves = sent("330");
        ASSERT_EQ(saves.size(), before + 1);
        // The first value of the first set is the day rent that was just entered.
        EXPECT_EQ(QString::fromLatin1(recorded::last(saves).value("arg2")).split('#').value(0),
                  QString::fromUtf8(expected));
    }
    answers.clear();
    const size_t before = sent("330").size();
    withDialog(true, [&](mietpreisForm &d) {
        // Box 12 is the first box of the second set. The dialog opened on tab 0, so a current tab
        // of 1 shows that the refused save moved to the sheet with the doubtful value.
        d.Text1[12]->setText(QStringLiteral("1.234"));
        d.Command1->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.TabStrip1->currentIndex(), 1);
    });
    EXPECT_EQ(sent("330").size(), before);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE(answers.asked()[0].text.contains("„1.234“: 1.234,00 oder 1,234"))
        << answers.asked()[0].text.toStdString();
}

// Values the user neither sees nor changed go back as they were loaded, even
// one the readers could not take as typed; the save never stops at a box the
// user cannot see.
TEST_F(MietpreisFormTest, HiddenValuesGoBackAsLoaded) {
    // The liability row is hidden; the day km of set 2 are hidden by its flag.
    const QString repair = "80#1.234#1#1.234,50#0,40#400#6#0#1200#0,35#1500#7#0#5000#0,15";
    transactions.script("320", TransactionServer::envelope(
                                   (kStandard + ";" + repair + ";" + kAccident + ";").toUtf8()));
    const bool closed = withDialog(true, [](mietpreisForm &d) {
        // Asks for visibility relative to the sheet, because the sheet itself is covered and plain
        // isVisible would be false for each of its boxes.
        EXPECT_FALSE(d.Text1[13]->isVisibleTo(d.Frame1[1]));
        d.Text1[0]->selectAll();
        // Real key presses make this a value the user changed, so it is converted, while the
        // hidden ones are left alone.
        QTest::keyClicks(d.Text1[0], "1.200,50");
        d.Command1->click();
    });
    EXPECT_TRUE(closed);
    // Any message box here means that the save stopped at a value; its text is reported to show
    // which one.
    for (const auto &a : answers.asked())
        ADD_FAILURE() << a.text.toStdString();
    ASSERT_EQ(sent("330").size(), 1u);
    const QStringList groups =
        QString::fromLatin1(recorded::at(sent("330"), 0).value("arg2")).split('<');
    ASSERT_EQ(groups.size(), 4);
    // The whole set is compared, so a hidden "1.234,50" may not even be rewritten as "1234,50".
    EXPECT_EQ(groups[1], repair);
    EXPECT_TRUE(groups[0].startsWith("1200,50#0#0#250#")) << groups[0].toStdString();
}

TEST_F(MietpreisFormTest, WithoutTheRightNothingCanBeChangedOrSaved) {
    const bool closed = withDialog(false, [](mietpreisForm &d) {
        for (QLineEdit *box : d.Text1)
            EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(d.Text1[0]->palette().color(QPalette::Base), QColor(224, 224, 224));
        for (QCheckBox *flag : d.Check1)
            EXPECT_FALSE(flag->isEnabled());
        EXPECT_FALSE(d.Command1->isEnabled());
        // The button is disabled and would swallow a click, so save() is called directly to check
        // that it sends nothing by itself.
        d.save();
        d.Command2->click();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(sent("330").empty());
}

TEST_F(MietpreisFormTest, FailedTransactions) {
    // A sheet that cannot be loaded opens no empty sheet whose save would
    // overwrite the stored one; the error has been shown.
    transactions.script("320", TransactionServer::envelope("**ERROR**kaputt"));
    bool opened = false;
    // The hook runs when a dialog is shown, so opened stays false if the failed load stops before
    // that.
    withDialog(true, [&](mietpreisForm &) { opened = true; });
    EXPECT_FALSE(opened);
    EXPECT_EQ(shown.errors.size(), 1u);
    EXPECT_TRUE(sent("330").empty());

    // A failed save keeps the dialog open with the user's input.
    transactions.script("320", TransactionServer::envelope(
                                   (kStandard + ";" + kRepair + ";" + kAccident + ";").toUtf8()));
    transactions.script("330", TransactionServer::envelope("**ERROR**gesperrt"));
    const bool closed = withDialog(true, [](mietpreisForm &d) {
        d.Text1[0]->selectAll();
        QTest::keyClicks(d.Text1[0], "120");
        d.Command1->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Text1[0]->text(), "120");
    });
    // The dialog was still visible when the steps ended, so a failed save does not close it.
    EXPECT_FALSE(closed);
    // The error list covers the whole test: one from the failed load, one from the failed save.
    EXPECT_EQ(shown.errors.size(), 2u);
    // The refused save counts as received, since the server records the request whatever it
    // answers.
    ASSERT_EQ(sent("330").size(), 1u);
    EXPECT_TRUE(QString::fromLatin1(recorded::at(sent("330"), 0).value("arg2")).startsWith("120#"));
}

TEST_F(MietpreisFormTest, ThroughTheRegistryASheetIsEditedAndSaved) {
    rentalcontracts::registerWindows();
    bool shownOnce = false;
    // Sets the hook itself instead of using withDialog, which would open the dialog directly and
    // bypass the registry.
    mietpreisForm::setShowHook([&](mietpreisForm &d) {
        shownOnce = true;
        QLineEdit *rent = d.Text1[0];
        rent->selectAll();
        QTest::keyClicks(rent, "99,50");
        QTest::mouseClick(d.Command1, Qt::LeftButton);
    });
    // The edit right arrives as the text "True" in a Variant. The save checked below proves that
    // it was read as permission, since without the right nothing is sent.
    ASSERT_TRUE(windows::call(QStringLiteral("mietpreisForm"), QStringLiteral("showMietpreise"),
                              Variant(QStringLiteral("True"))));
    EXPECT_TRUE(shownOnce);
    ASSERT_EQ(sent("330").size(), 1u);
    EXPECT_TRUE(QString::fromLatin1(recorded::at(sent("330"), 0).value("arg2"))
                    .startsWith("99,50#0#0#250#"));
}

} // namespace
