// Word wrapping with a fixed-width measure (10 pixels a byte), so the break points are
// exact: the reserve character and a blank always count in the width test.
#include "gfx/textlayout.h"

#include "core/colors.h"
#include "core/mbcs.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

int ten_a_byte(const std::string& s) {
    return int(s.size()) * 10;
}

TEST(TextLayout, WrapsAtWordsWithTheReserve) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"alpha beta", 1000, {"alpha beta"}},
        // "alpha" + " beta" + "M" + " " needs 120 pixels: at 120 it no longer fits.
        {"alpha beta", 120, {"alpha", "beta"}},
        {"alpha beta", 121, {"alpha beta"}},
        {"  leading blanks go", 1000, {"leading blanks go"}},
        {"one two three four five", 120, {"one two", "three", "four five"}},
        {"   ", 100, {}},
        {"", 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrap_text(c.text, c.width, ten_a_byte), c.lines);
    }
}

TEST(TextLayout, SecondWordThatDoesNotFitIsLeftAsNextWord) {
    std::string line = " ", msg = "first second", next;
    GETNEXTLINE(line, msg, next, 100, ten_a_byte);
    EXPECT_EQ(line, "first");
    EXPECT_EQ(next, "second");
    EXPECT_EQ(msg, "");
}

TEST(TextLayout, AWordLongerThanTheLineStillEnds) {
    auto lines = wrap_text("supercalifragilistic x", 50, ten_a_byte);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "x");
}

TEST(TextLayout, ConsoleLineOf255BytesWraps) {
    std::string text;
    while (text.size() < 250)
        text += "word ";
    auto lines = wrap_text(text, 200, ten_a_byte);
    EXPECT_GT(lines.size(), 10u);
    for (const auto& l : lines)
        EXPECT_LT(ten_a_byte(l + " M "), 200 + 60);
}

} // namespace
} // namespace zk
