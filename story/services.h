// What the scripts need of the game modes above the story layer: the campaign's
// service screens and the item operations. The game installs each at start-up; until
// a screen is there its command says so on the player's screen, and an item operation
// that is missing leaves the gear where it is.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <functional>
#include <string>

namespace zk {

struct StoryServices {
    // The services a character offers (SHOP, SCHOOL, EXPRESSDELIVERY, SHUTTLESERVICE):
    // the player character PC deals with NPC.
    std::function<void(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, const std::string& WARES)> OPENSHOP;
    std::function<void(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, const std::string& SKILLS)> OPENSCHOOL;
    std::function<void(GAMEBOARD* GB, GEAR* PC, GEAR* NPC)> EXPRESSDELIVERY;
    std::function<void(GAMEBOARD* GB, GEAR* PC, GEAR* NPC)> OPENSHUTTLE;
    // Item operations: a part into PC's inventory (or beside PC on the map), whether a
    // part may be taken out of its mecha, and the choice of a mecha for the pilot
    // (graphical builds).
    std::function<void(GAMEBOARD* GB, GEAR* PART, GEAR* PC)> GIVEPARTTOPC;
    std::function<bool(GEAR* PART)> CANBEEXTRACTED;
    std::function<void(GAMEBOARD* GB, GEAR* PC)> FHQ_SELECTMECHAFORPILOT;
    // The character editor keys of a conversation (with CHEAT_NPC_EDIT): the partner's
    // portrait and the name of its mecha.
    std::function<void(GAMEBOARD* GB, GEAR* NPC)> SELECTPORTRAIT;
    std::function<void(GAMEBOARD* GB, GEAR* NPC)> RENAME_MECHA;
};

// The one set of installed services.
StoryServices& story_services();

} // namespace zk
