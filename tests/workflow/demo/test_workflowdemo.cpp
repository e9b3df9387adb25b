#include "demoserver.h"
#include "net/module4_pickers.h"
#include "platform/widgets/formcontrols.h"
#include "rental/contracts/contractcalls.h"
#include "textblocks/registration.h"
#include "textblocks/textbausteine.h"
#include "workflow/adressen.h"
#include "workflow/capturedataadmin.h"
#include "workflow/checklist.h"
#include "workflow/messages.h"
#include "workflow/registration.h"
#include "workflow/ueberfuehrungendetail.h"
#include "workflow/ueberfuehrungenliste.h"
#include "workflow/workflow_fixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <thread>

namespace {

// The windows against zantor-testserver's fixtures; saves are kept for the test.
class WorkflowDemoTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        demo = std::make_unique<DemoServer>(QStringLiteral(ZANTOR_FIXTURES "/demo"));
        demo->install(http);
        const int port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        session().idMandant = 1;
        for (const auto &[key, value] : {std::pair{"Mandant:mandantid", "1"},
                                         {"Mandant:Mandant", "Demo Nutzfahrzeuge GmbH"},
                                         {"User:id", "1"}})
            settingsStore().set(QString::fromLatin1(key), Variant(QString::fromUtf8(value)));
        haupt->show();
        workflow::registerWindows();
        textblocks::registerWindows();
    }
    void TearDown() override {
        Textbausteine::setShowHook({});
        WorkflowTest::TearDown();
        http.stop();
        thread.join();
    }
    template <class T> static T *child(QWidget *w, const char *name) {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QStringList column(QTreeWidget *list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }

    httplib::Server http;
    std::unique_ptr<DemoServer> demo;
    std::thread thread;
};

TEST_F(WorkflowDemoTest, ASavedTransferIsListedAndOpensAgain) {
    ASSERT_TRUE(windows::call("UeberfuehrungenListe", "Init"));
    auto *list = ZTWindow::sharedIfOpen<UeberfuehrungenListe>();
    list->ueberfuehrungenSuchen();
    QTreeWidget *rows = child<QTreeWidget>(list, "ListView1");
    EXPECT_EQ(rows->topLevelItemCount(), 3);

    auto args = std::make_shared<UeberfuehrungArgs>();
    args->idFahrzeug = Variant("1");
    args->idKundeTo = Variant("10002");
    args->idKundeFrom = Variant("10001");
    ASSERT_TRUE(windows::call("new:UeberfuehrungenDetail", "createUeberfuehrung", Variant(args)));
    auto *order = haupt->findChildren<UeberfuehrungenDetail *>().value(0);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(child<QLineEdit>(order, "fahrzeug_kennzeichen")->text(), "HH-ZT 101");
    EXPECT_EQ(child<QLineEdit>(order, "transfer_nach_firma")->text(), "Nordbau Holding AG");
    child<QLineEdit>(order, "transfer_date")->setText("2027-03-01");
    order->save();
    const QString number = child<QLineEdit>(order, "auftragsnummer")->text();
    EXPECT_TRUE(number.startsWith("UE-2026-")) << number.toStdString();
    EXPECT_FALSE(order->button("Drucken")->isHidden());

    list->ueberfuehrungenSuchen();
    ASSERT_EQ(rows->topLevelItemCount(), 4);
    EXPECT_TRUE(column(rows, 0).contains(number));
    const QString id = child<QLineEdit>(order, "id")->text();
    ASSERT_TRUE(windows::call("new:UeberfuehrungenDetail", "showUeberfuehrung", Variant(id)));
    auto *again = haupt->findChildren<UeberfuehrungenDetail *>().value(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(child<QLineEdit>(again, "transfer_date")->text(), "2027-03-01");
    EXPECT_EQ(child<QLineEdit>(again, "id_mandant")->text(), "Demo Nutzfahrzeuge GmbH");
    EXPECT_FALSE(again->button("Stornieren")->isHidden());
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(WorkflowDemoTest, TodoListAndChecklistsOpenFilledAndKeepTheirSaves) {
    ASSERT_TRUE(windows::open("messages"));
    EXPECT_EQ(
        child<QTreeWidget>(ZTWindow::sharedIfOpen<messages>(), "ListView1")->topLevelItemCount(),
        9);

    ASSERT_TRUE(windows::open("Checklist"));
    auto *checklist = ZTWindow::sharedIfOpen<Checklist>();
    checklist->editCat();
    answers.pushText("Papiere");
    checklist->newCategory();
    EXPECT_EQ(child<QListWidget>(checklist, "list_cat")->count(), 4);
    EXPECT_EQ(child<QListWidget>(checklist, "list_cat")->item(3)->text(), "Papiere");

    auto *editor = ZTWindow::shared<CaptureDataAdmin>();
    editor->ensureLoaded();
    editor->editCapture(Variant("3"));
    EXPECT_EQ(child<QLineEdit>(editor, "field_label")->text(), "km");
    child<QLineEdit>(editor, "label")->setText("Kilometerstand bei Übergabe");
    editor->save();
    checklist->ladeDatensaetze();
    QStringList labels;
    QListWidget *records = child<QListWidget>(checklist, "lst_checklist");
    for (int i = 0; i < records->count(); ++i)
        labels << records->item(i)->text();
    EXPECT_EQ(records->count(), 8);
    EXPECT_TRUE(labels.join(u'|').contains("Kilometerstand bei Übergabe"));
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(WorkflowDemoTest, OwnTextBlocksComeBackAfterASave) {
    Textbausteine::setShowHook([](Textbausteine &w) {
        EXPECT_EQ(w.rowKind(0), "static");
        w.row(5)->setPlainText("Neuer eigener Baustein");
        w.findChild<QPushButton *>("Command2")->click();
    });
    Module4::selectTextbaustein(Variant("paymentCondition"));
    QString fifth;
    int rows = 0;
    Textbausteine::setShowHook([&](Textbausteine &w) {
        rows = w.rowCount();
        fifth = w.rowText(5);
    });
    Module4::selectTextbaustein(Variant("paymentCondition"));
    EXPECT_EQ(rows, 18);
    EXPECT_EQ(fifth, "Neuer eigener Baustein");

    Adressen::setShowHook([](Adressen &d) {
        d.findChild<QLineEdit *>("suche")->setText("Nord");
        d.adressenSuchen();
        EXPECT_GT(d.findChild<QTreeWidget *>("ListView1")->topLevelItemCount(), 0);
        d.close();
    });
    Adressen::getAdresse();
    Adressen::setShowHook({});
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace
