// The character view's screens on the scripted front end: the play options (also from
// the options menu of the player's turn), renaming a companion and the personal history.
#include "tests/world/combat_fixtures.h"

#include "core/config.h"
#include "frontend/scripted.h"
#include "game/charview.h"
#include "game/playerturn.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"
#include "rules/ruledefs.h"
#include "tests/game/screen_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace zk {
namespace {

using namespace zk::testing;

struct CharView : ::testing::Test, CombatBoard {
    ScriptedFrontEnd fe;
    uint8_t control = CONTROLMETHOD, chara = CHARACTERMETHOD, missile = DEFMISSILEBV;
    bool alpha = USE_ALPHA_BLENDING;
    CharView() {
        test::load_screen_messages(fe);
        install_frontend(&fe);
        gb->COMTIME = 200;
    }
    ~CharView() override {
        CONTROLMETHOD = control;
        CHARACTERMETHOD = chara;
        DEFMISSILEBV = missile;
        USE_ALPHA_BLENDING = alpha;
        PURGE_CHECK_DUPLICATENAMES();
        install_frontend(nullptr);
        clear_console_history();
    }
    void done() {
        EXPECT_FALSE(fe.failed()) << fe.transcript_text();
        EXPECT_TRUE(fe.script_done()) << fe.transcript_text();
    }
    bool said(const std::string& part) const {
        return fe.transcript_text().find(part) != std::string::npos;
    }
};

TEST_F(CharView, PlayOptionsSwitchTheInputStyleAtACostOfOneSecond) {
    Mecha m = mecha(5, 5, 1);
    SETNATT(m.mek, NAG_ACTION, NAS_CALLTIME, gb->COMTIME);
    CONTROLMETHOD = MENUBASEDINPUT;
    DEFMISSILEBV = 3;
    USE_ALPHA_BLENDING = true;
    fe.choose_value(1).choose_value(4).choose_value(4).choose_value(7).choose_value(-1);
    SETPLAYOPTIONS(gb, m.mek);
    done();
    EXPECT_EQ(CONTROLMETHOD, RLBASEDINPUT);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_ACTION, NAS_CALLTIME), gb->COMTIME + 1);
    EXPECT_EQ(DEFMISSILEBV, 1) << "3, 4, then round to 1";
    EXPECT_FALSE(USE_ALPHA_BLENDING);
    const auto& first = fe.menus().front().texts;
    EXPECT_EQ(first.front(), "Mecha controls: Menu");
    EXPECT_EQ(fe.menus()[1].texts.front(), "Mecha controls: Roguelike");
    EXPECT_EQ(fe.menus()[3].texts[6], "Transparency: on");
    EXPECT_EQ(fe.menus()[4].texts[6], "Transparency: off");
}

TEST_F(CharView, CombatSettingsOfTheOptionsMenuReachThePlayOptions) {
    playerturn_init();
    CAMPAIGN camp;
    camp.GB = gb;
    CONTROLMETHOD = MENUBASEDINPUT;
    Mecha m = mecha(5, 5, 1);
    SETNATT(m.mek, NAG_ACTION, NAS_CALLTIME, gb->COMTIME);
    // Options menu, Combat Settings, switch the mecha to key input: the second it costs
    // ends the turn.
    fe.choose_value(-5).choose("Combat Settings").choose_value(1).choose_value(-1);
    GETPLAYERINPUT(m.mek, &camp);
    done();
    EXPECT_EQ(CONTROLMETHOD, RLBASEDINPUT);
    EXPECT_FALSE(said("not available"));
    camp.GB = nullptr;
    playerturn_fini();
}

TEST_F(CharView, RenamingACompanionKeepsPlayerGivenNamesUnique) {
    GEAR* pet = character(6, 6, -3);
    SETSATT(pet, "NAME <Rex>");
    SET_CHECK_DUPLICATENAMES("Taken");
    fe.type("Bolt");
    FHQ_RENAME(gb, pet);
    EXPECT_EQ(GEARNAME(pet), "Bolt");
    EXPECT_TRUE(CHECK_DUPLICATENAMES("Bolt"));
    fe.type("taken").type("Spark");
    FHQ_RENAME(gb, pet);
    EXPECT_TRUE(said("That name is already in use. Another name for Bolt:"));
    EXPECT_EQ(GEARNAME(pet), "Spark");
    EXPECT_FALSE(CHECK_DUPLICATENAMES("Bolt"));
    fe.cancel();
    FHQ_RENAME(gb, pet);
    EXPECT_EQ(GEARNAME(pet), "Spark");
    // Its own name again clears the player's name.
    fe.type("rex");
    FHQ_RENAME(gb, pet);
    done();
    EXPECT_EQ(GEARNAME(pet), "Rex");
    EXPECT_EQ(GEARSATTVALUE(pet, "name_rename"), "");
    EXPECT_FALSE(CHECK_DUPLICATENAMES("Spark"));
}

TEST_F(CharView, PersonalHistoryPagesTheAdventuresHistoryLines) {
    GEAR* pc = character(5, 5, 1);
    GEAR* adventure = NEWGEAR(nullptr);
    adventure->G = GG_ADVENTURE;
    GEAR* scene = ADDGEAR(adventure->SUBCOM, adventure);
    scene->G = GG_SCENE;
    gb->SCENE = scene;
    BROWSEPERSONALHISTORY(gb, pc);
    EXPECT_EQ(fe.transcript().size(), 0u) << "nothing to page";
    SETSATT(adventure, "History1 <You left home.>");
    SETSATT(adventure, "NAME <Road>");
    SETSATT(adventure, "HISTORY2 <You found work.>");
    fe.key(27);
    BROWSEPERSONALHISTORY(gb, pc);
    gb->SCENE = nullptr;
    DISPOSEGEAR(adventure);
    done();
    EXPECT_TRUE(said("MORETEXT from 1, 2 lines")) << fe.transcript_text();
}

} // namespace
} // namespace zk
