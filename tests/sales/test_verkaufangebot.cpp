/*
 * Drives the verkaufAngebot window from a new offer to the saved and printed one, and through
 * showing a stored offer. Pickers are answered from texts the fixture sets before the click, and
 * controller calls from replies given to service.on, where a later reply for the same action
 * replaces the earlier one. The window moves between the modes "new", "edit" and "show", which
 * decide what buttons are visible and where they stand. Vehicle rows keep their index for the life
 * of the window, and that index links the controls, the parameters of a save and the detail ids in
 * the reply.
 */
#include "sales_fixture.h"

#include "net/binding.h"
#include "net/module4_rights.h"
#include "platform/registry/registry.h"
#include "print/pdfprinter.h"
#include "sales/registration.h"
#include "sales/verkaufangebot.h"
#include "support/layoutcheck.h"
#include "support/recorded.h"

#include <gmock/gmock.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// The order in which a save sends its header. rowParams compares against it and cuts off 13
// parameters, and the header test takes the first 13, so a change in length has to be made there
// too.
const QStringList kHeaderNames = {
    "angebotsnr", "datum",          "kdnr",     "ansprechpartner", "anmerkung",
    "id_mandant", "id_mitarbeiter", "kunde",    "strasse",         "plz",
    "ort",        "land",           "freiekdnr"};

// Fixture for the offer window. The helpers are public because the case tables call them through
// an OfferTest pointer; from a test body, which is a class derived from this one, protected
// members could not be reached that way.
class OfferTest : public SalesTest {
public:
    // Sets the session's tenant, 3 with its name, a save that succeeds, and an empty picture
    // folder. Tests that want a failing save replace the handler.
    void SetUp() override {
        SalesTest::SetUp();
        settingsStore().set(QStringLiteral("Mandant:mandantid"), Variant("3"));
        settingsStore().set(QStringLiteral("Mandant:mandant"), Variant("Muster Vermietung GmbH"));
        // The reply is worked out from each request, because the detail ids depend on the rows
        // that were sent.
        service.on("VerkaufsangebotController", "doSaveVerkaufsangebot",
                   [this](const ClientRequest &r) { return saveReply(r); });
        saveSetting(QStringLiteral("Bilder"), QStringLiteral("Path"), pictures.path());
    }
    void TearDown() override {
        // The folder is deleted with the fixture, so the setting that points to it must not
        // outlive the test.
        deleteSetting(QStringLiteral("Bilder"));
        SalesTest::TearDown();
    }

    // Offer 5001; every row sent gets the detail id 900 + its index.
    std::string saveReply(const ClientRequest &r) {
        std::vector<ztreply::Row> rows;
        for (const QString &name : r.names()) {
            // One id_truck parameter per row, so counting these gives each row once however many
            // other parameters it has.
            if (!name.startsWith(u"id_truck["))
                continue;
            // Drops the nine characters "id_truck[" and the closing bracket: "id_truck[12]"
            // becomes "12", and the detail id 912.
            const QString index = name.mid(9).chopped(1);
            // The index goes back with the id, as a window that matched by position would mix rows
            // up once one is removed. For the rows 0, 2 and 3 the ids are 900, 902 and 903.
            rows.push_back({{"angebotsnr", "5001"},
                            {"index", index},
                            {"id_detail", QString::number(900 + index.toInt())}});
        }
        return ztreply::rows(rows);
    }

    // Without a vehicle the window opens with an unfilled template row; with one, that row is
    // filled at once.
    verkaufAngebot *newOffer(std::optional<qint64> truck = std::nullopt) {
        verkaufAngebot *w = verkaufAngebot::create();
        w->newAngebot(truck);
        return w;
    }
    void pickVehicle(verkaufAngebot *w, int id) {
        // Both %1 are replaced by the same id: 78 gives "F-1078#MAN#78". It must be set before the
        // click that opens the picker.
        vehicleAnswer = QStringLiteral("F-10%1#MAN#%1").arg(id);
        button(w, "select_truck")->click();
    }
    void pickCustomer(verkaufAngebot *w, const char *kdnr = "10042") {
        // Stays set until it is changed, so a later click on the button picks the same customer
        // again.
        customerAnswer = QStringLiteral("%1#Spedition Nord").arg(QString::fromLatin1(kdnr));
        button(w, "btn_select_kunde")->click();
    }
    // Takes the row's fixed index, not its place on the screen; after a removal the two differ.
    static void removeRow(verkaufAngebot *w, int i) {
        button(w, arrayName("btn_truck_remove", i))->click();
    }
    // Reads the requests anew on each call, so it includes a save made just before.
    std::vector<ClientRequest> saves() const {
        return requestsOf("VerkaufsangebotController", "doSaveVerkaufsangebot");
    }
    // The save's parameters after the 13 of the header.
    static QStringList rowParams(const ClientRequest &r) {
        QStringList out = sent(r);
        // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT. The
        // loop and mid() cope with a shorter list.
        EXPECT_GE(out.size(), 13);
        QStringList names;
        for (int i = 0; i < 13 && i < out.size(); ++i)
            names << recorded::at(out, i).section(u'=', 0, 0);
        EXPECT_EQ(names, kHeaderNames);
        return out.mid(13);
    }
    // Builds the expected parameters from index, detail id and vehicle. The fixture's vehicles
    // cost their id times a thousand, so 77 gives "77000"; the notice stays empty.
    static QStringList rowsOf(std::initializer_list<std::tuple<int, const char *, int>> rows) {
        QStringList out;
        for (const auto &[i, detail, truck] : rows) {
            const QString n = QString::number(i);
            out << "id_angebot_detail[" + n + "]=" + QString::fromLatin1(detail)
                << "id_truck[" + n + "]=" + QString::number(truck)
                << "price[" + n + "]=" + QString::number(truck) + "000"
                << "notice[" + n + "]=";
        }
        return out;
    }
    // Returns the distance from the left edge of Frame1 in pixels, as mapTo does. Callers convert
    // their expected twips to pixels before they compare.
    static int leftTwips(QWidget *w) {
        const QWidget *band = w->window()->findChild<QWidget *>(QStringLiteral("Frame1"));
        return w->mapTo(band, QPoint(0, 0)).x();
    }
    // The background behind the text, which is where the badges show their colour.
    static QColor base(QWidget *w) { return w->palette().color(QPalette::Base); }

    // Deleted in its destructor, which runs after TearDown.
    QTemporaryDir pictures;
};

// Rows 0 to 3 hold 77, 78, 79 and 80. After row 1 is removed the save sends 0, 2 and 3, with a gap
// rather than renumbered.
TEST_F(OfferTest, SaveSendsTheVisibleRowsByTheirIndex) {
    QPointer<verkaufAngebot> w = newOffer(77);
    pickVehicle(w, 78);
    pickVehicle(w, 79);
    pickVehicle(w, 80);
    removeRow(w, 1);
    pickCustomer(w);
    button(w, "btn_save")->click();
    ASSERT_EQ(saves().size(), 1u);
    // The detail ids are empty because nothing has been stored yet.
    EXPECT_EQ(rowParams(recorded::at(saves(), 0)), rowsOf({{0, "", 77}, {2, "", 79}, {3, "", 80}}));
    EXPECT_EQ(recorded::at(saves(), 0).param("angebotsnr"), "");
    // The number from the reply goes into the box; from then on a save updates this offer.
    EXPECT_EQ(text(w, "angebotsnr"), "5001");
    EXPECT_EQ(w->mode(), "edit");

    // The second save updates the stored details; a row added since is new.
    pickVehicle(w, 78);
    button(w, "btn_save")->click();
    ASSERT_EQ(saves().size(), 2u);
    EXPECT_EQ(recorded::at(saves(), 1).param("angebotsnr"), "5001");
    const std::vector<int> rows = w->visibleRows();
    ASSERT_EQ(rows.size(), 4u);
    const int added = rows.back();
    EXPECT_NE(added, 1) << "a removed row's index was taken again";
    // The stored rows now carry the ids from the first reply, and the added one has none, which
    // marks it as new.
    EXPECT_EQ(rowParams(recorded::at(saves(), 1)),
              rowsOf({{0, "900", 77}, {2, "902", 79}, {3, "903", 80}, {added, "", 78}}));
}

// The tenant and clerk boxes show names, but their tags 3 and 4711 are sent. Street and house
// number go out as one value, and kunde joins the name and the customer number.
TEST_F(OfferTest, HeaderGoesInItsOrderWithTheIdBoxesTags) {
    QPointer<verkaufAngebot> w = newOffer(77);
    pickCustomer(w);
    edit(w, "ansprechpartner")->setText("Frau Kurz");
    w->findChild<PlainTextEdit *>("anmerkung")->setText("Bis Monatsende");
    button(w, "btn_save")->click();
    ASSERT_EQ(saves().size(), 1u);
    const QStringList header = sent(recorded::at(saves(), 0)).mid(0, 13);
    EXPECT_EQ(header,
              (QStringList{"angebotsnr=", "datum=" + QDate::currentDate().toString(Qt::ISODate),
                           "kdnr=10042", "ansprechpartner=Frau Kurz", "anmerkung=Bis Monatsende",
                           "id_mandant=3", "id_mitarbeiter=4711", "kunde=Spedition Nord 10042",
                           "strasse=Hafenstr. 12", "plz=20457", "ort=Hamburg", "land=D",
                           "freiekdnr=K-10042"}));
}

// The customer is checked before the vehicles, so an offer that lacks both asks for the customer
// alone. A stopped save sends nothing and leaves the mode at "new".
TEST_F(OfferTest, SaveChecksStopBeforeAnythingIsSent) {
    struct Case {
        const char *what;
        std::function<void(OfferTest *, verkaufAngebot *)> prepare;
        const char *prompt;
        const char *title;
    } cases[] = {
        {"no customer", [](OfferTest *, verkaufAngebot *) {}, "Bitte wählen Sie einen Kunden aus.",
         "Bitte Kunde wählen."},
        {"no customer and no vehicle", [](OfferTest *, verkaufAngebot *w) { removeRow(w, 0); },
         "Bitte wählen Sie einen Kunden aus.", "Bitte Kunde wählen."},
        {"the template row removed",
         [](OfferTest *t, verkaufAngebot *w) {
             t->pickCustomer(w);
             removeRow(w, 0);
         },
         "Bitte wählen Sie mindestens ein Fahrzeug aus.", "Bitte Fahrzeug wählen."},
        {"the template row never filled",
         [](OfferTest *t, verkaufAngebot *w) {
             // Vehicle 78 fills the unfilled template, row 0, and adds no second row. Removing row
             // 0 therefore leaves the offer without a visible vehicle.
             t->pickCustomer(w);
             t->pickVehicle(w, 78);
             removeRow(w, 0); // 78 went into the template
         },
         "Bitte wählen Sie mindestens ein Fahrzeug aus.", "Bitte Fahrzeug wählen."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<verkaufAngebot> w = newOffer();
        c.prepare(this, w);
        // Made after the preparation, so that it holds the boxes of the save alone.
        ZTBoxAnswers boxes;
        button(w, "btn_save")->click();
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, c.prompt);
        EXPECT_EQ(boxes.asked()[0].title, c.title);
        EXPECT_TRUE(saves().empty());
        EXPECT_EQ(w->mode(), "new");
        // Each case works on a window of its own.
        w->closeWindow();
    }
    // An empty template is no vehicle even while it is shown.
    QPointer<verkaufAngebot> w = newOffer();
    pickCustomer(w);
    ZTBoxAnswers boxes;
    button(w, "btn_save")->click();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"Bitte wählen Sie mindestens ein Fahrzeug aus."});
    EXPECT_TRUE(saves().empty());
}

// A save counts as done when the reply brings an offer number. An error, a reply without the
// number and a reply without rows all leave the mode and what was typed unchanged.
TEST_F(OfferTest, AFailedSaveKeepsModeAndInput) {
    struct Case {
        const char *what;
        std::string reply;
    } cases[] = {
        {"error reply", ztreply::error(3, QStringLiteral("Speichern fehlgeschlagen"))},
        {"no number in the reply", ztreply::rows({{{"index", "0"}, {"id_detail", "900"}}})},
        {"no rows at all", ztreply::emptyData()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the handler from SetUp for the rest of the test.
        service.on("VerkaufsangebotController", "doSaveVerkaufsangebot", c.reply);
        QPointer<verkaufAngebot> w = newOffer(77);
        pickCustomer(w);
        edit(w, arrayName("truck_price", 0).toLatin1())->setText("71.500,00");
        ZTBoxAnswers boxes;
        button(w, "btn_save")->click();
        EXPECT_EQ(w->mode(), "new");
        EXPECT_EQ(text(w, "angebotsnr"), "");
        EXPECT_EQ(text(w, "kdnr"), "10042");
        EXPECT_EQ(text(w, "truck_price(0)"), "71.500,00");
        // The second reply does carry a detail id of 900, but without an offer number it must not
        // reach the row.
        EXPECT_EQ(text(w, "angebot_detail_id(0)"), "");
        // isVisibleTo asks about the button within its window, so the answer does not depend on
        // whether the window itself is on the screen.
        EXPECT_FALSE(button(w, "btn_print")->isVisibleTo(w));
        w->closeWindow();
    }
    EXPECT_THAT(shown.errors, ::testing::SizeIs(1)); // the error reply's own window
}

TEST_F(OfferTest, NoServerShowsTheErrorWindowAndKeepsTheOffer) {
    QPointer<verkaufAngebot> w = newOffer(77);
    pickCustomer(w);
    // Called after the customer was picked, so the save is the first step to meet the missing
    // server.
    serverGone();
    button(w, "btn_save")->click();
    EXPECT_FALSE(shown.errors.empty());
    EXPECT_EQ(w->mode(), "new");
    EXPECT_EQ(text(w, "kdnr"), "10042");
    EXPECT_EQ(text(w, "truck_id(0)"), "77");
}

// The toolbar stands in steps of 750 twips from 150: save, print, notes, documents. A new offer
// shows the save button alone; after the first save the other three join it, and the rows get
// their finance buttons.
TEST_F(OfferTest, ModesPlaceTheToolbarAsTheTable) {
    QPointer<verkaufAngebot> w = newOffer(77);
    const auto at = [&](const char *name) { return leftTwips(button(w, name)); };
    const auto px = [](int twips) { return Module4::twipsToPixelX(twips); };
    EXPECT_EQ(w->mode(), "new");
    EXPECT_TRUE(button(w, "btn_save")->isVisible());
    // One pixel of tolerance, because twips do not convert to whole pixels evenly.
    EXPECT_NEAR(at("btn_save"), px(150), 1);
    for (const char *hidden : {"btn_print", "btn_notes", "btn_documents"})
        EXPECT_FALSE(button(w, hidden)->isVisible()) << hidden;
    EXPECT_FALSE(edit(w, "num_notices")->isVisible());
    EXPECT_FALSE(button(w, "btn_truck_finance(0)")->isVisible());

    pickVehicle(w, 78);
    pickCustomer(w);
    button(w, "btn_save")->click();
    ASSERT_EQ(w->mode(), "edit");
    const std::pair<const char *, int> lefts[] = {
        {"btn_save", 150}, {"btn_print", 900}, {"btn_notes", 1650}, {"btn_documents", 2400}};
    for (const auto &[name, left] : lefts) {
        EXPECT_TRUE(button(w, name)->isVisible()) << name;
        EXPECT_NEAR(at(name), px(left), 1) << name;
    }
    // A badge stands 480 twips to the right of the left edge of its button.
    EXPECT_NEAR(leftTwips(edit(w, "num_notices")), px(1650 + 480), 1);
    EXPECT_NEAR(leftTwips(edit(w, "num_documents")), px(2400 + 480), 1);
    for (const int i : w->visibleRows()) {
        EXPECT_TRUE(button(w, arrayName("btn_truck_finance", i))->isVisible()) << i;
        EXPECT_TRUE(button(w, arrayName("btn_truck_remove", i))->isVisible()) << i;
    }
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
}

// A shown offer is filled from two requests, head and details, and cannot be changed: save,
// pickers and remove buttons are hidden.
TEST_F(OfferTest, ShowLoadsHeadAndRowsInShowMode) {
    service.on("VerkaufsangebotController", "doGetVerkaufsangebot",
               ztreply::rows({{{"angebotsnr", "5001"},
                               {"datum", "2026-11-02"},
                               {"id_mandant", "3"},
                               {"mandant_label", "Muster Vermietung GmbH"},
                               {"id_mitarbeiter", "4711"},
                               {"mitarbeiter_label", "Dora Demo"},
                               {"kdnr", "10042"},
                               {"kunde", "Spedition Nord"},
                               {"num_notices", "3"},
                               {"num_documents", "0"}}}));
    // The second row leaves out number, make, model and type; a row with missing fields must still
    // load.
    service.on(
        "VerkaufsangebotController", "doGetVerkaufsangebotDetails",
        ztreply::rows({{{"id", "901"},
                        {"id_truck", "77"},
                        {"fznr", "F-1077"},
                        {"hersteller", "MAN"},
                        {"modell", "TGX"},
                        {"typ", "18.440"},
                        {"price", "71500"},
                        {"notice", "mit Plane"}},
                       {{"id", "902"}, {"id_truck", "78"}, {"price", "42000"}, {"notice", ""}}}));
    QPointer<verkaufAngebot> w = verkaufAngebot::create();
    ASSERT_TRUE(w->showAngebot("5001"));
    EXPECT_EQ(
        recorded::at(requestsOf("VerkaufsangebotController", "doGetVerkaufsangebotDetails"), 0)
            .param("angebotsnr"),
        "5001");
    EXPECT_EQ(w->mode(), "show");
    // The label goes into the box and the id into its tag, the same split a save depends on.
    EXPECT_EQ(edit(w, "id_mandant")->text(), "Muster Vermietung GmbH");
    EXPECT_EQ(controlTag(edit(w, "id_mandant")), "3");
    EXPECT_EQ(edit(w, "id_mitarbeiter")->text(), "Dora Demo");
    EXPECT_EQ(controlTag(edit(w, "id_mitarbeiter")), "4711");
    EXPECT_EQ(w->visibleRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(text(w, "truck_id(0)"), "77");
    EXPECT_EQ(text(w, "angebot_detail_id(0)"), "901");
    EXPECT_EQ(text(w, "truck_price(0)"), "71500");
    EXPECT_EQ(w->findChild<PlainTextEdit *>("truck_notice(0)")->text(), "mit Plane");
    // Put together from hersteller, modell and typ.
    EXPECT_EQ(text(w, "truck_modell(0)"), "MAN TGX 18.440");
    EXPECT_EQ(text(w, "angebot_detail_id(1)"), "902");
    for (const char *hidden : {"btn_save", "btn_select_kunde", "select_truck", "bntDateSelect",
                               "btn_truck_remove(0)", "btn_truck_remove(1)"})
        EXPECT_FALSE(button(w, hidden)->isVisible()) << hidden;
    const auto px = [](int twips) { return Module4::twipsToPixelX(twips); };
    // Without the save button the others move up one step: print from 900 to 150 and documents
    // from 2400 to 1650.
    EXPECT_NEAR(leftTwips(button(w, "btn_print")), px(150), 1);
    EXPECT_NEAR(leftTwips(button(w, "btn_documents")), px(1650), 1);
    // Rows filled while the offer has a number offer their finance page.
    EXPECT_TRUE(button(w, "btn_truck_finance(1)")->isVisible());

    button(w, "btn_truck_finance(1)")->click();
    ASSERT_EQ(webModules.size(), 1u);
    EXPECT_EQ(recorded::at(webModules, 0).module, "VerkaufsangebotController");
    EXPECT_EQ(recorded::at(webModules, 0).action, "doShowFinance");
    // The detail id 902 is sent, not the vehicle's 78.
    EXPECT_EQ(recorded::at(webModules, 0).params, "id=902");
    EXPECT_EQ(recorded::at(webModules, 0).title, "Finanzierung zu Angebot 5001");
    EXPECT_TRUE(recorded::at(webModules, 0).modal);
    EXPECT_TRUE(recorded::at(webModules, 0).sharedWindow);
    button(w, "btn_notes")->click();
    button(w, "btn_documents")->click();
    ASSERT_EQ(webModules.size(), 3u);
    EXPECT_EQ(recorded::at(webModules, 1).module, "NoticesController");
    EXPECT_EQ(recorded::at(webModules, 1).params, "object=verkaufsangebot&object_id=5001");
    EXPECT_EQ(recorded::at(webModules, 1).title, "Notizen zu Angebot 5001");
    EXPECT_EQ(recorded::at(webModules, 2).module, "DocumentsController");
    EXPECT_EQ(recorded::at(webModules, 2).title, "Dokumente zu Angebot 5001");
}

// Either half missing is enough to give up: showAngebot returns false, shows one message and
// closes the window.
TEST_F(OfferTest, AnOfferThatDoesNotLoadSaysSoAndCloses) {
    const ztreply::Row head = {{"angebotsnr", "5001"}, {"kdnr", "10042"}};
    struct Case {
        const char *what;
        std::string head, details;
    } cases[] = {
        {"details without rows", ztreply::rows({head}), ztreply::emptyData()},
        {"no head", ztreply::emptyData(), ztreply::rows({{{"id", "1"}, {"id_truck", "77"}}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        service.on("VerkaufsangebotController", "doGetVerkaufsangebot", c.head);
        service.on("VerkaufsangebotController", "doGetVerkaufsangebotDetails", c.details);
        ZTBoxAnswers boxes;
        QPointer<verkaufAngebot> w = verkaufAngebot::create();
        EXPECT_FALSE(w->showAngebot("5001"));
        EXPECT_EQ(boxes.texts(),
                  std::vector<QString>{"Es trat ein Fehler beim Laden der Daten auf"});
        ASSERT_FALSE(boxes.asked().empty());
        EXPECT_EQ(boxes.asked()[0].title, "Fehler");
        // A window closed with deleteLater would otherwise stay until an event loop runs. This
        // delivers the pending deletions at once, and the QPointer turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
}

// Date, tenant and clerk are filled in without any input. The single visible row is the unfilled
// template, not a vehicle.
TEST_F(OfferTest, NewOfferStartsFromTheSession) {
    QPointer<verkaufAngebot> w = newOffer();
    EXPECT_EQ(text(w, "datum"), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(controlTag(edit(w, "id_mandant")), "3");
    EXPECT_EQ(text(w, "id_mandant"), "Muster Vermietung GmbH");
    EXPECT_EQ(controlTag(edit(w, "id_mitarbeiter")), "4711");
    EXPECT_EQ(text(w, "id_mitarbeiter"), "Dora Demo");
    EXPECT_EQ(text(w, "num_notices"), "0");
    EXPECT_EQ(base(edit(w, "num_notices")), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_TRUE(requestsOf("Fahrzeuge", "doGetFahrzeug").empty()) << "no vehicle, no request";
    EXPECT_EQ(w->visibleRows(), std::vector<int>{0});
    EXPECT_EQ(text(w, "truck_id(0)"), "");

    // A vehicle the server does not know: the offer opens without it.
    QPointer<verkaufAngebot> other = newOffer(12);
    EXPECT_EQ(text(other, "truck_id(0)"), "");
    EXPECT_EQ(other->rowCounter(), 0);
}

// The colour depends on the exact text "0". An empty box, "00" and " 0" all count as something to
// see and turn green.
TEST_F(OfferTest, BadgesAreGreyOnlyForZero) {
    QPointer<verkaufAngebot> w = newOffer();
    const QColor grey(0xE0, 0xE0, 0xE0), green(0x00, 0xFF, 0x00);
    const std::pair<const char *, QColor> cases[] = {
        {"3", green}, {"", green}, {"0", grey}, {"00", green}, {" 0", green}};
    for (const auto &[value, colour] : cases) {
        edit(w, "num_documents")->setText(QString::fromLatin1(value));
        EXPECT_EQ(base(edit(w, "num_documents")), colour) << '"' << value << '"';
    }
}

TEST_F(OfferTest, PrintOnlyForANumberOtherThanZero) {
    QPointer<verkaufAngebot> w = newOffer(77);
    pickCustomer(w);
    // Saved first, since the print button is hidden until the offer has been stored.
    button(w, "btn_save")->click();
    ASSERT_EQ(text(w, "angebotsnr"), "5001");
    for (const char *number : {"0", "", "abc"}) {
        // Print goes by the text in the box at the time of the click, so the test can overwrite it
        // directly.
        edit(w, "angebotsnr")->setText(QString::fromLatin1(number));
        button(w, "btn_print")->click();
        EXPECT_TRUE(pageRequests("popupPrintAngebot").empty()) << number;
    }
    edit(w, "angebotsnr")->setText("5001");
    button(w, "btn_print")->click();
    const auto fetched = pageRequests("popupPrintAngebot");
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(recorded::at(fetched, 0).queryValue("module"), "VerkaufsangebotController");
    EXPECT_EQ(recorded::at(fetched, 0).queryValue("id"), "5001");
}

TEST_F(OfferTest, CustomerAndDatePickers) {
    QPointer<verkaufAngebot> w = newOffer();
    edit(w, "ansprechpartner")->setText("Herr Lang");
    // This customer has no house number. The contact typed before must survive the choice, as the
    // last check of this customer shows.
    pickCustomer(w, "10043");
    EXPECT_EQ(text(w, "strasse"), "Hafenstr.") << "no blank without a house number";
    EXPECT_EQ(text(w, "kunde"), "Spedition Nord 10043");
    EXPECT_EQ(text(w, "ansprechpartner"), "Herr Lang");
    pickCustomer(w, "10042");
    EXPECT_EQ(text(w, "strasse"), "Hafenstr. 12");
    // A null answer is the cancelled picker.
    customerAnswer = QString();
    button(w, "btn_select_kunde")->click();
    EXPECT_EQ(text(w, "kdnr"), "10042") << "a cancelled picker changes nothing";

    edit(w, "datum")->setText("2026-01-15");
    Kalender::setShowHook([](Kalender &k) { k.reject(); });
    button(w, "bntDateSelect")->click();
    EXPECT_EQ(text(w, "datum"), "2026-01-15");
}

// A picked vehicle fills the template row if that was never filled, otherwise it gets a new row.
// It is refused when a visible row already has it; removed rows do not count.
TEST_F(OfferTest, RowsFillTheTemplateFirstAndCheckDuplicates) {
    QPointer<verkaufAngebot> w = newOffer(77);
    EXPECT_EQ(text(w, "truck_id(0)"), "77");
    EXPECT_EQ(text(w, "angebot_detail_id(0)"), "");
    EXPECT_EQ(text(w, "truck_price(0)"), "77000");
    EXPECT_EQ(text(w, "truck_modell(0)"), "MAN TGX 18.77");
    EXPECT_EQ(text(w, "truck_kennzeichen(0)"), "B-ZT 77");
    EXPECT_FALSE(button(w, "btn_truck_finance(0)")->isVisible());
    // The id box is hidden from the user but holds the id that the duplicate check and the save go
    // by.
    EXPECT_TRUE(edit(w, "truck_id(0)")->isHidden());

    ZTBoxAnswers boxes;
    pickVehicle(w, 77);
    EXPECT_EQ(boxes.texts(),
              std::vector<QString>{"Dieses Fahrzeug ist bereits im Angebot enthalten."});
    EXPECT_EQ(w->visibleRows(), std::vector<int>{0});
    // The criteria the picker was opened with; the pointer is checked first because the next lines
    // read through it.
    ASSERT_NE(vehicleSearch, nullptr);
    EXPECT_EQ(vehicleSearch->fzstamm.toString(), "2");
    EXPECT_FALSE(vehicleSearch->nichtVerfuegbar.toBool());

    removeRow(w, 0);
    pickVehicle(w, 77); // removed, so it may come again
    EXPECT_EQ(w->visibleRows(), std::vector<int>{1}) << "a filled template is not refilled";
    EXPECT_TRUE(w->findChild<QWidget *>("truckFrame(0)")->isHidden());

    QPointer<verkaufAngebot> fresh = newOffer();
    EXPECT_FALSE(button(fresh, "btn_truck_link(0)")->isEnabled()) << "no vehicle to show yet";
    EXPECT_TRUE(button(w, "btn_truck_link(1)")->isEnabled());
    // Removing an unfilled template does not use it up: vehicle 78 brings row 0 back, whereas the
    // filled row 0 above was left hidden and 77 went into row 1.
    removeRow(fresh, 0);
    pickVehicle(fresh, 78);
    EXPECT_EQ(fresh->visibleRows(), std::vector<int>{0}) << "an unfilled template is refilled";
    EXPECT_EQ(text(fresh, "truck_id(0)"), "78");
    EXPECT_TRUE(button(fresh, "btn_truck_link(0)")->isEnabled());
}

// Rows stand 2005 twips apart, and one step of the bar moves the content by 2015. Up to five rows
// need no scrolling; with a sixth the bar goes to 2.
TEST_F(OfferTest, RowsStackAndScrollInTwips) {
    QPointer<verkaufAngebot> w = newOffer(77);
    for (int id = 78; id <= 80; ++id)
        pickVehicle(w, id);
    // Vehicle ids beyond the fixture's: a server answering any id.
    service.on("Fahrzeuge", "doGetFahrzeug", [](const ClientRequest &r) {
        return ztreply::rows({{{"id", r.param(QStringLiteral("id_fahrzeug"))}, {"netto", "1"}}});
    });
    pickVehicle(w, 81);
    QScrollBar *bar = w->scrollBar();
    EXPECT_EQ(bar->maximum(), 0) << "five rows fit";
    pickVehicle(w, 82);
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(w->row(1)->topTwips - w->row(0)->topTwips, 2005);
    bar->setValue(1);
    EXPECT_EQ(w->innerTopTwips(), -2015);
    bar->setValue(2);
    // Two steps of 2015.
    EXPECT_EQ(w->innerTopTwips(), -4030);

    removeRow(w, 3); // the middle closes up, indexes stay
    EXPECT_EQ(w->visibleRows(), (std::vector<int>{0, 1, 2, 4, 5}));
    // Row 4 is now the fourth visible one and moves up to 6015, while its index stays 4.
    EXPECT_EQ(w->row(4)->topTwips, 3 * 2005);
    EXPECT_EQ(bar->maximum(), 0);
    // The bar stood at 2. With five rows left nothing is cut off, so it has to return to the top,
    // or the first rows would stay out of view.
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(w->innerTopTwips(), 0);
    pickVehicle(w, 83);
    const std::vector<int> rows = w->visibleRows();
    EXPECT_EQ(rows.size(), 6u);
    // A set drops duplicates, so six entries prove that the new row did not take an index already
    // in use.
    EXPECT_EQ(std::set<int>(rows.begin(), rows.end()).size(), 6u);
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(w->innerHeightTwips(), 6 * 2005);
}

// A picture is the file "<id>-1.jpg" in the configured folder. If it is not there, the picture
// stays empty and no transaction is sent to fetch it.
TEST_F(OfferTest, PicturesOnlyFromTheCacheForAPlainId) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QDir(pictures.path()).filePath("77-1.jpg"), "JPG"));
    QPointer<verkaufAngebot> w = newOffer(77);
    EXPECT_FALSE(w->findChild<QLabel *>("truck_picture(0)")->pixmap().isNull());
    pickVehicle(w, 78); // no file
    EXPECT_TRUE(w->findChild<QLabel *>("truck_picture(1)")->pixmap().isNull());

    // A detail row whose vehicle id would leave the folder names no file.
    QDir(pictures.path()).mkpath("12");
    // With this file and the folder 12 in place, "12/../x-1.jpg" leads to a real picture. The
    // empty pixmap below therefore shows that the id was refused, not that a file was missing.
    ASSERT_TRUE(image.save(QDir(pictures.path()).filePath("x-1.jpg"), "JPG"));
    service.on("VerkaufsangebotController", "doGetVerkaufsangebot",
               ztreply::rows({{{"angebotsnr", "5002"}}}));
    service.on("VerkaufsangebotController", "doGetVerkaufsangebotDetails",
               ztreply::rows({{{"id", "1"}, {"id_truck", "12/../x"}}}));
    QPointer<verkaufAngebot> shownOffer = verkaufAngebot::create();
    ASSERT_TRUE(shownOffer->showAngebot("5002"));
    EXPECT_TRUE(shownOffer->findChild<QLabel *>("truck_picture(0)")->pixmap().isNull());
    // Without any recorded request the loop below would pass without checking anything.
    EXPECT_TRUE(server.requests().size() > 0);
    for (const RecordedRequest &r : server.requests())
        EXPECT_EQ(r.queryValue("transid"), "") << "nothing is fetched";
}

// Each call by the "new:" name makes another window. An empty argument means no vehicle, "77" is
// looked up, and "7x" is turned down before a window appears.
TEST_F(OfferTest, RegisteredNamesOpenFreshWindows) {
    sales::registerWindows();
    ZTBoxAnswers boxes;
    windows::call(QStringLiteral("new:verkaufAngebot"), QStringLiteral("newAngebot"), Variant(""));
    windows::call(QStringLiteral("new:verkaufAngebot"), QStringLiteral("newAngebot"),
                  Variant("77"));
    windows::call(QStringLiteral("new:verkaufAngebot"), QStringLiteral("newAngebot"),
                  Variant("7x"));
    const auto offers = haupt->findChildren<verkaufAngebot *>();
    ASSERT_EQ(offers.size(), 2u) << "a vehicle id that is no id opens nothing";
    const auto asked = requestsOf("Fahrzeuge", "doGetFahrzeug");
    ASSERT_EQ(asked.size(), 1u) << "an empty id sends no vehicle request";
    EXPECT_EQ(recorded::at(asked, 0).param("id_fahrzeug"), "77");
    EXPECT_TRUE(
        windows::hasOperation(QStringLiteral("new:verkaufAngebot"), QStringLiteral("showAngebot")));
}

// A user's way through a new offer.
TEST_F(OfferTest, UserWritesSavesAndPrintsAnOffer) {
    QPointer<verkaufAngebot> w = newOffer();
    pickCustomer(w);
    pickVehicle(w, 77);
    pickVehicle(w, 78);
    // Row 1 holds vehicle 78, whose price is replaced by typing.
    edit(w, "truck_price(1)")->clear();
    QTest::keyClicks(edit(w, "truck_price(1)"), "39.900");
    // Removes vehicle 77, so row 1 is the one left to be saved.
    QTest::mouseClick(button(w, "btn_truck_remove(0)"), Qt::LeftButton);
    w->scrollBar()->setValue(w->scrollBar()->maximum());
    // "39.900" could be 39.900,00 or 39,900: named with both, nothing sent.
    ZTBoxAnswers boxes;
    QTest::mouseClick(button(w, "btn_save"), Qt::LeftButton);
    EXPECT_TRUE(saves().empty());
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_TRUE(boxes.asked()[0].text.contains(u"39.900,00 oder 39,900"))
        << boxes.asked()[0].text.toStdString();
    // Typed at the end of the box, which makes it "39.900,00". With the comma the dot can only
    // separate thousands, and the save sends "39900,00" without it.
    QTest::keyClicks(edit(w, "truck_price(1)"), ",00");
    QTest::mouseClick(button(w, "btn_save"), Qt::LeftButton);
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(recorded::at(saves(), 0).param("price[1]"), "39900,00");
    // The removed row leaves no parameters behind.
    EXPECT_FALSE(recorded::at(saves(), 0).has("id_truck[0]"));
    QTest::mouseClick(button(w, "btn_print"), Qt::LeftButton);
    EXPECT_EQ(pageRequests("popupPrintAngebot").size(), 1u);
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));
}

} // namespace
