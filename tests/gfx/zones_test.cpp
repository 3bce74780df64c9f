// Zones at several window sizes: anchored offsets and sizes scale from the 800 by 600
// design, positions are measured from the anchor point, the photo frame follows the
// conversation zones.
#include "gfx/zones.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

class Zones : public ::testing::Test {
  protected:
    // The zone table and the scaled rectangles are shared by the whole program. Both are reset
    // before each test, or the rectangles that place_combat_zones moves would carry over into the
    // next one.
    void SetUp() override {
        reset_zone_table();
        RESET_DYNAMICRECT();
    }
    // Scales the zones for the window first and then looks one up. The same size goes to both
    // calls, so that the scaled offsets and the anchor point agree.
    Rect at(Zone z, int w, int h) {
        RECALC_DYNAMICRECT(w, h);
        return GETRECT(z, w, h);
    }
};

TEST_F(Zones, RectanglesAtSeveralWindowSizes) {
    // Scaled values lose their fraction. ZONE_MENU is 10, 10, 220, 205 by design; at 1024 by 768
    // the factor is 1.28, so 12.8 becomes 12, 281.6 becomes 281 and 262.4 becomes 262.
    struct Case {
        Zone zone;
        int w, h;
        Rect expect;
    } cases[] = {
        {ZONE_MENURIGHT, 800, 600, {570, 10, 220, 205}},
        {ZONE_CENTERMENU, 800, 600, {280, 145, 240, 210}},
        {ZONE_MENU, 1024, 768, {12, 12, 281, 262}},
        {ZONE_MEMOTEXT, 1000, 700, {282, 175, 437, 233}},
        {ZONE_TITLESCREENVERSION, 800, 600, {400, 575, 600, 20}},
        {ZONE_TEXTINPUTBIGBOX, 800, 600, {180, 227, 440, 80}},
        {ZONE_INTERACTPHOTOFRAME, 800, 600, {552, 90, 96, 198}},
        {ZONE_TITLESCREENMENU, 1600, 1200, {600, 700, 400, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zone_name(c.zone));
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(at(c.zone, c.w, c.h), c.expect);
    }
}

TEST_F(Zones, RescalingAgainUsesTheDesignValues) {
    // Doubles the zones first. Scaling from the last result instead of the design would leave them
    // doubled at 800 by 600.
    at(ZONE_MENU, 1600, 1200);
    EXPECT_EQ(at(ZONE_MENU, 800, 600), (Rect{10, 10, 220, 205}));
}

TEST_F(Zones, CombatScreenFollowsTheWindowAndDialogHeight) {
    // The box keeps 10 pixels from the window's edges: 800 - 20 = 780 wide, with its top at 600 -
    // 10 - 145 = 445. The dialog shares its right edge, 238 + 552 = 790.
    Rect b = place_combat_zones(800, 600, 145);
    EXPECT_EQ(b, (Rect{10, 445, 780, 145}));
    EXPECT_EQ(GETRECT(ZONE_DIALOG, 800, 600), (Rect{238, 445, 552, 145}));
    EXPECT_EQ(GETRECT(ZONE_MAP, 800, 600), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(GETRECT(ZONE_CLOCK, 800, 600), (Rect{10, 572, 220, 20}));
    EXPECT_EQ(GETRECT(ZONE_PCINFO, 800, 600), (Rect{10, 445, 220, 150}));
    // Plain rectangles are not rescaled with the anchored zones.
    RECALC_DYNAMICRECT(1024, 768);
    EXPECT_EQ(GETRECT(ZONE_DIALOG, 1024, 768), (Rect{238, 445, 552, 145}));
}

TEST_F(Zones, TextZonesHaveNoRectangle) {
    EXPECT_FALSE(is_graphical_zone(ZONE_INFO));
    EXPECT_EQ(GETRECT(ZONE_INFO, 800, 600), Rect{});
    EXPECT_EQ(GETRECT(ZONE_NONE, 800, 600), Rect{});
    // The margins are added on both sides: x is 10 - 8 = 2 and the width 30 + 2 * 8 = 46.
    EXPECT_EQ(GROWRECT({10, 20, 30, 40}, 8, 4), (Rect{2, 16, 46, 48}));
}

} // namespace
} // namespace zk
