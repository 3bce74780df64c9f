// Effect animations read from the attack report and played on the image layer, the
// shot and point steps frame by frame, and the map-side routines around the combat
// screen: the direction prompt, focusing and the combat repaint without a clock.
#include "gfx_fixture.h"

#include "core/config.h"
#include "core/gears.h"
#include "core/keymap.h"
#include "gfx/sdlmap.h"
#include "world/attackreport.h"
#include "world/board.h"

namespace zk::testing_gfx {
namespace {

using sdl::overlay;

class Animations : public GfxWindow {
  protected:
    void SetUp() override {
        GfxWindow::SetUp();
        saved_ = {ENABLE_POINTANIMATION, SKIPANIM, FRAMEDELAY};
        FRAMEDELAY = 0;
        gb_ = NEWMAP();
        sdl::RECENTERDISPLAY(12, 10);
        sdl::MAP_ZONE = {0, 0, sdl::screen_w(), sdl::screen_h()};
        sdl::load_map_sheets(); // animations play over a map already shown
    }
    void TearDown() override {
        ENABLE_POINTANIMATION = saved_.pa;
        SKIPANIM = saved_.skip;
        FRAMEDELAY = saved_.delay;
        DISPOSESATT(ATTACK_HISTORY);
        DISPOSEGEAR(list_);
        DISPOSEMAP(gb_);
        GfxWindow::TearDown();
    }
    GEAR* object(int16_t kind, std::initializer_list<int16_t> stats) {
        GEAR* a = ADDGEAR(list_, nullptr);
        a->S = kind;
        int i = 1;
        for (int16_t v : stats)
            a->STAT[i++] = v;
        return a;
    }
    // A printable key as the system sends it: the press, its text, the release.
    static void type(char c) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDL_Keycode(c);
        e.key.keysym.scancode = SDL_GetScancodeFromKey(SDL_Keycode(c));
        push(e);
        const char text[2] = {c, 0};
        push_text(text);
        e.type = SDL_KEYUP;
        push(e);
    }
    // The image-layer slots in use, as "x,y,z:frame".
    std::vector<std::string> images() {
        std::vector<std::string> out;
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                for (int z = sdl::LOWALT; z <= sdl::HIALT; ++z)
                    if (const auto* s = overlay(x, y, z, sdl::OVERLAY_IMAGE); s->SPRITE)
                        out.push_back(std::to_string(x) + "," + std::to_string(y) + "," +
                                      std::to_string(z) + ":" + std::to_string(s->F));
        return out;
    }
    struct {
        bool pa, skip;
        int16_t delay;
    } saved_{};
    GAMEBOARD* gb_ = nullptr;
    GEAR* list_ = nullptr;
};

using Frames = std::vector<std::string>;

TEST_F(Animations, ShotFliesOverTheTilesBetween) {
    ENABLE_POINTANIMATION = true;
    GEAR* shot = object(GS_SHOT, {10, 10, 0, 14, 10, 0});
    std::vector<Frames> passes;
    while (shot) {
        sdl::CLEAROVERLAYLAYER(sdl::OVERLAY_IMAGE);
        const bool shown = sdl::PROCESSSHOTANIMATION(gb_, list_, shot);
        EXPECT_EQ(shown, shot != nullptr);
        passes.push_back(images());
    }
    EXPECT_EQ(passes, (std::vector<Frames>{{"11,10,0:2"}, {"12,10,0:2"}, {"13,10,0:2"}, {}}));
    EXPECT_EQ(list_, nullptr);

    // Between neighbours there is nothing to draw at all.
    GEAR* near = object(GS_SHOT, {10, 10, 0, 11, 11, 0});
    EXPECT_FALSE(sdl::PROCESSSHOTANIMATION(gb_, list_, near));
    EXPECT_EQ(near, nullptr);
    EXPECT_EQ(list_, nullptr);
}

TEST_F(Animations, ShotWithSkippedAnimationMarksTheEnd) {
    ENABLE_POINTANIMATION = true;
    SKIPANIM = true;
    GEAR* shot = object(GS_SHOT, {10, 10, 0, 10, 16, 0});
    EXPECT_TRUE(sdl::PROCESSSHOTANIMATION(gb_, list_, shot));
    // Along +Y is map direction 2, screen direction 3: frame 4.
    EXPECT_EQ(images(), (Frames{"10,11,0:4", "10,16,0:2"}));
    sdl::CLEAROVERLAYLAYER(sdl::OVERLAY_IMAGE);
    EXPECT_FALSE(sdl::PROCESSSHOTANIMATION(gb_, list_, shot));
    EXPECT_EQ(list_, nullptr);
}

TEST_F(Animations, PointFramesByKind) {
    struct Case {
        int16_t kind;
        bool combined, skip;
        std::vector<int> frames;
    } cases[] = {
        {GS_DAMAGINGHIT, false, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {GS_DAMAGINGHIT, true, false, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {GS_PARRY, false, false, {0, 1, 2, 3, 4}},
        {GS_DODGE, true, false, {40, 42, 44, 46, 48}},
        {GS_AREAATTACK, true, true, {62}},
        {GS_PARRY, true, true, {32}},
        {GS_ARMORDEFHIT, false, true, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.combined ? " combined" : "") +
                     (c.skip ? " skip" : ""));
        ENABLE_POINTANIMATION = c.combined;
        SKIPANIM = c.skip;
        GEAR* a = object(c.kind, {12, 10, 1});
        std::vector<int> got;
        while (a) {
            sdl::CLEAROVERLAYLAYER(sdl::OVERLAY_IMAGE);
            if (sdl::PROCESSPOINTANIMATION(gb_, list_, a)) got.push_back(overlay(12, 10, 1, 7)->F);
        }
        EXPECT_EQ(got, c.frames);
    }
}

TEST_F(Animations, ReportLinesArePlayedOnceAndMarked) {
    EXPECT_FALSE(sdl::DISPLAYEFFECTANIMATIONS(gb_, 0));
    STORESATT(ATTACK_HISTORY, "ANIM_1_A <2 12 10 0>");
    STORESATT(ATTACK_HISTORY, "anim_1_b <3 40 40 0 SDL_POINTANIMATION blast64.png>");
    STORESATT(ATTACK_HISTORY, "ANIM_10_A <2 12 10 0>");
    STORESATT(ATTACK_HISTORY, "ANIM_1_C <9 1 1 0>");
    EXPECT_TRUE(sdl::DISPLAYEFFECTANIMATIONS(gb_, 1));
    std::vector<std::string> lines;
    for (SATT* l = ATTACK_HISTORY; l; l = l->NEXT)
        lines.push_back(l->INFO);
    EXPECT_EQ(lines, (std::vector<std::string>{"@", "@", "ANIM_10_A <2 12 10 0>", "@"}));
    EXPECT_TRUE(images().empty()); // the image layer is cleared after the last pass
    EXPECT_FALSE(sdl::DISPLAYEFFECTANIMATIONS(gb_, 1));
    // A line without numbers is off the board and ends without drawing or hanging.
    STORESATT(ATTACK_HISTORY, "ANIM_2_X <1>");
    EXPECT_TRUE(sdl::DISPLAYEFFECTANIMATIONS(gb_, 2));
}

TEST_F(Animations, DirectionPromptByKeyAndMouse) {
    const POINT p{20, 20, 0};
    struct Case {
        std::function<void()> input;
        int16_t expect;
    } cases[] = {
        {[] { push_key(SDLK_ESCAPE); }, -1},
        {[] { type(' '); }, 8},
        {[] { type('z'); }, 8}, // an unbound letter
        {[] { type(char(KEYMAP[KMC_NORTH].KCODE)); }, 6},
    };
    for (const Case& c : cases) {
        c.input();
        EXPECT_EQ(sdl::DIRKEY(p, {}), c.expect);
    }
    // Clicks on the middle of a tile's ground.
    auto click_on = [](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = sdl::SCREENX(x, y) + 32;
        e.button.y = sdl::SCREENY(x, y) + 48;
        push(e);
    };
    click_on(19, 19); // up and to the left of P
    EXPECT_EQ(sdl::DIRKEY(p, {}), 5);
    click_on(20, 20);
    EXPECT_EQ(sdl::DIRKEY(p, {}), 8);
    click_on(22, 20); // two tiles away: ignored, the prompt waits on
    push_key(SDLK_ESCAPE);
    EXPECT_EQ(sdl::DIRKEY(p, {}), -1);
}

TEST_F(Animations, FocusAndRepaintToleranceOfNil) {
    GEAR* m = ADDGEAR(gb_->MEKS, nullptr);
    SETNATT(m, NAG_LOCATION, NAS_X, 30);
    SETNATT(m, NAG_LOCATION, NAS_Y, 5);
    sdl::FOCUSONMEK(gb_, m);
    EXPECT_EQ(sdl::SCREENX(30, 5) + 32, sdl::MAP_ZONE.w / 2);
    EXPECT_EQ(sdl::SCREENY(30, 5) + 64, sdl::MAP_ZONE.h / 2);
    sdl::FOCUSONMEK(nullptr, m); // nothing without a board
    EXPECT_FALSE(sdl::PROCESSMOVEMENT(gb_, nullptr, MoveReport{}));
    gb_->COMTIME = -1;
    sdl::SDLCOMBATDISPLAY(gb_); // no clock, no crash
    sdl::SDLCOMBATDISPLAY(nullptr);
    DISPOSEGEAR(gb_->MEKS);
}

} // namespace
} // namespace zk::testing_gfx
