// The named zones of the character screen: their design coordinates, resolved once
// for the configured screen size, and the mapping from the front-end zone names.
#pragma once

#include "frontend/frontend.h"

#include <array>
#include <cstdint>

namespace zk {

constexpr int NUMZONES = 37;

// An inclusive cell box, 1-based.
struct CellBox {
    int16_t X1 = 1, Y1 = 1, X2 = 1, Y2 = 1;
    bool operator==(const CellBox&) const = default;
};

struct ZoneLayout {
    int cols = 80; // the screen as the zones see it (after the logical size)
    int rows = 25;
    std::array<CellBox, NUMZONES + 1> zone{}; // 1..37; entry 0 is the whole screen
    const CellBox& operator[](int n) const { return zone[(n >= 1 && n <= NUMZONES) ? n : 0]; }
};

// The screen is never laid out smaller than this, nor beyond the byte coordinates.
constexpr int MIN_SCREEN_COLS = 80;
constexpr int MIN_SCREEN_ROWS = 24;
constexpr int MAX_SCREEN_CELLS = 255;

// Resolves the design table for a screen of cols x rows cells and the logical screen
// size cui_w x cui_h (0: none).
ZoneLayout CHECKDIMENSIONS(int cols, int rows, int cui_w, int cui_h);

// The cell zone number of a front-end zone name. Zones only the graphical screen has
// fall back to the text zone that serves the same purpose.
int text_zone_number(Zone zone);

// A value below 1 counts from the limit: 0 is the limit itself.
inline void ANCHOREDGE(int& value, int limit) {
    if (value < 1) value = limit + value;
}

} // namespace zk
