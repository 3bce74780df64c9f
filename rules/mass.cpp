/*
 * Adds up mass, complexity and price over a gear and the parts linked below it through SUBCOM,
 * INVCOM and NEXT. Sums run in 64 bits, mostly through saturating helpers, and are clamped where a
 * narrower result is returned. Mass feeds the rest: INTRINSICMASS, and EQUIPMENTMASS weighed
 * against GEARENCUMBERANCE, give BASEMVTVSCORE, which sets MANEUVERCOST and TARGETINGCOST, and
 * GEARVALUE applies those two as percentages to a mecha's price. The gears are only read and
 * nothing is cached, so results follow the current tree.
 */
#include "rules/mass.h"

#include "core/config.h"
#include "core/texutil.h"
#include "rules/frames.h"
#include "rules/gearkinds.h"
#include "rules/otherkinds.h"
#include "rules/ruleutil.h"
#include "rules/search.h"
#include "rules/weapons.h"

namespace zk {

using namespace ruleutil;

namespace {

// Scale steps multiply by five; the walk stops once the product has saturated.
int64_t times_five_per_step(int64_t v, int steps) {
    for (int i = 0; i < steps && v != 0; ++i) {
        v = sat_mul(v, 5);
        if (v == INT64_MAX || v == INT64_MIN) break;
    }
    return v;
}

bool flagged(const GEAR* part, const char* label) {
    return SATTVALUETOINT(part->SA, label) > 0;
}

// Recurses over a chain and weighs its gears in units of the reference scale. With count false the
// chain's own gears add nothing, but the walk still goes below them. At reference scale 0, a gear
// of scale 2 with component mass 4 adds 4 * 5 * 5 = 100.
int64_t track_mass(const GEAR* chain, int16_t scale, int mode, bool count) {
    int64_t total = 0;
    for (const GEAR* p = chain; p; p = p->NEXT) {
        // Skipping here drops the whole subtree, not just the gear itself.
        if (p->G <= GG_DISPOSEGEAR) continue;
        // A gear of smaller scale than the reference adds no mass of its own, yet its children are
        // still visited and may count.
        if (p->SCALE >= scale && count)
            total = sat_add(total, times_five_per_step(COMPONENTMASS(p), p->SCALE - scale));
        switch (mode) {
        case GMMODE_ADDALL:
            total = sat_add(total, track_mass(p->SUBCOM, scale, mode, true));
            total = sat_add(total, track_mass(p->INVCOM, scale, mode, true));
            break;
        case GMMODE_INTRINSIC:
            total = sat_add(total, track_mass(p->SUBCOM, scale, mode, true));
            break;
        case GMMODE_EQUIPMENT:
            // The caller's count is handed down through subcomponents, so a master's structure
            // stays out of the sum, while the inventory branch below switches counting on for an
            // item and whatever is built into it.
            total = sat_add(total, track_mass(p->SUBCOM, scale, mode, count));
            total = sat_add(total, track_mass(p->INVCOM, scale, mode, true));
            break;
        default:
            break;
        }
    }
    return total;
}

int16_t complexity_cost(GEAR* mecha, bool bonus, bool maneuver) {
    if (!is_kind(mecha, GG_MECHA)) return 0;
    int64_t a = bonus ? (maneuver ? form_mv_bonus(mecha->S) : form_tr_bonus(mecha->S)) : 0;
    a += BASEMVTVSCORE(mecha);
    const GEAR* helper =
        maneuver ? SEEKGEAR(mecha, GG_SUPPORT, GS_GYRO, false, CHEAT_ENABLECOCKPITBARRIER)
                 : SEEKGEAR(mecha, GG_SENSOR, GS_TARCOM, false, CHEAT_ENABLECOCKPITBARRIER);
    // A gyro of V 1 earns nothing here, whereas a targeting computer counts its full V.
    if (helper) a += maneuver ? helper->V - 1 : helper->V;
    // From here the score lies in -5..0 or costs nothing, so c runs from 1 to 6. A score of 0
    // costs 4 * 36 = 144 percent for maneuver or 3 * 36 - 12 = 96 for targeting; -5 costs 4 or 1.
    if (a > 0) a = 0;
    if (a < -5) return 0;
    const int64_t c = a + 6;
    return clamp16(maneuver ? 4 * c * c : 3 * c * c - 2 * c);
}

} // namespace

int32_t COMPONENTMASS(const GEAR* PART) {
    if (!is_live(PART)) return 0;
    int64_t m = sat_add(gear_kind_rules(PART->G).base_mass(PART),
                        NATTVALUE(PART, NAG_GEAROPS, NAS_MASSADJUST));
    if (m < 0) m = 0;
    // Added after the floor at zero, so a separable part weighs at least 1 even when its
    // adjustment cancels its base mass.
    if (flagged(PART, "SEPARABLE")) m = sat_add(m, 1);
    return clamp32(m);
}

int32_t TRACKMASS(const GEAR* CHAIN, int16_t SCALE, int MODE, bool COUNT) {
    return clamp32(track_mass(CHAIN, SCALE, MODE, COUNT));
}

int32_t GEARMASS(const GEAR* PART) {
    if (!is_live(PART) || PART->G < 0) return 0;
    int64_t m = COMPONENTMASS(PART);
    m = sat_add(m, track_mass(PART->SUBCOM, PART->SCALE, GMMODE_ADDALL, true));
    m = sat_add(m, track_mass(PART->INVCOM, PART->SCALE, GMMODE_ADDALL, true));
    return clamp32(m);
}

int32_t INTRINSICMASS(const GEAR* MASTER) {
    if (!is_live(MASTER)) return 0;
    return clamp32(sat_add(COMPONENTMASS(MASTER),
                           track_mass(MASTER->SUBCOM, MASTER->SCALE, GMMODE_INTRINSIC, true)));
}

int32_t EQUIPMENTMASS(const GEAR* MASTER) {
    if (!is_live(MASTER)) return 0;
    return clamp32(sat_add(track_mass(MASTER->SUBCOM, MASTER->SCALE, GMMODE_EQUIPMENT, false),
                           track_mass(MASTER->INVCOM, MASTER->SCALE, GMMODE_EQUIPMENT, true)));
}

// The unit depends on the scale: half kilograms at 0, tenths of a tonne at 1, half tonnes from 2
// up, with a factor of five for each scale beyond 2. A mass of 7 reads 3.5kg at scale 0, 0.7t at
// scale 1 and 17.5t at scale 3.
std::string MAKEMASSSTRING(int32_t MASS, int16_t SCALE) {
    int64_t m = MASS;
    if (SCALE < 0) return BSTR(m) + "!";
    if (SCALE == 0) return BSTR(m / 2) + "." + BSTR((m % 2) * 5) + "kg";
    if (SCALE == 1) return BSTR(m / 10) + "." + BSTR(m % 10) + "t";
    m = times_five_per_step(m, SCALE - 2);
    return BSTR(m / 2) + "." + BSTR((m % 2) * 5) + "t";
}

std::string MASSSTRING(const GEAR* PART) {
    if (!is_live(PART)) return "";
    const int32_t total = GEARMASS(PART);
    const int32_t own = COMPONENTMASS(PART);
    if (CHEAT_SHOW_COMPONENTMASS && own > 0 && total != own)
        return MAKEMASSSTRING(own, PART->SCALE) + "(" + MAKEMASSSTRING(total, PART->SCALE) + ")";
    return MAKEMASSSTRING(total, PART->SCALE);
}

int16_t GEARDEPTH(const GEAR* PART) {
    int depth = 0;
    // The cap keeps the depth within int16_t and also ends the walk should the PARENT links form a
    // loop.
    for (const GEAR* g = PART ? PART->PARENT : nullptr; g && depth < 32767; g = g->PARENT)
        ++depth;
    return static_cast<int16_t>(depth);
}

int16_t COMPONENTCOMPLEXITY(const GEAR* PART) {
    if (!is_live(PART) || PART->G < 0) return 0;
    int16_t c;
    switch (PART->G) {
    case GG_MODULE:
        // Modules return at once and so never get the discount for integral parts below.
        return MODULECOMPLEXITY(PART);
    case GG_WEAPON:
        c = WEAPONCOMPLEXITY(PART);
        break;
    case GG_MOVESYS:
        c = PART->V;
        break;
    default:
        c = 1;
        break;
    }
    if (c > 1 && PARTHASINTRINSIC(PART, NAS_INTEGRAL)) --c;
    return c;
}

int16_t SUBCOMCOMPLEXITY(const GEAR* PART) {
    if (!is_live(PART)) return 0;
    int64_t sum = 0;
    for (GEAR* c = PART->SUBCOM; c; c = c->NEXT) {
        if (!is_live(c)) continue;
        // A part of smaller scale takes up a single point whatever its own complexity.
        sum += c->SCALE < PART->SCALE ? 1 : COMPONENTCOMPLEXITY(c);
        if (!CHEAT_ENABLECOCKPITBARRIER && c->G == GG_COCKPIT) {
            if (SEEKGEAR(c, GG_SUPPORT, GS_GYRO, true, false)) ++sum;
            if (SEEKGEAR(c, GG_SENSOR, GS_TARCOM, true, false)) ++sum;
        }
    }
    return clamp16(sum);
}

int16_t GEARENCUMBERANCE(GEAR* MASTER) {
    if (is_kind(MASTER, GG_MECHA)) return clamp16(MASTER->V + 15);
    if (is_kind(MASTER, GG_CHARACTER))
        return clamp16(int64_t{CSTAT(MASTER, STAT_BODY)} +
                       CHARASKILLRANK(MASTER, NAS_WEIGHTLIFTING) + 2);
    return 0;
}

int16_t ENCUMBERANCELEVEL(GEAR* MASTER) {
    if (!is_live(MASTER)) return 0;
    // Raised to at least 1 because GEARENCUMBERANCE gives 0 for other kinds, and load is the
    // divisor below.
    const int64_t load = std::max<int16_t>(1, GEARENCUMBERANCE(MASTER));
    int64_t over = int64_t{EQUIPMENTMASS(MASTER)} - load;
    if (MASTER->G == GG_CHARACTER) over -= NATTVALUE(MASTER, NAG_SKILL, NAS_WEIGHTLIFTING);
    if (over <= 0) return 0;
    // Counts whole multiples of the limit carried beyond the limit: with load 20, equipment of 65
    // is 45 over and gives level 2, while 39 still gives 0.
    return clamp16(over / load);
}

int16_t INTRINSICMVTVMOD(const GEAR* MASTER) {
    return clamp16(-(int64_t{INTRINSICMASS(MASTER)} / 15));
}

int16_t EQUIPMENTMVTVMOD(GEAR* MASTER) {
    const int64_t load = std::max<int16_t>(1, GEARENCUMBERANCE(MASTER));
    const int64_t carried = EQUIPMENTMASS(MASTER);
    return carried > load ? clamp16(-((carried - load) / load)) : 0;
}

int16_t BASEMVTVSCORE(GEAR* MASTER) {
    if (!is_live(MASTER)) return 0;
    int64_t score = clamp16(int64_t{INTRINSICMVTVMOD(MASTER)} + EQUIPMENTMVTVMOD(MASTER));
    GEAR* cockpit = SEEKGEAR(MASTER, GG_COCKPIT, 0, false, true);
    // A cockpit mounted in a head improves the score by one; INGOODMODULE is asked first, before
    // the result of FINDMODULE is dereferenced.
    if (cockpit && INGOODMODULE(cockpit) && FINDMODULE(cockpit)->S == GS_HEAD) ++score;
    return clamp16(score);
}

int16_t MANEUVERCOST(GEAR* MECHA, bool BONUS) {
    return complexity_cost(MECHA, BONUS, true);
}
int16_t TARGETINGCOST(GEAR* MECHA, bool BONUS) {
    return complexity_cost(MECHA, BONUS, false);
}

int64_t COMPONENTVALUE(const GEAR* PART) {
    if (!is_live(PART)) return 0;
    int64_t b = gear_kind_rules(PART->G).base_value(PART);
    int64_t a = NATTVALUE(PART, NAG_GEAROPS, NAS_MASSADJUST);
    if (flagged(PART, "SEPARABLE")) a -= 1;
    if (PART->SCALE == 0 && a < 0) a *= 5;
    if (a > 0 && b > 0) {
        // Added mass makes a part cheaper: an adjustment of 15 takes 1000 down to 750. From 60 up
        // the product is no longer positive, hence the floor of 1.
        b = sat_mul(b, 60 - a) / 60;
        if (b < 1) b = 1;
    } else if (a < 0) {
        // Saved mass makes it dearer, and five times as steeply at scale 0: an adjustment of -3
        // takes 1000 to 1200, or to 2000 at scale 0.
        b = sat_mul(b, 15 - a) / 15;
    }
    // For a biotech mecha this replaces the price worked out so far, mass adjustment included.
    if (NATTVALUE(PART, NAG_GEAROPS, NAS_MATERIAL) == NAV_BIOTECH)
        b = PART->G == GG_MECHA ? 250 * int64_t{PART->V} : sat_mul(b, 3) / 2;
    if (!ISMASTERGEAR(PART)) {
        const int64_t c = COMPONENTCOMPLEXITY(PART);
        const int64_t k = SUBCOMCOMPLEXITY(PART);
        // Charges 10 percent for each point by which the contents exceed the part's own
        // complexity: 9 points in a part of 4 cost 150 percent.
        if (c < k && k > 0) b = sat_mul(b, k - c + 10) / 10;
    }
    if (b > 0 && PART->SCALE > 0) b = times_five_per_step(b, PART->SCALE);
    // Added after the scale factor, so intrinsics and fudge cost the same at each scale, though
    // the transformable surcharge below still applies to them.
    b = sat_add(b, INTRINSICCOST(PART));
    b = sat_add(b, NATTVALUE(PART, NAG_GEAROPS, NAS_FUDGE));
    if (flagged(PART, "TRANSFORMABLE")) b = sat_mul(b, 175) / 100;
    return b;
}

int64_t TRACKVALUE(const GEAR* CHAIN) {
    int64_t total = 0;
    for (const GEAR* p = CHAIN; p; p = p->NEXT) {
        // A gear that is not live adds 0 here, but the gears below it are still priced, unlike in
        // track_mass.
        total = sat_add(total, COMPONENTVALUE(p));
        total = sat_add(total, TRACKVALUE(p->SUBCOM));
        total = sat_add(total, TRACKVALUE(p->INVCOM));
    }
    return total;
}

int64_t BASEGEARVALUE(const GEAR* PART) {
    if (!is_live(PART)) return 0;
    return sat_add(sat_add(COMPONENTVALUE(PART), TRACKVALUE(PART->SUBCOM)),
                   TRACKVALUE(PART->INVCOM));
}

int32_t GEARVALUE(GEAR* PART) {
    if (!is_live(PART)) return 0;
    int64_t v = BASEGEARVALUE(PART);
    if (PART->G == GG_MECHA) {
        bool bonus = true;
        // A stated percentage replaces the form bonus: it scales the price and also makes both
        // cost calls below leave the form's bonus out.
        if (!satt(PART, "ADJUSTMENT_PV").empty()) {
            v = sat_mul(v, SATTVALUETOINT(PART->SA, "ADJUSTMENT_PV")) / 100;
            bonus = false;
        }
        // The two surcharges compound: with 144 and 96 percent, 1000 becomes 2440 and then 4782.
        v = sat_mul(v, 100 + int64_t{MANEUVERCOST(PART, bonus)}) / 100;
        v = sat_mul(v, 100 + int64_t{TARGETINGCOST(PART, bonus)}) / 100;
    }
    return clamp32(v);
}

} // namespace zk
