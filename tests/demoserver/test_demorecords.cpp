// The records the demo server keeps for the run beyond the rental path: what
// a numbered transaction saves is what its load and search answer.

#include "core/session.h"
#include "demoserver.h"
#include "masterdata/lieferanten.h"
#include "net/transaction.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class DemoRecords : public ::testing::Test {
protected:
    void SetUp() override {
        demo.install(http);
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session() = Session();
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        session().userId = QStringLiteral("1");
    }
    void TearDown() override {
        http.stop();
        thread.join();
        session() = Session();
    }
    static QString ask(const char *number, const QString &first = {}, const QString &second = {}) {
        transaction(QString::fromLatin1(number), first, second);
        EXPECT_FALSE(transactionError()) << number;
        return transactionData();
    }

    DemoServer demo{QStringLiteral(ZANTOR_FIXTURES "/demo")};
    httplib::Server http;
    std::thread thread;
    int port = 0;
};

TEST_F(DemoRecords, ASavedSupplierIsFoundByItsSearchAndLoadsWithEveryValue) {
    QStringList values;
    for (int i = 0; i < Lieferanten::kFields; ++i)
        values << QStringLiteral("Wert %1").arg(i);
    values[0] = QStringLiteral("Grünwald Teile GmbH");
    values[2] = QStringLiteral("24103");
    values[Lieferanten::kNumber] = QString();
    const QString number = ask("790", values.join(u'#'), QStringLiteral("1"));
    ASSERT_FALSE(number.isEmpty());
    EXPECT_NE(number, u"1001") << "a demo supplier's number";
    EXPECT_NE(number, u"1002");

    // The search by the beginning of the company finds it, and only it.
    const QString found =
        ask("792", Lieferanten::searchCondition(QStringLiteral("Grün"), QString()));
    EXPECT_TRUE(found.startsWith(number + QStringLiteral("#Grünwald Teile GmbH#")))
        << found.toStdString();
    EXPECT_FALSE(found.contains(QStringLiteral("Meier")));
    // A demo supplier is found by its own name and postcode.
    EXPECT_TRUE(
        ask("792", Lieferanten::searchCondition(QStringLiteral("Meier"), QStringLiteral("22113")))
            .startsWith(QStringLiteral("1001#Meier")));
    EXPECT_EQ(
        ask("792", Lieferanten::searchCondition(QStringLiteral("Meier"), QStringLiteral("99999"))),
        QString());

    values[Lieferanten::kNumber] = number;
    EXPECT_EQ(ask("791", number, QStringLiteral("1")), values.join(u';'));
    // Saved again, it changes and stays one supplier.
    values[3] = QStringLiteral("Kiel");
    EXPECT_EQ(ask("790", values.join(u'#'), QStringLiteral("1")), number);
    EXPECT_EQ(ask("791", number, QStringLiteral("1")).split(u';').value(3), u"Kiel");
    EXPECT_EQ(
        ask("792", Lieferanten::searchCondition(QStringLiteral("Grün"), QString())).count(u';'), 1);
}

TEST_F(DemoRecords, LeasingBanksAndRightsAreKeptForTheRun) {
    ask("765", QStringLiteral("Förde Leasing"));
    EXPECT_TRUE(ask("766").endsWith(QStringLiteral(";Förde Leasing")));

    // Employee 3's rights: 10 and 40 granted, the rest not.
    ask("782", QStringLiteral("3"), QStringLiteral("10|1#20|0#40|1#"));
    EXPECT_EQ(ask("781", QStringLiteral("3")),
              QStringLiteral("10#1;20#0;30#0;40#1;9999#0;10000#0;10010#0;10100#0"));
}

} // namespace
