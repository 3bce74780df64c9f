// The turn of a gear the player controls: the choice between key input and the action
// menu, the key loop with its dispatch to the commands, and the multi-turn orders
// (walking, walking to a spot, continuing an attack) that a turn continues before it
// reads any key.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

// Module state shared by the commands of the player's turn.
extern GEAR* PCACTIONRD_PC;
extern GAMEBOARD* PCACTIONRD_GB;

// Keypad direction (1..9) to facing and facing to keypad direction.
extern const int ROGUELIKE_D[10];
extern const int REVERSE_RL_D[8];
// Keypad direction of a map offset, each of dx and dy in -1..1.
int WALKDIR(int dx, int dy);

void GETPLAYERINPUT(GEAR* MEK, CAMPAIGN* CAMP);
uint8_t INTERFACETYPE(GAMEBOARD* GB, GEAR* MEK);
void RLPLAYERINPUT(GEAR* MEK, CAMPAIGN* CAMP);
void MENUPLAYERINPUT(GEAR* MEK, GAMEBOARD* GB);
void GAMEOPTIONMENU(GEAR* MEK, GAMEBOARD* GB);
void INFOMENU(GEAR* MEK, GAMEBOARD* GB);
void RLSMARTACTION(GAMEBOARD* GB, GEAR* MEK);
void RLWALKER(GAMEBOARD* GB, GEAR* MEK, int D);
void RLSMARTGO(GAMEBOARD* GB, GEAR* MEK);
// A left click on the map (graphical builds): walk, attack, talk or go to the spot.
void PCLEFTBUTTON(GAMEBOARD* GB, GEAR* PC);
void PCRUNTOGGLE();
void PCRLHELP(GAMEBOARD* GB);
void KEYMAPDISPLAY();
void BROWSETEXTFILE(GAMEBOARD* GB, const std::string& FNAME);
void PCSEARCH(GAMEBOARD* GB, GEAR* PC);
// The memo, e-mail and news browser, as the gear's communicator allows.
void MEMOBROWSER(GAMEBOARD* GB, GEAR* PC);
// The inventory screen of the gear, starting with its inventory or its equipment.
void PCBACKPACKMENU(GAMEBOARD* GB, GEAR* PC, bool STARTWITHINV);
void CHECKHIDDENMETATERRAIN(GAMEBOARD* GB, GEAR* MEK);
// The personality traits of the gear's pilot, one dialog line each.
void SHOWREP(GEAR* PC);
// Asks for a line of event script and runs it on the board, the scene as its source.
void DIRECTSCRIPT(GAMEBOARD* GB);

void playerturn_init();
void playerturn_fini();

} // namespace zk
