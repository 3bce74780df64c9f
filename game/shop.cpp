/*
 * Runs a shop visit: it draws the shopkeeper's stock, shows the counter menu and carries out
 * purchases, sales and services until the player leaves. OPENSHOP owns the ware list for the whole
 * visit and lends it to the browsing screens, which sell copies of it. The redraw routines take no
 * arguments, so each screen puts the board, customer, shopkeeper and described gear into the SERV_
 * variables before it opens a menu, and again after a nested screen may have changed them. Prices
 * in both directions rest on the customer's Shopping skill against a target set by the shopkeeper,
 * and money is kept on the pilot even when the customer is a mecha.
 */
#include "game/shop.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/mbcs.h"
#include "core/messages.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "game/backpack.h"
#include "game/itemops.h"
#include "game/menugear.h"
#include "game/partscreens.h"
#include "game/pcredraw.h"
#include "game/shopservices.h"
#include "game/transform.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/legality.h"
#include "rules/mass.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/weapons.h"
#include "story/conversation.h"
#include "story/interpreter.h"
#include "story/reaction.h"
#include "story/storydefs.h"
#include "world/repairpoints.h"
#include "world/teams.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace zk {

// The schemes are numbered from 1. Entry 0 is a placeholder that RANDOM_MECHA_COLORS steps over by
// adding 1 to its draw.
const char* const STANDARD_LOT_COLORS[NUM_STANDARD_SCHEMES + 1] = {
    "",
    "152 172 183 199 188 162 200   0 200",
    " 80  80  85 130 144 114 200 200   0",
    " 66 121 179 210 215  80 205  25   0",
    "201 205 229  49  91 161   0 200   0",
    "240 240 240 208  34  51  50  50 150"};

// What the argument-less redraw routines read. SERV_INFO is read in three ways: as the head of a
// list by BROWSELISTREDRAW, as the root of a tree by BROWSETREEREDRAW, and as a single gear by
// FOCUSONONEREDRAW. It must therefore be set to match the redraw handed to the menu.
GEAR* SERV_CUSTOMER = nullptr;
GAMEBOARD* SERV_GB = nullptr;
GEAR* SERV_PC = nullptr;
GEAR* SERV_NPC = nullptr;
GEAR* SERV_INFO = nullptr;
RPGMENU* SERV_MENU = nullptr;

namespace {

constexpr int16_t NAS_RANDSEED = 3;
constexpr int16_t NAS_RESTOCKTIME = 4;
constexpr int32_t DAY = 86400;
constexpr int SKILL_MECHA_REPAIR = 15;
constexpr int SKILL_GENERAL_REPAIR = 23;
constexpr int SKILL_CYBERTECH = 24;
constexpr int REP_LAWFUL = 2;
constexpr int REP_RENOWNED = 6;
constexpr int TEXT_PRICE_COLUMN = 12; // cells kept free for " $" and the price

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string msg(const char* group, const char* key) {
    return I18N_MSGSTRING(group, key);
}

bool has_skill(GEAR* npc, int skill) {
    return NATTVALUE(npc, NAG_SKILL, skill) > 0;
}

// The words of a shop's stuff string, upper-cased.
std::vector<std::string> stuff_words(const std::string& stuff) {
    // The loop looks for a remaining non-blank before it extracts, so blanks at the end of the
    // string do not add an empty word.
    std::vector<std::string> words;
    std::string rest = stuff;
    while (rest.find_first_not_of(" \t") != std::string::npos)
        words.push_back(upper(EXTRACTWORD(rest)));
    return words;
}

// Compares whole words, so MECHA is not found inside a longer word. The word asked for must be
// given in upper case, because the list has been upper-cased.
bool stuff_has(const std::string& stuff, const char* word) {
    for (const std::string& w : stuff_words(stuff))
        if (w == word) return true;
    return false;
}

// The general gear kinds a stuff string sells; a word that is no number is kind 0.
std::set<int> stuff_kinds(const std::string& stuff) {
    // Flag words such as MECHA or DELIVERY land in the set as kind 0, next to the kinds given by
    // number. The set also makes repeated words harmless.
    std::set<int> kinds;
    for (std::string w : stuff_words(stuff))
        kinds.insert(EXTRACTVALUE(w));
    return kinds;
}

// The target number the shopkeeper's bargaining sets against the customer's Shopping.
int shop_target(GEAR* PC, GEAR* NPC) {
    // Without a live character behind the counter the target is a flat 10. Otherwise dislike
    // weighs more than liking: with an ego of 12, a reaction of 30 lowers the target to 6, while a
    // reaction of -30 raises it to 27.
    if (!is_live(NPC) || NPC->G != GG_CHARACTER) return 10;
    int target = NPC->STAT[STAT_EGO];
    const int r = REACTIONSCORE(nullptr, PC, NPC);
    if (r > 0) target -= r / 5;
    if (r < 0) target += -r / 2;
    return target;
}

// Appends copies of the ammunition of every ballistic or missile weapon that a draw of
// the shop's generator picks, walking the list depth-first.
void collect_clips(GEAR* list, std::vector<GEAR*>& out) {
    for (GEAR* g = list; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        // The draw comes before the test of the weapon's type, so every live weapon uses up one
        // number of the seeded sequence. Swapping the tests would change the stock that a given
        // seed produces.
        if (g->G == GG_WEAPON && RNDX(3) == 1 && (g->S == GS_BALLISTIC || g->S == GS_MISSILE))
            for (GEAR* a = g->SUBCOM; a; a = a->NEXT)
                if (is_live(a) && a->G == GG_AMMO) out.push_back(CLONEGEAR(a));
        collect_clips(g->SUBCOM, out);
        collect_clips(g->INVCOM, out);
    }
}

// Overwrites the gear's NEXT and PARENT, so the gear must already be out of any other list;
// followers still hanging on it would be lost.
void push_front(GEAR*& list, GEAR* g) {
    g->PARENT = nullptr;
    g->NEXT = list;
    list = g;
}

// Whether the shopkeeper finds the ware today: dearer and bigger gear is harder to get.
bool shopkeeper_finds(GEAR* NPC, GEAR* ware) {
    // Every scale step divides the value by five before it is halved down to 2 or less, and the
    // halvings are the number the Shopping roll must reach. A value of 1000 at scale 0 takes 9
    // halvings; at scale 1 it starts from 200 and takes 7. A value of 2 or less needs 0.
    int64_t v = GEARVALUE(ware);
    for (int s = 0; s < ware->SCALE; ++s)
        v /= 5;
    int halvings = 0;
    while (v > 2) {
        v /= 2;
        ++halvings;
    }
    return ROLLSTEPRNDX(SKILLVALUE(NPC, NAS_SHOPPING)) >= halvings;
}

int count_live(GEAR* list) {
    int n = 0;
    for (GEAR* g = list; g; g = g->NEXT)
        n += is_live(g) ? 1 : 0;
    return n;
}

// The figures that follow a ware's name in the list.
std::string ware_figures(GEAR* g) {
    if (g->G == GG_WEAPON) return "  (DC:" + BSTR(SCALEDC(g->V, g->SCALE)) + ")";
    if (g->G == GG_EXARMOR || g->G == GG_SHIELD) return "  [AC:" + BSTR(GEARMAXARMOR(g)) + "]";
    // Spent rounds are stored apart from the magazine's size, so 30 rounds with 12 spent read
    // "(18/30a)".
    if (g->G == GG_AMMO) {
        const int32_t left =
            g->STAT[STAT_AMMOPRESENT] - NATTVALUE(g, NAG_WEAPONMODIFIER, NAS_AMMOSPENT);
        return "  (" + BSTR(left) + "/" + BSTR(g->STAT[STAT_AMMOPRESENT]) + "a)";
    }
    if (g->G == GG_CONSUMABLE) return "  (" + BSTR(g->STAT[STAT_FOODQUANTITY]) + ")";
    return "";
}

// The text of a ware in the list: its full name and its figures.
std::string info_string(GEAR* g) {
    return FULLGEARNAME(g) + ware_figures(g);
}

// The contents of a ware as information lines under its line.
void add_subitems(RPGMENU* menu, GEAR* part, int level, bool into_mecha) {
    // Writes inventory first, marked "+", then components, marked ">", each level three spaces
    // further in. The value -2 marks a line as information only: BROWSEWARES takes numbers from 0
    // up as a choice and -1 as leaving. A mecha inside the ware gets its own line, but its
    // contents follow only with into_mecha.
    for (int pass = 0; pass < 2; ++pass)
        for (GEAR* g = pass == 0 ? part->INVCOM : part->SUBCOM; g; g = g->NEXT) {
            if (!is_live(g)) continue;
            const std::string mark = pass == 0 ? "+" : ">";
            ADDRPGMENUITEM(menu, SUBITEM_MARK + std::string(3 * level, ' ') + mark + info_string(g),
                           -2);
            if (g->G != GG_MECHA || into_mecha) add_subitems(menu, g, level + 1, into_mecha);
        }
}

// A ware's name with what follows it (its figures, its scale), padded so that the
// prices line up at the menu's right edge.
std::string padded_name(const std::string& name, const std::string& tail, const std::string& price,
                        int width) {
    std::string s = name + tail;
    if (GfxFrontEnd* gfx = gfx_frontend()) {
        // Proportional type cannot be aligned by counting characters, so spaces are added until
        // the measured line comes within five units of the menu's width. The 255-byte limit ends
        // the loop in any case.
        while (s.size() < 255 &&
               gfx->TEXTLENGTH(FontKind::Game, "*) " + s + " $" + price + " ") < width - 5)
            s += ' ';
    } else {
        // A text menu cuts its lines at the zone's edge: a long name gives way to its
        // figures and the price, which the player needs more than the name's last
        // letters.
        const int room = width - 3 - 2 - int(price.size()); // "*) " and " $"
        // With a width of 40 and the price 1200, room is 40 - 3 - 2 - 4 = 31 cells. A name of 35
        // cells with a tail of 8 is then cut to 23 cells and keeps its tail. If the tail alone
        // fills the room, name and tail are cut together as one string. The trimming counts cells
        // but returns bytes, which is what substr needs.
        if (room > 0 && WIDTHMBCHARSTR(s) > room) {
            const int for_name = room - WIDTHMBCHARSTR(tail);
            s = for_name > 0
                    ? name.substr(0, size_t(MBCHARTRIMEDLENGTH(name, int16_t(for_name)))) + tail
                    : s.substr(0, size_t(MBCHARTRIMEDLENGTH(s, int16_t(room))));
        }
        // Twelve cells hold " $" and the ten digits of the largest 32-bit price. At width 40 a
        // short name is padded to 25 bytes, which puts the dollar signs of such lines in one
        // column.
        while (s.size() < 255 && int(3 + s.size()) < width - TEXT_PRICE_COLUMN)
            s += ' ';
    }
    return s;
}

// The lock flag of the backpack screen, on the part, anything that holds it or
// anything it holds: a sale disposes of the whole tree, so a locked item inside a
// sold bag or mecha would be lost with it.
bool selling_forbidden(GEAR* part) {
    for (GEAR* g = part; g; g = g->PARENT) {
        std::string flag = GEARSATTVALUE(g, "DisallowSelling");
        if (!flag.empty() && EXTRACTTF(flag)) return true;
    }
    return CHECKALONGPATH_DISALLOWSELLING(part);
}

// Copies of every ammunition gear in the weapon's component tree, depth-first.
void copy_clips(GEAR* list, GEAR*& out) {
    // The walk follows NEXT as well as SUBCOM, so callers pass the weapon's SUBCOM and not the
    // weapon, whose neighbours would otherwise be searched too. The copies belong to the caller.
    for (GEAR* g = list; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        if (g->G == GG_AMMO) APPENDGEAR(out, CLONEGEAR(g));
        copy_clips(g->SUBCOM, out);
    }
}

bool has_ammo(GEAR* list) {
    // Searches the same branches as copy_clips, components but not inventory, so when this is true
    // for a weapon the clip menu has at least one clip to offer.
    for (GEAR* g = list; g; g = g->NEXT)
        if (is_live(g) && (g->G == GG_AMMO || has_ammo(g->SUBCOM))) return true;
    return false;
}

// The text screens have no redraw to refresh the shopkeeper's status after a deal.
void show_deal_status(GEAR* PC, GEAR* NPC) {
    if (gfx_frontend() || !is_live(NPC)) return;
    DISPLAYINTERACTSTATUS(SERV_GB, NPC, REACTIONSCORE(SERV_GB ? SERV_GB->SCENE : nullptr, PC, NPC),
                          I_ENDURANCE);
}

// One purchase of PART (a fresh copy) for its price; false when the cash is short.
bool buy_copy(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, GEAR* PART) {
    // The price is fixed and compared with the cash before anything is copied, so a refusal leaves
    // nothing to dispose of. SHOPPINGXP runs after the payment, so a skill gained by this deal
    // cannot alter its own price.
    const int32_t cost = PURCHASEPRICE(PC, NPC, PART);
    const std::string name = FULLGEARNAME(PART);
    if (CREDITS_OF(PC) < cost) {
        DIALOGMSG(REPLACEHASH(MSGSTRING("BUY_CANTAFFORD"), name));
        shop_reply(random_line("BUYNOCASH", 4));
        return false;
    }
    // A clone is handed over and PART stays where it is, so the same ware can be bought again.
    GEAR* copy = CLONEGEAR(PART);
    if (!GIVEPARTTOPC(GB, copy, PC)) DISPOSEGEAR(copy);
    ADD_CREDITS(PC, -int64_t{cost});
    shop_reply(random_line("BUYREPLY", 4));
    DIALOGMSG(REPLACEHASH(MSGSTRING("BUY_YOUHAVEBOUGHT"), name));
    SHOPPINGXP(PC, PART);
    show_deal_status(PC, NPC);
    return true;
}

// Reading and changing credits both go through here, so a mecha and its pilot share one purse. A
// gear without a pilot holds its own.
GEAR* credits_holder(GEAR* pc) {
    if (!is_live(pc)) return nullptr;
    GEAR* pilot = LOCATEPILOT(pc);
    return pilot ? pilot : pc;
}

} // namespace

// ---- State, replies and redraws ----

void set_shop_state(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    // Leaves SERV_INFO and SERV_MENU alone; the caller sets those for its own screen.
    SERV_GB = GB;
    SERV_CUSTOMER = PC;
    SERV_PC = PC;
    SERV_NPC = NPC;
}

void shop_reply(const std::string& text) {
    // The graphical builds paint CHAT_MESSAGE at the next redraw. The text builds have no such
    // redraw, so the line goes to the message log at once.
    CHAT_MESSAGE = text;
    if (!gfx_frontend() && !text.empty()) DIALOGMSG(text);
}

std::string debug_source(const char* routine) {
    return is_debug_build() ? routine : "";
}

std::string random_line(const std::string& label, int n) {
    // Random(n) gives 0 to n - 1, so "BUYREPLY" with 4 picks one of BUYREPLY1 to BUYREPLY4. The
    // message table needs an entry for each of these numbers.
    return MSGSTRING(label + BSTR(Random(n) + 1));
}

Redraw shop_redraw(void (*routine)()) {
    // The text builds get an empty redraw, so a caller that uses this must call show_described
    // itself before the menu opens.
    return gfx_frontend() ? Redraw(routine) : Redraw();
}

void show_described(GEAR* described) {
    TextFrontEnd* text = text_frontend();
    if (!text) return;
    // Cleared before the test, so passing nil wipes the previous gear's description.
    CLRZONE(ZONE_SHOPINFO);
    if (is_live(described)) text->DISPLAYGEARINFO(described, SERV_GB, ZONE_SHOPINFO, false);
    // The cash goes on the line below the menus: the sub-information box lies inside the
    // information block and would wipe it.
    if (is_live(SERV_PC))
        GAMEMSG('$' + BSTR(CREDITS_OF(SERV_PC)), ZONE_CLOCK, ColourName::INFOHILIGHT);
}

void JUSTGBREDRAW() {
    if (SERV_GB) SDLCOMBATDISPLAY(SERV_GB);
}

void BASICSERVICEREDRAW() {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    // Painting order matters here: the board covers the whole view, the boxes go over it, and
    // portraits and text go over the boxes.
    JUSTGBREDRAW();
    for (Zone z : {ZONE_SHOPTOP, ZONE_SHOPBOTTOM, ZONE_SHOPINFO, ZONE_SHOPCASH})
        gfx->INFOBOX(gfx->GETRECT(z));
    if (is_live(SERV_NPC)) {
        gfx->DRAWPORTRAIT(SERV_GB, SERV_NPC, gfx->GETRECT(ZONE_SHOPNPCPORTRAIT), true);
        CMESSAGE(GEARNAME(SERV_NPC), ZONE_SHOPNPCNAME, ColourName::INFOHILIGHT);
    }
    if (is_live(SERV_CUSTOMER)) {
        gfx->DRAWPORTRAIT(SERV_GB, credits_holder(SERV_CUSTOMER), gfx->GETRECT(ZONE_SHOPPCPORTRAIT),
                          true);
        CMESSAGE(GEARNAME(credits_holder(SERV_CUSTOMER)), ZONE_SHOPPCNAME, ColourName::INFOHILIGHT);
    }
    if (is_live(SERV_PC))
        CMESSAGE('$' + BSTR(CREDITS_OF(SERV_PC)), ZONE_SHOPCASH, ColourName::INFOHILIGHT);
    GAMEMSG(CHAT_MESSAGE, ZONE_SHOPTEXT, ColourName::INFOHILIGHT);
}

// The list and tree redraws describe the highlighted line; the text screens run them
// too, each time the highlight moves, and get the gear's information block.
void BROWSELISTREDRAW() {
    // The value of a menu line is the position of its gear among the live gears of SERV_INFO, the
    // same counting BROWSEWARES and CREATEMECHAMENU use when they hand out the numbers.
    GEAR* g = SERV_MENU ? live_gear_at(SERV_INFO, CURRENTMENUITEMVALUE(SERV_MENU)) : nullptr;
    if (!gfx_frontend()) {
        show_described(g);
        return;
    }
    BASICSERVICEREDRAW();
    if (g) LONGFORMGEARINFO(g, SERV_GB, ZONE_SHOPINFO);
}

void BROWSETREEREDRAW() {
    // Negative values belong to lines such as the exit or "sell all", which stand for no gear, so
    // the tree is not searched for them.
    const int32_t n = SERV_MENU ? CURRENTMENUITEMVALUE(SERV_MENU) : -1;
    GEAR* g = n >= 0 ? LOCATEGEARBYNUMBER(SERV_INFO, n, false, -1, debug_source("BrowseTreeRedraw"))
                     : nullptr;
    if (!gfx_frontend()) {
        show_described(g);
        return;
    }
    BASICSERVICEREDRAW();
    if (g) LONGFORMGEARINFO(g, SERV_GB, ZONE_SHOPINFO);
}

void FOCUSONONEREDRAW() {
    if (!gfx_frontend()) return;
    BASICSERVICEREDRAW();
    if (is_live(SERV_INFO)) LONGFORMGEARINFO(SERV_INFO, SERV_GB, ZONE_SHOPINFO);
}

// ---- Prices ----

int32_t CREDITS_OF(GEAR* PC) {
    return NATTVALUE(credits_holder(PC), NAG_EXPERIENCE, NAS_CREDITS);
}

void ADD_CREDITS(GEAR* PC, int64_t delta) {
    // The sum is made in 64 bits and then clamped, so income near the limit stops at 2,147,483,647
    // instead of turning negative. There is no stop at zero: whoever charges the customer has to
    // compare the price with CREDITS_OF first, as buy_copy does.
    if (GEAR* c = credits_holder(PC))
        SETNATT(c, NAG_EXPERIENCE, NAS_CREDITS,
                clamp32(int64_t{NATTVALUE(c, NAG_EXPERIENCE, NAS_CREDITS)} + delta));
}

int32_t SCALEPRICE(GEAR* PC, GEAR* NPC, int64_t PRICE) {
    if (is_live(PC)) {
        const int rank = SKILLVALUE(PC, NAS_SHOPPING);
        const int target = shop_target(PC, NPC);
        // Each point of skill above the target takes off 2 percent, up to 40. Rank 15 against
        // target 10 turns 1000 into 900; rank 35 would earn 50 percent and gets 40, so 600. A rank
        // at or below the target pays the full price, with no surcharge.
        if (rank > target) {
            const int64_t discount = std::min(2 * (rank - target), 40);
            PRICE = (100 - discount) * PRICE / 100;
        }
        // Rounding down can bring a very cheap item to 0; a live customer still pays 1.
        if (PRICE <= 0) PRICE = 1;
    }
    return clamp32(PRICE);
}

int32_t PURCHASEPRICE(GEAR* PC, GEAR* NPC, GEAR* ITEM) {
    return SCALEPRICE(PC, NPC, GEARVALUE(ITEM));
}

int32_t SELLINGPRICE(GEAR* PC, GEAR* NPC, GEAR* PART) {
    int64_t cost = BASEGEARVALUE(PART);
    if (DESTROYED(PART)) cost /= 3;
    // The shop pays 20 percent of the base value plus 1 percent per point of skill above the
    // target, up to 60 percent. An intact part worth 1000, sold with rank 15 against target 10,
    // brings 25 percent, or 250.
    const int n = std::clamp(SKILLVALUE(PC, NAS_SHOPPING) - shop_target(PC, NPC), 0, 40);
    cost = (n + 20) * cost / 100;
    cost = std::clamp<int64_t>(cost, 1, INT32_MAX);
    // With this option on, the sale stays below what the same customer would pay for the part
    // here, so buying and reselling cannot turn a profit.
    if (CHEAT_ENABLE_LIMIT_SELLINGPRICE) {
        const int32_t buy = PURCHASEPRICE(PC, NPC, PART);
        if (cost >= buy) cost = buy - 1;
    }
    return clamp32(cost);
}

void SHOPPINGXP(GEAR* PC, GEAR* ITEM) {
    // Experience grows with the natural logarithm of the value: 1000 has a logarithm of about 6.9,
    // rounded to 7, plus 1 makes 8. Raising values of zero or less to 1 keeps the logarithm
    // defined and yields 1 point.
    int64_t v = GEARVALUE(ITEM);
    if (v <= 0) v = 1;
    const int32_t xp = static_cast<int32_t>(std::lround(std::log(double(v)))) + 1;
    if (DOLESKILLEXPERIENCE(credits_holder(PC), NAS_SHOPPING, xp))
        DIALOGMSG(MSGSTRING("SHOPPING_SkillAdvance"));
}

// ---- The wares ----

std::string RANDOM_MECHA_COLORS() {
    GfxFrontEnd* gfx = gfx_frontend();
    // Uses Random and not RNDX on purpose: CREATEWARESLIST calls this while it is still drawing
    // the stock, and an extra RNDX draw would shift what follows in the seeded sequence.
    if (gfx && Random(3) != 1)
        return gfx->RANDOMCOLORSTRING(4) + " " + gfx->RANDOMCOLORSTRING(5) + " " +
               gfx->RANDOMCOLORSTRING(6);
    return STANDARD_LOT_COLORS[Random(NUM_STANDARD_SCHEMES) + 1];
}

GEAR* CREATEWARESLIST(GAMEBOARD* GB, GEAR* NPC, const std::string& STUFF) {
    if (!is_live(NPC)) return nullptr;
    int64_t seed = NATTVALUE(NPC, NAG_PERSONAL, NAS_RANDSEED);
    int64_t offset = NATTVALUE(NPC, NAG_PERSONAL, NAS_RESTOCKTIME);
    // Both values at zero mean the shop has never been stocked. The offset is drawn from 1 upward,
    // so the pair cannot look unset again even if the seed comes out as 0.
    if (seed == 0 && offset == 0) {
        seed = Random(INT32_MAX);
        offset = Random(DAY) + 1;
        SETNATT(NPC, NAG_PERSONAL, NAS_RANDSEED, seed);
        SETNATT(NPC, NAG_PERSONAL, NAS_RESTOCKTIME, offset);
    }
    // The stock changes once a game day, at an hour that differs from shop to shop.
    const int64_t clock = GB ? GB->COMTIME : 0;
    // The day number is added to the seed, so visits within one shop day start from the same
    // sequence. With an offset of 3600 the number steps at clock 82800, an hour before the clock's
    // own day ends. From here until the generator is seeded again, adding, removing or reordering
    // an RNDX draw changes every shop's stock.
    SET_RNDX(static_cast<uint32_t>((seed + (clock + offset) / DAY) % 2147483648LL));

    GEAR* list = read_design_file(PC_EQUIPMENT_FILE);
    std::vector<GEAR*> clips;
    // The copies are gathered in a vector first and joined to the list only after the walk, so the
    // list does not change while it is being searched.
    collect_clips(list, clips);
    for (GEAR* c : clips)
        push_front(list, c);
    if (stuff_has(STUFF, "MECHA")) {
        std::vector<FileName> files =
            list_files(std::string(DESIGN_DIRECTORY) + DEFAULT_SEARCH_PATTERN);
        while (!files.empty()) {
            // Every design file is taken exactly once; the draw decides only the order. That order
            // still matters, because it settles which mecha meets which of the later rolls.
            const size_t i = RNDX(static_cast<int>(files.size()));
            GEAR* mek = LOADSINGLEMECHARNDX(files[i].raw, DESIGN_DIRECTORY);
            files.erase(files.begin() + static_cast<long>(i));
            // A file that holds more than one gear is turned away, since push_front would
            // overwrite NEXT and lose the others.
            if (mek && mek->G == GG_MECHA && !mek->NEXT)
                push_front(list, mek);
            else
                DISPOSEGEAR(mek);
        }
    }
    if (stuff_has(STUFF, "MEXTRA")) {
        GEAR* extra = read_design_file(MEK_EQUIPMENT_FILE);
        for (GEAR* g = extra; g; g = g->NEXT)
            if (is_live(g) && RNDX(7) == 1) push_front(list, CLONEGEAR(g));
        DISPOSEGEAR(extra);
    }
    const std::set<int> kinds = stuff_kinds(STUFF);
    GEAR* next = nullptr;
    for (GEAR* g = list; g; g = next) {
        next = g->NEXT;
        // The kind is tested before the shopkeeper's roll, so gears the shop does not deal in use
        // up no roll. The successor was saved above because REMOVEGEAR disposes of the gear.
        if (!is_live(g) || !kinds.count(g->G) || !shopkeeper_finds(NPC, g)) {
            REMOVEGEAR(list, g);
            continue;
        }
        if (g->G == GG_MECHA) {
            // The scheme is stored on the shopkeeper the first time it is needed, so all mecha of
            // one shop share their colours, on later visits too.
            std::string colours = GEARSATTVALUE(NPC, "mecha_colors");
            if (colours.empty()) {
                colours = RANDOM_MECHA_COLORS();
                SETSATT(NPC, "mecha_colors <" + colours + ">");
            }
            SETSATT(g, "sdl_colors <" + colours + ">");
        }
    }
    // The surplus is removed at random places, so the cut does not favour the wares at either end
    // of the list.
    while (count_live(list) > MAXSHOPITEMS)
        REMOVEGEAR(list, SELECTRNDXGEAR(list));
    // Later draws of the generator must not repeat the shop's sequence.
    SET_RNDX(static_cast<uint32_t>(Random(65536)) << 16 | static_cast<uint32_t>(Random(65535)));
    return list;
}

// ---- The shop's menus ----

void OPENSHOP(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, const std::string& STUFF) {
    if (!is_live(PC) || !is_live(NPC)) return;
    // Drawn once per visit, outside the loop, so the stock stays the same each time the customer
    // comes back to the counter. The menu is rebuilt on every pass, because repairs, reloads and
    // purchases change which services are offered and what they cost.
    GEAR* wares = CREATEWARESLIST(GB, NPC, STUFF);
    CLRZONE(ZONE_SHOPMENU);
    int32_t n = 0;
    do {
        set_shop_state(GB, PC, NPC);
        SERV_INFO = PC;
        RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_SHOPMENU);
        if (wares) ADDRPGMENUITEM(menu, msg("OpenShop", "Browse Wares"), 0);
        for (int i = 1; i <= NUMREPAIRSKILLS; ++i) {
            const int skill = REPAIRSKILLINDEX[i];
            // The repair cost is the plain one and goes through SCALEPRICE for the label. The
            // reload costs below are computed with the customer and shopkeeper passed in, and are
            // shown as they come.
            const int64_t cost = REPAIRALLCOST(GB, skill);
            if (has_skill(NPC, skill) && cost > 0)
                ADDRPGMENUITEM(menu,
                               MSGSTRING("SERVICES_OSRSP" + BSTR(i)) + " [$" +
                                   BSTR(SCALEPRICE(PC, NPC, cost)) + "]",
                               i);
        }
        const int32_t chars = RELOADCHARSCOST(GB, PC, NPC);
        if (chars > 0 && has_skill(NPC, SKILL_GENERAL_REPAIR))
            ADDRPGMENUITEM(menu,
                           MSGSTRING("SERVICES_ReloadCharsPrompt") + " [$" + BSTR(chars) + "]", -4);
        const int32_t meks = RELOADMECHACOST(GB, PC, NPC);
        if (meks > 0 && has_skill(NPC, SKILL_MECHA_REPAIR))
            ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_ReloadMeksPrompt") + " [$" + BSTR(meks) + "]",
                           -3);
        if (stuff_has(STUFF, "DELIVERY"))
            ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_ExpressDelivery"), -8);
        if (has_skill(NPC, SKILL_CYBERTECH))
            ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_CybInstall"), -7);
        ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_SellStuff"), -5);
        if (stuff_has(STUFF, "MECHA") || has_skill(NPC, SKILL_MECHA_REPAIR))
            ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_MechaService"), -2);
        ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_Inventory"), -6);
        ADDRPGMENUITEM(menu, msg("OpenShop", "Exit Shop"), -1);
        show_described(PC);
        // Results from 1 to NUMREPAIRSKILLS index the repair skills, 0 opens the wares, -1 leaves,
        // and the numbers below -1 are the other services. A new service needs a negative number
        // of its own here and in the dispatch below.
        n = SELECTMENU(menu, shop_redraw(BASICSERVICEREDRAW));
        DISPOSERPGMENU(menu);
        if (n >= 1 && n <= NUMREPAIRSKILLS)
            REPAIRALLFRONTEND(GB, PC, NPC, REPAIRSKILLINDEX[n]);
        else if (n == 0)
            BROWSEWARES(GB, PC, NPC, wares);
        else if (n == -2)
            BROWSEMECHA(GB, PC, NPC);
        else if (n == -3)
            DORELOADMECHA(GB, PC, NPC);
        else if (n == -4)
            DORELOADCHARS(GB, PC, NPC);
        else if (n == -5)
            SELLSTUFF(GB, PC, PC, NPC);
        else if (n == -6)
            BACKPACKMENU(GB, PC, true);
        else if (n == -7)
            INSTALLCYBERWARE(GB, PC, NPC);
        else if (n == -8)
            EXPRESSDELIVERY(GB, PC, NPC);
        // The counter's screens (the backpack above all) cover the conversation beside
        // the shop's column, and a text screen does not clear them by itself.
        if (n != -1) repaint_conversation_screen(GB);
    } while (n != -1 && is_live(PC) && is_live(NPC));
    // The list is gone after this, so the two variables that may still point into the visit's
    // lists and menus are cleared. The board, customer and shopkeeper stay set.
    DISPOSEGEAR(wares);
    SERV_INFO = nullptr;
    SERV_MENU = nullptr;
}

namespace {
// One pass of a ware list's menu: the highlighted gear is described while it waits.
int32_t select_ware(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, GEAR* list, RPGMENU* menu) {
    // Set on every pass, because the screen opened for the last choice may have changed these
    // variables; PURCHASEGEAR, for one, leaves SERV_INFO nil. SERV_MENU is cleared right after the
    // selection, since the caller disposes of the menu.
    set_shop_state(GB, PC, NPC);
    SERV_INFO = list;
    SERV_MENU = menu;
    const int32_t n = SELECTMENU(menu, BROWSELISTREDRAW);
    SERV_MENU = nullptr;
    return n;
}
} // namespace

void BROWSEWARES(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, GEAR* WARES) {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_SHOPMENU);
    const int width = MENUWIDTH(menu);
    int32_t number = 0;
    for (GEAR* g = WARES; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        // Counts live gears only, to agree with live_gear_at, which turns the chosen number back
        // into a gear.
        ++number;
        std::string tail = gfx_frontend() ? "" : ware_figures(g);
        if (g->G != GG_MECHA && g->SCALE > 0) tail += "(SF" + BSTR(g->SCALE) + ")";
        const std::string price = BSTR(PURCHASEPRICE(PC, NPC, g));
        ADDRPGMENUITEM(menu, padded_name(FULLGEARNAME(g), tail, price, width) + " $" + price,
                       number, FORMATDESCSTRING(g));
        const bool show =
            g->G == GG_MECHA ? CHEAT_BUYSTUFF_MECHA_SHOWSUBITEM : CHEAT_BUYSTUFF_SHOWSUBITEM;
        if (show) add_subitems(menu, g, 1, CHEAT_BUYSTUFF_MECHA_SHOWSUBITEM);
    }
    // Sorting comes before the letter keys, so the letters follow the order on the screen. The
    // numbers stored in the lines still find the right gear after the sort.
    if (CHEAT_BUYSTUFF_SORT) RPMSORTALPHA_WITHSUBITEM(menu);
    if (CHEAT_BUYSTUFF_SHOWSUBITEM || CHEAT_BUYSTUFF_MECHA_SHOWSUBITEM) ALPHAKEYMENU(menu);
    if (menu->NUMITEM > 0) {
        menu->MODE = RPMNOCLEANUP;
        int32_t n = 0;
        // One menu serves the whole loop: a purchase hands over a copy and leaves WARES as it was,
        // so the numbers stay valid.
        do {
            n = select_ware(GB, PC, NPC, WARES, menu);
            if (n < -1)
                DIALOGMSG(msg("BrowseWares", "You can not buy only it"));
            else if (n >= 0)
                if (GEAR* g = live_gear_at(WARES, n)) PURCHASEGEAR(GB, PC, NPC, g);
        } while (n != -1);
    }
    DISPOSERPGMENU(menu);
}

void PURCHASEGEAR(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, GEAR* PART) {
    if (!is_live(PC) || !is_live(PART)) return;
    const int32_t cost = PURCHASEPRICE(PC, NPC, PART);
    const std::string name = FULLGEARNAME(PART);
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_SHOPMENU);
    ADDRPGMENUITEM(menu, REPLACEHASH(msg("PurchaseGear", "Buy It"), name, BSTR(cost)), 1);
    if (PART->G == GG_MECHA) {
        ADDRPGMENUITEM(menu, msg("PurchaseGear", "View Tech Stats"), 3);
        if (SATTVALUETOINT(PART->SA, "TRANSFORMABLE") > 0)
            ADDRPGMENUITEM(menu, REPLACEHASH(msg("BACKPACK", "Transformation"), name), 5);
    }
    if (PART->SUBCOM || PART->INVCOM) ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_BrowseParts"), 2);
    // Clips are offered separately only for weapons of scale 0, and only if a live clip is found
    // among the components.
    if (has_ammo(PART->SUBCOM) && PART->SCALE == 0)
        ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_BuyClips"), 4);
    ADDRPGMENUITEM(menu, msg("PurchaseGear", "Search Again"), -1);
    shop_reply(REPLACEHASH(I18N_MSGSTRING("PurchaseGear", "BuyPROMPT" + BSTR(Random(4) + 1)), name,
                           BSTR(cost)));
    int32_t n = 0;
    do {
        set_shop_state(GB, PC, NPC);
        SERV_INFO = PART;
        show_described(PART);
        n = SELECTMENU(menu, shop_redraw(FOCUSONONEREDRAW));
        if (n == 1) {
            buy_copy(GB, PC, NPC, PART);
        } else if (n == 2) {
            MECHAPARTBROWSER(PART, shop_redraw(JUSTGBREDRAW));
        } else if (n == 3) {
            shop_reply(MECHADESCRIPTION(PART));
            // The text builds wait for a key, so the description can be read before the screen
            // goes on.
            if (text_frontend()) ENDOFGAMEMOREKEY();
        } else if (n == 4) {
            BUYAMMOCLIPS(GB, PC, NPC, PART);
        } else if (n == 5) {
            USERTRANSFORMATION(GB, PART, false);
        } else if (n == -1) {
            shop_reply(random_line("BUYCANCEL", 4));
        }
    } while (n == 2 || n == 3 || n == 5);
    DISPOSERPGMENU(menu);
    SERV_INFO = nullptr;
}

void BUYAMMOCLIPS(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, GEAR* WEAPON) {
    GEAR* clips = nullptr;
    copy_clips(WEAPON->SUBCOM, clips);
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_SHOPMENU);
    int32_t number = 0;
    // copy_clips took only live gears, so plain counting from 1 agrees with live_gear_at. The exit
    // is added after the letter keys are assigned, which leaves it without one.
    for (GEAR* c = clips; c; c = c->NEXT)
        ADDRPGMENUITEM(menu, GEARNAME(c) + " ($" + BSTR(PURCHASEPRICE(PC, NPC, c)) + ")", ++number);
    ALPHAKEYMENU(menu);
    ADDRPGMENUITEM(menu, MSGSTRING("EXIT"), -1);
    int32_t n = 0;
    do {
        n = select_ware(GB, PC, NPC, clips, menu);
        if (n > 0)
            if (GEAR* c = live_gear_at(clips, n)) buy_copy(GB, PC, NPC, c);
    } while (n != -1);
    DISPOSERPGMENU(menu);
    // Cleared before the clips are disposed of, so no redraw can describe a gear that no longer
    // exists.
    SERV_INFO = nullptr;
    DISPOSEGEAR(clips);
}

bool SELLGEAR(GEAR*& LLIST, GEAR*& PART, GEAR* PC, GEAR* NPC, bool ALWAYSYES) {
    if (!is_live(PC) || !is_live(NPC) || !is_live(PART)) return false;
    const bool stolen = ASTRINGHASBSTRING(GEARSATTVALUE(PART, "TYPE"), "STOLEN");
    if (stolen && NPC->G == GG_CHARACTER) {
        int n = NATTVALUE(NPC, NAG_CHARDESCRIPTION, NAS_LAWFUL);
        // Heroism counts only when positive, and a total of 0 or more refuses stolen goods. Lawful
        // -20 with heroic 30 gives 10 and refuses; lawful -20 with heroic -50 stays at -20 and
        // buys. A shopkeeper that is not a character skips this test.
        const int heroic = NATTVALUE(NPC, NAG_CHARDESCRIPTION, NAS_HEROIC);
        if (heroic > 0) n += heroic;
        if (n >= 0) {
            shop_reply(MSGSTRING("SERVICES_StolenResponse"));
            DIALOGMSG(MSGSTRING("SERVICES_StolenDesc"));
            const int32_t cid = NATTVALUE(NPC, NAG_PERSONAL, NAS_CID);
            GEAR* pc = credits_holder(PC);
            // Once the shopkeeper's stored reaction has fallen below -20, further offers cost
            // nothing more. Until then each one costs 1 to 6 points of reaction and some lawful
            // reputation, and with n at 50 there is a 25 percent chance of losing renown.
            if (NATTVALUE(pc, NAG_REACTIONSCORE, cid) >= -20) {
                ADDREPUTATION(pc, REP_LAWFUL, -1);
                if (Random(200) < n) ADDREPUTATION(pc, REP_RENOWNED, -1);
                ADDNATT(pc, NAG_REACTIONSCORE, cid, -(Random(6) + 1));
            }
            return false;
        }
    }
    // Price and name are taken now because the name is still needed for messages and the price for
    // payment once the menu has closed.
    const int32_t price = SELLINGPRICE(PC, NPC, PART);
    const std::string name = FULLGEARNAME(PART);
    const bool forbidden = selling_forbidden(PART);
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_SHOPMENU);
    if (forbidden)
        ADDRPGMENUITEM(menu, msg("SellGear", "YouCannotSellIt"), -1);
    else if (ISMASTERGEAR(PART) && !GEARSATTVALUE(PART, "PILOT").empty())
        ADDRPGMENUITEM(menu, msg("SellGear", "ItHasAPilotAssigned"), -1);
    else
        ADDRPGMENUITEM(menu, REPLACEHASH(msg("SellGear", "Sell it"), name, BSTR(price)), 1);
    ADDRPGMENUITEM(menu, msg("SellGear", "Maybe later"), -1);
    shop_reply(REPLACEHASH(MSGSTRING("SELLPROMPT" + BSTR(Random(4) + 1)), name, BSTR(price)));
    set_shop_state(SERV_GB, PC, NPC);
    SERV_INFO = PART;
    int32_t answer = -1;
    if (ALWAYSYES) {
        answer = forbidden ? -1 : 1;
    } else {
        show_described(PART);
        answer = SELECTMENU(menu, shop_redraw(FOCUSONONEREDRAW));
    }
    DISPOSERPGMENU(menu);
    SERV_INFO = nullptr;
    if (answer != 1) {
        shop_reply(random_line("SELLCANCEL", 4));
        return false;
    }
    // Everything that reads PART, the experience above all, has to come before REMOVEGEAR, which
    // disposes of it.
    ADD_CREDITS(PC, price);
    shop_reply(random_line("SELLREPLY", 4));
    DIALOGMSG(REPLACEHASH(msg("SellGear", "Sold"), name, BSTR(price)));
    SHOPPINGXP(PC, PART);
    show_deal_status(PC, NPC);
    if (stolen) ADDREPUTATION(credits_holder(PC), REP_LAWFUL, -5);
    // LLIST must be the very list that holds PART; it is passed by reference because the head
    // changes when the first gear is sold. PART is set to nil so the caller keeps no pointer to
    // the sold gear. When the result is false, both are untouched.
    REMOVEGEAR(LLIST, PART);
    PART = nullptr;
    return true;
}

// PCINV is the gear whose inventory is for sale and PCCHAR the one who bargains and is paid. They
// differ when the cargo of a mecha is sold.
void SELLSTUFF(GAMEBOARD* GB, GEAR* PCINV, GEAR* PCCHAR, GEAR* NPC) {
    if (!is_live(PCINV) || !is_live(PCCHAR)) return;
    int16_t top = 1;
    int16_t selected = 1;
    int32_t n = 0;
    do {
        RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_SHOPMENU);
        // Rebuilt on each pass, because a sale changes the numbering of the gears that remain.
        const int32_t max = BUILDINVENTORYMENU(menu, PCINV, CHEAT_SELLSTUFF_SHOWSUBITEM);
        if (CHEAT_SELLSTUFF_SORT) RPMSORTALPHA_WITHSUBITEM(menu);
        if (CHEAT_SELLSTUFF_SHOWSUBITEM) ALPHAKEYMENU(menu);
        // Added after the sort, as the exit is, so the two stay at the top and bottom instead of
        // being sorted in among the goods.
        if (menu->NUMITEM > 1) ADDRPGMENUITEM_TOP(menu, -1, msg("SellStuff", "SellAll"), -2, "");
        ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_Exit"), -1);
        if (CHEAT_SELLSTUFF_KEEPPOSITION) {
            menu->TOPITEM = top;
            SETITEMBYPOSITION(menu, selected);
        }
        set_shop_state(GB, PCCHAR, NPC);
        SERV_INFO = PCINV;
        SERV_MENU = menu;
        n = SELECTMENU(menu, BROWSETREEREDRAW);
        SERV_MENU = nullptr;
        // Position and line text are read before the menu is disposed of. The position lets the
        // next, rebuilt menu open at the same place when that option is on.
        top = menu->TOPITEM;
        selected = menu->SELECTITEM;
        RPGMENUITEM* item = RPMLOCATEBYPOSITION(menu, menu->SELECTITEM);
        // A line that begins with a blank or a zero byte shows the contents of another item, which
        // cannot be sold separately from it.
        const bool subitem =
            item && !item->MSG.empty() && (item->MSG[0] == ' ' || item->MSG[0] == '\0');
        DISPOSERPGMENU(menu);
        if (n >= 0 && subitem) {
            DIALOGMSG(msg("SellStuff", "You can not sell only it"));
        } else if (n >= 0) {
            GEAR* part = LOCATEGEARBYNUMBER(PCINV, n, false, max, debug_source("SellStuff"));
            // The list is taken from the part's own parent and not from PCINV, because the part
            // may lie inside a container.
            if (part && part != PCINV && part->PARENT)
                SELLGEAR(part->PARENT->INVCOM, part, PCCHAR, NPC, false);
        } else if (n == -2) {
            GEAR* next = nullptr;
            for (GEAR* g = PCINV->INVCOM; g; g = next) {
                // The successor is saved first, since a sale disposes of g. SELLGEAR sets its
                // argument to nil, so it gets a separate variable; refused items simply stay in
                // the inventory.
                next = g->NEXT;
                GEAR* part = g;
                SELLGEAR(PCINV->INVCOM, part, PCCHAR, NPC, true);
            }
        } else if (n < -2) {
            DIALOGMSG(msg("SellStuff", "You can not sell only it"));
        }
    } while (n != -1 && is_live(PCINV));
    SERV_INFO = nullptr;
}

RPGMENU* CREATEMECHAMENU(GAMEBOARD* GB) {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_SHOPMENU);
    int32_t number = 0;
    for (GEAR* g = GB ? GB->MEKS : nullptr; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        // Counts every live gear of the board, listed or not, because the number is later looked
        // up in the whole list. If only the first and third qualify, the menu holds the values 1
        // and 3.
        ++number;
        if (NATTVALUE(g, NAG_LOCATION, NAS_TEAM) == NAV_DEFPLAYERTEAM && !GEARACTIVE(g))
            ADDRPGMENUITEM(menu, FULLGEARNAME(g), number);
    }
    RPMSORTALPHA(menu);
    // Added after the sort, so the exit stays the last line.
    ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_Exit"), -1);
    return menu;
}

void BROWSEMECHA(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    if (!GB) return;
    int32_t n = 0;
    do {
        RPGMENU* menu = CREATEMECHAMENU(GB);
        n = select_ware(GB, PC, NPC, GB->MEKS, menu);
        DISPOSERPGMENU(menu);
        if (n > 0) THISMECHAWASSELECTED(GB, n, PC, NPC);
    } while (n != -1);
    SERV_INFO = nullptr;
}

void THISMECHAWASSELECTED(GAMEBOARD* GB, int32_t MEKNUM, GEAR* PC, GEAR* NPC) {
    int32_t n = 0;
    do {
        // Looked up afresh on each pass, so a mecha that has left the list ends the screen instead
        // of leaving a stale pointer.
        GEAR* mek = live_gear_at(GB->MEKS, MEKNUM);
        if (!mek) return;
        const std::string name = FULLGEARNAME(mek);
        RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_SHOPMENU);
        // A mecha that stands on the map is not offered for sale.
        if (!ONTHEMAP(mek)) ADDRPGMENUITEM(menu, REPLACEHASH(msg("SERVICES", "Sell"), name), 1);
        if (TOTALREPAIRABLEDAMAGE(mek, SKILL_MECHA_REPAIR) > 0)
            ADDRPGMENUITEM(
                menu,
                MSGSTRING("SERVICES_OSRSP1") + " [$" +
                    BSTR(SCALEPRICE(PC, NPC, REPAIRMASTERCOST(mek, SKILL_MECHA_REPAIR))) + "]",
                2);
        ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_SellMekInv"), 4);
        if (SATTVALUETOINT(mek->SA, "TRANSFORMABLE") > 0)
            ADDRPGMENUITEM(menu, REPLACEHASH(msg("BACKPACK", "Transformation"), name), 5);
        ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_BrowseParts"), 3);
        ADDRPGMENUITEM(menu, MSGSTRING("SERVICES_Exit"), -1);
        set_shop_state(GB, PC, NPC);
        SERV_INFO = mek;
        show_described(mek);
        n = SELECTMENU(menu, shop_redraw(FOCUSONONEREDRAW));
        DISPOSERPGMENU(menu);
        SERV_INFO = nullptr;
        if (n == 1) {
            // A sale must leave at once: with the mecha gone, the same number would now name the
            // next one in the list.
            if (SELLGEAR(GB->MEKS, mek, PC, NPC, false)) return;
        } else if (n == 2) {
            REPAIRONEFRONTEND(GB, mek, PC, SKILL_MECHA_REPAIR, NPC);
        } else if (n == 3) {
            MECHAPARTBROWSER(mek, shop_redraw(JUSTGBREDRAW));
        } else if (n == 4) {
            SELLSTUFF(GB, mek, PC, NPC);
        } else if (n == 5) {
            USERTRANSFORMATION(GB, mek, false);
        }
    } while (n != -1);
}

void services_init() {
    // Set to nil before their addresses are registered by name, so no registered pointer starts
    // out with an old value. SERV_MENU is not registered and is only reset.
    SERV_GB = nullptr;
    SERV_PC = nullptr;
    SERV_NPC = nullptr;
    SERV_INFO = nullptr;
    SERV_MENU = nullptr;
    SERV_CUSTOMER = nullptr;
    ATTACH_SMARTPOINTER("SERV_GB: GameBoardPtr", &SERV_GB);
    ATTACH_SMARTPOINTER("SERV_PC: GearPtr", &SERV_PC);
    ATTACH_SMARTPOINTER("SERV_NPC: GearPtr", &SERV_NPC);
    ATTACH_SMARTPOINTER("SERV_Info: GearPtr", &SERV_INFO);
    ATTACH_SMARTPOINTER("SERV_Customer: GearPtr", &SERV_CUSTOMER);
}

void services_fini() {
    // Must name the same five variables that services_init attached. They are detached first and
    // cleared afterwards.
    for (void* p :
         {static_cast<void*>(&SERV_GB), static_cast<void*>(&SERV_PC), static_cast<void*>(&SERV_NPC),
          static_cast<void*>(&SERV_INFO), static_cast<void*>(&SERV_CUSTOMER)})
        DETACH_SMARTPOINTER(p);
    SERV_GB = nullptr;
    SERV_PC = nullptr;
    SERV_NPC = nullptr;
    SERV_INFO = nullptr;
    SERV_MENU = nullptr;
    SERV_CUSTOMER = nullptr;
}

} // namespace zk
