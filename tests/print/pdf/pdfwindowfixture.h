/*
 * Sets up a session and main window for PDF window tests and replaces whatever would wait for a
 * user or start a program with hooks. The hooks record each call in the fixture's lists and answer
 * from values a test sets beforehand, such as dialogAnswers, printTarget and launcherStarts. They
 * hold a pointer to the fixture, so TearDown has to remove them before the fixture is gone.
 */
#pragma once

#include "core/filedialog.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/filedownload.h"
#include "platform/pdf/pdfviewer.h"
#include "platform/registry/registry.h"
#include "print/pdfprinter.h"
#include "shell/haupt.h"
#include "support/pdffixtures.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

// GoogleTest finds this overload because it is in the global namespace, like QString, and then
// shows strings as quoted text in failure messages.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

// A logged-in session against the stand-in server's document address, with
// every dialog, program start and message answered by the test.
class PdfWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Started first, because the session takes the server's address right after.
        server.start();
        Session &s = session();
        s.serverHost = server.hostPort();
        s.userId = QStringLiteral("42");
        s.passwordHash = QStringLiteral("0123456789abcdef0123456789abcdef");
        s.settingsStore = std::make_shared<BigArray>();
        deleteSetting(QStringLiteral("Options"));
        haupt = std::make_unique<Haupt>();
        haupt->show();
        filedialog::setTestHook([this](const FileDialogRequest &r) -> std::optional<QStringList> {
            dialogs.push_back(r);
            // Answers are used up front to back, one per dialog. With none left the dialog gets
            // nullopt, so a test that expects no dialog need not prepare one.
            if (dialogAnswers.empty())
                return std::nullopt;
            auto answer = dialogAnswers.front();
            dialogAnswers.erase(dialogAnswers.begin());
            return answer;
        });
        PdfViewer::setPrintDialogHook([this](QPrinter &printer) {
            ++printDialogs;
            // An empty target stands for a cancelled print dialog. Otherwise the printer is
            // redirected into a PDF file at that path, so no real printer is needed.
            if (printTarget.isEmpty())
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printTarget);
            return true;
        });
        FileDownload::setProgramStarterForTests([this](const QString &p, const QStringList &a) {
            // Records the program and reports that it did not start, whereas the file opener below
            // reports success.
            started.push_back({p, a});
            return false;
        });
        FileDownload::setFileOpenerForTests([this](const QString &path) {
            opened.push_back(path);
            return true;
        });
        PDFPrinter::setLauncherStarterForTests([this](const QString &p, const QStringList &a) {
            launched.push_back({p, a});
            return launcherStarts;
        });
    }
    void TearDown() override {
        // The windows are children of haupt, so they are deleted while it still exists.
        // findChildren returns a list of its own, which stays valid while its windows go away.
        for (PDFPrinter *w : haupt->findChildren<PDFPrinter *>())
            delete w;
        haupt.reset();
        filedialog::setTestHook({});
        PdfViewer::setPrintDialogHook({});
        FileDownload::setProgramStarterForTests({});
        FileDownload::setFileOpenerForTests({});
        PDFPrinter::setLauncherStarterForTests({});
        deleteSetting(QStringLiteral("Options"));
        session().settingsStore = std::make_shared<BigArray>();
    }

    // A window that fetched one document of RechnungController/printRechnung.
    PDFPrinter *openInvoice(const Variant &letterhead = 2, const QString &language = {}) {
        pdfs.on(QStringLiteral("RechnungController"), QStringLiteral("printRechnung"),
                makePdf(QStringLiteral("Rechnung 17"), 2));
        PDFPrinter *w = PDFPrinter::create();
        w->openControllerActionPdf(QStringLiteral("RechnungController"),
                                   QStringLiteral("printRechnung"), QStringLiteral("id=17"),
                                   QStringLiteral("Rechnung_17.pdf"), letterhead, language);
        return w;
    }

    struct Start {
        QString program;
        QStringList args;
    };

    StandInServer server;
    // Takes the server by reference, so it must be declared after it.
    PdfService pdfs{server, true};
    ZTBoxAnswers answers;
    std::unique_ptr<Haupt> haupt;
    std::vector<FileDialogRequest> dialogs;
    std::vector<std::optional<QStringList>> dialogAnswers;
    int printDialogs = 0;
    QString printTarget;
    std::vector<Start> started;
    std::vector<QString> opened;
    std::vector<Start> launched;
    bool launcherStarts = true;
    QTemporaryDir scratch;
};
