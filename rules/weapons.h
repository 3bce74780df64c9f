// Weapons, ammunition and weapon add-ons, with the two vocabularies attacks are
// described in: attack attributes (words of a TYPE attribute) and status effects.
#pragma once

#include "core/gears.h"
#include "rules/ruledefs.h"

#include <cstdint>
#include <string>

namespace zk {

extern const char* const DEFAULTWEAPONNAME[5];
extern const char* const AA_NAME[NUM_ATTACK_ATTRIBUTES + 1]; // entry 0 unused
extern const int16_t AA_COST[NUM_ATTACK_ATTRIBUTES + 1];
extern const int16_t BLASTMODCOST[MAX_BLAST_RATING + 1]; // entry 0 unused

// Status effects, indexed 1..NUM_STATUS_FX (entry 0 unused).
extern const char* const SX_NAME[NUM_STATUS_FX + 1];
extern const int16_t SX_RESISTTARGET[NUM_STATUS_FX + 1];
extern const int16_t SX_REPSKILL[NUM_STATUS_FX + 1];
extern const int16_t SX_REPCOST[NUM_STATUS_FX + 1];
extern const int16_t SX_COST[NUM_STATUS_FX + 1];
extern const bool SX_VUNERABILITY[NUM_STATUS_FX + 1][3]; // metal, meat, biotech
extern const char* const SX_EFFECT_STRING[NUM_STATUS_FX + 1];
extern const int16_t SX_STATMOD[NUM_STATUS_FX + 1][8]; // the eight character statistics

int32_t SCALEDC(int32_t DC, int16_t SCALE);
std::string DCNAME(int32_t DC, int16_t SCALE);

void INITWEAPON(GEAR* WEAPON);
void INITAMMO(GEAR* AMMO);
std::string WEAPONNAME(const GEAR* PART);
std::string AMMONAME(const GEAR* PART);
int16_t WEAPONBASEDAMAGE(const GEAR* PART);
int16_t WEAPONBASEMASS(const GEAR* PART);
int16_t AMMOBASEDAMAGE(const GEAR* PART);
int16_t AMMOBASEMASS(const GEAR* PART);
int16_t AMMOSHOTSLEFT(const GEAR* AMMO); // full load less shots spent

// Value factor (tenths) of the attack attributes and status effects in a TYPE
// string, and of a gear's own TYPE attribute; 10 = no change, never below 5.
int32_t attack_attribute_factor(const std::string& TYPE);
int32_t ATTACKATTRIBUTEVALUE(const GEAR* PART);

int32_t WEAPONVALUE(const GEAR* PART);
int32_t WEAPONADDONCOST(const GEAR* PART);
int64_t BASEAMMOVALUE(const GEAR* PART);
int32_t AMMOVALUE(const GEAR* PART);
int16_t WEAPONCOMPLEXITY(const GEAR* PART);

// Calibre rules apply to these gears (either may be nil).
bool uses_calibres(const GEAR* A, const GEAR* B = nullptr);
bool NOTGOODAMMO(const GEAR* WEAPON, const GEAR* MAGAZINE);

void CHECKWEAPONRANGE(GEAR* PART);
void CHECKAMMORANGE(GEAR* PART);
void CHECKWEAPONADDONRANGE(GEAR* PART);
bool ISLEGALWEAPONSUB(const GEAR* WEAPON, const GEAR* PART);
bool ISLEGALWEAPONINV(const GEAR* WEAPON, const GEAR* ITEM);
int16_t WEAPONARC(GEAR* WEAPON);
bool CANDAMAGEBEAMSHIELD(const GEAR* WEAPON);
bool HASSTATUS(const GEAR* PART, int EFFECT);

} // namespace zk
