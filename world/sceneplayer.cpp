/*
 * Plays one scene from deployment to clean-up. DEPLOYJJANG finds or makes a map and moves the
 * party and the scene's contents onto its board, the combat or tactics loop runs, and DELINKJJANG
 * takes the board apart again, with optional pillaging and the rescue of fallen party members
 * first. Gears are moved between PCFORCES, the scene's INVCOM and the board's MEKS, not copied, so
 * a gear has to be delinked from one list before it enters the next. The team stored on a gear,
 * together with its kind and pilot name, decides where it goes afterwards.
 */
#include "world/sceneplayer.h"

#include "core/ascii.h"
#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/gearkinds.h"
#include "rules/legality.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "world/combatloop.h"
#include "world/deploy.h"
#include "world/playservices.h"
#include "world/randmap.h"
#include "world/repairpoints.h"
#include "world/teams.h"

#include <algorithm>
#include <vector>

namespace zk {

namespace {

// Bounds every walk over a list that came from a saved game: a longer list is broken.
constexpr int MAX_LIST_WALK = 1 << 16;
constexpr int SKILL_MEDICINE = 16;
constexpr int REP_HEROIC = 6;

int team_of(const GEAR* m) {
    return NATTVALUE(m, NAG_LOCATION, NAS_TEAM);
}
void set_team(GEAR* m, int team) {
    SETNATT(m, NAG_LOCATION, NAS_TEAM, team);
}
bool is_lancemate_char(const GEAR* m) {
    return NATTVALUE(m, NAG_CHARDESCRIPTION, NAS_CHARTYPE) == NAV_CTLANCEMATE;
}
bool scene_type_has(const GEAR* scene, const char* word) {
    return is_live(scene) && ASTRINGHASBSTRING(GEARSATTVALUE(scene, "TYPE"), word);
}
void debug_line(const std::string& line) {
    if (is_debug_build()) ERRORMESSAGE_FORK(line);
}
// The gear must already be out of its old list, because its NEXT is overwritten here. Repeated
// calls build the list in reverse order.
void push_head(GEAR*& list, GEAR* g) {
    g->PARENT = nullptr;
    g->NEXT = list;
    list = g;
}
void free_gear(GEAR*& g) {
    // DISPOSEGEAR frees a whole sibling list, so the link is cut first to limit it to this one
    // gear.
    g->NEXT = nullptr;
    DISPOSEGEAR(g);
}

// A dynamic scene sits in its parent's inventory rather than among its components.
bool is_dynamic_scene(const GEAR* scene) {
    if (!is_live(scene) || !scene->PARENT) return false;
    int walked = 0;
    for (const GEAR* g = scene->PARENT->INVCOM; g && walked < MAX_LIST_WALK; g = g->NEXT, ++walked)
        if (g == scene) return true;
    return false;
}

// Only a scene named in its own data keeps a frozen map: a nameless encounter would
// share the generic name of its scene number with every later one.
bool has_own_name(const GEAR* scene) {
    return !GEARSATTVALUE(scene, "NAME").empty();
}

// Whether FIND is anywhere in the tree under LIST.
bool in_tree(GEAR* list, const GEAR* find) {
    // An explicit stack replaces recursion, so a deeply nested tree cannot exhaust the call stack.
    // Once a bound is passed the answer is false, the same as for a gear that is not there; an
    // empty list gives false too.
    std::vector<GEAR*> todo{list};
    int walked = 0;
    while (!todo.empty()) {
        GEAR* g = todo.back();
        todo.pop_back();
        for (; g; g = g->NEXT) {
            if (g == find) return true;
            if (++walked >= 4 * MAX_LIST_WALK) return false;
            if (g->SUBCOM) todo.push_back(g->SUBCOM);
            if (g->INVCOM) todo.push_back(g->INVCOM);
            if (todo.size() > size_t(MAX_LIST_WALK)) return false;
        }
    }
    return false;
}

void pillage_msg(const std::string& key, const std::string& arg = "") {
    if (CHEAT_PRINT_DOPILLAGE) DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("DoPillaging", key), arg));
}

// NAG_LOCATION includes the team, so a gear returning to the party forgets its side.
// PREPAREPCFORCES assigns it anew at the next deployment, from the lancemate mark on characters.
void strip_board_state(GEAR* m) {
    STRIPNATT(m, NAG_LOCATION);
    STRIPNATT(m, NAG_VISIBILITY);
    STRIPNATT(m, NAG_ACTION);
    STRIPNATT(m, NAG_EPISODEDATA);
}

} // namespace

void PREPAREPCFORCES(int SCALE, GEAR*& PCFORCES) {
    int walked = 0;
    for (GEAR* g = PCFORCES; g && walked < MAX_LIST_WALK; g = g->NEXT, ++walked)
        if (is_live(g)) set_team(g, is_lancemate_char(g) ? NAV_LANCEMATETEAM : NAV_DEFPLAYERTEAM);
    walked = 0;
    GEAR* next = nullptr;
    for (GEAR* pilot = PCFORCES; pilot && walked < MAX_LIST_WALK; pilot = next, ++walked) {
        next = pilot->NEXT;
        // Characters already at the map's scale or above need no mecha. For the others, a mecha
        // that is too large for the map or cannot move is left unboarded and the pilot stays in
        // the list on foot.
        if (!is_live(pilot) || pilot->G != GG_CHARACTER || pilot->SCALE >= SCALE) continue;
        GEAR* mek = FINDPILOTSMECHA(PCFORCES, pilot);
        if (!is_live(mek) || mek->SCALE > SCALE || !HASATLEASTONEVALIDMOVEMODE(mek)) continue;
        DELINKGEAR(PCFORCES, pilot);
        if (is_lancemate_char(pilot)) set_team(mek, NAV_LANCEMATETEAM);
        // A pilot who could not board goes back to the front of the list, behind the walk, and so
        // is not tried a second time.
        if (!BOARDMECHA(mek, pilot)) push_head(PCFORCES, pilot);
    }
}

bool NONRECOVERYSCENE(GAMEBOARD* GB) {
    return !GB || !is_live(GB->SCENE) || !scene_type_has(GB->SCENE, "TOWN");
}

bool SHOULDDEPLOYLANCEMATE(GAMEBOARD* GB, GEAR* LM, GEAR* SCENE) {
    if (!is_live(LM)) return false;
    if (scene_type_has(SCENE, "WORLD") || scene_type_has(SCENE, "SOLO")) return false;
    // A lancemate may be one scale below the scene but not more: in a scene of V 2, scale 1 is let
    // in and scale 0 stays out.
    if (is_live(SCENE) && SCENE->V - 1 > LM->SCALE) return false;
    // Characters out of action sit out everywhere except in a town, where they return to play;
    // DEPLOYJJANG clears the mark when it deploys them.
    if (LM->G == GG_CHARACTER && NATTVALUE(LM, NAG_DAMAGE, NAS_OUTOFACTION) != 0 &&
        NONRECOVERYSCENE(GB))
        return false;
    return true;
}

void DEPLOYJJANG(CAMPAIGN* CAMP, GEAR* SCENE, GEAR*& PCFORCES) {
    debug_line("DeployJJang");
    if (!CAMP || CAMP->GB || !is_live(SCENE)) return;
    SETNATT(SCENE, NAG_SCENEDATA, NAS_TACTICSTURNSTART, CAMP->COMTIME);
    GAMEBOARD* gb = nullptr;
    // A stored map is preferred, then a generated one, then an empty one, so a board exists from
    // here on even if the first two give nothing.
    if (has_own_name(SCENE)) gb = UNFREEZELOCATION(GEARNAME(SCENE), CAMP->MAPS);
    if (!gb) gb = RANDOMMAP(SCENE);
    if (!gb) gb = NEWMAP();
    CAMP->GB = gb;
    gb->COMTIME = CAMP->COMTIME;
    gb->SCENE = SCENE;
    gb->SCALE = SCENE->V;

    PREPAREPCFORCES(gb->SCALE, PCFORCES);
    PC_TEAM_X = 0;
    for (int walked = 0; PCFORCES && walked < MAX_LIST_WALK; ++walked) {
        GEAR* g = PCFORCES;
        DELINKGEAR(PCFORCES, g);
        if (!is_live(g)) {
            free_gear(g);
            continue;
        }
        // Gears that do not fit are still handed to the board, only off the map. That keeps them
        // in MEKS, where DELINKJJANG finds them and returns them after the scene.
        const bool fits = GEARACTIVE(g) && g->SCALE <= gb->SCALE;
        bool on_map = false;
        if (team_of(g) == NAV_DEFPLAYERTEAM) {
            on_map = fits;
        } else if (team_of(g) == NAV_LANCEMATETEAM && fits && SHOULDDEPLOYLANCEMATE(gb, g, SCENE)) {
            on_map = true;
            SETNATT(g, NAG_DAMAGE, NAS_OUTOFACTION, 0);
        }
        DEPLOYMEK(gb, g, on_map);
    }
    GEAR* next = nullptr;
    int walked = 0;
    for (GEAR* g = SCENE->INVCOM; g && walked < MAX_LIST_WALK; g = next, ++walked) {
        next = g->NEXT;
        if (!is_live(g) || g->G < 0) continue;
        DELINKGEAR(SCENE->INVCOM, g);
        const bool character = g->G == GG_CHARACTER;
        // Non-characters of the player's team that were left in this scene, such as an unpiloted
        // mecha, stay off the map. Other gears appear if their scale fits, and characters appear
        // whatever their scale.
        const bool on_map =
            team_of(g) == NAV_DEFPLAYERTEAM ? character : (g->SCALE <= SCENE->V || character);
        DEPLOYMEK(gb, g, on_map);
    }
}

bool ISGLOBALGEAR(GEAR* NPC) {
    return NATTVALUE(NPC, NAG_PARALOCATION, NAS_ORIGINALHOME) != 0;
}

void PUTAWAYGLOBAL(GAMEBOARD* GB, GEAR*& ITEM) {
    if (!ITEM) return;
    const int32_t home = NATTVALUE(ITEM, NAG_PARALOCATION, NAS_ORIGINALHOME);
    // The home mark is used up here, so the gear no longer counts as global once it is put away. A
    // gear whose home is negative or cannot be found goes to the root of the scene tree, and
    // without a live scene it is freed.
    SETNATT(ITEM, NAG_PARALOCATION, NAS_ORIGINALHOME, 0);
    GEAR* scene = home > 0 ? FINDACTUALSCENE(GB, home) : nullptr;
    const PlayServices& s = play_services();
    if (is_live(scene)) {
        INSERTINVCOM(scene, ITEM);
        debug_line("PutAwayGlobal()");
        if (s.grabbed_gear && ISMASTERGEAR(s.grabbed_gear()) && s.CHOOSETEAM)
            s.CHOOSETEAM(ITEM, scene);
    } else if (GB && is_live(GB->SCENE)) {
        INSERTINVCOM(FINDROOT(GB->SCENE), ITEM);
    } else {
        free_gear(ITEM);
    }
}

bool SHOULDDELETEDESTROYED(GAMEBOARD* /*GB*/, GEAR* MEK) {
    return !ASTRINGHASBSTRING(GEARSATTVALUE(MEK, "TYPE"), SATT_ARTIFACT);
}

void PUTAWAYGEAR(GAMEBOARD* GB, GEAR*& MEK, GEAR*& PCFORCES) {
    if (!MEK) return;
    // A gear marked for disposal is only ever freed.
    if (!is_live(MEK) || !GB) {
        free_gear(MEK);
        return;
    }
    const bool had_d = FINDSATT(MEK->SA, "DESTROYED") != nullptr;
    const bool dynamic = !is_live(GB->SCENE) || is_dynamic_scene(GB->SCENE);
    // In a permanent scene, a party mecha with no pilot named on it stays behind in the scene. In
    // a dynamic scene, or with no scene at all, everything on the party's side goes along.
    const bool should_be_moved =
        dynamic || MEK->G == GG_CHARACTER || !GEARSATTVALUE(MEK, "PILOT").empty();
    const int team = team_of(MEK);

    if (MEK->G == GG_METATERRAIN && MEK->S == GS_METAFIRE) {
        free_gear(MEK);
        return;
    }
    bool file_away = false;
    // Destroyed gears are freed here unless they are artifacts, which go on like undamaged gears.
    // A mecha without an earlier DESTROYED mark is also kept if the setting allows it or it has a
    // custom engine, but it is filed in the scene and not returned to the party.
    if (DESTROYED(MEK) && SHOULDDELETEDESTROYED(GB, MEK)) {
        const bool keep_mecha =
            MEK->G == GG_MECHA && !had_d &&
            (CHEAT_MECHACUSTOMIZE_FREESUPPORT || !GEARSATTVALUE(MEK, "CUSTOM_ENGINE").empty());
        if (!keep_mecha) {
            free_gear(MEK);
            return;
        }
        file_away = true;
    }
    if (!file_away && team == NAV_DEFPLAYERTEAM && should_be_moved) {
        strip_board_state(MEK);
        push_head(PCFORCES, MEK);
    } else if (!file_away && team == NAV_LANCEMATETEAM && should_be_moved) {
        strip_board_state(MEK);
        // The team was just stripped, so this mark is what lets the next deployment recognise the
        // character as a lancemate.
        if (MEK->G == GG_CHARACTER)
            SETNATT(MEK, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
        push_head(PCFORCES, MEK);
    } else {
        // NAG_LOCATION is deliberately not in this group: a gear filed in its own scene keeps its
        // team for the next visit. A global gear loses it below, together with its damage, before
        // going home.
        STRIPNATT(MEK, NAG_VISIBILITY);
        STRIPNATT(MEK, NAG_ACTION);
        STRIPNATT(MEK, NAG_EPISODEDATA);
        STRIPNATT(MEK, NAG_CONDITION);
        if (!is_live(GB->SCENE)) {
            free_gear(MEK);
            return;
        }
        if (ISGLOBALGEAR(MEK)) {
            STRIPNATT(MEK, NAG_LOCATION);
            STRIPNATT(MEK, NAG_DAMAGE);
            PUTAWAYGLOBAL(GB, MEK);
        } else {
            INSERTINVCOM(GB->SCENE, MEK);
        }
    }
    if (MEK && had_d) {
        REMOVESATT(MEK->SA, FINDSATT(MEK->SA, "DESTROYED"));
        PURGESATT(MEK->SA);
    }
}

void PREPAREPCFORDELINK(GAMEBOARD* GB) {
    if (!GB || scene_type_has(GB->SCENE, "NORESCUE")) return;
    auto pc_side = [](const GEAR* m) {
        return is_live(m) && (team_of(m) == NAV_DEFPLAYERTEAM || team_of(m) == NAV_LANCEMATETEAM);
    };
    int walked = 0;
    for (GEAR* m = GB->MEKS; m && walked < MAX_LIST_WALK; m = m->NEXT, ++walked) {
        if (!pc_side(m) || m->G != GG_MECHA) continue;
        // Pilots come out first so that the rescue below treats them as gears of their own.
        // Appending them at the end of MEKS keeps the current walk valid; when it reaches them, it
        // skips them as non-mecha.
        for (int n = 0; n < MAX_LIST_WALK; ++n) {
            GEAR* p = EXTRACTPILOT(m);
            if (!p) break;
            APPENDGEAR(GB->MEKS, p);
        }
    }
    const bool has_medicine = TEAMHASSKILL(GB, NAV_DEFPLAYERTEAM, SKILL_MEDICINE);
    walked = 0;
    for (GEAR* m = GB->MEKS; m && walked < MAX_LIST_WALK; m = m->NEXT, ++walked) {
        if (!pc_side(m) || !DESTROYED(m)) continue;
        const bool player = team_of(m) == NAV_DEFPLAYERTEAM;
        const bool character = m->G == GG_CHARACTER;
        for (int k = 1; k <= NUMSKILL; ++k) {
            if (SKILLMAN[k].USAGE != USAGE_REPAIR || TOTALREPAIRABLEDAMAGE(m, k) <= 0) continue;
            const bool skilled = TEAMHASSKILL(GB, NAV_DEFPLAYERTEAM, k);
            int32_t rp = 0;
            // A player character gets exactly the points it needs, with or without a skilled team.
            // A mecha or a lancemate depends on team skill: a roll step of 14 gives a mecha 70
            // points and a lancemate 4, and an unskilled team gives none.
            if (m->G == GG_MECHA) {
                if (skilled) rp = int32_t{ROLLSTEP(TEAMSKILL(GB, NAV_DEFPLAYERTEAM, k))} * 5;
            } else if (player) {
                rp = TOTALREPAIRABLEDAMAGE(m, k);
            } else if (skilled) {
                rp = std::max(0, ROLLSTEP(TEAMSKILL(GB, NAV_DEFPLAYERTEAM, k)) - 10);
            }
            APPLYREPAIRPOINTS(m, k, rp);
            if (character) SETNATT(m, NAG_DAMAGE, NAS_OUTOFACTION, 1);
        }
        if (!character) continue;
        if (player) {
            ADDNATT(m, NAG_DAMAGE, NAS_RESURRECTIONS, 1);
            const int medic =
                has_medicine ? ROLLSTEP(TEAMSKILL(GB, NAV_DEFPLAYERTEAM, SKILL_MEDICINE)) : 0;
            // With no heroic ranks, a medic step below 20 lets the first rescue pass and injures
            // from the second on; a step of 20 to 39 delays that to the third.
            if (NATTVALUE(m, NAG_DAMAGE, NAS_RESURRECTIONS) >
                NATTVALUE(m, NAG_CHARDESCRIPTION, NAS_HEROIC) + medic / 20 + 1)
                APPLYPERMINANTINJURY(m);
            ADDREPUTATION(m, REP_HEROIC, -10);
            ADDMORALEDMG(m, 100);
        }
        // A gear that the points could not bring back to activity keeps its status effects and
        // gets no rescue message.
        if (!GEARACTIVE(m)) continue;
        STRIPNATT(m, NAG_STATUSEFFECT);
        const std::string name = GEARNAME(LOCATEPILOT(m));
        if (!player) {
            DIALOGMSG(REPLACEHASH(MSGSTRING("DJ_OUTOFACTION"), name));
        } else if (CHEAT_ROGUELIKE_DEATH) {
            DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("PreparePCForDelink", "Died"), name));
            // The gear is only marked, so the walk can still read its NEXT; PUTAWAYGEAR frees it
            // later.
            MARK_GG_DISPOSEGEAR(m);
        } else {
            DIALOGMSG(REPLACEHASH(MSGSTRING("DJ_PCRESCUED"), name));
        }
    }
    walked = 0;
    for (GEAR* m = GB->MEKS; m && walked < MAX_LIST_WALK; m = m->NEXT, ++walked) {
        if (!pc_side(m) || m->G != GG_MECHA) continue;
        // This runs after the rescues because it depends on who survived. A name left on a mecha
        // with no surviving pilot would make PUTAWAYGEAR bring that mecha along as if it were
        // piloted, so the name is emptied.
        const std::string pilot = GEARSATTVALUE(m, "PILOT");
        if (pilot.empty()) continue;
        bool found = false;
        int w = 0;
        for (GEAR* p = GB->MEKS; p && !found && w < MAX_LIST_WALK; p = p->NEXT, ++w)
            found = is_live(p) && p->G == GG_CHARACTER && NOTDESTROYED(p) &&
                    equal_nocase(PILOTNAME_ORG(p), pilot);
        if (!found) SETSATT(m, "PILOT <>");
    }
}

void DOPILLAGING(GAMEBOARD* GB) {
    if (!GB) return;
    const PlayServices& s = play_services();
    GEAR* pc = s.GG_LOCATEPC ? s.GG_LOCATEPC(GB) : nullptr;
    if (scene_type_has(GB->SCENE, "NOPILLAGE")) {
        pillage_msg("PillagingIsProhibited");
        return;
    }
    if (!is_live(pc) || !ONTHEMAP(pc)) {
        pillage_msg("NotTragetedForPillage");
        return;
    }
    int64_t cash = 0;
    int walked = 0;
    for (GEAR* m = GB->MEKS; m && walked < MAX_LIST_WALK; m = m->NEXT, ++walked) {
        if (!is_live(m) || !ISMASTERGEAR(m) || !ONTHEMAP(m) || GEAROPERATIONAL(m)) continue;
        const int32_t got = s.SHAKEDOWN ? s.SHAKEDOWN(GB, m, 1, 1) : 0;
        cash += got;
        pillage_msg("YouGotMoney", std::to_string(got));
    }
    // The sum is kept in 64 bits and limited once, after all the bodies were searched. It is
    // credited to the pilot at the end, and only if positive.
    cash = std::clamp<int64_t>(cash, INT32_MIN, INT32_MAX);
    GEAR* next = nullptr;
    walked = 0;
    for (GEAR* m = GB->MEKS; m && walked < MAX_LIST_WALK; m = next, ++walked) {
        next = m->NEXT;
        // Only loose, undestroyed items lying on the map are taken, and only those that may
        // legally be carried by pc; the rest stay on the board.
        if (!is_live(m) || m == pc || DESTROYED(m) || m->G <= 0 || ISMASTERGEAR(m) ||
            !ONTHEMAP(m) || !ISLEGALSLOT(pc, m))
            continue;
        DELINKGEAR(GB->MEKS, m);
        STRIPNATT(m, NAG_LOCATION);
        INSERTINVCOM(pc, m);
        pillage_msg("YouGotItem", GEARNAME(m));
        const int32_t nid = NATTVALUE(m, NAG_NARRATIVE, NAS_NID);
        // An item with narrative number 12 sets the trigger GET12, so a story can react to the
        // pickup.
        if (nid != 0) SETTRIGGER(GB, "GET" + std::to_string(nid));
    }
    if (cash > 0) ADDNATT(LOCATEPILOT(pc), NAG_EXPERIENCE, NAS_CREDITS, cash);
}

GEAR* DELINKJJANG(GAMEBOARD* GB) {
    if (!GB) return nullptr;
    debug_line("DelinkJJang");
    DELETEOBSOLETETEAMS(GB);
    debug_line("Team update complete.");
    if (PILLAGE_ON) {
        // Pillaging comes before the rescue and clean-up, while fallen gears and loose items are
        // still on the board.
        if (is_dynamic_scene(GB->SCENE) && ISSAFEAREA(GB))
            DOPILLAGING(GB);
        else if (CHEAT_PRINT_DOPILLAGE)
            DIALOGMSG(I18N_MSGSTRING("DelinkJJang", "DontPillaging"));
    }
    PREPAREPCFORDELINK(GB);
    GEAR* forces = nullptr;
    while (GB->MEKS) {
        GEAR* g = GB->MEKS;
        DELINKGEAR(GB->MEKS, g);
        if (is_live(g) && (g->G == GG_MECHA || g->G == GG_MODULE)) {
            // Pilots can still be aboard here, for example when NORESCUE skipped the earlier
            // extraction. They are put away before their machine, since freeing a wreck with a
            // pilot inside would lose the pilot too.
            for (int n = 0; n < MAX_LIST_WALK; ++n) {
                GEAR* p = EXTRACTPILOT(g);
                if (!p) break;
                PUTAWAYGEAR(GB, p, forces);
            }
        }
        PUTAWAYGEAR(GB, g, forces);
    }
    const PlayServices& s = play_services();
    if (DEBUG_GRABBED_GEAR) {
        debug_line("DelinkJJang()");
        ERRORMESSAGE_FORK("DEBUG_MESSAGE: DelinkJJang() Grabbed_Gear, set NIL");
    }
    if (!DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_CHANGE_SCENE && s.clear_grabbed_gear)
        s.clear_grabbed_gear();
    return forces;
}

int16_t SCENEPLAYER(CAMPAIGN* CAMP, GEAR* SCENE, GEAR*& PCFORCES, bool RESTOREMODE) {
    if (!CAMP || !is_live(SCENE)) return 0;
    DEPLOYJJANG(CAMP, SCENE, PCFORCES);
    GAMEBOARD* gb = CAMP->GB;
    if (!gb) return 0;
    const PlayServices& s = play_services();
    // Without a player character there is nothing to mark or save; the scene still plays.
    GEAR* pc = s.GG_LOCATEPC ? s.GG_LOCATEPC(gb) : nullptr;
    if (is_live(pc)) {
        // The label tells two kinds of save apart. TRUE is written just before the save at the
        // start of a scene and FALSE right after it, so a restored game carrying TRUE begins the
        // scene normally, while one saved later resumes it.
        if (RESTOREMODE) {
            std::string autosave = GEARSATTVALUE(pc, SATT_AUTOSAVE_LABEL);
            if (EXTRACTTF(autosave)) RESTOREMODE = false;
        } else if (DOAUTOSAVE) {
            SETSATT(pc, std::string(SATT_AUTOSAVE_LABEL) + " <TRUE>");
            if (s.PCSAVECAMPAIGN) s.PCSAVECAMPAIGN(CAMP, pc, false);
        }
        SETSATT(pc, std::string(SATT_AUTOSAVE_LABEL) + " <FALSE>");
    }
    if (GfxFrontEnd* g = gfx_frontend()) g->INITMAPDISPLAY(gb, pc);
    const int16_t outcome = USETACTICSMODE && gb->SCALE == 2 ? TACTICSMAIN(CAMP, RESTOREMODE)
                                                             : COMBATMAIN(CAMP, RESTOREMODE);
    // DEPLOYJJANG emptied PCFORCES onto the board; it is now refilled with the gears that leave
    // the scene with the party.
    PCFORCES = DELINKJJANG(gb);
    CAMP->COMTIME = gb->COMTIME;
    if (GfxFrontEnd* g = gfx_frontend()) g->FINALIZEMAPDISPLAY();
    // The search compares pointers, so the scene is not read until it is found in the campaign's
    // tree. Freezing needs the scene and the board, hence it comes before both are let go.
    // Clearing the pointer keeps the campaign's own scene out of DISPOSEMAP.
    if (gb->SCENE && in_tree(CAMP->SOURCE, gb->SCENE)) {
        if (has_own_name(gb->SCENE)) FREEZELOCATION(GEARNAME(gb->SCENE), gb, CAMP->MAPS);
        gb->SCENE = nullptr;
    }
    DISPOSEMAP(CAMP->GB);
    return outcome;
}

} // namespace zk
