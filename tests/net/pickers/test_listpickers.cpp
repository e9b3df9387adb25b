/*
 * Exercises the Module4 pickers that offer rows from a service reply, checking both the request
 * they send and the value they hand back. Each test registers the reply and arms a hook first,
 * then calls the picker, because the hook acts on the dialog or menu during that call. The dialog
 * pickers share one table-driven loop, with separate tests for failure, the delete button, window
 * state and the invoice kinds kept in the session settings. The popup pickers reuse the same
 * fixture but answer with menu items of the main window, and return an empty value where a dialog
 * picker returns an empty SelectionArray.
 */
#include "net/module4_pickers.h"
#include "net/recordset.h"
#include "net/ztdaorechnungsarten.h"
#include "pickers_fixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <vector>

namespace {

using ztreply::Row;

// Describes one picker for the shared loop: how to call it, the request it must send and the reply
// fields it reads. The picker text only labels failures, so one function may appear twice with
// different arguments.
struct ListCase {
    const char *picker;
    std::function<Variant(QWidget *)> call;
    const char *module;
    const char *action;
    std::vector<std::pair<QString, QString>> params; // sent besides the fixed ones
    const char *labelField;
    const char *idField; // nullptr: the row position is the id
};

// Pickers that take more than a parent widget are wrapped in lambdas so that they fit the
// signature of call. selectMitarbeiter is listed twice: without a tenant no mandant parameter may
// be sent, with one it must be.
const std::vector<ListCase> &listCases() {
    using namespace Module4;
    static const std::vector<ListCase> cases = {
        {"selectMandant", selectMandant, "mandant", "doGetList", {}, "mandant", "mandantid"},
        {"selectUserMandant",
         selectUserMandant,
         "mitarbeiter_mandanten",
         "doGetUserMandantenList",
         {},
         "mandant",
         nullptr},
        {"selectUserStandort",
         selectUserStandort,
         "mitarbeiter_mandanten",
         "doGetUserStandortList",
         {},
         "standort",
         "id_standort"},
        {"selectLeasingBank", selectLeasingBank, "lg_bank", "doGetList", {}, "bank", nullptr},
        {"selectHersteller",
         selectHersteller,
         "hersteller",
         "doGetList",
         {},
         "hersteller",
         nullptr},
        {"selectModell",
         [](QWidget *w) { return selectModell(QStringLiteral("MAN"), w); },
         "modelle",
         "doGetList",
         {{"hersteller", "MAN"}},
         "modell",
         nullptr},
        {"selectTyp",
         [](QWidget *w) { return selectTyp(QStringLiteral("MAN"), QStringLiteral("TGX"), w); },
         "typen",
         "doGetList",
         {{"hersteller", "MAN"}, {"modell", "TGX"}},
         "typen",
         nullptr},
        {"selectSchadstoffklasse",
         selectSchadstoffklasse,
         "OptionenController",
         "getSchadstoffklassen",
         {},
         "skl",
         nullptr},
        {"selectStandort", selectStandort, "standort", "doGetList", {}, "standorte", "id"},
        {"selectStornoOption",
         selectStornoOption,
         "OptionenController",
         "doGetStornoOptions",
         {},
         "label",
         "id"},
        {"selectMiettarif",
         selectMiettarif,
         "MiettarifeController",
         "doList",
         {},
         "label",
         "id_tarif"},
        {"selectFahrerhaus", selectFahrerhaus, "cabs", "doGetList", {}, "fahrerhaus", "id"},
        {"selectAufbauhersteller",
         selectAufbauhersteller,
         "AufbauherstellerController",
         "doGetList",
         {},
         "label",
         "id"},
        {"selectVersicherung",
         selectVersicherung,
         "versicherungen",
         "doGetSelectList",
         {},
         "label",
         "id"},
        {"selectMietpreisKategorie",
         selectMietpreisKategorie,
         "MietpreiseController",
         "doGetKategorieSelectList",
         {},
         "label",
         "id"},
        {"selectMitarbeiter",
         [](QWidget *w) { return selectMitarbeiter(w); },
         "MitarbeiterController",
         "getList",
         {},
         "fullname",
         "mitarbeiterid"},
        {"selectMitarbeiter with tenant",
         [](QWidget *w) { return selectMitarbeiter(w, Variant("Nord GmbH")); },
         "MitarbeiterController",
         "getList",
         {{"mandant", "Nord GmbH"}},
         "fullname",
         "mitarbeiterid"},
        {"selectKategorie", selectKategorie, "kategorien", "doGetList", {}, "kategorie", "id"},
    };
    return cases;
}

// Three rows labelled by the picker's label field, ids 31, 32, 33 in its id field.
std::string threeRows(const ListCase &c) {
    std::vector<Row> rows;
    // Only "Dritter" contains "itt", so the text typed later in the test narrows the list to the
    // third row.
    const char *labels[] = {"Erster & Co", "Zweiter", "Dritter"};
    for (int i = 0; i < 3; ++i) {
        // The unrelated field comes first, so a picker that took the first column as its label
        // would return "x" and fail.
        Row row{{QStringLiteral("other"), QStringLiteral("x")},
                {QString::fromLatin1(c.labelField), QString::fromUtf8(labels[i])}};
        // Without an id field the reply holds no id at all, which forces the picker to fall back
        // on the row position.
        if (c.idField)
            row.push_back({QString::fromLatin1(c.idField), QString::number(31 + i)});
        rows.push_back(row);
    }
    return ztreply::rows(rows);
}

// Runs each case three times: a double-click, a choice by keyboard and a closed dialog. The reply
// registered at the top of the loop serves all three calls.
TEST_F(PickerTest, EveryListPickerSendsItsRequestAndReturnsTheChosenRow) {
    // What every request carries; a picker adds its own parameters and nothing else.
    service.on("probe", "probe", ztreply::emptyData());
    // A request made without any picker shows which parameter names are always present, so the
    // test need not list them itself.
    auto probe = sharedConsumer().getInstance();
    probe->initializeAction(session().serverHost, QStringLiteral("probe"), QStringLiteral("probe"));
    probe->process();
    const QStringList always = service.last().names();

    for (const ListCase &c : listCases()) {
        SCOPED_TRACE(c.picker);
        service.on(QString::fromLatin1(c.module), QString::fromLatin1(c.action), threeRows(c));
        // Exactly one request must follow. The check is an ASSERT because last() would otherwise
        // describe an older request and the remaining checks would mislead.
        const size_t before = service.count();
        choose(2);
        const Variant result = c.call(haupt.get());
        ASSERT_EQ(service.count(), before + 1);
        const ClientRequest r = service.last();
        EXPECT_EQ(r.module(), QString::fromLatin1(c.module));
        EXPECT_EQ(r.action(), QString::fromLatin1(c.action));
        // Takes each fixed name out once; what is left is what the picker added. A fixed name sent
        // twice would therefore remain and fail the comparison.
        QStringList own = r.names();
        for (const QString &name : always)
            own.removeOne(name);
        QStringList expected;
        for (const auto &[name, value] : c.params) {
            expected << name;
            EXPECT_EQ(r.param(name), value) << name.toStdString();
        }
        // List equality respects order, so selectTyp must leave hersteller followed by modell, and
        // a picker without parameters must leave nothing.
        EXPECT_EQ(own, expected);
        ASSERT_TRUE(SelectionArray::isChosen(result));
        // Row 2 is the third one: its id field holds 31 + 2 = 33, and without an id field the
        // zero-based position 2 is expected.
        EXPECT_EQ(SelectionArray::id(result), Variant(c.idField ? 33 : 2));
        EXPECT_EQ(SelectionArray::label(result), QStringLiteral("Dritter"));

        // From the keyboard: a part of the name, Down into the list, Return.
        drive([](Dialog &d) {
            auto *box = d.findChild<QLineEdit *>(QStringLiteral("Text1"));
            QTest::keyClicks(box, QStringLiteral("itt"));
            QTest::keyClick(box, Qt::Key_Down);
            // Return goes to the widget that holds the focus after Down, not to the text box by
            // name, as a real key press would.
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        });
        const Variant typed = c.call(haupt.get());
        ASSERT_TRUE(SelectionArray::isChosen(typed));
        EXPECT_EQ(SelectionArray::id(typed), Variant(c.idField ? 33 : 2));
        EXPECT_EQ(SelectionArray::label(typed), QStringLiteral("Dritter"));

        // Closing the dialog chooses nothing.
        choose(-1);
        const Variant none = c.call(haupt.get());
        // A closed dialog still yields a SelectionArray, with upper bound -1, not an empty
        // Variant. The pointer is asserted first because the next line dereferences it.
        ASSERT_TRUE(none.objectAs<SelectionArray>());
        EXPECT_EQ(none.objectAs<SelectionArray>()->UBound(), -1);
    }
    // Checked once after the loop, so an error message from any of the cases fails the test.
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(PickerTest, AFailedRequestOpensAnEmptyDialog) {
    service.on("hersteller", "doGetList", ztreply::error(100, QStringLiteral("kaputt")));
    // Starts at -1 so that a final 0 proves the dialog did open and was empty, rather than that
    // the hook never ran.
    int entries = -1;
    drive([&](Dialog &d) {
        entries = int(d.visibleEntries().size());
        d.close();
    });
    const Variant result = Module4::selectHersteller(nullptr);
    EXPECT_EQ(entries, 0);
    // The caller sees a failed request as "nothing chosen", so it needs no separate error path.
    EXPECT_FALSE(SelectionArray::isChosen(result));
    EXPECT_EQ(shown.errors.size(), 1u); // shown by the request, not by the picker
}

TEST_F(PickerTest, EmissionClassOffersTheDeleteImage) {
    service.on("OptionenController", "getSchadstoffklassen",
               ztreply::rows({{{"skl", "Euro 5"}}, {{"skl", "Euro 6"}}}));
    drive([](Dialog &d) {
        auto *del = d.findChild<QToolButton *>(QStringLiteral("btnDelete"));
        // ASSERT leaves only this lambda, not the test. It prevents a click on a missing button;
        // the isClear check after the call then reports the failure as well.
        ASSERT_TRUE(del && del->isVisible());
        QTest::mouseClick(del, Qt::LeftButton);
    });
    EXPECT_TRUE(SelectionArray::isClear(Module4::selectSchadstoffklasse(nullptr)));

    // Starts as true so that the final false can only come from the hook having looked at the
    // button of the second dialog.
    bool deleteShown = true;
    drive([&](Dialog &d) {
        deleteShown = d.findChild<QToolButton *>(QStringLiteral("btnDelete"))->isVisible();
    });
    service.on("hersteller", "doGetList", ztreply::rows({{{"hersteller", "MAN"}}}));
    Module4::selectHersteller(nullptr);
    EXPECT_FALSE(deleteShown);
}

TEST_F(PickerTest, TheCallersWindowStateIsPutBack) {
    service.on("kategorien", "doGetList", ztreply::rows({{{"kategorie", "LKW"}, {"id", "4"}}}));
    QWidget caller;
    // The picker has to note this state before its dialog opens, since the hook changes it while
    // the dialog is up.
    caller.showMaximized();
    drive([&](Dialog &d) {
        caller.showNormal(); // what opening a dialog may do to it
        d.close();
    });
    Module4::selectKategorie(&caller);
    // Tests the maximized bit alone, because windowState() is a set of flags and others may be set
    // beside it.
    EXPECT_TRUE(caller.windowState() & Qt::WindowMaximized);
}

TEST_F(PickerTest, InvoiceKindsComeFromTheSessionCacheWithoutTheHiddenOnes) {
    std::vector<Row> kinds;
    // The ids are chosen around the hidden ones: by default 1 and 20 disappear, leaving 10, 2 and
    // 21. That is the order of the reply and also the order of the labels as text, where "Art 10"
    // sorts before "Art 2".
    for (int id : {1, 10, 2, 20, 21})
        kinds.push_back({{"id_rechnungsart", QString::number(id)},
                         {"label", QStringLiteral("Art %1").arg(id)}});
    service.on("RechnungController", "getRechnungsarten", ztreply::rows(kinds));

    QList<std::pair<QString, qint64>> offered;
    // The hook stays armed for both picker calls and overwrites offered each time, so each
    // comparison sees only its own dialog.
    drive([&](Dialog &d) {
        offered = d.visibleEntries();
        d.close();
    });
    Module4::selectRechnungsart(nullptr);
    EXPECT_EQ(offered,
              (QList<std::pair<QString, qint64>>{{"Art 10", 10}, {"Art 2", 2}, {"Art 21", 21}}));
    // An explicit list names the kinds to hide: 1, 2 and 20 go, leaving 10 and 21. The ids 15 and
    // 16 are not in the reply and have no effect.
    Module4::selectRechnungsart(nullptr, QList<Variant>{1, 2, 15, 16, 20});
    EXPECT_EQ(offered, (QList<std::pair<QString, qint64>>{{"Art 10", 10}, {"Art 21", 21}}));
    EXPECT_EQ(service.count(), 1u); // asked once per session
    // Even a freshly made ZTDAORechnungsarten hands out the very object stored in the settings, so
    // the cache belongs to the session and not to the instance.
    EXPECT_EQ(ZTDAORechnungsarten().getDataset(),
              settingsStore().value(QStringLiteral("ZTDAO:Rechnungsarten")).objectAs<Recordset>());
}

// An empty reply must not be cached, or the session would be left without invoice kinds after one
// early request.
TEST_F(PickerTest, InvoiceKindsAreAskedAgainUntilTheServerHasRows) {
    service.on("RechnungController", "getRechnungsarten", ztreply::emptyData());
    EXPECT_EQ(ZTDAORechnungsarten().getDataset(), nullptr);
    EXPECT_FALSE(settingsStore().Exists({QStringLiteral("ZTDAO:Rechnungsarten")}));
    service.on("RechnungController", "getRechnungsarten",
               ztreply::rows({{{"id_rechnungsart", "5"}, {"label", "Miete"}}}));
    const auto first = ZTDAORechnungsarten().getDataset();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ZTDAORechnungsarten().getDataset(), first);
    // One request met the empty reply and one the filled reply; the third getDataset() call was
    // served from the cache.
    EXPECT_EQ(service.count(), 2u);
}

// --- popup pickers ---------------------------------------------------------

class PopupPickerTest : public PickerTest {
protected:
    // Clicks Selector item n when the menu pops up; n < 0 dismisses it.
    void click(int n) {
        // n is captured by value because the hook runs after click() has returned. The item is
        // looked up by name in the main window, and a null action stands for a dismissed menu.
        PopupMenus::setPopupHookForTests([this, n](QMenu *menu) -> QAction * {
            popped.append(menu->actions().size());
            return n < 0 ? nullptr : haupt->menuItem(QStringLiteral("SelectBoxMenu(%1)").arg(n));
        });
    }
    QList<qsizetype> popped; // items the menu offered, per popup
};

// Both pickers use the same menu items of the main window, so three items of the longer list could
// linger in the second popup.
TEST_F(PopupPickerTest, AShorterListAfterALongerOneShowsOnlyItsOwnItems) {
    std::vector<Row> five;
    for (int i = 1; i <= 5; ++i)
        five.push_back({{"id", QString::number(i)}, {"label", QStringLiteral("Kat %1").arg(i)}});
    service.on("checklist", "doGetChecklistCategories", ztreply::rows(five));
    service.on("checklist", "doGetChecklist",
               ztreply::rows({{{"id", "71"}, {"cat_label", "Bremsen"}, {"label", "vorne"}},
                              {{"id", "72"}, {"cat_label", "Bremsen"}, {"label", "hinten"}}}));

    // Items count from 0, so 4 is the fifth category, whose id is "5".
    click(4);
    const Variant category = Module4::selectChecklistCategory(nullptr);
    EXPECT_EQ(SelectionArray::id(category), Variant("5"));
    EXPECT_EQ(SelectionArray::label(category), QStringLiteral("Kat 5"));

    click(1);
    const Variant list = Module4::selectChecklist(nullptr);
    // popped is not cleared between the two calls, so it holds both sizes in order.
    EXPECT_EQ(popped, (QList<qsizetype>{5, 2}));
    ASSERT_TRUE(SelectionArray::isChosen(list));
    EXPECT_EQ(SelectionArray::id(list), Variant("72")); // the id as text
    // A checklist label joins the category and the label with a colon, whereas a category shows
    // its label alone.
    EXPECT_EQ(SelectionArray::label(list), QStringLiteral("Bremsen:hinten"));
    EXPECT_EQ(service.last().action(), QStringLiteral("doGetChecklist"));
}

TEST_F(PopupPickerTest, DismissedOrEmptyGivesAnEmptyValue) {
    service.on("checklist", "doGetChecklist",
               ztreply::rows({{{"id", "71"}, {"cat_label", "Licht"}, {"label", "vorne"}}}));
    // Plants an earlier choice in the main window; a dismissed menu must not hand it back as if it
    // were new.
    haupt->setMenuResponse(SelectionArray::chosen(Variant(1), QStringLiteral("alt")));
    click(-1); // Escape or a click beside the menu
    EXPECT_TRUE(Module4::selectChecklist(nullptr).isEmpty());

    service.on("checklist", "doGetChecklist", ztreply::emptyData());
    // The dismissed popup has already recorded its size, so the list is emptied before checking
    // that no further menu appears.
    popped.clear();
    // Armed on purpose: if a menu did pop up, it would be recorded and its first item chosen.
    click(0);
    EXPECT_TRUE(Module4::selectChecklist(nullptr).isEmpty());
    EXPECT_TRUE(popped.isEmpty()); // no menu without rows
}

} // namespace
