/*
 * Turns design text into a forest of gears and then checks it. Bytes are split into lines, each
 * line goes to a Reader, and its words are run as commands or macros that create gears or change
 * the one under the cursor C. DEST says whether the next gear goes beside C or into one of its two
 * child lists. Once the text ends, the finished forest is range-checked and mecha that break the
 * body or cockpit rule are taken out. Rule hooks and the macro table are shared by all reads, so
 * both should be installed before the first one.
 */
#include "core/designfile.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/hooktables.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/textlist.h"
#include "core/texutil.h"

#include <algorithm>
#include <unordered_map>

namespace zk {

namespace {

// Numbers of the kind rules that the command words write; the rules above this
// layer give them their meaning.
constexpr int16_t NAG_FACTIONSCORE = 8;
constexpr int16_t NAG_SIDEREACTION = -1;
constexpr int16_t GS_BUILDING = -1;
constexpr int STAT_MFWIDTH = 3;
constexpr int STAT_MFHEIGHT = 4;
constexpr int16_t NAG_CHARDESCRIPTION = 3;
constexpr int16_t NAS_GENDER = 0;
constexpr int16_t NAS_DAGE = 1;
constexpr int NUM_PERSONALITY_TRAITS = 7;
constexpr int NUM_GENDERS = 4;
constexpr int MAXAGESTEPS = 100;
constexpr int16_t GS_BODY = 1;
constexpr int16_t GS_STORAGE = 8;
constexpr int16_t GS_GYRO = 1;
constexpr int16_t GS_ENGINE = 2;

// Starts with empty hooks, so each use in the reader tests its hook before calling it and has a
// fallback or skips the step.
DesignRules g_rules;
// The getter returns a reference to g_rules, not a copy, so rules installed after this
// registration are seen through it as well.
const bool g_rules_registered = register_hooks<DesignRules>(
    "DesignRules", []() -> const DesignRules& { return g_rules; },
    {ZK_HOOK(DesignRules, INITGEAR), ZK_HOOK(DesignRules, CHECKGEARRANGE),
     ZK_HOOK(DesignRules, LOOKUPMODULECODE), ZK_HOOK(DesignRules, MASTERSIZE),
     ZK_HOOK(DesignRules, GEARNAME), ZK_HOOK(DesignRules, SET_CHECK_DUPLICATENAMES),
     ZK_HOOK(DesignRules, GENDERNAME), ZK_HOOK(DesignRules, PTRAITNAME),
     ZK_HOOK(DesignRules, SEEKGEARBYNAME), ZK_HOOK(DesignRules, SEEKGEARBYDESIG),
     ZK_HOOK(DesignRules, GEARVALUE), ZK_HOOK(DesignRules, EQUIPGEAR),
     ZK_HOOK(DesignRules, EXPANDCHARACTER), ZK_HOOK(DesignRules, RESIZECHARACTER),
     ZK_HOOK(DesignRules, ADDREPUTATION), ZK_HOOK(DesignRules, RANDOMNAME),
     ZK_HOOK(DesignRules, ability_message), ZK_HOOK(DesignRules, DIALOGMSG)});

// Macro words, upper-cased, to their definitions: built with the table so that a
// lookup costs one hash instead of a walk of the list.
std::unordered_map<std::string, std::string> g_macro_index;

// Changes ASCII letters only, whatever the locale, so bytes of multi-byte characters pass through
// untouched.
std::string upcase(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool equals_nocase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

void trim_front(std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    s.erase(0, i);
}

bool has_words(const std::string& s) {
    return s.find_first_not_of(" \t") != std::string::npos;
}

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give a negative
// number.
int16_t to16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// A gear without a master gets an empty quoted name after "at", because rules_gearname accepts
// nil.
std::string name_at_master(GEAR* g) {
    return quoted(rules_gearname(g)) + " at " + quoted(rules_gearname(FINDMASTER(g)));
}

// Counts the gear itself, so a top-level gear has depth 1 and nil has 0. The climb stops at
// MAXDESIGNDEPTH + 1, which is enough to tell that the limit is passed.
int depth_of(const GEAR* g) {
    int d = 0;
    for (; g && d <= MAXDESIGNDEPTH; g = g->PARENT)
        ++d;
    return d;
}

// One call of the reader: everything is local so that loaders may parse other
// files from inside a parse.
struct Reader {
    std::string filename;
    // Head of the top-level chain, and the result of the read.
    GEAR* IT = nullptr;
    // The cursor: the gear that attribute lines and most commands act on. Nil before the first
    // gear and again after an END at top level.
    GEAR* C = nullptr;
    // Where the next gear goes relative to C. SUB and INV set it for one gear only; placing that
    // gear puts it back to SLOT_NEXT.
    int DEST = SLOT_NEXT;
    // The unread rest of the current line, in upper case. Commands take their arguments off its
    // front, and what they leave is read as further commands.
    std::string THELINE;
    int LINENUMBER = 0;
    bool depth_reported = false;
    DesignReadReport report;
    // The rest of the line after a name that no loader knew: its words were meant as the
    // name, and the loader has reported the failure.
    bool rest_is_name = false;

    void unreadable() {
        // Keeps the first bad line only; later ones do not overwrite it.
        if (!report.unreadable_at) report.unreadable_at = LINENUMBER;
    }

    // The next word or number of the line; false when the line has none left (or
    // the word reader can take nothing more from it).
    bool next_word(std::string& w) {
        if (!has_words(THELINE)) return false;
        size_t before = THELINE.size();
        w = EXTRACTWORD(THELINE);
        // A word counts only if the line got shorter. The loops that call this would otherwise
        // never end on text that the word reader leaves in place.
        return THELINE.size() < before;
    }
    bool next_value(int32_t& v) {
        if (!has_words(THELINE)) return false;
        size_t before = THELINE.size();
        v = EXTRACTVALUE(THELINE);
        return THELINE.size() < before;
    }

    void report_depth() {
        // One message per read is enough, since a file that nests too deeply tends to do so many
        // times.
        if (depth_reported) return;
        depth_reported = true;
        ERRORMESSAGE_FORK("ERROR: Gears nested too deeply in " + filename + ":" +
                          std::to_string(LINENUMBER));
    }

    // Last-child hints: during a parse nothing is unlinked, so a hint stays the end
    // of its chain and appending costs no walk along a long list.
    std::unordered_map<const GEAR*, GEAR*> last_sub, last_inv;
    // The same hint for the top-level chain, which has no parent to serve as a key.
    GEAR* it_last = nullptr;

    static GEAR* chain_end(GEAR* from) {
        while (from->NEXT)
            from = from->NEXT;
        return from;
    }

    void append_child(GEAR* parent, bool sub, GEAR* g) {
        GEAR*& head = sub ? parent->SUBCOM : parent->INVCOM;
        // A missing key yields a nil hint. That happens for the first child, and also for a parent
        // from a loader that arrived with children of its own; the walk then starts at the head of
        // the list.
        GEAR*& hint = (sub ? last_sub : last_inv)[parent];
        if (!head)
            head = g;
        else
            chain_end(hint ? hint : head)->NEXT = g;
        hint = g;
        g->PARENT = parent;
    }

    // Puts the gear at the end of the chain that C belongs to, which need not be directly behind
    // C. Without a cursor it goes to the end of the top-level chain.
    void link_after_cursor(GEAR* g) {
        if (C) {
            GEAR* end = chain_end(C);
            end->NEXT = g;
            g->PARENT = C->PARENT;
            if (!C->PARENT) {
                it_last = g;
                return;
            }
            // Keep the hint of that chain at its end.
            for (auto* hints : {&last_sub, &last_inv}) {
                // Nothing here tells whether C sits among the subcomponents or the inventory, so
                // both hints are tried. Only the one that pointed at the old end is moved.
                auto h = hints->find(C->PARENT);
                if (h != hints->end() && h->second == end) h->second = g;
            }
            return;
        }
        g->PARENT = nullptr;
        if (!IT)
            IT = g;
        else
            chain_end(it_last ? it_last : IT)->NEXT = g;
        it_last = g;
    }

    // The next gear goes into the cursor when DEST says so and nesting allows it.
    bool goes_inside() {
        if (DEST == SLOT_NEXT || !C) return false;
        // A cursor at depth 63 may still take a child, which lands at 64. At depth 64 the request
        // is dropped and the new gear becomes a sibling of C.
        if (depth_of(C) >= MAXDESIGNDEPTH) {
            report_depth();
            DEST = SLOT_NEXT;
            return false;
        }
        return true;
    }

    // Creates a gear, links it where DEST says and makes it the cursor. The type numbers are
    // written before rules_initgear runs, because the hook receives the gear with its kind and
    // place in the tree already set.
    void INSTALLGEAR(int g, int s, int v) {
        GEAR* it = NEWGEAR(nullptr);
        if (goes_inside()) {
            append_child(C, DEST == SLOT_SUB, it);
            DEST = SLOT_NEXT;
        } else {
            link_after_cursor(it);
        }
        C = it;
        C->G = to16(g);
        C->S = to16(s);
        C->V = to16(v);
        rules_initgear(C);
    }

    void META_INSERTPARTINTOIT(GEAR* part) {
        // The part becomes the end of a chain, so a leftover link to former siblings must not come
        // along. Its own child lists are kept.
        part->NEXT = nullptr;
        if (goes_inside()) {
            append_child(C, DEST == SLOT_SUB, part);
        } else {
            link_after_cursor(part);
        }
        DEST = SLOT_NEXT;
        C = part;
    }

    // Climbs from the cursor to the nearest master and adds the module directly below it, however
    // deep the cursor was. With no master the cursor turns nil and the module starts a new
    // top-level gear of size 0.
    void CMD_MOD() {
        std::string name = EXTRACTWORD(THELINE);
        GEAR* master = FINDMASTER(C);
        C = master;
        DEST = master ? SLOT_SUB : SLOT_NEXT;
        int kind = g_rules.LOOKUPMODULECODE ? g_rules.LOOKUPMODULECODE(name) : -1;
        // A name that the lookup does not know, or a missing hook, gives a storage module instead
        // of dropping the gear.
        if (kind < 0) kind = GS_STORAGE;
        INSTALLGEAR(GG_MODULE, kind, master ? rules_mastersize(master) : 0);
        DEST = SLOT_NEXT;
    }

    void CMD_END() {
        // A SUB or INV still waiting for its gear is closed first, without moving the cursor. So
        // "SUB END" leaves C alone, while an END after a gear was placed inside climbs to its
        // parent.
        if (DEST == SLOT_NEXT && C)
            C = C->PARENT;
        else
            DEST = SLOT_NEXT;
    }

    void CMD_SIZE() {
        // Taken off the line even when there is no cursor, or the number would be read as the next
        // command word.
        int32_t n = EXTRACTVALUE(THELINE);
        if (C) C->V = to16(n);
    }

    void CMD_SCALE() {
        if (!C) return;
        C->SCALE = to16(EXTRACTVALUE(THELINE));
    }

    void CMD_STATLINE() {
        if (!C) return;
        int32_t v = 0;
        // Stats are numbered from 1. A short line leaves the remaining stats as they were, and the
        // count is tested first so that no number beyond the last stat is consumed.
        for (int i = 1; i <= NUMGEARSTATS && next_value(v); ++i)
            C->STAT[i] = to16(v);
    }

    // The whole rest of the line is the name, already in upper case: "ARCH Town Guard" stores
    // "Name <TOWN GUARD>". Clearing THELINE keeps the words of the name from being run as
    // commands.
    void CMD_ARCH() {
        INSTALLGEAR(GG_CHARACTER, 0, 0);
        trim_front(THELINE);
        SETSATT(C->SA, "Name <" + THELINE + ">");
        THELINE.clear();
    }

    void CMD_ROOM() {
        int64_t w = EXTRACTVALUE(THELINE);
        int64_t h = EXTRACTVALUE(THELINE);
        INSTALLGEAR(GG_MAPFEATURE, GS_BUILDING, 0);
        // The draws stand in separate statements because C++ does not fix the order of two calls
        // within one expression, and a changed order would change the result for the same random
        // sequence.
        int64_t a = Random(2);
        w += a - Random(2);
        a = Random(2);
        h += a - Random(2);
        // Limits apply after the random shift, so a width of 30 always ends as 25. The stats are
        // written after INSTALLGEAR, so they replace anything the init hook put there.
        C->STAT[STAT_MFWIDTH] = to16(std::clamp<int64_t>(w, 5, 25));
        C->STAT[STAT_MFHEIGHT] = to16(std::clamp<int64_t>(h, 5, 15));
    }

    // Takes side numbers up to the end of the line. For a faction an ally sets the score to 10,
    // whatever it was, while an enemy lowers it by 10, so a side named first as ally and then as
    // enemy ends at 0. Other gears store a plain 1 or -1, where the last mention wins.
    void CMD_SETSIDES(bool ally) {
        if (!C) return;
        int32_t n = 0;
        while (next_value(n)) {
            if (C->G == GG_FACTION) {
                if (ally)
                    SETNATT(C->NA, NAG_FACTIONSCORE, n, 10);
                else
                    ADDNATT(C->NA, NAG_FACTIONSCORE, n, -10);
            } else {
                SETNATT(C->NA, NAG_SIDEREACTION, n, ally ? 1 : -1);
            }
        }
    }

    void CMD_NPC() {
        if (!IT) {
            if (is_debug_build()) ERRORMESSAGE_FORK("ERROR: CMD_NPC() it = Nil");
            return;
        }
        std::string name = THELINE;
        trim_front(name);
        if (name.empty()) {
            if (is_debug_build()) ERRORMESSAGE_FORK("ERROR: CMD_NPC() TheLine is blank.");
            return;
        }
        GEAR* npc = LOADNEWNPC(name);
        if (!npc) {
            if (is_debug_build()) ERRORMESSAGE_FORK("ERROR: CMD_NPC() NPC = Nil");
            // The name stays on the line and its words still go through command(). The flag only
            // stops the unknown ones from being reported as unreadable.
            rest_is_name = true;
            return;
        }
        SETSATT(npc->SA, "JOB <" + name + ">");
        THELINE.clear();
        META_INSERTPARTINTOIT(npc);
    }

    // Shared by MONSTER and STC. Like NPC it needs an earlier gear in the file, and it clears the
    // line only once the loader has succeeded.
    void CMD_LOADED(GEAR* (*loader)(const std::string&)) {
        if (!IT) return;
        std::string name = THELINE;
        trim_front(name);
        GEAR* part = loader(name);
        if (!part) {
            rest_is_name = true;
            return;
        }
        THELINE.clear();
        META_INSERTPARTINTOIT(part);
    }

    void CMD_CHARDESC() {
        if (!C || C->G != GG_CHARACTER) return;
        std::string w;
        while (next_word(w)) {
            for (int g = 0; g < NUM_GENDERS && g_rules.GENDERNAME; ++g)
                if (equals_nocase(w, g_rules.GENDERNAME(g)))
                    SETNATT(C->NA, NAG_CHARDESCRIPTION, NAS_GENDER, g);
            for (int t = 1; t <= NUM_PERSONALITY_TRAITS && g_rules.PTRAITNAME; ++t) {
                // Traits are stored under negative numbers, -1 to -7, so they cannot collide with
                // gender (0) and age (1) in the same group. The first mention of a pole sets 25
                // and each repeat adds 10, giving 25, 35, 45. The opposite pole does not count
                // down from there: 45 goes straight to -25.
                int32_t level = NATTVALUE(C->NA, NAG_CHARDESCRIPTION, -t);
                if (equals_nocase(w, g_rules.PTRAITNAME(t, true)))
                    SETNATT(C->NA, NAG_CHARDESCRIPTION, -t, level < 25 ? 25 : int64_t(level) + 10);
                else if (equals_nocase(w, g_rules.PTRAITNAME(t, false)))
                    SETNATT(C->NA, NAG_CHARDESCRIPTION, -t,
                            level > -25 ? -25 : int64_t(level) - 10);
            }
            // The steps are bounded: an age offset written far off on the other
            // side (an Age macro) must not keep the reader rolling for ever.
            if (w == "YOUNG") {
                // Each roll takes off at least one, starting from the age offset already stored,
                // until it is below zero. An offset that is negative already is left alone; OLD
                // does the same upwards until it passes 20.
                for (int n = 0;
                     n < MAXAGESTEPS && NATTVALUE(C->NA, NAG_CHARDESCRIPTION, NAS_DAGE) >= 0; ++n)
                    ADDNATT(C->NA, NAG_CHARDESCRIPTION, NAS_DAGE, -(Random(6) + 1));
            } else if (w == "OLD") {
                for (int n = 0;
                     n < MAXAGESTEPS && NATTVALUE(C->NA, NAG_CHARDESCRIPTION, NAS_DAGE) <= 20; ++n)
                    ADDNATT(C->NA, NAG_CHARDESCRIPTION, NAS_DAGE, Random(20) + 1);
            }
        }
    }

    void CMD_EQUIPCHAR() {
        int32_t budget = EXTRACTVALUE(THELINE);
        if (C && C->G == GG_CHARACTER && STANDARD_EQUIPMENT_LIST)
            SELECTCOMBATEQUIPMENT(C, STANDARD_EQUIPMENT_LIST, budget);
    }

    // A value of a macro definition: a number, or "?" and a default that the next
    // word of the design line replaces when there is one.
    int64_t GETMACROVALUE(std::string& def) {
        std::string w = EXTRACTWORD(def);
        if (!w.empty() && w[0] == '?') {
            // With "?3" in the definition, a design line that goes on with 7 gives 7 and uses it
            // up; a line with nothing left gives 3.
            if (has_words(THELINE)) return EXTRACTVALUE(THELINE);
            std::string rest = w.substr(1);
            return EXTRACTVALUE(rest);
        }
        return EXTRACTVALUE(w);
    }

    // False for a word that is no macro.
    bool CHECKMACROS(const std::string& word) {
        std::string def = macro_definition(word);
        if (def.empty()) return false;
        std::string form = EXTRACTWORD(def);
        char kind = form.empty() ? ' ' : upcase(form.substr(0, 1))[0];
        if (kind == 'G') {
            int64_t g = GETMACROVALUE(def);
            int64_t s = GETMACROVALUE(def);
            int64_t v = GETMACROVALUE(def);
            INSTALLGEAR(to16(g), to16(s), to16(v));
        } else if (kind == 'S') {
            // Values are read even when there is no cursor to receive them, so that the arguments
            // leave the design line. Each read eats from the front, which fixes their order.
            int64_t i = GETMACROVALUE(def);
            int64_t v = GETMACROVALUE(def);
            if (C && i >= 1 && i <= NUMGEARSTATS) C->STAT[static_cast<int>(i)] = to16(v);
        } else if (kind == 'N') {
            int64_t g = GETMACROVALUE(def);
            int64_t s = GETMACROVALUE(def);
            int64_t v = GETMACROVALUE(def);
            if (C) SETNATT(C->NA, to16(g), to16(s), v);
        }
        return true;
    }

    // Built-in words are compared first, so a macro with the same name as one of them is never
    // reached. Words arrive in upper case.
    void command(const std::string& w) {
        if (w == "MOD")
            CMD_MOD();
        else if (w == "SUB")
            DEST = SLOT_SUB;
        else if (w == "INV")
            DEST = SLOT_INV;
        else if (w == "END")
            CMD_END();
        else if (w == "SIZE")
            CMD_SIZE();
        else if (w == "ARCH")
            CMD_ARCH();
        else if (w == "STATLINE")
            CMD_STATLINE();
        else if (w == "ROOM")
            CMD_ROOM();
        else if (w == "SETALLY")
            CMD_SETSIDES(true);
        else if (w == "SETENEMY")
            CMD_SETSIDES(false);
        else if (w == "NPC")
            CMD_NPC();
        else if (w == "SCALE")
            CMD_SCALE();
        else if (w == "CHARDESC")
            CMD_CHARDESC();
        else if (w == "MONSTER")
            CMD_LOADED(LOADNEWMONSTER);
        else if (w == "STC")
            CMD_LOADED(LOADNEWSTC);
        else if (w == "EQUIPCHAR")
            CMD_EQUIPCHAR();
        else if (!CHECKMACROS(w) && !rest_is_name)
            unreadable();
    }

    void attribute_line(const std::string& line) {
        std::string label = upcase(RETRIEVEAPREAMBLE(line));
        if (label == "NAME" || label == "NAME_I18N" || label == "NAME_RENAME") {
            // Told about the name even when there is no cursor to store the attribute on.
            if (g_rules.SET_CHECK_DUPLICATENAMES)
                g_rules.SET_CHECK_DUPLICATENAMES(RETRIEVEASTRING(line));
        }
        if (C) SETSATT(C->SA, line);
    }

    // One physical line as read, without its line end; `broken` when it was cut.
    void line(std::string text, bool broken, bool notice) {
        // Counted before blank and "%" lines are dropped, so that reported numbers match the
        // physical lines of the file.
        ++LINENUMBER;
        trim_front(text);
        if (text.empty() || text[0] == '%') return;
        if (is_graphics_build()) {
            if (broken)
                ERRORMESSAGE_FORK("ERROR: Line is too long in " + filename + ":" +
                                  std::to_string(LINENUMBER));
            else if (notice && is_debug_build())
                ERRORMESSAGE_FORK("NOTICE: Line is too long in " + filename + ":" +
                                  std::to_string(LINENUMBER));
        }
        // Text files hold no control characters but the tab; where they stand, the
        // file has been overwritten.
        for (char c : text)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) unreadable();
        // A "<" anywhere makes the whole line an attribute. This is decided before the
        // upper-casing below, so stored values keep their letter case. An unclosed value is
        // reported but still passed on.
        if (const size_t open = text.find('<'); open != std::string::npos) {
            if (text.find('>', open) == std::string::npos) unreadable();
            attribute_line(text);
            return;
        }
        // The excuse for unknown words lasts for one line only.
        rest_is_name = false;
        THELINE = upcase(std::move(text));
        std::string w;
        while (next_word(w))
            command(w);
    }
};

// Splits a byte stream into lines the reader can take: LF or CR LF ends a line,
// at most MAXREADLENGTH bytes of a line are looked at, and a line of
// MAXLINELENGTH bytes or more is cut to MAXLINELENGTH.
template <typename NextByte>
GEAR* read_lines(NextByte next, const std::string& filename, DesignReadReport* report) {
    // The source returns one byte as 0 to 255, or a negative number at the end. "seen" counts
    // every byte of the line, while buf stops growing at MAXREADLENGTH, so an enormous line costs
    // no memory but is still known to be too long.
    Reader r;
    r.filename = filename;
    std::string buf;
    buf.reserve(MAXREADLENGTH + 1);
    size_t seen = 0;
    bool any = false;
    auto flush = [&]() {
        // When more bytes were seen than kept, the last byte in buf is not the end of the line, so
        // a CR there is left. A removed CR does not count towards the length: 254 characters and a
        // CR stay below the limit of 255.
        if (!buf.empty() && buf.back() == '\r' && seen <= size_t(MAXREADLENGTH)) {
            buf.pop_back();
            --seen;
        }
        bool broken = seen >= size_t(MAXLINELENGTH);
        bool notice = !broken && seen >= size_t(WARNINGLINELENGTH);
        if (buf.size() > size_t(MAXLINELENGTH)) buf.resize(MAXLINELENGTH);
        r.line(std::move(buf), broken, notice);
        // A moved-from string has no promised content, so it is emptied before the next line is
        // collected.
        buf.clear();
        seen = 0;
        any = false;
    };
    for (int c = next(); c >= 0; c = next()) {
        if (c == '\n') {
            flush();
            continue;
        }
        any = true;
        ++seen;
        if (buf.size() < size_t(MAXREADLENGTH)) buf.push_back(static_cast<char>(c));
    }
    // Handles a last line without a line end. After a final LF nothing is pending, so no extra
    // empty line is counted.
    if (any) flush();
    // A list still open, or a SUB or INV with nothing after it: the file stops inside a gear.
    if ((r.C && r.C->PARENT) || r.DEST != SLOT_NEXT) r.report.cut_short_at = r.LINENUMBER;
    // Must follow the test of the cursor above, since this check can remove gears and C might then
    // point at one of them.
    CHECKVALIDITY(r.IT);
    if (report) *report = r.report;
    return r.IT;
}

// Follows subcomponents only, so a cockpit carried in an inventory does not count. A gear that is
// not live hides everything below it.
int count_cockpits(GEAR* chain) {
    int n = 0;
    for (GEAR* g = chain; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        if (g->G == GG_COCKPIT) ++n;
        n += count_cockpits(g->SUBCOM);
    }
    return n;
}

// Looks at direct children only, not deeper.
bool has_sub(GEAR* parent, int g, int s) {
    for (GEAR* p = parent->SUBCOM; p; p = p->NEXT)
        if (is_live(p) && p->G == g && p->S == s) return true;
    return false;
}

void add_support(GEAR* body, int s, int v) {
    GEAR* part = NEWGEAR(body);
    part->G = GG_SUPPORT;
    part->S = static_cast<int16_t>(s);
    part->V = to16(v);
    rules_initgear(part);
    INSERTSUBCOM(body, part);
}

bool free_support() {
    return CHEAT_MECHACUSTOMIZE_FREESUPPORT;
}

// Only marks the mecha; METRICSCAN unlinks it later. The message is built first, because with its
// type changed the gear would no longer be found as its own master.
void remove_mecha(GEAR* mek, const char* why) {
    if (is_debug_build())
        ERRORMESSAGE_FORK(std::string("ERROR: CheckMechaMetrics() ") + why + name_at_master(mek));
    mek->G = GG_ABSOLUTELYNOTHING;
    CHECKANDNIL_POINTER("CheckMechaMetrics()", mek, false);
}

} // namespace

void install_design_rules(DesignRules rules) {
    g_rules = std::move(rules);
}
const DesignRules& design_rules() {
    return g_rules;
}

bool ISMASTERGEAR(const GEAR* PART) {
    return PART && (PART->G == GG_MECHA || PART->G == GG_CHARACTER || PART->G == GG_PROP);
}

GEAR* FINDMASTER(GEAR* PART) {
    while (PART && !ISMASTERGEAR(PART))
        PART = PART->PARENT;
    return PART;
}

void rules_initgear(GEAR* gear) {
    if (g_rules.INITGEAR) g_rules.INITGEAR(gear);
}

std::string rules_gearname(GEAR* gear) {
    if (!gear) return "";
    if (g_rules.GEARNAME) return g_rules.GEARNAME(gear);
    return SATTVALUE(gear->SA, "NAME");
}

// Without the hook a mecha's size is its V, and nil or any other gear gives 0.
int rules_mastersize(GEAR* gear) {
    if (g_rules.MASTERSIZE) return g_rules.MASTERSIZE(gear);
    return gear && gear->G == GG_MECHA ? gear->V : 0;
}

SATT* PARSER_MACROS = nullptr;

bool load_parser_macros(const std::string& filename) {
    // The old table goes first, so a failed load leaves no macros rather than the previous ones.
    dispose_parser_macros();
    PARSER_MACROS = LOADSTRINGLIST(filename);
    for (SATT* s = PARSER_MACROS; s; s = s->NEXT) {
        // Blanks are removed from the label, so "My Gun " is filed under MYGUN. Lookups upper-case
        // their word in the same way.
        std::string label = RETRIEVEAPREAMBLE(s->INFO);
        std::string key;
        for (char c : label)
            if (c != ' ' && c != '\t') key.push_back(c);
        key = upcase(key);
        // The first line of a label wins, as a lookup along the list would find it.
        if (!key.empty()) g_macro_index.emplace(key, RETRIEVEASTRING(s->INFO));
    }
    return PARSER_MACROS != nullptr;
}

// The index holds copies of the list's text, so both must be emptied together or old definitions
// would still be found.
void dispose_parser_macros() {
    g_macro_index.clear();
    DISPOSESATT(PARSER_MACROS);
}

std::string macro_definition(const std::string& word) {
    auto it = g_macro_index.find(upcase(word));
    // An unknown word and a macro with an empty definition look the same to the caller.
    return it == g_macro_index.end() ? std::string() : it->second;
}

namespace {

GEAR* read_file(std::FILE* F, const std::string& FILENAME, DesignReadReport* report) {
    if (!F) return nullptr;
    // Reads without locking the stream for each byte, so no other thread may use F during the
    // read.
    return read_lines([F]() { return getc_unlocked(F); }, FILENAME, report);
}

GEAR* read_text(std::string_view text, const std::string& FILENAME, DesignReadReport* report) {
    size_t pos = 0;
    // The cast to unsigned char matters: a byte such as 0xE9 must arrive as 233, since a negative
    // value would end the read early.
    return read_lines(
        [&]() { return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : -1; },
        FILENAME, report);
}

} // namespace

GEAR* READGEAR(std::FILE* F, const std::string& FILENAME) {
    return read_file(F, FILENAME, nullptr);
}

GEAR* READGEAR(std::FILE* F, const std::string& FILENAME, DesignReadReport& report) {
    // Cleared here because a nil F returns before any report is written, which would leave the
    // caller's old values standing.
    report = {};
    return read_file(F, FILENAME, &report);
}

GEAR* read_gear_text(std::string_view text, const std::string& FILENAME) {
    return read_text(text, FILENAME, nullptr);
}

GEAR* read_gear_text(std::string_view text, const std::string& FILENAME, DesignReadReport& report) {
    report = {};
    return read_text(text, FILENAME, &report);
}

void COMPONENTSCAN(GEAR* IT) {
    for (GEAR* g = IT; g; g = g->NEXT) {
        if (!is_live(g)) continue;
        // A gear is brought into range before its children are, so a check that looks at the
        // parent finds settled values.
        if (g_rules.CHECKGEARRANGE) g_rules.CHECKGEARRANGE(g);
        COMPONENTSCAN(g->SUBCOM);
        COMPONENTSCAN(g->INVCOM);
    }
}

// Completes a mecha before judging it. The first body gets an engine of the body's own size,
// unless CUSTOM_ENGINE is set or one is there, and a gyro of size 1 if it has none. The
// free-support cheat skips both. Then exactly one body among the direct parts and one cockpit
// among all subcomponents are required.
void CHECKMECHAMETRICS(GEAR* MEK) {
    if (!is_live(MEK) || MEK->G != GG_MECHA) return;
    int bodies = 0;
    for (GEAR* p = MEK->SUBCOM; p; p = p->NEXT) {
        if (!is_live(p) || p->G != GG_MODULE || p->S != GS_BODY) continue;
        ++bodies;
        if (bodies != 1 || free_support()) continue;
        if (SATTVALUE(MEK->SA, "CUSTOM_ENGINE").empty() && !has_sub(p, GG_SUPPORT, GS_ENGINE))
            add_support(p, GS_ENGINE, p->V);
        if (!has_sub(p, GG_SUPPORT, GS_GYRO)) add_support(p, GS_GYRO, 1);
    }
    if (bodies != 1) remove_mecha(MEK, "(Body <> 1) ");
    if (count_cockpits(MEK->SUBCOM) != 1) remove_mecha(MEK, "(CPit <> 1) ");
}

// Takes the head by reference, because removing the first gear changes it. Live gears are searched
// in both child lists, so a mecha carried inside another gear is checked too.
void METRICSCAN(GEAR*& IT) {
    GEAR* g = IT;
    while (g) {
        // Fetched before the gear may be removed, when its link could no longer be followed.
        GEAR* next = g->NEXT;
        if (g->G == GG_MECHA) CHECKMECHAMETRICS(g);
        if (g->G == GG_ABSOLUTELYNOTHING) {
            if (is_debug_build()) ERRORMESSAGE_FORK("ERROR: MetricScan() " + name_at_master(g));
            REMOVEGEAR(IT, g);
        } else if (is_live(g)) {
            METRICSCAN(g->SUBCOM);
            METRICSCAN(g->INVCOM);
        }
        g = next;
    }
}

// The order matters: the range check settles each body's V before METRICSCAN copies it into an
// added engine.
void CHECKVALIDITY(GEAR*& IT) {
    COMPONENTSCAN(IT);
    METRICSCAN(IT);
}

} // namespace zk
