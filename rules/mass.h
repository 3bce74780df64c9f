// Mass, encumbrance, complexity and value of gears and gear trees.
#pragma once

#include "core/gears.h"
#include "rules/ruledefs.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int32_t MASS_MAX = 2147483647;
constexpr int32_t MASS_MIN = -2147483647 - 1;

int32_t COMPONENTMASS(const GEAR* PART);
// Mass of a sibling chain and what hangs below it, counted at a reference scale.
int32_t TRACKMASS(const GEAR* CHAIN, int16_t SCALE, int MODE, bool COUNT);
int32_t GEARMASS(const GEAR* PART);
int32_t INTRINSICMASS(const GEAR* MASTER);
int32_t EQUIPMENTMASS(const GEAR* MASTER);
std::string MAKEMASSSTRING(int32_t MASS, int16_t SCALE);
std::string MASSSTRING(const GEAR* PART);
int16_t GEARDEPTH(const GEAR* PART);

int16_t COMPONENTCOMPLEXITY(const GEAR* PART);
int16_t SUBCOMCOMPLEXITY(const GEAR* PART);

int16_t GEARENCUMBERANCE(GEAR* MASTER);
int16_t ENCUMBERANCELEVEL(GEAR* MASTER);
int16_t INTRINSICMVTVMOD(const GEAR* MASTER);
int16_t EQUIPMENTMVTVMOD(GEAR* MASTER);
int16_t BASEMVTVSCORE(GEAR* MASTER);
int16_t MANEUVERCOST(GEAR* MECHA, bool BONUS);
int16_t TARGETINGCOST(GEAR* MECHA, bool BONUS);

int64_t COMPONENTVALUE(const GEAR* PART);
int64_t TRACKVALUE(const GEAR* CHAIN);
int64_t BASEGEARVALUE(const GEAR* PART);
int32_t GEARVALUE(GEAR* PART);

} // namespace zk
