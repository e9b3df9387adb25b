// What a user enters in the transfer order comes back unchanged once it has
// been saved against the demo server, the window closed and the order opened
// again from the transfer list.

#include "core/kalender.h"
#include "demoserver.h"
#include "masterdata/lieferanten.h"
#include "masterdata/typing.h"
#include "platform/widgets/formcontrols.h"
#include "rental/contracts/contractcalls.h"
#include "shell/popupmenus.h"
#include "workflow/capturedataadmin.h"
#include "workflow/checklist.h"
#include "workflow/registration.h"
#include "workflow/ueberfuehrungendetail.h"
#include "workflow/ueberfuehrungenliste.h"
#include "workflow/workflow_fixture.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <thread>

namespace {

using typing::clickMark;
using typing::typeInto;

// Fills a form, notes what each control shows, saves against a demo server in the same process,
// opens the record again through its list and compares. The server listens on a thread of its own,
// since the client's calls wait for the answer on the test's thread. The old window has to be
// deleted before the record is reopened, or the comparison could read the values still standing in
// it. Values the server assigns are left out, and references shown as captions are compared by
// their tags.
class WorkflowRoundTrip : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        demo = std::make_unique<DemoServer>(QStringLiteral(ZANTOR_FIXTURES "/demo"));
        // The routes are in place before the server begins to listen, so the first request already
        // finds them.
        demo->install(http);
        // Takes any free port, so parallel runs do not collide. Binding comes before the thread
        // starts because the session needs the port number.
        const int port = http.bind_to_any_port("127.0.0.1");
        // listen_after_bind() only returns once the server is stopped, hence the thread.
        thread = std::thread([this] { http.listen_after_bind(); });
        // Replaces the address that the base fixture may have set, so it has to follow
        // WorkflowTest::SetUp().
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        session().idMandant = 1;
        for (const auto &[key, value] : {std::pair{"Mandant:mandantid", "1"},
                                         {"Mandant:Mandant", "Demo Nutzfahrzeuge GmbH"},
                                         {"User:id", "1"},
                                         {"User:name", "Dora Demo"}})
            settingsStore().set(QString::fromLatin1(key), Variant(QString::fromUtf8(value)));
        haupt->show();
        workflow::registerWindows();
    }
    void TearDown() override {
        // The hooks are not tied to a test object and would still be called in the next test.
        Kalender::setShowHook({});
        PopupMenus::setPopupHookForTests({});
        // The windows go while the server can still answer them.
        WorkflowTest::TearDown();
        // Stopping ends the listening call. Without it join() would wait forever, and a thread
        // destroyed unjoined would end the program.
        http.stop();
        thread.join();
    }
    // Pairs each control's name with what it shows. Controls without a name are skipped, as they
    // could not be found again in the reopened window.
    static std::vector<std::pair<QString, QString>> snapshot(QWidget *w,
                                                             const QStringList &leftOut) {
        std::vector<std::pair<QString, QString>> out;
        for (QWidget *c : formControls(w)) {
            const QString name = c->objectName();
            if (!name.isEmpty() && !leftOut.contains(name))
                out.emplace_back(name, typing::shown(c));
        }
        return out;
    }

    httplib::Server http;
    std::unique_ptr<DemoServer> demo;
    std::thread thread;
};

TEST_F(WorkflowRoundTrip, TransferOrderKeepsEveryFieldThroughSaveAndReopen) {
    auto args = std::make_shared<UeberfuehrungArgs>();
    args->idFahrzeug = Variant("1");
    ASSERT_TRUE(windows::call("new:UeberfuehrungenDetail", "createUeberfuehrung", Variant(args)));
    // value(0) gives null on an empty list, so a window that did not open fails the next assertion
    // instead of crashing.
    QPointer<UeberfuehrungenDetail> w = haupt->findChildren<UeberfuehrungenDetail *>().value(0);
    ASSERT_TRUE(w);

    // 28 February exists in every year, and next year's is always ahead of today, so the date can
    // never be mistaken for a default of today.
    const QDate date(QDate::currentDate().year() + 1, 2, 28);
    // The hook works the calendar in the user's place: it picks the day and presses the button. It
    // has to be set before the click that opens the calendar.
    Kalender::setShowHook([date](Kalender &k) {
        k.findChild<QCalendarWidget *>()->setSelectedDate(date);
        QTest::mouseClick(k.findChild<QToolButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    QTest::mouseClick(w->findChild<QPushButton *>("btnDatum"), Qt::LeftButton);
    ASSERT_EQ(w->findChild<QLineEdit *>("transfer_date")->text(), date.toString(Qt::ISODate));

    // Umlauts, "ß", "&", ";" and "@" are in here on purpose: they are what a wrong encoding or
    // escaping on the way to the server and back would damage.
    const std::pair<const char *, const char *> texts[] = {
        {"transfer_von_firma", "Nordbau Transporte GmbH"},
        {"transfer_von_strasse", "Am Kai 12"},
        {"transfer_von_plz", "20457"},
        {"transfer_von_ort", "Hamburg"},
        {"transfer_von_telefon", "040 3344550"},
        {"transfer_von_email", "info@nordbau.example"},
        {"transfer_von_kontakt", "Herr Jörgensen"},
        {"transfer_nach_firma", "Grün & Söhne Gartenbau"},
        {"transfer_nach_strasse", "Mühlenweg 3"},
        {"transfer_nach_plz", "28195"},
        {"transfer_nach_ort", "Bremen"},
        {"transfer_nach_telefon", "0421 556677"},
        {"transfer_nach_email", "info@gruen.example"},
        {"transfer_nach_kontakt", "Frau Weiß"},
        {"transfer_firma_fahrer", "Jürgen Groß"},
        {"transfer_firma_fahrer_kontakt", "0170 1234567, ab 7 Uhr"},
        {"kosten", "350"},
        {"betrag", "420"},
        {"transfer_notice", "Schlüssel beim Pförtner; Tank voll übergeben"},
    };
    for (const auto &[name, value] : texts)
        typeInto(w->findChild<QWidget *>(QString::fromLatin1(name)), QString::fromUtf8(value));
    // An outside transfer company from the supplier list.
    clickMark(w->findChild<QCheckBox *>("is_open"));
    clickMark(w->findChild<QRadioButton *>("is_intern(0)"));
    w->setLieferant(QStringLiteral("1"));
    // An empty company name would compare equal after reopening and prove nothing.
    ASSERT_FALSE(w->findChild<QLineEdit *>("firma")->text().isEmpty());
    clickMark(w->findChild<QRadioButton *>("abrechnung(2)"));

    // Number and counters are the server's; the hidden vehicle and supplier
    // boxes travel by their ids.
    const QStringList hidden = {"id_fahrzeug", "id_lieferant"};
    // The tags are noted now, because the window that holds them is gone by the time they are
    // compared.
    std::vector<std::pair<QString, QString>> ids;
    for (const QString &name : hidden)
        ids.emplace_back(name, controlTag(w->findChild<QWidget *>(name)));
    // Taken before the save, so it holds what the user entered and not what the window shows after
    // the server's reply.
    const auto before = snapshot(
        w, QStringList{"id", "auftragsnummer", "num_notices", "num_documents", "datum"} + hidden);
    w->button("Speichern")->click();
    const QString number = w->findChild<QLineEdit *>("auftragsnummer")->text();
    // The number is the only way back to the order in the list; with an empty one the search below
    // would be meaningless.
    ASSERT_FALSE(number.isEmpty());
    w->closeWindow();
    // Carries out the deferred delete. Otherwise the search for the reopened window could find
    // this one, with the entered values still in it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(windows::call("UeberfuehrungenListe", "Init"));
    auto *list = ZTWindow::sharedIfOpen<UeberfuehrungenListe>();
    ASSERT_NE(list, nullptr);
    // Lifts the limit to active orders before the search, so the saved order is listed whatever
    // its state.
    list->findChild<QCheckBox *>("only_active")->setChecked(false);
    list->ueberfuehrungenSuchen();
    auto *rows = list->findChild<QTreeWidget *>("ListView1");
    const QList<QTreeWidgetItem *> hits = rows->findItems(number, Qt::MatchExactly);
    ASSERT_EQ(hits.size(), 1);
    // Brings the row into view first, because its rectangle can lie outside the viewport, where a
    // click would miss.
    rows->scrollToItem(hits[0]);
    // A row can be wider than the viewport, so the click goes near the left edge and only the
    // height is taken from the row.
    const QPoint at(10, rows->visualItemRect(hits[0]).center().y());
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
    QPointer<UeberfuehrungenDetail> again = haupt->findChildren<UeberfuehrungenDetail *>().value(0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->findChild<QLineEdit *>("auftragsnummer")->text(), number);
    for (const auto &[name, text] : before) {
        QWidget *c = again->findChild<QWidget *>(name);
        ASSERT_NE(c, nullptr) << qPrintable(name);
        // Compared as standard strings, which gtest prints readably when they differ.
        EXPECT_EQ(typing::shown(c).toStdString(), text.toStdString()) << qPrintable(name);
    }
    for (const auto &[name, tag] : ids)
        EXPECT_EQ(controlTag(again->findChild<QWidget *>(name)), tag) << qPrintable(name);
    // A save or load that put up an error window fails here even if all values match.
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(WorkflowRoundTrip, ChecklistRecordKeepsEveryFieldThroughSaveAndReopen) {
    ASSERT_TRUE(windows::open("Checklist"));
    auto *admin = ZTWindow::sharedIfOpen<Checklist>();
    ASSERT_NE(admin, nullptr);
    auto *tabs = admin->findChild<QTabBar *>("TabStrip1");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QTest::mouseClick(admin->findChild<QPushButton *>("Command6"), Qt::LeftButton);
    QPointer<CaptureDataAdmin> w = ZTWindow::sharedIfOpen<CaptureDataAdmin>();
    ASSERT_TRUE(w);

    // The popup lists answer with the entry of that caption.
    const auto choose = [](const QString &caption) {
        // The caption is copied into the hook, which stays in place after choose() has returned,
        // until the next choose() or TearDown(). If no entry matches, nothing is picked and the
        // check after the click fails.
        PopupMenus::setPopupHookForTests([caption](QMenu *menu) -> QAction * {
            for (QAction *a : menu->actions())
                if (a->text() == caption)
                    return a;
            return nullptr;
        });
    };
    choose(QStringLiteral("Fahrerhaus"));
    QTest::mouseClick(w->findChild<QPushButton *>("btnKategorie"), Qt::LeftButton);
    ASSERT_EQ(w->findChild<QLineEdit *>("id_capture_cat")->text(), "Fahrerhaus");
    // Set anew before the second click; the previous hook would still look for "Fahrerhaus".
    choose(QStringLiteral("Außen:Außenspiegel"));
    QTest::mouseClick(w->findChild<QPushButton *>("btnAbhaengig"), Qt::LeftButton);
    const QString dependsOn = controlTag(w->findChild<QLineEdit *>("id_capture_data"));
    // Without a tag here, the comparison at the end would hold for a dependency that was never
    // chosen.
    ASSERT_FALSE(dependsOn.isEmpty());
    typeInto(w->findChild<QWidget *>("label"), QStringLiteral("Tachostand bei Übergabe"));
    // Neither list is left on its first entry, so a selection that was lost and fell back to the
    // first would be noticed.
    w->findChild<QComboBox *>("typ")->setCurrentIndex(1);
    w->findChild<QComboBox *>("default_status")->setCurrentIndex(2);
    typeInto(w->findChild<QWidget *>("field_label"), QStringLiteral("Zählerstand"));
    typeInto(w->findChild<QWidget *>("measure"), QStringLiteral("km"));
    typeInto(w->findChild<QWidget *>("default_val"), QStringLiteral("0"));
    for (const char *name : {"validation_required", "validation_numeric", "alwaysUseDefault",
                             "print_disabled", "text_default_empty", "value_default_empty"})
        clickMark(w->findChild<QCheckBox *>(QString::fromLatin1(name)));

    // The record's id is the server's; the dependency's caption is the picker's
    // own ("category:label"), so it travels by its id.
    std::vector<std::pair<QString, QString>> before;
    // Gathered by hand like snapshot(), before the save closes the window.
    for (QWidget *c : formControls(w)) {
        const QString name = c->objectName();
        if (!name.isEmpty() && name != u"id" && name != u"id_capture_data")
            before.emplace_back(name, typing::shown(c));
    }
    w->findChild<QAction *>("save")->trigger();
    // The window closes itself on saving; once the deferred delete has run, the lookup below
    // cannot find it any more.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ZTWindow::sharedIfOpen<CaptureDataAdmin>(), nullptr) << "closed after the save";

    // Reopened as a user does: the records page, the new line, "Bearbeiten".
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    // This page was already in front, and a click on the current tab changes nothing. Going to the
    // first tab and back makes it a real change.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    auto *records = admin->findChild<QListWidget *>("lst_checklist");
    const QList<QListWidgetItem *> hits =
        records->findItems(QStringLiteral("Fahrerhaus: Tachostand bei Übergabe"), Qt::MatchExactly);
    // Exactly one line: the save made one record and not two.
    ASSERT_EQ(hits.size(), 1);
    // "Command8" is pressed for the current line, so the line has to be selected first.
    records->setCurrentItem(hits[0]);
    QTest::mouseClick(admin->findChild<QPushButton *>("Command8"), Qt::LeftButton);
    QPointer<CaptureDataAdmin> again = ZTWindow::sharedIfOpen<CaptureDataAdmin>();
    ASSERT_TRUE(again);
    for (const auto &[name, text] : before) {
        QWidget *c = again->findChild<QWidget *>(name);
        ASSERT_NE(c, nullptr) << qPrintable(name);
        EXPECT_EQ(typing::shown(c).toStdString(), text.toStdString()) << qPrintable(name);
    }
    // The picker's caption was left out above, so the dependency is checked by its tag.
    EXPECT_EQ(controlTag(again->findChild<QLineEdit *>("id_capture_data")), dependsOn);
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace
