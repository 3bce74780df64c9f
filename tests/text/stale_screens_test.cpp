// Screens that another screen drew over: the text screens paint only what they are
// told, so whatever comes back after a screen closes must be drawn whole again, with
// nothing of the closed screen left beside it.
#include "core/config.h"
#include "core/encoding.h"
#include "core/keymap.h"
#include "core/modules.h"
#include "game/braskhq.h"
#include "game/modes.h"
#include "rules/startup.h"
#include "tests/text/fake_screen.h"
#include "tests/world/combat_fixtures.h"
#include "text/text_frontend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zk {
namespace {

// A screen that keeps its rows each time the game waited for a key.
struct WatchedScreen : test::FakeScreen {
    WatchedScreen() : FakeScreen(ScreenKind::Console) {}
    int read_key() override {
        std::vector<std::string> rows;
        for (int y = 0; y < grid().rows(); ++y)
            rows.push_back(grid().row_text(y));
        waits.push_back(rows);
        return FakeScreen::read_key();
    }
    // Row y (1-based), columns x1..x2, of the screen at wait w.
    std::string at(size_t w, int y, int x1, int x2) const {
        return waits[w][size_t(y - 1)].substr(size_t(x1 - 1), size_t(x2 - x1 + 1));
    }
    std::vector<std::vector<std::string>> waits;
};

struct StaleScreens : ::testing::Test, testing::CombatBoard {
    WatchedScreen screen;
    std::unique_ptr<CellFrontEnd> fe;
    BraskServices saved = brask_services();

    StaleScreens() {
        SENC = TENC = UTF8;
        SYSTEM_CHARSET = TERMINAL_CHARSET = "UTF-8";
        reset_keymap_defaults(false);
        fe = std::make_unique<CellFrontEnd>(screen);
        fe->set_layout(CHECKDIMENSIONS(80, 25, 0, 0));
        fe->load_messages();
        install_frontend(fe.get());
        start_gear_rule_modules();
        start_game_mode_modules();
    }
    ~StaleScreens() override {
        finish_modules();
        brask_services() = saved;
        install_frontend(nullptr);
        clear_console_history();
    }
};

// Training from the headquarters' pilot screen: after Escape the pilot's actions come
// back on the headquarters' screen, with no training panel or caption above them.
TEST_F(StaleScreens, TheHeadquartersComesBackWholeAfterTraining) {
    GEAR* unit = NEWGEAR(nullptr);
    unit->G = GG_UNIT;
    INITGEAR(unit);
    SETSATT(unit, "name <Hawks>");
    testing::Tree t;
    GEAR* pilot = testing::build_character(t, 12);
    t.list = nullptr;
    SETSATT(pilot, "name <Ann>");
    SETNATT(pilot, NAG_EXPERIENCE, NAS_TOTALXP, 125);
    INSERTSUBCOM(unit, pilot);
    // The first pilot; Training, the actions' third item; Escape out of training, then
    // out of the actions and the roster.
    screen.keys = {' ', '2', '2', ' ', 27, 27, 27};
    EXAMINEUNITPILOTS(unit);
    EXPECT_FALSE(screen.ran_dry);
    ASSERT_EQ(screen.waits.size(), 7u);
    // The training menu showed its panel and caption beside the roster.
    EXPECT_NE(screen.at(4, 2, 50, 79).find("Ann"), std::string::npos);
    EXPECT_NE(screen.at(4, 12, 50, 79).find_first_not_of(' '), std::string::npos);
    // Back at the actions, the right half above them is the headquarters' own: empty.
    for (int y = 1; y <= 18; ++y)
        EXPECT_EQ(screen.at(5, y, 50, 79), std::string(30, ' ')) << "row " << y;
    EXPECT_NE(screen.at(5, 3, 1, 20).find("Ann"), std::string::npos); // the roster
    DISPOSEGEAR(unit);
}

} // namespace
} // namespace zk
