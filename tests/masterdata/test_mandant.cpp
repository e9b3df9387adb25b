/*
 * Works the tenant form through its own controls, with service replies set by module and action,
 * and checks the requests sent, the messages shown and the state of the controls. The usual path
 * lists the tenants, loads one, changes it and saves it. A second request for the child tenants
 * may follow the save. Rights, tenant name and interface switches are session state, so tests set
 * them before the form opens. The second fixture builds on the first and adds the letterhead
 * upload with a replaced file dialog.
 */
#include "core/filedialog.h"
#include "masterdata/mandant.h"
#include "masterdata_fixture.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/numberedit.h"
#include "support/testfiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

namespace {

class MandantTest : public MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        session().isAdmin = true;
        // This is the name of tenant 1, the one that a user without administrator rights can still
        // save in the tests below.
        session().mandantName = QStringLiteral("Demo");
        for (const char *key : {"Ext:farvio:Neuwagen", "Extensions:dat:enabled",
                                "Extensions:qfleet:enabled", "Extensions:qdm:enabled"})
            settingsStore().set(QString::fromLatin1(key), Variant("1"));
        // Only type 9 is a master type, so only tenants of that type can have children.
        service.on("MandantTypenController", "doGetList",
                   ztreply::rows({{{"id", "4"}, {"label", "Einzel"}, {"is_master", "0"}},
                                  {{"id", "9"}, {"label", "Gruppe"}, {"is_master", "1"}}}));
        service.on("Mandant", "doGetList",
                   ztreply::rows({{{"mandantid", "1"}, {"mandant", "Demo"}, {"strasse", "A"}},
                                  {{"mandantid", "2"}, {"mandant", "Süd"}},
                                  {{"mandantid", "3"}, {"mandant", "Nord"}}}));
        // The reply depends on the requested id: tenant 1 is of master type 9, and other ids get
        // type 4 and another name. Both lack dat_enabled and the cancellation terms.
        service.on("mandant", "doGetMandant", [](const ClientRequest &r) {
            return ztreply::rows({{{"mandantid", r.param("mandantid")},
                                   {"mandant", r.param("mandantid") == "1" ? "Demo" : "Süd"},
                                   {"mandant_firma", "Demo GmbH"},
                                   {"strasse", "Hafen 1"},
                                   {"plz", "20457"},
                                   {"ort", "Hamburg"},
                                   {"kundennr", "77"},
                                   {"id_type", r.param("mandantid") == "1" ? "9" : "4"},
                                   {"id_datev_format", "2"},
                                   {"id_buchungsmodell", "3"},
                                   {"maut_extra", "1"},
                                   {"api_token", "geheim-geheim-geheim-geheim"},
                                   {"hourly_rate", "12,5"}}});
        });
        // The children arrive as 3, 2, while the request that saves them is expected to name 2, 3.
        service.on("MandantGroupController", "doGetChilds",
                   ztreply::rows({{{"mandantid", "3"}}, {{"mandantid", "2"}}}));
        service.on("MandantGroupController", "doSaveChilds", ztreply::rows({{{"status", "OK"}}}));
        service.on("mandant", "doSave", ztreply::rows({{{"mandantid", "1"}}}));
    }
    void TearDown() override {
        // The hook is kept outside the fixture and would otherwise still answer file dialogs in
        // later tests.
        filedialog::setTestHook({});
        MasterdataTest::TearDown();
    }
    // Closes the form for good, so that the next opening makes a new one.
    static void close(mandant *w) {
        w->closeWindow();
        // closeWindow leaves the deletion to a posted event, which is carried out here because the
        // test runs no event loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    mandant *form() {
        EXPECT_TRUE(windows::open("load:mandant"));
        return ZTWindow::sharedIfOpen<mandant>();
    }
    // The form with tenant n of the list loaded.
    mandant *loaded(const char *id) {
        // Rows are matched by the id in their tag, not by text or position. An id that is not in
        // the list loads nothing and raises no failure here, so the later checks of the test have
        // to notice it.
        mandant *w = form();
        w->listTenants();
        auto *list = child<QTreeWidget>(w, "ListView1");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (itemTag(list->topLevelItem(i)) == QLatin1String(id))
                w->loadTenant(list->topLevelItem(i));
        return w;
    }
    // setText puts the x into kundennr as well, because the digit filter there concerns typed
    // keys.
    void fillRequired(mandant *w) {
        for (const char *name : {"mandant", "mandant_firma", "strasse", "plz", "ort", "kundennr"})
            child<QLineEdit>(w, name)->setText("x");
    }
    bool keyOn(mandant *w, const char *key) { return child<QAction>(w, key)->isEnabled(); }
    // The tab data holds a fixed key, so comparisons do not depend on the visible tab titles.
    QStringList tabKeys(mandant *w) {
        QStringList keys;
        auto *tabs = child<QTabBar>(w, "TabsInterfaces");
        for (int i = 0; i < tabs->count(); ++i)
            keys << tabs->tabData(i).toString();
        return keys;
    }
    QStringList selectedChildren(mandant *w) {
        QStringList ids;
        for (QListWidgetItem *item : child<QListWidget>(w, "List3")->selectedItems())
            ids << item->data(Qt::UserRole).toString();
        // selectedItems promises no particular order, so the ids are sorted before they are
        // compared.
        ids.sort();
        return ids;
    }
};

// All checks run and a later message replaces an earlier one, so street and customer number both
// empty give only the customer number's message. The token is checked last and therefore wins over
// an empty name. It may be empty, but if present it needs 25 characters: 24 fail and 25 are saved.
TEST_F(MandantTest, ChecksKeepOnlyTheLastMessage) {
    struct Case {
        std::vector<const char *> empty;
        QString token;
        const char *message; // nullptr: saved
    } cases[] = {
        {{"strasse", "kundennr"}, "", "Bitte geben Sie die Kundennr ein!"},
        {{"mandant"}, "", "Bitte geben Sie den Namen des Mandanten ein!"},
        {{"mandant_firma"}, "", "Bitte geben Sie die Firmenbezeichnung ein!"},
        {{"strasse"}, "", "Bitte geben Sie die Strasse ein!"},
        {{"plz"}, "", "Bitte geben Sie die PLZ ein!"},
        {{"ort"}, "", "Bitte geben Sie den Ort ein!"},
        {{"mandant", "api_token"},
         QString(3, u'a'),
         "Der API Token muss mindestens 25 Zeichen beinhalten"},
        {{"kundennr"}, QString(24, u'a'), "Der API Token muss mindestens 25 Zeichen beinhalten"},
        {{}, QString(24, u'a'), "Der API Token muss mindestens 25 Zeichen beinhalten"},
        {{}, QString(25, u'a'), nullptr},
        {{}, "", nullptr},
    };
    mandant *w = form();
    w->newTenant();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message ? c.message : "saved");
        // One form serves all cases, so earlier gaps are filled first. setText also works on the
        // boxes that a successful save has made read-only.
        fillRequired(w);
        for (const char *name : c.empty)
            child<QLineEdit>(w, name)->clear();
        child<QLineEdit>(w, "api_token")->setText(c.token);
        answers.clear();
        // The recorded requests pile up over the cases, so only the difference to this count says
        // what the current save did.
        const size_t before = sent("doSave").size();
        w->saveTenant();
        if (c.message) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(answers.asked()[0].title, "Pflichtfelder ausfüllen!");
            EXPECT_EQ(sent("doSave").size(), before);
        } else {
            EXPECT_EQ(sent("doSave").size(), before + 1);
        }
    }
}

// Three fields go out twice under the same name, first as the control has them and then as an
// added value. For the type that is position 1 and then id 9, for the rate 12,5 and then 12.5 with
// a point.
TEST_F(MandantTest, SaveRequestCarriesTypeFormatAndRate) {
    mandant *w = loaded("1");
    child<QLineEdit>(w, "api_token")->clear();
    w->saveTenant();
    ClientRequest save = lastSent("doSave");
    EXPECT_EQ(save.module(), "mandant");
    EXPECT_EQ(save.values("id_type"), QStringList({"1", "9"})); // position, then the type id
    EXPECT_EQ(save.values("id_datev_format"), QStringList({"2", "2"}));
    EXPECT_EQ(save.values("hourly_rate"), QStringList({"12,5", "12.5"}));
    // The added values come after all the form's own fields, so they are the last three names of
    // the request.
    const QStringList names = ownNames(save);
    EXPECT_EQ(names.mid(names.size() - 3),
              QStringList({"id_type", "id_datev_format", "hourly_rate"}));
    // The selected children are left out of this request, as they travel separately in
    // doSaveChilds.
    EXPECT_FALSE(save.has("List3"));

    // An empty rate is left out altogether, both the control's text and the added value.
    child<NumberEdit>(w, "hourly_rate")->clear();
    w->saveTenant();
    EXPECT_FALSE(lastSent("doSave").has("hourly_rate"));
}

// Nothing has been loaded or chosen yet, so the combo boxes stand at -1, and that is what the
// request carries.
TEST_F(MandantTest, NewTenantRightAfterOpeningSendsNoPositions) {
    mandant *w = form();
    child<QAction>(w, "neu")->trigger();
    fillRequired(w);
    w->saveTenant();
    const ClientRequest save = lastSent("doSave");
    EXPECT_EQ(save.param("id_buchungsmodell"), "-1");
    EXPECT_EQ(save.values("id_datev_format"), QStringList({"-1", "-1"}));
    // The request goes out without a number. The reply's mandantid is then put into the box, and
    // the form treats the tenant as an existing one by locking its name and customer number.
    EXPECT_EQ(save.param("mandantid"), "");
    EXPECT_EQ(child<QLineEdit>(w, "mandantid")->text(), "1");
    EXPECT_TRUE(child<QLineEdit>(w, "mandant")->isReadOnly());
    EXPECT_TRUE(child<QLineEdit>(w, "kundennr")->isReadOnly());
}

// The second request needs three things at once: a reply to the save that contains a row, a tenant
// of the master type, and an administrator. Each of the four refused cases breaks just one of
// them.
TEST_F(MandantTest, ChildrenAreSavedOnlyAfterASuccessfulSaveOfAMasterTypeByAnAdministrator) {
    struct Case {
        bool admin;
        const char *tenant; // "1" is of the master type
        std::string reply;
        bool sent;
    } cases[] = {
        {true, "1", ztreply::rows({{{"mandantid", "1"}}}), true},
        {true, "1", ztreply::error(3, QStringLiteral("nein")), false},
        {true, "1", ztreply::emptyData(), false},
        {true, "2", ztreply::rows({{{"mandantid", "2"}}}), false},
        {false, "1", ztreply::rows({{{"mandantid", "1"}}}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tenant) + (c.admin ? " admin" : "") + " " + c.reply);
        // Set before the form opens. The form is closed at the end of each case, so the next one
        // starts under its own rights.
        session().isAdmin = c.admin;
        service.on("mandant", "doSave", c.reply);
        mandant *w = loaded(c.tenant);
        child<QLineEdit>(w, "api_token")->clear();
        const size_t before = sent("doSaveChilds").size();
        w->saveTenant();
        ASSERT_EQ(sent("doSaveChilds").size(), before + (c.sent ? 1 : 0));
        if (c.sent) {
            const ClientRequest childs = lastSent("doSaveChilds");
            // The name id_child[] is repeated once for each selected child.
            EXPECT_EQ(ownNames(childs), QStringList({"id_master", "id_child[]", "id_child[]"}));
            EXPECT_EQ(childs.param("id_master"), "1");
            EXPECT_EQ(childs.values("id_child[]"), QStringList({"2", "3"}));
        }
        close(w);
    }
}

// The type id 9 is looked up and selects the second entry, Gruppe, whereas the format value 2
// serves directly as a position. Being a master type enables the child list and is_node, and the
// children's reply selects tenants 2 and 3.
TEST_F(MandantTest, LoadingFillsTypeChildrenAndButtons) {
    mandant *w = loaded("1");
    EXPECT_EQ(lastSent("doGetMandant").param("mandantid"), "1");
    EXPECT_EQ(child<QComboBox>(w, "id_type")->currentText(), "Gruppe");
    EXPECT_EQ(selectedChildren(w), QStringList({"2", "3"}));
    EXPECT_TRUE(child<QListWidget>(w, "List3")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(w, "is_node")->isEnabled());
    EXPECT_EQ(child<QComboBox>(w, "id_datev_format")->currentIndex(), 2);
    EXPECT_TRUE(keyOn(w, "Speichern"));
    EXPECT_TRUE(keyOn(w, "letterhead"));
    // The three secrets are masked, so they cannot be read off the screen.
    EXPECT_EQ(child<QLineEdit>(w, "api_token")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(w, "dat_password")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(w, "farvio_import_new_password")->echoMode(), QLineEdit::Password);

    // Another type switches the hierarchy off.
    child<QComboBox>(w, "id_type")->setCurrentIndex(0);
    EXPECT_FALSE(child<QListWidget>(w, "List3")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(w, "is_node")->isEnabled());

    // An administrator may save either tenant, while other users may save only tenant 1, whose
    // name is the session's. The action neu and the box get_mietanfragen depend on the
    // administrator right alone.
    struct Case {
        bool admin;
        const char *tenant;
        bool on;
    } cases[] = {{true, "2", true}, {false, "1", true}, {false, "2", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tenant) + (c.admin ? " admin" : ""));
        close(w);
        session().isAdmin = c.admin;
        w = loaded(c.tenant);
        EXPECT_EQ(keyOn(w, "Speichern"), c.on);
        EXPECT_EQ(keyOn(w, "letterhead"), c.on);
        EXPECT_EQ(child<QAction>(w, "neu")->isVisible(), c.admin);
        // isHidden tells only whether the box itself was hidden. isVisible would also be false
        // when its page is not in front.
        EXPECT_EQ(!child<QCheckBox>(w, "get_mietanfragen")->isHidden(), c.admin);
    }
}

// Tenant 1 is loaded first so that the failed load of tenant 2 has something to clear. If the old
// number stayed, a save would overwrite tenant 1 although the user had picked 2.
TEST_F(MandantTest, ATenantThatCannotBeLoadedIsReportedAndLeavesNothingToSave) {
    struct Case {
        std::string reply;
        const char *message; // nullptr: the request's own error window
    } const cases[] = {
        {ztreply::emptyData(), "Der Mandant 2 wurde nicht gefunden."},
        {ztreply::error(3, QStringLiteral("gesperrt")), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        // Tenant 1 still loads, and other ids get the reply of the case. The captured reference
        // points into cases, which lives until the test ends.
        service.on("mandant", "doGetMandant", [&c](const ClientRequest &r) {
            return r.param("mandantid") == "1"
                       ? ztreply::rows({{{"mandantid", "1"}, {"mandant", "Demo"}}})
                       : c.reply;
        });
        mandant *w = loaded("1");
        ASSERT_TRUE(keyOn(w, "Speichern"));
        answers.clear();
        const size_t errors = shown.errors.size();
        auto *list = child<QTreeWidget>(w, "ListView1");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (itemTag(list->topLevelItem(i)) == u"2")
                w->loadTenant(list->topLevelItem(i));
        if (c.message) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text, c.message);
        } else {
            // The failed request has already reported itself in the error window, so the form must
            // not add a message of its own.
            EXPECT_TRUE(answers.asked().empty());
            EXPECT_EQ(shown.errors.size(), errors + 1);
        }
        EXPECT_TRUE(child<QLineEdit>(w, "mandantid")->text().isEmpty());
        EXPECT_FALSE(keyOn(w, "Speichern"));
        EXPECT_FALSE(keyOn(w, "letterhead"));
        close(w);
    }
}

// A switch set to "0" or to an empty text counts as off, and "2" counts as on. The API tab has no
// switch and is always expected.
TEST_F(MandantTest, InterfaceTabsFollowTheirSwitches) {
    settingsStore().set("Ext:farvio:Neuwagen", Variant("0"));
    settingsStore().set("Extensions:qdm:enabled", Variant(""));
    settingsStore().set("Extensions:dat:enabled", Variant("2"));
    mandant *w = form();
    EXPECT_EQ(tabKeys(w), QStringList({"options_api", "options_dat", "options_qfleet"}));
    close(w);

    // The new store is empty, so missing switches must count as off too.
    session().settingsStore = std::make_shared<BigArray>();
    w = form();
    EXPECT_EQ(tabKeys(w), QStringList({"options_api"}));
    // The panel of the tab in front is the API's.
    QWidget *api = child<QWidget>(w, "frm_interface(1)");
    EXPECT_EQ(qobject_cast<QStackedWidget *>(api->parentWidget())->currentWidget(), api);
}

TEST_F(MandantTest, NewResetsEveryControl) {
    mandant *w = loaded("1");
    // The loaded record does not contain this box, so it is ticked by hand. maut_extra was already
    // ticked by the record.
    child<QCheckBox>(w, "dat_enabled")->setChecked(true);
    child<QAction>(w, "neu")->trigger();
    for (const char *name : {"id_buchungsmodell", "id_datev_format"})
        EXPECT_EQ(child<QComboBox>(w, name)->currentIndex(), -1) << name;
    // The type falls back to the first entry, unlike the two boxes above, which end without a
    // selection.
    EXPECT_EQ(child<QComboBox>(w, "id_type")->currentIndex(), 0);
    for (const char *name : {"maut_extra", "dat_enabled", "invoice_mail"})
        EXPECT_FALSE(child<QCheckBox>(w, name)->isChecked()) << name;
    EXPECT_TRUE(child<NumberEdit>(w, "hourly_rate")->isNull());
    EXPECT_TRUE(child<QListWidget>(w, "List3")->selectedItems().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(w, "mandantid")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(w, "api_token")->text().isEmpty());
    // The tag holds the id that a save sends, so clearing only the visible text would carry the
    // old terms over to the new tenant.
    EXPECT_TRUE(controlTag(child<QLineEdit>(w, "id_stornobedingungen_intern")).isEmpty());
    EXPECT_FALSE(child<QLineEdit>(w, "mandant")->isReadOnly());
    EXPECT_FALSE(child<QLineEdit>(w, "kundennr")->isReadOnly());
    // A new tenant can be saved, but a letterhead needs a tenant number, which exists only after
    // the save.
    EXPECT_TRUE(keyOn(w, "Speichern"));
    EXPECT_FALSE(keyOn(w, "letterhead"));
}

TEST_F(MandantTest, CancellationTermsFromTheirPicker) {
    service.on("OptionenController", "doGetStornoOptions",
               ztreply::rows({{{"id", "6"}, {"label", "Kulant"}}}));
    mandant *w = loaded("1");
    // The choice is prepared before the click that opens the picker, and it takes the first row.
    choose(0);
    QTest::mouseClick(child<QToolButton>(w, "btn_stornobedingungen_extern"), Qt::LeftButton);
    QLineEdit *terms = child<QLineEdit>(w, "id_stornobedingungen_extern");
    EXPECT_EQ(terms->text(), "Kulant");
    EXPECT_EQ(controlTag(terms), "6");
    child<QLineEdit>(w, "api_token")->clear();
    w->saveTenant();
    // The box shows the label Kulant, but the request must carry the id 6 from its tag.
    EXPECT_EQ(lastSent("doSave").param("id_stornobedingungen_extern"), "6");
}

TEST_F(MandantTest, KeyFiltersTakeDigitsOnly) {
    mandant *w = form();
    // A new tenant has a writable customer number, whereas that box is read-only once a tenant has
    // been saved.
    w->newTenant();
    for (const char *name : {"kundennr", "sb_haftpflicht", "sb_kasko"}) {
        QLineEdit *b = child<QLineEdit>(w, name);
        // Letter and comma are swallowed while the digits around them stay, so 1a2,3 leaves 123.
        QTest::keyClicks(b, "1a2,3");
        EXPECT_EQ(b->text(), "123") << name;
    }
}

TEST_F(MandantTest, UserListsLoadsAndSavesATenant) {
    mandant *w = form();
    child<QAction>(w, "Liste")->trigger();
    auto *list = child<QTreeWidget>(w, "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    const QPoint at(10, list->visualItemRect(list->topLevelItem(0)).center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(child<QLineEdit>(w, "mandant_firma")->text(), "Demo GmbH");
    QLineEdit *street = child<QLineEdit>(w, "strasse");
    // With the old street selected, the typed text replaces it instead of being added to it.
    street->selectAll();
    QTest::keyClicks(street, "Kai 2");
    child<QLineEdit>(w, "api_token")->clear();
    child<QAction>(w, "Speichern")->trigger();
    EXPECT_EQ(lastSent("doSave").param("strasse"), "Kai 2");
}

// --- letterhead -----------------------------------------------------------------------

class LetterheadTest : public MandantTest {
protected:
    void SetUp() override {
        MandantTest::SetUp();
        // The handler reads the member at the time of the request, so a test changes the answer
        // just by assigning to reply.
        service.on("mandant", "addLetterhead", [this](const ClientRequest &) { return reply; });
    }
    // The file consists of nothing but the letter P. Its name and size matter to the tests, not a
    // valid PDF content.
    QString write(const char *name, qint64 size) {
        const QString path = folder.path() + u'/' + QString::fromLatin1(name);
        writeTestFile(path, QByteArray(size, 'P'));
        return path;
    }
    // An empty path stands for a cancelled dialog, which is reported as no value. The expected
    // file filter is checked each time the dialog opens.
    void chooseFile(const QString &path) {
        filedialog::setTestHook([path](const FileDialogRequest &r) -> std::optional<QStringList> {
            EXPECT_EQ(r.filters.value(0),
                      qMakePair(QStringLiteral("Pdf-Dateien"), QStringLiteral("*.pdf")));
            if (path.isEmpty())
                return std::nullopt;
            return QStringList{path};
        });
    }
    mandant *tenant() { return loaded("1"); }

    QTemporaryDir folder;
    std::string reply = "<ZTDATA><RET>1</RET><DATA><ROW><status>OK</status></ROW></DATA></ZTDATA>";
};

// The limit includes 1000000 bytes, and one byte more is refused after the question but before
// anything is sent. The reply counts as success only if its whole text matches: a single line
// break at the end brings the failure message although the status is OK.
TEST_F(LetterheadTest, SizeLimitAndTheExactSuccessText) {
    mandant *w = tenant();
    // The table copies the member reply before the loop starts to overwrite it, so all rows build
    // on the original success text.
    struct Case {
        qint64 size;
        std::string reply;
        bool sent;
        const char *message;
    } cases[] = {
        {1000000, reply, true, "Das Briefpapier wurde erfolgreich aktualisiert"},
        {1000001, reply, false,
         "Die maximal erlaubte Dateigröße der Datei beträgt 1 MB. Bitte prüfen Sie Ihre Datei."},
        {10, reply + "\n", true,
         "Die hochgeladene Datei konnte nicht verarbeitet werden. Evtl. wurde die Datei mit einem "
         "nicht unterstützten Kompressionsverfahren erstellt."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        reply = c.reply;
        chooseFile(write("brief.pdf", c.size));
        const size_t before = sent("addLetterhead").size();
        answers.clear();
        // Only the question gets a prepared answer. The second box just tells the result.
        answers.push(ZTBox::vbYes);
        w->uploadLetterhead();
        ASSERT_EQ(answers.asked().size(), 2u);
        EXPECT_EQ(answers.asked()[0].text,
                  "Möchten Sie ein neues Briefpapier für den Mandanten hinterlegen?\r\nDemo");
        EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbYesNo);
        EXPECT_EQ(answers.asked()[1].text, QString::fromUtf8(c.message));
        ASSERT_EQ(sent("addLetterhead").size(), before + (c.sent ? 1 : 0));
        if (c.sent) {
            const ClientRequest upload = lastSent("addLetterhead");
            EXPECT_EQ(upload.module(), "mandant");
            EXPECT_EQ(upload.param("id_mandant"), "1");
            const ClientPart *file = upload.file("file");
            // Stops the test before the pointer is used if the file part is missing.
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(file->fileName, "brief.pdf");
            EXPECT_EQ(file->content.size(), c.size);
        }
    }
}

// Four attempts end at different points: the question answered with no, the file dialog cancelled,
// a file that cannot be read, and a form without a tenant number. The last line shows that none of
// them sent anything.
TEST_F(LetterheadTest, NothingGoesOutWithoutAnswerFileOrNumber) {
    mandant *w = tenant();
    chooseFile(write("brief.pdf", 10));
    answers.push(ZTBox::vbNo);
    w->uploadLetterhead();
    chooseFile(QString());
    answers.push(ZTBox::vbYes);
    w->uploadLetterhead();
    // No file of this name was written to the folder, so reading it fails after the dialog has
    // returned its path.
    chooseFile(folder.path() + QStringLiteral("/fehlt.pdf"));
    answers.push(ZTBox::vbYes);
    w->uploadLetterhead();
    EXPECT_EQ(answers.texts().back(), "Die Datei konnte nicht eingelesen werden");
    // Without a number the upload ends before the question, so no message box appears at all.
    child<QLineEdit>(w, "mandantid")->clear();
    chooseFile(write("brief.pdf", 10));
    answers.clear();
    w->uploadLetterhead();
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_TRUE(sent("addLetterhead").empty());
}

} // namespace
