/*
 * Checks how ZTNetConsumer moves a JSON reply into widgets: fillListView turns an array into tree
 * rows, and fillForm writes an object's values into child widgets found by object name. Each test
 * scripts a reply on the fixture's server, sends the request and only then fills the widget,
 * because the fill calls take no data and work from the reply the consumer holds. A German default
 * locale is in force throughout each test, which is what puts the comma into formatted amounts.
 */
#include "restfixture.h"

#include "core/zttranslator.h"

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

class RestBinding : public RestFixture {
protected:
    void SetUp() override {
        RestFixture::SetUp();
        // QLocale() reads the current default, so it has to run before setDefault; in the other
        // order German would be saved and TearDown would restore nothing.
        previous = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override {
        QLocale::setDefault(previous);
        RestFixture::TearDown();
    }
    QLocale previous;
};

// Builds the array as raw text, so that no JSON class under test takes part. rows(2) yields ids
// 101 and 102 with numbers R-1 and R-2, and rows(0) yields "[]". The offset of 100 keeps an id
// from being mistaken for a row number.
std::string rows(int n) {
    std::string body = "[";
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            body += ",";
        body += R"({"id":)" + std::to_string(100 + i) + R"(,"number":"R-)" + std::to_string(i) +
                R"(","customer":{"company":"Firma )" + std::to_string(i) +
                R"("},"totalAmount":1234.5})";
    }
    return body + "]";
}

TEST_F(RestBinding, FillListViewColumnsPathsAmountsAndRowNumbers) {
    rest.script("GET", "/api/rechnungen", {200, rows(12)});
    ZTNetConsumer net;
    net.request(QStringLiteral("rechnungen"));
    ASSERT_TRUE(net.Success());
    QTreeWidget list;
    list.setColumnCount(5);
    // A leftover row: had the fill appended instead of replacing, the count below would be 13.
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("alt")}));
    net.fillListView(&list,
                     {QStringLiteral("::rowcount"), QStringLiteral("number"),
                      QStringLiteral("customer.company"), QStringLiteral("totalAmount__WAEHRUNG__"),
                      QStringLiteral("missing")},
                     QStringLiteral("id"), false);
    ASSERT_EQ(list.topLevelItemCount(), 12);
    const QTreeWidgetItem *first = list.topLevelItem(0);
    // Twelve rows need two digits, so the first row number is padded to "01".
    EXPECT_EQ(first->text(0), QStringLiteral("01"));
    EXPECT_EQ(first->text(1), QStringLiteral("R-1"));
    EXPECT_EQ(first->text(2), QStringLiteral("Firma 1"));
    // The suffix on the column path asks for an amount: 1234.5 gets two decimals and a decimal
    // comma, but no grouping point.
    EXPECT_EQ(first->text(3), QStringLiteral("1234,50"));
    EXPECT_EQ(first->text(4), QString());
    // The value under the id key travels in the user role of column 0 and is not displayed.
    EXPECT_EQ(first->data(0, Qt::UserRole).toString(), QStringLiteral("101"));
    EXPECT_EQ(list.topLevelItem(11)->text(0), QStringLiteral("12"));
    EXPECT_FALSE(list.isSortingEnabled());
}

TEST_F(RestBinding, RowNumbersPadToTheCountAndOddRowsStayInPlace) {
    std::string body = rows(120);
    // Inserting at size() - 1 lands just before the closing bracket. The 120 regular rows gain one
    // object whose number is null and whose customer is a string, so the path customer.company
    // leads nowhere, and then a bare 7.
    body.insert(body.size() - 1, R"(,{"number":null,"customer":"kein Objekt"},7)");
    rest.script("GET", "/api/rechnungen", {200, body});
    ZTNetConsumer net;
    net.request(QStringLiteral("rechnungen"));
    QTreeWidget list;
    list.setColumnCount(3);
    net.fillListView(&list, {QStringLiteral("::rowcount"), QStringLiteral("number"),
                             QStringLiteral("customer.company")});
    ASSERT_EQ(list.topLevelItemCount(), 121); // the plain 7 is no row object
    EXPECT_TRUE(list.isSortingEnabled());
    // The column is compared as text. Padding to three digits makes text order equal numeric
    // order, so index 6 holds "007"; unpadded, "10" would come before "2".
    list.sortItems(0, Qt::AscendingOrder);
    EXPECT_EQ(list.topLevelItem(6)->text(0), QStringLiteral("007"));
    const QTreeWidgetItem *odd = list.topLevelItem(120);
    EXPECT_EQ(odd->text(0), QStringLiteral("121"));
    EXPECT_EQ(odd->text(1), QString());
    EXPECT_EQ(odd->text(2), QString());
}

TEST_F(RestBinding, SortedListStartsAscendingAndKeepsTheUsersOrder) {
    rest.script("GET", "/api/rechnungen", {200, rows(3)});
    ZTNetConsumer net;
    net.request(QStringLiteral("rechnungen"));
    QTreeWidget list;
    list.setColumnCount(2);
    net.fillListView(&list, {QStringLiteral("number"), QStringLiteral("customer.company")});
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("R-1"));
    EXPECT_EQ(list.topLevelItem(2)->text(0), QStringLiteral("R-3"));

    list.sortItems(1, Qt::DescendingOrder); // the user's choice survives a refill
    net.fillListView(&list, {QStringLiteral("number"), QStringLiteral("customer.company")});
    EXPECT_EQ(list.topLevelItem(0)->text(1), QStringLiteral("Firma 3"));
}

TEST_F(RestBinding, TranslatedColumnsUseTheirContext) {
    auto translator = std::make_shared<ZTTranslator>();
    // Both fields carry the word "offen", but only status is given a context below, so nr has to
    // stay untranslated.
    translator->setTranslations({{QStringLiteral("offen"), QStringLiteral("open")}});
    session().translator = translator;
    rest.script("GET", "/api/auftraege", {200, R"([{"status":"offen","nr":"offen"}])"});
    ZTNetConsumer net;
    net.request(QStringLiteral("auftraege"));
    QTreeWidget list;
    list.setColumnCount(2);
    BigArray translate;
    translate.set(QStringLiteral("status"), QStringLiteral("ZTClient:Form:Auftraege"));
    net.fillListView(&list, {QStringLiteral("status"), QStringLiteral("nr")}, {}, true, translate);
    // Resets before the assertions, because a failing ASSERT leaves the test at once and would
    // skip it.
    session().translator.reset();
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("open"));
    EXPECT_EQ(list.topLevelItem(0)->text(1), QStringLiteral("offen"));
}

TEST_F(RestBinding, FillListViewOnAnEmptyReplyOnlyClears) {
    rest.script("GET", "/api/leer", {200, "[]"});
    ZTNetConsumer net;
    net.request(QStringLiteral("leer"));
    QTreeWidget list;
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("alt")}));
    net.fillListView(&list, {QStringLiteral("number")});
    EXPECT_EQ(list.topLevelItemCount(), 0);
}

TEST_F(RestBinding, FillFormMatchesNamesExactly) {
    rest.script(
        "GET", "/api/kunden/1",
        {200,
         R"({"nummer":"K-17","plz":"12345","notiz":null,"adresse":{"ort":"X"},"betrag":12.5})"});
    ZTNetConsumer net;
    net.request(QStringLiteral("kunden/1"));
    QWidget form;
    auto *nummer = new QLineEdit(&form);
    nummer->setObjectName(QStringLiteral("nummer"));
    // Differs from the field above only in letter case and has no key of its own in the reply, so
    // its text must stay.
    auto *Nummer = new QLineEdit(QStringLiteral("bleibt"), &form);
    Nummer->setObjectName(QStringLiteral("Nummer"));
    auto *plz = new QLineEdit(&form);
    plz->setObjectName(QStringLiteral("plz"));
    plz->setInputMask(QStringLiteral("99999"));
    auto *notiz = new QLineEdit(QStringLiteral("alt"), &form);
    notiz->setObjectName(QStringLiteral("notiz"));
    auto *adresse = new QLineEdit(QStringLiteral("alt"), &form);
    adresse->setObjectName(QStringLiteral("adresse"));
    auto *betrag = new QLineEdit(&form);
    betrag->setObjectName(QStringLiteral("betrag"));
    // Shares its name with a line edit: both receive the value, so the fill may not stop at the
    // first match.
    auto *mehrzeilig = new QPlainTextEdit(&form);
    mehrzeilig->setObjectName(QStringLiteral("nummer"));
    net.fillForm(&form);
    EXPECT_EQ(mehrzeilig->toPlainText(), QStringLiteral("K-17"));
    EXPECT_EQ(nummer->text(), QStringLiteral("K-17"));
    EXPECT_EQ(Nummer->text(), QStringLiteral("bleibt"));
    EXPECT_EQ(plz->text(), QStringLiteral("12345"));
    // A null value and a nested object both leave the old text alone instead of blanking the
    // field.
    EXPECT_EQ(notiz->text(), QStringLiteral("alt"));
    EXPECT_EQ(adresse->text(), QStringLiteral("alt"));
    // Unlike the list's amount column, a form field takes the number with a point even under the
    // German locale.
    EXPECT_EQ(betrag->text(), QStringLiteral("12.5"));
}

} // namespace
