// The tactical map of the text screens and the map routines of the text front end.
#include "text/mapview.h"

#include "core/config.h"
#include "core/gears.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "text/text_frontend.h"
#include "world/attackreport.h"
#include "world/board.h"
#include "world/los.h"
#include "world/moveexec.h"
#include "world/spots.h"
#include "world/teams.h"
#include "world/vision.h"

#include <algorithm>

namespace zk {

namespace {

// One row serves both colour schemes: index goes to screens that take palette numbers, while r, g
// and b go to the SDL grid.
struct TerrLook {
    char glyph;
    uint8_t index;
    uint8_t r, g, b;
};

// Indexed by terrain kind; row 0 repeats kind 1 so that a stray kind is harmless.
constexpr TerrLook TERR_LOOK[NUMTERR + 1] = {
    {'.', CI_GREEN, 0, 192, 0},
    {'.', CI_GREEN, 0, 192, 0},
    {'=', CI_LIGHTGREEN, 127, 255, 127},
    {'#', CI_LIGHTGREEN, 127, 255, 127},
    {'=', CI_LIGHTBLUE, 127, 127, 255},
    {'%', CI_DARKGRAY, 127, 127, 127},
    {'.', CI_LIGHTGRAY, 192, 192, 192},
    {'.', CI_CYAN, 0, 192, 192},
    {'^', CI_DARKGRAY, 127, 127, 127},
    {'^', CI_LIGHTGRAY, 192, 192, 192},
    {'^', CI_WHITE, 255, 255, 255},
    {'.', CI_DARKGRAY, 127, 127, 127},
    {'#', CI_LIGHTGRAY, 192, 192, 192},
    {'#', CI_LIGHTGRAY, 192, 192, 192},
    {'.', CI_DARKGRAY, 127, 127, 127},
    {'#', CI_DARKGRAY, 127, 127, 127},
    {'.', CI_LIGHTGRAY, 192, 192, 192},
    {'.', CI_BROWN, 192, 192, 0},
    {'#', CI_RED, 192, 0, 0},
    {'+', CI_CYAN, 0, 192, 192},
    {'.', CI_LIGHTBLUE, 127, 127, 255},
    {'=', CI_BLUE, 0, 0, 192},
    {'-', CI_BLUE, 0, 0, 192},
    {'#', CI_WHITE, 255, 255, 255},
    {'#', CI_YELLOW, 255, 255, 127},
    {'.', CI_RED, 192, 0, 0},
    {'_', CI_BROWN, 192, 192, 0},
    {'#', CI_BROWN, 192, 192, 0},
    {'.', CI_BLUE, 0, 0, 192},
    {'#', CI_CYAN, 0, 192, 192},
    {'.', CI_LIGHTGRAY, 192, 192, 192},
    {'#', CI_BROWN, 192, 192, 0},
    {'$', CI_LIGHTGREEN, 127, 255, 127},
    {'#', CI_MAGENTA, 192, 0, 192},
    {'#', CI_LIGHTCYAN, 127, 255, 255},
    {'#', CI_BLUE, 0, 0, 192},
    {'$', CI_LIGHTMAGENTA, 255, 0, 255},
    {'$', CI_BROWN, 192, 192, 0},
    {'$', CI_CYAN, 0, 192, 192},
    {'.', CI_YELLOW, 255, 255, 127},
    {'=', CI_BROWN, 192, 192, 0},
    {'-', CI_MAGENTA, 192, 0, 192},
    {'#', CI_LIGHTMAGENTA, 255, 0, 255},
};

// Kinds 1 to NUMTERR pick their own row; 0, a negative or a larger number picks row 0, so the
// table is never read out of bounds.
const TerrLook& terr_look(int terr) {
    return TERR_LOOK[(terr >= 1 && terr <= NUMTERR) ? terr : 0];
}

// This table and BLASTCOLOR_RGB are read with the same random number, so entry n must mean the
// same colour in both, as entry 0 does with red and 192, 0, 0.
constexpr uint8_t BLASTCOLOR_INDEX[NUMBLASTCOLOR] = {
    CI_RED, CI_LIGHTRED, CI_LIGHTRED, CI_LIGHTMAGENTA, CI_YELLOW, CI_WHITE, CI_LIGHTRED, CI_YELLOW};
constexpr CellColour BLASTCOLOR_RGB[NUMBLASTCOLOR] = {
    rgb_cell(192, 0, 0),     rgb_cell(255, 0, 0),     rgb_cell(255, 0, 0), rgb_cell(255, 0, 255),
    rgb_cell(255, 255, 127), rgb_cell(255, 255, 255), rgb_cell(255, 0, 0), rgb_cell(255, 255, 127)};

constexpr int16_t GS_CLOUD = 2;
constexpr int16_t GS_FIRE = 14;

// Reads the side from this gear alone and does not climb to its root, so a caller holding a part
// or a pilot aboard has to pass FINDROOT of it.
int team_of(const GEAR* g) {
    return NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
}

} // namespace

char TERRGFX(int terr) {
    return terr_look(terr).glyph;
}

uint8_t TERRCOLOR_INDEX(int terr) {
    return terr_look(terr).index;
}

CellColour TERRCOLOR_RGB(int terr) {
    const TerrLook& t = terr_look(terr);
    return rgb_cell(t.r, t.g, t.b);
}

// Decides which of the two colour forms the view passes on: RGB cells for the SDL grid, palette
// indexes for the console and the window.
bool CellMapView::rgb_screen() const {
    return fe_.screen().kind() == ScreenKind::SdlGrid;
}

// The index goes straight into CELL_PALETTE on the RGB screen without a range check, so callers
// pass the CI_ constants.
CellColour CellMapView::named(int index) const {
    return rgb_screen()
               ? rgb_cell(CELL_PALETTE[index].r, CELL_PALETTE[index].g, CELL_PALETTE[index].b)
               : CellColour(index);
}

// Both edges of the zone belong to the map, hence the 1 added: columns 2 to 21 give a width of 20.
int CellMapView::MAPDISPLAYWIDTH() const {
    const CellBox& m = fe_.zones()[1];
    return m.X2 - m.X1 + 1;
}

int CellMapView::MAPDISPLAYHEIGHT() const {
    const CellBox& m = fe_.zones()[1];
    return m.Y2 - m.Y1 + 1;
}

// Shifts a board column by the scroll origin. With ORIGINX 11 and a zone starting at column 2,
// board column 15 lands in screen column 6. The result may lie outside the zone; ONTHESCREEN
// tells.
int CellMapView::SCREENX(int X) const {
    return X - ORIGINX + fe_.zones()[1].X1;
}

int CellMapView::SCREENY(int Y) const {
    return Y - ORIGINY + fe_.zones()[1].Y1;
}

bool CellMapView::ONTHESCREEN(int X, int Y) const {
    const CellBox& m = fe_.zones()[1];
    const int sx = SCREENX(X), sy = SCREENY(Y);
    return sx >= m.X1 && sx <= m.X2 && sy >= m.Y1 && sy <= m.Y2;
}

// Puts the tile near the middle of the zone, then pulls the origin back so that the view does not
// run past the board. It only moves the origin; the caller has to follow with DISPLAYMAP, or the
// cells still show the old position.
void CellMapView::RECENTERDISPLAY(int X, int Y) {
    auto clamp = [](int origin, int size) {
        if (origin <= 0) origin = 1;
        // If XMAX were 50 and the width 20, X = 45 would give 45 - 10 = 35, above 30, so the
        // origin becomes 31 and the view shows columns 31 to 50.
        if (origin > XMAX - size) origin = XMAX + 1 - size;
        // When the zone is larger than the board, the line above yields 0 or less; the origin
        // still has to be at least 1.
        return static_cast<int16_t>(std::max(origin, 1));
    };
    ORIGINX = clamp(X - MAPDISPLAYWIDTH() / 2, MAPDISPLAYWIDTH());
    ORIGINY = clamp(Y - MAPDISPLAYHEIGHT() / 2, MAPDISPLAYHEIGHT());
}

// Each edge test is paired with a test that the view can still scroll that way. Without the second
// half, a gear walking along the board's edge would cause a full map redraw at each step.
bool CellMapView::NEEDSRECENTERING(int X, int Y) const {
    const int w = MAPDISPLAYWIDTH(), h = MAPDISPLAYHEIGHT();
    const int sx = SCREENX(X), sy = SCREENY(Y);
    return (sx <= 3 && ORIGINX > 1) || (sx >= w - 3 && ORIGINX < XMAX + 1 - w) ||
           (sy <= 3 && ORIGINY > 1) || (sy >= h - 3 && ORIGINY < YMAX + 1 - h);
}

// Tiles outside the zone are dropped here, so callers such as the animations may pass points that
// are scrolled out of view.
void CellMapView::DRAWMAPIMAGE(char gfx, int X, int Y, CellColour c) {
    if (!ONTHESCREEN(X, Y)) return;
    CellGrid& g = fe_.grid();
    fe_.MAXCLIPZONE();
    g.gotoxy(SCREENX(X), SCREENY(Y));
    g.textcolor(c);
    g.textbackground(named(CI_BLACK));
    g.write(std::string(1, gfx));
}

void CellMapView::DRAWRVSIMAGE(char gfx, int X, int Y, CellColour c) {
    if (!ONTHESCREEN(X, Y)) return;
    // A black or dark grey highlight would vanish on the index screens.
    if (!rgb_screen() && (c == CI_BLACK || c == CI_DARKGRAY)) c = CI_BLUE;
    CellGrid& g = fe_.grid();
    fe_.MAXCLIPZONE();
    g.gotoxy(SCREENX(X), SCREENY(Y));
    g.textcolor(named(CI_BLACK));
    g.textbackground(c);
    g.write(std::string(1, gfx));
    // The background goes back to black so that later text does not inherit the highlight.
    g.textbackground(named(CI_BLACK));
}

// The tests run from the most to the least decisive: loose items first, then wrecks, then size,
// and only then the gear's own letter. A destroyed gear thus shows '%' whatever its side or scale.
CellMapView::MekLook CellMapView::mek_look(GAMEBOARD* GB, GEAR* MEK) {
    MekLook look;
    // Metaterrain is let through here, master or not, because it gets its own colours further
    // down.
    if (MEK->G != GG_METATERRAIN && !ISMASTERGEAR(MEK)) {
        look.glyph = '-';
        look.colour = fe_.cell_colour(ColourName::NEUTRALGREY);
        return look;
    }
    if (DESTROYED(MEK)) {
        look.glyph = '%';
        look.colour = fe_.cell_colour(ColourName::NEUTRALGREY);
        return look;
    }
    const std::string rogue = GEARSATTVALUE(MEK, "ROGUECHAR");
    // Scale is judged against the board's. On a board of scale 4, a gear of scale 0 shows ',',
    // scales 1 to 3 show 'o', and from 4 upward ROGUECHAR, the lone player's '@' or the name's
    // initial applies. ROGUECHAR therefore does not override the small-size glyphs.
    if (MEK->SCALE < GB->SCALE - 3)
        look.glyph = ',';
    else if (MEK->SCALE < GB->SCALE)
        look.glyph = 'o';
    else if (!rogue.empty())
        look.glyph = rogue[0];
    else if (team_of(MEK) == NAV_DEFPLAYERTEAM && NUMACTIVEMASTERS(GB, NAV_DEFPLAYERTEAM) == 1)
        look.glyph = '@';
    else
        look.glyph = INITIALGEARNAME(MEK);
    // The glyph is later written as a one-character string, so a zero must not get through.
    if (look.glyph == 0) look.glyph = '?';
    // A fire's colour is drawn afresh at each call, so it flickers between light red and yellow as
    // the map is redrawn. A cloud turns light green when it carries an EFFECT text.
    if (MEK->G == GG_METATERRAIN) {
        if (MEK->S == GS_CLOUD)
            look.colour =
                named(GEARSATTVALUE(MEK, "EFFECT").empty() ? CI_LIGHTGRAY : CI_LIGHTGREEN);
        else if (MEK->S == GS_FIRE)
            look.colour = named(cosmetic_random(3) < 2 ? CI_LIGHTRED : CI_YELLOW);
        else
            look.colour = named(CI_YELLOW);
    } else {
        look.colour = fe_.cell_colour(fe_.TEAMCOLOR(GB, MEK));
    }
    return look;
}

// Draws nothing for a gear that is dead, off the board, scrolled away or unseen, so callers need
// not check first. It does not erase either: the old glyph stays until the tile is plotted again.
void CellMapView::DRAWMEKX(GAMEBOARD* GB, GEAR* MEK, bool HILIGHT) {
    if (!GB || !is_live(MEK) || !ONTHEMAP(MEK)) return;
    const POINT p = GEARCURRENTLOCATION(MEK);
    if (!ONTHESCREEN(p.X, p.Y)) return;
    if (!DEBUG_CANSEEALL && !MEKVISIBLE(GB, MEK)) return;
    const MekLook look = mek_look(GB, MEK);
    // A highlighted gear turns white on black, whereas highlighted terrain is shown in reverse.
    DRAWMAPIMAGE(look.glyph, p.X, p.Y, HILIGHT ? named(CI_WHITE) : look.colour);
}

// Paints terrain alone and so covers a gear's glyph on the tile; REDRAWTILEX is the call that
// takes gears into account. The bounds test must stay ahead of the MAP lookup, since DISPLAYMAP
// may ask for tiles beyond the board.
void CellMapView::PLOTTERRAINX(GAMEBOARD* GB, int X, int Y, bool HILIGHT) {
    if (!GB || !ONTHEMAP(X, Y) || !ONTHESCREEN(X, Y)) return;
    const TILE& t = GB->MAP(X, Y);
    // An unseen tile is blanked, which also wipes what was drawn there before. Under the highlight
    // it shows '?', so the marker is visible without giving the terrain away.
    if (!t.VISIBLE && !DEBUG_CANSEEALL) {
        if (HILIGHT)
            DRAWRVSIMAGE('?', X, Y, named(CI_BLUE));
        else
            DRAWMAPIMAGE(' ', X, Y, named(CI_BLACK));
        return;
    }
    const CellColour c = rgb_screen() ? TERRCOLOR_RGB(t.TERR) : TERRCOLOR_INDEX(t.TERR);
    if (HILIGHT)
        DRAWRVSIMAGE(TERRGFX(t.TERR), X, Y, c);
    else
        DRAWMAPIMAGE(TERRGFX(t.TERR), X, Y, c);
}

// Shows one thing per tile: a visible blocker, otherwise a visible item, otherwise the terrain.
void CellMapView::REDRAWTILEX(GAMEBOARD* GB, int X, int Y, bool HILIGHT) {
    if (!GB || !ONTHEMAP(X, Y) || !ONTHESCREEN(X, Y)) return;
    if (GEAR* m = FINDVISIBLEBLOCKERATSPOT(GB, X, Y)) {
        DRAWMEKX(GB, m, HILIGHT);
        return;
    }
    // Items are looked up only on tiles in view, while a blocker above depends on its own
    // visibility and not on the tile's.
    if (GB->MAP(X, Y).VISIBLE || DEBUG_CANSEEALL) {
        if (GEAR* item = FINDVISIBLEITEMATSPOT(GB, X, Y)) {
            DRAWMEKX(GB, item, HILIGHT);
            return;
        }
    }
    PLOTTERRAINX(GB, X, Y, HILIGHT);
}

// Only the player's gears scroll the map; a gear of another side near the edge just gets its tile
// redrawn.
void CellMapView::REDRAWTILE(GAMEBOARD* GB, GEAR* MEK) {
    if (!GB || !is_live(MEK)) return;
    const POINT p = GEARCURRENTLOCATION(MEK);
    // A step reported for a pilot is its mecha's: the side is the one of the gear on
    // the board, as the place is (a pilot aboard may have no side of its own).
    if (team_of(FINDROOT(MEK)) == NAV_DEFPLAYERTEAM && NEEDSRECENTERING(p.X, p.Y)) {
        // The origin must move before DISPLAYMAP, which works out its cells from it.
        RECENTERDISPLAY(p.X, p.Y);
        DISPLAYMAP(GB);
    } else {
        REDRAWTILE(GB, p.X, p.Y);
    }
}

// Unlike REDRAWTILE, this scrolls for whichever tile is pointed at. The highlight stays until the
// tile is redrawn without it.
void CellMapView::INDICATETILE(GAMEBOARD* GB, int X, int Y) {
    if (!GB || !ONTHEMAP(X, Y)) return;
    if (NEEDSRECENTERING(X, Y)) {
        RECENTERDISPLAY(X, Y);
        DISPLAYMAP(GB);
    }
    REDRAWTILEX(GB, X, Y, true);
    // Writing the glyph moved the cursor on, so it is put back on the indicated tile.
    if (ONTHESCREEN(X, Y)) fe_.grid().gotoxy(SCREENX(X), SCREENY(Y));
}

void CellMapView::DISPLAYMAP(GAMEBOARD* GB) {
    if (!GB) return;
    const int w = MAPDISPLAYWIDTH(), h = MAPDISPLAYHEIGHT();
    // The flags tell whether the board goes on beyond the top, right, bottom and left edges, in
    // that order. With XMAX 50 and a width of 20, an origin of 31 already shows column 50, so the
    // right flag is false.
    fe_.DRAWMAPBORDER(ORIGINY > 1, ORIGINX <= XMAX - w, ORIGINY <= YMAX - h, ORIGINX > 1);
    // The terrain layer goes first and rewrites the view's tiles, which removes the glyphs of
    // gears that have moved or gone.
    for (int col = 0; col < w; ++col)
        for (int row = 0; row < h; ++row)
            PLOTTERRAIN(GB, ORIGINX + col, ORIGINY + row);
    for (GEAR* m = GB->MEKS; m; m = m->NEXT) {
        if (!is_live(m) || ISMASTERGEAR(m) || !ONTHEMAP(m)) continue;
        const POINT p = GEARCURRENTLOCATION(m);
        if (GB->MAP(p.X, p.Y).VISIBLE || DEBUG_CANSEEALL) DRAWMEK(GB, m);
    }
    // Masters go last, over the items they stand on.
    for (GEAR* m = GB->MEKS; m; m = m->NEXT)
        if (is_live(m) && ISMASTERGEAR(m)) DRAWMEK(GB, m);
    UPDATESHADOWMAP(GB);
}

void CellMapView::UPDATECOMBATDISPLAY(GAMEBOARD* GB) {
    if (!GB) return;
    fe_.CMESSAGE(fe_.TIMESTRING(GB->COMTIME), ZONE_CLOCK, ColourName::WHITE);
}

void CellMapView::GFCOMBATDISPLAY(GAMEBOARD* GB) {
    DISPLAYMAP(GB);
    UPDATECOMBATDISPLAY(GB);
}

// Recentres even when the gear is already well inside the view, so each call redraws the whole
// map.
void CellMapView::FOCUSONMEK(GAMEBOARD* GB, GEAR* MEK) {
    if (!GB || !is_live(MEK)) return;
    const POINT p = GEARCURRENTLOCATION(MEK);
    RECENTERDISPLAY(p.X, p.Y);
    DISPLAYMAP(GB);
}

void CellMapView::BEGINTURN(GAMEBOARD*, GEAR* MEK) {
    fe_.SETUPMEMODISPLAY();
    fe_.GAMEMSG("Begin " + (is_live(MEK) ? PILOTNAME(MEK) : std::string()) + " turn", ZONE_MEMOTEXT,
                ColourName::INFOHILIGHT, FontKind::Info);
    fe_.ENDOFGAMEMOREKEY({});
}

// Steps with a result of 0 or less changed nothing to show, except a crash. The tile left behind
// is redrawn first, as the second call draws only where the gear is now; after a crash the gear
// may no longer be live, and then only the old tile is redrawn.
void CellMapView::PROCESSMOVEMENT(GAMEBOARD* GB, GEAR* MEK, const MoveReport& STEP) {
    if (!GB || !MEK || (STEP.result <= 0 && STEP.result != EMR_CRASH)) return;
    REDRAWTILE(GB, STEP.from.X, STEP.from.Y);
    if (is_live(MEK)) REDRAWTILE(GB, MEK);
}

bool CellMapView::DISPLAYEFFECTANIMATIONS(GAMEBOARD* GB, int16_t N) {
    // The trailing underscore keeps event 1 from also matching the entries of events 10 to 19.
    const std::string label = std::string(SATT_ANIM_DIRECTION) + std::to_string(N) + "_";
    GEAR* list = nullptr;
    for (SATT* s = ATTACK_HISTORY; s; s = s->NEXT) {
        if (!HEADMATCHESSTRING(label, s->INFO)) continue;
        GEAR* a = ADDGEAR(list, nullptr);
        // The first number of an entry is the animation's kind, kept in S; the following ones fill
        // STAT from 1 upward in the order they were written.
        std::string nums = RETRIEVEASTRING(s->INFO);
        a->S = static_cast<int16_t>(EXTRACTVALUE(nums));
        for (int i = 1; i <= NUMGEARSTATS; ++i)
            a->STAT[i] = static_cast<int16_t>(EXTRACTVALUE(nums));
        s->INFO = '@'; // played: the report's cleanup drops it
    }
    // Must be read before the playback, which empties the list.
    const bool any = list != nullptr;
    PROCESSANIMATIONS(GB, list);
    return any;
}

// Each pass of the outer loop is one frame in which every queued animation advances one step, so
// they run side by side. The loop ends only because each handler removes its gear in the end, and
// unknown kinds are removed at once.
void CellMapView::PROCESSANIMATIONS(GAMEBOARD* GB, GEAR*& ANIMLIST) {
    while (ANIMLIST) {
        bool drawn = false;
        GEAR* a = ANIMLIST;
        while (a) {
            // Taken before the handlers run, since they may remove the current gear.
            GEAR* next = a->NEXT;
            // The handler stands left of the || so that it runs even when something was already
            // drawn in this frame; swapped, later animations would stand still.
            if (a->S == GS_SHOT)
                drawn = PROCESSSHOTANIMATION(GB, ANIMLIST, a) || drawn;
            else if (a->S >= GS_DAMAGINGHIT && a->S <= GS_AREAATTACK)
                drawn = PROCESSPOINTANIMATION(GB, ANIMLIST, a) || drawn;
            else
                REMOVEGEAR(ANIMLIST, a);
            a = next;
        }
        if (fe_.screen().kind() == ScreenKind::Window) fe_.screen().present();
        // Frames that drew nothing inside the zone cost no delay, so an attack out of view plays
        // without a pause.
        if (FRAMEDELAY > 0 && drawn) {
            fe_.screen().present();
            fe_.screen().delay(FRAMEDELAY);
        }
    }
}

// V counts the steps along the line from STAT 1 and 2 to STAT 4 and 5. Each frame restores the
// tile of the previous step, advances V and draws the '+' on the next tile.
bool CellMapView::PROCESSSHOTANIMATION(GAMEBOARD* GB, GEAR*& ANIMLIST, GEAR* A) {
    const int x1 = A->STAT[1], y1 = A->STAT[2], x2 = A->STAT[4], y2 = A->STAT[5];
    const POINT old = SOLVELINE(x1, y1, x2, y2, A->V);
    REDRAWTILE(GB, old.X, old.Y);
    ++A->V;
    POINT p = SOLVELINE(x1, y1, x2, y2, A->V);
    // With animations skipped, the first frame still shows the shot next to its start and on its
    // target; the second jumps to the end.
    if (SKIPANIM && A->V > 1) {
        p.X = static_cast<int16_t>(x2);
        p.Y = static_cast<int16_t>(y2);
    }
    // The shot is dropped on reaching its target without being drawn there, and false keeps this
    // step from adding a delay.
    if (p.X == x2 && p.Y == y2) {
        REMOVEGEAR(ANIMLIST, A);
        return false;
    }
    DRAWMAPIMAGE('+', p.X, p.Y, named(CI_LIGHTRED));
    if (SKIPANIM) DRAWMAPIMAGE('+', x2, y2, named(CI_LIGHTRED));
    return ONTHESCREEN(p.X, p.Y);
}

bool CellMapView::PROCESSPOINTANIMATION(GAMEBOARD* GB, GEAR*& ANIMLIST, GEAR* A) {
    const int x = A->STAT[1], y = A->STAT[2];
    // Starting from a V of 0, the glyph is drawn in three frames, at V 0, 1 and 2; the fourth
    // restores the tile and ends the animation.
    if (A->V >= 3) {
        REDRAWTILE(GB, x, y);
        REMOVEGEAR(ANIMLIST, A);
        return false;
    }
    // These defaults stand for kinds without a case of their own; a parry and a dodge change the
    // glyph but keep the dark grey.
    char glyph = '*';
    uint8_t colour = CI_DARKGRAY;
    switch (A->S) {
    case GS_DAMAGINGHIT:
        colour = CI_LIGHTRED;
        break;
    case GS_PARRY:
        glyph = '!';
        break;
    case GS_DODGE:
        glyph = '-';
        break;
    case GS_BACKLASH:
        colour = CI_YELLOW;
        break;
    default:
        break;
    }
    if (A->S == GS_AREAATTACK) {
        const int n = cosmetic_random(NUMBLASTCOLOR);
        DRAWMAPIMAGE(glyph, x, y, rgb_screen() ? BLASTCOLOR_RGB[n] : BLASTCOLOR_INDEX[n]);
    } else {
        DRAWMAPIMAGE(glyph, x, y, named(colour));
    }
    // 10 is past the limit of 3, so a skipped animation ends on the next pass after a single
    // frame.
    A->V = SKIPANIM ? 10 : A->V + 1;
    return ONTHESCREEN(x, y);
}

// ---- The text front end's map routines ----

Colour CellFrontEnd::TEAMCOLOR(GAMEBOARD* gb, GEAR* mek) {
    if (!gb || !is_live(mek)) return ColourName::NEUTRALGREY;
    // Tested before the side, so a gear out of action loses its team colour, the player's
    // included.
    if (!GEAROPERATIONAL(mek)) return ColourName::DARKGRAY;
    const int team = team_of(mek);
    if (team == NAV_DEFPLAYERTEAM) return ColourName::PLAYERBLUE;
    if (AREENEMIES(gb, NAV_DEFPLAYERTEAM, team)) return ColourName::ENEMYRED;
    if (AREALLIES(gb, NAV_DEFPLAYERTEAM, team)) return ColourName::ALLYPURPLE;
    return ColourName::NEUTRALBROWN;
}

void CellFrontEnd::SDLCOMBATDISPLAY(GAMEBOARD* gb) {
    map_.GFCOMBATDISPLAY(gb);
}

void CellFrontEnd::REDRAWTILE(GAMEBOARD* gb, int x, int y) {
    map_.REDRAWTILE(gb, x, y);
}

void CellFrontEnd::REDRAWTILE(GAMEBOARD* gb, GEAR* mek) {
    map_.REDRAWTILE(gb, mek);
}

void CellFrontEnd::INDICATETILE(GAMEBOARD* gb, int x, int y, int, bool) {
    map_.INDICATETILE(gb, x, y);
}

void CellFrontEnd::INDICATETILE(GAMEBOARD* gb, GEAR* mek, bool) {
    if (!is_live(mek)) return;
    const POINT p = GEARCURRENTLOCATION(mek);
    map_.INDICATETILE(gb, p.X, p.Y);
}

void CellFrontEnd::INDICATETILE(GAMEBOARD* gb, int x, int y) {
    map_.INDICATETILE(gb, x, y);
}

void CellFrontEnd::FOCUSONMEK(GAMEBOARD* gb, GEAR* mek) {
    map_.FOCUSONMEK(gb, mek);
}

bool CellFrontEnd::DISPLAYEFFECTANIMATIONS(GAMEBOARD* gb, int16_t event) {
    return map_.DISPLAYEFFECTANIMATIONS(gb, event);
}

// The result is false whatever the step was.
bool CellFrontEnd::PROCESSMOVEMENT(GAMEBOARD* gb, GEAR* mek, const MoveReport& step) {
    map_.PROCESSMOVEMENT(gb, mek, step);
    return false;
}

void CellFrontEnd::BEGINTURN(GAMEBOARD* gb, GEAR* mek) {
    map_.BEGINTURN(gb, mek);
}

void CellFrontEnd::UPDATECOMBATDISPLAY(GAMEBOARD* gb) {
    map_.UPDATECOMBATDISPLAY(gb);
}

void CellFrontEnd::DISPLAYMAP(GAMEBOARD* gb) {
    map_.DISPLAYMAP(gb);
}

bool CellFrontEnd::NEEDSRECENTERING(int x, int y) {
    return map_.NEEDSRECENTERING(x, y);
}

void CellFrontEnd::REVEALMEK(GAMEBOARD* gb, GEAR* mek, GEAR* spotter) {
    // The zk:: is needed: a plain REVEALMEK would find this member and call itself without end.
    // The same holds for VISIONCHECK below.
    zk::REVEALMEK(gb, mek, spotter);
}

void CellFrontEnd::VISIONCHECK(GAMEBOARD* gb, GEAR* mek) {
    zk::VISIONCHECK(gb, mek);
}

} // namespace zk
