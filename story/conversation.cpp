/*
 * Runs a talk between the player character and a partner from greeting to farewell. HANDLEINTERACT
 * puts the menu, both speakers, the rumor list and the partner's patience into globals, runs the
 * greeting script, then loops: pick_reply returns a number, and that number selects either a
 * persona script or a built-in reply. The scripts steer the loop from inside through the PROCESS
 * commands, which fill or empty INTMENU. A menu left empty, a goodbye, patience at 0 or a vanished
 * partner ends it. INTMENU also marks a talk as running, so it must be set before the greeting and
 * cleared at the end.
 */
#include "story/conversation.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/keymap.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "story/chat.h"
#include "story/elements.h"
#include "story/grab.h"
#include "story/identifiers.h"
#include "story/reaction.h"
#include "story/services.h"
#include "story/storydefs.h"
#include "story/storyutil.h"
#include "world/combatglue.h"
#include "world/teams.h"

#include <algorithm>

namespace zk {

namespace {

// Built-in replies are negative because numbers from 0 up select a RESULT script of the persona.
// -1 also serves as the answer when there is no menu left to pick from.
constexpr int32_t CMD_GOODBYE = -1;
constexpr int32_t CMD_REPEAT = -5;
constexpr int32_t CMD_PORTRAIT = -6;
constexpr int32_t CMD_RENAME = -7;

// Turns a gear that is no longer live into null, so the code after it has one case of absence to
// test.
GEAR* alive(GEAR* g) {
    return is_live(g) ? g : nullptr;
}

GEAR* scene_of(GAMEBOARD* GB) {
    return GB ? GB->SCENE : nullptr;
}

int16_t reaction(GAMEBOARD* GB, GEAR* PC, GEAR* NPC) {
    return REACTIONSCORE(scene_of(GB), PC, NPC);
}

int32_t cid_of(const GEAR* g) {
    return NATTVALUE(g, NAG_PERSONAL, NAS_CID);
}

// False both for no menu and for an emptied one. The conversation loop reads either as the end of
// the talk.
bool has_items() {
    return INTMENU && INTMENU->NUMITEM > 0;
}

// One pick from the reply menu; the editor keys of CHEAT_NPC_EDIT are handled here.
int32_t pick_reply(GAMEBOARD* GB) {
    if (!has_items()) return CMD_GOODBYE;
    // INTERACTREDRAW takes no arguments, so the board and the reaction reach it through these
    // globals. Both must be set before SELECTMENU can call it. The reaction is computed once per
    // pick, not at each repaint.
    ASRD_GAMEBOARD = GB;
    CHAT_REACT = reaction(GB, I_PC, I_NPC);
    const Redraw redraw = is_text_build() ? Redraw{} : Redraw{INTERACTREDRAW};
    if (!CHEAT_NPC_EDIT) return SELECTMENU(INTMENU, redraw);
    for (;;) {
        const int32_t choice = SELECTMENU(INTMENU, redraw);
        const StoryServices& s = story_services();
        if (choice == CMD_REPEAT) {
            if (!is_text_build()) DIALOGMSG(CHAT_MESSAGE);
        } else if (choice == CMD_PORTRAIT) {
            if (s.SELECTPORTRAIT) s.SELECTPORTRAIT(GB, I_NPC);
        } else if (choice == CMD_RENAME) {
            if (s.RENAME_MECHA) s.RENAME_MECHA(GB, I_NPC);
        } else {
            return choice;
        }
        // The loop goes back to SELECTMENU with INTMENU, so a menu that went away during an editor
        // action has to end the talk here.
        if (!INTMENU) return CMD_GOODBYE;
    }
}

// The wait after a conversation whose menu a script emptied: the last line stays up.
void wait_after_last_line() {
    // The graphical wait paints the talk again behind the key prompt it adds to the
    // console: without it the prompt would not be seen until the next screen.
    const Redraw screen = is_text_build() ? Redraw{} : Redraw{INTERACTREDRAW};
    if (screen) {
        screen();
        ZKFLIP();
    }
    if (!CHEAT_NPC_EDIT) {
        ENDOFGAMEMOREKEY(screen);
        return;
    }
    // With the editor keys on, this loop replaces the usual wait: space (32), escape (27) or
    // backspace (8) leaves it, and a full stop writes the last line to the message console again
    // in graphical builds.
    for (int key = RPGKEY(); key != 32 && key != 27 && key != 8; key = RPGKEY())
        if (key == '.' && !is_text_build()) DIALOGMSG(CHAT_MESSAGE);
}

// Picks the script text that opens the talk. A lancemate whose persona lies directly in a scene
// gets the stock opening, as does a partner without a persona; NEWCHAT in it supplies the standard
// menu. Other personas run their own GREETING.
std::string greeting(GEAR* NPC, GEAR* PERSONA) {
    const bool lancemate = team_of(NPC) == NAV_LANCEMATETEAM;
    if (PERSONA && !(lancemate && PERSONA->PARENT && PERSONA->PARENT->G == GG_SCENE))
        return AS_GETSTRING(PERSONA, "GREETING");
    return "SAYANYTHING NEWCHAT";
}

} // namespace

void say_in_conversation(const std::string& line) {
    // Keeps at most 255 characters: of a line of 300 the last 45 are dropped.
    CHAT_MESSAGE = line.substr(0, 255);
    if (!is_text_build()) return; // the next redraw shows it
    CLRZONE(ZONE_INTERACTMSG);
    GAMEMSG(CHAT_MESSAGE, ZONE_INTERACTMSG, ColourName::INFOHILIGHT);
}

// INTMENU decides what is painted back: the talk while one is running, otherwise the combat map if
// there is a board. Without a text front end nothing happens.
void repaint_conversation_screen(GAMEBOARD* GB) {
    TextFrontEnd* text = text_frontend();
    if (!text) return;
    if (INTMENU) {
        SETUPINTERACTDISPLAY(TEAMCOLOR(GB, I_NPC));
        text->DISPLAYGEARINFO(I_NPC, GB, ZONE_INFO, false);
        text->DISPLAYGEARINFO(I_PC, GB, ZONE_MENU, false);
        if (is_live(I_NPC))
            DISPLAYINTERACTSTATUS(GB, I_NPC, reaction(GB, I_PC, I_NPC), I_ENDURANCE);
        GAMEMSG(CHAT_MESSAGE, ZONE_INTERACTMSG, ColourName::INFOHILIGHT);
    } else if (GB) {
        GFCOMBATDISPLAY(GB);
    }
}

void INTERACTREDRAW() {
    if (ASRD_GAMEBOARD) SDLCOMBATDISPLAY(ASRD_GAMEBOARD);
    SETUPINTERACTDISPLAY(TEAMCOLOR(ASRD_GAMEBOARD, I_NPC));
    if (is_live(I_NPC)) DISPLAYINTERACTSTATUS(ASRD_GAMEBOARD, I_NPC, CHAT_REACT, I_ENDURANCE);
    GAMEMSG(CHAT_MESSAGE, ZONE_INTERACTMSG, ColourName::INFOHILIGHT);
}

// Runs one whole conversation and returns when it is over. Gears that are not live count as null.
// The menu is also held in a local pointer, so the clean-up at the end disposes of the one created
// here.
void HANDLEINTERACT(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, GEAR* PERSONA) {
    PC = alive(PC);
    NPC = alive(NPC);
    PERSONA = alive(PERSONA);
    // One conversation at a time: a second one started from inside the first waits.
    if (!GB || INTMENU) return;
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_INTERACTMENU);
    INTMENU = menu;
    // The editor keys stay with the menu however often the scripts rebuild its items.
    if (CHEAT_NPC_EDIT) {
        ADDRPGMENUKEY(menu, '.', CMD_REPEAT);
        ADDRPGMENUKEY(menu, static_cast<char>(KEYMAP[KMC_SELECTPORTRAIT].KCODE), CMD_PORTRAIT);
        ADDRPGMENUKEY(menu, static_cast<char>(KEYMAP[KMC_RENAMEMECHA].KCODE), CMD_RENAME);
    }
    SETUPINTERACTDISPLAY(TEAMCOLOR(GB, NPC));
    if (TextFrontEnd* text = text_frontend()) {
        text->DISPLAYGEARINFO(NPC, GB, ZONE_INFO, false);
        text->DISPLAYGEARINFO(PC, GB, ZONE_MENU, false);
    }
    I_PC = PC;
    I_NPC = NPC;
    DISPOSESATT(I_RUMORS);
    I_RUMORS = CREATERUMORLIST(GB, PC, NPC);
    ASRD_GAMEBOARD = GB;
    CHAT_MESSAGE.clear();
    // A partner addressed again before the stored NAS_RETALK time has patience for 1, otherwise
    // for 10.
    I_ENDURANCE = GB->COMTIME < NATTVALUE(NPC, NAG_PERSONAL, NAS_RETALK) ? 1 : 10;

    int16_t free_rumors = 0;
    const int react = reaction(GB, PC, NPC);
    // Goodwill earns free rumors in steps of 7 above a reaction of 20: 21 gives 8 / 7 = 1, 34
    // gives 21 / 7 = 3. Charm above 12 adds a random share, 0 or 1 at charm 13.
    if (react > 20) free_rumors = static_cast<int16_t>((react - 13) / 7);
    const int charm = CSTAT(PC, STAT_CHARM);
    if (charm > 12) free_rumors = static_cast<int16_t>(free_rumors + Random(charm - 11));

    std::string trigger = "Greeting";
    INVOKEEVENT(greeting(NPC, PERSONA), GB, PERSONA, trigger);

    for (;;) {
        if (is_text_build())
            DISPLAYINTERACTSTATUS(GB, I_NPC, reaction(GB, I_PC, I_NPC), I_ENDURANCE);
        const int32_t choice = pick_reply(GB);
        // Reply 3 runs the persona's RESULT3. The script may refill or empty the menu, or remove
        // the partner, so the end conditions are tested after the reply has been handled.
        if (choice >= 0)
            INVOKEEVENT(AS_GETSTRING(PERSONA, "RESULT" + BSTR(choice)), GB, PERSONA, trigger);
        else if (choice == CMD_CHAT)
            HANDLECHAT(GB, free_rumors);
        else if (choice == CMD_JOIN)
            ATTEMPTJOIN(GB);
        else if (choice == CMD_QUIT)
            HANDLEQUIT(GB);
        if (choice == CMD_GOODBYE || !has_items() || I_ENDURANCE <= 0 || !I_NPC) break;
    }
    // After a plain goodbye the menu still has its items and the screen closes at once; an emptied
    // menu means that a script ended the talk, and the player needs time to read the last line.
    if (!has_items()) wait_after_last_line();

    // Wearing the partner's patience out costs 5 points of the player's reaction score with that
    // character, besides the reputation change.
    if (I_ENDURANCE < 1 && is_live(PC)) {
        ADDNATT(PC, NAG_REACTIONSCORE, cid_of(NPC), -5);
        ADDREPUTATION(PC, 3, 1);
    }
    if (PERSONA) {
        GEAR* root = FINDROOT(PERSONA);
        if (root) PRUNENOTHINGS(root);
        REQUIRE_GFCOMBATDISPLAY = true;
    }
    if (I_NPC && NPC && !SCRIPT_DYNAMICENCOUNTER) {
        const int64_t now = GB->COMTIME;
        // A better reaction and more patience left shorten the pause before the next full talk,
        // but not below 60. Reaction 40 with patience 6 gives 1500 - 600 - 300 = 600; reaction 80
        // with patience 10 gives -200, so 60 is used.
        const int64_t later =
            now + 1500 - 15 * int64_t{reaction(GB, PC, NPC)} - 50 * int64_t{I_ENDURANCE};
        SETNATT(NPC, NAG_PERSONAL, NAS_RETALK, std::max(later, now + 60));
    }
    // The global is cleared before the menu is freed, so it does not point at freed memory, and
    // the next conversation can start. I_PC stays set, but GG_LOCATEPC reads it only while INTMENU
    // exists.
    if (INTMENU == menu) INTMENU = nullptr;
    DISPOSERPGMENU(menu);
    DISPOSESATT(I_RUMORS);
    I_NPC = nullptr;
    // The two sheets beside the conversation go too: a scene the conversation started
    // shows its first notice before anything is drawn over them.
    if (is_text_build()) {
        CLRZONE(ZONE_INTERACTTOTAL);
        CLRZONE(ZONE_INFO);
        CLRZONE(ZONE_MENU);
    }
}

void FORCEINTERACT(GAMEBOARD* GB, int32_t CID) {
    if (!GB || !is_live(GB->SCENE)) return;
    GEAR* pc = LOCATEPILOT(GG_LOCATEPC(GB));
    GEAR* npc = SEEKGEARBYCID(GB->MEKS, CID);
    if (!npc) npc = SEEKGEARBYCID(FINDROOT(GB->SCENE), CID);
    if (!is_live(pc) || !is_live(npc) || !NOTDESTROYED(pc)) return;
    // A retalk time of 0 lifts the pause left by an earlier talk, so a forced one starts with the
    // full patience of 10.
    SETNATT(npc, NAG_PERSONAL, NAS_RETALK, 0);
    HANDLEINTERACT(GB, pc, npc, SEEKPERSONA(GB, CID));
}

void HANDLECHAT(GAMEBOARD* GB, int16_t& FREERUMORS) {
    say_in_conversation(DOCHATTING(GB, I_RUMORS, I_PC, I_NPC, I_ENDURANCE, FREERUMORS));
    // Each chat hands QUICKTIME a value from 16 to 30.
    QUICKTIME(GB, 16 + Random(15));
}

// Tests in order: goodwill, then other ties, then free lancemate points; the first failure chooses
// the answer. The goodwill needed falls with charm, to 50 - 30 = 20 at charm 15. With one
// lancemate present, 3 points are needed.
void ATTEMPTJOIN(GAMEBOARD* GB) {
    if (!is_live(I_NPC) || !is_live(I_PC)) return;
    const int need = LANCEMATESPRESENT(GB) + 2;
    const int react = reaction(GB, I_PC, I_NPC);
    const char* key = "JOIN_NOPOINT";
    bool joins = false;
    if (react < 50 - 2 * I_PC->STAT[STAT_CHARM]) {
        key = "JOIN_REFUSE";
    } else if (NOJOIN || FINDPERSONAPLOT(FINDROOT(scene_of(GB)), cid_of(I_NPC))) {
        key = "JOIN_BUSY";
    } else if (LANCEMATEPOINTS(I_PC) >= need) {
        key = "JOIN_JOIN";
        joins = true;
    }
    say_in_conversation(MSGSTRING(key));
    if (joins) ADDLANCEMATE(GB, I_NPC);
}

void HANDLEQUIT(GAMEBOARD* GB) {
    if (!is_live(I_NPC)) return;
    say_in_conversation(MSGSTRING("QUIT_LANCE"));
    REMOVELANCEMATE(GB, I_NPC);
}

void ADDLANCEMATE(GAMEBOARD* GB, GEAR* NPC) {
    if (!is_live(NPC)) return;
    // The trigger names the team being left, so it must be set before the team number changes.
    SETTRIGGER(GB, TRIGGER_NUMBEROFUNITS + BSTR(team_of(NPC)));
    SETNATT(NPC, NAG_LOCATION, NAS_TEAM, NAV_LANCEMATETEAM);
}

void REMOVELANCEMATE(GAMEBOARD* GB, GEAR* NPC) {
    if (!is_live(NPC)) return;
    if (!GB || !is_live(GB->SCENE)) {
        ERRORMESSAGE_FORK("ERROR: RemoveLancemate(): the board has no scene.");
        return;
    }
    // A dynamic scene is only passed through: the lance stays together there.
    if (ISINVCOM(GB->SCENE)) return;
    // CHOOSETEAM reads TEAMDATA, so this has to come first. The character then joins an allied
    // team of the scene, or a new one if none matches.
    SETSATT(NPC->SA, "TEAMDATA <Ally>");
    CHOOSETEAM(NPC, GB->SCENE);
}

void PROCESSNEWCHAT(std::string&, GAMEBOARD*, GEAR*, std::string&) {
    if (!INTMENU) return;
    CLEARMENU(INTMENU);
    // A fresh menu lifts an earlier NOJOIN, so a script that wants the ban must give NOJOIN after
    // NEWCHAT.
    NOJOIN = false;
    const bool mate = is_live(I_NPC) && team_of(I_NPC) == NAV_LANCEMATETEAM;
    ADDRPGMENUITEM(INTMENU, I18N_MSGSTRING("ProcessNewChat", "Chat"), CMD_CHAT);
    // Being on good terms is enough to show the reply; ATTEMPTJOIN makes the decision.
    if (is_live(I_NPC) && NATTVALUE(I_NPC, NAG_RELATIONSHIP, 0) > 0 && !mate)
        ADDRPGMENUITEM(INTMENU, I18N_MSGSTRING("ProcessNewChat", "Join"), CMD_JOIN);
    if (mate) ADDRPGMENUITEM(INTMENU, I18N_MSGSTRING("ProcessNewChat", "Quit Lance"), CMD_QUIT);
    ADDRPGMENUITEM(INTMENU, I18N_MSGSTRING("ProcessNewChat", "Goodbye"), CMD_GOODBYE);
}

void PROCESSNOJOIN(std::string&, GAMEBOARD*, GEAR*, std::string&) {
    // Join stays in the menu, but ATTEMPTJOIN now answers JOIN_BUSY to a partner who is willing
    // enough.
    NOJOIN = true;
}

void PROCESSENDCHAT(std::string&, GAMEBOARD*, GEAR*, std::string&) {
    // Empties the menu without freeing it. HANDLEINTERACT sees that no items are left once the
    // script returns, and does the disposal itself.
    if (INTMENU) CLEARMENU(INTMENU);
}

} // namespace zk
