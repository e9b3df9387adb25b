#include "core/session.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/recordset.h"
#include "net/translationreport.h"
#include "support/clientservice.h"
#include "support/shownwindows.h"
#include "support/standin_server.h"

#include <gtest/gtest.h>

namespace {

class TranslationReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        session() = Session();
        session().serverHost = server.hostPort();
        session().userId = "4711";
        previous_ = ZTTranslator::setMissingTermReporter(&reportMissingTerm);
        translator = std::make_shared<ZTTranslator>();
        translator->setLanguage(3);
        session().translator = translator;
        translator->setTranslations({{"Hinweis", "Note"}});
    }
    void TearDown() override {
        ZTTranslator::setMissingTermReporter(previous_);
        session() = Session();
    }

    StandInServer server;
    ClientService service{server};
    ShownWindows shown;
    std::shared_ptr<ZTTranslator> translator;
    ZTTranslator::MissingTermReporter previous_;
};

TEST_F(TranslationReportTest, MissingTermIsReportedOnceThenCached) {
    service.on("Login", "setMissingTranslation", ztreply::rows({{{"translation", "Customer"}}}));
    EXPECT_EQ(translator->translate(Variant("  Kunde "), false, QString("ZTClient:Form:Kunden"))
                  .toString(),
              "Customer");
    ASSERT_EQ(service.count(), 1u);
    const ClientRequest r = service.last();
    EXPECT_EQ(r.module(), "Login");
    EXPECT_EQ(r.action(), "setMissingTranslation");
    EXPECT_EQ(r.param("term"), "  Kunde ");
    EXPECT_EQ(r.param("context"), "ZTClient:Form:Kunden");
    EXPECT_EQ(r.param("_ZTlanguage_"), "3");
    EXPECT_EQ(r.param("mitarbeiterid"), "4711");

    EXPECT_EQ(translator->translate(Variant("Kunde")).toString(), "Customer");
    EXPECT_EQ(service.count(), 1u);
}

TEST_F(TranslationReportTest, WithoutContextNoContextPartIsSent) {
    service.on("Login", "setMissingTranslation", ztreply::rows({{{"translation", "Contract"}}}));
    translator->translate(Variant("Vertrag"));
    ASSERT_EQ(service.count(), 1u);
    EXPECT_FALSE(service.last().has("context"));
}

TEST_F(TranslationReportTest, AnswerWithoutDataIsReportedAgain) {
    service.on("Login", "setMissingTranslation", ztreply::emptyData());
    EXPECT_EQ(translator->translate(Variant("Vertrag")).toString(), "Vertrag");
    EXPECT_EQ(translator->translate(Variant("Vertrag")).toString(), "Vertrag");
    EXPECT_EQ(service.count(), 2u);
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(TranslationReportTest, EmptyTranslationShowsTheTextItself) {
    service.on("Login", "setMissingTranslation", ztreply::rows({{{"translation", ""}}}));
    EXPECT_EQ(translator->translate(Variant("Vertrag")).toString(), "Vertrag");
    EXPECT_EQ(translator->translate(Variant("Vertrag")).toString(), "Vertrag");
    EXPECT_EQ(service.count(), 1u);
}

TEST_F(TranslationReportTest, FailedReportShowsTheErrorAndKeepsTheText) {
    service.on("Login", "setMissingTranslation", ztreply::error(100, QString("kaputt")));
    EXPECT_EQ(translator->translate(Variant("Vertrag")).toString(), "Vertrag");
    EXPECT_EQ(shown.errors.size(), 1u);
}

TEST_F(TranslationReportTest, EmptyServerHostSendsNothing) {
    session().serverHost.clear();
    EXPECT_EQ(translator->translate(Variant("Vertrag")).toString(), "Vertrag");
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TranslationReportTest, MessageBoxTextsAreReportedLikeAnyOther) {
    service.on("Login", "setMissingTranslation", ztreply::rows({{{"translation", "Saved"}}}));
    ZTBoxAnswers answers;
    ZTBox().show("Gespeichert", 0, "Hinweis", QString("Nr. 12"));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Saved\r\nNr. 12");
    EXPECT_EQ(answers.asked()[0].title, "Note");
    ASSERT_EQ(service.count(), 1u); // the hint is never looked up
    EXPECT_EQ(service.last().param("term"), "Gespeichert");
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
    EXPECT_TRUE(rs.eof());
    rs.MoveLast();
    EXPECT_EQ(rs.text("trans"), "Ort");
    EXPECT_EQ(t.translate(Variant("Kunde")).toString(), "Customer");
    EXPECT_EQ(t.translate(Variant("Ort")).toString(), "Ort");

    Recordset empty;
    empty.appendField("Text");
    empty.appendField("trans");
    EXPECT_FALSE(setTranslations(t, empty));
    EXPECT_TRUE(t.loaded());
    EXPECT_EQ(t.termDictionary().count(), 0);
}

} // namespace
