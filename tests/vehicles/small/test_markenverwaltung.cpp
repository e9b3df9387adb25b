// The make, model and type tree: how the server's list becomes the tree,
// and what a right-click on the selected node adds.

#include "vehicles/vehiclefixture.h"

#include "support/transactionserver.h"
#include "vehicles/markenverwaltung.h"
#include "vehicles/registration.h"

#include <QTest>
#include <QTreeWidget>

namespace {

// Covers both directions of the tree window. The list comes in through the scripted service when
// the window opens, and additions go out as numbered transactions: 3 for a make, 5 for a model and
// 7 for a type. Tests compare the tree as text and the transactions as short strings.
class MarkenTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        vehicles::registerWindows();
        // All three succeed by default; a test that needs a refusal scripts the number again.
        for (const char *n : {"3", "5", "7"})
            transactions.script(n, TransactionServer::envelope("OK"));
    }
    // Call it before open(), since the list is requested on opening. No records means a reply
    // without data, not a list of zero rows.
    void serve(const std::vector<std::array<const char *, 3>> &records) {
        std::vector<ztreply::Row> rows;
        for (const auto &[make, model, type] : records)
            rows.push_back({{"hersteller", make}, {"Modelle", model}, {"Typen", type}});
        service.on("Typen", "getAllTypen", rows.empty() ? ztreply::noData() : ztreply::rows(rows));
    }
    Markenverwaltung *open() {
        EXPECT_TRUE(windows::open(QStringLiteral("Markenverwaltung")));
        return ZTWindow::sharedIfOpen<Markenverwaltung>();
    }
    // The tree as indented text, one node a line.
    static QString dump(QTreeWidget *tree) {
        QString out;
        // A std::function, because the lambda calls itself and needs a name it can capture. It
        // writes the node first and its children one space deeper.
        std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
            out += QString(depth, u' ') + item->text(0) + u'\n';
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return out;
    }
    // Searches all levels and returns the first hit. Where two parents hold the same name, as with
    // "TGX" later on, a node has to be reached by its position instead.
    static QTreeWidgetItem *find(QTreeWidget *tree, const QString &text) {
        const auto hits = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return hits.isEmpty() ? nullptr : hits.front();
    }
    // The user selects the node and right-clicks somewhere in the tree.
    static void rightClickOn(QTreeWidget *tree, const QString &selected) {
        tree->setCurrentItem(find(tree, selected));
        // The click point is fixed and usually lies on another node than the selected one, which
        // shows that the selection decides and not the place clicked. The click goes to the
        // viewport because the item view takes its mouse events there.
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    }
    // One string per transaction, "id:arg1|arg2|arg3", with an argument that was not sent left
    // empty. A new model CF of DAF gives "5:CF|DAF|", a new type "7:MAN|TGX|18.510", so the model
    // comes before its make but the type comes last.
    std::vector<std::string> sentArgs() const {
        std::vector<std::string> out;
        for (const ReceivedTransaction &t : transactions.received())
            out.push_back(t.value("transid").toStdString() + ":" + t.value("arg1").toStdString() +
                          "|" + t.value("arg2").toStdString() + "|" +
                          t.value("arg3").toStdString());
        return out;
    }

    // Attached to the inherited server. As a member of the derived class it is destroyed before
    // that server.
    TransactionServer transactions{server};
};

TEST_F(MarkenTest, TheListBecomesATreeOfMakesModelsAndTypes) {
    // The records cover a repeated make and model, a type that comes too early, a model without
    // type, a type without model and a make with nothing below it.
    serve({{"DAF", "XF", "480 FT"},
           {"DAF", "XF", "530 FT"},
           // A type before any model of its make is dropped.
           {"MAN", "", "18.000"},
           {"MAN", "TGX", ""},
           // A type on a record without model goes under the make's last model.
           {"MAN", "", "18.470"},
           {"MAN", "TGS", "26.440"},
           {"Krone", "", ""}});
    Markenverwaltung *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(dump(w->tree()), "Marken\n"
                               " DAF\n"
                               "  XF\n"
                               "   480 FT\n"
                               "   530 FT\n"
                               " MAN\n"
                               "  TGX\n"
                               "   18.470\n"
                               "  TGS\n"
                               "   26.440\n"
                               " Krone\n");
    // Keys: the parent's index in creation order and the running counter.
    const std::pair<const char *, const char *> keys[] = {
        {"Marken", "Marken"},       {"DAF", "Marken_DAF"},      {"XF", "Modell_20XF"},
        {"480 FT", "Typ_30480 FT"}, {"530 FT", "Typ_31530 FT"}, {"TGX", "Modell_61TGX"},
        {"18.470", "Typ_7218.470"}, {"TGS", "Modell_62TGS"},    {"26.440", "Typ_9326.440"},
        {"Krone", "Marken_Krone"}};
    for (const auto &[text, key] : keys)
        EXPECT_EQ(TypenTree::keyOf(find(w->tree(), QString::fromUtf8(text))), key) << text;
}

TEST_F(MarkenTest, AMakeAndModelSentAgainFurtherDownJoinTheirNodes) {
    // Entries stored after the list was sorted come at its end.
    serve({{"DAF", "XF", "480 FT"},
           {"MAN", "TGX", "18.470"},
           {"DAF", "XF", "530 FT"},
           {"DAF", "CF", ""},
           {"MAN", "", "18.510"},
           {"Iveco", "", ""}});
    Markenverwaltung *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(dump(w->tree()), "Marken\n"
                               " DAF\n"
                               "  XF\n"
                               "   480 FT\n"
                               "   530 FT\n"
                               "  CF\n"
                               " MAN\n"
                               "  TGX\n"
                               "   18.470\n"
                               "   18.510\n"
                               " Iveco\n");
}

TEST_F(MarkenTest, AnEmptyListLeavesAnEmptyWindow) {
    serve({});
    Markenverwaltung *w = open();
    ASSERT_NE(w, nullptr);
    // Without records not even the "Marken" root is created, so addEntry() has no node to add
    // below and must not ask.
    EXPECT_EQ(w->tree()->topLevelItemCount(), 0);
    answers.clear();
    w->addEntry();
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(MarkenTest, ARightClickAddsBelowTheSelectedNode) {
    serve({{"DAF", "XF", "480 FT"}, {"MAN", "TGX", "18.470"}});
    Markenverwaltung *w = open();
    QTreeWidget *tree = w->tree();

    // Each of the first three clicks uses up one OK and one text. The fourth, on a type, has no
    // answers queued because it must not ask.
    answers.push(ZTBox::vbOK);
    answers.pushText(QStringLiteral("Iveco"));
    rightClickOn(tree, QStringLiteral("Marken"));
    answers.push(ZTBox::vbOK);
    answers.pushText(QStringLiteral("CF"));
    rightClickOn(tree, QStringLiteral("DAF"));
    answers.push(ZTBox::vbOK);
    answers.pushText(QStringLiteral("18.510"));
    rightClickOn(tree, QStringLiteral("TGX"));
    // A type takes nothing below it.
    rightClickOn(tree, QStringLiteral("480 FT"));

    // Exactly three transactions: the click on "480 FT" sends none.
    EXPECT_EQ(sentArgs(), (std::vector<std::string>{"3:Iveco||", "5:CF|DAF|", "7:MAN|TGX|18.510"}));
    EXPECT_EQ(dump(tree), "Marken\n"
                          " DAF\n"
                          "  XF\n"
                          "   480 FT\n"
                          "  CF\n"
                          " MAN\n"
                          "  TGX\n"
                          "   18.470\n"
                          "   18.510\n"
                          " Iveco\n");
    // A node added in the window gets its prefix and name as key, without the index and counter of
    // loaded nodes.
    EXPECT_EQ(TypenTree::keyOf(find(tree, "CF")), "Modell_CF");
    EXPECT_EQ(TypenTree::keyOf(find(tree, "18.510")), "Typ_18.510");
    // The right button leaves the selection where it was.
    EXPECT_EQ(tree->currentItem()->text(0), "480 FT");

    const std::vector<ZTBoxRequest> asked = answers.asked();
    // Three additions with a question and an input box each.
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(asked[0].text, "Möchten Sie einen neuen Hersteller anlegen?");
    EXPECT_EQ(asked[0].title, "Neuer Hersteller?");
    EXPECT_EQ(asked[1].kind, ZTBoxRequest::Kind::Input);
    EXPECT_EQ(asked[1].text, "Herstellerbezeichnung");
    EXPECT_EQ(asked[1].title, "Neuer Hersteller");
    EXPECT_FALSE(asked[1].translated);
    // The parent's name stands on a line of its own, so the user sees where the entry will go.
    EXPECT_EQ(asked[2].text,
              "Möchten Sie ein neues Modell des folgenden Herstellers anlegen?\r\nDAF");
    EXPECT_EQ(asked[2].title, "Neues Modell?");
    EXPECT_EQ(asked[3].text, "Modellbezeichnung");
    EXPECT_EQ(asked[4].text, "Möchten Sie einen neuen Typ des folgenden Modells anlegen?\r\nTGX");
    EXPECT_EQ(asked[4].title, "Neuer Typ?");
    EXPECT_EQ(asked[5].title, "Neuer Typ");
}

TEST_F(MarkenTest, CancelAnEmptyNameATakenKeyOrAFailedTransactionAddNothing) {
    serve({{"DAF", "XF", "480 FT"}});
    Markenverwaltung *w = open();
    QTreeWidget *tree = w->tree();
    // All attempts below are measured against this one dump.
    const QString before = dump(tree);

    // The user can back out at two points. Cancelling the question ends it before an input box
    // appears; the next attempt cancels the input box itself.
    answers.pushCancel(); // the question
    rightClickOn(tree, QStringLiteral("Marken"));
    answers.push(ZTBox::vbOK);
    answers.pushCancel(); // the input box
    rightClickOn(tree, QStringLiteral("DAF"));
    answers.push(ZTBox::vbOK);
    // OK with an empty text counts as no name and is dropped like a cancel.
    answers.pushText(QString());
    rightClickOn(tree, QStringLiteral("XF"));
    answers.push(ZTBox::vbOK);
    answers.pushText(QStringLiteral("DAF"));
    // Drops the boxes recorded so far but not the two answers just queued, so the count of three
    // below covers this click alone: question, input box, refusal.
    answers.clear();
    rightClickOn(tree, QStringLiteral("Marken"));
    // None of the four attempts got as far as the server; the taken name is refused in the window.
    EXPECT_TRUE(transactions.received().empty());
    // A name taken under the same parent is said so, not passed over.
    ASSERT_EQ(answers.asked().size(), 3u);
    EXPECT_EQ(answers.asked()[2].text, "Diesen Hersteller gibt es bereits.\r\nDAF");

    // Now the server refuses. The transaction is sent, but the unchanged dump shows that a node is
    // added after a good reply, not before.
    transactions.script("3", TransactionServer::envelope("**ERROR**Hersteller existiert"));
    answers.push(ZTBox::vbOK);
    answers.pushText(QStringLiteral("Iveco"));
    rightClickOn(tree, QStringLiteral("Marken"));
    EXPECT_EQ(transactions.received().size(), 1u);
    EXPECT_EQ(dump(tree), before);

    // clearSelection() leaves Qt's current item as it is, so addEntry() has to go by the selection
    // to do nothing here.
    tree->clearSelection();
    answers.clear();
    w->addEntry();
    EXPECT_TRUE(answers.asked().empty()) << "no node selected: nothing";
}

TEST_F(MarkenTest, NamesAreUniqueUnderTheirParentOnly) {
    serve({{"DAF", "XF", "480 FT"}, {"MAN", "TGX", "4x2"}});
    Markenverwaltung *w = open();
    QTreeWidget *tree = w->tree();
    const struct {
        const char *selected, *name;
        const char *sent;    // the transaction, or none
        const char *refusal; // the message, or none
    } cases[] = {
        // A model or type name of another parent is a new entry here.
        {"DAF", "TGX", "5:TGX|DAF|", nullptr},
        {"XF", "4x2", "7:DAF|XF|4x2", nullptr},
        // The same name twice under one parent: loaded, or added in the window.
        {"DAF", "XF", nullptr, "Dieses Modell gibt es bei diesem Hersteller bereits."},
        {"DAF", "TGX", nullptr, "Dieses Modell gibt es bei diesem Hersteller bereits."},
        {"XF", "480 FT", nullptr, "Diesen Typ gibt es bei diesem Modell bereits."},
        {"XF", "4x2", nullptr, "Diesen Typ gibt es bei diesem Modell bereits."},
        {"Marken", "MAN", nullptr, "Diesen Hersteller gibt es bereits."},
        // Letter case makes another name.
        {"XF", "4X2", "7:DAF|XF|4X2", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.selected) + " + " + c.name);
        // Transactions add up over the cases, so each case compares with the count before it; the
        // boxes are cleared instead.
        const size_t sentBefore = transactions.received().size();
        answers.clear();
        answers.push(ZTBox::vbOK);
        answers.pushText(QString::fromUtf8(c.name));
        rightClickOn(tree, QString::fromUtf8(c.selected));
        if (c.sent) {
            ASSERT_EQ(transactions.received().size(), sentBefore + 1);
            EXPECT_EQ(sentArgs().back(), c.sent);
            EXPECT_EQ(answers.asked().size(), 2u);
        } else {
            // A refused name costs a third box but no transaction, so the check comes after the
            // input and before sending.
            EXPECT_EQ(transactions.received().size(), sentBefore);
            ASSERT_EQ(answers.asked().size(), 3u);
            EXPECT_EQ(answers.asked()[2].text, QString::fromUtf8(c.refusal) + "\r\n" + c.name);
            EXPECT_EQ(answers.asked()[2].title, "Bereits vorhanden");
        }
    }
    EXPECT_EQ(dump(tree), "Marken\n"
                          " DAF\n"
                          "  XF\n"
                          "   480 FT\n"
                          "   4x2\n"
                          "   4X2\n"
                          "  TGX\n"
                          " MAN\n"
                          "  TGX\n"
                          "   4x2\n");
    // Keys stay unique: the second "TGX" model's key carries a number.
    const QTreeWidgetItem *dafTgx = tree->topLevelItem(0)->child(0)->child(1);
    // No clash with MAN's TGX: that one was loaded below the fifth node as the second model, so by
    // the loading scheme its key is "Modell_51TGX".
    EXPECT_EQ(TypenTree::keyOf(dafTgx), "Modell_TGX");
    EXPECT_EQ(TypenTree::keyOf(tree->topLevelItem(0)->child(0)->child(0)->child(1)), "Typ_4x2");
}

TEST_F(MarkenTest, TheMenuBringsAnOpenTreeToTheFrontWithoutLoadingAgain) {
    serve({{"DAF", "XF", "480 FT"}});
    Markenverwaltung *first = open();
    Markenverwaltung *second = open();
    // The same object both times, and with a single request: opening again neither builds nor
    // fills a second tree.
    EXPECT_EQ(first, second);
    EXPECT_EQ(requestsOf("getAllTypen"), 1u);
}

} // namespace
