/*
 * Runs the paid services of shopkeepers: repairs, ammunition reloads, cyberware surgery, lessons,
 * mecha delivery and shuttle travel. The service routines share one pattern: work out a cost,
 * compare it with the customer's credits, change the gears, take the money and let game time pass.
 * Cost and action walk the same gears through a shared test, so what is charged for is what gets
 * repaired or reloaded. The interactive screens put their customer, shopkeeper and described gear
 * into the SERV_ globals before a menu opens, because the redraw routines take no arguments and
 * read those. Menus belong to the routine that creates them and are disposed of there. A shuttle
 * trip ends by setting the board's quit flag and return code, which also closes the menu loops
 * around it.
 */
#include "game/shopservices.h"

#include "core/config.h"
#include "core/keymap.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "game/backpack.h"
#include "game/menugear.h"
#include "game/pcredraw.h"
#include "game/shop.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damageapply.h"
#include "rules/descriptions.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "rules/weapons.h"
#include "story/reaction.h"
#include "story/storydefs.h"
#include "world/combatglue.h"
#include "world/deploy.h"
#include "world/los.h"
#include "world/repairpoints.h"
#include "world/teams.h"

#include <algorithm>
#include <climits>
#include <map>

namespace zk {

// Entry 0 is a placeholder, so that menu values 1 to NUM_XPSTEPS index the table directly. An
// entry serves twice: times COSTFACTOR it is the price of a lesson, and SCHOOL_XP starts from it
// to find the experience gained.
const int32_t XPSTEP[NUM_XPSTEPS + 1] = {
    0,    1,    2,    3,    4,    5,    6,    7,    8,     9,     10,    12,    15,   20,
    25,   50,   75,   100,  150,  200,  250,  500,  750,   1000,  1500,  2000,  2500, 3000,
    3500, 4000, 4500, 5000, 6000, 7000, 8000, 9000, 10000, 12500, 15000, 20000, 25000};

namespace {

constexpr int SKILL_FIRST_AID = 20;
constexpr int SKILL_CYBERTECH = 24;
constexpr int REP_PRAGMATIC = 7;
// Seconds of game time, which makes two hours.
constexpr int32_t CYBER_SURGERY_TIME = 7200;

// Changes only the ASCII letters a to z; other bytes pass through untouched.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Saturates instead of wrapping, so a huge 64-bit sum becomes the largest 32-bit value and not a
// negative one.
int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Liveness is tested first because the team is read from the gear. Player characters and
// lancemates both count.
bool in_party(GEAR* g) {
    if (!is_live(g)) return false;
    const int team = NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
    return team == NAV_DEFPLAYERTEAM || team == NAV_LANCEMATETEAM;
}

// A mecha is repaired only when it belongs to a pilot.
bool repairable_member(GEAR* g) {
    return in_party(g) && (g->G != GG_MECHA || !GEARSATTVALUE(g, "PILOT").empty());
}

// Falls back to the gear itself when no pilot is found, so callers can use the result without a
// null check as long as they pass a real gear.
GEAR* pilot_of(GEAR* pc) {
    GEAR* p = LOCATEPILOT(pc);
    return p ? p : pc;
}

// Scored for the pilot, so a customer who stands in the shop as a mecha is judged as the person
// inside. Without a board the score is taken with no scene.
int16_t reaction(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    return REACTIONSCORE(GB ? GB->SCENE : nullptr, pilot_of(PC), NPC);
}

// The shopkeeper's stored grudge or favour towards the customer.
void lower_stored_reaction(GEAR* PC, GEAR* NPC, int by) {
    // The entry is kept on the customer's pilot and keyed by the shopkeeper's CID, so it affects
    // dealings with this one character. BY is positive for a loss of goodwill.
    ADDNATT(pilot_of(PC), NAG_REACTIONSCORE, NATTVALUE(NPC, NAG_PERSONAL, NAS_CID), -by);
}

RPGMENU* shop_menu() {
    return CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_SHOPMENU);
}

// Zero and negative times are dropped here, which lets callers pass a computed duration without
// checking its sign.
void pass_time(GAMEBOARD* GB, int64_t seconds) {
    if (GB && seconds > 0) QUICKTIME(GB, clamp32(seconds));
}

// The cost of a reload of the set of gears chosen by WANT, before the discount.
template <typename Want> int64_t reload_cost(GAMEBOARD* GB, Want want) {
    int64_t total = 0;
    for (GEAR* g = GB ? GB->MEKS : nullptr; g; g = g->NEXT)
        if (want(g)) total += RELOADMASTERCOST(g);
    return total;
}

// Takes lancemates as well as the player's own characters, whereas reload_mecha accepts only the
// player's team.
bool reload_char(GEAR* g) {
    return in_party(g) && g->G == GG_CHARACTER;
}

// A mecha needs an assigned pilot to be reloaded, unless the cheat setting lifts that condition.
bool reload_mecha(GEAR* g) {
    return is_live(g) && g->G == GG_MECHA &&
           NATTVALUE(g, NAG_LOCATION, NAS_TEAM) == NAV_DEFPLAYERTEAM &&
           (CHEAT_RELOADALLMECHA || !GEARSATTVALUE(g, "PILOT").empty());
}

// WANT must be the same test that produced COST, or the customer pays for a different set of gears
// than the one reloaded. COST is the final price, already scaled for the customer.
template <typename Want>
void do_reload(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, int32_t cost, Want want, const char* done) {
    (void)NPC;
    // Checked before anything is reloaded, so a refusal leaves both ammunition and credits as they
    // were. Credits exactly equal to the cost are enough.
    if (CREDITS_OF(PC) < cost) {
        shop_reply(MSGSTRING("SERVICES_RALousyBum"));
        return;
    }
    for (GEAR* g = GB ? GB->MEKS : nullptr; g; g = g->NEXT)
        if (want(g)) DORELOADMASTER(g);
    ADD_CREDITS(PC, -int64_t{cost});
    shop_reply(MSGSTRING(done));
}

// A menu of two lines that asks for payment; true when the player agreed.
bool agrees(const std::string& yes, const std::string& no, const std::string& prompt,
            void (*redraw)()) {
    RPGMENU* menu = shop_menu();
    ADDRPGMENUITEM(menu, yes, 1);
    ADDRPGMENUITEM(menu, no, -1);
    shop_reply(prompt);
    const int32_t n = SELECTMENU(menu, shop_redraw(redraw));
    DISPOSERPGMENU(menu);
    // Only the value 1 counts as consent; any other result is a refusal.
    return n == 1;
}

} // namespace

// ---- Repairs ----

int32_t REPAIRMASTERCOST(GEAR* MASTER, int SKILL) {
    // Multiplied in 64 bits, because damage times the price per point could overflow 32 bits
    // before the clamp below.
    int64_t cost = int64_t{TOTALREPAIRABLEDAMAGE(MASTER, SKILL)} * CREDSPERDP;
    // First aid costs half, but never rounds down to free: a cost of 1 halves to 0 and is raised
    // to 1. An unhurt patient stays at 0.
    if (SKILL == SKILL_FIRST_AID && cost > 0) cost = std::max<int64_t>(cost / 2, 1);
    return static_cast<int32_t>(std::clamp<int64_t>(cost, 0, INT32_MAX));
}

// Gives the unscaled sum; the caller applies SCALEPRICE once to the whole, not per gear.
int64_t REPAIRALLCOST(GAMEBOARD* GB, int SKILL) {
    int64_t total = 0;
    for (GEAR* g = GB ? GB->MEKS : nullptr; g; g = g->NEXT)
        if (repairable_member(g)) total += REPAIRMASTERCOST(g, SKILL);
    return total;
}

void DOREPAIRMASTER(GAMEBOARD* GB, GEAR* MASTER, GEAR* REPAIRER, int SKILL) {
    if (!is_live(MASTER)) return;
    // Read before the repair, since the same call afterwards would no longer show the full damage.
    // Passing the total as the points asks for everything this skill can mend.
    int32_t points = TOTALREPAIRABLEDAMAGE(MASTER, SKILL);
    APPLYREPAIRPOINTS(MASTER, SKILL, points);
    // A better repairer is quicker: a roll of 12 with skill 15 takes 12 - 15 + 60 = 57 seconds. A
    // skill high enough to bring this to zero or below makes the repair take no time.
    pass_time(GB, int64_t{ROLLSTEP(12)} - SKILLVALUE(REPAIRER, SKILL) + 60);
}

void DOREPAIRALL(GAMEBOARD* GB, GEAR* NPC, int SKILL) {
    for (GEAR* g = GB ? GB->MEKS : nullptr; g; g = g->NEXT)
        if (repairable_member(g)) DOREPAIRMASTER(GB, g, NPC, SKILL);
}

// Decides the price in two stages before any repair: first a roll for a free service, then mercy
// for a customer who can't pay. Both set the cost to 0, and the common code below then does the
// work.
void REPAIRALLFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, int SKILL) {
    if (!is_live(PC) || !is_live(NPC)) return;
    int32_t cost = SCALEPRICE(PC, NPC, REPAIRALLCOST(GB, SKILL));
    int32_t cash = CREDITS_OF(PC);
    const int r = reaction(GB, PC, NPC);
    bool replied = false;
    // The better the reaction, the likelier a free repair: at a reaction of 60 the roll must come
    // out below 50 of 150.
    if (Random(150) + 10 < r) {
        shop_reply(MSGSTRING("SERVICES_RAFree"));
        cost = 0;
        replied = true;
    } else if (cash < cost && NPC->STAT[STAT_EGO] + 10 < r) {
        shop_reply(MSGSTRING("SERVICES_RACantPay"));
        lower_stored_reaction(PC, NPC, Random(10));
        cost = 0;
        replied = true;
    }
    if (cost < cash) {
        DOREPAIRALL(GB, NPC, SKILL);
        ADD_CREDITS(PC, -int64_t{cost});
        // The free and can't-pay cases have already given their own answer, which this line would
        // otherwise replace.
        if (!replied) shop_reply(random_line("SERVICES_RADoRA", 5));
    } else {
        shop_reply(MSGSTRING("SERVICES_RALousyBum"));
    }
}

// Follows REPAIRALLFRONTEND for a single gear, but more generously: the free roll is over 90
// instead of 150, mercy needs only a reaction above 10 whatever the ego, and it costs less
// goodwill. The free cases get no special reply.
void REPAIRONEFRONTEND(GAMEBOARD* GB, GEAR* MEK, GEAR* PC, int SKILL, GEAR* NPC) {
    if (!is_live(MEK) || !is_live(PC) || !is_live(NPC)) return;
    int32_t cost = SCALEPRICE(PC, NPC, REPAIRMASTERCOST(MEK, SKILL));
    const int32_t cash = CREDITS_OF(PC);
    const int r = reaction(GB, PC, NPC);
    if (Random(90) + 10 < r) {
        cost = 0;
    } else if (cash < cost && r > 10) {
        lower_stored_reaction(PC, NPC, Random(5));
        cost = 0;
    }
    if (cost < cash) {
        DOREPAIRMASTER(GB, MEK, NPC, SKILL);
        ADD_CREDITS(PC, -int64_t{cost});
        shop_reply(random_line("SERVICES_RADoRA", 5));
    } else {
        shop_reply(MSGSTRING("SERVICES_RALousyBum"));
    }
}

// ---- Reloads ----

int32_t RELOADMAGAZINECOST(GEAR* PART) {
    if (!is_live(PART) || PART->G != GG_AMMO) return 0;
    const int64_t spent = NATTVALUE(PART, NAG_WEAPONMODIFIER, NAS_AMMOSPENT);
    if (spent <= 0) return 0;
    // Kept at 1 or more so that a magazine with no stated capacity can't cause a division by zero.
    const int64_t capacity = std::max<int64_t>(PART->STAT[STAT_AMMOPRESENT], 1);
    // The spent share of the full value, of which a fifth is charged. With 30 of 60 rounds spent
    // and a value of 100, this gives 50 and the reload costs 10. Both steps are raised to at least
    // 1, so a magazine with any round spent is never free.
    const int64_t c = std::max<int64_t>(spent * BASEAMMOVALUE(PART) / capacity, 1);
    return clamp32(std::max<int64_t>(c / 5, 1));
}

// Adds up the part and, by recursion, everything mounted in it or carried by it. A part that isn't
// live cuts off its whole branch, just as in DORELOADMASTER, so the two must keep walking the tree
// alike.
int64_t RELOADMASTERCOST(GEAR* PART) {
    if (!is_live(PART)) return 0;
    int64_t total = RELOADMAGAZINECOST(PART);
    for (GEAR* g = PART->SUBCOM; g; g = g->NEXT)
        total += RELOADMASTERCOST(g);
    for (GEAR* g = PART->INVCOM; g; g = g->NEXT)
        total += RELOADMASTERCOST(g);
    return total;
}

void DORELOADMASTER(GEAR* PART) {
    if (!is_live(PART)) return;
    // Ammunition is stored as rounds spent, so clearing that count refills the magazine; the
    // capacity isn't touched.
    if (PART->G == GG_AMMO) SETNATT(PART, NAG_WEAPONMODIFIER, NAS_AMMOSPENT, 0);
    for (GEAR* g = PART->SUBCOM; g; g = g->NEXT)
        DORELOADMASTER(g);
    for (GEAR* g = PART->INVCOM; g; g = g->NEXT)
        DORELOADMASTER(g);
}

int32_t RELOADCHARSCOST(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    const int64_t cost = reload_cost(GB, reload_char);
    // A cost of zero bypasses SCALEPRICE, so full magazines are exactly free whatever the scaling
    // does.
    return cost > 0 ? SCALEPRICE(PC, NPC, cost) : 0;
}

void DORELOADCHARS(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    // The price is worked out again at the moment of payment, so it matches the ammunition state
    // at that time and not an earlier quote.
    do_reload(GB, PC, NPC, RELOADCHARSCOST(GB, PC, NPC), reload_char, "SERVICES_ReloadChars");
}

int32_t RELOADMECHACOST(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    const int64_t cost = reload_cost(GB, reload_mecha);
    return cost > 0 ? SCALEPRICE(PC, NPC, cost) : 0;
}

void DORELOADMECHA(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    do_reload(GB, PC, NPC, RELOADMECHACOST(GB, PC, NPC), reload_mecha, "SERVICES_ReloadMeks");
}

// ---- Cyberware ----

TraumaResult TRAUMA_AFTER_SURGERY(int32_t TRAUMA, int PRAGMATIC, int32_t ROLLS) {
    int64_t v = TRAUMA;
    if (PRAGMATIC > 0) v = (400 - PRAGMATIC) * v / 400;
    // A negative value adds half its size: -50 raises the trauma by 25.
    if (PRAGMATIC < 0) v += -PRAGMATIC / 2;
    // The rating compares against the trauma after the personality adjustment, so that adjustment
    // alone never earns a better rating.
    const int64_t v0 = v;
    if (v < ROLLS) v = std::max<int64_t>(v - (ROLLS - v), 1);
    TraumaResult r;
    r.trauma = static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
    r.rating = v == 1 ? 3 : v < v0 / 2 ? 2 : 1;
    return r;
}

int REDUCE_TRAUMA(GEAR* PATIENT, GEAR* PART, GEAR* SURGEON) {
    // A part without trauma is left unchanged and reported with the middle rating, since the
    // caller builds a message label from the result.
    if (!is_live(PART) || PART->G != GG_MODIFIER || PART->V <= 0) return 2;
    int32_t rolls = 0;
    // Three separate skill rolls are summed, and the surgeon's total is set against the trauma.
    for (int i = 0; i < 3; ++i)
        rolls += ROLLSTEP(SKILLVALUE(SURGEON, SKILL_CYBERTECH));
    const TraumaResult r = TRAUMA_AFTER_SURGERY(
        PART->V, NATTVALUE(PATIENT, NAG_CHARDESCRIPTION, NAS_PRAGMATIC), rolls);
    PART->V = r.trauma;
    return r.rating;
}

// Works in stages: choose a part from the patient's inventory, choose where it goes, agree on the
// fee, then operate. Nothing is changed until the fee has been paid, so every earlier exit leaves
// patient and credits as they were.
void INSTALLCYBERWARE(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    GEAR* patient = LOCATEPILOT(PC);
    if (!is_live(patient) || !is_live(NPC)) return;
    RPGMENU* menu = shop_menu();
    int32_t number = 0;
    for (GEAR* g = patient->INVCOM; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        // Counts every live item, not just cyberware, because live_gear_at later finds the part by
        // this position. If the second of five items is the first cyberware, its menu value is 2,
        // not 1.
        ++number;
        if (ASTRINGHASBSTRING(GEARSATTVALUE(g, "TYPE"), "CYBER"))
            ADDRPGMENUITEM(menu, GEARNAME(g), number);
    }
    if (menu->NUMITEM < 1) {
        DISPOSERPGMENU(menu);
        shop_reply(MSGSTRING("SERVICES_Cyber_NoPart"));
        return;
    }
    shop_reply(MSGSTRING("SERVICES_Cyber_SelectPart"));
    set_shop_state(GB, PC, NPC);
    SERV_INFO = patient->INVCOM;
    SERV_MENU = menu;
    // SERV_INFO holds the head of the list and SERV_MENU the open menu, from which the redraw
    // finds the highlighted item. SERV_MENU is cleared before the menu is disposed of, so no
    // redraw can follow a dead pointer.
    const int32_t choice = SELECTMENU(menu, BROWSELISTREDRAW);
    SERV_MENU = nullptr;
    DISPOSERPGMENU(menu);
    GEAR* part = choice > 0 ? live_gear_at(patient->INVCOM, choice) : nullptr;
    if (!part) {
        SERV_INFO = nullptr;
        if (choice > 0) return;
        shop_reply(MSGSTRING("SERVICES_Cyber_Cancel"));
        return;
    }

    RPGMENU* slots = shop_menu();
    const int32_t max =
        BUILDSUBMENU(slots, patient, part, CHEAT_INSTALLCYBERWARE_SHOWSUBITEM, false);
    GEAR* slot = nullptr;
    // A single possible place is taken without asking; with none, SLOT stays null and the
    // operation is cancelled below.
    if (slots->NUMITEM == 1) {
        slot = LOCATEGEARBYNUMBER(patient, slots->FIRSTITEM->VALUE, false, max,
                                  debug_source("InstallCyberware"));
    } else if (slots->NUMITEM > 1) {
        shop_reply(MSGSTRING("SERVICES_Cyber_SelectSlot"));
        SERV_INFO = part;
        int32_t n = 0;
        // Values below -1 mark entries that can't take the part; choosing one gives a message and
        // asks again. Exactly -1 leaves the loop with no slot.
        do {
            show_described(part);
            n = SELECTMENU(slots, shop_redraw(FOCUSONONEREDRAW));
            if (n < -1) DIALOGMSG(I18N_MSGSTRING("InstallCyberware", "You can not install to it"));
        } while (n < -1);
        if (n >= 0)
            slot = LOCATEGEARBYNUMBER(patient, n, false, max, debug_source("InstallCyberware"));
    }
    DISPOSERPGMENU(slots);

    // Twice what it costs to advance from the surgeon's own cybertech rank, so the fee depends on
    // the surgeon and not on the part.
    const int32_t fee =
        2 * SKILLADVCOST(NPC, static_cast<int16_t>(NATTVALUE(NPC, NAG_SKILL, SKILL_CYBERTECH)));
    SERV_INFO = part;
    // The order matters: without a slot the payment question is never asked, and the credits are
    // tested only after the customer agrees.
    if (!slot ||
        !agrees(MSGSTRING("SERVICES_Cyber_Pay_Yes"), MSGSTRING("SERVICES_Cyber_Pay_No"),
                REPLACEHASH(MSGSTRING("SERVICES_Cyber_Pay"), BSTR(fee)), FOCUSONONEREDRAW) ||
        CREDITS_OF(PC) < fee) {
        SERV_INFO = nullptr;
        shop_reply(MSGSTRING("SERVICES_Cyber_Cancel"));
        return;
    }
    ADD_CREDITS(PC, -int64_t{fee});

    const std::string cyberslot = GEARSATTVALUE(part, "CYBERSLOT");
    // Takes out parts already in this place with the same CYBERSLOT, ignoring letter case. This
    // must come before INSERTSUBCOM, or the new part would match its own name and be removed too.
    if (!cyberslot.empty()) {
        GEAR* next = nullptr;
        for (GEAR* g = slot->SUBCOM; g; g = next) {
            // Fetched before the removal, as G must not be read afterwards.
            next = g->NEXT;
            if (is_live(g) && upper(GEARSATTVALUE(g, "CYBERSLOT")) == upper(cyberslot))
                REMOVEGEAR(slot->SUBCOM, g);
        }
    }
    // The part has to leave the inventory list before it joins the slot's, because a gear has one
    // set of links.
    DELINKGEAR(patient->INVCOM, part);
    const int rating = REDUCE_TRAUMA(patient, part, NPC);
    INSERTSUBCOM(slot, part);
    pass_time(GB, CYBER_SURGERY_TIME);
    // Taken before the stamina and mental drain so that CHECK_DRAINMAXHP can compare the maximum
    // health on either side of it. A patient who is already out of action is recorded as 0.
    const int32_t before = GEAROPERATIONAL(patient) ? GEARMAXDAMAGE(patient) : 0;
    ADDSTAMINADOWN(patient, 3 + Random(8) + Random(8) + Random(8));
    ADDMENTALDOWN(patient, 3 + Random(8) + Random(8) + Random(8));
    std::string drained;
    if (CHECK_DRAINMAXHP(GB, patient, before, drained)) DIALOGMSG(drained);
    ADDREPUTATION(patient, REP_PRAGMATIC, 3);
    APPLYCYBERWARE(patient, part);

    RPGMENU* wait = shop_menu();
    ADDRPGMENUITEM(wait, MSGSTRING("SERVICES_Cyber_WaitPrompt"), -1);
    shop_reply(MSGSTRING("SERVICES_Cyber_Wait"));
    show_described(part);
    SELECTMENU(wait, shop_redraw(FOCUSONONEREDRAW));
    DISPOSERPGMENU(wait);
    // The rating of 1 to 3 is appended to the label, so each rating needs its own message text.
    shop_reply(MSGSTRING("SERVICES_Cyber_Done" + BSTR(rating)));
    DIALOGMSG(REPLACEHASH(MSGSTRING("SERVICES_Cyber_Confirmation"), GEARNAME(part)));
    SERV_INFO = nullptr;
}

// ---- School ----

namespace {
// What a lesson taught: the new rank when the skill rose, else the experience gained
// and how much more the next rank takes. OTHER is the learner's name when the learner
// is not the player character.
std::string lesson_line(GEAR* pupil, const std::string& other, int skill, int32_t xp, bool raised) {
    const std::string name = I18N_NAME("SkillMan", SKILLMAN[skill].NAME);
    // Read after the experience has been added, so on a promotion this is already the new rank.
    const int32_t rank = NATTVALUE(pupil, NAG_SKILL, skill);
    if (raised) {
        const std::string learnt = other.empty()
                                       ? random_line("SCHOOL_Learn", 5)
                                       : REPLACEHASH(random_line("SCHOOL_NPCLearn", 5), other);
        return learnt + " " + REPLACEHASH(MSGSTRING("SCHOOL_NewRank"), name, BSTR(rank));
    }
    const int32_t banked = NATTVALUE(pupil, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + skill);
    const auto level = static_cast<int16_t>(std::clamp<int32_t>(rank, 0, INT16_MAX));
    // The advance cost is asked for with no character given. The result is held at zero in case
    // more experience is banked than the next rank takes.
    const int32_t more = std::max(0, SKILLADVCOST(nullptr, level) - banked);
    if (other.empty())
        return REPLACEHASH(MSGSTRING("SCHOOL_Lesson"), name, BSTR(xp), BSTR(more), BSTR(rank + 1));
    return REPLACEHASH(MSGSTRING("SCHOOL_NPCLesson"), name, BSTR(xp), BSTR(more), other);
}
} // namespace

// Scales the table value by goodwill, then by the learner's KNOWLEDGE; 9 to 13 changes nothing. At
// step 17 the table gives 100, and a reaction of 40 makes it 110. KNOWLEDGE 15 adds 10 percent for
// 121, while KNOWLEDGE 5 leaves 60 percent, 66. A step outside the table yields 0.
int32_t SCHOOL_XP(int I, int REACTION, int KNOWLEDGE) {
    if (I < 1 || I > NUM_XPSTEPS) return 0;
    int64_t xp = int64_t{XPSTEP[I]} * (REACTION + 400) / 400;
    if (KNOWLEDGE >= 14) xp = xp * (100 + 5 * (KNOWLEDGE - 13)) / 100;
    if (KNOWLEDGE <= 8) xp = std::max<int64_t>(xp * (10 * KNOWLEDGE + 10) / 100, 1);
    return clamp32(xp);
}

void OPENSCHOOL(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, const std::string& SKILLS) {
    if (!is_live(PC) || !is_live(NPC)) return;
    // The global setting is on only while the school is open and is restored at the end. A return
    // added in between would have to restore it too.
    const bool old_direct = DIRECT_SKILL_LEARNING;
    DIRECT_SKILL_LEARNING = true;
    GEAR* learner = PC;
    RPGMENU* menu = shop_menu();
    std::string rest = SKILLS;
    // EXTRACTVALUE takes the number it reads off the front of REST, which is what ends this loop.
    // Numbers outside 1 to NUMSKILL are passed over.
    while (rest.find_first_not_of(" \t") != std::string::npos) {
        const int32_t n = EXTRACTVALUE(rest);
        if (n >= 1 && n <= NUMSKILL)
            ADDRPGMENUITEM(menu, I18N_NAME("SkillMan", SKILLMAN[n].NAME), n);
    }
    ADDRPGMENUITEM(menu, MSGSTRING("SCHOOL_Exit"), -1);
    // The values -3 and -4 move to the next and previous party member. They come from keys alone
    // and have no menu line.
    if (text_frontend()) {
        ADDRPGMENUKEY(menu, static_cast<char>(KEYMAP[KMC_EAST].KCODE), -3);
        ADDRPGMENUKEY(menu, static_cast<char>(KEYMAP[KMC_WEST].KCODE), -4);
    } else {
        ADDRPGMENUKEY(menu, '6', -3);
        ADDRPGMENUKEY(menu, '4', -4);
    }
    CLRZONE(ZONE_SHOPMENU);
    int32_t n = 0;
    do {
        set_shop_state(GB, learner, NPC);
        // Overrides what set_shop_state just stored: the learner stands on the customer side, but
        // the credits shown are those of PC, who pays for everybody's lessons.
        SERV_PC = PC;
        SERV_INFO = learner;
        show_described(learner);
        n = SELECTMENU(menu, shop_redraw(FOCUSONONEREDRAW));
        if (n == -3 || n == -4) {
            GEAR* other = n == -3 ? FINDNEXTPC(GB, learner, false) : FINDPREVPC(GB, learner, false);
            if (is_live(other)) learner = other;
            if (text_frontend())
                DIALOGMSG(REPLACEHASH(MSGSTRING("SCHOOL_Switch"), GEARNAME(learner)));
        } else if (n >= 1) {
            RPGMENU* costs = shop_menu();
            for (int i = 1; i <= NUM_XPSTEPS; ++i) {
                const int64_t price = int64_t{XPSTEP[i]} * COSTFACTOR;
                // Only affordable steps are listed, so no further credit check is needed when one
                // is chosen.
                if (price <= CREDITS_OF(PC)) ADDRPGMENUITEM(costs, '$' + BSTR(price), i);
            }
            ADDRPGMENUITEM(costs, MSGSTRING("SCHOOL_ExitCostSelector"), -1);
            shop_reply(MSGSTRING("SCHOOL_HowMuch"));
            const int32_t i = SELECTMENU(costs, shop_redraw(FOCUSONONEREDRAW));
            DISPOSERPGMENU(costs);
            // Goes to the loop's condition, where N still holds the skill, so backing out of the
            // price list returns to the skill menu.
            if (i < 1) continue;
            shop_reply(MSGSTRING("SCHOOL_TeachingInProgress"));
            ADD_CREDITS(PC, -int64_t{XPSTEP[i]} * COSTFACTOR);
            GEAR* pupil = pilot_of(learner);
            // Goodwill is that of the paying PC, while KNOWLEDGE is the pupil's own.
            const int32_t xp = SCHOOL_XP(i, reaction(GB, PC, NPC), CSTAT(pupil, STAT_KNOWLEDGE));
            // The experience is granted while the arguments are evaluated, before lesson_line
            // starts, which is why that function sees the updated rank and experience.
            shop_reply(lesson_line(pupil, learner == PC ? std::string() : GEARNAME(learner), n, xp,
                                   DOLESKILLEXPERIENCE(pupil, n, xp)));
            // Time follows the step number, not the experience: step 17 takes 17 rounds of 100
            // seconds or more.
            for (int k = 0; k < i; ++k)
                pass_time(GB, 100 + Random(100));
        }
    } while (n != -1 && is_live(PC));
    DISPOSERPGMENU(menu);
    SERV_INFO = nullptr;
    DIRECT_SKILL_LEARNING = old_direct;
}

// ---- Travel ----

int32_t DELIVERYCOST(GEAR* MEK) {
    if (!is_live(MEK)) return 0;
    int64_t cost = GEARMASS(MEK);
    // Each scale step multiplies the price by five: mass 40 at scale 2 costs 40 * 5 * 5 = 1000.
    // Stopping once the value passes the 32-bit limit keeps the 64-bit product from overflowing.
    for (int s = 0; s < MEK->SCALE && cost < INT32_MAX; ++s)
        cost *= 5;
    return static_cast<int32_t>(std::clamp<int64_t>(cost, 0, INT32_MAX));
}

void EXPRESSDELIVERY(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    if (!GB || !is_live(GB->SCENE) || !is_live(PC)) return;
    GEAR* adv = FINDROOT(GB->SCENE);
    int32_t n = 0;
    do {
        // Built anew on every pass, because the values are positions in the adventure's gear tree
        // and a delivery shifts them.
        RPGMENU* menu = shop_menu();
        for (GEAR* scene = adv->SUBCOM; scene; scene = scene->NEXT) {
            if (!is_live(scene) || scene->G != GG_SCENE || scene == GB->SCENE) continue;
            for (GEAR* g = scene->INVCOM; g; g = g->NEXT)
                if (is_live(g) && NATTVALUE(g, NAG_LOCATION, NAS_TEAM) == NAV_DEFPLAYERTEAM)
                    ADDRPGMENUITEM(menu, FULLGEARNAME(g) + " (" + GEARNAME(scene) + ")",
                                   FINDGEARINDEX(adv, g));
        }
        // Sorted before the exit line is added, so that line stays last.
        RPMSORTALPHA(menu);
        ADDRPGMENUITEM(menu, MSGSTRING("EXIT"), -1);
        set_shop_state(GB, PC, NPC);
        SERV_INFO = adv;
        SERV_MENU = menu;
        n = SELECTMENU(menu, BROWSETREEREDRAW);
        SERV_MENU = nullptr;
        DISPOSERPGMENU(menu);
        GEAR* mek = n > 0 ? LOCATEGEARBYNUMBER(adv, n) : nullptr;
        // The parent is needed to unlink the gear from its scene. After a cancelled or failed
        // choice the loop's condition decides: -1 leaves, anything else shows the list again.
        if (!mek || !mek->PARENT) continue;
        const int32_t price = SCALEPRICE(PC, NPC, DELIVERYCOST(mek));
        SERV_INFO = mek;
        show_described(mek);
        if (!agrees(REPLACEHASH(MSGSTRING("SERVICES_MoveYes"), FULLGEARNAME(mek)),
                    MSGSTRING("SERVICES_MoveNo"),
                    REPLACEHASH(random_line("SERVICES_MovePrompt", 3), BSTR(price)),
                    FOCUSONONEREDRAW))
            continue;
        if (CREDITS_OF(PC) < price) {
            shop_reply(MSGSTRING("SERVICES_MoveNoCash"));
            continue;
        }
        ADD_CREDITS(PC, -int64_t{price});
        // Unlinked from the distant scene before it is deployed here, so that it never hangs in
        // two lists.
        DELINKGEAR(mek->PARENT->INVCOM, mek);
        DEPLOYMEK(GB, mek, false);
        shop_reply(random_line("SERVICES_MoveDone", 3));
    } while (n != -1);
    SERV_INFO = nullptr;
}

// Menu values are scene numbers, so the highlighted one can be looked up directly. The exit line's
// -1 is no destination, and the liveness test covers a lookup that finds nothing.
void SHUTTLESERVICEREDRAW() {
    if (!gfx_frontend()) return;
    BASICSERVICEREDRAW();
    if (!SERV_MENU || !SERV_GB) return;
    GEAR* scene = FINDACTUALSCENE(SERV_GB, CURRENTMENUITEMVALUE(SERV_MENU));
    if (is_live(scene))
        GAMEMSG(GEARNAME(scene) + ": " + FORMATDESCSTRING(scene), ZONE_SHOPINFO,
                ColourName::INFOGREEN);
}

void SHUTTLESERVICE(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    if (!GB || !is_live(GB->SCENE) || !is_live(PC)) return;
    GEAR* world = FINDACTUALSCENE(GB, 1);
    if (!is_live(world)) return;
    GEAR* here = GB->SCENE;
    // The world map position of the current scene, found through the entrance that leads to it. If
    // there is none, distances are measured from (1, 1).
    int x0 = 1, y0 = 1;
    for (GEAR* g = world->INVCOM; g; g = g->NEXT)
        if (is_live(g) && g->G == GG_METATERRAIN && g->STAT[STAT_DESTINATION] == here->S) {
            x0 = NATTVALUE(g, NAG_LOCATION, NAS_X);
            y0 = NATTVALUE(g, NAG_LOCATION, NAS_Y);
            break;
        }
    GEAR* faction = SEEKFACTION(here, NATTVALUE(here, NAG_PERSONAL, NAS_FACTIONID));
    // Keyed by scene number, the same value the menu returns, so the fare charged is the stored
    // one and needn't be worked out again.
    std::map<int32_t, int32_t> fares;
    RPGMENU* menu = shop_menu();
    if (text_frontend()) ATTACHMENUDESC(menu, ZONE_SHOPINFO);
    for (GEAR* e = world->INVCOM; e; e = e->NEXT) {
        if (!is_live(e) || e->G != GG_METATERRAIN || e->STAT[STAT_DESTINATION] == 0) continue;
        GEAR* d = FINDACTUALSCENE(GB, e->STAT[STAT_DESTINATION]);
        if (!is_live(d) || d == here) continue;
        const int32_t their = NATTVALUE(d, NAG_PERSONAL, NAS_FACTIONID);
        // Leaves out destinations whose faction has a negative score with the current scene's
        // faction. Where the current scene has none, this bar doesn't apply.
        if (faction && NATTVALUE(faction, NAG_FACTIONSCORE, their) < 0) continue;
        if (!ASTRINGHASBSTRING(GEARSATTVALUE(d, "TYPE"), "DESTINATION")) continue;
        const int range =
            RANGE(NATTVALUE(e, NAG_LOCATION, NAS_X), NATTVALUE(e, NAG_LOCATION, NAS_Y), x0, y0);
        if (range > MAXSHUTTLERANGE) continue;
        // A flat 25 plus 5 for each unit of range: a distance of 8 costs 65.
        const int32_t fare = range * 5 + 25;
        fares[d->S] = fare;
        ADDRPGMENUITEM(menu, GEARNAME(d) + " ($" + BSTR(fare) + ")", d->S, FORMATDESCSTRING(d));
    }
    RPMSORTALPHA(menu);
    ALPHAKEYMENU(menu);
    ADDRPGMENUITEM(menu, MSGSTRING("EXIT"), -1);
    int32_t n = 0;
    do {
        set_shop_state(GB, PC, NPC);
        SERV_MENU = menu;
        n = SELECTMENU(menu, shop_redraw(SHUTTLESERVICEREDRAW));
        SERV_MENU = nullptr;
        auto it = fares.find(n);
        // Ignores the exit and any value without a fare; the loop's condition then tells them
        // apart.
        if (n < 1 || it == fares.end()) continue;
        if (CREDITS_OF(PC) < it->second) {
            shop_reply(random_line("BUYNOCASH", 4));
            continue;
        }
        // The trip is carried out by leaving the current scene: the return code names the
        // destination, and the flag ends this loop as well as the one in OPENSHUTTLE.
        GB->QUITTHEGAME = true;
        GB->RETURNCODE = static_cast<int16_t>(n);
        ADD_CREDITS(PC, -int64_t{it->second});
        // Travel time grows with the fare, 120 seconds per credit, so a fare of 65 takes 7800
        // seconds.
        pass_time(GB, int64_t{it->second} * 120);
    } while (n != -1 && !GB->QUITTHEGAME);
    DISPOSERPGMENU(menu);
}

void OPENSHUTTLE(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    if (!GB || !is_live(PC) || !is_live(NPC)) return;
    CLRZONE(ZONE_SHOPMENU);
    int32_t n = 0;
    do {
        set_shop_state(GB, PC, NPC);
        SERV_INFO = PC;
        RPGMENU* menu = shop_menu();
        ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_ShuttleService"), 1);
        ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_ExpressDelivery"), -8);
        ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_SellStuff"), -5);
        ADDRPGMENUITEM(menu, I18N_MSGSTRING("OpenShop", "Exit Shop"), -1);
        show_described(PC);
        n = SELECTMENU(menu, shop_redraw(BASICSERVICEREDRAW));
        DISPOSERPGMENU(menu);
        if (n == 1)
            SHUTTLESERVICE(GB, PC, NPC);
        else if (n == -8)
            EXPRESSDELIVERY(GB, PC, NPC);
        else if (n == -5)
            SELLSTUFF(GB, PC, PC, NPC);
    } while (n != -1 && !GB->QUITTHEGAME);
    SERV_INFO = nullptr;
}

} // namespace zk
