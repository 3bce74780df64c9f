/*
 * Small gear trees are built by hand and passed to the rules that decide what may be mounted,
 * carried, equipped or kept. The predicates take a slot and a candidate, and the candidate often
 * sits in a second Tree so that it does not count as a part already in the slot. CHECKGEARSUBS,
 * CHECKGEARRANGE and EQUIPGEAR change the tree, so their tests inspect the links afterwards.
 * Attributes and links carry over between assertions, so the order of statements within a test
 * matters.
 */
#include "rules/legality.h"

#include "rules_fixtures.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

using namespace zk::testing;

TEST(Legality, OneBodyAndTheLastOneStays) {
    Tree t;
    GEAR* mek = add(t.list, nullptr, GG_MECHA, GS_BATTROID, 5);
    GEAR* first = sub(mek, GG_MODULE, GS_BODY, 5);
    GEAR* second = sub(mek, GG_MODULE, GS_BODY, 5);
    // The name identifies the survivor by value, because the gear that CHECKGEARSUBS drops must
    // not be read through its old pointer.
    SETSATT(second->SA, "NAME <Second>");
    // The first body is refused although it is already mounted, since the second one beside it
    // uses up the single place.
    EXPECT_FALSE(MULTIPLICITYCHECK(mek, first));
    CHECKGEARSUBS(mek);
    ASSERT_NE(mek->SUBCOM, nullptr);
    EXPECT_EQ(mek->SUBCOM->NEXT, nullptr);
    EXPECT_EQ(GEARSATTVALUE(mek->SUBCOM, "NAME"), "Second");
}

TEST(Legality, Multiplicity) {
    Tree t;
    GEAR* body = add(t.list, nullptr, GG_MODULE, GS_BODY, 5);
    GEAR* arm = add(t.list, nullptr, GG_MODULE, GS_ARM, 5);
    struct Case {
        const char* what;
        GEAR* slot;
        int g, s;
        int already; // components of that kind present
        bool ok;
    };
    // The two mount rows fix the limit at two: with one present another fits, with two present the
    // third is refused.
    const Case cases[] = {
        {"second mount in a body", body, GG_HOLDER, GS_MOUNT, 1, true},
        {"third mount in a body", body, GG_HOLDER, GS_MOUNT, 2, false},
        {"second hand in an arm", arm, GG_HOLDER, GS_HAND, 1, false},
        {"second gyroscope", body, GG_SUPPORT, GS_GYRO, 1, false},
        {"gyroscope beside an engine", body, GG_SUPPORT, GS_GYRO, 0, true},
        {"any number of weapons", body, GG_WEAPON, GS_BEAMGUN, 5, true},
    };
    for (const Case& c : cases) {
        Tree items;
        for (int i = 0; i < c.already; ++i)
            sub(c.slot, c.g, c.s, 1);
        // An engine shares the gyroscope's G but not its S, so the row with no gyroscope present
        // shows that the limit is counted per S.
        if (c.g == GG_SUPPORT) sub(c.slot, GG_SUPPORT, GS_ENGINE, 5);
        GEAR* item = add(items.list, nullptr, c.g, c.s, 1);
        EXPECT_EQ(MULTIPLICITYCHECK(c.slot, item), c.ok) << c.what;
        // The body serves several rows, so its components have to go before the next count starts.
        DISPOSEGEAR(c.slot->SUBCOM);
    }
    EXPECT_EQ(MAXIMUMINSTANCESALLOWED(nullptr, GG_MODULE, GS_BODY), 0);
    EXPECT_FALSE(MULTIPLICITYCHECK(body, nullptr));
}

TEST(Legality, CyberwareSlots) {
    Tree t;
    GEAR* pc = build_character(t);
    GEAR* eye = sub(pc, GG_MODIFIER, GS_STATMODIFIER, 0);
    SETSATT(eye->SA, "CYBERSLOT <eyes>");
    Tree loose;
    GEAR* other = add(loose.list, nullptr, GG_MODIFIER, GS_STATMODIFIER, 0);
    SETSATT(other->SA, "CYBERSLOT <EYES>");
    // Slot names are compared without regard to case, so EYES clashes with the implant already in
    // eyes.
    EXPECT_FALSE(MULTIPLICITYCHECK(pc, other));
    EXPECT_TRUE(MULTIPLICITYCHECK(pc, eye)); // it does not clash with itself
    SETSATT(other->SA, "CYBERSLOT <HEART>");
    EXPECT_TRUE(MULTIPLICITYCHECK(pc, other));

    // Cyberware can never be held.
    GEAR* hand = add(t.list, nullptr, GG_HOLDER, GS_HAND, 1);
    Tree c;
    GEAR* implant = add(c.list, nullptr, GG_WEAPON, GS_MELEE, 2);
    SETSATT(implant->SA, "TYPE <cyber claws>");
    EXPECT_FALSE(ISLEGALSLOT(hand, implant));
    EXPECT_TRUE(ISLEGALSLOT(pc, implant)); // a master may carry it
}

TEST(Legality, CarryingByScale) {
    Tree t;
    GEAR* pc = build_character(t);
    Tree items;
    GEAR* rifle = add(items.list, nullptr, GG_WEAPON, GS_BALLISTIC, 6);
    EXPECT_TRUE(ISLEGALSLOT(pc, rifle));
    // Only the scale changes between the two checks, so the refusal is about size and not about
    // the kind of item.
    rifle->SCALE = 2;
    EXPECT_FALSE(ISLEGALSLOT(pc, rifle));
    GEAR* door = add(items.list, nullptr, GG_METATERRAIN, GS_METADOOR, 5);
    // Scale 0 rules out size as the cause: the door is refused to a character for its kind, while
    // a scene accepts it.
    door->SCALE = 0;
    EXPECT_FALSE(ISLEGALSLOT(pc, door));
    GEAR* scene = add(t.list, nullptr, GG_SCENE, 0, 0);
    EXPECT_TRUE(ISLEGALSLOT(scene, door));
    EXPECT_TRUE(ISLEGALSUBCOM(scene, door));
    EXPECT_FALSE(ISLEGALSLOT(nullptr, door));
    EXPECT_FALSE(ISLEGALSUBCOM(pc, nullptr));
    GEAR* gun = add(items.list, nullptr, GG_WEAPON, GS_BALLISTIC, 6);
    gun->SCALE = 1;
    GEAR* module = add(t.list, nullptr, GG_MODULE, GS_ARM, 5);
    EXPECT_FALSE(ISLEGALSUBCOM(module, gun)); // larger than its container
}

TEST(Legality, Installation) {
    Tree t;
    Mecha m = build_mecha(t);
    SETSATT(m.mek->SA, "TRANSFORM_CURRENT <1>");
    GEAR* arm = m.mek->SUBCOM->NEXT->NEXT; // body, head, then the first arm
    ASSERT_EQ(arm->S, GS_ARM);
    Tree items;
    GEAR* gun = add(items.list, nullptr, GG_WEAPON, GS_BEAMGUN, 5);
    gun->SCALE = 2;
    EXPECT_TRUE(CANBEINSTALLED(arm, gun));
    // The gun fitted above without a form tag; once tagged, its number must equal the mecha's, so
    // 2 against 1 fails. SETSATT with the same label replaces the old value, which lets one gun
    // run through all the cases.
    SETSATT(gun->SA, "TRANSFORM_CURRENT <2>");
    EXPECT_FALSE(CANBEINSTALLED(arm, gun));
    SETSATT(gun->SA, "TRANSFORM_CURRENT <1>");
    EXPECT_TRUE(CANBEINSTALLED(arm, gun));

    SETSATT(gun->SA, "SUBCOM_PLUG <A>");
    EXPECT_FALSE(CANBEINSTALLED(arm, gun)); // a plug needs a receptacle
    SETSATT(arm->SA, "SUBCOM_RECEPTACLE <A>");
    EXPECT_TRUE(CANBEINSTALLED(arm, gun));
    SETSATT(gun->SA, "SUBCOM_PLUG <B>");
    EXPECT_FALSE(CANBEINSTALLED(arm, gun));
    SETSATT(gun->SA, "SUBCOM_PLUG <>");
    EXPECT_FALSE(CANBEINSTALLED(arm, gun)); // a receptacle takes only its plug

    // No complexity limit: a module already full of parts still takes one more.
    Tree full;
    GEAR* leg = m.legs[1];
    for (int i = 0; i < 40; ++i)
        sub(leg, GG_SENSOR, GS_ECM, 1);
    GEAR* more = add(full.list, nullptr, GG_SENSOR, GS_ECM, 1);
    more->SCALE = 2;
    EXPECT_TRUE(CANBEINSTALLED(leg, more));

    // Modules the current form does not use.
    Tree car;
    Mecha c = build_mecha(car, GS_GROUNDCAR);
    Tree limb;
    GEAR* new_arm = add(limb.list, nullptr, GG_MODULE, GS_ARM, 5);
    new_arm->SCALE = 2;
    EXPECT_FALSE(CANBEINSTALLED(c.mek, new_arm));
    EXPECT_FALSE(CANBEINSTALLED(nullptr, new_arm));
}

// EQUIPGEAR returns what the caller is left holding: null after filling an empty hand, the
// displaced weapon after a swap, or the item itself when it is refused. A null holder also gives
// null, so null alone does not prove success.
TEST(Legality, EquipGear) {
    Tree t;
    GEAR* hand = add(t.list, nullptr, GG_HOLDER, GS_HAND, 1);
    GEAR* first = add(t.list, nullptr, GG_WEAPON, GS_MELEE, 3);
    // The weapon leaves the root list first, because EQUIPGEAR links it under the hand and it must
    // not be in two lists at once.
    DELINKGEAR(t.list, first);
    EXPECT_EQ(EQUIPGEAR(hand, first), nullptr);
    EXPECT_EQ(hand->INVCOM, first);
    EXPECT_EQ(first->PARENT, hand);

    Tree loose;
    GEAR* second = NEWGEAR(nullptr);
    second->G = GG_WEAPON;
    second->S = GS_BEAMGUN;
    second->V = 4;
    GEAR* back = EQUIPGEAR(hand, second);
    EXPECT_EQ(back, first);
    EXPECT_EQ(first->PARENT, nullptr);
    EXPECT_EQ(first->NEXT, nullptr);
    EXPECT_EQ(hand->INVCOM, second);
    // The swap leaves the first weapon without an owner, so it is handed to a tree again.
    loose.list = first;

    GEAR* shield = NEWGEAR(nullptr);
    shield->G = GG_SHIELD;
    shield->V = 3;
    EXPECT_EQ(EQUIPGEAR(hand, shield), shield); // a hand holds no shield
    EXPECT_EQ(shield->PARENT, nullptr);
    DISPOSEGEAR(shield);

    // A weapon still held by someone else is not torn out of that tree.
    GEAR* other_hand = add(t.list, nullptr, GG_HOLDER, GS_HAND, 1);
    EXPECT_EQ(EQUIPGEAR(other_hand, second), second);
    EXPECT_EQ(hand->INVCOM, second);
    EXPECT_EQ(other_hand->INVCOM, nullptr);
    EXPECT_EQ(EQUIPGEAR(nullptr, second), nullptr);
}

TEST(Legality, CheckGearRangePrunesInventories) {
    Tree t;
    GEAR* mount = add(t.list, nullptr, GG_HOLDER, GS_MOUNT, 1);
    // Two weapons compete for one mount and the later one stays, as with the two bodies in the
    // first test.
    inv(mount, GG_WEAPON, GS_BEAMGUN, 3);
    GEAR* kept = inv(mount, GG_WEAPON, GS_BEAMGUN, 4);
    CHECKGEARRANGE(mount);
    EXPECT_EQ(mount->INVCOM, kept);
    EXPECT_EQ(kept->NEXT, nullptr);

    GEAR* mount2 = add(t.list, nullptr, GG_HOLDER, GS_MOUNT, 1);
    inv(mount2, GG_WEAPON, GS_BEAMGUN, 3);
    // Hover jets are not a weapon, so they do not compete with the beam gun and both entries
    // survive.
    inv(mount2, GG_MOVESYS, GS_HOVERJETS, 2);
    CHECKGEARRANGE(mount2);
    EXPECT_EQ(NUMSIBLINGGEARS(mount2->INVCOM), 2);

    GEAR* arm = add(t.list, nullptr, GG_MODULE, GS_ARM, 5);
    inv(arm, GG_WEAPON, GS_BEAMGUN, 3);
    CHECKGEARRANGE(arm);
    EXPECT_EQ(arm->INVCOM, nullptr);

    GEAR* mek = add(t.list, nullptr, GG_MECHA, GS_BATTROID, 40);
    CHECKGEARRANGE(mek); // the kind's range check clamps the size
    EXPECT_LE(mek->V, 10);
    CHECKGEARRANGE(nullptr);
}

TEST(Legality, ExternalPartsAndDisallowTags) {
    Tree t;
    Mecha m = build_mecha(t);
    GEAR* gun = inv(m.mek->SUBCOM->NEXT->NEXT->SUBCOM, GG_WEAPON, GS_BEAMGUN, 5); // in a hand
    // The clip is a component of the gun, but the gun is in the hand's inventory, and that one
    // inventory link on the way up makes the clip external.
    GEAR* clip = sub(gun, GG_AMMO, GS_BEAMGUN, 5);
    EXPECT_TRUE(ISEXTERNALPART(m.mek, clip));
    EXPECT_FALSE(ISEXTERNALPART(m.mek, m.sensor));
    EXPECT_FALSE(ISEXTERNALPART(nullptr, clip));

    struct Case {
        const char* label;
        bool (*check)(GEAR*);
    };
    const Case cases[] = {{TAG_DISALLOWSELLING, CHECKALONGPATH_DISALLOWSELLING},
                          {TAG_DISALLOWDROPPING, CHECKALONGPATH_DISALLOWDROPPING},
                          {TAG_DISALLOWTRANSFERING, CHECKALONGPATH_DISALLOWTRANSFERING}};
    for (const Case& c : cases) {
        EXPECT_FALSE(c.check(m.mek)) << c.label;
        SETSATT(clip->SA, std::string(c.label) + " <1>");
        EXPECT_TRUE(c.check(m.mek)) << c.label;     // found anywhere below
        EXPECT_FALSE(c.check(m.sensor)) << c.label; // the parents are not searched
        SETSATT(clip->SA, std::string(c.label) + " <>");
        EXPECT_FALSE(c.check(nullptr));
    }
}

} // namespace
} // namespace zk
