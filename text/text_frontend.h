// The text front end: the front-end routines drawn on a character screen. It writes
// into the screen's cell grid by zone, keeps the message log, runs menus, the pager and
// line input, and reads keys through the screen; it draws the tactical map, the
// information blocks and the character sheets.
#pragma once

#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "text/infoblocks.h"
#include "text/mapview.h"
#include "text/screen.h"
#include "text/zones.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zk {

// The sixteen colour indexes of the cell screens.
enum CellIndex : uint8_t {
    CI_BLACK = 0,
    CI_BLUE,
    CI_GREEN,
    CI_CYAN,
    CI_RED,
    CI_MAGENTA,
    CI_BROWN,
    CI_LIGHTGRAY,
    CI_DARKGRAY,
    CI_LIGHTBLUE,
    CI_LIGHTGREEN,
    CI_LIGHTCYAN,
    CI_LIGHTRED,
    CI_LIGHTMAGENTA,
    CI_YELLOW,
    CI_WHITE,
};
// The palette index a named colour stands for on the cell screens.
uint8_t colour_index(ColourName name);
// The index screens' colours as red, green, blue.
struct PaletteRGB {
    uint8_t r, g, b;
};
extern const PaletteRGB CELL_PALETTE[16];
// The nearest palette index of an RGB colour.
uint8_t nearest_index(uint8_t r, uint8_t g, uint8_t b);

// The display cells of a string in the system encoding.
int display_width(const std::string& s);
// How many bytes of s fit in max_cells cells without splitting a character.
size_t display_fit(const std::string& s, int max_cells);

// Breaks the text into the next line of at most width cells (the line breaker of the
// message routines, measured in cells).
void cell_getnextline(std::string& line, std::string& msg, std::string& next_word, int width);
// The whole text as display lines of at most width cells.
std::vector<std::string> cell_wrap(const std::string& text, int width);

class CellFrontEnd : public FrontEnd, public TextFrontEnd {
  public:
    explicit CellFrontEnd(TextScreen& screen);
    ~CellFrontEnd() override;

    FrontEnd* as_frontend() { return this; }
    TextFrontEnd* text() override { return this; }
    TextScreen& screen() { return screen_; }
    CellGrid& grid() { return screen_.grid(); }
    const ZoneLayout& zones() const { return zones_; }
    // Lays out the zones for the configured screen size; the grid must have that size.
    void set_layout(const ZoneLayout& layout) { zones_ = layout; }
    // Loads the screen message table (an absent file gives an empty table).
    void load_messages();

    // ---- Zones and frames ----
    CellBox box_of(const Area& area) const;
    void CLIPZONE(const Area& area);
    void MAXCLIPZONE();
    void CLRZONE(const Area& area) override;
    void CLRSCREEN() override;
    void DRAWZONEBORDER(int x1, int y1, int x2, int y2, Colour colour);
    void DRAWZONEBORDER(const Area& area, Colour colour) override;
    void DRAWEXTBORDER(const Area& area, Colour colour) override;
    void DRAWMAPBORDER(bool n, bool e, bool s, bool w);
    void DRAWBPBORDER() override;
    void DRAWCHARGENBORDER() override;
    void SETUPHQDISPLAY() override;
    void SETUPMEMODISPLAY() override;
    void SETUPYESNODISPLAY() override;
    void SETUPINTERACTDISPLAY(Colour team_colour) override;
    void ZKFLIP() override;
    // The alerting error routine's box: the message in a frame over the screen until
    // the player presses a key; then the screen is as it was.
    void show_alert(const std::string& message);

    // ---- Keys ----
    int RPGKEY() override;
    int16_t DIRKEY(TilePos from, const Redraw& redraw) override;
    void ENDOFGAMEMOREKEY(const Redraw& redraw) override;

    // ---- Menus ----
    int MENUWIDTH(const RPGMENU& menu) override;
    int MENUHEIGHT(const RPGMENU& menu) override;
    void DISPLAYMENU(RPGMENU& menu, const Redraw& redraw) override;
    int32_t SELECTMENU(RPGMENU& menu, const Redraw& redraw) override;
    void menu_position_missing() override;
    void RPMUPKEY(RPGMENU& menu);
    void RPMDOWNKEY(RPGMENU& menu);
    void RPMPGUPKEY(RPGMENU& menu);
    void RPMPGDOWNKEY(RPGMENU& menu);
    void RPMSCROLLUPKEY(RPGMENU& menu);

    // ---- Text and messages ----
    void WRITEMBCHARSTR(const std::string& msg, int xwidth);
    void DIALOGMSG(const std::string& msg) override;
    std::string MSGSTRING(const std::string& label) override;
    void CMESSAGE(const std::string& msg, const Area& area, Colour colour) override;
    void GAMEMSG(const std::string& msg, int x1, int y1, int x2, int y2, Colour colour);
    void GAMEMSG(const std::string& msg, const Area& area, Colour colour, FontKind font) override;
    void REDRAWCONSOLE() override;
    void MORETEXT(SATT* lines, int first_line, const Redraw& redraw) override;
    std::string GETSTRINGFROMUSER(const std::string& prompt, const Redraw& redraw,
                                  const std::string& initial, bool* cancelled) override;

    // ---- Colours and sound ----
    CellColour cell_colour(Colour colour) const;
    Colour TEAMCOLOR(GAMEBOARD* gb, GEAR* mek) override;
    void PLAYSOUNDEFFECT_DIRECT(const std::string& name) override;

    // ---- Map and combat view (text/mapview.cpp) ----
    CellMapView& map_view() { return map_; }
    void SDLCOMBATDISPLAY(GAMEBOARD* gb) override;
    void REDRAWTILE(GAMEBOARD* gb, int x, int y) override;
    void REDRAWTILE(GAMEBOARD* gb, GEAR* mek) override;
    void INDICATETILE(GAMEBOARD* gb, int x, int y, int z, bool primary) override;
    void INDICATETILE(GAMEBOARD* gb, GEAR* mek, bool primary) override;
    void INDICATETILE(GAMEBOARD* gb, int x, int y) override;
    void FOCUSONMEK(GAMEBOARD* gb, GEAR* mek) override;
    std::string TIMESTRING(int32_t comtime) override;
    bool DISPLAYEFFECTANIMATIONS(GAMEBOARD* gb, int16_t event) override;
    void DISPLAYCONSOLEHISTORY(GAMEBOARD* gb) override;
    bool PROCESSMOVEMENT(GAMEBOARD* gb, GEAR* mek, const MoveReport& step) override;
    void BEGINTURN(GAMEBOARD* gb, GEAR* mek) override;
    void UPDATECOMBATDISPLAY(GAMEBOARD* gb) override;
    void DISPLAYMAP(GAMEBOARD* gb) override;
    bool NEEDSRECENTERING(int x, int y) override;
    void REVEALMEK(GAMEBOARD* gb, GEAR* mek, GEAR* spotter) override;
    void VISIONCHECK(GAMEBOARD* gb, GEAR* mek) override;

    // ---- Information blocks (text/infoblocks.cpp) ----
    CellInfoBlock& info_block() { return info_; }
    // Without debug mode the block is followed by the compass of a gear on the map.
    void DISPLAYGEARINFO(GEAR* part, GAMEBOARD* gb, const Area& area, bool debug) override;
    void DISPLAYTARGETINFO(GEAR* part, GAMEBOARD* gb, const Area& area) override;
    void LONGFORMGEARINFO(GEAR* part, GAMEBOARD* gb, const Area& area) override;

    // ---- Character sheets (text/charsheet.cpp) ----
    void QUICKWEAPONINFO(GEAR* weapon) override;
    // The sheet covers the map zone whatever area is given.
    void CHARACTERDISPLAY(GEAR* pc, GAMEBOARD* gb, const Area& area) override;
    void INJURYVIEWER(GEAR* pc, const Redraw& redraw) override;
    void DISPLAYINTERACTSTATUS(GAMEBOARD* gb, GEAR* npc, int16_t react, int16_t endurance) override;
    std::string JOBAGEGENDERDESC(GEAR* npc) override;
    void MAPEDITINFO(int pen, int palette, int x, int y) override;

  private:
    std::string to_grid(const std::string& text) const;
    std::string from_grid(const std::string& text) const;
    bool codepage_glyphs() const;
    void box_glyph(int which);
    void write_menu_row(RPGMENU& menu, int pos, bool selected);
    void refresh_desc(RPGMENU& menu);
    void reposition(RPGMENU& menu);
    void more_page(const std::vector<std::string>& lines, int& first);
    void settle_menu(RPGMENU& menu);
    std::pair<int, int> log_rows_under(const RPGMENU& menu) const;

    std::string convert(const std::string& text, const std::string& from,
                        const std::string& to) const;

    TextScreen& screen_;
    ZoneLayout zones_;
    CellMapView map_{*this};
    CellInfoBlock info_{*this};
    // iconv converters by (from, to), opened on first use.
    mutable std::map<std::pair<std::string, std::string>, void*> converters_;
    SATT* text_messages_ = nullptr;
};

} // namespace zk
