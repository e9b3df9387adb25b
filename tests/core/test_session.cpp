/*
 * Checks how applyLoginAnswer() turns the text fields of a login answer into a Session. It asks
 * for each field by name through a callback; loginWith() answers from a hash, where a missing
 * field gives an empty text. Numbers are read leniently, while the VAT flag and the server name
 * must pass strict checks.
 */
#include "core/session.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

Session loginWith(const QHash<QString, QString> &fields) {
    Session s;
    // A host set beforehand shows whether a refused server name leaves it untouched.
    s.serverHost = QStringLiteral("old.example");
    applyLoginAnswer(s, [&](const QString &name) { return fields.value(name); });
    return s;
}

// The field is compared as a number, so "1.0" and blanks around the digit count; text that is no
// number means no admin.
TEST(Session, AdminFlagIsTheNumericValueOne) {
    struct Case {
        const char *field;
        bool admin;
    } cases[] = {{"1", true},  {"1.0", true}, {" 1 ", true}, {"0", false},
                 {"2", false}, {"", false},   {"yes", false}};
    for (const Case &c : cases)
        EXPECT_EQ(loginWith({{"is_admin", c.field}}).isAdmin, c.admin) << c.field;
}

// The fraction is cut towards zero: "30.9" gives 30 and "-7.5" gives -7. Text that is no number
// gives 0, and so does 40000, which is too large.
TEST(Session, PaymentTermIsTheWholePartOfTheNumber) {
    struct Case {
        const char *field;
        int days;
    } cases[] = {{"14", 14}, {"30.0", 30}, {" 30.0 ", 30},  {"30.9", 30}, {"-7.5", -7},
                 {"0.5", 0}, {"", 0},      {"dreissig", 0}, {"40000", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(loginWith({{"zahlungsziel", c.field}}).paymentDays, c.days) << c.field;
}

TEST(Session, VatFlagIsExactlyTrue) {
    EXPECT_TRUE(loginWith({{"vat_inclusive", "true"}}).vatInclusive);
    EXPECT_FALSE(loginWith({{"vat_inclusive", "True"}}).vatInclusive);
    EXPECT_FALSE(loginWith({{"vat_inclusive", "1"}}).vatInclusive);
    EXPECT_FALSE(loginWith({}).vatInclusive);
}

TEST(Session, LoginRecordFillsTheVariables) {
    const Session s = loginWith({{"User:Passwort", "abc"},
                                 {"mandant", "Nord"},
                                 {"standort", "Kiel"},
                                 {"userid", "4711"},
                                 {"vorname", ""},
                                 {"nachname", "Meyer"},
                                 {"id_mandant", "9000000000"},
                                 {"Server", "zantor.example:8080"},
                                 {"zahlungsziel", "14"}});
    EXPECT_EQ(s.passwordHash, QStringLiteral("abc"));
    EXPECT_EQ(s.mandantName, QStringLiteral("Nord"));
    EXPECT_EQ(s.standortName, QStringLiteral("Kiel"));
    EXPECT_EQ(s.userId, QStringLiteral("4711"));
    EXPECT_EQ(s.userFullName, QStringLiteral(" Meyer")); // an empty first name leaves the blank
    // 9000000000 does not fit 32 bits, so the id must be held in 64.
    EXPECT_EQ(s.idMandant, 9000000000LL);
    EXPECT_EQ(s.serverHost, QStringLiteral("zantor.example:8080"));
    EXPECT_EQ(s.paymentDays, 14);
}

TEST(Session, UnsafeServerNameKeepsTheOldHost) {
    // The bad port is far above 65535, the highest there is. An empty name is refused as well, so
    // an answer without the field keeps the old host.
    for (const char *bad : {"../etc", "host/path", "a b", "", "host:99999999", "evil..host"})
        EXPECT_EQ(loginWith({{"Server", bad}}).serverHost, QStringLiteral("old.example")) << bad;
    EXPECT_EQ(loginWith({{"Server", "https://zantor.example"}}).serverHost,
              QStringLiteral("https://zantor.example"));
}

} // namespace
