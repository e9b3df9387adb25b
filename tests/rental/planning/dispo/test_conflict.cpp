/*
 * Checks the window that turns a conflict text such as "0:4711;2:88;" into a two-column table and
 * opens the record behind a row. Each test sends its text through windows::call, reads the shared
 * window's model, and then opens rows directly or by mouse and keyboard. The forms that would open
 * are replaced by recorders that append to one list, so the tests compare strings and need no real
 * contract or reservation window.
 */
#include "rental/planning/planning_fixture.h"

#include "core/zttranslator.h"
#include "rental/planning/conflict.h"
#include "rental/planning/registration.h"
#include "support/layoutcheck.h"

#include <gmock/gmock.h>

#include <QStandardItemModel>
#include <QTableView>

class ConflictTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        rentalplanning::registerWindows();
        // All four pairings of name and operation are registered, so a call with the wrong pairing
        // is recorded as well and shows up in the comparison.
        for (const char *name : {"Mietverwaltung", "Reservierung"})
            for (const char *op : {"showmietvertrag", "show_res"})
                windows::registerOperation(
                    QString::fromLatin1(name), QString::fromLatin1(op), windows::ArgKind::Id,
                    [this, name, op](const Variant &id) {
                        calls << QStringLiteral("%1.%2 %3")
                                     .arg(QLatin1String(name), QLatin1String(op), id.toString());
                    });
    }
    // Goes through the operation by name, as a caller elsewhere would, and then fetches the window
    // that call filled. The cases of a loop share this window, so rows left from an earlier text
    // would fail the next case.
    Conflict *shownWith(const QString &text) {
        EXPECT_TRUE(windows::call("Conflict", "show_conflicts", Variant(text)));
        return Conflict::instance();
    }
    static QStringList rows(const Conflict *w) {
        QStringList out;
        const QStandardItemModel *m = w->table();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->item(r, 0)->text() + u'|' + m->item(r, 1)->text();
        return out;
    }
    QStringList calls;
};

TEST_F(ConflictTest, RowsOfTheConflictText) {
    struct Case {
        const char *text;
        QStringList expected;
    };
    // An entry counts only when a semicolon ends it and both sides of the colon are filled.
    // "0:4711;2:88" therefore gives one row, and ":5;0:;2:9;" keeps just the 9.
    const Case cases[] = {
        {"0:4711;2:88;-1:12;", {"Mietvertrag|4711", "Reservierung|88", "Leasingrücklauf|12"}},
        {"0:4711;2:88", {"Mietvertrag|4711"}},
        {";;", {}},
        {"7;", {}},
        {"0:4711;;2:88;", {"Mietvertrag|4711", "Reservierung|88"}},
        {":5;0:;2:9;", {"Reservierung|9"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Conflict *w = shownWith(QString::fromUtf8(c.text));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(rows(w), c.expected);
    }
    const QStandardItemModel *m = Conflict::instance()->table();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Disposition");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Nummer");
}

TEST_F(ConflictTest, RowsOpenTheirRecordInAnyLanguage) {
    auto translator = std::make_shared<ZTTranslator>();
    // The translations swap the two words on purpose. Row 0 reads "Reservierung" but must still
    // open contract 4711, so opening has to go by the kind in the text and not by the word
    // displayed.
    translator->setTranslations({{Variant("Mietvertrag"), Variant("Reservierung")},
                                 {Variant("Reservierung"), Variant("Mietvertrag")},
                                 {Variant("Leasingrücklauf"), Variant("Mietvertrag")}});
    session().translator = translator;
    Conflict *w = shownWith(QStringLiteral("0:4711;2:88;-1:12;3:x;"));
    EXPECT_EQ(rows(w), QStringList({"Reservierung|4711", "Mietvertrag|88", "Mietvertrag|12",
                                    "Mietvertrag|x"}));
    ZTBoxAnswers answers;
    for (int r = 0; r < 4; ++r)
        w->openRow(r);
    // Row 9 lies past the four rows and must add neither a call nor a message.
    w->openRow(9);
    EXPECT_EQ(calls,
              QStringList({"Mietverwaltung.showmietvertrag 4711", "Reservierung.show_res 88"}));
    // The rows that open nothing say why.
    EXPECT_EQ(answers.texts(),
              (std::vector<QString>{"Ein Leasingrücklauf lässt sich hier nicht öffnen.",
                                    "Dieser Eintrag hat keine gültige Nummer.\r\nx"}));
}

TEST_F(ConflictTest, AUserDoubleClicksARowOrPressesEnter) {
    Conflict *w = shownWith(QStringLiteral("0:4711;2:88;"));
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    auto *grid = w->findChild<QTableView *>("DataGrid1");
    ASSERT_NE(grid, nullptr);
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    // The view takes a double-click only on the row it saw pressed.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(calls, QStringList({"Reservierung.show_res 88"}));
    grid->setFocus();
    // Enter acts on the current row, so row 0 is made current first; the double-click before it
    // was on row 1.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(calls,
              QStringList({"Reservierung.show_res 88", "Mietverwaltung.showmietvertrag 4711"}));
}
