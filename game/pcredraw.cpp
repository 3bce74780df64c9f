#include "game/pcredraw.h"

#include "core/config.h"
#include "frontend/menus.h"
#include "game/playerturn.h"
#include "world/board.h"

namespace zk {

namespace {

void box(Zone zone) {
    if (GfxFrontEnd* g = gfx_frontend()) g->INFOBOX(g->GETRECT(zone));
}

// The tile under the mouse is marked while no menu runs; inside a menu no tile is.
void mouse_highlight() {
    GfxFrontEnd* g = gfx_frontend();
    if (!g || !MOUSE_ACTIVE) return;
    TilePos at{-1, -1, 0};
    if (g->ISMOUSEONMAP() && !ISMENUACTIVE) {
        const TilePos m = g->MOUSEMAPPOS();
        if (ONTHEMAP(m.X, m.Y)) at = m;
    }
    g->MOUSEATTILE(PCACTIONRD_GB, at.X, at.Y);
}

void display_with_box(Zone zone) {
    SDLCOMBATDISPLAY(PCACTIONRD_GB);
    box(zone);
}

} // namespace

void PCACTIONREDRAW_WO_FLIP() {
    mouse_highlight();
    SDLCOMBATDISPLAY(PCACTIONRD_GB);
    if (is_live(PCACTIONRD_PC)) {
        box(ZONE_TARGETINFO);
        DISPLAYTARGETINFO(PCACTIONRD_PC, PCACTIONRD_GB, Area(ZONE_TARGETINFO));
    }
}

void MENUCONTROLREDRAW() {
    display_with_box(ZONE_MENU);
}

void MENURIGHTCONTROLREDRAW() {
    display_with_box(ZONE_MENURIGHT);
}

void GAMEOPTIONMENUCONTROLREDRAW() {
    display_with_box(ZONE_GAMEOPTIONMENU);
}

Redraw pc_redraw(void (*redraw)()) {
    return gfx_frontend() ? Redraw(redraw) : Redraw();
}

} // namespace zk
