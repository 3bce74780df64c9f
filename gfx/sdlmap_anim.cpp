// Effect animations: the animation lines of one step of the attack report turned into
// a list of shots and point effects, played on the image layer of the map one frame per
// pass, with a repaint and a pause after each pass that showed anything.
#include "core/config.h"
#include "core/texutil.h"
#include "gfx/sdlgfx.h"
#include "gfx/sdlmap.h"
#include "world/attackreport.h"
#include "world/los.h"

#include <cmath>

namespace zk::sdl {

namespace {

// The combined sheet of point animations: the one the event names, else the default.
Sprite* combined_sheet(GEAR* animlist) {
    // The sheet name is read from the gear that heads the list at the moment, since
    // DISPLAYEFFECTANIMATIONS stores it there. A named sheet without an image falls through to the
    // default.
    const std::string name = animlist ? GEARSATTVALUE(animlist, SDL_POINTANIMATION) : "";
    if (!name.empty()) {
        Sprite* s = CONFIRMSPRITE(name, "", 64, 64);
        if (s && s->IMG) return s;
    }
    // The default is kept once it loads. After a failed load the variable stays nil, so the next
    // call tries again.
    if (!DEFAULT_POINTANIMATION_SPRITE) {
        Sprite* s = CONFIRMSPRITE("pointanimation.png", "", 64, 64);
        if (s && s->IMG) DEFAULT_POINTANIMATION_SPRITE = s;
    }
    return DEFAULT_POINTANIMATION_SPRITE;
}

// The gear is gone after this and the caller's pointer is nil, so a loop must have taken NEXT
// beforehand.
void remove_object(GEAR*& animlist, GEAR*& animob) {
    REMOVEGEAR(animlist, animob);
    animob = nullptr;
}

// Eighths of a turn from -4 to 4 become 0..7. Adding 9 keeps the sum positive: -4 and 4, the same
// direction, both give 5, and 0 gives 1.
int MAPDIRTOSCREENDIR(int d) {
    return (d + 9) % 8;
}

void repaint_pass(GAMEBOARD* gb) {
    RENDERMAP();
    paint_combat_frame(gb);
    ZKFLIP();
    if (FRAMEDELAY > 0) SDL_Delay(Uint32(FRAMEDELAY));
}

} // namespace

// STAT 1..3 hold the start, 4..6 the end, and V counts the steps taken. The result says whether
// this pass drew something on the screen and so deserves a pause.
bool PROCESSSHOTANIMATION(GAMEBOARD*, GEAR*& animlist, GEAR*& animob) {
    const int x0 = animob->STAT[1], y0 = animob->STAT[2], z0 = animob->STAT[3];
    const int x1 = animob->STAT[4], y1 = animob->STAT[5], z1 = animob->STAT[6];
    animob->V = int16_t(animob->V + 1);
    POINT p = SOLVELINE(x0, y0, z0, x1, y1, z1, animob->V);
    int f = 0;
    // With SKIPANIM the shot is drawn at its first step only; the second pass jumps to the end,
    // which removes it.
    if (SKIPANIM && animob->V > 1) {
        p.X = int16_t(x1);
        p.Y = int16_t(y1);
    } else {
        // The angle is rounded to eighths of a turn: a shot going +1,+1 gives 1, direction 2 and
        // frame 3.
        const double turns = std::atan2(double(y1 - y0), double(x1 - x0)) * 8 / (2 * M_PI);
        f = MAPDIRTOSCREENDIR(int(std::nearbyint(turns))) + 1;
    }
    // A line that never reaches its end (bad report numbers) ends after a board's length.
    if ((p.X == x1 && p.Y == y1) || animob->V > 2 * XMAX) {
        remove_object(animlist, animob);
        return false;
    }
    if (ENABLE_POINTANIMATION)
        ADDINSTANTOVERLAY(p.X, p.Y, p.Z, OVERLAY_IMAGE, f, combined_sheet(animlist));
    else
        ADDINSTANTOVERLAY(p.X, p.Y, p.Z, OVERLAY_IMAGE, 1, STRONG_HIT_SPRITE);
    if (SKIPANIM) ADDINSTANTOVERLAY(x1, y1, z1, OVERLAY_IMAGE, 2, TARGETING_SPRITE);
    return ONTHESCREEN(p.X, p.Y);
}

bool PROCESSPOINTANIMATION(GAMEBOARD*, GEAR*& animlist, GEAR*& animob) {
    // The removal comes one pass after the last frame, so that frame still gets its repaint.
    if (animob->V >= 10) {
        remove_object(animlist, animob);
        return false;
    }
    if (SKIPANIM) animob->V = 2;
    const int x = animob->STAT[1], y = animob->STAT[2], z = animob->STAT[3];
    const int v = animob->V;
    // The combined sheet holds a block of ten frames for each kind of effect, while the separate
    // sheets count from 0.
    const bool combined = ENABLE_POINTANIMATION;
    Sprite* sheet = combined ? combined_sheet(animlist) : nullptr;
    int f = 0;
    switch (animob->S) {
    case GS_DAMAGINGHIT:
        f = combined ? v + 10 : v;
        if (!combined) sheet = STRONG_HIT_SPRITE;
        break;
    case GS_ARMORDEFHIT:
        f = combined ? v + 20 : v;
        if (!combined) sheet = WEAK_HIT_SPRITE;
        break;
    case GS_PARRY:
        f = combined ? v + 30 : (v + 1) / 2;
        if (!combined) sheet = PARRY_SPRITE;
        // This extra step, with the one at the end, makes V run 0, 2, 4, 6, 8: five passes,
        // showing frames 0..4 of the separate sheet.
        animob->V = int16_t(animob->V + 1);
        break;
    case GS_DODGE:
        f = combined ? v + 40 : (v + 1) / 2;
        if (!combined) sheet = MISS_SPRITE;
        animob->V = int16_t(animob->V + 1);
        break;
    case GS_BACKLASH:
        f = combined ? v + 50 : v;
        if (!combined) sheet = STRONG_HIT_SPRITE;
        break;
    default: // GS_AREAATTACK
        f = combined ? v + 60 : v;
        if (!combined) sheet = STRONG_HIT_SPRITE;
        break;
    }
    ADDINSTANTOVERLAY(x, y, z, OVERLAY_IMAGE, f, sheet);
    animob->V = int16_t(SKIPANIM ? 10 : animob->V + 1);
    return ONTHESCREEN(x, y);
}

void PROCESSANIMATIONS(GAMEBOARD* gb, GEAR*& animlist) {
    load_map_sheets();
    while (animlist) {
        CLEAROVERLAYLAYER(OVERLAY_IMAGE);
        bool shown = false;
        GEAR* a = animlist;
        while (a) {
            // Taken first, because the calls below may remove the gear.
            GEAR* next = a->NEXT;
            if (is_live(a)) {
                // The call stands left of the "or", so every gear advances even when an earlier
                // one was already shown.
                if (a->S == GS_SHOT)
                    shown = PROCESSSHOTANIMATION(gb, animlist, a) || shown;
                else if (a->S >= GS_DAMAGINGHIT && a->S <= GS_AREAATTACK)
                    shown = PROCESSPOINTANIMATION(gb, animlist, a) || shown;
                else
                    remove_object(animlist, a);
            } else {
                remove_object(animlist, a);
            }
            a = next;
        }
        if (shown) repaint_pass(gb);
    }
    CLEAROVERLAYLAYER(OVERLAY_IMAGE);
}

bool DISPLAYEFFECTANIMATIONS(GAMEBOARD* gb, int16_t n) {
    bool found = false;
    GEAR* list = nullptr;
    // The closing underscore keeps step 1 from matching the lines of step 10.
    const std::string label = std::string(SATT_ANIM_DIRECTION) + BSTR(n) + "_";
    for (SATT* line = ATTACK_HISTORY; line; line = line->NEXT) {
        if (!HEADMATCHESSTRING(label, line->INFO)) continue;
        found = true;
        GEAR* a = ADDGEAR(list, nullptr);
        std::string value = RETRIEVEASTRING(line->INFO);
        a->S = int16_t(EXTRACTVALUE(value));
        int stored = 0;
        // At most eight numbers go into STAT 1..8; a sheet name among them takes two words but no
        // slot.
        while (stored < 8) {
            std::string word = EXTRACTWORD(value);
            if (word.empty()) break;
            if (word == SDL_POINTANIMATION) {
                const std::string sheet = EXTRACTWORD(value);
                SETSATT(list, std::string(SDL_POINTANIMATION) + " <" + sheet + ">");
            } else {
                a->STAT[++stored] = int16_t(EXTRACTVALUE(word));
            }
        }
        // Overwriting the text stops the line from matching again, so its animation plays once.
        line->INFO = '@';
    }
    PROCESSANIMATIONS(gb, list);
    return found;
}

} // namespace zk::sdl
