// A working folder with the generated pictures and sounds and the tree's data, and the
// graphical front end started in it on SDL's dummy video driver.
#pragma once

#include "core/errmsg.h"
#include "core/keycodes.h"
#include "frontend/frontend.h"
#include "gfx/gfx_frontend.h"
#include "gfx/sdlgfx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace zk::testing_gfx {

namespace fs = std::filesystem;

inline fs::path source_dir() {
    const char* s = std::getenv("ZK_SOURCE_DIR");
    return s ? fs::path(s) : fs::current_path().parent_path();
}
inline fs::path generated_dir() {
    const char* b = std::getenv("ZK_BINARY_DIR");
    return fs::path(b ? b : "build") / "data-generated";
}

class GfxWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("zk-gfx-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        fs::create_directory_symlink(source_dir() / "data" / "GameData", dir_ / "GameData");
        fs::create_directory_symlink(generated_dir() / "Image", dir_ / "Image");
        // Sound is a folder of its own so that a test can add bad files to it.
        fs::create_directories(dir_ / "Sound");
        for (const auto& e : fs::directory_iterator(generated_dir() / "Sound"))
            fs::create_symlink(e.path(), dir_ / "Sound" / e.path().filename());
        prepare(dir_);
        fs::current_path(dir_);
        set_report_observer([this](const std::string& l) { log.push_back(l); });
        gfx_frontend_init();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Called before the front end starts, with the working folder.
    virtual void prepare(const fs::path&) {}
    void TearDown() override {
        gfx_frontend_fini();
        set_report_observer(nullptr);
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The next key that is not a frame-clock tick: on a loaded machine the clock may
    // come due before a pushed key is read.
    static int next_key() {
        int k = RPK_TIMEEVENT;
        for (int i = 0; i < 1000 && k == RPK_TIMEEVENT; ++i)
            k = RPGKEY();
        return k;
    }
    // Pixels of the back buffer.
    SDL_Color pixel(int x, int y) {
        SDL_Surface* s = sdl::GAME_SCREEN;
        uint32_t v = 0;
        std::memcpy(&v,
                    static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        SDL_Color c{0, 0, 0, 255};
        SDL_GetRGB(v, s->format, &c.r, &c.g, &c.b);
        return c;
    }
    // How many pixels of the rectangle have exactly that colour.
    int count(Rect r, SDL_Color c) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                SDL_Color p = pixel(x, y);
                n += p.r == c.r && p.g == c.g && p.b == c.b;
            }
        return n;
    }
    int non_black(Rect r) { return r.w * r.h - count(r, {0, 0, 0, 255}); }
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static void push_key(SDL_Keycode sym, uint16_t mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(sym & 0x1FF);
        e.key.keysym.mod = mod;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
    }
    static void push_text(const char* t) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, t, sizeof e.text.text);
        push(e);
    }
    // A printable key as the system sends it: the press (with shift for a capital), its
    // text and the release. A text alone would be taken for the text of a special key
    // pressed before it and dropped.
    static void push_printable(char c) {
        const bool capital = c >= 'A' && c <= 'Z';
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = capital ? SDL_Keycode(c - 'A' + 'a') : SDL_Keycode(c);
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
        e.key.keysym.mod = capital ? KMOD_LSHIFT : 0;
        push(e);
        const char text[2] = {c, 0};
        push_text(text);
        e.type = SDL_KEYUP;
        push(e);
    }
    bool logged(const std::string& line) const {
        for (const auto& l : log)
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> log;

  private:
    fs::path old_, dir_;
};

} // namespace zk::testing_gfx
