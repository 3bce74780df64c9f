// The conversation loop: the player character faces a non-player character, whose
// persona greets and answers every reply the player picks from the reply menu; the
// built-in replies (chat, join the lance, quit the lance, goodbye); the request that
// forces a conversation; and the moves of a character into and out of the lance.
#pragma once

#include "story/interpreter.h"

#include <string>

namespace zk {

void HANDLEINTERACT(GAMEBOARD* GB, GEAR* PC, GEAR* NPC, GEAR* PERSONA);
// The "!TALK" request of the trigger queue: a conversation with character CID.
void FORCEINTERACT(GAMEBOARD* GB, int32_t CID);
void ADDLANCEMATE(GAMEBOARD* GB, GEAR* NPC);
void REMOVELANCEMATE(GAMEBOARD* GB, GEAR* NPC);

// The replies.
void HANDLECHAT(GAMEBOARD* GB, int16_t& FREERUMORS);
void ATTEMPTJOIN(GAMEBOARD* GB);
void HANDLEQUIT(GAMEBOARD* GB);
// The redraw of the reply menu (graphical builds).
void INTERACTREDRAW();

// What the partner says: it becomes CHAT_MESSAGE, and the text screens write it at once.
void say_in_conversation(const std::string& line);
// A text screen is painted only when asked, and a pager or a service screen covers the
// conversation or the map it was opened from: this paints them back (the conversation
// with the last line said), on the text screens only.
void repaint_conversation_screen(GAMEBOARD* GB);

#define ZK_SCRIPT_COMMAND(name)                                                                    \
    void name(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER)
ZK_SCRIPT_COMMAND(PROCESSNEWCHAT);
ZK_SCRIPT_COMMAND(PROCESSNOJOIN);
ZK_SCRIPT_COMMAND(PROCESSENDCHAT);
#undef ZK_SCRIPT_COMMAND

} // namespace zk
