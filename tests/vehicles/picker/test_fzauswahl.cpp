// The modal vehicle picker: what its search sends, what a choice leaves in
// the main window's Tag, and the shared picker around it.

#include "vehicles/vehiclefixture.h"

#include "net/module4_pickers.h"
#include "platform/widgets/formcontrols.h"
#include "support/dialogdriver.h"
#include "support/layoutcheck.h"
#include "support/recorded.h"
#include "support/transactionserver.h"
#include "vehicles/fzauswahl.h"
#include "vehicles/registration.h"

#include <gmock/gmock.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// Opens the modal picker, works in it while it is open and checks the search request, the dialog's
// state and the answer left in the main window's tag. pick() installs the driver as a hook, opens
// the dialog and reads the tag once the call has returned, so whatever concerns the open dialog
// must be checked inside the driver. Depending on a setting, a choice answers with the bare id or
// with ten parts joined by "#", which come from transaction 40. Pool, availability and kind of
// answer stay stored between openings, so SetUp resets them by opening the dialog once with unset
// values.
class Fzauswahl : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        // Row 0 is the full vehicle with id 7. Row 1 has id 8 and just a number and a make, so a
        // test that takes it can tell its answer from the first row's.
        service.on("Fahrzeuge", "getFahrzeugListe",
                   ztreply::rows({{{"id", "7"},
                                   {"fznr", "M-7"},
                                   {"hersteller", "MAN"},
                                   {"modell", "TGX"},
                                   {"typ", "18.470"},
                                   {"fzaufbau", "Sattel"},
                                   {"ez", "2022-03-15"},
                                   {"bj", "2022"},
                                   {"Kennzeichen", "HH-ZT 7"},
                                   {"Kategorie", "Sattelzugmaschine"},
                                   {"idnr", "WMA7"}},
                                  {{"id", "8"}, {"fznr", "M-8"}, {"hersteller", "DAF"}}}));
        // The settings outlive the dialog; each test starts as the program does.
        fzauswahl::setShowHook([](fzauswahl &) {});
        // Overwrites what an earlier test stored, such as the pool 2 that
        // DirectOpeningUsesTheLastSettings leaves behind.
        fzauswahl::getFahrzeugAuswahl(Variant(), Variant(), Variant());
        fzauswahl::setShowHook({});
    }
    // The picker and the lookups opened from it have separate hooks, so both are removed.
    void TearDown() override {
        fzauswahl::setShowHook({});
        Dialog::setShowHook({});
        VehicleTest::TearDown();
    }
    // Opens the picker with these settings, drives it with fn and returns the Tag.
    QString pick(const Variant &pool, const Variant &nichtVerfuegbar, bool doreturnID,
                 std::function<void(fzauswahl &)> fn) {
        // The driver runs inside the opening call below, so references to the caller's local
        // variables are still valid when it uses them.
        fzauswahl::setShowHook(std::move(fn));
        // A start value that no test expects. Where a test wants an empty tag, the picker must
        // have emptied it; an untouched tag would still read "False".
        haupt->setTag(QStringLiteral("False"));
        fzauswahl::getFahrzeugAuswahl(pool, nichtVerfuegbar, Variant(doreturnID));
        return haupt->tag();
    }
    // The indexes follow the form: 4 plate, 8 location, 9 client, 10 category, 11 type, 12 model,
    // 13 second number, 14 number, 15 make.
    static QLineEdit *box(fzauswahl &d, int index) {
        return d.findChild<QLineEdit *>(QStringLiteral("Text1(%1)").arg(index));
    }
    static QTreeWidget *list(fzauswahl &d) { return d.findChild<QTreeWidget *>("ListView1"); }
    static void doubleClickRow(fzauswahl &d, int row) {
        QTreeWidget *l = list(d);
        // The height comes from the row, the horizontal place is fixed near the left edge, so the
        // point stays in view even if the columns are wider than the list.
        const QPoint at(10, l->visualItemRect(l->topLevelItem(row)).center().y());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    }
    // The search's own parameters, without request and identity parts.
    QStringList sent() const {
        // Reads the last request and keeps its order, so tests can compare the sequence too. Known
        // general parts are left out by name; an unexpected new parameter therefore shows up in
        // the result.
        QStringList out;
        for (const ClientPart &p : service.last().parts)
            if (!QStringList({"module", "action", "__ZT_VERSION", "mitarbeiterid", "md5pass",
                              "_ZTlanguage_"})
                     .contains(p.name))
                out << p.name + u'=' + p.text();
        return out;
    }
    // A 40 reply of n parts: "p0" .. "p<n-1>", with the id as part 0.
    static QByteArray parts(int n) {
        // The counting starts at 1 because the id takes place 0: parts(3) gives "7;p1;p2". Each
        // text names its own position, so an answer shows which part went where.
        QStringList p{QStringLiteral("7")};
        for (int i = 1; i < n; ++i)
            p << QStringLiteral("p%1").arg(i);
        return TransactionServer::envelope(p.join(u';').toUtf8());
    }
};

// Fills all criteria in mixed order and checks the fixed order of the request. The table varies
// just the two settings, whose parameters come at the end.
TEST_F(Fzauswahl, SearchSendsFilledCriteriaInOrderThenPoolAndAvailability) {
    struct Case {
        const char *name;
        Variant pool;
        Variant nichtVerfuegbar;
        // What the two settings add after the criteria.
        QStringList tail;
    };
    // A pool is sent as number or text alike and left out when empty or unset. Availability works
    // the other way round: verfuegbarkeit=0 goes out when unavailable vehicles are not wanted,
    // which is also the default, and the text "True" counts as true.
    const Case cases[] = {
        {"number pool", Variant(1), Variant(false), {"fahrzeugpool=1", "verfuegbarkeit=0"}},
        {"text pool", Variant("1"), Variant(true), {"fahrzeugpool=1"}},
        {"empty pool", Variant(""), Variant(false), {"verfuegbarkeit=0"}},
        {"unset", Variant(), Variant(), {"verfuegbarkeit=0"}},
        {"pool 2, unavailable too", Variant(2), Variant("True"), {"fahrzeugpool=2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pick(c.pool, c.nichtVerfuegbar, false, [](fzauswahl &d) {
            // Typed in the order of the rows, not of the request.
            const std::pair<int, const char *> typed[] = {{4, "HH-ZT"},   {14, "M-7"}, {15, "MAN"},
                                                          {11, "18.470"}, {9, "Demo"}, {12, "TGX"},
                                                          {8, "Hamburg"}, {13, "Z-7"}};
            for (const auto &[index, text] : typed)
                box(d, index)->setText(QString::fromUtf8(text));
            // A category typed by hand sends the tag the last lookup left.
            box(d, 10)->setText("Kipper");
            // The request has id_kategorie=3, so the tag is what is sent, while the text decides
            // whether it is sent.
            setControlTag(box(d, 10), "3");
            auto *rental = d.findChild<QLineEdit *>("id_mietkategorie");
            rental->setText("Klasse A");
            setControlTag(rental, "12");
            d.search();
        });
        EXPECT_EQ(sent(),
                  QStringList({"fznr=M-7", "fznr2=Z-7", "id_kategorie=3", "hersteller=MAN",
                               "modell=TGX", "typ=18.470", "mandant=Demo", "standort=Hamburg",
                               "kennzeichen=HH-ZT", "id_mietkategorie=12"}) +
                      c.tail);
    }
    // Tags without their texts send nothing.
    pick(Variant(), Variant(true), false, [](fzauswahl &d) {
        // Pool unset and unavailable vehicles included: neither setting adds a parameter, so the
        // request can be wholly empty of criteria.
        setControlTag(box(d, 10), "3");
        setControlTag(d.findChild<QLineEdit *>("id_mietkategorie"), "12");
        d.search();
    });
    EXPECT_THAT(sent(), ::testing::IsEmpty());
}

TEST_F(Fzauswahl, ChoiceAnswersTheTenPartsOfTransaction40WithTheIdLast) {
    TransactionServer transactions(server);
    // Sixteen parts reach index 15, the highest one the answer uses. The expected string lists the
    // indexes 1, 5, 6, 7, 4, 8, 9, 15 and 3 and then the id.
    transactions.script("40", parts(16));
    EXPECT_EQ(pick(Variant(), Variant(), false,
                   [](fzauswahl &d) {
                       d.search();
                       doubleClickRow(d, 0);
                   }),
              "p1#p5#p6#p7#p4#p8#p9#p15#p3#7");
    ASSERT_EQ(transactions.received().size(), 1u);
    // The transaction gets the vehicle's number first and its id second; the third argument is
    // empty.
    EXPECT_EQ(recorded::at(transactions.received(), 0).value("arg1"), "M-7");
    EXPECT_EQ(recorded::at(transactions.received(), 0).value("arg2"), "7");
    EXPECT_EQ(recorded::at(transactions.received(), 0).value("arg3"), "");

    // A short reply still gives ten parts.
    transactions.script("40", parts(10));
    // Ten parts end at p9, so index 15 does not exist. Its place stays empty, seen as "##", and
    // the parts after it keep their positions.
    EXPECT_EQ(pick(Variant(), Variant(), false,
                   [](fzauswahl &d) {
                       d.search();
                       doubleClickRow(d, 0);
                   }),
              "p1#p5#p6#p7#p4#p8#p9##p3#7");

    // The id alone: no transaction.
    EXPECT_EQ(pick(Variant(), Variant(), true,
                   [](fzauswahl &d) {
                       d.search();
                       doubleClickRow(d, 1);
                   }),
              "8");
    // Still the two from before: returning the id alone asked the server nothing.
    EXPECT_EQ(transactions.received().size(), 2u);
}

// Two ways for the details to be missing: a reply marked as an error and one whose parts are all
// empty. In both the user keeps the dialog and can choose again.
TEST_F(Fzauswahl, FailedOrEmptyTransactionKeepsTheDialogOpen) {
    TransactionServer transactions(server);
    const QByteArray replies[] = {TransactionServer::envelope("**ERROR**kein Fahrzeug"),
                                  TransactionServer::envelope(";;")};
    for (const QByteArray &reply : replies) {
        transactions.script("40", reply);
        // Starts as false for each reply, so a driver that did not reach its last line would fail
        // the check.
        bool stillOpen = false;
        EXPECT_EQ(pick(Variant(), Variant(), false,
                       [&stillOpen](fzauswahl &d) {
                           d.search();
                           doubleClickRow(d, 0);
                           // Has to be read here, while the driver runs; after pick() has returned
                           // the modal opening is over.
                           stillOpen = d.isVisible();
                       }),
                  "");
        EXPECT_TRUE(stillOpen);
    }
}

TEST_F(Fzauswahl, CancelCloseBoxEscapeAndAnEmptyListLeaveNothing) {
    // Three ways to leave and one that must not: Command2 takes the chosen row, and without a
    // search there is none, so the dialog stays open.
    const std::function<void(fzauswahl &)> ways[] = {
        [](fzauswahl &d) {
            QTest::mouseClick(d.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        },
        [](fzauswahl &d) { d.close(); },
        [](fzauswahl &d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](fzauswahl &d) {
            QTest::mouseClick(d.findChild<QPushButton *>("Command2"), Qt::LeftButton);
            EXPECT_TRUE(d.isVisible());
        },
    };
    // The single message expected below belongs to the last way; the other three leave without a
    // word.
    for (const auto &way : ways)
        EXPECT_EQ(pick(Variant(), Variant(), false, way), "");
    // The button on an empty list says what is missing.
    EXPECT_EQ(answers.texts(),
              std::vector<QString>{"Bitte wählen Sie zuerst ein Fahrzeug aus der Liste aus."});
}

TEST_F(Fzauswahl, TheRowIsTakenByDoubleClickButtonAndEnter) {
    TransactionServer transactions(server);
    transactions.script("40", parts(16));
    // Double click, button and Return key must lead to the same result. Each takes the second row,
    // so the answer 8 cannot come from a default to the first.
    const std::function<void(fzauswahl &)> ways[] = {
        [](fzauswahl &d) { doubleClickRow(d, 1); },
        [](fzauswahl &d) {
            list(d)->setCurrentItem(list(d)->topLevelItem(1));
            QTest::mouseClick(d.findChild<QPushButton *>("Command2"), Qt::LeftButton);
        },
        [](fzauswahl &d) {
            list(d)->setFocus();
            list(d)->setCurrentItem(list(d)->topLevelItem(1));
            QTest::keyClick(list(d), Qt::Key_Return);
        },
    };
    for (const auto &way : ways) {
        const QString answer = pick(Variant(), Variant(), true, [&way](fzauswahl &d) {
            d.search();
            way(d);
            // Checked inside the driver to show that the choice itself closes the dialog, not the
            // end of the opening.
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(answer, "8");
    }
    // Rows but none chosen: the button says so and the dialog stays.
    EXPECT_EQ(pick(Variant(), Variant(), true,
                   [](fzauswahl &d) {
                       d.search();
                       // In Qt this drops the selection but leaves the current item alone, so if
                       // the search left a row current, that does not count as chosen.
                       list(d)->clearSelection();
                       QTest::mouseClick(d.findChild<QPushButton *>("Command2"), Qt::LeftButton);
                       EXPECT_TRUE(d.isVisible());
                   }),
              "");
    EXPECT_EQ(answers.texts(),
              std::vector<QString>{"Bitte wählen Sie zuerst ein Fahrzeug aus der Liste aus."});
}

// Clearing empties eight of the nine numbered boxes and the rental class. The plate, index 4, is
// left out.
TEST_F(Fzauswahl, ClearCriteriaKeepsThePlateAndTheTags) {
    pick(Variant(), Variant(), false, [](fzauswahl &d) {
        for (int index : {4, 8, 9, 10, 11, 12, 13, 14, 15})
            box(d, index)->setText("x");
        // Category and rental class get a tag besides their text, to see what becomes of it.
        setControlTag(box(d, 10), "3");
        auto *rental = d.findChild<QLineEdit *>("id_mietkategorie");
        rental->setText("Klasse A");
        setControlTag(rental, "12");
        QTest::mouseClick(d.findChild<QPushButton *>("Command10"), Qt::LeftButton);
        EXPECT_EQ(box(d, 4)->text(), "x");
        for (int index : {8, 9, 10, 11, 12, 13, 14, 15})
            EXPECT_EQ(box(d, index)->text(), "") << index;
        EXPECT_EQ(rental->text(), "");
        // A tag left behind does no harm to the next search, as a tag without its text is not
        // sent.
        EXPECT_EQ(controlTag(box(d, 10)), "3");
        EXPECT_EQ(controlTag(rental), "12");
    });
}

// Opens a new dialog for each box and presses Return in it, so no result of an earlier search can
// stand in the list.
TEST_F(Fzauswahl, EnterInEveryCriterionSearches) {
    for (int index : {4, 8, 9, 10, 11, 12, 13, 14, 15}) {
        const size_t before = service.count();
        pick(Variant(), Variant(), false, [index](fzauswahl &d) {
            QTest::keyClick(box(d, index), Qt::Key_Return);
            EXPECT_EQ(list(d)->topLevelItemCount(), 2) << index;
            // Return in a box must search and not fall through to a button that chooses or closes.
            EXPECT_TRUE(d.isVisible());
        });
        // Exactly one more: the key must not start the search twice.
        EXPECT_EQ(service.count(), before + 1) << index;
    }
}

TEST_F(Fzauswahl, NoHitSaysSo) {
    // Replaces the two vehicles that SetUp has prepared.
    service.on("Fahrzeuge", "getFahrzeugListe", ztreply::emptyData());
    pick(Variant(), Variant(), false, [](fzauswahl &d) {
        d.search();
        EXPECT_EQ(list(d)->topLevelItemCount(), 0);
    });
    EXPECT_EQ(answers.texts(), std::vector<QString>{"Kein Fahrzeug gefunden!"});
}

// The lookups of the picker follow the same chain as the vehicle window: no model without a make,
// no type without a model. The first half clicks without the parent, the second in the right
// order.
TEST_F(Fzauswahl, LookupsFillTheirBoxesAndModelAndTypeWantTheirParent) {
    service.on("hersteller", "doGetList", ztreply::rows({{{"hersteller", "Scania"}}}));
    service.on("modelle", "doGetList", ztreply::rows({{{"modell", "R 450"}}}));
    service.on("typen", "doGetList", ztreply::rows({{{"typen", "4x2"}}}));
    service.on("kategorien", "doGetList", ztreply::rows({{{"id", "5"}, {"kategorie", "Kipper"}}}));
    service.on("MietpreiseController", "doGetKategorieSelectList",
               ztreply::rows({{{"id", "9"}, {"label", "Klasse B"}}}));
    pick(Variant(), Variant(), false, [this](fzauswahl &d) {
        const auto click = [&d](const char *name) {
            QTest::mouseClick(d.findChild<QPushButton *>(name), Qt::LeftButton);
        };
        click("Command5");
        click("Command6");
        // An ASSERT in here leaves the driver only, not the test; it keeps the lines below from
        // reading missing entries.
        ASSERT_EQ(answers.asked().size(), 2u);
        EXPECT_EQ(answers.asked()[0].text, "Bitte wählen Sie erst einen Hersteller aus");
        EXPECT_EQ(answers.asked()[0].title, "Hersteller auswählen!");
        EXPECT_EQ(answers.asked()[1].text, "Bitte wählen Sie erst ein Modell aus!");
        EXPECT_EQ(answers.asked()[1].title, "Modell auswählen!");
        // No request at all so far, so the guards act before the lookups ask the server.
        EXPECT_EQ(service.count(), 0u);

        // Applies to the five lookups that follow; each reply has one row, so row 0 is the sole
        // choice.
        chooseDialogRow(0);
        click("Command4");
        click("Command5");
        // The make just chosen goes along as filter. That is why the order of these clicks
        // matters.
        EXPECT_EQ(service.last().param("hersteller"), "Scania");
        click("Command6");
        EXPECT_EQ(service.last().param("modell"), "R 450");
        click("Command7");
        click("btn_mietkategorie_select");
        EXPECT_EQ(box(d, 15)->text(), "Scania");
        EXPECT_EQ(box(d, 12)->text(), "R 450");
        EXPECT_EQ(box(d, 11)->text(), "4x2");
        EXPECT_EQ(box(d, 10)->text(), "Kipper");
        // Category and rental class put the id of the chosen row in the tag, which is the value
        // the search sends.
        EXPECT_EQ(controlTag(box(d, 10)), "5");
        auto *rental = d.findChild<QLineEdit *>("id_mietkategorie");
        EXPECT_EQ(rental->text(), "Klasse B");
        EXPECT_EQ(controlTag(rental), "9");
        // A closed lookup changes nothing.
        chooseDialogRow(-1);
        click("Command4");
        EXPECT_EQ(box(d, 15)->text(), "Scania");
    });
}

// Goes through Module4 as the rest of the program does, once with loading the chosen vehicle and
// once for its id alone.
TEST_F(Fzauswahl, SharedPickerThroughTheRegistryLoadsOrReturnsTheId) {
    // Has to come first, as the calls below reach the picker through what is registered here.
    vehicles::registerWindows();
    TransactionServer transactions(server);
    transactions.script("40", parts(16));
    serveVehicle(vehicle("7"));
    // Stays installed for both openings, so the same first row is taken each time.
    fzauswahl::setShowHook([](fzauswahl &d) {
        d.search();
        doubleClickRow(d, 0);
    });
    const Module4::PickResult loaded = Module4::selectFahrzeug(true, Variant(1), Variant(false));
    ASSERT_TRUE(loaded.request && loaded.request->hasData);
    // The load is the last request of the first call; the search was the first one, as the check
    // on request 0 shows.
    EXPECT_EQ(service.last().action(), "doGetFahrzeug");
    EXPECT_EQ(service.last().param("id_fahrzeug"), "7");
    ASSERT_FALSE(service.requests().empty());
    EXPECT_EQ(recorded::at(service.requests(), 0).param("fahrzeugpool"), "1");

    const Module4::PickResult id = Module4::selectFahrzeug(false, Variant(), Variant(true), true);
    EXPECT_EQ(id.value.toString(), "7");
    // No load follows this time, so the last request is the search, and it has no availability
    // filter because unavailable vehicles were wanted too.
    EXPECT_FALSE(service.last().has("verfuegbarkeit"));
    // The one transaction belongs to the first call. The second returned the id without it.
    EXPECT_EQ(transactions.received().size(), 1u);
}

TEST_F(Fzauswahl, DirectOpeningUsesTheLastSettings) {
    // The driver does nothing; this opening serves to store pool 2, unavailable vehicles and the
    // bare id as settings.
    pick(Variant(2), Variant(true), true, [](fzauswahl &) {});
    fzauswahl::setShowHook([](fzauswahl &d) {
        d.search();
        doubleClickRow(d, 0);
    });
    // Takes no settings of its own, so the pool in the request and the form of the answer come
    // from the opening above.
    fzauswahl::showModal();
    EXPECT_EQ(service.last().param("fahrzeugpool"), "2");
    // The plain id instead of ten parts shows that the kind of answer was kept as well.
    EXPECT_EQ(haupt->tag(), "7");
}

// One pass as a user makes it, with typed keys and pressed buttons where other tests call search()
// directly. The look of the window is checked on the way.
TEST_F(Fzauswahl, UserTypesSearchesAndDoubleClicks) {
    TransactionServer transactions(server);
    transactions.script("40", parts(16));
    const QString answer = pick(Variant(), Variant(), false, [this](fzauswahl &d) {
        EXPECT_EQ(d.windowTitle(), "Fahrzeug suchen");
        EXPECT_THAT(layoutProblems(&d), ::testing::IsEmpty());
        EXPECT_TRUE(hasCloseButton(&d));
        QTest::keyClicks(box(d, 4), "HH-ZT 7");
        QTest::mouseClick(d.findChild<QPushButton *>("Command3"), Qt::LeftButton);
        EXPECT_EQ(service.last().param("kennzeichen"), "HH-ZT 7");
        // Stops the driver if the rows are missing, since the next lines read the first one.
        ASSERT_EQ(list(d)->topLevelItemCount(), 2);
        EXPECT_EQ(list(d)->headerItem()->text(9), "Fahrgestellnr");
        EXPECT_EQ(list(d)->topLevelItem(0)->text(7), "HH-ZT 7");
        list(d)->setCurrentItem(list(d)->topLevelItem(0));
        QTest::mouseClick(d.findChild<QPushButton *>("Command2"), Qt::LeftButton);
    });
    // The exact parts are checked elsewhere; here it is enough that there are ten and that the id
    // 7 comes last.
    EXPECT_THAT(answer.split(u'#'), ::testing::SizeIs(10));
    EXPECT_TRUE(answer.endsWith("#7"));
}

} // namespace
