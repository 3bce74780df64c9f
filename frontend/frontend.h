// The one interface through which the game reaches the screen. Each front end
// (graphical, text, scripted) implements FrontEnd; game code calls the free
// functions of the same names, which forward to the installed front end.
//
// One signature serves both kinds of front end:
// - a Redraw callback (empty for none) that repaints the screen behind a waiting
//   routine; a text front end may ignore it;
// - an Area: a named Zone, resolved by each front end to its own rectangle or cell
//   box, or an explicit Rect (pixels in the graphical build, cells in the text ones);
// - a Colour: a named UI colour, resolved by each front end to its configured RGB
//   value or its colour index, or a plain RGB value (nearest index on index screens).
// Routines that only one kind of front end has sit behind gfx() and text(), which
// are null where the capability is absent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zk {

struct GEAR;
struct SATT;
struct GAMEBOARD; // defined by the world layer; the front end only passes it on
struct RPGMENU;

// Repaints the caller's whole screen; empty means nothing is drawn behind.
using Redraw = std::function<void()>;

// The union of the graphical and the text zone names. ZONE_NONE marks an Area
// given by an explicit rectangle.
enum Zone : int16_t {
    ZONE_NONE = 0,
    // Both front ends.
    ZONE_MAP,
    ZONE_CLOCK,
    ZONE_DIALOG,
    ZONE_MENU,
    ZONE_MENU1,
    ZONE_MENU2,
    ZONE_HQPILOTS,
    ZONE_HQMECHA,
    ZONE_HQMENU,
    ZONE_HQMENU2,
    ZONE_HQMENU3,
    ZONE_CHARGENMENU,
    ZONE_CHARGENDESC,
    ZONE_CHARGENPROMPT,
    ZONE_INTERACTSTATUS,
    ZONE_INTERACTMENU,
    ZONE_INTERACTMSG,
    ZONE_INTERACTTOTAL,
    ZONE_EQPMENU,
    ZONE_INVMENU,
    ZONE_YESNOTOTAL,
    ZONE_YESNOPROMPT,
    ZONE_YESNOMENU,
    ZONE_MEMOTEXT,
    ZONE_MEMOMENU,
    ZONE_MORETEXT,
    ZONE_TEXTINPUTPROMPT,
    ZONE_TEXTINPUT,
    ZONE_TEXTINPUTBIGBOX,
    // Graphical front end.
    ZONE_PCINFO,
    ZONE_TITLESCREENMENU,
    ZONE_TITLESCREENLOGO,
    ZONE_TITLESCREENVERSION,
    ZONE_TARGETINFO,
    ZONE_TARGETDISTANCE,
    ZONE_CHARGENCHAR,
    ZONE_CHARGENCAPTION,
    ZONE_CHARGENHINT,
    ZONE_CHARVIEWCHAR,
    ZONE_CHARVIEWMENU,
    ZONE_CHARVIEWCAPTION,
    ZONE_CHARVIEWDESC,
    ZONE_PHONEINSTRUCTIONS,
    ZONE_INTERACTPHOTO,
    ZONE_INTERACTINFO,
    ZONE_INTERACTPHOTOFRAME,
    ZONE_GAMEOPTIONMENU,
    ZONE_MENURIGHT,
    ZONE_MENU11RIGHT,
    ZONE_MENU12RIGHT,
    ZONE_MENU1RIGHT,
    ZONE_MENU2RIGHT,
    ZONE_MEMOTOTAL,
    ZONE_CENTERMENU,
    ZONE_FHQTITLE,
    ZONE_FHQMENU,
    ZONE_FHQINFO,
    ZONE_FHQMENU1,
    ZONE_FHQMENU2,
    ZONE_BPTOTAL,
    ZONE_BPHEADER,
    ZONE_BPINSTRUCTIONS,
    ZONE_BPINFO,
    ZONE_SHOPNPCNAME,
    ZONE_SHOPNPCPORTRAIT,
    ZONE_SHOPTEXT,
    ZONE_SHOPPCNAME,
    ZONE_SHOPPCPORTRAIT,
    ZONE_SHOPMENU,
    ZONE_SHOPINFO,
    ZONE_SHOPCASH,
    ZONE_SHOPTOP,
    ZONE_SHOPBOTTOM,
    ZONE_MOREPROMPT,
    // Text front end.
    ZONE_INFO,
    ZONE_DUMMY16,
    ZONE_BIOGRAPHY,
    ZONE_SKILLGENMENU,
    ZONE_SKILLGENDESC,
    ZONE_SUBINFO,
    ZONE_FACTORY_CAPTION,
    ZONE_FACTORY_PARTS,
    ZONE_USAGEPROMPT,
    ZONE_USAGEMENU,
    ZONE_COUNT
};

const char* zone_name(Zone zone); // "ZONE_MAP" ...; for transcripts and logs

// A rectangle: x, y, width, height in pixels (graphical) or cells (text, 1-based,
// so a cell box X1..X2 has w = X2 - X1 + 1).
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    static constexpr Rect cells(int x1, int y1, int x2, int y2) {
        return Rect{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
    }
    constexpr int x2() const { return x + w - 1; }
    constexpr int y2() const { return y + h - 1; }
    bool operator==(const Rect&) const = default;
};

// Where to draw: a named zone, or an explicit rectangle when zone is ZONE_NONE.
struct Area {
    Zone zone = ZONE_NONE;
    Rect rect;
    constexpr Area() = default;
    constexpr Area(Zone z) : zone(z) {}
    constexpr Area(Rect r) : rect(r) {}
    constexpr bool is_zone() const { return zone != ZONE_NONE; }
    // No area at all (a menu without a description box).
    constexpr bool is_empty() const { return zone == ZONE_NONE && rect.w <= 0; }
    bool operator==(const Area&) const = default;
};

// The named colours: the configurable UI colours and the sixteen base colours of
// the cell screens. RGB marks a Colour that carries its own red, green, blue.
enum class ColourName : uint8_t {
    RGB,
    STDBLACK,
    STDWHITE,
    MENUITEM,
    MENUSELECT,
    TERRAINGREEN,
    PLAYERBLUE,
    ALLYPURPLE,
    ENEMYRED,
    NEUTRALGREY,
    DARKGREY,
    INFOGREEN,
    INFOHILIGHT,
    TEXTBOXGREY,
    NEUTRALBROWN,
    BORDERBLUE,
    HBBORDERBLUE,
    BRIGHTYELLOW,
    STATUSPERFECT,
    STATUSOK,
    STATUSFAIR,
    STATUSBAD,
    STATUSCRITICAL,
    STATUSKO,
    BLACK,
    BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    LIGHTGRAY,
    DARKGRAY,
    LIGHTBLUE,
    LIGHTGREEN,
    LIGHTCYAN,
    LIGHTRED,
    LIGHTMAGENTA,
    YELLOW,
    WHITE,
};

const char* colour_name(ColourName name); // "MENUITEM" ...

struct Colour {
    ColourName name = ColourName::RGB;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    constexpr Colour() = default;
    constexpr Colour(ColourName n) : name(n) {}
    static constexpr Colour rgb(uint8_t red, uint8_t green, uint8_t blue) {
        Colour c;
        c.r = red;
        c.g = green;
        c.b = blue;
        return c;
    }
    constexpr bool is_rgb() const { return name == ColourName::RGB; }
    bool operator==(const Colour&) const = default;
};

// A tile of the board (the world layer's POINT has the same fields).
struct TilePos {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Z = 0;
};

// One due move step as the world carried it out, for the front end to show.
struct MoveReport {
    int16_t result = 0; // ENACTMOVEMENT: 1 stepped or turned, 0 nothing, -1 crashed, -2 blocked
    TilePos from;       // the tile the gear stood on before the step
    bool was_visible = false; // the player's side saw the gear there (MEKVISIBLE)
};

// The fonts of the graphical front end, named for callers that measure or choose.
enum class FontKind : uint8_t { Game, Info, Small };

// A cached picture of the graphical front end; opaque outside it.
struct Sprite;

class GfxFrontEnd;
class TextFrontEnd;

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;

    // Capabilities: null where this front end has no such routines.
    virtual GfxFrontEnd* gfx() { return nullptr; }
    virtual TextFrontEnd* text() { return nullptr; }

    // ---- Screen, zones and frames ----
    virtual void CLRZONE(const Area& area) = 0;
    virtual void CLRSCREEN() = 0;
    virtual void DRAWBPBORDER() = 0;
    virtual void DRAWCHARGENBORDER() = 0;
    virtual void SETUPHQDISPLAY() = 0;
    virtual void SETUPMEMODISPLAY() = 0;
    virtual void SETUPINTERACTDISPLAY(Colour team_colour) = 0;
    // Presents the drawn frame where the screen needs it; nothing elsewhere.
    virtual void ZKFLIP() {}

    // ---- Keys ----
    // Blocks until a key, mouse or clock code (aliases applied).
    virtual int RPGKEY() = 0;
    // A direction 0..7, 8 for the gear's own tile, -1 for cancel.
    virtual int16_t DIRKEY(TilePos from, const Redraw& redraw) = 0;
    // The key prompt in the console, then a wait for space, escape or backspace; the
    // redraw repaints the screen behind while it waits (graphical).
    virtual void ENDOFGAMEMOREKEY(const Redraw& redraw) = 0;

    // ---- Menus (the model is shared: frontend/menus.h) ----
    // Visible rows of the menu's page (never below 1).
    virtual int MENUHEIGHT(const RPGMENU& menu) = 0;
    // Width of the menu's text column (pixels or cells), the scroll bar left out.
    virtual int MENUWIDTH(const RPGMENU& menu) = 0;
    virtual void DISPLAYMENU(RPGMENU& menu, const Redraw& redraw) = 0;
    // The chosen item's value, a hot key's value, or -1 when cancelled.
    virtual int32_t SELECTMENU(RPGMENU& menu, const Redraw& redraw) = 0;
    // RPMLOCATEBYPOSITION found no item: the graphical front end stays silent, the
    // text front end reports it.
    virtual void menu_position_missing() {}

    // ---- Text and messages ----
    virtual void DIALOGMSG(const std::string& msg) = 0;
    virtual std::string MSGSTRING(const std::string& label) = 0;
    virtual void CMESSAGE(const std::string& msg, const Area& area, Colour colour) = 0;
    virtual void GAMEMSG(const std::string& msg, const Area& area, Colour colour,
                         FontKind font) = 0;
    virtual void REDRAWCONSOLE() = 0;
    virtual void MORETEXT(SATT* lines, int first_line, const Redraw& redraw) = 0;
    // The entered line; *cancelled (when given) tells whether the player gave up.
    virtual std::string GETSTRINGFROMUSER(const std::string& prompt, const Redraw& redraw,
                                          const std::string& initial, bool* cancelled) = 0;

    // ---- Colours and sound ----
    virtual Colour TEAMCOLOR(GAMEBOARD* gb, GEAR* mek) = 0;
    virtual void PLAYSOUNDEFFECT_DIRECT(const std::string& name) = 0;

    // ---- Map and combat view ----
    // The whole combat screen (GFCOMBATDISPLAY in the text builds).
    virtual void SDLCOMBATDISPLAY(GAMEBOARD* gb) = 0;
    virtual void REDRAWTILE(GAMEBOARD* gb, int x, int y) = 0;
    virtual void REDRAWTILE(GAMEBOARD* gb, GEAR* mek) = 0;
    virtual void INDICATETILE(GAMEBOARD* gb, int x, int y, int z, bool primary) = 0;
    virtual void INDICATETILE(GAMEBOARD* gb, GEAR* mek, bool primary) = 0;
    // The marker at the tile's terrain altitude, recentring.
    virtual void INDICATETILE(GAMEBOARD* gb, int x, int y) = 0;
    virtual void FOCUSONMEK(GAMEBOARD* gb, GEAR* mek) = 0;
    virtual std::string TIMESTRING(int32_t comtime) = 0;
    virtual bool DISPLAYEFFECTANIMATIONS(GAMEBOARD* gb, int16_t event) = 0;
    virtual void DISPLAYCONSOLEHISTORY(GAMEBOARD* gb) = 0;
    // Shows a step the world has carried out (the world moves, sees and reports
    // whether or not a front end is installed). Graphical: true when something visible
    // changed; text: always false.
    virtual bool PROCESSMOVEMENT(GAMEBOARD* gb, GEAR* mek, const MoveReport& step) = 0;
    virtual void BEGINTURN(GAMEBOARD* gb, GEAR* mek) = 0;

    // ---- Information panels ----
    virtual void DISPLAYTARGETINFO(GEAR* part, GAMEBOARD* gb, const Area& area) = 0;
    virtual void LONGFORMGEARINFO(GEAR* part, GAMEBOARD* gb, const Area& area) = 0;
    virtual void QUICKWEAPONINFO(GEAR* weapon) = 0;
    virtual void CHARACTERDISPLAY(GEAR* pc, GAMEBOARD* gb, const Area& area) = 0;
    virtual void INJURYVIEWER(GEAR* pc, const Redraw& redraw) = 0;
    virtual void DISPLAYINTERACTSTATUS(GAMEBOARD* gb, GEAR* npc, int16_t react,
                                       int16_t endurance) = 0;
    virtual std::string JOBAGEGENDERDESC(GEAR* npc) = 0;
    virtual void MAPEDITINFO(int pen, int palette, int x, int y) = 0;
};

// Routines of the graphical front end only.
class GfxFrontEnd {
  public:
    virtual ~GfxFrontEnd() = default;
    virtual Rect GETRECT(Zone zone) = 0;
    virtual void INFOBOX(Rect rect) = 0;
    virtual bool ISMOUSEONMAP() = 0;
    virtual TilePos MOUSEMAPPOS() = 0;
    virtual void MOUSEATTILE(GAMEBOARD* gb, int x, int y) = 0;
    virtual void QUICKTINYTEXT(const std::string& msg, int x, int y, Colour colour) = 0;
    virtual int32_t TEXTLENGTH(FontKind font, const std::string& msg) = 0;
    // A cached, recoloured picture (never loaded twice); nil when it cannot load.
    virtual Sprite* CONFIRMSPRITE(const std::string& name, const std::string& colour, int frame_w,
                                  int frame_h) = 0;
    virtual void DRAWSPRITE(Sprite* sprite, Rect at, int frame) = 0;
    virtual void CLEANSPRITELIST() = 0;
    virtual std::string RANDOMCOLORSTRING(int colour_set) = 0;
    // The new colour string, empty when cancelled.
    virtual std::string SELECTCOLORPALETTE(int mode, const std::string& picture,
                                           const std::string& colour, int w, int h, int frames,
                                           const Redraw& redraw) = 0;
    virtual std::string TEAMCOLORSTRING(GAMEBOARD* gb, GEAR* mek) = 0;
    virtual void INITMAPDISPLAY(GAMEBOARD* gb, GEAR* pc) = 0;
    virtual void FINALIZEMAPDISPLAY() = 0;
    virtual void DRAWPORTRAIT(GAMEBOARD* gb, GEAR* npc, Rect at, bool with_background) = 0;
    // A new list of portrait files that suit the character; the caller frees it.
    virtual SATT* DEFAULTPORTRAITLIST(GEAR* pc) = 0;
    virtual void DRAWBACKPACKHEADER(GAMEBOARD* gb, GEAR* pc) = 0;
    virtual void PILOTINFOFORSELECTINGAMECHA(GEAR* part, GAMEBOARD* gb, const Area& area) = 0;
    virtual void MECHAINFOFORSELECTINGAPILOT(GEAR* part, GAMEBOARD* gb, const Area& area) = 0;
    virtual void MECHAENGINEERINGINFO(GEAR* part, GAMEBOARD* gb, const Area& area) = 0;
    // The title animation: PREPOPENING before the main menu, REDRAWOPENING behind it.
    virtual void PREPOPENING() = 0;
    virtual void REDRAWOPENING() = 0;
    virtual void DOCOSPLAY() = 0; // the sprite browser
};

// Routines of the text front end only.
class TextFrontEnd {
  public:
    virtual ~TextFrontEnd() = default;
    virtual void SETUPYESNODISPLAY() = 0;
    // A frame on the area's own outer cells.
    virtual void DRAWZONEBORDER(const Area& area, Colour colour) = 0;
    // A frame one cell outside the area.
    virtual void DRAWEXTBORDER(const Area& area, Colour colour) = 0;
    virtual void UPDATECOMBATDISPLAY(GAMEBOARD* gb) = 0; // the clock line
    virtual void DISPLAYMAP(GAMEBOARD* gb) = 0;
    virtual bool NEEDSRECENTERING(int x, int y) = 0;
    virtual void REVEALMEK(GAMEBOARD* gb, GEAR* mek, GEAR* spotter) = 0;
    virtual void VISIONCHECK(GAMEBOARD* gb, GEAR* mek) = 0;
    virtual void DISPLAYGEARINFO(GEAR* part, GAMEBOARD* gb, const Area& area, bool debug) = 0;
};

// Installs the running front end (not owned); nil removes it.
void install_frontend(FrontEnd* fe);

FrontEnd* frontend();
// The capabilities of the installed front end; null when absent or none installed.
GfxFrontEnd* gfx_frontend();
TextFrontEnd* text_frontend();

// The message console's history, newest line last, shared by every front end
// (DIALOGMSG appends, the console and the history pager read it).
extern SATT* CONSOLE_HISTORY;
constexpr int CONSOLE_HISTORY_MAX = 240;
// Appends a line, dropping the oldest one first when the history is full.
void add_console_history(const std::string& line);
// The log line of a label that the screen message table lacks (the text shown is empty).
void report_missing_screen_message(const std::string& label);
void clear_console_history();

// ---- The named routines: each calls the installed front end; with none
// installed they do nothing and return nil, empty, false, 0 or -1 (a cancel).
void CLRZONE(const Area& area);
void CLRSCREEN();
void DRAWBPBORDER();
void DRAWCHARGENBORDER();
void SETUPHQDISPLAY();
void SETUPMEMODISPLAY();
void SETUPINTERACTDISPLAY(Colour team_colour);
void ZKFLIP();

int RPGKEY();
int16_t DIRKEY(TilePos from, const Redraw& redraw = {});
void ENDOFGAMEMOREKEY(const Redraw& redraw = {});

void DIALOGMSG(const std::string& msg);
std::string MSGSTRING(const std::string& label);
void CMESSAGE(const std::string& msg, const Area& area, Colour colour);
void GAMEMSG(const std::string& msg, const Area& area, Colour colour,
             FontKind font = FontKind::Info);
void REDRAWCONSOLE();
void MORETEXT(SATT* lines, int first_line, const Redraw& redraw = {});
std::string GETSTRINGFROMUSER(const std::string& prompt, const Redraw& redraw = {},
                              const std::string& initial = "", bool* cancelled = nullptr);

Colour TEAMCOLOR(GAMEBOARD* gb, GEAR* mek);
void PLAYSOUNDEFFECT_DIRECT(const std::string& name);

void SDLCOMBATDISPLAY(GAMEBOARD* gb);
void GFCOMBATDISPLAY(GAMEBOARD* gb);
void REDRAWTILE(GAMEBOARD* gb, int x, int y);
void REDRAWTILE(GAMEBOARD* gb, GEAR* mek);
void INDICATETILE(GAMEBOARD* gb, int x, int y, int z, bool primary);
void INDICATETILE(GAMEBOARD* gb, GEAR* mek, bool primary);
void INDICATETILE(GAMEBOARD* gb, int x, int y);
void FOCUSONMEK(GAMEBOARD* gb, GEAR* mek);
std::string TIMESTRING(int32_t comtime);
bool DISPLAYEFFECTANIMATIONS(GAMEBOARD* gb, int16_t event);
void DISPLAYCONSOLEHISTORY(GAMEBOARD* gb);
bool PROCESSMOVEMENT(GAMEBOARD* gb, GEAR* mek, const MoveReport& step);
void BEGINTURN(GAMEBOARD* gb, GEAR* mek);

void DISPLAYTARGETINFO(GEAR* part, GAMEBOARD* gb, const Area& area);
void LONGFORMGEARINFO(GEAR* part, GAMEBOARD* gb, const Area& area);
void QUICKWEAPONINFO(GEAR* weapon);
void CHARACTERDISPLAY(GEAR* pc, GAMEBOARD* gb, const Area& area);
void INJURYVIEWER(GEAR* pc, const Redraw& redraw = {});
void DISPLAYINTERACTSTATUS(GAMEBOARD* gb, GEAR* npc, int16_t react, int16_t endurance);
std::string JOBAGEGENDERDESC(GEAR* npc);
void MAPEDITINFO(int pen, int palette, int x, int y);

} // namespace zk
