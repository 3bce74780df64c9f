#include "game/lookcursor.h"

#include "core/config.h"
#include "core/keycodes.h"
#include "core/keymap.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "game/menugear.h"
#include "game/partscreens.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/deploy.h"
#include "world/los.h"
#include "world/movecost.h"
#include "world/spots.h"
#include "world/teams.h"
#include "world/vision.h"

namespace zk {

int LOOKER_X = 1;
int LOOKER_Y = 1;
GEAR* LOOKER_GEAR = nullptr;
GEAR* LOOKER_LASTGEARSELECTED = nullptr;
GEAR* LOOKER_ORIGIN = nullptr;
GEAR* LOOKER_WEAPON = nullptr;
bool LOOKER_CALLSHOT = false;
int16_t LOOKER_RAPIDFIRE = 0;
GAMEBOARD* LOOKER_GB = nullptr;
std::string LOOKER_DESC;
bool LOOKER_AUTOSELECT = true;

namespace {

GEAR* live_or_null(GEAR* g) {
    return is_live(g) ? g : nullptr;
}

bool key_is(int key, int command) {
    const uint8_t code = KEYMAP[command].KCODE;
    return code != 0 && key == code;
}

// The cursor direction (0..7) of a key, -1 for any other key.
int cursor_direction(int key) {
    static const int by_facing[8] = {KMC_EAST, KMC_SOUTHEAST, KMC_SOUTH, KMC_SOUTHWEST,
                                     KMC_WEST, KMC_NORTHWEST, KMC_NORTH, KMC_NORTHEAST};
    for (int d = 0; d < 8; ++d)
        if (key_is(key, by_facing[d])) return d;
    return -1;
}

bool mouse_on_map() {
    GfxFrontEnd* g = gfx_frontend();
    return g && g->ISMOUSEONMAP();
}

void info_box(Zone zone) {
    if (GfxFrontEnd* g = gfx_frontend()) g->INFOBOX(g->GETRECT(zone));
}

Redraw looker_redraw() {
    return gfx_frontend() ? Redraw(GFLREDRAW) : Redraw();
}

// The range and cover line has a zone of its own on the graphical screen; the cell
// screens put it at the head of the lower menu zone, above the weapon's keys.
Area range_line_area() {
    return Area(gfx_frontend() ? ZONE_TARGETDISTANCE : ZONE_MENU2);
}

// One line of the weapon's key help: the message with "#" as the key that does it.
std::string key_help(const char* key, int command) {
    return REPLACEHASH(I18N_MSGSTRING("WeaponDisplay_KeyMap", key),
                       KEYMAPENCODE("", KEYMAP[command].KCODE));
}

std::string weapon_keys_text(GEAR* weapon) {
    const int bv = WEAPONBVSETTING(weapon);
    const std::string bv_name = bv >= BV_OFF && bv <= BV_MAX ? BVTYPENAME[bv] : "";
    return key_help("SwitchWeapon", KMC_SWITCHWEAPON) + "\r " +
           key_help("CalledShot", KMC_CALLEDSHOT) +
           I18N_MSGSTRING("WeaponDisplay_KeyMap",
                          LOOKER_CALLSHOT ? "CalledShot_On" : "CalledShot_Off") +
           "\r " + key_help("SwitchBV", KMC_SWITCHBV) + bv_name + "\r " +
           key_help("SwitchTarget", KMC_SWITCHTARGET);
}

// The cell screens' look panels, drawn before every key: what stands on the cursor
// tile in the information zone, the weapon above, the range line and the weapon's
// keys below. The graphical screen paints the same through GFLREDRAW.
void draw_cell_panels(GAMEBOARD* gb, int x, int y) {
    CLRZONE(Area(ZONE_MENU));
    CLRZONE(Area(ZONE_TARGETINFO));
    DISPLAYTILEINFO(gb, x, y, true);
    MAKE_LOOKER_DESC(x, y); // again, now that the gear on the tile is known
    GEAR* weapon = live_or_null(LOOKER_WEAPON);
    if (weapon) QUICKWEAPONINFO(weapon);
    std::string text = LOOKER_DESC;
    if (weapon) text += (text.empty() ? "" : "\r ") + weapon_keys_text(weapon);
    if (!text.empty()) GAMEMSG(text, range_line_area(), ColourName::NEUTRALGREY);
}

// After the look the panels give way to the looking gear's own information again.
void clear_cell_panels(GAMEBOARD* gb) {
    CLRZONE(Area(ZONE_MENU));
    CLRZONE(Area(ZONE_TARGETINFO));
    TextFrontEnd* text = text_frontend();
    if (text && is_live(LOOKER_ORIGIN))
        text->DISPLAYGEARINFO(LOOKER_ORIGIN, gb, Area(ZONE_INFO), false);
}

// What the gear chosen in the tile menu is, until the player takes it (true) or goes
// back to the menu (false).
bool show_chosen_gear(GAMEBOARD* gb, GEAR* g) {
    LOOKER_GEAR = g;
    MAKE_LOOKER_DESC(LOOKER_X, LOOKER_Y);
    if (!gfx_frontend()) CLRZONE(Area(ZONE_TARGETINFO));
    info_box(ZONE_TARGETINFO);
    DISPLAYTARGETINFO(g, gb, Area(ZONE_TARGETINFO));
    info_box(ZONE_TARGETDISTANCE);
    CMESSAGE(LOOKER_DESC, range_line_area(), ColourName::INFOHILIGHT);
    ZKFLIP();
    for (;;) {
        int key = RPGKEY();
        if (key == RPK_TIMEEVENT || key == RPK_MOUSEMOTION) continue;
        if (key == KBD_RET || key == KBD_LF) key = ' ';
        if (key == ' ' || key_is(key, KMC_ATTACK)) return true;
        if (key_is(key, KMC_EXAMINEMAP) || key == KBD_BS || key == KBD_ESC) return false;
    }
}

// Picks the gear looked at on the cursor tile once the cursor loop has ended.
bool choose_gear_on_tile(GAMEBOARD* gb, bool confirmed) {
    const int n = NUMVISIBLEGEARS(gb, LOOKER_X, LOOKER_Y);
    if (n == 1) {
        LOOKER_GEAR = FINDVISIBLEGEAR(gb, LOOKER_X, LOOKER_Y, 1);
        return confirmed;
    }
    if (n <= 1 || !confirmed) return confirmed;
    RPGMENU* menu = CREATETILEMECHAMENU(gb, LOOKER_X, LOOKER_Y, LOOKER_WEAPON == nullptr);
    // A called shot picks its part right after, so the check on the gear can be left out.
    const bool info_loop =
        CHEAT_LOOKINFO && !(LOOKER_CALLSHOT && CHEAT_CALLSHOT && CHEAT_CALLSHOT_OMITLOOKINFO);
    if (menu->NUMITEM > 1 && info_loop) {
        for (;;) {
            const int32_t i = SELECTMENU(menu, looker_redraw());
            GEAR* g = i > 0 ? FINDVISIBLEGEAR(gb, LOOKER_X, LOOKER_Y, i) : nullptr;
            if (!g) {
                LOOKER_GEAR = nullptr;
                confirmed = false;
                break;
            }
            if (show_chosen_gear(gb, g)) break;
        }
    } else if (menu->NUMITEM > 1) {
        const int32_t i = SELECTMENU(menu, looker_redraw());
        if (i > 0)
            LOOKER_GEAR = FINDVISIBLEGEAR(gb, LOOKER_X, LOOKER_Y, i);
        else
            confirmed = false;
    } else if (menu->NUMITEM == 1) {
        LOOKER_GEAR = FINDVISIBLEGEAR(gb, LOOKER_X, LOOKER_Y, menu->FIRSTITEM->VALUE);
    }
    DISPOSERPGMENU(menu);
    return confirmed;
}

// The part browser over the whole board: its gear list is lent to a scene gear for the
// time of the browse, so the browser can walk and reorder it like any inventory.
void browse_board(GAMEBOARD* gb) {
    GEAR* holder = NEWGEAR(nullptr);
    holder->G = GG_SCENE;
    holder->INVCOM = gb->MEKS;
    for (GEAR* g = holder->INVCOM; g; g = g->NEXT)
        g->PARENT = holder;
    MECHAPARTBROWSER(holder, looker_redraw());
    gb->MEKS = holder->INVCOM;
    holder->INVCOM = nullptr;
    for (GEAR* g = gb->MEKS; g; g = g->NEXT)
        g->PARENT = nullptr;
    DISPOSEGEAR(holder);
}

// The editing keys of the look cursor; true when KEY was one of them.
bool edit_looked_at_gear(GAMEBOARD* gb, int key) {
    if (!CHEAT_NPC_EDIT) return false;
    GEAR* g = live_or_null(LOOKER_GEAR);
    if (key_is(key, KMC_SELECTPORTRAIT)) {
        if (GEAR* pc = LOCATEPILOT(g)) SELECTPORTRAIT(gb, pc);
    } else if (key_is(key, KMC_RENAMEMECHA)) {
        if (g) RENAME_MECHA(gb, g);
    } else if (CHEAT_MENUORDER_EDIT && key_is(key, KMC_EDITMENUORDER)) {
        if (g)
            MECHAPARTBROWSER(g, looker_redraw());
        else
            browse_board(gb);
    } else {
        return false;
    }
    if (!gfx_frontend()) GFCOMBATDISPLAY(gb);
    return true;
}

} // namespace

void WEAPONDISPLAY() {
    GEAR* weapon = live_or_null(LOOKER_WEAPON);
    if (!weapon) return;
    info_box(ZONE_MENU1);
    info_box(ZONE_MENU2);
    CMESSAGE(weapon_keys_text(weapon), Area(ZONE_MENU2), ColourName::NEUTRALGREY);
    QUICKWEAPONINFO(weapon);
}

void GFLREDRAW() {
    if (!LOOKER_GB) return;
    SDLCOMBATDISPLAY(LOOKER_GB);
    if (is_live(LOOKER_WEAPON)) WEAPONDISPLAY();
    info_box(ZONE_TARGETDISTANCE);
    CMESSAGE(LOOKER_DESC, Area(ZONE_TARGETDISTANCE), ColourName::INFOHILIGHT);
    info_box(ZONE_TARGETINFO);
}

int tile_altitude(const GAMEBOARD* gb, int x, int y) {
    if (!gb || !ONTHEMAP(x, y)) return 0;
    return terrain(gb->MAP(x, y).TERR).ALTITUDE;
}

std::string COVERDESC(int COVER) {
    return COVER < 0 ? "X" : std::to_string(COVER);
}

void MAKE_LOOKER_DESC(int X, int Y) {
    LOOKER_DESC.clear();
    GEAR* origin = live_or_null(LOOKER_ORIGIN);
    if (!origin || !LOOKER_GB || !ONTHEMAP(origin)) return;
    GAMEBOARD* gb = LOOKER_GB;
    GEAR* looked = is_live(LOOKER_GEAR) ? FINDROOT(LOOKER_GEAR) : nullptr;
    int r, cover, back = 0;
    if (!CHEAT_SHOW_RANGECOVER && !CHEAT_RANGE_WITH_ALTITUDE) {
        r = RANGE_WITH_SCALE(gb->SCALE, origin, X, Y);
        cover = CALCOBSCUREMENT(origin, X, Y, gb);
    } else {
        // The far end: the looked-at gear where it stands, with altitude, or the tile's
        // terrain; the near end is the origin at its own altitude, or on its terrain when
        // only the two-way cover is asked for.
        const POINT o = GEARCURRENTLOCATION(FINDROOT(origin));
        const int oz = CHEAT_RANGE_WITH_ALTITUDE ? MEKALTITUDE(gb, FINDROOT(origin))
                                                 : tile_altitude(gb, o.X, o.Y);
        int tx = X, ty = Y, tz = tile_altitude(gb, X, Y);
        if (CHEAT_RANGE_WITH_ALTITUDE && looked && ONTHEMAP(looked)) {
            const POINT p = GEARCURRENTLOCATION(looked);
            tx = p.X;
            ty = p.Y;
            tz = MEKALTITUDE(gb, looked);
        }
        r = CHEAT_RANGE_WITH_ALTITUDE ? RANGE_WITH_SCALE(gb, origin, tx, ty, tz)
                                      : RANGE_WITH_SCALE(gb->SCALE, origin, X, Y);
        cover = CALCOBSCUREMENT(o.X, o.Y, oz, tx, ty, tz, gb);
        back = CALCOBSCUREMENT(tx, ty, tz, o.X, o.Y, oz, gb);
    }
    char mark = ':';
    if (CHEAT_RANGE_COLORED && looked) mark = MEKCANSEETARGET(gb, looked, origin) ? '=' : '*';
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on the chained form.
    LOOKER_DESC = "Range: ";
    LOOKER_DESC += std::to_string(r);
    LOOKER_DESC += "  Cover";
    LOOKER_DESC += mark;
    LOOKER_DESC += ' ';
    LOOKER_DESC += COVERDESC(cover);
    if (CHEAT_SHOW_RANGECOVER) {
        LOOKER_DESC += ',';
        LOOKER_DESC += COVERDESC(back);
    }
}

GEAR* FINDNEXTTARGET(GAMEBOARD* GB, GEAR* ORIGIN) {
    if (!GB || !is_live(ORIGIN)) return nullptr;
    if (!is_live(LOOKER_LASTGEARSELECTED)) LOOKER_LASTGEARSELECTED = live_or_null(LOOKER_GEAR);
    GEAR* first = nullptr;
    GEAR* after = nullptr;
    bool passed = false;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
        const bool candidate =
            is_live(m) && ONTHEMAP(m) && AREENEMIES(GB, ORIGIN, m) && GEAROPERATIONAL(m) &&
            MEKCANSEETARGET(GB, ORIGIN, m) &&
            (!CHEAT_DONOTTARGETMATERIAL || m->G == GG_MECHA || m->G == GG_CHARACTER);
        if (candidate) {
            if (!first) first = m;
            if (passed && !after) after = m;
        }
        if (m == LOOKER_LASTGEARSELECTED) passed = true;
    }
    LOOKER_LASTGEARSELECTED = after ? after : first;
    return LOOKER_LASTGEARSELECTED;
}

void DOSWITCHBV() {
    GEAR* w = live_or_null(LOOKER_WEAPON);
    if (!w || w->G != GG_WEAPON) return;
    const int b = WEAPONBVSETTING(w);
    int next;
    if (w->S == GS_MISSILE)
        next = b >= 4 ? 1 : b + 1;
    else if (w->S == GS_BALLISTIC || w->S == GS_BEAMGUN)
        next = 5 - b;
    else
        return;
    SETNATT(w, NAG_PREFRENCES, NAS_DEFATOP, next);
}

RPGMENU* CREATETILEMECHAMENU(GAMEBOARD* GB, int X, int Y, bool SHOWALL) {
    RPGMENU* menu =
        CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, Area(ZONE_TARGETINFO));
    const int n = GB ? NUMVISIBLEGEARS(GB, X, Y) : 0;
    for (int i = 1; i <= n; ++i) {
        GEAR* g = FINDVISIBLEGEAR(GB, X, Y, i);
        if (!is_live(g)) continue;
        std::string text = GEARNAME(g);
        const std::string pilot = PILOTNAME(g);
        if (!pilot.empty() && pilot != text) text += " - " + pilot;
        const bool operational = GEAROPERATIONAL(g);
        if (!operational) {
            const bool gutted = NATTVALUE(g, NAG_EPISODEDATA, 9) == 1;
            const bool flayed = NATTVALUE(g, NAG_EPISODEDATA, 10) == 1;
            const char* key = gutted && flayed ? "stripped"
                              : gutted         ? "gutted"
                              : flayed         ? "flayed"
                                               : "X";
            text += I18N_MSGSTRING("CreateTileMechaMenu", key);
            if (NATTVALUE(g, NAG_EPISODEDATA, 11) == 1)
                text += I18N_MSGSTRING("CreateTileMechaMenu", "looted");
        }
        if (SHOWALL || operational) ADDRPGMENUITEM(menu, text, i);
    }
    return menu;
}

void DISPLAYTILEINFO(GAMEBOARD* GB, int X, int Y, bool SHOWEMPTY) {
    if (!GB) return;
    LOOKER_GEAR = nullptr;
    if (!ONTHEMAP(X, Y)) {
        CMESSAGE(I18N_MSGSTRING("DisplayTileInfo", "Off The Map"), Area(ZONE_TARGETINFO),
                 ColourName::STDWHITE);
        return;
    }
    const int n = NUMVISIBLEGEARS(GB, X, Y);
    if (n == 1) {
        LOOKER_GEAR = FINDVISIBLEGEAR(GB, X, Y, 1);
        if (!SHOWEMPTY) info_box(ZONE_TARGETINFO);
        DISPLAYTARGETINFO(LOOKER_GEAR, GB, Area(ZONE_TARGETINFO));
    } else if (n > 1) {
        RPGMENU* menu = CREATETILEMECHAMENU(GB, X, Y, true);
        DISPLAYMENU(menu);
        DISPOSERPGMENU(menu);
    } else if (SHOWEMPTY) {
        std::string text;
        if (GB->MAP(X, Y).VISIBLE) {
            const std::string label = "LOOKER" + std::to_string(X) + "%" + std::to_string(Y);
            text = GB->SCENE ? SATTVALUE(GB->SCENE->SA, label) : "";
            if (text.empty()) text = I18N_NAME("TerrMan", terrain(GB->MAP(X, Y).TERR).NAME);
        } else {
            text = I18N_MSGSTRING("DisplayTileInfo", "UNKNOWN");
        }
        CMESSAGE(text, Area(ZONE_TARGETINFO), ColourName::INFOGREEN);
    }
}

bool TRUELOOKER(GAMEBOARD* GB, int X, int Y) {
    if (!GB) return false;
    LOOKER_GB = GB;
    LOOKER_ORIGIN = live_or_null(LOOKER_ORIGIN);
    LOOKER_WEAPON = live_or_null(LOOKER_WEAPON);
    if (!ONTHEMAP(X, Y)) {
        GEAR* next = FINDNEXTTARGET(GB, LOOKER_ORIGIN);
        const POINT p = GEARCURRENTLOCATION(next ? next : LOOKER_ORIGIN);
        if ((next || LOOKER_ORIGIN) && ONTHEMAP(p.X, p.Y)) {
            X = p.X;
            Y = p.Y;
            if (next) LOOKER_GEAR = next;
        } else {
            X = 1;
            Y = 1;
        }
    }
    // In mouse mode the cursor follows the pointer, so that the marker and the panel
    // show the same tile; the view then stays put under the pointer.
    bool mouse_mode = false;
    // While the cursor is open its marks are the only ones on the map: the turn's mouse
    // marker goes (a marker off the board clears them all) and comes back with the
    // turn's next frame.
    if (GfxFrontEnd* g = gfx_frontend()) g->MOUSEATTILE(GB, 0, 0);
    INDICATETILE(GB, X, Y);
    REDRAWTILE(GB, X, Y);
    LOOKER_GEAR = nullptr;
    LOOKER_LASTGEARSELECTED = nullptr;
    enum class End { None, Confirm, Cancel } end = End::None;
    const auto follow_the_mouse = [&] {
        GfxFrontEnd* g = gfx_frontend();
        if (!g || !mouse_on_map()) return;
        mouse_mode = true;
        const TilePos m = g->MOUSEMAPPOS();
        if (!ONTHEMAP(m.X, m.Y)) return;
        REDRAWTILE(GB, X, Y);
        X = m.X;
        Y = m.Y;
    };
    while (end == End::None) {
        MAKE_LOOKER_DESC(X, Y);
        // The marks go on before the frame that shows them.
        if (is_live(LOOKER_ORIGIN)) INDICATETILE(GB, LOOKER_ORIGIN, false);
        INDICATETILE(GB, X, Y, tile_altitude(GB, X, Y), !mouse_mode);
        if (mouse_mode) {
            GFLREDRAW();
            DISPLAYTILEINFO(GB, X, Y, true);
            ZKFLIP();
        }
        if (!gfx_frontend()) draw_cell_panels(GB, X, Y);
        const int key = RPGKEY();
        const bool armed = is_live(LOOKER_WEAPON) && is_live(LOOKER_ORIGIN);
        const int d = cursor_direction(key);
        if (key == 0) {
            continue;
        } else if (d >= 0) {
            const Step s = angdir(d);
            if (ONTHEMAP(X + s.X, Y + s.Y)) {
                REDRAWTILE(GB, X, Y);
                X += s.X;
                Y += s.Y;
            }
            mouse_mode = false;
        } else if (armed && key_is(key, KMC_SWITCHWEAPON)) {
            // The weapon keys only count while targeting; in a plain look the same keys
            // are free for the editing keys below.
            GEAR* w = FINDNEXTWEAPON(GB, LOOKER_ORIGIN, LOOKER_WEAPON, RANGE(LOOKER_ORIGIN, X, Y));
            if (is_live(w)) LOOKER_WEAPON = w;
        } else if (armed && key_is(key, KMC_SWITCHTARGET)) {
            const POINT p = GEARCURRENTLOCATION(FINDNEXTTARGET(GB, LOOKER_ORIGIN));
            if (ONTHEMAP(p.X, p.Y)) {
                REDRAWTILE(GB, X, Y);
                X = p.X;
                Y = p.Y;
            }
            mouse_mode = false;
        } else if (armed && key_is(key, KMC_SWITCHBV)) {
            DOSWITCHBV();
        } else if (armed && key_is(key, KMC_CALLEDSHOT)) {
            LOOKER_CALLSHOT = !LOOKER_CALLSHOT;
        } else if (key_is(key, KMC_EXAMINEMAP) || key == KBD_BS) {
            end = End::Cancel;
        } else if (key_is(key, KMC_ATTACK) || key == KBD_RET || key == KBD_LF ||
                   (text_frontend() && key == ' ')) {
            // The text screens' key reader hands Return and line feed over as a blank.
            end = End::Confirm;
        } else if (key == RPK_TIMEEVENT) {
            if (!mouse_mode && gfx_frontend()) {
                GFLREDRAW();
                DISPLAYTILEINFO(GB, X, Y, true);
                ZKFLIP();
            }
        } else if (edit_looked_at_gear(GB, key)) {
            // the editing screen has run; the cursor stays where it is
        } else if (key == RPK_MOUSEBUTTON) {
            follow_the_mouse();
            end = End::Confirm;
        } else if (key == RPK_RIGHTBUTTON || key == KBD_ESC) {
            end = End::Cancel;
        } else if (key == RPK_MOUSEMOTION) {
            follow_the_mouse();
        }
    }
    REDRAWTILE(GB, X, Y);
    if (is_live(LOOKER_ORIGIN)) REDRAWTILE(GB, LOOKER_ORIGIN);
    LOOKER_X = X;
    LOOKER_Y = Y;
    LOOKER_GEAR = nullptr;
    const bool confirmed = choose_gear_on_tile(GB, end == End::Confirm);
    if (!gfx_frontend()) {
        clear_cell_panels(GB);
    } else {
        // The look's panels and marks go with it.
        SDLCOMBATDISPLAY(GB);
        ZKFLIP();
    }
    return confirmed;
}

bool LOOKAROUND(GAMEBOARD* GB, GEAR* MEK) {
    if (!GB) return false;
    LOOKER_ORIGIN = live_or_null(MEK);
    LOOKER_WEAPON = nullptr;
    const POINT p = GEARCURRENTLOCATION(LOOKER_ORIGIN);
    const bool start_on_mek = LOOKER_ORIGIN && ONTHEMAP(p.X, p.Y);
    return TRUELOOKER(GB, start_on_mek ? p.X : 1, start_on_mek ? p.Y : 1);
}

bool SELECTTARGET(GAMEBOARD* GB, GEAR* MEK, GEAR*& WPN, bool& CALLSHOT, int16_t& RAPIDFIRE) {
    if (!GB || !is_live(MEK) || !is_live(WPN)) return false;
    LOOKER_ORIGIN = MEK;
    LOOKER_WEAPON = WPN;
    LOOKER_CALLSHOT = CALLSHOT;
    LOOKER_RAPIDFIRE = RAPIDFIRE;
    const int64_t uid = NATTVALUE(MEK, NAG_EPISODEDATA, NAS_TARGET);
    GEAR* start = uid > 0 ? LOCATEMEKBYUID(GB, static_cast<int32_t>(uid)) : nullptr;
    if (!is_live(start) || !MEKCANSEETARGET(GB, MEK, start) || !GEAROPERATIONAL(start))
        start = LOOKER_AUTOSELECT ? SEEKTARGET(GB, MEK) : nullptr;
    const POINT p = GEARCURRENTLOCATION(is_live(start) ? start : MEK);
    const bool ok = TRUELOOKER(GB, p.X, p.Y);
    if (ok && is_live(LOOKER_GEAR) && FINDROOT(LOOKER_GEAR) != MEK)
        SETNATT(MEK, NAG_EPISODEDATA, NAS_TARGET, NATTVALUE(LOOKER_GEAR, NAG_EPISODEDATA, NAS_UID));
    if (is_live(LOOKER_WEAPON)) WPN = LOOKER_WEAPON;
    CALLSHOT = LOOKER_CALLSHOT;
    RAPIDFIRE = LOOKER_RAPIDFIRE;
    return ok;
}

void lookcursor_init() {
    LOOKER_GEAR = LOOKER_LASTGEARSELECTED = LOOKER_ORIGIN = LOOKER_WEAPON = nullptr;
    LOOKER_GB = nullptr;
    ATTACH_SMARTPOINTER("LOOKER_Gear: GearPtr", &LOOKER_GEAR);
    ATTACH_SMARTPOINTER("LOOKER_LastGearSelected: GearPtr", &LOOKER_LASTGEARSELECTED);
    ATTACH_SMARTPOINTER("LOOKER_Origin: GearPtr", &LOOKER_ORIGIN);
    ATTACH_SMARTPOINTER("LOOKER_Weapon: GearPtr", &LOOKER_WEAPON);
    ATTACH_SMARTPOINTER("LOOKER_GB: GameBoardPtr", &LOOKER_GB);
}

void lookcursor_fini() {
    DETACH_SMARTPOINTER(&LOOKER_GEAR);
    DETACH_SMARTPOINTER(&LOOKER_LASTGEARSELECTED);
    DETACH_SMARTPOINTER(&LOOKER_ORIGIN);
    DETACH_SMARTPOINTER(&LOOKER_WEAPON);
    DETACH_SMARTPOINTER(&LOOKER_GB);
    LOOKER_GEAR = LOOKER_LASTGEARSELECTED = LOOKER_ORIGIN = LOOKER_WEAPON = nullptr;
    LOOKER_GB = nullptr;
}

} // namespace zk
