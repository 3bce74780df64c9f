// The skill actions of the player's turn on small boards through the scripted front
// end: the skill menu, picking pockets, playing an instrument round after round.
#include "tests/world/combat_fixtures.h"

#include "core/config.h"
#include "core/keymap.h"
#include "frontend/scripted.h"
#include "game/menugear.h"
#include "game/playerturn.h"
#include "game/skillactions.h"
#include "rules/characters.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "story/storydefs.h"
#include "tests/core/files_fixtures.h"
#include "tests/game/screen_messages.h"
#include "world/robotics.h"
#include "world/teams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace zk {
namespace {

using namespace zk::testing;

constexpr int PICK_POCKETS = 41;
// The identifier that townsfolk() gives its character. The pilot's reaction score is filed under
// the same number, so the tests read the victim's opinion of the thief through it.
constexpr int32_t TARGET_CID = 12;

// The fixture puts one pilot of team 1 at (10, 10) and queues the player's answers on the scripted
// front end before an action is called. An action is judged by what it printed and by the
// attributes it left on the gears.
struct SkillActions : ::testing::Test, CombatBoard, test::ScriptedScreens {
    GEAR* pc = nullptr;
    SkillActions() {
        gb->COMTIME = 5000;
        pc = character(10, 10, 1);
        SETSATT(pc, "NAME <Ivo>");
        // The pilot's next call is set to the present moment, 5000, so that the time an action
        // costs can be read as the difference from gb->COMTIME.
        SETNATT(pc, NAG_ACTION, NAS_CALLTIME, gb->COMTIME);
    }
    // Makes a possible victim of team 0 whose perception sets how hard the theft is. Two townsfolk
    // in one test share the name and the identifier, so they can be told apart only by their
    // pointers or what they carry.
    GEAR* townsfolk(int x, int y, int perception) {
        GEAR* npc = character(x, y, 0);
        npc->STAT[STAT_PERCEPTION] = static_cast<int16_t>(perception);
        SETSATT(npc, "NAME <Oda>");
        SETNATT(npc, NAG_PERSONAL, NAS_CID, TARGET_CID);
        return npc;
    }
    // A prop on a visible spot that answers the trigger by printing the message.
    GEAR* prop(int x, int y, const std::string& trigger, const std::string& message) {
        GEAR* p = NEWGEAR(nullptr);
        p->G = GG_METATERRAIN;
        INITGEAR(p);
        // The prop goes into the board's own list, so the tests that make one do not dispose of
        // it.
        APPENDGEAR(gb->MEKS, p);
        place(p, x, y);
        gb->MAP(x, y).VISIBLE = true;
        // The script prints message 1 of the same gear. Finding the message in the transcript
        // therefore proves that the trigger reached this prop and ran.
        SETSATT(p, trigger + " <PRINT 1>");
        SETSATT(p, "msg1 <" + message + ">");
        return p;
    }
    // Looks through the triggers still queued on the board for an exact match of the whole text,
    // so a longer trigger that merely begins with "GET5" would not count.
    bool triggered(const std::string& t) const {
        for (SATT* s = gb->TRIG; s; s = s->NEXT)
            if (s->INFO == t) return true;
        return false;
    }
};

// The first menu opens while nobody has a skill, the second after a team mate 20 squares away in
// both directions has learned one. The skill is listed although the pilot lacks it, so neither
// distance nor the pilot's own skills limit the list.
TEST_F(SkillActions, TheMenuListsSkillsOfTheWholeTeam) {
    fe.cancel();
    PCACTIVATESKILL(gb, pc);
    GEAR* mate = character(30, 30, 1);
    SETNATT(mate, NAG_SKILL, PICK_POCKETS, 3);
    fe.cancel();
    PCACTIVATESKILL(gb, pc);
    done();
    ASSERT_EQ(fe.menus().size(), 2u);
    // Cancel carries the value -1 and is the only line when there is no skill to offer.
    EXPECT_EQ(fe.menus()[0].values, (std::vector<int32_t>{-1}));
    EXPECT_EQ(fe.menus()[1].texts, (std::vector<std::string>{"a) Pick Pockets", "Cancel"}));
    EXPECT_TRUE(said("Cancelled."));
}

// Each row gives the pilot one skill, picks it from the menu by number and looks for the words
// with which that skill's action begins.
TEST_F(SkillActions, EverySkillOfTheMenuReachesItsAction) {
    // Each action's first word to a tired pilot alone on an empty spot.
    const struct {
        int skill;
        bool asks_spot;
        const char* says;
    } cases[] = {
        {15, true, "There is nothing there that your skill can mend."}, // Mecha Repair
        {16, true, "There is nothing there that your skill can mend."}, // Medicine
        {37, true, "You find nothing of interest there."},              // Investigation
        {14, true, "You find nothing of interest there."},              // Survival
        {35, false, "You carry no instrument to play."},                // Performance
        {38, false, "You are too tired to build anything."},            // Robotics
        {40, false, "You are too tired to tame an animal."},            // Dominate Animal
        {41, false, "You are too tired to pick a pocket."},             // Pick Pockets
    };
    // Exhaustion makes the last three actions refuse at once, so these rows need no animal, parts
    // or victim.
    SETNATT(pc, NAG_CONDITION, NAS_MENTALDOWN, 1000);
    for (const auto& c : cases) {
        SETNATT(pc, NAG_SKILL, c.skill, 5);
        fe.choose_value(c.skill);
        // Only the actions that ask for a spot get a key. A key queued for the others would stay
        // unread and be taken by a later case.
        if (c.asks_spot) fe.key(8); // the pilot's own spot
        // Only text printed after this point is searched. Mecha Repair and Medicine expect the
        // same sentence, so a search of the whole transcript would let the second row pass on the
        // words of the first.
        const size_t from = fe.transcript().size();
        PCACTIVATESKILL(gb, pc);
        std::string seen;
        for (size_t i = from; i < fe.transcript().size(); ++i)
            seen += fe.transcript()[i] + "\n";
        EXPECT_NE(seen.find(c.says), std::string::npos) << c.skill << "\n" << seen;
        EXPECT_EQ(seen.find("not available"), std::string::npos) << c.skill;
        // The skill is taken away again, so that the next menu does not still offer it as the
        // pilot's own.
        SETNATT(pc, NAG_SKILL, c.skill, 0);
    }
    done();
}

// Three calls go through the choices in order: a damaged friend on the chosen spot, then a prop
// there with a clue for the skill, then the refusal when the spot holds neither.
TEST_F(SkillActions, RepairMendsTheWorstFriendOnTheSpotElseUsesAClueThere) {
    SETNATT(pc, NAG_SKILL, NAS_MECHAREPAIR, 10);
    inv(pc, GG_REPAIRFUEL, NAS_MECHAREPAIR, 50);
    // Puts a named mecha on the square east of the pilot with the given structural damage on its
    // first leg. The mechas share that square, so the action itself has to choose between them.
    const auto damaged = [&](const char* name, int team, int damage) {
        Mecha m = mecha(11, 10, team);
        SETSATT(m.mek, std::string("NAME <") + name + ">");
        SETNATT(m.legs[0], NAG_DAMAGE, NAS_STRUCDAMAGE, damage);
        return m;
    };
    // The friends have 2 and 6 points of damage and the enemy 9. Choosing by damage alone would
    // name the Hostile, and taking the first friend would name the Scratched; the right answer is
    // the Battered.
    damaged("Scratched", 1, 2);
    damaged("Battered", 1, 6);
    damaged("Hostile", 2, 9); // an enemy is never mended
    fe.key(0);                // east
    DOPCREPAIR(gb, pc, NAS_MECHAREPAIR);
    EXPECT_TRUE(said("You set to work on the Battered.")) << fe.transcript_text();

    // An undamaged friend: the clue of the skill on a prop there.
    mecha(9, 10, 1);
    // The trigger is CLUE followed by the number of the skill, 15 for Mecha Repair. The prop
    // shares the square with an undamaged mecha, which must not stop the search for a clue.
    prop(9, 10, "CLUE15", "A loose panel hides a note.");
    fe.key(4); // west
    DOPCREPAIR(gb, pc, NAS_MECHAREPAIR);
    EXPECT_TRUE(said("A loose panel hides a note.")) << fe.transcript_text();
    // This has to be checked before the third call, which prints that very sentence.
    EXPECT_FALSE(said("nothing there that your skill can mend"));
    fe.key(2); // nothing at all to the south
    DOPCREPAIR(gb, pc, NAS_MECHAREPAIR);
    EXPECT_TRUE(said("There is nothing there that your skill can mend."));
    done();
}

// The pilot's call time is followed through four searches: one finds a prop, one finds nothing
// without a scene, one is answered by the scene and one finds nothing in it.
TEST_F(SkillActions, AClueSkillSearchesAPropElseTheScene) {
    prop(11, 10, "CLUE37", "Scratches around the lock.");
    const int64_t start = NATTVALUE(pc, NAG_ACTION, NAS_CALLTIME);
    fe.key(0);
    PCUSESKILLONPROP(gb, pc, 37);
    EXPECT_TRUE(said("Scratches around the lock.")) << fe.transcript_text();
    // A clue found on a prop costs one reaction time.
    EXPECT_EQ(NATTVALUE(pc, NAG_ACTION, NAS_CALLTIME), start + REACTIONTIME(pc));
    fe.key(8); // the pilot's own spot, and no scene
    PCUSESKILLONPROP(gb, pc, 37);
    EXPECT_TRUE(said("You find nothing of interest there."));

    GEAR* scene = NEWGEAR(nullptr);
    scene->G = GG_SCENE;
    SETSATT(scene, "CLUE37 <PRINT 1>");
    SETSATT(scene, "msg1 <Fresh tracks lead north.>");
    // The board only borrows this scene. The test clears the pointer again before it disposes of
    // the gear, so that the board is not left pointing at freed memory.
    gb->SCENE = scene;
    // One key for each of the two calls that follow.
    fe.key(8).key(8);
    PCUSESKILLONPROP(gb, pc, 37);
    PCUSESKILLONPROP(gb, pc, 14); // the scene has nothing for Survival
    gb->SCENE = nullptr;
    DISPOSEGEAR(scene);
    done();
    EXPECT_TRUE(said("Fresh tracks lead north.")) << fe.transcript_text();
    // The clock still shows the single reaction time of the prop, so neither the scene's clue nor
    // the two fruitless searches added to it.
    EXPECT_EQ(NATTVALUE(pc, NAG_ACTION, NAS_CALLTIME), start + REACTIONTIME(pc))
        << "the scene's script costs no time";
    const std::string text = fe.transcript_text();
    // The last and the first place of the sentence differ only if it was printed at least twice:
    // once without a scene and once for Survival in a scene that has only CLUE37.
    EXPECT_NE(text.rfind("You find nothing of interest there."), text.find("You find nothing"));
}

// A theft that succeeds unseen changes the item, the victim, the pilot's condition and the clock.
// The second attempt then shows what an emptied pocket answers.
TEST_F(SkillActions, AGoodThiefTakesCashAndAnItemAndThePocketStaysEmptyForAWhile) {
    SETNATT(pc, NAG_SKILL, PICK_POCKETS, 80);
    GEAR* npc = townsfolk(11, 10, 10);
    GEAR* locket = inv(npc, GG_USABLE, 0, 1);
    SETSATT(locket, "NAME <Locket>");
    SETSATT(locket, "TYPE <JEWEL>");
    // The narrative number of the item becomes part of the trigger queued when it changes hands: 5
    // gives GET5.
    SETNATT(locket, NAG_NARRATIVE, NAS_NID, 5);
    PICKPOCKETS(gb, pc);
    EXPECT_EQ(locket->PARENT, pc);
    // STOLEN is added behind the existing type, which is kept.
    EXPECT_EQ(GEARSATTVALUE(locket, "TYPE"), "JEWEL STOLEN");
    EXPECT_TRUE(triggered("GET5"));
    EXPECT_GE(NATTVALUE(pc, NAG_EXPERIENCE, NAS_CREDITS), 2);
    EXPECT_TRUE(said("Locket unnoticed")) << fe.transcript_text();
    EXPECT_EQ(NATTVALUE(pc, NAG_REACTIONSCORE, TARGET_CID), 0) << "a clean theft";
    // The victim remembers when the pocket fills again. The delay is random, so the test checks a
    // range: the minimum is included, the minimum plus the spread is not.
    const int32_t restock = NATTVALUE(npc, NAG_PERSONAL, 5);
    EXPECT_GE(restock, gb->COMTIME + PICKPOCKET_RESTOCK_MIN);
    EXPECT_LT(restock, gb->COMTIME + PICKPOCKET_RESTOCK_MIN + PICKPOCKET_RESTOCK_SPREAD);
    EXPECT_EQ(NATTVALUE(pc, NAG_CONDITION, NAS_MENTALDOWN), 5);
    EXPECT_EQ(NATTVALUE(pc, NAG_ACTION, NAS_CALLTIME), gb->COMTIME + 2 * REACTIONTIME(pc));
    EXPECT_LT(NATTVALUE(pc, NAG_CHARDESCRIPTION, NAS_LAWFUL), 0);

    // Robbed and empty: nothing more to take, and no time spent.
    const int32_t busy = NATTVALUE(pc, NAG_ACTION, NAS_CALLTIME);
    // The cash does not return before the restock time and the locket is gone, so the attempt is
    // refused before any time is charged.
    PICKPOCKETS(gb, pc);
    EXPECT_TRUE(said("Oda has nothing left worth taking."));
    EXPECT_EQ(NATTVALUE(pc, NAG_ACTION, NAS_CALLTIME), busy);
    done();
}

// The pilot is given no Pick Pockets skill here, so the attempt fails, and by enough to be noticed
// as well.
TEST_F(SkillActions, AClumsyThiefIsNoticed) {
    townsfolk(10, 11, 40); // target number 45
    PICKPOCKETS(gb, pc);
    EXPECT_TRUE(said("Your fingers come away empty."));
    EXPECT_TRUE(triggered("THIEF!"));
    // Being noticed costs at least 25 points of the victim's reaction, but the exact loss is left
    // open.
    EXPECT_LE(NATTVALUE(pc, NAG_REACTIONSCORE, TARGET_CID), -25);
    EXPECT_EQ(NATTVALUE(pc, NAG_EXPERIENCE, NAS_CREDITS), 0);
    done();
}

TEST_F(SkillActions, WithTwoPocketsInReachThePlayerPointsAtOne) {
    SETNATT(pc, NAG_SKILL, PICK_POCKETS, 80);
    townsfolk(11, 10, 10);
    GEAR* west = townsfolk(9, 10, 10);
    // Only the western victim carries an item. Its empty inventory afterwards shows that the key
    // decided who was robbed.
    inv(west, GG_USABLE, 0, 1);
    fe.key(4); // facing 4 is west
    PICKPOCKETS(gb, pc);
    done();
    EXPECT_EQ(west->INVCOM, nullptr);
    // Nobody near: nothing to rob; too tired: no try.
    GEAR* alone = character(40, 40, 1);
    PICKPOCKETS(gb, alone);
    EXPECT_TRUE(said("There is nobody here to rob."));
    // There is still nobody near, yet the answer changes, so tiredness is checked before the
    // search for a victim.
    SETNATT(alone, NAG_CONDITION, NAS_MENTALDOWN, 1000);
    PICKPOCKETS(gb, alone);
    EXPECT_TRUE(said("You are too tired to pick a pocket."));
}

// The order lives in three attributes of the pilot: what to do, the index of the instrument and
// the rounds left. CONTINUOUSITEMUSE plays one round per call and clears the action when the count
// runs out.
TEST_F(SkillActions, AnInstrumentPlaysRoundAfterRoundThenTheOrderEnds) {
    GEAR* lute = inv(pc, GG_USABLE, GS_INSTRUMENT, 1);
    SETSATT(lute, "NAME <Lute>");
    SETNATT(pc, NAG_LOCATION, NAS_SMARTACTION, NAV_USEITEM);
    SETNATT(pc, NAG_LOCATION, NAS_SMARTWEAPON, FINDGEARINDEX(pc, lute));
    // With a count of 2 the order survives the first call and is gone after the second.
    SETNATT(pc, NAG_LOCATION, NAS_SMARTCOUNT, 2);
    CONTINUOUSITEMUSE(gb, pc);
    EXPECT_TRUE(said("You play your Lute."));
    EXPECT_EQ(NATTVALUE(pc, NAG_LOCATION, NAS_SMARTACTION), NAV_USEITEM);
    EXPECT_EQ(NATTVALUE(pc, NAG_ACTION, NAS_CALLTIME), gb->COMTIME + REACTIONTIME(pc));
    CONTINUOUSITEMUSE(gb, pc);
    EXPECT_EQ(NATTVALUE(pc, NAG_LOCATION, NAS_SMARTACTION), 0);
    // The player's turn continues the order before it reads any key.
    SETNATT(pc, NAG_LOCATION, NAS_SMARTACTION, NAV_USEITEM);
    SETNATT(pc, NAG_LOCATION, NAS_SMARTCOUNT, 1);
    wreck(lute);
    // CHARACTERMETHOD is a global that outlives the test, so its value is kept and put back after
    // the turn.
    const uint8_t old = CHARACTERMETHOD;
    // No key is queued for this turn, so it must deal with the order without asking the player.
    play_turn(gb, pc, CHARACTERMETHOD, RLBASEDINPUT);
    CHARACTERMETHOD = old;
    EXPECT_EQ(NATTVALUE(pc, NAG_LOCATION, NAS_SMARTACTION), 0) << "a broken instrument ends it";
    done();
}

// Taming moves the animal to the lance and clears its taming difficulty. A difficulty of zero
// means untamable, so the same animal cannot be tried again.
TEST_F(SkillActions, ATamedAnimalJoinsTheLanceAndCanOnlyBeTriedOnce) {
    SETNATT(pc, NAG_SKILL, 40, 60);
    GEAR* jackal = character(11, 11, 2, 8);
    SETSATT(jackal, "NAME <Jackal>");
    // A difficulty of 5 against a skill of 60 makes success the expected result.
    SETNATT(jackal, NAG_GEAROPS, NAS_DOMINATIONTARGET, 5);
    DOMINATEANIMAL(gb, pc);
    EXPECT_TRUE(said("The Jackal follows you now.")) << fe.transcript_text();
    EXPECT_EQ(NATTVALUE(jackal, NAG_LOCATION, NAS_TEAM), NAV_LANCEMATETEAM);
    EXPECT_EQ(NATTVALUE(jackal, NAG_CHARDESCRIPTION, NAS_CHARTYPE), NAV_CTLANCEMATE);
    EXPECT_EQ(NATTVALUE(jackal, NAG_GEAROPS, NAS_DOMINATIONTARGET), 0);
    EXPECT_EQ(NATTVALUE(pc, NAG_CONDITION, NAS_MENTALDOWN), 5);
    EXPECT_EQ(NATTVALUE(pc, NAG_ACTION, NAS_CALLTIME), gb->COMTIME + 2 * REACTIONTIME(pc));
    done();
}

// The first call meets an animal without a difficulty and is simply refused. The second meets one
// of 90, and as the pilot was given no taming skill, the roll stays below 30, which enrages it.
TEST_F(SkillActions, AnAnimalThatCannotBeTamedOrIsTooStrongResists) {
    GEAR* wild = character(11, 10, 2, 8);
    SETSATT(wild, "NAME <Boar>");
    DOMINATEANIMAL(gb, pc); // no taming difficulty: it cannot be tamed
    EXPECT_TRUE(said("The Boar will not be tamed."));
    SETNATT(wild, NAG_GEAROPS, NAS_DOMINATIONTARGET, 90); // a poor roll is below a third
    const int32_t before = NATTVALUE(wild, NAG_SKILL, 6);
    DOMINATEANIMAL(gb, pc);
    EXPECT_TRUE(said("The Boar flies into a rage!")) << fe.transcript_text();
    // Rage may leave this skill as it was, so the test only demands that it has not dropped.
    EXPECT_GE(NATTVALUE(wild, NAG_SKILL, 6), before);
    EXPECT_EQ(NATTVALUE(wild, NAG_LOCATION, NAS_TEAM), 2);
    done();
}

// The stray has no taming difficulty and would be refused as a wild animal. Its lancemate type
// lets it return, provided that the pilot's charm leaves room in the lance.
TEST_F(SkillActions, AFormerCompanionRejoinsWhenThereIsRoom) {
    GEAR* stray = character(9, 9, 0, 8);
    SETSATT(stray, "NAME <Pip>");
    SETNATT(stray, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
    pc->STAT[STAT_CHARM] = 0; // no lance mate points
    DOMINATEANIMAL(gb, pc);
    EXPECT_TRUE(said("The Pip will not follow you: your lance is full."));
    pc->STAT[STAT_CHARM] = 12;
    // The refusal must leave the lancemate type in place, or this second call would find nothing
    // to win back.
    DOMINATEANIMAL(gb, pc);
    EXPECT_EQ(NATTVALUE(stray, NAG_LOCATION, NAS_TEAM), NAV_LANCEMATETEAM);
    done();
}

TEST_F(SkillActions, ARobotBuiltFromChosenPartsJoinsTheLance) {
    SETNATT(pc, NAG_SKILL, NAS_ROBOTICS, 12);
    GEAR* servo = inv(pc, GG_REPAIRFUEL, 23, 40);
    SETSATT(servo, "NAME <Servo Bundle>");
    // The first answer adds the part, the second ends the choosing with -1.
    fe.choose("a) Servo Bundle").choose_value(-1);
    BUILDROBOT(gb, pc);
    done();
    // BUILDROBOT hands nothing back to the test, so the robot is looked up on the board by its
    // job.
    GEAR* robot = nullptr;
    for (GEAR* g = gb->MEKS; g; g = g->NEXT)
        if (GEARSATTVALUE(g, "JOB") == "ROBOT") robot = g;
    ASSERT_NE(robot, nullptr) << fe.transcript_text();
    EXPECT_EQ(NATTVALUE(robot, NAG_LOCATION, NAS_TEAM), NAV_LANCEMATETEAM);
    EXPECT_TRUE(ONTHEMAP(robot));
    EXPECT_TRUE(said("knows")) << "its skills are announced";
    // Unsafe, or nothing chosen: no robot.
    mecha(30, 30, 2);
    // One enemy mecha is enough to refuse the work, even 20 squares away. No answers are queued,
    // so the refusal has to come before the menu of parts.
    BUILDROBOT(gb, pc);
    EXPECT_TRUE(said("You cannot build a robot with enemies about."));
}

// STARTPERFORMING only sets up the order that CONTINUOUSITEMUSE later carries out. Between bonuses
// of 1 and 3 it must pick the fiddle.
TEST_F(SkillActions, PerformingStartsARoundAfterRoundUseOfTheBestInstrument) {
    STARTPERFORMING(gb, pc);
    EXPECT_TRUE(said("You carry no instrument to play."));
    GEAR* whistle = inv(pc, GG_USABLE, GS_INSTRUMENT, 1);
    whistle->STAT[STAT_USEBONUS] = 1;
    GEAR* fiddle = inv(pc, GG_USABLE, GS_INSTRUMENT, 1);
    fiddle->STAT[STAT_USEBONUS] = 3;
    STARTPERFORMING(gb, pc);
    EXPECT_EQ(NATTVALUE(pc, NAG_LOCATION, NAS_SMARTACTION), NAV_USEITEM);
    // The order stores the instrument as a tree index, which is turned back into a gear here for
    // the comparison.
    EXPECT_EQ(LOCATEGEARBYNUMBER(pc, NATTVALUE(pc, NAG_LOCATION, NAS_SMARTWEAPON)), fiddle);
    done();
}

TEST_F(SkillActions, AForcedPlotIsReadFromTheSeriesFolderAndOffered) {
    GEAR* adventure = NEWGEAR(nullptr);
    adventure->G = GG_ADVENTURE;
    // The scene is a part of the adventure, so disposing of the adventure at the end frees both.
    GEAR* scene = ADDGEAR(adventure->SUBCOM, adventure);
    scene->G = GG_SCENE;
    gb->SCENE = scene;
    test::TempFolder dir;
    const auto old = std::filesystem::current_path();
    // The plots are looked up by a path relative to the working directory, so the test moves into
    // an empty temporary folder.
    std::filesystem::current_path(dir.path);
    FORCEPLOT(gb, scene); // no plot files here: nothing to offer
    EXPECT_TRUE(fe.menus().empty());
    std::filesystem::create_directories(dir / "Series");
    test::write_bytes(dir / "Series/PLOT_Test.txt", "Plots\r\nPlot\r\nName <Quiet Day>\r\n");
    fe.choose_value(1);
    FORCEPLOT(gb, scene);
    // The old directory returns before the temporary folder goes away, and before the ASSERT
    // below, which could leave the test early.
    std::filesystem::current_path(old);
    gb->SCENE = nullptr;
    DISPOSEGEAR(adventure);
    done();
    ASSERT_EQ(fe.menus().size(), 1u);
    EXPECT_TRUE(said("Select a plot file."));
    // Either outcome will do: the test shows that the file was found and offered, not that this
    // tiny plot suits the scene.
    EXPECT_TRUE(said("The plot was inserted.") || said("The plot was rejected."));
}

} // namespace
} // namespace zk
