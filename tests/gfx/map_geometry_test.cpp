// The map view's projection and picking at several zones and view origins, the screen
// margin, the overlay slot rules and the indicators, and the choice of a gear's sheet
// and colour string.
#include "core/colors.h"
#include "core/gears.h"
#include "gfx/sdlmap.h"
#include "rules/ruledefs.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::sdl;

// Checks the map view's arithmetic and bookkeeping through the shared globals MAP_ZONE, ORIGINX,
// ORIGINY, TARGETING_SPRITE and the overlay slots, without painting anything. SetUp gives these
// known values, and each test then moves the view or places sprites and reads the result back
// through the projection, picking or slot functions. The two sprites serve only as addresses to
// compare. GearLook adds a board on top for the tests that need gears, so its set-up and tear-down
// must wrap the ones here.
class MapView : public ::testing::Test {
  protected:
    void SetUp() override {
        MAP_ZONE = {0, 0, 800, 600};
        // An origin that no centring in these tests produces, so an unchanged ORIGINX later proves
        // that the view did not move.
        ORIGINX = 80;
        ORIGINY = -260;
        for (int l = 0; l < NUMOVERLAYS; ++l)
            CLEAROVERLAYLAYER(l);
        TARGETING_SPRITE = &marker_;
    }
    void TearDown() override {
        // The slots are global and may still hold the addresses of marker_ and other_, which die
        // with the fixture, so they are emptied before the next test.
        for (int l = 0; l < NUMOVERLAYS; ++l)
            CLEAROVERLAYLAYER(l);
        TARGETING_SPRITE = nullptr;
    }
    // Dereferences the slot without a check, so the position and altitude must be valid: overlay()
    // answers null for bad indexes.
    static Sprite* image_at(int x, int y, int z) { return overlay(x, y, z, OVERLAY_IMAGE)->SPRITE; }
    Sprite marker_, other_;
};

// A step in x moves 32 right and 16 down, a step in y 32 left and 16 down, counted from tile
// (1,1). For (3,7) that gives (3-7)*32 = -128 and (2+6)*16 = 128.
TEST_F(MapView, ProjectionOffsets) {
    struct Case {
        int x, y;
        int32_t rx, ry;
    } cases[] = {{1, 1, 0, 0},        {50, 1, 1568, 784}, {50, 50, 0, 1568},
                 {1, 50, -1568, 784}, {10, 10, 0, 288},   {3, 7, -128, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(RELATIVEX(c.x, c.y), c.rx);
        EXPECT_EQ(RELATIVEY(c.x, c.y), c.ry);
    }
}

TEST_F(MapView, RecentringPutsTheTileInTheMiddle) {
    RECENTERDISPLAY(10, 10);
    // Half the zone less the 32 pixels to the diamond's middle: 400 - 32 = 368, as (10,10) has no
    // sideways offset. Downwards it is 300 - 64 - 288 = -52, which puts the cell's top at 236.
    EXPECT_EQ(ORIGINX, 368);
    EXPECT_EQ(ORIGINY, -52);
    EXPECT_EQ(SCREENX(10, 10), 368);
    EXPECT_EQ(SCREENY(10, 10), 236);
    // The pixel lies (32,54) into the cell, inside the ground diamond, which spans 48 pixels plus
    // or minus 16 in that column.
    POINT p = SCREENTOMAP(400, 290);
    EXPECT_EQ(p.X, 10);
    EXPECT_EQ(p.Y, 10);
    // The bottom corner of the ground diamond lies at the zone's centre, also for an
    // offset zone.
    MAP_ZONE = {30, 20, 1024, 768};
    RECENTERDISPLAY(40, 7);
    EXPECT_EQ(SCREENX(40, 7) + 32, 30 + 512);
    EXPECT_EQ(SCREENY(40, 7) + 64, 20 + 384);
}

// Every pixel well inside a tile's ground diamond picks that tile, anywhere on the board,
// for several window sizes and view origins.
TEST_F(MapView, PickingInvertsTheProjection) {
    const Rect zones[] = {{0, 0, 800, 600}, {0, 0, 1024, 768}, {15, 10, 640, 480}};
    const POINT centres[] = {{1, 1, 0}, {25, 25, 0}, {50, 50, 0}, {10, 40, 0}, {50, 1, 0}};
    // Points inside the diamond whose corners are (32,32), (0,48), (64,48), (32,64).
    const struct {
        // The middle, a point near each corner and two near slanted edges. For (44,55), 12/32 +
        // 7/16 is about 0.81, and below 1 is inside.
        int dx, dy;
    } inside[] = {{32, 48}, {32, 34}, {4, 48}, {60, 48}, {32, 62}, {20, 42}, {44, 55}};
    int checked = 0;
    for (const Rect& z : zones)
        for (const POINT& c : centres) {
            MAP_ZONE = z;
            RECENTERDISPLAY(c.X, c.Y);
            for (int x = 1; x <= XMAX; ++x)
                for (int y = 1; y <= YMAX; ++y)
                    for (const auto& d : inside) {
                        const int px = SCREENX(x, y) + d.dx, py = SCREENY(x, y) + d.dy;
                        // Picking pulls outside pixels to the zone's edge, so they would answer
                        // for another tile. The right and bottom limits themselves count as
                        // inside, matching that clamping.
                        if (px < z.x || py < z.y || px > z.x + z.w || py > z.y + z.h) continue;
                        const POINT p = SCREENTOMAP(px, py);
                        ASSERT_TRUE(p.X == x && p.Y == y)
                            << "pixel " << px << "," << py << " of tile " << x << "," << y
                            << " picked " << p.X << "," << p.Y << " (zone " << z.w << "x" << z.h
                            << ", centre " << c.X << "," << c.Y << ")";
                        ++checked;
                    }
        }
    // Guards against a pass in which the zone check skipped nearly every pixel.
    EXPECT_GT(checked, 10000);
}

TEST_F(MapView, PickingOutsideTheZoneAnswersForItsEdge) {
    MAP_ZONE = {100, 50, 600, 400};
    RECENTERDISPLAY(20, 20);
    const struct {
        // The point asked for, then the same point clamped to the zone: x to 100..700 and y to
        // 50..450, each on its own.
        int x, y, cx, cy;
    } cases[] = {{-500, 200, 100, 200}, {300, -40, 300, 50}, {2000, 3000, 700, 450}};
    for (const auto& c : cases) {
        const POINT out = SCREENTOMAP(c.x, c.y), edge = SCREENTOMAP(c.cx, c.cy);
        EXPECT_EQ(out.X, edge.X);
        EXPECT_EQ(out.Y, edge.Y);
    }
}

// Tile (1,1) has no projection offset, so the origin is its screen position. Both limits are
// inclusive: -64 to 800 + 64 = 864 across, and -64 to 600 + 64 = 664 down.
TEST_F(MapView, OnTheScreenHasASixtyFourPixelMargin) {
    MAP_ZONE = {0, 0, 800, 600};
    // Put tile (1,1)'s cell corner exactly at chosen offsets.
    const struct {
        int32_t ox, oy;
        bool on;
    } cases[] = {{-64, 0, true},  {-65, 0, false}, {864, 0, true},  {865, 0, false}, {0, -64, true},
                 {0, -65, false}, {0, 664, true},  {0, 665, false}, {400, 300, true}};
    for (const auto& c : cases) {
        ORIGINX = c.ox;
        ORIGINY = c.oy;
        EXPECT_EQ(ONTHESCREEN(1, 1), c.on) << c.ox << "," << c.oy;
    }
    EXPECT_FALSE(ONTHESCREEN(static_cast<const GEAR*>(nullptr)));
    GEAR* g = NEWGEAR(nullptr);
    SETNATT(g, NAG_LOCATION, NAS_X, 1);
    SETNATT(g, NAG_LOCATION, NAS_Y, 1);
    ORIGINX = 10, ORIGINY = 10;
    EXPECT_TRUE(ONTHESCREEN(g));
    // The position is still on the screen; the disposal mark alone makes the answer false.
    g->G = GG_DISPOSEGEAR;
    EXPECT_FALSE(ONTHESCREEN(g));
    g->G = 0;
    DISPOSEGEAR(g);
}

TEST_F(MapView, OverlaySlotsIgnoreBadIndexes) {
    // Each call has one bad index: x, y, altitude, then layer. They must be ignored without
    // writing to any slot.
    ADDINSTANTOVERLAY(0, 5, 0, OVERLAY_ITEM, 3, &other_);
    ADDINSTANTOVERLAY(5, 51, 0, OVERLAY_ITEM, 3, &other_);
    ADDINSTANTOVERLAY(5, 5, 6, OVERLAY_ITEM, 3, &other_);
    ADDINSTANTOVERLAY(5, 5, 0, 8, 3, &other_);
    EXPECT_EQ(overlay(0, 5, 0, OVERLAY_ITEM), nullptr);
    EXPECT_EQ(overlay(5, 5, 6, OVERLAY_ITEM), nullptr);
    EXPECT_EQ(overlay(5, 5, 0, -1), nullptr);

    ADDINSTANTOVERLAY(5, 5, -3, OVERLAY_ITEM, 3, &other_);
    EXPECT_EQ(overlay(5, 5, -3, OVERLAY_ITEM)->SPRITE, &other_);
    EXPECT_EQ(overlay(5, 5, -3, OVERLAY_ITEM)->F, 3);
    // The slot is taken, so the first sprite stays; the empty slot one altitude higher accepts the
    // new one.
    ADDOVERLAYIFCLEAR(5, 5, -3, OVERLAY_ITEM, 7, &marker_);
    EXPECT_EQ(overlay(5, 5, -3, OVERLAY_ITEM)->SPRITE, &other_);
    ADDOVERLAYIFCLEAR(5, 5, -2, OVERLAY_ITEM, 7, &marker_);
    EXPECT_EQ(overlay(5, 5, -2, OVERLAY_ITEM)->SPRITE, &marker_);
    CLEAROVERLAYLAYER(OVERLAY_ITEM);
    // Clearing empties the slot's SPRITE, but the slot itself can still be reached.
    EXPECT_EQ(overlay(5, 5, -3, OVERLAY_ITEM)->SPRITE, nullptr);
}

TEST_F(MapView, IndicatorsAndTheirRemoval) {
    sdl::INDICATETILE(nullptr, 12, 14, 2, false);
    sdl::INDICATETILE(nullptr, 20, 20, 9, false); // a bad altitude becomes 0
    sdl::INDICATETILE(nullptr, 60, 20, 0, true);  // off the board: nothing, no recentring
    EXPECT_EQ(image_at(12, 14, 2), &marker_);
    EXPECT_EQ(overlay(12, 14, 2, OVERLAY_IMAGE)->F, 0);
    EXPECT_EQ(image_at(20, 20, 0), &marker_);
    // The call for x = 60 asked for recentring, so this shows that the board check comes before
    // the view is moved.
    EXPECT_EQ(ORIGINX, 80);

    // No altitude is given, yet the marker at altitude 2 goes.
    sdl::REDRAWTILE(nullptr, 12, 14);
    EXPECT_EQ(image_at(12, 14, 2), nullptr);
    EXPECT_EQ(image_at(20, 20, 0), &marker_); // other tiles keep theirs

    sdl::INDICATETILE(nullptr, 7, 9, 0, true);
    EXPECT_EQ(SCREENX(7, 9) + 32, 400);
    EXPECT_EQ(SCREENY(7, 9) + 64, 300);

    // The mouse marker first clears the markers of all tiles, then places its own with frame 1,
    // where the plain indicator above used frame 0.
    sdl::MOUSEATTILE(nullptr, 3, 4);
    EXPECT_EQ(image_at(20, 20, 0), nullptr);
    EXPECT_EQ(image_at(3, 4, 0), &marker_);
    EXPECT_EQ(overlay(3, 4, 0, OVERLAY_IMAGE)->F, 1);
    sdl::MOUSEATTILE(nullptr, 0, 0); // off the board: still removes every marker
    EXPECT_EQ(image_at(3, 4, 0), nullptr);
}

class GearLook : public MapView {
  protected:
    void SetUp() override {
        MapView::SetUp();
        gb_ = NEWMAP();
    }
    void TearDown() override {
        // The gears hang from the board's MEKS, so they are freed while the board still exists.
        DISPOSEGEAR(gb_->MEKS);
        DISPOSEMAP(gb_);
        MapView::TearDown();
    }
    // Links the new gear into the board's list, so TearDown frees it. Position and team are left
    // for the test to set.
    GEAR* add(int16_t g, int16_t s, int16_t scale) {
        GEAR* m = ADDGEAR(gb_->MEKS, nullptr);
        m->G = g, m->S = s, m->SCALE = scale;
        return m;
    }
    GAMEBOARD* gb_ = nullptr;
};

TEST_F(GearLook, SpriteNames) {
    GEAR* pilot = add(GG_CHARACTER, 0, 0);
    SETSATT(pilot, "SDL_SPRITE <cha_f_pilot.png>");
    // At scale 0 the answer differs from the name stored on the gear, and the stored name must
    // survive the lookup.
    EXPECT_EQ(GEARSPRITENAME(gb_, pilot), "cha_pilot.png");
    EXPECT_EQ(GEARSATTVALUE(pilot, "SDL_SPRITE"), "cha_f_pilot.png"); // not written

    GEAR* mecha = add(GG_MECHA, 3, 2);
    EXPECT_EQ(GEARSPRITENAME(gb_, mecha), "ara_kojedo.png");
    // Here the chosen name is written back to the gear, unlike the pilot's.
    EXPECT_EQ(GEARSATTVALUE(mecha, "SDL_SPRITE"), "ara_kojedo.png");
    GEAR* odd = add(GG_MECHA, 9, 2);
    EXPECT_EQ(GEARSPRITENAME(gb_, odd), "default_items.png");

    // A person on a board of its own scale, with a job no picture fits.
    GEAR* woman = add(GG_CHARACTER, 0, 2);
    SETNATT(woman, NAG_CHARDESCRIPTION, NAS_GENDER, 1);
    SETSATT(woman, "JOB <../../etc>");
    EXPECT_EQ(GEARSPRITENAME(gb_, woman), "cha_f_citizen.png");
    EXPECT_EQ(GEARSPRITENAME(nullptr, nullptr), "");
}

TEST_F(GearLook, ColourStringsAreChosenOnceAndKept) {
    GEAR* m = add(GG_CHARACTER, 0, 2);
    SETNATT(m, NAG_LOCATION, NAS_TEAM, 0); // the neutral team: the others' colours
    const std::string first = sdl::TEAMCOLORSTRING(gb_, m);
    // rfind from position 0 equals 0 only when the string starts with the given prefix; the rest
    // holds the colours added after it.
    EXPECT_EQ(first.rfind(SDL_COLORS_TEAMCOLOR_CHARACTER_OTHERS + " ", 0), 0u) << first;
    EXPECT_GT(first.size(), SDL_COLORS_TEAMCOLOR_CHARACTER_OTHERS.size() + 10);
    EXPECT_EQ(GEARSATTVALUE(m, "SDL_COLORS"), first);
    // A second call must return the stored string rather than choose again.
    EXPECT_EQ(sdl::TEAMCOLORSTRING(gb_, m), first);

    GEAR* mek = add(GG_MECHA, 0, 2);
    SETNATT(mek, NAG_LOCATION, NAS_TEAM, 1);
    EXPECT_EQ(sdl::TEAMCOLORSTRING(gb_, mek), SDL_COLORS_TEAMCOLOR_MECHA_DEFPLAYERTEAM);
    GEAR* own = add(GG_MECHA, 0, 2);
    SETSATT(own, "SDL_COLORS <1 2 3 4 5 6 7 8 9>");
    // A gear's own colour string wins over the team's.
    EXPECT_EQ(sdl::TEAMCOLORSTRING(gb_, own), "1 2 3 4 5 6 7 8 9");

    EXPECT_EQ(sdl::TEAMCOLOR(nullptr, mek), Colour(ColourName::NEUTRALGREY));
    EXPECT_EQ(sdl::TEAMCOLOR(gb_, nullptr), Colour(ColourName::NEUTRALGREY));
    EXPECT_EQ(sdl::TEAMCOLOR(gb_, mek), Colour(ColourName::DARKGREY)); // a bare frame cannot act
}

TEST_F(GearLook, IndicatorsOfGears) {
    GEAR* own = add(GG_PROP, 0, 2);
    own->V = 5;
    // Tile (44,3) projects to 41*32 + 80 = 1392 across, beyond the 864 limit, so the gear starts
    // out of view.
    SETNATT(own, NAG_LOCATION, NAS_X, 44);
    SETNATT(own, NAG_LOCATION, NAS_Y, 3);
    SETNATT(own, NAG_LOCATION, NAS_TEAM, 1);
    // The player's own gear is marked even out of view; the primary form recentres.
    ASSERT_FALSE(ONTHESCREEN(own));
    sdl::INDICATETILE(gb_, own, true);
    EXPECT_EQ(image_at(44, 3, 0), &marker_);
    EXPECT_TRUE(ONTHESCREEN(own));
    sdl::REDRAWTILE(gb_, own);
    EXPECT_EQ(image_at(44, 3, 0), nullptr);
    // The terrain form marks at the tile's altitude.
    gb_->MAP(6, 6).TERR = 10;
    // Terrain 10 puts the marker in the slot at altitude 3, with no altitude passed in.
    sdl::INDICATETILE(gb_, 6, 6);
    EXPECT_EQ(image_at(6, 6, 3), &marker_);
    own->G = GG_DISPOSEGEAR;
    sdl::INDICATETILE(gb_, own, true); // removed gears are skipped
    // The slot was emptied by the redraw above, so a marker here could only come from the removed
    // gear.
    EXPECT_EQ(image_at(44, 3, 0), nullptr);
    own->G = GG_PROP;
}

TEST_F(GearLook, SideColoursByTeam) {
    struct Case {
        int team;
        ColourName colour;
    } cases[] = {{1, ColourName::PLAYERBLUE},
                 {2, ColourName::ENEMYRED},
                 {3, ColourName::ALLYPURPLE},
                 {0, ColourName::NEUTRALBROWN}};
    for (const Case& c : cases) {
        GEAR* tower = add(GG_PROP, 0, 2);
        // Without this the gear could count as unable to act, and its colour would then not depend
        // on the team.
        tower->V = 5; // a standing prop is operational
        SETNATT(tower, NAG_LOCATION, NAS_TEAM, c.team);
        EXPECT_EQ(sdl::TEAMCOLOR(gb_, tower), Colour(c.colour)) << c.team;
    }
}

} // namespace
} // namespace zk
