/*
 * Checks how ALPHAKEYMENU puts letters in front of menu items and binds them as hot keys. Each
 * test fills a fresh menu, calls it once and then looks at the item texts or the key list. Which
 * letters are free depends on the global key map, so the fixture restores the defaults before and
 * after, and a test that rebinds keys does so before the call.
 */
#include "core/config.h"
#include "core/keymap.h"
#include "frontend/menus.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

class AlphaKeyMenu : public ::testing::Test {
  protected:
    RPGMENU* menu = nullptr;
    void SetUp() override {
        reset_keymap_defaults(true);
        menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    }
    void TearDown() override {
        DISPOSERPGMENU(menu);
        reset_keymap_defaults(true);
    }
    // The hot key of a value, as SELECTMENU would see it (earliest binding wins).
    char key_of(int16_t value) const {
        char found = 0;
        // The walk does not stop at a match, so the match nearest the end of the list is returned.
        // A result of 0 means that no key is bound to the value.
        for (RPGMENUKEY* k = menu->FIRSTKEY; k; k = k->NEXT)
            if (k->VALUE == value) found = k->K;
        return found;
    }
    int key_count() const {
        int n = 0;
        for (RPGMENUKEY* k = menu->FIRSTKEY; k; k = k->NEXT)
            ++n;
        return n;
    }
};

TEST_F(AlphaKeyMenu, SixtyItemsGetLowerThenUpperLettersThenStars) {
    for (int i = 1; i <= 60; ++i)
        ADDRPGMENUITEM(menu, "item" + std::to_string(i), i);
    ALPHAKEYMENU(menu);
    EXPECT_EQ(key_count(), 52);
    int i = 1;
    for (RPGMENUITEM* item = menu->FIRSTITEM; item; item = item->NEXT, ++i) {
        // Item 26 wants "z", item 27 "A" and item 52 "Z". Items 53 to 60 show "*" and have no key,
        // which is why 52 keys are counted above.
        const char want = i <= 26 ? char('a' + i - 1) : i <= 52 ? char('A' + i - 27) : '*';
        EXPECT_EQ(item->MSG, std::string(1, want) + ") item" + std::to_string(i));
        EXPECT_EQ(key_of(static_cast<int16_t>(i)), want == '*' ? 0 : want) << i;
    }
}

TEST_F(AlphaKeyMenu, ContinuationLinesGetBlanksAndNoLetter) {
    ADDRPGMENUITEM(menu, "head", 1);
    ADDRPGMENUITEM(menu, SUBITEM_MARK + "part", 2);
    ADDRPGMENUITEM(menu, "next", 3);
    ALPHAKEYMENU(menu);
    EXPECT_EQ(menu->FIRSTITEM->MSG, "a) head");
    EXPECT_EQ(menu->FIRSTITEM->NEXT->MSG, "   part");
    EXPECT_EQ(menu->FIRSTITEM->NEXT->NEXT->MSG, "b) next");
    EXPECT_EQ(key_of(2), 0);
    EXPECT_EQ(key_of(3), 'b');
}

TEST_F(AlphaKeyMenu, LettersBoundToMovementCommandsAreSkipped) {
    KEYMAP[KMC_MENUUP].KCODE = 'b';
    KEYMAP[KMC_NORTH].KCODE = 'c';
    KEYMAP[KMC_TALK].KCODE = 'd'; // not a movement command: still used
    for (int i = 1; i <= 3; ++i)
        ADDRPGMENUITEM(menu, "x", i);
    ALPHAKEYMENU(menu);
    EXPECT_EQ(key_of(1), 'a');
    EXPECT_EQ(key_of(2), 'd');
    EXPECT_EQ(key_of(3), 'e');
}

TEST_F(AlphaKeyMenu, RoguelikeMovementLettersAreSkippedWhenThoseKeysMove) {
    KEYBIND_ROGUEMOVE = true;
    for (int i = 1; i <= 10; ++i)
        ADDRPGMENUITEM(menu, "x", i);
    ALPHAKEYMENU(menu);
    KEYBIND_ROGUEMOVE = false;
    // The letters b, h, j, k, l and n are passed over, so ten items reach as far as "p".
    const std::string want = "acdefgimop";
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(key_of(static_cast<int16_t>(i)), want[i - 1]) << i;
}

} // namespace
} // namespace zk
