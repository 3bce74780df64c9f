// Loose gears on the map and repairs in the field: picking up what lies at the
// character's spot after stripping the wrecks there, the strip itself (also used by
// the pillaging after a battle and by the field headquarters), the repair lines of the
// item action menu with the repair that spends repair fuel, and the choice of the
// parts a robot is built from.
#pragma once

#include "core/gears.h"
#include "frontend/menus.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

// The pick-up command of the player's turn.
void PCGETITEM(GAMEBOARD* GB, GEAR* PC);
// The item chosen among those visible at the spot, nil for none; FLAGALL set when the
// player asked for all of them.
GEAR* SELECTVISIBLEITEM(GAMEBOARD* GB, GEAR* PC, int X, int Y, bool& FLAGALL);
// Strips every wreck and open container at the spot; the cash found.
int32_t RANSACK(GAMEBOARD* GB, int X, int Y);
// Strips one gear of its cash and goods (cockpits excepted): the goods join the board at
// the spot, broken ones are freed. The cash found, within the 32-bit range.
int32_t SHAKEDOWN(GAMEBOARD* GB, GEAR* PART, int X, int Y);
// True when the master has no working hand.
bool HANDLESS(GEAR* MEK);
// Adds a line (value 100 + i) for each repair skill of PC's pilot that can mend the part.
void ADDREPAIROPTIONS(RPGMENU* MENU, GEAR* PC, GEAR* PART);
// PC repairs the item with the skill, spending repair fuel from its mecha, then its own.
void DOFIELDREPAIR(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM, int SKILL);
constexpr int MAX_ROBOT_PARTS = 10;
// A new sibling list of the parts chosen from PC's inventory (the caller owns it); nil
// when PC is not live or nothing was chosen.
GEAR* SELECTROBOTPARTS(GAMEBOARD* GB, GEAR* PC);

} // namespace zk
