// What a user enters in a repair order comes back unchanged once it has been
// saved against the demo server, the window closed and the order opened again
// from the overview.

#include "demoserver.h"
#include "masterdata/typing.h"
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

#include <thread>

namespace {

using typing::clickMark;
using typing::typeInto;

class RepairRoundTrip : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        demo = std::make_unique<DemoServer>(QStringLiteral(ZANTOR_FIXTURES "/demo"));
        demo->install(http);
        const int port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        session().idMandant = 1;
        session().mandantName = QStringLiteral("Demo Nutzfahrzeuge GmbH");
        session().userFullName = QStringLiteral("Dora Demo");
        session().userId = QStringLiteral("1");
        for (const auto &[key, value] : {std::pair{"Mandant:mandantid", "1"},
                                         {"Mandant:Mandant", "Demo Nutzfahrzeuge GmbH"},
                                         {"Mandant:kundennr", "10001"}})
            settingsStore().set(QString::fromLatin1(key), Variant(QString::fromUtf8(value)));
        haupt->show();
        workflow::registerWindows();
    }
    void TearDown() override {
        WorkflowTest::TearDown();
        http.stop();
        thread.join();
    }

    httplib::Server http;
    std::unique_ptr<DemoServer> demo;
    std::thread thread;
};

TEST_F(RepairRoundTrip, RepairOrderKeepsEveryFieldThroughSaveAndReopen) {
    ASSERT_TRUE(windows::call("reparatur", "addNewRepair", Variant(1)));
    QPointer<reparatur> w = ZTWindow::sharedIfOpen<reparatur>();
    ASSERT_TRUE(w);
    w->workPage()->waitForLoad();
    w->setLieferant(QStringLiteral("1"));
    ASSERT_FALSE(w->findChild<QLineEdit *>("lieferant_firma")->text().isEmpty());
    typeInto(w->findChild<QWidget *>("title"), QStringLiteral("Bremsen und Stoßdämpfer prüfen"));
    typeInto(w->findChild<QWidget *>("anmerkung"),
             QStringLiteral("Fahrzeug bitte bis Freitag zurück; Schlüssel beim Pförtner"));
    typeInto(w->findChild<QWidget *>("wartungsvertragnr"), QStringLiteral("WV-Süd-12"));
    for (const char *name : {"kulanz", "kostenvoranschlag", "garantie", "wartungsvertrag"}) {
        auto *box = w->findChild<QCheckBox *>(QString::fromLatin1(name));
        if (!box->isChecked())
            clickMark(box);
    }

    // The order id, the state and the counters are the server's.
    std::vector<std::pair<QString, QString>> before;
    for (QWidget *c : formControls(w)) {
        const QString name = c->objectName();
        if (!name.isEmpty() &&
            !QStringList{"id", "id_status", "num_documents", "num_notices"}.contains(name))
            before.emplace_back(name, typing::shown(c));
    }
    w->toolButton("Speichern")->trigger();
    const QString id = w->findChild<QLineEdit *>("id")->text();
    ASSERT_FALSE(id.isEmpty());
    const QString number = w->findChild<QLineEdit *>("auftragsnr")->text();
    w->closeWindow();
    settle();

    ASSERT_TRUE(windows::open("Reparaturuebersicht"));
    auto *overview = ZTWindow::sharedIfOpen<Reparaturuebersicht>();
    ASSERT_NE(overview, nullptr);
    overview->findChild<QCheckBox *>("zeitraum")->setChecked(false);
    overview->search();
    auto *rows = overview->findChild<QTreeWidget *>("listRepairs");
    const QList<QTreeWidgetItem *> hits = rows->findItems(number, Qt::MatchExactly);
    ASSERT_EQ(hits.size(), 1) << qPrintable(number);
    rows->scrollToItem(hits[0]);
    const auto open = haupt->findChildren<reparatur *>();
    const QPoint at(10, rows->visualItemRect(hits[0]).center().y());
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
    reparatur *again = nullptr;
    for (reparatur *r : haupt->findChildren<reparatur *>())
        if (!open.contains(r))
            again = r;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->findChild<QLineEdit *>("id")->text(), id);
    for (const auto &[name, text] : before) {
        QWidget *c = again->findChild<QWidget *>(name);
        ASSERT_NE(c, nullptr) << qPrintable(name);
        EXPECT_EQ(typing::shown(c).toStdString(), text.toStdString()) << qPrintable(name);
    }
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace
