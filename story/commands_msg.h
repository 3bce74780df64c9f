// The message, memo, history and victory command words, the yes/no menu they and the
// IFYESNO condition use, and the memo browser.
#pragma once

#include "story/interpreter.h"

#include <string>

namespace zk {

#define ZK_SCRIPT_COMMAND(name)                                                                    \
    void name(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER)
ZK_SCRIPT_COMMAND(PROCESSSETNPC);
ZK_SCRIPT_COMMAND(PROCESSPRINT);
ZK_SCRIPT_COMMAND(PROCESSALERT);
ZK_SCRIPT_COMMAND(PROCESSMEMO);
ZK_SCRIPT_COMMAND(PROCESSNEWS);
ZK_SCRIPT_COMMAND(PROCESSEMAIL);
ZK_SCRIPT_COMMAND(PROCESSHISTORY);
ZK_SCRIPT_COMMAND(PROCESSVALUEMESSAGE); // VMSG
ZK_SCRIPT_COMMAND(PROCESSSAY);
ZK_SCRIPT_COMMAND(PROCESSSAYANYTHING);
ZK_SCRIPT_COMMAND(PROCESSADDCHAT);
ZK_SCRIPT_COMMAND(PROCESSVICTORY);
#undef ZK_SCRIPT_COMMAND

// True when the player chose YESMSG (or, with one item only, anything but a cancel).
bool YESNOMENU(GAMEBOARD* GB, const std::string& PROMPT, const std::string& YESMSG,
               const std::string& NOMSG);
// Redraw routines of the script menus and text viewer: the combat display of
// ASRD_GAMEBOARD; the same with the memo frame and ASRD_MEMOMESSAGE.
void BRASKSCRIPTREDRAW();
void MEMOPAGEREDRAW();

// Pages through every kept text of one kind ("MEMO", "EMAIL" or "NEWS").
void BROWSEMEMOTYPE(GAMEBOARD* GB, const std::string& MEMOTYPE);

} // namespace zk
