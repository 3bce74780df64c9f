// The graphical front end on SDL's dummy video driver: start-up, frames and menus drawn
// into the back buffer and checked by region, the selection loop and text entry driven
// by pushed events, sounds and missing pictures.
#include "gfx_fixture.h"

#include "core/colors.h"
#include "core/config.h"
#include "frontend/menus.h"
#include "game/main_program.h"
#include "gfx/sdlmenus.h"
#include "gfx/zones.h"
#include "tests/support/debug_lines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zk::testing_gfx {
namespace {

SDL_Color sdl(const RGBColour& c) {
    return {c.r, c.g, c.b, 255};
}

TEST_F(GfxWindow, StartsAt800By600WithFontsMessagesAndFrames) {
    ASSERT_NE(sdl::GAME_SCREEN, nullptr);
    EXPECT_EQ(sdl::GAME_SCREEN->w, 800);
    EXPECT_EQ(sdl::GAME_SCREEN->h, 600);
    EXPECT_NE(sdl::GAME_FONT, nullptr);
    EXPECT_NE(sdl::INFO_FONT, nullptr);
    ASSERT_NE(sdl::INFOBOX_BORDER, nullptr);
    EXPECT_NE(sdl::INFOBOX_BORDER->IMG, nullptr);
    EXPECT_NE(frontend(), nullptr);
    EXPECT_NE(gfx_frontend(), nullptr);
    EXPECT_EQ(MSGSTRING("EXIT"), "Exit");
    EXPECT_EQ(MSGSTRING("no such label"), "");
    EXPECT_GE(NUMSATTS(nullptr), 0);
    int sounds = 0;
    for (auto* s = sdl::SOUNDEFFECTLIST; s; s = s->NEXT)
        ++sounds;
    EXPECT_GE(sounds, 10);
}

TEST_F(GfxWindow, MenuIsDrawnInItsZoneWithTheSelectionHighlighted) {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    for (const char* t : {"First line", "Second line", "Third line"})
        ADDRPGMENUITEM(menu, t, 7);
    menu->SELECTITEM = 2;
    menu->ACTIVE = true;
    sdl::CLRSCREEN();
    sdl::DISPLAYMENU(*menu, {});
    const Rect z = sdl::GETRECT(ZONE_MENU);
    const int skip = sdl::line_skip(sdl::GAME_FONT);
    auto row = [&](int i) { return Rect{z.x, z.y + i * skip, z.w, skip}; };
    EXPECT_GT(count(row(0), sdl(MENUITEM)), 20);
    EXPECT_EQ(count(row(0), sdl(MENUSELECT)), 0);
    EXPECT_GT(count(row(1), sdl(MENUSELECT)), 20);
    EXPECT_EQ(count(row(1), sdl(MENUITEM)), 0);
    EXPECT_GT(count(row(2), sdl(MENUITEM)), 20);
    EXPECT_EQ(non_black(row(3)), 0);
    // Nothing is drawn outside the zone.
    EXPECT_EQ(non_black({z.x + z.w + 1, 0, 800 - z.x - z.w - 1, 600}), 0);
    DISPOSERPGMENU(menu);
}

TEST_F(GfxWindow, InfoBoxFramesTheRectangle) {
    sdl::CLRSCREEN();
    Rect r{200, 200, 100, 60};
    sdl::INFOBOX(r);
    EXPECT_GT(non_black({r.x - 8, r.y, 8, r.h}), r.h * 3); // left edge
    EXPECT_GT(non_black({r.x, r.y - 8, r.w, 8}), r.w * 3); // top edge
    EXPECT_EQ(non_black(r), r.w * r.h);                    // backdrop everywhere
    EXPECT_EQ(non_black({r.x - 20, r.y - 20, 10, 10}), 0); // nothing beyond
}

// Filling an area with a sprite in one blit gives the picture of the cells drawn one by
// one, clipped to the area, whatever the area and the offsets (the boxes' backdrop is
// translucent, the border keyed).
TEST_F(GfxWindow, FillingWithASpriteMatchesDrawingEachCell) {
    struct Case {
        Sprite* sprite;
        int frame;
        Rect r;
        int offx, offy;
    };
    const Case cases[] = {
        {sdl::INFOBOX_BACKDROP, 0, {37, 21, 100, 50}, 0, 0},
        {sdl::INFOBOX_BACKDROP, 0, {300, 200, 33, 7}, 5, 3},
        {sdl::INFOBOX_BACKDROP, 0, {-10, 590, 60, 30}, 23, 20},
        {sdl::INFOBOX_BORDER, 1, {400, 100, 90, 40}, 3, -2},
        {sdl::INFOBOX_BORDER, 1, {400, 100, 200, 100}, 0, 0}, // larger than the last one
    };
    auto picture = [this] {
        std::vector<uint32_t> p;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const SDL_Color c = pixel(x, y);
                p.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        return p;
    };
    for (const Case& c : cases) {
        sdl::fill_rect({0, 0, 800, 600}, {90, 40, 20, 255});
        sdl::FILLRECTWITHSPRITE(c.r, c.sprite, c.frame, c.offx, c.offy);
        const auto filled = picture();
        sdl::fill_rect({0, 0, 800, 600}, {90, 40, 20, 255});
        const int w = c.sprite->W, h = c.sprite->H;
        SDL_Rect clip{c.r.x, c.r.y, c.r.w, c.r.h};
        SDL_SetClipRect(sdl::GAME_SCREEN, &clip);
        for (int i = 0; i <= c.r.w / w + 1; ++i)
            for (int j = 0; j <= c.r.h / h + 1; ++j)
                sdl::DRAWSPRITE(
                    c.sprite,
                    {c.r.x + c.offx % w - w + w * i, c.r.y + c.offy % h - h + h * j, 0, 0},
                    c.frame);
        SDL_SetClipRect(sdl::GAME_SCREEN, nullptr);
        // SDL blends a whole translucent surface and translucent pixels each with a
        // rounding of its own: a step or two in a channel is the same picture.
        const auto drawn = picture();
        int worst = 0;
        for (size_t i = 0; i < drawn.size(); ++i)
            for (int shift : {0, 8, 16})
                worst = std::max(
                    worst, std::abs(int(drawn[i] >> shift & 255) - int(filled[i] >> shift & 255)));
        EXPECT_LE(worst, 2) << c.r.x << "," << c.r.y << " " << c.r.w << "x" << c.r.h;
    }
}

TEST_F(GfxWindow, SelectMenuFollowsKeysAndHotKeys) {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    ADDRPGMENUITEM(menu, "One", 10);
    ADDRPGMENUITEM(menu, "Two", 20);
    ADDRPGMENUITEM(menu, "Three", 30);
    ADDRPGMENUKEY(menu, 'q', 99);
    push_key(SDLK_DOWN);
    push_key(SDLK_RETURN);
    EXPECT_EQ(sdl::SELECTMENU(*menu, {}), 20);
    EXPECT_FALSE(ISMENUACTIVE);
    push_key(SDLK_UP);
    push_key(SDLK_UP); // wraps past the first line to the last
    push_key(SDLK_KP_ENTER);
    EXPECT_EQ(sdl::SELECTMENU(*menu, {}), 30);
    push_key(SDLK_q);
    push_text("q");
    EXPECT_EQ(sdl::SELECTMENU(*menu, {}), 99);
    push_key(SDLK_ESCAPE);
    EXPECT_EQ(sdl::SELECTMENU(*menu, {}), -1);
    menu->MODE = RPMNOCANCEL;
    push_key(SDLK_ESCAPE);
    push_key(SDLK_BACKSPACE);
    push_key(SDLK_RETURN);
    EXPECT_EQ(sdl::SELECTMENU(*menu, {}), 30);
    DISPOSERPGMENU(menu);
}

TEST_F(GfxWindow, TextEntryFiltersAndCancels) {
    push_text("Kai%<> Rho");
    push_key(SDLK_RETURN);
    bool cancelled = true;
    EXPECT_EQ(GETSTRINGFROMUSER("Name?", {}, "", &cancelled), "Kai Rho");
    EXPECT_FALSE(cancelled);
    // The initial text is selected: typing replaces it; control-U empties the field.
    push_text("new");
    push_key(SDLK_RETURN);
    EXPECT_EQ(GETSTRINGFROMUSER("Name?", {}, "old", &cancelled), "new");
    push_key(SDLK_u, KMOD_LCTRL);
    push_text("x");
    push_key(SDLK_RETURN);
    EXPECT_EQ(GETSTRINGFROMUSER("Name?", {}, "abc", nullptr), "x");
    push_text("typed");
    push_key(SDLK_ESCAPE);
    EXPECT_EQ(GETSTRINGFROMUSER("Name?", {}, "", &cancelled), "");
    EXPECT_TRUE(cancelled);
    // The box is drawn in its zone.
    const Rect b = sdl::GETRECT(ZONE_TEXTINPUTBIGBOX);
    EXPECT_GT(count(b, {0, 101, 151, 255}), b.w * b.h / 3);
}

TEST_F(GfxWindow, PagerLeavesOnEscapeAndConsoleKeepsItsLines) {
    SATT* lines = nullptr;
    for (int i = 0; i < 60; ++i)
        STORESATT(lines, "line " + std::to_string(i));
    push_key(SDLK_PAGEDOWN);
    push_key(SDLK_ESCAPE);
    MORETEXT(lines, -1, {});
    DISPOSESATT(lines);
    DIALOGMSG("   ");
    EXPECT_EQ(NUMSATTS(CONSOLE_HISTORY), 0);
    DIALOGMSG("  The mecha moves.");
    ASSERT_EQ(NUMSATTS(CONSOLE_HISTORY), 1);
    EXPECT_EQ(CONSOLE_HISTORY->INFO, "> The mecha moves.");
    sdl::CLRSCREEN();
    sdl::SETUPWIZARDDISPLAY();
    sdl::CLRZONE(sdl::GETRECT(ZONE_DIALOG));
    REDRAWCONSOLE();
    EXPECT_GT(count(sdl::GETRECT(ZONE_DIALOG), sdl(INFOGREEN)), 20);
}

TEST_F(GfxWindow, SoundsAndPicturesThatAreMissing) {
    log.clear();
    PLAYSOUNDEFFECT_DIRECT("ab");
    EXPECT_TRUE(log.empty());
    PLAYSOUNDEFFECT_DIRECT("no_such.wav");
    EXPECT_TRUE(logged("A sound effect file \"no_such.wav\" was not found."));
    PLAYSOUNDEFFECT_DIRECT("FIRE_GUN.WAV"); // names are matched with case
    EXPECT_TRUE(logged("A sound effect file \"FIRE_GUN.WAV\" was not found."));
    log.clear();
    PLAYSOUNDEFFECT_DIRECT("fire_gun.wav");
    EXPECT_TRUE(log.empty());

    Sprite* s = sdl::CONFIRMSPRITE("missing_picture.png", "", 64, 64);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->IMG, nullptr);
    EXPECT_TRUE(logged("Sprite data \"missing_picture.png\" is not found."));
    log.clear();
    EXPECT_EQ(sdl::CONFIRMSPRITE("missing_picture.png", "", 64, 64), s); // reported once
    EXPECT_TRUE(log.empty());
    sdl::DRAWSPRITE(s, {0, 0, 0, 0}, 3); // draws nothing, no crash
}

TEST(GfxStartUp, NoFontEndsWithExitCode1AndNoWindowWith255) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            for (auto& f : FONTSEARCHNAME_BIG)
                f.FONTFILE = "no-such-font.ttf";
            gfx_frontend_init();
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            gfx_frontend_init();
        },
        ::testing::ExitedWithCode(255), "");
}

// The debug log names the modules of the graphical front end as they start, after the
// design parser, and again in reverse as they finish.
TEST(GfxStartUp, DebugLogNamesEveryModuleOfTheFrontEnd) {
    set_frontend_module({"sdlgfx", gfx_frontend_init, gfx_frontend_fini});
    const auto lines = zk::testing::debug_module_lines(Screen::Graphics);
    set_frontend_module({"frontend", nullptr, nullptr});
    const auto started = zk::testing::started_modules(lines);
    auto finished = zk::testing::finished_modules(lines);
    std::reverse(finished.begin(), finished.end());
    EXPECT_EQ(finished, started);
    EXPECT_TRUE(zk::testing::in_order(started, {"zkparser", "sdlgfx", "sdlmap", "sdlinfo",
                                                "colormenu", "cosplay", "w32eb", "ability"}));
}

} // namespace
} // namespace zk::testing_gfx
