/*
 * Checks how a menu is built from the files that match a wildcard pattern and how a file is picked
 * from it. The fixture supplies a temporary folder with two matching names and one that does not
 * match, an empty menu, and a front end that plays back queued answers. BUILDFILEMENU adds the
 * items, then SELECTFILE runs the menu and returns the text shown for the choice.
 */
#include "core/config.h"
#include "frontend/menus.h"
#include "frontend/scripted.h"
#include "tests/core/files_fixtures.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

class FileMenu : public ::testing::Test {
  protected:
    test::TempFolder dir;
    ScriptedFrontEnd fe;
    RPGMENU* menu = nullptr;
    void SetUp() override {
        install_frontend(&fe);
        menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
        test::write_bytes(dir / "ZKUb%20c.txt", "x");
        test::write_bytes(dir / "zkuA.txt", "x");
        test::write_bytes(dir / "other.txt", "x");
    }
    void TearDown() override {
        DISPOSERPGMENU(menu);
        install_frontend(nullptr);
    }
};

TEST_F(FileMenu, OneItemPerMatchNumberedFromTheFirstValue) {
    // The result is the next free value: two files numbered 5 and 6 give 7. The pattern ignores
    // case, and so does the order, which puts "zkuA" before "ZKUb".
    EXPECT_EQ(BUILDFILEMENU(menu, dir / "ZKU*.txt", 5), 7);
    ASSERT_EQ(menu->NUMITEM, 2);
    RPGMENUITEM* a = menu->FIRSTITEM;
    RPGMENUITEM* b = a->NEXT;
    EXPECT_EQ(a->MSG, "zkuA.txt");
    EXPECT_EQ(a->VALUE, 5);
    EXPECT_EQ(b->MSG, "ZKUb c.txt"); // shown decoded, the raw name kept as description
    EXPECT_EQ(b->DESC, "ZKUb%20c.txt");
    EXPECT_EQ(b->VALUE, 6);
    EXPECT_EQ(b->INDENT, -1);
    EXPECT_EQ(BUILDFILEMENU(menu, dir / "ZKU*.txt"), 3);
}

TEST_F(FileMenu, NoMatchAddsNothing) {
    EXPECT_EQ(BUILDFILEMENU(menu, dir / "RPG*.txt", 9), 9);
    EXPECT_EQ(BUILDFILEMENU(menu, dir / "nofolder/*.txt", 1), 1);
    EXPECT_EQ(menu->NUMITEM, 0);
    EXPECT_EQ(SELECTFILE(menu), ""); // nothing to ask
    EXPECT_TRUE(fe.menus().empty());
}

TEST_F(FileMenu, SelectFileGivesTheShownNameOrNothing) {
    BUILDFILEMENU(menu, dir / "ZKU*.txt");
    fe.choose_value(2).cancel();
    EXPECT_EQ(SELECTFILE(menu), "ZKUb c.txt");
    EXPECT_EQ(SELECTFILE(menu), "");
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
}

TEST_F(FileMenu, LetterLabelsWhenAskedAreCutFromTheAnswer) {
    CHEAT_RESTORE_ADDMENUKEY = true;
    BUILDFILEMENU(menu, dir / "ZKU*.txt");
    // The "b" reaches the second item through the hot key that comes with its label.
    fe.key('b').choose_value(1);
    EXPECT_EQ(SELECTFILE(menu), "ZKUb c.txt");
    EXPECT_EQ(SELECTFILE(menu), "zkuA.txt"); // run again: labelled once only
    EXPECT_EQ(menu->FIRSTITEM->MSG, "a) zkuA.txt");
    CHEAT_RESTORE_ADDMENUKEY = false;
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
}

} // namespace
} // namespace zk
