/*
 * Calls the PDF window operation by name, as a link in a page does, and checks the request and the
 * windows it leads to. The operations must be registered before the first call, and the registry
 * is emptied before and after so that no other test's entries take part.
 */
#include "pdfwindowfixture.h"

#include "core/windows.h"
#include "net/web/linkarguments.h"

// A server page opens a PDF window through the registry with the five values
// it gives.
TEST_F(PdfWindowFixture, PageLinkOpensANewWindow) {
    windows::clearRegistry();
    PDFPrinter::registerOperations();
    pdfs.on(QStringLiteral("MietvertragController"), QStringLiteral("doPrint"),
            makePdf(QStringLiteral("MV")));
    // The letterhead value arrives as text here, and "2" must still become _printBriefpapier=1 in
    // the request.
    auto args = std::make_shared<LinkArguments>();
    args->set(QStringLiteral("module"), QStringLiteral("MietvertragController"));
    args->set(QStringLiteral("action"), QStringLiteral("doPrint"));
    args->set(QStringLiteral("params"), QStringLiteral("id=5"));
    args->set(QStringLiteral("fileName"), QStringLiteral("Mietvertrag_5.pdf"));
    args->set(QStringLiteral("briefpapier"), QStringLiteral("2"));

    ASSERT_TRUE(windows::call(QStringLiteral("PDFPrinter"),
                              QStringLiteral("openControllerActionPdf"), Variant(args)));
    // The same arguments a second time must fetch again and open a second window, not reuse the
    // first.
    ASSERT_TRUE(windows::call(QStringLiteral("PDFPrinter"),
                              QStringLiteral("openControllerActionPdf"), Variant(args)));

    ASSERT_EQ(pdfs.count(), 2u);
    EXPECT_EQ(pdfs.last().queryValue("id"), "5");
    EXPECT_EQ(pdfs.last().queryValue("_printBriefpapier"), "1");
    const auto windowsShown = haupt->findChildren<PDFPrinter *>();
    ASSERT_EQ(windowsShown.size(), 2) << "every link opens a window of its own";
    EXPECT_EQ(windowsShown.front()->storedFileName(), "Mietvertrag_5.pdf");

    // Anything but the link's values is ignored.
    EXPECT_TRUE(windows::call(QStringLiteral("PDFPrinter"),
                              QStringLiteral("openControllerActionPdf"), Variant("x")));
    // The call with a plain string was accepted, yet the number of windows has to stay at two.
    EXPECT_EQ(haupt->findChildren<PDFPrinter *>().size(), 2);
    windows::clearRegistry();
}
