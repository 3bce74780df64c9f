// The combat loop over a board whose turn, script and AI hooks are test doubles: who
// gets a turn when, what the scripts are handed, and how play ends.
#include "tests/world/combat_fixtures.h"

#include "core/errmsg.h"
#include "frontend/frontend.h"
#include "frontend/scripted.h"
#include "rules/pilots.h"
#include "world/combatloop.h"
#include "world/moveexec.h"
#include "world/playservices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace zk {
namespace {

using namespace zk::testing;

struct Loop : ::testing::Test, CombatBoard {
    CAMPAIGN camp;
    ScriptedFrontEnd fe;
    std::vector<std::string> handled; // every trigger the scripts were handed, in order
    std::vector<std::pair<const GEAR*, int32_t>> turns;

    Loop() {
        camp.GB = gb;
        install_frontend(&fe);
        play_services() = {};
        // The scripts' double drains the queue as the interpreter would.
        play_services().HANDLETRIGGERS = [this](GAMEBOARD* b) {
            for (SATT* s = b->TRIG; s; s = s->NEXT)
                handled.push_back(s->INFO);
            DISPOSESATT(b->TRIG);
        };
    }
    ~Loop() override {
        play_services() = {};
        install_frontend(nullptr);
    }
    void scene() {
        gb->SCENE = NEWGEAR(nullptr);
        gb->SCENE->G = GG_SCENE;
        gb->SCENE->S = 1;
    }
    // A turn that records itself and waits DELAY seconds.
    std::function<void(GEAR*)> waits(int delay) {
        return [this, delay](GEAR* m) {
            turns.emplace_back(m, gb->COMTIME);
            SETNATT(m, NAG_ACTION, NAS_CALLTIME, gb->COMTIME + delay);
        };
    }
    static void knock_out(GEAR* m) { SETNATT(m, NAG_DAMAGE, NAS_STRUCDAMAGE, 30000); }
    bool shown(const std::string& text) const {
        const auto& t = fe.transcript();
        return std::any_of(t.begin(), t.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    std::vector<int32_t> turn_times(const GEAR* m) const {
        std::vector<int32_t> out;
        for (const auto& [g, t] : turns)
            if (g == m) out.push_back(t);
        return out;
    }
};

// A battle is decided by counting the active masters of teams 1 and 2 when play stops.
TEST_F(Loop, BattleIsDecidedByCountingActiveMasters) {
    enum class Ending { EnemyFalls, PlayerFalls, PlayerQuits, BothFall };
    struct Case {
        Ending ending;
        int16_t outcome;
        const char* message;
    };
    const Case cases[] = {
        {Ending::EnemyFalls, 1, "Player won"},
        {Ending::PlayerFalls, -1, "Computer won"},
        {Ending::PlayerQuits, 0, "Draw"},
        {Ending::BothFall, 0, "Draw"},
    };
    for (const Case& c : cases) {
        DISPOSEGEAR(gb->MEKS);
        gb->COMTIME = 0;
        gb->QUITTHEGAME = false;
        gb->BRASKMODE = true;
        GEAR* pc = character(10, 10, NAV_DEFPLAYERTEAM);
        GEAR* foe = character(20, 20, NAV_DEFENEMYTEAM);
        GEAR* foe2 = character(22, 20, NAV_DEFENEMYTEAM);
        ASSERT_TRUE(GEARACTIVE(pc) && GEARACTIVE(foe));
        play_services().GETPLAYERINPUT = [&](GEAR* m, CAMPAIGN*) {
            SETNATT(m, NAG_ACTION, NAS_CALLTIME, gb->COMTIME + 5);
            if (gb->COMTIME < 20) return;
            if (c.ending == Ending::EnemyFalls || c.ending == Ending::BothFall) {
                knock_out(foe);
                knock_out(foe2);
            }
            if (c.ending == Ending::BothFall) knock_out(pc);
            if (c.ending == Ending::PlayerQuits) gb->QUITTHEGAME = true;
        };
        play_services().GETAIINPUT = [&](GEAR* m, GAMEBOARD*) {
            SETNATT(m, NAG_ACTION, NAS_CALLTIME, gb->COMTIME + 5);
            if (c.ending == Ending::PlayerFalls && gb->COMTIME >= 30) knock_out(pc);
        };
        EXPECT_EQ(COMBATMAIN(&camp), c.outcome) << c.message;
        EXPECT_TRUE(shown(c.message)) << fe.transcript_text();
        EXPECT_LT(gb->COMTIME, 40) << c.message << ": the battle ends on the deciding tick";
    }
}

// A battle with one side already gone never starts its clock.
TEST_F(Loop, BattleWithoutOpponentEndsAtOnce) {
    gb->BRASKMODE = true;
    character(10, 10, NAV_DEFPLAYERTEAM);
    EXPECT_EQ(COMBATMAIN(&camp), 1);
    EXPECT_EQ(gb->COMTIME, 0);
}

// One second a tick, and each gear its turn when its call time comes; gears marked
// for disposal, off the map or knocked out get none.
TEST_F(Loop, ClockGivesEachGearItsTurnAtItsCallTime) {
    scene();
    GEAR* pc = character(10, 10, NAV_DEFPLAYERTEAM);
    GEAR* npc = character(20, 20, NAV_DEFENEMYTEAM);
    GEAR* late = character(25, 20, NAV_DEFENEMYTEAM);
    GEAR* gone = character(30, 20, NAV_DEFENEMYTEAM);
    GEAR* offmap = character(0, 0, NAV_DEFENEMYTEAM);
    GEAR* down = character(31, 20, NAV_DEFENEMYTEAM);
    SETNATT(late, NAG_ACTION, NAS_CALLTIME, 25);
    gone->G = GG_DISPOSEGEAR;
    knock_out(down);
    auto pc_turn = waits(10);
    auto npc_turn = waits(7);
    play_services().GETPLAYERINPUT = [&](GEAR* m, CAMPAIGN*) {
        pc_turn(m);
        if (gb->COMTIME >= 40) {
            gb->QUITTHEGAME = true;
            gb->RETURNCODE = 3;
        }
    };
    play_services().GETAIINPUT = [&](GEAR* m, GAMEBOARD*) { npc_turn(m); };
    EXPECT_EQ(COMBATMAIN(&camp), 3);
    EXPECT_EQ(gb->COMTIME, 41);
    EXPECT_EQ(turn_times(pc), (std::vector<int32_t>{1, 11, 21, 31, 41}));
    EXPECT_EQ(turn_times(npc), (std::vector<int32_t>{1, 8, 15, 22, 29, 36}));
    EXPECT_EQ(turn_times(late), (std::vector<int32_t>{25, 32, 39}));
    EXPECT_TRUE(turn_times(gone).empty());
    EXPECT_TRUE(turn_times(offmap).empty());
    EXPECT_TRUE(turn_times(down).empty());
    gone->G = GG_CHARACTER; // so the board frees it as usual
}

// A scene goes on after the last enemy falls: only the quit flag ends it.
TEST_F(Loop, SceneOutlivesItsEnemies) {
    scene();
    GEAR* pc = character(10, 10, NAV_DEFPLAYERTEAM);
    GEAR* foe = character(20, 20, NAV_DEFENEMYTEAM);
    knock_out(foe);
    play_services().GETPLAYERINPUT = [&](GEAR* m, CAMPAIGN*) {
        SETNATT(m, NAG_ACTION, NAS_CALLTIME, gb->COMTIME + 100);
        if (gb->COMTIME > 1000) {
            gb->RETURNCODE = -5;
            gb->QUITTHEGAME = true;
        }
    };
    EXPECT_EQ(COMBATMAIN(&camp), -5);
    EXPECT_EQ(gb->COMTIME, 1001);
    EXPECT_TRUE(GEARACTIVE(pc));
    EXPECT_FALSE(shown("won")) << "a scene shows no battle outcome";
}

// The world carries out a due step itself: with no front end installed a walking gear
// moves, maps the tiles it comes to see, and walking off the board queues its unit
// triggers and ends the battle.
TEST_F(Loop, MovesAreCarriedOutWithoutAFrontEnd) {
    install_frontend(nullptr);
    gb->BRASKMODE = true;
    Mecha walker = mecha(5, 25, NAV_DEFPLAYERTEAM, 0); // facing east
    SETNATT(walker.mek, NAG_EPISODEDATA, NAS_UID, 7);
    mecha(3, 48, NAV_DEFENEMYTEAM);
    int turns = 0;
    play_services().GETPLAYERINPUT = [&](GEAR* m, CAMPAIGN*) {
        PREPACTION(gb, m, NAV_NORMSPEED);
        if (++turns > 500) gb->QUITTHEGAME = true; // a gear that never moves
    };
    play_services().GETAIINPUT = [&](GEAR* m, GAMEBOARD*) {
        SETNATT(m, NAG_ACTION, NAS_CALLTIME, gb->COMTIME + 1000);
    };
    ASSERT_FALSE(gb->MAP(50, 25).VISIBLE);
    EXPECT_EQ(COMBATMAIN(&camp), -1) << "team 1 has left the board";
    EXPECT_EQ(NATTVALUE(walker.mek, NAG_LOCATION, NAS_X), XMAX + 1);
    EXPECT_TRUE(gb->MAP(50, 25).VISIBLE) << "the sight update ran after the steps";
    for (const char* t : {"TM1", "NU1", "TD7"})
        EXPECT_NE(std::find(handled.begin(), handled.end(), t), handled.end()) << t;
}

// Triggers queued by the clock, the loop and the turns reach the scripts in order.
TEST_F(Loop, TriggersReachTheScriptsInOrder) {
    scene();
    gb->COMTIME = 3598;
    character(10, 10, NAV_DEFPLAYERTEAM);
    play_services().GETPLAYERINPUT = [&](GEAR* m, CAMPAIGN*) {
        SETNATT(m, NAG_ACTION, NAS_CALLTIME, gb->COMTIME + 1);
        SETTRIGGER(gb, "TURN" + std::to_string(gb->COMTIME));
        if (gb->COMTIME == 3601) gb->QUITTHEGAME = true;
    };
    COMBATMAIN(&camp);
    const std::vector<std::string> want = {"Start", "TURN3599", "5MIN",     "HALFHOUR", "HOUR",
                                           "NU1",   "TURN3600", "TURN3601", "END"};
    EXPECT_EQ(handled, want);
}

// Restored inside the scene, the scripts get "Restore_Start" instead of "Start".
TEST_F(Loop, RestoredSceneQueuesRestoreStart) {
    scene();
    gb->QUITTHEGAME = true;
    COMBATMAIN(&camp, true);
    EXPECT_EQ(handled, (std::vector<std::string>{"Restore_Start", "END"}));
}

// A scene whose quit flag is already set ends with its return code, before a tick.
TEST_F(Loop, QuitSceneEndsWithItsReturnCode) {
    scene();
    character(10, 10, NAV_DEFPLAYERTEAM);
    gb->QUITTHEGAME = true;
    gb->RETURNCODE = 12;
    bool turned = false;
    play_services().GETPLAYERINPUT = [&](GEAR*, CAMPAIGN*) { turned = true; };
    EXPECT_EQ(COMBATMAIN(&camp), 12);
    EXPECT_EQ(gb->COMTIME, 0);
    EXPECT_FALSE(turned);
    EXPECT_EQ(handled, (std::vector<std::string>{"Start", "END"}));
}

// Without a player turn handler the scene ends with a report line; without an AI the
// NPCs simply wait.
TEST_F(Loop, MissingHooksEndOrWaitSafely) {
    scene();
    gb->RETURNCODE = 4;
    character(10, 10, NAV_DEFPLAYERTEAM);
    GEAR* npc = character(20, 20, NAV_DEFENEMYTEAM);
    std::vector<std::string> lines;
    set_report_observer([&](const std::string& l) { lines.push_back(l); });
    play_services().HANDLETRIGGERS = nullptr;
    EXPECT_EQ(COMBATMAIN(&camp), 4);
    set_report_observer(nullptr);
    EXPECT_EQ(gb->COMTIME, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("No player turn handler"), std::string::npos);
    EXPECT_TRUE(GEARACTIVE(npc));
}

// A player turn that never spends its time is offered again each tick, and the clock
// still runs, so the scripts can end the scene.
TEST_F(Loop, StuckTurnDoesNotStopTheClock) {
    scene();
    character(10, 10, NAV_DEFPLAYERTEAM);
    int offered = 0;
    play_services().GETPLAYERINPUT = [&](GEAR*, CAMPAIGN*) { ++offered; };
    play_services().HANDLETRIGGERS = [&](GAMEBOARD* b) {
        DISPOSESATT(b->TRIG);
        if (b->COMTIME == 50) b->QUITTHEGAME = true;
    };
    COMBATMAIN(&camp);
    EXPECT_EQ(offered, 49) << "ticks 1 to 49; the scripts quit before the 50th turn";
}

// In tactics rounds the player commands the lancemates too, and every gear plays its
// slice from the same round start; the round's end is reached by the clock.
TEST_F(Loop, TacticsRoundsGiveEverySliceTheSameStart) {
    scene();
    GEAR* pc = character(10, 10, NAV_DEFPLAYERTEAM);
    GEAR* mate = character(11, 10, NAV_LANCEMATETEAM);
    GEAR* foe = character(20, 20, NAV_DEFENEMYTEAM);
    std::vector<const GEAR*> commanded;
    auto turn = waits(20);
    play_services().GETPLAYERINPUT = [&](GEAR* m, CAMPAIGN*) {
        commanded.push_back(m);
        turn(m);
    };
    play_services().GETAIINPUT = [&](GEAR* m, GAMEBOARD*) { turn(m); };
    play_services().HANDLETRIGGERS = [&](GAMEBOARD* b) {
        DISPOSESATT(b->TRIG);
        if (b->COMTIME >= 120) {
            b->QUITTHEGAME = true;
            b->RETURNCODE = 2;
        }
    };
    EXPECT_EQ(TACTICSMAIN(&camp, false), 2);
    const std::vector<int32_t> slices = {0, 20, 40, 60, 80, 100};
    EXPECT_EQ(turn_times(pc), slices);
    EXPECT_EQ(turn_times(mate), slices);
    EXPECT_EQ(turn_times(foe), slices);
    EXPECT_EQ(std::count(commanded.begin(), commanded.end(), foe), 0);
    EXPECT_EQ(std::count(commanded.begin(), commanded.end(), mate), 6);
    EXPECT_EQ(gb->COMTIME, 120);
    EXPECT_EQ(NATTVALUE(gb->SCENE, NAG_SCENEDATA, NAS_TACTICSTURNSTART), 120);
}

// A tactics turn that never spends its time still lets the round end.
TEST_F(Loop, StuckTacticsTurnStillEndsTheRound) {
    scene();
    character(10, 10, NAV_DEFPLAYERTEAM);
    int offered = 0;
    play_services().GETPLAYERINPUT = [&](GEAR*, CAMPAIGN*) { ++offered; };
    play_services().HANDLETRIGGERS = [&](GAMEBOARD* b) {
        DISPOSESATT(b->TRIG);
        if (b->COMTIME >= 60) b->QUITTHEGAME = true;
    };
    TACTICSMAIN(&camp, false);
    EXPECT_EQ(gb->COMTIME, 60);
    EXPECT_GT(offered, 0);
}

TEST_F(Loop, ConfusedWhenGearOrPilotIsStonedOrHaywire) {
    Mecha m = mecha(10, 10, NAV_DEFENEMYTEAM);
    GEAR* pc = character(12, 10, NAV_DEFENEMYTEAM);
    EXPECT_FALSE(CONFUSED(m.mek));
    EXPECT_FALSE(CONFUSED(nullptr));
    SETNATT(m.pilot, NAG_STATUSEFFECT, NAS_HAYWIRE, 3);
    EXPECT_TRUE(CONFUSED(m.mek)) << "a haywire pilot confuses the mecha";
    SETNATT(pc, NAG_STATUSEFFECT, NAS_STONED, 3);
    EXPECT_TRUE(CONFUSED(pc));
    pc->G = GG_DISPOSEGEAR;
    EXPECT_FALSE(CONFUSED(pc));
    pc->G = GG_CHARACTER;
}

} // namespace
} // namespace zk
