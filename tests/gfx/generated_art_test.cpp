// The generated pictures and sounds are what the graphical front end loads: every sheet
// it names exists in the build tree, has whole cells of the size it draws with, enough
// frames for the highest frame it uses, and the pixel format its drawing path expects.
#include "world/board.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path generated() {
    const char* b = std::getenv("ZK_BINARY_DIR");
    return fs::path(b ? b : "build") / "data-generated";
}

struct Expect {
    const char* name;
    int cw, ch;
    int min_frames; // highest frame the front end draws, plus one
    bool keyed;     // drawn translucent by overall alpha: no alpha channel, blue key
};

// Cell sizes and frame counts as the map view, the panels and the frames use them.
const Expect kSheets[] = {
    {"sys_boxborder.png", 8, 8, 10, false},
    {"sys_boxbackdrop.png", 16, 16, 1, false},
    {"cosplay_pointer.png", 20, 20, 1, true},
    {"sys_logo.png", 500, 218, 1, false},
    {"color_menu.png", 600, 456, 1, false},
    {"color_menu_bits.png", 16, 24, 2, false},
    {"color_menu_swatch.png", 16, 24, 1, false},
    {"big_terrain.png", 64, 96, 42, false},
    {"meta_terrain.png", 64, 96, 8, false},
    {"iso_64b.png", 64, 64, 5, false},
    {"target64.png", 64, 64, 3, false},
    {"default_items.png", 64, 64, 6, false},
    {"pointanimation.png", 64, 64, 70, false},
    {"blast64.png", 64, 64, 10, false},
    {"nodamage64.png", 64, 64, 10, false},
    {"misc_parry.png", 64, 64, 5, false},
    {"misc_miss.png", 64, 64, 5, false},
    {"terrain_water1.png", 64, 64, 24, false},
    {"terrain_water2.png", 64, 64, 24, false},
    {"wall_cap.png", 64, 96, 15, true},
    {"hill_1.png", 64, 96, 16, true},
    {"hill_2.png", 64, 96, 16, true},
    {"hill_3.png", 64, 96, 16, true},
    {"off_map.png", 16, 16, 6, false},
    {"terrain_door.png", 64, 64, 4, false},
    {"minimap.png", 3, 3, 52, true},
    {"wall_earth.png", 64, 96, 16, true},
    {"wall_fortress.png", 64, 96, 16, true},
    {"wall_hospital.png", 64, 64, 16, true},
    {"wall_organic.png", 64, 64, 16, true},
    {"interact.png", 4, 16, 14, false},
    {"modules.png", 16, 16, 188, false},
    {"backdrops.png", 100, 150, 1, false},
    {"sys_altimeter.png", 26, 65, 9, false},
    {"sys_speedometer.png", 26, 65, 10, false},
    {"statusfx.png", 10, 12, 50, false},
    {"otherfx.png", 10, 12, 14, false},
    {"mecha_noimage.png", 160, 160, 1, false},
    {"mecha_battroid.png", 160, 160, 1, false},
    {"mecha_zoanoid.png", 160, 160, 1, false},
    {"mecha_groundhugger.png", 160, 160, 1, false},
    {"mecha_arachnoid.png", 160, 160, 1, false},
    {"mecha_aerofighter.png", 160, 160, 1, false},
    {"mecha_ornithoid.png", 160, 160, 1, false},
    {"mecha_gerwalk.png", 160, 160, 1, false},
    {"mecha_hoverfighter.png", 160, 160, 1, false},
    {"mecha_groundcar.png", 160, 160, 1, false},
    {"scene_default.png", 250, 150, 1, false},
    {"btr_buruburu.png", 64, 64, 8, false},
    {"zoa_scylla.png", 64, 64, 8, false},
    {"ghu_ultari.png", 64, 64, 8, false},
    {"ara_kojedo.png", 64, 64, 8, false},
    {"aer_wraith.png", 64, 64, 8, false},
    {"orn_wasp.png", 64, 64, 8, false},
    {"ger_harpy.png", 64, 64, 8, false},
    {"aer_bluebird.png", 64, 64, 8, false},
    {"gca_rover.png", 64, 64, 8, false},
    {"cha_m_citizen.png", 64, 64, 8, false},
    {"cha_f_citizen.png", 64, 64, 8, false},
    {"cha_pilot.png", 64, 64, 8, false},
    {"por_x_silhouette.png", 100, 150, 1, false},
    {"por_m_greybeard(O-N).png", 100, 150, 1, false},
    {"por_f_ace(AAY).png", 100, 150, 1, false},
};

class GeneratedArt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
};

TEST_F(GeneratedArt, EverySheetHasItsCellsFramesAndFormat) {
    for (const Expect& e : kSheets) {
        SCOPED_TRACE(e.name);
        SDL_Surface* s = IMG_Load((generated() / "Image" / e.name).string().c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        EXPECT_EQ(s->w % e.cw, 0);
        EXPECT_EQ(s->h % e.ch, 0);
        int frames = (s->w / e.cw) * (s->h / e.ch);
        EXPECT_GE(frames, e.min_frames);
        bool alpha = SDL_ISPIXELFORMAT_ALPHA(s->format->format);
        EXPECT_EQ(alpha, !e.keyed);
        // Keyed sheets: the key is pure blue and the picture is not all key.
        // Alpha sheets: no visible pixel without red and green (those turn transparent).
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_NE(c, nullptr);
        long key = 0, visible = 0, vanishing = 0;
        for (int y = 0; y < c->h; ++y) {
            auto* row = static_cast<uint8_t*>(c->pixels) + y * c->pitch;
            for (int x = 0; x < c->w; ++x) {
                uint8_t r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2], a = row[4 * x + 3];
                if (e.keyed) {
                    if (r == 0 && g == 0 && b == 255) {
                        ++key;
                    } else {
                        ++visible;
                    }
                } else if (a > 0) {
                    ++visible;
                    if (r == 0 && g == 0) ++vanishing;
                }
            }
        }
        EXPECT_GT(visible, 0);
        if (e.keyed) {
            EXPECT_GT(key, 0);
        }
        EXPECT_EQ(vanishing, 0);
        SDL_FreeSurface(c);
        SDL_FreeSurface(s);
    }
}

TEST_F(GeneratedArt, RecolouredSheetsPaintOnlyKeysAndGreys) {
    // Mecha, people and portraits are recoloured by hue: a saturated pixel must be one of
    // the red, yellow or green keys, or the swap would land on the wrong part.
    for (const char* name :
         {"btr_buruburu.png", "cha_f_citizen.png", "por_f_plain.png", "por_m_greybeard(O-N).png"}) {
        SCOPED_TRACE(name);
        SDL_Surface* s = IMG_Load((generated() / "Image" / name).string().c_str());
        ASSERT_NE(s, nullptr);
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        long red = 0, yellow = 0, green = 0, stray = 0;
        for (int y = 0; y < c->h; ++y) {
            auto* row = static_cast<uint8_t*>(c->pixels) + y * c->pitch;
            for (int x = 0; x < c->w; ++x) {
                int r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2], a = row[4 * x + 3];
                if (a == 0) continue;
                int mx = std::max({r, g, b}), mn = std::min({r, g, b});
                if (mx == 0 || (mx - mn) * 2 < mx) continue; // grey
                if (g == 0 && b == 0)
                    ++red;
                else if (b == 0 && r == g)
                    ++yellow;
                else if (r == 0 && b == 0)
                    ++green;
                else
                    ++stray;
            }
        }
        EXPECT_GT(red, 0);
        EXPECT_GT(yellow, 0);
        EXPECT_GT(green, 0);
        EXPECT_EQ(stray, 0);
        SDL_FreeSurface(c);
        SDL_FreeSurface(s);
    }
}

// Every kind of terrain that blocks movement stands up from its tile in the ground sheet
// (the frame the map draws for a low wall, and the map editor's pen for every kind):
// the frame reaches well above the ground diamond, which fills the cell's lower third.
TEST_F(GeneratedArt, EveryBlockingTerrainKindIsRaisedAboveTheGround) {
    SDL_Surface* s = IMG_Load((generated() / "Image" / "big_terrain.png").string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(c, nullptr);
    const int columns = c->w / 64;
    int blocking = 0;
    for (int kind = 1; kind <= zk::NUMTERR; ++kind) {
        if (zk::terrain(kind).PASS > -100) continue;
        SCOPED_TRACE(zk::terrain(kind).NAME);
        ++blocking;
        const int f = kind - 1, x0 = (f % columns) * 64, y0 = (f / columns) * 96;
        int above = 0;
        for (int y = y0; y < y0 + 64; ++y)
            for (int x = x0; x < x0 + 64; ++x)
                above += static_cast<uint8_t*>(c->pixels)[y * c->pitch + 4 * x + 3] > 0;
        EXPECT_GT(above, 300);
    }
    EXPECT_GT(blocking, 0);
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
}

TEST_F(GeneratedArt, TheLogosSubtitleHasADarkRim) {
    // The title field's machines and walls pass behind the logo; the thin subtitle
    // letters read over them only with a rim of their own.
    SDL_Surface* s = IMG_Load((generated() / "Image" / "sys_logo.png").string().c_str());
    ASSERT_NE(s, nullptr);
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    auto at = [c](int x, int y) { return static_cast<uint8_t*>(c->pixels) + y * c->pitch + 4 * x; };
    long letters = 0, bare = 0;
    for (int y = 1; y + 1 < c->h; ++y)
        for (int x = 1; x + 1 < c->w; ++x) {
            const uint8_t* p = at(x, y);
            if (p[0] != 170 || p[1] != 200 || p[2] != 230 || p[3] != 255) continue;
            ++letters;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    bare += at(x + dx, y + dy)[3] != 255;
        }
    EXPECT_GT(letters, 50) << "no subtitle";
    EXPECT_EQ(bare, 0) << "letter pixels beside see-through ones";
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
}

// Every picture the data files name by "SDL_SPRITE" and every sample the sound labels name
// is generated.
TEST_F(GeneratedArt, NamedFilesOfTheDataExist) {
    const char* src = std::getenv("ZK_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    fs::path data = fs::path(src) / "data";
    auto check = [&](const fs::path& file, const std::string& label, const char* folder) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            auto at = line.find(label);
            auto open = line.find('<', at), close = line.find('>', open);
            if (at == std::string::npos || open == std::string::npos || close == std::string::npos)
                continue;
            std::string name = line.substr(open + 1, close - open - 1);
            EXPECT_TRUE(fs::exists(generated() / folder / name)) << file << ": " << name;
        }
    };
    for (const auto& e : fs::recursive_directory_iterator(data))
        if (e.path().extension() == ".txt") check(e.path(), "SDL_SPRITE", "Image");
    check(data / "Sound" / "sound.txt", "DefaultSE_", "Sound");
}

TEST_F(GeneratedArt, SoundsLoadAsSamples) {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 4096), 0) << Mix_GetError();
    int count = 0;
    for (const auto& entry : fs::directory_iterator(generated() / "Sound")) {
        SCOPED_TRACE(entry.path().string());
        Mix_Chunk* chunk = Mix_LoadWAV(entry.path().string().c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        EXPECT_GT(chunk->alen, 1000u);
        Mix_FreeChunk(chunk);
        ++count;
    }
    EXPECT_GE(count, 10);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace
