/*
 * Paints the screens that stand behind menus in the graphical build. Each routine first asks for
 * the graphical front end and paints nothing without one. The combat display goes down first, then
 * the boxes, then the text, since later drawing covers earlier drawing. What the boxes show comes
 * from the PCACTIONRD_ variables, which a command fills before its menu runs, because a redraw
 * routine takes no arguments. Menu item values are turned back into gears by live_gear_at, so
 * menus and redraws must count the same list in the same way.
 */
#include "game/pcredraw.h"

#include "core/config.h"
#include "frontend/menus.h"
#include "game/playerturn.h"
#include "world/board.h"

namespace zk {

// These pointers own nothing. A gear or menu disposed of while still named here would be read by
// the next redraw, so they must be cleared or replaced first.
GEAR* PCACTIONRD_SOURCE = nullptr;
std::string PCACTIONRD_CAPTION;
RPGMENU* PCACTIONRD_MENU = nullptr;
GEAR* PCACTIONRD_MENUMEK = nullptr;
GEAR* PCACTIONRD_SPRITE = nullptr;

namespace {

constexpr int SPRITE_PREVIEW_SIZE = 64;

void box(GfxFrontEnd* gfx, Zone zone) {
    gfx->INFOBOX(gfx->GETRECT(zone));
}

void combat_display() {
    if (PCACTIONRD_GB) SDLCOMBATDISPLAY(PCACTIONRD_GB);
}

// The spot under the mouse is marked only while no menu is up, so a menu never hides
// a highlight that moves behind it.
void mouse_highlight(GfxFrontEnd* gfx) {
    if (!MOUSE_ACTIVE || !PCACTIONRD_GB) return;
    if (gfx->ISMOUSEONMAP() && !ISMENUACTIVE) {
        const TilePos p = gfx->MOUSEMAPPOS();
        if (ONTHEMAP(p.X, p.Y)) return gfx->MOUSEATTILE(PCACTIONRD_GB, p.X, p.Y);
    }
    // Reached with a menu up or the mouse off the map; -1, -1 stands for no tile, so the last one
    // is not passed again.
    gfx->MOUSEATTILE(PCACTIONRD_GB, -1, -1);
}

// The gear the current item of PCACTIONRD_MENU stands for, else PCACTIONRD_PC.
GEAR* described_gear() {
    if (!PCACTIONRD_MENU) return PCACTIONRD_PC;
    const int32_t n = CURRENTMENUITEMVALUE(PCACTIONRD_MENU);
    // A negative value, such as an exit item, gives nil instead of falling back to PCACTIONRD_PC,
    // and target_panel then draws neither box nor text.
    return n < 0 ? nullptr : live_gear_at(PCACTIONRD_MENUMEK, n);
}

void target_panel(GfxFrontEnd* gfx) {
    GEAR* g = described_gear();
    if (!is_live(g)) return;
    box(gfx, ZONE_TARGETINFO);
    DISPLAYTARGETINFO(g, PCACTIONRD_GB, ZONE_TARGETINFO);
}

void sprite_preview(GfxFrontEnd* gfx) {
    // The file menu of the sprite choice keeps each file's name as its description.
    const RPGMENUITEM* item = TEMPORARY_SELECTITEM;
    // The preview needs a live gear for its colours and a highlighted item with a description;
    // menus whose items have none leave the box as it was.
    if (!is_live(PCACTIONRD_SPRITE) || !item || item->DESC.empty()) return;
    Sprite* s = gfx->CONFIRMSPRITE(item->DESC, GEARSATTVALUE(PCACTIONRD_SPRITE, "SDL_COLORS"),
                                   SPRITE_PREVIEW_SIZE, SPRITE_PREVIEW_SIZE);
    if (!s) return;
    const Rect desc = gfx->GETRECT(ZONE_CHARVIEWDESC);
    gfx->DRAWSPRITE(s, Rect{desc.x, desc.y, SPRITE_PREVIEW_SIZE, SPRITE_PREVIEW_SIZE}, 0);
}

} // namespace

GEAR* live_gear_at(GEAR* list, int32_t N) {
    if (N < 1) return nullptr;
    int32_t i = 0;
    // The counter rises only on live gears because && stops before ++i for the others. In a list
    // of live, dead, live, position 2 is the third gear and position 3 gives nil.
    for (GEAR* g = list; g; g = g->NEXT)
        if (is_live(g) && ++i == N) return g;
    return nullptr;
}

Redraw pc_redraw(void (*routine)()) {
    return gfx_frontend() ? Redraw(routine) : Redraw();
}

void PCACTIONREDRAW_WO_FLIP() {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    // The highlight is set before the map is painted so that this frame already shows it; the
    // panel comes last to lie on top of the map.
    mouse_highlight(gfx);
    combat_display();
    target_panel(gfx);
}

void PCACTIONREDRAW() {
    if (!gfx_frontend()) return;
    PCACTIONREDRAW_WO_FLIP();
    // The other routines here leave the flip to their caller; use PCACTIONREDRAW_WO_FLIP when more
    // is to be drawn on the same frame.
    ZKFLIP();
}

void page_redraw() {
    if (gfx_frontend()) combat_display();
}

void PCSREDRAW() {
    if (!gfx_frontend()) return;
    combat_display();
    SETUPMEMODISPLAY();
}

void MENUCONTROLREDRAW() {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    combat_display();
    box(gfx, ZONE_MENU);
}

void MENURIGHTCONTROLREDRAW() {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    combat_display();
    box(gfx, ZONE_MENURIGHT);
}

void GAMEOPTIONMENUCONTROLREDRAW() {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    combat_display();
    box(gfx, ZONE_GAMEOPTIONMENU);
}

void CENTERMENUREDRAW() {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    combat_display();
    box(gfx, ZONE_CENTERMENU);
}

void CHARVIEWREDRAW() {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    // Without a board (training from the headquarters) nothing stands behind the view;
    // the screen it was opened from is cleared, else its last frame showed around it.
    if (PCACTIONRD_GB)
        SDLCOMBATDISPLAY(PCACTIONRD_GB);
    else
        CLRSCREEN();
    box(gfx, ZONE_CHARVIEWMENU);
    box(gfx, ZONE_CHARVIEWDESC);
    if (is_live(PCACTIONRD_PC)) {
        box(gfx, ZONE_CHARVIEWCHAR);
        CHARACTERDISPLAY(PCACTIONRD_PC, PCACTIONRD_GB, ZONE_CHARVIEWCHAR);
    }
    // Must follow the box of ZONE_CHARVIEWDESC, which would otherwise be painted over the sprite.
    sprite_preview(gfx);
    if (!PCACTIONRD_CAPTION.empty()) {
        box(gfx, ZONE_CHARVIEWCAPTION);
        CMESSAGE(PCACTIONRD_CAPTION, ZONE_CHARVIEWCAPTION, ColourName::INFOGREEN);
    }
}

void THISLANCEMATEWASSELECTEDREDRAW() {
    if (!gfx_frontend()) return;
    CHARVIEWREDRAW();
    // The target info goes into the description zone that CHARVIEWREDRAW has just boxed, which is
    // also where sprite_preview draws.
    if (is_live(PCACTIONRD_PC)) DISPLAYTARGETINFO(PCACTIONRD_PC, PCACTIONRD_GB, ZONE_CHARVIEWDESC);
}

void FIELDHQREDRAW() {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    combat_display();
    if (!PCACTIONRD_CAPTION.empty()) {
        box(gfx, ZONE_FHQTITLE);
        CMESSAGE(PCACTIONRD_CAPTION, ZONE_FHQTITLE, ColourName::INFOHILIGHT);
    }
    box(gfx, ZONE_FHQMENU);
    box(gfx, ZONE_FHQINFO);
    // Here the menu's values count from PCACTIONRD_SOURCE, not PCACTIONRD_MENUMEK. Items with
    // values below 1 leave the info box empty.
    if (PCACTIONRD_MENU && PCACTIONRD_SOURCE) {
        GEAR* g = live_gear_at(PCACTIONRD_SOURCE, CURRENTMENUITEMVALUE(PCACTIONRD_MENU));
        if (g) LONGFORMGEARINFO(g, PCACTIONRD_GB, ZONE_FHQINFO);
    }
}

void TRANSFORMATIONREDRAW() {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    mouse_highlight(gfx);
    combat_display();
    box(gfx, ZONE_MENURIGHT);
}

// Only forgets the pointers and frees nothing. PCACTIONRD_PC and PCACTIONRD_GB belong to the
// player's turn and are left alone.
void pcredraw_reset() {
    PCACTIONRD_SOURCE = nullptr;
    PCACTIONRD_CAPTION.clear();
    PCACTIONRD_MENU = nullptr;
    PCACTIONRD_MENUMEK = nullptr;
    PCACTIONRD_SPRITE = nullptr;
}

} // namespace zk
