// Cursor movements of the graphical menu loop on a page of ten rows, the scroll bar
// drawn beside a long menu, rows too wide for their zone, which turn the whole list to
// the small font, and the mouse over the items.
#include "gfx_fixture.h"

#include "core/colors.h"
#include "core/config.h"
#include "frontend/menus.h"
#include "gfx/sdlmenus.h"

#include <string>
#include <vector>

namespace zk::testing_gfx {
namespace {

class MenuMoves : public GfxWindow {
  protected:
    void SetUp() override {
        GfxWindow::SetUp();
        skip = sdl::line_skip(sdl::GAME_FONT);
        menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                             Area(Rect{100, 50, 200, 10 * skip}));
        for (int i = 1; i <= 30; ++i)
            ADDRPGMENUITEM(menu, "Item " + std::to_string(i), i);
    }
    void TearDown() override {
        DISPOSERPGMENU(menu);
        SDL_SHOW_MENUSCROLLBAR = false;
        GfxWindow::TearDown();
    }
    void at(int sel, int top) {
        menu->SELECTITEM = int16_t(sel);
        menu->TOPITEM = int16_t(top);
    }
    RPGMENU* menu = nullptr;
    int skip = 16;
};

TEST_F(MenuMoves, ByTable) {
    ASSERT_EQ(sdl::MENUHEIGHT(*menu), 10);
    struct Case {
        const char* what;
        int sel, top;
        void (*move)(RPGMENU&);
        int want_sel, want_top;
    } cases[] = {
        {"up from the first wraps to the last page", 1, 1,
         [](RPGMENU& m) { sdl::RPMUPKEY(m, true); }, 30, 21},
        {"down from the last wraps to the first", 30, 21,
         [](RPGMENU& m) { sdl::RPMDOWNKEY(m, true); }, 1, 1},
        {"page up near the top stops at 1", 5, 3, [](RPGMENU& m) { sdl::RPMPGUPKEY(m); }, 1, 1},
        {"page down on the last page", 28, 21, [](RPGMENU& m) { sdl::RPMPGDOWNKEY(m); }, 30, 21},
        {"page down keeps the row", 4, 2, [](RPGMENU& m) { sdl::RPMPGDOWNKEY(m); }, 14, 12},
        {"scroll up moves both", 5, 3, [](RPGMENU& m) { sdl::RPMSCROLLUPKEY(m); }, 4, 2},
        {"scroll up stops at 1", 1, 1, [](RPGMENU& m) { sdl::RPMSCROLLUPKEY(m); }, 1, 1},
        {"down below the page without full scroll", 10, 1,
         [](RPGMENU& m) { sdl::RPMDOWNKEY(m, false); }, 11, 2},
        {"reposition brings a far selection up", 25, 1, [](RPGMENU& m) { sdl::RPMREPOSITION(m); },
         25, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        at(c.sel, c.top);
        c.move(*menu);
        EXPECT_EQ(menu->SELECTITEM, c.want_sel);
        EXPECT_EQ(menu->TOPITEM, c.want_top);
    }
}

TEST_F(MenuMoves, ScrollBarShowsThePageAndTheSelection) {
    SDL_SHOW_MENUSCROLLBAR = true;
    const SDL_Color sel{MENUSELECT.r, MENUSELECT.g, MENUSELECT.b, 255};
    const SDL_Color item{MENUITEM.r, MENUITEM.g, MENUITEM.b, 255};
    const int s = SDL_SCROLLBAR_SIZE;
    const Rect r{100, 50, 200, 10 * skip};
    const Rect track{r.x + r.w - s, r.y + s, s, r.h - 2 * s};
    at(1, 1);
    menu->ACTIVE = true;
    sdl::CLRSCREEN();
    sdl::DISPLAYMENU(*menu, {});
    // On the first page: the up box is not lit, the down box is, the thumb covers a third.
    EXPECT_EQ(count({r.x + r.w - s + 1, r.y, s - 2, s - 2}, item), (s - 2) * (s - 2));
    EXPECT_EQ(count({r.x + r.w - s + 1, r.y + r.h - s + 2, s - 2, s - 2}, sel), (s - 2) * (s - 2));
    int lit = count(track, sel);
    EXPECT_NEAR(lit, track.w * (track.h * 10 / 30), track.w + 2);
    at(25, 21);
    sdl::CLRSCREEN();
    sdl::DISPLAYMENU(*menu, {});
    EXPECT_EQ(count({r.x + r.w - s + 1, r.y, s - 2, s - 2}, sel), (s - 2) * (s - 2));
    EXPECT_GT(count({track.x, track.y + track.h * 2 / 3, track.w, track.h / 3}, sel), 0);
    EXPECT_EQ(count({track.x, track.y, track.w, track.h / 3}, sel), 0);
}

TEST_F(MenuMoves, ARowTooWideForItsZoneIsShownWhole) {
    // The training list's widest line in the character view's menu zone.
    const Rect r{100, 50, 220, 4 * skip};
    RPGMENU* wide = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, Area(r));
    const std::string text = "Mecha Weapons +3(300 XP)";
    ADDRPGMENUITEM(wide, "Dodge +1(100 XP)", 1);
    ADDRPGMENUITEM(wide, text, 2);
    ASSERT_GT(sdl::TEXTLENGTH(sdl::GAME_FONT, text), r.w - PAD_LEFT)
        << "the line no longer overflows the zone in the game font";
    sdl::CLRSCREEN();
    sdl::DISPLAYMENU(*wide, {});
    const Rect row{r.x, r.y + skip, r.w, skip};
    EXPECT_GT(non_black(row), 0);
    EXPECT_EQ(non_black({r.x + r.w - 4, row.y, 4, row.h}), 0) << "the line runs into the edge";
    EXPECT_GT(non_black({r.x, r.y, r.w, skip}), 0) << "the short line is still drawn";
    DISPOSERPGMENU(wide);
}

// One movement of the mouse onto an item highlights it in the very next frame, and a
// click there chooses it; a click made before any frame showed the pointer chooses the
// item it was made on.
TEST_F(MenuMoves, TheItemUnderThePointerIsHighlightedAndChosen) {
    const int x = 150;
    const auto row_y = [&](int row) { return 50 + (row - 1) * skip + skip / 2; };
    // The pointer goes there (as the system sees it) and the event says so.
    const auto pointer = [](SDL_EventType type, int px, int py) {
        SDL_WarpMouseInWindow(sdl::GAME_WINDOW, px, py);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = px, e.motion.y = py;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = px, e.button.y = py;
        }
        return e;
    };
    at(1, 1);
    std::vector<int32_t> highlighted; // at each frame
    const Redraw feed = [&] {
        highlighted.push_back(TEMPORARY_SELECTITEM ? TEMPORARY_SELECTITEM->VALUE : 0);
        // The first frame is the menu's opening: the pointer moves once; the frame after
        // that movement gets the click.
        if (highlighted.size() == 1) push(pointer(SDL_MOUSEMOTION, x, row_y(3)));
        if (highlighted.size() == 2) push(pointer(SDL_MOUSEBUTTONDOWN, x, row_y(3)));
    };
    EXPECT_EQ(sdl::SELECTMENU(*menu, feed), 3);
    ASSERT_GE(highlighted.size(), 2u);
    EXPECT_EQ(highlighted[1], 3) << "the frame after the movement";

    at(1, 1);
    push(pointer(SDL_MOUSEBUTTONDOWN, x, row_y(5)));
    EXPECT_EQ(sdl::SELECTMENU(*menu, {}), 5);
}

TEST_F(MenuMoves, EveryRowOfAListTakesOneFont) {
    // A list with one line too wide for its zone, on the page shown or on a later one:
    // every row is in the same font, so the fitting lines are as tall as the wide one.
    const Rect r{100, 50, 220, 4 * skip};
    const std::string wide = "Mecha Weapons +3(300 XP)", narrow = "Dodge +1(100 XP)";
    // The height of the ink in a row: both texts have parentheses, which span the font.
    auto ink_height = [&](int row) {
        int top = -1, bottom = -1;
        for (int y = r.y + row * skip; y < r.y + (row + 1) * skip; ++y)
            if (non_black({r.x, y, r.w, 1}) > 0) {
                if (top < 0) top = y;
                bottom = y;
            }
        return top < 0 ? 0 : bottom - top + 1;
    };
    struct Case {
        const char* what;
        std::vector<std::string> items;
        int wide_row; // -1: the wide line is not on the page
    } cases[] = {
        {"on the page", {narrow, wide, narrow}, 1},
        {"below the page", {narrow, narrow, narrow, narrow, narrow, wide}, -1},
    };
    int narrow_alone = 0;
    {
        RPGMENU* m = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, Area(r));
        ADDRPGMENUITEM(m, narrow, 1);
        sdl::CLRSCREEN();
        sdl::DISPLAYMENU(*m, {});
        narrow_alone = ink_height(0);
        DISPOSERPGMENU(m);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RPGMENU* m = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, Area(r));
        for (const std::string& t : c.items)
            ADDRPGMENUITEM(m, t, 1);
        sdl::CLRSCREEN();
        sdl::DISPLAYMENU(*m, {});
        const int first = ink_height(0);
        EXPECT_GT(first, 0);
        EXPECT_LT(first, narrow_alone) << "the fitting lines keep the large font";
        if (c.wide_row >= 0) {
            EXPECT_EQ(ink_height(c.wide_row), first);
        }
        EXPECT_EQ(ink_height(2), first);
        DISPOSERPGMENU(m);
    }
}

} // namespace
} // namespace zk::testing_gfx
