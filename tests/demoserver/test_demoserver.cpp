/*
 * Runs the demo server on a temporary folder and talks to it through the client's own code, to pin
 * down what the directives in its answer files do to lists, saved records, pictures, transactions,
 * pages and PDFs. The fixture writes a small kunden module and serves it from a second thread;
 * several tests add files of their own while it runs. Saved records live as long as the fixture's
 * DemoServer, so the order of requests inside a test matters, while the next test starts from the
 * files again. Two tests evaluate conditions without a server, and the last one checks the shipped
 * dictionary on a server of its own.
 */
#include "core/session.h"
#include "core/zttranslator.h"
#include "democondition.h"
#include "demoserver.h"
#include "net/transaction.h"
#include "net/whereclause.h"
#include "net/ztconsumer.h"
#include "platform/http/httpclient.h"
#include "platform/registry/registry.h"
#include "support/shownwindows.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <thread>
#include <tuple>

namespace {

// The demo server on a folder of its own, reached through the real client.
class DemoServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // @store takes the name of the store and the field that holds the record's id. ${ID} is
        // the id the record was saved under, which for a new record is the one just given out.
        writeFixture("clientservice/kunden/doSave.txt",
                     "@store kunden kdnr\nstatus=OK\nkdnr=${ID}\n");
        writeFixture("clientservice/kunden/doDelete.txt", "@delete kunden kdnr\nstatus=OK\n");
        writeFixture("clientservice/kunden/doSaveFull.txt",
                     "@store kunden kdnr\n@set ort_label ${ort} (${kdnr})\n@set neu 1\n"
                     "@set nummer K-${ID}\nstatus=OK\n");
        writeFixture("clientservice/kunden/saveNotes.txt", "@replace notes\nstatus=OK\n");
        // The row below @rows is answered until saveNotes has filled the store; from then on the
        // saved rows take its place.
        writeFixture("clientservice/kunden/getNotes.txt", "@rows notes\ntext=Vorlage\n");
        writeFixture("clientservice/kunden/doRemove.txt", "@delete kunden id_kunde\nstatus=OK\n");
        // @list ties the rows of the file to the store: a saved record replaces the row with the
        // same kdnr or is added behind the others. @match takes the request's parameter first and
        // then the column it is compared with.
        writeFixture("clientservice/kunden/doGetList.txt",
                     "@list kunden kdnr\n@match kdnr kdnr\n@match ort ort\n"
                     "kdnr=1\nfirma=Müller\nort=Köln\n---\n"
                     "kdnr=2\nfirma=Schmidt\nort=Bonn\n");
        demo = std::make_unique<DemoServer>(root.path());
        demo->install(http);
        port = http.bind_to_any_port("127.0.0.1");
        // Started after the bind, so the port is fixed before the session names it and before a
        // first request can arrive.
        thread = std::thread([this] { http.listen_after_bind(); });
        session() = Session();
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
    }
    void TearDown() override {
        // The server has to stop before the join, since the thread runs until listen_after_bind()
        // returns.
        http.stop();
        thread.join();
        session() = Session();
    }
    // Tests also call this while the server is running; a file written then is found by the next
    // request. The path decides what it answers: clientservice/kunden/doSave.txt is action doSave
    // of module kunden.
    void writeFixture(const QString &path, const QByteArray &text) {
        const QString full = root.path() + u'/' + path;
        QDir().mkpath(QFileInfo(full).path());
        writeTestFile(full, text);
    }
    // Sends one action of module kunden. An error fails the test and names the action, but the
    // test goes on, so a missing dataset is replaced by an empty Recordset that the callers can
    // read without a null check.
    std::shared_ptr<Recordset> ask(const char *action,
                                   std::vector<std::pair<QString, QString>> params) {
        ZTConsumer c;
        c.initializeAction(session().serverHost, QStringLiteral("kunden"),
                           QString::fromLatin1(action));
        for (const auto &[name, value] : params)
            c.addParameter(name, value);
        c.process();
        EXPECT_FALSE(c.hasError) << action;
        return c.dataset ? c.dataset : std::make_shared<Recordset>();
    }
    // Walks the recordset with its own cursor and leaves it at the end. A test that reads single
    // fields of the same recordset afterwards has to position it again.
    static QStringList column(const std::shared_ptr<Recordset> &rs, const char *name) {
        QStringList out;
        for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
            out << rs->text(QString::fromLatin1(name));
        return out;
    }

    QTemporaryDir root;
    httplib::Server http;
    std::unique_ptr<DemoServer> demo;
    std::thread thread;
    int port = 0;
    ShownWindows shown;
};

TEST_F(DemoServerTest, MatchFiltersOnlyByParametersTheRequestSends) {
    EXPECT_EQ(column(ask("doGetList", {}), "firma"), QStringList({"Müller", "Schmidt"}));
    EXPECT_EQ(column(ask("doGetList", {{"kdnr", "2"}}), "firma"), QStringList({"Schmidt"}));
    // An empty parameter counts as not sent. With two filled ones both have to match: kdnr 1 is in
    // Köln, so Bonn leaves nothing.
    EXPECT_EQ(column(ask("doGetList", {{"kdnr", ""}}), "kdnr"), QStringList({"1", "2"}));
    EXPECT_EQ(column(ask("doGetList", {{"kdnr", "1"}, {"ort", "Bonn"}}), "kdnr"), QStringList());
}

TEST_F(DemoServerTest, SearchesFilterAsAServersSearchDoes) {
    // Each filter line names the parameter and then the columns it looks in; @contains takes two
    // here. The rows mix 1.200,00 with 12000.50 and Müller with MÜLLEREI, so number formats and
    // upper case are tested along with the filters.
    writeFixture("clientservice/kunden/doSearch.txt",
                 "@contains name firma kurzname\n@prefix ort ort\n@match kdnr kdnr\n"
                 "@in status status\n@from ab datum\n@to bis datum\n@from mindest betrag\n"
                 "kdnr=1\nfirma=Müller Bau GmbH\nkurzname=MB\nort=Köln\nstatus=0\n"
                 "datum=2026-12-01\nbetrag=1.200,00\n---\n"
                 "kdnr=2\nfirma=Schmidt\nkurzname=Schmiede\nort=Bonn\nstatus=2\n"
                 "datum=2026-11-15\nbetrag=950\n---\n"
                 "kdnr=3\nfirma=MÜLLEREI Kern\nkurzname=\nort=Königswinter\nstatus=1\n"
                 "datum=2027-01-03\nbetrag=12000.50\n");
    struct Case {
        std::vector<std::pair<QString, QString>> params;
        QStringList found;
    };
    // "schmied" finds row 2 through kurzname, as Schmidt does not contain it. "öln" finds nothing
    // because @prefix wants the start of the text. Both date bounds are inclusive, and 15.11.2026
    // is read as 2026-11-15. A mindest of 1.200,01 just excludes the 1.200,00 of row 1, while 1000
    // keeps it and drops 950.
    const Case cases[] = {
        {{}, {"1", "2", "3"}},
        {{{"name", ""}, {"ort", " "}}, {"1", "2", "3"}},
        {{{"name", "müller"}}, {"1", "3"}},
        {{{"name", "schmied"}}, {"2"}},
        {{{"name", "Bau GmbH"}}, {"1"}},
        {{{"ort", "kö"}}, {"1", "3"}},
        {{{"ort", "öln"}}, {}},
        {{{"kdnr", "1"}}, {"1"}},
        {{{"status", "0,1"}}, {"1", "3"}},
        {{{"status", "2"}}, {"2"}},
        {{{"ab", "2026-12-01"}}, {"1", "3"}},
        {{{"ab", "2026-11-16"}, {"bis", "2026-12-31"}}, {"1"}},
        {{{"bis", "15.11.2026"}}, {"2"}},
        {{{"mindest", "1000"}}, {"1", "3"}},
        {{{"mindest", "1.200,01"}}, {"3"}},
        {{{"name", "müller"}, {"status", "0"}}, {"1"}},
    };
    for (const Case &c : cases) {
        // Names the parameters of the failing case, since all cases share one check.
        QStringList trace;
        for (const auto &[name, value] : c.params)
            trace << name + u'=' + value;
        SCOPED_TRACE(trace.join(u'&').toStdString());
        EXPECT_EQ(column(ask("doSearch", c.params), "kdnr"), c.found);
    }
}

TEST_F(DemoServerTest, ASaveKeepsListsAndChangesWhatItSends) {
    // No nummer is sent, so @default builds it from the new id, and ${nummer} in the reply reads
    // the finished record: B-1001.
    writeFixture("clientservice/kunden/doSaveList.txt",
                 "@store belege id\n@default nummer B-${ID}\n"
                 "id=${ID}\nnummer=${nummer}\n");
    writeFixture("clientservice/kunden/getBeleg.txt", "@split belege id\n");
    // pos[] is sent three times and kept as a list of three parts, which @split later answers as
    // one row per part.
    const QString id =
        column(
            ask("doSaveList",
                {{"id", ""}, {"text", "Erster"}, {"pos[]", "a"}, {"pos[]", "b"}, {"pos[]", "c"}}),
            "nummer")
            .value(0);
    EXPECT_EQ(id, QStringLiteral("B-1001"));
    EXPECT_EQ(column(ask("getBeleg", {{"id", "1001"}}), "pos"), QStringList({"a", "b", "c"}));
    // Saved again with a shorter list and without the text: the list is the
    // new one, the text stays.
    ask("doSaveList", {{"id", "1001"}, {"pos[]", "z"}});
    EXPECT_EQ(column(ask("getBeleg", {{"id", "1001"}}), "pos"), QStringList({"z"}));
    // @list answers the record as one row where @split gives its parts, so the fields outside the
    // list can be checked. The second save has not touched nummer either.
    writeFixture("clientservice/kunden/getBelegKopf.txt", "@list belege id\n@match id id\n");
    const auto head = ask("getBelegKopf", {{"id", "1001"}});
    ASSERT_EQ(head->RecordCount(), 1);
    EXPECT_EQ(head->text(QStringLiteral("text")), QStringLiteral("Erster"));
    EXPECT_EQ(head->text(QStringLiteral("nummer")), QStringLiteral("B-1001"));
}

TEST_F(DemoServerTest, ASavedRecordCarriesTheNamesBehindItsIds) {
    writeFixture("clientservice/kunden/getOrte.txt",
                 "id=1\nname=Köln\n---\nid=2\nname=Bonn\n---\nid=3\nname=Kiel\n");
    // @label takes the new field, the field with the id, the list to look in, and that list's id
    // and name columns. @json builds an object from bracketed parameters: "map" gives id and name
    // pairs, "list:orte" an array under that key. Without a list to look in, as for frei, the sent
    // text itself is the value.
    writeFixture("clientservice/kunden/doSaveNamed.txt",
                 "@store kunden kdnr\n@label ort_name id_ort kunden/getOrte id name\n"
                 "@json orte map orte kunden/getOrte id name\n"
                 "@json liste list:orte ziele kunden/getOrte id name\n"
                 "@json frei map frei\nkdnr=${ID}\n");
    ask("doSaveNamed", {{"kdnr", ""},
                        {"id_ort", "2"},
                        {"orte[]", "3"},
                        {"orte[]", "1"},
                        {"ziele[2]", "2"},
                        {"frei[a]", "x \"y\""}});
    const auto rows = ask("doGetList", {{"kdnr", "1001"}});
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->text(QStringLiteral("ort_name")), QStringLiteral("Bonn"));
    // The ids were sent as 3 and 1 but come out as 1 and 3, so the text does not depend on the
    // order of sending.
    EXPECT_EQ(rows->text(QStringLiteral("orte")),
              QStringLiteral("{\"1\":\"Köln\",\"3\":\"Kiel\"}"));
    EXPECT_EQ(rows->text(QStringLiteral("liste")),
              QStringLiteral("{\"orte\":[{\"id\":\"2\",\"label\":\"Bonn\"}]}"));
    // The quotes inside the value have to be escaped, or the stored text would not be valid JSON.
    EXPECT_EQ(rows->text(QStringLiteral("frei")), QStringLiteral("{\"a\":\"x \\\"y\\\"\"}"));
    // An id without a row names nothing; no parts give an empty object.
    ask("doSaveNamed", {{"kdnr", "1001"}, {"id_ort", "9"}});
    const auto again = ask("doGetList", {{"kdnr", "1001"}});
    EXPECT_EQ(again->text(QStringLiteral("ort_name")), QString());
    EXPECT_EQ(again->text(QStringLiteral("orte")), QStringLiteral("{}"));

    // Rows of a reply get the names behind their ids from a list, the
    // run's records of the list included; what a row has stays.
    writeFixture("clientservice/kunden/getBesuche.txt",
                 "@join kunde kunden/doGetList kdnr firma wo=ort\n"
                 "besuch=1\nkunde=2\n---\nbesuch=2\nkunde=1001\nfirma=eigene\n---\n"
                 "besuch=3\nkunde=77\n");
    // Gives record 1001 a firma and an ort to join. Visit 2 keeps its own "eigene" instead of Neu
    // but lacks wo, which is filled from ort with Kiel. Visit 3 points at 77, which has no row, so
    // both fields stay empty.
    ask("doSave", {{"kdnr", "1001"}, {"firma", "Neu"}, {"ort", "Kiel"}});
    const auto visits = ask("getBesuche", {});
    EXPECT_EQ(column(visits, "firma"), QStringList({"Schmidt", "eigene", ""}));
    EXPECT_EQ(column(visits, "wo"), QStringList({"Bonn", "Kiel", ""}));
    // firma+ort puts two columns into one name with a blank between them: Müller Köln.
    writeFixture(
        "clientservice/kunden/doSaveBoth.txt",
        "@store besuche id\n@label beide kdnr kunden/doGetList kdnr firma+ort\nid=${ID}\n");
    writeFixture("clientservice/kunden/getBesuch.txt", "@list besuche id\n@match id id\n");
    // Stores count their ids separately: this first visit becomes 1001 although kunden already has
    // a 1001.
    ask("doSaveBoth", {{"id", ""}, {"kdnr", "1"}});
    EXPECT_EQ(column(ask("getBesuch", {{"id", "1001"}}), "beide"), QStringList({"Müller Köln"}));
}

// The conditions of the numbered transactions, as the server's query
// language reads them.
TEST(DemoCondition, ConditionsAreReadAsTheServerReadsThem) {
    // The values are picked for the hard cases: a quote inside firma, an empty text and a zero
    // date that both have to count as null, and dates close to the bounds used below.
    const Record row = {{"firma", "Nord'ost KG"},
                        {"status", "1"},
                        {"mietbeginn", "2026-12-05"},
                        {"rueckdatum", "0000-00-00"},
                        {"intern", ""},
                        {"vertragsdatum", "2026-11-28"},
                        {"fzstatus", "2"},
                        {"hersteller", "MAN"}};
    struct Case {
        const char *condition;
        // Empty means the condition cannot be read at all, which has to stay distinct from a
        // readable one that does not hold.
        std::optional<bool> holds;
    };
    // Text compares without regard to case, a doubled quote stands for one, and the table name
    // before a column is ignored. An unknown column equals nothing. With an escape character,
    // 'K!_' wants a real underscore and misses KG, while '_!G' takes any character and then a G.
    // An escape of two characters, or one with nothing behind it, makes the condition unreadable,
    // just like an open quote or bracket.
    const Case cases[] = {
        {"", true},
        {" where status = 1", true},
        {"where status > 0 and status < 3", true},
        {"where status <> 1 or firma = 'nord''ost kg'", true},
        {"where (fzstatus > 0 and fzstatus < 3) and fahrzeuge.hersteller = 'MAN'", true},
        {"where fahrzeuge.hersteller = 'DAF'", false},
        {"where firma like 'Nord%'", true},
        {"where firma like '%ost K_'", true},
        {"where firma like 'Süd%'", false},
        {"where mietbeginn between '2026-12-01' and '2026-12-31'", true},
        {"where mietbeginn between '2026-12-06' and '2026-12-31' and status = 1", false},
        {"where rueckdatum is null and intern is null", true},
        {"where rueckdatum is not null", false},
        {"where status in (0,1,2)", true},
        {"where status in (3,10)", false},
        {"where year(vertragsdatum) = 2026", true},
        {"where (mietbeginn <= '2026-12-01' and status = 0) or (status = 1 and mietbeginn >= "
         "'2026-12-01')",
         true},
        {"where nichtda = 'x'", false},
        {"where firma = 'offen", std::nullopt},
        {"where (status = 1", std::nullopt},
        {"where status = 1 drop", std::nullopt},
        {"where status == 1", std::nullopt},
        {"where firma like 'Nord!%' escape '!'", false},
        {"where firma like 'Nord''ost K!_' escape '!'", false},
        {"where firma like 'Nord''ost _!G' escape '!'", true},
        {"where firma like 'Nord%' escape '!!'", std::nullopt},
        {"where firma like 'Nord!' escape '!'", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(conditionHolds(QString::fromUtf8(c.condition), row), c.holds) << c.condition;
}

// What a user types into a search finds that text, "%", "_" and "!" as
// themselves: the program escapes them and the demo reads the escape as a
// SQL server does.
TEST(DemoCondition, TypedWildcardsFindOnlyThemselves) {
    struct Case {
        const char *typed;
        const char *stored;
        bool found;
    };
    // The misses are texts that an unescaped wildcard would find: 100% would match "1000 Teile",
    // and A_B would match "AxB". "!%" checks that the escape character is escaped too; otherwise
    // "!!%" would read as one "!" followed by a wildcard and find "!x Handel".
    const Case cases[] = {
        {"100%", "100% Service GmbH", true},
        {"100%", "1000 Teile GmbH", false},
        {"%", "Meier", false},
        {"A_B", "A_B Logistik", true},
        {"A_B", "AxB Logistik", false},
        {"Ja!", "Ja! Transporte", true},
        {"!%", "!% Handel", true},
        {"!%", "!x Handel", false},
        {"O'Neil\\", "O'Neil\\ Bau", true},
        {"Nord", "Nordwest", true},
    };
    for (const Case &c : cases) {
        const auto where =
            WhereClause::where(WhereClause::like("firma", "", QString::fromUtf8(c.typed), "%"));
        // The clause is optional and is dereferenced below, so an empty one has to end the test
        // here.
        ASSERT_TRUE(where) << c.typed;
        const Record row = {{"firma", QString::fromUtf8(c.stored)}};
        EXPECT_EQ(conditionHolds(*where, row), std::optional<bool>(c.found))
            << c.typed << " in " << c.stored << ": " << where->toStdString();
    }
}

TEST_F(DemoServerTest, SavesAreListedReplacedAndDeleted) {
    // A kdnr of 0 means a new record, as an empty one does further down. Ids given out in the run
    // start at 1001, well above those of the fixture rows.
    const auto saved = ask("doSave", {{"kdnr", "0"}, {"firma", "Neu & Co"}, {"ort", "Bonn"}});
    ASSERT_EQ(column(saved, "kdnr").size(), 1);
    const QString id = column(saved, "kdnr").front();
    EXPECT_EQ(id, QStringLiteral("1001"));
    // Saved records follow the rows of the file, so Schmidt comes before the new one.
    EXPECT_EQ(column(ask("doGetList", {{"ort", "Bonn"}}), "firma"),
              QStringList({"Schmidt", "Neu & Co"}));

    // A save of a fixture row replaces it; a second new record gets the next id.
    ask("doSave", {{"kdnr", "2"}, {"firma", "Schmidt AG"}, {"ort", "Bonn"}});
    EXPECT_EQ(column(ask("doSave", {{"kdnr", ""}, {"firma", "Zwei"}}), "kdnr"),
              QStringList({"1002"}));
    EXPECT_EQ(column(ask("doGetList", {{"kdnr", "2"}}), "firma"), QStringList({"Schmidt AG"}));

    // Row 1 exists only in the fixture file, so deleting it has to hide it from the list; 1001 is
    // a saved record. Both must be gone afterwards.
    ask("doDelete", {{"kdnr", "1"}});
    ask("doDelete", {{"kdnr", id}});
    const auto rest = ask("doGetList", {});
    EXPECT_EQ(column(rest, "kdnr"), QStringList({"2", "1002"}));
    // A delete that names the record by another parameter hides a stored one too.
    const QString third = column(ask("doSave", {{"kdnr", ""}, {"firma", "Drei"}}), "kdnr").front();
    ask("doRemove", {{"id_kunde", third}});
    EXPECT_EQ(column(ask("doGetList", {}), "kdnr"), QStringList({"2", "1002"}));
    // A stored record without a field of the file's rows shows it empty.
    rest->setPosition(1);
    EXPECT_TRUE(rest->hasField(QStringLiteral("ort")));
    EXPECT_EQ(rest->text(QStringLiteral("ort")), QString());
}

TEST_F(DemoServerTest, PictureTransactionAnswersTheFileOfItsBaseName) {
    // The length is given by hand: four bytes, the six of " demo " and two more make 12. It has to
    // change along with the text.
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 demo \xFF\xD9", 12);
    writeFixture("pictures/815-1.jpg", jpeg);
    QTemporaryDir pictures;
    saveSetting(QStringLiteral("Bilder"), QStringLiteral("Path"), pictures.path());
    struct Case {
        const char *argument;
        bool delivered;
    };
    // Whatever folders the argument names, just the last part counts, so "..\..\815-1.jpg" still
    // finds the picture in its folder.
    const Case cases[] = {{"\\815-1.jpg", true},
                          {"815-1.jpg", true},
                          {"\\815-2.jpg", false},
                          {"..\\..\\815-1.jpg", true},
                          {"\\.hidden", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument);
        // Removes the copy of the previous case, which would otherwise pass for a delivered
        // picture. readTestFile() then answers "<missing>" if nothing new arrives.
        QFile::remove(pictures.filePath(QStringLiteral("815-1.jpg")));
        transaction(QStringLiteral("300"), QString::fromLatin1(c.argument));
        // A missing picture is a normal reply with the text NOFILE and not a failed transaction.
        EXPECT_FALSE(transactionError());
        EXPECT_EQ(readTestFile(pictures.filePath(QStringLiteral("815-1.jpg"))),
                  c.delivered ? jpeg : QByteArray("<missing>"));
        if (!c.delivered) {
            EXPECT_EQ(transactionData(), QStringLiteral("NOFILE"));
        }
    }
    deleteSetting(QStringLiteral("Bilder"));
}

TEST_F(DemoServerTest, UploadedPicturesAreDeliveredAndDeletedForTheRun) {
    // @picture names the parameters that make up the file name: id 7 and nr_image 1 give 7-1.jpg,
    // the name of the older picture written next.
    writeFixture("clientservice/fahrzeuge/saveTruckImage.txt", "@picture id nr_image\nstatus=OK\n");
    writeFixture("pictures/7-1.jpg", "alt");
    QTemporaryDir pictures;
    saveSetting(QStringLiteral("Bilder"), QStringLiteral("Path"), pictures.path());
    QTemporaryDir source;
    writeTestFile(source.filePath("neu.jpg"), "neues Bild");
    ZTConsumer upload;
    upload.initializeAction(session().serverHost, QStringLiteral("Fahrzeuge"),
                            QStringLiteral("saveTruckImage"));
    upload.addParameter(QStringLiteral("id"), QStringLiteral("7"));
    upload.addParameter(QStringLiteral("nr_image"), QStringLiteral("1"));
    upload.addFile(source.filePath("neu.jpg"));
    EXPECT_TRUE(upload.sendBinaryForm().contains(QStringLiteral("OK")));

    // 300 fetches a picture and 310 deletes it. The upload has to win over the file in the folder.
    transaction(QStringLiteral("300"), QStringLiteral("/7-1.jpg"), QStringLiteral("trucks"));
    EXPECT_EQ(readTestFile(pictures.filePath("7-1.jpg")), QByteArray("neues Bild"));
    transaction(QStringLiteral("310"), QStringLiteral("/7-1.jpg"), QStringLiteral("trucks"));
    EXPECT_FALSE(transactionError());
    // After the delete the older file must not come back in place of the upload, so the answer is
    // NOFILE.
    transaction(QStringLiteral("300"), QStringLiteral("/7-1.jpg"), QStringLiteral("trucks"));
    EXPECT_EQ(transactionData(), QStringLiteral("NOFILE"));
    deleteSetting(QStringLiteral("Bilder"));
}

TEST_F(DemoServerTest, TransactionRepliesNameTheirArguments) {
    // The arguments stand in reverse order, so mixing them up would show in the reply.
    writeFixture("transactions/40.txt", "${ARG2};${ARG1};Demo\n");
    // A file named after the first argument, in the folder of the transaction's number, is
    // preferred to the general reply.
    writeFixture("transactions/40/M-1.txt", "1;M-1;eigene Datei\n");
    transaction(QStringLiteral("40"), QStringLiteral("N-9"), QStringLiteral("9"));
    EXPECT_EQ(transactionData(), QStringLiteral("9;N-9;Demo"));
    transaction(QStringLiteral("40"), QStringLiteral("M-1"), QStringLiteral("1"));
    EXPECT_EQ(transactionData(), QStringLiteral("1;M-1;eigene Datei"));
}

TEST_F(DemoServerTest, ASaveThatAsksFirstAndFillsItsDefaults) {
    // @confirm has a key and a question. Until the request carries confirm_ and that key, the
    // reply is the question and the lines below it have no effect.
    writeFixture("clientservice/kunden/doSaveAsked.txt",
                 "@confirm dubletten Es gibt schon einen Kunden dieses Namens. Trotzdem?\n"
                 "@store kunden kdnr\n@default kdnr_extern K-${ID}\n@default seit ${TODAY}\n"
                 "@default ort Hamburg\nkdnr=${ID}\nextern=${kdnr_extern}\nort=${ort}\n");
    const auto asked = ask("doSaveAsked", {{"kdnr", ""}, {"firma", "Neu"}, {"ort", "Bonn"}});
    EXPECT_EQ(column(asked, "confirmation"),
              QStringList({"Es gibt schon einen Kunden dieses Namens. Trotzdem?"}));
    EXPECT_EQ(column(asked, "key"), QStringList({"dubletten"}));
    EXPECT_EQ(column(ask("doGetList", {}), "kdnr"), QStringList({"1", "2"})); // nothing stored

    const auto saved =
        ask("doSaveAsked",
            {{"kdnr", ""}, {"firma", "Neu"}, {"ort", "Bonn"}, {"confirm_dubletten", "1"}});
    // The unconfirmed attempt has used up no id, so the first record really stored is still 1001.
    EXPECT_EQ(column(saved, "kdnr"), QStringList({"1001"}));
    EXPECT_EQ(column(saved, "extern"), QStringList({"K-1001"}));
    EXPECT_EQ(column(saved, "ort"), QStringList({"Bonn"})); // sent, so no default
    const auto listed = ask("doGetList", {{"kdnr", "1001"}});
    listed->MoveFirst();
    EXPECT_EQ(listed->text(QStringLiteral("seit")), QDate::currentDate().toString(Qt::ISODate));

    // An id sent as 0 names nothing: the default's id, and the name behind it.
    writeFixture("clientservice/mandanten/doGetList.txt",
                 "id=1\nname=Demo GmbH\n---\nid=2\nname=Nord AG\n");
    // The name is looked up after the default has been filled in: a sent 0 becomes id 1, and the
    // label is then Demo GmbH.
    writeFixture("clientservice/kunden/doSaveTenant.txt",
                 "@store kunden kdnr\n@default id_mandant 1\n"
                 "@label mandant id_mandant mandanten/doGetList id name\nkdnr=${ID}\n");
    // Only the first entry spells out std::tuple; the loop takes the element type from it, and the
    // entries in plain braces are converted to it.
    for (const auto &[sent, id, name] :
         {std::tuple{"0", "1", "Demo GmbH"}, {"", "1", "Demo GmbH"}, {"2", "2", "Nord AG"}}) {
        SCOPED_TRACE(sent);
        const QString kdnr =
            column(ask("doSaveTenant", {{"kdnr", ""}, {"id_mandant", sent}}), "kdnr").value(0);
        const auto again = ask("doGetList", {{"kdnr", kdnr}});
        again->MoveFirst();
        EXPECT_EQ(again->text(QStringLiteral("id_mandant")), QString::fromLatin1(id));
        EXPECT_EQ(again->text(QStringLiteral("mandant")), QString::fromUtf8(name));
    }
}

TEST_F(DemoServerTest, ListSaveReplacesTheRowsOfItsStore) {
    EXPECT_EQ(column(ask("getNotes", {}), "text"), QStringList({"Vorlage"}));
    // The number in the first brackets groups the fields of a row, and gaps between numbers do not
    // matter. Rows come back as 3, 4, 10; sorted as text, 10 would be first. The empty text of 4
    // still makes a row.
    ask("saveNotes", {{"id_user", "1"},
                      {"value[3][text]", "Erster"},
                      {"value[4][text]", ""},
                      {"value[10][text]", "Dritter & letzter"}});
    EXPECT_EQ(column(ask("getNotes", {}), "text"),
              QStringList({"Erster", "", "Dritter & letzter"}));
    // The whole store is replaced, so nothing of the three earlier rows may remain.
    ask("saveNotes", {{"value[0][text]", "Nur noch einer"}});
    EXPECT_EQ(column(ask("getNotes", {}), "text"), QStringList({"Nur noch einer"}));
}

TEST_F(DemoServerTest, DocumentAddressAnswersItsPdfOrOneThatNamesIt) {
    writeFixture("pdfs/RechnungController/printRechnung.pdf", "%PDF-1.4 fixture");
    struct Case {
        const char *method;
        const char *module;
        const char *action;
        const char *text; // nullptr: the fixture file
    };
    // Module names match without regard to case. Where no file exists the server makes a PDF that
    // names the module and action, and a module that is not a plain name shows up there as "?".
    const Case cases[] = {
        {"GET", "rechnungcontroller", "printRechnung", nullptr},
        {"POST", "RechnungController", "printRechnung", nullptr},
        {"GET", "Mietvertrag", "doPrintAGB", "Demo-Server: Mietvertrag / doPrintAGB"},
        {"POST", "NewsangebotController", "popupPrintAngebot",
         "Demo-Server: NewsangebotController / popupPrintAngebot"},
        {"GET", "../x", "y", "Demo-Server: ? / y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.module);
        http::Request req;
        req.method = c.method;
        req.url = QStringLiteral("http://%1/zantor/zantserv/clientservice.php?webmodule=0&module=%2"
                                 "&action=%3&id=0")
                      .arg(session().serverHost, QString::fromLatin1(c.module),
                           QString::fromLatin1(c.action));
        // The module and action stay in the address for a POST too; the form adds just a field of
        // the document.
        if (req.method == "POST") {
            req.headers << "Content-Type: multipart/form-data, boundary=AaB03x";
            req.body = "--AaB03x\r\nContent-Disposition: name=\"id_rechnungen\"\r\n\r\n12\r\n"
                       "--AaB03x\r\n";
        }
        const http::Response reply = http::perform(req);
        ASSERT_TRUE(reply.ok());
        if (!c.text) {
            EXPECT_EQ(reply.body, "%PDF-1.4 fixture");
            continue;
        }
        // The buffer reads from these bytes and the document from the buffer, so both are declared
        // before the document and outlive it.
        QByteArray bytes = reply.body;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument pdf;
        pdf.load(&buffer);
        ASSERT_EQ(pdf.status(), QPdfDocument::Status::Ready);
        ASSERT_EQ(pdf.pageCount(), 1);
        EXPECT_TRUE(pdf.getAllText(0).text().contains(QString::fromLatin1(c.text)))
            << pdf.getAllText(0).text().toStdString();
    }
}

TEST_F(DemoServerTest, APagePostChangesTheRecordSavedInTheRun) {
    writeFixture("pages/kunden/doMark.html", "<html><body>gebucht</body></html>");
    // @update names the store, its id field and the parameter that carries the id. ${ort} and
    // ${km} come from the request, so Kiel and 48%20250 give "Kiel (48 250)".
    writeFixture("pages/kunden/doMark.txt",
                 "@update kunden kdnr nummer\n@set status 2\n@set ort ${ort} (${km})\n");
    writeFixture("pages/kunden/doShow.html", "<html><body>Seite</body></html>");
    const QString id = column(ask("doSave", {{"kdnr", "0"}, {"firma", "Neu"}}), "kdnr").front();
    // webmodule=1 asks for a page from the pages folder, and a plain HTTP request is used because
    // the answer is HTML and not rows.
    const auto page = [this](const QString &action, const QString &query) {
        http::Request req;
        req.method = "GET";
        req.url = QStringLiteral("http://%1/zantor/zantserv/clientservice.php?webmodule=1&module="
                                 "kunden&action=%2&%3")
                      .arg(session().serverHost, action, query);
        const http::Response reply = http::perform(req);
        EXPECT_TRUE(reply.ok()) << action.toStdString();
        return reply.body;
    };
    // The page still answers its text; the record named by the parameter changes.
    EXPECT_TRUE(
        page(QStringLiteral("doMark"), QStringLiteral("nummer=%1&ort=Kiel&km=48%20250").arg(id))
            .contains("gebucht"));
    auto rows = ask("doGetList", {{"kdnr", id}});
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->text(QStringLiteral("status")), QStringLiteral("2"));
    EXPECT_EQ(rows->text(QStringLiteral("ort")), QStringLiteral("Kiel (48 250)"));
    EXPECT_EQ(rows->text(QStringLiteral("firma")), QStringLiteral("Neu"));
    // A fixture row, a page without a file beside it, an unknown number: nothing changes.
    page(QStringLiteral("doMark"), QStringLiteral("nummer=1&ort=Bonn"));
    page(QStringLiteral("doMark"), QStringLiteral("nummer=999&ort=Bonn"));
    page(QStringLiteral("doShow"), QStringLiteral("nummer=%1&ort=Bonn").arg(id));
    // Row 1 keeps Köln because @update changes saved records and not rows of the file, and the
    // last record keeps its ort because doShow has no directives.
    EXPECT_EQ(column(ask("doGetList", {}), "ort"), QStringList({"Köln", "Bonn", "Kiel (48 250)"}));
}

TEST_F(DemoServerTest, ARecordMadeInTheRunPrintsWithItsOwnFields) {
    writeFixture("pdfs/kunden/doPrint.pdf", "%PDF-1.4 fixture");
    // @record names the store, its id field and the parameter that carries the id. Each @line
    // becomes a line of the generated PDF.
    writeFixture("pdfs/kunden/doPrint.txt",
                 "@record kunden kdnr id\n@line Kunde ${kdnr} (${firma})${fehlt}\n@line Ende\n");
    const QString id =
        column(ask("doSave", {{"kdnr", "0"}, {"firma", "Neu (GmbH)"}}), "kdnr").front();
    // Saves a row that the fixture file already has. It is not a record made in the run, so id=2
    // is expected to get the fixture PDF below.
    ask("doSave", {{"kdnr", "2"}, {"firma", "Schmidt AG"}});
    const auto document = [this](const QString &query) {
        http::Request req;
        req.method = "GET";
        req.url = QStringLiteral("http://%1/zantor/zantserv/clientservice.php?webmodule=0&module="
                                 "kunden&action=doPrint&%2")
                      .arg(session().serverHost, query);
        const http::Response reply = http::perform(req);
        EXPECT_TRUE(reply.ok()) << query.toStdString();
        return reply.body;
    };
    QByteArray bytes = document(QStringLiteral("id=") + id);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    ASSERT_EQ(pdf.status(), QPdfDocument::Status::Ready);
    ASSERT_EQ(pdf.pageCount(), 1);
    const QString text = pdf.getAllText(0).text();
    // The brackets in the name matter: they delimit text inside a PDF and have to be escaped to
    // come out unchanged.
    EXPECT_TRUE(text.contains(QStringLiteral("Kunde %1 (Neu (GmbH))").arg(id)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ende"))) << text.toStdString();
    // An unknown placeholder vanishes instead of printing its own name.
    EXPECT_FALSE(text.contains(QStringLiteral("fehlt"))) << text.toStdString();
    // A fixture row, even one saved again, an unknown id, several: the file.
    for (const QString &query :
         {QStringLiteral("id=1"), QStringLiteral("id=2"), QStringLiteral("id=999"),
          QStringLiteral("id=%1;2").arg(id), QStringLiteral("x=1")})
        EXPECT_EQ(document(query), "%PDF-1.4 fixture") << query.toStdString();
}

TEST_F(DemoServerTest, StoredRecordsGetTheFieldsTheServerAdds) {
    // ort_label is built from ${ort} and ${kdnr} as they were sent, which gives the 0 and not the
    // new id; ${ID} in nummer gives 1001. The ${kdnr} inside the sent ort is plain text and has to
    // stay as it is.
    ask("doSaveFull", {{"kdnr", "0"}, {"firma", "Neu"}, {"ort", "Kiel ${kdnr}"}});
    const auto rows = ask("doGetList", {{"kdnr", "1001"}});
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->text(QStringLiteral("ort_label")), QStringLiteral("Kiel ${kdnr} (0)"));
    EXPECT_EQ(rows->text(QStringLiteral("neu")), QStringLiteral("1"));
    EXPECT_EQ(rows->text(QStringLiteral("nummer")), QStringLiteral("K-1001"));
}

TEST_F(DemoServerTest, RepliesEchoTheParametersOfTheRequest) {
    // Behind the bar stands the text used when the parameter is missing, and it may hold a
    // placeholder itself, as N${ID} does. Without such a text a missing parameter gives an empty
    // value.
    writeFixture("clientservice/kunden/doEcho.txt",
                 "@store echo id\nid=${ID}\ndatum=${PARAM:datum}\nnummer=${PARAM:nummer|N${ID}}\n"
                 "leer=${PARAM:fehlt}\n");
    const auto first = ask("doEcho", {{"datum", "2026-12-19"}, {"nummer", "${PARAM:datum}"}});
    EXPECT_EQ(column(first, "datum"), QStringList({"2026-12-19"}));
    // A sent value is never read as a placeholder itself.
    EXPECT_EQ(column(first, "nummer"), QStringList({"${PARAM:datum}"}));
    EXPECT_EQ(column(first, "leer"), QStringList({""}));
    // Without any parameters a new record is made, and nummer falls back to N and the id in the
    // same reply.
    const auto second = ask("doEcho", {});
    EXPECT_EQ(column(second, "nummer"), QStringList({"N" + column(second, "id").value(0)}));
}

TEST_F(DemoServerTest, NumberedRowsAreAnsweredPerRowAndReadBack) {
    // @each repeats the reply for each index sent with id_truck[, here 0 and 3. The fallback for
    // id_detail joins the id, a 0 and the index: 1001, 0 and 0 give 100100. The empty id_detail[0]
    // counts as missing, while row 3 sends 55 and keeps it.
    writeFixture("clientservice/kunden/doSaveRows.txt",
                 "@store angebote nr\n@each id_truck[\nnr=${ID}\nindex=${INDEX}\n"
                 "id_detail=${PARAM:id_detail[${INDEX}]|${ID}0${INDEX}}\n");
    writeFixture("clientservice/kunden/getRows.txt", "@split angebote nr\nindex=0\nid_truck=1\n");
    const auto saved = ask("doSaveRows", {{"nr", ""},
                                          {"id_detail[0]", ""},
                                          {"id_truck[0]", "77"},
                                          {"id_detail[3]", "55"},
                                          {"id_truck[3]", "78"}});
    EXPECT_EQ(column(saved, "index"), QStringList({"0", "3"}));
    EXPECT_EQ(column(saved, "nr"), QStringList({"1001", "1001"}));
    EXPECT_EQ(column(saved, "id_detail"), QStringList({"100100", "55"}));
    // Read back, the saved record is split into its numbered rows again, and they keep the indices
    // 0 and 3 instead of being counted anew.
    const auto rows = ask("getRows", {{"nr", "1001"}});
    EXPECT_EQ(column(rows, "index"), QStringList({"0", "3"}));
    EXPECT_EQ(column(rows, "id_truck"), QStringList({"77", "78"}));
    // Nothing is saved under 7, so the row of the file answers.
    EXPECT_EQ(column(ask("getRows", {{"nr", "7"}}), "id_truck"), QStringList({"1"}));
}

} // namespace

namespace {

// The shipped demo dictionary: every interface language has every term, and
// German answers German words.
TEST(DemoDictionary, EveryLanguageAnswersTheSameTerms) {
    // The fixture above would serve an empty folder, so this test starts its own server on the
    // shipped files and has to clean up itself at the end.
    httplib::Server http;
    DemoServer demo(QStringLiteral(ZANTOR_FIXTURES "/demo"));
    demo.install(http);
    const int port = http.bind_to_any_port("127.0.0.1");
    std::thread thread([&http] { http.listen_after_bind(); });
    session() = Session();
    session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
    ShownWindows shown;
    QStringList germanTerms;
    for (qint16 language = 0; language < 7; ++language) {
        SCOPED_TRACE(language);
        auto translator = std::make_shared<ZTTranslator>();
        translator->setLanguage(language);
        // The request below is the same for all seven languages; the translator in the session is
        // what differs.
        session().translator = translator;
        ZTConsumer c;
        c.initializeAction(session().serverHost, QStringLiteral("Login"),
                           QStringLiteral("getTranslation"));
        c.process();
        ASSERT_TRUE(c.hasData);
        // Kept beside the map because the map sorts its keys, while the comparison with German
        // further down includes the order of the terms.
        QStringList terms;
        QMap<QString, QString> trans;
        for (c.dataset->MoveFirst(); !c.dataset->eof(); c.dataset->MoveNext()) {
            terms << c.dataset->text(QStringLiteral("Text"));
            trans[terms.back()] = c.dataset->text(QStringLiteral("trans"));
            // A letter outside the wire's code page would arrive as "?".
            EXPECT_EQ(trans[terms.back()].count(u'?'), terms.back().count(u'?'))
                << trans[terms.back()].toStdString();
        }
        if (language == 0) {
            germanTerms = terms;
            // German words answer themselves; the server's keys of states and
            // kinds and the captions that stand in English or misspelt on the
            // forms answer German words.
            const QRegularExpression key(QStringLiteral("^[a-z][A-Za-z_]*$"));
            // These have an upper-case letter or a blank and would not match the pattern for keys,
            // so they are listed one by one.
            const QStringList captions = {
                "Fahrzeughistory",
                "Sales",
                "After-Sales",
                "Ersatzteil-Aufräge",
                "Vorlauf History",
                "Rechnungslauf ToDo-Liste",
                "EW Claim Number",
                "Service Contract",
                "Warranty Pre Approval",
                "Warranty",
                "Good Will",
                "Spare Parts Warranty",
                "History",
                "Mietvertrag als abgeschlossen in die History übernehmen"};
            // "completed" matches the pattern and needs just some translation here; a word such as
            // "Benutzer" does not and has to come back unchanged.
            for (const QString &term : terms)
                if (key.match(term).hasMatch() || captions.contains(term))
                    EXPECT_FALSE(trans[term].isEmpty()) << term.toStdString();
                else
                    EXPECT_EQ(trans[term], term);
            // With the caption as the default value, one that is missing from the dictionary fails
            // here as well, not just one that answers itself.
            for (const QString &caption : captions)
                EXPECT_NE(trans.value(caption, caption), caption) << caption.toStdString();
            EXPECT_EQ(trans[QStringLiteral("completed")], QStringLiteral("Abgeschlossen"));
        } else {
            // Compares the full list, so a missing, extra or moved term in any other language
            // fails.
            EXPECT_EQ(terms, germanTerms);
        }
        if (language == 3) {
            EXPECT_EQ(trans[QStringLiteral("Benutzer")], QStringLiteral("User"));
        }
    }
    // Covers all seven requests at once: none of them may have raised an error window.
    EXPECT_TRUE(shown.errors.empty());
    session() = Session();
    http.stop();
    thread.join();
}

} // namespace
