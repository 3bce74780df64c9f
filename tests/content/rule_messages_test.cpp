// The shipped rule messages answer every key the gear rules look up, and the
// message and name tables hold the entries those rules ask for.
#include "core/errmsg.h"
#include "core/messages.h"
#include "rules/characters.h"
#include "rules/descriptions.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/weapons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zk {
namespace {

// Asks the shipped tables for the keys that the gear rules use, in two ways. Ability and damage
// texts are compared with the empty string, while most table entries are just looked up and a miss
// is expected to reach the report observer. The observer is hooked after the tables load, so
// reports holds complaints from the lookups alone. TearDown unhooks it first and then releases the
// tables in reverse order of loading.
struct RuleMessages : ::testing::Test {
    std::vector<std::string> reports;
    void SetUp() override {
        i18nmsg_init(); // tests run in data/
        ability_init();
        damage_init();
        set_report_observer([this](const std::string& l) { reports.push_back(l); });
    }
    void TearDown() override {
        set_report_observer(nullptr);
        damage_fini();
        ability_fini();
        i18nmsg_fini();
    }
};

TEST_F(RuleMessages, AbilityKeys) {
    for (const char* part : {"Head", "Body", "Clothes", "RightArm", "RightHand", "LeftArm",
                             "LeftHand", "RightLeg", "LeftLeg"}) {
        // Each body part needs two entries, for example EXPAND_Head and EXPAND_Head_I18N.
        const std::string key = std::string("EXPAND_") + part;
        EXPECT_NE(ability_message(key), "") << key;
        EXPECT_NE(ability_message(key + "_I18N"), "") << key;
    }
    for (const char* key : {"MEKDESC_Hands", "MEKDESC_Mounts", "MEKDESC_Jump", "MEKDESC_ENGINE1",
                            "MEKDESC_Immobile", "MEKDESC_Destroyed", "MEKDESC_NoCockpit"})
        EXPECT_NE(ability_message(key), "") << key;
}

TEST_F(RuleMessages, DamageKeys) {
    // The fixed keys come first; the loops then append the numbered ones, 3 arcs, 4 WAO texts and
    // 5 PCS_Fun texts, which makes 16 keys.
    std::vector<std::string> keys = {"MoveSys_Class", "Shield_Desc", "Usable_Desc", "SupportDesc"};
    for (int i = 0; i <= 2; ++i)
        keys.push_back("WEAPONINFO_ARC" + std::to_string(i));
    for (int i = 0; i <= 3; ++i)
        keys.push_back("WAO_" + std::to_string(i));
    for (int i = 1; i <= 5; ++i)
        keys.push_back("PCS_Fun" + std::to_string(i));
    for (const auto& key : keys)
        EXPECT_NE(SATTVALUE(DAMAGE_STRINGS, key), "") << key;
    // The two placeholders of the usable text and the one of the support text.
    const std::string usable = SATTVALUE(DAMAGE_STRINGS, "Usable_Desc");
    // The count must be exact: a text with one mark or three fails, even though the key is there.
    EXPECT_EQ(std::count(usable.begin(), usable.end(), '#'), 2);
    EXPECT_NE(SATTVALUE(DAMAGE_STRINGS, "SupportDesc").find('#'), std::string::npos);
}

TEST_F(RuleMessages, TableEntries) {
    // The results are dropped on purpose here and in the loops below. The check is the last line,
    // which fails if a lookup made a report.
    for (const char* key :
         {"MassMeter", "MassMeter_Limit", "MassMeter_LimitOver", "MassMeter_LimitOver2"})
        I18N_MSGSTRING("CreateEqpMenu", key);
    I18N_MSGSTRING("PilotName", "Nothing");
    EXPECT_NE(I18N_MSGSTRING("MoveDesc", "Jump").find('#'), std::string::npos);
    // The tables differ in their first index: weapon names start at 0, while move modes, stats and
    // skills start at 1.
    for (int mm = 1; mm <= NUMMOVEMODE; ++mm)
        I18N_NAME("MoveModeName", MOVEMODENAME[mm]);
    for (int w = 0; w <= 4; ++w)
        I18N_NAME("DefaultWeaponName", DEFAULTWEAPONNAME[w]);
    for (int s = 1; s <= NUM_CHAR_STATS; ++s)
        I18N_NAME("StatName", STATNAME[s]);
    for (int s = 1; s <= NUMSKILL; ++s)
        I18N_NAME("SkillMan", SKILLMAN[s].NAME);
    // Looked up by its own text, apart from the names that the loop took from SKILLMAN.
    I18N_NAME("SkillMan", "Unknown Skill");
    EXPECT_TRUE(reports.empty()) << reports.front();
}

} // namespace
} // namespace zk
