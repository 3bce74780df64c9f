// Searches of gear trees, repair kits and effective statistics.
#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/search.h"

#include "gear_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {
namespace {

using test::inv;
using test::stats;
using test::sub;
using test::Switch;
using test::Tree;

TEST(SeekGear, BestPartWithTiesKeptOrReplaced) {
    Tree mecha(GG_MECHA, 0, 5, 2);
    GEAR* head = sub(mecha, GG_MODULE, GS_HEAD, 5);
    GEAR* body = sub(mecha, GG_MODULE, GS_BODY, 5);
    sub(head, GG_SENSOR, GS_MAINSENSOR, 2);
    GEAR* big = sub(body, GG_SENSOR, GS_MAINSENSOR, 5);
    // The sensor in the body wins on its value of 5 against 2, although the head is searched
    // first.
    EXPECT_EQ(SEEKGEAR(mecha, GG_SENSOR, GS_MAINSENSOR), big);

    Tree twins(GG_MECHA, 0, 5, 2);
    GEAR* first = sub(sub(twins, GG_MODULE, GS_HEAD, 5), GG_SENSOR, GS_MAINSENSOR, 3);
    sub(sub(twins, GG_MODULE, GS_BODY, 5), GG_SENSOR, GS_MAINSENSOR, 3);
    // A find in another module must be strictly better to replace the one held. Between siblings,
    // tested next, an equal one is enough.
    EXPECT_EQ(SEEKGEAR(twins, GG_SENSOR, GS_MAINSENSOR), first) << "the earlier module keeps a tie";

    Tree pair(GG_MECHA, 0, 5, 2);
    GEAR* module = sub(pair, GG_MODULE, GS_BODY, 5);
    sub(module, GG_SENSOR, GS_MAINSENSOR, 3);
    GEAR* later = sub(module, GG_SENSOR, GS_MAINSENSOR, 3);
    EXPECT_EQ(SEEKGEAR(pair, GG_SENSOR, GS_MAINSENSOR), later) << "a later sibling takes a tie";

    // A module directly under the master can be found, while the master itself cannot, even when
    // its kind is asked for.
    EXPECT_EQ(SEEKGEAR(pair, GG_MODULE, GS_BODY), module);
    EXPECT_EQ(SEEKGEAR(pair, GG_MECHA, 0), nullptr) << "the master is never a candidate";
    EXPECT_EQ(SEEKGEAR(nullptr, GG_MODULE, GS_BODY), nullptr);
}

TEST(SeekGear, InventoriesAndTheCockpitBarrier) {
    Tree mecha(GG_MECHA, 0, 5, 2);
    GEAR* body = sub(mecha, GG_MODULE, GS_BODY, 5);
    GEAR* cockpit = sub(body, GG_COCKPIT, 0, 0);
    GEAR* pilot = sub(cockpit, GG_CHARACTER, 0, 0, 0);
    GEAR* pads = inv(pilot, GG_SENSOR, GS_TARCOM, 4, 0);
    GEAR* spare = inv(body, GG_SENSOR, GS_TARCOM, 2);
    // The last two arguments allow inventories and stop the search at a cockpit. The pilot's own
    // sensor has the higher value, 4 against 2, but lies behind the cockpit and is not seen.
    EXPECT_EQ(SEEKGEAR(mecha, GG_SENSOR, GS_TARCOM, true, true), spare);
    EXPECT_EQ(SEEKGEAR(mecha, GG_SENSOR, GS_TARCOM, false, true), nullptr);
    // The body's spare stays hidden because inventories are off there. They are searched only from
    // the cockpit down, which is where the pilot carries the other one.
    EXPECT_EQ(SEEKGEAR(mecha, GG_SENSOR, GS_TARCOM, false, false), pads)
        << "the cockpit turns inventories on";
    EXPECT_EQ(SEEKGEAR(mecha, GG_CHARACTER, 0, true, true), nullptr);
}

TEST(SeekGear, EmptiestRepairKitFirst) {
    Tree pc(GG_CHARACTER, 0, 0);
    inv(pc, GG_REPAIRFUEL, 15, 30);
    // For repair kits the lowest value is the best find. The kit with 4 stands between 30 and 9,
    // so neither the first nor the last place explains the answer.
    GEAR* low = inv(pc, GG_REPAIRFUEL, 15, 4);
    inv(pc, GG_REPAIRFUEL, 15, 9);
    EXPECT_EQ(SEEKGEAR(pc, GG_REPAIRFUEL, 15), low);
}

TEST(RepairFuel, CountsAndUsesKitsInOrder) {
    Tree pc(GG_CHARACTER, 0, 0);
    GEAR* five = inv(pc, GG_REPAIRFUEL, 15, 5);
    SETSATT(five, "NAME <Kit A>");
    GEAR* ten = inv(pc, GG_REPAIRFUEL, 15, 10);
    inv(pc, GG_REPAIRFUEL, 16, 50);
    GEAR* cockpit = sub(pc, GG_COCKPIT, 0, 0);
    inv(cockpit, GG_REPAIRFUEL, 15, 50);
    std::string report;
    // Only the kits with 5 and 10 count. The one with 50 for skill 16 is another sort, and the one
    // in the cockpit is out of reach.
    EXPECT_EQ(CHECKANDDEPLETE_REPAIRFUEL(pc, 15, 0, "# spent. ", report), 15) << "counting only";
    EXPECT_EQ(ten->V, 10);
    // The result is the stock before spending. The 7 points take all 5 of the first kit and 2 of
    // the next, which leaves 8.
    EXPECT_EQ(CHECKANDDEPLETE_REPAIRFUEL(pc, 15, 7, "# spent. ", report), 15);
    // The # is replaced by the name of the kit, and only a kit that runs out is reported. The
    // second was merely drawn on.
    EXPECT_EQ(report, "Kit A spent. ");
    // The used-up kit has left the inventory, so its pointer must not be used after this call.
    EXPECT_EQ(pc->INVCOM, ten);
    EXPECT_EQ(ten->V, 8);
    // Asking for more than there is uses up the rest and returns the 8 that were left, so a caller
    // must compare the result with what it asked for.
    EXPECT_EQ(CHECKANDDEPLETE_REPAIRFUEL(pc, 15, 20, "", report), 8);
    EXPECT_EQ(pc->INVCOM->S, 16) << "the used-up kit is gone";
    // An empty message adds nothing, and the earlier text is kept because the report is not
    // cleared between calls.
    EXPECT_EQ(report, "Kit A spent. ");
    EXPECT_EQ(CHECKANDDEPLETE_REPAIRFUEL(nullptr, 15, 20, "", report), 0);
}

TEST(SeekByLabel, NamesDesignationsAndTags) {
    Tree root(GG_SCENE, 0, 0);
    GEAR* mecha = sub(root, GG_MECHA, 0, 5, 2);
    GEAR* arm = sub(mecha, GG_MODULE, GS_ARM, 5);
    SETSATT(arm, "NAME_RENAME <Lefty>");
    // The match ignores case.
    EXPECT_EQ(SEEKGEARBYNAME(root.root->SUBCOM, "lefty"), arm) << "by the name the player gave";
    EXPECT_EQ(SEEKGEARBYNAME(root.root->SUBCOM, "ARM"), nullptr) << "the generic name is replaced";
    GEAR* decoy = sub(root, GG_PROP, 0, 5);
    SETSATT(decoy, "NAME <Lefty>");
    EXPECT_EQ(SEEKGEARBYNAME(root.root->SUBCOM, "Lefty"), decoy)
        << "a later NAME wins over a deeper find";
    EXPECT_EQ(SEEKGEARBYNAME(root.root->SUBCOM, "nobody"), nullptr);

    SETSATT(mecha, "DESIG <MK-2>");
    GEAR* other = sub(root, GG_MECHA, 0, 5, 2);
    SETSATT(other, "DESIG_I18N <MK-2>");
    // Both mechas carry the same text, but the later one, which has it only as DESIG_I18N, does
    // not displace the one with a plain DESIG.
    EXPECT_EQ(SEEKGEARBYDESIG(root.root->SUBCOM, "mk-2"), mecha);

    SETNATT(mecha, 7, 0, 12);
    SETNATT(decoy, 7, 0, 12);
    SETNATT(arm, 7, 0, 12);
    SETNATT(arm, 7, 1, 40);
    // Three gears carry this tag: two at the top level and the arm one level below. The arm loses
    // for its depth and the mecha for coming earlier.
    EXPECT_EQ(SEEKGEARBYIDTAG(root.root->SUBCOM, 7, 0, 12), decoy)
        << "the last sibling at the highest level";
    EXPECT_EQ(SEEKGEARBYIDTAG(root.root->SUBCOM, 7, 1, 40), arm);
    EXPECT_EQ(MAXIDTAG(root.root->SUBCOM, 7, 1), 40);
    // 1 is the answer when no gear carries the tag, and also for an empty list.
    EXPECT_EQ(MAXIDTAG(root.root->SUBCOM, 7, 3), 1);
    EXPECT_EQ(MAXIDTAG(nullptr, 7, 3), 1);
}

TEST(SeekByLabel, DebugBuildsCountEveryMatch) {
    // The build information is global, so it is kept here and put back before the test ends.
    const BuildInfo saved = build_info();
    BuildInfo debug = saved;
    debug.flavour = Flavour::Debug;
    set_build_info(debug);
    std::vector<std::string> lines;
    // The observer holds lines by reference, so it has to be removed before the vector goes out of
    // scope.
    set_report_observer([&](const std::string& l) {
        if (l.find("SeekGear") != std::string::npos) lines.push_back(l);
    });
    Tree root(GG_SCENE, 0, 0);
    GEAR* first = sub(root, GG_PROP, 0, 5);
    SETSATT(first, "NAME <Crate>");
    SETSATT(sub(first, GG_SWAG, 0, 1), "NAME <crate>");
    // The crate inside also matches, as case is ignored. The count of 2 is reported, but the outer
    // crate is still returned.
    EXPECT_EQ(SEEKGEARBYNAME(root.root->SUBCOM, "CRATE"), first)
        << "counting leaves the result alone";
    SETNATT(first, 7, 0, 3);
    SETNATT(sub(root, GG_PROP, 0, 5), 7, 0, 3);
    SEEKGEARBYIDTAG(root.root->SUBCOM, 7, 0, 3);
    // Both globals are restored before the ASSERT, which leaves the function when it fails and
    // would otherwise carry the debug setting into later tests.
    set_report_observer(nullptr);
    set_build_info(saved);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "NOTICE: SeekGearByName(CRATE) found:2.");
    // A tag found twice is reported as an error, whereas a repeated name only earns a notice.
    EXPECT_EQ(lines[1], "ERROR: SeekGearByIDTag( G:7, S:0, V:3 ) found:2.");
}

TEST(SeekByKind, LevelsAndSubtrees) {
    Tree root(GG_SCENE, 0, 0);
    GEAR* mecha = sub(root, GG_MECHA, 0, 5, 2);
    GEAR* body = sub(mecha, GG_MODULE, GS_BODY, 5);
    GEAR* carried = inv(mecha, GG_WEAPON, GS_MELEE, 3);
    GEAR* prop = sub(root, GG_PROP, 0, 5);
    EXPECT_EQ(SEEKCURRENTLEVELGEAR(root.root->SUBCOM, GG_PROP, 0), prop);
    // This search stays on the level it is given: the body module is one step down and is not
    // found. SEEKGEARBYG below does descend, and looks into inventories too.
    EXPECT_EQ(SEEKCURRENTLEVELGEAR(root.root->SUBCOM, GG_MODULE, GS_BODY), nullptr);
    EXPECT_EQ(SEEKGEARBYG(root.root->SUBCOM, GG_MODULE), body);
    EXPECT_EQ(SEEKGEARBYG(root.root->SUBCOM, GG_WEAPON), carried);
    EXPECT_EQ(SEEKSUBSBYG(root.root->SUBCOM, GG_MODULE), body);
    EXPECT_EQ(SEEKSUBSBYG(root.root->SUBCOM, GG_WEAPON), nullptr)
        << "the chain's own inventories are not searched";
    EXPECT_EQ(SEEKSUBSBYG(root.root->SUBCOM, GG_PROP), prop);
}

// A rested character with all statistics at 10.
struct Rested {
    Tree pc{GG_CHARACTER, 0, 0};
    // The loop below makes a new one for each case, so no condition carries over to the next.
    Rested() { stats(pc, {10, 10, 10, 10, 10, 10, 10, 10}); }
    // Equipment of the given mass in the inventory.
    void carry(int mass) { SETNATT(inv(pc, GG_SWAG, 0, 1), NAG_GEAROPS, NAS_MASSADJUST, mass - 1); }
};

TEST(EffectiveStats, Conditions) {
    struct Case {
        const char* what;
        int carried, hunger, morale, stamina_down, mental_down;
        int stat, expected;
    };
    // Encumbrance 3 costs Speed 3 points, Reflexes 1 and Body none, and hunger of 86 takes 1 more,
    // so Speed ends at 10 - 3 - 1 = 6. Hunger of 78 is still free. One empty pool costs 1, both
    // together 3. Morale damage of 31 costs a point, but good morale of -31 gives nothing yet; at
    // -91 it gives 1.
    const Case cases[] = {
        {"rested", 0, 0, 0, 0, 0, STAT_SPEED, 10},
        {"encumbrance 3 on Speed", 48, 0, 0, 0, 0, STAT_SPEED, 7},
        {"encumbrance 3 on Reflexes", 48, 0, 0, 0, 0, STAT_REFLEXES, 9},
        {"encumbrance 3 on Body", 48, 0, 0, 0, 0, STAT_BODY, 10},
        {"encumbered and hungry", 48, 86, 0, 0, 0, STAT_SPEED, 6},
        {"hungry Ego", 0, 86, 0, 0, 0, STAT_EGO, 9},
        {"just peckish", 0, 78, 0, 0, 0, STAT_EGO, 10},
        {"one pool empty", 0, 0, 0, 99, 0, STAT_CRAFT, 9},
        {"both pools empty", 0, 0, 0, 99, 99, STAT_CRAFT, 7},
        {"low morale", 0, 0, 31, 0, 0, STAT_CRAFT, 9},
        {"high morale", 0, 0, -31, 0, 0, STAT_EGO, 10},
        {"very high morale", 0, 0, -91, 0, 0, STAT_EGO, 11},
    };
    for (const Case& c : cases) {
        Rested r;
        // carry subtracts 1 from the mass because the item it adds has a weight of its own.
        if (c.carried) r.carry(c.carried);
        SETNATT(r.pc, NAG_CONDITION, NAS_HUNGER, c.hunger);
        SETNATT(r.pc, NAG_CONDITION, NAS_MORALEDAMAGE, c.morale);
        SETNATT(r.pc, NAG_CONDITION, NAS_STAMINADOWN, c.stamina_down);
        SETNATT(r.pc, NAG_CONDITION, NAS_MENTALDOWN, c.mental_down);
        EXPECT_EQ(CSTAT(r.pc, c.stat), c.expected) << c.what;
    }
}

TEST(EffectiveStats, ModifiersStatusEffectsAndFloor) {
    Tree mecha(GG_MECHA, 0, 5, 2);
    // This modifier belongs to the mecha, not the pilot, and has to reach the pilot through the
    // cockpit.
    GEAR* implant = sub(mecha, GG_MODIFIER, GS_STATMODIFIER, 0);
    implant->STAT[STAT_PERCEPTION] = 2;
    GEAR* cockpit = sub(sub(mecha, GG_MODULE, GS_BODY, 5), GG_COCKPIT, 0, 0);
    GEAR* pilot = stats(sub(cockpit, GG_CHARACTER, 0, 0, 0), {10, 10, 10, 10, 10, 10, 10, 10});
    // Perception is the fourth statistic, so only it is raised: 10 + 3 from this one and 2 from
    // the mecha's make 15.
    stats(sub(pilot, GG_MODIFIER, GS_STATMODIFIER, 0), {0, 0, 0, 3});
    EXPECT_EQ(CSTAT(pilot, STAT_PERCEPTION), 15) << "own and the mecha's modifiers";
    SETNATT(pilot, NAG_STATUSEFFECT, 21, -1); // half-blinded
    // The effect takes 7 from Perception, 15 to 8, and at the same time lifts Ego from 10 to 12.
    EXPECT_EQ(CSTAT(pilot, STAT_PERCEPTION), 8);
    EXPECT_EQ(CSTAT(pilot, STAT_EGO), 12);
    SETNATT(pilot, NAG_STATUSEFFECT, 14, 5);
    // The number has no entry in the table of effects, so it must be passed over without reading
    // beyond the end.
    SETNATT(pilot, NAG_STATUSEFFECT, 40, 5); // no such effect
    EXPECT_EQ(CSTAT(pilot, STAT_CHARM), 3);
    // With the same effects a Charm of 10 fell to 3. From 2 the sum would be negative, and the
    // floor holds it at 1.
    pilot->STAT[STAT_CHARM] = 2;
    EXPECT_EQ(CSTAT(pilot, STAT_CHARM), 1) << "never below 1";
    // Statistics run from 1 to 8, so 0 and 9 give 0, which a character's real statistic cannot be.
    // A mecha has none and gives 0 as well.
    EXPECT_EQ(CSTAT(pilot, 0), 0);
    EXPECT_EQ(CSTAT(pilot, 9), 0);
    EXPECT_EQ(CSTAT(mecha, STAT_BODY), 0);
}

} // namespace
} // namespace zk
