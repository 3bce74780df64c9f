/*
 * Paints terrain on a board in memory and moves whole maps between it and text files in the series
 * directory. EDITMAP runs the loop: a pass repaints, waits for a key and turns it into a cursor
 * step, a pen change, painting, or a save, load or clear. Editor holds the state shared between
 * passes, including the map copy from keep(), against which unsaved() judges whether leaving would
 * lose painting. The copy has to be renewed after a successful save or load.
 */
#include "game/mapedit.h"

#include "core/ascii.h"
#include "core/gears_base.h"
#include "core/keycodes.h"
#include "core/keymap.h"
#include "core/messages.h"
#include "core/safe_write.h"
#include "core/textio.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"

namespace zk {

namespace {

// Limits the finished name, so 247 typed characters still fit once the four of "MAP_" and the four
// of ".txt" are added.
constexpr int MAX_FILE_NAME = 255;

bool starts_nocase(const std::string& s, std::string_view head) {
    return s.size() >= head.size() &&
           equal_nocase(std::string_view(s).substr(0, head.size()), head);
}
bool ends_nocase(const std::string& s, std::string_view tail) {
    // The length test has to come first: with a shorter s the unsigned subtraction would wrap
    // round and substr would throw.
    return s.size() >= tail.size() &&
           equal_nocase(std::string_view(s).substr(s.size() - tail.size()), tail);
}

void mark_all_seen(GAMEBOARD* gb, bool seen) {
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            gb->MAP(x, y).VISIBLE = seen;
}

std::string msg(const char* group, const char* key) {
    return I18N_MSGSTRING(group, key);
}

// The editor's screen: the board, the mouse marker, the cursor and the pen line.
struct Editor {
    GAMEBOARD* gb = nullptr;
    int pen = 1;
    int palette = 1;
    int cx = 1, cy = 1; // the cursor
    int tx = 1, ty = 1; // the tile under the mouse
    // Holds for one paint only: paint() hands it to INDICATETILE and clears it. Keyboard steps set
    // it again, mouse clicks do not.
    bool recentre = true;

    void paint() {
        if (GfxFrontEnd* gfx = gfx_frontend()) gfx->MOUSEATTILE(gb, tx, ty);
        INDICATETILE(gb, cx, cy, terrain(gb->MAP(cx, cy).TERR).ALTITUDE, recentre);
        recentre = false;
        SDLCOMBATDISPLAY(gb);
        MAPEDITINFO(pen, palette, cx, cy);
    }
    Redraw redraw() {
        return [this] { paint(); };
    }
    // Moves the cursor to a tile of the map; the mouse marker goes with it.
    void move_to(int x, int y) {
        if (!ONTHEMAP(x, y)) return;
        // Both old tiles are passed on before the positions change, as their coordinates are lost
        // afterwards.
        REDRAWTILE(gb, cx, cy);
        REDRAWTILE(gb, tx, ty);
        cx = tx = x;
        cy = ty = y;
    }
    // The tile under the mouse when the mouse is over the map and no menu is open.
    bool mouse_tile(int& x, int& y) {
        GfxFrontEnd* gfx = gfx_frontend();
        if (!gfx || !gfx->ISMOUSEONMAP() || ISMENUACTIVE) return false;
        const TilePos p = gfx->MOUSEMAPPOS();
        x = p.X, y = p.Y;
        return true;
    }
    void paint_tile() { gb->MAP(cx, cy).TERR = int16_t(pen); }

    // The terrain as it was last saved, loaded or begun: leaving loses nothing while
    // the board still shows it.
    LOCATION kept;
    void keep() { kept = gb->MAP; }
    // Compares terrain only, so the seen flags do not count, and a tile painted back to its kept
    // terrain is no change.
    bool unsaved() const {
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                if (gb->MAP(x, y).TERR != kept(x, y).TERR) return true;
        return false;
    }
};

bool key_is(int key, int command) {
    // A KCODE of 0 matches nothing, not even a key value of 0.
    const uint8_t code = KEYMAP[command].KCODE;
    return code != 0 && key == code;
}

} // namespace

std::string map_file_name(const std::string& typed, std::string* refusal) {
    auto refuse = [&](const char* key) {
        if (refusal) *refusal = msg("SaveMap", key);
        return std::string();
    };
    // Leaves the refusal untouched, so SAVEMAP ends without a message when nothing was typed.
    if (typed.empty()) return "";
    if (typed.find_first_of("/\\") != std::string::npos || typed.find("..") != std::string::npos ||
        typed[0] == '.')
        return refuse("Not a plain name");
    std::string name = typed;
    // Case is ignored, so "map_a.TXT" stays as typed, while "town" becomes "MAP_town.txt".
    if (!starts_nocase(name, "MAP_")) name = "MAP_" + name;
    if (!ends_nocase(name, ".txt")) name += ".txt";
    if (name.size() > MAX_FILE_NAME) return refuse("Name too long");
    return name;
}

bool SAVEMAP(GAMEBOARD* GB) {
    if (!GB) return false;
    const std::string typed = GETSTRINGFROMUSER(msg("SaveMap", "Enter filename"));
    bool saved = false;
    // Keeps the editor's all-seen state out of what WRITEMAP gets; the flags are set again below
    // whether or not a file was written.
    mark_all_seen(GB, false);
    std::string refusal;
    const std::string name = map_file_name(typed, &refusal);
    if (!name.empty()) {
        TextWriter out;
        WRITEMAP(GB->MAP, out);
        saved = safe_write_file(std::string(SERIES_DIRECTORY) + name, out.text());
        if (saved) DIALOGMSG(REPLACEHASH(msg("SaveMap", "Saved"), name));
    } else if (!refusal.empty()) {
        DIALOGMSG(refusal);
    }
    mark_all_seen(GB, true);
    return saved;
}

bool LOADMAP(GAMEBOARD* GB, const Redraw& BEHIND) {
    if (!GB) return false;
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    BUILDFILEMENU(menu, std::string(SERIES_DIRECTORY) + "*MAP_*.txt");
    if (menu->NUMITEM < 1) {
        DIALOGMSG(msg("LoadMap", "No map files"));
        DISPOSERPGMENU(menu);
        return false;
    }
    bool read = false;
    const Redraw boxed = [&BEHIND] {
        if (BEHIND) BEHIND();
        if (GfxFrontEnd* gfx = gfx_frontend()) gfx->INFOBOX(gfx->GETRECT(ZONE_MENU));
    };
    if (!SELECTFILE(menu, boxed).empty()) {
        const RPGMENUITEM* item = RPMLOCATEBYPOSITION(menu, menu->SELECTITEM);
        const std::string path = std::string(SERIES_DIRECTORY) + (item ? item->DESC : "");
        std::string text;
        if (item && read_text_file(path, text)) {
            TextReader in(text);
            bool repaired = false;
            GB->MAP = READMAP(in, &repaired);
            read = true;
            if (repaired) DIALOGMSG(REPLACEHASH(msg("LoadMap", "Damaged"), item->MSG));
        } else {
            DIALOGMSG(REPLACEHASH(msg("LoadMap", "Cannot read"), item ? item->MSG : ""));
        }
    }
    DISPOSERPGMENU(menu);
    // READMAP's result replaces the whole map, flags included, so the tiles must be marked seen
    // again.
    mark_all_seen(GB, true);
    return read;
}

void CLEARMAP(GAMEBOARD* GB, int PEN) {
    if (!GB) return;
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            GB->MAP(x, y).TERR = int16_t(PEN);
}

void EDITMAP() {
    Editor e;
    e.gb = NEWMAP();
    CLEARMAP(e.gb, 1);
    mark_all_seen(e.gb, true);
    e.gb->COMTIME = -1;
    // Taken after the clearing, so an untouched new board counts as having nothing to save.
    e.keep();
    // Keypad directions as facings of the shared table.
    static const int dir_commands[8] = {KMC_NORTH,     KMC_SOUTH,     KMC_WEST,      KMC_EAST,
                                        KMC_NORTHEAST, KMC_SOUTHWEST, KMC_NORTHWEST, KMC_SOUTHEAST};
    // Matches dir_commands by index. Facings run clockwise from east at 0, so KMC_NORTH takes 6
    // and KMC_SOUTHEAST takes 1.
    static const int dir_facing[8] = {6, 2, 4, 0, 7, 3, 5, 1};
    for (bool done = false; !done;) {
        e.paint();
        ZKFLIP();
        const int key = RPGKEY();
        int mx = 0, my = 0;
        bool moved = false;
        for (int i = 0; i < 8 && !moved; ++i)
            if (key_is(key, dir_commands[i])) {
                const Step s = ANGDIR[dir_facing[i]];
                e.move_to(e.cx + s.X, e.cy + s.Y);
                e.recentre = moved = true;
            }
        // Direction keys win over the commands below, and a step refused at the map's edge ends
        // the pass here too.
        if (moved) continue;
        if (key == ']' || key_is(key, KMC_BUTTONWDOWN)) {
            // Pens run from 1 to NUMTERR: at NUMTERR the remainder is 0, so the pen returns to 1.
            e.pen = e.pen % NUMTERR + 1;
        } else if (key == '[' || key_is(key, KMC_BUTTONWUP)) {
            e.pen = e.pen == 1 ? NUMTERR : e.pen - 1;
        } else if (key == ' ') {
            e.paint_tile();
        } else if (key == RPK_MOUSEBUTTON) {
            if (e.mouse_tile(mx, my)) e.move_to(mx, my);
            e.paint_tile();
        } else if (key == RPK_RIGHTBUTTON) {
            if (e.mouse_tile(mx, my)) e.move_to(mx, my);
        } else if (key == RPK_MOUSEMOTION) {
            if (e.mouse_tile(mx, my) && ONTHEMAP(mx, my)) {
                // Only the marker moves; the cursor, and with it the tile the space bar paints,
                // stays where it is.
                REDRAWTILE(e.gb, e.tx, e.ty);
                e.tx = mx, e.ty = my;
            }
        } else if (key == 'S') {
            // A failed or abandoned save keeps the old copy, so the painting still counts as
            // unsaved.
            if (SAVEMAP(e.gb)) e.keep();
        } else if (key == 'L') {
            if (LOADMAP(e.gb, e.redraw())) e.keep();
        } else if (key == 'C') {
            CLEARMAP(e.gb, e.pen);
        } else if (key == 'Q') {
            done = true;
        } else if (key == KBD_ESC || key == 'q') {
            // The keys a player tries first to leave; they do not throw away painting.
            done = !e.unsaved();
            if (!done) DIALOGMSG(msg("EditMap", "Unsaved"));
        }
    }
    DISPOSEMAP(e.gb);
}

} // namespace zk
