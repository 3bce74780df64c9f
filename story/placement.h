// The gear placement and faction command words: remove the grabbed gear, move it into
// another scene, onto the current map or into the pending dynamic encounter, give it to
// the player, create new gears and prize mecha, and change who owns a scene or wipe a
// faction out, keeping the world consistent as gears change places.
#pragma once

#include "story/interpreter.h"

#include <string>

namespace zk {

#define ZK_SCRIPT_COMMAND(name)                                                                    \
    void name(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER)
ZK_SCRIPT_COMMAND(PROCESSDELETEGG);
ZK_SCRIPT_COMMAND(PROCESSMOVEGG);
ZK_SCRIPT_COMMAND(PROCESSDEPLOYGG);
ZK_SCRIPT_COMMAND(PROCESSDEPLOYGGONMAP);
ZK_SCRIPT_COMMAND(PROCESSDYNAGG);
ZK_SCRIPT_COMMAND(PROCESSGIVEGG);
ZK_SCRIPT_COMMAND(PROCESSGNEWPART);
ZK_SCRIPT_COMMAND(PROCESSMECHAPRIZE);
ZK_SCRIPT_COMMAND(PROCESSSETSCENEFACTION);
ZK_SCRIPT_COMMAND(PROCESSDELETEFACTION);
#undef ZK_SCRIPT_COMMAND

// The parts of SETSCENEFACTION: three new pilots of faction F for scene S; every
// character of another faction in LIST (and below) sent away from SC; one sent to a
// town of its own faction, or of none.
void ADDNEWGARRISON(GAMEBOARD* GB, GEAR* ADVENTURE, int32_t S, int32_t F);
void SCANFORDISPOSESSED(GAMEBOARD* GB, GEAR* SC, GEAR*& LIST, int32_t F);
void REMOVETOSAFEHOME(GAMEBOARD* GB, GEAR* NPC, GEAR* SC, GEAR*& LIST);
// DELETEFACTION's walk of the adventure tree.
void DFWORKHORSE(GEAR* PART, int32_t F);

} // namespace zk
