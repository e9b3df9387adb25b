/*
 * Runs the windows for insurers, locations, leasing banks and vehicle categories against scripted
 * servers. The service answers calls by class and method, while the transaction server answers the
 * leasing calls by number. A test scripts its replies, opens a window, works on its widgets and
 * then checks both what the form shows and what was sent. The replies have to be scripted before
 * the window opens, because opening already reads the list. Questions and messages of the windows
 * are collected in answers, errors of a refused request in shown.errors.
 */
#include "core/zttranslator.h"
#include "masterdata/kategorien.h"
#include "masterdata/leasing.h"
#include "masterdata/standortedit.h"
#include "masterdata/versicherungen.h"
#include "masterdata_fixture.h"
#include "platform/widgets/formcontrols.h"
#include "support/recorded.h"
#include "support/transactionserver.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Common ground of the tests below; CategoriesTest builds on it and adds its own replies.
class SmallTablesTest : public MasterdataTest {
protected:
    // Undoes what would outlast a single test: the hook, the Leasing window and the translator in
    // the session. All of this comes before the base fixture takes down what it set up.
    void TearDown() override {
        kategorien::setShowHook({});
        // Tests that never opened this window get null here, and deleting null does nothing.
        delete Leasing::instanceIfOpen();
        session().translator.reset();
        MasterdataTest::TearDown();
    }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. If the window
    // did not open, the failure is noted and the caller goes on with whatever sharedIfOpen finds.
    template <class W> W *open(const char *name) {
        EXPECT_TRUE(windows::open(QString::fromLatin1(name)));
        return ZTWindow::sharedIfOpen<W>();
    }
    // Sends the signal directly, so neither the row's position nor its visibility matters. The row
    // must exist: topLevelItem gives null for one out of range.
    static void doubleClick(QTreeWidget *list, int row) {
        emit list->itemDoubleClicked(list->topLevelItem(row), 0);
    }
    // Locked means both read-only and shown in yellow, so a box with only one of the two is not
    // locked. Tests for a writable box ask isReadOnly directly, since a wrong colour alone would
    // also make this false.
    static bool locked(QLineEdit *box) {
        return box->isReadOnly() && box->palette().color(QPalette::Base) == QColor(255, 255, 128);
    }
    // Puts a translator with this language into the session. It is called before the window opens,
    // so that the window finds the language from the start.
    void language(int index) {
        auto t = std::make_shared<ZTTranslator>();
        t->setLanguage(qint16(index));
        session().translator = t;
    }
    // A missing part gives an empty text, just like an empty one, so only a comparison with a
    // non-empty value proves that the argument was sent.
    QString arg(const ReceivedTransaction &t, const char *name) {
        const ClientPart *p = t.part(name);
        return p ? p->text() : QString();
    }

    TransactionServer transactions{server};
};

// --- insurers and locations ------------------------------------------------------------

std::string insurerList() {
    // The ids 3 and 5 differ from the row positions 0 and 1, so a window that sent the position
    // instead of the id would be noticed.
    return ztreply::rows({{{"id", "3"},
                           {"label", "HDI"},
                           {"firma", "HDI AG"},
                           {"plz", "30659"},
                           {"ort", "Hannover"}},
                          {{"id", "5"},
                           {"label", "ALL"},
                           {"firma", "Allianz"},
                           {"plz", "80802"},
                           {"ort", "München"}}});
}

// Follows the rule for the short name: it can be written only while a record is new. It is locked
// after opening, after loading and after a successful save, and "Neu" opens it.
TEST_F(SmallTablesTest, InsurerListLoadNewAndSave) {
    service.on("Versicherungen", "doGetList", insurerList());
    service.on("Versicherungen", "doGetVersicherung",
               ztreply::rows({{{"id", "3"},
                               {"label", "HDI"},
                               {"firma", "HDI AG"},
                               {"telefon", "0511 1"},
                               {"fax", "0511 2"}}}));
    service.on("Versicherungen", "doSaveVersicherung", ztreply::rows({{{"id", "9"}}}));
    auto *w = open<Versicherungen>("Versicherungen");
    auto *list = child<QTreeWidget>(w, "ListView2");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(1), "ALL");
    // The number is not taken from a visible column but kept in the row's tag; a double click
    // loads the record by it.
    EXPECT_EQ(itemTag(list->topLevelItem(1)), "5");
    QLineEdit *shortName = child<QLineEdit>(w, "label");
    EXPECT_TRUE(locked(shortName));

    doubleClick(list, 0);
    EXPECT_EQ(lastSent("doGetVersicherung").param("id"), "3");
    // Telephone and fax differ only in the last digit, 1 and 2, so boxes filled the wrong way
    // round would show.
    EXPECT_EQ(child<QLineEdit>(w, "fax")->text(), "0511 2");
    EXPECT_TRUE(locked(shortName));

    child<QAction>(w, "Neu")->trigger();
    // The id box has to be emptied as well, or the next save would go to insurer 3 instead of
    // making a new one.
    for (const char *name : {"label", "firma", "strasse", "plz", "ort", "telefon", "fax", "email",
                             "ansprechpartner", "id"})
        EXPECT_TRUE(child<QLineEdit>(w, name)->text().isEmpty()) << name;
    EXPECT_FALSE(shortName->isReadOnly());
    shortName->setText("VHV");
    child<QLineEdit>(w, "firma")->setText("VHV Versicherungen");
    // Counted before the save, so that only the increase matters and not how often the list was
    // read until now.
    const size_t lists = sent("doGetList").size();
    child<QAction>(w, "speichern")->trigger();
    const ClientRequest save = lastSent("doSaveVersicherung");
    EXPECT_EQ(save.param("label"), "VHV");
    EXPECT_EQ(save.param("id"), "");
    EXPECT_EQ(child<QLineEdit>(w, "id")->text(), "9");
    EXPECT_TRUE(locked(shortName));
    EXPECT_EQ(sent("doGetList").size(), lists + 1); // the insurer list is read again
    // The first save went out with an empty id and got 9 back. The second sends this 9, so it
    // changes the same insurer and does not add another.
    child<QAction>(w, "speichern")->trigger();
    EXPECT_EQ(lastSent("doSaveVersicherung").param("id"), "9");
}

TEST_F(SmallTablesTest, ChecksStopAtTheFirstMissingBox) {
    // location chooses the window, filled names the boxes that get an "x", and message is the one
    // text expected. The cases follow the order of the checks: with the town but no postcode the
    // postcode is asked for, and the other way round the town.
    struct Case {
        bool location;
        std::vector<const char *> filled;
        const char *message;
    } cases[] = {
        {false, {}, "Bitte geben Sie eine Kurzbezeichnung an."},
        {false, {"label"}, "Bitte geben Sie eine Firma an."},
        {true, {}, "Bitte geben Sie eine Kurzbezeichnung an."},
        {true, {"standorte"}, "Bitte geben Sie eine Firma an."},
        {true, {"standorte", "standort_firma"}, "Bitte geben Sie eine Strasse an."},
        {true,
         {"standorte", "standort_firma", "standort_strasse", "standort_ort"},
         "Bitte geben Sie eine PLZ an."},
        {true,
         {"standorte", "standort_firma", "standort_strasse", "standort_plz"},
         "Bitte geben Sie einen Ort an."},
        {true,
         {"standorte", "standort_firma", "standort_strasse", "standort_plz", "standort_ort"},
         "Bitte geben Sie eine Email-Adresse an."},
    };
    // Opening reads the list, so both windows need a reply, even an empty one.
    service.on("Versicherungen", "doGetList", ztreply::emptyData());
    service.on("Standort", "doGetList", ztreply::emptyData());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The two branches have different pointer types; casting one to the common base lets the
        // other convert to it as well.
        MasterTableWindow *w =
            c.location ? static_cast<MasterTableWindow *>(open<StandortEdit>("StandortEdit"))
                       : open<Versicherungen>("Versicherungen");
        w->neu();
        for (const char *name : c.filled)
            w->box(QString::fromLatin1(name))->setText("x");
        answers.clear();
        w->speichern();
        // Exactly one message, however many boxes are empty: in the first case for locations all
        // are, and still only the short name is asked for.
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(answers.asked()[0].title, "Fehler");
        EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbOKOnly);
        w->closeWindow();
    }
    // Looks back over all cases: not one of them may have sent a save.
    EXPECT_TRUE(sent("doSaveVersicherung").empty());
    EXPECT_TRUE(sent("saveStandort").empty());
}

TEST_F(SmallTablesTest, AnUnknownRecordAndASaveWithoutNumberAreReported) {
    service.on("Versicherungen", "doGetList", insurerList());
    service.on("Versicherungen", "doGetVersicherung", ztreply::emptyData());
    service.on("Versicherungen", "doSaveVersicherung", ztreply::rows({{{"status", "OK"}}}));
    auto *w = open<Versicherungen>("Versicherungen");
    // Row 1 is the insurer with id 5. The empty reply finds no record, so the message names the
    // number that was asked for.
    doubleClick(child<QTreeWidget>(w, "ListView2"), 1);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Der Datensatz 5 wurde nicht gefunden.");

    // A save answered without the record's number, or without any record,
    // is said; a refusal the request has shown.
    struct Case {
        const char *name;
        std::string reply;
        // True if the window itself has to report the failure, false if the request has already
        // shown it in shown.errors. Each case expects one entry in one of the two places and none
        // in the other.
        bool said;
    };
    const Case cases[] = {
        {"no number", ztreply::rows({{{"status", "OK"}}}), true},
        {"no record", ztreply::emptyData(), true},
        {"refused", ztreply::error(5, QStringLiteral("Kurzname doppelt")), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Scripting the same call again replaces its earlier reply, so each case gets its own.
        service.on("Versicherungen", "doSaveVersicherung", c.reply);
        answers.clear();
        shown.errors.clear();
        child<QAction>(w, "Neu")->trigger();
        child<QLineEdit>(w, "label")->setText("VHV");
        child<QLineEdit>(w, "firma")->setText("VHV Versicherungen");
        child<QAction>(w, "speichern")->trigger();
        EXPECT_EQ(answers.asked().size(), c.said ? 1u : 0u);
        EXPECT_EQ(shown.errors.size(), c.said ? 0u : 1u);
        // The refused case has no message here, so the first entry is read only if there is one.
        if (!answers.asked().empty()) {
            EXPECT_EQ(answers.asked()[0].title, "Fehler");
            EXPECT_TRUE(
                answers.asked()[0].text.startsWith("Der Datensatz wurde nicht gespeichert"));
        }
        // Still a new record: the short name stays writable, no number was taken.
        EXPECT_FALSE(child<QLineEdit>(w, "label")->isReadOnly());
        EXPECT_TRUE(child<QLineEdit>(w, "id")->text().isEmpty());
    }
}

TEST_F(SmallTablesTest, LocationTenantAndSave) {
    service.on("Standort", "doGetList",
               ztreply::rows({{{"id", "4"},
                               {"standorte", "HH"},
                               {"standort_firma", "Demo"},
                               {"standort_plz", "20457"},
                               {"standort_ort", "Hamburg"}}}));
    // The reply names a tenant although its number is 0. The box can stay empty only if the number
    // decides and not the name.
    service.on("Standort", "doGetStandort",
               ztreply::rows({{{"id", "4"},
                               {"standorte", "HH"},
                               {"standort_firma", "Demo"},
                               {"id_mandant", "0"},
                               {"mandant", "niemand"}}}));
    service.on("Standort", "saveStandort", ztreply::rows({{{"id", "4"}}}));
    service.on("mandant", "doGetList",
               ztreply::rows({{{"mandantid", "2"}, {"mandant", "Süd AG"}}}));
    auto *w = open<StandortEdit>("StandortEdit");
    auto *list = child<QTreeWidget>(w, "ListView2");
    doubleClick(list, 0);
    QLineEdit *tenant = child<QLineEdit>(w, "id_mandant");
    EXPECT_TRUE(tenant->text().isEmpty()); // tenant 0: none
    EXPECT_TRUE(locked(child<QLineEdit>(w, "standorte")));

    choose(0);
    QTest::mouseClick(child<QToolButton>(w, "btnVermieterSelect"), Qt::LeftButton);
    EXPECT_EQ(tenant->text(), "Süd AG");
    // The box shows the name and keeps the number in its tag. Both have to go together, as the
    // checks after neu() demand.
    EXPECT_EQ(controlTag(tenant), "2");
    w->neu();
    // "Neu" starts from nothing: a tenant kept would go with the next location.
    EXPECT_EQ(tenant->text(), "");
    EXPECT_EQ(controlTag(tenant), "");
    EXPECT_TRUE(child<QLineEdit>(w, "id")->text().isEmpty());
    choose(0);
    QTest::mouseClick(child<QToolButton>(w, "btnVermieterSelect"), Qt::LeftButton);
    EXPECT_EQ(tenant->text(), "Süd AG");
    QTest::mouseClick(child<QToolButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_TRUE(tenant->text().isEmpty());
    // These are the boxes a location cannot be saved without. With one of them empty, the save
    // would stop at a message and send nothing.
    for (const char *name : {"standorte", "standort_firma", "standort_strasse", "standort_plz",
                             "standort_ort", "standort_email"})
        w->box(QString::fromLatin1(name))->setText("x");
    // Requests are counted by method alone, and the tenant list is read with a doGetList of its
    // own. The count is therefore taken after the last choice of a tenant.
    const size_t lists = sent("doGetList").size();
    w->speichern();
    // No tenant is sent as 0, the same value that was read as none when the location was loaded.
    EXPECT_EQ(lastSent("saveStandort").param("id_mandant"), "0");
    EXPECT_EQ(child<QLineEdit>(w, "id")->text(), "4");
    EXPECT_TRUE(locked(child<QLineEdit>(w, "standorte")));
    EXPECT_EQ(sent("doGetList").size(), lists); // the location list is not read again

    // A failed save keeps the mask editable.
    service.on("Standort", "saveStandort", ztreply::error(3, QStringLiteral("nein")));
    w->neu();
    for (const char *name : {"standorte", "standort_firma", "standort_strasse", "standort_plz",
                             "standort_ort", "standort_email"})
        w->box(QString::fromLatin1(name))->setText("y");
    w->speichern();
    EXPECT_FALSE(child<QLineEdit>(w, "standorte")->isReadOnly());
    EXPECT_TRUE(child<QLineEdit>(w, "id")->text().isEmpty());
}

// --- leasing banks ------------------------------------------------------------------------

TEST_F(SmallTablesTest, LeasingListsAndAddsBanks) {
    // The names are separated by semicolons, and the part after the last one counts too: "A;B;C;"
    // gives A, B, C and an empty entry, four in all.
    transactions.script("766", TransactionServer::envelope("A;B;C;"));
    ASSERT_TRUE(windows::open("Leasing"));
    Leasing *w = Leasing::instanceIfOpen();
    ASSERT_NE(w, nullptr);
    // Belongs to the main window as its child and is still a window of its own.
    EXPECT_EQ(w->parentWidget(), haupt.get());
    EXPECT_TRUE(w->isWindow());
    auto *list = child<QListWidget>(w, "List1");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(2)->text(), "C");
    EXPECT_TRUE(list->item(3)->text().isEmpty());

    transactions.script("765", TransactionServer::envelope(""));
    // Queued before the key is pressed, because the question is answered as soon as it is asked.
    // The semicolon becomes a blank, so "Bank;Nord" is sent as "Bank Nord"; kept, it would split
    // the name into two entries when the list is read.
    answers.pushText("Bank;Nord");
    child<QAction>(w, "Neu")->trigger();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Geben Sie bitte den Namen der Leasing-Bank ein:");
    EXPECT_EQ(answers.asked()[0].title, "Neue Leasing-Bank");
    EXPECT_FALSE(answers.asked()[0].translated);
    EXPECT_EQ(arg(recorded::last(transactions.received()), "arg1"), "Bank Nord");
    // The new bank goes to the end, behind the empty entry at position 3.
    EXPECT_EQ(list->item(4)->text(), "Bank Nord");

    const size_t sentBefore = transactions.received().size();
    answers.pushCancel();
    w->neu();
    answers.pushText("");
    w->neu();
    // Cancelling and an empty name both end without a request, so the number of transactions stays
    // the same.
    EXPECT_EQ(transactions.received().size(), sentBefore);

    // A reply that begins with **ERROR** is a refusal. The count stays at 5: three banks, the
    // empty entry and "Bank Nord".
    transactions.script("765", TransactionServer::envelope("**ERROR**doppelt"));
    answers.pushText("Zweite Bank");
    w->neu();
    EXPECT_EQ(list->count(), 5); // a bank the server refused is not listed
}

TEST_F(SmallTablesTest, LeasingWithAFailedListStaysUsable) {
    // The error text must not end up as an entry: the window opens with an empty list.
    transactions.script("766", TransactionServer::envelope("**ERROR**kaputt"));
    Leasing *w = Leasing::instance();
    EXPECT_EQ(child<QListWidget>(w, "List1")->count(), 0);
}

// --- vehicle categories -----------------------------------------------------------------

class CategoriesTest : public SmallTablesTest {
protected:
    void SetUp() override {
        SmallTablesTest::SetUp();
        // The reply has Sattelzug first, but the window shows Kipper in row 0. So row 0 stands for
        // id 1 and row 1 for id 2 in the tests below.
        service.on("Kategorien", "doGetList",
                   ztreply::rows({{{"id", "2"}, {"kategorie", "Sattelzug"}},
                                  {{"id", "1"}, {"kategorie", "Kipper"}}}));
        service.on("Kategorien", "doGetKategorie",
                   ztreply::rows({{{"id", "1"}, {"kategorie", "Kipper"}}}));
        // Answers like a server that gives out numbers: without an id it returns 8, otherwise the
        // id it was sent. A second save of a new category therefore has to bring 8 again.
        service.on("Kategorien", "saveKategorie", [](const ClientRequest &r) {
            return ztreply::rows({{{"id", r.param("id").isEmpty() ? "8" : r.param("id")},
                                   {"kategorie", r.param("kategorie")}}});
        });
    }
    // Opens the modal window and runs fn on it.
    void drive(std::function<void(kategorien &)> fn) {
        // The window is modal, so the checks have to run inside the hook while it is open, and the
        // hook has to be set before windows::open.
        kategorien::setShowHook(std::move(fn));
        ASSERT_TRUE(windows::open("kategorien"));
    }
};

TEST_F(CategoriesTest, ListLoadAndSave) {
    drive([this](kategorien &d) {
        auto *list = d.findChild<QTreeWidget *>("ListView1");
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "Kipper");
        EXPECT_EQ(d.windowTitle(), "Fahrzeugkategorien");
        auto *name = d.findChild<QLineEdit *>("Kategorie");
        // The number sits in a box the user does not see. Empty means a new category, and its
        // content is what a save sends as id.
        auto *id = d.findChild<QLineEdit *>("id");
        EXPECT_FALSE(name->isReadOnly());
        EXPECT_FALSE(id->isVisible());

        d.loadRow(list->topLevelItem(0));
        EXPECT_EQ(lastSent("doGetKategorie").param("id"), "1");
        EXPECT_EQ(name->text(), "Kipper");
        EXPECT_TRUE(name->isReadOnly());

        d.neu();
        EXPECT_TRUE(id->text().isEmpty());
        EXPECT_FALSE(name->isReadOnly());
        // The name is still empty, so this call only brings the message and sends nothing.
        d.save();
        EXPECT_EQ(answers.texts().back(), "Bitte geben Sie eine Bezeichnung der Kategorie ein");
        name->setText("Tieflader");
        d.save();
        EXPECT_EQ(lastSent("saveKategorie").param("id"), "");
        EXPECT_EQ(lastSent("saveKategorie").param("kategorie"), "Tieflader");
        EXPECT_EQ(id->text(), "8");
        EXPECT_TRUE(name->isReadOnly());
        d.save(); // the second save changes the same category
        EXPECT_EQ(lastSent("saveKategorie").param("id"), "8");
    });
    // save() was called three times, but the first call stopped at the missing name and read no
    // list: one for opening and two for the saves make 3.
    EXPECT_EQ(sent("doGetList").size(), 3u); // opening and after each save
}

TEST_F(CategoriesTest, AnUnknownCategoryAndASaveWithoutNumberAreReported) {
    service.on("Kategorien", "doGetKategorie", ztreply::emptyData());
    service.on("Kategorien", "saveKategorie", ztreply::rows({{{"kategorie", "Tieflader"}}}));
    drive([this](kategorien &d) {
        auto *list = d.findChild<QTreeWidget *>("ListView1");
        // The message names the category by its text and not by its number. As nothing was loaded,
        // the id box stays empty and the saves below are those of a new category.
        d.loadRow(list->topLevelItem(0));
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, "Die Kategorie Kipper wurde nicht gefunden.");
        // Neither a record without an id nor an empty reply gives a number, so both count as not
        // saved even though the server reported no error.
        for (const std::string &reply :
             {ztreply::rows({{{"kategorie", "Tieflader"}}}), ztreply::emptyData()}) {
            service.on("Kategorien", "saveKategorie", reply);
            answers.clear();
            auto *name = d.findChild<QLineEdit *>("Kategorie");
            name->setText("Tieflader");
            d.save();
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].title, "Fehler");
            EXPECT_TRUE(
                answers.asked()[0].text.startsWith("Die Kategorie wurde nicht gespeichert"));
            EXPECT_FALSE(name->isReadOnly()); // still a new category
            EXPECT_TRUE(d.findChild<QLineEdit *>("id")->text().isEmpty());
        }
    });
}

TEST_F(CategoriesTest, NewCategoriesOnlyInTheDefaultLanguage) {
    // Any language but the default blocks new categories. It is set before the window opens.
    language(3);
    drive([this](kategorien &d) {
        auto *name = d.findChild<QLineEdit *>("Kategorie");
        auto *list = d.findChild<QTreeWidget *>("ListView1");
        EXPECT_EQ(d.windowTitle(), "Fahrzeugkategorien");
        name->setText("Truck"); // typed into the fresh window
        d.save();
        d.neu();
        // One message comes from save() and one from neu(), both with the same text; the vector
        // holds that text twice.
        EXPECT_EQ(answers.texts(),
                  std::vector<QString>(
                      2, "Kategorien können nur in der Default-Sprache angelegt werden."));
        EXPECT_EQ(answers.asked()[0].title, "Fehler");
        EXPECT_TRUE(sent("saveKategorie").empty());
        EXPECT_EQ(name->text(), "Truck"); // "Neu" changed nothing

        // Loading fills the id with 1, so the save now changes an existing category and the rule
        // for new ones no longer applies.
        d.loadRow(list->topLevelItem(0));
        d.save(); // a loaded category is saved in any language
        EXPECT_EQ(lastSent("saveKategorie").param("id"), "1");
    });
}

TEST_F(CategoriesTest, UserLoadsACategory) {
    drive([this](kategorien &d) {
        auto *list = d.findChild<QTreeWidget *>("ListView1");
        // Row 1 is Sattelzug with id 2. SetUp answers each load with category 1, so the request
        // and not the form tells which row was taken.
        const QPoint at(10, list->visualItemRect(list->topLevelItem(1)).center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(lastSent("doGetKategorie").param("id"), "2");
        // The key goes to the dialog itself, which closes on Escape.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
}

} // namespace
