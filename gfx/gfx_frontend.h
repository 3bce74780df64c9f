// The graphical front end as the game sees it: the FrontEnd interface over the SDL
// window, and the module that opens and closes the window at start-up and exit.
#pragma once

#include "frontend/frontend.h"

namespace zk {

// Implements both interfaces through which the game draws and reads input: FrontEnd, and
// GfxFrontEnd for what needs a graphical window. One object serves both, and gfx() leads from the
// first to the second. The class declares no data of its own; the state behind its methods sits in
// the zk::sdl modules, which gfx_frontend_init must have set up before a method is called. The
// signatures name the game's types and no SDL ones, so the conversions stay in the implementation.
class SdlFrontEnd : public FrontEnd, public GfxFrontEnd {
  public:
    // The conversion to the GfxFrontEnd base may change the address, so callers must get the
    // pointer here and not by a raw cast. It is valid as long as the object itself.
    GfxFrontEnd* gfx() override { return this; }

    void CLRZONE(const Area& area) override;
    void CLRSCREEN() override;
    void DRAWBPBORDER() override;
    void DRAWCHARGENBORDER() override;
    void SETUPHQDISPLAY() override;
    void SETUPMEMODISPLAY() override;
    void SETUPINTERACTDISPLAY(Colour team_colour) override;
    void ZKFLIP() override;

    int RPGKEY() override;
    int16_t DIRKEY(TilePos from, const Redraw& redraw) override;
    void ENDOFGAMEMOREKEY(const Redraw& redraw) override;

    int MENUHEIGHT(const RPGMENU& menu) override;
    int MENUWIDTH(const RPGMENU& menu) override;
    void DISPLAYMENU(RPGMENU& menu, const Redraw& redraw) override;
    int32_t SELECTMENU(RPGMENU& menu, const Redraw& redraw) override;

    void DIALOGMSG(const std::string& msg) override;
    std::string MSGSTRING(const std::string& label) override;
    void CMESSAGE(const std::string& msg, const Area& area, Colour colour) override;
    void GAMEMSG(const std::string& msg, const Area& area, Colour colour, FontKind font) override;
    void REDRAWCONSOLE() override;
    void MORETEXT(SATT* lines, int first_line, const Redraw& redraw) override;
    std::string GETSTRINGFROMUSER(const std::string& prompt, const Redraw& redraw,
                                  const std::string& initial, bool* cancelled) override;

    Colour TEAMCOLOR(GAMEBOARD* gb, GEAR* mek) override;
    void PLAYSOUNDEFFECT_DIRECT(const std::string& name) override;

    void SDLCOMBATDISPLAY(GAMEBOARD* gb) override;
    // Both forms are overridden because declaring one REDRAWTILE here would hide an inherited one
    // of the same name from callers that use this class directly. The same holds for INDICATETILE.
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

    void DISPLAYTARGETINFO(GEAR* part, GAMEBOARD* gb, const Area& area) override;
    void LONGFORMGEARINFO(GEAR* part, GAMEBOARD* gb, const Area& area) override;
    void QUICKWEAPONINFO(GEAR* weapon) override;
    void CHARACTERDISPLAY(GEAR* pc, GAMEBOARD* gb, const Area& area) override;
    void INJURYVIEWER(GEAR* pc, const Redraw& redraw) override;
    void DISPLAYINTERACTSTATUS(GAMEBOARD* gb, GEAR* npc, int16_t react, int16_t endurance) override;
    std::string JOBAGEGENDERDESC(GEAR* npc) override;
    void MAPEDITINFO(int pen, int palette, int x, int y) override;

    // ---- Graphical only ----
    Rect GETRECT(Zone zone) override;
    void INFOBOX(Rect rect) override;
    bool ISMOUSEONMAP() override;
    TilePos MOUSEMAPPOS() override;
    void MOUSEATTILE(GAMEBOARD* gb, int x, int y) override;
    void QUICKTINYTEXT(const std::string& msg, int x, int y, Colour colour) override;
    int32_t TEXTLENGTH(FontKind font, const std::string& msg) override;
    Sprite* CONFIRMSPRITE(const std::string& name, const std::string& colour, int frame_w,
                          int frame_h) override;
    // Frames count from 0, and a still picture is drawn with frame 0.
    void DRAWSPRITE(Sprite* sprite, Rect at, int frame) override;
    void CLEANSPRITELIST() override;
    std::string RANDOMCOLORSTRING(int colour_set) override;
    // The colour holds three "r g b" triples in a row, one for each channel. A frame count of 0 or
    // 1 means a still picture.
    std::string SELECTCOLORPALETTE(int mode, const std::string& picture, const std::string& colour,
                                   int w, int h, int frames, const Redraw& redraw) override;
    std::string TEAMCOLORSTRING(GAMEBOARD* gb, GEAR* mek) override;
    // Pair it with FINALIZEMAPDISPLAY. Calls do not stack: a second one replaces the pc of the
    // first, and a single finalization clears it.
    void INITMAPDISPLAY(GAMEBOARD* gb, GEAR* pc) override;
    void FINALIZEMAPDISPLAY() override;
    void DRAWPORTRAIT(GAMEBOARD* gb, GEAR* npc, Rect at, bool with_background) override;
    SATT* DEFAULTPORTRAITLIST(GEAR* pc) override;
    void DRAWBACKPACKHEADER(GAMEBOARD* gb, GEAR* pc) override;
    void PILOTINFOFORSELECTINGAMECHA(GEAR* part, GAMEBOARD* gb, const Area& area) override;
    void MECHAINFOFORSELECTINGAPILOT(GEAR* part, GAMEBOARD* gb, const Area& area) override;
    void MECHAENGINEERINGINFO(GEAR* part, GAMEBOARD* gb, const Area& area) override;
    void PREPOPENING() override;
    void REDRAWOPENING() override;
    // Leaves the browser's own screen behind, so the caller has to repaint what it showed before.
    void DOCOSPLAY() override;
};

// Opens the window, fonts and sounds and installs the graphical front end; the
// finalization closes them and removes it.
void gfx_frontend_init();
// Pointers to the front end, those from gfx() included, are dead after this call.
void gfx_frontend_fini();

} // namespace zk
