/*
 * Answers rule questions about an actor by climbing from a part to its master and on to the
 * character in the cockpit. LOCATEPILOT is the path shared by experience, talent, rank and mecha
 * skill queries, so a mecha without a pilot earns nothing and has skill value 0. SKILLVALUE picks
 * one of three formulas, and those for units and mecha call it again for their members or pilot.
 * Reaction time and paid repair build on that value. Results are stored as numeric attributes on
 * the gears; the ability message list is separate module state, loaded before use.
 */
#include "rules/pilots.h"

#include "core/config.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/textlist.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/ruledefs.h"
#include "rules/search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zk {

// Head of the list that ability_init loads and ability_fini disposes of; null until then.
SATT* ABILITY_MESSAGES = nullptr;

namespace {

// Saturates instead of wrapping, so 40000 becomes 32767 rather than a negative number.
int16_t clamp16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
}

bool is_character(const GEAR* g) {
    return is_live(g) && g->G == GG_CHARACTER;
}

// The pilot whose name stands for a part: a mecha's pilot, else the master itself,
// else the part when it has no master.
GEAR* named_gear(GEAR* part) {
    if (!is_live(part)) return nullptr;
    GEAR* m = ISMASTERGEAR(part) ? part : FINDMASTER(part);
    if (!is_live(m)) return part;
    if (m->G == GG_MECHA)
        if (GEAR* pilot = LOCATEPILOT(m)) return pilot;
    return m;
}

int16_t character_skill_value(GEAR* pc, int skill) {
    // Adding 2 before dividing by 3 rounds a positive statistic up: 13 gives 5, and with rank 2
    // the value is 7.
    const int64_t strk = CSTAT(pc, SKILLMAN[skill].STAT);
    int64_t skrk = int64_t{CHARASKILLRANK(pc, skill)} + MODIFIERSSKILLBONUS(pc, skill);
    // The untrained penalty is settled before morale changes skrk, so rage can neither cause nor
    // lift it.
    const int64_t skmod = (skrk < 1 && !NATTVALUE(pc, NAG_TALENT, NAS_JACKOFALL)) ? -2 : 0;
    if (skill <= 10 && NATTVALUE(pc, NAG_TALENT, NAS_RAGE)) {
        // Morale damage of 45 adds 2, -21 takes 2 away, and values from -20 to 19 change nothing.
        const int32_t morale = NATTVALUE(pc, NAG_CONDITION, NAS_MORALEDAMAGE);
        if (morale > 0)
            skrk += morale / 20;
        else if (morale < -20)
            skrk -= 2;
    }
    if (!NOTDESTROYED(pc)) return 0;
    return clamp16(std::max<int64_t>((strk + 2) / 3 + skrk + skmod, 1));
}

// Takes the best member and adds a fifth of each member's value, the best one included: 12, 7 and
// 4 give 12 + 2 + 1 = 15. An empty unit still gets 1.
int16_t unit_skill_value(GEAR* unit, int skill) {
    int64_t best = 0, bonus = 0;
    for (GEAR* m = unit->SUBCOM; m; m = m->NEXT) {
        if (!is_live(m) || !ISMASTERGEAR(m)) continue;
        const int64_t v = SKILLVALUE(m, skill);
        best = std::max(best, v);
        if (v >= 5) bonus += v / 5;
    }
    return clamp16(std::max<int64_t>(best + bonus, 1));
}

int16_t mecha_skill_value(GEAR* mek, int skill) {
    GEAR* pilot = LOCATEPILOT(mek);
    if (!pilot || !NOTDESTROYED(pilot)) return 0;
    int64_t value = int64_t{SKILLVALUE(pilot, skill)} + MODIFIERSSKILLBONUS(mek, skill);
    switch (SKILLMAN[skill].MEKSYS) {
    case MS_MANEUVER:
        value += MECHAMANEUVER(mek);
        break;
    case MS_TARGETING:
        value += MECHATARGETING(mek);
        break;
    case MS_SENSOR:
        value += MECHASENSORRATING(mek);
        break;
    default:
        break;
    }
    return clamp16(std::max<int64_t>(value, 1));
}

// A poor roll may be bought up towards 1 with money while there is any; a good roll
// lowers the price. Returns the final grade.
int16_t buy_repair(int64_t grade, int64_t cost, int64_t& cash, bool& cleared, int64_t& paid) {
    while (grade < 1 && cash > 0) {
        // Each step costs the full price and the last may overdraw cash; PITFIX stores an
        // overdraft as zero.
        cash -= cost;
        ++grade;
    }
    cleared = grade > 0;
    if (cleared) {
        // Grade 1 pays in full, grade 3 pays three fifths (50 becomes 30) and grade 6 pays
        // nothing.
        if (grade > 1) cost = (6 - grade) * cost / 5;
        cash -= cost;
    }
    paid = cost;
    return clamp16(grade);
}

} // namespace

std::string ability_message(const std::string& key) {
    return SATTVALUE(ABILITY_MESSAGES, key);
}

void ability_init() {
    ABILITY_MESSAGES = LOADSTRINGLIST(std::string(DATA_DIRECTORY) + "ability.txt");
}

void ability_fini() {
    DISPOSESATT(ABILITY_MESSAGES);
}

// Accepts any part. A character is its own pilot; otherwise the first live character directly
// inside the cockpit is taken, and null means there is no live master, cockpit or pilot.
GEAR* LOCATEPILOT(GEAR* MECHA) {
    if (!is_live(MECHA)) return nullptr;
    GEAR* m = ISMASTERGEAR(MECHA) ? MECHA : FINDMASTER(MECHA);
    if (!is_live(m)) return nullptr;
    if (m->G == GG_CHARACTER) return m;
    GEAR* cockpit = SEEKGEAR(m, GG_COCKPIT, 0, false);
    if (!cockpit) return nullptr;
    for (GEAR* p = cockpit->SUBCOM; p; p = p->NEXT)
        if (is_character(p)) return p;
    return nullptr;
}

// A mecha needs a pilot who is not destroyed as well as its own frame; other gears answer for
// themselves alone.
bool GEAROPERATIONAL(GEAR* MEK) {
    if (!is_live(MEK)) return false;
    if (MEK->G == GG_MECHA) {
        GEAR* pilot = LOCATEPILOT(MEK);
        return NOTDESTROYED(MEK) && pilot && NOTDESTROYED(pilot);
    }
    return NOTDESTROYED(MEK);
}

bool GEARACTIVE(GEAR* MEK) {
    return is_live(MEK) && ISMASTERGEAR(MEK) && MEK->G != GG_PROP && GEAROPERATIONAL(MEK);
}

int16_t SKILLVALUE(GEAR* MASTER, int SKILL) {
    if (!is_live(MASTER) || SKILL < 1 || SKILL > NUMSKILL) return 0;
    // Units are sent off before the master test, so they are handled whatever ISMASTERGEAR says of
    // them.
    if (MASTER->G == GG_UNIT) return unit_skill_value(MASTER, SKILL);
    if (!ISMASTERGEAR(MASTER)) return 0;
    if (MASTER->G == GG_CHARACTER) return character_skill_value(MASTER, SKILL);
    return mecha_skill_value(MASTER, SKILL);
}

int16_t REACTIONTIME(GEAR* MASTER) {
    if (!is_live(MASTER)) return 0;
    // The floor of 6 keeps the divisor above zero and the time at 30 or less: skill 12 gives 180 /
    // 13 = 13.
    const int i = std::max(SKILLVALUE(MASTER, NAS_INITIATIVE) + 1, int{MINIMUM_INITIATIVE});
    return static_cast<int16_t>(std::clamp(180 / i, 2, 60));
}

std::string PILOTNAME_ORG(GEAR* PART) {
    GEAR* g = named_gear(PART);
    return g ? GEARSATTVALUE(g, "NAME") : I18N_MSGSTRING("PilotName", "Nothing");
}

std::string PILOTNAME(GEAR* PART) {
    GEAR* g = named_gear(PART);
    return g ? GEARNAME(g) : I18N_MSGSTRING("PilotName", "Nothing");
}

std::string LANCEMATEMENUNAME(GEAR* BOARD_GEARS, GEAR* M) {
    if (!is_live(M)) return "";
    std::string text = FULLGEARNAME(M);
    if (M->G != GG_MECHA) return text;
    std::string pilot = GEARSATTVALUE(M, "PILOT");
    if (pilot.empty()) return text;
    if (BOARD_GEARS)
        if (GEAR* p = SEEKGEARBYNAME(BOARD_GEARS, pilot)) pilot = GEARNAME(p);
    return text + " (" + pilot + ")";
}

void DOLEEXPERIENCE(GEAR* MEK, int32_t XPV) {
    GEAR* pilot = LOCATEPILOT(MEK);
    if (!pilot) return;
    ADDNATT(pilot->NA, NAG_EXPERIENCE, NAS_TOTALXP, XPV);
    if (Random(25) < XPV) ADDMORALEDMG(pilot, -1);
}

void DOLEEXPERIENCE(GEAR* MEK, GEAR* TARGET, int32_t XPV) {
    int64_t xp = XPV;
    if (is_live(TARGET)) {
        const double mpv = std::max<int64_t>(GEARVALUE(MEK), 1);
        double tpv = GEARVALUE(TARGET);
        if (TARGET->G == GG_CHARACTER && TARGET->V > 0) {
            const double v = TARGET->V;
            // A character with V 10 counts as at least 14000, even when GEARVALUE is lower.
            tpv = std::max(tpv, v * v * 150 - v * 100);
        }
        // Worked in double because the product can exceed 32 bits, and clamped before the cast,
        // which is undefined for values out of range.
        const double raw = std::trunc((TARGET->SCALE + 1.0) * tpv * XPV / mpv);
        xp = static_cast<int64_t>(std::clamp(raw, -2147483648.0, 2147483647.0));
    }
    DOLEEXPERIENCE(MEK, static_cast<int32_t>(std::max<int64_t>(xp, 1)));
}

void DOLEEXPERIENCEFROMTARGET(GEAR* MEK, GEAR* TARGET, int32_t XPV) {
    if (!TARGET) DOLEEXPERIENCE(MEK, XPV);
}

bool DOLESKILLEXPERIENCE(GEAR* MEK, int SKILL, int32_t XPV) {
    GEAR* pilot = LOCATEPILOT(MEK);
    if (!pilot || SKILL < 1 || SKILL > NUMSKILL) return false;
    const int bank_slot = NAS_SKILL_XP_BASE + SKILL;
    ADDNATT(pilot->NA, NAG_EXPERIENCE, bank_slot, XPV);
    const int32_t rank = NATTVALUE(pilot, NAG_SKILL, SKILL);
    const int32_t cost = SKILLADVCOST(nullptr, clamp16(rank));
    // Experience stays banked on either early return. One call gains at most one rank and keeps
    // the surplus: 130 banked at a cost of 100 leaves 30.
    if (NATTVALUE(pilot, NAG_EXPERIENCE, bank_slot) < cost) return false;
    if (rank <= 0 && !DIRECT_SKILL_LEARNING) return false;
    ADDNATT(pilot->NA, NAG_EXPERIENCE, bank_slot, -int64_t{cost});
    ADDNATT(pilot->NA, NAG_SKILL, SKILL, 1);
    return true;
}

int16_t REPAIRSKILLNEEDED(GEAR* PART) {
    if (!is_live(PART)) return NO_REPAIR_SKILL;
    GEAR* master = FINDMASTER(PART);
    if (!is_live(master)) return NO_REPAIR_SKILL;
    const int32_t mat = NATTVALUE(PART, NAG_GEAROPS, NAS_MATERIAL);
    const int16_t by_scale = PART->SCALE == 0 ? 23 : 15; // general or mecha repair
    // Biotech is decided before the kind of master matters, so it needs skill 22 wherever it is
    // fitted.
    if (mat == NAV_BIOTECH) return 22;
    if (master->G == GG_MECHA) return mat == NAV_MEAT ? 22 : by_scale;
    if (master->G == GG_CHARACTER) {
        if (mat == NAV_MEAT) {
            if (ISINVCOM(PART)) return 22;
            return NOTDESTROYED(PART) ? 20 : 16;
        }
        const bool in_flesh =
            ISSUBCOM(PART) && NATTVALUE(PART->PARENT, NAG_GEAROPS, NAS_MATERIAL) == NAV_MEAT;
        return in_flesh ? 24 : by_scale;
    }
    return 15;
}

int16_t PITFIX(GEAR* PART, GEAR* FIXER) {
    if (!is_live(PART) || !is_live(FIXER)) return NO_REPAIR_SKILL;
    const int64_t ad = NATTVALUE(PART, NAG_DAMAGE, NAS_ARMORDAMAGE);
    const int64_t sd = NATTVALUE(PART, NAG_DAMAGE, NAS_STRUCDAMAGE);
    int64_t cash = NATTVALUE(FIXER, NAG_EXPERIENCE, NAS_CREDITS);
    const int16_t skill = SKILLVALUE(FIXER, REPAIRSKILLNEEDED(PART));
    // 10 is the answer when there is no structural damage; the armour result is not returned.
    int16_t mos = 10;
    bool cleared = false;
    int64_t paid = 0;
    if (sd > 0) {
        // A roll of 17 gives grade 1 and a roll of 4 gives -2. The cap of 6 can make this repair
        // free, while the armour cap of 5 still leaves a fifth to pay.
        const int64_t grade = std::min<int64_t>(ROLLSTEP(skill) / 5 - 2, 6);
        // A grade still negative once the money is gone multiplies the damage: 10 points at grade
        // -2 become 30, unless the part is already destroyed.
        mos = buy_repair(grade, sd, cash, cleared, paid);
        if (cleared)
            SETNATT(PART->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, 0);
        else if (mos < 0 && NOTDESTROYED(PART))
            SETNATT(PART->NA, NAG_DAMAGE, NAS_STRUCDAMAGE, sd + std::abs(int64_t{mos}) * sd);
    }
    if (ad > 0) {
        const int64_t grade = std::min<int64_t>(ROLLSTEP(skill) / 5 - 2, 5);
        buy_repair(grade, ad / 3, cash, cleared, paid);
        if (cleared) SETNATT(PART->NA, NAG_DAMAGE, NAS_ARMORDAMAGE, 0);
    }
    SETNATT(FIXER->NA, NAG_EXPERIENCE, NAS_CREDITS, std::max<int64_t>(cash, 0));
    return mos;
}

bool HASPCOMMCAPABILITY(GEAR* MASTER, int C) {
    return is_live(MASTER) && PCOMMRATING(MASTER) >= C;
}

bool HASTALENT(GEAR* MASTER, int T) {
    GEAR* pilot = LOCATEPILOT(MASTER);
    return pilot && NATTVALUE(pilot, NAG_TALENT, T) != 0;
}

int16_t LANCEMATEPOINTS(GEAR* MASTER) {
    GEAR* pilot = LOCATEPILOT(MASTER);
    if (!pilot) return 0;
    // Charm 12, leadership 3 and renown 45 give 12 + 3 + 4 = 19, so 4 points; negative renown
    // lowers the sum.
    const int64_t points = int64_t{pilot->STAT[STAT_CHARM]} +
                           NATTVALUE(pilot, NAG_SKILL, NAS_LEADERSHIP) +
                           NATTVALUE(pilot, NAG_CHARDESCRIPTION, NAS_RENOWNED) / 10;
    return clamp16(points / 4);
}

int16_t SKILLRANK(GEAR* MASTER, int SKILL) {
    GEAR* pilot = LOCATEPILOT(MASTER);
    return pilot ? CHARASKILLRANK(pilot, SKILL) : 0;
}

bool HASSKILL(GEAR* MASTER, int SKILL) {
    GEAR* pilot = LOCATEPILOT(MASTER);
    return pilot && (NATTVALUE(pilot, NAG_SKILL, SKILL) > 0 ||
                     NATTVALUE(pilot, NAG_TALENT, NAS_JACKOFALL) != 0);
}

} // namespace zk
