/*
 * Judges what still works on a gear and derives combat figures from that: damage and armour left,
 * counts of parts, mecha ratings, ammunition and damage class. NOTDESTROYED is the base; the
 * searches and sums walk component trees through it, and the ratings and weapon figures build on
 * those searches. Damage and spent ammunition are stored as totals and subtracted from a maximum
 * when asked for, and the functions here read gears without writing to them. Several answers also
 * depend on shared switches for cockpits, engine placement and calibers.
 */
#include "rules/damage.h"

#include "core/config.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/characters.h"
#include "rules/frames.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "rules/weapons.h"

#include <algorithm>

namespace zk {

bool DAMAGE_EJECTROLL = false;
bool DAMAGE_EJECTOK = false;
bool DAMAGE_PILOTDIED = false;
int32_t DAMAGE_DAMAGEDONE = 0;
int32_t DAMAGE_OVERKILL = 0;
int32_t DAMAGE_ITERATIONS = 0;
bool DAMAGE_AMMOEXPLOSION = false;

namespace {

int16_t clamp16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
}

bool has_custom_engine(const GEAR* mek) {
    return !GEARSATTVALUE(mek, "CUSTOM_ENGINE").empty();
}

// The body of a mecha is its first body module among the direct components; a
// modifier or any other gear whose S happens to be 1 is not a body.
GEAR* mecha_body(GEAR* mek) {
    for (GEAR* p = mek->SUBCOM; p; p = p->NEXT)
        if (is_live(p) && p->G == GG_MODULE && p->S == GS_BODY) return p;
    return nullptr;
}

bool not_destroyed(GEAR* part, bool check_engine);

// Searches components, not inventories; a destroyed gear hides an engine inside it. Calls
// not_destroyed, which may come back here for a nested mecha.
bool has_working_engine(GEAR* list) {
    for (GEAR* p = list; p; p = p->NEXT) {
        if (!not_destroyed(p, true)) continue;
        if (p->G == GG_SUPPORT && p->S == GS_ENGINE) return true;
        if (p->G == GG_COCKPIT && CHEAT_ENABLECOCKPITBARRIER) continue;
        if (has_working_engine(p->SUBCOM)) return true;
    }
    return false;
}

// A working body is required in each case. Normally the first live engine directly inside the body
// decides, and check_engine has no effect. With free support or a custom engine, a working engine
// elsewhere in the component tree will do, and check_engine false waives it.
bool mecha_works(GEAR* mek, bool check_engine) {
    GEAR* body = mecha_body(mek);
    if (!body || !not_destroyed(body, true)) return false;
    if (CHEAT_MECHACUSTOMIZE_FREESUPPORT || has_custom_engine(mek))
        return !check_engine || has_working_engine(mek->SUBCOM);
    for (GEAR* p = body->SUBCOM; p; p = p->NEXT)
        if (is_live(p) && p->G == GG_SUPPORT && p->S == GS_ENGINE) return not_destroyed(p, true);
    return false;
}

// Shields and external armour live by their armour, a mecha by body and engine, a character by its
// own damage points and each live body and head module. Other gears go by damage points or, with a
// negative capacity, by their contents. check_engine matters only for a mecha itself; nested calls
// pass true.
bool not_destroyed(GEAR* part, bool check_engine) {
    if (!is_live(part)) return false;
    if (part->G < 0) return true;
    switch (part->G) {
    case GG_SHIELD:
    case GG_EXARMOR:
        return GEARCURRENTARMOR(part) > 0;
    case GG_MECHA:
        return mecha_works(part, check_engine);
    case GG_CHARACTER:
        if (GEARCURRENTDAMAGE(part) <= 0) return false;
        for (GEAR* p = part->SUBCOM; p; p = p->NEXT)
            if (is_live(p) && p->G == GG_MODULE && (p->S == GS_BODY || p->S == GS_HEAD) &&
                !not_destroyed(p, true))
                return false;
        return true;
    default:
        break;
    }
    const int32_t cd = GEARCURRENTDAMAGE(part);
    // A negative capacity means the gear has no damage points of its own, whatever
    // the exact number: it lives or dies with its components.
    if (cd < 0) {
        for (GEAR* p = part->SUBCOM; p; p = p->NEXT)
            if (not_destroyed(p, true)) return true;
        // An empty ballistic or missile weapon or storage module has nothing inside to live by, so
        // being empty counts as working. Once it holds components and none of them works, it is
        // destroyed.
        const bool empty_container =
            (part->G == GG_WEAPON && (part->S == GS_BALLISTIC || part->S == GS_MISSILE)) ||
            (part->G == GG_MODULE && part->S == GS_STORAGE);
        return empty_container && part->SUBCOM == nullptr;
    }
    // GEARCURRENTDAMAGE gives 0 both for a gear without damage points and for one that has lost
    // them; the maximum tells them apart.
    if (GEARMAXDAMAGE(part) == 0) return true;
    return cd > 0;
}

bool matches(const GEAR* p, int g, int s) {
    return p->G == g && p->S == s;
}

// Points of a working part: its size scaled by the share of damage points left.
int64_t active_points(const GEAR* p) {
    const int64_t md = GEARMAXDAMAGE(p);
    if (md <= 0) return 1;
    // Adding md - 1 rounds up: size 5 with 3 of 10 points left gives (15 + 9) / 10 = 2.
    return (int64_t{p->V} * GEARCURRENTDAMAGE(p) + md - 1) / md;
}

// Walks the working gears below a list (components and inventories, a destroyed gear
// skipped with all it holds) and adds what `add` gives for each matching one.
template <typename F> int64_t sum_active(GEAR* list, int g, int s, int scale, F add) {
    int64_t total = 0;
    for (GEAR* p = list; p; p = p->NEXT) {
        if (!NOTDESTROYED(p)) continue;
        // A match does not end the descent, so a matching gear inside another counts too. A gear
        // below the asked scale is not counted, but its contents are still searched.
        if (matches(p, g, s) && p->SCALE >= scale) total += add(p);
        total += sum_active(p->SUBCOM, g, s, scale, add);
        total += sum_active(p->INVCOM, g, s, scale, add);
    }
    return total;
}

int64_t count_total(GEAR* list, int g, int s, int scale) {
    int64_t total = 0;
    for (GEAR* p = list; p; p = p->NEXT) {
        if (!is_live(p) || !matches(p, g, s) || p->SCALE < scale) continue;
        total += 1 + count_total(p->SUBCOM, g, s, scale) + count_total(p->INVCOM, g, s, scale);
    }
    return total;
}

// Keeps the candidate when it beats the best so far: by a higher V, or by an equal
// one when ties go to the candidate.
void keep_better(GEAR*& best, GEAR* candidate, bool ties_replace) {
    if (!candidate) return;
    if (!best || candidate->V > best->V || (ties_replace && candidate->V == best->V))
        best = candidate;
}

// Looks for the highest V among working gears. On equal V a later sibling or an inventory item
// replaces the earlier find, while a component does not. The barrier closes a cockpit's components
// but not its inventory.
GEAR* seek_intrinsic(GEAR* list, int g, int s, bool barrier) {
    GEAR* best = nullptr;
    for (GEAR* p = list; p; p = p->NEXT) {
        if (!NOTDESTROYED(p)) continue;
        if (matches(p, g, s)) keep_better(best, p, true);
        if (!(barrier && p->G == GG_COCKPIT))
            keep_better(best, seek_intrinsic(p->SUBCOM, g, s, barrier), false);
        keep_better(best, seek_intrinsic(p->INVCOM, g, s, barrier), true);
    }
    return best;
}

// Each working engine adds 10 per point of size. Cockpits are skipped here whatever the barrier
// switch says, and an engine's own components are not searched.
int64_t custom_engine_capacity(GEAR* list) {
    int64_t total = 0;
    for (GEAR* p = list; p; p = p->NEXT) {
        if (!NOTDESTROYED(p)) continue;
        if (p->G == GG_SUPPORT && p->S == GS_ENGINE)
            total += 10 * int64_t{p->V};
        else if (p->G != GG_COCKPIT)
            total += custom_engine_capacity(p->SUBCOM);
    }
    return total;
}

bool is_biotech(const GEAR* g) {
    return NATTVALUE(g, NAG_GEAROPS, NAS_MATERIAL) == NAV_BIOTECH;
}

int16_t form_bonus(const int16_t* table, const GEAR* mek) {
    return (mek->S >= 0 && mek->S < NUMFORM) ? table[mek->S] : 0;
}

int64_t mecha_overload(GEAR* mek) {
    return int64_t{NATTVALUE(mek, NAG_CONDITION, NAS_OVERLOAD)} - OVERLOADCAPACITY(mek);
}

// Takes ammunition held in an inventory and passes over what is mounted as a component, as in a
// loaded weapon. The first match in depth-first order wins.
GEAR* search_ammo(GEAR* list, GEAR* weapon) {
    for (GEAR* p = list; p; p = p->NEXT) {
        if (!NOTDESTROYED(p)) continue;
        if (p->G == GG_AMMO && ISINVCOM(p) && !NOTGOODAMMO(weapon, p)) return p;
        if (GEAR* a = search_ammo(p->SUBCOM, weapon)) return a;
        if (GEAR* a = search_ammo(p->INVCOM, weapon)) return a;
    }
    return nullptr;
}

bool is_ammo_weapon(const GEAR* w) {
    return w->G == GG_WEAPON && (w->S == GS_BALLISTIC || w->S == GS_MISSILE);
}

// For a character, Body 15 adds 5 / 2 = 2 and Body 7 takes off 1, since the division cuts toward
// zero; the result stays at least 1. An attacking module also gains from skill 9, Martial Arts:
// rank 5 adds 2. A mecha of size 5 adds 2, and the zoanoid form 2 more.
int64_t close_combat_bonus(GEAR* attacker, GEAR* master, int64_t d) {
    if (!is_live(master)) return d;
    if (master->G == GG_CHARACTER) {
        d += (CSTAT(master, STAT_BODY) - 10) / 2;
        if (attacker->G == GG_MODULE) d += (NATTVALUE(master, NAG_SKILL, 9) - 1) / 2;
        return std::max<int64_t>(d, 1);
    }
    if (master->G == GG_MECHA) {
        d += (master->V - 1) / 2;
        if (master->S == GS_ZOANOID) d += 2;
    }
    return d;
}

} // namespace

// A zero or negative maximum is returned unchanged, because not_destroyed reads the sign to
// recognise gears without damage points of their own.
int32_t GEARCURRENTDAMAGE(const GEAR* PART) {
    if (!is_live(PART)) return 0;
    const int32_t md = GEARMAXDAMAGE(PART);
    if (md <= 0) return md;
    return std::max<int32_t>(0, md - NATTVALUE(PART, NAG_DAMAGE, NAS_STRUCDAMAGE));
}

int16_t GEARCURRENTARMOR(GEAR* PART) {
    if (!is_live(PART) || PART->G < 0) return 0;
    return clamp16(std::max<int64_t>(0, int64_t{GEARMAXARMOR(PART)} -
                                            NATTVALUE(PART, NAG_DAMAGE, NAS_ARMORDAMAGE)));
}

int16_t MAXTARMOR(GEAR* PART) {
    if (!is_live(PART)) return 0;
    int32_t total = GEARMAXARMOR(PART);
    for (GEAR* g = PART->INVCOM; g; g = g->NEXT)
        if (is_live(g) && g->G == GG_EXARMOR) total += GEARMAXARMOR(g);
    return static_cast<int16_t>(std::clamp<int32_t>(total, INT16_MIN, INT16_MAX));
}

int16_t CURRENTTARMOR(GEAR* PART) {
    if (!is_live(PART)) return 0;
    int32_t total = GEARCURRENTARMOR(PART);
    for (GEAR* g = PART->INVCOM; g; g = g->NEXT)
        if (is_live(g) && g->G == GG_EXARMOR) total += GEARCURRENTARMOR(g);
    return static_cast<int16_t>(std::clamp<int32_t>(total, INT16_MIN, INT16_MAX));
}

namespace {
// A destroyed part still adds its maximum to the total, so it lowers the percentage; a removed one
// is left out with its contents.
void percent_walk(GEAR* g, int64_t& total, int64_t& sum) {
    if (!is_live(g)) return;
    const int32_t md = GEARMAXDAMAGE(g);
    if (md > 0) {
        total += md;
        sum += GEARCURRENTDAMAGE(g);
    }
    for (GEAR* p = g->SUBCOM; p; p = p->NEXT)
        percent_walk(p, total, sum);
    for (GEAR* p = g->INVCOM; p; p = p->NEXT)
        percent_walk(p, total, sum);
}
} // namespace

// The result is the share of damage points left, not lost: 30 of 40 gives 75. The divisor is at
// least 1, so a gear without damage points gives 0.
int16_t PERCENTDAMAGED(GEAR* MASTER) {
    if (!is_live(MASTER)) return 0;
    int64_t total = 0, sum = 0;
    percent_walk(MASTER, total, sum);
    return clamp16(sum * 100 / std::max<int64_t>(total, 1));
}

bool NOTDESTROYED(GEAR* PART) {
    return not_destroyed(PART, true);
}

bool DESTROYED(GEAR* PART) {
    return !NOTDESTROYED(PART);
}

// Checks the part and then each parent up to the root, so a sound part on a destroyed one is
// inactive.
bool PARTACTIVE(GEAR* PART) {
    if (!is_live(PART)) return false;
    for (; PART->PARENT; PART = PART->PARENT)
        if (!NOTDESTROYED(PART)) return false;
    // A root in custom-engine mode is judged without its engine.
    const bool custom = CHEAT_MECHACUSTOMIZE_FREESUPPORT || has_custom_engine(PART);
    return not_destroyed(PART, !custom);
}

int16_t ROLLDAMAGE(int16_t DC, int16_t SCALE) {
    int64_t dp = 1;
    int t = DC;
    // One d10 (0..9) for every 5 points above the last 1..5; a huge damage class rolls
    // its sum in one step.
    const int tens = t > 5 ? (t - 1) / 5 : 0;
    dp += random_sum(tens, 10);
    t -= 5 * tens;
    // t is now the remainder. Damage class 12 rolled two d10 and leaves t = 2, so the whole roll
    // is 1 + two d10 + 0 to 3, from 1 to 22.
    dp += Random(2 * t);
    // Scale 1 multiplies by 4 and each further scale by 5, so scale 3 means a factor of 100. The
    // loop may stop past 32767 because the clamp cuts the result there.
    if (SCALE > 0) {
        dp *= 4;
        for (int s = 2; s <= SCALE && dp <= 32767; ++s)
            dp *= 5;
    }
    return clamp16(dp);
}

int16_t NUMACTIVEGEARS(GEAR* PART) {
    int64_t n = 0;
    for (GEAR* p = PART; p; p = p->NEXT)
        if (NOTDESTROYED(p)) ++n;
    return clamp16(n);
}

// Counts along the sibling list. N below 1 is taken as 1, N beyond the count gives the last
// working gear, and null means that none works.
GEAR* FINDACTIVEGEAR(GEAR* PART, int N) {
    N = std::max(N, 1);
    GEAR* last = nullptr;
    int count = 0;
    for (GEAR* p = PART; p && count < N; p = p->NEXT) {
        if (!NOTDESTROYED(p)) continue;
        last = p;
        ++count;
    }
    return last;
}

int16_t COUNTACTIVEPOINTS(GEAR* MASTER, int G, int S) {
    if (!is_live(MASTER)) return 0;
    return clamp16(sum_active(MASTER->SUBCOM, G, S, MASTER->SCALE, active_points));
}

int16_t COUNTACTIVEPARTS(GEAR* MASTER, int G, int S) {
    if (!is_live(MASTER)) return 0;
    return clamp16(
        sum_active(MASTER->SUBCOM, G, S, MASTER->SCALE, [](const GEAR*) { return int64_t{1}; }));
}

int16_t COUNTTOTALPARTS(GEAR* MASTER, int G, int S) {
    if (!is_live(MASTER)) return 0;
    return clamp16(count_total(MASTER->SUBCOM, G, S, MASTER->SCALE));
}

GEAR* SEEKACTIVEINTRINSIC(GEAR* MASTER, int G, int S, bool COCKPIT_BARRIER) {
    if (!is_live(MASTER)) return nullptr;
    return seek_intrinsic(MASTER->SUBCOM, G, S, COCKPIT_BARRIER);
}

GEAR* SEEKACTIVEINTRINSIC(GEAR* MASTER, int G, int S) {
    return SEEKACTIVEINTRINSIC(MASTER, G, S, CHEAT_ENABLECOCKPITBARRIER);
}

// Unlike SEEKACTIVEINTRINSIC, it also searches the master's own inventory and ignores the cockpit
// barrier. On equal V the inventory find is chosen.
GEAR* SEEKNDPART(GEAR* MASTER, int G, int S) {
    if (!is_live(MASTER)) return nullptr;
    GEAR* inv = seek_intrinsic(MASTER->INVCOM, G, S, false);
    GEAR* com = seek_intrinsic(MASTER->SUBCOM, G, S, false);
    return (com && (!inv || com->V > inv->V)) ? com : inv;
}

// A custom design sums its working engines, free support uses the one engine SEEKGEAR finds, and
// otherwise the mecha's size counts: V 5 gives 50.
int16_t OVERLOADCAPACITY(GEAR* MASTER) {
    if (!is_live(MASTER) || MASTER->G != GG_MECHA) return 0;
    if (has_custom_engine(MASTER)) return clamp16(custom_engine_capacity(MASTER->SUBCOM));
    if (CHEAT_MECHACUSTOMIZE_FREESUPPORT) {
        GEAR* engine = SEEKGEAR(MASTER, GG_SUPPORT, GS_ENGINE);
        return engine ? clamp16(10 * int64_t{engine->V}) : 0;
    }
    return clamp16(10 * int64_t{MASTER->V});
}

int16_t MECHAMANEUVER(GEAR* MASTER) {
    if (!is_live(MASTER) || MASTER->G != GG_MECHA) return 0;
    int64_t m = form_bonus(FORMMVBONUS, MASTER) + BASEMVTVSCORE(MASTER);
    if (!SEEKACTIVEINTRINSIC(MASTER, GG_SENSOR, GS_MAINSENSOR)) m -= MVSENSORPENALTY;
    if (GEAR* gyro = SEEKACTIVEINTRINSIC(MASTER, GG_SUPPORT, GS_GYRO))
        m += gyro->V - 1;
    else
        m -= MVGYROPENALTY;
    // Overload up to 14 is free; 15 costs (15 - 5) / 10 = 1 and 25 costs 2.
    const int64_t ol = mecha_overload(MASTER);
    if (ol > 14) m -= (ol - 5) / 10;
    // The cap at 0 comes before the biotech point, so only a biotech mecha can reach 1.
    m = std::min<int64_t>(m, 0);
    if (is_biotech(MASTER)) m += 1;
    return clamp16(m);
}

int16_t MECHATARGETING(GEAR* MASTER) {
    if (!is_live(MASTER) || MASTER->G != GG_MECHA) return 0;
    int64_t t = form_bonus(FORMTRBONUS, MASTER) + BASEMVTVSCORE(MASTER);
    if (GEAR* tarcom = SEEKACTIVEINTRINSIC(MASTER, GG_SENSOR, GS_TARCOM)) t += tarcom->V;
    if (!SEEKACTIVEINTRINSIC(MASTER, GG_SENSOR, GS_MAINSENSOR)) t -= TRSENSORPENALTY;
    const int64_t ol = mecha_overload(MASTER);
    // Targeting suffers sooner than maneuver: an overload of 10 already costs 1.
    if (ol > 9) t -= ol / 10;
    t = std::min<int64_t>(t, 0);
    if (is_biotech(MASTER)) t += 1;
    return clamp16(t);
}

int16_t MECHASENSORRATING(GEAR* MASTER) {
    if (!is_live(MASTER) || MASTER->G != GG_MECHA) return 0;
    GEAR* sensor = SEEKACTIVEINTRINSIC(MASTER, GG_SENSOR, GS_MAINSENSOR);
    if (!sensor) return -8;
    GEAR* module = FINDMODULE(sensor);
    // A sensor in the head rates three points better: size 5 gives 1 there and -2 elsewhere.
    if (INGOODMODULE(sensor) && module && module->S == GS_HEAD) return clamp16(sensor->V - 4);
    return clamp16(sensor->V - 7);
}

// Size makes hiding harder, down to a floor of 5: Body 10 gives 15, a mecha of size 6 gives 10.
int16_t MECHASTEALTHRATING(GEAR* MASTER) {
    if (!is_live(MASTER)) return 5;
    if (MASTER->G == GG_CHARACTER) return clamp16(std::max(25 - MASTER->STAT[STAT_BODY], 5));
    if (MASTER->G == GG_MECHA) return clamp16(std::max(16 - MASTER->V, 5));
    return 12;
}

int16_t PCOMMRATING(GEAR* MASTER) {
    GEAR* pcs = SEEKNDPART(MASTER, GG_ELECTRONICS, GS_PCS);
    return pcs ? pcs->V : 0;
}

// Looks only at ammunition loaded directly in the weapon; SEARCHGOODAMMO finds spare ammunition in
// inventories.
GEAR* LOCATEGOODAMMO(GEAR* WEAPON) {
    if (!is_live(WEAPON)) return nullptr;
    for (GEAR* p = WEAPON->SUBCOM; p; p = p->NEXT)
        if (NOTDESTROYED(p) && !NOTGOODAMMO(WEAPON, p)) return p;
    return nullptr;
}

GEAR* SEARCHGOODAMMO(GEAR* MASTER, GEAR* WEAPON) {
    if (!is_live(MASTER) || !is_live(WEAPON) || !is_ammo_weapon(WEAPON)) return nullptr;
    if (GEAR* a = search_ammo(MASTER->SUBCOM, WEAPON)) return a;
    return search_ammo(MASTER->INVCOM, WEAPON);
}

// Joins the TYPE texts of the weapon, its loaded ammunition and its working add-ons, so the
// attribute tests see the combined attack.
std::string WEAPONATTACKATTRIBUTES(GEAR* WEAPON) {
    if (!is_live(WEAPON)) return "";
    std::string aa = GEARSATTVALUE(WEAPON, "TYPE");
    if (is_ammo_weapon(WEAPON))
        if (GEAR* ammo = LOCATEGOODAMMO(WEAPON)) aa += ' ' + GEARSATTVALUE(ammo, "TYPE");
    for (GEAR* p = WEAPON->INVCOM; p; p = p->NEXT)
        if (is_live(p) && p->G == GG_WEAPONADDON && NOTDESTROYED(p))
            aa += ' ' + GEARSATTVALUE(p, "TYPE");
    return aa;
}

bool HASATTACKATTRIBUTE(const std::string& ATTRIBUTES, int N) {
    if (N < 1 || N > NUM_ATTACK_ATTRIBUTES) return false;
    return ASTRINGHASBSTRING(ATTRIBUTES, AA_NAME[N]);
}

int16_t HASATTACKATTRIBUTENUM(const std::string& ATTRIBUTES, int N) {
    if (!HASATTACKATTRIBUTE(ATTRIBUTES, N)) return 0;
    const int16_t n = ASTRINGHASBSTRINGNUM(ATTRIBUTES, AA_NAME[N]);
    // An attribute whose number reads as 0 counts as 10.
    return n == 0 ? 10 : n;
}

bool HASAREAEFFECT(const std::string& ATTRIBUTES) {
    return HASATTACKATTRIBUTE(ATTRIBUTES, AA_BLASTATTACK) ||
           HASATTACKATTRIBUTE(ATTRIBUTES, AA_LINEATTACK) ||
           HASATTACKATTRIBUTE(ATTRIBUTES, AA_SCATTER);
}

bool HASAREAEFFECT(GEAR* WEAPON) {
    return HASAREAEFFECT(WEAPONATTACKATTRIBUTES(WEAPON));
}

bool NONDAMAGINGATTACK(const std::string& ATTRIBUTES) {
    return HASATTACKATTRIBUTE(ATTRIBUTES, AA_SMOKE) || HASATTACKATTRIBUTE(ATTRIBUTES, AA_GAS) ||
           HASATTACKATTRIBUTE(ATTRIBUTES, AA_DRONE);
}

bool NOCALLEDSHOTS(const std::string& ATTRIBUTES, int16_t ATOP) {
    return ATOP > 0 || HASATTACKATTRIBUTE(ATTRIBUTES, AA_SWARMATTACK) ||
           HASATTACKATTRIBUTE(ATTRIBUTES, AA_HYPER) || HASAREAEFFECT(ATTRIBUTES);
}

int16_t AMMOREMAINING(GEAR* WEAPON) {
    if (!is_live(WEAPON) || WEAPON->G != GG_WEAPON) return 0;
    GEAR* ammo = LOCATEGOODAMMO(WEAPON);
    if (!ammo) return 0;
    return clamp16(int64_t{ammo->STAT[STAT_AMMOPRESENT]} -
                   NATTVALUE(ammo, NAG_WEAPONMODIFIER, NAS_AMMOSPENT));
}

int16_t SCALERANGE(int16_t RANGE, int16_t STEPS) {
    int64_t r = RANGE;
    // Each step doubles, so 6 with 3 steps becomes 48. Stopping once the value leaves the 16-bit
    // range keeps many steps from overflowing.
    for (int s = 0; s < STEPS && r >= -32768 && r <= 32767; ++s)
        r *= 2;
    return clamp16(r);
}

int16_t WEAPONBVSETTING(GEAR* WEAPON) {
    if (!is_live(WEAPON)) return BV_OFF;
    const int32_t pref = NATTVALUE(WEAPON, NAG_PREFRENCES, NAS_DEFATOP);
    // 0 stands for no stored preference, which leads to the default of the weapon type.
    if (pref != 0) return clamp16(pref);
    if (WEAPON->G != GG_WEAPON) return BV_OFF;
    switch (WEAPON->S) {
    case GS_BALLISTIC:
        return DEFBALLISTICBV;
    case GS_BEAMGUN:
        return DEFBEAMGUNBV;
    case GS_MISSILE:
        return DEFMISSILEBV;
    default:
        return BV_OFF;
    }
}

bool uses_caliber_rules(const GEAR* weapon) {
    return BACKPORT_CALIBER ||
           (BACKPORT_CALIBER_ZK1COMPATIBLE && (!GEARSATTVALUE(weapon, "CALIBER").empty() ||
                                               !GEARSATTVALUE(weapon, "CALIBER_I18N").empty()));
}

int16_t WEAPONDC(GEAR* ATTACKER, int16_t /*ATOP*/) {
    if (!is_live(ATTACKER)) return 0;
    // A loose attacker has no master, so close_combat_bonus returns its damage unchanged.
    GEAR* master = ATTACKER->PARENT ? FINDROOT(ATTACKER) : nullptr;
    int64_t d = 0;
    switch (ATTACKER->G) {
    case GG_WEAPON: {
        d = ATTACKER->V;
        const bool melee = ATTACKER->S == GS_MELEE || ATTACKER->S == GS_EMELEE;
        if (melee) {
            d = close_combat_bonus(ATTACKER, master, d);
        } else if (uses_caliber_rules(ATTACKER)) {
            GEAR* ammo = LOCATEGOODAMMO(ATTACKER);
            // Ballistic ammunition can only lower the value: a weapon of 10 drops to 6 with
            // ammunition of 6 but stays at 10 with 12. A missile takes its ammunition's value,
            // higher or lower.
            if (ammo && ATTACKER->S == GS_BALLISTIC && ammo->V > 0 && ammo->V < d) d = ammo->V;
            if (ammo && ATTACKER->S == GS_MISSILE && ammo->V > 0) d = ammo->V;
        }
        break;
    }
    case GG_MODULE:
        d = std::max<int64_t>(MODULEBASEDAMAGE(ATTACKER) / 2, 1);
        d = close_combat_bonus(ATTACKER, master, d);
        break;
    case GG_AMMO:
        d = ATTACKER->V;
        break;
    default:
        break;
    }
    // Add-ons come last, so they count on top of the ammunition limit and the close combat bonus.
    for (GEAR* p = ATTACKER->INVCOM; p; p = p->NEXT)
        if (is_live(p) && p->G == GG_WEAPONADDON && NOTDESTROYED(p)) d += p->V;
    return clamp16(d);
}

} // namespace zk
