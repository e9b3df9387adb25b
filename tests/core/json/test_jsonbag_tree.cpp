/*
 * Checks the tree side of jsonBag: storing, reading, removing, cloning and passing settings down,
 * with JSON() as a quick view of the whole content. A key can be a name or a position counted from
 * 1, and much of what is tested is which of the two an object or an array accepts in each
 * operation. Failing calls go through raised(), which turns the exception into its code, and are
 * often followed by a check that the bag is unchanged.
 */
#include "core/bigarray.h"
#include "core/jsonbag.h"

#include <gtest/gtest.h>

namespace {

// Runs f and returns the code it raised, or 0 when it raised nothing.
template <class F> quint32 raised(F &&f) {
    // Other exception types pass through and fail the test. Since 0 stands for no error, comparing
    // with an expected code also catches a call that wrongly succeeds.
    try {
        f();
    } catch (const JsonBagError &e) {
        EXPECT_EQ(JsonBagError::source(), QStringLiteral("jsonBag"));
        return e.code();
    }
    return 0;
}

QStringList names(const jsonBag &b) {
    QStringList out;
    for (const Variant &n : b.ItemNames())
        out << n.toString();
    return out;
}

// The kind is set before the first append, because setIsArray raises once the bag holds an item.
std::shared_ptr<jsonBag> arrayOf(std::initializer_list<int> values) {
    auto b = std::make_shared<jsonBag>();
    b->setIsArray(true);
    for (int v : values)
        b->append(v);
    return b;
}

TEST(JsonBagTree, MissingNamesReadEmpty) {
    jsonBag obj;
    obj.setItem("Preis", 5);
    EXPECT_TRUE(obj.Item("preis").isEmpty());
    EXPECT_FALSE(obj.ItemIsJSON("preis"));
    EXPECT_EQ(obj.ItemJSON("preis"), QString());

    auto arr = arrayOf({1, 2});
    // On an array a text key is not converted to a position: "1" is just a name that does not
    // exist, and reading it gives an empty Variant without an error.
    EXPECT_TRUE(arr->Item("1").isEmpty());
    EXPECT_FALSE(arr->Exists("1"));
}

TEST(JsonBagTree, NamesAreCaseSensitive) {
    jsonBag b;
    b.setItem("Preis", 1);
    b.setItem("preis", 2);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(b.Item("Preis").toInt64(), 1);
    EXPECT_EQ(b.Item("preis").toInt64(), 2);
    EXPECT_FALSE(b.Exists("PREIS"));
}

TEST(JsonBagTree, RestoringMovesTheNameToTheEnd) {
    jsonBag b;
    b.setItem("a", 1);
    b.setItem("b", 2);
    b.setItem("a", 3);
    EXPECT_EQ(names(b), QStringList({"b", "a"}));
    EXPECT_EQ(b.JSON(), QStringLiteral(R"({"b":2,"a":3})"));
    EXPECT_EQ(b.Item(qint64(1)).toInt64(), 2);
}

// Big objects go through the name index and leave dead slots behind on
// re-store and removal; order, positions and lookups must not notice.
TEST(JsonBagTree, BigObjectKeepsOrderThroughRestoreAndRemove) {
    jsonBag b;
    QStringList expected;
    for (int i = 0; i < 100; ++i) {
        b.setItem(QStringLiteral("k%1").arg(i), i);
        expected << QStringLiteral("k%1").arg(i);
    }
    // Re-stores 34 names, k0 to k99 in steps of three, and each moves to the end. The front is
    // then k1, k2, k4, which the two removals below rely on.
    for (int i = 0; i < 100; i += 3) {
        b.setItem(QStringLiteral("k%1").arg(i), -i);
        expected.removeOne(QStringLiteral("k%1").arg(i));
        expected << QStringLiteral("k%1").arg(i);
    }
    b.Remove("k1");
    expected.removeOne("k1");
    b.Remove(qint64(1)); // k2 now stands first
    expected.removeFirst();
    for (int i = 0; i < 60; ++i) { // enough dead slots to force a compaction
        b.setItem("k4", i);
    }
    expected.removeOne("k4");
    expected << "k4";

    EXPECT_EQ(names(b), expected);
    EXPECT_EQ(b.Count(), expected.size());
    for (qint64 pos = 1; pos <= b.Count(); ++pos)
        EXPECT_EQ(b.name(int(pos)).toString(), expected[pos - 1]);
    EXPECT_EQ(b.Item("k99").toInt64(), -99);
    EXPECT_EQ(b.Item("k4").toInt64(), 59);
    EXPECT_FALSE(b.Exists("k1"));
    EXPECT_FALSE(b.Exists("k2"));
    // A name removed by position must be gone from the index as well. Stored again it counts as
    // new and lands in the last place, not its old one.
    b.setItem("k2", 7);
    EXPECT_EQ(b.Item(qint64(b.Count())).toInt64(), 7);
}

TEST(JsonBagTree, ArrayStoringRules) {
    auto a = arrayOf({10, 20, 30});
    // A position past the end appends without leaving a gap, so 5 on three items fills place 4. A
    // null key appends as well, while 0 raises.
    a->setItem(5, 40);
    EXPECT_EQ(a->JSON(), QStringLiteral("[10,20,30,40]"));
    a->setItem(nullptr, 50);
    EXPECT_EQ(a->JSON(), QStringLiteral("[10,20,30,40,50]"));
    a->setItem(2, 21);
    EXPECT_EQ(a->JSON(), QStringLiteral("[10,21,30,40,50]"));

    auto b = arrayOf({1, 2, 3});
    EXPECT_EQ(raised([&] { b->setItem(0, 9); }), JsonBagError::InvalidArgument);
    EXPECT_EQ(b->Count(), 3);
    EXPECT_EQ(raised([&] { b->setItem("x", 9); }), JsonBagError::ArrayNeedsIndex);
    EXPECT_EQ(raised([&] { b->AddNewObject("x"); }), JsonBagError::ArrayNeedsIndex);
    EXPECT_EQ(b->JSON(), QStringLiteral("[1,2,3]"));
    b->AddNewObject()->setItem("k", true);
    EXPECT_EQ(b->JSON(), QStringLiteral(R"([1,2,3,{"k":true}])"));
}

TEST(JsonBagTree, ObjectStoringRules) {
    jsonBag b;
    b.setItem("first", "x");
    // A number means different things on an object: when storing, 7 becomes the name "7"; when
    // reading, 1 is a position. Reading the new item back therefore takes the text key.
    b.setItem(7, "seven");
    EXPECT_EQ(names(b), QStringList({"first", "7"}));
    EXPECT_EQ(b.Item(1).toString(), QStringLiteral("x"));
    EXPECT_EQ(b.Item("7").toString(), QStringLiteral("seven"));

    EXPECT_EQ(raised([&] { b.setItem(nullptr, 1); }), JsonBagError::InvalidUseOfNull);
    EXPECT_EQ(raised([&] { b.setItem("m", std::make_shared<BigArray>()); }),
              JsonBagError::ForeignObject);
    EXPECT_EQ(raised([&] { b.setCloneItem("m", std::make_shared<BigArray>()); }),
              JsonBagError::ForeignObject);
    // None of the three refused calls may leave a member m behind.
    EXPECT_EQ(b.JSON(), QStringLiteral(R"({"first":"x","7":"seven"})"));
}

TEST(JsonBagTree, ReadingErrors) {
    jsonBag b;
    b.setItem("a", 1);
    EXPECT_EQ(raised([&] { b.Item(nullptr); }), JsonBagError::KeyRequired);
    EXPECT_EQ(raised([&] { b.CloneItem(JsonKey()); }), JsonBagError::KeyRequired);
    EXPECT_EQ(raised([&] { b.ItemIsJSON(nullptr); }), JsonBagError::KeyRequired);
    EXPECT_EQ(raised([&] { b.ItemJSON(nullptr); }), JsonBagError::KeyRequired);
    // Unlike a missing name, a position outside 1 to Count raises, and so does 0.
    EXPECT_EQ(raised([&] { b.Item(2); }), JsonBagError::InvalidArgument);
    EXPECT_EQ(raised([&] { b.Item(0); }), JsonBagError::InvalidArgument);
    EXPECT_EQ(raised([&] { b.ItemJSON("a"); }), JsonBagError::SimpleItemNotJson);
    EXPECT_EQ(raised([&] { b.Item(Variant(QDateTime::currentDateTime())); }),
              JsonBagError::InvalidArgument);
}

TEST(JsonBagTree, RemoveRules) {
    auto a = arrayOf({10, 20, 30});
    a->Remove(2);
    EXPECT_EQ(a->JSON(), QStringLiteral("[10,30]"));
    EXPECT_EQ(a->Item(2).toInt64(), 30);
    // Removing is more lenient than reading: with two items left, positions 4 and 0 are ignored,
    // as is a missing name on an object. A name on an array still raises.
    a->Remove(4);
    a->Remove(0);
    EXPECT_EQ(a->Count(), 2);
    EXPECT_EQ(raised([&] { a->Remove("x"); }), JsonBagError::RemoveNeedsIndex);

    jsonBag o;
    o.setItem("a", 1);
    o.setItem("b", 2);
    o.Remove("zz");
    o.Remove("a");
    EXPECT_EQ(o.JSON(), QStringLiteral(R"({"b":2})"));
}

TEST(JsonBagTree, ExistsNeverRaises) {
    auto a = arrayOf({1, 2});
    for (const JsonKey &k : {JsonKey(0), JsonKey(3), JsonKey(), JsonKey(Variant::null()),
                             JsonKey(Variant(QDateTime::currentDateTime()))})
        EXPECT_FALSE(a->Exists(k));
    EXPECT_TRUE(a->Exists(2));
    // A double with a whole value works as a position, just like the integer.
    EXPECT_TRUE(a->Exists(Variant(2.0)));
}

TEST(JsonBagTree, NameOfPosition) {
    auto a = arrayOf({1, 2});
    EXPECT_EQ(a->name(2), Variant(qint64(2)));
    EXPECT_EQ(a->name(9), Variant(qint64(9))); // unchecked on arrays
    EXPECT_EQ(a->ItemNames(), QList<Variant>({qint64(1), qint64(2)}));

    jsonBag o;
    o.setItem("a", 1);
    o.setItem("b", 2);
    EXPECT_EQ(o.name(2).toString(), QStringLiteral("b"));
    EXPECT_EQ(raised([&] { o.name(3); }), JsonBagError::InvalidArgument);
}

TEST(JsonBagTree, KindChangesOnlyWhileEmpty) {
    jsonBag b;
    b.setIsArray(true);
    EXPECT_TRUE(b.IsArray());
    b.append(1);
    // Even setting the kind the bag already has raises once it holds an item. Clear unlocks it and
    // also turns the array back into an object.
    EXPECT_EQ(raised([&] { b.setIsArray(true); }), JsonBagError::IsArrayLocked);
    EXPECT_EQ(raised([&] { b.setIsArray(false); }), JsonBagError::IsArrayLocked);
    b.Clear();
    EXPECT_FALSE(b.IsArray());
    EXPECT_EQ(b.Count(), 0);
}

TEST(JsonBagTree, WhitespaceSettingsAreChecked) {
    jsonBag b;
    // 0 and 33 are refused and 32 is accepted. A refused value leaves the earlier setting in
    // place, here the default of 4.
    EXPECT_EQ(raised([&] { b.setWhitespaceIndent(0); }), JsonBagError::InvalidPropertyValue);
    EXPECT_EQ(raised([&] { b.setWhitespaceIndent(33); }), JsonBagError::InvalidPropertyValue);
    EXPECT_EQ(b.WhitespaceIndent(), 4);
    EXPECT_EQ(raised([&] { b.setWhitespaceNewLine(QString()); }),
              JsonBagError::InvalidPropertyValue);
    EXPECT_EQ(b.WhitespaceNewLine(), QStringLiteral("\r\n"));
    b.setWhitespaceIndent(32);
    EXPECT_EQ(b.WhitespaceIndent(), 32);
}

TEST(JsonBagTree, NestedBagsAreSharedAndClonesAreNot) {
    jsonBag rec;
    auto lines = rec.AddNewArray("lines");
    lines->append(1);
    // Reading the item gives the same bag: appending through it changes the tree.
    rec.bag("lines")->append(2);
    EXPECT_EQ(rec.JSON(), QStringLiteral(R"({"lines":[1,2]})"));
    EXPECT_EQ(rec.Item("lines").object(), lines);

    // Clone copies nested bags too, so changes made below the copy must not show up in rec.
    auto copy = rec.Clone();
    copy->bag("lines")->append(3);
    copy->bag("lines")->setItem(1, "x");
    EXPECT_EQ(rec.JSON(), QStringLiteral(R"({"lines":[1,2]})"));
    EXPECT_EQ(copy->JSON(), QStringLiteral(R"({"lines":["x",2,3]})"));

    auto item = jsonBag::fromVariant(rec.CloneItem("lines"));
    ASSERT_TRUE(item);
    item->append(9);
    EXPECT_EQ(lines->Count(), 2);

    jsonBag other;
    other.setCloneItem("l", lines);
    // setCloneItem took its copy when lines held 1 and 2, so the 4 is missing in other. rec still
    // shares the bag and shows it.
    lines->append(4);
    EXPECT_EQ(other.JSON(), QStringLiteral(R"({"l":[1,2]})"));
    EXPECT_TRUE(rec.ItemIsJSON("lines"));
    EXPECT_EQ(rec.ItemJSON("lines"), QStringLiteral("[1,2,4]"));
}

TEST(JsonBagTree, SettingsPassDownToBagsHeldNow) {
    jsonBag root;
    auto child = root.AddNewObject("c");
    auto grandChild = child->AddNewArray("g");
    // Each setter must reach the grandchild as well as the direct child, although both were made
    // before the call.
    root.setDecimalMode(true);
    root.setWhitespace(true);
    root.setWhitespaceIndent(2);
    root.setWhitespaceNewLine("\n");
    for (const auto &b : {child, grandChild}) {
        EXPECT_TRUE(b->DecimalMode());
        EXPECT_TRUE(b->Whitespace());
        EXPECT_EQ(b->WhitespaceIndent(), 2);
        EXPECT_EQ(b->WhitespaceNewLine(), QStringLiteral("\n"));
    }
    // Bags made later take the settings of the bag that makes them.
    auto later = root.AddNewObject("later");
    EXPECT_TRUE(later->DecimalMode());
    EXPECT_EQ(later->WhitespaceIndent(), 2);
    // The text is parsed with the settings of root, so even x, a bag inside the new one, has them.
    root.setItemJSON("text", "{\"x\":{}}");
    auto fromText = root.bag("text");
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->WhitespaceNewLine(), QStringLiteral("\n"));
    EXPECT_TRUE(fromText->bag("x")->DecimalMode());
    // A bag stored from outside keeps its own until the next pass.
    auto outside = std::make_shared<jsonBag>();
    root.setItem("o", outside);
    EXPECT_FALSE(outside->Whitespace());
}

TEST(JsonBagTree, ItemJsonLetLeavesTheBagAloneOnBadText) {
    jsonBag b;
    b.setItem("a", 1);
    // The text is parsed before anything is stored, so an error leaves b untouched. setJSON
    // differs here: it drops the old contents even when it fails.
    EXPECT_EQ(raised([&] { b.setItemJSON("b", "[1,,2]"); }), JsonBagError::EmptyValue);
    EXPECT_EQ(b.JSON(), QStringLiteral(R"({"a":1})"));
    b.setItemJSON("b", "[1,2]");
    EXPECT_EQ(b.JSON(), QStringLiteral(R"({"a":1,"b":[1,2]})"));
}

TEST(JsonBagTree, EnumerationAndVersion) {
    jsonBag b;
    b.setItem("x", "1");
    b.setItem("y", 2.5);
    // The enumeration gives the values in stored order, not the names, and the text "1" stays
    // text.
    EXPECT_EQ(b.NewEnum(), QList<Variant>({Variant("1"), Variant(2.5)}));
    EXPECT_EQ(jsonBag::Version(), QStringList({"2", "1"}));
}

} // namespace
