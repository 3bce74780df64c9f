/*
 * Keeps the table of screen rectangles and turns its entries into window coordinates. An entry
 * holds a size and an offset from an anchor point, and GETRECT adds the anchor's position for the
 * current window. The order of calls matters: reset_zone_table loads the design values,
 * RESET_DYNAMICRECT saves them as the base, and RECALC_DYNAMICRECT scales from that base. The
 * combat rectangles are outside this scaling and are set directly by place_combat_zones.
 */
#include "gfx/zones.h"

namespace zk {

DYNAMICRECT ZONES[ZONE_COUNT];

namespace {

// dx and dy run from the anchor point to the rectangle's upper left corner, so zones anchored to
// the middle or the right mostly have negative offsets. A dx of -100 with a width of 200 is
// centred.
struct ZoneRow {
    Zone zone;
    int16_t dx, dy, w, h, anchor;
};

// Design values on the 800 by 600 screen.
const ZoneRow kPlain[] = {
    {ZONE_MAP, 10, 10, 550, 470, ANC_UPPERLEFT},
    {ZONE_CLOCK, 570, 460, 220, 20, ANC_UPPERLEFT},
    {ZONE_PCINFO, 570, 10, 220, 150, ANC_UPPERLEFT},
    {ZONE_DIALOG, 10, 490, 780, 100, ANC_UPPERLEFT},
};

// Rows here are saved and rescaled, including those anchored to the upper left. At the upper
// right, a dx of -230 with a width of 220 leaves a 10 pixel margin to the window's edge.
const ZoneRow kAnchored[] = {
    {ZONE_TITLESCREENMENU, -100, 50, 200, 100, ANC_MIDDLE},
    {ZONE_TITLESCREENLOGO, -250, -190, 500, 215, ANC_MIDDLE},
    {ZONE_TITLESCREENVERSION, 400, -25, 600, 20, ANC_LOWERLEFT},
    {ZONE_TARGETINFO, -230, 10, 220, 150, ANC_UPPERRIGHT},
    {ZONE_TARGETDISTANCE, -230, 176, 220, 20, ANC_UPPERRIGHT},
    {ZONE_CHARGENCHAR, -368, -210, 500, 420, ANC_MIDDLE},
    {ZONE_CHARGENMENU, 148, -50, 220, 230, ANC_MIDDLE},
    {ZONE_CHARGENCAPTION, 148, 190, 220, 20, ANC_MIDDLE},
    {ZONE_CHARGENDESC, 148, -210, 220, 150, ANC_MIDDLE},
    {ZONE_CHARGENPROMPT, -150, -245, 300, 20, ANC_MIDDLE},
    {ZONE_CHARGENHINT, -160, 225, 320, 20, ANC_MIDDLE},
    {ZONE_CHARVIEWCHAR, -368, -260, 500, 420, ANC_MIDDLE},
    {ZONE_CHARVIEWMENU, 148, -100, 220, 230, ANC_MIDDLE},
    {ZONE_CHARVIEWCAPTION, 148, 140, 220, 20, ANC_MIDDLE},
    {ZONE_CHARVIEWDESC, 148, -260, 220, 150, ANC_MIDDLE},
    {ZONE_HQPILOTS, 20, 10, 200, 400, ANC_UPPERLEFT},
    {ZONE_HQMECHA, 240, 10, 200, 400, ANC_UPPERLEFT},
    {ZONE_HQMENU, 500, 10, 200, 400, ANC_UPPERLEFT},
    {ZONE_HQMENU2, 20, 430, 420, 80, ANC_UPPERLEFT},
    {ZONE_HQMENU3, 500, 430, 200, 80, ANC_UPPERLEFT},
    {ZONE_TEXTINPUTPROMPT, -210, -70, 420, 52, ANC_MIDDLE},
    {ZONE_TEXTINPUT, -210, -12, 420, 16, ANC_MIDDLE},
    {ZONE_TEXTINPUTBIGBOX, -220, -73, 440, 80, ANC_MIDDLE},
    {ZONE_PHONEINSTRUCTIONS, -200, 15, 400, 16, ANC_MIDDLE},
    {ZONE_INTERACTSTATUS, -250, -210, 395, 40, ANC_MIDDLE},
    {ZONE_INTERACTMSG, -250, -120, 395, 110, ANC_MIDDLE},
    {ZONE_INTERACTMENU, -250, -5, 500, 120, ANC_MIDDLE},
    {ZONE_INTERACTPHOTO, 150, -185, 100, 150, ANC_MIDDLE},
    {ZONE_INTERACTINFO, -250, -165, 395, 40, ANC_MIDDLE},
    {ZONE_INTERACTTOTAL, -255, -215, 510, 335, ANC_MIDDLE},
    {ZONE_INTERACTPHOTOFRAME, 250, -215, 100, 335, ANC_MIDDLE},
    {ZONE_MENU, 10, 10, 220, 205, ANC_UPPERLEFT},
    {ZONE_MENU1, 10, 10, 220, 100, ANC_UPPERLEFT},
    {ZONE_MENU2, 10, 126, 220, 80, ANC_UPPERLEFT},
    {ZONE_GAMEOPTIONMENU, -150, 10, 140, 205, ANC_UPPERRIGHT},
    {ZONE_MENURIGHT, -230, 10, 220, 205, ANC_UPPERRIGHT},
    {ZONE_MENU11RIGHT, -230, 10, 220, 32, ANC_UPPERRIGHT},
    {ZONE_MENU12RIGHT, -230, 42, 220, 64, ANC_UPPERRIGHT},
    {ZONE_MENU1RIGHT, -230, 10, 220, 100, ANC_UPPERRIGHT},
    {ZONE_MENU2RIGHT, -230, 126, 220, 80, ANC_UPPERRIGHT},
    {ZONE_MEMOTEXT, -175, -150, 350, 200, ANC_MIDDLE},
    {ZONE_MEMOMENU, -175, 55, 350, 50, ANC_MIDDLE},
    {ZONE_MEMOTOTAL, -180, -155, 360, 265, ANC_MIDDLE},
    {ZONE_CENTERMENU, -120, -155, 240, 210, ANC_MIDDLE},
    {ZONE_FHQTITLE, -165, -255, 300, 20, ANC_MIDDLE},
    {ZONE_FHQMENU, -280, -210, 292, 340, ANC_MIDDLE},
    {ZONE_FHQINFO, 30, -210, 250, 340, ANC_MIDDLE},
    {ZONE_FHQMENU1, -280, -210, 292, 180, ANC_MIDDLE},
    {ZONE_FHQMENU2, -280, -15, 292, 145, ANC_MIDDLE},
    {ZONE_BPTOTAL, -285, -215, 570, 350, ANC_MIDDLE},
    {ZONE_BPHEADER, -280, -210, 292, 40, ANC_MIDDLE},
    {ZONE_EQPMENU, -280, -165, 292, 100, ANC_MIDDLE},
    {ZONE_INVMENU, -280, -60, 292, 145, ANC_MIDDLE},
    {ZONE_BPINSTRUCTIONS, -280, 90, 292, 40, ANC_MIDDLE},
    {ZONE_BPINFO, 30, -210, 250, 340, ANC_MIDDLE},
    {ZONE_SHOPNPCNAME, -330, -230, 100, 32, ANC_MIDDLE},
    {ZONE_SHOPNPCPORTRAIT, -330, -210, 100, 150, ANC_MIDDLE},
    {ZONE_SHOPTEXT, -225, -230, 287, 170, ANC_MIDDLE},
    {ZONE_SHOPPCNAME, -330, -30, 100, 32, ANC_MIDDLE},
    {ZONE_SHOPPCPORTRAIT, -330, -10, 100, 150, ANC_MIDDLE},
    {ZONE_SHOPMENU, -225, -30, 287, 170, ANC_MIDDLE},
    {ZONE_SHOPINFO, 85, -225, 250, 340, ANC_MIDDLE},
    {ZONE_SHOPCASH, 135, 130, 150, 16, ANC_MIDDLE},
    {ZONE_SHOPTOP, -335, -235, 402, 180, ANC_MIDDLE},
    {ZONE_SHOPBOTTOM, -335, -35, 402, 180, ANC_MIDDLE},
    {ZONE_MORETEXT, -350, -270, 700, 385, ANC_MIDDLE},
    {ZONE_MOREPROMPT, -300, 130, 600, 30, ANC_MIDDLE},
    {ZONE_YESNOTOTAL, -180, -155, 360, 265, ANC_MIDDLE},
    {ZONE_YESNOPROMPT, -175, -150, 350, 200, ANC_MIDDLE},
    {ZONE_YESNOMENU, -175, 55, 350, 50, ANC_MIDDLE},
};

// Set for zones that have a row in either table; GETRECT answers the others with an empty
// rectangle.
bool g_graphical[ZONE_COUNT] = {};

// Multiplies before dividing, since num / den alone would lose its fraction. The result is cut
// toward zero: -230 scaled by 1024 / 800 is -294.4 and gives -294.
int16_t scale16(int v, int num, int den) {
    return static_cast<int16_t>(int32_t(v) * num / den);
}

} // namespace

// This also zeroes the saved base values, so RESET_DYNAMICRECT has to run before the next
// RECALC_DYNAMICRECT, or the anchored zones would scale from zero.
void reset_zone_table() {
    for (auto& z : ZONES)
        z = DYNAMICRECT{};
    for (bool& g : g_graphical)
        g = false;
    for (const ZoneRow* table : {kPlain, kAnchored}) {
        // The arrays have decayed to pointers in the loop, so the row count is recovered by
        // comparing addresses.
        size_t n = table == kPlain ? std::size(kPlain) : std::size(kAnchored);
        for (size_t i = 0; i < n; ++i) {
            DYNAMICRECT& d = ZONES[table[i].zone];
            d.DX = table[i].dx, d.DY = table[i].dy, d.W = table[i].w, d.H = table[i].h;
            d.ANCHOR = table[i].anchor;
            g_graphical[table[i].zone] = true;
        }
    }
}

bool is_graphical_zone(Zone zone) {
    // The range tests come first because they guard the array index.
    return zone > ZONE_NONE && zone < ZONE_COUNT && g_graphical[zone];
}

Rect GETRECT(Zone zone, int window_w, int window_h) {
    if (!is_graphical_zone(zone)) return {};
    const DYNAMICRECT& d = ZONES[zone];
    // The anchor counts the nine points row by row: the remainder by 3 is the column and the
    // quotient the row, in steps of half a window. Anchor 4 in an 800 by 600 window is (400, 300),
    // so ZONE_TEXTINPUTBIGBOX starts at (180, 227).
    int x = int16_t(d.DX + ((d.ANCHOR % 3) * window_w) / 2);
    int y = int16_t(d.DY + ((d.ANCHOR / 3) * window_h) / 2);
    return {x, y, uint16_t(d.W), uint16_t(d.H)};
}

// Saves the current values as the base for scaling; it does not restore anything. Called after a
// rescale, it would make the scaled values the new base.
void RESET_DYNAMICRECT() {
    for (const ZoneRow& row : kAnchored) {
        DYNAMICRECT& d = ZONES[row.zone];
        d.DX_ORG = d.DX, d.DY_ORG = d.DY, d.W_ORG = d.W, d.H_ORG = d.H;
    }
}

void RECALC_DYNAMICRECT(int sw, int sh) {
    for (const ZoneRow& row : kAnchored) {
        if (row.zone == ZONE_INTERACTPHOTOFRAME) continue;
        DYNAMICRECT& d = ZONES[row.zone];
        // Scaling starts from the saved values and not the current ones, so repeated resizes do
        // not pile up rounding.
        d.DX = scale16(d.DX_ORG, sw, SCREENWIDTH);
        d.W = scale16(d.W_ORG, sw, SCREENWIDTH);
        d.DY = scale16(d.DY_ORG, sh, SCREENHEIGHT);
        d.H = scale16(d.H_ORG, sh, SCREENHEIGHT);
    }
    // The photo frame sits right of the status box and above the reply menu.
    const DYNAMICRECT& st = ZONES[ZONE_INTERACTSTATUS];
    DYNAMICRECT& pf = ZONES[ZONE_INTERACTPHOTOFRAME];
    // Works on offsets alone because all the zones involved share the middle anchor. At design
    // size this gives DX 152, W 96 and H 198, which leaves 7 pixels to the right edge of
    // ZONE_INTERACTTOTAL and 7 above the menu. The table's own row for the frame is replaced.
    pf.DX = int16_t(st.DX + st.W + 7);
    pf.DY = st.DY;
    pf.W = int16_t(ZONES[ZONE_INTERACTTOTAL].W - st.W - 19);
    pf.H = int16_t(ZONES[ZONE_INTERACTMENU].DY - pf.DY - 7);
}

Rect place_combat_zones(int ww, int wh, int d) {
    // A box 780 wide, centred, 10 pixels above the window's bottom: 800 by 600 with d 110 gives
    // (10, 480).
    Rect b{ww / 2 - 390, wh - d - 10, 780, d};
    // ANCHOR is left alone. It is upper left from the design table, so the offsets set here are
    // window coordinates. The clock and ZONE_PCINFO keep their stored sizes, so the table must
    // have been loaded before.
    auto set = [](Zone z, int x, int y, int w, int h) {
        ZONES[z].DX = int16_t(x), ZONES[z].DY = int16_t(y), ZONES[z].W = int16_t(w),
        ZONES[z].H = int16_t(h);
    };
    set(ZONE_DIALOG, b.x + 228, b.y, 552, d);
    set(ZONE_MAP, 0, 0, ww, wh);
    set(ZONE_CLOCK, b.x, wh - 28, ZONES[ZONE_CLOCK].W, ZONES[ZONE_CLOCK].H);
    set(ZONE_PCINFO, b.x, b.y, ZONES[ZONE_PCINFO].W, ZONES[ZONE_PCINFO].H);
    return b;
}

// The size grows by twice the margin because both sides move: {10, 10, 100, 20} grown by 5 and 5
// is {5, 5, 110, 30}. Negative margins shrink it.
Rect GROWRECT(Rect r, int gx, int gy) {
    return {r.x - gx, r.y - gy, r.w + 2 * gx, r.h + 2 * gy};
}

} // namespace zk
