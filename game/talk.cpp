/*
 * Finds someone to talk to or a prop to use, then passes control to the conversation or script
 * code. Face-to-face talk, the telephone, the address book and redial end in one talk routine,
 * which turns the given gear into a person and perhaps a mecha, applies the refusals and records
 * the name for redialling. The phone routines share one list of entries and the redraw globals,
 * which must be set before a menu or prompt opens. Props go from a tile to a choice among the
 * usable gears on it, then to the prop's script, after which the player's sight and time are
 * updated.
 */
#include "game/talk.h"

#include "core/config.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "game/lookcursor.h"
#include "game/pcredraw.h"
#include "game/playerturn.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/search.h"
#include "story/conversation.h"
#include "story/identifiers.h"
#include "story/interpreter.h"
#include "story/reaction.h"
#include "story/storydefs.h"
#include "world/deploy.h"
#include "world/los.h"
#include "world/moveexec.h"
#include "world/spots.h"
#include "world/teams.h"
#include "world/vision.h"

namespace zk {

// Owned here. The list is disposed of before it is replaced, and its address stays registered from
// talk_init to talk_fini.
SATT* PHONE_NAME_LIST = nullptr;
// The redraw routine takes no arguments, so the prompt reaches it through this string, which is
// cleared as soon as the menu closes.
std::string PHONE_ADDRESSBOOK_MSG;

namespace {

constexpr const char* USE_TRIGGER = "USE";
constexpr int TELEPHONE = 3; // the communication capability a telephone gives
// The test is "at least", so a distance of 4 can talk and a distance of 5 is too far.
constexpr int TALK_RANGE = 5;
constexpr int SKILL_INTIMIDATION = 28;
// Added to the board's clock when someone refuses: a refusal at 10000 stores 11500 as the time to
// get past.
constexpr int32_t REFUSAL_TIME = 1500;

std::string redial_of(GEAR* pc) {
    return GEARSATTVALUE(pc, "REDIAL");
}

void set_redial(GEAR* pc, const std::string& name) {
    SETSATT(pc, "REDIAL <" + name + ">");
}

// The name and the description of an address-book line: "name <description>".
std::string entry_name(const std::string& line) {
    // The space belongs to the separator: "Medic <clinic>" gives "Medic" with no trailing blank. A
    // line without " <" is all name.
    const size_t at = line.find(" <");
    return at == std::string::npos ? line : line.substr(0, at);
}

std::string entry_desc(const std::string& line) {
    // In "Medic <clinic>" the brackets stand at 6 and 13, so 6 characters from position 7 are
    // taken. Missing or reversed brackets give an empty description instead of a bad length.
    const size_t open = line.find('<');
    const size_t close = line.find('>');
    if (open == std::string::npos || close == std::string::npos || close < open) return "";
    return line.substr(open + 1, close - open - 1);
}

// The text screens redraw the map once a call or entry is done.
void redraw_combat(GAMEBOARD* GB) {
    if (text_frontend() && GB) GFCOMBATDISPLAY(GB);
}

Redraw text_or(void (*routine)()) {
    return text_frontend() ? Redraw() : pc_redraw(routine);
}

TilePos spot_of(GEAR* g) {
    return TilePos{static_cast<int16_t>(NATTVALUE(g, NAG_LOCATION, NAS_X)),
                   static_cast<int16_t>(NATTVALUE(g, NAG_LOCATION, NAS_Y))};
}

} // namespace

void LOADADDRESSBOOK(const std::string& FNAME) {
    // The old list has to go first, because the assignment overwrites the pointer through which it
    // is freed.
    DISPOSESATT(PHONE_NAME_LIST);
    PHONE_NAME_LIST = LOADSTRINGLIST(FNAME);
}

void clear_address_book() {
    DISPOSESATT(PHONE_NAME_LIST);
}

void PHONEREDRAW() {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    // The caller puts its board in PCACTIONRD_GB before opening the prompt; with none there the
    // map is left out and the box is still drawn.
    if (PCACTIONRD_GB) SDLCOMBATDISPLAY(PCACTIONRD_GB);
    gfx->INFOBOX(gfx->GETRECT(ZONE_PHONEINSTRUCTIONS));
    CMESSAGE(MSGSTRING("PHONE_INSTRUCTIONS"), ZONE_PHONEINSTRUCTIONS, ColourName::INFOGREEN);
}

void ADDRESSBOOKCONTROLREDRAW() {
    GfxFrontEnd* gfx = gfx_frontend();
    if (!gfx) return;
    if (PCACTIONRD_GB) SDLCOMBATDISPLAY(PCACTIONRD_GB);
    gfx->INFOBOX(gfx->GETRECT(ZONE_MENURIGHT));
    if (!PHONE_ADDRESSBOOK_MSG.empty())
        GAMEMSG(PHONE_ADDRESSBOOK_MSG, ZONE_MENU11RIGHT, ColourName::INFOHILIGHT);
}

// Works in stages: sort out person and mecha, check that the person can be reached, roll for
// outright hostility, then decide whether they feel like talking now. A refusal is spoken through
// say, whose void result lets a check return it directly.
void DOTALKINGWITHNPC(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, bool BYTELEPHONE) {
    if (!GB || !is_live(PC)) return;
    GEAR* mek = nullptr;
    // For a character, mek becomes the root gear it rides in, or null when it is its own root. For
    // other gears the roles are swapped: the gear is the mecha and its pilot becomes the NPC.
    if (is_live(NPC) && NPC->G == GG_CHARACTER) {
        mek = FINDROOT(NPC);
        if (mek == NPC) mek = nullptr;
    } else {
        mek = NPC;
        NPC = LOCATEPILOT(mek);
    }
    auto say = [&NPC](const char* key) {
        DIALOGMSG(REPLACEHASH(I18N_MSGSTRING("DoTalkingWithNPC", key), GEARNAME(NPC)));
    };
    // Both coordinates must be nonzero, so a zero in either counts as not standing on the map.
    const bool placed =
        NATTVALUE(NPC, NAG_LOCATION, NAS_X) != 0 && NATTVALUE(NPC, NAG_LOCATION, NAS_Y) != 0;
    if (!is_live(NPC) || !GEARACTIVE(NPC) || !((mek && GEAROPERATIONAL(mek)) || placed))
        return say("Not found");
    // Distance matters just for a face-to-face talk with someone who is not inside a mecha. The
    // chat cheat lifts it for a player who has telephone capability.
    if (!BYTELEPHONE && !mek && RANGE(GB, PC, NPC) >= TALK_RANGE &&
        !(CHEAT_CHAT && HASPCOMMCAPABILITY(PC, TELEPHONE)))
        return say("too far away");
    const int32_t cid = NATTVALUE(NPC, NAG_PERSONAL, NAS_CID);
    if (cid == 0) return say("No response");
    const int32_t retalk = NATTVALUE(NPC, NAG_PERSONAL, NAS_RETALK);
    const int react = REACTIONSCORE(GB->SCENE, PC, NPC);
    // Stored before the attitude rolls, so a person who then refuses is still the one offered for
    // redial, and so is one met face to face.
    set_redial(PC, GEARNAME(NPC));
    GEAR* persona = NATTVALUE(NPC, NAG_LOCATION, NAS_TEAM) == NAV_LANCEMATETEAM
                        ? LANCEMATE_TACTICS_PERSONA
                        : SEEKPERSONA(GB, cid);
    // Example: a reaction of -30 with an intimidation roll of 10 gives -20, which is below
    // -Random(120) when the draw is under 20. Enemies refuse whatever the roll.
    if (react + ROLLSTEP(SKILLVALUE(PC, SKILL_INTIMIDATION)) < -Random(120) ||
        AREENEMIES(GB, NPC, PC)) {
        say("doesnt talk");
        SETNATT(NPC, NAG_PERSONAL, NAS_RETALK, int64_t{GB->COMTIME} + REFUSAL_TIME);
        return;
    }
    // One of three things is enough: the stored time has passed, a draw falls under reaction + 20
    // (under 30 for a reaction of 10), or the person has a persona. A persona therefore overrides
    // the waiting time, though not the hostility roll above.
    if (GB->COMTIME > retalk || Random(50) < react + 20 || persona) {
        say("conversation");
        HANDLEINTERACT(GB, PC, NPC, persona);
        if (TextFrontEnd* text = text_frontend()) {
            GFCOMBATDISPLAY(GB);
            // The conversation can change the player's state, so the panel is drawn just for a
            // player who is still live.
            if (is_live(PC)) text->DISPLAYGEARINFO(PC, GB, ZONE_INFO, false);
        }
    } else {
        say("doesnt talk now");
    }
}

void PCTALK(GAMEBOARD* GB, GEAR* PC) {
    DIALOGMSG(I18N_MSGSTRING("PCTalk", "Select"));
    if (LOOKAROUND(GB, PC) && is_live(LOOKER_GEAR))
        DOTALKINGWITHNPC(GB, PC, LOOKER_GEAR, false);
    else
        DIALOGMSG(I18N_MSGSTRING("PCTalk", "cancelled"));
}

void PCTELEPHONE(GAMEBOARD* GB, GEAR* PC) {
    if (!GB || !is_live(PC)) return;
    if (!HASPCOMMCAPABILITY(PC, TELEPHONE)) return DIALOGMSG(MSGSTRING("PHONE_NoPhone"));
    DIALOGMSG(MSGSTRING("PHONE_Prompt"));
    PCACTIONRD_GB = GB;
    std::string name =
        GETSTRINGFROMUSER(MSGSTRING("PHONE_GetName"), text_or(PHONEREDRAW), redial_of(PC));
    redraw_combat(GB);
    // A lone "*" stands for the last name called. Other text becomes the redial name before the
    // search, so a name that was not found is offered again at the next prompt.
    if (name == "*")
        name = redial_of(PC);
    else if (!name.empty())
        set_redial(PC, name);
    if (name.empty()) return;
    // A gear on the board with this name wins; the keyword search is the fallback.
    GEAR* callee = SEEKGEARBYNAME(GB->MEKS, name);
    if (!callee) callee = FINDNPCBYKEYWORD(GB, name);
    if (!callee) return DIALOGMSG(REPLACEHASH(MSGSTRING("PHONE_NotFound"), name));
    set_redial(PC, name);
    DOTALKINGWITHNPC(GB, PC, callee, true);
}

int32_t PCSELECTNAMEFROMADDRESSBOOK(const std::string& PROMPT) {
    const bool text = text_frontend() != nullptr;
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                                  text ? ZONE_MENU2 : ZONE_MENU2RIGHT);
    menu->DTEXCOLOR = ColourName::INFOGREEN;
    ATTACHMENUDESC(menu, text ? ZONE_SUBINFO : ZONE_MENU12RIGHT);
    if (text)
        CMESSAGE(PROMPT, ZONE_MENU, ColourName::INFOHILIGHT);
    else
        PHONE_ADDRESSBOOK_MSG = PROMPT;
    // Items carry their 1-based place in the list, and callers pass that number to RETRIEVESATT.
    // Sorting the menu would not disturb it, but changing the list while the menu is open would.
    int32_t n = 0;
    for (SATT* line = PHONE_NAME_LIST; line; line = line->NEXT)
        ADDRPGMENUITEM(menu, entry_name(line->INFO), ++n, entry_desc(line->INFO));
    ADDRPGMENUITEM(menu, " [cancel]", -1);
    const int32_t choice = SELECTMENU(menu, pc_redraw(ADDRESSBOOKCONTROLREDRAW));
    DISPOSERPGMENU(menu);
    PHONE_ADDRESSBOOK_MSG.clear();
    return choice;
}

void PCADDRESSBOOKCALL(GAMEBOARD* GB, GEAR* PC) {
    const int32_t n = PCSELECTNAMEFROMADDRESSBOOK(MSGSTRING("PHONE_GetName"));
    SATT* line = n > 0 ? RETRIEVESATT(PHONE_NAME_LIST, n) : nullptr;
    std::string name = line ? entry_name(line->INFO) : "";
    redraw_combat(GB);
    if (name.empty()) return;
    GEAR* callee = SEEKGEARBYNAME(GB->MEKS, name);
    if (!callee) {
        // From here name holds just the extracted word, so the keyword search, the message and the
        // redial entry all use it instead of the full entry.
        name = EXTRACTWORD(name);
        callee = FINDNPCBYKEYWORD(GB, name);
    }
    if (!callee) return DIALOGMSG(REPLACEHASH(MSGSTRING("PHONE_NotFound"), name));
    set_redial(PC, name);
    DOTALKINGWITHNPC(GB, PC, callee, true);
}

void PCADDRESSBOOKADD(GAMEBOARD* GB, GEAR* PC) {
    PCACTIONRD_GB = GB;
    const std::string name = GETSTRINGFROMUSER(I18N_MSGSTRING("PCAddressBookAdd", "PHONE_AddName"),
                                               text_or(PCACTIONREDRAW_WO_FLIP), redial_of(PC));
    redraw_combat(GB);
    // An empty name abandons the entry before the second prompt. An empty description is accepted
    // and stored as "name <>".
    if (name.empty()) return;
    const std::string desc = GETSTRINGFROMUSER(I18N_MSGSTRING("PCAddressBookAdd", "PHONE_AddDesc"),
                                               text_or(PCACTIONREDRAW_WO_FLIP), "");
    redraw_combat(GB);
    DIALOGMSG(name);
    DIALOGMSG(desc);
    STORESATT(PHONE_NAME_LIST, name + " <" + desc + ">");
}

void PCADDRESSBOOKDELETE() {
    const int32_t n = PCSELECTNAMEFROMADDRESSBOOK(MSGSTRING("PHONE_GetNameToDelete"));
    SATT* line = n > 0 ? RETRIEVESATT(PHONE_NAME_LIST, n) : nullptr;
    if (!line) return;
    REMOVESATT(PHONE_NAME_LIST, line);
    PURGESATT(PHONE_NAME_LIST);
}

void PCADDRESSBOOKREDIAL(GAMEBOARD* GB, GEAR* PC) {
    const std::string name = redial_of(PC);
    if (name.empty()) return;
    // Redial looks for the full name on the board and has no keyword fallback, unlike the two
    // other ways of calling.
    if (GEAR* callee = SEEKGEARBYNAME(GB->MEKS, name))
        DOTALKINGWITHNPC(GB, PC, callee, true);
    else
        DIALOGMSG(REPLACEHASH(MSGSTRING("PHONE_NotFound"), name));
}

void PCADDRESSBOOK(GAMEBOARD* GB, GEAR* PC) {
    if (!GB || !is_live(PC)) return;
    if (!HASPCOMMCAPABILITY(PC, TELEPHONE)) return DIALOGMSG(MSGSTRING("PHONE_NoPhone"));
    const auto msg = [](const char* key) { return I18N_MSGSTRING("PCAddressBook", key); };
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT,
                                  text_frontend() ? ZONE_MENU : ZONE_MENURIGHT);
    ADDRPGMENUITEM(menu, msg("call"), 1);
    ADDRPGMENUITEM(menu, msg("add"), 2);
    ADDRPGMENUITEM(menu, msg("delete"), 4);
    // The menu is built once, so a redial name first stored while it is open adds no entry until
    // the address book is opened again.
    if (!redial_of(PC).empty()) ADDRPGMENUITEM(menu, msg("redial"), 5);
    ADDRPGMENUITEM(menu, msg("cancel"), -1);
    ALPHAKEYMENU(menu);
    PCACTIONRD_GB = GB;
    int32_t n = 0;
    bool scene_ended = false;
    do {
        // Both values are noted before each choice. If a call changes either one, the loop must
        // end so that the scene change can take place.
        const int16_t code = GB->RETURNCODE;
        const int16_t gate = SCRIPT_GATE_TO_SEEK;
        n = SELECTMENU(menu, pc_redraw(MENURIGHTCONTROLREDRAW));
        if (n == 1)
            PCADDRESSBOOKCALL(GB, PC);
        else if (n == 2)
            PCADDRESSBOOKADD(GB, PC);
        else if (n == 4)
            PCADDRESSBOOKDELETE();
        else if (n == 5)
            PCADDRESSBOOKREDIAL(GB, PC);
        // A conversation may have ended the scene.
        scene_ended = GB->RETURNCODE != code || SCRIPT_GATE_TO_SEEK != gate;
    } while (n != -1 && !scene_ended && is_live(PC) && HASPCOMMCAPABILITY(PC, TELEPHONE));
    DISPOSERPGMENU(menu);
}

void USEPROPFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* PROP, const std::string& TRIGGER) {
    if (!GB || !is_live(PC) || !is_live(PROP)) return;
    std::string trigger = TRIGGER;
    TRIGGERGEARSCRIPT(GB, PROP, trigger);
    // The script may have left the player no longer live; sight and time are then not touched.
    if (!is_live(PC)) return;
    VISIONCHECK(GB, PC);
    WAITAMINUTE(GB, PC, REACTIONTIME(PC));
}

// The item value is the index that FINDVISIBLEUSABLEGEARXY takes, so the lookup after the menu
// must use the same tile and trigger as the one that filled it.
GEAR* SELECTONEVISIBLEUSABLEGEAR(GAMEBOARD* GB, int X, int Y, const std::string& TRIGGER) {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
    for (int16_t n = NUMVISIBLEUSABLEGEARSXY(GB, X, Y, TRIGGER); n >= 1; --n)
        ADDRPGMENUITEM(menu, GEARNAME(FINDVISIBLEUSABLEGEARXY(GB, X, Y, n, TRIGGER)), n);
    const int32_t n = SELECTMENU(menu, pc_redraw(MENUCONTROLREDRAW));
    DISPOSERPGMENU(menu);
    return n > 0 ? FINDVISIBLEUSABLEGEARXY(GB, X, Y, n, TRIGGER) : nullptr;
}

// False covers both a tile without a usable prop and a choice that was cancelled. True means the
// prop was used, whether or not its script did anything.
bool ACTIVATEPROPATSPOT(GAMEBOARD* GB, GEAR* PC, int X, int Y, const std::string& TRIGGER) {
    const int16_t n = NUMVISIBLEUSABLEGEARSXY(GB, X, Y, TRIGGER);
    if (n < 1) return false;
    GEAR* prop = n == 1 ? FINDVISIBLEUSABLEGEARXY(GB, X, Y, 1, TRIGGER)
                        : SELECTONEVISIBLEUSABLEGEAR(GB, X, Y, TRIGGER);
    if (!prop) return false;
    USEPROPFRONTEND(GB, PC, prop, TRIGGER);
    return true;
}

void PCUSEPROP(GAMEBOARD* GB, GEAR* PC) {
    if (!GB || !is_live(PC)) return;
    const TilePos p = spot_of(PC);
    int found = 0;
    int dir = -1;
    // Counts neighbouring tiles with something usable, not props. One such tile settles the
    // direction without a question; none or several make the player choose, and the remembered
    // direction is then overwritten.
    for (int d = 0; d < 8; ++d)
        if (NUMVISIBLEUSABLEGEARSXY(GB, p.X + ANGDIR[d].X, p.Y + ANGDIR[d].Y, USE_TRIGGER) > 0) {
            ++found;
            dir = d;
        }
    if (found != 1) {
        DIALOGMSG(MSGSTRING("PCUS_Prompt"));
        dir = DIRKEY(p, pc_redraw(PCACTIONREDRAW));
    }
    if (dir < 0 || dir > 8) {
        DIALOGMSG(I18N_MSGSTRING("pcaction", "Cancelled"));
        return;
    }
    const Step s = DIRKEYANGDIR[dir];
    if (!ACTIVATEPROPATSPOT(GB, PC, p.X + s.X, p.Y + s.Y, USE_TRIGGER))
        DIALOGMSG(MSGSTRING("PCUS_NotFound"));
}

void PCENTER(GAMEBOARD* GB, GEAR* PC) {
    if (!GB || !is_live(PC)) return;
    const TilePos p = spot_of(PC);
    if (!ACTIVATEPROPATSPOT(GB, PC, p.X, p.Y, USE_TRIGGER)) DIALOGMSG(MSGSTRING("PCUS_NotFound"));
}

void talk_init() {
    PHONE_NAME_LIST = nullptr;
    // Registers the address of the pointer and not the list itself, so the entry stays right when
    // the address book is replaced.
    ATTACH_SMARTPOINTER("PHONE_Name_List: SAttPtr", &PHONE_NAME_LIST);
}

void talk_fini() {
    DISPOSESATT(PHONE_NAME_LIST);
    DETACH_SMARTPOINTER(&PHONE_NAME_LIST);
}

} // namespace zk
