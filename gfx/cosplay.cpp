/*
 * Lets the player look through the game's pictures in two nested menus: DOCOSPLAY picks a row of
 * TYPES, and BROWSEBYTYPE lists the matching files and opens each chosen one in
 * SELECTCOLORPALETTE. Leaving the file list leads back to the type menu, and leaving that ends the
 * browser. Each of the two disposes of the menu it created.
 */
#include "gfx/cosplay.h"

#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/messages.h"
#include "frontend/menus.h"
#include "gfx/colormenu.h"
#include "gfx/sdlgfx.h"

namespace zk::sdl {

namespace {

// The mecha pictures of the nine forms, in the order the browser lists them.
const char* const MECHA_PATTERNS[9] = {"Image/aer_*.png", "Image/ara_*.png", "Image/btr_*.png",
                                       "Image/gca_*.png", "Image/ger_*.png", "Image/ghu_*.png",
                                       "Image/hov_*.png", "Image/orn_*.png", "Image/zoa_*.png"};

// The browser's screen: a cleared window under its menu.
void REDRAWOPENING() {
    CLRSCREEN();
    CLEAREXTENDEDBORDER(GETRECT(ZONE_MENU));
}

// An empty pattern asks for the MECHA_PATTERNS, and a frame count of 0 keeps the selector on frame
// 0.
struct BrowseType {
    const char* item;
    const char* pattern;
    int width, height, frames, colormode;
};
const BrowseType TYPES[4] = {
    {"Browse Portraits", "por_*.png", 100, 150, 0, COLORMENU_MODE_CHARACTER},
    {"Browse Mecha", "", 64, 64, 8, COLORMENU_MODE_MECHA},
    {"Browse Monsters", "monster_*.png", 64, 64, 8, COLORMENU_MODE_ALLCOLORS},
    {"Browse All", "*.png", 211, 308, 0, COLORMENU_MODE_ALLCOLORS},
};

} // namespace

void BROWSEBYTYPE(const std::string& pattern, int width, int height, int frames, int colormode) {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    if (!pattern.empty()) {
        BUILDFILEMENU(menu, "Image/" + pattern);
    } else {
        // Each call starts from the number the last one returned, so the numbering runs on across
        // the nine patterns.
        int32_t next = 1;
        for (const char* p : MECHA_PATTERNS)
            next = BUILDFILEMENU(menu, p, next);
    }
    RPMSORTALPHA(menu);
    // Added after the sort so that it stays at the end of the list.
    ADDRPGMENUITEM(menu, MSGSTRING("EXIT"), -1);
    while (!SELECTFILE(menu, REDRAWOPENING).empty()) {
        // The picture is opened by its name on disk; the colours tried are not kept.
        const RPGMENUITEM* item = RPMLOCATEBYPOSITION(menu, menu->SELECTITEM);
        if (item)
            SELECTCOLORPALETTE(colormode, item->DESC, "200 0 0 200 200 0 0 200 0", width, height,
                               frames, CLRSCREEN);
    }
    DISPOSERPGMENU(menu);
}

void DOCOSPLAY() {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    for (int i = 0; i < 4; ++i)
        ADDRPGMENUITEM(menu, I18N_MSGSTRING("DoCosplay", TYPES[i].item), i + 1);
    for (int32_t n = 0; n != -1;) {
        n = SELECTMENU(menu, REDRAWOPENING);
        // Items are numbered from 1, so choice 2 reads TYPES[1]; -1 skips this and ends the loop.
        if (n >= 1 && n <= 4) {
            const BrowseType& t = TYPES[n - 1];
            BROWSEBYTYPE(t.pattern, t.width, t.height, t.frames, t.colormode);
        }
    }
    DISPOSERPGMENU(menu);
}

void cosplay_init() {
    if (is_debug_build()) ERRORMESSAGE_FORK("DEBUG: cosplay");
}

void cosplay_fini() {
    if (is_debug_build()) ERRORMESSAGE_FORK("DEBUG: cosplay(finalization)");
}

} // namespace zk::sdl
