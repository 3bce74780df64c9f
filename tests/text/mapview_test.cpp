/*
 * Board tiles and gears are drawn through the cell front end onto a fake screen, then glyphs,
 * colours and scroll position are read back from its grid. A rig ties one screen, one combat board
 * and one installed front end together; a test marks tiles visible, calls a drawing or movement
 * routine, and inspects cells. Drawing reads the board as it stands, so visibility and gear
 * attributes must be set before the call. Console history, attack history, the key map and the
 * frame delay are globals shared between tests, so the tests using them reset or restore them.
 */
#include "core/config.h"
#include "core/encoding.h"
#include "core/keymap.h"
#include "game/lookcursor.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "tests/rules/gear_builder.h"
#include "tests/text/fake_screen.h"
#include "tests/world/combat_fixtures.h"
#include "text/text_frontend.h"
#include "world/attackreport.h"
#include "world/moveexec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zk {
namespace {

using test::FakeScreen;
using test::Switch;
using testing::CombatBoard;

// A console front end of 80 x 25 cells (map zone 2,2 .. 48,19: 47 x 18 tiles) over a
// small combat board.
struct MapRig {
    // The front end is created in the body, once screen and board exist, and is then registered
    // globally, because world code such as carry_out_move gets no front end passed to it.
    explicit MapRig(ScreenKind kind = ScreenKind::Console) : screen(kind) {
        SENC = TENC = UTF8;
        SYSTEM_CHARSET = TERMINAL_CHARSET = "UTF-8";
        fe = std::make_unique<CellFrontEnd>(screen);
        install_frontend(fe.get());
    }
    // Unregisters first, since the members are destroyed after this body and the global pointer
    // would otherwise outlive the front end.
    ~MapRig() { install_frontend(nullptr); }
    CellMapView& map() { return fe->map_view(); }
    // Screen row y (1-based), columns x1..x2.
    std::string text(int y, int x1, int x2) const {
        // The grid counts from 0, hence the two subtractions. An empty cell becomes one blank so
        // that columns keep their place, but a glyph such as an arrow adds several bytes, so
        // string offsets equal columns only for one-byte glyphs.
        std::string row;
        for (int x = x1; x <= x2; ++x) {
            const Cell& c = screen.grid().at(x - 1, y - 1);
            row += c.empty() ? std::string(" ") : c.text();
        }
        return row;
    }
    // The cell showing board tile X, Y.
    const Cell& tile(int X, int Y) {
        // The result depends on the current origin: with ORIGINX 1 tile 3 is in screen column 4,
        // with ORIGINX 4 tile 46 is in column 44. The tile has to be inside the view.
        return screen.grid().at(map().SCREENX(X) - 1, map().SCREENY(Y) - 1);
    }
    // Changes only the board; nothing appears until the map or the tile is drawn again.
    void see(int x1, int x2, int y) {
        for (int x = x1; x <= x2; ++x)
            board.gb->MAP(x, y).VISIBLE = true;
    }
    // Mutable so that the const text() can reach the grid.
    mutable FakeScreen screen;
    CombatBoard board;
    std::unique_ptr<CellFrontEnd> fe;
};

// Columns 2 to 12 show tiles 1 to 11, so the expected row covers the ten terrains set here plus
// one untouched tile.
TEST(CellMap, TerrainGlyphsColoursAndUnseenTiles) {
    MapRig rig;
    LOCATION& m = rig.board.gb->MAP;
    const int kinds[] = {1, 2, 3, 4, 5, 8, 19, 22, 26, 32};
    for (int i = 0; i < 10; ++i)
        m(i + 1, 1).TERR = static_cast<int16_t>(kinds[i]);
    rig.see(1, 9, 1); // tile 10 stays unseen
    rig.map().DISPLAYMAP(rig.board.gb);
    EXPECT_EQ(rig.text(2, 2, 12), ".=#=%^+-_  ");
    EXPECT_EQ(rig.tile(1, 1).fg, CellColour(CI_GREEN));
    // Kinds 2 and 4 both draw as '=', so the glyph row cannot tell them apart and the colour has
    // to.
    EXPECT_EQ(rig.tile(4, 1).fg, CellColour(CI_LIGHTBLUE));
    EXPECT_EQ(rig.tile(7, 1).fg, CellColour(CI_CYAN));
    // The board's second row was never seen.
    EXPECT_EQ(rig.text(3, 2, 12), std::string(11, ' '));
    {
        Switch all(DEBUG_CANSEEALL, true);
        rig.map().DISPLAYMAP(rig.board.gb);
        // The switch uncovers the '$' of tile 10 and the plain '.' of tile 11 without touching
        // their VISIBLE flags.
        EXPECT_EQ(rig.text(2, 2, 12), ".=#=%^+-_$.");
        EXPECT_EQ(rig.text(3, 2, 4), "...");
    }
}

TEST(CellMap, SdlGridTakesTerrainColoursAsRgb) {
    MapRig rig(ScreenKind::SdlGrid);
    rig.board.gb->MAP(1, 1).TERR = 2;
    rig.see(1, 1, 1);
    rig.map().DISPLAYMAP(rig.board.gb);
    // The same terrain call yields a direct RGB value on this screen kind, where the console gets
    // a palette index.
    EXPECT_EQ(rig.tile(1, 1).fg, rgb_cell(127, 255, 127));
}

TEST(CellMap, GearGlyphs) {
    MapRig rig;
    GAMEBOARD* gb = rig.board.gb;
    rig.see(1, 20, 5);
    GEAR* lone = rig.board.mecha(3, 5, NAV_DEFPLAYERTEAM).mek;
    rig.map().DISPLAYMAP(gb);
    EXPECT_EQ(rig.tile(3, 5).text(), "@");
    EXPECT_EQ(rig.tile(3, 5).fg, CellColour(CI_LIGHTBLUE));

    // With a second active master on the player's team each shows its initial.
    GEAR* second = rig.board.mecha(6, 5, NAV_DEFPLAYERTEAM).mek;
    GEAR* rogue = rig.board.mecha(9, 5, NAV_DEFPLAYERTEAM).mek;
    // ROGUECHAR takes precedence over the initial: this mecha shows 'D' where its two neighbours
    // show 'T'.
    SETSATT(rogue, "ROGUECHAR <D>");
    GEAR* person = rig.board.character(12, 5, NAV_DEFPLAYERTEAM); // below the board's scale
    SETSATT(person, "NAME <Ann>");
    GEAR* item = rig.board.character(15, 5, NAV_DEFPLAYERTEAM);
    // Changed after placing, so the gear keeps its tile and only its kind differs.
    item->G = GG_WEAPON; // not a master: an item on the ground
    testing::wreck(rig.board.mecha(18, 5, NAV_DEFPLAYERTEAM).body);
    rig.map().DISPLAYMAP(gb);
    // Tiles 3, 6, 9, 12, 15 and 18 hold, in order, two mecha initials, the ROGUECHAR glyph, a
    // person as 'o', an item as '-' and a wreck as '%'.
    EXPECT_EQ(rig.text(rig.map().SCREENY(5), rig.map().SCREENX(3), rig.map().SCREENX(18)),
              "T..T..D..o..-..%");
    (void)lone;
    (void)second;

    // An enemy nobody has spotted stays hidden until the player's side spots it.
    GEAR* enemy = rig.board.mecha(20, 5, 2).mek;
    rig.map().DISPLAYMAP(gb);
    EXPECT_EQ(rig.tile(20, 5).text(), ".");
    // Spotting is stored on the enemy under the number of the team that sees it. A visible tile
    // alone is not enough: tile 20 was seen from the start and still showed bare terrain.
    SETNATT(enemy, NAG_VISIBILITY, NAV_DEFPLAYERTEAM, NAV_SPOTTED);
    rig.map().REDRAWTILE(gb, 20, 5);
    EXPECT_EQ(rig.tile(20, 5).text(), "T");
}

// The glyph is the same in each case, so only S and the effect can account for the colour: S 2
// turns from grey to green with poison, and S 3 is yellow.
TEST(CellMap, MapFeatureColours) {
    struct Case {
        int s;
        const char* effect;
        uint8_t colour;
    } cases[] = {{2, "", CI_LIGHTGRAY}, {2, "EFFECT <POISON>", CI_LIGHTGREEN}, {3, "", CI_YELLOW}};
    for (const Case& c : cases) {
        MapRig rig;
        rig.see(1, 5, 1);
        GEAR* cloud = ADDGEAR(rig.board.gb->MEKS, nullptr);
        cloud->G = GG_METATERRAIN;
        cloud->S = static_cast<int16_t>(c.s);
        cloud->SCALE = rig.board.gb->SCALE;
        SETSATT(cloud, "ROGUECHAR <~>");
        if (*c.effect) SETSATT(cloud, c.effect);
        CombatBoard::place(cloud, 3, 1);
        rig.map().DISPLAYMAP(rig.board.gb);
        EXPECT_EQ(rig.tile(3, 1).text(), "~") << c.s;
        EXPECT_EQ(rig.tile(3, 1).fg, CellColour(c.colour)) << c.s;
    }
}

// The origin is the target minus half the view, 23 columns and 9 rows, held between 1 and the last
// origin that fills the view: 50 - 47 + 1 = 4 across and 50 - 18 + 1 = 33 down. So 25,25 gives
// 2,16, while 30,3 gives 7,-6, held to 4,1.
TEST(CellMap, RecentringAndBorderMarks) {
    MapRig rig;
    CellMapView& map = rig.map();
    ASSERT_EQ(map.MAPDISPLAYWIDTH(), 47);
    ASSERT_EQ(map.MAPDISPLAYHEIGHT(), 18);
    struct Case {
        int x, y, ox, oy;
    } cases[] = {{1, 1, 1, 1}, {50, 50, 4, 33}, {25, 25, 2, 16}, {30, 3, 4, 1}};
    for (const Case& c : cases) {
        map.RECENTERDISPLAY(c.x, c.y);
        EXPECT_EQ(map.ORIGINX, c.ox) << c.x << "," << c.y;
        EXPECT_EQ(map.ORIGINY, c.oy) << c.x << "," << c.y;
    }

    // At the far corner only the north and west edges have more board behind them.
    map.RECENTERDISPLAY(50, 50);
    map.DISPLAYMAP(rig.board.gb);
    // The border lies just outside the map zone, in rows 1 and 20 and columns 1 and 49. Arrows
    // replace the plain line on a side with hidden tiles.
    EXPECT_EQ(rig.text(1, 23, 27), "\u25B2\u25B2\u25B2\u25B2\u25B2"); // north
    EXPECT_EQ(rig.text(20, 23, 27), "-----");
    EXPECT_EQ(rig.text(10, 1, 1), "\u25C4"); // west
    EXPECT_EQ(rig.text(10, 49, 49), "|");    // east

    // Screen column 3 is near the west edge: only worth scrolling when there is more.
    map.ORIGINX = 5;
    // Puts board row 10 in screen row 11, far from the top and bottom edges, so that only the
    // column decides the answers below.
    map.ORIGINY = 1;
    EXPECT_TRUE(map.NEEDSRECENTERING(6, 10));
    map.ORIGINX = 1;
    EXPECT_FALSE(map.NEEDSRECENTERING(2, 10));
    // Tile 45 falls in column 46 of a zone ending at 48, and tiles 48 to 50 are still hidden to
    // the east.
    EXPECT_TRUE(map.NEEDSRECENTERING(45, 10));
    EXPECT_FALSE(map.NEEDSRECENTERING(20, 10));
}

TEST(CellMap, PlayerGearNearTheEdgeScrollsTheView) {
    MapRig rig;
    GAMEBOARD* gb = rig.board.gb;
    for (int y = 1; y <= 50; ++y)
        rig.see(1, 50, y);
    GEAR* pc = rig.board.mecha(46, 10, NAV_DEFPLAYERTEAM).mek;
    GEAR* foe = rig.board.mecha(47, 12, 2).mek;
    rig.map().DISPLAYMAP(gb);
    // Drawing the whole map never scrolls by itself, although the player's gear already stands in
    // column 47 of 48.
    EXPECT_EQ(rig.map().ORIGINX, 1);

    // An enemy near the edge is only redrawn; the player's gear pulls the view along.
    rig.fe->REDRAWTILE(gb, foe);
    EXPECT_EQ(rig.map().ORIGINX, 1);
    rig.fe->REDRAWTILE(gb, pc);
    // Centring on 46 asks for origin 23, which is held to 4.
    EXPECT_EQ(rig.map().ORIGINX, 4);
    EXPECT_EQ(rig.tile(46, 10).text(), "@");
    // Screen column 2 now shows tile 4, so the rest of the view was redrawn along with the gear's
    // own tile.
    EXPECT_EQ(rig.text(rig.map().SCREENY(10), 2, 2), ".");

    // Focusing centres the view on any gear.
    rig.fe->FOCUSONMEK(gb, foe);
    EXPECT_EQ(rig.map().ORIGINX, 4);
    // Row 12 minus 9 gives 3; the column is held to 4 as before.
    EXPECT_EQ(rig.map().ORIGINY, 3);
}

// The player's gear walks or flies from the middle of the board to each of its edges,
// one tile a step as a move order takes it or several at once, and after every step
// the view shows it, whether the world reports the step for the gear or for its pilot.
TEST(CellMap, ThePlayersGearStaysInViewOnEveryStep) {
    // Walk and Fly go through real move orders. Stride and PilotReported place the gear by hand
    // and report the move directly, which allows jumps of several tiles and a choice of which gear
    // is named.
    enum class Way { Walk, Fly, Stride, PilotReported };
    struct Case {
        const char* what;
        Way way;
        int tiles;
    } cases[] = {
        {"walking one tile a step", Way::Walk, 1},
        {"flying one tile a step", Way::Fly, 1},
        {"three tiles a step", Way::Stride, 3},
        {"nine tiles a step", Way::Stride, 9},
        {"the step told for the pilot", Way::PilotReported, 1},
    };
    for (const Case& c : cases)
        for (int d = 0; d < 8; ++d) {
            MapRig rig;
            GAMEBOARD* gb = rig.board.gb;
            for (int y = 1; y <= YMAX; ++y)
                rig.see(1, XMAX, y);
            testing::Mecha m = rig.board.mecha(25, 25, NAV_DEFPLAYERTEAM, d);
            if (c.way == Way::Fly) {
                testing::weightless(m.mek);
                SETNATT(m.mek, NAG_GEAROPS, NAS_MASSADJUST, 30);
                GEAR* jets = testing::sub(m.legs[0], GG_MOVESYS, GS_FLIGHTJETS, 20);
                RESCALE(jets, m.mek->SCALE);
                SETNATT(jets, NAG_GEAROPS, NAS_MASSADJUST, -30000);
                SETNATT(m.mek, NAG_ACTION, NAS_MOVEMODE, MM_FLY);
                // Stops here if the jets give no flying speed, instead of failing later in a way
                // that looks like a scrolling error.
                ASSERT_GT(BASEMOVERATE(m.mek, MM_FLY), 0);
            }
            rig.fe->FOCUSONMEK(gb, m.mek);
            // Direction 0 is east and the numbers turn clockwise, with Y growing downwards.
            // Direction 3 gives dx -1 and dy 1, south-west; direction 6 gives 0 and -1, north.
            const int dx = (d == 7 || d == 0 || d == 1) - (d >= 3 && d <= 5);
            const int dy = (d >= 1 && d <= 3) - (d >= 5);
            for (int step = 1;; ++step) {
                const POINT at = GEARCURRENTLOCATION(m.mek);
                const int nx = at.X + c.tiles * dx, ny = at.Y + c.tiles * dy;
                // Checked before moving, so the gear never leaves the board. Nine tiles a step
                // eastward goes 25, 34, 43 and ends, as 52 is off the map.
                if (!ONTHEMAP(nx, ny)) break;
                if (c.way == Way::Walk || c.way == Way::Fly) {
                    PREPACTION(gb, m.mek, NAV_FULLSPEED);
                    // Jumps the clock to the arrival time so that the move falls due at once; max
                    // keeps it from running backwards.
                    gb->COMTIME = std::max(gb->COMTIME, NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEETA));
                    carry_out_move(gb, m.mek);
                } else {
                    // The gear is moved before the report is sent: the new position is read from
                    // the gear, and the report carries the old one, saved in at.
                    CombatBoard::place(m.mek, nx, ny, d);
                    MoveReport report;
                    report.result = 1;
                    report.from = TilePos{at.X, at.Y, 0};
                    rig.fe->PROCESSMOVEMENT(gb, c.way == Way::PilotReported ? m.pilot : m.mek,
                                            report);
                }
                const POINT now = GEARCURRENTLOCATION(m.mek);
                // These must abort: the loop ends only when the gear reaches an edge, so one that
                // stood still would keep it running for ever.
                ASSERT_EQ(now.X, nx) << c.what << ", direction " << d << ", step " << step;
                ASSERT_EQ(now.Y, ny) << c.what << ", direction " << d << ", step " << step;
                // Comes before the glyph check because tile() has no valid cell for a tile outside
                // the view.
                ASSERT_TRUE(rig.map().ONTHESCREEN(nx, ny))
                    << c.what << ", direction " << d << ", step " << step << " at " << nx << ","
                    << ny << " with the view from " << rig.map().ORIGINX << ","
                    << rig.map().ORIGINY;
                EXPECT_EQ(rig.tile(nx, ny).text(), "@")
                    << c.what << ", direction " << d << ", step " << step;
            }
        }
}

// No full map drawing comes first: INDICATETILE paints its tile alone. A seen tile keeps its glyph
// and its terrain colour moves to the background, while an unseen one shows a black '?' on blue
// and so gives nothing away.
TEST(CellMap, IndicatedTileIsReversed) {
    MapRig rig;
    GAMEBOARD* gb = rig.board.gb;
    rig.see(5, 5, 5);
    rig.fe->INDICATETILE(gb, 4, 5);
    const Cell& unseen = rig.tile(4, 5);
    EXPECT_EQ(unseen.text(), "?");
    EXPECT_EQ(unseen.fg, CellColour(CI_BLACK));
    EXPECT_EQ(unseen.bg, CellColour(CI_BLUE));
    rig.fe->INDICATETILE(gb, 5, 5);
    EXPECT_EQ(rig.tile(5, 5).text(), ".");
    EXPECT_EQ(rig.tile(5, 5).bg, CellColour(CI_GREEN));
    // Off the board nothing is drawn and nothing breaks.
    rig.fe->INDICATETILE(gb, 0, 51);
    rig.fe->REDRAWTILE(gb, -5, 3);
    rig.fe->REDRAWTILE(gb, static_cast<GEAR*>(nullptr));
    rig.fe->DISPLAYMAP(nullptr);
}

// Played in full, the shot takes four presents and tile 7,3 returns to its terrain. With SKIPANIM
// there is a single present and a '+' stays on that tile.
TEST(CellMap, ShotAnimationFrames) {
    struct Case {
        bool skip;
        int frames;
        bool mark_left;
    } cases[] = {{false, 4, false}, {true, 1, true}};
    for (const Case& c : cases) {
        MapRig rig;
        Switch skip(SKIPANIM, c.skip);
        const int16_t saved_delay = FRAMEDELAY;
        FRAMEDELAY = 10;
        rig.see(1, 10, 3);
        rig.map().DISPLAYMAP(rig.board.gb);
        // The history is global, and emptying it makes the stored line its head, which the check
        // of ATTACK_HISTORY->INFO relies on.
        CLEARATTACKHISTORY();
        STORESATT(ATTACK_HISTORY, "ANIM_0_1 <1 2 3 0 7 3 0>");
        // The argument picks the lines whose name has that number after ANIM_, and the result
        // tells whether one was played; 1 matches nothing here.
        EXPECT_TRUE(rig.fe->DISPLAYEFFECTANIMATIONS(rig.board.gb, 0));
        EXPECT_FALSE(rig.fe->DISPLAYEFFECTANIMATIONS(rig.board.gb, 1));
        // The entry stays in the list with its text overwritten, which is why the repeated call
        // finds nothing to play.
        EXPECT_EQ(ATTACK_HISTORY->INFO, "@") << "a played line is marked removed";
        EXPECT_FALSE(rig.fe->DISPLAYEFFECTANIMATIONS(rig.board.gb, 0)) << "and not played again";
        FRAMEDELAY = saved_delay;
        EXPECT_EQ(rig.screen.presents, c.frames) << c.skip;
        EXPECT_EQ(rig.tile(7, 3).text(), c.mark_left ? "+" : ".") << c.skip;
        // The tiles before the target show plain terrain again, so the shot leaves no trail.
        EXPECT_EQ(rig.text(rig.map().SCREENY(3), rig.map().SCREENX(1), rig.map().SCREENX(6)),
                  "......");
        CLEARATTACKHISTORY();
    }
}

TEST(CellMap, PointAnimationsShowThreeFramesThenTheTile) {
    MapRig rig;
    const int16_t saved_delay = FRAMEDELAY;
    FRAMEDELAY = 10;
    rig.see(1, 10, 3);
    rig.map().DISPLAYMAP(rig.board.gb);
    CLEARATTACKHISTORY();
    STORESATT(ATTACK_HISTORY, "ANIM_2_1 <2 4 3 0>");
    STORESATT(ATTACK_HISTORY, "ANIM_2_2 <99 5 3 0>"); // unknown kinds are dropped
    EXPECT_TRUE(rig.fe->DISPLAYEFFECTANIMATIONS(rig.board.gb, 2));
    FRAMEDELAY = saved_delay;
    // All three presents belong to the first line; the unknown kind adds none.
    EXPECT_EQ(rig.screen.presents, 3);
    EXPECT_EQ(rig.tile(4, 3).text(), ".");
    CLEARATTACKHISTORY();
}

TEST(CellMap, ClockLine) {
    MapRig rig;
    // 3:04:05 as seconds, 11045.
    rig.board.gb->COMTIME = 3 * 3600 + 4 * 60 + 5;
    rig.fe->UPDATECOMBATDISPLAY(rig.board.gb);
    const CellBox clock = rig.fe->zones()[2];
    const std::string shown = rig.fe->TIMESTRING(rig.board.gb->COMTIME);
    ASSERT_FALSE(shown.empty());
    // The byte offset found here serves as a column below, which holds while the cells before the
    // time are one byte each.
    const size_t at = rig.text(clock.Y1, clock.X1, clock.X2).find(shown);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(rig.screen.grid().at(clock.X1 - 1 + int(at), clock.Y1 - 1).fg, CellColour(CI_WHITE));
}

// The mecha starts on the last column facing east, so its first completed step takes it off the
// board.
TEST(CellMap, GearWalkingOffTheBoardIsReportedAndQueued) {
    MapRig rig;
    GAMEBOARD* gb = rig.board.gb;
    clear_console_history();
    for (int y = 1; y <= 50; ++y)
        rig.see(40, 50, y);
    GEAR* mek = rig.board.mecha(50, 10, 2, 0).mek;
    SETSATT(LOCATEPILOT(mek), "NAME <Ann>");
    SETNATT(mek, NAG_EPISODEDATA, NAS_UID, 77);
    PREPACTION(gb, mek, NAV_NORMSPEED);
    // The limit makes a gear that never leaves fail the assertion below rather than hang the test.
    // Each pass moves the clock to the arrival time, and the call returns false even for the step
    // that leaves.
    for (int tries = 0; tries < 6 && ONTHEMAP(mek); ++tries) {
        gb->COMTIME = std::max(gb->COMTIME, NATTVALUE(mek, NAG_ACTION, NAS_MOVEETA));
        EXPECT_FALSE(carry_out_move(gb, mek));
    }
    ASSERT_FALSE(ONTHEMAP(mek));
    std::vector<std::string> trig;
    for (SATT* s = gb->TRIG; s; s = s->NEXT)
        trig.push_back(s->INFO);
    // The trigger names end in numbers from the setup: team 2 for NU and the UID 77 for TD.
    EXPECT_NE(std::find(trig.begin(), trig.end(), "NU2"), trig.end());
    EXPECT_NE(std::find(trig.begin(), trig.end(), "TD77"), trig.end());
    ASSERT_NE(CONSOLE_HISTORY, nullptr);
    // The message names the pilot, not the mecha.
    EXPECT_EQ(LASTSATT(CONSOLE_HISTORY)->INFO, "> Ann has left the area.");
    clear_console_history();
}

// Return and line feed confirm the look cursor on every text screen, as the attack key
// does: the screens' key reader hands them over as a blank.
TEST(CellMap, EnterConfirmsTheLookCursor) {
    // Default bindings first, so that the code queued for east does not depend on an earlier test.
    reset_keymap_defaults(false);
    for (ScreenKind kind : {ScreenKind::Console, ScreenKind::Window, ScreenKind::SdlGrid})
        for (int enter : {int(KBD_RET), int(KBD_LF)}) {
            MapRig rig(kind);
            testing::Mecha me = rig.board.mecha(10, 10, NAV_DEFPLAYERTEAM);
            rig.screen.keys = {KEYMAP[KMC_EAST].KCODE, enter};
            EXPECT_TRUE(LOOKAROUND(rig.board.gb, me.mek)) << int(kind) << " " << enter;
            // No further key was asked for, so Enter itself ended the look, one tile east of the
            // start at 10,10.
            EXPECT_FALSE(rig.screen.ran_dry);
            EXPECT_EQ(LOOKER_X, 11);
            EXPECT_EQ(LOOKER_Y, 10);
        }
}

} // namespace
} // namespace zk
