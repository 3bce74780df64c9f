/*
 * Checks how teams resolve to friend, foe or neutral, how scenes and new team numbers are found,
 * and how triggers and attack reports are logged. SceneTest builds a map with a bare scene
 * numbered 7, and its tests add the gears they need. The AttackReport tests need no map but work
 * on globals (ATTACK_HISTORY, EFFECTS_EVENT_ORDER, SOUND_SETTINGS_SATT), so they begin by clearing
 * or loading them and undo that at the end.
 */
#include "world/attackreport.h"
#include "world/teams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

struct SceneTest : ::testing::Test {
    GAMEBOARD* gb = NEWMAP();
    SceneTest() {
        gb->SCENE = NEWGEAR(nullptr);
        gb->SCENE->G = GG_SCENE;
        gb->SCENE->S = 7;
    }
    ~SceneTest() override { DISPOSEMAP(gb); }
    // Numbers are not checked for duplicates, and the test of two gears with one number depends on
    // that.
    GEAR* team(int n) {
        GEAR* t = ADDGEAR(gb->SCENE->SUBCOM, gb->SCENE);
        t->G = GG_TEAM;
        t->S = static_cast<int16_t>(n);
        return t;
    }
    std::vector<std::string> queue() const {
        std::vector<std::string> out;
        for (SATT* s = gb->TRIG; s; s = s->NEXT)
            out.push_back(s->INFO);
        return out;
    }
};

TEST_F(SceneTest, SidesByParityWithoutTeamGears) {
    struct Case {
        int a, b;
        bool enemies, allies;
    };
    // Equal parity means allies (2 and 4), unequal parity enemies (1 and 2). Team 0 is neutral to
    // others and allied to itself. Neutral shows only as both answers false, so each pair is put
    // to both functions.
    const Case cases[] = {{2, 4, false, true},  {1, 2, true, false},  {0, 5, false, false},
                          {5, 0, false, false}, {-3, 1, false, true}, {-3, 2, true, false},
                          {2, -3, true, false}, {0, 0, false, true},  {-5, 2, true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(AREENEMIES(gb, c.a, c.b), c.enemies) << c.a << " vs " << c.b;
        EXPECT_EQ(AREALLIES(gb, c.a, c.b), c.allies) << c.a << " vs " << c.b;
    }
}

TEST_F(SceneTest, TeamGearDecidesItsOwnSideOnly) {
    GEAR* t1 = team(1);
    EXPECT_FALSE(AREENEMIES(gb, 1, 2)) << "a team gear without a reaction is neutral";
    EXPECT_TRUE(AREENEMIES(gb, 2, 1)) << "team 2 has no gear: parity";
    SETNATT(t1, NAG_SIDEREACTION, 2, NAV_AREENEMIES);
    EXPECT_TRUE(AREENEMIES(gb, -3, 2)) << "lancemates take team 1's gear";
    SETNATT(t1, NAG_SIDEREACTION, 3, NAV_AREALLIES);
    EXPECT_TRUE(AREALLIES(gb, 1, 3));
    // When two gears share a number, the last one counts.
    GEAR* again = team(1);
    EXPECT_EQ(LOCATETEAM(gb, 1), again);
    // The newer gear holds no reactions, so team 1 turns neutral to 2 although t1 still says
    // enemy.
    EXPECT_FALSE(AREENEMIES(gb, 1, 2));
    SETNATT(again, NAG_SIDEREACTION, 2, NAV_AREENEMIES);
    // Clears team 2 even from t1, which LOCATETEAM no longer returns; the reaction to team 3
    // stays.
    FORGETTEAM(gb->SCENE, 2);
    EXPECT_EQ(NATTVALUE(t1, NAG_SIDEREACTION, 2), 0);
    EXPECT_EQ(NATTVALUE(t1, NAG_SIDEREACTION, 3), NAV_AREALLIES);
    EXPECT_EQ(LOCATETEAM(static_cast<GAMEBOARD*>(nullptr), 1), nullptr);
}

TEST_F(SceneTest, NewTeamNumbersAndScenes) {
    team(4);
    GEAR* item = ADDGEAR(gb->SCENE->INVCOM, gb->SCENE);
    GEAR* inside = NEWGEAR(item);
    INSERTINVCOM(item, inside);
    SETNATT(inside, NAG_LOCATION, NAS_TEAM, 9);
    // One above the highest number in use: the team gear gives 4, but a gear nested inside an
    // inventory item belongs to team 9.
    EXPECT_EQ(NEWTEAMID(gb->SCENE), 10);
    EXPECT_EQ(NEWTEAMID(nullptr), 0);

    GEAR* mek = ADDGEAR(gb->MEKS, nullptr);
    GEAR* part = NEWGEAR(mek);
    INSERTSUBCOM(mek, part);
    EXPECT_EQ(FINDGEARSCENE(part, gb), 7) << "a gear on the board is in the board's scene";
    EXPECT_EQ(FINDGEARSCENE(inside, gb), 7) << "inside the scene gear itself";
    GEAR* loose = NEWGEAR(nullptr);
    EXPECT_EQ(FINDGEARSCENE(loose, gb), 0);
    DISPOSEGEAR(loose);

    // Scenes of the adventure: the last live one with the number.
    GEAR* adventure = NEWGEAR(nullptr);
    adventure->G = GG_ADVENTURE;
    GEAR* scene = gb->SCENE;
    INSERTSUBCOM(adventure, scene);
    GEAR* other = NEWGEAR(adventure);
    INSERTSUBCOM(adventure, other);
    other->G = GG_SCENE;
    other->S = 3;
    EXPECT_EQ(FINDACTUALSCENE(gb, 3), other);
    EXPECT_EQ(FINDACTUALSCENE(gb, 7), scene);
    MARK_GG_DISPOSEGEAR(other);
    EXPECT_EQ(FINDACTUALSCENE(gb, 3), nullptr);
    // The scene must leave the tree before the adventure is freed, or it would be freed with it
    // while gb still points to it.
    DELINKGEAR(adventure->SUBCOM, scene);
    DISPOSEGEAR(adventure);
    gb->SCENE = scene;
}

TEST_F(SceneTest, TriggersQueueInOrder) {
    SETTRIGGER(gb, "NU2");
    SETTRIGGER(gb, "NU2");
    // Repeats are kept, and a text of 300 characters is cut to 255.
    SETTRIGGER(gb, std::string(300, 'x'));
    ASSERT_EQ(queue().size(), 3u);
    EXPECT_EQ(queue()[0], "NU2");
    EXPECT_EQ(queue()[1], "NU2");
    EXPECT_EQ(queue()[2].size(), 255u);
    SETTRIGGER(nullptr, "NU1"); // no board: nothing, no crash
}

TEST(AttackReport, LinesCountPerStep) {
    CLEARATTACKHISTORY();
    RECORDANNOUNCEMENT("one");
    RECORDANNOUNCEMENT("two");
    // A new step restarts the line count, so the next label is ANNOUNCE_1_1 and not ANNOUNCE_1_3.
    EFFECTS_EVENT_ORDER = 1;
    RECORDANNOUNCEMENT("three");
    EFFECTS_EVENT_ORDER = 10;
    RECORDANNOUNCEMENT("four");
    // Animations have their own count per step: ANIM_10_1 follows ANNOUNCE_10_1.
    ADD_SHOT_PRECISELY(nullptr, 3, 4, 0, 7, 9, 2, "flash");
    ADD_POINT_ANIMATION(7, 9, 2, GS_DODGE, "");
    // The sound goes to a separate list under ANNOUNCE_10_1, the label of the step's announcement
    // and not of the animations after it.
    RECORD_SOUNDEFFECT("boom.wav");
    std::vector<std::string> lines;
    for (SATT* s = ATTACK_HISTORY; s; s = s->NEXT)
        lines.push_back(s->INFO);
    const std::vector<std::string> want = {"ANNOUNCE_0_1 <one>",
                                           "ANNOUNCE_0_2 <two>",
                                           "ANNOUNCE_1_1 <three>",
                                           "ANNOUNCE_10_1 <four>",
                                           "ANIM_10_1 <1 3 4 0 7 9 2 SDL_POINTANIMATION flash>",
                                           "ANIM_10_2 <5 7 9 2>"};
    EXPECT_EQ(lines, want);
    EXPECT_EQ(SATTVALUE(ATTACK_SOUNDEFFECT_HISTORY, "ANNOUNCE_10_1"), "boom.wav");
    CLEARATTACKHISTORY();
    EXPECT_EQ(ATTACK_HISTORY, nullptr);
    EXPECT_EQ(EFFECTS_EVENT_ORDER, 0);
}

TEST(AttackReport, SoundLabelsByKind) {
    se_init();
    GEAR* gun = NEWGEAR(nullptr);
    gun->G = GG_WEAPON;
    gun->S = 2;
    EXPECT_EQ(GETNAME_SOUNDEFFECT("Fire", gun),
              SATTVALUE(SOUND_SETTINGS_SATT, "DefaultSE_Fire_Weapon_Ballistic"));
    // Guards the check above, which would also pass if both lookups came back empty.
    EXPECT_FALSE(GETNAME_SOUNDEFFECT("Fire", gun).empty());
    // A gear's own SoundEffect_ entry wins over the default.
    SETSATT(gun, "SoundEffect_Fire <own.wav>");
    EXPECT_EQ(GETNAME_SOUNDEFFECT("Fire", gun), "own.wav");
    gun->G = GG_METATERRAIN; // no kind word: the bare type key
    EXPECT_EQ(GETNAME_SOUNDEFFECT("Destroyed", gun),
              SATTVALUE(SOUND_SETTINGS_SATT, "DefaultSE_Destroyed"));
    EXPECT_EQ(GETNAME_SOUNDEFFECT("NoSuchType", nullptr), "");
    DISPOSEGEAR(gun);
    se_fini();
}

} // namespace
} // namespace zk
