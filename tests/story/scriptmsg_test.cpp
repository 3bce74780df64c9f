/*
 * Looks up messages by label on a script's source, picks among their variants and fills in the
 * codes in their text. A label leads to a base text and its underscore variants, each of which may
 * have a condition script under the same name with a C in front. What is chosen is then joined
 * word by word, with codes replaced by names, pronouns, ranks or values. The tests go through
 * these steps in that order and end with text that refers to itself and text that is too long.
 */
#include "story/scriptmsg.h"

#include "story_fixture.h"

#include <map>

namespace zk {
namespace {

using testing::character;
using testing::make;
using testing::StoryTest;

class Messages : public StoryTest {
  protected:
    GEAR* src = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        src = make(scene->INVCOM, scene, GG_PROP, 0, {"NAME <Kiosk>"});
    }
    // Variants are drawn at random, so one call proves little; this counts how often each text
    // comes up.
    std::map<std::string, int> tally(const std::string& label, int runs) {
        std::map<std::string, int> seen;
        for (int i = 0; i < runs; ++i)
            ++seen[SCRIPTMESSAGE(label, gb, src)];
        return seen;
    }
    std::string format(const std::string& text) {
        // Formatting rewrites its argument in place, hence the copy.
        std::string m = text;
        FORMATMESSAGESTRING(m, gb, src);
        return m;
    }
};

TEST_F(Messages, VariantsCompeteWhenTheirConditionsPass) {
    SETSATT(src->SA, "msg1 <base>");
    STORESATT(src->SA, "msg1_a <variant a>");
    STORESATT(src->SA, "msg1_b <variant b>");
    STORESATT(src->SA, "Cmsg1_b <IF= 1 2 ACCEPT>");
    // A near miss: msg10 begins with msg1, but without the underscore it is no variant of it.
    STORESATT(src->SA, "msg10 <another message>");
    const auto seen = tally("msg1", 200);
    ASSERT_EQ(seen.size(), 2u);
    // With variant b blocked, two texts share 200 draws, about 100 each; 60 leaves room for
    // chance.
    EXPECT_GT(seen.at("base"), 60);
    EXPECT_GT(seen.at("variant a"), 60);

    STORESATT(src->SA, "Cmsg1 <IF= 1 2 ACCEPT>");
    EXPECT_EQ(SCRIPTMESSAGE("msg1", gb, src), "") << "a failing base condition silences all";
}

TEST_F(Messages, VariantsWithoutABase) {
    STORESATT(src->SA, "msg2_x <only variant>");
    EXPECT_EQ(SCRIPTMESSAGE("msg2", gb, src), "only variant");
    // The label is built from the word and the number, so "msg" and 2 find msg2_x as well.
    EXPECT_EQ(GETTHEMESSAGE("msg", 2, gb, src), "only variant");
    EXPECT_EQ(GETTHEMESSAGE("msg", 3, gb, src), "");
    EXPECT_EQ(SCRIPTMESSAGE("msg2", gb, nullptr), "");
}

TEST_F(Messages, ConditionsAcceptOnlyWhenTheTriggerComesBack) {
    EXPECT_TRUE(CONDITIONACCEPTED("", gb, src));
    EXPECT_TRUE(CONDITIONACCEPTED("IF= 1 1 ACCEPT", gb, src));
    EXPECT_FALSE(CONDITIONACCEPTED("IF= 1 2 ACCEPT", gb, src));
    // ACCEPT alone would pass, but the BLOCK after it takes the trigger away again.
    EXPECT_FALSE(CONDITIONACCEPTED("ACCEPT BLOCK", gb, src));
}

TEST_F(Messages, Joining) {
    struct Case {
        const char* text;
        const char* want;
    };
    // Spaces go before closing marks and after $, and on both sides of @. A code uses up its
    // number even when it finds nothing: ELEMENT stays as a bare word, PERSONA becomes empty, and
    // MEK gives "ERROR!!!", to which the final mark is joined.
    const Case cases[] = {
        {"\\VAL 5 .", "5."},
        {"costs $ \\VAL 100", "costs $100"},
        {" Hello", " Hello"},
        {"Hello , world", "Hello, world"},
        {"Hello   world", "Hello world"},
        {"mail @ home", "mail@home"},
        {"\\SOURCE is open", "Kiosk is open"},
        {"\\ELEMENT 1 waits", "\\ELEMENT waits"},
        {"\\PERSONA 99 is gone", " is gone"},
        {"\\MEK 4 !", "ERROR!!!!"},
        {"\\VAL", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format(c.text), c.want) << c.text;
}

TEST_F(Messages, PronounsAndRanks) {
    GEAR* npc = character(gb->MEKS, 2, 5, "Marit");
    // The npc has two numbers: MEK and PILOT find it by this 2, the pronouns by its character id
    // 5.
    SETNATT(npc, NAG_EPISODEDATA, NAS_UID, 2);
    EXPECT_EQ(format("\\MEK 2 waves"), "Marit waves");
    EXPECT_EQ(format("\\PILOT 2 waves"), "Marit waves");
    SETNATT(npc, NAG_CHARDESCRIPTION, NAS_GENDER, 1);
    fe.set_message("SPR_1", "she");
    fe.set_message("PPR_1", "her");
    fe.set_message("FacRank_8", "Marshal");
    fe.set_message("FACRANK_0", "Nobody");
    EXPECT_EQ(format("\\SPR 5 sings"), "she sings");
    EXPECT_EQ(format("\\PPR 5 song"), "her song");
    // There is no character 6, so the pronoun falls back to "it".
    EXPECT_EQ(format("\\SPR 6 sings"), "it sings");
    // Rank 12 is held at 8, the highest, just as -4 below counts as 0.
    EXPECT_EQ(format("\\FACRANK 3 12"), "Marshal");
    EXPECT_EQ(format("\\RANK"), "Nobody");

    // Once the faction has a gear, its own rank names are used. The adventure names faction 3 as
    // the pc's, and level 2 selects FacRank_2.
    GEAR* fac = make(adv->INVCOM, adv, GG_FACTION, 3, {"FacRank_2 <Lieutenant>"});
    SETNATT(adv, NAG_PERSONAL, NAS_FACTIONID, 3);
    SETNATT(fac, NAG_EXPERIENCE, NAS_FACLEVEL, 2);
    EXPECT_EQ(PCRANKNAME(gb, src), "Lieutenant");
    EXPECT_EQ(FACTIONRANKNAME(gb, src, 3, -4), FACTIONRANKNAME(gb, src, 3, 0));
}

TEST_F(Messages, CodesThatComeBackEnd) {
    // Outside any script run: each value read would start a fresh budget.
    STORESATT(VALUE_MACROS, "AGAIN <0 \\PERSONA AGAIN>");
    // The macro's text leads back to the macro, so expansion has no end of its own. Returning at
    // all is half the check, the length limit the other half.
    SETSATT(src->SA, "msg5 <\\VAL AGAIN>");
    EXPECT_LE(GETTHEMESSAGE("msg", 5, gb, src).size(), 255u);
    SETSATT(src->SA, "msg6 <\\PERSONA AGAIN>");
    EXPECT_LE(GETTHEMESSAGE("msg", 6, gb, src).size(), 255u);
}

TEST_F(Messages, CutAt255Bytes) {
    std::string longline(200, 'x');
    // Two runs of 200 and a space make 401 bytes, well over the limit.
    SETSATT(src->SA, "msg4 <" + longline + " " + longline + ">");
    EXPECT_LE(GETTHEMESSAGE("msg", 4, gb, src).size(), 255u);
}

} // namespace
} // namespace zk
