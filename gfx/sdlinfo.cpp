/*
 * Draws the status panels for mecha, characters and other gears onto the window surface, and a
 * small panel for the map editor. GEARINFO, DISPLAYPCINFO and MAPEDITINFO call SETINFOZONE first,
 * which sets CZONE to the panel's rectangle and CDEST to its top left. The text helpers then draw
 * at CDEST and some of them move it down, so the order of calls is the layout. A panel function
 * called without a fresh zone would carry on from where the last text ended. Pictures come from
 * sheets that load_info_sheets fetches on first use and sdlinfo_fini lets go.
 */
#include "gfx/sdlinfo.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/encoding.h"
#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears.h"
#include "core/mbcs.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "gfx/sdlgfx.h"
#include "gfx/sdlmap.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/frames.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "world/movecost.h"

#include <algorithm>

namespace zk::sdl {

// The panel being drawn. It stays fixed while the panel is filled, and tabs and centring are
// measured from it.
SDL_Rect CZONE{0, 0, 0, 0};
// The running cursor. Each blit through it overwrites its width and height as well as its
// position, so after a line of text it no longer spans the panel.
SDL_Rect CDEST{0, 0, 0, 0};
// The sheet pointers are null until load_info_sheets runs, so a drawing function has to call that
// before it uses one.
Sprite* INTERACT_SPRITE = nullptr;
Sprite* MODULE_SPRITE = nullptr;
Sprite* BACKDROP_SPRITE = nullptr;
Sprite* ALTIMETER_SPRITE = nullptr;
Sprite* SPEEDOMETER_SPRITE = nullptr;
Sprite* STATUSFX_SPRITE = nullptr;
Sprite* OTHERFX_SPRITE = nullptr;
SATT* MASTER_PORTRAIT_LIST = nullptr;

namespace {

// Hands the rendered text to the screen at CDEST, which SDL sets to the drawn
// rectangle; the surface is freed.
void blit_at_cursor(SDL_Surface* s) {
    // Without a screen nothing is drawn and CDEST keeps its old values, but the surface is still
    // freed, so callers must not touch it afterwards.
    if (GAME_SCREEN) SDL_BlitSurface(s, nullptr, GAME_SCREEN, &CDEST);
    SDL_FreeSurface(s);
}

std::string msg(const char* group, const char* key) {
    return I18N_MSGSTRING(group, key);
}

// Mass in half units, shown with one decimal ("12.5").
std::string halves(int32_t v) {
    return BSTR(v / 2) + "." + BSTR((v % 2) * 5);
}

int32_t condition(const GEAR* g, int slot) {
    return NATTVALUE(g, NAG_CONDITION, slot);
}

// The heading every panel starts with: the name centred, or with the designation cheat
// the name and designation side by side.
void panel_heading(GEAR* part, bool debugmode) {
    // The two-column heading needs both the master cheat switch and its own switch. Neither print
    // moves down a line, which is why AI_NEXTLINE follows them here while AI_TITLE advances by
    // itself.
    if (CHEAT_DISPLAY_SW && CHEAT_DISPLAY_DESIG) {
        AI_PRINTFROMRIGHT(GEARNAME(part, debugmode), 24, ColourName::INFOHILIGHT);
        AI_PRINTFROMRIGHT(GEARDESIG(part, debugmode), CZONE.w / 2 - 19, ColourName::MENUITEM);
        AI_NEXTLINE();
        // The panels hand CDEST to DISPLAYMODULES, which centres the diagram on it, so the full
        // width must come back after the side-by-side texts. The other branch needs no reset
        // because a centred title keeps the same middle: in a zone 200 wide, a title 80 wide
        // starts at 60, and 60 + 40 is again 100.
        CDEST.x = CZONE.x;
        CDEST.w = CZONE.w;
    } else {
        AI_TITLE(GEARNAME(part, debugmode), ColourName::INFOHILIGHT);
    }
}

// One module of the diagram: its structure picture and, over it, its armour.
void draw_module(GEAR* m, int x, int y) {
    const int s = m->S;
    if (s < 1 || s > 9) return; // the sheet has pictures for the nine module kinds only
    // Scales what is left to 0 to 8. It divides by max, so both uses below test for a maximum
    // under 1 first.
    auto step = [](int32_t cur, int32_t max) { return std::clamp<int32_t>(cur * 8 / max, 0, 8); };
    const int32_t md = GEARMAXDAMAGE(m), cd = GEARCURRENTDAMAGE(m);
    // Each kind has ten frames, from full to destroyed. For kind 3 with 20 of 40 points left the
    // step is 4 and the frame 30 - 2 - 4 = 24; undamaged gives 20 and destroyed gives 29.
    const int frame = (md < 1 || cd < 1) ? s * 10 - 1 : s * 10 - 2 - step(cd, md);
    DRAWSPRITE(MODULE_SPRITE, {x, y, 16, 16}, frame);
    const int32_t ma = MAXTARMOR(m);
    // A module without armour shows its bare structure, whereas one whose armour is used up still
    // gets the last armour frame below.
    if (ma == 0) return;
    const int32_t ca = CURRENTTARMOR(m);
    // The armour frames lie 90 after the structure frames and run the same way: kind 3 uses 110
    // for full armour down to 119 for none left.
    DRAWSPRITE(MODULE_SPRITE, {x, y, 16, 16},
               (ma < 1 || ca < 1) ? s * 10 + 89 : s * 10 + 88 - step(ca, ma));
}

// The load of a master gear: equipment mass against the encumbrance limit, in halves.
struct Load {
    // em is the mass carried and en the highest figure shown as the limit, both in half units.
    int32_t em, en;
};
Load load_of(GEAR* g) {
    // The limit is doubled into half units and lowered by one: an encumbrance of 10 gives 19,
    // shown as 9.5. Callers add the one back when they work out how much room is left.
    return {EQUIPMENTMASS(g), int32_t(GEARENCUMBERANCE(g)) * 2 - 1};
}

} // namespace

// ---- Text cursor ------------------------------------------------------------------------
void SETINFOZONE(Rect z) {
    CZONE = SDL_Rect{z.x, z.y, z.w, z.h};
    // Starting a panel puts the cursor at the top left and restores the full width, which earlier
    // blits had narrowed.
    CDEST = CZONE;
}

void AI_NEXTLINE() {
    // Moves down only; the print helpers set the horizontal position themselves from the zone and
    // their tab.
    CDEST.y += line_skip(INFO_FONT);
}

void AI_TITLE(const std::string& m, Colour c) {
    SDL_Surface* s = I18N_TTF_RENDERTEXT(GAME_FONT, m, sdl_colour(c));
    // When no surface comes back the cursor stays put, so the next text takes this line's place.
    if (!s) return;
    CDEST.x = CZONE.x + (CZONE.w - s->w) / 2;
    blit_at_cursor(s);
    CDEST.y += line_skip(GAME_FONT);
}

void AI_SMALLTITLE(const std::string& m, Colour c) {
    SDL_Surface* s = I18N_TTF_RENDERTEXT(INFO_FONT, m, sdl_colour(c));
    if (!s) return;
    CDEST.x = CZONE.x + (CZONE.w - s->w) / 2;
    blit_at_cursor(s);
    CDEST.y += line_skip(INFO_FONT);
}

void AI_TEXT(const std::string& m, Colour c) {
    // Wraps to the cursor's current width, not to the zone's, so the width left by an earlier blit
    // matters here.
    SDL_Surface* s = PRETTYPRINT(m, CDEST.w, sdl_colour(c), false, INFO_FONT);
    if (!s) return;
    // The size is read now because the surface is freed before the cursor is moved.
    const int w = s->w, h = s->h;
    if (GAME_SCREEN) {
        // A long paragraph is cut off at the panel's edge instead of running over the rest of the
        // screen. The clip must be lifted again, as it would otherwise apply to later drawing on
        // the same surface.
        SDL_SetClipRect(GAME_SCREEN, &CZONE);
        SDL_BlitSurface(s, nullptr, GAME_SCREEN, &CDEST);
        SDL_SetClipRect(GAME_SCREEN, nullptr);
    }
    SDL_FreeSurface(s);
    CDEST.x = TERMINAL_BIDIRTL ? CZONE.x + CZONE.w - w : CZONE.x;
    CDEST.y += h + 8;
}

void AI_PRINTFROMRIGHT(const std::string& m, int tab, Colour c) {
    SDL_Surface* s = I18N_TTF_RENDERTEXT(INFO_FONT, m, sdl_colour(c));
    if (!s) return;
    // The tab is the text's left edge, counted from the zone's left side. The line does not
    // advance, so several columns can share it.
    CDEST.x = CZONE.x + tab;
    blit_at_cursor(s);
}

void AI_PRINTFROMLEFT(const std::string& m, int tab, Colour c) {
    SDL_Surface* s = I18N_TTF_RENDERTEXT(INFO_FONT, m, sdl_colour(c));
    if (!s) return;
    // Here the tab is the text's right edge: with tab 100, a text 30 wide starts at 70. This is
    // what right-aligns figures in a column.
    CDEST.x = CZONE.x + tab - s->w;
    blit_at_cursor(s);
}

// ---- Colour scales ----------------------------------------------------------------------
Colour STATUSCOLOR(int32_t full, int32_t current) {
    // Equality is tested first, so 0 of 0 counts as perfect. With a full value of 40, 21 to 39 is
    // OK, 11 to 20 fair, 6 to 10 bad, 1 to 5 critical and 0 or less knocked out.
    if (current == full) return ColourName::STATUSPERFECT;
    if (current > full / 2) return ColourName::STATUSOK;
    if (current > full / 4) return ColourName::STATUSFAIR;
    if (current > full / 8) return ColourName::STATUSBAD;
    if (current > 0) return ColourName::STATUSCRITICAL;
    return ColourName::STATUSKO;
}

Colour ENDURANCECOLOR(int32_t full, int32_t current) {
    if (current == full) return ColourName::STATUSPERFECT;
    // The steps are absolute points, not shares of the maximum: 6 left is OK whether the full
    // value is 10 or 100.
    if (current > 5) return ColourName::STATUSOK;
    if (current > 0) return ColourName::STATUSFAIR;
    return ColourName::STATUSBAD;
}

Colour HITSCOLOR(GEAR* part) {
    // An inactive part gets the knocked-out colour whatever points it has left, since 0 of 100
    // falls through every step.
    if (!PARTACTIVE(part)) return STATUSCOLOR(100, 0);
    return STATUSCOLOR(GEARMAXDAMAGE(part), GEARCURRENTDAMAGE(part));
}

Colour ARMORCOLOR(GEAR* part) {
    if (!is_live(part)) return ColourName::STATUSKO;
    return STATUSCOLOR(MAXTARMOR(part), CURRENTTARMOR(part));
}

// ---- Drawing blocks ---------------------------------------------------------------------
void DISPLAYMODULES(GEAR* mek, SDL_Rect myzone) {
    // Returns at once after the first call, so each drawing block can ask for the sheets itself.
    load_info_sheets();
    if (!is_live(mek)) return;
    const int x0 = myzone.x + myzone.w / 2 - 7;
    int y = myzone.y;
    int n = 0;
    // Slots alternate right and left of the centre, 12 pixels apart.
    auto place = [&](GEAR* m) {
        // The places run x0, x0 - 12, x0 + 12, x0 - 24 and so on, so the first module of a row
        // stands in the middle. The count goes up even if draw_module has no picture for the
        // module, which leaves a gap.
        const int x = n % 2 == 0 ? x0 + (n / 2) * 12 : x0 - (n / 2) * 12 - 12;
        ++n;
        draw_module(m, x, y);
    };
    // Takes modules whose tier is 0 and puts them in the row of their kind. Those with a tier of 1
    // to 3 are left to by_tier, so no module is drawn twice.
    auto by_kind = [&](int kind) {
        for (GEAR* m = mek->SUBCOM; m; m = m->NEXT)
            if (is_live(m) && m->G == GG_MODULE && m->S == kind && m->STAT[STAT_INFOTIER] == 0)
                place(m);
    };
    auto by_tier = [&](int tier) {
        for (GEAR* m = mek->SUBCOM; m; m = m->NEXT)
            if (is_live(m) && m->G == GG_MODULE && m->STAT[STAT_INFOTIER] == tier) place(m);
    };
    by_kind(GS_HEAD);
    by_kind(GS_TURRET);
    by_kind(GS_CONVERSION);
    n = std::max(n, 1); // the centre stays free when there is no head
    by_kind(GS_STORAGE);
    by_tier(1);
    // The next row starts 17 pixels lower, one more than a picture's height, and again from the
    // centre.
    y += 17, n = 0;
    by_kind(GS_BODY);
    by_kind(GS_ARM);
    by_kind(GS_WING);
    by_tier(2);
    y += 17, n = 0;
    by_kind(GS_TAIL);
    n = std::max(n, 1);
    by_kind(GS_LEG);
    by_tier(3);
}

void DISPLAYSTATUSFX(GEAR* part, SDL_Rect myzone) {
    load_info_sheets();
    if (!is_live(part)) return;
    const int blink = (KEYS.ANIMATION_PHASE / 5) % 2;
    int x = myzone.x;
    // Draws one icon and steps 10 pixels right, so the icons that apply close up without gaps.
    // Only the position of myzone is used; callers pass 0 for its size.
    auto icon = [&](Sprite* sheet, int frame) {
        KEYS.animates(5); // the icons blink
        DRAWSPRITE(sheet, {x, myzone.y, 10, 12}, frame);
        x += 10;
    };
    if (part->G == GG_CHARACTER) {
        // Counts hunger beyond the point where penalties start: 1 to 16 uses frames 0 and 1, 17 to
        // 24 frames 2 and 3, and more than that frames 4 and 5.
        const int32_t h = condition(part, NAS_HUNGER) - HUNGER_PENALTY_STARTS;
        if (h > 24)
            icon(OTHERFX_SPRITE, 4 + blink);
        else if (h > 16)
            icon(OTHERFX_SPRITE, 2 + blink);
        else if (h > 0)
            icon(OTHERFX_SPRITE, blink);
        const int32_t m = condition(part, NAS_MORALEDAMAGE);
        // Morale damage from -20 to 20 shows no icon. Each of the two morale icons has a single
        // frame, so it does not blink.
        if (m < -20)
            icon(OTHERFX_SPRITE, 12);
        else if (m > 20)
            icon(OTHERFX_SPRITE, 13);
    } else if (part->G == GG_MECHA) {
        // Only overload beyond the capacity counts: 1 to 10 uses frames 6 and 7, 11 to 25 frames 8
        // and 9, above that 10 and 11.
        const int32_t o = condition(part, NAS_OVERLOAD) - OVERLOADCAPACITY(part);
        if (o > 25)
            icon(OTHERFX_SPRITE, 10 + blink);
        else if (o > 10)
            icon(OTHERFX_SPRITE, 8 + blink);
        else if (o > 0)
            icon(OTHERFX_SPRITE, 6 + blink);
    }
    // Effects are numbered from 1 and have two frames each, so effect 3 alternates between frames
    // 4 and 5.
    for (int t = 1; t <= NUM_STATUS_FX; ++t)
        if (NATTVALUE(part, NAG_STATUSEFFECT, t) != 0) icon(STATUSFX_SPRITE, (t - 1) * 2 + blink);
}

void LOCATIONINFO(GEAR* part, GAMEBOARD* gb) {
    load_info_sheets();
    if (!is_live(part)) return;
    const int xc = CZONE.x + CZONE.w / 8;
    const int phase = KEYS.ANIMATION_PHASE;
    // A master gear on the map, props excepted, gets the instruments for facing, altitude and
    // speed. Other gears get their own turning sprite further down. Neither branch moves the
    // cursor.
    if (gb && ONTHEMAP(part) && ISMASTERGEAR(part) && part->G != GG_PROP) {
        const int64_t d = NATTVALUE(part, NAG_LOCATION, NAS_D);
        // The double remainder keeps the frame within 180 to 187 even for a negative direction: 7
        // and -1 both give 180, and -2 gives 187.
        DRAWSPRITE(MODULE_SPRITE, {xc, CDEST.y + 16, 16, 16}, 180 + int(((d + 1) % 8 + 8) % 8));
        // Altitudes from -3 to 5 map to frames 0 to 8, and values beyond stay at the end frames.
        DRAWSPRITE(ALTIMETER_SPRITE, {xc + 15, CDEST.y, 26, 65},
                   std::clamp(MEKALTITUDE(gb, part) + 3, 0, 8));
        const int64_t action = NATTVALUE(part, NAG_ACTION, NAS_MOVEACTION);
        int frame;
        if (action == NAV_FULLSPEED) {
            frame = 6 + (phase / 2) % 4;
            KEYS.animates(2);
        } else if (action == NAV_STOP || action == NAV_HOVER) {
            // Standing still uses frame 0 for a gear that has no base move rate and frame 1 for
            // one that could move. Frames 2 to 5 cycle for ordinary movement and 6 to 9, faster,
            // for full speed.
            frame = BASEMOVERATE(part) == 0 ? 0 : 1;
        } else {
            frame = 2 + (phase / 3) % 4;
            KEYS.animates(3);
        }
        DRAWSPRITE(SPEEDOMETER_SPRITE, {xc - 24, CDEST.y, 26, 65}, frame);
        return;
    }
    const std::string sheet = GEARSATTVALUE(part, "SDL_SPRITE");
    if (sheet.empty()) return;
    KEYS.animates(10);
    // Steps through eight frames, changing every 10 animation phases.
    DRAWSPRITE(CONFIRMSPRITE(sheet, GEARSATTVALUE(part, "SDL_COLORS"), 64, 64),
               {xc - 8, CDEST.y - 12, 64, 64}, (phase / 10) % 8);
}

// ---- Panels -----------------------------------------------------------------------------
void MEKSTATDISPLAY(GEAR* mek, GAMEBOARD* gb, bool longform) {
    const int r = CZONE.w * 3 / 4;
    const bool overload_cheat = CHEAT_DISPLAY_SW && CHEAT_DISPLAY_OVERLOAD;
    panel_heading(mek, false);
    // The diagram gets a copy of the cursor, so the ratings below start beside it at the same
    // height.
    DISPLAYMODULES(mek, CDEST);
    LOCATIONINFO(mek, gb);
    // The cheat adds a fourth line under the ratings; starting one line higher makes room for it.
    if (overload_cheat) CDEST.y -= line_skip(INFO_FONT);
    const int16_t ratings[3] = {MECHAMANEUVER(mek), MECHATARGETING(mek), MECHASENSORRATING(mek)};
    const char* labels[3] = {"MV:", "TR:", "SE:"};
    for (int i = 0; i < 3; ++i) {
        AI_PRINTFROMRIGHT(REPLACEHASH(msg("MekStatDisplay", labels[i]), SGNSTR(ratings[i])), r,
                          ColourName::INFOGREEN);
        AI_NEXTLINE();
    }
    if (overload_cheat) {
        // What is left of the capacity. With capacity 10 and overload 14 it is -4, printed in red
        // under the overload label; otherwise the spare capacity is printed. The lower bound keeps
        // the value within the 16 bits it is cast to.
        const int32_t v = int32_t(OVERLOADCAPACITY(mek)) - condition(mek, NAS_OVERLOAD);
        if (v < 0)
            AI_PRINTFROMRIGHT(REPLACEHASH(msg("MekStatDisplay", "OL:"),
                                          SGNSTR(int16_t(std::max<int32_t>(v, INT16_MIN)))),
                              r, ColourName::ENEMYRED);
        else
            AI_PRINTFROMRIGHT(REPLACEHASH(msg("MekStatDisplay", "OC:"), BSTR(v)), r,
                              ColourName::MENUITEM);
    }
    DISPLAYSTATUSFX(mek, {CZONE.x + r - 12, CDEST.y, 0, 0});

    // An absolute position, so the lower half starts at the same height however many lines the
    // ratings and cheats took.
    CDEST.y = CZONE.y + 50 + line_skip(GAME_FONT);
    if (longform) AI_NEXTLINE();
    GEAR* pilot = LOCATEPILOT(mek);
    if (is_live(pilot)) {
        // The pilot's name carries the exhaustion state: bad when both stamina and mental points
        // are at 0, fair when one of them is.
        const bool sp = CHARCURRENTSTAMINA(pilot) == 0, mp = CHARCURRENTMENTAL(pilot) == 0;
        AI_PRINTFROMRIGHT(GEARNAME(pilot), 2,
                          sp && mp   ? ColourName::STATUSBAD
                          : sp || mp ? ColourName::STATUSFAIR
                                     : ColourName::NEUTRALGREY);
        AI_PRINTFROMLEFT(REPLACEHASH(msg("MekStatDisplay", "HP"), BSTR(GEARCURRENTDAMAGE(pilot))),
                         r, HITSCOLOR(pilot));
        AI_NEXTLINE();
    }

    const int64_t mode = NATTVALUE(mek, NAG_ACTION, NAS_MOVEMODE);
    if (mode > 0) {
        // A mode above NUMMOVEMODE gets an empty name instead of reading past the table.
        std::string line = I18N_NAME("MoveModeName", mode <= NUMMOVEMODE ? MOVEMODENAME[mode] : "");
        const std::string broken =
            REPLACEHASH(msg("MekStatDisplay", "Broken"), BSTR(100 - PERCENTDAMAGED(mek)));
        // One suffix is chosen, in this order: the damage percentage, the stored speed with a turn
        // mark, or the speed worked out by SPEEDOMETER. A mecha with no base move rate shows the
        // percentage in place of the stored speed when the cheats are on.
        if (CHEAT_DISPLAY_SW && CHEAT_DISPLAY_DAMAGEPERCENT) {
            line += broken;
        } else if (CHEAT_DISPLAY_SPEEDOMETER) {
            const int64_t action = NATTVALUE(mek, NAG_ACTION, NAS_MOVEACTION);
            const std::string speed = BSTR(NATTVALUE(mek, NAG_ACTION, NAS_SPEEDOMETER));
            if (CHEAT_DISPLAY_SW && BASEMOVERATE(mek) == 0)
                line += broken;
            else if (action == NAV_TURNLEFT || action == NAV_TURNRIGHT)
                line += " (" + msg("MekStatDisplay", "Turn") + " " + speed + "dpr)";
            else
                line += " (" + speed + "dpr)";
        } else {
            line += " (" + BSTR(SPEEDOMETER(mek)) + "dpr)";
        }
        AI_SMALLTITLE(line, ColourName::INFOGREEN);
    } else {
        AI_SMALLTITLE(msg("MekStatDisplay", "Immobile"), ColourName::INFOGREEN);
    }
    // The short form used by DISPLAYPCINFO ends here; the rest appears in GEARINFO's panel.
    if (!longform) return;

    const std::string form = mek->S >= 0 && mek->S < NUMFORM ? FORMNAME[mek->S] : "";
    AI_SMALLTITLE(MASSSTRING(mek) + " " + form + "  " +
                      REPLACEHASH(msg("MekStatDisplay", "PV:"), BSTR(GEARVALUE(mek))),
                  ColourName::INFOHILIGHT);
    const Load l = load_of(mek);
    const std::string figure = halves(l.em) + "/" + halves(l.en) + "t";
    // Label and figure side by side, ending together at 13/16 of the panel less 24.
    const int end = CZONE.w * 13 / 16 - 24;
    // The colour follows the room left, counted to one half unit past the shown limit. With en at
    // 19, a load of 14 leaves 6 and is OK, 15 to 19 is fair, and 20 leaves nothing and is bad.
    AI_PRINTFROMLEFT(figure, end, ENDURANCECOLOR(l.en + 1, l.en + 1 - l.em));
    AI_PRINTFROMLEFT(msg("MekStatDisplay", "Enc:"), end - TEXTLENGTH(INFO_FONT, figure),
                     ColourName::INFOGREEN);
    AI_NEXTLINE();
    // The form's name is found in two steps: TRANSFORM_CURRENT gives the suffix of the
    // TRANSFORM_NAME_ entry to read.
    if (SATTVALUETOINT(mek->SA, "TRANSFORMABLE") > 0)
        AI_SMALLTITLE(
            msg("MekStatDisplay", "Form:") +
                GEARSATTVALUE(mek, "TRANSFORM_NAME_" + GEARSATTVALUE(mek, "TRANSFORM_CURRENT")),
            ColourName::INFOGREEN);
    AI_NEXTLINE();
    const int16_t parts = SATTVALUETOINT(mek->SA, "SEPARABLE");
    if (parts > 0) {
        std::string line = msg("MekStatDisplay", "Purge Mode:");
        // Lists the numbers of the parts that have a name: with three parts of which the second is
        // unnamed, the line ends in "1.3.".
        for (int i = 1; i <= parts; ++i)
            if (!GEARSATTVALUE(mek, "SEPARATE_NAME_" + BSTR(i)).empty()) line += BSTR(i) + ".";
        AI_SMALLTITLE(line, ColourName::INFOGREEN);
    }
}

void CHARACTERINFO(GEAR* part, GAMEBOARD* gb, bool longform) {
    const int q = CZONE.w * 13 / 16;
    const bool pv_cheat = CHEAT_DISPLAY_SW && CHEAT_DISPLAY_PV;
    panel_heading(part, false);
    DISPLAYMODULES(part, CDEST);
    LOCATIONINFO(part, gb);
    // As in the mecha panel, the extra cheat row is paid for by starting one line higher.
    if (pv_cheat) CDEST.y -= line_skip(INFO_FONT);
    // The labels stand left of the values, placed by the width of their English keys.
    auto row = [&](const char* key, const std::string& value, Colour c) {
        AI_PRINTFROMRIGHT(msg("CharacterInfo", key), q - TEXTLENGTH(INFO_FONT, key) - 2,
                          ColourName::INFOGREEN);
        AI_PRINTFROMRIGHT(value, q, c);
        AI_NEXTLINE();
    };
    row("HP:", BSTR(GEARCURRENTDAMAGE(part)) + "/" + BSTR(GEARMAXDAMAGE(part)), HITSCOLOR(part));
    const int16_t sp = CHARSTAMINA(part), csp = CHARCURRENTSTAMINA(part);
    row("SP:", BSTR(csp) + "/" + BSTR(sp), ENDURANCECOLOR(sp, csp));
    const int16_t mp = CHARMENTAL(part), cmp = CHARCURRENTMENTAL(part);
    row("MP:", BSTR(cmp) + "/" + BSTR(mp), ENDURANCECOLOR(mp, cmp));
    if (pv_cheat) {
        const int64_t s = int64_t(part->SCALE) + 1;
        // The value is scaled and then held to a floor that depends on V: with V at 10 and scale 0
        // the floor is (1500 - 100) * 10 = 14000. The sums are done in 64 bits because the
        // products grow quickly.
        const int64_t pv = std::max<int64_t>(int64_t(GEARVALUE(part)) * s,
                                             (int64_t(part->V) * 150 - 100) * part->V * s);
        if (TEXTLENGTH(INFO_FONT, BSTR(pv)) > CZONE.w * 3 / 16) {
            AI_PRINTFROMLEFT(msg("CharacterInfo", "PV:") + BSTR(GEARVALUE(part)), CZONE.w,
                             ColourName::MENUITEM);
            AI_NEXTLINE();
        } else {
            row("PV:", BSTR(pv), ColourName::MENUITEM);
        }
    }
    DISPLAYSTATUSFX(part, {CZONE.x + CZONE.w * 3 / 4 - 12, CDEST.y, 0, 0});

    const int game_skip = line_skip(GAME_FONT);
    // The stats start at a height that follows the configured dialogue height when there is one:
    // height 5 with a line skip of 20 gives 10 * 5 = 50 pixels. Otherwise it is the same place as
    // in the mecha panel.
    CDEST.y = SDL_CHANGE_DIALOGHEIGHT > 0
                  ? CZONE.y + (game_skip / 2) * ((SDL_CHANGE_DIALOGHEIGHT - 3) * 2 + 1)
                  : CZONE.y + 50 + game_skip;
    if (longform) AI_NEXTLINE();
    const int cw = CZONE.w / 4;
    for (int rowi = 1; rowi <= 2; ++rowi) {
        for (int col = 1; col <= 4; ++col) {
            // Numbers the stats 1 to 8 across two rows of four: row 1 holds 1 to 4, row 2 holds 5
            // to 8.
            const int i = rowi * 4 + col - 4;
            AI_PRINTFROMRIGHT(HEADMBCHAR(I18N_NAME("StatName", STATNAME[i])) + ":",
                              (col - 1) * cw + 1, ColourName::INFOGREEN);
            const int16_t v = CSTAT(part, i);
            // The colour compares the stat in effect with the stored one, so a raised stat and a
            // lowered one both stand out from an unchanged one.
            AI_PRINTFROMLEFT(BSTR(v), col * cw - 5,
                             v > part->STAT[i]   ? ColourName::STATUSPERFECT
                             : v < part->STAT[i] ? ColourName::STATUSBAD
                                                 : ColourName::STATUSOK);
        }
        AI_NEXTLINE();
    }
    if (!longform) return;
    const Load l = load_of(part);
    AI_PRINTFROMRIGHT(msg("CharacterInfo", "Enc:"), 1, ColourName::INFOGREEN);
    AI_PRINTFROMRIGHT(halves(l.em) + "/" + halves(l.en) + "kg", 36,
                      ENDURANCECOLOR(l.en + 1, l.en + 1 - l.em));
}

void MISCINFO(GAMEBOARD* gb, GEAR* part, bool debugmode) {
    // A null part is refused even in debug mode, while a part that is not live can still be
    // inspected there.
    if (!part || (!is_live(part) && !debugmode)) return;
    panel_heading(part, debugmode);
    const int16_t armour = GEARCURRENTARMOR(part);
    AI_PRINTFROMRIGHT(armour > 0 ? '[' + BSTR(armour) + "] " : "[-] ", 1, ARMORCOLOR(part));
    const int32_t dp = GEARCURRENTDAMAGE(part);
    AI_PRINTFROMRIGHT((dp > 0 ? BSTR(dp) : "-") + " DP", CZONE.w / 2, HITSCOLOR(part));
    // Rounds half units up, so a mass of 1 is still shown and only a part without mass leaves the
    // corner empty.
    if ((GEARMASS(part) + 1) / 2 > 0)
        AI_PRINTFROMLEFT(MASSSTRING(part), CZONE.w - 1, ColourName::INFOGREEN);
    // Gears with a negative G also show their raw G, S and V numbers on a second line.
    if (part->G < 0) {
        AI_NEXTLINE();
        AI_PRINTFROMRIGHT(BSTR(part->G) + "," + BSTR(part->S) + "," + BSTR(part->V), CZONE.w / 2,
                          ColourName::STDWHITE);
    }
    const int skip = line_skip(INFO_FONT);
    // The description fills what is left under the lines above, with 10 pixels free at each side.
    // In a zone 200 high with 40 used and a line skip of 14, it starts at 64, is 126 high and ends
    // at 190.
    GAMEMSG(EXTENDEDDESCRIPTION(gb, part),
            {CZONE.x + 10, CDEST.y + skip + 10, CZONE.w - 20,
             CZONE.h - (CDEST.y - CZONE.y) - skip - 20},
            sdl_colour(ColourName::INFOGREEN), GAME_FONT);
}

void REPAIRFUELINFO(GEAR* part) {
    panel_heading(part, false);
    if (GEARMASS(part) > 0) AI_PRINTFROMLEFT(MASSSTRING(part), CZONE.w - 1, ColourName::INFOGREEN);
    AI_NEXTLINE();
    const SKILLDESC* skill = skill_desc(part->S);
    // A part whose S matches no skill gets an empty title instead of a null access.
    AI_SMALLTITLE(skill ? I18N_NAME("SkillMan", skill->NAME) : "", ColourName::BRIGHTYELLOW);
    AI_SMALLTITLE(BSTR(part->V) + " DP", ColourName::INFOGREEN);
}

void GEARINFO(GEAR* part, Rect z, Colour, GAMEBOARD* gb, bool debugmode) {
    // The zone is set before the part is checked, so it points at this panel even when nothing is
    // drawn.
    SETINFOZONE(z);
    if (!part || (!is_live(part) && !debugmode)) return;
    switch (part->G) {
    case GG_MECHA:
        MEKSTATDISPLAY(part, gb, true);
        break;
    case GG_CHARACTER:
        CHARACTERINFO(part, gb, true);
        break;
    case GG_REPAIRFUEL:
        REPAIRFUELINFO(part);
        break;
    default:
        MISCINFO(gb, part, debugmode);
        break;
    }
}

void DISPLAYPCINFO(GEAR* part, GAMEBOARD* gb) {
    // Leaves the current zone untouched when there is no live part. Gears other than mecha and
    // characters set the zone but draw nothing.
    if (!is_live(part)) return;
    SETINFOZONE(GETRECT(ZONE_PCINFO));
    if (part->G == GG_MECHA)
        MEKSTATDISPLAY(part, gb, false);
    else if (part->G == GG_CHARACTER)
        CHARACTERINFO(part, gb, false);
}

void DISPLAYTARGETINFO(GEAR* part, GAMEBOARD* gb, Rect z) {
    GEARINFO(part, z, sdl::TEAMCOLOR(gb, part), gb);
}

void MAPEDITINFO(int pen, int, int x, int y) {
    const Rect z = GETRECT(ZONE_PCINFO);
    SETINFOZONE(z);
    // The pen number indexes the terrain table directly, so it must be a valid terrain.
    AI_TITLE(BSTR(pen) + " : " + I18N_NAME("TerrMan", terrain(pen).NAME), ColourName::STDWHITE);
    MAPEDITTILEINFO(pen, z);
    // The editor's keys, on the line above the position: nothing else on the screen
    // tells them.
    const Rect pos = GETRECT(ZONE_CLOCK);
    QUICKTINYTEXT(msg("MapEditInfo", "Key hint"), z.x + z.w / 2, pos.y - line_skip(INFO_FONT),
                  sdl_colour(ColourName::INFOGREEN));
    CMESSAGE(BSTR(x) + "," + BSTR(y), pos, sdl_colour(ColourName::STDWHITE));
}

// ---- Module start and end ---------------------------------------------------------------
namespace {
bool g_sheets_loaded = false;
} // namespace

void load_info_sheets() {
    if (g_sheets_loaded) return;
    // Set before the loading starts, so a sheet that fails to load is not tried again at every
    // frame.
    g_sheets_loaded = true;
    INTERACT_SPRITE = load_sheet("interact.png", 4, 16);
    MODULE_SPRITE = load_sheet("modules.png", 16, 16);
    BACKDROP_SPRITE = load_sheet("backdrops.png", 100, 150);
    ALTIMETER_SPRITE = load_sheet("sys_altimeter.png", 26, 65);
    SPEEDOMETER_SPRITE = load_sheet("sys_speedometer.png", 26, 65);
    STATUSFX_SPRITE = load_sheet("statusfx.png", 10, 12);
    OTHERFX_SPRITE = load_sheet("otherfx.png", 10, 12);
    MASTER_PORTRAIT_LIST = CREATEFILELIST("Image/por_*.*");
}

void sdlinfo_init() {
    if (is_debug_build()) ERRORMESSAGE_FORK("DEBUG: sdlinfo");
}

void sdlinfo_fini() {
    if (is_debug_build()) ERRORMESSAGE_FORK("DEBUG: sdlinfo(finalization)");
    // The portrait list is owned here, unlike the sheets, so it is released at the end.
    DISPOSESATT(MASTER_PORTRAIT_LIST);
    // The sheets belong to the sprite cache, which frees them.
    for (Sprite** s : {&INTERACT_SPRITE, &MODULE_SPRITE, &BACKDROP_SPRITE, &ALTIMETER_SPRITE,
                       &SPEEDOMETER_SPRITE, &STATUSFX_SPRITE, &OTHERFX_SPRITE})
        *s = nullptr;
    // Must be cleared together with the pointers; otherwise a later load_info_sheets would return
    // at once and leave the drawing code with null sheets.
    g_sheets_loaded = false;
}

} // namespace zk::sdl
