// The shipped colour list: every line has its six set flags, a name and a colour, and
// every colour set has enough colours to pick from.
#include "core/gears.h"
#include "core/textlist.h"
#include "core/texutil.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zk {
namespace {

TEST(ShippedColourList, EveryLineIsAFlaggedNamedColour) {
    SATT* lines = LOADSTRINGLIST("GameData/sdl_colors.txt");
    ASSERT_NE(lines, nullptr);
    int per_set[6] = {};
    std::set<std::string> names;
    for (SATT* l = lines; l; l = l->NEXT) {
        const std::string& line = l->INFO;
        SCOPED_TRACE(line);
        const size_t open = line.find('<');
        ASSERT_NE(open, std::string::npos);
        ASSERT_GT(open, 8u);
        ASSERT_EQ(line[6], ' ');
        ASSERT_EQ(line[open - 1], ' ');
        for (int set = 0; set < 6; ++set) {
            ASSERT_TRUE(line[set] == '+' || line[set] == '-');
            per_set[set] += line[set] == '+';
        }
        EXPECT_TRUE(names.insert(line.substr(7, open - 8)).second) << "name used twice";
        std::string rgb = RETRIEVEASTRING(line);
        for (int c = 0; c < 3; ++c) {
            const std::string word = EXTRACTWORD(rgb);
            ASSERT_FALSE(word.empty());
            const int v = std::stoi(word);
            EXPECT_TRUE(v >= 0 && v <= 255);
        }
        EXPECT_TRUE(EXTRACTWORD(rgb).empty());
    }
    // A selector box shows up to 100 colours of a set; a handful is the least worth a pick.
    for (int set = 0; set < 6; ++set) {
        EXPECT_GE(per_set[set], 10) << "set " << set + 1;
        EXPECT_LE(per_set[set], 100) << "set " << set + 1;
    }
    DISPOSESATT(lines);
}

} // namespace
} // namespace zk
