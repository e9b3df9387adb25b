/*
 * Drives the address search dialog through its widgets and checks which requests it sends, what it
 * lists and what the caller gets back. Each test scripts the answer of the service, then hands
 * run() a function that plays the user inside the dialog. When the dialog is done, getAdresse()
 * returns a consumer whose hasData flag and dataset position tell the outcome: a record chosen, a
 * listing left without a choice, or no listing at all.
 */
#include "platform/widgets/formcontrols.h"
#include "workflow/adressen.h"
#include "workflow_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using ztreply::Row;

// The order matters: Zander comes first in the answer but second in the list, which is sorted by
// company. A row number of the list is therefore not a record number of the dataset. The second
// record has no hausnummer, for the case of a field that the answer lacks.
const std::vector<Row> kAddresses = {
    {{"id", "7"},
     {"firma", "Zander Logistik"},
     {"strasse", "Hafenweg"},
     {"hausnummer", "3"},
     {"plz", "20457"},
     {"ort", "Hamburg"},
     {"telefon", "040 1"},
     {"email", "z@example.com"}},
    {{"id", "12"},
     {"firma", "Albers Transporte"},
     {"strasse", "Ring"},
     {"plz", "28195"},
     {"ort", "Bremen"},
     {"telefon", "0421 2"},
     {"email", "a@example.com"}},
};

class AdressenTest : public WorkflowTest {
protected:
    // The hook is static and its function may hold references to locals of the test that has just
    // ended, so it is emptied before the base fixture is torn down.
    void TearDown() override {
        Adressen::setShowHook({});
        WorkflowTest::TearDown();
    }
    // Installs fn as the show hook and then asks for an address, so fn runs with the dialog that
    // getAdresse() opens. The hook has to be in place before that call. It stays installed until
    // the next run() or TearDown().
    std::shared_ptr<ZTConsumer> run(std::function<void(Adressen &)> fn) {
        Adressen::setShowHook(std::move(fn));
        return Adressen::getAdresse();
    }
    static QLineEdit *searchBox(Adressen &d) { return d.findChild<QLineEdit *>("suche"); }
    static QTreeWidget *list(Adressen &d) { return d.findChild<QTreeWidget *>("ListView1"); }
    static void search(Adressen &d, const QString &text) {
        searchBox(d)->setText(text);
        d.findChild<QPushButton *>("btn_suche")->click();
    }
    // The layout is forced first because the rows may have been added a moment ago and
    // visualItemRect() needs their positions. A plain click goes before the double click, as with
    // a real mouse.
    static void doubleClick(QTreeWidget *tree, int row) {
        tree->doItemsLayout();
        const QPoint at = tree->visualItemRect(tree->topLevelItem(row)).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(AdressenTest, ShortTextsAreRefusedAndBlanksCount) {
    service.on("AdressenController", "getAdressen", ztreply::rows(kAddresses));
    struct Case {
        QString text;
        // The limit is three characters counted without trimming: two blanks are refused like
        // "ab", while three blanks are searched like "abc".
        bool searched;
    } const cases[] = {{"ab", false}, {"  ", false}, {"   ", true}, {"abc", true}};
    for (const Case &c : cases) {
        answers.clear();
        // The service goes on counting over all four cases, so each case looks at the difference:
        // 1 for a search, 0 for a refusal.
        const size_t before = service.count();
        run([&](Adressen &d) {
            search(d, c.text);
            d.close();
        });
        EXPECT_EQ(service.count() - before, c.searched ? 1u : 0u) << c.text.toStdString();
        if (c.searched) {
            EXPECT_EQ(service.last().param("suche"), c.text);
            EXPECT_TRUE(answers.asked().empty());
        } else {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text,
                      "Bitte erfassen Sie mindestens 3 Zeichen bei der Suche");
            EXPECT_EQ(answers.asked()[0].title, "Suche");
        }
    }
}

TEST_F(AdressenTest, EnterSearchesLikeTheButtonAndASecondSearchReplacesTheList) {
    int asked = 0;
    service.on("AdressenController", "getAdressen", [&](const ClientRequest &r) {
        ++asked;
        EXPECT_EQ(r.values("suche").size(), 1); // each search only its own parameters
        return r.param("suche") == "Hamburg" ? ztreply::rows({kAddresses[0]})
                                             : ztreply::rows(kAddresses);
    });
    run([&](Adressen &d) {
        searchBox(d)->setText("Hamburg");
        QTest::keyClick(searchBox(d), Qt::Key_Return);
        // Return in the search box must search without also closing the dialog as a default button
        // would.
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(list(d)->topLevelItemCount(), 1);
        search(d, "Spedition");
        // Two lines, not three: the one hit of the first search is gone.
        ASSERT_EQ(list(d)->topLevelItemCount(), 2);
        // Sorted by company; the tag is the address id.
        EXPECT_EQ(list(d)->topLevelItem(0)->text(0), "Albers Transporte");
        EXPECT_EQ(itemTag(list(d)->topLevelItem(0)), "12");
        EXPECT_EQ(list(d)->topLevelItem(0)->text(2), "28195");
        d.close();
    });
    EXPECT_EQ(asked, 2);
}

TEST_F(AdressenTest, DoubleClickPositionsOnTheRowOfTheItemsTag) {
    service.on("AdressenController", "getAdressen", ztreply::rows(kAddresses));
    bool closed = false;
    const auto found = run([&](Adressen &d) {
        search(d, "Transport");
        // List row 1 is record 0 of the answer. A dialog that went by the row number would return
        // record 1, id 12, instead of id 7.
        doubleClick(list(d), 1); // "Zander Logistik", the first row of the answer
        closed = !d.isVisible();
    });
    EXPECT_TRUE(closed);
    ASSERT_TRUE(found->hasData);
    ASSERT_FALSE(found->dataset->eof());
    EXPECT_EQ(found->dataset->text("id"), "7");
    EXPECT_EQ(found->dataset->text("hausnummer"), "3");

    // The opposite direction: list row 0 is record 1 of the answer.
    const auto second = run([&](Adressen &d) {
        search(d, "Transport");
        doubleClick(list(d), 0);
    });
    EXPECT_EQ(second->dataset->text("id"), "12");
    EXPECT_EQ(second->dataset->text("hausnummer"), ""); // absent from the answer

    // Taken with the keyboard: down to the second row, Enter.
    const auto byEnter = run([&](Adressen &d) {
        search(d, "Transport");
        QTreeWidget *l = list(d);
        l->setFocus();
        QTest::keyClick(l, Qt::Key_Down);
        QTest::keyClick(l, Qt::Key_Down);
        QTest::keyClick(l, Qt::Key_Return);
        // Assigned anew here, since the first run has already left it true.
        closed = !d.isVisible();
    });
    EXPECT_TRUE(closed);
    ASSERT_TRUE(byEnter->hasData);
    ASSERT_FALSE(byEnter->dataset->eof());
    EXPECT_EQ(byEnter->dataset->text("id"), "7");
}

TEST_F(AdressenTest, CloseBoxAfterAListingLeavesTheRecordSetAtItsEnd) {
    service.on("AdressenController", "getAdressen", ztreply::rows(kAddresses));
    const auto found = run([&](Adressen &d) {
        search(d, "Transport");
        d.close();
    });
    // A finished listing counts as data even without a choice, so hasData alone does not tell the
    // caller that an address was picked; the dataset must also not be at its end.
    EXPECT_TRUE(found->hasData);
    EXPECT_TRUE(found->dataset->eof());
}

TEST_F(AdressenTest, NoHitAndNoSearchChooseNothing) {
    service.on("AdressenController", "getAdressen", ztreply::emptyData());
    bool openAfterClick = false;
    const auto found = run([&](Adressen &d) {
        // Nothing is listed yet, so this double click hits no row and must neither choose nor
        // close.
        QTest::mouseDClick(list(d)->viewport(), Qt::LeftButton);
        search(d, "Niemand");
        // Read after both the double click on the empty list and the search without a hit, so one
        // flag covers the two of them.
        openAfterClick = d.isVisible();
    });
    EXPECT_TRUE(openAfterClick);
    EXPECT_FALSE(found->hasData);
    EXPECT_EQ(answers.texts(), std::vector<QString>({"Keine Adresse gefunden!"}));
    EXPECT_EQ(answers.asked()[0].title, "Hinweis");

    // Closed without a search: hasData stays false, unlike after a listing that was closed.
    const auto untouched = run([](Adressen &d) { d.close(); });
    EXPECT_FALSE(untouched->hasData);
}

TEST_F(AdressenTest, UserSearchesAndPicksAnAddress) {
    service.on("AdressenController", "getAdressen", ztreply::rows(kAddresses));
    const auto found = run([&](Adressen &d) {
        EXPECT_EQ(d.windowTitle(), "Adressen");
        QTest::keyClicks(searchBox(d), "Zander");
        // Key_Enter is the key of the number pad; the earlier test uses Key_Return of the main
        // keyboard.
        QTest::keyClick(searchBox(d), Qt::Key_Enter);
        QTreeWidget *tree = list(d);
        // Both records are listed although only one matches "Zander": the scripted answer ignores
        // the text, and the dialog shows what it gets without filtering.
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        const QPoint at = tree->visualItemRect(tree->topLevelItem(1)).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(service.last().param("suche"), "Zander");
    EXPECT_EQ(found->dataset->text("firma"), "Zander Logistik");
}

} // namespace
