/*
 * Follows a printed document from its ids to the PDF on screen. A Druckmodul routine takes ids
 * from an open list window or from its arguments, checks them and sends one request; the service
 * in the fixture records it and answers with a PDF, which opens in a window of its own. The tests
 * then read the recorded request, the window's file name and letterhead, and the messages shown to
 * the user. Invoice list and toll trips carry their ids in a form body, while invoice trips and
 * booking pre-run put theirs in the query of a GET. A refused id stops the routine before anything
 * is sent.
 */
#include "druckmodulfixture.h"

#include "platform/widgets/formcontrols.h"

#include <QCheckBox>
#include <QTreeWidget>

namespace {

// List documents post their ids: the PDFs come by form post, no data request.
class ListDocuments : public DruckmodulFixture {
protected:
    // The answers must be registered before a test body runs, since each routine sends its request
    // at once. Module and action together choose the answer, so the two MautController documents
    // need an entry each.
    void SetUp() override {
        DruckmodulFixture::SetUp();
        posts.on(QStringLiteral("RechnungController"), QStringLiteral("doPrintRechnungslist"),
                 makePdf(QStringLiteral("Liste")));
        posts.on(QStringLiteral("MautController"), QStringLiteral("doPrintEinzelfahrten"),
                 makePdf(QStringLiteral("Maut")));
        posts.on(QStringLiteral("MautController"), QStringLiteral("doPrintRechnungEinzelfahrten"),
                 makePdf(QStringLiteral("Maut")));
        posts.on(QStringLiteral("BuchhaltungController"), QStringLiteral("doPrintBuchungsVorlauf"),
                 makePdf(QStringLiteral("Vorlauf")));
    }
    // Built anew with the fixture for each test, so a test can expect absolute request counts such
    // as 1 and 2.
    PdfService posts{server, true};

    // A query may hold the same name more than once. The values come back in the order equal_range
    // yields them, and callers compare that order too, as with "de" before "0" for _printLanguage.
    static std::vector<std::string> values(const RecordedRequest &r, const std::string &name) {
        std::vector<std::string> out;
        const auto [from, to] = r.query.equal_range(name);
        for (auto it = from; it != to; ++it)
            out.push_back(it->second);
        return out;
    }
    // The form field of a posted body.
    static bool posted(const RecordedRequest &r, const QByteArray &name, const QByteArray &value) {
        // The blank line before the value and the line break after it pin both ends: a posted
        // "11;13;14" does not match "11;13". An empty value matches only a field that was sent
        // with nothing in it.
        return r.body.contains("name=\"" + name + "\"\r\n\r\n" + value + "\r\n");
    }
};

// The caller owns the window, and the window owns the list and its items. Routines such as
// druckRechnungsliste get no pointer to it and depend on the object names set here, so it must
// stay alive until they return.
std::unique_ptr<QWidget> invoiceWindow(const QStringList &tags, const QList<int> &selected) {
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("Rechnungen"));
    auto *list = new QTreeWidget(window.get());
    list->setObjectName(QStringLiteral("ListView1"));
    // Several rows have to be selected at the same time, as in {0, 2}.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const QString &tag : tags) {
        auto *item = new QTreeWidgetItem(list, {tag});
        setItemTag(item, tag);
    }
    // Row numbers count from zero and must exist: topLevelItem returns null for a row outside the
    // list.
    for (int row : selected)
        list->topLevelItem(row)->setSelected(true);
    return window;
}

} // namespace

TEST(InvoiceIds, SelectedRowsOrAllOfThem) {
    struct Case {
        const char *name;
        QStringList tags;
        QList<int> selected;
        QString ids;
    };
    // Case names count rows from one, the selection from zero. Selecting {2, 0} still gives
    // "11;13", so the ids follow the order of the list and not that of the selection. The "x" in
    // the last case does no harm because its row is not selected and only the rows to be printed
    // are checked.
    const Case cases[] = {
        {"none selected", {"11", "12", "13"}, {}, "11;12;13"},
        {"rows 1 and 3", {"11", "12", "13"}, {2, 0}, "11;13"},
        {"one", {"11", "12", "13"}, {1}, "12"},
        {"empty list", {}, {}, ""},
        {"a tag that is no id among those not printed", {"11", "x", "13"}, {0, 2}, "11;13"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = invoiceWindow(c.tags, c.selected);
        EXPECT_EQ(Druckmodul::invoiceIds(window->findChild<QTreeWidget *>()), c.ids);
    }
    // No list counts as an empty one: the result holds an empty text and is not a refusal, which
    // would be a result without a value.
    EXPECT_EQ(Druckmodul::invoiceIds(nullptr), QString());
}

// Tags and ids come from the server's rows: only positive whole numbers go
// into a request; anything else sends nothing at all.
TEST(InvoiceIds, ATagThatIsNoIdRefusesTheList) {
    // Nothing is selected, so both rows are taken and the bad second tag refuses the good "11" as
    // well. The last tag has twenty digits and is larger than a 64-bit integer can hold.
    for (const char *tag : {"12;13", "-4", "", "12a", "1e3", "99999999999999999999"}) {
        SCOPED_TRACE(tag);
        auto window = invoiceWindow({"11", QString::fromUtf8(tag)}, {});
        EXPECT_FALSE(Druckmodul::invoiceIds(window->findChild<QTreeWidget *>()).has_value());
    }
    for (const char *list : {"4;-5;6;", "4;5a;", "4;0;"}) {
        SCOPED_TRACE(list);
        EXPECT_FALSE(Druckmodul::checkedIdList(QString::fromUtf8(list)).has_value());
    }
    // The blank before the 5 is dropped, while the separator at the end stays.
    EXPECT_EQ(Druckmodul::checkedIdList(QStringLiteral("4; 5;6;")), QStringLiteral("4;5;6;"));
}

TEST_F(ListDocuments, IdsThatAreNoIdsSendNothing) {
    // With no selection both rows would be printed, so the second tag is reached.
    auto window = invoiceWindow({"11", "12 OR 1=1"}, {});
    Druckmodul::druckRechnungsliste(0, 0);
    Druckmodul::druckEinzelfahrten(QStringLiteral("4;5';6;"), 0);
    Druckmodul::druckRechnungEinzelfahrten(QStringLiteral("77&id=1"), QStringLiteral("R 1"));
    Druckmodul::druckBuchungsvorlauf(QStringLiteral("-3"), 1);
    EXPECT_EQ(posts.count(), 0u);
    EXPECT_TRUE(pdfWindows().empty());
    // Each refusal tells the user which value it could not print.
    const std::vector<QString> texts = answers.texts();
    // Stops here if a message is missing, because the loop below indexes four texts.
    ASSERT_EQ(texts.size(), 4u);
    // In the order of the calls above. From "4;5';6;" the message quotes only the entry at fault,
    // not the whole list.
    const char *values[] = {"\"12 OR 1=1\"", "\"5'\"", "\"77&id=1\"", "\"-3\""};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(texts[i].startsWith(u"Die Nummer des gewählten Eintrags ist ungültig."))
            << texts[i].toStdString();
        EXPECT_TRUE(texts[i].endsWith(QString::fromUtf8(values[i]))) << texts[i].toStdString();
    }
}

TEST_F(ListDocuments, InvoiceListPostsTheSelectedIds) {
    auto window = invoiceWindow({"11", "12", "13"}, {0, 2});
    Druckmodul::druckRechnungsliste(0, 0);
    ASSERT_EQ(posts.count(), 1u);
    // Module and action travel in the query even for a POST; the ids are in the body.
    const RecordedRequest r = posts.last();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.queryValue("module"), "RechnungController");
    EXPECT_EQ(r.queryValue("action"), "doPrintRechnungslist");
    EXPECT_EQ(values(r, "_printLanguage"), (std::vector<std::string>{"de", "0"}))
        << "the routine's code, then the window's own index";
    EXPECT_TRUE(posted(r, "id_rechnungen", "11;13"));
    ASSERT_EQ(pdfWindows().size(), 1u);
    EXPECT_EQ(pdfWindows().front()->storedFileName(), "Rechnungsliste.pdf");
    EXPECT_FALSE(pdfWindows().front()->letterheadShown());
}

// The posted ids by the list window: all rows when none is selected, the
// bare field name for an empty list or no open list window.
TEST_F(ListDocuments, InvoiceListPostsWhatTheWindowShows) {
    struct Case {
        const char *name;
        bool window;
        QStringList tags;
        QList<int> selected;
        QByteArray posted;
    };
    const Case cases[] = {
        {"none selected", true, {"11", "12", "13"}, {}, "11;12;13"},
        {"empty list", true, {}, {}, ""},
        {"no list window", false, {}, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The window dies at the end of each pass, so the last case really runs without an open
        // list window.
        const auto window = c.window ? invoiceWindow(c.tags, c.selected) : nullptr;
        // Requests add up over the cases, so each one is measured against the count before it.
        const size_t before = posts.count();
        Druckmodul::druckRechnungsliste(0, 0);
        ASSERT_EQ(posts.count(), before + 1);
        EXPECT_EQ(posts.last().method, "POST");
        EXPECT_TRUE(posted(posts.last(), "id_rechnungen", c.posted))
            << posts.last().body.toStdString();
    }
    for (PDFPrinter *w : pdfWindows())
        EXPECT_FALSE(w->shownFile().isEmpty()) << "the posted document is on screen";
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(ListDocuments, TollTripsKeepTheirTrailingSeparator) {
    Druckmodul::druckEinzelfahrten(QStringLiteral("4;5;6;"), 0);
    ASSERT_EQ(posts.count(), 1u);
    // Invoice ids are joined without a separator at the end, but this list is passed on with the
    // one it came with.
    EXPECT_TRUE(posted(posts.last(), "id_einzelfahrten", "4;5;6;"));
    EXPECT_EQ(pdfWindows().front()->storedFileName(), "Einzelfahrten.pdf");
}

TEST_F(ListDocuments, InvoiceTripsAndBookingPreRunByPlainDownload) {
    // The language sets both _printLanguage values: "nl" goes with index 4, where the German
    // invoice list has "de" and 0.
    Druckmodul::druckRechnungEinzelfahrten(77, QStringLiteral("R 2024/17"), QStringLiteral("nl"));
    ASSERT_EQ(posts.count(), 1u);
    EXPECT_EQ(posts.last().method, "GET");
    EXPECT_EQ(posts.last().queryValue("id_rechnung"), "77");
    EXPECT_EQ(values(posts.last(), "_printLanguage"), (std::vector<std::string>{"nl", "4"}));
    // The whole name becomes a safe file name, the invoice number's slash included.
    EXPECT_EQ(pdfWindows().back()->storedFileName(), "Einzelfahrten_Rechnung_R_2024_17.pdf");

    // The second argument asks for the letterhead: it appears as _printBriefpapier in the request
    // and as a ticked box in the window.
    Druckmodul::druckBuchungsvorlauf(QStringLiteral(" 9 "), 1);
    ASSERT_EQ(posts.count(), 2u);
    EXPECT_EQ(posts.last().method, "GET");
    EXPECT_EQ(posts.last().queryValue("id"), "9") << "the id as a number";
    EXPECT_EQ(posts.last().queryValue("_printBriefpapier"), "1");
    PDFPrinter *w = nullptr;
    // The window of the first document is still open, so this one is picked by its file name and
    // not by its position.
    for (PDFPrinter *p : pdfWindows())
        if (p->storedFileName().startsWith(u"Vorlauf"))
            w = p;
    ASSERT_TRUE(w);
    EXPECT_EQ(w->storedFileName(), "Vorlauf_9.pdf");
    EXPECT_TRUE(w->letterheadShown());
    EXPECT_TRUE(w->briefpapier()->isChecked());
    // The PDF comes finished from the server, so the print engine has no part in it.
    EXPECT_TRUE(engine->calls.isEmpty());
    EXPECT_FALSE(w->shownFile().isEmpty());
    EXPECT_TRUE(answers.asked().empty());
}
