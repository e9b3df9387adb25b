#include "accounting/mietrechcheck.h"
#include "accounting/registration.h"
#include "core/dialog.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "invoice/registration.h"
#include "invoice/showrechnung.h"
#include "net/ztconsumer.h"
#include "shell/haupt.h"
#include "support/clientservice.h"
#include "support/dialogdriver.h"
#include "support/layoutcheck.h"
#include "support/shownwindows.h"
#include "support/standin_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using ztreply::Row;

class Mietrechcheck : public ::testing::Test {
protected:
    // The server has to run before its host and port can go into the session. The session is
    // replaced as a whole first, so no field from an earlier test survives.
    void SetUp() override {
        server.start();
        Session &s = session();
        s = Session();
        s.serverHost = server.hostPort();
        s.userId = QStringLiteral("1");
        s.passwordHash = QStringLiteral("0123abcd");
        s.settingsStore = std::make_shared<BigArray>();
        ZTConsumer::setTimeouts(http::Timeouts{});
        haupt = std::make_unique<Haupt>();
        haupt->resize(1400, 1000);
        haupt->show();
        accounting::registerWindows();
        invoice::registerWindows();
        // Opening a contract is reduced to noting its number. The callback holds this, so TearDown
        // clears the registry while the fixture still exists.
        windows::registerOperation(QStringLiteral("Mietverwaltung"),
                                   QStringLiteral("showmietvertrag"), windows::ArgKind::Id,
                                   [this](const Variant &nr) { contracts << nr.toString(); });
        // A planned invoice is fetched by id; the empty reply is enough, because the tests only
        // look at which id was asked for.
        service.on(QStringLiteral("RechnungController"), QStringLiteral("getGeplanteRechnung"),
                   [this](const ClientRequest &r) {
                       plans << r.param(QStringLiteral("id"));
                       return ztreply::emptyData();
                   });
        // Order matters here: farbe runs 0, 5, 2, x, 1 and a row without a usable colour takes
        // that of the row received before it. The kinds 1, 2, 3 decide what a double click opens.
        answer({row("4711", "1", "0"), row("7", "2", "5"), row("4716", "3", "2"),
                row("4720", "1", "x"), row("abc", "1", "1")});
    }
    // The main window goes first, then the pending deleteLater calls are run by hand, as no event
    // loop does it between tests. Registry and session are cleared only after that, when the
    // widgets are gone.
    void TearDown() override {
        Dialog::setShowHook({});
        haupt.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows::clearRegistry();
        session() = Session();
    }
    // The values are text, as the server sends them, so a row can also carry a contract number or
    // colour that is no number.
    static Row row(const char *nr, const char *art, const char *farbe) {
        return {
            {"vertragsnr", nr},      {"firma", QStringLiteral("Kunde %1").arg(QLatin1String(nr))},
            {"status", "1"},         {"abrechnungsart", art},
            {"datum", "2024-04-30"}, {"Message", "fällig"},
            {"farbe", farbe}};
    }
    // A later call replaces the reply for the next check, without touching rows already listed.
    void answer(const std::vector<Row> &rows) {
        service.on(QStringLiteral("RechnungslaufController"), QStringLiteral("doGetToDoList"),
                   ztreply::rows(rows));
    }
    // The helpers below call this again and again, so they depend on a repeated open keeping the
    // shared window together with its rows.
    mietrechcheck *window() {
        windows::open(QStringLiteral("mietrechcheck"));
        return ZTWindow::sharedIfOpen<mietrechcheck>();
    }
    QTreeWidget *list() { return window()->findChild<QTreeWidget *>(QStringLiteral("ListView1")); }
    QStringList column(int c) {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(c);
        return out;
    }
    // Compares the whole text of column 0. The result is null for an unknown number and callers
    // use it unchecked, so ask only for rows that are listed.
    QTreeWidgetItem *rowOf(const char *nr) {
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            if (list()->topLevelItem(i)->text(0) == QLatin1String(nr))
                return list()->topLevelItem(i);
        return nullptr;
    }
    void check() { window()->findChild<QPushButton *>(QStringLiteral("Command2"))->click(); }
    // Drops the fields that identify the caller and keeps the others as name=value in the order of
    // the request, so comparisons also check the order.
    QStringList sentParameters() {
        const ClientRequest r = service.last();
        QStringList names = r.names();
        for (const char *identity :
             {"module", "action", "__ZT_VERSION", "mitarbeiterid", "md5pass", "_ZTlanguage_"})
            names.removeAll(QLatin1String(identity));
        QStringList out;
        for (const QString &n : names)
            out << n + u'=' + r.param(n);
        return out;
    }
    // visualItemRect gives viewport coordinates, hence the events go to the viewport and not to
    // the tree itself. The window must be shown first, or the rectangle is of no use.
    void doubleClick(QTreeWidgetItem *item) {
        const QPoint at = list()->visualItemRect(item).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    }

    // The service keeps to this server, so the server is declared first: members are built in this
    // order and destroyed in reverse.
    StandInServer server;
    ClientService service{server};
    ShownWindows shown;
    ZTBoxAnswers answers;
    std::unique_ptr<Haupt> haupt;
    QStringList contracts;
    QStringList plans;
};

TEST_F(Mietrechcheck, ParametersOnlyWhenSet) {
    settingsStore().set(QStringLiteral("Mandant:hatStandorte"), Variant("0"));
    mietrechcheck *w = window();
    EXPECT_EQ(w->windowTitle(), u"Rechnungslauf ToDo-Liste");
    auto *box = w->findChild<QCheckBox *>(QStringLiteral("excluded_contracts"));
    auto *ort = w->findChild<QLineEdit *>(QStringLiteral("id_standort"));
    EXPECT_EQ(ort->text(), u"");
    struct Case {
        const char *what;
        bool location;
        bool excluded;
        QStringList sent;
    };
    const Case cases[] = {
        {"neither", false, false, {}},
        {"location", true, false, {"id_standort=6"}},
        {"box", false, true, {"excluded_contracts=1"}},
        {"both", true, true, {"id_standort=6", "excluded_contracts=1"}},
    };
    service.on(QStringLiteral("mitarbeiter_mandanten"), QStringLiteral("doGetUserStandortList"),
               ztreply::rows({{{"standort", "Hamburg"}, {"id_standort", "5"}},
                              {{"standort", "Bremen"}, {"id_standort", "6"}}}));
    for (const Case &c : cases) {
        // Resets the location left by the case before. Without it the case \"box\" would still
        // send id_standort=6 from \"location\".
        w->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        if (c.location) {
            // The choice is set up before the click, because the dialog is answered while the
            // click is still running. Rows count from 0, so 1 is Bremen with id 6.
            chooseDialogRow(1);
            w->findChild<QPushButton *>(QStringLiteral("btn_standort_auswahl"))->click();
            ASSERT_EQ(ort->text(), u"Bremen");
        }
        box->setChecked(c.excluded);
        check();
        EXPECT_EQ(service.last().action(), u"doGetToDoList");
        EXPECT_EQ(sentParameters(), c.sent) << c.what;
    }
    // A cancelled picker keeps the location.
    chooseDialogRow(-1);
    w->findChild<QPushButton *>(QStringLiteral("btn_standort_auswahl"))->click();
    EXPECT_EQ(ort->text(), u"Bremen");
}

TEST_F(Mietrechcheck, LocationPresetWhenTheTenantHasLocations) {
    // These settings must be stored before the window opens, as it takes its preset from them: the
    // field shows the label Hamburg, the request carries the id 5.
    settingsStore().set(QStringLiteral("Mandant:hatStandorte"), Variant("1"));
    settingsStore().set(QStringLiteral("User:standort_label"), Variant("Hamburg"));
    settingsStore().set(QStringLiteral("User:id_standort"), Variant("5"));
    window();
    check();
    EXPECT_EQ(sentParameters(), QStringList({"id_standort=5"}));
    EXPECT_EQ(window()->findChild<QLineEdit *>(QStringLiteral("id_standort"))->text(), u"Hamburg");
}

TEST_F(Mietrechcheck, RowsColouredByState) {
    check();
    ASSERT_EQ(list()->topLevelItemCount(), 5);
    EXPECT_EQ(column(0), QStringList({"4711", "4716", "4720", "7", "abc"})); // as text
    struct Case {
        const char *nr;
        QColor colour;
    };
    // Colours follow the order of arrival, not the sorted order on screen. Row 7 arrives after
    // 4711 and stays green; going by the sorted list it would follow 4720 and be red.
    const Case cases[] = {{"4711", QColor(0, 255, 0)},   // 0
                          {"7", QColor(0, 255, 0)},      // 5 keeps the one before
                          {"4716", QColor(255, 0, 0)},   // 2
                          {"4720", QColor(255, 0, 0)},   // no number keeps it too
                          {"abc", QColor(255, 255, 0)}}; // 1
    for (const Case &c : cases)
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(rowOf(c.nr)->foreground(col).color(), c.colour) << c.nr << " " << col;
    EXPECT_EQ(rowOf("4716")->text(1), u"Kunde 4716");
    EXPECT_EQ(rowOf("4716")->text(3), u"3");
    EXPECT_EQ(rowOf("4716")->text(5), u"fällig");

    // The first row without a colour of its own is black.
    answer({row("1", "1", "9"), row("2", "1", "2")});
    check();
    EXPECT_EQ(rowOf("1")->foreground(0).color(), QColor(Qt::black));
}

TEST_F(Mietrechcheck, HeaderClicksFlipTheDirection) {
    check();
    window()->showWindow();
    QHeaderView *header = list()->header();
    const auto clickHeader = [&](int section) {
        // Aims at the middle of the section, since a press near its edge would start a resize
        // instead of a sort.
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    clickHeader(0);
    EXPECT_EQ(column(0), QStringList({"abc", "7", "4720", "4716", "4711"}));
    clickHeader(0);
    EXPECT_EQ(column(0), QStringList({"4711", "4716", "4720", "7", "abc"}));
    // The second click left the list ascending, so this first click on column 3 gives descending:
    // 3, 2, 1, 1, 1.
    clickHeader(3); // another column: the direction still flips
    EXPECT_EQ(column(3), QStringList({"3", "2", "1", "1", "1"}));
}

TEST_F(Mietrechcheck, DoubleClickOpensContractOrPlan) {
    window()->showWindow();
    check();
    // Kinds 1 and 3 lead to the contract, kind 2 to the plan. The row abc has kind 1 but no
    // numeric contract, so it ends in a message.
    for (const char *nr : {"4711", "7", "4716", "abc"})
        doubleClick(rowOf(nr));
    EXPECT_EQ(contracts, QStringList({"4711", "4716"}));
    EXPECT_EQ(plans, QStringList({"7"}));
    // The row that names no contract says so.
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE(answers.asked()[0].text.endsWith(u"\"abc\""));
    // The mark shows that a row was double-clicked, not that something opened: abc gets it too,
    // while the untouched 4720 stays plain.
    for (const char *nr : {"4711", "7", "abc"})
        EXPECT_TRUE(rowOf(nr)->font(0).bold()) << nr;
    EXPECT_FALSE(rowOf("4720")->font(0).bold());
    EXPECT_LT(rowOf("4711")->foreground(0).color().alpha(), 255);
    // A new check clears the marks.
    check();
    EXPECT_FALSE(rowOf("4711")->font(0).bold());
    EXPECT_EQ(rowOf("4711")->foreground(0).color().alpha(), 255);
}

TEST_F(Mietrechcheck, EmptyOrFailedCheck) {
    check();
    ASSERT_EQ(list()->topLevelItemCount(), 5);
    service.on(QStringLiteral("RechnungslaufController"), QStringLiteral("doGetToDoList"),
               ztreply::emptyData());
    check();
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, u"Keine Aufgaben oder Hinweise vorhanden!");
    EXPECT_EQ(answers.asked()[0].title, u"Hinweis");

    // Puts a row back, so that the empty list after the failure proves that the old result was
    // removed.
    answer({row("4711", "1", "0")});
    check();
    server.stop();
    check();
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    // A lost server gives one error and, on top, a second message box, which brings the count from
    // 1 to 2.
    EXPECT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(answers.asked().size(), 2u);
}

TEST_F(Mietrechcheck, LayoutShowsEveryText) {
    mietrechcheck *w = window();
    check();
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));
}

} // namespace
