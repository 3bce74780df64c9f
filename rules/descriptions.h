// One-line statistics texts of weapons, ammunition, add-ons and other equipment,
// and the body rules that tie permanent injuries to cyberware.
#pragma once

#include "core/gears.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zk {

struct GAMEBOARD;

constexpr int16_t PERM_INJURY_LIST[6] = {0, 21, 22, 23, 24, 25}; // status effects, from 1
extern const char* const PERM_INJURY_SLOT[6];                    // body slots, from 1

// The damage messages (GameData/damage.txt), loaded by the damage module at start-up.
extern SATT* DAMAGE_STRINGS;
void damage_init();
void damage_fini();

// The recharge clause needs the world above this layer: a weapon's recharge time and
// the board's clock. The world installs them at start-up; unset, there is no clause.
struct RechargeHooks {
    std::function<int16_t(GEAR*, int16_t)> RECHARGETIME;
    std::function<int32_t(const GAMEBOARD*)> COMTIME;
};
void install_recharge_hooks(RechargeHooks hooks);

std::string WEAPONDESCRIPTION(GEAR* PART);
std::string EXTENDEDDESCRIPTION(const GAMEBOARD* GB, GEAR* PART, bool SHOWPV);
std::string EXTENDEDDESCRIPTION(const GAMEBOARD* GB, GEAR* PART);
void APPLYPERMINANTINJURY(GEAR* PC);
void APPLYCYBERWARE(GEAR* PC, GEAR* PART);

std::string BASICWEAPONDESC(GEAR* PART);
std::string WAODESCRIPTION(GEAR* PART);
std::string PCSDESCRIPTION(int V);
std::string MOVESYSDESCRIPTION(GEAR* PART);
std::string MODIFIERDESCRIPTION(GEAR* PART);
std::string SHIELDDESCRIPTION(GEAR* PART);
std::string USABLEDESCRIPTION(GEAR* PART);
std::string REPAIRFUELDESCRIPTION(GEAR* PART);
std::string INTRINSICSDESCRIPTION(GEAR* PART);

} // namespace zk
