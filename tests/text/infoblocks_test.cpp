/*
 * Checks the compact info block cell by cell for mechas, characters, items and scenes, along with
 * the colour scales behind it. Each rig installs a console front end globally and removes it when
 * it goes, so rigs must not overlap. A test prepares a gear, has it drawn in the info zone or in a
 * box of its own, and reads the block's inside back as rows. Those rows keep their blanks, because
 * many checks depend on exact columns.
 */
#include "core/config.h"
#include "core/encoding.h"
#include "rules/damage.h"
#include "tests/rules/gear_builder.h"
#include "tests/text/fake_screen.h"
#include "tests/world/combat_fixtures.h"
#include "text/text_frontend.h"

#include <gtest/gtest.h>

#include <memory>

namespace zk {
namespace {

using test::FakeScreen;
using test::Switch;
using testing::CombatBoard;

// A console front end of 80 x 25 cells; the info zone is the box 50,1 .. 79,10.
struct InfoRig {
    // Encodings come first, then the front end, then its installation. The message table is not
    // loaded here.
    InfoRig() : screen(ScreenKind::Console) {
        SENC = TENC = UTF8;
        SYSTEM_CHARSET = TERMINAL_CHARSET = "UTF-8";
        fe = std::make_unique<CellFrontEnd>(screen);
        install_frontend(fe.get());
    }
    // Runs before the members go, so the global pointer is cleared while the front end still
    // exists.
    ~InfoRig() { install_frontend(nullptr); }
    // Unlike a trimmed reader, this returns one entry per cell, so offsets into the string match
    // screen columns as long as each cell holds a single byte.
    std::string text(int y, int x1, int x2) const {
        std::string row;
        for (int x = x1; x <= x2; ++x) {
            const Cell& c = screen.grid().at(x - 1, y - 1);
            row += c.empty() ? std::string(" ") : c.text();
        }
        return row;
    }
    // The block's inside, row by row.
    std::vector<std::string> inside() const {
        // The bounds belong to the last block drawn. In the info zone, rows[n] is screen row n +
        // 2.
        const CellInfoBlock& b = fe->info_block();
        std::vector<std::string> rows;
        for (int y = b.ZY1; y <= b.ZY2; ++y)
            rows.push_back(text(y, b.ZX1, b.ZX2));
        return rows;
    }
    const Cell& at(int x, int y) const { return screen.grid().at(x - 1, y - 1); }
    // Mutable so that the const readers can call the non-const grid().
    mutable FakeScreen screen;
    CombatBoard board;
    std::unique_ptr<CellFrontEnd> fe;
};

// The info zone's block: inside columns 51..78, rows 2..9.
constexpr int IX = 51;

// The last argument to the fixture is the facing: 2 is south here, and 0 is east in the compass
// test.
TEST(CellInfo, MechaBlock) {
    InfoRig rig;
    testing::Mecha m = rig.board.mecha(5, 5, NAV_DEFPLAYERTEAM, 2);
    SETSATT(m.pilot, "NAME <Ann>");
    rig.fe->DISPLAYGEARINFO(m.mek, rig.board.gb, ZONE_INFO, false);
    const std::vector<std::string> rows = rig.inside();
    // Stops the test before the fixed indices below could run past the end.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], "          Testbed           ");
    // Head above the body, the arms either side of it, the legs below; the compass on
    // the left (facing south: the mark below the altitude, its back above).
    EXPECT_EQ(rows[1].substr(0, 21), "   =          o      ");
    EXPECT_EQ(rows[2].substr(0, 21), "G  0         +B+     ");
    EXPECT_EQ(rows[3].substr(0, 21), "S  +         l l     ");
    EXPECT_EQ(rows[1].substr(21, 3), "MV:");
    EXPECT_EQ(rows[2].substr(21, 3), "TR:");
    EXPECT_EQ(rows[3].substr(21, 3), "SE:");
    EXPECT_EQ(rows[4].substr(0, 4), " Ann");
    EXPECT_NE(rows[4].find("HP"), std::string::npos);
    EXPECT_NE(rows[5].find("Battroid  PV:"), std::string::npos);
    EXPECT_EQ(rows[6].substr(0, 5), " Walk");
    EXPECT_NE(rows[6].find("Enc:"), std::string::npos);
    EXPECT_NE(rows[6].find("t"), std::string::npos);
    // The frame takes the side's colour; an undamaged body is light green on black.
    EXPECT_EQ(rig.at(50, 1).fg, CellColour(CI_LIGHTBLUE));
    // Row 4 is rows[2], and offset 14 is the "B" between the two arms checked above.
    const Cell& body = rig.at(IX + 14, 4);
    EXPECT_EQ(body.text(), "B");
    EXPECT_EQ(body.fg, CellColour(CI_LIGHTGREEN));
}

// A long pilot name is cut before the hit points, and a three-digit speed keeps a
// blank before the load: neither figure is run into.
TEST(CellInfo, LongNamesAndFastSpeedsKeepTheFiguresApart) {
    // The name alone has 29 characters, one more than the block is wide, so it has to be cut.
    InfoRig rig;
    Switch speedometer(CHEAT_DISPLAY_SPEEDOMETER, true);
    testing::Mecha m = rig.board.mecha(5, 5, NAV_DEFPLAYERTEAM, 2);
    SETSATT(m.pilot, "NAME <Alexandrina Bartholomew-Quist>");
    SETNATT(m.mek, NAG_ACTION, NAS_SPEEDOMETER, 123);
    rig.fe->DISPLAYGEARINFO(m.mek, rig.board.gb, ZONE_INFO, false);
    const std::vector<std::string> rows = rig.inside();
    // Computed from the pilot, so the test does not depend on the fixture's hit points.
    const std::string hp = std::to_string(GEARCURRENTDAMAGE(m.pilot)) + "HP";
    const size_t at = rows[4].find(" " + hp);
    ASSERT_NE(at, std::string::npos) << rows[4];
    EXPECT_EQ(rows[4].substr(0, 8), " Alexand");
    EXPECT_NE(rows[4][at - 1], ' ') << rows[4]; // the name runs up to the blank
    // The text up to the label takes 19 of the 28 columns, which leaves nine for the load.
    EXPECT_EQ(rows[6].substr(0, 19), " Walk (123dpr) Enc:") << rows[6];
}

// The speed keeps its unit whenever the line has room for it and the whole load after
// a blank; the load's label moves right for it. Only a speed that would push the load
// out of the block loses its unit.
TEST(CellInfo, TheSpeedKeepsItsUnitWhileTheLineHasRoom) {
    // The block has 28 columns. Speed 12 with its unit ends the label at column 18 and leaves ten
    // for the load. 12345 with its unit would end it at 21 and leave seven, too few, so "dpr" is
    // dropped and the label ends at 18 again.
    struct Case {
        int mode;
        bool speedometer;
        int speed;
        const char* line;
    } cases[] = {
        {MM_FLY, true, 7, " Fly (7dpr) Enc:"}, // the label at its own column
        {MM_WALK, false, 0, " Walk (0dpr) Enc:"},
        {MM_WALK, true, 12, " Walk (12dpr) Enc:"},
        {MM_WALK, true, 12345, " Walk (12345) Enc:"},
    };
    for (const Case& c : cases) {
        InfoRig rig;
        Switch speedometer(CHEAT_DISPLAY_SPEEDOMETER, c.speedometer);
        testing::Mecha m = rig.board.mecha(5, 5, NAV_DEFPLAYERTEAM, 2);
        SETNATT(m.mek, NAG_ACTION, NAS_MOVEMODE, c.mode);
        SETNATT(m.mek, NAG_ACTION, NAS_SPEEDOMETER, c.speed);
        rig.fe->DISPLAYGEARINFO(m.mek, rig.board.gb, ZONE_INFO, false);
        const std::string row = rig.inside()[6];
        const std::string line = c.line;
        EXPECT_EQ(row.substr(0, line.size()), line) << row;
        // The load stands whole after its label.
        const std::string load = row.substr(line.size());
        // Needed beside the next check: on a blank load both searches there would return npos and
        // compare equal.
        EXPECT_NE(load.find("t"), std::string::npos) << row;
        // The first "t" is also the last mark in the row, so the load is neither cut nor followed
        // by anything.
        EXPECT_EQ(load.find("t"), load.find_last_not_of(' ')) << row;
    }
}

TEST(CellInfo, PilotNameColourTellsExhaustion) {
    // 999 is far more than the pilot has, so it drains a pool completely. One empty pool gives
    // yellow, whichever it is, and both give light red.
    struct Case {
        int stamina_down, mental_down;
        uint8_t colour;
    } cases[] = {
        {0, 0, CI_LIGHTGRAY}, {999, 0, CI_YELLOW}, {0, 999, CI_YELLOW}, {999, 999, CI_LIGHTRED}};
    for (const Case& c : cases) {
        InfoRig rig;
        testing::Mecha m = rig.board.mecha(5, 5, NAV_DEFPLAYERTEAM);
        SETNATT(m.pilot, NAG_CONDITION, NAS_STAMINADOWN, c.stamina_down);
        SETNATT(m.pilot, NAG_CONDITION, NAS_MENTALDOWN, c.mental_down);
        rig.fe->DISPLAYGEARINFO(m.mek, rig.board.gb, ZONE_INFO, true);
        // Screen row 6 is rows[4], the pilot's line, and the name starts after one blank.
        EXPECT_EQ(rig.at(IX + 1, 6).fg, CellColour(c.colour))
            << c.stamina_down << " " << c.mental_down;
    }
}

TEST(CellInfo, BoxIsCutToTenRowsAndDeadGearsShowAnEmptyFrame) {
    InfoRig rig;
    CellInfoBlock& block = rig.fe->info_block();
    GEAR* pc = rig.board.character(8, 8, NAV_DEFPLAYERTEAM);
    SETSATT(pc, "NAME <Bo>");
    // The box asks for rows 3 to 22, twenty in all. Cut to ten it ends at row 12, so the inside
    // stops at 11 and row 13 stays blank.
    block.GEARINFO(rig.board.gb, pc, 3, 3, 32, 22, ColourName::WHITE, false);
    EXPECT_EQ(block.ZY2, 11);
    EXPECT_EQ(rig.text(12, 3, 32), "+----------------------------+");
    EXPECT_EQ(rig.text(13, 3, 32), std::string(30, ' '));

    // A gear marked as disposed shows nothing in a normal block, but its name does appear when the
    // last argument, the debug flag, is true.
    pc->G = GG_DISPOSEGEAR;
    block.GEARINFO(rig.board.gb, pc, 3, 3, 32, 12, ColourName::WHITE, false);
    for (const std::string& row : rig.inside())
        EXPECT_EQ(row, std::string(28, ' '));
    block.GEARINFO(rig.board.gb, pc, 3, 3, 32, 12, ColourName::WHITE, true);
    EXPECT_NE(rig.inside()[0].find("Bo"), std::string::npos);
    pc->G = GG_CHARACTER;
    // A null gear leaves the inside blank even with the debug flag set.
    block.GEARINFO(rig.board.gb, nullptr, 3, 3, 32, 12, ColourName::WHITE, true);
    EXPECT_EQ(rig.inside()[0], std::string(28, ' '));
}

TEST(CellInfo, CharacterBlock) {
    InfoRig rig;
    GEAR* pc = rig.board.character(8, 8, NAV_DEFPLAYERTEAM);
    SETSATT(pc, "NAME <Bo>");
    SETNATT(pc, NAG_CONDITION, NAS_HUNGER, 90);
    SETNATT(pc, NAG_STATUSEFFECT, 2, 1); // the second status effect: 'B'
    SETNATT(pc, NAG_EPISODEDATA, NAS_RANSACKED, 1);
    rig.fe->DISPLAYGEARINFO(pc, rig.board.gb, ZONE_INFO, true);
    const std::vector<std::string> rows = rig.inside();
    EXPECT_EQ(rows[0], "            Bo              ");
    EXPECT_EQ(rows[1].substr(19), "14/14 HP ");
    EXPECT_EQ(rows[2].substr(19), "12/12 SP ");
    EXPECT_EQ(rows[3].substr(19), "12/12 MP ");
    EXPECT_EQ(rows[2].substr(13, 3), "+B+");
    EXPECT_NE(rows[4].find("Enc:"), std::string::npos);
    EXPECT_NE(rows[4].find("kg"), std::string::npos);
    EXPECT_EQ(rows[5].substr(0, 2), "R:");
    EXPECT_EQ(rows[6].substr(0, 2), "C:");
    // The markers share one row in a fixed order: hunger, status effect, ransacked. Each has its
    // own colour, checked in the three lines that follow.
    EXPECT_EQ(rows[7].substr(0, 4), " HB$");
    EXPECT_EQ(rig.at(IX + 1, 9).fg, CellColour(CI_YELLOW));
    EXPECT_EQ(rig.at(IX + 2, 9).fg, CellColour(CI_LIGHTRED));
    EXPECT_EQ(rig.at(IX + 3, 9).fg, CellColour(CI_DARKGRAY));
    // Hunger and the status effect pull the statistics below their base values.
    EXPECT_EQ(rig.at(IX + 5, 7).fg, CellColour(CI_LIGHTRED));
    // Only conditions and status effects are removed. The ransacked mark is kept elsewhere and
    // must remain, moving left into the first marker's place.
    STRIPNATT(pc, NAG_CONDITION);
    STRIPNATT(pc, NAG_STATUSEFFECT);
    rig.fe->DISPLAYGEARINFO(pc, rig.board.gb, ZONE_INFO, true);
    // Four entries of seven columns fill the 28 exactly, and at their base values the figures turn
    // green.
    EXPECT_EQ(rig.inside()[5], "R:  10 B:  10 S:  10 P:  10 ");
    EXPECT_EQ(rig.at(IX + 5, 7).fg, CellColour(CI_GREEN));
    EXPECT_EQ(rig.inside()[7], " $                          ");
}

TEST(CellInfo, CompassAltitudeAndAccessibleWords) {
    InfoRig rig;
    GAMEBOARD* gb = rig.board.gb;
    gb->MAP(5, 5).TERR = 21; // deep water
    testing::Mecha m = rig.board.mecha(5, 5, NAV_DEFPLAYERTEAM, 0);
    rig.fe->DISPLAYGEARINFO(m.mek, gb, ZONE_INFO, false);
    // The altitude stands in the middle of the compass, at offset 3 of rows[2]. Depth is shown
    // there as a bare 2, told from a height by its colour.
    const Cell& depth = rig.at(IX + 3, 4);
    EXPECT_EQ(depth.text(), "2");
    EXPECT_EQ(depth.fg, CellColour(CI_LIGHTBLUE));
    // Facing east the back is left of the figure and the mark right of it.
    EXPECT_EQ(rig.text(4, IX + 2, IX + 4), "=2+"); // facing east
    {
        Switch words(ACCESSIBILITY_ON, true);
        rig.fe->DISPLAYGEARINFO(m.mek, gb, ZONE_INFO, false);
        EXPECT_EQ(rig.text(3, IX, IX + 5), "Dir:E ");
        // In words the depth carries its sign, since colour no longer has to tell it.
        EXPECT_EQ(rig.text(4, IX, IX + 5), "Alt:-2");
    }
    // Debug blocks and gears off the map have no compass.
    rig.fe->DISPLAYGEARINFO(m.mek, gb, ZONE_INFO, true);
    // The mecha still stands on the map, so the debug flag alone removes the compass.
    EXPECT_EQ(rig.text(4, IX, IX + 4), "     ");
}

TEST(CellInfo, ItemBlock) {
    InfoRig rig;
    test::Tree sword(GG_WEAPON, 1, 3, 0);
    SETSATT(sword.root, "NAME <Sword>");
    rig.fe->DISPLAYGEARINFO(sword, rig.board.gb, ZONE_INFO, false);
    const std::vector<std::string> rows = rig.inside();
    EXPECT_EQ(rows[0], "           Sword            ");
    EXPECT_EQ(rows[1].substr(0, 4), "[-] ");
    EXPECT_NE(rows[1].find(" DP"), std::string::npos);
    test::Tree scene(GG_SCENE, 4, 7, 0);
    SETSATT(scene.root, "NAME <Harbour>");
    rig.fe->DISPLAYGEARINFO(scene, rig.board.gb, ZONE_INFO, false);
    // The 4 and 7 given to the tree come back as the second and third figures.
    EXPECT_EQ(rig.inside()[2].substr(0, 6), "-3,4,7");
}

TEST(CellInfo, OddBoxesAndLongNamesStayInside) {
    InfoRig rig;
    testing::Mecha m = rig.board.mecha(5, 5, NAV_DEFPLAYERTEAM);
    SETSATT(m.mek, "NAME <" + std::string(250, 'X') + ">");
    // Drawn without a board, which the block must accept.
    rig.fe->DISPLAYGEARINFO(m.mek, nullptr, ZONE_INFO, false);
    // 250 letters fill the 28 inside columns and no more. The checks below show that the rest
    // neither runs over the frame nor wraps to the next row.
    EXPECT_EQ(rig.text(2, 51, 78), std::string(28, 'X'));
    EXPECT_EQ(rig.text(2, 79, 80), "| "); // the frame and the cell beyond it untouched
    EXPECT_EQ(rig.text(3, 1, 49), std::string(49, ' '));
    // Boxes that start near the bottom right corner, at negative coordinates or wholly outside the
    // 80 x 25 grid. No picture is expected of them: the calls must return and leave the grid's
    // width alone.
    const Rect boxes[] = {Rect{70, 20, 1, 1}, Rect{79, 24, 5, 5}, Rect{-3, -3, 2, 2},
                          Rect{200, 200, 10, 10}};
    for (const Rect& r : boxes)
        rig.fe->DISPLAYGEARINFO(m.mek, rig.board.gb, Area(r), false);
    EXPECT_EQ(rig.screen.grid().cols(), 80);
}

TEST(CellInfo, ColourScales) {
    // The values sit on the steps of the status scale: 51 of 100 is still green while exactly half
    // is already yellow. Endurance is coarser, staying green down to 12, yellow at 3 and light red
    // only at 0.
    struct Case {
        int full, current;
        uint8_t status, endurance;
    } cases[] = {{100, 100, CI_LIGHTGREEN, CI_LIGHTGREEN},
                 {100, 51, CI_GREEN, CI_GREEN},
                 {100, 50, CI_YELLOW, CI_GREEN},
                 {100, 25, CI_LIGHTRED, CI_GREEN},
                 {100, 12, CI_RED, CI_GREEN},
                 {100, 3, CI_RED, CI_YELLOW},
                 {100, 0, CI_DARKGRAY, CI_LIGHTRED}};
    for (const Case& c : cases) {
        EXPECT_EQ(STATUSCOLOR(c.full, c.current), c.status) << c.current;
        EXPECT_EQ(ENDURANCECOLOR(c.full, c.current), c.endurance) << c.current;
    }
    // A missing gear gets the same dark gray as a status of 0.
    EXPECT_EQ(ARMORDAMAGECOLOR(nullptr), CI_DARKGRAY);
    EXPECT_EQ(HITSCOLOR(nullptr), CI_DARKGRAY);
}

} // namespace
} // namespace zk
