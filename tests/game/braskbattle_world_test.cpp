// A battle over the real world routines: a shipped design with a real pilot, a
// random map, a bought enemy force. Only the combat loop is stood in for.
#include "core/buildinfo.h"
#include "core/gears_base.h"
#include "core/modules.h"
#include "core/protolists.h"
#include "frontend/scripted.h"
#include "game/braskbattle.h"
#include "game/braskhq.h"
#include "game/savefiles.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/startup.h"
#include "tests/core/files_fixtures.h"
#include "world/board.h"
#include "world/startup.h"
#include "world/teams.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

class WorldBattle : public ::testing::Test {
  protected:
    test::TempFolder dir;
    ScriptedFrontEnd fe;
    BraskServices saved = brask_services();
    std::string old_dir, old_zku;

    void SetUp() override {
        DEBUG_MEMORYLEAK = false;
        start_gear_rule_modules();
        start_module({"zkparser", zkparser_init, zkparser_fini});
        start_module({"ability", ability_init, ability_fini});
        start_module({"damage", damage_init, damage_fini});
        start_world_modules();
        old_dir = SAVE_GAME_DIRECTORY;
        old_zku = SAVE_UNIT_BASE;
        SAVE_GAME_DIRECTORY = dir.path + "/";
        SAVE_UNIT_BASE = SAVE_GAME_DIRECTORY + "ZKU";
        install_frontend(&fe);
    }
    void TearDown() override {
        install_frontend(nullptr);
        clear_console_history();
        brask_services() = saved;
        SAVE_GAME_DIRECTORY = old_dir;
        SAVE_UNIT_BASE = old_zku;
        finish_modules();
        DEBUG_MEMORYLEAK = true;
    }
};

TEST_F(WorldBattle, AWonBattleBringsThePilotAndMechaHomeWithPay) {
    GEAR* designs = LOADFILE("Kestrel.txt", DESIGN_DIRECTORY);
    ASSERT_NE(designs, nullptr);
    GEAR* design = designs;
    while (design && design->G != GG_MECHA)
        design = design->NEXT;
    ASSERT_NE(design, nullptr);

    GEAR* unit = NEWGEAR(nullptr);
    unit->G = GG_UNIT;
    SETSATT(unit, "name <Testers>");
    GEAR* pc = NEWGEAR(nullptr);
    pc->G = GG_CHARACTER;
    INITGEAR(pc);
    for (int s = 1; s <= NUM_CHAR_STATS; ++s)
        pc->STAT[s] = 12;
    SETSATT(pc, "name <Ivo>");
    EXPANDCHARACTER(pc);
    INSERTSUBCOM(unit, pc);
    GEAR* mek = CLONEGEAR(design);
    INSERTINVCOM(unit, mek);
    DISPOSEGEAR(designs);
    ASSOCIATEPILOTMEK(unit->INVCOM, pc, mek);
    ASSERT_EQ(FINDMECHASPILOT(unit, mek), pc);
    ASSERT_TRUE(NOTDESTROYED(mek));
    const std::string mek_name = GEARNAME(mek);

    int enemies = 0;
    brask_services().COMBATMAIN = [&](CAMPAIGN* camp) {
        EXPECT_TRUE(camp->GB->BRASKMODE);
        bool ours = false;
        for (GEAR* g = camp->GB->MEKS; g; g = g->NEXT) {
            const int32_t team = NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
            if (team == NAV_DEFPLAYERTEAM && GEARNAME(g) == mek_name) {
                ours = true;
                EXPECT_EQ(LOCATEPILOT(g), pc);
            }
            if (team == NAV_DEFENEMYTEAM) ++enemies;
            EXPECT_TRUE(ONTHEMAP(g)) << GEARNAME(g);
        }
        EXPECT_TRUE(ours);
        return 1;
    };
    ASSERT_TRUE(battles_available());
    CAMPAIGN* camp = NEWCAMPAIGN();
    camp->SOURCE = unit;
    fe.choose_value(BD_EASY).choose(mek_name + " (Ivo)").key(' ');
    ENTERCOMBAT(camp);
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
    EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    EXPECT_EQ(camp->GB, nullptr);
    EXPECT_GT(enemies, 0);

    // The pilot is home with the experience of a won easy battle, the mecha too, and
    // every intact enemy was salvaged.
    ASSERT_EQ(unit->SUBCOM, pc);
    EXPECT_EQ(pc->NEXT, nullptr);
    EXPECT_GE(NATTVALUE(pc, NAG_EXPERIENCE, NAS_TOTALXP), 25);
    EXPECT_EQ(NUMSIBLINGGEARS(unit->INVCOM), 1 + enemies);
    EXPECT_EQ(FINDMECHASPILOT(unit, unit->INVCOM), pc);
    for (GEAR* g = unit->INVCOM; g; g = g->NEXT) {
        EXPECT_EQ(FINDNATT(g->NA, NAG_LOCATION, NAS_TEAM), nullptr);
        if (g != unit->INVCOM) {
            EXPECT_EQ(LOCATEPILOT(g), nullptr);
        }
    }
    GEAR* back = load_saved_gears(SAVE_UNIT_BASE + "Testers.txt");
    ASSERT_NE(back, nullptr);
    EXPECT_GT(NATTVALUE(back, NAG_EXPERIENCE, NAS_CREDITS), 0);
    DISPOSEGEAR(back);
    DISPOSECAMPAIGN(camp);
}

TEST_F(WorldBattle, WithNobodyToTakeThePlayersTurnTheBattleEndsAndEveryoneComesHome) {
    GEAR* designs = LOADFILE("Kestrel.txt", DESIGN_DIRECTORY);
    ASSERT_NE(designs, nullptr);
    GEAR* unit = NEWGEAR(nullptr);
    unit->G = GG_UNIT;
    SETSATT(unit, "name <Waiters>");
    GEAR* pc = NEWGEAR(nullptr);
    pc->G = GG_CHARACTER;
    INITGEAR(pc);
    for (int s = 1; s <= NUM_CHAR_STATS; ++s)
        pc->STAT[s] = 12;
    SETSATT(pc, "name <Jo>");
    EXPANDCHARACTER(pc);
    INSERTSUBCOM(unit, pc);
    GEAR* mek = designs;
    while (mek && mek->G != GG_MECHA)
        mek = mek->NEXT;
    ASSERT_NE(mek, nullptr);
    mek = CLONEGEAR(mek);
    DISPOSEGEAR(designs);
    INSERTINVCOM(unit, mek);
    ASSOCIATEPILOTMEK(unit->INVCOM, pc, mek);
    CAMPAIGN* camp = NEWCAMPAIGN();
    camp->SOURCE = unit;
    ASSERT_TRUE(battles_available());
    fe.choose_value(BD_EASY).choose(GEARNAME(mek) + " (Jo)").key(' ');
    ENTERCOMBAT(camp); // the world's own combat loop
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
    EXPECT_EQ(camp->GB, nullptr);
    EXPECT_EQ(unit->SUBCOM, pc);
    EXPECT_NE(unit->INVCOM, nullptr);
    DISPOSECAMPAIGN(camp);
}

} // namespace
} // namespace zk
