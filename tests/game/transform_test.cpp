// Form changes, part purging, ejecting, resting and the move-mode switch on small
// boards through the scripted front end, and the shipped transformable mecha changed
// back and forth by the player and by the AI with the routines start-up installs.
#include "tests/world/combat_fixtures.h"

#include "core/config.h"
#include "core/gears_base.h"
#include "core/keymap.h"
#include "core/modules.h"
#include "core/protolists.h"
#include "frontend/scripted.h"
#include "game/modes.h"
#include "game/playerturn.h"
#include "game/transform.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/startup.h"
#include "tests/game/screen_messages.h"
#include "tests/support/battle_runner.h"
#include "world/ai_equipment.h"
#include "world/deploy.h"
#include "world/startup.h"
#include "world/teams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

using namespace zk::testing;

// The game time at which the gear is next due to act. Compared with COMTIME, it shows how long a
// command took.
int64_t calltime(GEAR* g) {
    return NATTVALUE(g, NAG_ACTION, NAS_CALLTIME);
}

// Small-board fixture for the commands given in the field. The clock starts at 1000, so a call
// time set from it cannot be mistaken for an attribute that was never set, which reads as 0.
struct FieldCommands : ::testing::Test, CombatBoard, test::ScriptedScreens {
    FieldCommands() { gb->COMTIME = 1000; }
    // A two-form mecha: form 1 a battroid, form 2 a fighter.
    Mecha two_forms(int x, int y, int team, int wait_1_2 = 30) {
        Mecha m = mecha(x, y, team);
        // TRANSFORM_GS_n is the subtype the mecha takes in form n, and TRANSFORM_WAIT_a_b is the
        // time needed to go from form a to form b. The two directions have separate entries, here
        // 30 by default and 20 for the way back.
        for (const char* line :
             {"TRANSFORMABLE <2>", "TRANSFORM_CURRENT <1>", "TRANSFORM_NAME_1 <Walker>",
              "TRANSFORM_NAME_2 <Flyer>", "TRANSFORM_GS_1 <0>", "TRANSFORM_GS_2 <4>",
              "TRANSFORM_WAIT_2_1 <20>", "SDL_SPRITE <walker.png>"})
            SETSATT(m.mek, line);
        // A negative wait marks a change that only a workshop can make, and its size still gives
        // the time: -30 takes 30 there.
        SETSATT(m.mek, "TRANSFORM_WAIT_1_2 <" + std::to_string(wait_1_2) + ">");
        // Makes the mecha due now, so a refused or cancelled command can be recognised by a call
        // time still equal to COMTIME.
        SETNATT(m.mek, NAG_ACTION, NAS_CALLTIME, gb->COMTIME);
        return m;
    }
    // Searches the direct subcomponents only and returns the first arm, or null if there is none.
    GEAR* arm_of(const Mecha& m) {
        for (GEAR* g = m.mek->SUBCOM; g; g = g->NEXT)
            if (g->G == GG_MODULE && g->S == GS_ARM) return g;
        return nullptr;
    }
    // A part thrown off by a form change is linked into the board's list directly behind the mecha
    // it came from.
    bool on_board_after(GEAR* root, GEAR* part) { return root->NEXT == part; }
};

TEST_F(FieldCommands, ShiftGearsKeepsTheOnlyModeButStillStopsForASecond) {
    Mecha m = mecha(10, 10, 1);
    // Starts the mecha moving, so that the stop checked below is an effect of SHIFTGEARS and not
    // the initial state.
    SETNATT(m.mek, NAG_ACTION, NAS_MOVEACTION, NAV_NORMSPEED);
    SHIFTGEARS(gb, m.mek);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEMODE), MM_WALK);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_STOP);
    EXPECT_EQ(calltime(m.mek), gb->COMTIME + 1);
    // A mode outside 1..4 with no speed anywhere does not loop for ever.
    Mecha frozen = empty_mecha(12, 10, 1);
    // With its legs wrecked the mecha has no speed in any mode, so the search for a next mode has
    // nothing to settle on and must end by itself. Entries of `legs` may be null.
    for (GEAR* leg : frozen.legs)
        if (leg) wreck(leg);
    SETNATT(frozen.mek, NAG_ACTION, NAS_MOVEMODE, 0);
    SHIFTGEARS(gb, frozen.mek);
    EXPECT_EQ(calltime(frozen.mek), gb->COMTIME + 1);
}

TEST_F(FieldCommands, AWorkshopOnlyChangeIsRefusedOnTheMapAndTakesItsTimeInTheWorkshop) {
    Mecha m = two_forms(10, 10, 1, -30);
    // The second argument tells whether the change takes place in a workshop, and it alone turns
    // the answer here.
    EXPECT_FALSE(CHECKCONVERSIONSYSTEM(m.mek, false));
    EXPECT_TRUE(CHECKCONVERSIONSYSTEM(m.mek, true));
    USERTRANSFORMATION(gb, m.mek, false);
    EXPECT_TRUE(said("cannot change its form now")) << fe.transcript_text();
    EXPECT_TRUE(fe.menus().empty()) << "no menu when the change is impossible";
    EXPECT_EQ(calltime(m.mek), gb->COMTIME);

    fe.choose("Flyer");
    USERTRANSFORMATION(gb, m.mek, true);
    done();
    EXPECT_EQ(m.mek->S, GS_AEROFIGHTER);
    EXPECT_EQ(GEARSATTVALUE(m.mek, "TRANSFORM_CURRENT"), "2");
    // The wait was stored as -30, but 30 is added to the clock. Adding the raw value would put the
    // mecha's next action in the past.
    EXPECT_EQ(calltime(m.mek), gb->COMTIME + 30);
    ASSERT_EQ(fe.menus().size(), 1u);
    // The menu lists both forms, the current one included, and -1 for cancelling.
    EXPECT_EQ(fe.menus()[0].values, (std::vector<int32_t>{1, 2, -1}));
}

TEST_F(FieldCommands, ChoosingTheCurrentFormOrCancellingChangesNothing) {
    Mecha m = two_forms(10, 10, 1);
    // One answer for each of the two calls below: the first picks the form the mecha already has,
    // the second backs out.
    fe.choose("Walker").cancel();
    USERTRANSFORMATION(gb, m.mek, false);
    USERTRANSFORMATION(gb, m.mek, false);
    done();
    EXPECT_EQ(m.mek->S, GS_BATTROID);
    EXPECT_EQ(calltime(m.mek), gb->COMTIME);
    EXPECT_TRUE(said("Form change cancelled."));
    // Invalid forms from other callers do nothing either.
    for (int form : {0, 1, 3, -2})
        DOTRANSFORMATION(gb, m.mek, static_cast<int16_t>(form));
    // Of the values tried, 0, 3 and -2 name no form of a two-form mecha, and 1 is the form it is
    // already in.
    EXPECT_EQ(m.mek->S, GS_BATTROID);
    EXPECT_EQ(calltime(m.mek), gb->COMTIME);
}

// Each case breaks the conversion system of a transformable arm in one way.
TEST_F(FieldCommands, TransformablePartsMustBeWholeAndFitted) {
    // `fit` is a plain function pointer, so the lambdas in the table may not capture anything.
    // They get all they need from the arm.
    struct Case {
        const char* name;
        void (*fit)(GEAR* arm);
        bool passes;
    };
    // Carried armour and shields are weightless here, so that only their kind decides.
    const Case cases[] = {
        {"no conversion equipment", [](GEAR*) {}, false},
        {"fitted", [](GEAR* arm) { sub(arm, GG_SUPPORT, GS_CONVEQP, arm->V); }, true},
        {"too small", [](GEAR* arm) { sub(arm, GG_SUPPORT, GS_CONVEQP, arm->V - 1); }, false},
        {"too light",
         [](GEAR* arm) {
             // The equipment has the full size of the arm but no weight, which shows that weight
             // is checked apart from size.
             GEAR* c = sub(arm, GG_SUPPORT, GS_CONVEQP, arm->V);
             weightless(c);
         },
         false},
        {"destroyed equipment", [](GEAR* arm) { wreck(sub(arm, GG_SUPPORT, GS_CONVEQP, arm->V)); },
         false},
        {"shield without plug",
         [](GEAR* arm) {
             sub(arm, GG_SUPPORT, GS_CONVEQP, arm->V);
             weightless(inv(arm, GG_SHIELD, 0, 2));
         },
         false},
        {"shield that fits",
         [](GEAR* arm) {
             sub(arm, GG_SUPPORT, GS_CONVEQP, arm->V);
             SETSATT(arm, "SHIELD_RECEPTACLE <Fin>");
             GEAR* shield = inv(arm, GG_SHIELD, 0, 2);
             weightless(shield); // the arm's own conversion system carries it
             // The receptacle says "Fin" and the plug "fin", so the two are matched without regard
             // to letter case.
             SETSATT(shield, "SHIELD_PLUG <fin>");
         },
         true},
        {"plain armour",
         [](GEAR* arm) {
             // Differs from the last case only in the armour's subtype: ordinary armour blocks the
             // change, GS_CONVERSION armour does not.
             sub(arm, GG_SUPPORT, GS_CONVEQP, arm->V);
             weightless(inv(arm, GG_EXARMOR, 0, 2));
         },
         false},
        {"conversion armour",
         [](GEAR* arm) {
             sub(arm, GG_SUPPORT, GS_CONVEQP, arm->V);
             weightless(inv(arm, GG_EXARMOR, GS_CONVERSION, 2));
         },
         true},
    };
    // Each case gets a fresh mecha on its own tile, so nothing fitted for one case can influence
    // another.
    int x = 2;
    for (const Case& c : cases) {
        Mecha m = two_forms(x++, 5, 1);
        GEAR* arm = arm_of(m);
        // The tag on the arm is what makes it need conversion equipment of its own. The mecha's
        // own tag makes no such demand, as the check after the loop passes with none fitted.
        SETSATT(arm, "TRANSFORMABLE <1>");
        c.fit(arm);
        EXPECT_EQ(CHECKCONVERSIONSYSTEM(m.mek, false), c.passes) << c.name;
    }
    // A broken transformable part inside the cockpit is never looked at.
    Mecha m = two_forms(x, 5, 1);
    // The pilot is tagged but has no conversion equipment, so the check would fail if the search
    // went into the cockpit.
    SETSATT(m.pilot, "TRANSFORMABLE <1>");
    EXPECT_TRUE(CHECKCONVERSIONSYSTEM(m.mek, false));
}

TEST_F(FieldCommands, APartWithANegativeFormFallsOffAndStaysWithItsSide) {
    Mecha m = two_forms(10, 12, 2);
    GEAR* arm = arm_of(m);
    // A negative subtype for a form means that the part cannot exist in it, so changing to form 2
    // drops the arm.
    SETSATT(arm, "TRANSFORM_GS_2 <-1>");
    GEAR* head = m.head;
    SETSATT(head, "TRANSFORM_GS_2 <12>");
    DOTRANSFORMATION(gb, m.mek, 2);
    EXPECT_FALSE(ISFOUNDALONGTRACK(m.mek->SUBCOM, arm));
    // The checks after this one read the arm as a gear of its own on the board, so the test stops
    // if it is not there.
    ASSERT_TRUE(on_board_after(m.mek, arm));
    EXPECT_EQ(arm->PARENT, nullptr);
    // A fitted part has no position of its own. It must be given the mecha's tile and team when it
    // falls, or it would lie nowhere on the map.
    EXPECT_EQ(NATTVALUE(arm, NAG_LOCATION, NAS_X), 10);
    EXPECT_EQ(NATTVALUE(arm, NAG_LOCATION, NAS_Y), 12);
    EXPECT_EQ(NATTVALUE(arm, NAG_LOCATION, NAS_TEAM), 2);
    EXPECT_EQ(head->S, 8) << "a subtype above 9 becomes 8";
    EXPECT_EQ(GEARSATTVALUE(head, "TRANSFORM_CURRENT"), "2");
    EXPECT_EQ(GEARSATTVALUE(m.mek, "SDL_SPRITE"), "walker.png")
        << "a form with no picture of its own keeps the old one";
    // Only form 1 gets a picture, so the change back replaces the sprite that form 2 had left
    // alone.
    SETSATT(m.mek, "TRANSFORM_SDL_SPRITE_1 <standing.png>");
    DOTRANSFORMATION(gb, m.mek, 1);
    EXPECT_EQ(GEARSATTVALUE(m.mek, "SDL_SPRITE"), "standing.png");
    EXPECT_EQ(m.mek->S, GS_BATTROID);
}

TEST_F(FieldCommands, PurgingThrowsOffTheTaggedPartsOfTheModeOnly) {
    Mecha m = mecha(8, 9, 1);
    // Three purge modes with different waits: 5 takes time, -1 hides the mode from the menu, and 0
    // is still offered, since only a negative wait hides it.
    for (const char* line : {"SEPARABLE <3>", "SEPARATE_WAIT_1 <5>", "SEPARATE_NAME_1 <Boosters>",
                             "SEPARATE_WAIT_2 <-1>", "SEPARATE_NAME_2 <Hidden>",
                             "SEPARATE_WAIT_3 <0>", "SEPARATE_NAME_3 <Shell>"})
        SETSATT(m.mek, line);
    SETNATT(m.mek, NAG_ACTION, NAS_CALLTIME, gb->COMTIME);
    // The tagged parts sit in different places, one built into a leg and one carried on an arm, so
    // the purge has to search both subcomponents and inventory.
    GEAR* booster = sub(m.legs[0], GG_MOVESYS, GS_FLIGHTJETS, 2);
    SETSATT(booster, "SEPARATE_1 <yes>");
    GEAR* pod = inv(arm_of(m), GG_WEAPON, 2, 3);
    SETSATT(pod, "SEPARATE_1 <yes>");
    // The same kind of part as the booster but tagged for mode 3, so only its tag can save it when
    // mode 1 is purged.
    GEAR* kept = sub(m.legs[1], GG_MOVESYS, GS_FLIGHTJETS, 2);
    SETSATT(kept, "SEPARATE_3 <yes>");

    fe.choose("Boosters");
    USERPURGEPARTS(gb, m.mek);
    done();
    ASSERT_EQ(fe.menus().size(), 1u);
    EXPECT_EQ(fe.menus()[0].values, (std::vector<int32_t>{1, 3, -1}))
        << "a mode with a negative wait is not offered";
    for (GEAR* p : {booster, pod}) {
        EXPECT_TRUE(ISFOUNDALONGTRACK(gb->MEKS, p));
        EXPECT_EQ(NATTVALUE(p, NAG_LOCATION, NAS_X), 8);
        EXPECT_EQ(NATTVALUE(p, NAG_LOCATION, NAS_Y), 9);
    }
    EXPECT_TRUE(ISFOUNDALONGTRACK(m.legs[1]->SUBCOM, kept));
    EXPECT_EQ(calltime(m.mek), gb->COMTIME + 5);
    // Called directly, past the menu: mode 2 has a negative wait and mode 4 is beyond the three
    // declared. Neither may remove a part or use up time.
    DOPURGEPARTS(gb, m.mek, 2);
    DOPURGEPARTS(gb, m.mek, 4);
    EXPECT_TRUE(ISFOUNDALONGTRACK(m.legs[1]->SUBCOM, kept));
    EXPECT_EQ(calltime(m.mek), gb->COMTIME + 5);
}

TEST_F(FieldCommands, EjectingUnderFireAbandonsTheMechaAndTakesThePilotOffTheMap) {
    Mecha m = mecha(10, 10, 1);
    // The unique number turns up again in the trigger "TD7" checked at the end.
    SETNATT(m.mek, NAG_EPISODEDATA, NAS_UID, 7);
    SETSATT(m.mek, "PILOT <Ana>");
    mecha(20, 20, 2); // an enemy in play: the area is not safe
    // The answer -1 declines the ejection. It must leave the pilot aboard and put no trigger on
    // the board.
    fe.choose_value(-1);
    DOEJECTION(gb, m.mek);
    EXPECT_EQ(LOCATEPILOT(m.mek), m.pilot) << "choosing no cancels the whole ejection";
    EXPECT_EQ(gb->TRIG, nullptr);

    fe.choose_value(1);
    DOEJECTION(gb, m.mek);
    done();
    EXPECT_EQ(LOCATEPILOT(m.mek), nullptr);
    // The pilot stays in the board's list of gears although it has no place on the map, so it
    // still belongs to the game and to team 1.
    ASSERT_TRUE(ISFOUNDALONGTRACK(gb->MEKS, m.pilot));
    EXPECT_FALSE(ONTHEMAP(m.pilot));
    EXPECT_EQ(NATTVALUE(m.pilot, NAG_LOCATION, NAS_TEAM), 1);
    // Team 0 means that the mecha now belongs to no side. In a safe area, as the next test shows,
    // it keeps its team.
    EXPECT_EQ(NATTVALUE(m.mek, NAG_LOCATION, NAS_TEAM), 0);
    // The name survives an ejection under fire, whereas one in a safe area clears it.
    EXPECT_EQ(GEARSATTVALUE(m.mek, "PILOT"), "Ana");
    std::vector<std::string> trig;
    // Triggers are collected in list order, so the comparison below also fixes that "NU1", with
    // the pilot's team, comes before "TD7", with the mecha's number.
    for (SATT* t = gb->TRIG; t; t = t->NEXT)
        trig.push_back(t->INFO);
    EXPECT_EQ(trig, (std::vector<std::string>{"NU1", "TD7"}));
    EXPECT_TRUE(said("ejects from")) << fe.transcript_text();
}

TEST_F(FieldCommands, EjectingInASafeAreaLeavesThePilotBesideItsMecha) {
    Mecha m = mecha(10, 10, 1);
    SETSATT(m.mek, "PILOT <Ana>");
    // No enemy is on this board, which is the only difference in the setting from the test before.
    fe.choose_value(1);
    DOEJECTION(gb, m.mek);
    done();
    ASSERT_TRUE(ISFOUNDALONGTRACK(gb->MEKS, m.pilot));
    EXPECT_EQ(NATTVALUE(m.pilot, NAG_LOCATION, NAS_X), 10);
    EXPECT_EQ(NATTVALUE(m.pilot, NAG_LOCATION, NAS_Y), 10);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_LOCATION, NAS_TEAM), 1);
    EXPECT_EQ(GEARSATTVALUE(m.mek, "PILOT"), "");
    // A character is not a mecha: nothing to eject from.
    DOEJECTION(gb, m.pilot);
    // The count is still the one menu of the real ejection, so the call on the character returned
    // without asking.
    EXPECT_EQ(fe.menus().size(), 1u);
}

TEST_F(FieldCommands, RestingNeedsASafeAreaAndAFedPilot) {
    Mecha m = mecha(10, 10, 1);
    SETNATT(m.mek, NAG_ACTION, NAS_CALLTIME, gb->COMTIME);
    // 71 is the first value that refuses rest and 70 the last that allows it, so the two calls pin
    // down the limit.
    SETNATT(m.pilot, NAG_CONDITION, NAS_HUNGER, 71);
    DOREST(gb, m.mek);
    EXPECT_TRUE(said("too hungry"));
    EXPECT_EQ(gb->COMTIME, 1000);
    SETNATT(m.pilot, NAG_CONDITION, NAS_HUNGER, 70);
    DOREST(gb, m.mek);
    EXPECT_TRUE(said("You rest for an hour."));
    // An hour is 3600 units of the clock, which goes from 1000 to 4600. The mecha is then due at
    // 4601. A refused rest leaves the clock alone.
    EXPECT_EQ(gb->COMTIME, 1000 + 3600);
    EXPECT_EQ(calltime(m.mek), gb->COMTIME + 1);
    // An enemy anywhere in play makes the area unsafe, even 20 tiles away on both axes.
    mecha(30, 30, 2);
    DOREST(gb, m.mek);
    EXPECT_TRUE(said("no place to rest"));
    EXPECT_EQ(gb->COMTIME, 1000 + 3600);
}

TEST_F(FieldCommands, KeysOfThePlayersTurnReachTheCommands) {
    // The control method is a global, so it is kept here and put back after the turn.
    const uint8_t old_control = CONTROLMETHOD;
    Mecha m = two_forms(10, 10, 1);
    SETNATT(m.pilot, NAG_CONDITION, NAS_HUNGER, 90);
    // Rest refused, then the form menu (the default keys bind "*" to the form change,
    // never to purging) turns the mecha into a flyer, which ends the turn.
    fe.key(KEYMAP[KMC_REST].KCODE).key(KEYMAP[KMC_TRANSFORMATION].KCODE).choose("Flyer");
    play_turn(gb, m.mek, CONTROLMETHOD, RLBASEDINPUT);
    CONTROLMETHOD = old_control;
    done();
    EXPECT_EQ(m.mek->S, GS_AEROFIGHTER);
    EXPECT_TRUE(said("too hungry"));
    EXPECT_FALSE(said("not available"));
}

// The shipped transformable design, with the services the real start-up installs.
struct ShippedTransformer : ::testing::Test {
    ScriptedFrontEnd fe;
    GAMEBOARD* gb = nullptr;
    GEAR* mek = nullptr;
    void SetUp() override {
        // Switched off while the fixture is in use and on again as the last step of TearDown.
        DEBUG_MEMORYLEAK = false;
        // Modules are started from the gear rules upwards, with the world and the game modes last.
        // The design file is read only after all of them are running.
        start_gear_rule_modules();
        start_module({"zkparser", zkparser_init, zkparser_fini});
        start_module({"ability", ability_init, ability_fini});
        start_module({"damage", damage_init, damage_fini});
        start_world_modules();
        start_game_mode_modules();
        install_frontend(&fe);
        GEAR* designs = LOADFILE("Shrike.txt", DESIGN_DIRECTORY);
        ASSERT_NE(designs, nullptr);
        gb = NEWMAP();
        mek = designs;
        // The file may hold other gears ahead of the mecha, so the list is walked until one is
        // found.
        while (mek && mek->G != GG_MECHA)
            mek = mek->NEXT;
        ASSERT_NE(mek, nullptr);
        // The mecha must leave the list before the rest is disposed of, or it would be freed along
        // with it.
        DELINKGEAR(designs, mek);
        DISPOSEGEAR(designs);
        GEAR* pilot = NEWGEAR(nullptr);
        pilot->G = GG_CHARACTER;
        INITGEAR(pilot);
        // The statistics are set before EXPANDCHARACTER, so the character is completed with them
        // in place.
        for (int s = 1; s <= NUM_CHAR_STATS; ++s)
            pilot->STAT[s] = 12;
        EXPANDCHARACTER(pilot);
        ASSERT_TRUE(BOARDMECHA(mek, pilot));
        SETNATT(mek, NAG_LOCATION, NAS_X, 10);
        SETNATT(mek, NAG_LOCATION, NAS_Y, 10);
        SETNATT(mek, NAG_LOCATION, NAS_TEAM, 2);
        // From here the mecha, with the pilot inside, is left to the board: TearDown disposes of
        // the map and nothing else.
        APPENDGEAR(gb->MEKS, mek);
        gb->COMTIME = 500;
    }
    void TearDown() override {
        // The map goes first, while the modules that its gears may depend on are still running.
        DISPOSEMAP(gb);
        install_frontend(nullptr);
        clear_console_history();
        finish_modules();
        // Installs an empty set of routines, so that a later test does not act through those of
        // this fixture.
        install_ai_services({});
        DEBUG_MEMORYLEAK = true;
    }
};

TEST_F(ShippedTransformer, ThePlayerFoldsItIntoAFighterAndBack) {
    ASSERT_TRUE(CHECKCONVERSIONSYSTEM(mek, false));
    fe.choose("Fighter").choose("Battroid");
    USERTRANSFORMATION(gb, mek, false);
    EXPECT_EQ(mek->S, GS_AEROFIGHTER);
    EXPECT_EQ(NATTVALUE(mek, NAG_ACTION, NAS_CALLTIME), 530);
    // The first change, made at 500, lasts until 530. Moving the clock there makes the mecha due
    // again, and the second change then ends at 530 + 30 = 560.
    gb->COMTIME = 530;
    USERTRANSFORMATION(gb, mek, false);
    EXPECT_EQ(mek->S, GS_BATTROID);
    EXPECT_EQ(NATTVALUE(mek, NAG_ACTION, NAS_CALLTIME), 560);
    EXPECT_FALSE(fe.failed()) << fe.transcript_text();
    EXPECT_TRUE(fe.script_done());
}

TEST_F(ShippedTransformer, TheAIChangesItsFormThroughTheInstalledServices) {
    ASSERT_TRUE(static_cast<bool>(ai_services().DOTRANSFORMATION)) << "installed at start-up";
    // The fastest form of a battroid that can fly is the fighter, and back on the
    // ground the heavy-form choice may bring it back.
    SELECTFASTESTFORMMODE(mek, gb);
    EXPECT_EQ(mek->S, GS_AEROFIGHTER);
    EXPECT_EQ(GEARSATTVALUE(mek, "TRANSFORM_CURRENT"), "2");
    bool back = false;
    // The heavy-form routine need not change the form on a given call, so it gets up to 50 tries.
    // Each is 60 later than the last, well past the 30 that a change takes.
    for (int i = 0; i < 50 && !back; ++i) {
        gb->COMTIME += 60;
        SELECTHEAVYFORMMODE(mek, gb);
        back = mek->S == GS_BATTROID;
    }
    EXPECT_TRUE(back);
}

// A battle of two AI sides with transformable mecha on both: the AI changes their form
// through the routine that start-up installed.
TEST(TransformerBattle, TheAIChangesTheFormOfItsTransformableMecha) {
    testing::HeadlessGame game;
    // The services are global and a counting version replaces them below, so the originals are
    // kept for the end of the battle.
    const AiServices saved = ai_services();
    int changes = 0;
    testing::BattleSetup setup;
    setup.map_style = game.map_styles().front();
    // A fixed seed and map style keep the setup the same from run to run.
    setup.seed = 7;
    setup.mecha_per_side = 1;
    // Limits the battle to three hours of game time, 3 * 3600 = 10800, so that it ends even if
    // neither side wins.
    setup.cap = 3 * 3600;
    setup.prepare = [&](CAMPAIGN* camp) {
        ASSERT_TRUE(static_cast<bool>(ai_services().DOTRANSFORMATION));
        GEAR* designs = LOADFILE("Shrike.txt", DESIGN_DIRECTORY);
        GEAR* shrike = designs;
        while (shrike && shrike->G != GG_MECHA)
            shrike = shrike->NEXT;
        ASSERT_NE(shrike, nullptr);
        // Adds two clones to each side, so four transformable mecha take part. They are clones
        // because the loaded list is disposed of right after the loop.
        for (int team : {1, 2})
            for (int i = 0; i < 2; ++i)
                DEPLOYMEK(camp->GB, CLONEGEAR(shrike), RANDOMPILOT(90, 3), team);
        DISPOSEGEAR(designs);
        AiServices counted = ai_services();
        // Wraps the installed routine. `real` is captured by value, so the wrapper keeps its own
        // copy of the original and does not call itself once it is installed.
        counted.DOTRANSFORMATION =
            [&changes, real = counted.DOTRANSFORMATION](GAMEBOARD* gb, GEAR* mek, int16_t form) {
                const int before = SATTVALUETOINT(mek->SA, "TRANSFORM_CURRENT");
                real(gb, mek, form);
                // Counts only calls that really altered the form number, so a request that was
                // refused or named the current form does not make the test pass.
                if (SATTVALUETOINT(mek->SA, "TRANSFORM_CURRENT") != before) ++changes;
            };
        install_ai_services(counted);
    };
    game.play(setup);
    // The wrapper refers to the local `changes`, so it must be out of the global services before
    // this function returns.
    install_ai_services(saved);
    EXPECT_GT(changes, 0);
}

} // namespace
} // namespace zk
