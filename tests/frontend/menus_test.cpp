/*
 * Checks the menu structure: a linked list of items, a separate list of hot keys, the selected
 * position and the position at the top of the page, both counted from 1. Tests fill the menu, then
 * move, sort, search or remove, and compare the list with the counters. The page height comes from
 * menu_rows of the scripted front end, so scrolling tests set it before they move the selection.
 * Text typed into searches is queued on that front end beforehand, and error reports are collected
 * by an observer.
 */
#include "core/errmsg.h"
#include "frontend/menus.h"
#include "frontend/scripted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

class MenuTest : public ::testing::Test {
  protected:
    ScriptedFrontEnd fe;
    RPGMENU* menu = nullptr;
    std::vector<std::string> reports;

    void SetUp() override {
        install_frontend(&fe);
        set_report_observer([this](const std::string& line) { reports.push_back(line); });
        menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    }
    void TearDown() override {
        // Disposing a null menu counts as an error and is reported, hence the check.
        if (menu) DISPOSERPGMENU(menu);
        // The observer holds a pointer to this fixture and the installed front end is one of its
        // members, so both must be detached before the fixture goes away.
        set_report_observer({});
        install_frontend(nullptr);
        // The last search text is global and is offered again at the next prompt, so it would
        // carry over into other tests.
        SEARCHPATTERN.clear();
    }
    void add(std::initializer_list<const char*> texts) {
        int v = 1;
        for (const char* t : texts)
            ADDRPGMENUITEM(menu, t, v++);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (RPGMENUITEM* i = menu->FIRSTITEM; i; i = i->NEXT)
            out.push_back(i->MSG);
        return out;
    }
    // Walks the list itself, so that the result can be held against the separately kept NUMITEM.
    int count_items() const {
        int n = 0;
        for (RPGMENUITEM* i = menu->FIRSTITEM; i; i = i->NEXT)
            ++n;
        return n;
    }
};

TEST_F(MenuTest, NewMenuIsEmptyAtTheStartWithDescriptionInItemColour) {
    EXPECT_EQ(menu->TOPITEM, 1);
    EXPECT_EQ(menu->SELECTITEM, 1);
    EXPECT_EQ(menu->NUMITEM, 0);
    EXPECT_EQ(menu->DTEXCOLOR, Colour(ColourName::MENUITEM));
    EXPECT_TRUE(menu->DESC_ZONE.is_empty());
    EXPECT_EQ(menu->MODE, RPMNORMAL);
    EXPECT_FALSE(menu->ACTIVE);
}

TEST_F(MenuTest, EmptyMenuOperationsKeepTheMenuSound) {
    EXPECT_EQ(RPMLOCATEBYPOSITION(menu, 1), nullptr);
    // With no item selected the value is 0, which a real item may have too.
    EXPECT_EQ(CURRENTMENUITEMVALUE(menu), 0);
    EXPECT_EQ(SETITEMBYVALUE(menu, 0), nullptr);
    // Position 5 does not exist here. The selection must still end up at 1, or the first item
    // added later would not be the current one.
    SETITEMBYPOSITION(menu, 5);
    RPMREPOSITION_CENTER(menu);
    RPMSCROLLDOWNKEY(menu);
    RPMSEARCHPARENTKEY(menu);
    RPMSORTALPHA(menu);
    RPMSORTALPHA_WITHSUBITEM(menu);
    EXPECT_EQ(menu->NUMITEM, 0);
    EXPECT_EQ(menu->SELECTITEM, 1);
    EXPECT_EQ(menu->TOPITEM, 1);
    // Items added afterwards start on the first one.
    add({"x", "y"});
    EXPECT_EQ(CURRENTMENUITEMVALUE(menu), 1);
    // Searching an empty menu asks nothing.
    CLEARMENU(menu);
    // No answer is queued, so a prompt would run the script dry and show up in failed().
    RPMSEARCHFORWARDKEY(menu);
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
}

TEST_F(MenuTest, AddingCountsItemsAndFrontInsertionShiftsTheSelection) {
    add({"b", "c"});
    SETITEMBYPOSITION(menu, 2);
    // Each call inserts before everything already there, so "z", added last, stands in front of
    // "a".
    ADDRPGMENUITEM_TOP(menu, 0, "a", 0, "first");
    PUSHRPGMENUITEMFRONT(menu, 0, "z", 9, "");
    EXPECT_EQ(menu->NUMITEM, 4);
    EXPECT_EQ(count_items(), 4);
    EXPECT_EQ(texts(), (std::vector<std::string>{"z", "a", "b", "c"}));
    EXPECT_EQ(menu->SELECTITEM, 2); // the position stays; it now shows "a"
    EXPECT_EQ(CURRENTMENUITEMVALUE(menu), 0);
    EXPECT_EQ(ADDRPGMENUITEM(nullptr, "x", 1), nullptr);
}

TEST_F(MenuTest, TextsAndDescriptionsAreCutAt255Bytes) {
    RPGMENUITEM* item = ADDRPGMENUITEM(menu, std::string(300, 'a'), 1, std::string(400, 'd'));
    EXPECT_EQ(item->MSG.size(), 255u);
    EXPECT_EQ(item->DESC.size(), 255u);
}

TEST_F(MenuTest, PositionsPastTheEndFindNothingAndBelowOneFindTheFirst) {
    add({"a", "b", "c"});
    struct Case {
        int n;
        const char* text; // nullptr: none
    } cases[] = {{-5, "a"}, {0, "a"}, {1, "a"}, {3, "c"}, {4, nullptr}, {1000, nullptr}};
    for (const Case& c : cases) {
        RPGMENUITEM* item = RPMLOCATEBYPOSITION(menu, c.n);
        if (c.text) {
            ASSERT_NE(item, nullptr) << c.n;
            EXPECT_EQ(item->MSG, c.text) << c.n;
        } else {
            EXPECT_EQ(item, nullptr) << c.n;
        }
    }
    // Selecting clamps to the items that exist, while the lookup above returns null for positions
    // past the end.
    SETITEMBYPOSITION(menu, 99);
    EXPECT_EQ(menu->SELECTITEM, 3);
    SETITEMBYPOSITION(menu, -3);
    EXPECT_EQ(menu->SELECTITEM, 1);
}

TEST_F(MenuTest, SetItemByValueTakesTheFirstMatchAndKeepsTheSelectionOnAMiss) {
    ADDRPGMENUITEM(menu, "a", 5);
    ADDRPGMENUITEM(menu, "b", 7);
    ADDRPGMENUITEM(menu, "c", 7);
    EXPECT_EQ(SETITEMBYVALUE(menu, 7)->MSG, "b");
    EXPECT_EQ(menu->SELECTITEM, 2);
    EXPECT_EQ(SETITEMBYVALUE(menu, 42), nullptr);
    EXPECT_EQ(menu->SELECTITEM, 2);
    EXPECT_EQ(SETITEMBYVALUE(nullptr, 7), nullptr);
}

TEST_F(MenuTest, SelectionByValueOrPositionBringsTheItemOntoThePage) {
    fe.menu_rows = 5;
    for (int i = 1; i <= 20; ++i)
        ADDRPGMENUITEM(menu, "item" + std::to_string(i), i);
    SETITEMBYVALUE(menu, 18);
    EXPECT_EQ(menu->SELECTITEM, 18);
    // With 20 items and 5 rows the last full page starts at 20 - 5 + 1 = 16, so selecting 18 does
    // not move the top any further down.
    EXPECT_EQ(menu->TOPITEM, 16); // the last full page
    SETITEMBYPOSITION(menu, 2);
    EXPECT_EQ(menu->TOPITEM, 1);
    SETITEMBYPOSITION(menu, 9);
    EXPECT_EQ(menu->TOPITEM, 9);
}

TEST_F(MenuTest, RemovingAForeignItemIsReportedAndChangesNothing) {
    add({"a", "b"});
    RPGMENU* other = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    RPGMENUITEM* foreign = ADDRPGMENUITEM(other, "x", 1);
    REMOVERPGMENUITEM(menu, foreign);
    EXPECT_EQ(menu->NUMITEM, 2);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "ERROR- RemoveLink asked to remove a link that doesnt exist.");
    // The item still belongs to this menu and goes with it. Disposing also sets the caller's
    // pointer to null.
    DISPOSERPGMENU(other);
    EXPECT_EQ(other, nullptr);

    REMOVERPGMENUITEM(menu, menu->FIRSTITEM);
    EXPECT_EQ(texts(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(menu->NUMITEM, 1);
}

TEST_F(MenuTest, ClearingKeepsHotKeysAndDisposingANilMenuIsReported) {
    add({"a", "b"});
    ADDRPGMENUKEY(menu, 'q', 3);
    SETITEMBYPOSITION(menu, 2);
    CLEARMENU(menu);
    EXPECT_EQ(menu->NUMITEM, 0);
    EXPECT_EQ(menu->FIRSTITEM, nullptr);
    EXPECT_EQ(menu->SELECTITEM, 1);
    ASSERT_NE(menu->FIRSTKEY, nullptr);
    RPGMENU* none = nullptr;
    // Earlier reports are dropped so that the count below covers the null menu alone.
    reports.clear();
    DISPOSERPGMENU(none);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(MenuTest, SortAlphaFoldsAsciiCaseAndIsStable) {
    add({"b", "A", "a", "B"});
    RPMSORTALPHA(menu);
    // "A" and "a" compare as equal and keep the order in which they were added, and so do "b" and
    // "B".
    EXPECT_EQ(texts(), (std::vector<std::string>{"A", "a", "b", "B"}));
    CLEARMENU(menu);
    // A text sorts before a longer one that it begins, and the empty text comes first. By plain
    // byte values "Abd" would stand before "ab".
    add({"abc", "ab", "Abd", ""});
    RPMSORTALPHA(menu);
    EXPECT_EQ(texts(), (std::vector<std::string>{"", "ab", "abc", "Abd"}));
}

TEST_F(MenuTest, SortWithSubItemsKeepsContinuationLinesUnderTheirHead) {
    const std::string x = SUBITEM_MARK + "x";
    const std::string y = SUBITEM_MARK + "y";
    ADDRPGMENUITEM(menu, "b", 1);
    ADDRPGMENUITEM(menu, x, 2);
    ADDRPGMENUITEM(menu, y, 3);
    ADDRPGMENUITEM(menu, "a", 4);
    // An item and the continuation lines after it move as one block, so "b" takes x and y along
    // when it goes behind "a".
    RPMSORTALPHA_WITHSUBITEM(menu);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b", x, y}));
    EXPECT_EQ(menu->NUMITEM, 4);

    // Case counts here, and a leading continuation line heads its own group (its
    // marker byte sorts first).
    CLEARMENU(menu);
    ADDRPGMENUITEM(menu, x, 1);
    ADDRPGMENUITEM(menu, "a", 2);
    ADDRPGMENUITEM(menu, "B", 3);
    ADDRPGMENUITEM(menu, y, 4);
    // Upper case has the lower byte values, so "B" comes before "a" and brings y with it.
    RPMSORTALPHA_WITHSUBITEM(menu);
    EXPECT_EQ(texts(), (std::vector<std::string>{x, "B", y, "a"}));
}

TEST_F(MenuTest, RepositionCenterFollowsThePageRules) {
    fe.menu_rows = 5;
    for (int i = 1; i <= 20; ++i)
        ADDRPGMENUITEM(menu, "i", i);
    // A selection below the page becomes its top row: 10 and 17 give 17. One above the page
    // becomes its last row: 25 and 12 give 12 - 5 + 1 = 8, and 10 and 3 would go below 1, so the
    // top stops at 1. A top of 0 puts the selection in the middle instead: 9 - 2 = 7. Selections
    // are brought into 1 to 20, so 40 acts as 20. The top may pass 16 here, which the selection by
    // value or position above does not allow.
    struct Case {
        int top, sel, want_top, want_sel;
    } cases[] = {
        {10, 3, 1, 3},   {10, 17, 17, 17}, {0, 9, 7, 9},    {0, 1, 1, 1},
        {25, 12, 8, 12}, {3, 5, 3, 5},     {1, 40, 20, 20}, {-4, -2, 1, 1},
    };
    for (const Case& c : cases) {
        menu->TOPITEM = static_cast<int16_t>(c.top);
        menu->SELECTITEM = static_cast<int16_t>(c.sel);
        RPMREPOSITION_CENTER(menu);
        EXPECT_EQ(menu->TOPITEM, c.want_top) << c.top << "/" << c.sel;
        EXPECT_EQ(menu->SELECTITEM, c.want_sel) << c.top << "/" << c.sel;
    }
}

TEST_F(MenuTest, ScrollDownStopsAtTheLastPage) {
    fe.menu_rows = 5;
    for (int i = 1; i <= 7; ++i)
        ADDRPGMENUITEM(menu, "i", i);
    // Ten presses are more than the seven items need, so the extra ones must change nothing. The
    // last page then starts at 7 - 5 + 1 = 3.
    for (int i = 0; i < 10; ++i)
        RPMSCROLLDOWNKEY(menu);
    EXPECT_EQ(menu->SELECTITEM, 7);
    EXPECT_EQ(menu->TOPITEM, 3);
    fe.menu_rows = 10; // everything fits: the page stays at the top
    RPMSCROLLDOWNKEY(menu);
    EXPECT_EQ(menu->TOPITEM, 1);
}

TEST_F(MenuTest, ForwardSearchWrapsAndRemembersOnlySuccessfulTexts) {
    add({"Alpha", "beta", "Gamma", "delta"});
    SETITEMBYPOSITION(menu, 3);
    // The search ignores case and begins after the current item: it looks at "delta", then goes on
    // from the top and finds "Alpha".
    fe.type("ALPH");
    RPMSEARCHFORWARDKEY(menu);
    EXPECT_EQ(menu->SELECTITEM, 1); // wrapped past the end
    EXPECT_EQ(SEARCHPATTERN, "ALPH");

    // A text that is not found leaves both the selection and the remembered pattern as they were.
    fe.type("nothing here");
    RPMSEARCHFORWARDKEY(menu);
    EXPECT_EQ(menu->SELECTITEM, 1);
    EXPECT_EQ(SEARCHPATTERN, "ALPH");

    // Only the current item holds the text: it is found last and stays selected.
    SETITEMBYPOSITION(menu, 2);
    fe.type("bet");
    RPMSEARCHFORWARDKEY(menu);
    EXPECT_EQ(menu->SELECTITEM, 2);
    EXPECT_EQ(SEARCHPATTERN, "bet");

    fe.type("ta");
    RPMSEARCHBACKWARDKEY(menu); // from beta backwards: Alpha, then wrap to delta
    EXPECT_EQ(menu->SELECTITEM, 4);

    fe.cancel();
    RPMSEARCHFORWARDKEY(menu);
    EXPECT_EQ(menu->SELECTITEM, 4);
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
    // The prompt offers "ta", the text of the backward search, so both directions share one
    // pattern.
    EXPECT_NE(fe.transcript_text().find("PROMPT SearchForward [ta]"), std::string::npos);
}

TEST_F(MenuTest, ParentSearchUsesIndentOrLeadingBlanks) {
    // This item states its indent as 0. The others give none, so their depth comes from the blanks
    // in front of the text, with a letter label or the continuation mark left out of the count.
    ADDRPGMENUITEM(menu, 0, "Top", 1, "");
    ADDRPGMENUITEM(menu, "  two", 2, "");
    ADDRPGMENUITEM(menu, "a)    labelled four", 3, "");
    ADDRPGMENUITEM(menu, SUBITEM_MARK + "      six", 4, "");
    ADDRPGMENUITEM(menu, "    four", 5, "");
    SETITEMBYPOSITION(menu, 5);
    // The parent is the nearest earlier item with a smaller depth. From item 5, at depth four, the
    // search passes the deeper item 4 and the equally deep item 3 and stops at "  two".
    RPMSEARCHPARENTKEY(menu);
    EXPECT_EQ(menu->SELECTITEM, 2);
    SETITEMBYPOSITION(menu, 4);
    RPMSEARCHPARENTKEY(menu);
    EXPECT_EQ(menu->SELECTITEM, 3);
    RPMSEARCHPARENTKEY(menu);
    EXPECT_EQ(menu->SELECTITEM, 2);
    RPMSEARCHPARENTKEY(menu);
    EXPECT_EQ(menu->SELECTITEM, 1);
    RPMSEARCHPARENTKEY(menu); // nothing above the top level
    EXPECT_EQ(menu->SELECTITEM, 1);
}

TEST_F(MenuTest, TheFirstAddedOfTwoEqualHotKeysWins) {
    add({"a", "b"});
    ADDRPGMENUKEY(menu, 'x', 10);
    ADDRPGMENUKEY(menu, 'x', 20);
    fe.key('x');
    EXPECT_EQ(SELECTMENU(menu), 10);
    // Both flags must be down again once SELECTMENU has returned.
    EXPECT_FALSE(ISMENUACTIVE);
    EXPECT_FALSE(menu->ACTIVE);
}

} // namespace
} // namespace zk
