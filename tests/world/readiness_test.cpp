/*
 * Checks how long a part takes to recharge and how the rest of that time is shown in its
 * description. The first test builds a gear for each row of a table and compares seconds. The
 * second fixes the moment a weapon is ready again and moves the board's clock around it. The
 * display depends on readiness_init and on a global switch, which the test turns off again.
 */
#include "world/readiness.h"

#include "core/config.h"
#include "rules/descriptions.h"
#include "rules/ruledefs.h"
#include "world/board.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

GEAR* make(GEAR*& list, GEAR* parent, int g, int s, int recharge) {
    GEAR* p = ADDGEAR(list, parent);
    p->G = static_cast<int16_t>(g);
    p->S = static_cast<int16_t>(s);
    p->V = 5;
    p->STAT[STAT_RECHARGE] = static_cast<int16_t>(recharge);
    return p;
}

TEST(Readiness, RechargeTime) {
    struct Case {
        const char* what;
        int g, s, recharge, addon, atop;
        int16_t seconds;
    };
    // A speed of 2 gives 60 / 2 = 30 seconds, and an add-on of 1 makes it 60 / 3 = 20. With -5 the
    // speed would fall below 1, and the time stays at 60. A burst doubles the time of the beam gun
    // but not that of the ballistic weapon.
    const Case cases[] = {
        {"single shot", GG_WEAPON, GS_BALLISTIC, 2, 0, 0, 30},
        {"beam burst", GG_WEAPON, GS_BEAMGUN, 2, 0, 3, 60},
        {"ballistic burst", GG_WEAPON, GS_BALLISTIC, 2, 0, 3, 30},
        {"with a fast add-on", GG_WEAPON, GS_BEAMGUN, 2, 1, 0, 20},
        {"slowed to nothing", GG_WEAPON, GS_BEAMGUN, 2, -5, 0, 60},
        {"a limb", GG_MODULE, GS_ARM, 0, 0, 0, 30},
    };
    for (const Case& c : cases) {
        GEAR* list = nullptr;
        GEAR* w = make(list, nullptr, c.g, c.s, c.recharge);
        if (c.addon != 0) make(w->INVCOM, w, GG_WEAPONADDON, 1, c.addon);
        EXPECT_EQ(RECHARGETIME(w, static_cast<int16_t>(c.atop)), c.seconds) << c.what;
        DISPOSEGEAR(list);
    }
    EXPECT_EQ(RECHARGETIME(nullptr, 0), 0);
}

TEST(Readiness, DescriptionShowsTheRechargeLeft) {
    readiness_init();
    CHEAT_SHOW_WEAPONRECHARGE = true;
    GEAR* list = nullptr;
    GEAR* w = make(list, nullptr, GG_WEAPON, GS_BEAMGUN, 2);
    // Ready at 110: at time 100 there are 10 of 30 seconds left. Without a board, or at 500, the
    // rest is 0 and not negative.
    SETNATT(w->NA, NAG_WEAPONMODIFIER, NAS_RECHARGE, 110);
    GAMEBOARD* gb = new GAMEBOARD;
    gb->COMTIME = 100;
    EXPECT_NE(EXTENDEDDESCRIPTION(gb, w, false).find(" Recharge: 10/30"), std::string::npos)
        << EXTENDEDDESCRIPTION(gb, w, false);
    EXPECT_NE(EXTENDEDDESCRIPTION(nullptr, w, false).find(" Recharge: 0/30"), std::string::npos);
    gb->COMTIME = 500;
    EXPECT_NE(EXTENDEDDESCRIPTION(gb, w, false).find(" Recharge: 0/30"), std::string::npos);
    CHEAT_SHOW_WEAPONRECHARGE = false;
    EXPECT_EQ(EXTENDEDDESCRIPTION(gb, w, false).find("Recharge"), std::string::npos);
    delete gb;
    DISPOSEGEAR(list);
}

} // namespace
} // namespace zk
