#include "tests/world/combat_fixtures.h"

#include "core/config.h"
#include "core/random.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/movement.h"
#include "rules/ruledefs.h"
#include "world/ai_decide.h"
#include "world/ai_equipment.h"
#include "world/ai_hotmaps.h"
#include "world/los.h"
#include "world/movecost.h"
#include "world/moveexec.h"
#include "world/playservices.h"
#include "world/teams.h"
#include "world/vision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace zk {
namespace {

using namespace zk::testing;

struct AiTest : ::testing::Test, CombatBoard {
    AiTest() {
        CLEARHOTMAPS();
        install_ai_services({});
    }
    ~AiTest() override {
        CLEARHOTMAPS();
        install_ai_services({});
    }
    static int32_t order(GEAR* m) { return NATTVALUE(m, NAG_EPISODEDATA, NAS_ORDERS); }
    static void give_order(GEAR* m, int o, int param = 0) {
        SETNATT(m, NAG_EPISODEDATA, NAS_ORDERS, o);
        SETNATT(m, NAG_EPISODEDATA, NAS_ATARGET, param);
    }
    static void spot(GEAR* target, int team) { SETNATT(target, NAG_VISIBILITY, team, NAV_SPOTTED); }
    static POINT at(GEAR* m) { return GEARCURRENTLOCATION(m); }
    // The combat loop in small: each second the gear moves when its step falls due and
    // takes its turn when its call time has come.
    void run(GEAR* m, int seconds, const std::function<void()>& each = {}) {
        for (int s = 0; s < seconds && ONTHEMAP(m); ++s) {
            ++gb->COMTIME;
            if (NATTVALUE(m, NAG_ACTION, NAS_MOVEETA) <= gb->COMTIME) ENACTMOVEMENT(gb, m);
            if (ONTHEMAP(m) && NATTVALUE(m, NAG_ACTION, NAS_CALLTIME) <= gb->COMTIME)
                GETAIINPUT(m, gb);
            if (each) each();
        }
    }
};

TEST_F(AiTest, SeekAndDestroyClosesInWhateverTheOddOrderValue) {
    for (int o : {NAV_SEEKANDDESTROY, 7, -1}) {
        gb->COMTIME = 0;
        CLEARHOTMAPS();
        DISPOSEGEAR(gb->MEKS);
        Mecha hunter = mecha(10, 10, 2);
        Mecha prey = mecha(30, 14, 1);
        spot(prey.mek, 2);
        give_order(hunter.mek, o);
        seed_general_source(99);
        int closest = RANGE(gb, hunter.mek, prey.mek);
        run(hunter.mek, 400,
            [&] { closest = std::min<int>(closest, RANGE(gb, hunter.mek, prey.mek)); });
        EXPECT_LE(closest, 2) << "order " << o;
        EXPECT_EQ(order(hunter.mek), o) << "the order value itself is left alone";
    }
}

TEST_F(AiTest, GoToSpotArrivesAndTakesTheTeamsOrder) {
    Mecha m = mecha(5, 5, 2);
    give_order(m.mek, NAV_GOTOSPOT);
    SETNATT(m.mek, NAG_LOCATION, NAS_GX, 18);
    SETNATT(m.mek, NAG_LOCATION, NAS_GY, 12);
    bool arrived = false;
    run(m.mek, 400, [&] { arrived |= at(m.mek).X == 18 && at(m.mek).Y == 12; });
    EXPECT_TRUE(arrived);
    EXPECT_EQ(order(m.mek), NAV_SEEKANDDESTROY) << "no team gear: order 0";

    gb->SCENE = NEWGEAR(nullptr);
    gb->SCENE->G = GG_SCENE;
    GEAR* team = ADDGEAR(gb->SCENE->SUBCOM, gb->SCENE);
    team->G = GG_TEAM;
    team->S = 2;
    team->STAT[STAT_TEAMORDERS] = NAV_PASSIVE;
    give_order(m.mek, NAV_GOTOSPOT);
    SETNATT(m.mek, NAG_LOCATION, NAS_GX, at(m.mek).X);
    SETNATT(m.mek, NAG_LOCATION, NAS_GY, at(m.mek).Y);
    GETAIINPUT(m.mek, gb);
    EXPECT_EQ(order(m.mek), NAV_PASSIVE) << "on its spot it takes the team's order at once";
    DISPOSEGEAR(gb->SCENE);
}

TEST_F(AiTest, GoToEdgeHeadsForItsSide) {
    Mecha m = mecha(25, 25, 2, 4);
    give_order(m.mek, NAV_SEEKEDGE, 6); // north
    int northmost = 25;
    run(m.mek, 400, [&] { northmost = std::min<int>(northmost, at(m.mek).Y); });
    EXPECT_LE(northmost, 2);
}

TEST_F(AiTest, PassiveGearsBackAway) {
    Mecha threat = mecha(25, 25, 1);
    Mecha m = mecha(27, 25, 2, 4);
    spot(threat.mek, 2);
    give_order(m.mek, NAV_PASSIVE);
    run(m.mek, 300);
    EXPECT_GT(RANGE(gb, threat.mek, m.mek), 5);
}

TEST_F(AiTest, RunawaysRunAndTurnWhenBlocked) {
    Mecha m = mecha(25, 25, 2, 0);
    give_order(m.mek, NAV_RUNAWAY);
    GETAIINPUT(m.mek, gb);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_FULLSPEED);
    gb->MAP(26, 25).TERR = 13;
    // Running into the wall, or standing before it (the tile its order leads to is then
    // its own, and it ordered itself on into the wall at every turn).
    for (int order : {NAV_FULLSPEED, NAV_STOP})
        for (int i = 0; i < 10; ++i) {
            place(m.mek, 25, 25, 0);
            SETNATT(m.mek, NAG_ACTION, NAS_MOVEACTION, order);
            GETAIINPUT(m.mek, gb);
            const int a = NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION);
            EXPECT_TRUE(a == NAV_TURNLEFT || a == NAV_TURNRIGHT) << "order " << order << ": " << a;
        }
}

TEST_F(AiTest, FollowersKeepUpAndWanderWithoutALeader) {
    Mecha leader = mecha(30, 30, 2);
    SETNATT(leader.mek, NAG_EPISODEDATA, NAS_UID, 7);
    Mecha m = mecha(15, 18, 2);
    give_order(m.mek, NAV_FOLLOW, 7);
    run(m.mek, 400);
    EXPECT_LE(RANGE(gb, leader.mek, m.mek), 2);
    // The leader is gone: no goal, but the follower still moves about.
    REMOVEGEAR(gb->MEKS, leader.mek);
    CLEARHOTMAPS();
    const POINT before = at(m.mek);
    bool moved = false;
    run(m.mek, 200, [&] { moved |= at(m.mek).X != before.X || at(m.mek).Y != before.Y; });
    EXPECT_TRUE(moved);
    EXPECT_EQ(order(m.mek), NAV_FOLLOW);
}

// A legless mecha whose thrust is too weak to fly: it can only jump.
Mecha jumper(AiTest& t, int x, int y, int team, int facing) {
    Mecha m = t.mecha(x, y, team, facing);
    for (GEAR*& leg : m.legs)
        if (leg) REMOVEGEAR(m.mek->SUBCOM, leg);
    weightless(m.mek);
    SETNATT(m.mek, NAG_GEAROPS, NAS_MASSADJUST, 30);
    GEAR* jets = sub(m.body, GG_MOVESYS, GS_FLIGHTJETS, 8);
    RESCALE(jets, m.mek->SCALE);
    SETNATT(jets, NAG_GEAROPS, NAS_MASSADJUST, -30000);
    SETNATT(m.mek, NAG_ACTION, NAS_MOVEMODE, MM_FLY);
    return m;
}

TEST_F(AiTest, JumpersLandBeforeTheirJumpRunsOutAndWanderWithoutAGoal) {
    for (int facing : {0, 1}) { // a diagonal step takes longer than the order's first step
        SCOPED_TRACE("facing " + std::to_string(facing));
        gb->COMTIME = 0;
        CLEARHOTMAPS();
        DISPOSEGEAR(gb->MEKS);
        Mecha m = jumper(*this, 10, 10, 2, facing);
        ASSERT_GT(JUMPTIME(m.mek), 0);
        ASSERT_EQ(BASEMOVERATE(m.mek, MM_WALK), 0);
        Mecha prey = mecha(35, 30, 1);
        spot(prey.mek, 2);
        seed_general_source(7);
        int closest = RANGE(gb, m.mek, prey.mek), longest = 0, tiles = 0;
        POINT last = at(m.mek);
        run(m.mek, 600, [&] {
            const POINT now = at(m.mek);
            if (now.X != last.X || now.Y != last.Y) ++tiles;
            longest = std::max(longest, tiles);
            if (NATTVALUE(m.mek, NAG_ACTION, NAS_TIMELIMIT) == 0) tiles = 0;
            last = now;
            closest = std::min<int>(closest, RANGE(gb, m.mek, prey.mek));
        });
        EXPECT_GE(longest, 2) << "a jump covers several tiles";
        EXPECT_LE(closest, 3);
        EXPECT_EQ(PERCENTDAMAGED(m.mek), 100) << "it always landed in time";
    }
    // With nothing to seek it jumps about instead of standing still.
    REMOVEGEAR(gb->MEKS, gb->MEKS->NEXT);
    CLEARHOTMAPS();
    GEAR* m = gb->MEKS;
    const POINT before = at(m);
    bool moved = false;
    run(m, 300, [&] { moved |= at(m).X != before.X || at(m).Y != before.Y; });
    EXPECT_TRUE(moved);
}

// Too close to the enemy for its band, a gear that may never go at full speed backs off
// at normal speed (it was ordered full speed, stood, and stayed beside the enemy for
// ever, the gun it holds back with facing away).
TEST_F(AiTest, AJumperTooCloseForItsBandBacksOff) {
    for (int facing : {0, 4}) { // towards the enemy, away from it
        SCOPED_TRACE("facing " + std::to_string(facing));
        gb->COMTIME = 0;
        CLEARHOTMAPS();
        DISPOSEGEAR(gb->MEKS);
        Mecha m = jumper(*this, 20, 20, 2, facing);
        ASSERT_FALSE(MOVELEGAL(m.mek, NAV_FULLSPEED, gb->COMTIME));
        weapon(m.body, GS_BEAMGUN, 10, 5);
        SETNATT(m.pilot, NAG_PERSONAL, NAS_OPTMAX, 10);
        SETNATT(m.pilot, NAG_PERSONAL, NAS_OPTMIN, 4);
        Mecha prey = mecha(21, 20, 1);
        spot(prey.mek, 2);
        seed_general_source(3);
        int farthest = 0;
        run(m.mek, 300, [&] {
            farthest = std::max<int>(farthest, RANGE(gb, m.mek, prey.mek));
            repair(prey.mek);
        });
        EXPECT_GE(farthest, 2);
    }
}

TEST_F(AiTest, RangeBandFromWeaponsOrThePilot) {
    Mecha m = mecha(10, 10, 2);
    const OptimumRange bare = GETOPTIMUMRANGE(gb, m.mek);
    EXPECT_EQ(bare.OPTMAX, 0) << "arms alone pull the band to nothing";
    EXPECT_EQ(bare.OPTMIN, 0);
    weapon(m.body, GS_BEAMGUN, 10, 20);
    const OptimumRange gun = GETOPTIMUMRANGE(gb, m.mek);
    EXPECT_GT(gun.OPTMAX, gun.OPTMIN);
    EXPECT_GT(gun.OPTMIN, 0);
    SETNATT(m.pilot, NAG_PERSONAL, NAS_OPTMAX, 9);
    SETNATT(m.pilot, NAG_PERSONAL, NAS_OPTMIN, 4);
    const OptimumRange chosen = GETOPTIMUMRANGE(gb, m.mek);
    EXPECT_EQ(chosen.OPTMAX, 9);
    EXPECT_EQ(chosen.OPTMIN, 4);
}

// A gear keeps the distance its band asks for only while one of its guns reaches an
// enemy in sight: out of reach it closes in until one does (it stood for ever where no
// shot could reach).
TEST_F(AiTest, SeekAndDestroyHoldsBackOnlyWithinReachOfAGun) {
    Mecha hunter = mecha(10, 10, 2);
    GEAR* gun = weapon(hunter.body, GS_BEAMGUN, 10, 5);
    const int reach = WEAPONRANGE(gb, gun);
    SETNATT(hunter.pilot, NAG_PERSONAL, NAS_OPTMAX, 100); // a band far beyond the gun
    SETNATT(hunter.pilot, NAG_PERSONAL, NAS_OPTMIN, 4);
    Mecha prey = mecha(40, 10, 1);
    spot(prey.mek, 2);
    ASSERT_GT(RANGE(gb, hunter.mek, prey.mek), reach);
    seed_general_source(7);
    run(hunter.mek, 900);
    const int range = RANGE(gb, hunter.mek, prey.mek);
    EXPECT_LE(range, reach) << "closed in to the reach of its gun";
    EXPECT_GT(range, 2) << "and held there";

    // Within range, but behind a wall: no shot reaches, so it comes round, also when it
    // stands nearer than its band wants (it backed off and came back for ever).
    for (int optmin : {4, 30}) {
        DISPOSEGEAR(gb->MEKS);
        CLEARHOTMAPS();
        gb->COMTIME = 0;
        for (int y = 1; y <= 20; ++y)
            gb->MAP(20, y).TERR = 15;
        hunter = mecha(12, 10, 2);
        weapon(hunter.body, GS_BEAMGUN, 10, 5);
        SETNATT(hunter.pilot, NAG_PERSONAL, NAS_OPTMAX, 100);
        SETNATT(hunter.pilot, NAG_PERSONAL, NAS_OPTMIN, optmin);
        prey = mecha(24, 10, 1);
        spot(prey.mek, 2);
        ASSERT_LE(RANGE(gb, hunter.mek, prey.mek), reach);
        ASSERT_EQ(CALCOBSCUREMENT(hunter.mek, prey.mek, gb), -1);
        bool line_of_fire = false;
        run(hunter.mek, 1800, [&] {
            line_of_fire = line_of_fire || (CALCOBSCUREMENT(hunter.mek, prey.mek, gb) != -1 &&
                                            RANGE(gb, hunter.mek, prey.mek) <= reach);
        });
        EXPECT_TRUE(line_of_fire) << "band from " << optmin
                                  << ": it came round to a line of fire within reach";
    }
}

// Next to the enemy it seeks, a gear stays to fight: it turns its weapon on it and stands
// (it wandered off at full speed, and its blows and the enemy's missed the moving gear).
TEST_F(AiTest, AGearNextToItsEnemyStandsAndFights) {
    for (int facing : {0, 4}) {
        DISPOSEGEAR(gb->MEKS);
        CLEARHOTMAPS();
        gb->COMTIME = 0;
        Mecha hunter = mecha(20, 20, 2, facing); // limbs only
        Mecha prey = mecha(21, 20, 1);
        spot(prey.mek, 2);
        seed_general_source(5);
        int farthest = 0, moving = 0, attacks = 0;
        int32_t recharge = 0;
        run(hunter.mek, 600, [&] {
            farthest = std::max<int>(farthest, RANGE(gb, hunter.mek, prey.mek));
            moving += NATTVALUE(hunter.mek, NAG_ACTION, NAS_MOVEACTION) != NAV_STOP;
            const int32_t r = NATTVALUE(hunter.mek, NAG_EPISODEDATA, NAS_INITRECHARGE);
            attacks += r != recharge;
            recharge = r;
            repair(prey.mek); // the enemy outlasts the test
        });
        EXPECT_EQ(farthest, 1) << "facing " << facing << ": it never left the enemy's side";
        EXPECT_LT(moving, 60) << "facing " << facing << ": it stood, but for turning to it";
        EXPECT_GT(attacks, 10) << "facing " << facing;
    }
}

// A Brask battle is fought to the end: a gear that sees nobody makes for the other
// side's mecha. Elsewhere it wanders, as before.
TEST_F(AiTest, InABraskBattleAGearThatSeesNobodyMakesForTheOtherSide) {
    // The two stand in rooms joined by a winding corridor, out of each other's sight.
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            gb->MAP(x, y).TERR = 15;
    auto floor = [&](int x1, int y1, int x2, int y2) {
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y)
                gb->MAP(x, y).TERR = 14;
    };
    floor(3, 40, 8, 45);   // the hunter's room
    floor(8, 42, 30, 42);  // east along row 42
    floor(30, 10, 30, 42); // north along column 30
    floor(30, 10, 45, 10); // east along row 10
    floor(42, 5, 47, 9);   // the prey's room
    for (bool brask : {true, false}) {
        gb->BRASKMODE = brask;
        gb->COMTIME = 0;
        CLEARHOTMAPS();
        DISPOSEGEAR(gb->MEKS);
        Mecha hunter = mecha(5, 42, 2);
        Mecha prey = mecha(45, 7, 1);
        seed_general_source(11);
        int closest = RANGE(gb, hunter.mek, prey.mek);
        run(hunter.mek, 1800,
            [&] { closest = std::min<int>(closest, RANGE(gb, hunter.mek, prey.mek)); });
        if (brask)
            EXPECT_LE(closest, 1);
        else
            EXPECT_GT(closest, 10) << "it wanders about its room and corridor";
    }
}

TEST_F(AiTest, BestWeaponKeepsTheFirstOfEqualsAndTakesTheStronger) {
    Mecha m = mecha(10, 10, 2);
    Mecha target = mecha(13, 10, 1);
    GEAR* first = weapon(m.body, GS_BEAMGUN, 5, 8);
    GEAR* twin = weapon(m.body, GS_BEAMGUN, 5, 8);
    (void)twin;
    EXPECT_EQ(SELECTBESTWEAPON(gb, m.mek, target.mek), first);
    GEAR* strong = weapon(m.body, GS_BEAMGUN, 15, 8);
    EXPECT_EQ(SELECTBESTWEAPON(gb, m.mek, target.mek), strong);
    EXPECT_EQ(SELECTBESTWEAPON(gb, m.mek, nullptr), nullptr);
    EXPECT_EQ(SELECTBESTWEAPON(gb, nullptr, target.mek), nullptr);
}

TEST_F(AiTest, BlastWeaponsSpareTheFirerAndItsAllies) {
    Mecha m = mecha(10, 10, 2);
    Mecha target = mecha(16, 10, 1);
    GEAR* small = weapon(m.body, GS_BEAMGUN, 2, 10);
    GEAR* bomb = weapon(m.body, GS_BEAMGUN, 20, 10);
    SETSATT(bomb->SA, "TYPE <BLAST 3>");
    EXPECT_EQ(SELECTBESTWEAPON(gb, m.mek, target.mek), bomb) << "nobody of ours is near";
    Mecha ally = mecha(17, 11, 2);
    EXPECT_EQ(SELECTBESTWEAPON(gb, m.mek, target.mek), small) << "an ally stands by the target";
    place(ally.mek, 30, 30);
    place(target.mek, 12, 10);
    EXPECT_EQ(SELECTBESTWEAPON(gb, m.mek, target.mek), small) << "the firer is too close itself";
    CHEAT_NPC_AVOIDATTACKTONEUTRALITY = true;
    place(target.mek, 16, 10);
    Mecha bystander = mecha(16, 11, 0);
    EXPECT_EQ(SELECTBESTWEAPON(gb, m.mek, target.mek), small) << "neutrals spared when asked";
    CHEAT_NPC_AVOIDATTACKTONEUTRALITY = false;
    EXPECT_EQ(SELECTBESTWEAPON(gb, m.mek, target.mek), bomb);
    (void)bystander;
}

TEST_F(AiTest, AttacksOfOpportunityHitTheNearestSeenEnemyAndWaitForReaction) {
    Mecha m = mecha(10, 10, 2);
    weapon(m.body, GS_BEAMGUN, 5, 10);
    Mecha near = mecha(14, 10, 1);
    Mecha far = mecha(45, 10, 1);
    spot(far.mek, 2);
    gb->COMTIME = 100;
    ATTACKTARGETOFOPPURTUNITY(gb, m.mek);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_EPISODEDATA, NAS_INITRECHARGE), 0) << "out of range";
    place(far.mek, 15, 10);
    ATTACKTARGETOFOPPURTUNITY(gb, m.mek);
    const int32_t recharge = NATTVALUE(m.mek, NAG_EPISODEDATA, NAS_INITRECHARGE);
    EXPECT_GT(recharge, 100);
    EXPECT_GT(count_lines("ANIM_"), 0) << "an attack was made";
    (void)near;
    // Until the recharge time nothing more is fired.
    CLEARATTACKHISTORY();
    ATTACKTARGETOFOPPURTUNITY(gb, m.mek);
    EXPECT_EQ(count_lines("ANIM_"), 0);
}

// Wrecks parts of a mecha (never its body or its pilot) until less than the wanted share
// of its structure is left.
void damage_to_below(GEAR* mek, GEAR* chain, int percent) {
    for (GEAR* p = chain; p && PERCENTDAMAGED(mek) >= percent; p = p->NEXT) {
        if (p->G == GG_CHARACTER) continue;
        if (p->S != GS_BODY || p->G != GG_MODULE) wreck(p);
        damage_to_below(mek, p->SUBCOM, percent);
    }
}

TEST_F(AiTest, EjectionOnlyAfterFreshDamage) {
    Mecha m = mecha(10, 10, 2);
    damage_to_below(m.mek, m.mek->SUBCOM, 40);
    const int dmg = PERCENTDAMAGED(m.mek);
    ASSERT_LT(dmg, 40);
    // Tested for the first time: a fresh drop from 100, which often ends in a bail-out.
    int ejections = 0;
    for (int i = 0; i < 40; ++i) {
        SETNATT(m.mek, NAG_EPISODEDATA, NAS_PREVDAMAGE, 0);
        ejections += SHOULDEJECT(m.mek, gb);
    }
    EXPECT_GT(ejections, 0);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_EPISODEDATA, NAS_PREVDAMAGE), 100 - dmg);
    // No new damage since the last test: no roll at all.
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE(SHOULDEJECT(m.mek, gb));
    // A neutral never bails out.
    SETNATT(m.mek, NAG_LOCATION, NAS_TEAM, 0);
    SETNATT(m.mek, NAG_EPISODEDATA, NAS_PREVDAMAGE, 0);
    EXPECT_FALSE(SHOULDEJECT(m.mek, gb));
    // An intact gear neither.
    Mecha whole = mecha(20, 20, 2);
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(SHOULDEJECT(whole.mek, gb));
}

TEST_F(AiTest, EjectingPilotsLeaveTheMechaWithTheirTriggers) {
    Mecha m = mecha(10, 10, 2);
    SETNATT(m.mek, NAG_EPISODEDATA, NAS_UID, 42);
    AI_EJECT(m.mek, gb);
    std::vector<std::string> trig;
    for (SATT* s = gb->TRIG; s; s = s->NEXT)
        trig.push_back(s->INFO);
    EXPECT_EQ(trig, (std::vector<std::string>{"NU2", "TD42"}));
    EXPECT_EQ(m.cockpit->SUBCOM, nullptr);
    bool pilot_on_board = false;
    for (GEAR* g = gb->MEKS; g; g = g->NEXT)
        pilot_on_board |= g == m.pilot;
    EXPECT_TRUE(pilot_on_board);
    EXPECT_FALSE(ONTHEMAP(m.pilot)) << "off the map, as a deployment off the map is";
    EXPECT_EQ(at(m.mek).X, 10) << "the empty mecha stays";
    SATT* screen = LOADSTRINGLIST(STANDARD_MESSAGE_FILE);
    EXPECT_NE(SATTVALUE(screen, "EJECT_AI").find('#'), std::string::npos)
        << "the bail-out line names the pilot";
    DISPOSESATT(screen);
    AI_EJECT(m.mek, gb); // nobody left aboard
}

TEST_F(AiTest, FormAndPurgeChoicesGoThroughTheServices) {
    Mecha m = mecha(10, 10, 2);
    int transformed_to = 0, purged = 0;
    AiServices s;
    s.CHECKCONVERSIONSYSTEM = [](GEAR*, bool) { return true; };
    s.DOTRANSFORMATION = [&](GAMEBOARD*, GEAR*, int16_t n) { transformed_to = n; };
    s.DOPURGEPARTS = [&](GAMEBOARD*, GEAR*, int16_t n) { purged = n; };
    install_ai_services(s);
    SETSATT(m.mek->SA, "TRANSFORMABLE <2>");
    SETSATT(m.mek->SA, "TRANSFORM_CURRENT <1>");
    SETSATT(m.mek->SA, "TRANSFORM_GS_1 <0>"); // battroid
    SETSATT(m.mek->SA, "TRANSFORM_GS_2 <4>"); // a form that flies at 300
    for (int i = 0; i < 10; ++i) {
        SELECTFASTESTFORMMODE(m.mek, gb);
        SELECTHEAVYFORMMODE(m.mek, gb);
    }
    EXPECT_EQ(transformed_to, 0) << "mode 2 has no positive wait from mode 1";
    SETSATT(m.mek->SA, "TRANSFORM_WAIT_1_2 <10>");
    SELECTFASTESTFORMMODE(m.mek, gb);
    EXPECT_EQ(transformed_to, 2);
    install_ai_services({});
    SELECTFASTESTFORMMODE(m.mek, gb); // without the game's services nothing happens
    install_ai_services(s);
    // Separation: mode 1 tags a weapon (always jettisonable), mode 2 a whole arm.
    SETSATT(m.mek->SA, "SEPARABLE <2>");
    GEAR* pod = weapon(m.body, GS_BEAMGUN, 5);
    SETSATT(pod->SA, "SEPARATE_1 <pod>");
    SELECTPURGEPARTSMODE(m.mek, gb);
    EXPECT_EQ(purged, 1);
    SETSATT(m.head->SA, "SEPARATE_2 <head>"); // holds a sensor: never
    purged = 0;
    SELECTPURGEPARTSMODE(m.mek, gb);
    EXPECT_EQ(purged, 1) << "a mode whose parts may not all go is passed over";
    SETSATT(m.mek->SA, "SEPARATE_WAIT_1 <-1>");
    purged = 0;
    SELECTPURGEPARTSMODE(m.mek, gb);
    EXPECT_EQ(purged, 0) << "a negative wait forbids the mode";
}

TEST_F(AiTest, BadGearsAndBoardsAreLeftAlone) {
    GEAR* nothing = nullptr;
    GETAIINPUT(nothing, gb);
    CONFUSEDINPUT(nothing, gb);
    EXPECT_FALSE(SHOULDEJECT(nothing, gb));
    AI_EJECT(nothing, gb);
    ATTACKTARGETOFOPPURTUNITY(gb, nothing);
    Mecha m = mecha(0, 0, 2, -3);
    GETAIINPUT(m.mek, nullptr);
    CONFUSEDINPUT(m.mek, nullptr);
    GETAIINPUT(m.mek, gb); // off the map
    CONFUSEDINPUT(m.mek, gb);
    // No pilot aboard, a wild move mode and a wild facing.
    Mecha empty = empty_mecha(20, 20, 2);
    SETNATT(empty.mek, NAG_ACTION, NAS_MOVEMODE, 99);
    SETNATT(empty.mek, NAG_LOCATION, NAS_D, 1000);
    for (int o = -1; o <= 6; ++o) {
        give_order(empty.mek, o, 31000);
        GETAIINPUT(empty.mek, gb);
    }
    SUCCEED();
}

TEST_F(AiTest, StartUpHandsTheCombatLoopTheAisTurns) {
    play_services() = {};
    aibrain_init();
    ASSERT_TRUE(play_services().GETAIINPUT && play_services().CONFUSEDINPUT &&
                play_services().CLEARHOTMAPS);
    Mecha m = mecha(25, 25, 2, 0);
    give_order(m.mek, NAV_RUNAWAY);
    play_services().GETAIINPUT(m.mek, gb);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_MOVEACTION), NAV_FULLSPEED);
    play_services() = {};
}

TEST_F(AiTest, TwoArmedHuntersFindAndShootEachOther) {
    Mecha a = mecha(8, 8, 2, 0);
    Mecha b = mecha(40, 30, 3, 4);
    weapon(a.body, GS_BEAMGUN, 5, 6);
    weapon(b.body, GS_BEAMGUN, 5, 6);
    spot(a.mek, 3);
    spot(b.mek, 2);
    seed_general_source(4242);
    int attacks = 0;
    for (int s = 0; s < 600; ++s) {
        ++gb->COMTIME;
        for (GEAR* m : {a.mek, b.mek}) {
            if (NATTVALUE(m, NAG_ACTION, NAS_MOVEETA) <= gb->COMTIME) ENACTMOVEMENT(gb, m);
            if (NATTVALUE(m, NAG_ACTION, NAS_CALLTIME) <= gb->COMTIME) {
                CLEARATTACKHISTORY();
                GETAIINPUT(m, gb);
                attacks += count_lines("ANIM_0_") > 0;
            }
        }
    }
    EXPECT_GT(attacks, 1);
    EXPECT_LT(PERCENTDAMAGED(a.mek) + PERCENTDAMAGED(b.mek), 200) << "someone was hit";
}

} // namespace
} // namespace zk
