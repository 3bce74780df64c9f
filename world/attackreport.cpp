/*
 * Keeps the record of the latest attack and turns its outcome into text, pictures and sounds.
 * Entries go into two lists under labels that carry the current EFFECTS_EVENT_ORDER, so whoever
 * raises that counter between calls decides what plays together and what follows. The attack code
 * leaves its result in the ATTACK_ variables, and the two INDICATE functions read them, along with
 * the lists of the damage rules, to compose a message and an animation. effects_init and se_init
 * have to load the message and sound tables before texts and sound names can be looked up.
 */
#include "world/attackreport.h"

#include "core/config.h"
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "rules/damage.h"
#include "rules/damageapply.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "world/movecost.h"

namespace zk {

// The outcome of the latest attack, shared with the code that resolves it. The summaries below
// read these values and do not reset them.
int16_t ATTACK_ATTACKROLL = 0;
int16_t ATTACK_HIDEFROLL = 0;
bool ATTACK_ERROR = false;
bool ATTACK_ITHIT = false;
bool ATTACK_DODGE = false;
bool ATTACK_PARRY = false;
bool ATTACK_RESIST = false;
int32_t ATTACK_DAMAGEDONE = 0;
int16_t ATTACK_MOS = 0;
int16_t ATTACK_NUMBEROFHITS = 0;
int16_t ATTACK_ATTSKILLRANK = 0;
int16_t ATTACK_DEFSKILLRANK = 0;
int32_t ATTACK_ATTACKERDAMAGE = 0;
// Both lists are owned here and are freed together by CLEARATTACKHISTORY.
SATT* ATTACK_HISTORY = nullptr;
SATT* ATTACK_SOUNDEFFECT_HISTORY = nullptr;

int16_t EFFECTS_EVENT_ORDER = 0;
// Borrowed pointers to gears owned elsewhere. effects_init has them watched, so that they are
// cleared when their gear goes.
GEAR* ATTACK_AMASTER = nullptr;
GEAR* ATTACK_TMASTER = nullptr;
GEAR* ATTACK_TPILOT = nullptr;
bool ATTACK_TMASTEROK = false;
bool ATTACK_TPILOTOK = false;
bool ATTACK_TMASTERMOVE = false;

SATT* FX_MESSAGES = nullptr;
SATT* SOUND_SETTINGS_SATT = nullptr;

namespace {

// At step 3 the label is the head followed by "3_", which ties the entry to its step.
std::string step_label(const char* head) {
    return std::string(head) + std::to_string(EFFECTS_EVENT_ORDER) + "_";
}

// Appends a blank and the word (building "a" + " " + b as one expression trips a
// false warning of GCC 12 at -O3).
void add_word(std::string& s, const std::string& word) {
    s += ' ';
    s += word;
}

// The image is announced by its own key word, so an entry without one simply ends after its
// numbers.
std::string with_image(std::string value, const std::string& image) {
    if (!image.empty()) {
        add_word(value, SDL_POINTANIMATION);
        add_word(value, image);
    }
    return value;
}

// Indexed by G from 0 to 20. Kind 15 has no word and returns nil just as an index out of range
// does, and the sound key then ends after the effect type.
const char* kind_word(int G) {
    static const char* const words[] = {
        "Mecha",       "Module", "Char",    "Cockpit",    "Weapon",     "Ammo",     "MoveSys",
        "Holder",      "Sensor", "Support", "Shield",     "ExArmor",    "Swag",     "Prop",
        "Electronics", nullptr,  "Usable",  "RepairFuel", "Consumable", "Modifier", "WeaponAddOn"};
    if (G < 0 || G > 20) return nullptr;
    return words[G];
}

const char* subkind_word(int G, int S) {
    static const char* const modules[] = {nullptr, "Body", "Head",   "Arm",     "Leg",
                                          "Wing",  "Tail", "Turret", "Storage", "Conversion"};
    static const char* const weapons[] = {"Melee",   "EMelee",  "Ballistic",
                                          "BeamGun", "Missile", "Grenade"};
    if (G == GG_MODULE && S >= 1 && S <= 9) return modules[S];
    // Ammunition shares the weapon words, so both kinds use the same numbering of S.
    if ((G == GG_WEAPON || G == GG_AMMO) && S >= 0 && S <= 5) return weapons[S];
    return nullptr;
}

} // namespace

// The counter restarts with the lists, so the first entries of the next attack carry step 0.
void CLEARATTACKHISTORY() {
    DISPOSESATT(ATTACK_HISTORY);
    DISPOSESATT(ATTACK_SOUNDEFFECT_HISTORY);
    EFFECTS_EVENT_ORDER = 0;
}

void RECORDANNOUNCEMENT(const std::string& MSG) {
    ADDSATT(ATTACK_HISTORY, step_label(SATT_ANNOUNCE), MSG);
}

void RECORD_SOUNDEFFECT(const std::string& MSG) {
    ADDSATT(ATTACK_SOUNDEFFECT_HISTORY, step_label(SATT_ANNOUNCE), MSG);
}

void ADD_SHOT_PRECISELY(GAMEBOARD* /*GB*/, int X0, int Y0, int Z0, int X1, int Y1, int Z1,
                        const std::string& SDL_IMAGE) {
    std::string value = std::to_string(GS_SHOT);
    // The order is fixed as start, then end: a shot from 3, 4, 0 to 7, 4, 1 is stored as the
    // command followed by "3 4 0 7 4 1".
    for (int n : {X0, Y0, Z0, X1, Y1, Z1})
        add_word(value, std::to_string(n));
    ADDSATT(ATTACK_HISTORY, step_label(SATT_ANIM_DIRECTION), with_image(value, SDL_IMAGE));
}

void ADD_POINT_ANIMATION(int X, int Y, int Z, int CMD, const std::string& SDL_IMAGE) {
    std::string value = std::to_string(CMD);
    for (int n : {X, Y, Z})
        add_word(value, std::to_string(n));
    ADDSATT(ATTACK_HISTORY, step_label(SATT_ANIM_DIRECTION), with_image(value, SDL_IMAGE));
}

// Positions come from the roots, since a part has no place of its own on the board, but the image
// comes from the weapon itself.
void ADD_SHOT_ANIMATION(GAMEBOARD* GB, GEAR* ATTACKER_ARG, GEAR* TARGET) {
    GEAR* A = FINDROOT(ATTACKER_ARG);
    GEAR* T = FINDROOT(TARGET);
    const POINT p0 = GEARCURRENTLOCATION(A), p1 = GEARCURRENTLOCATION(T);
    ADD_SHOT_PRECISELY(GB, p0.X, p0.Y, MEKALTITUDE(GB, A), p1.X, p1.Y, MEKALTITUDE(GB, T),
                       GEARSATTVALUE(ATTACKER_ARG, SDL_POINTANIMATION));
}

void ADD_MEK_ANIMATION(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, int CMD) {
    GEAR* T = FINDROOT(TARGET);
    const POINT p = GEARCURRENTLOCATION(T);
    ADD_POINT_ANIMATION(p.X, p.Y, MEKALTITUDE(GB, T), CMD,
                        GEARSATTVALUE(ATTACKER, SDL_POINTANIMATION));
}

namespace {

std::string fx(const char* key) {
    return SATTVALUE(FX_MESSAGES, key);
}

std::string latest(const char* key) {
    return I18N_MSGSTRING("INDICATE_Latest_Attack", key);
}

bool empty_gear(const GEAR* g) {
    return !g || g->G <= GG_DISPOSEGEAR;
}

// Step 1 of both summaries: gears freed or marked since the attack count as gone.
void recheck_gears() {
    // Dropping the flag along with the pointer keeps fates from asking about a gear that is gone.
    if (empty_gear(ATTACK_TMASTER)) {
        ATTACK_TMASTER = nullptr;
        ATTACK_TMASTEROK = false;
    }
    if (empty_gear(ATTACK_TPILOT)) {
        ATTACK_TPILOT = nullptr;
        ATTACK_TPILOTOK = false;
    }
    if (empty_gear(ATTACK_AMASTER)) ATTACK_AMASTER = nullptr;
}

// Easy, hard or plain, by a second comparison of the two skill values.
std::string defence_text(const char* easy, const char* hard, const char* plain) {
    // With attack 5 against defence 12, a draw of 3 gives 9 < 12 and the easy text; a draw of 6
    // gives 12, which is not below 12, and the plain text follows. A lead of less than 2 either
    // way is always plain.
    if (ATTACK_ATTSKILLRANK + 1 + Random(8) < ATTACK_DEFSKILLRANK) return fx(easy);
    if (ATTACK_ATTSKILLRANK - 1 - Random(8) > ATTACK_DEFSKILLRANK) return fx(hard);
    return fx(plain);
}

// Splits a long report into several announcements of the same step. The length is tested after a
// part is added, so a piece can exceed the limit by that part.
void flush_if_long(std::string& MSG) {
    if (MSG.size() > DAMAGE_LIST_TEXT_LENGTH) {
        RECORDANNOUNCEMENT(MSG);
        MSG.clear();
    }
}

void destroyed_parts(std::string& MSG) {
    for (SATT* s = DESTROYED_PARTS_LIST; s; s = s->NEXT) {
        add_word(MSG, s->INFO);
        MSG += fx("CFE_Destroyed");
        flush_if_long(MSG);
    }
}

void explosions_and_sounds(std::string& MSG) {
    if (CHEAT_PRINT_AMMOEXPLOSION)
        for (SATT* s = EXPLODING_PARTS_LIST; s; s = s->NEXT) {
            add_word(MSG, REPLACEHASH(latest("AmmoExplosion"), s->INFO));
            flush_if_long(MSG);
        }
    // Sounds are recorded whatever the setting for explosion texts says.
    for (SATT* s = SOUNDEFFECT_LIST; s; s = s->NEXT)
        RECORD_SOUNDEFFECT(s->INFO);
}

// Steps 8 and 9: the destroyed master and what became of its pilot.
void fates(std::string& MSG, bool mark_pilot) {
    if (ATTACK_TMASTEROK && DESTROYED(ATTACK_TMASTER)) {
        add_word(MSG, REPLACEHASH(latest("destroyed"), GEARNAME(ATTACK_TMASTER)));
        SETSATT(ATTACK_TMASTER, "DESTROYED <TRUE>");
        RECORD_SOUNDEFFECT(GETNAME_SOUNDEFFECT(SOUNDEFFECT_TYPE_DESTROYED, ATTACK_TMASTER));
    }
    // The pilot's fate is told just for an attack that hit.
    if (!ATTACK_TPILOTOK || !ATTACK_ITHIT) return;
    const std::string name = GEARNAME(ATTACK_TPILOT);
    // An ejection roll takes precedence over the plain test for death. If the pilot neither died
    // nor got out, nothing is said.
    if (DAMAGE_EJECTROLL) {
        if (DAMAGE_PILOTDIED) {
            add_word(MSG, REPLACEHASH(latest("didnot eject"), name));
            if (mark_pilot) SETSATT(ATTACK_TPILOT, "DESTROYED <TRUE>");
        } else if (DAMAGE_EJECTOK) {
            add_word(MSG, REPLACEHASH(latest("ejected"), name));
        }
    } else if (DESTROYED(ATTACK_TPILOT)) {
        add_word(MSG, REPLACEHASH(latest("died"), name));
        if (mark_pilot) SETSATT(ATTACK_TPILOT, "DESTROYED <TRUE>");
    }
}

void backlash(GAMEBOARD* GB, GEAR* ATTACKER) {
    if (ATTACK_ATTACKERDAMAGE > 0 && ATTACK_AMASTER)
        ADD_MEK_ANIMATION(GB, ATTACKER, ATTACK_AMASTER, GS_BACKLASH);
}

} // namespace

void INDICATE_LATEST_ATTACK(GAMEBOARD* GB, GEAR* ATTACKER) {
    recheck_gears();
    std::string MSG = PILOTNAME(ATTACK_TMASTER);
    // Nothing is recorded for a target without hit points, not even an animation.
    if (GEARMAXDAMAGE(ATTACK_TMASTER) == 0) return;
    if (ATTACK_ERROR) {
        MSG += "Error!";
    } else if (ATTACK_ITHIT) {
        // A margin of 4 or more counts as critical.
        MSG += fx(ATTACK_MOS > 3 ? "CFE_CritHit" : "CFE_NormHit");
        if (ATTACK_NUMBEROFHITS > 1)
            MSG += std::to_string(ATTACK_NUMBEROFHITS) + fx("CFE_MultiHit");
        if (ATTACK_DAMAGEDONE > 0) {
            MSG += REPLACEHASH(latest("damaged"), std::to_string(ATTACK_DAMAGEDONE));
            destroyed_parts(MSG);
        } else {
            MSG += fx("CFE_NoDamage");
        }
        explosions_and_sounds(MSG);
    } else if (ATTACK_PARRY) {
        MSG += defence_text("CFE_EasyParry", "CFE_HardParry", "CFE_Parry");
    } else if (ATTACK_RESIST) {
        MSG += defence_text("CFE_EasyResist", "CFE_HardResist", "CFE_Resist");
    } else {
        MSG += defence_text("CFE_EasyEvade", "CFE_HardEvade", "CFE_Evade");
    }
    fates(MSG, true);
    RECORDANNOUNCEMENT(MSG);
    // Stays a dodge unless a parry, a resistance or a hit is on record, and a hit without damage
    // shows as stopped by armour.
    int kind = GS_DODGE;
    if (ATTACK_PARRY || ATTACK_RESIST)
        kind = GS_PARRY;
    else if (ATTACK_ITHIT)
        kind = ATTACK_DAMAGEDONE > 0 ? GS_DAMAGINGHIT : GS_ARMORDEFHIT;
    ADD_MEK_ANIMATION(GB, ATTACKER, ATTACK_TMASTER, kind);
    backlash(GB, ATTACKER);
}

// The quieter summary for effects: a miss or a hit without damage gives no text, though backlash
// on the attacker is still drawn. EFFECTDESC receives the name first and the damage second, and
// the pilot gets no destroyed mark.
void INDICATE_ATTACK_EFFECT(GAMEBOARD* GB, GEAR* ATTACKER, const std::string& EFFECTDESC) {
    recheck_gears();
    if (GEARMAXDAMAGE(ATTACK_TMASTER) == 0) return;
    if (ATTACK_ITHIT && ATTACK_DAMAGEDONE > 0) {
        std::string MSG =
            REPLACEHASH(EFFECTDESC, PILOTNAME(ATTACK_TMASTER), std::to_string(ATTACK_DAMAGEDONE));
        destroyed_parts(MSG);
        explosions_and_sounds(MSG);
        fates(MSG, false);
        RECORDANNOUNCEMENT(MSG);
        ADD_MEK_ANIMATION(GB, ATTACKER, ATTACK_TMASTER, GS_DAMAGINGHIT);
    }
    backlash(GB, ATTACKER);
}

// A sound named by the part itself wins. Otherwise the key grows from general to specific, ending
// in "_Weapon_Missile" for a missile launcher, and is looked up as a whole, with no retry under a
// shorter key. A missing entry is reported and returns an empty name.
std::string GETNAME_SOUNDEFFECT(const std::string& SE_TYPE, const GEAR* PART) {
    if (PART) {
        std::string own = GEARSATTVALUE(PART, SOUNDEFFECT_HEADER + SE_TYPE);
        if (!own.empty()) return own;
    }
    std::string key = SOUNDEFFECT_DEFAULTSE_HEADER + SE_TYPE;
    if (const char* kind = PART ? kind_word(PART->G) : nullptr) {
        key += std::string("_") + kind;
        if (const char* sub = subkind_word(PART->G, PART->S)) key += std::string("_") + sub;
    }
    std::string name = SATTVALUE(SOUND_SETTINGS_SATT, key);
    if (name.empty()) ERRORMESSAGE_FORK("PlaySoundEffect() Label Not Found : " + key);
    return name;
}

void effects_init() {
    // Each variable is watched once however often the module starts (tests start it
    // many times).
    const auto watch = [](const char* label, auto** address) {
        DETACH_SMARTPOINTER(address);
        ATTACH_SMARTPOINTER(label, address);
    };
    // The module starts with no attack on record: a gear a pointer still names may be
    // long gone, and only pointers set from now on are cleared when their gear goes.
    ATTACK_AMASTER = ATTACK_TMASTER = ATTACK_TPILOT = nullptr;
    watch("ATTACK_History: SAttPtr", &ATTACK_HISTORY);
    watch("ATTACK_AMaster: GearPtr", &ATTACK_AMASTER);
    watch("ATTACK_TMaster: GearPtr", &ATTACK_TMASTER);
    watch("ATTACK_TPilot: GearPtr", &ATTACK_TPILOT);
    watch("ATTACK_SoundEffect_History: SAttPtr", &ATTACK_SOUNDEFFECT_HISTORY);
    // The old table is freed first, so repeated starts do not pile up copies.
    DISPOSESATT(FX_MESSAGES);
    FX_MESSAGES = LOADSTRINGLIST(EFFECTS_MESSAGE_FILE);
}

void effects_fini() {
    DISPOSESATT(FX_MESSAGES);
    CLEARATTACKHISTORY();
}

void se_init() {
    DISPOSESATT(SOUND_SETTINGS_SATT);
    SOUND_SETTINGS_SATT = LOADSTRINGLIST(SOUND_SETTINGS_FILE);
}

void se_fini() {
    DISPOSESATT(SOUND_SETTINGS_SATT);
}

} // namespace zk
