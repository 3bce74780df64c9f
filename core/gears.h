// The gear: the one record type of the game world, its two attribute lists,
// the tree operations, mark-and-purge disposal and the watched-pointer registry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zk {

// World objects are GEAR records joined by raw pointers: NEXT runs along a chain, SUBCOM, INVCOM
// and PARENT tie chains into a tree, and SA and NA head the attribute lists. Functions that may
// replace the head of a chain or list take a reference to the pointer; those taking a plain
// pointer cannot change the caller's variable. The inline GEAR overloads test for nil, then
// forward to the list versions with the gear's own head. Disposal works through special values of
// G, which is_live tests.
constexpr int NUMGEARSTATS = 8;

// Statistics are indexed 1 to NUMGEARSTATS; an index outside that range reads 0
// and writes nowhere, because saved and scripted gears give unchecked indexes.
struct GearStats {
    // Stored from 0 while callers count from 1: statistic 1 is v[0] and statistic 8 is v[7].
    int16_t v[NUMGEARSTATS] = {};
    // Chosen for any non-const GearStats, even when the caller only reads. All bad indexes of one
    // object share the same scratch cell, so a reference obtained this way must not be kept.
    int16_t& operator[](int i) {
        if (i >= 1 && i <= NUMGEARSTATS) return v[i - 1];
        // Cleared on each bad access, or an earlier stray write would show up: after STAT[9] = 5,
        // reading STAT[9] must still give 0.
        scratch = 0;
        return scratch;
    }
    // Returns by value, so a const gear needs no scratch cell and a bad index leaves the object
    // untouched.
    int16_t operator[](int i) const { return (i >= 1 && i <= NUMGEARSTATS) ? v[i - 1] : 0; }

  private:
    int16_t scratch = 0;
};

struct SATT {
    std::string INFO;
    SATT* NEXT = nullptr;
};

struct NATT {
    int16_t G = 0;
    int16_t S = 0;
    int32_t V = 0;
    NATT* NEXT = nullptr;
};

// There is no destructor, and copying a GEAR copies only the pointers, so both copies then share
// the same lists and children. A default record has G equal to GG_MECHA and therefore counts as
// live.
struct GEAR {
    int16_t G = 0;
    int16_t S = 0;
    int16_t V = 0;
    int16_t SCALE = 0;
    GearStats STAT;
    SATT* SA = nullptr;
    NATT* NA = nullptr;
    GEAR* NEXT = nullptr;
    GEAR* SUBCOM = nullptr;
    GEAR* INVCOM = nullptr;
    GEAR* PARENT = nullptr;
};

using GearPtr = GEAR*;
using SAttPtr = SATT*;
using NAttPtr = NATT*;

// General kinds.
constexpr int16_t GG_DISPOSEGEAR = -32767;
constexpr int16_t GG_STORY = -10;
constexpr int16_t GG_PLOT = -9;
constexpr int16_t GG_MAPFEATURE = -8;
constexpr int16_t GG_ADVENTURE = -7;
constexpr int16_t GG_FACTION = -6;
constexpr int16_t GG_PERSONA = -5;
constexpr int16_t GG_TEAM = -4;
constexpr int16_t GG_SCENE = -3;
constexpr int16_t GG_UNIT = -2;
// Lies above GG_DISPOSEGEAR, so is_live still accepts a gear of this kind; code that must skip it
// has to test for it separately.
constexpr int16_t GG_ABSOLUTELYNOTHING = -1;
constexpr int16_t GG_MECHA = 0;
constexpr int16_t GG_MODULE = 1;
constexpr int16_t GG_CHARACTER = 2;
constexpr int16_t GG_COCKPIT = 3;
constexpr int16_t GG_WEAPON = 4;
constexpr int16_t GG_AMMO = 5;
constexpr int16_t GG_MOVESYS = 6;
constexpr int16_t GG_HOLDER = 7;
constexpr int16_t GG_SENSOR = 8;
constexpr int16_t GG_SUPPORT = 9;
constexpr int16_t GG_SHIELD = 10;
constexpr int16_t GG_EXARMOR = 11;
constexpr int16_t GG_SWAG = 12;
constexpr int16_t GG_PROP = 13;
constexpr int16_t GG_ELECTRONICS = 14;
constexpr int16_t GG_METATERRAIN = 15;
constexpr int16_t GG_USABLE = 16;
constexpr int16_t GG_REPAIRFUEL = 17;
constexpr int16_t GG_CONSUMABLE = 18;
constexpr int16_t GG_MODIFIER = 19;
constexpr int16_t GG_WEAPONADDON = 20;

constexpr int16_t NAG_DISPOSENA = -32767;
constexpr int16_t NAS_DISPOSENA = -32767;

constexpr int16_t NAG_GEAROPS = 2;
constexpr int16_t NAS_MATERIAL = 0;
constexpr int16_t NAS_MASSADJUST = 1;
constexpr int16_t NAS_DOMINATIONTARGET = 2;
constexpr int16_t NAS_EVOLVEAT = 3;
constexpr int16_t NAS_FUDGE = 4;
// Also what NATTVALUE yields for a nil gear, so a nil gear reads as metal.
constexpr int NAV_METAL = 0;
constexpr int NAV_MEAT = 1;
constexpr int NAV_BIOTECH = 2;
// The highest material number, not the count: three materials are numbered 0 to 2, hence the + 1
// in the table size below.
constexpr int NUMMATERIAL = 2;
// Indexed by the NAV_ values, giving false for metal and true for meat and biotech. A plain array
// checks nothing, so a number taken from a gear must be known to lie in 0 to 2 first.
constexpr bool MAT_REGENERATE[NUMMATERIAL + 1] = {false, true, true};

constexpr int16_t NAG_NARRATIVE = 7;
// NAS_ numbers repeat between groups: 0 is also NAS_MATERIAL, NAS_PRIMARYFRAME and NAS_DEFATOP.
// Only the pair with its NAG_ number identifies an attribute.
constexpr int16_t NAS_NID = 0;
constexpr int16_t NAS_MAXCID = 3;
constexpr int16_t NAS_MAXNID = 4;
constexpr int16_t NAS_XRMYSTERY = 10;
constexpr int16_t NAS_XRENEMY = 11;
constexpr int16_t NAS_XRBADTHING = 12;
constexpr int16_t NAS_LOCKEDDOORCHANCE = 101;
constexpr int16_t NAS_SECRETDOORCHANCE = 102;
constexpr int16_t NAS_VICTIMSRECOVERED = 201;

constexpr int16_t NAG_DISPLAY = 13;
constexpr int16_t NAS_PRIMARYFRAME = 0;
constexpr int16_t NAG_PREFRENCES = 15;
constexpr int16_t NAS_DEFATOP = 0;

constexpr int MASSPERMV = 15;
constexpr int32_t V_MAX = 2147483647;
// Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that literal
// would bring in a wider type.
constexpr int32_t V_MIN = -2147483647 - 1;

// A gear is live when it is not nil and G is above the disposal mark.
inline bool is_live(const GEAR* g) {
    // The nil test must come first, since it guards the read of G. A G of -32767 or -32768 is not
    // live, while -32766 is.
    return g != nullptr && g->G > GG_DISPOSEGEAR;
}

// ---- String attributes and text lists -------------------------------------------------
std::string RETRIEVEASTRING(const std::string& line);
SATT* CREATESATT(SATT*& list);
SATT* STORESATT(SATT*& list, const std::string& line);
SATT* LASTSATT(SATT* list);
bool LABELSMATCH(const std::string& line, const std::string& label);
SATT* FINDSATT(SATT* list, const std::string& label);
std::string SATTVALUE(SATT* list, const std::string& label);
std::string GEARSATTVALUE(const GEAR* gear, const std::string& label);
int16_t SATTVALUETOINT(SATT* list, const std::string& label);
SATT* SETSATT(SATT*& list, const std::string& line);
SATT* ADDSATT(SATT*& list, const std::string& label, const std::string& value);
// The list comes by value, so this call has no way to move the caller's head, unlike PURGESATT,
// which takes it by reference.
void REMOVESATT(SATT* list, SATT* node);
void PURGESATT(SATT*& list);
void DISPOSESATT(SATT*& list);
int16_t NUMSATTS(SATT* list);
SATT* RETRIEVESATT(SATT* list, int N);
SATT* SELECTRNDXSATT(SATT* list);
SATT* SELECTRANDOMSATT(SATT* list);
int16_t NUMHEADMATCHES(const std::string& head, SATT* list);
SATT* FINDHEADMATCH(const std::string& head, SATT* list, int N);
bool STRINGINLIST(const std::string& text, SATT* list);
SATT* CLONESATT(SATT* list);

// ---- Numeric attributes ---------------------------------------------------------------
NATT* CREATENATT(NATT*& list);
NATT* FINDNATT(NATT* list, int G, int S);
int32_t NATTVALUE(NATT* list, int G, int S);
// V is 64 bits wide although NATT holds 32, so a sum beyond V_MAX arrives intact, provided the
// caller widens before adding.
NATT* SETNATT(NATT*& list, int G, int S, int64_t V);
NATT* ADDNATT(NATT*& list, int G, int S, int64_t V);
void REMOVENATT(NATT* list, NATT* node);
void PURGENATT(NATT*& list);
void DISPOSENATT(NATT*& list);
void STRIPNATT(GEAR* gear, int G);

// Null-safe shorthands for a gear's own lists.
inline int32_t NATTVALUE(const GEAR* gear, int G, int S) {
    // The result 0 does not tell a nil gear from a stored 0. A bare nullptr argument is ambiguous
    // between this overload and the NATT one, so it needs a typed pointer.
    return gear ? NATTVALUE(gear->NA, G, S) : 0;
}
inline void SETNATT(GEAR* gear, int G, int S, int64_t V) {
    // Passes NA itself, not a copy, so that a new head lands in the gear. A nil gear is skipped
    // silently and the node pointer is dropped; call the list version when the node is needed.
    if (gear) SETNATT(gear->NA, G, S, V);
}
inline void ADDNATT(GEAR* gear, int G, int S, int64_t V) {
    if (gear) ADDNATT(gear->NA, G, S, V);
}
inline void SETSATT(GEAR* gear, const std::string& line) {
    if (gear) SETSATT(gear->SA, line);
}

// ---- Watched pointers -----------------------------------------------------------------
void ATTACH_SMARTPOINTER_RAW(const std::string& label, void** address);
template <typename T> void ATTACH_SMARTPOINTER(const std::string& label, T** address) {
    // Expects the address of the pointer variable, not the gear it points to. The cast lets one
    // registry serve variables of every pointer type.
    ATTACH_SMARTPOINTER_RAW(label, reinterpret_cast<void**>(address));
}
// Removes every registry entry for a variable that is going away (a test fixture's local).
void DETACH_SMARTPOINTER(void* address);
bool CHECKANDNIL_POINTER(const std::string& label, const void* P, bool error_mode);
void TRACE_MEMORYLEAK(const std::string& message, const void* pointer);
void PURGE();
std::string pointer_hex(const void* p); // 16 upper-case hexadecimal digits

// Debug switches of the registry and the memory trace (configuration keys of the same names).
extern bool DEBUG_MEMORYLEAK;
extern bool DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_NEWGEAR;
extern bool DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_DISPOSEGEAR;
extern bool DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_PURGE_GG_ABSOLUTELYNOTHING;
extern bool DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_MARK_GG_DISPOSEGEAR;
extern bool DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_PURGE_GG_DISPOSEGEAR;

// ---- Gear tree --------------------------------------------------------------------------
GEAR* NEWGEAR(GEAR* parent);
GEAR* LASTGEAR(GEAR* chain);
void APPENDGEAR(GEAR*& chain, GEAR* gear);
GEAR* ADDGEAR(GEAR*& chain, GEAR* parent);
void INSERTSUBCOM(GEAR* parent, GEAR* member);
void INSERTINVCOM(GEAR* parent, GEAR* member);
void DELINKGEAR(GEAR*& chain, GEAR* member);
void REMOVEGEAR(GEAR*& chain, GEAR* member);
void DISPOSEGEAR(GEAR*& chain);
GEAR* CLONEGEAR(const GEAR* gear);
int16_t NUMSIBLINGGEARS(GEAR* chain);
GEAR* RETRIEVEGEARSIB(GEAR* chain, int32_t N);
GEAR* SELECTRNDXGEAR(GEAR* chain);
GEAR* SELECTRANDOMGEAR(GEAR* chain);
// A gear of the chain picked uniformly among those that pass FITS; nil when none does.
GEAR* random_gear_where(GEAR* chain, const std::function<bool(GEAR*)>& fits);
GEAR* FINDROOT(GEAR* gear);
bool ISFOUNDALONGTRACK(GEAR* chain, const GEAR* gear);
bool ISSUBCOM(const GEAR* gear);
bool ISINVCOM(const GEAR* gear);
void RESCALE(GEAR* gear, int scale);
void MARK_GG_ABSOLUTELYNOTHING(GEAR* gear);
void PURGE_GG_ABSOLUTELYNOTHING(GEAR*& chain);
void MARK_GG_DISPOSEGEAR(GEAR* gear);
void MARK_GG_DISPOSEGEAR_WITHNEXT(GEAR* chain);
// Takes the chain by reference, since the head itself may be a marked gear. Between marking and
// purging, code that walks a chain should use is_live to pass over marked gears.
void PURGE_GG_DISPOSEGEAR(GEAR*& chain);
void PURGE_ATT(GEAR* chain);

// Module start-up and finalization of the gear module and the registry.
void gears_init();
void gears_fini();

} // namespace zk
