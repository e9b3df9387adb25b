/*
 * Drives the checklist administration and its record editor through their widgets and compares the
 * requests they send with the expected module, action and parameters. The fixture scripts an
 * answer for each action, opens the window and keeps it in w; a test then clicks, and lastOf() and
 * countOf() look through the recorded requests. Prompts take their replies from a queue, and
 * popups and dialogs are played by hooks, so replies and hooks must be in place before the click
 * that needs them. The editor tests build on the same fixture and add a loaded record.
 */
#include "core/dialog.h"
#include "platform/widgets/formcontrols.h"
#include "shell/popupmenus.h"
#include "workflow/capturedataadmin.h"
#include "workflow/checklist.h"
#include "workflow/registration.h"
#include "workflow_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

namespace {

using Params = std::vector<std::pair<QString, QString>>;
using ztreply::Row;

// Ids run in tens and labels in ones, so an id cannot be confused with a row or a label number:
// categories(3) gives 10, 20, 30 for "Kat 1" to "Kat 3".
std::string categories(int n) {
    std::vector<Row> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(
            {{"id", QString::number(10 * i)}, {"label", QStringLiteral("Kat %1").arg(i)}});
    return ztreply::rows(rows);
}

// The list shows such a record as "cat_label: label", so id 2 becomes "Außen: Punkt 2".
std::string records(const std::vector<int> &ids) {
    std::vector<Row> rows;
    for (int id : ids)
        rows.push_back({{"id", QString::number(id)},
                        {"cat_label", "Außen"},
                        {"label", QStringLiteral("Punkt %1").arg(id)}});
    return ztreply::rows(rows);
}

// Answers are registered under the exact module spelling. "Checklist" and "checklist" are both in
// use, and an action may be asked for under one or the other.
class ChecklistTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        haupt->show();
        workflow::registerWindows();
        service.on("Checklist", "doGetChecklistCategories", categories(3));
        service.on("Checklist", "doSaveChecklistCategorie", ztreply::rows({{{"id", "77"}}}));
        service.on("Checklist", "doDeleteChecklistCategorie", ztreply::emptyData());
        service.on("Checklist", "doSaveChecklistCategorieSortOrder",
                   ztreply::rows({{{"ok", "1"}}}));
        service.on("checklist", "doGetChecklist", records({1, 2, 3}));
        service.on("checklist", "doDeleteCapture", ztreply::emptyData());
        // Records 3 and 1 are assigned, in another order than the listing 1, 2, 3, so the marks
        // have to be set by id and not by position.
        service.on("kategorien", "doGetChecklist",
                   ztreply::rows({{{"id_capture_data", "3"}}, {{"id_capture_data", "1"}}}));
        service.on("kategorien", "doSetChecklist", ztreply::emptyData());
        service.on("cabs", "doGetChecklist", ztreply::emptyData());
        service.on("cabs", "doSetChecklist", ztreply::emptyData());
        service.on("Checklist", "doSaveChecklistSortOrderCat", ztreply::emptyData());
        service.on("Checklist", "doSaveChecklistSortOrderPDA", ztreply::emptyData());
        // Opening by name needs registerWindows() to have run. A failed assertion in SetUp() also
        // keeps the test body from running with w still null.
        ASSERT_TRUE(windows::open("Checklist"));
        w = ZTWindow::sharedIfOpen<Checklist>();
        ASSERT_NE(w, nullptr);
    }
    // Both hooks are static and would otherwise reach into the next test, so they go before the
    // base fixture is torn down.
    void TearDown() override {
        Dialog::setShowHook({});
        PopupMenus::setPopupHookForTests({});
        WorkflowTest::TearDown();
    }
    template <class T> T *control(const char *name) {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // A real mouse click, so a disabled button does nothing, just as for the user.
    void click(const char *name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // Clicks the middle of the tab instead of setting the index, so the page change runs as the
    // user would start it, including a click on the tab that is already current.
    void tab(int index) {
        QTabBar *bar = control<QTabBar>("TabStrip1");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    static QStringList lines(QListWidget *list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    void select(const char *list, int row) { control<QListWidget>(list)->setCurrentRow(row); }
    // Goes through all recorded requests and keeps the latest with this action, whatever its
    // module. Without a match the result is a default-constructed request, so a following
    // comparison of parameters fails instead of crashing.
    ClientRequest lastOf(const char *action) const {
        ClientRequest found;
        for (const ClientRequest &r : service.requests())
            if (r.action() == QLatin1String(action))
                found = r;
        return found;
    }
    // Counts over the whole test and over all modules: a doGetChecklist of "checklist" and one of
    // "kategorien" both add 1. Callers therefore compare with a count taken earlier.
    int countOf(const char *action) const {
        int n = 0;
        for (const ClientRequest &r : service.requests())
            n += r.action() == QLatin1String(action);
        return n;
    }

    // Set in SetUp() to the open shared window; control() searches its children.
    Checklist *w = nullptr;
};

TEST_F(ChecklistTest, EveryRequestUsesItsModuleAsWritten) {
    // Each click below stands for one action in the table. The reply is queued first because
    // btn_create asks for the name during the click.
    answers.pushText("Neue Kategorie");
    click("btn_create");
    tab(0);
    select("list_cat", 0);
    click("Command4(1)");
    tab(1);
    tab(4);
    click("btn_save_pdasort");
    struct Case {
        const char *action;
        const char *module;
    } const cases[] = {
        {"doGetChecklistCategories", "Checklist"},
        {"doSaveChecklistCategorie", "Checklist"},
        {"doSaveChecklistCategorieSortOrder", "Checklist"},
        {"doGetChecklist", "checklist"},
        {"doSaveChecklistSortOrderPDA", "Checklist"},
    };
    for (const Case &c : cases) {
        const ClientRequest r = lastOf(c.action);
        EXPECT_EQ(r.module(), QString::fromLatin1(c.module)) << c.action;
    }
    // Tabs 1 and 4 both send doGetChecklist; the last one comes from tab 4, and it is the one that
    // carries orderFor.
    EXPECT_EQ(lastOf("doGetChecklist").param("orderFor"), "PDA");
}

TEST_F(ChecklistTest, CategoriesNewRenameMoveAndDelete) {
    EXPECT_EQ(w->windowTitle(), "Checklisten-Administration");
    EXPECT_EQ(w->shownFrame(), 0);
    EXPECT_EQ(service.count(), 0u); // nothing loads on opening

    // The first new category counts the lines listed: none before a load.
    answers.pushText("Innenraum");
    click("btn_create");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_FALSE(answers.asked()[0].translated);
    EXPECT_EQ(answers.asked()[0].title, "Checklisten-Kategorie");
    // The service has three categories, but the list on screen is still empty, so the new one gets
    // position 0. The save is followed by a load, which is why the next one gets position 3.
    EXPECT_EQ(sent(lastOf("doSaveChecklistCategorie")),
              (Params{{"cat_label", "Innenraum"}, {"sort_order", "0"}}));
    EXPECT_EQ(lines(control<QListWidget>("list_cat")), QStringList({"Kat 1", "Kat 2", "Kat 3"}));
    answers.pushText("Motor");
    click("btn_create");
    EXPECT_EQ(lastOf("doSaveChecklistCategorie").param("sort_order"), "3");
    // A cancelled prompt must leave the number of saves at the two made above.
    answers.pushCancel();
    click("btn_create");
    EXPECT_EQ(countOf("doSaveChecklistCategorie"), 2);

    // Rename takes the answer's id as the line's data.
    select("list_cat", 1);
    // Row 1 holds id 20, and the rename sends that row as sort_order, so the category keeps its
    // place.
    answers.pushText("Kat Zwei");
    click("btn_edit");
    EXPECT_EQ(answers.asked().back().defaultText, "Kat 2");
    EXPECT_EQ(sent(lastOf("doSaveChecklistCategorie")),
              (Params{{"id_cat", "20"}, {"cat_label", "Kat Zwei"}, {"sort_order", "1"}}));
    // 77 is the id in the scripted answer of the save. It replaces 20 and is the id that the next
    // move has to send.
    EXPECT_EQ(control<QListWidget>("list_cat")->item(1)->data(Qt::UserRole).toString(), "77");
    EXPECT_EQ(control<QListWidget>("list_cat")->item(1)->text(), "Kat Zwei");

    // Moves at the edges send nothing; a move sends every position from 0.
    const int moves = countOf("doSaveChecklistCategorieSortOrder");
    select("list_cat", 0);
    click("Command4(0)");
    select("list_cat", 2);
    click("Command4(1)");
    EXPECT_EQ(countOf("doSaveChecklistCategorieSortOrder"), moves);
    select("list_cat", 0);
    click("Command4(1)");
    // The list held 10, 77, 30. Moving row 0 down gives 77, 10, 30, sent as positions 0, 1, 2,
    // including the line that did not move.
    EXPECT_EQ(sent(lastOf("doSaveChecklistCategorieSortOrder")),
              (Params{{"id_cat[77]", "0"}, {"id_cat[10]", "1"}, {"id_cat[30]", "2"}}));
    // The choice follows the moved line, so a further click would move the same category on.
    EXPECT_EQ(control<QListWidget>("list_cat")->currentRow(), 1);

    // A move the server answers without rows loads the list again.
    service.on("Checklist", "doSaveChecklistCategorieSortOrder", ztreply::emptyData());
    // The reload is visible in the label: the scripted list still says "Kat 2", so the renamed
    // "Kat Zwei" disappears.
    click("Command4(0)");
    EXPECT_EQ(lines(control<QListWidget>("list_cat")), QStringList({"Kat 1", "Kat 2", "Kat 3"}));

    select("list_cat", 2);
    // The same button is tried with both replies; after Cancel no delete may be counted, after OK
    // the chosen line's id 30 goes out.
    answers.push(ZTBox::vbCancel);
    click("btn_delete");
    EXPECT_EQ(countOf("doDeleteChecklistCategorie"), 0);
    answers.push(ZTBox::vbOK);
    click("btn_delete");
    EXPECT_EQ(answers.asked().back().text, "Soll diese Kategorie unwiederruflich gelöscht werden?");
    EXPECT_EQ(answers.asked().back().title, "Kategorie löschen?");
    EXPECT_EQ(lastOf("doDeleteChecklistCategorie").param("id_cat"), "30");
}

TEST_F(ChecklistTest, ButtonsThatActOnALineAreOnOnlyForAChosenLine) {
    struct Page {
        int tab;
        const char *list;
        // Buttons that need a chosen line but do not care where it stands.
        std::vector<const char *> needLine;
        const char *up; // nullptr: the page has no moves
        const char *down;
    } const pages[] = {
        {0, "list_cat", {"btn_edit", "btn_delete"}, "Command4(0)", "Command4(1)"},
        {1, "lst_checklist", {"Command8", "Command7"}, nullptr, nullptr},
        {4, "list_pdasort", {}, "btn_pdasort(0)", "btn_pdasort(1)"},
    };
    for (const Page &p : pages) {
        SCOPED_TRACE(p.list);
        // Page 0 is already shown after opening, yet its list is filled by this click, since
        // opening alone loads nothing.
        tab(p.tab);
        ASSERT_EQ(control<QListWidget>(p.list)->count(), 3);
        // Writes the button states as text, + for on and - for off, so that one comparison shows
        // them all. On the first category line it gives "++ -+": edit and delete on, up off, down
        // on.
        const auto states = [&] {
            QString out;
            for (const char *name : p.needLine)
                out += control<QPushButton>(name)->isEnabled() ? u'+' : u'-';
            if (p.up)
                out += QStringLiteral(" ") +
                       (control<QPushButton>(p.up)->isEnabled() ? u'+' : u'-') +
                       (control<QPushButton>(p.down)->isEnabled() ? u'+' : u'-');
            return out.toStdString();
        };
        // The expected text with every button off. It is "-- --" for list_cat, "--" for
        // lst_checklist, which has no moves, and " --" for list_pdasort, which has moves only.
        const std::string none = std::string(p.needLine.size(), '-') + (p.up ? " --" : "");
        const std::string on = std::string(p.needLine.size(), '+');
        EXPECT_EQ(states(), none) << "no line chosen";
        select(p.list, 0);
        // Up is off on the first line and down is off on the last, as there is nothing to change
        // places with.
        EXPECT_EQ(states(), on + (p.up ? " -+" : "")) << "first line";
        select(p.list, 1);
        EXPECT_EQ(states(), on + (p.up ? " ++" : "")) << "middle line";
        select(p.list, 2);
        EXPECT_EQ(states(), on + (p.up ? " +-" : "")) << "last line";
        // In Qt this takes away the selection but leaves the current row. The buttons therefore
        // have to follow the selection; going by the current row would keep them on.
        control<QListWidget>(p.list)->clearSelection();
        EXPECT_EQ(states(), none) << "choice taken back";
    }
}

TEST_F(ChecklistTest, RecordsListOpenTheEditorAndDeleteOnlyReloadsWithRows) {
    tab(1);
    EXPECT_EQ(w->shownFrame(), 1);
    QListWidget *list = control<QListWidget>("lst_checklist");
    EXPECT_EQ(lines(list), QStringList({"Außen: Punkt 1", "Außen: Punkt 2", "Außen: Punkt 3"}));
    service.on("checklist", "doDeleteCapture", ztreply::emptyData());
    // The shorter list is already scripted before the delete, so any reload would show at once as
    // two lines instead of three.
    service.on("checklist", "doGetChecklist", records({1, 3}));
    select("lst_checklist", 1);
    answers.push(ZTBox::vbOK);
    click("Command7");
    EXPECT_EQ(lastOf("doDeleteCapture").module(), "checklist");
    EXPECT_EQ(lastOf("doDeleteCapture").param("id_capture_data"), "2");
    EXPECT_EQ(list->count(), 3); // no rows in the answer: the line stays
    // Now the answer has a row, which counts as deleted, and the list is loaded again. The line
    // for record 2 is still chosen from before, so the second click needs no new select().
    service.on("checklist", "doDeleteCapture", ztreply::rows({{{"ok", "1"}}}));
    answers.push(ZTBox::vbOK);
    click("Command7");
    EXPECT_EQ(list->count(), 2);

    service.on("checklist", "doGetCapture", ztreply::rows({{{"id", "3"}, {"label", "Punkt 3"}}}));
    // After the reload row 1 is record 3, and that is the id the editor must ask for.
    select("lst_checklist", 1);
    click("Command8");
    CaptureDataAdmin *editor = ZTWindow::sharedIfOpen<CaptureDataAdmin>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(lastOf("doGetCapture").param("id"), "3");
    EXPECT_EQ(editor->findChild<QLineEdit *>("label")->text(), "Punkt 3");
    // Command6 uses the editor that is already open, so the label loaded a moment ago has to be
    // emptied for the new record.
    click("Command6");
    EXPECT_TRUE(editor->findChild<QLineEdit *>("label")->text().isEmpty());
}

TEST_F(ChecklistTest, AssignmentMarksAndSavesTheRecordsOfTheCategory) {
    tab(2);
    // "Weiter >>" without a category sends nothing.
    click("Command1");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Bitte wählen Sie eine zu bearbeitende Kategorie aus.");
    EXPECT_EQ(answers.asked()[0].title, "Datenbasis auswählen");
    EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbCritical);
    // Showing this page loads nothing either, so the count is still 0 after the refused step.
    EXPECT_EQ(service.count(), 0u);

    service.on("kategorien", "doGetList", ztreply::rows({{{"id", "4"}, {"kategorie", "Sattel"}}}));
    // Plays the user in the picker: a click and a double click on the first entry. The dialog
    // comes up during the click on btnSelect, so the hook has to be installed before it.
    Dialog::setShowHook([](Dialog &d) {
        auto *list = d.findChild<QListWidget *>("List1");
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->count(), 0);
        const QPoint at = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    click("btnSelect");
    QLineEdit *chosen = control<QLineEdit>("id_catselect");
    EXPECT_EQ(chosen->text(), "Sattel");
    // The field shows the name while its tag holds the id. Requests are built from the tag.
    EXPECT_EQ(controlTag(chosen), "4");
    click("Command1");
    // 99 is the second step of the assignment; Command2 leads from it back to page 2.
    EXPECT_EQ(w->shownFrame(), 99);
    EXPECT_EQ(control<QLabel>("Label2")->text(),
              "Bitte wählen Sie die enthaltenen Datensätze der Kategorie Sattel");
    // Two requests share this action: one to "checklist" for all records and one to "kategorien"
    // for the assigned ones. The second is the last to go out.
    EXPECT_EQ(lastOf("doGetChecklist").module(), "kategorien");
    EXPECT_EQ(lastOf("doGetChecklist").param("id_kategorie"), "4");
    QListWidget *dats = control<QListWidget>("dats");
    ASSERT_EQ(dats->count(), 3);
    // Assigned are 3 and 1, so the items of records 1 and 3 are marked and record 2 is not.
    EXPECT_TRUE(dats->item(0)->isSelected());
    EXPECT_FALSE(dats->item(1)->isSelected());
    EXPECT_TRUE(dats->item(2)->isSelected());
    dats->item(2)->setSelected(false);
    click("Command3");
    // A marked record is sent as capture_data[id] with the value 1, an unmarked one is left out.
    // With record 3 taken off only record 1 remains.
    EXPECT_EQ(sent(lastOf("doSetChecklist")),
              (Params{{"id_kategorie", "4"}, {"capture_data[1]", "1"}}));
    EXPECT_EQ(lastOf("doSetChecklist").module(), "kategorien");
    dats->clearSelection();
    click("Command3");
    // With nothing marked the request still goes out, carrying just the category.
    EXPECT_EQ(sent(lastOf("doSetChecklist")), (Params{{"id_kategorie", "4"}}));
    // Going back a step must not send anything.
    const size_t before = service.count();
    click("Command2");
    EXPECT_EQ(w->shownFrame(), 2);
    EXPECT_EQ(service.count(), before);

    // Switching the base clears the category.
    control<QRadioButton>("catSelector(1)")->click();
    EXPECT_TRUE(chosen->text().isEmpty());
    EXPECT_TRUE(controlTag(chosen).isEmpty());

    // No records on the server keeps step 1.
    chosen->setText("GX");
    // Text and tag are set by hand in place of the picker; the text alone would not give the step
    // an id.
    setControlTag(chosen, "8");
    service.on("checklist", "doGetChecklist", ztreply::emptyData());
    click("Command1");
    EXPECT_EQ(w->shownFrame(), 2);
}

TEST_F(ChecklistTest, OrdersWithinACategoryAndOnTheHandheldMoveLocallyUntilSaved) {
    tab(3);
    // Command5 opens a popup with the categories. The hook returns the entry "Kat 2", which stands
    // for id 20; a null return would mean that nothing was chosen.
    PopupMenus::setPopupHookForTests([](QMenu *menu) -> QAction * {
        for (QAction *a : menu->actions())
            if (a->text() == "Kat 2")
                return a;
        return nullptr;
    });
    // This page asks the lower-case module for its categories, and SetUp() scripts them for
    // "Checklist" only.
    service.on("checklist", "doGetChecklistCategories", categories(3));
    click("Command5");
    EXPECT_EQ(lastOf("doGetChecklist").param("id_cat"), "20");
    // Record 1 starts at the top. The two moves give 2, 1, 3 and then 2, 3, 1, and the third click
    // finds it at the bottom.
    select("list_catsort", 0);
    const size_t before = service.count();
    click("btn_catsort(1)");
    click("btn_catsort(1)");
    click("btn_catsort(1)"); // at the bottom: nothing
    // Unlike the moves of the categories, these stay in the list until the save button is pressed.
    EXPECT_EQ(service.count(), before);
    click("btn_saveCatSort");
    EXPECT_EQ(sent(lastOf("doSaveChecklistSortOrderCat")),
              (Params{{"id[2]", "0"}, {"id[3]", "1"}, {"id[1]", "2"}}));

    tab(4);
    EXPECT_EQ(lastOf("doGetChecklist").param("orderFor"), "PDA");
    // Record 3 goes up one place, so the order to be saved is 1, 3, 2.
    select("list_pdasort", 2);
    click("btn_pdasort(0)");
    // Counted after the load of the tab itself, so the one added below can only come from the
    // save.
    const int loads = countOf("doGetChecklist");
    click("btn_save_pdasort");
    EXPECT_EQ(sent(lastOf("doSaveChecklistSortOrderPDA")),
              (Params{{"id[1]", "0"}, {"id[3]", "1"}, {"id[2]", "2"}}));
    EXPECT_EQ(countOf("doGetChecklist"), loads + 1); // reloaded
    // Coming back to this page empties the list, so an order is not left standing there without a
    // chosen category.
    tab(3);
    EXPECT_EQ(control<QListWidget>("list_catsort")->count(), 0);
}

// The assignment and the two orders say when they are saved; a save the
// server refuses says nothing of the kind and keeps what is on screen.
TEST_F(ChecklistTest, TheThreeSavesSayWhetherTheyAreDone) {
    // Each case brings its page to the point of saving and names the save button.
    struct Case {
        const char *name;
        const char *action;
        const char *module;
        // Runs before each of the two rounds, so it has to reach the point of saving from whatever
        // state the round before has left.
        std::function<void()> prepare;
        const char *saveButton;
        const char *message;
    };
    const Case cases[] = {
        {"assignment", "doSetChecklist", "kategorien",
         [this] {
             tab(2);
             QLineEdit *chosen = control<QLineEdit>("id_catselect");
             chosen->setText("Sattel");
             setControlTag(chosen, "4");
             // Leads to the second step, where Command3 saves.
             click("Command1");
         },
         "Command3", "Die Zuordnung wurde gespeichert."},
        {"order within a category", "doSaveChecklistSortOrderCat", "Checklist",
         [this] {
             tab(3);
             // Takes the first category, through the popup hook set below.
             click("Command5");
         },
         "btn_saveCatSort", "Die Sortierung wurde gespeichert."},
        {"handheld order", "doSaveChecklistSortOrderPDA", "Checklist",
         [this] {
             tab(4);
             select("list_pdasort", 2);
             // An actual change of order, 1, 3, 2, so that a reload after a refused save would be
             // noticed.
             click("btn_pdasort(0)");
         },
         "btn_save_pdasort", "Die Sortierung wurde gespeichert."},
    };
    service.on("checklist", "doGetChecklistCategories", categories(3));
    PopupMenus::setPopupHookForTests([](QMenu *menu) -> QAction * {
        return menu->actions().isEmpty() ? nullptr : menu->actions().first();
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal comes second, so for the handheld order it is the refused round that leaves
        // its list on screen for the check after the loop.
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(refused ? "refused" : "done");
            service.on(QString::fromLatin1(c.module), QString::fromLatin1(c.action),
                       refused ? ztreply::error(5, QStringLiteral("Gesperrt"))
                               : ztreply::emptyData());
            c.prepare();
            // Cleared after prepare(), so that only messages of the save itself are judged.
            answers.clear();
            shown.errors.clear();
            const int saves = countOf(c.action);
            // Taken after prepare() as well, because showing a page or taking a category loads
            // records too.
            const int loads = countOf("doGetChecklist");
            click(c.saveButton);
            ASSERT_EQ(countOf(c.action), saves + 1);
            if (refused) {
                EXPECT_TRUE(answers.asked().empty());
                // A refusal is reported through the error display and not through a message box; a
                // success does it the other way round.
                EXPECT_EQ(shown.errors.size(), 1u);
                EXPECT_EQ(countOf("doGetChecklist"), loads) << "the order on screen stays";
            } else {
                ASSERT_EQ(answers.asked().size(), 1u);
                EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.message));
                EXPECT_EQ(answers.asked()[0].title, "Erfolg");
                EXPECT_TRUE(shown.errors.empty());
            }
        }
    }
    // A refused handheld order is still on screen as moved: lines 1, 3, 2.
    EXPECT_EQ(lines(control<QListWidget>("list_pdasort")),
              (QStringList{"Außen: Punkt 1", "Außen: Punkt 3", "Außen: Punkt 2"}));
}

// Ids from the server's lists and from the pickers go into a request only
// when they are positive numbers; anything else is named and sends nothing.
TEST_F(ChecklistTest, IdsThatAreNoNumbersSendNothing) {
    // "2 OR 1=1" starts with a digit, so a conversion that stops at the first other character
    // would accept it as 2. Record 1 is valid, so the list also holds an entry that may be sent.
    const std::string badRecords =
        ztreply::rows({{{"id", "1"}, {"cat_label", "Außen"}, {"label", "Spiegel"}},
                       {{"id", "2 OR 1=1"}, {"cat_label", "Außen"}, {"label", "Tür"}}});
    // "-3" is a number but not a positive one, and has to be refused as well. It belongs to row 1,
    // the second category.
    const std::string badCategories =
        ztreply::rows({{{"id", "10"}, {"label", "Kat 1"}}, {{"id", "-3"}, {"label", "Kat 2"}}});
    struct Case {
        const char *name;
        std::function<void()> act;
    };
    // Each case goes to a page and starts one action that would have to send a bad id. Replies to
    // prompts are queued inside the case, so the action gets past its prompt and reaches the check
    // of the id.
    const Case cases[] = {
        {"rename a category",
         [this] {
             tab(0);
             select("list_cat", 1);
             answers.pushText("Innen");
             click("btn_edit");
         }},
        {"delete a category",
         [this] {
             tab(0);
             select("list_cat", 1);
             answers.push(ZTBox::vbOK);
             click("btn_delete");
         }},
        {"move a category",
         [this] {
             tab(0);
             // Row 0 has the valid id 10, but a move sends the position of every category, so the
             // -3 in the other row must stop the whole request.
             select("list_cat", 0);
             click("Command4(1)");
         }},
        {"edit a record",
         [this] {
             tab(1);
             select("lst_checklist", 1);
             click("Command8");
         }},
        {"delete a record",
         [this] {
             tab(1);
             select("lst_checklist", 1);
             answers.push(ZTBox::vbOK);
             click("Command7");
         }},
        {"read an assignment of a base without a number",
         [this] {
             tab(2);
             QLineEdit *chosen = control<QLineEdit>("id_catselect");
             chosen->setText("Sattel");
             // Not a number from its first character on; here the id comes from the tag and not
             // from a list.
             setControlTag(chosen, "x4");
             click("Command1");
         }},
        {"save an assignment with a marked record without a number",
         [this] {
             tab(2);
             QLineEdit *chosen = control<QLineEdit>("id_catselect");
             chosen->setText("Sattel");
             setControlTag(chosen, "4");
             // Nothing is assigned, so the marks come from selectAll() alone. It marks the valid
             // record 1 together with the bad one, and the save must not go out with just the
             // valid half.
             service.on("kategorien", "doGetChecklist", ztreply::emptyData());
             click("Command1");
             control<QListWidget>("dats")->selectAll();
             click("Command3");
         }},
        {"a sort category without a number",
         [this] {
             tab(3);
             // The hook set in the loop takes the second entry, the category with id -3.
             click("Command5");
         }},
        {"save the order within a category",
         [this] {
             tab(3);
             // Replaces the hook by one that takes the first entry, id 10. The category is then
             // valid and its records load, so it is the bad record in the order that stops the
             // save.
             PopupMenus::setPopupHookForTests(
                 [](QMenu *menu) -> QAction * { return menu->actions().value(0); });
             click("Command5");
             click("btn_saveCatSort");
         }},
        {"save the handheld order",
         [this] {
             tab(4);
             click("btn_save_pdasort");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for every case, since a case may have put its own popup hook in place.
        service.on("Checklist", "doGetChecklistCategories", badCategories);
        service.on("checklist", "doGetChecklist", badRecords);
        service.on("checklist", "doGetChecklistCategories", badCategories);
        PopupMenus::setPopupHookForTests(
            [](QMenu *menu) -> QAction * { return menu->actions().value(1); });
        answers.clear();
        // Loading a list is allowed, so those two actions are counted apart. A save or delete that
        // got through would raise the total without raising this sum, and the comparison below
        // would fail.
        const int loads = countOf("doGetChecklist") + countOf("doGetChecklistCategories");
        const size_t before = service.count();
        c.act();
        const int loadsNow = countOf("doGetChecklist") + countOf("doGetChecklistCategories");
        // Only the lists the pages load on their own were asked for, and no
        // id that is no number went out.
        EXPECT_EQ(service.count() - before, size_t(loadsNow - loads));
        const std::vector<ClientRequest> all = service.requests();
        // Looks at the requests added by this case alone, and in them at the parameters whose name
        // starts with "id".
        for (size_t i = before; i < all.size(); ++i)
            for (const auto &[name, value] : sent(all[i]))
                if (name.startsWith(u"id"))
                    EXPECT_TRUE(windows::parseId(Variant(value)).has_value())
                        << name.toStdString() << "=" << value.toStdString();
        // An absent message becomes an empty text, so the case fails at the comparison instead of
        // reading past an empty list.
        const QString said = answers.asked().empty() ? QString() : answers.asked().back().text;
        // The message may go on after a line break; only its first line is the same for all cases.
        EXPECT_EQ(said.section(QStringLiteral("\r\n"), 0, 0),
                  "Dieser Eintrag hat keine gültige Nummer. Es wird nichts gesendet.");
    }
}

// The record editor.
class CaptureTest : public ChecklistTest {
protected:
    // Scripts one record for loading and an id for saving, then opens the shared editor on it. The
    // service returns the given row whatever id is asked for, so row should carry id 5, as
    // record() does. Calling it again loads the new row, which undoes changes made in the form.
    CaptureDataAdmin *editor(const Row &row) {
        service.on("checklist", "doGetCapture", ztreply::rows({row}));
        service.on("checklist", "doSaveCapture", ztreply::rows({{{"id", "5"}}}));
        CaptureDataAdmin *e = ZTWindow::shared<CaptureDataAdmin>();
        e->ensureLoaded();
        e->editCapture(Variant("5"));
        return e;
    }
    // A record with every field filled, so that a field that is emptied, lost or swapped shows up.
    // The flags alternate between 1 and 0 for the same reason. The type is read as "Type" but sent
    // as "type".
    static Row record(const char *type, const char *rule) {
        return {{"id", "5"},
                {"id_capture_cat", "2"},
                {"id_capture_cat__label", "Außen"},
                {"label", "Spiegel"},
                {"field_label", "Zustand"},
                {"Type", type},
                {"default_status", "1"},
                {"default_val", "gut"},
                {"measure", "Stück"},
                {"validation_rule", rule},
                {"depence_on", "3"},
                {"depence_on__label", "Außen: Tür"},
                {"id_specialfield", "9"},
                {"id_specialfield__label", "Reifen"},
                {"alwaysUseDefault", "1"},
                {"print_disabled", "0"},
                {"text_default_empty", "1"},
                {"value_default_empty", "0"}};
    }
    static QCheckBox *check(CaptureDataAdmin *e, const char *name) {
        return e->findChild<QCheckBox *>(QString::fromLatin1(name));
    }
};

TEST_F(CaptureTest, ValidationRuleBuiltAndParsed) {
    struct Build {
        bool numeric, required;
        // The blank belongs to "numeric " and stays when nothing follows; with both parts it is
        // what separates them.
        const char *rule;
    } const builds[] = {{false, false, ""},
                        {true, false, "numeric "},
                        {false, true, "required"},
                        {true, true, "numeric required"}};
    for (const Build &b : builds)
        EXPECT_EQ(CaptureDataAdmin::validationRule(b.numeric, b.required), b.rule);
    struct Parse {
        // The order of the words does not matter and "req" is enough for required, but case
        // counts: "Required" and "Numeric" set nothing.
        const char *rule;
        bool numeric, required;
    } const parses[] = {
        {"numeric required", true, true}, {"required numeric", true, true}, {"", false, false},
        {"Required", false, false},       {"Numeric", false, false},        {"req", false, true}};
    for (const Parse &p : parses) {
        const auto [numeric, required] = CaptureDataAdmin::parseValidationRule(p.rule);
        EXPECT_EQ(numeric, p.numeric) << p.rule;
        EXPECT_EQ(required, p.required) << p.rule;
        // The same rule once more through a loaded record, so the boxes of the form are checked
        // against the parser's result.
        CaptureDataAdmin *e = editor(record("1", p.rule));
        EXPECT_EQ(check(e, "validation_numeric")->isChecked(), p.numeric) << p.rule;
        EXPECT_EQ(check(e, "validation_required")->isChecked(), p.required) << p.rule;
    }
}

TEST_F(CaptureTest, TypeRuleHidesAndEmptiesTheExtraFieldsAndTheSaveSendsThat) {
    // Types 1, 2 and 6 have the extra fields; 0, 3, 4 and 5 do not.
    for (int type = 0; type <= 6; ++type) {
        SCOPED_TRACE(type);
        CaptureDataAdmin *e =
            editor(record(QByteArray::number(type).constData(), "numeric required"));
        const bool extra = type == 1 || type == 2 || type == 6;
        QWidget *frame = e->findChild<QWidget *>("Frame1");
        // isHidden() reports the frame's own state, while isVisible() would also depend on the
        // windows around it.
        EXPECT_EQ(frame->isHidden(), !extra);
        // Hiding is not enough: the field is emptied as well, so the save cannot send a value that
        // the user no longer sees.
        EXPECT_EQ(e->findChild<QLineEdit *>("field_label")->text().isEmpty(), !extra);
        e->findChild<QAction *>("save")->trigger();
        const ClientRequest save = lastOf("doSaveCapture");
        EXPECT_EQ(save.param("type"), QString::number(type));
        EXPECT_EQ(save.param("field_label"), extra ? "Zustand" : "");
        EXPECT_EQ(save.param("default_val"), extra ? "gut" : "");
        EXPECT_EQ(save.param("measure"), extra ? "Stück" : "");
        // The rule goes with the extra fields, so the loaded "numeric required" is sent as empty
        // for the other types.
        EXPECT_EQ(save.param("validation_rule"), extra ? "numeric required" : "");
    }
    // Changing the type applies the rule at once.
    CaptureDataAdmin *e = editor(record("1", "required"));
    // The index of the box is the type number, so this is type 3, which has no extra fields.
    e->findChild<QComboBox *>("typ")->setCurrentIndex(3);
    EXPECT_TRUE(e->findChild<QWidget *>("Frame1")->isHidden());
    EXPECT_FALSE(check(e, "validation_required")->isChecked());
    e->findChild<QComboBox *>("typ")->setCurrentIndex(1);
    EXPECT_FALSE(e->findChild<QWidget *>("Frame1")->isHidden());
    // Going back to type 1 shows the frame again but does not bring the loaded "Zustand" back.
    EXPECT_TRUE(e->findChild<QLineEdit *>("field_label")->text().isEmpty());
}

TEST_F(CaptureTest, SaveSendsTheFifteenParametersInOrder) {
    // Set before the editor is opened. For a user who is no admin the special field is hidden, but
    // its id 9 has to be kept and sent all the same, or a save would wipe it.
    session().isAdmin = false;
    CaptureDataAdmin *e = editor(record("2", "required"));
    EXPECT_FALSE(e->findChild<QLineEdit *>("id_specialfield")->isVisibleTo(e));
    // Clears the dependency, so depence_on goes out empty although the record was loaded with 3.
    e->findChild<QPushButton *>("btnAbhaengigLeeren")->click();
    e->findChild<QAction *>("save")->trigger();
    // Compared as a list of pairs, so a missing, extra or misplaced parameter fails, not just a
    // wrong value.
    EXPECT_EQ(sent(lastOf("doSaveCapture")), (Params{{"id", "5"},
                                                     {"id_capture_cat", "2"},
                                                     {"label", "Spiegel"},
                                                     {"field_label", "Zustand"},
                                                     {"type", "2"},
                                                     {"default_status", "1"},
                                                     {"default_val", "gut"},
                                                     {"measure", "Stück"},
                                                     {"depence_on", ""},
                                                     {"id_specialfield", "9"},
                                                     {"alwaysUseDefault", "1"},
                                                     {"print_disabled", "0"},
                                                     {"text_default_empty", "1"},
                                                     {"value_default_empty", "0"},
                                                     {"validation_rule", "required"}}));
    EXPECT_EQ(lastOf("doSaveCapture").module(), "checklist");
    // Lets pending events run before the test asks whether the window is gone.
    settle();
    EXPECT_EQ(ZTWindow::sharedIfOpen<CaptureDataAdmin>(), nullptr); // closed after the save
}

TEST_F(CaptureTest, ChecksComeInOrder) {
    struct Case {
        const char *name;
        // Damages a freshly loaded, valid record in the way the case needs; the save is then
        // expected to stop at the first check that fails.
        std::function<void(CaptureDataAdmin *)> spoil;
        const char *message;
        const char *title;
    } const cases[] = {
        {"no type, no category",
         [](CaptureDataAdmin *e) {
             // Type and category are both missing here, and just the type is reported, which shows
             // that it is checked first.
             e->findChild<QComboBox *>("typ")->setCurrentIndex(-1);
             setControlTag(e->findChild<QLineEdit *>("id_capture_cat"), "");
         },
         "Bitte wählen Sie den Feld-Typ aus", "Bitte wählen"},
        {"empty category tag",
         [](CaptureDataAdmin *e) {
             setControlTag(e->findChild<QLineEdit *>("id_capture_cat"), "");
         },
         "Bitte wählen Sie eine Kategorie aus!", "Kategorie auswählen"},
        {"category 0",
         [](CaptureDataAdmin *e) {
             // 0 counts as no category, the same as an empty tag.
             setControlTag(e->findChild<QLineEdit *>("id_capture_cat"), "0");
         },
         "Bitte wählen Sie eine Kategorie aus!", "Kategorie auswählen"},
        {"no label", [](CaptureDataAdmin *e) { e->findChild<QLineEdit *>("label")->clear(); },
         "Bitte erfassen Sie eine Bezeichnung!", "Bezeichung"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Loads a full record for every case, so the damage of the case before does not carry
        // over.
        CaptureDataAdmin *e = editor(record("1", ""));
        c.spoil(e);
        answers.clear();
        e->findChild<QAction *>("save")->trigger();
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(answers.asked()[0].title, QString::fromUtf8(c.title));
        // The count covers the whole test so far, so it also shows that none of the earlier cases
        // has sent a save.
        EXPECT_EQ(countOf("doSaveCapture"), 0);
    }
}

TEST_F(CaptureTest, FailedSaveKeepsTheInputAndANewRecordStartsEmpty) {
    CaptureDataAdmin *e = editor(record("1", ""));
    // Has to come after editor(), which scripts a successful save.
    service.on("checklist", "doSaveCapture", ztreply::error(3, "gesperrt"));
    e->findChild<QLineEdit *>("label")->setText("Spiegel links");
    e->findChild<QAction *>("save")->trigger();
    settle();
    // Compares the pointer: the same editor must still be open, not a new one that happens to show
    // the record.
    ASSERT_EQ(ZTWindow::sharedIfOpen<CaptureDataAdmin>(), e);
    EXPECT_EQ(e->findChild<QLineEdit *>("label")->text(), "Spiegel links");

    // A new record after an edit shows an empty form and saves without an id.
    service.on("checklist", "doSaveCapture", ztreply::rows({{{"id", "6"}}}));
    e->addCapture();
    EXPECT_TRUE(e->findChild<QLineEdit *>("id")->text().isEmpty());
    EXPECT_TRUE(e->findChild<QLineEdit *>("label")->text().isEmpty());
    // A new record has no type at all, not type 0; one has to be chosen below or the save would be
    // refused.
    EXPECT_EQ(e->findChild<QComboBox *>("typ")->currentIndex(), -1);
    EXPECT_TRUE(controlTag(e->findChild<QLineEdit *>("id_specialfield")).isEmpty());
    e->findChild<QComboBox *>("typ")->setCurrentIndex(0);
    QLineEdit *category = e->findChild<QLineEdit *>("id_capture_cat");
    // The category check reads the tag, so setting it is enough and the picker is not needed.
    setControlTag(category, "2");
    e->findChild<QLineEdit *>("label")->setText("Neu");
    e->findChild<QAction *>("save")->trigger();
    // The empty id is what makes this a new record. A 5 here would mean that the record edited
    // before was still held in the form and would be overwritten.
    EXPECT_EQ(lastOf("doSaveCapture").param("id"), "");
    EXPECT_EQ(lastOf("doSaveCapture").param("depence_on"), "");

    // A load without a row is said and changes nothing: an emptied editor
    // would have saved record 8 as a new record.
    CaptureDataAdmin *again = ZTWindow::shared<CaptureDataAdmin>();
    again->ensureLoaded();
    // The row scripted by editor() still applies, so record 5 is loaded again.
    again->editCapture(Variant("5"));
    // Typed over the loaded label "Spiegel", so both an emptied and a reloaded form would be
    // noticed.
    again->findChild<QLineEdit *>("label")->setText("alt");
    service.on("checklist", "doGetCapture", ztreply::emptyData());
    answers.clear();
    again->editCapture(Variant("8"));
    ASSERT_EQ(answers.texts().size(), 1u);
    EXPECT_EQ(answers.texts()[0], "Der Datensatz 8 wurde nicht gefunden.");
    EXPECT_EQ(again->findChild<QLineEdit *>("label")->text(), "alt");
    // The id must stay 5 together with the label, or a save would write the text of one record to
    // another.
    EXPECT_EQ(again->findChild<QLineEdit *>("id")->text(), "5");
}

// A walk through both windows with mouse and keyboard, where most tests above choose rows and
// trigger actions directly.
TEST_F(ChecklistTest, UserEditsCategoriesAndARecord) {
    tab(0);
    QListWidget *list = control<QListWidget>("list_cat");
    ASSERT_EQ(list->count(), 3);
    answers.pushText("Fahrerhaus");
    QTest::mouseClick(control<QPushButton>("btn_create"), Qt::LeftButton);
    EXPECT_EQ(lastOf("doSaveChecklistCategorie").param("cat_label"), "Fahrerhaus");
    // Item views take their mouse events on the viewport, and the item's rectangle is given in its
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    answers.pushText("Außenbereich");
    QTest::mouseClick(control<QPushButton>("btn_edit"), Qt::LeftButton);
    EXPECT_EQ(lastOf("doSaveChecklistCategorie").param("id_cat"), "10");
    QTest::mouseClick(control<QPushButton>("Command4(1)"), Qt::LeftButton);
    // The move was answered with a row, so the list is not loaded again and keeps the new name. A
    // reload would show "Kat 2" in this place, as the scripted list does not change.
    EXPECT_EQ(list->item(1)->text(), "Außenbereich");

    tab(1);
    service.on(
        "checklist", "doGetCapture",
        ztreply::rows(
            {{{"id", "1"}, {"id_capture_cat", "2"}, {"label", "Erste Hilfe"}, {"Type", "0"}}}));
    service.on("checklist", "doSaveCapture", ztreply::rows({{{"id", "1"}}}));
    QListWidget *recs = control<QListWidget>("lst_checklist");
    QTest::mouseClick(recs->viewport(), Qt::LeftButton, {},
                      recs->visualItemRect(recs->item(0)).center());
    QTest::mouseClick(control<QPushButton>("Command8"), Qt::LeftButton);
    CaptureDataAdmin *e = ZTWindow::sharedIfOpen<CaptureDataAdmin>();
    ASSERT_NE(e, nullptr);
    QLineEdit *label = e->findChild<QLineEdit *>("label");
    // Marks the loaded "Erste Hilfe", so that typing replaces it instead of adding to it.
    label->selectAll();
    QTest::keyClicks(label, "Warndreieck");
    // Clicks the button that the toolbar made for the action. This also covers the way from the
    // button to the action, which trigger() skips.
    QTest::mouseClick(
        e->findChild<QToolBar *>("Toolbar1")->widgetForAction(e->findChild<QAction *>("save")),
        Qt::LeftButton);
    EXPECT_EQ(lastOf("doSaveCapture").param("label"), "Warndreieck");
    // The id of the loaded record goes back with the save, so the record is changed and not added
    // a second time.
    EXPECT_EQ(lastOf("doSaveCapture").param("id"), "1");
}

} // namespace
