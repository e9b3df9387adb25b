/*
 * Follows a term without translation from the lookup to the answer. translate() returns the text
 * unchanged and notes the term, reportMissingTerms() sends the noted ones in one request once the
 * event loop runs, and the answers go into the translator for later lookups. The reporter and the
 * list of reported terms are shared by all translators, so the fixture sets them up and puts them
 * back around each test. The last test feeds setTranslations() from a record set without any
 * server.
 */
#include "core/session.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/recordset.h"
#include "net/translationreport.h"
#include "support/clientservice.h"
#include "support/shownwindows.h"
#include "support/standin_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

class TranslationReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        // The whole session is replaced first, so host, user and translator have to be set after
        // this line.
        session() = Session();
        session().serverHost = server.hostPort();
        session().userId = "4711";
        // A term is reported once per run. Without this, "Vertrag" from one test would not be sent
        // again in the next.
        ZTTranslator::forgetReportedTerms();
        // The earlier reporter is kept so that TearDown() can put it back.
        previous_ = ZTTranslator::setMissingTermReporter(&reportMissingTerms);
        translator = std::make_shared<ZTTranslator>();
        translator->setLanguage(3);
        session().translator = translator;
        // The one known term: it is translated at once and never reported.
        translator->setTranslations({{"Hinweis", "Note"}});
    }
    void TearDown() override {
        ZTTranslator::setMissingTermReporter(previous_);
        ZTTranslator::forgetReportedTerms();
        session() = Session();
    }
    // What the event loop does once the window or the login is done.
    static void idle() { QCoreApplication::processEvents(); }
    // The lookup has a side effect the tests rely on: an unknown term is noted for the next
    // request.
    QString shown(const char *text) { return translator->translate(Variant(text)).toString(); }

    StandInServer server;
    // Built on the server, so it has to be declared after it.
    ClientService service{server};
    ShownWindows shownWindows;
    std::shared_ptr<ZTTranslator> translator;
    ZTTranslator::MissingTermReporter previous_;
};

TEST_F(TranslationReportTest, MissingTermsGoInOneRequestOnceTheCallerIsDone) {
    // The rows come in another order than the terms are sent, so matching by position would give
    // "Kunde" the translation "Contract".
    service.on("Login", "setMissingTranslation",
               ztreply::rows({{{"term", "Vertrag"}, {"translation", "Contract"}},
                              {{"term", "  Kunde "}, {"translation", "Customer"}}}));
    EXPECT_EQ(translator->translate(Variant("  Kunde "), false, QString("ZTClient:Form:Kunden"))
                  .toString(),
              "  Kunde ");
    EXPECT_EQ(shown("Vertrag"), "Vertrag");
    // Outer blanks do not count in the key, so this is the term already noted; the request keeps
    // the first spelling, "  Kunde ".
    EXPECT_EQ(shown("Kunde"), "Kunde"); // the same key again
    EXPECT_EQ(shown("Vertrag"), "Vertrag");
    EXPECT_EQ(shown("Ort"), "Ort");
    EXPECT_EQ(shown("Hinweis"), "Note");
    EXPECT_EQ(service.count(), 0u); // nothing while the caller runs

    idle();
    ASSERT_EQ(service.count(), 1u);
    const ClientRequest r = service.last();
    EXPECT_EQ(r.module(), "Login");
    EXPECT_EQ(r.action(), "setMissingTranslation");
    EXPECT_EQ(r.param("_ZTlanguage_"), "3");
    EXPECT_EQ(r.param("mitarbeiterid"), "4711");
    QStringList terms;
    for (const QString &name : r.names())
        if (name.startsWith("term"))
            terms << name + "=" + r.param(name);
    // Terms are numbered in the order of their first lookup, and a context carries the number of
    // its term, so context[0] belongs to "  Kunde ".
    EXPECT_EQ(terms, QStringList({"term[0]=  Kunde ", "term[1]=Vertrag", "term[2]=Ort"}));
    EXPECT_EQ(r.param("context[0]"), "ZTClient:Form:Kunden");
    EXPECT_FALSE(r.has("context[1]"));
    EXPECT_FALSE(r.has("term"));

    // The answers hold from now on, found by the term the row names; a term
    // without an answer is not reported again this run.
    EXPECT_EQ(shown("Kunde"), "Customer");
    EXPECT_EQ(shown("Vertrag"), "Contract");
    EXPECT_EQ(shown("Ort"), "Ort");
    idle();
    EXPECT_EQ(service.count(), 1u);
    EXPECT_TRUE(shownWindows.errors.empty());
}

TEST_F(TranslationReportTest, AnswersWithoutTermsGoByPosition) {
    // An empty translation shows the text itself.
    service.on("Login", "setMissingTranslation",
               ztreply::rows({{{"translation", "Contract"}}, {{"translation", ""}}}));
    // Sent as term 0, 1 and 2. The first row answers "Vertrag", the empty second one leaves "Ort"
    // as it is, and "Datum" has no row at all.
    shown("Vertrag");
    shown("Ort");
    shown("Datum");
    idle();
    EXPECT_EQ(shown("Vertrag"), "Contract");
    EXPECT_EQ(shown("Ort"), "Ort");
    EXPECT_EQ(shown("Datum"), "Datum");
    EXPECT_EQ(service.count(), 1u);
}

TEST_F(TranslationReportTest, FailedOrEmptyAnswersKeepTheTexts) {
    struct Case {
        const char *what;
        std::string reply;
        size_t errors;
    } cases[] = {
        {"no data", ztreply::emptyData(), 0},
        {"server error", ztreply::error(100, QString("kaputt")), 1},
    };
    for (const Case &c : cases) {
        // Both cases use the same term, which would otherwise be sent in the first round alone.
        ZTTranslator::forgetReportedTerms();
        shownWindows.errors.clear();
        service.on("Login", "setMissingTranslation", c.reply);
        // The counter runs on across the cases, so each one compares with its own start.
        const size_t before = service.count();
        shown("Vertrag");
        idle();
        EXPECT_EQ(service.count(), before + 1) << c.what;
        EXPECT_EQ(shown("Vertrag"), "Vertrag") << c.what;
        EXPECT_EQ(shownWindows.errors.size(), c.errors) << c.what;
    }
}

TEST_F(TranslationReportTest, EmptyServerHostSendsNothing) {
    session().serverHost.clear();
    EXPECT_EQ(shown("Vertrag"), "Vertrag");
    idle();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TranslationReportTest, MessageBoxTextsAreReportedLikeAnyOther) {
    service.on("Login", "setMissingTranslation", ztreply::rows({{{"translation", "Saved"}}}));
    // Must exist before the box is shown, since it records what the box asked.
    ZTBoxAnswers answers;
    // The title is a known term and comes out as "Note"; the text is unknown and gets reported,
    // and the hint is added on a new line.
    ZTBox().show("Gespeichert", 0, "Hinweis", QString("Nr. 12"));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Gespeichert\r\nNr. 12");
    EXPECT_EQ(answers.asked()[0].title, "Note");
    idle();
    ASSERT_EQ(service.count(), 1u); // the hint is never looked up
    EXPECT_EQ(service.last().param("term[0]"), "Gespeichert");
    EXPECT_EQ(service.last().names().count("term[1]"), 0);
}

TEST(TranslationRows, EmptyTransIsFilledInTheRecordSet) {
    Recordset rs;
    rs.appendField("Text");
    rs.appendField("trans");
    for (auto [text, trans] : {std::pair{"Kunde", "Customer"}, {"Ort", ""}}) {
        rs.AddNew();
        rs.setValue("Text", text);
        rs.setValue("trans", trans);
    }
    ZTTranslator t;
    EXPECT_TRUE(setTranslations(t, rs));
    // Filling the translator moves the record set to its end, so a record has to be made current
    // before reading.
    EXPECT_TRUE(rs.eof());
    rs.MoveLast();
    EXPECT_EQ(rs.text("trans"), "Ort");
    EXPECT_EQ(t.translate(Variant("Kunde")).toString(), "Customer");
    EXPECT_EQ(t.translate(Variant("Ort")).toString(), "Ort");

    Recordset empty;
    empty.appendField("Text");
    empty.appendField("trans");
    // An empty set returns false but still replaces what was there: the two terms from above are
    // gone and the translator counts as loaded.
    EXPECT_FALSE(setTranslations(t, empty));
    EXPECT_TRUE(t.loaded());
    EXPECT_EQ(t.termDictionary().count(), 0);
}

} // namespace
