/*
 * Computes where each text zone lies on a character screen of a given size. A table holds the
 * design boxes; CHECKDIMENSIONS places them on a base of at most 83 by 57 cells, by shifting or by
 * anchoring to the edges, then stretches them if a larger configured size asks for it.
 * text_zone_number turns a zone name into the index of its box, so its numbers, the order of the
 * table rows and the zone numbers tested in the layout code must change together.
 */
#include "text/zones.h"

#include <algorithm>

namespace zk {

namespace {

// Design coordinates: 0 or less counts from the right or bottom limit.
constexpr CellBox DESIGN[NUMZONES + 1] = {
    {1, 1, 0, 0},         // whole screen
    {2, 2, -32, -6},      // 1 map
    {-30, -5, -1, -5},    // 2 clock
    {-30, 1, -1, 10},     // 3 info
    {-30, 11, -1, -6},    // 4 menu
    {-30, 11, -1, 14},    // 5 menu1
    {-30, 15, -1, -6},    // 6 menu2
    {1, -4, -1, 0},       // 7 dialog
    {3, 3, -62, -6},      // 8 hq pilots
    {-60, 3, -32, -6},    // 9 hq mecha
    {-29, 4, -2, 0},      // 10 chargen menu
    {2, -4, -32, 0},      // 11 chargen desc
    {2, 2, 46, 5},        // 12 interact status
    {2, 13, 46, 19},      // 13 interact menu
    {2, 6, 46, 12},       // 14 interact msg
    {1, 1, 47, 20},       // 15 interact total
    {-71, -15, -40, -12}, // 16 dummy
    {4, 3, 44, 7},        // 17 equipment menu
    {4, 9, 44, 18},       // 18 inventory menu
    {-28, 2, -3, 2},      // 19 chargen prompt
    {4, -10, -34, -6},    // 20 biography
    {-29, -21, -2, -10},  // 21 skill menu
    {-28, -7, -3, -2},    // 22 skill desc
    {-29, 2, -2, 9},      // 23 sub info
    {2, 2, -32, -20},     // 24 factory caption
    {2, -18, -32, -6},    // 25 factory parts
    {-69, -21, -37, -9},  // 26 yes/no total
    {-68, -20, -38, -13}, // 27 yes/no prompt, memo text
    {-68, -11, -38, -10}, // 28 yes/no menu, memo menu
    {-68, -20, -38, -17}, // 29 usage prompt
    {-68, -15, -38, -10}, // 30 usage menu
    {1, 1, -1, -1},       // 31 more text
    {-30, 11, -1, -6},    // 32 hq menu
    {3, -6, -1, -1},      // 33 hq menu 2
    {-30, -5, -1, -4},    // 34 hq menu 3
    {-71, -15, -10, -13}, // 35 text input prompt
    {-71, -12, -10, -12}, // 36 text input
    {-71, -15, -10, -12}, // 37 text input big box
};

// These zones have only positive design coordinates, so they are moved as a block and keep their
// size; the others have their edges anchored instead.
bool is_centred_zone(int n) {
    return n == 12 || n == 13 || n == 14 || n == 15 || n == 17 || n == 18;
}

// lo must not exceed MAX_SCREEN_CELLS, as std::clamp requires ordered bounds.
int clamp_screen(int v, int lo) {
    return std::clamp(v, lo, MAX_SCREEN_CELLS);
}

// Clamping before the cast keeps a large scaled value from wrapping, and raises an edge of zero or
// less to 1, the first cell.
int16_t s16(int v) {
    return static_cast<int16_t>(std::clamp(v, 1, MAX_SCREEN_CELLS));
}

} // namespace

// Takes the screen size and an optional configured size, where zero or less means not set,
// separately for width and height. The returned cols and rows are the size the grid must have, and
// text_init opens its screen with them.
ZoneLayout CHECKDIMENSIONS(int cols, int rows, int cui_w, int cui_h) {
    cols = clamp_screen(cols, MIN_SCREEN_COLS);
    rows = clamp_screen(rows, MIN_SCREEN_ROWS);
    if (cui_w > 0) cui_w = clamp_screen(cui_w, MIN_SCREEN_COLS);
    if (cui_h > 0) cui_h = clamp_screen(cui_h, MIN_SCREEN_ROWS);
    if (cui_w < 0) cui_w = 0;
    if (cui_h < 0) cui_h = 0;

    // A configured size below the screen's shrinks the layout before any zone is placed; a larger
    // one waits for the scaling below.
    if (cui_w > 0 && cui_w < cols) cols = cui_w;
    if (cui_h > 0 && cui_h < rows) rows = cui_h;
    // At the full base of 83 by 57 the map reaches 83 - 32 = 51 and 57 - 6 = 51 from a start of 2,
    // which makes it 50 by 50 cells.
    const int urows = std::min(rows, 57);
    const int ucols = std::min(cols, 83);
    // Half the spare room beyond 78 by 25 goes before the centred zones. At 83 by 57 the offsets
    // are 2 columns and 16 rows, so zone 12 moves from 2,2..46,5 to 4,18..48,21.
    const int irowoff = (urows - 25) / 2;
    const int icoloff = (ucols - 78) / 2;

    // Worked in int so that the scaling below cannot overflow.
    struct Box {
        int x1, y1, x2, y2;
    };
    std::array<Box, NUMZONES + 1> z{};
    for (int n = 1; n <= NUMZONES; ++n) {
        Box b{DESIGN[n].X1, DESIGN[n].Y1, DESIGN[n].X2, DESIGN[n].Y2};
        if (is_centred_zone(n)) {
            b.x1 += icoloff;
            b.x2 += icoloff;
            b.y1 += irowoff;
            b.y2 += irowoff;
        } else if (n == 7) {
            ANCHOREDGE(b.x1, ucols);
            ANCHOREDGE(b.x2, ucols);
            ANCHOREDGE(b.y1, urows);
            // The dialog zone alone ends at the real last row instead of the base's, so rows
            // beyond 57 lengthen the message area.
            b.y2 = rows;
        } else {
            ANCHOREDGE(b.x1, ucols);
            ANCHOREDGE(b.x2, ucols);
            ANCHOREDGE(b.y1, urows);
            ANCHOREDGE(b.y2, urows);
        }
        z[n] = b;
    }

    if (cui_w > 0 || cui_h > 0) {
        for (int n = 1; n <= NUMZONES; ++n) {
            Box& b = z[n];
            // The divisor is ucols because the boxes were placed on the base width: with a base of
            // 80 and a configured 160, an edge at 50 moves to 100. Left edges at 1 or 2 stay, so
            // zones touching the left side remain there.
            if (cols < cui_w) {
                if (n != 1 && b.x1 > 2) b.x1 = b.x1 * cui_w / ucols;
                b.x2 = b.x2 * cui_w / ucols;
            }
            // Rows scale by the same rule, independently of the columns, so one direction can
            // stretch while the other does not.
            if (rows < cui_h) {
                if (n != 1 && b.y1 > 2) b.y1 = b.y1 * cui_h / urows;
                b.y2 = b.y2 * cui_h / urows;
            }
        }
        // Stretching must not widen the map past 50 cells each way; its top left corner stays and
        // the far edges are pulled back.
        Box& map = z[1];
        if (map.x2 - map.x1 > 49) map.x2 = map.x1 + 49;
        if (map.y2 - map.y1 > 49) map.y2 = map.y1 + 49;
        if (cui_w > 0) cols = cui_w;
        if (cui_h > 0) rows = cui_h;
    }

    ZoneLayout out;
    out.cols = cols;
    out.rows = rows;
    // Entry 0 is the whole screen and comes from the final size, not from the table, whose row 0
    // the loops skip.
    out.zone[0] = {1, 1, s16(cols), s16(rows)};
    for (int n = 1; n <= NUMZONES; ++n)
        out.zone[n] = {s16(z[n].x1), s16(z[n].y1), s16(z[n].x2), s16(z[n].y2)};
    return out;
}

// Gives an index from 1 to 37, valid for ZoneLayout's zone array. Several names may share one box,
// as the yes/no prompt and the memo text do with 27.
int text_zone_number(Zone zone) {
    switch (zone) {
    case ZONE_MAP:
        return 1;
    case ZONE_CLOCK:
        return 2;
    case ZONE_INFO:
        return 3;
    case ZONE_MENU:
        return 4;
    case ZONE_MENU1:
        return 5;
    case ZONE_MENU2:
        return 6;
    case ZONE_DIALOG:
        return 7;
    case ZONE_HQPILOTS:
        return 8;
    case ZONE_HQMECHA:
        return 9;
    case ZONE_CHARGENMENU:
        return 10;
    case ZONE_CHARGENDESC:
        return 11;
    case ZONE_INTERACTSTATUS:
        return 12;
    case ZONE_INTERACTMENU:
        return 13;
    case ZONE_INTERACTMSG:
        return 14;
    case ZONE_INTERACTTOTAL:
        return 15;
    case ZONE_DUMMY16:
        return 16;
    case ZONE_EQPMENU:
        return 17;
    case ZONE_INVMENU:
        return 18;
    case ZONE_CHARGENPROMPT:
        return 19;
    case ZONE_BIOGRAPHY:
        return 20;
    case ZONE_SKILLGENMENU:
        return 21;
    case ZONE_SKILLGENDESC:
        return 22;
    case ZONE_SUBINFO:
        return 23;
    case ZONE_FACTORY_CAPTION:
        return 24;
    case ZONE_FACTORY_PARTS:
        return 25;
    case ZONE_YESNOTOTAL:
        return 26;
    case ZONE_YESNOPROMPT:
    case ZONE_MEMOTEXT:
        return 27;
    case ZONE_YESNOMENU:
    case ZONE_MEMOMENU:
        return 28;
    case ZONE_USAGEPROMPT:
        return 29;
    case ZONE_USAGEMENU:
        return 30;
    case ZONE_MORETEXT:
        return 31;
    case ZONE_HQMENU:
        return 32;
    case ZONE_HQMENU2:
        return 33;
    case ZONE_HQMENU3:
        return 34;
    case ZONE_TEXTINPUTPROMPT:
        return 35;
    case ZONE_TEXTINPUT:
        return 36;
    case ZONE_TEXTINPUTBIGBOX:
        return 37;
    // Graphical names met by shared code: the text zone with the same role.
    case ZONE_TITLESCREENMENU:
    case ZONE_CENTERMENU:
    case ZONE_GAMEOPTIONMENU:
    case ZONE_MENURIGHT:
    case ZONE_FHQMENU:
    case ZONE_SHOPMENU:
    case ZONE_CHARVIEWMENU:
        return 4;
    case ZONE_MENU1RIGHT:
    case ZONE_MENU11RIGHT:
    case ZONE_FHQMENU1:
        return 5;
    case ZONE_MENU2RIGHT:
    case ZONE_MENU12RIGHT:
    case ZONE_FHQMENU2:
        return 6;
    case ZONE_PCINFO:
    case ZONE_TARGETINFO:
    case ZONE_FHQINFO:
    case ZONE_SHOPINFO:
    case ZONE_BPINFO:
        return 3;
    case ZONE_MEMOTOTAL:
        return 26;
    case ZONE_MOREPROMPT:
        return 31;
    case ZONE_SHOPTEXT:
    case ZONE_CHARVIEWDESC:
        return 7;
    // A name without a text zone of its own falls back to the map box, so callers still get a
    // usable index.
    default:
        return 1;
    }
}

} // namespace zk
