// Talking to the people of a scene, face to face or by telephone, the address book of
// telephone contacts that travels with the saved campaign, and the use of props
// (doors, stairs, terminals, the ways out of a scene).
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

// The address book: lines of name + " <" + description + ">", in the order added.
extern SATT* PHONE_NAME_LIST;
// The prompt the address book's name choice shows (graphical builds).
extern std::string PHONE_ADDRESSBOOK_MSG;

// Talks to NPC (a character, or a mecha whose pilot is talked to), face to face or by
// telephone; every refusal is said on the dialog line and spends no time.
void DOTALKINGWITHNPC(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, bool BYTELEPHONE);
void PCTALK(GAMEBOARD* GB, GEAR* PC);
void PCTELEPHONE(GAMEBOARD* GB, GEAR* PC);
void PCADDRESSBOOK(GAMEBOARD* GB, GEAR* PC);
// The 1-based position of the chosen entry, -1 for none.
int32_t PCSELECTNAMEFROMADDRESSBOOK(const std::string& PROMPT);
void PCADDRESSBOOKCALL(GAMEBOARD* GB, GEAR* PC);
void PCADDRESSBOOKADD(GAMEBOARD* GB, GEAR* PC);
void PCADDRESSBOOKDELETE();
void PCADDRESSBOOKREDIAL(GAMEBOARD* GB, GEAR* PC);
void PHONEREDRAW();
void ADDRESSBOOKCONTROLREDRAW();

// Replaces the address book with the list of the file (empty when there is none).
void LOADADDRESSBOOK(const std::string& FNAME);
// Empties the address book (a campaign starts or is restored).
void clear_address_book();

// Props: the script a prop holds under the trigger, run for the player.
void PCUSEPROP(GAMEBOARD* GB, GEAR* PC);
void PCENTER(GAMEBOARD* GB, GEAR* PC);
bool ACTIVATEPROPATSPOT(GAMEBOARD* GB, GEAR* PC, int X, int Y, const std::string& TRIGGER);
GEAR* SELECTONEVISIBLEUSABLEGEAR(GAMEBOARD* GB, int X, int Y, const std::string& TRIGGER);
// Runs the prop's script; the player spends its reaction time even when nothing
// happens.
void USEPROPFRONTEND(GAMEBOARD* GB, GEAR* PC, GEAR* PROP, const std::string& TRIGGER);

void talk_init();
void talk_fini();

} // namespace zk
