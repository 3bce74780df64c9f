// How a gear tree may be built: legal components and inventory items, how many of a
// kind a part may hold, installation by the player, equipping, the clamp-and-prune of
// gears read from design files, and the tree-wide tests of the disallow tags.
#pragma once

#include "core/gears.h"

#include <cstdint>

namespace zk {

bool ISLEGALSUBCOM(GEAR* PART, GEAR* EQUIP);
bool ISLEGALSLOT(GEAR* SLOT, GEAR* EQUIP);
int16_t MAXIMUMINSTANCESALLOWED(GEAR* SLOT, int G, int S); // 0 = no limit
int16_t NUMBEROFMATCHES(GEAR* PARENT, GEAR* EXCLUDED, int G, int S);
bool MULTIPLICITYCHECK(GEAR* SLOT, GEAR* ITEM);
bool CANBEINSTALLED(GEAR* PART, GEAR* EQUIP);

// Puts a free item (linked nowhere) into the slot's inventory and returns what it
// replaces, unlinked, for the caller to own; nil when nothing was replaced. An item
// the slot may not hold, or one still linked into some tree, is returned itself and
// nothing changes. Nil for an invalid slot or item.
GEAR* EQUIPGEAR(GEAR* SLOT, GEAR* ITEM);

void CHECKGEARRANGE(GEAR* PART);
void CHECKGEARINV(GEAR* PART);
void CHECKGEARSUBS(GEAR* PART);

bool ISEXTERNALPART(GEAR* MASTER, GEAR* PART);
bool CHECKALONGPATH_DISALLOWSELLING(GEAR* P);
bool CHECKALONGPATH_DISALLOWDROPPING(GEAR* P);
bool CHECKALONGPATH_DISALLOWTRANSFERING(GEAR* P);

} // namespace zk
