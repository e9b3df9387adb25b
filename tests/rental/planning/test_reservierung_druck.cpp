/*
 * Checks printing, linked pages, mailing and the whole life of a reservation in the Reservierung
 * window. A test opens or creates the window, triggers an action by toolbar key, by window call or
 * by mouse, and then reads what the fixture recorded: page and controller requests, web modules,
 * program starts and mail files. These recordings grow in the order of the actions, so the sizes
 * and indexes in the checks depend on the steps before them. Canned answers and pages have to be
 * in place before the action that uses them.
 */
#include "reservation_fixture.h"

#include "net/module4_rights.h"
#include "print/pdfprinter.h"
#include "rental/planning/registration.h"
#include "support/recorded.h"

#include <QFileInfo>
#include <QTabBar>
#include <QToolBar>

namespace {

using ReservationPrintTest = ReservationTest;

// Goes through the widgets of the whole application, not the children of one window, so a PDF
// window is found whatever its parent is. Hidden windows count as well; an empty result means that
// no PDFPrinter object exists.
QList<PDFPrinter *> pdfWindows() {
    QList<PDFPrinter *> out;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *p = qobject_cast<PDFPrinter *>(w))
            out << p;
    return out;
}

TEST_F(ReservationPrintTest, PrintShowsTheServersPdf) {
    // Stored before the window opens, so the value is in place whenever it is read. With "2" the
    // letterhead is expected to show.
    settingsStore().set(QStringLiteral("Formulare:Reservierung:Briefpapier"), Variant("2"));
    QPointer<Reservierung> w = opened("17");
    w->toolbarClick("print");
    const QList<PDFPrinter *> pdfs = pdfWindows();
    // Has to stop the test on failure, because pdfs[0] is read next.
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(pdfs[0]->storedFileName(), "Reservierung_17.pdf");
    EXPECT_TRUE(pdfs[0]->letterheadShown());
    const auto fetched = pageRequests("doPrintReservierung");
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(recorded::at(fetched, 0).queryValue("module"), "ReservierungController");
    EXPECT_EQ(recorded::at(fetched, 0).queryValue("id"), "17");
    // For showing on screen the print value is empty, whereas the mailed confirmation below is
    // fetched with print=1.
    EXPECT_EQ(recorded::at(fetched, 0).queryValue("print"), "");
}

TEST_F(ReservationPrintTest, NotesDocumentsAndReminderOpenTheirPages) {
    QPointer<Reservierung> w = opened("17");
    // The order of these keys is the order of expected[] below, which is compared by index.
    for (const char *key : {"notices", "documents", "merkliste"})
        w->toolbarClick(key);
    ASSERT_EQ(webModules.size(), 3u);
    // The reminder differs from the other two: doEdit instead of doShow, id_object instead of
    // object_id, and no shared window.
    const struct {
        const char *module, *action, *params, *title;
        bool shared;
    } expected[] = {
        {"NoticesController", "doShow", "object=reservierung&object_id=17",
         "Notizen zu Reservierung 17", true},
        {"DocumentsController", "doShow", "object=reservierung&object_id=17",
         "Dokumente zu Reservierung 17", true},
        {"MerklisteController", "doEdit", "object=reservierung&id_object=17",
         "Merkzettel Reservierung 17", false},
    };
    for (size_t i = 0; i < 3; ++i) {
        const shell::WebModuleRequest &r = recorded::at(webModules, i);
        EXPECT_EQ(r.module, expected[i].module);
        EXPECT_EQ(r.action, expected[i].action);
        EXPECT_EQ(r.params, expected[i].params);
        EXPECT_EQ(r.title, expected[i].title);
        EXPECT_TRUE(r.modal);
        EXPECT_EQ(r.sharedWindow, expected[i].shared);
    }
    EXPECT_EQ(recorded::at(webModules, 0).widthTwips, 0);
    // The expected size goes through the same conversion as the window's, so the check says 500 by
    // 500 pixels whatever the twips per pixel are.
    EXPECT_EQ(recorded::at(webModules, 2).widthTwips, Module4::pixelToTwipsX(500));
    EXPECT_EQ(recorded::at(webModules, 2).heightTwips, Module4::pixelToTwipsY(500));

    QPointer<Reservierung> fresh = Reservierung::create();
    fresh->res_neu(0);
    for (const char *key : {"print", "notices", "documents", "merkliste"})
        fresh->toolbarClick(key); // no number: nothing
    // Still the three requests of the first window. The PDF check can ask for an empty list
    // because nothing was printed earlier in this test.
    EXPECT_EQ(webModules.size(), 3u);
    EXPECT_TRUE(pdfWindows().isEmpty());
}

TEST_F(ReservationPrintTest, TheConfirmationIsMailedAsAFileOfItsOwn) {
    pages.set("doPrintReservierung", "%PDF-1.4 Bestätigung 17");
    // windows::call below finds the window by its name, which needs the registration first.
    rentalplanning::registerWindows();
    ASSERT_TRUE(windows::call("new:Reservierung", "doMail", Variant("17")));
    // An object given to deleteLater() lives until its DeferredDelete event is delivered. No event
    // loop runs here, so the event is delivered by hand before looking for leftover windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<Reservierung *>(w), nullptr); // never shown, gone

    const auto fetched = pageRequests("doPrintReservierung");
    ASSERT_EQ(fetched.size(), 1u);
    const std::string &target = recorded::at(fetched, 0).rawTarget;
    EXPECT_NE(target.find("webmodule=1"), std::string::npos);
    // The expected ending has 14 characters, 6 for "&id=17" and 8 for "&print=1", so this also
    // fixes the two as the last parameters in this order.
    EXPECT_EQ(target.substr(target.size() - 14), "&id=17&print=1");
    ASSERT_EQ(programs.size(), 2); // outlook, thunderbird: neither here
    // Start and end of the command are compared, and the directory between them is left open.
    EXPECT_TRUE(programs[0].startsWith("outlook /a "));
    EXPECT_TRUE(programs[0].endsWith("/Reservierungsbestätigung_17.pdf"))
        << qPrintable(programs[0]);
    ASSERT_EQ(mailFiles.size(), 1);
    // The mail names the PDF without umlaut and without number, unlike the file passed on the
    // command line above.
    EXPECT_TRUE(mailFiles[0].contains("Reservierungsbestaetigung.pdf"));
    EXPECT_FALSE(mailFiles[0].contains("0123abcd")); // the password hash stays out
}

TEST_F(ReservationPrintTest, AFailedDownloadStartsNoMail) {
    serverGone();
    ZTBoxAnswers answers;
    QPointer<Reservierung> w = Reservierung::create();
    w->doMail("17");
    // The failure is reported in one message box, and the steps after the download must not have
    // happened: no program start and no mail file.
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Die Reservierungsbestätigung konnte nicht geladen werden.");
    EXPECT_TRUE(programs.isEmpty());
    EXPECT_TRUE(mailFiles.isEmpty());
    // This reads through w, so the window has to outlive doMail; the test then deletes it itself.
    EXPECT_FALSE(w->isVisible());
    delete w;
}

TEST_F(ReservationPrintTest, AUserReservesAVehicleExtendsAndCancels) {
    rentalplanning::registerWindows();
    ZTBoxAnswers answers;
    ASSERT_TRUE(windows::open("new:Reservierung"));
    // The window was opened by name and no pointer came back, so it is taken from the active MDI
    // subwindow. If another kind of window is active, the cast gives null and the assertion stops
    // the test.
    auto *w =
        qobject_cast<Reservierung *>(haupt->findChild<QMdiArea *>()->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr);
    // The search result is one text of ten fields separated by "#". The first, F-1077, is expected
    // in fahrzeug_nummer.
    vehicleAnswer = QStringLiteral("F-1077#MAN#TGX#18.440#B-ZT 77#Sattelzug#a#b#c#77");
    QTest::mouseClick(w->findChild<QPushButton *>("select_truck"), Qt::LeftButton);
    ASSERT_EQ(text(w, "fahrzeug_nummer"), "F-1077");
    customerAnswer = QStringLiteral("10042#Spedition Nord");
    QTest::mouseClick(w->findChild<QPushButton *>("btn_select_kunde"), Qt::LeftButton);
    QComboBox *reason = grund(w);
    reason->setFocus();
    // Down selects the first reason, index 0, which the save below has to send as grund "0".
    QTest::keyClick(reason, Qt::Key_Down);
    ASSERT_EQ(reason->currentIndex(), 0);
    // Tomorrow to the day after: not yet begun, so it can be cancelled.
    for (const auto &[name, days] : {std::pair{"von", 1}, {"bis", 2}}) {
        DateEdit *edit = date(w, name);
        const QDate d = QDate::currentDate().addDays(days);
        edit->setFocus();
        // Section by section, as a user types over each part.
        for (const auto &[section, typed] :
             {std::pair{QDateTimeEdit::YearSection, d.toString("yyyy")},
              {QDateTimeEdit::MonthSection, d.toString("MM")},
              {QDateTimeEdit::DaySection, d.toString("dd")}}) {
            // Typing replaces the selected section. Going from year to day means that the month is
            // already right when the day is typed, which matters when the date falls into the next
            // month.
            edit->setSelectedSection(section);
            QTest::keyClicks(edit, typed);
        }
        ASSERT_EQ(edit->value(), d) << name;
    }
    const QDate end = QDate::currentDate().addDays(2);
    ASSERT_EQ(date(w, "bis")->value(), end);

    auto *bar = w->findChild<QToolBar *>("Toolbar1");
    // Clicks the widget that the bar made for the action instead of triggering the action, so the
    // event takes the way of a real mouse click.
    const auto click = [&](const char *key) {
        QTest::mouseClick(bar->widgetForAction(w->button(QString::fromLatin1(key))),
                          Qt::LeftButton);
    };
    click("Speichern");
    // The number taken over after the save; the cancellation below has to send the same 30 as its
    // id.
    ASSERT_EQ(text(w, "id"), "30");
    const auto saved = recorded::last(requestsOf("ReservierungController", "doSaveReservierung"));
    EXPECT_EQ(saved.param("bis"), end.toString("yyyy-MM-dd"));
    EXPECT_EQ(saved.param("id_kunde"), "10042");
    EXPECT_EQ(saved.param("grund"), "0");

    // The hook rejects a calendar as soon as it is shown, so no date gets picked there. The
    // request is still expected to go out, with ablauf 2026-12-31.
    Kalender::setShowHook([](Kalender &k) { k.reject(); });
    click("longer");
    EXPECT_EQ(recorded::last(requestsOf("ReservierungController", "doLongerReservierung"))
                  .param("ablauf"),
              "2026-12-31");
    // Queued before the click, so the answer is ready when cancelling asks for it.
    answers.push(ZTBox::vbOK);
    click("stornieren");
    EXPECT_EQ(
        recorded::last(requestsOf("ReservierungController", "doStornoReservierung")).param("id"),
        "30");
    // After the cancellation the window no longer holds the reservation's number.
    EXPECT_EQ(text(w, "id"), "");
    EXPECT_EQ(toolbar(w), "100000000");
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace
