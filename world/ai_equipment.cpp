/*
 * Picks a computer-controlled gear's move mode, mecha form and parts to jettison, and has weapons
 * reloaded. Except for the move mode, which is written straight to the gear, the choices are
 * carried out through callbacks held in one shared set, and a callback that is not installed turns
 * its action off. Both form choices pass the same gate, weigh the modes listed in the gear's own
 * string attributes and hand the winner to a common last step, which does nothing if that mode is
 * already current. The purge choice instead walks the part tree and refuses a mode if one tagged
 * part, or anything beneath it, is still worth keeping.
 */
#include "world/ai_equipment.h"

#include "core/hooktables.h"
#include "core/random.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/movement.h"
#include "rules/ruledefs.h"

#include <algorithm>
#include <utility>

namespace zk {

const int16_t FORMVOLUME[9] = {50, 20, 20, 20, 20, 20, 50, 20, 20};

namespace {

AiServices SERVICES;
const bool registered = register_hooks<AiServices>(
    "AiServices", []() -> const AiServices& { return SERVICES; },
    {ZK_HOOK(AiServices, CHECKCONVERSIONSYSTEM), ZK_HOOK(AiServices, DOTRANSFORMATION),
     ZK_HOOK(AiServices, DOPURGEPARTS), ZK_HOOK(AiServices, NEEDAMMO),
     ZK_HOOK(AiServices, RELOADAMMO)});

// Mode counts come from data files; more modes than this is no design anyone made.
constexpr int MAX_MODES = 100;

int mode_count(GEAR* MEK, const char* label) {
    return std::min<int>(SATTVALUETOINT(MEK->SA, label), MAX_MODES);
}

// Each direction has its own label: going from mode 1 to 3 reads TRANSFORM_WAIT_1_3, not
// TRANSFORM_WAIT_3_1.
int transform_wait(GEAR* MEK, int from, int to) {
    return SATTVALUETOINT(MEK->SA,
                          "TRANSFORM_WAIT_" + std::to_string(from) + "_" + std::to_string(to));
}

// The form a mode gives; -1 when the data names a form that does not exist.
int mode_form(GEAR* MEK, int mode) {
    const int fm = SATTVALUETOINT(MEK->SA, "TRANSFORM_GS_" + std::to_string(mode));
    return fm >= 0 && fm < NUMFORM ? fm : -1;
}

// The shared gate of the form choices: the current mode, or 0 when no change is possible.
int transform_gate(GEAR* MEK) {
    if (!is_live(MEK)) return 0;
    if (SATTVALUETOINT(MEK->SA, "TRANSFORMABLE") < 1) return 0;
    const int current = SATTVALUETOINT(MEK->SA, "TRANSFORM_CURRENT");
    if (current < 1) return 0;
    if (!SERVICES.CHECKCONVERSIONSYSTEM || !SERVICES.CHECKCONVERSIONSYSTEM(MEK, false)) return 0;
    return current;
}

// The current mode counts as possible without a wait entry, so staying as it is competes with the
// changes.
bool mode_possible(GEAR* MEK, int current, int mode) {
    return mode == current || transform_wait(MEK, current, mode) > 0;
}

void transform(GAMEBOARD* GB, GEAR* MEK, int current, int choice) {
    if (choice > 0 && choice != current && SERVICES.DOTRANSFORMATION)
        SERVICES.DOTRANSFORMATION(GB, MEK, static_cast<int16_t>(choice));
}

bool may_jettison(GEAR* P) {
    switch (P->G) {
    case GG_MODULE:
        // Multiplying before the integer division keeps the precision: a maximum of 25 gives a
        // limit of 22.
        return GEARCURRENTDAMAGE(P) <= GEARMAXDAMAGE(P) * 90 / 100;
    case GG_WEAPON:
    case GG_HOLDER:
    case GG_WEAPONADDON:
        return true;
    case GG_AMMO:
        return NATTVALUE(P, NAG_WEAPONMODIFIER, NAS_AMMOSPENT) >= P->STAT[STAT_AMMOPRESENT];
    case GG_SHIELD:
    case GG_EXARMOR:
        return GEARCURRENTARMOR(P) <= GEARMAXARMOR(P) * 90 / 100;
    case GG_MECHA:
    case GG_CHARACTER:
    case GG_COCKPIT:
    case GG_MOVESYS:
    case GG_SENSOR:
    case GG_SUPPORT:
    case GG_SCENE:
        return false;
    default:
        return P->G < GG_SWAG || P->G > GG_MODIFIER;
    }
}

// Every valid part of the chain and beneath it may go.
bool all_may_go(GEAR* chain) {
    for (GEAR* P = chain; P; P = P->NEXT) {
        // A part that is not live is passed over together with everything beneath it.
        if (!is_live(P)) continue;
        if (!may_jettison(P) || !all_may_go(P->SUBCOM) || !all_may_go(P->INVCOM)) return false;
    }
    return true;
}

// Whether the parts tagged for the mode may all go; `found` tells whether any is tagged.
bool tagged_parts_may_go(GEAR* chain, const std::string& tag, bool& found) {
    bool ok = true;
    for (GEAR* P = chain; P; P = P->NEXT) {
        if (!is_live(P)) continue;
        if (!SATTVALUE(P->SA, tag).empty()) {
            found = true;
            // Below a tagged part no further tags are sought, since the whole subtree leaves with
            // it and must pass as one.
            ok = ok && may_jettison(P) && all_may_go(P->SUBCOM) && all_may_go(P->INVCOM);
        } else if (P->G == GG_COCKPIT) {
            ok = tagged_parts_may_go(P->INVCOM, tag, found) && ok;
        } else {
            // The recursive call stands before `&& ok`, so it runs even after a refusal and
            // `found` still covers the whole tree.
            ok = tagged_parts_may_go(P->SUBCOM, tag, found) && ok;
            ok = tagged_parts_may_go(P->INVCOM, tag, found) && ok;
        }
    }
    return ok;
}

} // namespace

void install_ai_services(AiServices services) {
    SERVICES = std::move(services);
}

const AiServices& ai_services() {
    return SERVICES;
}

void ai_reload_if_needed(GAMEBOARD* GB, GEAR* MEK, GEAR* PART) {
    if (SERVICES.NEEDAMMO && SERVICES.RELOADAMMO && SERVICES.NEEDAMMO(PART))
        SERVICES.RELOADAMMO(GB, MEK, PART);
}

// Equal rates keep the lower-numbered mode, and if no mode qualifies the gear's present one is
// left alone.
void SELECTMOVEMODE(GEAR* MEK, GAMEBOARD* GB) {
    if (GB == nullptr || !is_live(MEK)) return;
    int best = 0, choice = 0;
    for (int MM = MM_WALK; MM <= MM_FLY; ++MM) {
        const int rate = BASEMOVERATE(MEK, MM);
        const bool small_jumper = GB->SCALE > MEK->SCALE && MM == MM_FLY && JUMPTIME(MEK) > 0;
        if (rate > best && MOVELEGAL(MEK, MM, NAV_NORMSPEED, GB->COMTIME) && !small_jumper) {
            best = rate;
            choice = MM;
        }
    }
    if (choice != 0) SETNATT(MEK, NAG_ACTION, NAS_MOVEMODE, choice);
}

void SELECTFASTESTFORMMODE(GEAR* MEK, GAMEBOARD* GB) {
    const int current = transform_gate(MEK);
    if (current == 0) return;
    const int modes = mode_count(MEK, "TRANSFORMABLE");
    int best = 0, choice = 0;
    for (int I = 1; I <= modes; ++I) {
        if (!mode_possible(MEK, current, I)) continue;
        const int FM = mode_form(MEK, I);
        if (FM < 0) continue;
        for (int J = 1; J <= NUMMOVEMODE; ++J) {
            const int limit = FORMSPEEDLIMIT[FM][J];
            if (limit > best) {
                best = limit;
                // Ties are tossed per table column, not per mode: if mode 1 set the best and mode
                // 2 equals it in two columns, mode 2 wins three times in four.
                choice = I;
            } else if (limit == best && Random(2) == 1) {
                choice = I;
            }
        }
    }
    transform(GB, MEK, current, choice);
}

void SELECTHEAVYFORMMODE(GEAR* MEK, GAMEBOARD* GB) {
    const int current = transform_gate(MEK);
    if (current == 0) return;
    const int modes = mode_count(MEK, "TRANSFORMABLE");
    for (int I = 1; I <= modes; ++I) {
        if (!mode_possible(MEK, current, I)) continue;
        const int FM = mode_form(MEK, I);
        if (FM < 0) continue;
        // Earlier modes get the first roll: with volumes 50 and 20, mode 1 is taken 50% of the
        // time, mode 2 10%, and neither 40%. Rolling the current mode ends the search without a
        // change.
        if (Random(100) < FORMVOLUME[FM]) {
            transform(GB, MEK, current, I);
            return;
        }
    }
}

void SELECTPURGEPARTSMODE(GEAR* MEK, GAMEBOARD* GB) {
    if (!is_live(MEK)) return;
    const int modes = mode_count(MEK, "SEPARABLE");
    int choice = 0;
    for (int T = 1; T <= modes; ++T) {
        if (SATTVALUETOINT(MEK->SA, "SEPARATE_WAIT_" + std::to_string(T)) < 0) continue;
        bool found = false;
        const bool ok = tagged_parts_may_go(MEK->SUBCOM, "SEPARATE_" + std::to_string(T), found);
        // A later mode overwrites an earlier one, so the highest-numbered mode that qualifies is
        // purged.
        if (found && ok) choice = T;
    }
    if (choice > 0 && SERVICES.DOPURGEPARTS)
        SERVICES.DOPURGEPARTS(GB, MEK, static_cast<int16_t>(choice));
}

} // namespace zk
