// The mouse on the tactical map: a left click walks to a neighbouring tile, attacks an
// enemy with the weapon that reaches farthest, talks to a friendly character, walks to
// a far spot or enters at the gear's own tile; the right button opens the options menu.
#include "gfx_fixture.h"

#include "core/keymap.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "game/lookcursor.h"
#include "game/menugear.h"
#include "game/playerturn.h"
#include "gfx/sdlmap.h"
#include "rules/movement.h"
#include "tests/world/combat_fixtures.h"
#include "world/vision.h"

namespace zk::testing_gfx {
namespace {

using zk::testing::CombatBoard;

class MapMouse : public GfxWindow {
  protected:
    void SetUp() override {
        GfxWindow::SetUp();
        board = std::make_unique<CombatBoard>();
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                board->gb->MAP(x, y).VISIBLE = true;
        m = board->mecha(10, 10, NAV_DEFPLAYERTEAM, 0);
        near_gun = CombatBoard::weapon(m.body, GS_BEAMGUN, 8, 4);
        far_gun = CombatBoard::weapon(m.body, GS_BEAMGUN, 3, 9);
        camp = NEWCAMPAIGN();
        camp->GB = board->gb;
        sdl::FOCUSONMEK(board->gb, m.mek);
        sdl::SDLCOMBATDISPLAY(board->gb);
        clear_console_history();
    }
    void TearDown() override {
        camp->GB = nullptr;
        DISPOSECAMPAIGN(camp);
        board.reset();
        GfxWindow::TearDown();
    }
    // Puts the pointer over the middle of a tile's ground.
    void point_at(int x, int y) {
        const int sx = sdl::SCREENX(x, y) + 32, sy = sdl::SCREENY(x, y) + 48;
        const POINT p = sdl::SCREENTOMAP(sx, sy);
        ASSERT_EQ(p.X, x);
        ASSERT_EQ(p.Y, y);
        SDL_WarpMouseInWindow(sdl::GAME_WINDOW, sx, sy);
        sdl::ZKFLIP();
    }
    int64_t order(int16_t slot = NAS_SMARTACTION) const {
        return NATTVALUE(m.mek, NAG_LOCATION, slot);
    }
    bool said(const std::string& text) const {
        for (SATT* s = CONSOLE_HISTORY; s; s = s->NEXT)
            if (s->INFO.find(text) != std::string::npos) return true;
        return false;
    }
    std::unique_ptr<CombatBoard> board;
    testing::Mecha m;
    GEAR* near_gun = nullptr;
    GEAR* far_gun = nullptr;
    CAMPAIGN* camp = nullptr;
};

TEST_F(MapMouse, AClickNextToTheGearWalksThere) {
    point_at(11, 10); // straight ahead
    PCLEFTBUTTON(board->gb, m.mek);
    EXPECT_EQ(order(), 0);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_NORMSPEED);
    point_at(10, 11); // to the south: the gear turns first and keeps the order
    PCLEFTBUTTON(board->gb, m.mek);
    EXPECT_EQ(order(), WALKDIR(0, 1));
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_TURNRIGHT);
}

TEST_F(MapMouse, AClickOnAnEnemyAttacksItWithTheLongestReach) {
    testing::Mecha enemy = board->mecha(4, 10, 2);
    SETNATT(enemy.mek, NAG_EPISODEDATA, NAS_UID, 77);
    REVEALMEK(board->gb, enemy.mek, m.mek);
    point_at(4, 10); // behind the gear: it turns toward the target, order kept
    PCLEFTBUTTON(board->gb, m.mek);
    EXPECT_EQ(order(), NAV_SMARTATTACK);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_EPISODEDATA, NAS_TARGET), 77);
    EXPECT_EQ(order(NAS_SMARTWEAPON), FINDGEARINDEX(m.mek, far_gun));
    EXPECT_EQ(order(NAS_SMARTTARGET), 0);
}

TEST_F(MapMouse, AClickOnAFriendlyCharacterTalksAndSpendsNoTime) {
    GEAR* npc = board->character(13, 13, 0);
    SETNATT(npc, NAG_EPISODEDATA, NAS_UID, 5);
    REVEALMEK(board->gb, npc, m.mek);
    const int64_t before = NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME);
    point_at(13, 13);
    PCLEFTBUTTON(board->gb, m.mek);
    EXPECT_EQ(order(), 0);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), before);
    // A stranger with nothing to say: the conversation is tried, and refused.
    EXPECT_TRUE(
        said(REPLACEHASH(I18N_MSGSTRING("DoTalkingWithNPC", "No response"), GEARNAME(npc))));
}

TEST_F(MapMouse, AClickOnAFarSpotWalksTowardIt) {
    point_at(16, 12);
    PCLEFTBUTTON(board->gb, m.mek);
    EXPECT_EQ(order(), NAV_SMARTGO);
    EXPECT_EQ(order(NAS_SMARTX), 16);
    EXPECT_EQ(order(NAS_SMARTY), 12);
    EXPECT_EQ(order(NAS_SMARTCOUNT), 24); // the first step is under way
}

// A spot walled in all round cannot be reached: the click says so and leaves no order.
TEST_F(MapMouse, AClickOnASpotBehindWallsSaysTheWayIsBlocked) {
    for (int x = 15; x <= 17; ++x)
        for (int y = 11; y <= 13; ++y)
            if (x != 16 || y != 12) board->gb->MAP(x, y).TERR = 23; // "Wall"
    point_at(16, 12);
    const int64_t before = NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME);
    PCLEFTBUTTON(board->gb, m.mek);
    EXPECT_EQ(order(), 0);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), before);
    EXPECT_TRUE(said(I18N_MSGSTRING("RLSmartAction", "Blocked")));
}

// The look cursor follows the mouse: the tile whose panel the pointer shows is the one
// marked, and the one Return confirms.
TEST_F(MapMouse, TheLookCursorFollowsThePointer) {
    const int tx = 13, ty = 12;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = sdl::SCREENX(tx, ty) + 32;
    e.motion.y = sdl::SCREENY(tx, ty) + 48;
    push(e);
    // Return is pressed while the cursor waits with its marker on the pointer's tile, or,
    // when the marker never gets there, after a few waits.
    const auto wait = sdl::KEYS.wait_event;
    int waits = 0;
    bool pressed = false;
    sdl::KEYS.wait_event = [&](uint32_t ms) {
        wait(ms);
        bool marked = false;
        for (int z = sdl::LOWALT; z <= sdl::HIALT; ++z)
            marked = marked || sdl::overlay(tx, ty, z, sdl::OVERLAY_IMAGE)->SPRITE != nullptr;
        if (!pressed && (marked || ++waits > 5)) {
            pressed = true;
            push_key(SDLK_RETURN);
        }
    };
    LOOKAROUND(board->gb, m.mek);
    sdl::KEYS.wait_event = wait;
    EXPECT_EQ(LOOKER_X, tx);
    EXPECT_EQ(LOOKER_Y, ty);
}

TEST_F(MapMouse, TheKeyLoopRoutesTheButtonsOfTheMouse) {
    // The right button opens the options menu, which is left at once; then a left
    // click ahead walks, which ends the turn.
    point_at(11, 10);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = sdl::KEYS.MOUSE_X, e.button.y = sdl::KEYS.MOUSE_Y;
    push(e);
    push_key(SDLK_ESCAPE);
    e.button.button = SDL_BUTTON_LEFT;
    push(e);
    RLPLAYERINPUT(m.mek, camp);
    EXPECT_TRUE(said(I18N_MSGSTRING("GameOptionMenu", "Advanced options menu")));
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_NORMSPEED);
}

TEST_F(MapMouse, TheLookCursorTakesTheMouseMarkerOffTheMap) {
    // The turn has marked the tile under the pointer; the look shows only its own marks,
    // and takes them with it when it closes.
    sdl::MOUSEATTILE(board->gb, 13, 13);
    ASSERT_NE(sdl::overlay(13, 13, 0, sdl::OVERLAY_IMAGE)->SPRITE, nullptr);
    push_key(SDLK_ESCAPE);
    EXPECT_FALSE(LOOKAROUND(board->gb, m.mek));
    int marks = 0;
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            for (int z = sdl::LOWALT; z <= sdl::HIALT; ++z)
                marks += sdl::overlay(x, y, z, sdl::OVERLAY_IMAGE)->SPRITE != nullptr;
    EXPECT_EQ(marks, 0);
}

} // namespace
} // namespace zk::testing_gfx
