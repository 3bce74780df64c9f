// The chat formatter's markers, the personal-word keys and the three kinds of small talk.
#include "story/phrases.h"

#include "core/mbcs.h"
#include "core/messages.h"
#include "rules/ruledefs.h"
#include "story_fixture.h"

#include <regex>

namespace zk {
namespace {

using testing::character;
using testing::StoryTest;

// Small one-entry lists, so that every random pick is known.
struct Phrases : StoryTest {
    GEAR* npc = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        npc = character(gb->MEKS, 2, 20, "Clerk");
        STORESATT(NOUN_LIST, "crane");
        STORESATT(ADJECTIVE_LIST, "rusty");
        STORESATT(THREAT_LIST, "mind the %N");
        // A threat may hold markers of its own, which are expanded in turn: "%T" becomes "mind the
        // %N" and then "mind the crane".
        STORESATT(PHRASE_LIST, "  nice %A day");
        STORESATT(I18N_MODIFIER_LIST, "rusty");
        // Only the male table gets entries, and only for some keys; a key without an entry, such
        // as PGT3+, yields an empty word.
        for (const char* l :
             {"PGT1- <pal>", "PGT4-O <old-hothead>", "PGT6- <nobody>", "PGT2+Y <kid>"})
            STORESATT(I18N_GENDERTRAITS_M1, l);
        // Both first-person lists use the same key, so gender alone decides which word comes out.
        STORESATT(I18N_FIRSTPERSON_M, "PGT1- <me-male>");
        STORESATT(I18N_FIRSTPERSON_F, "PGT1- <me-female>");
    }
    void TearDown() override {
        // These lists are globals that outlive the fixture, so they are emptied here to keep their
        // entries out of later tests.
        for (SATT** l :
             {&NOUN_LIST, &ADJECTIVE_LIST, &THREAT_LIST, &PHRASE_LIST, &I18N_MODIFIER_LIST,
              &I18N_GENDERTRAITS_M1, &I18N_FIRSTPERSON_M, &I18N_FIRSTPERSON_F, &CHAT_MSG_LIST})
            DISPOSESATT(*l);
        FREETRAITCHATTER();
        StoryTest::TearDown();
    }
    // A trait is stored under its negated number, in the same attribute group as NAS_DAGE and
    // NAS_GENDER.
    void trait(int t, int v) { SETNATT(npc, NAG_CHARDESCRIPTION, -t, v); }
};

TEST_F(Phrases, Markers) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a %n and a %N", "a crane and a crane"},
        {"%%N", "%crane"},
        {"100%", "100%"},
        {"50% off", "50% off"},
        {"%x%", "%x%"},
        {"say %J", "say %J"},
        {"%Jg|", "|"},
        {"%JG!", "pal!"},
        {"%A %T", "rusty mind the crane"},
        {" \t  lead", "lead"},
        {"%JA", "rusty"},
        {"%JZ.", "."},
    };
    // A percent sign stays as text at the end, before a blank or before an unknown letter, and so
    // does %J with no letter after it. Once %J has a letter, all three characters are consumed
    // even when no word exists: "%JZ." leaves ".".
    for (const Case& c : cases)
        EXPECT_EQ(FORMATCHATSTRINGBYGENDER(c.in, npc), c.out) << c.in;
    EXPECT_EQ(FORMATCHATSTRINGBYGENDER("%JG", nullptr), "");
    // A percent sign inside a multibyte character is no marker.
    const ENC_TYPE saved = SENC;
    SENC = UTF8;
    // The lead byte E3 announces three bytes, so 0x25 counts as the third one although it is the
    // code of a percent sign, and the N after it is plain text.
    const std::string mb = "\xe3\x81\x25N";
    EXPECT_EQ(FORMATCHATSTRINGBYGENDER(mb, npc), mb);
    SENC = saved;
}

TEST_F(Phrases, LongResultsAreCut) {
    // 200 letters and twelve times "crane" make 260 characters, so the last five are lost.
    const std::string out =
        FORMATCHATSTRINGBYGENDER(std::string(200, 'x') + "%N%N%N%N%N%N%N%N%N%N%N%N", npc);
    EXPECT_EQ(out.size(), 255u);
    DISPOSESATT(THREAT_LIST);
    STORESATT(THREAT_LIST, "%T%T"); // a threat that holds itself ends all the same
    EXPECT_LE(FORMATCHATSTRINGBYGENDER("%T", npc).size(), 255u);
}

TEST_F(Phrases, PersonalWordKeys) {
    struct Case {
        std::vector<std::pair<int, int>> traits;
        int age;
        const char* key;
    } cases[] = {
        {{}, 0, "PGT1-"},
        {{{4, -40}, {2, 30}}, 20, "PGT4-O"},
        {{{2, 30}, {3, -30}}, -4, "PGT2+Y"},
        {{{6, -60}, {1, 50}, {7, -50}}, 0, "PGT6-"},
        {{{6, 60}, {1, 5}}, 0, "PGT1+"},
        {{{6, -40}, {1, 40}}, 19, "PGT1+"},
        {{{3, 5}}, -3, "PGT3+"},
    };
    // The trait furthest from zero gives the number and sign, and a tie goes to the lower number:
    // 2 at 30 beats 3 at -30. Trait 6 counts only when negative, so 60 there loses to trait 1 at
    // 5. An age offset of 20 adds O and -4 adds Y, while 19 and -3 add nothing. With no traits the
    // key is PGT1-.
    for (const Case& c : cases) {
        // The rows share one character, so traits left from the row before would compete with the
        // new ones.
        for (int t = 1; t <= 7; ++t)
            trait(t, 0);
        for (auto [t, v] : c.traits)
            trait(t, v);
        SETNATT(npc, NAG_CHARDESCRIPTION, NAS_DAGE, c.age);
        EXPECT_EQ(personality_word_key(npc), c.key) << c.key;
    }
    EXPECT_EQ(PERSONALIZEGENDERTRAITS('G', npc), "");
}

TEST_F(Phrases, WordsByGender) {
    EXPECT_EQ(PERSONALIZEGENDERTRAITS('F', npc), "me-male");
    SETNATT(npc, NAG_CHARDESCRIPTION, NAS_GENDER, NAV_FEMALE);
    EXPECT_EQ(PERSONALIZEGENDERTRAITS('F', npc), "me-female");
    EXPECT_EQ(PERSONALIZEGENDERTRAITS('G', npc), "") << "no female table entries here";
    SETNATT(npc, NAG_CHARDESCRIPTION, NAS_GENDER, 2);
    // A gender with no list of its own falls back to the default first-person word; the 'G' words
    // have no such default and stay empty.
    EXPECT_EQ(PERSONALIZEGENDERTRAITS('F', npc),
              I18N_MSGSTRING("PersonalizeGenderTraits_Default", "I"));
    EXPECT_EQ(PERSONALIZEGENDERTRAITS('S', nullptr),
              I18N_MSGSTRING("PersonalizeGenderTraits_Default", "You"));
    EXPECT_EQ(PERSONALIZEGENDERTRAITS('G', npc), "");
    EXPECT_EQ(PERSONALIZEGENDERTRAITS('Q', npc), "");
}

TEST_F(Phrases, SmallTalk) {
    EXPECT_EQ(MADLIBSTRING(nullptr), "***ERROR***");
    // The stored phrase is "  nice %A day": its leading blanks are dropped and the adjective is
    // filled in.
    EXPECT_EQ(IDLECHATTER(npc), "nice rusty day");
    EXPECT_EQ(BLOWOFF(npc), FORMATCHATSTRINGBYGENDER(I18N_MSGSTRING("INTERACT_BLOWOFF"), npc));
    EXPECT_EQ(DOTRAITCHATTER(nullptr, 1), "");
    EXPECT_EQ(DOTRAITCHATTER(npc, 0), "");
}

TEST_F(Phrases, TraitChatterTakesTheRightSide) {
    SATT* shipped = I18N_MESSAGES_SATT;
    // The shipped list is set aside, not freed, so that the next line starts a new list holding
    // just the test's pattern.
    I18N_MESSAGES_SATT = nullptr;
    STORESATT(I18N_MESSAGES_SATT, "DoTraitChatter_Sentence_Pattern <#1|#2|#3>");
    for (const char* l :
         {"TRAITCHAT_Like1 <like>", "TRAITCHAT_Like2 <like>", "TRAITCHAT_Like3 <like>",
          "TRAITCHAT_Hate1 <hate>", "TRAITCHAT_Hate2 <hate>", "TRAITCHAT_Hate3 <hate>",
          "TRAITCHAT_Ehhh1 <ehhh>", "TRAITCHAT_Ehhh2 <ehhh>", "TRAITCHAT_Ehhh3 <ehhh>"})
        STORESATT(CHAT_MSG_LIST, l);
    STORESATT(TRAIT_CHATTER[3][1], "crowds");
    STORESATT(TRAIT_CHATTER[3][2], "silence");
    struct Case {
        int v;
        const char* allowed; // the message and topic pairs that may come out
    } cases[] = {{40, "^\\|(like\\|crowds|hate\\|silence)$"},
                 {-40, "^\\|(like\\|silence|hate\\|crowds)$"},
                 {10, "^\\|ehhh\\|(crowds|silence)$"}};
    // Slot 1 holds the topic of the trait's positive side and slot 2 that of the negative side. At
    // 40 crowds are liked and silence hated, at -40 the reverse, and at 10 either topic gets the
    // indifferent message.
    for (const Case& c : cases) {
        trait(3, c.v);
        // The pairing is random, so one draw would show just one of the allowed results.
        for (int i = 0; i < 40; ++i) {
            // The lead-in is empty (no chat texts for it), so only its separator is left.
            const std::string line = DOTRAITCHATTER(npc, 3);
            EXPECT_TRUE(std::regex_search(line, std::regex(c.allowed))) << c.v << ": " << line;
        }
    }
    // The test's list must go before the pointer is set back, or the shipped texts would be freed
    // instead.
    DISPOSESATT(I18N_MESSAGES_SATT);
    I18N_MESSAGES_SATT = shipped;
}

} // namespace
} // namespace zk
