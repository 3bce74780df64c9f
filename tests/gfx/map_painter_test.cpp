// The painter on a small board through the dummy video driver: what the overlay holds
// for seen and unseen tiles, walls, hills, water and gears, the wall display modes, and
// what reaches the screen by region.
#include "gfx_fixture.h"

#include "core/config.h"
#include "core/gears.h"
#include "gfx/sdlgfx.h"
#include "gfx/sdlmap.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "world/board.h"

#include <SDL_image.h>

#include <vector>

namespace zk::testing_gfx {
namespace {

using sdl::overlay;

class Painter : public GfxWindow {
  protected:
    void SetUp() override {
        GfxWindow::SetUp();
        saved_wall_ = DRAWWALLMODE;
        saved_alpha_ = USE_ALPHA_BLENDING;
        saved_all_ = DEBUG_CANSEEALL;
        gb_ = NEWMAP();
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                gb_->MAP(x, y).VISIBLE = x <= 20 && y <= 20;
    }
    void TearDown() override {
        DRAWWALLMODE = saved_wall_;
        USE_ALPHA_BLENDING = saved_alpha_;
        DEBUG_CANSEEALL = saved_all_;
        DISPOSEGEAR(gb_->MEKS);
        DISPOSEMAP(gb_);
        GfxWindow::TearDown();
    }
    const sdl::OVERLAY_DESCRIPTION& slot(int x, int y, int z, int l) {
        return *overlay(x, y, z, l);
    }
    // The centre pixel of a tile's ground diamond at altitude 0.
    SDL_Color ground(int x, int y) {
        return pixel(sdl::SCREENX(x, y) + 32, sdl::SCREENY(x, y) + 48);
    }
    GEAR* add(int16_t g, int16_t s, int x, int y) {
        GEAR* m = ADDGEAR(gb_->MEKS, nullptr);
        m->G = g, m->S = s, m->SCALE = 2;
        SETNATT(m, NAG_LOCATION, NAS_X, x);
        SETNATT(m, NAG_LOCATION, NAS_Y, y);
        return m;
    }
    GAMEBOARD* gb_ = nullptr;
    int16_t saved_wall_ = 0;
    bool saved_alpha_ = false, saved_all_ = false;
};

// The front end starts without decoding a map sheet; the first map shown decodes them
// all, once.
TEST_F(Painter, MapSheetsWaitForTheFirstMap) {
    EXPECT_EQ(sdl::TERRAIN_SPRITE, nullptr);
    EXPECT_EQ(sdl::THIN_WALL_SPRITES[1], nullptr);
    sdl::NFDISPLAYMAP(gb_);
    ASSERT_NE(sdl::TERRAIN_SPRITE, nullptr);
    EXPECT_NE(sdl::THIN_WALL_SPRITES[1], nullptr);
    Sprite* first = sdl::TERRAIN_SPRITE;
    sdl::NFDISPLAYMAP(gb_);
    EXPECT_EQ(sdl::TERRAIN_SPRITE, first);
}

// A tile marked before the first map is painted (the unit that acts first in a battle)
// keeps its marker for that map.
TEST_F(Painter, MarkersPlacedBeforeTheFirstMapAreShownByIt) {
    ASSERT_EQ(sdl::TARGETING_SPRITE, nullptr);
    sdl::INDICATETILE(gb_, 5, 5, 0, false);
    sdl::NFDISPLAYMAP(gb_);
    EXPECT_NE(slot(5, 5, 0, sdl::OVERLAY_IMAGE).SPRITE, nullptr);
    EXPECT_EQ(slot(5, 5, 0, sdl::OVERLAY_IMAGE).SPRITE, sdl::TARGETING_SPRITE);
}

bool same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(Painter, SeenAndUnseenTilesAndTheMiniMap) {
    gb_->MAP(5, 5).TERR = 6; // pavement
    sdl::NFDISPLAYMAP(gb_);
    EXPECT_EQ(slot(5, 5, 0, sdl::OVERLAY_TERRAIN).SPRITE, sdl::TERRAIN_SPRITE);
    EXPECT_EQ(slot(5, 5, 0, sdl::OVERLAY_TERRAIN).F, 5);
    EXPECT_EQ(sdl::MINI_MAP[4][4], 15);
    EXPECT_EQ(slot(30, 30, 0, sdl::OVERLAY_TERRAIN).SPRITE, sdl::ITEMS_SPRITE);
    EXPECT_EQ(slot(30, 30, 0, sdl::OVERLAY_TERRAIN).F, 4);
    EXPECT_EQ(sdl::MINI_MAP[29][29], 0);
    // Light forest carries a tree top.
    gb_->MAP(6, 6).TERR = 2;
    sdl::NFDISPLAYMAP(gb_);
    EXPECT_EQ(slot(6, 6, 0, sdl::OVERLAY_TOUPEE).SPRITE, sdl::TERRAIN_TOUPEE_SPRITE);
    EXPECT_EQ(slot(6, 6, 0, sdl::OVERLAY_TOUPEE).F, 0);
}

TEST_F(Painter, ThinWallsHillsAndWater) {
    // A block of stone wall (kind 15, style 3) three by three.
    for (int x = 8; x <= 10; ++x)
        for (int y = 8; y <= 10; ++y)
            gb_->MAP(x, y).TERR = 15;
    gb_->MAP(11, 11).TERR = 6;
    gb_->MAP(3, 3).TERR = 9; // a hill of altitude 2 beside open ground
    gb_->MAP(1, 4).TERR = 8; // a hill on the board's edge
    gb_->MAP(12, 3).TERR = 21;
    DRAWWALLMODE = 0;
    sdl::NFDISPLAYMAP(gb_);
    // The centre is wall all round: nothing at all.
    for (int l = 0; l < sdl::NUMCONSTANTLAYERS + 1; ++l)
        EXPECT_EQ(slot(9, 9, 0, l).SPRITE, nullptr) << l;
    // The corner at 10,10 sees floor at 11,11: pavement under it, its own face and cap.
    EXPECT_EQ(slot(10, 10, 0, sdl::OVERLAY_TERRAIN).F, 5);
    EXPECT_EQ(slot(10, 10, 0, sdl::OVERLAY_THINWALL).SPRITE, sdl::THIN_WALL_SPRITES[3]);
    EXPECT_EQ(slot(10, 10, 0, sdl::OVERLAY_THINWALL).F, 1 + 2);
    EXPECT_TRUE(slot(10, 10, 0, sdl::OVERLAY_THINWALL).USEALPHA);
    EXPECT_EQ(slot(10, 10, 0, sdl::OVERLAY_TOUPEE).SPRITE, sdl::THIN_WALL_CAP);
    EXPECT_EQ(slot(10, 10, 0, sdl::OVERLAY_TOUPEE).F, 1);
    EXPECT_EQ(sdl::WALLFLOORFRAME(gb_, 8, 8), 5); // no floor below or beside: pavement
    EXPECT_EQ(slot(3, 3, 0, sdl::OVERLAY_TERRAIN).SPRITE, sdl::HILL_2);
    EXPECT_EQ(slot(3, 3, 0, sdl::OVERLAY_TERRAIN).F, 0);
    EXPECT_EQ(sdl::HILLFRAME(gb_, 1, 4), 1); // the outside counts as hill
    EXPECT_EQ(sdl::WALLFRAME(gb_, 1, 1), 1 + 2);
    const int w = (sdl::KEYS.ANIMATION_PHASE / 5 + (15 % 2) * 4) % 8 + 8;
    EXPECT_EQ(slot(12, 3, 0, sdl::OVERLAY_TERRAIN).SPRITE, sdl::WATER_SPRITE1);
    EXPECT_EQ(slot(12, 3, 0, sdl::OVERLAY_TERRAIN).F, w);
    EXPECT_EQ(slot(12, 3, 0, sdl::OVERLAY_TOUPEE).SPRITE, sdl::WATER_SPRITE2);
}

TEST_F(Painter, WallDisplayModes) {
    gb_->MAP(4, 4).TERR = 12; // a low wall: a wall kind with its own ground frame
    gb_->MAP(6, 6).TERR = 8;  // a hill
    struct Case {
        int mode;
        bool alpha;
        bool wall_placed, wall_alpha;
    } cases[] = {{0, true, true, false},  {1, true, true, false},  {2, true, true, true},
                 {3, true, false, false}, {4, true, false, false}, {2, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.alpha ? " alpha" : " opaque"));
        DRAWWALLMODE = int16_t(c.mode);
        USE_ALPHA_BLENDING = c.alpha;
        sdl::NFDISPLAYMAP(gb_);
        EXPECT_EQ(slot(4, 4, 0, sdl::OVERLAY_TERRAIN).SPRITE != nullptr, c.wall_placed);
        EXPECT_EQ(slot(4, 4, 0, sdl::OVERLAY_TERRAIN).USEALPHA, c.wall_alpha);
        EXPECT_EQ(slot(6, 6, 0, sdl::OVERLAY_TERRAIN).SPRITE, sdl::HILL_1);
        EXPECT_TRUE(slot(6, 6, 0, sdl::OVERLAY_TERRAIN).USEALPHA);
    }
}

// A translucent ground tile is the opaque one faded over the black behind it.
TEST_F(Painter, TranslucentGroundIsTheOpaqueOneFaded) {
    gb_->MAP(10, 10).TERR = 12; // a low wall
    sdl::RECENTERDISPLAY(10, 10);
    DRAWWALLMODE = 0;
    sdl::NFDISPLAYMAP(gb_);
    const SDL_Color opaque = ground(10, 10);
    DRAWWALLMODE = 2;
    USE_ALPHA_BLENDING = true;
    sdl::NFDISPLAYMAP(gb_);
    const SDL_Color faded = ground(10, 10);
    auto near = [](int got, int full) { return std::abs(got - full * ALPHA_LEVEL / 255) <= 2; };
    EXPECT_TRUE(near(faded.r, opaque.r) && near(faded.g, opaque.g) && near(faded.b, opaque.b))
        << int(opaque.r) << "," << int(opaque.g) << "," << int(opaque.b) << " -> " << int(faded.r)
        << "," << int(faded.g) << "," << int(faded.b);
}

TEST_F(Painter, GearsWreckageAndFeatures) {
    DEBUG_CANSEEALL = true;
    GEAR* wreck = add(GG_MECHA, 0, 7, 7); // a bare frame counts as destroyed
    GEAR* cloud = add(GG_METATERRAIN, 2, 9, 9);
    SETNATT(cloud, NAG_DISPLAY, NAS_PRIMARYFRAME, 3);
    GEAR* door = add(GG_METATERRAIN, 1, 11, 11);
    door->STAT[3] = 0;
    GEAR* off = add(GG_MECHA, 0, 0, 7);
    sdl::NFDISPLAYMAP(gb_);
    (void)wreck;
    (void)off;
    EXPECT_EQ(slot(7, 7, 0, sdl::OVERLAY_ITEM).SPRITE, sdl::ITEMS_SPRITE);
    EXPECT_EQ(slot(7, 7, 0, sdl::OVERLAY_ITEM).F, 1);
    EXPECT_EQ(slot(7, 7, 0, sdl::OVERLAY_SHADOW).SPRITE, nullptr);
    EXPECT_EQ(slot(7, 7, 0, sdl::OVERLAY_MASTER).SUBICON, 0);
    EXPECT_EQ(slot(11, 11, 0, sdl::OVERLAY_METATERRAIN).SPRITE, sdl::DOOR_SPRITE);
    EXPECT_EQ(slot(11, 11, 0, sdl::OVERLAY_METATERRAIN).F, 2);
    // A bare cloud has no structure to destroy: it fills its altitude and everything above.
    if (slot(9, 9, 0, sdl::OVERLAY_METATERRAIN).SPRITE) {
        for (int a = 0; a <= sdl::HIALT; ++a)
            EXPECT_EQ(slot(9, 9, a, sdl::OVERLAY_METATERRAIN).F, 3) << a;
        EXPECT_EQ(slot(9, 9, -1, sdl::OVERLAY_METATERRAIN).SPRITE, nullptr);
    }
}

TEST_F(Painter, RendersTheBoardByRegion) {
    for (int x = 1; x <= 20; ++x)
        gb_->MAP(x, 10).TERR = 6;
    gb_->MAP(12, 12).TERR = 4;
    sdl::RECENTERDISPLAY(10, 10);
    sdl::NFDISPLAYMAP(gb_);
    EXPECT_EQ(sdl::MAP_ZONE, (Rect{0, 0, sdl::screen_w(), sdl::screen_h()}));
    // Seen tiles of one kind look alike, other kinds and unseen tiles differ.
    EXPECT_TRUE(same(ground(9, 10), ground(11, 10)));
    EXPECT_FALSE(same(ground(9, 10), ground(9, 12)));
    EXPECT_FALSE(same(ground(9, 12), ground(21, 12))); // unseen, and on the screen
    EXPECT_FALSE(same(ground(9, 12), {0, 0, 0, 255}));
    // The whole lower half of a seen ground cell is painted.
    const Rect cell{sdl::SCREENX(9, 12) + 24, sdl::SCREENY(9, 12) + 44, 16, 8};
    EXPECT_EQ(non_black(cell), cell.w * cell.h);
    // Far off the board the screen stays black.
    sdl::RECENTERDISPLAY(-30, -30);
    sdl::NFDISPLAYMAP(gb_);
    EXPECT_EQ(non_black({300, 250, 200, 100}), 0);
}

// An unchanged map is shown again whatever was drawn over it, and each change of what
// the painting reads shows at the very next paint.
TEST_F(Painter, TheMapShownAgainFollowsEveryChange) {
    for (int x = 1; x <= 20; ++x)
        gb_->MAP(x, 10).TERR = 6;
    sdl::RECENTERDISPLAY(10, 10);
    sdl::NFDISPLAYMAP(gb_);
    const SDL_Color grass = ground(9, 12), pavement = ground(9, 10);
    ASSERT_FALSE(same(grass, pavement));

    const SDL_Color red{255, 0, 0, 255};
    SDL_FillRect(sdl::GAME_SCREEN, nullptr, SDL_MapRGB(sdl::GAME_SCREEN->format, 255, 0, 0));
    sdl::NFDISPLAYMAP(gb_);
    EXPECT_TRUE(same(ground(9, 12), grass));
    EXPECT_EQ(count({0, 0, sdl::screen_w(), sdl::screen_h()}, red), 0);

    gb_->MAP(9, 12).TERR = 6; // the board
    sdl::NFDISPLAYMAP(gb_);
    EXPECT_TRUE(same(ground(9, 12), pavement));

    // The pixels of a tile's cell that differ from a picture taken before.
    const Rect cell{sdl::SCREENX(9, 12), sdl::SCREENY(9, 12) - 32, 64, 96};
    auto picture = [&] {
        std::vector<uint32_t> p;
        for (int y = cell.y; y < cell.y + cell.h; ++y)
            for (int x = cell.x; x < cell.x + cell.w; ++x) {
                const SDL_Color c = pixel(x, y);
                p.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        return p;
    };
    auto changed = [&](const std::vector<uint32_t>& before) {
        const std::vector<uint32_t> now = picture();
        int n = 0;
        for (size_t i = 0; i < now.size(); ++i)
            n += now[i] != before[i];
        return n;
    };

    std::vector<uint32_t> before = picture();
    sdl::INDICATETILE(gb_, 9, 12, 0, false); // a marker of the game logic
    sdl::NFDISPLAYMAP(gb_);
    EXPECT_GT(changed(before), 50);
    sdl::REDRAWTILE(gb_, 9, 12);

    // An option that only the painting reads: how far a translucent wall is faded.
    USE_ALPHA_BLENDING = true;
    DRAWWALLMODE = 2;
    gb_->MAP(9, 12).TERR = 12; // a low wall
    const uint8_t saved_level = ALPHA_LEVEL;
    ALPHA_LEVEL = 100;
    sdl::NFDISPLAYMAP(gb_);
    before = picture();
    ALPHA_LEVEL = 200;
    sdl::NFDISPLAYMAP(gb_);
    ALPHA_LEVEL = saved_level;
    EXPECT_GT(changed(before), 50);
}

// A standing prop on the enemy side: drawn with its own frame, side marker and shadow.
TEST_F(Painter, LiveMasterWithSideShadowAndName) {
    GEAR* mek = add(GG_PROP, 0, 10, 10);
    mek->V = 5;
    SETSATT(mek, "NAME <Gate Tower>");
    SETSATT(mek, "SDL_SPRITE <btr_buruburu.png>");
    SETNATT(mek, NAG_DISPLAY, NAS_PRIMARYFRAME, 3);
    SETNATT(mek, NAG_LOCATION, NAS_TEAM, 2);
    ASSERT_TRUE(NOTDESTROYED(mek));
    for (int x = 12; x <= 16; ++x)
        gb_->MAP(x, 6).TERR = 27; // a run of wooden wall
    gb_->MAP(7, 12).TERR = 10;
    gb_->MAP(8, 12).TERR = 9;
    gb_->MAP(9, 12).TERR = 8;
    DEBUG_CANSEEALL = true;
    NAMES_ABOVE_HEADS = true;
    sdl::RECENTERDISPLAY(10, 10);
    sdl::NFDISPLAYMAP(gb_);
    const auto& master = slot(10, 10, 0, sdl::OVERLAY_MASTER);
    ASSERT_NE(master.SPRITE, nullptr);
    EXPECT_EQ(master.SPRITE->NAME, sdl::GEARSPRITENAME(gb_, mek));
    EXPECT_EQ(master.F, 3);
    EXPECT_EQ(master.SUBICON, sdl::SI_ENEMY);
    EXPECT_EQ(master.NAME, "Gate Tower");
    EXPECT_EQ(sdl::MINI_MAP[9][9], 1);
    EXPECT_EQ(slot(10, 10, 0, sdl::OVERLAY_SHADOW).SPRITE, sdl::ITEMS_SPRITE);
    EXPECT_EQ(slot(10, 10, 0, sdl::OVERLAY_SHADOW).F, 3);
    // The sheet is drawn in the enemy colours above the tile.
    const Rect body{sdl::SCREENX(10, 10) + 16, sdl::SCREENY(10, 10) + 8, 32, 32};
    EXPECT_GT(non_black(body), 0);
    if (const char* out = std::getenv("ZK_MAP_SNAPSHOT")) IMG_SavePNG(sdl::GAME_SCREEN, out);
    NAMES_ABOVE_HEADS = false;
}

TEST_F(Painter, AGearBelowTheWaterShowsThroughIt) {
    // Water, deep water and very deep water sink what stands in them by their altitude;
    // the gear is drawn under the see-through water, not hidden by it: it keeps a good
    // part of the contrast it has on dry ground (water that hid it kept about a quarter).
    DEBUG_CANSEEALL = true;
    // How much the gear changes the picture over its body, standing on a field of KIND.
    auto contrast = [&](int16_t kind) {
        for (int x = 7; x <= 13; ++x)
            for (int y = 7; y <= 13; ++y)
                gb_->MAP(x, y).TERR = kind;
        sdl::RECENTERDISPLAY(10, 10);
        sdl::NFDISPLAYMAP(gb_);
        const int sink = -sdl::ALTITUDE_HEIGHT * terrain(kind).ALTITUDE;
        const Rect body{sdl::SCREENX(10, 10) + 16, sdl::SCREENY(10, 10) + 8 + sink, 32, 32};
        std::vector<SDL_Color> empty;
        for (int y = body.y; y < body.y + body.h; ++y)
            for (int x = body.x; x < body.x + body.w; ++x)
                empty.push_back(pixel(x, y));
        GEAR* mek = add(GG_PROP, 0, 10, 10);
        mek->V = 5;
        SETSATT(mek, "SDL_SPRITE <btr_buruburu.png>");
        SETNATT(mek, NAG_DISPLAY, NAS_PRIMARYFRAME, 3);
        sdl::NFDISPLAYMAP(gb_);
        EXPECT_NE(slot(10, 10, terrain(kind).ALTITUDE, sdl::OVERLAY_MASTER).SPRITE, nullptr);
        long sum = 0;
        size_t i = 0;
        for (int y = body.y; y < body.y + body.h; ++y)
            for (int x = body.x; x < body.x + body.w; ++x, ++i) {
                const SDL_Color now = pixel(x, y), before = empty[i];
                sum += std::abs(now.r - before.r) + std::abs(now.g - before.g) +
                       std::abs(now.b - before.b);
            }
        if (const char* out = std::getenv("ZK_MAP_SNAPSHOT"))
            IMG_SavePNG(sdl::GAME_SCREEN, (out + std::to_string(kind) + ".png").c_str());
        DISPOSEGEAR(gb_->MEKS);
        return double(sum);
    };
    const double dry = contrast(1);
    ASSERT_GT(dry, 0);
    for (const int16_t kind : {4, 21, 22})
        EXPECT_GT(contrast(kind) / dry, 0.38) << "terrain " << kind;
}

// A person just up-screen of a building wall stands behind it: the wall's face and cap
// are see-through near the view's centre in wall mode 1 and everywhere in mode 2, so the
// parts of the person the wall covers still show; in mode 0, and in mode 1 away from
// the centre, the wall hides them.
TEST_F(Painter, APersonBehindAThinWallShowsThroughIt) {
    DEBUG_CANSEEALL = true;
    USE_ALPHA_BLENDING = true;
    const Rect cell{sdl::SCREENX(10, 10), sdl::SCREENY(10, 10), 64, 64};
    auto picture = [&](int16_t wall, bool person, int centre) {
        for (int x = 4; x <= 16; ++x)
            gb_->MAP(x, 11).TERR = wall;
        DISPOSEGEAR(gb_->MEKS);
        if (person) {
            GEAR* m = add(GG_PROP, 0, 10, 10);
            m->V = 5;
            SETSATT(m, "SDL_SPRITE <cha_m_soldier.png>");
        }
        sdl::RECENTERDISPLAY(centre, centre);
        sdl::NFDISPLAYMAP(gb_);
        std::vector<SDL_Color> p;
        const Rect at{sdl::SCREENX(10, 10), sdl::SCREENY(10, 10), cell.w, cell.h};
        for (int y = at.y; y < at.y + at.h; ++y)
            for (int x = at.x; x < at.x + at.w; ++x)
                p.push_back(pixel(x, y));
        return p;
    };
    struct Case {
        int16_t wall; // a tall and a short style of building wall
        int mode, centre;
        bool shows;
    } cases[] = {{33, 0, 10, false}, {33, 1, 10, true}, {33, 2, 10, true}, {33, 1, 4, false},
                 {33, 2, 4, true},   {18, 1, 10, true}, {18, 0, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("wall " + std::to_string(c.wall) + " mode " + std::to_string(c.mode) +
                     " centre " + std::to_string(c.centre));
        DRAWWALLMODE = int16_t(c.mode);
        const auto ground = picture(1, false, c.centre), alone = picture(1, true, c.centre);
        const auto wall = picture(c.wall, false, c.centre),
                   behind = picture(c.wall, true, c.centre);
        // The person's pixels that the wall covers, and how many of them still show.
        int covered = 0, shown = 0;
        for (size_t i = 0; i < ground.size(); ++i)
            if (!same(alone[i], ground[i]) && !same(wall[i], ground[i])) {
                ++covered;
                shown += !same(behind[i], wall[i]);
            }
        ASSERT_GT(covered, 40);
        if (c.shows)
            EXPECT_GT(shown, covered * 3 / 4) << shown << " of " << covered;
        else
            EXPECT_EQ(shown, 0) << shown << " of " << covered;
    }
}

// What blocks the way looks like it: a tile of any kind that blocks movement, alone in
// open ground, is drawn standing up over the tiles behind it, not as flat floor.
TEST_F(Painter, EveryBlockingTerrainKindStandsUpOnTheMap) {
    DEBUG_CANSEEALL = true;
    DRAWWALLMODE = 0;
    sdl::RECENTERDISPLAY(10, 10);
    // The cell above the tile's ground diamond, where only something raised is drawn.
    const Rect above{sdl::SCREENX(10, 10), sdl::SCREENY(10, 10) - 32, 64, 64};
    auto picture = [&] {
        sdl::NFDISPLAYMAP(gb_);
        std::vector<SDL_Color> p;
        for (int y = above.y; y < above.y + above.h; ++y)
            for (int x = above.x; x < above.x + above.w; ++x)
                p.push_back(pixel(x, y));
        return p;
    };
    const std::vector<SDL_Color> open = picture();
    for (int16_t kind = 1; kind <= NUMTERR; ++kind) {
        if (terrain(kind).PASS > -100) continue;
        SCOPED_TRACE(terrain(kind).NAME);
        gb_->MAP(10, 10).TERR = kind;
        const std::vector<SDL_Color> shown = picture();
        int raised = 0;
        for (size_t i = 0; i < open.size(); ++i)
            raised += !same(shown[i], open[i]);
        EXPECT_GT(raised, 200);
    }
}

// Names over heads of gears standing close would pile up: a label that would overlap one
// drawn before it is left out, and the label of the gear in play is always drawn.
TEST_F(Painter, NamesOverHeadsDoNotPileUp) {
    DEBUG_CANSEEALL = true;
    sdl::RECENTERDISPLAY(10, 10);
    auto prop = [&](const char* name, int x, int y) {
        GEAR* m = add(GG_PROP, 0, x, y);
        m->V = 5;
        SETSATT(m, std::string("NAME <") + name + ">");
        SETSATT(m, "SDL_SPRITE <cha_m_soldier.png>");
        return m;
    };
    // Where a gear's label stands: centred over its tile, above the sprite cell.
    auto label = [](GEAR* m) {
        const int x = NATTVALUE(m, NAG_LOCATION, NAS_X), y = NATTVALUE(m, NAG_LOCATION, NAS_Y);
        const int w = sdl::TEXTLENGTH(sdl::INFO_FONT, GEARNAME(m));
        return Rect{sdl::SCREENX(x, y) + 32 - w / 2, sdl::SCREENY(x, y) - 10, w,
                    TTF_FontHeight(sdl::INFO_FONT)};
    };
    auto inside = [](const Rect& r, int x, int y) {
        return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
    };
    // How many pixels the names change in the part of A's label that B's does not cover.
    auto names_in = [&](const Rect& a, const Rect& b) {
        std::vector<SDL_Color> off;
        NAMES_ABOVE_HEADS = false;
        sdl::NFDISPLAYMAP(gb_);
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x)
                off.push_back(pixel(x, y));
        NAMES_ABOVE_HEADS = true;
        sdl::NFDISPLAYMAP(gb_);
        NAMES_ABOVE_HEADS = false;
        int n = 0;
        size_t i = 0;
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x, ++i)
                n += !inside(b, x, y) && !same(pixel(x, y), off[i]);
        return n;
    };
    struct Case {
        int bx, by;   // where the second gear stands
        bool b_plays; // whether it is the gear in play
        bool a_shown, b_shown;
    } cases[] = {{11, 9, false, true, false}, // side by side: the first drawn is kept
                 {11, 9, true, false, true},  // the gear in play keeps its name
                 {14, 6, false, true, true}}; // far enough apart: both
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bx) + "," + std::to_string(c.by) +
                     (c.b_plays ? " in play" : ""));
        DISPOSEGEAR(gb_->MEKS);
        GEAR* a = prop("Sergeant Kerrow", 10, 10);
        GEAR* b = prop("Watchman Ado Pell", c.bx, c.by);
        sdl::COMDISPLAY_PC = c.b_plays ? b : nullptr;
        const Rect ra = label(a), rb = label(b);
        ASSERT_EQ(overlaps(ra, rb), c.bx == 11);
        EXPECT_EQ(names_in(ra, rb) > 20, c.a_shown);
        EXPECT_EQ(names_in(rb, ra) > 20, c.b_shown);
    }
    sdl::COMDISPLAY_PC = nullptr;
}

TEST_F(Painter, MarkersAtTheEdgeForGearsOutOfView) {
    // Two overlay side codes far to the lower right of the view, on the same line of sight.
    sdl::RECENTERDISPLAY(5, 5);
    overlay(45, 45, 0, sdl::OVERLAY_MASTER)->SUBICON = sdl::SI_ENEMY;
    overlay(46, 46, 0, sdl::OVERLAY_MASTER)->SUBICON = sdl::SI_ALLY;
    sdl::RENDERMAP();
    int found = 0;
    for (int n = 0; n <= 16; ++n)
        if (sdl::OFF_MAP_MODELS[1][n]) {
            ++found;
            EXPECT_EQ(sdl::OFF_MAP_MODELS[1][n], sdl::SI_ALLY); // the later tile wins
            EXPECT_EQ(n, 7);
        }
    EXPECT_EQ(found, 1);
    const int w = sdl::screen_w(), h = sdl::screen_h();
    EXPECT_GT(non_black({8 * w / 18, h - 16, 16, 16}), 0);
}

} // namespace
} // namespace zk::testing_gfx
