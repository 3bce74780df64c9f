// Character identifiers (CID) and narrative identifiers (NID): issued per adventure and
// never reused, so that plots, scripts and the address book can name a gear wherever it
// has moved; and the persona (conversation scripts) that speaks for a character.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

GEAR* SEEKPERSONA(GAMEBOARD* GB, int32_t CID);
int32_t NEWCID(GAMEBOARD* GB, GEAR* ADVENTURE);
int32_t NEWNID(GAMEBOARD* GB, GEAR* ADVENTURE);

} // namespace zk
