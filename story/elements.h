// Plot element search: the description language of plot elements, the descriptions
// that characters, scenes, factions and teams present to it, the searches that fill an
// element with a fitting gear of the adventure, the placement of a plot's
// prefabricated gears, and the team a character joins when it is put into a scene.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int NUM_PLOT_ELEMENTS = 8;

// The gears already chosen for the elements of the plot being matched ([1..8]; slot 0
// unused); watched, so freeing a gear clears its slot.
extern GEAR* FAST_SEEK_ELEMENT[NUM_PLOT_ELEMENTS + 1];

// Splits criteria: IDESC keeps the plain words, the result holds the "!" words with
// their arguments.
std::string FILTERELEMENTDESCRIPTION(std::string& IDESC);
bool PARTMATCHESRELATIVECRITERIA(GEAR* ADV, GEAR* PLOT, GEAR* PART, GAMEBOARD* GB,
                                 const std::string& DESC);
bool NPCMATCHESDESC(GEAR* ADV, GEAR* PLOT, GEAR* NPC, const std::string& IDESC,
                    const std::string& RDESC, GAMEBOARD* GB);

int16_t NUMFREENPC(GEAR* ADV, GEAR* PLOT, const std::string& DESC, GAMEBOARD* GB);
GEAR* FINDFREENPC(GEAR* ADVENTURE, GEAR* PLOT, const std::string& DESC, int NUM, GAMEBOARD* GB);
GEAR* CHARACTERSEARCH(GEAR* ADV, GEAR* PLOT, const std::string& DESC, GAMEBOARD* GB);

std::string SCENEDESC(GEAR* SCENE);
std::string FACTIONDESC(GEAR* FACTION);
int16_t NUMFREESCENE(GEAR* ADVENTURE, GEAR* PLOT, GAMEBOARD* GB, const std::string& DESC);
GEAR* FINDFREESCENE(GEAR* ADVENTURE, GEAR* PLOT, GAMEBOARD* GB, const std::string& DESC, int NUM);
GEAR* SEARCHFORSCENE(GEAR* ADVENTURE, GEAR* PLOT, GAMEBOARD* GB, const std::string& DESC);
int16_t NUMFREEFACTION(GEAR* ADVENTURE, GEAR* PLOT, GAMEBOARD* GB, const std::string& DESC);
GEAR* FINDFREEFACTION(GEAR* ADVENTURE, GEAR* PLOT, GAMEBOARD* GB, const std::string& DESC, int NUM);

bool PWAREENEMIES(GEAR* ADV, GEAR* PART, int N);
bool PWAREALLIES(GEAR* ADV, GEAR* PART, int N);

std::string TEAMDESCRIPTION(GEAR* SCENE, GEAR* TEAM);
GEAR* CREATETEAM(GEAR* SCENE, const std::string& TDESC);
GEAR* FINDMATCHINGTEAM(GEAR* SCENE, const std::string& TDESC);
void CHOOSETEAM(GEAR* NPC, GEAR* SCENE);

void DELINKNPCFORENCOUNTER(GEAR* NPC);
GEAR* DEPLOYSCENEELEMENT(GAMEBOARD* GB, GEAR* ADVENTURE, GEAR* PLOT, int N);
int16_t ELEMENTLOCATION(GEAR* ADV, GEAR* PLOT, int N, GAMEBOARD* GB);

// Start-up of the module "playwright": the element slots become watched pointers.
void playwright_init();
void playwright_fini();

} // namespace zk
