/*
 * Builds the board of a scene, either by reading a stored map or by interpreting a recipe, a line
 * of words with their numbers. RANDOMMAP hands the scene to RENDERFEATURE, which draws it through
 * THERENDERER, then places and draws the child map features in the same way, one level down at a
 * time, and last fills the gaps. Cells made by the maze and division words come back from
 * THERENDERER and are used up as places for the children. STANDARD_PARAM_LIST supplies what a gear
 * does not state itself, so randmaps_init has to run before a map is made.
 */
#include "world/randmap.h"

#include "core/ascii.h"
#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/random.h"
#include "core/textio.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "rules/gearkinds.h"
#include "rules/ruledefs.h"
#include "world/randmap_gen.h"
#include "world/randmap_render.h"

#include <algorithm>
#include <vector>

namespace zk {

SATT* STANDARD_PARAM_LIST = nullptr;

namespace {

struct Area {
    int X, Y, W, H;
};

// The number picks the standard entries for a feature. No gear counts as style 0, so RENDERFEATURE
// still works without a scene.
int style_of(const GEAR* MF) {
    if (!is_live(MF)) return 0;
    if (MF->G == GG_SCENE) return MF->STAT[STAT_MAPGENERATOR];
    return MF->S;
}

// A scene stands for the whole board: its first statistic is its map style, not a
// position, so only map features read their rectangle from their statistics.
Area area_of(const GEAR* MF) {
    if (!is_live(MF) || MF->G == GG_SCENE) return {1, 1, XMAX, YMAX};
    return {MF->STAT[STAT_XPOS], MF->STAT[STAT_YPOS], MF->STAT[STAT_MFWIDTH],
            MF->STAT[STAT_MFHEIGHT]};
}

// The number is glued to the key: "GAPFILL" with style 12 looks up "GAPFILL12".
std::string standard_entry(const std::string& key, int style) {
    return SATTVALUE(STANDARD_PARAM_LIST, key + BSTR(style));
}

std::string upper(std::string s) {
    for (char& c : s)
        c = ascii_upper(c);
    return s;
}

// A map name from a scene may come from a saved campaign: it has to stay a plain
// file name inside Series/, so separators, wildcards and dot files are refused.
bool is_plain_file_name(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    // The length 5 is needed because the set ends in a NUL character; without it the string would
    // stop there and names holding a NUL would pass.
    return name.find_first_of(std::string("/\\*?\0", 5)) == std::string::npos;
}

// Returns false only when the name is refused or no text can be read, and the map is then
// untouched. A damaged file still returns true, with the repair reported.
bool read_map_file(const std::string& name, LOCATION& map) {
    if (!is_plain_file_name(name)) return false;
    std::string path = std::string(SERIES_DIRECTORY) + name;
    std::string text;
    if (!read_text_file(path, text)) {
        // Names written on a case-blind system still find their file.
        const std::vector<FileName> found = list_files(path);
        if (found.empty()) return false;
        path = std::string(SERIES_DIRECTORY) + found.front().raw;
        if (!read_text_file(path, text)) return false;
    }
    TextReader in(text);
    bool repaired = false;
    map = READMAP(in, &repaired);
    if (repaired)
        ERRORMESSAGE_FORK("ERROR: RandomMap(): the map file " + path +
                          " is damaged; its missing or bad tiles are open ground.");
    return true;
}

} // namespace

void SHOWAREA(GAMEBOARD* GB, int X0, int Y0, int W, int H) {
    if (!GB) return;
    // Both ends are inclusive and clipped to the board, so an area hanging over the edge, or one
    // of no size, needs no check by the caller.
    for (int x = std::max(X0, 1); x <= std::min(X0 + W - 1, XMAX); ++x)
        for (int y = std::max(Y0, 1); y <= std::min(Y0 + H - 1, YMAX); ++y)
            GB->MAP(x, y).VISIBLE = true;
}

bool THINGINSPOT(const GAMEBOARD* GB, int X, int Y) {
    if (!GB || !is_live(GB->SCENE)) return false;
    // Only the top level of the scene's inventory is looked at, which is where ADDDOOR and
    // PLACEMETATERRAIN put their pieces.
    for (GEAR* g = GB->SCENE->INVCOM; g; g = g->NEXT)
        if (NATTVALUE(g, NAG_LOCATION, NAS_X) == X && NATTVALUE(g, NAG_LOCATION, NAS_Y) == Y)
            return true;
    return false;
}

// Draws up to 100 points until one is free. When every draw hits something the last point is
// returned all the same, so the caller gets a position but no promise that it is empty.
POINT SELECTSPOTINFEATURE(const GAMEBOARD* GB, const GEAR* MF) {
    const Area a = area_of(MF);
    POINT p;
    for (int tries = 1; tries <= 100; ++tries) {
        bool last = false;
        if (a.W > 4 && a.H > 4) {
            // Keeps two tiles clear of each side: with W = 10 the offset is 2 to 7, leaving
            // columns 0, 1, 8 and 9 unused.
            p.X = static_cast<int16_t>(a.X + 2 + Random(a.W - 4));
            p.Y = static_cast<int16_t>(a.Y + 2 + Random(a.H - 4));
        } else if (tries == 1 && a.W > 2 && a.H > 2) {
            // In a small area only the first try keeps off the border. If that tile is taken, the
            // later tries may use the border too.
            p.X = static_cast<int16_t>(a.X + 1 + Random(a.W - 2));
            p.Y = static_cast<int16_t>(a.Y + 1 + Random(a.H - 2));
        } else if (a.W > 1 && a.H > 1) {
            p.X = static_cast<int16_t>(a.X + Random(a.W));
            p.Y = static_cast<int16_t>(a.Y + Random(a.H));
        } else {
            // An area one tile wide or high offers just its corner. More tries would give the same
            // point, so the loop ends even when it is occupied.
            p.X = static_cast<int16_t>(a.X);
            p.Y = static_cast<int16_t>(a.Y);
            last = true;
        }
        if (last || !THINGINSPOT(GB, p.X, p.Y)) break;
    }
    return p;
}

void PLACEMETATERRAIN(GAMEBOARD* GB, GEAR* MF) {
    if (!is_live(MF)) return;
    GEAR* scene = GB ? GB->SCENE : nullptr;
    GEAR* g = MF->SUBCOM;
    while (g) {
        // The link is read first, because g is then either freed or chained into the scene's
        // inventory.
        GEAR* next = g->NEXT;
        if (g->G == GG_METATERRAIN) {
            DELINKGEAR(MF->SUBCOM, g);
            // Doors have served as prototypes: the doors on the map are copies.
            if (g->S == GS_METADOOR || !is_live(scene)) {
                DISPOSEGEAR(g);
            } else {
                const POINT p = SELECTSPOTINFEATURE(GB, MF);
                SETNATT(g, NAG_LOCATION, NAS_X, p.X);
                SETNATT(g, NAG_LOCATION, NAS_Y, p.Y);
                g->SCALE = scene->V;
                INSERTINVCOM(scene, g);
            }
        }
        g = next;
    }
}

SATT* THERENDERER(GAMEBOARD* GB, GEAR* MF, int X, int Y, int W, int H, int STYLE) {
    if (!is_live(MF)) MF = nullptr;
    // No area is wider than the board; bounding it keeps every renderer's work small.
    W = std::clamp(W, 0, XMAX);
    H = std::clamp(H, 0, YMAX);
    // The gear's own recipe wins over the standard one of its style, and PARAMDEFAULT is the last
    // resort. If all three are empty the loop below ends at once and nothing is drawn.
    std::string recipe = GEARSATTVALUE(MF, "PARAM");
    if (recipe.empty()) recipe = standard_entry("PARAM", STYLE);
    if (recipe.empty()) recipe = SATTVALUE(STANDARD_PARAM_LIST, "PARAMDEFAULT");

    SATT* cells = nullptr;
    // Only the cells of the last dividing word survive. An earlier list is freed here, since the
    // caller receives and frees just one.
    auto take_cells = [&cells](SATT* fresh) {
        DISPOSESATT(cells);
        cells = fresh;
    };
    while (true) {
        // The recipe is eaten from the front: the word goes first, then the chosen routine takes
        // its own numbers off the same string. A routine that took too few or too many would put
        // every later word out of step.
        const std::string word = upper(EXTRACTWORD(recipe));
        if (word.empty()) break;
        if (word == "FILL")
            PROCESSFILL(GB, MF, recipe, X, Y, W, H);
        else if (word == "WALL")
            PROCESSWALL(GB, MF, recipe, X, Y, W, H, false, false);
        else if (word == "OWALL")
            PROCESSWALL(GB, MF, recipe, X, Y, W, H, true, false);
        else if (word == "DWALL")
            PROCESSWALL(GB, MF, recipe, X, Y, W, H, true, true);
        else if (word == "CARVE")
            PROCESSCARVE(GB, MF, recipe, X, Y, W, H);
        else if (word == "SCATTER")
            PROCESSSCATTER(GB, MF, recipe, X, Y, W, H);
        else if (word == "ELLIPSE")
            PROCESSELLIPSE(GB, MF, recipe, X, Y, W, H);
        else if (word == "LATTICE")
            PROCESSLATTICE(GB, MF, recipe, X, Y, W, H);
        else if (word == "MITOSE")
            take_cells(PROCESSMITOSE(GB, MF, recipe, X, Y, W, H));
        else if (word == "MONKEYMAZE")
            take_cells(PROCESSMONKEYMAZE(GB, MF, recipe, X, Y, W, H, false));
        else if (word == "MONKEYHOUSE")
            take_cells(PROCESSMONKEYMAZE(GB, MF, recipe, X, Y, W, H, true));
        else
            ERRORMESSAGE_FORK("ERROR: Random map recipe of style " + BSTR(STYLE) +
                              ": unknown word \"" + word + "\" skipped.");
    }

    if (MF) {
        const std::string special = GETSPECIAL(MF);
        const Area a = area_of(MF);
        if (special.find(SPECIAL_STARTHERE) != std::string::npos && GB && is_live(GB->SCENE)) {
            SETNATT(GB->SCENE, NAG_PARALOCATION, 0, a.X + 1);
            SETNATT(GB->SCENE, NAG_PARALOCATION, 1, a.Y + 1);
        }
        if (special.find(SPECIAL_SHOWALL) != std::string::npos) SHOWAREA(GB, X, Y, W, H);
        // This has to come before PLACEMETATERRAIN, which frees the door prototypes among the
        // sub-components, including the one used here.
        if (special.find(SPECIAL_CONVERTDOORS) != std::string::npos)
            CONVERTDOORS(GB, door_prototype_in(MF->SUBCOM), a.X, a.Y, a.W, a.H);
        PLACEMETATERRAIN(GB, MF);
    }
    return cells;
}

void DOGAPFILLING(GAMEBOARD* GB, GEAR* CONTAINER, int /*C_X*/, int /*C_Y*/, int C_W, int C_H,
                  int SCHECK, int STERR, const std::string& GAPFILL_STRING) {
    // Containers of 12 tiles or less on either side get no filler.
    if (C_W <= 12 || C_H <= 12) return;
    if (!is_live(CONTAINER)) CONTAINER = nullptr;
    // Only the styles that are not 0 are drawn from, wherever the zeros stand.
    std::string rest = GAPFILL_STRING;
    std::vector<int> styles;
    for (int i = 0; i <= MAXGFSTYLE; ++i) {
        const int s = EXTRACTVALUE(rest);
        if (s != 0) styles.push_back(s);
    }
    if (styles.empty()) return;
    for (int tries = 0; tries < 15000; ++tries) {
        const int w = Random(15) + 3;
        const int h = Random(15) + 3;
        // A style listed twice is drawn twice as often: "4 4 9" gives style 4 in two of three
        // draws.
        const int style = styles[Random(static_cast<int>(styles.size()))];
        const POINT p = RANDOMPOINTWITHINBOUNDS(CONTAINER, w, h);
        if (!PLACEMENTPOINTISGOOD(GB, CONTAINER, SCHECK, STERR, p.X, p.Y, w, h)) continue;
        GEAR* feature = nullptr;
        // The filler is recorded as a child of the container so that later tries find its ground
        // taken. Without a container nothing is recorded, and only the terrain test keeps fillers
        // apart.
        if (CONTAINER) {
            feature = NEWGEAR(nullptr);
            feature->G = GG_MAPFEATURE;
            feature->S = static_cast<int16_t>(style);
            INITGEAR(feature);
            feature->STAT[STAT_XPOS] = p.X;
            feature->STAT[STAT_YPOS] = p.Y;
            feature->STAT[STAT_MFWIDTH] = static_cast<int16_t>(w);
            feature->STAT[STAT_MFHEIGHT] = static_cast<int16_t>(h);
            INSERTSUBCOM(CONTAINER, feature);
        }
        SATT* cells = THERENDERER(GB, feature, p.X, p.Y, w, h, style);
        // Fillers go through THERENDERER alone and have no children to place, so their cells are
        // simply freed.
        DISPOSESATT(cells);
    }
}

void RENDERFEATURE(GAMEBOARD* GB, GEAR* MF) {
    if (!is_live(MF)) MF = nullptr;
    const int style = style_of(MF);
    const Area a = area_of(MF);
    SATT* cells = THERENDERER(GB, MF, a.X, a.Y, a.W, a.H, style);

    std::string selector = GEARSATTVALUE(MF, "SELECTOR");
    if (selector.empty()) selector = standard_entry("SELECTOR", style);
    // A selector holds the kind of check, a statistic index and a terrain. "-1 0 3" keeps children
    // away from terrain 3: the index 0 names no statistic, so the number itself counts. A leading
    // 0 means no check, and the rest is not read.
    const int scheck = EXTRACTVALUE(selector);
    int sterr = 0;
    if (scheck != 0) {
        const int d = EXTRACTVALUE(selector);
        sterr = DECIDETERRAINTYPE(MF, selector, d);
    }
    std::string gapfill = GEARSATTVALUE(MF, "GAPFILL");
    if (gapfill.empty()) gapfill = standard_entry("GAPFILL", style);

    if (MF) {
        for (GEAR* c = MF->SUBCOM; c; c = c->NEXT) {
            if (!is_live(c) || c->G != GG_MAPFEATURE) continue;
            // Each child takes one cell out of the list. Placement must come before the child is
            // rendered, because rendering reads the rectangle from its statistics.
            SELECTPLACEMENTPOINT(GB, MF, c, cells, scheck, sterr);
            RENDERFEATURE(GB, c);
        }
    }
    // Fillers come after the loop: they are added to the same child list and are already drawn, so
    // the loop would otherwise render them again.
    if (!gapfill.empty()) DOGAPFILLING(GB, MF, a.X, a.Y, a.W, a.H, scheck, sterr, gapfill);
    DISPOSESATT(cells);
}

GAMEBOARD* RANDOMMAP(GEAR* SCENE) {
    GAMEBOARD* gb = NEWMAP();
    if (!is_live(SCENE)) SCENE = nullptr;
    gb->SCENE = SCENE;
    const std::string map_name = GEARSATTVALUE(SCENE, "MAP");
    if (!map_name.empty()) {
        if (read_map_file(map_name, gb->MAP)) return gb;
        ERRORMESSAGE_FORK("ERROR: RandomMap(): cannot read the map file \"" + map_name +
                          "\" under " + SERIES_DIRECTORY + "; the scene's recipe is used.");
    }
    // Also reached after a failed file read, which has left the new board as NEWMAP made it. A
    // null scene is drawn as style 0 over the whole board.
    RENDERFEATURE(gb, SCENE);
    return gb;
}

std::vector<int32_t> named_map_styles() {
    std::vector<int32_t> styles;
    for (SATT* s = STANDARD_PARAM_LIST; s; s = s->NEXT) {
        if (!HEADMATCHESSTRING("NAME", s->INFO)) continue;
        // Skips the four letters of "NAME", so an entry starting "NAME7" yields 7.
        std::string rest = s->INFO.substr(4);
        styles.push_back(EXTRACTVALUE(rest));
    }
    return styles;
}

void randmaps_init() {
    STANDARD_PARAM_LIST = LOADSTRINGLIST(RANDMAPS_PARAM_FILE);
}

void randmaps_fini() {
    DISPOSESATT(STANDARD_PARAM_LIST);
}

} // namespace zk
