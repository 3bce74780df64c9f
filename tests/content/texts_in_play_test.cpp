// Every text the game looks up on the way a new player takes, from the programs' own
// start-up through the main menu, a new unit's headquarters and a battle, is in our
// tables: the test fails on any line that reports a missing message.
#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/modules.h"
#include "frontend/scripted.h"
#include "game/main_program.h"
#include "tests/core/files_fixtures.h"
#include "tests/support/battle_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

// The lines the message lookups write for a text our tables lack.
bool reports_missing_text(const std::string& line) {
    for (const char* table : {"I18N_MsgString: ", "I18N_Name: ", "I18N_Settings: ", "MSGSTRING: "})
        if (line.rfind(table, 0) == 0 && line.find("\" not found.") != std::string::npos)
            return true;
    return false;
}

struct MissingTexts {
    std::vector<std::string> lines;
    MissingTexts() {
        set_report_observer([this](const std::string& l) {
            if (reports_missing_text(l)) lines.push_back(l);
        });
    }
    ~MissingTexts() { set_report_observer(nullptr); }
    std::string text() const {
        std::string s;
        for (const std::string& l : lines)
            s += l + "\n";
        return s;
    }
};

ScriptedFrontEnd* g_player = nullptr;

void scripted_start() {
    g_player->load_messages(STANDARD_MESSAGE_FILE);
    install_frontend(g_player);
}
void scripted_finish() {
    install_frontend(nullptr);
}

TEST(TextsInPlay, ANewPlayersUnitAndBattle) {
    test::TempFolder config;
    ScriptedFrontEnd player;
    g_player = &player;
    // A new unit with a quick-start pilot and a bought mecha goes into an easy battle,
    // leaves it at its first turn, reads its log and goes home; then the program ends.
    player.choose("New Brask Unit").type("Testers");
    player.choose("Create New Character").choose("Quick start").choose("Male").type("Ivo");
    player.choose("Hire Character").choose("Ivo").choose("Hire Character").cancel();
    player.choose("Purchase Hardware").choose("Kestrel.txt").choose_value(1).cancel();
    player.choose("Examine Mecha").choose_value(1).choose("Assign Pilot").choose("Ivo");
    player.choose("Exit").cancel();
    player.choose("Enter Combat").choose("Easy").choose_value(1);
    player.choose("Options Menu").choose("Quit Game").key(' ');
    player.choose("Display Log").key(27);
    player.choose("Exit").choose("Quit Game");

    BuildInfo info;
    info.program = "brask-legacy";
    info.screen = Screen::Console;
    set_frontend_module({"scripted", scripted_start, scripted_finish});
    std::string folder = config.path;
    char program[] = "brask-legacy";
    char* argv[] = {program, folder.data(), nullptr};
    MissingTexts missing;
    run_program(info, 2, argv);
    set_frontend_module({"frontend", nullptr, nullptr});
    set_build_info(BuildInfo{});
    g_player = nullptr;

    EXPECT_FALSE(player.failed()) << player.transcript_text();
    EXPECT_TRUE(player.script_done()) << player.transcript_text();
    EXPECT_TRUE(missing.lines.empty()) << missing.text();
    const std::string t = player.transcript_text();
    EXPECT_NE(t.find("COMBATDISPLAY"), std::string::npos) << "no battle was fought\n" << t;
}

// The battles of the AI against the AI on every map a player can choose, played
// through: the announcements of moves, attacks, damage and the end.
TEST(TextsInPlay, BattlesToTheirEnd) {
    MissingTexts missing;
    testing::HeadlessGame game;
    for (int32_t style : game.map_styles()) {
        testing::BattleSetup setup;
        setup.map_style = style;
        setup.mecha_per_side = 3;
        setup.seed = 7;
        game.play(setup);
    }
    EXPECT_TRUE(missing.lines.empty()) << missing.text();
}

} // namespace
} // namespace zk
