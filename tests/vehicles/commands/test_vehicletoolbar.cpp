// The toolbar keys of the vehicle window: the windows of other areas, the
// server pages and the data sheet, each with its guard.

#include "vehicles/vehiclefixture.h"

#include "shell/haupt_services.h"

#include <QAction>
#include <QLineEdit>

#include <functional>

namespace {

// Clicks toolbar keys on a form whose id and number boxes are filled by hand and records what
// leaves the window. There are two recorders: webModules takes requests for server pages through
// the shell's hook, and calls takes operations of other windows registered by record(). The tests
// then vary id and number one at a time, because each key has its own rule about which of them it
// needs.
class VehicleToolbar : public VehicleTest {
protected:
    // The hook stores the request and returns an empty string in place of showing a page.
    void SetUp() override {
        VehicleTest::SetUp();
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            webModules.push_back(r);
            return QString();
        });
    }
    // The hook holds a pointer to this fixture, so it has to go before the fixture does.
    void TearDown() override {
        shell::setWebModuleHookForTests({});
        VehicleTest::TearDown();
    }
    // The window with a vehicle number and id as the form shows them.
    Fahrzeugverwaltung *shown(const QString &id, const QString &number) {
        // Nothing is loaded from the server. That allows states such as a number without an id,
        // which the print test needs.
        Fahrzeugverwaltung *w = openWindow();
        w->findChild<QLineEdit *>("id")->setText(id);
        w->findChild<QLineEdit *>("fznr")->setText(number);
        return w;
    }
    // Registers the operation and records what it gets.
    void record(const char *window, const char *operation, windows::ArgKind kind) {
        // The function keeps the two pointers and not copies of the texts, so window and operation
        // must outlive the registration. The string literals of the case table do.
        windows::registerOperation(
            QString::fromLatin1(window), QString::fromLatin1(operation), kind,
            [this, window, operation](const Variant &arg) {
                // A call of addNewRepair with id 4711 is noted as "reparatur.addNewRepair(4711)".
                calls << QStringLiteral("%1.%2(%3)").arg(window, operation, arg.toString());
            });
    }
    // Filled by the hook from SetUp in the order of the clicks. Tests empty it between steps.
    std::vector<shell::WebModuleRequest> webModules;
    QStringList calls;
};

// Clicks each key in four states: number and id present, number empty, id empty, and no window
// registered for the operation.
TEST_F(VehicleToolbar, KeysCallTheWindowsOfOtherAreasWithTheVehicle) {
    using windows::ArgKind;
    struct Case {
        const char *key;
        const char *window;
        const char *operation;
        // The kind decides what an empty id does: an Id operation is not called, while a Text
        // operation can be called with an empty text.
        ArgKind kind;
        bool needsNumber; // nothing while the vehicle number is empty
        bool needsId;     // nothing while the id is empty
    };
    // mietvertrag and mietangebot depend on the number and Angebot on the id. The other four rows
    // set neither flag.
    const Case cases[] = {
        {"reptool", "reparatur", "addNewRepair", ArgKind::Id, false, false},
        {"reserv", "Reservierung", "res_neu", ArgKind::Id, false, false},
        {"disposition", "Disposition", "change_car", ArgKind::Id, false, false},
        {"mietvertrag", "Mietneu", "makemietvertrag", ArgKind::Id, true, false},
        {"Angebot", "new:verkaufAngebot", "newAngebot", ArgKind::Text, false, true},
        {"Kaufvertrag", "new:Kaufneu", "makeKaufvertrag", ArgKind::Text, false, false},
        {"mietangebot", "new:Mietangebot", "createMietangebot", ArgKind::Text, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Just the one operation of this round is registered, so a key that calls another window
        // leaves calls empty and fails.
        windows::clearRegistry();
        record(c.window, c.operation, c.kind);
        calls.clear();
        Fahrzeugverwaltung *w = shown("4711", "F4711");
        w->toolbarClick(QString::fromUtf8(c.key));
        EXPECT_EQ(calls, QStringList{QStringLiteral("%1.%2(4711)").arg(c.window, c.operation)});

        calls.clear();
        // The id is still 4711 here, so a key that stays silent does so because of the number.
        w->findChild<QLineEdit *>("fznr")->clear();
        w->toolbarClick(QString::fromUtf8(c.key));
        EXPECT_EQ(calls.size(), c.needsNumber ? 0 : 1);

        calls.clear();
        // The number is put back before the id is emptied, which keeps it to one change at a time.
        w->findChild<QLineEdit *>("fznr")->setText("F4711");
        w->findChild<QLineEdit *>("id")->clear();
        w->toolbarClick(QString::fromUtf8(c.key));
        // An id operation refuses the empty id itself; a text one gets "".
        const bool called = !c.needsId && c.kind == ArgKind::Text;
        EXPECT_EQ(calls, called ? QStringList{QStringLiteral("%1.%2()").arg(c.window, c.operation)}
                                : QStringList());

        // Not built yet: the user is told so.
        windows::clearRegistry();
        // Drops boxes the earlier clicks may have raised, so the one counted below comes from the
        // next click.
        answers.clear();
        w->findChild<QLineEdit *>("id")->setText("4711");
        w->toolbarClick(QString::fromUtf8(c.key));
        ASSERT_EQ(answers.asked().size(), 1u);
        // The text ends with the tooltip of the key, which names the function the user asked for.
        EXPECT_EQ(answers.asked()[0].text, "Diese Funktion ist noch nicht verfügbar.\r\n" +
                                               w->toolbarKey(QString::fromUtf8(c.key))->toolTip());
        w->closeWindow();
    }
}

TEST_F(VehicleToolbar, KeysShowTheServerPagesOfTheVehicle) {
    struct Case {
        const char *key;
        const char *module;
        const char *action;
        const char *params;
        const char *title;
        bool modal;
        bool shared;
        bool needsId;
    };
    // The id travels under different names: id_fahrzeug for most keys, object_id together with
    // object for notices and documents, and plain id for admin.
    const Case cases[] = {
        {"mietpreise", "MietpreiseController", "doShow", "id_fahrzeug=4711",
         "Mietpreise zu Fahrzeug F4711", false, true, false},
        {"fzcheck", "fahrzeuge", "doGetChecklistForm", "id_fahrzeug=4711", "Fahrzeug-Checkliste",
         true, true, true},
        {"notices", "NoticesController", "doShow", "object=fahrzeuge&object_id=4711",
         "Notizen zu Fahrzeug F4711", true, true, true},
        {"documents", "DocumentsController", "doShow", "object=fahrzeuge&object_id=4711",
         "Dokumente zu Fahrzeug F4711", true, true, true},
        {"toolbar_telematik", "TelematicController", "showDaten", "id_fahrzeug=4711",
         "Telematik-Daten Fahrzeug F4711", true, false, false},
        {"admin", "Fahrzeuge", "doAdminFunctions", "id=4711",
         "Erweiterte Funktionen zu Fahrzeug F4711", true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        Fahrzeugverwaltung *w = shown("4711", "F4711");
        webModules.clear();
        w->toolbarClick(QString::fromUtf8(c.key));
        // The second click has to send the same request again, whether or not the window is a
        // shared one.
        w->toolbarClick(QString::fromUtf8(c.key));
        ASSERT_EQ(webModules.size(), 2u);
        for (const shell::WebModuleRequest &r : webModules) {
            EXPECT_EQ(r.module, c.module);
            EXPECT_EQ(r.action, c.action);
            EXPECT_EQ(r.params, c.params);
            EXPECT_EQ(r.title, QString::fromUtf8(c.title));
            EXPECT_EQ(r.modal, c.modal);
            // The shared window each time, or a new one each click.
            EXPECT_EQ(r.sharedWindow, c.shared);
            EXPECT_EQ(r.widthTwips, 0);
            EXPECT_EQ(r.heightTwips, 0);
        }
        webModules.clear();
        // Three keys, mietpreise, toolbar_telematik and admin, still ask for their page without an
        // id.
        w->findChild<QLineEdit *>("id")->clear();
        w->toolbarClick(QString::fromUtf8(c.key));
        EXPECT_EQ(webModules.size(), c.needsId ? 0u : 1u);
        // Anything but an id never reaches an address.
        webModules.clear();
        // Pasted into the parameters as it stands, this text would add one of its own, as in
        // "id_fahrzeug=4711&object=x". Even the keys that accept an empty id have to refuse it.
        w->findChild<QLineEdit *>("id")->setText("4711&object=x");
        w->toolbarClick(QString::fromUtf8(c.key));
        EXPECT_TRUE(webModules.empty());
        w->closeWindow();
    }
}

TEST_F(VehicleToolbar, PrintAsksForTheDataSheetOnlyWithAVehicle) {
    // An error is answer enough, since the test looks at the requests and not at a printed sheet.
    service.on("fahrzeuge", "doGetFahrzeugPrintData", ztreply::error(5, QStringLiteral("Test")));
    // The number alone does not identify a vehicle for the print: without the id no request goes
    // out.
    Fahrzeugverwaltung *w = shown("", "F4711");
    w->toolbarClick("Drucken");
    EXPECT_EQ(requestsOf("doGetFahrzeugPrintData"), 0u);
    w->findChild<QLineEdit *>("id")->setText("4711");
    w->toolbarClick("Drucken");
    ASSERT_EQ(requestsOf("doGetFahrzeugPrintData"), 1u);
    EXPECT_EQ(service.last().param("id"), "4711");
}

TEST_F(VehicleToolbar, KeysWithoutAnActionDoNothing) {
    Fahrzeugverwaltung *w = shown("4711", "F4711");
    // Opening the window may have sent requests already, so the count is compared with this value
    // and not with zero.
    const size_t before = service.count();
    // The last key does not exist in the toolbar, and the click has to accept that quietly.
    for (const char *key : {"schadentool", "Suchenbox", "Suchenbox2", "gibtsnicht"})
        w->toolbarClick(QString::fromUtf8(key));
    w->toolbarMenuClick("andererEintrag");
    EXPECT_EQ(service.count(), before);
    EXPECT_TRUE(webModules.empty());
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(w->findChild<QLineEdit *>("fznr")->text(), "F4711");
}

} // namespace
