// Commands that change what the player's gear is rather than where it is: cycling the
// move mode, changing a transformable mecha into another form, throwing off separable
// parts, leaving a mecha, and resting. Form changes and purges are driven by the
// mecha's string attributes; the AI changes form and purges through the same routines
// (installed into its services at start-up).
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>

namespace zk {

void SHIFTGEARS(GAMEBOARD* GB, GEAR* MEK);
// Whether the mecha can change form now; in field-headquarters mode the changes that
// only a workshop can make count too.
bool CHECKCONVERSIONSYSTEM(GEAR* MEK, bool FIELDHQ_MODE);
// Changes the form; an invalid or unchanged form does nothing.
void DOTRANSFORMATION(GAMEBOARD* GB, GEAR* MEK, int16_t NEWFORM);
// The form menu: off on the map, on from the inventory and shop screens.
void USERTRANSFORMATION(GAMEBOARD* GB, GEAR* MEK, bool FIELDHQ_MODE);
// Throws off the parts of a purge mode; an invalid mode does nothing.
void DOPURGEPARTS(GAMEBOARD* GB, GEAR* MEK, int16_t SELECTMODE);
void USERPURGEPARTS(GAMEBOARD* GB, GEAR* MEK);
void DOEJECTION(GAMEBOARD* GB, GEAR* MEK);
void DOREST(GAMEBOARD* GB, GEAR* MEK);

} // namespace zk
