// Reaction scores, faction relations and the shared plot and faction lookups.
#include "story/identifiers.h"
#include "story/reaction.h"

#include "rules/ruledefs.h"
#include "story_fixture.h"

namespace zk {
namespace {

using testing::character;
using testing::make;
using testing::StoryTest;

// Both characters stand on the same board. The npc's id, 20, is what the tests use as the key for
// stored reactions on the pc and as the element value in plots.
struct Reaction : StoryTest {
    GEAR* pc = nullptr;
    GEAR* npc = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        pc = character(gb->MEKS, NAV_DEFPLAYERTEAM, 1, "Hero");
        npc = character(gb->MEKS, 2, 20, "Clerk");
    }
    // Personality traits are stored under negated indexes, so callers pass the plain trait number:
    // trait(pc, 1, -30) writes index -1.
    void trait(GEAR* g, int t, int v) { SETNATT(g, NAG_CHARDESCRIPTION, -t, v); }
};

TEST_F(Reaction, StoredReactionIsWrittenBackWithinItsBounds) {
    // Reading a reaction also repairs it: a stored 31000 is 30000 on the pc after the call, while
    // 500 is left as it was. The null scene shows that this needs no adventure.
    for (auto [stored, kept] : {std::pair{31000, 30000}, {-31000, -30000}, {500, 500}}) {
        SETNATT(pc, NAG_REACTIONSCORE, 20, stored);
        REACTIONSCORE(nullptr, pc, npc);
        EXPECT_EQ(NATTVALUE(pc, NAG_REACTIONSCORE, 20), kept) << stored;
    }
    EXPECT_EQ(REACTIONSCORE(nullptr, pc, nullptr), 0);
    // This comes last because the npc is marked for disposal from here on; such a gear scores 0,
    // just as a null one does.
    MARK_GG_DISPOSEGEAR(npc);
    EXPECT_EQ(REACTIONSCORE(scene, pc, npc), 0);
}

// Only statistic 1 varies, and the gap is pc minus npc. Gaps of +3 and +8 add nothing to the 7, +2
// and -8 add one to make 8, and +9 and -9 take one off to make 6.
TEST_F(Reaction, StatisticDifferences) {
    // Seven equal statistics give +7; no skills.
    struct Case {
        int pc_stat, npc_stat, want;
    } cases[] = {{13, 10, 7}, {18, 10, 7}, {12, 10, 8}, {2, 10, 8}, {1, 10, 6}, {19, 10, 6}};
    for (const Case& c : cases) {
        pc->STAT[1] = static_cast<int16_t>(c.pc_stat);
        npc->STAT[1] = static_cast<int16_t>(c.npc_stat);
        EXPECT_EQ(GENERALCOMPATABILITY(pc, npc), c.want) << c.pc_stat << " vs " << c.npc_stat;
    }
    // A mecha is no character, so the result is 0 and not a sum over its statistics.
    GEAR* mek = make(gb->MEKS, nullptr, GG_MECHA, 0);
    EXPECT_EQ(GENERALCOMPATABILITY(pc, mek), 0);
}

TEST_F(Reaction, SharedSkills) {
    // The 8 in the check is the score of eight equal statistics; WANT is what skill 7 adds to it.
    // The lower of the two levels decides: 6 beside 20 pays 2, the same as 10 beside 11, and a
    // skill that one side lacks pays nothing.
    struct Case {
        int a, b, want;
    } cases[] = {{11, 11, 3}, {11, 10, 2}, {6, 20, 2}, {1, 5, 1}, {0, 20, 0}};
    for (const Case& c : cases) {
        SETNATT(pc, NAG_SKILL, 7, c.a);
        SETNATT(npc, NAG_SKILL, 7, c.b);
        EXPECT_EQ(GENERALCOMPATABILITY(pc, npc), 8 + c.want) << c.a << " " << c.b;
    }
}

TEST_F(Reaction, PersonalityTerms) {
    // A is the pc's value and B the npc's. Trait 1 at -30 costs half of itself, 15, whatever the
    // npc has, but -10 escapes that loss. Trait 6 gives a tenth of the pc's value with the
    // fraction dropped, so 25 gives 2. For trait 2, strong values of the same sign give 3 and
    // opposite ones cost 5, while a pc value of 10 is too weak to count.
    struct Case {
        int t, a, b, want;
    } cases[] = {
        {1, -30, 0, -15}, {1, -30, -50, -15}, {1, -10, -40, 1}, {6, 25, 0, 2},   {6, -25, 50, -2},
        {2, 35, 20, 3},   {2, -35, -20, 3},   {2, 35, -20, -5}, {2, 10, -50, 0}, {3, 40, 0, 0},
    };
    for (const Case& c : cases) {
        // Clears the seven traits on both sides before each row. Otherwise the -30 of an early row
        // would go on costing 15 in the later ones.
        for (int t = 1; t <= 7; ++t) {
            trait(pc, t, 0);
            trait(npc, t, 0);
        }
        trait(pc, c.t, c.a);
        trait(npc, c.t, c.b);
        EXPECT_EQ(PERSONALITYCOMPATABILITY(pc, npc), c.want) << c.t << " " << c.a << " " << c.b;
    }
}

TEST_F(Reaction, HeroicCowardLosesAgainAgainstTheFactionGear) {
    GEAR* fac = make(adv->INVCOM, adv, GG_FACTION, 4, {"NAME <Guild>"});
    // The npc points to its faction by number, and that number has to match the 4 given to the
    // faction gear for the lookup to reach it.
    SETNATT(npc, NAG_PERSONAL, NAS_FACTIONID, 4);
    trait(pc, 1, -30);
    EXPECT_EQ(FACTIONCOMPATABILITY(scene, pc, npc), -15);
    EXPECT_EQ(SEEKFACTION(scene, 4), fac);
    // A far lower trait shows the lower bound: the score stops at MINFACTIONSCORE.
    trait(pc, 1, -200);
    EXPECT_EQ(FACTIONCOMPATABILITY(scene, pc, npc), MINFACTIONSCORE);
}

TEST_F(Reaction, FactionScores) {
    GEAR* f3 = make(adv->INVCOM, adv, GG_FACTION, 3, {"NAME <Dockers>"});
    // A faction keeps its scores under the other faction's number. The entry for itself is a
    // decoy: the -40 must lose to the fixed bonus.
    SETNATT(f3, NAG_FACTIONSCORE, 3, -40);
    SETNATT(f3, NAG_FACTIONSCORE, 5, -7);
    EXPECT_EQ(FACTIONSCORE(scene, 3, 3), SAME_FACTION_BONUS) << "however it scores itself";
    EXPECT_EQ(FACTIONSCORE(scene, 3, 5), -7);
    // Scores run one way. Faction 3 holds -7 for 5, but asking from 5's side finds no gear to read
    // and gives 0.
    EXPECT_EQ(FACTIONSCORE(scene, 5, 3), 0) << "no faction gear";
    EXPECT_EQ(FACTIONSCORE(scene, 0, 3), 0);
    EXPECT_EQ(FACTIONSCORE(nullptr, 3, 5), 0);
    // A faction deep in the tree is found too.
    GEAR* f9 = make(scene->SUBCOM, scene, GG_FACTION, 9);
    EXPECT_EQ(SEEKFACTION(scene, 9), f9);
    EXPECT_EQ(SEEKFACTION(scene, 0), nullptr);
    // A faction gear answers with its own number, whereas a character answers with the faction id
    // stored among its personal attributes.
    EXPECT_EQ(GETFACTIONID(f9), 9);
    SETNATT(npc, NAG_PERSONAL, NAS_FACTIONID, 3);
    EXPECT_EQ(GETFACTIONID(npc), 3);
}

TEST_F(Reaction, TalentAndArchEnemy) {
    // General compatibility alone is 8 (equal statistics); the stored part sets the rest.
    struct Case {
        int stored;
        bool talent, enemy;
        int want;
    } cases[] = {
        {-200, true, false, 0},     {200, true, false, 110}, {200, true, true, 110},
        {32, false, true, 0},       {2, false, true, -15},   {-200, false, true, -125},
        {-200, false, false, -100},
    };
    for (const Case& c : cases) {
        // The three attributes are rewritten for each row, zeros included, so no talent or enmity
        // carries over from the row before.
        SETNATT(pc, NAG_REACTIONSCORE, 20, c.stored);
        SETNATT(pc, NAG_TALENT, NAS_BISHOUNEN, c.talent ? 1 : 0);
        SETNATT(npc, NAG_RELATIONSHIP, 0, c.enemy ? NAV_ARCHENEMY : 0);
        EXPECT_EQ(REACTIONSCORE(scene, pc, npc), c.want) << c.stored << " " << c.talent;
    }
}

TEST_F(Reaction, OppositionHarmonyAndAttraction) {
    // Both values must be larger than 10 in size to matter. 11 with 10 is therefore neither
    // opposed nor in harmony, while -11 with -40 agree in sign and are in harmony although far
    // apart.
    struct Trait {
        int a, b;
        bool opposed, harmony;
    } traits[] = {{20, -20, true, false},
                  {20, 20, false, true},
                  {11, 10, false, false},
                  {-11, -40, false, true}};
    for (const Trait& c : traits) {
        trait(pc, 3, c.a);
        trait(npc, 3, c.b);
        EXPECT_EQ(INOPPOSITION(pc, npc, 3), c.opposed) << c.a << " " << c.b;
        EXPECT_EQ(INHARMONY(pc, npc, 3), c.harmony) << c.a << " " << c.b;
    }
    // The romance type belongs to the pc and the gender to the npc. In these rows types 1, 2 and 3
    // accept genders 0, 1 and 2 in turn; the rows with types 0 and 7 find no attraction.
    struct Romance {
        int type, gender;
        bool sexy;
    } romances[] = {{3, 2, true},  {1, 0, true},  {1, 1, false}, {2, 1, true},
                    {2, 0, false}, {0, 1, false}, {7, 0, false}};
    for (const Romance& r : romances) {
        SETNATT(pc, NAG_CHARDESCRIPTION, NAS_ROMANCETYPE, r.type);
        SETNATT(npc, NAG_CHARDESCRIPTION, NAS_GENDER, r.gender);
        EXPECT_EQ(ISSEXY(pc, npc), r.sexy) << r.type << " " << r.gender;
    }
    EXPECT_FALSE(ISSEXY(nullptr, npc));
}

TEST_F(Reaction, InactiveFactions) {
    struct Case {
        const char* type;
        bool inactive;
    } cases[] = {{"TYPE <Military InAcTiVe Rich>", true}, {"TYPE <Military>", false}, {"", false}};
    for (const Case& c : cases) {
        // Each pass adds one more faction with number 7. That does no harm, because the check is
        // given the gear itself and does not look it up by number.
        GEAR* f = make(adv->INVCOM, adv, GG_FACTION, 7);
        // The empty case leaves the gear with no TYPE at all, which counts as active.
        if (*c.type) SETSATT(f->SA, c.type);
        EXPECT_EQ(FACTIONISINACTIVE(f), c.inactive) << c.type;
    }
    EXPECT_FALSE(FACTIONISINACTIVE(nullptr));
}

TEST_F(Reaction, PlotElementsAndTheirGears) {
    // ELEMENTn gives the kind of slot n and STAT[n] the id of the thing in it. The blank and small
    // letter in slot 1, and the bare letters further down, show that only the first letter after
    // blanks counts, in either case.
    GEAR* plot = make(adv->INVCOM, adv, GG_PLOT, 0,
                      {"ELEMENT1 < c Guard>", "ELEMENT2 <Scene>", "ELEMENT3 <Faction>",
                       "ELEMENT4 <Item>", "ELEMENT5 <Character>"});
    plot->STAT[1] = 20;
    plot->STAT[2] = 1;
    plot->STAT[3] = 3;
    plot->STAT[4] = 77;
    plot->STAT[5] = 20;
    GEAR* f3 = make(adv->INVCOM, adv, GG_FACTION, 3);
    GEAR* item = make(gb->MEKS, nullptr, GG_PROP, 0);
    SETNATT(item, NAG_NARRATIVE, NAS_NID, 77);
    EXPECT_EQ(PLOTELEMENTID(plot, 'c', 20), 5) << "the last match";
    EXPECT_EQ(PLOTELEMENTID(plot, 'F', 3), 3);
    // Kind and id must match in the same slot. Id 3 is in the plot, but as a faction, so asking
    // for a scene gives 0.
    EXPECT_EQ(PLOTELEMENTID(plot, 'S', 3), 0);
    EXPECT_EQ(SEEKPLOTELEMENT(adv, plot, 1, gb), npc);
    EXPECT_EQ(SEEKPLOTELEMENT(adv, plot, 3, gb), f3);
    EXPECT_EQ(SEEKPLOTELEMENT(adv, plot, 4, gb), item);
    EXPECT_EQ(SEEKPLOTELEMENT(adv, plot, 4, nullptr), nullptr) << "item only on the board";
    // A scene is found through the adventure, so unlike the item it needs no board.
    EXPECT_EQ(SEEKPLOTELEMENT(adv, plot, 2, nullptr), scene);
    EXPECT_EQ(SEEKPLOTELEMENT(adv, plot, 6, gb), nullptr);
    EXPECT_TRUE(PLOTUSEDHERE(plot, gb));
    EXPECT_FALSE(PLOTUSEDHERE(plot, nullptr));

    // A faction in a plot does not tie it to a board; a scene does, if it is the board's own
    // scene, number 1.
    GEAR* factions_only = make(adv->INVCOM, adv, GG_PLOT, 0, {"ELEMENT1 <F>", "ELEMENT2 <F>"});
    factions_only->STAT[1] = 3;
    EXPECT_FALSE(PLOTUSEDHERE(factions_only, gb));
    GEAR* scene_only = make(adv->INVCOM, adv, GG_PLOT, 0, {"ELEMENT1 <S>"});
    scene_only->STAT[1] = 1;
    EXPECT_TRUE(PLOTUSEDHERE(scene_only, gb));
    scene_only->STAT[1] = 2;
    EXPECT_FALSE(PLOTUSEDHERE(scene_only, gb));
}

TEST_F(Reaction, PlotsAndStoriesThatUseACharacter) {
    GEAR* story = make(adv->INVCOM, adv, GG_STORY, 0, {"ELEMENT2 <C>"});
    story->STAT[2] = 20;
    GEAR* inner = make(story->INVCOM, story, GG_PLOT, 0, {"ELEMENT1 <C>"});
    inner->STAT[1] = 20;
    EXPECT_EQ(FINDPERSONAPLOT(adv, 20), inner) << "searched inside the story";
    EXPECT_EQ(FINDPERSONASTORY(adv, 20), nullptr) << "the story has no persona for it";
    // The persona carries the slot number, 2 for ELEMENT2, and not the character's id 20. Without
    // it the story names the character but is not returned.
    GEAR* persona = make(story->SUBCOM, story, GG_PERSONA, 2);
    EXPECT_EQ(FINDPERSONASTORY(adv, 20), story);
    EXPECT_EQ(FINDMETAPERSONA(story, 2), persona);
    EXPECT_EQ(FINDPERSONAPLOT(scene, 20), inner) << "any gear of the adventure will do";
    // Marking the story is enough to hide the plot nested inside it.
    MARK_GG_DISPOSEGEAR(story);
    EXPECT_EQ(FINDPERSONAPLOT(adv, 20), nullptr);
}

TEST_F(Reaction, LanceMatePoints) {
    GEAR* mate = character(gb->MEKS, NAV_LANCEMATETEAM, 0, "Pet");
    const int16_t one = LANCEMATESPRESENT(gb);
    // The same mate is worth one point more once it has a character id. The later 0 shows that the
    // pc and the npc on this board add nothing.
    SETNATT(mate, NAG_PERSONAL, NAS_CID, 33);
    const int16_t two = LANCEMATESPRESENT(gb);
    EXPECT_EQ(two - one, 1);
    MARK_GG_DISPOSEGEAR(mate);
    EXPECT_EQ(LANCEMATESPRESENT(gb), 0);
    EXPECT_EQ(LANCEMATESPRESENT(nullptr), 0);
}

TEST_F(Reaction, CharacterByKeyword) {
    EXPECT_EQ(FINDNPCBYKEYWORD(gb, "MECHANIC"), nullptr);
    SETSATT(npc->SA, "JOB <Dock Mechanic>");
    EXPECT_EQ(FINDNPCBYKEYWORD(gb, "mechanic"), npc);
    // The persona belongs to the npc through number 20. The next search word takes the end of
    // "Dock Mechanic" and the start of "Smuggler", so it can match only if the two texts are
    // joined with nothing between them.
    GEAR* persona = make(scene->SUBCOM, scene, GG_PERSONA, 20, {"KEYWORDS <Smuggler>"});
    EXPECT_EQ(FINDNPCBYKEYWORD(gb, "MECHANICSMUG"), npc) << "job and keywords run together";
    EXPECT_EQ(SEEKPERSONA(gb, 20), persona);
}

} // namespace
} // namespace zk
