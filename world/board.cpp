/*
 * Holds the terrain table, creates and frees boards, campaigns and frozen maps, locates gears and
 * terrain, and turns a map into run-length text and back. FREEZELOCATION copies a board's tiles
 * into a named list entry; UNFREEZELOCATION moves them to a new board and drops the entry. The
 * dispose routines take the caller's pointer by reference and clear it before they free what hangs
 * from it. WRITEMAP and READMAP share the tile order of tile_at and the same line layout, so a
 * change to one needs the same change in the other.
 */
#include "world/board.h"

#include "core/ascii.h"
#include "core/errmsg.h"
#include "world/los.h"

#include <charconv>

namespace zk {

// A row's index is the terrain kind stored in tiles and written to map records. Inserting or
// reordering rows would change the meaning of existing records, so new kinds belong at the end,
// together with a larger NUMTERR.
const TERRDESC TERRMAN[NUMTERR + 1] = {
    {"Open Ground", 0, {1, 1, 1, 1}, 0, 0, 20, 11, true}, // 0: unused, as kind 1
    {"Open Ground", 0, {1, 1, 1, 1}, 0, 0, 20, 11, true},
    {"Light Forest", 50, {1, 0, 1, 1}, 2, 0, 5, 11, true},
    {"Heavy Forest", 100, {1, 0, 1, 1}, 3, 0, 10, 2, true},
    {"Water", 300, {1, 0, 1, 1}, 2, -1, 0, 0, false},
    {"Rubble", 25, {1, 1, 1, 1}, 0, 0, 0, 0, false},
    {"Pavement", -5, {1, 1, 1, 1}, 0, 0, 10, 11, false},
    {"Swamp", 50, {1, 1, 1, 1}, 0, 0, 0, 0, false},
    {"Hill", 0, {1, 1, 1, 1}, 0, 1, 32, 11, false},
    {"Hill", 0, {1, 1, 1, 1}, 0, 2, 35, 9, false},
    {"Hill", 0, {1, 1, 1, 1}, 0, 3, 39, 10, false},
    {"Rough Ground", 50, {1, 1, 1, 1}, 0, 0, 19, 5, false},
    {"Low Wall", -100, {1, 1, 1, 1}, 1, 1, 18, 40, true},
    {"Residential Wall", -100, {1, 1, 1, 1}, 1, 6, 26, 40, true},
    {"Stone Floor", 0, {1, 1, 1, 1}, 0, 0, 20, 11, false},
    {"Stone Wall", -100, {1, 1, 1, 1}, 1, 6, 26, 31, false},
    {"Floor", 0, {1, 1, 1, 1}, 0, 0, 20, 11, true},
    {"Dirt", 0, {1, 1, 1, 1}, 0, 0, 20, 11, false},
    {"Hospital Wall", -100, {1, 1, 1, 1}, 1, 6, 26, 40, false},
    {"Threshold", 0, {1, 1, 1, 1}, 0, 0, 15, 5, true},
    {"Blue Carpet", -3, {1, 1, 1, 1}, 0, 0, 7, 1, true},
    {"Deep Water", 300, {1, 0, 1, 1}, 2, -2, 0, 0, false},
    {"Very Deep Water", 300, {1, 0, 1, 1}, 2, -3, 0, 0, false},
    {"Wall", -100, {1, 1, 1, 1}, 1, 6, 30, 40, true},
    {"Gold Wall", -100, {1, 1, 1, 1}, 1, 6, 24, 40, false},
    {"Red Carpet", -3, {1, 1, 1, 1}, 0, 0, 7, 1, true},
    {"Wooden Floor", -5, {1, 1, 1, 1}, 0, 0, 7, 11, true},
    {"Wooden Wall", -100, {1, 1, 1, 1}, 1, 6, 20, 11, true},
    {"Tile Floor", -5, {1, 1, 1, 1}, 0, 0, 9, 11, false},
    {"Steel Wall", -100, {1, 1, 1, 1}, 1, 6, 50, 40, false},
    {"Marble Floor", -5, {1, 1, 1, 1}, 0, 0, 9, 11, false},
    {"Earth Wall", -100, {1, 1, 1, 1}, 1, 6, 20, 17, false},
    {"Commercial Wall", -100, {1, 1, 1, 1}, 1, 6, 20, 40, true},
    {"Fortress Wall", -100, {1, 1, 1, 1}, 1, 6, 42, 40, false},
    {"Stainless Steel Wall", -100, {1, 1, 1, 1}, 1, 6, 50, 40, false},
    {"Industrial Wall", -100, {1, 1, 1, 1}, 1, 6, 50, 40, false},
    {"Neon Wall", -100, {1, 1, 1, 1}, 1, 6, 20, 40, true},
    {"Restaurant Wall", -100, {1, 1, 1, 1}, 1, 6, 20, 40, true},
    {"Garage Wall", -100, {1, 1, 1, 1}, 1, 6, 20, 40, false},
    {"Sand", 0, {1, 1, 1, 1}, 0, 0, 20, 11, false},
    {"Wreckage", 100, {1, 0, 1, 1}, 3, 0, 14, 5, true},
    {"Organic Floor", 0, {1, 1, 1, 1}, 0, 0, 0, 0, false},
    {"Organic Wall", -100, {1, 1, 1, 1}, 1, 6, 30, 41, false},
};

const TERRDESC& terrain(int kind) {
    return TERRMAN[kind >= 1 && kind <= NUMTERR ? kind : 1];
}

namespace {

constexpr int TILES = XMAX * YMAX;
const char* const MAP_RECORD_HEADER = "*** Zonderak Location Record ***";

// An address with every bit set: not null, and no real object. The dispose routines write it into
// pointer fields just before the delete, so it must not be followed.
template <typename T> T* freed_pointer() {
    return reinterpret_cast<T*>(~uintptr_t{0});
}

// Tile number 0..2499 in scan order (X fastest) to its tile.
TILE& tile_at(LOCATION& map, int n) {
    // Tile 0 is (1,1), 49 is (50,1), 50 is (1,2) and 2499 is (50,50).
    return map(n % XMAX + 1, n / XMAX + 1);
}
const TILE& tile_at(const LOCATION& map, int n) {
    return map(n % XMAX + 1, n / XMAX + 1);
}

// Reads the next line as a decimal number. False at the end of the record; a line
// that is not a whole number reads as 0 and marks the record as repaired.
bool read_number(TextReader& in, long& value, bool& repaired) {
    std::string line;
    if (!in.next(line)) return false;
    size_t a = 0, b = line.size();
    while (a < b && (line[a] == ' ' || line[a] == '\t'))
        ++a;
    while (b > a && (line[b - 1] == ' ' || line[b - 1] == '\t'))
        --b;
    const char* first = line.data() + a;
    const char* last = line.data() + b;
    // std::from_chars does not accept a leading plus sign, so it is stepped over by hand.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    // Comparing end with last also rejects a number with something after it: "12a" parses as 12
    // but stops at the letter, so it counts as 0 and a repair. An empty line fails in the same
    // way.
    if (ec != std::errc() || end != last) {
        value = 0;
        repaired = true;
    }
    return true;
}

// Frees one entry without unlinking it. NEXT is overwritten here, so a caller has to read or
// relink it beforehand.
void free_frozen(FROZENLOCATION* f, const char* label) {
    CHECKANDNIL_POINTER(label, f, true);
    TRACE_MEMORYLEAK(label, f);
    if (!f->NAME.empty()) f->NAME[0] = '@';
    f->NEXT = freed_pointer<FROZENLOCATION>();
    delete f;
}

} // namespace

uint64_t next_board_identity() {
    // The first identity handed out is 1, which leaves 0 free to mean no board.
    static uint64_t last = 0;
    return ++last;
}

void locale_init() {
    invalidate_shadow_map();
}

GAMEBOARD* NEWMAP() {
    GAMEBOARD* b = new GAMEBOARD;
    TRACE_MEMORYLEAK("NewMap() New", b);
    return b;
}

void DISPOSEMAP(GAMEBOARD*& board) {
    GAMEBOARD* b = board;
    board = nullptr;
    if (!b) return;
    // The board owns its gears, scene and triggers. A scene that belongs to something else has to
    // be detached before this call, as DISPOSECAMPAIGN does.
    DISPOSEGEAR(b->MEKS);
    DISPOSEGEAR(b->SCENE);
    DISPOSESATT(b->TRIG);
    CHECKANDNIL_POINTER("DisposeMap()", b, false);
    TRACE_MEMORYLEAK("DisposeMap() Dispose", b);
    b->COMTIME = -32767;
    b->SCALE = -32767;
    b->RETURNCODE = -32767;
    b->SCENE = freed_pointer<GEAR>();
    b->TRIG = freed_pointer<SATT>();
    b->MEKS = freed_pointer<GEAR>();
    delete b;
}

CAMPAIGN* NEWCAMPAIGN() {
    CAMPAIGN* c = new CAMPAIGN;
    TRACE_MEMORYLEAK("NewCampaign() New", c);
    return c;
}

void DISPOSECAMPAIGN(CAMPAIGN*& campaign) {
    CAMPAIGN* c = campaign;
    campaign = nullptr;
    if (!c) return; // nil is refused quietly rather than crashing
    // A board's scene from the adventure goes with the adventure, not twice.
    if (c->GB && c->GB->SCENE && c->SOURCE && FINDROOT(c->GB->SCENE) == c->SOURCE)
        c->GB->SCENE = nullptr;
    // The scene test above has to come before this line, since FINDROOT must climb gears that are
    // still alive. A scene with a root of its own stays attached and is freed with the board.
    DISPOSEGEAR(c->SOURCE);
    DISPOSEMAP(c->GB);
    DISPOSEFROZENLOCATION(c->MAPS);
    CHECKANDNIL_POINTER("DisposeCampaign()", c, true);
    TRACE_MEMORYLEAK("DisposeCampaign() Dispose", c);
    c->COMTIME = -32767;
    c->GB = freed_pointer<GAMEBOARD>();
    c->MAPS = freed_pointer<FROZENLOCATION>();
    c->SOURCE = freed_pointer<GEAR>();
    delete c;
}

FROZENLOCATION* CREATEFROZENLOCATION(FROZENLOCATION*& list) {
    FROZENLOCATION* f = new FROZENLOCATION;
    TRACE_MEMORYLEAK("CreateFrozenLocation() New", f);
    // New entries go to the head of the list, so a search meets the newest first.
    f->NEXT = list;
    list = f;
    return f;
}

void DISPOSEFROZENLOCATION(FROZENLOCATION*& list) {
    FROZENLOCATION* f = list;
    list = nullptr;
    while (f) {
        FROZENLOCATION* next = f->NEXT;
        free_frozen(f, "DisposeFrozenLocation() Dispose");
        f = next;
    }
}

void REMOVEFROZENLOCATION(FROZENLOCATION*& list, FROZENLOCATION* link) {
    // The walk holds the address of the link that leads to each entry, so removing the head needs
    // no special case.
    FROZENLOCATION** at = &list;
    while (*at && *at != link)
        at = &(*at)->NEXT;
    // A null link, or one that is not in this list, is reported; the list stays as it was and
    // nothing is freed.
    if (!*at || !link) {
        ERRORMESSAGE_FORK("ERROR- RemoveFrozenLocation asked to remove a link that doesnt exist.");
        return;
    }
    *at = link->NEXT;
    free_frozen(link, "RemoveFrozenLocation() Dispose");
}

FROZENLOCATION* FINDFROZENLOCATION(const std::string& name, FROZENLOCATION* list) {
    for (FROZENLOCATION* f = list; f; f = f->NEXT)
        if (equal_nocase(f->NAME, name)) return f;
    return nullptr;
}

void FREEZELOCATION(const std::string& name, const GAMEBOARD* board, FROZENLOCATION*& list) {
    if (!board) return;
    // An entry already found under this name is removed first, so freezing again replaces the old
    // map. Only tiles are kept: gears, scene, triggers, scale and clock are not.
    if (FROZENLOCATION* old = FINDFROZENLOCATION(name, list)) REMOVEFROZENLOCATION(list, old);
    FROZENLOCATION* f = CREATEFROZENLOCATION(list);
    f->NAME = name.substr(0, 255);
    f->MAP = board->MAP;
}

GAMEBOARD* UNFREEZELOCATION(const std::string& name, FROZENLOCATION*& list) {
    FROZENLOCATION* f = FINDFROZENLOCATION(name, list);
    if (!f) return nullptr;
    GAMEBOARD* b = NEWMAP();
    // The tiles are copied out before the entry is freed below. Everything else on the new board
    // has its default value, and the board now belongs to the caller.
    b->MAP = f->MAP;
    REMOVEFROZENLOCATION(list, f);
    return b;
}

bool ONTHEMAP(int X, int Y) {
    return X >= 1 && X <= XMAX && Y >= 1 && Y <= YMAX;
}

POINT GEARCURRENTLOCATION(const GEAR* gear) {
    POINT p;
    // A null or dead gear reports (-1,-1), which ONTHEMAP rejects, so callers can test the
    // position instead of the gear.
    p.X = p.Y = -1;
    if (!is_live(gear)) return p;
    // Parts carry no position of their own that counts here; the climb ends at the gear without a
    // parent, where the location is kept.
    const GEAR* root = gear;
    while (root->PARENT)
        root = root->PARENT;
    if (!is_live(root)) return p;
    // Coordinates outside 16 bits are off the map anyway.
    auto coord = [](int32_t v) { return static_cast<int16_t>(v < -1 || v > 32767 ? -1 : v); };
    // Narrowing without the check could put a stray gear on the board: 65546 would wrap to 10. It
    // becomes -1 instead.
    p.X = coord(NATTVALUE(root->NA, NAG_LOCATION, NAS_X));
    p.Y = coord(NATTVALUE(root->NA, NAG_LOCATION, NAS_Y));
    return p;
}

bool ONTHEMAP(const GEAR* gear) {
    POINT p = GEARCURRENTLOCATION(gear);
    return ONTHEMAP(p.X, p.Y);
}

void NEXTPOINT(POINT& point) {
    ++point.X;
    // Y has no limit here: after (50,50) comes (1,51), off the map, which a scan can use as its
    // end.
    if (point.X > XMAX) {
        point.X = 1;
        ++point.Y;
    }
}

POINT FINDTHISTERRAIN(const GAMEBOARD* board, int kind) {
    POINT p;
    if (!board) return p;
    // The scan does not stop at a match, so the last one wins: the largest X, then the largest Y.
    // With matches at (3,40) and (7,2) the answer is (7,2). Without a match the point stays (0,0),
    // off the map.
    for (int x = 1; x <= XMAX; ++x)
        for (int y = 1; y <= YMAX; ++y)
            if (board->MAP(x, y).TERR == kind) {
                p.X = static_cast<int16_t>(x);
                p.Y = static_cast<int16_t>(y);
            }
    return p;
}

void WRITEMAP(const LOCATION& map, TextWriter& out) {
    out.line(MAP_RECORD_HEADER);
    out.line(std::to_string(XMAX));
    out.line(std::to_string(YMAX));
    // Terrain goes out as pairs of lines, run length then kind. A board that is all open ground
    // needs just 2500 and 1.
    for (int n = 0; n < TILES;) {
        int kind = tile_at(map, n).TERR;
        int run = 0;
        while (n < TILES && tile_at(map, n).TERR == kind)
            ++n, ++run;
        // Kinds are kept legal on the way out too, so no file we write needs repair.
        out.line(std::to_string(run));
        out.line(std::to_string(kind >= 1 && kind <= NUMTERR ? kind : 1));
    }
    out.line("***");
    // Visibility needs run lengths only, because the runs alternate, starting with unseen. If the
    // first ten tiles are seen and the rest are not, the lines are 0, 10 and 2490; the leading 0
    // keeps the alternation in step.
    bool seen = false;
    for (int n = 0; n < TILES;) {
        int run = 0;
        while (n < TILES && tile_at(map, n).VISIBLE == seen)
            ++n, ++run;
        out.line(std::to_string(run));
        seen = !seen;
    }
}

LOCATION READMAP(TextReader& in, bool* repaired_out) {
    LOCATION map;
    bool repaired = false;
    std::string skip;
    // Passes over the header and the two size lines. The sizes are not compared with XMAX and
    // YMAX; the tile count below is fixed.
    for (int i = 0; i < 3; ++i)
        in.next(skip);

    int filled = 0;
    long run = 0, kind = 0;
    while (filled < TILES) {
        if (!read_number(in, run, repaired) || !read_number(in, kind, repaired)) {
            // When the record ends early, the remaining tiles keep their defaults, open ground and
            // unseen, which is how the map is complete even then.
            repaired = true;
            break;
        }
        if (kind < 1 || kind > NUMTERR) {
            kind = 1;
            repaired = true;
        }
        // Trimming the run keeps the fill inside the board: with 2490 tiles filled, a run of 30 is
        // cut to 10.
        if (run > TILES - filled) {
            run = TILES - filled;
            repaired = true;
        }
        for (long i = 0; i < run; ++i)
            tile_at(map, filled++).TERR = static_cast<int16_t>(kind);
    }

    // Skips the line of asterisks between terrain and visibility.
    in.next(skip);
    filled = 0;
    bool seen = false;
    while (filled < TILES) {
        if (!read_number(in, run, repaired)) {
            repaired = true;
            break;
        }
        if (run > TILES - filled) {
            run = TILES - filled;
            repaired = true;
        }
        for (long i = 0; i < run; ++i)
            tile_at(map, filled++).VISIBLE = seen;
        // The flip happens after a run of 0 too, as WRITEMAP relies on when the first tile is
        // seen.
        seen = !seen;
    }
    // Written on success as well, so the caller need not preset it.
    if (repaired_out) *repaired_out = repaired;
    return map;
}

} // namespace zk
