/*
 * Draws interaction meters, character sheets, injury lists and the map editor's pen line on an
 * in-memory 80 x 25 console, then compares the resulting text and colours with expected values. A
 * rig installs its own front end as the global one, so a single rig may live at a time and the
 * loops build a fresh one per case. Tests set attributes on gears from the rig's board, call one
 * display routine and read the cells back. Reading the info block's inside makes sense only after
 * a drawing call has set its bounds.
 */
#include "core/config.h"
#include "core/encoding.h"
#include "tests/text/fake_screen.h"
#include "tests/world/combat_fixtures.h"
#include "text/text_frontend.h"

#include <gtest/gtest.h>

#include <memory>

namespace zk {
namespace {

using test::FakeScreen;
using testing::CombatBoard;

// A console front end of 80 x 25 cells with the screen message table loaded.
struct SheetRig {
    // The encodings are set before the front end is built and its messages are loaded, and it is
    // installed only once it is ready.
    SheetRig() : screen(ScreenKind::Console) {
        SENC = TENC = UTF8;
        SYSTEM_CHARSET = TERMINAL_CHARSET = "UTF-8";
        fe = std::make_unique<CellFrontEnd>(screen);
        fe->load_messages();
        install_frontend(fe.get());
    }
    // Uninstalls before the members are destroyed, so the global pointer never refers to a dead
    // front end.
    ~SheetRig() { install_frontend(nullptr); }
    // Coordinates count from 1 as in the game, while the grid counts from 0. An empty cell reads
    // as a blank, and a wholly blank row gives "".
    std::string text(int y, int x1, int x2) const {
        std::string row;
        for (int x = x1; x <= x2; ++x) {
            const Cell& c = screen.grid().at(x - 1, y - 1);
            row += c.empty() ? std::string(" ") : c.text();
        }
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        return row;
    }
    // Every row of the block's inside, blanks trimmed at the right.
    std::string block() const {
        // The bounds come from the last block drawn, so this follows the sheet wherever it was
        // placed.
        const CellInfoBlock& b = fe->info_block();
        std::string all;
        for (int y = b.ZY1; y <= b.ZY2; ++y)
            all += text(y, b.ZX1, b.ZX2) + "\n";
        return all;
    }
    const Cell& at(int x, int y) const { return screen.grid().at(x - 1, y - 1); }
    // Mutable because the const readers need grid(), which is not a const method.
    mutable FakeScreen screen;
    CombatBoard board;
    // Declared after the screen, so it is destroyed before the screen it draws on.
    std::unique_ptr<CellFrontEnd> fe;
};

TEST(CellSheets, InteractStatusMeters) {
    // Reaction 9 gives three pluses, -1 one minus and 0 three tildes. Endurance 14 stops at ten
    // arrows, 3 gives three and 0 none, and the second label keeps its column throughout.
    struct Case {
        int react, endurance;
        std::string line;
        uint8_t react_colour;
    } cases[] = {
        {9, 14, "[:)]+++                        [Zz]>>>>>>>>>>", CI_LIGHTGREEN},
        {-1, 3, "[:)]-                          [Zz]>>>", CI_LIGHTRED},
        {0, 0, "[:)]~~~                        [Zz]", CI_YELLOW},
    };
    for (const Case& c : cases) {
        SheetRig rig;
        GEAR* npc = rig.board.character(3, 3, 2);
        SETSATT(npc, "NAME <Vera>");
        rig.fe->DISPLAYINTERACTSTATUS(rig.board.gb, npc, int16_t(c.react), int16_t(c.endurance));
        const CellBox z = rig.fe->zones()[12];
        EXPECT_NE(rig.text(z.Y1, z.X1, z.X2).find("Vera"), std::string::npos);
        EXPECT_EQ(rig.text(z.Y1 + 2, z.X1, z.X2), c.line) << c.react;
        // Four cells past the left edge is the first mark after "[:)]", the one that carries the
        // reaction's colour.
        EXPECT_EQ(rig.at(z.X1 + 4, z.Y1 + 2).fg, CellColour(c.react_colour)) << c.react;
    }
}

TEST(CellSheets, CharacterSheetRanksAndPilot) {
    SheetRig rig;
    testing::Mecha m = rig.board.mecha(4, 4, NAV_DEFPLAYERTEAM);
    SETSATT(m.pilot, "NAME <Ann>");
    m.pilot->STAT[1] = 16;
    m.pilot->STAT[2] = 19;
    // Unspent experience is derived: 120 total less 20 spent must show as 100.
    SETNATT(m.pilot, NAG_EXPERIENCE, NAS_TOTALXP, 120);
    SETNATT(m.pilot, NAG_EXPERIENCE, NAS_SPENTXP, 20);
    SETNATT(m.pilot, NAG_EXPERIENCE, NAS_CREDITS, 5000);
    // A mecha shows its pilot's sheet.
    rig.fe->CHARACTERDISPLAY(m.mek, rig.board.gb, ZONE_MAP);
    const std::string sheet = rig.block();
    EXPECT_NE(sheet.find("Ann"), std::string::npos) << sheet;
    // The second column keeps a blank clear of the widest rank word.
    EXPECT_NE(sheet.find(" Reflexes   16 superb    Experience:      120\n"), std::string::npos)
        << sheet;
    EXPECT_NE(sheet.find(" Body       19 legendary Unspent:         100\n"), std::string::npos)
        << sheet;
    // Speed was not set here, so this row shows the fixture's own value of 10. The newline in each
    // pattern proves that nothing follows the figure.
    EXPECT_NE(sheet.find(" Speed      10 good      Credits:       $5000\n"), std::string::npos)
        << sheet;
    EXPECT_EQ(sheet.find("Faction:"), std::string::npos) << sheet;
    EXPECT_EQ(rig.at(2, 2).fg, CellColour(CI_LIGHTBLUE)); // the frame over the map

    // Without a pilot there is no sheet: the screen stays as it was.
    rig.fe->CLRSCREEN();
    // Cleared first, so anything found later must come from the two calls below. Row 2 held the
    // frame's corner above, which makes it a row that a drawn sheet would mark.
    REMOVEGEAR(m.cockpit->SUBCOM, m.pilot);
    rig.fe->CHARACTERDISPLAY(m.mek, rig.board.gb, ZONE_MAP);
    rig.fe->CHARACTERDISPLAY(nullptr, rig.board.gb, ZONE_MAP);
    EXPECT_EQ(rig.text(2, 1, 80), "");
}

// The line under the name, as the sheet, the conversation status and the victory
// history show it: age, gender (none when undefined) and the job.
TEST(CellSheets, JobAgeAndGenderLine) {
    // Ages are offsets from 20: 5 gives 25, 21 gives 41 and 0 gives 20. With no gender and no job
    // the line ends after "old", without a trailing blank.
    struct Case {
        int gender, dage;
        const char* job;
        const char* line;
    } cases[] = {
        {NAV_FEMALE, 5, "Mecha Pilot", "25 year old Female Mecha Pilot"},
        {NAV_MALE, 21, "Mechanic", "41 year old Male Mechanic"},
        {NAV_UNDEFINED, 0, "", "20 year old"},
    };
    for (const Case& c : cases) {
        SheetRig rig;
        GEAR* pc = rig.board.character(3, 3, NAV_DEFPLAYERTEAM);
        SETSATT(pc, "NAME <Ada>");
        SETNATT(pc, NAG_CHARDESCRIPTION, NAS_GENDER, c.gender);
        SETNATT(pc, NAG_CHARDESCRIPTION, NAS_DAGE, c.dage);
        if (*c.job) SETSATT(pc, std::string("JOB <") + c.job + ">");
        EXPECT_EQ(JOBAGEGENDERDESC(pc), c.line);
        rig.fe->CHARACTERDISPLAY(pc, rig.board.gb, ZONE_MAP);
        EXPECT_NE(rig.block().find(c.line), std::string::npos) << rig.block();
    }
    EXPECT_EQ(JOBAGEGENDERDESC(nullptr), "");
}

TEST(CellSheets, InjuryList) {
    SheetRig rig;
    GEAR* pc = rig.board.character(3, 3, NAV_DEFPLAYERTEAM);
    SETSATT(pc, "NAME <Bo>");
    SETNATT(pc, NAG_CONDITION, NAS_STAMINADOWN, 999);
    SETNATT(pc, NAG_CONDITION, NAS_HUNGER, 100);
    SETNATT(pc, NAG_STATUSEFFECT, 1, 3);
    GEAR* arm = nullptr;
    // Only direct parts are searched, and with several arms the last one found is used.
    for (GEAR* g = pc->SUBCOM; g; g = g->NEXT)
        if (g->S == GS_ARM) arm = g;
    ASSERT_NE(arm, nullptr);
    SETSATT(arm, "NAME <Left Arm>");
    SETNATT(arm, NAG_DAMAGE, NAS_STRUCDAMAGE, 1);
    rig.fe->INJURYVIEWER(pc, {});
    const std::string sheet = rig.block();
    // Position 0 ties the list to the top of the block, and the empty row at the end proves that
    // the arm is the last entry. A single point of structural damage is enough for "is hurt".
    EXPECT_EQ(sheet.find("                  Injuries\n Tired\n Starving\n Poisoned\n"
                         " Left Arm is hurt\n\n"),
              0u)
        << sheet;
}

TEST(CellSheets, MapEditorPenLine) {
    SheetRig rig;
    rig.fe->MAPEDITINFO(4, 0, 12, 34);
    const CellBox info = rig.fe->zones()[3];
    EXPECT_EQ(rig.text(info.Y1 + 1, info.X1 + 1, 80), "[=] Water");
    // The text starts one cell inside the zone, so the terrain's symbol between the brackets is
    // one cell further.
    EXPECT_EQ(rig.at(info.X1 + 2, info.Y1 + 1).fg, CellColour(CI_LIGHTBLUE));
    const CellBox clock = rig.fe->zones()[2];
    EXPECT_NE(rig.text(clock.Y1, clock.X1, clock.X2).find("12,34"), std::string::npos);
}

} // namespace
} // namespace zk
