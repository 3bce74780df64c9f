// Operations on items: equipping and unequipping, installing and removing mecha parts
// (a Mecha Engineering roll that may wreck the part), loading ammunition, dropping,
// trading between party members, using and eating. Each comes as a plain routine that
// changes the tree and says whether it did (for scripts, the AI, the shops and the
// other screens) and as a front end (its name ends in FRONTEND) that asks the player
// and reports on the dialog line. A nil or disposed gear argument makes either do
// nothing; an operation that cannot be carried out at all changes nothing.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int16_t NAS_MECHAENGINEERING = 31;
constexpr int UNSAFE_TRANSFER_RANGE = 10;
constexpr int32_t WAITTIME_MAX = 32767;

// ---- Plain routines ----
// Puts PART (linked nowhere) into PC's inventory when there is no board or PC may carry
// it; otherwise it joins the board off the map on PC's side. Without a live PC it
// joins the board as it is. False only when it went nowhere (no board and no PC):
// the caller keeps it.
bool GIVEPARTTOPC(GAMEBOARD* GB, GEAR* PART, GEAR* PC);
// Takes an equipped item off its slot and gives it to PC, who spends a moment.
bool UNEQUIPITEM(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM);
// Moves the item from PC's inventory onto the slot, unequipping what held the slot.
bool EQUIPITEM(GAMEBOARD* GB, GEAR* PC, GEAR* SLOT, GEAR* ITEM);
// Whether the player may remove the part from its parent.
bool CANBEEXTRACTED(GEAR* PART);
// Removes an installed part with a Mecha Engineering roll and gives it to PC. True when
// it came out or was wrecked on the way (then ITEM becomes nil); false when the roll
// failed or the part may not be removed (nothing moves then).
bool EXTRACTITEM(GAMEBOARD* GB, GEAR* LLIST, GEAR* TRUEPC, GEAR* PC, GEAR*& ITEM);
// The rolls that removing a part must beat: above wreck it comes out whole, above
// skill it breaks on the way, else nothing happens.
struct ExtractionTargets {
    int16_t skill = 0;
    int16_t wreck = 0;
};
ExtractionTargets extraction_targets(GEAR* ITEM);
// The rolls of installing: above skill it is installed, below wreck it is destroyed.
struct InstallTargets {
    int16_t skill = 0;
    int16_t wreck = 0;
};
InstallTargets install_targets(GEAR* SLOT, GEAR* ITEM);
// Why the item cannot be installed into the slot at all; empty when it can be tried.
std::string install_refusal(GEAR* TRUEPC, GEAR* SLOT, GEAR* ITEM);
// Moves an inventory item into the slot's components with a roll; true when installed.
// A bad roll may wreck it (ITEM becomes nil); a refused one changes nothing.
bool INSTALLITEM(GAMEBOARD* GB, GEAR* LLIST, GEAR* TRUEPC, GEAR* SLOT, GEAR*& ITEM);
// Loads the clip into the gun, the gun's old ammunition going to PC's inventory.
bool INSTALLAMMO(GAMEBOARD* GB, GEAR* PC, GEAR* GUN, GEAR* AMMO);
// A live ballistic or missile weapon: one that takes ammunition.
bool NEEDAMMO(GEAR* WEAPON);
// Makes sure the weapon holds usable ammunition, loading a clip from PC's tree when it
// has none; true when it holds some afterwards.
bool RELOADAMMO(GAMEBOARD* GB, GEAR* PC, GEAR* WEAPON);
// Starts using the item over the next turns (the player's turn continues the order).
void STARTCONTINUOUSUSEITEM(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM);
// Runs the item's script for the trigger ("USE", "CLUE14" ...).
void USESCRIPTITEM(GAMEBOARD* GB, GEAR* TRUEPC, GEAR* ITEM, const std::string& TRIGGER);
// PC's pilot eats the food when hungry enough.
void EATITEM(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM);

// ---- Front ends: PC is the master whose backpack is shown, TRUEPC the acting character,
// LLIST the first gear of the list of possible receivers ----
void UNEQUIPFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM);
void EQUIPITEMFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM);
void EXTRACTFRONTEND(GAMEBOARD* GB, GEAR* LLIST, GEAR* TRUEPC, GEAR* ITEM, GEAR* PC);
void INSTALLFRONTEND(GAMEBOARD* GB, GEAR* LLIST, GEAR* TRUEPC, GEAR* ITEM, GEAR* PC);
void INSTALLAMMOFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* AMMO);
void DROPFRONTEND(GEAR* PC, GEAR* ITEM);
void DROPALLFRONTEND(GAMEBOARD* GB, GEAR* LLIST, GEAR* PC, GEAR* LIST);
void DROPEQPALLFRONTEND(GAMEBOARD* GB, GEAR* LLIST, GEAR* PC, GEAR* MASTER);
// The party member chosen to receive the item (nil: a transfer of several), nil for none.
GEAR* TRADEFRONTEND_GETDEST(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM, GEAR* LLIST);
void TRADEFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* ITEM, GEAR* LLIST);
void TRADEALLFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* LIST, GEAR* LLIST);
void TRADEEQPALLFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* MASTER, GEAR* LLIST);
void USESKILLONITEM(GAMEBOARD* GB, GEAR* LLIST, GEAR* TRUEPC, GEAR* ITEM);

} // namespace zk
