/*
 * Builds the ground the list tests share on top of PlanningTest. SetUp swaps process-wide state
 * (default locale, window operations, report engine); TearDown puts the locale and engine back and
 * clears the print state, so that tests do not influence each other. A test opens a window through
 * the registry, drives its widgets by object name and then reads what left the window from
 * `opened`, `sent`, `received` or the print state.
 */
#pragma once

// The lists against the stand-in server, in a German locale: the vehicle
// form, the reservation window and the contract form stand in under their
// registry names (each call is written down in `opened`), and a recording
// report engine takes the prints.

#include "rental/planning/planning_fixture.h"

#include "print/printstate.h"
#include "print/report/recordingengine.h"
#include "rental/planning/registration.h"
#include "shell/ztwindow.h"
#include "support/recorded.h"
#include "support/transactionserver.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLocale>
#include <QToolBar>

class ListsTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        rentalplanning::registerWindows();
        for (const char *name :
             {"Fahrzeugverwaltung.showFz", "Reservierung.show_res", "Mietneu.makeintern"}) {
            const QStringList parts = QString::fromLatin1(name).split(u'.');
            windows::registerOperation(parts[0], parts[1], windows::ArgKind::Id,
                                       [this, name](const Variant &id) {
                                           // `name` points to a string literal, so the stored
                                           // lambda can keep the bare pointer. An entry reads like
                                           // "Reservierung.show_res 4".
                                           opened << QStringLiteral("%1 %2").arg(
                                               QLatin1String(name), id.toString());
                                       });
        }
        auto recording = std::make_unique<RecordingEngine>();
        // Taken before the move, which leaves `recording` empty. The raw pointer is usable until
        // TearDown swaps the engine back.
        engine = recording.get();
        previousEngine = setReportEngine(std::move(recording));
    }
    void TearDown() override {
        setReportEngine(std::move(previousEngine));
        // The print state is global: a recordset left in it would satisfy the next test's check
        // that something was printed.
        printState() = PrintState{};
        PlanningTest::TearDown();
        QLocale::setDefault(previousLocale);
    }
    template <class W> W *open(const char *name) {
        EXPECT_TRUE(windows::open(QString::fromLatin1(name)));
        // The window() helpers come through here for each lookup while tests go on using an
        // earlier pointer, so opening again must yield the same window.
        W *w = ZTWindow::sharedIfOpen<W>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static QAction *action(QWidget *w, const char *key) {
        return w->findChild<QToolBar *>("Toolbar1")->findChild<QAction *>(QString::fromLatin1(key));
    }
    static QCheckBox *check(QWidget *w, const QString &name) {
        return w->findChild<QCheckBox *>(name);
    }
    static QStringList column(const QTreeWidget *list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }
    static QStringList column(const QAbstractItemModel *model, int c) {
        QStringList out;
        for (int i = 0; i < model->rowCount(); ++i)
            out << model->index(i, c).data().toString();
        return out;
    }
    static void clickHeader(QHeaderView *header, int section) {
        // The middle of the section in viewport coordinates, which also holds when the header is
        // scrolled sideways.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Every parameter the caller added, with its value, in order.
    std::vector<std::pair<QString, QString>> sent(const QString &module, const QString &action) {
        // Looks at the latest request alone, and callerParams sorts out what the client adds to a
        // request by itself.
        const ClientRequest r = recorded::last(requestsOf(module, action));
        std::vector<std::pair<QString, QString>> out;
        for (const ClientPart &p : r.parts)
            if (callerParams(r).contains(p.name))
                out.emplace_back(p.name, p.text());
        return out;
    }
    // The transactions of one number, in order.
    std::vector<ReceivedTransaction> received(const char *transid) const {
        std::vector<ReceivedTransaction> out;
        for (const auto &t : transactions.received())
            if (t.value("transid") == transid)
                out.push_back(t);
        return out;
    }

    TransactionServer transactions{server};
    QStringList opened;
    RecordingEngine *engine = nullptr;
    std::unique_ptr<ReportEngine> previousEngine;
    QLocale previousLocale;
};
