// The make tree, the new-vehicle list and the marketplace export against
// zantor-testserver's fixtures, as "./dev run" serves them.

#include "vehicles/vehiclefixture.h"

#include "demoserver.h"
#include "support/layoutcheck.h"
#include "vehicles/internetexport.h"
#include "vehicles/markenverwaltung.h"
#include "vehicles/neuwagen.h"
#include "vehicles/registration.h"

#include <QTreeWidget>

#include <thread>

namespace {

// Runs the windows against a real HTTP server on the loopback address. SetUp binds the server,
// serves it from a second thread and points the session at it; TearDown reverses that. What a test
// adds stays in the server until that test's TearDown.
class SmallWindowsDemo : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        vehicles::registerWindows();
        demo = std::make_unique<DemoServer>(QStringLiteral(ZANTOR_FIXTURES "/demo"));
        demo->install(http);
        // The system picks a free port, and it has to be known before serverHost is built below.
        // Binding here rather than in the thread also means the socket exists before a window
        // sends its first request.
        const int port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
    }
    void TearDown() override {
        VehicleTest::TearDown();
        // listen_after_bind() blocks its thread until stop(), so join() before stop() would wait
        // forever. Without join() the thread member would be destroyed while joinable, which
        // terminates the program.
        http.stop();
        thread.join();
    }
    static void expectLaidOut(QWidget *w) {
        // A failure prints just the first problem found.
        const std::vector<std::string> problems = layoutProblems(w);
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
    }

    httplib::Server http;
    std::unique_ptr<DemoServer> demo;
    std::thread thread;
};

TEST_F(SmallWindowsDemo, TheTreeShowsTheDemoMakesAndTakesANewOne) {
    ASSERT_TRUE(windows::open(QStringLiteral("Markenverwaltung")));
    Markenverwaltung *w = ZTWindow::sharedIfOpen<Markenverwaltung>();
    QTreeWidget *tree = w->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QStringList makes;
    for (int i = 0; i < root->childCount(); ++i)
        makes << root->child(i)->text(0);
    EXPECT_EQ(makes, QStringList({"DAF", "MAN", "Mercedes-Benz", "Schmitz Cargobull", "Krone"}));
    QTreeWidgetItem *man = root->child(1);
    ASSERT_EQ(man->childCount(), 2);
    EXPECT_EQ(man->child(0)->text(0), "TGX");
    EXPECT_EQ(man->child(0)->childCount(), 3) << "18.470, 18.510 and 18.640";
    expectLaidOut(w->frame());

    tree->setCurrentItem(root);
    // Each added entry takes two answers in this order: OK to the question, then the name for the
    // input box.
    answers.push(ZTBox::vbOK);
    answers.pushText(QStringLiteral("Iveco"));
    w->addEntry();
    EXPECT_EQ(root->child(root->childCount() - 1)->text(0), "Iveco");
    // The current node decides what is added: the root takes a make, a model takes a type, and a
    // make takes a model.
    tree->setCurrentItem(man->child(0));
    answers.push(ZTBox::vbOK);
    answers.pushText(QStringLiteral("18.999"));
    w->addEntry();
    tree->setCurrentItem(man);
    answers.push(ZTBox::vbOK);
    answers.pushText(QStringLiteral("TGL Kühler"));
    w->addEntry();
    EXPECT_TRUE(shown.errors.empty());

    // The demo keeps them for the run: a new window shows them in place.
    ASSERT_TRUE(w->closeWindow());
    // A deferred delete waits for an event loop, which a test body does not run. Sending it here
    // lets a pending deletion finish before the next open; the old w, root and man must not be
    // used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(windows::open(QStringLiteral("Markenverwaltung")));
    w = ZTWindow::sharedIfOpen<Markenverwaltung>();
    root = w->tree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 6);
    EXPECT_EQ(root->child(5)->text(0), "Iveco");
    QTreeWidgetItem *tgx = root->child(1)->child(0);
    // Two models from the fixture plus "TGL Kühler". The type 18.999 was added below the existing
    // TGX and must not come back with a TGX of its own.
    ASSERT_EQ(root->child(1)->childCount(), 3) << "no second TGX";
    EXPECT_EQ(root->child(1)->child(2)->text(0), "TGL Kühler");
    ASSERT_EQ(tgx->childCount(), 4);
    EXPECT_EQ(tgx->child(3)->text(0), "18.999");
}

TEST_F(SmallWindowsDemo, TheNewVehicleListIsFilled) {
    ASSERT_TRUE(windows::call(QStringLiteral("new:Neuwagen"), QStringLiteral("showNeuwagen")));
    Neuwagen *w = nullptr;
    // The window is not looked up as a shared one here, so it is searched for among all widgets of
    // the application.
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *n = qobject_cast<Neuwagen *>(widget))
            w = n;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->findChild<QTreeWidget *>("ListView1")->topLevelItemCount(), 3);
    expectLaidOut(w->frame());
}

TEST_F(SmallWindowsDemo, TheExportRunsAtOnce) {
    ASSERT_TRUE(windows::open(QStringLiteral("internetexport")));
    internetexport *w = ZTWindow::sharedIfOpen<internetexport>();
    // One OK is queued because a successful run shows a single message box.
    answers.push(ZTBox::vbOK);
    w->startExport();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Die Daten wurden erfolgreich an Fahrzeugbörse übertragen.");
}

} // namespace
