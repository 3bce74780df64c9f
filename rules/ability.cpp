/*
 * Works on characters and mecha as trees of gears: it builds a character's limbs, records strain,
 * morale and reputation, and puts mass and mecha data into text. The condition functions first
 * resolve their argument to a character, so a mecha passes the effect to its pilot and nothing
 * happens without one. Stamina and mental strain share one path that falls back to morale, and
 * reputation changes feed morale too. Lasting values are kept as numeric attributes on the
 * character.
 */
#include "rules/ability.h"

#include "core/config.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/frames.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"

#include <algorithm>
#include <cstdlib>

namespace zk {

namespace {

// Bounds both morale damage and reputation scores, on either side of zero.
constexpr int MORALE_LIMIT = 100;

// Holds at the limits instead of wrapping: 40000 becomes 32767.
int16_t clamp16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
}

// A non-character stands for its pilot; nil when there is none.
GEAR* character_of(GEAR* pc) {
    if (!is_live(pc)) return nullptr;
    if (pc->G == GG_CHARACTER) return pc;
    GEAR* pilot = LOCATEPILOT(pc);
    return (pilot && pilot->G == GG_CHARACTER) ? pilot : nullptr;
}

int sign(int64_t v) {
    return (v > 0) - (v < 0);
}

void name_from(GEAR* g, const std::string& key) {
    SETSATT(g->SA, "NAME <" + ability_message(key) + ">");
    SETSATT(g->SA, "NAME_I18N <" + ability_message(key + "_I18N") + ">");
}

GEAR* add_limb(GEAR* pc, int s, const char* key) {
    GEAR* limb = ADDGEAR(pc->SUBCOM, pc);
    if (!limb) return nullptr;
    limb->G = GG_MODULE;
    limb->S = static_cast<int16_t>(s);
    limb->V = MASTERSIZE(pc);
    INITGEAR(limb);
    // This mark is what lets RESIZECHARACTER find the limb later when the character's size
    // changes.
    limb->STAT[STAT_RESIZABLE] = 1;
    name_from(limb, key);
    return limb;
}

void add_part(GEAR*& list, GEAR* parent, int g, int s, const char* key) {
    GEAR* part = ADDGEAR(list, parent);
    if (!part) return;
    part->G = static_cast<int16_t>(g);
    part->S = static_cast<int16_t>(s);
    name_from(part, key);
    INITGEAR(part);
    // A holder is always class 1; the range check would otherwise mend (and report) it
    // whenever an expanded character is checked.
    if (g == GG_HOLDER) part->V = 1;
}

// Spending stamina or mental points: strain that the character has no points left
// for turns into bad morale instead.
void add_strain(GEAR* pc, int strain, int16_t (*current)(const GEAR*), int slot, int skill) {
    if (strain <= 0) return;
    GEAR* c = character_of(pc);
    if (!c) return;
    // A single remaining point is enough to take the whole strain: with 1 left and a strain of 5,
    // all 5 are recorded and count as skill experience. Morale suffers from the next strain on.
    if (current(c) > 0) {
        ADDNATT(c->NA, NAG_CONDITION, slot, strain);
        DOLESKILLEXPERIENCE(c, skill, strain);
    } else {
        ADDMORALEDMG(c, strain);
    }
}

void append(std::string& text, const std::string& part) {
    if (part.empty()) return;
    if (!text.empty()) text += " ";
    text += part;
}

} // namespace

void EXPANDCHARACTER(GEAR* PC) {
    // An existing subcomponent counts as already expanded, so a second call adds no second set of
    // limbs.
    if (!is_live(PC) || PC->SUBCOM) return;
    add_limb(PC, GS_HEAD, "EXPAND_Head");
    if (GEAR* body = add_limb(PC, GS_BODY, "EXPAND_Body"))
        add_part(body->INVCOM, body, GG_EXARMOR, GS_BODY, "EXPAND_Clothes");
    if (GEAR* arm = add_limb(PC, GS_ARM, "EXPAND_RightArm"))
        add_part(arm->SUBCOM, arm, GG_HOLDER, GS_HAND, "EXPAND_RightHand");
    if (GEAR* arm = add_limb(PC, GS_ARM, "EXPAND_LeftArm"))
        add_part(arm->SUBCOM, arm, GG_HOLDER, GS_HAND, "EXPAND_LeftHand");
    add_limb(PC, GS_LEG, "EXPAND_RightLeg");
    add_limb(PC, GS_LEG, "EXPAND_LeftLeg");
}

void RESIZECHARACTER(GEAR* PC) {
    if (!is_live(PC) || PC->G != GG_CHARACTER) return;
    // Looks at direct subcomponents alone, which is where EXPANDCHARACTER puts the limbs; modules
    // without the mark keep their size.
    for (GEAR* m = PC->SUBCOM; m; m = m->NEXT)
        if (is_live(m) && m->G == GG_MODULE && m->STAT[STAT_RESIZABLE] == 1) m->V = MASTERSIZE(PC);
}

int16_t MAPPINGRANGE(GEAR* MEK, int SCALE) {
    if (!is_live(MEK)) return 0;
    GEAR* sensor = SEEKACTIVEINTRINSIC(MEK, GG_SENSOR, GS_MAINSENSOR);
    int64_t r = sensor ? sensor->V : 0;
    if (GEAR* pilot = LOCATEPILOT(MEK)) r += pilot->STAT[STAT_PERCEPTION] / 3;
    // Each scale step above SCALE doubles the range, while below it the first step is free: two
    // steps above gives four times the range, one step below leaves it as it is and three below
    // divide it by 4. The minimum of 1 holds for the same or a smaller scale.
    if (MEK->SCALE > SCALE) {
        // Stopping past 32767 keeps the doubling from overflowing; clamp16 then brings the value
        // down to the limit.
        for (int k = SCALE; k < MEK->SCALE && r <= 32767; ++k)
            r *= 2;
    } else {
        for (int k = MEK->SCALE + 1; k < SCALE; ++k)
            r /= 2;
        r = std::max<int64_t>(r, 1);
    }
    return clamp16(r);
}

// The stored number is damage, so positive is bad morale and negative is good. Callers raise
// morale by passing a negative M.
void ADDMORALEDMG(GEAR* PC, int M) {
    GEAR* c = character_of(PC);
    if (!c) return;
    int64_t cl = NATTVALUE(c, NAG_CONDITION, NAS_MORALEDAMAGE);
    // Good morale may be halved by a heavy blow that Resistance does not shrug off.
    if (M > 1 && cl < 0 && ROLLSTEP(SKILLVALUE(c, NAS_RESISTANCE)) < M + 1) cl /= 2;
    // From -60, a blow of 10 gives -50, or -20 when the good morale was halved to -30 first.
    SETNATT(c->NA, NAG_CONDITION, NAS_MORALEDAMAGE,
            std::clamp<int64_t>(cl + M, -MORALE_LIMIT, MORALE_LIMIT));
}

void ADDREPUTATION(GEAR* PC, int R, int V) {
    GEAR* c = character_of(PC);
    // R is the positive trait number and the attribute is stored under -R, hence the comparisons
    // with negated names below.
    if (!c || R < 1 || R > NUM_PERSONALITY_TRAITS) return;
    int64_t cl = NATTVALUE(c, NAG_CHARDESCRIPTION, -R);
    if (R == -NAS_RENOWNED) {
        if (V > 0) ADDMORALEDMG(c, -MORALE_REPSMALL);
        if (V < 0) ADDMORALEDMG(c, MORALE_REPSMALL);
    } else if (cl != 0 && V != 0) {
        const int size = std::abs(V) == 1 ? MORALE_REPSMALL : MORALE_REPBIG;
        // Acting in line with the present reputation lowers morale damage and acting against it
        // raises it. With a score of 0 there is nothing to agree with, so morale stays put.
        ADDMORALEDMG(c, sign(cl) == sign(V) ? -size : size);
    }
    // A loss of 2 or more wipes out a good heroic or lawful score before it is applied: 40 with V
    // -5 ends at -5, not 35. This must follow the morale step, which needs the old score's sign.
    if ((R == -NAS_HEROIC || R == -NAS_LAWFUL) && V < -1 && cl > 0) cl = 0;
    SETNATT(c->NA, NAG_CHARDESCRIPTION, -R,
            std::clamp<int64_t>(cl + V, -MORALE_LIMIT, MORALE_LIMIT));
}

void ADDSTAMINADOWN(GEAR* PC, int STRAIN) {
    add_strain(PC, STRAIN, CHARCURRENTSTAMINA, NAS_STAMINADOWN, 26); // Athletics
}

void ADDMENTALDOWN(GEAR* PC, int STRAIN) {
    add_strain(PC, STRAIN, CHARCURRENTMENTAL, NAS_MENTALDOWN, 30); // Concentration
}

int16_t CURRENTSTAMINA(GEAR* MASTER) {
    GEAR* c = character_of(MASTER);
    return c ? CHARCURRENTSTAMINA(c) : 0;
}

int16_t CURRENTMENTAL(GEAR* MASTER) {
    GEAR* c = character_of(MASTER);
    return c ? CHARCURRENTMENTAL(c) : 0;
}

std::string MSG_MASSMETER(GEAR* PC) {
    if (!is_live(PC)) return "";
    const int64_t im = INTRINSICMASS(PC);
    const int64_t em = EQUIPMENTMASS(PC);
    const int64_t e = GEARENCUMBERANCE(PC);
    // With an encumbrance of 10 and no lifting skill, the limits are 19 and 29. The skill raises
    // both, as l2 is built on l1.
    int64_t l1 = 2 * e - 1;
    if (PC->G == GG_CHARACTER) l1 += NATTVALUE(PC, NAG_SKILL, NAS_WEIGHTLIFTING);
    const int64_t l2 = e + l1;
    auto mass = [&](int64_t m) {
        return MAKEMASSSTRING(static_cast<int32_t>(std::clamp<int64_t>(m, -2147483647, 2147483647)),
                              PC->SCALE);
    };
    std::string text =
        REPLACEHASH(I18N_MSGSTRING("CreateEqpMenu", "MassMeter"), mass(im), mass(em));
    text += REPLACEHASH(I18N_MSGSTRING("CreateEqpMenu", "MassMeter_Limit"), mass(l1));
    // The higher limit is tested first, since a mass above l2 is also above l1 and would get the
    // milder note.
    if (em > l2)
        text += I18N_MSGSTRING("CreateEqpMenu", "MassMeter_LimitOver2");
    else if (em > l1)
        text += I18N_MSGSTRING("CreateEqpMenu", "MassMeter_LimitOver");
    return text;
}

std::string MECHADESCRIPTION(GEAR* MEK) {
    if (!is_live(MEK)) return "ERROR: Broken data.";
    if (MEK->G != GG_MECHA) return "NOT A MECHA!";
    std::string text = MASSSTRING(MEK);
    // The form number is checked before it indexes the name table; an unknown form yields an empty
    // part, which append leaves out without a stray blank.
    append(text, (MEK->S >= 0 && MEK->S < NUMFORM) ? FORMNAME[MEK->S] : "");
    append(text, "MV:" + SGNSTR(MECHAMANEUVER(MEK)));
    append(text, "TR:" + SGNSTR(MECHATARGETING(MEK)));
    append(text, "SE:" + SGNSTR(MECHASENSORRATING(MEK)));
    if (const int16_t hands = COUNTACTIVEPARTS(MEK, GG_HOLDER, GS_HAND); hands > 0)
        append(text, ability_message("MEKDESC_Hands") + ":" + BSTR(hands));
    if (const int16_t mounts = COUNTACTIVEPARTS(MEK, GG_HOLDER, GS_MOUNT); mounts > 0)
        append(text, ability_message("MEKDESC_Mounts") + ":" + BSTR(mounts));
    bool moves = false;
    for (int mm = 1; mm <= NUMMOVEMODE; ++mm) {
        const int16_t speed = BASEMOVERATE(MEK, mm);
        if (speed <= 0) continue;
        moves = true;
        // A flight mode with a jump time is listed as a jump in seconds instead of a speed. It
        // still counts as movement, so the immobile note is not added.
        const int16_t jump = mm == MM_FLY ? JUMPTIME(MEK) : 0;
        if (jump > 0)
            append(text, ability_message("MEKDESC_Jump") + ":" + BSTR(jump) + "s");
        else
            append(text, I18N_NAME("MoveModeName", MOVEMODENAME[mm]) + ":" + BSTR(speed));
    }
    if (GEAR* engine = SEEKGEAR(MEK, GG_SUPPORT, GS_ENGINE))
        append(text, ability_message("MEKDESC_ENGINE" + BSTR(engine->STAT[STAT_ENGINESUBTYPE])));
    if (!moves) append(text, ability_message("MEKDESC_Immobile"));
    if (DESTROYED(MEK)) append(text, ability_message("MEKDESC_Destroyed"));
    if (!SEEKGEAR(MEK, GG_COCKPIT, 0)) append(text, ability_message("MEKDESC_NoCockpit"));
    if (CHEAT_MECHADESCRIPTION_SHOWMASSMETER) append(text, MSG_MASSMETER(MEK));
    return text;
}

} // namespace zk
