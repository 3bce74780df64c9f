// The event-script interpreter: runs one script line word by word (macros, grab
// words, command words), the branching and exit rules, the error reports, running a
// trigger along gear lists and draining the board's trigger queue, and the shared
// interpreter state that the other story modules and the game modes read.
#pragma once

#include "core/gears.h"
#include "frontend/menus.h"
#include "story/storydefs.h"
#include "world/board.h"

#include <cstdint>
#include <string>

namespace zk {

// ---- Interpreter state (references are non-owning unless said otherwise) ----
extern GEAR* SCRIPT_DYNAMICENCOUNTER; // owned until the navigator takes it
extern RPGMENU* INTMENU;              // the open conversation's reply menu, nil outside one
extern GEAR* I_PC;
extern GEAR* I_NPC;
extern GEAR* I_NPC_ORG;
extern int16_t I_ENDURANCE;
extern SATT* I_RUMORS;
extern bool NOJOIN;
extern GEAR* GRABBED_GEAR;
extern GEAR* OLD_GRABBED_GEAR[MAX_OLD_GRABBED_GEAR_STACKLEVEL + 1];
extern int16_t OLD_GRABBED_GEAR_STACKLEVEL;
extern int16_t NESTLEVEL_OF_INVOKEEVENT;
extern GEAR* CURRENT_PLOTMASTER;
extern GEAR* CURRENT_STORYMASTER;
extern bool REQUIRE_GFCOMBATDISPLAY;
extern bool NEEDGC;
extern std::string DEBUG_CMD_ORG;
extern std::string DEBUG_CMD_ORG2;
extern std::string DEBUG_CMD_ORG3;
extern SATT* SCRIPT_MACROS; // owned
extern SATT* VALUE_MACROS;  // owned
extern GAMEBOARD* ASRD_GAMEBOARD;
extern GEAR* ASRD_INFOGEAR;
extern std::string ASRD_MEMOMESSAGE;
extern GEAR* LANCEMATE_TACTICS_PERSONA; // owned
// What the conversation partner has just said, and the reaction score shown beside it;
// the interaction displays show them.
extern std::string CHAT_MESSAGE;
extern int16_t CHAT_REACT;

// How much one outermost run may do before it is stopped: words taken (across every
// nested run, so that jumps, self-expanding macros and conditions that ask for their
// own message all end), nested runs in progress, and passes of the trigger drain.
constexpr long SCRIPT_STEP_BUDGET = 20000;
constexpr int MAX_INVOKEEVENT_NESTING = 32;
constexpr int MAX_TRIGGER_PASSES = 64;

// Spends one unit of the budget of the outermost run (or of a value read outside
// any run); false once it is spent, and the caller then stops reading.
bool take_script_step();

// A command handler: takes its arguments off the front of E.
using ScriptCommand = void (*)(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER);

void INVOKEEVENT(const std::string& EVENT, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER);
// Runs a condition script (trigger "null"); true when it said ACCEPT.
bool run_condition(const std::string& COND, GAMEBOARD* GB, GEAR* SOURCE);
bool TRIGGERGEARSCRIPT(GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER);
bool CHECKTRIGGERALONGPATH(std::string& TRIGGER, GAMEBOARD* GB, GEAR* LIST, bool CHECKALL);
// The trigger on one gear as the walk above runs it: a faction's, story's or adventure's
// inventory first, then the gear's own script; true if that script ran.
bool run_trigger_on(std::string& TRIGGER, GAMEBOARD* GB, GEAR* PART, bool CHECKALL);
void HANDLETRIGGERS(GAMEBOARD* GB);
void PRUNENOTHINGS(GEAR*& LIST);

std::string AS_GETSTRING(GEAR* SOURCE, const std::string& KEY);
void AS_SETEXIT(GAMEBOARD* GB, int32_t CODE);
void AS_SETFORCEEXIT(GAMEBOARD* GB, int32_t CODE);

void IFSUCCESS(std::string& EVENT);
void IFFAILURE(std::string& EVENT, GEAR* SOURCE);

std::string MAKE_ERRORMESSAGE_ASL(GEAR* SOURCE, const std::string& CMD);
std::string MAKE_ERRORMESSAGE_ASL_CONTEXT1(const std::string& EVENT);
std::string MAKE_ERRORMESSAGE_ASL_CONTEXT2();
std::string MAKE_ERRORMESSAGE_ASL_CONTEXT3();
// The four-line report: MSG with the error head, then the context lines; logged in
// the debug flavour, always shown in the message console.
void script_error(const std::string& MSG, GEAR* SOURCE, const std::string& CMD,
                  const std::string& EVENT);

void DISPOSE_SCRIPT_DYNAMICENCOUNTER();
void SHOW_DEBUGMESSAGE_GRABBED_GEAR(const std::string& LABEL);
void SHOW_DEBUGMESSAGE_SCRIPT_DYNAMICENCOUNTER(const std::string& LABEL);

// The exit and trigger commands of the interpreter itself.
void PROCESSEXIT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER);
void PROCESSFORCEEXIT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER);
void PROCESSRETURN(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER);
void PROCESSBLOCK(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER);
void PROCESSACCEPT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER);

// A value kept within the 16-bit fields it is stored in (saturating).
int16_t clamp16(int64_t V);

// Module start-up ("braskscript") and shut-down.
void braskscript_init();
void braskscript_fini();

} // namespace zk
