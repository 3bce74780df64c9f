// The character view's screens on the scripted front end: the play options (also from
// the options menu and the attack menu of the player's turn), renaming a companion and
// the personal history.
#include "tests/world/combat_fixtures.h"

#include "core/config.h"
#include "core/keymap.h"
#include "core/protolists.h"
#include "frontend/scripted.h"
#include "game/attackcmds.h"
#include "game/charview.h"
#include "game/playerturn.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/ruledefs.h"
#include "story/storydefs.h"
#include "tests/game/screen_messages.h"
#include "world/teams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zk {
namespace {

using namespace zk::testing;

// The input methods, missile burst and blending flag are globals that the tests change, so the
// member initialisers copy them before a test body runs and the destructor puts them back. A test
// that changes another global has to restore it itself, as those swapping WMONLIST and
// STC_ITEM_LIST do.
struct CharView : ::testing::Test, CombatBoard, test::ScriptedScreens {
    uint8_t control = CONTROLMETHOD, chara = CHARACTERMETHOD, missile = DEFMISSILEBV;
    bool alpha = USE_ALPHA_BLENDING;
    // A fixed clock of 200 lets the tests compare call times exactly.
    CharView() { gb->COMTIME = 200; }
    ~CharView() override {
        CONTROLMETHOD = control;
        CHARACTERMETHOD = chara;
        DEFMISSILEBV = missile;
        USE_ALPHA_BLENDING = alpha;
        // The register of names in use outlives a single test. Without this purge, "Taken" from
        // the renaming test would still be refused in a later one.
        PURGE_CHECK_DUPLICATENAMES();
    }
};

TEST_F(CharView, PlayOptionsSwitchTheInputStyleAtACostOfOneSecond) {
    Mecha m = mecha(5, 5, 1);
    // The call time starts level with the clock, so a charge of one second shows as 201 against
    // 200.
    SETNATT(m.mek, NAG_ACTION, NAS_CALLTIME, gb->COMTIME);
    CONTROLMETHOD = MENUBASEDINPUT;
    DEFMISSILEBV = 3;
    USE_ALPHA_BLENDING = true;
    // The answers in order: 1 switches the controls, 4 twice steps the missile burst, 7 turns
    // transparency off and -1 leaves. Of these four changes only the switch of controls costs
    // time, which is why the call time below is one second on, not four.
    fe.choose_value(1).choose_value(4).choose_value(4).choose_value(7).choose_value(-1);
    SETPLAYOPTIONS(gb, m.mek);
    done();
    EXPECT_EQ(CONTROLMETHOD, RLBASEDINPUT);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), gb->COMTIME + 1);
    EXPECT_EQ(DEFMISSILEBV, 1) << "3, 4, then round to 1";
    EXPECT_FALSE(USE_ALPHA_BLENDING);
    // The menu is built anew after each answer, so menus()[n] shows the state after n answers.
    // Index 3 comes just before the 7 and index 4 just after it.
    const auto& first = fe.menus().front().texts;
    EXPECT_EQ(first.front(), "Mecha controls: Menu");
    EXPECT_EQ(fe.menus()[1].texts.front(), "Mecha controls: Roguelike");
    EXPECT_EQ(fe.menus()[3].texts[6], "Transparency: on");
    EXPECT_EQ(fe.menus()[4].texts[6], "Transparency: off");
}

TEST_F(CharView, CombatSettingsAndTheAttackMenusOptionsReachThePlayOptions) {
    Mecha m = mecha(5, 5, 1);
    SETNATT(m.mek, NAG_ACTION, NAS_CALLTIME, gb->COMTIME);
    // Options menu, Combat Settings, switch the mecha to key input: the second it costs
    // ends the turn.
    fe.choose_value(-5).choose("Combat Settings").choose_value(1).choose_value(-1);
    play_turn(gb, m.mek, CONTROLMETHOD, MENUBASEDINPUT);
    done();
    EXPECT_EQ(CONTROLMETHOD, RLBASEDINPUT);
    // The attack menu's Options too: the missile burst goes up by one, then the attack
    // menu comes back to be cancelled.
    DEFMISSILEBV = 2;
    // Here -2 opens the options from the attack menu, 4 raises the burst from 2 to 3, the first -1
    // closes the options and the second cancels the attack.
    fe.choose_value(-2).choose_value(4).choose_value(-1).choose_value(-1);
    DOPLAYERATTACK(m.mek, gb);
    done();
    EXPECT_EQ(DEFMISSILEBV, 3);
    EXPECT_FALSE(said("not available"));
}

TEST_F(CharView, RenamingACompanionKeepsPlayerGivenNamesUnique) {
    GEAR* pet = character(6, 6, -3);
    SETSATT(pet, "NAME <Rex>");
    // This name counts as taken although no gear on the board bears it: the check asks the
    // register, not the gears.
    SET_CHECK_DUPLICATENAMES("Taken");
    fe.type("Bolt");
    FHQ_RENAME(gb, pet);
    EXPECT_EQ(GEARNAME(pet), "Bolt");
    EXPECT_TRUE(CHECK_DUPLICATENAMES("Bolt"));
    // The register ignores case, so "taken" clashes with "Taken". The refusal asks again within
    // the same call, which is why two answers are queued for one FHQ_RENAME.
    fe.type("taken").type("Spark");
    FHQ_RENAME(gb, pet);
    EXPECT_TRUE(said("That name is already in use. Another name for Bolt:"));
    EXPECT_EQ(GEARNAME(pet), "Spark");
    // A rename also frees the earlier player-given name, so another companion could now be called
    // Bolt.
    EXPECT_FALSE(CHECK_DUPLICATENAMES("Bolt"));
    fe.cancel();
    FHQ_RENAME(gb, pet);
    EXPECT_EQ(GEARNAME(pet), "Spark");
    // Its own name again clears the player's name.
    fe.type("rex");
    // The typed "rex" matches the NAME attribute without regard to case. The override in
    // name_rename is emptied rather than set to "rex", so GEARNAME falls back to "Rex" with its
    // own capital, and Spark is free again.
    FHQ_RENAME(gb, pet);
    done();
    EXPECT_EQ(GEARNAME(pet), "Rex");
    EXPECT_EQ(GEARSATTVALUE(pet, "name_rename"), "");
    EXPECT_FALSE(CHECK_DUPLICATENAMES("Spark"));
}

TEST_F(CharView, PersonalHistoryPagesTheAdventuresHistoryLines) {
    GEAR* pc = character(5, 5, 1);
    GEAR* adventure = NEWGEAR(nullptr);
    adventure->G = GG_ADVENTURE;
    // The board points at the scene, not at the adventure, so the history has to be found by going
    // up from the scene to the adventure that holds it.
    GEAR* scene = ADDGEAR(adventure->SUBCOM, adventure);
    scene->G = GG_SCENE;
    gb->SCENE = scene;
    BROWSEPERSONALHISTORY(gb, pc);
    EXPECT_EQ(fe.transcript().size(), 0u) << "nothing to page";
    // Two history lines with differently cased labels stand around a NAME attribute. The pager
    // must count 2 lines: both labels match and the name is passed over.
    SETSATT(adventure, "History1 <You left home.>");
    SETSATT(adventure, "NAME <Road>");
    SETSATT(adventure, "HISTORY2 <You found work.>");
    fe.key(27);
    BROWSEPERSONALHISTORY(gb, pc);
    // The board lets go of the scene before the adventure above it is disposed, so gb is not left
    // pointing into freed gears.
    gb->SCENE = nullptr;
    DISPOSEGEAR(adventure);
    done();
    EXPECT_TRUE(said("MORETEXT from 1, 2 lines")) << fe.transcript_text();
}

TEST_F(CharView, APetRaisesWhatItCanAffordAndStops) {
    GEAR* pet = character(6, 6, -3);
    SETSATT(pet, "NAME <Rex>");
    SETNATT(pet, NAG_SKILL, 9, 1);  // next level costs 100
    SETNATT(pet, NAG_SKILL, 10, 5); // next level costs 500
    // With 150 points the pet can pay 100 for skill 9, which leaves 50, too little for the 500
    // that skill 10 costs. The second call finds the same 50 points and reports that there is
    // nothing to learn.
    SETNATT(pet, NAG_EXPERIENCE, NAS_TOTALXP, 150);
    AUTOTRAINING(gb, pet);
    EXPECT_EQ(NATTVALUE(pet, NAG_SKILL, 9), 2);
    EXPECT_EQ(NATTVALUE(pet, NAG_SKILL, 10), 5);
    EXPECT_EQ(NATTVALUE(pet, NAG_EXPERIENCE, NAS_SPENTXP), 100);
    EXPECT_TRUE(said("Rex gets better at"));
    AUTOTRAINING(gb, pet);
    EXPECT_TRUE(said("Rex has nothing new to learn yet."));
    done();
}

TEST_F(CharView, APetPastItsGrowthPointBecomesALargerKin) {
    // The global monster list is swapped for a small one, so the choice of a larger kin depends on
    // these three gears alone.
    GEAR* saved = WMONLIST;
    WMONLIST = nullptr;
    GEAR* small = add(WMONLIST, nullptr, GG_CHARACTER, 0, 3);
    SETSATT(small, "GENEPOOL <HOUND>");
    GEAR* big = add(WMONLIST, nullptr, GG_CHARACTER, 0, 6);
    // The gene pool is spelled in another case than the pet's to show that the match ignores case.
    // The cat is larger still, with a V of 9, but belongs to another pool and must not be picked.
    SETSATT(big, "GENEPOOL <hound>");
    SETSATT(big, "NAME <Great Hound>");
    SETNATT(big, NAG_SKILL, 9, 2);
    GEAR* other = add(WMONLIST, nullptr, GG_CHARACTER, 0, 9);
    SETSATT(other, "GENEPOOL <CAT>");
    GEAR* pet = character(7, 8, -3);
    pet->V = 3;
    SETSATT(pet, "NAME <Pup>");
    SETSATT(pet, "GENEPOOL <HOUND>");
    SETNATT(pet, NAG_GEAROPS, NAS_EVOLVEAT, 500);
    SETNATT(pet, NAG_EXPERIENCE, NAS_TOTALXP, 600);
    // All 600 points are spent, so there is nothing left to train with, while the total of 600 is
    // past the growth point of 500. What this call does is therefore the growth alone.
    SETNATT(pet, NAG_EXPERIENCE, NAS_SPENTXP, 600);
    SETNATT(pet, NAG_SKILL, 9, 4);
    SETNATT(pet, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
    GEAR* was = pet;
    // Growth replaces the gear instead of changing it in place: AUTOTRAINING stores the new gear
    // in pet. A caller has to go on with the updated pointer, as the old gear is no longer on the
    // board.
    AUTOTRAINING(gb, pet);
    ASSERT_NE(pet, was);
    EXPECT_FALSE(ISFOUNDALONGTRACK(gb->MEKS, was));
    EXPECT_TRUE(ISFOUNDALONGTRACK(gb->MEKS, pet));
    EXPECT_EQ(pet->V, 6);
    EXPECT_EQ(GEARNAME(pet), "Pup");
    EXPECT_EQ(NATTVALUE(pet, NAG_LOCATION, NAS_X), 7);
    EXPECT_EQ(NATTVALUE(pet, NAG_LOCATION, NAS_Y), 8);
    EXPECT_EQ(NATTVALUE(pet, NAG_LOCATION, NAS_TEAM), NAV_LANCEMATETEAM);
    EXPECT_EQ(NATTVALUE(pet, NAG_EXPERIENCE, NAS_TOTALXP), 600);
    // The larger kin brings level 2 and the pet had 4, so the higher level stays.
    EXPECT_EQ(NATTVALUE(pet, NAG_SKILL, 9), 4) << "at least its old skill levels";
    EXPECT_TRUE(said("Pup grows into a Great Hound!"));
    DISPOSEGEAR(WMONLIST);
    WMONLIST = saved;
    done();
}

TEST_F(CharView, TakingARobotApartGivesSpareParts) {
    GEAR* robot = character(6, 6, -3);
    SETSATT(robot, "JOB <ROBOT>");
    GEAR* pc = character(5, 5, 1);
    GEAR* saved = STC_ITEM_LIST;
    STC_ITEM_LIST = nullptr;
    SETSATT(add(STC_ITEM_LIST, nullptr, GG_REPAIRFUEL, 15, 10), "DESIG <SPAREPARTS-1>");
    // The mass is read first because the robot is gone from the board after FHQ_DISASSEMBLE.
    const int64_t mass = GEARMASS(robot);
    FHQ_DISASSEMBLE(gb, pc, robot);
    // The item list is disposed before the inventory is looked at, so the spare parts in it must
    // be a gear of their own and not the list's entry.
    DISPOSEGEAR(STC_ITEM_LIST);
    STC_ITEM_LIST = saved;
    EXPECT_FALSE(ISFOUNDALONGTRACK(gb->MEKS, robot));
    ASSERT_NE(pc->INVCOM, nullptr);
    // The parts are worth five times the robot's mass, capped at 32767, the largest signed 16-bit
    // value. A mass of 10 would give 50, and one of 7000 would give 32767 instead of 35000.
    EXPECT_EQ(pc->INVCOM->V, std::min<int64_t>(5 * mass, 32767));
    done();
}

TEST_F(CharView, TheViewOffersWhatSuitsTheCompanion) {
    GEAR* pc = character(5, 5, 1);
    SETSATT(pc, "NAME <Ana>");
    GEAR* mate = character(6, 5, -3);
    SETNATT(mate, NAG_PERSONAL, NAS_CID, 4);
    GEAR* robot = character(7, 5, -3);
    SETSATT(robot, "JOB <ROBOT>");
    GEAR* stray = character(8, 5, 0);
    SETNATT(stray, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
    for (GEAR* npc : {pc, mate, robot, stray}) {
        // One -1 per view closes it at once, so the four companions give four menus in the order
        // of the loop.
        fe.choose_value(-1);
        FHQ_THISLANCEMATEWASSELECTED(gb, pc, npc, npc == pc);
    }
    done();
    ASSERT_EQ(fe.menus().size(), 4u);
    using V = std::vector<int32_t>;
    EXPECT_EQ(fe.menus()[0].values, (V{1, 2, 4, 9, 10, 11, 12, 13, 14, 8, -1}));
    EXPECT_EQ(fe.menus()[1].values, (V{1, 2, 4, 8, -1}));
    // The robot and the stray, who are given no NAS_CID here, get 5 and 15 where the mate gets 4.
    // The entry 7, taking apart, is for the robot, and 6, rejoining, is for the stray outside the
    // lance.
    EXPECT_EQ(fe.menus()[2].values, (V{1, 2, 5, 15, 7, 8, -1}));
    EXPECT_EQ(fe.menus()[3].values, (V{1, 2, 5, 15, 6, 8, -1}));
}

TEST_F(CharView, AStrayRejoinsAndARobotIsTakenApartFromTheView) {
    GEAR* pc = character(5, 5, 1);
    GEAR* stray = character(8, 5, 0);
    SETSATT(stray, "NAME <Pip>");
    SETNATT(stray, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
    // The view comes back after the stray rejoins, so it needs a -1 to close. Together with the
    // robot's single menu that makes the three menus counted at the end.
    fe.choose_value(6).choose_value(-1);
    FHQ_THISLANCEMATEWASSELECTED(gb, pc, stray, false);
    EXPECT_EQ(NATTVALUE(stray, NAG_LOCATION, NAS_TEAM), NAV_LANCEMATETEAM);
    EXPECT_TRUE(said("Pip rejoins the lance."));
    GEAR* robot = character(7, 5, -3);
    SETSATT(robot, "JOB <ROBOT>");
    SETSATT(robot, "NAME <K-9>");
    fe.choose_value(7);
    FHQ_THISLANCEMATEWASSELECTED(gb, pc, robot, false); // the view closes by itself
    done();
    EXPECT_TRUE(said("You take K-9 apart for spare parts."));
    EXPECT_EQ(fe.menus().size(), 3u);
}

TEST_F(CharView, TheFieldHeadquartersListsCompanionsAndWargear) {
    Mecha mine = mecha(5, 5, 1);
    SETSATT(mine.mek, "NAME <Kestrel>");
    GEAR* pilot_on_foot = character(6, 6, 1);
    (void)pilot_on_foot;
    GEAR* mate = character(7, 7, -3);
    SETSATT(mate, "NAME <Bea>");
    mecha(20, 20, 2); // an enemy is no wargear
    // Bea is at position 3 of the board's list: open her view, leave it, leave.
    fe.choose_value(3).choose_value(-1).choose_value(-1);
    PCFIELDHQ(gb, mine.mek);
    done();
    ASSERT_GE(fe.menus().size(), 2u);
    // The values are positions in the board's list, not rows of the menu: Bea at 3 sorts before
    // Kestrel at 1. Position 2, the character of team 1, is left out, and so is the enemy mecha.
    EXPECT_EQ(fe.menus()[0].values, (std::vector<int32_t>{3, 1, -1})) << "sorted by name";
    EXPECT_EQ(fe.menus()[1].values.front(), 1) << "Bea's character view";
}

TEST_F(CharView, TheCharacterAndFieldHeadquartersKeysOpenTheirScreens) {
    Mecha m = mecha(5, 5, 1);
    SETNATT(m.mek, NAG_ACTION, NAS_CALLTIME, gb->COMTIME);
    // The character view of the pilot leads on to the field headquarters.
    fe.key(KEYMAP[KMC_CHARINFO].KCODE).choose_value(10).choose_value(-1).choose_value(-1);
    // The first key line uses three menus: the view, the headquarters opened by 10, and the view
    // again after leaving it. The headquarters key adds the fourth.
    fe.key(KEYMAP[KMC_FIELDHQ].KCODE).choose_value(-1).key(KEYMAP[KMC_QUITGAME].KCODE);
    play_turn(gb, m.mek, CONTROLMETHOD, RLBASEDINPUT);
    done();
    ASSERT_EQ(fe.menus().size(), 4u);
    EXPECT_EQ(fe.menus()[0].values.front(), 1) << "the pilot's view";
    EXPECT_EQ(fe.menus()[1].values, (std::vector<int32_t>{1, -1})) << "the mecha is wargear";
    EXPECT_FALSE(said("not available"));
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), gb->COMTIME) << "looking costs nothing";
}

} // namespace
} // namespace zk
