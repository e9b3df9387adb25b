// The goods receipt: article rows, header, save bodies, list and import over
// the wire.

#include "aftersales_fixture.h"
#include "core/jsonbag.h"
#include "core/today.h"
#include "distribution/aftersales/articlerow.h"
#include "distribution/aftersales/wareneingang.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/numberedit.h"
#include "support/recorded.h"
#include "support/testfiles.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The ids are one higher than the positions: combo index 0 is warehouse 1, index 1 is warehouse 2.
// The tests choose by index and compare the sent warehouseId with the id.
const char *kWarehouses = R"([{"id":1,"label":"Morvane"},{"id":2,"label":"Galvik"}])";
// The row's own id 901 differs from its part id 101, so a save that mixes up the two is noticed.
// "note" is a member that the save must send back although no test types it.
const char *kReceipt = R"({"id":12,"deliveryBill":"LS-77","date":"2026-12-10",
  "supplier":{"id":5,"company":"Teile Nord"},"note":"vom Server",
  "items":[{"id":901,"sparepart":{"id":101,"plovex":"PX-21707132","label":"Ölfilter"},
            "quantity":4,"warehouse":{"id":2},"orderNumber":"B-1","deliveryNumber":"L-1"}]})";

const QColor kLightRed(255, 192, 192);

// Answers the window's requests with prepared replies and reads back what it sent. The REST paths
// go through reply() and requestsTo(), the supplier through service, and messages to the user are
// collected in answers. A reply has to be registered before the step that asks for it.
class ReceiptTest : public AfterSalesTest {
protected:
    // The warehouse list is registered here, before a test can open a window, so that the rows
    // have warehouses to choose from.
    void SetUp() override {
        AfterSalesTest::SetUp();
        reply("GET", "qfleet/warehouse", kWarehouses);
    }
    Wareneingang *window() { return open<Wareneingang>("Wareneingang"); }
    // The window shows receipt 12 with its single row. The reply is in place before showReceipt
    // asks for it.
    Wareneingang *loaded() {
        reply("GET", "qfleet/warehouse/stockreceipt/12", kReceipt);
        auto *w = window();
        w->showReceipt(12);
        return w;
    }
    // Marks are read from the Base role, the background colour of an input field.
    static QColor base(QWidget *w) { return w->palette().color(QPalette::Base); }
    // A row that passes once its part is looked up.
    static ArticleRow *typedRow(Wareneingang *w, const QString &part, const QString &quantity,
                                int warehouse) {
        ArticleRow *row = w->addArticleRow();
        row->article->setText(part);
        row->quantity->setText(quantity);
        // Index -1 leaves the combo without a selection, which stands for a missing warehouse.
        row->warehouse->setCurrentIndex(warehouse);
        return row;
    }
    // The name comes from the service call, the id from the argument: the field shows "Teile Nord"
    // and keeps "5" as its tag, which is later sent as supplierId. The answer must be set up
    // before setLieferant asks.
    void supplier(Wareneingang *w) {
        service.on("LieferantController", "getLieferant",
                   ztreply::rows({{{"firma", "Teile Nord"}}}));
        w->setLieferant("5");
    }
    // The list and the first save share one path and differ only in the method, so the GET
    // requests are dropped to count saves alone.
    std::vector<RecordedRequest> writes(const std::string &path) const {
        std::vector<RecordedRequest> out;
        for (const RecordedRequest &r : requestsTo(path))
            if (r.method != "GET")
                out.push_back(r);
        return out;
    }
};

// Runs the row check over a table of inputs and compares the result, the lookup request, the
// resolved part and the colour of the three fields.
TEST_F(ReceiptTest, CheckArticleRow) {
    struct Case {
        const char *name;
        QString part, quantity;
        int warehouse;
        // "" and "[]" differ: the first means that the part number is refused without asking, the
        // second that the server was asked and knows no such part.
        std::string reply; // empty: no request expected
        bool passes;
        QString tag; // the resolved part id
        bool quantityRed, warehouseRed, partRed;
    };
    // "PX-12" has five characters and is not looked up, "PX-123" has six and is. For "PX 123" the
    // server offers "PX-1234" and "px123". Only the second is equal once case, blanks and hyphens
    // are ignored, so id 6 is taken although it is not the first in the list.
    const std::vector<Case> cases = {
        {"5 characters", "PX-12", "1", 0, "", false, "", false, false, true},
        {"empty reply", "PX-123", "1", 0, "[]", false, "", false, false, true},
        {"one equal among several", "PX 123", "1", 0,
         R"([{"id":5,"plovex":"PX-1234","label":"A"},{"id":6,"plovex":"px123","label":"B"}])", true,
         "6", false, false, false},
        {"no equal number", "PX-123", "1", 0, R"([{"id":5,"plovex":"PX-1234","label":"A"}])", false,
         "", false, false, true},
        {"quantity empty", "PX-123", "", 0, R"([{"id":7,"plovex":"PX-123","label":"C"}])", false,
         "7", true, false, false},
        {"quantity 0", "PX-123", "0", 0, R"([{"id":7,"plovex":"PX-123","label":"C"}])", false, "7",
         true, false, false},
        {"quantity -1", "PX-123", "-1", 0, R"([{"id":7,"plovex":"PX-123","label":"C"}])", false,
         "7", true, false, false},
        {"quantity 1", "PX-123", "1", 1, R"([{"id":7,"plovex":"PX-123","label":"C"}])", true, "7",
         false, false, false},
        {"no warehouse, part still resolved", "PX-123", "2", -1,
         R"([{"id":7,"plovex":"PX-123","label":"C"}])", false, "7", false, true, false},
        // Every step marks its own field, also when an earlier one failed.
        {"all three faulty", "PX-12", "", -1, "", false, "", true, true, true},
        {"quantity and warehouse faulty, part looked up", "PX-123", "0", -1,
         R"([{"id":7,"plovex":"PX-123","label":"C"}])", false, "7", true, true, false},
        {"quantity faulty, part unknown", "PX-123", "-2", 0, "[]", false, "", true, false, true},
    };
    auto *w = window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new receipt and an empty request log keep the cases apart. Otherwise the lookup of an
        // earlier case would be counted in this one.
        w->newReceipt();
        rest.server().clearRequests();
        if (!c.reply.empty())
            reply("GET", "qfleet/spareparts", c.reply);
        ArticleRow *row = typedRow(w, c.part, c.quantity, c.warehouse);
        EXPECT_EQ(w->checkArticleRow(row), c.passes);
        const auto lookups = requestsTo("qfleet/spareparts");
        // The count shows both that a short number causes no request and that a longer one is
        // asked for just once per check.
        EXPECT_EQ(lookups.size(), c.reply.empty() ? 0u : 1u);
        // The filter carries the number as typed, "PX 123" with its blank; the comparison that
        // ignores such differences comes after the reply.
        if (!lookups.empty())
            EXPECT_EQ(recorded::at(lookups, 0).queryValue("filter[plovex]"), c.part.toStdString());
        // The tag does not depend on the row passing: with an empty quantity the check fails, yet
        // part 7 is resolved and kept.
        EXPECT_EQ(controlTag(row->article), c.tag);
        EXPECT_EQ(base(row->article) == kLightRed, c.partRed);
        // A resolved part locks its number, so the text can't drift away from the id in the tag.
        // An unresolved one stays open for correction.
        EXPECT_EQ(row->article->isReadOnly(), !c.tag.isEmpty());
        EXPECT_EQ(base(row->quantity) == kLightRed, c.quantityRed);
        EXPECT_EQ(base(row->warehouse) == kLightRed, c.warehouseRed);
    }
}

// A quantity that could be two numbers is not only marked: the message
// names both readings, at the row's check and at the save, and nothing is sent.
TEST_F(ReceiptTest, AnAmbiguousQuantityIsNamedWithBothReadings) {
    auto *w = window();
    supplier(w);
    // The point may group thousands or mark decimals: "1.000" reads as 1000 or 1, "2.500" as 2500
    // or 2.5.
    for (const char *typed : {"1.000", "2.500"}) {
        SCOPED_TRACE(typed);
        w->newReceipt();
        // newReceipt empties the header, so the supplier has to be set again in each round.
        supplier(w);
        reply("GET", "qfleet/spareparts", R"([{"id":7,"plovex":"PX-123","label":"C"}])");
        ArticleRow *row = typedRow(w, "PX-123", typed, 0);
        // Cleared so that the single message counted below comes from this check and not from an
        // earlier step.
        answers.clear();
        EXPECT_FALSE(w->checkArticleRow(row));
        EXPECT_EQ(base(row->quantity), kLightRed);
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_TRUE(answers.asked()[0].text.contains(QStringLiteral("„%1“").arg(typed)));
        EXPECT_TRUE(answers.asked()[0].text.contains(u" oder "));
        answers.clear();
        rest.server().clearRequests();
        // The date is empty too after newReceipt, but the one message shown still names the two
        // readings and not the missing data.
        EXPECT_FALSE(w->saveReceipt());
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_TRUE(answers.asked()[0].text.contains(u" oder "));
        EXPECT_TRUE(requestsTo("qfleet/warehouse/stockreceipt").empty());
    }
    w->newReceipt();
    reply("GET", "qfleet/spareparts", R"([{"id":7,"plovex":"PX-123","label":"C"}])");
    answers.clear();
    // The comma settles the reading: in "1.000,00" the point can only group thousands, so the row
    // passes without a question.
    EXPECT_TRUE(w->checkArticleRow(typedRow(w, "PX-123", "1.000,00", 0)));
    EXPECT_TRUE(answers.asked().empty());
}

// Follows one receipt through its life: typed and posted, read back from the server, changed,
// refused once and then put. The bodies are compared down to the order of their keys.
TEST_F(ReceiptTest, FirstSavePostsThenALoadedReceiptPutsItsMembers) {
    auto *w = window();
    // A window just opened proposes today's date. newReceipt, in contrast, leaves the date empty,
    // which the header test relies on.
    EXPECT_EQ(control<QLineEdit>(w, "deliveryDate")->text(), today().toString("yyyy-MM-dd"));
    for (const char *key : {"notes", "documents", "remind"})
        EXPECT_FALSE(w->findChild<QAction *>(key)->isEnabled());
    EXPECT_TRUE(w->findChild<QAction *>("addArticle")->isEnabled());
    supplier(w);
    reply("GET", "qfleet/spareparts", R"([{"id":101,"plovex":"PX-21707132","label":"Ölfilter"}])");
    ArticleRow *row = typedRow(w, "PX-21707132", "3", 1);
    row->orderNumber->setText("B-9");
    // The POST answers with nothing but the new id. The window then fetches receipt 12 by that id,
    // so both replies must be ready before the save.
    reply("POST", "qfleet/warehouse/stockreceipt", R"({"id":12})");
    reply("GET", "qfleet/warehouse/stockreceipt/12", kReceipt);
    ASSERT_TRUE(w->saveReceipt());
    auto posts = writes("qfleet/warehouse/stockreceipt");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(recorded::at(posts, 0).method, "POST");
    EXPECT_EQ(keysInOrder(recorded::at(posts, 0).body),
              QStringList({"deliveryBill", "date", "supplierId", "items"}));
    // Compared as text to fix the types as well: sparepartId goes out as a string, quantity and
    // warehouseId as numbers. The section runs to the end of the body, hence the last brace, which
    // closes the outer object.
    EXPECT_EQ(QString::fromUtf8(recorded::at(posts, 0).body).section(R"("items":)", 1),
              R"([{"sparepartId":"101","quantity":3,"warehouseId":2,"orderNumber":"B-9",)"
              R"("deliveryNumber":""}]})");
    EXPECT_EQ(body(recorded::at(posts, 0))["deliveryBill"], ""); // not required
    EXPECT_EQ(body(recorded::at(posts, 0))["supplierId"], "5");
    // Shown again as stored: locked rows, the pages available.
    EXPECT_EQ(control<QLineEdit>(w, "deliveryBill")->text(), "LS-77");
    ASSERT_EQ(w->rows().size(), 1u);
    // A stored row locks its quantity, while its warehouse can still be changed, as the next step
    // does.
    EXPECT_FALSE(w->rows()[0]->quantity->isEnabled());
    EXPECT_TRUE(w->rows()[0]->saveButton->isHidden());
    EXPECT_TRUE(w->findChild<QAction *>("notes")->isEnabled());

    // The loaded receipt: PUT with the server's members, supplierId and items last.
    w->rows()[0]->warehouse->setCurrentIndex(0);
    // The refused save comes first, and the reply registered after it for the same path takes its
    // place for the second try.
    reply("PUT", "qfleet/warehouse/stockreceipt/12", R"({"message":"Lager gesperrt"})", 422);
    EXPECT_FALSE(w->saveReceipt());
    reply("PUT", "qfleet/warehouse/stockreceipt/12", R"({"id":12})");
    ASSERT_TRUE(w->saveReceipt());
    const auto puts = writes("qfleet/warehouse/stockreceipt/12");
    ASSERT_EQ(puts.size(), 2u);
    for (const RecordedRequest &p : puts)
        EXPECT_EQ(p.method, "PUT");
    // Members the form doesn't write, such as "note", keep the server's order. deliveryBill and
    // date move behind them, then supplierId and items follow. The "supplier" object is sent back
    // along with supplierId.
    EXPECT_EQ(
        keysInOrder(recorded::at(puts, 1).body),
        QStringList({"id", "supplier", "note", "deliveryBill", "date", "supplierId", "items"}));
    EXPECT_EQ(recorded::at(puts, 0).body,
              recorded::at(puts, 1).body); // the refused save changed nothing
    // The row keeps its id 901, so it is sent as the stored row and not as a new one. Only the
    // warehouse differs from the loaded data, 1 in place of 2.
    const QJsonObject item = body(recorded::at(puts, 1))["items"].toArray()[0].toObject();
    EXPECT_EQ(item["id"], "901");
    EXPECT_EQ(item["sparepartId"], "101");
    EXPECT_EQ(item["warehouseId"].toInt(), 1);
    EXPECT_TRUE(item["warehouseId"].isDouble());
    EXPECT_EQ(item["quantity"].toInt(), 4);
}

TEST_F(ReceiptTest, HeaderChecksAndSupplier) {
    const QString missing =
        QStringLiteral("Es sind nicht alle Daten erfasst. Bitte prüfen Sie Ihre Eingaben.");
    auto *w = window();
    // No rows, no supplier.
    EXPECT_FALSE(w->saveReceipt());
    // Missing rows and a missing supplier lead to one common message, not to one each.
    EXPECT_EQ(answers.texts(), std::vector<QString>({missing}));
    EXPECT_EQ(base(control<QLineEdit>(w, "lieferant")), kLightRed);
    // The date still holds the proposal of the fresh window, so it is not marked.
    EXPECT_NE(base(control<QLineEdit>(w, "deliveryDate")), kLightRed);
    // No date.
    w->newReceipt();
    // Now the supplier is there and the date is empty, so the mark has to change fields.
    supplier(w);
    EXPECT_EQ(control<QLineEdit>(w, "lieferant")->text(), "Teile Nord");
    answers.clear();
    EXPECT_FALSE(w->saveReceipt());
    EXPECT_EQ(base(control<QLineEdit>(w, "deliveryDate")), kLightRed);
    // An accepted field shows light yellow again; it is not enough that the red is gone.
    EXPECT_EQ(base(control<QLineEdit>(w, "lieferant")), forms::kLightYellow);
    EXPECT_TRUE(writes("qfleet/warehouse/stockreceipt").empty());
    // A cancelled calendar keeps the date; a chosen one is written.
    calendarAnswers(QDate(2026, 12, 18));
    // The click opens the calendar, so its answer has to be set beforehand.
    control<QToolButton>(w, "btnDeliveryDate")->click();
    EXPECT_EQ(control<QLineEdit>(w, "deliveryDate")->text(), "2026-12-18");
    calendarAnswers(std::nullopt);
    control<QToolButton>(w, "btnDeliveryDate")->click();
    EXPECT_EQ(control<QLineEdit>(w, "deliveryDate")->text(), "2026-12-18");
    // setLieferant with 0 or less changes nothing and asks nothing.
    const size_t asked = service.requests().size();
    // "x" is no number and is treated like 0. The tag "5" from the earlier choice must outlast all
    // three calls.
    for (const char *id : {"0", "-3", "x"})
        w->setLieferant(id);
    EXPECT_EQ(service.requests().size(), asked);
    EXPECT_EQ(controlTag(control<QLineEdit>(w, "lieferant")), "5");
}

// Rows are 50 high and rowTop is where the next one goes: the third row stands at 100 and moves
// rowTop to 150.
TEST_F(ReceiptTest, RowsStackScrollAndMoveUp) {
    auto *w = window();
    std::vector<ArticleRow *> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(w->addArticleRow());
        EXPECT_EQ(w->rowTop(), 50 * (i + 1));
        EXPECT_EQ(rows.back()->y(), 50 * i);
    }
    // The last row is not confirmed yet, so the action is disabled. addArticleRow itself doesn't
    // look at this, which is how the loop could add three rows in a go.
    EXPECT_TRUE(w->rowPending());
    EXPECT_FALSE(w->findChild<QAction *>("addArticle")->isEnabled());
    // Both lines fit in the row at the height their text needs, under the column labels.
    settle();
    const ArticleRow *first = rows[0];
    for (const QWidget *c : std::initializer_list<const QWidget *>{
             first->article, first->warehouse, first->quantity, first->description}) {
        // Below its size hint a field would cut off its text; beyond kHeight it would reach into
        // the next row.
        EXPECT_GE(c->height(), c->sizeHint().height()) << c->objectName().toStdString();
        EXPECT_LE(c->geometry().bottom(), ArticleRow::kHeight) << c->objectName().toStdString();
    }
    EXPECT_EQ(first->article->x(), 8);
    EXPECT_EQ(first->warehouse->x(), 120);
    EXPECT_EQ(first->quantity->x(), 400);
    EXPECT_EQ(first->description->x(), 8);
    EXPECT_GT(first->description->y(), first->article->geometry().bottom());
    // Removing the top row moves the others up by 50 and ends the pending state. Neither rows[0]
    // nor first is used after this click.
    rows[0]->deleteButton->click();
    settle();
    EXPECT_EQ(rows[1]->y(), 0);
    EXPECT_EQ(rows[2]->y(), 50);
    EXPECT_EQ(w->rowTop(), 100);
    EXPECT_FALSE(w->rowPending());
    ArticleRow *next = w->addArticleRow();
    EXPECT_EQ(next->y(), 100);
    // Three rows are standing, but the count includes the deleted one.
    EXPECT_EQ(w->rowCount(), 4); // indexes are not reused
    // Past the frame's inner height the scroll bar opens and never shrinks.
    while (w->rowTop() <= w->innerHeight())
        w->addArticleRow();
    // The maximum is the part of the rows that doesn't fit. With an inner height of 320, for
    // example, the loop would stop at rowTop 350 and the maximum would be 30.
    EXPECT_TRUE(w->scrollBar()->isEnabled());
    EXPECT_EQ(w->scrollBar()->maximum(), w->rowTop() - w->innerHeight());
    w->addArticleRow();
    const int max = w->scrollBar()->maximum();
    EXPECT_EQ(max, w->rowTop() - w->innerHeight());
    w->rows().back()->deleteButton->click();
    settle();
    EXPECT_EQ(w->scrollBar()->maximum(), max);
    // A scroll bar limits its value to the maximum. That is at least 51 here, 1 from the loop and
    // 50 from the extra row, so 30 is taken as it is. The content moves up by the same amount.
    w->scrollBar()->setValue(30);
    EXPECT_EQ(w->findChild<QWidget *>("picContent")->y(), -30);
}

// Checks the labels against the fields of a real row, as label and column are laid out separately
// and must still agree after a change of size or font.
TEST_F(ReceiptTest, ColumnLabelsStayWholeOverTheirColumnsInALargerWindowAndFont) {
    auto *w = window();
    ArticleRow *row = w->addArticleRow();
    auto *grid = w->findChild<QFrame *>("picContainer");
    // Font and size are kept from the start, so that each case is worked out from the design.
    // Growing from the current size would add the 640 of the second case again in the third.
    const QFont designed = w->font();
    const QSize designedSize = w->size();
    struct Case {
        const char *name;
        double fontScale;
        QSize grownBy;
    } const cases[] = {
        {"designed", 1.0, {0, 0}},
        {"larger window", 1.0, {640, 400}},
        {"larger window and font", 1.4, {640, 400}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFont font = designed;
        font.setPointSizeF(designed.pointSizeF() * c.fontScale);
        w->setFont(font);
        QWidget *frame = w->parentWidget() ? w->parentWidget() : w;
        // The frame's own margin is added to the wanted window size. A frame of 820 x 640 around a
        // window of 800 x 600 becomes 1460 x 1040 when grown by 640 x 400. Without a parent the
        // first two terms cancel out.
        frame->resize(frame->size() - w->size() + designedSize + c.grownBy);
        QCoreApplication::processEvents(); // the layouts answer the font change
        const std::pair<const char *, QWidget *> columns[] = {{"PLOVEX", row->article},
                                                              {"Lager", row->warehouse},
                                                              {"Bestell-Nr.", row->orderNumber},
                                                              {"Lieferung", row->shipment},
                                                              {"Anzahl", row->quantity}};
        for (const auto &[text, column] : columns) {
            SCOPED_TRACE(text);
            // The labels are found by their text. If several carried the same one, the last would
            // be taken.
            QLabel *label = nullptr;
            for (QLabel *l : w->findChildren<QLabel *>())
                if (l->text() == QLatin1String(text))
                    label = l;
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->isVisible());
            // Over the column's left edge, as far in as the rows stand in their frame.
            EXPECT_EQ(label->mapTo(w, QPoint(0, 0)).x() + grid->contentsRect().left(),
                      column->mapTo(w, QPoint(0, 0)).x());
            // Measured with the label's current font, so at scale 1.4 the label must have grown
            // along with its text.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            EXPECT_GE(label->height(), label->sizeHint().height());
            // The bottom edge of the label may touch the top of the grid but not overlap it. Both
            // are mapped to the window because they can have different parents.
            EXPECT_LE(label->mapTo(w, QPoint(0, label->height())).y(),
                      grid->mapTo(w, QPoint(0, 0)).y());
        }
    }
}

// Enter and '+' both run the row check, including the part lookup. Enter stops there, while '+'
// goes on to a new row if the check passed.
TEST_F(ReceiptTest, PlusConfirmsAndAddsEnterOnlyConfirms) {
    reply("GET", "qfleet/spareparts", R"([{"id":7,"plovex":"PX-123456","label":"C"}])");
    auto *w = window();
    ArticleRow *row = typedRow(w, "PX-123456", "1", 0);
    QTest::keyClick(row->article, Qt::Key_Return);
    EXPECT_FALSE(w->rowPending());
    EXPECT_EQ(w->rows().size(), 1u);
    // A confirmed row has no more use for its save button, so the hidden button is the visible
    // sign of it.
    EXPECT_TRUE(row->saveButton->isHidden());
    ArticleRow *second = typedRow(w, "PX-123456", "2", 1);
    // Two rows become three: the second is confirmed and an empty one follows at 2 x 50 = 100,
    // with the cursor in its part number.
    QTest::keyClick(second->quantity, Qt::Key_Plus);
    ASSERT_EQ(w->rows().size(), 3u);
    EXPECT_EQ(w->rows().back()->y(), 100);
    EXPECT_EQ(w->focusWidget(), w->rows().back()->article);
    EXPECT_TRUE(w->rowPending());
    // '+' on a failing pending row adds nothing.
    QTest::keyClick(w->rows().back()->article, Qt::Key_Plus);
    // The third row is still empty and fails its check, so the count stays at three.
    EXPECT_EQ(w->rows().size(), 3u);
}

// Imports a delivery note over a loaded receipt, then searches the list with and without filters
// and opens an entry that the server no longer has.
TEST_F(ReceiptTest, ImportAndList) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("lieferschein.pdf");
    writeTestFile(pdf, "%PDF-1.4 demo");
    reply("POST", "qfleet/warehouse/stockreceipt/parseDeliveryNote",
          R"([{"plovex":"PX-21707132","quantity":4,"customerOrderNo":"B-1","shipmentOrderNo":"S-9"},
              {"plovex":"PX-85123061","quantity":0,"customerOrderNo":"","shipmentOrderNo":"S-9"}])");
    // Receipt 12 is loaded first, so that the import has a header, a row and a record to replace.
    auto *w = loaded();
    // Cancel sends nothing and stores no folder.
    fileAnswers.push_back(std::nullopt);
    clickTool(w, "import");
    EXPECT_EQ(fileDialogs.at(0).title, "Lieferschein");
    // No folder is stored yet, so the dialog starts in the home folder.
    EXPECT_EQ(fileDialogs.at(0).initialFolder, QDir::homePath());
    EXPECT_TRUE(requestsTo("qfleet/warehouse/stockreceipt/parseDeliveryNote").empty());
    // Getting the default "none" back shows that the setting was not written by the cancelled
    // dialog.
    EXPECT_EQ(getSetting("Options", "PathDeliveryNoteImport", "none"), "none");
    fileAnswers.push_back(pdf);
    clickTool(w, "import");
    const auto posts = requestsTo("qfleet/warehouse/stockreceipt/parseDeliveryNote");
    ASSERT_EQ(posts.size(), 1u);
    // The upload is split at the boundary of the sending class. The file must arrive as the only
    // part, with its bytes unchanged.
    const auto parts =
        parseRestMultipart(recorded::at(posts, 0).body, QByteArray(ZTNetConsumer::Boundary));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "pdf");
    EXPECT_EQ(parts[0].value, "%PDF-1.4 demo");
    EXPECT_EQ(getSetting("Options", "PathDeliveryNoteImport"), dir.path());
    // The note supplies rows only. The header of receipt 12 must not stay, or the imported rows
    // would be saved under its supplier and number.
    for (const char *name : {"lieferant", "deliveryBill", "deliveryDate"})
        EXPECT_EQ(control<QLineEdit>(w, name)->text(), "") << name;
    // The record is emptied as well, so the next save can't carry along the id or other members of
    // receipt 12.
    EXPECT_EQ(w->record()->Count(), 0);
    ASSERT_EQ(w->rows().size(), 2u);
    ArticleRow *row = w->rows()[1];
    EXPECT_EQ(row->article->text(), "PX-85123061");
    // The import doesn't resolve the part: the number is filled in, but the tag stays empty until
    // the row is checked.
    EXPECT_EQ(controlTag(row->article), "");
    EXPECT_FALSE(row->article->isReadOnly());
    EXPECT_TRUE(row->quantity->isEnabled()); // a wrongly read 0 can be corrected
    // The note names no warehouse, so none is preselected and the user has to choose.
    EXPECT_EQ(row->warehouse->currentIndex(), -1);
    EXPECT_EQ(row->shipment->text(), "S-9");
    // Imported rows don't count as pending although none of them has been checked yet.
    EXPECT_FALSE(w->rowPending());

    // The list: no parameter when both fields are empty, "Nummer" as text.
    reply("GET", "qfleet/warehouse/stockreceipt",
          R"([{"id":9,"supplier":{"company":"B"},"deliveryBill":"1","date":"2026-12-01"},
              {"id":10,"supplier":{"company":"A"},"deliveryBill":"2","date":"2026-12-02"}])");
    control<QComboBox>(w, "yearselect")->setEditText("");
    clickTool(w, "search");
    EXPECT_TRUE(query(recorded::last(requestsTo("qfleet/warehouse/stockreceipt"))).empty());
    QTreeWidget *list = control<QTreeWidget>(w, "ListView1");
    // The server sends 9 before 10 and the list turns them round. Sorted downwards as text, "9"
    // would have stayed in front.
    EXPECT_EQ(column(list, 0), QStringList({"10", "9"}));
    control<QComboBox>(w, "yearselect")->setEditText("2026");
    control<QLineEdit>(w, "searchDeliveryNumber")->setText("LS 7");
    clickTool(w, "search");
    EXPECT_EQ(query(recorded::last(requestsTo("qfleet/warehouse/stockreceipt"))),
              Query({{"filter[year]", "2026"}, {"filter[number]", "LS 7"}}));
    reply("GET", "qfleet/warehouse/stockreceipt/10", R"({"message":"weg"})", 404);
    answers.clear();
    doubleClickRow(list, 0);
    // Row 0 is receipt 10, whose request is answered with 404.
    EXPECT_EQ(answers.texts().back(), "Der Lieferschein wurde nicht gefunden");
    EXPECT_EQ(answers.asked().back().title, "Nicht gefunden");
}

// A receipt that cannot be opened leaves an empty new receipt: nothing of the
// one shown before stays to be saved again under a new number.
TEST_F(ReceiptTest, AReceiptThatCannotBeOpenedLeavesNothingOfTheOneBefore) {
    struct Case {
        const char *name;
        std::string reply;
        int status;
    };
    // Two of the three replies come with status 200, so the status alone doesn't decide; the reply
    // must be a receipt with an id.
    const Case cases[] = {
        {"not found", R"({"message":"weg"})", 404},
        {"a list instead of a receipt", "[]", 200},
        {"a receipt without its id", R"({"deliveryBill":"LS-99"})", 200},
    };
    reply("GET", "qfleet/warehouse/stockreceipt",
          R"([{"id":12,"supplier":{"company":"Teile Nord"},"deliveryBill":"LS-77"},
              {"id":13,"supplier":{"company":"Teile Süd"},"deliveryBill":"LS-78"}])");
    reply("GET", "qfleet/warehouse/stockreceipt/12", kReceipt);
    reply("GET", "qfleet/spareparts", R"([{"id":101,"plovex":"PX-21707132","label":"Ölfilter"}])");
    auto *w = window();
    clickTool(w, "search");
    QTreeWidget *list = control<QTreeWidget>(w, "ListView1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each round opens the good receipt first. Without it there would be nothing left over to
        // find after the failed one.
        doubleClickRow(list, 0);
        ASSERT_EQ(control<QLineEdit>(w, "deliveryBill")->text(), "LS-77");
        reply("GET", "qfleet/warehouse/stockreceipt/13", c.reply, c.status);
        answers.clear();
        doubleClickRow(list, 1);
        EXPECT_EQ(answers.texts().back(), "Der Lieferschein wurde nicht gefunden");
        for (const char *name : {"lieferant", "deliveryBill", "deliveryDate"})
            EXPECT_EQ(control<QLineEdit>(w, name)->text(), "") << name;
        // The supplier's id sits in the tag and not in the text, so an empty text alone wouldn't
        // prove that it is gone.
        EXPECT_EQ(controlTag(control<QLineEdit>(w, "lieferant")), "");
        EXPECT_TRUE(w->rows().empty());
        for (const char *key : {"notes", "documents", "remind"})
            EXPECT_FALSE(w->findChild<QAction *>(key)->isEnabled()) << key;

        // The user goes on as with a new receipt: a part and a date are not
        // enough, the supplier is asked for.
        clickTool(w, "addArticle");
        ASSERT_EQ(w->rows().size(), 1u);
        ArticleRow *row = w->rows()[0];
        // Typed key by key like a user would, which also needs the fields of the new row to be
        // open for input.
        QTest::keyClicks(row->article, "PX-21707132");
        QTest::keyClicks(row->quantity, "2");
        row->warehouse->setCurrentIndex(0);
        // With a date chosen, the supplier is the only header field left to be marked.
        calendarAnswers(QDate(2026, 12, 19));
        QTest::mouseClick(control<QToolButton>(w, "btnDeliveryDate"), Qt::LeftButton);
        answers.clear();
        clickTool(w, "save");
        EXPECT_EQ(answers.texts(),
                  std::vector<QString>({QStringLiteral(
                      "Es sind nicht alle Daten erfasst. Bitte prüfen Sie Ihre Eingaben.")}));
        EXPECT_EQ(base(control<QLineEdit>(w, "lieferant")), kLightRed);
        // Both ways of saving are ruled out: a new receipt under the common path and a change of
        // receipt 12 under its own.
        EXPECT_TRUE(writes("qfleet/warehouse/stockreceipt").empty());
        EXPECT_TRUE(writes("qfleet/warehouse/stockreceipt/12").empty());
    }
}

// Goes the user's whole way by clicks: import, supplier, date, warehouse, confirming the row and
// saving.
TEST_F(ReceiptTest, UserImportsANoteChoosesSupplierDateAndWarehousesAndSaves) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("ls.pdf");
    writeTestFile(pdf, "%PDF-1.4");
    reply(
        "POST", "qfleet/warehouse/stockreceipt/parseDeliveryNote",
        R"([{"plovex":"PX-21707132","quantity":4,"customerOrderNo":"B-1","shipmentOrderNo":"S-9"}])");
    reply("GET", "qfleet/spareparts", R"([{"id":101,"plovex":"PX-21707132","label":"Ölfilter"}])");
    auto *w = window();
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    fileAnswers.push_back(pdf);
    clickTool(w, "import");
    // Supplier and date come after the import because it empties the header; set earlier, they
    // would be lost.
    service.on("LieferantController", "getLieferant", ztreply::rows({{{"firma", "Teile Nord"}}}));
    w->setLieferant("5");
    calendarAnswers(QDate(2026, 12, 19));
    QTest::mouseClick(control<QToolButton>(w, "btnDeliveryDate"), Qt::LeftButton);
    ArticleRow *row = w->rows().at(0);
    row->warehouse->setCurrentIndex(1);
    // Confirming looks up the part. The note brought only its number, so the description and the
    // id 101 sent below come from this step.
    QTest::mouseClick(row->saveButton, Qt::LeftButton);
    EXPECT_EQ(row->description->text(), "Ölfilter");
    reply("POST", "qfleet/warehouse/stockreceipt", R"({"id":12})");
    reply("GET", "qfleet/warehouse/stockreceipt/12", kReceipt);
    clickTool(w, "save");
    const auto posts = writes("qfleet/warehouse/stockreceipt");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(body(recorded::at(posts, 0))["date"], "2026-12-19");
    EXPECT_EQ(body(recorded::at(posts, 0))["items"].toArray()[0].toObject()["sparepartId"], "101");
    // Nobody typed a delivery number, so "LS-77" can only come from the receipt read back after
    // the save.
    EXPECT_EQ(control<QLineEdit>(w, "deliveryBill")->text(), "LS-77");
}

} // namespace
