/*
 * Attacks, effects and explosions are resolved first and shown afterwards: the rule calls run to
 * their end, then DISPLAY_EFFECT_HISTORY plays back the text, sounds and animations recorded for
 * each numbered step. The other half is the clock, where ADVANCEGAMECLOCK adds one to COMTIME and
 * uses remainders of that count to set triggers and start the periodic checks. Those checks walk
 * the gear lists and change numeric attributes by small amounts. Status effects go back through
 * EFFECTFRONTEND, so they are resolved and shown the same way as an attack.
 */
#include "world/combatglue.h"

#include "core/config.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/weapons.h"
#include "world/attack.h"
#include "world/attackreport.h"
#include "world/blast.h"
#include "world/teams.h"
#include "world/vision.h"

#include <algorithm>
#include <vector>

namespace zk {

// Entry d is the NAG_STATUSEFFECT slot that CYBERNETICSCHECK sets for a draw of d: 1 sets slot 6,
// 12 sets slot 17.
const int16_t DIS_INDEX[NUM_DISFUNCTION + 1] = {0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
// A drawn entry strikes only if Random(trauma) exceeds its cost. Random(n) gives 0 to n-1, so at
// trauma 80 the highest result is 79: entries 1 to 8 can strike, 9 to 12 cannot yet.
const int16_t DIS_COST[NUM_DISFUNCTION + 1] = {0, 30, 35, 45, 50, 55, 60, 65, 70, 80, 85, 90, 95};

namespace {

constexpr int16_t SKILL_CYBERTECH = 24;

// The attacker gives itself away to every enemy that did not see it yet.
void reveal_attacker(GAMEBOARD* gb, GEAR* attacker) {
    for (GEAR* m = gb ? gb->MEKS : nullptr; m; m = m->NEXT)
        if (is_live(m) && AREENEMIES(gb, m, attacker) && !MEKCANSEETARGET(gb, m, attacker))
            REVEALMEK(gb, attacker, m);
}

void before_attack(GAMEBOARD* gb) {
    if (!text_frontend()) SDLCOMBATDISPLAY(gb);
    ZKFLIP();
}

void add_condition(GEAR* g, int slot, int64_t v) {
    ADDNATT(g, NAG_CONDITION, slot, v);
}

// Recovery of stamina or mental points: one point per STAMINA_CHANCE of the score,
// the remainder as a chance.
void recover(GEAR* m, int slot, int16_t score, bool pcside) {
    // The slot counts lost points, so zero means there is nothing to recover and no dice are
    // thrown.
    const int32_t down = NATTVALUE(m, NAG_CONDITION, slot);
    if (down <= 0) return;
    int s = score;
    int rec = 0;
    // A score of 75 gives 2 sure points and leaves 15, which brings a third in 16 of 30 cases. A
    // score of exactly 30 skips the division, and the test below then gives its one point for
    // certain.
    if (s > STAMINA_CHANCE) {
        rec = s / STAMINA_CHANCE;
        s %= STAMINA_CHANCE;
    }
    if (Random(STAMINA_CHANCE) <= s) ++rec;
    // Capped at what is down, or the counter would fall below zero.
    rec = std::min<int32_t>(rec, down);
    add_condition(m, slot, -rec);
    if (pcside && Random(8) == 1) ADDMORALEDMG(m, 1);
}

} // namespace

bool DISPLAYANNOUNCEMENTS(int16_t N) {
    // The closing underscore keeps step 1 from also matching the entries of steps 10 to 19.
    const std::string head = std::string(SATT_ANNOUNCE) + std::to_string(N) + "_";
    bool any = false;
    for (SATT* s = ATTACK_HISTORY; s; s = s->NEXT)
        if (HEADMATCHESSTRING(head, s->INFO)) {
            DIALOGMSG(RETRIEVEASTRING(s->INFO));
            any = true;
        }
    // Sounds do not count towards the result, which reports only whether text was shown.
    for (SATT* s = ATTACK_SOUNDEFFECT_HISTORY; s; s = s->NEXT)
        if (HEADMATCHESSTRING(head, s->INFO)) PLAYSOUNDEFFECT_DIRECT(RETRIEVEASTRING(s->INFO));
    return any;
}

void DISPLAY_EFFECT_HISTORY(GAMEBOARD* GB) {
    // Steps are numbered 0, 1, 2 ...; the report ends at the first empty step.
    for (int n = 0; n <= 32767; ++n) {
        // Both calls are made before the test, so a step with only text or only animations is
        // still played and does not end the report.
        const bool said = DISPLAYANNOUNCEMENTS(static_cast<int16_t>(n));
        const bool shown = DISPLAYEFFECTANIMATIONS(GB, static_cast<int16_t>(n));
        if (!said && !shown) break;
    }
}

// The tile variant hands DOATTACK no target gear, only the coordinates. Enemies learn of the
// attacker before the attack is resolved, and the text map is redrawn only after the playback.
void ATTACKERFRONTEND(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* WEAPON, int X, int Y, int Z,
                      int16_t ATOP) {
    if (!is_live(ATTACKER) || !is_live(WEAPON)) return;
    reveal_attacker(GB, ATTACKER);
    before_attack(GB);
    DOATTACK(GB, WEAPON, nullptr, X, Y, Z, ATOP, 0);
    DISPLAY_EFFECT_HISTORY(GB);
    if (TextFrontEnd* text = text_frontend()) text->DISPLAYMAP(GB);
}

void ATTACKERFRONTEND(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* WEAPON, GEAR* TARGET, int16_t ATOP) {
    if (!is_live(ATTACKER) || !is_live(WEAPON) || !is_live(TARGET)) return;
    TextFrontEnd* text = text_frontend();
    if (text) text->DISPLAYGEARINFO(TARGET, GB, ZONE_INFO, false);
    reveal_attacker(GB, ATTACKER);
    before_attack(GB);
    DOATTACK(GB, WEAPON, TARGET, 0, 0, 0, ATOP, 0);
    DISPLAY_EFFECT_HISTORY(GB);
    if (text) {
        // The target may have been carried off the board by the attack.
        if (is_live(TARGET)) text->DISPLAYGEARINFO(TARGET, GB, ZONE_INFO, false);
        text->DISPLAYMAP(GB);
    }
}

// Only TARGET has to be live; ATTACKER is passed on unchecked. STATUSEFFECTCHECK names the same
// gear as both.
void EFFECTFRONTEND(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, const std::string& FX_STRING,
                    const std::string& FX_DESC) {
    if (!is_live(TARGET)) return;
    HANDLEEFFECTSTRING(GB, ATTACKER, TARGET, FX_STRING, FX_DESC);
    DISPLAY_EFFECT_HISTORY(GB);
}

void RANDOMEXPLOSION(GAMEBOARD* GB) {
    // Tiles are numbered from 1, so the added 1 turns 0..XMAX-1 into 1..XMAX.
    const int x = Random(XMAX) + 1;
    const int y = Random(YMAX) + 1;
    EXPLOSION(GB, x, y, 5, 8);
    DISPLAY_EFFECT_HISTORY(GB);
}

void ADVANCEGAMECLOCK(GAMEBOARD* GB, bool DOSTATUS) {
    if (!GB) return;
    // Stops at the top value instead of overflowing; keep_going in the combat loops ends play
    // there.
    if (GB->COMTIME < INT32_MAX) ++GB->COMTIME;
    const int32_t t = GB->COMTIME;
    if (t % AP_5MINUTES == 0) SETTRIGGER(GB, TRIGGER_FIVEMINUTES);
    if (t % AP_HALFHOUR == 0) SETTRIGGER(GB, TRIGGER_HALFHOUR);
    if (t % AP_HOUR == 0) SETTRIGGER(GB, TRIGGER_HOUR);
    if (t % AP_QUARTER == 0) SETTRIGGER(GB, TRIGGER_QUARTER);
    if (t % 10 == 0) REDUCEOVERLOAD(GB);
    if (t % AP_10MINUTES == 0) REGENERATIONCHECK(GB->MEKS);
    // DOSTATUS holds back status effects alone: triggers, overload and regeneration also run on
    // the time QUICKTIME skips.
    if (t % AP_3MINUTES == 97 && DOSTATUS) STATUSEFFECTCHECK(GB);
}

// Time is spent tick by tick, so no multiple that sets a trigger is jumped over. A TIME of zero or
// less only refreshes the display.
void QUICKTIME(GAMEBOARD* GB, int32_t TIME) {
    while (TIME > 0) {
        --TIME;
        ADVANCEGAMECLOCK(GB, false);
    }
    if (TextFrontEnd* text = text_frontend()) text->UPDATECOMBATDISPLAY(GB);
}

void REDUCEOVERLOAD(GAMEBOARD* GB) {
    for (GEAR* m = GB ? GB->MEKS : nullptr; m; m = m->NEXT)
        if (is_live(m) && m->G == GG_MECHA && NATTVALUE(m, NAG_CONDITION, NAS_OVERLOAD) > 0)
            add_condition(m, NAS_OVERLOAD, -1);
}

// Calls itself on inventory and components, so one call with the board's list reaches nested gears
// too. A gear that is not live is skipped with its contents; a destroyed or anemic one still has
// its contents visited.
void REGENERATIONCHECK(GEAR* LIST) {
    for (GEAR* m = LIST; m; m = m->NEXT) {
        if (!is_live(m)) continue;
        const bool pcside =
            m->G == GG_CHARACTER && NATTVALUE(m, NAG_LOCATION, NAS_TEAM) == NAV_DEFPLAYERTEAM;
        // Kept so that the drift further down can tell whether this check has already changed
        // morale.
        const int32_t morale = NATTVALUE(m, NAG_CONDITION, NAS_MORALEDAMAGE);
        bool canregen = NATTVALUE(m, NAG_STATUSEFFECT, NAS_ANEMIA) == 0;
        // Damage repair below asks for NOTDESTROYED anyway; this switch also stops a destroyed
        // character from recovering stamina and mental points.
        if (CHEAT_AVOID_ZOMBIE && DESTROYED(m)) canregen = false;
        int mat = NATTVALUE(m, NAG_GEAROPS, NAS_MATERIAL);
        // The value indexes MAT_REGENERATE, so one out of range falls back to metal.
        if (mat < 0 || mat > NUMMATERIAL) mat = NAV_METAL;
        if (MAT_REGENERATE[mat] && NOTDESTROYED(m) && canregen) {
            // Sturdier gears heal more often: a maximum of 50 gives 50 in 200, one check in four,
            // and 200 or more makes it certain.
            if (NATTVALUE(m, NAG_DAMAGE, NAS_STRUCDAMAGE) > 0 && Random(200) < GEARMAXDAMAGE(m)) {
                ADDNATT(m, NAG_DAMAGE, NAS_STRUCDAMAGE, -1);
                if (pcside) ADDMORALEDMG(m, MORALE_HPREGEN);
            }
            if (NATTVALUE(m, NAG_DAMAGE, NAS_ARMORDAMAGE) > 0 && Random(500) < GEARMAXARMOR(m)) {
                ADDNATT(m, NAG_DAMAGE, NAS_ARMORDAMAGE, -1);
                if (pcside) ADDMORALEDMG(m, MORALE_HPREGEN);
            }
        }
        if (m->G == GG_CHARACTER) {
            if (canregen) {
                recover(m, NAS_STAMINADOWN, CHARSTAMINA(m), pcside);
                recover(m, NAS_MENTALDOWN, CHARMENTAL(m), pcside);
            }
            if (pcside) {
                add_condition(m, NAS_HUNGER, 1);
                if (NATTVALUE(m, NAG_CONDITION, NAS_HUNGER) > HUNGER_PENALTY_STARTS)
                    DIALOGMSG(REPLACEHASH(MSGSTRING("REGEN_Hunger"), GEARNAME(m)));
                if (NATTVALUE(m, NAG_STATUSEFFECT, NAS_REJECTION) != 0)
                    add_condition(m, NAS_CYBERTRAUMA, 1);
                if (NATTVALUE(m, NAG_STATUSEFFECT, NAS_DEPRESSION) != 0) ADDMORALEDMG(m, 1);
                if (NATTVALUE(m, NAG_STATUSEFFECT, NAS_ANGER) != 0 && Random(50) == 1)
                    ADDREPUTATION(m, 1, -1);
                // Morale drifts one point towards zero in half of the checks, but only if nothing
                // above has moved it.
                if (Random(2) == 1 && NATTVALUE(m, NAG_CONDITION, NAS_MORALEDAMAGE) == morale) {
                    if (morale > 0)
                        add_condition(m, NAS_MORALEDAMAGE, -1);
                    else if (morale < 0)
                        add_condition(m, NAS_MORALEDAMAGE, 1);
                }
                CYBERNETICSCHECK(m);
            }
        }
        REGENERATIONCHECK(m->INVCOM);
        REGENERATIONCHECK(m->SUBCOM);
    }
}

// Weighs the modifiers fitted directly to PC against a skill roll. Failing costs mental points or
// adds trauma, and high trauma can turn into a lasting disfunction.
void CYBERNETICSCHECK(GEAR* PC) {
    if (!is_live(PC)) return;
    int n = 0;
    int64_t tt = 0;
    for (GEAR* p = PC->SUBCOM; p; p = p->NEXT)
        if (is_live(p) && p->G == GG_MODIFIER) {
            ++n;
            // Modifiers of V 10 and 21 add 19 and 30; the sum 49 becomes 49 / 5 + 3 = 12 as the
            // number to roll.
            if (p->V > 0) tt += p->V + 9;
        }
    if (tt < 1) return;
    tt = tt / 5 + 3;
    if (NATTVALUE(PC, NAG_TALENT, NAS_EXTROPIAN) != 0) {
        const int32_t r = NATTVALUE(PC, NAG_SKILL, SKILL_CYBERTECH);
        // With skill 10, three modifiers (9 < 10) are free of any check; a fourth brings the roll
        // back, with its target lowered by 10.
        if (3 * n < r) return;
        tt -= r;
    }
    if (ROLLSTEP(SKILLVALUE(PC, SKILL_CYBERTECH)) >= tt) return;
    if (NATTVALUE(PC, NAG_TALENT, NAS_CYBERPSYCHO) != 0 && CURRENTMENTAL(PC) > Random(10) + 1) {
        add_condition(PC, NAS_MENTALDOWN, 1);
        ADDMORALEDMG(PC, 2);
    } else {
        add_condition(PC, NAS_CYBERTRAUMA, 1);
    }
    // Read after both branches, so trauma gathered earlier can strike even when this check cost
    // only mental points.
    const int32_t trauma = NATTVALUE(PC, NAG_CONDITION, NAS_CYBERTRAUMA);
    if (trauma <= 72) return;
    const int d = Random(NUM_DISFUNCTION) + 1;
    if (NATTVALUE(PC, NAG_STATUSEFFECT, DIS_INDEX[d]) != 0 || Random(trauma) <= DIS_COST[d]) return;
    // STATUSEFFECTCHECK counts down only values above zero, so -1 does not wear off there. Halving
    // the trauma, say 80 to 40, puts it back under the threshold of 72.
    SETNATT(PC, NAG_STATUSEFFECT, DIS_INDEX[d], -1);
    SETNATT(PC, NAG_CONDITION, NAS_CYBERTRAUMA, trauma / 2);
    DIALOGMSG(REPLACEHASH(MSGSTRING("Disfunction_" + std::to_string(d)), GEARNAME(PC)));
}

void STATUSEFFECTCHECK(GAMEBOARD* GB) {
    for (GEAR* m = GB ? GB->MEKS : nullptr; m; m = m->NEXT) {
        if (!is_live(m) || !GEARACTIVE(m)) continue;
        // The effects may change the attribute list, so the slots are taken first.
        std::vector<int> slots;
        // The range test keeps the slot numbers inside the SX_ tables read below.
        for (NATT* a = m->NA; a; a = a->NEXT)
            if (a->G == NAG_STATUSEFFECT && a->S >= 1 && a->S <= NUM_STATUS_FX)
                slots.push_back(a->S);
        for (int s : slots) {
            if (SX_EFFECT_STRING[s][0] != '\0')
                EFFECTFRONTEND(
                    GB, m, m, SX_EFFECT_STRING[s],
                    I18N_MSGSTRING("StatusEffectCheck", "Status_FXDesc" + std::to_string(s)));
            // The effect may have ended or replaced the attribute; read it again.
            NATT* now = FINDNATT(m->NA, NAG_STATUSEFFECT, s);
            if (!now || now->V <= 0) continue;
            bool falls;
            // A table value of -1 means no resistance roll: the effect loses a point in half of
            // the checks. Otherwise the roll has to exceed the target, and equalling it is not
            // enough.
            if (SX_RESISTTARGET[s] == -1)
                falls = Random(2) == 1;
            else
                falls = ROLLSTEP(SKILLVALUE(m, NAS_RESISTANCE)) > SX_RESISTTARGET[s];
            if (falls) SETNATT(m->NA, NAG_STATUSEFFECT, s, int64_t{now->V} - 1);
        }
    }
}

} // namespace zk
