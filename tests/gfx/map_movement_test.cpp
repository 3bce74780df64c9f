// One step of movement as the map view reports it: a gear that walks off the board
// leaves one message and one unit-count trigger, and a step nobody sees asks for no
// repaint.
#include "gfx_fixture.h"

#include "core/messages.h"
#include "gfx/sdlmap.h"
#include "rules/pilots.h"
#include "tests/world/world_fixtures.h"
#include "world/moveexec.h"

#include <algorithm>

namespace zk::testing_gfx {
namespace {

class Movement : public GfxWindow, public zk::testing::BoardFixture {
  protected:
    void SetUp() override {
        GfxWindow::SetUp();
        i18nmsg_init();
        clear_console_history();
    }
    void TearDown() override {
        i18nmsg_fini();
        GfxWindow::TearDown();
    }
    // Steps the gear's walk until it has moved once; the repaint answers of every call.
    std::vector<bool> walk_one_step(GEAR* mek) {
        std::vector<bool> answers;
        const int x = NATTVALUE(mek, NAG_LOCATION, NAS_X), y = NATTVALUE(mek, NAG_LOCATION, NAS_Y);
        for (int tries = 0; tries < 6; ++tries) {
            gb->COMTIME = std::max(gb->COMTIME, NATTVALUE(mek, NAG_ACTION, NAS_MOVEETA));
            answers.push_back(carry_out_move(gb, mek));
            if (NATTVALUE(mek, NAG_LOCATION, NAS_X) != x ||
                NATTVALUE(mek, NAG_LOCATION, NAS_Y) != y)
                break;
        }
        return answers;
    }
    std::vector<std::string> console() {
        std::vector<std::string> out;
        for (SATT* l = CONSOLE_HISTORY; l; l = l->NEXT)
            out.push_back(l->INFO);
        return out;
    }
};

TEST_F(Movement, WalkingOffTheBoardReportsOnceAndQueuesTheUnitCount) {
    zk::testing::Mecha m = mecha(1, 10, 2);
    SETNATT(m.mek, NAG_LOCATION, NAS_D, 4); // facing west, towards the edge
    PREPACTION(gb, m.mek, NAV_NORMSPEED);
    sdl::RECENTERDISPLAY(40, 40); // far from the view
    const std::vector<bool> answers = walk_one_step(m.mek);
    EXPECT_EQ(NATTVALUE(m.mek, NAG_LOCATION, NAS_X), 0);
    // Not seen before or after: no repaint is asked for, though it moved.
    EXPECT_TRUE(std::none_of(answers.begin(), answers.end(), [](bool b) { return b; }));
    const auto lines = console();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(PILOTNAME(m.mek)), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("left"), std::string::npos) << lines[0];
    const auto trig = triggers();
    EXPECT_EQ(std::count(trig.begin(), trig.end(), "NU2"), 1);
    // The board number is reported too, as in the text builds.
    const std::string td = "TD" + std::to_string(NATTVALUE(m.mek, NAG_EPISODEDATA, NAS_UID));
    EXPECT_EQ(std::count(trig.begin(), trig.end(), td), 1);
}

TEST_F(Movement, NothingForMissingGears) {
    EXPECT_FALSE(carry_out_move(gb, nullptr));
    zk::testing::Mecha m = mecha(10, 10, 1);
    EXPECT_FALSE(carry_out_move(nullptr, m.mek)); // no board: nothing happens
    EXPECT_TRUE(console().empty());
}

} // namespace
} // namespace zk::testing_gfx
