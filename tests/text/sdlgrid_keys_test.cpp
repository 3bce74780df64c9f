/*
 * SDL input is turned into the game's key codes by two routines that share the work: one takes key
 * symbols with modifiers, the other takes typed text. Each answers -1 for input it does not
 * handle, so a plain letter arrives once, as text. A separate check decides which file names count
 * as sounds.
 */
#include "core/keycodes.h"
#include "text/screens/sdlgrid.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace zk {
namespace {

// Keypad digits act as movement and editing keys. Either Ctrl key with a letter gives its place in
// the alphabet: u is the 21st, so 21.
TEST(SdlGridKeys, KeySymbolsBecomeGameKeys) {
    struct Case {
        int32_t sym;
        uint16_t mods;
        int key;
    } cases[] = {
        {SDLK_BACKSPACE, 0, 8},
        {SDLK_TAB, 0, 9},
        {SDLK_RETURN, 0, 13},
        {SDLK_KP_ENTER, 0, 13},
        {SDLK_ESCAPE, 0, 27},
        {SDLK_KP_8, 0, KBD_UP},
        {SDLK_UP, 0, KBD_UP},
        {SDLK_KP_5, 0, KBD_KP5},
        {SDLK_KP_PERIOD, 0, KBD_DELETE},
        {SDLK_KP_0, 0, KBD_INSERT},
        {SDLK_PAGEUP, 0, KBD_PGUP},
        {SDLK_KP_3, 0, KBD_PGDN},
        {SDLK_KP_DIVIDE, 0, '/'},
        {SDLK_KP_EQUALS, 0, '='},
        {SDLK_F1, 0, KBD_F1},
        {SDLK_F15, 0, KBD_F15},
        {SDLK_u, KMOD_LCTRL, 21},
        {SDLK_x, KMOD_RCTRL, 24},
        {SDLK_a, 0, -1}, // typed as text
        {SDLK_F16, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sdl_grid_key(c.sym, c.mods), c.key) << c.sym;
}

TEST(SdlGridKeys, OnlyAsciiTextIsAKey) {
    EXPECT_EQ(sdl_grid_text_key("q"), 'q');
    EXPECT_EQ(sdl_grid_text_key("Q"), 'Q');
    EXPECT_EQ(sdl_grid_text_key("\xC3\xA9"), -1); // an accented letter gives no key
    EXPECT_EQ(sdl_grid_text_key(""), -1);
}

// Names too short to hold an extension, such as "ab", are refused as well.
TEST(SdlGridSounds, ListsAndBackupsAreNoSounds) {
    EXPECT_TRUE(is_sound_file_name("boom.wav"));
    EXPECT_FALSE(is_sound_file_name("sound.txt"));
    EXPECT_FALSE(is_sound_file_name("boom.wav.bak"));
    EXPECT_FALSE(is_sound_file_name("ab"));
    EXPECT_TRUE(is_sound_file_name("SOUND.TXT")); // the extensions are matched exactly
}

} // namespace
} // namespace zk
