/*
 * Drives the supplier window against a scripted transaction server and checks both the requests it
 * sends and what the replies do to its list and numbered boxes. Transaction 792 searches, 791
 * loads one record and 790 saves it. A test scripts the reply for an id, calls the window or
 * triggers its action, then reads the last request received and the messages recorded in answers.
 * The hand-over tests cover the link to a calling widget, which the window remembers but does not
 * keep alive.
 */
#include "masterdata/lieferanten.h"
#include "masterdata_fixture.h"
#include "support/recorded.h"
#include "support/transactionserver.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

// A window that asks for a supplier, as the repair order or a reservation does.
class Caller : public QWidget {
    Q_OBJECT
public:
    // The window takes a plain QWidget and cannot know this local class, so the call has to go by
    // name through the meta-object. Appending each number would also reveal a second hand-over.
    Q_INVOKABLE void setLieferant(const QString &number) { received << number; }
    QStringList received;
};

class LieferantenTest : public MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        // Load and save requests are expected to carry this tenant number as arg2.
        session().idMandant = 7;
    }
    Lieferanten *window() {
        Lieferanten *w = ZTWindow::shared<Lieferanten>();
        w->showWindow();
        return w;
    }
    // A missing part and an empty part both give an empty string, so comparing with "" does not
    // prove that the part was sent.
    QString arg(const ReceivedTransaction &t, const char *name) {
        const ClientPart *p = t.part(name);
        return p ? p->text() : QString();
    }
    // ASSERT macros cannot be used in a function that returns a value. An empty transaction is
    // returned instead, so that last() is not asked for an element of an empty list.
    ReceivedTransaction lastTransaction() {
        const auto all = transactions.received();
        EXPECT_FALSE(all.empty());
        return all.empty() ? ReceivedTransaction() : recorded::last(all);
    }
    static QTreeWidget *list(Lieferanten *w) {
        return w->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    }

    TransactionServer transactions{server};
};

// The company matches at its start or at the start of a later word, while the postcode must be
// equal. Apostrophes and backslashes are doubled: Nord'ost becomes Nord''ost. A typed % or _ gets
// a ! before it, and only then is the escape clause added, so A_B becomes A!_B with escape '!'.
TEST_F(LieferantenTest, SearchConditionKeepsHostileInputInsideItsLiterals) {
    struct Case {
        const char *company, *postcode, *expected;
    } cases[] = {
        {"Mei", "", "where (firma like 'Mei%' or firma like '% Mei%')"},
        {"Mei", "12345", "where ((firma like 'Mei%' or firma like '% Mei%') and plz = '12345')"},
        {"Nord'ost", "", "where (firma like 'Nord''ost%' or firma like '% Nord''ost%')"},
        {"a\\'b", "", "where (firma like 'a\\\\''b%' or firma like '% a\\\\''b%')"},
        // Typed wildcards are searched for as themselves.
        {"%", "", "where (firma like '!%%' escape '!' or firma like '% !%%' escape '!')"},
        {"A_B", "", "where (firma like 'A!_B%' escape '!' or firma like '% A!_B%' escape '!')"},
        {"x' or '1'='1", "1' or '1'='1",
         "where ((firma like 'x'' or ''1''=''1%' or firma like '% x'' or ''1''=''1%') and "
         "plz = '1'' or ''1''=''1')"},
        {"", "", "where (firma like '%' or firma like '% %')"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.company);
        // One row in the reply keeps the message about no supplier found from appearing.
        transactions.script("792", TransactionServer::envelope("1#A#"));
        Lieferanten *w = window();
        w->setFieldText(0, QString::fromUtf8(c.company));
        w->setFieldText(2, QString::fromUtf8(c.postcode));
        w->suchen();
        const ReceivedTransaction t = lastTransaction();
        EXPECT_EQ(arg(t, "transid"), "792");
        EXPECT_EQ(arg(t, "arg1"), QString::fromUtf8(c.expected));
        EXPECT_EQ(arg(t, "arg2"), "");
        // The static function must give the very text that went out, so the window adds nothing to
        // it on the way.
        EXPECT_EQ(Lieferanten::searchCondition(QString::fromUtf8(c.company),
                                               QString::fromUtf8(c.postcode)),
                  QString::fromUtf8(c.expected));
    }
}

// Semicolons part the rows and # parts the columns. Of the three parts in this reply, the one
// without a # makes no row, which leaves two. Each row has eight columns, counted up to its last
// #.
TEST_F(LieferantenTest, SearchReplyPartsBecomeRows) {
    transactions.script(
        "792", TransactionServer::envelope("20#Beta#Weg 2#24103#Kiel#0431#b@x#0432#rest;ohne Raute;"
                                           "100#Alpha#Weg 1#20095#Hamburg#040#a@x#041#"));
    Lieferanten *w = window();
    w->suchen();
    QTreeWidget *l = list(w);
    ASSERT_EQ(l->topLevelItemCount(), 2);
    EXPECT_EQ(l->topLevelItem(0)->text(0), "100"); // sorted as texts
    EXPECT_EQ(l->topLevelItem(1)->text(1), "Beta");
    EXPECT_EQ(l->topLevelItem(1)->columnCount(), 8); // "rest" after the last "#" is dropped
    EXPECT_TRUE(answers.asked().empty());

    // The list still holds two rows when the first of these replies arrives, so the test also
    // shows that an empty result removes the old rows.
    for (const QByteArray &empty : {QByteArray(""), QByteArray(";;")}) {
        answers.clear();
        transactions.script("792", TransactionServer::envelope(empty));
        w->suchen();
        EXPECT_EQ(l->topLevelItemCount(), 0);
        ASSERT_EQ(answers.texts().size(), 1u);
        EXPECT_EQ(answers.texts()[0], "Kein Lieferant gefunden!");
    }
}

TEST_F(LieferantenTest, DoubleClickLoadsTheRecordIntoTheBoxes) {
    transactions.script("792", TransactionServer::envelope("17#Meier#"));
    Lieferanten *w = window();
    w->suchen();
    // Old text in each box shows whether a load also clears the boxes that its reply does not
    // reach.
    for (int i = 0; i < Lieferanten::kFields; ++i)
        w->setFieldText(i, QStringLiteral("alt"));
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("v%1").arg(i);
    // Ten values fill boxes 0 to 9, and the boxes after them must come out empty.
    transactions.script("791", TransactionServer::envelope(ten.join(u';').toUtf8()));
    emit list(w)->itemDoubleClicked(list(w)->topLevelItem(0), 0);
    const ReceivedTransaction t = lastTransaction();
    EXPECT_EQ(arg(t, "transid"), "791");
    EXPECT_EQ(arg(t, "arg1"), "17");
    EXPECT_EQ(arg(t, "arg2"), "7");
    EXPECT_EQ(w->fieldText(0), "v0");
    EXPECT_EQ(w->fieldText(9), "v9");
    // Beyond the reply: nothing of the supplier shown before.
    EXPECT_EQ(w->fieldText(10), "");
    EXPECT_EQ(w->fieldText(23), "");

    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("n%1").arg(i);
    // Thirty values are more than the form takes. The surplus must be ignored without shifting the
    // others, so box 23 still gets n23.
    transactions.script("791", TransactionServer::envelope(many.join(u';').toUtf8()));
    emit list(w)->itemDoubleClicked(list(w)->topLevelItem(0), 0);
    EXPECT_EQ(w->fieldText(23), "n23");

    // A failed load leaves the boxes.
    transactions.script("791", TransactionServer::envelope("**ERROR**weg"));
    emit list(w)->itemDoubleClicked(list(w)->topLevelItem(0), 0);
    EXPECT_EQ(w->fieldText(0), "n0");
}

// A save first checks the mandatory boxes and sends nothing while one is empty. It then replaces #
// and ; by commas, because # separates the fields of the record, and writes the cleaned text back
// into the box. The number in the reply ends up in box kNumber.
TEST_F(LieferantenTest, SaveChecksCleansAndTakesTheNumber) {
    Lieferanten *w = window();
    w->setFieldText(3, QStringLiteral("Kiel"));
    // Boxes 0, 1 and 2 are all empty here, yet only the message for box 2, the postcode, is shown.
    w->speichern();
    ASSERT_EQ(answers.texts().size(), 1u);
    EXPECT_EQ(answers.texts()[0], "Bitte geben Sie die PLZ an");
    w->setFieldText(1, QStringLiteral("Weg"));
    w->setFieldText(2, QStringLiteral("24103"));
    w->setFieldText(3, QString());
    answers.clear();
    w->speichern();
    EXPECT_EQ(answers.texts()[0], "Bitte geben Sie den Ort an"); // company and town empty
    EXPECT_TRUE(transactions.received().empty());

    w->setFieldText(0, QStringLiteral("A#B;C"));
    w->setFieldText(3, QStringLiteral("Kiel"));
    transactions.script("790", TransactionServer::envelope("17"));
    w->speichern();
    ReceivedTransaction t = lastTransaction();
    EXPECT_EQ(arg(t, "transid"), "790");
    const QStringList record = arg(t, "arg1").split(u'#');
    // A # left inside a box would add a field here and shift those after it.
    ASSERT_EQ(record.size(), Lieferanten::kFields);
    EXPECT_EQ(record[0], "A,B,C");
    EXPECT_EQ(record[3], "Kiel");
    EXPECT_EQ(arg(t, "arg2"), "7");
    EXPECT_EQ(w->fieldText(0), "A,B,C");
    EXPECT_EQ(w->fieldText(Lieferanten::kNumber), "17");

    // Zero, an error text and a word are not accepted as numbers. The 17 from the first save stays
    // in its box and goes out again at index 16 of the record.
    for (const QByteArray &reply :
         {QByteArray("0"), QByteArray("**ERROR**nein"), QByteArray("x")}) {
        transactions.script("790", TransactionServer::envelope(reply));
        w->speichern();
        EXPECT_EQ(arg(lastTransaction(), "arg1").split(u'#')[16], "17");
        EXPECT_EQ(w->fieldText(Lieferanten::kNumber), "17");
    }
    w->neu();
    for (int i = 0; i < Lieferanten::kFields; ++i)
        EXPECT_TRUE(w->fieldText(i).isEmpty()) << i;
}

// The last empty box in the order 0 to 3 decides the message: with 0 and 1 empty it is the
// street's, with all four empty the town's. Each attempt shows exactly one message.
TEST_F(LieferantenTest, EachMandatoryBoxHasItsMessage) {
    struct Case {
        std::vector<int> empty;
        const char *message;
    } const cases[] = {
        {{0}, "Bitte geben Sie den Firmennamen an"},
        {{1}, "Bitte geben Sie die die Strasse an"},
        {{2}, "Bitte geben Sie die PLZ an"},
        {{3}, "Bitte geben Sie den Ort an"},
        {{0, 1}, "Bitte geben Sie die die Strasse an"},
        {{0, 1, 2, 3}, "Bitte geben Sie den Ort an"},
    };
    Lieferanten *w = window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The window is shared by all cases, so the gaps of the previous case are filled before
        // new ones are made.
        for (int i = 0; i < 4; ++i)
            w->setFieldText(i, QStringLiteral("x"));
        for (int i : c.empty)
            w->setFieldText(i, QString());
        answers.clear();
        w->speichern();
        ASSERT_EQ(answers.texts().size(), 1u);
        EXPECT_EQ(answers.texts()[0], QString::fromUtf8(c.message));
    }
    EXPECT_TRUE(transactions.received().empty());
}

// The action Weiter is enabled only while box kNumber holds a number and the caller that asked is
// alive. Losing either one disables it again.
TEST_F(LieferantenTest, HandOverReachesOnlyTheLiveCaller) {
    auto caller = std::make_unique<Caller>();
    Lieferanten *w = ZTWindow::shared<Lieferanten>();
    w->getlieferantenid(caller.get());
    EXPECT_TRUE(w->isVisible());

    QAction *take = w->findChild<QAction *>("Weiter");
    EXPECT_FALSE(take->isEnabled()); // no supplier shown yet
    // Called directly, past the disabled action, so uebernehmen itself must refuse when there is
    // no number.
    w->uebernehmen();
    EXPECT_TRUE(caller->received.isEmpty());
    w->setFieldText(Lieferanten::kNumber, QStringLiteral("17"));
    EXPECT_TRUE(take->isEnabled());
    w->neu();
    EXPECT_FALSE(take->isEnabled());
    w->setFieldText(Lieferanten::kNumber, QStringLiteral("17"));
    // A QPointer turns null when its object is destroyed, which proves that the window closes
    // itself after the hand-over and is deleted once the posted deletion has run.
    QPointer<Lieferanten> open = w;
    w->findChild<QAction *>("Weiter")->trigger();
    EXPECT_EQ(caller->received, QStringList({"17"}));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());

    // Opened later from the menu: the caller is still remembered.
    ASSERT_TRUE(windows::open("Lieferanten"));
    w = ZTWindow::sharedIfOpen<Lieferanten>();
    w->setFieldText(Lieferanten::kNumber, QStringLiteral("18"));
    EXPECT_TRUE(w->findChild<QAction *>("Weiter")->isEnabled());
    caller.reset(); // the caller closed meanwhile
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->findChild<QAction *>("Weiter")->isEnabled());
    // Without a caller nothing is handed over, and the window stays open where a successful
    // hand-over would have closed it.
    w->uebernehmen();
    EXPECT_TRUE(w->isVisible());
    w->closeWindow();
}

TEST_F(LieferantenTest, FromTheMenuOnlyNothingIsHandedOver) {
    // It has the same setLieferant method but was not passed to getlieferantenid, so the window
    // must not find it.
    Caller bystander;
    ASSERT_TRUE(windows::open("Lieferanten"));
    Lieferanten *w = ZTWindow::sharedIfOpen<Lieferanten>();
    w->setFieldText(Lieferanten::kNumber, QStringLiteral("17"));
    EXPECT_FALSE(w->findChild<QAction *>("Weiter")->isEnabled()); // nobody asked
    w->uebernehmen();
    EXPECT_TRUE(bystander.received.isEmpty());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(LieferantenTest, UserSearchesAndOpensASupplier) {
    transactions.script("792", TransactionServer::envelope("17#Meier Teile#Weg 1#24103#Kiel#"));
    // The number is the part at index 16 and the country the one at index 7, matching the boxes
    // Text1(16) and Text1(7) read below.
    transactions.script("791", TransactionServer::envelope(
                                   "Meier Teile;Weg 1;24103;Kiel;;;;Deutschland;;;;;;;;;17"));
    ASSERT_TRUE(windows::open("Lieferanten"));
    Lieferanten *w = ZTWindow::sharedIfOpen<Lieferanten>();
    // Box 0 is a QPlainTextEdit while boxes 7 and 16 are QLineEdits. findChild returns null if
    // asked for the wrong type.
    auto *company = w->findChild<QPlainTextEdit *>("Text1(0)");
    QTest::keyClicks(company, "Mei");
    w->findChild<QAction *>("Suchen")->trigger();
    QTreeWidget *l = list(w);
    ASSERT_EQ(l->topLevelItemCount(), 1);
    // The point lies in the vertical middle of the row, since the mouse events go to the viewport
    // and not to an item.
    const QPoint at(10, l->visualItemRect(l->topLevelItem(0)).center().y());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w->findChild<QLineEdit *>("Text1(16)")->text(), "17");
    EXPECT_EQ(w->findChild<QLineEdit *>("Text1(7)")->text(), "Deutschland");

    // Enter on the row loads it as the double-click does.
    w->neu();
    // neu has emptied the boxes but not the list, so the row clicked before receives the key.
    l->setFocus();
    QTest::keyClick(l, Qt::Key_Return);
    EXPECT_EQ(w->findChild<QLineEdit *>("Text1(16)")->text(), "17");
}

} // namespace

#include "test_lieferanten.moc"
