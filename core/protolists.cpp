/*
 * Turns design files into gear lists and hands out copies of single gears from them. File loaders
 * check the name and folders, search the folders in order and pass the path to read_design_file,
 * which gives the whole list or nil. Prototype loaders clone from one of four lists filled at
 * start-up, or from that list's file while the list is still nil. Results belong to the caller,
 * and a temporary list is disposed of once the wanted gear has been cloned. Game rules are reached
 * through optional hooks in design_rules(), so the code tests a hook before calling it.
 */
#include "core/protolists.h"

#include "core/buildinfo.h"
#include "core/designfile.h"
#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/random.h"
#include "core/textlist.h"
#include "core/texutil.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace zk {

GEAR* ARCHETYPES_LIST = nullptr;
GEAR* WMONLIST = nullptr;
GEAR* STANDARD_EQUIPMENT_LIST = nullptr;
GEAR* STC_ITEM_LIST = nullptr;

namespace {

constexpr int16_t NAG_CHARDESCRIPTION = 3;
constexpr int16_t NAS_GENDER = 0;
constexpr int16_t NAS_DAGE = 1;
constexpr int16_t NAG_CONDITION = 9;
constexpr int16_t NAS_MORALEDAMAGE = 3;
constexpr int16_t NAG_EXPERIENCE = 4;
constexpr int16_t NAS_CREDITS = 2;

// A prototype file that is being read: a reference to its own kind from inside it
// would read it again without end, so such a reference gives nil instead.
struct PrototypeFile {
    const char* path;
    bool loading = false;
};
// The loading flag of a record is raised both by load_one at start-up and by the file fallback in
// prototype_copy, so a reference back to the same file is noticed during either kind of read.
PrototypeFile g_archetype_file{ARCHETYPES_FILE};
PrototypeFile g_wmon_file{MONSTERS_FILE};
PrototypeFile g_equipment_file{PC_EQUIPMENT_FILE};
PrototypeFile g_stc_file{STC_ITEM_FILE};

// Folds only the letters a to z ('a', 97, becomes 'A', 65) and compares other bytes exactly, so
// the result does not depend on the locale and accented letters must match in case.
bool same_text(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// A bare file name or pattern: no folder part and no way out of the folder.
bool safe_name(const std::string& name) {
    // The ".." test covers the whole name, so "a..b" is refused as well. An empty name passes; the
    // loaders turn that away before they call refuse().
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// A folder of the data tree: relative, no backslash, no ".." step.
bool safe_folder(const std::string& folder) {
    if (!folder.empty() && folder[0] == '/') return false;
    if (folder.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // The "<=" lets the piece after the last "/" be checked too: "Series/.." gives "Series" and
    // then "..", which is refused. Only a whole step of ".." counts here, so a folder called
    // "a..b" passes.
    while (start <= folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        if (folder.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// "A/;B/" gives "A/" and "B/". An empty DNAME still gives one empty entry, so callers search the
// current folder instead of nothing.
std::vector<std::string> split_folders(const std::string& dname) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = dname.find(';', start);
        out.push_back(
            dname.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// True means the request must be dropped. One bad folder refuses the whole list, even when the
// others would pass.
bool refuse(const char* who, const std::string& fname, const std::string& dname) {
    bool ok = safe_name(fname);
    for (const std::string& d : split_folders(dname))
        ok = ok && safe_folder(d);
    if (!ok)
        ERRORMESSAGE_FORK(std::string("ERROR: ") + who + "() refused file name \"" + fname +
                          "\" in \"" + dname + "\"");
    return !ok;
}

std::string as_folder(std::string d) {
    // An empty folder stays empty; a "/" added to it would turn a relative path into one from the
    // root.
    if (!d.empty() && d.back() != '/') d.push_back('/');
    return d;
}

// Every matching file of every folder of DNAME, in listing order, without repeats.
std::vector<std::string> pattern_files(const std::string& pattern, const std::string& dname) {
    std::vector<std::string> out;
    for (const std::string& d : split_folders(dname))
        for (FileName& n : list_files(as_folder(d) + pattern))
            if (std::find(out.begin(), out.end(), n.raw) == out.end())
                out.push_back(std::move(n.raw));
    return out;
}

// A hook replaces the loop entirely. The loop walks only the NEXT chain, not subcomponents, and
// gives the first live match, which still belongs to the list.
GEAR* seek_by_name(GEAR* list, const std::string& name) {
    const DesignRules& r = design_rules();
    if (r.SEEKGEARBYNAME) return r.SEEKGEARBYNAME(list, name);
    for (GEAR* g = list; g; g = g->NEXT)
        if (is_live(g) && same_text(SATTVALUE(g->SA, "NAME"), name)) return g;
    return nullptr;
}

GEAR* seek_by_desig(GEAR* list, const std::string& desig) {
    const DesignRules& r = design_rules();
    if (r.SEEKGEARBYDESIG) return r.SEEKGEARBYDESIG(list, desig);
    for (GEAR* g = list; g; g = g->NEXT)
        if (is_live(g) && same_text(SATTVALUE(g->SA, "DESIG"), desig)) return g;
    return nullptr;
}

// A copy of the gear a finder picks from a prototype list, or, while that list is not
// loaded, from its file.
template <typename Finder>
GEAR* prototype_copy(GEAR* list, PrototypeFile& file, const std::string& key, Finder find) {
    // Once the list is loaded it is the sole source: a name it lacks gives nil without a second
    // look in the file.
    if (list) {
        GEAR* found = find(list, key);
        return found ? CLONEGEAR(found) : nullptr;
    }
    // During start-up the list is still nil while its own file is being read, so a reference to it
    // arrives here and is stopped. A reference to another list not yet loaded goes on to read that
    // list's file.
    if (file.loading) {
        ERRORMESSAGE_FORK(std::string("ERROR: recursive prototype reference in ") + file.path +
                          ": " + key);
        return nullptr;
    }
    file.loading = true;
    GEAR* all = read_design_file(file.path);
    file.loading = false;
    GEAR* found = find(all, key);
    // The copy has to be made before the next line frees the list that holds the original.
    GEAR* copy = found ? CLONEGEAR(found) : nullptr;
    DISPOSEGEAR(all);
    return copy;
}

void log_and_show(const std::string& msg) {
    ERRORMESSAGE_FORK(msg);
    if (design_rules().DIALOGMSG) design_rules().DIALOGMSG(msg);
}

// Without the hook a gear is worth 0, so it fits any budget that is not negative and costs
// nothing.
int64_t value_of(GEAR* g) {
    const DesignRules& r = design_rules();
    return r.GEARVALUE ? r.GEARVALUE(g) : 0;
}

// One candidate of the list within the budget, copied, its value paid.
GEAR* buy(GEAR* list, int32_t& epv, int g, int s) {
    std::vector<GEAR*> candidates;
    for (GEAR* p = list; p; p = p->NEXT) {
        // The slot number S matters for armor alone, which must fit the module it is bought for;
        // other kinds match on G only.
        if (!is_live(p) || p->G != g || (g == GG_EXARMOR && p->S != s)) continue;
        if (value_of(p) <= epv) candidates.push_back(p);
    }
    if (candidates.empty()) return nullptr;
    GEAR* pick = candidates[static_cast<size_t>(Random(static_cast<int>(candidates.size())))];
    // The budget is the caller's own variable, so one purchase limits the next: 500 less an item
    // worth 120 leaves 380. The sum is done in 64 bits and clamped because a value may be too
    // large for 32.
    epv = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t(epv) - value_of(pick), INT32_MIN, INT32_MAX));
    return CLONEGEAR(pick);
}

// Puts a bought item into a slot; what it displaces, or the item itself when the
// slot cannot take it, goes into the character's inventory.
void equip(GEAR* npc, GEAR* slot, GEAR* item) {
    const DesignRules& r = design_rules();
    // Without the hook nothing is put into the slot and the item goes straight to the inventory.
    GEAR* back = r.EQUIPGEAR ? r.EQUIPGEAR(slot, item) : item;
    if (back) INSERTINVCOM(npc, back);
}

GEAR* hand(GEAR* npc, const char* key) {
    const DesignRules& r = design_rules();
    std::string name = r.ability_message ? r.ability_message(key) : std::string();
    // An empty name would match a gear whose NAME is empty, so it counts as having no such hand.
    if (name.empty()) return nullptr;
    return seek_by_name(npc->SUBCOM, name);
}

void load_one(GEAR*& list, PrototypeFile& file) {
    std::error_code ec;
    // Checked here because read_design_file gives nil silently when a file cannot be opened. The
    // list is then left as it was, which is nil when called from LOADARCHETYPES.
    if (!std::filesystem::is_regular_file(file.path, ec)) {
        ERRORMESSAGE_FORK(std::string("ERROR: Prototype file not found: ") + file.path);
        return;
    }
    file.loading = true;
    list = read_design_file(file.path);
    file.loading = false;
}

} // namespace

GEAR* read_design_file(const std::string& path) {
    std::FILE* f = open_text_file(path);
    if (!f) return nullptr;
    DesignReadReport report;
    GEAR* list = READGEAR(f, path, report);
    std::fclose(f);
    if (!report.damaged()) return list;
    // Half a file would be half a mecha or half a world: none of it is taken.
    DISPOSEGEAR(list);
    // A word cut in half on the last line is the cut, not another fault.
    const bool cut = report.cut_short_at != 0 &&
                     (!report.unreadable_at || report.unreadable_at == report.cut_short_at);
    // Cut short at 120 with the unreadable line also 120 is reported as a cut at 120. With the
    // unreadable line at 45 it is reported as unreadable at 45, the earlier trouble.
    const int line = cut ? report.cut_short_at : report.unreadable_at;
    ERRORMESSAGE_ABOUT_FILE("Design file \"", path,
                            std::string("\" ") + (cut ? "is cut short" : "cannot be read") +
                                " at line " + std::to_string(line) + "; it was not loaded.");
    return nullptr;
}

// The first folder holding the file decides. If that file turns out damaged the result is nil, and
// later folders are not tried.
GEAR* LOADFILE(const std::string& FNAME, const std::string& DNAME) {
    if (FNAME.empty() || refuse("LoadFile", FNAME, DNAME)) return nullptr;
    for (const std::string& d : split_folders(DNAME)) {
        std::string folder = as_folder(d);
        std::error_code ec;
        std::string path = folder + FNAME;
        // An exact name wins over one that differs in case, and the listing is consulted only when
        // the exact path is no regular file.
        if (!std::filesystem::is_regular_file(path, ec)) {
            // Names are matched without regard to case, as the data was written for;
            // the name holds no wildcard that could widen the match.
            if (FNAME.find_first_of("*?") != std::string::npos) continue;
            std::vector<FileName> same = list_files(path);
            if (same.empty()) continue;
            path = folder + same.front().raw;
        }
        return read_design_file(path);
    }
    return nullptr;
}

namespace {
GEAR* load_pattern(const std::string& FNAME, const std::string& DNAME, bool rndx) {
    if (FNAME.empty() || refuse("LoadGearPattern", FNAME, DNAME)) return nullptr;
    // A name present in several folders is listed once, so it does not gain extra chances;
    // LOADFILE then takes it from the first folder that has it.
    std::vector<std::string> files = pattern_files(FNAME, DNAME);
    if (files.empty()) return nullptr;
    // The cap keeps the count within 16 bits; names past the first 32767 are never picked.
    int n = static_cast<int>(std::min<size_t>(files.size(), 32767));
    int pick = rndx ? RNDX(n) : Random(n);
    return LOADFILE(files[static_cast<size_t>(pick)], DNAME);
}

// Takes over the list: the pick is cloned and everything else, original included, is freed.
GEAR* single_copy(GEAR* list, bool rndx) {
    GEAR* pick = rndx ? SELECTRNDXGEAR(list) : SELECTRANDOMGEAR(list);
    GEAR* copy = pick ? CLONEGEAR(pick) : nullptr;
    DISPOSEGEAR(list);
    return copy;
}
} // namespace

GEAR* LOADGEARPATTERN(const std::string& FNAME, const std::string& DNAME) {
    return load_pattern(FNAME, DNAME, false);
}

GEAR* LOADGEARPATTERNRNDX(const std::string& FNAME, const std::string& DNAME) {
    return load_pattern(FNAME, DNAME, true);
}

GEAR* LOADSINGLEMECHA(const std::string& FNAME, const std::string& DNAME) {
    return single_copy(LOADGEARPATTERN(FNAME, DNAME), false);
}

GEAR* LOADSINGLEMECHARNDX(const std::string& FNAME, const std::string& DNAME) {
    // Both the file and the gear within it are drawn from the RNDX sequence, so the same state and
    // the same files give the same mecha.
    return single_copy(LOADGEARPATTERNRNDX(FNAME, DNAME), true);
}

GEAR* AGGREGATEPATTERN(const std::string& FNAME, const std::string& DNAME) {
    if (FNAME.empty() || refuse("AggregatePattern", FNAME, DNAME)) return nullptr;
    GEAR* all = nullptr;
    for (const std::string& f : pattern_files(FNAME, DNAME)) {
        GEAR* part = LOADFILE(f, DNAME);
        // A file that fails to load is left out and the rest are still joined.
        if (part) APPENDGEAR(all, part);
    }
    return all;
}

GEAR* LOADNAMEDGEAR(const std::string& FNAME, const std::string& GNAME) {
    // A path of the data tree given by the code (such as "Series/ANPCdefault.txt").
    if (FNAME.empty() || !safe_folder(FNAME)) {
        ERRORMESSAGE_FORK("ERROR: LoadNamedGear() refused file name \"" + FNAME + "\"");
        return nullptr;
    }
    GEAR* all = read_design_file(FNAME);
    GEAR* found = seek_by_name(all, GNAME);
    GEAR* copy = found ? CLONEGEAR(found) : nullptr;
    DISPOSEGEAR(all);
    return copy;
}

GEAR* LOADXRANPLOT(const std::string& FNAME, const std::string& DNAME, int ENEMY, int MYSTERY,
                   int BADTHING) {
    if (FNAME.empty() || refuse("LoadXRanPlot", FNAME, DNAME)) return nullptr;
    // Out-of-range types become 0, which keeps the symbol lookups inside their strings. The upper
    // limits are inclusive: "UCF" has indexes 0 to 2.
    if (ENEMY < 0 || ENEMY > NUM_ENEMY_TYPES) ENEMY = 0;
    if (MYSTERY < 0 || MYSTERY > NUM_MYSTERY_TYPES) MYSTERY = 0;
    if (BADTHING < 0 || BADTHING > NUM_BADTHING_TYPES) BADTHING = 0;
    const std::string codes[3] = {std::string(1, ENEMY_SYMBOL[ENEMY]),
                                  std::string(1, MYSTERY_SYMBOL[MYSTERY]),
                                  std::string(1, BADTHING_SYMBOL[BADTHING])};
    std::vector<std::string> candidates;
    // The three bits of t decide, one per symbol, between the given code and "-". With codes C, F
    // and R, t = 5 (binary 101) fills in C, "-" and R; t = 0 gives three dashes and t = 7 all
    // three codes.
    for (int t = 0; t < 8; ++t) {
        std::string pattern = FNAME;
        for (int i = 0; i < 3; ++i)
            pattern = REPLACEHASH(pattern, (t >> i) & 1 ? codes[i] : "-");
        for (std::string& f : pattern_files(pattern, DNAME))
            if (std::find(candidates.begin(), candidates.end(), f) == candidates.end())
                candidates.push_back(std::move(f));
    }
    if (candidates.empty()) return nullptr;
    int n = static_cast<int>(std::min<size_t>(candidates.size(), 32767));
    return LOADFILE(candidates[static_cast<size_t>(Random(n))], DNAME);
}

GEAR* LOADNEWNPC_WITHOUTERRORCHECK(const std::string& NPCNAME) {
    if (NPCNAME.empty()) {
        if (is_debug_build())
            ERRORMESSAGE_FORK("ERROR: LoadNewNPC_withoutErrorCheck() NPCName is blank.");
        return nullptr;
    }
    GEAR* npc = prototype_copy(ARCHETYPES_LIST, g_archetype_file, NPCNAME, seek_by_name);
    if (npc && npc->G == GG_CHARACTER) {
        // JOB keeps the archetype's name, because INDIVIDUALIZENPC may overwrite NAME with a
        // random one. Gears that are not characters are returned as plain copies.
        SETSATT(npc->SA, "JOB <" + NPCNAME + ">");
        INDIVIDUALIZENPC(npc);
    }
    return npc;
}

// The variant for callers that count on success: a failure, blank name included, is logged and
// shown if there is a dialog hook. Nil is still returned and must be handled.
GEAR* LOADNEWNPC(const std::string& NPCNAME) {
    GEAR* npc = LOADNEWNPC_WITHOUTERRORCHECK(NPCNAME);
    if (!npc) log_and_show("ERROR: LoadNewNPC failed : " + NPCNAME);
    return npc;
}

GEAR* LOADNEWMONSTER_WITHOUTERRORCHECK(const std::string& MONSTERNAME) {
    if (MONSTERNAME.empty()) return nullptr;
    GEAR* mon = prototype_copy(WMONLIST, g_wmon_file, MONSTERNAME, seek_by_name);
    // Set whatever kind of gear was found; unlike an NPC, a monster keeps its listed name and
    // stats.
    if (mon) SETSATT(mon->SA, "JOB <ANIMAL>");
    return mon;
}

GEAR* LOADNEWMONSTER(const std::string& MONSTERNAME) {
    GEAR* mon = LOADNEWMONSTER_WITHOUTERRORCHECK(MONSTERNAME);
    if (!mon) log_and_show("ERROR: LoadNewMonster failed : " + MONSTERNAME);
    return mon;
}

GEAR* LOADNEWSTC_WITHOUTERRORCHECK(const std::string& DESIG) {
    if (DESIG.empty()) return nullptr;
    // The file fallback looks for the designation too, as the loaded list does.
    return prototype_copy(STC_ITEM_LIST, g_stc_file, DESIG, seek_by_desig);
}

GEAR* LOADNEWSTC(const std::string& DESIG) {
    GEAR* item = LOADNEWSTC_WITHOUTERRORCHECK(DESIG);
    if (!item) log_and_show("ERROR: LoadNewSTC failed : " + DESIG);
    return item;
}

void INDIVIDUALIZENPC(GEAR* NPC) {
    if (!is_live(NPC)) return;
    const DesignRules& r = design_rules();
    // A character whose design already has subcomponents keeps them; only a bare one is expanded.
    if (!NPC->SUBCOM && r.EXPANDCHARACTER) r.EXPANDCHARACTER(NPC);
    if (r.RANDOMNAME) SETSATT(NPC->SA, "NAME <" + r.RANDOMNAME() + ">");
    SETNATT(NPC->NA, NAG_CHARDESCRIPTION, NAS_GENDER, Random(2));
    // Gives -8 to 10 before the last roll, which adds at least 1 and has no small upper limit: 5 -
    // 8 + 2 gives -1. Separate statements fix the order of the draws, which one expression would
    // leave to the compiler, so a fixed seed repeats the result.
    int64_t age = Random(10) + 1;
    age -= Random(10);
    age += ROLLSTEP(1);
    SETNATT(NPC->NA, NAG_CHARDESCRIPTION, NAS_DAGE, age);
    // One to five changes, each to a trait from 1 to 7 and negative one time in three. The same
    // trait can come up again.
    int times = Random(5) + 1;
    for (int i = 0; i < times; ++i) {
        int trait = Random(7) + 1;
        int amount = ROLLSTEP(8);
        if (Random(3) == 1) amount = -amount;
        if (r.ADDREPUTATION) r.ADDREPUTATION(NPC, trait, amount);
    }
    SETNATT(NPC->NA, NAG_CONDITION, NAS_MORALEDAMAGE, 0);
    for (int s = 1; s <= NUMGEARSTATS; ++s) {
        int64_t v = NPC->STAT[s];
        v += Random(4);
        v -= Random(4);
        // Each stat moves by -3 to 3 but never ends below 1: a 2 with draws 0 and 3 would be -1
        // and becomes 1.
        NPC->STAT[s] = static_cast<int16_t>(std::clamp<int64_t>(v, 1, INT16_MAX));
    }
    if (r.RESIZECHARACTER) r.RESIZECHARACTER(NPC);
}

// EPV is a local budget that shrinks with each purchase, so the order right hand, armor, left hand
// is also the order of priority.
void SELECTCOMBATEQUIPMENT(GEAR* NPC, GEAR* EQUIPLIST, int32_t EPV) {
    if (!is_live(NPC)) return;
    if (GEAR* right = hand(NPC, "EXPAND_RightHand")) {
        if (GEAR* w = buy(EQUIPLIST, EPV, GG_WEAPON, 0)) equip(NPC, right, w);
    }
    for (GEAR* m = NPC->SUBCOM; m; m = m->NEXT) {
        if (!is_live(m) || m->G != GG_MODULE) continue;
        // The budget doubles as a percentage: 40 left passes the first test 40 times in 100, 100
        // or more passes every time, and 0 or less never does. Two thirds of those go on to buy.
        if (Random(100) < EPV && Random(3) != 1) {
            if (GEAR* a = buy(EQUIPLIST, EPV, GG_EXARMOR, m->S)) equip(NPC, m, a);
        }
    }
    GEAR* left = hand(NPC, "EXPAND_LeftHand");
    if (left && Random(100) < EPV) {
        if (GEAR* w = buy(EQUIPLIST, EPV, GG_WEAPON, 0)) equip(NPC, left, w);
    }
    // What is left becomes credits: 500 with purchases of 120 and 200 leaves 180.
    if (EPV > 0) ADDNATT(NPC->NA, NAG_EXPERIENCE, NAS_CREDITS, EPV);
}

void LOADARCHETYPES() {
    // Macros come first so that they are in place when the design files are read. A missing macro
    // file is logged and loading goes on.
    if (!load_parser_macros(PARSER_MACRO_FILE))
        ERRORMESSAGE_FORK(std::string("ERROR: Macro file not found: ") + PARSER_MACRO_FILE);
    // The lists must be empty or already freed when this is called, as the old pointers are
    // overwritten. Nil is also what tells prototype_copy that a list is not loaded yet.
    ARCHETYPES_LIST = WMONLIST = STANDARD_EQUIPMENT_LIST = STC_ITEM_LIST = nullptr;
    ATTACH_SMARTPOINTER("Archetypes_List: GearPtr", &ARCHETYPES_LIST);
    ATTACH_SMARTPOINTER("WMonList: GearPtr", &WMONLIST);
    ATTACH_SMARTPOINTER("Standard_Equipment_List: GearPtr", &STANDARD_EQUIPMENT_LIST);
    ATTACH_SMARTPOINTER("STC_Item_List: GearPtr", &STC_ITEM_LIST);
    load_one(ARCHETYPES_LIST, g_archetype_file);
    load_one(WMONLIST, g_wmon_file);
    load_one(STANDARD_EQUIPMENT_LIST, g_equipment_file);
    load_one(STC_ITEM_LIST, g_stc_file);
}

void zkparser_init() {
    LOADARCHETYPES();
}

void zkparser_fini() {
    dispose_parser_macros();
    // Works on the addresses of the globals because detaching needs the same address that was
    // attached.
    for (GEAR** list : {&ARCHETYPES_LIST, &WMONLIST, &STANDARD_EQUIPMENT_LIST, &STC_ITEM_LIST}) {
        DISPOSEGEAR(*list);
        DETACH_SMARTPOINTER(list);
    }
}

} // namespace zk
