#include "demoserver.h"
#include "rental/contracts/checkinout.h"
#include "rental/contracts/mietneu_fixture.h"
#include "rental/contracts/mietpreisform.h"
#include "rental/contracts/mietverwaltung.h"
#include "rental/contracts/registration.h"
#include "rental/contracts/standzeit.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTabBar>
#include <QTreeWidget>

#include <thread>

namespace {

// The windows against zantor-testserver's fixtures; saves are kept for the test.
class ContractsDemoTest : public MietneuTest {
protected:
    void SetUp() override {
        MietneuTest::SetUp();
        demo = std::make_unique<DemoServer>(QStringLiteral(ZANTOR_FIXTURES "/demo"));
        demo->install(http);
        const int port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        rentalcontracts::registerWindows();
    }
    void TearDown() override {
        mietpreisForm::setShowHook({});
        MietneuTest::TearDown();
        http.stop();
        thread.join();
    }

    httplib::Server http;
    std::unique_ptr<DemoServer> demo;
    std::thread thread;
};

TEST_F(ContractsDemoTest, AHandOverIsFoundOpenedAndBooked) {
    ASSERT_TRUE(windows::call("Checkinout", "checkout"));
    Checkinout *w = ZTWindow::sharedIfOpen<Checkinout>();
    ASSERT_TRUE(w);
    w->search_vertragsnummer->setText("4711");
    w->Command1->click();
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(w->ListView1->topLevelItem(0)->text(0), "4711");
    EXPECT_EQ(w->ListView1->topLevelItem(0)->text(2), "MAN");
    w->ListView1->setCurrentItem(w->ListView1->topLevelItem(0));
    w->openSelected();
    ASSERT_TRUE(w->web->waitForLoad());
    EXPECT_EQ(w->web->evaluate("document.getElementById('km_stand') != null").toBool(), true);
    w->actionSpeichern->trigger();
    // The page posts itself; what shows next is the server's answer.
    for (int i = 0; i < 100 && !w->web->evaluate("document.body.innerText").toString().contains(
                                   "gebucht");
         ++i)
        QTest::qWait(50);
    EXPECT_TRUE(w->web->evaluate("document.body.innerText").toString().contains("gebucht"));
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(ContractsDemoTest, ASavedIdlePeriodOpensAgainAndCanBeCancelled) {
    Standzeit *added = Standzeit::create();
    added->add("4711");
    added->date_from->setText("2026-12-08");
    added->date_to->setText("2026-12-09");
    added->notice->setPlainText("Reifenwechsel");
    added->btn_save->click();
    const QString id = added->id->text();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(added->actionsShown());

    QPointer<Standzeit> again = Standzeit::create();
    again->load(id);
    ASSERT_TRUE(again && again->isVisible());
    EXPECT_EQ(again->date_from->text(), "2026-12-08");
    EXPECT_EQ(again->notice->toPlainText(), "Reifenwechsel");
    EXPECT_EQ(again->id_mietvertrag->text(), "4711");

    answers.push(ZTBox::vbOK);
    again->btn_remove->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(again);
    QPointer<Standzeit> gone = Standzeit::create();
    gone->load(id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!gone || !gone->isVisible());

    QPointer<Standzeit> fixture = Standzeit::create();
    fixture->load("1");
    ASSERT_TRUE(fixture && fixture->isVisible());
    EXPECT_EQ(fixture->notice->toPlainText(), "Werkstattaufenthalt Bremsen");
}

TEST_F(ContractsDemoTest, ASavedPriceSheetIsWhatTheNextOpeningShows) {
    haupt->setTag("M-1001;1;2");
    mietpreisForm::setShowHook([](mietpreisForm &d) {
        EXPECT_EQ(d.Text1[0]->text(), "95");
        d.Text1[12]->setText("88");
        d.Command1->click();
    });
    ASSERT_TRUE(windows::call("mietpreisForm", "showMietpreise", Variant(QStringLiteral("1"))));
    QString seen;
    mietpreisForm::setShowHook([&](mietpreisForm &d) { seen = d.Text1[12]->text(); });
    ASSERT_TRUE(windows::call("mietpreisForm", "showMietpreise", Variant(QStringLiteral("1"))));
    EXPECT_EQ(seen, "88");
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(ContractsDemoTest, TheManagementWindowListsAndShowsTheDemoContracts) {
    setting("Mandant:mandant", "Demo Nutzfahrzeuge GmbH");
    ASSERT_TRUE(windows::open("Mietverwaltung"));
    Mietverwaltung *w = ZTWindow::sharedIfOpen<Mietverwaltung>();
    ASSERT_TRUE(w);
    w->search_history->setChecked(true);
    w->search_storno->setChecked(true);
    w->Command2[0]->click();
    EXPECT_GE(w->ListView1->topLevelItemCount(), 12);
    for (const auto &[nr, state] : {std::pair{"4711", 0}, {"4712", 1}, {"4740", 2}, {"4741", 3},
                                    {"4742", 10}}) {
        SCOPED_TRACE(nr);
        w->showmietvertrag(QString::fromLatin1(nr));
        EXPECT_EQ(w->vertragsnr->text(), QString::fromLatin1(nr));
        ASSERT_TRUE(w->status[state]);
        EXPECT_TRUE(w->status[state]->isChecked());
        EXPECT_EQ(w->sachbearbeiter->text(), "Dora Demo");
    }
    w->showmietvertrag("4711");
    EXPECT_EQ(w->standzeiten->topLevelItemCount(), 1);
    EXPECT_TRUE(w->actionSpeichern->isEnabled());
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(ContractsDemoTest, TheContractsInvoicesTollTripsAndTransfers) {
    setting("Mandant:mandant", "Demo Nutzfahrzeuge GmbH");
    Mietverwaltung *w = Mietverwaltung::create();
    w->showmietvertrag("4711");
    w->TabStrip1->setCurrentIndex(1);
    EXPECT_EQ(w->ListView2->topLevelItemCount(), 3);
    EXPECT_EQ(w->Text3[0]->text(), "2026-12-01");
    EXPECT_EQ(w->Text3[1]->text(), "2026-12-14");
    w->TabStrip1->setCurrentIndex(7);
    EXPECT_EQ(w->listEFN->topLevelItemCount(), 4);
    EXPECT_NE(w->efn_maut_km->text(), "0");
    w->TabStrip1->setCurrentIndex(6);
    EXPECT_GE(w->lstTransfers->topLevelItemCount(), 0);
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace
