// The title screen's menu in its box: a version line too wide for the box goes on in a
// continuation line instead of running past the edge, so every line fits in the game
// font.
#include "gfx_fixture.h"

#include "frontend/menus.h"
#include "game/zkbrask.h"

#include <string>

namespace zk::testing_gfx {
namespace {

using TitleMenu = GfxWindow;

TEST_F(TitleMenu, EveryLineStaysInsideTheBox) {
    MainMenuSetup s;
    s.graphics = true;
    s.brask_mode = s.edit_map = true;
    s.version = "1.310-linux";
    s.stamp = "Zonderak English tables, 2026-12-21";
    RPGMENU* menu = build_main_menu(s);
    const Rect r = sdl::GETRECT(ZONE_TITLESCREENMENU);
    std::string msg_line;
    for (RPGMENUITEM* it = menu->FIRSTITEM; it; it = it->NEXT) {
        const bool continued = !it->MSG.empty() && it->MSG[0] == '\0';
        const std::string text = continued ? it->MSG.substr(1) : it->MSG;
        if (text.rfind("(MSG:", 0) == 0 || (continued && !msg_line.empty()))
            msg_line += (msg_line.empty() ? "" : " ") + text;
        EXPECT_LE(sdl::TEXTLENGTH(sdl::GAME_FONT, text), r.w) << text;
    }
    EXPECT_EQ(msg_line, "(MSG: " + s.stamp + ")") << "the line is not shown whole";
    DISPOSERPGMENU(menu);
}

} // namespace
} // namespace zk::testing_gfx
