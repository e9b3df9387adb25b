/*
 * Gives the print tests a logged-in session, a report engine that records its calls and answers
 * from scripted lists, and records of what the routines showed. A test scripts replies on service
 * or pdfs, runs a Druckmodul routine and then reads engineSteps(), pdfWindows(), pages or answers.
 * SetUp() installs the engine and the page hook; TearDown() puts the earlier hook back before the
 * base class cleans up.
 */
#pragma once

#include "core/ztbox.h"
#include "net/module4_rights.h"
#include "print/druckmodul.h"
#include "print/pdfprinter.h"
#include "print/report/printfixture.h"
#include "support/clientservice.h"
#include "support/pdffixtures.h"
#include "support/shownwindows.h"

#include <QTemporaryDir>

#include <vector>

// An engine whose dialog, row and table-end answers the test scripts.
class ScriptedEngine : public RecordingEngine {
public:
    QList<int> optionsResults;
    QList<int> rowResults;
    QList<int> tableEndResults;

    int printOptionsDialog(QWidget *w, const QString &text) override {
        RecordingEngine::printOptionsDialog(w, text);
        return optionsResults.isEmpty() ? Ok : optionsResults.takeFirst();
    }
    // The call is recorded first, then the next scripted answer is taken off the list; an empty
    // list means Ok. With rowResults {0, RepeatData} the first call gets 0, the second RepeatData
    // and later ones Ok.
    int printRow() override {
        RecordingEngine::printRow();
        return rowResults.isEmpty() ? Ok : rowResults.takeFirst();
    }
    int printTableEnd() override {
        RecordingEngine::printTableEnd();
        return tableEndResults.isEmpty() ? Ok : tableEndResults.takeFirst();
    }
};

// A logged-in session against the stand-in server, a recording engine and a
// report folder; PDFs come by GET, data by the client service.
class DruckmodulFixture : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        auto scripted = std::make_unique<ScriptedEngine>();
        // Both raw pointers are taken before the move, which leaves the local unique_ptr null.
        engine = scripted.get();
        scriptedEngine = scripted.get();
        setReportEngine(std::move(scripted));
        server.start();
        session().serverHost = server.hostPort();
        session().userId = QStringLiteral("42");
        session().passwordHash = QStringLiteral("feedfacefeedfacefeedfacefeedface");
        deleteSetting(QStringLiteral("Options"));
        saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), reports.path());
        haupt->show();
        // The lambda captures this, so the hook must not outlive the fixture.
        previousPageHook = Druckmodul::setPrintPageHookForTests(
            [this](const QString &module, const QString &action, const QString &params,
                   const QString &title) {
                pages.push_back({module, action, params, title});
            });
    }
    void TearDown() override {
        Druckmodul::setPrintPageHookForTests(std::move(previousPageHook));
        deleteSetting(QStringLiteral("Options"));
        PrintFixture::TearDown();
    }

    // A server print page as the routine asked for it.
    struct ShownPage {
        QString module, action, params, title;
        // "module/action [title]"
        QString text() const {
            return module + u'/' + action + QStringLiteral(" [") + title + u']';
        }
    };

    std::vector<PDFPrinter *> pdfWindows() const {
        const auto found = haupt->findChildren<PDFPrinter *>();
        return {found.begin(), found.end()};
    }
    QString projectPath(const QString &language, const QString &file) const {
        return Module4::getReportPath() + u'\\' + language + u'\\' + file;
    }
    // Engine calls other than declarations.
    QStringList engineSteps() const {
        // Declarations vary with the fields of the data, so they are left out and a test can
        // compare the whole list exactly.
        QStringList out;
        for (const QString &c : engine->calls)
            if (!c.startsWith(u"define"))
                out << c;
        return out;
    }

    ScriptedEngine *scriptedEngine = nullptr;
    // Declared before the services, which are built from it; members are constructed in this order
    // and destroyed in reverse.
    StandInServer server;
    ClientService service{server};
    PdfService pdfs{server};
    ZTBoxAnswers answers;
    ShownWindows shown;
    QTemporaryDir reports;
    std::vector<ShownPage> pages;
    Druckmodul::PrintPageHook previousPageHook;
};
