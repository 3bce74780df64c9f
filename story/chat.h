// Chatting in a conversation: the rumours a character can tell about its
// surroundings, and the resolution of one chat (a Conversation contest against how
// much the character likes the player) with its cost in patience and its lessons.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

constexpr int SKILL_CONVERSATION = 19;
constexpr int SKILL_FLIRTATION = 27;

SATT* CREATERUMORLIST(GAMEBOARD* GB, GEAR* PC, GEAR* NPC);
std::string DOCHATTING(GAMEBOARD* GB, SATT*& RUMORS, GEAR* PC, GEAR* NPC, int16_t& ENDURANCE,
                       int16_t& FREERUMORS);
std::string DOLECHATEXPERIENCE(GEAR* PC, GEAR* NPC);

} // namespace zk
