/*
 * Runs the actions a player starts by picking a usable skill, along with the playing of
 * instruments over several turns and the forced insertion of a plot. The skill menu hands the
 * chosen skill to its handler by usage code. Repair and clue searches ask for a spot first, while
 * pickpocketing and animal domination look for a target next to the pilot and ask only when
 * several qualify. Those two charge mental strain and waiting time once an attempt is made, but
 * nothing when they stop earlier. Performing merely starts a continuous action, whose state is
 * kept in the performer's location attributes and used up one performance at a time.
 */
#include "game/skillactions.h"

#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "game/charcreate.h"
#include "game/itemops.h"
#include "game/menugear.h"
#include "game/pcredraw.h"
#include "game/pickup.h"
#include "game/playerturn.h"
#include "game/talk.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/damageapply.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "story/conversation.h"
#include "story/interpreter.h"
#include "story/plots.h"
#include "story/reaction.h"
#include "story/storydefs.h"
#include "story/values.h"
#include "world/deploy.h"
#include "world/moveexec.h"
#include "world/repairpoints.h"
#include "world/robotics.h"
#include "world/skilluse.h"
#include "world/spots.h"
#include "world/teams.h"

#include <cstdlib>
#include <string>

namespace zk {

namespace {

constexpr int16_t NAS_DOMINATEANIMAL = 40;
// Slot under NAG_PERSONAL that holds the game time up to which a robbed target without items
// counts as empty.
constexpr int16_t NAS_PICKPOCKETRESTOCK = 5;
// Multiplied by the trainer's Knowledge: with Knowledge 12 a newly tamed animal gains 600
// experience.
constexpr int32_t ANIMAL_TRAINER_XP = 50;
// Mental points charged for a pickpocketing or domination attempt, whether it succeeds or fails.
constexpr int ACTION_STRAIN = 5;
constexpr int16_t TRAIT_LAWFUL = 2;
constexpr int16_t TRAIT_RENOWNED = 6;

int16_t team_of(const GEAR* g) {
    return static_cast<int16_t>(NATTVALUE(g, NAG_LOCATION, NAS_TEAM));
}

// Shows the spent strain when it drained the gear.
void strain(GAMEBOARD* gb, GEAR* pc, int points) {
    // The maximum must be read before the points are spent, because the check below is given the
    // old value. A gear that is not operational counts as 0.
    const int32_t before = GEAROPERATIONAL(pc) ? GEARMAXDAMAGE(pc) : 0;
    ADDMENTALDOWN(pc, points);
    std::string msg;
    if (CHECK_DRAINMAXHP(gb, pc, before, msg)) DIALOGMSG(msg);
}

std::string named(const std::string& label, const std::string& name) {
    return REPLACEHASH(MSGSTRING(label), name);
}

// Asks for a direction after the prompt: the neighbouring spot, or the gear's own spot;
// false when the player cancels.
bool choose_spot(GEAR* pc, const char* prompt, int& x, int& y) {
    DIALOGMSG(MSGSTRING(prompt));
    const POINT p = GEARCURRENTLOCATION(pc);
    // Results 0 to 8 index the direction table; anything outside that range counts as a cancel and
    // leaves x and y untouched, so callers must not use them after false.
    const int16_t d = DIRKEY(TilePos{p.X, p.Y, p.Z}, pc_redraw(PCACTIONREDRAW));
    if (d < 0 || d > 8) {
        DIALOGMSG(I18N_MSGSTRING("pcaction", "Cancelled"));
        return false;
    }
    x = p.X + DIRKEYANGDIR[d].X;
    y = p.Y + DIRKEYANGDIR[d].Y;
    return true;
}

bool at_spot(const GEAR* g, int x, int y) {
    return NATTVALUE(g, NAG_LOCATION, NAS_X) == x && NATTVALUE(g, NAG_LOCATION, NAS_Y) == y;
}

// The target of a touch skill: the only good target next to the pilot, or, with more
// than one, the one on the spot the player points at. Nil when there is none or the
// player cancels (cancelled tells which).
template <typename Good>
GEAR* touch_target(GAMEBOARD* gb, GEAR* pilot, const char* prompt, Good good, bool& cancelled) {
    // Callers must test cancelled before the result, since a null target with cancelled false
    // means that nothing suitable was found, which gets a different message.
    cancelled = false;
    const POINT p = GEARCURRENTLOCATION(pilot);
    GEAR* target = nullptr;
    int count = 0;
    for (GEAR* m = gb->MEKS; m; m = m->NEXT) {
        if (!is_live(m) || !good(m)) continue;
        const int dx = NATTVALUE(m, NAG_LOCATION, NAS_X) - p.X;
        const int dy = NATTVALUE(m, NAG_LOCATION, NAS_Y) - p.Y;
        // Both offsets must lie between -1 and 1, so the pilot's own spot counts as well as the
        // eight around it. Height plays no part. The pilot is not excluded here, so that is up to
        // the good test.
        if (std::abs(dx) < 2 && std::abs(dy) < 2) {
            ++count;
            target = m;
        }
    }
    // No question is asked for zero or one candidate; with one, target already holds it.
    if (count <= 1) return target;
    int x = 0, y = 0;
    if (!choose_spot(pilot, prompt, x, y)) {
        cancelled = true;
        return nullptr;
    }
    // The count pass left some neighbour in target, so it is cleared before the search; otherwise
    // pointing at an empty spot would pick that neighbour. If several good gears share the spot,
    // the last in the list is taken.
    target = nullptr;
    for (GEAR* m = gb->MEKS; m; m = m->NEXT)
        if (is_live(m) && good(m) && at_spot(m, x, y)) target = m;
    return target;
}

int32_t character_id(const GEAR* g) {
    return NATTVALUE(g, NAG_PERSONAL, NAS_CID);
}

// Strictly less, because the newcomer is not yet counted: with 2 present and 3 points there is
// room, with 3 present there is none.
bool room_in_lance(GAMEBOARD* gb, GEAR* pilot) {
    return LANCEMATESPRESENT(gb) < LANCEMATEPOINTS(pilot);
}

// The trigger under which props and scenes answer a search with the skill.
std::string clue_trigger(int skill) {
    // Skill 12, for instance, gives the trigger CLUE12.
    return "CLUE" + BSTR(skill);
}

// The score is kept on the thief under the target's character number, so a target numbered 0 has
// no slot and is passed over.
void lower_reaction(GEAR* thief, GEAR* target, int by) {
    const int32_t cid = character_id(target);
    if (cid != 0) ADDNATT(thief, NAG_REACTIONSCORE, cid, -by);
}

} // namespace

// Offers each skill with a usage code that the player's team has, that the pilot has, or that the
// pilot's Jack-of-all talent opens, then runs the handler for the choice.
void PCACTIVATESKILL(GAMEBOARD* GB, GEAR* PC) {
    GEAR* pilot = LOCATEPILOT(PC);
    if (!is_live(pilot) || !GB) return;
    const bool text = text_frontend() != nullptr;
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                                  Area(text ? ZONE_MENU : ZONE_MENU2RIGHT));
    ATTACHMENUDESC(menu, Area(text ? ZONE_INFO : ZONE_MENU1RIGHT));
    menu->DTEXCOLOR = ColourName::INFOGREEN;
    for (int s = 1; s <= NUMSKILL; ++s) {
        if (SKILLMAN[s].USAGE == 0) continue;
        if (TEAMHASSKILL(GB, NAV_DEFPLAYERTEAM, s) || HASTALENT(pilot, NAS_JACKOFALL) ||
            HASSKILL(pilot, s))
            ADDRPGMENUITEM(menu, skill_name(s), s, SKILLDESC(s));
    }
    RPMSORTALPHA(menu);
    ALPHAKEYMENU(menu);
    // Added after the sorting and the letter keys, so the cancel entry stays at the end of the
    // list.
    ADDRPGMENUITEM(menu, MSGSTRING("PCAS_Cancel"), -1);
    DIALOGMSG(MSGSTRING("PCAS_Prompt"));
    PCACTIONRD_PC = pilot;
    const int32_t n = SELECTMENU(menu, pc_redraw(MENURIGHTCONTROLREDRAW));
    DISPOSERPGMENU(menu);
    // The skill descriptions covered the acting gear's panel.
    if (TextFrontEnd* t = text_frontend()) t->DISPLAYGEARINFO(PC, GB, Area(ZONE_INFO), false);
    // The range test keeps the cancel value -1 from indexing the skill table; it yields usage 0,
    // which falls to the default case.
    const int usage = n >= 1 && n <= NUMSKILL ? SKILLMAN[n].USAGE : 0;
    switch (usage) {
    case USAGE_REPAIR:
        DOPCREPAIR(GB, pilot, n);
        break;
    case USAGE_CLUE:
        PCUSESKILLONPROP(GB, pilot, n);
        break;
    case USAGE_PERFORMANCE:
        STARTPERFORMING(GB, pilot);
        break;
    case USAGE_ROBOTICS:
        BUILDROBOT(GB, pilot);
        break;
    case USAGE_DOMINATEANIMAL:
        DOMINATEANIMAL(GB, pilot);
        break;
    case USAGE_PICKPOCKETS:
        PICKPOCKETS(GB, pilot);
        break;
    default:
        DIALOGMSG(MSGSTRING("Cancelled"));
        break;
    }
}

// Repairs the non-enemy gear on the chosen spot with the most damage this skill can mend. When
// nobody there needs it, the skill serves as a clue search on the spot instead, and only if that
// gets no answer is the player told that there is no damage.
void DOPCREPAIR(GAMEBOARD* GB, GEAR* PC, int SKILL) {
    if (!GB || !is_live(PC)) return;
    int x = 0, y = 0;
    if (!choose_spot(PC, "PCREPAIR_Prompt", x, y)) return;
    GEAR* patient = nullptr;
    int32_t most = 0;
    for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
        if (!is_live(m) || !at_spot(m, x, y) || AREENEMIES(GB, team_of(m), NAV_DEFPLAYERTEAM))
            continue;
        const int32_t damage = TOTALREPAIRABLEDAMAGE(m, SKILL);
        // Starting from 0 with a strict comparison leaves out undamaged gears and keeps the first
        // of equals: damages of 4, 9 and 9 select the second gear.
        if (damage > most) {
            most = damage;
            patient = m;
        }
    }
    if (patient) {
        DOFIELDREPAIR(GB, PC, FINDROOT(patient), SKILL);
        if (TextFrontEnd* text = text_frontend())
            text->DISPLAYGEARINFO(FINDROOT(PC), GB, Area(ZONE_INFO), false);
    } else if (!ACTIVATEPROPATSPOT(GB, PC, x, y, clue_trigger(SKILL))) {
        DIALOGMSG(MSGSTRING("PCREPAIR_NoDamageDone"));
    }
}

void PCUSESKILLONPROP(GAMEBOARD* GB, GEAR* PC, int SKILL) {
    if (!GB || !is_live(PC)) return;
    int x = 0, y = 0;
    if (!choose_spot(PC, "PCUSOP_Prompt", x, y)) return;
    std::string trigger = clue_trigger(SKILL);
    bool found = false;
    // The scene is asked only when no visible prop at the spot answers to this trigger. Once such
    // a prop exists its result is final, and the scene does not get a turn.
    if (NUMVISIBLEUSABLEGEARSXY(GB, x, y, trigger) > 0) {
        found = ACTIVATEPROPATSPOT(GB, PC, x, y, trigger);
    } else if (GB->SCENE) {
        if (GB->SCENE->G == GG_DISPOSEGEAR) {
            const std::string line = "ERROR: GB^.Scene is GG_DisposeGear in PCUseSkillOnProp" +
                                     pointer_hex(GB->SCENE) + ", Skill:" + BSTR(SKILL) + ".";
            ERRORMESSAGE_FORK(line);
            DIALOGMSG(line);
        }
        found = TRIGGERGEARSCRIPT(GB, GB->SCENE, trigger);
    }
    if (!found) DIALOGMSG(MSGSTRING("PCUS_NotFound"));
}

// Rolls the thief's skill against the target's Perception. The early returns cost nothing; after
// the roll, success and failure alike cost lawful reputation, strain and time and restart the
// target's restock clock.
void PICKPOCKETS(GAMEBOARD* GB, GEAR* PC) {
    GEAR* thief = LOCATEPILOT(PC);
    if (!is_live(thief) || !GB) return;
    if (CURRENTMENTAL(thief) < 1) return DIALOGMSG(MSGSTRING("PICKPOCKET_TOO_TIRED"));
    DIALOGMSG(named("PICKPOCKET_Announce", PILOTNAME(thief)));
    // Only active characters with a character number qualify, and members of the player's team or
    // the lancemates are left out.
    const auto good = [](GEAR* m) {
        const int16_t team = team_of(m);
        return m->G == GG_CHARACTER && GEARACTIVE(m) && character_id(m) != 0 &&
               team != NAV_DEFPLAYERTEAM && team != NAV_LANCEMATETEAM;
    };
    bool cancelled = false;
    GEAR* target = touch_target(GB, thief, "PICKPOCKET_Prompt", good, cancelled);
    if (cancelled) return;
    if (!target) return DIALOGMSG(MSGSTRING("PICKPOCKET_NotFound"));
    // Both conditions must hold: a target that still carries items can be tried again before its
    // restock time.
    if (GB->COMTIME < NATTVALUE(target, NAG_PERSONAL, NAS_PICKPOCKETRESTOCK) && !target->INVCOM)
        return DIALOGMSG(named("PICKPOCKET_EMPTY", GEARNAME(target)));

    // With Perception 10 the target number is 15. A roll of 16 or more succeeds, 15 or less fails,
    // and below 5 the theft also raises the alarm and costs renown and 20 points of reaction.
    const int t = CSTAT(target, STAT_PERCEPTION) + 5;
    const int r = ROLLSTEP(SKILLVALUE(thief, NAS_PICKPOCKETS));
    if (r > t) {
        const int32_t renown = NATTVALUE(target, NAG_CHARDESCRIPTION, NAS_RENOWNED);
        int32_t cash = CALCULATE_THREAT_POINTS(2 * renown, Random(5) + 1) / 20 + Random(10);
        if (cash < 10) cash = 2 + Random(8) + Random(8);
        ADDNATT(thief, NAG_EXPERIENCE, NAS_CREDITS, cash);
        if (GEAR* item = SELECTRANDOMGEAR(target->INVCOM)) {
            // The item must leave the target's list before it joins the thief's, since its sibling
            // link can serve only one list at a time.
            DELINKGEAR(target->INVCOM, item);
            INSERTINVCOM(thief, item);
            // The old type words are kept and STOLEN is added after them, so checks for the
            // original type still find it.
            SETSATT(item, "TYPE <" + GEARSATTVALUE(item, "TYPE") + " STOLEN>");
            // An item with a narrative number tells the story that it was acquired: number 7 sets
            // the trigger GET7.
            const int32_t nid = NATTVALUE(item, NAG_NARRATIVE, NAS_NID);
            if (nid != 0) SETTRIGGER(GB, "GET" + BSTR(nid));
            DIALOGMSG(
                REPLACEHASH(I18N_MSGSTRING("PICKPOCKET", "CASH+ITEM"), BSTR(cash), GEARNAME(item)));
        } else {
            DIALOGMSG(named("PICKPOCKET_CASH", BSTR(cash)));
        }
        DOLESKILLEXPERIENCE(thief, NAS_PICKPOCKETS, t / 2);
        DOLEEXPERIENCE(thief, target, t);
    } else {
        DIALOGMSG(MSGSTRING("PICKPOCKET_FAIL"));
        DOLESKILLEXPERIENCE(thief, NAS_PICKPOCKETS, 1);
        if (r < t - 10) {
            SETTRIGGER(GB, "THIEF!");
            ADDREPUTATION(thief, TRAIT_RENOWNED, -1);
            lower_reaction(thief, target, 20);
        }
    }
    // Applies to narrow successes too. With a target number of 15, rolls of 16 to 24 get the loot
    // but still lower the target's reaction, and only 25 or more avoids it.
    if (r < t + 10) lower_reaction(thief, target, 5 + Random(10));
    ADDREPUTATION(thief, TRAIT_LAWFUL, -2);
    // The sum is formed in 64 bits so that a late game time cannot overflow before the delay is
    // added.
    SETNATT(target, NAG_PERSONAL, NAS_PICKPOCKETRESTOCK,
            int64_t{GB->COMTIME} + PICKPOCKET_RESTOCK_MIN + Random(PICKPOCKET_RESTOCK_SPREAD));
    strain(GB, thief, ACTION_STRAIN);
    WAITAMINUTE(GB, thief, 2 * REACTIONTIME(thief));
}

void STARTPERFORMING(GAMEBOARD* GB, GEAR* PC) {
    if (!is_live(PC)) return;
    if (GEAR* instrument = SEEKBESTINSTRUMENT(PC))
        STARTCONTINUOUSUSEITEM(GB, PC, instrument);
    else
        DIALOGMSG(MSGSTRING("PERFORMANCE_NoInstrument"));
}

// Builds a robot from parts the player selects and places it on the map as a lancemate. Exhaustion
// or an unsafe area stops it before any parts are chosen.
void BUILDROBOT(GAMEBOARD* GB, GEAR* PC) {
    GEAR* pilot = LOCATEPILOT(PC);
    if (!is_live(pilot) || !GB) return;
    if (CURRENTMENTAL(pilot) <= 0) return DIALOGMSG(MSGSTRING("BUILD_ROBOT_TOO_TIRED"));
    if (!ISSAFEAREA(GB)) return DIALOGMSG(MSGSTRING("BUILD_ROBOT_NOT_SAFE"));
    DIALOGMSG(MSGSTRING("BUILD_ROBOT_START"));
    GEAR* parts = SELECTROBOTPARTS(GB, pilot);
    if (TextFrontEnd* text = text_frontend()) text->DISPLAYMAP(GB);
    if (!parts) return DIALOGMSG(MSGSTRING("BUILD_ROBOT_NO_PARTS"));
    GEAR* robot = USEROBOTICS(GB, pilot, parts);
    if (!robot) return DIALOGMSG(MSGSTRING("BUILD_ROBOT_FAILED"));
    // Team, relationship and character type are set before deployment, so the robot enters the map
    // already as a companion.
    SETNATT(robot, NAG_LOCATION, NAS_TEAM, NAV_LANCEMATETEAM);
    SETNATT(robot, NAG_RELATIONSHIP, 0, NAV_ARCHALLY);
    SETNATT(robot, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
    DEPLOYMEK(GB, robot, true);
    // The robot is already on the map as a lancemate, so the test is for exceeding the limit,
    // unlike room_in_lance, which asks before joining. With 3 points and 3 mates, the robot makes
    // 4 and is taken out of the lance again; it still exists, as its name and skills are read
    // below.
    if (LANCEMATESPRESENT(GB) > LANCEMATEPOINTS(pilot)) REMOVELANCEMATE(GB, robot);
    const std::string name = GEARNAME(robot);
    DIALOGMSG(
        named(character_id(robot) != 0 ? "BUILD_ROBOT_SENTIENT" : "BUILD_ROBOT_SUCCESS", name));
    for (int i = 1; i <= NUM_ROBOT_SKILL; ++i)
        if (NATTVALUE(robot, NAG_SKILL, ROBOT_SKILL[i]) > 0)
            DIALOGMSG(
                REPLACEHASH(I18N_MSGSTRING("BUILD_ROBOT_SKILL"), name, skill_name(ROBOT_SKILL[i])));
}

// Tries to win over an adjacent creature that has no character number. A hostile one must be
// beaten by a skill roll, while a stray companion needs only room in the lance. Once a target is
// found, strain and time are charged whatever the outcome.
void DOMINATEANIMAL(GAMEBOARD* GB, GEAR* PC) {
    GEAR* pilot = LOCATEPILOT(PC);
    if (!is_live(pilot) || !GB) return;
    if (CURRENTMENTAL(pilot) < 1) return DIALOGMSG(MSGSTRING("DOMINATE_TOO_TIRED"));
    DIALOGMSG(named("DOMINATE_Announce", PILOTNAME(pilot)));
    const auto hostile = [GB](GEAR* m) {
        return AREENEMIES(GB, team_of(m), NAV_DEFPLAYERTEAM) && character_id(m) == 0;
    };
    // A former companion without a mind of its own may be called back.
    const auto stray = [](GEAR* m) {
        return character_id(m) == 0 &&
               NATTVALUE(m, NAG_CHARDESCRIPTION, NAS_CHARTYPE) == NAV_CTLANCEMATE &&
               team_of(m) != NAV_LANCEMATETEAM;
    };
    const auto good = [&](GEAR* m) { return GEARACTIVE(m) && (hostile(m) || stray(m)); };
    bool cancelled = false;
    GEAR* animal = touch_target(GB, pilot, "DOMINATE_Prompt", good, cancelled);
    if (cancelled) return;
    if (!animal) return DIALOGMSG(MSGSTRING("DOMINATE_NotFound"));
    const std::string name = GEARNAME(animal);
    // Hostility is tested first, so a former companion that now counts as an enemy has to be
    // rolled for like any other.
    if (hostile(animal)) {
        const int32_t d = NATTVALUE(animal, NAG_GEAROPS, NAS_DOMINATIONTARGET);
        // Each animal can be tried once.
        SETNATT(animal, NAG_GEAROPS, NAS_DOMINATIONTARGET, 0);
        // A target number below 1 means the attempt is used up, so there is no roll and the plain
        // failure message follows without experience.
        const int r = d < 1 ? 0 : ROLLSTEP(SKILLVALUE(pilot, NAS_DOMINATEANIMAL));
        // With d at 15, a roll of 16 or more wins if the lance has room, and a roll below 5
        // enrages the animal. Rolls of 5 to 15, or a winning roll without room, are plain
        // failures. The animal's one attempt is spent even when only room was lacking.
        if (d >= 1 && r > d && room_in_lance(GB, pilot)) {
            DIALOGMSG(named("DOMINATE_OK", name));
            ADDLANCEMATE(GB, animal);
            SETNATT(animal, NAG_CHARDESCRIPTION, NAS_CHARTYPE, NAV_CTLANCEMATE);
            if (HASTALENT(pilot, NAS_ANIMALTRAINER))
                DOLEEXPERIENCE(animal, ANIMAL_TRAINER_XP * CSTAT(pilot, STAT_KNOWLEDGE));
            DOLESKILLEXPERIENCE(pilot, NAS_DOMINATEANIMAL, 2 * d);
            DOLEEXPERIENCE(pilot, animal, d);
        } else if (d >= 1 && r < d / 3) {
            DIALOGMSG(named("DOMINATE_Enraged", name));
            for (int s = 6; s <= 10; ++s)
                ADDNATT(animal, NAG_SKILL, s, Random(5));
        } else {
            DIALOGMSG(named("DOMINATE_Fail", name));
            if (d >= 1) DOLESKILLEXPERIENCE(pilot, NAS_DOMINATEANIMAL, Random(5) + 1);
        }
    } else if (room_in_lance(GB, pilot)) {
        DIALOGMSG(named("DOMINATE_OK", name));
        ADDLANCEMATE(GB, animal);
    } else {
        DIALOGMSG(named("DOMINATE_DontWant", name));
    }
    strain(GB, pilot, ACTION_STRAIN);
    WAITAMINUTE(GB, pilot, 2 * REACTIONTIME(pilot));
}

void PCPLAYINSTRUMENT(GAMEBOARD* GB, GEAR* PC, GEAR* INSTRUMENT) {
    if (!is_live(PC) || !is_live(INSTRUMENT)) return;
    // The sign of the result picks the wording: positive adds a success line with the amount,
    // negative adds a bad one, and 0 leaves just the base line.
    const int32_t r = USEPERFORMANCE(GB, PC, INSTRUMENT);
    std::string msg = named("PERFORMANCE_Base", GEARNAME(INSTRUMENT));
    // Which of the three wordings is shown is cosmetic: it never moves the game's dice.
    if (r > 0)
        msg.append(" ").append(named("PERFORMANCE_DidWell" + BSTR(cosmetic_random(3)), BSTR(r)));
    else if (r < 0)
        msg.append(" ").append(MSGSTRING("PERFORMANCE_Horrible" + BSTR(cosmetic_random(3))));
    DIALOGMSG(msg);
}

// Plays one round of a continuous performance and either schedules the next or ends the action.
// The instrument is looked up by its number each time, so a performance stops if it has been lost
// or destroyed in between.
void CONTINUOUSITEMUSE(GAMEBOARD* GB, GEAR* PC) {
    if (!is_live(PC)) return;
    GEAR* item = LOCATEGEARBYNUMBER(PC, NATTVALUE(PC, NAG_LOCATION, NAS_SMARTWEAPON));
    if (is_live(item) && NOTDESTROYED(item) && item->G == GG_USABLE && item->S == GS_INSTRUMENT) {
        PCPLAYINSTRUMENT(GB, PC, item);
        // A count of 3 gives three performances: after the first two the player waits with the
        // action still set, and after the third the count is 0 and the action is cleared below.
        const int64_t left = NATTVALUE(PC, NAG_LOCATION, NAS_SMARTCOUNT) - 1;
        SETNATT(PC, NAG_LOCATION, NAS_SMARTCOUNT, left);
        if (left > 0) return WAITAMINUTE(GB, PC, REACTIONTIME(PC));
    }
    // Reached when the count runs out and also when no usable instrument is found; without it the
    // action would stay set.
    SETNATT(PC, NAG_LOCATION, NAS_SMARTACTION, 0);
}

// Lets the player pick a plot file and tries to insert it at the root of the scene's tree. A scene
// without a parent is refused, and an empty list or a cancelled choice ends without a verdict.
void FORCEPLOT(GAMEBOARD* GB, GEAR* SCENE) {
    if (!GB || !is_live(SCENE) || !SCENE->PARENT) return;
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, Area(ZONE_MENU));
    BUILDFILEMENU(menu, std::string(SERIES_DIRECTORY) + "PLOT*.txt");
    RPMSORTALPHA(menu);
    if (menu->NUMITEM > 0) {
        DIALOGMSG(I18N_MSGSTRING("ForcePlot", "Select"));
        if (!SELECTFILE(menu, pc_redraw(MENUCONTROLREDRAW)).empty()) {
            // The item keeps the file's own name; the shown one may be decoded.
            RPGMENUITEM* item = RPMLOCATEBYPOSITION(menu, menu->SELECTITEM);
            GEAR* plot = item ? LOADFILE(item->DESC, SERIES_DIRECTORY) : nullptr;
            // One plot is inserted: anything else in the file would enter unmatched.
            if (plot && plot->NEXT) DISPOSEGEAR(plot->NEXT);
            // A file that could not be loaded is reported as rejected, just like a plot that the
            // insertion refuses.
            const bool ok = plot && INSERTPLOT(FINDROOT(SCENE), plot, true, GB);
            DIALOGMSG(I18N_MSGSTRING("ForcePlot", ok ? "successfully" : "rejected"));
        }
    }
    DISPOSERPGMENU(menu);
}

} // namespace zk
