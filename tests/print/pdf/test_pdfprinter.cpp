/*
 * Drives the PDF window against a recorded document service: a test registers a reply in pdfs for
 * a controller and action, opens a document through openInvoice or openControllerActionPdf, and
 * checks the recorded request, the file on disk and the window's controls. Toolbar clicks are
 * judged by the fixture's recorders: answers for message boxes, dialogs for file dialogs, and
 * opened, started and launched for outside programs. These recorders grow within a test, so a test
 * that counts per round or per click clears them first or compares with an earlier count. Requests
 * are counted straight after the call, which relies on the fetch being finished when
 * openControllerActionPdf returns.
 */
#include "pdfwindowfixture.h"

#include "support/layoutcheck.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPdfDocument>
#include <QToolBar>

namespace {

// One row of the letterhead table. The option goes in, and the other values are expectations:
// shown for letterheadShown(), ticked for the check box, sent for the request. shown and ticked
// are kept apart because the value 1 gives a letterhead that is shown but not ticked. The name
// becomes the suffix of the test name, so it has to be unique within the suite.
struct LetterheadCase {
    const char *name;
    Variant option;
    bool shown;
    bool ticked;
    const char *sent;
};

class LetterheadQuery : public PdfWindowFixture,
                        public ::testing::WithParamInterface<LetterheadCase> {};

// Tells whether the window has gone after a click. An object released with deleteLater() is only
// destroyed when its DeferredDelete event is handled, so that event is delivered here by hand. The
// QPointer then turns null, and it is tested first so that isVisible() is not called on a
// destroyed window. A raw pointer could not be tested this way.
bool closedAfterEvents(const QPointer<PDFPrinter> &w) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w.isNull() || !w->isVisible();
}

} // namespace

// Two languages travel in one address and must not be mixed up: the workstation setting "3"
// becomes "en" in _ZTlanguage_, while the document's "fr" becomes index 2 in _printLanguage. The
// settings are stored before openInvoice because the request is already sent when that call
// returns.
TEST_P(LetterheadQuery, BuildsTheDocumentAddressOnce) {
    const LetterheadCase &c = GetParam();
    saveSetting(QStringLiteral("Options"), QStringLiteral("zantor_language"), QStringLiteral("3"));
    settingsStore().set(QStringLiteral("Formulare:PrefixFilename"), QStringLiteral("ACME_"));
    PDFPrinter *w = openInvoice(c.option, QStringLiteral("fr"));

    // This stops the test on failure, since last() needs a recorded request. A count above one
    // would mean that setting up the check box or the language list during opening had started a
    // fetch of its own.
    ASSERT_EQ(pdfs.count(), 1u) << "a new document is fetched exactly once";
    const RecordedRequest r = pdfs.last();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/zantor/zantserv/clientservice.php");
    EXPECT_EQ(r.queryValue("webmodule"), "0");
    EXPECT_EQ(r.queryValue("mitarbeiterid"), "42");
    EXPECT_EQ(r.queryValue("md5pass"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(r.queryValue("module"), "RechnungController");
    EXPECT_EQ(r.queryValue("action"), "printRechnung");
    EXPECT_EQ(r.queryValue("_ZTlanguage_"), "en") << "the workstation language, not the document's";
    EXPECT_EQ(r.queryValue("id"), "17");
    EXPECT_EQ(r.queryValue("_printBriefpapier"), c.sent);
    EXPECT_EQ(r.queryValue("_printLanguage"), "2");
    // The test fixes only the half-open range from 0 up to but not including 1, not a particular
    // value.
    const double tst = QString::fromStdString(r.queryValue("_tst_")).toDouble();
    EXPECT_GE(tst, 0.0);
    EXPECT_LT(tst, 1.0);
    // Parameter order as the server's document address has it.
    const std::string t = r.rawTarget;
    // find() returns npos, the largest value, for a part that is missing, so a missing right-hand
    // part would still compare as later. The queryValue checks above cover the presence of those
    // parameters, and these lines add only the order.
    EXPECT_LT(t.find("webmodule=0"), t.find("&module="));
    EXPECT_LT(t.find("&_ZTlanguage_="), t.find("&id=17"));
    EXPECT_LT(t.find("&id=17"), t.find("&_printBriefpapier="));
    EXPECT_LT(t.find("&_tst_="), t.find("&_printLanguage="));

    EXPECT_EQ(w->letterheadShown(), c.shown);
    EXPECT_EQ(w->briefpapier()->isChecked(), c.ticked);
    EXPECT_EQ(QFileInfo(w->shownFile()).fileName(), "ACME_Rechnung_17.pdf");
    EXPECT_TRUE(QFileInfo(w->shownFile()).dir().dirName().startsWith("zantor_"));
    EXPECT_EQ(w->reportLanguage()->currentIndex(), 2);
    EXPECT_TRUE(answers.asked().empty());
}

// The rows pin three outcomes: missing, empty and zero show no letterhead, 2 shows and ticks it,
// and the other values tried, 1 and 7, show it unticked. Number and text forms of 0 and of 2 give
// the same result. Only a ticked box sends "1".
INSTANTIATE_TEST_SUITE_P(
    Options, LetterheadQuery,
    ::testing::Values(LetterheadCase{"Missing", Variant(), false, false, "0"},
                      LetterheadCase{"EmptyText", Variant(QString()), false, false, "0"},
                      LetterheadCase{"Zero", Variant(0), false, false, "0"},
                      LetterheadCase{"ZeroText", Variant("0"), false, false, "0"},
                      LetterheadCase{"One", Variant(1), true, false, "0"},
                      LetterheadCase{"Two", Variant(2), true, true, "1"},
                      LetterheadCase{"TwoText", Variant("2"), true, true, "1"},
                      LetterheadCase{"Seven", Variant(7), true, false, "0"}),
    [](const auto &info) { return std::string(info.param.name); });

// The stored name keeps every part of prefix and caption; a separator in
// either becomes "_" and the file stays in its fresh folder.
TEST_F(PdfWindowFixture, FileNameKeepsPrefixAndNumberAcrossSeparators) {
    // A null stored name means that the exact name is left open and only the folder and the
    // absence of ".." are checked.
    struct Case {
        const char *prefix;
        const char *caption;
        const char *stored;
    };
    // In the third row the prefix "ACME/" and the caption "Rechnung_R 2024/5.pdf" join to
    // "ACME_Rechnung_R_2024_5.pdf": both slashes and the blank turn into "_". The text before a
    // slash is kept rather than cut off as a folder.
    const Case cases[] = {
        {"", "Garantieantrag_GA/17.pdf", "Garantieantrag_GA_17.pdf"},
        {"Filiale\\Nord_", "Rechnung_17.pdf", "Filiale_Nord_Rechnung_17.pdf"},
        {"ACME/", "Rechnung_R 2024/5.pdf", "ACME_Rechnung_R_2024_5.pdf"},
        {"", "../../etc/passwd", nullptr},
    };
    // One registration serves all four rounds, so a reply stays in place after it has been used.
    pdfs.on(QStringLiteral("A"), QStringLiteral("b"), makePdf(QStringLiteral("x")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        // Written in every round, even when empty, so that the prefix of the round before does not
        // carry over.
        settingsStore().set(QStringLiteral("Formulare:PrefixFilename"),
                            QString::fromLatin1(c.prefix));
        PDFPrinter *w = PDFPrinter::create();
        w->openControllerActionPdf(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("id=1"),
                                   QString::fromLatin1(c.caption), 0);
        const QFileInfo shown(w->shownFile());
        ASSERT_TRUE(shown.exists());
        EXPECT_TRUE(shown.dir().dirName().startsWith("zantor_"));
        // The file's folder must lie directly below the temporary folder. cleanPath resolves the
        // "/.." in the text of the path, so a caption that climbed upwards or added a level would
        // make the two sides differ.
        EXPECT_EQ(QDir::cleanPath(shown.dir().absolutePath() + "/.."),
                  QDir::cleanPath(QDir::tempPath()));
        EXPECT_FALSE(shown.fileName().contains(QStringLiteral("..")));
        if (c.stored)
            EXPECT_EQ(shown.fileName(), QString::fromLatin1(c.stored));
    }
    EXPECT_TRUE(answers.asked().empty());
}

// The report language is chosen in steps: the given code, then the workstation's index if no code
// is given, then index 0 if that is missing or out of range. So "lv" gives 6, no code with setting
// "4" gives 4, and no code with setting "9" gives 0.
TEST_F(PdfWindowFixture, LanguageCodes) {
    struct Case {
        QString given;
        QString workstation;
        int index;
    };
    const Case cases[] = {
        {QStringLiteral("xx"), QString(), 0}, // unknown: first entry, index 0 sent
        {QString(), QString(), 0},            // no language, no setting: German
        {QString(), QStringLiteral("4"), 4},  // no language: the workstation's
        {QString(), QStringLiteral("9"), 0},  // no such index: German
        {QStringLiteral("lv"), QString(), 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given.toStdString() + "/" + c.workstation.toStdString());
        // Saved in every round, also when empty, so that the "4" of one round cannot decide the
        // next.
        saveSetting(QStringLiteral("Options"), QStringLiteral("zantor_language"), c.workstation);
        pdfs.on(QStringLiteral("A"), QStringLiteral("b"), makePdf(QStringLiteral("x")));
        // The service keeps counting over all rounds, so each round compares with the count it
        // started from.
        const size_t before = pdfs.count();
        PDFPrinter *w = PDFPrinter::create();
        w->openControllerActionPdf(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("id=1"),
                                   QStringLiteral("x.pdf"), 0, c.given);
        ASSERT_EQ(pdfs.count(), before + 1);
        // The index sent to the server and the index selected in the list must be the same number,
        // or the window would show a language other than the one printed.
        EXPECT_EQ(pdfs.last().queryValue("_printLanguage"), std::to_string(c.index));
        EXPECT_EQ(w->reportLanguage()->currentIndex(), c.index);
        EXPECT_FALSE(w->shownFile().isEmpty());
    }
}

// Each change of a control fetches the document again with the current state of both controls. The
// new file has the same name in another folder, and the old file is gone afterwards.
TEST_F(PdfWindowFixture, LetterheadAndLanguageFetchAgainIntoANewFolder) {
    PDFPrinter *w = openInvoice(1);
    const QString first = w->shownFile();
    ASSERT_FALSE(first.isEmpty());

    // Option 1 opens with the letterhead shown but the box unticked, so this click ticks it and
    // the request carries "1".
    w->briefpapier()->click();
    ASSERT_EQ(pdfs.count(), 2u);
    EXPECT_EQ(pdfs.last().queryValue("_printBriefpapier"), "1");
    EXPECT_EQ(pdfs.last().queryValue("id"), "17");
    const QString second = w->shownFile();
    EXPECT_EQ(QFileInfo(second).fileName(), QFileInfo(first).fileName());
    EXPECT_NE(QFileInfo(second).absolutePath(), QFileInfo(first).absolutePath());
    EXPECT_FALSE(QFile::exists(first)) << "the file shown before is deleted";
    EXPECT_TRUE(QFile::exists(second));

    // The letterhead stays ticked from the step before, so this request must carry both values:
    // language index 3 and letterhead "1".
    w->reportLanguage()->setCurrentIndex(3);
    ASSERT_EQ(pdfs.count(), 3u);
    EXPECT_EQ(pdfs.last().queryValue("_printLanguage"), "3");
    EXPECT_EQ(pdfs.last().queryValue("_printBriefpapier"), "1");
    // Index 3 of the list stands for "en", the same pairing the workstation setting "3" has in the
    // address test.
    EXPECT_EQ(w->language(), "en");
    EXPECT_FALSE(QFile::exists(second));
}

// A refetch that fails must leave the window as it was. The two replies fail at different points:
// one by its HTTP status, the other with status 200 and the PDF content type but a body that does
// not load. Neither status nor type is therefore enough to accept a new file.
TEST_F(PdfWindowFixture, FailedRefetchKeepsTheDocumentOnScreen) {
    struct Case {
        const char *name;
        PdfService::Document reply;
    };
    const Case cases[] = {
        {"server error", {500, "text/html", "<html>Fehler</html>"}},
        {"no PDF", {200, "application/pdf", "%PDF-1.4 broken"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        PDFPrinter *w = openInvoice(1);
        const QString shown = w->shownFile();
        ASSERT_FALSE(shown.isEmpty());

        // The bad reply is registered only after the window has opened, so the first fetch
        // succeeds and just the one caused by the click fails.
        pdfs.on(QStringLiteral("RechnungController"), QStringLiteral("printRechnung"), c.reply);
        w->briefpapier()->click();

        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text, "Bei der Erzeugung der Vorschau trat ein Fehler auf.");
        EXPECT_EQ(answers.asked()[0].title, "Fehler");
        // buttons is a combination of flags, so the critical bit is masked out instead of
        // comparing the whole value.
        EXPECT_EQ(answers.asked()[0].buttons & ZTBox::vbCritical, ZTBox::vbCritical);
        EXPECT_EQ(w->shownFile(), shown);
        EXPECT_TRUE(QFile::exists(shown))
            << "the shown file is not deleted before a new one opened";

        // The shown document still prints.
        for (const char *key : {"print", "mail", "save"}) // the postbox is hidden here
            EXPECT_TRUE(w->findChild<QToolBar *>(QStringLiteral("Toolbar1"))
                            ->findChild<QAction *>(QLatin1String(key))
                            ->isEnabled())
                << key;
        // A path in printTarget makes the print dialog accept and print into that file.
        printTarget = scratch.filePath(QStringLiteral("after-failure.pdf"));
        w->toolbarClick(QStringLiteral("print"));
        QPdfDocument printed;
        ASSERT_EQ(printed.load(printTarget), QPdfDocument::Error::None);
        EXPECT_EQ(printed.pageCount(), 2);
        // Emptied so that the next round does not start with an accepted print dialog.
        printTarget.clear();
    }
}

// A window whose first fetch failed has no file to act on. The postbox setting is switched on so
// that this button, too, is tested for being disabled. No reply is registered for "Nicht" and
// "da", which makes the fetch fail.
TEST_F(PdfWindowFixture, ToolbarIsInertBeforeAFileIsShown) {
    settingsStore().set(QStringLiteral("Mandant:invoice_mail"), QStringLiteral("1"));
    PDFPrinter *w = PDFPrinter::create();
    w->openControllerActionPdf(QStringLiteral("Nicht"), QStringLiteral("da"), QString(),
                               QStringLiteral("x.pdf"));
    ASSERT_EQ(answers.asked().size(), 1u) << "the failed fetch is reported";
    ASSERT_TRUE(w->shownFile().isEmpty());
    // Removes the message of the failed fetch, so that an empty list at the end proves that the
    // clicks raised none.
    answers.clear();
    // With a target set, a print dialog would be accepted, so a click that got through would leave
    // traces.
    printTarget = scratch.filePath(QStringLiteral("never.pdf"));

    // Nothing to print, mail, save or post: the buttons are off.
    for (const char *key : {"print", "mail", "save", "postbox"}) {
        QAction *a = w->findChild<QToolBar *>(QStringLiteral("Toolbar1"))
                         ->findChild<QAction *>(QLatin1String(key));
        ASSERT_TRUE(a) << key;
        EXPECT_FALSE(a->isEnabled()) << key;
        // Calling toolbarClick directly goes past the disabled button, so the handler itself must
        // also do nothing without a file.
        w->toolbarClick(QString::fromLatin1(key));
    }

    EXPECT_EQ(printDialogs, 0);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_TRUE(w->isVisible());
}

// With printTarget still unset, the first click counts the dialog and ends as a cancel. The second
// prints from the same window, so a cancel must leave the document usable. The two pages are those
// of the document that openInvoice serves.
TEST_F(PdfWindowFixture, PrintRendersEveryPageAndACancelPrintsNothing) {
    PDFPrinter *w = openInvoice();
    w->toolbarClick(QStringLiteral("print"));
    EXPECT_EQ(printDialogs, 1) << "cancelled";

    printTarget = scratch.filePath(QStringLiteral("printed.pdf"));
    w->toolbarClick(QStringLiteral("print"));
    QPdfDocument printed;
    ASSERT_EQ(printed.load(printTarget), QPdfDocument::Error::None);
    EXPECT_EQ(printed.pageCount(), 2);
    EXPECT_TRUE(w->isVisible()) << "the window stays open after printing";
}

// With no answer queued, the file dialog counts as cancelled and the window stays. A successful
// save closes it, which is why it is held in a QPointer.
TEST_F(PdfWindowFixture, SaveCopiesTheFileAndCancelKeepsTheWindow) {
    QPointer<PDFPrinter> w = openInvoice();
    w->toolbarClick(QStringLiteral("save"));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(dialogs[0].fileName, "Rechnung_17.pdf");
    EXPECT_EQ(dialogs[0].defaultExt, "pdf");
    EXPECT_FALSE(closedAfterEvents(w));

    const QString target = scratch.filePath(QStringLiteral("kopie.pdf"));
    dialogAnswers.push_back(QStringList{target});
    // The path is read before the click, because the window may not be used after a successful
    // save.
    const QString shown = w->shownFile();
    w->toolbarClick(QStringLiteral("save"));
    // The files are compared before closedAfterEvents delivers the deferred deletion, so the check
    // does not depend on what happens to the shown file when the window goes.
    QFile a(shown), b(target);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_TRUE(closedAfterEvents(w));
}

// The chosen path lies in folders that do not exist, so the copy fails. Only a copy that worked
// may close the window; here it stays open after the message.
TEST_F(PdfWindowFixture, SaveIntoAMissingFolderIsReportedAndKeepsTheWindow) {
    QPointer<PDFPrinter> w = openInvoice();
    dialogAnswers.push_back(QStringList{scratch.filePath(QStringLiteral("no/such/folder/x.pdf"))});
    w->toolbarClick(QStringLiteral("save"));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Fehler");
    EXPECT_FALSE(closedAfterEvents(w));
}

// The subject is the caption without ".pdf", while the attachment keeps the full file name. As
// after a save, the window closes once the mail has been handed over.
TEST_F(PdfWindowFixture, MailSubjectNamesTheDocument) {
    QPointer<PDFPrinter> w = openInvoice();
    w->toolbarClick(QStringLiteral("mail"));
    ASSERT_EQ(opened.size(), 1u) << "neither mail program started: the unsent mail file opens";
    QFile eml(opened[0]);
    ASSERT_TRUE(eml.open(QIODevice::ReadOnly));
    const QByteArray mail = eml.readAll();
    EXPECT_TRUE(mail.contains("Subject: Rechnung_17")) << mail.left(400).toStdString();
    EXPECT_FALSE(mail.contains("Mietangebot"));
    EXPECT_TRUE(mail.contains("Rechnung_17.pdf"));
    EXPECT_TRUE(closedAfterEvents(w));
}

// Follows the launcher setting through three clicks: the first asks and stores the chosen path,
// the second launches it, and the third fails to start it and empties the setting. The counts
// build up over the clicks, since the recorders are not cleared in between.
TEST_F(PdfWindowFixture, MissingPostboxLauncherOnlyAsks) {
    settingsStore().set(QStringLiteral("Mandant:invoice_mail"), true);
    PDFPrinter *w = openInvoice();
    EXPECT_TRUE(w->button(QStringLiteral("postbox"))->isVisible());

    // The file does not exist yet. The path is stored all the same, and the launcher is created
    // before the second click.
    const QString launcher = scratch.filePath(QStringLiteral("hlauncher.exe"));
    dialogAnswers.push_back(QStringList{launcher});
    w->toolbarClick(QStringLiteral("postbox"));

    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              QString::fromUtf8("E-POSTBUSINESS BOX Connect konnte nicht gefunden werden. Bitte "
                                "wählen Sie die Postbox hlauncher.exe"));
    EXPECT_EQ(answers.asked()[0].title, "Fehler");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(dialogs[0].fileName, "hlauncher");
    EXPECT_EQ(dialogs[0].defaultExt, "") << "a launcher without \".exe\" can be chosen";
    EXPECT_TRUE(launched.empty()) << "nothing is sent on the asking click";
    EXPECT_EQ(getSetting(QStringLiteral("Options"), QStringLiteral("postbox_connect")), launcher);

    // The next click sends, once the launcher exists.
    QFile file(launcher);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    w->toolbarClick(QStringLiteral("postbox"));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].program, launcher);
    // The shown file is the last argument, after the fixed switches.
    EXPECT_EQ(launched[0].args,
              (QStringList{"--", "hconnect", "--", "--dontremovedocs", w->shownFile()}));
    EXPECT_TRUE(w->isVisible());

    // A launcher that does not start is forgotten.
    launcherStarts = false;
    w->toolbarClick(QStringLiteral("postbox"));
    // The default "unset" tells a missing entry from an empty one: the result "" means that the
    // entry is still there with an empty value.
    EXPECT_EQ(getSetting(QStringLiteral("Options"), QStringLiteral("postbox_connect"), "unset"),
              "");
    // Still the one message of the first click, so the failed start raises no message box.
    EXPECT_EQ(answers.asked().size(), 1u);
}

// Without a setting the launcher is "hlauncher" on the search path; without
// one there the click asks.
TEST_F(PdfWindowFixture, PostboxLauncherByDefaultFromTheSearchPath) {
    // The original value is kept because PATH belongs to the whole process and would affect the
    // tests that follow.
    const QByteArray path = qgetenv("PATH");
    PDFPrinter *w = openInvoice();
    const QString launcher = scratch.filePath(QStringLiteral("hlauncher"));
    struct Case {
        const char *name;
        bool installed;
    };
    // The order matters: the launcher file made in the second round is not removed, so the case
    // without it has to come first.
    for (const Case &c : {Case{"not installed", false}, Case{"installed", true}}) {
        SCOPED_TRACE(c.name);
        if (c.installed) {
            QFile file(launcher);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            // Made executable, as a program found on the search path has to be.
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // PATH points to the scratch folder for the click alone and is put back before the checks,
        // so an ASSERT that leaves the test early cannot leave it changed.
        qputenv("PATH", scratch.path().toLocal8Bit());
        answers.clear();
        launched.clear();
        dialogs.clear();
        // No dialog answer is queued, so the round that asks ends without a chosen launcher and
        // the next one still depends on the search path.
        w->toolbarClick(QStringLiteral("postbox"));
        qputenv("PATH", path);
        EXPECT_EQ(answers.asked().size(), c.installed ? 0u : 1u);
        EXPECT_EQ(dialogs.size(), c.installed ? 0u : 1u);
        ASSERT_EQ(launched.size(), c.installed ? 1u : 0u);
        if (c.installed)
            EXPECT_EQ(launched[0].program, launcher);
    }
    EXPECT_FALSE(PDFPrinter::defaultPostboxLauncher().contains(u'\\'));
}

// Without the setting only the button is hidden. toolbarClick still handles the key, as the search
// path test shows without setting it.
TEST_F(PdfWindowFixture, PostboxButtonHiddenWithoutInvoiceMail) {
    PDFPrinter *w = openInvoice();
    EXPECT_FALSE(w->button(QStringLiteral("postbox"))->isVisible());
}

// The non-empty last argument turns the request into a POST; openInvoice fetches with GET. The
// reply is registered after create(), which is early enough because the fetch starts with
// openControllerActionPdf.
TEST_F(PdfWindowFixture, PostDataIsSentAsAFormPost) {
    PDFPrinter *w = PDFPrinter::create();
    pdfs.on(QStringLiteral("RechnungController"), QStringLiteral("doPrintRechnungslist"),
            makePdf(QStringLiteral("Liste")));
    w->openControllerActionPdf(QStringLiteral("RechnungController"),
                               QStringLiteral("doPrintRechnungslist"), QStringLiteral("a=1"),
                               QStringLiteral("Rechnungsliste.pdf"), 0, QString(), false,
                               QStringLiteral("id_rechnungen=4;5"));
    ASSERT_EQ(pdfs.count(), 1u);
    EXPECT_EQ(pdfs.last().method, "POST");
    // Name and value are looked for separately, which leaves the exact layout of the body open.
    EXPECT_TRUE(pdfs.last().body.contains("id_rechnungen"));
    EXPECT_TRUE(pdfs.last().body.contains("4;5"));
    EXPECT_FALSE(w->shownFile().isEmpty());
}

// Opening another document on a used window resets the language from index 3 to 5 and the
// letterhead from option 0 to 2. Changed by the user, either control would fetch, so a count of 3
// rather than 4 or 5 shows that loading sets them without extra requests.
TEST_F(PdfWindowFixture, ANewDocumentOnTheSameWindowIsFetchedOnce) {
    saveSetting(QStringLiteral("Options"), QStringLiteral("mv_language"), QStringLiteral("5"));
    PDFPrinter *w = openInvoice(0, QStringLiteral("de"));
    ASSERT_EQ(pdfs.count(), 1u);
    w->reportLanguage()->setCurrentIndex(3);
    ASSERT_EQ(pdfs.count(), 2u);

    w->openControllerActionPdf(QStringLiteral("RechnungController"),
                               QStringLiteral("printRechnung"), QStringLiteral("id=18"),
                               QStringLiteral("Rechnung_18.pdf"), 2, QStringLiteral("pl"));
    ASSERT_EQ(pdfs.count(), 3u);
    EXPECT_EQ(pdfs.last().queryValue("id"), "18");
    EXPECT_EQ(pdfs.last().queryValue("_printLanguage"), "5");
    EXPECT_EQ(pdfs.last().queryValue("_printBriefpapier"), "1");
    EXPECT_EQ(QFileInfo(w->shownFile()).fileName(), "Rechnung_18.pdf");
}

// A document the viewer cannot open is of no use to anyone: it does not stay
// behind in the temporary folder.
TEST_F(PdfWindowFixture, APdfThatCannotBeOpenedIsDeleted) {
    // The unusual number keeps files of other tests in the shared temporary folder out of the
    // search.
    const QString name = QStringLiteral("Kaputt_47119.pdf");
    // Looks for the file one level down in each "zantor_*" folder and returns the folders that
    // hold it. An empty folder left behind does not count.
    const auto leftBehind = [&name] {
        QStringList found;
        const QDir temp(QDir::tempPath());
        for (const QString &folder : temp.entryList({QStringLiteral("zantor_*")}, QDir::Dirs))
            if (QFileInfo::exists(temp.filePath(folder + u'/' + name)))
                found << folder;
        return found;
    };
    pdfs.on(QStringLiteral("RechnungController"), QStringLiteral("printRechnung"),
            {200, "application/pdf", "%PDF-1.4 broken"});
    PDFPrinter *w = PDFPrinter::create();
    w->openControllerActionPdf(QStringLiteral("RechnungController"),
                               QStringLiteral("printRechnung"), QStringLiteral("id=47119"), name, 2,
                               QString());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Bei der Erzeugung der Vorschau trat ein Fehler auf.");
    // Nothing was shown before, so there is no earlier file to keep, unlike after a failed
    // refetch.
    EXPECT_TRUE(w->shownFile().isEmpty());
    EXPECT_TRUE(leftBehind().isEmpty()) << leftBehind().join(u' ').toStdString();
}

TEST_F(PdfWindowFixture, TheWindowCanBeClosedFromItsFrame) {
    PDFPrinter *w = openInvoice();
    // An MDI area wraps its widget in a sub window that becomes the parent, and the frame with its
    // buttons belongs to that sub window.
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(hasCloseButton(sub));
}

TEST_F(PdfWindowFixture, OpensWholeInsideTheAreaAsLargeAsItAllowsAndInFront) {
    // The events are processed so that the layout gives the area its final size before a window is
    // placed in it.
    haupt->resize(1000, 700);
    QApplication::processEvents();
    // The first window makes the check for being in front meaningful, since the second has to
    // become active over it.
    openInvoice();
    PDFPrinter *w = openInvoice();
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    QApplication::processEvents();
    // The status bar is below the area: whole inside it means above the bar.
    const QRect area(QPoint(0, 0), haupt->mdiArea()->viewport()->size());
    EXPECT_TRUE(area.contains(sub->geometry()))
        << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height();
    // boundedTo takes the smaller value for width and height separately. An opening size of
    // 900x1200 in an area of 980x600 would give 900x600.
    EXPECT_EQ(sub->size(), PDFPrinter::openingSize().boundedTo(area.size()));
    EXPECT_EQ(haupt->mdiArea()->activeSubWindow(), sub);
}
