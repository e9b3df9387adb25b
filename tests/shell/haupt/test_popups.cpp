/*
 * Shows the popup menus of the main window with a hook choosing in place of the user, and checks
 * the way each choice comes back. Selector answers with a pair in the menu response, picmenu and
 * zustand with a code in the window's tag, and mautmenu1 by calling operations of a registered
 * window. choose has to come before showPopupMenu, and response or tag are cleared in between
 * picks so that an old answer is not taken for a new one.
 */
#include "haupt_fixture.h"

#include <QMenu>

namespace {

class PopupTest : public HauptTest {
protected:
    // Chooses the item of that name when the menu pops up; nullptr dismisses.
    void choose(const char *name) {
        // Stays installed until the next choose, so one choice can serve several showPopupMenu
        // calls.
        PopupMenus::setPopupHookForTests([this, name](QMenu *menu) -> QAction * {
            // Noted before the choice, so popped tells whether a menu came up at all, even if it
            // was dismissed.
            popped << menu->objectName();
            return name ? haupt->menuItem(QString::fromUtf8(name)) : nullptr;
        });
    }
    QStringList itemNames(const char *menu) const {
        QStringList names;
        for (QAction *a : haupt->popupMenu(QString::fromUtf8(menu))->actions())
            names << a->objectName();
        return names;
    }
    QStringList popped;
};

QString responseText(const Variant &v) {
    // Gives nothing when the variant holds something other than a pair, so an empty response is
    // shown as "<nothing>" instead of being dereferenced.
    const auto pair = v.objectAs<MenuResponsePair>();
    return pair ? pair->at(0) + u'|' + pair->at(1) : QStringLiteral("<nothing>");
}

TEST_F(PopupTest, MenuResponseRoundTrip) {
    EXPECT_TRUE(haupt->getMenuResponse().isEmpty());
    const Variant pair(
        std::make_shared<MenuResponsePair>(QStringLiteral("4"), QStringLiteral("Vier")));
    haupt->setMenuResponse(pair);
    EXPECT_EQ(haupt->getMenuResponse(), pair);
    haupt->setMenuResponse(Variant());
    EXPECT_TRUE(haupt->getMenuResponse().isEmpty());
}

TEST_F(PopupTest, SelectorOffersOnlyTheCurrentListAndAnswersThePair) {
    QList<QPair<QString, QString>> five;
    for (int i = 1; i <= 5; ++i)
        five.append({QString::number(i * 10), QStringLiteral("Liste %1").arg(i)});
    // The longer list comes first, so that the shorter one below has to remove entries: items 3
    // and 4 must be gone from the menu and from menuItem.
    haupt->setSelectorEntries(five);
    EXPECT_EQ(itemNames("Selector").size(), 5);

    haupt->setSelectorEntries({{QStringLiteral("a1"), QStringLiteral("Reifen & Felgen")},
                               {QStringLiteral("b2"), QStringLiteral("Bremsen")},
                               {QStringLiteral("c3"), QStringLiteral("Licht")}});
    EXPECT_EQ(itemNames("Selector"),
              (QStringList{"SelectBoxMenu(0)", "SelectBoxMenu(1)", "SelectBoxMenu(2)"}));
    EXPECT_EQ(haupt->menuItem(QStringLiteral("SelectBoxMenu(3)")), nullptr);

    haupt->setMenuResponse(Variant());
    // Index 1 is the second entry, so its key "b2" and its text "Bremsen" come back together.
    choose("SelectBoxMenu(1)");
    haupt->showPopupMenu(QStringLiteral("Selector"));
    EXPECT_EQ(responseText(haupt->getMenuResponse()), QStringLiteral("b2|Bremsen"));

    // A label with "&" comes back as it was given, not as a mnemonic.
    haupt->setMenuResponse(Variant());
    choose("SelectBoxMenu(0)");
    haupt->showPopupMenu(QStringLiteral("Selector"));
    EXPECT_EQ(responseText(haupt->getMenuResponse()), QStringLiteral("a1|Reifen & Felgen"));

    haupt->setMenuResponse(Variant());
    choose(nullptr); // Escape
    haupt->showPopupMenu(QStringLiteral("Selector"));
    EXPECT_EQ(responseText(haupt->getMenuResponse()), QStringLiteral("<nothing>"));
}

TEST_F(PopupTest, AnEmptyChoiceListIsNotShown) {
    haupt->setSelectorEntries({});
    // The hook would pick the one item that is left, so an empty response means that the menu was
    // not shown.
    choose("SelectBoxMenu(0)");
    haupt->showPopupMenu(QStringLiteral("Selector"));
    EXPECT_TRUE(popped.isEmpty());
    EXPECT_TRUE(haupt->getMenuResponse().isEmpty());
    // An empty list still leaves one item in the menu, so its item count does not tell whether
    // there is a choice.
    EXPECT_EQ(itemNames("Selector"), QStringList{"SelectBoxMenu(0)"});
}

TEST_F(PopupTest, PictureAndAvailabilityMenusAnswerThroughTag) {
    EXPECT_EQ(itemNames("picmenu"),
              (QStringList{"pic_import", "pic_reload", "pic_delete", "pic_show", "pic_save_as"}));
    QMenu *picmenu = haupt->popupMenu(QStringLiteral("picmenu"));
    // The menu has a "Tag" property of its own. The answer goes to the tag of the main window, and
    // the property must still be "2" afterwards.
    picmenu->setProperty("Tag", QStringLiteral("2"));
    haupt->setTag(QString());
    choose("pic_delete");
    haupt->showPopupMenu(QStringLiteral("picmenu"));
    EXPECT_EQ(haupt->tag(), QStringLiteral("1"));
    EXPECT_EQ(picmenu->property("Tag").toString(), QStringLiteral("2"));

    const struct {
        const char *item;
        const char *tag;
    } codes[] = {{"pic_import", "2"},  {"pic_reload", "3"}, {"pic_show", "5"},
                 {"pic_save_as", "4"}, {"fv", "0"},         {"iZ", "2"}};
    for (const auto &c : codes) {
        haupt->setTag(QString());
        choose(c.item);
        // The first letter picks the menu: names beginning with "p" belong to picmenu, while fv
        // and iZ belong to zustand.
        haupt->showPopupMenu(QString::fromUtf8(c.item)[0] == u'p' ? QStringLiteral("picmenu")
                                                                  : QStringLiteral("zustand"));
        EXPECT_EQ(haupt->tag(), QString::fromUtf8(c.tag)) << c.item;
    }

    // Dismissed, or an item the menu does not show: Tag stays empty.
    for (const char *item : {static_cast<const char *>(nullptr), "vm", "nv"}) {
        haupt->setTag(QString());
        // vm and nv exist but are hidden, so even a hook that returns them must not produce an
        // answer.
        choose(item);
        haupt->showPopupMenu(QStringLiteral("zustand"));
        EXPECT_EQ(haupt->tag(), QString());
    }
}

TEST_F(PopupTest, TollMenuCallsTheTollTripWindow) {
    QStringList calls;
    for (const char *op :
         {"manuelleVertragszuordnung", "setEigenbedarf", "addNotices", "deleteZuordnung"})
        windows::registerOperation(QStringLiteral("Mautabrech"), QString::fromUtf8(op),
                                   windows::ArgKind::None,
                                   [&calls, op](const Variant &) { calls << op; });
    for (const char *item : {"add_vertragnr", "owner", "add_notice", "del_relation"}) {
        choose(item);
        haupt->showPopupMenu(QStringLiteral("mautmenu1"));
    }
    // One operation for each item, in the order chosen; owner, for example, calls setEigenbedarf.
    EXPECT_EQ(calls, (QStringList{"manuelleVertragszuordnung", "setEigenbedarf", "addNotices",
                                  "deleteZuordnung"}));
    // This menu answers through the calls alone and leaves the tag empty.
    EXPECT_EQ(haupt->tag(), QString());
}

TEST_F(PopupTest, PopupItemsAreDisabledWhileAChildIsModal) {
    QWidget child;
    haupt->setSelectorEntries({{QStringLiteral("1"), QStringLiteral("Eins")},
                               {QStringLiteral("2"), QStringLiteral("Zwei")}});
    // child is not in the MDI area; locking the menus does not need it to be.
    haupt->ChildModal(&child, true, true, true);
    haupt->setMenuResponse(Variant());
    choose("SelectBoxMenu(1)");
    haupt->showPopupMenu(QStringLiteral("Selector"));
    // The hook returned the item, but a disabled item gives no answer.
    EXPECT_TRUE(haupt->getMenuResponse().isEmpty());
    haupt->ChildModal(&child, false, true, true);
    // The hook from above is still installed and picks the same item, so the different result
    // comes from the end of the modal state alone.
    haupt->showPopupMenu(QStringLiteral("Selector"));
    EXPECT_EQ(responseText(haupt->getMenuResponse()), QStringLiteral("2|Zwei"));
}

} // namespace
