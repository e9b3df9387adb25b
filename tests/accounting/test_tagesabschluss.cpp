/*
 * Drives the accounting export window from the yearly check to the finished file, with one
 * scripted service for data requests and a second one for downloads and prints. A check splits a
 * year's invoices into faultless and faulty ones and proposes a month; the export then asks for a
 * folder, has the server make a batch, reads the tenant's master data and the file name, and saves
 * the download. The history page exports batches that already exist and so skips the making of
 * one. Requests, messages, settings and the export folder carry over between the cases of a test,
 * which is why loops compare counts or restore state.
 */
#include "dailyclosing_fixture.h"
#include "support/recorded.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

TEST_F(DailyClosing, OpensOnTheNewBatchPageOfThisYear) {
    // The pinned day is in December, yet the month box starts at 01: only the year is taken from
    // today, and the month waits for a check to propose one.
    TodayForTests pin(QDate(2026, 12, 19));
    Tagesabschluss *w = window();
    EXPECT_EQ(w->windowTitle(), "Buchhaltungs-Export & Import");
    EXPECT_EQ(text("jahr"), "2026");
    EXPECT_EQ(text("monat"), "01");
    EXPECT_EQ(child<QLineEdit>(w, "monat")->maxLength(), 2);
    // Nothing can be exported before a check has been run.
    EXPECT_FALSE(exportEnabled());
    EXPECT_EQ(w->currentPage(), Tagesabschluss::kNewBatchPage);
    auto *tabs = child<QTabBar>(w, "TabStrip1");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabData(1).toString(), "vorlauf_history");
    EXPECT_EQ(tabs->tabText(2), "OPOS Import");
    EXPECT_EQ(model("rechnungen_error")->headerData(5, Qt::Horizontal, Qt::DisplayRole), "Fehler");
    EXPECT_EQ(child<QTreeWidget>(w, "vorlauf_daten")->headerItem()->text(6), "Kostenstelle 2");
    EXPECT_EQ(child<QToolButton>(w, "btnExportBelege")->toolTip(), "Belege exportieren");
    // The import page is a web view. Its address is read only after loading has finished.
    auto *import = child<WebView>(w, "WebBrowser1");
    import->waitForLoad();
    const QString page = import->url().toString();
    EXPECT_TRUE(page.contains("module=BuchhaltungController&action=doImport"))
        << page.toStdString();
    EXPECT_TRUE(page.endsWith("&False")) << page.toStdString();
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));
    // Opening it again shows the same window.
    EXPECT_TRUE(windows::open(QStringLiteral("Tagesabschluss")));
    EXPECT_EQ(haupt->findChildren<Tagesabschluss *>().size(), 1);
}

// Each case starts from the same July result, so it shows both what an answer changes and what it
// leaves alone. The proposed month is the earliest one among the faultless invoices.
TEST_F(DailyClosing, TheCheckSplitsTheYearAndProposesTheEarliestMonth) {
    // One faultless and one faulty invoice in July. Wherever a case below still expects "07", "70"
    // or "71", the earlier state was kept.
    const std::string baseline =
        ztreply::rows({invoice("70", "2026-07-01"), invoice("71", "2026-07-09", "Konto fehlt")});
    struct Case {
        const char *name;
        std::string answer;
        const char *okCount, *errorCount, *month;
        bool exportEnabled;
        QStringList ok, faulty;
    };
    // In the first case the faultless dates are 20 November, 2 May and 31 March, giving 03; the
    // faulty ones in January and February do not count. "05.02.2026" is read day first and gives
    // 02. With faulty rows only, the month stays at 07. An error or an empty answer keeps month
    // and lists but rewrites the counts, to 0 and 1 or to 0 and 0.
    const Case cases[] = {
        {"faultless in March, May and November",
         ztreply::rows({invoice("5", "2026-11-20"), invoice("3", "2026-05-02"),
                        invoice("4", "2026-03-31"),
                        invoice("2", "2026-01-15", "Debitorenkonto fehlt"),
                        invoice("1", "2026-02-01", "Konto fehlt", "1234")}),
         "3",
         "2",
         "03",
         true,
         {"3", "4", "5"},
         {"1", "2"}},
        {"German dates",
         ztreply::rows({invoice("8", "05.02.2026")}),
         "1",
         "0",
         "02",
         true,
         {"8"},
         {}},
        {"all faulty",
         ztreply::rows({invoice("9", "2026-01-01", "Konto fehlt")}),
         "0",
         "1",
         "07",
         true,
         {},
         {"9"}},
        {"error answer",
         ztreply::error(2, QStringLiteral("Abschluss gesperrt")),
         "0",
         "1",
         "07",
         true,
         {"70"},
         {"71"}},
        {"no rows", ztreply::emptyData(), "0", "0", "07", true, {"70"}, {"71"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The baseline is loaded again for each case, as the previous one may have changed the
        // lists and the month.
        check(baseline);
        ASSERT_EQ(text("monat"), "07");
        check(c.answer);
        EXPECT_EQ(text("anzahl_ok"), c.okCount);
        EXPECT_EQ(text("anzahl_error"), c.errorCount);
        EXPECT_EQ(text("monat"), c.month);
        EXPECT_EQ(exportEnabled(), c.exportEnabled);
        // Both lists are sorted by key: 5, 3, 4 from the server shows as 3, 4, 5.
        EXPECT_EQ(keys("rechnungen_ok"), c.ok);
        EXPECT_EQ(keys("rechnungen_error"), c.faulty);
    }
    const auto checks = sent("doRechnungslauf");
    // Today is not pinned here, so the year is compared with the box instead of a fixed number.
    EXPECT_EQ(params(recorded::last(checks)), (Params{{"year", text("jahr")}}));
    // The last case had no rows and kept the lists, so this is still the baseline's invoice 71.
    EXPECT_EQ(model("rechnungen_error")->text(0, 5), "Konto fehlt");
}

TEST_F(DailyClosing, AnotherYearEmptiesTheListsAndKeepsTheCounts) {
    // The year buttons count from today's year, so the expected 2027 and 2025 need a fixed start.
    TodayForTests pin(QDate(2026, 3, 1));
    check(ztreply::rows({invoice("4", "2026-03-31"), invoice("1", "2026-02-01", "Konto")}));
    ASSERT_TRUE(exportEnabled());
    click(window(), "jahr_vor");
    EXPECT_EQ(text("jahr"), "2027");
    // The lists belong to the year that was checked. Once another year is shown they are emptied
    // and the export is locked until the next check, while the two counts stay as they were.
    EXPECT_FALSE(exportEnabled());
    EXPECT_EQ(model("rechnungen_ok")->rowCount(), 0);
    EXPECT_EQ(model("rechnungen_error")->rowCount(), 0);
    EXPECT_EQ(text("anzahl_ok"), "1");
    EXPECT_EQ(text("anzahl_error"), "1");
    // Two steps back from 2027 lead to 2025, and the next check must ask for the year in the box.
    click(window(), "jahr_zurueck");
    click(window(), "jahr_zurueck");
    check(ztreply::emptyData());
    EXPECT_EQ(params(recorded::last(sent("doRechnungslauf"))), (Params{{"year", "2025"}}));
}

// The fault text decides what a double-click opens. Exactly "Debitorenkonto fehlt" leads to the
// invoice; other faults lead to the vehicle, whose key has to be a number. Invoice 14 has an
// exclamation mark after that text, so it takes the vehicle route and is refused for its key "x1".
TEST_F(DailyClosing, DoubleClicksOpenTheInvoiceOrTheVehicle) {
    check(ztreply::rows({invoice("10", "2026-03-01"),
                         invoice("11", "2026-03-01", "Debitorenkonto fehlt", "77"),
                         invoice("12", "2026-03-01", "Kostenstelle fehlt", "1234"),
                         invoice("13", "2026-03-01", "Kostenstelle fehlt", ""),
                         invoice("14", "2026-03-01", "Debitorenkonto fehlt!", "x1")}));
    const struct {
        const char *list;
        int row;
        std::optional<Call> opened;
        const char *refused; // the vehicle key the user is told of
    } cases[] = {
        {"rechnungen_ok", 0, Call{"showrechnung", "rechshow", "10"}, nullptr},
        {"rechnungen_error", 0, Call{"showrechnung", "rechshow", "11"}, nullptr},
        {"rechnungen_error", 1, Call{"Fahrzeugverwaltung", "showFz", "1234"}, nullptr},
        {"rechnungen_error", 2, std::nullopt, "\"\""},
        {"rechnungen_error", 3, std::nullopt, "\"x1\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.row));
        // Calls and messages are cleared for each case, so the comparisons below concern this
        // double-click alone.
        calls.clear();
        answers.clear();
        doubleClick(c.list, c.row);
        // A case without a target expects an empty list of calls, so an unwanted opening fails
        // too.
        EXPECT_EQ(calls, c.opened ? std::vector<Call>{*c.opened} : std::vector<Call>{});
        ASSERT_EQ(answers.asked().size(), c.refused ? 1u : 0u);
        if (c.refused)
            EXPECT_TRUE(answers.asked()[0].text.endsWith(QString::fromLatin1(c.refused)));
    }
}

TEST_F(DailyClosing, TheHistoryTabShowsTheFirstBatchAndPrintsTheSelectedOne) {
    Tagesabschluss *w = window();
    auto *tabs = child<QTabBar>(w, "TabStrip1");
    // A real click in the middle of the tab, so the page change runs through the tab bar and not
    // through showPage().
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(w->currentPage(), Tagesabschluss::kHistoryPage);
    EXPECT_EQ(params(recorded::last(sent("getAbschlussListe"))), (Params{{"id_mandant", "3"}}));
    auto *batches = child<QTreeWidget>(w, "vorlauf_list");
    // The batches stay in the order in which the server sent them, 17 before 12, while the rows of
    // a batch are sorted. The first batch is loaded without being chosen.
    EXPECT_EQ(AccountingTest::keys(batches), (QStringList{"17", "12"})) << "server order";
    auto *rows = child<QTreeWidget>(w, "vorlauf_daten");
    EXPECT_EQ(column(rows, 0), (QStringList{"RE-17-1", "RE-17-2"})) << "sorted";
    EXPECT_TRUE(child<QToolButton>(w, "btnPrintVorlauf")->isEnabled());

    // The emitted signal loads the rows but does not select the batch. Printing works on the
    // selected one, so it is selected first.
    batches->setCurrentItem(batches->topLevelItem(1));
    emit batches->itemDoubleClicked(batches->topLevelItem(1), 0);
    EXPECT_EQ(column(rows, 0), (QStringList{"RE-12-1", "RE-12-2"}));
    posts.on("BuchhaltungController", "doPrintBuchungsVorlauf", makePdf("Vorlauf 12"));
    click(w, "btnPrintVorlauf");
    ASSERT_EQ(posts.count(), 1u);
    // The id must be that of the batch just chosen, not of 17, which was shown on opening.
    EXPECT_EQ(posts.last().queryValue("id"), "12");
    // Every click on the tab asks again.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(sent("getAbschlussListe").size(), 2u);
}

TEST_F(DailyClosing, AnEmptyHistoryLeavesItsButtonsInert) {
    // The empty answer has to be in place before the history page is shown, since showing it sends
    // the request.
    service.on("BuchhaltungController", "getAbschlussListe", ztreply::emptyData());
    Tagesabschluss *w = window();
    w->showPage(Tagesabschluss::kHistoryPage);
    EXPECT_FALSE(child<QToolButton>(w, "btnPrintVorlauf")->isEnabled());
    // Counted after the page has loaded, so its own request does not disturb the comparison at the
    // end.
    const size_t before = service.count();
    for (const char *button : {"btnExportBuchungen", "btnExportBelege"}) {
        EXPECT_FALSE(child<QToolButton>(w, button)->isEnabled()) << button;
        // QAbstractButton::click() does nothing on a disabled button, so this must cause no
        // request, folder dialog or message.
        child<QToolButton>(w, button)->click();
    }
    auto *batches = child<QTreeWidget>(w, "vorlauf_list");
    // The handler has to cope with a signal that carries no row.
    emit batches->itemDoubleClicked(nullptr, 0);
    EXPECT_EQ(service.count(), before);
    EXPECT_TRUE(folderStarts.isEmpty());
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(posts.count(), 0u);
}

// With batches listed but none chosen, or one whose key is no number, the
// three buttons say why they do nothing.
TEST_F(DailyClosing, HistoryButtonsWithoutAUsableBatchSayWhy) {
    Tagesabschluss *w = window();
    auto *tabs = child<QTabBar>(w, "TabStrip1");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    auto *batches = child<QTreeWidget>(w, "vorlauf_list");
    // The loop below works on row 1, so it must exist before the test goes on.
    ASSERT_EQ(batches->topLevelItemCount(), 2);
    struct Case {
        const char *what;
        const char *key; // nullptr: no row selected
        const char *text;
    };
    const Case cases[] = {
        {"none chosen", nullptr, "Bitte wählen Sie zuerst einen Vorlauf aus der Liste aus."},
        {"no number", "12a", "Der gewählte Vorlauf hat keine gültige Nummer.\r\n\"12a\""},
    };
    // Taken after the history was loaded; from here on no button may send a request.
    const size_t requests = service.count();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The first batch may be selected from loading, so each case starts by dropping the
        // selection.
        batches->clearSelection();
        if (c.key) {
            // Overwrites the key of the real row for the rest of the test. A case that needs a
            // valid key would have to come before this one.
            setItemTag(batches->topLevelItem(1), QString::fromLatin1(c.key));
            batches->topLevelItem(1)->setSelected(true);
        }
        for (const char *button : {"btnPrintVorlauf", "btnExportBuchungen", "btnExportBelege"}) {
            answers.clear();
            QTest::mouseClick(child<QToolButton>(w, button), Qt::LeftButton);
            ASSERT_EQ(answers.asked().size(), 1u) << button;
            EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.text)) << button;
        }
    }
    EXPECT_EQ(service.count(), requests);
    EXPECT_EQ(posts.count(), 0u);
    EXPECT_TRUE(folderStarts.isEmpty());
}

// A month is accepted from 1 to 12, with or without a leading zero. Refusals show one message and
// send nothing.
TEST_F(DailyClosing, TheMonthIsCheckedBeforeABatchIsMade) {
    const struct {
        const char *month;
        bool sent;
    } cases[] = {{"13", false}, {"0", false}, {"ab", false}, {"", false},
                 {"-1", false}, {"3", true},  {"03", true},  {"12", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.month);
        const size_t asked = answers.asked().size();
        child<QLineEdit>(window(), "monat")->setText(QString::fromLatin1(c.month));
        // No check was run here, so the button starts out disabled, and a batch that was asked for
        // disables it again. It is switched on by hand for each case.
        child<QPushButton>(window(), "exportieren")->setEnabled(true);
        click(window(), "exportieren");
        if (c.sent) {
            // The month goes out as it was typed: "3" stays "3" and is not padded to "03".
            EXPECT_EQ(params(recorded::last(sent("doProcessBuchungen"))),
                      (Params{{"year", text("jahr")}, {"month", c.month}}));
        } else {
            ASSERT_EQ(answers.asked().size(), asked + 1);
            EXPECT_EQ(answers.asked().back().title, "Formatfehler");
            EXPECT_EQ(answers.asked().back().buttons, 16);
            EXPECT_EQ(answers.asked().back().text,
                      "Geben Sie bitte einen Monat im Format MM ein, für den der Vorlauf "
                      "erzeugt werden soll");
            // This looks at the requests of the whole test, so it holds only while the refused
            // months come before the accepted ones in the table. Put new refusals ahead of "3".
            EXPECT_TRUE(sent("doProcessBuchungen").empty());
        }
    }
}

// Follows a new batch from the check to the saved file. The id 23 returned by the first request is
// passed on to the file name request and to the download.
TEST_F(DailyClosing, ANewBatchExportsTheServerFileIntoTheRememberedFolder) {
    saveSetting(QStringLiteral("Options"), QStringLiteral("PathInvoiceExport"),
                QStringLiteral("/srv/alt"));
    check(ztreply::rows({invoice("4", "2026-03-31")}));
    click(window(), "exportieren");
    // The folder dialog opens at the remembered folder. The one chosen there replaces it in the
    // settings.
    EXPECT_EQ(folderStarts, QStringList{"/srv/alt"});
    EXPECT_EQ(getSetting(QStringLiteral("Options"), QStringLiteral("PathInvoiceExport")),
              exportFolder())
        << "stored at once";
    // The first action is the check itself and is skipped. The order matters: the batch is made
    // before the master data is looked at, and the file name is asked for last.
    EXPECT_EQ(actions().mid(1),
              (QStringList{"doProcessBuchungen", "doGetMandant", "getExportAbschlussFileName"}));
    EXPECT_EQ(params(recorded::last(sent("doGetMandant"))), (Params{{"mandantid", "3"}}));
    EXPECT_EQ(params(recorded::last(sent("getExportAbschlussFileName"))),
              (Params{{"id_abschluss", "23"}}));
    // The file itself comes through the second service, so it is counted apart from the requests
    // above.
    ASSERT_EQ(posts.count(), 1u);
    const RecordedRequest download = posts.last();
    EXPECT_EQ(download.queryValue("action"), "doExportAbschluss");
    EXPECT_EQ(download.queryValue("id_abschluss"), "23");
    EXPECT_EQ(download.queryValue("md5pass"), "0123abcd") << "as the server requires";
    EXPECT_EQ(read(file("EXTF_Buchungsstapel_23.csv")), "EXTF;700;21\r\n");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Export durchgeführt");
    EXPECT_EQ(answers.asked()[0].text, "Der Export wurde erfolgreich durchgeführt");
    EXPECT_FALSE(exportEnabled()) << "until the next check";
    // The value sent as "md5pass" must not appear in a text shown to the user.
    for (const auto &a : answers.asked())
        EXPECT_FALSE(a.text.contains("0123abcd"));
}

// Each case breaks one step of the export and checks which requests still went out, what the user
// was told and what was kept. None of them may reach the download.
TEST_F(DailyClosing, ExportStopsAndWhatIsLeft) {
    struct Case {
        const char *name;
        std::function<void()> set;
        QStringList actions; // after the check
        const char *message;
    };
    const Case cases[] = {
        {"cancelled folder", [this] { folderAnswer.clear(); }, {}, nullptr},
        {"no invoices to book",
         [this] {
             // An empty answer means there is nothing to book, so the export ends here with a
             // message and never asks for the master data.
             service.on("BuchhaltungController", "doProcessBuchungen", ztreply::emptyData());
         },
         {"doProcessBuchungen"},
         "Es wurden keine Rechnungen für diesen Vorlauf gefunden. Vorlauf wurde nicht erzeugt!"},
        {"no account length",
         [this] {
             // The account length is missing from the reply. The batch has been made by then, so
             // the master data stops the download and not the batch.
             service.on("Mandant", "doGetMandant",
                        ztreply::rows({{{"beraternr", "1"}, {"mandantennr", "2"}}}));
         },
         {"doProcessBuchungen", "doGetMandant"},
         "Bitte erfassen Sie die DATEV-Grundsatzdaten im Mandantenstamm!"},
        {"blank accountant",
         [this] {
             // Two blanks count as missing, just like an absent field.
             service.on("Mandant", "doGetMandant",
                        ztreply::rows(
                            {{{"beraternr", "  "}, {"mandantennr", "2"}, {"kontenlaenge", "4"}}}));
         },
         {"doProcessBuchungen", "doGetMandant"},
         "Bitte erfassen Sie die DATEV-Grundsatzdaten im Mandantenstamm!"},
        {"no master data",
         [this] { service.on("Mandant", "doGetMandant", ztreply::emptyData()); },
         {"doProcessBuchungen", "doGetMandant"},
         nullptr},
        {"a batch id that is none",
         [this] {
             // The id has to be a plain number, as it goes into the requests that follow.
             // "23/../1" merely starts with one and ends the export with an error message.
             service.on("BuchhaltungController", "doProcessBuchungen",
                        ztreply::rows({{{"id_abschluss", "23/../1"}}}));
         },
         {"doProcessBuchungen"},
         "Es trat ein Fehler beim Export auf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for each case, since a folder chosen in an earlier case has replaced it.
        saveSetting(QStringLiteral("Options"), QStringLiteral("PathInvoiceExport"),
                    QStringLiteral("/srv/alt"));
        check(ztreply::rows({invoice("4", "2026-03-31")}));
        // Applied after the check, so the check runs with normal answers and only the export meets
        // the changed one.
        c.set();
        // Counted after the check, so the comparison covers only what the export itself asked.
        const qsizetype before = actions().size();
        const size_t asked = answers.asked().size();
        click(window(), "exportieren");
        EXPECT_EQ(actions().mid(before), c.actions);
        ASSERT_EQ(answers.asked().size(), asked + (c.message ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(answers.asked().back().text, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(posts.count(), 0u);
        // A chosen folder is remembered even if the export stops later; only a cancelled dialog
        // keeps the old one.
        EXPECT_EQ(getSetting(QStringLiteral("Options"), QStringLiteral("PathInvoiceExport")),
                  folderAnswer.isEmpty() ? QStringLiteral("/srv/alt") : folderAnswer);
        EXPECT_EQ(exportEnabled(), folderAnswer.isEmpty()) << "disabled once a batch was asked for";
        // Back to the fixture's answers.
        SetUpAnswers();
    }
}

// Only the last part of the server's name is used. "../../x" is saved as x and "/etc/passwd" as
// passwd, both in the chosen folder; ".." leaves nothing usable, so the name is built from the
// batch number as Vorlauf_17.
TEST_F(DailyClosing, TheServerNameStaysInsideTheFolderAndAFailedDownloadWritesNothing) {
    window()->showPage(Tagesabschluss::kHistoryPage);
    struct Case {
        const char *name;
        const char *serverName;
        int status;
        // The file to look at after the export. For the two failing downloads this is the old
        // file, which must still hold its old content.
        const char *file;
        QByteArray content;
        const char *message;
    };
    const Case cases[] = {
        {"parent folders", "../../x", 200, "x", "EXTF;700;21\r\n", "Export durchgeführt"},
        {"absolute", "/etc/passwd", 200, "passwd", "EXTF;700;21\r\n", "Export durchgeführt"},
        {"nothing left", "..", 200, "Vorlauf_17", "EXTF;700;21\r\n", "Export durchgeführt"},
        {"failed download", "alt.csv", 500, "alt.csv", "alte Datei", "Export-Fehler"},
        {"empty download", "alt.csv", 200, "alt.csv", "alte Datei", "Export-Fehler"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The block closes the file before the export starts, so the old content is on disk by
            // then. It is written anew for each case because the failing ones remove it at the
            // end.
            QFile old(file("alt.csv"));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("alte Datei");
        }
        service.on("BuchhaltungController", "getExportAbschlussFileName",
                   ztreply::rows({{{"name", c.serverName}}}));
        // qstrcmp() gives 0 for equal texts, so the body is filled only if the status is 200 and
        // the case is not "empty download". A success status with an empty body therefore counts
        // as a failure as well.
        posts.on(
            "BuchhaltungController", "doExportAbschluss",
            PdfService::Document{c.status, "text/csv",
                                 QByteArray(c.status == 200 && qstrcmp(c.name, "empty download")
                                                ? "EXTF;700;21\r\n"
                                                : "")});
        click(window(), "btnExportBuchungen");
        EXPECT_EQ(params(recorded::last(sent("getExportAbschlussFileName"))),
                  (Params{{"id_abschluss", "17"}}));
        EXPECT_EQ(read(file(c.file)), c.content);
        EXPECT_EQ(answers.asked().back().title, QString::fromUtf8(c.message));
        // A successful export leaves two files, the old one and the new one. After a failure only
        // alt.csv may be there, so a partly written file under another name would be noticed.
        EXPECT_EQ(QDir(exportFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(),
                  qstrcmp(c.file, "alt.csv") ? 2 : 1);
        // Removes the file that was checked, so the next case counts from a known state.
        QFile::remove(file(c.file));
    }
    EXPECT_TRUE(sent("doProcessBuchungen").empty()) << "a batch of the list is not made again";
    EXPECT_FALSE(QFile::exists(folder.filePath("x")));
}

TEST_F(DailyClosing, BatchDocumentsGoToTheirArchiveWithoutAMasterDataCheck) {
    // Empty master data stops the booking export in the test above. The documents are exported all
    // the same, because this route does not ask for it.
    service.on("Mandant", "doGetMandant", ztreply::emptyData());
    // This setting takes the booking file off the server route, as a later test shows. It must
    // have no influence on the documents.
    settingsStore().set(QStringLiteral("Mandant:id_datev_format"), Variant("0"));
    Tagesabschluss *w = window();
    w->showPage(Tagesabschluss::kHistoryPage);
    click(w, "btnExportBelege");
    // The archive is named after the batch shown first, 17, and its bytes are saved unchanged.
    EXPECT_EQ(read(file("Belege_17.zip")), QByteArray("PK\x03\x04zip"));
    EXPECT_EQ(posts.last().queryValue("action"), "doExportBelege");
    EXPECT_TRUE(sent("doGetMandant").empty());
    EXPECT_EQ(answers.asked().back().text, "Der Export wurde erfolgreich durchgeführt");
}

TEST_F(DailyClosing, AnHttpsServerKeepsTheDownloadOnTls) {
    Tagesabschluss *w = window();
    // The history is loaded from the ordinary server before the host is changed, as the second
    // server is given an answer for the document download only.
    w->showPage(Tagesabschluss::kHistoryPage);
    StandInServer tls(StandInServer::Tls::On);
    tls.start();
    PdfService secure(tls);
    secure.on("BuchhaltungController", "doExportBelege",
              PdfService::Document{200, "application/zip", "PK\x03\x04tls"});
    // From here the session points at the TLS server. The download must follow its scheme and
    // host, and the stored CA file lets the client verify the test certificate.
    session().serverHost = tls.baseUrl();
    saveSetting(QStringLiteral("Options"), QStringLiteral("CAFile"), StandInServer::caFile());
    click(w, "btnExportBelege");
    EXPECT_EQ(read(file("Belege_17.zip")), QByteArray("PK\x03\x04tls"));
    // Stops the test if nothing arrived, since the next line reads the last request.
    ASSERT_EQ(secure.count(), 1u);
    EXPECT_EQ(secure.last().queryValue("md5pass"), "0123abcd");
    EXPECT_EQ(posts.count(), 0u) << "never over plain HTTP";
    // The setting is stored outside the window and would otherwise affect later tests.
    deleteSetting(QStringLiteral("Options"), QStringLiteral("CAFile"));
}

// "0", an empty value and a text that is no number all mean that the server offers no format. The
// booking export must then ask for neither a file name nor a download.
TEST_F(DailyClosing, WithoutServerFormatTheLocalFileIsTheWay) {
    for (const char *format : {"0", "", "x"}) {
        SCOPED_TRACE(format);
        settingsStore().set(QStringLiteral("Mandant:id_datev_format"), Variant(format));
        window()->showPage(Tagesabschluss::kHistoryPage);
        click(window(), "btnExportBuchungen");
        // Covers the whole loop, so a request from an earlier format would fail the later ones
        // too.
        EXPECT_TRUE(sent("getExportAbschlussFileName").empty());
        EXPECT_EQ(posts.count(), 0u);
    }
}

// The common path with real mouse clicks only, from the check to the file on disk.
TEST_F(DailyClosing, CheckAYearAndExportAMonthIntoAFolder) {
    Tagesabschluss *w = window();
    // The answer for the check button has to be set before it is clicked. The April invoice is
    // faulty, so the faultless one of 31 May decides and the month becomes 05.
    checkAnswer = ztreply::rows({invoice("4", "2026-05-31"), invoice("2", "2026-04-02", "Konto")});
    QTest::mouseClick(child<QPushButton>(w, "pruefen"), Qt::LeftButton);
    // The export sends the month from this box, so going on with a wrong one would be pointless.
    ASSERT_EQ(text("monat"), "05");
    QTest::mouseClick(child<QPushButton>(w, "exportieren"), Qt::LeftButton);
    EXPECT_EQ(params(recorded::last(sent("doProcessBuchungen"))),
              (Params{{"year", text("jahr")}, {"month", "05"}}));
    EXPECT_TRUE(QFile::exists(file("EXTF_Buchungsstapel_23.csv")));
}

} // namespace
