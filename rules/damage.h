// Damage state and ratings: how hurt a gear is, whether its parts still work, the
// counting and finding of working parts, weapon damage classes, attack attributes
// and ammunition, the damage roll, and the ratings of a master gear.
#pragma once

#include "core/gears.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int16_t MVSENSORPENALTY = 1;
constexpr int16_t MVGYROPENALTY = 6;
constexpr int16_t TRSENSORPENALTY = 5;
constexpr int16_t NUM_PERM_INJURIES = 5;

// Report of the last damage application; only the damage applicator sets them.
extern bool DAMAGE_EJECTROLL;
extern bool DAMAGE_EJECTOK;
extern bool DAMAGE_PILOTDIED;
extern int32_t DAMAGE_DAMAGEDONE;
extern int32_t DAMAGE_OVERKILL;
extern int32_t DAMAGE_ITERATIONS;
extern bool DAMAGE_AMMOEXPLOSION;

int32_t GEARCURRENTDAMAGE(const GEAR* PART);
int16_t GEARCURRENTARMOR(GEAR* PART);
// A part's armour with that of the external armour directly in its inventory; 0 for a
// nil or removed part.
int16_t MAXTARMOR(GEAR* PART);
int16_t CURRENTTARMOR(GEAR* PART);
int16_t PERCENTDAMAGED(GEAR* MASTER);
bool NOTDESTROYED(GEAR* PART);
bool DESTROYED(GEAR* PART);
bool PARTACTIVE(GEAR* PART);
int16_t ROLLDAMAGE(int16_t DC, int16_t SCALE);

int16_t NUMACTIVEGEARS(GEAR* PART);
GEAR* FINDACTIVEGEAR(GEAR* PART, int N);
int16_t COUNTACTIVEPOINTS(GEAR* MASTER, int G, int S);
int16_t COUNTACTIVEPARTS(GEAR* MASTER, int G, int S);
int16_t COUNTTOTALPARTS(GEAR* MASTER, int G, int S);
GEAR* SEEKACTIVEINTRINSIC(GEAR* MASTER, int G, int S, bool COCKPIT_BARRIER);
GEAR* SEEKACTIVEINTRINSIC(GEAR* MASTER, int G, int S);
GEAR* SEEKNDPART(GEAR* MASTER, int G, int S);

int16_t OVERLOADCAPACITY(GEAR* MASTER);
int16_t MECHAMANEUVER(GEAR* MASTER);
int16_t MECHATARGETING(GEAR* MASTER);
int16_t MECHASENSORRATING(GEAR* MASTER);
int16_t MECHASTEALTHRATING(GEAR* MASTER);
int16_t PCOMMRATING(GEAR* MASTER);

GEAR* LOCATEGOODAMMO(GEAR* WEAPON);
GEAR* SEARCHGOODAMMO(GEAR* MASTER, GEAR* WEAPON);
std::string WEAPONATTACKATTRIBUTES(GEAR* WEAPON);
bool HASATTACKATTRIBUTE(const std::string& ATTRIBUTES, int N);
int16_t HASATTACKATTRIBUTENUM(const std::string& ATTRIBUTES, int N);
bool HASAREAEFFECT(const std::string& ATTRIBUTES);
bool HASAREAEFFECT(GEAR* WEAPON);
bool NONDAMAGINGATTACK(const std::string& ATTRIBUTES);
bool NOCALLEDSHOTS(const std::string& ATTRIBUTES, int16_t ATOP);
int16_t AMMOREMAINING(GEAR* WEAPON);
int16_t SCALERANGE(int16_t RANGE, int16_t STEPS);
int16_t WEAPONBVSETTING(GEAR* WEAPON);
int16_t WEAPONDC(GEAR* ATTACKER, int16_t ATOP);

// Whether a weapon uses the calibre rules (shared with the weapon description).
bool uses_caliber_rules(const GEAR* weapon);

} // namespace zk
