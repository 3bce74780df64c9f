/*
 * Turns script words into console lines, menus, stored notes and the victory report. Message
 * handlers take a number from the front of E, and a shared lookup makes it text spoken by the
 * current partner, I_NPC. Memo, news and mail texts stay on the source gear, where the memo
 * browser later finds them by walking the gear tree; history lines go to the adventure and come
 * back in the victory report. SETNPC may switch the partner beforehand, and EMAIL switches it
 * back. Redraw routines take no parameters, so the ASRD_ globals must be set before a menu or the
 * text viewer opens.
 */
#include "story/commands_msg.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/gears_base.h"
#include "core/keymap.h"
#include "core/mbcs.h"
#include "core/messages.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "rules/characters.h"
#include "rules/descriptions.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "story/conversation.h"
#include "story/grab.h"
#include "story/phrases.h"
#include "story/scriptmsg.h"
#include "story/values.h"
#include "world/teams.h"

#include <vector>

namespace zk {

namespace {

bool live(const GEAR* g) {
    return is_live(g);
}

// Message N of SOURCE as the conversation partner says it.
std::string spoken_message(std::string& E, GAMEBOARD* GB, GEAR* SOURCE) {
    // Reading the value also moves E past the argument, so callers use this exactly once per
    // message, before any test that might return early.
    const int32_t n = SCRIPTVALUE(E, GB, SOURCE);
    return FORMATCHATSTRINGBYGENDER(GETTHEMESSAGE("msg", n, GB, SOURCE), I_NPC);
}

void add_line(SATT*& list, const std::string& line) {
    // An empty line is stored as one space, and a long one is cut to its first 255 bytes.
    STORESATT(list, line.empty() ? std::string(" ") : line.substr(0, 255));
}

// A gear list for the victory history: names with their markers, descriptions, and
// what each holds one indent further (a cockpit's pilot is not listed).
void list_belongings(SATT*& out, GAMEBOARD* GB, GEAR* list, const std::string& indent,
                     const std::string& marker) {
    for (GEAR* g = list; g; g = g->NEXT) {
        // A gear that is not live is skipped with everything inside it, while its siblings are
        // still listed.
        if (!live(g)) continue;
        // A GG_ABSOLUTELYNOTHING gear gets no line of its own, but its contents are still listed,
        // one indent deeper.
        if (g->G != GG_ABSOLUTELYNOTHING) {
            add_line(out, indent + marker + GEARNAME(g));
            const std::string desc = EXTENDEDDESCRIPTION(GB, g);
            if (!desc.empty()) add_line(out, indent + " " + desc);
        }
        if (g->G == GG_COCKPIT) continue;
        list_belongings(out, GB, g->INVCOM, indent + "  ", "+");
        list_belongings(out, GB, g->SUBCOM, indent + "  ", ">");
    }
}

// The character part of the victory history.
void character_history(SATT*& out, GAMEBOARD* GB, GEAR* pc) {
    add_line(out, GEARNAME(pc));
    add_line(out, JOBAGEGENDERDESC(pc));
    if (GB) add_line(out, TIMESTRING(GB->COMTIME));
    add_line(out, " ");
    for (int s = 1; s <= NUM_CHAR_STATS; ++s) {
        std::string name = I18N_NAME("StatName", STAT_NAME(s));
        // Pads by measured width instead of byte count, so the numbers line up for multibyte names
        // too; a name already 20 wide or more gets no padding.
        while (WIDTHMBCHARSTR(name) < 20)
            name += ' ';
        const int v = pc->STAT[s];
        // Three stat points make one rank, rounded up and capped at 7: 3 gives rank 1, 4 gives
        // (4+2)/3 = 2, and 19 or more gives 7.
        const int rank = std::min((v + 2) / 3, 7);
        add_line(out, name + BSTR(v) + "  (" + MSGSTRING("STATRANK" + BSTR(rank)) + ")");
    }
    add_line(out, " ");
    const int32_t total = NATTVALUE(pc, NAG_EXPERIENCE, NAS_TOTALXP);
    // Widened to 64 bits before subtracting, so extreme totals cannot overflow.
    const int64_t left = int64_t{total} - NATTVALUE(pc, NAG_EXPERIENCE, NAS_SPENTXP);
    add_line(out, MSGSTRING("INFO_XP") + " " + BSTR(total));
    add_line(out, MSGSTRING("INFO_XPLeft") + " " + BSTR(left));
    add_line(out,
             MSGSTRING("INFO_Credits") + " " + BSTR(NATTVALUE(pc, NAG_EXPERIENCE, NAS_CREDITS)));
    if (GEAR* fac = GG_LOCATEFACTION(NATTVALUE(pc, NAG_PERSONAL, NAS_FACTIONID), GB, nullptr)) {
        add_line(out, REPLACEHASH(I18N_MSGSTRING("ProcessVictory", "History_Faction"),
                                  GEARNAME(fac), PCRANKNAME(GB, nullptr)));
        add_line(out, " ");
    }
    for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t) {
        // Traits are stored under negative numbers, trait 1 at -1 and so on; a value of zero gets
        // no line.
        const int32_t v = NATTVALUE(pc, NAG_CHARDESCRIPTION, -t);
        if (v == 0) continue;
        // The signed value picks the description and the size alone is printed, so -40 is
        // described as negative but shown as 40. Negating in 64 bits keeps the lowest 32-bit value
        // from overflowing.
        add_line(out, REPLACEHASH(I18N_MSGSTRING("ProcessVictory", "History_Traits"),
                                  PERSONALITYTRAITDESC(t, clamp16(v), true),
                                  BSTR(v < 0 ? -int64_t{v} : v)));
    }
    add_line(out, " ");
    // Remembers whether a talent was printed, so that the blank line after the section appears
    // only when the section has content.
    bool talents = false;
    for (int t = 1; t <= NUMTALENT; ++t) {
        if (!HASTALENT(pc, t)) continue;
        talents = true;
        add_line(out, MSGSTRING("TALENT" + BSTR(t)));
        add_line(out, "  " + MSGSTRING("TALENTDESC" + BSTR(t)));
    }
    if (talents) add_line(out, " ");
    for (int s = 1; s <= NUMSKILL; ++s) {
        const int32_t rank = NATTVALUE(pc, NAG_SKILL, s);
        if (rank <= 0) continue;
        add_line(out, REPLACEHASH(I18N_MSGSTRING("ProcessVictory", "History_Skills"),
                                  I18N_NAME("SkillMan", SKILLMAN[s].NAME), BSTR(rank),
                                  BSTR(SKILLVALUE(pc, s))));
    }
    add_line(out, " ");
    list_belongings(out, GB, pc->INVCOM, "  ", "+");
    list_belongings(out, GB, pc->SUBCOM, "  ", ">");
    add_line(out, " ");
}

// Gathers in depth-first order: the gear's own text, then its SUBCOM branch, then INVCOM. Each
// gear adds at most one entry per type, and a gear that is not live hides its whole branch.
void collect_memos(GEAR* g, const std::string& type, std::vector<std::string>& out) {
    if (!live(g)) return;
    if (SATT* s = FINDSATT(g->SA, type)) out.push_back(RETRIEVEASTRING(s->INFO));
    for (GEAR* c = g->SUBCOM; c; c = c->NEXT)
        collect_memos(c, type, out);
    for (GEAR* c = g->INVCOM; c; c = c->NEXT)
        collect_memos(c, type, out);
}

} // namespace

void BRASKSCRIPTREDRAW() {
    if (ASRD_GAMEBOARD) SDLCOMBATDISPLAY(ASRD_GAMEBOARD);
}

void MEMOPAGEREDRAW() {
    BRASKSCRIPTREDRAW();
    SETUPMEMODISPLAY();
    GAMEMSG(ASRD_MEMOMESSAGE, ZONE_MEMOTEXT, ColourName::INFOGREEN);
}

void PROCESSSETNPC(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t cid = SCRIPTVALUE(E, GB, SOURCE);
    if (cid <= 0) {
        script_error("ERROR: NPC not found. ", SOURCE, E, E);
        return;
    }
    if (!GB) {
        script_error("ERROR: GB is not found at SetNPC. ", SOURCE, "", E);
        return;
    }
    // Only the first switch saves the partner, so several SETNPC words in a row still lead back to
    // the original when EMAIL restores it.
    if (!I_NPC_ORG) I_NPC_ORG = I_NPC;
    // The search starts at the root above the scene, so the character need not be in the current
    // scene. Without a scene the partner becomes null.
    I_NPC = GB->SCENE ? SEEKGEARBYCID(FINDROOT(GB->SCENE), cid) : nullptr;
}

void PROCESSPRINT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string msg = spoken_message(E, GB, SOURCE);
    if (!msg.empty()) DIALOGMSG(msg);
}

void PROCESSALERT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string msg = spoken_message(E, GB, SOURCE);
    // Two empty answers make a menu with a single item that can also be cancelled; the result does
    // not matter here.
    if (!msg.empty()) YESNOMENU(GB, msg, "", "");
}

void PROCESSMEMO(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string msg = spoken_message(E, GB, SOURCE);
    // There is no test for an empty message, unlike in NEWS and EMAIL: it is still written, as an
    // empty MEMO entry.
    if (live(SOURCE)) SETSATT(SOURCE->SA, "MEMO <" + msg + ">");
}

void PROCESSNEWS(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string msg = spoken_message(E, GB, SOURCE);
    if (!msg.empty() && live(SOURCE)) SETSATT(SOURCE->SA, "NEWS <" + msg + ">");
}

void PROCESSEMAIL(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string msg = spoken_message(E, GB, SOURCE);
    if (!msg.empty() && live(SOURCE)) {
        SETSATT(SOURCE->SA, "EMAIL <" + msg + ">");
        if (HASPCOMMCAPABILITY(GG_LOCATEPC(GB), 2)) DIALOGMSG(MSGSTRING("AS_EMail"));
    }
    // Restoring must come after the message is built, because its wording depends on I_NPC. It
    // also happens when nothing was stored, so the temporary partner does not outlive this
    // command.
    if (I_NPC_ORG) {
        I_NPC = I_NPC_ORG;
        I_NPC_ORG = nullptr;
    }
}

void PROCESSHISTORY(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string msg = spoken_message(E, GB, SOURCE);
    GEAR* adv = GG_LOCATEADVENTURE(GB, SOURCE);
    // Added to the adventure instead of set on SOURCE, since VICTORY later reads every HISTORY
    // entry from there.
    if (!msg.empty() && live(adv)) ADDSATT(adv->SA, "HISTORY", msg);
}

void PROCESSVALUEMESSAGE(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    // The word must be read before the value, as both come off the front of E in that order.
    const std::string key = EXTRACTWORD(E);
    const int32_t v = SCRIPTVALUE(E, GB, SOURCE);
    const std::string msg = REPLACEHASH(MSGSTRING(key), BSTR(v));
    if (!msg.empty()) DIALOGMSG(msg);
}

void PROCESSSAY(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string msg = spoken_message(E, GB, SOURCE);
    if (msg.empty()) return;
    // With no conversation menu open, the line goes to the console instead.
    if (!INTMENU) {
        DIALOGMSG(msg);
        return;
    }
    say_in_conversation(msg);
}

void PROCESSSAYANYTHING(std::string&, GAMEBOARD*, GEAR* SOURCE, std::string&) {
    say_in_conversation(IDLECHATTER(SOURCE));
}

void PROCESSADDCHAT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    // Read before the checks, so the argument is gone from E even when the command is refused.
    const int32_t n = SCRIPTVALUE(E, GB, SOURCE);
    if (!INTMENU || !live(SOURCE)) {
        script_error("ERROR: IntMenu or Source is not found at AddChat. ", SOURCE, "", E);
        return;
    }
    if (n < 0) {
        // Negative values are the built-in replies (Goodbye, Chat, Join...).
        script_error("ERROR: AddChat takes no negative reply number. ", SOURCE, "", E);
        return;
    }
    std::string reply = GETTHEMESSAGE("PROMPT", n, GB, SOURCE);
    DELETEWHITESPACE(reply);
    reply = FORMATCHATSTRINGBYGENDER(reply, I_PC);
    if (reply.empty() || !INTMENU) return;
    // Either way the item carries n as its value; the setting only decides whether new replies go
    // to the top or the bottom.
    if (CHEAT_CHAT_REVERSESORT)
        PUSHRPGMENUITEMFRONT(INTMENU, -1, reply, n, "");
    else
        ADDRPGMENUITEM(INTMENU, reply, n);
}

void PROCESSVICTORY(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    if (!GB || !GB->SCENE) {
        script_error("ERROR: GB or Scene is not found at Victory. ", SOURCE, "", E);
        return;
    }
    DIALOGMSG(MSGSTRING("HISTORY_AnnounceVictory"));
    // The graphical wait repaints the map and its console, so the announcement is seen.
    ENDOFGAMEMOREKEY(is_text_build() ? Redraw{} : Redraw{[GB] { SDLCOMBATDISPLAY(GB); }});
    SATT* history = nullptr;
    std::string file = "out";
    GEAR* pc = LOCATEPILOT(GG_LOCATEPC(GB));
    // Without a live pilot the report has no character part and keeps the file name "out".
    if (live(pc)) {
        character_history(history, GB, pc);
        if (!GEARNAME(pc).empty()) file = GEARNAME(pc);
    }
    if (GEAR* adv = GB && GB->SCENE ? FINDROOT(GB->SCENE) : nullptr) {
        adv->S = 1;
        for (SATT* s = adv->SA; s; s = s->NEXT)
            if (HEADMATCHESSTRING("HISTORY", s->INFO)) add_line(history, RETRIEVEASTRING(s->INFO));
    }
    // Only live mecha on the default player team are reported, each followed by its contents and a
    // blank line.
    for (GEAR* m = GB ? GB->MEKS : nullptr; m; m = m->NEXT) {
        if (!live(m) || m->G != GG_MECHA ||
            NATTVALUE(m, NAG_LOCATION, NAS_TEAM) != NAV_DEFPLAYERTEAM)
            continue;
        add_line(history, FULLGEARNAME(m));
        list_belongings(history, GB, m->INVCOM, "  ", "+");
        list_belongings(history, GB, m->SUBCOM, "  ", ">");
        add_line(history, " ");
    }
    // Saved before it is shown, so the file is written before the player starts reading.
    SAVESTRINGLIST(CONFIG_DIRECTORY + TEXTENCODE(file) + ".txt", history);
    // BRASKSCRIPTREDRAW finds its board here while the viewer is open.
    ASRD_GAMEBOARD = GB;
    MORETEXT(history, 1, BRASKSCRIPTREDRAW);
    DISPOSESATT(history);
}

bool YESNOMENU(GAMEBOARD* GB, const std::string& PROMPT, const std::string& YESMSG,
               const std::string& NOMSG) {
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_YESNOMENU);
    ADDRPGMENUITEM(menu, YESMSG, 1);
    // Identical answers collapse into one item. The second answer has the same value as a cancel,
    // -1, so both make the function return false.
    if (NOMSG != YESMSG) ADDRPGMENUITEM(menu, NOMSG, -1);
    // A real first answer forces a choice between the items; an empty one leaves the menu open to
    // cancelling.
    if (!YESMSG.empty()) menu->MODE = RPMNOCANCEL;
    ASRD_INFOGEAR = nullptr;
    ASRD_GAMEBOARD = GB;
    ASRD_MEMOMESSAGE = PROMPT;
    int32_t choice = -1;
    // The text screen is drawn once before the menu and the map is restored afterwards, whereas
    // the graphical one is repainted by MEMOPAGEREDRAW from the globals set above.
    if (TextFrontEnd* text = text_frontend()) {
        text->SETUPYESNODISPLAY();
        CMESSAGE(PROMPT, ZONE_YESNOPROMPT, ColourName::INFOGREEN);
        choice = SELECTMENU(menu);
        if (GB) text->DISPLAYMAP(GB);
    } else {
        choice = SELECTMENU(menu, MEMOPAGEREDRAW);
    }
    DISPOSERPGMENU(menu);
    return choice != -1;
}

void BROWSEMEMOTYPE(GAMEBOARD* GB, const std::string& MEMOTYPE) {
    if (!GB || !GB->SCENE) return;
    std::vector<std::string> entries;
    collect_memos(FINDROOT(GB->SCENE), MEMOTYPE, entries);
    // Counted before the placeholder goes in, so an empty list shows its "_None" text without a
    // number. The placeholder also keeps the modulo steps below from dividing by zero.
    const size_t count = entries.size();
    if (entries.empty()) entries.push_back(I18N_MSGSTRING("BrowseMemoType", MEMOTYPE + "_None"));

    SETUPMEMODISPLAY();
    RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MEMOMENU);
    ADDRPGMENUITEM(menu, I18N_MSGSTRING("BrowseMemoType", MEMOTYPE + "_Next"), 1);
    ADDRPGMENUITEM(menu, I18N_MSGSTRING("BrowseMemoType", MEMOTYPE + "_Prev"), 2);
    ADDRPGMENUKEY(menu, static_cast<char>(KEYMAP[KMC_RIGHT].KCODE), 1);
    ADDRPGMENUKEY(menu, static_cast<char>(KEYMAP[KMC_LEFT].KCODE), 2);
    ADDRPGMENUKEY(menu, '6', 1);
    ADDRPGMENUKEY(menu, '4', 2);
    ADDRPGMENUKEY(menu, '+', 1);
    ADDRPGMENUKEY(menu, '-', 2);
    ALPHAKEYMENU(menu);
    menu->MODE = RPMNOCLEANUP;

    size_t i = 0;
    for (;;) {
        // Set again on every turn, because the redraw routine shows whatever this global holds.
        ASRD_MEMOMESSAGE = entries[i];
        if (CHEAT_DISPLAY_MEMONUMBER && count > 0)
            ASRD_MEMOMESSAGE = '(' + BSTR(i + 1) + "/" + BSTR(count) + ") " + entries[i];
        ASRD_INFOGEAR = nullptr;
        ASRD_GAMEBOARD = GB;
        int32_t choice;
        if (is_text_build() && text_frontend()) {
            CLRZONE(ZONE_MEMOTEXT);
            CMESSAGE(ASRD_MEMOMESSAGE, ZONE_MEMOTEXT, ColourName::INFOGREEN);
            choice = SELECTMENU(menu);
        } else {
            choice = SELECTMENU(menu, MEMOPAGEREDRAW);
        }
        if (choice == -1) break;
        // Paging wraps at both ends. With three entries, next from index 2 gives 3 % 3 = 0, and
        // previous from 0 gives (0+3-1) % 3 = 2; adding the size first keeps the unsigned index
        // from going below zero.
        if (choice == 1) i = (i + 1) % entries.size();
        if (choice == 2) i = (i + entries.size() - 1) % entries.size();
    }
    DISPOSERPGMENU(menu);
}

} // namespace zk
