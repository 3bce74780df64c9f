// The effect messages, sound labels and message-table entries the world's attack
// report looks up are all shipped.
#include "core/errmsg.h"
#include "core/messages.h"
#include "world/attackreport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// Loads the message, effect and sound tables before the observer is installed, so reports holds
// just what the lookups in a test body write, not lines from the loading itself.
struct WorldMessages : ::testing::Test {
    std::vector<std::string> reports;
    void SetUp() override {
        i18nmsg_init(); // tests run in data/
        effects_init();
        se_init();
        set_report_observer([this](const std::string& l) { reports.push_back(l); });
    }
    void TearDown() override {
        // The observer captures this fixture, so it goes first; the tables are then released in
        // the reverse of the order in which they were loaded.
        set_report_observer(nullptr);
        se_fini();
        effects_fini();
        i18nmsg_fini();
    }
};

TEST_F(WorldMessages, EffectTexts) {
    for (const char* key :
         {"CFE_CritHit", "CFE_NormHit", "CFE_MultiHit", "CFE_Destroyed", "CFE_NoDamage",
          "CFE_EasyParry", "CFE_HardParry", "CFE_Parry", "CFE_EasyResist", "CFE_HardResist",
          "CFE_Resist", "CFE_EasyEvade", "CFE_HardEvade", "CFE_Evade"})
        EXPECT_NE(SATTVALUE(FX_MESSAGES, key), "") << key;
    // A lookup without an entry answers with its key, so a text equal to its key fails too; the
    // SATTVALUE checks above look for an empty answer instead.
    for (const char* key :
         {"damaged", "AmmoExplosion", "destroyed", "didnot eject", "ejected", "died"})
        EXPECT_NE(I18N_MSGSTRING("INDICATE_Latest_Attack", key), key) << key;
    for (const char* key : {"Drained", "Drained_and", "Died", "Destroyed"})
        EXPECT_NE(I18N_MSGSTRING("Check_DrainMaxHP", key), key) << key;
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(WorldMessages, SoundLabelsOfEveryKindThatFiresOrBreaks) {
    GEAR* g = NEWGEAR(nullptr);
    // One gear serves all the lookups: each call overwrites its G and S before asking for the
    // label.
    auto label = [g](const char* type, int G, int S) {
        g->G = static_cast<int16_t>(G);
        g->S = static_cast<int16_t>(S);
        return GETNAME_SOUNDEFFECT(type, g);
    };
    for (int s = 0; s <= 5; ++s) {
        EXPECT_NE(label("Fire", GG_WEAPON, s), "") << s;
        EXPECT_NE(label("Destroyed", GG_WEAPON, s), "") << s;
    }
    for (int s = 1; s <= 9; ++s)
        EXPECT_NE(label("Destroyed", GG_MODULE, s), "") << s;
    for (int s : {2, 4, 5})
        EXPECT_NE(label("AmmoExplosion", GG_AMMO, s), "") << s;
    for (int kind : {GG_MECHA, GG_CHARACTER, GG_PROP, GG_COCKPIT, GG_SENSOR, GG_SUPPORT, GG_MOVESYS,
                     GG_HOLDER, GG_SHIELD, GG_EXARMOR})
        EXPECT_NE(label("Destroyed", kind, 0), "") << kind;
    // label holds its own copy of the pointer, so it must not be called after this.
    DISPOSEGEAR(g);
    EXPECT_TRUE(reports.empty()) << reports.front();
}

} // namespace
} // namespace zk
