/*
 * Runs the free offer and export document prints and compares what the print engine, the PDF
 * windows and the transaction server recorded with expected text. Transaction 843 delivers the
 * offer's rows and transaction 300 is sent once per picture, so these requests show what data a
 * print fetched. The loops reuse one fixture, so a pass sets its own setting or reply, clears the
 * engine's calls and notes the current counts before it prints, then looks at what was added.
 */
#include "druckmodulfixture.h"

#include "support/recorded.h"
#include "support/testfiles.h"
#include "support/transactionserver.h"

#include <QDir>

namespace {

class SalesPrints : public DruckmodulFixture {
protected:
    void SetUp() override {
        DruckmodulFixture::SetUp();
        // Points the picture cache at an empty temporary folder, so a picture counts as cached
        // when a test has written it there. The setting outlives the fixture object, which is why
        // TearDown deletes it.
        saveSetting(QStringLiteral("Bilder"), QStringLiteral("Path"), pictures.path());
        transactions.script("843", offer("1|2|3", 2));
        transactions.script("300", TransactionServer::envelope("NOFILE"));
        pdfs.on(QStringLiteral("NewsangebotController"), QStringLiteral("popupPrintAngebot"),
                makePdf(QStringLiteral("Angebot")));
    }
    void TearDown() override {
        deleteSetting(QStringLiteral("Bilder"));
        DruckmodulFixture::TearDown();
    }
    // Transaction 843's reply: rows of the offer, the vehicle list in each.
    static QByteArray offer(const QByteArray &vehicles, int rows) {
        QByteArray payload;
        // Rows are joined by semicolons with none in front: offer("1|2", 2) gives "<titel>Angebot
        // 0<fahrzeuge>1|2;<titel>Angebot 1<fahrzeuge>1|2". Zero rows give an empty payload.
        for (int r = 0; r < rows; ++r)
            payload += (r ? ";" : "") + QByteArray("<titel>Angebot ") + QByteArray::number(r) +
                       "<fahrzeuge>" + vehicles;
        return TransactionServer::envelope(payload);
    }
    // Returns arg1 of the requests with this transaction number, in sending order. Passing the
    // request count taken before a print as from leaves out what earlier passes sent.
    QStringList asked(size_t from, const char *transid) const {
        QStringList out;
        const auto sent = transactions.received();
        for (size_t i = from; i < sent.size(); ++i)
            if (recorded::at(sent, i).value("transid") == transid)
                out << QString::fromLatin1(recorded::at(sent, i).value("arg1"));
        return out;
    }

    // The base fixture's server exists before this member is constructed, so it can be handed over
    // here.
    TransactionServer transactions{server};
    QTemporaryDir pictures;
};

} // namespace

TEST_F(SalesPrints, FreeOfferBySettingAndMode) {
    struct Case {
        const char *setting;
        int mode;
        // PATH and MAIL are placeholders replaced at the comparison, because the project path and
        // the job title are known at run time.
        const char *outcome;
    };
    const QString path = projectPath(QStringLiteral("de"), QStringLiteral("NewsAngebot.crd"));
    // With no setting or with "1" the offer is printed locally and the mode picks the engine call,
    // modes 2 and 3 sharing one. With "2" a PDF window opens in each mode tried, even in design
    // mode 1.
    const Case cases[] = {
        {nullptr, 0, "printProject(3,PATH,2048,freies Angebot)"},
        {nullptr, 1, "designProject(freies Angebot,3,PATH)"},
        {nullptr, 2, "startPrintWithBox(3,PATH,2048,1,window,MAIL)"},
        {nullptr, 3, "startPrintWithBox(3,PATH,2048,1,window,MAIL)"},
        {"1", 0, "printProject(3,PATH,2048,freies Angebot)"},
        {"2", 0, "pdf Fahrzeugangebot_7.pdf"},
        {"2", 1, "pdf Fahrzeugangebot_7.pdf"},
        {"2", 3, "pdf Fahrzeugangebot_7.pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.setting ? c.setting : "-") + " mode " + std::to_string(c.mode));
        // A null setting is stored as an empty Variant, which also wipes the value left by the
        // previous pass.
        settingsStore().set(QStringLiteral("Formulare:Newsangebot:asPDF"),
                            c.setting ? Variant(c.setting) : Variant());
        engine->calls.clear();
        const size_t windows = pdfWindows().size();
        const size_t sent = transactions.received().size();
        Druckmodul::druckNewsangebot(QStringLiteral(" 7 "), c.mode);
        QString outcome;
        // Windows from earlier passes stay in the list, so a grown count tells that this pass took
        // the PDF path. There the id goes out untrimmed as " 7 ", while the file name has the
        // trimmed 7, and transaction 843 is not sent.
        if (pdfWindows().size() > windows) {
            outcome = QStringLiteral("pdf ") + pdfWindows().back()->storedFileName();
            EXPECT_EQ(pdfs.last().queryValue("id"), " 7 ");
            EXPECT_TRUE(asked(sent, "843").isEmpty());
        } else {
            const QStringList steps = engineSteps();
            EXPECT_EQ(steps.value(0), "setEngineOption(10,-1)");
            // Exporter settings may come before the real print call, so the first step that is
            // none of them counts as the outcome.
            for (const QString &step : steps.mid(1))
                if (!step.startsWith(u"setExporter")) {
                    outcome = step;
                    break;
                }
            EXPECT_EQ(asked(sent, "843"), QStringList{" 7 "});
        }
        EXPECT_EQ(outcome, QString::fromUtf8(c.outcome)
                               .replace("PATH", path)
                               .replace("MAIL", MailPrint::jobTitle()));
    }
}

TEST_F(SalesPrints, FreeOfferFetchesThePicturesOfEveryListedVehicle) {
    struct Case {
        const char *name;
        QByteArray vehicles;
        int rows;
        int mode;
        QStringList cached;
        QStringList fetched;
    };
    // Two pictures are expected per vehicle: id 3 gives \3-1.jpg and \3-2.jpg. The first case
    // lists the same ids in two reply rows, yet each picture is requested once. Ids such as x or
    // ../2 are skipped without stopping the ones after them.
    const Case cases[] = {
        {"three ids, two reply rows",
         "1|2|3",
         2,
         0,
         {},
         {"\\1-1.jpg", "\\1-2.jpg", "\\2-1.jpg", "\\2-2.jpg", "\\3-1.jpg", "\\3-2.jpg"}},
        {"cached pictures stay", "1|2", 1, 2, {"1-1.jpg", "2-2.jpg"}, {"\\1-2.jpg", "\\2-1.jpg"}},
        {"an id that is no number", "x|../2|3", 1, 0, {}, {"\\3-1.jpg", "\\3-2.jpg"}},
        {"design fetches none", "1|2|3", 3, 1, {}, {}},
        {"no vehicles", "", 1, 0, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Pictures from the previous pass would suppress requests. This removes the folder itself
        // too, so it has to be created again before the cached files are written.
        QDir(pictures.path()).removeRecursively();
        QDir().mkpath(pictures.path());
        for (const QString &file : c.cached)
            writeTestFile(QDir(pictures.path()).filePath(file), "jpeg");
        transactions.script("843", offer(c.vehicles, c.rows));
        const size_t sent = transactions.received().size();
        engine->calls.clear();
        Druckmodul::druckNewsangebot(5, c.mode);
        EXPECT_EQ(asked(sent, "300"), c.fetched);
        EXPECT_EQ(asked(sent, "843"), QStringList{"5"});
        const auto header = printState().printHeaderRecordset;
        ASSERT_TRUE(header);
        EXPECT_EQ(header->RecordCount(), c.rows + 1) << "the first row once more, for the names";
        // The position is pinned down for modes 0 and 1; mode 2 may leave the recordset elsewhere.
        if (c.mode != 2) {
            EXPECT_EQ(header->position(), 0) << "moved back after the pictures";
        }
    }
}

TEST_F(SalesPrints, FreeOfferWithoutItsDataPrintsNothing) {
    struct Case {
        const char *name;
        QByteArray reply;
        size_t errors;
    };
    // The two replies are reported in different places: the error text goes to shown.errors, and
    // the empty reply leads to a message box.
    const Case cases[] = {{"error", "**ERROR**kein Angebot", 1},
                          {"no row", TransactionServer::envelope(""), 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        transactions.script("843", c.reply);
        shown.errors.clear();
        engine->calls.clear();
        answers.clear();
        const size_t sent = transactions.received().size();
        Druckmodul::druckNewsangebot(5, 0);
        // The engine option is set before the data is fetched, so it remains as the single step
        // when the fetch yields nothing.
        EXPECT_EQ(engineSteps(), QStringList{"setEngineOption(10,-1)"});
        EXPECT_TRUE(asked(sent, "300").isEmpty());
        EXPECT_EQ(shown.errors.size(), c.errors);
        // The vector holds zero or one copy of the message: one recorded error means no box, no
        // error means exactly one.
        EXPECT_EQ(
            answers.texts(),
            std::vector<QString>(
                c.errors ? 0 : 1,
                QStringLiteral("Der Server hat für diesen Beleg keine Druckdaten geliefert.")));
    }
}

TEST_F(SalesPrints, ExportDocumentsInTheWorkstationsLanguage) {
    // Language 2 has to lead to the project files under fr, although the print call below names no
    // language.
    saveSetting(QStringLiteral("Options"), QStringLiteral("zantor_language"), QStringLiteral("2"));
    struct Case {
        int kind;
        const char *title;
        const char *project;
    };
    // Kinds 0, 2 and 3 share one project and title; kind 1 has its own.
    const Case cases[] = {{0, "Warenverkehrsbescheinigung", "wvb.crd"},
                          {1, "Ausfuhranmeldung", "ausfuhranmldg.crd"},
                          {2, "Warenverkehrsbescheinigung", "wvb.crd"},
                          {3, "Warenverkehrsbescheinigung", "wvb.crd"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        engine->calls.clear();
        Druckmodul::druckAusfuhr(0, 0, c.kind, 1);
        EXPECT_EQ(engineSteps(),
                  QStringList{QStringLiteral("designProject(%1,3,%2)")
                                  .arg(c.title, projectPath(QStringLiteral("fr"),
                                                            QString::fromLatin1(c.project)))});
    }
    // This is the state the last pass left. It holds a single example row whose values are built
    // from the field names, such as Beispiel-Firma, and the service was not asked for it.
    const auto header = printState().printHeaderRecordset;
    ASSERT_TRUE(header);
    ASSERT_EQ(header->RecordCount(), 1);
    ASSERT_EQ(header->fieldCount(), 26);
    EXPECT_EQ(header->fieldName(0), "Firma");
    EXPECT_EQ(header->fieldName(25), "Anzahlung");
    for (int c = 0; c < header->fieldCount(); ++c)
        EXPECT_EQ(header->valueAt(0, c).toString(), "Beispiel-" + header->fieldName(c));
    EXPECT_FALSE(printState().printHasPositions);
    EXPECT_EQ(service.count(), 0u);
}
