#include "tests/world/world_fixtures.h"

#include "rules/damage.h"
#include "rules/damageapply.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "world/attack.h"
#include "world/attackreport.h"
#include "world/startup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zk {
namespace {

using namespace zk::testing;

struct DamageTest : ::testing::Test, BoardFixture {
    // As the game starts them: the attack report's gear variables are watched, so a
    // board freed by an earlier test leaves none of them dangling.
    DamageTest() {
        install_world_services();
        effects_init();
        se_init();
    }
    ~DamageTest() override {
        se_fini();
        effects_fini();
    }
    bool queued(const std::string& t) const {
        auto q = triggers();
        return std::find(q.begin(), q.end(), t) != q.end();
    }
    // Hits the part with the gear's whole capacity until it breaks (armour ignored).
    // Returns whether `inside` (a pilot in it) still lived when the part broke: a hit
    // can pass into the part's components and kill the pilot before that.
    static bool break_part(GAMEBOARD* gb, GEAR* part, GEAR* inside = nullptr) {
        bool inside_lived = true;
        for (int i = 0; i < 200 && NOTDESTROYED(part); ++i) {
            DAMAGEGEAR(gb, part, nullptr, 30, 0, 1, "ARMORIGNORE");
            if (inside && NOTDESTROYED(part) && !NOTDESTROYED(inside)) inside_lived = false;
        }
        return inside_lived;
    }
};

TEST_F(DamageTest, ArmourAbsorbsAndSuffers) {
    Mecha m = mecha(10, 10, 2);
    GEAR* plate = inv(m.legs[0], GG_EXARMOR, GS_LEG, 5);
    plate->STAT[STAT_ARMOR] = 5;
    RESCALE(plate, m.mek->SCALE);
    const int armour = GEARCURRENTARMOR(plate);
    ASSERT_GT(armour, 0);
    // A light hit: the plate takes it, the leg does not.
    const int32_t done = DAMAGEGEAR(gb, m.legs[0], nullptr, 1, 0, 1, "");
    EXPECT_EQ(NATTVALUE(m.legs[0], NAG_DAMAGE, NAS_STRUCDAMAGE), 0);
    EXPECT_EQ(done, DAMAGE_DAMAGEDONE);
    EXPECT_LE(GEARCURRENTARMOR(plate), armour);
    // Armour-ignoring hits touch no armour anywhere.
    const int before = GEARCURRENTARMOR(plate);
    DAMAGEGEAR(gb, m.legs[0], nullptr, 8, 0, 3, "ARMORIGNORE");
    EXPECT_EQ(GEARCURRENTARMOR(plate), before);
    EXPECT_GT(NATTVALUE(m.legs[0], NAG_DAMAGE, NAS_STRUCDAMAGE), 0);
    EXPECT_EQ(DAMAGEGEAR(gb, nullptr, nullptr, 8, 0, 3, ""), 0);
}

TEST_F(DamageTest, BlastBecomesManySmallHitsExceptOnProps) {
    Mecha m = mecha(10, 10, 2);
    GEAR* gun = sub(m.body, GG_WEAPON, GS_BALLISTIC, 5);
    GEAR* prop = put(GG_PROP, 0, 50, 12, 12);
    DAMAGEGEAR(gb, m.mek, gun, 8, 0, 2, "BLAST 2");
    EXPECT_EQ(DAMAGE_ITERATIONS >= 16, true) << "16 hits of DC 1";
    DAMAGEGEAR(gb, prop, gun, 8, 0, 2, "BLAST 2");
    EXPECT_LE(DAMAGE_ITERATIONS, 3) << "two hits of DC 8 (and overkill on no body)";
}

TEST_F(DamageTest, DestroyedHeadEjectsOrKillsItsPilotAndSparesTheBystander) {
    Mecha m = mecha(10, 10, 2);
    SETNATT(m.mek, NAG_EPISODEDATA, NAS_UID, 7);
    // Move the cockpit into the head.
    DELINKGEAR(m.body->SUBCOM, m.cockpit);
    INSERTSUBCOM(m.head, m.cockpit);
    Mecha bystander = mecha(20, 20, 3);
    const std::string bystander_state = [&] {
        std::string s;
        for (NATT* n = bystander.mek->NA; n; n = n->NEXT)
            s += std::to_string(n->G) + ":" + std::to_string(n->S) + "=" + std::to_string(n->V) +
                 " ";
        return s;
    }();
    const bool pilot_lived = break_part(gb, m.head, m.pilot);
    ASSERT_FALSE(NOTDESTROYED(m.head));
    EXPECT_EQ(DAMAGE_EJECTROLL, pilot_lived) << "only a living pilot rolls to eject";
    // The pilot either sits beside the mecha on the board now, alive, or died in its seat
    // (the ejection's own damage included).
    const bool ejected = m.pilot->PARENT == nullptr;
    if (ejected) {
        EXPECT_EQ(m.mek->NEXT, m.pilot);
        EXPECT_EQ(m.pilot->NEXT, bystander.mek);
        EXPECT_TRUE(NOTDESTROYED(m.pilot));
        EXPECT_TRUE(DAMAGE_EJECTOK);
    } else {
        EXPECT_EQ(m.pilot->PARENT, m.cockpit);
        EXPECT_FALSE(NOTDESTROYED(m.pilot));
        EXPECT_EQ(m.mek->NEXT, bystander.mek);
        EXPECT_FALSE(DAMAGE_EJECTOK);
    }
    EXPECT_TRUE(queued("NU2"));
    EXPECT_TRUE(queued("TD7")) << "the mecha lost its pilot, dead or ejected";
    EXPECT_EQ(bystander.mek->NEXT, nullptr);
    std::string after;
    for (NATT* n = bystander.mek->NA; n; n = n->NEXT)
        after +=
            std::to_string(n->G) + ":" + std::to_string(n->S) + "=" + std::to_string(n->V) + " ";
    EXPECT_EQ(after, bystander_state);
    EXPECT_FALSE(queued("NU3"));
}

// Over many rolls: whoever leaves the cockpit leaves it alive, and the mecha it leaves
// behind is reported out of the fight.
TEST_F(DamageTest, EjectedPilotsLiveAndLeaveTheirMechaOutOfTheFight) {
    int ejections = 0;
    for (int round = 0; round < 100; ++round) {
        DISPOSESATT(gb->TRIG);
        Mecha m = mecha(5 + round % 40, 5 + round / 40, 2);
        SETNATT(m.mek, NAG_EPISODEDATA, NAS_UID, 100 + round);
        DELINKGEAR(m.body->SUBCOM, m.cockpit);
        INSERTSUBCOM(m.head, m.cockpit);
        break_part(gb, m.head, m.pilot);
        if (m.pilot->PARENT == nullptr) {
            ++ejections;
            EXPECT_TRUE(NOTDESTROYED(m.pilot)) << "round " << round;
        }
        EXPECT_TRUE(queued("TD" + std::to_string(100 + round))) << "round " << round;
    }
    EXPECT_GT(ejections, 0);
}

TEST_F(DamageTest, IntegralPilotsNeverEject) {
    for (int round = 0; round < 10; ++round) {
        Mecha m = mecha(10 + round, 10, 2);
        SETNATT(m.pilot, NAG_INTRINSIC, NAS_INTEGRAL, 1);
        DELINKGEAR(m.body->SUBCOM, m.cockpit);
        INSERTSUBCOM(m.head, m.cockpit);
        const bool pilot_lived = break_part(gb, m.head, m.pilot);
        EXPECT_EQ(m.pilot->PARENT, m.cockpit);
        EXPECT_FALSE(NOTDESTROYED(m.pilot));
        EXPECT_EQ(DAMAGE_EJECTROLL, pilot_lived);
        EXPECT_EQ(DAMAGE_PILOTDIED, pilot_lived);
        EXPECT_FALSE(DAMAGE_EJECTOK);
    }
}

TEST_F(DamageTest, OverkillGoesToTheBodyAndDrainsAreReported) {
    Mecha m = mecha(10, 10, 2);
    GEAR* arm = m.body->NEXT->NEXT; // the first arm
    ASSERT_EQ(arm->S, GS_ARM);
    break_part(gb, arm);
    EXPECT_FALSE(NOTDESTROYED(arm));
    std::string msg = "x";
    EXPECT_FALSE(CHECK_DRAINMAXHP(gb, m.mek, GEARMAXDAMAGE(m.mek), msg));
    EXPECT_EQ(msg, "");
    EXPECT_TRUE(CHECK_DRAINMAXHP(gb, m.mek, GEARMAXDAMAGE(m.mek) + 5, msg));
}

// An effect string of huge dice and hits wrecks its target and stops once nothing is
// left to hit, instead of rolling on against the wreck (it took seconds).
TEST_F(DamageTest, HugeDiceAndHitsStopAtAWreck) {
    Mecha m = mecha(10, 10, 2);
    HANDLEEFFECTSTRING(gb, nullptr, m.mek, "x 32767 32767 3", "");
    EXPECT_TRUE(DESTROYED(m.mek));
    EXPECT_LT(DAMAGE_ITERATIONS, 2000) << "hits were rolled against a wreck";
    // A target that survives a hit still takes every one of them.
    Mecha n = mecha(20, 10, 2);
    DAMAGEGEAR(gb, n.body, nullptr, 1, 0, 3, "");
    EXPECT_GE(DAMAGE_ITERATIONS, 3);
}

TEST_F(DamageTest, SummaryOfAnAttack) {
    Mecha m = mecha(10, 10, 2);
    CLEARATTACKHISTORY();
    ATTACK_TMASTER = nullptr;
    INDICATE_LATEST_ATTACK(gb, m.mek);
    EXPECT_EQ(ATTACK_HISTORY, nullptr) << "no target: nothing is recorded";

    ATTACK_TMASTER = m.mek;
    ATTACK_TMASTEROK = true;
    ATTACK_TPILOT = m.pilot;
    ATTACK_TPILOTOK = true;
    ATTACK_ITHIT = true;
    ATTACK_ERROR = ATTACK_PARRY = ATTACK_RESIST = false;
    ATTACK_NUMBEROFHITS = 1;
    ATTACK_MOS = 0;
    DAMAGEGEAR(gb, m.mek, nullptr, 5, 0, 1, "");
    for (int i = 0; i < 12; ++i)
        STORESATT(DESTROYED_PARTS_LIST, "Some Very Long Part Name Indeed");
    ATTACK_DAMAGEDONE = 9;
    INDICATE_LATEST_ATTACK(gb, m.mek);
    int announcements = 0;
    bool impact = false;
    for (SATT* s = ATTACK_HISTORY; s; s = s->NEXT) {
        if (s->INFO.rfind("ANNOUNCE_0_", 0) == 0) {
            ++announcements;
            EXPECT_LE(RETRIEVEASTRING(s->INFO).size(), 200u);
        }
        if (s->INFO.rfind("ANIM_0_", 0) == 0)
            impact =
                RETRIEVEASTRING(s->INFO).rfind(std::to_string(GS_DAMAGINGHIT) + " 10 10 ", 0) == 0;
    }
    EXPECT_GE(announcements, 3) << "a long list of wrecked parts is split";
    EXPECT_TRUE(impact);
    ATTACK_TMASTER = ATTACK_TPILOT = nullptr;
    CLEARATTACKHISTORY();
}

} // namespace
} // namespace zk

namespace zk {
namespace {

using namespace zk::testing;

struct SummaryTest : ::testing::Test, BoardFixture {
    SummaryTest() {
        effects_init();
        CLEARATTACKHISTORY();
        DAMAGEGEAR(gb, nullptr, nullptr, 1, 0, 1, ""); // an empty damage report
    }
    ~SummaryTest() override {
        ATTACK_TMASTER = ATTACK_TPILOT = ATTACK_AMASTER = nullptr;
        effects_fini();
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (SATT* s = ATTACK_HISTORY; s; s = s->NEXT)
            out.push_back(s->INFO);
        return out;
    }
    void target(const Mecha& m) {
        ATTACK_TMASTER = m.mek;
        ATTACK_TPILOT = m.pilot;
        ATTACK_TMASTEROK = ATTACK_TPILOTOK = true;
        ATTACK_ERROR = ATTACK_PARRY = ATTACK_RESIST = ATTACK_ITHIT = false;
        ATTACK_ATTACKERDAMAGE = 0;
        ATTACK_NUMBEROFHITS = 1;
    }
};

TEST_F(SummaryTest, EffectsWithADescriptionSpeakOnlyWhenTheyHurt) {
    Mecha m = mecha(4, 5, 2);
    SETSATT(m.pilot, "NAME <Oda>");
    target(m);
    INDICATE_ATTACK_EFFECT(gb, m.mek, "#1 is scorched for #2.");
    EXPECT_TRUE(lines().empty()) << "a miss says nothing";
    ATTACK_ITHIT = true;
    ATTACK_DAMAGEDONE = 6;
    INDICATE_ATTACK_EFFECT(gb, m.mek, "#1 is scorched for #2.");
    const std::vector<std::string> want = {"ANNOUNCE_0_1 <Oda is scorched for 6.>",
                                           "ANIM_0_1 <2 4 5 0>"};
    EXPECT_EQ(lines(), want);
}

TEST_F(SummaryTest, ParriedAttacksAndBacklash) {
    Mecha m = mecha(4, 5, 2);
    Mecha attacker = mecha(8, 5, 1);
    target(m);
    ATTACK_AMASTER = attacker.mek;
    ATTACK_PARRY = true;
    ATTACK_ATTACKERDAMAGE = 3;
    SETSATT(attacker.mek, "SDL_POINTANIMATION <spark.png>");
    INDICATE_LATEST_ATTACK(gb, attacker.mek);
    auto l = lines();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].rfind("ANNOUNCE_0_1 <" + PILOTNAME(m.mek), 0), 0u) << l[0];
    EXPECT_EQ(l[1], "ANIM_0_1 <4 4 5 0 SDL_POINTANIMATION spark.png>");
    EXPECT_EQ(l[2], "ANIM_0_2 <6 8 5 0 SDL_POINTANIMATION spark.png>");
}

} // namespace
} // namespace zk
