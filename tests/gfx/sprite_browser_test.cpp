// The sprite browser of the main menu: a type menu, the pictures of a type, each opened
// in the colour selector with the browser's trial colours; leaving a list goes back to
// the type menu and leaving that ends the browser.
#include "gfx_fixture.h"

#include "core/messages.h"
#include "gfx/cosplay.h"

namespace zk::testing_gfx {
namespace {

class SpriteBrowser : public GfxWindow {
  protected:
    void SetUp() override {
        GfxWindow::SetUp();
        i18nmsg_init();
    }
    void TearDown() override {
        i18nmsg_fini();
        GfxWindow::TearDown();
    }
};

TEST_F(SpriteBrowser, APictureOpensInTheColourSelectorAndEscapeLeavesStepByStep) {
    constexpr const char* TRIAL = "200 0 0 200 200 0 0 200 0";
    // Mecha; the first picture; leave the selector, the list and the type menu.
    for (SDL_Keycode k :
         {SDLK_DOWN, SDLK_RETURN, SDLK_RETURN, SDLK_ESCAPE, SDLK_ESCAPE, SDLK_ESCAPE})
        push_key(k);
    sdl::DOCOSPLAY();
    // The first mecha picture, the form patterns' files sorted, was tried in the colours.
    const Sprite* tried = sdl::LOCATESPRITEBYNAMECOLOR("aer_bluebird.png", TRIAL);
    ASSERT_NE(tried, nullptr);
    EXPECT_EQ(tried->W, 64);
    // "Exit" (the last line) ends the portrait list and opens nothing; the type menu is
    // left with one Escape, and the key after it is not read.
    for (SDL_Keycode k : {SDLK_RETURN, SDLK_UP, SDLK_RETURN, SDLK_ESCAPE, SDLK_ESCAPE})
        push_key(k);
    sdl::DOCOSPLAY();
    for (const Sprite* s = sdl::GAME_SPRITES; s; s = s->NEXT)
        EXPECT_FALSE(s->COLOR == TRIAL && s->NAME.rfind("por_", 0) == 0) << s->NAME;
    SDL_Event left[4];
    EXPECT_EQ(SDL_PeepEvents(left, 4, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);
}

} // namespace
} // namespace zk::testing_gfx
