/*
 * Carries out script commands that change the grabbed gear, test conditions, steer the script,
 * reward characters and alter the map. Each handler works on E, the script text still to be run,
 * and takes its arguments off the front so that the next command starts in the right place. Many
 * act on the shared GRABBED_GEAR, which an earlier command must have set; with none they change
 * nothing, and the conditions on it fail. Conditions hand their result to branch, which picks how
 * the script goes on.
 */
#include "story/commands_attr.h"

#include "core/ascii.h"
#include "core/buildinfo.h"
#include "core/designfile.h"
#include "core/errmsg.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/damageapply.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "story/archenemies.h"
#include "story/commands_msg.h"
#include "story/conversation.h"
#include "story/elements.h"
#include "story/grab.h"
#include "story/phrases.h"
#include "story/reaction.h"
#include "story/scriptmsg.h"
#include "story/storydefs.h"
#include "story/values.h"
#include "world/combatglue.h"
#include "world/moveexec.h"
#include "world/teams.h"

#include <algorithm>

namespace zk {

// Number of arguments each order takes, indexed like AI_TYPE_LABEL. PROCESSTORD also reads meaning
// from the count: two are map coordinates, one is a target. If NUMAITYPES grows without a new
// entry here, the language fills in 0 and the order reads no arguments.
const int ORDERPARAMS[NUMAITYPES + 1] = {0, 2, 1, 0, 0, 1};

namespace {

bool live(const GEAR* g) {
    return is_live(g);
}

// Handlers go through this instead of GRABBED_GEAR itself, so a gear that is no longer live counts
// as none.
GEAR* grabbed() {
    return live(GRABBED_GEAR) ? GRABBED_GEAR : nullptr;
}

int32_t value(std::string& E, GAMEBOARD* GB, GEAR* SOURCE) {
    return SCRIPTVALUE(E, GB, SOURCE);
}

// Call this after all arguments of the condition are read, because both outcomes carry on from
// what is left in E.
void branch(bool holds, std::string& E, GEAR* SOURCE) {
    if (holds)
        IFSUCCESS(E);
    else
        IFFAILURE(E, SOURCE);
}

int32_t team_of(const GEAR* g) {
    return NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
}

// A label's text on SOURCE; the label word itself when there is no SOURCE.
std::string label_text(GEAR* SOURCE, const std::string& label) {
    return live(SOURCE) ? AS_GETSTRING(SOURCE, label) : label;
}

void trace_nattcmd(const char* what, GEAR* gg, int16_t g, int16_t s, int32_t v) {
    if (!is_debug_build()) return;
    ERRORMESSAGE_FORK(std::string(what) + GEARNAME(gg) + " " + BSTR(g) + "/" + BSTR(s) + "/" +
                      BSTR(v));
}

// The gear itself counts as well as anything found through its SUBCOM and INVCOM lists.
bool carries_key_item(GEAR* m, int32_t nid) {
    return NATTVALUE(m, NAG_NARRATIVE, NAS_NID) == nid ||
           SEEKGEARBYIDTAG(m->SUBCOM, NAG_NARRATIVE, NAS_NID, nid) ||
           SEEKGEARBYIDTAG(m->INVCOM, NAG_NARRATIVE, NAS_NID, nid);
}

} // namespace

// ---- Attributes of the grabbed gear -------------------------------------------------

void PROCESSGSETNATT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    // Each argument is read in a statement of its own because C++ does not fix the order in which
    // call arguments are evaluated, and every read moves E forward. They are read even when no
    // gear is grabbed, so the script stays in step.
    const int16_t g = clamp16(value(E, GB, SOURCE));
    const int16_t s = clamp16(value(E, GB, SOURCE));
    const int32_t v = value(E, GB, SOURCE);
    SHOW_DEBUGMESSAGE_GRABBED_GEAR("ProcessGSetNAtt()");
    if (GEAR* gg = grabbed()) {
        trace_nattcmd("GSetNAtt: ", gg, g, s, v);
        SETNATT(gg, g, s, v);
    }
}

void PROCESSGADDNATT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int16_t g = clamp16(value(E, GB, SOURCE));
    const int16_t s = clamp16(value(E, GB, SOURCE));
    const int32_t v = value(E, GB, SOURCE);
    SHOW_DEBUGMESSAGE_GRABBED_GEAR("ProcessGAddNAtt()");
    if (GEAR* gg = grabbed()) {
        trace_nattcmd("GAddNAtt: ", gg, g, s, v);
        ADDNATT(gg, g, s, v);
    }
}

void PROCESSGSETSTAT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t n = value(E, GB, SOURCE);
    const int32_t v = value(E, GB, SOURCE);
    SHOW_DEBUGMESSAGE_GRABBED_GEAR("ProcessGSetStat()");
    GEAR* gg = grabbed();
    // Stat numbers start at 1; one out of range is ignored, but only after both arguments have
    // left E.
    if (!gg || n < 1 || n > NUMGEARSTATS) return;
    gg->STAT[n] = clamp16(v);
    RESIZECHARACTER(gg);
}

void PROCESSGADDSTAT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t n = value(E, GB, SOURCE);
    const int32_t v = value(E, GB, SOURCE);
    SHOW_DEBUGMESSAGE_GRABBED_GEAR("ProcessGAddStat()");
    GEAR* gg = grabbed();
    if (!gg || n < 1 || n > NUMGEARSTATS) return;
    // The sum is made in 64 bits so that a large v cannot overflow before clamp16 narrows it.
    gg->STAT[n] = clamp16(static_cast<int64_t>(gg->STAT[n]) + v);
    RESIZECHARACTER(gg);
}

// The first word is the attribute's name and the second a label; the text stored is what
// label_text finds for that label.
void PROCESSGSETSATT(std::string& E, GAMEBOARD*, GEAR* SOURCE, std::string&) {
    const std::string key = EXTRACTWORD(E);
    const std::string text = label_text(SOURCE, EXTRACTWORD(E));
    SHOW_DEBUGMESSAGE_GRABBED_GEAR("ProcessGSetSAtt()");
    if (GEAR* gg = grabbed()) SETSATT(gg->SA, key + " <" + text + ">");
}

// ---- Conditions ----------------------------------------------------------------------

void PROCESSIFGINPLAY(std::string& E, GAMEBOARD*, GEAR* SOURCE, std::string&) {
    GEAR* gg = grabbed();
    // Being in play takes both a place on the map and a working gear, while PROCESSIFGOK below
    // also accepts an undestroyed gear that is off the map.
    branch(gg && ONTHEMAP(gg) && GEAROPERATIONAL(gg), E, SOURCE);
}

void PROCESSIFGOK(std::string& E, GAMEBOARD*, GEAR* SOURCE, std::string&) {
    GEAR* gg = grabbed();
    branch(gg && NOTDESTROYED(gg), E, SOURCE);
}

void PROCESSIFGEXISTS(std::string& E, GAMEBOARD*, GEAR* SOURCE, std::string&) {
    branch(grabbed() != nullptr, E, SOURCE);
}

void PROCESSIFGSEXY(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    GEAR* gg = grabbed();
    GEAR* pc = gg ? GG_LOCATEPC(GB) : nullptr;
    branch(pc && ISSEXY(pc, gg), E, SOURCE);
}

void PROCESSIFGARCHENEMY(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    GEAR* gg = grabbed();
    GEAR* adv = gg ? GG_LOCATEADVENTURE(GB, SOURCE) : nullptr;
    // An adventure is required here although ISARCHENEMY can do without one, so with none found
    // the condition fails even for a personal arch enemy. PROCESSIFGARCHALLY follows the same
    // rule.
    branch(adv && ISARCHENEMY(adv, gg), E, SOURCE);
}

void PROCESSIFGARCHALLY(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    GEAR* gg = grabbed();
    GEAR* adv = gg ? GG_LOCATEADVENTURE(GB, SOURCE) : nullptr;
    branch(adv && ISARCHALLY(adv, gg), E, SOURCE);
}

void PROCESSIFFACTION(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    GEAR* fac = GG_LOCATEFACTION(value(E, GB, SOURCE), GB, SOURCE);
    // A faction that exists but is inactive fails just like a missing one.
    branch(live(fac) && !FACTIONISINACTIVE(fac), E, SOURCE);
}

void PROCESSIFSCENE(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string criteria = label_text(SOURCE, EXTRACTWORD(E));
    GEAR* scene = GB ? GB->SCENE : nullptr;
    branch(live(scene) && PARTMATCHESCRITERIA(SCENEDESC(scene), criteria), E, SOURCE);
}

// Looks for the item on the player's own team, so one carried by a lancemate on NAV_LANCEMATETEAM
// does not count. An id of 0 is never found, and the search stops at the first carrier.
void PROCESSIFKEYITEM(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t nid = value(E, GB, SOURCE);
    bool found = false;
    if (nid != 0 && GB)
        for (GEAR* m = GB->MEKS; m && !found; m = m->NEXT)
            found = live(m) && team_of(m) == NAV_DEFPLAYERTEAM && carries_key_item(m, nid);
    branch(found, E, SOURCE);
}

void PROCESSIFEQUAL(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t a = value(E, GB, SOURCE);
    const int32_t b = value(E, GB, SOURCE);
    branch(a == b, E, SOURCE);
}

void PROCESSIFNOTEQUAL(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t a = value(E, GB, SOURCE);
    const int32_t b = value(E, GB, SOURCE);
    branch(a != b, E, SOURCE);
}

void PROCESSIFGREATER(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    // The first value in the script is the left side: 5 followed by 3 succeeds, 3 followed by 5
    // fails. Swapping these two reads would turn the comparison round.
    const int32_t a = value(E, GB, SOURCE);
    const int32_t b = value(E, GB, SOURCE);
    branch(a > b, E, SOURCE);
}

void PROCESSIFSTORYLESS(std::string& E, GAMEBOARD*, GEAR* SOURCE, std::string&) {
    // A missing SOURCE fails the condition instead of counting as storyless. Only stories directly
    // in its INVCOM list matter.
    bool storyless = live(SOURCE);
    if (storyless)
        for (GEAR* g = SOURCE->INVCOM; g; g = g->NEXT)
            if (live(g) && g->G == GG_STORY) storyless = false;
    branch(storyless, E, SOURCE);
}

void PROCESSIFYESNO(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    // The three message numbers leave E before any text is built. The prompt is then worded for
    // I_NPC, who asks, and both answers for I_PC.
    const int32_t p = value(E, GB, SOURCE);
    const int32_t y = value(E, GB, SOURCE);
    const int32_t n = value(E, GB, SOURCE);
    const std::string prompt = FORMATCHATSTRINGBYGENDER(GETTHEMESSAGE("msg", p, GB, SOURCE), I_NPC);
    const std::string yes = FORMATCHATSTRINGBYGENDER(GETTHEMESSAGE("msg", y, GB, SOURCE), I_PC);
    const std::string no = FORMATCHATSTRINGBYGENDER(GETTHEMESSAGE("msg", n, GB, SOURCE), I_PC);
    branch(YESNOMENU(GB, prompt, yes, no), E, SOURCE);
}

void PROCESSIFNOOBJECTIONS(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string word = EXTRACTWORD(E);
    // Word and number form one trigger, so WORD and 3 become WORD3. The trigger is handed on as a
    // variable that can be emptied, and an empty one afterwards means that somebody objected.
    // Without an adventure nobody is asked and the condition holds.
    std::string trigger = word + BSTR(value(E, GB, SOURCE));
    if (GEAR* adv = GG_LOCATEADVENTURE(GB, SOURCE))
        CHECKTRIGGERALONGPATH(trigger, GB, adv->INVCOM, false);
    branch(!trigger.empty(), E, SOURCE);
}

// ---- Flow and handlers -----------------------------------------------------------------

void PROCESSTORD(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t team = value(E, GB, SOURCE);
    std::string word = EXTRACTWORD(E);
    for (char& c : word)
        c = ascii_upper(c);
    int order = -1;
    for (int i = 0; i <= NUMAITYPES; ++i)
        if (word == AI_TYPE_LABEL[i]) order = i;
    // An unknown order word ends the command here, with no arguments read and no gear changed.
    if (order < 0) return;
    int32_t params[2] = {0, 0};
    // The arguments are read before the board is checked, so E is in step even when the command
    // then gives up.
    for (int i = 0; i < ORDERPARAMS[order]; ++i)
        params[i] = value(E, GB, SOURCE);
    if (!GB) {
        script_error("ERROR: GB is not found at TOrd. ", SOURCE, "", E);
        return;
    }
    // Every live gear of the team gets the order. An order with two arguments, say 5 and 7, also
    // stores 5 as GX and 7 as GY; one with a single argument stores it as the target.
    for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
        if (!live(m) || team_of(m) != team) continue;
        SETNATT(m, NAG_EPISODEDATA, NAS_ORDERS, order);
        if (ORDERPARAMS[order] == 1) SETNATT(m, NAG_EPISODEDATA, NAS_ATARGET, params[0]);
        if (ORDERPARAMS[order] == 2) {
            SETNATT(m, NAG_LOCATION, NAS_GX, params[0]);
            SETNATT(m, NAG_LOCATION, NAS_GY, params[1]);
        }
    }
}

// Builds an attribute on SOURCE whose name is a word joined to a number: MSG and 4 with some label
// store MSG4 with that label's text. The whole line, name and brackets included, is cut at 255
// characters.
void PROCESSCOMPOSE(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string word = EXTRACTWORD(E);
    const int32_t v = value(E, GB, SOURCE);
    const std::string label = EXTRACTWORD(E);
    // With no SOURCE there is neither a text to read nor a place to store it, so the command just
    // reports. The dialogue gets the report in every build, the error log only in debug builds.
    if (!live(SOURCE)) {
        const std::string head = MAKE_ERRORMESSAGE_ASL(SOURCE, "");
        const std::string context[3] = {MAKE_ERRORMESSAGE_ASL_CONTEXT1(E),
                                        MAKE_ERRORMESSAGE_ASL_CONTEXT2(),
                                        MAKE_ERRORMESSAGE_ASL_CONTEXT3()};
        if (is_debug_build()) {
            ERRORMESSAGE_FORK("ERROR: Source is not found at Compose. " + head);
            for (const auto& l : context)
                ERRORMESSAGE_FORK(l);
        }
        DIALOGMSG("ERROR: . Source is not found at Compose" + head);
        for (const auto& l : context)
            DIALOGMSG(l);
        return;
    }
    const std::string line = word + BSTR(v) + " <" + AS_GETSTRING(SOURCE, label) + ">";
    STORESATT(SOURCE->SA, line.substr(0, 255));
}

// Replaces the whole of E with the text of a label, so whatever followed the command is dropped
// and control does not come back to it. A missing SOURCE or an empty label clears E, which leaves
// nothing more to run.
void PROCESSGOTO(std::string& E, GAMEBOARD*, GEAR* SOURCE, std::string&) {
    const std::string label = EXTRACTWORD(E);
    if (!live(SOURCE)) {
        script_error("ERROR: Source is not found at Goto. ", SOURCE, "", E);
        E.clear();
        return;
    }
    if (label.empty()) {
        E.clear();
        return;
    }
    E = AS_GETSTRING(SOURCE, label);
    DEBUG_CMD_ORG2 = E;
}

// ---- Characters -----------------------------------------------------------------------

void PROCESSXPV(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    int32_t n = value(E, GB, SOURCE);
    if (GB) {
        int fighters = 0;
        int32_t leadership = 0;
        for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
            if (!live(m)) continue;
            const int32_t team = team_of(m);
            // Members of the player's team count wherever they are, as long as they are active;
            // lancemates must also be on the map.
            if (GEARACTIVE(m) &&
                (team == NAV_DEFPLAYERTEAM || (team == NAV_LANCEMATETEAM && ONTHEMAP(m))))
                ++fighters;
            if (team == NAV_DEFPLAYERTEAM)
                leadership =
                    std::max(leadership, NATTVALUE(LOCATEPILOT(m), NAG_SKILL, NAS_LEADERSHIP));
        }
        const int64_t free_share = (static_cast<int64_t>(leadership) + 1) / 2;
        // The second test also protects the division: once the free share reaches the number of
        // fighters, the divisor would be zero or negative, and everyone gets the full amount. A
        // divided award is never less than 1.
        if (fighters > 1 && free_share < fighters)
            n = std::max<int32_t>(static_cast<int32_t>(n / (fighters - free_share)), 1);
        for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
            if (!live(m)) continue;
            const int32_t team = team_of(m);
            // Unlike the count above, this does not ask for an active gear, so a disabled member
            // is paid too.
            if (team == NAV_DEFPLAYERTEAM || (team == NAV_LANCEMATETEAM && ONTHEMAP(m)))
                DOLEEXPERIENCE(m, n);
        }
    }
    // The message names the amount each one receives, not the total.
    DIALOGMSG(REPLACEHASH(MSGSTRING("AS_XPV"), BSTR(n)));
}

void PROCESSGSKILLXP(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t skill = value(E, GB, SOURCE);
    const int32_t xp = value(E, GB, SOURCE);
    SHOW_DEBUGMESSAGE_GRABBED_GEAR("ProcessGSkillXP()");
    if (GEAR* gg = grabbed()) DOLESKILLEXPERIENCE(gg, skill, xp);
}

void PROCESSGABSOLUTELEVEL(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    // The argument plus 35 is a percentage: 65 leaves skills as they are, and 15 halves them, so 8
    // becomes 4. Results stay between 1 and V_MAX, and the product is made in 64 bits so that it
    // cannot overflow. Running the command twice scales twice.
    const int64_t f = std::max<int64_t>(static_cast<int64_t>(value(E, GB, SOURCE)) + 35, 1);
    SHOW_DEBUGMESSAGE_GRABBED_GEAR("ProcessGAbsoluteLevel()");
    if (GEAR* gg = grabbed())
        for (NATT* a = gg->NA; a; a = a->NEXT)
            if (a->G == NAG_SKILL)
                a->V = static_cast<int32_t>(
                    std::clamp<int64_t>(static_cast<int64_t>(a->V) * f / 100, 1, V_MAX));
}

void PROCESSGSKILLLEVEL(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    // An argument of 35 gives level 8, and the result is at least 1. Only skills the pilot already
    // has are overwritten, all with the same level, so repeating the command changes nothing more.
    const int32_t level = std::max(value(E, GB, SOURCE) / 7 + 3, 1);
    SHOW_DEBUGMESSAGE_GRABBED_GEAR("ProcessGSkillLevel()");
    GEAR* pilot = grabbed() ? LOCATEPILOT(grabbed()) : nullptr;
    if (live(pilot))
        for (NATT* a = pilot->NA; a; a = a->NEXT)
            if (a->G == NAG_SKILL) a->V = level;
}

void PROCESSGMORALEDMG(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t v = value(E, GB, SOURCE);
    SHOW_DEBUGMESSAGE_GRABBED_GEAR("ProcessGMoraleDmg()");
    if (GEAR* gg = grabbed()) ADDMORALEDMG(gg, v);
}

void PROCESSGMENTAL(std::string&, GAMEBOARD* GB, GEAR*, std::string&) {
    SHOW_DEBUGMESSAGE_GRABBED_GEAR("ProcessGMental()");
    GEAR* gg = grabbed();
    if (!gg) return;
    WAITAMINUTE(GB, gg, 3 * REACTIONTIME(gg));
    // The old maximum has to be taken before the mental points are drained, because
    // CHECK_DRAINMAXHP is given it to compare with the state afterwards. A gear that is not
    // operational is entered as 0.
    const int old_max = GEAROPERATIONAL(gg) ? GEARMAXDAMAGE(gg) : 0;
    ADDMENTALDOWN(gg, 5);
    std::string msg;
    if (CHECK_DRAINMAXHP(GB, gg, old_max, msg)) DIALOGMSG(msg);
}

void PROCESSGQUITLANCE(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    SHOW_DEBUGMESSAGE_GRABBED_GEAR("ProcessGQuitLance()");
    GEAR* gg = grabbed();
    if (!gg) return;
    // Leaving the lance needs a scene as well as a board; without them the problem is reported and
    // the gear stays as it is.
    if (!GB || !GB->SCENE) {
        script_error("ERROR: GB or Scene is not found at GQuitLance. ", SOURCE, "", E);
        return;
    }
    REMOVELANCEMATE(GB, gg);
}

void PROCESSLOSERENOWN(std::string&, GAMEBOARD* GB, GEAR*, std::string&) {
    GEAR* pc = LOCATEPILOT(GG_LOCATEPC(GB));
    if (!live(pc)) return;
    const int32_t renowned = NATTVALUE(pc, NAG_CHARDESCRIPTION, NAS_RENOWNED);
    // Renown 100 loses 25 and 24 loses 6. At 23 or less the loss is a flat 5, so it never drops
    // below that, even for a character with no renown.
    ADDREPUTATION(pc, -NAS_RENOWNED, renowned > 23 ? -(renowned / 4) : -5);
}

// Tries to turn an acquaintance into an ally or lover. A character who already has any
// relationship is left alone, so an existing bond or enmity is never overwritten.
void PROCESSBONDWITH(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t cid = value(E, GB, SOURCE);
    GEAR* pc = LOCATEPILOT(GG_LOCATEPC(GB));
    GEAR* npc = GG_LOCATENPC(cid, GB, SOURCE);
    if (!GB || !live(pc) || !live(npc) || NATTVALUE(npc, NAG_RELATIONSHIP, 0) != 0) return;
    const int react = REACTIONSCORE(GB->SCENE, pc, npc);
    // The bar lies between 45 and 143: a reaction of 45 or less cannot succeed and 144 cannot
    // fail. Love needs a further draw, which a reaction of 100 wins half the time.
    if (Random(50) + Random(50) + 45 < react) {
        const bool love = ISSEXY(pc, npc) && Random(200) < react;
        SETNATT(npc, NAG_RELATIONSHIP, 0, love ? NAV_LOVER : NAV_ARCHALLY);
        DIALOGMSG(REPLACEHASH(MSGSTRING(love ? "BONDING_LOVE" : "BONDING_ALLY"), GEARNAME(npc)));
        return;
    }
    const int32_t slot = NATTVALUE(npc, NAG_PERSONAL, NAS_CID);
    // A failed attempt still brings the two closer, by 1 to 6 points. A negative reaction first
    // gets another 10 to 19, which helps a later attempt.
    if (react < 0) ADDNATT(pc, NAG_REACTIONSCORE, slot, 10 + Random(10));
    ADDNATT(pc, NAG_REACTIONSCORE, slot, 1 + Random(6));
}

// ---- The map -------------------------------------------------------------------------

void PROCESSDRAWTERR(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t x = value(E, GB, SOURCE);
    const int32_t y = value(E, GB, SOURCE);
    const int32_t t = value(E, GB, SOURCE);
    // Map positions and terrain numbers both count from 1, and one out of range leaves the map
    // untouched.
    if (!GB || !ONTHEMAP(x, y) || t < 1 || t > NUMTERR) return;
    GB->MAP(x, y).TERR = static_cast<int16_t>(t);
    // The changed tile is hidden again, so the new terrain does not show until something makes the
    // tile visible.
    GB->MAP(x, y).VISIBLE = false;
}

void PROCESSMAGICMAP(std::string&, GAMEBOARD* GB, GEAR*, std::string&) {
    if (!GB) return;
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            GB->MAP(x, y).VISIBLE = true;
}

void PROCESSBOMB(std::string&, GAMEBOARD* GB, GEAR*, std::string&) {
    RANDOMEXPLOSION(GB);
}

void PROCESSSOUNDEFFECT(std::string& E, GAMEBOARD*, GEAR*, std::string&) {
    // The word is used as the sound's name directly, without a label lookup on SOURCE.
    PLAYSOUNDEFFECT_DIRECT(EXTRACTWORD(E));
}

} // namespace zk
