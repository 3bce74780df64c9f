// The plot and story command words: advance and end plots, end and purge stories, load
// new plots and stories from the plot library, and change a team's reputation.
#pragma once

#include "story/interpreter.h"

#include <string>

namespace zk {

#define ZK_SCRIPT_COMMAND(name)                                                                    \
    void name(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER)
ZK_SCRIPT_COMMAND(PROCESSADVANCEPLOT);
ZK_SCRIPT_COMMAND(PROCESSENDSTORY);
ZK_SCRIPT_COMMAND(PROCESSPURGESTORY);
ZK_SCRIPT_COMMAND(PROCESSTREPUTATION);
ZK_SCRIPT_COMMAND(PROCESSSTORYLINE);
ZK_SCRIPT_COMMAND(PROCESSBATCHLOADPLOT);
ZK_SCRIPT_COMMAND(PROCESSXRANPLOT);
ZK_SCRIPT_COMMAND(PROCESSSTARTSTORY);
ZK_SCRIPT_COMMAND(PROCESSGLOBALSTORYPATTERN);
#undef ZK_SCRIPT_COMMAND

// The plots directly in PART's inventory.
int16_t NUMBEROFPLOTS(GEAR* PART);
// Runs CLEANUP in the story's plots and sends them out into the adventure.
void CLEANUPSTORYPLOTS(GAMEBOARD* GB, GEAR* STORY);
// Loads a story from FNAME (Series) and attaches it for SOURCE.
bool AS_STORYINSERTION(GAMEBOARD* GB, GEAR* SOURCE, const std::string& FNAME);

} // namespace zk
