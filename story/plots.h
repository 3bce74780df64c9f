// Plot matching, insertion and advance: a plot or story from the plot library is put
// into a slot of the adventure, every element is bound to a gear of the adventure, the
// element names are written into its rumours and its Init_Start scripts run; a plot
// that cannot be bound is thrown away with the gears it brought. Advancing a plot hands
// its elements to one of its sub-plots. Also the placement of a character in a dynamic
// scene and the skill boost that makes an arch enemy a match for the player.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <string>

namespace zk {

constexpr int NUM_CHEATING_SKILLS = 6;
extern const int SKILLS_TO_CHEAT[NUM_CHEATING_SKILLS + 1]; // [1..6]

// PLOT (STORY, ARC) is handed over: after a refused insertion it is freed or marked to
// be freed, and the caller must not use it again.
bool INSERTPLOT(GEAR* ADVENTURE, GEAR* PLOT, bool DEBUG, GAMEBOARD* GB);
bool INSERTSTORY(GEAR* SLOT, GEAR* STORY, GAMEBOARD* GB);
bool INSERTGLOBALARC(GEAR* ADVENTURE, GEAR* ARC, GAMEBOARD* GB);
bool INSERTSTORYARC(GEAR* STORY, GEAR* ARC, GAMEBOARD* GB);
bool MATCHPLOTTOADVENTURE(GEAR* SLOT, GEAR* PLOT, GAMEBOARD* GB, bool DEBUG);
bool FINDELEMENT(GEAR* ADVENTURE, GEAR* PLOT, int N, GAMEBOARD* GB, bool DEBUG);

// Replaces PLOT (a child of ADV) by its last sub-plot numbered N; no such sub-plot
// simply ends the plot.
void ADVANCEPLOT(GAMEBOARD* GB, GEAR* ADV, GEAR* PLOT, int N);

std::string ELEMENTNAME(GEAR* ADVENTURE, GEAR* PLOT, int N, GAMEBOARD* GB);
void FORMATRUMORSTRING(GEAR* ADVENTURE, GEAR* PLOT, GEAR* RBASE, GAMEBOARD* GB);
void INITPLOT(GEAR* ADVENTURE, GEAR* PLOT, GAMEBOARD* GB);

void INSERTNPCINTODYNAMICSCENE(GEAR* NPC, GEAR* SCENE, int TEAM);
void SKILLCHEATER(GEAR* PC, GEAR* NPC);

} // namespace zk
