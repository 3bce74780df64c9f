// The campaign navigator: plays the scenes of an adventure one after another (and the
// dynamic encounters that scripts set up between them), and the main menu's restore
// of a saved campaign, plain or compressed.
#pragma once

#include "core/gears.h"
#include "frontend/frontend.h"
#include "world/board.h"

#include <string>

namespace zk {

// Plays from SCENE until the campaign ends; PCFORCES is replaced by the forces each
// scene hands back. RESTOREMODE goes to the first scene only.
void NAVIGATOR(CAMPAIGN* CAMP, GEAR* SCENE, GEAR*& PCFORCES);
void NAVIGATOR(CAMPAIGN* CAMP, GEAR* SCENE, GEAR*& PCFORCES, bool RESTOREMODE);

// True unless the list holds a living primary character (lance mates do not count).
bool NOLIVINGPLAYERS(GEAR* PLIST);

// Frees the dynamic encounter scenes kept in the adventure's inventory.
void CAMPAIGNUPKEEP(CAMPAIGN* CAMP);

// The player leaves the campaign for the main menu: the board quits and the
// navigator plays nothing more, not even a pending encounter.
void QUIT_CAMPAIGN(GAMEBOARD* GB);

// "Load RPG Campaign" of the main menu; REDRAWER is the screen behind its menu.
void RESTORECAMPAIGN(const Redraw& REDRAWER);

// Decompresses the gzip file INFILENAME into OUTFILENAME; false (reported) on failure,
// and then OUTFILENAME is left as it was.
bool DECOMPRESS(const std::string& INFILENAME, const std::string& OUTFILENAME);

} // namespace zk
