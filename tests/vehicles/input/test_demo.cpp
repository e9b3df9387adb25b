// The vehicle form's pickers against zantor-testserver's fixtures, as
// "./dev run" serves them.

#include "inputfixture.h"

#include "demoserver.h"
#include "support/dialogdriver.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <thread>

namespace {

class VehicleDemo : public VehicleInputTest {
protected:
    void SetUp() override {
        VehicleInputTest::SetUp();
        demo = std::make_unique<DemoServer>(QStringLiteral(ZANTOR_FIXTURES "/demo"));
        demo->install(http);
        const int port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        w->unlockVehicleFields();
    }
    void TearDown() override {
        Dialog::setShowHook({});
        VehicleInputTest::TearDown();
        http.stop();
        thread.join();
    }
    // Picks the row with that label in the next selection dialog.
    static void pickLabel(const QString &label) {
        Dialog::setShowHook([label](Dialog &d) {
            auto *list = d.findChild<QListWidget *>(QStringLiteral("List1"));
            const QList<QListWidgetItem *> hits = list->findItems(label, Qt::MatchExactly);
            ASSERT_EQ(hits.size(), 1) << label.toStdString();
            const QPoint at = list->visualItemRect(hits.front()).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
    }
    void press(const char *button) {
        QTest::mouseClick(control<QPushButton>(w, QLatin1String(button)), Qt::LeftButton);
    }

    httplib::Server http;
    std::unique_ptr<DemoServer> demo;
    std::thread thread;
};

TEST_F(VehicleDemo, MakeModelAndTypeComeFromTheDemoLists) {
    pickLabel(QStringLiteral("MAN"));
    press("Command2");
    // Only the make's own models are offered.
    pickLabel(QStringLiteral("TGS"));
    press("Command3");
    pickLabel(QStringLiteral("26.440 6x4"));
    press("Command4");
    EXPECT_EQ(text("hersteller"), "MAN");
    EXPECT_EQ(text("modell"), "TGS");
    EXPECT_EQ(text("typ"), "26.440 6x4");
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(VehicleDemo, TheOtherListsAreFilled) {
    const struct {
        const char *button, *label, *box;
    } cases[] = {
        {"Command1", "Hansa Leasing GmbH", "leasing_bank"},
        {"Command11", "Fernverkehr (L)", "id_cab"},
        {"btnAufbauHersteller", "Werksaufbau ab Hersteller", "id_bodymanufacturer"},
        {"Command12", "HDI", "id_versicherung"},
        {"btn_mietkategorie_select", "Klasse B (Kühlkoffer)", "id_mietkategorie"},
        {"btnSklSelect", "Euro 6", "skl"},
        {"Command5", "Kipper", "id_kategorie"},
        {"Command6", "Bremen", "standort"},
    };
    for (const auto &c : cases) {
        pickLabel(QString::fromUtf8(c.label));
        control<QPushButton>(w, QLatin1String(c.button))->click();
        EXPECT_EQ(text(c.box), QString::fromUtf8(c.label)) << c.button;
    }
    EXPECT_TRUE(answers.asked().empty());
}

} // namespace
