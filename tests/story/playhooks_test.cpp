// The combat loop reaches the scripts' redraw request and grabbed gear through the
// installed hooks.
#include "story/interpreter.h"
#include "story/playhooks.h"
#include "world/playservices.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(PlayHooks, LoopSeesTheScriptsRedrawRequestAndGrabbedGear) {
    play_services() = {};
    install_story_services();
    PlayServices& s = play_services();
    ASSERT_TRUE(s.HANDLETRIGGERS && s.CHECKTRIGGERALONGPATH && s.GG_LOCATEPC);
    REQUIRE_GFCOMBATDISPLAY = true;
    EXPECT_TRUE(s.redraw_requested());
    s.clear_redraw_request();
    EXPECT_FALSE(REQUIRE_GFCOMBATDISPLAY);
    GEAR g;
    GRABBED_GEAR = &g;
    EXPECT_EQ(s.grabbed_gear(), &g);
    s.clear_grabbed_gear();
    EXPECT_EQ(GRABBED_GEAR, nullptr);
    s.HANDLETRIGGERS(nullptr); // a nil board is ignored
    EXPECT_EQ(s.GG_LOCATEPC(nullptr), nullptr);
    play_services() = {};
}

} // namespace
} // namespace zk
