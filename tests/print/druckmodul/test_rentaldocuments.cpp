/*
 * Runs the rental print routines of Druckmodul against scripted servers and a recording report
 * engine, then compares what came out. The tests share the RentalDocuments fixture: SetUp scripts
 * replies for print data, protocol rows, PDFs and pictures, and a test replaces single replies or
 * settings before it calls a routine. Results are read from the recorded print pages, the PDF
 * windows, the engine's call list and the shared printState(). These records grow during a test,
 * so they are cleared or their size is noted before a call. The last test puts the program's own
 * engine in place and reads the text of a real PDF.
 */
#include "druckmodulfixture.h"

#include "core/zttranslator.h"
#include "platform/report/htmlreportengine.h"
#include "platform/report/reportoptionsdialog.h"
#include "support/recorded.h"
#include "support/testfiles.h"
#include "support/transactionserver.h"

#include <QDir>
#include <QPdfDocument>

namespace {

using Print = void (*)(const Variant &, const Variant &, const QString &);

// The contract's print data as the server sends it.
ztreply::Row contractRow(const QString &lessor = QStringLiteral("Demo Nutzfahrzeuge GmbH")) {
    // The blanks around the number are deliberate test data. The default lessor equals the
    // mandantName set in SetUp, so a plain row counts as the own tenant, and the street here
    // differs from the user's Hafenstraße 1, which lets a test tell which address was printed.
    return {{"vertragsnummer", " 5 "},
            {"vermieter", lessor},
            {"VermieterStrasse", "Kaistraße 9"},
            {"VermieterPLZ", "20095"},
            {"VermieterOrt", "Hamburg-Mitte"},
            {"hersteller", "MAN"},
            {"modell", "TGX"},
            {"typ", "18.440"},
            {"ez", "03.2021"},
            {"bj", "2020"},
            {"kw", "324"},
            {"ps", "440"},
            {"idnr", "WMA06XZZ1LP123456"},
            {"briefnr", "ZB-778"},
            {"farbe", "weiß"},
            {"kategorie", "Sattelzugmaschine"},
            {"kennzeichen", "HH-ZT 55"},
            {"fznr", "F-9"}};
}

// An engine that notes, at each job start, whether the offer's picture is
// already in the picture folder.
class PictureWatchingEngine : public ScriptedEngine {
public:
    // Full path of the picture, filled in by the fixture after construction because it depends on
    // the temporary folder.
    QString watched;
    // One entry per job start, in call order. Designer calls add nothing, since only the two start
    // methods below are overridden. It is separate from the engine's call list, so clearing calls
    // does not empty it.
    QList<bool> pictureAtJobStart;

    // The file is looked up before the base class runs, so the entry describes the folder at the
    // moment the job begins. Cards printed directly come through here.
    int printProject(int userData, int kind, const QString &path, int r, int flags, int r2,
                     QWidget *w, const QString &title, int box, const QString &temp) override {
        pictureAtJobStart << QFileInfo::exists(watched);
        return ScriptedEngine::printProject(userData, kind, path, r, flags, r2, w, title, box,
                                            temp);
    }
    // The same check for jobs started with a progress box: list previews, and the offer when it
    // goes out by mail. Without this override the mail case of the picture test would record no
    // entry.
    int startPrintWithBox(int kind, const QString &path, int flags, int box, QWidget *window,
                          const QString &title) override {
        pictureAtJobStart << QFileInfo::exists(watched);
        return ScriptedEngine::startPrintWithBox(kind, path, flags, box, window, title);
    }
};

// Fixture with one working reply for each request the rental routines make, so that a test states
// just what deviates. It also turns a routine's effect into one comparable string through
// outcome(), whichever of the three output ways was taken.
class RentalDocuments : public DruckmodulFixture {
protected:
    // The base set-up comes first, because the lines after it replace the engine and add to the
    // session and services it provides.
    void SetUp() override {
        DruckmodulFixture::SetUp();
        auto watching = std::make_unique<PictureWatchingEngine>();
        // The plain pointers have to be taken before the move below, which leaves the unique_ptr
        // empty. Afterwards watcher, engine and scriptedEngine refer to the same object, owned
        // through setReportEngine.
        watcher = watching.get();
        engine = scriptedEngine = watching.get();
        setReportEngine(std::move(watching));
        // The file name belongs to vehicle 815, the id that the default offer reply carries. The
        // folder is the same one that is stored as Bilder/Path below.
        watcher->watched = QDir(pictures.path()).filePath(QStringLiteral("815-1.jpg"));

        // This is the name the lessor is compared with. The four location settings below it are
        // the values that take the lessor's place when both names are equal.
        session().mandantName = QStringLiteral("Demo Nutzfahrzeuge GmbH");
        settingsStore().set(QStringLiteral("User:standort_firma"), QStringLiteral("Demo Hamburg"));
        settingsStore().set(QStringLiteral("User:standort_strasse"),
                            QStringLiteral("Hafenstraße 1"));
        settingsStore().set(QStringLiteral("User:standort_plz"), QStringLiteral("20457"));
        settingsStore().set(QStringLiteral("User:standort_ort"), QStringLiteral("Hamburg"));
        saveSetting(QStringLiteral("Bilder"), QStringLiteral("Path"), pictures.path());

        translator = std::make_shared<ZTTranslator>();
        // Checkin is left out on purpose of the comparison: its title stays "Checkin", while
        // Checkout becomes "Consegna". The translated words show up in page titles and PDF names,
        // whereas the jobs of the local engine are expected with German titles.
        translator->setTranslations({{Variant("Mietvertrag"), Variant("Contratto di noleggio")},
                                     {Variant("Checkout"), Variant("Consegna")},
                                     {Variant("Mietangebot"), Variant("Offerta di noleggio")}});
        session().translator = translator;

        // Calling on() again for the same module and action is how the tests below exchange this
        // reply, for example for a different lessor or for no data.
        service.on(QStringLiteral("mietvertrag"), QStringLiteral("doGetPrintData"),
                   ztreply::rows({contractRow()}));
        service.on(QStringLiteral("Checkout"), QStringLiteral("doGetList"),
                   ztreply::rows({{{"punkt", "Reifen"}, {"zustand", "gut"}},
                                  {{"punkt", "Tank"}, {"zustand", "voll"}}}));
        service.on(QStringLiteral("Checkin"), QStringLiteral("doGetList"),
                   ztreply::rows({{{"punkt", "Reifen"}, {"zustand", "abgefahren"}}}));
        offerReply(QStringLiteral("815"));
        // By default the picture request is answered with NOFILE, so an offer goes out without a
        // picture unless a test scripts real bytes.
        transactions.script("300", TransactionServer::envelope("NOFILE"));
        for (const char *action :
             {"popupPrintMietvertrag", "doPrintAGB", "popupPrintZession", "popupPrintLSVA"})
            pdfs.on(QStringLiteral("Mietvertrag"), QString::fromLatin1(action),
                    makePdf(QStringLiteral("Vertrag")));
        pdfs.on(QStringLiteral("Checkout"), QStringLiteral("popupPrintProtokoll"),
                makePdf(QStringLiteral("Übergabe")));
        pdfs.on(QStringLiteral("Checkin"), QStringLiteral("popupPrintProtokoll"),
                makePdf(QStringLiteral("Rücknahme")));
        pdfs.on(QStringLiteral("MietangebotController"), QStringLiteral("popupPrintMietangebot"),
                makePdf(QStringLiteral("Angebot")));
    }
    // The session values are taken back before the base class ends its own set-up, so the Italian
    // titles and the tenant name do not reach tests that follow.
    void TearDown() override {
        session().translator.reset();
        session().mandantName.clear();
        deleteSetting(QStringLiteral("Bilder"));
        DruckmodulFixture::TearDown();
    }

    // The vehicle id decides whether the offer asks for a picture and under which name, so it is
    // the one value that can be varied here.
    void offerReply(const QString &vehicleId) {
        service.on(QStringLiteral("MietangebotController"), QStringLiteral("getDruckdaten"),
                   ztreply::rows({{{"angebotsnr", "A-3"}, {"internefznr", vehicleId}}}));
    }
    // What the last routine produced: a print page, a PDF window or the
    // engine's job, with the project folder left out.
    QString outcome(size_t pagesBefore, size_t pdfsBefore) const {
        // The order of the checks matters: a new page wins over a new PDF window, and the engine's
        // steps are looked at last. The sizes noted before the call separate new entries from
        // those of earlier runs, as neither list is cleared.
        if (size_t(pages.size()) > pagesBefore)
            return QStringLiteral("page ") + recorded::last(pages).text();
        // The request's module and action are joined with the stored file name, giving for example
        // "pdf Mietvertrag/doPrintAGB AGB.pdf". Both parts come from the latest entry, so this has
        // to be called right after the routine.
        if (pdfWindows().size() > pdfsBefore) {
            const RecordedRequest r = pdfs.last();
            return QStringLiteral("pdf %1/%2 %3")
                .arg(QString::fromStdString(r.queryValue("module")),
                     QString::fromStdString(r.queryValue("action")),
                     pdfWindows().back()->storedFileName());
        }
        // Asking for the path with an empty project name yields the folder part, which is cut out
        // below so that the expected strings can name "mietvertrag.lst" without a temporary path.
        const QString folder = projectPath(QStringLiteral("de"), QString());
        for (QString step : engineSteps()) {
            // These steps only prepare the engine and may come before the one that matters. The
            // first step that is neither is returned, and later ones are ignored, so the call list
            // must have been cleared before the routine ran.
            if (step.startsWith(u"setEngineOption") || step.startsWith(u"setExporter"))
                continue;
            return step.replace(folder, QString());
        }
        // Reached when there is no new page, no new window and no engine step beyond the preparing
        // ones.
        return QStringLiteral("nothing");
    }
    // Renders each received request as "id(arg1,arg2,arg3)", with absent arguments leaving their
    // place empty, as in "300(\815-1.jpg,,)". The list covers the whole test, so a caller has to
    // skip the entries from before its own call.
    QStringList transactionArgs() const {
        QStringList out;
        for (const ReceivedTransaction &t : transactions.received())
            out << QString::fromLatin1(t.value("transid")) + u'(' +
                       QString::fromLatin1(t.value("arg1")) + u',' +
                       QString::fromLatin1(t.value("arg2")) + u',' +
                       QString::fromLatin1(t.value("arg3")) + u')';
        return out;
    }

    // Does not own the engine; it is valid as long as the engine handed over in SetUp stays
    // installed.
    PictureWatchingEngine *watcher = nullptr;
    // Built from the server member of the base class, which is constructed earlier than the
    // members declared here.
    TransactionServer transactions{server};
    QTemporaryDir pictures;
    std::shared_ptr<ZTTranslator> translator;
};

// The helpers from here on build the engine step that outcome() is expected to return, in the
// recorder's own notation. A list preview starts a job with a box.
QString preview(const char *project, const char *title) {
    return QStringLiteral("startPrintWithBox(2,%1,2048,2,0,%2)").arg(project, title);
}
QString designList(const char *project, const char *title) {
    // The recorded designer calls name the title before the project, the reverse of the print
    // calls, hence the swapped order in arg(). The same goes for designCard().
    return QStringLiteral("openLayoutDesigner(%1,2,%2)").arg(title, project);
}
QString designCard(const char *project, const char *title) {
    return QStringLiteral("designProject(%1,3,%2)").arg(title, project);
}
QString card(const char *project, const char *title) {
    return QStringLiteral("printProject(3,%1,2048,%2)").arg(project, title);
}
// The title is the mail job's own and not the document's, which is why this helper takes no title.
QString mail(const char *project) {
    return QStringLiteral("startPrintWithBox(3,%1,2048,1,window,%2)")
        .arg(project, MailPrint::jobTitle());
}

} // namespace

// Runs nine routines with four settings and three modes each. The asPDF setting picks the way out,
// and the mode makes a difference only when the local engine is used.
TEST_F(RentalDocuments, OutputBySettingAndMode) {
    // L is the local engine, P a print page and F a PDF window. Setting "1" for Checkout, say,
    // gives P, so the page is expected in all three modes, while an unset value gives L and the
    // entry of local[] for the mode.
    enum Out { L, P, F };
    struct Routine {
        const char *name;
        Print print;
        const char *settingsWord;
        Out bySetting[4]; // none, 1, 2, 3
        const char *page;
        const char *pdf;
        // Mode 1 opens the designer. Mode 2 repeats the output of mode 0 for these routines, with
        // the offer as the exception: there it becomes a mail job.
        QString local[3]; // modes 0, 1, 2
    };
    // Three notations of the number " 5 " are pinned down here. Page titles keep its blanks, which
    // gives two blanks after the word. The PDF names of contract, protocols and offer drop them,
    // as in "Consegna_5.pdf". Those of Zession and LSVA turn them into underscores, as in
    // "LSVA__5_.pdf". The second entry shares the settings word of the first and still stays local
    // with every setting.
    const Routine routines[] = {
        {"Mietvertrag",
         [](const Variant &n, const Variant &m, const QString &l) {
             Druckmodul::druckMietvertrag(n, m, l);
         },
         "Mietvertrag",
         {L, P, F, L},
         "Mietvertrag/popupPrintMietvertrag [Contratto di noleggio  5 ]",
         "Mietvertrag/popupPrintMietvertrag Contratto_di_noleggio_5.pdf",
         {preview("mietvertrag.lst", "Mietvertrag"), designList("mietvertrag.lst", "Mietvertrag"),
          preview("mietvertrag.lst", "Mietvertrag")}},
        {"Überlassungsvertrag",
         [](const Variant &n, const Variant &m, const QString &l) {
             Druckmodul::druckMietvertrag(n, m, l, 1);
         },
         "Mietvertrag",
         {L, L, L, L},
         nullptr,
         nullptr,
         {preview("ueberlassung.lst", "Mietvertrag"), designList("ueberlassung.lst", "Mietvertrag"),
          preview("ueberlassung.lst", "Mietvertrag")}},
        {"Checkout",
         &Druckmodul::druckCheckout,
         "CheckoutBericht",
         {L, P, F, L},
         "Checkout/popupPrintProtokoll [Consegna]",
         "Checkout/popupPrintProtokoll Consegna_5.pdf",
         {preview("ueberschein.lst", "Übergabe-Protokoll"),
          designList("ueberschein.lst", "Übergabe-Protokoll"),
          preview("ueberschein.lst", "Übergabe-Protokoll")}},
        {"Checkin",
         &Druckmodul::druckCheckin,
         "CheckinBericht",
         {L, P, F, L},
         "Checkin/popupPrintProtokoll [Checkin]",
         "Checkin/popupPrintProtokoll Checkin_5.pdf",
         {preview("rueckschein.lst", "Rücknahme-Protokoll"),
          designList("rueckschein.lst", "Rücknahme-Protokoll"),
          preview("rueckschein.lst", "Rücknahme-Protokoll")}},
        {"Mietangebot",
         &Druckmodul::druckMietangebot,
         "Mietangebot",
         {L, P, F, L},
         "MietangebotController/popupPrintMietangebot [Offerta_di_noleggio  5 ]",
         "MietangebotController/popupPrintMietangebot Offerta_di_noleggio_5.pdf",
         {card("mietangebot.crd", "Mietangebot"), designCard("mietangebot.crd", "Mietangebot"),
          mail("mietangebot.crd")}},
        {"AGB",
         &Druckmodul::druckAgb,
         "AGB",
         {L, F, F, F},
         nullptr,
         "Mietvertrag/doPrintAGB AGB.pdf",
         {card("agb.crd", "Mietbedingungen"), designCard("agb.crd", "Mietbedingungen"),
          card("agb.crd", "Mietbedingungen")}},
        {"Zession",
         &Druckmodul::druckZession,
         "Zession",
         {L, F, F, F},
         nullptr,
         "Mietvertrag/popupPrintZession Versicherungszession__5_.pdf",
         {card("zession.crd", "Versicherungszession"),
          designCard("zession.crd", "Versicherungszession"),
          card("zession.crd", "Versicherungszession")}},
        {"LSVA",
         &Druckmodul::druckLsva,
         "LSVA",
         {L, F, F, F},
         nullptr,
         "Mietvertrag/popupPrintLSVA LSVA__5_.pdf",
         {card("lsva.crd", "LSVA"), designCard("lsva.crd", "LSVA"), card("lsva.crd", "LSVA")}},
        {"Hinweise",
         &Druckmodul::druckHinweise,
         "Hinweise",
         {L, L, L, L},
         nullptr,
         nullptr,
         {card("hints.crd", "Nutzungshinweise"), designCard("hints.crd", "Nutzungshinweise"),
          card("hints.crd", "Nutzungshinweise")}},
    };
    // The position in this array is also the index into bySetting, so both have to be extended
    // together.
    const char *settings[] = {nullptr, "1", "2", "3"};
    for (const Routine &r : routines) {
        for (int s = 0; s < 4; ++s) {
            for (int mode = 0; mode < 3; ++mode) {
                SCOPED_TRACE(std::string(r.name) + " setting " + (settings[s] ? settings[s] : "-") +
                             " mode " + std::to_string(mode));
                const QString key = QStringLiteral("Formulare:%1:asPDF").arg(r.settingsWord);
                // The unset case writes an empty Variant instead of skipping the call, because the
                // key may still hold a value from an earlier pass.
                if (settings[s])
                    settingsStore().set(key, QString::fromLatin1(settings[s]));
                else
                    settingsStore().set(key, Variant());
                // Needed for the PDF checks further down, which expect the window to show the
                // letterhead and the request to carry _printBriefpapier=1.
                settingsStore().set(QStringLiteral("Formulare:%1:Briefpapier").arg(r.settingsWord),
                                    QStringLiteral("2"));
                // outcome() returns the first step that counts, so a job left over from the
                // previous mode would be taken for the result of this one.
                engine->calls.clear();
                const size_t pagesBefore = size_t(pages.size());
                const size_t pdfsBefore = pdfWindows().size();
                // The empty language is part of the check: the page parameters and the project
                // folder are expected to come out as "de".
                r.print(QStringLiteral(" 5 "), mode, QString());

                const Out out = r.bySetting[s];
                const QString expected = out == P   ? QStringLiteral("page ") + r.page
                                         : out == F ? QStringLiteral("pdf ") + r.pdf
                                                    : r.local[mode];
                EXPECT_EQ(outcome(pagesBefore, pdfsBefore), expected);
                if (out == P) {
                    // Only the beginning is compared, up to "_tst_=", because the value after it
                    // is not fixed by the test. The id keeps its blanks.
                    EXPECT_TRUE(
                        recorded::last(pages).params.startsWith(u"id= 5 &_printLanguage=de&_tst_="))
                        << recorded::last(pages).params.toStdString();
                }
                if (out == F) {
                    // The request carries the number with its blanks even where the file name has
                    // lost them.
                    EXPECT_EQ(pdfs.last().queryValue("id"), " 5 ");
                    EXPECT_TRUE(pdfWindows().back()->letterheadShown());
                    EXPECT_EQ(pdfs.last().queryValue("_printBriefpapier"), "1");
                }
            }
        }
        settingsStore().set(QStringLiteral("Formulare:%1:asPDF").arg(r.settingsWord), Variant());
    }
    // Holds for all passes together: no combination may ask the user anything or report an error.
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_TRUE(shown.errors.empty());
}

// Checks which requests a routine sends, in which order and with which number. A protocol first
// asks for the contract's print data and then for its own rows. In design mode the rows are asked
// with -1, while the first request still names the given contract.
TEST_F(RentalDocuments, NumbersGoAsGivenAndProtocolRowsAreAskedWithMinusOneInDesign) {
    struct Case {
        const char *name;
        Print print;
        int mode;
        const char *rowsModule;
        const char *rowsFor;
    };
    const Case cases[] = {
        {"contract print",
         [](const Variant &n, const Variant &m, const QString &l) {
             Druckmodul::druckMietvertrag(n, m, l);
         },
         0, nullptr, nullptr},
        {"hand-over print", &Druckmodul::druckCheckout, 0, "Checkout", " 5 "},
        {"hand-over design", &Druckmodul::druckCheckout, 1, "Checkout", "-1"},
        {"return design", &Druckmodul::druckCheckin, 1, "Checkin", "-1"},
        {"rental terms", &Druckmodul::druckAgb, 0, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = service.count();
        c.print(QStringLiteral(" 5 "), c.mode, QString());
        const std::vector<ClientRequest> requests = service.requests();
        // A protocol adds two requests and the others add one. This has to be an ASSERT, since the
        // entries at before and before + 1 are read next.
        ASSERT_EQ(requests.size(), before + (c.rowsModule ? 2 : 1));
        EXPECT_EQ(recorded::at(requests, before).module(), "mietvertrag");
        EXPECT_EQ(recorded::at(requests, before).action(), "doGetPrintData");
        EXPECT_EQ(recorded::at(requests, before).param(QStringLiteral("vertragsnummer")), " 5 ");
        if (c.rowsModule) {
            EXPECT_EQ(recorded::at(requests, before + 1).module(),
                      QString::fromLatin1(c.rowsModule));
            EXPECT_EQ(recorded::at(requests, before + 1).action(), "doGetList");
            EXPECT_EQ(recorded::at(requests, before + 1).param(QStringLiteral("vertragsnummer")),
                      QString::fromLatin1(c.rowsFor));
        }
    }
    const size_t before = service.count();
    // The offer keeps the given number in design mode too, unlike the row request of the
    // protocols, and it needs a single request.
    Druckmodul::druckMietangebot(QStringLiteral(" 7 "), 1);
    EXPECT_EQ(service.count(), before + 1);
    EXPECT_EQ(service.last().param(QStringLiteral("id_mietangebot")), " 7 ");
}

TEST_F(RentalDocuments, ContractRowHoldsTheVehicleFieldsOfTheHeader) {
    struct Field {
        const char *position;
        const char *value;
    };
    // The order counts, as the recordset is compared by index. The names are those the project
    // sees and differ from the server's: "ez" arrives as "Erstzulassung" and "fznr" as
    // "Fahrzeugnummer".
    const Field fields[] = {
        {"Hersteller", "MAN"},
        {"Modell", "TGX"},
        {"Typ", "18.440"},
        {"Erstzulassung", "03.2021"},
        {"Baujahr", "2020"},
        {"KW", "324"},
        {"PS", "440"},
        {"Fahrgestellnr", "WMA06XZZ1LP123456"},
        {"Briefnr", "ZB-778"},
        {"Farbe", "weiß"},
        {"Kategorie", "Sattelzugmaschine"},
        {"Kennzeichen", "HH-ZT 55"},
        {"Fahrzeugnummer", "F-9"},
    };
    Druckmodul::druckMietvertrag(5, 0);
    const auto rows = printState().printPositionsRecordset;
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->RecordCount(), 1);
    // Stops the test on a different field count, because the loop below uses the same index for
    // fields[] and the recordset.
    ASSERT_EQ(rows->fieldCount(), int(std::size(fields)));
    for (int i = 0; i < rows->fieldCount(); ++i) {
        SCOPED_TRACE(fields[i].position);
        EXPECT_EQ(rows->fieldName(i), QString::fromLatin1(fields[i].position));
        EXPECT_EQ(rows->valueAt(0, i).toString(), QString::fromUtf8(fields[i].value));
        // The bar ends the field name in the search text, so a field whose name merely starts the
        // same way is not counted. The contract has one row, hence one declaration plus one value.
        EXPECT_EQ(
            engine
                ->callsStartingWith(
                    QStringLiteral("defineField(%1|").arg(QString::fromLatin1(fields[i].position)))
                .size(),
            2u)
            << "declared before the job and for its one row";
    }
    EXPECT_EQ(engine->callsStartingWith(QStringLiteral("printRow")).size(), 1u);
    // The flag stays false although the recordset has one record and one row was printed, so it
    // cannot be used to tell whether positions exist here.
    EXPECT_FALSE(printState().printHasPositions);

    // A long text is kept whole, and a field the reply lacks stays empty.
    ztreply::Row row = contractRow();
    // Both fields are removed first and only idnr is put back, now with 300 characters. A second
    // idnr next to the old one would leave open which of the two is read.
    std::erase_if(row, [](const auto &f) { return f.first == u"farbe" || f.first == u"idnr"; });
    row.emplace_back(QStringLiteral("idnr"), QString(300, u'X'));
    service.on(QStringLiteral("mietvertrag"), QStringLiteral("doGetPrintData"),
               ztreply::rows({row}));
    // Runs in design mode, which shows that the designer gets the row built from the same contract
    // data as a print.
    Druckmodul::druckMietvertrag(5, 1);
    const auto second = printState().printPositionsRecordset;
    ASSERT_TRUE(second);
    EXPECT_EQ(second->RecordCount(), 1);
    EXPECT_EQ(second->text(QStringLiteral("Farbe")), QString());
    EXPECT_EQ(second->text(QStringLiteral("Fahrgestellnr")), QString(300, u'X'));
}

// The lessor is replaced by the user's location only on an exact match with the tenant name;
// "demo" for "Demo" is enough to keep the server's value. The protocol exchanges just the name,
// whereas the terms exchange street, postcode and town as well.
TEST_F(RentalDocuments, OwnTenantAsLessorPrintsTheUsersLocation) {
    struct Case {
        const char *name;
        Print print;
        const char *lessor;
        const char *printedLessor;
        const char *street; // nullptr: the routine keeps the server's address
    };
    const Case cases[] = {
        {"protocol, own tenant", &Druckmodul::druckCheckout, "Demo Nutzfahrzeuge GmbH",
         "Demo Hamburg", nullptr},
        {"protocol, case differs", &Druckmodul::druckCheckout, "demo Nutzfahrzeuge GmbH",
         "demo Nutzfahrzeuge GmbH", nullptr},
        {"terms, own tenant", &Druckmodul::druckAgb, "Demo Nutzfahrzeuge GmbH", "Demo Hamburg",
         "Hafenstraße 1"},
        {"terms, case differs", &Druckmodul::druckAgb, "Demo Nutzfahrzeuge GMBH",
         "Demo Nutzfahrzeuge GMBH", nullptr},
        {"hints, other lessor", &Druckmodul::druckHinweise, "Fremd AG", "Fremd AG", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.on(QStringLiteral("mietvertrag"), QStringLiteral("doGetPrintData"),
                   ztreply::rows({contractRow(QString::fromUtf8(c.lessor))}));
        c.print(5, 0, QString());
        const auto header = printState().printHeaderRecordset;
        ASSERT_TRUE(header);
        // The reply held one record, yet the header has two, and the replacement must have reached
        // both. The loop therefore moves through them by position instead of reading the current
        // one alone.
        ASSERT_EQ(header->RecordCount(), 2);
        const QString street =
            c.street ? QString::fromUtf8(c.street) : QStringLiteral("Kaistraße 9");
        for (int r = 0; r < 2; ++r) {
            header->setPosition(r);
            EXPECT_EQ(header->text(QStringLiteral("vermieter")), QString::fromUtf8(c.printedLessor))
                << "record " << r;
            EXPECT_EQ(header->text(QStringLiteral("VermieterStrasse")), street) << "record " << r;
        }
        if (c.street) {
            // The loop has left the header on its second record, so these two checks read that
            // one.
            EXPECT_EQ(header->text(QStringLiteral("VermieterPLZ")), "20457");
            EXPECT_EQ(header->text(QStringLiteral("VermieterOrt")), "Hamburg");
        }
    }
}

// Print data without a record are said; an error the request has shown.
TEST_F(RentalDocuments, NoDataOrAnErrorPrintsNothing) {
    struct Case {
        const char *name;
        std::string header;
        std::string rows;
        size_t errors;
        bool protocolsOnly;
    };
    // The errors column also decides about the message: with 0 the routine itself must say that
    // data are missing, with 1 it must stay silent because the error was already shown. In the
    // first and last case the row reply is good, so that the header alone is the cause.
    const Case cases[] = {
        {"no header rows", ztreply::rows({}), ztreply::rows({{{"punkt", "Reifen"}}}), 0, false},
        {"no protocol rows", ztreply::rows({contractRow()}), ztreply::emptyData(), 0, true},
        {"protocol rows error", ztreply::rows({contractRow()}),
         ztreply::error(3, QStringLiteral("Kein Protokoll")), 1, true},
        {"header error", ztreply::error(3, QStringLiteral("Vertrag gesperrt")),
         ztreply::rows({{{"punkt", "Reifen"}}}), 1, false},
    };
    const Print routines[] = {[](const Variant &n, const Variant &m, const QString &l) {
                                  Druckmodul::druckMietvertrag(n, m, l);
                              },
                              &Druckmodul::druckCheckout, &Druckmodul::druckCheckin,
                              &Druckmodul::druckAgb, &Druckmodul::druckHinweise};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.on(QStringLiteral("mietvertrag"), QStringLiteral("doGetPrintData"), c.header);
        service.on(QStringLiteral("Checkout"), QStringLiteral("doGetList"), c.rows);
        service.on(QStringLiteral("Checkin"), QStringLiteral("doGetList"), c.rows);
        for (const Print print : routines) {
            // With a good header the contract, the terms and the hints would print normally, as
            // they ask for no protocol rows. The cases about those rows therefore apply to the two
            // protocols only.
            if (c.protocolsOnly && print != &Druckmodul::druckCheckout &&
                print != &Druckmodul::druckCheckin)
                continue;
            for (const int mode : {0, 1}) {
                engine->calls.clear();
                shown.errors.clear();
                answers.clear();
                print(5, mode, QString());
                // A single preparing step and nothing after it means that neither a job nor a
                // designer was started.
                EXPECT_EQ(engineSteps(), QStringList{"setEngineOption(10,-1)"});
                EXPECT_EQ(shown.errors.size(), c.errors);
                // The vector is built from a count and a text: no element when an error was shown,
                // otherwise the sentence exactly once.
                EXPECT_EQ(answers.texts(),
                          std::vector<QString>(
                              c.errors ? 0 : 1,
                              QStringLiteral(
                                  "Der Server hat für diesen Beleg keine Druckdaten geliefert.")));
            }
        }
    }
    service.on(QStringLiteral("MietangebotController"), QStringLiteral("getDruckdaten"),
               ztreply::emptyData());
    engine->calls.clear();
    answers.clear();
    Druckmodul::druckMietangebot(5, 0);
    EXPECT_EQ(engineSteps(), QStringList{"setEngineOption(10,-1)"});
    // Without print data there is no vehicle id either, so no picture may be requested.
    EXPECT_TRUE(transactions.received().empty());
    EXPECT_EQ(answers.texts(), std::vector<QString>{QStringLiteral(
                                   "Der Server hat für diesen Beleg keine Druckdaten geliefert.")});
    EXPECT_TRUE(pdfWindows().empty());
}

// The cards have no rows: what the positions held before stays there, also
// when the card prints; a protocol keeps them until its own rows replace them.
TEST_F(RentalDocuments, CardsAndProtocolsLeaveThePositionsAlone) {
    struct Case {
        const char *name;
        Print print;
        const char *header; // nullptr: the print data are missing
        // Whether the recordset put in beforehand is still the same object after the call.
        bool keeps;
    };
    const Case cases[] = {
        {"rental terms", &Druckmodul::druckAgb, "row", true},
        {"insurance assignment", &Druckmodul::druckZession, "row", true},
        {"LSVA form", &Druckmodul::druckLsva, "row", true},
        {"usage hints", &Druckmodul::druckHinweise, "row", true},
        {"usage hints without print data", &Druckmodul::druckHinweise, nullptr, true},
        {"hand-over without print data", &Druckmodul::druckCheckout, nullptr, true},
        {"hand-over with its rows", &Druckmodul::druckCheckout, "row", false},
    };
    service.on(QStringLiteral("Checkout"), QStringLiteral("doGetList"),
               ztreply::rows({{{"punkt", "Reifen"}}}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.on(QStringLiteral("mietvertrag"), QStringLiteral("doGetPrintData"),
                   c.header ? ztreply::rows({contractRow()}) : ztreply::emptyData());
        // The comparison below is one of pointers, so even a recordset with equal content would
        // count as replaced.
        auto before = std::make_shared<Recordset>();
        before->appendField(QStringLiteral("vorher"));
        printState().printPositionsRecordset = before;
        for (const int mode : {0, 1}) {
            c.print(5, mode, QString());
            EXPECT_EQ(printState().printPositionsRecordset == before, c.keeps) << mode;
            // Puts the marker back after a protocol has replaced it, so that design mode starts
            // from the same state as print mode.
            printState().printPositionsRecordset = before;
        }
    }
}

TEST_F(RentalDocuments, CancelledDialogEndsTheRoutine) {
    const Print routines[] = {[](const Variant &n, const Variant &m, const QString &l) {
                                  Druckmodul::druckMietvertrag(n, m, l, 1);
                              },
                              &Druckmodul::druckCheckout, &Druckmodul::druckCheckin};
    for (const Print print : routines) {
        engine->calls.clear();
        // Set anew for each routine, since this is the answer to the one options dialog it opens.
        // The dialog has to be the last step recorded: anything after it would mean the routine
        // went on after the cancel.
        scriptedEngine->optionsResults = {ReportEngine::Cancelled};
        print(5, 0, QString());
        const QStringList steps = engineSteps();
        ASSERT_FALSE(steps.isEmpty());
        EXPECT_TRUE(steps.last().startsWith(u"printOptionsDialog(")) << steps.last().toStdString();
    }
}

// The picture must be in the folder before the job starts, because the card is printed from there.
// Print and mail fetch it when it is missing; design does not.
TEST_F(RentalDocuments, OfferFetchesAMissingPictureBeforeTheCardGoesOut) {
    struct Case {
        const char *name;
        const char *vehicleId;
        bool cached;
        int mode;
        QStringList transactions;
        bool pictureAtJob;
    };
    // Blanks around the id are dropped, so " 815 " asks for the same file as "815". An empty id,
    // "abc" and "../815" lead to no request at all, which keeps anything but a plain number out of
    // the file name.
    const Case cases[] = {
        {"picture cached", "815", true, 0, {}, true},
        {"missing, print", "815", false, 0, {"300(\\815-1.jpg,,)"}, true},
        {"missing, mail", " 815 ", false, 2, {"300(\\815-1.jpg,,)"}, true},
        {"design", "815", false, 1, {}, false},
        {"no vehicle", "", false, 0, {}, false},
        {"vehicle id not a number", "abc", false, 0, {}, false},
        {"vehicle id with a path", "../815", false, 2, {}, false},
    };
    // The length is given explicitly and has to match the text: 4 bytes, 14 characters including
    // the blanks, and 2 bytes make 20.
    QByteArray jpeg("\xFF\xD8\xFF\xE0 demo picture \xFF\xD9", 20);
    // Takes the place of the NOFILE reply from SetUp; the fetching cases need content that can be
    // stored as a file.
    transactions.script("300", TransactionServer::envelope(jpeg));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A case that fetched the picture leaves it in the folder, and the next one would then
        // find it cached and send no request.
        QFile::remove(watcher->watched);
        if (c.cached)
            writeTestFile(watcher->watched, jpeg);
        offerReply(QString::fromLatin1(c.vehicleId));
        const size_t before = transactions.received().size();
        watcher->pictureAtJobStart.clear();
        engine->calls.clear();
        Druckmodul::druckMietangebot(5, c.mode);

        // The server's list runs through all cases, so the entries of the earlier ones are cut off
        // first.
        QStringList asked = transactionArgs().mid(qsizetype(before));
        EXPECT_EQ(asked, c.transactions);
        // Design starts no job and so leaves the list empty. The ASSERT also protects front()
        // below.
        ASSERT_EQ(watcher->pictureAtJobStart.size(), c.mode == 1 ? 0 : 1);
        if (c.mode != 1) {
            EXPECT_EQ(watcher->pictureAtJobStart.front(), c.pictureAtJob);
        }
        // The card goes out in every case, with or without the picture.
        EXPECT_EQ(engine
                      ->callsStartingWith(c.mode == 1   ? QStringLiteral("designProject")
                                          : c.mode == 0 ? QStringLiteral("printProject")
                                                        : QStringLiteral("setExportTarget"))
                      .size(),
                  1u);
    }
    EXPECT_TRUE(shown.errors.empty());
}

// The demo project of the rental contract, printed by the program's own
// engine into a PDF file through the options dialog.
TEST_F(RentalDocuments, DemoContractProjectPrintsToPdf) {
    setReportEngine(nullptr);
    // The scripted engine has been replaced, so the fixture's pointers to it must not be used any
    // longer.
    engine = scriptedEngine = nullptr;
    const QString folder = Module4::getReportPath() + QStringLiteral("/de");
    ASSERT_TRUE(QDir().mkpath(folder));
    // QFile::copy does not overwrite, so this also fails if a project of that name is already in
    // the folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZANTOR_FIXTURES "/demo/reports/de/mietvertrag.lst"),
                            folder + QStringLiteral("/mietvertrag.lst")));
    const QString out = QDir(reports.path()).filePath(QStringLiteral("vertrag.pdf"));
    // Answers the dialogs in place of a user: the options dialog is switched to PDF output, and
    // every dialog is accepted.
    ReportDialogs::setExecHook([](QDialog &dialog) {
        if (auto *options = qobject_cast<ReportOptionsDialog *>(&dialog))
            options->setTarget(ReportOutput::Target::PdfFile);
        return int(QDialog::Accepted);
    });
    // Supplies the file name for the PDF. It holds a reference to out, which therefore has to
    // outlive the print call.
    ReportDialogs::setFileHook([&](const QString &, const QString &) { return out; });

    Druckmodul::druckMietvertrag(5, 0, QStringLiteral("de"));

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(out), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.getAllText(0).text();
    // "324 kW / 440 PS" is put together from two separate fields, so it shows that the project's
    // own layout was evaluated and not just single values printed.
    for (const char *expected :
         {"Mietvertrag", "MAN", "TGX", "18.440", "HH-ZT 55", "ZB-778", "weiß", "324 kW / 440 PS",
          "2020", "WMA06XZZ1LP123456", "03.2021", "F-9", "Sattelzugmaschine"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    EXPECT_FALSE(haupt->statusPanel(2).contains(QStringLiteral("Standardlayout")));
}
