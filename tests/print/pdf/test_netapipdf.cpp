/*
 * Opens PDF windows on documents from the REST server and checks the request, the stored file and
 * the error message. The fixture adds the REST address, the certificate file and a login to the
 * base session. Each test scripts the reply for the path first, because the window fetches its
 * document while openNetApiPdf runs.
 */
#include "pdfwindowfixture.h"

#include "core/credentials.h"
#include "net/ztnetconsumer.h"
#include "support/recorded.h"

#include <QCheckBox>
#include <QFile>

namespace {

// The PDF window against the REST side of the stand-in server.
class NetApiPdf : public PdfWindowFixture {
protected:
    void SetUp() override {
        PdfWindowFixture::SetUp();
        // Must follow the base SetUp, which deletes all of Options and would take this entry with
        // it.
        saveSetting(QStringLiteral("Options"), QStringLiteral("CAFile"), StandInServer::caFile());
        settingsStore().set(QStringLiteral("Server.Net"), rest.hostPort());
        settingsStore().set(QStringLiteral("User:Anmeldename"), QStringLiteral("u"));
        credentials().setPassword(QStringLiteral("p"));
    }
    void TearDown() override {
        // The credentials are not part of the fixture, so the password would otherwise remain for
        // later tests.
        credentials().clear();
        PdfWindowFixture::TearDown();
    }

    RestServer rest;
    const std::string path = "/api/qfleet/warranty/claim/7/print/claim";
};

} // namespace

TEST_F(NetApiPdf, FetchesWithTheDocumentQueryAndRefetchesOnTheLetterhead) {
    rest.script("GET", path, pdfReply(makePdf(QStringLiteral("Garantie"))));
    settingsStore().set(QStringLiteral("Formulare:PrefixFilename"), QStringLiteral("X_"));
    PDFPrinter *w = PDFPrinter::create();
    // Letterhead 2 must arrive as __printBriefpapier=1 and the empty language as _printLanguage=0.
    // The last argument is post data, which must not show up in the request body.
    w->openNetApiPdf(QStringLiteral("qfleet/warranty/claim/7/print/claim"),
                     QStringLiteral("Garantieantrag_G-7.pdf"), 2, QString(), false,
                     QStringLiteral("ignored=1"));

    auto requests = rest.requestsTo(path);
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest &r = recorded::at(requests, 0);
    EXPECT_EQ(r.method, "GET") << "post data is kept, not sent";
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(r.queryValue("_ZTlanguage_"), "de");
    EXPECT_EQ(r.queryValue("__printBriefpapier"), "1");
    EXPECT_EQ(r.queryValue("_printLanguage"), "0");
    // The order of the parameters is checked in the raw target, since looking up values by name
    // would not reveal it.
    const std::string t = r.rawTarget;
    EXPECT_LT(t.find("_ZTlanguage_="), t.find("__printBriefpapier="));
    EXPECT_LT(t.find("__printBriefpapier="), t.find("_tst_="));
    EXPECT_LT(t.find("_tst_="), t.find("_printLanguage="));
    const QString first = w->shownFile();
    EXPECT_EQ(QFileInfo(first).fileName(), "X_Garantieantrag_G-7.pdf");
    EXPECT_TRUE(w->briefpapier()->isChecked());

    // The click clears the box and fetches the document again with the value 0. The window then
    // shows a new file, and the one shown before is deleted from disk.
    w->briefpapier()->click();
    requests = rest.requestsTo(path);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(recorded::at(requests, 1).queryValue("__printBriefpapier"), "0");
    EXPECT_NE(w->shownFile(), first);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(NetApiPdf, FailedDownloadIsReportedAndShowsNothing) {
    // Status 500 with a JSON body stands for a document the server could not produce.
    rest.script("GET", path, RestServer::Reply{500, "{}", "application/json", {}});
    PDFPrinter *w = PDFPrinter::create();
    w->openNetApiPdf(QStringLiteral("qfleet/warranty/claim/7/print/claim"),
                     QStringLiteral("Garantieantrag_G-7.pdf"), 2);
    EXPECT_TRUE(w->shownFile().isEmpty());
    // Stops here if no message came, because back() needs at least one entry.
    ASSERT_FALSE(answers.asked().empty());
    EXPECT_EQ(answers.asked().back().text, "Bei der Erzeugung der Vorschau trat ein Fehler auf.");
    EXPECT_EQ(answers.asked().back().title, "Fehler");
}
