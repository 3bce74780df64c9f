/*
 * Runs the modal colour selector: it splits a recolouring string of nine numbers into three
 * channel colours, lets clicks on swatches replace them, and joins them again into the string it
 * returns. SELECTCOLORPALETTE drives this: it loads the table and sheets once, fills the
 * COLORMENU_ globals, then alternates between painting and RPGKEY. Painting and clicking both find
 * their cells through walk_box, so a click picks the swatch drawn there. The state is global, so
 * one selector can run at a time. COLORMENU_PENSWAP decides the result; COLORMENU_CURRENTPEN only
 * marks and names the matching swatch.
 */
#include "gfx/colormenu.h"

#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/gears.h"
#include "core/keycodes.h"
#include "core/messages.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "gfx/sdlgfx.h"
#include "gfx/sprites.h"

#include <algorithm>

namespace zk::sdl {

std::vector<COLORDESC> AVAILABLE_COLORS;
int16_t NUM_AVAILABLE_COLORS = 0;
// Slots 1..6 count the members of each set; slot 0 stays 0, since set 0 stands for the whole
// table.
int16_t NUM_COLORS_PER_SET[NUM_COLOR_SETS + 1] = {};
std::string COLORMENU_IMAGEPALETTE;
int16_t COLORMENU_COLORSET[4] = {};
int16_t COLORMENU_CURRENTPEN[4] = {-1, -1, -1, -1};
std::string COLORMENU_PENSWAP[4];
int16_t COLORMENU_CHANNEL = 1;
int16_t COLORMENU_CURS_X = 0;
int16_t COLORMENU_CURS_Y = 0;

namespace {

// The arguments of the current SELECTCOLORPALETTE call, kept here because COLORMENUREDRAW takes
// none.
std::string g_image;
int g_width = 0, g_height = 0, g_frames = 0;
Redraw g_redrawer;
int16_t g_row_offset[4] = {};
Sprite* CM_PANEL = nullptr;
Sprite* CM_BITS = nullptr;

Rect middle(int dx, int dy, int w, int h) {
    return {screen_w() / 2 + dx, screen_h() / 2 + dy, w, h};
}

// Edges count as inside.
bool inside_closed(Rect r, int x, int y) {
    return r.x <= x && x <= r.x + r.w && r.y <= y && y <= r.y + r.h;
}

std::string rgb_text(SDL_Color c) {
    return BSTR(c.r) + " " + BSTR(c.g) + " " + BSTR(c.b);
}

// Clamps before narrowing, so 300 becomes 255 instead of wrapping to 44, and -5 becomes 0.
uint8_t channel_value(int32_t v) {
    return uint8_t(std::clamp<int32_t>(v, 0, 255));
}

// Calls back for every colour the box of a set shows, with its column and row on the
// page that starts at first_row; colours outside the set take no cell.
template <typename Visit> void walk_box(int set, int first_row, Visit visit) {
    // k counts only the colours that take a cell. With first_row 1, k = 24 gives x = 24 % 20 = 4
    // and y = 24 / 20 - 1 = 0, while k = 4 gives y = -1 and is passed over. The visitor returns
    // true to end the walk early.
    int k = 0;
    for (int i = 0; i < NUM_AVAILABLE_COLORS; ++i) {
        if (set != 0 && !AVAILABLE_COLORS[i].CS[set]) continue;
        const int x = k % SWATCH_COLUMNS, y = k / SWATCH_COLUMNS - first_row;
        ++k;
        if (y >= 0 && y < SWATCH_ROWS && visit(i, x, y)) return;
    }
}

// The frame of the picture shown now: still pictures stay on frame 0.
int picture_frame() {
    // The period must be noted again at each call, because the key reader drops it whenever it
    // hands out a time event. With 8 frames, phase 23 gives frame 23 / 5 % 8 = 4.
    if (g_frames > 1) KEYS.animates(5);
    return g_frames > 0 ? (KEYS.ANIMATION_PHASE / 5) % g_frames : 0;
}

} // namespace

Rect COLORMENU_BASE_RECT() {
    return middle(-300, -230, CM_PANEL_WIDTH, CM_PANEL_HEIGHT);
}
Rect COLORMENU_SPRITE_RECT() {
    return middle(-280, -210, 211, 308);
}
Rect COLORMENU_COMMIT_RECT() {
    return middle(-280, 118, 211, 108);
}
// Channels 1 and 2 start 219 and 74 pixels above the middle, channel 3 starts 71 below it.
Rect COLORSELECTIONBOX_RECT(int channel) {
    return middle(-50, -219 + 145 * (channel - 1), 600, 145);
}
// Starts 3 pixels right of and 19 below the box's corner, the same offsets at which
// DRAWCOLORSELECTIONBOX paints its cells; if only one of them changes, clicks miss the swatches.
Rect SWATCH_AREA_RECT(int channel) {
    return middle(-47, -200 + 145 * (channel - 1), SWATCH_COLUMNS * SWATCH_WIDTH,
                  SWATCH_ROWS * SWATCH_HEIGHT);
}

void LOADCOLORLIST() {
    AVAILABLE_COLORS.clear();
    for (int16_t& n : NUM_COLORS_PER_SET)
        n = 0;
    SATT* lines = LOADSTRINGLIST("GameData/sdl_colors.txt");
    // The cap keeps the size within the int16_t counter and the int16_t pen numbers.
    for (SATT* l = lines; l && AVAILABLE_COLORS.size() < size_t(INT16_MAX); l = l->NEXT) {
        std::string head = RETRIEVEAPREAMBLE(l->INFO);
        // Padding makes head[0..5] and substr(7) valid for a short line: an empty head becomes a
        // colour in no set, named ERROR. A full one such as "+--+--:Red" belongs to sets 1 and 4
        // and is named Red.
        if (head.size() < 8) head += "------:ERROR";
        COLORDESC c;
        c.NAME = head.substr(7);
        for (int j = 1; j <= NUM_COLOR_SETS; ++j) {
            c.CS[j] = head[j - 1] == '+';
            if (c.CS[j]) ++NUM_COLORS_PER_SET[j];
        }
        std::string rgb = RETRIEVEASTRING(l->INFO);
        c.RGB.r = channel_value(EXTRACTVALUE(rgb));
        c.RGB.g = channel_value(EXTRACTVALUE(rgb));
        c.RGB.b = channel_value(EXTRACTVALUE(rgb));
        AVAILABLE_COLORS.push_back(c);
    }
    DISPOSESATT(lines);
    NUM_AVAILABLE_COLORS = int16_t(AVAILABLE_COLORS.size());
}

// Finds the table index by replaying the walk that painted the box, so cells after the last colour
// give -1.
int GETCOLORATSPOT(int channel, int x, int y) {
    if (channel < 1 || channel > 3) return -1;
    int found = -1;
    walk_box(COLORMENU_COLORSET[channel], g_row_offset[channel], [&](int i, int cx, int cy) {
        if (cx != x || cy != y) return false;
        found = i;
        return true;
    });
    return found;
}

void DRAWCOLORSELECTIONBOX(Rect z, int set, int pen, int first_row, int cx, int cy) {
    // A set outside 0..6 gets no heading and falls back to the whole table, which also keeps the
    // CS index in walk_box within bounds.
    if (set >= 0 && set <= NUM_COLOR_SETS)
        QUICKTEXT(MSGSTRING("ColorSet_" + BSTR(set)), z.x + 3, z.y + 3,
                  sdl_colour(ColourName::STDBLACK));
    else
        set = 0;
    QUICKTEXT(pen >= 0 && pen < NUM_AVAILABLE_COLORS ? AVAILABLE_COLORS[pen].NAME : "???",
              z.x + 122, z.y + 3, sdl_colour(ColourName::INFOHILIGHT));
    walk_box(set, first_row, [&](int i, int x, int y) {
        const int sx = z.x + 3 + SWATCH_WIDTH * x, sy = z.y + 19 + SWATCH_HEIGHT * y;
        // The swatch picture with the colour as its red key and black for the others.
        Sprite* swatch = CONFIRMSPRITE("color_menu_swatch.png",
                                       rgb_text(AVAILABLE_COLORS[i].RGB) + " 0 0 0  0 0 0",
                                       SWATCH_WIDTH, SWATCH_HEIGHT);
        DRAWSPRITE(swatch, {sx + 1, sy + 1, SWATCH_WIDTH, SWATCH_HEIGHT}, 0);
        // The marks go on after the swatch so that it does not cover them. A cursor of -1, -1
        // matches no cell, which is how the inactive channels show none.
        if (x == cx && y == cy) DRAWSPRITE(CM_BITS, {sx, sy, SWATCH_WIDTH, SWATCH_HEIGHT}, 0);
        if (i == pen) DRAWSPRITE(CM_BITS, {sx, sy, SWATCH_WIDTH, SWATCH_HEIGHT}, 1);
        return false;
    });
}

void COLORMENUREDRAW() {
    // The caller's screen comes first, since the panel is painted over it.
    if (g_redrawer) g_redrawer();
    const Rect r = COLORMENU_BASE_RECT();
    CLEAREXTENDEDBORDER(r);
    fill_rect(r, sdl_colour(ColourName::PLAYERBLUE));
    DRAWSPRITE(CM_PANEL, r, 0);
    CMESSAGE(I18N_MSGSTRING("ColorMenuRedraw", "OK"), COLORMENU_COMMIT_RECT(),
             sdl_colour(ColourName::INFOHILIGHT));
    Sprite* s = CONFIRMSPRITE(g_image, COLORMENU_IMAGEPALETTE, g_width, g_height);
    if (s && s->IMG) {
        const Rect p = COLORMENU_SPRITE_RECT();
        // Centred in its field: a 100 by 150 portrait starts 105 - 50 = 55 pixels in and 154 - 75
        // = 79 down.
        DRAWSPRITE(s,
                   {p.x + p.w / 2 - g_width / 2, p.y + p.h / 2 - g_height / 2, g_width, g_height},
                   picture_frame());
    }
    for (int t = 1; t <= 3; ++t) {
        const bool active = t == COLORMENU_CHANNEL;
        DRAWCOLORSELECTIONBOX(COLORSELECTIONBOX_RECT(t), COLORMENU_COLORSET[t],
                              COLORMENU_CURRENTPEN[t], g_row_offset[t],
                              active ? COLORMENU_CURS_X : -1, active ? COLORMENU_CURS_Y : -1);
    }
}

int PROCESSMOUSEHIT() {
    const int mx = KEYS.MOUSE_X, my = KEYS.MOUSE_Y;
    if (!inside_closed(COLORMENU_BASE_RECT(), mx, my)) return 0;
    if (inside_closed(COLORMENU_SPRITE_RECT(), mx, my)) return 0;
    if (inside_closed(COLORMENU_COMMIT_RECT(), mx, my)) return KBD_ESC;
    for (int t = 1; t <= 3; ++t) {
        const Rect a = SWATCH_AREA_RECT(t);
        // The right and lower edges are left out here, unlike in inside_closed: an offset of 319
        // gives column 19, while 320 would give a column that does not exist.
        if (mx < a.x || mx >= a.x + a.w || my < a.y || my >= a.y + a.h) continue;
        COLORMENU_CHANNEL = int16_t(t);
        COLORMENU_CURS_X = int16_t((mx - a.x) / SWATCH_WIDTH);
        COLORMENU_CURS_Y = int16_t((my - a.y) / SWATCH_HEIGHT);
        const int c = GETCOLORATSPOT(t, COLORMENU_CURS_X, COLORMENU_CURS_Y);
        // A click on an empty cell moves the cursor but keeps the channel's colour.
        if (c != -1) {
            COLORMENU_CURRENTPEN[t] = int16_t(c);
            COLORMENU_PENSWAP[t] = rgb_text(AVAILABLE_COLORS[c].RGB);
        }
    }
    return 0;
}

namespace {
// Cleared by colormenu_fini, so a later opening reads the table and sheets again.
bool g_loaded = false;

// The colour list and the panel's sheets, read when the selector first opens so the
// main menu does not wait for them.
void load_colour_menu() {
    if (g_loaded) return;
    g_loaded = true;
    LOADCOLORLIST();
    CM_BITS = load_sheet("color_menu_bits.png", SWATCH_WIDTH, SWATCH_HEIGHT);
    CM_PANEL = load_sheet("color_menu.png", CM_PANEL_WIDTH, CM_PANEL_HEIGHT);
}
} // namespace

std::string SELECTCOLORPALETTE(int mode, const std::string& image, const std::string& palette,
                               int width, int height, int frames, const Redraw& redrawer) {
    load_colour_menu();
    g_image = image;
    g_width = width, g_height = height, g_frames = frames;
    g_redrawer = redrawer;
    COLORMENU_CHANNEL = 1;
    COLORMENU_CURS_X = COLORMENU_CURS_Y = 0;
    std::string rest = palette;
    for (int t = 1; t <= 3; ++t) {
        // Character mode gives sets 1..3, machine mode 4..6, and other modes the whole table.
        COLORMENU_COLORSET[t] = int16_t(mode == COLORMENU_MODE_CHARACTER ? t
                                        : mode == COLORMENU_MODE_MECHA   ? t + 3
                                                                         : 0);
        // A colour string cut short reads its missing numbers as 0.
        std::string words[3];
        uint8_t v[3];
        for (int k = 0; k < 3; ++k) {
            words[k] = EXTRACTWORD(rest);
            if (words[k].empty()) words[k] = '0';
            // A copy is parsed, so words[k] keeps its text for COLORMENU_PENSWAP.
            std::string w = words[k];
            v[k] = channel_value(EXTRACTVALUE(w));
        }
        COLORMENU_PENSWAP[t] = words[0] + " " + words[1] + " " + words[2];
        COLORMENU_CURRENTPEN[t] = -1;
        for (int i = 0; i < NUM_AVAILABLE_COLORS; ++i) {
            const SDL_Color& c = AVAILABLE_COLORS[i].RGB;
            if (c.r == v[0] && c.g == v[1] && c.b == v[2]) COLORMENU_CURRENTPEN[t] = int16_t(i);
        }
        g_row_offset[t] = 0;
    }

    // Painted at once, then again after every key and whenever the picture's frame turns;
    // a tick that changes nothing paints nothing.
    int shown_frame = -1;
    for (int key = 0; key != KBD_ESC;) {
        COLORMENU_IMAGEPALETTE =
            COLORMENU_PENSWAP[1] + " " + COLORMENU_PENSWAP[2] + " " + COLORMENU_PENSWAP[3];
        // Every pass calls picture_frame, whether it paints or not, and so renews the animation
        // period; without that the ticks for a turning picture would stop.
        if (key != RPK_TIMEEVENT || picture_frame() != shown_frame) {
            shown_frame = picture_frame();
            COLORMENUREDRAW();
            ZKFLIP();
        }
        key = RPGKEY();
        // The Escape key empties the result, which means cancel. Key 8 and a click on "OK" also
        // end the loop but leave the string built at the top of this pass, still current because
        // neither changes a pen.
        if (key == KBD_ESC)
            COLORMENU_IMAGEPALETTE.clear();
        else if (key == 8)
            key = KBD_ESC;
        else if (key == RPK_MOUSEBUTTON)
            key = PROCESSMOUSEHIT();
    }
    // Lets go of the caller's function and whatever it captured.
    g_redrawer = {};
    return COLORMENU_IMAGEPALETTE;
}

void colormenu_init() {
    if (is_debug_build()) ERRORMESSAGE_FORK("DEBUG: colormenu");
}

void colormenu_fini() {
    if (is_debug_build()) ERRORMESSAGE_FORK("DEBUG: colormenu(finalization)");
    AVAILABLE_COLORS.clear();
    NUM_AVAILABLE_COLORS = 0;
    // Only the pointers are dropped here; this does not free the sheets.
    CM_BITS = CM_PANEL = nullptr;
    g_loaded = false;
}

} // namespace zk::sdl
