/*
 * Drives the selection dialog with simulated typing, clicks and keys and checks what ShowSelect
 * returns. The tests build a Recordset with rows and call show, which installs a hook; ShowSelect
 * hands the open dialog to that hook and returns its answer afterwards. Three answers are told
 * apart: a chosen entry with id and label, a cleared value from the delete button, and an empty
 * array when nothing was chosen. Without an id field, an entry's id is its zero-based position in
 * the record set.
 */
#include "core/dialog.h"
#include "net/recordset.h"
#include "support/pasting.h"
#include "tagwindow.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A record set of (label, id) rows; a null id stands for a missing value.
std::shared_ptr<Recordset> rows(const std::vector<std::pair<QString, Variant>> &data) {
    auto rs = std::make_shared<Recordset>();
    rs->appendField(QStringLiteral("label"));
    rs->appendField(QStringLiteral("id"));
    for (const auto &[label, id] : data) {
        rs->AddNew();
        rs->setValue(QStringLiteral("label"), Variant(label));
        rs->setValue(QStringLiteral("id"), id);
    }
    return rs;
}

// Looks the list up by object name. These tests depend on the names List1, Text1 and btnDelete,
// and findChild gives null when a name is absent.
QListWidget *list(Dialog &d) {
    return d.findChild<QListWidget *>(QStringLiteral("List1"));
}

// Sends real key events and adds to what the box already holds, so a test that filters twice has
// to empty it in between.
void typeFilter(Dialog &d, const QString &text) {
    QTest::keyClicks(d.findChild<QLineEdit *>(QStringLiteral("Text1")), text);
}

// row counts the entries now in the list, not positions in the record set: with Gamma alone left
// by a filter, row 0 is the entry at position 2. Mouse events go to the viewport because
// visualItemRect gives viewport coordinates. A failed ASSERT_LT leaves just this helper, not the
// calling hook.
void doubleClickRow(Dialog &d, int row) {
    QListWidget *l = list(d);
    ASSERT_LT(row, l->count());
    const QPoint at = l->visualItemRect(l->item(row)).center();
    // A person's double click: the first press selects, the second is the double click.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
}

QStringList visibleTexts(const Dialog &d) {
    QStringList texts;
    for (const auto &[text, number] : d.visibleEntries())
        texts << text;
    return texts;
}

class DialogTest : public ::testing::Test {
protected:
    // Runs ShowSelect with the hook driving the dialog.
    Variant show(const std::shared_ptr<Recordset> &rs, const Variant &idField,
                 std::function<void(Dialog &)> drive,
                 const std::optional<QList<Variant>> &ignore = std::nullopt,
                 bool showDelete = false) {
        // The previous hook is kept and put back, so that a hook holding references to a test's
        // local variables does not stay installed after they are gone.
        const auto previous = Dialog::setShowHook(std::move(drive));
        const Variant result =
            Dialog::ShowSelect(rs.get(), QStringLiteral("label"), idField, ignore, showDelete);
        Dialog::setShowHook(previous);
        return result;
    }
    TagWindow main;
};

// An upper bound of -1 means an array without elements. Testing a first keeps a result of another
// type from being dereferenced.
bool nothingChosen(const Variant &v) {
    const auto a = v.objectAs<SelectionArray>();
    return a && a->UBound() == -1;
}

TEST_F(DialogTest, FilterKeepsEachEntrysOwnPositionAndIgnoresCase) {
    const auto rs = rows({{"Alpha", Variant()}, {"Beta", Variant()}, {"Gamma", Variant()}});
    const Variant result = show(rs, Variant(), [](Dialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Auswahl"));
        EXPECT_EQ(visibleTexts(d), (QStringList{"Alpha", "Beta", "Gamma"}));
        typeFilter(d, QStringLiteral("BET"));
        EXPECT_EQ(visibleTexts(d), QStringList{"Beta"});
        // An emptied box shows everything again on the next key release.
        auto *box = d.findChild<QLineEdit *>(QStringLiteral("Text1"));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(visibleTexts(d).size(), 3);
        typeFilter(d, QStringLiteral("ga"));
        ASSERT_EQ(d.visibleEntries().size(), 1);
        // The number is the position among all rows, so Gamma keeps 2 although it is now the first
        // entry shown.
        EXPECT_EQ(d.visibleEntries()[0], (std::pair<QString, qint64>("Gamma", 2)));
        doubleClickRow(d, 0);
    });
    ASSERT_TRUE(SelectionArray::isChosen(result));
    EXPECT_EQ(SelectionArray::id(result), Variant(2));
    EXPECT_EQ(SelectionArray::label(result), QStringLiteral("Gamma"));
    // Other tests pass one record set to several calls, so ShowSelect has to start at the first
    // row itself and cannot rely on where the cursor was left.
    EXPECT_TRUE(rs->eof()); // the record set is left at its end
}

// The filter keeps every entry that holds the text anywhere, in any case.
TEST_F(DialogTest, FilterFindsTheTextAnywhereInAnEntry) {
    const auto rs = rows(
        {{"Alpha", Variant()}, {"Beta", Variant()}, {"Gamma", Variant()}, {"Alphabet", Variant()}});
    // "BET" also finds Alphabet, which ends in those letters. "a B" finds nothing, because the
    // blank is part of the search and no entry holds one.
    const struct {
        const char *filter;
        QStringList shown;
    } cases[] = {
        {"", {"Alpha", "Beta", "Gamma", "Alphabet"}},
        {"alpha", {"Alpha", "Alphabet"}},
        {"BET", {"Beta", "Alphabet"}},
        {"mm", {"Gamma"}},
        {"ha", {"Alpha", "Alphabet"}},
        {"a B", {}},
        {"x", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        QStringList shown;
        show(rs, Variant(), [&](Dialog &d) {
            typeFilter(d, QString::fromUtf8(c.filter));
            shown = visibleTexts(d);
        });
        EXPECT_EQ(shown, c.shown);
    }
}

// Whatever puts the text into the filter box, the list follows it.
TEST_F(DialogTest, FilterFollowsPastedAndDroppedText) {
    const auto rs = rows({{"Alpha", Variant()}, {"Beta", Variant()}, {"Gamma", Variant()}});
    for (const pasting::Way &way : pasting::kWays) {
        SCOPED_TRACE(way.name);
        QStringList shown, afterClearing;
        show(rs, Variant(), [&](Dialog &d) {
            auto *box = d.findChild<QLineEdit *>(QStringLiteral("Text1"));
            way.put(*box, QStringLiteral("amm"));
            shown = visibleTexts(d);
            // clear() sends no key event, so the list has to follow the text itself and not key
            // releases.
            box->clear();
            afterClearing = visibleTexts(d);
        });
        EXPECT_EQ(shown, QStringList{"Gamma"});
        EXPECT_EQ(afterClearing.size(), 3);
    }
}

// A keyboard user: Down from the filter into the list, Return or Enter on
// the current entry chooses it.
TEST_F(DialogTest, KeyboardChoosesTheCurrentEntry) {
    const auto rs = rows({{"Alpha", Variant()}, {"Beta", Variant()}, {"Gamma", Variant()}});
    // Keys go to whichever widget has the focus, as from a real keyboard, so a Down that fails to
    // move the focus shows up in the checks.
    const auto focused = [](Dialog &d) { return d.focusWidget(); };
    const struct {
        const char *what;
        QString filter;
        // The first Down enters the list at its first entry and a further one moves on, so two of
        // them reach position 1 of the unfiltered list.
        int downs;
        Qt::Key key;
        int position; // -1: nothing chosen
    } cases[] = {
        {"filtered, Down, Return", QStringLiteral("ga"), 1, Qt::Key_Return, 2},
        {"Down twice, Enter", QString(), 2, Qt::Key_Enter, 1},
        {"Down into the list, Return", QString(), 1, Qt::Key_Return, 0},
        {"nothing in the list", QStringLiteral("zz"), 1, Qt::Key_Return, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        bool stillOpen = false;
        const Variant result = show(rs, Variant(), [&](Dialog &d) {
            auto *box = d.findChild<QLineEdit *>(QStringLiteral("Text1"));
            box->setFocus();
            QTest::keyClicks(box, c.filter);
            for (int i = 0; i < c.downs; ++i)
                QTest::keyClick(focused(d), Qt::Key_Down);
            if (c.position >= 0)
                EXPECT_EQ(focused(d), list(d));
            else
                EXPECT_EQ(focused(d), box) << "an empty list takes no focus";
            QTest::keyClick(focused(d), c.key);
            // Read while the hook still runs, because this tells whether the key itself closed the
            // dialog.
            stillOpen = d.isVisible();
        });
        if (c.position < 0) {
            EXPECT_TRUE(nothingChosen(result));
            EXPECT_TRUE(stillOpen) << "Return without an entry closes nothing";
            continue;
        }
        EXPECT_FALSE(stillOpen);
        ASSERT_TRUE(SelectionArray::isChosen(result));
        EXPECT_EQ(SelectionArray::id(result), Variant(c.position));
    }
}

// Ids are compared as numbers although the record set holds text: 1 removes "1" but keeps 10 and
// 21, and 20 removes "20" but keeps 2. Row 2 of what remains is 21.
TEST_F(DialogTest, IgnoredIdsMatchWholeIdsOnly) {
    const auto rs = rows(
        {{"eins", "1"}, {"zehn", "10"}, {"zwei", "2"}, {"zwanzig", "20"}, {"einundzwanzig", "21"}});
    QList<std::pair<QString, qint64>> shown;
    const Variant result = show(
        rs, Variant("id"),
        [&](Dialog &d) {
            shown = d.visibleEntries();
            doubleClickRow(d, 2);
        },
        QList<Variant>{1, 20});
    EXPECT_EQ(shown, (QList<std::pair<QString, qint64>>{
                         {"zehn", 10}, {"zwei", 2}, {"einundzwanzig", 21}}));
    EXPECT_EQ(SelectionArray::id(result), Variant(21));

    // Without an id field the ids to leave out do nothing.
    show(
        rs, Variant(), [&](Dialog &d) { shown = d.visibleEntries(); }, QList<Variant>{1, 20});
    EXPECT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[4], (std::pair<QString, qint64>("einundzwanzig", 4)));
}

// 9223372036854775808 is one more than the largest qint64, so its row is dropped, as are those
// with x7 and the null id. 4294967296 is 2^32 and would turn into 0 if cut to 32 bits. With three
// rows left, row 1 holds that large id.
TEST_F(DialogTest, RowsWithoutAWholeNumberIdAreLeftOutAndMissingLabelsShowEmpty) {
    const auto rs = rows({{"gut", "7"},
                          {"kein", "x7"},
                          {"leer", Variant::null()},
                          {"zu gross", "9223372036854775808"},
                          {"gross", "4294967296"},
                          {QString(), "8"}});
    QList<std::pair<QString, qint64>> shown;
    const Variant result = show(rs, Variant("id"), [&](Dialog &d) {
        shown = d.visibleEntries();
        doubleClickRow(d, 1);
    });
    EXPECT_EQ(shown,
              (QList<std::pair<QString, qint64>>{{"gut", 7}, {"gross", 4294967296LL}, {"", 8}}));
    // Ids are 64-bit: a large one is handed back whole.
    EXPECT_EQ(SelectionArray::id(result), Variant(qint64(4294967296LL)));
}

TEST_F(DialogTest, DeleteImageAnswersFalseEvenWithASelection) {
    const auto rs = rows({{"Euro 4", Variant()}, {"Euro 5", Variant()}});
    bool hiddenWithoutAsking = false;
    show(rs, Variant(), [&](Dialog &d) {
        // isHidden asks for the button's own state, whereas isVisible would also be false if the
        // window were not shown.
        hiddenWithoutAsking = d.findChild<QToolButton *>(QStringLiteral("btnDelete"))->isHidden();
    });
    EXPECT_TRUE(hiddenWithoutAsking);

    const Variant result = show(
        rs, Variant(),
        [](Dialog &d) {
            // The selected row is there to show that the delete button wins over it.
            list(d)->setCurrentRow(1);
            auto *del = d.findChild<QToolButton *>(QStringLiteral("btnDelete"));
            ASSERT_TRUE(del->isVisible());
            QTest::mouseClick(del, Qt::LeftButton);
        },
        std::nullopt, true);
    EXPECT_TRUE(SelectionArray::isClear(result));
    EXPECT_FALSE(SelectionArray::isChosen(result));
}

// Closing, leaving the dialog open, double-clicking where no entry is, and having no rows or no
// record set must end in the same empty array, so callers need one check for them.
TEST_F(DialogTest, NothingChosenForms) {
    const auto three = rows({{"Alpha", Variant()}, {"Beta", Variant()}, {"Gamma", Variant()}});
    struct Case {
        const char *what;
        std::shared_ptr<Recordset> rs;
        std::function<void(Dialog &)> drive;
    } cases[] = {
        {"close box", three, [](Dialog &d) { d.close(); }},
        {"left open by the hook", three, [](Dialog &) {}},
        {"double click below the last entry, nothing selected", three,
         [](Dialog &d) {
             QListWidget *l = list(d);
             l->clearSelection();
             // Aims near the bottom edge, below the three short rows, so that the double click
             // hits no entry; it still closes the dialog.
             QTest::mouseDClick(l->viewport(), Qt::LeftButton, {},
                                QPoint(5, l->viewport()->height() - 3));
             EXPECT_FALSE(d.isVisible());
         }},
        {"empty record set", rows({}),
         [](Dialog &d) {
             EXPECT_EQ(list(d)->count(), 0);
             QTest::mouseDClick(list(d)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
         }},
        {"no record set", nullptr, [](Dialog &d) { EXPECT_EQ(list(d)->count(), 0); }},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(nothingChosen(show(c.rs, Variant(), c.drive))) << c.what;
}

// The first call ends with a filter typed and the delete button shown. The second must see
// neither, so state carried over between calls would be noticed.
TEST_F(DialogTest, EveryCallStartsAFreshWindow) {
    const auto rs = rows({{"Alpha", Variant()}, {"Beta", Variant()}});
    show(
        rs, Variant(), [](Dialog &d) { typeFilter(d, QStringLiteral("al")); }, std::nullopt, true);
    show(rs, Variant(), [](Dialog &d) {
        EXPECT_TRUE(d.findChild<QLineEdit *>(QStringLiteral("Text1"))->text().isEmpty());
        EXPECT_EQ(visibleTexts(d).size(), 2);
        EXPECT_TRUE(d.findChild<QToolButton *>(QStringLiteral("btnDelete"))->isHidden());
    });
}

} // namespace
