/*
 * Checks how a record travels between a Recordset, the controls of a form and the parameters sent
 * from it, and how a record set fills a tree list. Most form tests fill a record set or set
 * controls directly, then read the result with BindingForm::shown() or formParameters(). The list
 * tests call fillListView(), which reads from the current row to the end, so the cursor has to be
 * set back before the next filling. Sorting and column widths are measured against Qt's own items
 * and size hints rather than fixed results.
 */
#include "binding_form.h"

#include "core/betraganzeige.h"
#include "core/keyfilter.h"
#include "core/ztbox.h"
#include "net/binding.h"
#include "net/recordset.h"
#include "platform/widgets/formcontrols.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QHeaderView>
#include <QLocale>
#include <QTest>
#include <QTreeWidget>

namespace {

class FillFormTest : public ::testing::Test {
protected:
};

// One row and what one control must show after it. The field list must not be empty, as the
// failure message reads its first entry.
struct FillCase {
    std::vector<std::pair<const char *, Variant>> fields;
    const char *control;
    // In the format of BindingForm::shown(): "|0" is an empty id box with tag 0, "-1" a list with
    // nothing chosen, "-" an option group with no button checked.
    const char *shown;
};

// Every case starts from a form that shows a previous record, so a control
// the row leaves without a value shows whether it was cleared.
const FillCase fillCases[] = {
    {{{"id_kunde", "42"}, {"kunde_label", "Muster GmbH"}, {"kunde", "Muster"}},
     "id_kunde",
     "Muster GmbH|42"},
    {{{"id_kunde", "42"}, {"kunde", "Muster"}}, "id_kunde", "Muster|42"},
    {{{"id_kunde", "42"}}, "id_kunde", "42|42"},
    {{{"id_kunde", "42"}, {"kunde_label", ""}, {"kunde", ""}}, "id_kunde", "42|42"},
    {{{"id_kunde", "42"}, {"kunde_label", Variant::null()}, {"kunde", "M"}}, "id_kunde", "M|42"},
    // Id 0 names no record: no "0" in the box as if it were one.
    {{{"id_kunde", "0"}}, "id_kunde", "|0"},
    {{{"id_kunde", "0"}, {"kunde_label", ""}}, "id_kunde", "|0"},
    {{{"datum", "0000-00-00"}}, "datum", ""},
    {{{"datum", "2024-05-17"}}, "datum", "2024-05-17"},
    {{{"NAME", "Meier"}}, "name", "Meier"},
    {{{"name", Variant::null()}}, "name", ""},
    {{{"status", "16"}}, "status", "1"},
    {{{"status", " 128 "}}, "status", "2"},
    {{{"status", "5"}}, "status", "-1"},
    {{{"limit", "5000"}}, "limit", "1"},
    {{{"limit", "7"}}, "limit", "-1"},
    {{{"anrede", "1"}}, "anrede", "1"},
    {{{"anrede", ""}}, "anrede", "-1"},
    {{{"anrede", "9"}}, "anrede", "-1"},
    {{{"ort", "Köln"}}, "ort", "Köln"},
    {{{"aktiv", "1"}}, "aktiv", "1"},
    {{{"aktiv", "2"}}, "aktiv", "2"},
    {{{"aktiv", "0"}}, "aktiv", "0"},
    {{{"aktiv", ""}}, "aktiv", "0"},
    {{{"aktiv", "ja"}}, "aktiv", "0"},
    {{{"zahlart", "2"}}, "zahlart", "2"},
    {{{"zahlart", ""}}, "zahlart", "0"},
    {{{"zahlart", "abc"}}, "zahlart", "0"},
    {{{"zahlart", "1x"}}, "zahlart", "1"},
    {{{"zahlart", "7"}}, "zahlart", "-"},
    {{{"vertragsbeginn", "2024-05-17"}}, "vertragsbeginn", "2024-05-17"},
    {{{"vertragsbeginn", "0000-00-00"}}, "vertragsbeginn", "null"},
    {{{"vertragsbeginn", ""}}, "vertragsbeginn", "null"},
    {{{"abholung", "2024-05-17 10:30:00"}}, "abholung", "17.05.2024 10:30"},
    {{{"abholung", "0000-00-00 00:00:00"}}, "abholung", "null"},
    // Wall-clock values: the hour the clocks skip in Berlin is a time like any other.
    {{{"abholung", "2024-03-31 02:30:00"}}, "abholung", "31.03.2024 02:30"},
    {{{"abholung", "31.03.2024 02:30"}}, "abholung", "31.03.2024 02:30"},
    {{{"kaution", "1234.5"}}, "kaution", "1234,50"},
    {{{"kaution", "0.1234"}}, "kaution", "0,123"},
    {{{"kaution", ""}}, "kaution", ""},
    {{{"kaution", "abc"}}, "kaution", ""},
    {{{"bemerkung", "neu"}}, "bemerkung", "alt"},
    {{{"plz", "12345"}}, "plz", "99999"},
    {{{"telefon", "123"}}, "telefon(0)", "0711"},
    {{{"anzahl", "5"}}, "anzahl", "3"},
};

TEST_F(FillFormTest, ReplyFieldsAgainstControls) {
    for (const FillCase &c : fillCases) {
        // A new form for each case, since a value left by the case before could hide a control
        // that was not cleared.
        BindingForm form;
        form.showPreviousRecord();
        Recordset rs;
        for (const auto &f : c.fields)
            rs.appendField(QString::fromUtf8(f.first));
        rs.AddNew();
        for (const auto &f : c.fields)
            rs.setValue(QString::fromUtf8(f.first), f.second);
        // The text of an id box comes from the label field, else from the field without "id_",
        // else from the id: with both empty, 42 gives "42|42". The text area, the masked box, the
        // indexed boxes and the spin box keep their old value, so bemerkung still shows "alt".
        fillForm(&form, rs);
        EXPECT_EQ(form.shown(c.control).toStdString(), c.shown)
            << c.control << " = " << c.fields.front().second.toString().toStdString();
    }
}

TEST_F(FillFormTest, WithoutCurrentRowNothingChanges) {
    BindingForm form;
    form.showPreviousRecord();
    Recordset rs;
    rs.appendField("name");
    rs.AddNew();
    rs.setValue("name", "Meier");
    // Moves past the only row: the record set holds data but has no current row.
    rs.MoveNext();
    fillForm(&form, rs);
    EXPECT_EQ(form.shown("name"), "Alt");
}

TEST_F(FillFormTest, FormSendsEveryControlInOrder) {
    BindingForm form;
    form.showPreviousRecord();
    EXPECT_EQ(formParameters(&form), BindingForm::previousRecordParameters());
}

TEST_F(FillFormTest, ControlsWithoutValueSendNothingOrTheirEmptyForm) {
    BindingForm form;
    // Fresh controls: no tag, nothing chosen, no date, no amount.
    const FormParameters expected{
        {"id_kunde", "0"}, {"datum", ""},     {"name", ""},    {"anrede", "-1"}, {"ort", ""},
        {"aktiv", "0"},    {"bemerkung", ""}, {"telefon", ""}, {"telefon", ""},  {"versteckt", ""},
    };
    // Status, limit, the option group, both date inputs and the amount are left out while empty,
    // whereas the untagged list sends its index -1 and an id box without tag sends 0.
    EXPECT_EQ(formParameters(&form), expected);
}

TEST_F(FillFormTest, DateTimeInTheSkippedHourIsSentAsShown) {
    BindingForm form;
    form.showPreviousRecord();
    auto *picker = form.control<DateTimePicker>("abholung");
    // Built in UTC, which has no skipped hour. In local time Qt would move 02:30 to another hour
    // in a zone such as Berlin, and the test would check the wrong value.
    picker->setDateTime(QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC));
    const FormParameters sent = formParameters(&form);
    const auto it = std::find_if(sent.begin(), sent.end(),
                                 [](const auto &p) { return p.first == u"abholung"; });
    ASSERT_NE(it, sent.end());
    EXPECT_EQ(it->second, "31.03.2024 02:30");
}

TEST_F(FillFormTest, IdTagThatIsNoPlainIdSendsZero) {
    // None of these is taken in part: "12; DROP" is not cut to 12 nor "1.5" to 1, and the negative
    // number is refused too.
    for (const char *tag : {"", "abc", "12; DROP", "-5", "1.5"}) {
        BindingForm form;
        setControlTag(form.control("id_kunde"), tag);
        // front() works because the id box is the first control that sends; the label before it
        // does not. The outer brackets keep the macro from splitting at the comma of the template.
        EXPECT_EQ(formParameters(&form).front(), (QPair<QString, QString>("id_kunde", "0"))) << tag;
    }
    BindingForm form;
    setControlTag(form.control("id_kunde"), " 42 ");
    EXPECT_EQ(formParameters(&form).front().second, "42");
}

TEST_F(FillFormTest, RoundTripKeepsTheRecord) {
    Recordset rs;
    // The label is filled but not sent, so these 13 fields come back as 12 parameters.
    const std::vector<std::pair<QString, QString>> record{
        {"id_kunde", "42"},
        {"kunde_label", "Muster GmbH"},
        {"datum", "2024-05-17"},
        {"name", "Meier"},
        {"status", "16"},
        {"limit", "5000"},
        {"anrede", "1"},
        {"ort", "Köln"},
        {"aktiv", "2"},
        {"zahlart", "2"},
        {"vertragsbeginn", "2024-05-17"},
        {"abholung", "2024-05-17 10:30"},
        {"kaution", "250"},
    };
    for (const auto &f : record)
        rs.appendField(f.first);
    rs.AddNew();
    for (const auto &f : record)
        rs.setValue(f.first, f.second);
    BindingForm form;
    form.showPreviousRecord();
    fillForm(&form, rs);
    const FormParameters sent = formParameters(&form);
    // Cuts off before bemerkung, the telefon boxes and the hidden box, which this row does not
    // touch and which still hold the previous record.
    const FormParameters head(sent.begin(), sent.begin() + 12);
    const FormParameters expected{
        {"id_kunde", "42"},
        {"datum", "2024-05-17"},
        {"name", "Meier"},
        {"status", "16"},
        {"limit", "5000"},
        {"anrede", "1"},
        {"ort", "Köln"},
        {"aktiv", "2"},
        {"zahlart", "2"},
        {"vertragsbeginn", "2024-05-17"},
        {"abholung", "17.05.2024 10:30"},
        {"kaution", "250"},
    };
    // The value is kept, not the spelling: "2024-05-17 10:30" returns in the display format of the
    // picker.
    EXPECT_EQ(head, expected);
}

// A number input typed as a user types amounts in German: what the binding
// sends keeps the value; a text that is no amount, or could be two, is named
// by the check a save asks first, in number inputs and amount-filtered boxes.
TEST_F(FillFormTest, TypedAmountsKeepTheirValue) {
    // Left what is typed, right what is sent. With a comma present, dots and blanks group
    // thousands; a lone dot with one or two digits after it is the decimal mark. So "1.234,50" is
    // sent as "1234,5" and "12.5" as "12,5".
    const std::pair<const char *, const char *> typed[] = {
        {"1234,50", "1234,5"},          {"1.234,50", "1234,5"},
        {"1 234,50", "1234,5"},         {"1234567,89", "1234567,89"},
        {"1.234.567,89", "1234567,89"}, {"48500", "48500"},
        {"48500.00", "48500"},          {"12.5", "12,5"},
    };
    for (const auto &[text, sent] : typed) {
        SCOPED_TRACE(text);
        BindingForm form;
        auto *box = form.control<NumberEdit>("kaution");
        QTest::keyClicks(box, QString::fromUtf8(text));
        // The keys must all arrive and the text stay as typed; the conversion shows just in what
        // is sent.
        EXPECT_EQ(box->text(), QString::fromUtf8(text));
        ZTBoxAnswers answers;
        EXPECT_TRUE(Module4::betragsfelderLesbar(&form));
        EXPECT_TRUE(answers.asked().empty());
        const FormParameters p = formParameters(&form);
        const auto it =
            std::find_if(p.begin(), p.end(), [](const auto &kv) { return kv.first == u"kaution"; });
        ASSERT_NE(it, p.end());
        EXPECT_EQ(it->second, QString::fromUtf8(sent));
    }
}

TEST_F(FillFormTest, AnAmountThatIsNoneOrCouldBeTwoIsNamedBeforeTheSave) {
    struct Case {
        // False tries the number input, true a plain line edit with the amount filter on it.
        bool filteredBox;
        const char *text;
        // Part of the message to look for. "1.234" has three digits after its only dot, so it can
        // be 1234 or 1.234, and both readings must be named.
        const char *named;
    };
    const Case cases[] = {
        {false, "1.234", "„1.234“: 1.234,00 oder 1,234"},
        {false, "1,2,3", "„1,2,3“"},
        {true, "1.234", "„1.234“: 1.234,00 oder 1,234"},
        {true, "12.3456.7", "„12.3456.7“"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        BindingForm form;
        form.show();
        QLineEdit *box = form.control<NumberEdit>("kaution");
        if (c.filteredBox) {
            box = form.control<QLineEdit>("name");
            KeyFilter::install(box, QStringLiteral("waehrung"));
        }
        // setText() sends no key events, so the text gets into the box whatever a key filter would
        // refuse.
        box->setText(QString::fromUtf8(c.text));
        ZTBoxAnswers answers;
        EXPECT_FALSE(Module4::betragsfelderLesbar(&form));
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].title, "Betrag");
        EXPECT_TRUE(answers.asked()[0].text.contains(QString::fromUtf8(c.named)))
            << answers.asked()[0].text.toStdString();
        // The check also has to lead the user to the box it names. focusWidget() gives the last
        // child that got the focus, even if the window is not active.
        EXPECT_EQ(form.focusWidget(), box);
    }
}

TEST(WebFormTest, MarkedInputsByKind) {
    // Keeps the current value apart from the value attribute in the HTML: the first input has "1"
    // in its tag but must send "eins".
    auto input = [](const char *html, const char *name, const char *type, const char *value,
                    bool checked = false) {
        WebElement e;
        e.tag = "input";
        e.outerHtml = html;
        e.name = name;
        e.type = type;
        e.value = value;
        e.checked = checked;
        return e;
    };
    // Neighbours differ in one respect: with or without the class, checked or not. The class in
    // capitals does not count as the mark.
    const QList<WebElement> inputs{
        input(R"(<input class="zt_input" name="a" value="1">)", "a", "text", "eins"),
        input(R"(<input name="b" value="2">)", "b", "text", "zwei"),
        input(R"(<input class="ZT_INPUT" name="c">)", "c", "text", "drei"),
        input(R"(<input class="zt_input" type="checkbox" name="d">)", "d", "checkbox", "on", true),
        input(R"(<input class="zt_input" type="checkbox" name="e">)", "e", "checkbox", "on", false),
        input(R"(<input class="zt_input" type="radio" name="f" value="x">)", "f", "radio", "x"),
        input(R"(<input class="zt_input" type="radio" name="f" value="y" checked>)", "f", "radio",
              "y", true),
        input(R"(<input class="zt_input" type="hidden" name="g" value="h">)", "g", "hidden", "h"),
    };
    WebElement area;
    area.tag = "textarea";
    area.outerHtml = R"(<textarea class="zt_input" name="t">Text</textarea>)";
    area.name = "t";
    area.value = "Text";
    // The copy keeps the value "Text" and stands first in the call, so without a test for the mark
    // it would turn up ahead of the marked area.
    WebElement unmarked = area;
    unmarked.outerHtml = R"(<textarea name="u"></textarea>)";
    unmarked.name = "u";

    // Checkboxes send 1 or 0 instead of their value "on", an option group sends just its checked
    // value, and the text areas follow the inputs.
    const FormParameters expected{{"a", "eins"}, {"d", "1"}, {"e", "0"},
                                  {"f", "y"},    {"g", "h"}, {"t", "Text"}};
    EXPECT_EQ(webFormParameters(inputs, {unmarked, area}), expected);
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *f : {"id", "name", "netto"})
            rs.appendField(f);
        const char *rows[][3] = {{"1", "Alpha", "12.5"}, {"2", "Beta", "n/a"}, {"3", "Gamma", ""}};
        for (const auto &row : rows) {
            rs.AddNew();
            rs.setValue("id", row[0]);
            rs.setValue("name", row[1]);
            rs.setValue("netto", row[2]);
        }
        // AddNew() leaves the cursor on the last row, and a filling from there would give one
        // item.
        rs.MoveFirst();
        list.setColumnCount(3);
    }

    // The row must exist, as topLevelItem() gives null outside the range; the tests assert the
    // item count first.
    QStringList row(int i) const {
        QStringList out;
        for (int c = 0; c < list.columnCount(); ++c)
            out << list.topLevelItem(i)->text(c);
        return out;
    }

    Recordset rs;
    QTreeWidget list;
};

TEST_F(ListTest, AmountColumnWithTwoDecimalsAndWrittenBack) {
    // The suffix marks netto as an amount column and is not part of the field name: "12.5" becomes
    // "12,50", while "n/a" and the empty value stay. The field after the columns supplies the item
    // tag, and false leaves sorting off.
    fillListView(&list, &rs, true, {"id", "name", "netto__WAEHRUNG__"}, "id", false);
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(row(0), (QStringList{"1", "Alpha", "12,50"}));
    EXPECT_EQ(row(1), (QStringList{"2", "Beta", "n/a"}));
    EXPECT_EQ(row(2), (QStringList{"3", "Gamma", ""}));
    EXPECT_EQ(itemTag(list.topLevelItem(1)), "2");
    EXPECT_TRUE(rs.eof());
    rs.MoveFirst();
    // The formatted amount also replaces the value in the record set.
    EXPECT_EQ(rs.text("netto"), "12,50");
    EXPECT_FALSE(list.isSortingEnabled());
}

TEST_F(ListTest, MissingFieldGivesAnEmptyCell) {
    fillListView(&list, &rs, true, {"id", "fehlt", "name"}, QString(), false);
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(row(0), (QStringList{"1", "", "Alpha"}));
    list.clear();
    rs.MoveFirst();
    fillListView(&list, &rs, true, {"fehlt", "name", "id"}, "id");
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_TRUE(list.isSortingEnabled());
    // The first column is empty in each row and gives no order, so sorting by id makes row 0
    // certain.
    list.sortItems(2, Qt::AscendingOrder);
    EXPECT_EQ(row(0), (QStringList{"", "Alpha", "1"}));
}

TEST_F(ListTest, SortedListStartsAscendingAndKeepsTheUsersOrder) {
    rs.MoveLast();
    rs.setValue("name", "Aaron"); // the rows no longer come in order
    rs.MoveFirst();
    const auto names = [&] {
        QStringList out;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out << list.topLevelItem(i)->text(0);
        return out.join(u',').toStdString();
    };
    fillListView(&list, &rs, true, {"name", "id"});
    EXPECT_EQ(names(), "Aaron,Alpha,Beta");

    // A click on the header chose another order: the next filling keeps it.
    list.sortByColumn(1, Qt::DescendingOrder);
    rs.MoveFirst();
    fillListView(&list, &rs, true, {"name", "id"});
    // The ids are 3, 2 and 1 in this order, so id descending is still in force; by name Alpha
    // would come before Beta. Three names, not six, show that a filling replaces the old items.
    EXPECT_EQ(names(), "Aaron,Beta,Alpha");
}

TEST_F(ListTest, StartsAtTheCurrentRowAndNoDataLeavesItEmpty) {
    rs.MoveNext();
    fillListView(&list, &rs, true, {"name"}, QString(), false);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(0)->text(0), "Beta");
    EXPECT_TRUE(itemTag(list.topLevelItem(0)).isEmpty());

    // The list still holds two items here, so a count of 0 shows that it is emptied even without
    // data.
    fillListView(&list, &rs, false, {"name"});
    EXPECT_EQ(list.topLevelItemCount(), 0);
    fillListView(&list, nullptr, true, {"name"});
    EXPECT_EQ(list.topLevelItemCount(), 0);
}

// A filled list sorts as Qt's own items do, by every column and direction,
// also once a cell's text changed or an item of another kind joined it.
TEST_F(ListTest, SortsAsQtItemsDo) {
    // Mixes case, umlauts, digits, a leading blank and an empty text. "20" occurs twice, and its
    // numbers 3 and 9 tell the two apart in the comparison.
    const QStringList names = {"b",     "B",     "100", "20", "",        "Äpfel",   "apfel",
                               "Zebra", "äpfel", "20",  " a", "Ölwanne", "oelwanne"};
    Recordset rows;
    rows.appendField("name");
    rows.appendField("nr");
    QTreeWidget plain;
    plain.setColumnCount(2);
    for (int i = 0; i < names.size(); ++i) {
        rows.AddNew();
        rows.setValue("name", names[i]);
        rows.setValue("nr", QString::number(i));
        new QTreeWidgetItem(&plain, {names[i], QString::number(i)});
    }
    rows.MoveFirst();
    list.setColumnCount(2);
    fillListView(&list, &rows, true, {"name", "nr"}, "nr");

    const auto order = [](const QTreeWidget &l) {
        QStringList out;
        for (int i = 0; i < l.topLevelItemCount(); ++i)
            out << l.topLevelItem(i)->text(0) + u'|' + l.topLevelItem(i)->text(1);
        return out;
    };
    const auto sortBoth = [&](const char *step) {
        SCOPED_TRACE(step);
        // Both trees take the same steps in the same order, because equal texts can keep the order
        // left by the sort before.
        for (const auto &[column, direction] : {std::pair{0, Qt::AscendingOrder},
                                                {0, Qt::DescendingOrder},
                                                {1, Qt::AscendingOrder},
                                                {1, Qt::DescendingOrder}}) {
            list.sortByColumn(column, direction);
            plain.sortByColumn(column, direction);
            EXPECT_EQ(order(list), order(plain)) << column << " " << direction;
        }
    };
    sortBoth("as filled");

    // Looks items up by number, not by position: the filled list has sorting on and may move an
    // item when its text changes. value(0) is null if nothing matches.
    const auto byNr = [](QTreeWidget &l, const QString &nr) {
        return l.findItems(nr, Qt::MatchExactly, 1).value(0);
    };
    for (QTreeWidget *l : {&list, &plain}) {
        byNr(*l, "3")->setText(0, "zzz");
        byNr(*l, "7")->setText(1, "70");
        new QTreeWidgetItem(l, {"m", "99"});
    }
    sortBoth("changed");
}

// A column grows to what its widest text or its title asks, whatever script
// its texts are in, however their letters kern or reach beyond their advance,
// and whatever a style sheet adds to an item; one whose texts fit keeps the
// form's width; long lists too.
TEST(ListWidthTest, ColumnsGrowForEveryTextOfTheirRows) {
    const QStringList fields = {"kurz", "lang", "griechisch", "nr", "endet", "kerning"};
    const int formWidths[] = {60, 60, 60, 30, 30, 30};
    Recordset rs;
    for (const QString &f : fields)
        rs.appendField(f);
    for (int i = 0; i < 1500; ++i) {
        rs.AddNew();
        rs.setValue("kurz", QString::number(i % 10));
        // The widest text sits far from the end, beyond a sample of rows.
        rs.setValue("lang", i == 17 ? QStringLiteral("Sattelzugmaschine MAN TGX 18.510 Kühlkoffer")
                                    : QStringLiteral("MAN %1").arg(i));
        rs.setValue("griechisch",
                    i == 900 ? QStringLiteral("Κωνσταντινουπολίτισσα Λογιστήριο") : QString());
        // Every text wider than the column and narrower than its letters' sum.
        rs.setValue("nr", QStringLiteral("fznr-%1").arg(i % 997));
        // The first row's last letter reaches beyond its advance; the widest
        // texts come after the first thousand rows.
        rs.setValue("endet",
                    i % 3 ? QStringLiteral("Tarif %1").arg(i) : QStringLiteral("Kraftstoff"));
        // The first row kerns much, the wider others not at all: a padding
        // hides within the first row's sum.
        rs.setValue("kerning", i % 2 ? QStringLiteral("HHHHHHH1") : QStringLiteral("AVAVAVAV1"));
    }
    for (const char *styleSheet :
         {"", "QTreeView::item { padding-left: 40px; }", "QTreeView::item { padding-right: 1px; }",
          "QTreeView::item { padding-right: 3px; }"}) {
        SCOPED_TRACE(styleSheet);
        // The round before left the cursor at the end, and without this step the next list would
        // stay empty.
        rs.MoveFirst();
        QTreeWidget list;
        // Set before the filling, since padding adds to the widths measured there.
        list.setStyleSheet(QString::fromLatin1(styleSheet));
        list.setHeaderLabels(fields);
        // Otherwise the last column takes the remaining space and its width says nothing about its
        // texts.
        list.header()->setStretchLastSection(false);
        for (int c = 0; c < fields.size(); ++c)
            list.setColumnWidth(c, formWidths[c]);
        fillListView(&list, &rs, true, fields, QString(), false);

        const QAbstractItemView &view = list;
        for (int c = 0; c < fields.size(); ++c) {
            int texts = 0;
            // Asks Qt for the size of each cell instead of a sample, which gives the exact width
            // to expect.
            for (int row = 0; row < list.topLevelItemCount(); ++row)
                texts = std::max(texts, view.sizeHintForIndex(list.model()->index(row, c)).width());
            // The size hint covers the item alone, without the indentation the tree puts before
            // it.
            const int indentation = c == 0 ? list.indentation() : 0; // the tree's column
            const int widest = std::max(list.header()->sectionSizeHint(c), texts + indentation);
            // Equality catches a column that is too wide as well: with a form width of 60, a
            // widest text of 45 keeps 60 and one of 210 gives 210.
            EXPECT_EQ(list.columnWidth(c), std::max(formWidths[c], widest))
                << fields[c].toStdString();
        }
    }
}

} // namespace
