/*
 * Opens the form designer window through the window registry and checks which buttons are enabled,
 * what each one asks of the server and the engine, and how the window copes with long captions and
 * a second opening. The fixture scripts a data reply for each document used, then open() sets the
 * rights and opens the window, and click() presses a button by its index. The window is deleted
 * through a posted event, so closing it has to be followed by sendPostedEvents() before its
 * absence can be checked.
 */
#include "druckmodulfixture.h"

#include "core/windows.h"
#include "core/zttranslator.h"
#include "print/formulardesign.h"
#include "print/registration.h"
#include "support/layoutcheck.h"

#include <gmock/gmock.h>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The designer window over the recording engine; every document answers
// with data, so each button reaches the engine.
class FormulardesignTest : public DruckmodulFixture {
protected:
    void SetUp() override {
        DruckmodulFixture::SetUp();
        // Cleared before registering, so that the registry holds just what registerWindows() adds.
        windows::clearRegistry();
        print::registerWindows();
        // One row serves for all documents; the tests look at the request and the project opened,
        // not at the printed values.
        const auto row = ztreply::rows({{{"vermieter", "X"}, {"internefznr", "1"}}});
        for (const auto &[module, action] : std::vector<std::pair<const char *, const char *>>{
                 {"mietvertrag", "doGetPrintData"},
                 {"Checkout", "doGetList"},
                 {"Checkin", "doGetList"},
                 {"checkout", "doGetCheckOutList"},
                 {"MietangebotController", "getDruckdaten"},
                 {"KaufvertragController", "getDruckdaten"},
                 {"fahrzeuge", "doGetFahrzeugPrintData"}})
            service.on(QString::fromLatin1(module), QString::fromLatin1(action), row);
    }
    void TearDown() override {
        if (window)
            window->closeWindow();
        // A deferred delete is carried out only when its event is delivered. Without this the
        // window could outlive the registry and the fixture it works on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows::clearRegistry();
        DruckmodulFixture::TearDown();
    }
    Formulardesign *open(bool admin) {
        // The rights are set before opening, since the enabled state of the buttons is checked
        // right after it.
        session().isAdmin = admin;
        EXPECT_TRUE(windows::open(QStringLiteral("Formulardesign")));
        window = haupt->findChild<Formulardesign *>(QStringLiteral("Formulardesign"));
        return window;
    }
    // A failing ASSERT leaves only this helper; the calling test goes on after it.
    void click(int index) {
        QPushButton *b = window->button(index);
        ASSERT_TRUE(b) << index;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Becomes null by itself when the window is deleted, which lets the tests tell a closed window
    // from one that is still there.
    QPointer<Formulardesign> window;
};

} // namespace

TEST_F(FormulardesignTest, OnlyAdministratorsDesignMostDocuments) {
    struct Case {
        bool admin;
        QList<int> enabled;
    };
    // The indexes 9, 13 and 19 are missing on purpose of the check: these buttons exist but stay
    // disabled even for an administrator. 10, 11 and 23 have no button at all and are handled in
    // the loop.
    const QList<int> all = {0,  1,  2,  3,  4,  5,  6,  7,  8,  12, 14, 15, 16,
                            17, 18, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30};
    const Case cases[] = {{false, {8, 29, 30}}, {true, all}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.admin);
        Formulardesign *w = open(c.admin);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), "Formulardesign");
        EXPECT_EQ(w->languageList()->currentText(), "Deutsch");
        EXPECT_EQ(w->languageList()->count(), 4);
        EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
        EXPECT_TRUE(hasCloseButton(w->frame()));
        for (int i = 0; i <= 30; ++i) {
            QPushButton *b = w->button(i);
            if (i == 10 || i == 11 || i == 23) {
                EXPECT_FALSE(b) << i;
                continue;
            }
            ASSERT_TRUE(b) << i;
            EXPECT_EQ(b->isEnabled(), c.enabled.contains(i)) << i << " " << b->text().toStdString();
        }
        // The second case needs a newly built window with the other rights. If the first were
        // still there, opening again would just bring it to the front.
        w->closeWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(window) << "closed for good";
}

TEST_F(FormulardesignTest, ButtonsRunTheirRoutineInTheChosenLanguage) {
    ASSERT_TRUE(open(true));
    struct Case {
        int index;
        const char *language;
        const char *step;    // the engine call after the declarations
        const char *request; // parameter that names the document, "" none
        const char *value;
    };
    // The paths show which documents follow the chosen language: 20 and 21 open the project in
    // "de" although English or Italian is chosen. These two and the list behind 12 ask the server
    // for nothing, so their request is empty.
    const Case cases[] = {
        {5, "Englisch", "openLayoutDesigner(Mietvertrag,2,\\en\\mietvertrag.lst)", "vertragsnummer",
         "0"},
        {14, "Italienisch", "openLayoutDesigner(Mietvertrag,2,\\it\\ueberlassung.lst)",
         "vertragsnummer", "0"},
        {30, "Deutsch", "designProject(Checkliste,2,\\de\\checklist.lst)", "vertragsnummer", "-1"},
        {6, "Französisch", "openLayoutDesigner(Übergabe-Protokoll,2,\\fr\\ueberschein.lst)",
         "vertragsnummer", "-1"},
        {1, "Englisch", "designProject(Mietangebot,3,\\en\\mietangebot.crd)", "id_mietangebot",
         "0"},
        {12, "Englisch", "designProject(Mietvertragsliste,2,\\en\\mvlisteliste.lst)", "", ""},
        {20, "Englisch", "designProject(Ausfuhranmeldung,3,\\de\\ausfuhranmldg.crd)", "", ""},
        {21, "Italienisch", "designProject(Warenverkehrsbescheinigung,3,\\de\\wvb.crd)", "", ""},
    };
    const QString root = Module4::getReportPath();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        window->languageList()->setCurrentText(QString::fromUtf8(c.language));
        engine->calls.clear();
        const size_t before = service.count();
        click(c.index);
        QString last;
        // Options are set at different points, so the last other step is the one that opens the
        // designer.
        for (const QString &s : engineSteps())
            if (!s.startsWith(u"setEngineOption"))
                last = s;
        // The table leaves out the report folder. Replacing a comma followed by a backslash puts
        // it in, so ",\en\mvlisteliste.lst" becomes a comma, the folder and then
        // "\en\mvlisteliste.lst".
        EXPECT_EQ(last,
                  QString::fromUtf8(c.step).replace(QStringLiteral(",\\"), u',' + root + u'\\'));
        // The count is compared first, because last() alone could return the request of an earlier
        // button.
        if (*c.request) {
            ASSERT_GT(service.count(), before);
            EXPECT_EQ(service.last().param(QString::fromLatin1(c.request)),
                      QString::fromLatin1(c.value));
        } else {
            EXPECT_EQ(service.count(), before);
        }
        EXPECT_TRUE(window) << "the window stays open";
    }
}

// Longer words of another language make the window grow; nothing is cut.
TEST_F(FormulardesignTest, TranslatedCaptionsFit) {
    auto translator = std::make_shared<ZTTranslator>();
    translator->setTranslations(
        {{Variant("Warenverkehrs bescheinigung"),
          Variant("Certificate of the movement of goods (EUR.1)")},
         {Variant("Liste Verkauffahrzeuge"), Variant("List of the vehicles for sale, all sites")},
         {Variant("Vermietung"), Variant("Rental and leasing of commercial vehicles")},
         {Variant("Deutsch"), Variant("German (Germany, Austria, Switzerland)")}});
    // Set before the window is opened, so that the captions are already translated when the layout
    // is made.
    session().translator = translator;
    Formulardesign *w = open(true);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->button(21)->text(), "Certificate of the movement of goods (EUR.1)");
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    // The translator is taken out of the session again, so that the long captions do not stay in
    // it.
    session().translator.reset();
}

TEST_F(FormulardesignTest, MenuEntryBringsTheOneWindowToTheFront) {
    Formulardesign *first = open(false);
    ASSERT_TRUE(first);
    EXPECT_TRUE(windows::open(QStringLiteral("Formulardesign")));
    EXPECT_EQ(haupt->findChildren<Formulardesign *>().size(), 1);
    EXPECT_TRUE(first->isVisible());
    // Disabled buttons do nothing.
    engine->calls.clear();
    // Button 5 is not among the three a user without administrator rights can press, so the click
    // must reach neither engine nor server.
    click(5);
    EXPECT_TRUE(engine->calls.isEmpty());
    EXPECT_EQ(service.count(), 0u);
}
