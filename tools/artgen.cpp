// zk-artgen OUTDIR: draws every picture sheet of the graphical front end into OUTDIR/Image
// and synthesises the sound samples into OUTDIR/Sound. Deterministic: the same build
// gives the same files.
//
// Sheets come in two pixel formats. Alpha sheets (RGBA) carry transparency in their
// alpha channel; visible pixels never have red and green both 0, because the sprite
// cache clears those. Keyed sheets (RGB) use pure blue (0, 0, 255) for "nothing" and
// never paint that colour elsewhere; they are the ones drawn translucent by overall
// alpha (walls, hills, wall caps, the mini-map) and the mouse pointer. Recoloured
// sheets paint their swappable parts in pure red, yellow and green ramps and
// everything else in neutral greys.
#include "rules/frames.h"
#include "tools/artgen_raster.h"
#include "tools/artgen_sound.h"
#include "world/board.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

using namespace artgen;
namespace fs = std::filesystem;

namespace {

// Builds a table of picture sheets, each with its cell grid and a painter callback, then draws and
// writes them one at a time. Many painters describe a frame as a list of boxes and ellipsoids in
// tile units and let render_solids project it, often onto a scratch canvas whose pixels are
// textured before they are copied into the sheet. Variation comes from hash01 with fixed seeds, so
// a changed seed or frame number changes the picture. The two font globals must be opened before
// the text painters run. One save routine turns finished canvases into the two pixel formats, and
// the sound samples follow after the pictures.
constexpr double PI = 3.14159265358979323846;
const RGBA CLEAR{0, 0, 0, 0};
const RGBA KEYBLUE{0, 0, 255, 255};
const RGBA RIM{28, 28, 30, 255};

// A sheet is a grid of cw by ch cells filled row by row, columns cells to a row. For
// big_terrain.png, 42 frames in 8 columns of 64 by 96 cells need 6 rows, a canvas of 512 by 576;
// frame 41 sits at column 1, row 5, so its cell starts at (64, 480).
struct Sheet {
    std::string name;
    int cw, ch, frames, columns;
    bool keyed;
    // Receives the canvas of the whole sheet, the frame number and the top left pixel of that
    // frame's cell. A painter has to add x and y to its own coordinates and keep within the cell,
    // since whatever it draws beyond lands in a neighbouring frame.
    std::function<void(Canvas&, int f, int x, int y)> paint;
};

// Copies the canvas into an SDL surface of the format the sheet asks for and writes that as PNG.
// Returns false when the surface can't be created or the file can't be written; main then reports
// SDL's error text.
bool save(const Canvas& cv, const fs::path& path, bool keyed) {
    // Both formats fix the order of the bytes in memory rather than of the bits in a word, which
    // is what lets the loop below store r, g, b and a by byte index on any machine.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, cv.w(), cv.h(), keyed ? 24 : 32, keyed ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < cv.h(); ++y) {
        // Rows are reached through the pitch, because SDL may pad them: a row's length in bytes
        // need not be the width times the pixel size.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < cv.w(); ++x) {
            RGBA c = cv.at(x, y);
            if (keyed) {
                // A keyed sheet has no partial transparency: alpha below 128 turns into the key
                // colour and anything else becomes fully solid. A painted pixel that happens to
                // equal the key is moved to blue 254, or it would vanish as "nothing".
                if (c.a < 128)
                    c = KEYBLUE;
                else if (c.r == 0 && c.g == 0 && c.b == 255)
                    c.b = 254;
                row[3 * x] = c.r, row[3 * x + 1] = c.g, row[3 * x + 2] = c.b;
            } else {
                // Invisible pixels are stored as four zeros whatever colour they carried. A
                // visible pixel with no red and no green gets 2 in both, so (0, 0, 80) becomes (2,
                // 2, 80) and is kept by the sprite cache; pure red or green ramps are unaffected
                // as one of the two is above 0.
                if (c.a == 0)
                    c = CLEAR;
                else if (c.r == 0 && c.g == 0)
                    c.r = c.g = 2;
                row[4 * x] = c.r, row[4 * x + 1] = c.g, row[4 * x + 2] = c.b, row[4 * x + 3] = c.a;
            }
        }
    }
    SDL_UnlockSurface(s);
    // IMG_SavePNG returns 0 on success. The result is held in a variable so that the surface is
    // freed on both outcomes.
    bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// ---- Shared shapes --------------------------------------------------------------------
// Ground diamond of a tile in a cell whose diamond top is at (x + 32, y + top).
std::vector<std::pair<double, double>> diamond(int x, int y, int top, double inset = 0) {
    // The corners run top, right, bottom, left, and paint_target relies on that order to join them
    // by lines. The inset moves the side corners by its full amount and the upper and lower ones
    // by half, which keeps the 2:1 shape: an inset of 2 gives a diamond 60 wide and 30 high.
    return {{x + 32.0, y + top + inset / 2},
            {x + 64.0 - inset, y + top + 16.0},
            {x + 32.0, y + top + 32.0 - inset / 2},
            {x + inset, y + top + 16.0}};
}

void textured_diamond(Canvas& cv, int x, int y, int top, RGBA base, RGBA speck, int seed,
                      double amount) {
    // The diamond is first filled on a scratch canvas that serves as a mask: pixels with alpha 0
    // lie outside and are skipped. Its 96 rows are enough for a top of up to 64, since the diamond
    // is 32 high.
    Canvas tmp(64, 96);
    tmp.polygon(diamond(0, 0, top), base);
    for (int j = 0; j < 96; ++j)
        for (int i = 0; i < 64; ++i) {
            if (tmp.at(i, j).a == 0) continue;
            // The hash takes the position inside the cell, not on the sheet, so the grain depends
            // on the seed alone and stays the same if a frame moves to another cell. Pixels whose
            // value falls below amount take the speck colour.
            double n = hash01(i, j, seed);
            RGBA c = n < amount ? speck : base;
            // Light from the upper left: the far edges are brighter.
            double k =
                1.05 - 0.15 * (j - top) / 32.0 + 0.1 * (hash01(i / 3, j / 2, seed + 7) - 0.5);
            // The brightness falls from 1.05 at the top corner to 0.90 at the bottom one, 32 rows
            // further down. A second hash, shared by blocks of 3 by 2 pixels, shifts it by up to
            // 0.05 either way for a coarser mottling.
            cv.put(x + i, y + j, scaled(c, k));
        }
}

// The vectors are the centre and the half extents, in tile units with z up, so a box standing on
// the ground with height t has both its z values at t / 2. The yaw is in radians; it comes last
// here so that it can be left out, although Solid stores it before the material.
Solid box(V3 c, V3 h, Material m, double yaw = 0) {
    return {Solid::Box, c, h, yaw, m};
}
// Takes the same arguments as box, with h holding the three semi-axes. An ellipsoid centred at z =
// 0 therefore shows as a dome of height h.z.
Solid ell(V3 c, V3 h, Material m, double yaw = 0) {
    return {Solid::Ellipsoid, c, h, yaw, m};
}

// ---- Terrain ----------------------------------------------------------------------------
// The styles of building walls, in the order of their style numbers 1..16.
struct WallStyle {
    // The height h is that of the sheet's cell in pixels, 96 or 64, and paint_wall derives both
    // the wall's height and the drawing origin from it.
    const char* file;
    RGBA c;
    int h;
};
// The position in this table matters twice: obstacle_colour looks colours up by style number minus
// 1, and all_sheets counts through the table to seed the texture. An entry inserted in the middle
// would recolour the later obstacles and change the grain of the later wall sheets.
const WallStyle WALL_STYLES[] = {{"wall_earth.png", rgb(130, 100, 70), 96},
                                 {"wall_rustysteel.png", rgb(140, 90, 60), 96},
                                 {"wall_stone.png", rgb(140, 136, 130), 96},
                                 {"wall_industrial.png", rgb(110, 116, 120), 96},
                                 {"wall_residential.png", rgb(200, 180, 150), 96},
                                 {"wall_wood.png", rgb(150, 110, 70), 96},
                                 {"wall_default.png", rgb(160, 160, 160), 96},
                                 {"wall_fortress.png", rgb(100, 100, 96), 96},
                                 {"wall_hospital.png", rgb(230, 230, 226), 64},
                                 {"wall_gold.png", rgb(210, 180, 60), 64},
                                 {"wall_commercial.png", rgb(170, 150, 130), 64},
                                 {"wall_stainless.png", rgb(190, 196, 200), 64},
                                 {"wall_neon.png", rgb(200, 90, 210), 64},
                                 {"wall_restaurant.png", rgb(190, 120, 90), 64},
                                 {"wall_garage.png", rgb(120, 124, 110), 64},
                                 {"wall_organic.png", rgb(140, 80, 100), 64}};

// The colour of a kind that blocks movement: a building wall takes the colour of its
// style's faces.
RGBA obstacle_colour(int kind) {
    // Style numbers start at 1 and the array at 0, so style(5) reads entry 4, the residential
    // wall. There is no range check; the cases below use each number from 1 to 16 once, and the
    // table has 16 entries.
    auto style = [](int n) { return WALL_STYLES[n - 1].c; };
    switch (kind) {
    case 12:
        return rgb(150, 140, 122); // low wall
    case 13:
        return style(5);
    case 15:
        return style(3);
    case 18:
        return style(9);
    case 23:
        return style(7);
    case 24:
        return style(10);
    case 27:
        return style(6);
    case 29:
        return style(2);
    case 31:
        return style(1);
    case 32:
        return style(11);
    case 33:
        return style(8);
    case 34:
        return style(12);
    case 35:
        return style(4);
    case 36:
        return style(13);
    case 37:
        return style(14);
    case 38:
        return style(15);
    case 42:
        return style(16);
    // A blocking kind without a case of its own still gets a block, in neutral grey.
    default:
        return rgb(150, 146, 140);
    }
}

// Serves both the large map tiles and the mini-map. The kinds that obstacle_colour lists have no
// case here, so on the mini-map they share the default grey instead of showing their wall colours.
RGBA terrain_colour(int kind) {
    switch (kind) {
    case 1:
        return rgb(104, 150, 70); // open ground
    case 2:
        return rgb(78, 130, 56); // light forest
    case 3:
        return rgb(52, 100, 44); // heavy forest
    case 4:
        return rgb(40, 90, 140); // water
    case 5:
        return rgb(128, 118, 104); // rubble
    case 6:
        return rgb(132, 132, 136); // pavement
    case 7:
        return rgb(86, 104, 62); // swamp
    case 8:
    case 9:
    case 10:
        return rgb(120, 150, 80);
    case 11:
        return rgb(124, 116, 80); // rough ground
    case 14:
        return rgb(150, 146, 138); // stone floor
    case 16:
        return rgb(166, 150, 120); // floor
    case 17:
        return rgb(138, 108, 72); // dirt
    case 19:
        return rgb(150, 120, 80); // threshold
    case 20:
        return rgb(60, 80, 160); // blue carpet
    case 21:
        return rgb(30, 70, 120);
    case 22:
        return rgb(22, 50, 100);
    case 25:
        return rgb(150, 40, 44); // red carpet
    case 26:
        return rgb(150, 104, 60); // wooden floor
    case 28:
        return rgb(190, 190, 180); // tile floor
    case 30:
        return rgb(210, 206, 200); // marble
    case 39:
        return rgb(206, 186, 130); // sand
    case 40:
        return rgb(96, 90, 84); // wreckage
    case 41:
        return rgb(130, 80, 96); // organic floor
    default:
        return rgb(120, 116, 112);
    }
}

// A kind that blocks movement stands up from its tile, so that it reads as an obstacle
// at a glance: a block as high as the kind (a low wall knee-high, building walls as high
// as the cell allows) with a lighter coping on top and courses along its faces.
void paint_obstacle(Canvas& cv, int kind, int x, int y) {
    // The block is drawn over a grey ground diamond, which stays visible round its foot because
    // the block is a little narrower than the tile.
    const RGBA c = obstacle_colour(kind);
    textured_diamond(cv, x, y, 64, rgb(112, 108, 104), rgb(92, 88, 84), kind * 31, 0.12);
    // Height in tile units from the rules' altitude: 1 gives 0.51, 2 gives 1.02, and 3 would give
    // 1.53 but is cut to 1.1, the height paint_wall uses for its tall walls. An altitude of 0 or
    // less is raised to 0.51, so a blocking kind is never flat.
    const double h = std::clamp(0.51 * zk::terrain(kind).ALTITUDE, 0.51, 1.1);
    // The body rises from the ground to h. The coping is a slab 0.06 thick centred on that height,
    // and it sticks out 0.03 beyond the faces on each side.
    const std::vector<Solid> s{
        box({0, 0, h / 2}, {0.44, 0.44, h / 2}, fixed(c)),
        box({0, 0, h}, {0.47, 0.47, 0.03}, fixed(mix(c, rgb(255, 255, 255), 0.3)))};
    // The block goes onto its own canvas so that the course lines below touch its pixels only and
    // not the ground already painted on the sheet.
    Canvas tmp(64, 96);
    // The origin (32, 80) is where the tile centre lies in a 96 pixel cell: the diamond starts at
    // row 64 and its middle is 16 rows lower.
    render_solids(tmp, 0, 0, 64, 96, 32, 80, s, 0);
    for (int j = 0; j < 96; ++j)
        for (int i = 0; i < 64; ++i)
            if (tmp.at(i, j).a) {
                // Every seventh row is darkened to 0.82 to read as a joint between courses. The
                // rows count from the top of the cell, so the joints line up across the tiles of
                // this sheet.
                double k = (j % 7 == 0) ? 0.82 : 1.0;
                k *= 0.94 + 0.12 * hash01(i / 5, j / 3, kind);
                cv.put(x + i, y + j, scaled(tmp.at(i, j), k));
            }
}

void paint_terrain(Canvas& cv, int f, int x, int y) {
    int kind = f + 1;
    // Frames start at 0 and terrain kinds at 1. A pass value of -100 or lower marks a kind that
    // blocks movement; it is drawn as a standing block and skips the flat details below.
    if (zk::terrain(kind).PASS <= -100) {
        paint_obstacle(cv, kind, x, y);
        return;
    }
    RGBA c = terrain_colour(kind);
    // Kinds 5, 11 and 40 get much darker specks than the rest. Of these, 5 and 40 also get them on
    // about three pixels in ten instead of one in eight, for a broken look.
    RGBA speck = scaled(c, kind == 5 || kind == 11 || kind == 40 ? 0.6 : 0.82);
    textured_diamond(cv, x, y, 64, c, speck, kind * 31, kind == 5 || kind == 40 ? 0.3 : 0.12);
    // Three lines in each direction cut the tile into four by four slabs. Each step moves 8 pixels
    // sideways and 4 down, a quarter of an edge: for k = 2 the first line runs from (16, 72) to
    // (48, 88), the middles of two opposite edges.
    if (kind == 28 || kind == 30 || kind == 14) { // tiled floors: a grid of joints
        for (int k = 1; k < 4; ++k) {
            cv.line(x + 32 - 8 * k, y + 64 + 4 * k, x + 64 - 8 * k, y + 80 + 4 * k, scaled(c, 0.8));
            cv.line(x + 32 + 8 * k, y + 64 + 4 * k, x + 8 * k, y + 80 + 4 * k, scaled(c, 0.8));
        }
    }
    // Five lines in one direction only make six boards; 5.3 and 2.7 are about a sixth of an edge's
    // 32 by 16 pixels.
    if (kind == 26) // floor boards
        for (int k = 1; k < 6; ++k)
            cv.line(x + 32 - 5.3 * k, y + 64 + 2.7 * k, x + 64 - 5.3 * k, y + 80 + 2.7 * k,
                    scaled(c, 0.75));
    if (kind == 6) // road marking
        cv.line(x + 20, y + 74, x + 44, y + 86, rgb(200, 190, 120));
    if (kind == 19) // threshold: a sill across the tile
        cv.polygon({{x + 12.0, y + 74.0},
                    {x + 44.0, y + 90.0},
                    {x + 52.0, y + 86.0},
                    {x + 20.0, y + 70.0}},
                   rgb(110, 84, 56));
    if (kind == 40 || kind == 5) { // scattered debris solids
        // Five small boxes are scattered within 0.35 of the tile centre. The offset a also sets
        // the turn of the box, so no third hash is needed, and the kind enters the hash so that
        // rubble and wreckage lie differently.
        std::vector<Solid> s;
        for (int k = 0; k < 5; ++k) {
            double a = hash01(k, kind, 3) - 0.5, b = hash01(k, kind, 5) - 0.5;
            s.push_back(box({a * 0.7, b * 0.7, 0.04}, {0.08, 0.05, 0.05},
                            fixed(kind == 40 ? rgb(110, 100, 96) : rgb(150, 140, 124)), a * 3));
        }
        render_solids(cv, x, y, 64, 96, 32, 80, s, 0);
    }
}

void paint_toupee(Canvas& cv, int f, int x, int y) {
    // 0 light forest, 1 heavy forest, 2 shrubs, 3 doorway arch, 4 wreckage heap
    std::vector<Solid> s;
    // Overlays that stand on a tile. The cells are 64 high with the tile centre at (32, 48), so
    // the ground diamond again fills the lowest 32 rows, as in the 96 pixel cells.
    if (f <= 2) {
        int n = f == 0 ? 2 : f == 1 ? 4 : 3;
        for (int k = 0; k < n; ++k) {
            double a = (hash01(k, f, 11) - 0.5) * 0.6, b = (hash01(k, f, 13) - 0.5) * 0.6;
            // Shrubs are 0.12 high without variation, while trees vary from 0.45 up to 0.70. The
            // crown is centred 0.05 above this height, so it hides the top of the trunk.
            double h = f == 2 ? 0.12 : 0.45 + 0.25 * hash01(k, f, 17);
            RGBA leaf = f == 1 ? rgb(40, 96, 40) : rgb(70, 130, 50);
            if (f != 2)
                s.push_back(box({a, b, h / 2}, {0.03, 0.03, h / 2}, fixed(rgb(100, 70, 46))));
            s.push_back(ell({a, b, h + 0.05}, {0.16, 0.16, f == 2 ? 0.1 : 0.22}, fixed(leaf)));
        }
    } else if (f == 3) {
        // Two posts 0.7 high carry a lintel that spans z 0.67 to 0.77 and so overlaps their tops.
        // Its half length of 0.46 reaches exactly to the outer faces of the posts at 0.4 + 0.06.
        s.push_back(box({0, -0.4, 0.35}, {0.06, 0.06, 0.35}, fixed(rgb(120, 90, 60))));
        s.push_back(box({0, 0.4, 0.35}, {0.06, 0.06, 0.35}, fixed(rgb(120, 90, 60))));
        s.push_back(box({0, 0, 0.72}, {0.06, 0.46, 0.05}, fixed(rgb(120, 90, 60))));
    } else {
        for (int k = 0; k < 6; ++k)
            s.push_back(box({(hash01(k, 1, 19) - 0.5) * 0.6, (hash01(k, 2, 19) - 0.5) * 0.6, 0.08},
                            {0.14, 0.06, 0.08}, fixed(rgb(100, 96, 92)), k));
    }
    render_solids(cv, x, y, 64, 64, 32, 48, s, 0);
}

// Thin walls: the frame's four bits say which neighbours (1 -X, 2 -Y, 4 +X, 8 +Y) are
// wall too, so the wall reaches out towards them from the tile centre.
void paint_wall(Canvas& cv, int f, int x, int y, RGBA colour, int cell_h, int seed) {
    // Tall cells hold a wall of height 1.1, low ones 0.75. The origin is 80 or 48, in both cases
    // 16 pixels above the cell's lower edge, so walls of both sizes stand on the same spot of
    // their tile.
    double h = cell_h == 96 ? 1.1 : 0.75;
    double oy = cell_h == 96 ? 80 : 48;
    Material m = fixed(colour);
    // The centre post is part of every frame, which makes frame 0, a wall without neighbours, a
    // free-standing pillar.
    std::vector<Solid> s{box({0, 0, h / 2}, {0.12, 0.12, h / 2}, m)};
    // An arm spans 0.06 to 0.50 from the centre: it starts inside the post, so no gap shows, and
    // ends at the tile's edge, where the neighbour's arm takes over. Frame 5, bits 1 and 4, is a
    // straight wall along X; frame 15 is a crossing.
    if (f & 1) s.push_back(box({-0.28, 0, h / 2}, {0.22, 0.1, h / 2}, m));
    if (f & 4) s.push_back(box({0.28, 0, h / 2}, {0.22, 0.1, h / 2}, m));
    if (f & 2) s.push_back(box({0, -0.28, h / 2}, {0.1, 0.22, h / 2}, m));
    if (f & 8) s.push_back(box({0, 0.28, h / 2}, {0.1, 0.22, h / 2}, m));
    // A scratch canvas again, so that the courses are applied to wall pixels only and the rest of
    // the cell stays empty and is saved as the key colour.
    Canvas tmp(64, cell_h);
    render_solids(tmp, 0, 0, 64, cell_h, 32, oy, s, 0);
    for (int j = 0; j < cell_h; ++j) // courses of bricks or panels
        for (int i = 0; i < 64; ++i)
            if (tmp.at(i, j).a) {
                // Joints come every 6 rows, closer than on the obstacle blocks. The seed is the
                // style's number, so two styles differ in grain as well as in colour.
                double k = (j % 6 == 0) ? 0.85 : 1.0;
                k *= 0.95 + 0.1 * hash01(i / 4, j / 3, seed);
                cv.put(x + i, y + j, scaled(tmp.at(i, j), k));
            }
}

void paint_wall_cap(Canvas& cv, int f, int x, int y) {
    // Frames 0..14: the corners filled (bits 1, 2, 4, 8) on top of a full wall block.
    std::vector<Solid> s{box({0, 0, 1.12}, {0.14, 0.14, 0.03}, fixed(rgb(150, 146, 140)))};
    // Corners in the order of the bits: (-X, -Y), (+X, -Y), (+X, +Y), (-X, +Y). Frame 5 therefore
    // fills two opposite corners. The plates lie from z 1.09 to 1.15 and so rest on a wall of
    // height 1.1, and each covers 0.1 to 0.5 of its quarter to overlap the centre plate.
    const double cx[4] = {-0.3, 0.3, 0.3, -0.3}, cy[4] = {-0.3, -0.3, 0.3, 0.3};
    for (int k = 0; k < 4; ++k)
        if (f & (1 << k))
            s.push_back(box({cx[k], cy[k], 1.12}, {0.2, 0.2, 0.03}, fixed(rgb(150, 146, 140))));
    render_solids(cv, x, y, 64, 96, 32, 80, s, 0);
}

void paint_hill(Canvas& cv, int f, int x, int y, int level) {
    // A grassy mound; the bits (1 -X, 2 -Y, 4 +X, 8 +Y) widen it towards hill neighbours.
    double h = 0.25 + 0.12 * level;
    // The ellipsoid is centred on the ground, so its vertical semi-axis is the height of the
    // mound: 0.37, 0.49 and 0.61 for levels 1 to 3.
    std::vector<Solid> s{ell({0, 0, 0}, {0.48, 0.48, h}, fixed(rgb(110, 150, 74)))};
    // The order has to match the bits of the frame number, as bit k adds the lobe dirs[k]. Lobes
    // are centred 0.35 out and 0.4 wide, so they run past the tile's edge and hills on adjoining
    // tiles merge.
    const V3 dirs[4] = {{-0.35, 0, 0}, {0, -0.35, 0}, {0.35, 0, 0}, {0, 0.35, 0}};
    for (int k = 0; k < 4; ++k)
        if (f & (1 << k)) s.push_back(ell(dirs[k], {0.4, 0.4, h * 0.95}, fixed(rgb(110, 150, 74))));
    // The top of this box lies at ground level and covers the whole tile. It fills the corners
    // that a round mound would leave open.
    s.push_back(box({0, 0, -0.5}, {0.5, 0.5, 0.5}, fixed(rgb(100, 136, 66))));
    Canvas tmp(64, 96);
    render_solids(tmp, 0, 0, 64, 96, 32, 80, s, 0);
    for (int j = 0; j < 96; ++j)
        for (int i = 0; i < 64; ++i)
            if (tmp.at(i, j).a)
                cv.put(x + i, y + j, scaled(tmp.at(i, j), 0.92 + 0.16 * hash01(i, j, level)));
}

// The water body is drawn over whatever stands in the water, so it is itself see-through:
// a gear below the surface shows through it (and through the next tile's water, over its
// lower half), dimmer the deeper it stands. The colours are bright enough that the water
// over the black behind the map still looks deep blue.
void paint_water(Canvas& cv, int f, int x, int y, bool surface) {
    // The 24 frames are three depths of eight wave phases: frame 13 is depth 1, phase 5.
    int depth = f / 8, phase = f % 8;
    // The alpha grows with the depth, from 108 over 128 to 150, so the deeper water hides more of
    // what stands in it.
    RGBA deep = depth == 0   ? rgb(70, 170, 255, 108)
                : depth == 1 ? rgb(60, 141, 255, 128)
                             : rgb(34, 87, 185, 150);
    Canvas tmp(64, 64);
    tmp.polygon(diamond(0, 0, 32), deep);
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i) {
            if (!tmp.at(i, j).a) continue;
            // The phase advances by an eighth of a turn per frame, so phase 7 leads back to phase
            // 0 without a jump. The crests run diagonally and repeat about every 18 pixels along a
            // row.
            double wave = std::sin((i + 2 * j) * 0.35 + phase * PI / 4);
            // The surface sheet holds the crests alone: only where the wave exceeds 0.9, about a
            // seventh of its cycle, is a light pixel set, and the rest stays transparent. The body
            // sheet fills the whole diamond and lets the wave modulate its brightness.
            if (surface) {
                if (wave > 0.9) cv.put(x + i, y + j, rgb(170, 210, 235, 200));
            } else {
                cv.put(x + i, y + j, scaled(deep, 0.9 + 0.12 * wave));
            }
        }
}

// ---- Gears: mecha, people, monsters ------------------------------------------------------
const Material PRI = keyed(Key::Red, 0.85), SEC = keyed(Key::Yellow, 0.8),
               DET = keyed(Key::Green, 0.85), METAL = keyed(Key::Grey, 0.55),
               DARK = keyed(Key::Grey, 0.3), GLASS = keyed(Key::Grey, 0.9);

// Models face +X, with guns, heads and sights on that side and tails on the other; Y is sideways
// and z = 0 is the ground. Parts use the keyed materials so that a unit can be recoloured. The
// case numbers must follow the order of the form numbers, as all_sheets passes those straight in;
// a number without a case gives the groundcar.
std::vector<Solid> mecha_model(int form) {
    std::vector<Solid> s;
    switch (form) {
    case 0: // battroid: humanoid
        s = {box({0, 0.09, 0.18}, {0.06, 0.05, 0.18}, METAL),
             box({0, -0.09, 0.18}, {0.06, 0.05, 0.18}, METAL),
             box({0.02, 0.09, 0.03}, {0.09, 0.06, 0.03}, SEC),
             box({0.02, -0.09, 0.03}, {0.09, 0.06, 0.03}, SEC),
             box({0, 0, 0.5}, {0.1, 0.16, 0.15}, PRI),
             box({0, 0, 0.36}, {0.08, 0.12, 0.04}, METAL),
             box({0, 0.22, 0.5}, {0.05, 0.05, 0.13}, SEC),
             box({0, -0.22, 0.5}, {0.05, 0.05, 0.13}, SEC),
             box({0.02, 0.22, 0.63}, {0.08, 0.07, 0.05}, PRI),
             box({0.02, -0.22, 0.63}, {0.08, 0.07, 0.05}, PRI),
             box({0.02, 0, 0.72}, {0.06, 0.06, 0.06}, SEC),
             box({0.08, 0, 0.72}, {0.01, 0.04, 0.015}, DET),
             box({0.18, -0.26, 0.45}, {0.14, 0.025, 0.025}, DARK)};
        break;
    case 1: // zoanoid: four-legged beast
        s = {ell({0, 0, 0.34}, {0.28, 0.13, 0.11}, PRI),
             ell({0.3, 0, 0.44}, {0.1, 0.08, 0.07}, SEC),
             box({0.37, 0, 0.42}, {0.03, 0.03, 0.015}, DET),
             box({-0.32, 0, 0.38}, {0.1, 0.02, 0.02}, METAL)};
        for (double lx : {0.17, -0.17})
            for (double ly : {0.1, -0.1})
                s.push_back(box({lx, ly, 0.14}, {0.04, 0.035, 0.15}, METAL));
        break;
    case 2: // groundhugger: tracked tank
        s = {box({0, 0.17, 0.07}, {0.3, 0.07, 0.07}, DARK),
             box({0, -0.17, 0.07}, {0.3, 0.07, 0.07}, DARK),
             box({0, 0, 0.17}, {0.28, 0.15, 0.06}, PRI),
             box({-0.02, 0, 0.28}, {0.13, 0.11, 0.06}, SEC),
             box({0.22, 0, 0.29}, {0.16, 0.025, 0.025}, METAL),
             box({-0.1, 0.06, 0.35}, {0.03, 0.03, 0.02}, DET)};
        break;
    case 3: // arachnoid: six legs
        s = {ell({0, 0, 0.3}, {0.18, 0.15, 0.1}, PRI),
             ell({0.17, 0, 0.34}, {0.07, 0.08, 0.06}, SEC),
             box({0.23, 0, 0.35}, {0.02, 0.04, 0.015}, DET)};
        for (int k = 0; k < 6; ++k) {
            // The first three legs stand at 0.6, 1.5 and 2.4 radians and the other three at the
            // same angles negated, on the opposite side. The angle also serves as the yaw, so each
            // leg points away from the body.
            double a = (k < 3 ? 1 : -1) * (0.6 + 0.9 * (k % 3));
            s.push_back(
                box({0.2 * std::cos(a), 0.22 * std::sin(a), 0.17}, {0.14, 0.022, 0.022}, METAL, a));
        }
        break;
    case 4: // aerofighter: delta wings
        // No part of this model comes near z = 0. The shadow that paint_gear puts on the ground is
        // what makes it look airborne.
        s = {ell({0, 0, 0.4}, {0.3, 0.06, 0.05}, PRI),
             box({-0.06, 0, 0.39}, {0.12, 0.26, 0.012}, SEC),
             box({-0.2, 0, 0.46}, {0.05, 0.012, 0.07}, SEC),
             ell({0.14, 0, 0.44}, {0.07, 0.03, 0.025}, GLASS),
             box({-0.1, 0.2, 0.4}, {0.04, 0.02, 0.02}, DET),
             box({-0.1, -0.2, 0.4}, {0.04, 0.02, 0.02}, DET)};
        break;
    case 5: // ornithoid: bird
        s = {ell({0, 0, 0.42}, {0.14, 0.09, 0.11}, PRI),
             ell({0.14, 0, 0.55}, {0.07, 0.05, 0.06}, SEC),
             box({0.22, 0, 0.54}, {0.05, 0.015, 0.015}, DET),
             box({-0.02, 0.2, 0.48}, {0.08, 0.16, 0.015}, SEC, 0.3),
             box({-0.02, -0.2, 0.48}, {0.08, 0.16, 0.015}, SEC, -0.3),
             box({0, 0.05, 0.17}, {0.025, 0.025, 0.15}, METAL),
             box({0, -0.05, 0.17}, {0.025, 0.025, 0.15}, METAL)};
        break;
    case 6: // gerwalk: legs with wings
        s = {box({0, 0.07, 0.16}, {0.04, 0.04, 0.16}, METAL),
             box({0, -0.07, 0.16}, {0.04, 0.04, 0.16}, METAL),
             ell({0, 0, 0.42}, {0.22, 0.08, 0.08}, PRI),
             box({-0.05, 0, 0.43}, {0.1, 0.25, 0.012}, SEC),
             ell({0.13, 0, 0.47}, {0.06, 0.035, 0.03}, GLASS),
             box({0.05, 0.18, 0.36}, {0.08, 0.025, 0.025}, DET)};
        break;
    case 7: // aerofighter, light: swept wings
        s = {ell({0, 0, 0.45}, {0.24, 0.05, 0.045}, PRI),
             box({-0.02, 0.14, 0.45}, {0.06, 0.12, 0.01}, SEC, -0.5),
             box({-0.02, -0.14, 0.45}, {0.06, 0.12, 0.01}, SEC, 0.5),
             ell({0.1, 0, 0.48}, {0.06, 0.025, 0.02}, GLASS),
             box({-0.2, 0, 0.5}, {0.04, 0.01, 0.05}, DET)};
        break;
    default: // groundcar: a rover on six wheels
        s = {box({0, 0, 0.16}, {0.27, 0.14, 0.07}, PRI),
             box({-0.04, 0, 0.27}, {0.12, 0.12, 0.05}, SEC),
             box({0.06, 0, 0.28}, {0.03, 0.1, 0.03}, GLASS),
             box({0.2, 0, 0.2}, {0.07, 0.015, 0.015}, DET)};
        // Three axles with two wheels each. A wheel is an ellipsoid flattened sideways, with
        // centre and radius both 0.07, so it just touches the ground.
        for (double lx : {0.18, 0.0, -0.18})
            for (double ly : {0.15, -0.15})
                s.push_back(ell({lx, ly, 0.07}, {0.07, 0.035, 0.07}, DARK));
        break;
    }
    return s;
}

// People: red clothing, yellow skin, green hair, grey boots and gear.
std::vector<Solid> person_model(bool female, int job) {
    // Half the shoulder width, from which the torso and the arms are placed. With 0.065 the torso
    // ends at 0.075 and an arm starts at 0.077, so the arms stay beside the body for both builds.
    double w = female ? 0.055 : 0.065;
    std::vector<Solid> s = {
        box({0, 0.04, 0.12}, {0.025, 0.022, 0.12}, job == 1 ? METAL : DARK),
        box({0, -0.04, 0.12}, {0.025, 0.022, 0.12}, job == 1 ? METAL : DARK),
        box({0, 0, 0.34}, {0.04, w + 0.01, 0.11}, PRI),
        box({0, w + 0.03, 0.33}, {0.022, 0.018, 0.1}, PRI),
        box({0, -(w + 0.03), 0.33}, {0.022, 0.018, 0.1}, PRI),
        ell({0, 0, 0.52}, {0.05, 0.045, 0.06}, SEC),
        ell({-0.012, 0, 0.56}, {0.048, 0.05, female ? 0.045 : 0.032}, DET),
    };
    // Long hair is an extra ellipsoid behind the head, at negative X because people face +X. Of
    // the lines that follow, at most one applies; job 0 carries no gear.
    if (female) s.push_back(ell({-0.04, 0, 0.5}, {0.025, 0.04, 0.07}, DET));
    if (job == 1) s.push_back(box({0.05, -0.1, 0.33}, {0.09, 0.015, 0.015}, DARK)); // rifle
    if (job == 2) s.push_back(box({-0.06, 0, 0.36}, {0.03, 0.05, 0.07}, METAL));    // pack
    if (job == 3) s.push_back(ell({0, 0, 0.55}, {0.058, 0.058, 0.05}, GLASS));      // helmet
    return s;
}

// Returns a model for kinds 0 to 4, built like the mecha ones: front at +X, ground at z = 0, keyed
// materials. A larger kind gives the beetle.
std::vector<Solid> monster_model(int kind) {
    std::vector<Solid> s;
    if (kind == 0) { // crawler: low insect
        s = {ell({0, 0, 0.12}, {0.2, 0.12, 0.08}, PRI),
             ell({0.2, 0, 0.13}, {0.07, 0.07, 0.05}, SEC)};
        for (int k = 0; k < 3; ++k)
            for (int side : {1, -1})
                s.push_back(box({0.1 - 0.1 * k, 0.15 * side, 0.05}, {0.02, 0.08, 0.015}, DARK));
    } else if (kind == 1) { // hound: dog-like
        s = {ell({0, 0, 0.2}, {0.16, 0.07, 0.07}, PRI),
             ell({0.17, 0, 0.27}, {0.06, 0.045, 0.05}, SEC),
             box({-0.18, 0, 0.24}, {0.07, 0.012, 0.012}, PRI, 0)};
        for (double lx : {0.1, -0.1})
            for (double ly : {0.04, -0.04})
                s.push_back(box({lx, ly, 0.08}, {0.02, 0.02, 0.08}, SEC));
    } else if (kind == 2) { // wyrm: a long serpent
        // Six segments from x = 0.2 back to -0.2. They are 0.08 apart but 0.12 long, so they
        // overlap into one body, and the sine bends them sideways. Segment 0 is the head: it has
        // the second colour and is raised by 0.05, the comparison counting as 1.
        for (int k = 0; k < 6; ++k)
            s.push_back(ell({0.2 - 0.08 * k, 0.04 * std::sin(k * 1.2), 0.07 + (k == 0) * 0.05},
                            {0.06, 0.05, 0.05}, k == 0 ? SEC : PRI));
        s.push_back(box({0.27, 0, 0.13}, {0.02, 0.02, 0.01}, DET));
    } else if (kind == 3) { // drone: hovering machine
        s = {ell({0, 0, 0.35}, {0.11, 0.11, 0.05}, METAL),
             ell({0.03, 0, 0.38}, {0.05, 0.05, 0.04}, PRI),
             box({0.1, 0, 0.36}, {0.02, 0.02, 0.01}, DET),
             box({0, 0.13, 0.35}, {0.03, 0.05, 0.01}, SEC),
             box({0, -0.13, 0.35}, {0.03, 0.05, 0.01}, SEC)};
    } else { // beetle: armoured bug
        s = {ell({0, 0, 0.16}, {0.2, 0.16, 0.13}, PRI),
             ell({0.17, 0, 0.15}, {0.06, 0.08, 0.05}, SEC),
             box({0.25, 0.04, 0.16}, {0.05, 0.01, 0.01}, DET, 0.4),
             box({0.25, -0.04, 0.16}, {0.05, 0.01, 0.01}, DET, -0.4)};
    }
    return s;
}

// Frame f of a gear sheet faces the screen direction f (eighths of a turn clockwise from
// screen right); screen right is the map's north-east, so the world heading is f*45 - 45.
double frame_heading(int f) {
    // Frame 0 gives -45 degrees, frame 1 gives 0 and frame 2 gives 45, all returned in radians.
    // With frame 1 the model is not turned at all, which is the view the mecha pictures use.
    return (f * 45.0 - 45.0) * PI / 180.0;
}

void paint_gear(Canvas& cv, int f, int x, int y, const std::vector<Solid>& model) {
    // Shadow and model are composed on a scratch cell first, because the rim has to be worked out
    // before anything goes onto the sheet.
    Canvas tmp(64, 64);
    // A soft contact shadow first, so the gear stands on the ground.
    tmp.ellipse(32, 48, 16, 7, rgb(30, 30, 32, 90));
    render_solids(tmp, 0, 0, 64, 64, 32, 48, model, frame_heading(f));
    // Picks out the model's pixels by their full alpha. The shadow has alpha 90 and is left
    // behind; outlined together with it, the gear would get its rim round the shadow instead of
    // round itself.
    Canvas solid(64, 64);
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i)
            if (tmp.at(i, j).a == 255) solid.at(i, j) = tmp.at(i, j);
    solid.outline(0, 0, 64, 64, RIM);
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i) {
            // The model and its rim win; elsewhere the shadow shows, or the empty pixel of the
            // scratch cell.
            RGBA c = solid.at(i, j).a ? solid.at(i, j) : tmp.at(i, j);
            cv.put(x + i, y + j, c);
        }
}

// ---- Effects and markers -------------------------------------------------------------------
void burst(Canvas& cv, int x, int y, double t, RGBA inner, RGBA outer, int seed, int rays) {
    // The progress t runs from 0 to 1: the radius grows from 4 to 26 while the opacity drops from
    // full to a fifth.
    double r = 4 + 22 * t, fade = 1.0 - 0.8 * t;
    for (int j = 0; j < 64; ++j)
        for (int i = 0; i < 64; ++i) {
            // Offsets are measured from the point (32, 40) at the pixel's centre. Stretching dy by
            // 1.4 flattens the burst to suit the slanted view.
            double dx = i + 0.5 - 32, dy = (j + 0.5 - 40) * 1.4;
            double d = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
            // The rim swings between 0.5 and 1.1 times the radius and forms as many lobes as rays.
            // The number of rays has to be whole, or the outline would break where the angle wraps
            // round. The widest reach, 28.6 pixels, still fits the cell.
            double edge = r * (0.8 + 0.3 * std::sin(a * rays + seed));
            if (d > edge) continue;
            double k = d / edge;
            RGBA c = mix(inner, outer, k);
            // More opaque in the middle than at the rim. At the start the centre would come to
            // 280, so the value is clamped, while the rim gets 153.
            c.a = clamp8(255 * fade * (1.1 - 0.5 * k));
            cv.blend(x + i, y + j, c);
        }
}

// Strong and weak hits are bursts over ten frames; the weak one stops at 0.6 of the progress, a
// radius of 17. Parry and miss take frames 0 to 4 only: their alpha falls by 40 a frame and would
// drop below zero from frame 7 on.
void paint_effect(Canvas& cv, int f, int x, int y, int kind) {
    // kind 0 strong hit, 1 weak hit, 2 parry, 3 miss
    if (kind == 0)
        burst(cv, x, y, f / 9.0, rgb(255, 240, 160), rgb(220, 80, 20), 1, 7);
    else if (kind == 1)
        burst(cv, x, y, f / 9.0 * 0.6, rgb(240, 240, 250), rgb(150, 150, 170), 3, 5);
    else if (kind == 2) {
        for (int k = 0; k < 6; ++k) {
            // Six sparks 60 degrees apart, turned a little further in each frame and 4 pixels
            // longer, from 6 to 22. The factor 0.6 on the vertical part flattens the star as for a
            // circle lying on the ground.
            double a = k * PI / 3 + f * 0.3, r = 6 + 4 * f;
            cv.line(x + 32, y + 36, x + 32 + r * std::cos(a), y + 36 + r * 0.6 * std::sin(a),
                    rgb(255, 255, 200, 255 - 40 * f));
        }
    } else {
        // A ring of 24 single pixels, 15 degrees apart, which widens from radius 5 to 21 as it
        // fades.
        double r = 5 + 4 * f;
        for (int k = 0; k < 24; ++k) {
            double a = k * PI / 12;
            cv.blend(x + 32 + int(r * std::cos(a)), y + 36 + int(r * 0.6 * std::sin(a)),
                     rgb(220, 230, 255, 230 - 40 * f));
        }
    }
}

void paint_pointanimation(Canvas& cv, int f, int x, int y) {
    // Each row of ten frames is one animation, so frame 37 is group 3, step 7. Parry and miss have
    // five steps only, which is why the step is halved for them: each picture stays for two
    // frames.
    int group = f / 10, step = f % 10;
    if (group == 0) { // projectiles by screen direction 1..8 (frame 1..8)
        // Step 1 points right and step 3 down, since y grows downwards on the screen. Steps 0 and
        // 9 have no direction and leave their cells empty.
        double a = ((step - 1) * 45.0) * PI / 180.0;
        if (step >= 1 && step <= 8)
            for (int k = -6; k <= 6; ++k) {
                // The shot is a streak of 13 positions along its direction. The tail brightens
                // from alpha 120 to 210, and the last three positions form the pale, solid head.
                // The second blend one row lower makes the streak two pixels thick.
                RGBA c = k > 3 ? rgb(255, 250, 200) : rgb(255, 170, 60, 120 + 10 * (k + 6));
                cv.blend(x + 32 + int(k * std::cos(a)), y + 40 + int(k * std::sin(a) * 0.7), c);
                cv.blend(x + 32 + int(k * std::cos(a)), y + 41 + int(k * std::sin(a) * 0.7), c);
            }
    } else if (group == 1 || group == 5 || group == 6)
        paint_effect(cv, step, x, y, 0);
    else if (group == 2)
        paint_effect(cv, step, x, y, 1);
    else if (group == 3)
        paint_effect(cv, step / 2, x, y, 2);
    else
        paint_effect(cv, step / 2, x, y, 3);
}

void paint_target(Canvas& cv, int f, int x, int y) {
    // 0 target marker, 1 mouse marker, 2 shot end, 3 spare highlight
    RGBA c = f == 0   ? rgb(255, 80, 60)
             : f == 1 ? rgb(240, 240, 120)
             : f == 2 ? rgb(255, 160, 40)
                      : rgb(120, 220, 255);
    // The inset of 2 keeps the outline clear of the tile's edge. The four corners are joined in
    // turn, and the remainder by 4 closes the last line back to the first corner.
    auto d = diamond(x, y, 32, 2);
    for (size_t k = 0; k < 4; ++k)
        cv.line(d[k].first, d[k].second, d[(k + 1) % 4].first, d[(k + 1) % 4].second, c);
    // The target marker and the shot end also get a cross on the tile centre (32, 48), so they
    // differ from the plain outlines by shape as well as by colour.
    if (f == 0 || f == 2) {
        cv.line(x + 24, y + 48, x + 40, y + 48, c);
        cv.line(x + 32, y + 43, x + 32, y + 53, c);
    }
}

void paint_items(Canvas& cv, int f, int x, int y) {
    // 0 crate, 1 wreckage, 2 weapon, 3 shadow, 4 unseen tile, 5 body, 6.. small items
    std::vector<Solid> s;
    // Cases that build solids leave the switch for the common render call at the end. The shadow
    // and the unseen tile are flat, so they draw directly and return.
    switch (f) {
    case 0:
        s = {box({0, 0, 0.08}, {0.1, 0.1, 0.08}, fixed(rgb(150, 110, 60)))};
        break;
    case 1:
        for (int k = 0; k < 7; ++k)
            s.push_back(box({(hash01(k, 3, 1) - 0.5) * 0.6, (hash01(k, 4, 1) - 0.5) * 0.6, 0.06},
                            {0.12, 0.05, 0.06}, fixed(rgb(90, 86, 84)), k * 0.9));
        s.push_back(ell({0, 0, 0.1}, {0.2, 0.12, 0.1}, fixed(rgb(70, 64, 60))));
        break;
    case 2:
        s = {box({0, 0, 0.02}, {0.14, 0.02, 0.02}, fixed(rgb(90, 90, 100)), 0.5)};
        break;
    case 3:
        cv.ellipse(x + 32, y + 48, 18, 8, rgb(20, 20, 24, 110));
        return;
    case 4:
        // textured_diamond is given top 64, the value for tall cells. Passing a y that is 32
        // smaller puts the diamond into rows 32 to 63 of this 64 pixel cell.
        textured_diamond(cv, x, y - 32, 64, rgb(22, 22, 28), rgb(34, 34, 40), 9, 0.2);
        return;
    case 5:
        s = {box({0, 0, 0.02}, {0.12, 0.04, 0.02}, fixed(rgb(120, 60, 50))),
             ell({0.14, 0, 0.03}, {0.04, 0.04, 0.03}, fixed(rgb(200, 160, 130)))};
        break;
    default: {
        // The small items get their colours from three remainders of different length, so that the
        // frames 6 to 15 differ: frame 6 gives (120, 192, 80). The frame number is also the turn
        // in radians.
        RGBA c = rgb(100 + 20 * (f % 5), 90 + 17 * (f % 7), 80 + 30 * (f % 3));
        s = {box({0, 0, 0.04}, {0.06, 0.05, 0.04}, fixed(c), f)};
    }
    }
    render_solids(cv, x, y, 64, 64, 32, 48, s, 0);
}

void paint_meta(Canvas& cv, int f, int x, int y) {
    // Map features: 0 closed door, 1 open door, 2 smoke, 3 fire, 4 rock, 5 tree stump,
    // 6 building block, 7 crater, 8.. generic props.
    std::vector<Solid> s;
    // As with the items, solids go to the shared render call, here for 96 pixel cells with the
    // origin at row 80; the crater is a flat ellipse on that spot and returns early.
    switch (f) {
    case 0:
        s = {box({0, 0, 0.4}, {0.05, 0.35, 0.4}, fixed(rgb(130, 96, 60)))};
        break;
    case 1:
        s = {box({0, 0.3, 0.4}, {0.3, 0.05, 0.4}, fixed(rgb(130, 96, 60)))};
        break;
    case 2:
        // Five puffs stacked from z 0.3 to 1.1. Their vertical radius equals the spacing of 0.2,
        // so they merge into one column.
        for (int k = 0; k < 5; ++k)
            s.push_back(
                ell({(hash01(k, 1, 2) - 0.5) * 0.5, (hash01(k, 2, 2) - 0.5) * 0.5, 0.3 + 0.2 * k},
                    {0.25, 0.25, 0.2}, fixed(rgb(170, 170, 176))));
        break;
    case 3:
        for (int k = 0; k < 4; ++k)
            s.push_back(ell({(hash01(k, 1, 3) - 0.5) * 0.4, (hash01(k, 2, 3) - 0.5) * 0.4, 0.15},
                            {0.1, 0.1, 0.25},
                            fixed(k % 2 ? rgb(255, 150, 40) : rgb(255, 220, 90))));
        break;
    case 4:
        s = {ell({0, 0, 0.1}, {0.3, 0.25, 0.22}, fixed(rgb(130, 124, 118)))};
        break;
    case 5:
        s = {box({0, 0, 0.08}, {0.1, 0.1, 0.08}, fixed(rgb(110, 80, 50)))};
        break;
    case 6:
        s = {box({0, 0, 0.55}, {0.42, 0.42, 0.55}, fixed(rgb(160, 150, 140)))};
        break;
    case 7:
        cv.ellipse(x + 32, y + 80, 22, 10, rgb(70, 60, 50));
        return;
    // The generic props are one cube in different tints: the red part rises by 9 a frame and
    // reaches 225 at frame 15, the last of this sheet.
    default:
        s = {box({0, 0, 0.15}, {0.15, 0.15, 0.15}, fixed(rgb(90 + 9 * f, 110, 130)))};
    }
    render_solids(cv, x, y, 64, 96, 32, 80, s, 0);
}

// The frame number packs three choices. Frame 7 is odd and so open, 7 / 2 = 3 is odd and so
// along_y, and 7 is at least 4 and so has the grey of a locked door. A closed door is a slab
// across the middle of the tile; an open one shrinks to a slim post at (0.3, 0.3) and leaves the
// middle free.
void paint_door(Canvas& cv, int f, int x, int y) {
    // Even frames closed, odd open; frames 0-1 along X, 2-3 along Y, 4..7 locked variants.
    bool open = f % 2, along_y = (f / 2) % 2;
    RGBA c = f >= 4 ? rgb(120, 120, 130) : rgb(140, 100, 60);
    std::vector<Solid> s;
    if (!open)
        s = {box({0, 0, 0.36}, along_y ? V3{0.35, 0.04, 0.36} : V3{0.04, 0.35, 0.36}, fixed(c))};
    else
        s = {box(along_y ? V3{0.3, 0.3, 0.36} : V3{0.3, 0.3, 0.36},
                 along_y ? V3{0.04, 0.05, 0.36} : V3{0.05, 0.04, 0.36}, fixed(c))};
    render_solids(cv, x, y, 64, 64, 32, 48, s, 0);
}

// Map features named by their own sprite: one picture per kind, four frames (the fire
// and the cloud move, the others stay).
std::vector<Solid> feature_model(const std::string& kind, int f) {
    // Shortens the fixed, not recolourable, materials used for the features. The name picks the
    // model by comparison, and one that matches nothing gives the trapdoor.
    auto m = [](int r, int g, int b) { return fixed(rgb(r, g, b)); };
    std::vector<Solid> s;
    if (kind == "cave") {
        s = {ell({0, 0, 0}, {0.45, 0.42, 0.42}, m(120, 110, 96)),
             box({0.36, 0.08, 0.1}, {0.08, 0.14, 0.11}, m(30, 26, 24))};
    } else if (kind == "city" || kind == "town" || kind == "village") {
        // The hash doesn't depend on the kind, so the three houses of a village stand where the
        // first three of a town do. A city has tall blocks of varying height with flat tops, while
        // the low houses of the other two get a reddish roof.
        int n = kind == "city" ? 6 : kind == "town" ? 4 : 3;
        for (int k = 0; k < n; ++k) {
            double x = (hash01(k, 1, 31) - 0.5) * 0.6, y = (hash01(k, 2, 31) - 0.5) * 0.6;
            double h = kind == "city" ? 0.25 + 0.5 * hash01(k, 3, 31) : 0.12;
            s.push_back(box({x, y, h / 2}, {0.1, 0.1, h / 2}, m(170 - 10 * k, 160, 150)));
            if (kind != "city")
                s.push_back(box({x, y, h + 0.04}, {0.12, 0.12, 0.04}, m(150, 70, 50)));
        }
    } else if (kind == "cloud") {
        // The frame number goes into the hash, so the puffs take new positions in each of the four
        // frames. They rise in steps of 0.1.
        for (int k = 0; k < 4; ++k)
            s.push_back(ell(
                {(hash01(k, f, 3) - 0.5) * 0.4, (hash01(k, f + 9, 3) - 0.5) * 0.4, 0.3 + 0.1 * k},
                {0.22, 0.22, 0.16}, m(190, 190, 196)));
    } else if (kind == "fire") {
        // The flames jump about with the frame, and (k + f) % 3 also moves each of them through
        // three heights. Orange and yellow alternate.
        for (int k = 0; k < 4; ++k)
            s.push_back(ell({(hash01(k, f, 5) - 0.5) * 0.35, (hash01(k, f + 3, 5) - 0.5) * 0.35,
                             0.12 + 0.05 * ((k + f) % 3)},
                            {0.08, 0.08, 0.2}, k % 2 ? m(255, 140, 30) : m(255, 215, 80)));
    } else if (kind == "door") {
        s = {box({0, 0, 0.4}, {0.05, 0.34, 0.4}, m(140, 100, 60)),
             box({0.06, 0.2, 0.38}, {0.02, 0.03, 0.03}, m(210, 190, 90))};
    } else if (kind == "elevator") {
        s = {box({0, 0, 0.5}, {0.3, 0.3, 0.5}, m(150, 154, 160)),
             box({0.31, 0, 0.35}, {0.01, 0.16, 0.35}, m(60, 64, 70))};
    } else if (kind == "rubble") {
        for (int k = 0; k < 8; ++k)
            s.push_back(box({(hash01(k, 1, 7) - 0.5) * 0.7, (hash01(k, 2, 7) - 0.5) * 0.7, 0.05},
                            {0.09, 0.06, 0.05}, m(140, 130, 118), k * 0.7));
    } else if (kind == "sign") {
        s = {box({0, 0, 0.25}, {0.025, 0.025, 0.25}, m(110, 80, 50)),
             box({0, 0, 0.5}, {0.02, 0.2, 0.1}, m(220, 210, 160))};
    } else if (kind == "stairsup" || kind == "stairsdown") {
        bool up = kind == "stairsup";
        // Four steps 0.15 deep lie edge to edge. Going up, they grow from 0.06 to 0.24 towards -X.
        // Going down, they stay flat and darken instead, the red part from 90 to 45, which
        // suggests depth without digging into the ground.
        for (int k = 0; k < 4; ++k) {
            double h = up ? 0.06 * (k + 1) : 0.02;
            s.push_back(box({0.3 - 0.15 * k, 0, h / 2}, {0.075, 0.25, h / 2},
                            up ? m(160, 156, 150) : m(90 - 15 * k, 86 - 15 * k, 80 - 15 * k)));
        }
    } else if (kind == "temple") {
        for (double x : {-0.25, 0.25})
            for (double y : {-0.25, 0.25})
                s.push_back(box({x, y, 0.3}, {0.04, 0.04, 0.3}, m(220, 215, 200)));
        s.push_back(box({0, 0, 0.64}, {0.34, 0.34, 0.05}, m(200, 190, 170)));
        s.push_back(box({0, 0, 0.02}, {0.36, 0.36, 0.02}, m(190, 185, 175)));
    } else { // trapdoor
        s = {box({0, 0, 0.01}, {0.25, 0.25, 0.01}, m(120, 86, 50)),
             box({0, 0, 0.025}, {0.2, 0.02, 0.01}, m(80, 60, 40))};
    }
    return s;
}

// ---- Interface pieces -------------------------------------------------------------------
const RGBA FRAME_LIGHT = rgb(150, 190, 220), FRAME_MID = rgb(60, 110, 160),
           FRAME_DARK = rgb(24, 48, 80);

void paint_border(Canvas& cv, int f, int x, int y) {
    // 0 TL, 1 horizontal, 2 vertical, 3 TR, 4 BL, 5 BR, 6-7 spare, 8 top junction,
    // 9 bottom junction. A bevelled bar of 8 pixels centred on the rectangle's edge.
    auto hbar = [&](int x0, int x1) {
        // Fills rows 2 to 5 of the 8 pixel cell, from column x0 up to but not including x1, with a
        // light upper and a dark lower line for the bevel. The vertical bar below does the same
        // with columns.
        cv.rect(x + x0, y + 2, x1 - x0, 4, FRAME_MID);
        cv.rect(x + x0, y + 2, x1 - x0, 1, FRAME_LIGHT);
        cv.rect(x + x0, y + 5, x1 - x0, 1, FRAME_DARK);
    };
    auto vbar = [&](int y0, int y1) {
        cv.rect(x + 2, y + y0, 4, y1 - y0, FRAME_MID);
        cv.rect(x + 2, y + y0, 1, y1 - y0, FRAME_LIGHT);
        cv.rect(x + 5, y + y0, 1, y1 - y0, FRAME_DARK);
    };
    switch (f) {
    case 1:
        hbar(0, 8);
        break;
    case 2:
        vbar(0, 8);
        break;
    case 0:
        // A corner's bars start at 2 or stop at 6 on its outer sides, so they end flush with each
        // other, and run to the cell's edge where the next piece joins. The junctions let one bar
        // pass right through.
        hbar(2, 8), vbar(2, 8);
        break;
    case 3:
        hbar(0, 6), vbar(2, 8);
        break;
    case 4:
        hbar(2, 8), vbar(0, 6);
        break;
    case 5:
        hbar(0, 6), vbar(0, 6);
        break;
    case 8:
        hbar(0, 8), vbar(2, 8);
        break;
    case 9:
        hbar(0, 8), vbar(0, 6);
        break;
    default:
        return;
    }
    // At a corner the two bars cross and the later one would cut through the bevel of the first; a
    // light square covers the crossing.
    if (f == 0 || f == 3 || f == 4 || f == 5) cv.rect(x + 2, y + 2, 4, 4, FRAME_LIGHT);
}

void paint_backdrop(Canvas& cv, int, int x, int y) {
    // This 16 by 16 picture can be laid side by side: the faint diagonal repeats every 8 pixels,
    // which divides 16, so it continues across the seams. The comparison counts as 1 and adds 6 to
    // the blue.
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
            double n = hash01(i, j, 77);
            cv.put(x + i, y + j, rgb(14 + 6 * n, 26 + 8 * n, 44 + 10 * n + ((i + j) % 8 == 0) * 6));
        }
}

void paint_pointer(Canvas& cv, int, int x, int y) {
    // The tip is at (1, 1) rather than in the corner, which leaves a row and a column for the dark
    // rim added afterwards.
    cv.polygon({{x + 1.0, y + 1.0},
                {x + 1.0, y + 17.0},
                {x + 6.0, y + 12.0},
                {x + 10.0, y + 19.0},
                {x + 12.0, y + 18.0},
                {x + 8.0, y + 11.0},
                {x + 14.0, y + 11.0}},
               rgb(240, 240, 240));
    cv.outline(x, y, 20, 20, RIM);
}

void paint_text(Canvas& cv, TTF_Font* font, const std::string& text, int x, int y, RGBA c) {
    // Without a font nothing is drawn, so a machine that lacks the font file still gets complete
    // sheets, only without lettering.
    if (!font) return;
    // The text is rendered in white because only its alpha, the coverage of the letters, is used;
    // the colour comes from c.
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!t) return;
    // Converted so that alpha is certain to be the fourth byte of a pixel, which the loop reads
    // directly. The first surface is freed before the result is tested, so a failed conversion
    // leaks nothing.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(t, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(t);
    if (!s) return;
    SDL_LockSurface(s);
    for (int j = 0; j < s->h; ++j)
        for (int i = 0; i < s->w; ++i) {
            uint8_t a = static_cast<uint8_t*>(s->pixels)[j * s->pitch + 4 * i + 3];
            RGBA p = c;
            // Coverage times the colour's own alpha: half covered pixels of a solid colour get
            // about 128. Blending them keeps the edges of the letters smooth over what is already
            // there.
            p.a = clamp8(a * c.a / 255.0);
            cv.blend(x + i, y + j, p);
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

// Globals, because the painters' fixed parameters leave no room for a font. main sets both before
// the first sheet is painted and closes them after the last; until then they are null and text is
// skipped.
TTF_Font* g_logo_font = nullptr;
TTF_Font* g_small_font = nullptr;

void paint_logo(Canvas& cv, int, int x, int y) {
    // A mecha silhouette behind the title word.
    IsoCamera cam;
    // Enlarged more than fourfold and set with its origin near the lower right of the picture, so
    // that the figure stands beside and behind the title.
    cam.scale = 4.4;
    Canvas tmp(500, 218);
    render_solids(tmp, 0, 0, 500, 218, 430, 212, mecha_model(0), frame_heading(2), cam);
    for (int j = 0; j < 218; ++j)
        for (int i = 0; i < 500; ++i)
            if (tmp.at(i, j).a) {
                RGBA c = tmp.at(i, j);
                // Only the brightness of the model's key colours is kept and mapped to a blue-grey
                // range: an average of 200 becomes (90, 120, 170). The logo thus holds no
                // recolourable ramps from the model.
                double v = (c.r + c.g + c.b) / 3.0;
                cv.put(x + i, y + j, rgb(40 + v * 0.25, 60 + v * 0.3, 90 + v * 0.4));
            }
    // Runs from the farthest copy to the nearest: three dark ones, shifted by 3, 2 and 1 pixels,
    // form a solid shadow, and the gold one at k = 0 must come last to lie on top.
    for (int k = 3; k >= 0; --k)
        paint_text(cv, g_logo_font, "ZONDERAK", x + 24 + k, y + 40 + k,
                   k ? rgb(20, 40, 70) : rgb(230, 200, 90));
    // The subtitle's thin letters get a dark rim: without it the machines and walls of
    // the title field run through them.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx || dy)
                paint_text(cv, g_small_font, "mecha tactics", x + 150 + dx, y + 160 + dy,
                           rgb(20, 40, 70));
    // Drawn after the 24 dark copies around it, which would otherwise cover it.
    paint_text(cv, g_small_font, "mecha tactics", x + 150, y + 160, rgb(170, 200, 230));
}

void paint_swatch(Canvas& cv, int, int x, int y) {
    // A pure red ramp from 252 at the top to 189 at the bottom, with green and blue at 0 so that
    // the whole swatch follows the recolouring. The loops leave the outermost pixels to the grey
    // frame.
    for (int j = 1; j < 23; ++j)
        for (int i = 1; i < 15; ++i)
            cv.put(x + i, y + j, rgb(255 - 3 * j, 0, 0));
    cv.frame(x, y, 16, 24, rgb(90, 90, 90));
}

void paint_colour_menu(Canvas& cv, int, int x, int y) {
    // Frames over the side colour the selector fills the panel with: the picture well,
    // the "OK" button, and for each colour box a label strip over its swatches.
    cv.frame(x, y, 600, 456, FRAME_LIGHT);
    cv.frame(x + 2, y + 2, 596, 452, FRAME_MID);
    cv.rect(x + 20, y + 20, 211, 308, rgb(16, 24, 40));
    cv.frame(x + 19, y + 19, 213, 310, FRAME_LIGHT);
    cv.rect(x + 20, y + 348, 211, 108 - 20, rgb(30, 60, 90));
    cv.frame(x + 20, y + 348, 211, 88, FRAME_LIGHT);
    // Three colour boxes, 145 pixels apart, with an 18 pixel label strip over a 124 pixel field
    // for the swatches. The last starts at row 301 and ends at 443, inside the panel's 456.
    for (int k = 0; k < 3; ++k) {
        const int top = y + 11 + 145 * k;
        // The set's name (in black) on a light ground, the colour's name on a dark one.
        cv.rect(x + 250, top, 120, 18, rgb(170, 186, 206));
        cv.rect(x + 370, top, 220, 18, rgb(24, 40, 64));
        cv.rect(x + 250, top + 18, 328, 124, rgb(20, 28, 44));
        cv.frame(x + 252, top + 19, 322, 122, FRAME_MID);
    }
}

void paint_colour_bits(Canvas& cv, int f, int x, int y) {
    // Both marks have the size of a swatch cell, so they can be laid over one at the same
    // position: frame 0 is a border round it, frame 1 a tick.
    if (f == 0) {
        cv.frame(x, y, 16, 24, rgb(255, 255, 255));
        cv.frame(x + 1, y + 1, 14, 22, rgb(60, 60, 60));
    } else {
        cv.polygon({{x + 4.0, y + 12.0},
                    {x + 7.0, y + 17.0},
                    {x + 13.0, y + 6.0},
                    {x + 11.0, y + 5.0},
                    {x + 7.0, y + 13.0},
                    {x + 5.0, y + 10.0}},
                   rgb(250, 250, 250));
        cv.outline(x, y, 16, 24, RIM);
    }
}

void paint_offmap(Canvas& cv, int f, int x, int y) {
    RGBA c = (f % 3) == 0   ? rgb(230, 60, 60)
             : (f % 3) == 1 ? rgb(180, 180, 180)
                            : rgb(80, 160, 240);
    // Frames 3 to 5 repeat the three colours half way to white.
    if (f >= 3) c = mix(c, rgb(255, 255, 255), 0.5);
    cv.ellipse(x + 8, y + 8, 6, 6, c);
    cv.outline(x, y, 16, 16, RIM);
}

void paint_minimap(Canvas& cv, int f, int x, int y) {
    RGBA c;
    // Returning leaves the cell transparent, and as this is a keyed sheet, save turns it into the
    // key colour.
    if (f == 0) return; // unseen: nothing
    // Frames 1 to 9 are unit dots in red, grey and blue; from 10 on the frame minus 9 is a terrain
    // kind. The sheet's 52 frames are thus 1 + 9 + 42, and another terrain kind would need another
    // frame.
    if (f < 10)
        c = f <= 2 ? rgb(240, 60, 60) : f <= 4 ? rgb(220, 220, 220) : rgb(70, 170, 250);
    else
        c = terrain_colour(f - 9);
    // The even numbered dots are lightened so that they stand out from the odd ones of the same
    // colour. Terrain frames are left alone.
    if (f < 10 && f % 2 == 0) c = mix(c, rgb(255, 255, 255), 0.6);
    cv.rect(x, y, 3, 3, c);
}

// The gauge fills the upper 48 pixels of its cell: the panel writes the pilot's line
// across the cell's lower part, which stays clear.
void paint_gauge(Canvas& cv, int f, int x, int y, bool speed) {
    cv.rect(x + 1, y + 1, 24, 46, rgb(30, 40, 56));
    cv.frame(x, y, 26, 48, FRAME_MID);
    if (!speed) { // altimeter: a needle at altitude f - 3 on a scale of -3..5
        // Nine ticks 5 pixels apart, one for each frame of the altimeter, counted upwards from row
        // 43.
        for (int k = 0; k < 9; ++k)
            cv.rect(x + 3, y + 43 - 5 * k, 6, 1, FRAME_LIGHT);
        // The blue line marks altitude 0: that is frame 3, and 43 - 5 * 3 = 28. The needle's tip
        // uses the same formula, so it meets a tick in every frame and reaches row 3 at the
        // highest.
        cv.rect(x + 3, y + 28, 20, 1, rgb(90, 140, 220));
        cv.polygon({{x + 10.0, y + 43.0 - 5 * f - 3},
                    {x + 22.0, y + 43.0 - 5 * f},
                    {x + 10.0, y + 43.0 - 5 * f + 3}},
                   rgb(250, 220, 90));
    } else { // speedometer: 0 none, 1 stopped, 2..5 moving, 6..9 full speed
        // The number of lit bars: 0 and 1 for the first two frames, 2 to 5 for frames 2 to 5, and
        // 5 to 8 for frames 6 to 9. The bars from the sixth upwards are orange.
        int bars = f == 0 ? 0 : f == 1 ? 1 : f <= 5 ? 2 + (f - 2) % 4 : 5 + (f - 6) % 4;
        for (int k = 0; k < bars; ++k)
            cv.rect(x + 5, y + 41 - 5 * k, 16, 3, k >= 5 ? rgb(240, 120, 60) : rgb(110, 210, 110));
    }
}

void paint_icon(Canvas& cv, int f, int x, int y, bool status) {
    // Small 10x12 icons; the odd frames are the blinking twins (brighter).
    int kind = f / 2;
    // Position on a colour circle on which 1 is a full turn. The status sheet has 25 kinds and
    // uses smaller steps than the other sheet with its 7.
    double h = status ? kind * 0.09 : kind * 0.21;
    // Three sine waves a third of a turn apart give red, green and blue, each between 1 and 255,
    // so neighbouring kinds get clearly different hues without a table.
    RGBA c = rgb(128 + 127 * std::sin(h * 6.28), 128 + 127 * std::sin(h * 6.28 + 2.1),
                 128 + 127 * std::sin(h * 6.28 + 4.2));
    if (f % 2) c = mix(c, rgb(255, 255, 255), 0.4);
    cv.rect(x + 1, y + 1, 8, 10, rgb(30, 34, 40));
    // The shape changes with the kind as well, circle, triangle, square in turn, so that icons of
    // similar hue can still be told apart.
    if (kind % 3 == 0)
        cv.ellipse(x + 5, y + 6, 3.2, 3.2, c);
    else if (kind % 3 == 1)
        cv.polygon({{x + 5.0, y + 2.0}, {x + 9.0, y + 10.0}, {x + 1.0, y + 10.0}}, c);
    else
        cv.rect(x + 2, y + 3, 6, 6, c);
}

void paint_module(Canvas& cv, int f, int x, int y) {
    // Per module kind S: frames 10(S-1)..+9 structure (full to gone), 80+10S..89+10S
    // armour; 180..187 the facing compass.
    if (f >= 180) {
        cv.ellipse(x + 8, y + 8, 7, 7, rgb(40, 50, 70));
        // Frame 180 points right and each further frame turns the needle by 45 degrees clockwise,
        // as y grows downwards.
        double a = (f - 180) * PI / 4;
        cv.line(x + 8, y + 8, x + 8 + 6 * std::cos(a), y + 8 + 6 * std::sin(a), rgb(250, 220, 90));
        return;
    }
    bool armour = f >= 90;
    int step = f % 10;
    // The tenth step of each group stays empty, so a destroyed part simply disappears from the
    // panel.
    if (step == 9) return; // gone
    double k = 1.0 - step / 9.0;
    // With k falling from 1 to 1/9, structure goes from green (30, 230, 40) to red, about (208,
    // 79, 40), and armour from light to dark grey.
    RGBA c = armour ? rgb(120 + 100 * k, 120 + 100 * k, 130 + 100 * k)
                    : rgb(230 - 200 * k, 60 + 170 * k, 40);
    int kind = (armour ? f - 80 : f) / 10;
    // Armour is a thin border in pixels 1 to 14, while the structure shapes stay within 3 to 13.
    // The two can be drawn over each other in one cell without hiding anything; kind affects the
    // structure's shape only.
    if (armour)
        cv.frame(x + 1, y + 1, 14, 14, c);
    else if (kind % 3 == 0)
        cv.ellipse(x + 8, y + 8, 5, 5, c);
    else
        cv.rect(x + 3 + kind % 2, y + 3, 10 - 2 * (kind % 2), 10, c);
}

void paint_interact(Canvas& cv, int f, int x, int y) {
    // Frames 0..3 and 4..7 are the four 4-pixel slices of the two meters' caps (a face
    // for the reaction, a moon for the endurance); 8..10 the reaction segments (liked,
    // disliked, neutral), 11..13 the endurance segments (fresh, tiring, spent).
    if (f < 8) {
        // A meter cap is 16 pixels wide but a cell of this sheet only 4. The whole icon is painted
        // here and one slice of it copied, so four consecutive frames side by side give the full
        // picture.
        Canvas icon(16, 16);
        const bool face = f < 4;
        icon.ellipse(8, 8, 7, 7, face ? rgb(240, 200, 60) : rgb(90, 110, 170));
        if (face) {
            icon.rect(5, 5, 2, 2, rgb(40, 40, 40));
            icon.rect(10, 5, 2, 2, rgb(40, 40, 40));
            icon.rect(5, 10, 7, 1, rgb(40, 40, 40));
            icon.rect(4, 9, 1, 1, rgb(40, 40, 40));
            icon.rect(12, 9, 1, 1, rgb(40, 40, 40));
        } else {
            icon.ellipse(11, 6, 5, 5, rgb(30, 34, 60)); // the shadow that makes a crescent
        }
        // Left column of the slice: frame 6 is slice 2 of the moon and takes columns 8 to 11.
        const int slice = (f % 4) * 4;
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 4; ++i)
                cv.put(x + i, y + j, icon.at(slice + i, j));
        return;
    }
    const RGBA colours[6] = {rgb(60, 210, 80),  rgb(220, 60, 50),  rgb(220, 200, 60),
                             rgb(70, 170, 240), rgb(230, 160, 40), rgb(200, 50, 50)};
    // The sheet has 16 frames but there are only six segment colours. Frames 14 and 15 repeat the
    // last one; without the limit they would read past the array.
    const RGBA c = colours[std::min(f - 8, 5)];
    // Three of the four columns are filled, which leaves a gap between neighbouring segments of a
    // meter.
    cv.rect(x, y + 2, 3, 12, c);
    cv.rect(x, y + 2, 3, 1, mix(c, rgb(255, 255, 255), 0.5));
}

void paint_portrait_backdrop(Canvas& cv, int f, int x, int y) {
    RGBA top = f == 0   ? rgb(60, 90, 130)
               : f == 1 ? rgb(120, 80, 60)
               : f == 2 ? rgb(60, 110, 70)
                        : rgb(90, 90, 100);
    // Darkens evenly downwards, from 1.1 times the colour at the top to about 0.36 at the last
    // row.
    for (int j = 0; j < 150; ++j)
        for (int i = 0; i < 100; ++i)
            cv.put(x + i, y + j, scaled(top, 1.1 - j / 200.0));
}

// Portraits: a head and shoulders painted in the character keys.
void paint_portrait(Canvas& cv, int x, int y, int gender, int style, int age = 0) {
    // The ramps keep the unused channels at exactly 0, since the recolouring looks for pure red,
    // yellow and green: clothing, skin and hair. Everything painted over them below in other
    // colours keeps its look. Later parts cover earlier ones, so the order is shoulders, neck,
    // face, hair, features.
    auto red = [](double v) { return rgb(255 * v, 0, 0); };
    auto yel = [](double v) { return rgb(255 * v, 255 * v, 0); };
    auto grn = [](double v) { return rgb(0, 255 * v, 0); };
    bool f = gender == 1;
    for (int j = 0; j < 150; ++j)
        for (int i = 0; i < 100; ++i) {
            double dx = i - 50, dy = j - 150;
            // The shoulders are the upper half of an ellipse centred on the lower edge at (50,
            // 150), 46 wide to each side and 42 high, so they begin just under row 108.
            double sh = (dx * dx) / (46.0 * 46.0) + (dy * dy) / (42.0 * 42.0);
            if (sh <= 1 && j > 108) cv.put(x + i, y + j, red(0.55 + 0.35 * (1 - i / 100.0)));
        }
    // The neck reaches from row 92 to 111. It is painted over the shoulders and under the face,
    // whose chin ends at row 96 or 98, so both joins are hidden.
    cv.rect(x + 42, y + 92, 16, 20, yel(0.7));
    // Half width and half height of the face. Only gender 1 has the narrower one; 0 and 2 share
    // the other. The hair below is measured from the same values and so fits both.
    double hw = f ? 21 : 23, hh = f ? 28 : 30;
    for (int j = 0; j < 150; ++j)
        for (int i = 0; i < 100; ++i) {
            double dx = (i - 50) / hw, dy = (j - 68) / hh;
            if (dx * dx + dy * dy <= 1) {
                // Skin is brighter towards the upper left, where dx and dy are negative; the
                // middle of the face gets 0.75.
                double l = 0.75 + 0.2 * (-dx * 0.6 - dy * 0.5);
                cv.put(x + i, y + j, yel(std::clamp(l, 0.3, 0.98)));
            }
        }
    // Hair: a cap over the top, longer for some styles.
    for (int j = 0; j < 150; ++j)
        for (int i = 0; i < 100; ++i) {
            // The cap is an ellipse a little larger than the face and 6 pixels higher. It is cut
            // off at row 58, 56 or 54 depending on the style, which keeps the brows at row 63
            // free.
            double dx = (i - 50) / (hw + 3), dy = (j - 62) / (hh + 2);
            bool cap = dx * dx + dy * dy <= 1 && j < 58 - (style % 3) * 2;
            // Strands down both sides, for odd styles and for gender 1. They cover the face's edge
            // from 5 pixels inside to 4 outside and end at row 108 or 80. Style and gender
            // together thus give several haircuts from two shapes.
            bool side = (style % 2 == 1 || f) && std::abs(i - 50) > hw - 5 &&
                        std::abs(i - 50) < hw + 4 && j > 50 && j < (f ? 108 : 80);
            if (cap || side) cv.put(x + i, y + j, grn(0.5 + 0.3 * hash01(i / 2, j, style)));
        }
    RGBA eye = rgb(40, 40, 44), brow = rgb(60, 60, 62);
    cv.rect(x + 40, y + 68, 5, 3, eye);
    cv.rect(x + 55, y + 68, 5, 3, eye);
    cv.rect(x + 39, y + 63, 7, 2, brow);
    cv.rect(x + 54, y + 63, 7, 2, brow);
    cv.rect(x + 46, y + 84, 9, 2, rgb(120, 70, 70));
    if (style % 4 == 3) cv.rect(x + 38, y + 66, 24, 1, rgb(120, 120, 124)); // visor band
    // Age is a sign rather than a number of years: above 0 adds wrinkles and a grey streak, below
    // 0 freckles, and 0 neither. The streak is neutral grey, so it stays grey whatever colour the
    // hair is given.
    if (age > 0) { // lines of age round the eyes and mouth, a grey streak in the hair
        for (int k = 0; k < 2; ++k) {
            cv.rect(x + 36, y + 72 + 2 * k, 6, 1, rgb(150, 150, 120));
            cv.rect(x + 58, y + 72 + 2 * k, 6, 1, rgb(150, 150, 120));
        }
        cv.rect(x + 44, y + 88, 13, 1, rgb(150, 150, 120));
        cv.rect(x + 46, y + 40, 8, 14, rgb(190, 190, 190));
    }
    if (age < 0) { // freckles of youth
        for (int k = 0; k < 5; ++k)
            cv.rect(x + 38 + 5 * k, y + 77 + (k % 2), 1, 1, rgb(150, 110, 100));
    }
    if (style == 4) { // a pilot's headset
        cv.rect(x + 24, y + 60, 5, 16, rgb(70, 70, 74));
        cv.rect(x + 71, y + 60, 5, 16, rgb(70, 70, 74));
        cv.rect(x + 26, y + 34, 48, 3, rgb(70, 70, 74));
        cv.rect(x + 62, y + 80, 10, 2, rgb(70, 70, 74));
    }
    // Drawn last so that the rim follows the finished figure, with hair and headset included.
    cv.outline(x, y, 100, 150, RIM);
}

void paint_silhouette(Canvas& cv, int, int x, int y) {
    cv.ellipse(x + 50, y + 66, 24, 30, rgb(90, 90, 96));
    cv.ellipse(x + 50, y + 150, 46, 42, rgb(90, 90, 96));
    paint_text(cv, g_small_font, "?", x + 44, y + 52, rgb(200, 200, 200));
}

void paint_mecha_noimage(Canvas& cv, int, int x, int y) {
    IsoCamera cam;
    cam.scale = 1.9;
    render_solids(cv, x, y, 160, 160, 80, 150, mecha_model(0), frame_heading(1), cam);
    cv.outline(x, y, 160, 160, RIM);
}

// The picture of a mecha form for the information pages: the form's model as large as
// the 160 by 160 frame allows, standing on its lower edge.
void paint_mecha_form(Canvas& cv, int x, int y, int form) {
    const std::vector<Solid> model = mecha_model(form);
    const double heading = frame_heading(1);
    // A trial drawing at the camera's normal size, with the origin at (80, 120). It is only
    // measured: forms differ so much in length and height that one fixed scale would not suit
    // them.
    Canvas probe(160, 160);
    render_solids(probe, 0, 0, 160, 160, 80, 120, model, heading);
    // The box starts inside out, so the first pixel found sets all four limits. If nothing was
    // drawn, x1 stays below x0 and the camera keeps its normal scale.
    int x0 = 160, x1 = -1, y0 = 160, y1 = -1;
    for (int j = 0; j < 160; ++j)
        for (int i = 0; i < 160; ++i)
            if (probe.at(i, j).a)
                x0 = std::min(x0, i), x1 = std::max(x1, i), y0 = std::min(y0, j),
                y1 = std::max(y1, j);
    IsoCamera cam;
    // The largest scale at which the form fits 136 by 130 pixels, but no more than 6. A trial
    // picture 40 wide and 30 high allows 3.4 and 4.33, so 3.4 is used.
    if (x1 >= x0) cam.scale = std::min({136.0 / (x1 - x0 + 1), 130.0 / (y1 - y0 + 1), 6.0});
    // The origin is shifted so that the middle of the form, not its origin, comes to column 80.
    // Distances from the origin grow with the scale, hence the product.
    const double ox = 80 - ((x0 + x1 + 1) / 2.0 - 80) * cam.scale;
    // Puts the form's lowest row at 150, which leaves 10 pixels below. If the trial drawing ended
    // 10 rows under its origin and the scale is 2, the origin goes to row 130.
    const double oy = 150 - (y1 + 1 - 120) * cam.scale;
    render_solids(cv, x, y, 160, 160, ox, oy, model, heading, cam);
    cv.outline(x, y, 160, 160, RIM);
}

void paint_scene_default(Canvas& cv, int, int x, int y) {
    for (int j = 0; j < 150; ++j)
        for (int i = 0; i < 250; ++i) {
            // Row 90 is the horizon: above it the sky grows paler downwards, below it the grass
            // gets darker towards the viewer.
            RGBA c = j < 90 ? mix(rgb(90, 130, 190), rgb(190, 210, 230), j / 90.0)
                            : mix(rgb(110, 140, 80), rgb(70, 100, 60), (j - 90) / 60.0);
            cv.put(x + i, y + j, c);
        }
    for (int k = 0; k < 9; ++k) { // a skyline
        // Nine towers 27 pixels apart and 22 wide, standing on the horizon. The last ends at
        // column 248, within the picture's 250.
        int bx = 10 + k * 27, bh = 20 + int(40 * hash01(k, 1, 5));
        cv.rect(x + bx, y + 90 - bh, 22, bh, rgb(80 + 5 * k, 86, 100));
    }
}

// Only describes the sheets; nothing is painted until main calls the callbacks. These therefore
// capture by value, since the locals they use are gone by then. File names and frame counts are
// what the rest of the program relies on, while the order matters only for the wall seeds.
std::vector<Sheet> all_sheets() {
    std::vector<Sheet> v;
    // Painters that take just canvas, frame and position are passed directly. Those with further
    // parameters are wrapped in a lambda that fills them in.
    auto add = [&](std::string n, int cw, int ch, int frames, int cols, bool keyed,
                   std::function<void(Canvas&, int, int, int)> p) {
        v.push_back({std::move(n), cw, ch, frames, cols, keyed, std::move(p)});
    };
    // Interface.
    add("sys_boxborder.png", 8, 8, 10, 10, false, paint_border);
    add("sys_boxbackdrop.png", 16, 16, 1, 1, false, paint_backdrop);
    add("cosplay_pointer.png", 20, 20, 1, 1, true, paint_pointer);
    add("sys_logo.png", 500, 218, 1, 1, false, paint_logo);
    add("color_menu.png", 600, 456, 1, 1, false, paint_colour_menu);
    add("color_menu_bits.png", 16, 24, 2, 2, false, paint_colour_bits);
    add("color_menu_swatch.png", 16, 24, 1, 1, false, paint_swatch);
    // Map view.
    add("big_terrain.png", 64, 96, 42, 8, false, paint_terrain);
    add("meta_terrain.png", 64, 96, 16, 8, false, paint_meta);
    add("iso_64b.png", 64, 64, 5, 5, false, paint_toupee);
    add("target64.png", 64, 64, 4, 4, false, paint_target);
    add("default_items.png", 64, 64, 16, 8, false, paint_items);
    add("pointanimation.png", 64, 64, 70, 10, false, paint_pointanimation);
    add("blast64.png", 64, 64, 10, 10, false,
        [](Canvas& c, int f, int x, int y) { paint_effect(c, f, x, y, 0); });
    add("nodamage64.png", 64, 64, 10, 10, false,
        [](Canvas& c, int f, int x, int y) { paint_effect(c, f, x, y, 1); });
    add("misc_parry.png", 64, 64, 5, 5, false,
        [](Canvas& c, int f, int x, int y) { paint_effect(c, f, x, y, 2); });
    add("misc_miss.png", 64, 64, 5, 5, false,
        [](Canvas& c, int f, int x, int y) { paint_effect(c, f, x, y, 3); });
    add("terrain_water1.png", 64, 64, 24, 8, false,
        [](Canvas& c, int f, int x, int y) { paint_water(c, f, x, y, false); });
    add("terrain_water2.png", 64, 64, 24, 8, false,
        [](Canvas& c, int f, int x, int y) { paint_water(c, f, x, y, true); });
    add("wall_cap.png", 64, 96, 16, 16, true, paint_wall_cap);
    // One painter makes three sheets; the level is copied into the callback because the loop
    // variable changes. The 16 frames are the combinations of four neighbour bits, as for the
    // walls.
    for (int level = 1; level <= 3; ++level)
        add("hill_" + std::to_string(level) + ".png", 64, 96, 16, 16, true,
            [level](Canvas& c, int f, int x, int y) { paint_hill(c, f, x, y, level); });
    add("off_map.png", 16, 16, 6, 6, false, paint_offmap);
    add("terrain_door.png", 64, 64, 8, 8, false, paint_door);
    add("minimap.png", 3, 3, 52, 52, true, paint_minimap);
    int seed = 0;
    for (const auto& w : WALL_STYLES) {
        RGBA c = w.c;
        // The counter is raised before use, so the seeds are the style numbers 1 to 16.
        int h = w.h, s = ++seed;
        add(w.file, 64, h, 16, 16, true,
            [c, h, s](Canvas& cv, int f, int x, int y) { paint_wall(cv, f, x, y, c, h, s); });
    }
    // Panels.
    add("interact.png", 4, 16, 16, 16, false, paint_interact);
    // The count is made up of 90 structure frames, 90 armour frames and 8 compass directions.
    add("modules.png", 16, 16, 188, 16, false, paint_module);
    add("backdrops.png", 100, 150, 4, 4, false, paint_portrait_backdrop);
    add("sys_altimeter.png", 26, 65, 9, 9, false,
        [](Canvas& c, int f, int x, int y) { paint_gauge(c, f, x, y, false); });
    add("sys_speedometer.png", 26, 65, 10, 10, false,
        [](Canvas& c, int f, int x, int y) { paint_gauge(c, f, x, y, true); });
    add("statusfx.png", 10, 12, 50, 10, false,
        [](Canvas& c, int f, int x, int y) { paint_icon(c, f, x, y, true); });
    add("otherfx.png", 10, 12, 14, 14, false,
        [](Canvas& c, int f, int x, int y) { paint_icon(c, f, x, y, false); });
    add("mecha_noimage.png", 160, 160, 1, 1, false, paint_mecha_noimage);
    // One information picture per form of the rules, named after the form in lower case. A form
    // added to the rules gets a sheet by itself, with the groundcar's shape until mecha_model has
    // a case for it.
    for (int form = 0; form < zk::NUMFORM; ++form) {
        std::string name = zk::FORMNAME[form];
        // Works on a copy of the name. The cast is needed because tolower is undefined for
        // negative values, which a plain char may hold.
        for (char& ch : name)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        add("mecha_" + name + ".png", 160, 160, 1, 1, false,
            [form](Canvas& c, int, int x, int y) { paint_mecha_form(c, x, y, form); });
    }
    add("scene_default.png", 250, 150, 1, 1, false, paint_scene_default);
    // Gears: the nine default mecha by form, people, monsters, portraits.
    const char* forms[9] = {"btr_buruburu.png", "zoa_scylla.png",   "ghu_ultari.png",
                            "ara_kojedo.png",   "aer_wraith.png",   "orn_wasp.png",
                            "ger_harpy.png",    "aer_bluebird.png", "gca_rover.png"};
    // The position in the list above is the form number given to mecha_model, so names and forms
    // have to stay in step. The model is built once and kept by the callback for all eight
    // directions.
    for (int k = 0; k < 9; ++k) {
        auto model = mecha_model(k);
        add(forms[k], 64, 64, 8, 8, false,
            [model](Canvas& c, int f, int x, int y) { paint_gear(c, f, x, y, model); });
    }
    struct Person {
        const char* file;
        bool female;
        int job;
    };
    // The plain cha_pilot.png has the same settings as the male pilot and so the same picture
    // under a second name.
    const Person people[] = {{"cha_m_citizen.png", false, 0},  {"cha_f_citizen.png", true, 0},
                             {"cha_m_soldier.png", false, 1},  {"cha_f_soldier.png", true, 1},
                             {"cha_m_mechanic.png", false, 2}, {"cha_f_mechanic.png", true, 2},
                             {"cha_m_pilot.png", false, 3},    {"cha_f_pilot.png", true, 3},
                             {"cha_pilot.png", false, 3}};
    for (const auto& p : people) {
        auto model = person_model(p.female, p.job);
        add(p.file, 64, 64, 8, 8, false,
            [model](Canvas& c, int f, int x, int y) { paint_gear(c, f, x, y, model); });
    }
    const char* monsters[5] = {"monster_crawler.png", "monster_hound.png", "monster_wyrm.png",
                               "monster_drone.png", "monster_beetle.png"};
    for (int k = 0; k < 5; ++k) {
        auto model = monster_model(k);
        add(monsters[k], 64, 64, 8, 8, false,
            [model](Canvas& c, int f, int x, int y) { paint_gear(c, f, x, y, model); });
    }
    struct Portrait {
        const char* file;
        int gender, style, age;
    };
    // Between the brackets: who a portrait suits, by age (A not young, J not old,
    // O old, Y young), charm (A not plain, C charming, P not charming, U plain) and
    // mecha (N none, Y one); any other letter suits everybody.
    const Portrait portraits[] = {
        {"por_m_plain.png", 0, 0, 0},          {"por_m_scruffy.png", 0, 1, 0},
        {"por_m_visor.png", 0, 3, 0},          {"por_m_neat.png", 0, 2, 0},
        {"por_f_plain.png", 1, 0, 0},          {"por_f_long.png", 1, 1, 0},
        {"por_f_visor.png", 1, 3, 0},          {"por_f_short.png", 1, 2, 0},
        {"por_n_plain.png", 2, 0, 0},          {"por_n_visor.png", 2, 3, 0},
        {"por_m_greybeard(O-N).png", 0, 1, 1}, {"por_f_elder(O--).png", 1, 2, 1},
        {"por_m_cadet(Y--).png", 0, 2, -1},    {"por_f_cadet(Y--).png", 1, 0, -1},
        {"por_m_ace(AAY).png", 0, 4, 0},       {"por_f_ace(AAY).png", 1, 4, 0},
        {"por_m_deckhand(JUN).png", 0, 1, 0},  {"por_n_ace(JCY).png", 2, 4, 0}};
    for (const auto& p : portraits) {
        int g = p.gender, s = p.style, a = p.age;
        add(p.file, 100, 150, 1, 1, false,
            [g, s, a](Canvas& c, int, int x, int y) { paint_portrait(c, x, y, g, s, a); });
    }
    add("por_x_silhouette.png", 100, 150, 1, 1, false, paint_silhouette);
    for (const char* kind : {"cave", "city", "cloud", "door", "elevator", "fire", "rubble", "sign",
                             "stairsdown", "stairsup", "temple", "town", "trapdoor", "village"}) {
        // Held as a string so that the callback owns its copy and feature_model can compare by
        // content.
        std::string k = kind;
        add("meta_" + k + ".png", 64, 64, 4, 4, false, [k](Canvas& c, int f, int x, int y) {
            // The model is rebuilt for each frame, unlike those of the gears, because fire and
            // cloud change with the frame number. The rim is added to the cell afterwards.
            render_solids(c, x, y, 64, 64, 32, 48, feature_model(k, f), 0);
            c.outline(x, y, 64, 64, RIM);
        });
    }
    return v;
}

} // namespace

int main(int argc, char** argv) {
    // Wrong usage returns 2, which a build script can tell from 1 for failed output.
    if (argc != 2) {
        std::fprintf(stderr, "usage: zk-artgen OUTDIR\n");
        return 2;
    }
    fs::path out = argv[1];
    std::error_code ec;
    // The overload with an error code doesn't throw. A directory that can't be made shows up
    // later, when the first file in it fails to be written.
    fs::create_directories(out / "Image", ec);
    fs::create_directories(out / "Sound", ec);
    // No SDL subsystem is requested: surfaces work in plain memory, so the tool runs without a
    // display. The font library has to be started before a font is opened.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "zk-artgen: SDL start failed: %s\n", SDL_GetError());
        return 1;
    }
    // A null result is accepted here, as paint_text checks for it. The sizes are 64 for the title
    // and 22 for the subtitle and the question mark.
    g_logo_font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 64);
    g_small_font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 22);
    int failures = 0;
    for (const Sheet& s : all_sheets()) {
        // Division rounded up, so that a partly filled last row counts: 188 module frames in 16
        // columns give 203 / 16 = 12 rows. Cells beyond the last frame keep the canvas's initial
        // content.
        int rows = (s.frames + s.columns - 1) / s.columns;
        Canvas cv(s.cw * s.columns, s.ch * rows);
        for (int f = 0; f < s.frames; ++f)
            s.paint(cv, f, (f % s.columns) * s.cw, (f / s.columns) * s.ch);
        // A sheet that can't be written is reported and counted, and the run goes on, so one pass
        // shows every failure.
        if (!save(cv, out / "Image" / s.name, s.keyed)) {
            std::fprintf(stderr, "zk-artgen: cannot write %s: %s\n", s.name.c_str(),
                         SDL_GetError());
            ++failures;
        }
    }
    for (const auto& snd : all_sounds())
        if (!write_wav(out / "Sound" / snd.name, snd.samples)) {
            std::fprintf(stderr, "zk-artgen: cannot write %s\n", snd.name.c_str());
            ++failures;
        }
    // Fonts must be closed while the font library is still running, so this comes before TTF_Quit.
    // Either may be null.
    if (g_logo_font) TTF_CloseFont(g_logo_font);
    if (g_small_font) TTF_CloseFont(g_small_font);
    TTF_Quit();
    SDL_Quit();
    // A single failed file is enough for a non-zero exit, so that a build step stops on incomplete
    // output.
    return failures ? 1 : 0;
}
