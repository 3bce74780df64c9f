// Small arithmetic helpers shared by the gear-rule files: saturating 64-bit steps
// and clamps to the widths that the rules store their results in.
#pragma once

#include "core/ascii.h"
#include "core/gears.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace zk::ruleutil {

inline int16_t clamp16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
}
inline int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Products and sums that stop at the ends of the 64-bit range instead of wrapping.
inline int64_t sat_mul(int64_t a, int64_t b) {
    int64_t r;
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min()
                                : std::numeric_limits<int64_t>::max();
}
inline int64_t sat_add(int64_t a, int64_t b) {
    int64_t r;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}
// a * n / d with a saturated product; d must not be 0.
inline int64_t sat_muldiv(int64_t a, int64_t n, int64_t d) {
    return sat_mul(a, n) / d;
}

// Keeps a 16-bit field inside [lo, hi].
inline void clamp_field(int16_t& field, int lo, int hi) {
    field = static_cast<int16_t>(std::clamp<int>(field, lo, hi));
}

inline bool is_kind(const GEAR* g, int G) {
    return is_live(g) && g->G == G;
}
inline bool is_kind(const GEAR* g, int G, int S) {
    return is_live(g) && g->G == G && g->S == S;
}

// Case folding of the rules: the ASCII letters only.
inline std::string upcase(std::string s) {
    for (char& c : s)
        c = ascii_upper(c);
    return s;
}

inline std::string satt(const GEAR* g, const char* label) {
    return g ? GEARSATTVALUE(g, label) : std::string();
}

} // namespace zk::ruleutil
