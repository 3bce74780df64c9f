// Script message texts: choosing among a message's variants by their condition
// scripts, filling in the backslash codes, and faction rank names.
#pragma once

#include "core/gears.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

std::string GETTHEMESSAGE(const std::string& HEAD, int32_t N, GAMEBOARD* GB, GEAR* SOURCE);
std::string SCRIPTMESSAGE(const std::string& LABEL, GAMEBOARD* GB, GEAR* SOURCE);
bool CONDITIONACCEPTED(const std::string& COND, GAMEBOARD* GB, GEAR* SOURCE);
void FORMATMESSAGESTRING(std::string& MSG, GAMEBOARD* GB, GEAR* SOURCE);
std::string FACTIONRANKNAME(GAMEBOARD* GB, GEAR* SOURCE, int32_t FID, int32_t RANK);
std::string PCRANKNAME(GAMEBOARD* GB, GEAR* SOURCE);

} // namespace zk
