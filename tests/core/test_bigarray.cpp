/*
 * Pins BigArray, a map from text keys to Variant values that keeps its entries in the order they
 * were last stored and answers a missing key with a default. A key is made of parts, joined into
 * one text that ignores letter case; setItem(), Item() and Exists() take a list of parts, set(),
 * value() and text() a single one. Storing the default through set() takes the entry out instead
 * of keeping it.
 */
#include "core/bigarray.h"

#include <gtest/gtest.h>

namespace {

QStringList texts(const QList<Variant> &values) {
    QStringList out;
    for (const Variant &v : values)
        out << v.toString();
    return out;
}

TEST(BigArray, KeyPartsJoinWithTabInReverse) {
    EXPECT_EQ(BigArray::joinKey({"a", "b", "c"}), QStringLiteral("c\tb\ta\t"));
    EXPECT_EQ(BigArray::joinKey({"User:id"}), QStringLiteral("User:id\t"));
    EXPECT_EQ(BigArray::joinKey({}), QString());
    EXPECT_EQ(BigArray::joinKey({qint64(42), 1.5}), QStringLiteral("1.5\t42\t"));

    // Order and borders of the parts both matter: the three keys are "b\ta\t", "a\tb\t" and
    // "ab\t".
    BigArray d;
    d.setItem({"a", "b"}, 1);
    d.setItem({"b", "a"}, 2);
    d.setItem({"ab"}, 3);
    EXPECT_EQ(d.count(), 3);
    EXPECT_EQ(d.Item({"a", "b"}).toInt64(), 1);
    EXPECT_EQ(d.Item({"b", "a"}).toInt64(), 2);
    EXPECT_EQ(d.Item({"ab"}).toInt64(), 3);
}

TEST(BigArray, KeysIgnoreCase) {
    BigArray d;
    d.set("user:id", "17");
    EXPECT_EQ(d.text("USER:ID"), QStringLiteral("17"));
    EXPECT_TRUE(d.Exists({"User:Id"}));
    d.set("USER:id", "18");
    EXPECT_EQ(d.count(), 1);
    EXPECT_EQ(d.text("user:id"), QStringLiteral("18"));
}

TEST(BigArray, DefaultIsNeverStored) {
    BigArray store; // default: empty
    store.set("Ext:Finanzierung", "1");
    // The empty Variant equals the default, so this removes the entry stored above.
    store.set("Ext:Finanzierung", Variant());
    EXPECT_FALSE(store.Exists({"Ext:Finanzierung"}));
    EXPECT_TRUE(store.value("Ext:Finanzierung").isEmpty());
    // An empty text is not the same as an empty Variant and is stored.
    store.set("Ext:Finanzierung", "");
    EXPECT_TRUE(store.Exists({"Ext:Finanzierung"}));
    EXPECT_TRUE(store.value("Ext:Finanzierung").isText());

    BigArray zero;
    zero.Clear(0);
    // Numbers compare by value across types, so 0 and 0.0 both equal the default 0, while the text
    // "0" does not.
    zero.set("n", 0);
    zero.set("t", "0");
    zero.set("d", 0.0);
    EXPECT_FALSE(zero.Exists({"n"}));
    EXPECT_FALSE(zero.Exists({"d"}));
    EXPECT_TRUE(zero.Exists({"t"}));
    EXPECT_EQ(zero.value("missing").toInt64(), 0);

    BigArray nullDefault;
    nullDefault.Clear(Variant::null());
    // Null and empty are different values, so with a null default the empty one is kept.
    nullDefault.set("e", Variant());
    nullDefault.set("n", Variant::null());
    EXPECT_TRUE(nullDefault.Exists({"e"}));
    EXPECT_FALSE(nullDefault.Exists({"n"}));

    auto obj = std::make_shared<BigArray>();
    BigArray objDefault;
    objDefault.Clear(Variant(obj));
    objDefault.set("same", Variant(obj));
    // Objects compare by identity: this one is just as empty but is another object, so it is
    // stored.
    objDefault.set("other", Variant(std::make_shared<BigArray>()));
    EXPECT_FALSE(objDefault.Exists({"same"}));
    EXPECT_TRUE(objDefault.Exists({"other"}));
    EXPECT_EQ(objDefault.value("missing").object(), obj);
}

TEST(BigArray, FieldValueIsStoredEvenWhenItEqualsTheDefault) {
    BigArray d;
    // Unlike set(), setFieldValue() does not compare with the default.
    d.setFieldValue({"f"}, Variant());
    EXPECT_TRUE(d.Exists({"f"}));
}

TEST(BigArray, ReStoreMovesToTheEnd) {
    BigArray d;
    d.set("a", 1);
    d.set("b", 2);
    d.set("c", 3);
    // A new value for an existing key takes the entry out of its place and appends it: a, b, c
    // becomes a, c, b.
    d.set("b", 4);
    EXPECT_EQ(texts(d.NewEnum()), QStringList({"1", "3", "4"}));
}

TEST(BigArray, OrderSurvivesManyRemovals) {
    BigArray d;
    for (int i = 0; i < 200; ++i)
        d.set(QString::number(i), i);
    // Removes the 100 even keys. Storing "1" again then moves it to the end, which leaves 3 as the
    // first value.
    for (int i = 0; i < 200; i += 2)
        d.set(QString::number(i), Variant());
    d.set("1", 1000);
    const QList<Variant> values = d.NewEnum();
    ASSERT_EQ(values.size(), 100);
    EXPECT_EQ(values.front().toInt64(), 3);
    EXPECT_EQ(values.back().toInt64(), 1000);
    EXPECT_EQ(d.value("199").toInt64(), 199);
    EXPECT_FALSE(d.Exists({"198"}));
}

TEST(BigArray, KeyOfValue) {
    BigArray d;
    d.set("customer", 0);
    d.set("storage", 1);
    d.setItem({"x", "y"}, 5);
    d.set("obj", Variant(std::make_shared<BigArray>()));
    EXPECT_EQ(d.KeyOfValue(1).toString(), QStringLiteral("storage"));
    EXPECT_EQ(d.KeyOfValue(1.0).toString(), QStringLiteral("storage"));
    EXPECT_TRUE(d.KeyOfValue(7).isEmpty());
    EXPECT_TRUE(d.KeyOfValue("1").isEmpty()); // a number never equals a text
    // Only the last part comes back, which is what the joined key "y\tx\t" begins with.
    EXPECT_EQ(d.KeyOfValue(5).toString(), QStringLiteral("y"));
}

TEST(BigArray, EmptyKeyIsAKeyLikeAnyOther) {
    BigArray d;
    d.setItem({}, "answer");
    EXPECT_EQ(d.Item({}).toString(), QStringLiteral("answer"));
    EXPECT_TRUE(d.Exists({}));
    EXPECT_FALSE(d.Exists({""})); // "" plus TAB differs from the empty key
}

TEST(BigArray, ClearKeepsOrReplacesTheDefault) {
    BigArray d;
    d.Clear("x");
    d.set("a", "1");
    // Clear() without an argument drops the entries and keeps the default; with one it also
    // replaces the default.
    d.Clear();
    EXPECT_EQ(d.count(), 0);
    EXPECT_EQ(d.Default().toString(), QStringLiteral("x"));
    d.Clear(5);
    EXPECT_EQ(d.value("a").toInt64(), 5);
}

TEST(BigArray, ObjectsAreSharedByReference) {
    BigArray d;
    auto inner = std::make_shared<BigArray>();
    d.set("inner", Variant(inner));
    // The Variant shares ownership of the object, so a change made through the map shows in inner.
    d.value("inner").objectAs<BigArray>()->set("k", "v");
    EXPECT_EQ(inner->text("k"), QStringLiteral("v"));
}

} // namespace
