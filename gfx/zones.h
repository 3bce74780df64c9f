// Screen zones of the graphical front end: named rectangles laid out on an 800 by 600
// design screen, each anchored to one of nine points of the window and rescaled to the
// window's size, so a larger or resized window keeps the layout.
#pragma once

#include "frontend/frontend.h"

#include <cstdint>

namespace zk {

constexpr int SCREENWIDTH = 800;
constexpr int SCREENHEIGHT = 600;
constexpr int RIGHT_COLUMN_WIDTH = 220;
constexpr int DIALOG_AREA_HEIGHT = 110;

constexpr int16_t ANC_UPPERLEFT = 0;
constexpr int16_t ANC_UPPER = 1;
constexpr int16_t ANC_UPPERRIGHT = 2;
constexpr int16_t ANC_LEFT = 3;
constexpr int16_t ANC_MIDDLE = 4;
constexpr int16_t ANC_RIGHT = 5;
constexpr int16_t ANC_LOWERLEFT = 6;
constexpr int16_t ANC_LOWER = 7;
constexpr int16_t ANC_LOWERRIGHT = 8;

struct DYNAMICRECT {
    int16_t DX = 0, DY = 0, W = 0, H = 0, ANCHOR = ANC_UPPERLEFT;
    int16_t DX_ORG = 0, DY_ORG = 0, W_ORG = 0, H_ORG = 0;
};

// The zone table: the four plain combat-screen rectangles are stored with anchor
// upper-left and are not rescaled.
extern DYNAMICRECT ZONES[ZONE_COUNT];

// Whether the zone has a graphical rectangle (the text front end's names have none).
bool is_graphical_zone(Zone zone);
// The zone's rectangle in a window of that size; an empty rectangle for other zones.
Rect GETRECT(Zone zone, int window_w, int window_h);

// Restores the design table (start-up; also lets tests begin from a known state).
void reset_zone_table();
void RESET_DYNAMICRECT();
// Rescales the anchored zones to the configured window size.
void RECALC_DYNAMICRECT(int screen_w, int screen_h);
// Sets the four plain rectangles of the combat screen for a window and dialog height;
// returns the dialog box B (SETUPWIZARDDISPLAY draws it).
Rect place_combat_zones(int window_w, int window_h, int dialog_h);

Rect GROWRECT(Rect r, int gx, int gy);

} // namespace zk
