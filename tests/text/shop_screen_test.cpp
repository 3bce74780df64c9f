// A shop on a text screen: while the player browses the wares, the information block
// beside the list describes the highlighted ware, and the cash stays in view below the
// list without wiping it.
#include "core/encoding.h"
#include "core/keymap.h"
#include "game/shop.h"
#include "story/interpreter.h"
#include "tests/text/cell_rig.h"
#include "tests/text/fake_screen.h"
#include "tests/world/combat_fixtures.h"
#include "text/text_frontend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zk {
namespace {

// A screen that keeps the rows of two boxes each time the game waits for a key.
struct WatchedScreen : test::FakeScreen {
    WatchedScreen() : FakeScreen(ScreenKind::Console) {}
    CellBox info{}, cash{};
    static std::string rows(CellGrid& g, const CellBox& b) {
        std::string all;
        for (int y = b.Y1; y <= b.Y2; ++y) {
            for (int x = b.X1; x <= b.X2; ++x) {
                const Cell& c = g.at(x - 1, y - 1);
                if (!c.wide_tail) all += c.empty() ? std::string(" ") : c.text();
            }
            all += "\n";
        }
        return all;
    }
    int read_key() override {
        infos.push_back(rows(grid(), info));
        cashes.push_back(rows(grid(), cash));
        return FakeScreen::read_key();
    }
    std::vector<std::string> infos, cashes;
};

struct ShopScreen : ::testing::Test, testing::CombatBoard {
    WatchedScreen screen;
    std::unique_ptr<CellFrontEnd> fe;
    GEAR* pc = nullptr;
    GEAR* keeper = nullptr;

    ShopScreen() {
        fe = test::install_cell_frontend(screen);
        screen.info = fe->box_of(ZONE_SHOPINFO);
        screen.cash = fe->box_of(ZONE_CLOCK);
        pc = character(10, 10, NAV_DEFPLAYERTEAM);
        SETSATT(pc, "name <Ada>");
        SETNATT(pc, NAG_EXPERIENCE, NAS_CREDITS, 1234);
        keeper = character(11, 10, 3);
        SETSATT(keeper, "name <Ivo>");
    }
    ~ShopScreen() override {
        install_frontend(nullptr);
        clear_console_history();
    }
    static GEAR* ware(const char* name) {
        GEAR* g = NEWGEAR(nullptr);
        g->G = GG_SWAG;
        g->S = 1;
        g->V = 10;
        SETSATT(g, std::string("name <") + name + ">");
        return g;
    }
};

TEST_F(ShopScreen, TheWaresBlockDescribesTheHighlightedWare) {
    GEAR* wares = nullptr;
    APPENDGEAR(wares, ware("Salt Lamp"));
    APPENDGEAR(wares, ware("Glass Bauble")); // listed first: the lines are sorted
    // Down to the second line, then leave the list.
    screen.keys = {KEYMAP[KMC_MENUDOWN].KCODE, 27};
    BROWSEWARES(gb, pc, keeper, wares);
    EXPECT_FALSE(screen.ran_dry);
    ASSERT_EQ(screen.infos.size(), 2u);
    const std::pair<const char*, const char*> shown[] = {{"Glass Bauble", "Salt Lamp"},
                                                         {"Salt Lamp", "Glass Bauble"}};
    for (size_t wait = 0; wait < 2; ++wait) {
        const std::string& info = screen.infos[wait];
        EXPECT_NE(info.find(shown[wait].first), std::string::npos) << wait << "\n" << info;
        EXPECT_EQ(info.find(shown[wait].second), std::string::npos) << wait << "\n" << info;
        EXPECT_NE(screen.cashes[wait].find("$1234"), std::string::npos) << screen.cashes[wait];
    }
    DISPOSEGEAR(wares);
}

} // namespace
} // namespace zk
