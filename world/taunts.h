// Combat taunts: what an AI speaker shouts in a situation, from its own lines and from
// the standard list, chosen by its job and personality, with a recharge between shouts.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <string>

namespace zk {

extern SATT* NPC_CHATTER_STANDARD;

// Shouts a taunt for MSG_LABEL ("CHAT_ATTACK", "CHAT_EJECT", "CHAT_SAFE"), if any
// line fits, and sets the speaker's recharge in every case.
void NPC_COMBATTAUNT(GAMEBOARD* GB, GEAR* NPC, const std::string& MSG_LABEL);

// Module start and end: the standard list is read from and freed with the module.
void taunts_init();
void taunts_fini();

} // namespace zk
