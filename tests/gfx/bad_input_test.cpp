// Bad pictures and sounds degrade: an unreadable picture is reported once and draws
// nothing, an unreadable sample is reported and skipped, text files beside the samples
// are not samples; a resize below the design size is raised to it.
#include "gfx_fixture.h"

#include "core/config.h"
#include "gfx/zones.h"

#include <fstream>

namespace zk::testing_gfx {
namespace {

class BadFiles : public GfxWindow {
  protected:
    void prepare(const fs::path& dir) override {
        std::ofstream(dir / "broken.png") << "not a picture";
        std::ofstream(dir / "Sound" / "broken.wav") << "RIFF nonsense";
        std::ofstream(dir / "Sound" / "fire_gun.wav.txt") << "a note";
        // A real picture outside Image/, which a design file must not be able to name.
        fs::create_directories(dir / "elsewhere");
        fs::copy_file(generated_dir() / "Image" / "mecha_noimage.png",
                      dir / "elsewhere" / "picture.png");
    }
};

TEST_F(BadFiles, AreReportedAndSkipped) {
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("SDL_mixer error at Mix_LoadWAV(broken.wav) : ", 0) == 0;
    }));
    int samples = 0;
    for (auto* s = sdl::SOUNDEFFECTLIST; s; s = s->NEXT) {
        EXPECT_NE(s->NAME, "broken.wav");
        EXPECT_NE(s->NAME, "fire_gun.wav.txt");
        ++samples;
    }
    EXPECT_GE(samples, 10);
    log.clear();
    Sprite* s = sdl::CONFIRMSPRITE("broken.png", "1 2 3 4 5 6 7 8 9", 16, 16);
    EXPECT_EQ(s->IMG, nullptr);
    EXPECT_TRUE(logged("Sprite data \"broken.png\" is not found."));
    sdl::DRAWSPRITE(s, {10, 10, 16, 16}, 0);
    sdl::FILLRECTWITHSPRITE({0, 0, 100, 100}, s, 0);
    for (const char* outside : {"elsewhere/picture.png", "../Image/mecha_noimage.png"})
        EXPECT_EQ(sdl::CONFIRMSPRITE(outside, "", 16, 16)->IMG, nullptr) << outside;
    EXPECT_NE(sdl::CONFIRMSPRITE("mecha_noimage.png", "", 16, 16)->IMG, nullptr);
}

TEST_F(GfxWindow, ResizeRaisesToTheDesignSizeAndRescalesZones) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1024;
    e.window.data2 = 768;
    push(e);
    push_key(SDLK_TAB);
    EXPECT_EQ(next_key(), 9);
    EXPECT_EQ(SCREENSIZE_WIDTH, 1024);
    EXPECT_EQ(SCREENSIZE_HEIGHT, 768);
    EXPECT_EQ(sdl::GETRECT(ZONE_MENU), (Rect{12, 12, 281, 262}));
    e.window.data1 = 640;
    e.window.data2 = 480;
    push(e);
    push_key(SDLK_TAB);
    EXPECT_EQ(next_key(), 9);
    EXPECT_EQ(SCREENSIZE_WIDTH, 800);
    EXPECT_EQ(SCREENSIZE_HEIGHT, 600);
    ASSERT_NE(sdl::GAME_SCREEN, nullptr);
    EXPECT_EQ(sdl::GAME_SCREEN->w, 800);
    EXPECT_EQ(sdl::GETRECT(ZONE_MENU), (Rect{10, 10, 220, 205}));
}

} // namespace
} // namespace zk::testing_gfx
