/*
 * Gives a lance mate one action per call, driven by the order kept on the gear in
 * NAS_CONTINUOUSORDERS and its target in NAS_ATARGET. With no order set, a search looks for repair
 * work first and for company second; it only stores what it finds, so the work itself starts on
 * the next call. Later calls look the target up again by UID, then walk closer or act. A social
 * order ends after one talk, while a repair order stands until the target, its damage, the kits or
 * the pilot's mental points are gone. When the search finds nothing, the gear heads for the
 * player's team.
 */
#include "world/lancemates.h"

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
#include "rules/search.h"
#include "world/ai_hotmaps.h"
#include "world/deploy.h"
#include "world/moveexec.h"
#include "world/repairpoints.h"
#include "world/skilluse.h"
#include "world/storyhooks.h"
#include "world/teams.h"
#include "world/vision.h"

#include <algorithm>

namespace zk {

// find_task tries these skills in order and stops at the first that yields a target, so an earlier
// entry wins even where a later one would find more damage. Entry 0 only pads the list so that it
// counts from 1.
const int16_t AI_REPAIR_LIST[NUM_AI_REPAIR + 1] = {0, 16, 20, 23, 15, 22};

namespace {

// The character group that holds the story's identifiers, and the player character's
// stored reactions by character identifier.
constexpr int16_t PERSONAL_GROUP = 5;
constexpr int16_t CID_SLOT = 0;
constexpr int16_t REACTION_GROUP = 6;
constexpr int16_t SKILL_CONVERSATION = 19;
constexpr int16_t SKILL_FLIRTATION = 27;
// Within this many tiles a lance mate works or talks without walking closer.
constexpr int WORKING_RANGE = 3;

int32_t episode(const GEAR* g, int slot) {
    return NATTVALUE(g, NAG_EPISODEDATA, slot);
}

// Zero is the idle state. NAS_ATARGET keeps its old value; find_task overwrites it along with the
// next order.
void clear_task(GEAR* MEK) {
    SETNATT(MEK, NAG_EPISODEDATA, NAS_CONTINUOUSORDERS, 0);
}

// Asking to spend 0 points turns the depletion routine into a query for what the kits hold, and
// the message it could fill is thrown away.
int32_t fuel_of(GEAR* gear, int16_t skill) {
    std::string unused;
    return is_live(gear) ? CHECKANDDEPLETE_REPAIRFUEL(gear, skill, 0, "", unused) : 0;
}

// The repair kits for SKILL that the lance mate can reach: its mecha's (when it sits in
// one) and its own.
int64_t fuel_for(GEAR* MEK, int16_t skill) {
    GEAR* root = FINDROOT(MEK);
    GEAR* pilot = LOCATEPILOT(MEK);
    // The root can be the pilot itself, and the test below keeps its kits from being counted
    // twice. The sum is 64 bits wide because two int32_t amounts could overflow one.
    int64_t total = fuel_of(pilot, skill);
    if (root && root != pilot) total += fuel_of(root, skill);
    return total;
}

// The path map toward one gear.
int map_to(GAMEBOARD* GB, GEAR* MEK, GEAR* target) {
    return GETHOTMAP(GB, episode(target, NAS_UID), HOTMOVEMODE(MEK), ORD_SEEKSINGLEMODEL);
}

// A flirt or chat task: walk up to the target, then talk once.
void social_task(GAMEBOARD* GB, GEAR* MEK, void (*talk)(GAMEBOARD*, GEAR*, GEAR*)) {
    GEAR* target = LOCATEMEKBYUID(GB, episode(MEK, NAS_ATARGET));
    if (!target || AREENEMIES(GB, MEK, target) || DESTROYED(target) || !ONTHEMAP(target)) {
        clear_task(MEK);
        return;
    }
    if (RANGE(GB, MEK, target) > WORKING_RANGE) {
        // A step that cannot be made ends the order, so the gear does not stay bound to someone it
        // cannot reach.
        if (!XMOVETOWARDSGOAL(GB, MEK, map_to(GB, MEK, target), 0, 0)) clear_task(MEK);
        return;
    }
    talk(GB, MEK, target);
    WAITAMINUTE(GB, MEK, 5 * REACTIONTIME(MEK));
    clear_task(MEK);
}

// The order is not cleared after an attempt. A later call ends it through the first test, once
// nothing is left to repair or to repair with.
void repair_task(GAMEBOARD* GB, GEAR* MEK, int16_t skill) {
    GEAR* target = LOCATEMEKBYUID(GB, episode(MEK, NAS_ATARGET));
    if (!target || TOTALREPAIRABLEDAMAGE(target, skill) < 1 || fuel_for(MEK, skill) <= 0 ||
        CHARCURRENTMENTAL(LOCATEPILOT(MEK)) < 1) {
        clear_task(MEK);
        return;
    }
    // A target that is off the map has no distance to close, so it is worked on at once.
    if (ONTHEMAP(target) && RANGE(GB, MEK, target) > WORKING_RANGE) {
        MOVETOWARDSGOAL(GB, MEK, map_to(GB, MEK, target));
    } else {
        AIREPAIR(GB, MEK, target, -1, skill);
    }
}

// Looks for something useful to do; true when a task was found (stored on MEK).
bool find_task(GAMEBOARD* GB, GEAR* MEK) {
    GEAR* pilot = LOCATEPILOT(MEK);
    GEAR* target = nullptr;
    int32_t task = 0;
    if (CHARCURRENTMENTAL(MEK) > 0 ||
        (CHEAT_NPCONMECHAWILLREPAIR && CHARCURRENTMENTAL(pilot) > 0)) {
        // A skill whose search comes back empty leaves target null and the loop goes on. The value
        // left in task is then stale, but it is stored only when a target was found.
        for (int t = 1; t <= NUM_AI_REPAIR && !target; ++t) {
            const int16_t skill = AI_REPAIR_LIST[t];
            if (NATTVALUE(pilot, NAG_SKILL, skill) > 0 && fuel_for(MEK, skill) > 0) {
                target = SELECTREPAIRTARGET(GB, MEK, skill);
                task = -skill;
            }
        }
    }
    struct Social {
        int16_t skill;
        bool sexy;
        int32_t task;
    };
    for (const Social& s : {Social{SKILL_FLIRTATION, true, CORD_FLIRT},
                            Social{SKILL_CONVERSATION, false, CORD_CHAT}}) {
        if (target) break;
        // The area check stands last so that it runs only after both rolls have passed. Flirting
        // that finds nobody still leaves chatting its own rolls.
        if (NATTVALUE(pilot, NAG_SKILL, s.skill) > Random(10) && Random(3) == 1 && ISSAFEAREA(GB)) {
            target = SELECTSOCIALTARGET(GB, pilot, s.sexy);
            task = s.task;
        }
    }
    if (!target) return false;
    SETNATT(MEK, NAG_EPISODEDATA, NAS_CONTINUOUSORDERS, task);
    SETNATT(MEK, NAG_EPISODEDATA, NAS_ATARGET, episode(target, NAS_UID));
    return true;
}

void show_depleted(GEAR* gear, int16_t skill, int32_t points) {
    std::string msg;
    CHECKANDDEPLETE_REPAIRFUEL(gear, skill, points, MSGSTRING("PCREPAIR_FuelUsedUp"), msg);
    if (!msg.empty()) DIALOGMSG(msg);
}

// ISSEXY is an optional hook. While it is unset nobody is attracted, so a search with MUSTBESEXY
// finds no one.
bool attracted(GEAR* A, GEAR* B) {
    const auto& sexy = story_hooks().ISSEXY;
    return sexy && sexy(A, B);
}

} // namespace

void LANCEMATEUSEFULACTION(GEAR* MEK, GAMEBOARD* GB) {
    if (!is_live(MEK) || !GB) return;
    const int32_t cord = episode(MEK, NAS_CONTINUOUSORDERS);
    // The sign tells repair from social orders: -20 becomes a repair with skill 20.
    if (cord < 0) {
        repair_task(GB, MEK, static_cast<int16_t>(-cord));
    } else if (cord == CORD_FLIRT) {
        social_task(GB, MEK, NPC_FLIRTATION);
    } else if (cord == CORD_CHAT) {
        social_task(GB, MEK, NPC_CHATTING);
    } else if (!find_task(GB, MEK)) {
        // Nothing to do: keep near the player's people.
        const int map = GETHOTMAP(GB, NAV_DEFPLAYERTEAM, HOTMOVEMODE(MEK), ORD_SEEKTEAM);
        if (!XMOVETOWARDSGOAL(GB, MEK, map, 10, 5)) WANDER(MEK, GB);
    }
}

int32_t AIREPAIR(GAMEBOARD* GB, GEAR* NPC, GEAR* TARGET, int32_t REPAIRLIMIT, int16_t SKILL) {
    if (!is_live(NPC) || !is_live(TARGET)) return 0;
    GEAR* mek = FINDROOT(NPC);
    GEAR* pilot = LOCATEPILOT(NPC);
    const int32_t mek_fuel = mek && mek != pilot ? fuel_of(mek, SKILL) : 0;
    const int32_t pilot_fuel = fuel_of(pilot, SKILL);
    const int64_t total = int64_t{mek_fuel} + pilot_fuel;
    // A negative limit stands for all the kits hold, and a larger one is cut to that. With 30
    // points in the mecha and 10 on the pilot, both -1 and 60 become 40, while 25 stays 25.
    if (REPAIRLIMIT < 0 || total < REPAIRLIMIT)
        REPAIRLIMIT = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    const int32_t n = USEREPAIRSKILL(GB, NPC, TARGET, SKILL, REPAIRLIMIT);
    DIALOGMSG(
        REPLACEHASH(I18N_MSGSTRING("NPCREPAIR", "UseSkill"), GEARNAME(NPC), GEARNAME(TARGET)) +
        " " +
        (n > 0 ? REPLACEHASH(MSGSTRING("NPCREPAIR_Success"), BSTR(n))
               : MSGSTRING("NPCREPAIR_Failure")));
    // Kits are charged after the attempt, for the n points it repaired. The mecha comes first: if
    // it held 30 and n is 35, the pilot is charged the remaining 5.
    if (mek_fuel > 0) show_depleted(mek, SKILL, n);
    if (mek_fuel < n && pilot_fuel > 0) show_depleted(pilot, SKILL, n - mek_fuel);
    return n;
}

GEAR* SELECTREPAIRTARGET(GAMEBOARD* GB, GEAR* MEK, int16_t SKILL) {
    if (!GB || !is_live(MEK)) return nullptr;
    GEAR* best = nullptr;
    int32_t most = 0;
    for (GEAR* g = GB->MEKS; g; g = g->NEXT) {
        if (!is_live(g) || (g != MEK && !AREALLIES(GB, MEK, g))) continue;
        const int32_t damage = TOTALREPAIRABLEDAMAGE(g, SKILL);
        // The strict comparison keeps the first gear on a tie and passes over undamaged ones, so
        // the result is null when no ally needs this skill.
        if (damage > most) {
            most = damage;
            best = g;
        }
    }
    return best;
}

// Candidates are active bystanders: on neither the NPC's team nor the player's, and not hostile.
// An NPC without a character identifier gets no target.
GEAR* SELECTSOCIALTARGET(GAMEBOARD* GB, GEAR* NPC, bool MUSTBESEXY) {
    if (!GB || !is_live(NPC) || NATTVALUE(NPC, PERSONAL_GROUP, CID_SLOT) == 0) return nullptr;
    const int32_t own_team = NATTVALUE(NPC, NAG_LOCATION, NAS_TEAM);
    auto good = [&](GEAR* m) {
        const int32_t team = NATTVALUE(m, NAG_LOCATION, NAS_TEAM);
        return is_live(m) && team != own_team && team != NAV_DEFPLAYERTEAM && GEARACTIVE(m) &&
               !AREENEMIES(GB, NPC, m) && (!MUSTBESEXY || attracted(NPC, m));
    };
    return random_gear_where(GB->MEKS, good);
}

void NPC_FLIRTATION(GAMEBOARD* GB, GEAR* NPC, GEAR* TARGET) {
    if (!GB || !is_live(NPC) || !is_live(TARGET)) return;
    const int roll = ROLLSTEP(SKILLVALUE(NPC, SKILL_FLIRTATION));
    // A roll of 16 or more is good, 6 to 15 is okay, and 5 or less is bad and costs the NPC
    // morale.
    const char* how = roll > 15 ? "Good" : roll > 5 ? "Okay" : "Bad";
    if (roll <= 5) ADDMORALEDMG(NPC, 15);
    DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("NPCFLIRT", how), PILOTNAME(NPC), PILOTNAME(TARGET)));
    if (roll <= 15) return;
    // The target now likes the player's people a little more.
    const int32_t cid = NATTVALUE(TARGET, PERSONAL_GROUP, CID_SLOT);
    for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
        if (!is_live(m) || NATTVALUE(m, NAG_LOCATION, NAS_TEAM) != NAV_DEFPLAYERTEAM ||
            !GEARACTIVE(m))
            continue;
        // The target's identifier is the slot, so each active player pilot gets a separately
        // rolled gain with that one character.
        if (GEAR* pilot = LOCATEPILOT(m)) ADDNATT(pilot, REACTION_GROUP, cid, Random(3) + 1);
    }
}

void NPC_CHATTING(GAMEBOARD* GB, GEAR* NPC, GEAR* TARGET) {
    if (!GB || !is_live(NPC) || !is_live(TARGET)) return;
    const int roll = ROLLSTEP(SKILLVALUE(NPC, SKILL_CONVERSATION));
    const auto& rumours = story_hooks().CREATERUMORLIST;
    // No list is made when the roll is 10 or less or the hook is unset, and the plain small talk
    // below is used instead.
    SATT* list = roll > 10 && rumours ? rumours(GB, nullptr, TARGET) : nullptr;
    if (list) {
        DIALOGMSG(REPLACEHASH(MSGSTRING("NPCCHAT_Good"), PILOTNAME(NPC)) + " " +
                  SELECTRANDOMSATT(list)->INFO);
        // The list belongs to this function. It is freed only after the message is built, because
        // the chosen rumour is an entry of it.
        DISPOSESATT(list);
    } else {
        DIALOGMSG(
            REPLACEHASH(I18N_MSGSTRING("NPCCHAT", "Okay"), PILOTNAME(NPC), PILOTNAME(TARGET)));
    }
}

} // namespace zk
