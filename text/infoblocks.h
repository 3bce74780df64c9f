// The framed information block of the text screens: a gear's name, its module
// diagram, ratings, load and status letters, and the compass of a gear on the map.
// The player-character sheets write through the same block and line operations.
#pragma once

#include "frontend/frontend.h"
#include "text/cellgrid.h"

#include <cstdint>
#include <string>

namespace zk {

struct GAMEBOARD;
struct GEAR;
class CellFrontEnd;

// Colour scales of the blocks, as palette indexes.
uint8_t STATUSCOLOR(int32_t FULL, int32_t CURRENT);
uint8_t ENDURANCECOLOR(int32_t FULL, int32_t CURRENT);
uint8_t HITSCOLOR(GEAR* PART);
uint8_t ARMORCOLOR(GEAR* PART);
uint8_t ARMORDAMAGECOLOR(GEAR* PART);

class CellInfoBlock {
  public:
    explicit CellInfoBlock(CellFrontEnd& fe) : fe_(fe) {}

    // The inside of the current block (screen cells) and the write position in it.
    int ZX1 = 1, ZY1 = 1, ZX2 = 1, ZY2 = 1;
    int CX = 1, CY = 1;
    int W() const { return ZX2 - ZX1; }

    void AI_TITLE(const std::string& MSG, uint8_t C);
    void AI_PRINTFROMRIGHT(const std::string& MSG, int TAB, uint8_t C);
    void AI_PRINTFROMLEFT(const std::string& MSG, int TAB, uint8_t C);
    void AI_PRINTCHAR(char MSG, uint8_t C);
    void AI_NEXTLINE() { ++CY; }

    void SETINFOZONE(int X1, int Y1, int X2, int Y2, Colour BORCOLOR);
    void GEARINFO(GAMEBOARD* GB, GEAR* PART, int X1, int Y1, int X2, int Y2, Colour BORCOLOR,
                  bool DEBUGMODE);
    void MEKSTATDISPLAY(GEAR* MEK);
    void DISPLAYMODULES(GEAR* MEK);
    void CHARACTERINFO(GEAR* PART);
    void MISCINFO(GAMEBOARD* GB, GEAR* PART, bool DEBUGMODE);
    void METATERRAININFO(GEAR* PART);
    void REPAIRFUELINFO(GEAR* PART);
    void SHOWSTATUS(GEAR* PART);
    void LOCATIONINFO(GEAR* PART, GAMEBOARD* GB);

    // The colour as the screen takes it (RGB on the SDL grid).
    CellColour ink(uint8_t index) const;

  private:
    void put(const std::string& msg, int col, uint8_t c);
    // msg from column col, cut to whole characters so that a blank stays before the
    // column where the next item of the line begins.
    void put_before(const std::string& msg, int col, int next_col, uint8_t c);
    void put_screen(const std::string& msg, int x, int y, uint8_t c);

    CellFrontEnd& fe_;
};

} // namespace zk
