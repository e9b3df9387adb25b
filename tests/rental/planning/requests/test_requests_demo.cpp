#include "rental/planning/demo_fixture.h"
#include "rental/planning/mietanfrage.h"
#include "rental/planning/mietanfragen_list.h"

#include <QComboBox>
#include <QPlainTextEdit>

// The requests as "./dev run" shows them: the demo server's list, and a
// saved request found again.
class RequestsDemo : public PlanningDemoTest {
protected:
    QTreeWidget *rows(mietanfragen_list *w) { return w->findChild<QTreeWidget *>("ListView1"); }
};

TEST_F(RequestsDemo, TheListIsFilledAndASavedRequestComesBack) {
    ASSERT_TRUE(windows::open("mietanfragen_list"));
    mietanfragen_list *list = ZTWindow::sharedIfOpen<mietanfragen_list>();
    ASSERT_NE(list, nullptr);
    list->findChild<QComboBox *>("Combo2")->setCurrentIndex(4);
    list->anfragenSuchen();
    ASSERT_EQ(rows(list)->topLevelItemCount(), 4);

    mietanfrage *w = mietanfrage::create();
    w->createMietanfrage();
    w->findChild<QComboBox *>("id_type")->setCurrentIndex(1);
    w->findChild<QPlainTextEdit *>("firma")->setPlainText("Hafenbau Süd GmbH");
    w->anfrageSpeichern();
    const QString id = text(w, "id");
    ASSERT_FALSE(id.isEmpty());

    list->anfragenSuchen();
    EXPECT_EQ(rows(list)->topLevelItemCount(), 5);
    mietanfrage *again = mietanfrage::create();
    again->showAnfrage(id);
    EXPECT_EQ(boxText(again->findChild<QWidget *>("firma")), QString::fromUtf8("Hafenbau Süd GmbH"));
    EXPECT_EQ(text(again, "id_mandant"), "Demo Nutzfahrzeuge GmbH");

    mietanfrage *known = mietanfrage::create();
    known->showAnfrage("101");
    EXPECT_EQ(text(known, "email"), "dispo@nordbau.example");
}
