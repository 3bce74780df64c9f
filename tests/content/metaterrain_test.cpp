// The fourteen metaterrain lists load, and every kind gets its glyph, names and sprite
// from them when a gear of that kind is made.
#include "core/errmsg.h"
#include "core/messages.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/otherkinds.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {
namespace {

// Makes one gear per metaterrain kind and checks what INITGEAR gives it from the lists in data/.
// SetUp hooks the report observer before the lists load, so complaints made while loading land in
// reports and fail the tests that expect it empty. TearDown clears the lists while the observer is
// still in place, then drops the observer, whose lambda holds this fixture's address, before the
// fixture dies.
struct MetaterrainLists : ::testing::Test {
    std::vector<std::string> reports;
    void SetUp() override {
        i18nmsg_init(); // tests run in data/
        set_report_observer([this](const std::string& l) { reports.push_back(l); });
        LOADMETASCRIPTS();
    }
    void TearDown() override {
        CLEARMETASCRIPTS();
        set_report_observer(nullptr);
        i18nmsg_fini();
    }
};

TEST_F(MetaterrainLists, EveryKindHasGlyphNameAndSprite) {
    for (int kind = 1; kind <= NUMBASICMETATERRAIN; ++kind) {
        SCOPED_TRACE("meta" + std::to_string(kind) + ".txt");
        // An ASSERT, because a kind without a list would fail the checks below for that one
        // reason.
        ASSERT_NE(META_TERRAIN_SCRIPTS[kind], nullptr);
        GEAR* m = NEWGEAR(nullptr);
        m->G = GG_METATERRAIN;
        m->S = static_cast<int16_t>(kind);
        INITGEAR(m);
        // The glyph has to be exactly one byte, so an empty value fails as well as a longer
        // string.
        EXPECT_EQ(GEARSATTVALUE(m, "ROGUECHAR").size(), 1u);
        EXPECT_FALSE(GEARSATTVALUE(m, "NAME").empty());
        EXPECT_FALSE(GEARSATTVALUE(m, "SDL_SPRITE").empty());
        EXPECT_EQ(GEARNAME(m), GEARSATTVALUE(m, "NAME"));
        DISPOSEGEAR(m);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(MetaterrainLists, DoorsAndRubbleBlockThePath) {
    struct Case {
        int kind;
        int pass, altitude, obscurement;
    };
    for (const Case& c : {Case{GS_METADOOR, -100, 6, 0}, Case{GS_METARUBBLE, -100, 1, 1},
                          Case{GS_METASIGN, -100, 1, 1}, Case{GS_METACAVE, 0, 0, 0}}) {
        GEAR* m = NEWGEAR(nullptr);
        m->G = GG_METATERRAIN;
        m->S = static_cast<int16_t>(c.kind);
        INITGEAR(m);
        EXPECT_EQ(m->STAT[STAT_PASS], c.pass) << c.kind;
        EXPECT_EQ(m->STAT[STAT_ALTITUDE], c.altitude) << c.kind;
        EXPECT_EQ(m->STAT[STAT_OBSCUREMENT], c.obscurement) << c.kind;
        DISPOSEGEAR(m);
    }
}

TEST_F(MetaterrainLists, KindsOutsideTheListsGetNoNameOrGlyph) {
    // 0 and 15 lie just outside the fourteen lists and -2 is negative. Making such a gear must
    // still work: its attributes stay empty and GEARNAME falls back to "Scenery".
    for (int kind : {0, 15, -2}) {
        GEAR* m = NEWGEAR(nullptr);
        m->G = GG_METATERRAIN;
        m->S = static_cast<int16_t>(kind);
        INITGEAR(m);
        EXPECT_EQ(GEARSATTVALUE(m, "NAME"), "") << kind;
        EXPECT_EQ(GEARSATTVALUE(m, "ROGUECHAR"), "") << kind;
        EXPECT_EQ(GEARNAME(m), "Scenery") << kind;
        DISPOSEGEAR(m);
    }
}

TEST_F(MetaterrainLists, PersonalityTemplatesAndPoleNames) {
    // The sign picks the pole and the size picks the adverb: 24 reads "slightly", 30 has no
    // adverb, 60 reads "very" and 75 "extremely".
    EXPECT_EQ(PERSONALITYTRAITDESC(3, -60, true), "very Shy");
    EXPECT_EQ(PERSONALITYTRAITDESC(1, 24, true), "slightly Heroic");
    EXPECT_EQ(PERSONALITYTRAITDESC(1, -30, true), "Villainous");
    EXPECT_EQ(PERSONALITYTRAITDESC(7, 75, true), "extremely Pragmatic");
    EXPECT_TRUE(reports.empty());
}

} // namespace
} // namespace zk
