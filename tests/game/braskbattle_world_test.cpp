// A battle over the real world routines: a shipped design with a real pilot, a
// random map, a bought enemy force. Only the combat loop is stood in for.
#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/modules.h"
#include "core/protolists.h"
#include "core/random.h"
#include "frontend/scripted.h"
#include "game/braskbattle.h"
#include "game/braskhq.h"
#include "game/savefiles.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/startup.h"
#include "tests/core/files_fixtures.h"
#include "world/board.h"
#include "world/deploy.h"
#include "world/startup.h"
#include "world/teams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// Starts the real rule and world modules, so that the service table holds the world's own
// routines, and sends all saves to a temporary folder. A test replaces at most the combat loop.
class WorldBattle : public ::testing::Test {
  protected:
    test::TempFolder dir;
    ScriptedFrontEnd fe;
    // Copied when the fixture is built, before the world modules start, so TearDown puts back the
    // table as it was before they filled it.
    BraskServices saved = brask_services();
    std::string old_dir, old_zku;

    void SetUp() override {
        DEBUG_MEMORYLEAK = false;
        // The gear rules come up first and the world modules last, after the parser, ability and
        // damage modules. finish_modules in TearDown closes them all together.
        start_gear_rule_modules();
        start_module({"zkparser", zkparser_init, zkparser_fini});
        start_module({"ability", ability_init, ability_fini});
        start_module({"damage", damage_init, damage_fini});
        start_world_modules();
        old_dir = SAVE_GAME_DIRECTORY;
        old_zku = SAVE_UNIT_BASE;
        SAVE_GAME_DIRECTORY = dir.path + "/";
        // A prefix for file names and not a folder: the unit Testers is saved as ZKUTesters.txt.
        SAVE_UNIT_BASE = SAVE_GAME_DIRECTORY + "ZKU";
        install_frontend(&fe);
    }
    // A unit of one pilot in a mecha of the shipped designs, as the campaign's source.
    CAMPAIGN* piloted_unit(const char* unit_name, const char* pilot, std::string& mek_name) {
        GEAR* designs = LOADFILE("Kestrel.txt", DESIGN_DIRECTORY);
        GEAR* mek = designs;
        while (mek && mek->G != GG_MECHA)
            mek = mek->NEXT;
        // A design file without a mecha gives null, which the tests check before they use the
        // campaign.
        if (!mek) return nullptr;
        GEAR* unit = NEWGEAR(nullptr);
        unit->G = GG_UNIT;
        SETSATT(unit, std::string("name <") + unit_name + ">");
        GEAR* pc = NEWGEAR(nullptr);
        pc->G = GG_CHARACTER;
        INITGEAR(pc);
        // Character statistics are numbered from 1, so the loop includes the last number. They are
        // set before EXPANDCHARACTER so that it works from the finished values.
        for (int s = 1; s <= NUM_CHAR_STATS; ++s)
            pc->STAT[s] = 12;
        SETSATT(pc, std::string("name <") + pilot + ">");
        EXPANDCHARACTER(pc);
        INSERTSUBCOM(unit, pc);
        // The copy has to be made before the designs are freed, because until then the pointer
        // leads into that list.
        mek = CLONEGEAR(mek);
        DISPOSEGEAR(designs);
        INSERTINVCOM(unit, mek);
        // Done once both gears are in the unit, since the routine is given the unit's inventory to
        // work on.
        ASSOCIATEPILOTMEK(unit->INVCOM, pc, mek);
        mek_name = GEARNAME(mek);
        CAMPAIGN* camp = NEWCAMPAIGN();
        camp->SOURCE = unit;
        // Also null when the world's battle routines are not all in place, so a test stops at its
        // first assertion instead of failing inside the battle.
        return battles_available() ? camp : nullptr;
    }
    void TearDown() override {
        // The front end is a member of the fixture, so it is uninstalled before it goes out of
        // existence.
        install_frontend(nullptr);
        clear_console_history();
        brask_services() = saved;
        SAVE_GAME_DIRECTORY = old_dir;
        SAVE_UNIT_BASE = old_zku;
        finish_modules();
        DEBUG_MEMORYLEAK = true;
    }
};

// Builds its unit step by step, so that it can check the pairing of pilot and mecha before the
// battle and compare the very same pilot gear afterwards.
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
    // Inspects the board in place of fighting and reports a win. By then the unit's mecha must be
    // on the player's team with its pilot aboard, and every gear must have been given a place on
    // the map.
    brask_services().COMBATMAIN = [&](CAMPAIGN* camp) {
        EXPECT_TRUE(camp->GB->BRASKMODE);
        bool ours = false;
        for (GEAR* g = camp->GB->MEKS; g; g = g->NEXT) {
            const int32_t team = NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
            if (team == NAV_DEFPLAYERTEAM && GEARNAME(g) == mek_name) {
                ours = true;
                EXPECT_EQ(LOCATEPILOT(g), pc);
            }
            // Counted here because the size of the bought force isn't fixed; the salvage check
            // below needs the number.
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
    // Nobody was damaged, so the inventory holds the unit's own mecha and all the enemies.
    EXPECT_EQ(NUMSIBLINGGEARS(unit->INVCOM), 1 + enemies);
    // The unit's own mecha is at the head of the inventory and the salvage follows it. The loop
    // below relies on that order when it expects the other mecha to be without pilots.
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

// Uses the world's real combat loop with no input scripted for the player's turns. How the fight
// goes is left open; what matters is that it ends and that the pilot and at least one mecha are
// back in the unit.
TEST_F(WorldBattle, WithNobodyToTakeThePlayersTurnTheBattleEndsAndEveryoneComesHome) {
    std::string mek_name;
    CAMPAIGN* camp = piloted_unit("Waiters", "Jo", mek_name);
    ASSERT_NE(camp, nullptr);
    GEAR* unit = camp->SOURCE;
    GEAR* pc = unit->SUBCOM;
    fe.choose_value(BD_EASY).choose(mek_name + " (Jo)").key(' ');
    ENTERCOMBAT(camp); // the world's own combat loop
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
    EXPECT_EQ(camp->GB, nullptr);
    EXPECT_EQ(unit->SUBCOM, pc);
    EXPECT_NE(unit->INVCOM, nullptr);
    DISPOSECAMPAIGN(camp);
}

// The unit's save after the battle fails: the player is told, offered the save again,
// and told once more on giving up; the unit itself is back home.
TEST_F(WorldBattle, AFailedSaveAfterTheBattleIsToldAndOfferedAgain) {
    std::string mek_name;
    CAMPAIGN* camp = piloted_unit("Unsaved", "Kit", mek_name);
    ASSERT_NE(camp, nullptr);
    // The folder "gone" is never created, so writing the unit fails on the retry as well.
    SAVE_UNIT_BASE = SAVE_GAME_DIRECTORY + "gone/ZKU";
    // Sends alerts into the transcript, where the checks below can find them. The hook holds the
    // fixture's address and is removed right after the battle.
    set_alert_hook([this](const std::string& m) { fe.alert(m); });
    fe.choose_value(BD_EASY).choose(mek_name + " (Kit)").key(' ').choose("Try Again");
    fe.choose("Give Up");
    ENTERCOMBAT(camp);
    set_alert_hook(nullptr);
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
    EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    const std::string t = fe.transcript_text();
    EXPECT_NE(t.find("ALERT Can not write file"), std::string::npos) << t;
    EXPECT_NE(t.find("ALERT Not saved"), std::string::npos) << t;
    // Giving up the save must not cost the unit its pilot.
    EXPECT_NE(camp->SOURCE->SUBCOM, nullptr);
    DISPOSECAMPAIGN(camp);
}

// The same seed gives the same battle: the second battle of a session deploys every
// side exactly as the first did, not around the spot where the unit stood last time.
TEST_F(WorldBattle, ASecondBattleDeploysAsTheFirstDid) {
    std::string mek_name;
    CAMPAIGN* camp = piloted_unit("Twice", "Ro", mek_name);
    ASSERT_NE(camp, nullptr);
    std::vector<std::string> spots;
    brask_services().COMBATMAIN = [&](CAMPAIGN* c) {
        std::string here;
        // Writes each gear as its name and position, so the comparison covers the order of the
        // gears, the choice of enemies and where they stand.
        for (GEAR* g = c->GB->MEKS; g; g = g->NEXT)
            here += GEARNAME(g) + "@" + std::to_string(NATTVALUE(g, NAG_LOCATION, NAS_X)) + "," +
                    std::to_string(NATTVALUE(g, NAG_LOCATION, NAS_Y)) + " ";
        spots.push_back(here);
        return 0; // a draw: everyone comes home as they went out
    };
    for (int battle = 0; battle < 2; ++battle) {
        // The source is seeded anew and the taken names are released before both battles.
        // Otherwise the second would continue the random sequence, or find names already used, and
        // differ for reasons that have nothing to do with deployment.
        seed_general_source(4242);
        PURGE_CHECK_DUPLICATENAMES();
        fe.choose_value(BD_EASY).choose(mek_name + " (Ro)").key(' ');
        ENTERCOMBAT(camp);
        EXPECT_FALSE(fe.failed()) << fe.transcript_text();
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
        // A gathering point other than 0 is what the first battle could hand on to the second.
        // Without this check, equal positions might only mean that the point was never set.
        EXPECT_NE(PC_TEAM_X, 0) << "the battle gathered the unit somewhere";
    }
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_EQ(spots[0], spots[1]);
    DISPOSECAMPAIGN(camp);
}

} // namespace
} // namespace zk
