// The report of the last attack or effect: announcement, animation and sound lines
// written while the rules resolve it and played back afterwards, the effect message
// table, and the lookup of sound labels.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

// What the last attack did; the attack and effect code sets these, the summaries read them.
extern int16_t ATTACK_ATTACKROLL;
extern int16_t ATTACK_HIDEFROLL;
extern bool ATTACK_ERROR;
extern bool ATTACK_ITHIT;
extern bool ATTACK_DODGE;
extern bool ATTACK_PARRY;
extern bool ATTACK_RESIST;
extern int32_t ATTACK_DAMAGEDONE;
extern int16_t ATTACK_MOS;
extern int16_t ATTACK_NUMBEROFHITS;
extern int16_t ATTACK_ATTSKILLRANK;
extern int16_t ATTACK_DEFSKILLRANK;
extern int32_t ATTACK_ATTACKERDAMAGE;
extern SATT* ATTACK_HISTORY;
extern SATT* ATTACK_SOUNDEFFECT_HISTORY;

// The step the lines are written at, and the gears the summaries talk about. The gear
// pointers are watched, so a gear freed before the summary reads as nil.
extern int16_t EFFECTS_EVENT_ORDER;
extern GEAR* ATTACK_AMASTER;
extern GEAR* ATTACK_TMASTER;
extern GEAR* ATTACK_TPILOT;
extern bool ATTACK_TMASTEROK;
extern bool ATTACK_TPILOTOK;
extern bool ATTACK_TMASTERMOVE;

// GameData/effects.txt and Sound/sound.txt.
extern SATT* FX_MESSAGES;
extern SATT* SOUND_SETTINGS_SATT;

// Animation kinds carried by the animation lines.
constexpr int16_t GS_SHOT = 1;
constexpr int16_t GS_DAMAGINGHIT = 2;
constexpr int16_t GS_ARMORDEFHIT = 3;
constexpr int16_t GS_PARRY = 4;
constexpr int16_t GS_DODGE = 5;
constexpr int16_t GS_BACKLASH = 6;
constexpr int16_t GS_AREAATTACK = 7;

inline constexpr const char* SATT_ANIM_DIRECTION = "ANIM_";
inline constexpr const char* SATT_ANNOUNCE = "ANNOUNCE_";
inline constexpr const char* SDL_POINTANIMATION = "SDL_POINTANIMATION";
constexpr int DAMAGE_LIST_TEXT_LENGTH = 150;

inline constexpr const char* SOUNDEFFECT_TYPE_FIRE = "Fire";
inline constexpr const char* SOUNDEFFECT_TYPE_DESTROYED = "Destroyed";
inline constexpr const char* SOUNDEFFECT_TYPE_AMMOEXPLOSION = "AmmoExplosion";
inline constexpr const char* SOUNDEFFECT_HEADER = "SoundEffect_";
inline constexpr const char* SOUNDEFFECT_DEFAULTSE_HEADER = "DefaultSE_";

void CLEARATTACKHISTORY();
void RECORDANNOUNCEMENT(const std::string& MSG);
void RECORD_SOUNDEFFECT(const std::string& MSG);
void ADD_SHOT_PRECISELY(GAMEBOARD* GB, int X0, int Y0, int Z0, int X1, int Y1, int Z1,
                        const std::string& SDL_IMAGE);
void ADD_POINT_ANIMATION(int X, int Y, int Z, int CMD, const std::string& SDL_IMAGE);
void ADD_SHOT_ANIMATION(GAMEBOARD* GB, GEAR* ATTACKER_ARG, GEAR* TARGET);
void ADD_MEK_ANIMATION(GAMEBOARD* GB, GEAR* ATTACKER, GEAR* TARGET, int CMD);

// The messages, sounds and impact animations of a resolved attack, from the report
// variables above and the damage report.
void INDICATE_LATEST_ATTACK(GAMEBOARD* GB, GEAR* ATTACKER);
void INDICATE_ATTACK_EFFECT(GAMEBOARD* GB, GEAR* ATTACKER, const std::string& EFFECTDESC);

// The sound label of an event of the part: its own "SoundEffect_" attribute, else the
// default for its kind from the sound table (logged when that is missing too).
std::string GETNAME_SOUNDEFFECT(const std::string& SE_TYPE, const GEAR* PART);

// Start-up and finalization of the two modules.
void effects_init();
void effects_fini();
void se_init();
void se_fini();

} // namespace zk
