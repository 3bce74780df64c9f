#include "world/attackreport.h"

#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/textlist.h"

namespace zk {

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
SATT* ATTACK_HISTORY = nullptr;
SATT* ATTACK_SOUNDEFFECT_HISTORY = nullptr;

int16_t EFFECTS_EVENT_ORDER = 0;
GEAR* ATTACK_AMASTER = nullptr;
GEAR* ATTACK_TMASTER = nullptr;
GEAR* ATTACK_TPILOT = nullptr;
bool ATTACK_TMASTEROK = false;
bool ATTACK_TPILOTOK = false;
bool ATTACK_TMASTERMOVE = false;

SATT* FX_MESSAGES = nullptr;
SATT* SOUND_SETTINGS_SATT = nullptr;

namespace {

std::string step_label(const char* head) {
    return std::string(head) + std::to_string(EFFECTS_EVENT_ORDER) + "_";
}

std::string with_image(std::string value, const std::string& image) {
    if (!image.empty()) value += std::string(" ") + SDL_POINTANIMATION + " " + image;
    return value;
}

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
    if ((G == GG_WEAPON || G == GG_AMMO) && S >= 0 && S <= 5) return weapons[S];
    return nullptr;
}

} // namespace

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
    for (int n : {X0, Y0, Z0, X1, Y1, Z1})
        value += " " + std::to_string(n);
    ADDSATT(ATTACK_HISTORY, step_label(SATT_ANIM_DIRECTION), with_image(value, SDL_IMAGE));
}

void ADD_POINT_ANIMATION(int X, int Y, int Z, int CMD, const std::string& SDL_IMAGE) {
    std::string value = std::to_string(CMD);
    for (int n : {X, Y, Z})
        value += " " + std::to_string(n);
    ADDSATT(ATTACK_HISTORY, step_label(SATT_ANIM_DIRECTION), with_image(value, SDL_IMAGE));
}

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
    ATTACH_SMARTPOINTER("ATTACK_History: SAttPtr", &ATTACK_HISTORY);
    ATTACH_SMARTPOINTER("ATTACK_AMaster: GearPtr", &ATTACK_AMASTER);
    ATTACH_SMARTPOINTER("ATTACK_TMaster: GearPtr", &ATTACK_TMASTER);
    ATTACH_SMARTPOINTER("ATTACK_TPilot: GearPtr", &ATTACK_TPILOT);
    ATTACH_SMARTPOINTER("ATTACK_SoundEffect_History: SAttPtr", &ATTACK_SOUNDEFFECT_HISTORY);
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
