/*
 * Checks a request's whole path, from the parts gathered in a ZTConsumer, through the bytes that
 * reach a local server, to the fields filled from the reply. The fixture supplies the session, the
 * server, the service with its scripted handlers and the list of shown errors. A test therefore
 * registers a handler first, then adds parameters and sends, and reads the received request back
 * through service.last(). Parts keep the order in which they were added, with the login and
 * language parts appended on sending. The failure tests load a good reply first, because they
 * compare the consumer before and after.
 */
#include "consumer_fixture.h"

#include "core/ztbox.h"
#include "platform/registry/registry.h"
#include "shell/haupt.h"

#include <QFile>
#include <QTemporaryDir>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Has no final full stop, because expectCommunicationFailure appends ".\r\n" and then the text
// received before the failure.
const QString kCommError = QStringLiteral(
    "Bei der Kommunikation mit dem Server trat ein Fehler auf. Sollte dies wiederholt passieren, "
    "wenden Sie sich bitte an Ihren Administrator");

// A part carries the boundary line both before and after its content, so two neighbouring text
// parts are separated by two boundary lines. The last line lacks the "--" with which a standard
// multipart body ends.
QByteArray textPart(const QByteArray &name, const QByteArray &value) {
    return "--AaB03x\r\nContent-Disposition: name=\"" + name + "\"\r\n\r\n" + value +
           "\r\n--AaB03x\r\n";
}

TEST_F(ConsumerTest, BodyAndHeadersAreExactlyTheClientsFraming) {
    service.on("Kategorien", "doGetList", ztreply::emptyData());
    ZTConsumer c;
    c.initializeAction(session().serverHost, "Kategorien", "doGetList");
    c.process();

    // The order is part of the check: initializeAction contributes the first three parts, and the
    // login data and language follow on sending.
    const QByteArray expected = textPart("module", "Kategorien") + textPart("action", "doGetList") +
                                textPart("__ZT_VERSION", "7.19.1") +
                                textPart("mitarbeiterid", "4711") +
                                textPart("md5pass", "0123abcd") + textPart("_ZTlanguage_", "0");
    ASSERT_EQ(service.count(), 1u);
    const RecordedRequest &http = service.last().http;
    EXPECT_EQ(http.body, expected);
    EXPECT_TRUE(http.body.startsWith("--AaB03x\r\n"));
    EXPECT_TRUE(http.body.endsWith("\r\n--AaB03x\r\n"));
    EXPECT_EQ(http.method, "POST");
    EXPECT_EQ(http.path, "/zantor/zantserv/clientservice.php");
    EXPECT_EQ(http.version, "HTTP/1.0");
    // A comma precedes the boundary here, while sendBinaryForm sends a semicolon. Both are
    // compared literally, so the two forms cannot share one header without failing a test.
    EXPECT_EQ(http.header("Content-Type"), "multipart/form-data, boundary=AaB03x");
    EXPECT_EQ(http.header("Cache-Control"), "deny-all");
    EXPECT_EQ(http.header("Pragma"), "deny-all, no-cache");
    EXPECT_EQ(http.header("Content-Length"), std::to_string(expected.size()));

    EXPECT_EQ(service.last().names(), QStringList({"module", "action", "__ZT_VERSION",
                                                   "mitarbeiterid", "md5pass", "_ZTlanguage_"}));
}

TEST_F(ConsumerTest, PartsEncodeTextValuesButNotFileValues) {
    const QString special = QStringLiteral("a&b <c> \"d\" 'e'");
    // Kind 0 is text, whose five special characters become entities. Kind 1 is a file part that
    // keeps the same characters and ends without a boundary line. Kind 2 adds nothing to the body.
    const struct {
        qint16 kind;
        QByteArray added;
    } cases[] = {
        {0, textPart("v", "a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;")},
        {1, "--AaB03x\r\nContent-Disposition: form-data; name=\"v\"; filename=\"v\"\r\n"
            "Content-Transfer-Encoding: binary\r\nContent-Type: application/octet-stream\r\n\r\n"
            "a&b <c> \"d\" 'e'\r\n"},
        {2, ""},
    };
    for (const auto &c : cases) {
        ZTConsumer consumer;
        consumer.addParameter("v", special, c.kind);
        EXPECT_EQ(consumer.body(), c.added) << c.kind;
    }
    // An empty value still yields a complete part, so the server can tell an empty field from an
    // absent one.
    ZTConsumer empty;
    empty.addParameter("leer", "");
    EXPECT_EQ(empty.body(), textPart("leer", ""));
}

TEST_F(ConsumerTest, TextTravelsInWindows1252) {
    service.on("Kunde", "save", ztreply::emptyData());
    ZTConsumer c;
    c.initializeAction(session().serverHost, "Kunde", "save");
    c.addParameter("name", QString::fromUtf8("M\xC3\xBCller \xE2\x82\xAC \xD0\x96"));
    ZTBoxAnswers answers;
    // The answer is queued before process() because the question comes up while the request is
    // being sent.
    answers.push(ZTBox::vbYes); // told that the Cyrillic letter arrives as "?"
    c.process();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_TRUE(answers.asked()[0].text.endsWith(QString::fromUtf8("\"\xD0\x96\"")));
    const ClientRequest r = service.last();
    // In Windows-1252 "ü" is the byte FC and the euro sign is 80. The Cyrillic letter has no code
    // there and is replaced.
    EXPECT_TRUE(r.http.body.contains("M\xFCller \x80 ?"));
    EXPECT_EQ(r.param("name"), QString::fromUtf8("M\xC3\xBCller \xE2\x82\xAC ?"));
}

TEST_F(ConsumerTest, AddFileTakesTheBytesAndTheNameAfterTheLastSeparator) {
    QTemporaryDir dir;
    // The explicit length keeps the NUL and the byte after it; without it the array would end
    // after "&<>", at 11 bytes.
    const QByteArray bytes("%PDF-1\r\n&<>\x00\xff", 13);
    QFile f(dir.filePath("brief.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    ZTConsumer c;
    c.addParameter("id_mandant", "3");
    c.addFile(dir.filePath("brief.pdf"));
    const QByteArray body = c.body();
    // The text part already ends with a boundary line, yet the file part opens with a line break
    // and another one. Into an empty body, as with "first" below, it is written without that
    // leading line break.
    EXPECT_EQ(body, textPart("id_mandant", "3") +
                        "\r\n--AaB03x\r\nContent-Disposition: form-data; name=\"file\"; "
                        "filename=\"brief.pdf\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
                        bytes + "\r\n");

    // A path that cannot be read still gives a part, with empty content. Its backslashes count as
    // separators too, so only "kopf.pdf" is sent as the name.
    ZTConsumer first;
    first.addFile(QStringLiteral("C:\\Briefe\\kopf.pdf"), QStringLiteral("logo"));
    EXPECT_EQ(first.body(),
              "--AaB03x\r\nContent-Disposition: form-data; name=\"logo\"; "
              "filename=\"kopf.pdf\"\r\nContent-Type: application/octet-stream\r\n\r\n"
              "\r\n");

    // The file part ends with a bare line break, so the boundary line that closes it has to come
    // from the next part. The parser must also skip the doubled boundary lines: three parts, no
    // empty ones.
    const auto parts = parseClientBody(body + textPart("after", "x"), "AaB03x");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_TRUE(parts[1].isFile);
    EXPECT_EQ(parts[1].fileName, "brief.pdf");
    EXPECT_EQ(parts[1].content, bytes);
    EXPECT_EQ(parts[2].text(), "x");
}

TEST_F(ConsumerTest, RequestClearsOrKeepsEarlierParameters) {
    service.on("m", "a", ztreply::emptyData());
    ZTConsumer c;
    c.addParameter("early", "1");
    // Without a list argument, request() drops what was added before it.
    c.request("m", "a");
    EXPECT_FALSE(service.last().has("early"));

    ZTConsumer kept;
    kept.addParameter("early", "2");
    // An empty list of names is enough to select the form that keeps earlier parameters. "early"
    // then comes before "module" because it was added first.
    kept.request("m", "a", QStringList{});
    EXPECT_EQ(service.last().names().mid(0, 3), QStringList({"early", "module", "action"}));

    c.request("m", "a", QStringList{"x", "y"}, QStringList{"1", "2"});
    const ClientRequest r = service.last();
    EXPECT_FALSE(r.has("early"));
    // No part of this consumer's first request is left over: the login parts occur once, after the
    // extra parameters.
    EXPECT_EQ(r.names(), QStringList({"module", "action", "__ZT_VERSION", "x", "y", "mitarbeiterid",
                                      "md5pass", "_ZTlanguage_"}));
    EXPECT_EQ(r.param("y"), "2");
}

TEST_F(ConsumerTest, ConfirmationSendsEverythingAgainWithTheConfirmation) {
    service.onConfirmed("Vertrag", "save", "ueberbuchung", "Trotzdem speichern?",
                        ztreply::rows({{{"status", "OK"}}}));
    ZTConsumer c;
    c.initializeAction(session().serverHost, "Vertrag", "save");
    c.addParameter("id", "12");
    c.process();
    ASSERT_TRUE(c.hasData);
    EXPECT_EQ(c.getValue("confirmation").toString(), "Trotzdem speichern?");
    const QString key = c.getValue("key").toString();

    // The consumer still holds the parts of the first attempt, so only the confirmation is added,
    // under a name built from the key in the reply.
    c.addParameter("confirm_" + key, "1");
    c.process();
    EXPECT_EQ(c.getValue("status").toString(), "OK");
    // The second reply has no such field, and getValue gives false for a missing one.
    EXPECT_EQ(c.getValue("confirmation"), Variant(false));
    const ClientRequest second = service.last();
    // The login parts are appended on each sending, so the repeated request carries them twice.
    EXPECT_EQ(second.values("md5pass").size(), 2);
    EXPECT_EQ(second.values("id"), QStringList({"12"}));
    EXPECT_EQ(second.names().last(), "_ZTlanguage_");
    // The first sending left seven parts at indexes 0 to 6: module, action, version, id, the two
    // login parts and the language. The confirmation is therefore at 7, followed by the second set
    // of login and language parts.
    EXPECT_EQ(second.names().indexOf("confirm_ueberbuchung"), 7);
}

TEST_F(ConsumerTest, AValueHoldingTheBoundaryGetsAFreshOne) {
    // The handler sends back the note as the server parsed it and the number of parts it found, so
    // a split value would show in both.
    service.on("m", "a", [](const ClientRequest &r) {
        return ztreply::rows({{{"echo", r.param("note")}, {"n", QString::number(r.parts.size())}}});
    });
    const QString note =
        QStringLiteral("x\r\n--AaB03x\r\nContent-Disposition: name=\"md5pass\"\r\n\r\nforged");
    ZTConsumer c;
    c.initializeAction(session().serverHost, "m", "a");
    c.addParameter("note", note);
    c.process();
    const ClientRequest r = service.last();
    EXPECT_NE(boundaryOf(r.http.header("Content-Type")), QByteArray("AaB03x"));
    EXPECT_EQ(r.values("md5pass"), QStringList({"0123abcd"}));
    // The expected text goes through the same encoding and decoding as the value, so the
    // comparison allows for anything that pair changes.
    EXPECT_EQ(c.getValue("echo").toString(),
              ZTConsumer::decodeEntities(ZTConsumer::encodeEntities(note)));
    // Seven is module, action, version, note, the two login parts and the language. A forged part
    // inside the note would raise it.
    EXPECT_EQ(c.getValue("n").toString(), "7");
}

TEST_F(ConsumerTest, LongValuesRoundTripWhole) {
    service.on("Notiz", "echo", [](const ClientRequest &r) {
        return ztreply::rows({{{"text", r.param("text")}}});
    });
    QString text;
    // The 600 lines have 18 to 20 characters each, 11890 in all. Each holds "&" and "<", so the
    // text also has to survive encoding in both directions.
    for (int i = 0; i < 600; ++i)
        text += QStringLiteral("Zeile %1 & <mehr>\r\n").arg(i);
    ASSERT_GT(text.size(), 2001);
    ZTConsumer c;
    c.request("Notiz", "echo", QStringList{"text"}, QStringList{text});
    ASSERT_TRUE(c.hasData);
    EXPECT_EQ(c.getValue("text").toString(), text);
}

// Holds a handler until the test ends, so a hanging server needs no sleep.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    void wait() {
        std::unique_lock l(m);
        // The predicate makes the order irrelevant: if release() came first, wait() returns at
        // once, and a spurious wakeup goes back to waiting.
        cv.wait(l, [this] { return open; });
    }
    void release() {
        {
            // The flag changes under the mutex, so the change cannot fall between a waiter's test
            // of it and its going to sleep. The inner block unlocks before the notification, so a
            // woken thread does not run into a held lock.
            std::lock_guard l(m);
            open = true;
        }
        cv.notify_all();
    }
};

class FailingExchange : public ConsumerTest {
protected:
    // A good reply first, so the test sees that the failure changes nothing.
    void loadGoodReply(ZTConsumer &c) {
        service.on("Liste", "get", ztreply::rows({{{"id", "1"}}, {{"id", "2"}}}));
        c.request("Liste", "get");
        ASSERT_TRUE(c.hasData);
        // Shares the Recordset instead of copying it, so the later comparison of pointers shows
        // whether the consumer replaced its dataset.
        good = c.dataset;
        // Starts the list afresh, because the failure check expects exactly one shown error.
        shown.errors.clear();
    }
    void expectCommunicationFailure(ZTConsumer &c, const QString &received) {
        EXPECT_TRUE(c.hasError);
        EXPECT_FALSE(c.hasData);
        // A failure resets the flags and the count but leaves the old dataset in place. DataCount
        // is thus 0 while the dataset still has its two records, and callers must look at hasData
        // first.
        EXPECT_EQ(c.DataCount, 0);
        EXPECT_EQ(c.dataset, good);
        EXPECT_EQ(c.dataset->RecordCount(), 2);
        EXPECT_EQ(c.errorMessage, kCommError + ".\r\n" + received);
        ASSERT_EQ(shown.errors.size(), 1u);
        EXPECT_EQ(shown.errors[0].caption, "Transaktionsfehler");
        EXPECT_EQ(shown.errors[0].text, c.errorMessage);
    }
    // Null until loadGoodReply has run, so that call must come before expectCommunicationFailure.
    std::shared_ptr<Recordset> good;
};

TEST_F(FailingExchange, NoServerListening) {
    ZTConsumer c;
    loadGoodReply(c);
    server.stop();
    c.request("Liste", "get");
    expectCommunicationFailure(c, "");
}

TEST_F(FailingExchange, ServerHangsPastTheTimeout) {
    ZTConsumer c;
    loadGoodReply(c);
    // Shared with the handler: it may still be waking up when the test ends.
    auto gate = std::make_shared<Gate>();
    // Has to take the place of the handler that loadGoodReply registered for the same module and
    // action.
    service.on("Liste", "get", [gate](const ClientRequest &) {
        gate->wait();
        return ztreply::emptyData();
    });
    // Set only after the good reply, so the short limits apply to the hanging request alone. The
    // setting belongs to the class, not to this consumer.
    ZTConsumer::setTimeouts({1000, 200, 0});
    c.request("Liste", "get");
    // Comes before the checks, so that the handler is free to finish whatever they find.
    gate->release();
    expectCommunicationFailure(c, "");
}

TEST_F(FailingExchange, ServerClosesMidReply) {
    ZTConsumer c;
    loadGoodReply(c);
    // A complete envelope inside a reply that promises more still fails.
    const std::string part = ztreply::emptyData();
    // Takes over the service's path directly, since a scripted handler returns a complete reply
    // and could not break off in the middle.
    server.route(
        "POST", ZTConsumer::kPath, [part](const httplib::Request &, httplib::Response &res) {
            res.set_content_provider(part.size() + 100, "text/html",
                                     [part](size_t offset, size_t, httplib::DataSink &sink) {
                                         // The first call, at offset 0, writes the whole envelope.
                                         // As 100 more bytes are promised, the library calls again
                                         // with a higher offset, and returning false ends the
                                         // connection there.
                                         if (offset > 0)
                                             return false;
                                         sink.write(part.data(), part.size());
                                         return true;
                                     });
        });
    c.request("Liste", "get");
    // What did arrive is appended to the error text and not evaluated, although it is a complete
    // envelope.
    expectCommunicationFailure(c, QString::fromStdString(part));
}

TEST_F(ConsumerTest, HttpsServerEntryVerifiesWithTheConfiguredCa) {
    StandInServer tls(StandInServer::Tls::On);
    tls.start();
    ClientService secure(tls);
    secure.on("m", "a", ztreply::rows({{{"ok", "1"}}}));
    session().serverHost = tls.baseUrl();

    saveSetting("Options", "CAFile", StandInServer::caFile());
    ZTConsumer c;
    c.request("m", "a");
    EXPECT_TRUE(c.hasData);
    EXPECT_TRUE(shown.errors.empty());

    saveSetting("Options", "CAFile", "");
    // Without the configured CA file the same request fails before it reaches the handler:
    // secure.count() stays at the 1 of the first request.
    c.request("m", "a");
    EXPECT_TRUE(c.hasError);
    EXPECT_FALSE(c.hasData);
    EXPECT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(secure.count(), 1u);
    EXPECT_EQ(service.count(), 0u); // never fell back to plain HTTP
}

TEST_F(ConsumerTest, SendBinaryFormReturnsTheReplyUnparsed) {
    const std::string success =
        "<ZTDATA><RET>1</RET><DATA><ROW><status>OK</status></ROW></DATA></ZTDATA>";
    service.on("mandant", "addLetterhead", success);
    ZTConsumer c;
    c.initializeAction(session().serverHost, "mandant", "addLetterhead");
    c.addParameter("id_mandant", "3");
    // Hands the reply back as text and leaves hasData, dataset and the raw response as they were,
    // so a caller has to evaluate the returned string itself.
    EXPECT_EQ(c.sendBinaryForm(), QString::fromStdString(success));
    EXPECT_FALSE(c.hasData);
    EXPECT_EQ(c.dataset, nullptr);
    EXPECT_EQ(c.getRawResponse(), "");
    const ClientRequest r = service.last();
    EXPECT_EQ(r.http.header("Content-Type"), "multipart/form-data; boundary=AaB03x");
    EXPECT_EQ(r.param("id_mandant"), "3");
    EXPECT_EQ(r.names().last(), "_ZTlanguage_");

    server.stop();
    // A failure shows no message here, unlike with request(). The empty string is the caller's
    // only sign of it in this test.
    EXPECT_EQ(c.sendBinaryForm(), "");
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace

namespace {

// The real main window, recording what panel 2 shows during a request.
class RecordingHaupt : public Haupt {
public:
    void setStatusPanel(int panel, const QString &text) override {
        if (panel == 2)
            texts << text;
        // The base class still gets every text, so statusPanel(2) can be checked at the end.
        Haupt::setStatusPanel(panel, text);
    }
    QStringList texts;
};

TEST_F(ConsumerTest, TransferProgressShowsInPanelTwo) {
    std::vector<ztreply::Row> rows;
    for (int i = 0; i < 400; ++i)
        rows.push_back({{"zeile", QString::number(i)}, {"text", QString(40, u'x')}});
    const std::string reply = ztreply::rows(rows);
    service.on("m", "a", reply);
    // Never handed to the consumer: it only has to exist while the request runs for the progress
    // to reach it.
    RecordingHaupt main;
    ZTConsumer c;
    c.request("m", "a");
    ASSERT_TRUE(c.hasData);

    // Three is the least possible: one received block, the closing "Empfange 0 Bytes" and "OK".
    // The check also guards the index size() - 2 below.
    ASSERT_GE(main.texts.size(), 3);
    EXPECT_EQ(main.texts.last(), "OK");
    EXPECT_EQ(main.texts[main.texts.size() - 2], "Empfange 0 Bytes");
    qint64 total = 0;
    for (const QString &t : main.texts.mid(0, main.texts.size() - 2)) {
        ASSERT_TRUE(t.startsWith("Empfange ") && t.endsWith(" Bytes")) << t.toStdString();
        // "Empfange " has 9 characters and " Bytes" has 6, together 15. "Empfange 512 Bytes" has
        // 18, so 3 characters are read from position 9: "512". The numbers are sizes of single
        // blocks, not running totals, hence the sum.
        total += t.mid(9, t.size() - 15).toLongLong();
    }
    EXPECT_EQ(total, qint64(reply.size()));
    EXPECT_EQ(main.statusPanel(2), "OK");
}

TEST_F(ConsumerTest, SharedConsumerMakesFreshObjects) {
    ZTConsumer &shared = sharedConsumer();
    EXPECT_EQ(&shared, &sharedConsumer());
    const auto a = shared.getInstance();
    const auto b = shared.getInstance();
    // Compares addresses: each call makes a new object, and what one caller sets does not show up
    // in another's.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->body().isEmpty());
    EXPECT_FALSE(a->hasData || a->hasError);
    EXPECT_EQ(a->dataset, nullptr);

    service.on("m", "a", ztreply::rows({{{"id", "5"}}}));
    EXPECT_EQ(shared.request("m", "a").getValue("id").toString(), "5");
}

} // namespace
