// The game board: terrain tiles, the scene and its gears, the campaign record with
// its frozen maps, the terrain table, and the map text record.
#pragma once

#include "core/gears.h"
#include "core/textio.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int XMAX = 50;
constexpr int YMAX = 50;
constexpr int NUMTERR = 42;
constexpr int DEFAULTSCALE = 2;
constexpr int TERRAIN_THRESHOLD = 19;

struct TILE {
    int16_t TERR = 1;
    bool VISIBLE = false;
};

// Tiles indexed [1..XMAX, 1..YMAX], X outer. An index off the map reaches a scratch
// tile, so a stray coordinate from a script or a saved file never writes outside.
struct LOCATION {
    TILE tiles[XMAX][YMAX];
    TILE& operator()(int x, int y) {
        if (x >= 1 && x <= XMAX && y >= 1 && y <= YMAX) return tiles[x - 1][y - 1];
        scratch = TILE{};
        return scratch;
    }
    const TILE& operator()(int x, int y) const {
        static const TILE off_map{};
        if (x >= 1 && x <= XMAX && y >= 1 && y <= YMAX) return tiles[x - 1][y - 1];
        return off_map;
    }

  private:
    TILE scratch;
};

struct POINT {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Z = 0;
};

// A number no other board of this run has had; caches keyed on a board use it, so
// that a new board never reads a disposed board's state even at the same address.
uint64_t next_board_identity();

struct GAMEBOARD {
    bool BRASKMODE = false;
    int32_t COMTIME = 0;
    int16_t SCALE = DEFAULTSCALE;
    bool QUITTHEGAME = false;
    int16_t RETURNCODE = 0;
    LOCATION MAP;
    GEAR* SCENE = nullptr;
    SATT* TRIG = nullptr;
    GEAR* MEKS = nullptr;
    uint64_t IDENTITY = next_board_identity();
};
using GAMEBOARDPTR = GAMEBOARD*;

struct FROZENLOCATION {
    std::string NAME;
    LOCATION MAP;
    FROZENLOCATION* NEXT = nullptr;
};
using FROZENLOCATIONPTR = FROZENLOCATION*;

struct CAMPAIGN {
    int32_t COMTIME = 0;
    GAMEBOARD* GB = nullptr;
    FROZENLOCATION* MAPS = nullptr;
    GEAR* SOURCE = nullptr;
};
using CAMPAIGNPTR = CAMPAIGN*;

// Position of a gear on the board, kept on its root gear.
constexpr int16_t NAG_LOCATION = -1;
constexpr int16_t NAS_X = 0;
constexpr int16_t NAS_Y = 1;
constexpr int16_t NAS_D = 2;
constexpr int16_t NAS_TEAM = 4;
constexpr int16_t NAS_LASTMENUITEM = 5;
constexpr int16_t NAS_GX = 6;
constexpr int16_t NAS_GY = 7;
constexpr int16_t NAS_SMARTACTION = 8;
constexpr int16_t NAS_SMARTWEAPON = 9;
constexpr int16_t NAS_SMARTCOUNT = 10;
constexpr int16_t NAS_SMARTX = 11;
constexpr int16_t NAS_SMARTY = 12;
constexpr int16_t NAS_SMARTTARGET = 13;
constexpr int NAV_SMARTATTACK = 10;
constexpr int NAV_USEITEM = 11;
constexpr int NAV_SMARTGO = 12;
constexpr int NAV_SMARTTALK = 13;

constexpr int16_t NAG_PARALOCATION = -6;
constexpr int16_t NAS_ORIGINALHOME = 255;
constexpr int16_t NAG_SCENEDATA = 17;
constexpr int16_t NAS_TACTICSTURNSTART = 1;
constexpr int STAT_MAPGENERATOR = 1;
constexpr int MG_NORMAL = 0;
constexpr int MG_CITY = 1;
constexpr int MG_CAVE = 2;
constexpr int STAT_TEAMORDERS = 1;
constexpr int STAT_WANDERMON = 2;
constexpr int GS_BUILDING = -1;
constexpr int STAT_XPOS = 1;
constexpr int STAT_YPOS = 2;
constexpr int STAT_MFWIDTH = 3;
constexpr int STAT_MFHEIGHT = 4;
constexpr int STAT_MFFLOOR = 5;
constexpr int STAT_MFMARBLE = 6;
constexpr int STAT_MFBORDER = 7;
constexpr int STAT_MFSPECIAL = 8;
constexpr int MAPFEATUREMAXWIDTH = 25;
constexpr int MAPFEATUREMAXHEIGHT = 15;
constexpr int MAPFEATUREMINDIMENSION = 5;
constexpr int STEALTH_PER_SCALE = 4;
constexpr int LOWSHADOW = -3;
constexpr int HISHADOW = 5;
constexpr int MINMOVETIME = 3;
inline constexpr const char* SA_MAPEDGEOBSTACLE = "NOEXIT";

struct Step {
    int X;
    int Y;
};
// The step of each facing 0..7; facing d+1 is the next octant clockwise (Y down).
constexpr Step ANGDIR[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
// The same for direction keys, with "no move" at index 8.
constexpr Step DIRKEYANGDIR[9] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                                  {-1, -1}, {0, -1}, {1, -1}, {0, 0}};
// Facing step with the index checked: a facing outside 0..7 gives no move.
inline Step angdir(int facing) {
    return facing >= 0 && facing < 8 ? ANGDIR[facing] : Step{0, 0};
}

struct TERRDESC {
    const char* NAME;
    int16_t PASS;
    int8_t MMPASS[4]; // walk, roll, skim, fly
    uint8_t OBSCUREMENT;
    int16_t ALTITUDE;
    uint8_t DMG;
    int16_t DESTROYED;
    bool FLAMMABLE;
};
// Rows 1..NUMTERR; row 0 repeats "Open Ground" so that index 0 is harmless.
extern const TERRDESC TERRMAN[NUMTERR + 1];
// The row of a terrain kind; a kind outside 1..NUMTERR reads as "Open Ground".
const TERRDESC& terrain(int kind);

GAMEBOARD* NEWMAP();
void DISPOSEMAP(GAMEBOARD*& board);
CAMPAIGN* NEWCAMPAIGN();
void DISPOSECAMPAIGN(CAMPAIGN*& campaign);
FROZENLOCATION* CREATEFROZENLOCATION(FROZENLOCATION*& list);
void DISPOSEFROZENLOCATION(FROZENLOCATION*& list);
void REMOVEFROZENLOCATION(FROZENLOCATION*& list, FROZENLOCATION* link);
FROZENLOCATION* FINDFROZENLOCATION(const std::string& name, FROZENLOCATION* list);
void FREEZELOCATION(const std::string& name, const GAMEBOARD* board, FROZENLOCATION*& list);
GAMEBOARD* UNFREEZELOCATION(const std::string& name, FROZENLOCATION*& list);

bool ONTHEMAP(int X, int Y);
bool ONTHEMAP(const GEAR* gear);
POINT GEARCURRENTLOCATION(const GEAR* gear);
void NEXTPOINT(POINT& point);
POINT FINDTHISTERRAIN(const GAMEBOARD* board, int terrain);

void WRITEMAP(const LOCATION& map, TextWriter& out);
// Always returns a complete map with every kind in 1..NUMTERR. When the record was
// cut short, held a line that is not a number, overran the 2,500 tiles or named a
// kind outside the table, *repaired is set: callers restoring a save treat that as
// a failed restore.
LOCATION READMAP(TextReader& in, bool* repaired = nullptr);

// Start-up of the board module: the shadow map is out of date.
void locale_init();

} // namespace zk
