// A new vehicle prefilled from the DAT data: what is asked, which path goes
// out, and how the reply fills the form.

#include "vehicles/vehiclefixture.h"

#include "core/credentials.h"
#include "support/restserver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <string>

namespace {

// Runs the import against a local test server: SetUp points the program's settings at it, import()
// scripts one reply and plays the user, and the static helpers read the filled form back by
// control name.
class DatImport : public VehicleTest {
protected:
    // The base class comes first here and last in TearDown, so the settings and the password are
    // written and cleared while its set-up is in force.
    void SetUp() override {
        VehicleTest::SetUp();
        // The CA file lets the program accept the test server's certificate; host, user and
        // password below complete what it needs to log in there.
        saveSetting(QStringLiteral("Options"), QStringLiteral("CAFile"), StandInServer::caFile());
        settingsStore().set(QStringLiteral("Server.Net"), rest.hostPort());
        settingsStore().set(QStringLiteral("User:Anmeldename"), QStringLiteral("u"));
        credentials().setPassword(QStringLiteral("p"));
    }
    void TearDown() override {
        // The password is kept outside this fixture, so it is cleared here and does not reach the
        // next test.
        credentials().clear();
        VehicleTest::TearDown();
    }
    // Types the number into the question and imports the reply given for it.
    Fahrzeugverwaltung *import(const std::string &reply, const QString &vin = "WDB9634031L123456",
                               int status = 200) {
        // Reply and answer must both be queued before the menu click, because the click asks for
        // the number and fetches the data. The tests read the form straight after import(), so the
        // whole exchange has to be over when the click returns.
        RestServer::Reply r;
        r.status = status;
        r.body = reply;
        // The number goes into the scripted path unescaped, which suits plain letters and digits.
        // Numbers with other characters are tested through the server's fallback instead.
        rest.script("GET", "/api/dat/vehicle/" + vin.toStdString(), r);
        Fahrzeugverwaltung *w = openWindow();
        answers.pushText(vin);
        w->toolbarMenuClick("addFromDAT");
        return w;
    }
    // Looks for a multi-line box first and then for a line edit, so callers need not know which
    // kind a control is. The name must belong to one of the two.
    static QString text(Fahrzeugverwaltung *w, const QString &name) {
        if (auto *area = w->findChild<QPlainTextEdit *>(name))
            return area->toPlainText();
        return w->findChild<QLineEdit *>(name)->text();
    }
    // QAbstractButton covers check boxes and radio buttons alike.
    static bool on(Fahrzeugverwaltung *w, const QString &name) {
        return w->findChild<QAbstractButton *>(name)->isChecked();
    }
    // Walks the 20 tread boxes, five axles with four wheels each, and returns the names of those
    // at "100". The order is fixed, va1 to ha3 and l1, l2, r1, r2 within an axle, and expected
    // lists must follow it because they are compared element by element. A box holding something
    // other than "-" or "100" fails the test, but the walk goes on.
    static QStringList treadsAt100(Fahrzeugverwaltung *w) {
        QStringList out;
        for (const char *axle : {"va1", "va2", "ha1", "ha2", "ha3"})
            for (const char *wheel : {"l1", "l2", "r1", "r2"}) {
                const QString name = QStringLiteral("reifen_%1_%2").arg(axle, wheel);
                const QString value = text(w, name);
                EXPECT_TRUE(value == u"-" || value == u"100") << name.toStdString();
                if (value == u"100")
                    out << name;
            }
        return out;
    }
    RestServer rest;
};

TEST_F(DatImport, MembersFillTheirControls) {
    // Mixes JSON numbers and strings on purpose: WheelBase comes as text and Length as a number,
    // and both must arrive as plain digits. OriginalPrice 98500.5 has to appear with a decimal
    // comma, and the make sits one level deeper, under "label".
    Fahrzeugverwaltung *w = import(R"({
        "equipment": "Retarder, Standklima", "OriginalPrice": 98500.5, "WheelBase": "3600",
        "Length": 5875, "Width": 2500, "Height": 3850, "PowerHp": 449, "PowerKw": 330,
        "Capacity": 12419, "NrOfGears": 12, "PermissableTotalWeight": 18000,
        "UnloadedWeight": 7400, "Payload": 10600, "TankVolume": 390, "ConstructionTime": "2022",
        "color": "weiss", "TrailerLoadBraked": 3500, "TrailerLoadUnbraked": 750,
        "make": {"label": "Mercedes-Benz"}, "EmissionClass": "EU6", "VehicleDoors": 2,
        "immobilizer": true, "metallic": false, "esp": true, "abs": true, "gps": "true",
        "intarder": true, "FuelMethod": "Diesel", "GearboxType": "automatic"})");
    // One import makes exactly one vehicle request.
    EXPECT_EQ(rest.requestsTo("/api/dat/vehicle/WDB9634031L123456").size(), 1u);
    const std::pair<const char *, const char *> expected[] = {
        {"idnr", "WDB9634031L123456"},
        {"ausstattung", "Retarder, Standklima"},
        {"netto", "98500,5"},
        {"radstand", "3600"},
        {"lang", "5875"},
        {"breit", "2500"},
        {"hoch", "3850"},
        {"ps", "449"},
        {"kw", "330"},
        {"hubraum", "12419"},
        {"gangzahl", "12"},
        {"gesgew", "18000"},
        {"leergew", "7400"},
        {"nutzlast", "10600"},
        {"tankvolumen", "390"},
        {"bj", "2022"},
        {"farbe", "weiss"},
        {"ahgebr", "3500"},
        {"ahungebr", "750"},
        {"hersteller", "Mercedes-Benz"},
        {"skl", "6"},
        {"anzahltueren", "2"},
        {"getriebeart", "Automatik"},
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(text(w, name), QString::fromUtf8(value)) << name;
    for (const char *box :
         {"Check8(6)", "Check8(3)", "Check8(4)", "Check8(13)", "Schaltung(1)", "kraftstoff(0)"})
        EXPECT_TRUE(on(w, box)) << box;
    // Only true counts: false and the text "true" leave the box.
    for (const char *box : {"Check8(2)", "Check8(7)", "Check8(5)"})
        EXPECT_FALSE(on(w, box)) << box;
    // Still a new vehicle.
    EXPECT_TRUE(w->toolbarKey("Speichern")->isEnabled());
    // Saving is possible and "Neu" is locked while the vehicle is new; it has no number of its own
    // yet, so fznr is empty.
    EXPECT_FALSE(w->toolbarKey("Neu")->isEnabled());
    EXPECT_EQ(text(w, "fznr"), "");
}

// The removal is case-sensitive and repeats: "5EUEU" loses both pairs and gives "5", "EURO 5"
// loses its first two letters and gives "RO 5", and "eu6" stays as it is.
TEST_F(DatImport, EmissionClassLosesEveryEUAndOnlyThat) {
    struct Case {
        const char *value;
        const char *skl;
    };
    for (const Case &c :
         {Case{"EU6", "6"}, Case{"EURO 5", "RO 5"}, Case{"eu6", "eu6"}, Case{"5EUEU", "5"}}) {
        Fahrzeugverwaltung *w = import(std::string(R"({"EmissionClass": ")") + c.value + "\"}");
        EXPECT_EQ(text(w, "skl"), c.skl) << c.value;
        w->closeWindow();
    }
}

// The count decides which rows are filled; the sizes of all five axles are in each reply of the
// table. With two axles the second size goes to reifengr_a3, the first rear row, and reifengr_a2
// stays empty; with four the rows run straight through, and a fifth goes to reifen_ha3_groesse.
// Each counted axle sets two treads to 100, so five axles give ten.
TEST_F(DatImport, AxlesSetTreadsAndSizesRowByRow) {
    struct Case {
        // Raw JSON text, so the table can hold the number 4 as well as the quoted word "zwei",
        // which is no count and fills nothing.
        const char *count;
        QStringList treads;
        std::vector<std::pair<const char *, const char *>> sizes;
    };
    const QString sizes = R"("OriginalTireSizeAxle1": "315/80 R22.5", "OriginalTireSizeAxle2": "A2",
        "OriginalTireSizeAxle3": "A3", "OriginalTireSizeAxle4": "A4", "OriginalTireSizeAxle5": "A5")";
    const Case cases[] = {
        {"0", {}, {{"reifengr_a1", ""}, {"reifengr_a3", ""}}},
        {"2",
         {"reifen_va1_l1", "reifen_va1_r1", "reifen_ha1_l2", "reifen_ha1_r1"},
         {{"reifengr_a1", "315/80 R22.5"},
          {"reifengr_a2", ""},
          {"reifengr_a3", "A2"},
          {"reifengr_a4", ""}}},
        {"4",
         {"reifen_va1_l1", "reifen_va1_r1", "reifen_va2_l1", "reifen_va2_r1", "reifen_ha1_l2",
          "reifen_ha1_r1", "reifen_ha2_l2", "reifen_ha2_r1"},
         {{"reifengr_a1", "315/80 R22.5"},
          {"reifengr_a2", "A2"},
          {"reifengr_a3", "A3"},
          {"reifengr_a4", "A4"},
          {"reifen_ha3_groesse", ""}}},
        {"5",
         {"reifen_va1_l1", "reifen_va1_r1", "reifen_va2_l1", "reifen_va2_r1", "reifen_ha1_l2",
          "reifen_ha1_r1", "reifen_ha2_l2", "reifen_ha2_r1", "reifen_ha3_l1", "reifen_ha3_r1"},
         {{"reifengr_a4", "A4"}, {"reifen_ha3_groesse", "A5"}}},
        {"\"zwei\"", {}, {{"reifengr_a1", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        Fahrzeugverwaltung *w = import(QStringLiteral(R"({"CountOfAxles": %1, %2})")
                                           .arg(QString::fromUtf8(c.count), sizes)
                                           .toStdString());
        EXPECT_EQ(treadsAt100(w), c.treads);
        for (const auto &[box, value] : c.sizes)
            EXPECT_EQ(text(w, box), QString::fromUtf8(value)) << box;
        w->closeWindow();
    }
    // No count at all: every tread box "-", no size written.
    Fahrzeugverwaltung *w = import(R"({"OriginalTireSizeAxle1": "A1"})");
    // The size in the reply is not enough by itself: without a count even the first axle stays
    // empty.
    EXPECT_TRUE(treadsAt100(w).isEmpty());
    EXPECT_EQ(text(w, "reifengr_a1"), "");
}

// "manual" and "automatic" are translated. Another text, such as "Manual" with a capital, selects
// option 2 and is copied as it is; an empty or missing one selects option 3 and leaves the text
// box alone.
TEST_F(DatImport, GearboxByExactWordAndFuelOnlyForDiesel) {
    struct Case {
        const char *member; // the JSON text after "GearboxType":, or none
        const char *option;
        const char *gearbox;
    };
    const Case cases[] = {
        {R"("manual")", "Schaltung(0)", "Manuell"}, {R"("automatic")", "Schaltung(1)", "Automatik"},
        {R"("Manual")", "Schaltung(2)", "Manual"},  {R"("")", "Schaltung(3)", "vorher"},
        {nullptr, "Schaltung(3)", "vorher"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.member ? c.member : "missing");
        // Carries its own trailing comma, so the JSON stays valid when the member is left out.
        const std::string member =
            c.member ? std::string(R"("GearboxType": )") + c.member + "," : std::string();
        Fahrzeugverwaltung *w = openWindow();
        // Another fuel is picked in a window that is closed before the import. The kraftstoff(0)
        // found afterwards shows that this pick does not carry over.
        w->findChild<QRadioButton *>("kraftstoff(3)")->setChecked(true);
        w->closeWindow();
        w = import("{" + member + R"("FuelMethod": "diesel"})");
        EXPECT_TRUE(on(w, c.option));
        // "diesel" selects nothing: the new vehicle's Diesel stays.
        EXPECT_TRUE(on(w, "kraftstoff(0)"));
        // "vorher" is a marker in the table and not a text of the form: the box keeps its earlier
        // content, which is empty for a new vehicle.
        if (QLatin1String(c.gearbox) != QLatin1String("vorher"))
            EXPECT_EQ(text(w, "getriebeart"), c.gearbox);
        else
            EXPECT_EQ(text(w, "getriebeart"), "");
        w->closeWindow();
    }
    // Fuel: only "Diesel" switches from another choice.
    Fahrzeugverwaltung *w = import(R"({"FuelMethod": "Benzin"})");
    // The second import in the same window starts a new vehicle again. That puts the fuel back to
    // kraftstoff(0), since "Benzin" itself selects nothing.
    w->findChild<QRadioButton *>("kraftstoff(1)")->setChecked(true);
    answers.pushText("WDB9634031L123456");
    w->toolbarMenuClick("addFromDAT");
    EXPECT_TRUE(on(w, "kraftstoff(0)")); // the new vehicle's own start
}

// With both flags true klima(2) is on and klima(1) off, so the more specific flag decides.
TEST_F(DatImport, BothAirConditionersLeaveTheAutomaticOne) {
    Fahrzeugverwaltung *w = import(
        R"({"airConditioner": true, "automaticAirConditioner": true, "trailerHitch": true})");
    EXPECT_TRUE(on(w, "klima(2)"));
    EXPECT_FALSE(on(w, "klima(1)"));
    EXPECT_TRUE(on(w, "ahk(3)"));
}

TEST_F(DatImport, FailureCancelAndHostileNumbers) {
    // A failing reply: the message, the number stays.
    Fahrzeugverwaltung *w = import(R"({"message": "kaputt"})", "WDB1", 500);
    const std::vector<QString> texts = answers.texts();
    // back() on an empty list is undefined, so the test has to stop here if no message came.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Beim Abruf der Daten von DAT trat ein Fehler auf");
    ASSERT_FALSE(answers.asked().empty());
    EXPECT_EQ(answers.asked().back().title, "Fehler");
    EXPECT_EQ(text(w, "idnr"), "WDB1");
    EXPECT_EQ(text(w, "kw"), "");
    w->closeWindow();

    // Cancel: a new vehicle without number, nothing asked of the server.
    answers.clear();
    // Taken before the cancel, because the failed import above has already used the server; the
    // later comparison shows that not even a login was made.
    const int tokens = rest.tokenRequests();
    w = openWindow();
    answers.pushCancel();
    w->toolbarMenuClick("addFromDAT");
    // Exactly one box: the question itself, with no error message after the cancel.
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].kind, ZTBoxRequest::Kind::Input);
    EXPECT_EQ(answers.asked()[0].title, "Fahrgestellnummer");
    EXPECT_EQ(answers.asked()[0].text,
              "Bitte geben Sie die Fahrgestellnummer ein, um Daten von DAT abzurufen");
    EXPECT_EQ(text(w, "idnr"), "");
    EXPECT_TRUE(w->toolbarKey("Speichern")->isEnabled());
    EXPECT_TRUE(w->findChild<QLineEdit *>("fznr")->isReadOnly());
    EXPECT_EQ(rest.tokenRequests(), tokens);
    // The bare path is what a request with an empty number would use.
    EXPECT_TRUE(rest.requestsTo("/api/dat/vehicle/").empty());
    w->closeWindow();

    // Whatever is typed stays one segment of the path.
    struct Case {
        const char *vin;
        const char *target;
    };
    const Case cases[] = {
        {"../../kunden/1", "/api/dat/vehicle/%2E%2E%2F%2E%2E%2Fkunden%2F1"},
        {"WDB?x=1#y", "/api/dat/vehicle/WDB%3Fx%3D1%23y"},
        {"..", "/api/dat/vehicle/%2E%2E"},
        {"WDB 1", "/api/dat/vehicle/WDB%201"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.vin);
        // Answers paths that were not scripted, so a wrongly built path still gets a reply and
        // shows up in the comparison below.
        rest.server().fallback([](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"({"color": "rot"})", "application/json");
        });
        w = openWindow();
        answers.pushText(QString::fromUtf8(c.vin));
        w->toolbarMenuClick("addFromDAT");
        // The path, and no query after it.
        QStringList paths;
        // The record also holds requests of earlier rounds and other calls, hence contains() below
        // and not an exact list.
        for (const RecordedRequest &q : rest.server().requests()) {
            // The raw target still has its escapes. An unescaped "WDB?x=1" would be split here
            // into a path ending in WDB and the query "x=1".
            paths << QString::fromStdString(q.rawTarget).section(u'?', 0, 0);
            EXPECT_EQ(QString::fromStdString(q.rawTarget).section(u'?', 1), "");
        }
        EXPECT_TRUE(paths.contains(QString::fromUtf8(c.target))) << paths.join(' ').toStdString();
        w->closeWindow();
    }
}

} // namespace
