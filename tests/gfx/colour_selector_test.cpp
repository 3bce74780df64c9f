// The colour selector on a colour list of its own: the table it reads, and what Escape,
// Backspace, the "OK" button and clicks on the swatches do to the colour string.
#include "gfx_fixture.h"

#include "core/messages.h"
#include "gfx/colormenu.h"

#include <fstream>
#include <functional>

namespace zk::testing_gfx {
namespace {

constexpr const char* COLOURS = "Colour list of the selector tests\r\n"
                                "+----- Red Coat <200 0 0>\r\n"
                                "-+---- Tan <210 170 120>\r\n"
                                "--+--- Black Hair <20 20 20>\r\n"
                                "---+-- Olive Drab <90 100 40>\r\n"
                                "----+- Sand <200 190 140>\r\n"
                                "-----+ Chrome <200 200 210>\r\n"
                                "+++--- Twin A <10 20 30>\r\n"
                                "---+++ Twin B <10 20 30>\r\n"
                                "+ <1 2 3>\r\n"
                                "------ Too Bright <300 -5 7>\r\n";

class ColourSelector : public GfxWindow {
  protected:
    void SetUp() override {
        GfxWindow::SetUp();
        fs::remove("GameData");
        fs::create_directory("GameData");
        for (const auto& e : fs::directory_iterator(source_dir() / "data" / "GameData"))
            if (e.path().filename() != "sdl_colors.txt")
                fs::create_symlink(e.path(), fs::path("GameData") / e.path().filename());
        std::ofstream("GameData/sdl_colors.txt", std::ios::binary) << COLOURS;
        sdl::LOADCOLORLIST();
        i18nmsg_init();
        log.clear();
    }
    void TearDown() override {
        i18nmsg_fini();
        GfxWindow::TearDown();
    }
    // The middle of a swatch cell of a channel's box.
    static SDL_Point swatch(int channel, int column, int row) {
        const Rect a = sdl::SWATCH_AREA_RECT(channel);
        return {a.x + column * sdl::SWATCH_WIDTH + 8, a.y + row * sdl::SWATCH_HEIGHT + 12};
    }
    static void click(SDL_Point p) {
        // The selector reads where the pointer is when it shows its frame.
        SDL_WarpMouseInWindow(sdl::GAME_WINDOW, p.x, p.y);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = p.x, e.button.y = p.y;
        push(e);
    }
    // Runs the selector over the pushed input, one click or key at a time.
    std::string run(int mode, const std::string& palette,
                    const std::vector<std::function<void()>>& input) {
        size_t next = 0;
        std::string result;
        const Redraw feed = [&] {
            // Each frame painted hands the selector the next piece of input.
            if (next < input.size()) input[next++]();
        };
        result = sdl::SELECTCOLORPALETTE(mode, "btr_buruburu.png", palette, 64, 64, 8, feed);
        EXPECT_EQ(next, input.size());
        return result;
    }
};

TEST_F(ColourSelector, TheColourListIsReadIntoTheTable) {
    ASSERT_EQ(sdl::NUM_AVAILABLE_COLORS, 10);
    EXPECT_EQ(sdl::AVAILABLE_COLORS[0].NAME, "Red Coat");
    EXPECT_EQ(sdl::AVAILABLE_COLORS[3].NAME, "Olive Drab");
    EXPECT_TRUE(sdl::AVAILABLE_COLORS[6].CS[1] && sdl::AVAILABLE_COLORS[6].CS[3]);
    EXPECT_FALSE(sdl::AVAILABLE_COLORS[6].CS[4]);
    const int16_t per_set[7] = {0, 3, 2, 2, 2, 2, 2};
    for (int s = 1; s <= 6; ++s)
        EXPECT_EQ(sdl::NUM_COLORS_PER_SET[s], per_set[s]) << s;
    // A short head is completed, its missing flags reading as no set.
    EXPECT_EQ(sdl::AVAILABLE_COLORS[8].NAME, ":ERROR");
    EXPECT_TRUE(sdl::AVAILABLE_COLORS[8].CS[1]);
    EXPECT_FALSE(sdl::AVAILABLE_COLORS[8].CS[2]);
    // Numbers out of range are kept in range.
    const SDL_Color c = sdl::AVAILABLE_COLORS[9].RGB;
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 7);
}

TEST_F(ColourSelector, EscapeCancelsAndBackspaceOrOkKeepsThePicks) {
    const std::string start = "200 0 0 210 170 120 20 20 20";
    auto key = [](SDL_Keycode k) { return [k] { push_key(k); }; };
    EXPECT_EQ(run(sdl::COLORMENU_MODE_CHARACTER, start, {key(SDLK_ESCAPE)}), "");
    EXPECT_EQ(run(sdl::COLORMENU_MODE_CHARACTER, start, {key(SDLK_BACKSPACE)}), start);
    // Box 1 shows the clothing set: Red Coat, Twin A, the completed line.
    auto pick = [this] { return [] { click(swatch(1, 1, 0)); }; };
    EXPECT_EQ(run(sdl::COLORMENU_MODE_CHARACTER, start, {pick(), key(SDLK_ESCAPE)}), "");
    EXPECT_EQ(run(sdl::COLORMENU_MODE_CHARACTER, start, {pick(), key(SDLK_BACKSPACE)}),
              "10 20 30 210 170 120 20 20 20");
    const Rect ok = sdl::COLORMENU_COMMIT_RECT();
    EXPECT_EQ(run(sdl::COLORMENU_MODE_CHARACTER, start,
                  {[] { click(swatch(3, 0, 0)); },
                   [ok] {
                       click({ok.x + 5, ok.y + 5});
                   }}),
              "200 0 0 210 170 120 20 20 20");
    EXPECT_EQ(run(sdl::COLORMENU_MODE_CHARACTER, start,
                  {[] { click(swatch(3, 1, 0)); },
                   [ok] {
                       click({ok.x + 5, ok.y + 5});
                   }}),
              "200 0 0 210 170 120 10 20 30");
    for (const auto& l : log)
        EXPECT_EQ(l.find("not found"), std::string::npos) << l;
}

TEST_F(ColourSelector, ClicksBesideTheSwatchesChangeNoColour) {
    const std::string start = "200 0 0 210 170 120 20 20 20";
    const Rect picture = sdl::COLORMENU_SPRITE_RECT(), base = sdl::COLORMENU_BASE_RECT();
    const std::vector<SDL_Point> misses = {
        {picture.x + 50, picture.y + 50}, // the picture
        {base.x + 245, base.y + 200},     // the panel between picture and boxes
        {base.x - 20, base.y + 10},       // outside the panel
        swatch(2, 5, 0),                  // an empty cell of the skin box
    };
    for (const SDL_Point& p : misses) {
        EXPECT_EQ(run(sdl::COLORMENU_MODE_CHARACTER, start,
                      {[p] { click(p); }, [] { push_key(SDLK_BACKSPACE); }}),
                  start)
            << p.x << "," << p.y;
    }
    // The empty cell made its box the active one with the cursor on it.
    EXPECT_EQ(sdl::COLORMENU_CHANNEL, 2);
    EXPECT_EQ(sdl::COLORMENU_CURS_X, 5);
    EXPECT_EQ(sdl::COLORMENU_CURS_Y, 0);
}

TEST_F(ColourSelector, TheModeChoosesTheSetsTheBoxesShow) {
    auto backspace = [] { push_key(SDLK_BACKSPACE); };
    // Machines: the first box shows primary colours only, the second secondary ones.
    EXPECT_EQ(run(sdl::COLORMENU_MODE_MECHA, "1 1 1 1 1 1 1 1 1", {backspace}),
              "1 1 1 1 1 1 1 1 1");
    EXPECT_EQ(sdl::COLORMENU_COLORSET[1], 4);
    EXPECT_EQ(sdl::GETCOLORATSPOT(1, 0, 0), 3);
    EXPECT_EQ(sdl::GETCOLORATSPOT(1, 1, 0), 7);
    EXPECT_EQ(sdl::GETCOLORATSPOT(1, 2, 0), -1);
    EXPECT_EQ(sdl::GETCOLORATSPOT(2, 0, 0), 4);
    // A colour string with no colour of the table leaves its channel unmarked.
    EXPECT_EQ(sdl::COLORMENU_CURRENTPEN[1], -1);
    // All colours in every box; two table colours alike: the string marks the later.
    run(sdl::COLORMENU_MODE_ALLCOLORS, "10 20 30 200 0 0 1 2 3", {backspace});
    EXPECT_EQ(sdl::GETCOLORATSPOT(3, 9, 0), 9);
    EXPECT_EQ(sdl::COLORMENU_CURRENTPEN[1], 7);
    EXPECT_EQ(sdl::COLORMENU_CURRENTPEN[2], 0);
    EXPECT_EQ(sdl::COLORMENU_CURRENTPEN[3], 8);
}

} // namespace
} // namespace zk::testing_gfx
