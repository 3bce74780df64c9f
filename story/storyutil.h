// Small helpers the story modules share.
#pragma once

#include "core/ascii.h"
#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

inline std::string upper_case(std::string s) {
    for (char& c : s)
        c = ascii_upper(c);
    return s;
}

inline int32_t team_of(const GEAR* g) {
    return NATTVALUE(g, NAG_LOCATION, NAS_TEAM);
}

// Whether PART lies anywhere below ROOT (ROOT itself included).
inline bool lies_under(const GEAR* PART, const GEAR* ROOT) {
    for (const GEAR* g = PART; g; g = g->PARENT)
        if (g == ROOT) return true;
    return false;
}

// Unlinks G from its parent's components or inventory; false when it has no parent.
inline bool detach_from_parent(GEAR* G) {
    GEAR* parent = G ? G->PARENT : nullptr;
    if (!parent) return false;
    DELINKGEAR(ISSUBCOM(G) ? parent->SUBCOM : parent->INVCOM, G);
    return true;
}

} // namespace zk
