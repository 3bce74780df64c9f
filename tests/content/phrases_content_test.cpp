// The shipped phrase lists load, and every key the chat code looks up is defined.
#include "core/errmsg.h"
#include "core/messages.h"
#include "core/textlist.h"
#include "story/phrases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// Looks up the phrase lists and message keys that chat needs and formats the shipped lines once.
// The message tables load first and the interact lists after them, and TearDown undoes this in
// reverse. The observer is hooked after both loads, so reports holds what the lookups and the
// formatting complain of, not what loading did. It is unhooked first in TearDown, since its lambda
// points into this fixture.
struct ShippedPhrases : ::testing::Test {
    std::vector<std::string> reports;
    void SetUp() override {
        i18nmsg_init(); // tests run in data/
        interact_init();
        set_report_observer([this](const std::string& l) { reports.push_back(l); });
    }
    void TearDown() override {
        set_report_observer(nullptr);
        interact_fini();
        i18nmsg_fini();
    }
};

TEST_F(ShippedPhrases, EveryListHasEntries) {
    // A list that failed to load would be empty, so a count above zero shows that it was read and
    // holds something.
    for (SATT* list :
         {NOUN_LIST, PHRASE_LIST, ADJECTIVE_LIST, RLI_LIST, THREAT_LIST, CHAT_MSG_LIST,
          I18N_GENDERTRAITS_M1, I18N_GENDERTRAITS_F1, I18N_FIRSTPERSON_M, I18N_FIRSTPERSON_F,
          I18N_SECONDPERSON_M, I18N_SECONDPERSON_F, I18N_MODIFIER_LIST})
        EXPECT_GT(NUMSATTS(list), 0);
    for (int t = 1; t <= 7; ++t)
        for (int k = 1; k <= 2; ++k)
            EXPECT_GT(NUMSATTS(TRAIT_CHATTER[t][k]), 0) << t << "_" << k;
}

TEST_F(ShippedPhrases, EveryPersonalWordKeyIsDefined) {
    for (SATT* list : {I18N_GENDERTRAITS_M1, I18N_GENDERTRAITS_F1, I18N_FIRSTPERSON_M,
                       I18N_FIRSTPERSON_F, I18N_SECONDPERSON_M, I18N_SECONDPERSON_F})
        for (int t = 1; t <= 7; ++t)
            for (const char* sign : {"+", "-"})
                for (const char* age : {"", "O", "Y"}) {
                    // Keys look like PGT1+, PGT1+O and PGT1+Y. Seven traits, two signs and three
                    // age endings make 42 keys per list, and the bare form without an age letter
                    // is required too.
                    const std::string key = "PGT" + std::to_string(t) + sign + age;
                    EXPECT_NE(SATTVALUE(list, key), "") << key;
                }
}

TEST_F(ShippedPhrases, EveryChatKeyIsDefined) {
    std::vector<std::string> keys;
    // The loops build 22 keys: 7 leads, 9 reactions and 6 skill lines such as CHAT_Skill19_1.
    for (int i = 1; i <= 7; ++i)
        keys.push_back("TRAITCHAT_Lead" + std::to_string(i));
    for (const char* k : {"TRAITCHAT_Like", "TRAITCHAT_Hate", "TRAITCHAT_Ehhh"})
        for (int i = 1; i <= 3; ++i)
            keys.push_back(k + std::to_string(i));
    for (int skill : {19, 27})
        for (int i = 1; i <= 3; ++i)
            keys.push_back("CHAT_Skill" + std::to_string(skill) + "_" + std::to_string(i));
    for (const std::string& k : keys)
        EXPECT_NE(chat_text(k), "") << k;
}

TEST_F(ShippedPhrases, EveryMessageKeyIsDefined) {
    // A result equal to the key counts as a miss here, unlike SATTVALUE and chat_text above, where
    // a miss is an empty string.
    for (const char* key :
         {"INTERACT_BLOWOFF", "DoTraitChatter_Sentence_Pattern",
          "PersonalizeGenderTraits_Default_I", "PersonalizeGenderTraits_Default_You",
          "CreateRumorList_ExtractData_Series", "CREATERUMORLIST_YOUARE1",
          "CREATERUMORLIST_YOUARE2", "CREATERUMORLIST_YOUARE3", "CREATERUMORLIST_RUMOR_TownFac",
          "FACTION_IS_INACTIVE", "CreateRumorList_RUMOR_Membership"})
        EXPECT_NE(I18N_MSGSTRING(key), key) << key;
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(ShippedPhrases, ChatterComesOutFilled) {
    // Every shipped line formats without a leftover marker or an error text.
    for (SATT* list : {PHRASE_LIST, THREAT_LIST, CHAT_MSG_LIST})
        for (SATT* s = list; s; s = s->NEXT) {
            const std::string line = FORMATCHATSTRINGBYGENDER(s->INFO, nullptr);
            EXPECT_EQ(line.find("***ERROR***"), std::string::npos) << s->INFO;
            // A percent sign left in the result counts as an unfilled marker, so a shipped line
            // cannot show a literal one.
            EXPECT_EQ(line.find("%"), std::string::npos) << s->INFO;
        }
    EXPECT_TRUE(reports.empty()) << reports.front();
}

} // namespace
} // namespace zk
