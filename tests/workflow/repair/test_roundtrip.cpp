// What a user enters in a repair order comes back unchanged once it has been
// saved against the demo server, the window closed and the order opened again
// from the overview.

#include "masterdata/demorun.h"
#include "masterdata/roundtrip.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "workflow/registration.h"
#include "workflow/reparatur.h"
#include "workflow/reparaturuebersicht.h"
#include "workflow/workflow_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <optional>

namespace {

using typing::clickMark;
using typing::typeInto;

// The demo object is created after the base fixture is up and dropped after the base fixture is
// down, so it is still there while WorkflowTest::TearDown() runs.
class RepairRoundTrip : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        demo.emplace();
        session().idMandant = 1;
        session().mandantName = QStringLiteral("Demo Nutzfahrzeuge GmbH");
        session().userFullName = QStringLiteral("Dora Demo");
        session().userId = QStringLiteral("1");
        // Company 1 is written to the settings as well as to the session, with the same id and
        // name, so code reading either place sees the same company.
        for (const auto &[key, value] : {std::pair{"Mandant:mandantid", "1"},
                                         {"Mandant:Mandant", "Demo Nutzfahrzeuge GmbH"},
                                         {"Mandant:kundennr", "10001"}})
            settingsStore().set(QString::fromLatin1(key), Variant(QString::fromUtf8(value)));
        haupt->show();
        workflow::registerWindows();
    }
    void TearDown() override {
        WorkflowTest::TearDown();
        demo.reset();
    }

    // Optional because its construction has to wait for WorkflowTest::SetUp(); a plain member
    // would be built with the fixture object, before SetUp() runs.
    std::optional<DemoRun> demo;
};

TEST_F(RepairRoundTrip, RepairOrderKeepsEveryFieldThroughSaveAndReopen) {
    ASSERT_TRUE(windows::call("reparatur", "addNewRepair", Variant(1)));
    QPointer<reparatur> w = ZTWindow::sharedIfOpen<reparatur>();
    ASSERT_TRUE(w);
    w->workPage()->waitForLoad();
    w->setLieferant(QStringLiteral("1"));
    // Choosing supplier 1 has to bring in its company name; an empty field ends the test here,
    // before anything is typed.
    ASSERT_FALSE(w->findChild<QLineEdit *>("lieferant_firma")->text().isEmpty());
    typeInto(w->findChild<QWidget *>("title"), QStringLiteral("Bremsen und Stoßdämpfer prüfen"));
    typeInto(w->findChild<QWidget *>("anmerkung"),
             QStringLiteral("Fahrzeug bitte bis Freitag zurück; Schlüssel beim Pförtner"));
    typeInto(w->findChild<QWidget *>("wartungsvertragnr"), QStringLiteral("WV-Süd-12"));
    for (const char *name : {"kulanz", "kostenvoranschlag", "garantie", "wartungsvertrag"}) {
        auto *box = w->findChild<QCheckBox *>(QString::fromLatin1(name));
        // A box can already be ticked when the form opens, and a further click would take the tick
        // away.
        if (!box->isChecked())
            clickMark(box);
    }

    // The order id, the state and the counters are the server's.
    const auto before = typing::snapshot(w, {"id", "id_status", "num_documents", "num_notices"});
    // The snapshot is taken before this save, so the comparison at the end is with the entered
    // values and not with anything the save writes back into the form.
    w->toolButton("Speichern")->trigger();
    const QString id = w->findChild<QLineEdit *>("id")->text();
    ASSERT_FALSE(id.isEmpty());
    // Read while the window is still open. The number finds the row in the overview; the id shows
    // that the right order came back.
    const QString number = w->findChild<QLineEdit *>("auftragsnr")->text();
    w->closeWindow();
    settle();

    ASSERT_TRUE(windows::open("Reparaturuebersicht"));
    auto *overview = ZTWindow::sharedIfOpen<Reparaturuebersicht>();
    ASSERT_NE(overview, nullptr);
    overview->findChild<QCheckBox *>("zeitraum")->setChecked(false);
    overview->search();
    auto *rows = overview->findChild<QTreeWidget *>("listRepairs");
    // The order windows that exist before the row is opened. The loop below takes the one not
    // among them, so a leftover of the first window cannot pass for the reopened one.
    const auto open = haupt->findChildren<reparatur *>();
    typing::openRow(rows, number);
    reparatur *again = nullptr;
    for (reparatur *r : haupt->findChildren<reparatur *>())
        if (!open.contains(r))
            again = r;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->findChild<QLineEdit *>("id")->text(), id);
    typing::expectSame(again, before);
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace
