/*
 * Checks the form's toolbar: the buttons and their looks, where each entry of the print list leads
 * and in which language, and the bookmark page of a saved contract. The fixture replaces the
 * report engine and hooks the print pages and web modules, so a click leaves a record in
 * engine->calls, pages or webModules instead of printing or opening a window. PDFs of form 178 are
 * the exception: they open a real PDF window, whose request is read from the test server. The
 * tests trigger an action, then compare these records.
 */
#include "mietneu_fixture.h"

#include "net/module4_rights.h"
#include "platform/registry/registry.h"
#include "print/druckmodul.h"
#include "print/pdfprinter.h"
#include "print/printstate.h"
#include "print/report/recordingengine.h"
#include "shell/haupt_services.h"
#include "support/recorded.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolBar>

namespace {

// Swaps global parts of the program for recorders and puts them back afterwards. The engine and
// both hooks are shared by the whole process, so anything left in place would reach into later
// tests.
class MietneuToolbar : public MietneuTest {
protected:
    void SetUp() override {
        MietneuTest::SetUp();
        auto recording = std::make_unique<RecordingEngine>();
        engine = recording.get();
        // Ownership moves to the global slot here, so engine is kept as a plain pointer for
        // reading the calls. It is valid until TearDown puts the previous engine back.
        previousEngine = setReportEngine(std::move(recording));
        saveSetting("Reports", "Path", reports.path());
        // Each print page becomes one line, module/action [title] params, which the tests compare
        // as text. The hook captures this, so it must be gone before the fixture is destroyed.
        previousPageHook = Druckmodul::setPrintPageHookForTests(
            [this](const QString &module, const QString &action, const QString &params,
                   const QString &title) {
                pages << module + u'/' + action + " [" + title + "] " + params;
            });
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            webModules.push_back(r);
            return QString();
        });
        service.on("mietvertrag", "doGetPrintData",
                   row({{"vertragsnummer", "5001"}, {"vermieter", "Demo"}}));
    }
    void TearDown() override {
        // The hooks are taken out first because they write into members of this fixture. The base
        // class is torn down last, in the reverse order of SetUp.
        shell::setWebModuleHookForTests({});
        Druckmodul::setPrintPageHookForTests(std::move(previousPageHook));
        setReportEngine(std::move(previousEngine));
        deleteSetting("Reports");
        MietneuTest::TearDown();
    }
    // A saved contract with the contract language Italian and the print
    // language French.
    Mietneu *savedContract() {
        // A new form has printing and bookmarks disabled, so both are enabled by hand once the
        // contract number is set. The two language lists get different entries, so a test can tell
        // which one a printout followed.
        Mietneu *w = openForm();
        w->vertragsnr->setText("5001");
        w->actionPrinting->setEnabled(true);
        w->actionMerkliste->setEnabled(true);
        w->mv_language->setCurrentIndex(1);
        w->ReportLanguage->setCurrentIndex(2);
        return w;
    }
    // The project files the engine was asked to print, with their language folder.
    QStringList printedProjects() const {
        QStringList out;
        // Matches a two-letter folder and a lower-case file name with the ending lst or crd, both
        // after a backslash. A call containing \it\mietvertrag.lst becomes it/mietvertrag.lst;
        // calls without such a path are skipped.
        static const QRegularExpression re(
            QStringLiteral("\\\\([a-z]{2})\\\\([a-z]+\\.(lst|crd))"));
        for (const QString &c : engine->calls)
            if (c.startsWith("printProject") || c.startsWith("startPrintWithBox")) {
                const auto m = re.match(c);
                if (m.hasMatch())
                    out << m.captured(1) + u'/' + m.captured(2);
            }
        return out;
    }

    RecordingEngine *engine = nullptr;
    std::unique_ptr<ReportEngine> previousEngine;
    Druckmodul::PrintPageHook previousPageHook;
    QTemporaryDir reports;
    QStringList pages;
    std::vector<shell::WebModuleRequest> webModules;
};

TEST_F(MietneuToolbar, ButtonsInOrderWithTheirCaptionsTooltipsAndImages) {
    Mietneu *w = openForm();
    const QList<QAction *> actions = w->Toolbar1->actions();
    QStringList keys, captions, tooltips;
    for (QAction *a : actions)
        if (!a->objectName().isEmpty()) {
            // Actions without an object name are passed over, so the three lists describe the
            // named buttons only and share their indexes.
            keys << a->objectName();
            captions << a->text();
            tooltips << a->toolTip();
        }
    EXPECT_EQ(keys, QStringList({"save", "merkliste", "printing"}));
    EXPECT_EQ(captions, QStringList({"Speichern", "Wiedervorlage", "     Formulardruck  "}));
    EXPECT_EQ(tooltips[0], "Änderungen speichern");
    EXPECT_EQ(tooltips[2], "Mietvertrag drucken");
    // Icons have no comparison of their own, so they are compared by the pixels of their 16 pixel
    // image.
    const auto image = [](const QIcon &icon) { return icon.pixmap(16).toImage(); };
    EXPECT_EQ(image(w->actionSave->icon()), image(haupt->imageListIcon("save")));
    EXPECT_EQ(image(w->actionMerkliste->icon()), image(haupt->imageListIcon("bookmark")));
    EXPECT_EQ(image(w->actionPrinting->icon()), image(haupt->imageListIcon("print")));
    // If two different icons gave the same image, for instance an empty one, the comparisons above
    // would prove nothing.
    EXPECT_NE(image(w->actionPrinting->icon()), image(haupt->imageListIcon("save")));
    EXPECT_FALSE(w->actionPrinting->isEnabled());
    EXPECT_FALSE(w->actionMerkliste->isEnabled());
    EXPECT_EQ(w->ReportSelect->count(), 9);
    // An unknown key must be ignored and send no request.
    w->toolbarClick("unbekannt");
    EXPECT_TRUE(service.requests().empty());
}

// Entries 0 and 2 follow the contract language, here it, and entries 3 to 6 the print language,
// here fr. Entries 1, 7 and 8 don't reach the engine but open a print page, which carries the
// index of the print language, 2.
TEST_F(MietneuToolbar, EachPrintEntryGoesToItsRoutineInItsLanguage) {
    struct Case {
        int entry;
        QString project; // printed by the engine
        QString page;    // or shown as a print page
    } cases[] = {
        {0, "it/mietvertrag.lst", {}},
        {1,
         {},
         "Mietvertrag/popupPrintFormularZusatzvereinbarung [Formular Zusatzvereinbarungen] "
         "id=5001&_printLanguage=2&_tst_="},
        {2, "it/ueberlassung.lst", {}},
        {3, "fr/hints.crd", {}},
        {4, "fr/agb.crd", {}},
        {5, "fr/zession.crd", {}},
        {6, "fr/lsva.crd", {}},
        {7, {}, "Mietvertrag/popupPrintFormular178 [Formular 178] id=5001&_printLanguage=2&_tst_="},
        {8, {}, "Mietvertrag/popupPrintFormular178 [Formular 178] id=5001&_printLanguage=2&_tst_="},
    };
    Mietneu *w = savedContract();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // Both records are emptied for each entry, so a printout of the previous entry can't
        // satisfy the next check.
        engine->calls.clear();
        pages.clear();
        w->ReportSelect->setCurrentIndex(c.entry);
        w->actionPrinting->trigger();
        if (c.project.isEmpty()) {
            EXPECT_TRUE(printedProjects().isEmpty());
            ASSERT_EQ(pages.size(), 1);
            // The expected text is just the beginning, because the value after _tst_= changes from
            // call to call.
            EXPECT_TRUE(pages[0].startsWith(c.page)) << pages[0].toStdString();
            EXPECT_GT(pages[0].size(), c.page.size()) << "a random number against caches";
        } else {
            EXPECT_TRUE(pages.isEmpty());
            ASSERT_FALSE(printedProjects().isEmpty());
            EXPECT_EQ(printedProjects().first(), c.project);
        }
    }
    const auto printData = requestsOf("mietvertrag", "doGetPrintData");
    ASSERT_FALSE(printData.empty());
    EXPECT_EQ(recorded::last(printData).param("vertragsnummer"), "5001");
}

// The setting picks the way for both entries: absent or 0 gives a print page, 1 gives a PDF
// window. Entries 7 and 8 share the action and the file name and differ in typ, 1 or 2.
TEST_F(MietneuToolbar, Form178IsAServerPdfWhenTheSettingSaysSo) {
    struct Case {
        std::optional<QString> asPdf;
        bool pdf;
    } cases[] = {{std::nullopt, false}, {QString("0"), false}, {QString("1"), true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asPdf.value_or("absent").toStdString());
        // An empty Variant stands for the absent setting and also replaces the value left by the
        // round before.
        settingsStore().set("Formulare:Formular178:asPDF", c.asPdf ? Variant(*c.asPdf) : Variant());
        Mietneu *w = savedContract();
        for (int entry : {7, 8}) {
            pages.clear();
            const size_t before = pageCount();
            w->ReportSelect->setCurrentIndex(entry);
            w->actionPrinting->trigger();
            EXPECT_EQ(pages.size(), c.pdf ? 0 : 1);
            if (!c.pdf)
                continue;
            // The PDF window of entry 7 may still exist when entry 8 is printed, so the last one
            // found is taken.
            auto windows = haupt->findChildren<PDFPrinter *>();
            ASSERT_FALSE(windows.isEmpty());
            EXPECT_EQ(windows.last()->storedFileName(), "Formular_178_5001.pdf");
            ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
            ASSERT_GT(pageCount(), before);
            // The server fills pageRequests while the test runs, so the lock is held for as long
            // as fetched refers into it.
            std::lock_guard lock(pagesMutex);
            const httplib::Params &fetched = recorded::last(pageRequests);
            EXPECT_EQ(param(fetched, "action"), "popupPrintFormular178");
            EXPECT_EQ(param(fetched, "processPrint"), "1");
            EXPECT_EQ(param(fetched, "typ"), entry == 7 ? "1" : "2");
            EXPECT_EQ(param(fetched, "id"), "5001");
            // No language of the toolbar's: the PDF window takes its own.
            EXPECT_NE(param(fetched, "_printLanguage"), "2");
        }
        w->closeWindow();
    }
}

// The contract number goes into both the address parameters and the title, and the page opens
// modally at 500 by 500 pixels, converted to twips.
TEST_F(MietneuToolbar, TheBookmarkPageOfASavedContract) {
    Mietneu *w = savedContract();
    w->actionMerkliste->trigger();
    ASSERT_EQ(webModules.size(), 1u);
    const shell::WebModuleRequest &r = recorded::at(webModules, 0);
    EXPECT_EQ(r.module, "MerklisteController");
    EXPECT_EQ(r.action, "doEdit");
    EXPECT_TRUE(r.modal);
    EXPECT_EQ(r.params, "object=mietvertrag&id_object=5001");
    EXPECT_EQ(r.title, "Merkzettel Mietvertrag 5001");
    EXPECT_EQ(r.widthTwips, Module4::pixelToTwipsX(500));
    EXPECT_EQ(r.heightTwips, Module4::pixelToTwipsY(500));

    // A number that is no id goes into no address.
    w->vertragsnr->setText("5001&object=kunde");
    // Put into the address as it stands, this text would add a second object parameter. Both
    // actions must therefore do nothing, and the single web module counted is the one from the
    // first click.
    w->actionMerkliste->trigger();
    w->actionPrinting->trigger();
    EXPECT_EQ(webModules.size(), 1u);
    EXPECT_TRUE(pages.isEmpty());
}

} // namespace
