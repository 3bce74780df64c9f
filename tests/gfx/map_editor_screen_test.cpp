// The map editor's screen on the real front end: its panel names the pen and the keys,
// and the Load menu stands in a box over the editor, whose panel stays.
#include "panels_fixture.h"

#include "core/messages.h"
#include "core/textio.h"
#include "frontend/menus.h"
#include "game/mapedit.h"
#include "tests/core/files_fixtures.h"
#include "world/board.h"

namespace zk::testing_gfx {
namespace {

class EditorScreen : public PanelWindow {
  protected:
    // A folder of maps of its own: the editor lists and writes Series/.
    void prepare(const fs::path& dir) override { fs::create_directories(dir / "Series"); }
    void TearDown() override {
        sdl::KEYS.wait_event = [](uint32_t ms) { SDL_WaitEventTimeout(nullptr, int(ms)); };
        PanelWindow::TearDown();
    }
};

TEST_F(EditorScreen, TheLoadMenuStandsInABoxOverTheEditorAndItsPanel) {
    GAMEBOARD* src = NEWMAP();
    TextWriter out;
    WRITEMAP(src->MAP, out);
    DISPOSEMAP(src);
    test::write_bytes("Series/MAP_field.txt", out.text());

    const Rect menu = sdl::GETRECT(ZONE_MENU);
    const std::string hint = I18N_MSGSTRING("MapEditInfo", "Key hint");
    bool looked = false;
    int waits = 0;
    // The editor waits for the player: the first wait in the menu is looked at, then the
    // menu is cancelled and the editor left.
    sdl::KEYS.wait_event = [&](uint32_t) {
        if (ISMENUACTIVE && !looked) {
            looked = true;
            const Rect pc = sdl::GETRECT(ZONE_PCINFO), pos = sdl::GETRECT(ZONE_CLOCK);
            // The frame's edge runs above the menu; the corner of the screen is off the map.
            EXPECT_GT(non_black({menu.x, menu.y - 6, menu.w, 4}), menu.w) << "no box";
            EXPECT_GT(count(pc, ColourName::STDWHITE), 20) << "no pen panel";
            const int skip = sdl::line_skip(sdl::INFO_FONT);
            EXPECT_GT(count({pc.x, pos.y - skip, pc.w, skip}, ColourName::INFOGREEN), 20)
                << "no key hint";
            push_key(SDLK_ESCAPE);
        } else if (!ISMENUACTIVE && (looked || ++waits > 100)) {
            push_printable('Q');
        }
    };
    push_printable('L');
    EDITMAP();
    EXPECT_TRUE(looked) << "the Load menu never waited";
    ASSERT_FALSE(hint.empty());
    EXPECT_LE(sdl::TEXTLENGTH(sdl::INFO_FONT, hint), sdl::GETRECT(ZONE_PCINFO).w)
        << "the key hint does not fit the panel";
}

} // namespace
} // namespace zk::testing_gfx
