// The combat screen around the map: its full repaint, the clock text, keeping the view
// on a gear, announcing a turn, one step of movement with its messages, the message
// history and asking for a direction.
#include "core/colors.h"
#include "core/keycodes.h"
#include "core/keymap.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "gfx/sdlgfx.h"
#include "gfx/sdlinfo.h"
#include "gfx/sdlmap.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "world/vision.h"

#include <algorithm>

namespace zk::sdl {

GEAR* COMDISPLAY_PC = nullptr;
GAMEBOARD* MORETEXT_GB = nullptr;

std::string TIMESTRING(int32_t comtime) {
    const int32_t t = std::max<int32_t>(comtime, 0);
    return REPLACEHASH(I18N_MSGSTRING("TIMESTRING"), BSTR(t / 86400),
                       WIDESTR(int16_t(t / 3600 % 24), 2), WIDESTR(int16_t(t / 60 % 60), 2),
                       WIDESTR(int16_t(t % 60), 2));
}

// Everything of the combat screen over the painted map: frame, clock, console and the
// panel of COMDISPLAY_PC.
void paint_combat_frame(GAMEBOARD* gb) {
    SETUPWIZARDDISPLAY();
    if (gb && gb->COMTIME >= 0)
        CMESSAGE(TIMESTRING(gb->COMTIME), GETRECT(ZONE_CLOCK), sdl_colour(ColourName::NEUTRALGREY));
    REDRAWCONSOLE();
    if (COMDISPLAY_PC) DISPLAYPCINFO(COMDISPLAY_PC, gb);
}

void SDLCOMBATDISPLAY(GAMEBOARD* gb) {
    if (gb)
        NFDISPLAYMAP(gb);
    else
        RENDERMAP();
    paint_combat_frame(gb);
}

void FOCUSONMEK(GAMEBOARD* gb, GEAR* mek) {
    if (!gb || !is_live(mek)) return;
    const POINT p = GEARCURRENTLOCATION(mek);
    RECENTERDISPLAY(p.X, p.Y);
}

// The announcement stands over the combat screen, which keeps its clock and console
// current (the key prompt among them) while the player reads it.
void BEGINTURN(GAMEBOARD* gb, GEAR* m) {
    const Redraw announce = [gb, m] {
        sdl::SDLCOMBATDISPLAY(gb);
        SETUPMEMODISPLAY();
        CMESSAGE("Begin " + PILOTNAME(m) + " turn", GETRECT(ZONE_MEMOTEXT),
                 sdl_colour(ColourName::INFOHILIGHT));
    };
    announce();
    ZKFLIP();
    ENDOFGAMEMOREKEY(announce);
}

bool PROCESSMOVEMENT(GAMEBOARD* gb, GEAR* mek, const MoveReport& step) {
    if (!mek || step.result == 0) return false;
    // A gear the move has ended is only answered for where it was seen before.
    const bool was_seen = step.was_visible && ONTHESCREEN(step.from.X, step.from.Y);
    return was_seen || (is_live(mek) && ONTHESCREEN(mek) && MEKVISIBLE(gb, mek));
}

void DISPLAYCONSOLEHISTORY(GAMEBOARD* gb) {
    MORETEXT_GB = gb;
    sdl::MORETEXT(CONSOLE_HISTORY, -1, [] { sdl::SDLCOMBATDISPLAY(MORETEXT_GB); });
}

int16_t DIRKEY(POINT p, const Redraw& redrawer) {
    static const int dir_keys[8] = {KMC_EAST, KMC_SOUTHEAST, KMC_SOUTH, KMC_SOUTHWEST,
                                    KMC_WEST, KMC_NORTHWEST, KMC_NORTH, KMC_NORTHEAST};
    auto is = [](int k, int cmd) { return k == KEYMAP[cmd].KCODE; };
    for (;;) {
        const int k = RPGKEY();
        if (k == 0) continue;
        for (int16_t d = 0; d < 8; ++d)
            if (is(k, dir_keys[d])) return d;
        if (is(k, KMC_ENTER) || is(k, KMC_ENTER2) || k == ' ') return 8;
        if (k == KBD_ESC || is(k, KMC_QUITGAME) || is(k, KMC_EJECT)) return -1;
        if (k == RPK_MOUSEMOTION || k == RPK_TIMEEVENT || k == RPK_MOUSEBUTTONRELEASE) {
            if (redrawer) redrawer();
            ZKFLIP();
            continue;
        }
        if (k == RPK_RIGHTBUTTON) return -1;
        if (k == RPK_MOUSEBUTTON) {
            const POINT t = MOUSEMAPPOS();
            for (int16_t d = 0; d <= 8; ++d)
                if (p.X + DIRKEYANGDIR[d].X == t.X && p.Y + DIRKEYANGDIR[d].Y == t.Y) return d;
            continue;
        }
        return 8;
    }
}

} // namespace zk::sdl
