// Recolouring rules and the sprite cache: the hue rule on single pixels, the 8-bit key
// palette method, cache identity by name and colour string, and the colour list pick.
#include "gfx_fixture.h"

#include "core/gears.h"
#include "gfx/sprites.h"

#include <set>
#include <string>

namespace zk::testing_gfx {
namespace {

struct Px {
    uint8_t r, g, b, a;
    bool operator==(const Px&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Px& p) {
    return o << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}

Px swap(Px p, SwapColour r, SwapColour y, SwapColour g) {
    sdl::hsva_swap_pixel(p.r, p.g, p.b, p.a, r, y, g);
    return p;
}

TEST(Recolouring, HueRuleByTable) {
    const SwapColour R{200, 100, 0}, Y{10, 20, 30}, G{40, 50, 60};
    struct Case {
        Px in, out;
    } cases[] = {
        {{0, 0, 200, 255}, {0, 0, 0, 0}},             // saturated without red and green: gone
        {{255, 255, 255, 255}, {255, 255, 255, 255}}, // white stays
        {{0, 0, 0, 255}, {0, 0, 0, 255}},             // opaque black stays
        {{255, 0, 0, 255}, {255, 127, 0, 255}},       // red key, brighter than 200
        {{200, 0, 0, 128}, {200, 100, 0, 128}},       // red key at 200: the swap itself
        {{100, 100, 200, 255}, {40, 50, 60, 255}},    // hue exactly 4.0: green band
        {{200, 100, 0, 255}, {10, 20, 30, 255}},      // hue exactly 0.5: yellow band
        {{100, 200, 0, 255}, {40, 50, 60, 255}},      // hue exactly 1.5: green band
        {{120, 100, 100, 77}, {120, 120, 120, 77}},   // weak saturation: grey of its brightness
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        EXPECT_EQ(swap(c.in, R, Y, G), c.out);
    }
}

TEST(Recolouring, ColourStringsAndScaling) {
    std::string s = "300 20 x 7 8 9";
    SwapColour a = sdl::GENERATECOLOR(s);
    EXPECT_EQ(a.r, 255);
    EXPECT_EQ(a.g, 20);
    EXPECT_EQ(a.b, 0);
    EXPECT_EQ(sdl::SCALECOLORVALUE(200, 200), 200);
    EXPECT_EQ(sdl::SCALECOLORVALUE(255, 255), 255);
    EXPECT_EQ(sdl::SCALECOLORVALUE(100, 100), 50);
}

TEST(Recolouring, KeyPaletteMethodKeepsTransparencyAndGreys) {
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 4, 1, 24, SDL_PIXELFORMAT_RGB24);
    auto* p = static_cast<uint8_t*>(img->pixels);
    const uint8_t src[12] = {0, 0, 255, 131, 131, 131, 255, 0, 0, 0, 127, 0};
    std::memcpy(p, src, 12);
    SDL_SetColorKey(img, SDL_TRUE, SDL_MapRGB(img->format, 0, 0, 255));
    SDL_Surface* out = sdl::MAKESWAPBITMAP(img, {200, 0, 0}, {0, 0, 0}, {0, 0, 200});
    ASSERT_NE(out, nullptr);
    auto* idx = static_cast<uint8_t*>(out->pixels);
    SDL_Color* pal = out->format->palette->colors;
    EXPECT_EQ(idx[0], 0); // the colour key
    uint32_t key = 0;
    EXPECT_EQ(SDL_GetColorKey(out, &key), 0);
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(pal[idx[1]].r, pal[idx[1]].g); // grey stays grey
    EXPECT_EQ(pal[idx[1]].g, pal[idx[1]].b);
    EXPECT_EQ(pal[idx[2]].r, 255); // full red: swap 200 scaled by 256/200, capped
    EXPECT_EQ(pal[idx[2]].g, 0);
    EXPECT_EQ(pal[idx[3]].b, 128); // green at 127: the swap scaled by 128/200
    SDL_FreeSurface(out);
    SDL_FreeSurface(img);
}

TEST_F(GfxWindow, CacheIsKeyedByNameAndColour) {
    Sprite* a = sdl::CONFIRMSPRITE("btr_buruburu.png", "200 0 0 0 200 0 0 0 200", 64, 64);
    Sprite* b = sdl::CONFIRMSPRITE("btr_buruburu.png", "", 64, 64);
    Sprite* c = sdl::CONFIRMSPRITE("btr_buruburu.png", "200 0 0 0 200 0 0 0 200", 32, 16);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(c->W, 32);
    EXPECT_EQ(c->H, 16);
    ASSERT_NE(a->IMG, nullptr);
    EXPECT_TRUE(a->ALPHA_BLENDING);
    // Letter case of the file name does not matter.
    Sprite* upper = sdl::CONFIRMSPRITE("BTR_BURUBURU.PNG", "", 64, 64);
    EXPECT_NE(upper->IMG, nullptr);
    Sprite* missing = sdl::CONFIRMSPRITE("none.png", "", 8, 8);
    sdl::CLEANSPRITELIST();
    EXPECT_EQ(sdl::LOCATESPRITEBYNAMECOLOR("btr_buruburu.png", "200 0 0 0 200 0 0 0 200"), nullptr);
    EXPECT_EQ(sdl::LOCATESPRITEBYNAMECOLOR("none.png", ""), nullptr);
    EXPECT_EQ(sdl::LOCATESPRITEBYNAMECOLOR("btr_buruburu.png", ""), b);
    (void)missing;
    log.clear();
    sdl::CONFIRMSPRITE("none.png", "", 8, 8); // reported again after the clean-up
    EXPECT_TRUE(logged("Sprite data \"none.png\" is not found."));
}

TEST_F(GfxWindow, RecolouredSpriteTakesTheSwapColours) {
    Sprite* s = sdl::CONFIRMSPRITE("cha_m_citizen.png", "10 200 10 200 10 10 10 10 200", 64, 64);
    ASSERT_NE(s->IMG, nullptr);
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s->IMG, SDL_PIXELFORMAT_RGBA32, 0);
    long clothes = 0, keys_left = 0;
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x) {
            auto* p = static_cast<uint8_t*>(c->pixels) + y * c->pitch + 4 * x;
            if (p[3] == 0) continue;
            if (p[1] > p[0] * 4 && p[1] > p[2] * 4) ++clothes;    // the green clothing swap
            if (p[1] == 0 && p[2] == 0 && p[0] > 30) ++keys_left; // pure red key left over
        }
    EXPECT_GT(clothes, 50);
    EXPECT_EQ(keys_left, 0);
    SDL_FreeSurface(c);
}

TEST(ColourList, RandomPickFromASet) {
    sdl::MASTERCOLORLIST = nullptr;
    EXPECT_EQ(sdl::RANDOMCOLORSTRING(2), "100 100 100");
    STORESATT(sdl::MASTERCOLORLIST, "-+----Dust <10 20 30>");
    STORESATT(sdl::MASTERCOLORLIST, "-+<1>"); // six characters or fewer never count
    EXPECT_EQ(sdl::RANDOMCOLORSTRING(2), "10 20 30");
    EXPECT_EQ(sdl::RANDOMCOLORSTRING(1), "100 100 100");
    DISPOSESATT(sdl::MASTERCOLORLIST);
}

// The graphical start-up reads the shipped list, so new characters and machines get
// colours of their sets instead of the "100 100 100" of an empty list.
TEST_F(GfxWindow, ShippedColourListGivesEverySetRandomColours) {
    for (int set = 1; set <= 6; ++set) {
        std::set<std::string> picks;
        for (int i = 0; i < 40; ++i)
            picks.insert(sdl::RANDOMCOLORSTRING(set));
        EXPECT_EQ(picks.count("100 100 100"), 0u) << "set " << set;
        EXPECT_GT(picks.size(), 3u) << "set " << set;
    }
}

} // namespace
} // namespace zk::testing_gfx
