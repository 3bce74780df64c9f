/*
 * Holds the weapon and ammunition rules: default values, names, damage, mass, price, range checks,
 * fitting and firing arcs. The tables for attack attributes and status effects drive the prices
 * through attack_attribute_factor, which works in tenths, so 10 leaves a price unchanged. Shots
 * left, from AMMOSHOTSLEFT, feed the ammunition's name, damage, mass, value and fitness for a
 * weapon. Sums are done in 64 bits and clamped to the result's width at the end. The init
 * functions expect S and V to be set, and the range checks settle S first because other limits
 * depend on it.
 */
#include "rules/weapons.h"

#include "core/config.h"
#include "core/texutil.h"
#include "rules/gearkinds.h"
#include "rules/otherkinds.h"
#include "rules/ruleutil.h"

#include <limits>

namespace zk {

using namespace ruleutil;

// Indexed by a weapon's S, 0 to 4; WEAPONNAME checks that range before reading.
const char* const DEFAULTWEAPONNAME[5] = {"Melee Weapon", "Energy Weapon", "Gun", "Beam Gun",
                                          "Missile Launcher"};

// The position in this list is also the index into AA_COST, so the two must change together. Words
// are put in upper case before comparison, so a new entry has to be in upper case to match.
const char* const AA_NAME[NUM_ATTACK_ATTRIBUTES + 1] = {
    "",          "SWARM",         "BLAST",   "LINE",   "SCATTER", "EXTEND",
    "HYPER",     "ARMORPIERCING", "MYSTERY", "THROWN", "RETURN",  "ARMORIGNORE",
    "INTERCEPT", "OVERLOAD",      "BRUTAL",  "FLAIL",  "ANTIAIR", "SMOKE",
    "GAS",       "DRONE",         "NOMETAL", "STRAIN", "COMPLEX"};
// Price factors in tenths: 15 raises a price by half, 9 lowers it by a tenth and 10 leaves it
// alone.
const int16_t AA_COST[NUM_ATTACK_ATTRIBUTES + 1] = {0,  15, 15, 20, 9,  11, 250, 20, 10, 15, 30, 85,
                                                    25, 15, 20, 25, 12, 2,  10,  20, 10, 7,  7};
// Indexed by blast rating and applied on top of the BLAST entry in AA_COST. A rating of 1 costs 10
// and so adds nothing further.
const int16_t BLASTMODCOST[MAX_BLAST_RATING + 1] = {0,  10, 20, 30, 35, 40, 45, 50, 55,
                                                    60, 65, 70, 75, 80, 85, 90, 95};

// The index is the S of a status-effect attribute and is shared by the SX_ tables below, so an
// insertion must be made in each of them.
const char* const SX_NAME[NUM_STATUS_FX + 1] = {"",
                                                "POISON",
                                                "BURN",
                                                "REGEN",
                                                "STONE",
                                                "HAYWIRE",
                                                "Inhuman Visage",
                                                "Twitchy Hands",
                                                "Depression",
                                                "Rejection",
                                                "Body Aches",
                                                "Anemia",
                                                "Irrational Anger",
                                                "Neural Lag",
                                                "Major Neural Failure",
                                                "Cerebrospinal Shock",
                                                "Toxic Leakage",
                                                "Shutdown",
                                                "RUST",
                                                "STUN",
                                                "SICKNESS",
                                                "Half-Blinded",
                                                "Spinal Injury",
                                                "Torn Ligaments",
                                                "Crushed Bones",
                                                "Heart Injury"};
const int16_t SX_RESISTTARGET[NUM_STATUS_FX + 1] = {0, 12, -1, 0, 0, 0,  0, 0,  0, 0, 0, 0, 0,
                                                    0, 0,  0,  0, 0, 10, 4, 20, 0, 0, 0, 0, 0};
const int16_t SX_REPSKILL[NUM_STATUS_FX + 1] = {0,  16, 23, 0,  0,  15, 16, 16, 16, 16, 16, 16, 16,
                                                16, 16, 16, 16, 16, 15, 20, 16, 0,  0,  0,  0,  0};
const int16_t SX_REPCOST[NUM_STATUS_FX + 1] = {0,   10,  5,   0,   0,    15,   60,   50,   75,
                                               100, 120, 150, 500, 1500, 2000, 3000, 4500, 10000,
                                               100, 1,   20,  0,   0,    0,    0,    0};
const int16_t SX_COST[NUM_STATUS_FX + 1] = {0,  15, 19, 5,  20, 20, 10, 10, 10, 10, 10, 10, 10,
                                            10, 10, 10, 10, 10, 95, 12, 15, 10, 10, 10, 10, 10};
const bool SX_VUNERABILITY[NUM_STATUS_FX + 1][3] = {
    {false, false, false}, {false, true, false},  {true, true, true},    {false, true, true},
    {false, true, false},  {true, false, false},  {false, false, false}, {false, false, false},
    {false, false, false}, {false, false, false}, {false, false, false}, {false, false, false},
    {false, false, false}, {false, false, false}, {false, false, false}, {false, false, false},
    {false, false, false}, {false, false, false}, {true, false, false},  {false, true, true},
    {false, true, false},  {false, false, false}, {false, false, false}, {false, false, false},
    {false, false, false}, {false, false, false}};
const char* const SX_EFFECT_STRING[NUM_STATUS_FX + 1] = {"",
                                                         "0 1 0 12 ARMORIGNORE CANRESIST",
                                                         "0 2 0 16 CANRESIST",
                                                         "2 1 20 0",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "1 1 4 5 CanResist",
                                                         "1 1 1 5 CanResist",
                                                         "0 1 0 10 ARMORIGNORE CANRESIST",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         ""};
// One row per effect and one column per statistic, with statistic 1 in column 0. Row 21, for
// instance, takes 7 from statistic 4 and adds 2 to statistic 6.
const int16_t SX_STATMOD[NUM_STATUS_FX + 1][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0},    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0},    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, -5},    {0, 0, 0, 0, -5, 0, 0, 0},   {0, 0, 0, 0, 0, 0, 0, -2},
    {0, 0, 0, 0, 0, 0, 0, 0},     {-5, 0, 0, 0, 0, 0, 0, 0},   {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, -5, 0, 0, 0, 0, 0},   {-5, 0, -6, -5, -3, -5, -1, -7},
    {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0},    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, -5, 0, 0, 0, 0, 0},   {-2, -2, -2, -2, -2, -2, -2, -2},
    {0, 0, 0, -7, 0, 2, 0, 0},    {-2, -4, -3, 0, 0, 0, 0, 0}, {-5, -2, -2, 0, 0, 0, 0, 0},
    {-3, -3, -4, 0, -2, 0, 0, 0}, {-2, -5, -2, 0, 0, -2, 0, 0}};

namespace {

bool is_weapon(const GEAR* g) {
    return is_kind(g, GG_WEAPON);
}
// The two melee kinds fall outside this test, and CHECKWEAPONRANGE sets their range and burst
// value to 0.
bool is_ranged(int s) {
    return s == GS_BALLISTIC || s == GS_BEAMGUN || s == GS_MISSILE;
}

bool has_calibre(const GEAR* g) {
    return is_live(g) && (!satt(g, "CALIBER").empty() || !satt(g, "CALIBER_I18N").empty());
}

// A side's two calibre names, each standing in for the other when empty.
void calibre_pair(const GEAR* g, std::string& a, std::string& b) {
    a = upcase(satt(g, "CALIBER"));
    b = upcase(satt(g, "CALIBER_I18N"));
    // When both names are empty both stay empty, so two unlabelled parts compare as equal.
    if (a.empty()) a = b;
    if (b.empty()) b = a;
}

// The weighted fraction of the weapon value: numerator and denominator are cut by a
// hundred while either exceeds 100000, never letting the denominator reach 0.
struct Fraction {
    int64_t N = 1, D = 1;
    // Multiplies without cutting, so the terms can pass 100000 until the next term() call brings
    // them down.
    void scale(int64_t n, int64_t d) {
        N = sat_mul(N, n);
        D = sat_mul(D, d);
    }
    void term(int64_t n, int64_t d) {
        scale(n, d);
        // Both sides are cut together to keep the ratio: 300000/2500 becomes 3000/25. Remainders
        // are dropped, so the order of the factors can change the result slightly.
        while (N > 100000 || D > 100000) {
            N /= 100;
            D = std::max<int64_t>(1, D / 100);
        }
    }
};

// Keeps the running factor within 32 bits, so that multiplying it by a 16-bit cost cannot overflow
// 64 bits.
constexpr int64_t FACTOR_CAP = std::numeric_limits<int32_t>::max();

// Divides by 10 after each factor and drops the remainder: 15 with cost 9 gives 13.
int64_t capped_factor(int64_t f, int64_t cost) {
    return std::min(FACTOR_CAP, f * cost / 10);
}

} // namespace

// Scale 1 doubles the value and each further step multiplies by 5, so DC 3 at scale 2 becomes 6
// and then 30. Scale 0 or below leaves it unchanged.
int32_t SCALEDC(int32_t DC, int16_t SCALE) {
    if (SCALE <= 0) return DC;
    int64_t v = int64_t{DC} * 2;
    // Stops once v is 0 or has left the 32-bit range, where further steps could not change the
    // clamped result; a huge SCALE therefore costs no extra time.
    for (int s = 2; s <= SCALE && v != 0 && v > INT32_MIN && v < INT32_MAX; ++s)
        v = sat_mul(v, 5);
    return clamp32(v);
}

std::string DCNAME(int32_t DC, int16_t SCALE) {
    std::string name = "DC" + BSTR(DC);
    // The multiplier is what one point becomes at this scale, so DC 5 at scale 2 reads "DC5x10".
    if (SCALE > 0) name += 'x' + BSTR(SCALEDC(1, SCALE));
    return name;
}

// Needs S and V beforehand. With V 5 the range becomes 3 for a ballistic weapon and 4 for a beam
// gun or missile launcher. Melee kinds receive only the recharge value, and statistics not set
// here keep what they had.
void INITWEAPON(GEAR* WEAPON) {
    if (!is_live(WEAPON)) return;
    const int v = WEAPON->V;
    switch (WEAPON->S) {
    case GS_BALLISTIC:
        WEAPON->STAT[STAT_RANGE] = clamp16((v + 1) / 2);
        WEAPON->STAT[STAT_MAGAZINE] = 10;
        break;
    case GS_BEAMGUN:
        WEAPON->STAT[STAT_RANGE] = clamp16(v / 2 + 2);
        break;
    case GS_MISSILE:
        WEAPON->STAT[STAT_RANGE] = clamp16(v / 3 + 3);
        WEAPON->STAT[STAT_MAGAZINE] = 10;
        break;
    default:
        break;
    }
    WEAPON->STAT[STAT_RECHARGE] = 2;
}

void INITAMMO(GEAR* AMMO) {
    if (!is_live(AMMO)) return;
    // The clip must already be attached to its weapon, and the weapon's magazine size set, for the
    // load and both names to be taken from it. Otherwise the clip gets one shot and no name.
    GEAR* weapon = AMMO->PARENT;
    if (is_weapon(weapon)) {
        AMMO->STAT[STAT_AMMOPRESENT] = weapon->STAT[STAT_MAGAZINE];
        SETSATT(AMMO, "NAME <" + satt(weapon, "NAME") + " Clip>");
        SETSATT(AMMO, "NAME_I18N <" + GEARNAME(weapon) + " Clip>");
    } else {
        AMMO->STAT[STAT_AMMOPRESENT] = 1;
    }
    AMMO->STAT[STAT_GRENADESKILL] = 2;
}

std::string WEAPONNAME(const GEAR* PART) {
    if (!is_live(PART)) return "";
    if (PART->G != GG_WEAPON) return "Other";
    if (PART->S < 0 || PART->S > 4) return "";
    return DCNAME(PART->V, PART->SCALE) + " " + DEFAULTWEAPONNAME[PART->S];
}

// Spent shots are kept as an attribute, so the load in STAT_AMMOPRESENT stays the full size: 10
// loaded with 3 spent leaves 7. There is no floor at 0, so callers must allow for a negative
// result.
int16_t AMMOSHOTSLEFT(const GEAR* AMMO) {
    if (!is_live(AMMO)) return 0;
    return clamp16(int64_t{AMMO->STAT[STAT_AMMOPRESENT]} -
                   NATTVALUE(AMMO, NAG_WEAPONMODIFIER, NAS_AMMOSPENT));
}

std::string AMMONAME(const GEAR* PART) {
    if (!is_kind(PART, GG_AMMO)) return "";
    std::string name = DCNAME(PART->V, PART->SCALE);
    if (uses_calibres(PART)) name += ' ' + satt(PART, "CALIBER");
    const int left = AMMOSHOTSLEFT(PART);
    name += PART->S == GS_MISSILE ? " Missile" : " Round";
    // Only counts above 1 take the plural, so an empty clip reads "Round x 0".
    if (left > 1) name += "s";
    return (name + " x " + BSTR(left)).substr(0, 255);
}

// A ranged gun or plain melee weapon gives V itself, while an energy melee weapon gives half of V
// rounded up, so V 5 counts as 3. A missile launcher gives -1, so the result can be negative.
int16_t WEAPONBASEDAMAGE(const GEAR* PART) {
    if (!is_weapon(PART)) return 0;
    switch (PART->S) {
    case GS_MELEE:
    case GS_BALLISTIC:
    case GS_BEAMGUN:
        return PART->V;
    case GS_EMELEE:
        return clamp16((PART->V + 1) / 2);
    case GS_MISSILE:
        return -1;
    default:
        return 0;
    }
}

// A ballistic weapon grows heavier with its burst value; energy melee weapons and launchers count
// 1 whatever their V.
int16_t WEAPONBASEMASS(const GEAR* PART) {
    if (!is_weapon(PART)) return 0;
    switch (PART->S) {
    case GS_MELEE:
    case GS_BEAMGUN:
        return PART->V;
    case GS_BALLISTIC:
        return clamp16(PART->V + PART->STAT[STAT_BURSTVALUE]);
    case GS_EMELEE:
    case GS_MISSILE:
        return 1;
    default:
        return 0;
    }
}

// Missile damage falls as shots are used: V 10 with 20 left gives 200 / 25 = 8. The floor of 1
// holds even for an empty clip, whereas grenades and ballistic clips give a flat 1.
int16_t AMMOBASEDAMAGE(const GEAR* PART) {
    if (!is_kind(PART, GG_AMMO)) return 0;
    switch (PART->S) {
    case GS_MISSILE:
        return clamp16(std::max<int64_t>(1, int64_t{PART->V} * AMMOSHOTSLEFT(PART) / 25));
    case GS_GRENADE:
    case GS_BALLISTIC:
        return 1;
    default:
        return 0;
    }
}

// Missiles and grenades weigh the same as their damage figure, including its floor of 1. Ballistic
// clips have no such floor: V 10 with 50 shots weighs 5, but V 5 with 10 shots rounds down to 0.
int16_t AMMOBASEMASS(const GEAR* PART) {
    if (!is_kind(PART, GG_AMMO)) return 0;
    switch (PART->S) {
    case GS_MISSILE:
    case GS_GRENADE:
        return AMMOBASEDAMAGE(PART);
    case GS_BALLISTIC:
        return clamp16(int64_t{PART->V} * AMMOSHOTSLEFT(PART) / 100);
    default:
        return 0;
    }
}

// Starts at the neutral 10 and multiplies in the cost of each word that matches a table. "BLAST 3"
// goes from 10 to 15 through AA_COST and then to 45 through BLASTMODCOST[3]. Words found in
// neither table change nothing.
int32_t attack_attribute_factor(const std::string& TYPE) {
    int64_t f = 10;
    std::string rest = TYPE;
    for (std::string word = EXTRACTWORD(rest); !word.empty(); word = EXTRACTWORD(rest)) {
        word = upcase(word);
        for (int a = 1; a <= NUM_ATTACK_ATTRIBUTES; ++a)
            if (word == AA_NAME[a]) f = capped_factor(f, AA_COST[a]);
        for (int x = 1; x <= NUM_STATUS_FX; ++x)
            if (word == SX_NAME[x]) f = capped_factor(f, SX_COST[x]);
        if (word == "BLAST") {
            // The rating is read from a copy, so the number stays in rest and comes up as the next
            // word, where it matches no name.
            std::string peek = rest;
            // The clamp keeps the index inside BLASTMODCOST and off its 0 entry, which would wipe
            // out the factor.
            const int n = std::clamp<int32_t>(EXTRACTVALUE(peek), 1, MAX_BLAST_RATING);
            f = capped_factor(f, BLASTMODCOST[n]);
        }
    }
    // The floor stops cheap attributes from cutting a price by more than half: SMOKE alone would
    // give 2 but returns 5.
    return static_cast<int32_t>(std::max<int64_t>(f, 5));
}

int32_t ATTACKATTRIBUTEVALUE(const GEAR* PART) {
    return is_live(PART) ? attack_attribute_factor(satt(PART, "TYPE")) : 10;
}

// Multiplies a base price by a fraction built up from the statistics. A ballistic weapon with V 10
// and the INITWEAPON defaults (range 5, recharge 2, magazine 10), with no accuracy, burst or
// attributes, has base 350 and fraction 12600/10000, which gives 441.
int32_t WEAPONVALUE(const GEAR* PART) {
    if (!is_weapon(PART)) return 0;
    const int64_t v = PART->V;
    int64_t base;
    if (PART->S == GS_EMELEE)
        base = (PART->SCALE == 0 ? 250 : 125) * v;
    else if (PART->S == GS_BEAMGUN)
        base = (PART->SCALE == 0 ? 225 : 75) * v;
    else
        base = 35 * v;
    Fraction f;
    f.term(PART->STAT[STAT_RANGE] + 2, 5);
    const int accuracy = PART->STAT[STAT_ACCURACY];
    // Bonuses and penalties use different steps: +1 raises the price by a fifth and -1 lowers it
    // by a tenth. Down to -5, the limit set by CHECKWEAPONRANGE, the factor stays positive.
    if (accuracy > 0) f.scale(accuracy + 5, 5);
    if (accuracy < 0) f.scale(accuracy + 10, 10);
    // A recharge of 2 gives 5/5 and is the neutral point.
    f.term(2 * PART->STAT[STAT_RECHARGE] + 1, 5);
    if (PART->S == GS_BALLISTIC || PART->S == GS_BEAMGUN) {
        // A burst value of 0 gives 4/4, and each further point adds three quarters of the price.
        f.term(3 * PART->STAT[STAT_BURSTVALUE] + 4, 4);
        if (PART->S == GS_BEAMGUN) f.scale(3, 2);
    }
    const int magazine = PART->STAT[STAT_MAGAZINE];
    if (PART->S == GS_BALLISTIC) {
        // Small magazines are cheaper in steps: 1 shot gives 10/20, 6 give 15/20, 7 to 9 give 4/5,
        // 10 to 19 give 9/10, and 20 or more pay the full price.
        if (magazine < 7)
            f.scale(magazine + 9, 20);
        else if (magazine <= 9)
            f.scale(4, 5);
        else if (magazine <= 19)
            f.scale(9, 10);
    } else if (PART->S == GS_MISSILE) {
        // A launcher's price is proportional to its magazine, with 5 as the neutral size and 0
        // making the price 0.
        f.scale(magazine, 5);
    }
    f.term(ATTACKATTRIBUTEVALUE(PART), 10);
    // Multiplies before dividing so that the fraction is not rounded early; D never drops below 1.
    return clamp32(sat_mul(base, f.N) / f.D);
}

// Each statistic above 0 multiplies the price, and one at 0 leaves it alone. A general add-on
// starts at 360; V 1 makes it 720 and STAT[1] of 1 then makes it 1440 through 4 / 2.
int32_t WEAPONADDONCOST(const GEAR* PART) {
    if (!is_kind(PART, GG_WEAPONADDON)) return 0;
    int64_t c = PART->S == GS_GENERAL_AO ? 360 : 120;
    if (PART->V > 0) c = sat_mul(c, int64_t{PART->V} * 2);
    if (PART->STAT[1] > 0) c = sat_mul(c, PART->STAT[1] + 3) / 2;
    if (PART->STAT[2] > 0) c = sat_mul(c, PART->STAT[2] + 3) / 2;
    if (PART->STAT[3] > 0) c = sat_mul(c, PART->STAT[3] + 1);
    const int32_t aa = ATTACKATTRIBUTEVALUE(PART);
    // Dividing by 5 rather than 10 means that a factor above the neutral 10 more than doubles the
    // price: 15 triples it.
    if (aa > 10) c = sat_mul(c, aa) / 5;
    return clamp32(c);
}

// Prices the full load, ignoring spent shots; AMMOVALUE allows for those. A ballistic clip with V
// 10, 20 shots and no attributes is worth 10 * 20 * 5 / 50 = 20.
int64_t BASEAMMOVALUE(const GEAR* PART) {
    if (!is_kind(PART, GG_AMMO)) return 0;
    int64_t q = PART->STAT[STAT_AMMOPRESENT];
    if (PART->S == GS_MISSILE) {
        q *= 10;
        const int accuracy = PART->STAT[STAT_ACCURACY];
        // Accuracy affects the price of missiles only while the calibre rules apply to the clip.
        if (uses_calibres(PART)) {
            if (accuracy > 0) q = q * (accuracy + 5) / 5;
            if (accuracy < 0) q = q * (accuracy + 10) / 10;
        }
    } else if (PART->S == GS_GRENADE) {
        q = 2 * q * (PART->STAT[STAT_BURSTVALUE] + 1);
    }
    // The neutral factor 10 gives 5. Above that the excess is tripled, so a factor of 15 gives 10
    // and then 30, while the lowest factor, 5, is raised from 0 to 1. BLAST and HYPER multiply
    // once more below, beyond their share in the factor.
    int64_t k = ATTACKATTRIBUTEVALUE(PART) - 5;
    if (k < 1) k = 1;
    if (k > 5) k *= 3;
    const std::string type = satt(PART, "TYPE");
    if (ASTRINGHASBSTRING(type, "BLAST")) k *= 2;
    if (ASTRINGHASBSTRING(type, "HYPER")) k *= 3;
    return sat_mul(sat_mul(PART->V, q), k) / 50;
}

// One is added to both the shots left and the full load, so an empty clip keeps some value: with
// 10 loaded and 4 left it is worth 5/11 of the base, and with none left 1/11.
int32_t AMMOVALUE(const GEAR* PART) {
    if (!is_kind(PART, GG_AMMO)) return 0;
    const int64_t full = int64_t{PART->STAT[STAT_AMMOPRESENT]} + 1;
    // Guards the division below against a load of -1 or less.
    if (full <= 0) return 0;
    return clamp32(sat_mul(BASEAMMOVALUE(PART), int64_t{AMMOSHOTSLEFT(PART)} + 1) / full);
}

// A launcher counts V times its magazine: V 10 with 5 missiles gives 5. Other weapons count a
// third of V plus 1, and beam guns one more, so V 10 gives 4 or 5. The result is at least 1.
int16_t WEAPONCOMPLEXITY(const GEAR* PART) {
    if (!is_weapon(PART)) return 0;
    int64_t c;
    if (PART->S == GS_MISSILE)
        c = int64_t{PART->V} * PART->STAT[STAT_MAGAZINE] / 10;
    else
        c = PART->V / 3 + 1 + (PART->S == GS_BEAMGUN ? 1 : 0);
    return clamp16(std::max<int64_t>(1, c));
}

// The first setting turns calibres on for everything. The second does so only when at least one of
// the two parts carries a calibre label, so unlabelled pairs keep the plain V comparison.
bool uses_calibres(const GEAR* A, const GEAR* B) {
    return BACKPORT_CALIBER ||
           (BACKPORT_CALIBER_ZK1COMPATIBLE && (has_calibre(A) || has_calibre(B)));
}

// True means that the clip does not fit. Kind, scale and remaining shots are tested under both
// rule sets; calibres replace the demand for an equal V with a capacity limit for launchers and a
// comparison of names.
bool NOTGOODAMMO(const GEAR* WEAPON, const GEAR* MAGAZINE) {
    if (!is_live(WEAPON) || !is_kind(MAGAZINE, GG_AMMO)) return true;
    if (MAGAZINE->S != WEAPON->S || MAGAZINE->SCALE != WEAPON->SCALE) return true;
    const bool calibres = uses_calibres(WEAPON, MAGAZINE);
    if (!calibres && MAGAZINE->V != WEAPON->V) return true;
    if (AMMOSHOTSLEFT(MAGAZINE) < 1) return true;
    if (!calibres) return false;
    const bool launcher = WEAPON->G == GG_WEAPON && WEAPON->S == GS_MISSILE;
    // A launcher holds V times 10 in total, so with V 10 it takes 20 missiles of V 5 but not 21.
    // The full load is measured, not the shots left.
    if (launcher &&
        int64_t{MAGAZINE->V} * MAGAZINE->STAT[STAT_AMMOPRESENT] > int64_t{WEAPON->V} * 10)
        return true;
    // With calibres on for everything, a launcher needs only the capacity test and names are not
    // compared.
    if (BACKPORT_CALIBER && launcher) return false;
    std::string w1, w2, m1, m2;
    calibre_pair(WEAPON, w1, w2);
    calibre_pair(MAGAZINE, m1, m2);
    // One match among the four pairs is enough. Two unlabelled parts match, but a labelled part
    // does not match an unlabelled one.
    return !(w1 == m1 || w1 == m2 || w2 == m1 || w2 == m2);
}

void CHECKWEAPONRANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    // S comes first because the range, burst and magazine limits below depend on the corrected
    // kind.
    clamp_field(PART->S, 0, 4);
    clamp_field(PART->V, 1, 25);
    const bool ranged = is_ranged(PART->S);
    if (ranged)
        clamp_field(PART->STAT[STAT_RANGE], 1, 50);
    else
        PART->STAT[STAT_RANGE] = 0;
    clamp_field(PART->STAT[STAT_ACCURACY], -5, 5);
    // Recharge and magazine size have a lower limit only.
    if (PART->STAT[STAT_RECHARGE] < 1) PART->STAT[STAT_RECHARGE] = 1;
    if (ranged)
        clamp_field(PART->STAT[STAT_BURSTVALUE], 0, 10);
    else
        PART->STAT[STAT_BURSTVALUE] = 0;
    if (PART->S == GS_BALLISTIC || PART->S == GS_MISSILE) {
        if (PART->STAT[STAT_MAGAZINE] < 1) PART->STAT[STAT_MAGAZINE] = 1;
    } else {
        PART->STAT[STAT_MAGAZINE] = 0;
    }
}

void CHECKAMMORANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    // An unknown kind becomes ballistic instead of moving to the nearest number, since the valid
    // kinds are picked out one by one.
    if (PART->S != GS_BALLISTIC && PART->S != GS_MISSILE && PART->S != GS_GRENADE)
        PART->S = GS_BALLISTIC;
    clamp_field(PART->V, 1, 25);
    if (PART->S == GS_GRENADE) {
        clamp_field(PART->STAT[STAT_BURSTVALUE], 0, 10);
        // An out-of-range skill goes back to the INITAMMO default rather than to the nearest
        // limit: 9 becomes 2, not 5.
        if (PART->STAT[STAT_GRENADESKILL] < 1 || PART->STAT[STAT_GRENADESKILL] > 5)
            PART->STAT[STAT_GRENADESKILL] = 2;
    } else {
        PART->STAT[STAT_BURSTVALUE] = 0;
    }
    if (PART->STAT[STAT_AMMOPRESENT] < 1) PART->STAT[STAT_AMMOPRESENT] = 1;
}

// The lower limits of 0 match WEAPONADDONCOST, where 0 adds no cost.
void CHECKWEAPONADDONRANGE(GEAR* PART) {
    if (!is_live(PART)) return;
    clamp_field(PART->S, 0, 3);
    clamp_field(PART->V, 0, 2);
    clamp_field(PART->STAT[1], 0, 5);
    clamp_field(PART->STAT[2], 0, 3);
    clamp_field(PART->STAT[3], 0, 3);
}

bool ISLEGALWEAPONSUB(const GEAR* WEAPON, const GEAR* PART) {
    if (!is_live(WEAPON) || !is_live(PART)) return false;
    // An integral weapon is accepted inside a weapon of any kind, so this must come before the
    // ammunition tests, which would reject it.
    if (PART->G == GG_WEAPON && PARTHASINTRINSIC(PART, NAS_INTEGRAL)) return true;
    if (WEAPON->S != GS_BALLISTIC && WEAPON->S != GS_MISSILE) return false;
    if (NOTGOODAMMO(WEAPON, PART)) return false;
    // Without calibres the clip's full load must also fit the magazine. With them this limit is
    // dropped, and launchers have already been tested for capacity in NOTGOODAMMO.
    return uses_calibres(WEAPON, PART) ||
           WEAPON->STAT[STAT_MAGAZINE] >= PART->STAT[STAT_AMMOPRESENT];
}

// Add-ons go only on a weapon that is itself carried as inventory, and only at the same scale. A
// general add-on fits any such weapon; the others are tied to guns, launchers or the melee kinds.
bool ISLEGALWEAPONINV(const GEAR* WEAPON, const GEAR* ITEM) {
    if (!is_live(WEAPON) || !is_kind(ITEM, GG_WEAPONADDON)) return false;
    if (!ISINVCOM(WEAPON) || ITEM->SCALE != WEAPON->SCALE) return false;
    switch (ITEM->S) {
    case GS_GENERAL_AO:
        return true;
    case GS_GUN_AO:
        return WEAPON->S == GS_BALLISTIC || WEAPON->S == GS_BEAMGUN;
    case GS_HEAVY_AO:
        return WEAPON->S == GS_MISSILE;
    case GS_MELEE_AO:
        return WEAPON->S == GS_MELEE || WEAPON->S == GS_EMELEE;
    default:
        return false;
    }
}

int16_t WEAPONARC(GEAR* WEAPON) {
    if (!is_live(WEAPON) || !WEAPON->PARENT) return ARC_F90;
    // The attacker may be a module itself, and its arc then differs from that of a weapon mounted
    // in it: a tail striking directly covers ARC_360, while a weapon in a tail gets ARC_F180.
    if (WEAPON->G == GG_MODULE) {
        if (WEAPON->S == GS_ARM) return ARC_F180;
        if (WEAPON->S == GS_TAIL) return ARC_360;
        return ARC_F90;
    }
    if (WEAPON->G == GG_AMMO) return ARC_F90;
    // The search starts at the parent, so the weapon takes its arc from the module that holds it.
    // Without a live module it falls back to the narrow front arc.
    const GEAR* module = FINDMODULE(WEAPON->PARENT);
    if (!is_live(module)) return ARC_F90;
    switch (module->S) {
    case GS_ARM:
    case GS_HEAD:
    case GS_TAIL:
        return ARC_F180;
    case GS_TURRET:
        return ARC_360;
    default:
        return ARC_F90;
    }
}

bool CANDAMAGEBEAMSHIELD(const GEAR* WEAPON) {
    return is_weapon(WEAPON) && (WEAPON->S == GS_EMELEE || WEAPON->S == GS_BEAMGUN);
}

// A value of 0 counts as not having the effect, while a negative value counts as having it.
bool HASSTATUS(const GEAR* PART, int EFFECT) {
    return is_live(PART) && NATTVALUE(PART, NAG_STATUSEFFECT, EFFECT) != 0;
}

} // namespace zk
