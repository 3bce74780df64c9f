/*
 * Carries out the mecha commands beyond plain moving and fighting: stepping through move modes,
 * changing form, shedding parts, ejecting the pilots and resting. Forms and purge modes are read
 * from numbered text attributes on the mecha and its parts, and their wait values say both whether
 * a change is offered and how long it takes. The USER routines show a menu and call the matching
 * DO routine, which walks the tree of parts and then charges the time. Parts that come off are
 * relinked next to the root gear, so a walk must fetch its next gear before it handles the current
 * one.
 */
#include "game/transform.h"

#include "core/ascii.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "game/pcredraw.h"
#include "game/playerturn.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "world/combatglue.h"
#include "world/deploy.h"
#include "world/movecost.h"
#include "world/moveexec.h"
#include "world/teams.h"

#include <cstdlib>
#include <string>

namespace zk {

namespace {

// Form and mode counts come from data files; no design has more than this.
constexpr int MAX_FORMS = 100;

// The cap bounds the loops that build a label for each number: a count of 250 in the data is
// treated as 100.
int count_of(GEAR* MEK, const char* label) {
    const int n = SATTVALUETOINT(MEK->SA, label);
    return n > MAX_FORMS ? MAX_FORMS : n;
}

// The wait belongs to a direction: 1 to 2 is read from TRANSFORM_WAIT_1_2 and 2 to 1 from
// TRANSFORM_WAIT_2_1, so a change may exist one way and not back.
int transform_wait(GEAR* MEK, int from, int to) {
    return SATTVALUETOINT(MEK->SA,
                          "TRANSFORM_WAIT_" + std::to_string(from) + "_" + std::to_string(to));
}

int separate_wait(GEAR* MEK, int mode) {
    return SATTVALUETOINT(MEK->SA, "SEPARATE_WAIT_" + std::to_string(mode));
}

// A change the player may pick: on the map only those with a positive wait, in the
// workshop also those whose wait is negative.
bool change_offered(int wait, bool fieldhq_mode) {
    return wait != 0 && (fieldhq_mode || wait > 0);
}

// Parts that take no part in transforming pass at once, even when destroyed. A transforming part
// must be intact, hold a good enough converter and carry nothing that would block the change.
bool single_part_passes(GEAR* part) {
    if (SATTVALUETOINT(part->SA, "TRANSFORMABLE") <= 0) return true;
    if (DESTROYED(part)) return false;
    GEAR* conv = nullptr;
    // Takes the first live converter among the part's direct components; a second one is not
    // considered if the first falls short.
    for (GEAR* c = part->SUBCOM; c && !conv; c = c->NEXT)
        if (is_live(c) && c->G == GG_SUPPORT && c->S == GS_CONVEQP) conv = c;
    // The converter needs at least the part's V and a tenth of its mass. For a part of mass 95, a
    // converter of 10 passes (100 against 95) and one of 9 fails (90). The product is taken in 64
    // bits so it cannot overflow.
    if (!conv || DESTROYED(conv) || conv->V < part->V ||
        int64_t{GEARMASS(conv)} * 10 < GEARMASS(part))
        return false;
    const std::string receptacle = GEARSATTVALUE(part, "SHIELD_RECEPTACLE");
    // Worn armour must be of the conversion kind. A shield must name a plug equal to the part's
    // receptacle, letter case aside; a shield without a plug blocks the change even if the
    // receptacle is empty too.
    for (GEAR* i = part->INVCOM; i; i = i->NEXT) {
        if (!is_live(i)) continue;
        if (i->G == GG_EXARMOR && i->S != GS_CONVERSION) return false;
        if (i->G == GG_SHIELD) {
            const std::string plug = GEARSATTVALUE(i, "SHIELD_PLUG");
            if (plug.empty() || !equal_nocase(plug, receptacle)) return false;
        }
    }
    return true;
}

// Components of cockpits and inventories are never looked at.
bool parts_pass(GEAR* list) {
    for (GEAR* g = list; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        if (!single_part_passes(g)) return false;
        // One failing part at any depth fails the whole mecha.
        if (g->G != GG_COCKPIT && !parts_pass(g->SUBCOM)) return false;
    }
    return true;
}

// Moves a part off its mecha to lie beside it: right after the root in the root's own
// list (the board's gear list when the mecha is on the board). Off the map it goes to
// the player, whose workshop the change happens in.
void drop_beside_root(GEAR* root, GEAR* part) {
    GEAR* parent = part->PARENT;
    // The part must have a parent. The conditional picks the list head itself and not a copy, so
    // unlinking the first gear updates the parent's own pointer.
    DELINKGEAR(ISFOUNDALONGTRACK(parent->SUBCOM, part) ? parent->SUBCOM : parent->INVCOM, part);
    SETNATT(part, NAG_LOCATION, NAS_X, NATTVALUE(root, NAG_LOCATION, NAS_X));
    SETNATT(part, NAG_LOCATION, NAS_Y, NATTVALUE(root, NAG_LOCATION, NAS_Y));
    if (!ONTHEMAP(root)) SETNATT(part, NAG_LOCATION, NAS_TEAM, NAV_DEFPLAYERTEAM);
    // Each part goes directly after the root, so parts dropped one after another end in reverse
    // order: A then B gives root, B, A.
    part->PARENT = root->PARENT;
    part->NEXT = root->NEXT;
    root->NEXT = part;
}

// Changes one gear to the form; true when it fell off the mecha.
bool change_gear(GEAR* root, GEAR* g, int form) {
    const std::string value = GEARSATTVALUE(g, "TRANSFORM_GS_" + std::to_string(form));
    // A gear with no entry for this form stays as it is, including its recorded current form.
    if (value.empty()) return false;
    const int s = SATTVALUETOINT(g->SA, "TRANSFORM_GS_" + std::to_string(form));
    // A negative value marks a part that does not exist in the new form and is shed.
    if (s < 0) {
        if (!g->PARENT) return false; // the mecha itself never falls off itself
        drop_beside_root(root, g);
        // A part shed in battle stays with its owner's side.
        if (ONTHEMAP(root))
            SETNATT(g, NAG_LOCATION, NAS_TEAM, NATTVALUE(root, NAG_LOCATION, NAS_TEAM));
        return true;
    }
    SETSATT(g, "TRANSFORM_CURRENT <" + std::to_string(form) + ">");
    g->S = static_cast<int16_t>(s > 9 ? 8 : s);
    return false;
}

void change_parts(GEAR* root, GEAR* list, int form) {
    for (GEAR* g = list; g;) {
        GEAR* next = g->NEXT; // the gear may leave this list
        // A part that fell off is not entered, so its components keep their old form. A cockpit
        // may change itself, but its components are left alone.
        if (is_live(g) && !change_gear(root, g, form) && g->G != GG_COCKPIT)
            change_parts(root, g->SUBCOM, form);
        g = next;
    }
}

void purge_parts(GEAR* root, GEAR* list, const std::string& tag) {
    for (GEAR* g = list; g;) {
        GEAR* next = g->NEXT;
        if (is_live(g)) {
            // A tagged part leaves whole, with whatever it holds. The search goes on inside
            // untagged ones, in inventories too, and skips just the components of cockpits.
            if (!GEARSATTVALUE(g, tag).empty()) {
                drop_beside_root(root, g);
            } else {
                if (g->G != GG_COCKPIT) purge_parts(root, g->SUBCOM, tag);
                purge_parts(root, g->INVCOM, tag);
            }
        }
        g = next;
    }
}

// The form and purge menus lie on the right of the map; the text builds use the
// plain menu zones.
RPGMENU* right_menu() {
    const bool text = text_frontend() != nullptr;
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                                  Area(text ? ZONE_MENU2 : ZONE_MENU2RIGHT));
    ATTACHMENUDESC(menu, Area(text ? ZONE_MENU1 : ZONE_MENU1RIGHT));
    return menu;
}

int32_t run_right_menu(RPGMENU* menu, GEAR* MEK) {
    // The redraw routine takes no arguments and is given the mecha through this global. The menu
    // is freed here, so callers must not use it afterwards.
    PCACTIONRD_PC = MEK;
    const int32_t n = SELECTMENU(menu, pc_redraw(TRANSFORMATIONREDRAW));
    DISPOSERPGMENU(menu);
    if (text_frontend()) CLRZONE(Area(ZONE_MENU));
    return n;
}

} // namespace

void SHIFTGEARS(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK) || !GB) return;
    const int m = static_cast<int>(NATTVALUE(MEK, NAG_ACTION, NAS_MOVEMODE));
    // The mode after m, wrapped into 1 to 4: 1 gives 2, 4 gives 1, and 0 gives 1. The second
    // addition keeps a negative stored mode in range.
    int c = ((m % 4) + 4) % 4 + 1;
    // At most one round of the four modes: a stored mode outside 1..4 never comes back.
    for (int tries = 1; c != m && BASEMOVERATE(MEK, c) <= 0; ++tries)
        c = tries < 4 ? c % 4 + 1 : m;
    SETNATT(MEK, NAG_ACTION, NAS_MOVEMODE, c);
    // Stops the mecha under its new mode. The call time is written after this, so the next clock
    // tick stands whatever PREPACTION stored.
    PREPACTION(GB, MEK, NAV_STOP);
    SETNATT(MEK, NAG_ACTION, NAS_CALLTIME, int64_t{GB->COMTIME} + 1);
}

// Needs both a current form from which some change is offered and a set of parts that all pass.
// The cheap search through the waits comes first, so the tree is not walked when there is nowhere
// to change to.
bool CHECKCONVERSIONSYSTEM(GEAR* MEK, bool FIELDHQ_MODE) {
    if (!is_live(MEK)) return false;
    const int n = count_of(MEK, "TRANSFORMABLE");
    const int old = SATTVALUETOINT(MEK->SA, "TRANSFORM_CURRENT");
    if (n < 1 || old < 1) return false;
    bool possible = false;
    for (int t = 1; t <= n && !possible; ++t)
        possible = change_offered(transform_wait(MEK, old, t), FIELDHQ_MODE);
    return possible && parts_pass(MEK->SUBCOM);
}

// Does not repeat the test of the parts, so a caller that wants it must run CHECKCONVERSIONSYSTEM
// first. Unknown forms and the present one are ignored and cost no time.
void DOTRANSFORMATION(GAMEBOARD* GB, GEAR* MEK, int16_t NEWFORM) {
    if (!is_live(MEK)) return;
    const int n = count_of(MEK, "TRANSFORMABLE");
    const int old = SATTVALUETOINT(MEK->SA, "TRANSFORM_CURRENT");
    if (n < 1 || NEWFORM < 1 || NEWFORM > n || NEWFORM == old) return;
    // A negative wait marks a change for the workshop; its size is still the time taken, so -30
    // and 30 both cost 30.
    const int wait = std::abs(transform_wait(MEK, old, NEWFORM));
    // A form drawn with no picture of its own keeps the one it has.
    const std::string sprite =
        GEARSATTVALUE(MEK, "TRANSFORM_SDL_SPRITE_" + std::to_string(NEWFORM));
    if (!sprite.empty()) SETSATT(MEK, "SDL_SPRITE <" + sprite + ">");
    GEAR* root = FINDROOT(MEK);
    // The mecha itself is changed first, then its components downwards. Its own entry for the form
    // is what updates TRANSFORM_CURRENT, the value later checks start from.
    change_gear(root, MEK, NEWFORM);
    change_parts(root, MEK->SUBCOM, NEWFORM);
    WAITAMINUTE(GB, MEK, wait);
}

void USERTRANSFORMATION(GAMEBOARD* GB, GEAR* MEK, bool FIELDHQ_MODE) {
    if (!is_live(MEK)) return;
    const int n = count_of(MEK, "TRANSFORMABLE");
    const int old = SATTVALUETOINT(MEK->SA, "TRANSFORM_CURRENT");
    if (n < 1 || old < 1) return;
    const auto msg = [](const char* key) { return I18N_MSGSTRING("Transformation", key); };
    DIALOGMSG(msg("Select Form"));
    if (!CHECKCONVERSIONSYSTEM(MEK, FIELDHQ_MODE)) return DIALOGMSG(msg("Can not transform"));
    RPGMENU* menu = right_menu();
    for (int t = 1; t <= n; ++t)
        if (t == old || change_offered(transform_wait(MEK, old, t), FIELDHQ_MODE))
            ADDRPGMENUITEM(menu, GEARSATTVALUE(MEK, "TRANSFORM_NAME_" + std::to_string(t)), t);
    ADDRPGMENUITEM(menu, msg("Cancel"), -1);
    // The present form is listed so the menu can open on it. Confirming it reaches
    // DOTRANSFORMATION, which returns without a change or a wait.
    SETITEMBYVALUE(menu, old);
    const int32_t f = run_right_menu(menu, MEK);
    if (f >= 1 && f <= n && old <= n) {
        DIALOGMSG(GEARSATTVALUE(MEK, "TRANSFORM_NAME_" + std::to_string(f)));
        DOTRANSFORMATION(GB, MEK, static_cast<int16_t>(f));
    } else {
        DIALOGMSG(msg("Cancelled"));
    }
}

void DOPURGEPARTS(GAMEBOARD* GB, GEAR* MEK, int16_t SELECTMODE) {
    if (!is_live(MEK)) return;
    const int m = count_of(MEK, "SEPARABLE");
    if (m < 1 || SELECTMODE < 1 || SELECTMODE > m) return;
    // Zero is a valid wait here and means a purge that takes no time; a negative one rules the
    // mode out. For changes of form zero means not possible, so the two tests cannot be swapped.
    const int wait = separate_wait(MEK, SELECTMODE);
    if (wait < 0) return;
    purge_parts(FINDROOT(MEK), MEK->SUBCOM, "SEPARATE_" + std::to_string(SELECTMODE));
    WAITAMINUTE(GB, MEK, wait);
}

void USERPURGEPARTS(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK)) return;
    const int m = count_of(MEK, "SEPARABLE");
    if (m < 1) return;
    const auto msg = [](const char* key) { return I18N_MSGSTRING("PurgeParts", key); };
    DIALOGMSG(msg("Select Mode"));
    RPGMENU* menu = right_menu();
    for (int k = 1; k <= m; ++k)
        if (separate_wait(MEK, k) >= 0)
            ADDRPGMENUITEM(menu, GEARSATTVALUE(MEK, "SEPARATE_NAME_" + std::to_string(k)), k);
    ADDRPGMENUITEM(menu, msg("Cancel"), -1);
    // Opens on Cancel, so confirming at once sheds nothing.
    SETITEMBYVALUE(menu, -1);
    const int32_t k = run_right_menu(menu, MEK);
    if (k >= 1 && k <= m && separate_wait(MEK, k) >= 0) {
        DIALOGMSG(GEARSATTVALUE(MEK, "SEPARATE_NAME_" + std::to_string(k)));
        DOPURGEPARTS(GB, MEK, static_cast<int16_t>(k));
    } else {
        DIALOGMSG(msg("Cancelled"));
    }
}

void DOEJECTION(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK) || MEK->G != GG_MECHA || !GB) return;
    DIALOGMSG(MSGSTRING("EJECT_Prompt"));
    RPGMENU* menu = CREATERPGMENU(TEAMCOLOR(GB, MEK), ColourName::STDWHITE, Area(ZONE_MENU2));
    ADDRPGMENUITEM(menu, MSGSTRING("EJECT_Yes"), 1);
    ADDRPGMENUITEM(menu, MSGSTRING("EJECT_No"), -1);
    SETITEMBYVALUE(menu, -1);
    const int32_t answer = SELECTMENU(menu, pc_redraw(MENUCONTROLREDRAW));
    DISPOSERPGMENU(menu);
    if (answer != 1) return;
    // Read before anything changes, because the mecha may be made neutral below while the triggers
    // and pilots need the side it had.
    const int64_t team = NATTVALUE(MEK, NAG_LOCATION, NAS_TEAM);
    SETTRIGGER(GB, TRIGGER_NUMBEROFUNITS + std::to_string(team));
    SETTRIGGER(GB,
               TRIGGER_UNITELIMINATED2 + std::to_string(NATTVALUE(MEK, NAG_EPISODEDATA, NAS_UID)));
    const int x = static_cast<int>(NATTVALUE(MEK, NAG_LOCATION, NAS_X));
    const int y = static_cast<int>(NATTVALUE(MEK, NAG_LOCATION, NAS_Y));
    const bool safe = ISSAFEAREA(GB);
    // Repeats until no pilot is left, so a mecha with several crew members is emptied completely.
    while (GEAR* pilot = EXTRACTPILOT(MEK)) {
        DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("EJECT_Message"), PILOTNAME(pilot), GEARNAME(MEK)));
        // A pilot who never had a side of its own leaves with the mecha's.
        if (NATTVALUE(pilot, NAG_LOCATION, NAS_TEAM) == 0)
            SETNATT(pilot, NAG_LOCATION, NAS_TEAM, team);
        // The pilot appears on the mecha's own tile if the area allows it and the tile is not
        // blocked for that pilot. Otherwise no coordinates are set here and DEPLOYMEK gets false.
        if (safe && !ISBLOCKED(pilot, GB, x, y)) {
            SETNATT(pilot, NAG_LOCATION, NAS_X, x);
            SETNATT(pilot, NAG_LOCATION, NAS_Y, y);
            DEPLOYMEK(GB, pilot, true);
        } else {
            DEPLOYMEK(GB, pilot, false);
        }
    }
    // Where ISSAFEAREA holds, the mecha keeps its side and just loses its pilot's name. Elsewhere
    // it goes over to the neutral side.
    if (safe)
        SETSATT(MEK, "PILOT <>");
    else
        SETNATT(MEK, NAG_LOCATION, NAS_TEAM, NAV_DEFNEUTRALTEAM);
}

void DOREST(GAMEBOARD* GB, GEAR* MEK) {
    if (!is_live(MEK) || !GB) return;
    GEAR* pilot = LOCATEPILOT(MEK);
    // Hunger is tested before the place, so a starving pilot hears about food anywhere. A hunger
    // equal to the limit still allows rest, and so does a mecha without a pilot.
    if (pilot && NATTVALUE(pilot, NAG_CONDITION, NAS_HUNGER) > HUNGER_PENALTY_STARTS) {
        DIALOGMSG(MSGSTRING("REST_TooHungry"));
    } else if (ISSAFEAREA(GB)) {
        DIALOGMSG(MSGSTRING("REST_OK"));
        // Lets one hour of game time pass before the mecha's own next action is put off by 1.
        QUICKTIME(GB, AP_HOUR);
        WAITAMINUTE(GB, MEK, 1);
    } else {
        DIALOGMSG(MSGSTRING("REST_NotHere"));
    }
}

} // namespace zk
