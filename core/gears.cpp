/*
 * Manages trees of GEAR records, each with a list of text attributes (SA), a list of numeric ones
 * (NA) and two child chains, SUBCOM and INVCOM. Removal often takes two steps: a mark leaves the
 * record linked so that walks in progress stay valid, and a later purge unlinks and frees it. A
 * registry of watched pointer variables ties this together: creating, marking and freeing records
 * go through CHECKANDNIL_POINTER, which nulls variables that hold the address concerned. Chains
 * own their records, while PARENT only points back.
 */
#include "core/gears.h"

#include "core/ascii.h"
#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/random.h"

#include <cstdio>

namespace zk {

// Takes effect in debug builds only, because TRACE_MEMORYLEAK checks the build first.
bool DEBUG_MEMORYLEAK = true;
// When set in a debug build, this switch and the four after it make the named operation leave
// watched pointers as they are; registry_skipped ignores them in other builds.
bool DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_NEWGEAR = false;
bool DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_DISPOSEGEAR = false;
bool DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_PURGE_GG_ABSOLUTELYNOTHING = false;
bool DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_MARK_GG_DISPOSEGEAR = false;
bool DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_PURGE_GG_DISPOSEGEAR = false;

namespace {

constexpr size_t MAX_LINE = 255;

// Pointer fields of freed records are overwritten with this, so a stale pointer
// reads obviously wrong values instead of plausible ones.
template <typename T> T* freed_pointer() {
    return reinterpret_cast<T*>(~uintptr_t{0});
}

std::string upcase(std::string s) {
    for (char& c : s)
        c = ascii_upper(c);
    return s;
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// First blank-delimited word of a line (the label of a string attribute).
std::string first_word(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && blank(s[i]))
        ++i;
    size_t j = i;
    while (j < s.size() && !blank(s[j]))
        ++j;
    return s.substr(i, j - i);
}

// The decimal number at the start of a text, 0 when there is none; saturates.
int64_t leading_number(const std::string& s) {
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    int64_t v = 0;
    bool any = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        any = true;
        // Further digits are dropped once the value reaches 100000000000, so it stays below 10^12
        // and cannot overflow, yet is still far outside the ranges callers accept.
        if (v < 100000000000LL) v = v * 10 + (s[i] - '0');
        ++i;
    }
    // The digits must run to the very end of the text: "12" gives 12, but "12a", "12 " and a lone
    // "-" give 0.
    if (!any || i != s.size()) return 0;
    return neg ? -v : v;
}

bool debug_switches_active() {
    return is_debug_build();
}

bool registry_skipped(bool debug_switch) {
    return debug_switches_active() && debug_switch;
}

// Empty lines and lines starting with "@" are passed over when attributes are counted or picked by
// number.
bool live_line(const SATT* s) {
    return !s->INFO.empty() && s->INFO[0] != '@';
}

int32_t clamp32(int64_t v) {
    if (v > V_MAX) return V_MAX;
    if (v < V_MIN) return V_MIN;
    return static_cast<int32_t>(v);
}

// Holds the address of somebody else's pointer variable, so that the variable can be nulled from
// here. The entry does not own the variable or the record it points to.
struct WatchEntry {
    void** target;
    std::string label;
    WatchEntry* next;
};
WatchEntry* g_registry = nullptr;

// Watched pointers are cleared before the delete, while the address still belongs to this record.
// Error mode is on, so a variable still holding a freed attribute is reported in release builds as
// well.
void free_satt(SATT* node, const char* label) {
    TRACE_MEMORYLEAK(label, node);
    CHECKANDNIL_POINTER(label, node, true);
    node->INFO = '@';
    node->NEXT = freed_pointer<SATT>();
    delete node;
}

void free_natt(NATT* node, const char* label) {
    TRACE_MEMORYLEAK(label, node);
    CHECKANDNIL_POINTER(label, node, true);
    node->G = node->S = -32768;
    node->V = -32768;
    node->NEXT = freed_pointer<NATT>();
    delete node;
}

// STAT is used from index 1 to NUMGEARSTATS, here and in copy_gear_fields.
void write_gear_sentinels(GEAR* g) {
    g->G = g->S = g->V = g->SCALE = -32768;
    for (int i = 1; i <= NUMGEARSTATS; ++i)
        g->STAT[i] = -32768;
    g->SA = freed_pointer<SATT>();
    g->NA = freed_pointer<NATT>();
    g->NEXT = g->SUBCOM = g->INVCOM = g->PARENT = freed_pointer<GEAR>();
}

// Copies one gear's own fields and attributes into another (not its links).
void copy_gear_fields(const GEAR* src, GEAR* dst) {
    dst->G = src->G;
    dst->S = src->S;
    dst->V = src->V;
    dst->SCALE = src->SCALE;
    for (int i = 1; i <= NUMGEARSTATS; ++i)
        dst->STAT[i] = src->STAT[i];
    // SETNATT puts new entries at the head, so the copy lists them in reverse order, and entries
    // with value 0 are not carried over.
    for (const NATT* n = src->NA; n; n = n->NEXT)
        SETNATT(dst->NA, n->G, n->S, n->V);
    // Overwrites SA without freeing it, so dst must be a freshly made gear.
    dst->SA = CLONESATT(src->SA);
}

// Copies a whole sibling chain, and below each copy both child chains, with PARENT set to the copy
// and not to the source. If memory runs out, the chain ends early and what was copied so far
// stays.
void clone_chain_into(const GEAR* src_chain, GEAR*& dst_chain, GEAR* parent) {
    for (const GEAR* s = src_chain; s; s = s->NEXT) {
        GEAR* copy = ADDGEAR(dst_chain, parent);
        if (!copy) return;
        copy_gear_fields(s, copy);
        clone_chain_into(s->SUBCOM, copy->SUBCOM, copy);
        clone_chain_into(s->INVCOM, copy->INVCOM, copy);
    }
}

// Counts from 1 and passes over gears that are not live; a number below 1 or beyond the last live
// gear gives null.
GEAR* nth_live_gear(GEAR* chain, int32_t n) {
    if (n < 1) return nullptr;
    for (GEAR* g = chain; g; g = g->NEXT) {
        if (is_live(g) && --n == 0) return g;
    }
    return nullptr;
}

// Removes from a chain, and from every chain below it, the gears the test selects.
template <typename Pred>
void purge_marked(GEAR*& chain, Pred marked, const char* label, bool error_mode, bool skip_registry,
                  bool purge_attributes) {
    GEAR* g = chain;
    while (g) {
        // Read before the gear may be freed below, after which its NEXT holds a sentinel.
        GEAR* next = g->NEXT;
        purge_marked(g->SUBCOM, marked, label, error_mode, skip_registry, purge_attributes);
        purge_marked(g->INVCOM, marked, label, error_mode, skip_registry, purge_attributes);
        if (marked(g)) {
            // Done here so that the report carries the purge's own label; by the time DISPOSEGEAR
            // looks, the watched variables are already null. When this step is skipped,
            // DISPOSEGEAR still clears them unless its own switch is set too.
            if (!skip_registry) CHECKANDNIL_POINTER(label, g, error_mode);
            REMOVEGEAR(chain, g);
        } else if (purge_attributes) {
            PURGESATT(g->SA);
            PURGENATT(g->NA);
        }
        g = next;
    }
}

// Watched pointers are nulled at marking time, though the gear stays in its chain until
// PURGE_GG_DISPOSEGEAR. The mark runs down through both child chains, as nothing below a disposed
// gear survives it.
void mark_dispose_one(GEAR* g) {
    if (!registry_skipped(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_MARK_GG_DISPOSEGEAR))
        CHECKANDNIL_POINTER("Mark_GG_DisposeGear()", g, false);
    g->G = GG_DISPOSEGEAR;
    MARK_GG_DISPOSEGEAR_WITHNEXT(g->SUBCOM);
    MARK_GG_DISPOSEGEAR_WITHNEXT(g->INVCOM);
}

void mark_nothing_chain(GEAR* chain) {
    for (GEAR* g = chain; g; g = g->NEXT)
        MARK_GG_ABSOLUTELYNOTHING(g);
}

} // namespace

std::string pointer_hex(const void* p) {
    // Sixteen hexadecimal digits and the terminating zero.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
    return buf;
}

// ---- String attributes ----------------------------------------------------------------

std::string RETRIEVEASTRING(const std::string& line) {
    // "NAME <Bob>" gives "Bob". Without a ">" the rest of the line is taken, and a ">" that comes
    // before the first "<" gives an empty text.
    size_t lt = line.find('<');
    if (lt == std::string::npos) return "";
    size_t gt = line.find('>');
    if (gt == std::string::npos) return line.substr(lt + 1);
    if (gt < lt) return "";
    return line.substr(lt + 1, gt - lt - 1);
}

SATT* CREATESATT(SATT*& list) {
    SATT* node = new (std::nothrow) SATT;
    if (!node) return nullptr;
    TRACE_MEMORYLEAK("CreateSAtt() New", node);
    // The allocator can hand out an address again, so a watched variable that already equals the
    // new node must be left over from a freed record. It is nulled here before it could appear to
    // point at the new one.
    CHECKANDNIL_POINTER("CreateSAtt() New", node, true);
    if (!list)
        list = node;
    else
        LASTSATT(list)->NEXT = node;
    return node;
}

// Appends without looking at labels, so duplicates and lines without a value are allowed, unlike
// in SETSATT. Lines are cut to 255 bytes.
SATT* STORESATT(SATT*& list, const std::string& line) {
    SATT* node = CREATESATT(list);
    if (node) node->INFO = line.substr(0, MAX_LINE);
    return node;
}

SATT* LASTSATT(SATT* list) {
    if (!list) return nullptr;
    while (list->NEXT)
        list = list->NEXT;
    return list;
}

// Blanks are ignored on both sides and the label must end right at the "<". "Home Base <x>"
// matches "HOMEBASE", while "NAME1 <x>" does not match "NAME" because "1" stands where "<" is
// required.
bool LABELSMATCH(const std::string& line, const std::string& label) {
    if (line.empty() || label.empty()) return false;
    // Positions start before the first byte (-1); both advance together, skipping blanks.
    long lp = -1, bp = -1;
    const long ln = static_cast<long>(line.size()), bn = static_cast<long>(label.size());
    for (;;) {
        ++lp;
        ++bp;
        while (lp < ln && blank(line[lp]))
            ++lp;
        while (bp < bn && blank(label[bp]))
            ++bp;
        if (lp >= ln || bp >= bn) break;
        if (ascii_upper(line[lp]) != ascii_upper(label[bp])) break;
    }
    return bp >= bn && lp < ln && line[lp] == '<';
}

SATT* FINDSATT(SATT* list, const std::string& label) {
    const std::string up = upcase(label);
    for (SATT* s = list; s; s = s->NEXT)
        if (LABELSMATCH(s->INFO, up)) return s;
    return nullptr;
}

std::string SATTVALUE(SATT* list, const std::string& label) {
    SATT* s = FINDSATT(list, label);
    return s ? RETRIEVEASTRING(s->INFO) : std::string();
}

std::string GEARSATTVALUE(const GEAR* gear, const std::string& label) {
    return gear ? SATTVALUE(gear->SA, label) : std::string();
}

int16_t SATTVALUETOINT(SATT* list, const std::string& label) {
    // A value that is not a decimal integer in the 16-bit range reads as 0.
    int64_t v = leading_number(SATTVALUE(list, label));
    // Out-of-range values are not clamped: 70000 reads as 0, not as 32767.
    if (v < -32768 || v > 32767) return 0;
    return static_cast<int16_t>(v);
}

// Keeps one line per label: a line with a non-empty value replaces the first match in place or is
// appended, and one such as "NAME <>" removes it. After a removal the returned node is the marked
// one, which the next PURGESATT frees.
SATT* SETSATT(SATT*& list, const std::string& line) {
    SATT* node = FINDSATT(list, first_word(line));
    if (!RETRIEVEASTRING(line).empty()) {
        if (!node) node = CREATESATT(list);
        if (node) node->INFO = line.substr(0, MAX_LINE);
        return node;
    }
    if (node) REMOVESATT(list, node);
    return node;
}

// Takes one more than the highest number in use and does not fill gaps: with LOG1 and LOG3
// present, "LOG" gives "LOG4 <value>". A label with no number after it counts as 0. An empty value
// adds nothing, since SETSATT treats it as a removal.
SATT* ADDSATT(SATT*& list, const std::string& label, const std::string& value) {
    const std::string up = upcase(label);
    int64_t number = 1;
    for (SATT* s = list; s; s = s->NEXT) {
        const std::string word = upcase(first_word(s->INFO));
        if (word.compare(0, up.size(), up) != 0) continue;
        int64_t n = leading_number(word.substr(up.size()));
        if (n >= number) number = n + 1;
    }
    return SETSATT(list, up + std::to_string(number) + " <" + value + ">");
}

// Only marks the node and leaves NEXT intact, so a loop standing on it can go on; PURGESATT does
// the unlinking.
void REMOVESATT(SATT* /*list*/, SATT* node) {
    if (node) node->INFO = '@';
}

void PURGESATT(SATT*& list) {
    // Points at the link that leads to the current node, so removing the head needs no special
    // case. After a removal the link stays put, because it already leads to the next node.
    SATT** link = &list;
    while (*link) {
        SATT* s = *link;
        if (s->INFO == "@") {
            *link = s->NEXT;
            free_satt(s, "PurgeSAtt() Dispose");
        } else {
            link = &s->NEXT;
        }
    }
}

void DISPOSESATT(SATT*& list) {
    SATT* s = list;
    // Cleared first, so the caller's variable no longer refers to nodes while they are being
    // freed.
    list = nullptr;
    while (s) {
        SATT* next = s->NEXT;
        free_satt(s, "DisposeSAtt() Dispose");
        s = next;
    }
}

int16_t NUMSATTS(SATT* list) {
    int n = 0;
    for (SATT* s = list; s; s = s->NEXT)
        if (live_line(s) && n < 32767) ++n;
    return static_cast<int16_t>(n);
}

SATT* RETRIEVESATT(SATT* list, int N) {
    if (N < 1) return nullptr;
    for (SATT* s = list; s; s = s->NEXT)
        if (live_line(s) && --N == 0) return s;
    return nullptr;
}

SATT* SELECTRNDXSATT(SATT* list) {
    int n = NUMSATTS(list);
    // With no live line the list itself comes back: null for an empty list, otherwise its first
    // node even though that is not live. SELECTRANDOMSATT does the same.
    if (n < 1) return list;
    // RETRIEVESATT counts from 1, hence the added one.
    return RETRIEVESATT(list, RNDX(n) + 1);
}

SATT* SELECTRANDOMSATT(SATT* list) {
    int n = NUMSATTS(list);
    if (n < 1) return list;
    return RETRIEVESATT(list, Random(n) + 1);
}

// Compares only the start of the line, ignoring ASCII case, and does not filter removed lines, so
// an empty head counts the whole list. FINDHEADMATCH uses the same test, which keeps its numbering
// in step with this count.
int16_t NUMHEADMATCHES(const std::string& head, SATT* list) {
    const std::string up = upcase(head);
    int n = 0;
    for (SATT* s = list; s; s = s->NEXT)
        if (upcase(s->INFO.substr(0, up.size())) == up && n < 32767) ++n;
    return static_cast<int16_t>(n);
}

SATT* FINDHEADMATCH(const std::string& head, SATT* list, int N) {
    if (N < 1) return nullptr;
    const std::string up = upcase(head);
    for (SATT* s = list; s; s = s->NEXT)
        if (upcase(s->INFO.substr(0, up.size())) == up && --N == 0) return s;
    return nullptr;
}

bool STRINGINLIST(const std::string& text, SATT* list) {
    for (SATT* s = list; s; s = s->NEXT)
        if (s->INFO == text) return true;
    return false;
}

// Going through SETSATT makes this more than a plain copy: lines without a non-empty value,
// including those marked "@", are not copied, and lines sharing a label collapse into one that
// holds the last value.
SATT* CLONESATT(SATT* list) {
    SATT* copy = nullptr;
    for (SATT* s = list; s; s = s->NEXT)
        SETSATT(copy, s->INFO);
    return copy;
}

// ---- Numeric attributes ---------------------------------------------------------------

NATT* CREATENATT(NATT*& list) {
    NATT* node = new (std::nothrow) NATT;
    if (!node) return nullptr;
    TRACE_MEMORYLEAK("CreateNAtt() New", node);
    CHECKANDNIL_POINTER("CreateNAtt() New", node, true);
    // New entries go to the head, unlike text attributes, so the newest is found first.
    node->NEXT = list;
    list = node;
    return node;
}

NATT* FINDNATT(NATT* list, int G, int S) {
    for (NATT* n = list; n; n = n->NEXT)
        if (n->G == G && n->S == S) return n;
    return nullptr;
}

// Goes through the whole list and keeps the last match, while FINDNATT stops at the first. The two
// agree as long as a G and S pair occurs once, which SETNATT and ADDNATT maintain by searching
// before they create.
int32_t NATTVALUE(NATT* list, int G, int S) {
    int32_t v = 0;
    for (NATT* n = list; n; n = n->NEXT)
        if (n->G == G && n->S == S) v = n->V;
    return v;
}

// Zero is stored as absence: setting 0 on a missing pair creates nothing and returns null, and
// setting it on an existing one marks that entry for PURGENATT. NATTVALUE reads 0 either way.
NATT* SETNATT(NATT*& list, int G, int S, int64_t V) {
    NATT* node = FINDNATT(list, G, S);
    const int32_t value = clamp32(V);
    if (!node) {
        if (value == 0) return nullptr;
        node = CREATENATT(list);
        if (!node) return nullptr;
        node->G = static_cast<int16_t>(G);
        node->S = static_cast<int16_t>(S);
        node->V = value;
        return node;
    }
    if (value == 0)
        REMOVENATT(list, node);
    else
        node->V = value;
    return node;
}

NATT* ADDNATT(NATT*& list, int G, int S, int64_t V) {
    NATT* node = FINDNATT(list, G, S);
    if (!node) {
        node = CREATENATT(list);
        if (!node) return nullptr;
        node->G = static_cast<int16_t>(G);
        node->S = static_cast<int16_t>(S);
        node->V = clamp32(V);
    } else {
        // Added in 64 bits and clamped afterwards: 2000000000 + 2000000000 would overflow 32 bits,
        // but here it simply stops at V_MAX.
        node->V = clamp32(static_cast<int64_t>(node->V) + V);
    }
    // Covers both a sum that cancels out, such as 5 and -5, and a new entry created with 0.
    if (node->V == 0) REMOVENATT(list, node);
    return node;
}

void REMOVENATT(NATT* /*list*/, NATT* node) {
    if (!node) return;
    node->G = NAG_DISPOSENA;
    node->S = NAS_DISPOSENA;
    node->V = -32768;
}

void PURGENATT(NATT*& list) {
    NATT** link = &list;
    while (*link) {
        NATT* n = *link;
        // Entries below the disposal mark go as well as those exactly on it.
        if (n->G <= NAG_DISPOSENA) {
            *link = n->NEXT;
            free_natt(n, "PurgeNAtt() Dispose");
        } else {
            link = &n->NEXT;
        }
    }
}

void DISPOSENATT(NATT*& list) {
    NATT* n = list;
    list = nullptr;
    while (n) {
        NATT* next = n->NEXT;
        free_natt(n, "DisposeNAtt() Dispose");
        n = next;
    }
}

// Marks the entries of group G on this gear and on all gears beneath it, but not on its siblings.
// They remain in their lists until a purge.
void STRIPNATT(GEAR* gear, int G) {
    if (!gear) return;
    for (NATT* n = gear->NA; n; n = n->NEXT)
        if (n->G == G) REMOVENATT(gear->NA, n);
    for (GEAR* g = gear->INVCOM; g; g = g->NEXT)
        STRIPNATT(g, G);
    for (GEAR* g = gear->SUBCOM; g; g = g->NEXT)
        STRIPNATT(g, G);
}

// ---- Watched pointers -----------------------------------------------------------------

void ATTACH_SMARTPOINTER_RAW(const std::string& label, void** address) {
    // The address is read again on later checks, so the variable must be detached before it goes
    // out of scope.
    WatchEntry* e = new WatchEntry{address, label.substr(0, MAX_LINE), g_registry};
    TRACE_MEMORYLEAK("Attach_SmartPointer() New", e);
    g_registry = e;
}

// Removes all entries for the address, so a variable attached twice needs one call. An unknown
// address changes nothing.
void DETACH_SMARTPOINTER(void* address) {
    WatchEntry** link = &g_registry;
    while (*link) {
        WatchEntry* e = *link;
        if (static_cast<void*>(e->target) == address) {
            *link = e->next;
            delete e;
        } else {
            link = &e->next;
        }
    }
}

// Does not stop at the first hit, because several watched variables may hold the same address and
// all must be cleared. Returns whether there was one.
bool CHECKANDNIL_POINTER(const std::string& label, const void* P, bool error_mode) {
    bool any = false;
    for (WatchEntry* e = g_registry; e; e = e->next) {
        if (*e->target != P) continue;
        // The release flavour reports only errors; warnings clear silently.
        if (!label.empty() && (error_mode || is_debug_build())) {
            ERRORMESSAGE_FORK(std::string(error_mode ? "ERROR: " : "WARNING: ") + label + " (" +
                              e->label + ") is purged. :" + pointer_hex(P));
        }
        *e->target = nullptr;
        any = true;
    }
    return any;
}

void TRACE_MEMORYLEAK(const std::string& message, const void* pointer) {
    if (!is_debug_build() || !DEBUG_MEMORYLEAK) return;
    ERRORMESSAGE_FORK("MEMORY_TRACE: " + message + " :" + pointer_hex(pointer));
}

// Drops the registrations only; the watched variables keep their values and are no longer cleared
// by later disposals.
void PURGE() {
    while (g_registry) {
        WatchEntry* e = g_registry;
        g_registry = e->next;
        TRACE_MEMORYLEAK("Purge() Dispose", e);
        delete e;
    }
}

// ---- Gear tree --------------------------------------------------------------------------

GEAR* NEWGEAR(GEAR* parent) {
    GEAR* g = new (std::nothrow) GEAR;
    if (!g) return nullptr;
    TRACE_MEMORYLEAK("NewGear() New", g);
    if (!registry_skipped(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_NEWGEAR))
        CHECKANDNIL_POINTER("NewGear()", g, true);
    // Sets only the upward link. The gear is in no chain yet, so the caller owns it until it is
    // appended or inserted.
    g->PARENT = parent;
    return g;
}

GEAR* LASTGEAR(GEAR* chain) {
    if (!chain) return nullptr;
    while (chain->NEXT)
        chain = chain->NEXT;
    return chain;
}

// The gear may itself head a chain; its siblings come along because its NEXT is kept.
void APPENDGEAR(GEAR*& chain, GEAR* gear) {
    if (!chain)
        chain = gear;
    else
        LASTGEAR(chain)->NEXT = gear;
}

GEAR* ADDGEAR(GEAR*& chain, GEAR* parent) {
    GEAR* g = NEWGEAR(parent);
    if (g) APPENDGEAR(chain, g);
    return g;
}

void INSERTSUBCOM(GEAR* parent, GEAR* member) {
    if (!parent || !member) return;
    // The members following this one are appended with it, so their PARENT must change too. To
    // move a single gear, take it out with DELINKGEAR first, which clears its NEXT.
    for (GEAR* g = member; g; g = g->NEXT)
        g->PARENT = parent;
    APPENDGEAR(parent->SUBCOM, member);
}

void INSERTINVCOM(GEAR* parent, GEAR* member) {
    if (!parent || !member) return;
    for (GEAR* g = member; g; g = g->NEXT)
        g->PARENT = parent;
    APPENDGEAR(parent->INVCOM, member);
}

namespace {
// Unlinks a member from a chain; false when it is not there.
bool unlink_gear(GEAR*& chain, GEAR* member) {
    GEAR** link = &chain;
    while (*link && *link != member)
        link = &(*link)->NEXT;
    if (!*link) return false;
    *link = member->NEXT;
    // Needed before disposal: REMOVEGEAR passes the member to DISPOSEGEAR, which follows NEXT and
    // would otherwise free the siblings behind it.
    member->NEXT = nullptr;
    return true;
}
} // namespace

// Hands the gear back to the caller without freeing anything; its attributes and child chains stay
// attached.
void DELINKGEAR(GEAR*& chain, GEAR* member) {
    if (!member) return;
    if (!unlink_gear(chain, member))
        ERRORMESSAGE_FORK("ERROR- DelinkGear asked to remove a link that doesnt exist.");
    member->PARENT = nullptr;
}

void REMOVEGEAR(GEAR*& chain, GEAR* member) {
    if (!member || !unlink_gear(chain, member)) {
        ERRORMESSAGE_FORK("ERROR- RemoveGear asked to remove a link that doesnt exist.");
        return;
    }
    // Clears only the local parameter. The caller's own pointer keeps the old address unless it is
    // the chain link or a watched variable.
    DISPOSEGEAR(member);
}

// Frees the whole sibling chain from the given gear onward, not just one gear, along with
// attributes and everything beneath.
void DISPOSEGEAR(GEAR*& chain) {
    GEAR* g = chain;
    chain = nullptr;
    while (g) {
        if (!registry_skipped(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_DISPOSEGEAR))
            CHECKANDNIL_POINTER("DisposeGear()", g, false);
        // Saved now, because the sentinels written below overwrite NEXT.
        GEAR* next = g->NEXT;
        if (g->SA) DISPOSESATT(g->SA);
        if (g->NA) DISPOSENATT(g->NA);
        DISPOSEGEAR(g->SUBCOM);
        DISPOSEGEAR(g->INVCOM);
        TRACE_MEMORYLEAK("DisposeGear() Dispose", g);
        write_gear_sentinels(g);
        delete g;
        g = next;
    }
}

// The copy has no parent and no siblings, whatever the source had, and belongs to the caller. The
// source is only read.
GEAR* CLONEGEAR(const GEAR* gear) {
    if (!gear) return nullptr;
    GEAR* copy = NEWGEAR(nullptr);
    if (!copy) return nullptr;
    copy_gear_fields(gear, copy);
    clone_chain_into(gear->SUBCOM, copy->SUBCOM, copy);
    clone_chain_into(gear->INVCOM, copy->INVCOM, copy);
    return copy;
}

int16_t NUMSIBLINGGEARS(GEAR* chain) {
    int n = 0;
    for (GEAR* g = chain; g; g = g->NEXT)
        if (is_live(g) && n < 32767) ++n;
    return static_cast<int16_t>(n);
}

GEAR* RETRIEVEGEARSIB(GEAR* chain, int32_t N) {
    return nth_live_gear(chain, N);
}

GEAR* SELECTRNDXGEAR(GEAR* chain) {
    int n = NUMSIBLINGGEARS(chain);
    // With no live gear the result is null, unlike SELECTRNDXSATT, which falls back to the list
    // itself.
    return n < 1 ? nullptr : nth_live_gear(chain, RNDX(n) + 1);
}

GEAR* SELECTRANDOMGEAR(GEAR* chain) {
    int n = NUMSIBLINGGEARS(chain);
    return n < 1 ? nullptr : nth_live_gear(chain, Random(n) + 1);
}

// Calls fits in two passes, so it must give the same answer both times. There is no liveness test
// here; the predicate has to make one if it matters. With three gears that fit and r = 1, the
// second is returned.
GEAR* random_gear_where(GEAR* chain, const std::function<bool(GEAR*)>& fits) {
    int n = 0;
    for (GEAR* g = chain; g; g = g->NEXT)
        if (fits(g)) ++n;
    if (n == 0) return nullptr;
    int r = Random(n);
    for (GEAR* g = chain; g; g = g->NEXT)
        if (fits(g) && r-- == 0) return g;
    return nullptr;
}

GEAR* FINDROOT(GEAR* gear) {
    if (!gear) return nullptr;
    while (gear->PARENT)
        gear = gear->PARENT;
    // A root that is no longer live yields null even when the gear asked about is still live.
    return is_live(gear) ? gear : nullptr;
}

bool ISFOUNDALONGTRACK(GEAR* chain, const GEAR* gear) {
    for (GEAR* g = chain; g; g = g->NEXT)
        if (g == gear && is_live(g)) return true;
    return false;
}

// A gear does not record which of its parent's two chains holds it, so the chain is searched. A
// gear that is not live gives false even while still linked.
bool ISSUBCOM(const GEAR* gear) {
    return gear && gear->PARENT && ISFOUNDALONGTRACK(gear->PARENT->SUBCOM, gear);
}

bool ISINVCOM(const GEAR* gear) {
    return gear && gear->PARENT && ISFOUNDALONGTRACK(gear->PARENT->INVCOM, gear);
}

void RESCALE(GEAR* gear, int scale) {
    if (!gear) return;
    gear->SCALE = static_cast<int16_t>(scale);
    for (GEAR* g = gear->SUBCOM; g; g = g->NEXT)
        RESCALE(g, scale);
    for (GEAR* g = gear->INVCOM; g; g = g->NEXT)
        RESCALE(g, scale);
}

// Changes only G, here and below, and leaves watched pointers alone; those are handled in the
// purge.
void MARK_GG_ABSOLUTELYNOTHING(GEAR* gear) {
    if (!gear) return;
    gear->G = GG_ABSOLUTELYNOTHING;
    mark_nothing_chain(gear->SUBCOM);
    mark_nothing_chain(gear->INVCOM);
}

// Frees marked gears at all depths. Watched pointers to them are expected here, so they are
// reported as warnings, and the attributes of surviving gears are left unpurged.
void PURGE_GG_ABSOLUTELYNOTHING(GEAR*& chain) {
    purge_marked(
        chain, [](const GEAR* g) { return g->G == GG_ABSOLUTELYNOTHING; },
        "Purge_GG_AbsolutelyNothing()", false,
        registry_skipped(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_PURGE_GG_ABSOLUTELYNOTHING), false);
}

void MARK_GG_DISPOSEGEAR(GEAR* gear) {
    if (gear) mark_dispose_one(gear);
}

void MARK_GG_DISPOSEGEAR_WITHNEXT(GEAR* chain) {
    for (GEAR* g = chain; g; g = g->NEXT)
        mark_dispose_one(g);
}

// Runs in error mode because marking has already nulled the watched pointers; one that still holds
// a marked gear was set afterwards or skipped by a debug switch. Surviving gears also lose their
// marked attributes in the same walk.
void PURGE_GG_DISPOSEGEAR(GEAR*& chain) {
    purge_marked(
        chain, [](const GEAR* g) { return g->G <= GG_DISPOSEGEAR; }, "Purge_GG_DisposeGear()", true,
        registry_skipped(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_PURGE_GG_DISPOSEGEAR), true);
}

// Frees marked attributes throughout the tree and removes no gears, so pointers to gears stay
// valid while those to marked attributes do not.
void PURGE_ATT(GEAR* chain) {
    for (GEAR* g = chain; g; g = g->NEXT) {
        PURGE_ATT(g->SUBCOM);
        PURGE_ATT(g->INVCOM);
        PURGESATT(g->SA);
        PURGENATT(g->NA);
    }
}

void gears_init() {}

void gears_fini() {}

} // namespace zk
