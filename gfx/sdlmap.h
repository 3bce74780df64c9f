// The isometric map view: the projection between board tiles and screen pixels, the
// scroll origin, the overlay map of sprite slots that the painter fills from the board
// and paints, a gear's sprite sheet and colours, side colours and the tile indicators.
#pragma once

#include "frontend/frontend.h"
#include "gfx/sprites.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk::sdl {

constexpr int HALFTILEWIDTH = 32;
constexpr int HALFTILEHEIGHT = 16;
constexpr int ALTITUDE_HEIGHT = 20;
constexpr int LOWALT = -3;
constexpr int HIALT = 5;

constexpr int OVERLAY_TERRAIN = 0;
constexpr int OVERLAY_THINWALL = 1;
constexpr int OVERLAY_SHADOW = 2;
constexpr int OVERLAY_ITEM = 3;
constexpr int OVERLAY_METATERRAIN = 4;
constexpr int OVERLAY_MASTER = 5;
constexpr int OVERLAY_TOUPEE = 6;
constexpr int OVERLAY_IMAGE = 7;
constexpr int NUMCONSTANTLAYERS = 6;
constexpr int NUMOVERLAYS = 8;

constexpr int16_t SI_ENEMY = 1;
constexpr int16_t SI_NEUTRAL = 2;
constexpr int16_t SI_ALLY = 3;

struct OVERLAY_DESCRIPTION {
    Sprite* SPRITE = nullptr; // not owned; nil: empty slot
    int16_t F = 0;
    int16_t SUBICON = 0;
    bool USEALPHA = false;
    std::string NAME;
};

// The slot of X 1..50, Y 1..50, Z LOWALT..HIALT and layer 0..7, or nil when any index
// is out of range.
OVERLAY_DESCRIPTION* overlay(int x, int y, int z, int layer);

// Scroll origin in pixels, added to every projected position.
extern int32_t ORIGINX;
extern int32_t ORIGINY;
// The rectangle the map view paints into (the whole window once it has painted); every
// projection reads it at the time of the call.
extern Rect MAP_ZONE;
// The centre of the map zone; W and H are a sixth of the zone's.
extern Rect MAP_MID;

// Sheets of the map view, loaded at start-up (nil when missing).
extern Sprite* TERRAIN_SPRITE;
extern Sprite* META_TERRAIN_SPRITE;
extern Sprite* TERRAIN_TOUPEE_SPRITE;
extern Sprite* TARGETING_SPRITE;
extern Sprite* ITEMS_SPRITE;
extern Sprite* DEFAULT_POINTANIMATION_SPRITE;
extern Sprite* STRONG_HIT_SPRITE;
extern Sprite* WEAK_HIT_SPRITE;
extern Sprite* PARRY_SPRITE;
extern Sprite* MISS_SPRITE;
extern Sprite* WATER_SPRITE1;
extern Sprite* WATER_SPRITE2;
constexpr int NUMTHINWALLS = 16;
extern Sprite* THIN_WALL_SPRITES[NUMTHINWALLS + 1]; // 1..16
extern Sprite* THIN_WALL_CAP;
extern Sprite* HILL_1;
extern Sprite* HILL_2;
extern Sprite* HILL_3;
extern Sprite* OFF_MAP_MODEL_SPRITE;
extern Sprite* DOOR_SPRITE;
extern Sprite* MINI_MAP_SPRITE;

inline constexpr const char* ITEMS_SPRITE_NAME = "default_items.png";
inline constexpr const char* DEFAULTMALESPRITENAME = "cha_m_citizen.png";
inline constexpr const char* DEFAULTFEMALESPRITENAME = "cha_f_citizen.png";
inline constexpr const char* DEFAULTMALESPRITEHEAD = "cha_m_";
inline constexpr const char* DEFAULTFEMALESPRITEHEAD = "cha_f_";
inline constexpr const char* DEFAULTNONBINARYSPRITEHEAD = "cha_*_";
inline constexpr const char* PILOT_ON_FOOT_SPRITE = "cha_pilot.png";
extern const char* const FORM_DEFAULT[9];

// ---- Projection and view ----
int32_t RELATIVEX(int x, int y);
int32_t RELATIVEY(int x, int y);
int32_t SCREENX(int x, int y);
int16_t SCREENY(int x, int y);
bool ONTHESCREEN(int x, int y);
bool ONTHESCREEN(const GEAR* mek);
void RECENTERDISPLAY(int x, int y);
POINT SCREENTOMAP(int x, int y);
bool ISMOUSEONMAP();
POINT MOUSEMAPPOS();

// ---- Overlay slots ----
void CLEAROVERLAYLAYER(int layer);
void ADDINSTANTOVERLAY(int x, int y, int z, int layer, int frame, Sprite* sheet);
void ADDOVERLAYIFCLEAR(int x, int y, int z, int layer, int frame, Sprite* sheet);
void ADDOVERLAY(int x, int y, int z, int layer, const std::string& name, const std::string& color,
                const std::string& gname, int w, int h, int frame);
// Empties the rebuilt layers 0..6: their slots may point at sheets the cache just freed.
void forget_rebuilt_layers();

// ---- Gear appearance ----
std::string GEARSPRITENAME(GAMEBOARD* gb, GEAR* m);
std::string TEAMCOLORSTRING(GAMEBOARD* gb, GEAR* m);
Colour TEAMCOLOR(GAMEBOARD* gb, GEAR* g);

// ---- Indicators ----
void INDICATETILE(GAMEBOARD* gb, int x, int y, int z, bool primary);
void INDICATETILE(GAMEBOARD* gb, GEAR* mek, bool primary);
void INDICATETILE(GAMEBOARD* gb, int x, int y);
void MOUSEATTILE(GAMEBOARD* gb, int x, int y);
void REDRAWTILE(GAMEBOARD* gb, int x, int y);
void REDRAWTILE(GAMEBOARD* gb, GEAR* mek);
void MAPEDITTILEINFO(int pen, Rect dest);

// ---- The painter ----
extern uint8_t MINI_MAP[XMAX][YMAX]; // [X-1][Y-1]
constexpr int OM_NORTH = 1;
constexpr int OM_EAST = 2;
constexpr int OM_WEST = 3;
constexpr int OM_SOUTH = 4;
extern int16_t OFF_MAP_MODELS[5][17]; // [1..4][0..16]
extern const int16_t TERRAIN_IMAGE[NUMTERR + 1];
extern const uint8_t TERRAIN_TOUPEE[NUMTERR + 1];
bool TERRAIN_ISNOTWALL(int kind);

// Frame choosers over the board's terrain (exposed for tests).
int HILLFRAME(const GAMEBOARD* gb, int x, int y);
int WALLFRAME(const GAMEBOARD* gb, int x, int y);
int WALLCAPFRAME(const GAMEBOARD* gb, int x, int y);
int WALLFLOORFRAME(const GAMEBOARD* gb, int x, int y);

void NFDISPLAYMAP(GAMEBOARD* gb);
void RENDERMAP();
// NFDISPLAYMAP and RENDERMAP in parts, for a screen that builds its map a slice at a
// time and needs only the sheets of its own board (the title): the tiles of column X and
// then the gears go into the cleared layers 0..6, each sheet decoded when first used;
// the overlay map is painted as it stands.
void fill_overlay_column(GAMEBOARD* gb, int x);
void fill_overlay_gears(GAMEBOARD* gb);
void paint_overlay_map();

// ---- The combat screen around the map ----
// The gear whose information panel the combat display shows (not owned), and the board
// the history pager repaints behind itself.
extern GEAR* COMDISPLAY_PC;
extern GAMEBOARD* MORETEXT_GB;
std::string TIMESTRING(int32_t comtime);
void SDLCOMBATDISPLAY(GAMEBOARD* gb);
// The combat screen drawn over the map as it is painted (the animations' repaint).
void paint_combat_frame(GAMEBOARD* gb);
void FOCUSONMEK(GAMEBOARD* gb, GEAR* mek);
void BEGINTURN(GAMEBOARD* gb, GEAR* m);
bool PROCESSMOVEMENT(GAMEBOARD* gb, GEAR* mek, const MoveReport& step);
void DISPLAYCONSOLEHISTORY(GAMEBOARD* gb);
int16_t DIRKEY(POINT p, const Redraw& redrawer);

// ---- Effect animations ----
bool DISPLAYEFFECTANIMATIONS(GAMEBOARD* gb, int16_t n);
void PROCESSANIMATIONS(GAMEBOARD* gb, GEAR*& animlist);
bool PROCESSSHOTANIMATION(GAMEBOARD* gb, GEAR*& animlist, GEAR*& animob);
bool PROCESSPOINTANIMATION(GAMEBOARD* gb, GEAR*& animlist, GEAR*& animob);

// ---- The title animation (sdlmap_opening.cpp) ----
// File patterns of the mecha pictures by form, and the closed loop the view pans round
// (legs 1..6, each from its first point to its second).
extern const char* const FORMPAT[9];
extern const POINT LEG_POINTS[7][2];
extern int16_t OPENING_PHASE;           // the current leg
extern int16_t OPENING_COUNT;           // pixels travelled along it
extern int32_t OPENING_LAST_ANIM_PHASE; // the frame clock at the last step
// Starts the title's battlefield afresh; before the first REDRAWOPENING.
void PREPOPENING();
// Moves the view one step when the frame clock has ticked and paints the whole window.
// The field is built by these calls, a slice at each tick after the first frame, so the
// menu over it shows at once; until it is complete the window stays black.
void REDRAWOPENING();
// Whether the title's field is complete (built and painted).
bool opening_field_ready();
// Frees the painted title field (module end).
void release_opening();

// Module start and end: the view state reset and the sheets loaded; the end forgets
// the sheets (the cache frees them).
// The map view's sprite sheets, decoded the first time a map (or an animation on it, or
// a map editor pen) is drawn.
void load_map_sheets();
// One of the sheets above (passed by its variable), decoded when it is first asked for;
// nil when its file is missing.
Sprite* map_sheet(Sprite*& slot);
void sdlmap_init();
void sdlmap_fini();

} // namespace zk::sdl
