/*
 * Exercises the Module4 pickers that get their answer from another window: calendar, vehicle and
 * customer search, text blocks, folder choice and the new customer form. The test plays the user
 * through a calendar hook, a folder hook or a double entered in the windows registry, which must
 * be in place before the picker is called. Search and text block doubles answer through the main
 * window's Tag, so the tests separate a choice, a cancel that empties Tag and a close box that
 * leaves it untouched. The new customer picker waits for KundenformNotifier instead, and steps
 * queued on the event loop run during that wait.
 */
#include "core/kundenformnotifier.h"
#include "net/module4_pickers.h"
#include "pickers_fixture.h"
#include "shell/dirselect.h"

#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace {

// Finds the button by object name, which must exist in the calendar. In the tests below Command1
// accepts the date, Command2 cancels and Command3 clears.
void press(Kalender &k, const char *button) {
    QTest::mouseClick(k.findChild<QToolButton *>(QString::fromLatin1(button)), Qt::LeftButton);
}

// --- date pickers ------------------------------------------------------------

TEST_F(PickerTest, PickDateStartsOnTodayAndCancelsToTheEmptyText) {
    QDate shown;
    Kalender::setShowHook([&](Kalender &k) {
        shown = k.date();
        EXPECT_FALSE(k.clearOffered());
        press(k, "Command2");
    });
    // An old date in Tag must affect neither the result nor the day the calendar opens on, and the
    // cancel has to leave Tag empty.
    haupt->setTag(QStringLiteral("2020-01-01"));
    EXPECT_EQ(Module4::pickDate(), QString());
    EXPECT_EQ(haupt->tag(), QString());
    EXPECT_EQ(shown, QDate::currentDate());

    Kalender::setShowHook([](Kalender &k) { press(k, "Command1"); });
    EXPECT_EQ(Module4::pickDate(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST_F(PickerTest, PickDateToTextBoxLeavesTheBoxAloneUnlessTheUserChose) {
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Each case gives the text before, the options, the button and the text expected afterwards.
    // Accepting rewrites the format even when the day stays the same: "24.12.2025" becomes
    // "2025-12-24". Cancelling or closing keeps the original characters, including a "-" that is
    // no date. Clearing writes "" or, with dashOnClear, "-".
    struct Case {
        const char *start;
        bool canDelete, dashOnClear;
        const char *button; // nullptr: the close box
        QString box;
    } cases[] = {
        {"", false, false, "Command2", ""}, // never today's date when cancelled
        {"24.12.2025", false, false, "Command2", "24.12.2025"},
        {"24.12.2025", false, false, nullptr, "24.12.2025"},
        {"24.12.2025", false, false, "Command1", "2025-12-24"},
        {"", false, false, "Command1", today},
        {"2025-03-01", true, false, "Command3", ""},
        {"2025-03-01", true, true, "Command3", "-"},
        {"-", true, true, "Command2", "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + (c.button ? c.button : "close box"));
        bool clearShown = false;
        // A new hook is set for each case because it refers to that case and its flag; both
        // outlive the picker call that runs it.
        Kalender::setShowHook([&](Kalender &k) {
            clearShown = k.clearOffered();
            if (c.button)
                press(k, c.button);
            else
                k.close();
        });
        QLineEdit box(QString::fromUtf8(c.start));
        Module4::pickDateToTextBox(&box, c.canDelete, c.dashOnClear);
        EXPECT_EQ(box.text(), c.box);
        // The clear button has to appear exactly when canDelete is set, whatever button ends the
        // calendar.
        EXPECT_EQ(clearShown, c.canDelete);
    }
}

TEST_F(PickerTest, PickDateValueReturnsTheStartDateAfterCancel) {
    QString caption;
    Kalender::setShowHook([&](Kalender &k) {
        caption = k.windowTitle();
        press(k, "Command2");
    });
    // Unlike pickDate(), a cancel here returns the start date, brought into ISO form: "1.3.2026"
    // is read day first and becomes "2026-03-01".
    EXPECT_EQ(Module4::pickDateValue(Variant("Gültigkeitszeitraum auswählen"), Variant("1.3.2026")),
              QStringLiteral("2026-03-01"));
    EXPECT_EQ(caption, QStringLiteral("Gültigkeitszeitraum auswählen"));
    // No start date: nothing, rather than a date nobody chose.
    EXPECT_EQ(Module4::pickDateValue(Variant(), Variant("")), QString());

    Kalender::setShowHook([](Kalender &k) { press(k, "Command1"); });
    EXPECT_EQ(Module4::pickDateValue(Variant(), Variant("2026-04-30")),
              QStringLiteral("2026-04-30"));
    Kalender::setShowHook([](Kalender &k) { press(k, "Command3"); });
    // The two flags allow clearing and ask for a dash, so Command3 gives "-" and not the start
    // date.
    EXPECT_EQ(Module4::pickDateValue(Variant(), Variant("2026-04-30"), true, true),
              QStringLiteral("-"));
}

// --- vehicle and customer search -------------------------------------------

// Stands in for a search window: it records what it was given and answers
// into Tag as scripted (nullopt: the close box, which leaves Tag alone).
struct SearchDouble {
    std::optional<QString> answer;
    int shown = 0;
    // Filled by the registered operation and not by respond(), so it stays null in tests that
    // don't look at the arguments.
    std::shared_ptr<Module4::FahrzeugAuswahlArgs> args;
    void respond() {
        ++shown;
        // An engaged but empty answer still writes Tag; that is what separates cancel from the
        // close box.
        if (answer)
            mainWindow()->setTag(*answer);
    }
};

TEST_F(PickerTest, SelectFahrzeugAnswers) {
    SearchDouble search;
    windows::registerOperation(QStringLiteral("fzauswahl"), QStringLiteral("getFahrzeugAuswahl"),
                               windows::ArgKind::Text, [&](const Variant &v) {
                                   search.args = v.objectAs<Module4::FahrzeugAuswahlArgs>();
                                   search.respond();
                               });
    // Ten parts separated by "#", of which the last, 77, is the vehicle id that the idAlone cases
    // expect.
    const QString chosen = QStringLiteral("F-100#MAN#TGX#18.440#B-ZT 1#LKW#x#y#z#77");
    // The double never writes "False", so the picker has to supply it for the close box. That case
    // follows a cancel, so a leftover empty Tag would show up as a wrong result. With the id
    // alone, a cancel is a boolean false while the close box remains the text.
    struct Case {
        const char *what;
        std::optional<QString> answer;
        bool idAlone;
        Variant expected;
    } cases[] = {
        {"choice", chosen, false, Variant(chosen)},
        {"cancel", QString(), false, Variant("")},
        {"close box", std::nullopt, false, Variant("False")},
        {"choice, id alone", chosen, true, Variant("77")},
        {"cancel, id alone", QString(), true, Variant(false)},
        {"close box, id alone", std::nullopt, true, Variant("False")},
    };
    for (const Case &c : cases) {
        search.answer = c.answer;
        const Module4::PickResult r =
            Module4::selectFahrzeug(false, Variant("1"), Variant(false), c.idAlone);
        EXPECT_EQ(r.value, c.expected) << c.what;
        // Without loading there is no request object, so callers may use request only when they
        // asked for the data.
        EXPECT_EQ(r.request, nullptr) << c.what;
        // Asserted before the arguments are read, since a picker that never opened the search
        // would leave a null pointer.
        ASSERT_TRUE(search.args) << c.what;
        EXPECT_EQ(search.args->fzstamm, Variant("1"));
        EXPECT_EQ(search.args->nichtVerfuegbar, Variant(false));
        EXPECT_EQ(search.args->doreturnID, c.idAlone);
    }
    EXPECT_EQ(service.count(), 0u);
}

TEST_F(PickerTest, SelectFahrzeugLoadsOnlyARealChoice) {
    SearchDouble search;
    windows::registerOperation(QStringLiteral("fzauswahl"), QStringLiteral("getFahrzeugAuswahl"),
                               windows::ArgKind::Text, [&](const Variant &) { search.respond(); });
    service.on("Fahrzeuge", "doGetFahrzeug", ztreply::rows({{{"fznr", "F-100"}}}));

    for (const std::optional<QString> &nothing :
         {std::optional<QString>(QString()), std::optional<QString>(), // cancel, close box
          std::optional<QString>(QStringLiteral("a#b")),               // too few parts
          std::optional<QString>(QStringLiteral("a#b#77;drop"))}) {    // no vehicle id
        search.answer = nothing;
        const Module4::PickResult r = Module4::selectFahrzeug(true);
        // When loading was asked for, a request object comes back even without a usable choice;
        // hasData tells whether there is anything to read.
        ASSERT_NE(r.request, nullptr);
        EXPECT_FALSE(r.request->hasData);
    }
    // Covers all four answers at once: none of them may reach the service, not even the one whose
    // last part merely starts with 77.
    EXPECT_EQ(service.count(), 0u);

    search.answer = QStringLiteral("F-100#MAN#TGX#18.440#B-ZT 1#LKW#x#y#z#77");
    const Module4::PickResult r = Module4::selectFahrzeug(true);
    ASSERT_NE(r.request, nullptr);
    EXPECT_TRUE(r.request->hasData);
    EXPECT_EQ(r.request->getValue(Variant("fznr")), Variant("F-100"));
    EXPECT_EQ(service.last().module(), QStringLiteral("Fahrzeuge"));
    // The id sent is the last of the ten parts, not the vehicle number F-100 at the front.
    EXPECT_EQ(service.last().param(QStringLiteral("id_fahrzeug")), QStringLiteral("77"));
}

TEST_F(PickerTest, SelectKundeAnswersAndLoads) {
    SearchDouble search;
    // This window is registered as a plain opener, so it receives no arguments and only Tag
    // carries the answer.
    windows::registerOpener(QStringLiteral("Kundenauswahl"), [&] { search.respond(); });
    service.on("KundenController", "getKunde",
               ztreply::rows({{{"kdnr", "10042"}, {"firma", "Muster GmbH"}}}));

    search.answer = std::nullopt;
    EXPECT_EQ(Module4::selectKunde().value, Variant("False"));
    search.answer = QString();
    EXPECT_EQ(Module4::selectKunde().value, Variant(""));
    EXPECT_FALSE(Module4::selectKunde(true).request->hasData);
    // Neither the close box nor a cancel may cause a request, even where loading was asked for.
    EXPECT_EQ(service.count(), 0u);

    search.answer = QStringLiteral("10042#Muster GmbH");
    EXPECT_EQ(Module4::selectKunde().value, Variant("10042#Muster GmbH"));
    const Module4::PickResult r = Module4::selectKunde(true);
    EXPECT_TRUE(r.request->hasData);
    EXPECT_EQ(service.last().action(), QStringLiteral("getKunde"));
    // The customer id is the part before the first "#", whereas the vehicle search puts its id
    // last.
    EXPECT_EQ(service.last().param(QStringLiteral("id_kunde")), QStringLiteral("10042"));
}

TEST_F(PickerTest, TextBlocksAndFolders) {
    // With no window registered nothing overwrites Tag, so the picker must return an empty text
    // and not this old one.
    haupt->setTag(QStringLiteral("ein alter Text"));
    EXPECT_EQ(Module4::selectTextbaustein(Variant("Rechnung")), QString()); // no window yet

    Variant context;
    windows::registerOperation(QStringLiteral("Textbausteine"), QStringLiteral("show"),
                               windows::ArgKind::Text, [&](const Variant &v) {
                                   context = v;
                                   mainWindow()->setTag(QStringLiteral("Mit freundlichen Grüßen"));
                               });
    EXPECT_EQ(Module4::selectTextbaustein(Variant("Rechnung")),
              QStringLiteral("Mit freundlichen Grüßen"));
    EXPECT_EQ(context, Variant("Rechnung"));

    QString startedIn;
    Dirselect::setTestHook([&](const QString &start) {
        startedIn = start;
        return QStringLiteral("/srv/export");
    });
    EXPECT_EQ(Module4::selectDirectory(), QStringLiteral("/srv/export"));
    // Without an argument the folder choice starts in the user's home directory; the next call
    // passes its own start folder.
    EXPECT_EQ(startedIn, QDir::homePath());
    Module4::selectDirectory(Variant("/srv"));
    EXPECT_EQ(startedIn, QStringLiteral("/srv"));
    // The fixture's TearDown does not reset this hook, and it refers to a local variable of this
    // test, so it must be removed before the test ends.
    Dirselect::setTestHook({});
}

// --- new customer --------------------------------------------------------------

class NewCustomerTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        // Registered after the base SetUp. An open form is shown again rather than built twice;
        // once it has been closed and deleted, form is null and the next call builds a new one.
        windows::registerOpener(QStringLiteral("kundenform"), [this] {
            if (!form) {
                form = new QWidget;
                // Closing deletes the form, which lets a test make it vanish without any
                // announcement.
                form->setAttribute(Qt::WA_DeleteOnClose);
                form->setObjectName(QStringLiteral("kundenform"));
                dateBox = new QLineEdit(form);
            }
            form->show();
        });
        windows::registerOperation(QStringLiteral("kundenform"), QStringLiteral("neu_kunde"),
                                   windows::ArgKind::None,
                                   [this](const Variant &) { ++newCustomer; });
        other.show();
    }
    void TearDown() override {
        // Deleting null is harmless if the form has already closed itself. Otherwise this frees
        // it, as it has no parent to do so.
        delete form.data();
        PickerTest::TearDown();
    }
    // Runs on the next turn of the picker's wait.
    static void later(std::function<void()> fn) { QTimer::singleShot(0, std::move(fn)); }

    // Becomes null by itself when the form is deleted, which the opener and TearDown rely on.
    QPointer<QWidget> form;
    // Owned by the form, so it may be used only while form is not null.
    QLineEdit *dateBox = nullptr;
    QWidget other; // another open window of the program
    int newCustomer = 0;
};

TEST_F(NewCustomerTest, ReturnsTheSavedNumberAndIsNotEndedByTheFormsOwnDatePicker) {
    bool otherDisabledMeanwhile = false;
    // Queued before the picker is called because that call returns only when the wait is over;
    // everything in here runs inside it.
    later([&] {
        otherDisabledMeanwhile = !other.isEnabled();
        // The form's SEPA date picker writes Tag: the wait goes on.
        Kalender::setShowHook([](Kalender &k) { press(k, "Command1"); });
        // The calendar opens and finishes within the outer wait and writes Tag, which the search
        // pickers would take as an answer.
        Module4::pickDateToTextBox(dateBox, true);
        // Announced from a further timer, so the wait has to survive at least one more turn after
        // the date was picked. Otherwise the result would not be 10042.
        later([] { KundenformNotifier::instance().announceSaved(QStringLiteral("10042")); });
    });
    EXPECT_EQ(Module4::selectOrNewKunde(), QStringLiteral("10042"));
    EXPECT_EQ(newCustomer, 1);
    EXPECT_TRUE(otherDisabledMeanwhile);
    // The other window is blocked only for the duration of the wait and must be usable again
    // afterwards.
    EXPECT_TRUE(other.isEnabled());
    EXPECT_FALSE(dateBox->text().isEmpty());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible()); // the saved form stays open
}

TEST_F(NewCustomerTest, ClosingTheFormReturnsItsNumberBoxText) {
    // The text given with the announcement becomes the result, so an empty number box gives an
    // empty string.
    later([] { KundenformNotifier::instance().announceClosed(QString()); });
    EXPECT_EQ(Module4::selectOrNewKunde(), QString());
    EXPECT_TRUE(other.isEnabled());

    // A form that goes away without a word has saved nothing.
    later([this] { form->close(); });
    // No announcement comes this time; the picker has to notice that the form is gone, or it would
    // wait forever.
    EXPECT_EQ(Module4::selectOrNewKunde(), QString());
}

TEST_F(NewCustomerTest, WithoutACustomerFormNothingWaits) {
    // Removes the opener registered in SetUp. No form can then appear to end a wait, so the picker
    // has to return at once and leave the other window enabled.
    windows::clearRegistry();
    EXPECT_EQ(Module4::selectOrNewKunde(), QString());
    EXPECT_TRUE(other.isEnabled());
}

} // namespace
