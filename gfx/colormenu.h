// The colour selector: a modal screen on which the player picks the three colours of a
// character (clothing, skin, hair) or a machine (primary, secondary, detailing). The
// picture is shown recoloured live above three boxes of swatches, one per channel.
// The colour table comes from GameData/sdl_colors.txt.
#pragma once

#include "frontend/frontend.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zk::sdl {

constexpr int16_t CS_CLOTHING = 1;
constexpr int16_t CS_SKIN = 2;
constexpr int16_t CS_HAIR = 3;
constexpr int16_t CS_PRIMARYMECHA = 4;
constexpr int16_t CS_SECONDARYMECHA = 5;
constexpr int16_t CS_DETAILING = 6;
constexpr int16_t NUM_COLOR_SETS = 6;

constexpr int COLORMENU_MODE_ALLCOLORS = 0;
constexpr int COLORMENU_MODE_CHARACTER = 1; // the boxes show sets 1, 2, 3
constexpr int COLORMENU_MODE_MECHA = 2;     // sets 4, 5, 6

constexpr int SWATCH_COLUMNS = 20;
constexpr int SWATCH_ROWS = 5;
constexpr int SWATCH_WIDTH = 16;
constexpr int SWATCH_HEIGHT = 24;
constexpr int CM_PANEL_WIDTH = 600;
constexpr int CM_PANEL_HEIGHT = 456;

struct COLORDESC {
    std::string NAME;
    SDL_Color RGB{0, 0, 0, 255};
    bool CS[NUM_COLOR_SETS + 1] = {}; // membership in the sets 1..6
};

extern std::vector<COLORDESC> AVAILABLE_COLORS;
extern int16_t NUM_AVAILABLE_COLORS;
extern int16_t NUM_COLORS_PER_SET[NUM_COLOR_SETS + 1];

// The selection in progress (valid while SELECTCOLORPALETTE runs); channels 1..3.
extern std::string COLORMENU_IMAGEPALETTE;
extern int16_t COLORMENU_COLORSET[4];
extern int16_t COLORMENU_CURRENTPEN[4];
extern std::string COLORMENU_PENSWAP[4];
extern int16_t COLORMENU_CHANNEL;
extern int16_t COLORMENU_CURS_X;
extern int16_t COLORMENU_CURS_Y;

// The selector's own rectangles, anchored at the window's middle and never rescaled.
Rect COLORMENU_BASE_RECT();
Rect COLORMENU_SPRITE_RECT();
Rect COLORMENU_COMMIT_RECT();
Rect COLORSELECTIONBOX_RECT(int channel);
Rect SWATCH_AREA_RECT(int channel);

// Fills the table from the colour list; a missing file gives an empty table.
void LOADCOLORLIST();
// Runs the selector; the new recolouring string, or empty when the player cancelled.
std::string SELECTCOLORPALETTE(int mode, const std::string& image, const std::string& palette,
                               int width, int height, int frames, const Redraw& redrawer);
void DRAWCOLORSELECTIONBOX(Rect z, int set, int pen, int first_row, int cx, int cy);
void COLORMENUREDRAW();
// The colour shown at that cell of the channel's box, -1 for none.
int GETCOLORATSPOT(int channel, int x, int y);
// What a click at the mouse position means: Escape on "OK", else 0.
int PROCESSMOUSEHIT();

void colormenu_init();
void colormenu_fini();

} // namespace zk::sdl
