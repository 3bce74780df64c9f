/*
 * Gives the gears below a master their tree numbers and finds gears by them. walk_list does the
 * counting, and the searches and counts reach it through walk_tree, so they agree on the numbers
 * as long as the tree and the debug flag stay the same.
 */
#include "game/menugear.h"

#include "core/errmsg.h"
#include "frontend/frontend.h"

namespace zk {

namespace {

// Walks the lists below a gear in tree-number order. visit(gear, number) returns
// true to stop the walk; the result tells whether it was stopped.
template <typename Visit> bool walk_list(GEAR* list, bool all, int32_t& n, Visit& visit) {
    for (GEAR* g = list; g; g = g->NEXT) {
        // The skip comes before the recursion, so a gear that is not live hides everything below
        // it too.
        if (!all && !is_live(g)) continue;
        ++n;
        if (visit(g, n)) return true;
        // The recursion shares one n: with A in the inventory holding A1, and B as a component,
        // they get 1, 2 and 3.
        if (walk_list(g->INVCOM, all, n, visit)) return true;
        if (walk_list(g->SUBCOM, all, n, visit)) return true;
    }
    return false;
}

template <typename Visit> bool walk_tree(GEAR* master, bool all, int32_t& n, Visit visit) {
    n = 0;
    if (walk_list(master->INVCOM, all, n, visit)) return true;
    return walk_list(master->SUBCOM, all, n, visit);
}

int32_t count_tree(GEAR* master, bool all) {
    int32_t n = 0;
    // The visitor never stops the walk, so n ends as the full count, the master left out.
    walk_tree(master, all, n, [](GEAR*, int32_t) { return false; });
    return n;
}

void report(const std::string& line) {
    ERRORMESSAGE(line);
    DIALOGMSG(line);
}

void trace(const std::string& line) {
    ERRORMESSAGE_FORK(line);
    DIALOGMSG(line);
}

} // namespace

int32_t FINDGEARINDEX(GEAR* master, GEAR* find_this) {
    if (!is_live(master) || !is_live(find_this)) return -1;
    if (master == find_this) return 0;
    int32_t n = 0;
    int32_t found = -1;
    walk_tree(master, false, n, [&](GEAR* g, int32_t num) {
        if (g != find_this) return false;
        found = num;
        return true;
    });
    return found;
}

GEAR* LOCATEGEARBYNUMBER(GEAR* master, int32_t num, bool debug_mode) {
    if (!master || (!debug_mode && !is_live(master))) return nullptr;
    // The -1 of a failed FINDGEARINDEX would also give the master here, so callers must test for
    // it first.
    if (num < 1) return master;
    GEAR* found = nullptr;
    int32_t n = 0;
    walk_tree(master, debug_mode, n, [&](GEAR* g, int32_t i) {
        if (i != num) return false;
        found = g;
        return true;
    });
    return found;
}

GEAR* LOCATEGEARBYNUMBER(GEAR* master, int32_t num, bool debug_mode, int32_t max_num,
                         const std::string& debug_msg) {
    if (!master || (!debug_mode && !is_live(master))) {
        report("ERROR: " + debug_msg + ": LocateGearByNumber(): GG_DisposeGear");
        return nullptr;
    }
    GEAR* found = LOCATEGEARBYNUMBER(master, num, debug_mode);
    if (!found) {
        report("ERROR: " + debug_msg + ": LocateGearByNumber(): NotFound: " + std::to_string(num));
    } else if (!debug_msg.empty()) {
        trace("TRACE: LocateGearByNumber(): " + std::to_string(num) + ":" +
              (found->SA ? found->SA->INFO : std::string("NIL")));
    }
    // Counted with the same flag as the search. A mismatch is only reported, and the gear found is
    // still returned; an empty debug_msg silences this check and the trace, but not the failures
    // above.
    const int32_t now = count_tree(master, debug_mode);
    if (!debug_msg.empty() && max_num != now)
        report("ERROR: " + debug_msg + ": MaxNum is mismatch, arg:" + std::to_string(max_num) +
               ", Now:" + std::to_string(now) + ".");
    return found;
}

int32_t COUNTGEARINDEX(GEAR* master, bool debug_mode, const std::string& debug_msg) {
    // A live master with nothing below it gives 0, which keeps it apart from this -1.
    if (!master || (!debug_mode && !is_live(master))) return -1;
    const int32_t n = count_tree(master, debug_mode);
    if (!debug_msg.empty()) trace("TRACE: " + debug_msg + ": MaxNum is " + std::to_string(n) + ".");
    return n;
}

} // namespace zk
