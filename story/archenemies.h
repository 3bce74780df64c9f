// Arch enemies and allies: characters with a history with the player, recognised by
// their own or their faction's standing, chosen for an encounter, moved into its scene
// and given an opening conversation (the hook) worded for their personality.
#pragma once

#include "core/gears.h"

#include <string>

namespace zk {

inline constexpr const char* ALLYSEARCH = "!G HASMECHA NOPLOT ARCHALLY";
inline constexpr const char* ENEMYSEARCH = "!G HASMECHA NOPLOT";
inline constexpr const char* TEAMDATA = "ALLY SD";

// ADV may be any gear of the adventure tree, or nil.
bool ISARCHENEMY(GEAR* ADV, GEAR* NPC);
bool ISARCHALLY(GEAR* ADV, GEAR* NPC);
// The description a character presents to the plot element search.
std::string XNPCDESC(GEAR* ADV, GEAR* NPC);

// The intimidation target of NPC against PC: how hard NPC is to talk down.
int intimidation_target(GEAR* PC, GEAR* NPC);

// The hook personas; the caller owns them.
GEAR* GENERATEENEMYHOOK(GEAR* SCENE, GEAR* PC, GEAR* NPC, const std::string& DESC);
GEAR* GENERATEALLYHOOK(GEAR* SCENE, GEAR* PC, GEAR* NPC);

void ADDARCHENEMYTOSCENE(GEAR* ADVENTURE, GEAR* SCENE, GEAR* PC, const std::string& MDESC);
void ADDARCHALLYTOSCENE(GEAR* ADVENTURE, GEAR* SCENE, GEAR* PC);

} // namespace zk
