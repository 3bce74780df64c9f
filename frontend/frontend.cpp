/*
 * Keeps the pointer to the one installed front end and turns the free functions game code calls
 * into virtual calls on it. Control passes straight through: a function tests the pointer, calls
 * the member of the front end, and hands back its result or a neutral value when nothing is
 * installed. The console history lives here rather than in a front end, so replacing the front end
 * leaves the stored lines alone. The name tables at the top are indexed directly by enum value and
 * must follow the enums' order.
 */
#include "frontend/frontend.h"

#include "core/errmsg.h"

#include "core/gears.h"

namespace zk {
namespace {
// The object must outlive its installation, since calls go through this pointer until
// install_frontend replaces or clears it.
FrontEnd* g_frontend = nullptr;

// Entry order must match Zone: ZONE_CLOCK has the value 2 and so reads the third string.
constexpr const char* ZONE_NAMES[] = {
    "ZONE_NONE",
    "ZONE_MAP",
    "ZONE_CLOCK",
    "ZONE_DIALOG",
    "ZONE_MENU",
    "ZONE_MENU1",
    "ZONE_MENU2",
    "ZONE_HQPILOTS",
    "ZONE_HQMECHA",
    "ZONE_HQMENU",
    "ZONE_HQMENU2",
    "ZONE_HQMENU3",
    "ZONE_CHARGENMENU",
    "ZONE_CHARGENDESC",
    "ZONE_CHARGENPROMPT",
    "ZONE_INTERACTSTATUS",
    "ZONE_INTERACTMENU",
    "ZONE_INTERACTMSG",
    "ZONE_INTERACTTOTAL",
    "ZONE_EQPMENU",
    "ZONE_INVMENU",
    "ZONE_YESNOTOTAL",
    "ZONE_YESNOPROMPT",
    "ZONE_YESNOMENU",
    "ZONE_MEMOTEXT",
    "ZONE_MEMOMENU",
    "ZONE_MORETEXT",
    "ZONE_TEXTINPUTPROMPT",
    "ZONE_TEXTINPUT",
    "ZONE_TEXTINPUTBIGBOX",
    "ZONE_PCINFO",
    "ZONE_TITLESCREENMENU",
    "ZONE_TITLESCREENLOGO",
    "ZONE_TITLESCREENVERSION",
    "ZONE_TARGETINFO",
    "ZONE_TARGETDISTANCE",
    "ZONE_CHARGENCHAR",
    "ZONE_CHARGENCAPTION",
    "ZONE_CHARGENHINT",
    "ZONE_CHARVIEWCHAR",
    "ZONE_CHARVIEWMENU",
    "ZONE_CHARVIEWCAPTION",
    "ZONE_CHARVIEWDESC",
    "ZONE_PHONEINSTRUCTIONS",
    "ZONE_INTERACTPHOTO",
    "ZONE_INTERACTINFO",
    "ZONE_INTERACTPHOTOFRAME",
    "ZONE_GAMEOPTIONMENU",
    "ZONE_MENURIGHT",
    "ZONE_MENU11RIGHT",
    "ZONE_MENU12RIGHT",
    "ZONE_MENU1RIGHT",
    "ZONE_MENU2RIGHT",
    "ZONE_MEMOTOTAL",
    "ZONE_CENTERMENU",
    "ZONE_FHQTITLE",
    "ZONE_FHQMENU",
    "ZONE_FHQINFO",
    "ZONE_FHQMENU1",
    "ZONE_FHQMENU2",
    "ZONE_BPTOTAL",
    "ZONE_BPHEADER",
    "ZONE_BPINSTRUCTIONS",
    "ZONE_BPINFO",
    "ZONE_SHOPNPCNAME",
    "ZONE_SHOPNPCPORTRAIT",
    "ZONE_SHOPTEXT",
    "ZONE_SHOPPCNAME",
    "ZONE_SHOPPCPORTRAIT",
    "ZONE_SHOPMENU",
    "ZONE_SHOPINFO",
    "ZONE_SHOPCASH",
    "ZONE_SHOPTOP",
    "ZONE_SHOPBOTTOM",
    "ZONE_MOREPROMPT",
    "ZONE_INFO",
    "ZONE_DUMMY16",
    "ZONE_BIOGRAPHY",
    "ZONE_SKILLGENMENU",
    "ZONE_SKILLGENDESC",
    "ZONE_SUBINFO",
    "ZONE_FACTORY_CAPTION",
    "ZONE_FACTORY_PARTS",
    "ZONE_USAGEPROMPT",
    "ZONE_USAGEMENU",
};
// This stops the build when a zone is added without its name or the reverse, but two names in
// swapped places still pass.
static_assert(sizeof(ZONE_NAMES) / sizeof(ZONE_NAMES[0]) == ZONE_COUNT);

// Same rule as for the zones: MENUITEM has the value 3 and reads the fourth string. No size check
// guards this table, so a new ColourName needs its string added at the same position by hand.
constexpr const char* COLOUR_NAMES[] = {
    "RGB",          "STDBLACK",     "STDWHITE",       "MENUITEM",      "MENUSELECT",
    "TERRAINGREEN", "PLAYERBLUE",   "ALLYPURPLE",     "ENEMYRED",      "NEUTRALGREY",
    "DARKGREY",     "INFOGREEN",    "INFOHILIGHT",    "TEXTBOXGREY",   "NEUTRALBROWN",
    "BORDERBLUE",   "HBBORDERBLUE", "BRIGHTYELLOW",   "STATUSPERFECT", "STATUSOK",
    "STATUSFAIR",   "STATUSBAD",    "STATUSCRITICAL", "STATUSKO",      "BLACK",
    "BLUE",         "GREEN",        "CYAN",           "RED",           "MAGENTA",
    "BROWN",        "LIGHTGRAY",    "DARKGRAY",       "LIGHTBLUE",     "LIGHTGREEN",
    "LIGHTCYAN",    "LIGHTRED",     "LIGHTMAGENTA",   "YELLOW",        "WHITE",
};
} // namespace

const char* zone_name(Zone zone) {
    // Zone is a signed 16-bit type, so both ends are tested. ZONE_COUNT is refused as well, being
    // the number of names and not a zone.
    if (zone < 0 || zone >= ZONE_COUNT) return "ZONE_?";
    return ZONE_NAMES[zone];
}

const char* colour_name(ColourName name) {
    // The underlying type is unsigned, so after widening one upper bound covers every bad value.
    auto i = static_cast<size_t>(name);
    if (i >= sizeof(COLOUR_NAMES) / sizeof(COLOUR_NAMES[0])) return "?";
    return COLOUR_NAMES[i];
}

// The previous front end is neither deleted nor told; whoever installed it still has to dispose of
// it.
void install_frontend(FrontEnd* fe) {
    g_frontend = fe;
}
FrontEnd* frontend() {
    return g_frontend;
}

GfxFrontEnd* gfx_frontend() {
    // Null has two causes here: nothing is installed, or the installed front end keeps the base
    // class's gfx(), which returns null. Callers need only the one test.
    return g_frontend ? g_frontend->gfx() : nullptr;
}
TextFrontEnd* text_frontend() {
    return g_frontend ? g_frontend->text() : nullptr;
}

SATT* CONSOLE_HISTORY = nullptr;

void report_missing_screen_message(const std::string& label) {
    // A label Foo is logged as MSGSTRING: "Foo" not found.
    ERRORMESSAGE_FORK("MSGSTRING: \"" + label + "\" not found.");
}

void add_console_history(const std::string& line) {
    // The length is tested before the new line goes in, so a list of 240 lines loses one, gains
    // one and stays at 240. The second test makes sure there is a head to take off.
    if (NUMSATTS(CONSOLE_HISTORY) >= CONSOLE_HISTORY_MAX && CONSOLE_HISTORY) {
        SATT* oldest = CONSOLE_HISTORY;
        CONSOLE_HISTORY = oldest->NEXT;
        // The link is cut before disposal because clear_console_history gives the same routine the
        // head to drop the whole list; left linked, the lines to be kept would go too.
        oldest->NEXT = nullptr;
        DISPOSESATT(oldest);
    }
    STORESATT(CONSOLE_HISTORY, line);
}

void clear_console_history() {
    DISPOSESATT(CONSOLE_HISTORY);
}

// Each named routine forwards to the installed front end; without one the game
// logic still runs (tools, tests) and sees the neutral result.
#define ZK_FORWARD(call)                                                                           \
    do {                                                                                           \
        if (g_frontend) g_frontend->call;                                                          \
    } while (false)
// This expands to a complete return statement, so code placed after it in a function would not
// run. The fallback is evaluated only when no front end is installed.
#define ZK_FORWARD_RESULT(call, fallback) return g_frontend ? g_frontend->call : (fallback)

// The member call behind the macro goes through g_frontend, so the shared name does not make this
// function call itself.
void CLRZONE(const Area& area) {
    ZK_FORWARD(CLRZONE(area));
}
void CLRSCREEN() {
    ZK_FORWARD(CLRSCREEN());
}
void DRAWBPBORDER() {
    ZK_FORWARD(DRAWBPBORDER());
}
void DRAWCHARGENBORDER() {
    ZK_FORWARD(DRAWCHARGENBORDER());
}
void SETUPHQDISPLAY() {
    ZK_FORWARD(SETUPHQDISPLAY());
}
void SETUPMEMODISPLAY() {
    ZK_FORWARD(SETUPMEMODISPLAY());
}
void SETUPINTERACTDISPLAY(Colour team_colour) {
    ZK_FORWARD(SETUPINTERACTDISPLAY(team_colour));
}
void ZKFLIP() {
    ZK_FORWARD(ZKFLIP());
}

int RPGKEY() {
    // 27 is the ASCII escape code, so a loop that leaves on escape also ends when there is no
    // keyboard to read.
    ZK_FORWARD_RESULT(RPGKEY(), 27);
}
int16_t DIRKEY(TilePos from, const Redraw& redraw) {
    // -1 is the cancel answer; 0 would be taken for a real direction.
    ZK_FORWARD_RESULT(DIRKEY(from, redraw), int16_t(-1));
}
void ENDOFGAMEMOREKEY(const Redraw& redraw) {
    ZK_FORWARD(ENDOFGAMEMOREKEY(redraw));
}

void DIALOGMSG(const std::string& msg) {
    ZK_FORWARD(DIALOGMSG(msg));
}
std::string MSGSTRING(const std::string& label) {
    // An empty text is also what a label missing from the message table shows, so callers handle
    // both cases alike.
    ZK_FORWARD_RESULT(MSGSTRING(label), "");
}
void CMESSAGE(const std::string& msg, const Area& area, Colour colour) {
    ZK_FORWARD(CMESSAGE(msg, area, colour));
}
void GAMEMSG(const std::string& msg, const Area& area, Colour colour, FontKind font) {
    ZK_FORWARD(GAMEMSG(msg, area, colour, font));
}
void REDRAWCONSOLE() {
    ZK_FORWARD(REDRAWCONSOLE());
}
void MORETEXT(SATT* lines, int first_line, const Redraw& redraw) {
    ZK_FORWARD(MORETEXT(lines, first_line, redraw));
}
std::string GETSTRINGFROMUSER(const std::string& prompt, const Redraw& redraw,
                              const std::string& initial, bool* cancelled) {
    // Written out instead of using the macro because the flag must be set too: the empty string
    // alone cannot tell a player who gave up from one who entered nothing. The flag is optional,
    // hence the null test.
    if (!g_frontend) {
        if (cancelled) *cancelled = true;
        return "";
    }
    return g_frontend->GETSTRINGFROMUSER(prompt, redraw, initial, cancelled);
}

Colour TEAMCOLOR(GAMEBOARD* gb, GEAR* mek) {
    ZK_FORWARD_RESULT(TEAMCOLOR(gb, mek), Colour(ColourName::NEUTRALGREY));
}
void PLAYSOUNDEFFECT_DIRECT(const std::string& name) {
    ZK_FORWARD(PLAYSOUNDEFFECT_DIRECT(name));
}

void SDLCOMBATDISPLAY(GAMEBOARD* gb) {
    ZK_FORWARD(SDLCOMBATDISPLAY(gb));
}
void GFCOMBATDISPLAY(GAMEBOARD* gb) {
    // FrontEnd has no member of this name; both free functions end in SDLCOMBATDISPLAY, so
    // overriding that one serves both.
    ZK_FORWARD(SDLCOMBATDISPLAY(gb));
}
void REDRAWTILE(GAMEBOARD* gb, int x, int y) {
    ZK_FORWARD(REDRAWTILE(gb, x, y));
}
void REDRAWTILE(GAMEBOARD* gb, GEAR* mek) {
    ZK_FORWARD(REDRAWTILE(gb, mek));
}
void INDICATETILE(GAMEBOARD* gb, int x, int y, int z, bool primary) {
    ZK_FORWARD(INDICATETILE(gb, x, y, z, primary));
}
void INDICATETILE(GAMEBOARD* gb, GEAR* mek, bool primary) {
    ZK_FORWARD(INDICATETILE(gb, mek, primary));
}
void INDICATETILE(GAMEBOARD* gb, int x, int y) {
    ZK_FORWARD(INDICATETILE(gb, x, y));
}
void FOCUSONMEK(GAMEBOARD* gb, GEAR* mek) {
    ZK_FORWARD(FOCUSONMEK(gb, mek));
}
std::string TIMESTRING(int32_t comtime) {
    ZK_FORWARD_RESULT(TIMESTRING(comtime), "");
}
bool DISPLAYEFFECTANIMATIONS(GAMEBOARD* gb, int16_t event) {
    ZK_FORWARD_RESULT(DISPLAYEFFECTANIMATIONS(gb, event), false);
}
void DISPLAYCONSOLEHISTORY(GAMEBOARD* gb) {
    ZK_FORWARD(DISPLAYCONSOLEHISTORY(gb));
}
bool PROCESSMOVEMENT(GAMEBOARD* gb, GEAR* mek, const MoveReport& step) {
    // A text front end also answers false, so callers take the same path with no screen as on a
    // text screen.
    ZK_FORWARD_RESULT(PROCESSMOVEMENT(gb, mek, step), false);
}
void BEGINTURN(GAMEBOARD* gb, GEAR* mek) {
    ZK_FORWARD(BEGINTURN(gb, mek));
}

void DISPLAYTARGETINFO(GEAR* part, GAMEBOARD* gb, const Area& area) {
    ZK_FORWARD(DISPLAYTARGETINFO(part, gb, area));
}
void LONGFORMGEARINFO(GEAR* part, GAMEBOARD* gb, const Area& area) {
    ZK_FORWARD(LONGFORMGEARINFO(part, gb, area));
}
void QUICKWEAPONINFO(GEAR* weapon) {
    ZK_FORWARD(QUICKWEAPONINFO(weapon));
}
void CHARACTERDISPLAY(GEAR* pc, GAMEBOARD* gb, const Area& area) {
    ZK_FORWARD(CHARACTERDISPLAY(pc, gb, area));
}
void INJURYVIEWER(GEAR* pc, const Redraw& redraw) {
    ZK_FORWARD(INJURYVIEWER(pc, redraw));
}
void DISPLAYINTERACTSTATUS(GAMEBOARD* gb, GEAR* npc, int16_t react, int16_t endurance) {
    ZK_FORWARD(DISPLAYINTERACTSTATUS(gb, npc, react, endurance));
}
std::string JOBAGEGENDERDESC(GEAR* npc) {
    ZK_FORWARD_RESULT(JOBAGEGENDERDESC(npc), "");
}
void MAPEDITINFO(int pen, int palette, int x, int y) {
    ZK_FORWARD(MAPEDITINFO(pen, palette, x, y));
}

#undef ZK_FORWARD
#undef ZK_FORWARD_RESULT

} // namespace zk
