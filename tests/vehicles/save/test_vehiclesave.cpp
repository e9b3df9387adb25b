// Saving a vehicle: the request, the confirmation exchange, the write-back,
// and the creation report with its documents.

#include "vehicles/vehiclefixture.h"

#include "core/cltooltips.h"
#include "core/credentials.h"
#include "core/filedialog.h"
#include "platform/widgets/formcontrols.h"
#include "support/pasting.h"
#include "support/recorded.h"
#include "support/restserver.h"
#include "support/testfiles.h"
#include "vehicles/qdm_fahrzeuganlage.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Saves vehicles against a scripted service and checks the requests it recorded, the form
// afterwards and the messages shown. The usual path is savable for the row, loaded to bring it
// into a window, answerSave for the reply, then saveVehicle and a look at saves. A reply has to be
// scripted before the save that needs it. CreationReport extends this with a local REST server and
// two document files, and follows the uploads and the event that come after a new vehicle is
// saved. The last test covers text pasted or dropped into the kilometre box.
RestServer::Reply json(int status, const std::string &body) {
    RestServer::Reply r;
    r.status = status;
    r.body = body;
    return r;
}

// These names close a request. When a save is repeated after a question they are added once more,
// so their count tells how often it was sent.
const QStringList kIdentity = {"mitarbeiterid", "md5pass", "_ZTlanguage_"};

// A vehicle that passes the mandatory check.
ztreply::Row savable(const QString &id, const ztreply::Row &more = {}) {
    ztreply::Row row = {
        {"netto", "98500,00"},
        {"eingang", "2026-01-10"},
        {"id_cab", "4"},
        {"fahrerhaus_label", "L"},
        {"tankvolumen", "900"},
        {"verfuegbarkeit", "0"},
        {"idnr", "WMA06XZZ0PM012345"},
        {"aufbaubeschreibung", "Koffer"},
        {"id_bodymanufacturer", "2"},
        {"bodymanufacturer_label", "Schmitz"},
        {"ez", "2026-02-01"},
        {"subCategories", R"({"subcategories":[{"id":"3","label":"A"},{"id":"7","label":"B"}]})"}};
    // Fills the twenty tyre boxes, since one empty box would stop the save at the mandatory check.
    for (const char *axle : {"va1", "va2", "ha1", "ha2", "ha3"})
        for (const char *wheel : {"l1", "l2", "r1", "r2"})
            row.emplace_back(QStringLiteral("reifen_%1_%2").arg(axle, wheel), "80");
    // Extra fields go after the defaults, so a name may occur twice in the row. The tests count on
    // the later value: an extra "verfuegbarkeit" of "2" takes the place of the "0" above.
    for (const auto &p : more)
        row.push_back(p);
    return VehicleTest::vehicle(id, row);
}

class VehicleSave : public VehicleTest {
protected:
    // Tests of this class set the show hook with references to their own locals, so it must not
    // outlive them.
    void TearDown() override {
        QDM_Fahrzeuganlage::setShowHookForTests({});
        VehicleTest::TearDown();
    }
    // Serves the row before loadFahrzeug asks for it. The extra fields override the defaults of
    // savable.
    Fahrzeugverwaltung *loaded(const QString &id, const ztreply::Row &more = {}) {
        serveVehicle(savable(id, more));
        Fahrzeugverwaltung *w = openWindow();
        w->loadFahrzeug(id.toLongLong());
        return w;
    }
    // Copies the save requests in the order they were sent and skips every other action. Repeats
    // after a confirmed question count as requests of their own.
    std::vector<ClientRequest> saves() const {
        std::vector<ClientRequest> out;
        for (const ClientRequest &r : service.requests())
            if (r.action() == u"doSaveFahrzeug")
                out.push_back(r);
        return out;
    }
    // The reply stays in force for every later save until another one is set. Its km_datum is
    // fixed, so a test can tell that the form took the value from the reply.
    void answerSave(const QString &id, const QString &fznr) {
        service.on("fahrzeuge", "doSaveFahrzeug",
                   ztreply::rows({{{"id", id}, {"fznr", fznr}, {"km_datum", "2026-12-19"}}}));
    }
};

TEST_F(VehicleSave, RequestCarriesTheFormThenItsOwnPartsLast) {
    // Code 1 stands for both use boxes ticked, which gives the two leading "1" values checked
    // further down.
    Fahrzeugverwaltung *w = loaded("7", {{"fzstatus", "1"}});
    pages.set("getWartungsTab", "");
    w->findChild<QCheckBox *>("chkfarvio")->setChecked(true);
    w->findChild<QRadioButton *>("klima(2)")->setChecked(true);
    w->findChild<QRadioButton *>("ahk(1)")->setChecked(true);
    w->findChild<QRadioButton *>("Schaltung(0)")->setChecked(true);
    // Ticks boxes 1 and 4 and clears the rest, so that their places in the farvio text can be
    // recognised.
    for (int i = 0; i < 16; ++i)
        w->findChild<QCheckBox *>(QStringLiteral("Check8(%1)").arg(i))
            ->setChecked(i == 1 || i == 4);
    answerSave("7", "F7");
    ASSERT_TRUE(w->saveVehicle());
    ASSERT_EQ(saves().size(), 1u);
    const ClientRequest r = recorded::at(saves(), 0);
    QStringList names = r.names();
    // After the binding: these, in order, then the identity.
    const qsizetype farvio = names.lastIndexOf("farvio");
    EXPECT_EQ(names.mid(farvio, 7),
              QStringList({"farvio", "fzstatus", "id_fahrzeug", "verfuegbarkeit", "kategorie",
                           "subcategories[3]", "subcategories[7]"}));
    EXPECT_EQ(names.mid(names.size() - 3), kIdentity);
    EXPECT_LT(names.indexOf("kennzeichen"), farvio);
    // The sixteen Check8 boxes make up the last sixteen entries. Boxes 1 and 4 therefore show as
    // the second and fifth of these, giving " 0* 1* 0* 0* 1*" and then zeros.
    EXPECT_EQ(r.param("farvio"), " 1*0*0*0*2*1*0* 0* 1* 0* 0* 1* 0* 0* 0* 0* 0* 0* 0* 0* 0* 0* 0*");
    EXPECT_EQ(r.values("fzstatus"), QStringList({"1", "1", "1"})); // both boxes, then the code
    EXPECT_EQ(r.values("id"), QStringList({"7"}));
    EXPECT_EQ(r.param("id_fahrzeug"), "7");
    // The form sends the text on display first, and the code from the tag follows under the same
    // name.
    EXPECT_EQ(r.values("verfuegbarkeit"), QStringList({"siehe Disposition", "0"}));
    EXPECT_EQ(r.param("kategorie"), "Sattelzugmaschine");
    EXPECT_EQ(r.param("subcategories[7]"), "7");
    // A successful save makes the code just sent the loaded one, against which the next save is
    // compared.
    EXPECT_EQ(w->loadedAvailability(), "0");
    EXPECT_EQ(w->findChild<QLineEdit *>("km_datum")->text(), "2026-12-19");
}

TEST_F(VehicleSave, UseCodeFromTheTwoBoxes) {
    const struct {
        // Sale alone gives 0, both give 1 and rent alone gives 2. Grey is treated as unticked, so
        // grey sale with ticked rent is 2 and not 1.
        Qt::CheckState sale, rent;
        const char *code;
    } cases[] = {{Qt::Checked, Qt::Unchecked, "0"},
                 {Qt::Checked, Qt::Checked, "1"},
                 {Qt::Unchecked, Qt::Checked, "2"},
                 {Qt::PartiallyChecked, Qt::Checked, "2"}, // grey counts as not ticked
                 {Qt::Checked, Qt::PartiallyChecked, "0"}};
    Fahrzeugverwaltung *w = loaded("7");
    answerSave("7", "F7");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Only the first entry names std::pair; the type of the list is deduced from it, and the
        // second entry is converted to that type.
        for (auto [name, state] : {std::pair{"fzstatus(0)", c.sale}, {"fzstatus(1)", c.rent}}) {
            auto *box = w->findChild<QCheckBox *>(name);
            box->setTristate(true);
            box->setCheckState(state);
        }
        ASSERT_TRUE(w->saveVehicle());
        ASSERT_FALSE(saves().empty());
        // Neither box can supply a "2", so in the cases for rent the match can only come from the
        // code that follows the boxes.
        EXPECT_EQ(recorded::last(saves()).param("fzstatus"), c.code);
    }
}

TEST_F(VehicleSave, ConfirmedQuestionsGoAlongAndCancelStops) {
    Fahrzeugverwaltung *w = loaded("7");
    int sent = 0;
    service.on("fahrzeuge", "doSaveFahrzeug", [&sent](const ClientRequest &) {
        // The first request is answered with question A, the second with question B, and from the
        // third on the save succeeds.
        switch (++sent) {
        case 1:
            return ztreply::confirmation("A", "Kilometerstand niedriger. Trotzdem speichern?");
        case 2:
            return ztreply::confirmation("B", "Kennzeichen doppelt. Trotzdem speichern?");
        default:
            return ztreply::rows({{{"id", "7"}, {"fznr", "F7-neu"}, {"km_datum", ""}}});
        }
    });
    // Both answers are queued beforehand, because the questions come up inside the one call to
    // saveVehicle.
    answers.push(ZTBox::vbOK);
    answers.push(ZTBox::vbOK);
    ASSERT_TRUE(w->saveVehicle());
    // Each OK sends the whole request again: the original, one with A confirmed, and one with A
    // and B confirmed.
    ASSERT_EQ(saves().size(), 3u);
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[0].title, "Bitte bestätigen");
    EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbOKCancel);
    const ClientRequest third = recorded::at(saves(), 2);
    EXPECT_EQ(third.param("confirm_A"), "1");
    EXPECT_EQ(third.param("confirm_B"), "1");
    // Every repeat adds the identity again, so it stands twice in the second request and three
    // times in the third.
    EXPECT_EQ(third.values("mitarbeiterid").size(), 3);
    EXPECT_EQ(recorded::at(saves(), 1).values("md5pass").size(), 2);
    // A confirmation is sent only after its question has been asked.
    EXPECT_FALSE(recorded::at(saves(), 1).has("confirm_B"));
    EXPECT_EQ(w->findChild<QLineEdit *>("fznr")->text(), "F7-neu");

    // Refused at the second question: nothing more, nothing changed.
    sent = 0;
    answers.clear();
    answers.push(ZTBox::vbOK);
    answers.pushCancel();
    EXPECT_FALSE(w->saveVehicle());
    // Three requests from the first save and two from this one; the refused question sends no
    // third.
    EXPECT_EQ(saves().size(), 5u);
    EXPECT_EQ(w->findChild<QLineEdit *>("fznr")->text(), "F7-neu");
}

TEST_F(VehicleSave, ErrorOrEmptyReplyLeavesTheFormAsItWas) {
    Fahrzeugverwaltung *w = loaded("7", {{"verfuegbarkeit", "2"}, {"verfuegbar_ab", "2027-01-01"}});
    // The code on the form now differs from the loaded one, so a failed save that took it over
    // would show up in loadedAvailability below.
    setControlTag(w->findChild<QLineEdit *>("verfuegbarkeit"), "0");
    w->findChild<QLineEdit *>("eingang")->setText("2026-12-01");
    // An error and a reply without a row must both count as a failed save, though only the error
    // brings up a message.
    for (const std::string &reply :
         {ztreply::error(3, QStringLiteral("Gesperrt")), ztreply::emptyData()}) {
        service.on("fahrzeuge", "doSaveFahrzeug", reply);
        // Differs from the date in the loaded form, so a reload or write-back would be noticed.
        w->findChild<QLineEdit *>("km_datum")->setText("2026-01-01");
        EXPECT_FALSE(w->saveVehicle());
        EXPECT_EQ(w->findChild<QLineEdit *>("km_datum")->text(), "2026-01-01");
        EXPECT_EQ(w->findChild<QLineEdit *>("fznr")->text(), "F7");
        EXPECT_EQ(w->loadedAvailability(), "2");
    }
    EXPECT_EQ(saves().size(), 2u);
    EXPECT_EQ(shown.errors.size(), 1u); // the error reply, shown by the request
}

TEST_F(VehicleSave, MissingItemsStopTheSaveInOneMessage) {
    // Nothing is loaded, so the general rules report their gaps. Just the first two lines are
    // compared, since more follow them.
    Fahrzeugverwaltung *w = openWindow();
    EXPECT_FALSE(w->saveVehicle());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Bitte Pflichtfelder ausfüllen");
    EXPECT_TRUE(answers.asked()[0].text.startsWith("Fahrzeugkategorie\r\nFahrzeughersteller\r\n"));
    // The check runs before the request, so the service never hears of an incomplete vehicle.
    EXPECT_TRUE(saves().empty());
}

TEST_F(VehicleSave, NewVehicleSendsAnEmptyIdAndThenItsOwn) {
    Fahrzeugverwaltung *w = loaded("7");
    // An empty id is what makes a vehicle new; the remaining fields stay filled, so the mandatory
    // check still passes.
    w->findChild<QLineEdit *>("id")->clear();
    w->findChild<QLineEdit *>("fznr")->clear();
    answerSave("1001", "1001");
    ASSERT_TRUE(w->saveVehicle());
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(recorded::last(saves()).param("id_fahrzeug"), "");
    EXPECT_EQ(w->findChild<QLineEdit *>("id")->text(), "1001");
    EXPECT_EQ(w->findChild<QLineEdit *>("fznr")->text(), "1001");
    // Once the reply has given the vehicle its number, the number is locked and copying becomes
    // possible.
    EXPECT_TRUE(w->findChild<QLineEdit *>("fznr")->isReadOnly());
    EXPECT_TRUE(w->toolbarKey("Kopieren")->isEnabled());
    // Saving again without a reload has to use the id from the reply; an empty one would ask for a
    // second new vehicle.
    ASSERT_TRUE(w->saveVehicle());
    ASSERT_EQ(saves().size(), 2u);
    EXPECT_EQ(recorded::last(saves()).param("id_fahrzeug"), "1001");
}

TEST_F(VehicleSave, CreationReportIsDueOnlyWhenTheVehicleEntersTheStock) {
    // A report is due when the extension is on, the code being saved is not 2, and the vehicle is
    // either new or was loaded with code 2. A known vehicle going from 2 to 3 thus needs one,
    // while one that stays at 0 does not.
    const struct {
        bool extension, newVehicle;
        const char *code, *loaded;
        bool due;
    } cases[] = {
        {false, true, "0", "0", false}, {false, false, "0", "2", false},
        {true, true, "0", "0", true},   {true, true, "0", "2", true},
        {true, true, "2", "0", false},  {true, true, "2", "2", false},
        {true, false, "0", "2", true},  {true, false, "0", "0", false},
        {true, false, "2", "2", false}, {true, false, "3", "2", true},
    };
    int dialogs = 0;
    // The hook counts and does nothing else, so the dialog ends unconfirmed and a due report stops
    // the save.
    QDM_Fahrzeuganlage::setShowHookForTests([&dialogs](QDM_Fahrzeuganlage &) { ++dialogs; });
    answerSave("7", "F7");
    Fahrzeugverwaltung *w = openWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.extension ? "on " : "off ") + (c.newVehicle ? "new " : "old ") +
                     c.code + "/" + c.loaded);
        settingsStore().set(QStringLiteral("Extensions:qdm:enabled"),
                            c.extension ? QStringLiteral("1") : QStringLiteral("0"));
        // Serves the code the vehicle starts from. The expected date is included because the check
        // demands one for code 2.
        serveVehicle(savable("7", {{"verfuegbarkeit", c.loaded}, {"verfuegbar_ab", "2027-01-01"}}));
        w->loadFahrzeug(7);
        // Has to follow the load, which sets the tag to the loaded code.
        setControlTag(w->findChild<QLineEdit *>("verfuegbarkeit"), c.code);
        // Also after the load, which would fill the id again.
        if (c.newVehicle)
            w->findChild<QLineEdit *>("id")->clear();
        // Both counters run on through the table, so each case is judged by the difference it
        // makes.
        const int before = dialogs;
        const size_t savesBefore = saves().size();
        w->saveVehicle();
        EXPECT_EQ(dialogs - before, c.due ? 1 : 0);
        // A due report whose documents dialog is cancelled saves nothing.
        EXPECT_EQ(saves().size() - savesBefore, c.due ? 0u : 1u);
    }
}

// Adds what a report needs after the save: a REST server with login data, two small documents, and
// hooks that choose and confirm them. By default every step succeeds, and a test overrides the one
// it wants to fail.
class CreationReport : public VehicleSave {
protected:
    void SetUp() override {
        VehicleSave::SetUp();
        // The CA file, the host and the login must all be in place before the first save, since
        // the report reaches the local server through them.
        saveSetting(QStringLiteral("Options"), QStringLiteral("CAFile"), StandInServer::caFile());
        settingsStore().set(QStringLiteral("Server.Net"), rest.hostPort());
        settingsStore().set(QStringLiteral("User:Anmeldename"), QStringLiteral("u"));
        credentials().setPassword(QStringLiteral("p"));
        settingsStore().set(QStringLiteral("Extensions:qdm:enabled"), QStringLiteral("1"));
        registration = files.filePath("zb1.pdf");
        telvar = files.filePath("telvar.pdf");
        writeTestFile(registration, "%PDF-1.4 zb1");
        writeTestFile(telvar, "%PDF-1.4 telvar");
        // The queue is refilled each time the dialog opens, so a second report in the same test
        // finds its files too. The registration comes first because chooseRegistration is called
        // first.
        QDM_Fahrzeuganlage::setShowHookForTests([this](QDM_Fahrzeuganlage &d) {
            chosen = {registration, telvar};
            d.chooseRegistration();
            d.chooseTelvar();
            d.confirm();
        });
        filedialog::setTestHook([this](const FileDialogRequest &) -> std::optional<QStringList> {
            if (chosen.isEmpty())
                return std::nullopt;
            return QStringList{chosen.takeFirst()};
        });
        // The id in both paths is the one answerSave hands out below; if one changes, the other
        // has to follow.
        rest.script("POST", "/api/documents/fahrzeuge/1001", json(200, "{}"));
        rest.script("GET", "/api/quindara/qdm/trucks/1001/events/create", json(200, "{}"));
        answerSave("1001", "1001");
    }
    // The show hook is cleared by the base class; here go the file dialog hook, which points into
    // this fixture, and the login.
    void TearDown() override {
        filedialog::setTestHook({});
        credentials().clear();
        VehicleSave::TearDown();
    }
    // A loaded vehicle without its id counts as new, and its code 0 makes the report due.
    Fahrzeugverwaltung *newVehicle() {
        Fahrzeugverwaltung *w = loaded("7");
        w->findChild<QLineEdit *>("id")->clear();
        w->findChild<QLineEdit *>("fznr")->clear();
        return w;
    }
    RestServer rest;
    QTemporaryDir files;
    QString registration, telvar;
    // Filled by the show hook and emptied from the front by the file dialog hook.
    QStringList chosen;
};

TEST_F(CreationReport, TwoDocumentsThenTheEvent) {
    Fahrzeugverwaltung *w = newVehicle();
    ASSERT_TRUE(w->saveVehicle());
    const auto uploads = rest.requestsTo("/api/documents/fahrzeuge/1001");
    ASSERT_EQ(uploads.size(), 2u);
    const struct {
        const char *file, *content, *title, *tag;
    } expected[] = {{"zb1.pdf", "%PDF-1.4 zb1", "Zulassungsbescheinigung Teil I", "registration"},
                    {"telvar.pdf", "%PDF-1.4 telvar", "TELVAR-Meldung", "telvar"}};
    // The order is part of the check: the registration goes up first, then the telvar file.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(recorded::at(uploads, i).method, "POST");
        // The boundary is taken from the request's own header, as the body can only be split with
        // the one it was built with.
        const auto parts =
            parseRestMultipart(recorded::at(uploads, i).body,
                               boundaryOf(recorded::at(uploads, i).header("Content-Type")));
        // Stops here if the number differs, because the lines below index all four parts.
        ASSERT_EQ(parts.size(), 4u);
        EXPECT_EQ(parts[0].name, "file");
        EXPECT_EQ(parts[0].filename, expected[i].file);
        EXPECT_EQ(parts[0].value, QByteArray(expected[i].content));
        EXPECT_EQ(parts[1].name, "title");
        EXPECT_EQ(parts[1].value, QByteArray(expected[i].title));
        EXPECT_EQ(parts[2].name, "isPrivate");
        EXPECT_EQ(parts[2].value, QByteArray("0"));
        EXPECT_EQ(parts[3].name, "tag");
        EXPECT_EQ(parts[3].value, QByteArray(expected[i].tag));
    }
    const auto events = rest.requestsTo("/api/quindara/qdm/trucks/1001/events/create");
    // One event covers both documents. It is a GET without a body, so the vehicle is named by the
    // path alone.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(recorded::at(events, 0).method, "GET");
    EXPECT_TRUE(recorded::at(events, 0).body.isEmpty());
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(CreationReport, AFailedStepIsKeptAndSentWithTheNextSave) {
    // Takes the place of the successful upload reply from SetUp, while the event can still go
    // through.
    rest.script("POST", "/api/documents/fahrzeuge/1001", json(500, R"({"message":"voll"})"));
    Fahrzeugverwaltung *w = newVehicle();
    ASSERT_TRUE(w->saveVehicle()); // saved all the same
    EXPECT_EQ(w->findChild<QLineEdit *>("id")->text(), "1001");
    // Failed uploads do not hold back the event. It is sent now and must not be sent again later.
    EXPECT_EQ(rest.requestsTo("/api/quindara/qdm/trucks/1001/events/create").size(), 1u);
    std::vector<QString> texts = answers.texts();
    ASSERT_FALSE(texts.empty());
    // Only the last message is compared, so others may come before this summary.
    EXPECT_EQ(texts.back(),
              "Die Meldung an den Hersteller konnte nicht vollständig gesendet "
              "werden; sie wird beim nächsten Speichern dieses Fahrzeugs wiederholt.");
    ASSERT_FALSE(answers.asked().empty());
    EXPECT_EQ(answers.asked().back().title, "Hinweis");

    // The next save of that vehicle sends the two documents again, and only them.
    rest.script("POST", "/api/documents/fahrzeuge/1001", json(200, "{}"));
    answers.clear();
    ASSERT_TRUE(w->saveVehicle());
    // Two failed uploads and two repeated ones make four. The vehicle is no longer new and its
    // code is unchanged, so these come from the kept steps and not from a new report.
    EXPECT_EQ(rest.requestsTo("/api/documents/fahrzeuge/1001").size(), 4u);
    EXPECT_EQ(rest.requestsTo("/api/quindara/qdm/trucks/1001/events/create").size(), 1u);
    EXPECT_TRUE(answers.asked().empty());
    // Done: nothing more the time after.
    ASSERT_TRUE(w->saveVehicle());
    // A repeated step that succeeds is dropped, so the count stays at four.
    EXPECT_EQ(rest.requestsTo("/api/documents/fahrzeuge/1001").size(), 4u);
}

TEST_F(CreationReport, AnErrorReplyReportsNothing) {
    // Overrides the successful reply that SetUp has scripted.
    service.on("fahrzeuge", "doSaveFahrzeug", ztreply::error(3, QStringLiteral("Gesperrt")));
    Fahrzeugverwaltung *w = newVehicle();
    EXPECT_FALSE(w->saveVehicle());
    // The documents were chosen and confirmed and the save was sent; it is its failure that ends
    // the matter.
    EXPECT_EQ(saves().size(), 1u);
    EXPECT_TRUE(rest.requestsTo("/api/documents/fahrzeuge/1001").empty());
    // Not even a token was requested, so the REST server was left alone until the vehicle had been
    // saved.
    EXPECT_EQ(rest.tokenRequests(), 0);
    // The vehicle keeps its empty id and is still a new one for the next attempt.
    EXPECT_EQ(w->findChild<QLineEdit *>("id")->text(), "");
}

TEST_F(CreationReport, MissingDocumentFilesStopTheSave) {
    const struct {
        bool removeRegistration;
        const char *message;
    } cases[] = {{true, "Die Zulassungsbecheinigung Teil I konnte nicht eingelesen werden"},
                 {false, "Die TELVAR-Datei konnte nicht eingelesen werden"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // The files vanish between the dialog and the save.
        QDM_Fahrzeuganlage::setShowHookForTests([&](QDM_Fahrzeuganlage &d) {
            chosen = {registration, telvar};
            d.chooseRegistration();
            d.chooseTelvar();
            d.confirm();
            // Removed only after the confirmation, so the dialog has accepted both files and the
            // failure arises when the save reads them.
            QFile::remove(c.removeRegistration ? registration : telvar);
        });
        answers.clear();
        Fahrzeugverwaltung *w = newVehicle();
        EXPECT_FALSE(w->saveVehicle());
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, c.message);
        EXPECT_EQ(answers.asked()[0].title, "Fehler");
        // The files are read before the request goes out, so an unreadable document does not leave
        // a vehicle saved without its report.
        EXPECT_TRUE(saves().empty());
        // Restores both files, so that the next case lacks only the one it removes.
        writeTestFile(registration, "%PDF-1.4 zb1");
        writeTestFile(telvar, "%PDF-1.4 telvar");
        w->closeWindow();
    }
}

} // namespace

namespace {

// The kilometre box takes digits only, however the text comes in: a pasted
// or dropped "12a" or "1.500,5" is refused with a message and the saved
// reading is the one the box kept.
TEST_F(VehicleSave, PastedOrDroppedTextThatKmRefusesIsToldAndNotSaved) {
    Fahrzeugverwaltung *w = loaded("7", {{"km", "12345"}});
    auto *km = w->findChild<QLineEdit *>("km");
    ASSERT_NE(km, nullptr);
    // Every way of inserting text is tried with each of the three refused texts.
    for (const pasting::Way &way : pasting::kWays) {
        for (const char *pasted : {"12a", "1.500,5", "-5"}) {
            SCOPED_TRACE(std::string(way.name) + " " + pasted);
            // A fresh recorder for each round, so an earlier message box cannot count against this
            // one.
            ZTBoxAnswers told;
            km->setFocus();
            // With everything selected, an accepted text would replace the reading; the old value
            // must survive even so.
            km->selectAll();
            // The count runs on over the rounds, so one refusal is seen as a rise by exactly one.
            const int hints = inputHintOf(km).count;
            way.put(*km, QString::fromUtf8(pasted));
            EXPECT_EQ(km->text(), "12345");
            // The refusal is told by a hint at the field and not by a message box.
            EXPECT_TRUE(told.asked().empty());
            EXPECT_EQ(inputHintOf(km).count, hints + 1);
            EXPECT_EQ(inputHintOf(km).text, "Dieses Feld nimmt nur Ziffern an.");
        }
    }
    ZTBoxAnswers told;
    km->selectAll();
    // Digits alone are accepted and replace the selected reading, and the request below has to
    // carry the new value.
    pasting::ctrlV(*km, "12400");
    EXPECT_TRUE(told.asked().empty());
    answerSave("7", "F7");
    ASSERT_TRUE(w->saveVehicle());
    EXPECT_EQ(recorded::at(saves(), 0).param("km"), "12400");
}

} // namespace
