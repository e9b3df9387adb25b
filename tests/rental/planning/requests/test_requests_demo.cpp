/*
 * Puts requests through a full round trip on the demo server: fill a window, save, then load by id
 * into a second window. Since that second window was never typed into, what it shows must come
 * from the load. Both tests depend on the id box being filled after the save, because that id is
 * the key for the reload.
 */
#include "rental/planning/demo_fixture.h"
#include "rental/planning/mietanfrage.h"
#include "rental/planning/mietanfragen_list.h"
#include "rental/typing.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

// The requests as "./dev run" shows them: the demo server's list, and a
// saved request found again.
class RequestsDemo : public PlanningDemoTest {
protected:
    QTreeWidget *rows(mietanfragen_list *w) { return w->findChild<QTreeWidget *>("ListView1"); }
};

// Works with two kinds of window side by side: the list stays open while requests are saved and
// loaded elsewhere.
TEST_F(RequestsDemo, TheListIsFilledAndASavedRequestComesBack) {
    ASSERT_TRUE(windows::open("mietanfragen_list"));
    mietanfragen_list *list = ZTWindow::sharedIfOpen<mietanfragen_list>();
    ASSERT_NE(list, nullptr);
    // Chosen before the first search and left alone afterwards, so both searches run under the
    // same choice and their row counts can be compared.
    list->findChild<QComboBox *>("Combo2")->setCurrentIndex(4);
    list->anfragenSuchen();
    ASSERT_EQ(rows(list)->topLevelItemCount(), 4);

    mietanfrage *w = mietanfrage::create();
    w->createMietanfrage();
    w->findChild<QComboBox *>("id_type")->setCurrentIndex(1);
    w->findChild<QPlainTextEdit *>("firma")->setPlainText("Hafenbau Süd GmbH");
    w->anfrageSpeichern();
    // Everything below loads by this id, so an empty one ends the test here.
    const QString id = text(w, "id");
    ASSERT_FALSE(id.isEmpty());

    // The same list is searched a second time; 4 rows become 5 through the one request just saved.
    list->anfragenSuchen();
    EXPECT_EQ(rows(list)->topLevelItemCount(), 5);
    mietanfrage *again = mietanfrage::create();
    again->showAnfrage(id);
    EXPECT_EQ(boxText(again->findChild<QWidget *>("firma")),
              QString::fromUtf8("Hafenbau Süd GmbH"));
    EXPECT_EQ(text(again, "id_mandant"), "Demo Nutzfahrzeuge GmbH");

    // Request 101 is not made by this test; it checks that a record the demo server already holds
    // can be loaded as well.
    mietanfrage *known = mietanfrage::create();
    known->showAnfrage("101");
    EXPECT_EQ(text(known, "email"), "dispo@nordbau.example");
}

// What a user writes into a request comes back after save, close and reopen,
// field by field: typed texts with umlauts and "ß", the chosen channel and
// state, the customer taken from the customer search.
TEST_F(RequestsDemo, EveryFieldOfASavedRequestComesBack) {
    QPointer<mietanfrage> w = mietanfrage::create();
    w->createMietanfrage();
    // Must be set before the click, which takes it as the search result. The part before "#" is
    // the customer number, so 10001 ends up in id_kunde.
    customerAnswer = QStringLiteral("10001#Nordbau Transporte GmbH");
    w->findChild<QPushButton *>("Command2")->click();
    const std::pair<const char *, QString> typed[] = {
        {"firma", QStringLiteral("Müller & Söhne Straßenbau GmbH")},
        {"strasse", QStringLiteral("Große Allee 5")},
        {"plz", QStringLiteral("20457")},
        {"ort", QStringLiteral("Hamburg-Süd")},
        {"land", QStringLiteral("Österreich")},
        {"ansprechpartner", QStringLiteral("Frau Weiß")},
        {"telefon", QStringLiteral("040 123456")},
        {"fax", QStringLiteral("040 123457")},
        {"email", QStringLiteral("weiss@strassenbau.example")},
        {"fahrzeug", QStringLiteral("Kühlkoffer für Süßwaren, 4x2")},
        {"anfrage", QStringLiteral("Übergabe in Köln; Rückgabe in Göttingen.")},
        {"mietbeginn", QStringLiteral("01.03.2027")},
        {"mietende", QStringLiteral("31.03.2027")},
    };
    // Each value is read back straight after typing, so a box that alters its input fails here and
    // not only after the reload.
    for (const auto &[name, value] : typed) {
        QWidget *box = w->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        typeInto(box, value);
        EXPECT_EQ(boxText(box), value) << name;
    }
    w->findChild<QComboBox *>("id_type")->setCurrentIndex(4);
    w->findChild<QComboBox *>("crm_status")->setCurrentIndex(1);
    w->button("save")->trigger();
    const QString id = text(w, "id");
    ASSERT_FALSE(id.isEmpty());
    // Read before the window closes, because its boxes go away with it.
    const QString datum = text(w, "datum");
    w->closeWindow();
    // Deferred deletions wait for the event loop; delivering them here removes the first window
    // before the second one is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    mietanfrage *again = mietanfrage::create();
    again->showAnfrage(id);
    for (const auto &[name, value] : typed)
        EXPECT_EQ(boxText(again->findChild<QWidget *>(QString::fromLatin1(name))), value) << name;
    EXPECT_EQ(text(again, "id"), id);
    EXPECT_EQ(text(again, "datum"), datum);
    EXPECT_EQ(text(again, "id_kunde"), "10001");
    // The tag carries the id behind the shown text: for id_mandant the text is the name and the
    // tag is "1".
    EXPECT_EQ(controlTag(edit(again, "id_kunde")), "10001");
    EXPECT_EQ(text(again, "freiekdnr"), "K-1001");
    EXPECT_EQ(text(again, "id_mandant"), "Demo Nutzfahrzeuge GmbH");
    EXPECT_EQ(controlTag(edit(again, "id_mandant")), "1");
    EXPECT_EQ(text(again, "id_mitarbeiter"), "Dora Demo");
    EXPECT_EQ(again->findChild<QComboBox *>("id_type")->currentIndex(), 4);
    EXPECT_EQ(again->findChild<QComboBox *>("crm_status")->currentIndex(), 1);
}
