// The title animation: the battlefield it builds, the pan round its loop one step per
// tick of the frame clock, the gameplay dice it leaves alone, and the main menu that
// runs it behind itself until a key is pressed.
#include "gfx_fixture.h"

#include "core/filelist.h"
#include "core/messages.h"
#include "core/modules.h"
#include "core/random.h"
#include "frontend/menus.h"
#include "gfx/sdlmap.h"
#include "gfx/sdlmenus.h"
#include "rules/startup.h"
#include "world/startup.h"

#include <set>

namespace zk::testing_gfx {
namespace {

class TitleAnimation : public GfxWindow {
  protected:
    void prepare(const fs::path& dir) override {
        fs::create_directory_symlink(source_dir() / "data" / "Series", dir / "Series");
    }
    void SetUp() override {
        GfxWindow::SetUp();
        DEBUG_MEMORYLEAK = false;
        i18nmsg_init();
        start_gear_rule_modules();
        start_world_modules();
    }
    void TearDown() override {
        finish_modules();
        i18nmsg_fini();
        DEBUG_MEMORYLEAK = true;
        GfxWindow::TearDown();
    }
    struct Figure {
        int x, y, z;
        std::string picture;
    };
    static std::vector<Figure> figures() {
        std::vector<Figure> out;
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                for (int z = sdl::LOWALT; z <= sdl::HIALT; ++z)
                    if (Sprite* s = sdl::overlay(x, y, z, sdl::OVERLAY_MASTER)->SPRITE)
                        out.push_back({x, y, z, s->NAME});
        return out;
    }
    static void tick() {
        sdl::KEYS.ANIMATION_PHASE = int16_t((sdl::KEYS.ANIMATION_PHASE + 1) % 6000);
    }
    // The frames of the title until its field is complete.
    static void until_built() {
        for (int frame = 0; frame < 500 && !sdl::opening_field_ready(); ++frame) {
            tick();
            sdl::REDRAWOPENING();
        }
        ASSERT_TRUE(sdl::opening_field_ready());
    }
};

TEST_F(TitleAnimation, MachinesStandOneToABlockFlyersAboveTheirShadows) {
    // The menu's first frame comes before any of the field: nothing is built in it and
    // the window behind the menu is cleared.
    sdl::PREPOPENING();
    SDL_FillRect(sdl::GAME_SCREEN, nullptr, SDL_MapRGB(sdl::GAME_SCREEN->format, 90, 90, 90));
    sdl::REDRAWOPENING();
    EXPECT_TRUE(figures().empty());
    EXPECT_EQ(non_black({0, 0, sdl::screen_w(), sdl::screen_h()}), 0);
    until_built();
    // Only the sheets of the field are decoded: the ground and the shadows', none of the
    // combat screen's.
    ASSERT_NE(sdl::TERRAIN_SPRITE, nullptr);
    ASSERT_NE(sdl::ITEMS_SPRITE, nullptr);
    EXPECT_EQ(sdl::TARGETING_SPRITE, nullptr);
    EXPECT_EQ(sdl::STRONG_HIT_SPRITE, nullptr);
    EXPECT_EQ(sdl::MINI_MAP_SPRITE, nullptr);
    const std::vector<Figure> all = figures();
    EXPECT_GE(all.size(), 20u);
    EXPECT_LE(all.size(), 25u);
    std::set<int> blocks;
    for (const Figure& f : all) {
        SCOPED_TRACE(f.picture + " at " + std::to_string(f.x) + "," + std::to_string(f.y));
        EXPECT_TRUE(blocks.insert((f.y - 1) / 10 * 5 + (f.x - 1) / 10).second);
        const std::string head = f.picture.substr(0, 3);
        const bool flyer = head == "aer" || head == "ger" || head == "orn" || head == "hov";
        // The shadow lies on the ground under the machine (a wall's top, above the
        // heights the view shows, takes none).
        int shadows = 0, ground = -100;
        for (int z = sdl::LOWALT; z <= sdl::HIALT; ++z) {
            const sdl::OVERLAY_DESCRIPTION* s = sdl::overlay(f.x, f.y, z, sdl::OVERLAY_SHADOW);
            if (s->SPRITE == sdl::ITEMS_SPRITE && s->F == 3) ++shadows, ground = z;
        }
        if (flyer) {
            EXPECT_EQ(f.z, 5);
            EXPECT_LE(shadows, 1);
        } else {
            EXPECT_EQ(shadows, 1);
            EXPECT_EQ(f.z, ground);
        }
    }
}

TEST_F(TitleAnimation, TheViewPansTwoPixelsATickRoundTheLoop) {
    sdl::PREPOPENING();
    sdl::REDRAWOPENING(); // the same tick: the view stays
    EXPECT_EQ(sdl::ORIGINX, 80);
    EXPECT_EQ(sdl::ORIGINY, -260);
    const Rect z = sdl::GETRECT(ZONE_MAP);
    const int start_x = z.w / 2 - sdl::RELATIVEX(15, 15), end_x = z.w / 2 - sdl::RELATIVEX(25, 15);
    const int end_y = z.h / 2 - sdl::RELATIVEY(25, 15);
    tick();
    sdl::REDRAWOPENING();
    EXPECT_EQ(sdl::ORIGINX, start_x - 2);
    sdl::REDRAWOPENING(); // no tick, no step
    EXPECT_EQ(sdl::ORIGINX, start_x - 2);
    for (int i = 2; i <= 160; ++i) {
        tick();
        sdl::REDRAWOPENING();
    }
    EXPECT_EQ(sdl::ORIGINX, end_x);
    EXPECT_EQ(sdl::ORIGINY, end_y);
    EXPECT_EQ(sdl::OPENING_PHASE, 2);
    EXPECT_EQ(sdl::OPENING_COUNT, 0);
    // The window shows the painted field wherever the view is.
    EXPECT_GT(non_black({0, 0, z.w, z.h}), z.w * z.h / 2);
}

TEST_F(TitleAnimation, BuildingTheTitleLeavesTheGameplayDiceAlone) {
    seed_general_source(4242);
    const int expected[3] = {Random(1000), Random(1000), Random(1000)};
    seed_general_source(4242);
    sdl::PREPOPENING();
    until_built();
    for (int e : expected)
        EXPECT_EQ(Random(1000), e);
}

TEST_F(TitleAnimation, TheMenuAnimatesTheTitleBehindItUntilAKey) {
    sdl::PREPOPENING();
    RPGMENU* menu =
        CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_TITLESCREENMENU);
    ADDRPGMENUITEM(menu, "Quit Game", -1);
    ADDRPGMENUITEM(menu, "Stay", 7);
    menu->MODE = RPMNOCANCEL;
    std::set<int32_t> origins;
    int frames = 0;
    const int32_t choice = sdl::SELECTMENU(*menu, [&] {
        sdl::REDRAWOPENING();
        origins.insert(sdl::ORIGINX);
        if (++frames == 6) {
            push_key(SDLK_DOWN);
            push_key(SDLK_RETURN);
        }
    });
    EXPECT_EQ(choice, 7);
    EXPECT_GE(frames, 6);
    EXPECT_GE(origins.size(), 3u); // the field moved while the menu waited
    DISPOSERPGMENU(menu);
}

TEST_F(TitleAnimation, WithoutMachinePicturesTheFieldStaysEmpty) {
    fs::remove("Image");
    fs::create_directory("Image");
    for (const auto& e : fs::directory_iterator(generated_dir() / "Image")) {
        const std::string name = e.path().filename().string();
        bool mecha = false;
        for (const char* p : sdl::FORMPAT)
            mecha = mecha || wildcard_match(p, name);
        if (!mecha) fs::create_symlink(e.path(), fs::path("Image") / name);
    }
    sdl::PREPOPENING();
    until_built();
    EXPECT_TRUE(figures().empty());
    EXPECT_TRUE(logged("No sprite data was found."));
    EXPECT_GT(non_black({0, 0, sdl::screen_w(), sdl::screen_h()}), 0); // the ground
}

} // namespace
} // namespace zk::testing_gfx
