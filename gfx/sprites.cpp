#include "gfx/sprites.h"

#include "core/colors.h"

#include "core/config.h"
#include "core/encoding.h"
#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears.h"
#include "core/gears_base.h"
#include "core/texutil.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace zk::sdl {

Sprite* GAME_SPRITES = nullptr;
SDL_Surface* SPRITE_TARGET = nullptr;
uint32_t SPRITE_GENERATION = 0;
SATT* MASTERCOLORLIST = nullptr;

uint8_t SCALECOLORVALUE(int v, int i) {
    return uint8_t(std::min<int64_t>(255, int64_t(v) * i / 200));
}

namespace {

SwapColour scaled(SwapColour c, int i) {
    return {SCALECOLORVALUE(c.r, i), SCALECOLORVALUE(c.g, i), SCALECOLORVALUE(c.b, i)};
}

// The file the name means: the name itself when it exists, else the entry of the
// pictures folder of that name (letter case ignored). Wildcards resolve to nothing.
std::string resolve_picture(const std::string& name) {
    // Sprite names come from design and saved files: only a bare name is looked up, so
    // such a file can never make the game open a path of its choosing.
    if (!is_safe_file_name(name) || name.find_first_of("?*\\") != std::string::npos) return {};
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec)) return name;
    auto found = list_files("Image/" + name);
    return found.empty() ? std::string() : "Image/" + found.front().raw;
}

// A 32-bit copy with per-pixel alpha, alpha in the top byte and then R, G, B as the
// screen's own pixels are laid out: SDL blends that onto the window surface about three
// times as fast as the order R, G, B, A.
SDL_Surface* rgba_copy(SDL_Surface* img) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return s;
}

template <typename Rule> SDL_Surface* per_pixel(SDL_Surface* img, Rule rule) {
    SDL_Surface* s = rgba_copy(img);
    if (!s) return nullptr;
    if (SDL_LockSurface(s) != 0) {
        ERRORMESSAGE("Surface can not locked.");
        return s;
    }
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        ERRORMESSAGE("Surface is not 32bit RGB+alpha image.");
        SDL_UnlockSurface(s);
        return s;
    }
    // The channels are taken apart by hand: SDL's per-pixel calls cost more than the rule.
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const uint32_t p = row[x];
            uint8_t A = uint8_t(p >> 24), R = uint8_t(p >> 16), G = uint8_t(p >> 8), B = uint8_t(p);
            rule(R, G, B, A);
            row[x] = uint32_t(A) << 24 | uint32_t(R) << 16 | uint32_t(G) << 8 | B;
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

// The key palette of the 8-bit method: greys, then red, yellow and green ramps.
void key_palette(SDL_Color* pal) {
    for (int t = 1; t <= 64; ++t) {
        uint8_t v = uint8_t(4 * t - 1);
        pal[t - 1] = {v, v, v, 255};
        pal[t + 63] = {v, 0, 0, 255};
        pal[t + 127] = {v, v, 0, 255};
        pal[t + 191] = {0, v, 0, 255};
    }
}

int nearest(const SDL_Color* pal, uint8_t r, uint8_t g, uint8_t b) {
    int best = 0;
    long bd = 1L << 40;
    for (int i = 0; i < 256; ++i) {
        long dr = pal[i].r - r, dg = pal[i].g - g, db = pal[i].b - b;
        long d = dr * dr + dg * dg + db * db;
        if (d < bd) bd = d, best = i;
    }
    return best;
}

void free_entry(Sprite* s) {
    if (s->IMG) SDL_FreeSurface(s->IMG);
    if (s->FADED) SDL_FreeSurface(s->FADED);
    if (s->TILED) SDL_FreeSurface(s->TILED);
    s->IMG = s->FADED = s->TILED = nullptr;
    s->NAME = s->COLOR = "";
    delete s;
    ++SPRITE_GENERATION;
}

} // namespace

SwapColour GENERATECOLOR(std::string& colours) {
    auto next = [&] { return uint8_t(std::clamp<int32_t>(EXTRACTVALUE(colours), 0, 255)); };
    SwapColour c;
    c.r = next();
    c.g = next();
    c.b = next();
    return c;
}

void hsva_swap_pixel(uint8_t& R, uint8_t& G, uint8_t& B, uint8_t& A, SwapColour rs, SwapColour ys,
                     SwapColour gs) {
    double r = R / 255.0, g = G / 255.0, b = B / 255.0;
    double v = std::max({r, g, b}), m = std::min({r, g, b}), d = v - m;
    double h = 0;
    if (d > 0) {
        if (v == r) {
            h = (g - b) / d;
            if (h < 0) h += 6;
        } else if (v == g) {
            h = (b - r) / d + 2;
        } else {
            h = (r - g) / d + 4;
        }
    }
    double s = v > 0 ? d / v : 0;
    int l = int(v * 255);
    SwapColour out;
    if (s < 0.5) {
        R = G = B = uint8_t(l);
        return;
    }
    if (R == 0 && G == 0) {
        B = 0;
        A = 0;
        return;
    }
    if (h > 4.0 || h < 0.5)
        out = scaled(rs, l);
    else if (h < 1.5)
        out = scaled(ys, l);
    else
        out = scaled(gs, l);
    R = out.r, G = out.g, B = out.b;
}

SDL_Surface* MAKESWAPBITMAPHSVA(SDL_Surface* img, SwapColour r, SwapColour y, SwapColour g) {
    return per_pixel(img, [&](uint8_t& R, uint8_t& G, uint8_t& B, uint8_t& A) {
        hsva_swap_pixel(R, G, B, A, r, y, g);
    });
}

SDL_Surface* MAKESWAPBITMAPRYGA(SDL_Surface* img, SwapColour r, SwapColour y, SwapColour g) {
    return per_pixel(img, [&](uint8_t& R, uint8_t& G, uint8_t& B, uint8_t&) {
        SwapColour out;
        if (R == 0 && G == 0 && B == 0) return;
        if (G == 0 && B == 0)
            out = scaled(r, R);
        else if (B == 0 && R == G)
            out = scaled(y, R);
        else if (R == 0 && B == 0)
            out = scaled(g, G);
        else
            return;
        R = out.r, G = out.g, B = out.b;
    });
}

SDL_Surface* MAKESWAPBITMAPBA(SDL_Surface* img) {
    return per_pixel(img, [](uint8_t& R, uint8_t& G, uint8_t& B, uint8_t& A) {
        if (R == 0 && G == 0) B = 0, A = 0;
    });
}

SDL_Surface* MAKESWAPBITMAP(SDL_Surface* img, SwapColour rs, SwapColour ys, SwapColour gs) {
    SDL_Color pal[256];
    key_palette(pal);
    pal[0] = {0, 0, 255, 255};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img->w, img->h, 8, SDL_PIXELFORMAT_INDEX8);
    if (!s) return nullptr;
    SDL_Surface* src = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    uint32_t key = 0;
    bool has_key = SDL_GetColorKey(img, &key) == 0;
    uint8_t kr = 0, kg = 0, kb = 0;
    if (has_key) SDL_GetRGB(key, img->format, &kr, &kg, &kb);
    if (src) {
        SDL_LockSurface(src);
        for (int y = 0; y < img->h; ++y) {
            auto* in = static_cast<uint8_t*>(src->pixels) + y * src->pitch;
            auto* out = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < img->w; ++x) {
                uint8_t r = in[4 * x], g = in[4 * x + 1], b = in[4 * x + 2];
                bool transparent = has_key && r == kr && g == kg && b == kb;
                out[x] = transparent ? 0 : uint8_t(std::max(1, nearest(pal, r, g, b)));
            }
        }
        SDL_UnlockSurface(src);
        SDL_FreeSurface(src);
    }
    for (int t = 1; t <= 64; ++t) {
        auto c = [](SwapColour v) { return SDL_Color{v.r, v.g, v.b, 255}; };
        pal[t + 63] = c(scaled(rs, 4 * t));
        pal[t + 127] = c(scaled(ys, 4 * t));
        pal[t + 191] = c(scaled(gs, 4 * t));
    }
    SDL_SetPaletteColors(s->format->palette, pal, 0, 256);
    SDL_SetColorKey(s, SDL_TRUE, 0);
    return s;
}

Sprite* LOCATESPRITEBYNAMECOLOR(const std::string& name, const std::string& color) {
    for (Sprite* s = GAME_SPRITES; s; s = s->NEXT)
        if (s->NAME == name && s->COLOR == color) return s;
    return nullptr;
}

Sprite* ADDSPRITE(const std::string& name, const std::string& color, int w, int h) {
    auto* s = new Sprite;
    s->NAME = name, s->COLOR = color, s->W = int16_t(w), s->H = int16_t(h);
    s->NEXT = GAME_SPRITES;
    GAME_SPRITES = s;
    std::string path = resolve_picture(name);
    SDL_Surface* img = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (img) {
        SwapColour rs, ys, gs;
        if (!color.empty()) {
            std::string c = color;
            rs = GENERATECOLOR(c), ys = GENERATECOLOR(c), gs = GENERATECOLOR(c);
        }
        if (SDL_ISPIXELFORMAT_ALPHA(img->format->format)) {
            s->ALPHA_BLENDING = true;
            SDL_Surface* out = nullptr;
            if (path.find(".nsc.") != std::string::npos)
                out = rgba_copy(img);
            else if (!color.empty() && path.find(".psc.") != std::string::npos)
                out = MAKESWAPBITMAPRYGA(img, rs, ys, gs);
            else if (!color.empty())
                out = MAKESWAPBITMAPHSVA(img, rs, ys, gs);
            else
                out = MAKESWAPBITMAPBA(img);
            SDL_FreeSurface(img);
            img = out;
            // Blended into the screen by SDL's fast path, which takes the screen's own
            // channel order (any other order is blended pixel by pixel, many times
            // slower), run-length coded so that clear runs are skipped and opaque ones
            // copied.
            if (img && SPRITE_TARGET) {
                SDL_Surface* fast = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
                if (fast) {
                    SDL_SetSurfaceBlendMode(fast, SDL_BLENDMODE_BLEND);
                    SDL_SetSurfaceRLE(fast, 1);
                    SDL_FreeSurface(img);
                    img = fast;
                }
            }
        } else {
            SDL_SetColorKey(img, SDL_TRUE, SDL_MapRGB(img->format, 0, 0, 255));
            if (!color.empty()) {
                if (USEADVANCEDCOLORING && img->format->palette) {
                    SDL_Color pal[256];
                    key_palette(pal);
                    for (int t = 1; t <= 64; ++t) {
                        auto c = [](SwapColour v) { return SDL_Color{v.r, v.g, v.b, 255}; };
                        pal[t + 63] = c(scaled(rs, 4 * t));
                        pal[t + 127] = c(scaled(ys, 4 * t));
                        pal[t + 191] = c(scaled(gs, 4 * t));
                    }
                    SDL_SetPaletteColors(img->format->palette, pal, 0,
                                         std::min(256, img->format->palette->ncolors));
                } else {
                    SDL_Surface* out = MAKESWAPBITMAP(img, rs, ys, gs);
                    SDL_FreeSurface(img);
                    img = out;
                }
            }
            if (img && SPRITE_TARGET) {
                SDL_Surface* conv = SDL_ConvertSurface(img, SPRITE_TARGET->format, 0);
                SDL_FreeSurface(img);
                img = conv;
            }
        }
        s->IMG = img;
    }
    if (!name.empty() && !s->IMG) ERRORMESSAGE_FORK("Sprite data \"" + name + "\" is not found.");
    return s;
}

Sprite* CONFIRMSPRITE(const std::string& name, const std::string& color, int w, int h) {
    Sprite* s = LOCATESPRITEBYNAMECOLOR(name, color);
    if (!s) s = ADDSPRITE(name, color, w, h);
    s->W = int16_t(w), s->H = int16_t(h);
    return s;
}

void REMOVESPRITE(Sprite*& entry) {
    Sprite** p = &GAME_SPRITES;
    while (*p && *p != entry)
        p = &(*p)->NEXT;
    if (!*p) {
        ERRORMESSAGE_FORK("ERROR- RemoveLink asked to remove a link that doesnt exist.");
        return;
    }
    *p = entry->NEXT;
    free_entry(entry);
    entry = nullptr;
}

void CLEANSPRITELIST() {
    Sprite** p = &GAME_SPRITES;
    while (*p) {
        Sprite* s = *p;
        if (!s->COLOR.empty() || !s->IMG) {
            *p = s->NEXT;
            free_entry(s);
        } else {
            p = &s->NEXT;
        }
    }
}

void DISPOSESPRITELIST(Sprite*& list) {
    while (list) {
        Sprite* n = list->NEXT;
        free_entry(list);
        list = n;
    }
}

void DRAWANIMIMAGE(SDL_Surface* img, int w, int h, int frame, Rect at) {
    if (!img || !SPRITE_TARGET || w <= 0 || h <= 0 || frame < 0) return;
    int w1 = std::min(w, img->w);
    int cols = std::max(1, img->w / w1);
    SDL_Rect src{(frame % cols) * w1, (frame / cols) * h, w, h};
    SDL_Rect dst{at.x, at.y, w, h};
    SDL_BlitSurface(img, &src, SPRITE_TARGET, &dst);
}

void DRAWANIMIMAGERGBA(SDL_Surface* img, int w, int h, int frame, Rect at) {
    if (!img || !SPRITE_TARGET || w <= 0 || h <= 0 || frame < 0) return;
    int w1 = std::min(w, img->w);
    int cols = std::max(1, img->w / w1);
    SDL_Rect src{(frame % cols) * w1, (frame / cols) * h + img->h / 2, w, h};
    SDL_Rect dst{at.x, at.y, w, h};
    SDL_BlitSurface(img, &src, SPRITE_TARGET, &dst);
}

Sprite* load_sheet(const std::string& name, int w, int h) {
    Sprite* s = CONFIRMSPRITE(name, "", w, h);
    return s && s->IMG ? s : nullptr;
}

void DRAWSPRITE(Sprite* s, Rect at, int frame) {
    if (!s || !s->IMG) return;
    DRAWANIMIMAGE(s->IMG, s->W, s->H, frame, at);
}

void DRAWALPHASPRITE(Sprite* s, Rect at, int frame) {
    if (!s || !s->IMG) return;
    if (s->ALPHA_BLENDING) {
        DRAWANIMIMAGERGBA(s->IMG, s->W, s->H, frame, at);
        return;
    }
    draw_faded(s, at, frame);
}

// Kept with the sprite and made again only when a larger area or another frame is
// asked for: filling a box cell by cell costs a blit per cell at every frame.
namespace {

// What the pixels of one cell hold: the colour key (the cells of most sheets have none),
// translucent pixels (the cells of most sheets with an alpha channel have none).
struct CellPixels {
    bool keyed = false, translucent = false;
};

CellPixels scan_cell(SDL_Surface* img, SDL_Rect cell, bool has_key, Uint32 key) {
    const int bpp = img->format->BytesPerPixel;
    const Uint32 amask = img->format->Amask;
    if (bpp < 1 || bpp > 4 || SDL_LockSurface(img) != 0) return {has_key, amask != 0};
    cell.w = std::min(cell.w, img->w - cell.x), cell.h = std::min(cell.h, img->h - cell.y);
    CellPixels found;
    for (int y = cell.y; y < cell.y + cell.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(img->pixels) + y * img->pitch;
        for (int x = cell.x; x < cell.x + cell.w; ++x) {
            Uint32 v = 0;
            std::memcpy(&v, row + x * bpp, size_t(bpp));
            found.keyed |= has_key && v == key;
            found.translucent |= (v & amask) != amask;
        }
    }
    SDL_UnlockSurface(img);
    return found;
}

} // namespace

SDL_Surface* tiled_frame(Sprite* s, int frame, int w, int h) {
    if (!s || !s->IMG || s->W <= 0 || s->H <= 0 || w <= 0 || h <= 0) return nullptr;
    if (s->TILED && s->TILED_FRAME == frame && s->TILED->w >= w && s->TILED->h >= h)
        return s->TILED;
    if (s->TILED) w = std::max(w, s->TILED->w), h = std::max(h, s->TILED->h);
    SDL_Surface* raw = SDL_DuplicateSurface(s->IMG);
    SDL_Surface* t = raw ? SDL_CreateRGBSurfaceWithFormat(0, w, h, raw->format->BitsPerPixel,
                                                          raw->format->format)
                         : nullptr;
    if (!t) {
        if (raw) SDL_FreeSurface(raw);
        return nullptr;
    }
    // The cells are copied as they are; the copy then takes the sheet's way of drawing.
    SDL_SetSurfaceRLE(raw, 0);
    SDL_SetColorKey(raw, SDL_FALSE, 0);
    SDL_SetSurfaceBlendMode(raw, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceAlphaMod(raw, 255);
    const int cols = std::max(1, raw->w / std::min<int>(s->W, raw->w));
    SDL_Rect cell{(frame % cols) * s->W, (frame / cols) * s->H, s->W, s->H};
    for (int y = 0; y < h; y += s->H)
        for (int x = 0; x < w; x += s->W) {
            SDL_Rect d{x, y, s->W, s->H};
            SDL_BlitSurface(raw, &cell, t, &d);
        }
    Uint32 key = 0;
    const bool has_key = SDL_GetColorKey(s->IMG, &key) == 0;
    const CellPixels pixels = scan_cell(raw, cell, has_key, key);
    SDL_FreeSurface(raw);
    // In the screen's own format, without an alpha channel or a colour key that no pixel
    // needs, the copy is drawn by SDL's fast blitters: a translucent box costs a fraction
    // of a frame.
    if (SPRITE_TARGET && !pixels.translucent) {
        if (SDL_Surface* c = SDL_ConvertSurface(t, SPRITE_TARGET->format, 0)) {
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(key, t->format, &r, &g, &b);
            key = SDL_MapRGB(c->format, r, g, b);
            SDL_FreeSurface(t);
            t = c;
        }
    }
    SDL_SetColorKey(t, pixels.keyed ? SDL_TRUE : SDL_FALSE, key);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(s->IMG, &mode);
    SDL_SetSurfaceBlendMode(t, mode);
    Uint8 alpha = 255;
    SDL_GetSurfaceAlphaMod(s->IMG, &alpha);
    SDL_SetSurfaceAlphaMod(t, alpha);
    if (s->TILED) SDL_FreeSurface(s->TILED);
    s->TILED = t;
    s->TILED_FRAME = frame;
    return t;
}

// A faded twin of the sheet rather than a change of the sheet's own fading for each
// drawing: every change sets its blits up again, and a run-length coded sheet is coded
// anew each time, which costs more than the drawing.
void draw_faded(Sprite* s, Rect at, int frame) {
    if (!s || !s->IMG) return;
    if (!s->FADED) {
        s->FADED = SDL_DuplicateSurface(s->IMG);
        if (!s->FADED) return;
        // A keyed sheet copies its pixels unblended, which ignores the fading.
        SDL_SetSurfaceBlendMode(s->FADED, SDL_BLENDMODE_BLEND);
    }
    SDL_SetSurfaceAlphaMod(s->FADED, ALPHA_LEVEL);
    DRAWANIMIMAGE(s->FADED, s->W, s->H, frame, at);
}

std::string RANDOMCOLORSTRING(int colour_set) {
    return random_colour_of_set(MASTERCOLORLIST, colour_set);
}

} // namespace zk::sdl
