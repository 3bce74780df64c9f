// Repair and healing actions, instruments and performances on a small board.
#include "tests/world/combat_fixtures.h"

#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "world/repairpoints.h"
#include "world/skilluse.h"
#include "world/storyhooks.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using testing::CombatBoard;

constexpr int16_t NAG_PERSONAL_GROUP = 5;

struct SkillUse : ::testing::Test, CombatBoard {
    // The hook is global and the last test leaves a lambda in it, which would otherwise colour the
    // reactions in later tests.
    void TearDown() override { story_hooks().PERSONALITYCOMPATABILITY = nullptr; }
    static int32_t call_time(GEAR* g) { return NATTVALUE(g, NAG_ACTION, NAS_CALLTIME); }
    // Applause is read from the board's queue of pending triggers. It stays there until someone
    // clears it, so a test that performs repeatedly must empty the queue in between.
    bool applauded() const {
        for (SATT* s = gb->TRIG; s; s = s->NEXT)
            if (s->INFO == TRIGGER_APPLAUSE) return true;
        return false;
    }
    // The instrument goes straight into the performer's inventory, which owns it from then on.
    // Both values are narrowed to 16 bits, so 30000 still fits but anything above 32767 would not.
    GEAR* instrument(GEAR* pc, int bonus, int range) {
        GEAR* g = NEWGEAR(nullptr);
        g->G = GG_USABLE;
        g->S = GS_INSTRUMENT;
        g->V = 1;
        g->STAT[STAT_USEBONUS] = static_cast<int16_t>(bonus);
        g->STAT[STAT_USERANGE] = static_cast<int16_t>(range);
        APPENDGEAR(pc->INVCOM, g);
        return g;
    }
};

TEST_F(SkillUse, NothingToMendRollsNothingButStillStopsTheRepairer) {
    struct Case {
        bool medic;
        int16_t skill;
        bool enemy_near;
        int wait;
    };
    // The extra wait needs three things at once: the medic talent, a healing skill and an enemy on
    // the board. Each case that expects 0 lacks just one of them. At time 100 the repairer is thus
    // called again at 101 or at 100.
    const Case cases[] = {
        {false, NAS_FIRSTAID, true, 0},   {true, NAS_FIRSTAID, true, 1},
        {true, NAS_MEDICINE, true, 1},    {true, NAS_FIRSTAID, false, 0},
        {true, NAS_MECHAREPAIR, true, 0},
    };
    for (const Case& c : cases) {
        GEAR* pc = character(20, 20, 1);
        GEAR* patient = character(21, 20, 1);
        if (c.enemy_near) character(30, 30, 2);
        if (c.medic) SETNATT(pc, NAG_TALENT, NAS_COMBATMEDIC, 1);
        SETNATT(pc, NAG_SKILL, c.skill, 5);
        gb->COMTIME = 100;
        const int mental = CURRENTMENTAL(pc);
        EXPECT_EQ(USEREPAIRSKILL(gb, pc, patient, c.skill, 1000), 0);
        EXPECT_EQ(CURRENTMENTAL(pc), mental);
        EXPECT_EQ(call_time(pc), 100 + c.wait) << c.medic << " " << c.skill << " " << c.enemy_near;
        // Empties the board for the next case. An enemy left over would spoil the fourth one,
        // which expects no wait because nobody hostile is there.
        DISPOSEGEAR(gb->MEKS);
    }
}

TEST_F(SkillUse, RepairRemovesDamageWithinTheLimitAndTheRollCap) {
    GEAR* pc = character(20, 20, 1);
    GEAR* patient = character(21, 20, 1);
    GEAR* body = patient->SUBCOM->NEXT;
    // The skill is asked of the body part itself, so the damage set on it below is of a kind this
    // repairer can mend.
    const int16_t skill = REPAIRSKILLNEEDED(body);
    SETNATT(pc, NAG_SKILL, skill, 10);
    // A limit of 0 or below rolls nothing.
    SETNATT(body, NAG_DAMAGE, NAS_STRUCDAMAGE, 4);
    // Unchanged mental points show that the two calls below stopped before any roll, and did not
    // merely roll badly.
    const int mental = CURRENTMENTAL(pc);
    EXPECT_EQ(USEREPAIRSKILL(gb, pc, patient, skill, 0), 0);
    EXPECT_EQ(USEREPAIRSKILL(gb, pc, patient, skill, -5), 0);
    EXPECT_EQ(CURRENTMENTAL(pc), mental);
    // A limit of 2 mends at most 2 of the 4.
    for (int i = 0; i < 20; ++i) {
        SETNATT(body, NAG_DAMAGE, NAS_STRUCDAMAGE, 4);
        // Repair also works without a board. The rolls may fail, so any result from 0 to 2 is
        // right, but the damage left must match it: a result of 2 leaves 2 of the 4.
        const int32_t done = USEREPAIRSKILL(nullptr, pc, patient, skill, 2);
        EXPECT_GE(done, 0);
        EXPECT_LE(done, 2);
        EXPECT_EQ(NATTVALUE(body, NAG_DAMAGE, NAS_STRUCDAMAGE), 4 - done);
    }
    // With rank 0 at scale 0 each roll gives at most one point: five rolls, five points.
    GEAR* novice = character(22, 20, 1);
    for (int i = 0; i < 20; ++i) {
        // 15 points are more than five rolls of one point can mend, so the number of tries is what
        // holds the result down, not the damage running out.
        SETNATT(body, NAG_DAMAGE, NAS_STRUCDAMAGE, 15);
        EXPECT_LE(USEREPAIRSKILL(nullptr, novice, patient, skill, 1000), REPAIR_MAX_TRIES);
    }
}

TEST_F(SkillUse, ARepairerWhoMayNotStopRepairsNothing) {
    GEAR* pc = character(20, 20, 1);
    GEAR* patient = character(21, 20, 1);
    GEAR* body = patient->SUBCOM->NEXT;
    const int16_t skill = REPAIRSKILLNEEDED(body);
    SETNATT(pc, NAG_SKILL, skill, 10);
    SETNATT(body, NAG_DAMAGE, NAS_STRUCDAMAGE, 4);
    gb->COMTIME = 50;
    SETNATT(pc, NAG_ACTION, NAS_MOVEMODE, MM_FLY); // a flyer that cannot hover
    // Guards the premise: if this flyer could stop, the zero expected below would say nothing
    // about the rule.
    if (MOVELEGAL(pc, NAV_STOP, gb->COMTIME)) GTEST_FAIL() << "this flyer may stop";
    EXPECT_EQ(USEREPAIRSKILL(gb, pc, patient, skill, 1000), 0);
    EXPECT_EQ(NATTVALUE(body, NAG_DAMAGE, NAS_STRUCDAMAGE), 4);
}

TEST_F(SkillUse, InvalidGearsGiveNeutralResults) {
    GEAR* pc = character(20, 20, 1);
    EXPECT_EQ(USEREPAIRSKILL(gb, nullptr, pc, NAS_FIRSTAID, 10), 0);
    EXPECT_EQ(USEREPAIRSKILL(gb, pc, nullptr, NAS_FIRSTAID, 10), 0);
    // A performance that cannot take place answers -1, while a repair that cannot answers 0;
    // callers must not treat the two alike.
    EXPECT_EQ(USEPERFORMANCE(gb, nullptr, nullptr), -1);
    EXPECT_EQ(USEPERFORMANCE(gb, pc, nullptr), -1);
    EXPECT_EQ(USEPERFORMANCE(nullptr, pc, instrument(pc, 1, 5)), -1);
    EXPECT_EQ(SEEKBESTINSTRUMENT(nullptr), nullptr);
    GEAR* dead = character(21, 20, 1);
    // A gear whose kind holds this value is refused just as a null one is, though the pointer is
    // still good.
    dead->G = -32767;
    EXPECT_EQ(USEREPAIRSKILL(gb, pc, dead, NAS_FIRSTAID, 10), 0);
}

TEST_F(SkillUse, BestInstrumentIsTheHighestUndamagedOneCarried) {
    GEAR* pc = character(20, 20, 1);
    EXPECT_EQ(SEEKBESTINSTRUMENT(pc), nullptr);
    GEAR* flute = instrument(pc, 2, 5);
    GEAR* drum = instrument(pc, 4, 5);
    GEAR* horn = instrument(pc, 4, 5); // equal: the first stays
    // With 9 it would beat the drum's 4, so only its damage can rule it out.
    GEAR* broken = instrument(pc, 9, 5);
    SETNATT(broken, NAG_DAMAGE, NAS_STRUCDAMAGE, 100);
    GEAR* bag = instrument(pc, 0, 0);
    // Turned from an instrument into a container, so that it can hold the one below.
    bag->G = GG_HOLDER;
    GEAR* hidden = NEWGEAR(nullptr);
    hidden->G = GG_USABLE;
    hidden->S = GS_INSTRUMENT;
    hidden->V = 1;
    // The highest bonus of all, so finding the drum proves that containers are not searched.
    hidden->STAT[STAT_USEBONUS] = 20;
    APPENDGEAR(bag->INVCOM, hidden); // inside a container: not at hand
    ASSERT_TRUE(DESTROYED(broken));
    EXPECT_EQ(SEEKBESTINSTRUMENT(pc), drum);
    (void)flute;
    (void)horn;
}

TEST_F(SkillUse, NobodyListening) {
    // With no listener the result is the bare starting value: 0 for a renowned performer, -1 for
    // anyone else.
    for (int renowned : {0, 1}) {
        GEAR* pc = character(20, 20, 1);
        SETNATT(pc, NAG_CHARDESCRIPTION, NAS_RENOWNED, renowned);
        GEAR* lute = instrument(pc, 3, 5);
        character(40, 40, 1); // out of hearing
        EXPECT_EQ(USEPERFORMANCE(gb, pc, lute), renowned ? 0 : -1) << renowned;
        EXPECT_FALSE(applauded());
        DISPOSEGEAR(gb->MEKS);
    }
}

TEST_F(SkillUse, ListenersInRangeAndFriendlyHear) {
    struct Case {
        int dx;
        int team;
        bool heard;
    };
    // The range of 5 is inclusive: a listener 5 tiles away hears, one 6 away does not. Within
    // range, team 2 is left out as an enemy of team 1, while team 0 listens.
    const Case cases[] = {{5, 1, true}, {6, 1, false}, {3, 2, false}, {3, 0, true}};
    for (const Case& c : cases) {
        GEAR* pc = character(20, 20, 1);
        SETNATT(pc, NAG_CHARDESCRIPTION, NAS_RENOWNED, 1);
        // So loud that every listener who hears it is delighted.
        GEAR* organ = instrument(pc, 30000, 5);
        GEAR* m = character(20 + c.dx, 20, c.team);
        // Drops the applause of the case before; otherwise a case that expects silence would find
        // it.
        DISPOSESATT(gb->TRIG);
        USEPERFORMANCE(gb, pc, organ);
        EXPECT_EQ(applauded(), c.heard) << c.dx << " " << c.team;
        // One performance adds at most one point of penalty to a listener who heard it, and none
        // to one who did not.
        EXPECT_LE(NATTVALUE(m, NAG_PERSONAL_GROUP, NAS_PERFORMANCEPENALTY), c.heard ? 1 : 0);
        DISPOSEGEAR(gb->MEKS);
    }
}

TEST_F(SkillUse, PayFollowsTheAudienceAndTheRank) {
    struct Case {
        int renowned;
        int listeners;
        int rank;
        // Worked out from N, which starts at 0 for the renowned and at -1 for others. Three
        // delighted listeners give 6, one less is 5, and the performer's rank of 2 then holds it
        // to 2. The pay is a tenth of the skill cost for that level.
        int32_t cash;
    };
    // One delighted listener counts 2 (a roll past twice the target).
    const Case cases[] = {
        {0, 1, 5, 0},                             // -1 + 2: N = 1, nothing
        {1, 1, 5, SKILLADVCOST(nullptr, 1) / 10}, // N = 2, one less
        {1, 2, 5, SKILLADVCOST(nullptr, 3) / 10}, // N = 4, one less
        {1, 3, 2, SKILLADVCOST(nullptr, 2) / 10}, // held to the rank
    };
    for (const Case& c : cases) {
        GEAR* pc = character(20, 20, 1);
        SETNATT(pc, NAG_CHARDESCRIPTION, NAS_RENOWNED, c.renowned);
        SETNATT(pc, NAG_SKILL, NAS_PERFORMANCE, c.rank);
        GEAR* organ = instrument(pc, 30000, 5);
        // The listeners stand at x = 21 to 23 at most, all within the range of 5.
        for (int i = 0; i < c.listeners; ++i)
            character(21 + i, 20, 1);
        // Read before playing, so that the check below measures only the pay and not what the
        // character began with.
        const int32_t credits = NATTVALUE(pc, NAG_EXPERIENCE, NAS_CREDITS);
        EXPECT_EQ(USEPERFORMANCE(gb, pc, organ), c.cash) << c.renowned << " " << c.listeners;
        EXPECT_EQ(NATTVALUE(pc, NAG_EXPERIENCE, NAS_CREDITS), credits + c.cash);
        DISPOSEGEAR(gb->MEKS);
    }
}

TEST_F(SkillUse, BadReactionsComeFromDislikeOnly) {
    // A tone-deaf performer before a listener it is incompatible with.
    story_hooks().PERSONALITYCOMPATABILITY = [](GEAR*, GEAR*) { return -1000; };
    GEAR* pc = character(20, 20, 1);
    SETNATT(pc, NAG_CHARDESCRIPTION, NAS_RENOWNED, 1);
    GEAR* kazoo = instrument(pc, -100, 5);
    character(21, 20, 1);
    // A renowned performer starts from 0, so the -1 comes from the one listener who dislikes it.
    EXPECT_EQ(USEPERFORMANCE(gb, pc, kazoo), -1);
    DISPOSEGEAR(gb->MEKS);
    // The same listener well disposed does not boo.
    story_hooks().PERSONALITYCOMPATABILITY = [](GEAR*, GEAR*) { return 1000; };
    pc = character(20, 20, 1);
    SETNATT(pc, NAG_CHARDESCRIPTION, NAS_RENOWNED, 1);
    kazoo = instrument(pc, -100, 5);
    character(21, 20, 1);
    // The playing is just as poor, with the same bonus of -100. Only the compatibility has
    // changed, and the result stays at 0.
    EXPECT_EQ(USEPERFORMANCE(gb, pc, kazoo), 0);
}

} // namespace
} // namespace zk
