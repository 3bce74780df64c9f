/*
 * Resolves what an effect request does to its target: damage, status effects, healing or overload,
 * along with the flourishes of martial-arts strikes and the wrecking of terrain. INVOKEEFFECT
 * picks the handler by FXTYPE, and the handlers take the request by value, so they can retarget
 * and rescale it without touching the caller's. An attack rolls, asks ATTEMPTDEFENSES for the best
 * answer, and on a hit turns the difference into a margin, a number of hits and damage; reports,
 * riders, scenery and a possible crash follow. The steps share the ATTACK_ globals, so the order
 * of these calls matters. FUNKYMARTIALARTS changes the caller's request in place and therefore has
 * to run before that request is resolved.
 */
#include "world/effects.h"

#include "core/config.h"
#include "core/designfile.h"
#include "core/messages.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/damageapply.h"
#include "rules/gearkinds.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/ruleutil.h"
#include "rules/weapons.h"
#include "world/attackreport.h"
#include "world/moveexec.h"
#include "world/readiness.h"
#include "world/repairpoints.h"
#include "world/teams.h"

#include <algorithm>

namespace zk {

using ruleutil::clamp16;
using ruleutil::is_kind;

// Price in technique points, indexed by the number FUNKYMARTIALARTS draws; draws start at 1, so
// entry 0 is padding.
const int16_t FT_COST[NUM_FUNKY_THINGS + 1] = {0, 2, 2, 3, 5, 3, 3, 4, 2, 1, 3};
// Attack attribute added by the same index; an empty entry adds no attribute word, though the draw
// still costs its points and supplies a name word.
const char* const FT_AA[NUM_FUNKY_THINGS + 1] = {
    "", "", "", "SCATTER", "HYPER", "ARMORPIERCING", "BRUTAL", "STONE", "HAYWIRE", "STUN", ""};

namespace {

constexpr int16_t SKILL_MARTIALARTS = 9;

// Turns a gear that is no longer live into nil, so the code after it needs just a null test.
GEAR* live_or_nil(GEAR* g) {
    return is_live(g) ? g : nullptr;
}

GEAR* root_of(GEAR* g) {
    return g ? FINDROOT(g) : nullptr;
}

int material_of(const GEAR* g) {
    return NATTVALUE(g, NAG_GEAROPS, NAS_MATERIAL);
}

std::string fx_message(const std::string& key) {
    return SATTVALUE(FX_MESSAGES, key);
}

// The marker is one NUL character and not an empty text, so an empty() test does not catch it.
bool drained(const std::string& hirollmsg) {
    return hirollmsg == DRAIN_MARKER;
}

// The debug print of the best defence, with the outcome word put in.
void print_defence(const std::string& hirollmsg, bool attack_won) {
    if (!CHEAT_PRINT_ATTEMPTDEFENSES || hirollmsg.empty() || drained(hirollmsg)) return;
    RECORDANNOUNCEMENT(
        REPLACEHASH(hirollmsg, I18N_MSGSTRING("AttemptDefenses", attack_won ? "Fail" : "Success")));
}

// Only resistance stands against a rider of an attack that already hit.
void resist_only(ATTACKFLAGS& af) {
    // ATAT is left alone because riders still reads the attribute names from it.
    af.CANDODGE = af.CANBLOCK = af.CANPARRY = af.CANINTERCEPT = af.CANECM = false;
    af.CANRESIST = true;
}

bool is_burst_weapon(const GEAR* w) {
    return w->G == GG_WEAPON && (w->S == GS_BALLISTIC || w->S == GS_BEAMGUN || w->S == GS_MISSILE);
}

// Margin of success, extra hits and damage class from the weapon used.
void weapon_adjustments(EFFECTREQUEST& r, GEAR* weapon) {
    // Worked out in 64 bits and clamped once at the end, so intermediate sums cannot wrap the
    // 16-bit globals.
    int64_t mos = ATTACK_MOS;
    int64_t hits = ATTACK_NUMBEROFHITS;
    int64_t dice = r.FXDICE;
    // Margin above 6 becomes extra hits one for one: margin 9 with 1 hit gives margin 6 and 4
    // hits.
    auto excess_to_hits = [&] {
        if (mos > 6) {
            hits += mos - 6;
            mos = 6;
        }
    };
    if (is_burst_weapon(weapon) && r.FXOPTION > 0) {
        // A burst replaces the hit count set by on_hit with one based on how far the attack won.
        // Up to option 9 that is the difference, at most option + 1: option 4 won by 3 gives 3
        // hits, won by 8 gives 5. Above 9 it is a share of the burst, full at a win by 10: option
        // 19 won by 5 gives 20 * 5 / 10 = 10 hits.
        int64_t won = int64_t{ATTACK_ATTACKROLL} - ATTACK_HIDEFROLL;
        if (r.FXOPTION > 9)
            won = (int64_t{r.FXOPTION} + 1) * std::min<int64_t>(won, 10) / 10;
        else
            won = std::min<int64_t>(won, int64_t{r.FXOPTION} + 1);
        // An area burst can hit after losing the roll; it still strikes once.
        hits = std::max<int64_t>(won, 1);
    } else if (is_kind(weapon, GG_WEAPON, GS_MELEE)) {
        excess_to_hits();
        // Each remaining point of margin has a one in five chance to become a hit, and the first
        // failed draw ends the trade.
        while (mos > 0 && Random(5) == 1) {
            ++hits;
            --mos;
        }
    } else if (is_kind(weapon, GG_WEAPON, GS_EMELEE)) {
        while (mos > 0 && Random(6) == 1) {
            ++hits;
            --mos;
        }
    } else if (weapon->G == GG_MODULE) {
        excess_to_hits();
        // Limbs trade margin for hits three times in four, but keep at least 2 points of it.
        while (mos > 2 && Random(4) != 1) {
            ++hits;
            --mos;
        }
        // Added after the trade, so these 3 points are not turned into hits and may lift the
        // margin above 6.
        if (HASTALENT(ATTACK_AMASTER, NAS_KUNGFU)) mos += 3;
    }
    if (weapon->G != GG_WEAPON) {
        mos -= NON_WEAPON_MOS_PENALTY;
        // A margin pushed below zero also costs damage dice, down to 1: margin -2 with 5 dice
        // leaves 3 dice, and the margin stays at -2.
        if (mos < 0) dice = std::max<int64_t>(dice + mos, 1);
    } else if (weapon->S == GS_EMELEE) {
        mos += 2;
    }
    // The two attributes do not add up; with both present, armour piercing's 2 is what counts.
    if (HASATTACKATTRIBUTE(r.AF.ATAT, AA_ARMORPIERCING))
        mos += 2;
    else if (HASATTACKATTRIBUTE(r.AF.ATAT, AA_ARMORIGNORE))
        mos += 12;
    ATTACK_MOS = clamp16(mos);
    ATTACK_NUMBEROFHITS = clamp16(hits);
    r.FXDICE = clamp16(dice);
}

// Adjusts the margin for aim: a shot that could not be called loses 2, otherwise the originator's
// weakness roll may add to it. Without an originator nothing changes.
void aiming(EFFECTREQUEST& r, GEAR* target) {
    int64_t mos = ATTACK_MOS;
    if (r.AF.CANTCALLSHOT) {
        mos -= 2;
    } else if (r.ORIGINATOR) {
        const int16_t crit = ROLLSTEP(SKILLVALUE(r.ORIGINATOR, NAS_SPOTWEAKNESS));
        const int16_t tar = std::max<int16_t>(ATTACK_HIDEFROLL, CRITHITMINTAR);
        // Beating the target number by 1 to 4 adds 1, by 5 to 9 adds 2, by 12 adds 3.
        if (crit > tar) mos += (crit - tar) / 5 + 1;
        if (HASSKILL(r.ORIGINATOR, NAS_SPOTWEAKNESS)) {
            const int16_t rank = SKILLRANK(r.ORIGINATOR, NAS_SPOTWEAKNESS);
            // The skill's rank raises the dice whether or not the roll above succeeded; without
            // the sniper talent it is halved and rounded down, so rank 5 gives 2.
            r.FXDICE = clamp16(int64_t{r.FXDICE} +
                               (HASTALENT(r.ORIGINATOR, NAS_SNIPER) ? rank : rank / 2));
        }
        if (HASTALENT(r.ORIGINATOR, NAS_ANATOMIST) && material_of(target) == NAV_MEAT) mos += 1;
    }
    ATTACK_MOS = clamp16(mos);
}

// Lowers the margin last, after weapon and aim, and may take it below zero.
void defender_talents(GEAR* tmaster) {
    if (!tmaster) return;
    if (tmaster->G == GG_CHARACTER && HASTALENT(tmaster, NAS_HARDASNAILS))
        ATTACK_MOS = clamp16(ATTACK_MOS - 2);
    const int32_t mode = NATTVALUE(tmaster, NAG_ACTION, NAS_MOVEMODE);
    if (tmaster->G == GG_MECHA && HASTALENT(tmaster, NAS_HULLDOWN) &&
        (mode == MM_WALK || mode == MM_ROLL))
        ATTACK_MOS = clamp16(ATTACK_MOS - 3);
}

// Turns a hit into damage. The margin is built up in ATTACK_MOS by the helpers in turn, so they
// must all run before DAMAGEGEAR reads it; the experience for the margin is given before the
// weapon and talents change it.
void on_hit(GAMEBOARD* gb, EFFECTREQUEST& r, GEAR* tmaster, bool target_ok) {
    GEAR* target = r.TARGET;
    const int64_t roll_total = int64_t{r.FXSKILL} + r.FXMOD;
    if (r.ORIGINATOR) {
        DOLEEXPERIENCEFROMTARGET(ATTACK_AMASTER, tmaster, XPA_ATTACKHIT);
        // An attacker with a low total learns more from a hit: a total of 4 adds 1, a total of 1
        // adds 3.
        if (roll_total < 5)
            DOLEEXPERIENCEFROMTARGET(ATTACK_AMASTER, tmaster,
                                     static_cast<int32_t>((7 - roll_total) / 2));
    }
    // An area effect can land with the defence roll still above the attack roll, so this margin
    // can be negative. Props and parts that are not master gears ignore the rolls and get a fixed
    // margin.
    if (ISMASTERGEAR(target) && target->G != GG_PROP)
        ATTACK_MOS = clamp16((int{ATTACK_ATTACKROLL} - ATTACK_HIDEFROLL) / MOSMEASURE);
    else
        ATTACK_MOS = HASTALENT(ATTACK_AMASTER, NAS_GATECRASHER) ? 2 : 0;
    ATTACK_NUMBEROFHITS = clamp16(int{r.FXOPTION} + 1);
    if (r.ORIGINATOR && ATTACK_MOS > 0 && NOTDESTROYED(target)) {
        DOLEEXPERIENCEFROMTARGET(r.ORIGINATOR, tmaster, XPA_PERMOS * ATTACK_MOS);
        if (r.WEAPON) DOLESKILLEXPERIENCE(r.ORIGINATOR, ATTACKSKILLNEEDED(r.WEAPON), 2);
    }
    if (r.WEAPON) weapon_adjustments(r, r.WEAPON);
    aiming(r, target);
    defender_talents(tmaster);
    ATTACK_DAMAGEDONE =
        DAMAGEGEAR(gb, target, r.WEAPON, r.FXDICE, ATTACK_MOS, ATTACK_NUMBEROFHITS, r.AF.ATAT);
    // target_ok was taken before the damage, so hitting something already out of action earns no
    // second reward. A mecha counts as beaten once it stops being operational, other master gears
    // once destroyed.
    if (r.ORIGINATOR && target_ok) {
        if (target->G == GG_MECHA ? !GEAROPERATIONAL(target)
                                  : (ISMASTERGEAR(target) && DESTROYED(target)))
            DOLEEXPERIENCE(r.ORIGINATOR, target, XPA_DESTROYMASTER);
        else if (!ISMASTERGEAR(target) && DESTROYED(target))
            DOLEEXPERIENCE(r.ORIGINATOR, XPA_DESTROYTHING);
    }
}

// Applies the extra effects named in the attack's attributes, each with its own roll against
// resistance. A mecha attacker rolls electronic warfare for them in place of the attack skill.
void riders(GAMEBOARD* gb, EFFECTREQUEST& r) {
    if (is_kind(ATTACK_AMASTER, GG_MECHA))
        r.FXSKILL = SKILLVALUE(ATTACK_AMASTER, NAS_ELECTRONICWARFARE);
    resist_only(r.AF);
    // Overload comes first because it uses the attack's own dice, which are set to 1 below for the
    // status effects.
    if (HASATTACKATTRIBUTE(r.AF.ATAT, AA_OVERLOAD)) {
        r.FXTYPE = FX_OVERLOAD;
        PROCESSOVERLOADEFFECT(gb, r);
    }
    r.FXTYPE = FX_CAUSESTATUSFX;
    r.FXDICE = 1;
    // Several names may be present in the attributes, and each one found is rolled for separately.
    for (int t = 1; t <= NUM_STATUS_FX; ++t) {
        r.FXOPTION = static_cast<int16_t>(t);
        if (ASTRINGHASBSTRING(r.AF.ATAT, SX_NAME[t])) PROCESSSTATUSEFFECT(gb, r);
    }
}

} // namespace

// Dispatches on FXTYPE; an unknown type does nothing.
void INVOKEEFFECT(GAMEBOARD* GB, EFFECTREQUEST EREQ) {
    switch (EREQ.FXTYPE) {
    case FX_DODAMAGE:
        PROCESSATTACKEFFECT(GB, EREQ);
        break;
    case FX_CAUSESTATUSFX:
        PROCESSSTATUSEFFECT(GB, EREQ);
        break;
    case FX_DOHEALING:
        PROCESSHEALINGEFFECT(GB, EREQ);
        break;
    case FX_OVERLOAD:
        PROCESSOVERLOADEFFECT(GB, EREQ);
        break;
    default:
        break;
    }
}

// Resolves one attack from roll to aftermath. The state of the target is recorded before any
// damage, since the rewards and the crash test compare against it.
void PROCESSATTACKEFFECT(GAMEBOARD* GB, EFFECTREQUEST AREQ) {
    if (!is_live(AREQ.TARGET)) return;
    ATTACK_TPILOT = LOCATEPILOT(AREQ.TARGET);
    ATTACK_TPILOTOK = ATTACK_TPILOT && NOTDESTROYED(ATTACK_TPILOT);
    // Without a called shot the whole gear is the target, not the part that was named.
    if (AREQ.AF.CANTCALLSHOT) AREQ.TARGET = FINDROOT(AREQ.TARGET);
    AREQ.ORIGINATOR = live_or_nil(AREQ.ORIGINATOR);
    AREQ.WEAPON = live_or_nil(AREQ.WEAPON);
    AREQ.ATTACKER = live_or_nil(AREQ.ATTACKER);
    GEAR* tmaster = FINDROOT(AREQ.TARGET);
    ATTACK_AMASTER = root_of(AREQ.ORIGINATOR);
    ATTACK_TMASTER = tmaster;
    ATTACK_ERROR = false;
    // Also false when the root is the pilot itself, so a target on foot is not counted both as
    // pilot and as master.
    ATTACK_TMASTEROK = NOTDESTROYED(tmaster) && tmaster != ATTACK_TPILOT;
    // Kept for the end of the method, where it shows whether this attack is what took the target's
    // movement away.
    const bool could_move = BASEMOVERATE(tmaster) > 0;
    ATTACK_TMASTERMOVE = could_move;
    ATTACK_ATTACKERDAMAGE = 0;
    ATTACK_ATTSKILLRANK = AREQ.FXSKILL;
    const bool target_ok = GEAROPERATIONAL(AREQ.TARGET);

    ATTACK_ATTACKROLL = clamp16(int{ROLLSTEP(AREQ.FXSKILL)} + AREQ.FXMOD);
    std::string hirollmsg;
    ATTACK_HIDEFROLL =
        ATTEMPTDEFENSES(GB, tmaster, AREQ.WEAPON, ATTACK_ATTACKROLL, AREQ.AF, hirollmsg);

    if (HASAREAEFFECT(AREQ.AF.ATAT)) {
        // A good defence only weakens an area effect.
        if (ATTACK_ATTACKROLL < 1) ATTACK_ATTACKROLL = 1;
        int16_t d = ATTACK_HIDEFROLL;
        // The dice are halved as often as the defence must be to come down to the attack roll.
        // Attack 10 against 35 with 12 dice: 35, 17, 8 and 12, 6, 3, so it hits with 3 dice.
        // Starting from 3 dice it would end at 0, a miss. ATTACK_HIDEFROLL keeps the full defence
        // roll.
        while (d > ATTACK_ATTACKROLL) {
            d /= 2;
            AREQ.FXDICE /= 2;
        }
        ATTACK_ITHIT = AREQ.FXDICE > 0;
        ATTACK_DODGE = !ATTACK_ITHIT;
    } else {
        // Strictly less, so a tie goes to the defender.
        ATTACK_ITHIT = ATTACK_HIDEFROLL < ATTACK_ATTACKROLL;
    }

    if (ATTACK_ITHIT) {
        on_hit(GB, AREQ, tmaster, target_ok);
    } else {
        ATTACK_DAMAGEDONE = 0;
        DOLEEXPERIENCEFROMTARGET(tmaster, ATTACK_AMASTER, XPA_AVOIDATTACK);
    }
    print_defence(hirollmsg, ATTACK_ITHIT);

    if (!drained(hirollmsg)) {
        // The weapon is shown as the source where there is one, with the attacker as the fallback;
        // both may be nil.
        GEAR* source = AREQ.WEAPON ? AREQ.WEAPON : AREQ.ATTACKER;
        if (AREQ.FXDESC.empty())
            INDICATE_LATEST_ATTACK(GB, source);
        else
            INDICATE_ATTACK_EFFECT(GB, source, AREQ.FXDESC);
    }

    if (ATTACK_ITHIT) riders(GB, AREQ);

    // A weapon of a smaller scale than the board leaves the scenery alone. A miss is passed on as
    // an accident, which weakens it.
    if (!AREQ.WEAPON || !GB || AREQ.WEAPON->SCALE >= GB->SCALE)
        SCENERYCHEWING(GB, AREQ.TX, AREQ.TY, AREQ.FXDICE, !ATTACK_ITHIT, AREQ.AF.ATAT);

    // Asks again whether the target is live, since the damage may have ended it, and crashes it
    // just when it could move before this attack and now cannot.
    if (could_move && is_live(tmaster) && BASEMOVERATE(tmaster) == 0) {
        CRASH(GB, tmaster);
        // Raised for the crash announcement alone and put back at once, so later events keep their
        // order.
        ++EFFECTS_EVENT_ORDER;
        RECORDANNOUNCEMENT(
            REPLACEHASH(I18N_MSGSTRING("ProcessAttackEffect", "crashed"), PILOTNAME(tmaster)));
        --EFFECTS_EVENT_ORDER;
    }
}

// Rolls one status effect against the target's defences. FXOPTION is the number of the status and
// FXDICE the amount added to it.
void PROCESSSTATUSEFFECT(GAMEBOARD* GB, EFFECTREQUEST EREQ) {
    if (!is_live(EREQ.TARGET)) return;
    GEAR* tm = FINDROOT(EREQ.TARGET);
    if (!GEARACTIVE(tm)) return;
    const int s = EREQ.FXOPTION;
    if (s < 1 || s > NUM_STATUS_FX) return;
    EREQ.WEAPON = live_or_nil(EREQ.WEAPON);
    // A weapon of a smaller scale than the target's root cannot cause a status; an effect without
    // a weapon skips this test.
    if (EREQ.WEAPON && EREQ.WEAPON->SCALE < tm->SCALE) return;
    const int material = material_of(tm);
    // Both indexes are checked before the table is read; s was checked above.
    if (material < 0 || material > NUMMATERIAL || !SX_VUNERABILITY[s][material]) return;
    const int16_t roll = ROLLSTEP(EREQ.FXSKILL);
    std::string hirollmsg;
    const int16_t def = ATTEMPTDEFENSES(GB, EREQ.TARGET, EREQ.WEAPON, roll, EREQ.AF, hirollmsg);
    if (def < roll) {
        // Adds to the value already there, so repeated hits build up.
        ADDNATT(tm, NAG_STATUSEFFECT, s, EREQ.FXDICE);
        RECORDANNOUNCEMENT(
            REPLACEHASH(fx_message("Status_Announce" + std::to_string(s)), GEARNAME(tm)));
    }
    print_defence(hirollmsg, def < roll);
}

// Heals the whole gear and announces the drop in repairable damage rather than the points rolled,
// so a gear with nothing to mend gives no message.
void PROCESSHEALINGEFFECT(GAMEBOARD* /*GB*/, EFFECTREQUEST EREQ) {
    if (!is_live(EREQ.TARGET)) return;
    GEAR* tm = FINDROOT(EREQ.TARGET);
    const int32_t before = TOTALREPAIRABLEDAMAGE(tm, EREQ.FXOPTION);
    int32_t points = int32_t{ROLLSTEP(EREQ.FXDICE)} + EREQ.FXMOD;
    APPLYREPAIRPOINTS(tm, EREQ.FXOPTION, points);
    const int32_t healed = before - TOTALREPAIRABLEDAMAGE(tm, EREQ.FXOPTION);
    if (healed > 0)
        RECORDANNOUNCEMENT(REPLACEHASH(I18N_MSGSTRING("ProcessHealingEffect", "Healing_Announce"),
                                       GEARNAME(tm), BSTR(healed)));
}

// Overloads active mecha; a successful defence reduces the amount but does not prevent it.
void PROCESSOVERLOADEFFECT(GAMEBOARD* GB, EFFECTREQUEST EREQ) {
    if (!is_live(EREQ.TARGET)) return;
    GEAR* tm = FINDROOT(EREQ.TARGET);
    if (tm->G != GG_MECHA || !GEARACTIVE(tm)) return;
    EREQ.WEAPON = live_or_nil(EREQ.WEAPON);
    const int16_t roll = ROLLSTEP(EREQ.FXSKILL);
    std::string hirollmsg;
    const int16_t def = ATTEMPTDEFENSES(GB, EREQ.TARGET, EREQ.WEAPON, roll, EREQ.AF, hirollmsg);
    if (def < roll) {
        // With 6 dice and a roll of 20 against 11 this adds 6 + (0 to 5) + 3 + 5, so 14 to 19; the
        // resisted case below adds 2 to 7.
        ADDNATT(tm, NAG_CONDITION, NAS_OVERLOAD,
                int64_t{EREQ.FXDICE} + Random(EREQ.FXDICE) + (roll - def) / 3 + 5);
        RECORDANNOUNCEMENT(REPLACEHASH(fx_message("Status_Overload"), GEARNAME(tm)));
    } else {
        ADDNATT(tm, NAG_CONDITION, NAS_OVERLOAD, int64_t{Random(EREQ.FXDICE)} + 2);
    }
    print_defence(hirollmsg, def < roll);
}

namespace {

// One placeholder filler of a martial-arts move name: a random entry of the list, or
// one of the spare words when the list is empty.
std::string pick_word(SATT* list, const char* spare) {
    if (SATT* s = SELECTRANDOMSATT(list)) return s->INFO;
    return fx_message(spare + std::to_string(Random(5) + 1));
}

// Builds the move name word by word, replacing %A with an adjective and %N with a noun.
// Placeholders are recognised at the start of a word, one after another: "%A%Ns" becomes
// adjective, noun and "s" run together.
std::string fill_move_name(std::string pattern, SATT* adjectives, SATT* nouns) {
    std::string out;
    while (!pattern.empty()) {
        bool spaced = false;
        std::string word = EXTRACTWORDFORPARSE(pattern, spaced);
        // Ends the loop when what is left of the pattern yields no word.
        if (word.empty()) break;
        bool first = true;
        // Writes the space before the first piece of a word only, so the pieces of one word stay
        // joined.
        auto put = [&](const std::string& piece) {
            if (first && spaced) out += " ";
            first = false;
            out += piece;
        };
        while (word.size() >= 2 && word[0] == '%') {
            const char c = word[1];
            if (c == 'A')
                put(pick_word(adjectives, "FMAFT_MISCA"));
            else if (c == 'N')
                put(pick_word(nouns, "FMAFT_MISCN"));
            else
                put(word.substr(0, 2));
            word.erase(0, 2);
        }
        if (!word.empty()) put(word);
    }
    return out.substr(0, 255);
}

} // namespace

// Spends technique points, earned from skill, on random attributes, dice and a name for a
// character's strike. A character with a skill of 4 or less, or who earns no points, leaves the
// request as it was.
void FUNKYMARTIALARTS(GAMEBOARD* GB, EFFECTREQUEST& AREQ) {
    GEAR* pc = AREQ.ORIGINATOR;
    if (!is_kind(pc, GG_CHARACTER)) return;
    int sk = NATTVALUE(pc, NAG_SKILL, SKILL_MARTIALARTS) - 4;
    if (sk < 1) return;
    int tp = 0;
    // Two levels of skill buy one draw with a two in three chance of a point, and a single level
    // left over has an even chance. Skill 9 leaves 5, so draws are made at 5, 3 and 1, for 3
    // points at most.
    while (sk > 0) {
        if (sk < 2) {
            if (Random(2) < sk) ++tp;
        } else if (Random(3) != 1) {
            ++tp;
        }
        sk -= 2;
    }
    // The threshold is 10 to 29, so mental points of 10 or less give no bonus and 30 or more are
    // sure to. The bonus point costs one mental point.
    if (CURRENTMENTAL(pc) > Random(20) + 10) {
        ++tp;
        // Read before the mental point is spent, because CHECK_DRAINMAXHP is to be given the
        // earlier maximum.
        const int16_t maxhp = GEAROPERATIONAL(pc) ? GEARMAXDAMAGE(pc) : 0;
        ADDMENTALDOWN(pc, 1);
        std::string msg;
        if (CHECK_DRAINMAXHP(GB, pc, maxhp, msg) && !msg.empty()) RECORDANNOUNCEMENT(msg);
    }
    if (tp <= 0) return;

    std::string pattern;
    GEAR* limb = AREQ.WEAPON;
    if (is_kind(limb, GG_MODULE, GS_ARM) && Random(5) != 1)
        pattern = "FMA_Name_Punch_";
    else if (is_kind(limb, GG_MODULE, GS_LEG) && Random(5) != 1)
        pattern = "FMA_Name_Kick_";
    else
        pattern = "FMA_Name_Misc_";
    pattern = fx_message(pattern + std::to_string(Random(10) + 1));

    SATT* adjectives = nullptr;
    SATT* nouns = nullptr;
    const int32_t heroic = NATTVALUE(pc, NAG_CHARDESCRIPTION, NAS_HEROIC);
    const int32_t pragmatic = NATTVALUE(pc, NAG_CHARDESCRIPTION, NAS_PRAGMATIC);
    // Ends because each pass spends at least 1 point: the prices are all 1 or more, and a refused
    // draw costs 1.
    while (tp > 0) {
        const int n = Random(NUM_FUNKY_THINGS) + 1;
        const bool allowed =
            tp >= FT_COST[n] && (n != FT_HEROIC || heroic > 10) && (n != FT_ZEN || pragmatic < -10);
        if (!allowed) {
            // A draw that is too dear or does not suit the character becomes one extra die: with 3
            // points, drawing entry 4 at price 5 gives +1 die and leaves 2 points.
            AREQ.FXDICE = clamp16(int{AREQ.FXDICE} + 1);
            --tp;
            continue;
        }
        tp -= FT_COST[n];
        AREQ.AF.ATAT = (AREQ.AF.ATAT + " " + FT_AA[n]).substr(0, 255);
        // The word for this technique goes to one list or the other at even odds; a list left
        // empty is covered by the spare words.
        if (Random(2) == 1)
            STORESATT(adjectives, fx_message("FMAFT_A" + std::to_string(n)));
        else
            STORESATT(nouns, fx_message("FMAFT_N" + std::to_string(n)));
        // The draw needed a value above 10, so this adds at least 2.
        if (n == FT_HEROIC) AREQ.FXDICE = clamp16(AREQ.FXDICE + heroic / 5);
        if (n == FT_ZEN) AREQ.FXSKILL = clamp16(AREQ.FXSKILL + std::abs(pragmatic) / 10);
        if (n == FT_SNAKE) AREQ.AF.CANBLOCK = AREQ.AF.CANPARRY = false;
    }
    AREQ.FXNAME = fill_move_name(pattern, adjectives, nouns);
    // Both lists belong to this function; the name holds copies of the words, so they can be freed
    // now.
    DISPOSESATT(adjectives);
    DISPOSESATT(nouns);
}

// Replaces the tile by its wrecked kind and may leave smoke or fire there. A wreck kind outside 1
// to NUMTERR keeps the terrain as it is.
void DESTROYTERRAIN(GAMEBOARD* GB, int X, int Y) {
    if (!GB || !ONTHEMAP(X, Y)) return;
    const int16_t wreck = terrain(GB->MAP(X, Y).TERR).DESTROYED;
    if (wreck >= 1 && wreck <= NUMTERR) GB->MAP(X, Y).TERR = wreck;
    // Gives the new gear the board's scale and the tile's position, then links it into the board's
    // list.
    auto place = [&](GEAR* g) {
        g->SCALE = GB->SCALE;
        SETNATT(g, NAG_LOCATION, NAS_X, X);
        SETNATT(g, NAG_LOCATION, NAS_Y, Y);
        APPENDGEAR(GB->MEKS, g);
    };
    if (Random(2) == 1) {
        if (GEAR* smoke = LOADNEWSTC_WITHOUTERRORCHECK("SMOKE-1")) {
            smoke->STAT[STAT_CLOUDDURATION] = ROLLSTEP(5);
            place(smoke);
        }
    }
    // Tests the terrain after the replacement above, so it is the wreck that has to be flammable.
    if (Random(3) == 1 && terrain(GB->MAP(X, Y).TERR).FLAMMABLE) {
        if (GEAR* fire = LOADNEWSTC_WITHOUTERRORCHECK("FIRE-1")) place(fire);
        SETTRIGGER(GB, "FIRE!");
    }
}

// Decides whether a blow of damage class DC wrecks the tile it lands on.
void SCENERYCHEWING(GAMEBOARD* GB, int X, int Y, int DC, bool ACCIDENT, const std::string& ATAT) {
    if (!GB || !ONTHEMAP(X, Y)) return;
    // Damage classes are 16-bit, so the doubled and raised class still fits an int.
    int dc = std::clamp(DC, -32768, 32767);
    // Doubling comes before the blast bonus, so a blast with both attributes draws its bonus from
    // the doubled class.
    if (HASATTACKATTRIBUTE(ATAT, AA_BRUTAL)) dc *= 2;
    if (HASATTACKATTRIBUTE(ATAT, AA_BLASTATTACK)) dc += Random(dc + 1);
    if (dc > 0 && ACCIDENT) dc = Random(dc);
    // Must stand before the draw below, which needs a positive range.
    if (dc < 1) return;
    const int r = Random(dc);
    const TERRDESC& t = terrain(GB->MAP(X, Y).TERR);
    // The draw stops at dc - 1, so dc has to exceed DMG: with DMG 5, a class of 10 succeeds half
    // the time and a class of 5 cannot. Terrain with no DMG or no valid wreck kind is left whole,
    // without smoke or fire.
    if (t.DMG > 0 && r >= t.DMG && t.DESTROYED >= 1 && t.DESTROYED <= NUMTERR)
        DESTROYTERRAIN(GB, X, Y);
}

} // namespace zk
