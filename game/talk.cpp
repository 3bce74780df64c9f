#include "game/talk.h"

#include "core/messages.h"
#include "core/textlist.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "game/pcredraw.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "story/interpreter.h"
#include "world/moveexec.h"
#include "world/spots.h"
#include "world/vision.h"

namespace zk {

SATT* PHONE_NAME_LIST = nullptr;

namespace {

constexpr const char* USE_TRIGGER = "USE";

TilePos spot_of(GEAR* g) {
    return TilePos{static_cast<int16_t>(NATTVALUE(g, NAG_LOCATION, NAS_X)),
                   static_cast<int16_t>(NATTVALUE(g, NAG_LOCATION, NAS_Y))};
}

} // namespace

void LOADADDRESSBOOK(const std::string& FNAME) {
    DISPOSESATT(PHONE_NAME_LIST);
    PHONE_NAME_LIST = LOADSTRINGLIST(FNAME);
}

void clear_address_book() {
    DISPOSESATT(PHONE_NAME_LIST);
}

void USEPROPFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* PROP, const std::string& TRIGGER) {
    if (!GB || !is_live(PC) || !is_live(PROP)) return;
    std::string trigger = TRIGGER;
    TRIGGERGEARSCRIPT(GB, PROP, trigger);
    if (!is_live(PC)) return;
    VISIONCHECK(GB, PC);
    WAITAMINUTE(GB, PC, REACTIONTIME(PC));
}

GEAR* SELECTONEVISIBLEUSABLEGEAR(GAMEBOARD* GB, int X, int Y, const std::string& TRIGGER) {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    for (int16_t n = NUMVISIBLEUSABLEGEARSXY(GB, X, Y, TRIGGER); n >= 1; --n)
        ADDRPGMENUITEM(menu, GEARNAME(FINDVISIBLEUSABLEGEARXY(GB, X, Y, n, TRIGGER)), n);
    const int32_t n = SELECTMENU(menu, pc_redraw(MENUCONTROLREDRAW));
    DISPOSERPGMENU(menu);
    return n > 0 ? FINDVISIBLEUSABLEGEARXY(GB, X, Y, n, TRIGGER) : nullptr;
}

bool ACTIVATEPROPATSPOT(GAMEBOARD* GB, GEAR* PC, int X, int Y, const std::string& TRIGGER) {
    const int16_t n = NUMVISIBLEUSABLEGEARSXY(GB, X, Y, TRIGGER);
    if (n < 1) return false;
    GEAR* prop = n == 1 ? FINDVISIBLEUSABLEGEARXY(GB, X, Y, 1, TRIGGER)
                        : SELECTONEVISIBLEUSABLEGEAR(GB, X, Y, TRIGGER);
    if (!prop) return false;
    USEPROPFRONTEND(GB, PC, prop, TRIGGER);
    return true;
}

void PCUSEPROP(GAMEBOARD* GB, GEAR* PC) {
    if (!GB || !is_live(PC)) return;
    const TilePos p = spot_of(PC);
    int found = 0;
    int dir = -1;
    for (int d = 0; d < 8; ++d)
        if (NUMVISIBLEUSABLEGEARSXY(GB, p.X + ANGDIR[d].X, p.Y + ANGDIR[d].Y, USE_TRIGGER) > 0) {
            ++found;
            dir = d;
        }
    if (found != 1) {
        DIALOGMSG(MSGSTRING("PCUS_Prompt"));
        dir = DIRKEY(p, pc_redraw(PCACTIONREDRAW));
    }
    if (dir < 0 || dir > 8) {
        DIALOGMSG(I18N_MSGSTRING("pcaction", "Cancelled"));
        return;
    }
    const Step s = DIRKEYANGDIR[dir];
    if (!ACTIVATEPROPATSPOT(GB, PC, p.X + s.X, p.Y + s.Y, USE_TRIGGER))
        DIALOGMSG(MSGSTRING("PCUS_NotFound"));
}

void PCENTER(GAMEBOARD* GB, GEAR* PC) {
    if (!GB || !is_live(PC)) return;
    const TilePos p = spot_of(PC);
    if (!ACTIVATEPROPATSPOT(GB, PC, p.X, p.Y, USE_TRIGGER)) DIALOGMSG(MSGSTRING("PCUS_NotFound"));
}

void talk_init() {
    PHONE_NAME_LIST = nullptr;
    ATTACH_SMARTPOINTER("PHONE_Name_List: SAttPtr", &PHONE_NAME_LIST);
}

void talk_fini() {
    DISPOSESATT(PHONE_NAME_LIST);
    DETACH_SMARTPOINTER(&PHONE_NAME_LIST);
}

} // namespace zk
