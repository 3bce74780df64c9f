// The tactical map of the text screens: one cell per board tile in the map zone,
// scrolled over the board, the gears on it as single glyphs, the clock line, the shot
// and blast animations of an attack and the redraws that go with movement and sight.
#pragma once

#include "frontend/frontend.h"
#include "text/cellgrid.h"

#include <cstdint>
#include <string>

namespace zk {

struct GAMEBOARD;
struct GEAR;
class CellFrontEnd;

constexpr int16_t SHOT_HIT = 0;
constexpr int16_t SHOT_DODGE = 1;
constexpr int16_t SHOT_PARRY = 2;
constexpr int16_t FROZEN_MAP_CONTINUE = 1;
constexpr int16_t FROZEN_MAP_SENTINEL = -1;

constexpr int NUMBLASTCOLOR = 8;

// The glyph and colours of a terrain kind (a kind outside the table reads as kind 1).
char TERRGFX(int terr);
uint8_t TERRCOLOR_INDEX(int terr);
CellColour TERRCOLOR_RGB(int terr);

// The map view of one text front end; the scroll origin lives as long as it does.
class CellMapView {
  public:
    explicit CellMapView(CellFrontEnd& fe) : fe_(fe) {}

    // Board coordinates of the tile in the map zone's top-left cell.
    int16_t ORIGINX = 1;
    int16_t ORIGINY = 1;

    int MAPDISPLAYWIDTH() const;
    int MAPDISPLAYHEIGHT() const;
    int SCREENX(int X) const;
    int SCREENY(int Y) const;
    bool ONTHESCREEN(int X, int Y) const;
    void RECENTERDISPLAY(int X, int Y);
    bool NEEDSRECENTERING(int X, int Y) const;

    void DRAWMAPIMAGE(char gfx, int X, int Y, CellColour c);
    void DRAWRVSIMAGE(char gfx, int X, int Y, CellColour c);
    void DRAWMEKX(GAMEBOARD* GB, GEAR* MEK, bool HILIGHT);
    void DRAWMEK(GAMEBOARD* GB, GEAR* MEK) { DRAWMEKX(GB, MEK, false); }
    void PLOTTERRAINX(GAMEBOARD* GB, int X, int Y, bool HILIGHT);
    void PLOTTERRAIN(GAMEBOARD* GB, int X, int Y) { PLOTTERRAINX(GB, X, Y, false); }
    void REDRAWTILEX(GAMEBOARD* GB, int X, int Y, bool HILIGHT);
    void REDRAWTILE(GAMEBOARD* GB, int X, int Y) { REDRAWTILEX(GB, X, Y, false); }
    void REDRAWTILE(GAMEBOARD* GB, GEAR* MEK);
    void INDICATETILE(GAMEBOARD* GB, int X, int Y);
    void DISPLAYMAP(GAMEBOARD* GB);
    void UPDATECOMBATDISPLAY(GAMEBOARD* GB);
    void GFCOMBATDISPLAY(GAMEBOARD* GB);
    void FOCUSONMEK(GAMEBOARD* GB, GEAR* MEK);
    void BEGINTURN(GAMEBOARD* GB, GEAR* MEK);
    void PROCESSMOVEMENT(GAMEBOARD* GB, GEAR* MEK, const MoveReport& STEP);
    bool DISPLAYEFFECTANIMATIONS(GAMEBOARD* GB, int16_t N);
    // Plays the queued animations frame by frame; the list is empty afterwards.
    void PROCESSANIMATIONS(GAMEBOARD* GB, GEAR*& ANIMLIST);

    // The glyph and colour a gear shows on the map ('\0' for none).
    struct MekLook {
        char glyph = 0;
        CellColour colour = 0;
    };
    MekLook mek_look(GAMEBOARD* GB, GEAR* MEK);

  private:
    bool PROCESSSHOTANIMATION(GAMEBOARD* GB, GEAR*& ANIMLIST, GEAR* A);
    bool PROCESSPOINTANIMATION(GAMEBOARD* GB, GEAR*& ANIMLIST, GEAR* A);
    CellColour named(int index) const;
    bool rgb_screen() const;

    CellFrontEnd& fe_;
};

} // namespace zk
