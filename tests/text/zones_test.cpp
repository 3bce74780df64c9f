#include "text/zones.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

// The whole table at the default 80 x 25 screen.
TEST(Zones, DefaultScreenGivesTheDesignTable) {
    const CellBox expected[NUMZONES + 1] = {
        {1, 1, 80, 25},   {2, 2, 48, 19},   {50, 20, 79, 20}, {50, 1, 79, 10},  {50, 11, 79, 19},
        {50, 11, 79, 14}, {50, 15, 79, 19}, {1, 21, 79, 25},  {3, 3, 18, 19},   {20, 3, 48, 19},
        {51, 4, 78, 25},  {2, 21, 48, 25},  {3, 2, 47, 5},    {3, 13, 47, 19},  {3, 6, 47, 12},
        {2, 1, 48, 20},   {9, 10, 40, 13},  {5, 3, 45, 7},    {5, 9, 45, 18},   {52, 2, 77, 2},
        {4, 15, 46, 19},  {51, 4, 78, 15},  {52, 18, 77, 23}, {51, 2, 78, 9},   {2, 2, 48, 5},
        {2, 7, 48, 19},   {11, 4, 43, 16},  {12, 5, 42, 12},  {12, 14, 42, 15}, {12, 5, 42, 8},
        {12, 10, 42, 15}, {1, 1, 79, 24},   {50, 11, 79, 19}, {3, 19, 79, 24},  {50, 20, 79, 21},
        {9, 10, 70, 12},  {9, 13, 70, 13},  {9, 10, 70, 13},
    };
    const ZoneLayout z = CHECKDIMENSIONS(80, 25, 0, 0);
    EXPECT_EQ(z.cols, 80);
    EXPECT_EQ(z.rows, 25);
    for (int n = 0; n <= NUMZONES; ++n)
        EXPECT_EQ(z[n], expected[n]) << "zone " << n;
}

// Selected zones over a table of screen sizes and logical sizes.
TEST(Zones, LayoutFollowsScreenAndLogicalSize) {
    struct Case {
        const char* what;
        int cols, rows, cui_w, cui_h;
        int screen_cols, screen_rows;
        int zone;
        CellBox box;
    } cases[] = {
        // Right edges anchor against at most 83 columns; rows against the real height.
        {"wide screen menu", 100, 30, 0, 0, 100, 30, 4, {53, 11, 82, 24}},
        {"wide screen dialog ends on the last row", 100, 30, 0, 0, 100, 30, 7, {1, 26, 82, 30}},
        {"wide screen conversation shifts", 100, 30, 0, 0, 100, 30, 15, {3, 3, 49, 22}},
        {"tall screen dialog beyond row 57", 80, 70, 0, 0, 80, 70, 7, {1, 53, 79, 70}},
        {"tall screen map anchors against 57 rows", 80, 70, 0, 0, 80, 70, 1, {2, 2, 48, 51}},
        // A smaller logical size is raised to 80 x 24 and then shrinks the screen.
        {"logical 60 x 20 is raised to 80 x 24", 80, 25, 60, 20, 80, 24, 7, {1, 20, 79, 24}},
        {"logical 80 x 24 on a 100 x 30 screen", 100, 30, 80, 24, 80, 24, 4, {50, 11, 79, 18}},
        // A larger logical size scales the zones; the map stays within 50 cells.
        {"logical 120 x 40 scales the menu", 80, 25, 120, 40, 120, 40, 4, {75, 17, 118, 30}},
        {"logical 120 x 40 cuts the map", 80, 25, 120, 40, 120, 40, 1, {2, 2, 51, 30}},
        {"logical 120 x 40 keeps the dialog's first column",
         80,
         25,
         120,
         40,
         120,
         40,
         7,
         {1, 33, 118, 40}},
        {"only a logical width", 80, 25, 120, 0, 120, 25, 3, {75, 1, 118, 10}},
        {"only a logical height", 80, 25, 0, 40, 80, 40, 3, {50, 1, 79, 16}},
        // Screens below the least size are laid out at it; beyond 255 at 255.
        {"small screen is raised", 40, 10, 0, 0, 80, 24, 7, {1, 20, 79, 24}},
        {"huge logical size is lowered", 80, 25, 400, 0, 255, 25, 1, {2, 2, 51, 19}},
        {"negative logical size counts as none", 80, 25, -5, -5, 80, 25, 2, {50, 20, 79, 20}},
    };
    for (const Case& c : cases) {
        const ZoneLayout z = CHECKDIMENSIONS(c.cols, c.rows, c.cui_w, c.cui_h);
        EXPECT_EQ(z.cols, c.screen_cols) << c.what;
        EXPECT_EQ(z.rows, c.screen_rows) << c.what;
        const CellBox b = z[c.zone];
        EXPECT_EQ(b, c.box) << c.what << ": " << b.X1 << "," << b.Y1 << "," << b.X2 << "," << b.Y2;
    }
}

TEST(Zones, FrontEndNamesReachTheirCells) {
    EXPECT_EQ(text_zone_number(ZONE_MAP), 1);
    EXPECT_EQ(text_zone_number(ZONE_DIALOG), 7);
    EXPECT_EQ(text_zone_number(ZONE_MEMOTEXT), text_zone_number(ZONE_YESNOPROMPT));
    EXPECT_EQ(text_zone_number(ZONE_MEMOMENU), 28);
    EXPECT_EQ(text_zone_number(ZONE_TEXTINPUTBIGBOX), 37);
    // The graphical title menu is the text menu zone.
    EXPECT_EQ(text_zone_number(ZONE_TITLESCREENMENU), 4);
}

} // namespace
} // namespace zk
