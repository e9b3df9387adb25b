/*
 * Runs the REST side of the demo server against the client's own request code. Answer files
 * written into a temporary folder are served over HTTPS from a second thread, and the tests
 * compare what ZTNetConsumer gets back, often by saving something and then reading it again.
 * Session, settings and credentials are globals shared with the client code, so SetUp points them
 * at this server and TearDown resets them. Lines starting with @ in an answer file steer
 * filtering, saving and checking.
 */
#include "core/credentials.h"
#include "core/jsonbag.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "demorest.h"
#include "net/ztnetconsumer.h"
#include "platform/registry/registry.h"
#include "support/standin_server.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <thread>

namespace {

// The REST side of the demo server on a folder of its own, over HTTPS with
// the test CA, reached through the client's own REST requests.
class DemoRestTest : public ::testing::Test {
protected:
    void SetUp() override {
        write("clientservice/login/doLogin.txt", "@user demo\n@password geheim\nstatus=OK\n");
        write("rest/kunden/GET.json",
              "@list id\n@match filter[ort] adresse.ort\n"
              "@contains filter[suche] name\n"
              "[{\"id\":1,\"name\":\"Müller\",\"adresse\":{\"ort\":\"Köln\"}},"
              "{\"id\":2,\"name\":\"Schmidt\",\"adresse\":{\"ort\":\"Bonn\"}}]");
        write("rest/kunden/GET.xlsx", "PK sheet");
        write("rest/kunden/POST.json", "@create id\n");
        write("rest/kunden/1/GET.json",
              "{\"id\":1,\"name\":\"Müller\",\"adresse\":{\"ort\":\"Köln\",\"plz\":\"50667\"},"
              "\"positionen\":[{\"id\":5,\"preis\":1},{\"id\":6,\"preis\":2}]}");
        // The file name carries the method and {id} stands for a part of the path, which ${id}
        // repeats. ${body:grund} has no quotes around it because the value goes in as JSON, quotes
        // included.
        write("rest/kunden/{id}/sperre/PATCH.json",
              "@patch kunden/${id} {\"gesperrt\":true,\"grund\":${body:grund}}\n"
              "{\"ok\":\"${id}\"}");
        write("rest/rechnen/POST.json", "@nokeep\n{\"summe\":3}");
        write("rest/upload/POST.json", "@part datei\n{\"angekommen\":true}");
        write("rest/beleg/GET.pdf", "%PDF-1.4 demo");

        rest = std::make_unique<httplib::SSLServer>(ZANTOR_FIXTURES "/tls/server.pem",
                                                    ZANTOR_FIXTURES "/tls/server.key");
        demo = std::make_unique<DemoRest>(root.path());
        demo->install(*rest);
        port = rest->bind_to_any_port("127.0.0.1");
        // The port is bound before the thread starts, so it is known for the settings below, and
        // an early request waits in the socket's queue instead of being refused.
        thread = std::thread([this] { rest->listen_after_bind(); });
        saveSetting(QStringLiteral("Options"), QStringLiteral("CAFile"), StandInServer::caFile());
        // The new Session has to come first; assigned later, it would drop the store set on the
        // next line.
        session() = Session();
        session().settingsStore = std::make_shared<BigArray>();
        settingsStore().set(QStringLiteral("Server.Net"), QStringLiteral("127.0.0.1:%1").arg(port));
        settingsStore().set(QStringLiteral("User:Anmeldename"), QStringLiteral("demo"));
        credentials().setPassword(QStringLiteral("geheim"));
        ZTNetConsumer::setTimeouts();
    }
    void TearDown() override {
        // stop() lets listen_after_bind() return; join() before it would wait forever.
        rest->stop();
        thread.join();
        credentials().clear();
        deleteSetting(QStringLiteral("Options"), QStringLiteral("CAFile"));
        session() = Session();
    }
    void write(const QString &path, const QByteArray &text) {
        const QString full = root.path() + u'/' + path;
        QDir().mkpath(QFileInfo(full).path());
        writeTestFile(full, text);
    }
    // The answer of a request as JSON text; empty when it failed.
    QString ask(const QString &method, const QString &path, const QString &json = QString(),
                const std::vector<std::pair<QString, QString>> &params = {}) {
        ZTNetConsumer net;
        net.setMethod(method);
        if (!json.isEmpty())
            net.setBody(json);
        // Pairs rather than a map, so that one name can be sent twice, as the filter test does
        // with filter[ort].
        for (const auto &[n, v] : params)
            net.addParam(n, v);
        net.request(path);
        return net.Success() ? net.getJson()->JSON() : QString();
    }
    // The ids in the order of the answer, as text, so that numbers in the JSON compare with plain
    // strings.
    QStringList ids(const QString &json) {
        jsonBag b;
        b.setJSON(json);
        QStringList out;
        for (const Variant &row : b.NewEnum())
            out << jsonBag::fromVariant(row)->Item(QStringLiteral("id")).toString();
        return out;
    }

    QTemporaryDir root;
    std::unique_ptr<httplib::SSLServer> rest;
    std::unique_ptr<DemoRest> demo;
    std::thread thread;
    int port = 0;
    ZTBoxAnswers answers;
};

TEST_F(DemoRestTest, TheDemoAccountGetsATokenOthersNone) {
    EXPECT_EQ(ids(ask("GET", "kunden")), (QStringList{"1", "2"}));
    credentials().setPassword(QStringLiteral("falsch"));
    // Without the token of the first request the client has to log in again, now with a password
    // that differs from the one in doLogin.txt. The request fails and one box is shown.
    settingsStore().set(QStringLiteral("netApiToken"), QString());
    EXPECT_EQ(ask("GET", "kunden"), QString());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Fehlende Berechtigung");
}

TEST_F(DemoRestTest, ListsFilterByQueryValues) {
    const auto params = [](std::vector<std::pair<QString, QString>> p) { return p; };
    EXPECT_EQ(ids(ask("GET", "kunden", {}, params({{"filter[ort]", "Bonn"}}))), QStringList{"2"});
    // Two values under one name widen the filter: a row matches when its ort is Bonn or Köln.
    EXPECT_EQ(
        ids(ask("GET", "kunden", {}, params({{"filter[ort]", "Bonn"}, {"filter[ort]", "Köln"}}))),
        (QStringList{"1", "2"}));
    // The search ignores case for umlauts too: MÜL finds Müller. An empty value, as in the next
    // check, filters nothing.
    EXPECT_EQ(ids(ask("GET", "kunden", {}, params({{"filter[suche]", "MÜL"}}))), QStringList{"1"});
    EXPECT_EQ(ids(ask("GET", "kunden", {}, params({{"filter[ort]", ""}}))),
              (QStringList{"1", "2"}));
}

TEST_F(DemoRestTest, SavesAreMergedIntoRecordsAndLists) {
    // Objects merge field by field and arrays by the id of their entries: 5 is not sent and stays,
    // 6 gets preis 9 in its place, 7 is appended.
    ask("PATCH", "kunden/1",
        R"({"adresse":{"ort":"Bonn"},"positionen":[{"id":6,"preis":9},{"id":7,"preis":3}]})");
    jsonBag record;
    record.setJSON(ask("GET", "kunden/1"));
    const auto adresse = record.bag(QStringLiteral("adresse"));
    EXPECT_EQ(adresse->Item(QStringLiteral("ort")).toString(), "Bonn");
    EXPECT_EQ(adresse->Item(QStringLiteral("plz")).toString(), "50667") << "the rest stays";
    EXPECT_EQ(record.bag(QStringLiteral("positionen"))->JSON(),
              R"([{"id":5,"preis":1},{"id":6,"preis":9},{"id":7,"preis":3}])");
    // The patch of the single record reaches the list as well, so the filter now finds record 1
    // beside record 2.
    EXPECT_EQ(ids(ask("GET", "kunden", {}, {{"filter[ort]", "Bonn"}})), (QStringList{"1", "2"}));

    // A new record joins the list with the next id; a delete drops it.
    jsonBag created;
    created.setJSON(ask("POST", "kunden", R"({"name":"Neu","adresse":{"ort":"Kiel"}})"));
    EXPECT_EQ(created.Item(QStringLiteral("id")).toString(), "1001");
    EXPECT_EQ(ids(ask("GET", "kunden")), (QStringList{"1", "2", "1001"}));
    ask("DELETE", "kunden/2");
    EXPECT_EQ(ids(ask("GET", "kunden")), (QStringList{"1", "1001"}));

    // A path that holds only what was saved answers that.
    ask("POST", "einstellungen", R"({"a":1})");
    EXPECT_EQ(ask("GET", "einstellungen"), R"({"a":1})");
    EXPECT_EQ(ask("GET", "unbekannt"), QString());
}

TEST_F(DemoRestTest, DirectivesPatchOtherRecordsComputeAndCheckUploads) {
    // The request goes to the sperre path, but its @patch line changes kunden/1, which is read
    // back below.
    EXPECT_EQ(ask("PATCH", "kunden/1/sperre", R"({"grund":"Mahnung"})"), R"({"ok":"1"})");
    jsonBag record;
    record.setJSON(ask("GET", "kunden/1"));
    EXPECT_EQ(record.Item(QStringLiteral("gesperrt")).toBool(), true);
    EXPECT_EQ(record.Item(QStringLiteral("grund")).toString(), "Mahnung");

    EXPECT_EQ(ask("POST", "rechnen", R"({"x":1})"), R"({"summe":3})");
    EXPECT_EQ(ask("GET", "rechnen"), QString()) << "a computation keeps nothing";

    QTemporaryDir files;
    writeTestFile(files.filePath("a.xlsx"), "PK");
    // @part datei demands a part of that name: a form with typ alone is refused, one with the file
    // is accepted.
    ZTNetConsumer without;
    without.addFormParam(QStringLiteral("typ"), QStringLiteral("1"));
    without.request(QStringLiteral("upload"));
    EXPECT_FALSE(without.Success());
    ZTNetConsumer with;
    with.addFile(files.filePath("a.xlsx"), QStringLiteral("datei"));
    with.request(QStringLiteral("upload"));
    EXPECT_TRUE(with.Success());
}

TEST_F(DemoRestTest, SpreadsheetsAndPdfsAreAnsweredAsTheyAre) {
    QTemporaryDir out;
    QString target = out.filePath("kunden.xlsx");
    ZTNetConsumer sheet;
    // kunden has both GET.json and GET.xlsx, so the accepted type decides. beleg has just a PDF
    // and needs no such choice.
    sheet.accept(QStringLiteral("xlsx"));
    EXPECT_FALSE(sheet.download(QStringLiteral("kunden"), target).isEmpty());
    EXPECT_EQ(readTestFile(target), "PK sheet");
    QString pdf = out.filePath("beleg.pdf");
    ZTNetConsumer document;
    EXPECT_FALSE(document.download(QStringLiteral("beleg"), pdf).isEmpty());
    EXPECT_EQ(readTestFile(pdf), "%PDF-1.4 demo");
}

} // namespace
