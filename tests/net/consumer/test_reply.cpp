#include "consumer_fixture.h"

#include "net/replyparser.h"
#include "platform/codepage/cp1252.h"
#include "platform/registry/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Stands in as the message when a reply brings no error text of its own. For a reply that cannot
// be read, a full stop and line break follow, in some cases with the raw reply after them.
const QString kCommError = QStringLiteral(
    "Bei der Kommunikation mit dem Server trat ein Fehler auf. Sollte dies wiederholt passieren, "
    "wenden Sie sich bitte an Ihren Administrator");

// The second name is an empty element, which must come out as empty text and not as null. Other
// tests use this as the good reply that precedes a bad one.
const QString kTwoRows = QStringLiteral("<ZTDATA><RET>1</RET><DATA>"
                                        "<ROW><id>7</id><name>Auto &amp; Co</name></ROW>"
                                        "<ROW><id>8</id><name></name></ROW>"
                                        "</DATA></ZTDATA>");

using ReplyTest = ConsumerTest;

TEST_F(ReplyTest, RowsBecomeTheRecordSetAfterTheReportFields) {
    ZTConsumer c;
    c.setResponse(kTwoRows);
    EXPECT_TRUE(c.hasData);
    EXPECT_FALSE(c.hasError);
    EXPECT_EQ(c.DataCount, 2);
    ASSERT_TRUE(c.dataset);
    QStringList expected = Recordset::reportFieldNames();
    expected << "id"
             << "name";
    EXPECT_EQ(c.dataset->fieldNames(), expected);
    // The set already stands on its first row, so getValue works without a MoveFirst.
    EXPECT_EQ(c.dataset->position(), 0);
    EXPECT_EQ(c.getValue("ID").toString(), "7");
    EXPECT_EQ(c.getValue("name").toString(), "Auto & Co");
    c.dataset->MoveNext();
    EXPECT_TRUE(c.getValue("name").isText());
    EXPECT_EQ(c.getValue("name").toString(), "");
    // The raw reply keeps its entities; only the values in the record set are decoded.
    EXPECT_EQ(c.getRawResponse(), kTwoRows);
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(ReplyTest, RowsFollowTheFirstRowsFields) {
    // The first row alone decides the columns. In the unfinished case the row ends before b is
    // closed, so b is lost there, and the complete b of the second row is dropped too because no
    // such column exists. When Ort and ORT meet in one row, the first spelling names the column
    // and the last value fills it.
    const struct {
        const char *name;
        QString data;
        QStringList fields; // after the report fields
        QList<QStringList> cells;
    } cases[] = {
        {"extra field later is dropped, missing one is null",
         "<ROW><a>1</a><b>2</b></ROW><ROW><a>3</a><c>x</c></ROW>",
         {"a", "b"},
         {{"1", "2"}, {"3", "<null>"}}},
        {"a line break between elements joins the next name",
         "<ROW><a>1</a>\n<b>2</b></ROW>",
         {"a", "\nb"},
         {{"1", "2"}}},
        {"names compare without case, the later value wins",
         "<ROW><Ort>Kiel</Ort><ORT>Ulm</ORT></ROW>",
         {"Ort"},
         {{"Ulm"}}},
        {"closing tag names are not compared, > is allowed in values",
         "<ROW><a>x > y</b></ROW>",
         {"a"},
         {{"x > y"}}},
        {"an unfinished element is dropped",
         "<ROW><a>1</a><b>2</ROW><ROW><a>3</a><b>4</b></ROW>",
         {"a"},
         {{"1"}, {"3"}}},
        {"text after the last row end is ignored",
         "<ROW><a>1</a></ROW><ROW><a>2</a>",
         {"a"},
         {{"1"}}},
    };
    for (const auto &c : cases) {
        ZTConsumer consumer;
        consumer.setResponse("<ZTDATA><RET>1</RET><DATA>" + c.data + "</DATA></ZTDATA>");
        ASSERT_TRUE(consumer.hasData) << c.name;
        Recordset &rs = *consumer.dataset;
        // Nine report fields come before those of the reply, here and in valueAt below. Both
        // numbers must change if that list does.
        EXPECT_EQ(rs.fieldNames().mid(9), c.fields) << c.name;
        ASSERT_EQ(rs.RecordCount(), c.cells.size()) << c.name;
        for (int r = 0; r < c.cells.size(); ++r)
            for (int f = 0; f < c.fields.size(); ++f) {
                const Variant v = rs.valueAt(r, 9 + f);
                // The marker text tells a null cell from an empty one, which toString() alone
                // would not show.
                EXPECT_EQ(v.isNull() ? QStringLiteral("<null>") : v.toString(), c.cells[r][f])
                    << c.name << " row " << r << " field " << f;
            }
    }
}

// Decoding the result a second time would turn &amp;lt; into a bare < and change what the user
// typed. Names are matched in lower case and need their semicolon, so &AMP; and an unfinished &amp
// stay as they are.
TEST_F(ReplyTest, EntitiesDecodeInOnePass) {
    const struct {
        const char *encoded;
        const char *decoded;
    } cases[] = {
        {"&amp;lt;", "&lt;"},    // a typed "&lt;" comes back as typed
        {"&lt;b&gt;", "<b>"},    //
        {"&quot;&apos;", "\"'"}, //
        {"&AMP; &amp", "&AMP; &amp"}, {"a && b", "a && b"},
    };
    for (const auto &c : cases) {
        ZTConsumer consumer;
        consumer.setResponse(QStringLiteral("<ZTDATA><RET>1</RET><DATA><ROW><v>%1</v></ROW></DATA>"
                                            "</ZTDATA>")
                                 .arg(c.encoded));
        EXPECT_EQ(consumer.getValue("v").toString(), QString(c.decoded)) << c.encoded;
        // The parser and the public decodeEntities must agree, so each case goes through both.
        EXPECT_EQ(ZTConsumer::decodeEntities(c.encoded), QString(c.decoded));
    }
    const QString typed = QStringLiteral("&lt; & <x> \"q\" 'a'");
    EXPECT_EQ(ZTConsumer::decodeEntities(ZTConsumer::encodeEntities(typed)), typed);
}

TEST_F(ReplyTest, FailedRepliesSetTheFlagsAndShowTheErrorWindow) {
    // The text of an ERROR element is taken as sent, with &amp; still encoded. Code 2 without text
    // gives the general message alone, with no line break after it. 0100 is read as the number 100
    // and so gets the caption Fehler.
    const struct {
        const char *name;
        QString reply;
        QString message; // errorMessage afterwards; "-" when unchanged
        QString caption; // "" when no error window
    } cases[] = {
        {"no envelope", "Fatal error in line 3", kCommError + ".\r\nFatal error in line 3",
         "Transaktionsfehler"},
        {"no return code", "<ZTDATA><DATA></DATA></ZTDATA>", kCommError + ".\r\n",
         "Transaktionsfehler"},
        {"code 1 without data block", "<ZTDATA><RET>1</RET></ZTDATA>", kCommError + ".\r\n",
         "Transaktionsfehler"},
        {"code that is no number", "<ZTDATA><RET>x</RET></ZTDATA>",
         kCommError + ".\r\n<ZTDATA><RET>x</RET></ZTDATA>", "Transaktionsfehler"},
        {"code 100 with its text",
         "<ZTDATA><RET>100</RET><ERROR>Kein Zugriff &amp;</ERROR></ZTDATA>", "Kein Zugriff &amp;",
         "Fehler"},
        {"other code without text", "<ZTDATA><RET>2</RET></ZTDATA>", kCommError,
         "Transaktionsfehler"},
        {"leading zeros", "<ZTDATA><RET>0100</RET></ZTDATA>", kCommError, "Fehler"},
    };
    for (const auto &c : cases) {
        // The recorder outlives the loop pass, and each case expects exactly one window.
        shown.errors.clear();
        ZTConsumer consumer;
        // A good reply comes first, so that the failure has flags and a count to reset and a
        // record set to leave alone.
        consumer.setResponse(kTwoRows);
        const auto previous = consumer.dataset;
        consumer.setResponse(c.reply);
        EXPECT_TRUE(consumer.hasError) << c.name;
        EXPECT_FALSE(consumer.hasData) << c.name;
        EXPECT_EQ(consumer.DataCount, 0) << c.name;
        EXPECT_EQ(consumer.dataset, previous) << c.name;
        // Still the old row: after a failure getValue goes on answering from the earlier reply, so
        // callers have to test the flags first.
        EXPECT_EQ(consumer.getValue("id").toString(), "7") << c.name;
        EXPECT_EQ(consumer.errorMessage, c.message) << c.name;
        ASSERT_EQ(shown.errors.size(), 1u) << c.name;
        EXPECT_EQ(shown.errors[0].caption, c.caption) << c.name;
        EXPECT_EQ(shown.errors[0].text, c.message) << c.name;
    }
}

TEST_F(ReplyTest, LegacyErrorMarksAreLeftOutOfTheWindowOnly) {
    ZTConsumer c;
    c.setResponse("<ZTDATA><RET>100</RET><ERROR>**ERROR**;Gesperrt**ERROR**;</ERROR></ZTDATA>");
    // The marks are removed on the way to the window; errorMessage keeps the text as the server
    // sent it.
    EXPECT_EQ(c.errorMessage, "**ERROR**;Gesperrt**ERROR**;");
    ASSERT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(shown.errors[0].caption, "Fehler");
    EXPECT_EQ(shown.errors[0].text, "Gesperrt");
}

TEST_F(ReplyTest, EmptyDataBlockGivesOnlyTheReportFields) {
    ZTConsumer c;
    c.setResponse("<ZTDATA><RET>1</RET><DATA></DATA></ZTDATA>");
    // Code 1 with no rows is a success without data. Both flags are false, so a missing hasData
    // must not be taken for an error.
    EXPECT_FALSE(c.hasData);
    EXPECT_FALSE(c.hasError);
    ASSERT_TRUE(c.dataset);
    EXPECT_EQ(c.dataset->fieldNames(), Recordset::reportFieldNames());
    EXPECT_EQ(c.dataset->RecordCount(), 0);
    // The field exists but there is no row to read, which gives False just as an unknown field
    // does.
    EXPECT_EQ(c.getValue("___Bildpfad"), Variant(false));
    EXPECT_TRUE(shown.errors.empty());

    // A row piece without "<ROW>" stops the parse without data.
    c.setResponse("<ZTDATA><RET>1</RET><DATA><ROW><a>1</a></ROW><a>2</a></ROW></DATA></ZTDATA>");
    EXPECT_FALSE(c.hasData);
    // The well-formed first row is not counted either, and neither an error window nor any other
    // message appears.
    EXPECT_EQ(c.DataCount, 0);
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(ReplyTest, WarningPageOpensAWindowAndSetsTheErrorFlag) {
    ZTConsumer c;
    // The message is decoded once: the encoded b tags become real markup, while &amp;lt; becomes
    // &lt; and shows as a plain < on the page.
    c.setResponse("<ZTDATA><RET>25</RET><MESSAGE>&lt;b&gt;Achtung&lt;/b&gt; &amp;lt;</MESSAGE>"
                  "</ZTDATA>");
    EXPECT_TRUE(c.hasError);
    EXPECT_FALSE(c.hasData);
    // The text stays empty although hasError is set, so a caller that looked only at errorMessage
    // would miss this outcome.
    EXPECT_EQ(c.errorMessage, "");
    ASSERT_EQ(shown.warnings.size(), 1u);
    EXPECT_EQ(shown.warnings[0].title, "");
    EXPECT_EQ(shown.warnings[0].html, "<b>Achtung</b> &lt;");
    EXPECT_TRUE(shown.errors.empty());

    c.setResponse(QString::fromStdString(ztreply::warning("Hinweis", "<p>Text</p>")));
    // The recorder keeps the first page, so the second one is at index 1.
    ASSERT_EQ(shown.warnings.size(), 2u);
    EXPECT_EQ(shown.warnings[1].title, "Hinweis");
    EXPECT_EQ(shown.warnings[1].html, "<p>Text</p>");
}

// The result is a Boolean False, unlike Recordset::value, which gives an empty Variant for an
// unknown field.
TEST_F(ReplyTest, GetValueIsFalseWithoutRecordSetOrField) {
    ZTConsumer c;
    EXPECT_EQ(c.getValue("id"), Variant(false));
    c.setResponse(kTwoRows);
    EXPECT_EQ(c.getValue("missing"), Variant(false));
    EXPECT_EQ(c.getDataset(), c.dataset);
}

TEST_F(ReplyTest, TrailingLineBreakFromTheServerIsUnreadableButSetResponseTrims) {
    // A single line break after the closing tag is enough for request() to find the reply
    // unreadable, and the message then quotes all of it, line break included.
    service.on("m", "a", kTwoRows.toStdString() + "\n");
    ZTConsumer c;
    c.request("m", "a");
    EXPECT_TRUE(c.hasError);
    EXPECT_FALSE(c.hasData);
    EXPECT_EQ(c.errorMessage, kCommError + ".\r\n" + kTwoRows + "\n");
    EXPECT_EQ(c.getRawResponse(), kTwoRows + "\n");
    ASSERT_EQ(shown.errors.size(), 1u);

    ZTConsumer kept;
    // The same text with its line break reads well here, because setResponse trims it before
    // parsing.
    kept.setResponse(c.getRawResponse());
    EXPECT_TRUE(kept.hasData);
    EXPECT_EQ(kept.DataCount, 2);
}

TEST_F(ReplyTest, ReportFieldsComeFromSettingsAndTheReportIni) {
    QTemporaryDir reports;
    session().serverHost = server.hostPort();
    // The two trailing spaces must be trimmed, or the ini file below would be looked for in a
    // folder that does not exist.
    saveSetting("Reports", "Path", reports.path() + "  ");
    saveSetting("Bilder", "Path", "/srv/bilder");
    const QString folder = reports.path() + "/127.0.0.1_" + QString::number(server.port());
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile ini(folder + "/reports.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Niederlassung]\r\nwww=www.example.de\r\n");
    // Closing writes the buffered text to disk before the reply handling reads the file.
    ini.close();
    settingsStore().set("User:Telefon", "0431 1");
    settingsStore().set("User:standort_firma", "Nord GmbH");

    service.on("m", "a", ztreply::rows({{{"id", "1"}}, {{"id", "2"}}}));
    ZTConsumer c;
    c.request("m", "a");
    ASSERT_TRUE(c.hasData);
    // The report fields are no part of the reply, yet each row carries them. The picture path
    // comes from the saved settings, phone and firm from the settings store, and the web address
    // from the ini file. Fax has no source here and is empty.
    for (c.dataset->MoveFirst(); !c.dataset->eof(); c.dataset->MoveNext()) {
        EXPECT_EQ(c.dataset->text("___Bildpfad"), "/srv/bilder");
        EXPECT_EQ(c.dataset->text("___NiederlassungTelefon"), "0431 1");
        EXPECT_EQ(c.dataset->text("___NiederlassungFirma"), "Nord GmbH");
        EXPECT_EQ(c.dataset->text("___NiederlassungFax"), "");
        EXPECT_EQ(c.dataset->text("___NiederlassungWWW"), "www.example.de");
    }
    // The fixture resets only the session, so the saved settings are removed by hand to keep them
    // from later tests.
    deleteSetting("Reports");
    deleteSetting("Bilder");
}

TEST_F(ReplyTest, WindowsCharactersOfTheReplyDecode) {
    service.on("m", "a",
               ztreply::rows({{{"betrag", QString::fromUtf8("12 \xE2\x82\xAC f\xC3\xBCr")}}}));
    ZTConsumer c;
    c.request("m", "a");
    // The euro sign tells Windows-1252 from Latin-1: the former has it at byte 80, where the
    // latter has a control character.
    EXPECT_EQ(c.getValue("betrag").toString(), QString::fromUtf8("12 \xE2\x82\xAC f\xC3\xBCr"));
}

} // namespace

// The parser looks for markers and plain runs in blocks of bytes: rows, near
// misses of the row markers, entities and Windows characters read the same at
// every place a block can cut them, in the byte and in the text reply.
TEST(ReplyParserBlocks, MarkersAndEntitiesAtEveryPlaceOfABlock) {
    // Each step makes the p value one byte longer, which shifts the markers behind it and moves
    // them across block edges. The lengths around the entity vary as well: a pad of 8 puts one v
    // before it and three w after it.
    for (int pad = 0; pad <= 40; ++pad) {
        QByteArray reply = "<ZTDATA><RET>1</RET><DATA>";
        QStringList values;
        for (int row = 0; row < 3; ++row) {
            // FC and 80 are ü and € in Windows-1252. The closing &lt has no semicolon and must
            // stay as it is, even though a tag follows directly.
            QByteArray value = QByteArray(pad % 7, 'v') + "&amp;" + QByteArray(pad % 5, 'w') +
                               "\xFC\x80" + QByteArray(row, 'z') + "&lt";
            values << QString(pad % 7, u'v') + u'&' + QString(pad % 5, u'w') +
                          QStringLiteral(u"\u00fc\u20ac") + QString(row, u'z') +
                          QStringLiteral("&lt");
            // ROWS begins like the row marker but is an ordinary field; taking its tags for row
            // ends would split the row.
            reply += "<ROW><p>" + QByteArray(pad, 'x') + "</p><ROWS>" + QByteArray::number(row) +
                     "</ROWS><v>" + value + "</v></ROW>";
        }
        reply += "</DATA></ZTDATA>";
        // The decoded text is a temporary that is gone after this statement, so an outcome must
        // not keep views into it.
        const ReplyOutcome outcomes[] = {ReplyParser::parse(QByteArrayView(reply)),
                                         ReplyParser::parse(QStringView(cp1252::decode(reply)))};
        for (const ReplyOutcome &out : outcomes) {
            ASSERT_EQ(out.kind, ReplyOutcome::Kind::Data) << pad;
            ASSERT_TRUE(out.complete) << pad;
            ASSERT_EQ(out.rows, 3) << pad;
            Recordset &rs = *out.dataset;
            // Only MoveNext is called, so this relies on the parser leaving the set on its first
            // row.
            for (int row = 0; row < 3; ++row, rs.MoveNext()) {
                EXPECT_EQ(rs.value(QStringLiteral("p")).toString(), QString(pad, u'x')) << pad;
                EXPECT_EQ(rs.value(QStringLiteral("ROWS")).toString(), QString::number(row));
                EXPECT_EQ(rs.value(QStringLiteral("v")).toString(), values[row]) << pad;
            }
        }
    }
}
