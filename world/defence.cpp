/*
 * Sets a defender's rolls against an attack roll. ATTEMPTDEFENSES goes through the permitted
 * defences in a fixed order and tries the next only while the best roll is still below SKROLL, so
 * shields, weapons and stamina are not spent once an earlier defence is enough. Each ATTEMPT
 * function finds the gear it needs, rolls, applies its own side effects and returns the roll, or 0
 * if it has nothing to defend with. Results also travel through shared globals: ATTACK_DODGE,
 * ATTACK_PARRY and ATTACK_RESIST for the kind of defence that held, ATTACK_ATTACKERDAMAGE for harm
 * done to the attacker.
 */
#include "world/defence.h"

#include "core/config.h"
#include "core/designfile.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/damageapply.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/ruleutil.h"
#include "rules/weapons.h"
#include "world/attackreport.h"
#include "world/readiness.h"

#include <functional>

namespace zk {

using ruleutil::clamp16;
using ruleutil::is_kind;

namespace {

constexpr int16_t SKILL_MECHAFIGHTING = 4;
constexpr int16_t SKILL_MECHAPILOTING = 5;
constexpr int16_t SKILL_ARMEDCOMBAT = 8;
constexpr int16_t SKILL_MARTIALARTS = 9;
constexpr int16_t SKILL_DODGE = 10;

bool absent(const GEAR* g) {
    return !is_live(g);
}

// Without a board the time is 0, so a shield with any recharge time set above 0 counts as not
// ready.
int32_t now(const GAMEBOARD* gb) {
    return gb ? gb->COMTIME : 0;
}

// The rolled skill earns its point of experience.
int16_t skill_roll_value(GEAR* tmaster, int skill) {
    // The experience is given before the roll, whether the defence then holds or not. The rank is
    // overwritten by each defence tried, so it ends up describing the last one, not necessarily
    // the best.
    const int16_t value = SKILLVALUE(tmaster, skill);
    ATTACK_DEFSKILLRANK = value;
    DOLESKILLEXPERIENCE(tmaster, skill, 1);
    return value;
}

// Depth-first over a sibling chain: each gear, then its components, then its inventory.
// ENTER may refuse a gear together with everything in it.
void walk(GEAR* chain, const std::function<bool(GEAR*)>& enter,
          const std::function<void(GEAR*)>& visit) {
    for (GEAR* p = chain; p; p = p->NEXT) {
        // A refused gear is passed over together with its contents, but its siblings are still
        // visited.
        if (!is_live(p) || !enter(p)) continue;
        visit(p);
        walk(p->SUBCOM, enter, visit);
        walk(p->INVCOM, enter, visit);
    }
}

// A defending gear must be at least of the attacker's scale; with no attacking gear any scale will
// do.
bool scale_fits(const GEAR* defgear, const GEAR* attacker) {
    return absent(attacker) || defgear->SCALE >= attacker->SCALE;
}

// The weapon of highest accuracy in the defender's tree that passes TEST; the first
// found wins a tie.
GEAR* best_defence_weapon(GAMEBOARD* gb, GEAR* tmaster, GEAR* attacker,
                          const std::function<bool(GEAR*)>& test) {
    // The search starts at the components, so the master's own inventory is left out while
    // inventory held by its parts is included. No branch is refused; the weapon's own tests decide
    // whether it is usable.
    GEAR* best = nullptr;
    walk(
        tmaster->SUBCOM, [](GEAR*) { return true; },
        [&](GEAR* p) {
            if (p->G != GG_WEAPON || !test(p) || !READYTOFIRE(gb, nullptr, p) || !INGOODMODULE(p) ||
                !scale_fits(p, attacker))
                return;
            if (!best || p->STAT[STAT_ACCURACY] > best->STAT[STAT_ACCURACY]) best = p;
        });
    return best;
}

// What ATTEMPTDEFENSES keeps while it works through the defences.
struct Defending {
    Defending(GAMEBOARD* g, GEAR* t, int16_t roll, std::string& msg)
        : gb(g), tmaster(t), skroll(roll), hirollmsg(msg) {}
    GAMEBOARD* gb;
    GEAR* tmaster;
    int16_t skroll;
    // Refers to the caller's string, so what is written here reaches the caller directly.
    std::string& hirollmsg;
    // Starting at 0 means that offer accepts only rolls of 1 or more.
    int16_t best = 0;
    std::string text;
    bool debug = CHEAT_PRINT_ATTEMPTDEFENSES;

    void add_text(const std::string& line) {
        if (line.empty()) return;
        if (!text.empty()) text += " ";
        text += line;
    }

    // The status word of a defence tried (the debug print), marking the best so far.
    std::string status(const char* name, int16_t roll) {
        // Compares with the best roll as it stood before, so print has to come ahead of offer. It
        // is reached only with debug on, and so a defence's name gets into hirollmsg only then.
        if (roll >= best) {
            hirollmsg = I18N_MSGSTRING("AttemptDefenses_DR", name);
            return I18N_MSGSTRING("AttemptDefenses", "Ready");
        }
        return I18N_MSGSTRING("AttemptDefenses", "Misfire");
    }
    void print(const char* name, int16_t roll) {
        if (debug)
            add_text(REPLACEHASH(I18N_MSGSTRING("AttemptDefenses", name), status(name, roll)));
    }
    void print_gear(const char* name, int16_t roll, GEAR* defgear) {
        // No defending gear means that nothing was tried, so there is nothing to report.
        if (!debug || !defgear) return;
        const std::string word = status(name, roll);
        add_text(REPLACEHASH(I18N_MSGSTRING("AttemptDefenses_with_DefGear", name), word,
                             GEARNAME(defgear)));
    }

    // A talent defence or a hard-won block costs the defender stamina.
    void exert() {
        // Read before the stamina is charged, so the check below gets the maximum from before the
        // cost; a gear that is not operational gives 0.
        const int16_t maxhp = GEAROPERATIONAL(tmaster) ? GEARMAXDAMAGE(tmaster) : 0;
        ADDSTAMINADOWN(tmaster, 1);
        std::string msg;
        if (CHECK_DRAINMAXHP(gb, tmaster, maxhp, msg)) {
            add_text(msg);
            if (!msg.empty()) hirollmsg = DRAIN_MARKER;
        }
    }

    // A later defence replaces the best only with a strictly higher roll.
    void offer(int16_t roll, bool& flag) {
        // Against an attack roll of 12 with a best of 7, a 10 becomes the new best but leaves the
        // flag false, while a 12 sets it, since a tie goes to the defender. Callers come here only
        // while best is below skroll, so no success recorded earlier is overwritten.
        if (roll > best) {
            best = roll;
            flag = best >= skroll;
        }
    }
};

} // namespace

int16_t ATTEMPTDEFENSES(GAMEBOARD* GB, GEAR* TMASTER, GEAR* ATTACKER, int16_t SKROLL,
                        ATTACKFLAGS AF, std::string& HIROLLMSG) {
    if (absent(TMASTER)) return 0;
    HIROLLMSG.clear();
    // Such an attack does nothing to a metal target: it counts as dodged with a fixed result,
    // without rolls, experience or stamina cost.
    if (HASATTACKATTRIBUTE(AF.ATAT, AA_NOMETAL) &&
        NATTVALUE(TMASTER, NAG_GEAROPS, NAS_MATERIAL) == NAV_METAL) {
        ATTACK_DODGE = true;
        return 256;
    }
    ATTACK_DODGE = ATTACK_PARRY = ATTACK_RESIST = false;
    Defending d{GB, TMASTER, SKROLL, HIROLLMSG};
    const bool mecha = TMASTER->G == GG_MECHA;

    if (AF.CANDODGE) {
        int16_t value;
        if (mecha) {
            value = skill_roll_value(TMASTER, SKILL_MECHAPILOTING);
            const int32_t mode = NATTVALUE(TMASTER, NAG_ACTION, NAS_MOVEMODE);
            if (mode == MM_WALK && HASTALENT(TMASTER, NAS_SUREFOOTED))
                value = clamp16(value + 2);
            else if (mode == MM_FLY && HASTALENT(TMASTER, NAS_BORNTOFLY))
                value = clamp16(value + 3);
            else if (mode == MM_ROLL && HASTALENT(TMASTER, NAS_ROADHOG))
                value = clamp16(value + 2);
            // skill_roll_value stored the skill without the talent, so the rank is set again: a
            // skill of 10 with a bonus of 2 is reported as 12.
            ATTACK_DEFSKILLRANK = value;
        } else {
            value = skill_roll_value(TMASTER, SKILL_DODGE);
        }
        // The first defence sets best directly. If dodging is not allowed, best stays 0 and the
        // others start from there.
        d.best = ROLLSTEP(value);
        ATTACK_DODGE = d.best >= SKROLL;
        d.print("Dodge", d.best);
    }

    // Shared by the four attempts below; each resets it before searching, so no gear of an earlier
    // defence is reported for a later one.
    GEAR* defgear = nullptr;
    if (AF.CANECM && d.best < SKROLL) {
        const int16_t r = ATTEMPTEWBLOCK(GB, TMASTER, ATTACKER, SKROLL, defgear);
        d.print_gear("ECM", r, defgear);
        d.offer(r, ATTACK_DODGE);
    }
    if (AF.CANBLOCK && d.best < SKROLL) {
        const int16_t r = ATTEMPTSHIELDBLOCK(GB, TMASTER, ATTACKER, SKROLL, defgear);
        d.print_gear("Shield", r, defgear);
        d.offer(r, ATTACK_PARRY);
    }
    if (AF.CANINTERCEPT && d.best < SKROLL) {
        const int16_t r = ATTEMPTINTERCEPT(GB, TMASTER, ATTACKER, SKROLL, defgear);
        d.print_gear("Intercept", r, defgear);
        d.offer(r, ATTACK_PARRY);
    }
    if (AF.CANPARRY && d.best < SKROLL) {
        const int16_t r = ATTEMPTPARRY(GB, TMASTER, ATTACKER, SKROLL, defgear);
        d.print_gear("Parry", r, defgear);
        d.offer(r, ATTACK_PARRY);
    }
    if (AF.CANRESIST && d.best < SKROLL) {
        const int16_t r = ATTEMPTRESIST(GB, TMASTER);
        d.print("Resist", r);
        d.offer(r, ATTACK_RESIST);
    }
    // A last resort that needs the right to block but no shield, and some stamina left. The
    // stamina is charged whether or not the roll succeeds.
    if (AF.CANBLOCK && d.best < SKROLL && TMASTER->G == GG_CHARACTER &&
        HASTALENT(TMASTER, NAS_HAPKIDO) && CHARCURRENTSTAMINA(TMASTER) > 0) {
        // Uses SKILLVALUE directly, so this talent roll earns no experience, unlike the regular
        // defences.
        const int16_t value = SKILLVALUE(TMASTER, SKILL_MARTIALARTS);
        ATTACK_DEFSKILLRANK = value;
        const int16_t r = ROLLSTEP(value);
        d.exert();
        d.print("HapKiDo", r);
        d.offer(r, ATTACK_PARRY);
    }
    // Open only to a mecha moving at full speed; it makes a second piloting roll after the first
    // dodge has fallen short.
    if (AF.CANDODGE && d.best < SKROLL && mecha && HASTALENT(TMASTER, NAS_STUNTDRIVING) &&
        NATTVALUE(TMASTER, NAG_ACTION, NAS_MOVEACTION) == NAV_FULLSPEED &&
        CURRENTSTAMINA(TMASTER) > 0) {
        const int16_t value = SKILLVALUE(TMASTER, SKILL_MECHAPILOTING);
        ATTACK_DEFSKILLRANK = value;
        const int16_t r = ROLLSTEP(value);
        d.exert();
        d.print("StuntDriving", r);
        d.offer(r, ATTACK_DODGE);
    }

    // Only a roll strictly above the attack counts here: with SKROLL 12, a 13 costs stamina one
    // time in three, a 12 does not.
    if (d.best > SKROLL && Random(3) == 1) d.exert();
    if (!d.text.empty()) RECORDANNOUNCEMENT(d.text);
    // The best roll is returned even when it falls short, so the caller still has to compare it
    // with SKROLL.
    return d.best;
}

int16_t ATTEMPTEWBLOCK(GAMEBOARD* /*GB*/, GEAR* TMASTER, GEAR* /*ATTACKER*/, int16_t /*SKROLL*/,
                       GEAR*& DEFGEAR) {
    DEFGEAR = absent(TMASTER) ? nullptr : SEEKACTIVEINTRINSIC(TMASTER, GG_SENSOR, GS_ECM);
    // Leaves before the skill is used, so a defender without the device earns no experience.
    if (!DEFGEAR) return 0;
    const int16_t value = skill_roll_value(TMASTER, NAS_ELECTRONICWARFARE);
    // The device changes the step that is rolled, not the result: V 7 with skill 10 rolls step 12,
    // V 5 leaves the skill as it is.
    return ROLLSTEP(int{DEFGEAR->V} + value - 5);
}

int16_t ATTEMPTSHIELDBLOCK(GAMEBOARD* GB, GEAR* TMASTER, GEAR* ATTACKER, int16_t SKROLL,
                           GEAR*& DEFGEAR) {
    DEFGEAR = nullptr;
    if (absent(TMASTER)) return 0;
    if (absent(ATTACKER)) ATTACKER = nullptr;
    walk(
        TMASTER->SUBCOM, [](GEAR* p) { return NOTDESTROYED(p); },
        [&](GEAR* p) {
            // The first usable shield is kept; the walk goes on but the remaining gears are
            // ignored.
            if (DEFGEAR || p->G != GG_SHIELD || !INGOODMODULE(p)) return;
            // A shield raised at 100 is marked until 120 and can be used again from 120 on, as
            // only a later time blocks it.
            if (NATTVALUE(p, NAG_WEAPONMODIFIER, NAS_RECHARGE) > now(GB)) return;
            if (scale_fits(p, ATTACKER)) DEFGEAR = p;
        });
    if (!DEFGEAR) return 0;
    GEAR* shield = DEFGEAR;
    const int16_t value =
        skill_roll_value(TMASTER, TMASTER->G == GG_MECHA ? SKILL_MECHAFIGHTING : SKILL_ARMEDCOMBAT);
    // The shield needs a moment to come up again, whether the block held or not.
    SETNATT(shield, NAG_WEAPONMODIFIER, NAS_RECHARGE, int64_t{now(GB)} + 20);
    // The shield's bonus is added to the finished roll, so a 9 with bonus 3 meets an attack of 12.
    const int16_t roll = clamp16(int{ROLLSTEP(value)} + shield->STAT[STAT_SHIELDBONUS]);
    if (roll >= SKROLL && ATTACKER) {
        const bool energy = shield->S == GS_ENERGYSHIELD;
        // A solid shield takes the attacker's V as damage for each block that holds, an energy
        // shield only from attackers that can hurt it.
        if (!energy || CANDAMAGEBEAMSHIELD(ATTACKER))
            DAMAGEGEAR(GB, shield, ATTACKER, ATTACKER->V, 0, 1, "");
        // An energy shield burns what touches it.
        const bool contact = ATTACKER->G == GG_MODULE || is_kind(ATTACKER, GG_WEAPON, GS_MELEE) ||
                             is_kind(ATTACKER, GG_WEAPON, GS_EMELEE);
        // The shield is tested again because the damage just above may have finished it.
        if (energy && contact && is_live(shield))
            ATTACK_ATTACKERDAMAGE += DAMAGEGEAR(GB, ATTACKER, shield, shield->V, 0, 1, "");
    }
    return roll;
}

int16_t ATTEMPTPARRY(GAMEBOARD* GB, GEAR* TMASTER, GEAR* ATTACKER, int16_t SKROLL, GEAR*& DEFGEAR) {
    DEFGEAR = nullptr;
    if (absent(TMASTER)) return 0;
    if (absent(ATTACKER)) ATTACKER = nullptr;
    DEFGEAR = best_defence_weapon(GB, TMASTER, ATTACKER,
                                  [](GEAR* p) { return p->S == GS_MELEE || p->S == GS_EMELEE; });
    if (!DEFGEAR) return 0;
    GEAR* weapon = DEFGEAR;
    const int16_t value = skill_roll_value(TMASTER, ATTACKSKILLNEEDED(weapon));
    // PARRY_BONUS raises the step that is rolled, while the weapon's accuracy is added to the
    // result.
    const int16_t roll = clamp16(int{ROLLSTEP(value + PARRY_BONUS)} + weapon->STAT[STAT_ACCURACY]);
    if (roll >= SKROLL) {
        GEAR* ammo = nullptr;
        int16_t atop = 0;
        // Only a parry that holds goes through CLEARATTACK. The ammo and atop handed to it are
        // local and not used afterwards.
        CLEARATTACK(GB, weapon, ammo, atop);
        if (ATTACKER) {
            const bool attacker_energy = is_kind(ATTACKER, GG_WEAPON, GS_EMELEE);
            // A plain weapon takes the attacker's V from an energy blade and 1 from anything else.
            // An energy weapon is unharmed and deals its own V to the attacker, unless that is an
            // energy blade too, when neither is damaged.
            if (weapon->S != GS_EMELEE)
                DAMAGEGEAR(GB, weapon, ATTACKER, attacker_energy ? ATTACKER->V : 1, 0, 1, "");
            else if (!attacker_energy)
                ATTACK_ATTACKERDAMAGE += DAMAGEGEAR(GB, ATTACKER, weapon, weapon->V, 0, 1, "");
        }
    }
    return roll;
}

int16_t ATTEMPTINTERCEPT(GAMEBOARD* GB, GEAR* TMASTER, GEAR* ATTACKER, int16_t SKROLL,
                         GEAR*& DEFGEAR) {
    DEFGEAR = nullptr;
    if (absent(TMASTER)) return 0;
    if (absent(ATTACKER)) ATTACKER = nullptr;
    // Here the attack attribute decides, not the kind of weapon, so a ranged weapon can qualify.
    DEFGEAR = best_defence_weapon(GB, TMASTER, ATTACKER, [](GEAR* p) {
        return HASATTACKATTRIBUTE(WEAPONATTACKATTRIBUTES(p), AA_INTERCEPT);
    });
    if (!DEFGEAR) return 0;
    GEAR* weapon = DEFGEAR;
    const int16_t value = skill_roll_value(TMASTER, ATTACKSKILLNEEDED(weapon));
    // The weapon's V counts towards the step, accuracy and burst towards the result: V 5 and skill
    // 10 roll step 15, then accuracy 1 and burst 4 add 5.
    const int16_t roll = clamp16(int{ROLLSTEP(int{weapon->V} + value)} +
                                 weapon->STAT[STAT_ACCURACY] + weapon->STAT[STAT_BURSTVALUE]);
    if (roll >= SKROLL) {
        GEAR* ammo = nullptr;
        int16_t atop = 0;
        CLEARATTACK(GB, weapon, ammo, atop);
    }
    return roll;
}

// Needs no gear, so any live defender gets a roll and the experience that goes with it.
int16_t ATTEMPTRESIST(GAMEBOARD* /*GB*/, GEAR* TMASTER) {
    if (absent(TMASTER)) return 0;
    const int16_t value =
        skill_roll_value(TMASTER, TMASTER->G == GG_MECHA ? NAS_ELECTRONICWARFARE : NAS_RESISTANCE);
    return ROLLSTEP(value);
}

} // namespace zk
