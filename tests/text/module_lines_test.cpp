// The debug flavour names the parts of the text front end in the debug log as they start
// and finish: the screen's own part (the SDL grid with its edit box before the zones, the
// window inside them), then the menus, the text output, the information blocks and the
// map view.
#include "tests/support/debug_lines.h"
#include "tests/text/fake_screen.h"
#include "text/text_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace zk {
namespace {

ScreenKind g_kind = ScreenKind::Console;

std::unique_ptr<TextScreen> open_fake(int cols, int rows) {
    return std::make_unique<test::FakeScreen>(g_kind, cols, rows);
}

TEST(TextModuleLines, EveryPartStartsAndFinishesInTheDebugLog) {
    struct Case {
        ScreenKind kind;
        Screen screen;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {ScreenKind::Console,
         Screen::Console,
         {"congfx", "conmenus", "context", "coninfo", "conmap"}},
        {ScreenKind::Window,
         Screen::TextWindow,
         {"congfx", "w32crt", "conmenus", "context", "coninfo", "conmap"}},
        {ScreenKind::SdlGrid,
         Screen::SdlGrid,
         {"ascii_sdl", "w32eb", "congfx", "conmenus", "context", "coninfo", "conmap"}},
    };
    for (const Case& c : cases) {
        g_kind = c.kind;
        use_text_screen(open_fake, c.kind);
        const auto lines = testing::debug_module_lines(c.screen);
        use_text_screen(nullptr, ScreenKind::Console);
        const auto started = testing::started_modules(lines);
        auto finished = testing::finished_modules(lines);
        std::reverse(finished.begin(), finished.end());
        EXPECT_EQ(finished, started) << int(c.kind) << ": every part finishes, in reverse order";
        // The parts follow one another, among the gear-kind modules.
        auto at = std::find(started.begin(), started.end(), c.parts.front());
        ASSERT_NE(at, started.end()) << int(c.kind);
        EXPECT_EQ(
            std::vector<std::string>(at, at + std::min<long>(c.parts.size(), started.end() - at)),
            c.parts)
            << int(c.kind);
        EXPECT_TRUE(testing::in_order(started, {"rpgdice", c.parts.front()}));
        EXPECT_TRUE(testing::in_order(started, {c.parts.back(), "zkparser"}));
    }
}

} // namespace
} // namespace zk
