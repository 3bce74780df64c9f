/*
 * Checks the reader of script values by handing it short expressions and comparing the number that
 * comes back. The fixture puts a prop in the scene's inventory and passes it as the source gear,
 * but bare attribute words read GRABBED_GEAR, so tests that use them set that global first. Macros
 * are added to VALUE_MACROS and then used like built-in words. Bad input is judged by the returned
 * 0 and by the recorded message lines.
 */
#include "story/values.h"

#include "rules/pilots.h"
#include "story/grab.h"
#include "story_fixture.h"

namespace zk {
namespace {

using testing::character;
using testing::make;
using testing::StoryTest;

class Values : public StoryTest {
  protected:
    GEAR* src = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        src = make(scene->INVCOM, scene, GG_PROP, 0, {"NAME <Counter>"});
    }
    int32_t value(const std::string& text) {
        // SCRIPTVALUE takes its text by reference and cuts off what it has read, so it gets a copy
        // it may consume.
        std::string e = text;
        return SCRIPTVALUE(e, gb, src);
    }
};

TEST_F(Values, Expressions) {
    GRABBED_GEAR = src;
    SETNATT(src, 1, 2, 7);
    src->STAT[3] = 4;
    gb->COMTIME = 86400;
    gb->MAP(3, 4).TERR = 9;
    struct Case {
        const char* text;
        int32_t want;
    };
    // NEXTDAY gives 172800 for a clock at exactly 86400, so a midnight belongs to the day it
    // starts. The product of 100000 and 100000 stops at the 32-bit maximum instead of wrapping.
    // THREAT 500 is worked out as if it were 300: 2250000 - 555000 + 39000 = 1734000.
    const Case cases[] = {
        {"42", 42},
        {"-GNATT 1 2", -7},
        {"- 5", -5},
        {"-5", -5},
        {"GSTAT 3", 4},
        {"GSTAT 9", 0},
        {"WMTHREAT 1", 2},
        {"WMTHREAT 9", 4},
        {"THREAT 41 1", 5175},
        {"THREAT 42 1", 5400},
        {"THREAT 500 1", 300 * 300 * 25 - 1850 * 300 + 39000},
        {"* 3 -4", -12},
        {"* 100000 100000", 2147483647},
        {"REWARD 1000 50", 100},
        {"FXPNEEDED 3", 20},
        {"MAPTILE 3 4", 9},
        {"MAPTILE 51 4", 0},
        {"COMTIME", 86400},
        {"NEXTDAY", 172800},
        {"D0", 1},
        {"D-3", 1},
        {"D1", 1},
        {"0", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(c.text), c.want) << c.text;
    EXPECT_TRUE(messages().empty()) << fe.transcript_text();
}

TEST_F(Values, UnreadableWordsWarn) {
    EXPECT_EQ(value("XYZ"), 0);
    EXPECT_TRUE(shown("WARNING: Script value XYZ in Counter"));
}

TEST_F(Values, DiceStayInRange) {
    SETNATT(src, 0, 1, 3);
    bool seen[7] = {};
    for (int i = 0; i < 300; ++i) {
        const int32_t d6 = value("D6");
        // The range checks are ASSERTs because d6 then indexes seen, whose slot 0 stays unused.
        ASSERT_GE(d6, 1);
        ASSERT_LE(d6, 6);
        seen[d6] = true;
        GRABBED_GEAR = src;
        const int32_t dv = value("D GNATT 0 1");
        ASSERT_GE(dv, 1);
        ASSERT_LE(dv, 3);
    }
    for (int f = 1; f <= 6; ++f)
        EXPECT_TRUE(seen[f]) << f;
}

TEST_F(Values, GrabInsideAValueLastsOnlyForIt) {
    GEAR* npc = character(gb->MEKS, 2, 5, "Marit");
    SETNATT(npc, 0, 1, 33);
    GRABBED_GEAR = src;
    // One string holds two expressions. The first read takes GRABNPC 5 GNATT 0 1 and gets 33 from
    // the character; the second reads the leftover GNATT 0 1 from the restored source, which has
    // no such attribute.
    std::string e = "GRABNPC 5 GNATT 0 1 GNATT 0 1";
    EXPECT_EQ(SCRIPTVALUE(e, gb, src), 33);
    EXPECT_EQ(GRABBED_GEAR, src);
    EXPECT_EQ(SCRIPTVALUE(e, gb, src), 0) << "read with the source again";
    EXPECT_EQ(OLD_GRABBED_GEAR_STACKLEVEL, 0);
}

TEST_F(Values, MacroParametersAreWholeExpressions) {
    STORESATT(VALUE_MACROS, "SQ <* ? !>");
    std::string e = "GNATT 1 2 PRINT 3";
    // The parameter is cut as a whole expression, GNATT 1 2, and put in at both marks, while PRINT
    // 3 stays behind as the rest of the script.
    INITIATEMACRO(e, "* ? !");
    EXPECT_EQ(e, " * GNATT 1 2 GNATT 1 2  PRINT 3");
    GRABBED_GEAR = src;
    SETNATT(src, 1, 2, 6);
    EXPECT_EQ(value("SQ GNATT 1 2"), 36);
    EXPECT_EQ(value("SQ -3"), 9);
    EXPECT_EQ(value("SQ SQ 2"), 16) << "a macro parameter takes as many as the macro asks";
}

TEST_F(Values, OneLetterMacrosWorkAsPrefixes) {
    // The macro grabs the source itself, so the test sets no GRABBED_GEAR and expects it to be
    // null afterwards.
    STORESATT(VALUE_MACROS, "V <GRABSOURCE GNATT 0 ?>");
    SETNATT(src, 0, 4, 12);
    EXPECT_EQ(value("V4"), 12);
    EXPECT_EQ(value("V 4"), 12);
    EXPECT_EQ(GRABBED_GEAR, nullptr);
}

TEST_F(Values, TheShippedMacrosReadScriptVariables) {
    // GameData/asvmacro.txt, loaded at start-up.
    SETNATT(src, 0, 2, 5);
    EXPECT_EQ(value("V2"), 5);
    EXPECT_EQ(value("SQ V2"), 25);
    std::string t = "x";
    INVOKEEVENT("SETV 3 9 ADDV 3 1", gb, src, t);
    EXPECT_EQ(NATTVALUE(src, 0, 3), 10);
}

TEST_F(Values, PlayerSideCounts) {
    GEAR* pc = character(gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Pilot");
    SETNATT(pc, NAG_SKILL, 5, 4);
    GEAR* mate = character(gb->MEKS, NAV_LANCEMATETEAM, 2, "Mate");
    SETNATT(mate, NAG_SKILL, 5, 6);
    GEAR* foe = character(gb->MEKS, NAV_DEFENEMYTEAM, 3, "Foe");
    SETNATT(foe, NAG_SKILL, 5, 9);
    ASSERT_TRUE(GEARACTIVE(pc));
    // The best skill on the player's side counts: the lance mate's 6 beats the pilot's 4, and the
    // enemy's 9 is left out.
    EXPECT_EQ(value("PCSKILLVAL 5"), 6);
    EXPECT_EQ(value("PCMEKS"), 0) << "characters are not mecha";
    EXPECT_EQ(GG_LOCATEPC(gb), pc);
    SETNATT(pc, NAG_TALENT, NAS_BUSINESSSENSE, 1);
    EXPECT_EQ(value("REWARD 1000 50"), 125);
}

TEST_F(Values, SceneIdentifiers) {
    scene->S = 4;
    EXPECT_EQ(value("SCENEID"), 4);
    // A scene under INVCOM is a dynamic one, so its S of 9 must not come out as an identifier.
    GEAR* dyn = make(adv->INVCOM, adv, GG_SCENE, 9);
    gb->SCENE = dyn;
    EXPECT_EQ(value("SCENEID"), 0) << "a dynamic scene has none";
    gb->SCENE = nullptr;
    EXPECT_EQ(value("SCENEID"), 0);
    EXPECT_EQ(value("FACMEM 1"), 0);
    EXPECT_TRUE(shown("ERROR: GB^.Scene is not found at FACMEM. "));
    gb->SCENE = scene;
    EXPECT_EQ(SCENENAME(gb, 4), "Harbour");
    EXPECT_EQ(SCENENAME(gb, 2), "");
    EXPECT_EQ(SCENENAME(nullptr, 1), "XXX");
}

TEST_F(Values, FactionCounts) {
    GEAR* c1 = make(scene->INVCOM, scene, GG_CHARACTER, 0);
    SETNATT(c1, NAG_PERSONAL, NAS_FACTIONID, 3);
    GEAR* c2 = character(gb->MEKS, 2, 0, "Guard");
    SETNATT(c2, NAG_PERSONAL, NAS_FACTIONID, 3);
    SETNATT(scene, NAG_PERSONAL, NAS_FACTIONID, 3);
    EXPECT_EQ(value("FACMEM 3"), 2);
    EXPECT_EQ(value("FACSCENE 3"), 1);
    EXPECT_EQ(value("FACMEM 4"), 0);
}

TEST(ThreatPoints, Table) {
    EXPECT_EQ(CALCULATE_THREAT_POINTS(41, 1), 5175);
    EXPECT_EQ(CALCULATE_THREAT_POINTS(42, 1), 5400);
    EXPECT_EQ(CALCULATE_THREAT_POINTS(500, 1), CALCULATE_THREAT_POINTS(300, 1));
    EXPECT_EQ(CALCULATE_THREAT_POINTS(-5, 2), 100);
    EXPECT_EQ(CALCULATE_THREAT_POINTS(300, 1000000), 2147483647);
}

} // namespace
} // namespace zk
