/*
 * Checks the shared input widgets and form helpers through real key presses and clicks where the
 * behaviour depends on them. The date widgets are tested for their "no date" state, the number box
 * for the keys it drops, the form walk for what counts as a control, and the header rule for how
 * clicks sort a list.
 */
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/listsort.h"
#include "platform/widgets/numberedit.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

TEST(DateEditTest, HoldsNoDateAndShowsItEmpty) {
    DateEdit edit;
    EXPECT_TRUE(edit.isNull());
    EXPECT_FALSE(edit.value().has_value());
    // Trimmed, so blanks in the display still count as showing nothing.
    EXPECT_TRUE(edit.text().trimmed().isEmpty());
    edit.setValue(QDate(2024, 5, 17));
    EXPECT_EQ(edit.value(), QDate(2024, 5, 17));
    EXPECT_EQ(edit.text(), "17.05.2024");
    edit.setNull();
    EXPECT_TRUE(edit.isNull());
    edit.setValue(QDate()); // an invalid date is no date
    EXPECT_TRUE(edit.isNull());
}

TEST(DateEditTest, StepFromNoDateStartsToday) {
    DateEdit date;
    // The first step from no date only lands on today, whatever its direction: +1 here and -1 in
    // the picker below both give today. The second step is the one that moves a day.
    date.stepBy(1);
    EXPECT_EQ(date.value(), QDate::currentDate());
    date.stepBy(1);
    EXPECT_EQ(date.value(), QDate::currentDate().addDays(1));

    DateTimePicker picker;
    EXPECT_TRUE(picker.isNull());
    picker.stepBy(-1);
    ASSERT_TRUE(picker.value().has_value());
    // Only the date is compared, as the time of day moves on while the test runs.
    EXPECT_EQ(picker.value()->date(), QDate::currentDate());
}

TEST(DateEditTest, ATimePickerShowsEveryTimeOfTheDay) {
    DateTimePicker picker;
    picker.setTimeFormat(QStringLiteral("HH:mm"));
    // Midnight has to count as a real time: 00:00 must be shown and come back as a value, not as
    // an empty box. The date and UTC stay fixed, so only the time varies.
    for (const QTime t : {QTime(0, 0), QTime(8, 5), QTime(23, 59)}) {
        picker.setValue(QDateTime(QDate(2026, 12, 19), t, Qt::UTC));
        EXPECT_EQ(picker.text(), t.toString(QStringLiteral("HH:mm")));
        ASSERT_TRUE(picker.value().has_value());
        EXPECT_EQ(picker.value()->time(), t);
    }
}

TEST(DateEditTest, PopupOnNoDateOpensAtThisMonth) {
    DateEdit edit;
    // The click below aims 4 pixels from the right edge at half height, which is (156, 12) for
    // this size, so the box is sized before it is shown.
    edit.resize(160, 24);
    edit.show();
    // A click on the arrow opens the calendar popup.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 4, edit.height() / 2));
    QCalendarWidget *calendar = edit.calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month());
    calendar->window()->close(); // closing without a choice leaves no date
    EXPECT_TRUE(edit.isNull());
}

TEST(NumberEditTest, TakesOnlyNumbers) {
    // A key that does not fit is dropped by itself and typing goes on. "1,2,3" stands at "1,2"
    // when the second comma is refused, then takes the 3 and ends as "1,23"; "1e5" loses its
    // letter and becomes "15". A minus is taken only at the front.
    struct {
        const char *typed;
        const char *text;
    } cases[] = {{"12,50", "12,50"},
                 {"12.5", "12.5"},
                 {"-3", "-3"},
                 // Thousands marks stand before the one decimal comma.
                 {"1.234,50", "1.234,50"},
                 {"1 234,50", "1 234,50"},
                 {"1,2,3", "1,23"},
                 {"12a", "12"},
                 {"1e5", "15"},
                 {"3-", "3"}};
    for (const auto &c : cases) {
        NumberEdit edit;
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text().toStdString(), c.text) << c.typed;
    }
    // A box nobody has typed in holds no number, which is not the same as zero.
    NumberEdit edit;
    EXPECT_TRUE(edit.isNull());
}

TEST(FormControlsTest, InnerWidgetsAreNoControls) {
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    // Made without a parent; adding a widget to the layout or the tab widget hands it to the form,
    // which deletes it at the end.
    auto *tabs = new QTabWidget;
    auto *page = new QWidget;
    auto *inPage = new QLineEdit(page);
    inPage->setObjectName("name");
    tabs->addTab(page, "Seite");
    auto *spin = new QSpinBox;
    auto *date = new QDateEdit;
    date->setCalendarPopup(true);
    layout->addWidget(tabs);
    layout->addWidget(spin);
    layout->addWidget(date);
    // The order follows the widget tree, so the page and its box come right after their tab
    // widget. The line edits inside the spin box and date edit, and the tab widget's own bar, must
    // not be listed.
    EXPECT_EQ(formControls(&form), (QList<QWidget *>{tabs, page, inPage, spin, date}));
}

TEST(FormControlsTest, ControlArrayNames) {
    // An index needs a base name before the brackets and a number without a sign inside them;
    // otherwise the whole name is the base. As a negative index is never parsed, -1 can stand for
    // "no index" in this table.
    struct {
        const char *name;
        const char *base;
        int index; // -1: no array
    } cases[] = {{"zahlart(2)", "zahlart", 2}, {"zahlart", "zahlart", -1}, {"a(12)", "a", 12},
                 {"(3)", "(3)", -1},           {"x(-1)", "x(-1)", -1},     {"x(a)", "x(a)", -1}};
    for (const auto &c : cases) {
        const ControlName n = parseControlName(c.name);
        EXPECT_EQ(n.base.toStdString(), c.base) << c.name;
        EXPECT_EQ(n.index.value_or(-1), c.index) << c.name;
    }
}

TEST(ListSortTest, HeaderClicksFollowTheFormsRuleAndCompareTexts) {
    QTreeWidget list;
    list.setHeaderLabels({"Nr", "Firma", "Strasse"});
    installHeaderSortRule(&list);
    for (const QStringList &row :
         {QStringList{"20", "Beta", "Weg 2"}, {"100", "Alpha", "Weg 9"}, {"3", "Gamma", "Allee 1"}})
        new QTreeWidgetItem(&list, row);
    list.setSortingEnabled(true);
    // As texts, "100" sorts before "20" and "20" before "3", because the first characters decide.
    list.sortByColumn(0, Qt::AscendingOrder);
    list.resize(600, 300);
    list.show();
    // Reads one column from top to bottom as the list currently stands, so it shows the sorted
    // order.
    const auto column = [&list](int c) {
        QStringList texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            texts << list.topLevelItem(i)->text(c);
        return texts;
    };
    EXPECT_EQ(column(0), QStringList({"100", "20", "3"})); // texts, not numbers

    // The clicks build on each other and on the ascending sort of column 0, so the rows cannot be
    // reordered. Column 2 takes over ascending and then reverses; column 1 takes over that
    // descending order and then reverses to ascending. The streets column shows the row order in
    // each case.
    struct Click {
        int section;
        Qt::SortOrder order;
        QStringList streets;
    } clicks[] = {
        {2, Qt::AscendingOrder, {"Allee 1", "Weg 2", "Weg 9"}},  // another column keeps the order
        {2, Qt::DescendingOrder, {"Weg 9", "Weg 2", "Allee 1"}}, // the same column reverses
        {1, Qt::DescendingOrder, {"Allee 1", "Weg 2", "Weg 9"}}, // Gamma, Beta, Alpha
        {1, Qt::AscendingOrder, {"Weg 9", "Weg 2", "Allee 1"}},
    };
    QHeaderView *header = list.header();
    for (const Click &c : clicks) {
        SCOPED_TRACE(c.section);
        // Five pixels in from the section's left edge, so the press falls inside the section and
        // not on its border. The header receives mouse events on its viewport, hence the target
        // below.
        const QPoint at(header->sectionViewportPosition(c.section) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(header->sortIndicatorSection(), c.section);
        EXPECT_EQ(header->sortIndicatorOrder(), c.order);
        EXPECT_EQ(column(2), c.streets);
    }
}

} // namespace
