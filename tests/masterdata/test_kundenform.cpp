/*
 * Tests the customer form against canned replies: what opening, loading, searching and the toolbar
 * keys send, and what the controls then show. The fixture registers a default reply for the
 * requests that opening and loading cause; a test replaces single replies and then calls form for
 * an empty window or shown for one with customer 4711. A reply has to be registered before the
 * call that triggers its request. Both helpers use the shared window, so rounds of a loop normally
 * run on the same form and also prove that nothing of the previous customer remains. Requests,
 * pages and error windows pile up in the fixture, which is why many checks compare counts from
 * before and after.
 */
#include "core/kundenformnotifier.h"
#include "masterdata/kundenform.h"
#include "masterdata_fixture.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "platform/widgets/formcontrols.h"
#include "print/printstate.h"
#include "print/report/recordingengine.h"
#include "support/recorded.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <map>
#include <memory>

namespace {

using Row = ztreply::Row;

// A customer as getKunde answers it; fields can be replaced or added.
Row customer(std::map<QString, QString> changes = {}) {
    // The defaults describe a customer in good standing: rating 1 with index 150, looked after by
    // tenant 3, with no other invoice recipient and not deleted.
    Row row = {{"kdnr", "4711"},
               {"firma", "Müller Transporte GmbH"},
               {"strasse", "Hafenstraße"},
               {"hausnummer", "12"},
               {"plz", "20457"},
               {"ort", "Hamburg"},
               {"land", "Deutschland"},
               {"tel", "040 111"},
               {"fax", "040 112"},
               {"email", "info@mueller.example"},
               {"www", "mueller.example"},
               {"anname", "Müller"},
               {"anvorname", "Jörg"},
               {"antelefon", "040 113"},
               {"anhandy", "0170 1"},
               {"anemail", "joerg@mueller.example"},
               {"id_mandant", "3"},
               {"mandant", "Nord GmbH"},
               {"bonitaet", "1"},
               {"auskunft_index", "150"},
               {"kredit_limit_intern", "5000"},
               {"use_other_bill_account", "0"},
               {"id_rechnungsempfaenger", "0"},
               {"categories", "{}"},
               {"branchen", "{}"},
               {"deleted_at", ""}};
    // A known field keeps its place and gets the new value, such as an empty "anname"; an unknown
    // one, such as "cc_nummer", is appended. A row thus never holds a name twice.
    for (const auto &[name, value] : changes) {
        bool replaced = false;
        for (auto &[key, old] : row)
            if (key == name) {
                old = value;
                replaced = true;
            }
        if (!replaced)
            row.emplace_back(name, value);
    }
    return row;
}

// The reply that grants the right of representation; the tests use status "0" for a refusal.
std::string yes() {
    return ztreply::rows({{{"status", "1"}}});
}

// Provides the replies and settings the form needs to open and to show a customer, with short
// helpers to reach its controls.
class KundenformTest : public MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        // Name and number of the user's own tenant. The form sends both when it asks for the right
        // of representation.
        settingsStore().set(QStringLiteral("Mandant:Mandant"), Variant("Demo GmbH"));
        settingsStore().set(QStringLiteral("Mandant:mandantid"), Variant("1"));
        // Appears in auskunft_firma when the shown customer brings no value of its own.
        settingsStore().set(QStringLiteral("Auskunft:Standard"), Variant("Creditreform"));
        // The ids 3, 7 and 9 differ from the row positions, so code that mixed up the two would
        // fail.
        service.on("BranchenController", "doGetList",
                   ztreply::rows({{{"id", "3"}, {"label", "Bau"}},
                                  {{"id", "7"}, {"label", "Handel"}},
                                  {{"id", "9"}, {"label", "Logistik"}}}));
        service.on("Kategorien", "doGetList",
                   ztreply::rows({{{"id", "1"}, {"kategorie", "Sattelzug"}},
                                  {{"id", "2"}, {"kategorie", "Kipper"}}}));
        service.on("MitarbeiterController", "checkVertretungsberechtigung", yes());
        // One contract for whichever customer is asked for; its number 900 is what the rows of the
        // contract list carry as their tag.
        service.on("Mietvertrag", "doGetContractList",
                   ztreply::rows({{{"vertragsnr", "900"},
                                   {"mandant", "Nord GmbH"},
                                   {"vehicle", "MAN TGX"},
                                   {"mietbeginn", "2025-01-01"},
                                   {"mietende", "2025-12-31"},
                                   {"mietpreis", "1500"},
                                   {"zeitraumLabel", "Monat"}}}));
        service.on("KundenController", "getKunde", ztreply::rows({customer()}));
    }

    // Loads the shared window without showing it, which is enough for tests that call its methods
    // directly. No customer is loaded.
    kundenform *form() {
        kundenform *w = ZTWindow::shared<kundenform>();
        w->ensureLoaded();
        return w;
    }
    // Registers the changed customer first and loads it afterwards. The name hides the fixture's
    // list of shown errors, so tests of this class have to write ConsumerTest::shown to reach
    // that.
    kundenform *shown(std::map<QString, QString> changes = {}) {
        service.on("KundenController", "getKunde", ztreply::rows({customer(std::move(changes))}));
        kundenform *w = form();
        w->showClient(Variant("4711"));
        return w;
    }
    QLineEdit *box(kundenform *w, const char *name) {
        return child<QLineEdit>(w, QString::fromLatin1(name));
    }
    // A toolbar key is an action found by its object name, and its enabled state stands for the
    // button.
    bool keyOn(kundenform *w, const char *key) {
        return child<QAction>(w, QString::fromLatin1(key))->isEnabled();
    }
    // The indicator consists of frames named "Shape1(0)" and "Shape1(1)"; their colour is the
    // window colour of the palette.
    static QColor shapeColour(kundenform *w, int index) {
        return w->findChild<QFrame *>(QStringLiteral("Shape1(%1)").arg(index))
            ->palette()
            .color(QPalette::Window);
    }
    // Returns the ids behind the selected entries, sorted as text, so a comparison does not depend
    // on the order of selection.
    static QStringList marked(QListWidget *list) {
        QStringList ids;
        for (QListWidgetItem *item : list->selectedItems())
            ids << item->data(Qt::UserRole).toString();
        ids.sort();
        return ids;
    }
};

// --- opening -------------------------------------------------------------------

TEST_F(KundenformTest, OpeningFillsTheListsAndTierCaptions) {
    // The two limits have to be stored before the form opens, because the captions are built from
    // them at that point.
    settingsStore().set(QStringLiteral("Maut:Bearbeitung:Staffel:0"), Variant("500"));
    settingsStore().set(QStringLiteral("Maut:Bearbeitung:Staffel:1"), Variant("2000"));
    settingsStore().set(QStringLiteral("User:is_admin"), Variant("0"));
    kundenform *w = form();

    auto *branchen = child<QListWidget>(w, "branchen");
    ASSERT_EQ(branchen->count(), 3);
    EXPECT_EQ(branchen->item(1)->text(), "Handel");
    EXPECT_EQ(branchen->item(1)->data(Qt::UserRole).toString(), "7");
    EXPECT_EQ(child<QListWidget>(w, "kategorien")->item(0)->text(), "Sattelzug");
    auto *groups = child<QComboBox>(w, "rabattgruppe");
    // The last of the ten entries, at position 9, reads "9".
    ASSERT_EQ(groups->count(), 10);
    EXPECT_EQ(groups->itemText(9), "9");
    EXPECT_EQ(child<QLabel>(w, "staffel_0_label")->text(), "< 500 €");
    EXPECT_EQ(child<QLabel>(w, "staffel_1_label")->text(), "< 2000 €");
    // Two limits make three tiers: below 500, below 2000, and from 2000 on. The last caption uses
    // the second limit again.
    EXPECT_EQ(child<QLabel>(w, "staffel_2_label")->text(), ">= 2000 €");
    // isHidden is asked because the window itself was never shown; isVisible would be false for
    // every control in it.
    EXPECT_TRUE(child<QWidget>(w, "btn_mandant")->isHidden());
    EXPECT_TRUE(keyOn(w, "Neu"));
    EXPECT_FALSE(keyOn(w, "Speichern"));
    EXPECT_EQ(sent("getKunde").size(), 0u); // nobody is loaded at opening
}

TEST_F(KundenformTest, LookupListsAreAskedOncePerLoginAndAgainAfterAnEmptyReply) {
    // Counts by module and not by action, since both lookup lists are requested with doGetList.
    // The comparison adds 1 for each match.
    const auto asked = [this](const char *module) {
        int n = 0;
        for (const ClientRequest &r : service.requests())
            n += r.module() == QLatin1String(module);
        return n;
    };
    const auto open = [this] {
        // create makes a separate window that is destroyed at the end of the lambda, so a second
        // opening can have its list only from the session's store or from a new request.
        std::unique_ptr<kundenform> w(kundenform::create());
        w->ensureLoaded();
        return child<QListWidget>(w.get(), "branchen")->count();
    };
    EXPECT_EQ(open(), 3);
    EXPECT_EQ(open(), 3);
    // Two openings have cost one request per list.
    EXPECT_EQ(asked("BranchenController"), 1);
    EXPECT_EQ(asked("Kategorien"), 1);

    // A new login starts with an empty store; an empty industry list is not kept.
    session().settingsStore = std::make_shared<BigArray>();
    service.on("BranchenController", "doGetList", ztreply::emptyData());
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(open(), 0);
    // The industries were asked once before the new login and at both openings after it, as the
    // empty reply was not stored: 1 + 2 = 3. The categories were filled and stored, hence 1 + 1 =
    // 2.
    EXPECT_EQ(asked("BranchenController"), 3);
    EXPECT_EQ(asked("Kategorien"), 2);
}

// --- credit indicator and lock -------------------------------------------------

TEST_F(KundenformTest, CreditIndicatorFollowsIndexAndRating) {
    const QColor white(255, 255, 255), red(255, 0, 0), yellow(255, 255, 0), darkGreen(0, 128, 0),
        green(0, 255, 0);
    // An empty index or one below 100 stays white even with the worst rating here. From 100 on a
    // set rating decides in these cases: 1 green, 2 dark green, 3 yellow, 4 red. Without a rating
    // the index alone does: 150 green, 181 dark green, 211 yellow, 301 red. Text behind the number
    // is ignored, as in "150 Punkte".
    struct Case {
        const char *index;
        int rating; // position in "bonitaet", -1 none
        QColor colour;
    } cases[] = {
        {"", 4, white},         {"99", 4, white},      {"100", 1, green},
        {"181", -1, darkGreen}, {"211", -1, yellow},   {"301", -1, red},
        {"150", 3, yellow},     {"150", 4, red},       {"150 Punkte", -1, green},
        {"150", 2, darkGreen},  {"100", 2, darkGreen}, {"180", 2, darkGreen},
    };
    kundenform *w = form();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.index) + " / " + std::to_string(c.rating));
        box(w, "auskunft_index")->setText(QString::fromLatin1(c.index));
        // Position -1 clears the choice, which is how a customer without a rating looks.
        child<QComboBox>(w, "bonitaet")->setCurrentIndex(c.rating);
        w->bonitaetsAmpel();
        // Both frames must have the same colour; one left behind would show the state of the
        // previous case.
        EXPECT_EQ(shapeColour(w, 0), c.colour);
        EXPECT_EQ(shapeColour(w, 1), c.colour);
    }
}

TEST_F(KundenformTest, SensitiveFieldsFollowTheCaringTenantAndTheRepresentationAnswer) {
    // Bank details and toll amounts are locked together. The two fields checked at the end of the
    // loop are not part of the lock.
    const char *const boxes[] = {"bank",     "blz",           "ktnr",          "bank_iban",
                                 "bank_bic", "maut_betrag_1", "maut_betrag_2", "maut_betrag_3"};
    // Tenant "0" means that nobody in particular looks after the customer, and the fields stay
    // open whatever the answer is. For tenant 3 only status 1 opens them; an error counts like a
    // refusal.
    struct Case {
        const char *tenant;
        std::string answer;
        bool editable;
    } cases[] = {
        {"0", yes(), true},
        {"0", ztreply::rows({{{"status", "0"}}}), true},
        {"0", ztreply::error(5, QStringLiteral("kaputt")), true},
        {"3", yes(), true},
        {"3", ztreply::rows({{{"status", "0"}}}), false},
        {"3", ztreply::error(5, QStringLiteral("kaputt")), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tenant) + " " + c.answer);
        // The question is asked while the customer is being shown, so the answer has to be in
        // place before shown runs.
        service.on("MitarbeiterController", "checkVertretungsberechtigung", c.answer);
        kundenform *w = shown({{"id_mandant", c.tenant}});
        const ClientRequest asked = lastSent("checkVertretungsberechtigung");
        // The request names the user's own tenant from the settings, not tenant 3, who looks after
        // the customer.
        EXPECT_EQ(asked.param("mandant"), "Demo GmbH");
        EXPECT_EQ(asked.param("id_mandant"), "1");
        // Tenant "0" is not displayed as a number or name; the box stays empty.
        EXPECT_EQ(box(w, "id_mandant")->text().isEmpty(), QLatin1String(c.tenant) == "0");
        for (const char *name : boxes) {
            QLineEdit *b = box(w, name);
            EXPECT_EQ(b->isEnabled(), c.editable) << name;
            // A locked box is also marked yellow, and it has to turn white again once a later
            // customer is editable.
            EXPECT_EQ(b->palette().color(QPalette::Base),
                      c.editable ? QColor(255, 255, 255) : QColor(255, 255, 128))
                << name;
        }
        EXPECT_EQ(child<QWidget>(w, "kredit_limit_intern")->isEnabled(), c.editable);
        EXPECT_EQ(child<QWidget>(w, "zahlt_maut")->isEnabled(), c.editable);
        // The general credit limit and the minimum toll amount stay open even when the internal
        // limit beside them is locked.
        EXPECT_TRUE(box(w, "kredit_limit")->isEnabled());
        EXPECT_TRUE(box(w, "min_maut_betrag")->isEnabled());
    }
}

// --- showing a customer ----------------------------------------------------------

TEST_F(KundenformTest, ShowClientFillsTheFormAndSetsTheToolbar) {
    // The company holds characters that have a meaning in markup; they must arrive in the box
    // exactly as they are.
    kundenform *w = shown({{"firma", "Müller & Söhne <Nord>"}, {"kredit_limit_intern", ""}});
    const ClientRequest load = lastSent("getKunde");
    EXPECT_EQ(load.module(), "KundenController");
    EXPECT_EQ(load.param("id_kunde"), "4711");
    EXPECT_EQ(box(w, "kdnr")->text(), "4711");
    EXPECT_EQ(child<QPlainTextEdit>(w, "firma")->toPlainText(), "Müller & Söhne <Nord>");
    // The box shows the tenant's name while the id stays in the control's tag, so both have to be
    // set together.
    EXPECT_EQ(box(w, "id_mandant")->text(), "Nord GmbH");
    EXPECT_EQ(controlTag(box(w, "id_mandant")), "3");
    EXPECT_EQ(child<QComboBox>(w, "bonitaet")->currentIndex(), 1);
    // A customer without internal limit shows the first entry.
    EXPECT_EQ(child<QComboBox>(w, "kredit_limit_intern")->currentIndex(), 0);
    // Loading moves the form to the tab at position 1. The test of the notes depends on this
    // change of tab.
    EXPECT_EQ(child<QTabBar>(w, "TabStrip1")->currentIndex(), 1);
    // Index 150 with rating 1 gives green, and it is set by loading, without a separate call.
    EXPECT_EQ(shapeColour(w, 1), QColor(0, 255, 0));
    EXPECT_EQ(box(w, "auskunft_firma")->text(), "Creditreform");

    const ClientRequest contracts = lastSent("doGetContractList");
    EXPECT_EQ(contracts.param("kundennummer"), "4711");
    EXPECT_EQ(contracts.param("status"), "0,1");
    auto *list = child<QTreeWidget>(w, "ListMietvertrag");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(2), "MAN TGX");
    // The tag carries the contract number that a double-click on the row passes on.
    EXPECT_EQ(itemTag(list->topLevelItem(0)), "900");
    EXPECT_TRUE(sent("getCrmNotes").empty()); // notes only when their tab opens

    for (const char *key : {"Neu", "Speichern", "copy", "mietpreise", "btn_opos", "notices",
                            "documents", "delete", "admin", "merkliste"})
        EXPECT_TRUE(keyOn(w, key)) << key;
    EXPECT_FALSE(w->isLoading());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(KundenformTest, InvoiceRecipientIsAskedOnlyForASwitchedOnPositiveId) {
    // The recipient is looked up only if the switch is "1" and the id is above zero. Zero, an
    // empty id and -4 count as no recipient.
    struct Case {
        const char *use;
        const char *id;
        bool asked;
    } cases[] = {
        {"1", "4712", true},  {"1", "0", false},  {"1", "", false},
        {"0", "4712", false}, {"1", "-4", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.use) + "/" + c.id);
        // The form sends getKunde for the customer and again for the recipient, so the reply has
        // to depend on the requested number.
        service.on("KundenController", "getKunde", [&c](const ClientRequest &r) {
            if (r.param("id_kunde") == "4712")
                return ztreply::rows({{{"kdnr", "4712"},
                                       {"firma", "Empfänger AG"},
                                       {"strasse", "Weg"},
                                       {"hausnummer", "1"},
                                       {"plz", "10115"},
                                       {"ort", "Berlin"}}});
            // The customer's own row holds "alt" as the town of the recipient. It must never stay
            // visible: either the looked-up town replaces it or the box is empty.
            return ztreply::rows({customer({{"use_other_bill_account", c.use},
                                            {"id_rechnungsempfaenger", c.id},
                                            {"abweichend_ort", "alt"}})});
        });
        const size_t before = sent("getKunde").size();
        kundenform *w = form();
        w->showClient(Variant("4711"));
        const auto loads = sent("getKunde");
        // One request for the customer and, where a recipient is expected, a second one.
        ASSERT_EQ(loads.size() - before, c.asked ? 2u : 1u);
        auto *use = child<QCheckBox>(w, "use_other_bill_account");
        if (c.asked) {
            // The recipient is asked last, after the customer's row has told its number.
            EXPECT_EQ(recorded::last(loads).param("id_kunde"), "4712");
            EXPECT_TRUE(use->isChecked());
            EXPECT_EQ(box(w, "id_rechnungsempfaenger")->text(), "4712");
            EXPECT_EQ(controlTag(box(w, "id_rechnungsempfaenger")), "4712");
            EXPECT_EQ(child<QPlainTextEdit>(w, "abweichend_firma")->toPlainText(), "Empfänger AG");
            EXPECT_EQ(box(w, "abweichend_ort")->text(), "Berlin");
            EXPECT_EQ(box(w, "abweichend_strasse")->text(), "Weg 1"); // as every window reads it
        } else {
            // The switch is off here even where the reply said "1", because without a usable id
            // there is nobody to send the invoice to.
            EXPECT_FALSE(use->isChecked());
            EXPECT_TRUE(box(w, "id_rechnungsempfaenger")->text().isEmpty());
            EXPECT_TRUE(box(w, "abweichend_ort")->text().isEmpty());
        }
        EXPECT_EQ(answers.unanswered(), 0); // the recipient switch opened no picker
    }
}

TEST_F(KundenformTest, CategoriesAndIndustriesAreMarkedFromTheirJsonObjects) {
    // The keys of the object are the ids to mark; the labels are not needed. An object without its
    // closing brace still yields id 2, while a text that is no object marks nothing.
    struct Case {
        const char *categories;
        const char *branchen;
        QStringList categoryIds, industryIds;
    } cases[] = {
        {"", "", {}, {}},
        {"{}", "{}", {}, {}},
        {R"({"1":"Sattelzug","2":"Kipper"})",
         R"({"7":"Handel","3":"Bau"})",
         {"1", "2"},
         {"3", "7"}},
        {R"({"2":"Kipper")", "kaputt", {"2"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.categories);
        // The rounds share one window, so marks have to be taken back as well: after "1" and "2"
        // the last case may leave only "2".
        kundenform *w = shown({{"categories", c.categories}, {"branchen", c.branchen}});
        EXPECT_EQ(marked(child<QListWidget>(w, "kategorien")), c.categoryIds);
        EXPECT_EQ(marked(child<QListWidget>(w, "branchen")), c.industryIds);
    }
}

TEST_F(KundenformTest, DeletedCustomerKeepsSaveButNotDelete) {
    // A real date, with or without a time, counts as deleted. Zero dates, blanks and an empty text
    // mean that the customer still exists.
    struct Case {
        const char *deletedAt;
        bool deleteOn;
    } cases[] = {{"2024-03-01 10:00:00", false}, {"2024-03-01", false}, {"0000-00-00", true},
                 {"0000-00-00 00:00:00", true},  {"  ", true},          {"", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deletedAt);
        kundenform *w = shown({{"deleted_at", c.deletedAt}});
        EXPECT_EQ(keyOn(w, "delete"), c.deleteOn);
        // Saving stays possible for a deleted customer, so only the delete key depends on the
        // date.
        EXPECT_TRUE(keyOn(w, "Speichern"));
    }
}

TEST_F(KundenformTest, FailedOrEmptyLoadLeavesAClearedFormWithOnlyNew) {
    struct Case {
        std::string reply;
        size_t errors;       // error windows of the request
        const char *message; // the form's own message, nullptr: none
    } const cases[] = {
        {ztreply::error(3, QStringLiteral("Kunde gesperrt")), 1, nullptr},
        {ztreply::emptyData(), 0, "Der Kunde 4712 wurde nicht gefunden."},
        {ztreply::noData(), 1, nullptr}, // unreadable: the request says so
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        // Starts each round with a loaded customer, so that the emptied boxes below prove
        // something. It also puts the good reply back before the failing one is set.
        kundenform *w = shown();
        service.on("KundenController", "getKunde", c.reply);
        answers.clear();
        // Error windows of earlier rounds remain in the list, so only the increase is compared.
        const size_t errorsBefore = ConsumerTest::shown.errors.size();
        w->showClient(Variant("4712"));
        EXPECT_EQ(ConsumerTest::shown.errors.size() - errorsBefore, c.errors);
        if (c.message) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text, c.message);
        } else {
            EXPECT_TRUE(answers.asked().empty());
        }
        EXPECT_TRUE(box(w, "kdnr")->text().isEmpty());
        EXPECT_TRUE(child<QPlainTextEdit>(w, "firma")->toPlainText().isEmpty());
        // Without a customer the keys that work on one must be off, or they would act on an empty
        // number.
        EXPECT_TRUE(keyOn(w, "Neu"));
        for (const char *key : {"Speichern", "copy", "delete", "notices", "admin"})
            EXPECT_FALSE(keyOn(w, key)) << key;
        // The loading state has to end on the failing paths too, not just after a successful load.
        EXPECT_FALSE(w->isLoading());
    }
}

TEST_F(KundenformTest, ShowClientRefusesWhatIsNoCustomerNumber) {
    kundenform *w = shown();
    // Counts requests of every kind, so a refused number may not cause any traffic at all.
    const size_t before = service.count();
    // The whole text has to be a positive number: "12abc" is refused and not read as 12.
    for (const char *bad : {"abc", "", "0", "-5", "12abc", "4711; drop"})
        w->showClient(Variant(QString::fromLatin1(bad)));
    EXPECT_EQ(service.count(), before);
    // A refused call leaves the customer shown before untouched.
    EXPECT_EQ(box(w, "kdnr")->text(), "4711");
    // The call by name reports the refusal to its caller by returning false.
    EXPECT_FALSE(windows::call("kundenform", "showClient", Variant("abc")));
}

TEST_F(KundenformTest, RegisteredShowClientUsesTheSharedOrAFreshWindow) {
    ASSERT_TRUE(windows::call("kundenform", "showClient", Variant("4711")));
    // The second call finds the shared window and reuses it, so there is still one sub-window.
    ASSERT_TRUE(windows::call("kundenform", "showClient", Variant("4711")));
    EXPECT_EQ(subWindows(), 1);
    // The prefix "new:" asks for a window of its own beside the shared one. Opening by the plain
    // name afterwards adds none, and the count stays at two.
    ASSERT_TRUE(windows::call("new:kundenform", "showClient", Variant("4711")));
    EXPECT_EQ(subWindows(), 2);
    EXPECT_TRUE(windows::open("kundenform"));
    EXPECT_EQ(subWindows(), 2);
}

// --- search and lists --------------------------------------------------------------

TEST_F(KundenformTest, SearchSendsOnlyWhatIsSet) {
    service.on("KundenController", "doGetList",
               ztreply::rows({{{"kdnr", "20"}, {"firma", "Zeta"}, {"tel", "1"}},
                              {{"kdnr", "100"}, {"firma", "Alpha"}, {"tel", "2"}}}));
    kundenform *w = form();
    child<QCheckBox>(w, "show_deleted")->setChecked(true);
    w->kundenSuche();
    ClientRequest search = lastSent("doGetList");
    EXPECT_EQ(search.module(), "KundenController");
    // has tells a missing parameter from an empty one: an empty search box and an unticked switch
    // are not sent at all.
    EXPECT_FALSE(search.has("suche"));
    EXPECT_EQ(search.param("show_deleted"), "1");

    box(w, "suche")->setText(QStringLiteral("Mül"));
    child<QCheckBox>(w, "show_deleted")->setChecked(false);
    w->kundenSuche();
    search = lastSent("doGetList");
    EXPECT_EQ(search.param("suche"), "Mül");
    EXPECT_FALSE(search.has("show_deleted"));

    auto *list = child<QTreeWidget>(w, "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "100"); // texts: "100" before "20"
    EXPECT_EQ(list->topLevelItem(0)->text(5), "2");
    // The tag moves with its row when the list is sorted; customer 20 came first in the reply and
    // is now second.
    EXPECT_EQ(itemTag(list->topLevelItem(1)), "20");
}

TEST_F(KundenformTest, SearchWithoutHitsSaysSo) {
    service.on("KundenController", "doGetList", ztreply::emptyData());
    kundenform *w = form();
    w->kundenSuche();
    // The message appears once, and the list is left empty rather than with old rows.
    ASSERT_EQ(answers.texts().size(), 1u);
    EXPECT_EQ(answers.texts()[0], "Kein Kunde gefunden!");
    EXPECT_EQ(child<QTreeWidget>(w, "ListView1")->topLevelItemCount(), 0);
}

TEST_F(KundenformTest, CrmNotesLoadOnTheirTabOnlyForAShownCustomer) {
    service.on("KundenController", "getCrmNotes",
               ztreply::rows({{{"created_at", "2025-02-01"},
                               {"title", "Anruf"},
                               {"notiz", "Rückruf"},
                               {"linktabelle", "mietvertrag"},
                               {"id_linktabelle", "900"}}}));
    kundenform *w = form();
    auto *tabs = child<QTabBar>(w, "TabStrip1");
    // As long as no customer is shown, neither the tab nor the switch for internal notes may send
    // a request.
    tabs->setCurrentIndex(3);
    EXPECT_TRUE(sent("getCrmNotes").empty());
    child<QCheckBox>(w, "show_crm_intern")->setChecked(true);
    EXPECT_TRUE(sent("getCrmNotes").empty());

    w->showClient(Variant("4711"));
    // Showing the customer has moved the form to another tab, so this is a real change and
    // triggers the loading. Setting the same position again would do nothing.
    tabs->setCurrentIndex(3);
    ASSERT_EQ(sent("getCrmNotes").size(), 1u);
    EXPECT_EQ(lastSent("getCrmNotes").param("id_customer"), "4711");
    // The switch was ticked before the customer was loaded, and its state is still read when the
    // request is made.
    EXPECT_EQ(lastSent("getCrmNotes").param("show_intern"), "1");
    // Changing the switch while the tab is open loads the notes again. The off state travels as
    // "0" here and is not left out.
    child<QCheckBox>(w, "show_crm_intern")->setChecked(false);
    ASSERT_EQ(sent("getCrmNotes").size(), 2u);
    EXPECT_EQ(lastSent("getCrmNotes").param("show_intern"), "0");
    auto *notes = child<QTreeWidget>(w, "crmNotes");
    ASSERT_EQ(notes->topLevelItemCount(), 1);
    EXPECT_EQ(notes->topLevelItem(0)->text(2), "Rückruf");
    // The row keeps the id of the record the note is linked to, here contract 900.
    EXPECT_EQ(itemTag(notes->topLevelItem(0)), "900");
}

TEST_F(KundenformTest, ContractDoubleClickOpensAFreshContractWindow) {
    kundenform *w = shown();
    auto *list = child<QTreeWidget>(w, "ListMietvertrag");
    QTreeWidgetItem *row = list->topLevelItem(0);
    // The signal is sent directly; what matters is the call it leads to, not the mouse.
    emit list->itemDoubleClicked(row, 0);
    ASSERT_EQ(answers.asked().size(), 1u); // not built yet: the standard message
    EXPECT_TRUE(answers.asked()[0].text.endsWith("new:Mietverwaltung.showmietvertrag"));

    QStringList opened;
    // Once the operation is registered, the same double-click reaches it instead of the standard
    // message. It receives the contract number from the row's tag.
    windows::registerOperation("new:Mietverwaltung", "showmietvertrag", windows::ArgKind::Id,
                               [&](const Variant &nr) { opened << nr.toString(); });
    emit list->itemDoubleClicked(row, 0);
    emit list->itemDoubleClicked(row, 0);
    // Two double-clicks on one row make two calls, so an already opened contract does not swallow
    // the second.
    EXPECT_EQ(opened, QStringList({"900", "900"}));
}

// --- toolbar -----------------------------------------------------------------------

TEST_F(KundenformTest, ServerPagesOfTheCustomer) {
    // The first four fields identify the page and its parameters, all built from number 4711. The
    // last one says whether the page goes into the shared window.
    struct Case {
        const char *key, *module, *action, *params, *title;
        bool shared;
    } cases[] = {
        {"notices", "NoticesController", "doShow", "object=kunden&object_id=4711",
         "Notizen zu Kunde 4711", true},
        {"documents", "DocumentsController", "doShow", "object=kunden&object_id=4711",
         "Dokumente zu Kunde 4711", true},
        {"admin", "KundenController", "showCustomerModuleEdit", "id_kunde=4711",
         "Erweiterte Kundenfunktionen", true},
        {"merkliste", "MerklisteController", "doEdit", "object=kunden&id_object=4711",
         "Merkzettel Kunde 4711", false},
        {"mietpreise", "MietpreiseController", "editCustomerPrice", "id_kunde=4711",
         "Kundenspezifische Mietpreise 4711", false},
        {"btn_opos", "KundenController", "showOpos", "id_kunde=4711", "OPOS-Liste 4711", false},
    };
    kundenform *w = shown();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared in each round, so that exactly one page per key can be expected.
        pages.clear();
        child<QAction>(w, c.key)->trigger();
        ASSERT_EQ(pages.size(), 1u);
        const shell::WebModuleRequest &r = recorded::at(pages, 0);
        EXPECT_EQ(r.module, c.module);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.params, c.params);
        EXPECT_EQ(r.title, QString::fromUtf8(c.title));
        EXPECT_TRUE(r.modal);
        EXPECT_EQ(r.sharedWindow, c.shared);
        // Pages in the shared window give no size and send 0. The others ask for 500 by 500
        // pixels, converted to twips separately for width and height.
        EXPECT_EQ(r.widthTwips, c.shared ? 0 : Module4::pixelToTwipsX(500));
        EXPECT_EQ(r.heightTwips, c.shared ? 0 : Module4::pixelToTwipsY(500));
    }

    // Without a customer the shared-window pages open nothing.
    w->maskeLeeren();
    // Forgets the page of the last round, so that any entry from here on comes from the emptied
    // form.
    pages.clear();
    for (const char *key : {"notices", "documents", "admin"})
        child<QAction>(w, key)->trigger();
    EXPECT_TRUE(pages.empty());
    child<QAction>(w, "Drucken")->trigger();
    EXPECT_TRUE(pages.empty());
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(KundenformTest, CopyPutsTheTwelveLinesOnTheClipboard) {
    kundenform *w = shown();
    child<QAction>(w, "copy")->trigger();
    // The order is fixed: company, street without house number, postcode and town, country, fax
    // before phone, email, web address, then name, phone, mobile and email of the contact person.
    // Lines end with CR and LF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Müller Transporte GmbH\r\nHafenstraße\r\n20457 Hamburg\r\nDeutschland\r\n"
              "040 112\r\n040 111\r\ninfo@mueller.example\r\nmueller.example\r\nMüller Jörg\r\n"
              "040 113\r\n0170 1\r\njoerg@mueller.example");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Kunde wurde erfolgreich in die Zwischenablage kopiert.");
    EXPECT_EQ(answers.asked()[0].title, "Kopieren");

    // Without a contact person the lines stay, the name line is one blank.
    w = shown(
        {{"anname", ""}, {"anvorname", ""}, {"antelefon", ""}, {"anhandy", ""}, {"anemail", ""}});
    // Reads the text from the form itself, without going through the clipboard and its message.
    const QStringList lines = w->clipboardText().split("\r\n");
    ASSERT_EQ(lines.size(), 12);
    // Surname and first name are joined by a blank, which remains when both are empty. Keeping
    // such lines lets a reader find each value by its position.
    EXPECT_EQ(lines[8], " ");
    EXPECT_TRUE(lines[11].isEmpty());
}

TEST_F(KundenformTest, ClosingWritesTheNumberAndAnnouncesIt) {
    QStringList announced;
    // The notifier is a single object that outlives the test. With the main window as context the
    // connection ends when TearDown destroys that window.
    QObject::connect(&KundenformNotifier::instance(), &KundenformNotifier::closed, haupt.get(),
                     [&](const QString &n) { announced << n; });
    // A value that closing has to overwrite; otherwise an untouched tag could pass for an empty
    // number.
    haupt->setTag("False");
    kundenform *w = form();
    w->showWindow();
    // Closing without a customer writes and announces an empty number, so listeners hear of this
    // case too.
    w->closeWindow();
    EXPECT_EQ(haupt->tag(), "");
    shown()->closeWindow();
    EXPECT_EQ(haupt->tag(), "4711");
    // One announcement per closed window, in the order of closing.
    EXPECT_EQ(announced, QStringList({"", "4711"}));
}

TEST_F(KundenformTest, CardNumberIsMaskedAndTravelsUnchanged) {
    kundenform *w = shown({{"cc_nummer", "4111111111111111"}});
    QLineEdit *card = box(w, "cc_nummer");
    // In this mode the characters are readable only while they are being typed. text still returns
    // the full number, so masking does not change what is saved; only displayText differs.
    EXPECT_EQ(card->echoMode(), QLineEdit::PasswordEchoOnEdit);
    EXPECT_EQ(card->text(), "4111111111111111");
    EXPECT_NE(card->displayText(), card->text());
}

// --- as a user ------------------------------------------------------------------------

TEST_F(KundenformTest, UserSearchesOpensCrmAndCopies) {
    // The service does not filter: both customers come back whatever is typed, so the test checks
    // the term in the request and not the hits.
    service.on("KundenController", "doGetList",
               ztreply::rows({{{"kdnr", "4711"}, {"firma", "Müller Transporte GmbH"}},
                              {{"kdnr", "4800"}, {"firma", "Mustermann KG"}}}));
    service.on("KundenController", "getCrmNotes", ztreply::emptyData());
    // Opened by name and therefore visible, which the key and mouse events below need.
    ASSERT_TRUE(windows::open("kundenform"));
    kundenform *w = ZTWindow::sharedIfOpen<kundenform>();
    ASSERT_NE(w, nullptr);
    QLineEdit *search = box(w, "suche");
    search->setFocus();
    QTest::keyClicks(search, "Mus");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(lastSent("doGetList").param("suche"), "Mus");

    auto *list = child<QTreeWidget>(w, "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The row's middle is given in viewport coordinates. Sorted by text, the first row is 4711.
    const QPoint row(10, list->visualItemRect(list->topLevelItem(0)).center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(lastSent("getKunde").param("id_kunde"), "4711");
    EXPECT_EQ(box(w, "kdnr")->text(), "4711");

    auto *tabs = child<QTabBar>(w, "TabStrip1");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    EXPECT_EQ(tabs->currentIndex(), 3);
    // One click on the tab means one request; the empty reply must not lead to another try.
    EXPECT_EQ(sent("getCrmNotes").size(), 1u);

    child<QAction>(w, "copy")->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Müller Transporte GmbH\r\n"));
}

TEST_F(KundenformTest, ListPrintPrintsTheResultListAsShown) {
    auto recording = std::make_unique<RecordingEngine>();
    // Ownership moves to the report module in the next step, so a plain pointer is kept to read
    // the recorded calls. It is valid until the previous engine is put back.
    RecordingEngine *engine = recording.get();
    std::unique_ptr<ReportEngine> previous = setReportEngine(std::move(recording));
    // The reply lists 4800 first while the window sorts 4711 to the top, so a printout in reply
    // order would be noticed.
    service.on("KundenController", "doGetList",
               ztreply::rows({{{"kdnr", "4800"}, {"firma", "Mustermann KG"}, {"ort", "Kiel"}},
                              {{"kdnr", "4711"}, {"firma", "Müller Transporte GmbH"}}}));
    ASSERT_TRUE(windows::open("kundenform"));
    kundenform *w = ZTWindow::sharedIfOpen<kundenform>();
    ASSERT_NE(w, nullptr);
    QAction *print = child<QAction>(w, "Drucken");
    // The toolbar creates the button for the action; it is fetched so that the test can click what
    // a user clicks.
    auto *button =
        qobject_cast<QToolButton *>(child<QToolBar>(w, "Toolbar1")->widgetForAction(print));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(print->isEnabled()); // no list yet

    QTest::keyClicks(box(w, "suche"), "Mu");
    clickMark(child<QCheckBox>(w, "show_deleted"));
    QTest::keyClick(box(w, "suche"), Qt::Key_Return);
    box(w, "suche")->setText("geändert"); // after the search: not what the list shows
    auto *list = child<QTreeWidget>(w, "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    ASSERT_TRUE(print->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);

    // The recordset is optional, so the test has to stop here before it is dereferenced.
    ASSERT_TRUE(printState().printPositionsRecordset);
    Recordset &rs = *printState().printPositionsRecordset;
    ASSERT_EQ(rs.RecordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        // Row by row the printed data follows the list on screen, including its sorting.
        EXPECT_EQ(rs.valueAt(row, rs.fieldIndex("Nr")).toString(),
                  list->topLevelItem(row)->text(0));
        EXPECT_EQ(rs.valueAt(row, rs.fieldIndex("Firma")).toString(),
                  list->topLevelItem(row)->text(1));
    }
    // The criteria are those of the search that filled the list: the term "Mu" and the ticked
    // switch, not the text entered later.
    EXPECT_EQ(rs.valueAt(0, rs.fieldIndex("Kriterien")).toString(),
              QString::fromUtf8("Suche: Mu, Gelöschte anzeigen"));
    EXPECT_EQ(engine->callsStartingWith("printProject").size(), 1);
    EXPECT_TRUE(answers.asked().empty());

    // A search without hits leaves nothing to print.
    service.on("KundenController", "doGetList", ztreply::emptyData());
    // Enter repeats the search, now without a hit, and the print key has to go off again with the
    // emptied list.
    QTest::keyClick(box(w, "suche"), Qt::Key_Return);
    EXPECT_FALSE(print->isEnabled());
    // Print state and report engine are shared by the whole program, so both are put back for the
    // tests that follow. The recording engine is gone after this, and its pointer must not be used
    // any more.
    printState() = PrintState{};
    setReportEngine(std::move(previous));
}

} // namespace
