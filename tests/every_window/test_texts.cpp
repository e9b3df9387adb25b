// Texts as a German user reads them in the logged-in program against the demo
// data: the server's keys of states and kinds show their meaning, captions
// that stand in English or misspelt on the forms come through the server's
// dictionary, and the answer buttons of a question speak German.

#include "everywindow_fixture.h"

#include "core/windows.h"
#include "core/ztbox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>

#include <algorithm>

namespace {

// world is used from a static function, so the logged-in program belongs to the class and not to a
// single test.
class GermanScreen : public LoggedInSuite<GermanScreen> {
protected:
    // The window an opener or operation brought to the front.
    static QWidget *shown() {
        // Null when no sub-window is active, so a test checks the result before it looks for boxes
        // in it.
        QMdiSubWindow *sub = world->main()->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
};

// A box is found by its object name and has to show the word, not the key the server sends: claim
// 7001 must read "Garantie" in warrantyCase and "Offen" in status.
TEST_F(GermanScreen, StatesAndKindsOfRecordsShowTheirMeaning) {
    const struct {
        const char *window, *operation, *id, *box, *shows;
    } cases[] = {
        {"new:VertriebGarantie", "showClaim", "7001", "warrantyCase", "Garantie"},
        {"new:VertriebGarantie", "showClaim", "7001", "status", "Offen"},
        {"new:VertriebBestellung", "showOrder", "3004", "status", "Abgeschlossen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.window) + ' ' + c.box);
        ASSERT_TRUE(windows::call(QString::fromLatin1(c.window), QString::fromLatin1(c.operation),
                                  Variant(QString::fromLatin1(c.id))));
        QWidget *w = shown();
        ASSERT_NE(w, nullptr);
        auto *box = w->findChild<QLineEdit *>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), c.shows);
        // Clears the area so that shown() cannot hand the next round this round's window; the
        // first two rows open the same claim and would otherwise be hard to tell apart.
        world->main()->mdiArea()->closeAllSubWindows();
    }
}

TEST_F(GermanScreen, CaptionsInEnglishOrMisspeltReachTheUserInGerman) {
    // Menu entries, by their names.
    const struct {
        const char *entry, *shows;
    } entries[] = {
        {"verkaufefz", "Fahrzeughistorie"},
        {"qfleet_sales", "Vertrieb"},
        {"menu_vertrieb_aftersales", "Kundendienst"},
        {"qfleet_spareparts_orders", "Ersatzteil-Aufträge"},
    };
    for (const auto &e : entries) {
        const QString name = QString::fromLatin1(e.entry);
        // Stays empty when neither loop finds the name, so a missing entry fails the comparison
        // below and is reported by its name.
        QString text;
        for (QAction *a : world->main()->findChildren<QAction *>())
            if (a->objectName() == name)
                text = a->text();
        // An entry that opens a submenu can carry its name on the QMenu, where the caption is the
        // title. This loop runs second, so a menu wins over an action of the same name.
        for (QMenu *m : world->main()->findChildren<QMenu *>())
            if (m->objectName() == name)
                text = m->title();
        EXPECT_EQ(text.toStdString(), e.shows) << e.entry;
    }

    ASSERT_TRUE(windows::open(QStringLiteral("mietrechcheck")));
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->windowTitle(), u"Rechnungslauf Aufgabenliste");
    world->main()->mdiArea()->closeAllSubWindows();

    ASSERT_TRUE(windows::open(QStringLiteral("new:VertriebGarantieListe")));
    QWidget *list = shown();
    ASSERT_NE(list, nullptr);
    // A check box that is not found adds nothing, which leaves the list shorter than the three
    // expected words and fails the comparison. Order counts too: index 0 is "Servicevertrag", 7
    // "Garantie", 8 "Kulanz".
    QStringList kinds;
    for (int i : {0, 7, 8})
        if (auto *box = list->findChild<QCheckBox *>(QStringLiteral("warrantyCase(%1)").arg(i)))
            kinds << box->text();
    EXPECT_EQ(kinds, QStringList({"Servicevertrag", "Garantie", "Kulanz"}));
}

TEST_F(GermanScreen, AnswerButtonsSpeakGerman) {
    const struct {
        int style;
        QStringList buttons;
    } cases[] = {
        {ZTBox::vbOKOnly, {"OK"}},
        {ZTBox::vbOKCancel, {"OK", "Abbrechen"}},
        {ZTBox::vbYesNo | ZTBox::vbQuestion, {"Ja", "Nein"}},
        {ZTBox::vbYesNoCancel, {"Ja", "Nein", "Abbrechen"}},
        {ZTBox::vbRetryCancel, {"Wiederholen", "Abbrechen"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        ZTBoxRequest request;
        request.title = QStringLiteral("Löschen ?");
        request.text = QStringLiteral("Wollen Sie diesen Kunden unwiderruflich löschen?");
        request.buttons = c.style;
        // The box is built but not shown here, so no answer is awaited. The unique_ptr deletes it
        // at the end of each round, although the main window is passed along with the request.
        const std::unique_ptr<QMessageBox> box = ZTBox::makeBox(request, world->main());
        QStringList shown;
        for (QAbstractButton *b : box->buttons())
            shown << b->text().remove(u'&');
        // Both lists are sorted because only the set of captions matters, not the order in which
        // buttons() returns them: "Ja", "Nein", "Abbrechen" becomes "Abbrechen", "Ja", "Nein" on
        // both sides. The & of a keyboard shortcut is taken out before that.
        std::sort(shown.begin(), shown.end());
        QStringList expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
    }
}

} // namespace
