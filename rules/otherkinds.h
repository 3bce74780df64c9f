// The remaining physical kinds: sensors and electronics, intrinsic abilities, props
// and metaterrain, swag, usables, repair kits, food, modifiers, shields and armour.
#pragma once

#include "core/gears.h"
#include "rules/ruledefs.h"

#include <cstdint>
#include <string>

namespace zk {

extern const int16_t INTRINSIC_VALUE[NUMINTRINSIC + 1]; // entry 0 unused
extern const int16_t META_TERRAIN_SPRITE[NUMBASICMETATERRAIN + 1];
extern SATT* META_TERRAIN_SCRIPTS[NUMBASICMETATERRAIN + 1]; // entry 0 unused
extern const char* const USABLETYPENAME[NUMUSABLETYPE + 1];
constexpr int32_t PRICEFACTOR = 2000;
extern const int32_t BASEPRICE[6]; // by total bonus 1..5

// Sensors and electronics.
std::string SENSORNAME(const GEAR* PART);
int16_t SENSORBASEDAMAGE(const GEAR* PART);
int16_t SENSORBASEMASS(const GEAR* PART);
int32_t SENSORVALUE(const GEAR* PART);
void CHECKSENSORRANGE(GEAR* PART);
std::string ELECNAME(const GEAR* PART);
int16_t ELECBASEDAMAGE(const GEAR* PART);
int16_t ELECBASEMASS(const GEAR* PART);
int32_t ELECVALUE(const GEAR* PART);
void CHECKELECRANGE(GEAR* PART);

// Intrinsic abilities.
int32_t INTRINSICCOST(const GEAR* ITEM);
bool PARTHASINTRINSIC(const GEAR* PART, int I);

// Props and metaterrain.
void CHECKPROPRANGE(GEAR* PART);
void INITMETATERRAIN(GEAR* PART);
void LOADMETASCRIPTS();
void CLEARMETASCRIPTS();

// Swag, usables, repair kits and food.
std::string SWAGNAME(const GEAR* PART);
int16_t SWAGBASEMASS(const GEAR* PART);
int32_t SWAGVALUE(const GEAR* PART);
void CHECKSWAGRANGE(GEAR* PART);
std::string USABLENAME(const GEAR* PART);
int16_t USABLEDAMAGE(const GEAR* PART);
int32_t USABLEVALUE(const GEAR* PART);
void CHECKUSABLERANGE(GEAR* PART);
std::string REPAIRFUELNAME(const GEAR* PART);
void CHECKREPAIRFUELRANGE(GEAR* PART);
int16_t FOODMASS(const GEAR* PART);
int32_t FOODVALUE(const GEAR* PART);
void CHECKFOODRANGE(GEAR* PART);

// Modifiers.
int32_t MODIFIERCOST(const GEAR* PART);
void CHECKMODIFIERRANGE(GEAR* PART);

// Shields and external armour.
std::string SHIELDNAME(const GEAR* PART);
int16_t SHIELDBASEMASS(const GEAR* PART);
int32_t SHIELDVALUE(const GEAR* PART);
void CHECKSHIELDRANGE(GEAR* PART);
bool ISLEGALSHIELDSUB(const GEAR* SHIELD, const GEAR* PART);
std::string ARMORNAME(const GEAR* PART);
int16_t ARMORBASEMASS(const GEAR* PART);
int32_t ARMORVALUE(const GEAR* PART);
void CHECKARMORRANGE(GEAR* PART);
bool ISLEGALARMORSUB(const GEAR* ARMOR, const GEAR* PART);
bool ARMORFITSMASTER(const GEAR* ARMOR, const GEAR* MASTER);

// Module start-up ("zkprop": the metaterrain lists) and finalization.
void zkprop_init();
void zkprop_fini();

} // namespace zk
