/*
 * Drives the position tab of the invoice editor through its widgets: the inputs for quantity,
 * unit, description and price, the list, and the buttons that work on it. Command5 takes the
 * selected row into the inputs for editing, Command6 takes it as a copy, Command7 deletes it, and
 * Command8 applies the inputs. What Command8 does depends on state.bearbeiteteZeile: a row number
 * counted from 1 is overwritten, 0 appends. Tests therefore select a row first, press Command5 or
 * Command6, change the inputs and then apply. Message boxes are collected in answers and checked
 * there.
 */
#include "invoice_fixture.h"

#include "invoice/positionrow.h"

#include <QTest>

namespace {

class Positionen : public InvoiceTest {
protected:
    // Loads an invoice with one position and brings the position tab to the front. The main window
    // has to be active, because several tests check or move the keyboard focus. The wait uses
    // EXPECT, since a fatal assertion cannot be used in a function that returns a value.
    showrechnung *window() {
        showrechnung *w = load({invoiceRow()});
        haupt->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
        control<QTabBar>(w, "TabStrip1")->setCurrentIndex(1);
        return w;
    }
    QTreeWidget *list(showrechnung *w) { return control<QTreeWidget>(w, "ListView1"); }
    // Fills the inputs without applying them. Whether a row is under edit is left as it was.
    void type(showrechnung *w, const char *menge, const char *einheit, const char *text,
              const char *preis) {
        w->setBoxText(QStringLiteral("Text6(0)"), QString::fromUtf8(menge));
        control<QComboBox>(w, "Combo1")->setEditText(QString::fromUtf8(einheit));
        w->setBoxText(QStringLiteral("Text6(1)"), QString::fromUtf8(text));
        w->setBoxText(QStringLiteral("Text6(2)"), QString::fromUtf8(preis));
    }
    // click() runs the button's action without moving the focus to it, so checks tied to leaving
    // an input need a real mouse click instead.
    void press(showrechnung *w, const char *button) {
        control<QPushButton>(w, QLatin1String(button))->click();
    }
    // Rows are counted from 1 here, as in state.bearbeiteteZeile, while the tree widget counts
    // from 0.
    void select(showrechnung *w, int row) {
        list(w)->setCurrentItem(list(w)->topLevelItem(row - 1));
    }
    // Returns all seven columns, with empty strings for those the row does not have. The row must
    // exist.
    QStringList cells(showrechnung *w, int row) {
        QStringList out;
        const QTreeWidgetItem *item = list(w)->topLevelItem(row - 1);
        for (int c = 0; c < 7; ++c)
            out << item->text(c);
        return out;
    }
    // n rows "1 Tag Pos i 10,00 10,00"; the first `extra` with sub-items 5 and 6.
    void rows(showrechnung *w, int n, int extra = 0) {
        list(w)->clear();
        for (int i = 1; i <= n; ++i) {
            QStringList c = {"1", "Tag", QStringLiteral("Pos %1").arg(i), "10,00", "10,00"};
            // Only these rows get columns 5 and 6, so that tests can tell whether an edit or a
            // copy carries them along.
            if (i <= extra)
                c << QStringLiteral("1") << QStringLiteral("standzeit");
            appendPosition(list(w), c);
        }
    }
};

TEST_F(Positionen, ApplyChecksQuantityUnitAndPriceInOrder) {
    showrechnung *w = window();
    struct Case {
        const char *menge, *einheit, *preis;
        const char *prompt, *title;
    };
    // Several inputs are wrong at once in the first three rows, so the single message shows which
    // check comes first: quantity, then unit, then price. "1 2 3/4" is refused because a quantity
    // has at most one whole number before its fraction.
    const Case cases[] = {
        {"", "Tag", "abc", "Geben Sie bitte eine gültige Anzahl ein!", "Anzahl?"},
        {"1 2 3/4", "", "abc", "Geben Sie bitte eine gültige Anzahl ein!", "Anzahl?"},
        {"2", "", "abc", "Geben Sie bitte die Einheit ein!", "Stückelung?"},
        {"2", "Tag", "abc", "Geben Sie bitte einen gültigen Einzelpreis ein!", "Einzelpreis?"},
        {"2", "Tag", "", "Geben Sie bitte einen gültigen Einzelpreis ein!", "Einzelpreis?"},
    };
    for (const Case &c : cases) {
        type(w, c.menge, c.einheit, "x", c.preis);
        answers.clear();
        press(w, "Command8");
        ASSERT_EQ(answers.asked().size(), 1u) << c.menge << "/" << c.einheit << "/" << c.preis;
        EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.prompt));
        EXPECT_EQ(answers.asked()[0].title, QString::fromUtf8(c.title));
        // The one row is the position loaded with the invoice; a refused apply adds nothing.
        EXPECT_EQ(list(w)->topLevelItemCount(), 1);
    }
}

TEST_F(Positionen, ApplyAppendsRoundsAndClearsTheInputs) {
    showrechnung *w = window();
    ASSERT_TRUE(keyEnabled(w, "gutschrift"));
    struct Case {
        const char *menge, *einheit, *preis;
        QStringList row;
    };
    // Totals ending in exactly half a cent go to the even cent: 3 * 0,125 = 0,375 becomes 0,38,
    // but 0,125 becomes 0,12. A price keeps its third decimal and is shown with at least two.
    // Blanks in a quantity are reduced to single ones, and a decimal comma there becomes a point.
    const Case cases[] = {
        {"3", "Palette", "0,125", {"3", "Palette", "Kiste", "0,125", "0,38"}},
        {"1", "Tag", "0.125", {"1", "Tag", "Kiste", "0,125", "0,12"}},
        {"  1   1/2 ", "Tag", "10", {"1 1/2", "Tag", "Kiste", "10,00", "15,00"}},
        {"2,5", "Stück", "-4", {"2.5", "Stück", "Kiste", "-4,00", "-10,00"}},
    };
    int rows = 1;
    for (const Case &c : cases) {
        type(w, c.menge, c.einheit, "Kiste", c.preis);
        press(w, "Command8");
        ASSERT_EQ(list(w)->topLevelItemCount(), ++rows) << c.menge;
        EXPECT_EQ(cells(w, rows).mid(0, 5), c.row) << c.menge;
        // A row made from the inputs has columns 1 to 4 beside the quantity and no hidden ones.
        EXPECT_EQ(subItemCount(list(w)->topLevelItem(rows - 1)), 4);
    }
    EXPECT_TRUE(answers.asked().empty());
    for (const char *box : {"Text6(0)", "Text6(1)", "Text6(2)"})
        EXPECT_EQ(text(w, QLatin1String(box)), u"") << box;
    EXPECT_EQ(control<QComboBox>(w, "Combo1")->currentText(), u"");
    EXPECT_TRUE(control(w, "Text6(0)")->hasFocus());
    // The loaded position of 100,00 plus 0,38 + 0,12 + 15,00 - 10,00.
    EXPECT_EQ(text(w, "Text1(6)"), u"105,50");
    // Changing the list switches these commands off, while saving stays possible.
    for (const char *key : {"Drucken", "storno", "erweitert", "notices", "documents"})
        EXPECT_FALSE(keyEnabled(w, key)) << key;
    EXPECT_TRUE(keyEnabled(w, "gutschrift"));
    EXPECT_TRUE(keyEnabled(w, "Speichern"));
}

// The unit price as a user writes it in German: with or without thousands
// points, with blanks, or as the list shows it; "1.234" could be 1234 or
// 1,234 and is refused naming both, the position list untouched.
TEST_F(Positionen, UnitPricesFromAThousandUpKeepTheirValue) {
    showrechnung *w = window();
    struct Case {
        const char *menge, *preis;
        QStringList row; // price and total as the list shows them; empty: refused
        const char *message = "";
    };
    // The list shows prices without thousands points, so 2 * 1234,50 reads 2469,00. A single point
    // before three digits is ambiguous, but with a decimal comma or a second point it can only
    // separate thousands.
    const Case cases[] = {
        {"2", "1234,50", {"1234,50", "2469,00"}},
        {"2", "1.234,50", {"1234,50", "2469,00"}},
        {"2", "1 234,50", {"1234,50", "2469,00"}},
        {"1", "1234567,89", {"1234567,89", "1234567,89"}},
        {"1", "1.234.567,89", {"1234567,89", "1234567,89"}},
        {"1", "1.234", {}, "„1.234“: 1.234,00 oder 1,234"},
        {"1", "1.234,5,0", {}, "Geben Sie bitte einen gültigen Einzelpreis ein!"},
    };
    int rows = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.preis);
        answers.clear();
        type(w, c.menge, "Tag", "Miete", c.preis);
        press(w, "Command8");
        if (c.row.isEmpty()) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].title, "Einzelpreis?");
            EXPECT_TRUE(answers.asked()[0].text.contains(QString::fromUtf8(c.message)))
                << answers.asked()[0].text.toStdString();
            EXPECT_EQ(list(w)->topLevelItemCount(), rows);
            continue;
        }
        EXPECT_TRUE(answers.asked().empty());
        ASSERT_EQ(list(w)->topLevelItemCount(), ++rows);
        EXPECT_EQ(cells(w, rows).mid(3, 2), c.row);
        // Taken again into the inputs and applied unchanged, as shown.
        select(w, rows);
        // Command5 and Command8 must write the row back in place and end the edit. If they
        // appended a row, or left this one under edit, the row count checked in the next case
        // would be off.
        press(w, "Command5");
        press(w, "Command8");
        EXPECT_TRUE(answers.asked().empty());
        EXPECT_EQ(cells(w, rows).mid(3, 2), c.row);
    }
}

TEST_F(Positionen, EnterAppliesInQuantityAndPriceOnly) {
    showrechnung *w = window();
    type(w, "2", "Tag", "Zeile", "5");
    QTest::keyClick(control(w, "Text6(2)"), Qt::Key_Return);
    EXPECT_EQ(list(w)->topLevelItemCount(), 2);
    type(w, "3", "Tag", "a", "5");
    // Key_Enter is the keypad key and Key_Return the main one; between them the two line inputs
    // cover both.
    QTest::keyClick(control(w, "Text6(0)"), Qt::Key_Enter);
    EXPECT_EQ(list(w)->topLevelItemCount(), 3);
    auto *description = control<QPlainTextEdit>(w, "Text6(1)");
    description->setPlainText(QStringLiteral("a"));
    // setPlainText leaves the cursor at the start, where the line break would land in front of the
    // "a".
    description->moveCursor(QTextCursor::End);
    QTest::keyClick(description, Qt::Key_Return);
    QTest::keyClicks(description, QStringLiteral("b"));
    EXPECT_EQ(description->toPlainText(), u"a\nb");
    EXPECT_EQ(list(w)->topLevelItemCount(), 3);
}

TEST_F(Positionen, EditKeepsHiddenSubItemsAndADuplicateHasNone) {
    showrechnung *w = window();
    rows(w, 2, 1);
    select(w, 1);
    press(w, "Command5");
    EXPECT_EQ(w->state.bearbeiteteZeile, 1);
    EXPECT_EQ(text(w, "Text6(0)"), u"1");
    EXPECT_EQ(text(w, "Text6(2)"), u"10,00");
    w->setBoxText(QStringLiteral("Text6(0)"), QStringLiteral("2"));
    press(w, "Command8");
    // The total is worked out again from the new quantity, 2 * 10,00, while columns 5 and 6
    // survive although no input shows them.
    EXPECT_EQ(cells(w, 1), QStringList({"2", "Tag", "Pos 1", "10,00", "20,00", "1", "standzeit"}));
    EXPECT_EQ(subItemCount(list(w)->topLevelItem(0)), 6);

    select(w, 1);
    press(w, "Command6");
    // Taking a copy sets the row number to 0, so the next apply appends.
    EXPECT_EQ(w->state.bearbeiteteZeile, 0);
    press(w, "Command8");
    ASSERT_EQ(list(w)->topLevelItemCount(), 3);
    EXPECT_EQ(subItemCount(list(w)->topLevelItem(2)), 4);
    EXPECT_EQ(cells(w, 3).mid(0, 5), QStringList({"2", "Tag", "Pos 1", "10,00", "20,00"}));
}

TEST_F(Positionen, DuplicateWhileARowIsUnderEditAppends) {
    showrechnung *w = window();
    rows(w, 3);
    select(w, 2);
    press(w, "Command5");
    select(w, 3);
    // The copy of row 3 must end the edit of row 2; otherwise the apply would overwrite "Pos 2".
    press(w, "Command6");
    press(w, "Command8");
    ASSERT_EQ(list(w)->topLevelItemCount(), 4);
    EXPECT_EQ(cells(w, 2)[2], u"Pos 2");
    EXPECT_EQ(cells(w, 4)[2], u"Pos 3");
}

TEST_F(Positionen, MasterRowsCannotBeDeleted) {
    showrechnung *w = window();
    rows(w, 5);
    // Row 1 falls within the first three and is kept; row 4 is the first one beyond them and may
    // go. Four rows of 10,00 then make 40,00.
    w->state.stammPositionen = 3;
    select(w, 1);
    press(w, "Command7");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, u"Eine Stamm-Position kann nicht gelöscht werden!");
    EXPECT_EQ(answers.asked()[0].title, u"Löschen nicht möglich!");
    EXPECT_EQ(list(w)->topLevelItemCount(), 5);
    select(w, 4);
    press(w, "Command7");
    EXPECT_EQ(list(w)->topLevelItemCount(), 4);
    EXPECT_EQ(cells(w, 4)[2], u"Pos 5");
    EXPECT_EQ(text(w, "Text1(6)"), u"40,00");
}

TEST_F(Positionen, DeletingShiftsTheRowUnderEdit) {
    showrechnung *w = window();
    rows(w, 6);
    select(w, 5);
    press(w, "Command5");
    select(w, 2);
    press(w, "Command7");
    // Row 5 moved up to 4 when row 2 went. With the old number the apply would hit the row that
    // was "Pos 6".
    EXPECT_EQ(w->state.bearbeiteteZeile, 4);
    w->setBoxText(QStringLiteral("Text6(1)"), QStringLiteral("neu"));
    press(w, "Command8");
    ASSERT_EQ(list(w)->topLevelItemCount(), 5);
    EXPECT_EQ(cells(w, 4)[2], u"neu");

    select(w, 3);
    press(w, "Command5");
    press(w, "Command7");
    // Deleting the very row under edit ends the edit and empties the inputs, so a later apply
    // cannot write into the row that moved up.
    EXPECT_EQ(w->state.bearbeiteteZeile, 0);
    for (const char *box : {"Text6(0)", "Text6(1)", "Text6(2)"})
        EXPECT_EQ(text(w, QLatin1String(box)), u"") << box;
}

// Without a selected row the buttons change nothing, and say so.
TEST_F(Positionen, ButtonsWithoutSelectionSayWhy) {
    showrechnung *w = window();
    rows(w, 2);
    list(w)->clearSelection();
    // The current item is separate from the selection, so both are cleared.
    list(w)->setCurrentItem(nullptr);
    for (const char *button : {"Command5", "Command6", "Command7"})
        press(w, button);
    EXPECT_EQ(list(w)->topLevelItemCount(), 2);
    EXPECT_EQ(w->state.bearbeiteteZeile, 0);
    EXPECT_EQ(text(w, "Text6(0)"), u"");
    list(w)->clear();
    for (const char *button : {"Command5", "Command6", "Command7"})
        press(w, button);
    // Three messages from the filled list without a selection and three from the empty list.
    ASSERT_EQ(answers.asked().size(), 6u);
    for (const ZTBoxRequest &r : answers.asked())
        EXPECT_EQ(r.text, u"Bitte wählen Sie zuerst eine Position in der Liste aus.");
}

TEST_F(Positionen, LongDescriptionsAreKeptWhileTypingStopsAt255) {
    showrechnung *w = window();
    rows(w, 1);
    const QString longText(300, u'x');
    list(w)->topLevelItem(0)->setText(2, longText);
    select(w, 1);
    press(w, "Command5");
    // The limit of 255 holds for typed keys only. Text coming from a row is taken whole, so
    // editing an old position does not cut it.
    EXPECT_EQ(text(w, "Text6(1)").size(), 300);
    press(w, "Command8");
    EXPECT_EQ(cells(w, 1)[2], longText);

    auto *description = control<QPlainTextEdit>(w, "Text6(1)");
    description->clear();
    QTest::keyClicks(description, QString(300, u'y'));
    EXPECT_EQ(description->toPlainText().size(), 255);
}

TEST_F(Positionen, RowsBeyond255EditInPlace) {
    showrechnung *w = window();
    rows(w, 300);
    select(w, 280);
    press(w, "Command5");
    // The row number must not be squeezed into one byte, where 280 would become 24.
    EXPECT_EQ(w->state.bearbeiteteZeile, 280);
    w->setBoxText(QStringLiteral("Text6(1)"), QStringLiteral("Zeile 280"));
    press(w, "Command8");
    EXPECT_EQ(list(w)->topLevelItemCount(), 300);
    EXPECT_EQ(cells(w, 280)[2], u"Zeile 280");
}

TEST_F(Positionen, InvalidQuantityKeepsTheFocusAndDropsTheClick) {
    showrechnung *w = window();
    rows(w, 2);
    select(w, 2);
    QLineEdit *menge = control(w, "Text6(0)");
    menge->setFocus();
    QApplication::processEvents();
    // Without the focus here the click would not make the quantity lose it, and the check under
    // test would not run.
    ASSERT_TRUE(menge->hasFocus());
    menge->setText(QStringLiteral("  1   2 3/4"));
    // Pressing the mouse moves the focus, which sets off the quantity check. The refused value
    // must also cancel the click, or the selected row 2 would be deleted.
    QTest::mouseClick(control<QPushButton>(w, "Command7"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, u"Bitte geben Sie die Menge in einem gültigen Format an!");
    EXPECT_EQ(answers.asked()[0].title, u"Menge?");
    EXPECT_TRUE(menge->hasFocus());
    // The blanks are tidied even though the quantity is refused.
    EXPECT_EQ(menge->text(), u"1 2 3/4");
    EXPECT_EQ(list(w)->topLevelItemCount(), 2);

    // An empty quantity may be left.
    menge->clear();
    QTest::mouseClick(control<QPushButton>(w, "Command7"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(answers.asked().size(), 1u);
    // The same click now gets through and deletes row 2.
    EXPECT_EQ(list(w)->topLevelItemCount(), 1);
}

} // namespace
