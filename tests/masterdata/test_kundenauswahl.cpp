/*
 * Tests the customer picker: what it sends when searching, how it lists the reply and which text
 * it hands back for each way of leaving it. Most tests go through pick, which installs a function
 * as the show hook and opens the picker; the function acts on the open dialog, and pick returns
 * the result once it has ended. Anything to be checked about the open dialog is therefore copied
 * into locals inside the hook. A choice comes back as number, "#" and company, while leaving
 * without one gives an empty text or the start value "False". One test needs no window and checks
 * how a reply row becomes a customer.
 */
#include "common/replyrecords.h"
#include "core/zttranslator.h"
#include "masterdata/kundenauswahl.h"
#include "masterdata/kundenform.h"
#include "masterdata_fixture.h"
#include "net/module4_pickers.h"
#include "platform/widgets/formcontrols.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace {

// Serves two customers to every search. The second has "#" in its name and lacks most fields, so
// missing columns are covered too.
class KundenauswahlTest : public MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        // The first row carries a wrong number under "tel" beside the right one under "telefon",
        // so a list that showed the wrong field would be noticed.
        service.on("KundenController", "doGetList",
                   ztreply::rows({{{"kdnr", "4711"},
                                   {"firma", "Muster GmbH"},
                                   {"strasse", "Weg 1"},
                                   {"plz", "20457"},
                                   {"ort", "Hamburg"},
                                   {"telefon", "040 1"},
                                   {"tel", "falsch"},
                                   {"fax", "040 2"},
                                   {"email", "a@b.example"}},
                                  {{"kdnr", "4800"}, {"firma", "Mayer # Söhne"}}}));
    }
    void TearDown() override {
        // The hook is static and may refer to locals of a finished test, so it goes before the
        // windows are torn down.
        Kundenauswahl::setShowHook({});
        MasterdataTest::TearDown();
    }
    // Opens the picker through the shared picker (start value "False") and
    // drives it with fn.
    QString pick(std::function<void(Kundenauswahl &)> fn) {
        // The hook stays installed until the next pick or TearDown. It runs before selectKunde
        // returns, which is why callers may capture their locals by reference.
        Kundenauswahl::setShowHook(std::move(fn));
        return Module4::selectKunde().value.toString();
    }
    static QTreeWidget *list(Kundenauswahl &d) {
        return d.findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    }
    // visualItemRect gives viewport coordinates, so the events go to the viewport and not to the
    // tree itself. A plain click comes first, as with a real mouse.
    static void doubleClickRow(Kundenauswahl &d, int row) {
        QTreeWidget *l = list(d);
        const QPoint at(10, l->visualItemRect(l->topLevelItem(row)).center().y());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    }
    static QLineEdit *criterion(Kundenauswahl &d, const char *name) {
        return d.findChild<QLineEdit *>(QString::fromLatin1(name));
    }
};

TEST_F(KundenauswahlTest, ChoiceCancelAndCloseBox) {
    EXPECT_EQ(pick([](Kundenauswahl &d) {
                  d.search();
                  // Rows sort by text; "Muster GmbH" is 4711, the first row.
                  doubleClickRow(d, 0);
              }),
              "4711#Muster GmbH");
    // The name is passed on unescaped: "4800#Mayer # Söhne" holds two "#", and only the first one
    // separates number and name.
    EXPECT_EQ(pick([](Kundenauswahl &d) {
                  d.search();
                  doubleClickRow(d, 1);
              }),
              "4800#Mayer # Söhne");
    // Cancel button and Escape return an empty text, whereas closing the window leaves the start
    // value "False". Callers can tell the two apart.
    EXPECT_EQ(pick([](Kundenauswahl &d) {
                  QTest::mouseClick(d.findChild<QPushButton *>("Command3"), Qt::LeftButton);
              }),
              "");
    EXPECT_EQ(pick([](Kundenauswahl &d) { QTest::keyClick(&d, Qt::Key_Escape); }), "");
    EXPECT_EQ(pick([](Kundenauswahl &d) { d.close(); }), "False");
    // Starts as true so that the check at the end also fails if the hook never gets to read the
    // button.
    bool okBeforeAChoice = true;
    EXPECT_EQ(pick([&](Kundenauswahl &d) {
                  d.search();
                  // Has to be read after the search and before a row becomes current, since the
                  // current row is what enables the button.
                  okBeforeAChoice = d.findChild<QPushButton *>("Command1")->isEnabled();
                  list(d)->setCurrentItem(list(d)->topLevelItem(1));
                  QTest::mouseClick(d.findChild<QPushButton *>("Command1"), Qt::LeftButton);
              }),
              "4800#Mayer # Söhne");
    EXPECT_FALSE(okBeforeAChoice) << "OK needs a chosen row";
}

TEST_F(KundenauswahlTest, SearchSendsOnlyFilledCriteriaInOrder) {
    pick([](Kundenauswahl &d) {
        criterion(d, "search_freiekdnr")->setText("M-17");
        d.search();
    });
    ClientRequest r = lastSent("doGetList");
    EXPECT_EQ(r.module(), "KundenController");
    // Empty boxes are left out of the request altogether; hide_duplicates goes along although
    // nobody entered it.
    EXPECT_EQ(ownNames(r), QStringList({"freiekdnr", "hide_duplicates"}));
    EXPECT_EQ(r.param("freiekdnr"), "M-17");
    EXPECT_EQ(r.param("hide_duplicates"), "1");

    pick([](Kundenauswahl &d) {
        // Each box receives its own name without the seven characters of "search_", for example
        // "plz" in search_plz, so a value sent under the wrong name would show.
        for (const char *name :
             {"search_kdnr", "search_freiekdnr", "search_plz", "search_kunde", "search_ort"})
            criterion(d, name)->setText(QString::fromLatin1(name).mid(7));
        d.search();
    });
    r = lastSent("doGetList");
    // The order is that of the request, not of the boxes: search_kunde travels as "firma" and
    // comes after "ort".
    EXPECT_EQ(ownNames(r),
              QStringList({"kdnr", "freiekdnr", "plz", "ort", "firma", "hide_duplicates"}));
    EXPECT_EQ(r.param("firma"), "kunde");
}

TEST_F(KundenauswahlTest, EnterInEachCriterionSearches) {
    for (const char *name :
         {"search_kdnr", "search_freiekdnr", "search_plz", "search_kunde", "search_ort"}) {
        SCOPED_TRACE(name);
        // The service keeps the requests of earlier rounds, so only the difference counts.
        const size_t before = sent("doGetList").size();
        int rows = 0;
        QString typed;
        pick([&](Kundenauswahl &d) {
            QLineEdit *box = criterion(d, name);
            QTest::keyClicks(box, "12");
            QTest::keyClick(box, Qt::Key_Return);
            // Read while the picker is open: Enter must start exactly one search, keep the typed
            // text and leave the two rows in the list.
            typed = box->text();
            rows = list(d)->topLevelItemCount();
        });
        EXPECT_EQ(sent("doGetList").size(), before + 1);
        EXPECT_EQ(typed, "12");
        EXPECT_EQ(rows, 2);
    }
}

TEST_F(KundenauswahlTest, ListShowsThePhoneFieldAndUntranslatedHeaders) {
    auto translator = std::make_shared<ZTTranslator>();
    // Only "Firma" has a translation, and the word occurs both as a column header and as a field
    // caption. The caption has to change, the header must not.
    translator->setTranslations({{Variant("Firma"), Variant("Company")}});
    session().translator = translator;
    QStringList headers;
    QString phone, caption;
    pick([&](Kundenauswahl &d) {
        d.search();
        QTreeWidgetItem *h = list(d)->headerItem();
        for (int c = 0; c < h->columnCount(); ++c)
            headers << h->text(c);
        phone = list(d)->topLevelItem(0)->text(5);
        // The caption is found through its buddy, the box it belongs to, so the test does not
        // depend on the label's name or its translated text.
        for (QLabel *l : d.findChildren<QLabel *>())
            if (l->buddy() == criterion(d, "search_kunde"))
                caption = l->text();
    });
    // The session outlives the picker, so the translator is taken out before anything else can use
    // it.
    session().translator.reset();
    EXPECT_EQ(headers,
              QStringList({"Nr", "Firma", "Strasse", "PLZ", "Ort", "Telefon", "Fax", "email"}));
    EXPECT_EQ(caption, "Company");
    EXPECT_EQ(phone, "040 1");
}

TEST_F(KundenauswahlTest, BothCustomerListsShowThePhoneWhicheverNameTheRowUses) {
    // A customer saved in the form is listed with "tel" only; the picker's
    // own search answers "telefon". Both lists show the phone of both.
    service.on("KundenController", "doGetList",
               ztreply::rows(
                   {{{"kdnr", "4711"}, {"firma", "Alt GmbH"}, {"tel", ""}, {"telefon", "040 1"}},
                    {{"kdnr", "4712"}, {"firma", "Neu GmbH"}, {"tel", "040 2"}, {"telefon", ""}}}));
    QStringList inPicker;
    pick([&](Kundenauswahl &d) {
        d.search();
        for (int i = 0; i < list(d)->topLevelItemCount(); ++i)
            inPicker << list(d)->topLevelItem(i)->text(5);
    });
    // Each row has one of the two names filled and the other empty; an empty field must not hide
    // the filled one.
    EXPECT_EQ(inPicker, QStringList({"040 1", "040 2"}));

    // The form asks the same action and gets the same two rows, so both lists can be held against
    // the same expectation.
    kundenform *form = ZTWindow::shared<kundenform>();
    form->ensureLoaded();
    form->kundenSuche();
    auto *results = child<QTreeWidget>(form, "ListView1");
    QStringList inForm;
    for (int i = 0; i < results->topLevelItemCount(); ++i)
        inForm << results->topLevelItem(i)->text(5);
    EXPECT_EQ(inForm, QStringList({"040 1", "040 2"}));
}

// The cases cover the joined address and the phone. A house number is trimmed, so " 3 " gives
// "Hafenweg 3", and an empty or absent one leaves no blank behind the street. With both phone
// fields filled as in the last case, "tel" is taken.
TEST(CustomerReply, OneCustomerReadsTheSameForEveryWindow) {
    struct Case {
        ztreply::Row row;
        const char *street;
        const char *phone;
    } const cases[] = {
        {{{"strasse", "Hafenweg"}, {"hausnummer", "12"}, {"tel", "040 1"}}, "Hafenweg 12", "040 1"},
        {{{"strasse", "Hafenweg"}, {"hausnummer", ""}, {"telefon", "040 2"}}, "Hafenweg", "040 2"},
        {{{"strasse", "Hafenweg"}, {"hausnummer", " 3 "}}, "Hafenweg 3", ""},
        {{{"strasse", "Hafenweg"}}, "Hafenweg", ""},
        {{{"tel", "040 1"}, {"telefon", "040 9"}}, "", "040 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.street);
        ZTConsumer reply; // (plain ASCII: the reply text is taken as it is)
        reply.setResponse(QString::fromStdString(ztreply::rows({c.row})));
        // fromRecord gets the dereferenced dataset, so the test must stop here if the reply held
        // no data.
        ASSERT_TRUE(reply.hasData);
        const customers::Customer k = customers::fromRecord(*reply.dataset);
        EXPECT_EQ(k.street.toStdString(), c.street);
        EXPECT_EQ(k.phone.toStdString(), c.phone);
    }
}

TEST_F(KundenauswahlTest, NoHitSaysSoAndAnEmptyListChoosesNothing) {
    service.on("KundenController", "doGetList", ztreply::emptyData());
    bool stillOpen = false;
    EXPECT_EQ(pick([&](Kundenauswahl &d) {
                  d.search();
                  // There is no row to click, so the signal is sent by hand with a null item. This
                  // and the next two steps must neither choose anything nor close the picker.
                  emit list(d)->itemDoubleClicked(nullptr, 0);
                  d.choose(nullptr);
                  QTest::mouseClick(d.findChild<QPushButton *>("Command1"), Qt::LeftButton);
                  stillOpen = d.isVisible();
              }),
              "False");
    EXPECT_TRUE(stillOpen);
    // A single message in all: the search reports the missing hit, and the futile attempts to
    // choose add none.
    ASSERT_EQ(answers.texts().size(), 1u);
    EXPECT_EQ(answers.texts()[0], "Kein Kunde gefunden!");
    EXPECT_EQ(answers.asked()[0].title, "Hinweis");
}

TEST_F(KundenauswahlTest, UserPicksACustomer) {
    // Opened by name, the picker leaves its result in the main window's tag; clearing it first
    // rules out a value from before.
    haupt->setTag(QString());
    Kundenauswahl::setShowHook([](Kundenauswahl &d) {
        QLineEdit *firma = criterion(d, "search_kunde");
        QTest::keyClicks(firma, "Must");
        QTest::mouseClick(d.findChild<QToolButton *>("btn_search"), Qt::LeftButton);
        doubleClickRow(d, 0);
    });
    ASSERT_TRUE(windows::open("Kundenauswahl"));
    EXPECT_EQ(haupt->tag(), "4711#Muster GmbH");
    EXPECT_EQ(lastSent("doGetList").param("firma"), "Must");

    // With the keyboard: Enter in the list takes the row the user moved to.
    haupt->setTag(QString());
    Kundenauswahl::setShowHook([](Kundenauswahl &d) {
        QLineEdit *firma = criterion(d, "search_kunde");
        QTest::keyClicks(firma, "M");
        QTest::keyClick(firma, Qt::Key_Return);
        QTreeWidget *l = list(d);
        l->setFocus();
        // With two rows, two steps down end on the last one whether or not taking the focus has
        // already made the first row current.
        QTest::keyClick(l, Qt::Key_Down);
        QTest::keyClick(l, Qt::Key_Down);
        QTest::keyClick(l, Qt::Key_Return);
    });
    ASSERT_TRUE(windows::open("Kundenauswahl"));
    EXPECT_EQ(haupt->tag(), "4800#Mayer # Söhne");
}

} // namespace
